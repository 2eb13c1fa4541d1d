/*
 * Checks the single-table accumulation step by feeding it a fake engine and comparing every result
 * cell with a value worked out independently. The fixture's Run drives StandardAccumulator through
 * Begin and then one Add per chunk, and the tests read the ResultSet it filled. ExpectGroup holds
 * the common comparison: chunks times factor times the code AccessorCode gives for an accessor
 * name and index. Most tests run two or three chunks, so adding can be told from overwriting. The
 * last ones replace the fake's values or run far more chunks to reach the sampling limit, wide
 * numbers and errors.
 */
#include "run/accumulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "tests/run/fakeengine.h"

namespace kel {
namespace {

using testing::AccessorCode;
using testing::FakeZrG;

// With chunks of 1,000,000 rounds each chunk is worth 1,000,000 / 125 = 8,000 hours.
constexpr int kHandsPerHour = 125;

// One destination of a group: program cell p of the item receives factor(p) x the accessor's
// element at the engine index the group maps p to.
struct Row {
    // The name is both the key for AccessorCode and the label in a failure message, so a misspelt
    // one gives a different expected code.
    const char* src;
    std::function<double(int p)> factor;
    // Reads the cell back from the results. The row is fixed inside the reader, mostly to 0, the
    // seat this step fills.
    std::function<double(const ResultSet&, int p)> dst;
};
// Wraps a constant so that it fits the factor field, which takes the cell number because some bet
// size columns scale by cell.
std::function<double(int)> F(double f)
{
    return [f](int) { return f; };
}

// Both indices go to AccessorCode. Every group in these tests addresses its elements by i and
// leaves j at 0, as only the first seat's part or a flat table is read.
struct EngineIndex {
    int32_t i;
    int32_t j;
};

// Holds the inputs of one run and what came out of it. gtest creates a new object for each test,
// so engine settings, parameters and results never carry over from one test to the next.
class AccumulateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // -1 switches the detailed groups on; tests that need them off set 0 before the
        // accumulator is built.
        param.setMassData(-1);
        param.setHandsPerHour(kHandsPerHour);
        results = std::make_unique<ResultSet>();
        // -1 means squared results are wanted. The accumulator itself sets it to 0 at the end of
        // its window, which the window test reads back.
        engine.SDOn = -1;
        engine.xnumshuffle = 17;
    }

    // Runs the chunks from firstChunk to lastChunk, both included. The chunk number matters and
    // not only the count, because the sampling window is tied to it. A failed ASSERT leaves only
    // this helper, before the copies at its end are made.
    void Run(int64_t firstChunk, int64_t lastChunk)
    {
        StandardAccumulator acc(param);
        ASSERT_TRUE(acc.Begin(engine, *results).ok());
        for (int64_t c = firstChunk; c <= lastChunk; ++c) {
            engine.Rounds = 1'000'000;
            ASSERT_TRUE(acc.Add(engine, c, *results).ok());
        }
        // The accumulator is gone when this helper returns, so its unscaled square sums are copied
        // out for the tests.
        squares = acc.seatSquareSum();
        sampled = acc.sampledRounds();
    }

    // Every row of the group over `cells` program cells, after `chunks` chunks.
    void ExpectGroup(const char* group, const std::vector<Row>& rows, int cells,
                     const std::function<EngineIndex(int p)>& engineIndex, int chunks)
    {
        for (const Row& row : rows) {
            for (int p = 0; p < cells; ++p) {
                const EngineIndex k = engineIndex(p);
                // Each chunk delivers the same codes, so the expected cell is simply the count of
                // chunks times one chunk's value: an element of 7 with factor 5 gives 70 after two
                // chunks.
                const double expected = chunks * row.factor(p) * AccessorCode(row.src, k.i, k.j);
                const double got = row.dst(*results, p);
                // A relative bound, since 0.2 is not exact in binary and the accumulator may round
                // in another order. For an expected 0 the bound is 0, so only an exact 0 passes.
                if (std::abs(got - expected) > 1e-12 * std::abs(expected)) {
                    ADD_FAILURE() << group << ": " << row.src << " program cell " << p << " engine (" << k.i << ", "
                                  << k.j << "): expected " << expected << ", got " << got;
                    // Leaves the cells of this item only; the next item is still compared, so one
                    // run shows which items of a group are wrong.
                    break;
                }
            }
        }
    }

    FakeZrG engine;
    SimParamRecord param;
    std::unique_ptr<ResultSet> results;
    // One entry per seat, filled by Run with the sums before any scaling to the whole run.
    std::array<double, 7> squares{};
    int64_t sampled = 0;
};

// For tables whose program cells and engine elements share one order.
const auto kSame = [](int p) { return EngineIndex{p, 0}; };

TEST_F(AccumulateTest, TrueCountCellsTakeTheReversedEngineCellWithTheirFactors)
{
    // Two chunks: a step that stores instead of adding would leave half the expected value.
    Run(1, 2);
    const std::vector<Row> rows = {
        {"zxsttccntocc", F(1), [](const ResultSet& r, int i) { return r.Result077(i, 0); }},
        {"zxsttccnthdw", F(1), [](const ResultSet& r, int i) { return r.Result078(i, 0); }},
        {"zxsttccnthdt", F(1), [](const ResultSet& r, int i) { return r.Result080(i, 0); }},
        {"zxsttccntpbj", F(1), [](const ResultSet& r, int i) { return r.Result081(i, 0); }},
        {"zxsttccnttub", F(5), [](const ResultSet& r, int i) { return r.Result082(i, 0); }},
        {"zxsttccnttwl", F(1), [](const ResultSet& r, int i) { return r.Result083(i, 0); }},
        {"zxsttccntspl", F(1), [](const ResultSet& r, int i) { return r.Result084(i, 0); }},
        {"zxsttccnttubI", F(5), [](const ResultSet& r, int i) { return r.Result089(i, 0); }},
        {"zxsttccntINS", F(1), [](const ResultSet& r, int i) { return r.Result090(i, 0); }},
        {"zxsttccntDD", F(1), [](const ResultSet& r, int i) { return r.Result091(i, 0); }},
        {"zxsttccntINSub", F(1), [](const ResultSet& r, int i) { return r.Result092(i, 0); }},
        {"zxsttccntDDub", F(1), [](const ResultSet& r, int i) { return r.Result093(i, 0); }},
        {"zxsttccntpbjub", F(1), [](const ResultSet& r, int i) { return r.Result098(i, 0); }},
        {"zxsttccntsplub", F(1), [](const ResultSet& r, int i) { return r.Result094(i, 0); }},
        {"zxsttccntINSwl", F(1), [](const ResultSet& r, int i) { return r.Result095(i, 0); }},
        {"zxsttccntDDwl", F(0.2), [](const ResultSet& r, int i) { return r.Result096(i, 0); }},
        {"zxsttccntSPLwl", F(0.2), [](const ResultSet& r, int i) { return r.Result097(i, 0); }},
    };
    // The 81 cells are stored the other way round in the engine, so program cell i reads element
    // 80 - i, and only the middle cell 40 keeps its place.
    ExpectGroup("true count", rows, 81, [](int i) { return EngineIndex{80 - i, 0}; }, 2);
    // The ends of the axis, spelled out: the engine's highest cell is the program's first.
    EXPECT_EQ(results->Result077(0, 0), 2.0 * AccessorCode("zxsttccntocc", 80));
    // The middle cell alone would not notice a missing reversal; both ends do, and they also catch
    // an index that is off by one.
    EXPECT_EQ(results->Result077(80, 0), 2.0 * AccessorCode("zxsttccntocc", 0));
}

TEST_F(AccumulateTest, HandsLostAndSeatTotalsAreRebuiltFromTheCumulativeCells)
{
    Run(1, 3);
    const ResultSet& r = *results;
    // Running sums over all 81 cells, taken from the results and not from the codes, so each total
    // is tied to the table it has to be rebuilt from.
    double won = 0, splits = 0, lost = 0, pushed = 0, winLoss = 0, bet = 0, initial = 0;
    for (int i = 0; i <= 80; ++i) {
        // Lost hands have no accessor here: they are splits plus occurrences less won and pushed.
        // With 3 splits, 20 occurrences, 9 won and 2 pushed the cell must be 12.
        EXPECT_EQ(r.Result079(i, 0), r.Result084(i, 0) + r.Result077(i, 0) - r.Result078(i, 0) - r.Result080(i, 0))
            << i;
        won += r.Result078(i, 0);
        splits += r.Result084(i, 0);
        lost += r.Result079(i, 0);
        pushed += r.Result080(i, 0);
        winLoss += r.Result083(i, 0);
        bet += r.Result082(i, 0);
        initial += r.Result089(i, 0);
    }
    // Exact comparison: the totals must be a fresh sum over the cumulative cells in this order,
    // not a sum of rounded chunk totals.
    EXPECT_EQ(r.Result006(0), won);
    EXPECT_EQ(r.Result005(0), splits);
    EXPECT_EQ(r.Result007(0), lost);
    EXPECT_EQ(r.Result008(0), pushed);
    EXPECT_EQ(r.Result011(0), winLoss);
    EXPECT_EQ(r.Result024(0), bet);
    // Twice the sum of Result089, whose cells have already been multiplied by 5 when they were
    // added.
    EXPECT_EQ(r.Result135(0), 2 * initial);
}

TEST_F(AccumulateTest, SquaredResultsOnlyFromCellsWithPositiveCounts)
{
    Run(1, 2);
    double seatSum = 0;
    for (int i = 0; i <= 80; ++i) {
        const int k = 80 - i;
        // The count gates its square and its sqh value too. Where it is 0 or negative all three
        // result cells must stay 0, whatever the other two elements are.
        const bool counted = AccessorCode("zxsttccntsqn", k) > 0;
        // The element is narrowed to float before it is doubled for the two chunks; without the
        // same narrowing here, codes beyond float precision would break the exact comparison.
        const double sqr = counted ? 2.0 * static_cast<float>(AccessorCode("zxsttccntsqr", k)) : 0.0;
        EXPECT_EQ(results->Result085(i, 0), sqr) << i;
        EXPECT_EQ(results->Result086(i, 0), counted ? 2.0 * AccessorCode("zxsttccntsqn", k) : 0.0) << i;
        EXPECT_EQ(results->Result087(i, 0), counted ? 2.0 * AccessorCode("zxsttccntsqh", k) : 0.0) << i;
        seatSum += sqr;
    }
    // After two chunks the window is still open, so the accumulator's own sum and the published
    // total are the same number; they part only when scaling begins.
    EXPECT_EQ(squares[0], seatSum);
    EXPECT_EQ(results->Result088(0), seatSum);
    for (int a = 0; a <= 7; ++a) {
        for (int b = 0; b <= 10; ++b) {
            // The first index runs fastest: cell (3, 2) is element 3 + 8 * 2 = 19. Unlike the
            // table above, this one is not reversed.
            const int k = a + 8 * b;
            const bool counted = AccessorCode("zxsttccntsqnf", k) > 0;
            // By band, the square and its count both carry a factor of 25 while sqh carries none;
            // in the 81-cell table all three go in unscaled.
            EXPECT_EQ(results->Result107(a, b, 0),
                      counted ? 2 * 25.0 * static_cast<float>(AccessorCode("zxsttccntsqrf", k)) : 0.0);
            EXPECT_EQ(results->Result108(a, b, 0), counted ? 2 * 25.0 * AccessorCode("zxsttccntsqnf", k) : 0.0);
            EXPECT_EQ(results->Result109(a, b, 0), counted ? 2.0 * AccessorCode("zxsttccntsqhf", k) : 0.0);
        }
    }
}

TEST_F(AccumulateTest, DetailedGroupsLandInTheirCells)
{
    Run(1, 2);
    // Splits the flat cell into the two band indices, 8 by 11, for whichever table is passed. The
    // readers below hold this helper by reference, which is fine because ExpectGroup is done with
    // them before the test ends.
    const auto band = [](const ResultSet& r, int p, auto item) { return (r.*item)(p % 8, p / 8, 0); };
    ExpectGroup("penetration band",
                {
                    {"zxsttccntoccf", F(1), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result099); }},
                    {"zxsttccnthdwf", F(1), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result100); }},
                    {"zxsttccnthdtf", F(1), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result102); }},
                    {"zxsttccntpbjf", F(1), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result103); }},
                    {"zxsttccnttubf", F(5), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result104); }},
                    {"zxsttccnttwlf", F(1), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result105); }},
                    {"zxsttccntsplf", F(1), [&](const ResultSet& r, int p) { return band(r, p, &ResultSet::Result106); }},
                },
                88, kSame, 2);

    // Reversed like the true count table but with 141 cells: program cell 0 reads element 140, and
    // cell 70 is the fixed middle.
    ExpectGroup("running count",
                {
                    {"zxstrccntocc", F(1), [](const ResultSet& r, int i) { return r.Result069(i, 0); }},
                    {"zxstrccnthdw", F(1), [](const ResultSet& r, int i) { return r.Result070(i, 0); }},
                    {"zxstrccnthdt", F(1), [](const ResultSet& r, int i) { return r.Result072(i, 0); }},
                    {"zxstrccntpbj", F(1), [](const ResultSet& r, int i) { return r.Result073(i, 0); }},
                    {"zxstrccnttub", F(5), [](const ResultSet& r, int i) { return r.Result074(i, 0); }},
                    {"zxstrccnttwl", F(1), [](const ResultSet& r, int i) { return r.Result075(i, 0); }},
                    {"zxstrccntspl", F(1), [](const ResultSet& r, int i) { return r.Result076(i, 0); }},
                    {"zxstrccnttubI", F(5), [](const ResultSet& r, int i) { return r.Result124(i, 0); }},
                    {"zxstrccntINS", F(1), [](const ResultSet& r, int i) { return r.Result125(i, 0); }},
                    {"zxstrccntDD", F(1), [](const ResultSet& r, int i) { return r.Result126(i, 0); }},
                    {"zxstrccntINSub", F(1), [](const ResultSet& r, int i) { return r.Result127(i, 0); }},
                    {"zxstrccntDDub", F(1), [](const ResultSet& r, int i) { return r.Result128(i, 0); }},
                    {"zxstrccntsplub", F(1), [](const ResultSet& r, int i) { return r.Result129(i, 0); }},
                    {"zxstrccntINSwl", F(1), [](const ResultSet& r, int i) { return r.Result130(i, 0); }},
                    {"zxstrccntDDwl", F(0.2), [](const ResultSet& r, int i) { return r.Result131(i, 0); }},
                    {"zxstrccntSPLwl", F(0.2), [](const ResultSet& r, int i) { return r.Result132(i, 0); }},
                    {"zxstrccntpbjub", F(1), [](const ResultSet& r, int i) { return r.Result133(i, 0); }},
                },
                141, [](int i) { return EngineIndex{140 - i, 0}; }, 2);

    // The first two items belong to the whole table, so their results have no seat index; the rest
    // go to row 0. The bet item is the only one with a factor, 5.
    ExpectGroup("depth",
                {
                    {"zxstatcrddep", F(1), [](const ResultSet& r, int d) { return r.Result058(d); }},
                    {"zxstathndocc2", F(1), [](const ResultSet& r, int d) { return r.Result136(d); }},
                    {"zxstatuwlhnd", F(1), [](const ResultSet& r, int d) { return r.Result060(d, 0); }},
                    {"zxstatbethnd", F(5), [](const ResultSet& r, int d) { return r.Result061(d, 0); }},
                    {"zxstatwindep", F(1), [](const ResultSet& r, int d) { return r.Result062(d, 0); }},
                    {"zxstattiedep", F(1), [](const ResultSet& r, int d) { return r.Result064(d, 0); }},
                    {"zxstatTCdep", F(1), [](const ResultSet& r, int d) { return r.Result152(d, 0); }},
                    {"zxstatRCdep", F(1), [](const ResultSet& r, int d) { return r.Result153(d, 0); }},
                    {"zxstatspldep", F(1), [](const ResultSet& r, int d) { return r.Result065(d, 0); }},
                    {"zxstatskidep", F(1), [](const ResultSet& r, int d) { return r.Result066(d, 0); }},
                    {"zxstathndocc", F(1), [](const ResultSet& r, int d) { return r.Result059(d, 0); }},
                },
                80, kSame, 2);

    // Hand type: p = 10 x row + program column; the engine's column 0 (the ace) is column 9.
    const auto hand = [](const ResultSet& r, int p, auto item) { return (r.*item)(p % 10, p / 10, 0); };
    // 200 cells are 20 rows of 10 columns, and the factor 5 applies to the two unit-bet items
    // alone.
    ExpectGroup("hand type",
                {
                    {"zxply1tablup", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result049); }},
                    {"zxply1tabdpu", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result050); }},
                    {"zxhtvdocctab", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result051); }},
                    {"zxspvdocctab", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result052); }},
                    {"zxtotunbethd", F(5), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result053); }},
                    {"zxtotunbetsp", F(5), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result054); }},
                    {"zxwnbyhandtp", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result139); }},
                    {"zxwnbyhandsp", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result140); }},
                    {"zxpsbyhandtp", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result137); }},
                    {"zxpsbyhandsp", F(1), [&](const ResultSet& r, int p) { return hand(r, p, &ResultSet::Result138); }},
                },
                200,
                [](int p) {
                    // The column wraps within its row: p = 20 reads element 21, p = 28 reads 29,
                    // and p = 29 returns to 20. Shifting the flat index instead would take the
                    // last column from the next row.
                    const int col = p % 10;
                    return EngineIndex{10 * (p / 10) + (col == 9 ? 0 : col + 1), 0};
                },
                2);

    // Result057 is cast because the readers return double; the wide-value test reads the same
    // table as a 64-bit integer.
    ExpectGroup("histograms",
                {{"zxstreakunhr", F(1), [](const ResultSet& r, int i) { return double(r.Result057(i, 0)); }}}, 420,
                kSame, 2);
    ExpectGroup("streaks",
                {
                    {"zxstreakhurs", F(1), [](const ResultSet& r, int i) { return r.Result056(i, 0); }},
                    {"zxstreakhnds", F(1), [](const ResultSet& r, int i) { return r.Result055(i, 0); }},
                },
                42, kSame, 2);
    ExpectGroup("drawdowns", {{"zxplymdeutab", F(1), [](const ResultSet& r, int i) { return r.Result047(i, 0); }}}, 10,
                kSame, 2);
    // These tables have no seat index at all, neither here nor in the group by draw that follows.
    ExpectGroup("inference",
                {
                    {"zxinf", F(1), [](const ResultSet& r, int i) { return r.Result110(i); }},
                    {"zxinfn", F(1), [](const ResultSet& r, int i) { return r.Result111(i); }},
                    {"zxinfu", F(1), [](const ResultSet& r, int i) { return r.Result112(i); }},
                },
                70, kSame, 2);
    ExpectGroup("inference by draw",
                {
                    {"zxinfb", F(1), [](const ResultSet& r, int i) { return r.Result113(i); }},
                    {"zxinfnb", F(1), [](const ResultSet& r, int i) { return r.Result114(i); }},
                    {"zxinfub", F(1), [](const ResultSet& r, int i) { return r.Result115(i); }},
                },
                200, kSame, 2);

    // Derived cells of the detailed groups.
    const ResultSet& r = *results;
    // Lost hands by running count, derived with the same formula as by true count and recomputed
    // here from the accumulated cells.
    for (int i = 0; i <= 140; ++i)
        EXPECT_EQ(r.Result071(i, 0), r.Result076(i, 0) + r.Result069(i, 0) - r.Result070(i, 0) - r.Result072(i, 0));
    // The depth version also subtracts Result066, so copying the formula from the other groups
    // would be wrong by that item.
    for (int d = 0; d <= 79; ++d)
        EXPECT_EQ(r.Result063(d, 0),
                  r.Result059(d, 0) + r.Result065(d, 0) - r.Result062(d, 0) - r.Result064(d, 0) - r.Result066(d, 0));
    // The first index is 0..7 and the second 0..10, the same 88 cells as the penetration band
    // group.
    for (int a = 0; a <= 7; ++a)
        for (int b = 0; b <= 10; ++b)
            EXPECT_EQ(r.Result101(a, b, 0),
                      r.Result106(a, b, 0) + r.Result099(a, b, 0) - r.Result100(a, b, 0) - r.Result102(a, b, 0));
}

TEST_F(AccumulateTest, BetSizeBonusSessionAndMiscellaneousCells)
{
    Run(1, 2);
    // Binds the column number and yields a reader for row 0; the cell number is the table's second
    // index.
    const auto bet = [](int column) {
        return [column](const ResultSet& r, int i) { return r.Result067(column, i, 0); };
    };
    // Column 4 scales by 5 up to cell 52, by 10 at 53 and by 20 at 54 and 55. Column 5 takes 5
    // only at cells 51 and 52. The cells next to those limits are where a wrong comparison would
    // show.
    ExpectGroup("bet size",
                {
                    {"zxply1tableu1", F(1), bet(0)},
                    {"zxply1tableu2", F(1), bet(1)},
                    {"zxply1tableu4", F(1), bet(3)},
                    {"zxply1tableu5", [](int i) { return i <= 52 ? 5.0 : (i == 53 ? 10.0 : 20.0); }, bet(4)},
                    {"zxply1tableu6", [](int i) { return (i == 51 || i == 52) ? 5.0 : 1.0; }, bet(5)},
                },
                56, kSame, 2);
    // Column 2 is what remains of column 0 after columns 1 and 3: 50 less 20 less 4 leaves 26.
    for (int i = 0; i <= 55; ++i)
        EXPECT_EQ(results->Result067(2, i, 0),
                  results->Result067(0, i, 0) - results->Result067(1, i, 0) - results->Result067(3, i, 0));

    // Here the cell number is the seat. This step passes on all seven seats for these items, each
    // into its own row, although every other seat table is filled for row 0 alone.
    ExpectGroup("bonuses and sessions, every seat",
                {
                    {"zxBonusN1", F(1), [](const ResultSet& r, int s) { return r.Result116(s); }},
                    {"zxBonusN2", F(1), [](const ResultSet& r, int s) { return r.Result117(s); }},
                    {"zxBonusN3", F(1), [](const ResultSet& r, int s) { return r.Result118(s); }},
                    {"zxBonusU1", F(0.2), [](const ResultSet& r, int s) { return r.Result119(s); }},
                    {"zxBonusU2", F(0.2), [](const ResultSet& r, int s) { return r.Result120(s); }},
                    {"zxBonusU3", F(0.2), [](const ResultSet& r, int s) { return r.Result121(s); }},
                    {"zSessWon", F(1), [](const ResultSet& r, int s) { return r.Result147(s); }},
                    {"zSessLost", F(1), [](const ResultSet& r, int s) { return r.Result148(s); }},
                    {"zSessTarget", F(1), [](const ResultSet& r, int s) { return r.Result149(s); }},
                    {"zSessNum", F(1), [](const ResultSet& r, int s) { return r.Result146(s); }},
                    {"zSessBankrupt", F(1), [](const ResultSet& r, int s) { return r.Result150(s); }},
                },
                7, kSame, 2);
    // Only 11 elements, 0..10, are read from the engine.
    ExpectGroup("miscellaneous", {{"zMiscPots", F(1), [](const ResultSet& r, int m) { return r.Result151(m); }}}, 11,
                kSame, 2);
    // The table has a cell 11 as well, which must stay untouched, so a copy loop that runs one too
    // far is caught.
    EXPECT_EQ(results->Result151(11), 0.0);
}

TEST_F(AccumulateTest, RoundsHoursAndShuffles)
{
    Run(1, 2);
    const ResultSet& r = *results;
    EXPECT_EQ(r.Result004, 2'000'000.0);
    EXPECT_DOUBLE_EQ(r.Result003, 2'000'000.0 / kHandsPerHour);
    EXPECT_DOUBLE_EQ(r.Result123, 2'000'000.0 / kHandsPerHour); // every round so far is in the sample
    EXPECT_EQ(r.Result002, 17.0);                               // the last chunk's shuffles
    // Both chunks report 17, so the run's sum is 34 while the figure above is simply replaced each
    // time.
    EXPECT_EQ(r.Result122, 34.0);                               // the run's shuffles
    const double skipped = AccessorCode("zxhndskptot1", 0);
    EXPECT_EQ(r.Result009(0), 2 * skipped);
    // Each chunk contributes its million rounds less the hands that were skipped in it.
    EXPECT_EQ(r.Result134(0), 2 * (1'000'000 - skipped));
}

TEST_F(AccumulateTest, WithoutMassDataOnlyTheAlwaysGroupsChange)
{
    // Run reads the parameters when it builds its accumulator, so the switch has to be set first.
    param.setMassData(0);
    Run(1, 1);
    const ResultSet& r = *results;
    // One chunk and the middle cell: 80 - 40 is 40, so the code appears unchanged and without any
    // factor.
    EXPECT_EQ(r.Result077(40, 0), AccessorCode("zxsttccntocc", 40));
    EXPECT_EQ(r.Result067(0, 1, 0), AccessorCode("zxply1tableu1", 1));
    EXPECT_EQ(r.Result116(3), AccessorCode("zxBonusN1", 3));
    EXPECT_EQ(r.Result146(3), AccessorCode("zSessNum", 3));
    // Generic over the element type, because the tables don't all store the same one; a plain
    // comparison with 0 suits both integers and doubles.
    const auto allZero = [](auto elements) {
        for (auto v : elements)
            if (v != 0)
                return false;
        return true;
    };
    // At least one table from each detailed group is tested, so a group that ignores the switch
    // can't slip through behind another that obeys it.
    EXPECT_TRUE(allZero(r.Result099.elements()));
    EXPECT_TRUE(allZero(r.Result107.elements()));
    EXPECT_TRUE(allZero(r.Result069.elements()));
    EXPECT_TRUE(allZero(r.Result124.elements()));
    EXPECT_TRUE(allZero(r.Result058.elements()));
    EXPECT_TRUE(allZero(r.Result059.elements()));
    EXPECT_TRUE(allZero(r.Result049.elements()));
    EXPECT_TRUE(allZero(r.Result057.elements()));
    EXPECT_TRUE(allZero(r.Result047.elements()));
    EXPECT_TRUE(allZero(r.Result110.elements()));
    EXPECT_TRUE(allZero(r.Result113.elements()));
}

TEST_F(AccumulateTest, OtherSeatsStayEmptyExceptBonusesAndSessions)
{
    Run(1, 1);
    const ResultSet& r = *results;
    // Seat 0 is the only one this step plays for. A reader that ran on into the engine's next seat
    // block would leave values in these rows.
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(r.Result009(s), 0.0);
        EXPECT_EQ(r.Result134(s), 0.0);
        EXPECT_EQ(r.Result011(s), 0.0);
        EXPECT_EQ(r.Result088(s), 0.0);
        for (int i = 0; i <= 80; ++i)
            ASSERT_EQ(r.Result077(i, s), 0.0);
        for (int i = 0; i <= 55; ++i)
            ASSERT_EQ(r.Result067(0, i, s), 0.0);
        // The exceptions: bonuses and sessions are taken for every seat, empty or not.
        EXPECT_EQ(r.Result116(s), AccessorCode("zxBonusN1", s));
        EXPECT_EQ(r.Result146(s), AccessorCode("zSessNum", s));
    }
}

TEST_F(AccumulateTest, VarianceWindowClosesAfterChunk7000AndTheTotalIsExtrapolated)
{
    // The square sums are collected even without the detailed groups, so the window can be tested
    // with those turned off.
    param.setMassData(0);
    StandardAccumulator acc(param);
    ASSERT_TRUE(acc.Begin(engine, *results).ok());
    for (int64_t c = 1; c <= 7001; ++c) {
        engine.Rounds = 1'000'000;
        ASSERT_TRUE(acc.Add(engine, c, *results).ok());
        // The limit is tested on both sides: the flag must still be on after chunk 6999 and off
        // after chunk 7000.
        if (c == 6999) {
            ASSERT_EQ(engine.SDOn, -1);
        }
        if (c == 7000) {
            ASSERT_EQ(engine.SDOn, 0);
            // At the moment the window closes the factor is 7000 / 7000, so the published total
            // must still equal the raw sum.
            ASSERT_EQ(results->Result088(0), acc.seatSquareSum()[0]);
        }
    }
    // Chunk 7001 added no squares.
    const int k = 80 - 40; // a cell with a positive count
    // With a count of 0 or less the cell would have been skipped from the start, and the next
    // check would say nothing about the window.
    ASSERT_GT(AccessorCode("zxsttccntsqn", k), 0);
    EXPECT_EQ(results->Result086(40, 0), 7000.0 * AccessorCode("zxsttccntsqn", k));
    // The raw sum stays fixed from chunk 7000 on and is scaled anew: a sum of 7,000 reads 7,001
    // after chunk 7001.
    EXPECT_DOUBLE_EQ(results->Result088(0), acc.seatSquareSum()[0] / 7000.0 * 7001.0);
    // Seven thousand million rounds don't fit a 32-bit counter, hence the 64-bit literal and
    // field.
    EXPECT_EQ(acc.sampledRounds(), 7'000'000'000LL);
    // The sample stops at 56,000,000 hours, while the whole run below counts chunk 7001 too and
    // reaches 56,008,000.
    EXPECT_DOUBLE_EQ(results->Result123, 7.0e9 / kHandsPerHour);
    EXPECT_DOUBLE_EQ(results->Result003, 7.001e9 / kHandsPerHour);
}

TEST_F(AccumulateTest, WideValuesNeverOverflow)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Replaces the fake's codes: three items return the largest 32-bit integer and all others 0.
    // For zxply1tableu5 only cell 54 is large, the first one with factor 20.
    engine.value = [](std::string_view name, int32_t i, int32_t, int32_t) -> double {
        if ((name == "zxply1tableu5" && i == 54) || name == "zxsttccnttub" || name == "zxstreakunhr")
            return kMax;
        return 0;
    };
    Run(1, 2);
    // The product is 85,899,345,880, about forty times what 32 bits can hold, so the element must
    // be widened before it is multiplied.
    EXPECT_EQ(results->Result067(4, 54, 0), 2 * 20.0 * kMax);
    EXPECT_EQ(results->Result082(7, 0), 2 * 5.0 * kMax);
    // Two chunks give 4,294,967,294 in a histogram cell. The LL keeps the expected value itself
    // from overflowing in int arithmetic.
    EXPECT_EQ(results->Result057(400, 0), 2LL * kMax);
}

TEST_F(AccumulateTest, ErrorsStopTheStep)
{
    // An hourly rate of 0 would be a division by zero in the hour figures; Begin has to refuse it
    // before any chunk is added.
    param.setHandsPerHour(0);
    StandardAccumulator noHours(param);
    EXPECT_FALSE(noHours.Begin(engine, *results).ok());

    param.setHandsPerHour(kHandsPerHour);
    // Every other element is 1, counts included, so the infinite square lies in cells that pass
    // the count filter and has to be noticed rather than skipped.
    engine.value = [](std::string_view name, int32_t, int32_t, int32_t) -> double {
        if (name == "zxsttccntsqr")
            return std::numeric_limits<double>::infinity();
        return 1;
    };
    StandardAccumulator acc(param);
    ASSERT_TRUE(acc.Begin(engine, *results).ok());
    engine.Rounds = 1'000'000;
    EXPECT_FALSE(acc.Add(engine, 1, *results).ok());

    engine.Rounds = -3;
    EXPECT_FALSE(acc.Add(engine, 2, *results).ok());
}

} // namespace
} // namespace kel
