// The spreadsheet window's Edit menu: cut, copy and paste, paste special, fill, clear, delete,
// sort, find, replace and go to, and the deleting of a sheet.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialogs.h"
#include "sheet/typedentry.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "stats/report/sheetlink.h"
#include "ui/messages.h"

namespace kel {

using sheetwin::AddButtons;
using sheetwin::AddChoices;
using sheetwin::Checked;

// Carries out the window's Edit commands on the active child's sheet, and sets the menu's items to
// suit the selection each time the menu opens. A command comes in by its item name; a name not in
// the table gives false, and a listed one gives true even when no child is open or the work fails.
// The sheet reports failure as a Status, which is shown as a message, and the child is then
// refreshed to show what changed. Opening the menu and choosing Delete are tied through
// deleteCaption_: the caption written at opening decides what the command deletes. The helpers
// that do not check for a child rely on the check made here.
bool MainFrame::EditMenuCommand(const std::string& name)
{
    static const char* const kItems[] = {"mnuEditCut",       "mnuEditCopy",          "mnuEditPast",          "mnuEditPasteSpecial",
                                         "mnuEditCopyCellFormat", "mnuEditSort",     "mnuEditFillDown",      "mnuEditFillRight",
                                         "mnuEditClearAll",  "mnuEditClearFormats",  "mnuEditClearContents", "mnuEditDelete",
                                         "mnuEditDeleteSheet", "mnuEditFind",        "mnuEditReplace",       "mnuEditGoTo"};
    if (std::find(std::begin(kItems), std::end(kItems), name) == std::end(kItems))
        return false;
    frmMDIChild* c = ActiveChild();
    if (!c) {
        if (name == "mnuEditDeleteSheet")
            Item(name)->setEnabled(false);
        return true;
    }
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range sel = ws.Selection();
    if (name == "mnuEditCut") {
        SheetCut();
    } else if (name == "mnuEditCopy" || name == "mnuEditCopyCellFormat") {
        SheetCopy();
    } else if (name == "mnuEditPast") {
        SheetPaste();
    } else if (name == "mnuEditPasteSpecial") {
        PasteSpecialDialog();
    } else if (name == "mnuEditSort") {
        SortDialog();
    } else if (name == "mnuEditFillDown" || name == "mnuEditFillRight") {
        // The flag is true for filling down and false for filling right, so both items share one
        // call. A refused fill returns before the refresh.
        if (const Status s = ws.Fill(sel, name == "mnuEditFillDown"); !s) {
            ShowMessage(s.message(), this);
            return true;
        }
        c->Refresh();
    } else if (name == "mnuEditClearAll") {
        SheetClear();
    } else if (name == "mnuEditClearFormats" || name == "mnuEditClearContents") {
        // The sheet takes the kind of clearing as a number: 2 for formats, 3 for contents. The
        // refresh follows whether or not the clearing succeeded.
        if (const Status s = ws.Clear(sel, name == "mnuEditClearFormats" ? 2 : 3); !s)
            ShowMessage(s.message(), this);
        c->Refresh();
    } else if (name == "mnuEditDelete") {
        DeleteCommand();
    } else if (name == "mnuEditDeleteSheet") {
        DeleteSheet();
        // The item goes grey even when the user answered No or the sheet was the last one;
        // EditMenuOpening enables it again the next time the menu opens over a child.
        Item(name)->setEnabled(false);
    } else if (name == "mnuEditFind" || name == "mnuEditReplace") {
        FindDialog(name == "mnuEditReplace");
    } else if (name == "mnuEditGoTo") {
        GoToDialog();
    }
    return true;
}

// Without a child this leaves every item as it was. Otherwise there are two cases: a sheet for
// which SheetHasObjects is true turns the cell commands off, and any other sheet gets them back,
// with a Delete caption that follows the shape of the selection.
void MainFrame::EditMenuOpening()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    // This comes before the paste items are set, so that they are judged by the state left after
    // an outdated cut has been ended.
    EndStaleCut();
    Item("mnuEditPast")->setEnabled(!QApplication::clipboard()->text().isEmpty());
    Item("mnuEditPasteSpecial")->setEnabled(CanPasteSpecial());
    // One sheet is selected: the one on view.
    Item("mnuEditDeleteSheet")->setEnabled(true);
    const int n = SelectedObjects();
    Item("mnuEditSelectAllObjects")->setEnabled(true);
    QAction* del = Item("mnuEditDelete");
    if (SheetHasObjects()) {
        // The caption is also the state DeleteCommand compares against, letter for letter with the
        // ampersand and dots. Changing the wording here without changing it there makes Delete
        // match no branch and remove nothing.
        deleteCaption_ = "&Delete Object";
        del->setText(QString::fromStdString(deleteCaption_));
        for (const char* i : {"mnuEditPolygonPoints", "mnuEditFind", "mnuEditReplace", "mnuEditSort", "mnuEditCopyCellFormat"})
            Item(i)->setEnabled(false);
        // The loop above has already turned the item off, so only a single selected object can
        // turn it on again. The callback is tested first because a page may have none set.
        if (n == 1)
            Item("mnuEditPolygonPoints")->setEnabled(c->page().selectedObjectType && c->page().selectedObjectType() == 8);
        return;
    }
    Item("mnuEditSelectAllObjects")->setEnabled(false);
    Item("mnuEditPolygonPoints")->setEnabled(false);
    for (const char* i : {"mnuEditDelete", "mnuEditFind", "mnuEditReplace", "mnuEditSort", "mnuEditCopyCellFormat"})
        Item(i)->setEnabled(true);
    const sheet::Range r = c->sheet().Selection();
    const bool wholeCols = r.r2 == sheet::kMaxRows;
    const bool wholeRows = r.c2 == sheet::kMaxCols;
    // With the whole sheet selected there is no caption to choose: Delete is turned off and
    // deleteCaption_ keeps its earlier value.
    if (wholeCols && wholeRows) {
        del->setEnabled(false);
        return;
    }
    deleteCaption_ = wholeCols ? "&Delete Columns" : wholeRows ? "&Delete Rows" : "&Delete...";
    del->setText(QString::fromStdString(deleteCaption_));
}

// Acts on the caption that was last set, not on a fresh look at the selection's shape. The rows,
// columns or cells themselves are read from the selection now. It uses the child unchecked, so it
// may only be called while one is active.
void MainFrame::DeleteCommand()
{
    frmMDIChild* c = ActiveChild();
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range r = ws.Selection();
    if (deleteCaption_ == "&Delete Rows" || deleteCaption_ == "&Delete Columns") {
        // Both ends of the range are included, hence the added 1: rows 3 to 5 give a start of 3
        // and a count of 5 - 3 + 1 = 3.
        if (const Status s = deleteCaption_ == "&Delete Rows" ? ws.DeleteRows(r.r1, r.r2 - r.r1 + 1) : ws.DeleteCols(r.c1, r.c2 - r.c1 + 1); !s)
            ShowMessage(s.message(), this);
    } else if (deleteCaption_ == "&Delete Object") {
        if (c->page().deleteSelectedObjects)
            c->page().deleteSelectedObjects();
    } else if (deleteCaption_ == "&Delete...") {
        DeleteDialog();
    }
    c->page().ApplyOptions(); // hidden lines and frozen panes moved with the cells
    c->Refresh();
}

// One dialog serves both commands. Find moves the active cell to a single match, while Replace
// changes all matches in one call and reports the count. A child must be active, as the pointer is
// not checked.
void MainFrame::FindDialog(bool replace)
{
    frmMDIChild* c = ActiveChild();
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setWindowTitle(replace ? "Replace" : "Find");
    auto* form = new QFormLayout(&d);
    auto* what = new QLineEdit(&d);
    what->setObjectName("findWhat");
    form->addRow("Find what:", what);
    auto* with = new QLineEdit(&d);
    with->setObjectName("replaceWith");
    if (replace)
        form->addRow("Replace with:", with);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // An empty search text ends the command silently, just as Cancel does; an empty replacement is
    // let through and so removes the text found.
    if (d.exec() != QDialog::Accepted || what->text().isEmpty())
        return;
    if (replace) {
        // With more than one cell selected, only the selection's cells change.
        const sheet::Range sel = ws.Selection();
        // Left empty for a single selected cell, which tells ReplaceAll that no limit was asked
        // for.
        std::optional<sheet::Range> within;
        if (sel.r1 != sel.r2 || sel.c1 != sel.c2)
            within = sel;
        int tooLong = 0;
        Status refused;
        // Three results come back: the number of cells changed, the number left alone for length
        // in tooLong, and a refusal in refused. The refusal is looked at first, since the counts
        // are not reported after one.
        const int n = ws.ReplaceAll(what->text().toStdString(), with->text().toStdString(), &tooLong, within, &refused);
        if (!refused) {
            ShowMessage(refused.message(), this);
            return;
        }
        c->Refresh();
        std::string said = std::to_string(n) + (n == 1 ? " cell changed." : " cells changed.");
        if (tooLong > 0)
            said += " " + std::to_string(tooLong) + (tooLong == 1 ? " cell was" : " cells were") +
                    " left as it was: its text would pass the 32,767 characters a cell holds.";
        ShowMessage(said, this);
        return;
    }
    // The active cell is handed over as the place to search from, so repeating Find after a match
    // goes on from that match.
    const auto hit = ws.Find(what->text().toStdString(), ws.ActiveRow(), ws.ActiveCol());
    if (!hit) {
        ShowMessage("Cannot find \"" + what->text().toStdString() + "\".", this);
        return;
    }
    ws.SetActiveCell(hit->first, hit->second);
    c->ShowSelection();
}

void MainFrame::GoToDialog()
{
    frmMDIChild* c = ActiveChild();
    bool ok = false;
    const QString ref = QInputDialog::getText(this, "Go To", "Reference:", QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    const std::optional<sheet::Range> r = sheetwin::ParsePlace(ref);
    if (!r) {
        ShowMessage("Reference is not valid.", this);
        return;
    }
    c->sheet().SetActiveCell(r->r1, r->c1);
    c->sheet().SetSelection(*r);
    c->ShowSelection();
    // The sheet counts rows and columns from 1 and the model from 0: for B3, row 3 and column 2,
    // the index is (2, 1). A range scrolls to its first corner.
    c->ss->scrollTo(c->model().index(r->r1 - 1, r->c1 - 1));
}

// Brings both sources, cells copied in this program and plain text from elsewhere, into one Clip,
// so that a single PasteSpecial call serves both. Size, formats and whole arrays are checked
// before the sheet is touched.
void MainFrame::PasteSpecialDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    EndStaleCut();
    const std::string text = QApplication::clipboard()->text().toStdString();
    if (text.empty()) {
        ShowMessage(NothingToPaste(), this);
        return;
    }
    sheet::Worksheet& ws = c->sheet();
    // The clipboard counts as our own cells only while its text still equals the text kept with
    // clip_; once another copy has replaced it, the text alone is used.
    bool ours = clip_ && text == clipText_;
    const auto [rows, cols] = ours ? std::pair{clip_->rows, clip_->cols} : sheet::TextBlockSize(text);
    // Asked before the dialog opens, so the user does not choose a kind of paste for a block that
    // cannot fit at the active cell.
    if (const Status fits = sheet::PasteFits(ws.ActiveRow(), ws.ActiveCol(), rows, cols); !fits) {
        ShowMessage(fits.message(), this);
        return;
    }
    QDialog d(this);
    d.setObjectName("dlgPasteSpecial");
    d.setWindowTitle("Paste Special");
    auto* form = new QFormLayout(&d);
    const auto what = AddChoices(d, form, {{"optAll", "&All"}, {"optValues", "&Values"}, {"optFormulas", "F&ormulas"}, {"optFormats", "Forma&ts"}});
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    // The position of the chosen button is cast straight to the enum, so the order of the choices
    // above must stay the order of the PasteWhat values.
    const auto kind = static_cast<sheet::Worksheet::PasteWhat>(Checked(what));
    // Cells copied here keep their formulas, values and formats apart; other text is values only.
    // Cells cut are copied, and the cut is over: a later Paste has nothing left to move.
    sheet::Worksheet::Clip clip;
    sheet::Worksheet::TextCut cut;
    // The dialog ran its own event loop, during which clip_ may have been dropped or replaced, so
    // it is tested again before it is read. The test can only turn ours from true to false.
    ours = ours && clip_ && text == clipText_;
    if (ours) {
        // A copy is taken before EndCut, so the paste does not depend on what ending the cut does
        // to clip_.
        clip = *clip_;
        if (clip.cut)
            EndCut();
    } else {
        if (kind == sheet::Worksheet::kPasteFormats) {
            ShowMessage("The clipboard holds no cell formats to paste.", this);
            return;
        }
        // Read as Paste reads it: figures in the user's form, error names as texts.
        sheet::Worksheet scratch;
        // The text is pasted at the first cell of a temporary sheet and copied back out, which
        // turns it into a Clip without touching the user's sheet. What did not fit in a cell is
        // noted in cut.
        const sheet::Range r = scratch.PasteText(1, 1, SheetFigures(text, sheet::EntryNumber), &cut);
        clip = scratch.CopyCells(r);
    }
    // Pasting formats alone skips this check. The range includes both ends: an active row of 4
    // with 3 rows in the clip reaches row 4 + 3 - 1 = 6.
    if (kind != sheet::Worksheet::kPasteFormats)
        if (const Status s = ws.ChangesWholeArrays({ws.ActiveRow(), ws.ActiveCol(), ws.ActiveRow() + clip.rows - 1, ws.ActiveCol() + clip.cols - 1});
            !s) {
            ShowMessage(s.message(), this);
            return;
        }
    const sheet::Range done = ws.PasteSpecial(ws.ActiveRow(), ws.ActiveCol(), clip, kind);
    ws.SetSelection(done);
    c->Refresh();
    c->ShowSelection();
    if (cut.cells > 0) {
        // The position was counted on the temporary sheet, from row and column 1, and is moved to
        // where the text landed: row 2 there, with the active row at 5, becomes 2 + 5 - 1 = 6.
        cut.row += ws.ActiveRow() - 1;
        cut.col += ws.ActiveCol() - 1;
        ShowMessage(cut.Notice(), this);
    }
}

void MainFrame::DeleteDialog() { ShiftDialog(false); }

// Insert and Delete ask the same question: shift the cells across or down, or take whole rows or
// columns; the selection is what moves.
void MainFrame::ShiftDialog(bool insert)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    QDialog d(this);
    d.setObjectName(insert ? "dlgInsert" : "dlgDelete");
    d.setWindowTitle(insert ? "Insert" : "Delete");
    auto* form = new QFormLayout(&d);
    // The code below goes by position, so both lists keep the same order: 0 is across, 1 is up or
    // down, 2 is rows and 3 is columns.
    const auto how = insert ? AddChoices(d, form, {{"optShiftRight", "Shift cells &right"}, {"optShiftDown", "Shift cells &down"},
                                                   {"optRows", "Entire &row"}, {"optCols", "Entire &column"}})
                            : AddChoices(d, form, {{"optShiftLeft", "Shift cells &left"}, {"optShiftUp", "Shift cells &up"},
                                                   {"optRows", "Entire &row"}, {"optCols", "Entire &column"}});
    how[1]->setChecked(true);
    AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range r = ws.Selection();
    switch (Checked(how)) {
    case 0:
    case 1:
        // The second argument is true for the up or down choice and false for the sideways one. A
        // refusal returns before the options are applied and the view is refreshed.
        if (const Status s = insert ? ws.InsertCells(r, Checked(how) == 1) : ws.DeleteCells(r, Checked(how) == 1); !s) {
            ShowMessage(s.message(), this);
            return;
        }
        break;
    case 2:
    // Shares its body with case 2, and anything other than 2 is taken as whole columns.
    default: {
        const bool rows = Checked(how) == 2;
        Status s = Status::Ok();
        if (insert)
            s = rows ? ws.InsertRows(r.r1, r.r2 - r.r1 + 1) : ws.InsertCols(r.c1, r.c2 - r.c1 + 1);
        else
            s = rows ? ws.DeleteRows(r.r1, r.r2 - r.r1 + 1) : ws.DeleteCols(r.c1, r.c2 - r.c1 + 1);
        if (!s) {
            ShowMessage(s.message(), this);
            return;
        }
        break;
    }
    }
    c->page().ApplyOptions(); // hidden lines and frozen panes moved with the cells
    c->Refresh();
}

// Deletes the sheet on view after two gates: the last sheet is refused outright, and otherwise the
// user must confirm a question whose default answer is No.
void MainFrame::DeleteSheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    if (c->PageCount() <= 1) {
        ShowMessage("A workbook keeps at least one sheet: \"" + c->sheet().Name + "\" cannot be deleted.", this);
        return;
    }
    if (!Dialogs().questionDefaultNo(this, "RaVavuvo", QString::fromStdString("Delete sheet \"" + c->sheet().Name + "\" and everything on it?")))
        return;
    c->DeleteSheet(c->ActiveIndex());
}

void MainFrame::SortDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range r = ws.Selection();
    // One cell gives nothing to reorder, so the dialog is not opened; two cells in either
    // direction are enough.
    if (r.r1 == r.r2 && r.c1 == r.c2) {
        ShowMessage("Select the cells to sort first.", this);
        return;
    }
    QDialog d(this);
    d.setObjectName("dlgSort");
    d.setWindowTitle("Sort");
    auto* outer = new QVBoxLayout(&d);
    auto* direction = new QGroupBox("Sort", &d);
    auto* dirRow = new QHBoxLayout(direction);
    auto* byRows = new QRadioButton("By &rows", direction);
    byRows->setObjectName("optByRows");
    auto* byCols = new QRadioButton("By &columns", direction);
    byCols->setObjectName("optByColumns");
    byRows->setChecked(true);
    dirRow->addWidget(byRows);
    dirRow->addWidget(byCols);
    outer->addWidget(direction);
    auto* keysBox = new QGroupBox("Keys", &d);
    auto* keys = new QFormLayout(keysBox);
    outer->addWidget(keysBox);
    QComboBox* key[3];
    QComboBox* order[3];
    for (int k = 0; k < 3; ++k) {
        key[k] = new QComboBox(keysBox);
        key[k]->setObjectName(QString("cboKey%1").arg(k + 1));
        order[k] = new QComboBox(keysBox);
        order[k]->setObjectName(QString("cboOrder%1").arg(k + 1));
        order[k]->addItems({"Ascending", "Descending"});
        auto* line = new QHBoxLayout;
        line->addWidget(key[k], 1);
        line->addWidget(order[k]);
        keys->addRow(k == 0 ? "First key:" : k == 1 ? "Second key:" : "Third key:", line);
    }
    // The keys offered are the selection's columns (sorting rows) or its rows (sorting columns);
    // the second and third may be left out. Each item carries its column or row number.
    auto fill = [&] {
        const bool rows = byRows->isChecked();
        for (int k = 0; k < 3; ++k) {
            key[k]->clear();
            if (k > 0)
                key[k]->addItem("(none)", 0);
            const int lo = rows ? r.c1 : r.r1, hi = rows ? r.c2 : r.r2;
            // At most 256 lines are offered per key, which keeps the lists short: a selection of
            // rows 1 to 1000 offers rows 1 to 256 when columns are sorted.
            for (int i = lo; i <= hi && i - lo < 256; ++i)
                key[k]->addItem(rows ? "Column " + QString::fromStdString(sheet::ColumnName(i)) : "Row " + QString::number(i), i);
        }
    };
    // The first filling is done by hand, because the button was checked before the signal was
    // connected.
    fill();
    // The two buttons share a group box and exclude each other, so this one toggles on a change
    // either way and one connection is enough. Refilling clears the lists, so keys chosen for the
    // other direction are lost.
    connect(byRows, &QRadioButton::toggled, &d, [&] { fill(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    outer->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    std::vector<sheet::Worksheet::SortKey> chosen;
    for (int k = 0; k < 3; ++k) {
        const int line = key[k]->currentData().toInt();
        // The item for no key carries 0 and is dropped here, and later keys move up: column 2,
        // none and column 4 give the keys 2 and 4 in that order. The flag is true for Descending,
        // the second entry.
        if (line > 0)
            chosen.push_back({line, order[k]->currentIndex() == 1});
    }
    // A refused sort shows its message and still goes on to the refresh below.
    if (const Status s = ws.SortLines(r, byRows->isChecked(), chosen); !s)
        ShowMessage(s.message(), this);
    c->page().ApplyOptions(); // hidden rows moved with the cells
    c->Refresh();
}

} // namespace kel
