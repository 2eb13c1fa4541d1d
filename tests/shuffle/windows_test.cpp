// The shuffle library and defaults windows, offscreen, on a data folder of their own.
#include <gtest/gtest.h>

#include <deque>

#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <functional>
#include <map>
#include <QCheckBox>
#include <QEnterEvent>
#include <QStatusBar>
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

#include "../records/recordlayout_testutil.h"
#include "base/recordfile.h"
#include "interpreter_fixture.h"
#include "platform/browser.h"
#include "platform/dialogs.h"
#include "shuffle/frmstd.h"
#include "tests/layoutcheck.h"
#include "shuffle/frmnrs2.h"
#include "shuffle/frmplug.h"
#include "shuffle/frmstdef.h"
#include "shuffle/frmstrip.h"
#include <QListWidget>
#include "shuffle/frmstsel.h"
#include "shuffle/frmstset.h"
#include "shuffle/replay.h"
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

// The step list editor stays open beside the set-up window while other windows change the
// current shuffle. Steps the video editor added, and a shuffle the library made current, are what
// the list shows and what its next change stores; a change made on a list that has fallen behind
// (a file or a number changed without word) is not stored over the newer shuffle. Every file is
// checked byte for byte.
TEST_F(ShuffleWindows, StepListEditorNeverStoresAnOutOfDateShuffle)
{
    ProgramState& st = State();
    st.UserSettings.setDeckClass(1);
    st.UserSettings.setGrabMode(1);
    st.UserSettings.setPlugMode(1);
    st.UserSettings.setNeatPiles(0);
    ShuffleRecord first = BlankShuffle("First");
    first.setAmount(1, 1);
    ShuffleRecord second = BlankShuffle("Second");
    shuffletest::PutStep(second, 2, {'G', 2, 3, 0, 50});
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), first));
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2002), second));
    // File n holds exactly `expected`, all 4696 bytes; a difference is told by name and steps.
    auto holds = [this](int n, const ShuffleRecord& expected) -> ::testing::AssertionResult {
        ShuffleRecord rec;
        if (fs::file_size(ShufflePath(dir, n)) != 4696u || !ReadShuffleFile(ShufflePath(dir, n), rec))
            return ::testing::AssertionFailure() << "USH" << n << ".dat is not one shuffle record";
        if (rec == expected)
            return ::testing::AssertionSuccess();
        auto describe = [](const ShuffleRecord& r) {
            std::string out = "\"" + r.Name() + "\":";
            for (int s = 1; s <= 4; ++s)
                out += " " + std::string(1, r.StepKind(s) ? r.StepKind(s) : '0') + "(" + std::to_string(r.PlusMinus(s)) + ")";
            return out;
        };
        return ::testing::AssertionFailure() << "USH" << n << ".dat holds " << describe(rec) << ", not " << describe(expected);
    };
    const std::string behind = "The shuffle was changed in another window. The list now shows it as it is stored; make "
                               "your change again.";
    st.UserSettings.setShuffleNo(2001);
    frmstrip list(st);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    ASSERT_EQ(list.List1->count(), 1);

    // 1. The video editor (opened from the set-up window) adds a step: the undealt cards on top
    // of the discards. A change of START's spread afterwards keeps it.
    ShuffleRecord built;
    {
        frmstdef editor(st);
        editor.animate = false;
        const StackTable& t = editor.editor().replay.table;
        const StackEntry undealt = t.e[t.FindStack(2)], discards = t.e[t.FindStack(1)];
        editor.Table_MouseMove(undealt.X + 100, undealt.Y + 80 + undealt.Cards - 2);
        editor.Table_MouseDown(undealt.X + 100, undealt.Y + 80 + undealt.Cards - 2, false);
        editor.Table_MouseMove(discards.X + 100, discards.Y + 60);
        editor.Table_MouseUp(discards.X + 100, discards.Y + 60);
        ASSERT_EQ(editor.List1->count(), 2);
        built = editor.shuffle();
        editor.cmdExit_Click();
    }
    ASSERT_TRUE(holds(2001, built));
    list.List1->setCurrentRow(0);
    list.optCards[2]->setValue(12);
    ShuffleRecord expected = built;
    expected.setPlusMinus(1, 12);
    EXPECT_TRUE(holds(2001, expected)); // the editor's step is kept
    EXPECT_EQ(list.List1->count(), 2); // and shown
    if (list.List1->count() == 2) {
        EXPECT_EQ(list.List1->item(1)->text(), QStringLiteral("TOP pile 2 on pile 1"));
    }

    // 2. The library makes another shuffle current: the list shows it, and a change goes into its
    // own file; the first shuffle's file stays as it was.
    {
        frmSTSel library(st);
        library.show();
        Select(library, "Second");
        Click(library, "cmdAttach");
    }
    ASSERT_EQ(st.UserSettings.ShuffleNo(), 2002);
    list.List1->setCurrentRow(0);
    list.optCards[2]->setValue(9);
    ShuffleRecord second9 = second;
    second9.setPlusMinus(1, 9);
    EXPECT_TRUE(holds(2002, second9)); // not the first shuffle's record, name and all
    EXPECT_TRUE(holds(2001, expected));
    EXPECT_EQ(list.SSPanel2->text(), QStringLiteral("Second"));
    EXPECT_EQ(list.List1->count(), 2);

    // 3. The library creates a new shuffle; Clear then erases that one and keeps its own name.
    {
        frmSTSel library(st);
        library.show();
        Find<QLineEdit>(library, "optname")->setText(QStringLiteral("Third"));
        Find<QTreeWidget>(library, "SST")->clearSelection();
        Click(library, "cmdInit");
    }
    ASSERT_EQ(st.UserSettings.ShuffleNo(), 2003);
    EXPECT_EQ(list.SSPanel2->text(), QStringLiteral("Third"));
    dialogs.yes = true;
    list.BetBar_ToolClick(QStringLiteral("clear"));
    ShuffleRecord cleared;
    cleared.setName("Third");
    EXPECT_TRUE(holds(2003, cleared)); // erased under its own name
    EXPECT_TRUE(holds(2002, second9));

    // 4. A file written by another window without word: the change made on the old list is not
    // stored, the list shows the file as it is, and the next change is stored on top of it.
    ShuffleRecord outside = BlankShuffle("Third");
    outside.setAmount(1, 1);
    shuffletest::PutStep(outside, 2, {'S', 2, 0, 0, 13, 3, 13});
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2003), outside));
    dialogs.messages.clear();
    list.List1->setCurrentRow(0);
    list.optCards[2]->setValue(20);
    EXPECT_EQ(dialogs.last(), behind);
    EXPECT_TRUE(holds(2003, outside));
    ASSERT_EQ(list.List1->count(), 2);
    EXPECT_EQ(list.optCards[2]->value(), 13);
    list.optCards[2]->setValue(20);
    ShuffleRecord outside20 = outside;
    outside20.setPlusMinus(1, 20);
    EXPECT_TRUE(holds(2003, outside20));

    // 5. Another shuffle made current without word: nothing of the old one reaches either file.
    st.UserSettings.setShuffleNo(2002);
    dialogs.messages.clear();
    list.optCards[2]->setValue(7);
    EXPECT_EQ(dialogs.last(), behind);
    EXPECT_EQ(list.SSPanel2->text(), QStringLiteral("Second"));
    EXPECT_TRUE(holds(2002, second9));
    EXPECT_TRUE(holds(2003, outside20));
    list.close();
}

// Each pile the video editor lays out takes the next number, and the table has piles 1 to 149: a
// step that would lay out a pile past the last (a composite step's pairs of grabs, a grab onto the
// table, a part of a stack carried by the hand) is refused with a word before anything of it is
// written, so that the saved shuffle stays one the library lists and a run plays. A step that lays
// out no pile still goes on.
TEST_F(ShuffleWindows, VideoEditorRefusesAStepPastTheLastPile)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2001);
    st.UserSettings.setDeckClass(6);
    st.UserSettings.setGrabMode(1);
    st.UserSettings.setPlugMode(1);
    st.UserSettings.setNeatPiles(0);
    frmstdef w(st);
    w.animate = false;
    const StackTable& t = w.editor().replay.table;
    // The discards (pile 1), or the largest other stack.
    auto stack = [&](bool discards) -> const StackEntry& {
        const StackEntry* found = nullptr;
        for (const StackEntry& e : t.e)
            if (e.Cards > 0 && (e.Pile == 1) == discards && (!found || e.Cards > found->Cards))
                found = &e;
        EXPECT_NE(found, nullptr);
        return found ? *found : t.e[0];
    };
    auto composite = [&](const char* tool, int pairs) {
        const StackEntry& e = stack(false);
        w.Table_MouseMove(e.X + 100, e.Y + 80 + e.Cards / 2);
        QTimer::singleShot(0, [pairs] {
            auto* d = qobject_cast<frmSTRR*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->optACC->setValue(pairs);
            d->findChild<QPushButton*>(QStringLiteral("cmdOptOK"))->click();
        });
        for (QAction* a : Find<QMenu>(w, "Strip")->actions())
            if (a->objectName() == QString::fromUtf8(tool))
                a->trigger();
    };
    // `cards` off the top of the discards (0: all of them), dropped where `to` gives.
    auto drag = [&](int cards, const std::function<QPoint()>& to, const char* caption) {
        const StackEntry& from = stack(true);
        const int y = from.Y + 80 + (cards == 0 ? from.Cards : cards) - 1;
        w.Table_MouseMove(from.X + 100, y);
        w.Table_MouseDown(from.X + 100, y, false);
        const QPoint p = to();
        w.Table_MouseMove(p.x(), p.y());
        EXPECT_EQ(w.editor().Caption, caption);
        w.Table_MouseUp(p.x(), p.y());
    };
    auto onTop = [&] { const StackEntry& e = stack(false); return QPoint(e.X + 100, e.Y + 60); };
    auto plugged = [&] {
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<frmPlug*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->cmdOptOK_Click();
        });
        const StackEntry& e = stack(false);
        return QPoint(e.X + 100, e.Y + 80 + 9);
    };
    auto table = [&] { return QPoint(5, 5); };
    std::string file;
    const struct {
        const char* what;
        std::function<void()> step;
        int refusedPile; // 0: the step is added
    } steps[] = {
        {"a stepladder of 16 pairs on piles 3 to 63", [&] { composite("Stepladder", 16); }, 0},
        {"a stepladder of 16 pairs on piles 64 to 124", [&] { composite("Stepladder", 16); }, 0},
        {"a stepladder of 16 pairs on piles 125 to 185", [&] { composite("Stepladder", 16); }, 185},
        {"a riffle and restack of 14 pairs on piles 125 to 151", [&] { composite("Riffle & Restack", 14); }, 151},
        {"a riffle and restack of 13 pairs on piles 125 to 149", [&] { composite("Riffle & Restack", 13); }, 0},
        {"a grab onto the table, pile 150", [&] { drag(10, table, ""); }, 150},
        {"part of a stack by the hand, pile 150", [&] { drag(10, onTop, "Top"); }, 150},
        {"part of a stack plugged by the hand, pile 150", [&] { drag(10, plugged, "Plug 10"); }, 150},
        {"a whole stack on top of another", [&] { drag(0, onTop, "Top"); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        dialogs.messages.clear();
        const int listed = w.List1->count();
        const StackTable before = t;
        step.step();
        if (step.refusedPile == 0) {
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
            EXPECT_EQ(w.List1->count(), listed + 1);
            ASSERT_TRUE(ReadWholeFile(ShufflePath(dir, 2001), file));
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.last(), "The step is not added: it would lay out pile " + std::to_string(step.refusedPile) +
                                          ", and the table has piles 1 to 149 only (every pile a shuffle lays out "
                                          "takes the next number).");
            EXPECT_EQ(w.List1->count(), listed);
            for (size_t i = 0; i < t.e.size(); ++i)
                EXPECT_EQ(std::tie(t.e[i].Pile, t.e[i].Cards), std::tie(before.e[i].Pile, before.e[i].Cards)) << i;
            std::string after;
            ASSERT_TRUE(ReadWholeFile(ShufflePath(dir, 2001), after));
            EXPECT_TRUE(after == file);
        }
        EXPECT_EQ(ShuffleDamage(dir, 2001), "");
    }
    w.close();
    frmSTSel library(st);
    EXPECT_EQ(Children(library, "User Shuffles").size(), 1u);
    EXPECT_EQ(ShuffleRunRefusal(dir, 2001), "");
}

// In the step list a change of a step's details that the table has no piles for (more pairs of
// grabs than fit below pile 149) is refused: the panel shows the step as stored, and the file
// keeps it. A change that fits is stored.
TEST_F(ShuffleWindows, StepListRefusesMorePairsThanTheTableHasPilesFor)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2001);
    ShuffleRecord rec = BlankShuffle("Ladder");
    shuffletest::PutStep(rec, 2, {'L', 2, 120, 0, 0, 0, 4, 4, 2}); // piles 119 to 131
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2001), rec));
    std::string stored;
    ASSERT_TRUE(ReadWholeFile(ShufflePath(dir, 2001), stored));
    frmstrip list(st);
    list.show();
    list.List1->setCurrentRow(1);
    ASSERT_EQ(list.optCards[4]->value(), 4);
    dialogs.messages.clear();
    list.optCards[4]->setValue(9); // piles 119 to 151
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.last(), "Step 2 of the shuffle (STEPLADDER 9 Grabs ) names pile 151, which is not a pile on the "
                              "table. The change is not kept.");
    EXPECT_EQ(list.optCards[4]->value(), 4);
    std::string after;
    ASSERT_TRUE(ReadWholeFile(ShufflePath(dir, 2001), after));
    EXPECT_TRUE(after == stored);
    EXPECT_EQ(ShuffleDamage(dir, 2001), "");

    list.optCards[4]->setValue(8); // piles 119 to 147
    EXPECT_EQ(dialogs.messages.size(), 1u);
    ShuffleRecord eight;
    ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2001), eight));
    EXPECT_EQ(eight.Grabs(2), 8);
    EXPECT_EQ(ShuffleDamage(dir, 2001), "");
    list.close();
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

// A plug cell is checked, and rewritten as a whole positive number, as soon as its edit ends; a
// text that is not a number is refused there, and OK refuses an edit still open with such a text.
TEST_F(ShuffleWindows, PlugCellsAreCheckedWhenTheirEditEnds)
{
    frmPlug plug(20, 32, 10, true, true);
    plug.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plug));
    // The cell's editor (ending an edit may open the next cell's; a closed one waits to be deleted).
    auto edit = [&plug](int row, int col) {
        plug.G10->setCurrentCell(row, col);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        plug.G10->editItem(plug.G10->item(row, col));
        QLineEdit* found = nullptr;
        for (QLineEdit* e : plug.G10->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                found = e;
        return found;
    };
    auto type = [&](int row, int col, const char* text) {
        QLineEdit* editor = edit(row, col);
        EXPECT_NE(editor, nullptr);
        if (!editor)
            return;
        editor->setText(QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Tab); // ends the edit
        QApplication::processEvents();
    };
    struct Case {
        int col;
        const char* typed;
        const char* shown;
    };
    for (const Case c : {Case{0, "12.7", "12"}, Case{1, "-5%", "5"}, Case{1, "7.9%", "7"}, Case{0, "", ""}}) {
        dialogs.messages.clear();
        type(0, c.col, c.typed);
        EXPECT_EQ(plug.G10->item(0, c.col)->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_TRUE(dialogs.messages.empty()) << c.typed;
    }
    type(0, 0, "x1");
    EXPECT_EQ(dialogs.last(), "Non-numeric character");
    EXPECT_EQ(plug.G10->item(0, 0)->text(), QString()); // the refused text is not taken
    // OK with an edit still open: the cell is checked first.
    dialogs.messages.clear();
    QLineEdit* editor = edit(0, 1);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("abc"));
    plug.cmdOptOK_Click();
    EXPECT_EQ(dialogs.last(), "Non-numeric character");
    EXPECT_NE(plug.result(), QDialog::Accepted);
    EXPECT_TRUE(plug.isVisible());
}

// The step list editor's command bar: every tool carries its tip, and the tools with a
// description show it in the window's status line while the pointer rests on them.
TEST_F(ShuffleWindows, StepListToolsCarryTheirTipsAndDescriptions)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2010);
    frmstrip w(st);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_NE(w.statusBar(), nullptr);
    const char* const tools[][3] = {{"open", "Open", "Opens or finds a file"},
                                    {"Defaults", "Defaults", ""},
                                    {"Editor", "Editor", ""},
                                    {"clear", "Clear", "Clear current selection"},
                                    {"Help", "Help", ""},
                                    {"Exit", "Exit", "Closes active file"}};
    for (const auto& [name, tip, description] : tools) {
        auto* tool = Find<QPushButton>(w, name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->toolTip(), QString::fromUtf8(tip)) << name;
        EXPECT_EQ(tool->statusTip(), QString::fromUtf8(description)) << name;
        w.statusBar()->clearMessage();
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(tool, &enter);
        EXPECT_EQ(w.statusBar()->currentMessage(), QString::fromUtf8(description)) << name;
    }
    w.close();
}

// The help buttons of the library, the video editor, the plug dialog and the tracking windows
// open their own pages; the plug dialog stays open.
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
        frmSTSet tracking(st);
        Click(tracking, "cmdhelp");
        frmNRS2 calculator(st);
        Click(calculator, "cmdhelp");
    }
    SetHelpOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"shuffle.html", "shufflevideo.html", "shuffleplug.html",
                                                "shuffletracking.html", "shuffletracking.html"}));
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

// A shuffle file cut short is listed by its file name with a mark; Open refuses it by that name
// and the current shuffle stays; the step list and the video editor, given it as the current
// shuffle, show none of it and write nothing over it.
TEST_F(ShuffleWindows, ADamagedShuffleIsRefusedByNameAndNeverWritten)
{
    Shuffle(0, "House");
    Shuffle(2001, "Mine");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "USH2001.dat", bytes));
    bytes.resize(2000);
    ASSERT_TRUE(WriteFileAtomic(dir / "USH2001.dat", bytes));
    const std::string damage = "The shuffle file USH2001.dat is damaged: it holds 2000 bytes, not the 4696 of one shuffle.";
    {
        frmSTSel w(State());
        w.show();
        EXPECT_EQ(Children(w, "User Shuffles"), std::vector<std::string>{"USH2001.dat (damaged)"});
        Select(w, "USH2001.dat (damaged)");
        Click(w, "cmdAttach");
        EXPECT_EQ(dialogs.last(), damage + " It cannot be opened; choose another shuffle, or delete this one.");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(State().UserSettings.ShuffleNo(), 0);
    }

    // Current before it was damaged.
    State().UserSettings.setShuffleNo(2001);
    {
        dialogs.messages.clear();
        frmstrip list(State());
        list.show();
        QApplication::processEvents(); // the word comes over the window
        EXPECT_EQ(list.List1->count(), 0);
        EXPECT_EQ(list.SSPanel2->text().toStdString(), "USH2001.dat (damaged)");
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.front().rfind(damage, 0), 0u) << dialogs.messages.front();
        // The editor, asked for from the list, refuses it once; the list says nothing more.
        Entries().frmstdef = [] {
            frmstdef editor(State());
            editor.exec();
        };
        dialogs.messages.clear();
        list.BetBar_ToolClick(QStringLiteral("editor"));
        QApplication::processEvents();
        ASSERT_EQ(dialogs.messages.size(), 1u) << dialogs.messages.back();
        EXPECT_EQ(dialogs.messages[0], damage + " Choose another shuffle in the shuffle library before editing.");
        Entries().frmstdef = nullptr;
        dialogs.yes = true; // yes, erase it
        list.BetBar_ToolClick(QStringLiteral("clear"));
        list.close();
    }
    {
        frmstdef editor(State());
        dialogs.messages.clear();
        EXPECT_EQ(editor.exec(), QDialog::Rejected);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].rfind(damage, 0), 0u) << dialogs.messages[0];
    }
    std::string after;
    ASSERT_TRUE(ReadWholeFile(dir / "USH2001.dat", after));
    EXPECT_EQ(after, bytes);
}

// Export of a damaged shuffle, included or the user's, is refused by the file's name before a
// destination is asked for; nothing is written and the file stays as it was.
TEST_F(ShuffleWindows, ExportOfADamagedShuffleIsRefusedBeforeTheFileDialog)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    std::string included;
    ASSERT_TRUE(ReadWholeFile(shipped / "USH1.dat", included));
    ShuffleRecord noise;
    testing::FillRandom(noise, 6338u);
    const std::string random(noise.raw().begin(), noise.raw().end());
    const std::pair<const char*, std::string> damages[] = {
        {"random bytes", random}, {"empty", ""}, {"cut to half", included.substr(0, included.size() / 2)}};
    for (const char* file : {"USH1.dat", "USH2001.dat"}) {
        for (const auto& [what, bytes] : damages) {
            SCOPED_TRACE(std::string(file) + ", " + what);
            fs::remove_all(dir);
            fs::create_directories(dir);
            ASSERT_TRUE(WriteFileAtomic(dir / file, bytes));
            dialogs.messages.clear();
            dialogs.savePath.clear(); // a destination asked for would answer "Canceled"
            frmSTSel w(State());
            w.show();
            Select(w, (std::string(file) + " (damaged)").c_str());
            Click(w, "cmdImpExp(1)");
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.last().rfind("The shuffle file " + std::string(file) + " is damaged: ", 0), 0u)
                << dialogs.last();
            EXPECT_EQ(dialogs.last(), ShuffleDamage(dir, std::stoi(std::string(file).substr(3))));
            std::string after;
            ASSERT_TRUE(ReadWholeFile(dir / file, after));
            EXPECT_EQ(after, bytes);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
            w.close();
        }
    }
}

// Random bytes of a shuffle's length: the step list, given them as the current shuffle, lists
// none of them as steps.
TEST_F(ShuffleWindows, ADamagedShuffleOfTheRightLengthShowsNoSteps)
{
    ShuffleRecord noise;
    testing::FillRandom(noise, 6338u);
    ASSERT_TRUE(WriteShuffleFile(dir / "USH2001.dat", noise));
    ASSERT_FALSE(ShuffleDamage(dir, 2001).empty());
    State().UserSettings.setShuffleNo(2001);
    frmstrip list(State());
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.List1->count(), 0);
    EXPECT_EQ(list.SSPanel2->text().toStdString(), "USH2001.dat (damaged)");
    list.close();
    std::string after;
    ASSERT_TRUE(ReadWholeFile(dir / "USH2001.dat", after));
    EXPECT_EQ(after, std::string(noise.raw().begin(), noise.raw().end()));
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

    // A shuffle file of the library itself is not moved out of it.
    dialogs.openPath = QString::fromStdString((dir / "USH2001.dat").string());
    Click(w, "cmdImpExp(0)");
    EXPECT_EQ(dialogs.last(), "USH2001.dat is a shuffle of the library already: select it and click New to copy it.");
    std::string kept;
    ASSERT_TRUE(ReadWholeFile(dir / "USH2001.dat", kept));
    EXPECT_EQ(kept, stored);
    EXPECT_EQ(ListShuffles(dir).size(), 2u);
}

// The library and the import make one check: at each limit of a step a shuffle already in the
// library is listed as sound and an exported copy of it imports; one past the limit the library
// lists it as damaged, a Real Shuffle run refuses it by its file, and Import refuses the same bytes
// and keeps the file where it was.
TEST_F(ShuffleWindows, EachLimitOfAStepIsOneCheckForTheLibraryAndTheImport)
{
    using shuffletest::StepSpec;
    struct Case {
        std::string what;
        std::vector<std::pair<int, StepSpec>> steps; // slot and step, over START and a TOP in slot 2
        const char* refusal;                         // a piece of the refusal; nullptr: sound
        std::function<void(ShuffleRecord&)> edit = {}; // a field beyond the steps' own
    };
    std::vector<Case> cases = {
        {"START of 1 deck", {{1, {'Z', 0, 0, 0, 1, 13, 70}}}, nullptr},
        {"START of 0 decks", {{1, {'Z', 0, 0, 0, 0, 13, 70}}}, ": its \"Number of Decks\" is 0;"},
        {"START of 8 decks", {{1, {'Z', 0, 0, 0, 8, 13, 70}}}, nullptr},
        {"START of 9 decks", {{1, {'Z', 0, 0, 0, 9, 13, 70}}}, ": its \"Number of Decks\" is 9;"},
        {"START at 0 %", {{1, {'Z', 0, 0, 0, 6, 13, 0}}}, nullptr},
        {"START at -1 %", {{1, {'Z', 0, 0, 0, 6, 13, -1}}}, ": its \"Avg. Penetration %\" is -1;"},
        {"START at 100 %", {{1, {'Z', 0, 0, 0, 6, 13, 100}}}, nullptr},
        {"START at 101 %", {{1, {'Z', 0, 0, 0, 6, 13, 101}}}, ": its \"Avg. Penetration %\" is 101;"},
        {"START outside slot 1", {{3, {'Z', 2, 1}}}, "unknown kind \"Z\""},
        {"an unknown letter", {{3, {'Q', 2, 1}}}, "unknown kind \"Q\""},
        {"the work letter in the work slot", {{78, {'X', 2, 150}}}, nullptr},
        {"the work letter in a step, on pile 150", {{3, {'X', 2, 150}}}, "unknown kind \"X\""},
    };
    // GRAB, RIFFLE, TOP, BOTTOM and PLUG take from a pile of the table and put on another.
    for (char k : {'G', 'R', 'T', 'B', 'P'}) {
        const std::string kind(1, k);
        const std::pair<std::string, std::pair<int, int>> piles[] = {
            {"from pile 1", {1, 3}},        {"from pile 149", {149, 3}}, {"to pile 1", {3, 1}},
            {"to pile 149", {3, 149}},
        };
        for (const auto& [what, fromTo] : piles)
            cases.push_back({kind + " " + what, {{3, {k, fromTo.first, fromTo.second, 0, 50}}}, nullptr});
        cases.push_back({kind + " from pile 0", {{3, {k, 0, 3, 0, 50}}}, "names pile 0"});
        cases.push_back({kind + " from pile 150", {{3, {k, 150, 3, 0, 50}}}, "names pile 150"});
        cases.push_back({kind + " to pile 0", {{3, {k, 3, 0, 0, 50}}}, "names pile 0"});
        cases.push_back({kind + " to pile 150", {{3, {k, 3, 150, 0, 50}}}, "names pile 150"});
        cases.push_back({kind + " onto its own pile", {{3, {k, 3, 3, 0, 50}}}, "the same pile"});
    }
    // A grab kept in the hand names a pile of 0 to 149; the step after it takes the hand, whatever
    // its own pile says.
    const StepSpec handGrab{'G', 2, 0, 0, 50, 0, 0, 0, 0, -1};
    cases.push_back({"G into the hand, pile 0", {{3, handGrab}, {4, {'T', 150, 1}}}, nullptr});
    cases.push_back({"G into the hand, pile 149", {{3, {'G', 2, 149, 0, 50, 0, 0, 0, 0, -1}}, {4, {'T', 0, 1}}}, nullptr});
    cases.push_back({"G into the hand, pile -1", {{3, {'G', 2, -1, 0, 50, 0, 0, 0, 0, -1}}}, "names pile -1"});
    cases.push_back({"G into the hand, pile 150", {{3, {'G', 2, 150, 0, 50, 0, 0, 0, 0, -1}}}, "names pile 150"});
    cases.push_back({"T of the hand to pile 150", {{3, handGrab}, {4, {'T', 2, 150}}}, "names pile 150"});
    // STRIP and MOVE work on one pile of the table.
    for (char k : {'S', 'M'}) {
        const std::string kind(1, k);
        cases.push_back({kind + " of pile 1", {{3, {k, 1, 0, 0, 5}}}, nullptr});
        cases.push_back({kind + " of pile 149", {{3, {k, 149, 0, 0, 5}}}, nullptr});
        cases.push_back({kind + " of pile 0", {{3, {k, 0, 0, 0, 5}}}, "names pile 0"});
        cases.push_back({kind + " of pile 150", {{3, {k, 150, 0, 0, 5}}}, "names pile 150"});
        cases.push_back({kind + " naming pile -1 as its destination", {{3, {k, 1, -1, 0, 5}}}, "names pile -1"});
    }
    // RIFFLE & RESTACK and STEPLADDER split their pile onto the pile below their own, then build
    // on new piles: two for each pair of grabs but the last, a stepladder four.
    const struct {
        char kind;
        int pairs, lastFirstPile; // the highest first pile whose piles stay on the table
    } composites[] = {{'&', 1, 149}, {'&', 2, 148}, {'&', 16, 120}, {'L', 2, 146}, {'L', -3, 142}, {'L', 16, 90}};
    for (const auto& c : composites) {
        const std::string kind = std::string(1, c.kind) + " of " + std::to_string(c.pairs) + " pairs";
        auto step = [&](int from, int base, int pairs) { return StepSpec{c.kind, from, base, 0, 0, 0, 4, pairs, 2}; };
        cases.push_back({kind + " from pile 1, first pile 3", {{3, step(1, 3, c.pairs)}}, nullptr});
        cases.push_back({kind + " from pile 0", {{3, step(0, 3, c.pairs)}}, "names pile 0"});
        cases.push_back({kind + " first pile " + std::to_string(c.lastFirstPile), {{3, step(1, c.lastFirstPile, c.pairs)}},
                         nullptr});
        cases.push_back({kind + " one pile higher", {{3, step(1, c.lastFirstPile + 1, c.pairs)}}, "names pile 150"});
        cases.push_back({kind + " first pile 1", {{3, step(2, 1, c.pairs)}}, "names pile 0"});
        cases.push_back({kind + " splitting onto its own pile", {{3, step(2, 3, c.pairs)}}, "over pile 2"});
        if (c.kind == 'L' || c.pairs != 1) // one pair of RIFFLE & RESTACK builds no pile of its own
            cases.push_back({kind + " building on its own pile", {{3, step(3, 3, c.pairs)}}, "over pile 3"});
        cases.push_back({kind + " without pairs", {{3, step(1, 3, 0)}}, "no pairs of grabs"});
    }

    // The amounts a step is run with: each end of a field's range accepted, one past it refused.
    using Set = std::function<void(ShuffleRecord&, int)>;
    const Set amount = [](ShuffleRecord& r, int v) { r.setAmount(3, int16_t(v)); };
    const Set spread = [](ShuffleRecord& r, int v) { r.setPlusMinus(3, int16_t(v)); };
    const Set amount2 = [](ShuffleRecord& r, int v) { r.setAmount2(3, int16_t(v)); };
    const Set unit = [](ShuffleRecord& r, int v) { r.setByCards(3, int16_t(v)); };
    const StepSpec restack{'&', 1, 3, 0, 0, 0, 4, 2, 2};
    const struct {
        std::string what;
        StepSpec step; // in slot 3
        Set set;
        int lo, hi;
        const char* says; // the refusal names the field, then the value
        bool low = true;  // whether one below lo is tried (pairs of grabs 0 have a refusal of their own)
    } amounts[] = {
        // A share of a pile; the video editor stores a grab of part of a large stack as 0 % or 99 %.
        {"G by percent", {'G', 1, 3, 0, 50}, amount, 0, 100, ": its \"Percentage of pile\" is "},
        // A plug of the video editor that grabs none of its pile is a grab of 0 cards.
        {"G by cards", {'G', 1, 3, 1, 50}, amount, 0, 32000, ": its \"Number of cards\" is "},
        {"G spread", {'G', 1, 3, 0, 50}, spread, 0, 26, ": its \"Plus or Minus\" is "},
        {"G unit", {'G', 1, 3, 0, 50}, unit, 0, 1, ": its unit (0 percent of the pile, 1 cards) is "},
        {"G into the hand", {'G', 1, 3, 0, 50}, [](ShuffleRecord& r, int v) { r.setToHand(3, int16_t(v)); }, -1, 0,
         ": its hand code (0 onto its pile, -1 kept in the hand for the next step) is "},
        {"P by percent", {'P', 1, 3, 0, 50}, amount, 0, 100, ": its \"Percentage of pile\" is "},
        {"P by cards", {'P', 1, 3, 1, 50}, amount, 0, 32000, ": its \"Number of cards\" is "},
        {"P spread", {'P', 1, 3, 0, 50}, spread, 0, 104, ": its \"Plus or Minus\" is "},
        {"S top strips", {'S', 1, 0, 0, 5}, amount, 1, 26, ": its \"Cards per top strip\" is "},
        {"S bottom strips", {'S', 1, 0, 1, 5, 0, 5}, amount2, 1, 26, ": its \"Cards per bottom strip\" is "},
        {"S spread", {'S', 1, 0, 0, 5}, spread, 0, 6, ": its \"Plus or Minus\" is "},
        {"S unit", {'S', 1, 0, 0, 5, 0, 5}, unit, 0, 1, ": its strips (0 from the top, 1 from the top and the bottom) is "},
        {"& pairs", restack, [](ShuffleRecord& r, int v) { r.setGrabs(3, int16_t(v)); }, 1, 16,
         ": its \"Pairs of Grabs\" (negative: \"Top First\") is ", false},
        {"L pairs, top first", {'L', 1, 3, 0, 0, 0, 4, -2, 2}, [](ShuffleRecord& r, int v) { r.setGrabs(3, int16_t(-v)); },
         1, 16, ": its \"Pairs of Grabs\" (negative: \"Top First\") is -", false},
        {"& spread of grabs", restack, [](ShuffleRecord& r, int v) { r.setGrabsPlusMinus(3, int16_t(v)); }, 0, 26,
         ": its \"Plus or Minus Grabs\" is "},
        {"& spread of the split", restack, amount2, 0, 26, ": its \"Plus or Minus Split\" is "},
        {"START spread", {'T', 1, 3}, [](ShuffleRecord& r, int v) { r.setPlusMinus(1, int16_t(v)); }, 0, 40,
         ": its \"Plus or Minus\" is "},
    };
    // A riffle's drop percentages are kept as typed: any whole number the field holds, the four not
    // required to add to 100 (under Sloppy precision a share above 100 changes the drops).
    for (const int v : {-32768, -1, 0, 100, 101, 150, 32767}) {
        const auto drops = [v](ShuffleRecord& r) {
            r.setRifflePercent(3, 2, int16_t(v));
            r.setRifflePercent(3, 1, 150);
        };
        cases.push_back({"R drops of 2 cards " + std::to_string(v), {{3, {'R', 1, 3}}}, nullptr, drops});
        cases.push_back({"& drops of 2 cards " + std::to_string(v), {{3, restack}}, nullptr, drops});
    }
    std::deque<std::string> refusals; // the texts the cases point at
    for (const auto& a : amounts)
        for (const int v : {a.lo - 1, a.lo, a.hi, a.hi + 1}) {
            if (v == a.lo - 1 && !a.low)
                continue;
            const bool inside = v >= a.lo && v <= a.hi;
            refusals.push_back(a.says + std::to_string(v) + ";");
            cases.push_back({a.what + " " + std::to_string(v), {{3, a.step}}, inside ? nullptr : refusals.back().c_str(),
                             [set = a.set, v](ShuffleRecord& r) { set(r, v); }});
        }

    const fs::path shf = dir / "out" / "in.shf";
    fs::create_directories(shf.parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const ShuffleFileEntry& e : ListShuffles(dir))
            fs::remove(dir / e.fileName);
        State().UserSettings.setLastShuffleNo(2000);
        dialogs.messages.clear();
        ShuffleRecord rec = BlankShuffle("Limit");
        shuffletest::PutStep(rec, 2, {'T', 2, 1});
        for (const auto& [slot, step] : c.steps)
            shuffletest::PutStep(rec, slot, step);
        if (c.edit)
            c.edit(rec);
        const std::string bytes(rec.raw().begin(), rec.raw().end());
        ASSERT_TRUE(WriteFileAtomic(dir / "USH2001.dat", bytes));
        ASSERT_TRUE(WriteFileAtomic(shf, bytes));
        const bool refused = c.refusal != nullptr;

        frmSTSel w(State());
        w.show();
        EXPECT_EQ(Children(w, "User Shuffles"), std::vector<std::string>{refused ? "USH2001.dat (damaged)" : "Limit"});
        const std::string damage = ShuffleDamage(dir, 2001);
        EXPECT_EQ(ShuffleRunRefusal(dir, 2001).empty(), !refused) << ShuffleRunRefusal(dir, 2001);
        dialogs.openPath = QString::fromStdString(shf.string());
        Click(w, "cmdImpExp(0)");
        if (refused) {
            EXPECT_NE(damage.find(c.refusal), std::string::npos) << damage;
            EXPECT_EQ(dialogs.messages.size(), 1u);
            EXPECT_NE(dialogs.last().find(c.refusal), std::string::npos) << dialogs.last();
            EXPECT_TRUE(fs::exists(shf));
            EXPECT_EQ(Children(w, "User Shuffles"), std::vector<std::string>{"USH2001.dat (damaged)"});
        } else {
            EXPECT_EQ(damage, "");
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
            EXPECT_FALSE(fs::exists(shf));
            EXPECT_EQ(Children(w, "User Shuffles"), (std::vector<std::string>{"Limit", "Limit"}));
        }
        w.close();
    }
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

// The riffle grid of the defaults window shows its four rows whole, none of them under the check
// box "Match uneven grabs" below it.
TEST_F(ShuffleWindows, DefaultsRiffleGridShowsEveryRow)
{
    frmstd w(State());
    w.show();
    QApplication::processEvents();
    auto* grid = Find<QTableWidget>(w, "GRF");
    auto* match = Find<QCheckBox>(w, "OptMatch");
    const QRect matchBox(match->mapTo(&w, QPoint(0, 0)), match->size());
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QRect cell = grid->visualRect(grid->model()->index(r, 1));
        EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "row " << r;
        const QRect onWindow(grid->viewport()->mapTo(&w, cell.topLeft()), cell.size());
        EXPECT_FALSE(onWindow.intersects(matchBox)) << "row " << r;
    }
    EXPECT_TRUE(kel::test::LayoutIsWhole(&w, "frmstd"));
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
    // A share of drops outside 0 to 100 % is refused naming the range, before the sums it spoils.
    grid->item(2, 1)->setText("30000");
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.last(), "Riffle percents must lie between 0 and 100.");
    EXPECT_EQ(Stored().GrabPlusMinus(), 0);

    grid->item(2, 1)->setText("80");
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

// Captions of buttons, boxes, frames and menu entries whose "&" would be taken for a shortcut
// marker though it stands for itself (followed by a space or by nothing).
std::vector<std::string> LoneAmpersands(QWidget& w)
{
    std::vector<std::string> out;
    auto check = [&](const QString& caption) {
        QString t = caption;
        t.replace(QStringLiteral("&&"), QString());
        for (qsizetype i = t.indexOf('&'); i >= 0; i = t.indexOf('&', i + 1))
            if (i + 1 >= t.size() || t[i + 1].isSpace())
                out.push_back(caption.toStdString());
    };
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
        check(b->text());
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        check(g->title());
    for (QAction* a : w.findChildren<QAction*>())
        check(a->text());
    return out;
}

// Every way of closing a shuffle window (Esc, the close box, its Exit command) runs the same
// closing steps: the settings reach their file, and the step list editor runs the shuffle and
// warns when it does not end in one pile.
TEST_F(ShuffleWindows, EveryWayOfClosingRunsTheClosingSteps)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2003); // no file: a blank shuffle, START only, two piles
    st.UserSettings.setDeckClass(1);
    st.UserSettings.setTopStripCards(13);
    st.UserSettings.setBottomStripCards(13);
    struct Window {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<void(QDialog&)> exit;
        bool incompleteMessage;
    };
    const Window windows[] = {
        {"frmstrip", [&] { return std::make_unique<frmstrip>(st); },
         [](QDialog& w) { static_cast<frmstrip&>(w).BetBar_ToolClick(QStringLiteral("Exit")); }, true},
        {"frmstdef",
         [&] {
             auto w = std::make_unique<frmstdef>(st);
             w->animate = false;
             return std::unique_ptr<QDialog>(std::move(w));
         },
         [](QDialog& w) { static_cast<frmstdef&>(w).cmdExit_Click(); }, false},
        {"frmstd", [&] { return std::make_unique<frmstd>(st); }, [](QDialog& w) { Click(w, "cmdExit"); }, false},
        {"frmSTSel", [&] { return std::make_unique<frmSTSel>(st); }, [](QDialog& w) { Click(w, "cmdExit2"); }, false},
    };
    const std::pair<const char*, std::function<void(QDialog&, const Window&)>> ways[] = {
        {"Esc",
         [](QDialog& w, const Window&) {
             QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
             QTest::keyClick(target, Qt::Key_Escape);
         }},
        {"close box", [](QDialog& w, const Window&) { w.close(); }},
        {"Exit", [](QDialog& w, const Window& win) { win.exit(w); }},
    };
    int16_t marker = 700;
    for (const Window& win : windows)
        for (const auto& [way, close] : ways) {
            const std::string name = std::string(win.name) + " by " + way;
            std::unique_ptr<QDialog> w = win.make();
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get())) << name;
            dialogs.messages.clear();
            st.UserSettings.setLastUserStratNo(++marker); // reaches the file only with the closing steps
            close(*w, win);
            EXPECT_FALSE(w->isVisible()) << name;
            EXPECT_EQ(Stored().LastUserStratNo(), marker) << name;
            const bool warned = std::count(dialogs.messages.begin(), dialogs.messages.end(),
                                           "The current shuffle is not complete. There can only be one pile at the end "
                                           "of a shuffle.") == 1;
            EXPECT_EQ(warned, win.incompleteMessage) << name;
        }
}

// The step list editor's pieces: the two headings, the riffle grid under its merged "Cards
// Dropped" heading, the "Current Shuffles" frame around the name, the lines from the selected row
// to the panel, and a RIFFLE & RESTACK caption whose "&" shows as itself.
TEST_F(ShuffleWindows, StepListEditorLayoutLinesAndCaptions)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2004);
    ShuffleRecord rec = BlankShuffle("Salt & Pepper");
    rec.setStepKind(1, 'Z');
    rec.setAmount(1, 2);
    rec.setAmount2(1, 70);
    for (int s = 2; s <= 12; ++s)
        shuffletest::PutStep(rec, s, {'T', s % 2 ? 2 : 1, s % 2 ? 1 : 2});
    shuffletest::PutStep(rec, 13, {'&', 1, 3, 0, 0, 0, 10, 4, 1});
    shuffletest::PutStep(rec, 14, {'R', 1, 2});
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2004), rec));
    frmstrip w(st);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* steps = Find<QLabel>(w, "Label2(2)");
    auto* details = Find<QLabel>(w, "Label2(3)");
    ASSERT_TRUE(steps && details);
    EXPECT_EQ(steps->text(), QStringLiteral("Shuffle Steps"));
    EXPECT_EQ(details->text(), QStringLiteral("Step Details"));
    // Each heading right above its part, the two parts level.
    EXPECT_LT(steps->mapTo(&w, QPoint(0, steps->height())).y(), w.List1->mapTo(&w, QPoint(0, 0)).y());
    EXPECT_LE(w.List1->mapTo(&w, QPoint(0, 0)).y() - steps->mapTo(&w, QPoint(0, steps->height())).y(), 10);
    EXPECT_LE(w.Panel3D1->mapTo(&w, QPoint(0, 0)).y() - details->mapTo(&w, QPoint(0, details->height())).y(), 10);
    EXPECT_NEAR(w.List1->mapTo(&w, QPoint(0, 0)).y(), w.Panel3D1->mapTo(&w, QPoint(0, 0)).y(), 4);
    EXPECT_TRUE(steps->isVisible() && details->isVisible());
    ASSERT_NE(w.SSPanel1, nullptr);
    EXPECT_EQ(w.SSPanel1->objectName(), QStringLiteral("SSPanel1(0)"));
    EXPECT_EQ(w.SSPanel1->title(), QStringLiteral("Current Shuffles"));
    EXPECT_EQ(w.SSPanel2->parentWidget(), w.SSPanel1);
    EXPECT_EQ(w.SSPanel2->text(), QStringLiteral("Salt & Pepper")); // a label shows "&" as it is

    // RIFFLE & RESTACK: the panel's caption and the grid.
    w.List1->setCurrentRow(12);
    EXPECT_EQ(w.Panel3D1->title(), QStringLiteral("Step 13: Riffle && Restack"));
    EXPECT_TRUE(LoneAmpersands(w).empty()) << LoneAmpersands(w).front();
    ASSERT_TRUE(w.GRF->isVisible());
    ASSERT_EQ(w.GRF->rowCount(), 3);
    ASSERT_EQ(w.GRF->columnCount(), 5);
    EXPECT_EQ(w.GRF->columnSpan(0, 1), 4);
    EXPECT_EQ(w.GRF->item(0, 1)->text(), QStringLiteral("Cards Dropped"));
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(w.GRF->item(1, d)->text(), QString::number(d));
    EXPECT_EQ(w.GRF->item(2, 0)->text(), QStringLiteral("Percent"));
    EXPECT_EQ(w.GRF->item(2, 1)->text(), QStringLiteral("80")); // the defaults of a step without percentages
    EXPECT_FALSE(w.GRF->item(1, 1)->flags() & Qt::ItemIsEditable);
    // Only the percentage row is edited: a new value reaches the file.
    w.GRF->item(2, 2)->setText(QStringLiteral("15"));
    ShuffleRecord stored;
    ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 2004), stored).ok());
    EXPECT_EQ(stored.RifflePercent(13, 2), 15);

    // The lines: from the list's right edge at the selected row to the panel's corners, and they
    // follow the row when the list scrolls.
    auto rowTop = [&] {
        const QRect r = w.List1->visualItemRect(w.List1->currentItem());
        return w.List1->viewport()->mapTo(&w, r.topLeft()).y();
    };
    const QPoint panel = w.Panel3D1->mapTo(&w, QPoint(0, 0));
    const int listRight = w.List1->mapTo(&w, QPoint(w.List1->width(), 0)).x();
    for (int row : {1, 12}) {
        w.List1->setCurrentRow(row);
        EXPECT_EQ(w.Line1[0].p1().y(), rowTop() + 2) << row;
        EXPECT_GT(w.Line1[1].p1().y(), w.Line1[0].p1().y()) << row;
        EXPECT_GE(w.Line1[0].p1().x(), listRight) << row;
        EXPECT_LE(w.Line1[0].p2().x(), panel.x()) << row;
        EXPECT_GT(w.Line1[0].p2().x(), w.Line1[0].p1().x()) << row;
        EXPECT_NEAR(w.Line1[0].p2().y(), panel.y(), 4) << row;
        EXPECT_NEAR(w.Line1[1].p2().y(), panel.y() + w.Panel3D1->height(), 6) << row;
    }
    if (w.List1->verticalScrollBar()->maximum() > 0) {
        w.List1->verticalScrollBar()->setValue(w.List1->verticalScrollBar()->maximum());
        EXPECT_EQ(w.Line1[0].p1().y(), rowTop() + 2);
    }
}

// The video editor's context menu shows "Riffle & Restack" with its "&" and still runs the tool;
// no caption of the shuffle windows loses an "&" it means as text.
TEST_F(ShuffleWindows, CaptionsKeepTheirAmpersands)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2005);
    frmstdef editor(st);
    auto* menu = editor.findChild<QMenu*>(QStringLiteral("Strip"));
    ASSERT_NE(menu, nullptr);
    auto* restack = menu->findChild<QAction*>(QStringLiteral("Riffle & Restack"));
    if (!restack)
        for (QAction* a : menu->actions())
            if (a->objectName() == QStringLiteral("Riffle & Restack"))
                restack = a;
    ASSERT_NE(restack, nullptr);
    EXPECT_EQ(restack->text(), QStringLiteral("Riffle && Restack"));
    std::vector<std::string> lone = LoneAmpersands(editor);
    for (QAction* a : menu->actions())
        if (a->text().contains(QStringLiteral("& ")) && !a->text().contains(QStringLiteral("&& ")))
            lone.push_back(a->text().toStdString());
    frmstd defaults(st);
    frmSTSel library(st);
    frmPlug plug(20, 32, 10, true, true);
    frmSTRR ladder(true);
    for (QWidget* w : std::initializer_list<QWidget*>{&defaults, &library, &plug, &ladder})
        for (const std::string& c : LoneAmpersands(*w))
            lone.push_back(c);
    EXPECT_TRUE(lone.empty()) << lone.front();
}

// A replayed step i is the list's selected item i - 1 (items counted from 0), and past the third
// step the list is scrolled so that item i - 3 is its top item; every replay starts by hiding the
// floating label.
TEST_F(ShuffleWindows, ReplayScrollsItsList)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2006);
    ShuffleRecord rec = BlankShuffle("Long");
    rec.setStepKind(1, 'Z');
    rec.setAmount(1, 1);
    rec.setAmount2(1, 70);
    for (int s = 2; s <= 40; ++s)
        shuffletest::PutStep(rec, s, {'T', s % 2 ? 2 : 1, s % 2 ? 1 : 2});
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2006), rec));
    frmstdef w(st);
    w.animate = false;
    w.List1->setFixedHeight(120); // fewer rows than steps
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.List1->count(), 40);
    auto top = [&] { return w.List1->indexAt(QPoint(2, 2)).row(); };
    w.List1->scrollToTop();
    w.List1->setCurrentRow(8);
    w.List1_Click(); // silently to step 9
    ASSERT_EQ(w.editor().replay.NextStep, 10);
    w.List1->scrollToTop();
    w.cmdVCR1_Click(1); // step 10, shown
    EXPECT_EQ(w.editor().replay.NextStep, 11);
    EXPECT_EQ(w.List1->currentRow(), 9);
    EXPECT_EQ(top(), 7); // step 8
    w.cmdVCR1_Click(1); // step 11
    EXPECT_EQ(top(), 8);

    // The label a hover showed goes at the start of the next replay.
    const StackTable& t = w.editor().replay.table;
    const StackEntry pile = t.e[t.FindStack(1)];
    w.Table_MouseMove(pile.X + 100, pile.Y + 80 + pile.Cards / 2);
    ASSERT_FALSE(w.table->label.isEmpty());
    w.cmdVCR1_Click(1);
    EXPECT_TRUE(w.table->label.isEmpty());
    EXPECT_FALSE(w.editor().LabelShown);
    w.close();
}

// During a grab the source stack shows without the packet while the packet flies (the table is
// drawn into the back buffer first); a whole stack dropped as a riffle plays shuf.wav, which
// ships with the program.
TEST_F(ShuffleWindows, GrabbedPacketLeavesItsStackAndARiffleSounds)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2008);
    st.UserSettings.setDeckClass(1);
    ShuffleRecord rec = BlankShuffle("Grab");
    rec.setAmount(1, 1); // 36 discards, 16 undealt
    shuffletest::PutStep(rec, 2, {'G', 2, 3, 1, 8, 0, 0, 100, 12});
    ASSERT_TRUE(WriteShuffleFile(ShufflePath(dir, 2008), rec));
    frmstdef w(st);
    std::vector<std::string> played;
    w.playSound = [&played](const QString& path) { played.push_back(path.toStdString()); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ASSERT_EQ(w.table->shown.CardsOf(2), 16);
    std::vector<int> inFlight; // the source's cards on the table while the packet is drawn
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!w.table->packet.isNull())
            inFlight.push_back(w.table->shown.CardsOf(2));
    });
    watch.start();
    w.cmdVCR1_Click(1); // step 2, animated
    watch.stop();
    ASSERT_FALSE(inFlight.empty());
    EXPECT_TRUE(std::all_of(inFlight.begin(), inFlight.end(), [](int c) { return c == 8; })) << inFlight.front();
    EXPECT_EQ(w.table->shown.CardsOf(3), 8);
    EXPECT_TRUE(played.empty());

    // The undealt rest, all of it, riffled into the discards.
    w.animate = false;
    const StackTable& t = w.editor().replay.table;
    const StackEntry rest = t.e[t.FindStack(2)], discards = t.e[t.FindStack(1)];
    w.Table_MouseMove(rest.X + 100, rest.Y + 80 + rest.Cards - 1);
    w.Table_MouseDown(rest.X + 100, rest.Y + 80 + rest.Cards - 1, false);
    w.Table_MouseMove(discards.X + 100, discards.Y + 80 + discards.Cards - 1);
    ASSERT_EQ(w.editor().Caption, "Riffle");
    w.Table_MouseUp(discards.X + 100, discards.Y + 80 + discards.Cards - 1);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(fs::path(played[0]).filename(), "shuf.wav");
    std::ifstream shipped(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "shuf.wav", std::ios::binary);
    std::string head(12, '\0');
    ASSERT_TRUE(shipped.read(head.data(), 12));
    EXPECT_EQ(head.substr(0, 4), "RIFF");
    EXPECT_EQ(head.substr(8, 4), "WAVE");
    w.close();
}

// The floating label: centred on a stack's face while hovering, and while dragging standing with
// its lower edge on the target's foot.
TEST_F(ShuffleWindows, DragLabelStandsOnTheTargetsFoot)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2009);
    st.UserSettings.setDeckClass(1);
    st.UserSettings.setPlugMode(1);
    frmstdef w(st);
    w.animate = false;
    const StackTable& t = w.editor().replay.table;
    const StackEntry undealt = t.e[t.FindStack(2)], discards = t.e[t.FindStack(1)];
    w.Table_MouseMove(undealt.X + 100, undealt.Y + 80 + 5);
    ASSERT_FALSE(w.table->label.isEmpty());
    EXPECT_EQ(w.table->labelAt, QPoint(undealt.X + 61, undealt.Y + 24)); // (203 - 81) / 2, (80 - 31) / 2 to even
    w.Table_MouseDown(undealt.X + 100, undealt.Y + 80 + 5, false);
    struct Case {
        const char* caption;
        int y;
    };
    for (const Case c : {Case{"Riffle", discards.Y + 80 + discards.Cards - 1}, Case{"Plug 10", discards.Y + 80 + 9},
                         Case{"Top", discards.Y + 60}, Case{"Bottom", discards.Y + 80 + discards.Cards + 2}}) {
        w.Table_MouseMove(discards.X + 100, c.y);
        EXPECT_EQ(w.table->label, QString::fromUtf8(c.caption));
        EXPECT_EQ(w.table->labelAt, QPoint(discards.X, 80 - 31 + discards.Y + discards.Cards)) << c.caption;
    }
}

// The stack table as drawn: one pixel row per card, white and light grey in turn, a dark pixel at
// both ends; a packet passing behind a stack is covered by it.
TEST_F(ShuffleWindows, StackTableDrawing)
{
    ProgramState& st = State();
    st.UserSettings.setShuffleNo(2007);
    frmstdef w(st);
    w.animate = false;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    StackCanvas& canvas = *w.table;
    canvas.shown = StackTable{};
    canvas.shown.e[0] = {100, 50, 6, 1};
    canvas.packet = QRect(200, 60, kStackWidth, 10); // overlaps the stack's right part
    canvas.covers.clear();
    auto pixel = [&](int x, int y) { return canvas.grab().toImage().pixelColor(x, y); };
    const QColor white(255, 255, 255), grey(200, 200, 200);
    for (int c = 0; c < 6; ++c) {
        const int y = 50 + kStackFaceHeight + c;
        EXPECT_EQ(pixel(150, y), c % 2 == 0 ? white : grey) << c;
        EXPECT_LT(pixel(100, y).lightness(), 100) << c; // dark ends
    }
    // A point of both: the stack's second card row (grey) and the packet's red back.
    const int x = 250, y = 50 + kStackFaceHeight + 1;
    EXPECT_EQ(pixel(x, y), QColor(160, 20, 20)); // the packet on top
    canvas.covers = {canvas.shown.e[0]};
    EXPECT_EQ(pixel(x, y), grey); // passing behind the stack
    canvas.packet = QRect();
    canvas.covers.clear();
}

} // namespace
} // namespace kel
