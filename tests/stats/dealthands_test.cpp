#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stats/dealthands.h"
#include "stats/renderer.h"
#include "tablefixture.h"

using namespace kel;
using namespace kel::dealt_type;

namespace {

// The figures of one hand against one up card.
struct Hand {
    bool soft;
    int index; // hard: total - 2; soft/pair: 1..19
    int upCard; // 0..8 for 2..10, 9 for the ace
    double dealt, won, pushed, bet, winLoss;
};

void Put(ResultSet& r, int seat, const Hand& h)
{
    if (h.soft) {
        r.Result052(h.upCard, h.index, seat) = h.dealt;
        r.Result140(h.upCard, h.index, seat) = h.won;
        r.Result138(h.upCard, h.index, seat) = h.pushed;
        r.Result054(h.upCard, h.index, seat) = h.bet;
        r.Result050(h.upCard, h.index, seat) = h.winLoss;
    } else {
        r.Result051(h.upCard, h.index, seat) = h.dealt;
        r.Result139(h.upCard, h.index, seat) = h.won;
        r.Result137(h.upCard, h.index, seat) = h.pushed;
        r.Result053(h.upCard, h.index, seat) = h.bet;
        r.Result049(h.upCard, h.index, seat) = h.winLoss;
    }
}

// Four hands of seat 0 (money in tenths of a unit), shown at:
constexpr Hand kHard16v7{false, 14, 5, 150, 60, 15, 4500, 40};    // row 16, column 6
constexpr Hand kHard16v10{false, 14, 8, 50, 20, 10, 500, -125};   // row 16, column 9
constexpr Hand kA7vAce{true, 7, 9, 200, 70, 30, 2000, -300};      // row 28, column 10
constexpr Hand kEightsV6{true, 17, 4, 10, 4, 2, 1000, -25};       // row 38, column 5

struct DealtHandsFixture : test::TableFixture {
    void SetUp() override
    {
        config = StatsConfig{};
        view = StatsView{};
        config.unitSize = {25, 25, 10, 1, 1, 1, 1};
        view.locale = &us;
        view.gridWidthPx = 460;
        view.twipsPerPixel = 15;
        view.windowWidthTwips = 12000;
        r->Result004 = 100000;
        r->Result003 = 10;
        for (const Hand& h : {kHard16v7, kHard16v10, kA7vAce, kEightsV6})
            Put(*r, 0, h);
        r->Result006(0) = 154;
        r->Result007(0) = 199;
        r->Result008(0) = 57;
    }

    TableModel Show(int type) { return TableFixture::Show(type).main; }

    static bool Green(const TableModel& g, int row, int col)
    {
        return g.cell(row, col).look.back == colour::Green && g.cell(row, col).look.fore == colour::Black;
    }
    static bool Red(const TableModel& g, int row, int col) { return Marked(g, row, col); }
    static bool White(const TableModel& g, int row, int col)
    {
        return g.cell(row, col).look.back == colour::White && g.cell(row, col).look.fore == colour::Black;
    }
};

// A cell's expected text and colour.
enum class Look { Green, Red, White };
struct Expect {
    int row, col;
    std::string text;
    Look look;
};

void Check(const TableModel& g, int type, const std::vector<Expect>& cells)
{
    for (const Expect& e : cells) {
        EXPECT_EQ(g.text(e.row, e.col), e.text) << "type " << type << " cell " << e.row << "," << e.col;
        const CellLook& l = g.cell(e.row, e.col).look;
        const uint32_t back = e.look == Look::Green ? colour::Green : e.look == Look::Red ? colour::Red : colour::White;
        const uint32_t fore = e.look == Look::Red ? colour::Yellow : colour::Black;
        EXPECT_EQ(l.back, back) << "type " << type << " cell " << e.row << "," << e.col;
        EXPECT_EQ(l.fore, fore) << "type " << type << " cell " << e.row << "," << e.col;
    }
}

TEST_F(DealtHandsFixture, LayoutIsSharedByEveryType)
{
    for (int type : {NumberDealt, UnitsWonLost, Advantage, AverageBet, TotalBet, PercentageDealt, WinRate,
                     WonLostPerHand, HandsWon, HandsLost, HandsPushed, WonExcludingPushes, LostExcludingPushes}) {
        const TableModel g = Show(type);
        ASSERT_EQ(g.rows(), kDealtRows) << type;
        ASSERT_EQ(g.cols(), kDealtCols) << type;
        EXPECT_EQ(g.fixedRows(), 2);
        EXPECT_EQ(g.fixedCols(), 1);
        // 460 pixels at 15 twips a pixel.
        EXPECT_EQ(g.colWidth(0), 285);
        for (int c : {1, 2, 7, 8, 9, 10, 11})
            EXPECT_EQ(g.colWidth(c), 585) << c;
        for (int c : {3, 4, 5, 6})
            EXPECT_EQ(g.colWidth(c), 570) << c;
        EXPECT_EQ(g.text(0, 1), "Dealer Up Card");
        EXPECT_EQ(g.text(1, 1), "2");
        EXPECT_EQ(g.text(1, 9), "10");
        EXPECT_EQ(g.text(1, 10), "Ace");
        EXPECT_EQ(g.text(1, 11), "Totals");
        EXPECT_EQ(g.cell(1, 5).look.back, colour::Silver);
        const std::vector<std::pair<int, std::string>> labels = {
            {2, "2"}, {5, "5"}, {19, "19"}, {21, "21"}, {22, "A,2"}, {29, "A,9"}, {30, "A,X"},
            {31, "A,A"}, {32, "2,2"}, {39, "9,9"}, {40, "X,X"}, {41, "Tot"}};
        for (const auto& [row, label] : labels)
            EXPECT_EQ(g.text(row, 0), label) << row;
        // Reference rows: one merged white cell over the up cards and the totals, never filled.
        for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{
                 {2, "See A,A"}, {3, "See A,2"}, {4, "See A,3 and 2,2"}, {20, "See A,9 and X,X"}, {21, "See A,X"}}) {
            for (int c = 1; c <= 11; ++c) {
                EXPECT_EQ(g.text(row, c), text) << type << " " << row << "," << c;
                EXPECT_TRUE(White(g, row, c)) << type << " " << row << "," << c;
            }
            const auto spans = g.mergedSpans();
            EXPECT_NE(std::find(spans.begin(), spans.end(), CellSpan{row, 1, 1, 11}), spans.end()) << row;
        }
        // The heading row stays in place when the window sorts.
        view.tableType = type;
        auto d = ShowStats(registry, *r, config, view);
        EXPECT_EQ(d->headerRow, 1);
        EXPECT_EQ(d->sortBase, 1);
        EXPECT_EQ(d->sortTools[10].caption, "Ace");
    }

    // A grid that showed another table comes out white in rows 2 to 41.
    TableModel g;
    g.resize(50, 14);
    g.paint(0, 0, 49, 13, CellLook{colour::Red, colour::Yellow, std::nullopt});
    LayOutDealtHands(g, view);
    for (int row = 2; row < kDealtRows; ++row)
        for (int c = 1; c < kDealtCols; ++c)
            ASSERT_TRUE(White(g, row, c)) << row << "," << c;
}

TEST_F(DealtHandsFixture, NumberDealtAndItsShareOfTheRounds)
{
    Check(Show(NumberDealt), NumberDealt,
          {{16, 6, "150", Look::Green}, {16, 9, "50", Look::Green}, {16, 11, "200", Look::Green},
           {5, 1, "", Look::Green}, {5, 11, "", Look::Green}, {41, 10, "200", Look::Green},
           {41, 11, "410", Look::Green}});

    // After 100,000 rounds: 1,234 hands show 1.234 %, 50 hands .050 %, none .000 %; the grand
    // total has one decimal.
    r->Result051(5, 14, 0) = 1234;
    Check(Show(PercentageDealt), PercentageDealt,
          {{16, 6, "1.234%", Look::Green}, {38, 5, ".010%", Look::Green}, {5, 1, ".000%", Look::Green},
           {16, 11, "1.284%", Look::Green}, {41, 6, "1.234%", Look::Green}, {41, 11, "1.5%", Look::Green}});
    r->Result052(4, 17, 0) = 50;
    EXPECT_EQ(Show(PercentageDealt).text(38, 5), ".050%");

    // In a narrow window a large count goes scientific sooner.
    r->Result051(5, 14, 0) = 123456;
    EXPECT_EQ(Show(NumberDealt).text(16, 6), "123,456");
    view.windowWidthTwips = 11000;
    EXPECT_EQ(Show(NumberDealt).text(16, 6), "1.23e5");
}

TEST_F(DealtHandsFixture, NoRoundsYetLeavesThePercentagesEmpty)
{
    r->Result004 = 0;
    const TableModel g = Show(PercentageDealt);
    for (int row = 5; row < kDealtRows; ++row)
        for (int c = 1; c < kDealtCols; ++c)
            if (DealtHandOfRow(row) || row == kDealtTotalRow || c == kDealtTotalCol)
                if (row != 20 && row != 21) {
                    ASSERT_EQ(g.text(row, c), "") << row << "," << c;
                }
    EXPECT_TRUE(Green(g, 16, 6));
}

TEST_F(DealtHandsFixture, UnitsTotalBetAndWinRate)
{
    // Won/lost: -125 tenths show -12.5 units through the count formatter, on red.
    Check(Show(UnitsWonLost), UnitsWonLost,
          {{16, 6, "4", Look::Green}, {16, 9, "-13", Look::Red}, {16, 11, "-9", Look::Red},
           {41, 9, "-13", Look::Red}, {5, 1, "", Look::Green}, {41, 11, "-41", Look::Red}});
    Check(Show(TotalBet), TotalBet,
          {{16, 6, "450", Look::Green}, {16, 11, "500", Look::Green}, {41, 11, "800", Look::Green}});
    // Win rate: +40 tenths over 10 hours at a unit of $25 is $10.00 an hour.
    Check(Show(WinRate), WinRate,
          {{16, 6, "$10.00", Look::Green}, {16, 9, "-$31.25", Look::Red}, {5, 1, "$0.00", Look::Green},
           {16, 11, "-$21.25", Look::Red}, {41, 11, "-$102.50", Look::Red}});
}

TEST_F(DealtHandsFixture, WinRateWithoutHoursIsEmpty)
{
    r->Result003 = 0;
    const TableModel g = Show(WinRate);
    for (auto [row, col] : std::vector<std::pair<int, int>>{{16, 6}, {16, 9}, {5, 1}, {16, 11}, {41, 6}, {41, 11}})
        EXPECT_EQ(g.text(row, col), "") << row << "," << col;
}

TEST_F(DealtHandsFixture, WonLostPerHand)
{
    // 200 hands and -300 tenths: -0.15 units a hand. A cell without hands shows 0.00; a row or a
    // column without hands has nothing to divide: its text stays empty.
    Check(Show(WonLostPerHand), WonLostPerHand,
          {{28, 10, "-0.15", Look::Red}, {16, 6, "0.03", Look::Green}, {16, 1, "0.00", Look::Green},
           {16, 11, "-0.04", Look::Red},  // (40 - 125) tenths over 200 hands
           {41, 1, "", Look::White},      // a column without hands stays white
           {5, 11, "", Look::White},      // so does a hard row without hands
           {22, 11, "", Look::Green},     // a soft row without hands turns green
           {41, 10, "-0.15", Look::Red},
           {41, 11, "-0.100", Look::Red}}); // -410 tenths over 410 hands, three decimals
}

TEST_F(DealtHandsFixture, AdvantageAndAverageBet)
{
    // Advantage: 1,000 tenths bet and -25 won is -2.50 %; the totals pool won/lost over bet.
    Check(Show(Advantage), Advantage,
          {{38, 5, "-2.50", Look::Red}, {16, 6, "0.89", Look::Green}, {16, 1, "0.00", Look::Green},
           {16, 11, "-1.70", Look::Red}, {41, 1, "", Look::Green}, {41, 11, "-5.13", Look::Red}});
    // Average bet: 150 hands and 4,500 tenths is 3.00 units; the row with 50 hands and 500
    // tenths beside it averages 2.50, not the mean of the two cells.
    Check(Show(AverageBet), AverageBet,
          {{16, 6, "3.00", Look::Green}, {16, 9, "1.00", Look::Green}, {16, 11, "2.50", Look::Green},
           {16, 1, "0.00", Look::Green}, {41, 11, "1.95", Look::Green}});

    // No hands at all: every cell and the grand total show 0.00; the totals that have nothing to
    // divide stay empty.
    r = std::make_unique<ResultSet>();
    for (int type : {Advantage, AverageBet})
        Check(Show(type), type,
              {{41, 11, "0.00", Look::Green}, {16, 6, "0.00", Look::Green}, {41, 6, "", Look::Green},
               {16, 11, "", Look::Green}});
    // Won/lost per hand with no hands: the cells 0.00, the grand total the empty text of 0.
    Check(Show(WonLostPerHand), WonLostPerHand,
          {{16, 6, "0.00", Look::Green}, {28, 10, "0.00", Look::Green}, {41, 6, "", Look::White},
           {41, 11, "", Look::Green}});
}

TEST_F(DealtHandsFixture, HandsWonLostAndPushed)
{
    // 10 hands dealt, 4 won and 2 pushed.
    const struct {
        int type;
        const char* cell;
        const char* grand;
    } cases[] = {
        {HandsWon, "0.400", "0.376"},           // 154 of 410
        {HandsLost, "0.400", "0.485"},          // 199 of 410
        {HandsPushed, "0.200", "0.139"},        // 57 of 410
        {WonExcludingPushes, "0.500", "0.436"}, // 154 of 353
        {LostExcludingPushes, "0.500", "0.564"},
    };
    for (const auto& c : cases)
        Check(Show(c.type), c.type,
              {{38, 5, c.cell, Look::Green}, {38, 11, c.cell, Look::Green}, {41, 5, c.cell, Look::Green},
               {16, 1, "", Look::Green}, {41, 1, "", Look::Green}, {41, 11, c.grand, Look::Green}});

    // A row of 1 won of 1 and 0 won of 99 pools to 0.010, not the average of 0.500.
    r = std::make_unique<ResultSet>();
    Put(*r, 0, {false, 7, 0, 1, 1, 0, 10, 10});
    Put(*r, 0, {false, 7, 1, 99, 0, 0, 990, -990});
    Check(Show(HandsWon), HandsWon, {{9, 1, "1.000", Look::Green}, {9, 2, "0.000", Look::Green},
                                     {9, 11, "0.010", Look::Green}});
    // Every hand of a cell pushed: no decided hand to share.
    Put(*r, 0, {true, 19, 8, 5, 0, 5, 50, 0});
    for (int type : {WonExcludingPushes, LostExcludingPushes})
        Check(Show(type), type, {{40, 9, "", Look::Green}, {40, 11, "", Look::Green}});
    EXPECT_EQ(Show(HandsPushed).text(40, 9), "1.000");
}

TEST_F(DealtHandsFixture, CombinedViewsAddTheSeatsOnADisplayCopy)
{
    config.simType = 1;
    config.seatCount = 3;
    config.handsPerSeat = {2, 0, 1};
    Put(*r, 1, {false, 14, 5, 300, 100, 30, 9000, 80});
    Put(*r, 2, {false, 14, 5, 1000, 1, 1, 1000, 1000});
    r->Result006(1) = 100;
    const auto before = std::make_unique<ResultSet>(*r);

    view.seat = 0;
    view.seatView = SeatView::PerSeat;
    EXPECT_EQ(Show(NumberDealt).text(16, 6), "150");
    // The rows are players, each holding all of his hands: the player view adds no row into
    // another (the first player's two hands are both in row 0 already).
    view.seatView = SeatView::MultiHand;
    EXPECT_EQ(Show(NumberDealt).text(16, 6), "150");
    view.seatView = SeatView::AllSeats;
    const TableModel all = Show(NumberDealt);
    EXPECT_EQ(all.text(16, 6), "1,450");
    EXPECT_EQ(Show(UnitsWonLost).text(16, 6), "112");        // (40 + 80 + 1000) tenths
    EXPECT_EQ(Show(WinRate).text(16, 6), "$130.00");         // (40 x 25 + 80 x 25 + 1000 x 10) / 10 / 10
    EXPECT_EQ(Show(AverageBet).text(16, 6), "1.00");         // 14,500 tenths over 1,450 hands
    // Two seats played a hand: the share is of twice the rounds.
    EXPECT_EQ(Show(PercentageDealt).text(16, 6), ".725%");
    // Viewing changes nothing, and a second display is the same.
    EXPECT_EQ(Show(NumberDealt), all);
    EXPECT_EQ(r->Result051(5, 14, 0), before->Result051(5, 14, 0));
    EXPECT_EQ(r->Result051(5, 14, 1), before->Result051(5, 14, 1));
}

} // namespace
