#include "sheet/window/framesheet.h"

#include "sheet/typedentry.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "ui/messages.h"

namespace kel {

namespace {

// The figures pasted from (row, col) on keep the look the statistics table gave them: each
// takes the number format with the table's decimals, separators and signs.
void KeepTableLook(frmMDIChild* c, int row, int col, const std::string& tabText)
{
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
    if (linked_)
        return true;
    frmMDIChild* active = f.ActiveChild();
    if (active && active->PageCount() == 1 && active->sheet().Empty() && !active->Modified() &&
        active->sheet().TableName.rfind("F1Book", 0) == 0) {
        linked_ = active;
        return true;
    }
    linked_ = f.NewSheetWindow();
    return linked_ != nullptr;
}

bool FrameSheet::ClearSheet()
{
    if (!linked_)
        return false;
    sheet::Worksheet& ws = linked_->sheet();
    if (ws.Protected)
        return true; // the push that follows says why nothing changes
    ws.Clear({1, 1, sheet::kMaxRows, sheet::kMaxCols}, 1);
    ws.Merged.clear();
    linked_->Refresh();
    return true;
}

bool FrameSheet::Paste(const std::string& tabText, int, int)
{
    if (!linked_)
        return false;
    sheet::Worksheet& ws = linked_->sheet();
    if (ws.Protected) {
        ShowMessage(MainFrame::kProtectedText, MainFrame::Instance());
        return true; // nothing to retry: the sheet refuses every push until unprotected
    }
    ws.SetSelection(1, 1, 1, 1);
    const std::string figures = SheetFigures(tabText, sheet::EntryNumber);
    ws.PasteText(1, 1, figures, nullptr, sheet::Worksheet::PieceAs::FigureOrText);
    KeepTableLook(linked_, 1, 1, figures);
    return true;
}

bool FrameSheet::PasteAt(const std::string& tabText, int row, int col)
{
    MainFrame* f = MainFrame::Instance();
    if (!f || !f->PasteText(row, col, tabText)) // which takes the figures in the user's form
        return false;
    KeepTableLook(f->ActiveChild(), row, col, SheetFigures(tabText, sheet::EntryNumber));
    return true;
}

bool FrameSheet::NewSheet() { return MainFrame::Show(st_).NewSheetWindow() != nullptr; }

} // namespace kel
