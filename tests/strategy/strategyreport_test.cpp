// The printed strategy tables over a shipped strategy.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QFile>

#include "tests/print/golden.h"
#include "records/strategy.h"
#include "strategy/play/strategyreport.h"
#include "print/window/paint.h"
#include "inputs/play/playloader.h"

namespace kel::rep {
namespace {

// User and date are fixed because they can appear in the printed output, which is compared with a
// stored text and must not change with the clock.
const ReportContext kCtx{"Kelvane", "Monday, December 14, 2026, 5:30 PM"};

struct Shipped {
    StrategyRecord rec;
    play::LoadResult loaded;
};

Shipped LoadShipped(int n)
{
    Shipped s;
    play::LoadRequest req = play::ProgramRequest();
    req.deckClass = 6; // a six-deck game, dealer stands on soft 17, doubling after splits
    req.das = true;
    // The folder comes from the source path set at build time, so the test finds its data whatever
    // directory it is started in.
    const Status st = play::LoadStrategyFromFolder(std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped", n,
                                                   req, s.loaded, &s.rec);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is reported
    // here and the test goes on with what was loaded.
    EXPECT_TRUE(st.ok()) << st.message();
    return s;
}

// Counts the page objects by searching the raw bytes of the PDF. Returns -1 for a file that cannot
// be opened, which no page count can equal.
int PdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    int n = 0;
    // "/Type /Page" is 11 characters long and is also the start of "/Type /Pages", the page tree.
    // The character after it decides: an "s" is not counted.
    for (qsizetype i = data.indexOf("/Type /Page"); i >= 0; i = data.indexOf("/Type /Page", i + 1))
        n += data.mid(i + 11, 1) != "s";
    return n;
}

// Qt allows one application object per process, so it is made on the first call and kept to the
// end. QGuiApplication holds on to argc and argv by reference, which is why they are static too.
QGuiApplication& Gui()
{
    static int argc = 1;
    static char name[] = "strategy_report_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}

TEST(StrategyReport, ShippedCompleteHighLowGolden)
{
    Shipped s = LoadShipped(31);
    StrategyTables view(s.rec, s.loaded);
    // Printing walks through the tabs of the view. A tab is selected first so that the check
    // further down can tell a restored tab from one left where printing stopped.
    view.selectTab(3);
    ReportDocument doc;
    PrintReport(kStrategyReport, doc, [&](ReportDocument& d) { PrintStrategyReport(d, view, kCtx); });
    EXPECT_TRUE(kel::test::MatchesGolden(doc.DumpCalls(), "strategy_report_31.txt"));
    EXPECT_EQ(view.currentTab(), 3); // the window's tab is back where it was
    EXPECT_EQ(doc.endCount(), 1);
    EXPECT_GE(doc.pageCount(), 2);
}

TEST(StrategyReport, EmptyCellsPrintTheirDecision)
{
    // The same colour means something else on each tab: red is "Stand" on tab 0, "Surr." on tab 5
    // and nothing on tabs 3 and 4. Silver gives no text.
    struct Case {
        int tab;
        uint32_t back;
        const char* text;
    } cases[] = {
        {0, colour::Green, "Hit"},  {0, colour::Red, "Stand"}, {1, colour::Red, "Stand"}, {2, colour::Green, "Double"},
        {3, colour::Red, ""},       {4, colour::Green, "Split"}, {4, colour::Red, ""},     {5, colour::Red, "Surr."},
        {5, colour::Green, ""},     {0, colour::Silver, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmptyCellDecision(c.tab, c.back), c.text) << c.tab << " " << c.back;
}

// A view whose G1 is set by the test.
class FixedView : public StrategyTablesView {
public:
    TableModel g1{4, 11};
    std::array<TableModel, 4> grids{TableModel(3, 11), TableModel(3, 8), TableModel(3, 8), TableModel(3, 10)};
    int tab = 0;
    std::string strategyName() const override { return "Test"; }
    int currentTab() const override { return tab; }
    void selectTab(int t) override { tab = t; }
    const TableModel& G1() const override { return g1; }
    std::vector<std::string> List1() const override { return {"*KC - Key Count"}; }
    // Grids are numbered from 10, so grid(10) is the first entry and `n` must lie between 10 and
    // 13.
    const TableModel& grid(int n) const override { return grids[static_cast<size_t>(n - 10)]; }
};

TEST(StrategyReport, RowsFromTheGrid)
{
    FixedView v;
    v.g1.setText(1, 0, "16");
    // Columns 1 to 5 have a colour but no text and must print as a decision; columns 6 to 10 have
    // text, which must print as it is.
    for (int c = 1; c <= 10; ++c) {
        if (c <= 2)
            v.g1.cell(1, c).look.back = colour::Green;
        else if (c <= 5)
            v.g1.cell(1, c).look.back = colour::Red;
        else
            v.g1.setText(1, c, std::to_string(c));
    }
    v.g1.setText(3, 0, "12"); // row 2 has no label and is left out
    ReportDocument doc;
    doc.startDoc();
    PrintStrategyTable(doc, v, 0);
    std::string table;
    for (const Call& c : doc.calls())
        if (c.op == "table")
            table = c.arg;
    EXPECT_EQ(table, "<800|^800|^800|^800|^800|^800|^800|^800|^800|^800|^800;"
                     "16|Hit|Hit|Stand|Stand|Stand|6|7|8|9|10;12||||||||||;");
    EXPECT_EQ(doc.calls().back().arg, "*KC - Key Count");
}

TEST(StrategyReport, FailedStartLeavesTheTabAlone)
{
    FixedView v;
    v.tab = 2;
    ReportDocument doc;
    // When the document cannot be started, the print function must not run at all: the tab stays
    // at 2 and no page exists.
    doc.failNextStart();
    PrintReport(kStrategyReport, doc, [&](ReportDocument& d) { PrintStrategyReport(d, v, kCtx); });
    EXPECT_EQ(v.tab, 2);
    EXPECT_EQ(doc.pageCount(), 0);
}

TEST(StrategyReport, PdfHasTheDocumentsPages)
{
    // Writing text to a PDF uses Qt's fonts, which need an application object first.
    Gui();
    Shipped s = LoadShipped(31);
    StrategyTables view(s.rec, s.loaded);
    ReportDocument doc;
    PrintReport(kStrategyReport, doc, [&](ReportDocument& d) { PrintStrategyReport(d, view, kCtx); });
    QTemporaryDir dir;
    const QString path = dir.filePath("strategy.pdf");
    ASSERT_TRUE(WritePdf(doc, path));
    EXPECT_EQ(PdfPages(path), doc.pageCount());
    EXPECT_GE(doc.pageCount(), 2);
    // The document carries its own title (the print job's, the PDF's), not the document name.
    EXPECT_EQ(doc.title(), "Strategy Tables - " + view.strategyName());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The title is searched for as UTF-16 with the high byte first, led by the byte order mark FE
    // FF. Each character gets a zero byte before it, so "S" becomes 00 53; this holds only for
    // plain ASCII titles.
    QByteArray title("\xFE\xFF", 2);
    for (char c : doc.title())
        title.append('\0').append(c);
    EXPECT_TRUE(f.readAll().contains(title));
    // No heading is the last line of a page: every page's last body line is not a table title.
    for (const Page& p : doc.pages()) {
        // Looks for the lowest text in the body of the page. The limits on y leave out what stands
        // near the top and bottom edges, and >= lets the later of two texts on one line win. Bold
        // at 16 points marks a table title.
        const DrawOp* last = nullptr;
        for (const DrawOp& o : p.ops)
            if (o.kind == DrawOp::Text && o.r.y < p.height - 770 && o.r.y > 900 && (!last || o.r.y >= last->r.y))
                last = &o;
        ASSERT_NE(last, nullptr);
        EXPECT_FALSE(last->font.bold && last->font.points == 16) << last->text;
    }
}

} // namespace
} // namespace kel::rep
