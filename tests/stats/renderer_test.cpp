/*
 * Checks what ShowStats leaves in a StatsDisplay for a given result set, configuration and view,
 * and how a StatsConfig is read from the records. The renderer tests change the fixture's inputs,
 * call Show and read the display it returns; where the shape of the table matters they first
 * register a builder of their own under type 50, 51 or 52. The StatsConfig tests at the end need
 * no fixture: they fill records or plain arrays and compare the derived seat layout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "stats/renderer.h"

using namespace kel;

namespace {

struct RendererFixture : ::testing::Test {
    std::unique_ptr<ResultSet> results = std::make_unique<ResultSet>();
    StatsConfig config;
    StatsView view;
    FormatLocale us = FormatLocale::EnglishUS();
    // GoogleTest builds a new fixture for each test, so builders and sorters added to this
    // registry do not reach the other tests.
    StatsTableRegistry registry = StatsTableRegistry::Core();

    void SetUp() override
    {
        // The view keeps only a pointer; the locale is a member of the same fixture and so lives
        // as long as the view.
        view.locale = &us;
        view.gridHeightPx = 480;
        view.twipsPerPixel = 15;
        // 240 twips at 15 per pixel make 16 pixels a row, and 480 / 16 = 30. The scroll rows
        // expected further down depend on this 30.
        view.defaultRowHeightTwips = 240; // 30 rows in view
    }

    // A table of `rows` x `cols` with a heading row 1 and a body of numbers.
    static TableBuilder Plain(int rows, int cols)
    {
        // The sizes are captured by value because the builder runs later, inside ShowStats, when
        // the parameters of Plain are gone.
        return [rows, cols](const StatsInput&, StatsDisplay& d) {
            d.main.resize(rows, cols);
            for (int c = 0; c < cols; ++c) {
                d.main.setText(0, c, "group " + std::to_string(c));
                // Column 3 has no text in row 1, so that a sort tool has to fall back on the group
                // caption of row 0.
                d.main.setText(1, c, c == 3 ? "" : "col " + std::to_string(c));
            }
        };
    }

    StatsDisplay Show()
    {
        auto d = ShowStats(registry, *results, config, view);
        EXPECT_TRUE(d);
        // EXPECT_TRUE records a failure but does not stop, so an empty result must not be
        // dereferenced here; the test goes on with a blank display.
        return d ? *d : StatsDisplay{};
    }
};

TEST_F(RendererFixture, NothingIsDrawnWhileStatisticsArePending)
{
    view.pending = true;
    // ShowStats is called directly because Show counts an empty result as a failure.
    EXPECT_FALSE(ShowStats(registry, *results, config, view));
}

TEST_F(RendererFixture, ProgressRow)
{
    results->Result004 = 1250000;
    EXPECT_FALSE(Show().progressFlood); // nothing requested: the row is left alone
    config.roundsRequested = 2000000;
    StatsDisplay d = Show();
    ASSERT_TRUE(d.progressFlood);
    EXPECT_EQ(*d.progressFlood, 62); // 62.5 to the even neighbour
    // 1,250,000 of 2,000,000 is 62.5%. The text rounds the half up while the flood goes to the
    // even number, so the two figures differ by design of the expectations and cannot share one
    // rounding.
    EXPECT_EQ(d.progressText, "63%");
}

TEST_F(RendererFixture, UnknownTypeShowsAnEmptyGridOfSevenColumns)
{
    view.tableType = 29;
    StatsDisplay d = Show();
    EXPECT_TRUE(d.mainVisible);
    EXPECT_FALSE(d.summary);
    ASSERT_EQ(d.main.cols(), 7);
    for (int r = 0; r < d.main.rows(); ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(d.main.text(r, c), "");
    // The table has no text, yet the heading row and the fixed column still get their band colour.
    EXPECT_EQ(d.main.cell(0, 4).look.back, colour::Silver);
    EXPECT_EQ(d.main.cell(2, 0).look.back, colour::Silver);
    EXPECT_EQ(d.main.alignmentAt(2, 5), CellAlign::CenterCenter);
    for (int c = 0; c < 13; ++c) {
        EXPECT_EQ(d.sortTools[c].visible, c < 7) << c;
        EXPECT_EQ(d.sortTools[c].caption, "") << c;
    }
}

TEST_F(RendererFixture, VisibilityOfGridsAndSeatPanel)
{
    // Type 0 shows the summary in place of the main grid, types 16 and 17 go without the seat
    // panel, and printing hides the panel for a type that otherwise has it.
    struct Case {
        int type;
        bool printing;
        bool mainVisible, summary, seatPanel;
    } cases[] = {
        {0, false, false, true, true},
        {12, false, true, false, true},
        {16, false, true, false, false},
        {17, false, true, false, false},
        {12, true, true, false, false},
    };
    for (const Case& c : cases) {
        view.tableType = c.type;
        view.printing = c.printing;
        StatsDisplay d = Show();
        EXPECT_EQ(d.mainVisible, c.mainVisible) << c.type;
        EXPECT_EQ(d.summary.has_value(), c.summary) << c.type;
        EXPECT_EQ(d.seatPanelVisible, c.seatPanel) << c.type << " " << c.printing;
    }
}

TEST_F(RendererFixture, TotalsLinesFollowEveryTable)
{
    results->Result004 = 5000;
    results->Result006(0) = 2000;
    results->Result007(0) = 2500;
    results->Result008(0) = 400;
    view.tableType = 12;
    StatsDisplay d = Show();
    EXPECT_EQ(d.totalsLines[0], "Rounds: 5,000");
    // The hands are the sum of the three counts at index 0: 2000 + 2500 + 400 = 4900. They are
    // independent of the 5000 in Result004.
    EXPECT_EQ(d.totalsLines[1], "Hands: 4,900");
}

TEST_F(RendererFixture, CountTablesOpenAtTheirMiddle)
{
    // The expected row is (rows - 3 - 30) / 2 + 4, with 30 rows in view: 141 rows give 108 / 2 + 4
    // = 58, and 83 give 50 / 2 + 4 = 29. The key decides whether the table scrolls at all: "Hand
    // Types Won/Lost" has 141 rows too and gets no scroll row.
    struct Case {
        const char* key;
        int rows;
        std::optional<int> scroll;
    } cases[] = {
        {"Running Count Won/Lost", 141, 58},
        {"Running Count Won/Lost", 140, 58}, // 57.5 to the even neighbour
        {"Running Count Won/Lost", 142, 58}, // 58.5 likewise
        {"True Count Won/Lost", 83, 29},
        {"Standard Deviations", 83, 29},
        {"Variances", 83, 29},
        {"Custom Side Bets", 83, 29},
        {"Hand Types Won/Lost", 141, std::nullopt},
        {"Running Count Won/Lost", 20, std::nullopt}, // (20-3-30)/2+4 is below 0
    };
    for (const Case& c : cases) {
        // Each pass registers type 50 again, so add has to replace the earlier builder; otherwise
        // the row count of the first case would stay in force.
        registry.add(50, Plain(c.rows, 9));
        view.tableType = 50;
        view.chartKey = c.key;
        EXPECT_EQ(Show().scrollRow, c.scroll) << c.key << " " << c.rows;
    }
}

TEST_F(RendererFixture, SortRunsInsteadOfTheMiddleScroll)
{
    registry.add(50, [](const StatsInput& in, StatsDisplay& d) {
        Plain(10, 9)(in, d);
        // "TOT" in the first column, right below the heading, marks a totals row. It moves the
        // sort base from 1 to 2.
        d.main.setText(2, 0, "TOT");
    });
    int calls = 0;
    registry.setSorter([&](TableModel& t, int mode, int col, int headerRow, int sortBase, const FormatLocale&) {
        ++calls;
        EXPECT_EQ(mode, 4);
        EXPECT_EQ(col, 5);
        EXPECT_EQ(headerRow, 1);
        EXPECT_EQ(sortBase, 2); // the totals row stays on top
        // The sorter gets the table by reference. The bold set here is looked for in the returned
        // display, which shows that the sorter worked on that table and that no later step wiped
        // its mark.
        t.setBold(headerRow, col, true);
    });
    view.tableType = 50;
    view.chartKey = "Running Count Won/Lost";
    view.sortMode = 4;
    view.sortCol = 5;
    StatsDisplay d = Show();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(d.scrollRow);
    EXPECT_TRUE(d.main.cell(1, 5).look.bold);
    EXPECT_EQ(d.sortBase, 2);
}

TEST_F(RendererFixture, SortToolCaptionsFollowTheHeading)
{
    registry.add(50, Plain(10, 9));
    view.tableType = 50;
    StatsDisplay d = Show();
    EXPECT_EQ(d.headerRow, 1);
    // Without a totals row the sort base is the heading row itself, the last row that stays in
    // place.
    EXPECT_EQ(d.sortBase, 1);
    EXPECT_EQ(d.sortTools[0].caption, "col 0");
    EXPECT_EQ(d.sortTools[3].caption, "group 3"); // empty in row 1: the group caption
    EXPECT_TRUE(d.sortTools[8].visible);
    EXPECT_FALSE(d.sortTools[9].visible);

    // A white cell at (1, 2) means the table has a single heading row.
    registry.add(51, [](const StatsInput& in, StatsDisplay& d) {
        Plain(10, 9)(in, d);
        d.main.setColours(1, 2, colour::White, colour::Black);
    });
    view.tableType = 51;
    d = Show();
    EXPECT_EQ(d.headerRow, 0);
    EXPECT_EQ(d.sortTools[0].caption, "group 0");

    // Wide tables offer the first six columns only.
    registry.add(52, Plain(10, 14));
    view.tableType = 52;
    d = Show();
    // With 14 columns there are more than the 13 tools; the 9-column table above still got a tool
    // for each column.
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(d.sortTools[c].visible, c < 6) << c;
    EXPECT_EQ(d.sortTools[5].caption, "col 5");
}

TEST_F(RendererFixture, BandLookCoversRowsTheLayoutAdds)
{
    registry.add(50, Plain(10, 9));
    view.tableType = 50;
    StatsDisplay d = Show();
    // Plain sets no colours, so the silver found here is added after the builder has run.
    EXPECT_EQ(d.main.cell(9, 0).look.back, colour::Silver); // the fixed column
    EXPECT_EQ(d.main.cell(1, 8).look.back, colour::Silver); // the heading rows
    EXPECT_FALSE(d.main.cell(5, 5).look.back);              // the body has no colour of its own
}

TEST(StatsConfig, ReadFromTheRecords)
{
    auto param = std::make_unique<SimParamRecord>();
    auto setup = std::make_unique<SimSetupRecord>();
    auto settings = std::make_unique<UserSettingsRecord>();
    param->setSimType(4);
    param->setPlayers(5);
    param->setHandsPerHour(60);
    param->setRounds(20000000);
    param->setUnitSize(3, 25);
    for (int s : {0, 1, 3, 4})
        setup->setSeatHands(s, 1);
    // Overwrites the single hand set in the loop. Index 2 is never set, which makes the third
    // player the one without hands.
    setup->setSeatHands(1, 2);
    settings->setSummaryColumns(11, -1);

    StatsConfig c = StatsConfigFrom(*param, *setup, *settings);
    EXPECT_EQ(c.simType, 4);
    EXPECT_EQ(c.seatCount, 5);
    EXPECT_EQ(c.summarySeats(), 5);
    EXPECT_EQ(c.roundsPerHour, 60);
    EXPECT_EQ(c.roundsRequested, 20000000);
    EXPECT_EQ(c.unitSize[3], 25);
    EXPECT_EQ(c.handsPerSeat[1], 2);
    EXPECT_EQ(c.hiddenSummaryCols[11], -1);
    // The neighbouring column stays 0, so the -1 landed at its own index and was not shifted.
    EXPECT_EQ(c.hiddenSummaryCols[10], 0);
    // The hands are by player: player 2 plays seat positions 2 and 3, player 3 (no hands) takes
    // no seat, players 4 and 5 sit at 4 and 5. The rows of the results are the players.
    EXPECT_EQ(ExtraHandSeats(c.handsPerSeat, c.seatCount),
              (std::array<bool, kSeats>{false, false, true, false, false, false, false}));

    // With simulation type 0 the summary has one seat, although the record still holds five
    // players.
    param->setSimType(0);
    EXPECT_EQ(StatsConfigFrom(*param, *setup, *settings).summarySeats(), 1);
}

// The seats of the second and later hands follow the players' hands, player after player: with
// more than one multi-hand player each later player sits behind every hand of the ones before.
TEST(StatsConfig, ExtraHandSeatsFollowThePlayers)
{
    using Seats = std::array<bool, kSeats>;
    // Positions are dealt out in player order, and each hand after a player's first is marked. For
    // {2, 3, 3} the players take 0-1, 2-4 and 5-7: positions 1, 3, 4 and 6 are marked, and the
    // eighth hand falls off the seven seats. Hands of players beyond the given count are ignored,
    // so {2, 2, 2} with one player marks only position 1.
    struct Case {
        const char* what;
        std::array<int, kSeats> hands;
        int players;
        Seats extra;
    } cases[] = {
        {"one hand each", {1, 1, 1, 1, 1, 1, 1}, 7, {}},
        {"two multi-hand players", {2, 1, 2, 0, 0, 0, 0}, 3, {false, true, false, false, true, false, false}},
        {"two players of three hands", {3, 3, 0, 0, 0, 0, 0}, 2, {false, true, true, false, true, true, false}},
        {"multi-hand players apart", {1, 2, 1, 2, 0, 0, 0}, 4, {false, false, true, false, false, true, false}},
        {"hands beyond the table", {2, 3, 3, 0, 0, 0, 0}, 3, {false, true, false, true, true, false, true}},
        {"players not counted", {2, 2, 2, 0, 0, 0, 0}, 1, {false, true, false, false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtraHandSeats(c.hands, c.players), c.extra) << c.what;
}

} // namespace
