// Engine speed: rounds per second of the standard round loop for named configurations, one
// `DoSim` call (1,000,000 rounds) per iteration. Before measuring, each configuration plays one
// seeded reference call and prints a checksum of its statistics tables, so a change of behaviour
// shows at once; a commit that changes a checksum says why.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "bench/bench_support.h"
#include "bench/engine_configs.h"
#include "engine/zrg.h"

namespace {

using kel::ZrG;
namespace cfg = kel::benchcfg;

constexpr uint64_t kReferenceSeed = 20240601;

uint64_t TablesChecksum(const ZrG& z)
{
    cfg::Checksum h;
    cfg::AddCoreTables(h, z, 81, 80);
#define KEL_T(name, n) h.Table(n, [&](int i) { return static_cast<int64_t>(z.name(i)); });
    // The detailed set.
    KEL_T(zxstrccntocc, 141) KEL_T(zxstrccnthdw, 141) KEL_T(zxstrccnthdt, 141) KEL_T(zxstrccntpbj, 141)
    KEL_T(zxstrccnttub, 141) KEL_T(zxstrccnttwl, 141) KEL_T(zxstrccntspl, 141)
    KEL_T(zxply1tablup, 201) KEL_T(zxply1tabdpu, 201) KEL_T(zxhtvdocctab, 201) KEL_T(zxspvdocctab, 201)
    KEL_T(zxtotunbethd, 201) KEL_T(zxtotunbetsp, 201)
    KEL_T(zxstatuwlhnd, 80) KEL_T(zxstatbethnd, 80) KEL_T(zxstatwindep, 80) KEL_T(zxstattiedep, 80)
    KEL_T(zxstatTCdep, 80) KEL_T(zxstatRCdep, 80) KEL_T(zxstatspldep, 80) KEL_T(zxstathndocc, 80)
    KEL_T(zxstatcrddep, 80) KEL_T(zxstathndocc2, 80)
    KEL_T(zxsttccntoccf, 88) KEL_T(zxsttccnttwlf, 88)
    KEL_T(zSessNum, 7)
#undef KEL_T
    h.Table(42, [&](int i) { return static_cast<int64_t>(z.zxstreakhnds(i, 0)); });
    h.Table(42, [&](int i) { return static_cast<int64_t>(z.zxstreakhurs(i, 0)); });
    h.Table(420, [&](int i) { return static_cast<int64_t>(z.zxstreakunhr(i, 0)); });
    h.Table(10, [&](int i) { return static_cast<int64_t>(z.zxplymdeutab(i, 0)); });
    h.Add(z.Rounds);
    h.Add(z.xnumshuffle);
    return h.value();
}

std::unique_ptr<cfg::ScratchEngine> SetUp(benchmark::State& state, const char* name, const cfg::EngineConfig& config,
                                          uint64_t seed)
{
    return cfg::ScratchSetUp(state, name, config, seed);
}

void RunConfiguration(benchmark::State& state, const char* name, const cfg::EngineConfig& config)
{
    // The library calls each benchmark several times; the reference call runs once.
    static std::set<std::string> referenced;
    if (referenced.insert(name).second) {
        auto reference = SetUp(state, name, config, kReferenceSeed);
        if (!reference)
            return;
        reference->z->DoSim();
        std::printf("%-24s reference call: %d rounds, %d shuffles, checksum %016llx\n", name, reference->z->Rounds,
                    reference->z->xnumshuffle, static_cast<unsigned long long>(TablesChecksum(*reference->z)));
        std::fflush(stdout);
    }
    auto e = SetUp(state, name, config, kReferenceSeed + 1);
    if (!e)
        return;
    int64_t rounds = 0;
    for (auto _ : state) {
        e->z->DoSim();
        rounds += e->z->Rounds;
    }
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
}

void BM_SixDeckFlatBasic(benchmark::State& state)
{
    RunConfiguration(state, "six_deck_flat_basic", cfg::FlatBasic());
}

void BM_SixDeckHiLoRamp(benchmark::State& state)
{
    RunConfiguration(state, "six_deck_hilo_ramp", cfg::HiLoRamp());
}

} // namespace

// (a) 6 decks, S17, DAS, flat bet, basic strategy, detailed statistics off.
BENCHMARK(BM_SixDeckFlatBasic)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// (b) the same with Hi-Lo, the Illustrious 18, a 1-12 ramp and detailed statistics on.
BENCHMARK(BM_SixDeckHiLoRamp)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
