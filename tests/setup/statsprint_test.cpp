// The printed simulation report of a run of the sample configuration, read from the statistics
// window and the set-up pages: configuration, summary and a statistics table, figures masked.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/startup.h"
#include "base/recordfile.h"
#include "platform/printer.h"
#include "tests/print/golden.h"
#include "tests/print/pdfwords.h"
#include "tests/print/wordcheck.h"
#include "print/window/paint.h"
#include "print/window/ppv.h"
#include "setup/setupform.h"
#include "stats/window/catalogue.h"
#include "stats/window/frmsimout.h"
#include "setup/statsprint.h"
#include "stats/window/windowstate.h"
#include "stats/widgets/statsgridmodel.h"
#include "tests/windowfixture.h"
#include "ui/colors.h"

namespace kel {
IZrG* StandardEngineForTest(); // a new engine object of the standard build
}

namespace kel::rep {
namespace {

namespace fs = std::filesystem;
constexpr const char* kSample = "Simple Sample Configuration";
const ReportContext kCtx{"Kelvane", "Monday, December 14, 2026, 5:30 PM"};

// The run's figures change with the engine; the goldens keep the shape of every table.
std::string MaskFigures(const std::string& dump)
{
    std::string out;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("table ", 0) == 0) {
            // Each figure (sign, currency, digits, separators, percent) becomes one mark.
            const std::string figureChars = "-+$.,%0123456789";
            // The column format (up to the first ";") stays as it is.
            const size_t rowsFrom = std::min(line.size(), line.find(';') + 1);
            std::string masked = line.substr(0, rowsFrom);
            for (size_t i = rowsFrom; i < line.size();) {
                size_t j = i;
                bool digit = false;
                for (; j < line.size() && figureChars.find(line[j]) != std::string::npos; ++j)
                    digit = digit || std::isdigit(static_cast<unsigned char>(line[j]));
                // A cell holding "-" alone is a figure the run left out (a losing game's N0).
                const bool wholeDash = j == i + 1 && line[i] == '-' && i > 0 &&
                                       (line[i - 1] == '|' || line[i - 1] == ';') && j < line.size() &&
                                       (line[j] == '|' || line[j] == ';');
                if (j > i && (digit || wholeDash)) {
                    masked += '#';
                    i = j;
                } else if (j > i) {
                    masked += line.substr(i, j - i);
                    i = j;
                } else {
                    masked += line[i++];
                }
            }
            line = masked;
        }
        out += line + "\n";
    }
    return out;
}

class SimReportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        kel::test::App("simreport_window_tests");
        kel::test::FreshProgramState(dialogs);
        dir = kel::test::TestFolder("simreport");
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir / entry.path().filename());
        ProgramState& st = State();
        ASSERT_TRUE(kel::test::UseDataFolder(dir));
        st.AppFolder = dir;
        st.AppTitle = "Kelvane";
        st.ResultsPath = dir / "zrsimout.dat";
        st.UserSettings.setSimName(kSample);
        st.UserSettings.setSoundOff(-1);
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".zra"), 1, st.SimParam));
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".cfa"), 1, st.SimSetup));
        st.SimParam.setMassData(-1);
        st.SimParam.setRounds(100'000);
        ASSERT_TRUE(WriteRecord(dir / (std::string(kSample) + ".zra"), 1, st.SimParam).ok());
        SetColorScheme(st);
        st.Results = std::make_unique<ResultSet>();
        StatsWindowState& sw = StatsShared();
        sw.HaveResults = sw.StatsTableShown = sw.SortKind = sw.SortColumn = sw.AccumReverse = 0;
        sw.SimRunning = -1;
        st.ReportPageNames[0] = "Summary";
        st.ReportPageNames[1] = "Hand Types";
    }
    void TearDown() override
    {
        ppv::DefaultPrinterSink() = nullptr;
        kel::test::CloseProgramState(dir);
    }
    // The statistics window after a run of the standard engine on the sample.
    static std::unique_ptr<frmsimout> WindowAfterARun()
    {
        IZrG* engine = StandardEngineForTest();
        frmsimout::Hooks hooks;
        hooks.engineFor = [engine](int, std::string*) { return engine; };
        auto w = std::make_unique<frmsimout>(hooks);
        w->resize(1100, 720);
        w->show();
        w->Form_Activate();
        return w;
    }

    DialogService dialogs;
    fs::path dir;
};

TEST_F(SimReportWindow, SampleRunSections)
{
    const std::unique_ptr<frmsimout> window = WindowAfterARun();
    frmsimout& w = *window;
    ASSERT_GT(StatsShared().Results->Result004, 0) << "the standard engine played no rounds";

    ProgramState& st = State();
    setup::SetupContext ctx;
    ctx.simParam = &st.SimParam;
    ctx.simSetup = &st.SimSetup;
    ctx.userSettings = &st.UserSettings;
    ctx.dataFolder = dir;
    setup::SetupForm form(ctx);
    form.getcfg();

    auto section = [&](int type) {
        st.UserSettings.setStatsTableType(static_cast<int16_t>(type));
        if (type >= 0)
            w.OBar_ToolClick(QString::fromLatin1(type == 0 ? "Summary" : FindTableType(type)->tool));
        const SimReportInput in = SimReportInputOf(w, &form.model(), 10, true);
        ReportDocument doc;
        PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
        return doc;
    };
    const ReportDocument config = section(-1);
    const ReportDocument summary = section(0);
    const ReportDocument hands = section(1);
    EXPECT_NE(summary.DumpCalls().find("paragraph Summary\n"), std::string::npos);
    EXPECT_NE(hands.DumpCalls().find("Hand Types\n"), std::string::npos);
    EXPECT_TRUE(kel::test::MatchesGolden("# configuration\n" + config.DumpCalls() + "# summary\n" +
                                             MaskFigures(summary.DumpCalls()) + "# hand types\n" +
                                             MaskFigures(hands.DumpCalls()),
                                         "sample_run_report.txt"));

    // The statistics window's direct print of the section on view goes to the printer (here a PDF).
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("section.pdf");
    int pages = -1;
    ppv::DefaultPrinterSink() = [&](const ReportDocument& doc, QString*) {
        pages = doc.pageCount();
        return WritePdf(doc, pdf);
    };
    PrintSimSection(w, &form.model(), 8, false, false);
    ASSERT_GT(pages, 0);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    int n = 0;
    for (qsizetype i = data.indexOf("/Type /Page"); i >= 0; i = data.indexOf("/Type /Page", i + 1))
        n += data.mid(i + 11, 1) != "s";
    EXPECT_EQ(n, pages);
    w.close();
}

// The printed Summary read back from its PDF: every group heading of the summary grid stands once
// over the headings of its columns, centred over them as one heading spanning them, in each of
// the tables the grid is printed in ("Advan." heads two columns of the first and one of the
// second).
TEST_F(SimReportWindow, PrintedSummaryKeepsItsGroupHeadingsOverTheirColumns)
{
    if (!kel::test::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed: the printed texts are not checked";
    const std::unique_ptr<frmsimout> window = WindowAfterARun();
    frmsimout& w = *window;
    ASSERT_GT(StatsShared().Results->Result004, 0) << "the standard engine played no rounds";
    State().UserSettings.setStatsTableType(0);
    w.OBar_ToolClick(QStringLiteral("Summary"));
    QTemporaryDir tmp;
    const std::string pdf = tmp.filePath("summary.pdf").toStdString();
    ppv::DefaultPrinterSink() = [&](const ReportDocument& doc, QString*) { return WritePdf(doc, QString::fromStdString(pdf)); };
    PrintSimSection(w, nullptr, 10, false, false);
    const kel::test::PdfPage page = kel::test::ReadPdfWords(pdf);
    ASSERT_FALSE(page.words.empty());

    // The boxes of a heading of one or more words, on one line, wherever it is printed.
    auto boxes = [&](const std::string& heading) {
        std::vector<std::string> parts;
        std::istringstream in(heading);
        for (std::string part; in >> part;)
            parts.push_back(part);
        std::vector<kel::test::PdfWord> found;
        for (size_t i = 0; i + parts.size() <= page.words.size(); ++i) {
            kel::test::PdfWord box = page.words[i];
            bool match = true;
            for (size_t k = 0; k < parts.size() && match; ++k) {
                const kel::test::PdfWord& word = page.words[i + k];
                match = word.text == parts[k] && std::abs(word.yMin - box.yMin) < 1;
                box.xMax = std::max(box.xMax, word.xMax);
            }
            if (match)
                found.push_back(box);
        }
        return found;
    };
    // Each group heading of each table: the headings of the columns it heads, first and last.
    struct Group {
        const char* heading;
        const char* first;
        const char* last;
    };
    const Group groups[] = {
        {"Hands", "Played", "%"},     {"$/Hour", "Action", "WinRate"}, {"Advan.", "TBA%", "IBA%"},
        {"Advan.", "SE", "SE"},       {"Std Dev", "Hand", "Shoe"},     {"Performance", "DI", "N0"},
    };
    for (const Group& group : groups) {
        // The group heading on the line above its columns' headings, centred over them.
        int over = 0;
        for (const kel::test::PdfWord& g : boxes(group.heading))
            for (const kel::test::PdfWord& first : boxes(group.first))
                for (const kel::test::PdfWord& last : boxes(group.last)) {
                    const double gap = first.yMin - g.yMax;
                    const double centre = ((first.xMin + first.xMax) / 2 + (last.xMin + last.xMax) / 2) / 2;
                    over += gap >= -1 && gap < 20 && std::abs(last.yMin - first.yMin) < 1 &&
                            std::abs((g.xMin + g.xMax) / 2 - centre) < 10;
                }
        EXPECT_EQ(over, 1) << group.heading << " over " << group.first << " .. " << group.last;
    }
    // Once over its columns: no group heading is printed over each of them.
    for (const auto& [heading, times] : {std::pair{"Hands", 1}, {"$/Hour", 1}, {"Advan.", 2}, {"Std Dev", 1}, {"Performance", 1}})
        EXPECT_EQ(boxes(heading).size(), static_cast<size_t>(times)) << heading;
    w.close();
}

// Every table of the statistics window as the report prints it after a run, in both report font
// sizes: each section is headed by its seat label and the table's name, and no word of a table
// heading is cut inside. The report options' orientation is the print's, whatever the page set-up.
TEST_F(SimReportWindow, EveryTableIsHeadedByItsNameAndNoWordIsCut)
{
    const std::unique_ptr<frmsimout> window = WindowAfterARun();
    frmsimout& w = *window;
    ASSERT_GT(StatsShared().Results->Result004, 0) << "the standard engine played no rounds";
    ProgramState& st = State();
    FillReportPageNames(st.ReportPageNames);

    int tables = 0;
    for (const TableEntry& e : TableCatalogue()) {
        if (!e.tool || e.type == 0)
            continue; // the Summary is printed from its own grids; type 17 has no tool
        st.UserSettings.setStatsTableType(static_cast<int16_t>(e.type));
        w.OBar_ToolClick(QString::fromLatin1(e.tool));
        for (int fontSize : {10, 8}) {
            const SimReportInput in = SimReportInputOf(w, nullptr, fontSize, true);
            ReportDocument doc;
            PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
            const std::string heading = SeatLabel(in.pressed, in.tableType) + in.title;
            EXPECT_FALSE(in.title.empty()) << e.tool;
            EXPECT_NE(doc.DumpCalls().find("paragraph " + heading + "\n"), std::string::npos) << e.tool;
            EXPECT_EQ(kel::test::CutWords(doc), std::vector<std::string>{}) << e.tool << " at " << fontSize << " points";
        }
        ++tables;
    }
    EXPECT_GE(tables, 50);

    // The orientation chosen in the report options, not the page set-up's, is the print's.
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    for (int orientation : {1, 0}) {
        st.UserSettings.setReportOrientation(static_cast<int16_t>(orientation));
        ProgramPrinter().setPageOrientation(orientation ? QPageLayout::Portrait : QPageLayout::Landscape);
        w.OBar_ToolClick(QStringLiteral("True Count Won/Lost"));
        st.UserSettings.setStatsTableType(12);
        int pages = 0;
        bool landscape = false;
        ppv::DefaultPrinterSink() = [&](const ReportDocument& doc, QString*) {
            pages = doc.pageCount();
            landscape = pages && doc.pages()[0].width > doc.pages()[0].height;
            return true;
        };
        PrintSimSection(w, nullptr, 10, false, false);
        ASSERT_GT(pages, 0);
        EXPECT_EQ(landscape, orientation == 1) << "orientation " << orientation;
    }
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    w.close();
}

// Every kind of table against its print, after a real run (as the chart kinds are checked against
// the tables): the print holds the rows the table shows, in order, with the texts of the columns
// it shows (the headings of row 0 shortened); a row is left out only when it shows no figure,
// except in a list of named counters, which keeps them all. The heading rows go over as headings,
// a heading row the table draws merged across its columns is printed so, and every page a long
// table continues on starts with all of them.
TEST_F(SimReportWindow, EveryTableKindPrintsWhatItsTableShows)
{
    const std::unique_ptr<frmsimout> window = WindowAfterARun();
    frmsimout& w = *window;
    ASSERT_GT(StatsShared().Results->Result004, 0) << "the standard engine played no rounds";
    ProgramState& st = State();
    FillReportPageNames(st.ReportPageNames);

    auto noSpaces = [](std::string t) {
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\r' || c == '\n'; }), t.end());
        return t;
    };
    // Something shown: a cell with a digit other than 0 or any other mark than those of a zero or
    // an empty figure ("0.00%", "-", "$0.00").
    auto figure = [](const std::string& t) {
        return t.find_first_not_of("0.,-%$ ") != std::string::npos;
    };
    int tables = 0, continued = 0;
    for (const TableEntry& e : TableCatalogue()) {
        if (!e.tool || e.type == 0)
            continue;
        SCOPED_TRACE(e.tool);
        st.UserSettings.setStatsTableType(static_cast<int16_t>(e.type));
        w.OBar_ToolClick(QString::fromLatin1(e.tool));
        const TableModel& g = w.G1->table();
        std::vector<int> shownCols;
        for (int c = 0; c < g.cols(); ++c)
            if (!g.colHidden(c))
                shownCols.push_back(c);
        std::vector<std::vector<std::string>> expected;
        std::vector<bool> expectedHeading, expectedJoined;
        const std::vector<CellSpan> merged = g.mergedSpans();
        for (int r = 0; r < g.rows(); ++r) {
            if (g.rowHidden(r))
                continue;
            std::vector<std::string> cells;
            bool hasFigure = false;
            for (int c : shownCols) {
                cells.push_back(g.text(r, c));
                hasFigure = hasFigure || (c > 0 && !(e.type == 5 && c == 5) && figure(g.text(r, c)));
            }
            if (!hasFigure && !g.everyRowReported())
                continue;
            const auto& back = g.cell(r, std::min(2, g.cols() - 1)).look.back;
            expected.push_back(cells);
            expectedHeading.push_back(r < g.fixedRows() && (!back || *back == 0 || *back == colour::Silver));
            expectedJoined.push_back(expectedHeading.back() &&
                                     std::any_of(merged.begin(), merged.end(), [r](const CellSpan& m) { return m.row == r && m.cols > 1; }));
        }

        const SimReportInput in = SimReportInputOf(w, nullptr, 10, false);
        ReportDocument doc;
        PrintReport(kSimReport, doc, [&](ReportDocument& d) { PrintSimReport(d, in, kCtx); });
        std::vector<std::vector<std::string>> printed;
        std::vector<bool> printedHeading, printedJoined;
        for (const Call& c : doc.calls())
            if (c.op == "table") {
                const ParsedTable t = ParseTableString(c.arg);
                ASSERT_EQ(t.rows.size(), 1u);
                printed.push_back(t.rows[0]);
                printedHeading.push_back(c.heading);
                printedJoined.push_back(c.joined);
            }
        ASSERT_EQ(printed.size(), expected.size());
        for (size_t i = 0; i < printed.size(); ++i) {
            ASSERT_EQ(printed[i].size(), expected[i].size()) << "row " << i;
            for (size_t c = 0; c < printed[i].size(); ++c) {
                if (i > 0) { // row 0 carries the shortened headings
                    EXPECT_EQ(printed[i][c], expected[i][c]) << "row " << i << " column " << c;
                }
            }
            EXPECT_EQ(printedHeading[i], expectedHeading[i]) << "row " << i;
            EXPECT_EQ(printedJoined[i], expectedJoined[i]) << "row " << i;
        }
        if (g.everyRowReported()) {
            EXPECT_GT(printed.size(), 10u); // the counters stand in the print as on the screen
        }

        // A continued table repeats all of its heading rows at the top of every further page (a
        // joined heading once over the columns it spans).
        std::string headings;
        for (size_t i = 0; i < printed.size() && printedHeading[i]; ++i)
            for (size_t c = 0; c < printed[i].size(); ++c)
                if (!printedJoined[i] || c == 0 || printed[i][c].empty() || printed[i][c] != printed[i][c - 1])
                    headings += noSpaces(printed[i][c]);
        for (int p = 1; p < doc.pageCount(); ++p) {
            std::string top;
            for (const DrawOp& o : doc.pages()[static_cast<size_t>(p)].ops)
                if (o.kind == DrawOp::Text)
                    top += noSpaces(o.text);
            EXPECT_EQ(top.substr(0, headings.size()), headings) << "page " << p + 1;
            continued += p == 1;
        }
        ++tables;
    }
    EXPECT_GE(tables, 50);
    EXPECT_GE(continued, 10); // the long count and depth tables run over several pages
    w.close();
}

} // namespace
} // namespace kel::rep
