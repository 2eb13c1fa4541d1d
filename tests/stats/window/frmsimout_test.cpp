// The statistics window on a real run of the shipped sample configuration (the standard engine
// linked in statically), and its commands on loaded results.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPrinter>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/colors.h"
#include "ui/messages.h"
#include "state/programstate.h"
#include "base/format.h"
#include "stats/widgets/qtlocale.h"
#include "base/oledate.h"
#include "base/recordfile.h"
#include "records/archivelog.h"
#include "engine/izrg.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/zip.h"
#include "records/simarchive.h"
#include "run/rundriver.h"
#include "stats/report/sheetlink.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/catalogue.h"
#include "stats/window/commands.h"
#include "stats/window/frmcols2.h"
#include "stats/window/frmparm.h"
#include "stats/window/frmsimout.h"
#include "stats/window/message3.h"
#include "stats/window/windowstate.h"
#include "app/startup.h"
#include "base/text1252.h"
#include "stats/report/reportsections.h"
#include "stats/window/reportpanel.h"
#include "setup/statsprint.h"
#include "state/entries.h"
#include "tests/layoutcheck.h"
#include "tests/windowfixture.h"

using namespace kel;
namespace fs = std::filesystem;

namespace kel {
IZrG* StandardEngineForTest(); // a new engine object of the standard build
}

namespace {

QApplication& App() { return kel::test::App("stats_window_tests"); }

constexpr const char* kSample = "Simple Sample Configuration";

// Answers every question of the program: messages are noted, the abort question gets `abort`.
struct Answers : DialogService {
    std::vector<std::string> messages;
    AbortAnswer abort = AbortAnswer::Continue;
    int questions = 0;
    void message(QWidget*, const QString& text) override { messages.push_back(text.toStdString()); }
    AbortAnswer abortQuestion(QWidget*, const QString&) override
    {
        ++questions;
        return abort;
    }
    bool said(const std::string& m) const { return std::find(messages.begin(), messages.end(), m) != messages.end(); }
    QString saveAs;     // the answer of the next save dialog
    QString saveStart;  // the folder the last save dialog started in
    QString saveFileName(QWidget*, const QString&, const QString& start, const QString&) override
    {
        saveStart = start;
        return saveAs;
    }
    // The print dialog chooses this PDF file (no printer installed); the page set-up turns the
    // paper to landscape.
    QString printTo;
    int printDialogs = 0, pageSetups = 0;
    bool print(QWidget*, QPrinter& printer) override
    {
        ++printDialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printTo);
        return !printTo.isEmpty();
    }
    bool pageSetup(QWidget*, QPrinter& printer) override
    {
        ++pageSetups;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    }
};

class StatsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        dir = fs::temp_directory_path() /
              (std::string("kel_stats_window_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), dir / entry.path().filename());

        ProgramState& st = State();
        st.DataFolder = dir;
        st.AppFolder = dir;
        st.ResultsPath = dir / "zrsimout.dat";
        st.UserSettings = UserSettingsRecord();
        st.UserSettings.setSimName(kSample);
        st.UserSettings.setBatchIndex(1);
        st.UserSettings.setSoundOff(-1);
        st.UserSettings.setLastChartKey("Summary Chart");
        st.SettingsFile.close();
        ASSERT_TRUE(st.SettingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true));
        ASSERT_TRUE(st.SaveSettings());
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".zra"), 1, st.SimParam));
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSample) + ".cfa"), 1, st.SimSetup));
        st.SimParam.setMassData(-1);
        SetColorScheme(st);
        st.AbortAnswer = 0;
        st.SimAbort = 0;
        st.IndexGenRun = 0;
        // No run and no results, and the window's own choices back at their start.
        st.Results = std::make_unique<ResultSet>();
        st.SimRunning = 0;
        st.SideBySide = 0;
        st.DozAvadePath.clear();
        st.SideBySidePath.clear();
        StatsWindowState& sw = StatsShared();
        sw.HaveResults = sw.TrackingRun = sw.StatsTableShown = sw.SortKind = sw.SortColumn = sw.AccumReverse = 0;
        sw.SpreadLink = sw.SpreadRow = sw.ExcelLinkOn = sw.PrintStatsGrid = 0;
        sw.ChartKey.clear();
        sw.ReportFolder.clear();
        sw.FiguresCaption.clear();
        sw.FiguresName.clear();
        sw.FiguresRecords.reset();
        SetDialogService(&answers);
        SetMessageClock(test::SteppingClock());
    }

    void TearDown() override
    {
        SetDialogService(nullptr);
        SetMessageClock(nullptr);
        State().SettingsFile.close();
        fs::remove_all(dir);
    }

    // A window for a run of `rounds` of the sample on the statically linked standard engine.
    std::unique_ptr<frmsimout> RunWindow(double rounds, frmsimout::Hooks hooks = {})
    {
        State().SimParam.setRounds(rounds);
        EXPECT_TRUE(WriteRecord(dir / (std::string(kSample) + ".zra"), 1, State().SimParam).ok());
        StatsShared().SimRunning = -1;
        engine = StandardEngineForTest();
        hooks.engineFor = [this](int kind, std::string* error) -> IZrG* {
            if (kind != kEngineStandard) {
                *error = "only the standard engine is linked into this test";
                return nullptr;
            }
            return engine;
        };
        auto w = std::make_unique<frmsimout>(hooks);
        w->resize(1100, 720);
        return w;
    }

    // A user sees and can click `control`: what lies under its centre is the control or a part of it.
    static ::testing::AssertionResult OnTop(QWidget& window, const QWidget* control)
    {
        if (!control->isVisible())
            return ::testing::AssertionFailure() << control->objectName().toStdString() << " is hidden";
        QWidget* hit = window.childAt(control->mapTo(&window, control->rect().center()));
        if (hit == control || control->isAncestorOf(hit))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << control->objectName().toStdString() << " is covered by "
                                             << (hit ? hit->objectName().toStdString() + " [" + hit->metaObject()->className() + "]"
                                                     : std::string("nothing"));
    }

    // The run must have played rounds for a check of the window during the run to mean anything.
    bool EngineRuns() const { return StatsShared().Results->Result004 > 0; }

    QAction* ToolOn(frmsimout& w, const char* band, const char* name)
    {
        QAction* a = w.Tool(QString::fromLatin1(band), QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << band << " " << name;
        return a;
    }

    // A table tool, the table it opens, its shape, and a cell a run of a million rounds always fills.
    struct TableCase {
        const char* band;
        const char* tool;
        int type, rows, cols;
        int row, col;
    };

    // Opens each table through its tool and checks what it shows.
    void ExpectTablesOpen(frmsimout& w, std::span<const TableCase> cases)
    {
        for (const TableCase& c : cases) {
            QAction* tool = ToolOn(w, c.band, c.tool);
            ASSERT_TRUE(tool->isEnabled()) << c.tool;
            tool->trigger();
            EXPECT_EQ(StatsShared().StatsTableShown, c.type) << c.tool;
            EXPECT_TRUE(w.G1->isVisible()) << c.tool;
            const TableModel& g = w.G1->table();
            ASSERT_EQ(g.rows(), c.rows) << c.tool;
            ASSERT_EQ(g.cols(), c.cols) << c.tool;
            EXPECT_FALSE(g.text(c.row, c.col).empty()) << c.tool;
            EXPECT_EQ(w.Frame3D1->isVisible(), c.type != 16) << c.tool;
        }
    }

    fs::path dir;
    IZrG* engine = nullptr;
    Answers answers;
};

TEST_F(StatsWindowTest, ARunToTheEndShowsTheSummaryOfItsResults)
{
    auto w = RunWindow(1'500'000);
    EXPECT_TRUE(w->Panel3D1->isVisibleTo(w.get())); // the progress look until the first statistics
    w->show();
    w->Form_Activate();
    ASSERT_TRUE(EngineRuns()) << "the standard engine played no rounds";
    const ResultSet& r = *StatsShared().Results;
    EXPECT_EQ(r.Result004, 1'500'000);
    EXPECT_EQ(w->chunksDrawn(), 2);
    EXPECT_EQ(StatsShared().SimRunning, 0);
    EXPECT_FALSE(w->Panel3D1->isVisible());
    EXPECT_TRUE(w->SSPanel1->isVisible());
    EXPECT_TRUE(answers.said("Simulation Complete."));

    // The Summary's cells against the result arrays of seat 1.
    const TableModel& g2 = w->G2->table();
    ASSERT_GE(g2.rows(), 3);
    const FormatLocale& loc = CurrentFormatLocale();
    EXPECT_EQ(g2.text(1, 1), "Played");
    EXPECT_EQ(g2.text(2, 0), "1");
    EXPECT_EQ(g2.text(2, 1), Format(r.Result006(0) + r.Result007(0) + r.Result008(0), "###,###,###,##0", loc));
    ASSERT_GT(r.Result024(0), 0);
    EXPECT_EQ(g2.text(2, 7), Format(r.Result011(0) / r.Result024(0) * 100, "###0.000", loc));
    EXPECT_EQ(g2.text(2, 8), Format(r.Result011(0) / r.Result135(0) * 100, "###0.000", loc));
    EXPECT_TRUE(g2.text(3, 1).empty()); // the standard simulator fills seat 1 only
    // The status grid counts the rounds played.
    EXPECT_EQ(w->G4->table().text(2, 0), "Rounds: 1,500,000");
    EXPECT_EQ(w->G4->table().text(7, 0), "100%");
    EXPECT_EQ(w->G4->table().cell(7, 0).flood, 100); // the bar filled to the rounds done

    // A count table from the menu, then sorted by a column.
    QAction* tc = ToolOn(*w, "Won/Lost", "True Count Won/Lost");
    ASSERT_TRUE(tc->isEnabled());
    tc->trigger();
    EXPECT_EQ(StatsShared().StatsTableShown, 12);
    EXPECT_EQ(State().UserSettings.StatsTableType(), 12);
    EXPECT_EQ(State().UserSettings.LastChartKey(), "True Count Won/Lost");
    EXPECT_TRUE(w->G1->isVisible());
    EXPECT_GT(w->G1->table().rows(), 80);
    EXPECT_TRUE(ToolOn(*w, "SBar", "SortD")->isEnabled());
    ToolOn(*w, "SB", "dddd01")->trigger();
    EXPECT_EQ(StatsShared().SortKind, 4);
    ToolOn(*w, "GBar", "Summary Chart")->trigger();
    EXPECT_EQ(StatsShared().SortKind, 0);
    EXPECT_EQ(StatsShared().StatsTableShown, 0);
    EXPECT_FALSE(ToolOn(*w, "SBar", "SortD")->isEnabled());

    // Every table of the catalogue has its builder: after a run with the detailed statistics
    // every table tool is enabled.
    for (const TableEntry& e : TableCatalogue()) {
        if (!e.tool || !e.popup)
            continue;
        EXPECT_TRUE(ToolOn(*w, e.popup, e.tool)->isEnabled()) << e.tool;
        EXPECT_NE(StatsTableRegistry::Core().find(e.type), nullptr) << e.tool;
    }

    // For review: the window after a run.
    const QString shots = QString::fromLatin1(KELVANE_BINARY_DIR) + "/screenshots";
    QDir().mkpath(shots);
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the Summary"));
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout.png"));
    EXPECT_TRUE(w->Frame3D1->isVisible());
    EXPECT_TRUE(w->rect().contains(QRect(w->Frame3D1->mapTo(w.get(), QPoint(0, 0)), w->Frame3D1->size())));
    // The seat buttons stay clear of the table.
    EXPECT_FALSE(QRect(w->Frame3D1->mapTo(w.get(), QPoint(0, 0)), w->Frame3D1->size())
                     .intersects(QRect(w->centralWidget()->mapTo(w.get(), QPoint(0, 0)), w->centralWidget()->size())));
    tc->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the true-count table"));
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-truecount.png"));
}

TEST_F(StatsWindowTest, ARunStartedWithAnArchivedRunOnViewKeepsOnlyItsOwnResults)
{
    // An archived run of 2 million rounds was unpacked for viewing: its temp.SZZ is the results
    // file on view.
    auto archived = std::make_unique<ResultSet>();
    archived->Result004 = 2'000'000;
    archived->Result077(40, 0) = 2'000'000;
    auto seats = std::make_unique<std::array<SimArchiveSeat, 7>>();
    const std::vector<uint8_t> image = BuildSimArchive(*archived, State().SimSetup, State().SimParam, *seats);
    ASSERT_TRUE(WriteFileAtomic(dir / "temp.SZZ", image).ok());
    State().ResultsPath = dir / "temp.SZZ";

    auto w = RunWindow(1'000'000);
    w->show();
    w->Form_Activate();
    const ResultSet& r = *StatsShared().Results;
    EXPECT_EQ(r.Result004, 1'000'000);
    double dealt = r.Result009(0);
    for (int i = 0; i <= 80; ++i)
        dealt += r.Result077(i, 0);
    EXPECT_EQ(dealt, 1'000'000); // every round once, none of the archive's
    EXPECT_EQ(State().ResultsPath, DefaultResultsPath(dir));
    EXPECT_EQ(w->G4->table().text(2, 0), "Rounds: 1,000,000");
}

// A run whose set-up fails (here a betting strategy file that is not there) leaves the window as
// it was before the run: the last run's results in the Summary, the command bar and no progress
// panel.
TEST_F(StatsWindowTest, ARunThatCannotBeSetUpLeavesTheResultsOnView)
{
    std::string played;
    {
        auto w = RunWindow(1'000'000);
        w->show();
        w->Form_Activate();
        ASSERT_TRUE(EngineRuns());
        played = w->G2->table().text(2, 1);
        w->close();
    }
    State().SimSetup.setBetStrat(0, 12345);
    ASSERT_TRUE(WriteRecord(dir / (std::string(kSample) + ".cfa"), 1, State().SimSetup).ok());
    auto w = RunWindow(2'000'000);
    w->show();
    w->Form_Activate();
    EXPECT_TRUE(answers.said("Simulation stopped: The simulation could not be set up: File not found: sambet12345.zr"));
    EXPECT_EQ(StatsShared().SimRunning, 0);
    EXPECT_EQ(StatsShared().Results->Result004, 1'000'000);
    EXPECT_EQ(w->G2->table().text(2, 1), played);
    EXPECT_GT(w->G2->table().cols(), 2);
    EXPECT_FALSE(w->Panel3D1->isVisible());
    EXPECT_TRUE(w->menuBar()->isVisible());
    EXPECT_TRUE(w->SSPanel1->isVisible());
}

TEST_F(StatsWindowTest, PauseHoldsTheRunUntilContinue)
{
    auto w = RunWindow(1'500'000);
    int64_t chunksWhilePaused = -1;
    bool paused = false;
    w->onChunk = [&](const ChunkProgress& p) {
        if (p.chunk != 1)
            return;
        // The pause arrives through the message loop while the engine yields between blocks.
        QTimer::singleShot(0, w.get(), [&] { ToolOn(*w, "File", "Pause Sim")->trigger(); });
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Message3*>(QApplication::activeModalWidget());
            if (!dialog) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* m = qobject_cast<Message3*>(top); m && m->isVisible())
                        dialog = m;
            }
            ASSERT_NE(dialog, nullptr);
            paused = true;
            EXPECT_EQ(dialog->SSPanel1->text(), QString::fromLatin1(kPausedText));
            chunksWhilePaused = w->chunksDrawn();
            State().AbortAnswer = -1; // an earlier abort answer: Continue replaces it
            dialog->SSCommand1->click();
        });
    };
    w->show();
    w->Form_Activate();
    ASSERT_TRUE(EngineRuns()) << "the standard engine played no rounds";
    EXPECT_TRUE(paused);
    EXPECT_EQ(chunksWhilePaused, 1);
    EXPECT_EQ(State().AbortAnswer, 0);
    EXPECT_EQ(w->chunksDrawn(), 2); // the run went on to its end
    EXPECT_EQ(StatsShared().Results->Result004, 1'500'000);
}

TEST_F(StatsWindowTest, AbortStopsTheRunAfterTheCurrentBlock)
{
    State().SimParam.setMassData(0); // a run without the detailed statistics
    auto w = RunWindow(3'000'000);
    answers.abort = AbortAnswer::Abort;
    w->onChunk = [&](const ChunkProgress& p) {
        if (p.chunk == 1) {
            EXPECT_FALSE(ToolOn(*w, "Won/Lost", "Running Count Won/Lost")->isEnabled());
            EXPECT_TRUE(ToolOn(*w, "Won/Lost", "True Count Won/Lost")->isEnabled());
            // Commands refused while the run goes on.
            ToolOn(*w, "SBar", "sidebyside")->trigger();
            ToolOn(*w, "GBar", "DozAvade")->trigger();
            ToolOn(*w, "SBar", "Abort Sim")->trigger();
        }
    };
    w->show();
    w->Form_Activate();
    ASSERT_TRUE(EngineRuns()) << "the standard engine played no rounds";
    EXPECT_EQ(answers.questions, 1);
    EXPECT_TRUE(answers.said("Cannot use Side by Side when sim is running"));
    EXPECT_TRUE(answers.said("Cannot use DozAvade when sim is running"));
    EXPECT_TRUE(answers.said("Aborted"));
    EXPECT_EQ(StatsShared().SideBySide, 0);
    const double rounds = StatsShared().Results->Result004;
    EXPECT_GE(rounds, 1'000'000);
    EXPECT_LT(rounds, 3'000'000);
    EXPECT_EQ(static_cast<int64_t>(rounds) % kRoundsPerBlock, 0);
    EXPECT_EQ(StatsShared().SimRunning, 0);
    EXPECT_FALSE(ToolOn(*w, "Won/Lost", "Running Count Won/Lost")->isEnabled());

    // With no run going on, "Abort Sim" only says so.
    answers.messages.clear();
    State().AbortAnswer = -1;
    ToolOn(*w, "SBar", "Abort Sim")->trigger();
    EXPECT_EQ(answers.questions, 1);
    EXPECT_TRUE(answers.said("No simulation is running."));
}

// A results set with a known figure in the cells the tables show.
std::unique_ptr<ResultSet> Results(double rounds, double scale)
{
    auto r = std::make_unique<ResultSet>();
    r->Result004 = rounds;
    r->Result003 = rounds / 100;
    r->Result122 = rounds / 50;
    for (int i = 30; i <= 50; ++i) {
        r->Result077(i, 0) = 1000 * scale;
        r->Result078(i, 0) = 430 * scale;
        r->Result079(i, 0) = 90 * scale;
        r->Result080(i, 0) = 480 * scale;
        r->Result082(i, 0) = 10000 * scale;
        r->Result083(i, 0) = (i - 40) * 100 * scale;
    }
    r->Result006(0) = 21000 * scale;
    r->Result011(0) = 500 * scale;
    r->Result024(0) = 200000 * scale;
    r->Result135(0) = 400000 * scale;
    return r;
}

void Archive(const fs::path& file, const ResultSet& results, const SimSetupRecord& setup, const SimParamRecord& param)
{
    std::array<SimArchiveSeat, 7> seats{};
    std::vector<uint8_t> image = BuildSimArchive(results, setup, param, seats);
    std::vector<ZipMember> members{ZipMember::FromBytes("temp.SZZ", image)};
    ASSERT_TRUE(WriteZip(file, members));
}

// Digits after the decimal point of a figure's text.
int Decimals(const std::string& text)
{
    const size_t point = text.find('.');
    if (point == std::string::npos)
        return 0;
    size_t end = point + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return static_cast<int>(end - point - 1);
}

// A cell of a table of a written document: its text (line breaks and tabs read as blanks) and the
// columns and rows it spans.
struct DocumentCell {
    std::string text;
    int cols = 1, rows = 1;
};
std::vector<DocumentCell> DocumentCells(const fs::path& file)
{
    std::vector<uint8_t> xml;
    EXPECT_TRUE(ReadPackagePart(file, "content.xml", xml).ok());
    QXmlStreamReader reader(QByteArray(reinterpret_cast<const char*>(xml.data()), static_cast<qsizetype>(xml.size())));
    std::vector<DocumentCell> cells;
    bool inCell = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const auto name = reader.name();
        if (reader.isStartElement() && name == QStringLiteral("table-cell")) {
            const QXmlStreamAttributes a = reader.attributes();
            const QString ns = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
            DocumentCell c;
            c.cols = std::max(1, a.value(ns, QStringLiteral("number-columns-spanned")).toInt());
            c.rows = std::max(1, a.value(ns, QStringLiteral("number-rows-spanned")).toInt());
            cells.push_back(c);
            inCell = true;
        } else if (reader.isEndElement() && name == QStringLiteral("table-cell")) {
            inCell = false;
        } else if (inCell && reader.isStartElement() &&
                   (name == QStringLiteral("line-break") || name == QStringLiteral("tab") || name == QStringLiteral("s"))) {
            cells.back().text += ' ';
        } else if (inCell && reader.isCharacters() && !reader.isWhitespace()) {
            cells.back().text += reader.text().toString().toStdString();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return cells;
}

// Same texts and looks (the widths follow the window's layout).
void ExpectSameTable(const TableModel& a, const TableModel& b)
{
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c)
            ASSERT_EQ(a.cell(r, c), b.cell(r, c)) << r << "," << c << ": " << a.text(r, c) << " / " << b.text(r, c);
}

TEST_F(StatsWindowTest, ComparisonWithAnArchivedRun)
{
    // The run on view: loaded results; the comparison run: an archive with half of each figure,
    // and one hand more, won at a true count the run on view never met: an advantage of 100 %,
    // which the table shows whole in its column of three decimals.
    *StatsShared().Results = *Results(2e6, 2);
    {
        std::unique_ptr<ResultSet> theirs = Results(1e6, 1);
        theirs->Result077(61, 0) = 1;
        theirs->Result078(61, 0) = 1;
        theirs->Result082(61, 0) = 10;
        theirs->Result083(61, 0) = 10;
        Archive(dir / "sl7.SZP", *theirs, State().SimSetup, State().SimParam);
    }
    State().UserSettings.setStatsTableType(12);
    State().UserSettings.setLastChartKey("True Count Won/Lost");
    frmsimout w;
    w.resize(1100, 720);
    w.show();
    w.Form_Activate();
    const TableModel onView = w.G1->table();
    ASSERT_GT(onView.rows(), 50);

    // Without a comparison archive both comparisons only say so.
    ToolOn(w, "SBar", "sidebyside")->trigger();
    EXPECT_TRUE(answers.said("You must set the DozAvade/SidebySide file first on the Archives page."));
    ToolOn(w, "SBar", "sidebyside")->trigger();
    ToolOn(w, "GBar", "DozAvade")->trigger();
    EXPECT_TRUE(answers.said("You must set the DozAvade file first on the Archives page."));
    ExpectSameTable(w.G1->table(), onView);

    // Side by side: the archived run beside the run on view, each pane captioned with its run
    // (the archived one by title, number and date: several runs may share a title).
    {
        ArchiveLogRecord log;
        log.setTitle("WalkC");
        log.setDate(ToOleDate(CivilDateTime{2026, 12, 15, 13, 20, 0}));
        ASSERT_TRUE(WriteArchiveLog(dir, 7, log).ok());
    }
    StatsShared().DozAvadePath = "SL7.szp";
    ToolOn(w, "SBar", "sidebyside")->trigger();
    EXPECT_EQ(StatsShared().SideBySide, 2);
    EXPECT_TRUE(w.G1A->isVisible());
    ASSERT_TRUE(w.lblSbs[0]->isVisible() && w.lblSbs[1]->isVisible());
    EXPECT_EQ(w.lblSbs[0]->text(), QStringLiteral("Run on view: this run of Simple Sample Configuration"));
    EXPECT_EQ(w.lblSbs[1]->text(), QStringLiteral("DozAvade run: WalkC (run 7, 26/12/15 13:20)"));
    EXPECT_LE(w.lblSbs[0]->geometry().bottom(), w.G1->geometry().top());
    EXPECT_LE(w.lblSbs[1]->geometry().bottom(), w.G1A->geometry().top());
    EXPECT_TRUE(OnTop(w, w.lblSbs[1]));
    // The summary's two grids are captioned likewise.
    w.OBar_ToolClick(QStringLiteral("Summary Chart"));
    QApplication::processEvents();
    EXPECT_FALSE(w.lblSbs[0]->isVisible());
    ASSERT_TRUE(w.lblSbs[2]->isVisible() && w.lblSbs[3]->isVisible());
    EXPECT_EQ(w.lblSbs[3]->text(), w.lblSbs[1]->text());
    EXPECT_LE(w.lblSbs[2]->geometry().bottom(), w.G2->geometry().top());
    EXPECT_LE(w.lblSbs[3]->geometry().bottom(), w.G2sbs->geometry().top());
    EXPECT_GE(w.lblSbs[3]->geometry().top(), w.G2->geometry().bottom());
    w.OBar_ToolClick(QStringLiteral("True Count Won/Lost"));
    QApplication::processEvents();
    ExpectSameTable(w.G1->table(), onView);
    const TableModel other = w.G1A->table();
    ASSERT_EQ(other.rows(), onView.rows());
    EXPECT_NE(other, onView);
    EXPECT_EQ(StatsShared().Results->Result004, 2e6); // the run on view stays loaded

    // The difference view: run on view minus the archived run.
    ToolOn(w, "GBar", "DozAvade")->trigger();
    EXPECT_EQ(StatsShared().SideBySide, 0);
    EXPECT_FALSE(w.G1A->isVisible());
    // One caption over the table names the two runs subtracted.
    ASSERT_TRUE(w.lblSbs[0]->isVisible());
    EXPECT_EQ(w.lblSbs[0]->text(), QStringLiteral("Differences: this run of Simple Sample Configuration minus DozAvade "
                                                  "run WalkC (run 7, 26/12/15 13:20)"));
    EXPECT_LE(w.lblSbs[0]->geometry().bottom(), w.G1->geometry().top());
    for (size_t i = 1; i < w.lblSbs.size(); ++i)
        EXPECT_FALSE(w.lblSbs[i]->isVisible());
    const TableModel diff = w.G1->table();
    // The decimals a figure shows, none for a text that does not show them: a blank, a word, or
    // an advantage of 100 % or more shown whole.
    auto shown = [](const std::string& text) -> std::optional<int> {
        if (!ReadCellNumber(text) || (text.back() == '%' && Decimals(text) == 0))
            return std::nullopt;
        return Decimals(text);
    };
    int compared = 0, whole = 0;
    for (int c = 1; c < diff.cols(); ++c) {
        int column = 0;
        for (int r = 2; r < diff.rows(); ++r)
            for (const std::string& figure : {onView.text(r, c), other.text(r, c)})
                column = std::max(column, shown(figure).value_or(0));
        for (int r = 2; r < diff.rows(); ++r) {
            const Cell& cell = diff.cell(r, c);
            if (cell.look.back && *cell.look.back == colour::Silver)
                continue;
            // The difference of the figures on show, at their decimals (no float noise); where
            // neither figure shows its decimals, at its column's.
            const double expected = CellNumber(onView.text(r, c)) - CellNumber(other.text(r, c));
            const std::optional<int> mine = shown(onView.text(r, c)), theirs = shown(other.text(r, c));
            const int places = mine || theirs ? std::max(mine.value_or(0), theirs.value_or(0)) : column;
            EXPECT_NEAR(CellNumber(cell.text), expected, 0.5 * std::pow(10.0, -places) + 1e-9) << r << "," << c;
            EXPECT_EQ(Decimals(cell.text), places) << r << "," << c << ": " << cell.text;
            compared += expected != 0;
            if (other.text(r, c) == "100%" && onView.text(r, c).empty()) {
                EXPECT_EQ(cell.text, "-100.000") << r << "," << c;
                ++whole;
            }
        }
    }
    EXPECT_GT(compared, 20);
    EXPECT_EQ(whole, 1) << "the hand won at a count of its own";
    // The next redraw ends the difference view and its caption.
    w.OBar_ToolClick(QStringLiteral("True Count Won/Lost"));
    QApplication::processEvents();
    EXPECT_FALSE(w.lblSbs[0]->isVisible());
    ExpectSameTable(w.G1->table(), onView);
    EXPECT_EQ(w.G1->geometry().top(), 0);

    // The Summary has no difference view: DozAvade says so, and no caption stands over it.
    w.OBar_ToolClick(QStringLiteral("Summary Chart"));
    QApplication::processEvents();
    answers.messages.clear();
    ToolOn(w, "GBar", "DozAvade")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(answers.messages, std::vector<std::string>{kNoSummaryDifferences});
    EXPECT_FALSE(w.lblSbs[0]->isVisible());
    w.OBar_ToolClick(QStringLiteral("True Count Won/Lost"));
    QApplication::processEvents();

    // A comparison archive that cannot be read leaves the run on view on show, unsplit, with the
    // tool up.
    fs::remove(dir / "sl7.SZP");
    answers.messages.clear();
    ToolOn(w, "SBar", "sidebyside")->trigger();
    // The refusal gives its reason after the colon.
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].rfind("Compression error: Cannot open the archive ", 0), 0u) << answers.messages[0];
    EXPECT_EQ(StatsShared().SideBySide, 0);
    EXPECT_FALSE(ToolOn(w, "SBar", "sidebyside")->isChecked());
    EXPECT_FALSE(w.G1A->isVisible());
    EXPECT_FALSE(w.lblSbs[0]->isVisible());
    EXPECT_EQ(w.G1->geometry().width(), w.centralWidget()->width());
    EXPECT_EQ(w.G1A->table().rows(), 0); // nothing of a comparison run stays on show
    ExpectSameTable(w.G1->table(), onView);
    EXPECT_EQ(StatsShared().Results->Result004, 2e6);
}

// The comparison run's catalogue entry damaged after the run was chosen: the run is named by its
// file, nothing of the entry is shown.
TEST_F(StatsWindowTest, AComparisonRunWhoseEntryWasDamagedSinceIsNamedByItsFile)
{
    *StatsShared().Results = *Results(2e6, 2);
    Archive(dir / "sl7.SZP", *Results(1e6, 1), State().SimSetup, State().SimParam);
    ArchiveLogRecord log;
    log.setTitle("Walk\x01" "C");
    log.setDate(5.5797e37);
    ASSERT_TRUE(WriteArchiveLog(dir, 7, log).ok());
    StatsShared().DozAvadePath = "sl7.SZP";
    frmsimout w;
    w.show();
    w.Form_Activate();
    ToolOn(w, "SBar", "sidebyside")->trigger();
    ASSERT_EQ(StatsShared().SideBySide, 2);
    EXPECT_EQ(w.lblSbs[1]->text().toStdString(), "DozAvade run: sl7.SZP");
}

TEST_F(StatsWindowTest, SummaryColumnChooserAndLinkMode)
{
    *StatsShared().Results = *Results(2e6, 1);
    frmsimout w;
    w.resize(1100, 720);
    w.show();
    w.Form_Activate();
    ASSERT_FALSE(w.G2->isColumnHidden(1));
    {
        frmCols2 chooser(&w);
        chooser.show();
        EXPECT_TRUE(chooser.OptCol[0]->isChecked());
        chooser.OptCol[0]->click(); // "Hands Played" off: hidden at once
        EXPECT_TRUE(w.G2->isColumnHidden(1));
        EXPECT_EQ(State().UserSettings.SummaryColumns(1), -1);
        chooser.OptCol[0]->click();
        EXPECT_FALSE(w.G2->isColumnHidden(1));
        chooser.OptCol[1]->click(); // "Hands Skipped", empty anyway
        chooser.OptCol[6]->click(); // "Total Bet Advantage"
        chooser.close();            // the close box stores the choice too
    }
    EXPECT_TRUE(w.G2->isColumnHidden(7));
    UserSettingsRecord stored;
    ASSERT_TRUE(State().SettingsFile.read(1, stored));
    EXPECT_EQ(stored.SummaryColumns(7), -1);
    EXPECT_EQ(stored.SummaryColumns(2), -1);
    EXPECT_EQ(stored.SummaryColumns(1), 0);
    EXPECT_EQ(stored.SummaryColumns(0), 0);
    {
        frmCols2 chooser(&w);
        chooser.show();
        EXPECT_FALSE(chooser.OptCol[6]->isChecked());
        EXPECT_TRUE(chooser.OptCol[0]->isChecked());
        chooser.OptCol[6]->click();
        chooser.cmdExit->click();
    }
    EXPECT_FALSE(w.G2->isColumnHidden(7));
    EXPECT_TRUE(w.G2->isColumnHidden(2)); // no hands skipped: nothing to show

    // Link mode on and off again restores the locked look of both grids.
    ToolOn(w, "SBar", "Unlock")->trigger();
    EXPECT_EQ(StatsShared().SpreadLink, -1);
    EXPECT_TRUE(ToolOn(w, "SBar", "Unlock")->isChecked());
    EXPECT_EQ(w.G1->selectionMode(), QAbstractItemView::ExtendedSelection);
    ToolOn(w, "mnuTools", "Unlock")->trigger();
    EXPECT_EQ(StatsShared().SpreadLink, 0);
    EXPECT_EQ(StatsShared().SpreadRow, 0);
    for (StatsGrid* g : {w.G1, w.G2})
        EXPECT_EQ(g->selectionMode(), QAbstractItemView::NoSelection);
}

// Copy mode: a click on the table puts the chosen column, every row, on the system clipboard
// first, and the worksheet is pasted from there into its next free column.
TEST_F(StatsWindowTest, CopyModePutsTheColumnsOnTheClipboardThenIntoTheSheet)
{
    struct Sheet : SheetTarget {
        std::vector<std::string> pasted, clipboardAtPaste;
        bool Attach() override { return true; }
        bool ClearSheet() override { return true; }
        bool Paste(const std::string&, int, int) override { return true; }
        bool PasteAt(const std::string& text, int, int col) override
        {
            pasted.push_back(std::to_string(col) + ":" + text);
            clipboardAtPaste.push_back(QApplication::clipboard()->text().toStdString());
            return true;
        }
        bool NewSheet() override { return true; }
    } sheet;
    *StatsShared().Results = *Results(2e6, 1);
    frmsimout::Hooks hooks;
    hooks.sheet = [&sheet]() -> SheetTarget* { return &sheet; };
    frmsimout w(hooks);
    w.resize(1100, 720);
    w.show();
    w.Form_Activate();
    w.OBar_ToolClick(QStringLiteral("True Count Won/Lost"));
    ToolOn(w, "SBar", "Unlock")->trigger();
    ASSERT_EQ(StatsShared().SpreadLink, -1);
    for (int col : {1, 5}) {
        QApplication::clipboard()->setText(QStringLiteral("stale"));
        w.G1->selectionModel()->clearSelection();
        w.G1->selectionModel()->select(w.G1->model()->index(3, col), QItemSelectionModel::Select);
        w.G1_Click();
        const std::string column = ColumnsClipText(w.G1->table(), {col});
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), column) << col;
        ASSERT_FALSE(sheet.clipboardAtPaste.empty());
        EXPECT_EQ(sheet.clipboardAtPaste.back(), column) << col; // on the clipboard before the paste
        EXPECT_EQ(sheet.pasted.back(), std::to_string(StatsShared().SpreadRow) + ":" + column);
    }
    EXPECT_EQ(StatsShared().SpreadRow, 2);
    // The label column has no fixed pane over it in link mode: a click on it copies it.
    w.G1->selectionModel()->clearSelection();
    w.G1->scrollTo(w.G1->model()->index(4, 0));
    const QRect label = w.G1->visualRect(w.G1->model()->index(4, 0));
    ASSERT_TRUE(w.G1->viewport()->rect().contains(label.center()));
    // The click goes to whatever is drawn there: the grid itself, no fixed pane over it.
    const QPoint at = w.G1->viewport()->mapTo(w.G1, label.center());
    QWidget* under = w.G1->childAt(at);
    EXPECT_EQ(under, w.G1->viewport());
    ASSERT_NE(under, nullptr);
    const QPoint local = under->mapFrom(w.G1, at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, local, under->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(under, &click);
    }
    EXPECT_EQ(sheet.pasted.back(), "3:" + ColumnsClipText(w.G1->table(), {0}));
    ToolOn(w, "SBar", "Unlock")->trigger();
    EXPECT_EQ(w.G1->fixedColumns(), 1);
}

TEST_F(StatsWindowTest, SeatControlsOfAMultiSeatRun)
{
    State().SimParam.setSimType(1);
    State().SimParam.setPlayers(3);
    *StatsShared().Results = *Results(2e6, 1);
    frmsimout w;
    w.show();
    w.Form_Activate();
    EXPECT_TRUE(w.SeatPlayer->isEnabled());
    EXPECT_EQ(w.SeatPlayer->findText("3"), 2);
    EXPECT_TRUE(w.ppb[2]->isVisibleTo(&w));
    EXPECT_FALSE(w.ppb[3]->isVisibleTo(&w));
    w.SeatPlayerx->setCurrentText("3");
    w.OBar_ComboChange("Seat/Playerx");
    EXPECT_EQ(w.seatSelection().seat(), 2);
    EXPECT_EQ(w.SeatPlayer->currentText(), "3");
    w.ppb[7]->click();
    EXPECT_EQ(w.seatSelection().view(), SeatView::AllSeats);
    EXPECT_TRUE(w.ppb[7]->isChecked());
    EXPECT_FALSE(w.ppb[2]->isChecked());
    ToolOn(w, "GBar", "Sum Multi-Hand Players")->trigger();
    EXPECT_EQ(w.seatSelection().view(), SeatView::MultiHand);
    EXPECT_EQ(w.SeatLabel->text(), "Player:");
    EXPECT_TRUE(ToolOn(w, "GBar", "Sum Multi-Hand Players")->isChecked());
}

// Each opening of the window on results shows the seat buttons, the seat lists and the seat names
// of the run on view, whatever run the window closed before it showed.
TEST_F(StatsWindowTest, EachOpeningShowsTheSeatsOfTheRunOnView)
{
    struct Run {
        int simType, seats;
    };
    const struct {
        Run before, now;
    } cases[] = {
        {{0, 1}, {1, 3}},
        {{1, 3}, {0, 1}},
        {{4, 6}, {1, 2}},
    };
    for (const auto& c : cases) {
        for (const Run& run : {c.before, c.now}) {
            State().SimParam.setSimType(run.simType);
            State().SimParam.setPlayers(run.seats);
            *StatsShared().Results = *Results(2e6, 1);
            frmsimout w;
            w.show();
            w.Form_Activate();
            const std::string at = "type " + std::to_string(run.simType) + ", " + std::to_string(run.seats) + " seats";
            for (int j = 0; j < kSeats; ++j)
                EXPECT_EQ(w.ppb[j]->isVisibleTo(&w), j < run.seats) << at << ", seat button " << j + 1;
            EXPECT_EQ(w.SeatPlayer->count(), run.seats + 1) << at; // "1".."n" and "All"
            EXPECT_EQ(w.G3->table().rows(), run.seats + 1) << at;  // a heading and a row per seat
            w.close();
        }
    }
}

// "Charts" opens the charts window on this window's seat and takes its seat choice back.
TEST_F(StatsWindowTest, ChartsOpenOnTheSeatShownAndHandTheirSeatBack)
{
    State().SimParam.setSimType(1);
    State().SimParam.setPlayers(3);
    *StatsShared().Results = *Results(2e6, 1);
    int16_t seatOnOpening = -1;
    frmsimout::Hooks hooks;
    hooks.frmgraphs = [&] {
        seatOnOpening = State().Charts.StatsSeat;
        State().Charts.SeatText = "2";
    };
    frmsimout w(hooks);
    w.show();
    w.Form_Activate();
    w.SeatPlayerx->setCurrentText("3");
    w.OBar_ComboChange("Seat/Playerx");
    StatsShared().ChartKey = "Summary";
    w.ShowCharts();
    EXPECT_EQ(seatOnOpening, 2);
    EXPECT_EQ(w.seatSelection().seat(), 1);
    EXPECT_EQ(w.SeatPlayer->currentText(), "2");
    EXPECT_EQ(StatsShared().ChartKey, "Summary");
}

TEST_F(StatsWindowTest, TheBuiltTablesOpenAfterARun)
{
    // The special-hands table has no tool: the settings choose it, and the window starts on it.
    State().UserSettings.setStatsTableType(17);
    auto w = RunWindow(1'000'000);
    w->show();
    w->Form_Activate();
    ASSERT_TRUE(EngineRuns()) << "the standard engine played no rounds";
    const ResultSet& r = *StatsShared().Results;
    {
        const TableModel& g = w->G1->table();
        EXPECT_EQ(StatsShared().StatsTableShown, 17);
        ASSERT_EQ(g.rows(), 9);
        ASSERT_EQ(g.cols(), 11);
        EXPECT_EQ(g.text(1, 0), "Seat");
        EXPECT_EQ(g.text(2, 0), "1");
        EXPECT_EQ(g.text(2, 5), "") << "a run adds nothing into the special-hands counts";
        EXPECT_FALSE(w->Frame3D1->isVisible());
    }

    const TableCase cases[] = {
        {"Dealt", "Number Dealt", 6, 42, 12, 41, 11},
        {"Dealt", "Units Won/Lost", 7, 42, 12, 41, 11},
        {"Dealt", "Advantage", 8, 42, 12, 41, 11},
        {"Dealt", "Average Bet", 9, 42, 12, 41, 11},
        {"Dealt", "Total Bet", 10, 42, 12, 41, 11},
        {"Dealt", "Percentage of Dealt Hands", 11, 42, 12, 41, 11},
        {"Dealt", "Win Rate", 25, 42, 12, 41, 11},
        {"Dealt", "Won/Lost per Hand", 26, 42, 12, 41, 11},
        {"Dealt", "Hands Won", 200, 42, 12, 41, 11},
        {"Dealt", "Hands Lost", 201, 42, 12, 41, 11},
        {"Dealt", "Hands Pushed", 202, 42, 12, 41, 11},
        {"Dealt", "Won (excluding pushes)", 203, 42, 12, 41, 11},
        {"Dealt", "Lost (excluding pushes)", 204, 42, 12, 41, 11},
        {"Streaks", "Hands in a Row", 5, 23, 11, 2, 9},
        {"Streaks", "Hours in a Row", 30, 23, 11, 2, 9},
        {"Streaks", "Units per Hour", 24, 212, 7, 2, 6},
        {"Streaks", "Bankroll Excursions", 16, 9, 11, 2, 1},
        {"Won/Lost", "Hand Types Won/Lost", 1, 7, 9, 6, 1},
        {"Won/Lost", "Units Bet Won Lost", 121, 53, 9, 2, 1},
        {"Percent", "Hand Types Percentages", 2, 7, 10, 6, 1},
        {"Percent", "Units Bet Percentages", 122, 53, 10, 2, 1},
        // The sample leaves every section start at 0: all its rounds fall in the last section.
        {"Won/Lost", "Floating Advantage", 101, 98, 11, 97, 4},
        {"Percent", "Floating Advantage Percentages", 102, 98, 12, 97, 4},
        {"Won/Lost", "Counting by Inference/Hand Length", 103, 35, 8, 2, 1},
        {"Won/Lost", "Counting by Inference/Draw", 104, 35, 11, 24, 1},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectTablesOpen(*w, cases));

    // The standard engine deals the seat one hand every round.
    ToolOn(*w, "Dealt", "Percentage of Dealt Hands")->trigger();
    EXPECT_EQ(w->G1->table().text(41, 11), "100.0%");
    ToolOn(*w, "Dealt", "Number Dealt")->trigger();
    EXPECT_EQ(w->G1->table().text(41, 11), "1,000,000");
    ToolOn(*w, "Streaks", "Hands in a Row")->trigger();
    ASSERT_GT(r.Result055(0, 0), 0);
    EXPECT_EQ(w->G1->table().text(2, 1), Format(r.Result055(0, 0), "###,###,###", CurrentFormatLocale()));

    // Sorted by the totals column, largest first: the most frequent hand leads, the column
    // totals stay in the last row and the sorted heading is the bold one.
    ToolOn(*w, "Dealt", "Number Dealt")->trigger();
    ToolOn(*w, "SB", "dddd11")->trigger();
    EXPECT_EQ(StatsShared().SortKind, 4);
    {
        const TableModel& g = w->G1->table();
        EXPECT_EQ(g.text(41, 0), "Tot");
        EXPECT_EQ(g.text(1, 11), "Totals");
        EXPECT_TRUE(g.cell(1, 11).look.bold);
        for (int row = 3; row <= 40; ++row)
            EXPECT_GE(CellNumber(g.text(row - 1, 11)), CellNumber(g.text(row, 11))) << row;
        EXPECT_GT(CellNumber(g.text(2, 11)), 0);
    }
    // The bet sizes ascending by win/loss, while the run's table keeps its headings on top.
    ToolOn(*w, "Won/Lost", "Units Bet Won Lost")->trigger();
    EXPECT_EQ(StatsShared().SortKind, 0);
    ToolOn(*w, "SA", "cccc06")->trigger();
    {
        const TableModel& g = w->G1->table();
        EXPECT_EQ(g.text(1, 6), "Won/Lost");
        int numbers = 0;
        for (int row = 2; row < g.rows(); ++row) {
            const auto v = ReadCellNumber(g.text(row, 6));
            if (!v)
                continue;
            EXPECT_EQ(row, 2 + numbers) << "a figure below an empty cell";
            if (numbers > 0) {
                EXPECT_GE(*v, CellNumber(g.text(row - 1, 6))) << row;
            }
            ++numbers;
        }
        EXPECT_GT(numbers, 1);
    }

    const QString shots = QString::fromLatin1(KELVANE_BINARY_DIR) + "/screenshots";
    QDir().mkpath(shots);
    ToolOn(*w, "Dealt", "Advantage")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the advantage table"));
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-dealt.png"));
    ToolOn(*w, "Streaks", "Hands in a Row")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-streaks.png"));
    ToolOn(*w, "Won/Lost", "Hand Types Won/Lost")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-handtypes.png"));
    ToolOn(*w, "Won/Lost", "Floating Advantage")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the floating-advantage table"));
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-floating.png"));
}

TEST_F(StatsWindowTest, TheGroupCTablesOpenAfterARun)
{
    auto w = RunWindow(1'000'000);
    w->show();
    w->Form_Activate();
    ASSERT_TRUE(EngineRuns()) << "the standard engine played no rounds";
    const FormatLocale& loc = CurrentFormatLocale();

    const TableCase cases[] = {
        {"Won/Lost", "Hand Depth Won/Lost", 3, 82, 13, 2, 3},
        {"Percent", "Hand Depth Percentages", 4, 82, 12, 2, 1},
        {"Cumulative", "Hand Depth Cumulative", 22, 82, 13, 2, 3},
        {"Cumulative", "Depth Cum. Percentages", 23, 82, 12, 2, 1},
        {"Percent", "True Count Distributions", 110, 83, 11, 42, 1},
        {"Percent", "Running Count Distributions", 111, 143, 11, 72, 1},
        {"Cumulative", "True Count Cum. Distributions", 20, 83, 11, 2, 1},
        {"Cumulative", "Running Count Cum. Distributions", 21, 143, 11, 2, 1},
        {"Won/Lost", "True Count Contributions", 112, 83, 13, 42, 5},
        {"Won/Lost", "Running Count Contributions", 113, 143, 13, 72, 5},
        {"Cumulative", "True Count Cum. Contributions", 116, 83, 13, 2, 5},
        {"Cumulative", "Running Count Cum. Contributions", 117, 143, 13, 2, 5},
        {"Won/Lost", "Bonuses", 126, 9, 10, 2, 0},
        {"Won/Lost", "Custom Bonuses", 127, 23, 13, 2, 0},
        {"Streaks", "Session Data", 128, 9, 10, 1, 0},
        {"Won/Lost", "Custom Side Bets", 129, 84, 13, 2, 0},
        {"Streaks", "Miscellaneous Stats", 130, 12, 3, 1, 0},
    };
    ASSERT_NO_FATAL_FAILURE(ExpectTablesOpen(*w, cases));

    // Columns 1 and 2 are centred, as the window centres them, where a table sets no alignment
    // of its own: their numbers stand under their headings, not at the right edge.
    for (const TableCase& c : cases) {
        if (c.type == 126 || c.type == 127 || c.type == 128 || c.type == 129 || c.type == 130)
            continue; // tables that align their columns themselves
        ToolOn(*w, c.band, c.tool)->trigger();
        QAbstractItemModel* m = w->G1->model();
        for (int col : {1, 2}) {
            int checked = 0;
            for (int row = 2; row < m->rowCount(); ++row) {
                const QModelIndex i = m->index(row, col);
                if (i.data(Qt::DisplayRole).toString().isEmpty())
                    continue;
                EXPECT_EQ(i.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter)
                    << c.tool << " row " << row << " column " << col;
                if (++checked == 3)
                    break;
            }
            EXPECT_GT(checked, 0) << c.tool << " column " << col;
        }
    }

    // The distributions add up to 100 % down every column with figures (each cell rounded to two
    // decimals), and the hand-depth shares too.
    auto columnSum = [&](const TableModel& g, int col, int first) {
        double sum = 0;
        for (int row = first; row < g.rows(); ++row)
            sum += CellNumber(g.text(row, col), loc);
        return sum;
    };
    for (const char* name : {"True Count Distributions", "Running Count Distributions"}) {
        ToolOn(*w, "Percent", name)->trigger();
        const TableModel& g = w->G1->table();
        for (int col : {1, 2, 3, 4, 5, 6, 7, 8})
            EXPECT_NEAR(columnSum(g, col, 2), 100, 0.005 * (g.rows() - 2)) << name << " column " << col;
    }
    ToolOn(*w, "Percent", "Hand Depth Percentages")->trigger();
    for (int col : {7, 8})
        EXPECT_NEAR(columnSum(w->G1->table(), col, 2), 100, 0.005 * 80) << "hand depth column " << col;

    // Cumulative: 100 % in the top row upward, in the bottom row after "Reverse"; the arrow shows
    // the direction.
    ToolOn(*w, "Cumulative", "True Count Cum. Distributions")->trigger();
    EXPECT_EQ(w->G1->table().text(2, 1), "100%");
    EXPECT_TRUE(w->Picture1[0]->isVisible());
    {
        // The arrow is centred over the count column.
        const int tpp = State().TwipsPerPixel > 0 ? State().TwipsPerPixel : 15;
        const int col0 = w->G1->table().colWidth(0) / tpp;
        const int arrowMiddle = w->Picture1[0]->x() + w->Picture1[0]->width() / 2 - w->G1->x();
        EXPECT_NEAR(arrowMiddle, col0 / 2, 2);
    }
    ToolOn(*w, "GBar", "Reverse")->trigger();
    EXPECT_EQ(w->G1->table().text(82, 1), "100%");
    EXPECT_TRUE(w->Picture1[2]->isVisible());
    EXPECT_FALSE(w->Picture1[0]->isVisible());
    ToolOn(*w, "GBar", "Reverse")->trigger();

    const QString shots = QString::fromLatin1(KELVANE_BINARY_DIR) + "/screenshots";
    QDir().mkpath(shots);
    ToolOn(*w, "Won/Lost", "Hand Depth Won/Lost")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the hand-depth table"));
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-handdepth.png"));
    ToolOn(*w, "Won/Lost", "True Count Contributions")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(shots + "/frmsimout-contributions.png"));
}

// A report file with what changes from run to run masked: the date line and every figure.
std::string Masked(const std::string& html)
{
    std::string out = std::regex_replace(html, std::regex("(<H2 ALIGN=CENTER>.*?</H2>\r<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">)[^<]*"),
                                         "$1(date and time)");
    // A figure below 1 may be written without its leading zero (".95"): masked alike, so the
    // golden file does not depend on the run's luck.
    out = std::regex_replace(out, std::regex("[-(]?\\$?\\.?[0-9][0-9.,]*(e[-+]?[0-9]+)?%?\\)?"), "#");
    out = std::regex_replace(out, std::regex("\r\n"), "\n");
    return std::regex_replace(out, std::regex("\r"), "\n");
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A run to its end, then the report panel with player #1 and the Summary chosen.
void ChooseTheSummaryOfPlayerOne(frmsimout& w)
{
    w.show();
    w.Form_Activate();
    ASSERT_GT(StatsShared().Results->Result004, 0) << "the standard engine played no rounds";
    w.OBar_ToolClick(QStringLiteral("Reports"));
    ReportPanel& panel = *w.reports();
    panel.optnn[0]->click();
    for (int i = 0; i < panel.List1->count(); ++i)
        panel.List1->item(i)->setSelected(panel.List1->item(i)->text() == QStringLiteral("Summary"));
}

// The report panel's WWW command with `head` and `foot` as the templates, the file dialog answered
// with `file`.
void ClickWww(frmsimout& w, Answers& answers, const fs::path& dir, const std::string& head, const std::string& foot,
              const fs::path& file)
{
    ASSERT_TRUE(WriteFileAtomic(dir / "simhtml2.txt", head).ok());
    ASSERT_TRUE(WriteFileAtomic(dir / "simhtml3.txt", foot).ok());
    answers.messages.clear();
    answers.saveAs = QString::fromStdString(file.string());
    w.OBar_ToolClick(QStringLiteral("WWW"));
}

// The page the WWW command wrote: the header as it stands, the report (seat 1's strategy "Stratégie")
// in the page's encoding, and the footer as `foot`.
void ExpectReportPage(const Answers& answers, const fs::path& file, const std::string& head, const std::string& foot,
                      bool utf8)
{
    EXPECT_TRUE(answers.said("Done.")) << (answers.messages.empty() ? "" : answers.messages.back());
    const std::string page = ReadText(file);
    ASSERT_GE(page.size(), head.size() + foot.size());
    EXPECT_EQ(page.substr(0, head.size()), head);
    EXPECT_EQ(page.substr(page.size() - foot.size()), foot);
    EXPECT_NE(page.find(utf8 ? "Strat\xC3\xA9gie" : "Strat\xE9gie"), std::string::npos);
}

// A report template is any text, copied as it stands around the report, which is written in the
// templates' encoding; only a byte no text holds refuses a template, by its name, and then no report
// is written. The encoding is the one the header's meta element declares, whatever a comment before
// it says, and a footer saved in the other encoding is written in the page's. Through the report
// panel's WWW command.
TEST_F(StatsWindowTest, ReportTemplatesAreAnyTextAndGiveTheReportTheirEncoding)
{
    static double clock = 0;
    SetMessageClock([] { return clock += 10; });
    FillReportPageNames(State().ReportPageNames);
    State().SimSetup.setPlayStratName(0, "Strat\xC3\xA9gie"); // "Stratégie"
    frmsimout::Hooks hooks;
    hooks.openReport = [](const QString&) { return true; };
    auto w = RunWindow(1'000'000, hooks);
    ASSERT_NO_FATAL_FAILURE(ChooseTheSummaryOfPlayerOne(*w));

    const std::string shippedHead = ReadText(dir / "simhtml2.txt");
    const std::string shippedFoot = ReadText(dir / "simhtml3.txt");
    const struct {
        const char* what;
        std::string head, foot;
        const char* refused; // the template refused, or nullptr
        bool utf8;
    } cases[] = {
        {"the shipped templates", shippedHead, shippedFoot, nullptr, false},
        {"no body tags", "<html><head><title>R</title></head><center>", "</center><p>My footer</p></html>", nullptr, false},
        {"the old end-of-file mark, tabs and page breaks", shippedHead + "\t\f\x1a", "\f" + shippedFoot + "\x1a", nullptr, false},
        {"Windows-1252 letters", "<h1>R\xE9sultats</h1>", "<p>Fin \x80</p>", nullptr, false},
        {"UTF-8 letters, declared", "<meta charset=\"utf-8\"><h1>R\xC3\xA9sum\xC3\xA9</h1>", "", nullptr, true},
        {"UTF-8 letters, nothing declared", "<h1>R\xC3\xA9sum\xC3\xA9</h1>", "</html>", nullptr, true},
        // Browsers follow the mark over the declaration it still carries.
        {"a UTF-8 mark over a Windows-1252 declaration", "\xEF\xBB\xBF" + shippedHead, shippedFoot, nullptr, true},
        {"both emptied", "", "", nullptr, false},
        {"a code-0 byte in the header", std::string("<h1>\0</h1>", 10), shippedFoot, "simhtml2.txt", false},
        {"a vertical tab in the footer", shippedHead, "<p>\x0b</p>", "simhtml3.txt", false},
        {"an escape in the footer", shippedHead, "\x1b", "simhtml3.txt", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / ("template" + std::to_string(++n) + ".htm");
        ASSERT_NO_FATAL_FAILURE(ClickWww(*w, answers, dir, c.head, c.foot, file));
        if (c.refused) {
            EXPECT_TRUE(answers.said(std::string("The report template ") + c.refused +
                                     " is damaged: it is not text. No report was written."));
            EXPECT_FALSE(fs::exists(file));
            continue;
        }
        ExpectReportPage(answers, file, c.head, c.foot, c.utf8);
    }

    const std::string resumeUtf8 = "<p>R\xC3\xA9sum\xC3\xA9</p>", resume1252 = "<p>R\xE9sum\xE9</p>";
    const struct {
        const char* what;
        std::string head, foot;
        bool utf8;
        std::string footWritten;
    } encodings[] = {
        {"a comment naming Windows-1252 before <meta charset=\"utf-8\">",
         "<html><head><!-- charset=windows-1252 --><meta charset=\"utf-8\"></head><body>", "</body></html>", true,
         "</body></html>"},
        {"a UTF-8 footer without a mark after the shipped header", shippedHead, resumeUtf8 + "</body></html>", false,
         resume1252 + "</body></html>"},
        {"a Windows-1252 footer after a marked header", "\xEF\xBB\xBF<html><body>", resume1252 + "</body></html>", true,
         resumeUtf8 + "</body></html>"},
    };
    for (const auto& c : encodings) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / ("template" + std::to_string(++n) + ".htm");
        ASSERT_NO_FATAL_FAILURE(ClickWww(*w, answers, dir, c.head, c.foot, file));
        ExpectReportPage(answers, file, c.head, c.footWritten, c.utf8);
        EXPECT_EQ(IsUtf8(ReadText(file)), c.utf8);
    }
}

// The report in any locale: where the figures are grouped with a narrow no-break space (French)
// the file, written in Windows-1252 as the shipped templates are, holds the character's reference
// and never "?", in the report file and in the clipboard post's temp.htm alike; a footer template
// saved with a byte-order mark leaves no mark in the middle of the file.
TEST_F(StatsWindowTest, ReportInAFrenchLocaleWritesWhatWindows1252LacksAsReferences)
{
    static double clock = 0;
    SetMessageClock([] { return clock += 10; });
    FillReportPageNames(State().ReportPageNames);
    const FormatLocale before = CurrentFormatLocale();
    SetCurrentFormatLocale(FormatLocaleFromQt(QLocale(QLocale::French, QLocale::France)));
    struct Restore {
        FormatLocale locale;
        ~Restore() { SetCurrentFormatLocale(locale); }
    } restore{before};
    ASSERT_EQ(CurrentFormatLocale().groupSeparator, "\xE2\x80\xAF"); // Qt's French digit group
    frmsimout::Hooks hooks;
    hooks.openReport = [](const QString&) { return true; };
    auto w = RunWindow(1'000'000, hooks);
    ASSERT_NO_FATAL_FAILURE(ChooseTheSummaryOfPlayerOne(*w));
    const std::regex questionInAFigure("[0-9]\\?[0-9]");

    const std::string shippedHead = ReadText(dir / "simhtml2.txt");
    const std::string shippedFoot = ReadText(dir / "simhtml3.txt");
    const std::string mark = "\xEF\xBB\xBF";
    const struct {
        const char* what;
        std::string foot;
        std::string footWritten; // as the file ends
    } cases[] = {
        {"the shipped footer", shippedFoot, shippedFoot},
        {"a footer saved with a UTF-8 mark", mark + "<p>Fin \xC3\xA9t\xC3\xA9 \xE2\x82\xAC</p>" + shippedFoot,
         "<p>Fin \xE9t\xE9 \x80</p>" + shippedFoot},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / ("french" + std::to_string(++n) + ".htm");
        ASSERT_NO_FATAL_FAILURE(ClickWww(*w, answers, dir, shippedHead, c.foot, file));
        EXPECT_TRUE(answers.said("Done.")) << (answers.messages.empty() ? "" : answers.messages.back());
        const std::string page = ReadText(file);
        EXPECT_EQ(page.substr(0, shippedHead.size()), shippedHead);
        ASSERT_GE(page.size(), c.footWritten.size());
        EXPECT_EQ(page.substr(page.size() - c.footWritten.size()), c.footWritten);
        EXPECT_EQ(page.find(mark), std::string::npos);
        EXPECT_NE(page.find("&#8239;"), std::string::npos);
        EXPECT_FALSE(std::regex_search(page, questionInAFigure));
        EXPECT_EQ(page.find("\xE2\x80\xAF"), std::string::npos); // no UTF-8 in a Windows-1252 file
    }
    answers.messages.clear();
    w->OBar_ToolClick(QStringLiteral("Post-It"));
    EXPECT_TRUE(answers.said("Done."));
    const std::string kept = ReadText(dir / "temp.htm");
    EXPECT_NE(kept.find("&#8239;"), std::string::npos);
    EXPECT_FALSE(std::regex_search(kept, questionInAFigure));
    // The clipboard itself holds the characters.
    EXPECT_TRUE(QApplication::clipboard()->text().contains(QChar(0x202F)));
}

// The report of the sample's run as an HTML file, a clipboard post and a document, from the
// report options panel: the HTML against a golden file with the figures masked, with a strategy
// name and a rule caption that need escaping.
TEST_F(StatsWindowTest, ReportOfTheSampleRunAsHtmlPostAndDocument)
{
    ProgramState& st = State();
    // Every message is shown, however soon it follows the same text.
    static double clock = 0;
    SetMessageClock([] { return clock += 10; });
    FillReportPageNames(st.ReportPageNames);
    st.AppTitle = "Kelvane";
    st.SimSetup.setPlayStratName(0, "Basic <&> Strategy");
    frmsimout::Hooks hooks;
    hooks.setupSnapshot = [] {
        SetupSnapshot s;
        s.set("sp", 0, {"", 6, ""});
        s.set("sp", 13, {"", 5, ""});
        s.set("optx", 6, {"Dealer hits soft 17", -1, ""});
        s.set("optx", 23, {"No dealer hole card dealt", 0, ""});
        s.set("OptNH", 1, {"Original Bets && Busted (OBBO)", -1, ""});
        return s;
    };
    std::vector<QString> opened;
    bool openable = true; // a program can show the report
    hooks.openReport = [&](const QString& f) {
        opened.push_back(f);
        return openable;
    };
    auto w = RunWindow(1'000'000, hooks);
    w->show();
    w->Form_Activate();
    ASSERT_TRUE(EngineRuns());

    w->OBar_ToolClick(QStringLiteral("Reports"));
    ReportPanel& panel = *w->reports();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(w->Band(QStringLiteral("PBar"))->isVisible());
    EXPECT_FALSE(w->Band(QStringLiteral("GBar"))->isVisible());
    EXPECT_EQ(panel.List1->count(), 52);
    // The panel covers the tables: its list, seat boxes and exit can be clicked.
    for (const QWidget* control : {static_cast<const QWidget*>(panel.List1), static_cast<const QWidget*>(panel.optnn[0]),
                                   static_cast<const QWidget*>(panel.cmdexit2)})
        EXPECT_TRUE(OnTop(*w, control));

    // Nothing chosen: refused.
    panel.cmdSelect_Click(1);
    w->OBar_ToolClick(QStringLiteral("WWW"));
    EXPECT_TRUE(answers.said("You have not selected any seats"));
    ASSERT_TRUE(panel.optnn[0]->isVisibleTo(&panel));
    EXPECT_EQ(panel.optnn[0]->text(), QStringLiteral("Player #1")); // the window always opens reporting by player
    panel.optnn[0]->click();
    w->OBar_ToolClick(QStringLiteral("WWW"));
    EXPECT_TRUE(answers.said("You have not selected any reports"));
    for (const char* entry : {"Configuration", "Summary", "Dealt: Number Dealt"})
        for (int i = 0; i < panel.List1->count(); ++i)
            if (panel.List1->item(i)->text() == QString::fromLatin1(entry))
                panel.List1->item(i)->setSelected(true);

    // Cancelled dialog.
    answers.saveAs.clear();
    w->OBar_ToolClick(QStringLiteral("WWW"));
    EXPECT_TRUE(answers.said("Canceled"));
    EXPECT_EQ(answers.saveStart.toStdString(), dir.string()); // the first dialog opens in the data folder

    // Saved in another folder: the next dialog starts there. A report that no program can show
    // is reported once, without "Done." after it.
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    answers.messages.clear();
    answers.saveAs = QString::fromStdString((elsewhere / "first").string());
    opened.clear();
    openable = false;
    w->OBar_ToolClick(QStringLiteral("WWW"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0], "The report was written to " + (elsewhere / "first.htm").string() +
                                       ", but no program could be started to show it.");
    EXPECT_TRUE(fs::exists(elsewhere / "first.htm"));
    openable = true;
    answers.saveAs.clear();
    w->OBar_ToolClick(QStringLiteral("WWW"));
    EXPECT_EQ(answers.saveStart.toStdString(), elsewhere.string());
    opened.clear();

    answers.messages.clear();
    answers.saveAs = QString::fromStdString((dir / "report").string());
    w->OBar_ToolClick(QStringLiteral("WWW"));
    EXPECT_TRUE(answers.said("Done.")) << (answers.messages.empty() ? "" : answers.messages.back());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toStdString(), (dir / "report.htm").string());
    const std::string html = Cp1252ToUtf8(ReadText(dir / "report.htm"));
    EXPECT_NE(html.find("Basic &lt;&amp;&gt; Strategy"), std::string::npos);
    EXPECT_NE(html.find("Original Bets &amp;&amp; Busted (OBBO)"), std::string::npos);
    EXPECT_EQ(html.find("<&>"), std::string::npos);
    const std::string masked = Masked(html);
    const fs::path golden = fs::path(KELVANE_TEST_DIR) / "golden" / "sample_report.htm";
    if (std::getenv("KELVANE_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << masked;
    }
    EXPECT_EQ(masked, ReadText(golden));

    // The clipboard post: no template, no line breaks, closed by "</CENTER>".
    answers.messages.clear();
    w->OBar_ToolClick(QStringLiteral("Post-It"));
    EXPECT_TRUE(answers.said("Done."));
    const QString post = QApplication::clipboard()->text();
    EXPECT_TRUE(post.startsWith(QStringLiteral("<H2 ALIGN=CENTER>")));
    EXPECT_TRUE(post.endsWith(QStringLiteral("</CENTER>")));
    EXPECT_FALSE(post.contains(QStringLiteral(">\r"))); // no line breaks between the pieces
    // temp.htm of the data folder holds the post without the closing "</CENTER>".
    const std::string kept = Cp1252ToUtf8(ReadText(dir / "temp.htm"));
    EXPECT_EQ(QString::fromStdString(kept) + QStringLiteral("</CENTER>"), post);
    const std::string head = ReadText(dir / "simhtml2.txt");
    ASSERT_FALSE(head.empty());
    EXPECT_EQ(kept.find(head), std::string::npos); // no template

    // The document.
    answers.messages.clear();
    answers.saveAs = QString::fromStdString((dir / "report.odt").string());
    w->OBar_ToolClick(QStringLiteral("MS Word"));
    EXPECT_TRUE(answers.said("Done."));
    std::vector<std::string> members;
    ASSERT_TRUE(ListZipMembers(dir / "report.odt", members).ok());
    EXPECT_NE(std::find(members.begin(), members.end(), "content.xml"), members.end());
    {
        // The headings as the grids draw them: each group heading of the Summary one cell over its
        // columns, "Units W/L" one cell over both heading rows, "Dealer Up Card" one cell over the
        // up cards; the figures each in a cell of their own.
        const std::vector<DocumentCell> cells = DocumentCells(dir / "report.odt");
        struct Heading {
            const char* text;
            int cols, rows;
        };
        for (const Heading h : {Heading{"Hands", 3, 1}, Heading{"$/Hour", 2, 1}, Heading{"Units W/L", 1, 2},
                                Heading{"Advan.", 3, 1}, Heading{"Std Dev", 4, 1}, Heading{"Performance", 3, 1},
                                Heading{"Dealer Up Card", 11, 1}}) {
            int found = 0;
            for (const DocumentCell& c : cells)
                if (c.text == h.text) {
                    ++found;
                    EXPECT_EQ(c.cols, h.cols) << h.text;
                    EXPECT_EQ(c.rows, h.rows) << h.text;
                }
            EXPECT_EQ(found, 1) << h.text;
        }
        for (const DocumentCell& c : cells)
            EXPECT_TRUE((c.cols == 1 && c.rows == 1) || !ReadCellNumber(c.text)) << c.text << " spans cells";
    }

    // Printing with no printer installed: "printsetup" opens the page set-up, and "Print..." asks
    // the print dialog once and writes every chosen section into the one PDF file, on the paper
    // set up.
    EXPECT_TRUE(ToolOn(*w, "PBar", "printsetup")->isEnabled());
    w->OBar_ToolClick(QStringLiteral("printsetup"));
    EXPECT_EQ(answers.pageSetups, 1);
    answers.messages.clear();
    answers.printTo = QString::fromStdString((dir / "report.pdf").string());
    Entries().PrintSimSection = &PrintSimSection; // as the program's wiring fills it
    w->OBar_ToolClick(QStringLiteral("Print2"));
    EXPECT_EQ(answers.printDialogs, 1);
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
    {
        const std::string pdf = ReadText(dir / "report.pdf");
        ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
        int pages = 0;
        for (size_t i = pdf.find("/Type /Page"); i != std::string::npos; i = pdf.find("/Type /Page", i + 1))
            pages += pdf.compare(i + 11, 1, "s") != 0;
        EXPECT_GE(pages, 3); // configuration, summary and the dealt table
        EXPECT_NE(pdf.find("/MediaBox [0 0 792.000000 612.000000]"), std::string::npos); // landscape
    }
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    EXPECT_TRUE(OnTop(*w, panel.List1)); // the tables the print put on view stay under the panel
    // The page set-up's orientation became the report options' choice, which the document takes.
    EXPECT_TRUE(panel.optland[1]->isChecked());
    EXPECT_EQ(st.UserSettings.ReportOrientation(), 1);
    answers.messages.clear();
    answers.saveAs = QString::fromStdString((dir / "landscape.odt").string());
    w->OBar_ToolClick(QStringLiteral("MS Word"));
    EXPECT_TRUE(answers.said("Done."));
    {
        std::vector<uint8_t> styles;
        ASSERT_TRUE(ReadPackagePart(dir / "landscape.odt", "styles.xml", styles).ok());
        EXPECT_NE(std::string(styles.begin(), styles.end()).find("style:print-orientation=\"landscape\""),
                  std::string::npos);
    }

    // A write that fails is reported and never followed by "Done.".
    answers.messages.clear();
    answers.saveAs = QString::fromStdString((dir / "missing" / "r.htm").string());
    w->OBar_ToolClick(QStringLiteral("WWW"));
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_NE(answers.messages.back().find("could not be written"), std::string::npos);
    EXPECT_FALSE(answers.said("Done."));

    // The choices are kept by catalogue position and survive the panel.
    w->OBar_ToolClick(QStringLiteral("Exit2"));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(w->Band(QStringLiteral("GBar"))->isVisible());
    EXPECT_TRUE(OnTop(*w, w->G2)); // the Summary is back on view
    EXPECT_EQ(StatsShared().StatsTableShown, 0); // the table on view before the report
    EXPECT_EQ(w->CurrentTable->text(), QStringLiteral("Summary Chart")); // and the selector names it
    EXPECT_TRUE(st.UserSettings.ReportTables(0));
    EXPECT_TRUE(st.UserSettings.ReportTables(1));
    EXPECT_TRUE(st.UserSettings.ReportOptions(0));
    w->OBar_ToolClick(QStringLiteral("Reports"));
    int selected = 0;
    for (int i = 0; i < panel.List1->count(); ++i)
        selected += panel.List1->item(i)->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 3);
    w->OBar_ToolClick(QStringLiteral("Exit2"));
    SetMessageClock(nullptr);
}

// The window opens maximised with its captions, and a run without the detailed statistics leaves
// the detailed tables unavailable whether it was played here or loaded from the archive.
TEST_F(StatsWindowTest, OpensMaximisedAndDetailedToolsFollowTheRunOnView)
{
    for (const int16_t mass : {int16_t{0}, int16_t{-1}}) {
        SCOPED_TRACE(mass);
        State().SimParam.setMassData(mass); // as an archived run's configuration sets it
        frmsimout w;
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w.cmdCustCol->text(), QStringLiteral("Customize Columns"));
        EXPECT_EQ(ToolOn(w, "Won/Lost", "Running Count Won/Lost")->isEnabled(), mass == -1);
        EXPECT_TRUE(ToolOn(w, "Won/Lost", "True Count Won/Lost")->isEnabled());
    }
    frmsimout w;
    w.show();
    w.OBar_ToolClick(QStringLiteral("Reports"));
    ASSERT_NE(w.reports(), nullptr);
    auto* note = w.reports()->findChild<QLabel*>(QStringLiteral("Panel3D2_3"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), QStringLiteral("Click on all of the reports that you would like and all of the seats that you "
                                           "would like. Then, chose PRINT to got to the printer, MS Word to go to "
                                           "Microsoft Word or WWW to format in HTML for Internet posting."));
    w.OBar_ToolClick(QStringLiteral("Exit2"));
}

// The caption names the configuration without the blanks its stored name is padded with, in the
// plain, batch and MultiSim forms.
TEST_F(StatsWindowTest, CaptionCarriesNoTrailingBlanks)
{
    ProgramState& st = State();
    st.SimSetup.setConfigName("Bank Test");
    st.SimSetup.setTitle("Players=2");
    ASSERT_EQ(st.SimSetup.text(1008, 50).size(), 50u); // stored padded to its field
    {
        frmsimout w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Statistics: Bank Test"));
    }
    st.UserSettings.setBatchOn(2);
    st.UserSettings.setBatchCount(5);
    {
        frmsimout w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Statistics: Bank Test: Batch 2 of 5"));
    }
    st.UserSettings.setBatchOn(0);
}

// The parameters window opened without its seat panel, as the Vantor viewer opens it, keeps Exit.
TEST_F(StatsWindowTest, ParametersWindowWithoutTheSeatPanelKeepsExit)
{
    frmParm parm(frmParm::Source{}, nullptr);
    parm.findChild<QWidget*>(QStringLiteral("pnlh"))->hide();
    parm.show();
    ASSERT_TRUE(parm.cmdcancel->isVisible());
    EXPECT_EQ(parm.cmdcancel->text(), QStringLiteral("E&xit"));
    parm.cmdcancel->click();
    EXPECT_FALSE(parm.isVisible());
}

// The parameters window shows every label of both grids whole ("Cards dealt face down" among them).
TEST_F(StatsWindowTest, ParametersWindowShowsItsLabelsWhole)
{
    frmParm::Source source;
    source.setup.set("sp", 0, {"", 6, ""});
    source.setup.set("optx", 7, {"Cards dealt face down", -1, ""});
    source.setup.set("optx", 8, {"Dealer shows burn cards", 0, ""});
    source.setup.set("optx", 13, {"Multiple draws after Ace split", 0, ""});
    source.setup.set("optx", 52, {"Split tens must be same value", -1, ""});
    source.setup.set("opte", 174, {"Bottom card dealt", 0, ""});
    frmParm parm(source, nullptr);
    parm.show();
    QApplication::processEvents();
    EXPECT_TRUE(kel::test::LayoutIsWhole(&parm, "frmParm"));
    bool sawFaceDown = false;
    for (QTableWidget* g : {parm.G8, parm.G9}) {
        ASSERT_GT(g->rowCount(), 1);
        for (int r = 1; r < g->rowCount(); ++r) {
            const QTableWidgetItem* item = g->item(r, 0);
            ASSERT_NE(item, nullptr);
            sawFaceDown = sawFaceDown || item->text() == QStringLiteral("Cards dealt face down");
            const int need = QFontMetrics(item->font()).horizontalAdvance(item->text());
            const QRect cell = g->visualItemRect(item);
            EXPECT_LE(need + 6, cell.width()) << g->objectName().toStdString() << ": " << item->text().toStdString();
            EXPECT_LE(cell.right(), g->viewport()->width()) << item->text().toStdString();
        }
    }
    EXPECT_TRUE(sawFaceDown);
}

// The report band's and the File menu's tools carry their descriptions.
TEST_F(StatsWindowTest, ToolsCarryTheirDescriptions)
{
    frmsimout w;
    const char* const cases[][3] = {{"PBar", "printsetup", "Set up printer properties"},
                                    {"PBar", "Print2", "Print current file"},
                                    {"PBar", "Exit2", "Closes active file"},
                                    {"File", "exit", "Close all documents and exit"}};
    for (const auto& [band, name, description] : cases) {
        if (QAction* a = ToolOn(w, band, name)) {
            EXPECT_EQ(a->statusTip(), QString::fromUtf8(description)) << name;
        }
    }
}

} // namespace
