// The betting window on screen, offscreen, over a data folder of its own seeded with the built-in
// betting strategies: what each mode shows, a new strategy made through every page, attach and
// cancel, display only, and each page laid out whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "../layoutcheck.h"
#include "base/recordfile.h"
#include "records/betstrategy.h"
#include "state/entries.h"
#include "platform/browser.h"
#include "state/programstate.h"
#include "strategy/bet/frmsimbet.h"
#include "strategy/play/strategytree.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "ui/colors.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Each test gets its own data folder, program state and recorded dialogs. The helpers find widgets
// by object name, so a test acts through clicks, typed cells and page commands, then checks three
// places: the widgets, the state's record and the files written to the folder.
class BetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("bet_window_tests");
        // The clock is this fixture's counter, not real time: the first reading gives 1001, the
        // next 1002, so no two readings are equal.
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        ProgramState& st = State();
        dir = test::TestFolder("kelvane-betwin-");
        // Only files whose name starts with "sambet" are copied. A search with rfind from position
        // 0 can match nowhere but at the start, so this is a prefix test.
        for (const auto& e : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
            if (e.path().filename().string().rfind("sambet", 0) == 0)
                fs::copy_file(e.path(), dir / e.path().filename());
        st.AppFolder = dir;
        st.TransitionTime = 0;
        // Flags in this state are -1 for on and 0 for off, as are the mode flags the tests below
        // set.
        st.NoAgent = -1;
        st.UserSettings.setSoundOff(-1);
        st.UserSettings.setNoTransitions(-1);
        SetColorScheme(st);
        // A fatal failure here makes the test framework skip the test body but still run TearDown.
        ASSERT_TRUE(test::UseDataFolder(dir));
    }
    void TearDown() override { test::CloseProgramState(dir); }

    template <typename T>
    static T* Find(QWidget& w, const QString& name)
    {
        // A missing widget is recorded as a failure by name, but null still goes back to the
        // caller. Callers use the result directly, so Find is for widgets that must exist; Shown
        // is for those that may be absent.
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Visibility is judged relative to the window, so a control on a page that is not the current
    // one counts as hidden even if it was never hidden itself. A name that matches no widget also
    // gives false.
    static bool Shown(QWidget& w, const char* name)
    {
        QWidget* c = w.findChild<QWidget*>(QString::fromUtf8(name));
        return c && c->isVisibleTo(&w);
    }
    static std::string Page(FRMSIMBET& w)
    {
        return Find<QStackedWidget>(w, QStringLiteral("vtab2"))->currentWidget()->objectName().toStdString();
    }
    // Strategies are matched by the number in the item's key, not by the label, at whatever depth
    // of the tree they sit. Making the item current is what a user's click would do; if the number
    // is absent the old selection stays and the test is marked failed.
    static void Select(FRMSIMBET& w, int number)
    {
        auto* tree = Find<QTreeWidget>(w, QStringLiteral("SST"));
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (play::ItemKey(*it) == std::to_string(number)) {
                tree->setCurrentItem(*it);
                return;
            }
        ADD_FAILURE() << "no strategy " << number << " in the tree";
    }
    // Types into a grid cell as the user does: the cell's check runs on the change.
    static void Type(FRMSIMBET& w, const char* grid, int row, int col, const char* text)
    {
        QTableWidgetItem* item = Find<QTableWidget>(w, QString::fromUtf8(grid))->item(row, col);
        // A fatal assertion returns from Type only, not from the test that called it.
        ASSERT_NE(item, nullptr) << grid << " " << row << "," << col;
        // Setting the text signals the change at once, so a caller can check the message and the
        // record on its next line.
        item->setText(QString::fromUtf8(text));
    }
    static std::string Cell(FRMSIMBET& w, const char* grid, int row, int col)
    {
        QTableWidgetItem* item = Find<QTableWidget>(w, QString::fromUtf8(grid))->item(row, col);
        // "(none)" keeps a cell without an item apart from one whose text is empty, which some
        // tests expect after a refused entry.
        return item ? item->text().toStdString() : std::string("(none)");
    }
    void Shot(FRMSIMBET& w, const char* file, const std::string& where)
    {
        // Pending layout and paint events are handled first, so that the check and the picture
        // both see the final geometry.
        QApplication::processEvents();
        EXPECT_TRUE(test::LayoutIsWhole(&w, where));
        const QString folder = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../screenshots"));
        QDir().mkpath(folder);
        // The picture is for people to look at: only the saving is checked, and nothing compares
        // it with an earlier one.
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QString::fromUtf8(file))));
    }
    std::string Bytes(const fs::path& file) const
    {
        std::string s;
        EXPECT_TRUE(ReadWholeFile(file, s)) << file;
        return s;
    }

    test::FakeDialogs dialogs;
    double now = 1000;
    fs::path dir;
};

// ---- What each mode shows ----

struct ModeView {
    const char* name;
    // The strategy number 0 means that none is given, so the window has to start without one.
    int16_t attachMode, wizardOn, defBetStratNo, displayOnly;
    const char* title; // its start
    const char* page;
    std::set<std::string> shown; // of the controls below
};

// Only the names in this list are checked. A control put in a row's shown set but not here would
// go untested.
const char* const kModeControls[] = {"SBar", "text1(2)", "cmdAttach", "cmdExit2", "cmdDefine", "cmdInit",
                                     "wiz(0)", "wiz(1)", "WizTxt3", "CmdDel", "cmdRename", "Frame3D1(4)"};

class Modes : public BetWindowTest, public ::testing::WithParamInterface<ModeView> {};

TEST_P(Modes, TheWindowShowsTheControlsOfItsMode)
{
    const ModeView& m = GetParam();
    ProgramState& st = State();
    // Built-in strategy 30001 is copied as number 150, giving the Define and Display rows a
    // strategy to open; the name in their titles is the one stored in that file.
    fs::copy_file(dir / "sambet30001.zr", dir / "sambet150.zr");
    st.SimSetup.setBetStrat(0, 150);
    st.AttachMode = m.attachMode;
    st.WizardOn = m.wizardOn;
    st.DefBetStratNo = m.defBetStratNo;
    // The flag goes with the number: 150 sets it to -1, and 0 leaves it at 0.
    st.BetAttachFlag = m.defBetStratNo != 0 ? -1 : 0;
    st.BetDisplayOnly = m.displayOnly;
    FRMSIMBET w(st, {});
    w.resize(900, 620);
    w.show();
    QApplication::processEvents();
    // Only the start of the title is compared, because a strategy name in it is padded with
    // blanks.
    EXPECT_EQ(w.windowTitle().toStdString().rfind(m.title, 0), 0u) << w.windowTitle().toStdString();
    EXPECT_EQ(Page(w), m.page);
    // The check works both ways: for the Attach row three of the twelve controls must be visible
    // and the other nine must not.
    for (const char* c : kModeControls)
        EXPECT_EQ(Shown(w, c), m.shown.count(c) == 1) << c;
    Shot(w, (std::string("frmsimbet-") + m.name + ".png").c_str(), m.name);
}

// The closing lambda names each test after its row, so row names must be unique and made of
// letters and digits. The same name goes into the screenshot's file name. DefineStart and
// DefineGiven differ only in the strategy number, which decides between the start page and the
// Basic page.
INSTANTIATE_TEST_SUITE_P(
    BetWindow, Modes,
    ::testing::Values(
        ModeView{"Attach", -1, 0, 0, 0, "Attach Betting Strategy", "pnlW(2)", {"cmdAttach", "cmdExit2", "cmdDefine"}},
        ModeView{"GuidedAttach", -1, -1, 0, 0, "Attach Betting Strategy", "pnlW(2)",
                 {"cmdDefine", "wiz(0)", "wiz(1)", "WizTxt3"}},
        ModeView{"DefineStart", 0, 0, 0, 0, "Define Betting Strategy", "pnlStart", {"SBar"}},
        ModeView{"DefineGiven", 0, 0, 150, 0, "Define Betting Strategy: 1-6 Spread Heavy Cover", "pnlBasic", {"SBar"}},
        ModeView{"Display", 0, 0, 150, -1, "Display Betting Strategy: 1-6 Spread Heavy Cover", "pnlBasic",
                 {"SBar", "text1(2)"}}),
    [](const ::testing::TestParamInfo<ModeView>& info) { return info.param.name; });

// ---- A new strategy through every page ----

TEST_F(BetWindowTest, NewStrategyThroughEveryPage)
{
    // One window carries one record from creation to the saved file, so the order of the steps
    // matters: the ramp typed on the Basic page is what the Advanced tables are built from, and
    // the file is checked for both at the end.
    ProgramState& st = State();
    FRMSIMBET w(st, {});
    w.resize(900, 620);
    w.show();
    EXPECT_FALSE(w.Tool("Wizard")->isEnabled()); // no assistant in this program yet
    EXPECT_FALSE(w.Tool("Bets")->isEnabled());

    // Page commands before a strategy is open are refused.
    w.DoFlip2("Rules");
    EXPECT_EQ(dialogs.last(), "You must Open or create a New strategy first.");
    EXPECT_EQ(Page(w), "pnlStart");

    Find<QPushButton>(w, QStringLiteral("cmdDo(0)"))->click();
    EXPECT_EQ(Page(w), "pnlW(2)");
    EXPECT_EQ(Find<QLabel>(w, QStringLiteral("WebBar"))->text().toStdString(), "     Create/Open Betting Strategy");
    EXPECT_TRUE(w.Tool("new")->isChecked());
    EXPECT_FALSE(Shown(w, "CmdDel"));
    Select(w, 30000);
    // The name box holds just a blank here, which counts as no name. The refusal keeps the page
    // and the selected base, so the second click needs nothing but a name.
    Find<QPushButton>(w, QStringLiteral("cmdInit"))->click();
    EXPECT_EQ(dialogs.last(), "Fill in a strategy name");
    auto* name = Find<QLineEdit>(w, QStringLiteral("optname"));
    // The box takes no more than the record keeps, so a long name is never cut unseen.
    name->selectAll();
    QTest::keyClicks(name, QString(40, QLatin1Char('r')));
    EXPECT_EQ(name->text().size(), 26);
    // Selecting everything first makes the typing replace the 26 letters; the box is full and
    // would take no more.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Window Ramp"));
    Shot(w, "frmsimbet-new.png", "the library page for a new strategy");
    Find<QPushButton>(w, QStringLiteral("cmdInit"))->click();

    // Opened on the Basic page as strategy 100.
    ASSERT_EQ(st.BetStratNo[0], 100);
    EXPECT_EQ(Page(w), "pnlBasic");
    // The title shows the name at its full width of 26: 11 letters and 15 blanks.
    EXPECT_EQ(w.windowTitle().toStdString(), "Define Betting Strategy: Window Ramp" + std::string(15, ' '));
    EXPECT_TRUE(w.Tool("Rules")->isChecked());
    EXPECT_TRUE(w.Tool("Basic")->isChecked());
    EXPECT_FALSE(w.Tool("Last Hand")->isEnabled());
    Shot(w, "frmsimbet-basic.png", "the Basic page");

    // The count range: the Advanced page's twin follows; then a ramp typed into GB.
    Find<QSpinBox>(w, QStringLiteral("sp(3)"))->setValue(3);
    Find<QSpinBox>(w, QStringLiteral("sp(4)"))->setValue(0);
    EXPECT_EQ(Find<QSpinBox>(w, QStringLiteral("sp(16)"))->value(), 0);
    EXPECT_EQ(Find<QSpinBox>(w, QStringLiteral("sp(0)"))->value(), 3);
    // A count plus the offset gives its row in GB: count 0 is in row 1 and count 3 in row 4. With
    // the heading row that makes five rows.
    EXPECT_EQ(st.BetStrategy.CountOffset(), 1);
    ASSERT_EQ(Find<QTableWidget>(w, QStringLiteral("GB"))->rowCount(), 5);
    // The end rows are open: the lowest also covers all counts below it and the highest all counts
    // above it.
    EXPECT_EQ(Cell(w, "GB", 1, 0), "<=0");
    EXPECT_EQ(Cell(w, "GB", 4, 0), ">=3");
    const char* units[] = {"1", "2", "4", "6"};
    for (int k = 1; k <= 4; ++k) {
        Type(w, "GB", k, 1, units[k - 1]);
        Type(w, "GB", k, 2, "1");
    }
    // BasicUnits counts from 0 while the grid's first count row is 1, so row 4 is read as index 3.
    EXPECT_EQ(st.BetStrategy.BasicUnits(3), 6);
    Type(w, "GB", 2, 2, "8");
    EXPECT_EQ(dialogs.last(), "Cannot play more than seven hands");
    // A refused number of hands is cleared from the cell, so it has to be typed again before going
    // on.
    EXPECT_EQ(Cell(w, "GB", 2, 2), "");
    Type(w, "GB", 2, 2, "1");
    Type(w, "GB", 3, 1, "0");
    EXPECT_EQ(dialogs.last(), "Must bet at least one unit without using an advanced strategy.");
    // The refused 0 never reached the record, which still holds the 4 typed for this count.
    EXPECT_EQ(st.BetStrategy.BasicUnits(2), 4);
    Type(w, "GB", 3, 1, "4");
    Find<QCheckBox>(w, QStringLiteral("opta"))->setChecked(true);
    EXPECT_EQ(st.BetStrategy.NoIncreaseAfterLoss(), -1);
    // The first argument is the last bet in units, the second the count step from 0, so step 3
    // stands for a count of 3 and up.
    EXPECT_EQ(st.BetStrategy.LostTable(2, 3), 2); // after a lost bet of 2 units, no rise to 6

    // Entry and exit: "Hand #" enables its spinner with the range 1 to 100.
    w.DoFlip2("Wonging");
    EXPECT_EQ(Page(w), "pnlWonging");
    auto* start = Find<QComboBox>(w, QStringLiteral("comb(3)"));
    start->setCurrentIndex(2);
    // Changing the index in code does not send activated, which Qt keeps for the user's own
    // choice, so the test sends it itself.
    emit start->activated(2);
    auto* sp50 = Find<QSpinBox>(w, QStringLiteral("sp(50)"));
    EXPECT_TRUE(sp50->isEnabled());
    EXPECT_EQ(sp50->minimum(), 1);
    EXPECT_EQ(sp50->maximum(), 100);
    Shot(w, "frmsimbet-wonging.png", "the entry and exit page");
    // Start without stop is refused when the strategy is to be left.
    w.DoFlip2("Exit");
    EXPECT_EQ(dialogs.last(), "If Stop Play is set to OFF then Start Play must be set to OFF.");
    EXPECT_TRUE(w.isVisible());
    // Putting Start Play back to its first entry lifts the refusal, which would otherwise also
    // stop the Exit at the end of this test.
    start->setCurrentIndex(0);
    emit start->activated(0);

    // Advanced: the ramp becomes won/lost tables shown in G1.
    w.DoFlip2("Advanced");
    EXPECT_EQ(Page(w), "pnlBetTable");
    EXPECT_EQ(st.BetStrategy.IsBasic(), 0);
    EXPECT_TRUE(w.Tool("Bets")->isChecked());
    EXPECT_FALSE(w.Tool("Rules")->isEnabled());
    // In G1 each last bet has a Won row and a Lost row, from row 2 on, with the counts 0 to 3 in
    // columns 2 to 5. The ramp's bets 1, 2, 4 and 6 fill rows 2 to 9.
    auto* g1 = Find<QTableWidget>(w, QStringLiteral("G1"));
    EXPECT_EQ(Cell(w, "G1", 0, 2), "True Count");
    EXPECT_EQ(Cell(w, "G1", 2, 0), "1");
    EXPECT_EQ(Cell(w, "G1", 2, 1), "Won");
    EXPECT_EQ(Cell(w, "G1", 3, 1), "Lost");
    const int rowsBefore = g1->rowCount();
    Type(w, "G1", 2, 5, "2x5");
    // "2x5" is kept as the single number 1005 but counts as a last bet of 10, two hands times 5
    // units, so a Won and a Lost row for 10 appear as rows 10 and 11.
    EXPECT_EQ(st.BetStrategy.WonTable(1, 3), 1005);
    EXPECT_EQ(g1->rowCount(), rowsBefore + 2); // last bet 10 is now reachable
    EXPECT_EQ(Cell(w, "G1", 2, 5), "2x5");
    // Eight hands are over the limit of seven here too, but this page answers with a different
    // message than the Basic page.
    Type(w, "G1", 3, 5, "8x1");
    EXPECT_EQ(dialogs.last(), "Invalid input");
    // The new last bet's rows are empty: leaving is refused at their first cell until they are filled.
    ASSERT_EQ(Cell(w, "G1", 10, 0), "10");
    w.DoFlip2("Exit");
    EXPECT_EQ(dialogs.last(), "Cannot bet less than one unit.");
    // The refused Exit also moves the current cell to the first one at fault: the Won row of last
    // bet 10, at the lowest count.
    EXPECT_EQ(g1->currentRow(), 10);
    EXPECT_EQ(g1->currentColumn(), 2);
    // Both new rows are filled for all four counts. A bet not yet in the table, such as 5, would
    // add two more empty rows and Exit would be refused again.
    for (int row : {10, 11})
        for (int col = 2; col <= 5; ++col)
            Type(w, "G1", row, col, "4"); // a last bet that has its rows already
    EXPECT_EQ(st.BetStrategy.LostTable(10, 0), 4);
    Shot(w, "frmsimbet-advanced.png", "the Advanced page");

    // Last hand: the Tie row's list has no "Last Hand Status".
    w.DoFlip2("Last Hand");
    EXPECT_EQ(Page(w), "pnlLastHand");
    auto* g2 = Find<QTableWidget>(w, QStringLiteral("G2"));
    // The list is opened by a click on the cell, sent here as the grid's own signal.
    emit g2->cellClicked(5, 1);
    auto* list = Find<QComboBox>(w, QStringLiteral("G2in"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    // The choice is taken from the signal's argument, 2, which is stored in the table; the list
    // then hides and the cell shows the entry's text.
    emit list->activated(2);
    EXPECT_EQ(st.BetStrategy.LastHandTable(6), 2);
    EXPECT_EQ(Cell(w, "G2", 5, 1), "Last Bet");
    EXPECT_FALSE(list->isVisible());
    Shot(w, "frmsimbet-lasthand.png", "the Last Hand page");

    w.DoFlip2("Exit");
    EXPECT_FALSE(w.isVisible()) << dialogs.last();
    BetStrategyRecord saved;
    // The record is read back from disk, so these checks prove that Exit wrote the strategy and
    // not just that the state holds it.
    ASSERT_TRUE(ReadRecord(dir / "sambet100.zr", 1, saved));
    EXPECT_EQ(saved.StratName(), "Window Ramp");
    EXPECT_EQ(saved.IsBasic(), 0);
    EXPECT_EQ(saved.WonTable(1, 3), 1005);
    EXPECT_EQ(saved.LastHandTable(6), 2);
    // The "2x5" typed on the Advanced page is what brings the maximum to two hands; the ramp had
    // one hand at each count.
    EXPECT_EQ(saved.MaxHands(), 2);
    EXPECT_EQ(saved.NoIncreaseAfterLoss(), -1);
}

// A new strategy is stored under the typed name without the blank its name box starts with.
TEST_F(BetWindowTest, NewStrategyNameLosesTheNameBoxBlank)
{
    ProgramState& st = State();
    FRMSIMBET w(st, {});
    w.show();
    Find<QPushButton>(w, QStringLiteral("cmdDo(0)"))->click();
    auto* name = Find<QLineEdit>(w, QStringLiteral("optname"));
    ASSERT_EQ(name->text(), QStringLiteral(" "));
    // The cursor goes to the end without selecting, so the blank stays and the box then holds "
    // Walk Ramp".
    name->end(false);
    QTest::keyClicks(name, QStringLiteral("Walk Ramp")); // typed after the blank
    Select(w, 30000);
    Find<QPushButton>(w, QStringLiteral("cmdInit"))->click();
    ASSERT_EQ(st.BetStratNo[0], 100);
    EXPECT_EQ(w.windowTitle().toStdString(), "Define Betting Strategy: Walk Ramp" + std::string(17, ' '));
    BetStrategyRecord saved;
    // There has been no Exit yet: Init alone has already written the new strategy's file.
    ASSERT_TRUE(ReadRecord(dir / "sambet100.zr", 1, saved));
    EXPECT_EQ(saved.StratName(), "Walk Ramp");
    // The stored field is compared whole: 9 characters and 17 blanks make the width of 26, with no
    // blank in front. StratName gives the same name without the padding.
    EXPECT_EQ(saved.text(BetStrategyRecord::kStratName, BetStrategyRecord::kStratNameWidth),
              "Walk Ramp" + std::string(17, ' '));

    // Help on the New page leaves it a page for new strategies: Init copies the base again.
    w.DoFlip2("new");
    name->setText(QStringLiteral("Second"));
    // setText does not send textEdited, so the signal is sent by hand to make this count as
    // typing.
    emit name->textEdited(name->text());
    Select(w, 100);
    w.DoFlip2("Help");
    Find<QPushButton>(w, QStringLiteral("cmdInit"))->click();
    // 101 shows that a copy was made. Had Help turned the page into one for opening, Init would
    // have opened the selected strategy 100 instead.
    EXPECT_EQ(st.BetStratNo[0], 101);
    ASSERT_TRUE(ReadRecord(dir / "sambet101.zr", 1, saved));
    EXPECT_EQ(saved.StratName(), "Second");
}

// ---- Attach, cancel and display ----

TEST_F(BetWindowTest, AttachPicksTheSeatsStrategyAndWritesTheChoice)
{
    ProgramState& st = State();
    // Seat 0 already has strategy 30002, so the window must open with that one, "Two Hands", as
    // the tree's current item.
    st.SimSetup.setBetStrat(0, 30002);
    st.AttachMode = -1;
    st.UserStratTree = -1;
    std::string seatCaption;
    // The link is how the window reaches the setup behind it: it asks for the seat and hands back
    // a caption. The seat given, 0, is the one whose strategy is set above and checked below. The
    // caption lambda refers to a local string, which is declared before the window and so outlives
    // it.
    bet::BetSetupLink link;
    link.seat = [] { return 0; };
    link.seatCaption = [&seatCaption](const std::string& text) { seatCaption = text; };
    FRMSIMBET w(st, link);
    w.show();
    auto* tree = Find<QTreeWidget>(w, QStringLiteral("SST"));
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0).toStdString(), "Two Hands");
    EXPECT_EQ(Find<QLabel>(w, QStringLiteral("WebBar"))->text().toStdString(), "    Attach a Betting Strategy");

    Select(w, 30005);
    Find<QPushButton>(w, QStringLiteral("cmdAttach"))->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(st.SimSetup.BetStrat(0), 30005);
    // The caption passed back is the chosen strategy's name, while the setup stores its number.
    EXPECT_EQ(seatCaption, "Progression");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

TEST_F(BetWindowTest, CancelAttachesNothing)
{
    ProgramState& st = State();
    st.SimSetup.setBetStrat(0, 30002);
    st.AttachMode = -1;
    FRMSIMBET w(st, {});
    w.show();
    // A strategy other than the seat's is selected, so that an unchanged 30002 afterwards proves
    // the choice was dropped.
    Select(w, 30005);
    Find<QPushButton>(w, QStringLiteral("cmdExit2"))->click();
    EXPECT_FALSE(w.isVisible());
    // -99 is the mark of a cancelled attach; other tests set the field to 0 beforehand to see
    // whether it appears.
    EXPECT_EQ(st.AttachCancelled, -99);
    EXPECT_EQ(st.SimSetup.BetStrat(0), 30002);
}

// Escape and the window's close box leave the attach window as Cancel does. In define mode Escape
// does nothing and the close box (which a window manager may show) is Exit.
TEST_F(BetWindowTest, EscapeAndCloseBoxCancelAnAttach)
{
    enum class Way { Escape, CloseBox };
    for (const Way way : {Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(way == Way::Escape ? "Escape" : "close box");
        // Both passes share one program state, so each sets the mode, the seat's strategy and the
        // cancel mark again; a mark left by the first pass would hide a failure in the second.
        ProgramState& st = State();
        st.SimSetup.setBetStrat(0, 30002);
        st.AttachMode = -1;
        st.AttachCancelled = 0;
        FRMSIMBET w(st, {});
        w.show();
        // The window has to be on screen before it is sent a key or closed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        Select(w, 30005);
        if (way == Way::Escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(st.AttachCancelled, -99);
        EXPECT_EQ(st.SimSetup.BetStrat(0), 30002);

        // Define mode: Escape leaves the window as it is; the close box leaves it as Exit does.
        st.AttachMode = 0;
        st.DefBetStratNo = 0;
        st.AttachCancelled = 0;
        FRMSIMBET define(st, {});
        define.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&define));
        if (way == Way::Escape) {
            QTest::keyClick(&define, Qt::Key_Escape);
            EXPECT_TRUE(define.isVisible());
            // Escape left the window open, so it is closed by command here and both ways go on to
            // the same checks.
            define.DoFlip2("Exit");
        } else {
            define.close();
        }
        EXPECT_FALSE(define.isVisible());
        // Leaving define mode is not a cancelled attach, so the mark stays 0 either way.
        EXPECT_EQ(st.AttachCancelled, 0);
    }
}

// The window's help topic follows its page: 30 + the page for the Basic, Last Hand, Advanced and
// Wonging pages, 34 for the library, start and empty pages, 21 in attach mode; each is a shipped
// help page about that page.
TEST_F(BetWindowTest, EachPageOpensItsOwnHelpTopic)
{
    const fs::path shippedHelp = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "help";
    fs::copy(shippedHelp, dir / "help");
    std::vector<std::string> opened;
    // The opener notes the file name instead of starting a browser, and returns true to report
    // that the page was opened.
    SetHelpOpener([&opened](const QString& path) {
        opened.push_back(fs::path(path.toStdString()).filename().string());
        return true;
    });
    // The opener refers to the local list, so it must be taken out however the test ends,
    // including a return from a failed assertion. This object is declared after the list and is
    // therefore destroyed before it.
    struct ResetOpener {
        ~ResetOpener() { SetHelpOpener({}); }
    } resetOpener;
    auto says = [&shippedHelp](const std::string& page, const char* text) {
        std::string html;
        EXPECT_TRUE(ReadWholeFile(shippedHelp / page, html)) << page;
        return html.find(text) != std::string::npos;
    };

    ProgramState& st = State();
    st.AttachMode = -1;
    {
        // The attach window has its own block, so it is gone before the state is changed to define
        // mode.
        FRMSIMBET w(st, {});
        w.show();
        Find<QPushButton>(w, QStringLiteral("cmdhelp"))->click();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), "bettingattach.html");
        EXPECT_TRUE(says(opened.back(), "Attach Existing Strategy"));
        Find<QPushButton>(w, QStringLiteral("cmdExit2"))->click();
    }
    fs::copy_file(dir / "sambet30001.zr", dir / "sambet150.zr");
    st.AttachMode = 0;
    st.SimSetup.setBetStrat(0, 150);
    st.DefBetStratNo = 150;
    st.BetAttachFlag = -1;
    FRMSIMBET w(st, {});
    w.show();
    struct Step {
        const char* command; // empty: the page the window opened on
        const char* page;
        const char* text;
    };
    // The order matters: Last Hand cannot be chosen while the strategy is a basic one, so Advanced
    // has to come before it.
    const Step steps[] = {
        {"", "bettingbasic.html", "Count Range Start"},
        {"Wonging", "bettingwonging.html", "Start Play @"},
        {"Advanced", "bettingadvanced.html", "Multi-Hand Bet Increment"},
        {"Last Hand", "bettinglasthand.html", "Last Hand Activity Table"},
        {"open", "bettinglibrary.html", "Create/Open Betting Strategy"},
    };
    for (const Step& step : steps) {
        if (*step.command)
            w.DoFlip2(step.command);
        // Help is asked for twice on each page, by command and by button, and both must open the
        // same topic.
        w.DoFlip2("Help");
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), step.page) << step.command;
        EXPECT_TRUE(says(opened.back(), step.text)) << step.page;
        Find<QPushButton>(w, QStringLiteral("cmdhelp"))->click();
        EXPECT_EQ(opened.back(), step.page) << step.command;
    }
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
}

TEST_F(BetWindowTest, DisplayOnlyRefusesChangesAndWritesNothing)
{
    ProgramState& st = State();
    fs::copy_file(dir / "sambet30004.zr", dir / "sambet160.zr");
    // The bytes are taken before the window exists, so that opening, paging and leaving are all
    // covered by the comparison at the end.
    const std::string before = Bytes(dir / "sambet160.zr");
    st.SimSetup.setBetStrat(0, 160);
    st.DefBetStratNo = 160;
    st.BetAttachFlag = -1;
    st.BetDisplayOnly = -1;
    FRMSIMBET w(st, {});
    w.show();
    EXPECT_EQ(Page(w), "pnlBetTable");
    EXPECT_TRUE(Shown(w, "text1(2)"));
    for (const char* command : {"new", "open", "Basic"}) {
        // Clearing the messages makes the one checked below this command's own, since all three
        // commands give the same text.
        dialogs.messages.clear();
        w.DoFlip2(command);
        EXPECT_EQ(dialogs.last(), "You cannot modify a strategy when using 'Display Strategy'") << command;
    }
    // Moving to another page is still allowed in display mode; only commands that lead to a change
    // are refused.
    w.DoFlip2("Wonging");
    EXPECT_EQ(Page(w), "pnlWonging");
    // G1 is on a page that is not showing now, but its cells still exist and signal the change, so
    // this tries an edit behind the current page.
    Type(w, "G1", 2, 2, "7");
    w.DoFlip2("Exit");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(Bytes(dir / "sambet160.zr"), before);
}

} // namespace
} // namespace kel
