#pragma once
// The decision tables the index generator can be pointed at, as the index-selection grid lays
// them out: row labels, which cells can be chosen, and where each cell's choice lives in the
// configuration record. Two layouts: dealer up cards, and (with hole-carding) the dealer's
// two-card totals.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kel::setup {

// `IndexTableKind`: 1 "Hard DD", 2 "Soft DD", 3 "Split", 4 "Soft H/S", 5 "Surrender",
// 6 "Hard H/S", 7 "Insurance" (composition-dependent list only).
std::string_view IndexTableName(int kind);
// The kind whose name is `caption`, 0 for none.
int IndexTableKindOf(std::string_view caption);

enum class CellColour { Plain, Green, Red, Grey };
inline constexpr unsigned kGreenRgb = 0x00FF00, kRedRgb = 0xFF0000, kGreyRgb = 0xC0C0C0;

struct IndexTableLayout {
    int kind = 0;
    int gridRows = 0;                          // with the header row
    std::span<const std::string_view> labels; // rows 1.. top down; "" an unlabelled row
    int firstColumn = 1;                       // first selectable grid column
    int greyRow = 0;                           // a row painted grey and never toggled (0 none)
};

// Layout of a table kind 1..6 in the normal or the hole-card grid.
const IndexTableLayout& IndexLayout(int kind, bool holeCard);
// Grid columns with the row-label column: 11 normal, 24 hole-card.
int IndexGridColumns(bool holeCard);
// Column headers, column 0 empty.
std::string_view IndexGridHeader(bool holeCard, int col);
// True when the cell (grid row, grid column) of a table can be chosen.
bool IndexCellSelectable(const IndexTableLayout& l, int row, int col);

// Record offset of the choice byte of (kind, grid row, grid column).
inline constexpr size_t kIndexSelection = 3725, kIndexSelectionHC = 8973;
inline size_t IndexSelectionOffset(bool holeCard, int kind, int row, int col)
{
    return (holeCard ? kIndexSelectionHC : kIndexSelection) + static_cast<size_t>(kind) +
           7 * static_cast<size_t>(row - 1) + 70 * static_cast<size_t>(col - 1);
}

} // namespace kel::setup
