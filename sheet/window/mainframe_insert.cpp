// The spreadsheet window's Insert menu: cells, rows, columns, a worksheet, a chart and the other
// objects, a page break and a name.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <iterator>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"
#include "ui/messages.h"

namespace kel {

bool MainFrame::InsertMenuCommand(const std::string& name)
{
    static const char* const kItems[] = {"mnuInsertCells", "mnuInsertRows",      "mnuInsertColumns", "mnuInsertWorksheet",
                                         "mnuInsertChart", "mnuInsertPageBreak", "mnuInsertName",    "mnuInsertCancel"};
    if (std::find(std::begin(kItems), std::end(kItems), name) == std::end(kItems))
        return false;
    frmMDIChild* c = ActiveChild();
    if (!c) {
        if (name == "mnuInsertCancel")
            Item(name)->setEnabled(false);
        return true;
    }
    sheet::Worksheet& ws = c->sheet();
    const sheet::Range sel = ws.Selection();
    if (name == "mnuInsertCells") {
        InsertDialog();
    } else if (name == "mnuInsertRows" || name == "mnuInsertColumns") {
        if (name == "mnuInsertRows")
            ws.InsertRows(sel.r1, sel.r2 - sel.r1 + 1);
        else
            ws.InsertCols(sel.c1, sel.c2 - sel.c1 + 1);
        c->page().ApplyOptions(); // hidden lines, sizes and frozen panes moved with the cells
        c->Refresh();
    } else if (name == "mnuInsertWorksheet") {
        InsertWorksheet();
    } else if (name == "mnuInsertChart") {
        SetInsertMode(5, "BBar", "Chart");
    } else if (name == "mnuInsertCancel") {
        SetInsertMode(0, "BBar", "Chart");
        for (const char* t : sheetwin::kDrawTools)
            SetPressed("DBar", t, false);
        Item(name)->setEnabled(false);
    } else if (name == "mnuInsertPageBreak") {
        if (const Status added = ws.AddPageBreak(); !added)
            ShowMessage(added.message(), this);
    } else if (name == "mnuInsertName") {
        DefinedNameDialog();
    }
    return true;
}

void MainFrame::InsertDialog() { ShiftDialog(true); }

void MainFrame::InsertMenuOpening()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    if (c->page().Mode != 0)
        Item("mnuInsertCancel")->setEnabled(true);
    const bool cells = SelectedObjects() <= 0;
    for (const char* n : {"mnuInsertCells", "mnuInsertRows", "mnuInsertColumns", "mnuInsertPageBreak"})
        Item(n)->setEnabled(cells);
}

void MainFrame::SetInsertMode(int mode, const std::string& bar, const std::string& tool)
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    c->page().Mode = mode;
    SetPressed(bar, tool, mode != 0);
}

void MainFrame::DefinedNameDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setObjectName("dlgName");
    d.setWindowTitle("Define Name");
    auto* form = new QFormLayout(&d);
    auto* names = new QComboBox(&d);
    names->setObjectName("txtName");
    names->setEditable(true);
    for (const auto& [n, r] : ws.Names())
        names->addItem(QString::fromStdString(n));
    names->setEditText(QString());
    form->addRow("&Name:", names);
    auto* refers = new QLineEdit(sheetwin::RangeText(ws.Selection()), &d);
    refers->setObjectName("txtRefersTo");
    form->addRow("&Refers to:", refers);
    connect(names, &QComboBox::currentTextChanged, &d, [&ws, refers](const QString& n) {
        if (const auto r = ws.NameRange(n.toStdString()))
            refers->setText(sheetwin::RangeText(*r));
    });
    auto* remove = new QCheckBox("&Delete this name", &d);
    remove->setObjectName("chkDelete");
    form->addRow(remove);
    sheetwin::AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    const std::string name = names->currentText().trimmed().toStdString();
    if (remove->isChecked()) {
        if (!ws.NameRange(name)) {
            ShowMessage("There is no name \"" + name + "\".", this);
            return;
        }
        ws.RemoveName(name);
    } else {
        const std::optional<sheet::Range> r = sheet::ParseRange(refers->text().trimmed().toStdString());
        if (!sheet::ValidRangeName(name)) {
            ShowMessage("\"" + name + "\" is not a valid name: start with a letter, use letters, digits, \"_\" and \".\" only, and do not name a cell.", this);
            return;
        }
        if (!r) {
            ShowMessage("\"" + refers->text().toStdString() + "\" is not a valid reference.", this);
            return;
        }
        ws.DefineName(name, *r);
    }
    c->Refresh();
}

void MainFrame::InsertWorksheet()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    c->InsertSheet(c->ActiveIndex());
}

} // namespace kel
