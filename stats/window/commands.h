#pragma once
// How the statistics window's command bar reads a clicked tool, and the numeric sort of the
// main grid that the sort tools ask for.
#include <optional>
#include <string_view>

#include "base/format.h"
#include "stats/tablemodel.h"

namespace kel {

enum class ToolKind {
    SortDescending, // "dddd00".."dddd12"
    SortAscending,  // "cccc00".."cccc12"
    MenuOnly,       // opens a drop-down, does nothing itself
    Command,        // a named command of the window
    Table,          // any other tool chooses a table
};

// The kind of a clicked tool, by its name (exact and case-sensitive).
ToolKind ClassifyTool(std::string_view name);

// The grid column a sort tool names by its last two characters.
std::optional<int> SortToolColumn(std::string_view name);

// The number a statistics cell shows, read back: grouping separators and a trailing "%" are
// allowed; an empty text or one that is not a number gives 0.
double CellNumber(std::string_view text, const FormatLocale& locale = CurrentFormatLocale());

inline constexpr int kSortAscending = 3;
inline constexpr int kSortDescending = 4;

// Sorts the body rows of `g` (those after `sortBase`) by the numbers in column `col`; rows move
// whole, with their looks. A grey or black cell in row 7, column 2 marks a divider row: the rows
// above it and below it are sorted apart and the divider stays in place. Texts that are not
// numbers sort as 0; equal numbers keep their order.
void SortStatsGrid(TableModel& g, int mode, int col, int headerRow, int sortBase);

} // namespace kel
