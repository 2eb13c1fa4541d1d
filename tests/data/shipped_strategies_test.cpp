// The included playing strategies as the strategy loader reads them from data/shipped: published
// basic strategy plays for each rule combination, the Hi-Lo index plays, count tags and starting
// counts, the simple strategies and the hole-card strategy.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "data/catalogue.h"
#include "inputs/play/playloader.h"
#include "tools/shipgen/shipgen.h"

namespace fs = std::filesystem;
using namespace kel;
using namespace kel::play;

namespace {

const fs::path kShipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
constexpr int kAct = -9999, kNo = 9999;   // stored fixed plays: act always; never act (hit always)

struct Game {
    int decks;
    bool h17, das, noHole;
};

LoadResult Load(int number, const Game& g, int mode = 0)
{
    LoadRequest req = EngineRequest();
    req.deckClass = g.decks;
    req.h17 = g.h17;
    req.das = g.das;
    req.noHoleCard = g.noHole;
    req.mode = mode;
    LoadResult out;
    const Status st = LoadStrategyFromFolder(kShipped, number, req, out);
    EXPECT_TRUE(st.ok()) << number << ": " << st.message();
    return out;
}

// Table rows: pairs 0 = A,A and 11 - rank; hard hit/stand and surrender 17 - total, but the
// surrender rows 7 and 8 hold the pairs 8,8 and 7,7; hard double 11 - total; soft tables 20 - soft
// total. Columns: up card 2..10 at 0..8, ace at 9.
int Col(int up) { return up == 1 ? 9 : up - 2; }
constexpr int kSurrender88 = 7, kSurrender77 = 8;

const Game kShoeS17Das{6, false, true, false};

} // namespace

// Whether a strategy carries generated indexes: those lie anywhere in the generator's range, a
// running count's and a level-three count's well beyond ten.
static bool CarriesGeneratedIndexes(int number)
{
    for (const shipgen::GeneratedIndexJob& job : shipgen::GeneratedIndexJobs())
        for (int n : job.strategies)
            if (n == number)
                return true;
    return false;
}

TEST(ShippedStrategies, EveryCatalogueStrategyLoadsForEveryGame)
{
    for (const auto& e : catalogue::PlayingStrategies()) {
        const int bound = CarriesGeneratedIndexes(e.number) ? 37 : 10;
        for (int decks : {1, 2, 6, 8}) {
            for (int rules = 0; rules < 8; ++rules) {
                const Game g{decks, (rules & 1) != 0, (rules & 2) != 0, (rules & 4) != 0};
                SCOPED_TRACE(std::string(e.text) + " decks " + std::to_string(decks) + " rules " + std::to_string(rules));
                const LoadResult r = Load(e.number, g);
                EXPECT_EQ(r.name, e.text);
                EXPECT_EQ(r.extraColumns, e.number == 99);
                for (int kind = 0; kind < kTableKinds; ++kind)
                    for (int k = 0; k < kRows; ++k)
                        for (int l = 0; l <= r.columnsLimit; ++l) {
                            const int v = r.tables.at(kind, k, l);
                            ASSERT_TRUE(v == kAct || v == kNo || (v >= -bound && v <= bound))
                                << "kind " << kind << " row " << k << " column " << l << " holds " << v;
                        }
            }
        }
    }
}

// Plays of the published basic strategy charts, read through the loader for the game they belong to.
TEST(ShippedStrategies, CompleteBasicStrategyFollowsPublishedCharts)
{
    struct Case {
        const char* what;
        Game game;
        int kind, row, column, code;
    } cases[] = {
        {"6D S17: 11 v A hits", {6, false, true, false}, kHardDouble, 0, Col(1), kNo},
        {"6D H17: 11 v A doubles", {6, true, true, false}, kHardDouble, 0, Col(1), kAct},
        {"1D S17: 11 v A doubles", {1, false, true, false}, kHardDouble, 0, Col(1), kAct},
        {"1D S17: 8 v 5 doubles", {1, false, false, false}, kHardDouble, 3, Col(5), kAct},
        {"6D S17: 8 v 5 hits", kShoeS17Das, kHardDouble, 3, Col(5), kNo},
        {"6D S17: 12 v 3 hits", kShoeS17Das, kHardStand, 5, Col(3), kNo},
        {"6D S17: 12 v 4 stands", kShoeS17Das, kHardStand, 5, Col(4), kAct},
        {"6D S17: 16 v 10 hits", kShoeS17Das, kHardStand, 1, Col(10), kNo},
        {"6D S17: A,7 v 9 hits", kShoeS17Das, kSoftStand, 2, Col(9), kNo},
        {"6D S17: A,7 v 8 stands", kShoeS17Das, kSoftStand, 2, Col(8), kAct},
        {"6D H17: A,7 v 2 doubles", {6, true, true, false}, kSoftDouble, 2, Col(2), kAct},
        {"6D S17: A,8 v 6 stands", kShoeS17Das, kSoftDouble, 1, Col(6), kNo},
        {"1D S17: A,8 v 6 doubles", {1, false, true, false}, kSoftDouble, 1, Col(6), kAct},
        {"6D DAS: 4,4 v 5 splits", kShoeS17Das, kSplit, 7, Col(5), kAct},
        {"6D no DAS: 4,4 v 5 does not", {6, false, false, false}, kSplit, 7, Col(5), kNo},
        {"6D no DAS: 2,2 v 2 does not", {6, false, false, false}, kSplit, 9, Col(2), kNo},
        {"6D DAS: 2,2 v 2 splits", kShoeS17Das, kSplit, 9, Col(2), kAct},
        {"6D: 9,9 v 7 stands", kShoeS17Das, kSplit, 2, Col(7), kNo},
        {"6D: 8,8 v A splits", kShoeS17Das, kSplit, 3, Col(1), kAct},
        {"6D: 16 v 9 surrenders", kShoeS17Das, kSurrender, 1, Col(9), kAct},
        {"6D S17: 15 v A keeps playing", kShoeS17Das, kSurrender, 2, Col(1), kNo},
        {"6D H17: 15 v A surrenders", {6, true, true, false}, kSurrender, 2, Col(1), kAct},
        // Pairs surrender by rows of their own (8,8 with 16 and 7,7 with 14 out of their total's row).
        {"6D H17: 8,8 v A surrenders", {6, true, true, false}, kSurrender, kSurrender88, Col(1), kAct},
        {"6D H17 no DAS: 8,8 v A surrenders", {6, true, false, false}, kSurrender, kSurrender88, Col(1), kAct},
        {"6D H17: 8,8 v 10 splits", {6, true, true, false}, kSurrender, kSurrender88, Col(10), kNo},
        {"6D S17: 8,8 v A splits", kShoeS17Das, kSurrender, kSurrender88, Col(1), kNo},
        {"6D S17: 7,7 v 10 hits", kShoeS17Das, kSurrender, kSurrender77, Col(10), kNo},
        {"1D S17: 7,7 v 10 surrenders", {1, false, false, false}, kSurrender, kSurrender77, Col(10), kAct},
        {"1D S17: 8,8 v 10 splits", {1, false, false, false}, kSurrender, kSurrender88, Col(10), kNo},
        {"6D no hole card: 11 v 10 hits", {6, false, true, true}, kHardDouble, 0, Col(10), kNo},
        {"6D no hole card: 8,8 v 10 does not split", {6, false, true, true}, kSplit, 3, Col(10), kNo},
        {"6D no hole card: 8,8 v 9 splits", {6, false, true, true}, kSplit, 3, Col(9), kAct},
    };
    for (const Case& c : cases) {
        const LoadResult r = Load(5, c.game);
        EXPECT_EQ(r.tables.at(c.kind, c.row, c.column), c.code) << c.what;
    }
}

// The Hi-Lo strategies carry the published multi-deck index numbers in shoe games; single-deck
// games keep plain basic strategy.
TEST(ShippedStrategies, HiLoStrategiesCarryTheIndexPlays)
{
    struct Play {
        const char* what;
        int kind, row, up, index;
    } plays[] = {
        {"16 v 10", kHardStand, 1, 10, 0},  {"15 v 10", kHardStand, 2, 10, 4}, {"16 v 9", kHardStand, 1, 9, 5},
        {"13 v 2", kHardStand, 4, 2, -1},   {"13 v 3", kHardStand, 4, 3, -2},  {"12 v 2", kHardStand, 5, 2, 3},
        {"12 v 3", kHardStand, 5, 3, 2},    {"12 v 4", kHardStand, 5, 4, 0},   {"12 v 5", kHardStand, 5, 5, -2},
        {"12 v 6", kHardStand, 5, 6, -1},   {"11 v A", kHardDouble, 0, 1, 1},  {"10 v 10", kHardDouble, 1, 10, 4},
        {"10 v A", kHardDouble, 1, 1, 4},   {"9 v 2", kHardDouble, 2, 2, 1},   {"9 v 7", kHardDouble, 2, 7, 3},
        {"10,10 v 5", kSplit, 1, 5, 5},     {"10,10 v 6", kSplit, 1, 6, 4},    {"surrender 14 v 10", kSurrender, 3, 10, 3},
        {"surrender 15 v 10", kSurrender, 2, 10, 0}, {"surrender 15 v 9", kSurrender, 2, 9, 2},
        {"surrender 15 v A", kSurrender, 2, 1, 1},
    };
    for (int number : {30, 31, 35, 82}) {
        for (int mode : {0, 101}) {   // all indexes; Illustrious 18 with the Fab 4
            const LoadResult r = Load(number, kShoeS17Das, mode);
            for (const Play& p : plays)
                EXPECT_EQ(r.tables.at(p.kind, p.row, Col(p.up)), p.index) << number << " mode " << mode << ": " << p.what;
            EXPECT_EQ(r.insuranceIndex, 30) << number;
        }
        const LoadResult single = Load(number, {1, false, true, false});
        EXPECT_EQ(single.tables.at(kHardStand, 1, Col(10)), kNo) << number << ": single deck keeps basic";
    }
}

// Published point values (tenths), the starting counts of the unbalanced counts and how the
// loader sees them: balanced counts sum to zero over a deck, the +4-a-deck counts have their key
// count four above the start, the Red Seven counts two points a deck.
TEST(ShippedStrategies, CountTagsAndStartingCounts)
{
    struct Case {
        int number;
        std::array<int, 10> tags;   // A, 2 .. 10
        int basis;                  // 1 true count per deck, 2 running count
        int deckSum;                // tag sum over one deck, tenths
        int startOneDeck, startSixDecks;
    } cases[] = {
        {30, {-10, 10, 10, 10, 10, 10, 0, 0, 0, -10}, 1, 0, 0, 0},
        {32, {-10, 5, 10, 10, 15, 10, 5, 0, -5, -10}, 1, 0, 0, 0},
        {20, {0, 0, 10, 10, 10, 10, 0, 0, 0, -10}, 1, 0, 0, 0},
        {22, {0, 10, 10, 20, 20, 10, 10, 0, 0, -20}, 1, 0, 0, 0},
        {6, {0, 10, 10, 20, 20, 20, 10, 0, -10, -20}, 1, 0, 0, 0},
        {2, {-10, 10, 10, 20, 20, 20, 10, 0, 0, -20}, 1, 0, 0, 0},
        {70, {-10, 10, 10, 10, 10, 10, 10, 0, -10, -10}, 1, 0, 0, 0},
        {73, {-10, 10, 10, 10, 10, 10, 10, 0, 0, -10}, 2, 40, 0, -20},
        {60, {-10, 10, 20, 20, 20, 20, 10, 0, 0, -20}, 2, 40, 0, -20},
        {80, {-10, 10, 10, 10, 10, 10, 10, 0, 0, -10}, 2, 20, -2, -12},   // sevens: red +1, black 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const LoadResult r = Load(c.number, kShoeS17Das);
        int sum = 0;
        for (int rank = 1; rank <= 10; ++rank) {
            EXPECT_EQ(r.tags[rank], c.tags[rank - 1]) << "rank " << rank;
            sum += (rank == 10 ? 16 : 4) * r.tags[rank];
        }
        const bool redBlack = c.number == 80;
        if (redBlack) {
            EXPECT_EQ(r.tags2[7], 0);
            sum -= 2 * r.tags[7];   // two of the four sevens are black
        }
        EXPECT_EQ(sum, c.deckSum);
        EXPECT_EQ(r.countBasis, c.basis);
        StrategyRecord rec;
        LoadResult unused;
        ASSERT_TRUE(LoadStrategyFromFolder(kShipped, c.number, EngineRequest(), unused, &rec).ok());
        EXPECT_EQ(rec.StartCounts(0), c.startOneDeck);
        EXPECT_EQ(rec.StartCounts(5), c.startSixDecks);
        EXPECT_EQ(rec.HalfPoints() != 0, c.number == 32);
    }
    // The loader's pivot for KO in six decks is the whole shoe's tag sum (24); Red Seven insures
    // by its own rule from the pivot.
    EXPECT_EQ(Load(73, kShoeS17Das).pivotCount, 24);
    EXPECT_TRUE(Load(80, kShoeS17Das).insuranceByPivot);
}

TEST(ShippedStrategies, SimpleStrategiesPlayAsNamed)
{
    const Game s17 = kShoeS17Das, h17{6, true, true, false};
    const LoadResult mimic = Load(30112, s17), mimicH17 = Load(30112, h17);
    const LoadResult neverBust = Load(30113, s17), average = Load(30114, s17);
    for (int up = 1; up <= 10; ++up) {
        SCOPED_TRACE(up);
        const int c = Col(up);
        EXPECT_EQ(mimic.tables.at(kHardStand, 0, c), kAct);      // stands on 17
        EXPECT_EQ(mimic.tables.at(kHardStand, 1, c), kNo);       // hits 16
        EXPECT_EQ(mimic.tables.at(kSoftStand, 3, c), kAct);      // stands on soft 17
        EXPECT_EQ(mimicH17.tables.at(kSoftStand, 3, c), kNo);    // ... or hits it, like the dealer
        EXPECT_EQ(mimic.tables.at(kHardDouble, 0, c), kNo);
        EXPECT_EQ(mimic.tables.at(kSplit, 0, c), kNo);
        for (int row = 0; row <= 5; ++row)                            // hard 17 .. 12
            EXPECT_EQ(neverBust.tables.at(kHardStand, row, c), kAct);
        EXPECT_EQ(average.tables.at(kSplit, 0, c), kAct);         // A,A
        EXPECT_EQ(average.tables.at(kSplit, 3, c), kAct);         // 8,8
        EXPECT_EQ(average.tables.at(kSplit, 2, c), kNo);          // 9,9
        EXPECT_EQ(average.tables.at(kSoftDouble, 4, c), kNo);     // A,5
    }
    EXPECT_EQ(neverBust.tables.at(kHardDouble, 0, Col(6)), kAct);  // basic doubles stay
    EXPECT_EQ(average.tables.at(kHardStand, 2, Col(10)), kAct);    // stands 15 v 10
    EXPECT_EQ(average.tables.at(kSoftStand, 2, Col(9)), kAct);     // stands A,7 v 9
}

// Hole Carding: 23 columns by the dealer's two cards; its hit/stand rows hold totals 21 - row.
TEST(ShippedStrategies, HoleCardingPlaysAgainstTheSeenHand)
{
    const LoadResult r = Load(99, kShoeS17Das);
    ASSERT_EQ(r.columnsLimit, 22);
    const int dealer20 = 16, dealer17 = 13, dealer16 = 12;
    EXPECT_EQ(r.tables.at(kHardStand, 4, dealer20), kNo);    // hits 17 against a seen 20
    EXPECT_EQ(r.tables.at(kHardStand, 1, dealer20), kAct);   // stands on 20
    EXPECT_EQ(r.tables.at(kHardStand, 5, dealer17), kNo);    // hits 16 against 17
    EXPECT_EQ(r.tables.at(kHardStand, 9, dealer16), kAct);   // stands on 12 against 16
    EXPECT_EQ(r.tables.at(kSurrender, 1, dealer20), kAct);   // surrenders 16 against 20
    EXPECT_EQ(r.tables.at(kSurrender, kSurrender88, dealer20), kAct);  // ... and 8,8
    EXPECT_EQ(r.tables.at(kSurrender, kSurrender88, dealer16), kNo);   // splits 8,8 against 16
}

// The table sets the generator writes give back, through the loader, exactly the table each rule
// combination asked for, whenever the differences between combinations fit the loader's scheme.
TEST(ShippedStrategies, TableSetEncodingRoundTripsThroughTheLoader)
{
    shipgen::ComboTables wanted{};
    for (int combo = 0; combo < shipgen::kCombos; ++combo) {
        const bool multi = combo & 8, h17 = combo & 4, das = combo & 2, noHole = combo & 1;
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 10; ++k)
                for (int t = 0; t < 10; ++t)
                    wanted[combo][j][k][t] = static_cast<int16_t>((j * 7 + k * 3 + t) % 9 - 4);
        wanted[combo][1][0][0] = multi ? 6 : -6;            // by deck class
        wanted[combo][1][1][1] = h17 ? 7 : -7;              // by soft 17
        wanted[combo][0][2][2] = das ? 8 : -8;              // by doubling after split
        wanted[combo][3][3][3] = noHole ? 9 : (multi ? 2 : -2);  // no hole card over deck class
    }
    StrategyRecord rec;
    rec.setStrategyName("Round trip");
    ASSERT_EQ(shipgen::EncodeTableSets(wanted, rec), 0);
    for (int combo = 0; combo < shipgen::kCombos; ++combo) {
        LoadRequest req = EngineRequest();
        req.deckClass = (combo & 8) ? 6 : 1;
        req.h17 = combo & 4;
        req.das = combo & 2;
        req.noHoleCard = combo & 1;
        LoadResult out;
        LoadStrategyTables(rec, nullptr, rec, req, out);
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 10; ++k)
                for (int t = 0; t < 10; ++t)
                    ASSERT_EQ(out.tables.at(j, k, t), wanted[combo][j][k][t])
                        << "combo " << combo << " table " << j << " row " << k << " column " << t;
    }
}

// The counts other than Hi-Lo carry the index generator's plays (tools/shipgen/generated_indexes.inc)
// in the deck class each table was generated for: every finite index stands in its cell, save a
// true-count index that contradicts the cell's basic play at a count of zero (that cell keeps its
// fixed play), and the insurance index is the generated one.
TEST(ShippedStrategies, CountStrategiesCarryTheirGeneratedIndexes)
{
    for (const shipgen::GeneratedIndexJob& job : shipgen::GeneratedIndexJobs()) {
        SCOPED_TRACE(std::string(job.count) + ", " + std::to_string(job.decks) + " decks");
        const shipgen::GeneratedIndexTable* t = shipgen::FindGeneratedIndexes(job.seatStrategy, job.decks);
        ASSERT_NE(t, nullptr) << "run kelvane-indexgen";
        const std::vector<shipgen::IndexPlay> plays = shipgen::GeneratedIndexPlays(*t);
        for (int number : job.strategies) {
            if (number == 0)
                break;
            SCOPED_TRACE(number);
            const LoadResult r = Load(number, {job.decks, false, true, false});
            int carried = 0;
            for (const shipgen::IndexPlay& p : plays) {
                const int v = r.tables.at(p.kind, p.row, p.column);
                if (v == p.index) {
                    carried += p.index != kAct && p.index != kNo;
                    continue;
                }
                EXPECT_NE(r.countBasis, 2) << "kind " << p.kind << " row " << p.row << " column " << p.column;
                EXPECT_TRUE((v == kAct && p.index > 0) || (v == kNo && p.index < 0))
                    << "kind " << p.kind << " row " << p.row << " column " << p.column << " holds " << v
                    << ", generated " << p.index;
            }
            EXPECT_GE(carried, 12);
            if (!r.insuranceByPivot) {   // Red Seven keeps its own insurance rule
                EXPECT_EQ(r.insuranceIndex, t->insurance);
            }
        }
    }
}

// The generated indexes in each count's own units. Orders of the plays every count shares: a stiff
// hand stands sooner against a ten than against a nine, 15 v 10 needs more than 16 v 10, 12 v 2
// more than 12 v 4 and that more than 12 v 5, 13 v 2 at least 13 v 3, 16 v 10 more than 13 v 3;
// doubling 10 v 10 needs more than 11 v A, 9 v 7 more than 9 v 2. Balanced counts: 16 v 10 within
// one point of zero and insurance within one point of the linear estimate from the tags (ten-valued
// cards at a third of the remaining cards), at one deck of that estimate scaled as Hi-Lo's
// published single-deck index stands to its own. The +4-a-deck counts insure at a running count
// near +3 (in units of the ten's tag). At one deck the count of the hand's own cards lifts the stiff
// hands against small cards by about two points, so there 13 v 3 may reach 16 v 10.
TEST(ShippedStrategies, GeneratedIndexesFollowEachCountsScale)
{
    enum Cell { k16v10, k15v10, k12v3, k12v2, k12v4, k12v5, k12v6, k13v2, k13v3, k16v9,
                kD10v10, kD11vA, kD9v2, kD10vA, kD9v7, kSplit10v5, kSplit10v6 };
    for (const shipgen::GeneratedIndexJob& job : shipgen::GeneratedIndexJobs()) {
        SCOPED_TRACE(std::string(job.count) + ", " + std::to_string(job.decks) + " decks");
        const shipgen::GeneratedIndexTable* t = shipgen::FindGeneratedIndexes(job.seatStrategy, job.decks);
        ASSERT_NE(t, nullptr);
        std::array<int, shipgen::kGeneratedCells> v{};
        const std::vector<shipgen::IndexPlay> plays = shipgen::GeneratedIndexPlays(*t);
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = plays[i].index;
        EXPECT_GT(v[k16v9], v[k16v10]);
        EXPECT_GT(v[k15v10], v[k16v10]);
        EXPECT_GT(v[k12v2], v[k12v4]);
        EXPECT_GT(v[k12v4], v[k12v5]);
        EXPECT_GE(v[k13v2], v[k13v3]);
        if (job.decks == 1)
            EXPECT_GE(v[k16v10], v[k13v3]);   // lifted by the dealer's small up card in the count
        else
            EXPECT_GT(v[k16v10], v[k13v3]);
        EXPECT_GT(v[kD10v10], v[kD11vA]);
        EXPECT_GT(v[kD9v7], v[kD9v2]);

        const LoadResult r = Load(job.seatStrategy, {job.decks, false, true, false});
        if (r.countBasis != 2) {
            EXPECT_LE(std::abs(v[k16v10]), 1);
            double sumSq = 0;
            for (int rank = 1; rank <= 10; ++rank)
                sumSq += (rank == 10 ? 16 : 4) * (r.tags[rank] / 10.0) * (r.tags[rank] / 10.0);
            double estimate = 10.0 * sumSq / (12.0 * std::abs(r.tags[10] / 10.0));
            if (job.decks == 1)
                estimate *= 1.4 / (40.0 / 12.0);   // Hi-Lo's published single-deck +1.4 against its 3.33
            EXPECT_NEAR(t->insurance, estimate, 10.0);
        } else if (!r.insuranceByPivot) {
            // Published for KO at +3; a level-two count's running count runs twice as fast.
            const double tenTag = std::abs(r.tags[10] / 10.0);
            EXPECT_NEAR(t->insurance, 30 * tenTag, 10 * tenTag);
        }
    }
}

// Red Seven counts half the sevens (the red ones) from two points a deck below zero; KO counts
// every seven from 4 - 4 a deck. At six decks the two running counts lie close together where the
// plays above basic strategy are made, so there their indexes agree within two points (its stiff
// hands against small cards, far below zero, sit higher: Red Seven's count climbs half as fast).
// A Red Seven table generated as if the black sevens counted too stands eight points above KO's.
TEST(ShippedStrategies, RedSevenIndexesLieNearKnockOutsAtSixDecks)
{
    const shipgen::GeneratedIndexTable* red = shipgen::FindGeneratedIndexes(81, 6);
    const shipgen::GeneratedIndexTable* ko = shipgen::FindGeneratedIndexes(76, 6);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(ko, nullptr);
    int compared = 0;
    for (size_t i = 0; i < shipgen::kGeneratedCells; ++i) {
        if (ko->codes[i] < -7)
            EXPECT_GT(red->codes[i], ko->codes[i]) << "cell " << i;
        else
            EXPECT_LE(std::abs(red->codes[i] - ko->codes[i]), 2) << "cell " << i << ": Red Seven " << red->codes[i]
                                                                  << ", KO " << ko->codes[i];
        compared += ko->codes[i] >= -7;
    }
    EXPECT_GE(compared, 10);
    EXPECT_LE(std::abs(red->insurance - ko->insurance), 10);
}

// At one deck KO starts at zero and Red Seven at -2, and KO counts the black sevens too: KO's count
// runs 4 - 2 x (decks remaining) above Red Seven's, two to three and a half points while a deck is
// dealt to three quarters. Each one-deck index stands that far below KO's, within a point.
TEST(ShippedStrategies, RedSevenIndexesStandBelowKnockOutsAtOneDeck)
{
    const shipgen::GeneratedIndexTable* red = shipgen::FindGeneratedIndexes(80, 1);
    const shipgen::GeneratedIndexTable* ko = shipgen::FindGeneratedIndexes(75, 1);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(ko, nullptr);
    for (size_t i = 0; i < shipgen::kGeneratedCells; ++i) {
        EXPECT_GE(ko->codes[i] - red->codes[i], 1) << "cell " << i;
        EXPECT_LE(ko->codes[i] - red->codes[i], 5) << "cell " << i;
    }
}
