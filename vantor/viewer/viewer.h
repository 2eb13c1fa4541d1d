#pragma once
// The Vantor viewer without its window: one stored Vantor run shown one game (deck count and
// rule set) at a time. It holds the viewer's controls as values (the spin boxes, lists, check
// boxes and texts live in the calculation's `VantorViewState`, the rest here), runs the window's
// handlers in the order the window runs them (load, read, settings, custom bets, closing) and
// lets the table calculation (`Docalc`, vantor/calcframe.h) fill the grids. The window copies a
// user's change in through these handlers and shows what comes out.
//
// A change of a spin box goes through `SetXP`, which refuses a value outside the box's range and
// raises `XP_Change` when the value changes; a change of a text box goes through its setter,
// which raises the box's change handler when the text changes.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/status.h"
#include "records/usersettings.h"
#include "vantor/calcframe.h"
#include "vantor/calcstate.h"
#include "vantor/game.h"
#include "vantor/referencebook.h"
#include "vantor/resultsfile.h"
#include "vantor/summaries/summaries.h"

namespace kel {

inline constexpr std::array<const char*, 9> kVantorRuleChoices{
    "S17", "S17 DAS", "S17 LS", "S17 DAS LS", "H17", "H17 DAS", "H17 LS", "H17 DAS LS", "H17 D10"};
inline constexpr std::array<const char*, 5> kVantorDeckChoices{"Eight", "Six", "Four", "Double", "Single"};
inline constexpr std::array<const char*, 8> kVantorTableChoices{
    "Win Rate", "Optimal Win Rate", "DI", "Optimal DI", "Risk", "Optimal Risk", "Win/Loss (EV)", "Opt. c-SCORE"};

inline constexpr const char* kVantorD10Notice = "H17, D10 rules only available for single deck.";
// The notice the read leaves in `SSPanel1` for a game the run holds no rounds of (the panel's
// design caption reads "... decks and rules.").
inline constexpr const char* kVantorNotSimulatedNotice = "Sims were not included for the selected decks or rules.";
inline constexpr const char* kVantorBankrollNotNumeric = "Non-numeric character in Bankroll field";
inline constexpr const char* kVantorUseSpinners = "Use the spinners to the right to change the value.";
inline constexpr const char* kVantorRiskCover =
    "If you want to set a specific Risk of Ruin, click on the Options tab, check the Set Risk of Ruin option, then "
    "return here.";
inline constexpr const char* kVantorKellyCover =
    "If you want to set a specific Kelly Factor, click on the Options tab, check the Set Kelly Factor option, then "
    "return here.";
inline constexpr const char* kVantorCustomBetNotNumeric = "A custom bet must be a number; the previous bet is kept.";
// The largest custom bet taken in; a larger entry is held to it.
inline constexpr int32_t kVantorMaxCustomBet = 100000000;
// The largest custom bet the settings record stores.
inline constexpr int32_t kVantorStoredCustomBetCap = 32000;

// What the opener hands to the viewer with the run.
struct VantorViewerRun {
    std::string title;   // `QVTitle`
    char kind = 'U';     // `ArchiveLog.Kind`: "N", "U" or "C" (old layout)
    int16_t extended = 0; // `ArchiveLog.Extended`: -1 with the extended count range
};

// Texts of the bankroll, risk and Kelly boxes for a spin value.
std::string VantorRiskText(int index);           // "13.50%"
std::optional<std::string> VantorKellyText(int index); // ".0625" .. "2"; none outside 1..14
std::string VantorKellyStoredText(float kelly);  // "1.0" for exactly 1, else the plain number
std::string VantorBankrollText(double amount);   // the locale's currency format
// The smallest bankroll index 1..877 whose amount is at least `amount`.
int VantorBankrollIndexOf(double amount);
// Whether a number typed into the Simplify Table can be kept with the settings (a single's range,
// as the settings check reads it), and the words that refuse one that cannot.
inline constexpr size_t kSimplifyLevelsOffset = 972;
bool SimplifyLevelTaken(double typed);
std::string SimplifyLevelRefusal(const std::string& typed);
// The viewer's `StripD`: every character that is not a digit, "." or "," becomes a blank (in
// `text` itself), and the rest is read as a number of the locale (never negative). None when no
// number is left.
std::optional<float> VantorStripD(std::string& text);

// One-deck games counted by the round of the deck: depth cells 0..29 of every row take the values
// of cells 30..59 (rounds, win/loss and every histogram bin).
void VantorShiftToRounds(VantorGame& game);
// The rounds of the first rounds of a one-deck game (`OptRounds`): the last round r (1..9) whose
// rounds stay at least half of round 1's.
int VantorLastFullRound(const VantorGame& game);

// The count labels of the grid rows 2.. for a game: "-1<=", "0", .. "12>="; the old layout leaves
// its last two rows empty.
std::vector<std::string> VantorRowLabels(const VantorGame& game);

// The text Ctrl+C puts on the clipboard from a table: every cell, tab between cells, a line per
// row, the line breaks inside a cell turned into blanks.
std::string VantorTableClipText(const TableModel& table);

class VantorViewer {
public:
    VantorViewer();

    // --- The run ----------------------------------------------------------------------------
    // The run to show, with its hand-over. The run's file was read whole by the opener (out of its
    // archive, or the results file the last Vantor run left); nothing is read from the data folder
    // here. The games are read on demand by `DoRead`.
    void SetRun(VantorResultsFile file, const VantorViewerRun& run);
    bool hasRun() const { return file_ != nullptr; }
    const VantorResultsFile* runFile() const { return file_.get(); }
    const VantorViewerRun& run() const { return run_; }
    // Another stored run on view with every setting kept (the "Compare" page): the caption, the
    // game on show read again from it and recalculated. Every game of `file` is read first; when
    // one cannot be read nothing changes (the viewer keeps its run) and the status says why.
    Status SwitchRun(VantorResultsFile file, const VantorViewerRun& run);
    // Another run on view at once, unchecked: `SetRun`, its caption, the game on show read again
    // and recalculated.
    void ShowRun(VantorResultsFile file, const VantorViewerRun& run);
    // The count table, the summary grid and the custom-bet panel are shown (the run holds rounds
    // for the chosen decks and rules, and the rules are not "H17 D10" with more than one deck).
    bool tablesShown() const { return s_.view.tables && !d10Notice; }
    // The game on show; null before the first read.
    const VantorGame* game() const { return game_.get(); }
    // Why the reports of the game on view (the condition report, the bet report) cannot be
    // printed: no game on show, a game the run does not hold, or a game without rounds. Empty when
    // they can.
    std::string GameReportRefusal() const;
    const VantorDepthSums& depthSums() const { return sums_; }

    // --- Load and close ----------------------------------------------------------------------
    // The window's load: the lists, the stored choices (or the first-use defaults), the first
    // read and the first recalculation.
    void Load(UserSettingsRecord& settings);
    // The window's closing: the choices into `settings` (the caller saves the record).
    void Unload(UserSettingsRecord& settings);

    // --- Operations ----------------------------------------------------------------------------
    void DoRead();
    void DoSums();
    void docalc();
    void DoSpread();
    // The summaries table `GS` for the summaries panel's choices (`OptTable`, `OptDecks2`,
    // `OptBC2`, `XP(6)`, `optCBC`). The build works on copies: the game on show, the controls and
    // the viewer's tables stay as they are.
    void DoSumm();
    // The summaries panel: its opening, "&Back" and its own controls.
    void cmdSumm_Click();
    // "&Back" of either panel.
    void cmdBack_Click();
    // The bet report (`GOP`) for the bets panel's choices, and the panel's handlers.
    void DoGOP();
    void cmdBets_Click();
    void OptRules3_Click(int index);
    void OptDecks3_Click(int index);
    void OptBC3_Click(bool on);
    // "Vantor" (`cmdPQA(0)`): the reference-book table for the shown deck count and rules, built
    // by the calculation's book passes over the viewer's controls, each block at its own spread;
    // `show` displays the finished table. Afterwards the controls (spread, back-counting, entry,
    // options, custom bets) are as before the book and the tables are computed again.
    VantorBookRun cmdPQA_Click(const std::function<void(const TableModel&)>& show);
    void OptTable_Click(int index);
    void OptDecks2_Click(int index);
    void OptBC2_Click(bool on);
    void optCBC_Click(bool on);

    // --- Handlers ------------------------------------------------------------------------------
    // Assigns spin box i. A value outside its range is refused (false; the box keeps its value);
    // a changed value raises `XP_Change(i)`.
    bool SetXP(int i, double value);
    void XP_Change(int i);
    void Combo1_Click(int index);
    void optDecks_Click(int index);
    void OptRounds_Click(bool on);
    void Opt2_Click(bool on);
    void optBC_Click(bool on);
    void OptDD_Click(bool on);
    void OptAuto_Click(bool on);
    void OptFunc_Click(int index);
    void OptB_Click(bool on);
    void OptSimp_Click(int index);
    // The bankroll box: Enter in it, or leaving it, with the text it holds then.
    void txtBankroll_Enter(const std::string& text);
    // The risk and Kelly boxes: a typed text (their change handlers put the spinner's text back).
    void SetRiskText(const std::string& text);
    void SetKellyText(const std::string& text);
    void txtRisk_Click();
    void txtKelly_Click();
    void txtFake_Click(int index);
    // The custom-bet column: a cell's text set by the user, the after-edit handler, fill-down.
    void SetCustomBetText(int row, const std::string& text);
    void GCB_CellEdited(int row, int col);
    void GCB_FillDown(int currentRow);
    // The simplify table: a cell's text, the after-edit handler and the loss of focus.
    void SetSimplifyText(int col, const std::string& text);
    void GSimp_CellEdited();
    void GSimp_LostFocus();

    // --- Controls ------------------------------------------------------------------------------
    VantorViewState& calc() { return s_; }
    const VantorViewState& calc() const { return s_; }
    VantorSpin& XP(int i) { return s_.XP(static_cast<size_t>(i)); }
    const VantorSpin& XP(int i) const { return s_.XP(static_cast<size_t>(i)); }

    // Steps of the spin boxes (only XP(3) and XP(13) differ from 1).
    std::array<int, vantorxp::Count> xpStep{};
    std::string caption;        // "Vantor It! - " and the title
    std::string txtBankroll, txtRisk, txtKelly;
    std::array<std::string, 2> txtFake{};
    std::string xpxCaption = "XPx";
    std::string shufflePointCaption = "Shuffle Point:";  // `Panel3D5(1)`
    std::string ssPanel1Caption = "Sims were not included for the selected decks and rules.";
    bool ssPanel1Visible = false, ssPanel3Visible = false;
    bool d10Notice = false;     // the tables are hidden by the "H17 D10" notice
    bool optRoundsVisible = false, optRoundsEnabled = true;
    bool xp12Visible = false;   // rounds mode: XP(12) instead of the shuffle-point grid
    bool optDDVisible = false;  // OptDD and XP(15) while back-counting
    std::array<bool, 9> optDeck{};   // `OptDeck(n)`, index = decks
    std::array<bool, 9> optRules{};  // `OptRules(0..8)`
    int optFunc = -1;           // chosen `OptFunc`, -1 none
    int optSimp = 2;            // chosen `OptSimp`
    bool optB = true;           // hidden `OptB`
    int optRules3 = 0, optDecks2 = 0, optDecks3 = -1, optTable = 0;
    int currentTab = 0;
    std::array<std::string, 8> gsimp{};
    // The summaries panel.
    bool optBC2 = false, optCBC = false;
    bool summVisible = false;
    // The bets panel.
    bool optBC3 = false;
    bool betsVisible = false;
    TableModel gop;
    bool savedBackCount = false;
    TableModel gs = EmptyVantorSummary();
    int doSummCount = 0;

    // --- Viewer state -------------------------------------------------------------------------
    std::array<int32_t, 21> CustomBets{};
    std::array<int32_t, 21> WorkBets{};
    int16_t MaxSpread = 8;
    int QVDecks = 8;
    int32_t Bankroll = 0;
    int32_t BankrollUnits = 0;
    bool QVReady = false;
    bool RampLoading = false, RampCalc = false, UnitAdjusting = false, ReadoutBusy = false;
    bool EntryRangeBusy = false, RiskTextSync = false;
    int QVRowCount = 13;
    int QVLastRow() const { return QVRowCount + 2; }
    bool SummOpen() const { return s_.summaryMode; }

    // Messages to the user.
    std::function<void(const std::string&)> say;

    // How often the operations ran (the order of a handler's work shows in these).
    int docalcCount = 0, doSpreadCount = 0, doReadCount = 0;

private:
    void Say(const std::string& text);
    void ShowReadouts();
    // On opening: the game chosen when the run holds it, else the first the run holds (Load).
    void OpenOnAHeldGame();
    // The calculation's inputs that the viewer's text boxes and options hold.
    void TakeInputs(VantorViewState& st) const;
    void SetCustomBetsFromGrid(bool restoreOnError);
    int ShoeCards() const { return QVDecks * 52; }

    VantorViewState s_;
    std::unique_ptr<VantorResultsFile> file_;
    VantorViewerRun run_;
    std::unique_ptr<VantorGame> game_;
    VantorDepthSums sums_{};
    int shownDeck_ = 0, shownRule_ = 0;  // the choice of the game on show
    UserSettingsRecord* settings_ = nullptr;
};

} // namespace kel
