#pragma once
// The text forms of the betting window: a bet code as a grid cell shows it and reads it back, a
// count level as the labels show it, and the arithmetic of bet codes shared by the tables.
//
// A bet code is (hands - 1) * 1000 + units: hands 1 to 7, units per hand at least 1, at most 200
// units in the round; 0 is no entry.
#include <string>
#include <string_view>

namespace kel::bet {

// The text of a code: "3x3" for three hands of 3 units (2003), the bare units below 1000.
std::string ShowX(int code);

// The code of a typed text ("5", "2x5", "2X5"): -1 when the round would bet more than 200 units,
// 0 when the text can't be read, names more than 7 hands, or fewer than one hand or one unit;
// numbers are rounded half to even. Never fails.
int SplitX(std::string_view text);

// A count level as text. With `halfPoints` (the seat's half-count option) the value is in half
// points: 4 -> "2", 5 -> "2½", 1 -> "+½", -1 -> "-½".
std::string CStr3(int v, bool halfPoints);

// Hands, units and total units of a code; a code that is no bet gives a total of 0 or below.
constexpr int CodeHands(int code) { return code / 1000 + 1; }
constexpr int CodeUnits(int code) { return code % 1000; }
constexpr int CodeTotal(int code) { return CodeHands(code) * CodeUnits(code); }

// The code of a ramp level of `hands` hands of `units` units; 0 when that is no code (below 0 or
// beyond a 16-bit field).
int LevelCode(long long hands, long long units);

// A typed number as a grid cell holds it: the value when the text is numeric.
bool CellNumber(std::string_view text, double& value);

} // namespace kel::bet
