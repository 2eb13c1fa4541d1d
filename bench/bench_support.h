#pragma once
// What the engine benchmarks share: the signature of a seeded reference run (FNV-1a over the
// values the program reads back from the engine, so a change of behaviour shows as a changed
// checksum) and an engine with the scratch data folder it was set up from.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/zrg.h"

namespace kel::benchcfg {

class Checksum {
public:
    void Add(int64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
            hash_ *= 0x100000001B3ull;
        }
    }
    template <typename Get>
    void Table(int n, Get get)
    {
        for (int i = 0; i < n; ++i)
            Add(get(i));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

// An engine and its scratch data folder, removed with it.
struct ScratchEngine {
    std::unique_ptr<ZrG> z;
    std::filesystem::path dir;
    ~ScratchEngine()
    {
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
};

} // namespace kel::benchcfg
