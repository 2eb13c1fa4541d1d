// Rows of the damaged-files table: see damagedfiles.h. The archive's files and the files read
// around a finished run: the catalogue, archived runs (simulation, Vantor and index-generator
// runs) through every command that reads one, history files imported by hand and at start-up,
// batch files, the win/loss log, the HTML report templates and chart files.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "archive/history.h"
#include "archive/widgets/archivetree.h"
#include "archive/widgets/vantorarchivepage.h"
#include "base/oledate.h"
#include "base/recordfile.h"
#include "calc/frmds16.h"
#include "damagedfiles.h"
#include "index/indexreport.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/batchlist.h"
#include "records/results.h"
#include "records/simarchive.h"
#include "sheet/chartmodel.h"
#include "sheet/window/didoraz.h"
#include "stats/window/frmsimout.h"
#include "vantor/game.h"
#include "vantor/resultsfile.h"

namespace kel::apptest {

namespace {

namespace fs = std::filesystem;

constexpr const char* kArcSample = "Simple Sample Configuration";
constexpr double kArcRounds = 7'777'000; // the archived runs' requested rounds, which no sample has

// Record n of the catalogue, as the archive writer leaves it.
void ArcEntry(const fs::path& dir, int n, const std::string& title, char kind)
{
    ArchiveLogRecord log;
    log.setTitle(title);
    log.setSubtitle("");
    log.setNote("");
    log.setDate(ToOleDate({2026, 5, 4, 10, n, 0}));
    log.setRounds(kind == ArchiveLogRecord::kIndexRun ? 0.0f : 2'000'000.0f);
    log.setKind(kind);
    ASSERT_TRUE(WriteArchiveLog(dir, n, log).ok());
}

// Archive n: a finished simulation run of `title`.
void ArcSimRun(const fs::path& dir, int n, const std::string& title, bool keptLog = false)
{
    auto results = std::make_unique<ResultSet>();
    results->Result004 = 2'000'000;
    SimSetupRecord setup;
    setup.setConfigName(title);
    SimParamRecord param;
    param.setRounds(kArcRounds);
    if (keptLog)
        param.setKeepLog(-1);
    std::array<SimArchiveSeat, 7> seats{};
    const std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, seats);
    const ZipMember m = ZipMember::FromBytes(kSimArchiveMemberName, image);
    ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    ArcEntry(dir, n, title, ArchiveLogRecord::kBasicRun);
}

// Archive n: a user's Vantor run (no game simulated yet).
void ArcVantorRun(const fs::path& dir, int n, const std::string& title)
{
    const fs::path set = dir / "vantor-set.tmp";
    VantorGame game;
    ASSERT_TRUE(WriteVantorSetStart(set, VantorLayout::Normal, game.header, SimSetupRecord{}, SimParamRecord{}).ok());
    const ZipMember m = ZipMember::FromFile(kVantorResultsFileName, set);
    ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    fs::remove(set);
    ArcEntry(dir, n, title, 'U');
}

// Archive n: an index generator's report of three indexes.
void ArcIndexReport(const fs::path& dir, int n, const std::string& title)
{
    std::string bytes;
    for (int index : {-2, 0, 4}) {
        ind::IndexReportRecord line;
        line.setTitle("Hard Hit/Stand - 16 vs. 10: Stand at " + std::to_string(index));
        line.setPlay1Name("Stand");
        line.setPlay2Name("Hit");
        for (int i = 0; i < ind::kReportRows; ++i)
            line.setCounts(i, ind::kEmptyCount);
        for (int i = 0; i < 3; ++i) {
            line.setCounts(i, static_cast<int16_t>(index - 1 + i));
            line.setPlay1EV(i, -0.54f + 0.01f * static_cast<float>(i));
            line.setPlay2EV(i, -0.53f);
            line.setEVDiff(i, -0.01f + 0.01f * static_cast<float>(i));
        }
        bytes.append(reinterpret_cast<const char*>(line.raw().data()), line.raw().size());
    }
    ASSERT_TRUE(WriteFileAtomic(dir / ("sl" + std::to_string(n) + ".REP"), bytes).ok());
    ArcEntry(dir, n, title, ArchiveLogRecord::kIndexRun);
}

// A history file of a run archived elsewhere, written by this program's export.
fs::path ArcHistoryFile(const fs::path& dir, const fs::path& target)
{
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    ArcSimRun(elsewhere, 1, "Walk abroad");
    EXPECT_TRUE(ExportHistory(elsewhere, "sl1.SZP", target).ok());
    fs::remove_all(elsewhere);
    return target;
}

// What the windows did while a row's commands ran: the modal windows closed unasked, by class,
// and what a row's steps saw. The steps run, in turn, on the modal windows that open while the
// commands wait; every other modal window is closed and named.
struct ArcSeen {
    std::vector<std::string> closed;
    std::deque<std::function<void(QWidget*)>> steps;
    int listed = -1;        // the entries the batch window listed
    bool charted = false;   // the log viewer drew a chart
    std::string chartTitle; // the chart window's title after Open
    std::set<QWidget*> busy; // the windows a step works on
    void reset() { *this = ArcSeen(); }
};

void ArcWatch(DamagedFileTest& t, const std::shared_ptr<ArcSeen>& seen)
{
    auto* timer = new QTimer(t.w.get());
    QObject::connect(timer, &QTimer::timeout, timer, [seen] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || !m->isVisible() || seen->busy.count(m))
            return;
        if (!seen->steps.empty()) {
            // The step runs on its own, so that a window it opens in turn finds the watch going.
            auto step = std::move(seen->steps.front());
            seen->steps.pop_front();
            seen->busy.insert(m);
            QTimer::singleShot(0, m, [seen, step = std::move(step), m] {
                step(m);
                seen->busy.erase(m);
            });
            return;
        }
        seen->closed.push_back(m->metaObject()->className());
        m->close();
    });
    timer->start(5);
}

// The archive page's tree and tools.
void ArcFind(DamagedFileTest& t) { t.Click("SBar", "Find"); }

QTreeWidgetItem* ArcNode(QTreeWidget* tree, const std::string& key)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString().toStdString() == key)
            return *it;
    return nullptr;
}

void ArcSelect(QTreeWidget* tree, const std::string& key)
{
    tree->clearSelection();
    QTreeWidgetItem* node = ArcNode(tree, key);
    ASSERT_NE(node, nullptr) << "no run " << key;
    node->setSelected(true);
    tree->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
}

void ArcTool(DamagedFileTest& t, const char* name)
{
    QAction* a = t.Find<QToolBar>("FBar")->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    QApplication::processEvents();
}

// Selects `key` on the archive page and runs the tool `name` on it.
void ArcOnRun(DamagedFileTest& t, const std::string& key, const char* name)
{
    ArcFind(t);
    ArcSelect(t.Find<QTreeWidget>("SSTA"), key);
    ArcTool(t, name);
}

// A new configuration from the shipped sample, open on the set-up pages.
void ArcNewConfiguration(DamagedFileTest& t)
{
    t.Click("SBar", "new");
    auto* library = t.Find<QTreeWidget>("SST");
    const auto found = library->findItems(QString::fromUtf8(kArcSample), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    library->setCurrentItem(found.front());
    t.Find<QLineEdit>("optname")->setText(QStringLiteral("Walk configuration"));
    t.Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_EQ(t.w->Dispatcher().ConfigOpen, -1);
}

// The top-level windows of class T on view.
template <typename T>
T* ArcOpenWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

// The statistics window of the archived run `key`, opened from the archive page.
frmsimout* ArcStatsOf(DamagedFileTest& t, const std::string& key)
{
    ArcOnRun(t, key, "Stats");
    frmsimout* stats = ArcOpenWindow<frmsimout>();
    EXPECT_NE(stats, nullptr) << "no statistics window for " << key;
    return stats;
}

void ArcStatsTool(frmsimout* stats, const char* band, const char* name)
{
    ASSERT_NE(stats, nullptr);
    QAction* a = stats->Tool(QString::fromUtf8(band), QString::fromUtf8(name));
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
    QApplication::processEvents();
}

void ArcCloseStats()
{
    if (frmsimout* stats = ArcOpenWindow<frmsimout>())
        stats->close();
    QApplication::processEvents();
}

// After a refused command: no statistics window, no other window opened and closed unasked.
void ArcNothingShown(const ArcSeen& seen)
{
    EXPECT_EQ(ArcOpenWindow<frmsimout>(), nullptr);
    EXPECT_TRUE(seen.closed.empty()) << seen.closed.front();
}

std::vector<std::string> ArcFilesLike(const fs::path& dir, const std::string& prefix, const std::string& ext)
{
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() >= ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            found.push_back(name);
    }
    return found;
}

// One row: `file` of the data folder (also the name every refusal holds) made by `make`, the
// commands `command` run on it, and `nothingDone` checks what they left.
DamagedFileKind ArcRow(std::string id, std::string kind, std::string file, std::function<void(const fs::path&)> make,
                       std::function<void(DamagedFileTest&, ArcSeen&)> command,
                       std::function<void(DamagedFileTest&, const ArcSeen&, Damage)> nothingDone)
{
    auto seen = std::make_shared<ArcSeen>();
    DamagedFileKind row;
    row.id = std::move(id);
    row.kind = std::move(kind);
    row.names = file;
    row.prepare = [seen, make, file](DamagedFileTest& t) {
        seen->reset();
        WireEntries();
        make(t.dir);
        return t.dir / file;
    };
    row.drive = [seen, command](DamagedFileTest& t) {
        ArcWatch(t, seen);
        command(t, *seen);
    };
    row.expect = [seen, nothingDone](DamagedFileTest& t, Damage how) {
        nothingDone(t, *seen, how);
        ArcCloseStats();
    };
    return row;
}

// The same where the damage makes no difference to what is checked.
DamagedFileKind ArcRunRow(std::string id, std::string kind, std::string file, std::function<void(const fs::path&)> make,
                          std::function<void(DamagedFileTest&, ArcSeen&)> command,
                          std::function<void(DamagedFileTest&, const ArcSeen&)> nothingDone)
{
    return ArcRow(std::move(id), std::move(kind), std::move(file), std::move(make), std::move(command),
                  [nothingDone](DamagedFileTest& t, const ArcSeen& seen, Damage) { nothingDone(t, seen); });
}

// The catalogue: every run is still listed, the runs without a sound entry by their file names
// marked damaged; nothing of a damaged entry is shown, opened or written back.
DamagedFileKind ArcCatalogueRow()
{
    return ArcRow(
        "ArchiveCatalogue", "the archive catalogue ARC.LOG", kArchiveLogFileName,
        [](const fs::path& dir) {
            for (int n = 1; n <= 4; ++n)
                ArcSimRun(dir, n, "Walk " + std::to_string(n));
        },
        [](DamagedFileTest& t, ArcSeen&) {
            ArcOnRun(t, "sl4.SZP", "Stats"); // the tree's load says what is damaged
            ArcOnRun(t, "sl4.SZP", "Notes");
            ArcOnRun(t, "sl4.SZP", "DozAvade");
        },
        [](DamagedFileTest& t, const ArcSeen& seen, Damage how) {
            ArcNothingShown(seen);
            EXPECT_TRUE(State().DozAvadePath.empty());
            for (int n = 1; n <= 4; ++n) {
                const std::string key = "sl" + std::to_string(n) + ".SZP";
                const bool damaged = how != Damage::Halved || n > 2; // half the catalogue holds runs 1 and 2
                const QTreeWidgetItem* node = ArcNode(t.Find<QTreeWidget>("SSTA"), key);
                ASSERT_NE(node, nullptr) << key << " is not listed";
                const std::string text = node->text(0).toStdString();
                if (damaged)
                    EXPECT_EQ(text, key + " (damaged)");
                else
                    EXPECT_NE(text.find("Walk " + std::to_string(n)), std::string::npos) << text;
            }
        });
}

DamagedFileKind ArcBatchRow()
{
    return ArcRunRow(
        "BatchFile", "a batch file *.btc", "walk.btc",
        [](const fs::path& dir) {
            BatchList list;
            list.setEntry(1, kArcSample);
            list.setEntry(2, kArcSample);
            ASSERT_TRUE(WriteBatchList(dir / "walk.btc", list).ok());
        },
        [](DamagedFileTest& t, ArcSeen& seen) {
            t.dialogs.openPath = QString::fromStdString((t.dir / "walk.btc").string());
            seen.steps.push_back([&seen](QWidget* batch) {
                auto tool = [batch](const char* name) {
                    batch->findChild<QToolBar*>(QStringLiteral("HBar"))->findChild<QAction*>(QString::fromUtf8(name))->trigger();
                };
                tool("open");
                seen.listed = batch->findChild<QListWidget*>(QStringLiteral("List2"))->count();
                tool("Run Batch");
                tool("Exit");
            });
            t.Click("mnuTools", "Batch");
        },
        [](DamagedFileTest&, const ArcSeen& seen) {
            EXPECT_EQ(seen.listed, 0);
            EXPECT_EQ(State().UserSettings.BatchOn(), 0);
            ArcNothingShown(seen);
        });
}

DamagedFileKind ArcWinLossLogRow()
{
    return ArcRunRow(
        "WinLossLog", "the win/loss log KLog.ZR", "KLog.ZR",
        [](const fs::path& dir) {
            ArcSimRun(dir, 1, "Walk log", true);
            // A running total that wins and loses a unit in turn.
            std::string log(4'000'000, '\0');
            for (size_t r = 0; r < 1'000'000; r += 2)
                log[4 * r] = 10;
            ASSERT_TRUE(WriteFileAtomic(dir / "KLog.ZR", log).ok());
        },
        [](DamagedFileTest& t, ArcSeen& seen) {
            frmsimout* stats = ArcStatsOf(t, "sl1.SZP");
            seen.steps.push_back([&seen](QWidget* viewer) {
                viewer->findChild<QPushButton*>(QStringLiteral("cmdSave1"))->click(); // "Chart"
                for (const QChartView* view : viewer->findChildren<QChartView*>())
                    seen.charted = seen.charted || (view->chart() && !view->chart()->series().isEmpty());
                viewer->close();
            });
            ArcStatsTool(stats, "mnuTools", "View Log");
        },
        [](DamagedFileTest&, const ArcSeen& seen) {
            EXPECT_FALSE(seen.charted);
            EXPECT_TRUE(seen.steps.empty()) << "the log viewer did not open";
            EXPECT_TRUE(seen.closed.empty());
        });
}

// A template is any text: emptied or cut in half it is still taken, and the report is written
// around it as it stands; random bytes are no text.
DamagedFileKind ArcTemplateRow(const char* id, const char* name)
{
    DamagedFileKind row = ArcRow(
        id, std::string("the HTML report template ") + name, name, [](const fs::path& dir) { ArcSimRun(dir, 1, "Walk report"); },
        [](DamagedFileTest& t, ArcSeen&) {
            frmsimout* stats = ArcStatsOf(t, "sl1.SZP");
            // The report's options: the first report and the first seat.
            ArcStatsTool(stats, "SBar", "Reports");
            auto* reports = stats->findChild<QListWidget*>(QStringLiteral("List1"));
            ASSERT_NE(reports, nullptr);
            reports->item(0)->setSelected(true);
            stats->findChild<QAbstractButton*>(QStringLiteral("optnn_0"))->setChecked(true);
            t.dialogs.savePath = QString::fromStdString((t.dir / "walk.htm").string());
            ArcStatsTool(stats, "PBar", "WWW");
        },
        [name](DamagedFileTest& t, const ArcSeen& seen, Damage how) {
            EXPECT_TRUE(seen.closed.empty());
            if (how == Damage::Noise) {
                EXPECT_FALSE(fs::exists(t.dir / "walk.htm"));
                return;
            }
            std::string page, kept;
            ASSERT_TRUE(ReadWholeFile(t.dir / "walk.htm", page).ok());
            ASSERT_TRUE(ReadWholeFile(t.dir / name, kept).ok());
            EXPECT_NE(page.find(kept), std::string::npos) << "the template is not in the report as it stands";
        });
    row.sound = {Damage::Emptied, Damage::Halved};
    return row;
}

DamagedFileKind ArcChartFileRow()
{
    return ArcRunRow(
        "ChartFile", "a chart file *.vtc", "walk.vtc",
        [](const fs::path& dir) {
            sheet::ChartData chart;
            chart.title = "Walk chart";
            chart.pointLabels = {"1", "2"};
            chart.series = {{"Bank", {1.0, 2.0}}};
            ASSERT_TRUE(WriteFileAtomic(dir / "walk.vtc", sheet::ChartFileText(chart)).ok());
        },
        [](DamagedFileTest& t, ArcSeen& seen) {
            t.dialogs.openPath = QString::fromStdString((t.dir / "walk.vtc").string());
            // The calculators' risk chart, then Open in the chart window.
            seen.steps.push_back([&seen](QWidget* calculator) {
                auto* calc = qobject_cast<frmDS16*>(calculator);
                ASSERT_NE(calc, nullptr) << calculator->metaObject()->className();
                seen.steps.push_front([&seen](QWidget* window) {
                    auto* chart = qobject_cast<DiDoraz*>(window);
                    ASSERT_NE(chart, nullptr) << window->metaObject()->className();
                    chart->ToolClick("open");
                    seen.chartTitle = chart->Data().title;
                    chart->close();
                });
                calc->ToolClick("Risk");
                calc->ToolClick("Bankroll/Risk");
                calc->close();
            });
            t.Click("mnuTools", "Calculator");
        },
        [](DamagedFileTest&, const ArcSeen& seen) {
            EXPECT_TRUE(seen.steps.empty()) << "the chart window did not open";
            EXPECT_NE(seen.chartTitle, "Walk chart");
            EXPECT_TRUE(seen.closed.empty());
        });
}

} // namespace

std::vector<DamagedFileKind> ArchiveFileKinds()
{
    const std::string sim = "sl1.SZP";
    auto simRun = [](const fs::path& dir) { ArcSimRun(dir, 1, "Walk A"); };
    auto noNewArchive = [](DamagedFileTest& t) {
        EXPECT_EQ(ArcFilesLike(t.dir, "sl", ".SZP"), std::vector<std::string>{"sl1.SZP"});
        EXPECT_EQ(State().SimRunning, 0);
    };
    std::vector<DamagedFileKind> rows{
        ArcCatalogueRow(),
        ArcRunRow("ArchivedRunStats", "an archived run sl<N>.SZP, Stats", sim, simRun,
                  [](DamagedFileTest& t, ArcSeen&) { ArcOnRun(t, "sl1.SZP", "Stats"); },
                  [](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_NE(State().SimParam.Rounds(), kArcRounds);
                      EXPECT_TRUE(t.w->isVisible());
                  }),
        ArcRunRow("ArchivedRunLoad", "an archived run sl<N>.SZP, Load", sim, simRun,
                  [](DamagedFileTest& t, ArcSeen&) {
                      ArcNewConfiguration(t);
                      t.dialogs.yes = true;
                      ArcOnRun(t, "sl1.SZP", "Load");
                  },
                  [](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_FALSE(t.dialogs.said("Loaded."));
                      EXPECT_NE(State().SimParam.Rounds(), kArcRounds);
                  }),
        ArcRunRow("ArchivedRunExtend", "an archived run sl<N>.SZP, Extend", sim, simRun,
                  [](DamagedFileTest& t, ArcSeen&) {
                      ArcFind(t);
                      ArcSelect(t.Find<QTreeWidget>("SSTA"), "sl1.SZP");
                      t.Find<QToolBar>("FBar")->findChild<QAction*>(QStringLiteral("Extend"))->trigger();
                      QApplication::processEvents();
                  },
                  [noNewArchive](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      noNewArchive(t);
                      EXPECT_EQ(State().ExtendingRun, 0);
                  }),
        ArcRunRow("ArchivedRunDozAvade", "an archived run sl<N>.SZP, DozAvade", sim, simRun,
                  [](DamagedFileTest& t, ArcSeen&) { ArcOnRun(t, "sl1.SZP", "DozAvade"); },
                  [](DamagedFileTest&, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_TRUE(State().DozAvadePath.empty());
                  }),
        ArcRunRow("ArchivedRunExport", "an archived run sl<N>.SZP, Export", sim, simRun,
                  [](DamagedFileTest& t, ArcSeen&) {
                      t.dialogs.savePath = QString::fromStdString((t.dir / "walk.HST").string());
                      ArcOnRun(t, "sl1.SZP", "Export");
                  },
                  [](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_FALSE(fs::exists(t.dir / "walk.HST"));
                      EXPECT_FALSE(t.dialogs.said("Done."));
                  }),
        // The statistics window of another run compares it with the DozAvade run, chosen while its
        // archive was whole.
        ArcRunRow("ArchivedRunSideBySide", "an archived run sl<N>.SZP, the statistics window's comparisons", sim,
                  [](const fs::path& dir) {
                      ArcSimRun(dir, 1, "Walk A");
                      ArcSimRun(dir, 2, "Walk B");
                  },
                  [](DamagedFileTest& t, ArcSeen&) {
                      frmsimout* stats = ArcStatsOf(t, "sl2.SZP");
                      State().DozAvadePath = "sl1.SZP";
                      ArcStatsTool(stats, "GBar", "DozAvade");
                      ArcStatsTool(stats, "SBar", "sidebyside");
                  },
                  [](DamagedFileTest&, const ArcSeen& seen) {
                      frmsimout* stats = ArcOpenWindow<frmsimout>();
                      ASSERT_NE(stats, nullptr);
                      for (QLabel* caption : stats->findChildren<QLabel*>())
                          EXPECT_FALSE(caption->isVisible() && caption->text().startsWith(QStringLiteral("Differences")))
                              << caption->text().toStdString();
                      EXPECT_FALSE(stats->Tool(QStringLiteral("SBar"), QStringLiteral("sidebyside"))->isChecked());
                      EXPECT_TRUE(seen.closed.empty());
                  }),
        ArcRunRow("VantorRunStats", "a Vantor run sl<N>.SZP (temp.SZZ inside), Stats", sim,
                  [](const fs::path& dir) { ArcVantorRun(dir, 1, "Walk Vantor"); },
                  [](DamagedFileTest& t, ArcSeen&) { ArcOnRun(t, "sl1.SZP", "Stats"); },
                  [](DamagedFileTest&, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_NE(State().UserSettings.VantorArchive(), "sl1.SZP");
                  }),
        ArcRunRow("VantorRunView", "a Vantor run sl<N>.SZP, View of the Vantor window", sim,
                  [](const fs::path& dir) { ArcVantorRun(dir, 1, "Walk Vantor"); },
                  [](DamagedFileTest& t, ArcSeen& seen) {
                      seen.steps.push_back([](QWidget* vantor) {
                          auto* page = vantor->findChild<VantorArchivePage*>();
                          ASSERT_NE(page, nullptr);
                          ArcSelect(page->SSTX, "sl1.SZP");
                          page->cmdInit->click();
                          QApplication::processEvents();
                          vantor->close();
                      });
                      ArcNewConfiguration(t);
                      t.Click("mnuTools", "Vantor It! Setup");
                  },
                  [](DamagedFileTest&, const ArcSeen& seen) {
                      EXPECT_TRUE(seen.steps.empty()) << "the Vantor window did not open";
                      ArcNothingShown(seen);
                      EXPECT_NE(State().UserSettings.VantorArchive(), "sl1.SZP");
                  }),
        ArcRunRow("IndexReportStats", "an archived index report sl<N>.REP, Stats", "sl1.REP",
                  [](const fs::path& dir) { ArcIndexReport(dir, 1, "Walk indexes"); },
                  [](DamagedFileTest& t, ArcSeen&) { ArcOnRun(t, "sl1.REP", "Stats"); },
                  [](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen); // no print preview
                      EXPECT_FALSE(fs::exists(t.dir / "temp.rep"));
                  }),
        ArcRunRow("IndexReportExport", "an archived index report sl<N>.REP, Export", "sl1.REP",
                  [](const fs::path& dir) { ArcIndexReport(dir, 1, "Walk indexes"); },
                  [](DamagedFileTest& t, ArcSeen&) {
                      t.dialogs.savePath = QString::fromStdString((t.dir / "walk.HST").string());
                      ArcOnRun(t, "sl1.REP", "Export");
                  },
                  [](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_FALSE(fs::exists(t.dir / "walk.HST"));
                  }),
        ArcRunRow("HistoryFileImport", "a history file *.HST, Import", "walk.HST",
                  [](const fs::path& dir) { ArcHistoryFile(dir, dir / "walk.HST"); },
                  [](DamagedFileTest& t, ArcSeen&) {
                      t.dialogs.openPath = QString::fromStdString((t.dir / "walk.HST").string());
                      ArcFind(t);
                      ArcTool(t, "Import");
                  },
                  [](DamagedFileTest& t, const ArcSeen& seen) {
                      ArcNothingShown(seen);
                      EXPECT_TRUE(ArcFilesLike(t.dir, "sl", ".SZP").empty());
                      EXPECT_FALSE(fs::exists(t.dir / kArchiveLogFileName));
                  }),
    };

    // The drop folder is read at start-up: the file is damaged before the program starts, and the
    // program is started again to see what it says.
    DamagedFileKind dropped = ArcRunRow(
        "HistoryFileAutoImport", "a history file in the autoimport folder", "walk.HST",
        [](const fs::path& dir) {
            fs::create_directories(dir / kAutoImportFolder);
            ArcHistoryFile(dir, dir / kAutoImportFolder / "walk.HST");
        },
        [](DamagedFileTest& t, ArcSeen&) {
            t.w.reset();
            State().CloseAllFiles();
            t.Start();
        },
        [](DamagedFileTest& t, const ArcSeen&) {
            EXPECT_TRUE(ArcFilesLike(t.dir, "sl", ".SZP").empty());
            EXPECT_FALSE(fs::exists(t.dir / kArchiveLogFileName));
        });
    dropped.damageAfterStart = false;
    const auto makeDropped = dropped.prepare;
    dropped.prepare = [makeDropped](DamagedFileTest& t) {
        makeDropped(t);
        return t.dir / kAutoImportFolder / "walk.HST";
    };
    rows.push_back(std::move(dropped));

    rows.push_back(ArcBatchRow());
    rows.push_back(ArcWinLossLogRow());
    rows.push_back(ArcTemplateRow("ReportHeaderTemplate", "simhtml2.txt"));
    rows.push_back(ArcTemplateRow("ReportFooterTemplate", "simhtml3.txt"));
    rows.push_back(ArcChartFileRow());
    return rows;
}

} // namespace kel::apptest
