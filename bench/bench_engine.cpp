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
#define KEL_T(name, n) h.Table(n, [&](int i) { return static_cast<int64_t>(z.name(i)); });
    // By true count.
    KEL_T(zxsttccntocc, 81) KEL_T(zxsttccnthdw, 81) KEL_T(zxsttccnthdt, 81) KEL_T(zxsttccntpbj, 81)
    KEL_T(zxsttccnttub, 81) KEL_T(zxsttccnttwl, 81) KEL_T(zxsttccntspl, 81) KEL_T(zxsttccntsqh, 81)
    KEL_T(zxsttccntsqn, 81) KEL_T(zxsttccnttubI, 81) KEL_T(zxsttccntINS, 81) KEL_T(zxsttccntDD, 81)
    KEL_T(zxsttccntINSub, 81) KEL_T(zxsttccntDDub, 81) KEL_T(zxsttccntsplub, 81) KEL_T(zxsttccntpbjub, 81)
    KEL_T(zxsttccntDDwl, 81) KEL_T(zxsttccntINSwl, 81) KEL_T(zxsttccntSPLwl, 81)
    // By bet size, per seat and miscellaneous.
    KEL_T(zxply1tableu1, 80) KEL_T(zxply1tableu2, 80) KEL_T(zxply1tableu4, 80) KEL_T(zxply1tableu5, 80)
    KEL_T(zxply1tableu6, 80) KEL_T(zxhndskptot1, 7) KEL_T(zMiscPots, 11)
    KEL_T(zxBonusN1, 7) KEL_T(zxBonusN2, 7) KEL_T(zxBonusN3, 7)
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

// A fresh engine on `config`, set up from a scratch data folder; null (with the reason given to
// the benchmark) when the set-up fails.
std::unique_ptr<cfg::ScratchEngine> SetUp(benchmark::State& state, const char* name, const cfg::EngineConfig& config,
                              uint64_t seed)
{
    auto e = std::make_unique<cfg::ScratchEngine>();
    e->dir = std::filesystem::temp_directory_path() / ("kelvane_bench_" + std::string(name));
    if (kel::Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, e->dir, name, config); !st) {
        state.SkipWithError(st.message().c_str());
        return nullptr;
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
