#pragma once
// The spreadsheet window as a target of rows that other windows paste or push into its active
// worksheet: the statistics window's row copy and live link, the MultiSim window's grid.
#include <string>

namespace kel {

class SheetTarget {
public:
    virtual ~SheetTarget() = default;
    // Whether the spreadsheet window has an active worksheet.
    virtual bool HasActiveSheet() = 0;
    // Creates a worksheet window and makes it the active one, opening the window when needed.
    virtual void NewSheet() = 0;
    // Pastes tab- and line-separated text into the active worksheet with its first cell at
    // (row, col), counted from 1. False when there is no active worksheet.
    virtual bool PasteText(int row, int col, const std::string& text) = 0;
    // Clears the contents and formats of the whole active worksheet. False without one.
    virtual bool ClearSheet() = 0;
};

} // namespace kel
