// The printed Vantor reports over a fixture calculation and fixture grids.
#include <gtest/gtest.h>

#include "tests/print/golden.h"
#include "vantor/vantorreports.h"
#include "tests/vantor/fixture.h"
#include "vantor/summary.h"

namespace kel::rep {
namespace {

// Runs the report printers into a recording ReportDocument and checks what it holds afterwards.
// Most tests pass a printer callback to PrintReport; the book table test prepares the document
// with SetupPrinter and calls its printer directly. Checks work at three levels: the recorded
// calls as dumped text, the last table string parsed back into cells, and the text operations
// drawn on the pages. The fixed date in the shared context keeps the output the same from run to
// run.
const ReportContext kCtx{"Kelvane", "Monday, December 14, 2026, 5:30 PM"};

// Overwrites the result at each "table" call, so the last one wins; a document without such a call
// gives an empty string.
std::string LastTable(const ReportDocument& doc)
{
    std::string t;
    for (const Call& c : doc.calls())
        if (c.op == "table")
            t = c.arg;
    return t;
}

// The right part of each page's footer.
std::vector<std::string> FooterRights(const ReportDocument& doc)
{
    std::vector<std::string> out;
    // Results come in page order, then drawing order. Text counts as footer when its top lies at
    // or below the page height less the bottom margin, so right-aligned table cells above that
    // line are left out.
    for (const Page& p : doc.pages())
        for (const DrawOp& o : p.ops)
            if (o.kind == DrawOp::Text && o.align == HAlign::Right && o.r.y >= p.height - doc.marginBottom())
                out.push_back(o.text);
    return out;
}

TEST(VantorReports, ConditionReportOfAFixtureCalculation)
{
    const auto g = test::CountStatsGame();
    const test::CalcRun run = test::RunDocalc(*g, [](VantorViewState& s) {
        WriteVantorGridHeads(s);
        s.manualMinBet = true;
        s.bankroll = 2000;
        s.custBets[2] = 10;
        s.custBets[3] = 20;
        s.custBets[4] = 40;
        s.custBets[5] = 10;
        s.custEdited = true;
        s.XP(13).value = 75;
        s.XP(vantorxp::Spread).value = 8;
    });
    ASSERT_TRUE(run.outcome.completed);
    // The run is const, so the view is copied; the copy's column width is changed further down.
    VantorViewState s = run.view;
    ConditionReportInput in = ConditionInputOf(s, "Vantor It! - Fixture run", "S17 DAS", "Six", "13.5%", "1", "2000");
    ReportDocument doc;
    PrintReport(kConditionReport, doc, [&](ReportDocument& d) { PrintZrQVReport(d, in, kCtx); });
    EXPECT_TRUE(kel::test::MatchesGolden(doc.DumpCalls(), "condition_report.txt"));

    // Hidden columns of GB are left out, at most ten are printed; GCB adds a column to GA.
    EXPECT_EQ(ParseTableString(ResultsTableText(s.gb)).rows[0].size(), 10u);
    // Width 0 hides grid column 1, so printed cell 1 must now come from grid column 2 of the same
    // row.
    s.gb.setColWidth(1, 0);
    EXPECT_EQ(ParseTableString(ResultsTableText(s.gb)).rows[2][1], s.gb.text(2, 2));
    const ParsedTable perCount = ParseTableString(PerCountTableText(s.ga, s.gcb));
    EXPECT_EQ(perCount.rows.size(), static_cast<size_t>(s.ga.rows()));
    EXPECT_EQ(perCount.rows[4].size(), static_cast<size_t>(s.ga.cols() + 1));
}

TEST(VantorReports, ConditionTableRows)
{
    ConditionReportInput in;
    in.rules = "H17";
    in.decks = "Double";
    in.roundsChecked = true;
    // Rounds ticked but not enabled still prints the penetration row, here 70 with the percent
    // sign added.
    in.roundsEnabled = false;
    in.penetrationValue = "70";
    in.roundsValue = "30";
    in.function = 2;
    in.kellyText = "half";
    in.bankrollText = "10,000";
    in.handsPerHour = "100";
    in.spread = "12";
    in.twoHands = true;
    EXPECT_EQ(ConditionTableText(in), "<2000|>1900;Rules|H17;Decks|Double;Penetration|70%;Set Kelly|half;"
                                      "Hands/Hour|100;Spread|12;Hands|2;Bankroll|10,000;");
    // The same input is reused, so the old penetration and Kelly texts are still set. Enabled
    // rounds replace Penetration with Rounds, and function 1 prints Set RoR in place of Set Kelly.
    // The risk text brings its own percent sign.
    in.roundsEnabled = true;
    in.function = 1;
    in.riskText = "5%";
    in.backCounting = true;
    in.backCountEntry = "1";
    in.twoHands = false;
    EXPECT_EQ(ConditionTableText(in), "<2000|>1900;Rules|H17;Decks|Double;Rounds|30;Set RoR|5%;Hands/Hour|100;"
                                      "Spread|12;Backcounting|1;Hands|1;Bankroll|10,000;");
}

TEST(VantorReports, SummaryIsLandscapeWithEveryRowOfTheGrid)
{
    // Two heading rows and 21 data rows; two label columns, then seven S17 columns (2 to 8) and
    // eight H17 columns (9 to 16).
    TableModel gs(23, 17);
    for (int c = 2; c <= 8; ++c)
        gs.setText(0, c, "S17");
    for (int c = 9; c <= 16; ++c)
        gs.setText(0, c, "H17");
    const char* variants[] = {"", "", "S17", "DAS", "DAS", "LS", "LS", "DAS LS", "DAS LS",
                              "H17", "H17", "DAS", "DAS", "LS", "LS", "DAS LS", "DAS LS"};
    for (int c = 0; c < 17; ++c)
        gs.setText(1, c, variants[c]);
    for (int r = 2; r < 23; ++r) {
        gs.setText(r, 0, std::to_string(60 + r) + "%");
        gs.setText(r, 1, "1-" + std::to_string(r));
        for (int c = 2; c < 17; ++c)
            gs.setText(r, c, std::to_string(r * 17 + c));
    }
    // The title is 60 blanks, which must be trimmed: the header expected below ends in a single
    // space.
    VantorSummaryInput in{std::string(60, ' '), "Six", "Win Rate", &gs};
    ReportDocument doc;
    PrintReport(kVantorSummaryReport, doc, [&](ReportDocument& d) { PrintVantorSummary(d, in, kCtx); });
    EXPECT_EQ(doc.orientation(), 1);
    EXPECT_GT(doc.pages()[0].width, doc.pages()[0].height);
    const std::string dump = doc.DumpCalls();
    EXPECT_NE(dump.find("header |Vantor It! Summary \n"), std::string::npos);
    EXPECT_NE(dump.find("paragraph Six Deck Win Rate\n"), std::string::npos);
    const ParsedTable t = ParseTableString(LastTable(doc));
    EXPECT_EQ(t.format.size(), 17u);
    ASSERT_EQ(t.rows.size(), 23u);
    // Columns 2 and 8 are the two ends of the S17 group, so the repeated heading has to survive in
    // both.
    EXPECT_EQ(t.rows[0][2], "S17");
    EXPECT_EQ(t.rows[0][8], "S17");
    EXPECT_EQ(FooterRights(doc), std::vector<std::string>{"Page 1"});
}

TEST(VantorReports, BetReportFormatsAndPageBreaks)
{
    EXPECT_EQ(ParseTableString(VantorBetFormat(24)).format.size(), 24u);
    EXPECT_EQ(ParseTableString(VantorBetFormat(19)).format.size(), 19u);
    // 21 columns have no format of their own and get the one for 19.
    EXPECT_EQ(VantorBetFormat(21), VantorBetFormat(19));
    // A long bets grid: every row printed, the heading row again on each later page.
    TableModel gop(90, 19);
    gop.setText(0, 0, "Crds");
    // Columns 1 to 14 are headed -3 to 10.
    for (int c = 1; c <= 14; ++c)
        gop.setText(0, c, std::to_string(c - 4));
    const char* tail[] = {"Risk", "W/R", "DI", "Score"};
    for (int c = 15; c < 19; ++c)
        gop.setText(0, c, tail[c - 15]);
    // Row times 100 plus column is different in every cell, as there are only 19 columns; the last
    // row starts with 89 * 100 = 8900.
    for (int r = 1; r < 90; ++r)
        for (int c = 0; c < 19; ++c)
            gop.setText(r, c, std::to_string(r * 100 + c));
    VantorBetInput in{"Fixture run", "Six", "S17 DAS", &gop};
    ReportDocument doc;
    PrintReport(kVantorBetReport, doc, [&](ReportDocument& d) { PrintVantorBets(d, in, kCtx); });
    EXPECT_EQ(doc.orientation(), 0);
    EXPECT_NE(doc.DumpCalls().find("header |Vantor It! Bet Report Fixture run\n"), std::string::npos);
    // One heading and 89 bet rows. Headings repeated on later pages are drawn by the page layout
    // and are not part of the table string.
    EXPECT_EQ(ParseTableString(LastTable(doc)).rows.size(), 90u);
    // With a single page the loop below would check nothing.
    ASSERT_GE(doc.pageCount(), 2);
    // Page indexes start at 0, so 1 is the second page.
    for (int p = 1; p < doc.pageCount(); ++p) {
        const auto& ops = doc.pages()[static_cast<size_t>(p)].ops;
        auto first = std::find_if(ops.begin(), ops.end(), [](const DrawOp& o) { return o.kind == DrawOp::Text; });
        ASSERT_NE(first, ops.end());
        EXPECT_EQ(first->text, "Crds") << "page " << p + 1;
    }
    // Every page numbered at the right of its footer.
    std::vector<std::string> numbers;
    for (int p = 1; p <= doc.pageCount(); ++p)
        numbers.push_back("Page " + std::to_string(p));
    // Comparing whole lists also proves that no page has a second right-hand footer text.
    EXPECT_EQ(FooterRights(doc), numbers);
    int lastRowDrawn = 0;
    // Counts exact matches, so a last row that was lost or drawn twice at a page break fails.
    for (const Page& p : doc.pages())
        for (const DrawOp& o : p.ops)
            lastRowDrawn += o.kind == DrawOp::Text && o.text == "8900";
    EXPECT_EQ(lastRowDrawn, 1);

    // A grid with only its heading row still prints a table of one row, and an empty title leaves
    // the header's trailing space.
    TableModel headOnly(1, 19);
    VantorBetInput one{"", "Six", "S17", &headOnly};
    ReportDocument d1;
    PrintReport(kVantorBetReport, d1, [&](ReportDocument& d) { PrintVantorBets(d, one, kCtx); });
    EXPECT_EQ(ParseTableString(LastTable(d1)).rows.size(), 1u);
    EXPECT_NE(d1.DumpCalls().find("header |Vantor It! Bet Report \n"), std::string::npos);
}

} // namespace
} // namespace kel::rep

namespace kel::rep {
namespace {

// The reference-book table's print: landscape, bold, the rule-set text, then every cell as shown
// (a heading's line break prints as a blank); a printer that cannot start prints nothing.
TEST(VantorReports, BookTablePrintsTheGridUnderTheRules)
{
    TableModel ga(3, 25);
    ga.setText(0, 9, "Play\rAll");
    ga.setText(2, 9, "PA Opt. (1-8)");
    ga.setText(2, 24, "12.5");
    ReportDocument doc;
    SetupPrinter(doc);
    ASSERT_TRUE(PrintVantorBookTable(doc, "  S17 DAS ", ga));
    // The printer ends the document itself; the caller does not.
    EXPECT_TRUE(doc.ended());
    EXPECT_EQ(doc.orientation(), 1);
    const std::string dump = doc.DumpCalls();
    EXPECT_NE(dump.find("paragraph S17 DAS\n"), std::string::npos) << dump;
    const ParsedTable t = ParseTableString(LastTable(doc));
    EXPECT_EQ(t.format.size(), 25u);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0][9], "Play All");
    EXPECT_EQ(t.rows[2][9], "PA Opt. (1-8)");
    EXPECT_EQ(t.rows[2][24], "12.5");

    // Rows and columns hidden on screen (size 0) are not printed.
    ga.setText(0, 0, "4.5/6 S17 DAS");
    ga.setRowHeight(0, 0);
    ga.setColWidth(3, 0);
    ReportDocument hidden;
    SetupPrinter(hidden);
    ASSERT_TRUE(PrintVantorBookTable(hidden, "S17", ga));
    const ParsedTable shown = ParseTableString(LastTable(hidden));
    EXPECT_EQ(shown.format.size(), 24u);
    // Grid row 0 is hidden, so grid row 2 is printed as row 1.
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[1][8], "PA Opt. (1-8)"); // column 9, one hidden column to its left
    // The rules text passed in is plain "S17", so "4.5/6" could only have come from the hidden
    // row.
    EXPECT_EQ(hidden.DumpCalls().find("4.5/6"), std::string::npos);

    ReportDocument refused;
    // Must be set before printing, as it makes the next start fail. The refused document must not
    // be left open.
    refused.failNextStart();
    EXPECT_FALSE(PrintVantorBookTable(refused, "S17", ga));
    EXPECT_FALSE(refused.open());
}

} // namespace
} // namespace kel::rep
