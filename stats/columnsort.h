#pragma once
// The column sort of the statistics tables, and the reading of a cell's text back into the
// number it shows (the sort and the difference view read cells the same way).
#include <optional>
#include <string_view>

#include "base/format.h"
#include "stats/tablemodel.h"

namespace kel {

// The number a statistics cell shows, read back in `locale`: grouped thousands, the locale's
// decimal point, a trailing "%", scientific notation and money in the locale's currency form
// ("$1,234.50", "-$5.00", "$-5.00", "($5.00)") or with a plain "$" are read as their value.
// None for an empty text or one that is not a number ("High", "See A,A").
std::optional<double> ReadCellNumber(std::string_view text, const FormatLocale& locale = CurrentFormatLocale());
// The same with 0 for a text that is not a number.
double CellNumber(std::string_view text, const FormatLocale& locale = CurrentFormatLocale());

inline constexpr int kSortAscending = 3;
inline constexpr int kSortDescending = 4;

// Sorts the body rows of `g` (the rows after `sortBase`) by the numbers in column `col`,
// ascending or descending; rows move whole, with their looks and heights. Rows that stay where
// they are: a divider row 7 (its cell in column 2 grey, black or of no colour of its own), any
// other body row whose cell in column 2 is grey (a title row inside the table), and a totals
// row (column 0 reads "TOT", "Total" or "Totals" in any case). The rows between them are sorted
// apart. Empty cells and texts that are not numbers sort last either way; equal numbers keep
// their order. The heading of the sorted column, in row `headerRow`, becomes the only bold
// heading cell.
void SortStatsGrid(TableModel& g, int mode, int col, int headerRow, int sortBase,
                   const FormatLocale& locale = CurrentFormatLocale());

} // namespace kel
