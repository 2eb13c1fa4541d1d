// Multi-seat engine speed: rounds per second (and per seat) of the multi-seat round loop, one
// `DoSimM` call (1,000,000 rounds) per iteration, at a table of seven seats each playing flat
// basic strategy (and of one seat, to compare with the standard loop). Before measuring, each
// configuration plays one seeded reference call and prints a checksum of its statistics tables;
// a commit that changes a checksum says why.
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
    KEL_T(zxsttccntocc, 567) KEL_T(zxsttccnthdw, 567) KEL_T(zxsttccnthdt, 567) KEL_T(zxsttccntpbj, 567)
    KEL_T(zxsttccnttub, 567) KEL_T(zxsttccnttwl, 567) KEL_T(zxsttccntspl, 567) KEL_T(zxsttccntsqh, 567)
    KEL_T(zxsttccntsqn, 567) KEL_T(zxsttccnttubI, 567) KEL_T(zxsttccntINS, 567) KEL_T(zxsttccntDD, 567)
    KEL_T(zxsttccntINSub, 567) KEL_T(zxsttccntDDub, 567) KEL_T(zxsttccntsplub, 567) KEL_T(zxsttccntpbjub, 567)
    KEL_T(zxsttccntDDwl, 567) KEL_T(zxsttccntINSwl, 567) KEL_T(zxsttccntSPLwl, 567)
    // By bet size, per seat and miscellaneous.
    KEL_T(zxply1tableu1, 392) KEL_T(zxply1tableu2, 392) KEL_T(zxply1tableu4, 392) KEL_T(zxply1tableu5, 392)
    KEL_T(zxply1tableu6, 392) KEL_T(zxhndskptot1, 7) KEL_T(zMiscPots, 11)
    KEL_T(zxBonusN1, 7) KEL_T(zxBonusN2, 7) KEL_T(zxBonusN3, 7)
    KEL_T(zSessNum, 7)
#undef KEL_T
    for (int p = 0; p < 7; ++p) {
        h.Table(42, [&](int i) { return static_cast<int64_t>(z.zxstreakhnds(i, p)); });
        h.Table(10, [&](int i) { return static_cast<int64_t>(z.zxplymdeutab(i, p)); });
    }
    h.Add(z.Rounds);
    h.Add(z.xnumshuffle);
    return h.value();
}

// A fresh engine on `config`, set up from a scratch data folder; null (with the reason given to
// the benchmark) when the set-up fails.
std::unique_ptr<cfg::ScratchEngine> SetUp(benchmark::State& state, const char* name, const cfg::EngineConfig& config,
                              uint64_t seed, int seats)
{
    auto e = std::make_unique<cfg::ScratchEngine>();
    e->dir = std::filesystem::temp_directory_path() / ("kelvane_bench_" + std::string(name));
    if (kel::Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, e->dir, name, config); !st) {
        state.SkipWithError(st.message().c_str());
        return nullptr;
    }
    // The Multi-Tracking simulator with `seats` players of one hand each.
    kel::SimParamRecord sp;
    kel::SimSetupRecord ss;
    const std::filesystem::path zra = e->dir / (std::string(name) + ".zra"), cfa = e->dir / (std::string(name) + ".cfa");
    if (!kel::ReadRecord(zra, 1, sp).ok() || !kel::ReadRecord(cfa, 1, ss).ok()) {
        state.SkipWithError("cannot read the configuration");
        return nullptr;
    }
    sp.setI16(3717, 1);
    sp.setByte(1117, static_cast<uint8_t>(seats));
    for (size_t p = 0; p < 7; ++p)
        ss.setI16(1070, p, 1);
    if (!kel::WriteRecord(zra, 1, sp).ok() || !kel::WriteRecord(cfa, 1, ss).ok()) {
        state.SkipWithError("cannot write the configuration");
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

void RunConfiguration(benchmark::State& state, const char* name, const cfg::EngineConfig& config, int seats)
{
    // The library calls each benchmark several times; the reference call runs once.
    static std::set<std::string> referenced;
    if (referenced.insert(name).second) {
        auto reference = SetUp(state, name, config, kReferenceSeed, seats);
        if (!reference)
            return;
        reference->z->DoSimM();
        std::printf("%-24s reference call: %d rounds, %d shuffles, checksum %016llx\n", name, reference->z->Rounds,
                    reference->z->xnumshuffle, static_cast<unsigned long long>(TablesChecksum(*reference->z)));
        std::fflush(stdout);
    }
    auto e = SetUp(state, name, config, kReferenceSeed + 1, seats);
    if (!e)
        return;
    int64_t rounds = 0;
    for (auto _ : state) {
        e->z->DoSimM();
        rounds += e->z->Rounds;
    }
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
    state.counters["seat_rounds_per_s"] =
        benchmark::Counter(static_cast<double>(rounds) * seats, benchmark::Counter::kIsRate);
}

void BM_SevenSeatFlatBasic(benchmark::State& state)
{
    RunConfiguration(state, "seven_seat_flat_basic", cfg::FlatBasic(), 7);
}

void BM_OneSeatFlatBasic(benchmark::State& state)
{
    RunConfiguration(state, "one_seat_flat_basic", cfg::FlatBasic(), 1);
}

} // namespace

// 6 decks, S17, DAS, flat bet, basic strategy at every seat, detailed statistics off: seven
// seats, and one seat (the standard loop's six_deck_flat_basic in bench_engine).
BENCHMARK(BM_SevenSeatFlatBasic)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OneSeatFlatBasic)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
