// The printed simulation report of a run of the sample configuration, read from the statistics
// window and the set-up pages: configuration, summary and a statistics table, figures masked.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "app/startup.h"
#include "base/recordfile.h"
#include "platform/printer.h"
#include "tests/print/golden.h"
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
    DialogService dialogs;
    fs::path dir;
};

TEST_F(SimReportWindow, SampleRunSections)
{
    IZrG* engine = StandardEngineForTest();
    frmsimout::Hooks hooks;
    hooks.engineFor = [engine](int, std::string*) { return engine; };
    frmsimout w(hooks);
    w.resize(1100, 720);
    w.show();
    w.Form_Activate();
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

// Every table of the statistics window as the report prints it after a run, in both report font
// sizes: each section is headed by its seat label and the table's name, and no word of a table
// heading is cut inside. The report options' orientation is the print's, whatever the page set-up.
TEST_F(SimReportWindow, EveryTableIsHeadedByItsNameAndNoWordIsCut)
{
    IZrG* engine = StandardEngineForTest();
    frmsimout::Hooks hooks;
    hooks.engineFor = [engine](int, std::string*) { return engine; };
    frmsimout w(hooks);
    w.resize(1100, 720);
    w.show();
    w.Form_Activate();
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

} // namespace
} // namespace kel::rep
