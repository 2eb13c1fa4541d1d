// The multi-strategy, strategy table and Modify Tables windows, offscreen: what the user clicks
// and types reaches the records, the files and the engine.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

#include "../engine/config_fixture.h"
#include "base/format.h"
#include "base/recordfile.h"
#include "engine/zrg.h"
#include "records/strategyfile.h"
#include "print/window/ppv.h"
#include "platform/dialogs.h"
#include "state/programstate.h"
#include "strategy/bet/frmmult.h"
#include "strategy/play/frmcinf.h"
#include "strategy/play/frmcompdep.h"
#include "strategy/play/frmmodify.h"
#include "strategy/play/frmtabhn.h"
#include "strategy/play/programload.h"
#include "tests/fakedialogs.h"
#include "tests/processlocale.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

class StrategyTableWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application has to exist before any widget is made. The program state then gets the
        // recording dialogs and a clock that moves on by 1 at each reading, so no test waits for a
        // user or depends on the real time.
        test::App("multi_strategy_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        ASSERT_TRUE(test::UseDataFolder(cfg.dir));
        StrategyRecord s;
        s.setStrategyName("Edited");
        // The first six entries of column 0 are 2 and all others 4. In the Modify Tables window
        // this leaves cell (0, 0) open to a click while cell (1, 0) is disabled.
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 7; ++r)
                s.setTableSetMap(c, r, static_cast<int16_t>(c == 0 && r < 6 ? 2 : 4));
        ASSERT_TRUE(WriteRecord(cfg.dir / "RUZ101.dat", 1, s).ok());
        ASSERT_TRUE(WriteRecord(cfg.dir / "RUZ5.dat", 1, StrategyRecord{}).ok());
    }
    void TearDown() override { test::CloseProgramState({}); }

    template <typename T>
    static T* Find(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        // A name that is not found is printed here, before the caller uses the pointer. The names
        // carry an index in brackets, as in "BoxT(6)", and must match the window's object names
        // exactly.
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // The engine's hard 16 against a ten for the seat's strategy 101.
    int EngineHard16AgainstTen()
    {
        // A new engine is built on every call and loads the strategy from its file. Calling this
        // before and after an edit therefore compares what is on the disk, not what a window holds
        // in memory.
        ZrG z;
        z.InitSeeded(1);
        z.Path = cfg.Path();
        cfg.sp.setByte(1147, 6);
        cfg.ss.setI16(560, 101);
        cfg.ss.setI16(994, 1);
        // The configuration names betting strategy 1, so its file has to exist before NewSim runs.
        // An empty record is enough, as only the playing table is read.
        EXPECT_TRUE(WriteRecord(cfg.dir / "sambet1.zr", 1, BetStrategyRecord{}).ok());
        cfg.Write();
        EXPECT_TRUE(z.NewSim("conf")) << z.LastError();
        // 30 entries for each up card: 30 * 9 + 16 = 286, in the first set.
        return z.tables.HardHitTable[30 * 9 + 16];
    }

    test::FakeDialogs dialogs;
    double now = 1000;
    test::ConfigFolder cfg;
};

TEST_F(StrategyTableWindows, ACellEditedInTheWindowChangesThePlayInTheEngine)
{
    // Measured before the window opens, since the edit will overwrite the strategy's file.
    const int before = EngineHard16AgainstTen();
    ProgramState& st = State();
    ASSERT_TRUE(LoadStrategy(cfg.dir, 101, st.Strategy, st.MultiParam).ok());
    st.PlayStratNo[0] = 101;
    bool edited = false;
    QLabel* loading = nullptr;
    // This callback takes the place of opening the table window. It runs inside the click on cell
    // (0, 0) further down, by which time `loading` has been set. A failed ASSERT in it leaves only
    // the lambda, so `edited` tells the test whether it ran to its end.
    frmmodify modify(st, nullptr, [&](play::WorkingTables& tables, int kind, int set) {
        EXPECT_EQ(kind, play::kTabHardHit);
        // "Loading" shows while the table window is open.
        ASSERT_NE(loading, nullptr);
        EXPECT_FALSE(loading->isHidden());
        // The table window is not passed its mode or its table: it takes both from the program
        // state, so they must be set before it is made.
        st.TabhnEdit = -1;
        st.TabhnKind = static_cast<int16_t>(kind);
        frmtabhn w(st, tables, set);
        w.show();
        EXPECT_FALSE(Find<QTabBar>(w, QStringLiteral("vtab2"))->isVisible());
        Find<QPushButton>(w, QStringLiteral("BoxT(6)"))->click(); // "Hit < Value"
        QTableWidget* g = w.grid();
        // The grid has a heading row and a label column, so grid cell (2, 9) is table cell (1, 8),
        // the one checked in the file below.
        const QRect cell = g->visualRect(g->model()->index(2, 9)); // 16 against X
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(w.editBox()->isVisible());
        QTest::keyClicks(w.editBox(), QStringLiteral("5"));
        QTest::keyClick(w.editBox(), Qt::Key_Return);
        EXPECT_EQ(g->item(2, 9)->text(), QStringLiteral("5"));
        Find<QPushButton>(w, QStringLiteral("cmdexit"))->click();
        edited = true;
    });
    EXPECT_TRUE(modify.form().SingleStrategy());
    EXPECT_FALSE(modify.cell(1, 0)->isEnabled());
    loading = modify.findChild<QLabel*>(QStringLiteral("lblLoading"));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->text(), QStringLiteral("Loading"));
    EXPECT_TRUE(loading->isHidden());
    modify.cell(0, 0)->click();
    ASSERT_TRUE(edited);
    EXPECT_TRUE(loading->isHidden());
    EXPECT_EQ(modify.form().State(0, 0), play::kOpenedHere);

    // The record is read from the file again, which proves that leaving the windows stored the
    // edit. Cell (0, 0) is now marked as opened here instead of the 2 it started with.
    StrategyRecord saved;
    ASSERT_TRUE(ReadRecord(cfg.dir / "RUZ101.dat", 1, saved).ok());
    EXPECT_EQ(saved.IndexTables(0, play::kHardStand, 1, 8), 5);
    EXPECT_EQ(saved.TableSetMap(0, 0), play::kOpenedHere);
    // The index was 0 before the edit, so setting it to 5 moves the engine's value by exactly 5.
    EXPECT_EQ(EngineHard16AgainstTen(), before + 5);
}

TEST_F(StrategyTableWindows, ViewModeRefusesEditsAndShowsCounts)
{
    ProgramState& st = State();
    st.Strategy.setStartCountStep(-4);
    st.Strategy.setInsuranceRule(9998);
    st.TabhnEdit = 0;
    st.CurStratName = "Viewed";
    play::WorkingTables tables;
    // A value that is easy to recognise is placed in the cell that will be clicked, grid cell (1,
    // 1), so the test can see that the refused click left it alone.
    tables.at(play::kHardStand, 0, 0) = 32000;
    frmtabhn w(st, tables);
    w.show();
    EXPECT_EQ(Find<QLabel>(w, QStringLiteral("WebBar(24)"))->text(), QStringLiteral("    Viewed: Hard Hit/Stand Table"));
    QTableWidget* g = w.grid();
    QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
    EXPECT_EQ(dialogs.last(), play::kViewOnly);
    EXPECT_EQ(tables.at(play::kHardStand, 0, 0), 32000);
    // The last tab replaces the table grid with the count grids and the insurance choice. These
    // show the two values set in the strategy at the start: -4 as the step and 9998 as the fourth
    // option.
    Find<QTabBar>(w, QStringLiteral("vtab2"))->setCurrentIndex(6);
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(Find<QTableWidget>(w, QStringLiteral("G11"))->item(2, 1)->text(), QStringLiteral("-4"));
    EXPECT_TRUE(Find<QRadioButton>(w, QStringLiteral("opti(3)"))->isChecked());
    EXPECT_EQ(st.Strategy.StartCountsSet(), 1);
}

TEST_F(StrategyTableWindows, PrintPreviewsTheWindowsOwnTables)
{
    ProgramState& st = State();
    st.CurStratName = "Viewed";
    st.UserSettings.setIndexRange(0, 99); // no index range
    st.UserSettings.setIndexRange(1, -99);
    play::WorkingTables tables;
    // Every cell starts as "never", which prints as "Hit" in the hard table. Only the two cells
    // changed below can print a number there.
    for (int k = 0; k < 6; ++k)
        for (int r = 0; r < play::kRows; ++r)
            for (int c = 0; c < play::kColumns; ++c)
                tables.at(k, r, c) = static_cast<int16_t>(play::kNever);
    tables.at(play::kHardStand, 1, 8) = 5; // 16 against a ten
    // An edit made in the edit mode window, as the Modify Tables window opens it.
    {
        st.TabhnEdit = -1;
        st.TabhnKind = play::kTabHardHit;
        // This window lives only within the block, while `tables` belongs to the test. The edit
        // therefore has to be in `tables` once the window is gone for the second window to print
        // it.
        frmtabhn w(st, tables);
        w.show();
        EXPECT_FALSE(Find<QPushButton>(w, QStringLiteral("cmdprint"))->isVisible());
        Find<QPushButton>(w, QStringLiteral("BoxT(6)"))->click();
        QTableWidget* g = w.grid();
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(3, 9)).center());
        // Return is not pressed, so it is the exit button that has to take over the value still
        // standing in the edit box. Grid row 3 is the hand 15.
        QTest::keyClicks(w.editBox(), QStringLiteral("-7"));
        Find<QPushButton>(w, QStringLiteral("cmdexit"))->click();
    }
    st.TabhnEdit = 0;
    // The window starts on the split table, not the first one, so that the checks at the end can
    // see it return there after printing has gone through all the tables.
    st.TabhnKind = play::kTabSplit;
    frmtabhn w(st, tables);
    w.show();
    QPushButton* print = Find<QPushButton>(w, QStringLiteral("cmdprint"));
    ASSERT_TRUE(print->isVisible());
    ASSERT_TRUE(print->isEnabled());
    std::string calls;
    // The print button opens a modal preview that runs its own event loop, and click() does not
    // return until that is closed. The timer fires inside this loop, finds the preview, copies its
    // drawing calls and closes it; without it the test would hang.
    QTimer poll;
    poll.start(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* p = qobject_cast<rep::ppv*>(QApplication::activeModalWidget())) {
            // Stopped first, so that the timer cannot fire again while the preview is being read
            // and closed.
            poll.stop();
            EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the hourglass is gone once it waits
            calls = p->document().DumpCalls();
            p->cmdExit_Click();
        }
    });
    print->click();
    EXPECT_NE(calls.find("header |Viewed\n"), std::string::npos) << calls;
    // In both rows the number stands in the ninth of ten columns, the ten: 5 was set directly in
    // the tables, -7 was typed in the edit window.
    EXPECT_NE(calls.find(";16|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit|5|Hit;15|Hit|Hit|Hit|Hit|Hit|Hit|Hit|Hit|-7|Hit;"),
              std::string::npos)
        << calls;
    for (const char* title : {"Hard Hit/Stand", "Soft Hit/Stand", "Hard Double Down", "Soft Double Down", "Split",
                              "Surrender", "Card Point Values", "Insurance Hands Table"})
        EXPECT_NE(calls.find(std::string("paragraph ") + title + "\n"), std::string::npos) << title;
    // The window is back on the table it showed.
    EXPECT_EQ(Find<QTabBar>(w, QStringLiteral("vtab2"))->currentIndex(), 4);
    EXPECT_EQ(w.form().kind, play::kTabSplit);
    EXPECT_EQ(w.grid()->item(1, 0)->text(), QStringLiteral("A,A"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StrategyTableWindows, APreloadedStrategyIsShownInsteadOfTheAttachedOne)
{
    // The parameters window of an archived run places the run's strategy in memory first.
    ProgramState& st = State();
    st.UserSettings.setStratNo(101); // the attached strategy, "Edited"
    st.UserSettings.setIndexRange(0, 99);
    st.UserSettings.setIndexRange(1, -99);
    // The archived strategy exists only in memory. Its name and its index of 7 tell it apart from
    // the attached strategy 101, whose file has neither.
    StrategyRecord archived;
    archived.setStrategyName("Archived");
    archived.setIndexTables(0, play::kHardStand, 1, 8, 7);
    st.Strategy = archived;
    // With this flag at -1, LoadStrategy works from st.Strategy. With it at 0 the same call goes
    // to the file of the attached strategy, as the second half shows.
    st.StratPreloaded = -1;
    play::LoadResult loaded;
    ASSERT_TRUE(LoadStrategy(st, &loaded).ok());
    EXPECT_EQ(st.CurStratName, "Archived");
    EXPECT_EQ(loaded.tables.at(play::kHardStand, 1, 8), 7);
    st.StratPreloaded = 0;
    ASSERT_TRUE(LoadStrategy(st, &loaded).ok());
    EXPECT_EQ(st.CurStratName, "Edited");
}

TEST_F(StrategyTableWindows, MultiWindowsSwitchColumnsAndRefuseInOrder)
{
    ProgramState& st = State();
    // The hooks stay empty because no button here attaches or modifies a strategy. The refusals
    // still reach `dialogs`, so the window shows its messages without a hook from the caller.
    bet::MultiHooks hooks;
    frmMultP w(st, 0, hooks);
    w.show();
    EXPECT_EQ(w.form().MultiStratNo, 20001);
    QLabel* heading = Find<QLabel>(w, QStringLiteral("Label1(1)"));
    EXPECT_EQ(heading->text(), QStringLiteral("Start Card"));
    EXPECT_TRUE(Find<QSpinBox>(w, QStringLiteral("sp99(1)"))->isVisible());
    // The three ways of switching share one column: each choice shows its own fields there, hides
    // those of the others and changes the heading.
    Find<QRadioButton>(w, QStringLiteral("optSpeed(1)"))->click();
    EXPECT_EQ(heading->text(), QStringLiteral("Bankroll"));
    EXPECT_TRUE(Find<QLineEdit>(w, QStringLiteral("Bnk(1)"))->isVisible());
    EXPECT_FALSE(Find<QSpinBox>(w, QStringLiteral("sp99(1)"))->isVisible());
    Find<QRadioButton>(w, QStringLiteral("optSpeed(2)"))->click();
    EXPECT_EQ(heading->text(), QStringLiteral("Cards"));
    EXPECT_TRUE(Find<QLabel>(w, QStringLiteral("NCs(5)"))->isVisible());
    // Both the name and the strategies are missing at this point, and the name is reported first.
    // Once it is typed, the same button reports the missing strategies.
    Find<QPushButton>(w, QStringLiteral("cmdSave(1)"))->click();
    EXPECT_EQ(dialogs.last(), "You must supply a strategy name.");
    QTest::keyClicks(Find<QLineEdit>(w, QStringLiteral("pnlbbname")), QStringLiteral("Mixed"));
    Find<QPushButton>(w, QStringLiteral("cmdSave(1)"))->click();
    EXPECT_EQ(dialogs.last(), "Must have at least two strategies.");
    Find<QPushButton>(w, QStringLiteral("cmdExit(0)"))->click();
    EXPECT_EQ(st.DefBetStratNo, 0);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(StrategyTableWindows, InferenceWindowSavesOnlyOnSave)
{
    ProgramState& st = State();
    // Table cell (2, 3) appears in the grid at (3, 4), one further each way because of the
    // headings.
    st.Inference.setInferenceTableB(2, 3, 7);
    {
        frmCInf w(st);
        // A number above the limit is not refused but drawn back to it: 75 becomes 50 without a
        // message.
        w.gridA()->item(2, 1)->setText(QStringLiteral("75")); // ace up card, "Pat Hand"
        EXPECT_EQ(w.gridA()->item(2, 1)->text(), QStringLiteral("50"));
        // With method A chosen the cells of grid B are closed. The entry brings a message and the
        // cell goes back to its 7.
        w.gridB()->item(3, 4)->setText(QStringLiteral("1"));  // method A: not used
        EXPECT_EQ(dialogs.last(), play::kCellNotUsed);
        EXPECT_EQ(w.gridB()->item(3, 4)->text(), QStringLiteral("7"));
        w.close();
    }
    EXPECT_EQ(st.Inference.InferenceTableA(1, 0), 0); // closed without Save
    // A second window is made from the state, which the first one left unchanged. The entry in
    // grid A is made before the method is switched, and the save has to keep both.
    frmCInf w(st);
    w.gridA()->item(2, 1)->setText(QStringLiteral("-3.5"));
    Find<QRadioButton>(w, QStringLiteral("OptM(2)"))->click();
    Find<QPushButton>(w, QStringLiteral("cmdSave(1)"))->click();
    // The table holds whole numbers, and -3.5 is stored as -4.
    EXPECT_EQ(st.Inference.InferenceTableA(1, 0), -4);
    EXPECT_EQ(st.Inference.InferenceMethod(), play::kMethodAB);
    EXPECT_EQ(st.Inference.InferenceTableB(2, 3), 7);
}

// A value of the inference tables is typed with the user's decimal sign or with a point, under
// every locale the program may run under; a text that is no number is not taken.
TEST_F(StrategyTableWindows, InferenceValuesTakeEitherDecimalSignUnderEveryLocale)
{
    ProgramState& st = State();
    // The locale of the process and the program's own number format are set together, as each
    // could influence how a typed number is read.
    const struct {
        const char* process;
        const char* decimalSign;
    } ways[] = {{"C.UTF-8", "."}, {"de_DE.UTF-8", ","}, {"fr_FR.UTF-8", ","}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.process);
        test::ProcessLocale under(way.process);
        FormatLocale locale = FormatLocale::EnglishUS();
        locale.decimalPoint = way.decimalSign;
        // The group sign must differ from the decimal sign. Under a comma locale it is the point,
        // so "-2.5" then contains the group sign and must still be read as -2.5 and not as -25.
        locale.groupSeparator = std::string(way.decimalSign) == "," ? "." : ",";
        SetCurrentFormatLocale(locale);
        // The state outlives the window, so both cells are cleared; otherwise the values saved in
        // one pass could make the next one succeed without its own entries.
        st.Inference.setInferenceTableA(1, 0, 0);
        st.Inference.setInferenceTableA(2, 0, 0);
        frmCInf w(st);
        w.gridA()->item(2, 1)->setText(QString::fromStdString(std::string("-3") + way.decimalSign + "5"));
        w.gridA()->item(3, 1)->setText(QStringLiteral("-2.5"));
        Find<QPushButton>(w, QStringLiteral("cmdSave(1)"))->click();
        // The two values together pin the rounding: -3.5 goes to -4 and -2.5 to -2, which neither
        // rounding away from zero nor cutting off would give.
        EXPECT_EQ(st.Inference.InferenceTableA(1, 0), -4); // halves to even
        EXPECT_EQ(st.Inference.InferenceTableA(2, 0), -2);
    }
    // The number format is shared by the whole process and would otherwise stay French for later
    // tests.
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

// A value refused as it is typed into a cell's editor is gone from the cell when its message shows
// (the modal message window takes the focus from the editor), and the cell shows its value.
TEST_F(StrategyTableWindows, ARefusedInferenceCellShowsItsValueWhenItsMessageShows)
{
    // The plain fake only records a message and leaves the focus where it is. This one also opens
    // a real modal window, which takes the focus from the cell's editor, and notes what the cell
    // shows at that moment.
    struct ModalMessages : test::FakeDialogs {
        std::function<QString()> cell;
        std::vector<QString> shownWith;
        void message(QWidget* owner, const QString& text) override
        {
            FakeDialogs::message(owner, text);
            shownWith.push_back(cell());
            QDialog window(owner);
            // Queued before exec(), so it fires in the dialog's own event loop and closes it at
            // once.
            QTimer::singleShot(0, &window, &QDialog::accept);
            window.exec();
        }
    } modal;
    SetDialogService(&modal);
    ProgramState& st = State();
    st.Inference.setInferenceMethod(play::kMethodA);
    st.Inference.setInferenceTableA(3, 0, 7);
    frmCInf w(st);
    // The clicks below are aimed by position, so the window needs its size and layout first;
    // processEvents lets both take effect.
    w.resize(700, 700);
    w.show();
    QApplication::processEvents();
    QTableWidget* grid = w.gridA();
    // This has to be set before the first message, since calling an empty std::function throws.
    modal.cell = [grid] { return grid->item(4, 1)->text(); };
    for (const char* typed : {"abc", "1.2.3"}) {
        SCOPED_TRACE(typed);
        modal.messages.clear();
        modal.shownWith.clear();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 1)).center());
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(4, 1)));
        ASSERT_NE(editor, nullptr);
        // The editor opens with the old value in it; selecting it makes the typed text replace the
        // 7 instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, QString::fromUtf8(typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // The whole list is compared, so a second message fails the test. That could happen if
        // losing the focus to the message window committed the refused text again.
        EXPECT_EQ(modal.messages, std::vector<std::string>{play::kNotNumeric});
        EXPECT_EQ(modal.shownWith, std::vector<QString>{QStringLiteral("7")});
        EXPECT_EQ(grid->item(4, 1)->text(), QStringLiteral("7"));
    }
    // `modal` is local to this test, so the dialog service must stop pointing to it before it is
    // destroyed.
    SetDialogService(&dialogs);
    Find<QPushButton>(w, QStringLiteral("cmdSave(1)"))->click();
    EXPECT_EQ(st.Inference.InferenceTableA(3, 0), 7);
}

// The "Three" headings of method A: black as loaded, green after a method click where the method
// uses them, grey where it does not.
TEST_F(StrategyTableWindows, InferenceThreeHeadingsTurnGreenAfterAMethodClick)
{
    ProgramState& st = State();
    st.Inference.setInferenceMethod(play::kMethodA);
    frmCInf w(st);
    w.show();
    // The colour is read from the cell at each call, so the same lambda serves before and after
    // every click.
    auto heading = [&w] { return w.gridA()->item(1, 2)->foreground().color(); };
    ASSERT_EQ(w.gridA()->item(1, 2)->text(), QStringLiteral("Three"));
    EXPECT_EQ(heading(), QColor(Qt::black));
    // The order matters. Method 0 is reached from 1 and from 2, so green has to come back after
    // grey each time, and the last click repeats the method already chosen, which must leave the
    // headings green and not return them to black.
    const std::pair<int, QColor> clicks[] = {{1, QColor(192, 192, 192)}, {0, QColor(0, 255, 0)},
                                             {2, QColor(192, 192, 192)}, {0, QColor(0, 255, 0)},
                                             {0, QColor(0, 255, 0)}};
    for (const auto& [method, colour] : clicks) {
        Find<QRadioButton>(w, QStringLiteral("OptM(%1)").arg(method))->click();
        EXPECT_EQ(heading(), colour) << method;
        EXPECT_EQ(w.gridA()->item(1, 3)->foreground().color(), colour) << method;
    }
}

// One click on a value cell of either grid opens it for editing (headings stay closed), and each
// grid's background is green while the method uses it, grey when it uses none of its cells.
TEST_F(StrategyTableWindows, InferenceCellsOpenOnAClickAndGridBackgroundsFollowTheMethod)
{
    ProgramState& st = State();
    // With this method both grids are in use, so a value cell of either can be opened and only the
    // headings stay closed.
    st.Inference.setInferenceMethod(play::kMethodAB);
    frmCInf w(st);
    w.resize(700, 700);
    w.show();
    QApplication::processEvents();
    struct Click {
        QTableWidget* grid;
        int row, col;
        bool opens;
    };
    const Click clicks[] = {{w.gridA(), 5, 1, true}, {w.gridB(), 3, 4, true}, {w.gridA(), 1, 2, false},
                            {w.gridB(), 4, 0, false}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.grid->objectName().toStdString() + " " + std::to_string(c.row) + "," + std::to_string(c.col));
        // The current cell is cleared so that each click starts from the same state and has to
        // open the cell by itself.
        c.grid->setCurrentCell(-1, -1);
        const QRect cell = c.grid->visualItemRect(c.grid->item(c.row, c.col));
        ASSERT_TRUE(c.grid->viewport()->rect().contains(cell.center()));
        QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The editor is found as the widget placed on the cell; a null pointer means that the
        // click opened nothing, which is right for a heading.
        auto* editor = qobject_cast<QLineEdit*>(c.grid->indexWidget(c.grid->model()->index(c.row, c.col)));
        EXPECT_EQ(editor != nullptr, c.opens);
        if (editor) {
            editor->setText(QStringLiteral("-2"));
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents(); // the edit is committed from the event loop
            EXPECT_EQ(c.grid->item(c.row, c.col)->text(), QStringLiteral("-2"));
        }
    }
    const QColor green(0, 255, 0), grey(192, 192, 192);
    // Method number, then the background expected for grid A and for grid B. Each grid is green
    // under its own method and both are under method 2.
    const std::tuple<int, QColor, QColor> methods[] = {
        {0, green, grey}, {1, grey, green}, {2, green, green}};
    for (const auto& [method, a, b] : methods) {
        Find<QRadioButton>(w, QStringLiteral("OptM(%1)").arg(method))->click();
        EXPECT_EQ(w.gridA()->palette().color(QPalette::Base), a) << method;
        EXPECT_EQ(w.gridB()->palette().color(QPalette::Base), b) << method;
        // The headings keep their white.
        EXPECT_EQ(w.gridA()->item(1, 1)->background().color(), QColor(Qt::white)) << method;
    }
    w.close();
}

// Both grids show their headings whole and every row and shown column without scrolling.
TEST_F(StrategyTableWindows, InferenceHeadingsShowWhole)
{
    frmCInf w(State());
    w.show();
    // Column widths and the size of the viewport are only final once the window is on the screen,
    // and the checks below measure them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (QTableWidget* g : {w.gridA(), w.gridB()}) {
        const QFontMetrics fm(g->font());
        const QString first = g == w.gridA() ? QStringLiteral("Cards in Unbusted Hand") : QStringLiteral("Drawn Card");
        ASSERT_NE(g->item(0, 1), nullptr);
        EXPECT_EQ(g->item(0, 1)->text(), first);
        // The heading in row 0 covers every column but the first, so its width is measured over
        // the merged cell.
        EXPECT_EQ(g->columnSpan(0, 1), g->columnCount() - 1) << first.toStdString();
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < g->columnCount(); ++c) {
                const QTableWidgetItem* item = g->item(r, c);
                // Cells hidden under the merged heading have no text of their own, and hidden
                // columns have no width to measure.
                if (!item || item->text().isEmpty() || g->isColumnHidden(c))
                    continue;
                const QRect cell = g->visualRect(g->model()->index(r, c));
                EXPECT_GE(cell.width(), fm.horizontalAdvance(item->text())) << item->text().toStdString();
                EXPECT_TRUE(g->viewport()->rect().contains(cell)) << item->text().toStdString();
            }
        const int last = g->rowCount() - 1;
        // The lower edge of the last row must lie within the viewport, so that no row needs
        // scrolling even if the scroll bar were just switched off.
        EXPECT_LE(g->rowViewportPosition(last) + g->rowHeight(last), g->viewport()->height());
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(g->verticalScrollBar()->isVisible());
    }
    EXPECT_EQ(w.gridB()->item(1, 1)->text(), QStringLiteral("Ace"));
    EXPECT_EQ(w.gridA()->item(1, 0)->text(), QStringLiteral("Upcard"));
}

TEST_F(StrategyTableWindows, CompositionDependentWindowFromTheTables)
{
    ProgramState& st = State();
    st.TabhnEdit = -1;
    play::WorkingTables tables;
    // The table window is made before the composition window and stays open. It therefore shows
    // the new entry only after its grid is filled again below.
    frmtabhn t(st, tables);
    EXPECT_TRUE(Find<QPushButton>(t, QStringLiteral("SSCommand1"))->isEnabled());
    frmCompDep w(st, 0, true);
    // One entry gives two rows, as row 0 holds the headings. The columns are the up card, the
    // player's cards and the index.
    w.spinner()->setValue(1);
    ASSERT_EQ(w.grid()->rowCount(), 2);
    w.grid()->item(1, 0)->setText(QStringLiteral("x"));
    // Ten and nine make 19, which the hard hit or stand table does not accept. Ten and six, tried
    // next, make 16 and pass.
    w.grid()->item(1, 1)->setText(QStringLiteral("t,9"));
    w.grid()->item(1, 2)->setText(QStringLiteral("3"));
    EXPECT_FALSE(w.cmdCheck_Click());
    EXPECT_EQ(dialogs.last(), "Row 1: Player cards out of range for Hard H/S.");
    w.grid()->item(1, 1)->setText(QStringLiteral("t,6"));
    EXPECT_TRUE(w.cmdCheck_Click());
    // The check that passes also stores the entry in the strategy: one entry in set 0, with the
    // typed index 3 held as 103.
    EXPECT_EQ(st.Strategy.CDCount(0), 1);
    EXPECT_EQ(st.Strategy.CDIndex(0, 0), 103);
    t.form().ShowIndexTable();
    EXPECT_EQ(t.form().grid[2][9].text, "0&"); // 10,6 against a ten is marked
}

} // namespace
} // namespace kel
