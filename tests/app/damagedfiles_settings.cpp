// Rows of the damaged-files table: see damagedfiles.h.
#include "damagedfiles.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <set>

#include "app/startup.h"
#include "app/wiring.h"
#include "base/datafolder.h"
#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "index/window/frmind.h"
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

// The damaged bytes a row's drive found, for its expectations.
using Kept = std::shared_ptr<std::string>;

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
            QPointer<frmsimout> stats;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<frmsimout*>(top); s && s->isVisible())
                    stats = s;
            ASSERT_FALSE(stats.isNull());
            stats->close();
            QApplication::processEvents();
            delete stats.data();
            QApplication::processEvents();
            return;
        }
        // One index at the quickest speed; the results window is left by its Exit button.
        setup::SetupForm* form = StartWindowSetupForm();
        ASSERT_NE(form, nullptr);
        form->model().setChecked("optIndOpt", 3, true);
        State().SimParam.setIndexSpeed(0);
        State().SimParam.setSimType(3);
        QTimer poll;
        poll.start(20);
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            auto* results = qobject_cast<frmInd*>(QApplication::activeModalWidget());
            if (results && results->cmdExit->isVisible()) {
                poll.stop();
                results->cmdExit->click();
            }
        });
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

} // namespace settingsrows

std::vector<DamagedFileKind> SettingsFileKinds()
{
    using settingsrows::SettingsRow;
    return {
        SettingsRow("SettingsThenStartSim", "Start Sim", false),
        SettingsRow("SettingsThenStartGen", "Start Gen and the index generator's Exit", true),
    };
}

} // namespace kel::apptest
