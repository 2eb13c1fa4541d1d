#pragma once
// The Vantor viewer window frmVantorb: one stored Vantor run, one game at a time. The window is a
// shell over the headless viewer (vantor/viewer/viewer.h): each control hands its change to the
// viewer's handler and the window then shows the viewer's controls and grids again. The viewer
// outlives the window, as the window's members outlive its controls between openings.
#include <QDialog>
#include <QSize>
#include <array>
#include <string>

#include "vantor/viewer/opener.h"
#include "vantor/viewer/viewer.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace kel {

class StatsGrid;
class frmParm;

class frmVantorb : public QDialog {
    Q_OBJECT
public:
    // The viewer on the run the caller handed it (`VantorViewer::SetRun`); the load runs here.
    frmVantorb(VantorViewer& viewer, QWidget* owner = nullptr);
    ~frmVantorb() override;

    VantorViewer& viewer() { return v_; }
    // Shows the viewer's controls and grids.
    void Refresh();

    // Controls, named as the viewer's handlers name them.
    QTabWidget* vtab2 = nullptr;
    StatsGrid* GA = nullptr;
    StatsGrid* GB = nullptr;
    StatsGrid* G11 = nullptr;
    QTableWidget* GCB = nullptr;
    QTableWidget* GSimp = nullptr;
    std::array<QSpinBox*, vantorxp::Count> XP{};
    QComboBox* Combo1 = nullptr;
    QComboBox* optDecks = nullptr;
    QCheckBox* OptRounds = nullptr;
    QCheckBox* Opt2 = nullptr;
    QCheckBox* optBC = nullptr;
    QCheckBox* OptDD = nullptr;
    QCheckBox* OptAuto0 = nullptr;
    QCheckBox* optFreeze = nullptr;
    QCheckBox* OptB = nullptr;
    std::array<QRadioButton*, 4> OptFunc{};
    std::array<QRadioButton*, 4> OptSimp{};
    QLineEdit* txtBankroll = nullptr;
    QLineEdit* txtRisk = nullptr;
    QLineEdit* txtKelly = nullptr;
    std::array<QLineEdit*, 2> txtFake{};
    QLabel* Panel3D5_13 = nullptr;  // "Risk of Ruin"
    QLabel* Panel3D5_15 = nullptr;  // "Kelly Factor"
    QLabel* XPx = nullptr;
    QLabel* Panel3D5_1 = nullptr;
    QWidget* GDCP = nullptr;
    QLabel* SSPanel1 = nullptr;
    QWidget* SSPanel3 = nullptr;
    std::array<QCheckBox*, 9> OptDeck{};
    std::array<QCheckBox*, 9> OptRules{};
    QWidget* Panel3D5_0 = nullptr;
    QPushButton* cmdSumm = nullptr;
    QPushButton* cmdBets = nullptr;
    QPushButton* cmdRoR0 = nullptr;
    QPushButton* cmdChart1 = nullptr;
    QPushButton* cmdTW = nullptr;
    QPushButton* cmdPQA0 = nullptr;
    QPushButton* cmdSave1 = nullptr;
    QPushButton* cmdprintM = nullptr;
    QPushButton* cmdhelp0 = nullptr;
    QPushButton* cmdCustCol = nullptr;
    QPushButton* cmsSP = nullptr;
    QPushButton* cmdAll = nullptr;
    QComboBox* CmbFiles = nullptr;
    // The "Compare" page: the kinds "Compare All" scores ("Canned Sims", "User Sims").
    std::array<QCheckBox*, 2> OptComp{};
    QWidget* mainArea = nullptr;
    // The summaries panel.
    QWidget* pnlSumm = nullptr;
    StatsGrid* GS = nullptr;
    QComboBox* OptTable = nullptr;
    QComboBox* OptDecks2 = nullptr;
    QCheckBox* OptBC2 = nullptr;
    QCheckBox* optCBC = nullptr;
    QPushButton* cmdBack0 = nullptr;
    QPushButton* cmdPrint1 = nullptr;
    // The bets panel.
    QWidget* pnlBets = nullptr;
    StatsGrid* GOP = nullptr;
    QComboBox* OptRules3 = nullptr;
    QComboBox* OptDecks3 = nullptr;
    QCheckBox* OptBC3 = nullptr;
    QPushButton* cmdBack1 = nullptr;
    QPushButton* cmdPrint0 = nullptr;

    // The "Compare" page: the stored runs into `CmbFiles` (the run on view's title shown until one
    // is chosen), a choice in the list, and "Compare All".
    void LoadCMB();
    void CmbFiles_Click(int index);
    void cmdAll_Click();
    // "Customize Columns": the column choice window, then the choice applied to `GB`.
    void cmdCustCol_Click();
    // "Simulation Parameters": the set-up of the run on view in the parameters window.
    void cmsSP_Click();

    // Tooltip of a control whose window or feature is not in the program yet.
    static constexpr const char* kNotAvailable = "This command is not available yet.";

    // Tool commands, charts and reports.
    QPushButton* cmdhelp1 = nullptr;  // summaries panel
    QPushButton* cmdhelp2 = nullptr;  // bets panel
    // "Chart &It!": the chart selection, the sweeps and the chart window, until cancelled.
    void cmdChart_Click();
    // "&Tablewise": the conditions lookup, then its game applied to the viewer.
    void cmdTW_Click();
    // The help buttons: the help page of the viewer's current help topic.
    void cmdhelp_Click();
    // The print buttons: report kind 77 (main view), 20 (bets panel) or 19 (summaries panel) in
    // the print preview, modal; a beep when it has closed.
    void DoPrint(int16_t kind);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build();
    void BuildSummaries(QVBoxLayout* root);
    void BuildBets(QVBoxLayout* root);
    void Connect();
    // Sizes the controls whose width follows their texts in the theme's fonts.
    void SizeToTexts();
    void ShowGcb();
    // The summary grid's height: its rows whole, with room for its scroll bar only while its
    // columns run past its width. Follows the grid's width, so the controls above and below it
    // stay where they are whatever the last calculation wrote into it.
    void FitSummaryGridHeight();
    // The parameters window wide enough for its rule and parameter labels.
    static void FitParameterLabels(frmParm& parm);
    void ConnectCompare();
    void ShowRunInList();
    template <typename F>
    void Act(F&& f);
    // The window's size on the main view, kept when a panel opens and given back by "&Back" (a
    // panel may need the window larger).
    void KeepMainViewSize();
    void RestoreMainViewSize();

    VantorViewer& v_;
    bool syncing_ = false;
    int fillDownRow_ = -1;  // the custom-bet row double-clicked, filled down when its editor closes
    bool closed_ = false;
    QSize mainViewSize_;
};

// The reference-book table window: the finished table, "&Print" (to the printer, under the
// rule-set text `rules`), "E&xit", Ctrl+C copies every cell.
class frmPQA3 : public QDialog {
    Q_OBJECT
public:
    frmPQA3(const TableModel& table, std::string rules, QWidget* owner = nullptr);
    void cmdPrint_Click();
    StatsGrid* GA = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* SSCommand1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The window across the whole width of its screen's free area, at its left edge, frame
    // included, and vertically centred.
    void PlaceAcrossTheScreen();

    std::string rules_;
};

// The viewer window while it is open, else null (the calculators read its figures).
frmVantorb* OpenVantorViewerWindow();

// Shows the viewer modally on `opening`'s run (single instance: a second call while it is open
// brings the open viewer to the front). Messages go through the program's message service; the settings are saved when
// the window closes.
void ShowVantorViewer(VantorViewerOpening opening, QWidget* owner);
// The viewer object the window shows (kept for the whole program run).
VantorViewer& SharedVantorViewer();

} // namespace kel
