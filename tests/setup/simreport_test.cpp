// The printed simulation report: seat label, configuration pages, statistics tables and the
// summary, from fixture grids and the declared set-up pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/format.h"
#include "setup/simreport.h"
#include "setup/setupform.h"
#include "setup/setupmodel.h"
#include "tests/userlocale.h"

namespace kel::rep {
namespace {

const ReportContext kCtx{"Kelvane", "Monday, December 14, 2026, 5:30 PM"};

std::vector<std::string> Tables(const ReportDocument& doc)
{
    std::vector<std::string> out;
    for (const Call& c : doc.calls())
        if (c.op == "table")
            out.push_back(c.arg);
    return out;
}

size_t Count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t i = s.find(what); i != std::string::npos; i = s.find(what, i + 1))
        ++n;
    return n;
}

TEST(SimReport, SeatLabels)
{
    auto pressed = [](std::initializer_list<int> on) {
        std::array<bool, 9> p{};
        for (int i : on)
            p[static_cast<size_t>(i)] = true;
        return p;
    };
    struct Case {
        std::array<bool, 9> pressed;
        int type;
        const char* label;
    } cases[] = {
        {pressed({0, 2}), 12, "Seat #1: 3: "},   {pressed({1, 8}), 12, "Player #2: "},
        {pressed({0, 7}), 12, "Table Totals: "}, {pressed({}), 12, "Seat #"},
        {pressed({8}), 3, "Player #"},           {pressed({0}), 0, ""},
        {pressed({0}), 16, ""},                  {pressed({7}), 17, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeatLabel(c.pressed, c.type), c.label) << c.type;
}

TEST(SimReport, ConfigurationPagesListEveryRule)
{
    setup::SetupModel m;
    setup::DeclareSetupControls(m);
    ReportDocument doc;
    SimReportInput in;
    in.configName = "  Sample  ";
    in.setup = &m;
    PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    const std::vector<std::string> t = Tables(doc);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].rfind("<3200|>500;Rounds per shoe|", 0), 0u);
    EXPECT_NE(t[0].find(";Your Seat|"), std::string::npos);
    // Nothing ticked: every rule after six spaces, the four fixed cells marked.
    const std::string& rules = t[1];
    EXPECT_EQ(Count(rules, "X   "), 4u);
    EXPECT_EQ(Count(rules, "X   DD on "), 3u);
    EXPECT_NE(rules.find("X   Split to "), std::string::npos);
    EXPECT_NE(rules.find("      Blackjack Wins All"), std::string::npos);
    EXPECT_NE(doc.DumpCalls().find("header |Sample\n"), std::string::npos);
    // The last row is drawn even when it does not end with ";".
    const ParsedTable parsed = ParseTableString(rules);
    size_t cells = 0;
    for (const auto& row : parsed.rows)
        cells += row.size();
    EXPECT_GE(cells, Count(rules, "      ") / 2);
    int drawn = 0;
    for (const Page& p : doc.pages())
        for (const DrawOp& o : p.ops)
            drawn += o.kind == DrawOp::Text && o.text.find("BB+1") != std::string::npos;
    EXPECT_EQ(drawn, 1);

    // Ticked rules, payoffs and the no-hole-card choice.
    m.setChecked("optx", 23, true);
    m.select("OptNH", 2);
    m.setChecked("optx", 80, true);
    m.setText("BonusP", 0, "15");
    const std::string ticked = RulesTableText(m);
    EXPECT_NE(ticked.find("X   " + m.get("optx", 23).label), std::string::npos);
    EXPECT_NE(ticked.find("X   Original Bets Only (OBO)"), std::string::npos);
    EXPECT_NE(ticked.find("      Blackjack Wins All"), std::string::npos);
    EXPECT_NE(ticked.find("X   " + m.get("optx", 80).label + " pays 15:10"), std::string::npos);
    m.setChecked("optx", 23, false);
    EXPECT_EQ(RulesTableText(m).find("X   Original Bets Only"), std::string::npos);
}

TEST(SimReport, RowDataAndColumnFormats)
{
    TableModel g(1, 7);
    struct Case {
        std::vector<std::string> cells;
        int type;
        bool data;
    } cases[] = {
        {{"row", "", "-", "0", "0.00", "", ""}, 12, false},
        {{"row", "", "-", "0", "1/2", "", ""}, 12, true},
        {{"row", "", "Word", "", "", "", ""}, 12, true},
        {{"row", " ", "", "", "", "", ""}, 12, true},
        {{"row", " ", "", "", "", "", ""}, 5, false},
        {{"row", "", "", "", "", "7", ""}, 5, false},  // column 5 is not looked at in table 5
        {{"row", "1,234", "", "", "", "", ""}, 12, true},
        {{"row", "0.0%", "$0.00", "", "", "", ""}, 12, false},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 7; ++i)
            g.setText(0, i, c.cells[static_cast<size_t>(i)]);
        EXPECT_EQ(RowHasData(g, 0, c.type), c.data) << c.cells[1] << c.cells[2] << c.cells[4] << " type " << c.type;
    }
    EXPECT_EQ(StatsColumnFormat(1, 7), "^1350|^1350|^1350|^1350|^1350|^1350|^1350;");
    EXPECT_EQ(StatsColumnFormat(1, 11), "^1050|^1250|^1250|^1350|^1250|^1250|^1350|^1100|^800;");
    EXPECT_EQ(StatsColumnFormat(103, 7), "^1350|^1350|^1350|^1350|^1350;");
    EXPECT_EQ(StatsColumnFormat(12, 5), "^1350|^1350|^1350|^1350|^1350;"); // a width without a format
    EXPECT_EQ(StatsColumnFormat(12, 20).substr(0, 5), "^515|");
}

// A table's figures are read as the user's locale writes them, whatever locale the C library
// runs under: a row of zeros in that form holds no data, a row with any other figure does.
TEST(SimReport, RowDataReadsTheFiguresInTheUsersLocale)
{
    for (const char* locale : kel::test::kNumberLocales) {
        for (const char* library : kel::test::kNumberLocales) {
            SCOPED_TRACE(std::string(locale) + ", the C library under " + library);
            kel::test::UserLocale under(locale);
            kel::test::ProcessLocale process(library);
            TableModel g(1, 5);
            auto row = [&](double a, double b, double c, double d) {
                g.setText(0, 0, "row");
                g.setText(0, 1, Format(a, "0.00"));
                g.setText(0, 2, Format(b, "Currency"));
                g.setText(0, 3, Format(c, "##0.0%"));
                g.setText(0, 4, Format(d, "#,##0.000"));
                return RowHasData(g, 0, 12);
            };
            EXPECT_FALSE(row(0, 0, 0, 0));
            EXPECT_TRUE(row(0.25, 0, 0, 0));
            EXPECT_TRUE(row(0, -12.5, 0, 0));
            EXPECT_TRUE(row(0, 0, 0.125, 0));
            EXPECT_TRUE(row(0, 0, 0, 1234.5));
        }
    }
}

TEST(SimReport, TableRowsBoldHeadingsAndAbbreviations)
{
    TableModel g(12, 4);
    g.setText(0, 0, "TC");
    g.setText(0, 1, "Advantage");
    g.setText(0, 2, "Win Including Ties");
    g.setText(0, 3, "Blackjacks");
    for (int c = 0; c < 4; ++c)
        g.cell(0, c).look.back = colour::Silver;
    for (int r = 1; r < 12; ++r) {
        g.setText(r, 0, std::to_string(r));
        g.setText(r, 1, r == 3 ? "0" : "Advantage");
        g.setText(r, 2, "1.5");
        g.cell(r, 2).look.back = colour::White;
    }
    g.cell(2, 2).look.back.reset(); // no colour of its own: bold
    SimReportInput in;
    in.tableType = 12;
    in.tableShown = 12;
    in.title = "True Count Won/Lost";
    in.help = "Help text.";
    in.optdoc = true;
    in.pressed[2] = true;
    in.G1 = &g;
    ReportDocument doc;
    PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    const std::string dump = doc.DumpCalls();
    EXPECT_NE(dump.find("paragraph Seat #3: True Count Won/Lost\n"), std::string::npos);
    EXPECT_NE(dump.find("paragraph Help text.\n"), std::string::npos);
    const std::vector<std::string> t = Tables(doc);
    ASSERT_EQ(t.size(), 12u); // one table per row
    // A width without a listed format is still printed, with every cell.
    EXPECT_EQ(t[0], "^1350|^1350|^1350|^1350;TC|Adv.|Win Inc Ties|BJs;");
    EXPECT_EQ(t[1], "^1350|^1350|^1350|^1350;1|Advantage|1.5|;");
    // Bold: the heading and row 2 (no colour of its own); row 1 plain.
    std::vector<std::string> boldBeforeTable;
    std::string bold = "off";
    for (const Call& c : doc.calls()) {
        if (c.op == "bold")
            bold = c.arg;
        if (c.op == "table")
            boldBeforeTable.push_back(bold);
    }
    EXPECT_EQ(boldBeforeTable[0], "on");
    EXPECT_EQ(boldBeforeTable[1], "off");
    EXPECT_EQ(boldBeforeTable[2], "on");
    EXPECT_EQ(boldBeforeTable[3], "off");
    EXPECT_EQ(boldBeforeTable[11], "off"); // rows 9 on keep the last setting

    // Cumulative tables: the note ends the description of 18, stands alone after that of 20.
    in.tableType = in.tableShown = 18;
    ReportDocument c18;
    PrintReport(kSimReport, c18, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    EXPECT_NE(c18.DumpCalls().find(std::string("paragraph Help text.") + kCumulativeNote + "\n"), std::string::npos);
    in.tableType = in.tableShown = 20;
    ReportDocument c20;
    PrintReport(kSimReport, c20, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    EXPECT_NE(c20.DumpCalls().find(std::string("paragraph Help text.\nparagraph ") + kCumulativeNote + "\n"),
              std::string::npos);
    in.optdoc = false;
    ReportDocument none;
    PrintReport(kSimReport, none, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    EXPECT_EQ(none.DumpCalls().find("Help text."), std::string::npos);
}

// The print shows what the table shows: no hidden row or column; a list of named counters (every
// row reported) keeps its rows whose value is empty; the heading rows, and only they, go over as
// headings (a totals row kept over the table is not one).
TEST(SimReport, PrintsTheRowsAndColumnsTheTableShows)
{
    TableModel g(7, 3);
    g.setFixed(3, 1);
    for (int c = 0; c < 3; ++c) {
        g.cell(0, c).look.back = colour::Silver;
        g.cell(1, c).look.back = colour::Silver;
        g.cell(2, c).look.back = colour::Yellow;
    }
    const char* rows[7][3] = {{"", "Insurance", "Insurance"}, {"TC", "Bet", "Rate"}, {"TOT", "12", "4"},
                              {"A", "1", "9"},                {"B", "", ""},       {"C", "5", "8"},
                              {"D", "", "7"}};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 3; ++c) {
            g.setText(r, c, rows[r][c]);
            if (r > 2)
                g.cell(r, c).look.back = colour::Green;
        }
    g.setRowHeight(5, 0); // row C hidden
    g.setColWidth(2, 0);  // the third column hidden
    SimReportInput in;
    in.tableType = in.tableShown = 130;
    in.title = "Miscellaneous Stats";
    in.G1 = &g;
    auto print = [&] {
        ReportDocument doc;
        PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
        std::vector<std::pair<std::string, bool>> out;
        for (const Call& c : doc.calls())
            if (c.op == "table")
                out.emplace_back(c.arg.substr(c.arg.find(';') + 1), c.heading);
        return out;
    };
    using Rows = std::vector<std::pair<std::string, bool>>;
    // Rows without a figure in a shown column (B, and D whose figure is hidden) are left out.
    EXPECT_EQ(print(), (Rows{{"|Insurance;", true}, {"TC|Bet;", true}, {"TOT|12;", false}, {"A|1;", false}}));
    g.setEveryRowReported(true);
    EXPECT_EQ(print(), (Rows{{"|Insurance;", true},
                             {"TC|Bet;", true},
                             {"TOT|12;", false},
                             {"A|1;", false},
                             {"B|;", false},
                             {"D|;", false}}));
    // Two columns as the table draws them, the label column aligned as the table aligns it.
    g.setColWidth(0, 4050);
    g.setColAlign(0, CellAlign::LeftCenter);
    g.setColWidth(1, 1500);
    EXPECT_EQ(PrintColumnFormat(130, g, PrintedColumns(g, 130)), "<4050|^1500;");
}

TEST(SimReport, SummaryPasses)
{
    TableModel g2(4, 17), g2b(9, 3), g4(6, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 17; ++c)
            g2.setText(r, c, " r" + std::to_string(r) + "c" + std::to_string(c) + " ");
    // A heading drawn over both heading rows, as the screen draws "Units" over "W/L".
    g2.setText(0, 6, "Units\rW/L");
    g2.setText(1, 6, "Units\rW/L");
    g2b.setText(0, 0, "Seat");
    g2b.setText(0, 1, "Playing Strategy");
    g2b.setText(0, 2, "Betting Strategy");
    for (int r = 1; r < 9; ++r)
        g2b.setText(r, 0, " " + std::to_string(r) + " ");
    for (int r = 2; r <= 5; ++r)
        g4.setText(r, 0, "Line " + std::to_string(r));
    SimReportInput in;
    in.tableType = in.tableShown = 0;
    in.title = "Summary";
    in.G2 = &g2;
    in.G2b = &g2b;
    in.G4 = &g4;
    ReportDocument doc;
    PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    const std::vector<std::string> t = Tables(doc);
    const std::string f = "^1150|^1150|^1150|^1150|^1150|^1150|^1150|^1150|^1150;";
    ASSERT_EQ(t.size(), 1u + 2 + 3 + 1 + 3 + 1);
    // Each of the two tables is headed by both heading rows of its columns (the group headings
    // over the column headings); a heading drawn over both rows stands once, in the lower one.
    EXPECT_EQ(t[0], f + "r0c0|r0c1|r0c2|r0c3|r0c4|r0c5||r0c7|r0c8;r1c0|r1c1|r1c2|r1c3|r1c4|r1c5|Units\rW/L|r1c7|r1c8;");
    EXPECT_EQ(t[3], f + "r0c0|r0c9|r0c10|r0c11|r0c12|r0c13|r0c14|r0c15|r0c16;"
                        "r1c0|r1c9|r1c10|r1c11|r1c12|r1c13|r1c14|r1c15|r1c16;");
    // The heading rows go over as headings, repeated where a table continues; the figures do not.
    std::vector<bool> headings;
    for (const Call& c : doc.calls())
        if (c.op == "table")
            headings.push_back(c.heading);
    EXPECT_EQ(headings, (std::vector<bool>{true, false, false, true, false, false, false, false, false, false, false}));
    EXPECT_EQ(t[1], f + "r2c0|r2c1| r2c2 | r2c3 | r2c4 | r2c5 | r2c6 | r2c7 | r2c8 ;");
    EXPECT_EQ(t[4], f + "r2c0|r2c9| r2c10 | r2c11 | r2c12 | r2c13 | r2c14 | r2c15 | r2c16 ;");
    EXPECT_EQ(t[6], "^600|<4200|<4200;Seat|Playing Strategy|Betting Strategy;");
    EXPECT_EQ(t[7], "^600|<4200|<4200;1||;");
    EXPECT_EQ(t[9], "^600|<4200|<4200;3||;"); // seat rows below both 8 and the rows of G2
    EXPECT_EQ(t[10], "^3200;Line 2;Line 3;Line 4;Line 5;");
    EXPECT_NE(doc.DumpCalls().find("paragraph Totals\n"), std::string::npos);
}

TEST(SimReport, FailedStartDrawsNothing)
{
    SimReportInput in;
    ReportDocument doc;
    doc.failNextStart();
    PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
    EXPECT_EQ(doc.pageCount(), 0);
    EXPECT_EQ(doc.DumpCalls().find("picture"), std::string::npos);
}

// The report options' orientation is the document's, over the page set-up's; without a choice
// the page set-up's stands.
TEST(SimReport, OrientationOfTheReportOptions)
{
    struct Case {
        int setupOrientation, chosen;
        bool landscape;
    } cases[] = {{0, 1, true}, {1, 0, false}, {1, -1, true}, {0, -1, false}};
    for (const Case& c : cases) {
        SimReportInput in;
        in.tableType = in.tableShown = 12;
        in.title = "True Count Won/Lost";
        in.orientation = c.chosen;
        PageSetup setup;
        setup.orientation = c.setupOrientation;
        ReportDocument doc(setup);
        PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
        ASSERT_GT(doc.pageCount(), 0);
        EXPECT_EQ(doc.orientation() == 1, c.landscape) << c.setupOrientation << " " << c.chosen;
        EXPECT_EQ(doc.pages()[0].width > doc.pages()[0].height, c.landscape) << c.setupOrientation << " " << c.chosen;
    }
}

} // namespace
} // namespace kel::rep
