#pragma once
// The small formatters every statistics table uses for its cells: whole numbers that switch to
// scientific notation by the size of the value, the width of the statistics window and the
// table type; percentages; count labels in half units; linear cell indexes.
#include <cstdint>
#include <optional>
#include <string>

#include "base/format.h"

namespace kel {

// What the cell formatters depend on besides the value.
struct StatsFormatContext {
    int windowWidthTwips = 0; // the statistics window's outer width
    int tableType = 0;        // the table being drawn
    const FormatLocale* locale = nullptr; // null: the program's current locale

    const FormatLocale& loc() const { return locale ? *locale : CurrentFormatLocale(); }
};

// The width from which the wide rules apply.
inline constexpr int kWideStatsWindowTwips = 11500;

std::string FmtSng(float v, const StatsFormatContext& ctx);
std::string FmtDbl(double v, const StatsFormatContext& ctx);
std::string FmtLng(int32_t v, const StatsFormatContext& ctx);

// v in percent units (45.3 means 45.3 %); `pattern` holds no "%" of its own.
std::string FmtPct(double v, const char* pattern, const StatsFormatContext& ctx);

// Label of a count given in half units: -6 -> "-3", 1 -> "+½", -5 -> "-2½".
std::string CountLabel(int16_t halfUnits);

// Linear index of cell (row, col) in a grid of `cols` columns; none when it does not fit the
// 16-bit index the grids address cells with.
std::optional<int16_t> CellIndex(int cols, int row, int col);

} // namespace kel
