// Multi-seat engine speed: rounds per second (and per seat) of the multi-seat round loop, one
// `DoSimM` call (1,000,000 rounds) per iteration, at a table of seven seats each playing flat
// basic strategy (and of one seat, to compare with the standard loop). Before measuring, each
// configuration plays one seeded reference call and prints a checksum of its statistics tables;
// a commit that changes a checksum says why.
#include <benchmark/benchmark.h>

#include "bench/multiseat_support.h"

namespace {

namespace cfg = kel::benchcfg;

void BM_SevenSeatFlatBasic(benchmark::State& state)
{
    cfg::RunMultiSeat(state, "seven_seat_flat_basic", cfg::FlatBasic(), 7);
}

void BM_OneSeatFlatBasic(benchmark::State& state)
{
    cfg::RunMultiSeat(state, "one_seat_flat_basic", cfg::FlatBasic(), 1);
}

} // namespace

// 6 decks, S17, DAS, flat bet, basic strategy at every seat, detailed statistics off: seven
// seats, and one seat (the standard loop's six_deck_flat_basic in bench_engine).
BENCHMARK(BM_SevenSeatFlatBasic)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OneSeatFlatBasic)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
