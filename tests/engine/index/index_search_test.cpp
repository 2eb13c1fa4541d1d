// The index generator engine: its configuration reading, the custom bonus payout, the settlement
// and shoe rules of the searches, what the searches leave for the next one, and two searches
// against published Hi-Lo indexes sized to run in seconds (the full set carries the label `long`).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "base/cnum.h"
#include "engine/index_frame.h"
#include "index_fixture.h"
#include "inputs/play/reversed_plays.h"
#include "tools/bjcalc/bjcalc.h"

namespace kel {
namespace {

namespace cfg = benchcfg;
using test::IndexEngine;

constexpr int kTenUpColumn = 9 * 30;   // cells of the hands against a ten
constexpr int kAceUpColumn = 0;

// The host's abort button, pressed at the first yield.
void FirstYieldAborts(ZrG& z)
{
    z.SetYield([](void* c) { static_cast<ZrG*>(c)->Abort = -1; }, &z);
}

// The code a search leaves in a strategy cell for an index found at a true count.
int16_t CellCode(int32_t index)
{
    return static_cast<int16_t>(index <= -38 ? -9999 : index >= 38 ? 9999 : index + 40);
}

// ---- Configuration reading --------------------------------------------------------------------

TEST_F(IndexEngine, ConfigurationReadingAddsTheGeneratorSettings)
{
    struct Case {
        const char* what;
        int players, seat, splitHands;
        std::array<int16_t, 5> tieBoxes;
        int32_t tiesLose, anyTie, peekLeft, peekRight, maxSplits;
    };
    const Case cases[] = {
        {"ties all lose, five players, last seat", 5, 5, 6, {-1, -1, -1, -1, -1}, -1, -1, 0, -1, 5},
        {"four of five ties, first seat", 5, 1, 4, {-1, -1, -1, -1, 0}, 0, -1, -1, 0, 3},
        {"no tie rule, middle seat", 3, 2, 2, {0, 0, 0, 0, 0}, 0, 0, -1, -1, 1},
    };
    for (const Case& c : cases) {
        WriteConfig(cfg::HiLoIndexes(3), [&](SimParamRecord& sp, SimSetupRecord& ss) {
            ss.setI16(1084, static_cast<int16_t>(c.players));
            sp.setYourSeat(static_cast<int16_t>(c.seat));
            sp.setSplitHands(static_cast<int16_t>(c.splitHands));
            sp.setFaceDown(1);
            ss.setI16(2148, 0, -1);  // peeks to the right and the left
            ss.setI16(2162, 0, -1);
            for (int k = 0; k < 5; ++k)
                sp.setI16(3574 + 2 * k, c.tieBoxes[static_cast<size_t>(k)]);
            sp.setI16(8051, -1);     // heat level 1
        });
        ZrG e;
        e.Path = dir_.string() + "/";
        ASSERT_TRUE(e.PreSim("temp2")) << e.LastError();
        const IndexSettings& x = e.indexSettings;
        SCOPED_TRACE(c.what);
        EXPECT_EQ(x.TiesLose, c.tiesLose);
        EXPECT_EQ(e.config.DealerWinsAnyTie, c.anyTie);
        EXPECT_EQ(e.config.PeekLeft, c.peekLeft);
        EXPECT_EQ(e.config.PeekRight, c.peekRight);
        EXPECT_EQ(e.config.MaxSplits, c.maxSplits);
        EXPECT_EQ(x.NumSeats, c.players);
        for (int i = 0; i < c.players; ++i)
            EXPECT_EQ(x.SeatPlayer[static_cast<size_t>(i)], i);
        EXPECT_EQ(e.config.Heat1On, -1);  // heat is kept in this build
        EXPECT_EQ(e.Abort, 0);
    }
}

TEST_F(IndexEngine, ConfigurationReadingBuildsCardAndSuitTables)
{
    WriteConfig(cfg::HiLoIndexes(3), [](SimParamRecord& sp, SimSetupRecord&) {
        sp.setI16(5745 + 2 * 3, -1);       // rule 3 on, with a player suits condition
        sp.setI16(5521 + 2 * 3, 2);
        sp.setI16(4439, 5);
        sp.setI16(4449, 52);
        sp.setF32(4451, 0.0f);             // a ratio below 1 reads as 1
    });
    ZrG e;
    e.Path = dir_.string() + "/";
    ASSERT_TRUE(e.PreSim("temp2")) << e.LastError();
    const IndexSettings& x = e.indexSettings;
    for (int v = 1; v <= 9; ++v)
        EXPECT_FLOAT_EQ(x.SuitCount[static_cast<size_t>(v)], 6.0f) << v;
    EXPECT_FLOAT_EQ(x.SuitCount[10], 24.0f);
    EXPECT_EQ(x.ShoeCards, 312);
    for (int i : {1, 14, 27, 404})
        EXPECT_EQ(x.CardValue[static_cast<size_t>(i)], 1) << i;
    for (int i : {10, 11, 12, 13, 26, 416})
        EXPECT_EQ(x.CardValue[static_cast<size_t>(i)], 10) << i;
    EXPECT_EQ(x.CardValue[9], 9);
    EXPECT_EQ(x.CustOn, -1);
    EXPECT_EQ(x.CustSuited, -1);
    EXPECT_EQ(x.SpeedPreset, 5);
    EXPECT_EQ(x.StartCard, 52);
    EXPECT_EQ(x.CutOffCards, 78);
    EXPECT_FLOAT_EQ(x.RiskAversionRatio, 1.0f);
}

// ---- Custom bonus payout ----------------------------------------------------------------------

TEST_F(IndexEngine, CustomBonusPaysTheRulesTheHandMeets)
{
    struct Rule {
        int16_t cardCount = 0, total = 0, suits = 0, mustWin = 0;
        std::array<int16_t, 6> cards{};
        int16_t up = 0;
    };
    struct Case {
        const char* what;
        Rule rule;
        std::array<int32_t, 6> hand;  // 0 ends the hand
        int32_t total, won, up;
        int32_t paid;
    };
    const Case cases[] = {
        {"no condition", {}, {10, 6, 0}, 16, -10, 10, 25},
        {"more than two cards, two held", {7}, {10, 6, 0}, 16, -10, 10, 0},
        {"more than two cards, three held", {7}, {10, 2, 4, 0}, 16, 10, 10, 25},
        {"exactly five cards", {4}, {2, 3, 2, 3, 4, 0}, 14, 10, 5, 25},
        {"total below 3 never met", {0, 49}, {10, 6, 0}, 16, 10, 10, 0},
        {"total 21", {0, 20}, {10, 5, 6, 0}, 21, 10, 10, 25},
        {"must win, lost", {0, 0, 0, -1}, {10, 6, 0}, 16, -10, 10, 0},
        {"must win, won", {0, 0, 0, -1}, {10, 6, 0}, 16, 10, 10, 25},
        {"a jack is never dealt in this build", {0, 0, 0, 0, {11}}, {10, 6, 0}, 16, 10, 10, 0},
        {"any ten-valued card", {0, 0, 0, 0, {14}}, {10, 6, 0}, 16, 10, 10, 25},
        {"a ten meets code 10", {0, 0, 0, 0, {10}}, {10, 6, 0}, 16, 10, 10, 25},
        {"two sevens need two cards", {0, 0, 0, 0, {7, 7}}, {7, 9, 0}, 16, 10, 10, 0},
        {"same value cards", {0, 0, 6}, {7, 7, 7, 0}, 21, 10, 10, 25},
        {"up card ten-valued", {0, 0, 0, 0, {}, 14}, {10, 6, 0}, 16, 10, 10, 25},
        {"up card king never", {0, 0, 0, 0, {}, 13}, {10, 6, 0}, 16, 10, 10, 0},
    };
    for (const Case& c : cases) {
        Load(cfg::HiLoIndexes(3), [&](SimParamRecord& sp, SimSetupRecord&) {
            const Rule& r = c.rule;
            sp.setI16(5745 + 2 * 2, -1);  // rule 2
            sp.setI16(5457 + 2 * 2, r.cardCount);
            sp.setI16(5489 + 2 * 2, r.total);
            sp.setI16(5521 + 2 * 2, r.suits);
            sp.setI16(5809 + 2 * 2, r.mustWin);
            for (int d = 0; d < 6; ++d)
                sp.setI16(10731 + 32 * d + 2 * 2, r.cards[static_cast<size_t>(d)]);
            sp.setI16(11115 + 2 * 2, r.up);
            sp.setI32(5905 + 4 * 2, 25);
        });
        IndexSearch& s = z->indexSearch;
        s.CustCardCount = 0;
        for (int32_t card : c.hand)
            if (card != 0)
                s.CustCards[static_cast<size_t>(++s.CustCardCount)] = card;
        s.CustHandCards = 2;
        int32_t total = c.total, won = c.won, up = c.up, split = 0;
        EXPECT_EQ(z->DoCust(total, won, up, split), c.paid) << c.what;
    }
}

TEST_F(IndexEngine, CustomBonusWithoutRulesPaysNothing)
{
    Load(cfg::HiLoIndexes(3));
    EXPECT_EQ(z->indexSettings.CustOn, 0);
    IndexSearch& s = z->indexSearch;
    s.CustCards[1] = 7;
    s.CustCards[2] = 7;
    s.CustCards[3] = 7;
    s.CustCardCount = 3;
    s.CustHandCards = 2;
    int32_t total = 21, won = 10, up = 7, split = 0;
    EXPECT_EQ(z->DoCust(total, won, up, split), 0);
}

// ---- Settlement and shoe ----------------------------------------------------------------------

// One outcome per hand: a dealer bust wins for a standing hand although its total is lower.
TEST(IndexSettlement, OneOutcomePerHand)
{
    struct Case { int32_t player, dealer; bool tieLoses; int32_t result; };
    for (Case c : {Case{16, 22, false, 1}, {16, 26, true, 1}, {22, 22, false, -1}, {23, 18, false, -1},
                   {18, 17, false, 1}, {16, 17, false, -1}, {18, 18, false, 0}, {18, 18, true, -1},
                   {21, 21, true, -1}}) {
        EXPECT_EQ(idx::Versus(c.player, c.dealer, c.tieLoses), c.result)
            << c.player << " against " << c.dealer << (c.tieLoses ? ", ties lose" : "");
    }
}

// Standing on 10,6 against a ten over the rows of a count near zero earns what the calculator
// gives: a bust dealer pays the stand, so the value is near -0.54, not near -0.77.
TEST_F(IndexEngine, StandingEarnsTheCalculatorsValue)
{
    Load(cfg::HiLoIndexes(3));
    z->CDOn = -1;
    z->CD1 = 10;
    z->CD2 = 6;
    z->iPlayer = 16;
    z->iDealer = 10;
    z->DoIndexHitStand();
    bjcalc::Rules rules;
    rules.decks = 6;
    bjcalc::Calculator calc(rules);
    const double exact = calc.Values(10, 6, 10).stand;
    // Rows 40..41 hold true counts 0 to 2, where standing is worth a little less than off the top.
    double sum = 0, weight = 0, samples = 0;
    for (int r = 40; r <= 41; ++r) {
        sum += z->GetReport1(r);
        weight += z->GetReport3(r);
        samples += static_cast<double>(z->indexSearch.RowHands[static_cast<size_t>(r)]);
    }
    ASSERT_GT(samples, 1e6);
    const double stand = 2 * sum / weight;
    const double se = 1.0 / std::sqrt(samples);
    RecordProperty("stand_value", CFormat("%f", stand));
    EXPECT_NEAR(stand, exact - 0.006, 0.006 + 4 * se) << "calculator " << exact;
}

// With hole-carding the dealer's hole card is out of the shoe: the shuffled shoe is the cards
// that are left, one fewer, and no card of an earlier fill is dealt again.
TEST_F(IndexEngine, HoleCardShoeHoldsTheCardsLeft)
{
    Load(cfg::HiLoIndexes(3), [](SimParamRecord& sp, SimSetupRecord&) {
        sp.setHoleCarding(-1);
        sp.setHoleCardStrat(0, 30);
        sp.setHoleCardStrat(1, 30);
    });
    ASSERT_NE(z->config.HoleCarding, 0);
    z->CDOn = -1;
    z->CD1 = 10;
    z->CD2 = 6;
    z->iPlayer = 16;
    z->iDealer = 17;  // one step per pass: always 7 up, 10 in the hole
    FirstYieldAborts(*z);
    z->DoIndexHitStand();
    const int n = z->indexSettings.ShoeCards;
    std::array<int, 11> left = z->indexSettings.ShoeComposition;
    for (int c : {10, 6, 7, 10})
        --left[static_cast<size_t>(c)];
    std::array<int, 11> seen{};
    for (int p = 4; p <= n - 1; ++p)
        ++seen[static_cast<size_t>(z->shoe.ShoeCards[static_cast<size_t>(p)])];
    EXPECT_EQ(seen, left);
    EXPECT_EQ(z->shoe.ShoeCards[static_cast<size_t>(n)], 10);
}

// ---- What a search leaves for the next one ----------------------------------------------------

TEST_F(IndexEngine, SearchesLeaveTheFoundIndexForLaterSearches)
{
    Load(cfg::HiLoIndexes(3, true));
    SetupTables& t = z->tables;
    const int16_t stand16 = t.HardHitTable[kTenUpColumn + 16];
    z->iPlayer = 16;
    z->iDealer = 10;
    z->DoIndexHitStand();
    // Stand from the count found up, as the strategy cells are read: not "never stand".
    EXPECT_EQ(t.HardHitTable[kTenUpColumn + 16], CellCode(z->iIndex));
    EXPECT_GT(z->iIndex, -38);
    EXPECT_LT(z->iIndex, 38);

    z->iPlayer = 11;
    z->iDealer = 1;
    z->TableSet = "";
    z->DoIndexDouble();
    EXPECT_EQ(t.HardDoubleTable[kAceUpColumn + 11], CellCode(z->iIndex));

    // A surrender is left as taken at no count when the count tags the tens, whatever index was
    // found. The pair of eights has its own surrender cell; the hard 16 cell keeps the 16's result.
    z->iPlayer = 16;
    z->On88 = -1;
    z->iDealer = 10;
    z->DoIndexSurr();
    EXPECT_GT(z->iIndex, -38);
    EXPECT_LT(z->iIndex, 38);
    EXPECT_EQ(t.SurrenderTable[kTenUpColumn + 16], 9999);
    constexpr int16_t kMark = 1234;
    t.SurrenderTable[kTenUpColumn + 16] = t.SurrenderTable[kTenUpColumn + 10] = kMark;
    z->On88 = 0;
    z->CDOn = -1;
    z->CD1 = z->CD2 = 8;
    z->iPlayer = 10;
    z->DoIndexSurr();
    EXPECT_EQ(t.SurrenderTable[kTenUpColumn + 16], kMark);
    EXPECT_EQ(t.SurrenderTable[kTenUpColumn + 10], 9999);

    // A new set-up loads the strategy again.
    ASSERT_TRUE(z->NewSim("temp2"));
    EXPECT_EQ(z->tables.HardHitTable[kTenUpColumn + 16], stand16);
}

// With a count whose ten tag is 0 the surrender search leaves the hand's cell as taken at every
// count (-9999) exactly when surrendering wins at a count of zero (AdVan > 0), else at none
// (9999); a count that tags the tens always leaves 9999. A pair of eights searched as given cards
// writes its own cell and leaves the hard 16's alone.
TEST_F(IndexEngine, SurrenderLeavesEveryCountOrNoneForLaterSearches)
{
    struct Case {
        const char* what;
        bool tenTagged;
        int player, up, pair;  // pair: the given cards (CDOn), 0 for a drawn hand
        bool surrenderWinsAtZero;
        int cell;
        int16_t code;
    };
    const Case cases[] = {
        {"16 against a ten, ten tag 0", false, 16, 10, 0, true, 16, -9999},
        {"13 against a ten, ten tag 0", false, 13, 10, 0, false, 13, 9999},
        {"eights against a nine, ten tag 0", false, 10, 9, 8, false, 10, 9999},
        {"16 against a ten, Hi-Lo", true, 16, 10, 0, true, 16, 9999},
    };
    constexpr int16_t kMark = 1234;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(cfg::HiLoIndexes(3, true));
        SetupTables& t = z->tables;
        if (!c.tenTagged)
            t.CountTags[static_cast<size_t>(std::clamp(t.CurrentSeat, 0, 6)) * 10 + 10] = 0;
        const int column = (c.up - 1) * 30;
        for (int cell : {10, 13, 16})
            t.SurrenderTable[static_cast<size_t>(column + cell)] = kMark;
        z->iPlayer = c.player;
        z->iDealer = c.up;
        z->CDOn = c.pair != 0 ? -1 : 0;
        z->CD1 = z->CD2 = c.pair;
        z->DoIndexSurr();
        EXPECT_EQ(z->AdVan > 0, c.surrenderWinsAtZero) << z->AdVan;
        for (int cell : {10, 13, 16})
            EXPECT_EQ(t.SurrenderTable[static_cast<size_t>(column + cell)], cell == c.cell ? c.code : kMark) << cell;
    }
}

// A later hit/stand search of the run draws its hands as the surrender cell says. Hands are seen
// at the search's yields: the cards the step took from the shoe are the up card and the hand's.
// Early surrender against a ten under Hi-Lo wins from a count below zero, but the cell is left at
// 9999, so two-card hard 16s are played against a ten at the counts they come at; with a ten tag
// of 0 the cell is -9999 and every 16 played reached its total with a third card.
TEST_F(IndexEngine, LaterHitStandSearchReadsTheSurrenderCell)
{
    struct Seen {
        ZrG* z = nullptr;
        int hands = 0, twoCard = 0;
        static void Yield(void* context)
        {
            Seen& d = *static_cast<Seen*>(context);
            int full = 0, left = 0;
            for (int v = 1; v <= 10; ++v) {
                full += d.z->indexSettings.ShoeComposition[static_cast<size_t>(v)];
                left += d.z->indexSearch.Comp[static_cast<size_t>(v)];
            }
            ++d.hands;
            d.twoCard += full - left == 3;
        }
    };
    const struct {
        const char* what;
        bool tenTagged;
        int16_t cell;
        bool twoCardHands;
    } cases[] = {
        {"Hi-Lo, early surrender", true, 9999, true},
        {"ten tag 0, late surrender", false, -9999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(cfg::HiLoIndexes(3, true), [&](SimParamRecord& sp, SimSetupRecord&) {
            if (c.tenTagged)
                sp.setSurrender(3);
        });
        SetupTables& t = z->tables;
        if (!c.tenTagged)
            t.CountTags[static_cast<size_t>(std::clamp(t.CurrentSeat, 0, 6)) * 10 + 10] = 0;
        z->iPlayer = 16;
        z->iDealer = 10;
        z->DoIndexSurr();
        if (c.tenTagged) {
            EXPECT_LT(z->iIndex, 0);
        }
        ASSERT_EQ(t.SurrenderTable[kTenUpColumn + 16], c.cell);
        Seen seen{z.get()};
        z->SetYield(&Seen::Yield, &seen);
        z->DoIndexHitStand();
        ASSERT_GE(seen.hands, 10);
        EXPECT_EQ(seen.twoCard > 0, c.twoCardHands) << seen.twoCard << " of " << seen.hands;
    }
}

TEST_F(IndexEngine, AbortedSearchWritesNothing)
{
    Load(cfg::HiLoIndexes(1));
    const int16_t cell = z->tables.HardHitTable[kTenUpColumn + 16];
    z->iIndex = 777;
    z->iPlayer = 16;
    z->iDealer = 10;
    FirstYieldAborts(*z);
    z->DoIndexHitStand();
    EXPECT_EQ(z->iIndex, 777);
    EXPECT_EQ(z->tables.HardHitTable[kTenUpColumn + 16], cell);
    // The frame's set-up for 312 cards with 78 cut off, standard speed.
    EXPECT_EQ(z->indexSearch.CutCardPos, 237);
    EXPECT_EQ(z->indexSearch.SearchPasses, 43);
    EXPECT_FLOAT_EQ(z->indexSearch.SearchPrecision, 1.1f);
    // Every later search of the run stops at once too.
    z->DoIndexIns();
    EXPECT_EQ(z->iIndex, 777);
}

// ---- Splits -----------------------------------------------------------------------------------

TEST(IndexReversedPairs, OneTableForSearchesAndWindows)
{
    for (auto [pair, up] : {std::pair{8, 10}, {3, 7}, {6, 7}})
        EXPECT_TRUE(play::IsReversedSplit(pair, up)) << pair << "," << pair << " v " << up;
    for (auto [pair, up] : {std::pair{8, 9}, {8, 1}, {3, 8}, {7, 7}, {10, 6}})
        EXPECT_FALSE(play::IsReversedSplit(pair, up)) << pair << "," << pair << " v " << up;
    EXPECT_TRUE(play::IsReversedSurrender(17, 1));
    EXPECT_FALSE(play::IsReversedSurrender(16, 1));
}

// Eights against a nine are split from an index upward like most pairs: the split cell holds a
// plain code, while eights against a ten split below theirs.
TEST_F(IndexEngine, EightsAgainstNineSearchUpward)
{
    Load(cfg::HiLoIndexes(3));
    z->TableSet = "DAS";
    z->iPlayer = 8;
    z->iDealer = 9;
    z->DoIndexSplitxxx();
    const int16_t nine = z->tables.SplitTable[8 * 30 + 8];
    EXPECT_FALSE(play::IsReversedIndex(nine)) << nine;
    z->iDealer = 10;
    z->DoIndexSplitxxx();
    const int16_t ten = z->tables.SplitTable[kTenUpColumn + 8];
    EXPECT_TRUE(play::IsReversedIndex(ten) || ten == 9999 || ten == -9999) << ten;
}

// The composition-dependent split writes its row, kept within the set-up's index range, and
// leaves the run without resplits.
TEST_F(IndexEngine, CompositionDependentSplitKeepsToTheIndexRange)
{
    Load(cfg::HiLoIndexes(3), [](SimParamRecord&, SimSetupRecord& ss) {
        for (size_t seat = 0; seat < 7; ++seat) {
            ss.setIndexHigh(seat, 2);
            ss.setIndexLow(seat, -2);
            ss.setIndexSet(seat, true);
        }
    });
    ASSERT_EQ(z->config.MaxSplits, 3);
    z->TableSet = "DAS";
    z->iPlayer = 10;
    z->iDealer = 6;   // split tens against a six from about +4: above the range
    z->DoIndexSplit();
    EXPECT_EQ(z->config.MaxSplits, 1);
    EXPECT_EQ(z->iIndex, 38);
    EXPECT_EQ(z->tables.SplitTable[5 * 30 + 10], 9999);

    // Without a range the found row itself is the code.
    Load(cfg::HiLoIndexes(3));
    z->TableSet = "DAS";
    z->iPlayer = 10;
    z->iDealer = 6;
    z->DoIndexSplit();
    EXPECT_GT(z->iIndex, 0);
    EXPECT_LT(z->iIndex, 38);
    EXPECT_EQ(z->tables.SplitTable[5 * 30 + 10], z->iIndex + 40);
}

// ---- Insurance --------------------------------------------------------------------------------

// A shoe with a ten for every ten cards never makes insurance pay: the result is the never code,
// not a row that reads like an index of -38.
TEST_F(IndexEngine, InsuranceThatNeverPaysIsNever)
{
    Load(cfg::HiLoIndexes(3), [](SimParamRecord& sp, SimSetupRecord&) { sp.setShoeCounts(9, 24); });
    z->DoIndexIns();
    EXPECT_EQ(z->iIndex, 9999);
    EXPECT_LT(z->AdVan, 0);
    for (int r = 0; r <= 80; ++r)
        EXPECT_EQ(z->GetReport2(r), 0.0) << r;
}

// ---- Published indexes, quick ----------------------------------------------------------------

struct QuickCase {
    const char* name;
    int speed;
    int published;
    void (ZrG::*search)();
    int player, dealer;
};

void PrintTo(const QuickCase& c, std::ostream* os) { *os << c.name; }

class QuickPublished : public IndexEngine, public ::testing::WithParamInterface<QuickCase> {};

// The index within one count of the published value, widened by three of the search's own
// standard errors of where the two plays cross.
TEST_P(QuickPublished, WithinOneOfThePublishedIndex)
{
    const QuickCase& c = GetParam();
    Load(cfg::HiLoIndexes(c.speed));
    z->iPlayer = c.player;
    z->iDealer = c.dealer;
    (z.get()->*c.search)();
    const test::Crossing x = test::LocateCrossing(*z);
    RecordProperty("index", z->iIndex);
    RecordProperty("crossing_se", std::to_string(x.se));
    RecordProperty("samples", std::to_string(x.samples));
    EXPECT_LT(x.se, 0.5) << "too few samples to locate the index";
    EXPECT_LE(std::abs(z->iIndex - c.published), 1 + 3 * x.se)
        << c.name << ": index " << z->iIndex << ", published " << c.published << ", crossing at "
        << x.row - 40 << " +- " << x.se;
}

INSTANTIATE_TEST_SUITE_P(HiLoSixDecks, QuickPublished,
                         ::testing::Values(QuickCase{"Stand16v10", 1, 0, &ZrG::DoIndexHitStand, 16, 10},
                                           QuickCase{"Insurance", 0, 3, &ZrG::DoIndexIns, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kel
