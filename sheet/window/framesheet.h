#pragma once
// The spreadsheet window as the sheet of the statistics window's live link and copy mode.
#include "stats/report/sheetlink.h"

namespace kel {

struct ProgramState;

class FrameSheet : public SheetTarget {
public:
    explicit FrameSheet(ProgramState& st) : st_(st) {}
    // Opens the spreadsheet window with a worksheet when it has none.
    bool Attach() override;
    bool ClearSheet() override;
    bool Paste(const std::string& tabText, int rows, int cols) override;
    bool PasteAt(const std::string& tabText, int row, int col) override;
    bool NewSheet() override;

private:
    ProgramState& st_;
};

} // namespace kel
