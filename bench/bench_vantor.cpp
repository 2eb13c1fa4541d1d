// Vantor engine speed: rounds per second of one Vantor game, the Vantor window's default
// configuration ("QVd": six decks, Hi-Lo, rows from true count -4), one million rounds per
// iteration. A seeded reference call first prints a checksum of the three Vantor tables, so a
// change of behaviour shows at once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "engine/vantor.h"
#include "engine/zrg.h"

namespace {

using kel::ZrG;
namespace cfg = kel::benchcfg;
namespace fs = std::filesystem;

constexpr uint64_t kReferenceSeed = 20240601;
constexpr int16_t kFirstCountIndex = 36;  // the first table row is true count -4

// FNV-1a over the Vantor tables as the program reads them.
uint64_t VantorChecksum(const ZrG& z)
{
    uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i));
            h *= 0x100000001B3ull;
        }
    };
    for (int v = 0; v < kel::vantor::kCells; ++v) {
        add(z.zQVNocc(v));
        add(z.zQVNwl(v));
    }
    for (int i = 0; i < kel::vantor::kCells * kel::vantor::kFoldBins; ++i)
        add(z.zQVNwlsq(i));
    add(z.Rounds);
    add(z.xnumshuffle);
    return h;
}

struct Engine {
    std::unique_ptr<ZrG> z;
    fs::path dir;
    ~Engine()
    {
        std::error_code ec;
        if (!dir.empty())
            fs::remove_all(dir, ec);
    }
};

std::unique_ptr<Engine> SetUp(benchmark::State& state, uint64_t seed)
{
    auto e = std::make_unique<Engine>();
    e->dir = fs::temp_directory_path() / "kelvane_bench_vantor";
    cfg::EngineConfig config;
    config.strategy = cfg::kBasicHighLow;
    config.betting = 30000;
    // The strategy and betting files; the configuration itself is the shipped Vantor default.
    if (kel::Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, e->dir, "QVd", config); !st) {
        state.SkipWithError(st.message().c_str());
        return nullptr;
    }
    const fs::path shipped = cfg::ShippedFolder(KELVANE_SOURCE_DIR);
    kel::SimParamRecord sp;
    kel::SimSetupRecord ss;
    kel::Status st = kel::ReadRecord(shipped / "QVd.zra", 1, sp);
    if (st)
        st = kel::ReadRecord(shipped / "QVd.cfa", 1, ss);
    sp.setLowestTCIndex(kFirstCountIndex);
    if (st)
        st = kel::WriteRecord(e->dir / "QVd.zra", 1, sp);
    if (st)
        st = kel::WriteRecord(e->dir / "QVd.cfa", 1, ss);
    if (!st) {
        state.SkipWithError(st.message().c_str());
        return nullptr;
    }
    e->z = std::make_unique<ZrG>();
    ZrG& z = *e->z;
    z.Path = e->dir.string() + "/";
    z.InitSeeded(seed);
    if (!z.NewSim("QVd")) {
        state.SkipWithError(z.LastError().c_str());
        return nullptr;
    }
    z.SDOn = 0;
    z.QVNTop = 1;
    z.FindBot = 0;
    return e;
}

void BM_VantorSixDeckHiLo(benchmark::State& state)
{
    static bool referenced = false;
    if (!referenced) {
        referenced = true;
        auto reference = SetUp(state, kReferenceSeed);
        if (!reference)
            return;
        reference->z->DoSim();
        std::printf("%-24s reference call: %d rounds, %d shuffles, checksum %016llx\n", "vantor_six_deck_hilo",
                    reference->z->Rounds, reference->z->xnumshuffle,
                    static_cast<unsigned long long>(VantorChecksum(*reference->z)));
        std::fflush(stdout);
    }
    auto e = SetUp(state, kReferenceSeed + 1);
    if (!e)
        return;
    int64_t rounds = 0;
    for (auto _ : state) {
        e->z->DoSim();
        rounds += e->z->Rounds;
    }
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}

} // namespace

// (c) one Vantor game: the Vantor window's default six-deck Hi-Lo configuration.
BENCHMARK(BM_VantorSixDeckHiLo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
