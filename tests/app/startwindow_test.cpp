// The start window as a new user meets it, on a data folder seeded with the shipped files: the
// New page's name box, the rounds box after a save, the working copies the library leaves out,
// a refused "Start Gen", the window's place after Vantor It! Setup, the caption after an archived
// run is loaded or viewed, and the colours the start window gives its own panels.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/wiring.h"
#include "configlib/frmbatch.h"
#include "damagefile.h"
#include "inputs/shuffle/steps.h"
#include "vantor/window/frmvantor.h"
#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/configfiles.h"
#include "records/customtable.h"
#include "records/results.h"
#include "records/simarchive.h"
#include "records/shufflerecord.h"
#include "setup/frminc.h"
#include "setup/multisim.h"
#include "setup/setupform.h"
#include "setup/startrun.h"
#include "shuffle/frmstrip.h"
#include "shuffle/library.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "shuffle/trackset.h"
#include "state/entries.h"
#include "startwindow_fixture.h"
#include "tests/sheet/window/closesheets.h"
#include "ui/colors.h"
#include "ui/theme.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using apptest::StartWindowFixture;

using apptest::Damage;
using apptest::DamageFile;
using apptest::DamageName;
using apptest::kDamages;

class StartWindowTest : public StartWindowFixture {
protected:
    StartWindowTest() : StartWindowFixture("app_startwindow_tests", "kelvane-startwin-") {}

    QTreeWidgetItem* Node(const char* tree, const QString& text)
    {
        const auto found = Find<QTreeWidget>(tree)->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QStringList UserNodes()
    {
        QStringList names;
        if (QTreeWidgetItem* user = Node("SST", QStringLiteral("User Configurations")))
            for (int i = 0; i < user->childCount(); ++i)
                names << user->child(i)->text(0);
        return names;
    }
    // A new configuration from the shipped sample, open on the set-up page.
    void NewFromSample(const char* name)
    {
        Click("SBar", "new");
        Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QString::fromUtf8(kSampleConfigName)));
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1) << name;
    }
    // A new configuration from the sample set to Real Shuffle with the cut "Use ST Setup >>>>>",
    // the tracking window opened as the program opens it and closed unchanged (both zones count).
    setup::SetupForm* RealShuffleWithTheTrackingSetUp(const char* name)
    {
        WireEntries(); // the tracking window as the program opens it
        Start();
        NewFromSample(name);
        setup::SetupForm* form = StartWindowSetupForm();
        if (!form) {
            ADD_FAILURE() << "no set-up form";
            return nullptr;
        }
        EXPECT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
        EXPECT_TRUE(form->model().select("optCut", 4));          // "Use ST Setup >>>>>"
        Click("SBar", "Complex");
        QTimer::singleShot(0, [] {
            QWidget* tracking = QApplication::activeModalWidget();
            ASSERT_NE(tracking, nullptr);
            EXPECT_EQ(tracking->objectName(), QStringLiteral("frmSTSet"));
            tracking->close(); // unchanged
        });
        form->model().raise("SSSTSetup", -1);
        return form;
    }
    // Closes the modal window `name` once it is up (events may run before it is).
    static void CloseWhenUp(const char* name, int tries = 100)
    {
        QTimer::singleShot(0, [name, tries] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->objectName() == QString::fromUtf8(name)) {
                modal->close();
                return;
            }
            ASSERT_GT(tries, 0) << name << " did not open";
            CloseWhenUp(name, tries - 1);
        });
    }
    // Archive n: a run of configuration `configName` in sl<n>.SZP, with its catalogue record.
    void ArchivedRun(int n, const std::string& configName)
    {
        auto results = std::make_unique<ResultSet>();
        results->Result004 = 5'000'000;
        SimSetupRecord setup;
        setup.setConfigName(configName);
        SimParamRecord param;
        param.setRounds(5'000'000);
        param.setDecks(2);
        std::array<SimArchiveSeat, 7> seats{};
        const std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, seats);
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", image);
        ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(n) + ".SZP"), {&m, 1}).ok());
        ArchiveLogRecord log;
        log.setTitle(configName);
        log.setRounds(5'000'000);
        log.setKind(' ');
        ASSERT_TRUE(WriteArchiveLog(dir, n, log).ok());
    }
    void SelectRun(const char* key)
    {
        auto* tree = Find<QTreeWidget>("SSTA");
        tree->clearSelection();
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QString::fromUtf8(key)) {
                (*it)->setSelected(true);
                tree->setCurrentItem(*it, 0, QItemSelectionModel::NoUpdate);
                return;
            }
        ADD_FAILURE() << "no run " << key;
    }
    void ArchiveTool(const char* name)
    {
        QAction* a = Find<QToolBar>("FBar")->findChild<QAction*>(QString::fromUtf8(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }

    // The starts that run the engine, each through the program's own command: Start Sim, Start Gen,
    // Vantor It! (one game of one deck), a batch of the configuration `config` and a MultiSim set.
    // A refusal of a batch entry is said after `prefix`.
    struct EngineStart {
        const char* name;
        std::function<void()> start;
        std::string prefix;
        bool indexGenerator = false;
    };
    std::vector<EngineStart> EngineStarts(setup::SetupForm* form, const std::string& config)
    {
        auto startSim = [this] { Click("SBar", "Start Sim"); };
        auto startGen = [this, form] {
            form->model().setChecked("optIndOpt", 3, true); // the insurance index: something to generate
            const int16_t type = State().SimParam.SimType();
            State().SimParam.setSimType(3);
            Click("SBar", "Start Sim");
            State().SimParam.setSimType(type);
        };
        auto vantor = [this] {
            QTimer::singleShot(0, [] {
                auto* v = qobject_cast<frmVantor*>(QApplication::activeModalWidget());
                ASSERT_NE(v, nullptr);
                v->Text3->setText(QStringLiteral("Damaged set"));
                for (QCheckBox* b : v->OptDecks)
                    b->setChecked(false);
                for (QCheckBox* b : v->OptRules)
                    b->setChecked(false);
                v->OptDecks[4]->setChecked(true);
                v->OptRules[1]->setChecked(true);
                v->cmdGo->click();
                v->close();
            });
            Click("mnuTools", "Vantor It! Setup");
        };
        auto batch = [this, config] {
            dialogs.savePath = QString::fromStdString((dir / "damage.btc").string());
            RunBatchOf({config});
        };
        auto multiSim = [this] {
            State().SimParam.setMultiSimRule(0, 9); // a rule with two values: two runs
            Click("SBar", "Start Sim");
            State().SimParam.setMultiSimRule(0, 0);
        };
        return {
            {"Start Sim", startSim, ""},
            {"Start Gen", startGen, "", true},
            {"Vantor It!", vantor, ""},
            {"a batch entry", batch, "Batch entry 1, \"" + config + "\": "},
            {"a MultiSim set", multiSim, ""},
        };
    }
    // The windows a run opens, counted instead of shown once CountRunWindows() has wired them: the
    // statistics window and the index generator's.
    int statsWindows = 0, indexWindows = 0;
    void CountRunWindows()
    {
        Entries().frmsimout = [this](bool) { ++statsWindows; };
        Entries().frmInd = [this] { ++indexWindows; };
    }
    // A new configuration from the sample, made after the program's windows are wired, with the
    // windows of a run counted (CountRunWindows): its set-up form, or none.
    setup::SetupForm* CountedNewFromSample(const char* name)
    {
        WireEntries();
        Start();
        NewFromSample(name);
        CountRunWindows();
        return StartWindowSetupForm();
    }
    // After a refused start: no window of a run opened, nothing runs, and nothing was written: no
    // archive, no results, no index generator's snapshot or working copy.
    void ExpectNothingRan(bool indexGenerator)
    {
        EXPECT_EQ(statsWindows, 0);
        EXPECT_EQ(indexWindows, 0);
        EXPECT_EQ(State().SimRunning, 0);
        for (const char* written : {"sl1.SZP", kArchiveLogFileName, "temp.SZZ", "temp2.zra"})
            EXPECT_FALSE(fs::exists(dir / written)) << written;
        if (indexGenerator) {
            EXPECT_FALSE(fs::exists(dir / "temp.zra"));
        }
    }
    // Each of `starts` is refused with `said` after its prefix, and nothing runs.
    void ExpectEachRefused(const std::vector<EngineStart>& starts, const std::string& said)
    {
        for (const EngineStart& start : starts) {
            SCOPED_TRACE(start.name);
            dialogs.messages.clear();
            State().LastMessage.clear();
            fs::remove(dir / "temp.zra"); // the Vantor window keeps the records there while it is open
            start.start();
            QApplication::processEvents();
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_EQ(dialogs.last(), start.prefix + said);
            ExpectNothingRan(start.indexGenerator);
        }
    }
    // Clicks "Start Sim" with no message shown yet. With a `refusal`, the run is refused with it, no
    // statistics window opens and nothing runs; without one, the run's statistics window opens.
    void ExpectStartSim(const std::string& refusal = {})
    {
        dialogs.messages.clear();
        State().LastMessage.clear(); // the same text again at once is otherwise taken as a repeat
        Click("SBar", "Start Sim");
        if (refusal.empty()) {
            EXPECT_EQ(statsWindows, 1) << dialogs.last();
            return;
        }
        ASSERT_FALSE(dialogs.messages.empty()) << statsWindows;
        EXPECT_EQ(dialogs.last(), refusal);
        EXPECT_EQ(statsWindows, 0);
        EXPECT_EQ(State().SimRunning, 0);
    }
    // The counting zones of the tracking set-up bet from the included "1-6 Spread".
    static void AttachZoneBets()
    {
        State().SimParam.setTrackStrat(3, 30000);
        State().SimParam.setTrackStratName(3, "1-6 Spread");
    }
    // Damages `file` each way in turn and starts each of `starts`: every start is refused by a message
    // that its prefix and begins(how) open and `ends` closes, nothing runs, and the file stays as it was
    // damaged. The file is whole again afterwards.
    void ExpectEveryDamageRefused(const fs::path& file, const std::vector<EngineStart>& starts, const std::string& trace,
                                  const std::function<std::string(Damage)>& begins, const std::string& ends)
    {
        std::string whole;
        ASSERT_TRUE(ReadWholeFile(file, whole).ok());
        for (const EngineStart& start : starts)
            for (Damage how : kDamages) {
                SCOPED_TRACE(trace + ", " + start.name + ", " + DamageName(how));
                DamageFile(file, how, 845u);
                std::string damaged;
                ASSERT_TRUE(ReadWholeFile(file, damaged).ok());
                fs::remove(dir / "temp.zra"); // the Vantor window keeps the records there while it is open
                dialogs.messages.clear();
                State().LastMessage.clear();
                start.start();
                QApplication::processEvents();

                ASSERT_FALSE(dialogs.messages.empty());
                const std::string& said = dialogs.last();
                EXPECT_TRUE(said.starts_with(start.prefix + begins(how)) && said.ends_with(ends)) << said;
                ExpectNothingRan(start.indexGenerator);
                std::string after;
                ASSERT_TRUE(ReadWholeFile(file, after).ok());
                EXPECT_TRUE(after == damaged);
                ASSERT_TRUE(WriteFileAtomic(file, whole).ok());
            }
    }
};

// The New page starts with an empty name each time; the rounds box shows the rounds stored.
TEST_F(StartWindowTest, NewNameBoxStartsEmptyAndTheRoundsBoxShowsWhatWasStored)
{
    Start();
    NewFromSample("WalkA");
    Click("SBar", "new");
    EXPECT_EQ(Find<QLineEdit>("optname")->text(), QString());
    QTest::keyClicks(Find<QLineEdit>("optname"), QStringLiteral("WalkB"));
    EXPECT_EQ(Find<QLineEdit>("optname")->text(), QStringLiteral("WalkB"));
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QString::fromUtf8(kSampleConfigName)));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    EXPECT_EQ(State().UserSettings.SimName(), "WalkB");

    // 1 million rounds is below the least a run plays: 5 million are stored, and shown.
    auto* rounds = Find<QLineEdit>("Text2");
    rounds->selectAll();
    QTest::keyClicks(rounds, QStringLiteral("1"));
    Click("mnuFile", "save");
    SimParamRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "WalkB.zra", 1, saved).ok());
    EXPECT_EQ(saved.Rounds(), 5'000'000);
    EXPECT_EQ(rounds->text(), QStringLiteral("5"));
}

// The index generator's working copies are no configurations of the user's: Open and the batch
// window leave them out, and neither New nor Rename makes one of their names.
TEST_F(StartWindowTest, WorkingCopiesAreNotListedNorMade)
{
    for (const char* copy : {"temp", "temp2"})
        for (const char* ext : {".zra", ".cfa"})
            fs::copy_file(dir / (std::string(kSampleConfigName) + ext), dir / (std::string(copy) + ext));
    Start();
    NewFromSample("Mine");
    Click("SBar", "open");
    EXPECT_EQ(UserNodes(), QStringList{QStringLiteral("Mine")});

    QTimer::singleShot(0, [] {
        QWidget* batch = QApplication::activeModalWidget();
        ASSERT_NE(batch, nullptr);
        QStringList offered;
        auto* list = batch->findChild<QListWidget*>(QStringLiteral("List1"));
        for (int i = 0; list && i < list->count(); ++i)
            offered << list->item(i)->text().trimmed();
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Mine"), QString::fromUtf8(kSampleConfigName)}));
        batch->close();
    });
    Click("mnuTools", "Batch");

    Click("SBar", "new");
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QString::fromUtf8(kSampleConfigName)));
    Find<QLineEdit>("optname")->setText(QStringLiteral("Temp"));
    Find<QPushButton>("cmdInit")->click();
    EXPECT_EQ(dialogs.last(), CheckNewConfigName("Temp").message());
    EXPECT_EQ(State().UserSettings.SimName(), "Mine");
}


// New refuses a damaged base, the included sample or a user's configuration, by its name and as
// Open refuses it: nothing is written, and the configuration that was open stays open under its
// own caption.
TEST_F(StartWindowTest, NewRefusesADamagedBaseAsOpenDoes)
{
    Start();
    NewFromSample("Mine");
    const QString caption = w->windowTitle();
    ASSERT_TRUE(caption.contains(QStringLiteral("Mine"))) << caption.toStdString();
    for (const char* base : {kSampleConfigName, "Mine"}) {
        std::string whole[2];
        const fs::path files[2] = {dir / (std::string(base) + ".zra"), dir / (std::string(base) + ".cfa")};
        for (Damage how : kDamages) {
            SCOPED_TRACE(std::string(base) + ", " + DamageName(how));
            Click("SBar", "new"); // saves the open configuration first
            for (int f = 0; f < 2; ++f) {
                ASSERT_TRUE(ReadWholeFile(files[f], whole[f]).ok());
                DamageFile(files[f], how, 845u + static_cast<unsigned>(f));
            }
            dialogs.messages.clear();
            Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QString::fromUtf8(base)));
            Find<QLineEdit>("optname")->setText(QStringLiteral("Walk B"));
            Find<QPushButton>("cmdInit")->click();
            QApplication::processEvents();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            const std::string refused = dialogs.last();
            const std::string named = "The configuration \"" + std::string(base) + "\" ";
            EXPECT_EQ(refused.rfind(named, 0), 0u) << refused;
            if (how == Damage::Emptied)
                EXPECT_EQ(refused, named + "has nothing to copy: its file " + base + ".zra is empty.");
            else
                EXPECT_TRUE(refused.ends_with(") and cannot be opened.")) << refused;
            EXPECT_FALSE(fs::exists(dir / "Walk B.zra"));
            EXPECT_FALSE(fs::exists(dir / "Walk B.cfa"));
            EXPECT_EQ(w->windowTitle(), caption);
            EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
            EXPECT_EQ(State().UserSettings.SimName(), "Mine");
            // Open gives the same refusal for the same files (a user's configuration: the sample
            // is not offered there); an emptied one it takes as a configuration never saved.
            if (std::string(base) == "Mine" && how != Damage::Emptied) {
                Click("SBar", "open"); // saves the open configuration first
                for (int f = 0; f < 2; ++f)
                    DamageFile(files[f], how, 845u + static_cast<unsigned>(f));
                dialogs.messages.clear();
                State().LastMessage.clear(); // the same text again at once is otherwise taken as a repeat
                Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QStringLiteral("Mine")));
                Find<QPushButton>("cmdInit")->click();
                ASSERT_FALSE(dialogs.messages.empty());
                EXPECT_EQ(dialogs.last(), refused);
            }
            for (int f = 0; f < 2; ++f)
                ASSERT_TRUE(WriteFileAtomic(files[f], whole[f]).ok());
        }
    }
    // Whole again, the sample is a base once more.
    Click("SBar", "new");
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QString::fromUtf8(kSampleConfigName)));
    Find<QLineEdit>("optname")->setText(QStringLiteral("Walk B"));
    Find<QPushButton>("cmdInit")->click();
    EXPECT_TRUE(fs::exists(dir / "Walk B.zra"));
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Walk B"))) << w->windowTitle().toStdString();
}

// A configuration whose blocks of the option windows hold what none of them stores (a custom rule's
// choice past its list, a custom true-count table of 30 rows, the big player's call, a betting side
// count's IRC) is refused by Open and by New as a base, by its name and the field: nothing is
// shown, copied or written, and the configuration that was open stays open.
TEST_F(StartWindowTest, OpenAndNewRefuseDamagedOptionBlocksByName)
{
    Start();
    NewFromSample("Mine");
    const QString caption = w->windowTitle();
    const struct {
        const char* what;
        void (*damage)(SimParamRecord&, SimSetupRecord&);
        const char* field;
    } cases[] = {
        {"custom rule", [](SimParamRecord& p, SimSetupRecord&) { p.setCustomRuleChoices(1 + 16 * 1, 72); },
         "the \"Hand Total\" choice of the custom rules, Bonus 2 is 72; it must be a number from -1 to 71"},
        {"custom true-count table", [](SimParamRecord& p, SimSetupRecord&) { p.setCustomTCRows(0, 30); },
         "the number of rows of the custom true-count table, Seat #1 is 30; it must be a number from 0 to 24"},
        {"team play", [](SimParamRecord& p, SimSetupRecord&) { p.setBigPlayerCall(5); },
         "when the big player is called in is 5; it must be \"After all hands played\", \"After any hand played\" or "
         "\"After first two cards dealt\""},
        {"betting side count", [](SimParamRecord&, SimSetupRecord& s) { s.setBetSCInitial(2, 90); },
         "the IRC of the betting side count, Seat #3 is 90; it must be a number from -67 to 67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimParamRecord param;
        SimSetupRecord setup;
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSampleConfigName) + ".zra"), 1, param).ok());
        ASSERT_TRUE(ReadRecord(dir / (std::string(kSampleConfigName) + ".cfa"), 1, setup).ok());
        c.damage(param, setup);
        ASSERT_TRUE(WriteConfigRecords(dir, "Blocks", param, setup).ok());
        const std::string refusal =
            std::string("The configuration \"Blocks\" is damaged (") + c.field + ") and cannot be opened.";
        for (const char* command : {"open", "new"}) {
            SCOPED_TRACE(command);
            Click("SBar", command); // saves the open configuration first
            dialogs.messages.clear();
            State().LastMessage.clear();
            Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QStringLiteral("Blocks")));
            Find<QLineEdit>("optname")->setText(QStringLiteral("Copied"));
            Find<QPushButton>("cmdInit")->click();
            QApplication::processEvents();
            ASSERT_FALSE(dialogs.messages.empty());
            EXPECT_EQ(dialogs.last(), refusal);
            EXPECT_FALSE(fs::exists(dir / "Copied.zra"));
            EXPECT_FALSE(fs::exists(dir / "Copied.cfa"));
            EXPECT_EQ(State().UserSettings.SimName(), "Mine");
            EXPECT_EQ(w->windowTitle(), caption);
        }
        fs::remove(dir / "Blocks.zra");
        fs::remove(dir / "Blocks.cfa");
    }
}

// A betting strategy that cannot be read, the included "1-6 Spread" or a user's copy of it (random
// bytes, emptied, cut to half), stops every start that runs the engine before any of its windows
// opens, by the seat's name and the strategy's: Start Sim, Start Gen, Vantor It!, a batch entry and
// a MultiSim set. Nothing runs, nothing is written or archived, and the file stays as it was.
TEST_F(StartWindowTest, DamagedBettingStrategyStopsEveryStart)
{
    WireEntries(); // the index, Vantor and batch windows as the program opens them
    Start();
    NewFromSample("Damage");
    fs::copy_file(dir / "sambet30000.zr", dir / "sambet12.zr"); // a user's strategy
    CountRunWindows();
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);

    const std::vector<EngineStart> starts = EngineStarts(form, "Damage");
    const struct {
        int number;
        const char* name;
    } strategies[] = {{30000, "1-6 Spread"}, {12, "My Spread"}};

    for (const auto& strategy : strategies) {
        State().SimSetup.setBetStrat(0, static_cast<int16_t>(strategy.number));
        State().SimSetup.setBetStratName(0, strategy.name);
        Entries().getcfg();
        Click("mnuFile", "save");
        const fs::path file = dir / ("sambet" + std::to_string(strategy.number) + ".zr");
        auto begins = [&](Damage how) {
            return "The betting strategy of Seat #1, \"" + std::string(strategy.name) +
                   "\", cannot be used: The betting strategy file " + file.filename().string() +
                   (how == Damage::Emptied  ? " is empty."
                    : how == Damage::Halved ? " is damaged: it holds 11753 bytes, not a whole record of 23507 bytes."
                                            : " is damaged: ");
        };
        ExpectEveryDamageRefused(file, starts, strategy.name, begins,
                                 " Attach another strategy to the seat and start again.");
    }
    EXPECT_EQ(State().UserSettings.BatchOn(), 0);
    // Whole again, the strategy starts a run.
    ExpectStartSim();
}

// Every playing strategy and inference table a run reads beyond what the betting checks cover: a
// seat's own playing strategy, a heat level's, hole carding's, a shuffle-tracking play zone's, the
// basic strategy every strategy is loaded with, and the counting-by-inference table of a game dealt
// face down. Damaged (random bytes, emptied, cut to half), an included file or a user's copy of it
// stops every start that reads it before any of its windows opens, by the slot's name and the
// strategy's. Nothing runs, nothing is written or archived, and the file stays as it was.
TEST_F(StartWindowTest, DamagedPlayingStrategyStopsEveryStart)
{
    WireEntries(); // the index, Vantor and batch windows as the program opens them
    Start();
    NewFromSample("Damage");
    // A user's strategies: copies of the included ones.
    fs::copy_file(dir / "RUZ31.dat", dir / "RUZ150.dat");
    fs::copy_file(dir / "RUZ99.dat", dir / "RUZ151.dat");
    fs::copy_file(dir / "USC30100.dat", dir / "USC120.dat");
    CountRunWindows();
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    const std::vector<EngineStart> every = EngineStarts(form, "Damage");
    // A Real Shuffle run tracks: the index generator and Vantor It! play no shuffle tracking.
    const std::vector<EngineStart> tracking = {every[0], every[3], every[4]};
    const SimParamRecord param = State().SimParam;
    const SimSetupRecord setup = State().SimSetup;

    struct Strategy {
        int16_t number;
        const char* name;
        int records = 1; // of the file: hole carding's has a second for its extra columns
    };
    const Strategy included{31, "Complete High-Low"}, users{150, "My High-Low"};
    const struct {
        const char* slot;
        void (*attach)(const Strategy&);
        std::string begins, ends; // the refusal around the strategy's name and its file's fault
        std::vector<Strategy> strategies;
        const std::vector<EngineStart>& starts;
    } readers[] = {
        {"the seat",
         [](const Strategy& s) {
             State().SimSetup.setPlayStrat(0, s.number);
             State().SimSetup.setPlayStratName(0, s.name);
         },
         "The playing strategy of Seat #1, ", " Attach another strategy to the seat and start again.",
         {included, users}, every},
        {"heat level 1",
         [](const Strategy& s) {
             State().SimParam.setHeatOn(0, -1);
             State().SimParam.setHeatStrat(0, s.number);
             State().SimParam.setHeatStratName(0, s.name);
         },
         "The playing strategy of heat level 1, ", " Attach another strategy to the heat level and start again.",
         {included, users}, every},
        {"hole carding",
         [](const Strategy& s) {
             State().SimParam.setHoleCarding(-1);
             State().SimParam.setHoleCardStrat(0, s.number);
             State().SimParam.setHoleCardStratName(0, s.name);
         },
         "The HC High Strategy of hole carding, ",
         " Attach another strategy under \"Hole Carding Strategies\" on the Hole Card tab of Nuances and start again.",
         {{99, "Hole Carding", 2}, {151, "My Hole Carding", 2}}, every},
        {"a play zone",
         [](const Strategy& s) {
             SimParamRecord& P = State().SimParam;
             SetTrackingDefaults(P); // the set-up the tracking window makes
             P.setSimType(4);        // Real Shuffle, tracking shuffles
             P.setCutChoice(4);
             P.setSTEnable(1);
             P.setSTEnable2(1);
             P.setTrackStrat(3, 30000); // the counting zones' bets
             P.setTrackStratName(3, "1-6 Spread");
             P.setTrackStrat(1, s.number);
             P.setTrackStratName(1, s.name);
         },
         "The playing strategy of the rich-slug play zone, ",
         " Attach another strategy in the Shuffle Tracking Setup window and start again.", {included, users},
         tracking},
        {"the basic strategy", [](const Strategy&) {},
         "The included basic strategy, ", " Put the program's own file back and start again.",
         {{5, "Complete Basic Strategy"}}, every},
        {"a counting-by-inference table",
         [](const Strategy& s) {
             State().SimParam.setFaceDown(1);
             State().SimSetup.setInferenceStrat(0, s.number);
             State().SimSetup.setInferenceName(0, s.name);
         },
         "The counting-by-inference strategy of Seat #1, ", " Attach another strategy to the seat and start again.",
         {{30100, "High-Low Inference, 6 Decks"}, {120, "My Inference"}}, every},
    };

    for (const auto& reader : readers)
        for (const Strategy& strategy : reader.strategies) {
            State().SimParam = param;
            State().SimSetup = setup;
            reader.attach(strategy);
            Entries().getcfg();
            Click("mnuFile", "save");
            const bool inference = std::string(reader.slot).find("inference") != std::string::npos;
            const fs::path file = dir / ((inference ? "USC" : "RUZ") + std::to_string(strategy.number) + ".dat");
            const int length = inference ? 1002 : 17008;
            const int size = length * strategy.records;
            auto begins = [&](Damage how) {
                const std::string fault =
                    std::string(inference ? "The counting-by-inference strategy file " : "The strategy file ") +
                    file.filename().string() +
                    (how == Damage::Emptied  ? " is empty."
                     : how == Damage::Halved ? " is damaged: it holds " + std::to_string(size / 2) + " bytes, not " +
                                                   (strategy.records == 2 ? "two whole records" : "a whole record") +
                                                   " of " + std::to_string(length) + " bytes."
                                             : " is damaged: ");
                return reader.begins + "\"" + strategy.name + "\"" +
                       (strategy.number == 5 ? ", which every run reads beside its playing strategies" : "") +
                       ", cannot be used: " + fault;
            };
            ExpectEveryDamageRefused(file, reader.starts, std::string(reader.slot) + ", " + strategy.name, begins,
                                     reader.ends);
            // Whole again, the strategy starts a run.
            ExpectStartSim();
            statsWindows = 0;
            State().SimRunning = 0;
        }
    EXPECT_EQ(State().UserSettings.BatchOn(), 0);
}

// A shuffle-tracking run whose tracking player plays no hand at the table is refused before any
// window opens, at every start that tracks, with the engine's own words; nothing runs or is written.
// With a player of the table the run starts.
TEST_F(StartWindowTest, TrackingPlayerWithoutASeatStopsEveryStart)
{
    setup::SetupForm* form = CountedNewFromSample("Tracked");
    ASSERT_NE(form, nullptr);
    SimParamRecord& P = State().SimParam;
    ASSERT_EQ(P.Players(), 1);
    SetTrackingDefaults(P); // the set-up the tracking window makes
    P.setSimType(4);
    P.setCutChoice(4);
    P.setSTEnable(1);
    P.setSTEnable2(1);
    P.setTrackStrat(3, 30000);
    P.setTrackStratName(3, "1-6 Spread");
    P.setTrackSeat(10); // Player 2, of one
    Entries().getcfg();
    Click("mnuFile", "save");
    const std::vector<EngineStart> every = EngineStarts(form, "Tracked");
    ExpectEachRefused({every[0], every[3], every[4]},
                      "The tracking player (Player 2) plays no hand at the table. Choose a player who plays with "
                      "\"Player\" in the Shuffle Tracking Setup window, or seat more players, and start again.");
    State().SimParam.setTrackSeat(0);
    ExpectStartSim();
}

// "Custom TC On" ticked for seat 1 with no custom true-count table is refused before any window of
// a run opens, at every start that runs the engine, naming the seat; nothing runs or is written.
// With the table the window makes by default the run starts.
TEST_F(StartWindowTest, CustomTrueCountWithoutATableStopsEveryStart)
{
    setup::SetupForm* form = CountedNewFromSample("Custom TC");
    ASSERT_NE(form, nullptr);
    State().SimParam.setCustomTCOn(0, -1);
    State().SimParam.setCustomTCRows(0, 0);
    Entries().getcfg();
    Click("mnuFile", "save");
    ExpectEachRefused(EngineStarts(form, "Custom TC"),
                      "\"Custom TC On\" is ticked for Seat #1, which has no custom true-count table. Make one with "
                      "\"Set Custom\" on the TC Calc page, or untick \"Custom TC On\", and start again.");
    StoreDefaultTrueCountTable(0, State().SimParam);
    ExpectStartSim();
}

// Hands per Hour of 0, which its spinner takes, is refused before any window of a run opens at
// every start whose run counts hours (the run itself would stop after its window opened); nothing
// runs or is written. At 1 the run starts.
TEST_F(StartWindowTest, HandsPerHourOfZeroStopsEveryStartThatCountsHours)
{
    setup::SetupForm* form = CountedNewFromSample("No Hours");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setSpin(1, 0)); // " Hands per Hour"
    Click("mnuFile", "save");
    ASSERT_EQ(State().SimParam.HandsPerHour(), 0);
    const std::vector<EngineStart> every = EngineStarts(form, "No Hours");
    ExpectEachRefused({every[0], every[3], every[4]}, setup::kNoHandsPerHourRefusal);
    // The index generator counts no hours: it starts.
    dialogs.messages.clear();
    every[1].start();
    EXPECT_EQ(indexWindows, 1) << dialogs.last();
    ASSERT_TRUE(form->model().setSpin(1, 1));
    ExpectStartSim();
}

// Shuffle tracking with the set-up the tracking window starts with: both zones count, and the
// rich-slug panel they bet from has no betting strategy. Start refuses the run before any window
// opens, naming the slot; with a strategy attached there the run starts.
TEST_F(StartWindowTest, TrackingRunWhoseCountingZonesWouldBetFromAnEmptySlotIsRefused)
{
    ASSERT_NE(RealShuffleWithTheTrackingSetUp("Tracked"), nullptr);
    CountRunWindows();
    ASSERT_EQ(State().SimParam.STEnable(), 1); // both zones count, as the window starts them
    ASSERT_EQ(State().SimParam.STEnable2(), 1);
    ASSERT_EQ(State().SimParam.TrackStrat(3), 0);

    ExpectStartSim(setup::kEmptyZoneBetRefusal);

    // The rich-slug panel's "Betting" slot holds a strategy: the run starts.
    AttachZoneBets();
    ExpectStartSim();
}

// Heat plays no part at a multi-seat table: with the heat levels ticked, a Real Shuffle tracking
// run is checked as without them. Its counting zones' empty slot is refused; a heat level's
// strategy, which the table never reads, refuses nothing, even damaged.
TEST_F(StartWindowTest, TrackingRunWithHeatTickedIsCheckedByItsZones)
{
    setup::SetupForm* form = RealShuffleWithTheTrackingSetUp("Tracked Heat");
    ASSERT_NE(form, nullptr);
    CountRunWindows();
    form->model().setChecked("HeatOn", 0, true);
    fs::copy_file(dir / "sambet30000.zr", dir / "sambet12.zr");
    DamageFile(dir / "sambet12.zr", Damage::Noise, 845u);
    State().SimParam.setHeatStrat(1, 12);
    State().SimParam.setHeatStratName(1, "Heat Spread");

    ExpectStartSim(setup::kEmptyZoneBetRefusal);
    ASSERT_NE(State().SimParam.HeatOn(0), 0);

    AttachZoneBets();
    ExpectStartSim();
}

// "Use ST Setup >>>>>" on a set-up whose tracking window was never opened: the run would track
// nothing and cut at random while the window shows its defaults. Every start that tracks refuses it
// before any window opens, saying the set-up was never made. Opened and closed as it shows itself,
// the window's defaults are the set-up; with a betting strategy for its counting zones it starts.
TEST_F(StartWindowTest, TrackingSetUpNeverMadeStopsEveryStart)
{
    setup::SetupForm* form = CountedNewFromSample("Tracked");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    ASSERT_TRUE(form->model().select("optCut", 4));          // "Use ST Setup >>>>>"
    Click("mnuFile", "save");
    ASSERT_EQ(State().SimParam.CutChoice(), 4);
    ASSERT_TRUE(TrackingNeverSet(State().SimParam));
    const std::vector<EngineStart> every = EngineStarts(form, "Tracked");
    ExpectEachRefused({every[0], every[3], every[4]}, setup::kTrackingNeverSetRefusal);

    Click("SBar", "Complex");
    CloseWhenUp("frmSTSet");
    form->model().raise("SSSTSetup", -1);
    EXPECT_FALSE(TrackingNeverSet(State().SimParam));
    AttachZoneBets();
    ExpectStartSim();
}

// The counting zones' empty betting slot is refused only when a counting zone can come into force:
// when the tracker never gets his cut (both chances 0 %, or the first one only below a difference
// no slug has) the run starts. A first chance of 0 % with no second one starts whatever the
// difference from which the second would apply, one above the slugs' skip (0) or the highest.
// The chances are set in the tracking window, as a user sets them.
TEST_F(StartWindowTest, EmptyZoneSlotIsRefusedOnlyWhenACountingZoneCanBet)
{
    setup::SetupForm* form = RealShuffleWithTheTrackingSetUp("Tracked");
    ASSERT_NE(form, nullptr);
    CountRunWindows();
    ASSERT_EQ(State().SimParam.TrackStrat(3), 0);
    ASSERT_EQ(State().SimParam.STSkip(0), 0);
    ASSERT_EQ(State().SimParam.STSkip(1), 0);
    // The cut chance, the second chance and the count difference from which the second applies.
    const struct {
        int chance, second, from;
        bool refused;
    } cases[] = {{0, 0, 0, false}, {0, 0, 3, false}, {0, 0, 70, false}, {0, 1, 0, true},
                 {1, 0, 0, false},  {1, 0, 1, true},  {100, 0, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " %, " + std::to_string(c.second) + " % from " + std::to_string(c.from));
        QTimer::singleShot(0, [c] {
            QWidget* tracking = QApplication::activeModalWidget();
            ASSERT_NE(tracking, nullptr);
            tracking->findChild<QSpinBox*>(QStringLiteral("STPerc(0)"))->setValue(c.chance);
            tracking->findChild<QSpinBox*>(QStringLiteral("STPerc(1)"))->setValue(c.second);
            tracking->findChild<QSpinBox*>(QStringLiteral("STPerc(2)"))->setValue(c.from);
            tracking->close();
        });
        form->model().raise("SSSTSetup", -1);
        ASSERT_EQ(State().SimParam.STPerc(0), c.chance);
        ASSERT_EQ(State().SimParam.STPerc(1), c.second);
        ASSERT_EQ(State().SimParam.STPerc(2), c.from);
        statsWindows = 0;
        State().SimRunning = 0;
        ExpectStartSim(c.refused ? setup::kEmptyZoneBetRefusal : "");
    }
}

// Random bytes over the tracking set-up of a stored configuration: opened again, Start Sim and a
// batch entry of it refuse it before any window opens, and the tracking window says so and shows
// its defaults instead of the damaged values; with those (and a betting strategy for the counting
// zones) the run starts.
TEST_F(StartWindowTest, DamagedTrackingSetUpStopsTheStartAndTheWindowStartsAfresh)
{
    setup::SetupForm* form = RealShuffleWithTheTrackingSetUp("Tracked");
    ASSERT_NE(form, nullptr);
    CountRunWindows();
    AttachZoneBets();
    Click("mnuFile", "save");

    Click("SBar", "open"); // saves the open configuration first
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "Tracked.zra", bytes).ok());
    const std::string sound = bytes;
    // Random bytes in the tracking block: fields no window writes, so Open refuses the file by the
    // configuration's name and the field.
    unsigned seed = 845u;
    for (size_t i = 8273; i < 8881; ++i)
        bytes[i] = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    ASSERT_TRUE(WriteFileAtomic(dir / "Tracked.zra", bytes).ok());
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QStringLiteral("Tracked")));
    dialogs.messages.clear();
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.last().rfind("The configuration \"Tracked\" is damaged (", 0), 0u) << dialogs.last();
    // A set-up whose every field holds a value the windows write, but that the tracking window
    // never leaves: the poor slug's rows set up, the rich slug's none. It opens, and the start and
    // the tracking window speak of it.
    bytes = sound;
    bytes[8755] = 0;
    bytes[8756] = 0;
    ASSERT_TRUE(WriteFileAtomic(dir / "Tracked.zra", bytes).ok());
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QStringLiteral("Tracked")));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_EQ(State().SimParam.CutChoice(), 4);
    const Status damage = CheckTrackingRecord(TrackingFromParam(State().SimParam));
    ASSERT_FALSE(damage.ok());

    const std::vector<EngineStart> every = EngineStarts(form, "Tracked");
    ExpectEachRefused({every[0], every[3]},
                      "Shuffle tracking: the shuffle-tracking set-up of this configuration is damaged: " +
                          damage.message() +
                          " Open \"Shuffle Tracking Setup\" on the Shuffling tab of the Nuances page to set it up "
                          "again, and start again.");

    dialogs.messages.clear();
    State().LastMessage.clear();
    CloseWhenUp("frmSTSet"); // it speaks before it is up
    form->model().raise("SSSTSetup", -1);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.front(), "The shuffle-tracking set-up of this configuration is damaged: " +
                                            damage.message() +
                                            " The window shows the defaults instead; click OK to keep them.");
    // The defaults of a set-up never made, none of the damaged values (a zero the window stores back
    // may carry a sign).
    const SimParamRecord& P = State().SimParam;
    SimParamRecord defaults;
    SetTrackingDefaults(defaults);
    EXPECT_TRUE(CheckTrackingRecord(TrackingFromParam(P)));
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(P.i16(trk::kPlayZone, i), defaults.i16(trk::kPlayZone, i)) << i;
    for (size_t i = 0; i < 84; ++i)
        EXPECT_EQ(P.f32(trk::kCountTable, i), defaults.f32(trk::kCountTable, i)) << i;
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(P.TrackStrat(k), 0);
        EXPECT_EQ(TrimField(P.TrackStratName(k)), "");
    }
    EXPECT_EQ(P.STNeutral(), 0);
    EXPECT_EQ(P.i16(trk::kRows, 0), 1);
    EXPECT_EQ(P.STEnable(), 1);
    AttachZoneBets();
    ExpectStartSim();
}

// "Create/Open Shuffle" of the set-up window, as the user clicks it: the texts the library lists (it
// is closed at once) go to `listed`; the Shuffle Fine-Tuning window that opens after it, or none.
frmstrip* LibraryThenStepList(setup::SetupForm* form, QStringList& listed)
{
    QTimer::singleShot(0, [&listed] {
        QWidget* library = QApplication::activeModalWidget();
        ASSERT_NE(library, nullptr);
        for (QTreeWidgetItem* item : library->findChild<QTreeWidget*>(QStringLiteral("SST"))
                                         ->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
            listed << item->text(0);
        library->close();
    });
    form->model().raise("SSCommand4", -1);
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* list = qobject_cast<frmstrip*>(top); list && list->isVisible())
            return list;
    return nullptr;
}

// A library shuffle whose PLUG step goes 30000 % deep: the library lists it by its file name marked
// damaged, and every Real Shuffle start refuses it by that name before any window opens. At 100 %,
// the whole pile, it plays.
TEST_F(StartWindowTest, ShuffleStepOutOfRangeIsListedDamagedAndStopsEveryStart)
{
    WireEntries();
    Start();
    NewFromSample("Hand Shuffled");
    CountRunWindows();
    ShuffleRecord plugged;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH6.dat", plugged).ok());
    ASSERT_EQ(plugged.StepKind(2), 'P');
    ASSERT_EQ(plugged.ByCards(2), 0);
    plugged.setName("Plugged");
    plugged.setAmount(2, 30000);
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), plugged).ok());
    State().UserSettings.setShuffleNo(2001);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    Click("mnuFile", "save");

    QStringList listed;
    dialogs.messages.clear();
    // The fine-tuning window that opens after the library says the same and lists no step.
    if (frmstrip* list = LibraryThenStepList(form, listed)) {
        EXPECT_EQ(list->List1->count(), 0);
        list->close();
    }
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.last().starts_with("The shuffle file USH2001.dat is damaged: ")) << dialogs.last();
    EXPECT_TRUE(listed.contains(QStringLiteral("USH2001.dat (damaged)"))) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("Plugged")));

    const std::vector<EngineStart> every = EngineStarts(form, "Hand Shuffled");
    ExpectEachRefused({every[0], every[3], every[4]},
                      "The current shuffle cannot be played. The shuffle file USH2001.dat is damaged: Step 2 of the "
                      "shuffle (PLUG pile 2 30000% into 1): its \"Percentage of pile\" is 30000; it must be a number from "
                      "0 to 100. Choose another shuffle in the shuffle library before starting a Real Shuffle run.");
    plugged.setAmount(2, 100);
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), plugged).ok());
    ExpectStartSim();
}

// A user shuffle whose riffle drops are percentages past 100 or below 0, as the step list stores
// them typed and as the build before wrote them (150, 40, 10, 0 changes the drops under Sloppy
// precision), is listed by its name, opens in Shuffle Fine-Tuning with the grid showing what it
// holds, and is played by a Real Shuffle run.
TEST_F(StartWindowTest, RiffleDropsPastOneHundredAreListedOpenedAndPlayed)
{
    WireEntries();
    Start();
    NewFromSample("Hand Shuffled");
    CountRunWindows();
    ShuffleRecord drops;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH6.dat", drops).ok());
    std::vector<int> riffles;
    for (int s = ShuffleRecord::kFirstStep; s <= ShuffleRecord::kLastStep; ++s)
        if (const char k = drops.StepKind(s); k == 'R' || k == '&' || k == 'L')
            riffles.push_back(s);
    ASSERT_FALSE(riffles.empty());
    const int riffle = riffles.front();
    drops.setName("Past a Hundred");
    const int16_t percent[] = {150, 40, 10, 0};
    for (int d = 1; d <= 4; ++d)
        drops.setRifflePercent(riffle, d, percent[d - 1]);
    for (size_t i = 1; i < riffles.size(); ++i) // the later riffles with a negative share
        for (int d = 1; d <= 4; ++d)
            drops.setRifflePercent(riffles[i], d, int16_t(d == 2 ? -20 : 60));
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), drops).ok());
    State().UserSettings.setShuffleNo(2001);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    form->model().setChecked("optP", 1, true); // Sloppy
    State().SimParam.setShufflePrecision(1);
    Click("mnuFile", "save");

    QStringList listed;
    dialogs.messages.clear();
    frmstrip* strip = LibraryThenStepList(form, listed);
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    EXPECT_TRUE(listed.contains(QStringLiteral("Past a Hundred"))) << listed.join(", ").toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("USH2001.dat (damaged)")));
    int shown = 0;
    for (int s = 1; s <= ShuffleRecord::kSlots; ++s)
        shown += !ShuffleStepText(drops, s).empty();
    EXPECT_EQ(strip->List1->count(), shown);
    strip->List1->setCurrentRow(riffle - 1);
    ASSERT_TRUE(strip->GRF->isVisible());
    for (int d = 1; d <= 4; ++d) {
        ASSERT_TRUE(test::HasCell(strip->GRF, 2, d));
        EXPECT_EQ(strip->GRF->item(2, d)->text(), QString::number(percent[d - 1])) << d;
    }
    strip->close();
    QApplication::processEvents();
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 2001);

    ExpectStartSim();
}

// Shuffle Fine-Tuning, opened from the set-up window: a number typed outside a step's range, in a
// spinner or in the riffle grid, is refused in words, and neither the step nor its file changes; a
// number inside is stored at once.
TEST_F(StartWindowTest, FineTuningRefusesATypedAmountOutsideItsRange)
{
    WireEntries();
    Start();
    NewFromSample("Hand Shuffled");
    ShuffleRecord shuffle;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH6.dat", shuffle).ok());
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), shuffle).ok());
    State().UserSettings.setShuffleNo(2001);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    form->model().raise("SSCommand2", -1);
    QApplication::processEvents();
    frmstrip* strip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmstrip*>(top); f && f->isVisible())
            strip = f;
    ASSERT_NE(strip, nullptr);
    auto rowOf = [strip](const char* text) {
        const auto found = strip->List1->findItems(QString::fromUtf8(text), Qt::MatchStartsWith);
        return found.isEmpty() ? -1 : strip->List1->row(found.front());
    };
    auto stored = [this] {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(ShufflePath(dir, 2001), bytes).ok());
        return bytes;
    };

    const struct {
        const char* step; // the start of the step's row
        int spinner;
        const char* typed;
        const char* refusal; // nullptr: stored
    } cases[] = {
        {"PLUG", 0, "150", "Percentage of pile takes whole numbers from 1 to 99; 150 was not taken."},
        {"PLUG", 0, "0", "Percentage of pile takes whole numbers from 1 to 99; 0 was not taken."},
        {"PLUG", 0, "99", nullptr},
        {"PLUG", 2, "105", "Plus or Minus takes whole numbers from 0 to 104; 105 was not taken."},
        {"RIFFLE & RESTACK", 4, "17", "Pairs of Grabs takes whole numbers from 2 to 16; 17 was not taken."},
        {"START", 1, "91", "Avg. Penetration % takes whole numbers from 1 to 90; 91 was not taken."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + c.typed);
        const int row = rowOf(c.step);
        ASSERT_GE(row, 0);
        strip->List1->setCurrentRow(row);
        QSpinBox* spin = strip->optCards[static_cast<size_t>(c.spinner)];
        ASSERT_TRUE(spin->isVisibleTo(strip));
        const std::string before = stored();
        const int value = spin->value();
        dialogs.messages.clear();
        State().LastMessage.clear();
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromUtf8(c.typed));
        QTest::keyClick(spin, Qt::Key_Return);
        if (c.refusal) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.last(), c.refusal);
            EXPECT_EQ(spin->value(), value);
            EXPECT_TRUE(stored() == before);
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
            ShuffleRecord now;
            ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), now).ok());
            EXPECT_EQ(now.Amount(row + 1), std::stoi(c.typed));
        }
    }

    // A riffle percentage of the grid is stored as typed, rounded: any whole number its field
    // holds, the four not required to add to 100. One past the field is refused naming the field
    // and its range, and the cell shows the stored one again.
    const int restack = rowOf("RIFFLE & RESTACK");
    strip->List1->setCurrentRow(restack);
    for (const auto& [column, typed, kept] :
         {std::tuple{1, "0", 0}, {1, "100", 100}, {1, "12.5", 12}, {1, "37.6", 38}, {1, "150", 150}, {2, "100.6", 101},
          {3, "30000", 30000}, {4, "-1", -1}, {4, "-32768", -32768}, {1, "32767.4", 32767}}) {
        SCOPED_TRACE(typed);
        dialogs.messages.clear();
        ASSERT_TRUE(test::HasCell(strip->GRF, 2, column));
        strip->GRF->item(2, column)->setText(QString::fromUtf8(typed));
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
        ShuffleRecord now;
        ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), now).ok());
        EXPECT_EQ(now.RifflePercent(restack + 1, column), kept);
    }
    for (const auto& [column, typed, says] :
         {std::tuple{1, "40000", "The \"Cards Dropped\" percent of 1 card takes whole numbers from -32768 to 32767; 40000 "
                                 "was not taken."},
          {2, "32767.6", "The \"Cards Dropped\" percent of 2 cards takes whole numbers from -32768 to 32767; 32768 was "
                         "not taken."},
          {4, "-32769", "The \"Cards Dropped\" percent of 4 cards takes whole numbers from -32768 to 32767; -32769 was "
                        "not taken."}}) {
        SCOPED_TRACE(typed);
        const std::string before = stored();
        ShuffleRecord kept;
        ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), kept).ok());
        dialogs.messages.clear();
        ASSERT_TRUE(test::HasCell(strip->GRF, 2, column));
        strip->GRF->item(2, column)->setText(QString::fromUtf8(typed));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.last(), says);
        EXPECT_EQ(strip->GRF->item(2, column)->text(), QString::number(kept.RifflePercent(restack + 1, column)));
        EXPECT_TRUE(stored() == before);
    }
    strip->close();
    QApplication::processEvents();
}

// "Start Gen" with no table to generate says so and opens no index window.
TEST_F(StartWindowTest, RefusedStartGenOpensNoWindow)
{
    WireEntries(); // the index window as the program opens it
    Start();
    NewFromSample("Gen");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    for (int i = 1; i <= 6; ++i)
        form->model().setChecked("optType", i, false);
    for (int i = 0; i <= 7; ++i)
        form->model().setChecked("optIndOpt", i, false); // no insurance, no risk-averse pre-run
    // An index window that opens is noted and closed at once, so that it cannot hold the test.
    int windows = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&windows] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QStringLiteral("frmInd") && top->isVisible()) {
                ++windows;
                top->close();
            }
    });
    watch.start(20);
    dialogs.messages.clear();
    State().SimParam.setSimType(3);
    Click("SBar", "Start Sim");
    // A modal index window would have been closed by the watch; any other is still up.
    for (QWidget* top : QApplication::topLevelWidgets())
        windows += top->objectName() == QStringLiteral("frmInd") && top->isVisible();
    EXPECT_EQ(windows, 0);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.last().rfind("No index table is chosen", 0), 0u) << dialogs.last();
    EXPECT_FALSE(fs::exists(dir / "temp2.zra")); // nothing was written for an engine
}

// Whether the program was asked to end (an event loop started now ends at once); the request is
// then let pass, as the program's own event loop ends on it, so that the event loops of the
// windows a later test opens run again.
bool EndAsked()
{
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
    const bool asked = probe.exec() == -1;
    if (asked) {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return asked;
}

// A formula typed into a new workbook of the spreadsheet window and not yet entered is asked about
// when Preferences > Reset or the start window's Exit would end the program: Cancel (the
// question's Escape) keeps the program, the workbook and the formula in its cell; No lets the
// workbook go and the program ends.
TEST_F(StartWindowTest, AnEntryTypedInTheSpreadsheetIsAskedAboutBeforeTheProgramEnds)
{
    WireEntries();
    Start();
    const struct {
        const char* way;
        int answer; // -1 Cancel, 0 No
    } cases[] = {{"Reset", -1}, {"Reset", 0}, {"Exit", -1}, {"Exit", 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.way) + (k.answer < 0 ? ", Cancel" : ", No"));
        Click("mnuTools", "RaVavuvo");
        MainFrame* f = MainFrame::Instance();
        ASSERT_NE(f, nullptr);
        // A new workbook each time; the one an earlier Cancel kept is let go unchanged.
        for (QMdiSubWindow* s : f->mdi->subWindowList())
            if (auto* kept = qobject_cast<frmMDIChild*>(s->widget()))
                kept->SetModified(false);
        frmMDIChild* c = f->NewSheetWindow();
        ASSERT_NE(c, nullptr);
        const QModelIndex a1 = c->model().index(0, 0);
        c->ss->setCurrentIndex(a1);
        c->ss->edit(a1);
        auto* editor = qobject_cast<QLineEdit*>(c->ss->indexWidget(a1));
        ASSERT_NE(editor, nullptr);
        editor->clear();
        QTest::keyClicks(editor, "=2+3");
        ASSERT_FALSE(c->Modified());
        dialogs.questions.clear();
        dialogs.yesNoCancel = k.answer;
        if (std::string(k.way) == "Reset") {
            bool reset = false;
            QTimer::singleShot(0, [&reset] {
                QWidget* prefs = QApplication::activeModalWidget();
                auto* button = prefs ? prefs->findChild<QPushButton*>(QStringLiteral("cmdReset")) : nullptr;
                if (!button)
                    return;
                button->click();
                reset = true;
                if (prefs->isVisible())
                    qobject_cast<QDialog*>(prefs)->reject();
            });
            Click("mnuFile", "Assistant");
            ASSERT_TRUE(reset);
        } else {
            Click("mnuFile", "exit");
        }
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Save changes before closing?"});
        // (Exit's end goes through the program's running event loop, which a test has not.)
        if (std::string(k.way) == "Reset") {
            EXPECT_EQ(EndAsked(), k.answer == 0);
        }
        if (k.answer < 0) {
            ASSERT_EQ(f->ActiveChild(), c);
            EXPECT_TRUE(c->Modified());
            EXPECT_EQ(c->sheet().Formula(1, 1), "2+3");
        } else {
            EXPECT_TRUE(f->mdi->subWindowList().isEmpty());
        }
    }
    test::CloseSheetWindow();
}

// Vantor It! Setup hides the start window; it comes back where the user left it. A window manager
// places a window that is shown again anew unless its place is asked for explicitly.
TEST_F(StartWindowTest, VantorSetupLeavesTheStartWindowWhereItWas)
{
    bool hiddenMeanwhile = false;
    Entries().frmVantor = [&] { hiddenMeanwhile = !w->isVisible(); };
    Start();
    NewFromSample("Placed");
    w->move(560, 430);
    QApplication::processEvents();
    w->setAttribute(Qt::WA_Moved, false); // as after a move by the window manager
    const QPoint place = w->pos();
    Click("mnuTools", "Vantor It! Setup");
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), place);
    EXPECT_TRUE(w->testAttribute(Qt::WA_Moved));
}

// Load puts an archived run's set-up on top of the open configuration: the caption names that
// configuration, and its files, written at the next page change, name it too; the run's own
// configuration is not touched. Without an open configuration, an archived run's statistics leave
// a caption that names none.
TEST_F(StartWindowTest, CaptionNamesTheConfigurationSaveWritesTo)
{
    ArchivedRun(1, "Walk MT");
    Start();
    // No configuration open: the statistics of the run, then back.
    Entries().frmsimout = [](bool) {};
    Click("SBar", "Find");
    SelectRun("sl1.SZP");
    ArchiveTool("Stats");
    EXPECT_EQ(State().ArchivedConfigOnView, -1);
    State().ContinueJob = -1;
    w->StatsWindowClosed();
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvane Simulation Configurator"));
    ArchiveTool("Exit2");

    NewFromSample("Walk Bet");
    Click("SBar", "Find");
    SelectRun("sl1.SZP");
    dialogs.yes = true;
    ArchiveTool("Load");
    EXPECT_EQ(dialogs.last(), "Loaded.");
    EXPECT_EQ(State().SimParam.Decks(), 2); // the run's set-up is in place
    ArchiveTool("Exit2");
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Simulator: Walk Bet"))) << w->windowTitle().toStdString();
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("Walk MT"))) << w->windowTitle().toStdString();
    Click("SBar", "Rules");
    SimSetupRecord written;
    ASSERT_TRUE(ReadRecord(dir / "Walk Bet.cfa", 1, written).ok());
    EXPECT_EQ(written.ConfigName(), "Walk Bet");
    SimParamRecord param;
    ASSERT_TRUE(ReadRecord(dir / "Walk Bet.zra", 1, param).ok());
    EXPECT_EQ(param.Decks(), 2);
    EXPECT_FALSE(fs::exists(dir / "Walk MT.cfa"));
    EXPECT_FALSE(fs::exists(dir / "Walk MT.zra"));
}

// What the user saved reopens as saved: Total number of Players, Players that come and go and Your
// Seat set on the Configuration page of a new configuration, kept by File > Save and File > Exit
// (or by File > Exit alone), come back after the program has ended and Open Previous has opened the
// configuration again, on a single and on a multi-seat table.
TEST_F(StartWindowTest, PlayersAndSeatsSavedReopenAsSaved)
{
    const struct {
        const char* name;
        int simType, players, comeAndGo, seat;
        bool save; // File > Save before File > Exit
    } cases[] = {
        {"Seats Standard", 0, 3, 2, 3, true},
        {"Seats Table", 1, 4, 1, 2, true},
        {"Seats Exit", 0, 5, 3, 4, false},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewFromSample(c.name);
        setup::SetupModel& m = StartWindowSetupForm()->model();
        ASSERT_TRUE(m.setListIndex("cmbSim", -1, c.simType));
        ASSERT_TRUE(m.setSpin(9, c.players));
        ASSERT_TRUE(m.setSpin(14, c.comeAndGo));
        ASSERT_TRUE(m.setSpin(82, c.seat));
        if (c.save)
            Click("mnuFile", "save");
        Click("mnuFile", "exit");
        Restart();
        Click("mnuFile", "Open Previous");
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
        setup::SetupModel& again = StartWindowSetupForm()->model();
        EXPECT_EQ(again.listIndex("cmbSim"), c.simType);
        EXPECT_EQ(again.spin(9), c.players);
        EXPECT_EQ(again.spin(14), c.comeAndGo);
        EXPECT_EQ(again.spin(82), c.seat);
        SimParamRecord saved;
        ASSERT_TRUE(ReadRecord(dir / (std::string(c.name) + ".zra"), 1, saved).ok());
        EXPECT_EQ(saved.Players(), c.players);
        EXPECT_EQ(saved.i16(3715), c.comeAndGo);
        EXPECT_EQ(saved.i16(3719), c.seat);
    }
}

// The caption names a configuration exactly while one is open, so the pages it names answer: after
// another configuration is deleted none is open, and the statistics of an archived run, once closed,
// leave the caption naming none, though the settings still name the configuration last open.
TEST_F(StartWindowTest, CaptionNamesAConfigurationOnlyWhileOneIsOpen)
{
    ArchivedRun(1, "Walk MT");
    Start();
    NewFromSample("Other");
    NewFromSample("Six S17");
    const QString none = QStringLiteral("Kelvane Simulation Configurator");
    auto rulesAnswer = [this] {
        dialogs.messages.clear();
        State().LastMessage.clear();
        Click("SBar", "Rules");
        return dialogs.last();
    };
    ASSERT_TRUE(w->windowTitle().endsWith(QStringLiteral("Simulator: Six S17"))) << w->windowTitle().toStdString();
    EXPECT_EQ(rulesAnswer(), "");
    EXPECT_EQ(w->CurrentPage(), PageRules);

    Click("SBar", "open");
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QStringLiteral("Other")));
    dialogs.yes = true;
    Find<QPushButton>("CmdDel")->click();
    EXPECT_EQ(w->windowTitle(), none);
    EXPECT_EQ(rulesAnswer(), "Must Open or create a New configuration first.");

    Entries().frmsimout = [](bool) {};
    Click("SBar", "Find");
    SelectRun("sl1.SZP");
    ArchiveTool("Stats");
    State().ContinueJob = -1; // the statistics window closed
    w->StatsWindowClosed();
    QApplication::processEvents();
    ArchiveTool("Exit2");
    EXPECT_EQ(w->windowTitle(), none);
    EXPECT_EQ(rulesAnswer(), "Must Open or create a New configuration first.");

    // Opened again, it is named and its pages answer.
    Click("SBar", "open");
    Find<QTreeWidget>("SST")->setCurrentItem(Node("SST", QStringLiteral("Six S17")));
    Find<QPushButton>("cmdInit")->click();
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("Simulator: Six S17"))) << w->windowTitle().toStdString();
    EXPECT_EQ(rulesAnswer(), "");
}

// The start window's own colours over the theme: the strategy names and the panels beside them
// in the background colour, the library's name frame in the accent, the index grid grey with its
// labels in the background colour, the index tabs in the accent, and the panel that covers a seat
// page in the seat tabs' colour.
// The set-up window's "Current Shuffle" names the shuffle the fine-tuning window opened or
// created from its own New/Open, not the one it showed when the window was opened.
TEST_F(StartWindowTest, CurrentShuffleFollowsTheFineTuningWindow)
{
    WireEntries(); // the shuffle windows as the program opens them
    Start();
    NewFromSample("Hand Shuffled");
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), BlankShuffle("First")).ok());
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2002), BlankShuffle("Second")).ok());
    State().UserSettings.setShuffleNo(2001);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    ASSERT_TRUE(form->model().enabled("optCut", 0));
    form->model().raise("SSCommand2", -1);
    QApplication::processEvents();
    frmstrip* strip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmstrip*>(top); f && f->isVisible())
            strip = f;
    ASSERT_NE(strip, nullptr) << "the fine-tuning window did not open" << (dialogs.messages.empty() ? std::string() : ": " + dialogs.last());
    EXPECT_EQ(form->model().text("SSPanel2", 2), "First");

    // The library, opened from the window's New/Open, makes another shuffle current.
    const auto library = Entries().frmSTSel;
    Entries().frmSTSel = [] { State().UserSettings.setShuffleNo(2002); };
    strip->BetBar_ToolClick(QStringLiteral("open"));
    Entries().frmSTSel = library;
    EXPECT_EQ(strip->SSPanel2->text(), QStringLiteral("Second"));
    EXPECT_EQ(form->model().text("SSPanel2", 2), "Second");
    strip->close();
    QApplication::processEvents();
}

TEST_F(StartWindowTest, StartWindowPaintsItsOwnPanels)
{
    Start();
    NewFromSample("Colours");
    const ProgramState& st = State();
    const QColor back = ToQColor(st.ColorBack), accent = ToQColor(st.ColorAccent);
    const QColor seatTabs = ToQColor(ColorMinus(st.ColorBack, RGB(16, 16, 0)));
    ASSERT_NE(back, accent);
    struct Case {
        const char* name;
        QPalette::ColorRole role;
        QColor colour;
    };
    const Case cases[] = {
        {"pnlbased", QPalette::Window, back},      {"pnlInf", QPalette::Window, back},
        {"pnlSC", QPalette::Window, back},         {"pnlbbbased", QPalette::Window, back},
        {"pnlSCB", QPalette::Window, back},        {"SSPanel10(0)", QPalette::Window, back},
        {"SSPanel10(3)", QPalette::Window, back},  {"optTeam", QPalette::Window, back},
        {"Frame3D1(2)", QPalette::Window, accent}, {"VTabI", QPalette::Button, accent},
        {"vtab3", QPalette::Button, seatTabs},     {"VTab9", QPalette::Button, seatTabs},
        {"pnlres", QPalette::Window, seatTabs},    {"GI", QPalette::Base, QColor(192, 192, 192)},
    };
    for (const Case& c : cases) {
        QWidget* widget = w->findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->palette().color(c.role), c.colour) << c.name;
    }
    // The index grid's label cells in the background colour, its uncoloured cells grey.
    StartWindowSetupForm()->model().setChecked("optType", 1, true); // a table on the grid
    QApplication::processEvents();
    auto* gi = Find<QTableWidget>("GI");
    ASSERT_TRUE(test::HasCell(gi, 0, 1));
    ASSERT_TRUE(test::HasCell(gi, 1, 0));
    EXPECT_EQ(gi->item(0, 1)->background().color(), back);
    EXPECT_EQ(gi->item(1, 0)->background().color(), back);
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// A MultiSim set of Shuffle Point/Cards 52 to 300 by 100, made in the MultiSim window of a 6-deck
// configuration; then Decks is set to 2 on the Setup page. Start Sim refuses the set by the rule,
// the run and its value before anything runs; back at 6 decks the set starts.
TEST_F(StartWindowTest, AMultiSimSetTheSetupPageCannotHoldIsRefusedAtStart)
{
    CountedNewFromSample("Sweep");
    auto* decks = Find<QSpinBox>("sp(0)");
    ASSERT_NE(decks, nullptr);
    decks->setValue(6);
    QTimer::singleShot(0, [] {
        auto* rules = qobject_cast<frmInc*>(QApplication::activeModalWidget());
        ASSERT_NE(rules, nullptr);
        rules->cmbR(0)->setCurrentText(QStringLiteral("Shuffle Point/Cards"));
        rules->cmbR_Click(0);
        rules->spA(0)->setValue(52);
        rules->spB(0)->setValue(300);
        rules->spZ(0)->setValue(100);
        rules->close();
    });
    Click("mnuTools", "Multi");
    ASSERT_EQ(multisim::ReadSlot(State().SimParam, 0), (multisim::Slot{multisim::kShufflePoint, 52, 300, 100}));

    decks->setValue(2);
    ExpectStartSim("The MultiSim rule Shuffle Point/Cards gives run 2 of the set 152, which the Setup page cannot hold: "
                   "Shuffle Point/Cards takes 0 to 103 with 2 decks. Change the rule's range in the MultiSim window and "
                   "start again.");
    ExpectNothingRan(false);
    EXPECT_EQ(State().SimSetup.Title(), ""); // no run of the set was applied

    decks->setValue(6);
    ExpectStartSim();
}

} // namespace
} // namespace kel
