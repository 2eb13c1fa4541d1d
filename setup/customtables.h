#pragma once
// The grids of the custom true-count window and the big-player entry table window, without
// widgets: the derived Deck Range and Card Range columns, the check-and-store of a grid into the
// configuration record, and the default tables. Cells are the texts the user typed; a grid's data
// row i (1-based, row 0 holds the headings) is table row i - 1.
//
// The record's names for the tables: CustomTCDecks/CustomTCFactor/CustomTCMode/CustomTCRows per
// seat, and BigPlayerDecks, BigPlayerCol3 (Count 1), BigPlayerCol4 (Count 2), BigPlayerRows.
#include <optional>
#include <string>
#include <vector>

#include "records/simparam.h"

namespace kel::custom {

inline constexpr int kMinRows = 2;
inline constexpr int kMaxRows = 24;

// The derived cells of one data row.
struct DerivedRow {
    std::string deckRange;
    std::string cardRange;
    bool operator==(const DerivedRow&) const = default;
};

// `DoStuff`: the Deck Range and Card Range of every data row from the Set Decks texts of the data
// rows in order. A row whose Set Decks (or, but for the last row, the next row's) is not a number
// of decks a shoe can hold (SetDecksFit), or whose next row does not start lower, gets empty cells.
std::vector<DerivedRow> DoStuff(const std::vector<std::string>& setDecks);

// True for a Set Decks a table can hold: above 0 and at most 8 decks.
bool SetDecksFit(double decks);
// True for a typed Set Decks that is a number no table can hold: the window refuses it as it is
// typed (kDecksRange), before any range is derived from it.
bool SetDecksOutOfRange(const std::string& text);

// The first check a grid fails: the message shown and the grid cell made current.
struct CheckFailure {
    std::string message;
    int row = 0; // grid row, 1 = first data row
    int col = 0;
    bool operator==(const CheckFailure&) const = default;
};

inline constexpr const char* kEmptyCell = "Empty Cell";
inline constexpr const char* kNonNumeric = "Non-numeric cell.";
inline constexpr const char* kDecksRange = "Decks must be between .01 and 8";
inline constexpr const char* kDecksDecrease = "Decks must decrease in each row";
inline constexpr const char* kZeroDivisor = "A Divisor cannot be 0: the true count would be divided by zero.";
inline constexpr const char* kTooLarge = "The number is too large.";
inline constexpr const char* kCountRange = "Counts must be between -32768 and 32767";

// One row of the true-count grid.
struct TrueCountRow {
    std::string setDecks; // column 0
    std::string factor;   // column 3
};

// `ChkSave` of the true-count window for seat `seat`: checks every row (the empty and number
// checks of all rows first, then the Set Decks of all rows, then the divisors), and when all pass
// stores the rows, their count and the calculation type (1 Divide, 0 Multiply) into the seat;
// rows past the grid keep what they held. On a failure nothing is stored.
std::optional<CheckFailure> ChkSaveTrueCount(const std::vector<TrueCountRow>& rows, bool divide, int seat,
                                             SimParamRecord& param);

// One row of the big-player grid.
struct BigPlayerRow {
    std::string setDecks; // column 0
    std::string count1;   // column 3
    std::string count2;   // column 4
};

// `ChkSave` of the big-player window: as the true-count one, and each Count cell that passes is
// replaced by its value rounded half to even, which stays in the grid even when a later check
// fails.
std::optional<CheckFailure> ChkSaveBigPlayer(std::vector<BigPlayerRow>& rows, SimParamRecord& param);

// A stored number as a cell shows it: its shortest decimal text (2.5, 0.25, 12), with the user's
// decimal sign. Typed cells are read as every box reads a number (base/boxnumber.h).
std::string CellText(float v);

} // namespace kel::custom
