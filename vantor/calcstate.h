#pragma once
// The data of the Vantor table calculation (`docalc`): the viewer's controls and state that it
// reads and writes (`VantorViewState`, owned by the viewer window, which copies its controls in
// before a calculation and shows what comes out), and the working values of one calculation
// (`VantorCalc`, made afresh for every `docalc` and kept across the passes of that call).
//
// Count rows: a game has table rows 0..`QVRowCount` (13, or 18 with the extended range); the
// grids show table row r in grid row r + 2 (rows 0 and 1 are headings), and every per-row array
// below is indexed by grid row 0..20. Money is in the currency of the minimum bet; units are
// multiples of the minimum bet.
#include <array>
#include <cstdint>
#include <string>

#include "stats/tablemodel.h"
#include "vantor/game.h"

namespace kel {

// A numeric spin control: value, range and whether it takes input.
struct VantorSpin {
    double value = 0;
    double min = 0, max = 0;
    bool enabled = true;
    // A new range; the value is held inside it, as the control holds it.
    void SetRange(double lo, double hi);
};

// The viewer's spin controls, `XP(i)`.
namespace vantorxp {
enum : size_t {
    ShufflePoint = 0,   // cards left behind the shuffle point
    Entry = 1,          // back-counting entry true count
    HandsPerHour = 2,
    MinBet = 4,         // "Minimum Bet ($)", the betting unit
    MinChip = 5,        // "Minimum Chip Size"
    Spread = 7,
    Departure = 15,     // departure adjustment in percent
    Count = 16
};
} // namespace vantorxp

// The viewer's choice of the function (`OptFunc`) and of the bet simplification (`OptSimp`).
enum class VantorFunction { BankrollGrowth = 0, SetRisk = 1, SetKelly = 2, OptimizeRisk = 3 };
enum class VantorSimplify { MinBetMultiples = 0, SimplifyTable = 1, MinChipOnly = 2, RationalBets = 3 };

// What the calculation shows, hides and enables among the viewer's controls.
struct VantorCalcView {
    bool minBetCover = true;        // `PnlCover` over the spin buttons of XP(4)
    bool riskCover = true;          // `pnlCover1(0)`, a blank box over txtRisk
    bool kellyCover = true;         // `pnlCover1(1)`, a blank box over txtKelly
    bool riskKellyControls = false; // "Risk of Ruin", "Kelly Factor", txtRisk, txtKelly, XP(10), XP(11)
    bool tables = true;             // cmdRoR(0), cmdChart(1), cmdBets, cmdPQA(0), GB, GA, cmdSumm, cmdTW, Panel3D5(0)
    bool notIncluded = false;       // SSPanel3 (the included decks and rules) and SSPanel1
    bool twoHandsEnabled = false;   // Opt2
};

// The message of the not-included panel `SSPanel1`.
inline constexpr const char* kVantorNotIncludedText = "Sims were not included for the selected decks and rules.";

struct VantorViewState {
    // Guards: `docalc` runs only while `calcOn` is set and none of the others is.
    bool updating = false;
    bool calcOn = true;
    bool decksChanging = false;
    bool summaryMode = false;
    // A pass stops after its inputs until the viewer's data and controls are ready.
    bool viewReady = true;
    // The run was started by an edit of the custom bets or by the chart command.
    bool custEdited = false;
    // `docalc` itself is running the custom-bet edit handler.
    bool firingCustEdit = false;
    // The chart window recomputes the tables: most grid cells are left as they are.
    bool computedChartMode = false;
    // The hidden option `OptB` is clear (the normal case): element 20 of the Vantor options.
    bool hiddenCalcOff = true;

    // Controls.
    std::array<VantorSpin, vantorxp::Count> xp{};
    bool manualMinBet = false;  // OptAuto(0) "Manually Adjust Min Bet"
    VantorFunction function = VantorFunction::BankrollGrowth;
    VantorSimplify simplify = VantorSimplify::MinBetMultiples;
    bool twoHands = false;        // Opt2 "Play Two Hands"
    bool freeze = false;          // optFreeze "Freeze Custom Bets"
    bool backCounting = false;    // optBC
    bool departureAdjust = false; // OptDD
    int deckChoice = 0;           // optDecks: "Eight", "Six", "Four", "Double", "Single"
    int ruleChoice = 0;           // Combo1 0..8 ("H17 D10" is 8); -1 for no selection
    double bankroll = 0;          // the amount of txtBankroll, in money
    double riskPercent = 0;       // txtRisk without its "%"
    double kellyFactor = 1;       // txtKelly
    std::string backCountingCaption = "Back-Counting";
    VantorCalcView view;
    TableModel ga;   // per-count grid
    TableModel gb;   // summary grid: row 2 "Optimal", row 3 "Custom", columns 1..12
    TableModel gcb;  // custom bets, column 0

    // Viewer state.
    int deckCount = 8;  // decks of the shown game
    int spreadMax = 8;  // top of the spread in units
    std::array<int32_t, 21> custBets{};      // custom bet of each grid row in money
    std::array<int32_t, 21> custBetsKept{};  // as last entered
    std::array<float, 21> entryPlayedPct{};
    int shoeCards = 0;
    int32_t bankrollMoney = 0;   // in money (times the Kelly factor in Kelly mode)
    int32_t bankrollUnits = 0;   // in minimum bets
    int passCode = 0;            // 0 one pass; 1 and 2 the passes of "Rational Bets"
    double roundedBankUnits = 0; // the Kelly bank of the second "Rational Bets" pass
    double playedRounds = 0;     // rounds of the played rows up to the shuffle point (at least 1)

    // Shared values of the calculation.
    double qvKellyBank = 0;      // Kelly bankroll in units found by the last pass
    bool rationalBetsOn = false;

    bool kellyMode() const { return function == VantorFunction::SetKelly; }
    bool riskMode() const { return function == VantorFunction::OptimizeRisk; }
    VantorSpin& XP(size_t i) { return xp[i]; }
    const VantorSpin& XP(size_t i) const { return xp[i]; }
};

// The grids sized for a game: `GA` 7 columns and `GCB` one, each with the two heading rows and
// one row per count row; `GB` 4 rows of 13 columns. Headings are the viewer's.
void SizeVantorGrids(VantorViewState& state, const VantorGame& game);

// Per-count statistics of one pass.
struct VantorCountStats {
    // Rounds and win/loss (half units) of table row r accumulated over depth cells 0..d, at
    // [r][d + 1]; column 0 stands for depth -1 and holds 0.
    std::array<std::array<double, 106>, 19> cumRounds{};
    std::array<std::array<double, 106>, 19> cumWin{};
    double CumRounds(int row, int depth) const { return cumRounds[static_cast<size_t>(row)][static_cast<size_t>(depth + 1)]; }
    double CumWin(int row, int depth) const { return cumWin[static_cast<size_t>(row)][static_cast<size_t>(depth + 1)]; }

    float lowRowPct = 0;     // rounds of table row 0 in percent of all rounds (departure adjustment)
    double allRounds = 0;    // rounds of all rows up to the shuffle point
    double playedShare = 1;  // share of those rounds played (back-counting), else 1
    std::array<double, 21> rowEV{};       // expected result per round at a one-unit bet, in units
    std::array<double, 21> rowVar{};      // mean squared result per round, in squared units
    std::array<double, 21> kellyUnits{};  // Kelly bet in units; -1 for a row without rounds
    double custSq = 0;       // squared results at the custom bets over the played rows
    double custSDHour = 0;   // standard deviation per hour of the custom bets, in units
    float departureFactor = 1;
};

// The working values of one `docalc` call.
struct VantorCalc {
    double minBetSaved = 0;   // XP(4) when the call's passes start
    bool rerunDone = false;
    int16_t minBet = 0;       // XP(4) at the start of a pass
    std::array<float, 21> custUnits{};  // custom bets in units
    double targetRisk = 0;
    int32_t unitLow = 0, unitHigh = 2000, bestUnit = 1;
    double bestRiskGap = 999999;
    bool unitSettled = false;
    double handsPerHour = 0;
    double hourFactor = 0;    // 10 / square root of the hands per hour
    bool twoHands = false;
    bool useSimplifyTable = false;
    bool minBetMultiples = false;
    int topCount = -3;        // true count of grid row 0: the count of table row 0 less 2
    int shufflePointCell = 0; // last depth cell included
    int firstRow = 0;         // first counted table row
    VantorCountStats stats;
};

} // namespace kel
