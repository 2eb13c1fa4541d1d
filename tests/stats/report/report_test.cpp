// The statistics report without its window: the content of the sections, the HTML markup with
// its escaping, the walk over tables and seats, the choice flags, the document file and the
// live spreadsheet link.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "platform/zip.h"
#include "records/results.h"
#include "records/usersettings.h"
#include "stats/report/documentreport.h"
#include "stats/report/htmlreport.h"
#include "stats/report/reportplan.h"
#include "stats/report/reportsections.h"
#include "stats/report/sheetlink.h"
#include "stats/renderer.h"
#include "tests/processlocale.h"

using namespace kel;
namespace fs = std::filesystem;

namespace {

SetupControlState Box(const std::string& caption, bool on) { return {caption, on ? -1 : 0, ""}; }

// The set-up controls the report reads, with a few rule boxes.
SetupSnapshot SampleSetup()
{
    SetupSnapshot s;
    const std::pair<int, int> spins[] = {{13, 5}, {12, 1}, {10, 260}, {0, 6}, {1, 100}, {9, 3}, {14, 0}, {82, 2}, {2, 4}, {3, 2}};
    for (auto [i, v] : spins)
        s.set("sp", i, {"", v, ""});
    s.set("optx", 0, Box("Double down after split", true));
    s.set("optx", 6, Box("Dealer hits soft 17", false));
    s.set("optx", 23, Box("No dealer hole card dealt", false));
    s.set("opte", 174, Box("Bottom card dealt", false));
    s.set("optx", 200, Box("Surrender after Double", true));
    s.set("optx", 84, Box("Suited BJ", true));
    s.set("optx", 95, Box("Blackjack pays", true));
    s.set("optx", 97, Box("Tied Blackjack Loses", false));
    s.set("OptNH", 1, Box("Original Bets && Busted (OBBO)", true));
    s.set("BonusP", 4, {"", 0, "25"});
    s.set("BonusP", 15, {"", 0, "15"});
    s.set("cmbHDD", -1, {"", 0, "Any 2 Cards"});
    s.set("cmbSDD", -1, {"", 0, "Any 2 Cards"});
    return s;
}

std::vector<std::string> Texts(const std::vector<RuleItem>& items)
{
    std::vector<std::string> out;
    for (const RuleItem& i : items)
        out.push_back(i.text + (i.on ? " [on]" : ""));
    return out;
}

} // namespace

TEST(ReportSections, ConfigurationRowsAndRuleGroupsInBothOrders)
{
    const SetupSnapshot s = SampleSetup();
    const auto rows = ConfigurationRows(s);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].label, "Rounds per shoe");
    EXPECT_EQ(rows[0].value, "5");
    EXPECT_EQ(rows[2].label, "Shuffle point"); // both shown although the page shows one of them
    EXPECT_EQ(rows[2].value, "260");
    EXPECT_EQ(rows[7].label, "Your Seat");
    EXPECT_EQ(rows[7].value, "2");

    // Missing indexes give no item; group H is always on; a settlement option needs optx(23).
    const std::vector<std::string> html = {
        "Double down after split [on]", "Dealer hits soft 17", "No dealer hole card dealt", "Bottom card dealt",
        "Surrender after Double [on]", "Suited BJ pays 25:10 [on]", "Blackjack pays 15:10 [on]", "Tied Blackjack Loses",
        "DD on Any 2 Cards [on]", "DD on Any 2 Cards [on]", "Split to 4 hands [on]", "DD on 2 cards [on]",
        "Original Bets && Busted (OBBO)"};
    EXPECT_EQ(Texts(RuleItems(s, RuleOrder::Html)), html);
    // The document puts group C after group G.
    std::vector<std::string> doc = html;
    doc.erase(doc.begin() + 4);
    doc.insert(doc.begin() + 7, "Surrender after Double [on]");
    EXPECT_EQ(Texts(RuleItems(s, RuleOrder::Document)), doc);

    SetupSnapshot holeless = s;
    holeless.set("optx", 23, Box("No dealer hole card dealt", true));
    EXPECT_TRUE(RuleItems(holeless, RuleOrder::Html).back().on);
}

TEST(ReportSections, TitlesDescriptionsAndRowFilter)
{
    EXPECT_EQ(SectionTitle(12, "Seat #2", "True Count Won/Lost"), "Seat #2: True Count Won/Lost");
    for (int type : {0, 16, 17})
        EXPECT_EQ(SectionTitle(type, "Seat #2", "T"), "T");
    EXPECT_EQ(SectionDescription(116, "d"), std::string("d") + kCumulativeNote);
    EXPECT_EQ(SectionDescription(24, "d"), "d");
    // A table without a stored title (Miscellaneous Stats) is named by its tool, never left blank.
    std::array<std::string, 211> titles;
    titles[12] = "True Count Won/Lost";
    titles[128] = "Miscellaneous Stats";
    titles[5] = "   ";
    EXPECT_EQ(ReportTableTitle(12, titles), "True Count Won/Lost");
    EXPECT_EQ(ReportTableTitle(128, titles), "Miscellaneous Stats");
    EXPECT_EQ(ReportTableTitle(130, titles), "Miscellaneous Stats");
    EXPECT_EQ(ReportTableTitle(5, titles), "Hands in a Row");
    EXPECT_EQ(ReportTableTitle(-1, titles), "");

    struct Case {
        std::vector<std::string> cells; // columns 0..5
        int type;
        bool content;
    };
    const Case cases[] = {
        {{"label", "0", "-", "", "0.00", "0"}, 12, false},
        {{"label", "0", "-", "", "0.00", "3"}, 12, true},
        {{"", "", "", "abc", "", ""}, 12, true},
        {{"label", " ", "", "", "", "7"}, 5, false},  // type 5: column 5 and single blanks do not count
        {{"label", " ", "", "", "", "7"}, 12, true},  // elsewhere a blank is text
        {{"label", "", "1", "", "", ""}, 5, true},
    };
    for (const Case& c : cases) {
        TableModel t(1, 6);
        for (int i = 0; i < 6; ++i)
            t.setText(0, i, c.cells[i]);
        EXPECT_EQ(RowHasContent(t, 0, c.type), c.content) << c.cells[5] << " type " << c.type;
    }

    TableModel t(3, 3);
    t.setText(0, 0, "h");
    t.setText(1, 0, "a");
    t.setText(1, 1, "5");
    t.setText(1, 2, "x");
    t.setText(2, 1, "0");
    t.setColWidth(0, 0); // a hidden label column is left out too
    t.setColours(1, 1, 0xFFFFFF, 0);
    const auto block = GridBlock(t, 12, true);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0].cells, (std::vector<std::string>{"5", "x"}));
    EXPECT_FALSE(block[0].plainRow); // a white row gets no row colour
    EXPECT_EQ(GridBlock(t, 12, false).size(), 3u);
}

TEST(HtmlReport, EscapesEveryTextAndKeepsTheMarkup)
{
    EXPECT_EQ(HtmlEscape("<&>\"x"), "&lt;&amp;&gt;&quot;x");

    HtmlReport file(false);
    file.Head("My <b> & co", "Monday, 14 December 2026, 5:00:00 PM");
    EXPECT_EQ(file.text(), "<H2 ALIGN=CENTER><FONT COLOR=\"#0000FF\">My &lt;b&gt; &amp; co</FONT></H2>\r"
                           "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Monday, 14 December 2026, 5:00:00 PM</FONT></H3>\r");

    // Three rule items: the last write is an empty row and the end of the table.
    HtmlReport post(true);
    post.Configuration({{"Rounds per shoe", "5"}, {"Decks", "6"}},
                       {{"a", true}, {"Original Bets && Busted", false}, {"c", false}});
    EXPECT_EQ(post.text(),
              "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Configuration</FONT></H3>"
              "<CENTER><B><FONT BOLD><TABLE BORDER=3  BGCOLOR=\"#C0C0C0\">"
              "<TR ALIGN=LEFT><TD>Rounds per shoe</TD><TD ALIGN=RIGHT>5</TD></TR>"
              "<TR ALIGN=LEFT><TD>Decks</TD><TD ALIGN=RIGHT>6</TD>"
              "</TR></TABLE></CENTER>"
              "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Rules</FONT></H3>"
              "<CENTER><B><FONT BOLD><TABLE BORDER=3  BGCOLOR=\"#C0C0C0\">"
              "<TR ALIGN=CENTER><TD BGCOLOR=\"#00FF00\"><U>a</U></TD><TD>Original Bets &amp;&amp; Busted</TD>"
              "<TD>c</TD></TR><TR ALIGN=CENTER></TR></TABLE>");

    // Table 12 colours columns 0 and 5; a grey row gets the row colour, a white one does not.
    TableSectionData s;
    s.tableType = s.shownType = 12;
    s.title = "Seat #1: True Count Won/Lost";
    s.description = "d<";
    s.main = TableModel(2, 6);
    for (int c = 0; c < 6; ++c) {
        s.main.setText(0, c, "h" + std::to_string(c));
        s.main.setText(1, c, std::to_string(c + 1));
    }
    s.main.setColours(0, 1, 0xC0C0C0, 0);
    s.main.setColours(1, 1, 0xFFFFFF, 0);
    HtmlReport table(false);
    table.Table(s, true);
    const std::string& t = table.text();
    EXPECT_EQ(t.substr(0, t.find("<CENTER>")),
              "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Seat #1: True Count Won/Lost</FONT></H3>\rd&lt;\r\r");
    EXPECT_NE(t.find("<TR ALIGN=CENTER BGCOLOR=\"#00FF00\"><TD BGCOLOR=\"#00FF00\">h0</TD>\r<TD>h1</TD>\r"), std::string::npos);
    EXPECT_NE(t.find("<TR ALIGN=CENTER><TD BGCOLOR=\"#00FF00\">1</TD>\r"), std::string::npos);
    EXPECT_NE(t.find("<TD BGCOLOR=\"#00FF00\">6</TD>\r</TR></TABLE></B></CENTER>"), std::string::npos);
    EXPECT_EQ(t.find('\n'), std::string::npos); // lone CR line breaks

    // Without "Include descriptions before tables" the description is still written, only the
    // two line breaks after it are left out.
    HtmlReport bare(false);
    bare.Table(s, false);
    EXPECT_EQ(bare.text().substr(0, bare.text().find("<CENTER>")),
              "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Seat #1: True Count Won/Lost</FONT></H3>\rd&lt;");
    // In the clipboard post there are no line breaks at all, with the option or without.
    for (bool withDescription : {true, false}) {
        HtmlReport post(true);
        post.Table(s, withDescription);
        EXPECT_EQ(post.text().substr(0, post.text().find("<CENTER>")),
                  "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Seat #1: True Count Won/Lost</FONT></H3>d&lt;");
    }
}

TEST(HtmlReport, FileIsWrittenWholeFromTheTemplates)
{
    const fs::path dir = fs::temp_directory_path() / "kel_report_html_file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string head, foot;
    EXPECT_FALSE(ReadHtmlTemplates(dir, head, foot).ok());
    fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data/shipped/simhtml2.txt", dir / "SIMHTML2.TXT");
    fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data/shipped/simhtml3.txt", dir / "simhtml3.txt");
    ASSERT_TRUE(ReadHtmlTemplates(dir, head, foot).ok());
    const std::string bytes = HtmlFileBytes(head, "caf\xC3\xA9", foot);
    EXPECT_EQ(bytes, head + "caf\xE9" + foot); // Windows-1252, as the template declares
    ASSERT_TRUE(WriteHtmlReport(dir / "r.htm", bytes).ok());
    // A folder that does not exist: the write fails and says so.
    const Status bad = WriteHtmlReport(dir / "missing" / "r.htm", bytes);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.message().find("could not be written"), std::string::npos);
    fs::remove_all(dir);
}

// The report is written in the encoding of its templates, which are copied as they stand.
TEST(HtmlReport, TheReportTakesTheTemplatesEncoding)
{
    // "Résumé € 5 000" in UTF-8, the digits grouped with a narrow no-break space, which
    // Windows-1252 lacks: written as its character reference there.
    const std::string report = "R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC 5\xE2\x80\xAF" "000";
    const std::string in1252 = "R\xE9sum\xE9 \x80 5&#8239;000";
    const struct {
        const char* what;
        std::string head, foot;
        bool utf8;
    } cases[] = {
        {"declared Windows-1252", "<meta charset=\"windows-1252\"><body>", "</body>", false},
        {"declared UTF-8", "<META CHARSET=utf-8><body>R\xC3\xA9sum\xC3\xA9", "</body>", true},
        {"declared by content type", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", "", true},
        {"declared Latin-1, UTF-8 letters", "<meta charset='iso-8859-1'>R\xC3\xA9sum\xC3\xA9", "", false},
        {"UTF-8 letters, nothing declared", "<h1>R\xC3\xA9sum\xC3\xA9</h1>", "</html>", true},
        {"a UTF-8 mark", "\xEF\xBB\xBF<h1>R</h1>", "", true},
        // Browsers follow the mark, whatever the header still declares.
        {"a UTF-8 mark over a Windows-1252 declaration", "\xEF\xBB\xBF<meta charset=\"windows-1252\"><body>", "</body>", true},
        {"a UTF-8 mark over a Latin-1 content type",
         "\xEF\xBB\xBF<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", "", true},
        {"Windows-1252 letters, nothing declared", "<h1>R\xE9sultats</h1>", "</html>", false},
        {"ASCII only", "<html><body>", "</body></html>", false},
        // Only the meta element declares: "charset=" in a comment, a text or another tag's
        // attribute says nothing, and a meta element in a comment is none.
        {"a comment naming Windows-1252 before the meta element",
         "<!-- saved as charset=windows-1252 --><meta charset=\"utf-8\"><body>", "</body>", true},
        {"a meta element in a comment", "<!-- <meta charset=\"utf-8\"> --><meta charset=\"windows-1252\">", "", false},
        {"charset= in the title", "<title>charset=utf-8</title><body>", "</body>", false},
        {"charset= in another tag's attribute", "<a title=\"x > charset=utf-8\">", "", false},
        {"a description mentioning charset", "<meta name=\"description\" content=\"charset=utf-8\">", "", false},
        {"content before http-equiv, the charset quoted",
         "<meta content=\"text/html; charset='UTF-8'\" http-equiv=\"Content-Type\">", "", true},
        {"a title naming UTF-8 before a Windows-1252 meta element",
         "<title>charset=utf-8</title><META\tCharset = windows-1252 >", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TemplatesAreUtf8(c.head, c.foot), c.utf8) << c.what;
        EXPECT_EQ(HtmlFileBytes(c.head, report, c.foot), c.head + (c.utf8 ? report : in1252) + c.foot) << c.what;
    }
}

// A footer saved with a byte-order mark: the mark never lands in the middle of the file. The header
// decides the encoding, and the footer is written in it; a header that decides nothing (ASCII, no
// declaration) leaves the file UTF-8, declared by a mark at its start.
TEST(HtmlReport, AFootersByteOrderMarkNeverStandsInTheMiddle)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string report = "Date: \xC5\x9Broda";      // a Polish date line, "środa"
    const std::string foot = "<p>Fin \xC3\xA9 \xE2\x82\xAC</p>"; // "Fin é €"
    const struct {
        const char* what;
        std::string head;
        std::string file;
    } cases[] = {
        {"an ASCII header", "<html><body>", mark + "<html><body>" + report + foot},
        {"a header declaring Windows-1252", "<meta charset=\"windows-1252\">",
         "<meta charset=\"windows-1252\">Date: &#347;roda<p>Fin \xE9 \x80</p>"},
        {"a header declaring UTF-8", "<meta charset=\"utf-8\">", "<meta charset=\"utf-8\">" + report + foot},
        {"a marked header", mark + "<meta charset=\"windows-1252\">", mark + "<meta charset=\"windows-1252\">" + report + foot},
        {"a header of Windows-1252 letters", "<h1>R\xE9sultats</h1>", "<h1>R\xE9sultats</h1>Date: &#347;roda<p>Fin \xE9 \x80</p>"},
    };
    for (const auto& c : cases) {
        const std::string file = HtmlFileBytes(c.head, report, mark + foot);
        EXPECT_EQ(file, c.file) << c.what;
        EXPECT_EQ(file.find(mark, 1), std::string::npos) << c.what;
    }
    // A footer without a mark is copied as it stands.
    EXPECT_EQ(HtmlFileBytes("<html>", "r", "<p>\xE9</p>"), "<html>r<p>\xE9</p>");
}

// A footer saved in another encoding than the page's is read in its own (its mark, its meta
// element, its letters) and written in the page's, so "Résumé" reads so in the browser.
TEST(HtmlReport, AFooterIsWrittenInThePagesEncoding)
{
    const std::string utf8Foot = "<p>R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC 5\xE2\x80\xAF" "000</p>"; // "Résumé € 5 000"
    const std::string cp1252Foot = "<p>R\xE9sum\xE9 \x80 5&#8239;000</p>";
    const std::string utf8Again = "<p>R\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC 5&#8239;000</p>";
    const std::string head1252 = "<meta charset=\"windows-1252\"><body>";
    const std::string markedHead = "\xEF\xBB\xBF<h1>R</h1>";
    const struct {
        const char* what;
        std::string head, foot, footWritten;
    } cases[] = {
        {"UTF-8 without a mark after a Windows-1252 header", head1252, utf8Foot, cp1252Foot},
        {"UTF-8 after a header of Windows-1252 letters", "<h1>R\xE9sultats</h1>", utf8Foot, cp1252Foot},
        {"Windows-1252 after a marked header", markedHead, cp1252Foot, utf8Again},
        {"Windows-1252 after a header declaring UTF-8", "<meta charset=utf-8>", cp1252Foot, utf8Again},
        {"Windows-1252 after a header of UTF-8 letters", "<h1>R\xC3\xA9sum\xC3\xA9</h1>", "<p>\xE9</p>", "<p>\xC3\xA9</p>"},
        // The footer's own declaration: bytes that would read as UTF-8 are its Windows-1252 letters.
        {"a footer declaring Windows-1252", markedHead, "<meta charset=\"windows-1252\"><p>\xC3\xA9</p>",
         "<meta charset=\"windows-1252\"><p>\xC3\x83\xC2\xA9</p>"},
        {"a footer declaring UTF-8 holding no UTF-8", markedHead, "<meta charset=\"utf-8\"><p>\xE9</p>",
         "<meta charset=\"utf-8\"><p>\xC3\xA9</p>"},
        {"UTF-8 after a UTF-8 header", markedHead, utf8Foot, utf8Foot},
        {"Windows-1252 after a Windows-1252 header", head1252, cp1252Foot, cp1252Foot},
        {"ASCII after a marked header", markedHead, "</body>", "</body>"},
    };
    for (const auto& c : cases) {
        const std::string file = HtmlFileBytes(c.head, "r", c.foot);
        EXPECT_EQ(file, c.head + "r" + c.footWritten) << c.what;
    }
}

// A template is any text: only a code-0 byte or a control character that no text holds refuses it.
TEST(HtmlReport, ATemplateThatIsNoneIsRefusedByItsName)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data/shipped";
    std::string head, foot;
    ASSERT_TRUE(ReadWholeFile(shipped / "simhtml2.txt", head).ok());
    ASSERT_TRUE(ReadWholeFile(shipped / "simhtml3.txt", foot).ok());
    const struct {
        const char* what;
        std::string text;
        bool refused;
    } cases[] = {
        {"the shipped header", head, false},
        {"the shipped footer", foot, false},
        {"tags in capitals, page breaks", "<HTML><BODY>\f", false},
        {"a header without <body>", "<html><head><title>R</title></head><center>", false},
        {"a footer without </body>", "</center><p>My footer</p></html>", false},
        {"the old end-of-file mark at the end", "</CENTER>\r\n\x1a", false},
        {"a Windows-1252 letter", "<h1>R\xE9sultats</h1>", false},
        {"a UTF-8 letter", "<h1>R\xC3\xA9sum\xC3\xA9</h1>", false},
        {"emptied", "", false},
        {"cut in half", head.substr(0, head.size() / 2), false},
        {"a zero byte", std::string("<body>\0", 7), true},
        {"an escape", "\x1b</body>", true},
        {"a vertical tab", "<p>\x0b</p>", true},
        {"a delete", "<p>\x7f</p>", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlTemplateProblem(c.text), c.refused ? "it is not text" : "") << c.what;

    const fs::path dir = fs::temp_directory_path() / "kel_report_html_damaged";
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_TRUE(WriteFileAtomic(dir / "simhtml2.txt", head).ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "simhtml3.txt", std::string("\x01\x02")).ok());
    std::string readHead, readFoot;
    EXPECT_EQ(ReadHtmlTemplates(dir, readHead, readFoot).message(),
              "The report template simhtml3.txt is damaged: it is not text. No report was written.");
    EXPECT_TRUE(readHead.empty());
    EXPECT_TRUE(readFoot.empty());
    fs::remove_all(dir);
}

TEST(ReportPlan, CatalogueFlagsDoNotShiftWhenToolsAreDisabled)
{
    const auto& all = ReportCatalogue();
    ASSERT_EQ(all.size(), 52u);
    EXPECT_EQ(all[0].text, "Configuration");
    EXPECT_EQ(all[1].text, "Summary");
    EXPECT_EQ(all[2].text, "Won/Lost: True Count Won/Lost");
    EXPECT_EQ(all[2].tableType, 12);
    EXPECT_EQ(all.back().text, "Cumulative: Depth Cum. Percentages");
    bool misc = false;
    for (const auto& i : all)
        misc = misc || i.text == "Misc: Bankroll Excursions";
    EXPECT_TRUE(misc);

    // With "Running Count Won/Lost" disabled the next entry keeps its own flag.
    const auto list = ReportList([](const std::string&, const std::string& tool) { return tool != "Running Count Won/Lost"; });
    ASSERT_EQ(list.size(), 51u);
    UserSettingsRecord us;
    for (size_t i = 0; i < kReportFlagCount; ++i)
        us.setReportTables(i, false);
    SetReportChosen(us, list[3], true); // the entry after the disabled one
    EXPECT_EQ(list[3].text, "Won/Lost: True Count Contributions");
    EXPECT_TRUE(us.ReportTables(4));
    EXPECT_FALSE(us.ReportTables(3));
    const auto full = ReportList(nullptr);
    EXPECT_FALSE(ReportChosen(us, full[3]));
    EXPECT_TRUE(ReportChosen(us, full[4]));
}

TEST(ReportPlan, SectionsBySeatAndByTable)
{
    const auto& all = ReportCatalogue();
    auto item = [&](int type) {
        for (const auto& i : all)
            if (i.tableType == type)
                return i;
        return ReportListItem{};
    };
    ReportRequest r;
    EXPECT_EQ(CheckReportRequest(r), "You have not selected any seats");
    r.seats[0] = r.seats[1] = true;
    EXPECT_EQ(CheckReportRequest(r), "You have not selected any reports");
    r.chosen = {all[0], item(0), item(12), item(16)};
    EXPECT_EQ(CheckReportRequest(r), "");

    auto steps = [&] {
        std::vector<std::pair<int, int>> out;
        for (const ReportStep& s : PlanReport(r))
            out.push_back({s.tableType, s.seat});
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(steps(), (V{{-1, -1}, {0, 0}, {12, 0}, {16, 0}, {12, 1}}));
    r.seats[7] = true; // the totals get the Summary again
    EXPECT_EQ(steps(), (V{{-1, -1}, {0, 0}, {12, 0}, {16, 0}, {12, 1}, {0, 7}, {12, 7}}));
    r.byTable = true;
    EXPECT_EQ(steps(), (V{{-1, -1}, {0, 0}, {0, 7}, {12, 0}, {12, 1}, {12, 7}, {16, 0}}));
}

namespace {

struct FakeSheet : SheetTarget {
    std::vector<std::string> calls;
    int failPastes = 0;
    bool Attach() override
    {
        calls.push_back("attach");
        return true;
    }
    bool ClearSheet() override
    {
        calls.push_back("clear");
        return true;
    }
    bool Paste(const std::string& text, int rows, int cols) override
    {
        calls.push_back("paste " + std::to_string(rows) + "x" + std::to_string(cols) + " " + text);
        return failPastes-- <= 0;
    }
    bool hasSheet = false;
    bool PasteAt(const std::string& text, int row, int col) override
    {
        if (!hasSheet)
            return false;
        calls.push_back("at " + std::to_string(row) + "," + std::to_string(col) + " " + text);
        return true;
    }
    bool NewSheet() override
    {
        calls.push_back("new sheet");
        hasSheet = true;
        return true;
    }
};

} // namespace

TEST(SheetLink, AttachesOnceClearsOnTypeChangeAndRetriesAFailedPaste)
{
    FakeSheet sheet;
    SheetLink link(sheet);
    TableModel t(2, 2);
    t.setText(0, 0, "a");
    t.setText(0, 1, "b");
    t.setText(1, 1, "1");
    link.Push(12, t);
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"attach", "paste 2x2 a\tb\r\n\t1"}));
    EXPECT_EQ(link.lastType(), 0); // the first push does not note the type
    sheet.calls.clear();
    link.Push(12, t); // a new type for the link: cleared
    link.Push(12, t); // the same type: overwritten
    EXPECT_EQ(sheet.calls.size(), 3u);
    EXPECT_EQ(sheet.calls[0], "clear");
    sheet.calls.clear();
    sheet.failPastes = 1; // the user closed the spreadsheet
    link.Push(14, t);
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"clear", "paste 2x2 a\tb\r\n\t1", "attach", "paste 2x2 a\tb\r\n\t1"}));
    sheet.calls.clear();
    sheet.failPastes = 2; // both attempts fail: no message, the next display tries again
    link.Push(14, t);
    EXPECT_EQ(sheet.calls.size(), 3u);
    EXPECT_TRUE(link.on());
}

TEST(DocumentReport, OpenDocumentFileReadsBackWithTheSectionHeadings)
{
    static int argc = 1;
    static char name[] = "stats_report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    const fs::path dir = fs::temp_directory_path() / "kel_report_odt";
    fs::remove_all(dir);
    fs::create_directories(dir);

    DocumentReport doc;
    doc.Title("Orvantis Kelvane V3.1", "Sample", "today");
    doc.Configuration(ConfigurationRows(SampleSetup()), RuleItems(SampleSetup(), RuleOrder::Document));
    TableSectionData s;
    s.tableType = s.shownType = 0;
    s.title = "Summary";
    s.summary = TableModel(2, 2);
    s.summary.setText(0, 0, "Seat");
    s.strategies = TableModel(2, 2);
    s.strategies.setText(1, 1, "Strategy <&>");
    doc.Table(s, false);
    s.tableType = s.shownType = 12;
    s.title = "Seat #1: True Count Won/Lost";
    s.main = TableModel(1, 2);
    s.main.setText(0, 1, "7");
    doc.Table(s, true);
    const fs::path file = dir / "report.odt";
    ASSERT_TRUE(doc.Save(file).ok());

    std::vector<uint8_t> xml;
    ASSERT_TRUE(ReadZipMember(file, "content.xml", xml).ok());
    QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(xml.data()), static_cast<qsizetype>(xml.size())));
    // The section headings are the paragraphs set in 14 points (the text styles say which).
    std::set<std::string> headingStyles;
    std::vector<std::string> headings;
    std::string all, style;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("style"))
            style = reader.attributes().value(QStringLiteral("style:name")).toString().toStdString();
        else if (reader.isStartElement() && reader.name() == QStringLiteral("text-properties") &&
                 reader.attributes().value(QStringLiteral("fo:font-size")) == QStringLiteral("14pt"))
            headingStyles.insert(style);
        else if (reader.isStartElement() && reader.name() == QStringLiteral("span") &&
                 headingStyles.count(reader.attributes().value(QStringLiteral("text:style-name")).toString().toStdString())) {
            headings.push_back(reader.readElementText().toStdString());
            all += headings.back();
        } else if (reader.isCharacters())
            all += reader.text().toString().toStdString();
    }
    EXPECT_EQ(headings, (std::vector<std::string>{"Configuration", "Rules", "Player Options", "Summary", "Strategies",
                                                  "Seat #1: True Count Won/Lost"}));
    EXPECT_NE(all.find("Strategy <&>"), std::string::npos);
    EXPECT_NE(all.find("Rounds per shoe"), std::string::npos);
    EXPECT_FALSE(doc.Save(dir / "missing" / "r.odt").ok());
    fs::remove_all(dir);
}

// Every page of the document takes the orientation of the report options: the package carries a
// page layout of that orientation (named in its manifest), and stays a package a word processor
// opens (the uncompressed "mimetype" first). The page sizes are written with a point whatever
// locale the program runs under: the styles are the same under every one.
TEST(DocumentReport, PagesTakeTheChosenOrientation)
{
    static int argc = 1;
    static char name[] = "stats_report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    const fs::path dir = fs::temp_directory_path() / "kel_report_odt_pages";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string stylesOf[2];
    for (const char* locale : test::kNumberLocales) {
        for (bool landscape : {false, true}) {
            SCOPED_TRACE(locale);
            test::ProcessLocale under(locale);
            DocumentReport doc;
            doc.setPageLayout(landscape);
            doc.Title("Orvantis Kelvane V3.1", "Sample", "today");
            const fs::path file = dir / (landscape ? "landscape.odt" : "portrait.odt");
            ASSERT_TRUE(doc.Save(file).ok());
            EXPECT_FALSE(fs::exists(fs::path(file.string() + ".part")));
            std::vector<std::string> members;
            ASSERT_TRUE(ListZipMembers(file, members).ok());
            ASSERT_FALSE(members.empty());
            EXPECT_EQ(members[0], "mimetype");
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(ReadPackagePart(file, "styles.xml", bytes).ok());
            const std::string styles(bytes.begin(), bytes.end());
            EXPECT_NE(styles.find(std::string("style:print-orientation=\"") + (landscape ? "landscape" : "portrait") + "\""),
                      std::string::npos);
            if (stylesOf[landscape].empty())
                stylesOf[landscape] = styles;
            EXPECT_EQ(styles, stylesOf[landscape]);
            const std::string width = landscape ? "11in" : "8.5in", height = landscape ? "8.5in" : "11in";
            EXPECT_NE(styles.find("fo:page-width=\"" + width + "\" fo:page-height=\"" + height + "\""), std::string::npos)
                << styles;
            EXPECT_NE(styles.find("<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>"),
                      std::string::npos);
            ASSERT_TRUE(ReadPackagePart(file, "META-INF/manifest.xml", bytes).ok());
            const std::string manifest(bytes.begin(), bytes.end());
            EXPECT_NE(manifest.find("manifest:full-path=\"styles.xml\""), std::string::npos);
            EXPECT_NE(manifest.find("manifest:full-path=\"content.xml\""), std::string::npos);
        }
    }
    fs::remove_all(dir);
}

TEST(SheetLink, CopyModeFillsTheNextFreeColumnFromANewWorksheet)
{
    FakeSheet sheet;
    TableModel t(2, 3);
    t.setText(0, 0, "h0");
    t.setText(0, 2, "h2");
    t.setText(1, 2, "5");
    int16_t spreadRow = 0;
    for (int col : {2, 0, 1})
        ASSERT_TRUE(CopyColumnsToSheet(sheet, t, {col}, spreadRow));
    EXPECT_EQ(sheet.calls, (std::vector<std::string>{"new sheet", "at 1,1 h2\r\n5", "at 1,2 h0\r\n", "at 1,3 \r\n"}));
    EXPECT_EQ(spreadRow, 3);
}

namespace {

// The tables of a written document read back from its content: per table, per row, the text of
// each cell (line breaks and tabs read as blanks, runs of blanks as one). A cell merged over
// several rows or columns stands in each of them.
std::vector<std::vector<std::vector<std::string>>> DocumentTables(const fs::path& file)
{
    std::vector<uint8_t> xml;
    EXPECT_TRUE(ReadZipMember(file, "content.xml", xml).ok());
    QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(xml.data()), static_cast<qsizetype>(xml.size())));
    std::vector<std::vector<std::vector<std::string>>> tables;
    struct Merged {
        size_t table, row, col;
        int rows, cols;
    };
    std::vector<Merged> merged;
    std::string* cell = nullptr;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.name();
        if (reader.isStartElement()) {
            if (name == QStringLiteral("table"))
                tables.emplace_back();
            else if (name == QStringLiteral("table-row"))
                tables.back().emplace_back();
            else if (name == QStringLiteral("table-cell") || name == QStringLiteral("covered-table-cell")) {
                const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
                const int rows = reader.attributes().value(ns, QStringLiteral("number-rows-spanned")).toInt();
                const int cols = reader.attributes().value(ns, QStringLiteral("number-columns-spanned")).toInt();
                if (rows > 1 || cols > 1)
                    merged.push_back({tables.size() - 1, tables.back().size() - 1, tables.back().back().size(),
                                      std::max(rows, 1), std::max(cols, 1)});
                cell = &tables.back().back().emplace_back();
            }
            else if (cell && (name == QStringLiteral("line-break") || name == QStringLiteral("tab") ||
                              name == QStringLiteral("s")))
                *cell += ' ';
        } else if (reader.isEndElement() &&
                   (name == QStringLiteral("table-cell") || name == QStringLiteral("covered-table-cell"))) {
            cell = nullptr;
        } else if (reader.isCharacters() && cell && !reader.isWhitespace()) {
            *cell += reader.text().toString().toStdString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    for (const Merged& m : merged) {
        auto& rows = tables[m.table];
        const std::string text = rows[m.row][m.col];
        for (size_t r = m.row; r < m.row + static_cast<size_t>(m.rows) && r < rows.size(); ++r)
            for (size_t c = m.col; c < m.col + static_cast<size_t>(m.cols) && c < rows[r].size(); ++c)
                rows[r][c] = text;
    }
    return tables;
}

std::string Blanked(const std::string& s)
{
    std::string out;
    for (char ch : s) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : ch;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

// Every table the report can hold, for one player and for two: each row of the written document
// has as many cells as its heading row, and each cell holds the figure of its column (a heading
// drawn on two lines stays one cell).
TEST(DocumentReport, EveryTableKeepsEachFigureUnderItsHeading)
{
    static int argc = 1;
    static char name[] = "stats_report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    const fs::path dir = fs::temp_directory_path() / "kel_report_odt_tables";
    fs::remove_all(dir);
    fs::create_directories(dir);

    // Results with a figure in every item, so that every table has rows to report.
    auto results = std::make_unique<ResultSet>();
    results->forEachItem([](const ResultItemInfo&, auto elements) {
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i] = static_cast<typename decltype(elements)::value_type>(1 + (i * 37 + 11) % 97);
    });
    results->Result004 = 200000;
    const StatsTableRegistry registry = StatsTableRegistry::Core();
    FormatLocale us = FormatLocale::EnglishUS();
    TableModel strategies(3, 3);
    strategies.setText(0, 0, "Seat");
    strategies.setText(0, 1, "Playing Strategy");
    strategies.setText(0, 2, "Betting Strategy");
    strategies.setText(1, 0, "1");
    strategies.setText(1, 1, "Basic");

    for (int players : {1, 2}) {
        SCOPED_TRACE(players);
        StatsConfig config;
        config.seatCount = players;
        config.roundsPerHour = 100;
        config.roundsRequested = 400000;
        config.decks = 6;
        config.unitSize = {5, 5, 1, 1, 1, 1, 1};
        config.handsPerSeat = {1, 1, 1, 1, 1, 1, 1};
        StatsView view;
        view.locale = &us;
        view.gridWidthPx = 920;
        view.gridHeightPx = 480;
        view.windowWidthTwips = 12000;

        DocumentReport doc;
        std::vector<std::pair<std::string, std::vector<GridRow>>> expected;
        int kinds = 0;
        for (const ReportListItem& item : ReportCatalogue()) {
            if (item.tableType == kConfigurationSection)
                continue;
            view.tableType = item.tableType;
            view.chartKey = item.tool;
            const auto shown = ShowStats(registry, *results, config, view);
            ASSERT_TRUE(shown) << item.text;
            TableSectionData s;
            s.tableType = s.shownType = item.tableType;
            s.title = item.text;
            s.main = shown->main;
            if (shown->summary)
                s.summary = *shown->summary;
            s.strategies = strategies;
            doc.Table(s, false);
            auto expect = [&](const std::vector<GridRow>& rows) {
                if (!rows.empty() && !rows[0].cells.empty())
                    expected.emplace_back(item.text, rows);
            };
            if (item.tableType != 0) {
                expect(GridBlock(s.main, s.shownType, true));
            } else {
                expect(GridBlock(s.summary, 0, false));
                expect(GridBlock(s.strategies, 0, false));
            }
            ++kinds;
        }
        EXPECT_GE(kinds, 50);
        const fs::path file = dir / ("players" + std::to_string(players) + ".odt");
        ASSERT_TRUE(doc.Save(file).ok());
        const auto tables = DocumentTables(file);
        ASSERT_EQ(tables.size(), expected.size());
        for (size_t t = 0; t < tables.size(); ++t) {
            const auto& [title, rows] = expected[t];
            ASSERT_EQ(tables[t].size(), rows.size()) << title;
            const size_t heading = tables[t][0].size();
            for (size_t r = 0; r < rows.size(); ++r) {
                ASSERT_EQ(tables[t][r].size(), heading) << title << " row " << r;
                ASSERT_EQ(rows[r].cells.size(), heading) << title << " row " << r;
                for (size_t c = 0; c < heading; ++c)
                    ASSERT_EQ(Blanked(tables[t][r][c]), Blanked(rows[r].cells[c])) << title << " row " << r << " column " << c;
            }
        }
    }
    fs::remove_all(dir);
}

// A heading drawn on two lines is written as one line in its cell, whichever line break it holds:
// a carriage return, a line feed or both become one blank, in one paragraph of the cell.
TEST(DocumentReport, ALineBreakInACellIsWrittenAsABlank)
{
    static int argc = 1;
    static char name[] = "stats_report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = qApp ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    const fs::path dir = fs::temp_directory_path() / "kel_report_odt_breaks";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* headings[] = {"Units\rW/L", "Units\nW/L", "Units\r\nW/L"};
    TableSectionData s;
    s.tableType = s.shownType = 12;
    s.title = "True Count Won/Lost";
    s.main = TableModel(2, 3);
    for (int c = 0; c < 3; ++c) {
        s.main.setText(0, c, headings[c]);
        s.main.setText(1, c, "7");
    }
    DocumentReport doc;
    doc.Table(s, false);
    const fs::path file = dir / "breaks.odt";
    ASSERT_TRUE(doc.Save(file).ok());

    // Each cell of the heading row: its paragraphs and its text, a line break read as "\n".
    std::vector<uint8_t> xml;
    ASSERT_TRUE(ReadZipMember(file, "content.xml", xml).ok());
    QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(xml.data()), static_cast<qsizetype>(xml.size())));
    std::vector<std::pair<int, std::string>> cells; // paragraphs, text
    bool inCell = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto tag = reader.name();
        if (reader.isStartElement() && tag == QStringLiteral("table-cell")) {
            cells.emplace_back(0, std::string());
            inCell = true;
        } else if (reader.isEndElement() && tag == QStringLiteral("table-cell")) {
            inCell = false;
        } else if (inCell && reader.isStartElement()) {
            if (tag == QStringLiteral("p"))
                ++cells.back().first;
            else if (tag == QStringLiteral("line-break"))
                cells.back().second += '\n';
            else if (tag == QStringLiteral("s"))
                cells.back().second += std::string(std::max(1, reader.attributes().value(QStringLiteral("c")).toInt()), ' ');
            else if (tag == QStringLiteral("tab"))
                cells.back().second += '\t';
        } else if (inCell && reader.isCharacters()) {
            // The layout blanks of the file around a text are none of the cell's (they collapse).
            cells.back().second += reader.text().toString().trimmed().toStdString();
        }
    }
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    ASSERT_EQ(cells.size(), 6u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cells[static_cast<size_t>(c)].first, 1) << c;
        EXPECT_EQ(cells[static_cast<size_t>(c)].second, "Units W/L") << c;
    }
    fs::remove_all(dir);
}

// A heading the table draws across several cells reaches the sheet once, in its first cell, so
// it is neither repeated nor cut by its repeats; a column copied on its own keeps its heading.
TEST(SheetLink, SpanningHeadingsStandOnceInTheirFirstCell)
{
    TableModel t(3, 5);
    const char* rows[3][5] = {{"Seat", "Hands", "Hands", "Dollars/Hour", "Dollars/Hour"},
                              {"Seat", "Won", "Lost", "Won", "Lost"},
                              {"1", "5", "5", "2.5", "2.5"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            t.setText(r, c, rows[r][c]);
    t.setMergeMode(2);
    t.setMergeHeadRows(2);
    t.setMergeRow(0, true);
    t.setMergeCol(0, true);
    EXPECT_EQ(ClipText(t), "Seat\tHands\t\tDollars/Hour\t\r\n\tWon\tLost\tWon\tLost\r\n1\t5\t5\t2.5\t2.5");
    struct Case {
        std::vector<int> columns;
        const char* text;
    };
    const Case cases[] = {
        {{1, 2}, "Hands\t\r\nWon\tLost\r\n5\t5"},
        {{2}, "Hands\r\nLost\r\n5"},
        {{2, 3}, "Hands\tDollars/Hour\r\nLost\tWon\r\n5\t2.5"},
        {{0, 4}, "Seat\tDollars/Hour\r\n\tLost\r\n1\t2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnsClipText(t, c.columns), c.text) << c.columns.size();
}
