// The custom-table, side-count, custom-rules and strategy-choice windows, offscreen: open, change,
// store, reopen, with the layout check on each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "../fakedialogs.h"
#include "../layoutcheck.h"
#include "../userlocale.h"
#include "../windowfixture.h"
#include "platform/dialogs.h"
#include "records/customtable.h"
#include "setup/frmbetsc.h"
#include "setup/frmbonusnew.h"
#include "setup/frmcusttables.h"
#include "setup/frmwhich.h"
#include "setup/pagewidgets.h"
#include "state/programstate.h"
#include "ui/colors.h"
#include "ui/messages.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class CustomWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("custom_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        dir = test::TestFolder("kelvane-custom-");
        State().DataFolder = dir;
        SetColorScheme(State());
    }
    void TearDown() override { test::CloseProgramState(dir); }
    template <typename T>
    static T* Find(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static void Click(QWidget& w, const char* name) { Find<QPushButton>(w, name)->click(); }
    // For review: the window as shown, in the build's screenshots folder.
    static void Shot(QWidget& w, const char* name)
    {
        const QString folder = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../screenshots"));
        QDir().mkpath(folder);
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png"))));
    }
    static QString Cell(QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }
    static void Type(QTableWidget* g, int r, int c, const QString& text)
    {
        if (!g->item(r, c))
            g->setItem(r, c, new QTableWidgetItem);
        g->item(r, c)->setText(text);
    }

    test::FakeDialogs dialogs;
    double now = 1000;
    fs::path dir;
};

TEST_F(CustomWindows, TrueCountWindowOpensOnTheDefaultTableAndStoresOnOk)
{
    ProgramState& st = State();
    frmCustTC w(st, 3, nullptr);
    w.show();
    EXPECT_TRUE(test::LayoutIsWhole(&w, "frmCustTC"));
    Shot(w, "frmCustTC");
    EXPECT_EQ(st.SimParam.CustomTCRows(3), 10); // the default is stored at once
    EXPECT_EQ(st.SimParam.CustomTCRows(2), 0);
    EXPECT_EQ(st.ChartSeat, 3);
    QTableWidget* g = w.grid();
    EXPECT_EQ(g->rowCount(), 11);
    EXPECT_EQ(Cell(g, 0, 3), "Divisor");
    EXPECT_TRUE(w.option(1)->isChecked());
    EXPECT_EQ(Cell(g, 5, 0), "2.5");
    EXPECT_EQ(Cell(g, 5, 1), "2.02-2.5");
    EXPECT_EQ(Cell(g, 1, 2), "260-312");
    EXPECT_EQ(Cell(g, 10, 2), "0-12");

    // Multiply only changes the heading until the table is stored.
    w.option(0)->click();
    EXPECT_EQ(Cell(g, 0, 3), "Multiplier");
    EXPECT_EQ(st.SimParam.CustomTCMode(3), 1);

    // Two more rows: OK fails on the first empty cell until they are filled.
    w.spinner()->setValue(12);
    EXPECT_EQ(g->rowCount(), 13);
    Click(w, "cmdOptOK");
    EXPECT_EQ(dialogs.last(), "Empty Cell");
    EXPECT_EQ(g->currentRow(), 11);
    EXPECT_TRUE(w.isVisible());
    w.spinner()->setValue(6);
    Type(g, 6, 3, "0");
    EXPECT_EQ(Cell(g, 6, 1), "0-2."); // now the last row
    EXPECT_EQ(Cell(g, 5, 1), "2.02-2.5");
    Click(w, "cmdOptOK");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(st.SimParam.CustomTCRows(3), 6);
    EXPECT_EQ(st.SimParam.CustomTCMode(3), 0);
    EXPECT_EQ(st.SimParam.CustomTCFactor(7 * 5 + 3), 0.0f);

    frmCustTC again(st, 3, nullptr);
    EXPECT_EQ(again.grid()->rowCount(), 7);
    EXPECT_TRUE(again.option(0)->isChecked());
    EXPECT_EQ(Cell(again.grid(), 0, 3), "Multiplier");
}

TEST_F(CustomWindows, TrueCountWindowRefusesSetDecksNoShoeHoldsWhereTypedAndWhereRead)
{
    ProgramState& st = State();
    frmCustTC w(st, 0, nullptr);
    w.show();
    QTableWidget* g = w.grid();
    // Typed: refused at once with the window's message; the cell is emptied and no card range is
    // derived from it.
    Type(g, 2, 0, "1e18");
    EXPECT_EQ(dialogs.last(), "Decks must be between .01 and 8");
    EXPECT_EQ(Cell(g, 2, 0), "");
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(Cell(g, 1, 2), "");
    EXPECT_EQ(Cell(g, 2, 2), "");
    for (int r = 1; r < g->rowCount(); ++r)
        EXPECT_FALSE(Cell(g, r, 2).contains(QStringLiteral("--"))) << r;
    Click(w, "ssCancel");

    // Read: a table file whose first row holds 1e18 decks is refused and the table stays.
    const SimParamRecord before = st.SimParam;
    frmCustTC again(st, 0, nullptr);
    again.show();
    dialogs.openPath = QStringLiteral(KELVANE_TEST_DIR "/fixtures/decks-1e18.ctc");
    Click(again, "SSLoad");
    EXPECT_EQ(dialogs.last(), "The file decks-1e18.ctc is damaged: \"Set Decks\", Seat #1, row 1 is 1e+18; it must be a number "
                              "from 0 to 8.");
    EXPECT_TRUE(st.SimParam == before);
    EXPECT_EQ(Cell(again.grid(), 1, 0), "6");
    EXPECT_EQ(Cell(again.grid(), 1, 2), "260-312");
}

TEST_F(CustomWindows, TrueCountWindowRefusesAZeroDivisorAndCancelStoresNothing)
{
    ProgramState& st = State();
    frmCustTC w(st, 0, nullptr);
    w.show();
    Type(w.grid(), 4, 3, "0");
    Click(w, "cmdOptOK");
    EXPECT_EQ(dialogs.last(), "A Divisor cannot be 0: the true count would be divided by zero.");
    EXPECT_EQ(st.SimParam.CustomTCFactor(7 * 3), 6.0f);
    w.option(0)->click();
    Click(w, "ssCancel");
    EXPECT_EQ(st.SimParam.CustomTCMode(0), 1);
}

TEST_F(CustomWindows, TrueCountFilesSaveAndLoadAndRefuseWhatTheyCannotRead)
{
    ProgramState& st = State();
    {
        frmCustTC w(st, 2, nullptr);
        w.show();
        Type(w.grid(), 1, 0, "7");
        dialogs.savePath = QString::fromStdString((dir / "mine").string());
        Click(w, "SSSave");
        EXPECT_EQ(dialogs.last(), "Saved");
        EXPECT_EQ(st.SimParam.CustomTCDecks(2), 7.0f); // stored before the file was chosen
    }
    ASSERT_TRUE(fs::exists(dir / "mine.ctc"));
    EXPECT_EQ(fs::file_size(dir / "mine.ctc"), 1698u);

    frmCustTC w(st, 4, nullptr);
    w.show();
    dialogs.openPath = QString::fromStdString((dir / "missing.ctc").string());
    Click(w, "SSLoad");
    EXPECT_EQ(dialogs.last(), "The file missing.ctc does not exist.");
    EXPECT_FALSE(fs::exists(dir / "missing.ctc"));
    dialogs.openPath.clear();
    Click(w, "SSLoad");
    EXPECT_EQ(dialogs.last(), "Canceled");

    // Seat 2's file loaded at seat 4: the file's only table is taken, and Cancel keeps it.
    dialogs.openPath = QString::fromStdString((dir / "mine.ctc").string());
    Click(w, "SSLoad");
    EXPECT_EQ(Cell(w.grid(), 1, 0), "7");
    Click(w, "ssCancel");
    EXPECT_EQ(st.SimParam.CustomTCDecks(4), 7.0f);
    EXPECT_EQ(st.SimParam.CustomTCRows(4), 10);
}

TEST_F(CustomWindows, BigPlayerWindowRoundsCountsAndRoundTripsItsFile)
{
    ProgramState& st = State();
    frmCustBP w(st, nullptr);
    w.show();
    EXPECT_TRUE(test::LayoutIsWhole(&w, "frmCustBP"));
    Shot(w, "frmCustBP");
    QTableWidget* g = w.grid();
    EXPECT_EQ(g->rowCount(), 7);
    EXPECT_EQ(Cell(g, 1, 2), "312-416");
    EXPECT_EQ(Cell(g, 6, 1), "0-2.");
    EXPECT_EQ(Cell(g, 0, 4), "Count 2");
    Type(g, 1, 3, "2.5");
    Type(g, 2, 3, "3.5");
    Type(g, 3, 4, "-1.5");
    Type(g, 5, 0, "4"); // same as the row above
    Click(w, "cmdOptOK");
    EXPECT_EQ(dialogs.last(), "Decks must decrease in each row");
    EXPECT_EQ(Cell(g, 1, 3), "2");
    EXPECT_EQ(Cell(g, 2, 3), "4");
    EXPECT_EQ(Cell(g, 3, 4), "-2");
    EXPECT_EQ(st.SimParam.BigPlayerCol3(0), 2); // the default, nothing stored yet
    Type(g, 5, 0, "2.5");
    dialogs.savePath = QString::fromStdString((dir / "team.cbp").string());
    Click(w, "SSSave");
    EXPECT_EQ(dialogs.last(), "Saved");
    EXPECT_EQ(st.SimParam.BigPlayerCol3(1), 4);
    EXPECT_EQ(st.SimParam.BigPlayerCol4(2), -2);
    Click(w, "ssCancel");

    CustomTableRecord rec;
    ASSERT_TRUE(ReadCustomTable(dir / "team.cbp", rec));
    EXPECT_EQ(rec.TableValues(7 * 1), 4.0f);
    EXPECT_EQ(rec.TableCount2(2), -2.0f);
    EXPECT_EQ(rec.TableDecks(7 * 4), 2.5f);

    st.SimParam = SimParamRecord();
    frmCustBP again(st, nullptr);
    again.show();
    dialogs.openPath = QString::fromStdString((dir / "team.cbp").string());
    Click(again, "SSLoad");
    EXPECT_EQ(Cell(again.grid(), 2, 3), "4");
    EXPECT_EQ(Cell(again.grid(), 5, 0), "2.5");
    EXPECT_EQ(st.SimParam.BigPlayerCol4(2), -2);

    // A file that cannot be written or read is reported, and nothing is taken from it.
    dialogs.savePath = QString::fromStdString((dir / "no-such-folder" / "team.cbp").string());
    Click(again, "SSSave");
    EXPECT_NE(dialogs.last(), "Saved");
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
    {
        std::ofstream cut(dir / "cut.cbp", std::ios::binary);
        cut << "short";
    }
    dialogs.openPath = QString::fromStdString((dir / "cut.cbp").string());
    Click(again, "SSLoad");
    EXPECT_EQ(dialogs.last(), "cut.cbp is not a custom table file: it holds 5 bytes, a table needs 1698.");
    EXPECT_EQ(st.SimParam.BigPlayerCol4(2), -2);
}

// The big-player Deck Range of a whole number of decks ends in the decimal point under a locale
// writing one ("6.02-8."), and in no separator under a decimal comma, where a comma after it would
// read as the end of a list ("6,02-8", not "6,02-8,").
TEST_F(CustomWindows, BigPlayerDeckRangeEndsInNoDecimalComma)
{
    for (const char* locale : test::kNumberLocales) {
        SCOPED_TRACE(locale);
        test::UserLocale under(locale);
        const bool comma = CurrentFormatLocale().decimalPoint == ",";
        State().SimParam = SimParamRecord();
        frmCustBP w(State(), nullptr);
        w.show();
        QTableWidget* g = w.grid();
        EXPECT_EQ(Cell(g, 1, 1), comma ? "6,02-8" : "6.02-8.");
        EXPECT_EQ(Cell(g, 6, 1), comma ? "0-2" : "0-2.");
        Type(g, 5, 0, comma ? "2,5" : "2.5");
        EXPECT_EQ(Cell(g, 4, 1), comma ? "2,52-4" : "2.52-4.");
        EXPECT_EQ(Cell(g, 5, 1), comma ? "2,02-2,5" : "2.02-2.5");
    }
}

TEST_F(CustomWindows, BetSideCountShowsStoresAndRefusesLetters)
{
    ProgramState& st = State();
    st.SimSetup.setBetSCValues(7 * 1 + 5, -5);
    {
        frmBetSC w(st, 5, nullptr);
        w.show();
        EXPECT_TRUE(test::LayoutIsWhole(&w, "frmBetSC"));
        Shot(w, "frmBetSC");
        QTableWidget* g = w.grid();
        EXPECT_EQ(Cell(g, 1, 1), "A");
        EXPECT_EQ(Cell(g, 1, 11), "IRC");
        EXPECT_EQ(Cell(g, 2, 1), "-0.5");
        Type(g, 2, 10, "100");
        Type(g, 2, 11, "3.5");
        g->setCurrentCell(2, 4);
        Type(g, 2, 4, "x");
        Click(w, "cmdExit2");
        EXPECT_EQ(dialogs.last(), "Non-numeric character");
        EXPECT_TRUE(w.isVisible());
        Type(g, 2, 4, "1.9");
        Click(w, "cmdExit2");
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_EQ(st.SimSetup.BetSCValues(7 * 4 + 5), 10);
    EXPECT_EQ(st.SimSetup.BetSCValues(7 * 10 + 5), 670);
    EXPECT_EQ(st.SimSetup.BetSCInitial(5), 4);
    frmBetSC again(st, 5, nullptr);
    EXPECT_EQ(Cell(again.grid(), 2, 10), "67");
    EXPECT_EQ(Cell(again.grid(), 2, 4), "1");
}

// The tables' decimals show with the user's decimal sign and are read with it or with a point: OK
// on the table as opened stores it as it was, and a decimal typed either way stores the same
// number under every locale. A cell that is a number in no form of the locale is refused.
TEST_F(CustomWindows, DecimalsShowInTheUsersLocaleAndAreTakenWithAPointToo)
{
    ProgramState& st = State();
    for (const char* locale : test::kNumberLocales) {
        SCOPED_TRACE(locale);
        test::UserLocale under(locale);
        const std::string sign = CurrentFormatLocale().decimalPoint;
        auto local = [&](std::string text) {
            for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + sign.size()))
                text.replace(at, 1, sign);
            return QString::fromStdString(text);
        };
        st.SimParam.setCustomTCRows(1, 0);
        st.SimSetup.setBetSCValues(7 * 1 + 1, -5);
        const SimParamRecord before = [&] {
            frmCustTC w(st, 1, nullptr); // the default table is stored as the window opens
            return st.SimParam;
        }();
        {
            frmCustTC w(st, 1, nullptr);
            w.show();
            QTableWidget* g = w.grid();
            EXPECT_EQ(Cell(g, 5, 0), local("2.5"));
            EXPECT_EQ(Cell(g, 5, 1), local("2.02-2.5"));
            EXPECT_EQ(Cell(g, 10, 3), local("0.5"));
            Click(w, "cmdOptOK");
            EXPECT_FALSE(w.isVisible()) << dialogs.last();
            EXPECT_TRUE(st.SimParam == before);
        }
        for (const QString& typed : {QStringLiteral("2.75"), local("2.75")}) {
            frmCustTC w(st, 1, nullptr);
            w.show();
            Type(w.grid(), 5, 0, typed);
            Type(w.grid(), 5, 3, QStringLiteral("5.5"));
            // A whole number of decks keeps a decimal point, but no decimal comma after it.
            EXPECT_EQ(Cell(w.grid(), 4, 1), sign == "." ? local("2.77-3.") : local("2.77-3"));
            Click(w, "cmdOptOK");
            EXPECT_FALSE(w.isVisible()) << dialogs.last();
            EXPECT_EQ(st.SimParam.CustomTCDecks(7 * 4 + 1), 2.75f) << typed.toStdString();
            EXPECT_EQ(st.SimParam.CustomTCFactor(7 * 4 + 1), 5.5f);
        }
        {
            frmCustTC w(st, 1, nullptr);
            w.show();
            Type(w.grid(), 3, 3, QStringLiteral("2,5,0"));
            Click(w, "cmdOptOK");
            EXPECT_EQ(dialogs.last(), "Non-numeric cell.");
            EXPECT_TRUE(w.isVisible());
            Click(w, "ssCancel");
        }
        {
            frmBetSC w(st, 1, nullptr);
            w.show();
            w.grid()->setCurrentCell(2, 11); // the cell the window checks as it closes
            EXPECT_EQ(Cell(w.grid(), 2, 1), local("-0.5"));
            Type(w.grid(), 2, 2, local("1.5"));
            Type(w.grid(), 2, 3, QStringLiteral("-2.5"));
            Click(w, "cmdExit2");
            EXPECT_FALSE(w.isVisible()) << dialogs.last();
        }
        EXPECT_EQ(st.SimSetup.BetSCValues(7 * 1 + 1), -5);
        EXPECT_EQ(st.SimSetup.BetSCValues(7 * 2 + 1), 15);
        EXPECT_EQ(st.SimSetup.BetSCValues(7 * 3 + 1), -25);
    }
}

TEST_F(CustomWindows, CustomRulesEditOneRuleAtATime)
{
    ProgramState& st = State();
    {
        frmBonusNew w(st, false, nullptr);
        w.show();
        EXPECT_TRUE(test::LayoutIsWhole(&w, "frmBonusNew"));
        Shot(w, "frmBonusNew");
        EXPECT_EQ(st.SimParam.SideBetCount(12), -99);
        EXPECT_EQ(st.SimParam.SideBetCountsSet(), -1);
        EXPECT_FALSE(Find<QLineEdit>(w, "TX(200)")->isVisible()); // no stake on a bonus

        Find<QCheckBox>(w, "CH(0)")->click();
        EXPECT_EQ(st.SimParam.CustomRuleChecks(0), -1); // stored at once
        EXPECT_EQ(w.tabs()->tabColour(0), QColor(255, 128, 64));
        Find<QComboBox>(w, "CM(101)")->setCurrentIndex(20);
        Find<QLineEdit>(w, "TX(101)")->setText("2.5");
        Find<QCheckBox>(w, "CH(4)")->click();
        EXPECT_FALSE(Find<QLineEdit>(w, "TX(101)")->isVisible());

        w.tabs()->setCurrentIndex(11);
        EXPECT_EQ(st.SimParam.CustomRuleChoices(16 + 0), 20);
        EXPECT_EQ(st.SimParam.CustomFixedPay(0), 25);
        EXPECT_EQ(st.SimParam.CustomAutoWin(0), -1);
        EXPECT_TRUE(Find<QLineEdit>(w, "TX(200)")->isVisible());
        EXPECT_TRUE(Find<QLineEdit>(w, "TX(101)")->isVisible());
        EXPECT_EQ(Find<QCheckBox>(w, "CH(0)")->text(), "Enable SideBet 2");
        Find<QLineEdit>(w, "TX(200)")->setText("1");
        Find<QLineEdit>(w, "TX(10)")->setText("abc");
        w.close(); // the close box stores the rule shown
    }
    EXPECT_EQ(st.SimParam.SideBetBet(11), 10);
    EXPECT_EQ(st.SimParam.SideBetCount(11), -99);

    st.SimParam.setSideBetCount(11, 3);
    frmBonusNew again(st, false, nullptr);
    again.show();
    EXPECT_EQ(st.SimParam.SideBetCount(11), 3); // the default is given once only
    EXPECT_EQ(Find<QComboBox>(again, "CM(101)")->currentIndex(), 20);
    EXPECT_FALSE(Find<QLineEdit>(again, "TX(101)")->isVisible());
    Click(again, "cmdClear");
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to reset all rules?");
    EXPECT_EQ(st.SimParam.CustomRuleChecks(0), 0);
    EXPECT_EQ(st.SimParam.CustomAutoWin(0), -1);
    EXPECT_EQ(Find<QComboBox>(again, "CM(101)")->currentIndex(), 0);
    EXPECT_FALSE(again.tabs()->tabColour(0).isValid());
}

// A number box left shows its number in the box's form; a payoff the run could not carry is
// refused there with its range, the box shows its value again and nothing is stored. The dealer's
// up- and down-card lists keep their width on the side-bet tabs.
TEST_F(CustomWindows, CustomRulesBoxesAreReformattedAndRefuseWhatARunCannotCarry)
{
    ProgramState& st = State();
    frmBonusNew w(st, false, nullptr);
    w.show();
    QApplication::processEvents();
    const int upcard = Find<QComboBox>(w, "CME(212)")->width();
    w.tabs()->setCurrentIndex(10);
    QApplication::processEvents();
    EXPECT_EQ(Find<QComboBox>(w, "CME(212)")->width(), upcard);
    EXPECT_EQ(Find<QComboBox>(w, "CME(213)")->width(), Find<QComboBox>(w, "CME(213)")->sizeHint().width());

    auto* fixed = Find<QLineEdit>(w, "TX(101)");
    fixed->setText("2");
    emit fixed->editingFinished();
    EXPECT_EQ(fixed->text(), "2.0");
    auto* variable = Find<QLineEdit>(w, "TX(100)");
    variable->setText("99999999");
    emit variable->editingFinished();
    EXPECT_EQ(dialogs.last(), "The :10 Variable payoff must be between -100000 and 100000.");
    EXPECT_EQ(variable->text(), "0");
    // Typed and the tab changed without leaving the box: said the same way, and not stored.
    variable->setText("250000");
    w.tabs()->setCurrentIndex(11);
    EXPECT_EQ(dialogs.last(), "The :10 Variable payoff must be between -100000 and 100000.");
    EXPECT_EQ(st.SimParam.CustomVariablePay(10), 0);
    EXPECT_EQ(st.SimParam.CustomFixedPay(10), 20);
}

TEST_F(CustomWindows, IndexGeneratorHasNoSideBetsAndClearRuleResetsTheRule)
{
    ProgramState& st = State();
    frmBonusNew w(st, true, nullptr);
    w.show();
    EXPECT_FALSE(Find<QCheckBox>(w, "CH3")->isVisible());
    Find<QLineEdit>(w, "TX(100)")->setText("15");
    w.tabs()->setCurrentIndex(10);
    EXPECT_EQ(dialogs.last(), "Side Bets not available in index generator");
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_EQ(w.currentRule(), 0);
    EXPECT_EQ(st.SimParam.CustomVariablePay(0), 15); // stored on the attempt

    dialogs.yes = false;
    Click(w, "SSCommand1");
    EXPECT_EQ(Find<QLineEdit>(w, "TX(100)")->text(), "15");
    dialogs.yes = true;
    Find<QCheckBox>(w, "CH(0)")->click();
    Click(w, "SSCommand1");
    EXPECT_EQ(dialogs.questions.back(), "Are you sure you want to reset this rule?");
    EXPECT_EQ(Find<QLineEdit>(w, "TX(100)")->text(), "0");
    EXPECT_EQ(st.SimParam.CustomRuleChecks(0), 0);
    EXPECT_EQ(st.SimParam.SideBetCount(0), -99);
}

TEST_F(CustomWindows, StrategyChoiceTakesTheNewOneUnlessThePreviousIsChosen)
{
    {
        frmWhich w("Basic & Co", "Hi-Lo", nullptr);
        w.show();
        EXPECT_TRUE(test::LayoutIsWhole(&w, "frmWhich"));
        Shot(w, "frmWhich");
        EXPECT_EQ(w.option(0)->text(), "Basic && Co");
        EXPECT_TRUE(w.option(1)->isChecked());
        w.close();
        EXPECT_EQ(w.StratChoice(), 1);
    }
    frmWhich w("Basic", "Hi-Lo", nullptr);
    w.show();
    w.option(0)->click();
    Click(w, "cmdinit");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.StratChoice(), 0);
}

} // namespace
} // namespace kel
