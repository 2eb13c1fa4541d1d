#pragma once
// What the engine benchmarks share: the signature of a seeded reference run (FNV-1a over the
// values the program reads back from the engine, so a change of behaviour shows as a changed
// checksum) and an engine with the scratch data folder it was set up from.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "bench/engine_configs.h"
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

// The tables every round loop files, in a fixed order: by true count (`countCells` cells each),
// by bet size (`betCells` cells each), the rounds sat out, the miscellaneous counters and the
// three bonuses (seven seats each).
template <typename Engine>
void AddCoreTables(Checksum& h, const Engine& z, int countCells, int betCells)
{
#define KEL_T(name, n) h.Table(n, [&](int i) { return static_cast<int64_t>(z.name(i)); });
    KEL_T(zxsttccntocc, countCells) KEL_T(zxsttccnthdw, countCells) KEL_T(zxsttccnthdt, countCells)
    KEL_T(zxsttccntpbj, countCells) KEL_T(zxsttccnttub, countCells) KEL_T(zxsttccnttwl, countCells)
    KEL_T(zxsttccntspl, countCells) KEL_T(zxsttccntsqh, countCells) KEL_T(zxsttccntsqn, countCells)
    KEL_T(zxsttccnttubI, countCells) KEL_T(zxsttccntINS, countCells) KEL_T(zxsttccntDD, countCells)
    KEL_T(zxsttccntINSub, countCells) KEL_T(zxsttccntDDub, countCells) KEL_T(zxsttccntsplub, countCells)
    KEL_T(zxsttccntpbjub, countCells) KEL_T(zxsttccntDDwl, countCells) KEL_T(zxsttccntINSwl, countCells)
    KEL_T(zxsttccntSPLwl, countCells)
    KEL_T(zxply1tableu1, betCells) KEL_T(zxply1tableu2, betCells) KEL_T(zxply1tableu4, betCells)
    KEL_T(zxply1tableu5, betCells) KEL_T(zxply1tableu6, betCells)
    KEL_T(zxhndskptot1, 7) KEL_T(zMiscPots, 11) KEL_T(zxBonusN1, 7) KEL_T(zxBonusN2, 7) KEL_T(zxBonusN3, 7)
#undef KEL_T
}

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

// Changes the configuration's records (and may write files beside them) before the set-up.
using ConfigEdit = std::function<bool(SimParamRecord&, SimSetupRecord&, const std::filesystem::path&)>;

// A fresh engine on `config`, set up from a scratch data folder named after it; null (with the
// reason given to the benchmark) when the set-up fails.
inline std::unique_ptr<ScratchEngine> ScratchSetUp(benchmark::State& state, const char* name, const EngineConfig& config,
                                                   uint64_t seed, const ConfigEdit& edit = {})
{
    auto e = std::make_unique<ScratchEngine>();
    e->dir = std::filesystem::temp_directory_path() / ("kelvane_bench_" + std::string(name));
    if (Status st = WriteEngineConfig(KELVANE_SOURCE_DIR, e->dir, name, config); !st) {
        state.SkipWithError(st.message().c_str());
        return nullptr;
    }
    if (edit) {
        SimParamRecord sp;
        SimSetupRecord ss;
        const std::filesystem::path zra = e->dir / (std::string(name) + ".zra"), cfa = e->dir / (std::string(name) + ".cfa");
        if (!ReadRecord(zra, 1, sp).ok() || !ReadRecord(cfa, 1, ss).ok() || !edit(sp, ss, e->dir) ||
            !WriteRecord(zra, 1, sp).ok() || !WriteRecord(cfa, 1, ss).ok()) {
            state.SkipWithError("cannot write the configuration");
            return nullptr;
        }
    }
    e->z = std::make_unique<ZrG>();
    ZrG& z = *e->z;
    z.Path = e->dir.string() + "/";
    z.InitSeeded(seed);
    if (!z.NewSim(name)) {
        state.SkipWithError(z.LastError().c_str());
        return nullptr;
    }
    z.SDOn = -1;
    return e;
}

} // namespace kel::benchcfg
