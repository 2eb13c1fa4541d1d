// Index search speed: samples per second of one hard hit/stand search, 16 against a ten in six
// decks (Hi-Lo, the true count per deck remaining), one whole search per iteration at the standard
// speed setting. Before measuring, a seeded reference search prints its index, passes, samples and
// a checksum of its per-row results, so a change of behaviour shows at once. A second benchmark
// generates the Illustrious 18 (seventeen plays and insurance) once and reports the time taken.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/engine_configs.h"
#include "engine/zrg.h"

namespace {

using kel::ZrG;
namespace cfg = kel::benchcfg;

constexpr uint64_t kReferenceSeed = 20240601;
constexpr int kStandardSpeed = 1;

// The per-row results the index window reads, the index and the passes.
uint64_t SearchChecksum(const ZrG& z)
{
    cfg::Checksum h;
    h.Table(81, [&](int r) { return static_cast<int64_t>(z.GetReport1(r)); });
    h.Table(81, [&](int r) { return static_cast<int64_t>(z.GetReport2(r)); });
    h.Table(81, [&](int r) { return static_cast<int64_t>(z.GetReport3(r)); });
    h.Add(z.iIndex);
    h.Add(z.Loops);
    return h.value();
}

double Samples(const ZrG& z)
{
    double n = 0;
    for (int64_t v : z.indexSearch.RowHands)
        n += static_cast<double>(v);
    return n;
}

std::unique_ptr<cfg::ScratchEngine> SetUp(benchmark::State& state, const char* name, bool surrender, uint64_t seed)
{
    auto e = std::make_unique<cfg::ScratchEngine>();
    e->dir = std::filesystem::temp_directory_path() / ("kelvane_bench_" + std::string(name));
    if (kel::Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, e->dir, "temp2",
                                                cfg::HiLoIndexes(kStandardSpeed, surrender));
        !st) {
        state.SkipWithError(st.message().c_str());
        return nullptr;
    }
    e->z = std::make_unique<ZrG>();
    e->z->Path = e->dir.string() + "/";
    e->z->InitSeeded(seed);
    if (!e->z->NewSim("temp2")) {
        state.SkipWithError(e->z->LastError().c_str());
        return nullptr;
    }
    return e;
}

void HardSixteenAgainstTen(ZrG& z)
{
    z.CDOn = 0;
    z.iPlayer = 16;
    z.iDealer = 10;
    z.DoIndexHitStand();
}

void BM_HardHitStandCell(benchmark::State& state)
{
    static bool referenced = false;
    if (!referenced) {
        referenced = true;
        auto reference = SetUp(state, "index_reference", false, kReferenceSeed);
        if (!reference)
            return;
        HardSixteenAgainstTen(*reference->z);
        std::printf("hard 16 v 10 reference search: index %d, %d passes, %.0f samples, checksum %016llx\n",
                    reference->z->iIndex, reference->z->Loops, Samples(*reference->z),
                    static_cast<unsigned long long>(SearchChecksum(*reference->z)));
        std::fflush(stdout);
    }
    auto e = SetUp(state, "index_cell", false, kReferenceSeed + 1);
    if (!e)
        return;
    double samples = 0;
    for (auto _ : state) {
        HardSixteenAgainstTen(*e->z);
        samples += Samples(*e->z);
    }
    state.counters["samples_per_s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
}

// The Illustrious 18 at the standard speed: insurance, eleven stand, five double and two split
// plays (the tens against a five and a six count as two).
void BM_Illustrious18(benchmark::State& state)
{
    struct Play {
        void (ZrG::*search)();
        int player, dealer;
        const char* tableSet;
    };
    static const Play kPlays[] = {
        {&ZrG::DoIndexIns, 0, 1, ""},          {&ZrG::DoIndexHitStand, 16, 10, ""},
        {&ZrG::DoIndexHitStand, 15, 10, ""},   {&ZrG::DoIndexSplitxxx, 10, 5, "DAS"},
        {&ZrG::DoIndexSplitxxx, 10, 6, "DAS"}, {&ZrG::DoIndexDouble, 10, 10, ""},
        {&ZrG::DoIndexHitStand, 12, 3, ""},    {&ZrG::DoIndexHitStand, 12, 2, ""},
        {&ZrG::DoIndexDouble, 11, 1, ""},      {&ZrG::DoIndexDouble, 9, 2, ""},
        {&ZrG::DoIndexDouble, 10, 1, ""},      {&ZrG::DoIndexDouble, 9, 7, ""},
        {&ZrG::DoIndexHitStand, 16, 9, ""},    {&ZrG::DoIndexHitStand, 13, 2, ""},
        {&ZrG::DoIndexHitStand, 12, 4, ""},    {&ZrG::DoIndexHitStand, 12, 5, ""},
        {&ZrG::DoIndexHitStand, 12, 6, ""},    {&ZrG::DoIndexHitStand, 13, 3, ""},
    };
    auto e = SetUp(state, "index_i18", false, kReferenceSeed);
    if (!e)
        return;
    ZrG& z = *e->z;
    double samples = 0;
    for (auto _ : state) {
        std::printf("Illustrious 18:");
        for (const Play& p : kPlays) {
            z.TableSet = p.tableSet;
            z.iPlayer = p.player;
            z.iDealer = p.dealer;
            (z.*p.search)();
            samples += Samples(z);
            std::printf(" %+d", z.iIndex);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    state.counters["samples"] = samples;
    state.counters["samples_per_s"] = benchmark::Counter(samples, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_HardHitStandCell)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Illustrious18)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
