// The shuffle library and defaults windows, offscreen, on a data folder of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <map>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/recordfile.h"
#include "interpreter_fixture.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "shuffle/frmstd.h"
#include "shuffle/frmplug.h"
#include "shuffle/frmstdef.h"
#include "shuffle/frmstrip.h"
#include <QListWidget>
#include "shuffle/frmstsel.h"
#include "shuffle/library.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

using test::FakeDialogs;

class ShuffleWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("shuffle_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; }); // no message is swallowed as a repeat
        dir = test::TestFolder("kelvane-shuffle-");
        ASSERT_TRUE(test::UseDataFolder(dir));
    }
    void TearDown() override { test::CloseProgramState(dir); }

    void Shuffle(int32_t n, const std::string& name)
    {
        ShuffleRecord rec = BlankShuffle(name);
        shuffletest::PutStep(rec, 2, {'G', 2, 3, 0, 50});
        ASSERT_TRUE(WriteShuffleFile(dir / ShuffleFileName(n), rec));
    }
    UserSettingsRecord Stored() const
    {
        UserSettingsRecord us;
        EXPECT_TRUE(ReadRecord(dir / kSettingsFileName, 1, us));
        return us;
    }
    template <typename T>
    static T* Find(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void Click(QWidget& w, const char* name) { Find<QPushButton>(w, name)->click(); }
    static void Select(QWidget& w, const char* text)
    {
        auto* tree = Find<QTreeWidget>(w, "SST");
        tree->clearSelection();
        QList<QTreeWidgetItem*> found = tree->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text;
        found.first()->setSelected(true);
    }
    static std::vector<std::string> Children(QWidget& w, const char* group)
    {
        auto* tree = Find<QTreeWidget>(w, "SST");
        std::vector<std::string> out;
        QList<QTreeWidgetItem*> found = tree->findItems(QString::fromUtf8(group), Qt::MatchExactly | Qt::MatchRecursive);
        if (found.size() == 1)
            for (int i = 0; i < found.first()->childCount(); ++i)
                out.push_back(found.first()->child(i)->text(0).toStdString());
        return out;
    }

    FakeDialogs dialogs;
    double now = 1000;
    fs::path dir;
};

// The video editor, offscreen: three steps built through the table's mouse handlers, the file
// written, the editor opened again and the procedure replayed; a close asked for during a replay
// waits until the replay has stopped.
TEST_F(ShuffleWindows, VideoEditorBuildsSavesReopensAndReplays)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2001);
    st.UserSettings.setDeckClass(1);
    st.UserSettings.setGrabMode(1);
    st.UserSettings.setPlugMode(1);
    {
        frmstdef w(st);
        w.animate = false;
        ASSERT_EQ(w.List1->count(), 1); // START of a blank shuffle
        auto piles = [&w] {
            std::map<int, int> out;
            for (const StackEntry& e : w.editor().replay.table.e)
                if (e.Cards)
                    out[e.Pile] += e.Cards;
            return out;
        };
        EXPECT_EQ(piles(), (std::map<int, int>{{1, 36}, {2, 16}}));
        const StackEntry undealt = w.editor().replay.table.e[w.editor().replay.table.FindStack(2)];
        const StackEntry discards = w.editor().replay.table.e[w.editor().replay.table.FindStack(1)];
        // The undealt stack on top of the discards.
        const double ux = undealt.X + 100, uy = undealt.Y + 80 + undealt.Cards - 2;
        w.Table_MouseMove(ux, uy);
        w.Table_MouseDown(ux, uy, false);
        w.Table_MouseMove(discards.X + 100, discards.Y + 60);
        w.Table_MouseUp(discards.X + 100, discards.Y + 60);
        // Half of the discards to the empty left of the table.
        const StackEntry pile = w.editor().replay.table.e[w.editor().replay.table.FindStack(1)];
        const double px = pile.X + 100, py = pile.Y + 80 + 25;
        w.Table_MouseMove(px, py);
        EXPECT_EQ(w.editor().Caption, "26");
        w.Table_MouseDown(px, py, false);
        w.Table_MouseMove(100, 200);
        w.Table_MouseUp(100, 200);
        // That packet riffled back into the discards.
        const StackEntry left = w.editor().replay.table.e[w.editor().replay.table.FindStack(3)];
        const StackEntry rest = w.editor().replay.table.e[w.editor().replay.table.FindStack(1)];
        w.Table_MouseMove(left.X + 100, left.Y + 80 + left.Cards - 1);
        w.Table_MouseDown(left.X + 100, left.Y + 80 + left.Cards - 1, false);
        w.Table_MouseMove(rest.X + 100, rest.Y + 80 + rest.Cards - 1);
        EXPECT_EQ(w.editor().Caption, "Riffle");
        w.Table_MouseUp(rest.X + 100, rest.Y + 80 + rest.Cards - 1);
        EXPECT_EQ(w.List1->count(), 4);
        EXPECT_EQ(piles(), (std::map<int, int>{{1, 52}}));
        w.cmdExit_Click();
    }
    ShuffleRecord stored;
    ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), stored).ok());
    EXPECT_EQ(std::string({stored.StepKind(1), stored.StepKind(2), stored.StepKind(3), stored.StepKind(4)}), "ZTGR");

    frmstdef again(st);
    again.animate = false;
    ASSERT_EQ(again.List1->count(), 4);
    again.cmdPlay_Click();
    EXPECT_EQ(again.editor().replay.NextStep, 5);
    EXPECT_EQ(again.editor().replay.table.CardsOf(1), 52);
    again.List1->setCurrentRow(2);
    again.List1_Click();
    EXPECT_EQ(again.editor().replay.table.CardsOf(3), 26);

    // Close during an animated replay: the replay stops before its next step and the window
    // closes afterwards, with the table and NextStep in step.
    again.show();
    again.animate = true;
    again.cmdVCR1_Click(3);
    QTimer::singleShot(0, &again, [&again] { again.close(); });
    again.cmdPlay_Click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(again.editor().replay.ReplayBusy);
    EXPECT_EQ(again.editor().replay.NextStep, 2);
    EXPECT_EQ(again.editor().replay.table.CardsOf(2), 16); // START only: no step half done
}

// The step list editor: a blank shuffle opens with START, a grab's panel raises its bound to the
// stored amount, a change reaches the file at once, an incomplete shuffle is reported on closing,
// and a standard shuffle cannot be erased.
TEST_F(ShuffleWindows, StepListEditorShowsStoresAndChecks)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2002);
    st.UserSettings.setDeckClass(6);
    ShuffleRecord rec;
    rec.setName("Mine");
    shuffletest::PutStep(rec, 2, {'G', 2, 3, 1, 600});
    rec.setStepKind(1, 'Z');
    rec.setAmount(1, 1);
    rec.setAmount2(1, 70);
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2002), rec));
    {
        frmstrip w(st);
        ASSERT_EQ(w.List1->count(), 2);
        w.List1->setCurrentRow(1);
        EXPECT_EQ(w.Panel3D1->title(), QStringLiteral("Step 2: Grab Parameters"));
        EXPECT_EQ(w.optCards[0]->maximum(), 600); // 500 raised to the stored 600
        EXPECT_EQ(w.optCards[0]->value(), 600);
        w.optFrom[0]->click(); // by percentage: "Percentage of pile", bound 98
        EXPECT_EQ(w.Panel3D4[0]->text(), QStringLiteral("Percentage of pile"));
        w.optCards[0]->setValue(40);
        ShuffleRecord stored;
        ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2002), stored).ok());
        EXPECT_EQ(stored.ByCards(2), 0);
        EXPECT_EQ(stored.Amount(2), 40);
        dialogs.messages.clear();
        w.close(); // two piles at the end
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back(), "The current shuffle is not complete. There can only be one pile at the end of a shuffle.");
    }
    st.UserSettings.setShuffleNo(1999);
    frmstrip standard(st);
    ASSERT_EQ(standard.List1->count(), 1); // no file: a blank shuffle shows START
    EXPECT_EQ(standard.optCards[0]->value(), 6);
    EXPECT_EQ(standard.optCards[1]->value(), 70);
    standard.BetBar_ToolClick(QStringLiteral("clear"));
    EXPECT_EQ(dialogs.messages.back(), "You cannot erase a standard strategy.");
}

TEST_F(ShuffleWindows, PlugAndRestackDialogs)
{
    frmPlug plug(20, 32, 10, true, true);
    EXPECT_EQ(plug.G10->item(0, 0)->text(), QStringLiteral("20"));
    plug.G10->item(0, 1)->setText(QStringLiteral("x"));
    plug.cmdOptOK_Click();
    EXPECT_EQ(dialogs.messages.back(), "Non-numeric character");
    EXPECT_NE(plug.result(), QDialog::Accepted);
    plug.G10->item(0, 1)->setText(QStringLiteral("10"));
    plug.cmdOptOK_Click();
    EXPECT_EQ(plug.result(), QDialog::Accepted);
    ASSERT_EQ(plug.plugs().size(), 1u);
    EXPECT_EQ(plug.plugs()[0].percent, 38);
    EXPECT_EQ(plug.plugs()[0].cards, 20);

    frmPlug byPercent(20, 32, 150, false, false);
    EXPECT_EQ(byPercent.G10->item(0, 0)->text(), QStringLiteral("38"));
    byPercent.cmdOptOK_Click();
    EXPECT_EQ(dialogs.messages.back(), "You cannot have a number greater than 100%");

    frmSTRR ladder(true);
    ladder.show();
    EXPECT_TRUE(ladder.OptTop->isVisible());
    ladder.optACC->setValue(6);
    ladder.OptTop->setChecked(true);
    EXPECT_EQ(ladder.value(), -6);
    frmSTRR restack(false);
    restack.show();
    EXPECT_FALSE(restack.OptTop->isVisible());
    EXPECT_EQ(restack.value(), 4);
}

// The help buttons of the library, the video editor and the plug dialog open their own pages;
// the plug dialog stays open.
TEST_F(ShuffleWindows, HelpButtonsOpenTheirPages)
{
    ProgramState& st = State();
    st.AppFolder = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    std::vector<std::string> opened;
    SetHelpOpener([&opened](const QString& path) {
        opened.push_back(QFileInfo(path).fileName().toStdString());
        return true;
    });
    {
        frmSTSel library(st);
        Click(library, "cmdhelp");
        frmstdef editor(st);
        editor.animate = false;
        Click(editor, "cmdHelp");
        frmPlug plug(20, 32, 10, true, true);
        plug.show();
        Click(plug, "cmdhelp");
        EXPECT_TRUE(plug.isVisible());
    }
    SetHelpOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"shuffle.html", "shufflevideo.html", "shuffleplug.html"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ShuffleWindows, LibraryListsStandardAndUserShufflesAndTheCurrentName)
{
    Shuffle(0, "House & Co");
    Shuffle(2001, "Mine");
    State().ShowStratFiles = -1;
    frmSTSel w(State());
    EXPECT_EQ(Find<QLabel>(w, "SSPanel2(0)")->text().toStdString(), "House & Co");
    EXPECT_EQ(Children(w, "Shuffles"), (std::vector<std::string>{"Standard Shuffles", "User Shuffles"}));
    EXPECT_EQ(Children(w, "Standard Shuffles"), std::vector<std::string>{"House & Co [USH0.dat]"});
    EXPECT_EQ(Children(w, "User Shuffles"), std::vector<std::string>{"Mine [USH2001.dat]"});
}

TEST_F(ShuffleWindows, CommandsRefuseAGroupNode)
{
    Shuffle(0, "House");
    Entries().frmRename = [] {};
    frmSTSel w(State());
    w.show();
    Select(w, "User Shuffles");
    const std::pair<const char*, const char*> cases[] = {
        {"cmdAttach", "You must select a shuffle first."},
        {"cmdRename", "Select a shuffle from the list before hitting Rename."},
        {"CmdDel", "Select a shuffle from the list before hitting DELETE."},
        {"cmdImpExp(1)", "You must select one of the shuffle to export."},
    };
    Find<QLineEdit>(w, "optname")->setText("Name");
    for (const auto& [button, message] : cases) {
        Click(w, button);
        EXPECT_EQ(dialogs.last(), message) << button;
    }
    Click(w, "cmdInit");
    EXPECT_EQ(dialogs.last(), "You are not clicked on a shuffle.");
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(ListShuffles(dir).size(), 1u);
}

TEST_F(ShuffleWindows, OpenMakesTheSelectedShuffleCurrentAndSavesIt)
{
    Shuffle(0, "House");
    Shuffle(2001, "Mine");
    frmSTSel w(State());
    w.show();
    Select(w, "Mine");
    Click(w, "cmdAttach");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 2001);
    EXPECT_EQ(Stored().ShuffleNo(), 2001);
}

TEST_F(ShuffleWindows, NewWithoutSelectionMakesABlankUserShuffleCurrent)
{
    Shuffle(0, "House");
    frmSTSel w(State());
    w.show();
    auto* name = Find<QLineEdit>(w, "optname");
    EXPECT_EQ(name->text(), " ");
    for (const char* refused : {" ", ""}) {
        name->setText(refused);
        Click(w, "cmdInit");
        EXPECT_EQ(dialogs.last(), "Type in a shuffle name");
    }
    name->setText("  ");
    Click(w, "cmdInit");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 2001);
    EXPECT_EQ(Stored().ShuffleNo(), 2001);
    EXPECT_EQ(Stored().LastShuffleNo(), 2001);
    ShuffleRecord rec;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH2001.dat", rec));
    EXPECT_TRUE(rec == BlankShuffle("  "));
    EXPECT_TRUE(fs::exists(dir / "defush.dat"));
}

TEST_F(ShuffleWindows, NewFromASelectedShuffleCopiesItUnderTheTypedName)
{
    Shuffle(7, "Seven");
    State().UserSettings.setLastShuffleNo(2004);
    frmSTSel w(State());
    w.show();
    Select(w, "Seven");
    Find<QLineEdit>(w, "optname")->setText("Copy of seven");
    Click(w, "cmdInit");
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 2005);
    ShuffleRecord copy, base;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH2005.dat", copy));
    ASSERT_TRUE(ReadShuffleFile(dir / "USH7.dat", base));
    EXPECT_EQ(copy.Name(), "Copy of seven");
    base.setName("Copy of seven");
    EXPECT_TRUE(copy == base);
}

// A data folder seeded with the shipped files: the library lists the standard shuffles, and
// "New" with one of them selected makes a user copy of it current.
TEST_F(ShuffleWindows, ShippedShufflesAreListedAndCopied)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    for (const ShuffleFileEntry& e : ListShuffles(shipped))
        fs::copy_file(shipped / e.fileName, dir / e.fileName);
    frmSTSel w(State());
    w.show();
    std::vector<std::string> standard = Children(w, "Standard Shuffles");
    std::sort(standard.begin(), standard.end());
    EXPECT_EQ(standard, (std::vector<std::string>{"Eight-Deck Shoe Shuffle", "One-Deck Hand Shuffle", "Six-Deck Shoe Shuffle",
                                                  "Six-Deck Zone Shuffle", "Standard Shoe Shuffle", "Two-Deck Hand Shuffle"}));
    EXPECT_TRUE(Children(w, "User Shuffles").empty());
    EXPECT_EQ(Find<QLabel>(w, "SSPanel2(0)")->text().toStdString(), "Standard Shoe Shuffle");

    Select(w, "Six-Deck Zone Shuffle");
    Find<QLineEdit>(w, "optname")->setText("My zone shuffle");
    Click(w, "cmdInit");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 2001);
    ShuffleRecord copy, base;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH2001.dat", copy));
    ASSERT_TRUE(ReadShuffleFile(dir / "USH10.dat", base));
    EXPECT_EQ(copy.Name(), "My zone shuffle");
    base.setName("My zone shuffle");
    EXPECT_TRUE(copy == base);
}

TEST_F(ShuffleWindows, DeleteAsksFirstAndKeepsShuffleZero)
{
    Shuffle(0, "House");
    Shuffle(1500, "Shipped");
    Shuffle(2001, "Mine");
    State().UserSettings.setShuffleNo(2001);
    frmSTSel w(State());
    w.show();

    Select(w, "House");
    Click(w, "CmdDel");
    EXPECT_EQ(dialogs.last(), "You cannot delete the standard shuffle.");
    EXPECT_TRUE(dialogs.questions.empty());
    Select(w, "Shipped"); // other standard shuffles may go, after the same question
    dialogs.yes = true;
    Click(w, "CmdDel");
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to delete shuffle Shipped");
    EXPECT_FALSE(fs::exists(dir / "USH1500.dat"));
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 2001);

    Select(w, "Mine");
    dialogs.yes = false;
    Click(w, "CmdDel");
    EXPECT_TRUE(fs::exists(dir / "USH2001.dat"));
    dialogs.yes = true;
    Click(w, "CmdDel");
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to delete shuffle Mine");
    EXPECT_FALSE(fs::exists(dir / "USH2001.dat"));
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 0); // the deleted one was current
    EXPECT_TRUE(Children(w, "User Shuffles").empty());
    EXPECT_EQ(ListShuffles(dir).size(), 1u);
}

TEST_F(ShuffleWindows, ExportAndImportThroughTheFileDialogs)
{
    Shuffle(2001, "Mine");
    State().UserSettings.setLastShuffleNo(2001);
    fs::create_directories(dir / "out");
    frmSTSel w(State());
    w.show();

    Select(w, "Mine");
    Click(w, "cmdImpExp(1)");
    EXPECT_EQ(dialogs.last(), "Canceled");
    dialogs.savePath = QString::fromStdString((dir / "out" / "mine").string());
    Click(w, "cmdImpExp(1)");
    std::string exported, stored;
    ASSERT_TRUE(ReadWholeFile(dir / "out" / "mine.shf", exported));
    ASSERT_TRUE(ReadWholeFile(dir / "USH2001.dat", stored));
    EXPECT_EQ(exported, stored);

    Click(w, "cmdImpExp(0)");
    EXPECT_EQ(dialogs.last(), "Canceled");
    dialogs.openPath = QString::fromStdString((dir / "out" / "mine.shf").string());
    Click(w, "cmdImpExp(0)");
    EXPECT_FALSE(fs::exists(dir / "out" / "mine.shf"));
    EXPECT_EQ(Children(w, "User Shuffles"), (std::vector<std::string>{"Mine", "Mine"}));
    EXPECT_EQ(Stored().LastShuffleNo(), 2002);
    EXPECT_EQ(State().UserSettings.ShuffleNo(), 0); // importing changes no current shuffle

    // A file whose steps can't be run is refused and stays where it was.
    std::string spoiled = stored;
    spoiled[1136 + 1] = '?';
    ASSERT_TRUE(WriteFileAtomic(dir / "out" / "bad.shf", spoiled));
    dialogs.openPath = QString::fromStdString((dir / "out" / "bad.shf").string());
    Click(w, "cmdImpExp(0)");
    EXPECT_NE(dialogs.last().find("unknown kind \"?\""), std::string::npos) << dialogs.last();
    EXPECT_TRUE(fs::exists(dir / "out" / "bad.shf"));
    EXPECT_EQ(ListShuffles(dir).size(), 2u);
}

TEST_F(ShuffleWindows, RenameGoesThroughTheRenameWindow)
{
    Shuffle(2001, "Mine");
    {
        frmSTSel w(State());
        auto* rename = Find<QPushButton>(w, "cmdRename");
        EXPECT_FALSE(rename->isEnabled());
        EXPECT_FALSE(rename->toolTip().isEmpty());
    }
    Entries().frmRename = [] {
        ProgramState& st = State();
        ASSERT_EQ(st.RenameKind, 3);
        ASSERT_TRUE(RenameShuffle(st.DataFolder, std::stoi(st.RenameName), "Renamed"));
    };
    frmSTSel w(State());
    w.show();
    Select(w, "Mine");
    Click(w, "cmdRename");
    EXPECT_EQ(State().RenameName, "2001");
    EXPECT_EQ(Children(w, "User Shuffles"), std::vector<std::string>{"Renamed"});
}

TEST_F(ShuffleWindows, DefaultsWindowKeepsABadRiffleGridOpenAndStoresAGoodOne)
{
    ProgramState& st = State();
    st.SimParam.setSeat1NotLast(-1);
    st.UserSettings.setTopStripCards(13);
    st.UserSettings.setBottomStripCards(13);
    frmstd w(st);
    w.show();
    auto* grid = Find<QTableWidget>(w, "GRF");
    std::vector<std::string> percent;
    for (int c = 1; c <= 4; ++c)
        percent.push_back(grid->item(2, c)->text().toStdString());
    EXPECT_EQ(percent, (std::vector<std::string>{"80", "17", "3", "0"}));
    EXPECT_EQ(grid->item(2, 0)->text(), "Percent");
    EXPECT_EQ(grid->item(3, 0)->text(), "End");
    EXPECT_FALSE(Find<QCheckBox>(w, "OptPick1")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(w, "optCards(0)")->value(), 13);

    Find<QRadioButton>(w, "optq(1)")->setChecked(true);
    Find<QSpinBox>(w, "optCards(2)")->setValue(9);
    Find<QSpinBox>(w, "optCards(6)")->setValue(20); // beyond the strip spread's range
    Find<QCheckBox>(w, "OptPick1")->setChecked(true);
    Find<QCheckBox>(w, "OptMatch")->setChecked(true);
    grid->item(3, 1)->setText("50");
    grid->item(3, 2)->setText("40");
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.last(), "Riffle End percents do not add to 100% or 0%");
    EXPECT_EQ(Stored().GrabPlusMinus(), 0); // nothing written yet

    grid->item(3, 2)->setText("50");
    w.close();
    EXPECT_FALSE(w.isVisible());
    const UserSettingsRecord us = Stored();
    EXPECT_EQ(us.GrabMode(), 1);
    EXPECT_EQ(us.GrabPlusMinus(), 9);
    EXPECT_EQ(us.StripPlusMinus(), 6);
    EXPECT_EQ(us.TopStripCards(), 13);
    EXPECT_EQ(us.RifflePercent(0), 80);
    EXPECT_EQ(us.RiffleEndPercent(0), 50);
    EXPECT_EQ(us.RiffleEndPercent(1), 50);
    EXPECT_EQ(st.SimParam.Seat1NotLast(), 0);
    EXPECT_EQ(st.SimParam.MatchUnevenGrabs(), -1);
}

} // namespace
} // namespace kel
