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
#include <QLocale>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <array>
#include <chrono>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <tuple>

#include "archive/catalogue.h"
#include "archive/history.h"
#include "archive/widgets/archivetree.h"
#include "archive/widgets/frmnotes.h"
#include "archive/widgets/vantorarchivepage.h"
#include "base/lefield.h"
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
#include "stats/widgets/qtlocale.h"
#include "stats/window/frmsimout.h"
#include "tests/processlocale.h"
#include "ui/charttitle.h"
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

// The records of an archived run, as a test shapes them.
using ArcShape = std::function<void(SimSetupRecord&, SimParamRecord&)>;

// Archive n: a finished simulation run of `title`, of `rounds` rounds played.
void ArcSimRun(const fs::path& dir, int n, const std::string& title, bool keptLog = false, const ArcShape& shape = {},
               float rounds = 2'000'000)
{
    auto results = std::make_unique<ResultSet>();
    results->Result004 = rounds;
    SimSetupRecord setup;
    setup.setConfigName(title);
    SimParamRecord param;
    param.setRounds(kArcRounds);
    if (keptLog)
        param.setKeepLog(-1);
    if (shape)
        shape(setup, param);
    std::array<SimArchiveSeat, 7> seats{};
    const std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, seats);
    const ZipMember m = ZipMember::FromBytes(kSimArchiveMemberName, image);
    ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    ArcEntry(dir, n, title, ArchiveLogRecord::kBasicRun);
}

// Archive n: a user's Vantor run (no game simulated yet) of the count range `layout`, its entry
// holding the extended-range flag `flag`.
void ArcVantorRun(const fs::path& dir, int n, const std::string& title, VantorLayout layout = VantorLayout::Normal,
                  int16_t flag = 0)
{
    const fs::path set = dir / "vantor-set.tmp";
    VantorGame game;
    ASSERT_TRUE(WriteVantorSetStart(set, layout, game.header, SimSetupRecord{}, SimParamRecord{}).ok());
    const ZipMember m = ZipMember::FromFile(kVantorResultsFileName, set);
    ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    fs::remove(set);
    ArcEntry(dir, n, title, 'U');
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
    log.setExtendedRange(flag);
    ASSERT_TRUE(WriteArchiveLog(dir, n, log).ok());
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

// Gives `file` the local date and time `when` as the time it was last written.
void ArcSetWritten(const fs::path& file, const CivilDateTime& when)
{
    std::tm tm{};
    tm.tm_year = when.year - 1900;
    tm.tm_mon = when.month - 1;
    tm.tm_mday = when.day;
    tm.tm_hour = when.hour;
    tm.tm_min = when.minute;
    tm.tm_sec = when.second;
    tm.tm_isdst = -1;
    fs::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(std::mktime(&tm))));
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

std::string ArcReadAll(const fs::path& file)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes).ok()) << file;
    return bytes;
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
// marked damaged; nothing of a damaged entry is shown, opened or written back. An emptied or halved
// catalogue only lacks entries: its runs are listed and open as empty entries, and Notes writes one.
DamagedFileKind ArcCatalogueRow()
{
    DamagedFileKind row = ArcRow(
        "ArchiveCatalogue", "the archive catalogue ARC.LOG", kArchiveLogFileName,
        [](const fs::path& dir) {
            for (int n = 1; n <= 4; ++n)
                ArcSimRun(dir, n, "Walk " + std::to_string(n));
        },
        [](DamagedFileTest& t, ArcSeen&) {
            ArcOnRun(t, "sl4.SZP", "DozAvade"); // the tree's load says what is damaged
            ArcOnRun(t, "sl4.SZP", "Notes");
            ArcOnRun(t, "sl4.SZP", "Stats");
        },
        [](DamagedFileTest& t, const ArcSeen& seen, Damage how) {
            if (how == Damage::Noise) {
                ArcNothingShown(seen);
                EXPECT_TRUE(State().DozAvadePath.empty());
            } else {
                // Run 4 opens as the empty entry: set, noted (the notes window, closed unasked,
                // writes its entry) and shown.
                EXPECT_EQ(State().DozAvadePath, "sl4.SZP");
                EXPECT_EQ(seen.closed, std::vector<std::string>{"kel::frmNotes"});
                EXPECT_EQ(RecordCount(t.dir / kArchiveLogFileName, ArchiveLogRecord::kLength), 4);
                EXPECT_NE(ArcOpenWindow<frmsimout>(), nullptr);
            }
            for (int n = 1; n <= 4; ++n) {
                const std::string key = "sl" + std::to_string(n) + ".SZP";
                const QTreeWidgetItem* node = ArcNode(t.Find<QTreeWidget>("SSTA"), key);
                ASSERT_NE(node, nullptr) << key << " is not listed";
                const std::string text = node->text(0).toStdString();
                if (how == Damage::Noise) {
                    EXPECT_EQ(text, key + " (damaged)");
                } else if (how == Damage::Halved && n <= 2) { // half the catalogue holds runs 1 and 2
                    EXPECT_NE(text.find("Walk " + std::to_string(n)), std::string::npos) << text;
                } else if (n == 4) {
                    // Noted: the entry written carries the title of the run and its file's time.
                    ArchiveLogRecord noted;
                    ASSERT_TRUE(ReadArchiveLog(t.dir, 4, noted).ok());
                    EXPECT_NE(noted.Date(), 0);
                    EXPECT_EQ(text, ArchiveDateTimeText(noted.Date()) + " - Walk 4 (2,000,000)");
                } else {
                    EXPECT_EQ(text, key + " (2,000,000)"); // the rounds its run holds
                }
            }
        });
    row.sound = {Damage::Emptied, Damage::Halved};
    return row;
}

// Leaves the archive page and forgets the DozAvade run, so the next field starts where the first did.
void ArcLeave(DamagedFileTest& t)
{
    ArcTool(t, "Exit2");
    State().DozAvadePath.clear();
}

// The catalogue's fields: record 4 of four, each field alone past its range and every field at its
// extremes. The page's tree reads every entry and DozAvade the chosen run's: the cheapest commands
// that read an entry and use its run.
DamagedFileKind ArcCatalogueFieldsRow()
{
    DamagedFileKind row;
    row.id = "ArchiveCatalogueFields";
    row.kind = "the archive catalogue ARC.LOG, the entry of run 4";
    row.names = kArchiveLogFileName;
    row.fieldsOnly = true;
    row.fields = ArchiveLogFields();
    row.recordLength = ArchiveLogRecord::kLength;
    row.prepare = [](DamagedFileTest& t) {
        WireEntries();
        for (int n = 1; n <= 4; ++n)
            ArcSimRun(t.dir, n, "Walk " + std::to_string(n));
        return t.dir / kArchiveLogFileName;
    };
    constexpr size_t at = 3 * ArchiveLogRecord::kLength;
    row.readRecord = [](const fs::path& file) {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(file, bytes).ok());
        bytes.resize(std::max(bytes.size(), at + ArchiveLogRecord::kLength));
        return std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + ArchiveLogRecord::kLength);
    };
    row.writeRecord = [](const fs::path& file, const std::vector<uint8_t>& record) {
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(file, bytes).ok());
        bytes.replace(at, record.size(), reinterpret_cast<const char*>(record.data()), record.size());
        ASSERT_TRUE(WriteFileAtomic(file, bytes).ok());
    };
    row.drive = [](DamagedFileTest& t) { ArcOnRun(t, "sl4.SZP", "DozAvade"); };
    // A date out of range is said to be no date.
    row.fieldWords = [](const FileField& f, size_t) {
        return f.name == "the date" ? std::vector<std::string>{"holds no date"} : std::vector<std::string>{};
    };
    row.taken = [](DamagedFileTest& t, const FileField&, double) {
        const QTreeWidgetItem* node = ArcNode(t.Find<QTreeWidget>("SSTA"), "sl4.SZP");
        ASSERT_NE(node, nullptr);
        EXPECT_NE(node->text(0).toStdString().find("Walk 4"), std::string::npos) << node->text(0).toStdString();
        EXPECT_EQ(State().DozAvadePath, "sl4.SZP");
    };
    row.reset = ArcLeave;
    return row;
}

// The run file inside an archived run, sl1.SZP: every results item, the layout marker (and through
// the configuration's and the strategies' own checks their records) read by DozAvade, which reads
// and checks the whole run as every command on an archived run does.
DamagedFileKind ArcRunFileFieldsRow()
{
    DamagedFileKind row;
    row.id = "ArchivedRunFields";
    row.kind = "an archived run sl<N>.SZP, its run file temp.SZZ";
    row.names = "sl1.SZP";
    row.fieldsOnly = true;
    row.fields = SimArchiveFields();
    row.recordLength = kSimArchiveBytes;
    row.prepare = [](DamagedFileTest& t) {
        WireEntries();
        ArcSimRun(t.dir, 1, "Walk A");
        return t.dir / "sl1.SZP";
    };
    row.readRecord = [](const fs::path& file) {
        std::vector<uint8_t> run;
        EXPECT_TRUE(ReadZipMember(file, kSimArchiveMemberName, run).ok());
        return run;
    };
    row.writeRecord = [](const fs::path& file, const std::vector<uint8_t>& run) {
        const ZipMember m = ZipMember::FromBytes(kSimArchiveMemberName, run);
        ASSERT_TRUE(WriteZip(file, {&m, 1}).ok());
    };
    // The catalogue does not change: the page stays on view with its tree, and each field costs the
    // command alone.
    row.drive = [](DamagedFileTest& t) {
        if (State().CurrentTool != "Find")
            ArcFind(t);
        ArcSelect(t.Find<QTreeWidget>("SSTA"), "sl1.SZP");
        ArcTool(t, "DozAvade");
    };
    row.taken = [](DamagedFileTest&, const FileField&, double) { EXPECT_EQ(State().DozAvadePath, "sl1.SZP"); };
    row.reset = [](DamagedFileTest&) { State().DozAvadePath.clear(); };
    // A run file whose layout marker is none of the two is read as one of the oldest layout, which
    // has none: its length is refused, with where the marker was looked for.
    row.fieldWords = [](const FileField& f, size_t) {
        return f.name == "the layout marker" ? std::vector<std::string>{"no layout marker at byte 300,001"}
                                             : std::vector<std::string>{};
    };
    return row;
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
        [] {
            // An emptied report is one the index window files itself: it travels (ArchiveIndexReports).
            DamagedFileKind row = ArcRunRow("IndexReportExport", "an archived index report sl<N>.REP, Export", "sl1.REP",
                                            [](const fs::path& dir) { ArcIndexReport(dir, 1, "Walk indexes"); },
                                            [](DamagedFileTest& t, ArcSeen&) {
                                                t.dialogs.savePath = QString::fromStdString((t.dir / "walk.HST").string());
                                                ArcOnRun(t, "sl1.REP", "Export");
                                            },
                                            [](DamagedFileTest& t, const ArcSeen& seen) {
                                                ArcNothingShown(seen);
                                                // Emptied, it is the report of a window that generated
                                                // nothing, and is exported.
                                                std::string report;
                                                ASSERT_TRUE(ReadWholeFile(t.dir / "sl1.REP", report).ok());
                                                EXPECT_EQ(fs::exists(t.dir / "walk.HST"), report.empty());
                                                EXPECT_EQ(t.dialogs.said("Done."), report.empty());
                                            });
            row.sound = {Damage::Emptied};
            return row;
        }(),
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

    // The drop folder is read at start-up: the file is damaged, dropped into the folder, and the
    // program is started again to see what it says. A file it cannot import is set aside, as it
    // was, into the drop folder's "not imported" folder, and the next start says nothing.
    rows.push_back(ArcRunRow(
        "HistoryFileAutoImport", "a history file in the autoimport folder", "walk.HST",
        [](const fs::path& dir) { ArcHistoryFile(dir, dir / "walk.HST"); },
        [](DamagedFileTest& t, ArcSeen&) {
            fs::create_directories(t.dir / kAutoImportFolder);
            fs::copy_file(t.dir / "walk.HST", t.dir / kAutoImportFolder / "walk.HST");
            // Dropped a while before the start: no copy of it can still be under way.
            fs::last_write_time(t.dir / kAutoImportFolder / "walk.HST",
                                fs::file_time_type::clock::now() - std::chrono::hours(1));
            t.w.reset();
            State().CloseAllFiles();
            t.Start();
        },
        [](DamagedFileTest& t, const ArcSeen&) {
            EXPECT_TRUE(ArcFilesLike(t.dir, "sl", ".SZP").empty());
            EXPECT_FALSE(fs::exists(t.dir / kArchiveLogFileName));
            const fs::path aside = t.dir / kAutoImportFolder / kNotImportedFolder / "walk.HST";
            ASSERT_TRUE(fs::exists(aside));
            EXPECT_EQ(ArcReadAll(aside), ArcReadAll(t.dir / "walk.HST"));
            EXPECT_TRUE(ArcFilesLike(t.dir / kAutoImportFolder, "", ".HST").empty());
            t.dialogs.messages.clear();
            State().LastMessage.clear();
            t.w.reset();
            State().CloseAllFiles();
            t.Start();
            EXPECT_TRUE(t.dialogs.messages.empty()) << t.Said();
        }));

    rows.push_back(ArcCatalogueFieldsRow());
    rows.push_back(ArcRunFileFieldsRow());
    rows.push_back(ArcBatchRow());
    rows.push_back(ArcWinLossLogRow());
    rows.push_back(ArcTemplateRow("ReportHeaderTemplate", "simhtml2.txt"));
    rows.push_back(ArcTemplateRow("ReportFooterTemplate", "simhtml3.txt"));
    rows.push_back(ArcChartFileRow());
    return rows;
}

namespace {

// The archive page's points, each driven through the page's own commands on the start window.
class ArcPointTest : public DamagedFileTest {
protected:
    void StartOn(const std::function<void(const fs::path&)>& make)
    {
        WireEntries();
        make(dir);
        Start();
        seen = std::make_shared<ArcSeen>();
        ArcWatch(*this, seen);
        dialogs.messages.clear();
    }
    std::string NodeText(const std::string& key)
    {
        const QTreeWidgetItem* node = ArcNode(Find<QTreeWidget>("SSTA"), key);
        return node ? node->text(0).toStdString() : "(not listed)";
    }
    std::string NodeParent(const std::string& key)
    {
        const QTreeWidgetItem* node = ArcNode(Find<QTreeWidget>("SSTA"), key);
        return node && node->parent() ? node->parent()->text(0).toStdString() : "";
    }
    // Notes on `key`, the notes window answered with `title` and `note` (empty: left as shown).
    void Notes(const std::string& key, const QString& title, const QString& note)
    {
        seen->steps.push_back([title, note](QWidget* window) {
            auto* notes = qobject_cast<frmNotes*>(window);
            ASSERT_NE(notes, nullptr) << window->metaObject()->className();
            if (!title.isEmpty())
                notes->Text3->setPlainText(title);
            if (!note.isEmpty())
                notes->Text2->setPlainText(note);
            notes->close();
        });
        ArcOnRun(*this, key, "Notes");
        EXPECT_TRUE(seen->steps.empty()) << "the notes window did not open";
    }
    std::shared_ptr<ArcSeen> seen;
};

bool HasControlBytes(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\x0B' || c == '\x0C'; });
}

// Point 1 of the catalogue: an archive the catalogue holds no entry for, past its end, in a blank
// place the writer left, or in a folder whose ARC.LOG was removed, is listed and opens as the
// empty entry; Notes writes it.
class ArchiveEntries : public ArcPointTest {};

TEST_F(ArchiveEntries, RunsWithoutACatalogueEntryOpenAndNotesWritesThem)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk 1");
        ArcSimRun(d, 3, "Walk 3"); // record 2 is the blank place before it
        fs::copy_file(d / "sl1.SZP", d / "sl2.SZP");
        fs::copy_file(d / "sl1.SZP", d / "sl5.SZP"); // past the catalogue's end
    });
    ArcFind(*this);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    // Each shows the rounds its run holds.
    EXPECT_EQ(NodeText("sl2.SZP"), "sl2.SZP (2,000,000)");
    EXPECT_EQ(NodeText("sl5.SZP"), "sl5.SZP (2,000,000)");
    EXPECT_EQ(NodeParent("sl5.SZP"), kCatBasic);

    // Stats treats it as a simulation run: the archive file decides.
    for (const char* key : {"sl2.SZP", "sl5.SZP"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(ArcStatsOf(*this, key), nullptr);
        ArcCloseStats();
    }
    // The entry Notes writes is dated by the archive file, and listed as every dated run is.
    ArcSetWritten(dir / "sl5.SZP", {2024, 3, 5, 14, 7, 9});
    Notes("sl5.SZP", QStringLiteral("Walk five"), QStringLiteral("found again"));
    ArchiveLogRecord written;
    ASSERT_TRUE(ReadArchiveLog(dir, 5, written).ok());
    EXPECT_EQ(written.Title(), "Walk five");
    EXPECT_EQ(written.Date(), ToOleDate({2024, 3, 5, 14, 7, 9}));
    EXPECT_EQ(NodeText("sl5.SZP"), "24/03/05 14:07 - Walk five (2,000,000) [found again]");

    // Without a catalogue every run opens, and Notes makes one.
    ArcTool(*this, "Exit2");
    fs::remove(dir / kArchiveLogFileName);
    ArcFind(*this);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    const std::pair<const char*, const char*> refused[] = {{"sl1.SZP", "Decks is 9"},
                                                           {"sl3.SZP", "the number of rows of the custom true-count table, Seat #1 is 200"}};
    for (const auto& [key, why] : refused) {
        SCOPED_TRACE(key);
        EXPECT_EQ(NodeText(key), std::string(key) + " (2,000,000)");
        ASSERT_NE(ArcStatsOf(*this, key), nullptr);
        ArcCloseStats();
    }
    Notes("sl3.SZP", QStringLiteral("Walk three"), QString());
    EXPECT_TRUE(fs::exists(dir / kArchiveLogFileName));
    ASSERT_TRUE(ReadArchiveLog(dir, 3, written).ok());
    EXPECT_NE(written.Date(), 0);
    EXPECT_EQ(NodeText("sl3.SZP"), ArchiveDateTimeText(written.Date()) + " - Walk three (2,000,000)");
    EXPECT_TRUE(seen->closed.empty()) << seen->closed.front();
}

// Point 2 of the catalogue and section 3: an entry holding a field out of range (rounds of 3e38 or
// -3,000,000,000, a date past the calendar, an index report's entry written for another kind of
// run) is listed by its file name, marked damaged, said once, and refused by every command but
// Delete; Export refuses it before it asks for a file.
class ArchiveCatalogueRanges : public ArcPointTest {};

TEST_F(ArchiveCatalogueRanges, EntriesOutOfRangeAreDamageListedAndDeletable)
{
    const struct {
        const char* what;
        const char* key;
        std::function<void(ArchiveLogRecord&)> change;
        const char* said;
    } cases[] = {
        {"rounds of 3e38", "sl1.SZP", [](ArchiveLogRecord& r) { r.setRounds(3e38f); }, "the number of rounds is 3e+38"},
        {"rounds of -3,000,000,000", "sl1.SZP", [](ArchiveLogRecord& r) { r.setRounds(-3e9f); },
         "the number of rounds is -3000000000"},
        {"a date past the calendar", "sl1.SZP", [](ArchiveLogRecord& r) { r.setDate(ToOleDate({9999, 12, 31, 0, 0, 0}) + 1); },
         "holds no date"},
        {"an index report's entry of a basic run", "sl2.REP", [](ArchiveLogRecord& r) { r.setKind(' '); },
         "its entry for sl2.REP is the entry of a simulation run, not of an index report"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn([&c](const fs::path& d) {
            ArcSimRun(d, 1, "Walk 1");
            ArcIndexReport(d, 2, "Walk indexes");
            const int n = *ArchiveNumberOf(c.key);
            ArchiveLogRecord r;
            ASSERT_TRUE(ReadArchiveLog(d, n, r).ok());
            c.change(r);
            ASSERT_TRUE(WriteArchiveLog(d, n, r).ok());
        });
        const std::string catalogue = ArcReadAll(dir / kArchiveLogFileName);
        ArcFind(*this);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_NE(dialogs.messages[0].find(c.said), std::string::npos) << dialogs.messages[0];
        EXPECT_EQ(NodeText(c.key), std::string(c.key) + " (damaged)");
        EXPECT_EQ(NodeParent(c.key), kCatBasic);

        dialogs.savePath = QString::fromStdString((dir / "walk.HST").string());
        dialogs.saveFolder.clear();
        for (const char* tool : {"Stats", "Export", "DozAvade", "Notes"}) {
            dialogs.messages.clear();
            ArcOnRun(*this, c.key, tool);
            EXPECT_NE(Said().find(std::string(kArchiveLogFileName) + " is damaged"), std::string::npos) << tool << ": " << Said();
        }
        EXPECT_TRUE(dialogs.saveFolder.isEmpty()) << "Export asked for a file";
        EXPECT_FALSE(fs::exists(dir / "walk.HST"));
        EXPECT_EQ(ArcReadAll(dir / kArchiveLogFileName), catalogue);
        ArcNothingShown(*seen);
        ArcOnRun(*this, c.key, "Delete");
        EXPECT_FALSE(fs::exists(dir / c.key));
        w.reset();
        State().CloseAllFiles();
        test::FreshProgramState(dialogs);
    }
}

// One field of an archived run out of range, everything else intact: a results item that holds no
// number, a played seat's strategy no strategy window stores, a configuration Open refuses. Every
// command that reads the run refuses it by the archive's name, and nothing of it is shown, loaded,
// run, set or exported.
class ArchivedRunCommands : public ArcPointTest {
protected:
    // Changes the run file of archive n in place.
    static void ChangeRun(const fs::path& d, int n, const std::function<void(std::vector<uint8_t>&)>& change)
    {
        const fs::path file = d / ("sl" + std::to_string(n) + ".SZP");
        std::vector<uint8_t> run;
        ASSERT_TRUE(ReadZipMember(file, kSimArchiveMemberName, run).ok());
        change(run);
        const ZipMember m = ZipMember::FromBytes(kSimArchiveMemberName, run);
        ASSERT_TRUE(WriteZip(file, {&m, 1}).ok());
    }
};

TEST_F(ArchivedRunCommands, AFieldOutOfRangeIsRefusedByEveryCommand)
{
    const struct {
        const char* key;
        const char* why;
    } damaged[] = {
        {"sl1.SZP", "results item 6, element 4 is not a number"},
        {"sl3.SZP", "the playing strategy of seat 1: the true-count divisor is 7"},
        {"sl4.SZP", "its configuration: Decks is 9"},
    };
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk A");
        ChangeRun(d, 1, [](std::vector<uint8_t>& run) {
            WriteFieldValue(run, ResultsFileFields()[5], 3, std::numeric_limits<double>::quiet_NaN());
        });
        ArcSimRun(d, 2, "Walk sound");
        ArcSimRun(d, 3, "Walk C");
        ChangeRun(d, 3, [](std::vector<uint8_t>& run) {
            le::PutI16(run.data() + SimArchiveOffsetsOf(SimArchiveLayout::Current).strategy(0) + StrategyRecord::kTrueCountDivisor,
                       7);
        });
        ArcSimRun(d, 4, "Walk D", false, [](SimSetupRecord&, SimParamRecord& p) { p.setDecks(9); });
    });
    dialogs.savePath = QString::fromStdString((dir / "walk.HST").string());
    ArcNewConfiguration(*this);
    Entries().SaveConfig();
    const SimParamRecord param = State().SimParam;
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.key);
        const std::string archive = ArcReadAll(dir / c.key);
        const std::string refusal = "The archived run " + std::string(c.key) + " cannot be read. It is damaged: " + c.why;
        for (const char* tool : {"Stats", "Load", "Extend", "Export", "DozAvade"}) {
            SCOPED_TRACE(tool);
            dialogs.messages.clear();
            State().LastMessage.clear();
            ArcOnRun(*this, c.key, tool);
            EXPECT_NE(Said().find(refusal), std::string::npos) << Said();
            EXPECT_TRUE(State().SimParam == param);
        }
        // The MultiSim comparison of two runs.
        dialogs.messages.clear();
        State().LastMessage.clear();
        ArcFind(*this);
        auto* tree = Find<QTreeWidget>("SSTA");
        ArcSelect(tree, "sl2.SZP");
        ArcNode(tree, c.key)->setSelected(true);
        ArcTool(*this, "Stats");
        EXPECT_NE(Said().find(refusal), std::string::npos) << Said();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("frmMulti"))
                top->close();
        EXPECT_EQ(ArcReadAll(dir / c.key), archive);
    }
    ArcNothingShown(*seen);
    EXPECT_TRUE(dialogs.saveFolder.isEmpty()) << "Export asked for a file before it refused the run";
    EXPECT_TRUE(State().DozAvadePath.empty());
    EXPECT_EQ(State().ExtendingRun, 0);
    EXPECT_EQ(State().SimRunning, 0);
    EXPECT_FALSE(fs::exists(dir / "walk.HST"));
    EXPECT_EQ(ArchiveNumbersInFolder(dir), (std::set<int32_t>{1, 2, 3, 4}));
}

// Texts pasted with control bytes (a vertical tab, a form feed) never make a file unusable: they are
// shown and written out with the bytes replaced, and the notes window stores them replaced.
class ArchiveTexts : public ArcPointTest {};

TEST_F(ArchiveTexts, PastedControlBytesAreShownAndWrittenReplaced)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk\x0B" "config", false, [](SimSetupRecord& setup, SimParamRecord&) {
            setup.setPlayStratName(0, "Basic\x0C" "strategy");
            setup.setBetStratName(0, "Flat\x0B" "bet");
        });
        ArchiveLogRecord r;
        ASSERT_TRUE(ReadArchiveLog(d, 1, r).ok());
        r.setTitle("Walk\x0B" "title\x0C");
        r.setNote("pasted\x0C" "note");
        ASSERT_TRUE(WriteArchiveLog(d, 1, r).ok());
        ArcVantorRun(d, 2, "Vantor\x0C" "run");
        sheet::ChartData chart;
        chart.title = "Walk\x0B" "chart";
        chart.pointLabels = {"1", "2"};
        chart.series = {{"Bank", {1.0, 2.0}}};
        ASSERT_TRUE(WriteFileAtomic(d / "walk.vtc", sheet::ChartFileText(chart)).ok());
    });
    // The archive tree.
    ArcFind(*this);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
    EXPECT_EQ(NodeText("sl1.SZP"), "26/05/04 10:01 - Walk title (2,000,000) [pasted note]");

    // The statistics window's table of the seats' strategy names, and the HTML report.
    frmsimout* stats = ArcStatsOf(*this, "sl1.SZP");
    ASSERT_NE(stats, nullptr);
    auto* names = stats->findChild<QTableView*>(QStringLiteral("G2b"));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->model()->index(1, 1).data().toString().toStdString(), "Basic strategy");
    EXPECT_EQ(names->model()->index(1, 2).data().toString().toStdString(), "Flat bet");
    ArcStatsTool(stats, "SBar", "Reports");
    auto* reports = stats->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_NE(reports, nullptr);
    reports->item(0)->setSelected(true);
    stats->findChild<QAbstractButton*>(QStringLiteral("optnn_0"))->setChecked(true);
    dialogs.savePath = QString::fromStdString((dir / "walk.htm").string());
    ArcStatsTool(stats, "PBar", "WWW");
    const std::string html = ArcReadAll(dir / "walk.htm");
    EXPECT_NE(html.find("Walk config"), std::string::npos);
    EXPECT_FALSE(HasControlBytes(html));
    ArcCloseStats();

    // The notes window shows the texts replaced and stores what is pasted replaced.
    Notes("sl1.SZP", QStringLiteral("New\x0B" "title"), QStringLiteral("new\x0C" "note"));
    ArchiveLogRecord stored;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, stored).ok());
    EXPECT_EQ(stored.text(ArchiveLogRecord::kTitle, 9), "New title");
    EXPECT_EQ(stored.text(ArchiveLogRecord::kNote, 8), "new note");

    // The Vantor window's tree.
    ArcTool(*this, "Exit2");
    std::string vantorText;
    seen->steps.push_back([&vantorText](QWidget* vantor) {
        auto* page = vantor->findChild<VantorArchivePage*>();
        ASSERT_NE(page, nullptr);
        const QTreeWidgetItem* node = ArcNode(page->SSTX, "sl2.SZP");
        vantorText = node ? node->text(0).toStdString() : "(not listed)";
        vantor->close();
    });
    ArcNewConfiguration(*this);
    Click("mnuTools", "Vantor It! Setup");
    EXPECT_EQ(vantorText, "26/05/04 10:02 - Vantor run (2,000,000)");

    // A chart's title.
    dialogs.openPath = QString::fromStdString((dir / "walk.vtc").string());
    std::string drawn;
    seen->steps.push_back([this, &drawn](QWidget* calculator) {
        auto* calc = qobject_cast<frmDS16*>(calculator);
        ASSERT_NE(calc, nullptr) << calculator->metaObject()->className();
        seen->steps.push_front([&drawn](QWidget* window) {
            auto* chart = qobject_cast<DiDoraz*>(window);
            ASSERT_NE(chart, nullptr) << window->metaObject()->className();
            chart->ToolClick("open");
            drawn = "(no title box)";
            for (QGraphicsItem* item : chart->VTC->chart()->childItems())
                if (const auto* box = dynamic_cast<const ChartTitleBox*>(item))
                    drawn = box->text().toStdString();
            chart->close();
        });
        calc->ToolClick("Risk");
        calc->ToolClick("Bankroll/Risk");
        calc->close();
    });
    Click("mnuTools", "Calculator");
    EXPECT_EQ(Trim(drawn), "Walk chart");
    EXPECT_TRUE(seen->closed.empty()) << seen->closed.front();
}

// A note typed with accented letters travels: Export writes the history file and Import brings
// the note back.
TEST_F(ArchiveTexts, ANoteWithAccentedLettersIsExportedAndImported)
{
    StartOn([](const fs::path& d) { ArcSimRun(d, 1, "Walk 1"); });
    ArcFind(*this);
    Notes("sl1.SZP", QString(), QString::fromUtf8("Walk \xC3\xA4 name \xC3\xA9"));
    dialogs.savePath = QString::fromStdString((dir / "walk.HST").string());
    dialogs.messages.clear();
    ArcOnRun(*this, "sl1.SZP", "Export");
    EXPECT_EQ(dialogs.last(), "Done.");
    ASSERT_TRUE(fs::exists(dir / "walk.HST"));
    dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
    ArcTool(*this, "Import");
    EXPECT_EQ(dialogs.last(), "Imported Walk 1.");
    EXPECT_NE(NodeText("sl2.SZP").find("[Walk \xC3\xA4 name \xC3\xA9]"), std::string::npos) << NodeText("sl2.SZP");
}

// An index run stopped before its first cell files an empty report: Stats says it holds no
// index; Export and Import carry it.
class ArchiveIndexReports : public ArcPointTest {};

TEST_F(ArchiveIndexReports, AnEmptyReportIsExportedAndImported)
{
    StartOn([](const fs::path& d) {
        ArcIndexReport(d, 1, "Stopped at once");
        ASSERT_TRUE(WriteFileAtomic(d / "sl1.REP", std::string()).ok());
    });
    ArcFind(*this);
    EXPECT_EQ(NodeParent("sl1.REP"), kCatIndex);
    ArcOnRun(*this, "sl1.REP", "Stats");
    EXPECT_NE(dialogs.last().find("holds no index"), std::string::npos) << dialogs.last();
    dialogs.savePath = QString::fromStdString((dir / "empty.HST").string());
    ArcOnRun(*this, "sl1.REP", "Export");
    EXPECT_EQ(dialogs.last(), "Done.");
    dialogs.openPath = dialogs.savePath;
    ArcTool(*this, "Import");
    EXPECT_EQ(dialogs.last(), "Imported Stopped at once.");
    EXPECT_EQ(NodeParent("sl2.REP"), kCatIndex);
    EXPECT_EQ(fs::file_size(dir / "sl2.REP"), 0u);
    ArcNothingShown(*seen);
}

// What Export writes comes back in at start-up: a run without a catalogue entry (its empty
// entry's date is no moment a run was archived, so it matches no other run without one), a Vantor
// run of the extended count range and an empty index report, each exported through the page.
class HistoryRoundTrip : public ArcPointTest {};

TEST_F(HistoryRoundTrip, WhatExportWritesIsImportedAtStartUp)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk here");
        fs::remove(d / kArchiveLogFileName); // sl1.SZP keeps no entry: record 1 is left blank below
        ArcVantorRun(d, 2, "Walk Vantor extended", VantorLayout::Extended, -1);
        ArcIndexReport(d, 3, "Stopped at once");
        ASSERT_TRUE(WriteFileAtomic(d / "sl3.REP", std::string()).ok());
        // A run of another installation, without an entry there either.
        fs::create_directories(d / "elsewhere");
        ArcSimRun(d / "elsewhere", 1, "Walk abroad");
        fs::remove(d / "elsewhere" / kArchiveLogFileName);
    });
    const fs::path drop = dir / kAutoImportFolder;
    fs::create_directories(drop);
    ASSERT_TRUE(ExportHistory(dir / "elsewhere", "sl1.SZP", drop / "abroad.HST").ok());
    ArcFind(*this);
    for (const char* key : {"sl2.SZP", "sl3.REP"}) {
        SCOPED_TRACE(key);
        dialogs.messages.clear();
        dialogs.savePath = QString::fromStdString((drop / (std::string(key) + ".HST")).string());
        ArcOnRun(*this, key, "Export");
        EXPECT_TRUE(fs::exists(drop / (std::string(key) + ".HST"))) << Said();
    }
    const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
    ArchiveLogRecord vantor;
    ASSERT_TRUE(ReadArchiveLog(dir, 2, vantor).ok());
    // Exported from here and still in the archive, so a duplicate of its own.
    fs::remove(dir / "sl2.SZP");
    fs::remove(dir / "sl3.REP");

    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_TRUE(ArcFilesLike(drop, "", ".HST").empty());
    const std::set<int32_t> after = ArchiveNumbersInFolder(dir);
    EXPECT_EQ(after.size(), before.size() + 1) << "three imported, two removed before";
    bool abroad = false, extended = false, report = false;
    for (int32_t n : after) {
        if (n == 1)
            continue;
        ArchiveLogRecord rec;
        ASSERT_TRUE(ReadArchiveLog(dir, n, rec).ok());
        const std::string sl = "sl" + std::to_string(n);
        if (fs::exists(dir / (sl + ".REP")))
            report = rec.Kind() == ArchiveLogRecord::kIndexRun && fs::file_size(dir / (sl + ".REP")) == 0;
        else if (rec.Kind() == 'U')
            extended = rec.ExtendedRange() == -1 && rec.Title() == vantor.Title();
        else
            abroad = rec.Date() == 0;
    }
    EXPECT_TRUE(abroad) << "the run without an entry was taken for a duplicate of sl1.SZP";
    EXPECT_TRUE(extended);
    EXPECT_TRUE(report);
    ArcFind(*this);
    for (int32_t n : after) {
        if (n != 1 && fs::exists(dir / ("sl" + std::to_string(n) + ".SZP"))) {
            EXPECT_NE(NodeText("sl" + std::to_string(n) + ".SZP"), "(not listed)") << n;
        }
    }
}

// History files and the user's locale, and the automatic import's failures, through the archive
// page's Export and Import and through the program's start.
class HistoryAtStartUp : public ArcPointTest {
protected:
    void TearDown() override
    {
        SetHistoryFileAccess({});
        SetCurrentFormatLocale(FormatLocale::EnglishUS());
        ArcPointTest::TearDown();
    }
    // The record of the archive imported last.
    ArchiveLogRecord Newest()
    {
        ArchiveLogRecord rec;
        EXPECT_TRUE(ReadArchiveLog(dir, *ArchiveNumbersInFolder(dir).rbegin(), rec).ok());
        return rec;
    }
    static FormatLocale LocaleOf(QLocale::Language language, QLocale::Territory territory)
    {
        return FormatLocaleFromQt(QLocale(language, territory));
    }
};

// In every locale the system may give, a descriptor's date written in the user's general date
// form reads back to the second through the descriptor, whose text is Windows-1252: generated
// dates over the whole calendar of the catalogue.
TEST(HistoryDescriptorDates, EveryLocaleReadsItsOwnDatesBack)
{
    std::mt19937 rng(15121);
    std::uniform_int_distribution<int> year(100, 9999), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59), second(0, 59);
    const QList<QLocale> locales = QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(locales.size(), 100);
    for (const QLocale& locale : locales) {
        SetCurrentFormatLocale(FormatLocaleFromQt(locale));
        for (int i = 0; i < 25; ++i) {
            ArchiveLogRecord rec = EmptyArchiveLogEntry();
            rec.setTitle("Walk");
            rec.setDate(ToOleDate({year(rng), month(rng), day(rng), i % 5 == 0 ? 0 : hour(rng), minute(rng), second(rng)}));
            const std::string descriptor = BuildHistoryDescriptor(rec);
            ArchiveLogRecord back = EmptyArchiveLogEntry();
            const bool read = ApplyHistoryDescriptor(descriptor, back);
            if (!read || back.Date() != rec.Date()) {
                ADD_FAILURE() << locale.name().toStdString() << ": " << descriptor;
                break;
            }
        }
    }
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

// The locales a history file travels between in the tests: the US (month first, 12-hour time),
// the UK and France (day first with slashes, 24-hour time), Germany (day first with dots) and the
// C locale of a system set to no language (day first, the month by its English short name).
struct HistoryLocale {
    const char* name;
    QLocale::Language language;
    QLocale::Territory where;
};
constexpr HistoryLocale kHistoryLocales[] = {{"en_US", QLocale::English, QLocale::UnitedStates},
                                             {"en_GB", QLocale::English, QLocale::UnitedKingdom},
                                             {"de_DE", QLocale::German, QLocale::Germany},
                                             {"fr_FR", QLocale::French, QLocale::France},
                                             {"C", QLocale::C, QLocale::AnyTerritory}};

// A descriptor's date written under any of these locales reads back under each of them as the
// moment it was written, whatever the day and month: generated dates with a time of day.
TEST(HistoryDescriptorDates, DatesWrittenUnderOneLocaleReadUnderAnotherAsWritten)
{
    std::mt19937 rng(15120);
    std::uniform_int_distribution<int> year(1980, 2099), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59), second(1, 59);
    for (int i = 0; i < 400; ++i) {
        ArchiveLogRecord rec = EmptyArchiveLogEntry();
        rec.setTitle("Walk");
        rec.setDate(ToOleDate({year(rng), month(rng), day(rng), hour(rng), minute(rng), second(rng)}));
        for (const HistoryLocale& writer : kHistoryLocales) {
            SetCurrentFormatLocale(FormatLocaleFromQt(QLocale(writer.language, writer.where)));
            const std::string descriptor = BuildHistoryDescriptor(rec);
            for (const HistoryLocale& reader : kHistoryLocales) {
                SetCurrentFormatLocale(FormatLocaleFromQt(QLocale(reader.language, reader.where)));
                ArchiveLogRecord back = EmptyArchiveLogEntry();
                ASSERT_TRUE(ApplyHistoryDescriptor(descriptor, back)) << writer.name << " to " << reader.name << ": " << descriptor;
                ASSERT_EQ(back.Date(), rec.Date()) << writer.name << " to " << reader.name << ": " << descriptor;
            }
        }
    }
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

// A history file keeps its run's date as the exporter's locale wrote it. Each run, exported through
// the archive page under each locale and imported by hand under each, comes back with the date it
// was written, the 5th of a month up to the 12th included, whose day and month either order could
// take. At start-up a dropped file whose run is in the archive is found again, by its date or, where
// its date reads otherwise (a run archived at midnight, written as a date alone, which a locale of
// the other order reads as another day), by its archive's bytes: no second catalogue entry.
TEST_F(HistoryAtStartUp, HistoryDatesAreReadInTheOrderTheyWereWrittenUnderEveryLocale)
{
    const CivilDateTime dates[] = {{2026, 11, 5, 14, 22, 33}, {2025, 3, 5, 9, 41, 7}, {2025, 3, 5, 0, 0, 0}};
    StartOn([&](const fs::path& d) {
        for (int n = 1; n <= 3; ++n) {
            ArcSimRun(d, n, "Walk " + std::to_string(n));
            ArchiveLogRecord rec;
            ASSERT_TRUE(ReadArchiveLog(d, n, rec).ok());
            rec.setDate(ToOleDate(dates[n - 1]));
            ASSERT_TRUE(WriteArchiveLog(d, n, rec).ok());
        }
    });
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const auto exported = [&](const HistoryLocale& l, int n) { return out / (std::string(l.name) + "-" + std::to_string(n) + ".HST"); };
    for (const HistoryLocale& l : kHistoryLocales) {
        SetCurrentFormatLocale(LocaleOf(l.language, l.where));
        for (int n = 1; n <= 3; ++n) {
            dialogs.savePath = QString::fromStdString(exported(l, n).string());
            dialogs.messages.clear();
            State().LastMessage.clear();
            ArcOnRun(*this, "sl" + std::to_string(n) + ".SZP", "Export");
            ASSERT_EQ(dialogs.last(), "Done.");
        }
    }
    // As each locale writes the first run's date.
    const std::pair<const char*, const char*> written[] = {{"en_US", "~11/5/2026 2:22:33 PM~"},
                                                           {"en_GB", "~05/11/2026 14:22:33~"},
                                                           {"de_DE", "~05.11.2026 14:22:33~"},
                                                           {"fr_FR", "~05/11/2026 14:22:33~"},
                                                           {"C", "~5 Nov 2026 14:22:33~"}};
    for (const auto& [name, text] : written) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadZipMember(out / (std::string(name) + "-1.HST"), kHistoryDescriptorMember, bytes).ok());
        EXPECT_NE(std::string(bytes.begin(), bytes.end()).find(text), std::string::npos) << name;
    }

    for (const HistoryLocale& reader : kHistoryLocales) {
        SetCurrentFormatLocale(LocaleOf(reader.language, reader.where));
        for (const HistoryLocale& writer : kHistoryLocales)
            for (int n = 1; n <= 2; ++n) {
                SCOPED_TRACE(std::string(writer.name) + " read under " + reader.name + ", run " + std::to_string(n));
                fs::copy_file(exported(writer, n), dir / "walk.HST", fs::copy_options::overwrite_existing);
                dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
                dialogs.messages.clear();
                State().LastMessage.clear();
                ArcTool(*this, "Import");
                EXPECT_EQ(dialogs.last(), "Imported Walk " + std::to_string(n) + ".");
                EXPECT_EQ(Newest().Date(), ToOleDate(dates[n - 1]));
            }
    }

    // At start-up the run is in the archive already, whichever locale wrote the file and reads it.
    fs::create_directories(dir / kAutoImportFolder);
    const struct {
        const char* writer;
        const HistoryLocale& reader;
        int run;
    } drops[] = {{"en_GB", kHistoryLocales[0], 2}, {"en_US", kHistoryLocales[2], 1}, {"de_DE", kHistoryLocales[0], 1},
                 {"en_GB", kHistoryLocales[0], 3}, {"en_US", kHistoryLocales[3], 3}};
    for (const auto& drop : drops) {
        SCOPED_TRACE(std::string(drop.writer) + " dropped under " + drop.reader.name + ", run " + std::to_string(drop.run));
        SetCurrentFormatLocale(LocaleOf(drop.reader.language, drop.reader.where));
        fs::copy_file(out / (std::string(drop.writer) + "-" + std::to_string(drop.run) + ".HST"),
                      dir / kAutoImportFolder / "walk.HST");
        const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
        Restart();
        EXPECT_TRUE(dialogs.messages.empty()) << Said();
        EXPECT_EQ(ArchiveNumbersInFolder(dir), before) << "a second catalogue entry for the same run";
        EXPECT_FALSE(fs::exists(dir / kAutoImportFolder / "walk.HST"));
    }
}

// At start-up with a disk that takes nothing more, a sound dropped file is not called damaged nor
// set aside: the start says why the import stopped, the file stays for the next start, which takes it.
TEST_F(HistoryAtStartUp, AFullDiskLeavesTheDroppedFileForTheNextStart)
{
    StartOn([](const fs::path&) {});
    fs::create_directories(dir / kAutoImportFolder);
    ArcHistoryFile(dir, dir / kAutoImportFolder / "walk.HST");
    fs::last_write_time(dir / kAutoImportFolder / "walk.HST", fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The copy of the file is written; the run it carries is not, as on a disk that has just filled.
    SetHistoryFileAccess({{},
                          [written = std::make_shared<int>(0)](const fs::path& file, std::span<const uint8_t> bytes) {
                              return ++*written > 1 ? Status::Error("No space left on device") : WriteFileAtomic(file, bytes);
                          },
                          {}});
    Restart();
    EXPECT_NE(Said().find("Cannot write the archive carried by walk.HST to "), std::string::npos) << Said();
    EXPECT_NE(Said().find(": No space left on device. The automatic import stops here: walk.HST and the files after it stay in " +
                          (dir / kAutoImportFolder).string() + " for the next start."),
              std::string::npos)
        << Said();
    EXPECT_EQ(Said().find("Compression error"), std::string::npos) << Said();
    EXPECT_EQ(Said().find(" is damaged"), std::string::npos) << Said();
    EXPECT_TRUE(fs::exists(dir / kAutoImportFolder / "walk.HST"));
    EXPECT_FALSE(fs::exists(dir / kAutoImportFolder / kNotImportedFolder));
    EXPECT_TRUE(ArcFilesLike(dir, "sl", ".SZP").empty());

    SetHistoryFileAccess({});
    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_FALSE(fs::exists(dir / kAutoImportFolder / "walk.HST"));
    EXPECT_EQ(Newest().Title(), "Walk abroad");
}

// A dropped file whose descriptor gives no date, imported but not removable: every start says so,
// and the run is imported once (three starts, one run "Walk").
TEST_F(HistoryAtStartUp, ADroppedFileThatCannotBeRemovedIsImportedOnce)
{
    StartOn([](const fs::path&) {});
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    ArcSimRun(elsewhere, 1, "Walk");
    const std::string title = "Walk"; // a descriptor of the title alone
    const ZipMember members[] = {
        ZipMember::FromFile(kHistoryArchiveMember, elsewhere / "sl1.SZP"),
        ZipMember::FromBytes(kHistoryDescriptorMember, {reinterpret_cast<const uint8_t*>(title.data()), title.size()})};
    fs::create_directories(dir / kAutoImportFolder);
    ASSERT_TRUE(WriteZip(dir / kAutoImportFolder / "walk.HST", members).ok());
    fs::remove_all(elsewhere);
    SetHistoryFileAccess({{}, {}, [](const fs::path&) { return Status::Error("Permission denied"); }});
    const std::string drop = (dir / kAutoImportFolder).string();
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE(start);
        Restart();
        EXPECT_EQ(dialogs.messages, (std::vector<std::string>{
                                        "The history file walk.HST " +
                                        std::string(start == 1 ? "was imported" : "holds a run the archive has already") +
                                        ", but it cannot be removed from " + drop + " (Permission denied). Remove it by hand."}));
        EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), 1u);
        EXPECT_EQ(Newest().Title(), "Walk");
    }
}

// A history file carrying `archive` under the descriptor `descriptor`, as another installation
// (or an earlier build) wrote it.
void ArcHistoryFileOf(const fs::path& target, const fs::path& archive, const std::string& descriptor)
{
    const ZipMember members[] = {
        ZipMember::FromFile(kHistoryArchiveMember, archive),
        ZipMember::FromBytes(kHistoryDescriptorMember, {reinterpret_cast<const uint8_t*>(descriptor.data()), descriptor.size()})};
    ASSERT_TRUE(WriteZip(target, members).ok());
}

// `descriptor` with its date part (the third) replaced by `date`.
std::string ArcWithDate(const std::string& descriptor, const std::string& date)
{
    const size_t from = ArchiveLogRecord::kTitleWidth + 3, to = descriptor.find('~', from);
    EXPECT_NE(to, std::string::npos) << descriptor;
    return descriptor.substr(0, from) + date + descriptor.substr(to);
}

// A date written in one order is read in another locale as the day it names: exported where the day
// comes first ("17/12/2026 22:57:02"), it is imported in the US as that day (month first cannot
// read it), and dropped in again in Germany it is the run the archive has already. A day-first date
// with a 12-hour time reads where the day comes first, and a date that converts in no way is named
// in the import's message, by hand and at start-up, the run taking the moment of its import.
TEST_F(HistoryAtStartUp, DatesOfEitherOrderAndTimeComeInOnceAndOneReadInNoWayIsNamed)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk");
        ArchiveLogRecord rec;
        ASSERT_TRUE(ReadArchiveLog(d, 1, rec).ok());
        rec.setDate(ToOleDate({2026, 12, 17, 22, 57, 2}));
        ASSERT_TRUE(WriteArchiveLog(d, 1, rec).ok());
    });
    const fs::path out = dir / "out";
    fs::create_directories(out);
    SetCurrentFormatLocale(LocaleOf(QLocale::English, QLocale::UnitedKingdom));
    dialogs.savePath = QString::fromStdString((out / "walk.HST").string());
    ArcOnRun(*this, "sl1.SZP", "Export");
    ASSERT_EQ(dialogs.last(), "Done.");
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadZipMember(out / "walk.HST", kHistoryDescriptorMember, bytes).ok());
    const std::string descriptor(bytes.begin(), bytes.end());
    EXPECT_NE(descriptor.find("~17/12/2026 22:57:02~"), std::string::npos) << descriptor;

    SetCurrentFormatLocale(LocaleOf(QLocale::English, QLocale::UnitedStates));
    fs::copy_file(out / "walk.HST", dir / "walk.HST");
    dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
    dialogs.messages.clear();
    ArcTool(*this, "Import");
    EXPECT_EQ(dialogs.last(), "Imported Walk.");
    EXPECT_EQ(Newest().Date(), ToOleDate({2026, 12, 17, 22, 57, 2}));

    SetCurrentFormatLocale(LocaleOf(QLocale::German, QLocale::Germany));
    fs::create_directories(dir / kAutoImportFolder);
    fs::copy_file(out / "walk.HST", dir / kAutoImportFolder / "walk.HST");
    const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_EQ(ArchiveNumbersInFolder(dir), before) << "a second catalogue entry for the same run";
    EXPECT_FALSE(fs::exists(dir / kAutoImportFolder / "walk.HST"));

    // The day first with a 12-hour time, as some English locales write it, in the UK.
    SetCurrentFormatLocale(LocaleOf(QLocale::English, QLocale::UnitedKingdom));
    ArcHistoryFileOf(dir / "walk.HST", dir / "sl1.SZP", ArcWithDate(descriptor, "25/12/2025 10:00:00 PM"));
    dialogs.messages.clear();
    ArcTool(*this, "Import");
    EXPECT_EQ(dialogs.last(), "Imported Walk.");
    EXPECT_EQ(Newest().Date(), ToOleDate({2025, 12, 25, 22, 0, 0}));

    // No order reads it: the import says which date it could not read.
    for (const auto& [language, where] : {std::pair{QLocale::English, QLocale::UnitedStates}, std::pair{QLocale::German, QLocale::Germany}}) {
        SCOPED_TRACE(QLocale::territoryToString(where).toStdString());
        SetCurrentFormatLocale(LocaleOf(language, where));
        ArcHistoryFileOf(dir / "walk.HST", dir / "sl1.SZP", ArcWithDate(descriptor, "2026-17-12 22:57:02"));
        dialogs.messages.clear();
        const double started = ToOleDate(NowLocal());
        ArcTool(*this, "Import");
        EXPECT_EQ(dialogs.last(), "Imported Walk. The date it carries, \"2026-17-12 22:57:02\", is no date this program can "
                                  "read: the run is dated with the moment of its import.");
        EXPECT_GE(Newest().Date(), started - 1.0 / 86400);
    }
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    ArcSimRun(elsewhere, 1, "Walk abroad");
    ArcHistoryFileOf(dir / kAutoImportFolder / "abroad.HST", elsewhere / "sl1.SZP", ArcWithDate(descriptor, "31/31/2026"));
    fs::remove_all(elsewhere);
    const size_t held = ArchiveNumbersInFolder(dir).size();
    Restart();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"The history file abroad.HST was imported. The date it carries, "
                                                          "\"31/31/2026\", is no date this program can read: the run is "
                                                          "dated with the moment of its import."}));
    EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), held + 1);
}

// The rounds of a history file's descriptor are written with a point under every locale and read
// so: a file exported under a decimal-comma locale is imported with its rounds under another and
// back, and the earlier build's "1,500000E+08" (its decimal comma) is read as the 150,000,000 it is.
TEST_F(HistoryAtStartUp, RoundsTravelBetweenLocalesAndTheEarlierBuildsCommaIsRead)
{
    StartOn([](const fs::path& d) { ArcSimRun(d, 1, "Walk", false, {}, 150'000'000); });
    const struct {
        const char* exportedUnder;
        QLocale::Language language;
        QLocale::Territory where;
        const char* importedUnder;
    } ways[] = {
        {"de_DE.UTF-8", QLocale::German, QLocale::Germany, "C.UTF-8"},
        {"C.UTF-8", QLocale::English, QLocale::UnitedStates, "de_DE.UTF-8"},
        {"fr_FR.UTF-8", QLocale::French, QLocale::France, "de_DE.UTF-8"},
    };
    const fs::path out = dir / "out";
    fs::create_directories(out);
    std::string descriptor;
    for (const auto& way : ways) {
        SCOPED_TRACE(std::string(way.exportedUnder) + " to " + way.importedUnder);
        {
            test::ProcessLocale under(way.exportedUnder);
            SetCurrentFormatLocale(LocaleOf(way.language, way.where));
            fs::remove(out / "walk.HST");
            dialogs.savePath = QString::fromStdString((out / "walk.HST").string());
            ArcOnRun(*this, "sl1.SZP", "Export");
            ASSERT_EQ(dialogs.last(), "Done.");
        }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadZipMember(out / "walk.HST", kHistoryDescriptorMember, bytes).ok());
        descriptor.assign(bytes.begin(), bytes.end());
        EXPECT_NE(descriptor.find("~1.5E+08~"), std::string::npos) << descriptor;
        test::ProcessLocale under(way.importedUnder);
        SetCurrentFormatLocale(FormatLocale::EnglishUS());
        fs::copy_file(out / "walk.HST", dir / "walk.HST", fs::copy_options::overwrite_existing);
        dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
        ArcTool(*this, "Import");
        EXPECT_EQ(dialogs.last(), "Imported Walk.");
        EXPECT_EQ(Newest().Rounds(), 150'000'000.0f);
    }

    // What the earlier build wrote under a decimal-comma locale, by hand and at start-up.
    const std::string earlier = [&] {
        std::string d = descriptor;
        d.replace(d.find("~1.5E+08~"), 9, "~1,500000E+08~");
        return d;
    }();
    for (const char* locale : {"de_DE.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        test::ProcessLocale under(locale);
        ArcHistoryFileOf(dir / "walk.HST", dir / "sl1.SZP", earlier);
        ArcTool(*this, "Import");
        EXPECT_EQ(dialogs.last(), "Imported Walk.");
        EXPECT_EQ(Newest().Rounds(), 150'000'000.0f);
    }
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    ArcSimRun(elsewhere, 1, "Walk abroad");
    fs::create_directories(dir / kAutoImportFolder);
    ArchiveLogRecord late;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, late).ok());
    late.setDate(ToOleDate({2031, 1, 2, 3, 4, 5})); // a moment no run of the archive has
    late.setRounds(150'000'000);
    const std::string dropped = [&] {
        std::string d = BuildHistoryDescriptor(late);
        const size_t at = d.find("~1.5E+08~");
        EXPECT_NE(at, std::string::npos) << d;
        return at == std::string::npos ? d : d.replace(at, 9, "~1,500000E+08~");
    }();
    ArcHistoryFileOf(dir / kAutoImportFolder / "abroad.HST", elsewhere / "sl1.SZP", dropped);
    fs::remove_all(elsewhere);
    test::ProcessLocale under("de_DE.UTF-8");
    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_EQ(Newest().Rounds(), 150'000'000.0f);
    EXPECT_EQ(Newest().Title(), "Walk");
}

// Load reads the archived run and applies the configuration check of Open before it asks: a run
// whose configuration Open would refuse is refused, and nothing changes.
class ArchiveLoad : public ArcPointTest {};

TEST_F(ArchiveLoad, ADamagedConfigurationIsRefusedBeforeTheQuestionAndChangesNothing)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk nine decks", false, [](SimSetupRecord&, SimParamRecord& param) { param.setDecks(9); });
        ArcSimRun(d, 2, "Walk sound");
        // Seat 1's custom true-count table of 200 rows.
        ArcSimRun(d, 3, "Walk custom rows", false, [](SimSetupRecord&, SimParamRecord& param) {
            param.setCustomTCOn(0, -1);
            param.setCustomTCRows(0, 200);
        });
    });
    ArcNewConfiguration(*this);
    ASSERT_TRUE(WriteFileAtomic(dir / "temp.SZZ", std::string("the run on view")).ok());
    Entries().SaveConfig();
    const std::string zra = ArcReadAll(dir / "Walk configuration.zra"), cfa = ArcReadAll(dir / "Walk configuration.cfa");
    const SimParamRecord param = State().SimParam;
    const std::pair<const char*, const char*> refused[] = {{"sl1.SZP", "Decks is 9"},
                                                           {"sl3.SZP", "the number of rows of the custom true-count table, Seat #1 is 200"}};
    for (const auto& [key, why] : refused) {
        SCOPED_TRACE(key);
        dialogs.questions.clear();
        dialogs.messages.clear();
        ArcOnRun(*this, key, "Load");
        EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
        EXPECT_NE(Said().find("The archived run " + std::string(key) + " cannot be read. It is damaged: its configuration: "),
                  std::string::npos)
            << Said();
        EXPECT_NE(Said().find(why), std::string::npos) << Said();
        EXPECT_FALSE(dialogs.said("Loaded."));
        EXPECT_TRUE(State().SimParam == param);
        EXPECT_EQ(ArcReadAll(dir / "temp.SZZ"), "the run on view");
    }
    Entries().SaveConfig();
    EXPECT_EQ(ArcReadAll(dir / "Walk configuration.zra"), zra);
    EXPECT_EQ(ArcReadAll(dir / "Walk configuration.cfa"), cfa);

    // A sound run is asked for, then loaded.
    dialogs.questions.clear();
    ArcOnRun(*this, "sl2.SZP", "Load");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.said("Loaded."));
    EXPECT_EQ(State().SimParam.Rounds(), kArcRounds);
}

// A Vantor run whose entry's extended-range flag names the other count range: the catalogue is
// blamed, not the intact run.
class ArchiveVantorFlag : public ArcPointTest {};

TEST_F(ArchiveVantorFlag, AWrongFlagIsBlamedOnTheCatalogue)
{
    const struct {
        VantorLayout layout;
        int16_t flag;
        const char* said;
    } cases[] = {
        {VantorLayout::Normal, -1, "has the extended-range flag -1, which names the extended count range, but sl1.SZP holds "
                                   "a Vantor run of the normal count range"},
        {VantorLayout::Extended, 0, "has the extended-range flag 0, which names the normal count range, but sl1.SZP holds "
                                    "a Vantor run of the extended count range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        StartOn([&c](const fs::path& d) { ArcVantorRun(d, 1, "Walk Vantor", c.layout, c.flag); });
        ArcOnRun(*this, "sl1.SZP", "Stats");
        EXPECT_EQ(Said().rfind("The archive catalogue ARC.LOG is damaged: its entry for sl1.SZP ", 0), 0u) << Said();
        EXPECT_NE(Said().find(c.said), std::string::npos) << Said();
        EXPECT_EQ(Said().find("Compression error"), std::string::npos) << Said();
        ArcNothingShown(*seen);
        w.reset();
        State().CloseAllFiles();
        test::FreshProgramState(dialogs);
    }
}

// Entering the archive page while the catalogue's damage is to be told: the message stands over a
// window that shows the page's own command band alone.
class ArchivePageBands : public ArcPointTest {};

TEST_F(ArchivePageBands, TheCatalogueMessageComesAfterTheBandsSwitch)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk 1");
        ArchiveLogRecord r;
        ASSERT_TRUE(ReadArchiveLog(d, 1, r).ok());
        r.setRounds(-3e9f);
        ASSERT_TRUE(WriteArchiveLog(d, 1, r).ok());
    });
    struct Watching : test::FakeDialogs {
        std::function<void()> onMessage;
        void message(QWidget* owner, const QString& text) override
        {
            if (onMessage)
                onMessage();
            FakeDialogs::message(owner, text);
        }
    } watching;
    std::vector<std::pair<bool, bool>> bands; // start window's band, archive band, at each message
    watching.onMessage = [this, &bands] {
        bands.emplace_back(Find<QToolBar>("SBar")->isVisible(), Find<QToolBar>("FBar")->isVisible());
    };
    SetDialogService(&watching);
    ArcFind(*this);
    SetDialogService(&dialogs);
    ASSERT_EQ(watching.messages.size(), 1u);
    EXPECT_NE(watching.messages[0].find("ARC.LOG is damaged"), std::string::npos) << watching.messages[0];
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_FALSE(bands[0].first) << "the start window's command band is still shown";
    EXPECT_TRUE(bands[0].second) << "the archive page's command band is not shown";
}

// A history file's catalogue entry (its descriptor) is taken as its parts convert, by hand and at
// start-up: a count outside the 32-bit range, a flag outside the 16-bit range or a date that is no
// day of the calendar keeps the import's default; every value inside is taken as it stands, past
// the values the program's own writers leave included (a negative count, a date of another
// century, a flag of 1). Nothing in a descriptor refuses the file, and what is imported is listed
// as a sound entry.
class HistoryFileFields : public ArcPointTest {
protected:
    // The descriptor of `rec` with part `part` replaced by `text`.
    static std::string Descriptor(const ArchiveLogRecord& rec, size_t part, const std::string& text)
    {
        std::vector<std::string> parts;
        std::stringstream in(BuildHistoryDescriptor(rec));
        for (std::string p; std::getline(in, p, '~');)
            parts.push_back(p);
        parts.at(part) = text;
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i)
            out += (i ? "~" : "") + parts[i];
        return out;
    }
    // A history file `target` carrying the archive file `archive` under `descriptor`.
    static void HistoryFile(const fs::path& target, const fs::path& archive, const std::string& descriptor)
    {
        const ZipMember members[] = {ZipMember::FromFile(kHistoryArchiveMember, archive),
                                     ZipMember::FromBytes(kHistoryDescriptorMember,
                                                          {reinterpret_cast<const uint8_t*>(descriptor.data()), descriptor.size()})};
        ASSERT_TRUE(WriteZip(target, members).ok());
    }
    // The archive files an import of each kind carries, made elsewhere.
    void MakeCarried()
    {
        carried = dir / "elsewhere";
        fs::create_directories(carried);
        ArcSimRun(carried, 1, "Walk run");
        ArcVantorRun(carried, 2, "Walk Vantor", VantorLayout::Normal, 0);
        ArcVantorRun(carried, 3, "Walk Vantor extended", VantorLayout::Extended, -1);
        ArcIndexReport(carried, 4, "Walk indexes");
        ASSERT_TRUE(ReadArchiveLog(carried, 1, entry).ok());
    }
    struct Value {
        std::string field;
        size_t part;
        std::string text;
        int archive = 1; // the carried archive of that number
    };
    // Values of each checked field of the catalogue's table as descriptor texts, with what the
    // import takes: past its range (`past`) the default, else the value itself.
    static std::vector<Value> Values(bool past)
    {
        std::vector<Value> out;
        auto number = [](double v) {
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.0f", v);
            return std::string(buf);
        };
        for (const FileField& f : ArchiveLogFields()) {
            if (!f.Checked())
                continue;
            if (f.name == "the date") {
                // The descriptor tells the date to the second.
                for (const char* t : past ? std::vector<const char*>{"12/31/0099 11:59:59 PM", "1/1/10000"}
                                          : std::vector<const char*>{"1/1/0100", "12/29/1899 11:59:59 PM", "12/30/1899",
                                                                     "1/1/2100", "12/31/9999 11:59:59 PM"})
                    out.push_back({f.name, 2, t});
            } else if (f.name == "the archive kind") {
                if (!past)
                    for (const auto& [kind, archive] : std::vector<std::pair<std::string, int>>{
                             {" ", 1}, {"B", 1}, {"M", 1}, {"I", 1}, {"N", 2}, {"U", 2}, {"X", 4}})
                        out.push_back({f.name, 1, kind, archive}); // "C", the old layout, is no longer written
            } else if (f.name == "the number of rounds") {
                for (const double v : past ? std::vector<double>{-2147483649.0, 2147483648.0, 3e11, 1e30}
                                           : std::vector<double>{-2147483648.0, -5e6, -1, 0, 2147483647.0})
                    out.push_back({f.name, 4, number(v)});
            } else {
                for (const double v : past ? std::vector<double>{-32769, 32768} : std::vector<double>{-32768, -1, 0, 1, 32767})
                    out.push_back({f.name, 6, number(v)});
            }
        }
        return out;
    }
    fs::path carried;
    ArchiveLogRecord entry;
};

TEST_F(HistoryFileFields, EachFieldPastItsRangeKeepsTheDefault)
{
    StartOn([](const fs::path&) {});
    MakeCarried();
    ArcFind(*this);
    int cases = 0;
    for (const Value& v : Values(true)) {
        SCOPED_TRACE(v.field + " = " + v.text);
        HistoryFile(dir / "walk.HST", carried / "sl1.SZP", Descriptor(entry, v.part, v.text));
        const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
        dialogs.messages.clear();
        dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
        const double started = ToOleDate(NowLocal());
        ArcTool(*this, "Import");
        EXPECT_NE(Said().find("Imported Walk run."), std::string::npos) << Said();
        EXPECT_FALSE(fs::exists(dir / "walk.HST"));
        const std::set<int32_t> after = ArchiveNumbersInFolder(dir);
        ASSERT_EQ(after.size(), before.size() + 1);
        const int32_t n = *after.rbegin();
        ArchiveLogRecord in;
        ASSERT_TRUE(ReadArchiveLog(dir, n, in).ok());
        if (v.part == 2) {
            EXPECT_GE(in.Date(), started - 1.0 / 86400) << "not the time of the import";
        } else if (v.part == 4) {
            EXPECT_EQ(in.Rounds(), 0);
        } else {
            EXPECT_EQ(in.ExtendedRange(), 0);
        }
        EXPECT_EQ(NodeText("sl" + std::to_string(n) + ".SZP").find("(damaged)"), std::string::npos);
        ++cases;
    }
    EXPECT_EQ(cases, 2 + 4 + 2); // the date, the rounds and the flag past each end

    // At start-up: a descriptor of the same kind is imported, and the drop folder is left empty.
    // (Another run: one whose archive the folder holds already is in the archive, whatever its date.)
    fs::create_directories(dir / kAutoImportFolder);
    ArcSimRun(carried, 5, "Walk late");
    ArchiveLogRecord late = entry; // of a moment none of the runs imported above has
    late.setDate(ToOleDate({2031, 1, 2, 3, 4, 5}));
    HistoryFile(dir / kAutoImportFolder / "walk.HST", carried / "sl5.SZP", Descriptor(late, 4, "4.5E+09"));
    const size_t before = ArchiveNumbersInFolder(dir).size();
    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_FALSE(fs::exists(dir / kAutoImportFolder / "walk.HST"));
    EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), before + 1);
}

TEST_F(HistoryFileFields, EachFieldAtItsExtremesIsImported)
{
    StartOn([](const fs::path&) {});
    MakeCarried();
    ArcFind(*this);
    for (const Value& v : Values(false)) {
        SCOPED_TRACE(v.field + " = " + v.text);
        const fs::path archive = carried / ("sl" + std::to_string(v.archive) + (v.archive == 4 ? ".REP" : ".SZP"));
        ArchiveLogRecord carriedEntry;
        ASSERT_TRUE(ReadArchiveLog(carried, v.archive, carriedEntry).ok());
        HistoryFile(dir / "walk.HST", archive, Descriptor(carriedEntry, v.part, v.text));
        const std::set<int32_t> before = ArchiveNumbersInFolder(dir);
        dialogs.messages.clear();
        dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
        ArcTool(*this, "Import");
        // (The same message twice in a row is said once: the import's proof is its archive.)
        EXPECT_NE(Said().find("Imported Walk"), std::string::npos) << Said();
        const std::set<int32_t> after = ArchiveNumbersInFolder(dir);
        ASSERT_EQ(after.size(), before.size() + 1);
        const int32_t n = *after.rbegin();
        const std::string key = "sl" + std::to_string(n) + (v.archive == 4 ? ".REP" : ".SZP");
        EXPECT_NE(NodeText(key).find("Walk"), std::string::npos) << NodeText(key);
        // Taken as it stands.
        ArchiveLogRecord in;
        ASSERT_TRUE(ReadArchiveLog(dir, n, in).ok());
        if (v.field == "the number of rounds") {
            EXPECT_EQ(in.Rounds(), static_cast<float>(std::stod(v.text)));
        } else if (v.field == "the extended-range flag") {
            EXPECT_EQ(in.ExtendedRange(), std::stoi(v.text));
        } else if (v.field == "the date") {
            ASSERT_TRUE(ParseGeneralDate(v.text).has_value());
            EXPECT_EQ(GeneralDateText(in.Date()), GeneralDateText(*ParseGeneralDate(v.text)));
        }
    }

    // At start-up, a run whose rounds stand at the most a run is asked for (another run: one whose
    // archive the folder holds already is in the archive, whatever its date).
    fs::create_directories(dir / kAutoImportFolder);
    ArcSimRun(carried, 5, "Walk late");
    ArchiveLogRecord late = entry; // of a moment none of the runs imported above has
    late.setDate(ToOleDate({2030, 1, 2, 3, 4, 5}));
    HistoryFile(dir / kAutoImportFolder / "late.HST", carried / "sl5.SZP", Descriptor(late, 4, "300000000000"));
    const size_t before = ArchiveNumbersInFolder(dir).size();
    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_FALSE(fs::exists(dir / kAutoImportFolder / "late.HST"));
    EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), before + 1);
}

// A history file whose kind letter does not match the archive it carries (a simulation run marked
// as a Vantor run) is refused, and the Vantor runs list nothing of it.
TEST_F(HistoryFileFields, AKindTheCarriedArchiveIsNotIsRefused)
{
    StartOn([](const fs::path&) {});
    MakeCarried();
    ArcFind(*this);
    for (const char* kind : {"N", "U", "C", "X"}) {
        SCOPED_TRACE(kind);
        HistoryFile(dir / "walk.HST", carried / "sl1.SZP", Descriptor(entry, 1, kind));
        dialogs.messages.clear();
        dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
        ArcTool(*this, "Import");
        EXPECT_NE(Said().find("walk.HST"), std::string::npos) << Said();
        EXPECT_NE(Said().find("It was not imported."), std::string::npos) << Said();
        EXPECT_TRUE(ArchiveNumbersInFolder(dir).empty());
    }
}


// The archive file tells the kind of run it holds, and the rounds: each driven through the page.
class ArchiveFileKinds : public ArcPointTest {
protected:
    // sl<n>.SZP: a Vantor set of `layout` that includes every game and has played one (six decks,
    // S17), its header telling 5 million rounds a game; the catalogue is not touched.
    static void VantorSet(const fs::path& d, int n, VantorLayout layout)
    {
        VantorHeaderFields header; // every rule set included
        header.decks.fill(-1);
        header.players.fill(3);
        header.layoutMark = 79;
        header.roundsM = 5;
        const fs::path set = d / "vantor-set.tmp";
        ASSERT_TRUE(WriteVantorSetStart(set, layout, header, SimSetupRecord{}, SimParamRecord{}).ok());
        auto game = std::make_unique<VantorGame>();
        game->layout = layout;
        game->header = header;
        std::fill(game->occ.begin(), game->occ.begin() + game->cells(), 1000.0f);
        ASSERT_TRUE(WriteVantorGame(set, 1, 0, *game).ok());
        const ZipMember m = ZipMember::FromFile(kVantorResultsFileName, set);
        ASSERT_TRUE(WriteZip(d / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
        fs::remove(set);
    }
    // Stats on `key`: the class of the window it opened ("" for none), which is closed.
    std::string StatsWindow(const std::string& key)
    {
        auto opened = std::make_shared<std::string>();
        seen->steps.push_back([opened](QWidget* window) {
            *opened = window->metaObject()->className();
            window->close();
        });
        ArcOnRun(*this, key, "Stats");
        if (!seen->steps.empty()) {
            seen->steps.clear();
            ArcCloseStats();
        }
        return *opened;
    }
    // The descriptor of the history file `file`.
    static std::string DescriptorOf(const fs::path& file)
    {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadZipMember(file, kHistoryDescriptorMember, bytes).ok());
        return std::string(bytes.begin(), bytes.end());
    }
};

// A Vantor run without a catalogue entry (copied into the folder, ARC.LOG lost) is listed with the
// Vantor runs and the rounds its set holds, Stats opens it in the Vantor viewer, Load refuses it as
// a Vantor run, Notes writes the entry of a Vantor run of its count range, and Export carries it.
// An entry that the notes window of the build before made of it (a basic run's, without a date)
// opens as the Vantor run it is too.
TEST_F(ArchiveFileKinds, AVantorRunWithoutAnEntryOpensAsOne)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk 1");
        VantorSet(d, 2, VantorLayout::Extended);
        VantorSet(d, 3, VantorLayout::Normal);
        fs::remove(d / kArchiveLogFileName);
    });
    ArcFind(*this);
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    EXPECT_EQ(NodeParent("sl1.SZP"), kCatBasic);
    EXPECT_EQ(NodeText("sl1.SZP"), "sl1.SZP (2,000,000)");
    for (const char* key : {"sl2.SZP", "sl3.SZP"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(NodeParent(key), kCatUser);
        EXPECT_EQ(NodeText(key), std::string(key) + " (5,000,000)");
        dialogs.messages.clear();
        State().LastMessage.clear();
        EXPECT_EQ(StatsWindow(key), "kel::frmVantorb") << Said();
        EXPECT_TRUE(dialogs.messages.empty()) << Said();
        ArcOnRun(*this, key, "Load");
        EXPECT_EQ(dialogs.last(), "Cannot load a Vantor It! sim.");
    }

    Notes("sl2.SZP", QStringLiteral("Walk Vantor"), QString());
    ArchiveLogRecord written;
    ASSERT_TRUE(ReadArchiveLog(dir, 2, written).ok());
    EXPECT_EQ(written.Title(), "Walk Vantor");
    EXPECT_EQ(written.Kind(), 'U');
    EXPECT_EQ(written.ExtendedRange(), -1);
    EXPECT_EQ(written.Rounds(), 5e6f);
    EXPECT_NE(written.Date(), 0);
    EXPECT_EQ(NodeParent("sl2.SZP"), kCatUser);
    EXPECT_EQ(NodeText("sl2.SZP"), ArchiveDateTimeText(written.Date()) + " - Walk Vantor (5,000,000)");

    dialogs.savePath = QString::fromStdString((dir / "vantor.HST").string());
    ArcOnRun(*this, "sl3.SZP", "Export");
    EXPECT_EQ(dialogs.last(), "Done.");
    const std::string descriptor = DescriptorOf(dir / "vantor.HST");
    EXPECT_NE(descriptor.find("~U~12/30/1899~"), std::string::npos) << descriptor;
    EXPECT_NE(descriptor.find("~5000000~"), std::string::npos) << descriptor;
    EXPECT_EQ(descriptor.substr(descriptor.size() - 2), "~0");

    // What the notes window of the build before wrote: the entry of a basic run, no date.
    ArchiveLogRecord noted = EmptyArchiveLogEntry();
    noted.setTitle("Noted");
    ASSERT_TRUE(WriteArchiveLog(dir, 3, noted).ok());
    ArcTool(*this, "Exit2");
    ArcFind(*this);
    EXPECT_EQ(NodeParent("sl3.SZP"), kCatUser);
    EXPECT_EQ(NodeText("sl3.SZP"), "Noted (5,000,000)");
    EXPECT_EQ(StatsWindow("sl3.SZP"), "kel::frmVantorb") << Said();
    EXPECT_TRUE(seen->closed.empty()) << seen->closed.front();
}

// Notes on a run without a catalogue entry writes the title the run carries (its configuration's
// name; a Vantor set, which carries none, is named by its file) and the time its archive file was
// last written, not the date 0 and a blank title: the tree lists it as every dated run, and the
// Vantor viewer's caption names the run after its dash.
TEST_F(ArchiveFileKinds, NotesNamesAndDatesARunWithoutAnEntry)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk carried");
        VantorSet(d, 2, VantorLayout::Normal);
        fs::remove(d / kArchiveLogFileName);
        ArcSetWritten(d / "sl1.SZP", {2024, 3, 5, 14, 7, 9});
        ArcSetWritten(d / "sl2.SZP", {2023, 11, 12, 8, 9, 10});
    });
    const struct {
        const char* key;
        const char* title;
        CivilDateTime written;
        const char* listed;
    } runs[] = {
        {"sl1.SZP", "Walk carried", {2024, 3, 5, 14, 7, 9}, "24/03/05 14:07 - Walk carried (2,000,000)"},
        {"sl2.SZP", "sl2.SZP", {2023, 11, 12, 8, 9, 10}, "23/11/12 08:09 - sl2.SZP (5,000,000)"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.key);
        QString shown = QStringLiteral("(not shown)");
        seen->steps.push_back([&shown](QWidget* window) {
            auto* notes = qobject_cast<frmNotes*>(window);
            ASSERT_NE(notes, nullptr) << window->metaObject()->className();
            shown = notes->Text3->toPlainText();
            notes->close();
        });
        ArcOnRun(*this, r.key, "Notes");
        EXPECT_EQ(shown.toStdString(), r.title); // the title to edit is the run's own
        ArchiveLogRecord written;
        ASSERT_TRUE(ReadArchiveLog(dir, *ArchiveNumberOf(r.key), written).ok());
        EXPECT_EQ(written.Title(), r.title);
        EXPECT_EQ(written.Date(), ToOleDate(r.written));
        EXPECT_EQ(NodeText(r.key), r.listed);
    }
    ArchiveLogRecord vantor;
    ASSERT_TRUE(ReadArchiveLog(dir, 2, vantor).ok());
    EXPECT_EQ(vantor.Kind(), 'U');

    // A second Notes leaves the entry's date and a title the user gave as they are.
    Notes("sl1.SZP", QStringLiteral("Walk renamed"), QString());
    ArchiveLogRecord again;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, again).ok());
    EXPECT_EQ(again.Title(), "Walk renamed");
    EXPECT_EQ(again.Date(), ToOleDate({2024, 3, 5, 14, 7, 9}));

    // The Vantor viewer's caption names the run.
    std::string caption;
    seen->steps.push_back([&caption](QWidget* window) {
        caption = window->windowTitle().toStdString();
        window->close();
    });
    ArcOnRun(*this, "sl2.SZP", "Stats");
    seen->steps.clear();
    EXPECT_EQ(caption, "Vantor It! - sl2.SZP");
    EXPECT_TRUE(seen->closed.empty()) << seen->closed.front();
}

// A catalogue entry that disagrees with its run: rounds other than the run holds are listed and
// carried as the run holds them; a kind other than the run's is blamed on the entry, not on the
// intact run; a catalogue cut inside a record keeps what survived when Notes writes it back.
TEST_F(ArchiveFileKinds, AnEntryThatDisagreesWithItsRun)
{
    StartOn([](const fs::path& d) {
        ArcSimRun(d, 1, "Walk 1");
        ArchiveLogRecord r;
        ASSERT_TRUE(ReadArchiveLog(d, 1, r).ok());
        r.setRounds(7e6f);
        ASSERT_TRUE(WriteArchiveLog(d, 1, r).ok());
        ArcSimRun(d, 2, "Walk 2");
        ASSERT_TRUE(ReadArchiveLog(d, 2, r).ok());
        r.setKind('U');
        ASSERT_TRUE(WriteArchiveLog(d, 2, r).ok());
        VantorSet(d, 3, VantorLayout::Normal);
        ArcEntry(d, 3, "Walk 3", ' ');
        ArcSimRun(d, 4, "Walk 4");
        // Cut inside record 4's note: its title, date, rounds and kind survive.
        fs::resize_file(d / kArchiveLogFileName, 3 * ArchiveLogRecord::kLength + 150);
    });
    ArcFind(*this);
    EXPECT_EQ(NodeText("sl1.SZP"), "26/05/04 10:01 - Walk 1 (2,000,000)");
    dialogs.savePath = QString::fromStdString((dir / "walk.HST").string());
    ArcOnRun(*this, "sl1.SZP", "Export");
    EXPECT_NE(DescriptorOf(dir / "walk.HST").find("~2000000~"), std::string::npos) << DescriptorOf(dir / "walk.HST");

    const std::pair<const char*, const char*> blamed[] = {
        {"sl2.SZP", "its entry for sl2.SZP names a Vantor run, but sl2.SZP holds a simulation run"},
        {"sl3.SZP", "its entry for sl3.SZP names a simulation run, but sl3.SZP holds a Vantor run of the normal count range"},
    };
    for (const auto& [key, why] : blamed) {
        SCOPED_TRACE(key);
        EXPECT_EQ(NodeText(key), std::string(key) + " (damaged)");
        for (const char* tool : {"Stats", "Load", "Export", "Notes"}) {
            SCOPED_TRACE(tool);
            dialogs.messages.clear();
            State().LastMessage.clear();
            ArcOnRun(*this, key, tool);
            EXPECT_NE(Said().find("The archive catalogue ARC.LOG is damaged: " + std::string(why) + "."), std::string::npos)
                << Said();
            EXPECT_EQ(Said().find("cannot be read"), std::string::npos) << Said();
        }
    }
    ArcNothingShown(*seen);

    EXPECT_EQ(NodeText("sl4.SZP"), "26/05/04 10:04 - Walk 4 (2,000,000)");
    Notes("sl4.SZP", QString(), QStringLiteral("kept"));
    ArchiveLogRecord written;
    ASSERT_TRUE(ReadArchiveLog(dir, 4, written).ok());
    EXPECT_EQ(written.Title(), "Walk 4");
    EXPECT_EQ(written.Date(), ToOleDate({2026, 5, 4, 10, 4, 0}));
    EXPECT_EQ(written.Rounds(), 2e6f);
    EXPECT_EQ(written.Note(), "kept");
    EXPECT_EQ(NodeText("sl4.SZP"), "26/05/04 10:04 - Walk 4 (2,000,000) [kept]");
}

// A run imported with a blank title is named by the file it came in.
TEST_F(ArchiveFileKinds, AnImportOfABlankTitleNamesItsFile)
{
    StartOn([](const fs::path&) {});
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    ArcSimRun(elsewhere, 1, "");
    ASSERT_TRUE(ExportHistory(elsewhere, "sl1.SZP", dir / "blank.HST").ok());
    ArcFind(*this);
    dialogs.openPath = QString::fromStdString((dir / "blank.HST").string());
    ArcTool(*this, "Import");
    EXPECT_EQ(dialogs.last(), "Imported blank.HST.");
    EXPECT_EQ(ArchiveNumbersInFolder(dir).size(), 1u);
}

} // namespace

} // namespace kel::apptest
