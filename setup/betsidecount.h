#pragma once
// The betting side count of one seat, without widgets: the cell texts the window shows, the check
// of a cell the grid is about to leave, and the store of the eleven cells (ten card values and the
// initial running count) when the window closes. Card values are kept in tenths of a point in
// BetSCValues (card c of seat s at element 7c + s, c = 1 the ace .. 10 the tens), the IRC in whole
// points in BetSCInitial.
#include <array>
#include <optional>
#include <string>

#include "records/simsetup.h"

namespace kel::custom {

inline constexpr int kSideCountLimit = 67; // points, either way
inline constexpr const char* kNonNumericCharacter = "Non-numeric character";

// Texts of row 2 of the grid: element 0 unused, 1..10 the card values in points, 11 the IRC.
using SideCountCells = std::array<std::string, 12>;

SideCountCells BetSideCountCells(const SimSetupRecord& setup, int seat);

// The check of the current cell when the grid loses the focus: the text it is to hold (a number
// cut to its whole part; an empty text as it is), or nothing when it is not a number.
std::optional<std::string> ValidateSideCountCell(const std::string& text);

// Stores the cells into the seat: what is not a number counts 0, values are held to -67..67 and
// rounded half to even (card values to tenths, the IRC to whole points).
void StoreBetSideCount(const SideCountCells& cells, int seat, SimSetupRecord& setup);

} // namespace kel::custom
