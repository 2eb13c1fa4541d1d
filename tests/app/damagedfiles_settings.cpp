// Rows of the damaged-files table: see damagedfiles.h.
#include "damagedfiles.h"

#include <QAction>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QToolBar>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <set>

#include "app/startup.h"
#include "archive/history.h"
#include "base/oledate.h"
#include "platform/zip.h"
#include "records/results.h"
#include "records/simarchive.h"
#include "app/wiring.h"
#include "base/datafolder.h"
#include "base/text1252.h"
#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "index/window/frmind.h"
#include "platform/keyring/keyring.h"
#include "records/strategy.h"
#include "vantor/window/frmtablewise.h"
#include "records/archivelog.h"
#include "records/usersettings.h"
#include "setup/setupform.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "stats/window/frmsimout.h"

namespace kel::apptest {

// The helpers of these rows keep to a namespace of their own: the sources of the table test are
// compiled together.
namespace settingsrows {

namespace fs = std::filesystem;

// The settings file as a start of the program leaves it in the test's data folder.
fs::path SoundSettingsFile(DamagedFileTest& t)
{
    auto st = std::make_unique<ProgramState>();
    SetProgramMode(*st, "kelvane");
    EXPECT_TRUE(StartupInit(*st, t.dir).ok());
    st->CloseAllFiles();
    return t.dir / kSettingsFileName;
}

// The user quits the program and starts it again on the same data folder, every window wired as
// the program wires it.
void Restart(DamagedFileTest& t)
{
    t.w.reset();
    State().CloseAllFiles();
    test::FreshProgramState(t.dialogs);
    WireEntries();
    t.Start();
}

// A new configuration from the shipped sample, open on the set-up page.
void NewFromSample(DamagedFileTest& t, const char* name)
{
    t.Click("SBar", "new");
    auto* tree = t.Find<QTreeWidget>("SST");
    const auto sample = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(sample.isEmpty());
    tree->setCurrentItem(sample.front());
    t.Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
    t.Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_EQ(t.w->Dispatcher().ConfigOpen, -1);
}

// Closes the statistics window a finished run left on view; the start window comes back.
void CloseTheStatisticsWindow()
{
    QPointer<frmsimout> stats;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmsimout*>(top); s && s->isVisible())
            stats = s;
    ASSERT_FALSE(stats.isNull());
    stats->close();
    QApplication::processEvents();
    delete stats.data();
    QApplication::processEvents();
}

// The damaged bytes a row's drive found, for its expectations.
using Kept = std::shared_ptr<std::string>;

// Leaves the index generator's results window by its Exit button once it shows, polling with
// `poll` (started here) while the run goes on.
void LeaveIndexResultsByExit(QTimer& poll)
{
    poll.start(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        auto* results = qobject_cast<frmInd*>(QApplication::activeModalWidget());
        if (results && results->cmdExit->isVisible()) {
            poll.stop();
            results->cmdExit->click();
        }
    });
}

// walk.HST in `dir`: the history file of a finished run of 2,000,000 rounds ("Walk abroad"),
// exported from another folder, for the Archive page's Import.
void WriteRunToImport(const fs::path& dir)
{
    const fs::path elsewhere = dir / "elsewhere";
    fs::create_directories(elsewhere);
    auto results = std::make_unique<ResultSet>();
    results->Result004 = 2'000'000;
    SimSetupRecord setup;
    setup.setConfigName("Walk abroad");
    SimParamRecord param;
    param.setRounds(7'777'000);
    std::array<SimArchiveSeat, 7> seats{};
    const std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, seats);
    const ZipMember m = ZipMember::FromBytes(kSimArchiveMemberName, image);
    ASSERT_TRUE(WriteZip(elsewhere / "sl1.SZP", {&m, 1}).ok());
    ArchiveLogRecord log;
    log.setTitle("Walk abroad");
    log.setDate(ToOleDate({2026, 5, 4, 10, 0, 0}));
    log.setRounds(2'000'000.0f);
    log.setKind(ArchiveLogRecord::kBasicRun);
    ASSERT_TRUE(WriteArchiveLog(elsewhere, 1, log).ok());
    ASSERT_TRUE(ExportHistory(elsewhere, "sl1.SZP", dir / "walk.HST").ok());
    fs::remove_all(elsewhere);
}

// The settings file damaged while the program runs, then the program started again on it and the
// command that archives: a run (Start Sim) or the index generator's report (Start Gen, then Exit
// of its results window). The archive must take the number that follows the catalogue, never one
// read from the damaged file, and the damaged file must be kept aside, not lost.
DamagedFileKind SettingsRow(const char* id, const char* command, bool indexGenerator)
{
    const Kept damaged = std::make_shared<std::string>();
    DamagedFileKind row;
    row.id = id;
    row.kind = std::string("the settings file namessim.dat, then ") + command;
    row.prepare = SoundSettingsFile;
    row.damageAfterStart = true;
    row.drive = [damaged, indexGenerator](DamagedFileTest& t) {
        ASSERT_TRUE(ReadWholeFile(t.dir / kSettingsFileName, *damaged).ok());
        Restart(t);
        NewFromSample(t, "Walk Settings");
        if (!indexGenerator) {
            auto* rounds = t.Find<QLineEdit>("Text2");
            rounds->selectAll();
            QTest::keyClicks(rounds, QStringLiteral("1"));
            t.Click("SBar", "Start Sim");
            ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 600'000));
            CloseTheStatisticsWindow();
            return;
        }
        // One index at the quickest speed; the results window is left by its Exit button.
        setup::SetupForm* form = StartWindowSetupForm();
        ASSERT_NE(form, nullptr);
        form->model().setChecked("optIndOpt", 3, true);
        State().SimParam.setIndexSpeed(0);
        State().SimParam.setSimType(3);
        QTimer poll;
        LeaveIndexResultsByExit(poll);
        t.Click("SBar", "Start Sim");
    };
    row.names = kSettingsFileName;
    row.mayReplace = true;
    row.expect = [damaged, indexGenerator](DamagedFileTest& t, Damage how) {
        // Said at the start, in words that tell what was wrong.
        const char* why = how == Damage::Emptied ? "namessim.dat is damaged: it is empty"
                          : how == Damage::Halved ? "namessim.dat is damaged: it holds 1150 of the 2301 bytes"
                                                  : "namessim.dat is damaged: ";
        EXPECT_TRUE(std::any_of(t.dialogs.messages.begin(), t.dialogs.messages.end(),
                                [why](const std::string& m) { return m.find(why) != std::string::npos; }));
        // Replaced by sound settings; the damaged file kept aside as it was.
        EXPECT_EQ(fs::file_size(t.dir / kSettingsFileName), UserSettingsRecord::kLength);
        UserSettingsRecord now;
        ASSERT_TRUE(ReadRecord(t.dir / kSettingsFileName, 1, now).ok());
        EXPECT_EQ(SettingsDamage(now), "");
        std::string kept;
        ASSERT_TRUE(ReadWholeFile(t.dir / kDamagedSettingsFileName, kept).ok());
        EXPECT_TRUE(kept == *damaged);
        // The archive is number 1, described by the catalogue's one record.
        const fs::path archive = t.dir / (indexGenerator ? "sl1.REP" : "sl1.SZP");
        EXPECT_TRUE(fs::exists(archive)) << archive;
        EXPECT_EQ(ArchiveNumbersInFolder(t.dir), std::set<int32_t>{1});
        EXPECT_EQ(RecordCount(ResolveInFolder(t.dir, kArchiveLogFileName), ArchiveLogRecord::kLength), 1);
        EXPECT_EQ(now.ArchiveCount(), 1);
    };
    return row;
}

// A sound settings file marked by a user name of its own, so that a start that took it shows.
constexpr const char* kWalkUser = "Walk user";

fs::path MarkedSettingsFile(DamagedFileTest& t)
{
    const fs::path file = SoundSettingsFile(t);
    UserSettingsRecord us;
    EXPECT_TRUE(ReadRecord(file, 1, us).ok());
    us.setServiceUser(kWalkUser);
    EXPECT_TRUE(WriteRecord(file, 1, us).ok());
    return file;
}

// The copies of damaged settings files start-up set aside.
std::vector<fs::path> KeptSettingsCopies(const fs::path& dir)
{
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(kDamagedSettingsFileName, 0) == 0)
            kept.push_back(e.path());
    return kept;
}

// The field tests of the settings file: each field alone past its range makes the start-up's
// reading (the start window's own) set the file aside and start on defaults; every field at its
// extremes is taken as it stands.
DamagedFileKind SettingsFieldsRow()
{
    DamagedFileKind row;
    row.id = "SettingsFields";
    row.kind = "the settings file namessim.dat, read at the start";
    row.fieldsOnly = true;
    row.fields = UserSettingsFields();
    row.recordLength = UserSettingsRecord::kLength;
    row.prepare = MarkedSettingsFile;
    // The program ended (its files closed) and started again on the file.
    row.drive = [](DamagedFileTest& t) {
        State().CloseAllFiles();
        ASSERT_TRUE(t.w->ReadSettings(QString::fromStdString(t.dir.string())));
    };
    row.names = "namessim.dat is damaged";
    row.mayReplace = true;
    row.expect = [](DamagedFileTest& t, Damage) {
        // The damaged file kept aside whole, defaults in use and saved.
        const std::vector<fs::path> kept = KeptSettingsCopies(t.dir);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept.front().filename(), kDamagedSettingsFileName);
        UserSettingsRecord damaged;
        ASSERT_TRUE(ReadRecord(kept.front(), 1, damaged).ok());
        EXPECT_EQ(damaged.ServiceUser(), kWalkUser);
        EXPECT_NE(SettingsDamage(damaged), "");
        EXPECT_EQ(State().UserSettings.ServiceUser(), "");
        UserSettingsRecord now;
        ASSERT_TRUE(ReadRecord(t.dir / kSettingsFileName, 1, now).ok());
        EXPECT_EQ(SettingsDamage(now), "");
    };
    row.taken = [](DamagedFileTest& t, const FileField&, double) {
        EXPECT_EQ(State().UserSettings.ServiceUser(), kWalkUser);
        EXPECT_TRUE(KeptSettingsCopies(t.dir).empty());
    };
    row.reset = [](DamagedFileTest& t) {
        for (const fs::path& kept : KeptSettingsCopies(t.dir))
            fs::remove(kept);
    };
    return row;
}

// The program restarted on what its windows saved in the settings file: the file is read back
// without a word, and what was saved is in force.
class SettingsKeptTest : public StartWindowFixture {
protected:
    SettingsKeptTest() : StartWindowFixture("app_files_tests", "kelvane-kept-") {}
};

TEST_F(SettingsKeptTest, TheChartWindowsDataOnlyModeIsReadBack)
{
    WireEntries();
    Start();
    // The spreadsheet window's chart of a selection, then the chart window's "Data Only" mode.
    Click("mnuTools", "RaVavuvo");
    MainFrame* sheet = MainFrame::Instance();
    ASSERT_NE(sheet, nullptr);
    sheet->ActiveSheet()->SetSelection(1, 1, 3, 2);
    sheet->BBarCommand("DiDoraz");
    DiDoraz* chart = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&chart] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<DiDoraz*>(top); c && c->isVisible())
                chart = c;
        return chart != nullptr;
    }));
    chart->ModeItem(2)->trigger();
    ASSERT_EQ(State().UserSettings.ChartPasteMode(), 2);
    chart->close();
    sheet->close();
    QApplication::processEvents();

    w.reset();
    State().CloseAllFiles();
    test::FreshProgramState(dialogs);
    WireEntries();
    Start();
    for (const std::string& m : dialogs.messages)
        EXPECT_EQ(m.find("namessim.dat is damaged"), std::string::npos) << m;
    EXPECT_FALSE(fs::exists(dir / kDamagedSettingsFileName));
    EXPECT_EQ(State().UserSettings.ChartPasteMode(), 2);
}

// A settings record the start refuses: its archive counter is past the last number.
std::string RefusedSettings(const fs::path& dir, int32_t counter)
{
    UserSettingsRecord us;
    EXPECT_TRUE(ReadRecord(dir / kSettingsFileName, 1, us).ok());
    us.setArchiveCount(counter);
    return std::string(us.raw().begin(), us.raw().end());
}

std::string Contents(const fs::path& file)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(file, bytes).ok()) << file;
    return bytes;
}

// A damaged settings file is never lost: start-up renames it to the first name nothing uses yet
// (a folder of that name, or an earlier copy, is stepped over and left as it is), also when the
// file itself is read-only; when no such name is left, the file stays where it is, untouched,
// and the session runs on defaults without saving them.
TEST_F(SettingsKeptTest, ADamagedFileIsSetAsideUnderAFreeNameOrLeftInPlace)
{
    WireEntries();
    Start();
    w.reset();
    State().CloseAllFiles();
    const fs::path settings = dir / kSettingsFileName;
    fs::create_directory(dir / "namessim.bad");
    fs::create_directory(dir / "namessim.bad" / "inside");

    const struct {
        int32_t counter;
        const char* keptAs; // "" when left in place
    } starts[] = {{1'000'000, "namessim.bad2"}, {-7, "namessim.bad3"}, {2'000'000, ""}};
    std::vector<std::pair<fs::path, std::string>> kept;
    for (const auto& start : starts) {
        SCOPED_TRACE(start.counter);
        const std::string damaged = RefusedSettings(dir, start.counter);
        ASSERT_TRUE(WriteFileAtomic(settings, damaged).ok());
        fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (*start.keptAs == '\0')
            for (int n = 4; n <= kDamagedSettingsCopies; ++n)
                std::ofstream(dir / ("namessim.bad" + std::to_string(n))) << "taken";
        test::FreshProgramState(dialogs);
        dialogs.messages.clear();
        WireEntries();
        Start();
        ASSERT_FALSE(dialogs.messages.empty());
        const std::string& notice = dialogs.messages.front();
        EXPECT_EQ(notice.rfind("The settings file namessim.dat is damaged: the archive counter is ", 0), 0u) << notice;
        EXPECT_EQ(State().UserSettings.ArchiveCount(), 0);
        if (*start.keptAs != '\0') {
            EXPECT_TRUE(notice.ends_with(std::string("the damaged file is kept as ") + start.keptAs + ".")) << notice;
            EXPECT_TRUE(Contents(dir / start.keptAs) == damaged);
            kept.emplace_back(dir / start.keptAs, damaged);
            UserSettingsRecord now;
            ASSERT_TRUE(ReadRecord(settings, 1, now).ok());
            EXPECT_EQ(SettingsDamage(now), "");
        } else {
            EXPECT_NE(notice.find("could not be set aside (the names namessim.bad to namessim.bad99 are all taken), so it "
                                  "is left as it is, and settings changed in this session are not saved."),
                      std::string::npos)
                << notice;
            // A setting changed and saved by a window writes nothing into the damaged file.
            State().UserSettings.setChartPasteMode(2);
            EXPECT_TRUE(State().SaveSettings().ok());
            w.reset();
            EXPECT_TRUE(Contents(settings) == damaged) << "the damaged file was changed";
        }
        // Earlier copies and the folder stay as they were.
        for (const auto& [file, bytes] : kept)
            EXPECT_TRUE(Contents(file) == bytes) << file;
        EXPECT_TRUE(fs::is_directory(dir / "namessim.bad" / "inside"));
        w.reset();
        State().CloseAllFiles();
    }
}

// A damaged settings file left in place (every free name taken) leaves the session on defaults
// that it keeps to itself, and every command that writes the settings works all the same through
// the program's commands: a sound configuration opens with its own Setup page, a run is archived,
// a history file is imported, the index generator makes a new strategy (its report archived), a
// new configuration is made; the counters go on for the session, and the damaged file is never
// written. The next start, still on the damaged file, counts on from the files themselves.
TEST_F(SettingsKeptTest, ADamagedFileLeftInPlaceLetsEveryWriterWorkWithoutSavingTheSettings)
{
    WireEntries();
    Start();
    auto newFromSample = [this](const char* name) {
        Click("SBar", "new");
        auto* tree = Find<QTreeWidget>("SST");
        const auto sample = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(sample.isEmpty());
        tree->setCurrentItem(sample.front());
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    };
    newFromSample("Walk Sound");
    SimParamRecord soundParam;
    ASSERT_TRUE(ReadRecord(dir / "Walk Sound.zra", 1, soundParam).ok());
    // A run exported from another folder, to import.
    ASSERT_NO_FATAL_FAILURE(WriteRunToImport(dir));
    w.reset();
    State().CloseAllFiles();

    // The settings damaged, and no free name to set them aside under.
    const fs::path settings = dir / kSettingsFileName;
    const std::string damaged = RefusedSettings(dir, 2'000'000);
    ASSERT_TRUE(WriteFileAtomic(settings, damaged).ok());
    for (int n = 1; n <= kDamagedSettingsCopies; ++n)
        std::ofstream(dir / (std::string(kDamagedSettingsFileName) + (n == 1 ? "" : std::to_string(n)))) << "taken";
    const int16_t strategyCounter = DefaultSettings(dir).LastUserStratNo();
    auto restartOnTheDamagedFile = [&] {
        test::FreshProgramState(dialogs);
        dialogs.messages.clear();
        WireEntries();
        Start();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_NE(dialogs.messages.front().find("settings changed in this session are not saved"), std::string::npos)
            << dialogs.messages.front();
        ASSERT_TRUE(State().SettingsLeftInPlace);
    };
    restartOnTheDamagedFile();
    auto said = [this](const char* text) {
        return std::any_of(dialogs.messages.begin(), dialogs.messages.end(),
                           [text](const std::string& m) { return m.find(text) != std::string::npos; });
    };

    // Open of the sound configuration: its own Setup page.
    dialogs.messages.clear();
    Click("SBar", "open");
    auto* tree = Find<QTreeWidget>("SST");
    const auto sound = tree->findItems(QStringLiteral("Walk Sound"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(sound.isEmpty());
    tree->setCurrentItem(sound.front());
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    EXPECT_FALSE(said("The settings file is not open")) << dialogs.last();
    EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Walk Sound"))) << w->windowTitle().toStdString();
    EXPECT_EQ(TrimField(State().UserSettings.SimName()), "Walk Sound");
    EXPECT_EQ(State().SimParam.Decks(), soundParam.Decks());
    EXPECT_EQ(State().SimParam.Rounds(), soundParam.Rounds());

    // A run, archived as number 1.
    auto* rounds = Find<QLineEdit>("Text2");
    rounds->selectAll();
    QTest::keyClicks(rounds, QStringLiteral("1"));
    Click("SBar", "Start Sim");
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 600'000));
    ASSERT_NO_FATAL_FAILURE(CloseTheStatisticsWindow());
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    EXPECT_EQ(State().UserSettings.ArchiveCount(), 1);

    // An import, archived as number 2.
    dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
    Click("SBar", "Find");
    QAction* import = Find<QToolBar>("FBar")->findChild<QAction*>(QStringLiteral("Import"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(fs::exists(dir / "sl2.SZP"));
    EXPECT_EQ(State().UserSettings.ArchiveCount(), 2);

    // The index generator: a new strategy under the next user number; its report archived as 3.
    Click("SBar", "open");
    tree->setCurrentItem(tree->findItems(QStringLiteral("Walk Sound"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i <= 7; ++i)
        form->model().setChecked("optIndOpt", i, false);
    form->model().setChecked("optIndOpt", 3, true);
    form->model().setChecked("optCreate", true);
    form->model().setText("Text3", "Walk left in place");
    State().SimParam.setIndexSpeed(0);
    State().SimParam.setSimType(3);
    QTimer poll;
    LeaveIndexResultsByExit(poll);
    Click("SBar", "Start Sim");
    QApplication::processEvents();
    const int16_t made = State().UserSettings.LastUserStratNo();
    EXPECT_GT(made, strategyCounter);
    StrategyRecord strategy;
    ASSERT_TRUE(ReadRecord(dir / ("RUZ" + std::to_string(made) + ".dat"), 1, strategy).ok());
    EXPECT_EQ(strategy.StrategyName(), "Walk left in place");
    EXPECT_TRUE(fs::exists(dir / "sl3.REP"));
    EXPECT_EQ(State().UserSettings.ArchiveCount(), 3);

    // A new configuration.
    newFromSample("Walk New");
    EXPECT_TRUE(fs::exists(dir / "Walk New.zra"));
    EXPECT_FALSE(said("The settings file is not open")) << dialogs.last();
    EXPECT_TRUE(Contents(settings) == damaged) << "the damaged file was written";

    // Its export carries the session's own settings, not the damaged file.
    dialogs.savePath = QString::fromStdString((dir / "walk export").string());
    Click("mnuTools", "Export2");
    const fs::path zip = dir / "walk export.zip";
    EXPECT_EQ(dialogs.last(), "Zipped into " + zip.string());
    std::vector<uint8_t> packed;
    ASSERT_TRUE(ReadZipMember(zip, kSettingsFileName, packed).ok());
    ASSERT_GE(packed.size(), UserSettingsRecord::kLength);
    UserSettingsRecord exported;
    std::copy_n(packed.begin(), UserSettingsRecord::kLength, exported.raw().begin());
    EXPECT_EQ(SettingsFileDamage(packed.size(), exported), "");
    EXPECT_EQ(TrimField(exported.SimName()), "Walk New");
    EXPECT_EQ(exported.ArchiveCount(), 3);

    // The next start, on the same damaged file, numbers on after what the session made.
    w.reset();
    State().CloseAllFiles();
    EXPECT_TRUE(Contents(settings) == damaged) << "the damaged file was written";
    restartOnTheDamagedFile();
    EXPECT_EQ(State().UserSettings.ArchiveCount(), 3);
    EXPECT_GE(State().UserSettings.LastUserStratNo(), made);
}


// and the counter there too, an import takes the lowest free number instead of 1,000,000, and the
// next start takes the settings it saved.
TEST_F(SettingsKeptTest, AnImportPastTheLastArchiveNumberKeepsACounterTheNextStartTakes)
{
    {
        auto st = std::make_unique<ProgramState>();
        SetProgramMode(*st, "kelvane");
        ASSERT_TRUE(StartupInit(*st, dir).ok());
        st->UserSettings.setArchiveCount(kLastArchiveNumber);
        ASSERT_TRUE(st->SaveSettings().ok());
        st->CloseAllFiles();
    }
    // A finished run exported elsewhere, to import.
    ASSERT_NO_FATAL_FAILURE(WriteRunToImport(dir));

    WireEntries();
    Start();
    ASSERT_EQ(State().UserSettings.ArchiveCount(), kLastArchiveNumber);
    // Meanwhile record 999,999 was written: the catalogue reaches the last number (a file of zero
    // bytes as long as such a catalogue, which takes no room on disk).
    std::ofstream(dir / kArchiveLogFileName).close();
    fs::resize_file(dir / kArchiveLogFileName, uintmax_t{kLastArchiveNumber} * ArchiveLogRecord::kLength);
    dialogs.openPath = QString::fromStdString((dir / "walk.HST").string());
    Click("SBar", "Find");
    QAction* import = Find<QToolBar>("FBar")->findChild<QAction*>(QStringLiteral("Import"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    QApplication::processEvents();
    const int32_t counter = State().UserSettings.ArchiveCount();
    EXPECT_EQ(counter, 1); // the lowest number no archive uses
    EXPECT_TRUE(fs::exists(ArchivePath(dir, counter))) << counter;
    // What the next start reads of the settings file it takes.
    w.reset();
    State().CloseAllFiles();
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, saved).ok());
    EXPECT_EQ(SettingsFileDamage(fs::file_size(dir / kSettingsFileName), saved), "");
    EXPECT_EQ(saved.ArchiveCount(), counter);
}

// The index generator's strategy takes a free number of the user range, as the strategy editors
// give out, whatever the counter of the settings says: a counter of 29 (which the settings check
// takes) never makes it write over the shipped RUZ30.dat, and one of 32767 gives no number below
// zero but the editors' refusal.
TEST_F(SettingsKeptTest, TheIndexGeneratorsStrategyTakesAFreeUserNumber)
{
    WireEntries();
    Start();
    const std::string shipped30 = Contents(dir / "RUZ30.dat");
    fs::copy_file(dir / "RUZ31.dat", dir / "RUZ100.dat"); // a user strategy already there
    const struct {
        int16_t counter;
        const char* created; // "" when none may be
    } cases[] = {{29, "RUZ101.dat"}, {32767, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        w.reset();
        State().CloseAllFiles();
        UserSettingsRecord us;
        ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, us).ok());
        us.setLastUserStratNo(c.counter);
        ASSERT_TRUE(WriteRecord(dir / kSettingsFileName, 1, us).ok());
        test::FreshProgramState(dialogs);
        WireEntries();
        Start();
        ASSERT_EQ(State().UserSettings.LastUserStratNo(), c.counter);
        Click("SBar", "new");
        auto* tree = Find<QTreeWidget>("SST");
        const auto sample = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(sample.isEmpty());
        tree->setCurrentItem(sample.front());
        Find<QLineEdit>("optname")->setText(c.counter == 29 ? QStringLiteral("Walk Gen") : QStringLiteral("Walk Gen Top"));
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
        setup::SetupForm* form = StartWindowSetupForm();
        ASSERT_NE(form, nullptr);
        form->model().setChecked("optIndOpt", 3, true);
        form->model().setChecked("optCreate", true);
        form->model().setText("Text3", c.counter == 29 ? "Walk strategy" : "Walk strategy top");
        State().SimParam.setIndexSpeed(0);
        State().SimParam.setSimType(3);
        QTimer poll;
        LeaveIndexResultsByExit(poll);
        dialogs.messages.clear();
        Click("SBar", "Start Sim");
        QApplication::processEvents();
        EXPECT_TRUE(Contents(dir / "RUZ30.dat") == shipped30) << "the shipped strategy was written over";
        if (*c.created) {
            StrategyRecord made;
            ASSERT_TRUE(ReadRecord(dir / c.created, 1, made).ok());
            EXPECT_EQ(TrimField(made.StrategyName()), "Walk strategy");
            EXPECT_EQ(State().UserSettings.LastUserStratNo(), 101);
        } else {
            EXPECT_TRUE(dialogs.said("No new strategy can be made: the last user strategy number, 19999, has been given out."))
                << dialogs.last();
            for (const auto& e : fs::directory_iterator(dir))
                EXPECT_EQ(e.path().filename().string().find('-'), std::string::npos) << e.path();
            EXPECT_EQ(State().UserSettings.LastUserStratNo(), 32767);
        }
    }
}

// A text of the settings file with a word processor's control characters is taken by the start
// (the file is not set aside) and shown with blanks in their place.
TEST_F(SettingsKeptTest, ATextWithControlCharactersIsTakenAndShownCleaned)
{
    WireEntries();
    Start();
    w.reset();
    State().CloseAllFiles();
    UserSettingsRecord us;
    ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, us).ok());
    us.setServiceUser("Walk\x0B" "user\x0C");
    us.setLastChartKey("Summary\x0B" "Chart");
    ASSERT_TRUE(WriteRecord(dir / kSettingsFileName, 1, us).ok());
    test::FreshProgramState(dialogs);
    WireEntries();
    Start();
    for (const std::string& m : dialogs.messages)
        EXPECT_EQ(m.find("namessim.dat is damaged"), std::string::npos) << m;
    EXPECT_TRUE(KeptSettingsCopies(dir).empty());
    EXPECT_EQ(State().UserSettings.ServiceUser(), "Walk\x0B" "user\x0C");
    MemoryCredentialStore keyring;
    frmTablewise::Options options;
    options.credentials = &keyring;
    frmTablewise conditions(State(), std::move(options));
    EXPECT_EQ(conditions.UserID[0]->text().toStdString(), "Walk user ");
}

} // namespace settingsrows

std::vector<DamagedFileKind> SettingsFileKinds()
{
    using settingsrows::SettingsRow;
    return {
        SettingsRow("SettingsThenStartSim", "Start Sim", false),
        SettingsRow("SettingsThenStartGen", "Start Gen and the index generator's Exit", true),
        settingsrows::SettingsFieldsRow(),
    };
}

} // namespace kel::apptest
