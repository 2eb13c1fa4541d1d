// The start window with its set-up pages and configuration library, on a data folder seeded with
// the shipped files: creating, opening, saving, renaming and deleting configurations the way a
// user does, and what reaches the files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <filesystem>
#include <map>

#include "configlib/configlibrary.h"
#include "configlib/export.h"
#include "platform/zip.h"
#include "state/entries.h"
#include "app/frmsim.h"
#include "app/commandbar.h"
#include "app/wiring.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "platform/dialogs.h"
#include "state/programstate.h"
#include "strategy/play/frmsystems.h"
#include "strategy/play/strategytree.h"
#include "setup/setupform.h"
#include "startwindow_fixture.h"
#include "tests/layoutcheck.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using apptest::StartWindowFixture;

class SetupWiringTest : public StartWindowFixture {
protected:
    SetupWiringTest() : StartWindowFixture("app_setup_tests", "kelvane-setup-") {}

    QTreeWidgetItem* Node(const QString& text)
    {
        const auto found = Find<QTreeWidget>("SST")->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    QStringList UserNodes()
    {
        QStringList names;
        if (QTreeWidgetItem* user = Node(QStringLiteral("User Configurations")))
            for (int i = 0; i < user->childCount(); ++i)
                names << user->child(i)->text(0);
        return names;
    }
    SimParamRecord ReadParam(const std::string& name)
    {
        SimParamRecord p;
        EXPECT_TRUE(ReadRecord(dir / (name + ".zra"), 1, p).ok()) << name;
        return p;
    }
    SimSetupRecord ReadSetup(const std::string& name)
    {
        SimSetupRecord s;
        EXPECT_TRUE(ReadRecord(dir / (name + ".cfa"), 1, s).ok()) << name;
        return s;
    }
};

TEST_F(SetupWiringTest, NewConfigurationFromTheSampleShowsOnThePagesAndSaves)
{
    Start();
    const SimParamRecord sample = ReadParam(kSampleConfigName);

    // Before any configuration is open the pages are refused.
    Click("SBar", "Rules");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kMustOpen});

    Click("SBar", "new");
    EXPECT_EQ(w->CurrentPage(), PageLibrary);
    EXPECT_TRUE(w->Tool("SBar", "new")->isChecked());
    EXPECT_FALSE(w->Tool("SBar", "Setup")->isChecked());
    EXPECT_NE(Node(QString::fromUtf8(kSampleConfigName)), nullptr);
    EXPECT_TRUE(UserNodes().isEmpty()); // the included files are not the user's own

    // Separators and markup characters in a typed name become blanks; a name that still breaks the
    // name rule is refused with the rule's message, and nothing is created.
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QString::fromUtf8(kSampleConfigName)));
    for (const char* bad : {"Six..Deck", "My..", ".."}) {
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(bad));
        Find<QPushButton>("cmdInit")->click();
        EXPECT_EQ(dialogs.last(), CheckConfigName(bad).message()) << bad;
        EXPECT_EQ(w->CurrentPage(), PageLibrary);
    }
    EXPECT_EQ(dialogs.messages.size(), 4u);
    EXPECT_TRUE(ListUserConfigurations(dir).empty());

    // The box takes no more than the records keep, so a long name is never cut unseen.
    Find<QLineEdit>("optname")->clear();
    QTest::keyClicks(Find<QLineEdit>("optname"), QString(60, QLatin1Char('n')));
    EXPECT_EQ(Find<QLineEdit>("optname")->text().size(), 50);

    Find<QLineEdit>("optname")->setText(QStringLiteral("  My/Six:Deck "));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    EXPECT_EQ(Find<QLineEdit>("optname")->text(), QStringLiteral("My Six Deck"));

    ASSERT_EQ(dialogs.messages.size(), 4u) << dialogs.last();
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
    EXPECT_EQ(State().UserSettings.SimName(), "My Six Deck");
    EXPECT_TRUE(w->Tool("SBar", "Setup")->isChecked());
    EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Kelvane High Speed Simulator: My Six Deck")))
        << w->windowTitle().toStdString();

    // The pages show the sample's values.
    EXPECT_EQ(Find<QSpinBox>("sp(0)")->value(), sample.Decks());
    EXPECT_EQ(Find<QSpinBox>("sp(10)")->value(), sample.i16(1148));
    EXPECT_EQ(Find<QSpinBox>("sp(12)")->value(), sample.i16(1356));
    EXPECT_EQ(Find<QLineEdit>("Text2")->text(), QStringLiteral("10"));
    EXPECT_EQ(Find<QComboBox>("cmbSim")->currentText(), QStringLiteral("Standard"));

    const QString shots = QStringLiteral(KELVANE_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(shots);
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the set-up page"));
    EXPECT_TRUE(w->grab().save(shots + QStringLiteral("/frmsim-setup.png")));

    // A change on the page reaches both files with the File menu's Save.
    Find<QSpinBox>("sp(10)")->setValue(200);
    Click("mnuFile", "save");
    const SimParamRecord saved = ReadParam("My Six Deck");
    EXPECT_EQ(saved.i16(1148), 200);
    EXPECT_EQ(saved.Decks(), sample.Decks());
    EXPECT_EQ(saved.BonusPay(15), sample.BonusPay(15));
    EXPECT_EQ(ReadSetup("My Six Deck").ConfigName(), "My Six Deck");
    // The sample itself is untouched.
    EXPECT_EQ(ReadParam(kSampleConfigName).i16(1148), sample.i16(1148));
    EXPECT_EQ(dialogs.messages.size(), 4u);
}

TEST_F(SetupWiringTest, OpenPreviousShowsTheLastConfigurationAndAPageChangeSavesIt)
{
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    ASSERT_TRUE(CreateConfiguration(dir, "Last", "", settings, param, setup).ok());
    Start();
    State().UserSettings.setSimName("Last");

    Click("mnuFile", "Open Previous");
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Simulator: Last")));
    EXPECT_EQ(Find<QSpinBox>("sp(12)")->value(), param.i16(1356));

    Find<QSpinBox>("sp(12)")->setValue(3);
    Click("SBar", "Rules");
    EXPECT_EQ(w->CurrentPage(), PageRules);
    EXPECT_EQ(ReadParam("Last").i16(1356), 3);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}

// A page change brings the seat tabs back to the first seat and hides the reserved-seat panel,
// except for Multi-Tracking (1) and Real Shuffle (4), whose seats stay as shown.
TEST_F(SetupWiringTest, PageChangeStartsTheSeatTabsOnTheFirstSeat)
{
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    ASSERT_TRUE(CreateConfiguration(dir, "Seats", "", settings, param, setup).ok());
    param.setByte(1117, 3);
    setup.setI16(1084, 3);
    ASSERT_TRUE(WriteRecord(dir / "Seats.zra", 1, param).ok());
    ASSERT_TRUE(WriteRecord(dir / "Seats.cfa", 1, setup).ok());
    Start();
    State().UserSettings.setSimName("Seats");
    Click("mnuFile", "Open Previous");
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    for (const auto& [simType, kept] : {std::pair{0, false}, std::pair{1, true}, std::pair{4, true}}) {
        SCOPED_TRACE(simType);
        Click("SBar", "Setup");
        Find<QComboBox>("cmbSim")->setCurrentIndex(simType);
        Click("SBar", "Playing");
        for (const char* tabs : {"vtab3", "vtab5", "VTab9"}) {
            ASSERT_GE(Find<QTabBar>(tabs)->count(), 2) << tabs;
            Find<QTabBar>(tabs)->setCurrentIndex(1);
        }
        ASSERT_NE(StartWindowSetupForm(), nullptr);
        StartWindowSetupForm()->model().setVisible("pnlres", -1, true);
        Click("SBar", "Betting");
        ASSERT_EQ(State().SimParam.SimType(), simType);
        for (const char* tabs : {"vtab3", "vtab5", "VTab9"})
            EXPECT_EQ(Find<QTabBar>(tabs)->currentIndex(), kept ? 1 : 0) << tabs;
        if (!kept) {
            EXPECT_FALSE(StartWindowSetupForm()->model().visible("pnlres"));
        }
    }
}

TEST_F(SetupWiringTest, LibraryPageOpensRenamesAndDeletes)
{
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    ASSERT_TRUE(CreateConfiguration(dir, "Alpha", "", settings, param, setup).ok());
    param.setSimType(3); // the index generator
    ASSERT_TRUE(WriteRecord(dir / "Alpha.zra", 1, param).ok());
    Start();
    State().UserSettings.setSimName("Alpha");
    EXPECT_FALSE(w->Tool("SBar", "Indexes")->isVisible());

    Click("SBar", "open");
    EXPECT_EQ(w->CurrentPage(), PageLibrary);
    EXPECT_EQ(Node(QStringLiteral("Included Configurations")), nullptr);
    EXPECT_EQ(UserNodes(), QStringList{QStringLiteral("Alpha")});
    ASSERT_NE(Find<QTreeWidget>("SST")->currentItem(), nullptr);
    EXPECT_EQ(Find<QTreeWidget>("SST")->currentItem()->text(0), QStringLiteral("Alpha"));
    Find<QPushButton>("cmdInit")->click();
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
    EXPECT_TRUE(w->windowTitle().contains(QStringLiteral("Simulator: Alpha")));
    // The command bar follows the simulator type.
    EXPECT_TRUE(w->Tool("SBar", "Indexes")->isVisible());
    EXPECT_FALSE(w->Tool("SBar", "Complex")->isVisible());
    EXPECT_EQ(w->Tool("SBar", "Start Sim")->text(), QStringLiteral("Start Gen"));
    Click("SBar", "Indexes");
    EXPECT_EQ(w->CurrentPage(), PageIndexes);

    // Rename through the rename window.
    Click("SBar", "open");
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QStringLiteral("Alpha")));
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        auto* text = dlg->findChild<QLineEdit*>(QStringLiteral("Text1"));
        EXPECT_EQ(text->text(), QStringLiteral("Alpha"));
        text->setText(QStringLiteral("Beta"));
        dlg->findChild<QPushButton*>(QStringLiteral("cmdRename"))->click();
    });
    Find<QPushButton>("cmdRename")->click();
    EXPECT_EQ(UserNodes(), QStringList{QStringLiteral("Beta")});
    EXPECT_EQ(ReadSetup("Beta").ConfigName(), "Beta");
    EXPECT_FALSE(fs::exists(dir / "Alpha.zra"));
    EXPECT_EQ(w->Dispatcher().ConfigOpen, 0);
    EXPECT_EQ(State().UserSettings.SimName(), "");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvane Simulation Configurator")); // names none
    Click("SBar", "Rules");
    EXPECT_EQ(dialogs.last(), kMustOpen);

    // The rename window refuses a name that breaks the rule with the message New gives.
    Click("SBar", "open");
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QStringLiteral("Beta")));
    QTimer::singleShot(0, [] {
        QWidget* dlg = QApplication::activeModalWidget();
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Six/Deck"));
        dlg->findChild<QPushButton*>(QStringLiteral("cmdRename"))->click();
    });
    Find<QPushButton>("cmdRename")->click();
    EXPECT_EQ(dialogs.last(), CheckConfigName("Six/Deck").message());
    EXPECT_EQ(UserNodes(), QStringList{QStringLiteral("Beta")});

    // Delete asks first; "No" keeps the files.
    Click("SBar", "open");
    Find<QPushButton>("cmdInit")->click(); // nothing selected
    EXPECT_EQ(dialogs.last(), kMustSelectConfig);
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QStringLiteral("Beta")));
    dialogs.yes = false;
    Find<QPushButton>("CmdDel")->click();
    EXPECT_TRUE(fs::exists(dir / "Beta.zra"));
    dialogs.yes = true;
    Find<QPushButton>("CmdDel")->click();
    EXPECT_EQ(dialogs.questions,
              std::vector<std::string>(2, "Are you sure you want to delete this configuration Beta"));
    EXPECT_FALSE(fs::exists(dir / "Beta.zra"));
    EXPECT_FALSE(fs::exists(dir / "Beta.cfa"));
    EXPECT_TRUE(UserNodes().isEmpty());
    EXPECT_TRUE(fs::exists(dir / (std::string(kSampleConfigName) + ".zra")));
}

TEST_F(SetupWiringTest, DeletingTheOpenConfigurationTakesItsNameOffTheCaption)
{
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    ASSERT_TRUE(CreateConfiguration(dir, "Gamma", "", settings, param, setup).ok());
    Start();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvane Simulation Configurator"));
    Click("SBar", "open");
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QStringLiteral("Gamma")));
    Find<QPushButton>("cmdInit")->click();
    ASSERT_TRUE(w->windowTitle().contains(QStringLiteral("Simulator: Gamma"))) << w->windowTitle().toStdString();

    Click("SBar", "open");
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QStringLiteral("Gamma")));
    dialogs.yes = true;
    Find<QPushButton>("CmdDel")->click();
    EXPECT_FALSE(fs::exists(dir / "Gamma.cfa"));
    EXPECT_EQ(w->Dispatcher().ConfigOpen, 0);
    EXPECT_FALSE(w->windowTitle().contains(QStringLiteral("Gamma"))) << w->windowTitle().toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvane Simulation Configurator"));
}

// A user gives seat 1 of a three-player Multi-Tracking table the shipped Hi-Lo strategy (through
// the attach window) and a built-in two-hand betting strategy, copies both to every seat, saves
// and opens the configuration again: every seat holds them.
TEST_F(SetupWiringTest, SeatOneStrategiesCopiedToEverySeatSurviveReopening)
{
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    ASSERT_TRUE(CreateConfiguration(dir, "Seats", "", settings, param, setup).ok());
    param.setSimType(1);
    param.setByte(1117, 3);
    setup.setI16(1084, 3);
    for (size_t s = 0; s < 7; ++s) {
        setup.setI16(560, s, 75);
        setup.setText(210 + 30 * s, 30, "KO Full 1-2 Decks");
        setup.setI16(994, s, 30006);
        setup.setText(784 + 30 * s, 30, "Flat Bet");
        setup.setI16(1070, s, 1);
    }
    ASSERT_TRUE(WriteRecord(dir / "Seats.zra", 1, param).ok());
    ASSERT_TRUE(WriteRecord(dir / "Seats.cfa", 1, setup).ok());

    WireEntries();
    // The attach window as the user works it: the High-Low node, then "Attach".
    Entries().frmsystems = [] {
        frmsystems window(State(), QApplication::activeWindow());
        QTimer::singleShot(0, &window, [&window] {
            for (QTreeWidgetItemIterator it(window.Tree()); *it; ++it)
                if ((*it)->data(0, Qt::UserRole).toString() == QStringLiteral("30"))
                    window.SST_NodeClick(*it);
            window.findChild<QPushButton*>(QStringLiteral("cmdAttach"))->click();
        });
        window.exec();
        return State().UserSettings.StratNo();
    };
    // The betting window as the program wires it, worked as the user does: the built-in "Two
    // Hands" (30002), then "Attach".
    const std::function<void()> betWindow = Entries().FRMSIMBET;
    ASSERT_TRUE(betWindow);
    int betOpened = 0;
    Entries().FRMSIMBET = [&betOpened, betWindow] {
        ++betOpened;
        QTimer::singleShot(0, [] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            auto* tree = w->findChild<QTreeWidget*>(QStringLiteral("SST"));
            ASSERT_NE(tree, nullptr);
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if (play::ItemKey(*it) == "30002")
                    tree->setCurrentItem(*it);
            w->findChild<QPushButton*>(QStringLiteral("cmdAttach"))->click();
        });
        betWindow();
    };
    Start();
    State().UserSettings.setSimName("Seats");
    Click("mnuFile", "Open Previous");
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);

    Click("SBar", "Playing");
    ASSERT_EQ(Find<QTabBar>("vtab3")->count(), 3);
    ASSERT_TRUE(Find<QPushButton>("cmdsys")->isEnabled());
    Find<QPushButton>("cmdsys")->click();
    QApplication::processEvents();
    EXPECT_EQ(Find<QLabel>("pnlbased")->text(), QStringLiteral("Basic High-Low"));
    Find<QPushButton>("cmdCopy(3)")->click();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the Playing page"));

    Click("SBar", "Betting");
    Find<QPushButton>("SSAttBet")->click();
    QApplication::processEvents();
    EXPECT_EQ(betOpened, 1);
    EXPECT_EQ(Find<QLabel>("pnlbbbased")->text(), QStringLiteral("Two Hands"));
    EXPECT_EQ(Find<QLabel>("pnlh")->text(), QStringLiteral("2"));
    Find<QPushButton>("cmdCopy(1)")->click();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the Betting page"));
    EXPECT_EQ(dialogs.questions,
              (std::vector<std::string>{"Are you sure you want to copy this Playing Strategy to all seats?",
                                        "Are you sure you want to copy this Betting Strategy to all seats?"}));
    Click("mnuFile", "save");

    const SimSetupRecord saved = ReadSetup("Seats");
    for (size_t s = 0; s < 7; ++s) {
        SCOPED_TRACE("seat " + std::to_string(s + 1));
        EXPECT_EQ(saved.i16(560, s), 30);
        EXPECT_EQ(RTrimField(saved.text(210 + 30 * s, 30)), "Basic High-Low");
        EXPECT_EQ(saved.i16(994, s), 30002);
        EXPECT_EQ(RTrimField(saved.text(784 + 30 * s, 30)), "Two Hands");
        EXPECT_EQ(saved.i16(1070, s), 2);
    }
    // The built-in strategy's file is the one that shipped.
    EXPECT_EQ(fs::file_size(dir / "sambet30002.zr"),
              fs::file_size(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "sambet30002.zr"));

    // Opened again, the third seat shows them.
    Click("mnuFile", "Open Previous");
    Click("SBar", "Playing");
    Find<QTabBar>("vtab3")->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(Find<QLabel>("pnlbased")->text(), QStringLiteral("Basic High-Low"));
    Click("SBar", "Betting");
    Find<QTabBar>("vtab5")->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(Find<QLabel>("pnlbbbased")->text(), QStringLiteral("Two Hands"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front();
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// "Export" of the Tools menu: the open configuration with its first seat's strategies and the
// settings file goes into the zip the user names; cancelling writes nothing.
TEST_F(SetupWiringTest, ExportWritesTheOpenConfigurationToTheChosenZip)
{
    Start();
    Click("SBar", "new");
    Find<QLineEdit>("optname")->setText(QStringLiteral("Export Me"));
    Find<QPushButton>("cmdInit")->click();
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    fs::create_directories(dir / "out");

    dialogs.savePath.clear();
    Click("mnuTools", "Export2");
    EXPECT_EQ(dialogs.last(), kCanceled);
    EXPECT_TRUE(fs::is_empty(dir / "out"));

    dialogs.savePath = QString::fromStdString((dir / "out" / "send").string());
    Click("mnuTools", "Export2");
    const fs::path zip = dir / "out" / "send.zip";
    EXPECT_EQ(dialogs.last(), "Zipped into " + zip.string());
    std::vector<std::string> members;
    ASSERT_TRUE(ListZipMembers(zip, members).ok());
    const SimSetupRecord& setup = State().SimSetup;
    EXPECT_EQ(members, ExportMemberNames("Export Me", setup.PlayStrat(0), setup.BetStrat(0)));
    EXPECT_EQ(members.front(), "XXExportXXMe.zra");
    // No copies were left in the data folder.
    EXPECT_FALSE(fs::exists(dir / "XXExportXXMe.zra"));
    EXPECT_FALSE(fs::exists(dir / "XXExportXXMe.cfa"));
}

// Tools > UnZip a file on a configuration another installation exported (Tools > Export), kept in
// the recipient's data folder: the recipient's own files of the members' names are named in one
// question; No keeps them and unpacks the rest, Yes replaces them. The settings file of the running
// program is never replaced (the sender's would name the sender's configuration at the next
// start), and the message says what was left out.
TEST_F(SetupWiringTest, UnZipOfAnExportReplacesTheRecipientsFilesOnlyWithAYesAndNeverItsSettings)
{
    Start();
    Click("SBar", "new");
    Find<QLineEdit>("optname")->setText(QStringLiteral("Walk"));
    Find<QPushButton>("cmdInit")->click();
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    const std::vector<std::string> members =
        ExportMemberNames("Walk", State().SimSetup.PlayStrat(0), State().SimSetup.BetStrat(0));
    ASSERT_EQ(members.size(), 5u);
    ASSERT_EQ(members[4], kSettingsFileName);
    dialogs.savePath = QString::fromStdString((dir / "send").string());
    Click("mnuTools", "Export2");
    ASSERT_EQ(dialogs.last(), "Zipped into " + (dir / "send.zip").string());
    std::map<std::string, std::string> sent;
    for (const std::string& m : members) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadZipMember(dir / "send.zip", m, bytes).ok()) << m;
        sent[m].assign(bytes.begin(), bytes.end());
    }

    // The recipient: a data folder of its own, whose strategies of those numbers are other ones.
    const fs::path sender = dir;
    dir = test::TestFolder("kelvane-recipient-");
    for (const auto& e : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (e.is_regular_file())
            fs::copy_file(e.path(), dir / e.path().filename());
    fs::copy_file(sender / "send.zip", dir / "send.zip");
    fs::remove_all(sender);
    fs::copy_file(dir / "RUZ99.dat", dir / members[2], fs::copy_options::overwrite_existing);
    fs::copy_file(dir / (members[3] == "sambet30000.zr" ? "sambet30001.zr" : "sambet30000.zr"), dir / members[3],
                  fs::copy_options::overwrite_existing);
    Restart();
    const auto bytes = [this](const std::string& name) {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(dir / name, b).ok()) << name;
        return b;
    };
    const std::string ownPlay = bytes(members[2]), ownBet = bytes(members[3]), ownSettings = bytes(kSettingsFileName);
    ASSERT_NE(ownPlay, sent[members[2]]);
    ASSERT_NE(ownBet, sent[members[3]]);
    ASSERT_NE(ownSettings, sent[kSettingsFileName]);
    const std::string ownName = TrimField(State().UserSettings.SimName());
    ASSERT_NE(ownName, "Walk");

    const std::string settingsKept =
        " \"namessim.dat\" was not unpacked: the settings file of the running program is never replaced.";
    const struct {
        bool yes;
        std::vector<std::string> asked; // the members the question names
        std::string said;
    } cases[] = {
        {false, {members[2], members[3]},
         "Done. \"" + members[2] + "\" and \"" + members[3] +
             "\" were not unpacked: the folder's own files stay as they were." + settingsKept},
        {true, {members[0], members[1], members[2], members[3]}, "Done." + settingsKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yes ? "yes" : "no");
        dialogs.yes = c.yes;
        dialogs.questions.clear();
        dialogs.messages.clear();
        dialogs.openPath = QString::fromStdString((dir / "send.zip").string());
        Click("mnuTools", "UnZip2");
        std::string named;
        for (size_t i = 0; i < c.asked.size(); ++i)
            named += (i == 0 ? "" : i + 1 == c.asked.size() ? " and " : ", ") + ("\"" + c.asked[i] + "\"");
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"send.zip holds " + named + ", which " + dir.string() +
                                                               " has already. Replace them? (No keeps them as they are "
                                                               "and unpacks the rest.)"});
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.said});
        EXPECT_EQ(bytes(members[0]), sent[members[0]]);
        EXPECT_EQ(bytes(members[1]), sent[members[1]]);
        EXPECT_EQ(bytes(members[2]), c.yes ? sent[members[2]] : ownPlay);
        EXPECT_EQ(bytes(members[3]), c.yes ? sent[members[3]] : ownBet);
        EXPECT_EQ(bytes(kSettingsFileName), ownSettings);
    }
    // The next start is the recipient's own: nothing names the sender's configuration.
    Restart();
    EXPECT_EQ(TrimField(State().UserSettings.SimName()), ownName);
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// The guided set-up from the start page: the command bars and the Start button give way to the
// guidance panel, the library page asks for NEXT and Next does it; Wizard Exit brings the bars
// back and the library buttons as the page's mode has them.
TEST_F(SetupWiringTest, GuidedSetUpFromTheStartPage)
{
    Start();
    w->ShowPage(PageStart);
    auto* sbar = Find<QToolBar>("SBar");
    Find<QPushButton>("cmdDo(1)")->click();
    QApplication::processEvents();
    EXPECT_EQ(State().WizardOn, -1);
    EXPECT_EQ(State().WizardStep, -1);
    EXPECT_EQ(w->Dispatcher().CurrentCommand, "Wizard");
    EXPECT_TRUE(sbar->isHidden());
    EXPECT_TRUE(w->menuBar()->isHidden());
    EXPECT_FALSE(w->Tool("SBar", "Start Sim")->isVisible());
    EXPECT_TRUE(Find<QLabel>("WizTxt")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("cmdWiz")->isVisible());
    EXPECT_EQ(Find<QPushButton>("cmdWiz")->text(), QStringLiteral("&Wizard Exit"));
    EXPECT_TRUE(Find<QPushButton>("wiz(0)")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("wiz(1)")->isEnabled()); // nothing to step on the start page

    // The library page in its guided variant: no Init button; Next does what it asks.
    Find<QPushButton>("cmdDo(0)")->click();
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentPage(), PageLibrary);
    EXPECT_TRUE(Find<QLabel>("SSPanel1(2)")->text().endsWith(QStringLiteral("press NEXT.")));
    EXPECT_TRUE(Find<QPushButton>("cmdInit")->isHidden());
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the library page in the guided set-up"));
    Find<QLineEdit>("optname")->setText(QStringLiteral("Guided"));
    ASSERT_TRUE(Find<QPushButton>("wiz(1)")->isEnabled());
    Find<QPushButton>("wiz(1)")->click();
    QApplication::processEvents();
    EXPECT_EQ(w->CurrentPage(), PageSetup);
    EXPECT_EQ(w->Dispatcher().ConfigOpen, -1);
    EXPECT_TRUE(fs::exists(dir / "Guided.zra"));
    EXPECT_FALSE(Find<QPushButton>("wiz(1)")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("wiz(1)")->toolTip().isEmpty());

    // Open in the guided variant hides Delete and Rename; Back at the first strategy step
    // (WizardStep -2) makes leaving the mode show the start page with the buttons back.
    Find<QPushButton>("cmdDo(2)")->click();
    QApplication::processEvents();
    EXPECT_TRUE(Find<QPushButton>("CmdDel")->isHidden());
    State().WizardStep = -2;
    Find<QPushButton>("cmdWiz")->click();
    QApplication::processEvents();
    EXPECT_EQ(State().WizardOn, 0);
    EXPECT_FALSE(sbar->isHidden());
    EXPECT_FALSE(w->menuBar()->isHidden());
    EXPECT_TRUE(w->Tool("SBar", "Start Sim")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("cmdWiz")->isHidden());
    EXPECT_EQ(Find<QPushButton>("cmdWiz")->text(), QStringLiteral("Kelvane Wizard"));
    EXPECT_TRUE(Find<QLabel>("WizTxt")->isHidden());
    EXPECT_FALSE(Find<QPushButton>("CmdDel")->isHidden());
    EXPECT_FALSE(Find<QPushButton>("cmdRename")->isHidden());
    EXPECT_FALSE(Find<QPushButton>("cmdInit")->isHidden());
    EXPECT_EQ(w->CurrentPage(), PageStart);

    // Leaving the mode in mode "new" keeps Delete and Rename hidden and shows Init.
    Find<QPushButton>("cmdDo(1)")->click();
    Find<QPushButton>("cmdDo(0)")->click();
    State().WizardStep = 0;
    Find<QPushButton>("cmdWiz")->click();
    EXPECT_TRUE(Find<QPushButton>("CmdDel")->isHidden());
    EXPECT_TRUE(Find<QPushButton>("cmdRename")->isHidden());
    EXPECT_FALSE(Find<QPushButton>("cmdInit")->isHidden());
    EXPECT_EQ(w->CurrentPage(), PageLibrary);
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// The count page's "Set Custom" opens the custom true-count window on the seat its tabs show, and
// what the window stores reaches the configuration file when the set-up is saved.
TEST_F(SetupWiringTest, CustomTrueCountTableOfTheCountPagesSeat)
{
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    ASSERT_TRUE(CreateConfiguration(dir, "Custom", "", settings, param, setup).ok());
    param.setSimType(1);
    param.setByte(1117, 3);
    setup.setI16(1084, 3);
    ASSERT_TRUE(WriteRecord(dir / "Custom.zra", 1, param).ok());
    ASSERT_TRUE(WriteRecord(dir / "Custom.cfa", 1, setup).ok());

    WireEntries();
    Start();
    State().UserSettings.setSimName("Custom");
    Click("mnuFile", "Open Previous");
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    Click("SBar", "TC Calc.");
    Find<QTabBar>("VTab9")->setCurrentIndex(2);
    QApplication::processEvents();

    bool shown = false;
    QTimer::singleShot(0, [&shown, this] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown = window->objectName() == QStringLiteral("frmCustTC");
        auto* spin = window->findChild<QSpinBox*>(QStringLiteral("sp(8)"));
        spin->setValue(4);
        window->findChild<QPushButton*>(QStringLiteral("cmdOptOK"))->click();
        // A table its own OK refuses leaves the window open: the test fails then rather than wait
        // on a modal window nobody closes.
        if (window->isVisible()) {
            ADD_FAILURE() << "OK left the window open: " << dialogs.last();
            window->reject();
        }
    });
    Find<QPushButton>("cmdCustTC")->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(State().ChartSeat, 2);
    EXPECT_EQ(dialogs.last(), "Set the Custom TC Calc On option on to use your Custom TC Calculation Table.");
    Click("mnuFile", "save");
    const SimParamRecord saved = ReadParam("Custom");
    EXPECT_EQ(saved.CustomTCRows(2), 4);
    EXPECT_EQ(saved.CustomTCMode(2), 1);
    EXPECT_EQ(saved.CustomTCDecks(7 * 3 + 2), 3.0f);
    EXPECT_EQ(saved.CustomTCRows(0), 0);
}


// The start of a run of a MultiSim set: run BatchIndex is applied to the records, the file and the
// pages before the run starts; a set whose step cannot be counted is refused with its message.
TEST_F(SetupWiringTest, MultiSimStartAppliesTheRunOrRefusesAStepOfZero)
{
    Start();
    Click("SBar", "new");
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QString::fromUtf8(kSampleConfigName)));
    Find<QLineEdit>("optname")->setText(QStringLiteral("Soft Set"));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();
    ASSERT_EQ(w->Dispatcher().ConfigOpen, -1);
    setup::SetupForm* form = StartWindowSetupForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->model().listIndex("cmbSim"), 3); // not the index generator
    int shown = 0;
    Entries().frmsimout = [&shown](bool) { ++shown; };

    ProgramState& st = State();
    for (size_t slot = 0; slot < 4; ++slot)
        st.SimParam.setMultiSimRule(slot, 0);
    st.SimParam.setMultiSimRule(0, 10); // H17
    st.SimParam.setH17(0);
    Entries().getcfg();
    st.UserSettings.setBatchIndex(2); // the second run of the set: H17 on
    dialogs.messages.clear();
    Entries().cmdsim_click();
    EXPECT_EQ(shown, 1) << dialogs.last();
    EXPECT_EQ(st.SimParam.H17(), 1);
    EXPECT_EQ(st.SimSetup.Title(), "H17");
    EXPECT_TRUE(form->model().checked("optx", 6));
    EXPECT_EQ(ReadParam("Soft Set").H17(), 1);

    // A varied range with a step of 0: refused, no run.
    st.SimRunning = 0;
    st.SimParam.setMultiSimRule(0, 1);
    st.SimParam.setMultiSimFrom(0, 1);
    st.SimParam.setMultiSimTo(0, 3);
    st.SimParam.setMultiSimStep(0, 0);
    dialogs.messages.clear();
    Entries().cmdsim_click();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dialogs.said("The MultiSim step of Players must be greater than 0."));
}

} // namespace
} // namespace kel
