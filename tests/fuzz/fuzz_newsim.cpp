// The engine's set-up from files: a data folder holding the shipped strategies and betting
// strategies, with the input's packed files (fuzz_support.h) laid over them, and NewSim run on
// the configuration "conf" (conf.zra and conf.cfa, normally among the input's files).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "engine/zrg.h"
#include "fuzz_support.h"

namespace {

using namespace kel;

// The shipped data files, read once.
struct ShippedFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

const std::vector<ShippedFile>& shippedFiles()
{
    static const std::vector<ShippedFile> files = [] {
        std::vector<ShippedFile> out;
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped")) {
            const std::string ext = ToLowerAscii(e.path().extension().string());
            if (!e.is_regular_file() || (ext != ".dat" && ext != ".zr"))
                continue;
            std::string bytes;
            if (ReadWholeFile(e.path(), bytes).ok())
                out.push_back({e.path().filename().string(), std::vector<uint8_t>(bytes.begin(), bytes.end())});
        }
        return out;
    }();
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The folder holds the shipped files throughout; each input's files are laid over them and
    // taken away again afterwards, the shipped file they replaced put back.
    static const fs::path dir = [] {
        const fs::path d = fuzz::FreshFolder();
        for (const ShippedFile& f : shippedFiles())
            fuzz::PutFile(d, f.name, f.bytes);
        return d;
    }();
    // One engine object for every input, as the program keeps one per engine library and sets
    // up each run on it.
    static ZrG* const z = [] {
        auto* e = new ZrG();
        e->InitSeeded(1);
        e->Path = dir.string() + "/";
        return e;
    }();

    std::vector<std::string> laid;
    fuzz::ForEachPackedFile({data, size}, [&](std::string_view name, std::span<const uint8_t> bytes) {
        if (!IsBareName(name))
            return;
        // The input's file replaces a shipped one of the same name in any letter case.
        std::error_code ec;
        fs::remove(ResolveInFolder(dir, name), ec);
        fuzz::PutFile(dir, std::string(name), bytes);
        laid.emplace_back(name);
    });

    // A set-up that fails must say why.
    if (!z->NewSim("conf") && z->LastError().empty())
        std::abort();

    std::error_code ec;
    for (const std::string& name : laid)
        fs::remove(dir / name, ec);
    for (const ShippedFile& f : shippedFiles())
        if (!fs::exists(dir / f.name))
            fuzz::PutFile(dir, f.name, f.bytes);
    return 0;
}
