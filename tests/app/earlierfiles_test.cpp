// Files the earlier build of the program wrote at the ends of its set-up boxes (fixtures/earlier):
// the configuration "Earlier Walk" of one deck whose shuffle point (78) lies past its deck (its
// burn-card spinner stored -26), split to 10 hands, "Blackjack pays" -500, heat every 2,100,000,000 hands and
// a Risk Aversion Ratio typed as 1e39 (stored as infinity), and its run of five million rounds,
// archived as sl1.SZP with its catalogue. Everything of them is taken: the configuration opens,
// serves as a base, a batch entry and Vantor mode's QVd; the archived run is shown, exported,
// loaded and extended. What no run can play (the burn cards, the shuffle point past the deck, the
// ratio) is brought into range where the configuration is read for use, and said by the fields' names.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "app/wiring.h"
#include "archive/catalogue.h"
#include "base/recordfile.h"
#include "configlib/frmbatch.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/configfiles.h"
#include "records/simarchive.h"
#include "setup/setupform.h"
#include "startwindow_fixture.h"
#include "state/entries.h"
#include "stats/window/frmsimout.h"
#include "vantor/window/frmvantor.h"

namespace kel::apptest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEarlier = "Earlier Walk";
const std::string kRepaired = "The configuration \"Earlier Walk\" held what no run can play, and was changed: Burn Cards "
                              "was -26; it is now 0. Shuffle Point/Cards was 78, past the 52 cards of 1 deck; it is now "
                              "51. Ratio (Risk Aversion) was infinite; it is now 3.4E+38.";

class EarlierFiles : public StartWindowFixture {
protected:
    EarlierFiles() : StartWindowFixture("app_earlier_tests", "kelvane-earlier-") {}

    void SetUp() override
    {
        StartWindowFixture::SetUp();
        const fs::path earlier = fs::path(KELVANE_SOURCE_DIR) / "tests" / "app" / "fixtures" / "earlier";
        for (const auto& entry : fs::directory_iterator(earlier))
            fs::copy_file(entry.path(), dir / entry.path().filename());
        WireEntries();
        Start();
        // The windows of a run are counted, not shown: what matters is that the run starts.
        statsWindow = Entries().frmsimout;
        Entries().frmsimout = [this](bool) { ++runs; };
    }
    QTreeWidgetItem* Node(const char* tree, const char* text)
    {
        const auto found = Find<QTreeWidget>(tree)->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    // The configuration library's Open or New (from `base`, named `name`) with the page's own button.
    void Library(const char* tool, const char* base, const char* name = "")
    {
        Click("SBar", tool);
        QTreeWidgetItem* node = Node("SST", base);
        ASSERT_NE(node, nullptr) << base;
        Find<QTreeWidget>("SST")->setCurrentItem(node);
        if (*name)
            Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
        dialogs.messages.clear();
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
    }
    // Selects the archived run `key` on the archive page and runs its tool `name`.
    void OnRun(const char* key, const char* name)
    {
        Click("SBar", "Find");
        auto* tree = Find<QTreeWidget>("SSTA");
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QString::fromUtf8(key))
                node = *it;
        ASSERT_NE(node, nullptr) << key;
        tree->clearSelection();
        node->setSelected(true);
        tree->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
        dialogs.messages.clear();
        QAction* a = Find<QToolBar>("FBar")->findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    std::string Said() const
    {
        std::string said;
        for (const std::string& m : dialogs.messages)
            said += m + "\n";
        return said;
    }
    // The set-up pages show the earlier values as the configuration holds them once read for use
    // (an archived run holds the heat its start capped at 2,000,000,000).
    void ExpectShownRepaired(int32_t heat = 2'100'000'000)
    {
        EXPECT_EQ(State().SimParam.BurnCards(), 0);
        EXPECT_EQ(State().SimParam.RiskAversion(), std::numeric_limits<float>::max());
        EXPECT_EQ(State().SimParam.SplitHands(), 10);
        EXPECT_EQ(State().SimParam.BonusPay(15), -500);
        EXPECT_EQ(State().SimParam.HeatPeriods(0), heat);
        EXPECT_EQ(Find<QSpinBox>("sp(12)")->value(), 0);
        EXPECT_EQ(Find<QSpinBox>("sp(2)")->value(), 10);
        EXPECT_EQ(Find<QLineEdit>("BonusP(15)")->text(), QStringLiteral("-500"));
        EXPECT_EQ(Find<QLineEdit>("HeatText(0)")->text(), QString::number(heat));
        // The shuffle point within the deck, as said; the ratio readable, in the digits a float holds.
        EXPECT_EQ(State().SimParam.ShufflePoint(), 51);
        EXPECT_EQ(Find<QSpinBox>("sp(10)")->value(), 51);
        EXPECT_EQ(Find<QLineEdit>("Text5")->text(), QStringLiteral("3.4028235E+38"));
        EXPECT_EQ(Find<QLineEdit>("Text5")->cursorPosition(), 0);
    }
    int runs = 0;
    std::function<void(bool)> statsWindow; // the statistics window as the program opens it
};

// The files are what the earlier build wrote: the values the walk of its boxes left.
TEST_F(EarlierFiles, TheFixturesHoldTheEarlierBuildsValues)
{
    SimParamRecord p;
    ASSERT_TRUE(ReadRecord(dir / "Earlier Walk.zra", 1, p).ok());
    EXPECT_EQ(p.Decks(), 1);
    EXPECT_EQ(p.BurnCards(), -26);
    EXPECT_EQ(p.SplitHands(), 10);
    EXPECT_EQ(p.BonusPay(15), -500);
    EXPECT_EQ(p.HeatPeriods(0), 2'100'000'000);
    EXPECT_EQ(p.RiskAversion(), std::numeric_limits<float>::infinity());
    std::vector<uint8_t> run;
    ASSERT_TRUE(ReadZipMember(dir / "sl1.SZP", kSimArchiveMemberName, run).ok());
    SimSetupRecord archivedSetup;
    SimParamRecord archived;
    ASSERT_TRUE(ReadSimArchiveConfig(run, archivedSetup, archived).ok());
    EXPECT_EQ(archived.BurnCards(), -26);
    EXPECT_EQ(archived.SplitHands(), 10);
    EXPECT_EQ(archived.BonusPay(15), -500);
    EXPECT_EQ(archived.RiskAversion(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(SimArchiveProblem(run), "");
}

// Open takes the configuration, says which fields it changed, and Save keeps the change: the next
// Open says nothing.
TEST_F(EarlierFiles, OpenTakesTheConfigurationAndBringsItIntoRange)
{
    Library("open", kEarlier);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kRepaired});
    ASSERT_EQ(State().UserSettings.SimName(), kEarlier);
    ExpectShownRepaired();
    Click("mnuFile", "save");
    SimParamRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "Earlier Walk.zra", 1, saved).ok());
    EXPECT_EQ(saved.BurnCards(), 0);
    EXPECT_EQ(saved.SplitHands(), 10);
    EXPECT_EQ(saved.BonusPay(15), -500);
    EXPECT_EQ(saved.HeatPeriods(0), 2'100'000'000);
    EXPECT_EQ(ConfigFieldDamage(saved, nullptr), "");

    w->Dispatcher().ConfigOpen = 0;
    Library("open", kEarlier);
    EXPECT_TRUE(dialogs.messages.empty()) << Said();
    ExpectShownRepaired();
}

// New from it copies it, opens the copy with the same notice, and the copy starts a run.
TEST_F(EarlierFiles, NewFromItOpensAndStarts)
{
    Library("new", kEarlier, "From Earlier");
    ASSERT_EQ(State().UserSettings.SimName(), "From Earlier");
    EXPECT_EQ(Said(), "The configuration \"From Earlier\" held what no run can play, and was changed: Burn Cards was -26; "
                      "it is now 0. Shuffle Point/Cards was 78, past the 52 cards of 1 deck; it is now 51. Ratio (Risk "
                      "Aversion) was infinite; it is now 3.4E+38.\n");
    ExpectShownRepaired();
    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    EXPECT_EQ(runs, 1) << Said();
}

// The archived run is shown, exported, loaded and extended; Load and Extend bring its configuration
// into range and say so.
TEST_F(EarlierFiles, TheArchivedRunIsShownExportedLoadedAndExtended)
{
    Library("new", "Simple Sample Configuration", "Work");
    ASSERT_EQ(State().UserSettings.SimName(), "Work");

    const auto counted = Entries().frmsimout;
    Entries().frmsimout = statsWindow; // the statistics of the archived run, in their own window
    OnRun("sl1.SZP", "Stats");
    frmsimout* stats = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmsimout*>(top); s && s->isVisible())
            stats = s;
    ASSERT_NE(stats, nullptr) << Said();
    EXPECT_EQ(State().Results->Result004, 5'000'000);
    stats->close();
    QApplication::processEvents();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    QApplication::processEvents();
    Entries().frmsimout = counted;

    dialogs.savePath = QString::fromStdString((dir / "earlier.HST").string());
    OnRun("sl1.SZP", "Export");
    EXPECT_TRUE(fs::exists(dir / "earlier.HST")) << Said();

    ArchiveLogRecord entry;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, entry).ok());
    OnRun("sl1.SZP", "Load");
    EXPECT_EQ(Said(), "The configuration of " + ArchiveRunName(entry, 1) +
                          " held what no run can play, and was changed: Burn Cards was -26; it is now 0. Shuffle "
                          "Point/Cards was 78, past the 52 cards of 1 deck; it is now 51. Ratio (Risk Aversion) was "
                          "infinite; it is now 3.4E+38.\nLoaded.\n");
    ExpectShownRepaired(2'000'000'000);

    OnRun("sl1.SZP", "Extend");
    EXPECT_NE(Said().find("Burn Cards was -26; it is now 0."), std::string::npos) << Said();
    EXPECT_EQ(runs, 1) << Said();
    EXPECT_EQ(State().SimParam.BurnCards(), 0);
}

// Extend puts the archived run's rounds into the rounds box as the box shows them, in millions,
// and the run goes on with them: no word about the box, nothing past the most a run plays.
TEST_F(EarlierFiles, ExtendPutsTheRunsRoundsIntoTheBoxInMillions)
{
    Library("new", "Simple Sample Configuration", "Work");
    std::string shownAtLaunch;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&, launch] {
        shownAtLaunch = Find<QLineEdit>("Text2")->text().toStdString();
        launch();
    };
    OnRun("sl1.SZP", "Extend");
    EXPECT_EQ(shownAtLaunch, "5");
    EXPECT_EQ(Said().find("Rounds (Millions)"), std::string::npos) << Said();
    EXPECT_EQ(runs, 1) << Said();
    EXPECT_EQ(State().SimParam.Rounds(), 5'000'000);
    EXPECT_EQ(Find<QLineEdit>("Text2")->text(), QStringLiteral("5"));
}

// A batch of it passes the batch's checks and starts; the notice comes when the entry is read.
TEST_F(EarlierFiles, ABatchEntryRuns)
{
    dialogs.savePath = QString::fromStdString((dir / "earlier.btc").string());
    dialogs.messages.clear();
    RunBatchOf({kEarlier});
    QApplication::processEvents();
    EXPECT_EQ(runs, 1) << Said();
    EXPECT_NE(Said().find(kRepaired), std::string::npos) << Said();
    EXPECT_EQ(State().SimParam.BurnCards(), 0);
}

// A batch runs unattended: what a later entry's configuration has brought into range is said at
// Run Batch, while the user is there, and the step to that entry after the first run says nothing
// (a message there would hold the batch up until someone answers it).
TEST_F(EarlierFiles, ABatchSaysAtItsStartWhatALaterEntryChanges)
{
    Library("new", "Simple Sample Configuration", "Work");
    dialogs.savePath = QString::fromStdString((dir / "earlier.btc").string());
    dialogs.messages.clear();
    RunBatchOf({"Work", kEarlier, kEarlier});
    QApplication::processEvents();
    ASSERT_EQ(runs, 1) << Said();
    EXPECT_EQ(Said(), kRepaired + "\n");

    // Each run has ended as the run's end leaves it (the batch at its next entry): the start
    // window's activation steps to that entry.
    for (int entry = 2; entry <= 3; ++entry) {
        SCOPED_TRACE(entry);
        dialogs.messages.clear();
        State().SimRunning = 0;
        State().UserSettings.setBatchOn(static_cast<int16_t>(entry));
        State().ContinueJob = -1;
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        QApplication::processEvents();
        EXPECT_EQ(runs, entry) << Said();
        EXPECT_EQ(TrimField(State().UserSettings.SimName()), kEarlier);
        EXPECT_EQ(State().SimParam.BurnCards(), 0);
        EXPECT_TRUE(dialogs.messages.empty()) << Said();
    }
}

// As Vantor mode's QVd it is taken and brought into range, with the notice.
TEST_F(EarlierFiles, VantorModeTakesItAsQVd)
{
    for (const char* e : {".zra", ".cfa"})
        fs::copy_file(dir / (std::string(kEarlier) + e), dir / (std::string("QVd") + e), fs::copy_options::overwrite_existing);
    std::vector<std::string> said;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* v = qobject_cast<frmVantor*>(QApplication::activeModalWidget())) {
            said = dialogs.messages;
            EXPECT_EQ(State().SimParam.BurnCards(), 0);
            EXPECT_EQ(State().SimParam.SplitHands(), 10);
            State().VantorMode = 0;
            v->close();
        }
    });
    watch.start(10);
    dialogs.messages.clear();
    State().VantorMode = -1;
    Entries().frmVantor();
    QApplication::processEvents();
    EXPECT_EQ(said, std::vector<std::string>{"The configuration \"QVd\" held what no run can play, and was changed: Burn "
                                             "Cards was -26; it is now 0. Shuffle Point/Cards was 78, past the 52 cards "
                                             "of 1 deck; it is now 51. Ratio (Risk Aversion) was infinite; it is now "
                                             "3.4E+38."});
}

} // namespace
} // namespace kel::apptest
