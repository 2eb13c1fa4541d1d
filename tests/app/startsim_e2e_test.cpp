// A run from end to end the way a user makes one: the start window creates a configuration from
// the shipped sample through the configuration library, the rounds are typed on the set-up page,
// "Start Sim" launches the run, the statistics window plays it on the engine library beside the
// program and shows its summary, and the run is archived.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <QLabel>
#include <QComboBox>
#include <QAction>
#include <QCheckBox>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "configlib/batch.h"
#include "configlib/configlibrary.h"
#include "configlib/frmbatch.h"
#include "archive/catalogue.h"
#include "archive/widgets/frmnotes.h"
#include "charts/window/frmklog.h"
#include "state/entries.h"
#include "app/frmsim.h"
#include "app/wiring.h"
#include "base/datafolder.h"
#include "base/format.h"
#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "index/indexplan.h"
#include "index/indexreport.h"
#include "index/window/frmind.h"
#include "tests/index/fakeindexengine.h"
#include "platform/dialogs.h"
#include "platform/enginelib.h"
#include "base/recordfile.h"
#include "records/archivelog.h"
#include "platform/zip.h"
#include "records/results.h"
#include "records/simarchive.h"
#include "records/inference.h"
#include "records/keptfiles.h"
#include "records/strategy.h"
#include "records/strategyfile.h"
#include "run/indexgenstart.h"
#include "run/rundriver.h"
#include "setup/jobstep.h"
#include "setup/multisim.h"
#include "setup/setupform.h"
#include "shuffle/trackset.h"
#include "stats/widgets/statsgridmodel.h"
#include "stats/window/frmsimout.h"
#include "stats/window/reportpanel.h"
#include "stats/window/windowstate.h"
#include "strategy/play/frmcinf.h"
#include "strategy/play/frmdefine.h"
#include "strategy/play/frmsystems.h"
#include "startwindow_fixture.h"
#include "tests/layoutcheck.h"
#include "tests/userlocale.h"
#include "ui/helpers.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using apptest::StartWindowFixture;
using apptest::ToldNotPutBackButOpen;

frmsimout* StatsWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmsimout*>(w); s && s->isVisible())
            return s;
    return nullptr;
}

class StartSimTest : public StartWindowFixture {
protected:
    StartSimTest() : StartWindowFixture("app_startsim_tests", "kelvane-startsim-") {}

    void TearDown() override
    {
        if (frmsimout* s = StatsWindow())
            delete s;
        StartWindowFixture::TearDown();
    }

    // A new configuration made from the shipped sample, open on the set-up page.
    void NewFromSample(const char* name)
    {
        Click("SBar", "new");
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(name));
        auto* tree = Find<QTreeWidget>("SST");
        const auto sample = tree->findItems(QString::fromUtf8(kSampleConfigName), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(sample.isEmpty());
        tree->setCurrentItem(sample.front());
        Find<QPushButton>("cmdInit")->click();
        QApplication::processEvents();
        ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    }
    // A new configuration made from the shipped sample set to the index generator (ZeZurir), open
    // on the set-up page.
    setup::SetupForm* NewIndexGeneration(const char* name)
    {
        NewFromSample(name);
        setup::SetupForm* form = StartWindowSetupForm();
        EXPECT_NE(form, nullptr);
        Find<QComboBox>("cmbSim")->setCurrentIndex(3);
        QApplication::processEvents();
        return form;
    }
    // The indexes to generate: the insurance index alone (quick, and something to generate), with
    // none of the other index options.
    static void InsuranceIndexAlone(setup::SetupModel& m)
    {
        for (int i = 0; i <= 7; ++i)
            m.setChecked("optIndOpt", i, false);
        m.setChecked("optIndOpt", 3, true);
    }
    // A new index generation creating the strategy `name` from `millions` of rounds, the insurance
    // index alone, with the index option `option` checked too (none when negative).
    setup::SetupForm* NewStrategyCreation(const std::string& name, const char* millions, int option)
    {
        setup::SetupForm* form = NewIndexGeneration(name.c_str());
        if (!form)
            return nullptr;
        setup::SetupModel& m = form->model();
        TypeRounds(millions);
        InsuranceIndexAlone(m);
        if (option >= 0)
            m.setChecked("optIndOpt", option, true);
        m.setChecked("optCreate", true);
        m.setText("Text3", name);
        return form;
    }
    // Starts the run of the open configuration and waits for its end; the statistics window stays.
    frmsimout* PlayRun()
    {
        Click("SBar", "Start Sim");
        frmsimout* stats = StatsWindow();
        EXPECT_NE(stats, nullptr) << dialogs.last();
        EXPECT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 600'000));
        QApplication::processEvents();
        return stats;
    }
    // Closes the statistics window; the start window comes back.
    void CloseStats(frmsimout* stats)
    {
        QPointer<frmsimout> window(stats);
        stats->close();
        QApplication::processEvents();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
        delete window.data();
        QApplication::processEvents();
    }
    QTreeWidgetItem* Node(QTreeWidget* tree, const char* key)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QString::fromUtf8(key))
                return *it;
        return nullptr;
    }
    void SelectNode(QTreeWidget* tree, const char* key)
    {
        QTreeWidgetItem* item = Node(tree, key);
        ASSERT_NE(item, nullptr) << key;
        tree->clearSelection();
        item->setSelected(true);
        tree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    QAction* ArchiveTool(const char* name)
    {
        QAction* a = Find<QToolBar>("FBar")->findChild<QAction*>(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Opens the batch window from the Tools menu, lists `names` in a new batch and runs it.
    template <size_t N> void RunBatchOf(const char* const (&names)[N])
    {
        QTimer::singleShot(0, [&names] {
            auto* batch = qobject_cast<frmBatch*>(QApplication::activeModalWidget());
            ASSERT_NE(batch, nullptr);
            auto tool = [batch](const char* name) {
                batch->findChild<QToolBar*>(QStringLiteral("HBar"))->findChild<QAction*>(QString::fromUtf8(name))->trigger();
            };
            tool("new");
            auto* list1 = batch->findChild<QListWidget*>(QStringLiteral("List1"));
            for (const char* name : names)
                batch->List1_Click(list1->findItems(QString::fromUtf8(name), Qt::MatchExactly).value(0));
            tool("Run Batch");
        });
        Click("mnuTools", "Batch");
    }
    // The configuration's file changes once the start checks have passed, before the engine sets
    // the run up (as another program may change it): "Custom TC On" ticked for seat 1 with no
    // custom true-count table, which the engine refuses. The start checks refuse it on the pages.
    // Only the next run is changed so.
    void WithoutTheCustomTable()
    {
        const auto open = Entries().frmsimout;
        Entries().frmsimout = [this, open](bool modal) {
            const fs::path zra = dir / (TrimField(State().UserSettings.SimName()) + ".zra");
            SimParamRecord changed;
            EXPECT_TRUE(ReadRecord(zra, 1, changed).ok());
            changed.setCustomTCOn(0, -1);
            changed.setCustomTCRows(0, 0);
            EXPECT_TRUE(WriteRecord(zra, 1, changed).ok());
            const auto entry = open; // putting the entry back ends this function object
            Entries().frmsimout = entry;
            entry(modal);
        };
    }
    // The index window, a stand-in: it writes the strategy it is to create, seat 1's own under the
    // number the generation chose, as the real one writes the indexes it generates.
    void StandInIndexWindow()
    {
        std::error_code ec;
        fs::copy_file(StrategyPath(dir, State().SimSetup.PlayStrat(0)), StrategyPath(dir, State().IndexStrategyNumber),
                      fs::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
    }
    void TypeRounds(const char* millions)
    {
        auto* text2 = Find<QLineEdit>("Text2");
        text2->selectAll();
        QTest::keyClicks(text2, QString::fromUtf8(millions));
    }
    // The run played the five million rounds asked for and said so.
    void ExpectCompleteRun(const ResultSet& r)
    {
        ASSERT_EQ(r.Result004, 5'000'000) << dialogs.last();
        EXPECT_TRUE(dialogs.said("Simulation Complete."));
    }
    // The Summary shows the rounds in the results, and seat 1's hands.
    static void ExpectSummaryOfSeatOne(frmsimout& stats, const ResultSet& r)
    {
        const FormatLocale& loc = CurrentFormatLocale();
        EXPECT_EQ(stats.G4->table().text(2, 0), "Rounds: " + Format(r.Result004, "###,###,###,###,##0", loc));
        const TableModel& g2 = stats.G2->table();
        ASSERT_GE(g2.rows(), 3);
        EXPECT_EQ(g2.text(2, 1), Format(r.Result006(0) + r.Result007(0) + r.Result008(0), "###,###,###,##0", loc));
    }
};

TEST_F(StartSimTest, StartSimRunsTheSampleToItsSummaryAndArchivesIt)
{
    Start();
    NewFromSample("Sample Run");
    TypeRounds("5"); // five million rounds, the least a run plays
    dialogs.messages.clear();

    Click("SBar", "Start Sim");
    frmsimout* stats = StatsWindow();
    ASSERT_NE(stats, nullptr) << dialogs.last();
    EXPECT_FALSE(w->isVisible()); // the start window steps aside for the run
    // The run plays inside the statistics window's activation; wait for the run driver to end it.
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 600'000));
    QApplication::processEvents();

    const ResultSet& r = *State().Results;
    ASSERT_EQ(&r, StatsShared().Results.get()); // one copy of the results
    EXPECT_EQ(r.Result004, 5'000'000) << dialogs.last();
    EXPECT_TRUE(dialogs.said("Simulation Complete."));

    ExpectSummaryOfSeatOne(*stats, r);

    // The run was archived as archive 1, with its catalogue record.
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log).ok());
    EXPECT_EQ(log.Title(), "Sample Run");
    EXPECT_EQ(log.Rounds(), 5'000'000.0f);

    const QString shots = QStringLiteral(KELVANE_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(test::LayoutIsWhole(stats, "the statistics window after the run"));
    EXPECT_TRUE(stats->grab().save(shots + QStringLiteral("/e2e-summary.png")));

    // Closing the statistics window brings the start window back; with no MultiSim set or batch
    // under way its activation starts nothing more.
    int launches = 0;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&] {
        ++launches;
        launch();
    };
    stats->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    EXPECT_EQ(State().ContinueJob, 0);
    EXPECT_EQ(launches, 0);
}

// A Multi-Tracking run of three players of one hand each: the run plays on the multi-seat engine
// library, and every player's seat reaches the Summary with the rounds of the whole run.
TEST_F(StartSimTest, MultiTrackingRunsEverySeatToTheSummary)
{
    Start();
    NewFromSample("Table Run");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 1)); // Multi-Tracking
    ASSERT_TRUE(form->model().setSpin(9, 3));                // three players
    TypeRounds("5");
    dialogs.messages.clear();

    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(State().SimParam.SimType(), 1);
    EXPECT_EQ(State().SimParam.Players(), 3);

    const ResultSet& r = *State().Results;
    ASSERT_NO_FATAL_FAILURE(ExpectCompleteRun(r));
    // The chunks were played by the multi-seat library's engine.
    IZrG* multi = EngineObject(3);
    ASSERT_NE(multi, nullptr);
    EXPECT_EQ(multi->Rounds, 1'000'000);
    EXPECT_GT(multi->xnumshuffle, 0);

    // One Summary row per player: the rounds he played or sat out add up to the run's rounds,
    // and his hands are at least the rounds he played. Rows past the table stay empty.
    const FormatLocale& loc = CurrentFormatLocale();
    const TableModel& g2 = stats->G2->table();
    ASSERT_GE(g2.rows(), 9);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE("player " + std::to_string(p + 1));
        EXPECT_EQ(r.Result134(p) + r.Result009(p), r.Result004);
        const double hands = r.Result006(p) + r.Result007(p) + r.Result008(p);
        EXPECT_GE(hands, r.Result134(p));
        EXPECT_GT(r.Result134(p), 0);
        EXPECT_EQ(g2.text(p + 2, 0), std::to_string(p + 1));
        EXPECT_EQ(g2.text(p + 2, 1), Format(hands, "###,###,###,##0", loc));
        EXPECT_FALSE(g2.text(p + 2, 7).empty()); // the advantage
    }
    for (int p = 3; p < 7; ++p) {
        EXPECT_EQ(r.Result134(p), 0) << "player " << p + 1;
        EXPECT_TRUE(g2.text(p + 2, 1).empty()) << "player " << p + 1;
    }

    // The run was archived as archive 1, with its catalogue record.
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log).ok());
    EXPECT_EQ(log.Title(), "Table Run");
    EXPECT_EQ(log.Rounds(), 5'000'000.0f);
}

// A Real Shuffle run of the sample: the shoes are shuffled by hand with the procedure the user
// chose (USH1.dat, a dealer's shuffle); the run plays on the shuffle-tracking library to its
// Summary, and the Miscellaneous counters hold the hand shuffles.
TEST_F(StartSimTest, RealShuffleRunsToItsSummary)
{
    Start();
    NewFromSample("Hand Shuffled");
    ShuffleRecord procedure;
    benchcfg::PutShuffleSteps(procedure, benchcfg::CasinoShuffle());
    ASSERT_TRUE(WriteShuffleFile(dir / ShuffleFileName(1), procedure).ok());
    State().UserSettings.setShuffleNo(1);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    TypeRounds("5");
    dialogs.messages.clear();

    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(State().SimParam.SimType(), 4);

    const ResultSet& r = *State().Results;
    ASSERT_NO_FATAL_FAILURE(ExpectCompleteRun(r));
    IZrG* tracking = EngineObject(5);
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->Rounds, 1'000'000);
    EXPECT_GT(r.Result151(8), 1000);            // "Real Shuffles"
    EXPECT_EQ(r.Result151(9), r.Result151(10)); // "Failed Shuffles": only a shoe that ran out
    EXPECT_GE(r.Result151(7), 5);               // "Random Shuffles": new decks at least once a chunk

    ExpectSummaryOfSeatOne(*stats, r);
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
}

// Real Shuffle on a fresh data folder: the sample's shuffle 0 ships with the program, so the run
// needs no shuffle of the user's own and its shoes are shuffled by hand.
TEST_F(StartSimTest, RealShuffleRunsOnShuffleZeroOfAFreshFolder)
{
    Start();
    NewFromSample("Fresh Hand Shuffle");
    ASSERT_EQ(State().UserSettings.ShuffleNo(), 0);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 4)); // Real Shuffle
    TypeRounds("5");
    dialogs.messages.clear();

    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    for (const std::string& m : dialogs.messages)
        EXPECT_EQ(m.find("USH0.dat"), std::string::npos) << m;
    EXPECT_EQ(State().SimParam.ShuffleNo(), 0);
    const ResultSet& r = *State().Results;
    ASSERT_NO_FATAL_FAILURE(ExpectCompleteRun(r));
    EXPECT_GT(r.Result151(8), 1000);            // "Real Shuffles"
    EXPECT_EQ(r.Result151(9), r.Result151(10)); // "Failed Shuffles": only a shoe that ran out
}

// A Multi-Tracking run with a custom bonus (a hand of 20 pays half the bet): a custom rule takes
// the run to the shuffle-tracking library, whose bonus counts reach the player's row.
TEST_F(StartSimTest, CustomBonusRunsOnTheTrackingLibrary)
{
    Start();
    NewFromSample("Bonus Run");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setListIndex("cmbSim", -1, 1)); // Multi-Tracking
    SimParamRecord& sp = State().SimParam;
    sp.setCustomRuleChecks(0, -1); // "Enable Bonus 1"
    sp.setI16(5489, 0, 19);        // "Hand Total" exactly 20
    sp.setI32(5905, 0, 5);         // pays 5 tenths of the bet
    TypeRounds("5");
    dialogs.messages.clear();

    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    const ResultSet& r = *State().Results;
    ASSERT_NO_FATAL_FAILURE(ExpectCompleteRun(r));
    IZrG* tracking = EngineObject(5);
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(tracking->Rounds, 1'000'000);
    EXPECT_EQ(r.Result151(8), 0); // no hand shuffles: new decks every shoe
    // Hands of 20 come in more than one round played in ten; each paid half the bet in tenths,
    // filed divided by 5: at least 1 a payout.
    EXPECT_GT(r.Result141(0, 0), 0.1 * r.Result134(0));
    EXPECT_GE(r.Result142(0, 0), r.Result141(0, 0));
    for (int rule = 1; rule < 16; ++rule)
        EXPECT_EQ(r.Result141(rule, 0), 0) << rule;
    ExpectSummaryOfSeatOne(*stats, r);
}

// Counting-by-inference tables holding values the window does not let the user type (the hidden
// "Three" column of up card A at 60, "Pat Hand" against a ten at 75, a drawn ace against an ace at
// -32768), the shipped ones and a user's
// copy: both are listed as sound, Display Tables shows them as they are, the configurator opens the
// user's copy in the window and Save stores it unchanged, and a run dealt face down plays with it.
TEST_F(StartSimTest, InferenceTablesBeyondTheWindowsRangeAreShownKeptAndPlayed)
{
    for (const char* file : {"USC30100.dat", "USC120.dat"}) {
        InferenceRecord rec;
        ASSERT_TRUE(ReadRecord(dir / "USC30100.dat", 1, rec).ok());
        rec.setInferenceTableA(1, 2, 60);
        rec.setInferenceTableA(10, 0, 75);
        rec.setInferenceTableB(1, 0, -32768);
        if (std::string(file) == "USC120.dat")
            rec.setInferenceName("My Inference");
        ASSERT_TRUE(WriteRecord(dir / file, 1, rec).ok());
    }
    std::string userFile;
    ASSERT_TRUE(ReadWholeFile(dir / "USC120.dat", userFile).ok());
    WireEntries();
    Start();
    NewFromSample("Inference Run");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    dialogs.messages.clear();

    // The windows as they open: the attach window, the configurator, and the tables' window.
    std::vector<std::string> shown; // the three cells as each tables window showed them
    int saved = 0;
    // Two watches: a timer does not fire again while its own handler waits in a window it opened.
    QTimer tablesWatch, watch;
    QObject::connect(&tablesWatch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && ::testing::Test::HasFailure()) {
            modal->close(); // see the other watch
            return;
        }
        if (auto* tables = qobject_cast<frmCInf*>(QApplication::activeModalWidget())) {
            QTableWidget* ga = tables->gridA();
            auto* gb = tables->findChild<QTableWidget*>(QStringLiteral("GB"));
            ASSERT_TRUE(test::HasCell(ga, 2, 3));
            ASSERT_TRUE(test::HasCell(ga, 11, 1));
            ASSERT_TRUE(test::HasCell(gb, 2, 1));
            shown.push_back(ga->item(2, 3)->text().toStdString() + " " + ga->item(11, 1)->text().toStdString() + " " +
                            gb->item(2, 1)->text().toStdString());
            // The whole value is in view, not cut off by a column sized for what can be typed: the
            // column holds the text and the cell's margins.
            EXPECT_GE(gb->columnWidth(1), gb->fontMetrics().horizontalAdvance(gb->item(2, 1)->text()) + 8);
            if (tables->displayOnly()) {
                tables->close();
            } else {
                ++saved;
                tables->findChild<QPushButton*>(QStringLiteral("cmdSave(1)"))->click();
            }
        }
    });
    std::function<void(QWidget*)> act;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Once a step has failed, every window left waiting is closed, so the test ends with its
        // failure instead of waiting in a window no step will close.
        if (modal && ::testing::Test::HasFailure()) {
            modal->close();
            return;
        }
        if (modal && act && !qobject_cast<frmCInf*>(modal)) {
            auto once = std::move(act);
            act = nullptr;
            once(modal);
        }
    });
    tablesWatch.start(10);
    watch.start(10);
    auto inWindow = [&](const char* button, std::function<void(QWidget*)> what) {
        act = std::move(what);
        form->model().raise(button, -1);
        QApplication::processEvents();
        EXPECT_FALSE(static_cast<bool>(act)) << button << ": no window";
    };

    inWindow("cmdInf", [&](QWidget* modal) {
        auto* attach = qobject_cast<frmsystems*>(modal);
        ASSERT_NE(attach, nullptr);
        QStringList listed;
        for (QTreeWidgetItemIterator it(attach->Tree()); *it; ++it)
            listed << (*it)->text(0);
        EXPECT_TRUE(listed.contains(QStringLiteral("High-Low Inference, 6 Decks"))) << listed.join(", ").toStdString();
        EXPECT_TRUE(listed.contains(QStringLiteral("My Inference"))) << listed.join(", ").toStdString();
        attach->SST_NodeClick(Node(attach->Tree(), "30100"));
        attach->cmdDisplay_Click();
        attach->SST_NodeClick(Node(attach->Tree(), "120"));
        attach->cmdAttach_Click();
    });
    EXPECT_EQ(State().SimSetup.InferenceStrat(0), 120);
    inWindow("cmddefine", [&](QWidget* modal) {
        auto* configurator = qobject_cast<frmdefine*>(modal);
        ASSERT_NE(configurator, nullptr);
        configurator->DoFlip("open");
        QTreeWidgetItem* mine = Node(configurator->Tree(), "-120");
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->text(0), QStringLiteral("My Inference"));
        configurator->Tree()->setCurrentItem(mine);
        mine->setSelected(true);
        configurator->cmdInit_Click();
        configurator->DoFlip("Exit");
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"60 75 -32768", "60 75 -32768"}));
    EXPECT_EQ(saved, 1);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(dir / "USC120.dat", after).ok());
    EXPECT_TRUE(after == userFile) << "Save changed the file";
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();

    // Dealt face down, seat 1 counts by the tables: the run plays them as they are.
    form->model().setChecked("optx", 7, true);
    TypeRounds("5");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    ASSERT_EQ(State().SimParam.FaceDown(), 1);
    ASSERT_EQ(State().SimSetup.InferenceStrat(0), 120);
    ASSERT_NO_FATAL_FAILURE(ExpectCompleteRun(*State().Results));
}

// A MultiSim set of two runs: the first run's statistics window closes itself, the start
// window's activation reads the configuration again and starts the second run.
TEST_F(StartSimTest, MultiSimSetPlaysOnThroughTheStartWindow)
{
    Start();
    NewFromSample("Set Run");
    TypeRounds("5");
    State().SimParam.setMultiSimRule(0, 9); // a rule with two values: two runs
    int launches = 0;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&] {
        ++launches;
        launch();
    };

    Click("SBar", "Start Sim");
    // The first run's window unloads itself at its end; the start window's next activation starts
    // the second run (the whole chain may play inside the click's event processing).
    ASSERT_TRUE(QTest::qWaitFor([&] { return launches == 2 || (State().SimRunning == 0 && !StatsWindow()); }, 600'000));
    if (launches == 1) { // the platform may not activate the start window by itself
        EXPECT_EQ(State().ContinueJob, -1);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(w.get(), &activate);
    }
    ASSERT_EQ(launches, 2);
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0 && State().UserSettings.BatchIndex() == 3; }, 600'000));
    EXPECT_EQ(State().ContinueJob, 0);
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_TRUE(w->Tool("SBar", "Setup")->isChecked());
    // After the last run the set is done and its window stays for the user.
    EXPECT_NE(StatsWindow(), nullptr);
    EXPECT_EQ(State().Results->Result004, 5'000'000);
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    EXPECT_TRUE(fs::exists(dir / "sl2.SZP"));
}

// A batch of three configurations made in the batch window: "Run Batch" closes the window, the
// start window starts the first entry, and each run's end hands over to the next through the
// start window's activation until the batch is complete. Each run is archived as a batch run.
TEST_F(StartSimTest, BatchOfThreeConfigurationsRunsToTheEnd)
{
    const char* const names[] = {"Batch One", "Batch Two", "Batch Three"};
    for (int i = 0; i < 3; ++i) {
        SimParamRecord param;
        SimSetupRecord setup;
        UserSettingsRecord settings;
        ASSERT_TRUE(CreateConfiguration(dir, names[i], "", settings, param, setup).ok());
        param.setRounds(5'000'000);
        param.setDecks(static_cast<uint8_t>(i + 1)); // each run plays its own configuration
        ASSERT_TRUE(WriteRecord(dir / (std::string(names[i]) + ".zra"), 1, param).ok());
    }
    Start();
    std::vector<int> decksPlayed;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&] {
        decksPlayed.push_back(State().SimParam.Decks());
        launch();
    };

    dialogs.savePath = QString::fromStdString((dir / "three.btc").string());
    RunBatchOf(names);

    // Each run's statistics window unloads itself; the start window's activation starts the next
    // entry (sent here should the platform not activate the window by itself).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (State().SimRunning == 0 && State().ContinueJob == -1) {
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(w.get(), &activate);
            }
            return dialogs.said("Batch Complete.") && State().SimRunning == 0;
        },
        600'000))
        << dialogs.last();
    EXPECT_EQ(decksPlayed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(State().UserSettings.BatchOn(), 0);
    EXPECT_FALSE(dialogs.said("Simulation Complete."));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
        EXPECT_EQ(log.Kind(), ArchiveLogRecord::kBatchRun);
        EXPECT_EQ(log.Subtitle(), names[n - 1]);
        // The title is the batch file's name, without the folders of its path.
        EXPECT_EQ(log.Title(), "three.btc");
        EXPECT_EQ(log.Rounds(), 5'000'000.0f);
    }
    EXPECT_FALSE(fs::exists(dir / "sl4.SZP"));
}

// A refused batch leaves the configuration that was open open and unchanged: refused by the batch
// window's Run Batch (an entry Start would refuse, from its files, the shoe's cards among them),
// or refused at the launch of its first entry (the entry's file changed by another program after
// Run Batch took it), in which case the configuration that was open is opened again.
TEST_F(StartSimTest, RefusedBatchLeavesTheOpenConfigurationOpenAndUnchanged)
{
    static double clock = 0;
    SetMessageClock([] { return clock += 10; });
    struct ClockBack {
        ~ClockBack() { SetMessageClock({}); }
    } clockBack;
    auto entry = [&](const char* name, const std::function<void(SimParamRecord&)>& change) {
        SimParamRecord param;
        SimSetupRecord setup;
        UserSettingsRecord settings;
        ASSERT_TRUE(CreateConfiguration(dir, name, kSampleConfigName, settings, param, setup).ok());
        if (change)
            change(param);
        ASSERT_TRUE(WriteRecord(dir / (std::string(name) + ".zra"), 1, param).ok());
    };
    auto bigShoe = [](SimParamRecord& p) {
        p.setPayoffSwitch(23, -1); // "Use modified shoe"
        for (size_t v = 0; v < 10; ++v)
            p.setShoeCounts(v, 50);
    };
    entry("Gen Entry", [](SimParamRecord& p) { p.setSimType(3); });
    entry("Big Shoe", bigShoe);
    entry("Changed Later", nullptr);
    Start();
    NewFromSample("Open One");
    Entries().SaveConfig(); // as the Batch command does first
    const SimParamRecord param = State().SimParam;
    const SimSetupRecord setup = State().SimSetup;
    auto bytesOf = [](const fs::path& file) {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(file, b).ok()) << file;
        return b;
    };
    const std::string zra = bytesOf(dir / "Open One.zra"), cfa = bytesOf(dir / "Open One.cfa");
    // Another program changes "Changed Later" once Run Batch has taken it, before its launch.
    const auto open = Entries().OpenConfig;
    Entries().OpenConfig = [&, open] {
        if (TrimField(State().UserSettings.SimName()) == "Changed Later") {
            SimParamRecord p;
            ASSERT_TRUE(ReadRecord(dir / "Changed Later.zra", 1, p).ok());
            bigShoe(p);
            ASSERT_TRUE(WriteRecord(dir / "Changed Later.zra", 1, p).ok());
        }
        open();
    };

    const struct {
        const char* entry;
        std::string refusal;
    } cases[] = {
        {"Gen Entry", "Batch entry 1, \"Gen Entry\": its simulator is ZeZurir, the index generator, which starts with "
                      "Start Gen on its Setup page, not in a batch. Take it out of the batch or change its simulator."},
        {"Big Shoe", "Batch entry 1, \"Big Shoe\": Cannot specify more than 416 cards."},
        {"Changed Later", "Cannot specify more than 416 cards."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        dialogs.messages.clear();
        dialogs.savePath = QString::fromStdString((dir / ("refused" + std::to_string(++n) + ".btc")).string());
        const std::string name = c.entry;
        QTimer::singleShot(0, [name] {
            auto* batch = qobject_cast<frmBatch*>(QApplication::activeModalWidget());
            ASSERT_NE(batch, nullptr);
            auto tool = [batch](const char* t) {
                batch->findChild<QToolBar*>(QStringLiteral("HBar"))->findChild<QAction*>(QString::fromUtf8(t))->trigger();
            };
            tool("new");
            auto* list1 = batch->findChild<QListWidget*>(QStringLiteral("List1"));
            batch->List1_Click(list1->findItems(QString::fromStdString(name), Qt::MatchExactly).value(0));
            tool("Run Batch");
            if (batch->isVisible())
                tool("Exit"); // refused: the user leaves the window
        });
        Click("mnuTools", "Batch");
        QApplication::processEvents();
        EXPECT_TRUE(dialogs.said(c.refusal)) << dialogs.last();
        EXPECT_EQ(StatsWindow(), nullptr);
        EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
        EXPECT_EQ(TrimField(State().UserSettings.SimName()), "Open One");
        EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(": Open One"))) << w->windowTitle().toStdString();
        EXPECT_EQ(w->CurrentPage(), PageSetup);
        EXPECT_TRUE(State().SimParam == param);
        EXPECT_TRUE(State().SimSetup == setup);
        EXPECT_TRUE(bytesOf(dir / "Open One.zra") == zra);
        EXPECT_TRUE(bytesOf(dir / "Open One.cfa") == cfa);
        EXPECT_EQ(State().UserSettings.BatchOn(), 0);
        EXPECT_TRUE(ArchiveNumbersInFolder(dir).empty());
        UserSettingsRecord saved;
        ASSERT_TRUE(ReadRecord(dir / kSettingsFileName, 1, saved).ok());
        EXPECT_EQ(TrimField(saved.SimName()), "Open One"); // Open Previous opens it next
    }
}

// Swallows the start window's activations: a desktop that never activates it again.
class NoActivation : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::WindowActivate)
            return false;
        ++swallowed;
        return true;
    }
    int swallowed = 0;
};

// A MultiSim set of three runs goes on from run to run with no activation of the start window;
// Start Sim is refused while it is under way. Each run is archived once with its own label, and
// once the set has ended the configuration holds its own shuffle point again, in memory, on the
// set-up page and in its file.
TEST_F(StartSimTest, MultiSimSetOfThreeRunsNeedsNoActivationAndLeavesTheConfigurationAsItWas)
{
    Start();
    NewFromSample("Sweep");
    TypeRounds("5");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setSpin(10, 78)); // the user's shuffle point
    multisim::WriteSlot(State().SimParam, 0, {multisim::kShufflePoint, 52, 156, 52});
    NoActivation noActivation;
    w->installEventFilter(&noActivation);

    std::vector<std::string> labels;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&] {
        launch();
        labels.push_back(State().SimSetup.Title());
        if (labels.size() == 1) // a second start while the first run plays
            QTimer::singleShot(0, [&] {
                w->Tool("SBar", "Start Sim")->trigger();
                Entries().frmBatch(); // refused too: the batch window would re-arm the chain
            });
    };
    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return State().SimRunning == 0 && State().ContinueJob == 0 && State().UserSettings.BatchIndex() == 4; },
        600'000))
        << labels.size() << " runs; " << dialogs.last();

    EXPECT_EQ(labels, (std::vector<std::string>{"Cards=52", "Cards=104", "Cards=156"}));
    EXPECT_TRUE(dialogs.said(setup::kChainUnderWay));
    EXPECT_TRUE(dialogs.said(setup::kBatchUnderWay));
    EXPECT_TRUE(dialogs.said("Simulation Complete."));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
        EXPECT_EQ(log.Kind(), ArchiveLogRecord::kMultiSimRun);
        EXPECT_EQ(log.Subtitle(), labels[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(log.Rounds(), 5'000'000.0f);
    }
    EXPECT_FALSE(fs::exists(dir / "sl4.SZP"));

    // The last run's window stays with its own figures until the user closes it; then the set
    // is over and the configuration is the user's again.
    frmsimout* stats = StatsWindow();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(State().SimParam.ShufflePoint(), 156);
    QPointer<frmsimout> window(stats);
    stats->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return State().ContinueJob == 0; }, 10'000));
    delete window.data();
    EXPECT_EQ(State().SimParam.ShufflePoint(), 78);
    EXPECT_EQ(form->model().spin(10), 78);
    SimParamRecord file;
    ASSERT_TRUE(ReadRecord(dir / "Sweep.zra", 1, file).ok());
    EXPECT_EQ(file.ShufflePoint(), 78);
    // The title shows the configuration, not the last run's label, and so will the next start:
    // the label is gone from the configuration's file too.
    EXPECT_TRUE(w->windowTitle().trimmed().endsWith(QStringLiteral("Simulator: Sweep"))) << w->windowTitle().toStdString();
    SimSetupRecord setupFile;
    ASSERT_TRUE(ReadRecord(dir / "Sweep.cfa", 1, setupFile).ok());
    EXPECT_EQ(setupFile.Title(), "");
    EXPECT_EQ(multisim::ReadSlot(file, 0), (multisim::Slot{multisim::kShufflePoint, 52, 156, 52})); // the set stays defined
    EXPECT_EQ(labels.size(), 3u);
    w->removeEventFilter(&noActivation);
}

// A batch of two entries plays both with no activation of the start window, each archived once.
TEST_F(StartSimTest, BatchOfTwoNeedsNoActivation)
{
    const char* const names[] = {"First Entry", "Second Entry"};
    for (int i = 0; i < 2; ++i) {
        SimParamRecord param;
        SimSetupRecord setup;
        UserSettingsRecord settings;
        ASSERT_TRUE(CreateConfiguration(dir, names[i], "", settings, param, setup).ok());
        param.setRounds(5'000'000);
        param.setDecks(static_cast<uint8_t>(2 * i + 2));
        ASSERT_TRUE(WriteRecord(dir / (std::string(names[i]) + ".zra"), 1, param).ok());
    }
    Start();
    NoActivation noActivation;
    w->installEventFilter(&noActivation);
    std::vector<int> decksPlayed;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&] {
        decksPlayed.push_back(State().SimParam.Decks());
        launch();
    };

    dialogs.savePath = QString::fromStdString((dir / "two.btc").string());
    RunBatchOf(names);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.said("Batch Complete.") && State().SimRunning == 0; }, 600'000))
        << decksPlayed.size() << " runs; " << dialogs.last();
    EXPECT_EQ(decksPlayed, (std::vector<int>{2, 4}));
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
        EXPECT_EQ(log.Kind(), ArchiveLogRecord::kBatchRun);
        EXPECT_EQ(log.Subtitle(), names[n - 1]);
    }
    EXPECT_FALSE(fs::exists(dir / "sl3.SZP"));
    w->removeEventFilter(&noActivation);
}

// A batch whose first entry carries a MultiSim set of three runs and whose second has none: the
// first entry plays its whole set, each run archived once with its own label, then the batch goes
// on to the second entry; "Batch Complete." comes once, after the fourth run, and no activation of
// the start window is needed on the way. The first entry's configuration is its own again after
// the set, its run label gone from its file too.
TEST_F(StartSimTest, BatchEntryWithAMultiSimSetPlaysTheWholeSetThenTheNextEntry)
{
    const char* const names[] = {"Sweep Entry", "Plain Entry"};
    for (int i = 0; i < 2; ++i) {
        SimParamRecord param;
        SimSetupRecord setup;
        UserSettingsRecord settings;
        ASSERT_TRUE(CreateConfiguration(dir, names[i], "", settings, param, setup).ok());
        param.setRounds(5'000'000);
        param.setShufflePoint(78);
        if (i == 0)
            multisim::WriteSlot(param, 0, {multisim::kShufflePoint, 52, 156, 52});
        ASSERT_TRUE(WriteRecord(dir / (std::string(names[i]) + ".zra"), 1, param).ok());
    }
    Start();
    NoActivation noActivation;
    w->installEventFilter(&noActivation);
    std::vector<std::string> played;
    const auto launch = Entries().cmdsim_click;
    Entries().cmdsim_click = [&] {
        launch();
        played.push_back(TrimField(State().UserSettings.SimName()) + " " + std::to_string(State().SimParam.ShufflePoint()));
    };
    dialogs.messages.clear();
    dialogs.savePath = QString::fromStdString((dir / "sets.btc").string());
    RunBatchOf(names);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.said("Batch Complete.") && State().SimRunning == 0; }, 600'000))
        << played.size() << " runs; " << dialogs.last();
    QApplication::processEvents();

    EXPECT_EQ(played, (std::vector<std::string>{"Sweep Entry 52", "Sweep Entry 104", "Sweep Entry 156", "Plain Entry 78"}));
    EXPECT_EQ(std::count(dialogs.messages.begin(), dialogs.messages.end(), "Batch Complete."), 1);
    EXPECT_EQ(dialogs.last(), "Batch Complete.");
    EXPECT_FALSE(dialogs.said("Simulation Complete."));
    EXPECT_EQ(State().UserSettings.BatchOn(), 0);
    const struct {
        char kind;
        const char* subtitle;
    } archived[] = {
        {ArchiveLogRecord::kMultiSimRun, "Sweep Entry Cards=52"},
        {ArchiveLogRecord::kMultiSimRun, "Sweep Entry Cards=104"},
        {ArchiveLogRecord::kMultiSimRun, "Sweep Entry Cards=156"},
        {ArchiveLogRecord::kBatchRun, "Plain Entry"},
    };
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
        EXPECT_EQ(log.Kind(), archived[n - 1].kind);
        EXPECT_EQ(log.Title(), "sets.btc");
        EXPECT_EQ(log.Subtitle(), archived[n - 1].subtitle);
        EXPECT_EQ(log.Rounds(), 5'000'000.0f);
    }
    EXPECT_FALSE(fs::exists(dir / "sl5.SZP"));

    SimParamRecord param;
    SimSetupRecord setup;
    ASSERT_TRUE(ReadRecord(dir / "Sweep Entry.zra", 1, param).ok());
    ASSERT_TRUE(ReadRecord(dir / "Sweep Entry.cfa", 1, setup).ok());
    EXPECT_EQ(param.ShufflePoint(), 78);
    EXPECT_EQ(setup.Title(), "");
    w->removeEventFilter(&noActivation);
}

// A run that cannot be set up leaves the earlier run's figures on view; the caption and the band
// over the Summary stay with those figures and say that the new configuration did not run.
TEST_F(StartSimTest, RunThatCannotBeSetUpKeepsTheCaptionOfTheFiguresOnView)
{
    Start();
    NewFromSample("Run A");
    TypeRounds("5");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    const QString captionA = stats->windowTitle();
    EXPECT_EQ(captionA, QStringLiteral("Statistics: Run A"));
    const std::string handsA = stats->G2->table().text(2, 1);
    CloseStats(stats);

    // Run B counts with "Custom TC On" ticked and no custom table: the engine cannot set it up.
    NewFromSample("Run B");
    WithoutTheCustomTable();
    TypeRounds("5");
    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    stats = StatsWindow();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 60'000));
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.last().find("holds no custom true-count table"), std::string::npos) << dialogs.last();
    EXPECT_EQ(State().Results->Result004, 5'000'000); // run A's figures
    EXPECT_EQ(stats->G2->table().text(2, 1), handsA);
    EXPECT_EQ(stats->windowTitle(), captionA + QStringLiteral(" (Run B did not run)"));
    EXPECT_EQ(stats->Panel3D2->text(), QStringLiteral("Run A (Run B did not run)")); // the band over the Summary
}

// The caption of the statistics window (the window, and the one shown by the stats tool's
// "View Log") while the figures on view come from the same configuration as a run that cannot be
// set up: the figures are told by their run's archive number and date, which the archive lists.
// "View Log" names whose log it charts, or says that the run on view kept none.
TEST_F(StartSimTest, FiguresOfTheConfigurationThatDidNotRunAreToldByTheirRun)
{
    Start();
    NewFromSample("Walk B");
    State().SimParam.setKeepLog(-1);
    Entries().getcfg();
    TypeRounds("5");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->windowTitle().toStdString(), "Statistics: Walk B");
    const int32_t n = State().UserSettings.ArchiveCount();
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
    const std::string run = "run " + std::to_string(n) + " of " + ArchiveDateText(log.Date()) + " " + ArchiveTimeText(log.Date());

    // The title of the log viewer "View Log" opens over the window, and the messages said instead.
    auto viewLog = [&](frmsimout* window) {
        std::string title;
        QTimer::singleShot(0, [&title] {
            if (QWidget* viewer = QApplication::activeModalWidget(); viewer && viewer->objectName() == "frmKLog") {
                title = viewer->windowTitle().toStdString();
                viewer->close();
            }
        });
        dialogs.messages.clear();
        window->findChild<QAction*>(QStringLiteral("View Log"))->trigger();
        QApplication::processEvents();
        return title;
    };
    EXPECT_EQ(viewLog(stats), "View Log: Walk B, " + run);
    EXPECT_TRUE(dialogs.messages.empty());
    CloseStats(stats);

    // The same configuration again, now unable to run.
    WithoutTheCustomTable();
    Click("SBar", "Start Sim");
    stats = StatsWindow();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 60'000));
    QApplication::processEvents();
    EXPECT_EQ(stats->windowTitle().toStdString(), "Statistics: Walk B, " + run + " (Walk B did not run)");
    EXPECT_EQ(stats->Panel3D2->text().toStdString(), "Walk B, " + run + " (Walk B did not run)");
    EXPECT_EQ(viewLog(stats), "View Log: Walk B, " + run) << "the log of the figures on view";
    CloseStats(stats);

    // A run that kept no log says so, and charts nobody's log.
    NewFromSample("No Log");
    State().SimParam.setKeepLog(0);
    Entries().getcfg();
    TypeRounds("5");
    stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(viewLog(stats), "");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"This run kept no log: \"Keep a log\" was off in its set-up."});
}

// A log whose running total moves, between two rounds, by more than the run on view can win or
// lose in a round is refused by its name when View Log charts it; the run's own log is charted.
TEST_F(StartSimTest, ALogStepLargerThanTheRunsLargestRoundIsRefused)
{
    Start();
    NewFromSample("Walk Log");
    State().SimParam.setKeepLog(-1);
    Entries().getcfg();
    TypeRounds("1");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    const fs::path log = dir / "KLog.ZR";
    std::string sound;
    ASSERT_TRUE(ReadWholeFile(log, sound).ok());
    ASSERT_EQ(sound.size(), 4'000'000u);

    auto viewLog = [&](bool& charted) {
        charted = false;
        QTimer::singleShot(0, [&charted] {
            if (auto* viewer = qobject_cast<frmKLog*>(QApplication::activeModalWidget())) {
                charted = viewer->DrawLogChart();
                viewer->close();
            }
        });
        dialogs.messages.clear();
        State().LastMessage.clear();
        stats->findChild<QAction*>(QStringLiteral("View Log"))->trigger();
        QApplication::processEvents();
        std::string said = State().LastMessage;
        for (const std::string& m : dialogs.messages)
            said += "\n" + m;
        return said;
    };
    bool charted = false;
    EXPECT_EQ(viewLog(charted), "");
    EXPECT_TRUE(charted);

    // Round 5,000 raised by 10,000,000 units (the record is in tenths of a unit).
    std::string spiked = sound;
    int32_t v;
    std::memcpy(&v, spiked.data() + 4 * 4999, 4);
    v += 100'000'000;
    std::memcpy(spiked.data() + 4 * 4999, &v, 4);
    ASSERT_TRUE(WriteFileAtomic(log, spiked).ok());
    const std::string said = viewLog(charted);
    EXPECT_FALSE(charted);
    EXPECT_NE(said.find("KLog.ZR is damaged: its running total moves by "), std::string::npos) << said;
    EXPECT_NE(said.find("in round 5,000,"), std::string::npos) << said;
    CloseStats(stats);
}

// A first run that cannot be set up leaves no earlier figures: the window shows the run's own
// empty figures under its own name, not as an earlier run's.
TEST_F(StartSimTest, FirstRunThatCannotBeSetUpIsNamedForItself)
{
    Start();
    NewFromSample("Run B");
    WithoutTheCustomTable();
    TypeRounds("5");
    ASSERT_EQ(State().Results->Result004, 0);
    Click("SBar", "Start Sim");
    frmsimout* stats = StatsWindow();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 60'000));
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_NE(dialogs.last().find("holds no custom true-count table"), std::string::npos) << dialogs.last();
    EXPECT_EQ(stats->windowTitle().toStdString(), "Statistics: Run B");
    EXPECT_EQ(stats->Panel3D2->text().toStdString(), "Run B");
}

// The earlier run's figures that stay on view after a run that cannot be set up are shown with
// that run's own set-up, not the new configuration's: its stop and progress, its seats'
// strategies and the figures that depend on its hands per hour are those the window showed
// before. A report would mix the two runs and is refused.
TEST_F(StartSimTest, EarlierFiguresKeepTheirOwnSetUp)
{
    Start();
    NewFromSample("Run A");
    TypeRounds("5");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    auto texts = [](const StatsGrid* g) {
        std::vector<std::string> out;
        const TableModel& t = g->table();
        for (int r = 0; r < t.rows(); ++r)
            for (int c = 0; c < t.cols(); ++c)
                out.push_back(t.text(r, c));
        return out;
    };
    const std::vector<std::string> statusA = texts(stats->G4), summaryA = texts(stats->G2), seatsA = texts(stats->G2b);
    ASSERT_EQ(stats->G4->table().text(1, 0), "Stop at: 5,000,000");
    CloseStats(stats);

    // Run B: more rounds, twice the hands per hour, another betting strategy, and "Custom TC On"
    // without a custom table, which the engine cannot set up.
    NewFromSample("Run B");
    State().SimSetup.setBetStrat(0, 30001);
    State().SimSetup.setBetStratName(0, "Spread of B");
    Entries().getcfg(); // with the seat's strategy on the pages
    WithoutTheCustomTable();
    TypeRounds("10");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->model().setSpin(1, 200));
    // The window is named for the figures on view already while the run's end is told.
    struct TitleAtMessage : test::FakeDialogs {
        std::vector<std::string> titles;
        void message(QWidget* owner, const QString& text) override
        {
            FakeDialogs::message(owner, text);
            if (frmsimout* s = StatsWindow())
                titles.push_back(s->windowTitle().toStdString());
        }
    } told;
    SetDialogService(&told);
    Click("SBar", "Start Sim");
    stats = StatsWindow();
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return State().SimRunning == 0; }, 60'000));
    QApplication::processEvents();
    SetDialogService(&dialogs);
    EXPECT_EQ(told.titles, std::vector<std::string>{"Statistics: Run A (Run B did not run)"});
    ASSERT_EQ(State().SimParam.HandsPerHour(), 200);
    ASSERT_EQ(State().SimSetup.BetStratName(0), "Spread of B");
    EXPECT_EQ(texts(stats->G4), statusA);
    EXPECT_EQ(texts(stats->G2), summaryA);
    EXPECT_EQ(texts(stats->G2b), seatsA);

    for (const char* tool : {"Reports", "Parameters"}) {
        dialogs.messages.clear();
        State().LastMessage.clear();
        stats->findChild<QAction*>(QString::fromUtf8(tool))->trigger();
        ASSERT_FALSE(dialogs.messages.empty()) << tool;
        EXPECT_EQ(dialogs.last(), "The figures on view are those of Run A (Run B did not run), and the set-up "
                                           "open is that of Run B: the two would be given together. Open the run of "
                                           "Run A from Archives to see its figures with its own set-up.");
    }
}

// The start window's checks come first: no run without an open configuration, and team play
// entries that do not add up to 100 % stop the launch.
TEST_F(StartSimTest, StartChecksStopTheLaunch)
{
    Start();
    Click("SBar", "Start Sim");
    EXPECT_EQ(dialogs.last(), "Must Open or create a New configuration first.");
    EXPECT_NE(w->Dispatcher().CurrentCommand, "Start Sim"); // the refused command does not count
    EXPECT_EQ(StatsWindow(), nullptr);

    NewFromSample("Team Run");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    form->model().setEnabled("optTeam", -1, true);
    form->model().setChecked("optTeam", true);
    for (int c = 1; c <= 5; ++c)
        form->model().setCell("G10", 1, c, c == 1 ? "60" : "10"); // 100 %
    form->model().setCell("G10", 1, 5, "5");                      // 95 %
    Click("SBar", "Start Sim");
    EXPECT_EQ(dialogs.last(), "When using Team Play, the Number of Rounds to entry must total 100%");
    EXPECT_EQ(State().SimParam.TeamGrid(4), 5); // stored all the same
    EXPECT_EQ(State().SimRunning, 0);
    EXPECT_EQ(StatsWindow(), nullptr);

    // A cell beyond the field's range is named as such.
    form->model().setCell("G10", 1, 5, "40000");
    Click("SBar", "Start Sim");
    EXPECT_EQ(dialogs.last(), "Team Play: \"40000\" is out of range for the rounds to entry.");
    EXPECT_EQ(State().SimParam.TeamGrid(0), 60); // the others are stored all the same
    EXPECT_EQ(State().SimRunning, 0);

    // "Start Gen", the index generator's start: with Team Play off its cells are not checked; the
    // set-up is checked, a snapshot of it kept, the strategy number chosen and the index window
    // shown (here a stand-in that notes what it found; the window has tests of its own).
    form->model().setChecked("optTeam", false);
    form->model().setCell("G10", 1, 4, "x4");
    for (int i = 0; i <= 7; ++i)
        form->model().setChecked("optIndOpt", i, false); // no risk-averse pre-simulation
    form->model().setChecked("optIndOpt", 3, true);       // the insurance index: something to generate
    int shown = 0;
    Entries().frmInd = [&] {
        ++shown;
        EXPECT_EQ(State().SkipSimActivate, -1);
        EXPECT_TRUE(fs::exists(dir / "temp.zra"));
        EXPECT_TRUE(fs::exists(dir / "temp.cfa"));
    };
    // A modified shoe cannot be dealt as single deck and shoe.
    form->model().setChecked("optx", 103, true);
    form->model().setChecked("optSets", 1, true);
    State().SimParam.setSimType(3);
    Click("SBar", "Start Sim");
    EXPECT_EQ(dialogs.last(), "You cannot specify the Shoe && SD option with a modified deck.");
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(fs::exists(dir / "temp.zra"));
    form->model().setChecked("optx", 103, false);
    form->model().setChecked("optSets", 1, false);

    // A strategy of the name to create exists: the user is asked; No ends the start.
    StrategyRecord taken;
    taken.setStrategyName("Taken Name");
    ASSERT_TRUE(WriteRecord(dir / "RUZ150.dat", 1, taken));
    form->model().setChecked("optCreate", true);
    form->model().setText("Text3", "Taken Name");
    dialogs.yes = false;
    State().SimParam.setSimType(3);
    Click("SBar", "Start Sim");
    ASSERT_FALSE(dialogs.questions.empty());
    EXPECT_EQ(dialogs.questions.back(), "Strategy Taken Name already exists. Do you wish to overwrite it?");
    EXPECT_EQ(dialogs.last(), "ZeZurir terminated.");
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(fs::exists(dir / "temp.zra"));

    dialogs.yes = true;
    State().SimParam.setSimType(3);
    Click("SBar", "Start Sim");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(State().IndexStrategyNumber, 150);
    EXPECT_EQ(State().SkipSimActivate, 0);
    EXPECT_EQ(State().SimRunning, 0);
    EXPECT_EQ(StatsWindow(), nullptr);
    // A new name takes the next user strategy number.
    const int16_t last = State().UserSettings.LastUserStratNo();
    form->model().setText("Text3", "Fresh Name");
    State().SimParam.setSimType(3);
    Click("SBar", "Start Sim");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(State().IndexStrategyNumber, last + 1);
}

// "Start Gen" makes the index window's own start checks before anything is written or asked: a
// start card too near the shuffle point, or a shoe of too many or too few cards, is refused
// without the overwrite question; the user's generated strategy of the name to create keeps every
// index, no strategy is started and no index report is filed in the archive. The last start card
// the shoe takes goes on to the question and the index window.
TEST_F(StartSimTest, IndexGeneratorStartRefusedBeforeItAsksOrWritesAnything)
{
    // Each refusal is said, however soon it follows the same one.
    static double clock = 0;
    SetMessageClock([] { return clock += 10; });
    struct ClockBack {
        ~ClockBack() { SetMessageClock({}); }
    } clockBack;
    Start();
    NewFromSample("Gen Refused");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i <= 7; ++i)
        form->model().setChecked("optIndOpt", i, false);
    form->model().setChecked("optIndOpt", 3, true); // the insurance index: something to generate
    form->model().setChecked("optCreate", true);
    form->model().setText("Text3", "Taken Name");
    // The user's strategy of that name, generated before: its indexes are its own.
    StrategyRecord taken;
    taken.setStrategyName("Taken Name");
    for (int t = 0; t < 11; ++t)
        for (int k = 0; k < 11; ++k)
            taken.setIndexTables(0, 1, k, t, static_cast<int16_t>(k - t));
    ASSERT_TRUE(WriteRecord(dir / "RUZ150.dat", 1, taken));
    auto bytesOf = [](const fs::path& file) {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(file, b).ok()) << file;
        return b;
    };
    const std::string strategyBefore = bytesOf(dir / "RUZ150.dat");
    int shown = 0;
    Entries().frmInd = [&] { ++shown; };

    // The largest start card this shoe takes, as the index window reckons it.
    form->StoreConfig();
    SimParamRecord probe = State().SimParam;
    ASSERT_EQ(probe.Decks(), 6);
    const float dealt = ind::DealtFraction(probe.ShufflePoint(), probe.Decks());
    int lastTaken = -1;
    for (int card = 0; card <= 400; ++card) {
        probe.setIndexStartCard(static_cast<int16_t>(card));
        if (ind::CheckShoe(probe, dealt).ok())
            lastTaken = card;
    }
    ASSERT_GT(lastTaken, 0);
    ASSERT_LT(lastTaken, 300);

    const int16_t counter = State().UserSettings.LastUserStratNo();
    const struct {
        int startCard;
        int cards, tenCards; // the Shoe Contents table: each of ace to nine, the ten-value cards
        const char* refusal; // nullptr: taken
    } cases[] = {
        {300, 24, 96, "The Starting Card is too high."},
        {lastTaken + 1, 24, 96, "The Starting Card is too high."},
        {0, 24, 201, "Cannot specify more than 416 cards."}, // 417
        {0, 3, 8, "Cannot specify fewer than 36 cards."},    // 35
        {0, 24, 200, nullptr},                                // 416
        {lastTaken, 24, 96, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.startCard) + " / " + std::to_string(c.cards) + " / " + std::to_string(c.tenCards));
        ASSERT_TRUE(form->model().setSpin(19, c.startCard));
        for (int v = 0; v < 10; ++v)
            form->model().setCell("GShoe", 2, v, std::to_string(v == 9 ? c.tenCards : c.cards));
        dialogs.messages.clear();
        dialogs.questions.clear();
        State().SimParam.setSimType(3);
        Click("SBar", "Start Sim");
        if (c.refusal) {
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.refusal});
            EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
            EXPECT_EQ(shown, 0);
        } else {
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0], "Strategy Taken Name already exists. Do you wish to overwrite it?");
            EXPECT_EQ(shown, 1);
            shown = 0;
            EXPECT_EQ(State().IndexStrategyNumber, 150);
        }
        // Nothing written: the strategy as it was, no new one, no report in the archive.
        EXPECT_TRUE(bytesOf(dir / "RUZ150.dat") == strategyBefore) << "the user's strategy was changed";
        EXPECT_EQ(State().UserSettings.LastUserStratNo(), counter);
        EXPECT_TRUE(ArchiveNumbersInFolder(dir).empty());
        EXPECT_FALSE(ExistsInFolder(dir, kArchiveLogFileName));
    }
}

// Start Gen refuses Burn Cards its runs (the risk-averse pre-simulation, the automatic simulation of
// the generated strategy) would refuse before it asks whether to overwrite the strategy of the name
// to create, as it makes its other checks: one deck dealt to its end (Shuffle Point/Cards 0) burns at
// most 34 cards on the Standard simulator's table. A generation that launches no run is not judged
// by them; 34 burn cards are taken.
TEST_F(StartSimTest, StartGenRefusesBurnCardsBeforeItAsks)
{
    Start();
    setup::SetupForm* form = NewIndexGeneration("Gen Burn");
    ASSERT_NE(form, nullptr);
    setup::SetupModel& m = form->model();
    ASSERT_TRUE(m.setSpin(0, 1));
    ASSERT_TRUE(m.setSpin(10, 0));
    InsuranceIndexAlone(m);
    m.setChecked("optCreate", true);
    m.setText("Text3", "Taken Name");
    StrategyRecord taken;
    taken.setStrategyName("Taken Name");
    ASSERT_TRUE(WriteRecord(dir / "RUZ150.dat", 1, taken));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(dir / "RUZ150.dat", before).ok());
    int shown = 0;
    Entries().frmInd = [&shown] { ++shown; };

    const std::string refusal = "Burn Cards is 40, more than the 34 cards a shoe of 52 cards can burn and still deal "
                                "a round at this table. Lower Burn Cards on the Setup page and start again.";
    const struct {
        const char* what;
        int option; // the box of the run the generation launches (RA Indexes, Auto Sim), -1 none
        int burn;
        bool refused;
    } cases[] = {
        {"pre-simulation", 0, 40, true},
        {"automatic simulation", 7, 40, true},
        {"no run", -1, 40, false},
        {"pre-simulation within the shoe", 0, 34, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.setChecked("optIndOpt", 0, c.option == 0);
        m.setChecked("optIndOpt", 7, c.option == 7);
        ASSERT_TRUE(m.setSpin(12, c.burn));
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.yes = false; // asked, the user keeps the strategy: the generation ends there
        Click("SBar", "Start Sim");
        if (c.refused) {
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{refusal});
            EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
        } else {
            EXPECT_EQ(dialogs.questions,
                      std::vector<std::string>{"Strategy Taken Name already exists. Do you wish to overwrite it?"});
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{"ZeZurir terminated."});
        }
        EXPECT_EQ(shown, 0);
        std::string after;
        ASSERT_TRUE(ReadWholeFile(dir / "RUZ150.dat", after).ok());
        EXPECT_TRUE(after == before);
    }
}

// A pre-simulation its launch refuses (the Standard simulator plays no custom bonus) gives the
// configuration back exactly, in memory, on the pages and in its files: Rounds of 7,500,000 (not
// whole millions), and the engine switch a file holds, which a pre-simulation that ran clears.
TEST_F(StartSimTest, ARefusedPreSimulationGivesTheConfigurationBackExactly)
{
    Start();
    setup::SetupForm* form = NewIndexGeneration("RA Refused");
    ASSERT_NE(form, nullptr);
    TypeRounds("7.5");
    form->model().raise("SSInd", 1); // Illustrious 18
    form->model().setChecked("optIndOpt", 0, true); // RA Indexes
    form->model().setChecked("optCreate", true);
    form->model().setText("Text3", "RA Refused");
    // A custom bonus, as the Custom Rules window enables it, and the engine switch as a file of the
    // configuration may hold it.
    State().SimParam.setCustomRuleChecks(0, -1);
    State().SimParam.setEngineSwitch(-1);
    Click("mnuFile", "save");
    const fs::path zra = dir / "RA Refused.zra", cfa = dir / "RA Refused.cfa";
    std::string zraBefore, cfaBefore;
    ASSERT_TRUE(ReadWholeFile(zra, zraBefore).ok());
    ASSERT_TRUE(ReadWholeFile(cfa, cfaBefore).ok());
    const SimParamRecord paramBefore = State().SimParam;
    const SimSetupRecord setupBefore = State().SimSetup;
    ASSERT_EQ(paramBefore.Rounds(), 7.5e6);
    ASSERT_EQ(paramBefore.EngineSwitch(), -1);
    const std::string roundsShown = form->model().text("Text2");
    int runs = 0, shown = 0;
    Entries().frmsimout = [&runs](bool) { ++runs; };
    Entries().frmInd = [&shown] { ++shown; };

    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Sorry, Custom Bonuses are only supported by the Index Generator, Multi-Tracking "
                                       "and Real Shuffle simulators. Return to the Setup page and change the simulator to "
                                       "Multi-Tracking."});
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(State().SimParam == paramBefore);
    EXPECT_TRUE(State().SimSetup == setupBefore);
    EXPECT_EQ(State().SimParam.Rounds(), 7.5e6);
    EXPECT_EQ(State().SimParam.EngineSwitch(), -1);
    EXPECT_EQ(form->model().listIndex("cmbSim"), 3);
    EXPECT_EQ(form->model().text("Text2"), roundsShown);
    std::string zraAfter, cfaAfter;
    ASSERT_TRUE(ReadWholeFile(zra, zraAfter).ok());
    ASSERT_TRUE(ReadWholeFile(cfa, cfaAfter).ok());
    EXPECT_TRUE(zraAfter == zraBefore);
    EXPECT_TRUE(cfaAfter == cfaBefore);
    // Nothing is left kept to put back at the next start.
    EXPECT_FALSE(ExistsInFolder(dir, KeptFileName(Keeper::Generation)));
}

// Start Gen's own runs (the risk-averse pre-simulation, the automatic simulation of the strategy)
// deal burn cards below the shuffle point as the start of every run has them: Burn Cards 100 on six
// decks with Shuffle Point/Cards 78 come down to 77 when the page stores them, said once between the
// save and Start Gen, the run plays 77 (in memory and in
// the file the engine reads), and once the generation has given the configuration back the
// snapshot, the pages, memory and the file all hold 77, with no run of its own too. Burn Cards 77
// play as set, unsaid.
TEST_F(StartSimTest, StartGenRunsDealBurnCardsBelowTheShufflePointToldOnce)
{
    Start();
    setup::SetupForm* form = NewStrategyCreation("Gen Point", "10", -1);
    ASSERT_NE(form, nullptr);
    setup::SetupModel& m = form->model();
    ASSERT_TRUE(m.setSpin(0, 6));
    ASSERT_TRUE(m.setSpin(10, 78));
    const fs::path zra = dir / "Gen Point.zra";
    auto burnIn = [](const fs::path& file) {
        SimParamRecord p;
        EXPECT_TRUE(ReadRecord(file, 1, p).ok()) << file;
        return static_cast<int>(p.BurnCards());
    };
    struct Played {
        bool preSim;
        int memory, file;
    };
    std::vector<Played> played;
    Entries().frmsimout = [&](bool) {
        played.push_back({State().IndexGenRun == -1, State().SimParam.BurnCards(), burnIn(zra)});
        State().SimRunning = 0;
    };
    Entries().frmInd = [this] { StandInIndexWindow(); };
    const std::string told = "Burn Cards was 100, not fewer than the 78 cards of Shuffle Point/Cards; it is now 77.";
    const struct {
        const char* what;
        int option; // RA Indexes (0) or Auto Sim (7); -1 neither
        int burn, after;
        bool said;
    } cases[] = {
        {"pre-simulation", 0, 100, 77, true},
        {"automatic simulation", 7, 100, 77, true},
        {"pre-simulation, burn cards below the shuffle point", 0, 77, 77, false},
        {"automatic simulation, burn cards below the shuffle point", 7, 77, 77, false},
        {"no run of its own", -1, 100, 77, true},
        {"no run of its own, burn cards below the shuffle point", -1, 77, 77, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m.setChecked("optIndOpt", 0, c.option == 0);
        m.setChecked("optIndOpt", 7, c.option == 7);
        ASSERT_TRUE(m.setSpin(12, c.burn));
        played.clear();
        dialogs.messages.clear();
        // The page's store brings them down and says so; Start Gen says it no more.
        form->SaveConfig();
        Click("SBar", "Start Sim");
        EXPECT_EQ(dialogs.messages, c.said ? std::vector<std::string>{told} : std::vector<std::string>{});
        ASSERT_EQ(played.size(), c.option < 0 ? 0u : 1u) << dialogs.last();
        for (const Played& p : played) {
            EXPECT_EQ(p.preSim, c.option == 0);
            EXPECT_EQ(p.memory, c.after);
            EXPECT_EQ(p.file, c.after);
        }
        EXPECT_EQ(burnIn(dir / "temp.zra"), c.after);
        EXPECT_EQ(m.spin(12), c.after);
        EXPECT_EQ(State().SimParam.BurnCards(), c.after);
        EXPECT_EQ(burnIn(zra), c.after);
    }
}

// A risk-averse generation whose pre-simulation ran gives the configuration back in its files as
// in memory: Rounds of 7,500,000 (not the whole millions the run leaves) and the engine switch a
// file may hold (which the run clears) are back in the file, with the automatic simulation after it
// or without; the whole record is memory's, and nothing is left kept to put back.
TEST_F(StartSimTest, APreSimulationThatRanLeavesTheRoundsAndEngineSwitchInTheFile)
{
    Start();
    setup::SetupForm* form = NewStrategyCreation("RA Rounds", "7.5", 0); // RA Indexes
    ASSERT_NE(form, nullptr);
    setup::SetupModel& m = form->model();
    const fs::path zra = dir / "RA Rounds.zra";
    int preSims = 0;
    Entries().frmsimout = [&](bool) {
        preSims += State().IndexGenRun == -1;
        State().SimRunning = 0;
    };
    Entries().frmInd = [this] { StandInIndexWindow(); };
    for (const bool autoSim : {false, true}) {
        SCOPED_TRACE(autoSim ? "with Auto Sim" : "without Auto Sim");
        m.setChecked("optIndOpt", 7, autoSim);
        State().SimParam.setEngineSwitch(-1); // as a file of the configuration may hold it
        form->SaveConfig();
        SimParamRecord before;
        ASSERT_TRUE(ReadRecord(zra, 1, before).ok());
        ASSERT_EQ(before.Rounds(), 7.5e6);
        ASSERT_EQ(before.EngineSwitch(), -1);
        preSims = 0;
        dialogs.messages.clear();
        Click("SBar", "Start Sim");
        ASSERT_EQ(preSims, 1) << dialogs.last();
        EXPECT_EQ(State().SimParam.Rounds(), 7.5e6);
        EXPECT_EQ(State().SimParam.EngineSwitch(), -1);
        SimParamRecord file, snapshot;
        ASSERT_TRUE(ReadRecord(zra, 1, file).ok());
        ASSERT_TRUE(ReadRecord(dir / "temp.zra", 1, snapshot).ok());
        EXPECT_EQ(file.Rounds(), 7.5e6);
        EXPECT_EQ(file.EngineSwitch(), -1);
        EXPECT_TRUE(file == State().SimParam);
        EXPECT_TRUE(file == snapshot);
        EXPECT_FALSE(ExistsInFolder(dir, KeptFileName(Keeper::Generation)));
    }
}

// Start Gen with Auto Sim writes the configuration's files back from its snapshot at the end. When
// they cannot be written then (the seat file cannot be replaced), the copy kept of them stays on
// disk for the next start and the message says so by name; the configuration is open as it was
// before the generation. Once the file can be written, the user's save drops the copy. Written back
// as it should be, nothing is left kept.
TEST_F(StartSimTest, StartGenKeepsItsCopyWhenTheFilesCannotBeWrittenBack)
{
    Start();
    const std::string name = "Gen Unwritten";
    setup::SetupForm* form = NewStrategyCreation(name, "10", 7); // Auto Sim
    ASSERT_NE(form, nullptr);
    setup::SetupModel& m = form->model();
    ASSERT_TRUE(m.setSpin(10, 100));
    const fs::path zra = dir / (name + ".zra");
    const fs::path blocker = dir / (name + ".cfa.part");
    bool block = false;
    int autoSims = 0;
    Entries().frmsimout = [&](bool) {
        autoSims += State().AutoSimAfter == -1;
        // The disk refuses the configuration's files from here on.
        if (block)
            fs::create_directories(blocker);
        State().SimRunning = 0;
    };
    Entries().frmInd = [this] { StandInIndexWindow(); };
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the write back fails" : "written back");
        block = fails;
        form->SaveConfig();
        ASSERT_FALSE(ExistsInFolder(dir, KeptFileName(Keeper::Generation)));
        autoSims = 0;
        dialogs.messages.clear();
        Click("SBar", "Start Sim");
        ASSERT_EQ(autoSims, 1) << dialogs.last();
        SimParamRecord snapshot;
        ASSERT_TRUE(ReadRecord(dir / "temp.zra", 1, snapshot).ok());
        EXPECT_TRUE(State().SimParam == snapshot);
        EXPECT_EQ(m.spin(10), 100);
        std::vector<ConfigFilesCopy> kept;
        ASSERT_TRUE(ReadKeptOnDisk(dir, Keeper::Generation, kept).ok());
        if (!fails) {
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
            EXPECT_TRUE(kept.empty());
            SimParamRecord file;
            ASSERT_TRUE(ReadRecord(zra, 1, file).ok());
            EXPECT_TRUE(file == snapshot);
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.last();
        EXPECT_TRUE(ToldNotPutBackButOpen(dialogs.messages[0], name));
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].name, name);
        // The files hold the automatic simulation's state, not what the user had.
        SimParamRecord file;
        ASSERT_TRUE(ReadRecord(zra, 1, file).ok());
        EXPECT_FALSE(file == snapshot);

        fs::remove_all(blocker);
        block = false;
        Click("mnuFile", "save");
        EXPECT_FALSE(ExistsInFolder(dir, KeptFileName(Keeper::Generation)));
        ASSERT_TRUE(ReadRecord(zra, 1, file).ok());
        EXPECT_EQ(file.ShufflePoint(), 100);
        EXPECT_EQ(file.SimType(), snapshot.SimType());
    }
    fs::remove_all(blocker);
}

// The generated strategy's automatic simulation refused at its launch (the index window was left
// without generating, so there is no strategy to simulate) on a configuration with a MultiSim set:
// the files the set's first run kept are not written back later. The user then sets Standard,
// Burn Cards 10 and 5 million rounds and saves; File > Exit keeps what the user saved, and the
// configuration reopens so.
TEST_F(StartSimTest, ARefusedRunOfTheIndexGeneratorLeavesNothingToBeWrittenBackOverWhatTheUserSaves)
{
    Start();
    setup::SetupForm* form = NewStrategyCreation("Auto Walk", "10", 7); // Auto Sim
    ASSERT_NE(form, nullptr);
    setup::SetupModel& m = form->model();
    // A MultiSim set of two runs: DAS off and on.
    multisim::WriteSlot(State().SimParam, 0, {multisim::kDAS});
    Entries().StoreConfig();
    ASSERT_EQ(MultiSimCount(State().SimParam), 2);
    Click("mnuFile", "save");
    Entries().frmInd = [] {}; // the user leaves the index window without generating
    int runs = 0;
    Entries().frmsimout = [&runs](bool) { ++runs; };

    dialogs.messages.clear();
    Click("SBar", "Start Sim");
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind("The playing strategy of Seat #1, ", 0), 0u) << dialogs.messages[0];
    EXPECT_NE(dialogs.messages[0].find("cannot be used"), std::string::npos) << dialogs.messages[0];
    const fs::path zra = dir / "Auto Walk.zra", cfa = dir / "Auto Walk.cfa";
    std::string zraNow, snapshot;
    ASSERT_TRUE(ReadWholeFile(zra, zraNow).ok());
    ASSERT_TRUE(ReadWholeFile(dir / "temp.zra", snapshot).ok());
    EXPECT_TRUE(zraNow == snapshot);
    for (Keeper k : {Keeper::Set, Keeper::Generation, Keeper::Batch})
        EXPECT_FALSE(ExistsInFolder(dir, KeptFileName(k))) << KeptFileName(k);

    // The user goes on: Standard, Burn Cards 10, 5 million rounds, saved; then File > Exit.
    ASSERT_TRUE(m.setListIndex("cmbSim", -1, 0));
    ASSERT_TRUE(m.setSpin(12, 10));
    TypeRounds("5");
    Click("mnuFile", "save");
    std::string zraSaved, cfaSaved;
    ASSERT_TRUE(ReadWholeFile(zra, zraSaved).ok());
    ASSERT_TRUE(ReadWholeFile(cfa, cfaSaved).ok());
    const int16_t userPlay = State().SimSetup.PlayStrat(0);
    Click("mnuFile", "exit");
    std::string zraLeft, cfaLeft;
    ASSERT_TRUE(ReadWholeFile(zra, zraLeft).ok());
    ASSERT_TRUE(ReadWholeFile(cfa, cfaLeft).ok());
    EXPECT_TRUE(zraLeft == zraSaved);
    EXPECT_TRUE(cfaLeft == cfaSaved);

    Restart();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    Click("mnuFile", "Open Previous");
    setup::SetupModel& again = StartWindowSetupForm()->model();
    EXPECT_EQ(again.listIndex("cmbSim"), 0);
    EXPECT_EQ(again.spin(12), 10);
    EXPECT_EQ(State().SimParam.Rounds(), 5e6);
    EXPECT_EQ(State().SimParam.SimType(), 0);
    EXPECT_EQ(State().SimSetup.PlayStrat(0), userPlay);
}

// One rule for one-line names: a name pasted into the Indexes page's Strategy box with a tab or
// another control character is stored with a blank in its place, the index generator's strategy
// gets the same name, the next generation under that name finds it (and asks before overwriting
// it) instead of making another, and Show finds it. The index window runs on a stand-in engine.
TEST_F(StartSimTest, APastedControlCharacterLeavesOneNameTheGeneratorAndShowFind)
{
    // The Modify Tables window that Show opens: a stand-in that notes the strategy it was given.
    int16_t shownStrategy = 0;
    Entries().frmmodify = [&shownStrategy] { shownStrategy = State().PlayStratNo[0]; };
    Start();
    NewFromSample("Gen Names");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    for (int i = 0; i <= 7; ++i)
        form->model().setChecked("optIndOpt", i, false);
    form->model().setChecked("optIndOpt", 3, true); // the insurance index: quick, and something to generate
    form->model().setChecked("optCreate", true);
    testing::FakeIndexEngine engine;
    Entries().frmInd = [&engine] {
        frmInd window(State(), QApplication::activeWindow(), [&engine](std::string*) -> IZrG* { return &engine; });
        QTimer::singleShot(0, &window, [&window] {
            window.Form_Activate();
            window.cmdExit->click();
        });
        window.exec();
    };
    auto* box = Find<QLineEdit>("Text3");
    ASSERT_NE(box, nullptr);
    auto startGen = [&] {
        State().SimParam.setSimType(3);
        Click("SBar", "Start Sim");
    };

    const struct {
        const char* pasted;
        const char* name; // as stored and shown
    } cases[] = {
        {"Walk\tTab", "Walk Tab"},
        {"Walk\x0bVertical\x0c", "Walk Vertical"},
        {"\tWalk\r\nBreak\r\n", "Walk  Break"},
        {"Walk\x7f" "Delete\x01", "Walk Delete"},
        {"Walk\x1f\x1eUnits", "Walk  Units"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
        box->setFocus();
        box->selectAll();
        box->paste();
        QApplication::processEvents();
        EXPECT_EQ(form->model().text("Text3").find_first_of("\t\r\n\x0b\x0c\x7f\x01\x1e\x1f"), std::string::npos);

        // The first generation makes a strategy under the name as stored.
        const int16_t counter = State().UserSettings.LastUserStratNo();
        dialogs.messages.clear();
        dialogs.questions.clear();
        startGen();
        EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
        const int16_t made = State().IndexStrategyNumber;
        EXPECT_GT(made, counter);
        EXPECT_EQ(State().UserSettings.LastUserStratNo(), made);
        EXPECT_EQ(TrimField(State().SimParam.IndexStrategyName()), c.name);
        StrategyRecord written;
        ASSERT_TRUE(ReadRecord(StrategyPath(dir, made), 1, written));
        EXPECT_EQ(written.StrategyName(), c.name);

        // The second finds it: it asks, and takes the same number.
        dialogs.questions.clear();
        startGen();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0], std::string("Strategy ") + c.name + " already exists. Do you wish to overwrite it?");
        EXPECT_EQ(State().IndexStrategyNumber, made);
        EXPECT_EQ(State().UserSettings.LastUserStratNo(), made);

        // Show finds it.
        shownStrategy = 0;
        dialogs.messages.clear();
        auto* show = Find<QAbstractButton>("SSShow");
        ASSERT_NE(show, nullptr);
        ASSERT_TRUE(show->isEnabled());
        show->click();
        QApplication::processEvents();
        EXPECT_EQ(shownStrategy, made) << dialogs.last();
        for (const std::string& m : dialogs.messages)
            EXPECT_EQ(m.find("not found"), std::string::npos) << m;
    }
}

// Risk-averse indexes from the start window's own "Start Gen", as a user makes them: a new
// configuration from the sample set to ZeZurir and 10 million rounds, Illustrious 18, "RA Indexes"
// ticked and a strategy to create. The flat-bet pre-simulation plays in the modal statistics
// window (shortened here to five million rounds through the window's entry, the one thing the test
// changes: enough for the tables' advantage to rise with the count every time) and says nothing of
// a completed simulation; closing that window while the start window
// stands aside does not end the program; the index window then generates on the engine libraries
// with the tables the pre-simulation measured, writes the strategy and files its report; and the
// configuration is the user's again, in memory, on the pages and in its files. An aborted
// pre-simulation is followed by the generation all the same once its window is closed.
TEST_F(StartSimTest, RiskAverseIndexesGoOnFromThePreSimulationToTheStrategy)
{
    static double clock = 0;
    SetMessageClock([] { return clock += 10; }); // every message said, however soon it follows
    struct ClockBack {
        ~ClockBack() { SetMessageClock({}); }
    } clockBack;
    WireEntries();
    Start();
    NewFromSample("RA Gen");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    Find<QComboBox>("cmbSim")->setCurrentIndex(3); // ZeZurir
    QApplication::processEvents();
    ASSERT_EQ(w->Tool("SBar", "Start Sim")->text(), QStringLiteral("Start Gen"));
    TypeRounds("10");
    form->model().raise("SSInd", 1); // Illustrious 18
    form->model().setChecked("optIndOpt", 0, true); // RA Indexes
    form->model().setChecked("optCreate", true);
    QTest::keyClicks(Find<QLineEdit>("Text3"), QStringLiteral("RA Walk"));
    form->SaveConfig();
    const fs::path zra = dir / "RA Gen.zra", cfa = dir / "RA Gen.cfa";
    SimSetupRecord userSetup;
    ASSERT_TRUE(ReadRecord(cfa, 1, userSetup).ok());
    const int16_t userBet = userSetup.BetStrat(0), userPlay = userSetup.PlayStrat(0);
    ASSERT_NE(userBet, kFlatBetStrategy);

    // Nothing may ask the program to quit: the application's quit request is noted and held back,
    // so a fault shows as a failed expectation, not as the end of the test program.
    struct QuitWatch : QObject {
        int asked = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() != QEvent::Quit)
                return false;
            ++asked;
            return true;
        }
    } quitWatch;
    qApp->installEventFilter(&quitWatch);

    // The statistics window of the pre-simulation: what it was given, and a shorter run.
    struct PreSim {
        bool modal = false;
        int16_t simType = -1, bet = 0;
        double rounds = 0, roundsInFile = 0;
    };
    std::vector<PreSim> preSims;
    struct AutoSim {
        bool modal = false;
        int16_t simType = -1, strategy = 0;
    };
    std::vector<AutoSim> autoSims;
    bool abort = false;
    double preSimPlanned = 0;     // the rounds the pre-simulation is shortened to
    int64_t abortAfterChunk = 0; // the chunk (a million rounds each) after which the user aborts
    QTimer closer; // closes the statistics window an aborted run leaves open, as the user does
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&closer] {
        if (frmsimout* stats = StatsWindow(); stats && State().SimRunning == 0) {
            closer.stop();
            stats->close();
        }
    });
    const auto openStats = Entries().frmsimout;
    Entries().frmsimout = [&, openStats](bool modal) {
        if (State().IndexGenRun == -1) {
            PreSim p;
            p.modal = modal;
            p.simType = State().SimParam.SimType();
            p.bet = State().SimSetup.BetStrat(0);
            p.rounds = State().SimParam.Rounds();
            SimParamRecord written;
            EXPECT_TRUE(ReadRecord(zra, 1, written).ok());
            p.roundsInFile = written.Rounds();
            preSims.push_back(p);
            State().SimParam.setRounds(preSimPlanned);
            if (abort) {
                // The user aborts once some millions of rounds are played, then closes the window.
                dialogs.answer = AbortAnswer::Abort;
                QTimer::singleShot(0, [abortAfterChunk] {
                    frmsimout* stats = StatsWindow();
                    ASSERT_NE(stats, nullptr);
                    stats->onChunk = [stats, abortAfterChunk](const ChunkProgress& c) {
                        if (c.chunk != abortAfterChunk)
                            return;
                        for (QAction* a : stats->findChildren<QAction*>(QStringLiteral("Abort Sim")))
                            a->trigger();
                    };
                });
                closer.start();
            }
        } else if (State().AutoSimAfter == -1) {
            autoSims.push_back({modal, State().SimParam.SimType(), State().SimSetup.PlayStrat(0)});
            State().SimParam.setRounds(1e6);
            closer.start(); // the user reads the figures, then closes the window
        }
        openStats(modal);
    };
    // The index window as the program shows it, left by its Exit once the generation is done.
    struct AtWindow {
        int16_t indexGenRun = -1, simType = -1, bet = 0, fileSimType = -1, fileBet = 0;
        double rounds = 0, fileRounds = 0;
        float variance0 = 0, variance4 = 0, advantageMinus2 = 0, advantage4 = 0;
        bool startShown = false;
    };
    std::vector<AtWindow> windows;
    QTimer exitWatch;
    exitWatch.setInterval(20);
    QObject::connect(&exitWatch, &QTimer::timeout, [&exitWatch] {
        auto* ind = qobject_cast<frmInd*>(QApplication::activeModalWidget());
        if (ind && ind->cmdExit->isVisible()) {
            exitWatch.stop();
            ind->cmdExit->click();
        }
    });
    const auto openInd = Entries().frmInd;
    Entries().frmInd = [&, openInd] {
        const SimParamRecord& p = State().SimParam;
        SimParamRecord fileParam;
        SimSetupRecord fileSetup;
        EXPECT_TRUE(ReadRecord(zra, 1, fileParam).ok());
        EXPECT_TRUE(ReadRecord(cfa, 1, fileSetup).ok());
        windows.push_back({State().IndexGenRun, p.SimType(), State().SimSetup.BetStrat(0), fileParam.SimType(),
                           fileSetup.BetStrat(0), p.Rounds(), fileParam.Rounds(), p.RAVarianceTable(40),
                           p.RAVarianceTable(44), p.RAAdvantageTable(38), p.RAAdvantageTable(44), w->isVisible()});
        exitWatch.start();
        openInd();
    };

    // "Start Gen", inside the program's event loop, where the end of its last window would end it.
    auto startGen = [&] {
        dialogs.messages.clear();
        QTimer::singleShot(0, [&] {
            Click("SBar", "Start Sim");
            QCoreApplication::exit(0);
        });
        QApplication::exec();
    };
    struct Case {
        const char* name;
        bool abort;
        double planned;       // the rounds the pre-simulation is shortened to
        double preSimRounds;  // what the pre-simulation played
        bool illustrious;     // the Illustrious 18's plays, else the insurance index alone (quicker)
        size_t reportRecords; // one an index
    };
    // An aborted pre-simulation plays as many rounds as the completed one before the user aborts it:
    // the tables it fills are measured as well.
    const Case cases[] = {{"completed", false, 5e6, 5e6, true, 17}, {"aborted", true, 6e6, 5e6, false, 1}};
    std::set<int32_t> archives;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        abort = c.abort;
        preSimPlanned = c.planned;
        abortAfterChunk = static_cast<int64_t>(c.preSimRounds / 1e6);
        if (!c.illustrious) {
            for (int k = 1; k <= 6; ++k)
                form->model().setChecked("optType", k, false);
            form->model().setChecked("optIndOpt", 3, true); // Add Ins.
        }
        preSims.clear();
        windows.clear();
        startGen();
        EXPECT_EQ(quitWatch.asked, 0) << "the program was asked to quit";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(StatsWindow(), nullptr);
        for (const std::string& m : dialogs.messages)
            EXPECT_NE(m, "Simulation Complete.");
        EXPECT_EQ(dialogs.said("Aborted"), c.abort);

        // The pre-simulation: modal, Standard, the flat bet, 150 million rounds at Quick && Dirty,
        // in memory and in the configuration's file.
        ASSERT_EQ(preSims.size(), 1u) << dialogs.last();
        EXPECT_TRUE(preSims[0].modal);
        EXPECT_EQ(preSims[0].simType, 0);
        EXPECT_EQ(preSims[0].bet, kFlatBetStrategy);
        EXPECT_EQ(preSims[0].rounds, 150e6);
        EXPECT_EQ(preSims[0].roundsInFile, 150e6);
        EXPECT_EQ(State().Results->Result004, c.preSimRounds);

        // The index window came next, with the start window back and the configuration in the
        // index generator's state, in memory and in the files the window reads back at its end,
        // the tables measured on a flat bet: a round's mean square near
        // the 1.3 units squared of blackjack at counts 0 and +4 (a bet of six units at +4 would
        // make it some 36 times that), and a better advantage at +4 than at -2.
        ASSERT_EQ(windows.size(), 1u);
        const AtWindow& at = windows[0];
        EXPECT_EQ(at.indexGenRun, 0);
        EXPECT_TRUE(at.startShown);
        EXPECT_EQ(at.simType, 3);
        EXPECT_EQ(at.rounds, 10e6);
        EXPECT_EQ(at.bet, userBet);
        EXPECT_EQ(at.fileSimType, 3);
        EXPECT_EQ(at.fileRounds, 10e6);
        EXPECT_EQ(at.fileBet, userBet);
        EXPECT_GT(at.variance0, 1.1f);
        EXPECT_LT(at.variance0, 1.5f);
        EXPECT_GT(at.variance4, 0.9f);
        EXPECT_LT(at.variance4, 2.0f);
        EXPECT_GT(at.advantage4, at.advantageMinus2);

        // The strategy, under the name typed, with the index of hard 16 against a ten near the
        // published 0 (the quickest searches are coarse), and its report filed in the archive.
        const int16_t made = State().IndexStrategyNumber;
        StrategyRecord written;
        ASSERT_TRUE(ReadRecord(StrategyPath(dir, made), 1, written).ok()) << made;
        EXPECT_EQ(written.StrategyName(), "RA Walk");
        if (c.illustrious) {
            EXPECT_GE(written.IndexTables(0, 1, 1, 8), -3);
            EXPECT_LE(written.IndexTables(0, 1, 1, 8), 3);
        }
        const std::set<int32_t> now = ArchiveNumbersInFolder(dir);
        ASSERT_EQ(now.size(), archives.size() + 2); // the pre-simulation's run and the report
        archives = now;
        const int32_t runNo = *std::next(now.rbegin()), reportNo = *now.rbegin();
        EXPECT_TRUE(fs::exists(dir / ("sl" + std::to_string(runNo) + ".SZP")));
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, runNo, log).ok());
        EXPECT_EQ(log.Kind(), ArchiveLogRecord::kBasicRun);
        EXPECT_EQ(log.Rounds(), static_cast<float>(c.preSimRounds));
        ASSERT_TRUE(ReadArchiveLog(dir, reportNo, log).ok());
        EXPECT_EQ(log.Kind(), ArchiveLogRecord::kIndexRun);
        std::vector<ind::IndexReportRecord> report;
        ASSERT_TRUE(ind::ReadReportFile(dir / ("sl" + std::to_string(reportNo) + ".REP"), report).ok());
        // The Illustrious 18's plays (insurance is a box of its own), or the insurance index.
        EXPECT_EQ(report.size(), c.reportRecords);
        const char* title = c.illustrious ? "Hard Hit/Stand Table - 16 vs. X: " : "Insurance";
        EXPECT_TRUE(std::any_of(report.begin(), report.end(), [title](const ind::IndexReportRecord& r) {
            return TrimField(r.Title()).rfind(title, 0) == 0;
        })) << TrimField(report.empty() ? std::string() : report.front().Title());

        // The configuration is the user's again: in memory as it was when the generation started,
        // on the pages, and in its files.
        SimParamRecord snapshot;
        ASSERT_TRUE(ReadRecord(dir / "temp.zra", 1, snapshot).ok());
        EXPECT_TRUE(std::equal(snapshot.raw().begin(), snapshot.raw().end(), State().SimParam.raw().begin()));
        EXPECT_EQ(form->model().listIndex("cmbSim"), 3);
        EXPECT_EQ(Find<QLineEdit>("Text2")->text(), QStringLiteral("10"));
        SimParamRecord savedParam;
        SimSetupRecord savedSetup;
        ASSERT_TRUE(ReadRecord(zra, 1, savedParam).ok());
        ASSERT_TRUE(ReadRecord(cfa, 1, savedSetup).ok());
        EXPECT_EQ(savedParam.SimType(), 3);
        EXPECT_EQ(savedParam.Rounds(), 10e6);
        EXPECT_EQ(savedSetup.BetStrat(0), userBet);
        EXPECT_EQ(savedSetup.PlayStrat(0), userPlay);
        EXPECT_EQ(State().SimSetup.BetStrat(0), userBet);
    }

    // "Auto Sim" (here without the pre-simulation, the insurance index alone): the generated
    // strategy plays in a modal statistics window of its own, which says its run is complete and
    // which the user closes; the program goes on, and the configuration's files are the snapshot
    // again, as memory is.
    form->model().setChecked("optIndOpt", 5, true); // Skip RA PreSim
    form->model().setChecked("optIndOpt", 7, true); // Auto Sim
    preSims.clear();
    windows.clear();
    startGen();
    exitWatch.stop();
    EXPECT_EQ(quitWatch.asked, 0) << "the program was asked to quit";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(StatsWindow(), nullptr);
    EXPECT_TRUE(preSims.empty());
    EXPECT_EQ(windows.size(), 1u);
    ASSERT_EQ(autoSims.size(), 1u) << dialogs.last();
    EXPECT_TRUE(autoSims[0].modal);
    EXPECT_EQ(autoSims[0].simType, 0);
    EXPECT_EQ(autoSims[0].strategy, State().IndexStrategyNumber);
    EXPECT_TRUE(dialogs.said("Simulation Complete."));
    EXPECT_EQ(State().Results->Result004, 1e6);
    auto bytes = [](const fs::path& file) {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(file, b).ok()) << file;
        return b;
    };
    EXPECT_TRUE(bytes(zra) == bytes(dir / "temp.zra"));
    EXPECT_TRUE(bytes(cfa) == bytes(dir / "temp.cfa"));
    SimParamRecord snapshot;
    ASSERT_TRUE(ReadRecord(dir / "temp.zra", 1, snapshot).ok());
    EXPECT_TRUE(std::equal(snapshot.raw().begin(), snapshot.raw().end(), State().SimParam.raw().begin()));
    EXPECT_EQ(snapshot.SimType(), 3);
    qApp->removeEventFilter(&quitWatch);
}

// The ratio of risk-averse indexes typed with more digits than its box shows (1.25 shows "1.2") is
// the ratio the generation runs with, typed with a point or with the user's decimal sign: the
// pre-simulation fills the pages again and stores them, which changes nothing the user did not
// edit, and the configuration keeps the ratio typed, in memory and in its file.
TEST_F(StartSimTest, RiskAverseGenerationRunsWithTheRatioTyped)
{
    WireEntries();
    Start();
    NewFromSample("RA Ratio");
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    Find<QComboBox>("cmbSim")->setCurrentIndex(3); // ZeZurir
    QApplication::processEvents();
    TypeRounds("10");
    for (int k = 1; k <= 6; ++k)
        form->model().setChecked("optType", k, false);
    form->model().setChecked("optIndOpt", 3, true); // Add Ins.: the insurance index alone
    form->model().setChecked("optIndOpt", 0, true); // RA Indexes
    const fs::path zra = dir / "RA Ratio.zra";
    auto ratioInFile = [&] {
        SimParamRecord p;
        EXPECT_TRUE(ReadRecord(zra, 1, p).ok());
        return p.RiskAversion();
    };
    // What the generation ran with: the pre-simulation (shortened to a million rounds) and the
    // index window, which is left unopened.
    std::vector<float> atPreSim, atWindow;
    const auto openStats = Entries().frmsimout;
    Entries().frmsimout = [&, openStats](bool modal) {
        if (State().IndexGenRun == -1) {
            atPreSim.push_back(State().SimParam.RiskAversion());
            State().SimParam.setRounds(1e6);
        }
        openStats(modal);
    };
    Entries().frmInd = [&] {
        atWindow.push_back(State().SimParam.RiskAversion());
        atWindow.push_back(ratioInFile());
    };
    const struct {
        const char* locale;
        const char* typed;
        float ratio;
        const char* shown;
    } cases[] = {{"C.UTF-8", "1.25", 1.25f, "1.2"}, {"de_DE.UTF-8", "1,35", 1.35f, "1,4"}, {"de_DE.UTF-8", "2.05", 2.05f, "2,0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        test::UserLocale under(c.locale);
        auto* ratio = Find<QLineEdit>("Text5");
        ratio->selectAll();
        QTest::keyClicks(ratio, QString::fromUtf8(c.typed));
        form->SaveConfig();
        EXPECT_EQ(ratioInFile(), c.ratio);
        atPreSim.clear();
        atWindow.clear();
        dialogs.messages.clear();
        QTimer::singleShot(0, [&] {
            Click("SBar", "Start Sim");
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        ASSERT_EQ(atPreSim.size(), 1u) << dialogs.last();
        EXPECT_EQ(atPreSim[0], c.ratio);
        ASSERT_EQ(atWindow.size(), 2u) << dialogs.last();
        EXPECT_EQ(atWindow[0], c.ratio);
        EXPECT_EQ(atWindow[1], c.ratio);
        EXPECT_EQ(State().SimParam.RiskAversion(), c.ratio);
        EXPECT_EQ(ratioInFile(), c.ratio);
        EXPECT_EQ(ratio->text().toStdString(), c.shown);
        EXPECT_EQ(StatsWindow(), nullptr);
    }
}

// A run is archived and shows in the archive tree; it is renamed there, chosen for comparison, and
// a second run of the same configuration, opened from the archive, is compared with it side by side.
TEST_F(StartSimTest, ArchivedRunIsRenamedAndComparedWithASecondRun)
{
    Start();
    NewFromSample("First Run");
    TypeRounds("5");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    const std::string firstHands = stats->G2->table().text(2, 1);
    CloseStats(stats);

    Click("SBar", "Find");
    EXPECT_EQ(w->CurrentPage(), PageArchive);
    EXPECT_FALSE(w->findChild<QToolBar*>(QStringLiteral("SBar"))->isVisible());
    auto* tree = Find<QTreeWidget>("SSTA");
    QTreeWidgetItem* first = Node(tree, "sl1.SZP");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent()->text(0), QString::fromUtf8(kCatBasic));
    EXPECT_TRUE(first->text(0).endsWith(QStringLiteral(" - First Run (5,000,000)"))) << first->text(0).toStdString();

    // Rename in the notes window.
    SelectNode(tree, "sl1.SZP");
    QTimer::singleShot(0, [] {
        auto* notes = qobject_cast<frmNotes*>(QApplication::activeModalWidget());
        ASSERT_NE(notes, nullptr);
        notes->Text3->setPlainText(QStringLiteral("Renamed first run"));
        notes->Text2->setPlainText(QStringLiteral("the baseline"));
        notes->optcc0->click();
    });
    ArchiveTool("Notes")->trigger();
    first = Node(tree, "sl1.SZP");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text(0).endsWith(QStringLiteral(" - Renamed first run (5,000,000) [the baseline]")))
        << first->text(0).toStdString();

    const QString shots = QStringLiteral(KELVANE_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the start window's archive page"));
    EXPECT_TRUE(w->grab().save(shots + QStringLiteral("/e2e-archive.png")));

    // Back to the set-up and a second run of the same configuration.
    ArchiveTool("Exit2")->trigger();
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_TRUE(w->findChild<QToolBar*>(QStringLiteral("SBar"))->isVisible());
    stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    const std::string secondHands = stats->G2->table().text(2, 1);
    EXPECT_NE(secondHands, firstHands); // two runs of their own
    CloseStats(stats);

    // The first run is the comparison; the second is opened from the archive beside it.
    Click("SBar", "Find");
    SelectNode(tree, "sl1.SZP");
    ArchiveTool("DozAvade")->trigger();
    // The run is named by its number and date as well as its title.
    EXPECT_EQ(dialogs.last().rfind("DozAvade file set to Renamed first run (run 1, ", 0), 0u)
        << dialogs.last();
    SelectNode(tree, "sl2.SZP");
    ArchiveTool("Stats")->trigger();
    stats = StatsWindow();
    ASSERT_NE(stats, nullptr) << dialogs.last();
    EXPECT_EQ(State().ResultsPath, dir / "temp.SZZ");
    EXPECT_EQ(stats->G2->table().text(2, 1), secondHands);
    stats->Tool(QStringLiteral("SBar"), QStringLiteral("sidebyside"))->trigger();
    QApplication::processEvents();
    EXPECT_EQ(stats->G2sbs->table().text(2, 1), firstHands);
    EXPECT_EQ(stats->G2->table().text(2, 1), secondHands);
    // Each summary is captioned with its run: the archived run on view and the DozAvade run.
    EXPECT_EQ(stats->lblSbs[2]->text().toStdString().rfind("Run on view: ", 0), 0u);
    EXPECT_NE(stats->lblSbs[2]->text().indexOf(QStringLiteral("(run 2, ")), -1) << stats->lblSbs[2]->text().toStdString();
    EXPECT_EQ(stats->lblSbs[3]->text().toStdString().rfind("DozAvade run: Renamed first run (run 1, ", 0), 0u)
        << stats->lblSbs[3]->text().toStdString();
}

// Each archived run's statistics name the strategies it ran with, at the first opening: after the
// statistics of another run were on view, the next run's table of strategies and its HTML report
// are its own, not those of the run viewed before.
TEST_F(StartSimTest, ArchivedRunsShowTheirOwnStrategyNames)
{
    struct Run {
        int n;
        const char* bet;
    };
    const Run runs[] = {{1, "My Bet"}, {2, "1-6 Spread"}};
    for (const Run& run : runs) {
        auto results = std::make_unique<ResultSet>();
        results->Result004 = 1'000'000;
        SimSetupRecord setup;
        setup.setConfigName("Walk Names");
        setup.setPlayStratName(0, "Basic High-Low");
        setup.setBetStratName(0, run.bet);
        SimParamRecord param;
        param.setRounds(1'000'000);
        param.setDecks(6);
        const auto seats = std::make_unique<std::array<SimArchiveSeat, 7>>();
        const std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, *seats);
        const ZipMember m = ZipMember::FromBytes("temp.SZZ", image);
        ASSERT_TRUE(WriteZip(dir / ("sl" + std::to_string(run.n) + ".SZP"), {&m, 1}).ok());
        ArchiveLogRecord log;
        log.setTitle("Walk Names");
        log.setRounds(1'000'000);
        log.setKind(' ');
        ASSERT_TRUE(WriteArchiveLog(dir, run.n, log).ok());
    }
    Start();
    Click("SBar", "Find");
    auto* tree = Find<QTreeWidget>("SSTA");
    for (const Run& run : runs) {
        SCOPED_TRACE(run.bet);
        SelectNode(tree, ("sl" + std::to_string(run.n) + ".SZP").c_str());
        ArchiveTool("Stats")->trigger();
        frmsimout* stats = StatsWindow();
        ASSERT_NE(stats, nullptr) << dialogs.last();
        const TableModel& names = stats->G2b->table();
        EXPECT_EQ(names.text(1, 1), "Basic High-Low");
        EXPECT_EQ(names.text(1, 2), run.bet);

        // The HTML report of the window's summary for player 1 (the quick post, kept in temp.htm).
        stats->OBar_ToolClick(QStringLiteral("Reports"));
        ReportPanel& panel = *stats->reports();
        panel.optnn[0]->setChecked(true);
        for (int i = 0; i < panel.List1->count(); ++i)
            panel.List1->item(i)->setSelected(panel.List1->item(i)->text() == QStringLiteral("Summary"));
        fs::remove(dir / "temp.htm");
        stats->OBar_ToolClick(QStringLiteral("Post-It"));
        std::string html;
        ASSERT_TRUE(ReadWholeFile(dir / "temp.htm", html).ok()) << dialogs.last();
        EXPECT_NE(html.find(run.bet), std::string::npos);
        for (const Run& other : runs) {
            if (other.n != run.n) {
                EXPECT_EQ(html.find(other.bet), std::string::npos) << other.bet;
            }
        }
        CloseStats(stats);
    }
}

TEST_F(StartSimTest, StatisticsOfAnArchivedRunLeaveTheOpenConfigurationAsItWas)
{
    Start();
    NewFromSample("Archived Run");
    TypeRounds("5");
    frmsimout* stats = PlayRun();
    ASSERT_NE(stats, nullptr);
    CloseStats(stats);

    // Another configuration is open when the archived run's statistics are shown.
    NewFromSample("Open Config");
    TypeRounds("7");
    Click("mnuFile", "save");
    const SimParamRecord open = State().SimParam;

    Click("SBar", "Find");
    auto* tree = Find<QTreeWidget>("SSTA");
    SelectNode(tree, "sl1.SZP");
    ArchiveTool("Stats")->trigger();
    stats = StatsWindow();
    ASSERT_NE(stats, nullptr) << dialogs.last();
    EXPECT_NE(State().SimParam.Rounds(), open.Rounds()); // the archived run's records are on view
    // A save while they are on view writes nothing over the open configuration.
    Click("mnuFile", "save");
    CloseStats(stats);

    // Back on the start window the open configuration is in memory again, and saving it keeps it.
    EXPECT_EQ(State().ArchivedConfigOnView, 0);
    EXPECT_TRUE(State().SimParam == open);
    Click("mnuFile", "save");
    SimParamRecord onDisk;
    ASSERT_TRUE(ReadRecord(ResolveInFolder(dir, "Open Config.zra"), 1, onDisk));
    EXPECT_EQ(onDisk.Rounds(), open.Rounds());
    EXPECT_TRUE(onDisk == open);
}

} // namespace
} // namespace kel

