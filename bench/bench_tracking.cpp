// Shuffle-tracking engine speed (build 5): rounds per second (and per seat) of the round loop with
// every shoe shuffled by hand, one `DoSimM` call (1,000,000 rounds) per iteration. The procedure
// is a dealer's shuffle (a plug, a riffle and restack of four pairs of grabs, a strip, another
// riffle and restack), "as Defined" precision, a random cut, new decks every tenth shuffle. Each
// configuration first plays one seeded reference call and prints a checksum of its statistics
// tables (the Real and Failed Shuffles among them); a commit that changes a checksum says why.
#include <benchmark/benchmark.h>

#include "bench/multiseat_support.h"

namespace {

namespace cfg = kel::benchcfg;

bool HandShuffle(kel::SimParamRecord& sp, kel::SimSetupRecord&, const std::filesystem::path& dir)
{
    kel::ShuffleRecord procedure;
    cfg::PutShuffleSteps(procedure, cfg::CasinoShuffle());
    if (!kel::WriteShuffleFile(dir / kel::ShuffleFileName(1), procedure).ok())
        return false;
    sp.setI16(3717, 4);   // Real Shuffle
    sp.setI32(6227, 1);   // USH1.dat
    sp.setI16(6237, 0);   // "as Defined"
    sp.setI16(6239, 0);   // random cut
    sp.setI32(6243, 9);   // nine hand shuffles, then new decks
    return true;
}

void BM_SevenSeatHandShuffle(benchmark::State& state)
{
    cfg::RunMultiSeat(state, "seven_seat_hand_shuffle", cfg::FlatBasic(), 7, HandShuffle);
}

void BM_OneSeatHandShuffle(benchmark::State& state)
{
    cfg::RunMultiSeat(state, "one_seat_hand_shuffle", cfg::FlatBasic(), 1, HandShuffle);
}

} // namespace

// 6 decks, S17, DAS, flat bet, basic strategy at every seat, detailed statistics off: seven
// seats, and one seat (bench_multiseat's one_seat_flat_basic shuffles by random swaps).
BENCHMARK(BM_SevenSeatHandShuffle)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OneSeatHandShuffle)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
