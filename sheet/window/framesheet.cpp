#include "sheet/window/framesheet.h"

#include "sheet/window/mainframe.h"

namespace kel {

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
    return f && f->PasteText(1, 1, tabText);
}

bool FrameSheet::PasteAt(const std::string& tabText, int row, int col)
{
    MainFrame* f = MainFrame::Instance();
    return f && f->PasteText(row, col, tabText);
}

bool FrameSheet::NewSheet() { return MainFrame::Show(st_).NewSheetWindow() != nullptr; }

} // namespace kel
