// The start window with its set-up pages and configuration library, on a data folder seeded with
// the shipped files: creating, opening, saving, renaming and deleting configurations the way a
// user does, and what reaches the files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "app/configlibrary.h"
#include "state/entries.h"
#include "app/frmsim.h"
#include "app/commandbar.h"
#include "app/wiring.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "platform/dialogs.h"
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

    // A name that breaks the name rule is refused as it stands, with the rule's message, and
    // nothing is created; it is never altered into another name.
    Find<QTreeWidget>("SST")->setCurrentItem(Node(QString::fromUtf8(kSampleConfigName)));
    for (const char* bad : {"My: Six Deck", "Six/Deck", "H17 & DAS"}) {
        Find<QLineEdit>("optname")->setText(QString::fromUtf8(bad));
        Find<QPushButton>("cmdInit")->click();
        EXPECT_EQ(dialogs.messages.back(), CheckConfigName(bad).message()) << bad;
        EXPECT_EQ(Find<QLineEdit>("optname")->text(), QString::fromUtf8(bad));
        EXPECT_EQ(w->CurrentPage(), PageLibrary);
    }
    EXPECT_EQ(dialogs.messages.size(), 4u);
    EXPECT_TRUE(ListUserConfigurations(dir).empty());

    Find<QLineEdit>("optname")->setText(QStringLiteral("  My Six Deck "));
    Find<QPushButton>("cmdInit")->click();
    QApplication::processEvents();

    ASSERT_EQ(dialogs.messages.size(), 4u) << dialogs.messages.back();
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
    EXPECT_EQ(dialogs.messages.back(), kMustOpen);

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
    EXPECT_EQ(dialogs.messages.back(), CheckConfigName("Six/Deck").message());
    EXPECT_EQ(UserNodes(), QStringList{QStringLiteral("Beta")});

    // Delete asks first; "No" keeps the files.
    Click("SBar", "open");
    Find<QPushButton>("cmdInit")->click(); // nothing selected
    EXPECT_EQ(dialogs.messages.back(), kMustSelectConfig);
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

} // namespace
} // namespace kel
