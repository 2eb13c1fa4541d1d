// The Vantor viewer window's print buttons, chart command and conditions command, offscreen, on a
// fixture run: each print button opens the preview on its report, the chart command fills the
// chart hand-over state through the selection window and opens the chart window in front of the
// viewer, and a game of the conditions lookup sets the viewer's controls.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../../fakedialogs.h"
#include "../../windowfixture.h"
#include "print/window/ppv.h"
#include "stats/widgets/statsgridmodel.h"
#include "sheet/chartmodel.h"
#include "sheet/window/chartbuild.h"
#include "sheet/window/didoraz.h"
#include "ui/widgets.h"
#include "tests/vantor/fixture.h"
#include "vantor/resultsfile.h"
#include "vantor/viewer/chart.h"
#include "vantor/viewer/opener.h"
#include "vantor/viewer/window/frmchartx.h"
#include "vantor/viewer/window/frmvantorb.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class ViewerToolsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("vantor_viewer_tools_window_tests");
        test::FreshProgramState(dialogs);
        dir = test::TestFolder("kel_viewertools_");
        ASSERT_TRUE(test::UseDataFolder(dir));
    }
    void TearDown() override
    {
        window.reset();
        test::CloseProgramState(dir);
    }

    // A run of every rule set of six decks, its edge growing with the count, left in the data
    // folder as the last Vantor run; the viewer opened on it.
    void Open()
    {
        VantorGame g;
        g.layout = VantorLayout::Normal;
        g.header = test::AllIncluded();
        test::FillEdgeCells(g, 0.02f, [](int row, int d) { return static_cast<float>(3000 - 30 * d + row * d); });
        const fs::path file = dir / kVantorResultsFileName;
        ASSERT_TRUE(WriteVantorSetStart(file, g.layout, g.header, SimSetupRecord{}, SimParamRecord{}).ok());
        for (int slot = 0; slot <= 7; ++slot)
            ASSERT_TRUE(WriteVantorGame(file, 1, slot, g).ok());
        UserSettingsRecord& st = State().UserSettings;
        st.setVantorCustomBets(13, 1);
        st.setVantorOptions(0, 1);   // "S17 DAS"
        st.setVantorOptions(1, 1);   // six decks
        st.setVantorOptions(2, 78);  // shuffle point
        VantorViewerOpening opening;
        ASSERT_TRUE(OpenVantorLastRun(dir, "Fixture run", false, opening).ok());
        VantorViewer& v = SharedVantorViewer();
        v.SetRun(std::move(opening.file), opening.run);
        window = std::make_unique<frmVantorb>(v);
        window->show();
        QApplication::processEvents();
    }

    // Clicks `button` and answers the modal window of type W that it opens with `answer`.
    template <typename W>
    int ClickAnswering(QPushButton* button, const std::function<void(W&)>& answer)
    {
        int answered = 0;
        QTimer poll;
        poll.start(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget())) {
                ++answered;
                answer(*w);
            }
        });
        button->click();
        return answered;
    }

    // The preview's recorded drawing of the report a print button opens.
    std::string Printed(QPushButton* button)
    {
        std::string calls;
        const int shown = ClickAnswering<rep::ppv>(button, [&](rep::ppv& p) {
            calls = p.document().DumpCalls();
            p.cmdExit_Click();
        });
        EXPECT_EQ(shown, 1);
        return calls;
    }

    test::FakeDialogs dialogs;
    fs::path dir;
    std::unique_ptr<frmVantorb> window;
};

TEST_F(ViewerToolsWindow, PrintButtonsOpenThePreviewOnTheirReports)
{
    Open();
    frmVantorb& w = *window;
    for (QPushButton* b : {w.cmdprintM, w.cmdPrint0, w.cmdPrint1, w.cmdhelp0, w.cmdhelp1, w.cmdhelp2})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // The main view: the condition report of the game on view.
    const std::string main = Printed(w.cmdprintM);
    EXPECT_NE(main.find("header |Vantor It! - Fixture run"), std::string::npos) << main;
    EXPECT_NE(main.find("Rules|S17 DAS;Decks|Six;Penetration|75%;"), std::string::npos) << main;
    EXPECT_NE(main.find(w.GB->table().text(2, 3)), std::string::npos);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The bet report, then the summary: kind 20, then kind 19.
    w.cmdBets->click();
    QApplication::processEvents();
    ASSERT_TRUE(w.pnlBets->isVisible());
    const std::string bets = Printed(w.cmdPrint0);
    EXPECT_NE(bets.find("header |Vantor It! Bet Report Fixture run"), std::string::npos) << bets;
    EXPECT_NE(bets.find("Six Deck S17 DAS"), std::string::npos);
    EXPECT_NE(bets.find(w.GOP->table().text(2, 1)), std::string::npos);
    w.cmdBack1->click();
    w.cmdSumm->click();
    QApplication::processEvents();
    ASSERT_TRUE(w.pnlSumm->isVisible());
    const std::string summary = Printed(w.cmdPrint1);
    EXPECT_NE(summary.find("header |Vantor It! Summary Fixture run"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Six Deck Win Rate"), std::string::npos);
    EXPECT_NE(summary.find(w.GS->table().text(2, 3)), std::string::npos);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// One set of custom bets feeds the "Custom" row of the summary grid, the "Custom Bets N0" of the
// Advanced tab and the printed condition report: unfrozen, the custom bets follow the optimal
// ones; frozen, the bets entered (a 5..40 ramp) are the ones all three show.
TEST_F(ViewerToolsWindow, CustomBetsN0IsTheSameOnTheGridTheAdvancedTabAndThePrintout)
{
    UserSettingsRecord& st = State().UserSettings;
    // Columns 1..3 hidden, so that N0 (column 12) is among the ten columns the report prints.
    for (size_t c = 1; c <= 3; ++c)
        st.setVantorColumns(c, -1);
    const int entered[] = {5, 5, 5, 10, 20, 30, 40, 40, 40, 40, 40, 40, 40, 40};
    Open();
    frmVantorb& w = *window;
    VantorViewer& v = SharedVantorViewer();

    auto printedCustomN0 = [&] {
        const std::string calls = Printed(w.cmdprintM);
        // The "Custom" row of the results table: its last printed cell is N0.
        const size_t at = calls.find("Custom|");
        EXPECT_NE(at, std::string::npos) << calls;
        const size_t end = calls.find(';', at);
        const std::string row = calls.substr(at, end - at);
        return row.substr(row.rfind('|') + 1);
    };
    auto check = [&](const char* when) -> std::string {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        const std::string grid = w.GB->table().text(3, 12);
        const std::string tab = w.G11->table().text(3, 1);
        EXPECT_FALSE(tab.empty());
        EXPECT_EQ(grid, tab);
        EXPECT_EQ(printedCustomN0(), tab);
        return tab;
    };
    const std::string unfrozen = check("custom bets following the optimal bets");
    EXPECT_EQ(unfrozen, w.G11->table().text(2, 1));

    // The bets entered, frozen: the column keeps them and every figure is theirs.
    w.optFreeze->setChecked(true);
    v.calc().freeze = true;
    for (int r = 2; r <= 15; ++r)
        v.SetCustomBetText(r, std::to_string(entered[r - 2]));
    v.GCB_CellEdited(2, 0);
    w.Refresh();
    const std::string frozen = check("the entered bets, frozen");
    EXPECT_NE(frozen, unfrozen);
    for (int r = 2; r <= 15; ++r)
        EXPECT_EQ(v.calc().gcb.text(r, 0), std::to_string(entered[r - 2])) << r;
    // A recalculation for another setting keeps the entered bets and their figures in step.
    v.SetXP(2, 120);
    w.Refresh();
    check("after a recalculation");
    for (int r = 2; r <= 15; ++r)
        EXPECT_EQ(v.calc().gcb.text(r, 0), std::to_string(entered[r - 2])) << r;
}

TEST_F(ViewerToolsWindow, ChartCommandFillsTheHandOverThroughTheSelection)
{
    sheet::ChartData drawn;
    int16_t modeWhileShown = 0;
    int charts = 0;
    Entries().ComputedChartWindow = [&](QWidget*) {
        ++charts;
        modeWhileShown = State().Chart.ComputedChartMode;
        const QSpinBox* box = window->XP[0];
        drawn = sheet::ComputedChart(State().Chart, box->minimum(), box->maximum());
    };
    Open();
    frmVantorb& w = *window;
    ASSERT_TRUE(w.cmdChart1->isEnabled());
    EXPECT_FALSE(w.cmdTW->isEnabled());  // no conditions lookup in this program
    EXPECT_EQ(w.cmdTW->toolTip(), QString::fromUtf8(frmVantorb::kNotAvailable));

    // First "c-SCORE", then the selection comes back and is cancelled.
    int round = 0;
    const int answered = ClickAnswering<frmChartx>(w.cmdChart1, [&](frmChartx& pick) {
        EXPECT_EQ(State().Chart.ChartKind, 0);
        EXPECT_EQ(pick.CmbFiles[0]->currentIndex(), -1);
        EXPECT_EQ(pick.CmbFiles[0]->placeholderText(), QStringLiteral("No second Strategy"));
        if (round++ == 0)
            pick.cmdsys.at(9)->click();
        else
            pick.cmdSave->click();
    });
    EXPECT_EQ(answered, 2);
    EXPECT_EQ(charts, 1);
    EXPECT_EQ(modeWhileShown, -1);
    const ChartHandOver& h = State().Chart;
    EXPECT_EQ(h.ComputedChartMode, 0);
    EXPECT_EQ(h.ChartTitle, "Six Deck S17 DAS Spread 1-8 c-SCORE");
    EXPECT_EQ(h.ChartYName, "c-SCORE");
    // The chart window's chart: 105 shuffle points of six decks, 26 to 130 cards.
    EXPECT_EQ(drawn.title, "     Six Deck S17 DAS Spread 1-8 c-SCORE");
    EXPECT_EQ(drawn.xTitle, "Shuffle Point (Cards)");
    ASSERT_EQ(drawn.series.size(), 1u);
    ASSERT_EQ(drawn.series[0].values.size(), 105u);
    ASSERT_EQ(drawn.pointLabels.size(), 105u);
    EXPECT_EQ(drawn.pointLabels.front(), " 26");
    EXPECT_EQ(drawn.pointLabels.back(), " 130");
    // The point of the viewer's own shuffle point is what the viewer shows there.
    EXPECT_EQ(w.XP[0]->value(), 78);
    EXPECT_NEAR(drawn.series[0].values[78 - 26], VantorChartValue(w.GB->table().text(2, 9)), 1e-4);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The shuffle points are labelled at round numbers of cards at the chart window's sizes.
    for (const int width : {640, 1000, 1280}) {
        std::unique_ptr<QChart> chart(BuildChart(drawn, sheet::DefaultLook(0, width, 15), QFont(), width, width * 2 / 3));
        const QList<QAbstractAxis*> axes = chart->axes(Qt::Horizontal);
        ASSERT_EQ(axes.size(), 1);
        auto* x = qobject_cast<QCategoryAxis*>(axes.front());
        ASSERT_NE(x, nullptr) << width;
        const QStringList labels = x->categoriesLabels();
        EXPECT_GE(labels.size(), 5) << width;
        for (const QString& l : labels)
            EXPECT_EQ(l.trimmed().toInt() % 5, 0) << width << " [" << l.toStdString() << "]";
    }
}

// The chart window of "Chart It!" opens maximized as the modal window in front of the viewer,
// which is itself modal: it takes the clicks (a click on its Exit tool closes it), and the
// viewer takes them again afterwards, so its chart command works once more.
TEST_F(ViewerToolsWindow, ChartWindowOpensInFrontOfTheViewerAndExitReturnsToIt)
{
    struct Seen {
        bool ownerIsViewer = false, parentIsViewer = false, topModal = false, activeModal = false, maximized = false;
        bool closedByItsExit = false;
    };
    std::vector<Seen> seen;
    Entries().ComputedChartWindow = [&](QWidget* owner) {
        Seen s;
        s.ownerIsViewer = owner == window.get();
        DiDoraz chart(State(), {}, owner);
        int polls = 0;
        QTimer poll;
        poll.start(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!chart.isVisible())
                return;
            if (++polls == 1) {
                s.parentIsViewer = chart.parentWidget() == window.get();
                s.topModal = QGuiApplication::modalWindow() == chart.windowHandle();
                s.activeModal = QApplication::activeModalWidget() == &chart;
                s.maximized = chart.windowState().testFlag(Qt::WindowMaximized);
                // A click on the Exit tool as the window system delivers it.
                QWidget* exit = chart.GBar2->widgetForAction(chart.Tool("Exit"));
                QTest::mouseClick(chart.windowHandle(), Qt::LeftButton, {},
                                  exit->mapTo(&chart, exit->rect().center()));
            } else if (polls > 20) {
                chart.reject();  // the click did not reach the window
            }
        });
        QObject::connect(chart.Tool("Exit"), &QAction::triggered, [&] { s.closedByItsExit = true; });
        ExecMaximized(chart);
        seen.push_back(s);
    };
    Open();
    frmVantorb& w = *window;
    // The viewer as the program shows it: modal.
    w.hide();
    w.setWindowModality(Qt::ApplicationModal);
    w.show();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::modalWindow(), w.windowHandle());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int picks = 0;
        ClickAnswering<frmChartx>(w.cmdChart1, [&](frmChartx& pick) {
            if (picks++ == 0)
                pick.cmdsys.at(8)->click();  // "Optimal DI"
            else
                pick.cmdSave->click();
        });
        ASSERT_EQ(seen.size(), static_cast<size_t>(round + 1));
        const Seen& s = seen.back();
        EXPECT_TRUE(s.ownerIsViewer);
        EXPECT_TRUE(s.parentIsViewer);
        EXPECT_TRUE(s.topModal);
        EXPECT_TRUE(s.activeModal);
        EXPECT_TRUE(s.maximized);
        EXPECT_TRUE(s.closedByItsExit);
        // Back in the viewer, which is the modal window again.
        EXPECT_EQ(QGuiApplication::modalWindow(), w.windowHandle());
        EXPECT_EQ(QApplication::activeModalWidget(), &w);
        EXPECT_EQ(State().Chart.ComputedChartMode, 0);
    }
    // The viewer's own Exit closes it, and the program may open a viewer again.
    w.cmdSave1->click();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    window.reset();
    EXPECT_EQ(OpenVantorViewerWindow(), nullptr);
}

TEST_F(ViewerToolsWindow, TablewiseAppliesTheChosenGame)
{
    int lookups = 0;
    Entries().frmTablewise = [&]() -> int16_t {
        ++lookups;
        UserSettingsRecord& st = State().UserSettings;
        st.setDeckClass(6);
        st.SetFlag(0, 0);
        st.SetFlag(2, -1);
        st.SetFlag(6, -1);
        st.SetFlag(24, -1);
        return lookups == 1 ? int16_t{0} : int16_t{70};
    };
    Open();
    frmVantorb& w = *window;
    ASSERT_TRUE(w.cmdTW->isEnabled());
    // Closed without a choice: nothing changes.
    w.cmdTW->click();
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("S17 DAS"));
    EXPECT_EQ(w.XP[0]->value(), 78);
    // Six decks "H17 LS", 70%: 94 cards behind the shuffle point.
    w.cmdTW->click();
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(w.optDecks->currentText(), QStringLiteral("Six"));
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("H17 LS"));
    EXPECT_EQ(w.XP[0]->value(), 94);
    EXPECT_EQ(w.XP[13]->value(), 70);
    EXPECT_FALSE(w.GB->table().text(2, 3).empty());
}

} // namespace
} // namespace kel
