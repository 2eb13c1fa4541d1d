#pragma once
// RunCalculator: the computing core of the calculators window. It checks the six entry rows, runs
// the calculator of a code over the formulas of formulas.h (a bisection search for codes 1 to 4)
// and writes the formatted answer into one row. The window hands it the rows' texts and shows what
// comes back; nothing here knows a widget.
#include <array>
#include <optional>
#include <string>

#include "base/boxnumber.h"

namespace kel::calc {

// Calculator codes (the window keeps the current one in CalcCode).
enum CalcCodes : int {
    kCodeBarrier = 0,  // "Risk", "N1", "N2", "N3"
    kCodeBankroll = 1, // "Bankroll", "Invert N2"
    kCodeHands = 2,    // "Hands"
    kCodeGoal = 3,     // "Goal"
    kCodeWinRate = 4,  // only the win-rate chart
    kCodeTrip = 8,     // "Trip Risk"
    kCodeSimple = 9,   // "Simple"
    kCodeActual = 12,  // "Actual"
    kCodeRange = 13,   // "Range"
};

// Rows of the entry column: 0 goal, 1 bankroll (Actual: amount won or lost), 2 win rate per 100
// hands, 3 standard deviation per 100 hands, 4 hands, 5 probability in percent.
inline constexpr int kRows = 6;

// What a run reads and writes.
struct CalcRows {
    std::array<std::string, kRows> text; // Text1(0..5), written back in place
    std::string currentTool;             // CurrentTool: the four barrier tools differ only by it
    std::string chartTitle;              // ChartTitle: the tool last chosen, chart tools included
};

struct CalcOutcome {
    bool answered = false;   // an answer was written
    bool answerReady = false; // set AnswerReady (codes 0 to 4, 12, 13)
    std::string message;     // for the message window; empty when none
    int focusRow = -1;       // the row a failed check sends the focus to
    std::optional<std::string> caption5; // Actual: the new caption of the probability row
    // Actual and Range: the hand-over values of their result charts.
    std::optional<float> chartZ;
    std::optional<std::string> chartNote;
};

// The messages of a run.
inline constexpr const char* kOutOfRange = "Numbers out of range.";
inline constexpr const char* kNegativeHands = "The number of Hands cannot be negative.";

// Runs calculator `code` on the rows.
CalcOutcome RunCalculator(int code, CalcRows& rows);

// A number typed into a row, read as every box reads one (base/boxnumber.h): digit grouping is
// accepted, so the answers the calculators write read back; nullopt when the text is no number.
inline std::optional<double> RowNumber(const std::string& text) { return BoxNumber(text); }

// gen(v): v in its shortest general form, with a blank in front when it is not negative.
std::string GeneralWithSign(double v);

} // namespace kel::calc
