#pragma once
// What the statistics window does with the spreadsheet window: the copy of a statistics row (or
// of the chosen columns) into the next free column, and the live link's push of a whole table.
// Both act on a SheetTarget, the spreadsheet window's side.
#include <cstdint>
#include <string>

#include "state/sheettarget.h"

namespace kel::sheet {

// The copy-mode paste: `text` (tab- and line-separated) goes to row 1, column `spreadRow` + 1 of
// the active worksheet; without one a new worksheet is made and the text goes to column 1. Then
// `spreadRow` advances by one. Returns false when nothing could be pasted.
bool PasteStatsColumns(SheetTarget& target, int16_t& spreadRow, const std::string& text);

// The live link's push of a table of type `tableType`: a type other than the last one pushed
// clears the sheet first; the table goes to cell (1, 1). Without an active worksheet a new one is
// made. Returns false when the sheet did not receive the table.
bool PushStatsTable(SheetTarget& target, int& lastType, int tableType, const std::string& text);

} // namespace kel::sheet
