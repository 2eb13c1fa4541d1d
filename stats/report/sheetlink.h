#pragma once
// The live link of the statistics table to a spreadsheet: every redisplay of the table is copied
// into the active sheet from cell (1, 1). The sheet lies behind a small interface, so the link
// works with whatever spreadsheet window the program attaches to it.
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/format.h"
#include "stats/tablemodel.h"

namespace kel {

// A sheet that receives the table. Every call reports whether it succeeded.
class SheetTarget {
public:
    virtual ~SheetTarget() = default;
    // Creates or reattaches a visible workbook with an active sheet.
    virtual bool Attach() = 0;
    // Clears the contents, then the formats, of every cell of the active sheet.
    virtual bool ClearSheet() = 0;
    // Pastes tab-separated lines into the active sheet, from cell (1, 1) over rows x cols cells.
    virtual bool Paste(const std::string& tabText, int rows, int cols) = 0;
    // Pastes tab-separated lines with their first cell at (row, col) of the active worksheet;
    // false when there is no active worksheet.
    virtual bool PasteAt(const std::string& tabText, int row, int col) = 0;
    // Opens a new worksheet and makes it the active one; false when none could be made.
    virtual bool NewSheet() = 0;
};

// The whole table as the grid's clip text: cells separated by tabs, rows by line breaks. A heading
// the table draws across several cells stands once, in the first of them.
std::string ClipText(const TableModel& t);

// The number format that shows a figure of the table in a sheet cell just as the table shows
// it: its decimals, its thousands separators, its percent sign, its currency sign, its exponent
// ("0.527%" gives "0.000%", "1,234.5" gives "#,##0.0", ".250" gives "#.000", "1.2346e7" gives
// "0.0000e-0", "+2" gives "+0;-0;0"). Empty for a whole number without separators (the general format shows it as it
// is) and for a text that is no figure.
std::string LinkNumberFormat(std::string_view cellText);

// How the worksheet reads a figure pasted into it (sheet::EntryNumber): the number, or none for a
// text it keeps as it is.
using SheetReads = std::optional<double> (*)(std::string_view);

// A figure of the table as the worksheet reads figures, with a point for the decimal sign and
// commas between thousands whatever the locale: the table shows its figures in the user's form
// ("1.234,5", "0,099" under a German locale: "1,234.5", "0.099"); money in the user's currency
// form keeps its figure, without a sign other than "$". Only a figure written exactly as the
// user's locale writes one (thousands in groups of three) is rewritten, and only where
// `sheetReads` takes what it becomes as the same number. Every other text ("15.03.2024", "1.2.3",
// "1.5" under a German locale), and every text where the user's form is the worksheet's own, is
// given back as it is.
std::string SheetFigure(std::string_view cellText, SheetReads sheetReads, const FormatLocale& locale = CurrentFormatLocale());
// Each cell of a clip text (cells separated by tabs, rows by line breaks) so; a cell in quotation
// marks (a text holding tabs or line breaks, as the worksheet's paste reads it) stays as it is.
// The worksheet reads text pasted from other programs through it too.
std::string SheetFigures(std::string_view clipText, SheetReads sheetReads, const FormatLocale& locale = CurrentFormatLocale());

// The grids' copy mode: the chosen columns of a table, every row, go to the next free column of
// the active worksheet (column `spreadRow` + 1, row 1); with no worksheet a new one is opened and
// the columns go to its column 1. `spreadRow` counts the columns pasted. False only when no
// worksheet could be made. The window puts the columns' clip text on the system clipboard first
// and pastes that; CopyColumnsToSheet does both steps but the clipboard. A heading spanning
// several of the chosen columns stands once, over the first of them.
std::string ColumnsClipText(const TableModel& table, const std::vector<int>& columns);
bool PasteIntoNextColumn(SheetTarget& sheet, const std::string& clipText, int16_t& spreadRow);
bool CopyColumnsToSheet(SheetTarget& sheet, const TableModel& table, const std::vector<int>& columns, int16_t& spreadRow);

class SheetLink {
public:
    explicit SheetLink(SheetTarget& target) : target_(target) {}

    // One push of the table on view (ExcelPush). The first push after the link came on attaches
    // the sheet and pastes; later pushes clear the sheet first when the table type changed. A
    // failure anywhere leads to one more attach and paste; a second failure leaves this display
    // out, without a message, and the next display tries again.
    void Push(int tableType, const TableModel& table);

    // Switching the link off releases the sheet (the spreadsheet itself stays open).
    void Off() { on_ = false; }
    bool on() const { return on_; }
    int lastType() const { return lastType_; }

private:
    SheetTarget& target_;
    bool on_ = false;     // ExcelOn
    int lastType_ = 0;    // ExcelLastType
};

} // namespace kel
