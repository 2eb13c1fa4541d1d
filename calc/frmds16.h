#pragma once
// The calculators window: six entry rows shared by twelve calculators of risk of ruin, bankroll,
// hands, goal and results, chosen from its command bar. RunCalculator (runcalc.h) computes every
// answer; this window lays out the rows, reads and writes their texts and dispatches the tools.
#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "calc/runcalc.h"

class QAction;
class QCheckBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kel {

struct ProgramState;

// The Vantor viewer's figures the calculators start from or load: its bankroll spinner and the
// win rate and standard deviation texts of its optimal (row 2) and custom (row 3) bets.
struct VantorFigures {
    double bankroll = 0;
    std::string optimalWinRate, optimalSd, customWinRate, customSd;
};

// The fields the window keeps from one opening to the next.
struct CalcWindowFields {
    std::string CurrentTool;
    double CalcCode = 0;
    std::array<std::string, calc::kRows> SavedInputs;
    double ShowToolTitle = 0;
};

class frmDS16 : public QDialog {
    Q_OBJECT
public:
    struct Hooks {
        // Runs a chart tool over the calculators and shows the chart window; empty while the
        // calculator charts are not in the program (their tools are then disabled).
        std::function<void(frmDS16&, const std::string& tool)> chartPass;
        // The Vantor viewer's figures; empty while the viewer is not in the program.
        std::function<std::optional<VantorFigures>()> vantor;
    };

    frmDS16(ProgramState& st, Hooks hooks, QWidget* owner = nullptr);

    // The fields kept between openings.
    static CalcWindowFields& Fields();

    // The tool dispatch: the common reset, then the layout of a calculator, a chart, help or exit.
    void DoBar(const std::string& toolName, const std::string& toolCaption);
    // A click on a tool of the command bar.
    void ToolClick(const std::string& name);
    void CloseCalculators();
    void cmdinit_Click();
    void cmdChart_Click();
    // What happens each time the window becomes active.
    void Form_Activate();
    // Ctrl+B: the menu bar and the intro text again.
    void CtrlB();

    // Runs RunCalculator with `code` over the rows and shows its answer or message.
    void Calculate(int code);

    // The chart pass of chart tool `tool` over this window's rows; `showChart` shows the chart
    // window modally over the hand-over state.
    void ChartPass(const std::string& tool, const std::function<void()>& showChart);

    // The tool named `name` of the command bar, or nullptr.
    QAction* Tool(const std::string& name) const;

    std::array<QLineEdit*, calc::kRows> Text1{};
    std::array<QLabel*, calc::kRows> SSPanel2{};
    QGroupBox* SSPanel1_0 = nullptr; // "Answer"
    QGroupBox* SSPanel1_1 = nullptr; // "Variables"
    QPushButton* cmdinit = nullptr;
    QPushButton* cmdChart = nullptr;
    QCheckBox* opt1_3 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* WebBar0 = nullptr;
    QFrame* WebBar4 = nullptr;
    QLabel* Panel3D2_0 = nullptr;
    QLabel* SSPanel3 = nullptr;
    QStackedWidget* pages = nullptr; // the intro text over the input area
    QMenuBar* ActiveBar1 = nullptr;
    QMenu* LoadMenu = nullptr;
    QMenu* Load2Menu = nullptr;

    int16_t AnswerReady = 0;

    static constexpr const char* kChartsMissing = "The calculator charts are not built yet.";
    static constexpr const char* kViewerMissing = "The Vantor viewer is not built yet.";

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    void BuildBar();
    void LoadStep();
    // Places the labels (the answer row in the Answer frame) and runs the layout step.
    void Layout(const std::string& toolName, int answerRow, const std::string& title);
    // Every label as wide as the longest caption, so the boxes line up.
    void KeepLabelWidths();
    void ShowRow(int row, bool shown);
    // An input row's text changed: an answer on view no longer belongs to the inputs and is
    // cleared.
    void InputChanged(int row);
    void SeatFigures(const std::string& name);
    void LoadFromVantor(bool custom);

    ProgramState& st_;
    Hooks hooks_;
    QGridLayout* varsGrid_ = nullptr;
    QGridLayout* answerGrid_ = nullptr;
    bool activated_ = false;
    int answerRow_ = -1;      // the row in the Answer frame; -1 before the first calculator
    bool answerShown_ = false; // the answer row holds what Calculate worked out from the inputs
    int rewriting_ = 0;        // the window itself is rewriting rows (a layout, a calculation)
};

} // namespace kel
