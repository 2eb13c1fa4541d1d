#pragma once
// The spreadsheet window as the sheet of the statistics window's live link and copy mode.
#include <QPointer>

#include "sheet/window/frmmdichild.h"
#include "stats/report/sheetlink.h"

namespace kel {

struct ProgramState;

class FrameSheet : public SheetTarget {
public:
    explicit FrameSheet(ProgramState& st) : st_(st) {}
    // Opens the spreadsheet window and gives the link a workbook of its own: the one it had
    // while that is open, else the active workbook when it is a new, empty and unchanged one,
    // else a new workbook. The user's other workbooks are never written by the link.
    bool Attach() override;
    // Clearing and the pushes of the link act on the link's workbook; false once the user has
    // closed it (the link then attaches a new one).
    bool ClearSheet() override;
    bool Paste(const std::string& tabText, int rows, int cols) override;
    // The copy mode pastes into the active worksheet.
    bool PasteAt(const std::string& tabText, int row, int col) override;
    bool NewSheet() override;
    // The workbook the link writes into; null before the first push or once it was closed.
    frmMDIChild* LinkedWorkbook() const { return linked_; }

private:
    ProgramState& st_;
    QPointer<frmMDIChild> linked_;
};

} // namespace kel
