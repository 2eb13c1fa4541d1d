#pragma once
// The shuffle interpreter: carries out a hand-shuffle procedure on numbered cards lying in
// numbered piles. The step-list editor runs it to judge a procedure; the engine's hand-shuffle
// emulation runs it once per shoe.
//
// Everything a run touches is handed in: the procedure (slot 78 is written), the settings, the
// caller's piles and the caller's random source. Nothing is allocated and nothing global is kept,
// so an engine object can own its piles and call RunShuffle in its round loop.
//
// Piles: -1 is the hand, 0 the riffle's work pile, 1..149 piles on the table; a pile holds at
// most 416 cards (8 decks). Position 1 is the top card. Card numbers are labels 1..N; a run only
// moves labels, so a complete run leaves a permutation of the labels on `finalPile`.
#include <array>
#include <cstdint>

#include "records/shufflerecord.h"
#include "records/simparam.h"
#include "records/usersettings.h"

namespace kel {

// SimParam.ShufflePrecision.
enum ShufflePrecision : int16_t {
    PrecisionAsDefined = 0, // sizes spread over amount - spread .. amount + spread
    PrecisionSloppy = 1,    // amount - spread .. amount + 3 spread (amount .. amount + 2 without spread)
    PrecisionExact = 2,     // every size as defined, every riffle drop one card
};

// The settings a run reads, fixed for the run.
struct ShuffleSettings {
    int16_t precision = PrecisionAsDefined;
    // -1: the larger half of an uneven riffle drops proportionally bigger packets.
    int16_t matchUnevenGrabs = 0;
    // Percent of riffle drops of 1..4 cards towards which a riffle drifts as its first half runs
    // out; all 0 = no drift.
    std::array<int16_t, 4> riffleEndPercent{};

    // The program's settings: precision and matching from the configuration, the End row from
    // the settings record (the configuration's copy equals it after every run start).
    static ShuffleSettings From(const SimParamRecord& param, const UserSettingsRecord& settings);
};

// A uniform random source in [0, 1), called through a plain function pointer: the editors pass
// the program's generator, the engine its own.
class ShuffleRandom {
public:
    using Draw = double (*)(void* source);
    ShuffleRandom(Draw draw, void* source) : draw_(draw), source_(source) {}
    // Any object g with a call operator g() returning a number in [0, 1).
    template <typename G>
    static ShuffleRandom Of(G& g)
    {
        return ShuffleRandom([](void* p) -> double { return static_cast<double>((*static_cast<G*>(p))()); }, &g);
    }
    double operator()() const { return draw_(source_); }

private:
    Draw draw_;
    void* source_;
};

// The pile model. About 128 KB: callers keep one for as long as they shuffle.
struct ShufflePiles {
    static constexpr int kHand = -1, kWorkPile = 0, kLowestPile = -1, kHighestPile = 149;
    static constexpr int kMaxCards = 416;
    static constexpr int kPiles = kHighestPile - kLowestPile + 1;

    // Labels by pile and position 1..416 (position 0 unused). Only positions 1..size of a pile
    // mean anything; the rest keep whatever an earlier step left there.
    int16_t cards[kPiles][kMaxCards + 1];
    int32_t sizes[kPiles];
    // The destination of the last executed step that names one; 0 before the first.
    int32_t finalPile = 0;
    // STRIP assembles its result here.
    int16_t scratch[kMaxCards + 1];

    static bool ValidPile(int k) { return k >= kLowestPile && k <= kHighestPile; }
    int16_t& card(int pile, int pos) { return cards[pile - kLowestPile][pos]; }
    int16_t card(int pile, int pos) const { return cards[pile - kLowestPile][pos]; }
    int32_t& size(int pile) { return sizes[pile - kLowestPile]; }
    int32_t size(int pile) const { return sizes[pile - kLowestPile]; }

    // Empties every pile (the labels stay where they are).
    void Clear();
    // The layout at the start of a shuffle of n cards of which d were played: pile 2 holds the
    // undealt cards, labels 1..n - d from the top; pile 1 the discards, labels n - d + 1..n; every
    // other pile is empty. Needs 0 <= d <= n <= 416.
    void LayOut(int n, int d);
};

enum class ShuffleResult : int8_t {
    Done,         // every step ran
    BadStart,     // START asks for more than 8 decks, negative decks or a penetration outside 0..100
    BadPrecision, // the precision is not 0, 1 or 2
    BadPile,      // a step names a pile outside -1..149
    TooManyCards, // a pile would hold more than 416 cards
    NoGrabPairs,  // a RIFFLE & RESTACK or STEPLADDER step with 0 pairs of grabs
    Overflow,     // a size beyond the 16-bit range
};

// The random size of a packet of about `a` cards with spread `b`, by the precision; 0 for a
// precision other than 0..2. The result is not narrowed: a run treats a size beyond the 16-bit
// range as a failure.
int32_t GrabSize(float a, float b, int16_t precision, const ShuffleRandom& rnd);

// Deals the START piles of the procedure (decks and penetration of slot 1) and runs it.
ShuffleResult PrepareShuffle(ShuffleRecord& shuffle, const ShuffleSettings& settings, ShufflePiles& piles,
                             const ShuffleRandom& rnd);

// Runs slots 2..77 on the piles as they lie. `finalPile` starts at 0. Any failure ends the run
// at once; the piles keep what the steps did up to then. Writes the sub-steps of composite steps
// into slot 78 of the procedure.
ShuffleResult RunShuffle(ShuffleRecord& shuffle, const ShuffleSettings& settings, ShufflePiles& piles,
                         const ShuffleRandom& rnd);

// True when the run ended with all `cards` cards on the final pile.
bool ShuffleComplete(const ShufflePiles& piles, int cards);

} // namespace kel
