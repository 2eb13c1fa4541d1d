#pragma once
// The statistics window: one statistics table at a time in G1 (or the seat summary G2 for the
// Summary), chosen from the command bar OBar, with the run's status, the seat buttons and the
// comparison with an archived run. Its first activation for a run plays the simulation through
// the run driver and redraws after every million rounds.
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stats/renderer.h"
#include "stats/report/reportsections.h"
#include "stats/window/compare.h"
#include "stats/window/seatselect.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace kel {

// The help page of the statistics window's help context: 69 the statistics view, 79 the report
// options panel.
const char* StatsHelpPage(int context);

class IZrG;
class ReportPanel;
class SheetLink;
class SheetTarget;
class RunController;
class StatsGrid;
struct ChunkProgress;
struct RunOutcome;

// What the live link sends, said when the link is on while the Summary is on view.
inline constexpr const char* kSummaryNotLinkedText =
    "The link sends the table on view to the spreadsheet window, from cell A1, each time the table "
    "is shown (after every step of a run). The Summary is not sent: choose another table to fill the sheet.";

class frmsimout : public QMainWindow, private SeatSelectionHost {
    Q_OBJECT
public:
    // Windows and services of other parts that the commands open; an unset one leaves its tool
    // disabled.
    struct Hooks {
        std::function<void()> frmgraphs;      // charts, modal
        // win/loss log, modal, titled with whose log it is (the run on view's, or the last kept);
        // `run` is the set-up of the run that wrote it, when that is the run on view
        std::function<void(const std::string& whose, const SimParamRecord* run)> frmKLog;
        std::function<void()> frmDS16;        // calculators, modal
        std::function<void()> frmParm;        // current parameters, modeless
        std::function<void()> MainFrame;      // spreadsheet window, modeless
        std::function<void()> NewSheetWindow;
        // A copy of the set-up window's controls, for the report's configuration section.
        std::function<SetupSnapshot()> setupSnapshot;
        // Opens a finished report file; unset: the desktop's default application.
        std::function<bool(const QString& file)> openReport;
        // The spreadsheet window's sheet, for the live link and the grids' copy mode; unset: the
        // "Link" tool stays disabled.
        std::function<SheetTarget*()> sheet;
        // The engine object of a build kind; unset: the engine libraries beside the program.
        std::function<IZrG*(int kind, std::string* error)> engineFor;
        // Called when the window closes (the start window shows itself again).
        std::function<void()> closed;
    };

    explicit frmsimout(Hooks hooks = {}, QWidget* parent = nullptr);
    ~frmsimout() override;

    // The window's activation: plays the run when one is requested, else redraws.
    void Form_Activate();
    void Form_Resize();
    void Relayout();
    void PlaceSummaryGrids();
    void SaveBatchRecord();
    void stats_output();
    void readcfg();
    void DoDozAvade();
    void UnLockIt();
    // Copy-mode clicks on G1 and G2: the chosen columns go to the spreadsheet window.
    void G1_Click();
    void G2_Click();

    // Command bar.
    void OBar_ToolClick(const QString& name);
    void OBar_ComboChange(const QString& tool);
    void AbortSim();
    void ToggleBalloonHelp();
    void ShowCharts();
    // The tools of that name (a tool may stand on several bands); the one on `band`.
    std::vector<QAction*> Tools(const QString& name) const;
    QAction* Tool(const QString& band, const QString& name) const;
    QWidget* Band(const QString& name) const;

    // Seats.
    void ppb_Click(int index);
    void SelectSeatPlayer();
    void Picture1_Click(int index);
    const SeatSelection& seatSelection() const { return seats_; }

    // The summary-column chooser; hides the chosen columns of G2 and G2sbs afterwards.
    void cmdCustCol_Click();
    // Fits the summary grids' columns to their contents and hides the empty and unwanted ones.
    void ApplySummaryColumns();

    // The table on view and its comparison copy, as last drawn.
    StatsGrid* G1 = nullptr;
    StatsGrid* G1A = nullptr;
    StatsGrid* G2 = nullptr;
    StatsGrid* G2sbs = nullptr;
    StatsGrid* G2b = nullptr;
    StatsGrid* G3 = nullptr;
    StatsGrid* G4 = nullptr;
    // Side by side, the captions over the two runs' panes: the run on view over G1 (0) and G2 (2),
    // the DozAvade run over G1A (1) and G2sbs (3).
    std::array<QLabel*, 4> lblSbs{};
    QWidget* SSPanel1 = nullptr;
    QWidget* Panel3D4 = nullptr;
    QLabel* Panel3D2 = nullptr;
    QWidget* Panel3D1 = nullptr;
    QWidget* pnlActive = nullptr;
    QWidget* SSPreSim = nullptr;
    QWidget* Frame3D1 = nullptr;
    QPushButton* cmdCustCol = nullptr;
    std::array<QToolButton*, 9> ppb{};
    std::array<QToolButton*, 4> Picture1{};
    QComboBox* SeatPlayer = nullptr;   // "Seat/Player" on GBar
    QComboBox* SeatPlayerx = nullptr;  // "Seat/Playerx" on the Seat menu
    QLabel* SeatLabel = nullptr;       // "Seat" on GBar
    QLineEdit* CurrentTable = nullptr;

    // The report options panel and its report command.
    ReportPanel* reports() const { return reports_; }

    int16_t OptionsLoading = -1;
    int16_t QuickPost = 0;
    // Chunks the last run played and how it ended (for the window's own callers and tests).
    int64_t chunksDrawn() const { return chunksDrawn_; }
    // Called after every chunk's redraw, inside the run (a test's window into the run).
    std::function<void(const ChunkProgress&)> onChunk;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void BuildCommandBar();
    QAction* AddTool(QWidget* band, const QString& bandName, const QString& name, const QString& caption,
                     const QString& tip = {}, QMenu* sub = nullptr);
    QMenu* AddPopup(const QString& name, const QString& caption);
    void BuildGrids();
    void SetProgressLook(bool running);
    void ShowSeatPanel(bool shown);
    void SetCaption();
    void FillSeatNames();
    void RefreshSeatControls();
    void RefreshToolAvailability();
    void RunSimulation();
    void OnChunk(const ChunkProgress& p);
    StatsView CurrentView() const;
    StatsConfig ConfigOf(const SimParamRecord& param, const SimSetupRecord& setup) const;
    void ShowDisplay(const StatsDisplay& d);
    // The report options panel, while open, lies above whatever the tables raise into view.
    void KeepReportPanelOnTop();
    void ShowSideBySide();
    // Names the two runs side by side in the panes' captions.
    void NameSideBySideRuns();
    // The run on view as the captions name it: its archive entry, or "this run of" its
    // configuration.
    std::string RunOnViewName() const;
    void TableChoice(QAction* tool);
    void Sort(const QString& name);
    void SetChecked(const QString& name, bool on);
    void Message(const std::string& text);
    fs::path ScratchRunFile() const;

    // SeatSelectionHost
    void ReloadResults() override { readcfg(); }
    void Yield() override;
    void Redraw() override { stats_output(); }

    Hooks hooks_;
    StatsTableRegistry registry_;
    SeatSelection seats_;
    std::multimap<QString, QAction*> tools_;
    std::map<QString, QWidget*> bands_;
    std::map<QString, QMenu*> popups_;
    QPointer<QAction> clicked_;
    RunController* controller_ = nullptr;
    bool activating_ = false;
    // The table shows DoDozAvade's differences, captioned, until the next redraw.
    bool differenceShown_ = false;
    bool firstStatsDrawn_ = false;
    bool ranRun_ = false;
    // The figures on view are those of the records in memory: the results the window was opened
    // on, or the run once it drew its first statistics. A run that ends without any leaves the
    // earlier figures on view, which the caption then names.
    bool figuresOfRecords_ = false;
    // The run of the records' figures as FiguresRun tells it (windowstate.h), and when the
    // window's run began (a catalogue date).
    std::string recordsRun_;
    double runBegan_ = 0;
    // Finds recordsRun_ for figures the window was opened on: an archived run's number and date,
    // or the time the results file of the last run was written.
    void FindRecordsRun();
    // A run ended before its first statistics and figures are on view: they are an earlier run's.
    bool EarlierFigures() const;
    // " (<configuration> did not run)", said beside the earlier run's name.
    std::string NotRun() const;
    // Whose win/loss log "View Log" shows; "" with `refusal` saying why when the run on view kept
    // none.
    std::string LogOwner(std::string& refusal) const;
    // The earlier run whose figures stay on view, named by its configuration and, when that is
    // the configuration that did not run, by which of its runs it is; "" when not known.
    std::string EarlierRunName() const;
    // The set-up records of the figures on view: those in memory, or the earlier run's own while
    // its figures stay on view (EarlierFigures), when the window knows them.
    const SimParamRecord& FiguresParam() const;
    const SimSetupRecord& FiguresSetup() const;
    // While the earlier run's figures stay on view, a command that would give them with the set-up
    // open is refused: the refusal, else "".
    std::string EarlierFiguresRefusal() const;
    // The figures on view after a run that drew none of its own: with their own set-up and
    // caption, out of the progress look.
    void ShowEarlierFigures();
    bool unloadAfterRun_ = false;
    int64_t chunksDrawn_ = 0;
    int lastTableShown_ = -1;
    ReportPanel* reports_ = nullptr;
    std::unique_ptr<SheetLink> sheetLink_;
    // Says, once while the link is on, that the Summary is not sent to the sheet.
    void NoteSummaryNotLinked();
    bool summaryLinkNoted_ = false;
    void CopyColumns(StatsGrid* grid);
};

// Loads and shows a statistics window for the run requested (StatsShared().SimRunning = -1) or
// for the results on view. Modal: returns when it has closed. When it closes the start window
// shows itself again, unless an index-generator sequence holds it.
void OpenStatsWindow(bool modal, QWidget* startWindow, frmsimout::Hooks hooks = {});

} // namespace kel
