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
#include <optional>
#include <string>

#include "stats/tablemodel.h"
#include "vantor/figures.h"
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
    BankrollUnitsBox = 3, // "Bankroll (Units)", hidden: the bet report's Kelly bets are in it
    MinBet = 4,         // "Minimum Bet ($)", the betting unit
    MinChip = 5,        // "Minimum Chip Size"
    Spread = 7,
    BankrollIndex = 9,  // the bankroll spinner: its value maps to the amount of txtBankroll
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
    bool riskKellyControls = true;  // "Risk of Ruin", "Kelly Factor", txtRisk, txtKelly, XP(10), XP(11)
    bool tables = true;             // cmdRoR(0), cmdChart(1), cmdBets, cmdPQA(0), GB, GA, cmdSumm, cmdTW, Panel3D5(0)
    bool notIncluded = false;       // SSPanel3 (the included decks and rules) and SSPanel1
    bool twoHandsEnabled = false;   // Opt2
};

// The figures of one bet line of the summary (the optimal or the custom bets), before the
// departure adjustment. Win rates and deviations are per hour, in units.
struct VantorLineFigures {
    VantorLineSums sums;      // win (5 x win/loss x bet), action (bet x rounds), second moment
    double averageBet = 0;    // units per played round
    double winPct = 0;        // win per 100 units bet
    double winRate = 0;       // per hour, doubled with two hands
    double sdHand = 0;
    double sdHour = 0;
    double risk = 1;          // risk of ruin, 0..1
    double di = 0;            // departure-adjusted, as shown
    double score = 0;         // c-SCORE, departure-adjusted, as shown
    std::optional<double> n0; // of the summary rows
};

// One strategy row of the reference-book table (book columns 12..24) as a pass left it, with the
// numbers behind the two cells the finished table formats again.
struct VantorBookLine {
    bool set = false;
    std::array<std::string, 13> text{};
    std::optional<double> winPct;   // column 14, as shown (win per 100 units bet)
    std::optional<double> sdMoney;  // column 17, as shown (deviation per hour in money)
};

// One recorded bet of a count row for one spread.
struct VantorBookBet {
    bool set = false;
    std::string text;                // as the table lists it before the lists are folded
    std::optional<double> value;     // the amount, when the text holds one
};

// The reference-book table while the book command builds it (`frmPQA3`'s grid and what the
// calculation keeps between the command's calls). Each block is kept once, however many passes
// a call makes: a repeated pass overwrites what the same block recorded before, the calculation
// that frozen custom bets run inside a call is not recorded, and the table is drawn afresh from
// what is kept.
struct VantorBookBuild {
    bool building = false;   // `BookBuilding`
    bool recording = true;   // `BookMode`: false on the trial calls of the entry search
    int block = 0;           // `BookBlock`: 0, 2, 4 play-all, 6, 8, 10 back-counting
    std::array<std::string, 21> texts{};  // `BookTexts`: practical bets by book row
    // The viewer's per-count grid, rows 0..16 and columns 0..4, and the heads of `GB`.
    std::array<std::array<std::string, 5>, 17> left{};
    int leftRows = 0;
    std::array<std::array<std::string, 13>, 2> heads{};
    bool headsSet = false;
    std::array<VantorBookLine, 12> lines{};  // book rows 3..14
    std::string backCountGroup;              // column 9 of the back-counting rows
    // Recorded bets of book rows 3..16: columns 5..8 (play-all optimal and practical, then
    // back-counting), one per spread.
    std::array<std::array<std::array<VantorBookBet, 3>, 4>, 14> bets{};
    double score = 0;        // c-SCORE of the optimal row of the last pass the book took
    bool finished = false;   // the last block was recorded: the table is complete
    std::string backCountHead;
    TableModel table;
};

// The message of the not-included panel `SSPanel1`.
inline constexpr const char* kVantorNotIncludedText = "Sims were not included for the selected decks and rules.";
inline constexpr const char* kVantorNoRoundsToPrintText =
    "Nothing to print: the run holds no rounds for the selected decks and rules.";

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
    // `GA` and `GB` redraw: off while the passes write them, on again after the last pass
    // (except while the chart window recomputes, which leaves them off).
    bool gridsRedraw = true;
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
    TableModel g11;  // "Advanced" page: Kelly bank, Kelly unit and the two N0 figures
    // The levels of the simplify table (`GSimp`); the calculation sets levels 9 and 10 to 1 and 0.
    VantorSimplifyLevels simplifyLevels{};
    bool penetrationInRounds = false;  // OptRounds (one deck)
    // The unit search is changing XP(4): the spinner's change handler ignores it.
    bool textSetting = false;
    VantorBookBuild book;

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

    // Shared values of the calculation, read by the viewer, the calculators and the summaries.
    double qvKellyBank = 0;      // Kelly bankroll in units found by the last pass
    bool rationalBetsOn = false;
    float qvOptWinPct = 0;       // win per 100 units bet of the optimal bets
    float qvOptSDHour = 0;       // standard deviation per hour of the optimal bets, units
    double qvCustWinRate = 0;    // win per hour of the custom bets, units
    double qvScratch = 0;        // standard deviation per hand of the optimal bets
    // The figures behind `GB` rows 2 and 3 of the last pass, as numbers.
    VantorLineFigures optFigures, custFigures;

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

    // Optimal bets (kept across the passes of the call).
    VantorRowSums rows;                       // the count rows at the shuffle point
    std::array<int64_t, 21> optBetMoney{};    // optimal bet of each grid row in money
    VantorRowBets idealUnits{};               // the ramp of the Kelly-bank search
    std::array<int64_t, 22> prevBetMoney{};   // chip bets of the "Rational Bets" ramp, index table row + 1
    double twoHandVariance = 0;               // of the last Kelly-bank step
    // Summary figures of the pass.
    VantorLineFigures opt, cust;
    VantorDeparture departure;
    double unitsBetTotal = 0;
    int unitPasses = 0;                       // passes the unit search has run
};

} // namespace kel
