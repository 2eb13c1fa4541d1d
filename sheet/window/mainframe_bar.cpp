// The spreadsheet window's command bar: the standard, formatting and drawing tools, the zoom
// and font boxes, and the tools of the menu band that run a menu's command.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "base/vbnum.h"
#include "sheet/sheetstate.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "ui/messages.h"

namespace kel {

// Turns the key of a clicked tool or a changed box into an action on the active worksheet.
// BBarCommand first refuses tools that would change a protected sheet, then runs the matching
// command. Keys it does not know go to DrawingCommand, which sets the page's insert mode, and to
// MenuItems, which translates them to a menu item's name for MenuCommand. Format changes are
// applied to the selection with ChangeFormat and followed by a refresh of the window.
// BBarBoxChange is a separate entry for the zoom and font boxes; the flags in SheetShared keep it
// quiet while code fills them.
void MainFrame::BBarCommand(const std::string& key)
{
    frmMDIChild* c = ActiveChild();
    const bool active = c != nullptr;
    // Looks the active window up again instead of using c, because the command may have opened,
    // closed or switched worksheet windows in the meantime. With no window left it does nothing.
    auto focus = [this] {
        if (frmMDIChild* now = ActiveChild())
            now->ss->setFocus();
    };
    // A tool that would change a protected sheet is refused before it starts.
    if (active && ChangesSheet(key) && Refused()) {
        // A refused style or alignment tool shows the cell as it is again.
        SyncFormatBar();
        focus();
        return;
    }
    // Handled ahead of the chain because ObjectCommand carries it out itself; without a worksheet
    // the click has no effect.
    if (key == "Object Properties") {
        if (active)
            ObjectCommand(key);
        focus();
        return;
    }
    // The order of the branches matters: those from here to "Draw" can run with no worksheet open,
    // while those after the !active test use c without checking it again. A new tool that needs a
    // sheet belongs below that test. The empty body means the help command has already run.
    if (HelpCommand(key)) {
    } else if (key == "saveas") {
        MenuCommand("mnuFileSaveAs");
    } else if (key == "miWCascade") {
        mdi->cascadeSubWindows();
    } else if (key == "miWTile") {
        mdi->tileSubWindows();
    } else if (key == "Arrange Icons") {
        ArrangeIcons();
    } else if (key == "DiDoraz") {
        if (!active)
            return;
        // Returns without the closing focus call, since ChartTool leaves the rest of its work to a
        // timer.
        ChartTool();
        return;
    } else if (key == "new") {
        NewSheetWindow();
    } else if (key == "open") {
        OpenSheet();
    } else if (key == "Draw") {
        MenuCommand("mnuViewToolbarsDrawing");
    } else if (!active) {
        return;
    } else if (key == "save") {
        SaveSheet();
    } else if (key == "print") {
        FilePrint(false);
    } else if (key == "printpreview") {
        PrintPreview();
    } else if (key == "miCut") {
        SheetCut();
    } else if (key == "clear") {
        // A failed Clear reports its reason, and the refresh below runs in either case.
        if (const Status s = c->sheet().Clear(c->sheet().Selection(), 3); !s)
            ShowMessage(s.message(), this);
        c->Refresh();
    } else if (key == "miCopy") {
        SheetCopy();
    } else if (key == "miPaste") {
        SheetPaste();
    } else if (key == "Delete") {
        DeleteDialog();
    } else if (key == "Insert") {
        InsertDialog();
    } else if (key == "Format Cells") {
        FormatCellsDialog(kAllPages);
    } else if (key == "Format Painter") {
        FormatPainter();
    } else if (key == "Sum") {
        AutoSum();
    } else if (key == "SortA" || key == "SortD") {
        // The sign carries the direction: 1 sorts ascending, -1 descending.
        Sort(key == "SortA" ? 1 : -1);
    } else if (key == "miBold" || key == "miItalic" || key == "miUnderline") {
        FontToggle(key);
    } else if (key == "miLeft" || key == "miCenter" || key == "miRight" || key == "Across") {
        // The numbers are the hAlign values AlignToggle writes to the cells: 2 left, 3 centre, 4
        // right, 7 for "Across".
        AlignToggle(key, key == "miLeft" ? 2 : key == "miCenter" ? 3 : key == "miRight" ? 4 : 7);
    } else if (key == "Currency Style" || key == "Percent Style" || key == "Comma Style") {
        const char* f = key == "Currency Style" ? sheet::kCurrencyFormat : key == "Percent Style" ? sheet::kPercentFormat : sheet::kCommaFormat;
        // Only the number format is replaced; the other attributes of the selected cells keep
        // their own values.
        c->sheet().ChangeFormat(c->sheet().Selection(), [f](sheet::CellFormat& x) { x.numberFormat = f; });
        c->Refresh();
    } else if (key == "Border Style") {
        FormatCellsDialog(kBorderPage);
    } else if (key == "Cell Color") {
        FormatCellsDialog(kColorPage);
    } else {
        // Both lookups run, and a key found in neither does nothing. "Chart" is in both tables, so
        // its insert mode is changed first and then mnuInsertChart runs.
        DrawingCommand(key);
        MenuItems(key);
    }
    focus();
}

// Switches bold, italic or underline for the whole selection at once. It needs an active sheet,
// which BBarCommand has checked before calling it. The scan stops at the first cell without the
// attribute, as one such cell settles the answer.
void MainFrame::FontToggle(const std::string& key)
{
    sheet::Worksheet& ws = *ActiveSheet();
    const sheet::Range r = ws.Selection();
    bool all = true;
    for (int row = r.r1; row <= r.r2 && all; ++row)
        for (int col = r.c1; col <= r.c2 && all; ++col) {
            const sheet::CellFormat& f = ws.Format(row, col);
            all = key == "miBold" ? f.bold : key == "miItalic" ? f.italic : f.underline;
        }
    // A mixed selection is switched on, not inverted cell by cell: with three bold cells and one
    // plain, all is false and all four become bold. The next click finds all four bold and clears
    // them.
    const bool on = !all;
    ws.ChangeFormat(r, [&](sheet::CellFormat& f) { (key == "miBold" ? f.bold : key == "miItalic" ? f.italic : f.underline) = on; });
    SetPressed("EBar", key, on);
    ActiveChild()->Refresh();
}

// Gives the selection the alignment of the tool, or takes it off again when the whole selection
// has it already. Like FontToggle it needs an active sheet.
void MainFrame::AlignToggle(const std::string& key, int value)
{
    sheet::Worksheet& ws = *ActiveSheet();
    const sheet::Range r = ws.Selection();
    // The top left cell is the reference the other cells are compared with.
    const int now = ws.Format(r.r1, r.c1).hAlign;
    bool same = true;
    for (int row = r.r1; row <= r.r2 && same; ++row)
        for (int col = r.c1; col <= r.c2 && same; ++col)
            same = ws.Format(row, col).hAlign == now;
    // Example for Center (3): if all cells hold 3, they go back to general alignment; if some hold
    // 2 and some 3, same is false and all of them become 3.
    const bool off = same && now == value;
    ws.ChangeFormat(r, [&](sheet::CellFormat& f) { f.hAlign = off ? sheet::kAlignGeneral : value; });
    // The four tools exclude one another, so all are set here: the clicked one is pressed, or none
    // when the alignment was taken off.
    for (const char* k : {"miLeft", "miCenter", "miRight", "Across"})
        SetPressed("EBar", k, !off && key == k);
    ActiveChild()->Refresh();
}

void MainFrame::AutoSum()
{
    frmMDIChild* c = ActiveChild();
    // A cell of an array formula's block takes no formula of its own.
    if (c->sheet().ArrayBlock(c->sheet().ActiveRow(), c->sheet().ActiveCol())) {
        ShowMessage(sheet::Worksheet::kPartOfArray, this);
        return;
    }
    // An empty result means the worksheet found no range to sum, and the user has to type one
    // below.
    const std::optional<std::string> formula = c->sheet().AutoSum();
    c->Refresh();
    if (formula) {
        c->ShowSelection();
        return;
    }
    // Both neighbours empty: the user completes the sum in the cell.
    // Both neighbours empty: the cell's editor opens on "=Sum()" for the user to type the range;
    // the cell is unchanged until the entry is completed.
    const QModelIndex at = c->model().index(c->sheet().ActiveRow() - 1, c->sheet().ActiveCol() - 1);
    // Worksheet rows and columns count from 1 and the model's from 0, so row 5, column 2 is index
    // (4, 1). The cell must be current before its editor opens.
    c->ss->setCurrentIndex(at);
    c->ss->edit(at);
    const QList<QLineEdit*> editors = c->ss->viewport()->findChildren<QLineEdit*>();
    // The view creates its editor as a child of the viewport, the newest last. If the cell did not
    // go into editing, the list is empty and nothing is filled in.
    if (!editors.isEmpty()) {
        editors.back()->setText("=Sum()");
        // Position 5 is just after "=Sum(", so typing lands between the brackets.
        editors.back()->setCursorPosition(5);
    }
}

void MainFrame::Sort(int key)
{
    frmMDIChild* c = ActiveChild();
    // The rows of the selection by its first column; a formula moves with its row.
    const sheet::Range r = c->sheet().Selection();
    // The second value of the sort key is the descending flag: key -1 gives true, 1 gives false.
    if (const Status s = c->sheet().SortLines(r, true, {{r.c1, key < 0}}); !s)
        ShowMessage(s.message(), this);
    c->page().ApplyOptions(); // hidden rows moved with the cells
    c->Refresh();
}

void MainFrame::FormatPainter()
{
    sheet::SheetState& shared = sheet::SheetShared();
    frmMDIChild* c = ActiveChild();
    // State 0 means the painter is off. A click in another state only switches it off and releases
    // the tool.
    if (shared.FormatPainterState == 0) {
        SetPressed("BBar", "Format Painter", true);
        if (c->ss->selectionModel()->selectedIndexes().isEmpty()) {
            QApplication::beep();
        } else {
            // The selection is copied as the source of the formats; with nothing selected the
            // state stays 0 and there is only a beep.
            shared.FormatPainterState = 1;
            SheetCopy();
        }
    } else {
        SetPressed("BBar", "Format Painter", false);
        shared.FormatPainterState = 0;
    }
    c->ss->setFocus();
}

void MainFrame::ChartTool()
{
    sheet::Worksheet& ws = *ActiveSheet();
    // At least two rows are needed: B2:F2 is refused although it has five columns, while B2:B3
    // passes.
    if (ws.Selection().r1 == ws.Selection().r2) {
        ShowMessage("Must select some data", this);
        return;
    }
    SheetCopy();
    // The interval is in milliseconds. Starting the timer again while it is running restarts the
    // wait, so quick repeated clicks do not queue up.
    Timer2->start(60);
}

void MainFrame::BBarBoxChange(const std::string& key)
{
    sheet::SheetState& shared = sheet::SheetShared();
    // Code that sets a box itself raises FontBoxSyncing first; without this test such a change
    // would be taken for the user's and written to the selection.
    if (shared.FontBoxSyncing || !shared.FrameLoaded)
        return;
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    if (key == "Zoom") {
        const double v = RoundHalfEven(sheetwin::LeadingNumber(Zoom->currentText()));
        int scale = static_cast<int>(v);
        // The limits themselves are excluded and the test comes after rounding, so 11 to 399 pass.
        if (!(v > 10 && v < 400)) {
            ShowMessage("View Scale must be between 10 and 400", this);
            // The flag keeps the corrected text from coming back here as another change. The sheet
            // is then really set to 100, so a bad entry does not keep the previous zoom.
            shared.FontBoxSyncing = true;
            Zoom->setEditText("100");
            shared.FontBoxSyncing = false;
            scale = 100;
        }
        c->page().SetZoom(scale);
    } else if ((key == "miFont" || key == "miFontSize") && Refused()) {
        // Only the font boxes are subject to protection; the zoom can still be changed on a
        // protected sheet.
        SyncFontBoxes(); // the boxes show the cell's font again
    } else if (key == "miFont") {
        const QString name = miFont->currentText();
        if (name.trimmed().isEmpty())
            return;
        ws.ChangeFormat(ws.Selection(), [&](sheet::CellFormat& f) { f.fontName = name.toStdString(); });
        c->Refresh();
    } else if (key == "miFontSize") {
        // Text without a positive number is ignored. Sizes are capped at 409 points before
        // conversion: 10.5 is stored as 210, and 500 as 8180.
        const double points = sheetwin::LeadingNumber(miFontSize->currentText());
        if (!(points > 0))
            return;
        // The box lists points; the worksheet keeps twentieths of a point.
        const int size = static_cast<int>(std::lround(std::min(points, 409.0) * 20));
        ws.ChangeFormat(ws.Selection(), [&](sheet::CellFormat& f) { f.fontSize = size; });
        c->Refresh();
    }
}

void MainFrame::MenuItems(const std::string& key)
{
    // Keys are matched exactly, case included. Similar ones lead to different menus: "Cells"
    // inserts while "FCells" formats, and "Hide" acts on rows while "CHide" acts on columns.
    static const std::pair<const char*, const char*> map[] = {
        {"Paste Special", "mnuEditPasteSpecial"},
        {"Copy Cell Format", "mnuEditCopyCellFormat"},
        {"Polygon Points", "mnuEditPolygonPoints"},
        {"Select all Objects", "mnuEditSelectAllObjects"},
        {"Delete Sheet", "mnuEditDeleteSheet"},
        {"Down", "mnuEditFillDown"},
        {"Right", "mnuEditFillRight"},
        {"CAll", "mnuEditClearAll"},
        {"CFormat", "mnuEditClearFormats"},
        {"CContents", "mnuEditClearContents"},
        {"Find", "mnuEditFind"},
        {"Replace", "mnuEditReplace"},
        {"Go To", "mnuEditGoTo"},
        {"Standard", "mnuViewToolbarsStandard"},
        {"Formatting", "mnuViewToolbarsFormatting"},
        {"Drawing and Forms", "mnuViewToolbarsDrawing"},
        {"Status Bar", "mnuViewStatusBar"},
        {"Formula Bar", "mnuViewFormulaBar"},
        {"Cells", "mnuInsertCells"},
        {"Rows", "mnuInsertRows"},
        {"Columns", "mnuInsertColumns"},
        {"Worksheet", "mnuInsertWorksheet"},
        {"Chart", "mnuInsertChart"},
        {"miPageBreak", "mnuInsertPageBreak"},
        {"Name", "mnuInsertName"},
        {"Cancel Insert Object", "mnuInsertCancel"},
        {"FCells", "mnuFormatCells"},
        {"Height", "mnuFormatRowHeight"},
        {"Hide", "mnuFormatRowHide"},
        {"Unhide", "mnuFormatRowUnhide"},
        {"Default Height", "mnuFormatRowDefaultHgt"},
        {"Default Width", "mnuFormatColumnDefaultWdt"},
        {"Width", "mnuFormatColumnWidth"},
        {"Autofit Selection", "mnuFormatColumnAutoFit"},
        {"CHide", "mnuFormatColumnHide"},
        {"CUnhide", "mnuFormatColumnUnhide"},
        {"Freeze Panes", "mnuFormatFreezePanes"},
        {"Default Font", "mnuFormatDefaultFont"},
        {"Object", "mnuFormatObject"},
        {"Protection", "mnuFormatSheetProtection"},
        {"Properties", "mnuFormatSheetProperties"},
        {"Set Print Area", "mnuFormatPrintArea"},
        {"Set Print Title", "mnuFormatPrintTitles"},
        {"Recalc", "mnuToolsRecalc"},
        {"Options", "mnuToolsOptions"},
        {"New Window", "mnuWindowNew"},
    };
    for (const auto& [k, item] : map)
        if (key == k) {
            MenuCommand(item);
            return;
        }
}

// Changes the page's insert mode for a drawing tool; a key that is not in the table leaves it
// alone.
void MainFrame::DrawingCommand(const std::string& key)
{
    static const std::pair<const char*, int> modes[] = {{"Line", 1}, {"Rectangle", 2}, {"Oval", 3},    {"Arc", 4},
                                                        {"Chart", 5}, {"Button", 7},    {"Polygon", 8}, {"Checkbox", 9},
                                                        {"Listbox", 10}};
    frmMDIChild* c = ActiveChild();
    for (const auto& [k, mode] : modes) {
        if (key != k)
            continue;
        // The chart tool sits on the standard bar, the others on the drawing bar.
        const std::string bar = key == "Chart" ? "BBar" : "DBar";
        // Choosing the current mode again ends it: "Rectangle" takes Mode from 0 to 2, a second
        // click takes it back to 0, and "Line" in between would make it 1.
        if (c->page().Mode != mode) {
            for (const char* t : sheetwin::kDrawTools)
                SetPressed("DBar", t, false);
            SetPressed(bar, key, false);
            c->page().Mode = mode;
        } else {
            SetPressed(bar, key, false);
            c->page().Mode = 0;
        }
        return;
    }
}

} // namespace kel
