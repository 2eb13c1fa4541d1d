#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "stats/counttables.h"
#include "base/vbnum.h"
#include "stats/renderer.h"
#include "tests/stats/tablefixture.h"

using namespace kel;

namespace {

// The figures of one count index, written into the arrays of its axis.
struct Figures {
    double rounds = 0, splits = 0, won = 0, lost = 0, pushed = 0, blackjacks = 0;
    double bet = 0, winLoss = 0, initialBets = 0, insurances = 0, doubles = 0;
    double squares = 0, squaresNormal = 0, squareCount = 0; // true count only
};

void Put(ResultSet& r, bool running, int seat, int i, const Figures& f)
{
    if (running) {
        r.Result069(i, seat) = f.rounds;
        r.Result070(i, seat) = f.won;
        r.Result071(i, seat) = f.lost;
        r.Result072(i, seat) = f.pushed;
        r.Result073(i, seat) = f.blackjacks;
        r.Result074(i, seat) = f.bet;
        r.Result075(i, seat) = f.winLoss;
        r.Result076(i, seat) = f.splits;
        r.Result124(i, seat) = f.initialBets;
        r.Result125(i, seat) = f.insurances;
        r.Result126(i, seat) = f.doubles;
    } else {
        r.Result077(i, seat) = f.rounds;
        r.Result078(i, seat) = f.won;
        r.Result079(i, seat) = f.lost;
        r.Result080(i, seat) = f.pushed;
        r.Result081(i, seat) = f.blackjacks;
        r.Result082(i, seat) = f.bet;
        r.Result083(i, seat) = f.winLoss;
        r.Result084(i, seat) = f.splits;
        r.Result085(i, seat) = f.squares;
        r.Result086(i, seat) = f.squaresNormal;
        r.Result087(i, seat) = f.squareCount;
        r.Result089(i, seat) = f.initialBets;
        r.Result090(i, seat) = f.insurances;
        r.Result091(i, seat) = f.doubles;
    }
}

// Three counts with play on both axes of seat 0, at 100 hours and a unit of $10:
//  A: true count +2 (index 38) / running count +2 (index 68): a winning count;
//  B: true count 0 (index 40) / running count 0 (index 70): a losing count;
//  C: the lowest index (80 / 140): ten rounds, no hand won.
// The seat totals agree with the true-count arrays, as the run driver keeps them.
const Figures kA{1000, 20, 480, 440, 100, 45, 12000, 600, 5500, 30, 90, 260000, 130000, 1000};
const Figures kB{3000, 60, 1300, 1500, 260, 140, 30000, -1500, 15000, 95, 270, 780000, 390000, 3000};
const Figures kC{10, 0, 0, 6, 4, 0, 100, -60, 50, 0, 1, 0, 0, 0};

struct CountTablesFixture : test::TableFixture {
    void SetUp() override
    {
        config.simType = 1;
        config.seatCount = 2;
        config.unitSize = {10, 10, 1, 1, 1, 1, 1};
        config.handsPerSeat = {1, 1, 0, 0, 0, 0, 0};

        r->Result003 = 100;
        r->Result004 = 4010;
        for (bool running : {false, true}) {
            Put(*r, running, 0, running ? 68 : 38, kA);
            Put(*r, running, 0, running ? 70 : 40, kB);
            Put(*r, running, 0, running ? 140 : 80, kC);
        }
        r->Result011(0) = -960;
        r->Result024(0) = 42100;
        r->Result134(0) = 4010;
        r->Result088(0) = 601500;
    }

    static bool MarkedLeft(const TableModel& g, int row, int col)
    {
        return Marked(g, row, col) && g.alignmentAt(row, col) == CellAlign::LeftTop;
    }
};

TEST_F(CountTablesFixture, RowSchemesAndLabels)
{
    struct Case {
        const char* what;
        int type;
        bool halfPoints, trueEdge;
        int rows, cols, fixedRows;
        std::vector<std::pair<int, std::string>> labels; // (row, column 0 text)
    } cases[] = {
        {"whole true count", 12, false, false, 84, 12, 3,
         {{2, "TOT"}, {3, ">39"}, {4, "+39"}, {42, "+1"}, {43, "0"}, {44, "-1"}, {82, "-39"}, {83, "<-39"}}},
        {"half points leave the true count whole", 18, true, false, 84, 12, 3,
         {{3, ">39"}, {43, "0"}, {83, "<-39"}}},
        {"half true count", 12, false, true, 84, 12, 3,
         {{3, ">"}, {4, "19\u00bd"}, {5, "19"}, {42, "+\u00bd"}, {43, "0"}, {44, "-\u00bd"}, {45, "-1"},
          {81, "-19"}, {82, "-19\u00bd"}, {83, "<"}}},
        {"whole running count", 13, false, false, 144, 11, 3,
         {{3, ">69"}, {4, "+69"}, {73, "0"}, {142, "-69"}, {143, "<-69"}}},
        {"half running count", 19, true, false, 144, 11, 3,
         {{3, ">"}, {4, "34\u00bd"}, {73, "0"}, {142, "-34\u00bd"}, {143, "<"}}},
        {"running count, even indices", 13, false, true, 74, 11, 3,
         {{3, ">34"}, {4, "+34"}, {38, "0"}, {72, "-34"}, {73, "<-34"}}},
        {"half points and half true counts: every half point", 13, true, true, 144, 11, 3,
         {{3, ">"}, {4, "34\u00bd"}, {73, "0"}, {143, "<"}}},
        {"true count percentages", 14, false, false, 84, 13, 3, {{2, "TOT"}, {3, ">39"}, {83, "<-39"}}},
        {"half true count percentages", 14, true, true, 84, 13, 3, {{4, "19\u00bd"}, {83, "<"}}},
        {"running count percentages, even indices", 15, false, true, 74, 13, 3,
         {{3, ">34"}, {38, "0"}, {73, "<-34"}}},
        {"half running count percentages", 15, true, false, 144, 13, 3, {{4, "34\u00bd"}, {143, "<"}}},
        {"standard deviations", 27, false, false, 83, 9, 2,
         {{2, ">39"}, {3, "+39"}, {42, "0"}, {81, "-39"}, {82, "<-39"}}},
        {"half true count variances", 28, false, true, 83, 9, 2,
         {{2, ">"}, {3, "19\u00bd"}, {42, "0"}, {81, "-19\u00bd"}, {82, "<"}}},
    };
    for (const Case& c : cases) {
        config.halfPoints[3] = c.halfPoints;
        config.trueEdge[3] = c.trueEdge;
        view.seat = 3;
        StatsDisplay d = Show(c.type);
        const TableModel& g = d.main;
        ASSERT_EQ(g.rows(), c.rows) << c.what;
        ASSERT_EQ(g.cols(), c.cols) << c.what;
        EXPECT_EQ(g.fixedRows(), c.fixedRows) << c.what;
        EXPECT_EQ(g.fixedCols(), 1) << c.what;
        EXPECT_TRUE(g.mergeRow(0)) << c.what;
        for (const auto& [row, text] : c.labels)
            EXPECT_EQ(g.text(row, 0), text) << c.what << " row " << row;

        // The options are read for the seat shown only.
        view.seat = 0;
        const bool running = c.type == 13 || c.type == 15 || c.type == 19;
        const int wholeRows = c.type >= 27 ? 83 : running ? 144 : 84;
        EXPECT_EQ(Show(c.type).main.rows(), wholeRows) << c.what;
        config.halfPoints[3] = config.trueEdge[3] = false;
    }
}

TEST_F(CountTablesFixture, HeadingsWidthsAndLook)
{
    // 920 pixels at 15 twips: W / 23 x 15 = 600, W / 21 x 30 = 1314.29, W / 25 x 15 = 552.
    struct Case {
        int type;
        std::vector<std::string> row0, row1;
        std::vector<int> widths;
    } cases[] = {
        {12,
         {"", "Hands", "Hands", "Hands", "Hands", "", "Dollars/Hour", "Dollars/Hour", "Advantage",
          "Advantage", "Advantage", "Advantage"},
         {"", "Win", "Lose", "Tie", "Total", "Win/Lose", "Action", "WinRate", "TBA", "IBA", "S. E.", "Var."},
         {735, 1335, 1335, 1335, 1335, 1290, 1095, 1080, 1035, 1035, 960, 960}},
        {19,
         {"", "Hands", "Hands", "Hands", "Hands", "", "Dollars/Hour", "Dollars/Hour", "Advantage",
          "Advantage", "Advantage"},
         {"", "Win", "Lose", "Tie", "Total", "Win/Lose", "Action", "WinRate", "TBA", "IBA", "S. E."},
         {735, 1449, 1449, 1449, 1449, 1404, 1209, 1194, 1149, 1149, 1074}},
        {15,
         {"", "Including Ties", "Including Ties", "Including Ties", "Excluding Ties", "Excluding Ties",
          "Percentages", "Percentages", "Percentages", "Percentages", "Bets", "Bets", "Bets"},
         {"", "Win", "Lose", "Tie", "Win", "Lose", "Splits", "DD's", "Insur.", "BJ's", "Total Bet",
          "T Avg.", "I Avg."},
         {597, 1059, 1059, 1059, 1059, 1059, 1059, 1059, 1059, 1059, 1329, 1014, 984}},
        {28,
         {"", "Real Variance", "Real Variance", "Real Variance", "Real Variance", "Normalized Variance",
          "Normalized Variance", "Normalized Variance", "Normalized Variance"},
         {"", "Hand", "100", "Hour", "Shoe", "Hand", "100", "Hour", "Shoe"},
         {672, 1594, 1594, 1594, 1594, 1594, 1594, 1594, 1594}},
        {27,
         {"", "Real Standard Deviation", "Real Standard Deviation", "Real Standard Deviation",
          "Real Standard Deviation", "Normalized Standard Deviation", "Normalized Standard Deviation",
          "Normalized Standard Deviation", "Normalized Standard Deviation"},
         {"", "Hand", "100", "Hour", "Shoe", "Hand", "100", "Hour", "Shoe"},
         {672, 1594, 1594, 1594, 1594, 1594, 1594, 1594, 1594}},
    };
    for (const Case& c : cases) {
        StatsDisplay d = Show(c.type);
        const TableModel& g = d.main;
        ASSERT_EQ(g.cols(), static_cast<int>(c.widths.size())) << c.type;
        ExpectRow(g, 0, c.row0);
        ExpectRow(g, 1, c.row1);
        for (int col = 0; col < g.cols(); ++col)
            EXPECT_EQ(g.colWidth(col), c.widths[col]) << c.type << " column " << col;
        // Headings silver, body green, both with black text; the last column centred.
        EXPECT_EQ(g.cell(1, 1).look.back, colour::Silver) << c.type;
        EXPECT_EQ(g.cell(g.rows() - 1, g.cols() - 1).look.back, colour::Green) << c.type;
        EXPECT_EQ(g.cell(g.rows() - 1, 1).look.fore, colour::Black) << c.type;
        EXPECT_EQ(g.alignmentAt(g.rows() - 1, g.cols() - 1), CellAlign::CenterCenter) << c.type;
        // The heading row merges its equal captions into one.
        EXPECT_EQ(d.headerRow, 1) << c.type;
    }
}

TEST(CountCellRules, StandardError)
{
    const FormatLocale us = FormatLocale::EnglishUS();
    struct Case {
        double hands;
        const char* text;
    } cases[] = {
        {0, ""}, {-3, ""}, {1, "High"}, {500, "High"}, {501, "5.00"}, {1020, "3.50"},
        {13888888, "0.03"}, {13888889, "0.030"}, {1e9, "0.004"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandardErrorText(c.hands, us), c.text) << c.hands;
    EXPECT_DOUBLE_EQ(StandardErrorPct(500), 5.0);
}

TEST(CountCellRules, Advantages)
{
    EXPECT_DOUBLE_EQ(TotalBetAdvantage(600, 12000), 0.05);
    EXPECT_DOUBLE_EQ(TotalBetAdvantage(600, 0), 0);
    EXPECT_DOUBLE_EQ(InitialBetAdvantage(600, 5500), 600.0 / 11000);
    EXPECT_DOUBLE_EQ(InitialBetAdvantage(-60, 0), 0);
}

TEST_F(CountTablesFixture, TrueCountWonLost)
{
    StatsDisplay d = Show(12);
    const TableModel& g = d.main;
    //              label  win    lose   tie    total    W/L     action     winrate   TBA       IBA       S.E.    Var.
    ExpectRow(g, 41, {"+2", "480", "440", "100", "1,020", "60", "$120.00", "$6.00", "5.000%", "5.455%", "3.50", "1.300"});
    ExpectRow(g, 43, {"0", "1,300", "1,500", "260", "3,060", "-150", "$300.00", "-$15.00", "-5.000%", "-5.000%", "2.02", "1.300"});
    ExpectRow(g, 83, {"<-39", "", "6", "4", "10", "-6", "", "", "-60.000%", "-60.000%", "High", ""});
    ExpectRow(g, 3, {">39", "", "", "", "", "", "", "", "", "", "", ""});
    ExpectRow(g, 2, {"TOT", "1,780", "1,946", "364", "4,090", "-96", "$421.00", "-$9.60", "-2.280%", "-2.336%", "1.75", "1.50"});

    for (int col : {5, 7, 8, 9})
        EXPECT_TRUE(Marked(g, 43, col)) << col;
    EXPECT_FALSE(Marked(g, 41, 5));
    EXPECT_TRUE(Marked(g, 83, 7)) << "a losing count is marked even without a win rate";
    EXPECT_EQ(g.alignmentAt(43, 9), CellAlign::CenterCenter);
    // Totals row: yellow with blue text; a losing total marks the win rate and the IBA only.
    EXPECT_EQ(g.cell(2, 5).look.back, colour::Yellow);
    EXPECT_EQ(g.cell(2, 5).look.fore, colour::Blue);
    EXPECT_EQ(g.cell(2, 8).look.back, colour::Yellow);
    EXPECT_TRUE(MarkedLeft(g, 2, 9));
    EXPECT_TRUE(MarkedLeft(g, 2, 7));

    // Without hours the money columns stay empty; the totals row shows hands per initial bet.
    r->Result003 = 0;
    StatsDisplay none = Show(12);
    for (int row : {41, 43}) {
        EXPECT_EQ(none.main.text(row, 6), "");
        EXPECT_EQ(none.main.text(row, 7), "");
    }
    EXPECT_EQ(none.main.text(2, 6), "0.20");
    EXPECT_EQ(none.main.text(2, 7), "");
    EXPECT_TRUE(MarkedLeft(none.main, 2, 7));
}

TEST_F(CountTablesFixture, RunningCountWonLost)
{
    // Running count 0 of kB (index 70) with hands per blackjack; kA at +2 and kC at the bottom.
    StatsDisplay d = Show(13);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 144);
    //              label  win    lose   tie    total    W/L     action     winrate   TBA       IBA       S.E.
    ExpectRow(g, 71, {"+2", "480", "440", "100", "1,020", "60", "$120.00", "$6.00", "5.000%", "5.455%", "3.50"});
    ExpectRow(g, 73, {"0", "1,300", "1,500", "260", "3,060", "-150", "$300.00", "-$15.00", "-5.000%", "-5.000%", "2.02"});
    ExpectRow(g, 143, {"<-69", "", "6", "4", "10", "-6", "", "", "-60.000%", "-60.000%", "High"});
    ExpectRow(g, 2, {"TOT", "1,780", "1,946", "364", "4,090", "-96", "$421.00", "-$9.60", "-2.280%", "-2.336%", "1.75"});
    EXPECT_TRUE(MarkedLeft(g, 73, 8));
    EXPECT_TRUE(MarkedLeft(g, 73, 9));
    EXPECT_TRUE(Marked(g, 73, 5));
    EXPECT_TRUE(Marked(g, 73, 7));
    EXPECT_TRUE(MarkedLeft(g, 2, 8));
    EXPECT_TRUE(MarkedLeft(g, 2, 9));
    EXPECT_TRUE(MarkedLeft(g, 2, 7));

    // Without hours, column 6 shows hands per blackjack, and the totals row hands per initial bet.
    r->Result003 = 0;
    StatsDisplay none = Show(13);
    EXPECT_EQ(none.main.text(71, 6), "22.67"); // 1,020 hands, 45 blackjacks
    EXPECT_EQ(none.main.text(73, 6), "21.86"); // 3,060 hands, 140 blackjacks
    EXPECT_EQ(none.main.text(73, 7), "");
    EXPECT_EQ(none.main.text(2, 6), "0.20");

    // Hours, but no won hand: the blackjack ratio stays; no running-count data at all shows
    // "0.00" for the totals row without hours.
    r->Result003 = 100;
    r->Result070(68, 0) = 0;
    EXPECT_EQ(Show(13).main.text(71, 6), "22.67");
    for (int i = 0; i < 141; ++i)
        Put(*r, true, 0, i, Figures{});
    r->Result003 = 0;
    StatsDisplay empty = Show(13);
    EXPECT_EQ(empty.main.text(2, 6), "0.00");
    EXPECT_TRUE(empty.main.columnEmpty(1, 3, 143));
}

TEST_F(CountTablesFixture, EvenIndexSchemeIgnoresOddIndices)
{
    config.trueEdge[0] = true;
    Put(*r, true, 0, 71, kA); // odd: never shown, never summed
    StatsDisplay d = Show(13);
    const TableModel& g = d.main;
    ASSERT_EQ(g.rows(), 74);
    EXPECT_EQ(g.text(38, 0), "0");
    ExpectRow(g, 37, {"+1", "480", "440", "100", "1,020", "60"}); // index 68
    ExpectRow(g, 38, {"0", "1,300", "1,500", "260", "3,060", "-150"});
    ExpectRow(g, 73, {"<-34", "", "6", "4", "10", "-6"});
    ExpectRow(g, 2, {"TOT", "1,780", "1,946", "364", "4,090", "-96"});

    StatsDisplay cumulative = Show(19);
    ExpectRow(cumulative.main, 3, {">34", "1,780", "1,946", "364", "4,090", "-96"});

    StatsDisplay pct = Show(15);
    EXPECT_EQ(pct.main.text(37, 10), "1,200");
    EXPECT_EQ(pct.main.text(2, 10), "4,210");
}

TEST_F(CountTablesFixture, CumulativeLastRowEqualsTheTotalsOfItsTwin)
{
    for (int type : {18, 19}) {
        const int twin = type == 18 ? 12 : 13;
        const TableModel plain = Show(twin).main;
        const int last = plain.rows() - 1;
        const int ownRow = type == 18 ? 43 : 73; // count 0, kB
        for (bool reverse : {false, true}) {
            view.reverseAccumulation = reverse;
            StatsDisplay d = Show(type);
            const TableModel& g = d.main;
            const int full = reverse ? last : 3;
            for (int col = 1; col <= 10; ++col)
                EXPECT_EQ(g.text(full, col), plain.text(2, col)) << type << " reverse " << reverse << " column " << col;
            // The walk starts alone at its first count: the bottom row by default, the top reversed.
            const int start = reverse ? 3 : last;
            for (int col = 1; col <= 10; ++col)
                EXPECT_EQ(g.text(start, col), reverse ? "" : plain.text(last, col)) << type << " " << col;
            EXPECT_EQ(g.rowHeight(2), 0) << "the totals row is hidden";
            EXPECT_EQ(g.text(2, 0), "TOT");
            EXPECT_TRUE(g.columnEmpty(1, 2, 2));
            EXPECT_EQ(d.pictures[0], !reverse);
            EXPECT_EQ(d.pictures[2], reverse);
            // Count 0 with kA above it: reversed, the row holds kA and kB; else kB and kC.
            EXPECT_EQ(g.text(ownRow, 4), reverse ? "4,080" : "3,070") << type;
        }
        view.reverseAccumulation = false;
    }

    // Reversed, the rows from the top stay empty until the first count with hands, and the
    // true-count table shows the mean squared result from there on.
    view.reverseAccumulation = true;
    StatsDisplay reversed = Show(18);
    EXPECT_EQ(reversed.main.text(40, 1), "");
    ExpectRow(reversed.main, 41, {"+2", "480", "440", "100", "1,020", "60", "$120.00", "$6.00", "5.000%", "5.455%", "3.50", "1.300"});
    EXPECT_EQ(reversed.main.text(42, 11), "1.300");
    EXPECT_TRUE(Marked(reversed.main, 43, 5)); // the running total is negative from count 0 on
    EXPECT_TRUE(Marked(reversed.main, 43, 9));
}

TEST_F(CountTablesFixture, Percentages)
{
    StatsDisplay d = Show(14);
    const TableModel& g = d.main;
    // kA: 1,020 hands, 920 without pushes, 1,000 rounds.
    ExpectRow(g, 41, {"+2", "47.06%", "43.14%", "9.80%", "52.17%", "47.83%", "2.00%", "9.78%", "3.00%",
                      "4.50%", "1,200", "1.20", "1.10"});
    // kC: no win, no split; 100% pushes-excluded losses show as a whole number.
    ExpectRow(g, 83, {"<-39", "", "60.00%", "40.00%", "", "100%", "", "16.67%", "", "", "10", "1.00", "1.00"});
    EXPECT_EQ(g.text(2, 0), "TOT");
    EXPECT_EQ(g.cell(2, 12).look.back, colour::Yellow);
    EXPECT_EQ(g.cell(2, 12).look.fore, colour::Blue);

    // The totals row measures each column as its rows do: with play at one count only, it reads
    // like that count's row.
    for (int i = 0; i < 81; ++i)
        Put(*r, false, 0, i, i == 38 ? kA : Figures{});
    StatsDisplay one = Show(14);
    for (int col = 1; col <= 12; ++col)
        EXPECT_EQ(one.main.text(2, col), one.main.text(41, col)) << col;

    // The running-count rows give the average bet per round, as the true-count rows do.
    StatsDisplay running = Show(15);
    EXPECT_EQ(running.main.text(71, 11), "1.20");
    EXPECT_EQ(running.main.text(71, 12), "1.10");
}

TEST_F(CountTablesFixture, PercentagePatterns)
{
    struct Case {
        double won, lost;
        const char* win;
    } cases[] = {{99, 1, "99.00%"}, {200, 0, "100%"}, {1, 199, ".50%"}};
    for (const Case& c : cases) {
        Put(*r, false, 0, 40, Figures{c.won + c.lost, 0, c.won, c.lost});
        EXPECT_EQ(Show(14).main.text(43, 1), c.win) << c.won;
    }
    // No rounds at all: the totals row shows nothing but its label.
    for (int i = 0; i < 81; ++i)
        Put(*r, false, 0, i, Figures{});
    EXPECT_TRUE(Show(14).main.columnEmpty(1, 2, 83));
}

TEST_F(CountTablesFixture, StandardDeviationIsTheRootOfTheVariance)
{
    // 2,000 sampled rounds at count +2 with a mean squared result of 1.44 units squared
    // (1.69 per unit bet); 20 hours and 50 shoes over 5,000,000 rounds.
    r->Result004 = 5000000;
    r->Result003 = 20; // every round of the run is in the sample
    r->Result123 = 20;
    r->Result122 = 50;
    r->Result085(38, 0) = 1.44 * 100 * 2000;
    r->Result086(38, 0) = 1.69 * 100 * 2000;
    r->Result087(38, 0) = 2000;
    r->Result087(40, 0) = 0; // a count without samples stays blank
    r->Result085(40, 0) = 5;

    StatsDisplay var = Show(28);
    StatsDisplay sd = Show(27);
    //                            hand    100       hour      shoe     hand    100       hour      shoe
    ExpectRow(var.main, 40, {"+2", "1.44", "144.00", "144.00", "57.60", "1.69", "169.00", "169.00", "67.60"});
    ExpectRow(sd.main, 40, {"+2", "1.20", "12.00", "12.00", "7.59", "1.30", "13.00", "13.00", "8.22"});
    for (int col = 1; col <= 8; ++col) {
        EXPECT_EQ(var.main.text(42, col), "") << col;
        double v = Val(var.main.text(40, col));
        EXPECT_NEAR(Val(sd.main.text(40, col)), std::sqrt(v), 0.006) << col;
    }

    // A value below 1 shows without a leading zero per hand only.
    r->Result085(38, 0) = 0.25 * 100 * 2000;
    EXPECT_EQ(Show(28).main.text(40, 1), ".25");
    EXPECT_EQ(Show(27).main.text(40, 1), ".50");
}

TEST_F(CountTablesFixture, DeviationShoesCoverTheSampleOnly)
{
    struct Case {
        double rounds, shoes;
        const char* perShoe; // 1.44 x 2,000 units squared over the shoes of the sample
    } cases[] = {
        {30000000, 600000, "0.01"},  // 400,000 shoes in the sample: 0.0072
        {20000000, 720, "4.00"},     // exactly the sample: every shoe
        {5000000, 2880, "1.00"},
        {5000000, 0, ""},            // no shoe finished: nothing to divide by
    };
    r->Result085(38, 0) = 1.44 * 100 * 2000;
    r->Result087(38, 0) = 2000;
    r->Result123 = 20;
    for (const Case& c : cases) {
        r->Result004 = c.rounds;
        r->Result003 = c.rounds / 1000000; // a million rounds an hour: the 20 hours are 20,000,000 rounds
        r->Result122 = c.shoes;
        EXPECT_EQ(Show(28).main.text(40, 4), c.perShoe) << c.rounds;
    }
    EXPECT_EQ(Show(28).main.text(40, 3), "144.00");
    r->Result123 = 0;
    EXPECT_EQ(Show(28).main.text(40, 3), "") << "no hours: the per-hour cell stays empty";
}

TEST_F(CountTablesFixture, DeviationShoesFollowTheSampleTheRunCollected)
{
    // The sample is what the run driver collected, as its hours (Result123) against the run's
    // hours (Result003) say: every round of a run shorter than the sample window, the window's
    // rounds of a longer one. 100 rounds an hour; 1.44 x 2,000 units squared in the sample.
    struct Case {
        double rounds, sampledRounds, shoes;
        const char* perShoe;
    } cases[] = {
        {30000000, 30000000, 1440, "2.00"},          // every round sampled: every shoe
        {14000000000, 7000000000, 2880, "2.00"},     // half the run sampled: half the shoes
        {5000000, 5000000, 2880, "1.00"},
    };
    r->Result085(38, 0) = 1.44 * 100 * 2000;
    r->Result087(38, 0) = 2000;
    for (const Case& c : cases) {
        r->Result004 = c.rounds;
        r->Result003 = c.rounds / 100;
        r->Result123 = c.sampledRounds / 100;
        r->Result122 = c.shoes;
        EXPECT_EQ(Show(28).main.text(40, 4), c.perShoe) << c.rounds;
    }
}

TEST_F(CountTablesFixture, CombinedViewAddsEveryFigureOfTheSeats)
{
    // Seat 1 plays exactly as seat 0: the combined seat has twice every figure, so every ratio
    // is seat 0's while the counts double.
    for (bool running : {false, true}) {
        Put(*r, running, 1, running ? 68 : 38, kA);
        Put(*r, running, 1, running ? 70 : 40, kB);
        Put(*r, running, 1, running ? 140 : 80, kC);
    }
    r->Result011(1) = r->Result011(0);
    r->Result024(1) = r->Result024(0);
    r->Result134(1) = r->Result134(0);
    r->Result088(1) = r->Result088(0);

    for (int type : {12, 13, 18}) {
        const TableModel alone = Show(type).main;
        view.seatView = SeatView::AllSeats;
        const TableModel both = Show(type).main;
        view.seatView = SeatView::PerSeat;
        const int top = type == 18 ? 3 : 2; // the totals, or the last row of the walk
        EXPECT_EQ(both.text(top, 4), "8,180") << type;
        std::vector<int> ratios = {8, 9};
        if (type != 13)
            ratios.push_back(11);
        for (int col : ratios)
            EXPECT_EQ(both.text(top, col), alone.text(top, col)) << type << " column " << col;
        if (type != 18) {
            EXPECT_EQ(both.text(2, 6), "$842.00") << type;
            EXPECT_EQ(both.text(2, 7), "-$19.20") << type;
        }
    }
    for (int type : {14, 15, 27}) {
        const TableModel alone = Show(type).main;
        view.seatView = SeatView::AllSeats;
        const TableModel both = Show(type).main;
        view.seatView = SeatView::PerSeat;
        const int row = type == 27 ? 40 : type == 14 ? 41 : 71;
        for (int col = 1; col < alone.cols(); ++col) {
            if (type != 27 && col == 10)
                continue; // the total bet, which doubles
            EXPECT_EQ(both.text(row, col), alone.text(row, col)) << type << " column " << col;
        }
    }
}

TEST_F(CountTablesFixture, RedrawsAreIdentical)
{
    config.trueEdge[0] = true;
    for (int type : {12, 13, 14, 15, 18, 19, 27, 28}) {
        StatsDisplay first = Show(type);
        StatsDisplay second = Show(type);
        EXPECT_EQ(first.main, second.main) << type;
    }
}

} // namespace
