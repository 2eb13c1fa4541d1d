// The recording print layer: table strings, pagination, wrapping and the shared report steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "print/document.h"
#include "print/printlayer.h"
#include "tests/print/wordcheck.h"

namespace kel::rep {
namespace {

// The heights and tops of every text and box in the body of every page (the frame lies outside).
void ExpectInsideBody(const ReportDocument& doc, const PageSetup& s = {})
{
    for (size_t p = 0; p < doc.pages().size(); ++p) {
        const Page& page = doc.pages()[p];
        for (const DrawOp& o : page.ops) {
            if (o.kind == DrawOp::Picture)
                continue;
            const bool frame = o.r.y < s.marginTop - 100 || o.r.y >= page.height - s.marginBottom;
            if (frame)
                continue;
            EXPECT_LE(o.r.y + o.r.h, page.height - s.marginBottom) << "page " << p + 1 << ": " << o.text;
            EXPECT_GE(o.r.y, s.marginTop) << "page " << p + 1 << ": " << o.text;
            if (o.kind == DrawOp::Text) {
                EXPECT_LE(TextWidth(o.text, o.font), o.r.w) << o.text;
            }
        }
    }
}

std::vector<std::string> Texts(const Page& p)
{
    std::vector<std::string> out;
    for (const DrawOp& o : p.ops)
        if (o.kind == DrawOp::Text)
            out.push_back(o.text);
    return out;
}

TEST(TableString, RowsFormatsAndTheUnterminatedLastRow)
{
    struct Case {
        const char* text;
        size_t columns, rows;
        const char* lastRow; // cells joined by "/"
    } cases[] = {
        {"<800|^800;|2|3;", 2, 1, "/2/3"},
        {"<3500|<3500|<3500;X   a|b|c;      d|", 3, 2, "      d/"}, // rules table: the last row ends with "|"
        {"^600;a;b;c", 1, 3, "c"},
        {"^600|^2000;", 2, 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        const ParsedTable t = ParseTableString(c.text);
        EXPECT_EQ(t.format.size(), c.columns) << c.text;
        ASSERT_EQ(t.rows.size(), c.rows) << c.text;
        if (c.rows) {
            std::string joined;
            for (size_t i = 0; i < t.rows.back().size(); ++i)
                joined += (i ? "/" : "") + t.rows.back()[i];
            EXPECT_EQ(joined, c.lastRow) << c.text;
        }
    }
}

TEST(TableString, HeaderAndFooterParts)
{
    const FrameParts a = SplitFrame("|Hi-Lo", 3);
    EXPECT_EQ(a.left, "");
    EXPECT_EQ(a.centre, "Hi-Lo");
    const FrameParts b = SplitFrame("Orvantis Simulator Kelvane V3.1||Page %d", 12);
    EXPECT_EQ(b.left, "Orvantis Simulator Kelvane V3.1");
    EXPECT_EQ(b.centre, "");
    EXPECT_EQ(b.right, "Page 12");
}

// The right part of each page's footer.
std::vector<std::string> FooterRights(const ReportDocument& doc)
{
    std::vector<std::string> out;
    for (const Page& p : doc.pages())
        for (const DrawOp& o : p.ops)
            if (o.kind == DrawOp::Text && o.align == HAlign::Right && o.r.y >= p.height - doc.marginBottom())
                out.push_back(o.text);
    return out;
}

TEST(TableString, EachPageFooterCarriesItsOwnNumber)
{
    for (const int first : {1, 5}) {
        ReportDocument doc;
        doc.setFirstPageNumber(first); // a document that continues a print
        StartReport(doc, "Simulator", "|Sample", "Orvantis Simulator Kelvane V3.1||Page %d");
        doc.paragraph("one");
        doc.newPage();
        doc.paragraph("two");
        doc.newPage();
        doc.paragraph("three");
        doc.endDoc();
        const std::vector<std::string> expected = {"Page " + std::to_string(first), "Page " + std::to_string(first + 1),
                                                   "Page " + std::to_string(first + 2)};
        EXPECT_EQ(FooterRights(doc), expected);
    }
}

TEST(PrintLayer, WordsWiderThanTheirColumnBreakAfterASlash)
{
    const FontSpec bold10{"Arial", 10, true, false};
    // 660 twips: the text room of a 780-twip column of the statistics tables.
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Win/Lose", 660, {"Win/", "Lose"}},
        {"Win/Lose", 2000, {"Win/Lose"}},
        {"Total Win/Lose", 660, {"Total", "Win/", "Lose"}},
        {"Total Win/Lose", 1300, {"Total", "Win/Lose"}}, // a word that fits its box moves down whole
        {"Hit-Stand", 700, {"Hit-", "Stand"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapText(c.text, bold10, c.width), c.lines) << c.text << " in " << c.width;
    // A leading sign is no break, and a piece still too wide is cut with nothing lost.
    const std::vector<std::string> cut = WrapText("-1234567890/12", bold10, 400);
    std::string joined;
    for (const std::string& l : cut) {
        EXPECT_LE(TextWidth(l, bold10), 400) << l;
        joined += l;
    }
    EXPECT_EQ(joined, "-1234567890/12");
    EXPECT_NE(cut[0], "-");

    // The running-count table's heading rows as the report prints them in its larger font: no
    // heading is cut inside a word ("Win/Lose" breaks at its "/", "WinRate" takes the padding).
    ReportDocument doc;
    doc.startDoc();
    doc.setFontSize(10);
    doc.setBold(true);
    const std::string format = "^600|^900|^900|^900|^900|^900|^900|^900|^900|^900|^900|^1000;";
    doc.table(format + "|Hands|Hands|Hands|Hands||$/Hour|$/Hour|Adv.|Adv.|Adv.|Adv.;");
    doc.table(format + "|Win|Lose|Tie|Total|Win/Lose|Action|WinRate|TBA|IBA|S. E.|Var.;");
    const std::vector<std::string> texts = Texts(doc.pages()[0]);
    const std::vector<std::string> expected = {"Win", "Lose", "Tie", "Total", "Win/", "Lose", "Action",
                                               "WinRate", "TBA", "IBA", "S. E.", "Var."};
    ASSERT_GE(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.end() - 12, texts.end()), expected);
    ExpectInsideBody(doc);
}

// A word of a table heading is never cut inside: the first row of a grid widens its columns into
// the room the page leaves; where there is none (or not enough) the cell steps its font down.
TEST(PrintLayer, HeadingWordsAreNeverCut)
{
    struct Case {
        const char* what;
        std::string format;
        int points;
        bool bold;
        std::vector<std::string> rows; // each handed over as a table of its own
        std::string word;              // must be drawn whole
        bool widened;                  // its column grew (else its font stepped down)
    } cases[] = {
        {"statistics table of 14 columns, no room beside it",
         "^500|^500|^780|^780|^780|^780|^780|^780|^780|^780|^780|^780|^780|^800;", 10, true,
         {"Insurance|Hands|Hands|Hands|Hands|Hands|Hands|Hands|Hands|Hands|Hands|Hands|Hands|Hands;"}, "Insurance",
         false},
        {"hand types table wider than the page",
         "^1050|^1250|^1250|^1350|^1250|^1250|^1350|^1100|^800;", 10, true,
         {"|Hands|Hands|Hands|Hands|Units|Units|Adv.|Adv.;", "|Total|Won|Lost|Tied|Percentages|Won/Lost|Percent|S. D.;"},
         "Percentages", false},
        {"condition report results, room beside the table",
         "^900|^900|^900|^900|^900|^900|^900|^900|^900|^900;", 8, false,
         {"|Average\rBet|Results|Results|Results|Std Dev|Performance|Performance|Performance|Performance;",
          "Bets|Average\rBet|%W/L|WinRate|$/Hr.|Hand|DI|c-SCORE|CE|N0;", "Optimal|12|1.2|3.4|5.6|7|0.3|12.5|1.1|900;"},
         "Performance", true},
    };
    for (const Case& c : cases) {
        ReportDocument doc;
        doc.startDoc();
        SetupPrinter(doc);
        doc.setTextAlign(1);
        doc.setFontSize(c.points);
        doc.setBold(c.bold);
        for (const std::string& row : c.rows)
            doc.table(c.format + row);
        doc.endDoc();
        EXPECT_EQ(kel::test::CutWords(doc), std::vector<std::string>{}) << c.what;
        ExpectInsideBody(doc); // every text fits the box it is drawn in
        int drawn = 0;
        for (const DrawOp& o : doc.pages()[0].ops) {
            if (o.kind != DrawOp::Text || o.text != c.word)
                continue;
            ++drawn;
            if (c.widened) {
                EXPECT_EQ(o.font.points, c.points) << c.what;
                EXPECT_GT(o.r.w, 900) << c.what;
            } else {
                EXPECT_LT(o.font.points, c.points) << c.what;
                EXPECT_GE(o.font.points, kMinCellPoints) << c.what;
            }
        }
        EXPECT_GT(drawn, 0) << c.what << ": " << c.word << " not drawn whole";
    }
}

TEST(PrintLayer, ReplaceAllAndCellIndex)
{
    struct Case {
        std::string text, find, replacement, expected;
    } cases[] = {
        {"Advantage|Advantage;", "Advantage", "Adv.", "Adv.|Adv.;"},
        {"no match", "Advantage", "Adv.", "no match"},
        {"Win Including Ties", "Including Ties", "Inc Ties", "Win Inc Ties"},
        {"aaa", "a", "aa", "aaaaaa"}, // a replacement holding the searched text ends
    };
    for (Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.expected);
    EXPECT_EQ(ReportCellIndex(14, 2, 3), 31);
}

TEST(PrintLayer, TallTableContinuesWithItsHeadingOnTheNextPage)
{
    ReportDocument doc;
    doc.startDoc();
    SetupPrinter(doc);
    doc.setFontSize(10);
    doc.setBold(true);
    doc.table("<1200|^800;|Count;"); // the heading, handed over as a table of its own
    doc.setBold(false);
    std::string t = "<1200|^800;";
    for (int i = 1; i <= 120; ++i)
        t += "row " + std::to_string(i) + "|" + std::to_string(i * 7) + ";";
    doc.table(t);
    doc.endDoc();
    ASSERT_GE(doc.pageCount(), 2);
    for (int p = 1; p < doc.pageCount(); ++p) {
        const std::vector<std::string> texts = Texts(doc.pages()[static_cast<size_t>(p)]);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0], "Count") << "page " << p + 1; // heading first (the empty cell draws nothing)
    }
    // Every row is drawn exactly once, the last one included.
    int rows = 0;
    for (const Page& p : doc.pages())
        for (const std::string& s : Texts(p))
            rows += s.rfind("row ", 0) == 0;
    EXPECT_EQ(rows, 120);
    ExpectInsideBody(doc);
}

// A table of two heading rows (a group heading over the column headings), handed over as heading
// rows one table at a time as the statistics report does: every page it continues on starts with
// both heading rows, in their order; a totals row handed over after them is not repeated. The
// calls are marked as headings.
TEST(PrintLayer, EveryHeadingRowIsRepeatedOnContinuedPages)
{
    ReportDocument doc;
    doc.startDoc();
    SetupPrinter(doc);
    doc.setFontSize(10);
    const std::string f = "^600|^1000|^1000;";
    doc.setBold(true);
    doc.tableHeading(f + "|Insurance|Insurance;");
    doc.tableHeading(f + "TC|Bet|Rate;");
    doc.setBold(false);
    doc.table(f + "TOT|999|1;");
    for (int i = 1; i <= 150; ++i)
        doc.table(f + "R" + std::to_string(i) + "|" + std::to_string(i * 7) + "|2;");
    doc.endDoc();
    ASSERT_GE(doc.pageCount(), 3);
    for (int p = 0; p < doc.pageCount(); ++p) {
        const std::vector<std::string> texts = Texts(doc.pages()[static_cast<size_t>(p)]);
        ASSERT_GE(texts.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 5),
                  (std::vector<std::string>{"Insurance", "Insurance", "TC", "Bet", "Rate"}))
            << "page " << p + 1;
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "TOT"), p == 0 ? 1 : 0) << "page " << p + 1;
    }
    int rows = 0;
    for (const Page& p : doc.pages())
        for (const std::string& s : Texts(p))
            rows += s.size() > 1 && s[0] == 'R' && std::isdigit(static_cast<unsigned char>(s[1]));
    EXPECT_EQ(rows, 150);
    ExpectInsideBody(doc);
    EXPECT_NE(doc.DumpCalls().find("table (heading) " + f + "TC|Bet|Rate;\n"), std::string::npos);
}

// A heading table handed over with its equal neighbours joined draws each group heading once, in
// one cell as wide as the columns it heads; blank cells and differing texts stay apart, and so
// does every cell of a table that is not joined. A page the grid continues on repeats the joined
// heading, and the HTML copy spans it with colspan.
TEST(PrintLayer, AJoinedHeadingSpansTheColumnsItHeads)
{
    const std::string f = "^600|^1000|^1000|^1000|^1000|^1000;";
    struct Case {
        const char* what;
        std::string row;
        bool joined;
        std::vector<int> widths; // of the boxes of the heading row, left to right
        std::vector<std::string> texts;
    } cases[] = {
        {"group headings joined", "|Hands|Hands|Hands|Adv.|Adv.;", true, {600, 3000, 2000}, {"Hands", "Adv."}},
        {"blanks stay apart", "||Hands|Hands||;", true, {600, 1000, 2000, 1000, 1000}, {"Hands"}},
        {"not joined", "|Hands|Hands|Hands|Adv.|Adv.;", false, {600, 1000, 1000, 1000, 1000, 1000},
         {"Hands", "Hands", "Hands", "Adv.", "Adv."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportDocument doc;
        doc.startDoc();
        SetupPrinter(doc);
        doc.setFontSize(10);
        doc.setBold(true);
        doc.tableHeading(f + c.row, c.joined);
        doc.setBold(false);
        for (int i = 1; i <= 150; ++i)
            doc.table(f + "R" + std::to_string(i) + "|1|2|3|4|5;");
        doc.endDoc();
        ASSERT_GE(doc.pageCount(), 2);
        for (const Page& page : doc.pages()) {
            // The heading row: the boxes at the top of the grid on the page.
            int top = -1;
            std::vector<int> widths;
            std::vector<std::string> texts;
            for (const DrawOp& o : page.ops) {
                if (o.kind == DrawOp::Box && (top < 0 || o.r.y == top)) {
                    top = o.r.y;
                    widths.push_back(o.r.w);
                } else if (o.kind == DrawOp::Text && top >= 0 && o.r.y > top && o.r.y < top + 200) {
                    texts.push_back(o.text);
                }
            }
            EXPECT_EQ(widths, c.widths);
            EXPECT_EQ(texts, c.texts);
        }
        ExpectInsideBody(doc);
        const std::string html = doc.Html();
        EXPECT_EQ(html.find("<td colspan=\"3\">Hands</td><td colspan=\"2\">Adv.</td>") != std::string::npos,
                  c.joined && c.widths.size() == 3)
            << html.substr(0, 600);
    }
}

// A strategy table near the foot of a page: its title, its header row and at least the first
// kKeepRows rows share a page, wherever on the page the table begins; every page it continues on
// starts with the header row; every row is drawn once.
TEST(PrintLayer, ATablesHeadingStaysWithItsFirstRows)
{
    const std::string format = "<800|^800|^800|^800;";
    const int rows = 8;
    int breaksSeen = 0;
    for (int room = 200; room <= 3600; room += 100) {
        ReportDocument doc;
        doc.startDoc();
        SetupPrinter(doc);
        doc.setTextAlign(1);
        doc.setCurrentY(doc.pageHeight() - doc.marginBottom() - room);
        doc.setFontSize(16);
        doc.setBold(true);
        doc.paragraph("");
        doc.paragraph("Soft Double Down");
        doc.setFontSize(12);
        doc.paragraph("");
        doc.setFontSize(10);
        doc.table(format + "|2|3|X;");
        doc.setBold(false);
        std::string body = format;
        for (int r = 1; r <= rows; ++r)
            body += "A" + std::to_string(r) + "|Double|Double|;";
        doc.table(body);
        doc.paragraph("");
        doc.endDoc();

        int drawnRows = 0;
        bool titleSeen = false;
        for (size_t p = 0; p < doc.pages().size(); ++p) {
            const std::vector<std::string> texts = Texts(doc.pages()[p]);
            int here = 0;
            for (const std::string& t : texts)
                here += t.size() >= 2 && t[0] == 'A' && std::isdigit(static_cast<unsigned char>(t[1]));
            drawnRows += here;
            const bool title = std::find(texts.begin(), texts.end(), "Soft Double Down") != texts.end();
            if (title) {
                titleSeen = true;
                breaksSeen += p > 0;
                EXPECT_GE(here, std::min(kKeepRows, rows)) << "room " << room << ": title on page " << p + 1;
                EXPECT_NE(std::find(texts.begin(), texts.end(), "X"), texts.end()) << "room " << room;
            } else if (here > 0) {
                ASSERT_GE(texts.size(), 3u);
                EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
                          (std::vector<std::string>{"2", "3", "X"}))
                    << "room " << room << ": page " << p + 1 << " continues without its header row";
            }
        }
        EXPECT_TRUE(titleSeen) << "room " << room;
        EXPECT_EQ(drawnRows, rows) << "room " << room;
        ExpectInsideBody(doc);
    }
    EXPECT_GT(breaksSeen, 0); // some starting points sent the whole block to the next page
}

TEST(PrintLayer, TablesWithoutLinesDoNotRepeatTheirFirstRow)
{
    ReportDocument doc;
    doc.startDoc();
    doc.setFontSize(10);
    doc.setTableBorder(0);
    std::string t = "<3500|<3500;";
    for (int i = 0; i < 150; ++i)
        t += "rule " + std::to_string(i) + "|x;";
    doc.table(t);
    doc.endDoc();
    ASSERT_GE(doc.pageCount(), 2);
    EXPECT_EQ(Texts(doc.pages()[1])[0].rfind("rule ", 0), 0u);
    EXPECT_NE(Texts(doc.pages()[1])[0], "rule 0");
}

TEST(PrintLayer, AHeadingIsNotLeftAloneAtThePageBottom)
{
    ReportDocument doc;
    doc.startDoc();
    doc.setFontSize(10);
    doc.setCurrentY(doc.pageHeight() - doc.marginBottom() - 300); // room for one row only
    doc.table("^800|^800;A|B;");
    doc.table("^800|^800;1|2;");
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_TRUE(Texts(doc.pages()[0]).empty());
    EXPECT_EQ(Texts(doc.pages()[1]), (std::vector<std::string>{"A", "B", "1", "2"}));
}

// A bold heading paragraph (with the empty lines after it) never ends a page: when the table,
// paragraph or further heading line under it starts a new page, the heading moves there too.
// Body text ends the heading, and a heading already at the top of its page stays.
TEST(PrintLayer, AHeadingParagraphMovesToThePageOfWhatFollowsIt)
{
    struct Case {
        const char* name;
        std::function<void(ReportDocument&)> after; // what follows the heading
    } cases[] = {
        {"a table", [](ReportDocument& d) { d.table("^2000|^2000;A|B;1|2;3|4;5|6;"); }},
        {"body text", [](ReportDocument& d) { d.setBold(false); d.paragraph("Body"); }},
        {"a two-line heading", [](ReportDocument& d) { d.paragraph("Second heading line"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportDocument doc;
        doc.startDoc();
        doc.setFontSize(10);
        // Fill the page until a 16-point line and an empty 10-point line fit, and nothing more.
        const int room16 = 16 * 24, room10 = 10 * 24;
        while (doc.currentY() + room16 + 2 * room10 <= doc.pageHeight() - doc.marginBottom())
            doc.paragraph("Filler");
        doc.setBold(true);
        doc.setFontSize(16);
        doc.paragraph("Heading");
        doc.setFontSize(10);
        doc.paragraph("");
        c.after(doc);
        doc.endDoc();
        ASSERT_EQ(doc.pageCount(), 2);
        const std::vector<std::string> first = Texts(doc.pages()[0]), second = Texts(doc.pages()[1]);
        EXPECT_EQ(std::count(first.begin(), first.end(), "Heading"), 0);
        ASSERT_FALSE(second.empty());
        EXPECT_EQ(second[0], "Heading");
        EXPECT_NE(std::find(first.begin(), first.end(), "Filler"), first.end());
        ExpectInsideBody(doc);
    }

    // Body text after a heading ends it: a later page break leaves the heading where it is.
    ReportDocument doc;
    doc.startDoc();
    doc.setBold(true);
    doc.paragraph("Top heading");
    doc.setBold(false);
    for (int i = 0; i < 200; ++i)
        doc.paragraph("Line " + std::to_string(i));
    ASSERT_GT(doc.pageCount(), 1);
    EXPECT_EQ(Texts(doc.pages()[0])[0], "Top heading");
}

TEST(PrintLayer, LongCellTextWrapsInsideItsColumnAndAcrossPages)
{
    ReportDocument doc;
    doc.startDoc();
    doc.setFontSize(10);
    std::string longText;
    for (int i = 0; i < 400; ++i)
        longText += "word" + std::to_string(i) + " ";
    doc.table("<1200|<9000;label|" + longText + ";");
    doc.table("<1200|<9000;Averyveryverylongwordwithoutanybreak|x;");
    doc.paragraph(longText + longText + longText);
    doc.endDoc();
    EXPECT_GE(doc.pageCount(), 2);
    ExpectInsideBody(doc);
    // Nothing lost: every word is drawn.
    std::string all;
    for (const Page& p : doc.pages())
        for (const std::string& s : Texts(p))
            all += s + " ";
    EXPECT_NE(all.find("word399"), std::string::npos);
}

TEST(PrintLayer, WideTablesAreNarrowedAndExtraCellsKept)
{
    ReportDocument doc;
    doc.startDoc();
    doc.setFontSize(8);
    doc.setTextAlign(1);
    doc.table("^510|^590|^430|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^420|^440|"
              "^610|^580|^580|^610;a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x;");
    doc.table("^900|^900;1|2|3;"); // a cell beyond the format still prints
    const PageSetup s;
    int right = 0;
    std::vector<std::string> texts;
    for (const DrawOp& o : doc.pages()[0].ops) {
        right = std::max(right, o.r.x + o.r.w);
        if (o.kind == DrawOp::Text)
            texts.push_back(o.text);
    }
    EXPECT_LE(right, s.paperWidth - s.marginRight);
    EXPECT_EQ(texts.back(), "3");
}

TEST(PrintLayer, FailedStartAbandonsAndUnknownKindsDrawNothing)
{
    ReportDocument doc;
    doc.failNextStart();
    bool drewAfterFailure = false;
    PrintReport(kIndexReport, doc, [&](ReportDocument& d) {
        if (!StartReport(d, "Simulator", "|x", "y"))
            return;
        drewAfterFailure = true;
    });
    EXPECT_FALSE(drewAfterFailure);
    EXPECT_EQ(doc.pageCount(), 0);
    EXPECT_FALSE(doc.open());

    ReportDocument empty;
    bool called = false;
    PrintReport(11, empty, [&](ReportDocument&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(empty.pageCount(), 0);
    EXPECT_EQ(empty.endCount(), 0); // ending a document never started is harmless

    ReportDocument printer;
    printer.setPreview(false);
    PrintReport(kStrategyReport, printer, [](ReportDocument& d) {
        StartReport(d, "Statistics", "|s", "f");
        d.paragraph("x");
        d.endDoc(); // a report may end its document itself when printing
    });
    EXPECT_EQ(printer.endCount(), 1);
    EXPECT_NE(printer.DumpCalls().find("header.size 18"), std::string::npos);
}

TEST(PrintLayer, SectionStartAndLogo)
{
    ReportDocument doc;
    doc.startDoc();
    ReportTop(doc);
    EXPECT_EQ(doc.currentY(), 1140);
    doc.setCurrentY(doc.pageHeight() - 700);
    BeginReportSection(doc);
    EXPECT_EQ(doc.pageCount(), 2);
    StampReportLogo(doc);
    const DrawOp& logo = doc.pages()[1].ops.back();
    ASSERT_EQ(logo.kind, DrawOp::Picture);
    EXPECT_EQ(logo.r.x + logo.r.w, doc.pageWidth() - doc.marginRight() - 100);
    EXPECT_EQ(logo.r.y + logo.r.h, doc.pageHeight() - doc.marginBottom() - 100);
}

} // namespace
} // namespace kel::rep
