#include "sheet/window/framesheet.h"

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"

namespace kel {

namespace {

// The figures pasted from (row, col) on keep the look the statistics table gave them: each
// takes the number format with the table's decimals, separators and signs.
void KeepTableLook(MainFrame& f, int row, int col, const std::string& tabText)
{
    frmMDIChild* c = f.ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    int r = row, k = col;
    std::string piece;
    auto cell = [&] {
        if (r <= sheet::kMaxRows && k <= sheet::kMaxCols && sheet::EntryNumber(piece))
            ws.ChangeFormat({r, k, r, k}, [&](sheet::CellFormat& cf) { cf.numberFormat = LinkNumberFormat(piece); });
        piece.clear();
    };
    for (char ch : tabText) {
        if (ch == '\r')
            continue;
        if (ch == '\t') {
            cell();
            ++k;
        } else if (ch == '\n') {
            cell();
            ++r;
            k = col;
        } else {
            piece += ch;
        }
    }
    cell();
    c->Refresh();
}

} // namespace

bool FrameSheet::Attach()
{
    MainFrame& f = MainFrame::Show(st_);
    return f.IsSheetActive() || f.NewSheetWindow() != nullptr;
}

bool FrameSheet::ClearSheet()
{
    MainFrame* f = MainFrame::Instance();
    return f && f->ClearSheet();
}

bool FrameSheet::Paste(const std::string& tabText, int, int)
{
    MainFrame* f = MainFrame::Instance();
    if (!f || !f->PasteText(1, 1, tabText))
        return false;
    KeepTableLook(*f, 1, 1, tabText);
    return true;
}

bool FrameSheet::PasteAt(const std::string& tabText, int row, int col)
{
    MainFrame* f = MainFrame::Instance();
    if (!f || !f->PasteText(row, col, tabText))
        return false;
    KeepTableLook(*f, row, col, tabText);
    return true;
}

bool FrameSheet::NewSheet() { return MainFrame::Show(st_).NewSheetWindow() != nullptr; }

} // namespace kel
