// The engine's set-up from files: a data folder holding the shipped strategies and betting
// strategies, with the input's packed files (fuzz_support.h) laid over them, and NewSim run on
// the configuration "conf" (conf.zra and conf.cfa, normally among the input's files).
#include <cstdint>
#include <cstdlib>
#include <memory>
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
    const fs::path dir = fuzz::FreshFolder();
    for (const ShippedFile& f : shippedFiles())
        fuzz::PutFile(dir, f.name, f.bytes);
    fuzz::ForEachPackedFile({data, size}, [&](std::string_view name, std::span<const uint8_t> bytes) {
        if (!IsBareName(name))
            return;
        // The input's file replaces a shipped one of the same name in any letter case.
        std::error_code ec;
        fs::remove(ResolveInFolder(dir, name), ec);
        fuzz::PutFile(dir, std::string(name), bytes);
    });

    auto z = std::make_unique<ZrG>();
    z->InitSeeded(1);
    z->Path = dir.string() + "/";
    // A set-up that fails must say why.
    if (!z->NewSim("conf") && z->LastError().empty())
        std::abort();
    return 0;
}
