#pragma once
// What the multi-seat benchmarks share (builds 3 and 5): the signature of a seeded reference
// call over the multi-seat statistics tables, and an engine on a named configuration at a table
// of one-hand players, set up from a scratch data folder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "bench/bench_support.h"
#include "bench/engine_configs.h"
#include "engine/zrg.h"

namespace kel::benchcfg {

inline uint64_t MultiSeatChecksum(const ZrG& z)
{
    Checksum h;
    AddCoreTables(h, z, 567, 392);  // seven seats
    h.Table(7, [&](int i) { return static_cast<int64_t>(z.zSessNum(i)); });
    for (int p = 0; p < 7; ++p) {
        h.Table(42, [&](int i) { return static_cast<int64_t>(z.zxstreakhnds(i, p)); });
        h.Table(10, [&](int i) { return static_cast<int64_t>(z.zxplymdeutab(i, p)); });
    }
    h.Add(z.Rounds);
    h.Add(z.xnumshuffle);
    return h.value();
}

// A fresh engine on `config` with `seats` players of one hand each (the Multi-Tracking simulator,
// unless `edit` changes it), set up from a scratch data folder.
inline std::unique_ptr<ScratchEngine> MultiSeatEngine(benchmark::State& state, const char* name,
                                                      const EngineConfig& config, uint64_t seed, int seats,
                                                      const ConfigEdit& edit)
{
    return ScratchSetUp(state, name, config, seed,
                        [&](SimParamRecord& sp, SimSetupRecord& ss, const std::filesystem::path& dir) {
                            sp.setI16(3717, 1);
                            sp.setByte(1117, static_cast<uint8_t>(seats));
                            for (size_t p = 0; p < 7; ++p)
                                ss.setI16(1070, p, 1);
                            return !edit || edit(sp, ss, dir);
                        });
}

inline constexpr uint64_t kMultiSeatReferenceSeed = 20240601;

// One benchmark: a seeded reference call whose checksum is printed once, then `DoSimM` calls of a
// million rounds each, counted as rounds per second and seat rounds per second.
inline void RunMultiSeat(benchmark::State& state, const char* name, const EngineConfig& config, int seats,
                         const ConfigEdit& edit = {})
{
    // The library calls each benchmark several times; the reference call runs once.
    static std::set<std::string> referenced;
    if (referenced.insert(name).second) {
        auto reference = MultiSeatEngine(state, name, config, kMultiSeatReferenceSeed, seats, edit);
        if (!reference)
            return;
        reference->z->DoSimM();
        std::printf("%-24s reference call: %d rounds, %d shuffles, checksum %016llx\n", name, reference->z->Rounds,
                    reference->z->xnumshuffle, static_cast<unsigned long long>(MultiSeatChecksum(*reference->z)));
        std::fflush(stdout);
    }
    auto e = MultiSeatEngine(state, name, config, kMultiSeatReferenceSeed + 1, seats, edit);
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

} // namespace kel::benchcfg
