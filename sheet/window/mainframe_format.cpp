// The spreadsheet window's Format menu: cells, row heights and column widths, hidden lines,
// AutoFit, the sheet's properties and protection, print area and titles, frozen panes and the
// default font.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "base/boxnumber.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "ui/messages.h"

namespace kel {

// Runs the Format menu commands of the spreadsheet window. FormatMenuCommand returns false for a
// name outside its list and true otherwise, even when no sheet window is open, a dialog is
// cancelled or a selection is refused. Each command works on the active child's worksheet: dialogs
// read their starting values from it, check what was typed, then write back and have the page or
// child show the result. FormatMenuOpening and SyncProtection carry state the other way, from the
// sheet to the menu's texts, check mark and enabled items.
bool MainFrame::FormatMenuCommand(const std::string& name)
{
    // A new command needs its name here as well as a branch below; a name missing from this list
    // returns false before any branch is tried.
    static const char* const kItems[] = {
        "mnuFormatCells",        "mnuFormatRowHeight",        "mnuFormatRowHide",          "mnuFormatRowUnhide",
        "mnuFormatRowDefaultHgt", "mnuFormatColumnWidth",     "mnuFormatColumnAutoFit",    "mnuFormatColumnHide",
        "mnuFormatColumnUnhide", "mnuFormatColumnDefaultWdt", "mnuFormatSheetProperties",  "mnuFormatSheetProtection",
        "mnuFormatPrintArea",    "mnuFormatPrintTitles",      "mnuFormatFreezePanes",      "mnuFormatDefaultFont"};
    if (std::find(std::begin(kItems), std::end(kItems), name) == std::end(kItems))
        return false;
    frmMDIChild* c = ActiveChild();
    if (!c) {
        SyncProtection(); // the item's own click does not change its check mark
        return true;
    }
    sheet::Worksheet& ws = c->sheet();
    // A copy taken before any branch runs, in 1-based rows r1 to r2 and columns c1 to c2. Only the
    // hide and unhide branches use it; the helper methods read the selection again themselves.
    const sheet::Range sel = ws.Selection();
    if (name == "mnuFormatCells") {
        FormatCellsDialog(kAllPages);
        // The toolbar's font boxes and format bar are synced after the dialog even when it was
        // cancelled, since FormatCellsDialog reports no result.
        SyncFontBoxes();
        SyncFormatBar();
    } else if (name == "mnuFormatRowHeight" || name == "mnuFormatRowDefaultHgt" || name == "mnuFormatColumnWidth" ||
               name == "mnuFormatColumnDefaultWdt") {
        LineSizeDialog(name);
    } else if (name == "mnuFormatRowHide" || name == "mnuFormatRowUnhide") {
        // One call serves both commands: the comparison passes true for Hide and false for Unhide,
        // over every row of the selection.
        ws.SetRowsHidden(sel.r1, sel.r2, name == "mnuFormatRowHide");
        c->page().ApplyOptions();
    } else if (name == "mnuFormatColumnAutoFit") {
        AutoFitColumns();
    } else if (name == "mnuFormatColumnHide" || name == "mnuFormatColumnUnhide") {
        ws.SetColsHidden(sel.c1, sel.c2, name == "mnuFormatColumnHide");
        c->page().ApplyOptions();
    } else if (name == "mnuFormatSheetProperties") {
        SheetPropertiesDialog();
    } else if (name == "mnuFormatSheetProtection") {
        // The flag is flipped first, so that the calls below that apply it to the page, the edit
        // bar and the menu's check mark work from the new state.
        ws.Protected = !ws.Protected;
        ws.Modified = true;
        if (ws.Protected && c->page().Mode != 0) {
            // An object about to be drawn would change the sheet: the insert mode ends.
            SetInsertMode(0, "BBar", "Chart");
            EnableDrawBar("C", false);
        }
        c->page().ApplyProtection();
        c->SyncEditBar();
        SyncProtection();
    } else if (name == "mnuFormatPrintArea") {
        ws.SetPrintAreaFromSelection();
    } else if (name == "mnuFormatPrintTitles") {
        ws.SetPrintTitlesFromSelection();
    } else if (name == "mnuFormatFreezePanes") {
        FreezePanes();
    } else if (name == "mnuFormatDefaultFont") {
        DefaultFontDialog();
        SyncFontBoxes();
        SyncFormatBar();
    }
    return true;
}

// Sets the check mark from the sheet's own flag rather than toggling it, so it can be called at
// any time and as often as needed. With no active sheet the mark is cleared.
void MainFrame::SyncProtection()
{
    if (QAction* item = Item("mnuFormatSheetProtection")) {
        const sheet::Worksheet* ws = ActiveSheet();
        item->setChecked(ws && ws->Protected);
    }
}

// Serves four commands, told apart by two flags: rows or columns, and the sheet's standard size or
// the size of the selected lines. Any other name would be treated as the column width command.
void MainFrame::LineSizeDialog(const std::string& name)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range sel = ws.Selection();
    const bool rows = name == "mnuFormatRowHeight" || name == "mnuFormatRowDefaultHgt";
    const bool standard = name == "mnuFormatRowDefaultHgt" || name == "mnuFormatColumnDefaultWdt";
    // The box starts with the standard size or with the size of the first selected line alone.
    // With rows 3 to 6 selected, row 3's height is shown, and the answer is then given to all four
    // rows.
    const int now = standard ? (rows ? ws.DefaultRowHeight : ws.DefaultColWidth) : rows ? ws.RowHeight(sel.r1) : ws.ColWidth(sel.c1);
    const std::optional<int> size =
        sheetwin::AskSize(this, standard ? (rows ? "Standard Height" : "Standard Width") : (rows ? "Row Height" : "Column Width"),
                          standard ? (rows ? "Standard row height:" : "Standard column width:")
                                   : (rows ? "Row height (0 hides the rows):" : "Column width (0 hides the columns):"),
                          now, rows ? sheet::kMaxRowHeight : sheet::kMaxColWidth);
    // No value means there is nothing to apply. A size of 0 is a value and passes this test,
    // because the prompt for selected lines offers 0 as a way to hide them.
    if (!size)
        return;
    // Only a standard size has to be at least 1. The refusal ends the command without changing the
    // sheet, so the user has to choose the menu item again.
    if (standard && *size < 1) {
        ShowMessage(rows ? "The standard row height must be at least 1 pixel." : "The standard column width must be at least 1 pixel.", this);
        return;
    }
    if (standard)
        rows ? ws.SetDefaultRowHeight(*size) : ws.SetDefaultColWidth(*size);
    else
        rows ? ws.SetRowHeight(sel.r1, sel.r2, *size) : ws.SetColWidth(sel.c1, sel.c2, *size);
    c->page().ApplyOptions();
}

// Gives each visible column in the selection the width of its widest displayed text. Only the
// selected rows are measured, so a longer text elsewhere in the column does not count.
void MainFrame::AutoFitColumns()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range sel = ws.Selection();
    sheet::SheetModel& model = c->model();
    // Widths at 100 %: the texts measured in the fonts they are drawn in at that zoom.
    const QFont base = QApplication::font(c->ss);
    // Whole columns or the whole sheet may be selected, so both ranges are cut to the used area. A
    // selection wholly outside it leaves a loop with nothing to do, and no width changes.
    const int lastRow = std::min(sel.r2, ws.UsedRows());
    const int lastCol = std::min(sel.c2, ws.UsedCols());
    bool changed = false;
    for (int col = sel.c1; col <= lastCol; ++col) {
        // Hidden columns are passed over, so fitting a range that spans them gives them no new
        // width.
        if (ws.ColHidden(col))
            continue;
        int widest = 0;
        for (int r = sel.r1; r <= lastRow; ++r) {
            // The sheet counts rows and columns from 1, the model from 0: cell C5, row 5 and
            // column 3, is index (4, 2).
            const QModelIndex at = model.index(r - 1, col - 1);
            const QString text = model.data(at, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant f = model.data(at, Qt::FontRole);
            // A cell for which the model gives no font is measured in the view's font, so the two
            // kinds can be compared in pixels.
            const QFontMetrics fm(f.isValid() ? f.value<QFont>() : base);
            widest = std::max(widest, fm.horizontalAdvance(text));
        }
        if (widest == 0)
            continue; // nothing to fit to: the width stays
        // The cell's margins on either side and its grid line.
        ws.SetColWidth(col, col, std::min(widest + 10, sheet::kMaxColWidth));
        changed = true;
    }
    // One update after the loop covers all the columns, and none is made when no width was set.
    if (changed)
        c->page().ApplyOptions();
}

// Brings the menu into line with the active sheet. Without a sheet it returns at once and leaves
// the items as they were.
void MainFrame::FormatMenuOpening()
{
    sheet::Worksheet* ws = ActiveSheet();
    if (!ws)
        return;
    SyncProtection();
    QAction* freeze = Item("mnuFormatFreezePanes");
    // The caption follows the same test that FreezePanes uses to choose between its two actions;
    // change both together, or the text will promise the wrong one.
    freeze->setText(ws->FrozenRows <= 0 && ws->FrozenCols <= 0 ? "&Freeze Panes" : "Un&freeze Panes");
    // Selected objects and selected cells share the menu: the cell commands are enabled only while
    // no object is selected, the object commands only while at least one is.
    const bool objects = SelectedObjects() > 0;
    for (const char* n : {"mnuFormatCells", "mnuFormatRowHeight", "mnuFormatRowHide", "mnuFormatRowUnhide",
                          "mnuFormatColumnWidth", "mnuFormatColumnAutoFit", "mnuFormatColumnHide",
                          "mnuFormatColumnUnhide", "mnuFormatFreezePanes"})
        Item(n)->setEnabled(!objects);
    for (const char* n : {"mnuFormatObject", "mnuFormatBringToFront", "mnuFormatSendToBack"})
        Item(n)->setEnabled(objects);
}

// Works as a toggle: if any rows or columns are frozen it releases both and stops, otherwise it
// freezes according to the shape of the selection. The active child is used without a test because
// FormatMenuCommand has already returned when there is none; another caller must make sure of the
// same.
void MainFrame::FreezePanes()
{
    frmMDIChild* c = ActiveChild();
    sheet::Worksheet& ws = c->sheet();
    if (ws.FrozenRows > 0 || ws.FrozenCols > 0) {
        ws.FrozenCols = 0;
        ws.FrozenRows = 0;
        ws.Modified = true;
        c->page().ApplyFrozenPanes();
        return;
    }
    const sheet::Range r = ws.Selection();
    // The single cell is tested first, so a cell in the last row or column is not taken for a
    // whole column or row by the tests that follow.
    if (r.r1 == r.r2 && r.c1 == r.c2) {
        // Everything above and to the left of the cell.
        ws.FirstFrozenCol = 1;
        // For cell C5 this freezes 3 - 1 = 2 columns, A and B, and 5 - 1 = 4 rows. A cell in
        // column A freezes no columns, and one in row 1 no rows.
        ws.FrozenCols = r.c1 - 1;
        ws.FirstFrozenRow = 1;
        ws.FrozenRows = r.r1 - 1;
    } else if (r.r2 == sheet::kMaxRows) {
        // Whole columns (also the whole sheet): the selected columns.
        ws.FirstFrozenCol = r.c1;
        // Columns C to E give 5 - 3 + 1 = 3 frozen columns starting at column 3. The row count
        // needs no reset, as this point is reached only when nothing was frozen.
        ws.FrozenCols = r.c2 - r.c1 + 1;
    } else if (r.c2 == sheet::kMaxCols) {
        // Whole rows work the same way: rows 2 to 4 give first row 2 and a count of 4 - 2 + 1 = 3.
        ws.FirstFrozenRow = r.r1;
        ws.FrozenRows = r.r2 - r.r1 + 1;
    } else {
        ShowMessage("Cannot fix cells or freeze panes based on the current selection.", this);
        return;
    }
    ws.Modified = true;
    c->page().ApplyFrozenPanes();
}

// Edits the sheet's name and print settings in one dialog. The check function parses the boxes
// into local variables, and the worksheet is written only after the dialog has been accepted.
void MainFrame::SheetPropertiesDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    sheetwin::CheckedDialog d(this);
    d.setObjectName("dlgSheetProperties");
    d.setWindowTitle("Sheet Properties");
    auto* form = new QFormLayout(&d);
    auto* name = new QLineEdit(QString::fromStdString(ws.Name), &d);
    name->setObjectName("txtSheetName");
    form->addRow("Sheet &name:", name);
    // An unset print area is shown as an empty box, and an empty box is read back as no print
    // area, so clearing the text removes the setting. The two title boxes are read back the same
    // way.
    auto* area = new QLineEdit(ws.PrintArea ? sheetwin::RangeText(*ws.PrintArea) : QString(), &d);
    area->setObjectName("txtPrintArea");
    form->addRow("Print &area:", area);
    auto* titleRows = new QLineEdit(sheetwin::LinesText(ws.PrintTitleRows, true), &d);
    titleRows->setObjectName("txtTitleRows");
    form->addRow("Rows to repeat at &top:", titleRows);
    auto* titleCols = new QLineEdit(sheetwin::LinesText(ws.PrintTitleCols, false), &d);
    titleCols->setObjectName("txtTitleCols");
    form->addRow("Columns to repeat at &left:", titleCols);
    auto* grid = new QCheckBox("Print &gridlines", &d);
    grid->setObjectName("chkPrintGridlines");
    grid->setChecked(ws.ViewOptions.printGridlines);
    form->addRow(grid);
    auto* heads = new QCheckBox("Print row and column &headings", &d);
    heads->setObjectName("chkPrintHeadings");
    heads->setChecked(ws.ViewOptions.printHeadings);
    form->addRow(heads);
    sheetwin::AddButtons(d, form);
    // Everything is checked before anything changes; what is refused stays in the dialog, its box
    // chosen, for a correction.
    std::string newName;
    std::optional<sheet::Range> newArea;
    std::optional<std::pair<int, int>> rows, cols;
    // Always returns false, so a failed test can show its message, select the faulty text and end
    // the check in one return statement.
    auto refuse = [&d](QLineEdit* box, const std::string& why) {
        ShowMessage(why, &d);
        box->setFocus();
        box->selectAll();
        return false;
    };
    // Captures by reference: it fills newName, newArea, rows and cols, which the code after exec
    // reads. They must therefore be declared outside it.
    d.check = [&] {
        newName = name->text().trimmed().toStdString();
        bool taken = false;
        // The active sheet is left out of the comparison, so its name may be kept or changed only
        // in letter case. Against the other sheets case is ignored: "budget" is refused where
        // "Budget" exists.
        for (int i = 0; i < c->PageCount(); ++i)
            if (i != c->ActiveIndex() && QString::fromStdString(c->Page(i).ws.Name).compare(name->text().trimmed(), Qt::CaseInsensitive) == 0)
                taken = true;
        if (!sheet::ValidSheetName(newName) || taken)
            return refuse(name, "\"" + newName + "\" cannot name this sheet: use 1 to 31 characters other than [ ] : * ? / \\, and a name no other sheet has.");
        // The check can run several times before the dialog closes. Each run starts from empty
        // results, so a range parsed in an earlier try cannot survive after its box has been
        // cleared.
        newArea.reset();
        if (!area->text().trimmed().isEmpty()) {
            newArea = sheet::ParseRange(area->text().trimmed().toStdString());
            if (!newArea)
                return refuse(area, "\"" + area->text().toStdString() + "\" is not a valid print area.");
        }
        rows.reset();
        cols.reset();
        // The assignment inside the condition is intended: it stores the parsed lines and tests
        // whether there are any. An empty box skips the parsing and leaves the value unset.
        if (!titleRows->text().trimmed().isEmpty() && !(rows = sheetwin::ParseLines(titleRows->text(), true)))
            return refuse(titleRows, "\"" + titleRows->text().toStdString() + "\" does not name rows (such as 1:2).");
        if (!titleCols->text().trimmed().isEmpty() && !(cols = sheetwin::ParseLines(titleCols->text(), false)))
            return refuse(titleCols, "\"" + titleCols->text().toStdString() + "\" does not name columns (such as A:B).");
        return true;
    };
    if (d.exec() != QDialog::Accepted)
        return;
    // A sheet in a workbook is renamed through the book; setting Name directly is only for a sheet
    // that belongs to none.
    if (sheet::Workbook* book = ws.Book())
        book->Rename(ws, newName); // formulas naming the sheet follow
    else
        ws.Name = newName;
    // Unset values are written too, which is how an emptied box removes the old print area or
    // titles.
    ws.PrintArea = newArea;
    ws.PrintTitleRows = rows;
    ws.PrintTitleCols = cols;
    ws.ViewOptions.printGridlines = grid->isChecked();
    ws.ViewOptions.printHeadings = heads->isChecked();
    ws.Modified = true;
    c->Refresh();
}

// Shows the pages whose bits are set in the argument and writes their settings to every selected
// cell. The starting values come from the active cell alone, so on OK a mixed selection becomes
// uniform in the attributes of the pages shown; the attributes of other pages keep each cell's own
// value.
void MainFrame::FormatCellsDialog(int pages)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::CellFormat first = ws.Format(ws.ActiveRow(), ws.ActiveCol());
    sheetwin::CheckedDialog d(this);
    d.setObjectName("dlgFormatCells");
    d.setWindowTitle("Format Cells");
    auto* outer = new QVBoxLayout(&d);
    auto* tabs = new QTabWidget(&d);
    tabs->setObjectName("pages");
    // The dialog is wide enough to show every page's tab.
    tabs->setUsesScrollButtons(false);
    outer->addWidget(tabs);
    // Adds a tab and returns the form layout installed on it, which the page's block then fills
    // row by row.
    auto page = [&](const char* caption) {
        auto* w = new QWidget(tabs);
        tabs->addTab(w, caption);
        return new QFormLayout(w);
    };
    // Every control exists; only the pages asked for are shown and applied.
    QComboBox *number = nullptr, *align = nullptr, *font = nullptr, *size = nullptr, *fontColor = nullptr,
              *line = nullptr, *borderColor = nullptr, *fill = nullptr;
    QCheckBox *bold = nullptr, *italic = nullptr, *underline = nullptr;
    std::vector<std::pair<QCheckBox*, int>> sides;
    // Must stay in the order of the entries in the alignment box, because the chosen index picks
    // the code on the way back: "Center" is index 2 and gives kAlignCenter.
    const int codes[] = {sheet::kAlignGeneral, sheet::kAlignLeft, sheet::kAlignCenter, sheet::kAlignRight, sheet::kAlignAcross};
    // Controls are created only for a page that was asked for. The pointers of the others stay
    // null, and the loop that writes the cells takes a null pointer as "leave this attribute
    // alone".
    if (pages & kNumberPage) {
        QFormLayout* f = page("Number");
        number = new QComboBox(&d);
        number->setObjectName("numberFormat");
        number->setEditable(true);
        number->addItems({"", "0", "0.00", sheet::kCommaFormat, sheet::kCurrencyFormat, sheet::kPercentFormat, "0.00%", "0.00E+00"});
        number->setEditText(QString::fromStdString(first.numberFormat));
        f->addRow("Number format:", number);
    }
    if (pages & kAlignPage) {
        QFormLayout* f = page("Alignment");
        align = new QComboBox(&d);
        align->setObjectName("alignment");
        align->addItems({"General", "Left", "Center", "Right", "Center across selection"});
        // If the cell's code matches none of the five, the box stays on its first entry, General.
        for (int i = 0; i < 5; ++i)
            if (codes[i] == first.hAlign)
                align->setCurrentIndex(i);
        f->addRow("Alignment:", align);
    }
    if (pages & kFontPage) {
        QFormLayout* f = page("Font");
        font = new QComboBox(&d);
        font->setObjectName("fontName");
        font->setEditable(true);
        font->addItems(QFontDatabase::families());
        font->setEditText(QString::fromStdString(first.fontName));
        f->addRow("Font:", font);
        size = new QComboBox(&d);
        size->setObjectName("fontSize");
        size->setEditable(true);
        size->addItems({"", "8", "9", "10", "11", "12", "14", "16", "18", "20", "24", "28", "36", "48", "72"});
        // Sizes are stored in twentieths of a point: 210 is shown as 10.5. A stored 0 means no
        // size is set and leaves the box empty.
        size->setEditText(first.fontSize > 0 ? QString::number(first.fontSize / 20.0) : QString());
        f->addRow("Size:", size);
        bold = new QCheckBox("&Bold", &d);
        bold->setObjectName("chkBold");
        bold->setChecked(first.bold);
        italic = new QCheckBox("&Italic", &d);
        italic->setObjectName("chkItalic");
        italic->setChecked(first.italic);
        underline = new QCheckBox("&Underline", &d);
        underline->setObjectName("chkUnderline");
        underline->setChecked(first.underline);
        f->addRow(bold);
        f->addRow(italic);
        f->addRow(underline);
        fontColor = sheetwin::ColourBox(d, "fontColor", first.fontColor);
        f->addRow("Colour:", fontColor);
    }
    if (pages & kBorderPage) {
        QFormLayout* f = page("Border");
        for (const auto& [name, caption, bit] : std::initializer_list<std::tuple<const char*, const char*, int>>{
                 {"chkOutline", "&Outline of the selection", -1},
                 {"chkLeft", "&Left", sheet::kBorderLeft},
                 {"chkRight", "&Right", sheet::kBorderRight},
                 {"chkTop", "&Top", sheet::kBorderTop},
                 {"chkBottom", "&Bottom", sheet::kBorderBottom}}) {
            auto* b = new QCheckBox(caption, &d);
            b->setObjectName(name);
            // The outline entry has bit -1, which would match any border in the mask, so the test
            // for a positive bit comes first. The outline box therefore starts unchecked.
            b->setChecked(bit > 0 && (first.borders & bit));
            f->addRow(b);
            sides.emplace_back(b, bit);
        }
        line = new QComboBox(&d);
        line->setObjectName("borderLine");
        line->addItems({"Thin", "Medium", "Thick", "Dashed", "Double"});
        // Line styles are stored as 1 to 5, the box counts from 0. A stored 0 is raised to 1 and
        // shows Thin; 4 shows index 3, Dashed.
        line->setCurrentIndex(std::clamp(first.borderLine, 1, 5) - 1);
        f->addRow("Line:", line);
        borderColor = sheetwin::ColourBox(d, "borderColor", first.borderColor);
        f->addRow("Colour:", borderColor);
    }
    if (pages & kColorPage) {
        QFormLayout* f = page("Patterns");
        fill = sheetwin::ColourBox(d, "fillColor", first.fillColor);
        f->addRow("Cell colour:", fill);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    buttons->setObjectName("buttons");
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // A size refused stays in the dialog for a correction.
    double points = 0;
    // Leaves the accepted size in points for the code after exec. With the font page absent, or
    // its size box empty, points stays 0 and the check passes.
    d.check = [&] {
        points = 0;
        if (size && !size->currentText().trimmed().isEmpty()) {
            points = sheetwin::LeadingNumber(size->currentText());
            // Written as a negated range so that a value that is not a number, for which both
            // comparisons are false, is refused too.
            if (!(points >= 1 && points <= 409)) {
                ShowMessage("The font size must be a number from 1 to 409.", &d);
                size->setFocus();
                return false;
            }
        }
        return true;
    };
    if (d.exec() != QDialog::Accepted)
        return;
    const sheet::Range sel = ws.Selection();
    bool outline = false;
    // Each side's bit goes into exactly one of the two masks, so an unchecked side is removed from
    // the cells and not merely left alone.
    int set = 0, cleared = 0;
    for (const auto& [b, bit] : sides) {
        if (bit < 0)
            outline = b->isChecked();
        else
            (b->isChecked() ? set : cleared) |= bit;
    }
    for (int r = sel.r1; r <= sel.r2; ++r)
        for (int col = sel.c1; col <= sel.c2; ++col) {
            // Starts from the cell's own format, so whatever the shown pages do not cover is
            // written back unchanged.
            sheet::CellFormat f = ws.Format(r, col);
            if (number)
                f.numberFormat = number->currentText().toStdString();
            if (align)
                f.hAlign = codes[align->currentIndex()];
            if (font) {
                f.fontName = font->currentText().trimmed().toStdString();
                // Back to twentieths, rounded to the nearest: 10.5 points becomes 210. An empty
                // size box gives 0, no size set.
                f.fontSize = points > 0 ? static_cast<int>(std::lround(points * 20)) : 0;
                f.bold = bold->isChecked();
                f.italic = italic->isChecked();
                f.underline = underline->isChecked();
                f.fontColor = fontColor->currentData().toInt();
            }
            if (line) {
                // The outline is added after the clearing, so it wins at the edges over unchecked
                // sides. For B2:C3 with only the outline checked, B2 ends with left and top, C3
                // with right and bottom, and the inner borders are gone.
                int sidesHere = (f.borders | set) & ~cleared;
                if (outline) {
                    // The outline draws only the edges of the selection.
                    sidesHere |= (col == sel.c1 ? sheet::kBorderLeft : 0) | (col == sel.c2 ? sheet::kBorderRight : 0) |
                                 (r == sel.r1 ? sheet::kBorderTop : 0) | (r == sel.r2 ? sheet::kBorderBottom : 0);
                }
                f.borders = sidesHere;
                f.borderLine = line->currentIndex() + 1;
                f.borderColor = borderColor->currentData().toInt();
            }
            if (fill)
                f.fillColor = fill->currentData().toInt();
            ws.SetFormat(r, col, f);
        }
    c->Refresh();
}

// Edits the font held by the worksheet itself, not by its cells. A size is required here, whereas
// the cell dialog lets it stay empty.
void MainFrame::DefaultFontDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Worksheet::Font now = ws.DefaultFont;
    sheetwin::CheckedDialog d(this);
    d.setObjectName("dlgDefaultFont");
    d.setWindowTitle("Default Font");
    auto* form = new QFormLayout(&d);
    auto* name = new QComboBox(&d);
    name->setObjectName("fontName");
    name->setEditable(true);
    name->addItems(QFontDatabase::families());
    // With no name stored, the box shows the window's own font family, and with no size stored, 10
    // points. These are ordinary values in the boxes, so OK stores them.
    name->setEditText(QString::fromStdString(now.name.empty() ? font().family().toStdString() : now.name));
    form->addRow("&Font:", name);
    auto* size = new QComboBox(&d);
    size->setObjectName("fontSize");
    size->setEditable(true);
    size->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    size->setEditText(QString::number(now.size > 0 ? now.size / 20.0 : 10));
    form->addRow("&Size:", size);
    auto* bold = new QCheckBox("&Bold", &d);
    bold->setObjectName("chkBold");
    bold->setChecked(now.bold);
    auto* italic = new QCheckBox("&Italic", &d);
    italic->setObjectName("chkItalic");
    italic->setChecked(now.italic);
    form->addRow(bold);
    form->addRow(italic);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // A size refused stays in the dialog for a correction.
    double points = 0;
    d.check = [&] {
        const std::string typed = size->currentText().trimmed().toStdString();
        // The whole text has to be numeric before it is converted; otherwise points is set to 0
        // and the size is refused.
        const bool ok = IsBoxNumeric(typed);
        points = ok ? BoxVal(typed) : 0;
        if (!ok || !(points >= 1 && points <= 409)) {
            ShowMessage("The font size must be a number from 1 to 409.", &d);
            size->setFocus();
            return false;
        }
        return true;
    };
    if (d.exec() != QDialog::Accepted)
        return;
    sheet::Worksheet::Font f;
    f.name = name->currentText().trimmed().toStdString();
    // The same unit as in the cell formats, twentieths of a point: 12 is stored as 240. The check
    // has already kept points between 1 and 409.
    f.size = static_cast<int>(std::lround(points * 20));
    f.bold = bold->isChecked();
    f.italic = italic->isChecked();
    // Accepting an unchanged font neither marks the sheet as modified nor refreshes it.
    if (f == ws.DefaultFont)
        return;
    ws.DefaultFont = f;
    ws.Modified = true;
    c->Refresh();
}

} // namespace kel
