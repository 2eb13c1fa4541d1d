// The calculators window, offscreen: its opening, the layouts of the calculators, the command bar's
// tools and their messages, and the pictures of every layout.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QAreaSeries>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "base/boxnumber.h"
#include "base/cnum.h"
#include "base/format.h"
#include "calc/frmds16.h"
#include "calc/runcalc.h"
#include "sheet/window/didoraz.h"
#include "platform/dialogs.h"
#include "state/entries.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/layoutcheck.h"
#include "tests/typednumbers.h"
#include "tests/userlocale.h"
#include "tests/windowfixture.h"
#include "ui/messages.h"

namespace kel {
namespace {

class CalcWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("calc_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        frmDS16::Fields() = CalcWindowFields{};
    }
    void TearDown() override
    {
        SetDialogService(nullptr);
        SetMessageClock(nullptr);
    }
    std::unique_ptr<frmDS16> Open(frmDS16::Hooks hooks = {})
    {
        auto w = std::make_unique<frmDS16>(State(), std::move(hooks));
        w->show();
        QApplication::processEvents();
        return w;
    }
    static std::string Text(const frmDS16& w, int row) { return w.Text1[row]->text().toStdString(); }
    // A run of a million rounds in which `seat` played 800,000 hands and won 160,000 units.
    static void LastRunOfSeat(int seat)
    {
        ResultSet& r = *State().Results;
        r.Result004 = 1e6;
        r.Result009(seat) = 2e5;
        r.Result011(seat) = 160000;
        r.Result088(seat) = 800000 * 1.3 * 100;
        r.Result134(seat) = 800000;
    }
    static bool InAnswerFrame(const frmDS16& w, int row) { return w.Text1[row]->parentWidget() == w.SSPanel1_0; }

    test::FakeDialogs dialogs;
    double now = 100;
};

TEST_F(CalcWindow, OpensOnTheIntroWithWhatThisProgramOffers)
{
    auto w = Open();
    EXPECT_EQ(w->windowTitle(), "Calculators");
    EXPECT_EQ(w->pages->currentWidget(), w->SSPanel3);
    EXPECT_EQ(Text(*w, 5), ""); // the probability waits in the saved inputs
    EXPECT_EQ(frmDS16::Fields().SavedInputs[5], "95%");
    EXPECT_EQ(State().Chart.ChartSim1, -1);
    // No run yet: nothing to load. Neither the charts nor the Vantor viewer are in the program.
    EXPECT_FALSE(w->LoadMenu->menuAction()->isEnabled());
    EXPECT_FALSE(w->Load2Menu->menuAction()->isVisible());
    for (const char* chart : {"Goal/Risk", "Range Chart", "Actual Results Chart"}) {
        EXPECT_FALSE(w->Tool(chart)->isEnabled()) << chart;
        EXPECT_EQ(w->Tool(chart)->toolTip().toStdString(), frmDS16::kChartsMissing);
    }
    EXPECT_FALSE(w->Tool("from Optimal")->isEnabled());
    EXPECT_EQ(w->Tool("from Custom")->toolTip().toStdString(), frmDS16::kViewerMissing);
    EXPECT_FALSE(w->cmdChart->isEnabled());
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the intro"));
}

TEST_F(CalcWindow, EveryCalculatorLaysOutItsRowsWhole)
{
    auto w = Open();
    const struct {
        const char* tool;
        int answer;
        bool goalShown, bankrollShown, handsShown;
    } cases[] = {
        {"Risk", 5, true, true, true},      {"N3", 5, true, true, false},        {"N1", 5, true, true, true},
        {"N2", 5, true, true, false},       {"Simple", 5, false, true, false},   {"Trip Risk", 5, false, true, true},
        {"Bankroll", 1, true, true, true},  {"Invert N2", 1, true, true, false}, {"Hands", 4, true, true, true},
        {"Goal", 0, true, true, true},      {"Range", 0, true, false, true},     {"Actual", 5, false, true, true},
    };
    for (const auto& c : cases) {
        w->ToolClick(c.tool);
        QApplication::processEvents();
        EXPECT_EQ(frmDS16::Fields().CurrentTool, c.tool);
        EXPECT_TRUE(w->Tool(c.tool)->isChecked()) << c.tool;
        EXPECT_TRUE(InAnswerFrame(*w, c.answer)) << c.tool;
        EXPECT_EQ(Text(*w, c.answer), "") << c.tool;
        EXPECT_EQ(w->Text1[0]->isVisibleTo(w.get()), c.goalShown) << c.tool;
        EXPECT_EQ(w->Text1[1]->isVisibleTo(w.get()), c.bankrollShown) << c.tool;
        EXPECT_EQ(w->Text1[4]->isVisibleTo(w.get()), c.handsShown) << c.tool;
        EXPECT_EQ(w->cmdChart->isVisibleTo(w.get()), c.tool == std::string("Range") || c.tool == std::string("Actual"));
        EXPECT_TRUE(test::LayoutIsWhole(w.get(), c.tool));
    }
    // Only the current calculator carries the check mark.
    EXPECT_FALSE(w->Tool("Risk")->isChecked());
    EXPECT_EQ(w->SSPanel2[1]->text(), " Amount won/lost:");
    w->ToolClick("Trip Risk");
    EXPECT_EQ(w->SSPanel2[5]->text(), " Risk of Trip Ruin");
    EXPECT_EQ(w->WebBar0->text().toStdString(), "     Risk of Ruin Given No Goal but a Time Constraint (Trip Ruin)");
}

TEST_F(CalcWindow, CalculateAnswersAndInputsTravelBetweenCalculators)
{
    auto w = Open();
    w->ToolClick("Risk");
    w->cmdinit_Click();
    EXPECT_EQ(Text(*w, 5), "94.29%");
    EXPECT_EQ(w->AnswerReady, -1);
    // "Goal": the computed probability becomes the input, the goal the answer.
    w->ToolClick("Goal");
    EXPECT_EQ(Text(*w, 5), "94.29%");
    EXPECT_EQ(Text(*w, 0), "");
    EXPECT_EQ(frmDS16::Fields().SavedInputs[0], "1400");
    w->ToolClick("Risk");
    EXPECT_EQ(Text(*w, 0), "1400");
    // A failed check: its message, the focus on its row, no answer.
    w->ToolClick("Invert N2");
    EXPECT_EQ(Text(*w, 5), "94.29%"); // the last probability computed is the input now
    w->Text1[5]->setText("95%");
    w->Text1[3]->setText("x");
    w->activateWindow();
    w->cmdinit_Click();
    EXPECT_EQ(dialogs.last(), "Non-numeric character in Std. Dev.");
    EXPECT_EQ(Text(*w, 1), "");
    w->Text1[3]->setText("27.79");
    w->cmdinit_Click();
    EXPECT_EQ(Text(*w, 1), "537");
    // Actual hands its chart values over.
    w->ToolClick("Actual");
    w->Text1[1]->setText("-200");
    w->cmdinit_Click();
    EXPECT_EQ(Text(*w, 5), "2.01%");
    EXPECT_EQ(w->SSPanel2[5]->text(), " Probability of this result or worse:");
    EXPECT_EQ(State().Chart.ChartNote.rfind(" Probability of this result or worse: 2.01%", 0), 0u);
    EXPECT_EQ(State().Chart.ChartTitle, "Actual");
    // Range widens its answer and hides the bankroll; the next tool undoes both.
    w->ToolClick("Range");
    w->Text1[5]->setText("95");
    w->cmdinit_Click();
    EXPECT_EQ(Text(*w, 0), "-143 to  2293");
    EXPECT_FALSE(w->Text1[1]->isVisibleTo(w.get()));
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the range answer"));
    // A range over very many hands still shows whole.
    const int usual = w->Text1[0]->width();
    w->Text1[3]->setText("999999999999");
    w->cmdinit_Click();
    QLineEdit* answer = w->Text1[0];
    EXPECT_GT(answer->text().size(), 30) << answer->text().toStdString();
    EXPECT_LE(answer->fontMetrics().horizontalAdvance(answer->text()), answer->contentsRect().width() - 4)
        << answer->text().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(test::LayoutIsWhole(w.get(), "the range answer over many hands"));
    const int wide = std::max(usual, w->Text1[0]->width());
    w->ToolClick("Simple");
    w->ToolClick("N1");
    QApplication::processEvents();
    EXPECT_LT(w->Text1[0]->width(), wide);
    EXPECT_TRUE(w->Text1[1]->isVisibleTo(w.get()));
}

// Under every locale the calculators take what is typed with the locale's decimal sign or with a
// point, write their answers as the locale does ("1.234" under a decimal-comma locale), and read
// those answers back as the inputs of the next calculator: the same figures come out everywhere.
// A text that is a number in no form of the locale is refused by its row's name.
TEST_F(CalcWindow, EveryLocaleReadsItsOwnAnswersBackAsInputs)
{
    std::vector<std::vector<double>> figures;
    for (const char* locale : test::kNumberLocales) {
        SCOPED_TRACE(locale);
        test::UserLocale under(locale);
        frmDS16::Fields() = CalcWindowFields{};
        auto w = Open();
        std::vector<double> got;
        auto answer = [&](int row) {
            std::string t = Text(*w, row);
            if (!t.empty() && t.back() == '%')
                t.pop_back();
            const std::optional<double> v = calc::RowNumber(t);
            EXPECT_TRUE(v) << t;
            got.push_back(v.value_or(NAN));
            return t;
        };
        w->ToolClick("Goal");
        w->Text1[2]->setText(QString::fromStdString(BoxText("2.15"))); // the locale's own sign
        w->Text1[3]->setText(QStringLiteral("27.79"));                  // a point
        w->cmdinit_Click();
        const std::string goal = answer(0);
        ASSERT_GE(got.back(), 1000) << goal; // an answer in groups of three
        EXPECT_EQ(goal, Format(got.back(), "###,###,##0"));
        w->ToolClick("Risk"); // the goal found is an input now
        w->cmdinit_Click();
        answer(5);
        w->ToolClick("Bankroll");
        w->cmdinit_Click();
        answer(1);
        w->ToolClick("Hands");
        w->cmdinit_Click();
        answer(4);
        w->ToolClick("Risk");
        w->cmdinit_Click();
        answer(5);
        // A decimal typed with a point before a group that can be no thousands ("0.215") is the
        // decimal it looks like, under a decimal-comma locale too.
        w->ToolClick("Goal");
        w->Text1[2]->setText(QStringLiteral("0.215"));
        w->Text1[3]->setText(QString::fromStdString(BoxText("27.79")));
        w->cmdinit_Click();
        answer(0);
        figures.push_back(got);

        w->Text1[2]->setText(QStringLiteral("2,1,5"));
        w->cmdinit_Click();
        EXPECT_EQ(dialogs.last(), "Non-numeric character in Win Rate");
    }
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[1], figures[0]);
    EXPECT_EQ(figures[2], figures[0]);
}

// A row reads what the user types in the user's form of numbers (digit groups, either decimal sign
// where it cannot be a group, the currency form, any space where the locale groups with one): the
// answer is the one the same number typed plainly gives. A text that is no number in the locale is
// refused by its row's name, and nothing is answered.
TEST_F(CalcWindow, ARowTypedInTheUsersFormOfNumbersIsReadAsWritten)
{
    for (const test::TypedNumber& t : test::TypedNumbers()) {
        SCOPED_TRACE(std::string(t.locale) + " \"" + t.typed.toStdString() + "\"");
        test::UserLocale under(t.locale);
        frmDS16::Fields() = CalcWindowFields{};
        auto w = Open();
        w->ToolClick("Risk");
        auto answerFor = [&](const QString& hands) {
            w->Text1[5]->clear();
            w->Text1[4]->selectAll();
            test::TypeKeys(w->Text1[4], hands);
            dialogs.messages.clear();
            w->cmdinit_Click();
            return Text(*w, 5);
        };
        const std::string got = answerFor(t.typed);
        if (!t.value) {
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Non-numeric character in Hands"});
            EXPECT_EQ(got, "");
            continue;
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
        EXPECT_NE(got, "");
        EXPECT_EQ(got, answerFor(QString::fromStdString(BoxText(CFormat("%.15g", *t.value)))));
    }
    // The answers differ by the number of hands, so a number read wrongly would show.
    test::UserLocale under("de_DE.UTF-8");
    auto w = Open();
    w->ToolClick("Risk");
    w->Text1[4]->setText(QStringLiteral("10"));
    w->cmdinit_Click();
    const std::string ten = Text(*w, 5);
    w->Text1[4]->setText(QStringLiteral("10.000"));
    w->cmdinit_Click();
    EXPECT_NE(Text(*w, 5), ten);
}

TEST_F(CalcWindow, KeysEnterAndCtrlB)
{
    auto w = Open();
    w->ToolClick("Risk");
    w->Text1[0]->setFocus();
    QTest::keyClick(w->Text1[0], Qt::Key_Return);
    EXPECT_EQ(Text(*w, 5), ""); // Enter ran nothing
    EXPECT_EQ(Text(*w, 0), "1400");
    w->CtrlB();
    EXPECT_EQ(w->SSPanel3->text().left(36), "Eleven calculators are offered on th");
}

TEST_F(CalcWindow, ChartToolsNeedTheirCalculatorAndTheChartPass)
{
    std::vector<std::string> drawn;
    frmDS16::Hooks hooks;
    hooks.chartPass = [&](frmDS16&, const std::string& tool) { drawn.push_back(tool); };
    auto w = Open(hooks);
    w->ToolClick("Simple");
    w->ToolClick("Goal/Risk");
    EXPECT_EQ(dialogs.last(), "To use the Risk-based charts, you must first enter the top GOAL calculator.");
    EXPECT_TRUE(drawn.empty());
    w->ToolClick("Risk");
    w->ToolClick("Goal/Risk");
    w->ToolClick("Bankroll/Risk");
    EXPECT_EQ(drawn, (std::vector<std::string>{"Goal/Risk", "Bankroll/Risk"}));
    EXPECT_EQ(frmDS16::Fields().CurrentTool, "Risk"); // a chart leaves the calculator current
    EXPECT_EQ(State().Chart.ChartTitle, "Bankroll/Risk");
    w->ToolClick("Actual");
    w->ToolClick("Range Chart");
    EXPECT_EQ(dialogs.last(), "To use the Range Results Chart, you must first enter the Range calculator under Results.");
    w->cmdChart_Click(); // the button knows its calculator
    EXPECT_EQ(drawn.back(), "Actual Results Chart");
    // "Help" becomes the current tool, so a chart after it is refused.
    w->ToolClick("Help");
    EXPECT_EQ(frmDS16::Fields().CurrentTool, "Help");
}

// The "Bankroll/Risk" chart in the chart window at its default size: it plots the risk of ruin
// (less with a larger bankroll) and every tick label it draws can be read whole.
TEST_F(CalcWindow, BankrollRiskChartPlotsTheRiskWithReadableLabels)
{
    auto w = Open();
    w->ToolClick("Risk");
    std::vector<std::string> texts;
    std::vector<double> risks;
    w->ChartPass("Bankroll/Risk", [&] {
        DiDoraz chart(State(), {});
        chart.show();
        QApplication::processEvents();
        chart.VTC->grab();
        for (QGraphicsItem* item : chart.VTC->chart()->scene()->items())
            if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible())
                texts.push_back(t->toPlainText().toStdString());
        for (int i = 0; i < 19; ++i)
            risks.push_back(State().Chart.Data(i, 0));
    });
    ASSERT_EQ(risks.size(), 19u);
    EXPECT_GT(risks.front(), risks.back());
    EXPECT_GT(risks.front(), 0.5); // no bankroll at all: ruin is almost certain
    EXPECT_GT(texts.size(), 8u);
    for (const std::string& t : texts) {
        if (t.empty())
            continue; // the chart's own placeholders
        EXPECT_EQ(t.find("..."), std::string::npos) << t;
        EXPECT_NE(t.find_first_not_of(" :"), std::string::npos) << "[" << t << "]";
    }
    EXPECT_EQ(frmDS16::Fields().CurrentTool, "Risk");
}

TEST_F(CalcWindow, ChartToolsWithoutTheChartsRefuseWithAMessage)
{
    auto w = Open();
    w->ToolClick("Risk");
    w->ToolClick("Goal/Risk");
    EXPECT_EQ(dialogs.last(), frmDS16::kChartsMissing);
}

TEST_F(CalcWindow, PlayerToolsTakeTheSeatsFiguresOfTheLastRun)
{
    ProgramState& st = State();
    st.SimParam.setSimType(1);
    st.SimParam.setPlayers(7);
    const int16_t perPlayer[7] = {2, 0, 1, 1, 1, 1, 1};
    for (int i = 0; i < 7; ++i)
        st.SimSetup.setSeatHands(i, perPlayer[i]);
    LastRunOfSeat(2);
    auto w = Open();
    EXPECT_TRUE(w->LoadMenu->menuAction()->isEnabled());
    EXPECT_TRUE(w->Tool("Player 1")->isEnabled());
    EXPECT_FALSE(w->Tool("Player 2")->isEnabled());
    EXPECT_TRUE(w->Tool("Player 7")->isEnabled());
    w->opt1_3->setChecked(true);
    w->ToolClick("Player 3");
    EXPECT_EQ(Text(*w, 2), "2.");
    EXPECT_EQ(Text(*w, 3), "11.402");
    w->opt1_3->setChecked(false);
    w->ToolClick("Player 3");
    EXPECT_EQ(Text(*w, 2), "1.6");
    EXPECT_EQ(Text(*w, 3), "10.198");
    EXPECT_EQ(frmDS16::Fields().CurrentTool, ""); // loading is no calculator
}

// An answer belongs to the inputs it was worked out from: loading a player's figures or typing
// into an input clears it, while the calculation's own rewriting of the rows and a move to
// another calculator keep it (there it is an input).
TEST_F(CalcWindow, AnAnswerIsClearedWhenItsInputsChange)
{
    LastRunOfSeat(0);
    auto w = Open();
    w->ToolClick("Simple");
    w->cmdinit_Click();
    EXPECT_EQ(Text(*w, 5), "0.38%");
    w->ToolClick("Player 1");
    EXPECT_EQ(Text(*w, 2), "1.6");
    EXPECT_EQ(Text(*w, 5), "");
    w->cmdinit_Click();
    const std::string loaded = Text(*w, 5);
    EXPECT_NE(loaded, "");
    EXPECT_NE(loaded, "0.38%");

    // Typing into any input shown, one at a time.
    for (int row : {1, 2, 3}) {
        w->cmdinit_Click();
        ASSERT_NE(Text(*w, 5), "") << row;
        w->Text1[row]->setFocus();
        w->Text1[row]->end(false);
        QTest::keyClick(w->Text1[row], Qt::Key_Backspace);
        EXPECT_EQ(Text(*w, 5), "") << row;
    }
    // Back to the first inputs, the first answer again; the next calculator takes it as an input.
    w->Text1[2]->setText("2.15");
    w->Text1[3]->setText("27.79");
    w->Text1[1]->setText("1000");
    w->cmdinit_Click();
    EXPECT_EQ(Text(*w, 5), "0.38%");
    w->ToolClick("Hands");
    EXPECT_EQ(Text(*w, 5), "0.38%");
}

TEST_F(CalcWindow, OpenedFromTheVantorViewerStartsFromItsFigures)
{
    State().CalcFromVantor = -1;
    frmDS16::Hooks hooks;
    hooks.vantor = [] { return VantorFigures{400, "1.85", "24.5", "1.2", "20.1"}; };
    auto w = Open(hooks);
    EXPECT_EQ(Text(*w, 0), "600");
    EXPECT_EQ(Text(*w, 1), "400");
    EXPECT_EQ(Text(*w, 2), "1.85");
    EXPECT_EQ(Text(*w, 3), "24.5");
    EXPECT_EQ(Text(*w, 5), "");
    EXPECT_NE(frmDS16::Fields().SavedInputs[5], ""); // the computed probability waits there
    EXPECT_EQ(State().CalcFromVantor, 0);
    EXPECT_TRUE(w->Load2Menu->menuAction()->isVisible());
    EXPECT_FALSE(w->LoadMenu->menuAction()->isVisible());
    EXPECT_FALSE(w->opt1_3->isVisibleTo(w.get()));
    w->ToolClick("from Custom");
    EXPECT_EQ(Text(*w, 2), "1.2");
    EXPECT_EQ(Text(*w, 3), "20.1");
}

} // namespace
} // namespace kel
