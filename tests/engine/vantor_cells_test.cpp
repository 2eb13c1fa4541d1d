// Vantor cell arithmetic: zones and cuts, rows, columns, half units, result-size bins, and what
// one round files into the cells.
#include <gtest/gtest.h>

#include <memory>

#include "engine/vantor.h"

namespace kel {
namespace {

using namespace kel::vantor;

TEST(VantorZone, ZoneStartAndLastStartByShoe)
{
    struct Case { int cards, players, start, lastStart; };
    const Case cases[] = {
        {52, 1, 26, 47},   {52, 3, 26, 41},   {52, 4, 26, 40},  {52, 7, 26, 40},
        {104, 5, 52, 79},  {208, 1, 130, 183}, {312, 7, 182, 287},
        {416, 1, 260, 365}, {364, 1, 260, 313},
    };
    for (const Case& c : cases) {
        const Zone z = ZoneFor(c.cards, c.players);
        EXPECT_EQ(z.start, c.start) << c.cards << " cards";
        EXPECT_EQ(z.lastStart, c.lastStart) << c.cards << " cards, " << c.players << " players";
    }
}

TEST(VantorZone, RowsByTrueCountIndex)
{
    struct Case { int t, first; bool extended; int row; };
    const Case cases[] = {
        {30, 31, false, 0},  {31, 31, false, 1},  {42, 31, false, 12}, {43, 31, false, 13},
        {80, 31, false, 13}, {0, 0, false, 1},    {47, 31, true, 17},  {48, 31, true, 18},
        {30, 31, true, 0},   {80, 81, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(c.t, c.first, c.extended), c.row) << "t " << c.t << " first " << c.first;
}

TEST(VantorZone, ColumnsStayInTheirRow)
{
    EXPECT_EQ(Column(1, 182), 0);     // before the zone
    EXPECT_EQ(Column(182, 182), 0);
    EXPECT_EQ(Column(192, 182), 10);
    EXPECT_EQ(Column(286, 182), 104);
    // The last start of a six- or eight-deck shoe is 105 behind the zone: still the row's last.
    EXPECT_EQ(Column(287, 182), 104);
    EXPECT_EQ(Column(365, 260), 104);
}

TEST(VantorCells, HalfUnitsAndBins)
{
    struct Case { int64_t tenths, half; };
    const Case cases[] = {
        {15, 3}, {-15, -3}, {10, 2}, {-5, -1}, {12, 2}, {-12, -2}, {13, 3}, {-13, -3},
        {2, 0}, {-2, 0}, {3, 1}, {-40, -8}, {25, 5}, {0, 0}, {600, 120},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TenthsToHalfUnits(c.tenths), c.half) << c.tenths << " tenths";

    struct Bin { int r, bin; };
    const Bin bins[] = {{1, 0}, {-1, 0}, {-3, 2}, {5, 4}, {-8, 7}, {10, 9}, {11, 9}, {-40, 9}};
    for (const Bin& b : bins)
        EXPECT_EQ(FoldBin(b.r), b.bin) << b.r << " half units";
}

TEST(VantorCells, EarlyStopCellsStepBy79)
{
    std::array<int32_t, kCellsExtended> occ{};
    for (auto& v : occ)
        v = 1000;  // cells outside the twelve do not count
    for (int i = 0; i < kStopCells; ++i)
        occ[static_cast<size_t>(79 * i)] = i + 1;
    EXPECT_EQ(StopCellRounds(occ.data()), 78);
}

class FileRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        st = std::make_unique<StatsTables>();
        sums = std::make_unique<CallSums>();
        six.first = 37;
        six.zone = ZoneFor(312, 1);
        one.first = 37;
        one.oneDeck = true;
        one.zone = ZoneFor(52, 1);
    }
    int32_t Occ(int v) const { return st->qv.zQVNocc[static_cast<size_t>(v)]; }
    int32_t Bin(const Layout& l, int v, int k) const
    {
        return st->qv.zQVNwlsq[static_cast<size_t>(v + l.size * k)];
    }
    int64_t BinTotal(const Layout& l) const
    {
        int64_t n = 0;
        for (int i = 0; i < l.size * kFoldBins; ++i)
            n += st->qv.zQVNwlsq[static_cast<size_t>(i)];
        return n;
    }
    std::unique_ptr<StatsTables> st;
    std::unique_ptr<CallSums> sums;
    Layout six, one;
};

TEST_F(FileRoundTest, OneRoundFilesItsCell)
{
    struct Case { const char* what; int tenths; int half; int bin; };
    const Case cases[] = {
        {"one-unit blackjack", 15, 3, 2},
        {"push", 0, 0, -1},
        {"lost with insurance lost", -15, -3, 2},
        {"two doubled hands lost", -40, -8, 7},
        {"surrender", -5, -1, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // True-count index P + 3, first card at Z + 10: row 4, column 10.
        FileRound(six, st->qv, *sums, 40, 192, 5, c.tenths);
        FinishCall(six, *st, *sums);
        EXPECT_EQ(Occ(430), 1) << c.what;
        EXPECT_EQ(st->qv.zQVNwl[430], c.half) << c.what;
        EXPECT_EQ(BinTotal(six), c.bin < 0 ? 0 : 1) << c.what;
        if (c.bin >= 0) {
            EXPECT_EQ(Bin(six, 430, c.bin), 1) << c.what;
        }
    }
}

TEST_F(FileRoundTest, CellSumsAreConvertedOnceSoSixToFiveBlackjacksAreExact)
{
    // Five blackjacks paid 6:5 are 60 tenths, 12 half units; round by round they would be 10.
    for (int i = 0; i < 5; ++i)
        FileRound(six, st->qv, *sums, 40, 192, 0, 12);
    // Results in the same cell that would round away one by one: 7 x 1.2 half units.
    for (int i = 0; i < 7; ++i)
        FileRound(six, st->qv, *sums, 41, 192, 0, 6);
    FinishCall(six, *st, *sums);
    EXPECT_EQ(st->qv.zQVNwl[430], 12);
    EXPECT_EQ(Bin(six, 430, 1), 5);  // each is a result of 2 half units in size
    EXPECT_EQ(st->qv.zQVNwl[535], 8);  // 42 tenths
    EXPECT_EQ(Bin(six, 535, 0), 7);
}

TEST_F(FileRoundTest, LargeLossesAddUnclamped)
{
    FileRound(six, st->qv, *sums, 40, 192, 0, -40);
    FileRound(six, st->qv, *sums, 40, 192, 0, -80);
    FinishCall(six, *st, *sums);
    EXPECT_EQ(st->qv.zQVNwl[430], -24);
    EXPECT_EQ(Bin(six, 430, 7), 1);
    EXPECT_EQ(Bin(six, 430, 9), 1);  // 16 half units share the top bin
}

TEST_F(FileRoundTest, RowsColumnsAndTheExtendedTable)
{
    FileRound(six, st->qv, *sums, 10, 1, 0, 10);    // below the table, before the zone
    FileRound(six, st->qv, *sums, 80, 287, 0, 10);  // above it, at the last start
    EXPECT_EQ(Occ(0), 1);
    EXPECT_EQ(Occ(13 * 105 + 104), 1);

    Layout ext = six;
    ext.extended = true;
    ext.size = kCellsExtended;
    SetUp();
    FileRound(ext, st->qv, *sums, 53, 200, 0, -10);  // P + 16: row 17
    FileRound(ext, st->qv, *sums, 54, 200, 0, -10);  // above: row 18
    EXPECT_EQ(Occ(17 * 105 + 18), 1);
    EXPECT_EQ(Occ(18 * 105 + 18), 1);
    EXPECT_EQ(Bin(ext, 18 * 105 + 18, 1), 1);        // the bins of the 1995-cell table
}

TEST_F(FileRoundTest, OneDeckFilesEveryRoundTwice)
{
    FileRound(one, st->qv, *sums, 40, 30, 0, 10);   // first round after the shuffle
    FileRound(one, st->qv, *sums, 40, 35, 2, -10);  // third round
    FinishCall(one, *st, *sums);
    EXPECT_EQ(Occ(420 + 4), 1);
    EXPECT_EQ(Occ(420 + 30), 1);
    EXPECT_EQ(Occ(420 + 9), 1);
    EXPECT_EQ(Occ(420 + 32), 1);
    EXPECT_EQ(st->qv.zQVNwl[450], 2);
    EXPECT_EQ(st->qv.zQVNwl[452], -2);
}

TEST_F(FileRoundTest, BottomSumsTakeEarlyRoundsClampedToFiveHalfUnits)
{
    FileBottom(six, *sums, 45, 182, 0, 40);   // at the zone start: +25
    FileBottom(six, *sums, 45, 183, 0, 40);   // inside the zone: not counted
    FileBottom(six, *sums, 46, 10, 0, -15);
    FileBottom(one, *sums, 47, 40, 2, -50);   // one deck: the first three rounds
    FileBottom(one, *sums, 47, 5, 3, -50);
    FinishCall(six, *st, *sums);
    EXPECT_EQ(st->tc.zxsttccnttwl[45], 5);
    EXPECT_EQ(st->tc.zxsttccnttwl[46], -3);
    EXPECT_EQ(st->tc.zxsttccnttwl[47], -5);
}

} // namespace
} // namespace kel
