#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "interpreter_fixture.h"
#include "inputs/shuffle/interpreter.h"

namespace kel {
namespace {

using shuffletest::InterpreterTest;
using shuffletest::PutStep;
using shuffletest::Range;
using shuffletest::Script;
using shuffletest::StepSpec;
using V = std::vector<int>;

TEST(GrabSize, ByPrecision)
{
    struct Case {
        const char* what;
        float a, b;
        int16_t precision;
        double draw;
        int32_t size;
    };
    const Case cases[] = {
        {"as defined, low end", 10, 3, PrecisionAsDefined, 0.0, 7},
        {"as defined, middle", 10, 3, PrecisionAsDefined, 0.5, 10},
        {"as defined, high end", 10, 3, PrecisionAsDefined, 0.99, 13},
        {"as defined, half to even down", 10, 1, PrecisionAsDefined, 0.25, 9},
        {"as defined, half to even up", 10, 1, PrecisionAsDefined, 0.75, 11},
        {"as defined without spread", 13, 0, PrecisionAsDefined, 0.99, 13},
        {"as defined below one", 1, 3, PrecisionAsDefined, 0.0, 1},
        {"sloppy, high end", 10, 3, PrecisionSloppy, 0.99, 19},
        {"sloppy without spread", 10, 0, PrecisionSloppy, 0.9, 12},
        {"exact", 30, 5, PrecisionExact, 0.99, 30},
        {"exact amount 0", 0, 5, PrecisionExact, 0.99, 1},
        {"unknown precision", 30, 5, 3, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script s{{c.draw}};
        EXPECT_EQ(GrabSize(c.a, c.b, c.precision, ShuffleRandom::Of(s)), c.size);
    }
}

TEST_F(InterpreterTest, StartDealsDiscardsAndUndealtCards)
{
    PutStep(sh, 1, {'Z', 0, 0, 0, 6, 13, 70});
    piles->finalPile = 9; // left by an earlier run
    EXPECT_EQ(Prepare(), ShuffleResult::Done);
    EXPECT_EQ(Pile(1), Range(95, 312));
    EXPECT_EQ(Pile(2), Range(1, 94));
    ExpectOnlyNonEmpty({1, 2});
    // No step names a destination: the run reports none instead of the earlier run's pile.
    EXPECT_EQ(piles->finalPile, 0);
    EXPECT_FALSE(ShuffleComplete(*piles, 312));
}

TEST_F(InterpreterTest, StartOutsideThePilesIsRefused)
{
    for (auto [decks, penetration] : {std::pair{9, 70}, {-1, 70}, {6, 101}, {6, -5}}) {
        PutStep(sh, 1, {'Z', 0, 0, 0, decks, 0, penetration});
        EXPECT_EQ(Prepare(), ShuffleResult::BadStart) << decks << " decks, " << penetration << "%";
        ExpectOnlyNonEmpty({});
    }
}

TEST_F(InterpreterTest, PrecisionOutsideTheThreeChoicesRunsNothing)
{
    SetPile(2, Range(1, 10));
    PutStep(sh, 2, {'G', 2, 3, 1, 4});
    settings.precision = 3;
    EXPECT_EQ(Run(), ShuffleResult::BadPrecision);
    EXPECT_EQ(Pile(2), Range(1, 10));
    EXPECT_EQ(script.draws, 0u);
}

TEST_F(InterpreterTest, GrabSizesUnderExactPrecision)
{
    struct Case {
        int pileSize, byCards, amount, taken;
    };
    const Case cases[] = {
        {28, 1, 30, 24},   // four fewer than the pile when asking for more
        {3, 1, 10, 1},     // and one card when that is negative
        {2, 1, 3, 1},
        {4, 1, 6, 0},      // a four-card pile gives an empty grab
        {0, 1, 2, 0},      // never more than the pile holds, so a pile never goes negative
        {10, 1, 0, 1},     // amount 0 grabs one card
        {416, 0, 80, 333}, // 80 % of 416 without overflow
        {52, 0, 50, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.byCards ? " cards" : "%") << " of " << c.pileSize);
        piles->Clear();
        SetPile(2, Range(1, c.pileSize));
        PutStep(sh, 2, {'G', 2, 3, c.byCards, c.amount});
        ASSERT_EQ(Run(), ShuffleResult::Done);
        EXPECT_EQ(Pile(3), Range(1, c.taken));
        EXPECT_EQ(Pile(2), Range(c.taken + 1, c.pileSize));
    }
}

TEST_F(InterpreterTest, AsDefinedWithoutSpreadGrabsTheAmount)
{
    settings.precision = PrecisionAsDefined;
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> u(0, 1);
    auto draw = [&] { return u(gen); };
    for (int i = 0; i < 20; ++i) {
        piles->Clear();
        SetPile(2, Range(1, 52));
        PutStep(sh, 2, {'G', 2, 3, 1, 13, 0});
        ASSERT_EQ(RunShuffle(sh, settings, *piles, ShuffleRandom::Of(draw)), ShuffleResult::Done);
        EXPECT_EQ(piles->size(3), 13);
    }
}

TEST_F(InterpreterTest, GrabIntoTheHandIsTakenByTheNextStep)
{
    SetPile(2, Range(1, 10));
    SetPile(3, {11, 12});
    PutStep(sh, 2, {'G', 2, 5, 1, 3, 0, 0, 0, 0, -1});
    ASSERT_EQ(Run(), ShuffleResult::Done);
    EXPECT_EQ(Pile(ShufflePiles::kHand), V({1, 2, 3}));
    EXPECT_EQ(piles->size(5), 0);
    EXPECT_EQ(piles->finalPile, 5); // the grab's own ToPile, until a later step names one

    piles->Clear();
    SetPile(2, Range(1, 10));
    SetPile(3, {11, 12});
    PutStep(sh, 3, {'T', 9, 3}); // its FromPile is not read
    ASSERT_EQ(Run(), ShuffleResult::Done);
    EXPECT_EQ(Pile(3), V({1, 2, 3, 11, 12}));
    EXPECT_EQ(piles->size(ShufflePiles::kHand), 0);
    EXPECT_EQ(piles->finalPile, 3);
}

TEST_F(InterpreterTest, ExactFixtures)
{
    struct Fixture {
        const char* what;
        std::vector<std::pair<int, V>> layout;
        std::vector<StepSpec> steps; // from slot 2 on
        int finalPile;
        V result;
    };
    const Fixture fixtures[] = {
        {"grab four, riffle back: the larger half drops first",
         {{2, Range(1, 10)}},
         {{'G', 2, 3, 1, 4}, {'R', 3, 2}},
         2,
         {5, 1, 6, 2, 7, 3, 8, 4, 9, 10}},
        {"plug two cards deep", {{2, Range(1, 6)}, {1, {7, 8}}}, {{'P', 1, 2, 1, 2}}, 2, {1, 2, 7, 8, 3, 4, 5, 6}},
        {"plug by percent of the destination",
         {{2, Range(1, 20)}, {1, {21, 22, 23, 24}}},
         {{'P', 1, 2, 0, 25}},
         2,
         {1, 2, 3, 4, 5, 21, 22, 23, 24, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"top and bottom",
         {{2, {1, 2}}, {1, {3, 4}}, {3, {5}}},
         {{'T', 1, 2}, {'B', 3, 2}},
         2,
         {3, 4, 1, 2, 5}},
        {"strip threes from the top", {{2, Range(1, 7)}}, {{'S', 2, 0, 0, 3}}, 0, {7, 4, 5, 6, 1, 2, 3}},
        {"strip tens: the packets reverse, each keeps its order",
         {{2, Range(1, 30)}},
         {{'S', 2, 0, 0, 10}},
         0,
         {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"strip top and bottom", {{2, Range(1, 8)}}, {{'S', 2, 0, 1, 2, 0, 1}}, 0, {5, 6, 7, 3, 4, 8, 1, 2}},
        {"riffle and restack, two pairs",
         {{2, Range(1, 16)}},
         {{'&', 2, 5, 0, 0, 0, 0, 2}},
         5,
         {5, 13, 6, 14, 7, 15, 8, 16, 1, 9, 2, 10, 3, 11, 4, 12}},
        {"stepladder, two pairs",
         {{2, Range(1, 16)}},
         {{'L', 2, 5, 0, 0, 0, 0, 2}},
         5,
         {5, 13, 6, 1, 7, 14, 8, 9, 15, 2, 16, 10, 3, 11, 4, 12}},
        {"riffle and restack with one pair ends on FromPile",
         {{2, Range(1, 16)}},
         {{'&', 2, 5, 0, 0, 0, 0, 1}},
         2,
         {1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 8, 16}},
        {"riffle of a pile into an empty one keeps its order", {{3, Range(1, 26)}}, {{'R', 3, 4}}, 4, Range(1, 26)},
        {"riffle of an empty pile leaves the destination", {{4, Range(1, 5)}}, {{'R', 3, 4}}, 4, Range(1, 5)},
        {"the final pile is the last named one, a move's included",
         {{2, Range(1, 4)}},
         {{'G', 2, 3, 1, 4}, {'M', 3, 7}, {' ', 3, 9}},
         7,
         {}},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        piles->Clear();
        sh = ShuffleRecord();
        for (const auto& [k, cards] : f.layout)
            SetPile(k, cards);
        for (size_t i = 0; i < f.steps.size(); ++i)
            PutStep(sh, int(i) + 2, f.steps[i]);
        ASSERT_EQ(Run(), ShuffleResult::Done);
        EXPECT_EQ(piles->finalPile, f.finalPile);
        if (!f.result.empty()) {
            const int shown = f.steps[0].kind == 'S' ? 2 : f.finalPile;
            EXPECT_EQ(Pile(shown), f.result);
            ExpectOnlyNonEmpty({shown});
        }
    }
}

TEST_F(InterpreterTest, CompositeStepsLeaveTheirLastSubStepInTheWorkSlot)
{
    SetPile(2, Range(1, 16));
    PutStep(sh, 2, {'&', 2, 5, 0, 0, 0, 0, 2});
    ASSERT_EQ(Run(), ShuffleResult::Done);
    EXPECT_EQ(sh.StepKind(78), 'X');
    EXPECT_EQ(sh.FromPile(78), 2); // TOP of the last riffle (on FromPile) onto the stack
    EXPECT_EQ(sh.ToPile(78), 5);
    EXPECT_EQ(sh.ToHand(78), 0);
}

TEST_F(InterpreterTest, StepsBeyondSlotSeventySevenAreNotRun)
{
    SetPile(2, Range(1, 10));
    PutStep(sh, 79, {'G', 2, 3, 1, 4});
    PutStep(sh, 78, {'G', 2, 3, 1, 4});
    ASSERT_EQ(Run(), ShuffleResult::Done);
    EXPECT_EQ(Pile(2), Range(1, 10));
    EXPECT_EQ(piles->finalPile, 0);
}

TEST_F(InterpreterTest, PlugIntoAnEmptyPileLosesNoCard)
{
    SetPile(3, Range(1, 5));
    PutStep(sh, 2, {'P', 3, 4, 1, 5});
    ASSERT_EQ(Run(), ShuffleResult::Done);
    EXPECT_EQ(Pile(4), Range(1, 5));
    EXPECT_EQ(piles->size(3), 0);
}

TEST_F(InterpreterTest, SingleStepladderPairCanLeaveCardsBehindUnderSloppyPrecision)
{
    settings.precision = PrecisionSloppy;
    // The split draws 0.25 (no spread: exactly half); the grab of the single pair draws 0.9 and
    // asks for 34 of 26 cards, so it takes 22.
    script = Script{{0.25, 0.9}, 0.25};
    SetPile(2, Range(1, 52));
    PutStep(sh, 2, {'L', 2, 5, 0, 0, 0, 0, 1, 3});
    ASSERT_EQ(Run(), ShuffleResult::Done);
    EXPECT_EQ(piles->finalPile, 5);
    EXPECT_EQ(piles->size(5), 48);
    EXPECT_EQ(Pile(2), V({49, 50, 51, 52}));
    EXPECT_FALSE(ShuffleComplete(*piles, 52));
}

TEST_F(InterpreterTest, FailuresStopTheRunWhereItStands)
{
    struct Case {
        const char* what;
        std::vector<StepSpec> steps;
        ShuffleResult result;
    };
    const Case cases[] = {
        {"stepladder without pairs", {{'L', 2, 5, 0, 0, 0, 0, 0}}, ShuffleResult::NoGrabPairs},
        {"grab onto pile 150", {{'G', 2, 150, 1, 5}}, ShuffleResult::BadPile},
        {"grab from pile -2", {{'G', -2, 3, 1, 5}}, ShuffleResult::BadPile},
        {"a move naming pile 200", {{'G', 2, 3, 1, 5}, {'M', 3, 200}}, ShuffleResult::BadPile},
        {"a riffle through the work pile", {{'G', 2, 3, 1, 5}, {'R', 3, 0}}, ShuffleResult::BadPile},
        {"a size beyond 16 bits", {{'G', 2, 3, 0, 32000}}, ShuffleResult::Overflow},
        {"a sub-step beyond the piles", {{'&', 2, 149, 0, 0, 0, 0, 3}}, ShuffleResult::BadPile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        piles->Clear();
        sh = ShuffleRecord();
        SetPile(2, Range(1, 416));
        for (size_t i = 0; i < c.steps.size(); ++i)
            PutStep(sh, int(i) + 2, c.steps[i]);
        EXPECT_EQ(Run(), c.result);
        // Whatever ran, no card was lost or doubled, and the final pile names a pile.
        std::vector<int> seen(417, 0);
        for (int k = ShufflePiles::kLowestPile; k <= ShufflePiles::kHighestPile; ++k)
            for (int j = 1; j <= piles->size(k); ++j)
                ++seen[piles->card(k, j)];
        EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 416);
        EXPECT_TRUE(ShufflePiles::ValidPile(piles->finalPile));
    }
}

TEST_F(InterpreterTest, APileIntoItselfStaysAsItIs)
{
    for (char kind : {'G', 'T', 'B', 'P', 'R'}) {
        SCOPED_TRACE(kind);
        piles->Clear();
        SetPile(2, Range(1, 20));
        PutStep(sh, 2, {kind, 2, 2, 1, 5});
        ASSERT_EQ(Run(), ShuffleResult::Done);
        EXPECT_EQ(Pile(2), Range(1, 20));
    }
}

TEST_F(InterpreterTest, NoPileGrowsBeyond416Cards)
{
    // A caller that lays out more cards than a shoe holds.
    SetPile(2, Range(1, 416));
    SetPile(3, Range(1, 10));
    PutStep(sh, 2, {'T', 3, 2});
    EXPECT_EQ(Run(), ShuffleResult::TooManyCards);
    EXPECT_EQ(piles->size(2), 416);
    EXPECT_EQ(piles->size(3), 10);
}

// Run lengths of consecutive cards from the first half (labels 1..half) in a riffled pile.
std::vector<int> FirstHalfRuns(const std::vector<int>& pile, int half)
{
    std::vector<int> runs;
    int run = 0;
    for (int c : pile) {
        if (c <= half) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

// Run lengths of a riffled pile of two halves (labels 1..half and the rest), one half's cards
// after the other's in turn; the last run is left out, cut short by the cards left.
std::vector<int> AlternatingRuns(const std::vector<int>& pile, int half)
{
    std::vector<int> runs;
    int run = 1;
    for (size_t j = 1; j < pile.size(); ++j) {
        if ((pile[j] <= half) == (pile[j - 1] <= half)) {
            ++run;
        } else {
            runs.push_back(run);
            run = 1;
        }
    }
    return runs;
}

TEST_F(InterpreterTest, RiffleDropsFollowTheDefaultTable)
{
    settings.precision = PrecisionAsDefined;
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> u(0, 1);
    auto draw = [&] { return u(gen); };
    int count[5] = {};
    int total = 0;
    for (int rep = 0; rep < 40; ++rep) {
        piles->Clear();
        SetPile(3, Range(1, 208));
        SetPile(4, Range(209, 416));
        PutStep(sh, 2, {'R', 3, 4});
        ASSERT_EQ(RunShuffle(sh, settings, *piles, ShuffleRandom::Of(draw)), ShuffleResult::Done);
        // Runs of one half alternate with runs of the other; the drops at the end are cut short.
        const std::vector<int> runs = AlternatingRuns(Pile(4), 208);
        for (size_t i = 0; i + 4 < runs.size(); ++i) {
            ASSERT_LE(runs[i], 3);
            ++count[runs[i]];
            ++total;
        }
    }
    // About 13,000 drops: a standard error below 0.004 for the 80 % share.
    EXPECT_NEAR(count[1] / double(total), 0.80, 0.02);
    EXPECT_NEAR(count[2] / double(total), 0.17, 0.02);
    EXPECT_NEAR(count[3] / double(total), 0.03, 0.01);
}

// A riffle's drop percentages are taken as stored, whatever whole numbers they are, and need not
// add to 100. Under "as Defined" a draw lies in [0, 100), so a first share of 150 drops single
// cards only; under "Sloppy" it lies in [0, 200), so 150, 40, 10, 0 drops 1, 2 or 3 cards with 75,
// 20 and 5 percent. Shares that no draw reaches drop four cards at a time. Every riffle keeps each
// card once.
TEST_F(InterpreterTest, RiffleDropsOfAnyWholeNumberAreTakenAsStored)
{
    std::mt19937 gen(29);
    std::uniform_real_distribution<double> u(0, 1);
    auto draw = [&] { return u(gen); };
    // Shares of drops of 1 to 4 cards over `reps` riffles of two 208-card halves; the last few
    // drops of a riffle, cut short by the cards left, are not counted.
    auto shares = [&](int16_t precision, std::array<int16_t, 4> pct, int reps) {
        settings.precision = precision;
        std::array<double, 5> count{};
        double total = 0;
        for (int rep = 0; rep < reps; ++rep) {
            piles->Clear();
            SetPile(3, Range(1, 208));
            SetPile(4, Range(209, 416));
            PutStep(sh, 2, {'R', 3, 4});
            for (int d = 1; d <= 4; ++d)
                sh.setRifflePercent(2, d, pct[size_t(d - 1)]);
            EXPECT_EQ(RunShuffle(sh, settings, *piles, ShuffleRandom::Of(draw)), ShuffleResult::Done);
            std::vector<int> pile = Pile(4);
            std::vector<int> sorted = pile;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, Range(1, 416));
            EXPECT_EQ(piles->size(3), 0);
            const std::vector<int> runs = AlternatingRuns(pile, 208);
            for (size_t i = 0; i + 4 < runs.size(); ++i) {
                EXPECT_LE(runs[i], 4);
                count[size_t(std::min(runs[i], 4))] += 1;
                total += 1;
            }
        }
        for (double& c : count)
            c /= total;
        return count;
    };
    using P = std::array<int16_t, 4>;
    const struct {
        const char* what;
        int16_t precision;
        P pct;
        int only; // the one drop size every drop has; 0: shares below
    } fixed[] = {
        {"150 as Defined", PrecisionAsDefined, P{150, 40, 10, 0}, 1},
        {"101 as Defined", PrecisionAsDefined, P{101, 0, 0, 0}, 1},
        {"a negative first share", PrecisionAsDefined, P{-10, 0, 0, 0}, 4},
        {"the ends of the field", PrecisionSloppy, P{INT16_MIN, INT16_MAX, 0, 0}, 4},
        {"only the third share", PrecisionAsDefined, P{0, 0, INT16_MAX, 0}, 3},
        {"the third share past every draw", PrecisionSloppy, P{-200, 0, 400, -32000}, 3},
        {"exact precision", PrecisionExact, P{INT16_MIN, -1, 32000, 7}, 1},
    };
    for (const auto& c : fixed) {
        SCOPED_TRACE(c.what);
        const std::array<double, 5> got = shares(c.precision, c.pct, 3);
        EXPECT_EQ(got[size_t(c.only)], 1.0);
    }
    // About 12,000 drops: a standard error below 0.004 for the 75 % share.
    const std::array<double, 5> sloppy = shares(PrecisionSloppy, P{150, 40, 10, 0}, 40);
    EXPECT_NEAR(sloppy[1], 0.75, 0.02);
    EXPECT_NEAR(sloppy[2], 0.20, 0.02);
    EXPECT_NEAR(sloppy[3], 0.05, 0.01);
    EXPECT_EQ(sloppy[4], 0.0);
}

TEST_F(InterpreterTest, RiffleDriftsTowardsTheEndTable)
{
    settings.precision = PrecisionAsDefined;
    script.rest = 0.5; // every drop draws r = 50: one card under 80 / 17 / 3
    auto runs = [&](std::array<int16_t, 4> end) {
        settings.riffleEndPercent = end;
        piles->Clear();
        SetPile(3, Range(1, 40));
        SetPile(4, Range(41, 80));
        PutStep(sh, 2, {'R', 3, 4});
        EXPECT_EQ(Run(), ShuffleResult::Done);
        return FirstHalfRuns(Pile(4), 40);
    };
    EXPECT_EQ(runs({0, 0, 0, 0}), std::vector<int>(40, 1));
    EXPECT_EQ(runs({80, 17, 3, 0}), std::vector<int>(40, 1)); // the same table: no drift
    // The drops grow from single cards to four as the first half runs out; the last one is cut
    // to the cards left.
    std::vector<int> drift = runs({0, 0, 0, 100});
    EXPECT_EQ(drift.front(), 1);
    EXPECT_EQ(*std::max_element(drift.begin(), drift.end()), 4);
    EXPECT_TRUE(std::is_sorted(drift.begin(), drift.end() - 1));
}

TEST_F(InterpreterTest, MatchingUnevenHalvesDropsBiggerPacketsFromTheLarger)
{
    settings.precision = PrecisionAsDefined;
    script.rest = 0.5;
    for (int16_t match : {int16_t(0), int16_t(-1)}) {
        settings.matchUnevenGrabs = match;
        piles->Clear();
        SetPile(3, Range(1, 30));
        SetPile(4, Range(31, 40));
        PutStep(sh, 2, {'R', 3, 4});
        ASSERT_EQ(Run(), ShuffleResult::Done);
        std::vector<int> runs = FirstHalfRuns(Pile(4), 30);
        // With matching the 30-card half weighs sqrt(3): r = 86.6 drops two cards.
        EXPECT_EQ(runs.front(), match ? 2 : 1);
        EXPECT_EQ(runs[5], match ? 2 : 1);
    }
}

} // namespace
} // namespace kel
