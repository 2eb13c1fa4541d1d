// The spreadsheet window's Insert menu: cells, rows, columns, a worksheet, a chart and the other
// objects, a page break and a name.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "sheet/formula.h"
#include "sheet/workbook.h"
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
        if (const Status s = name == "mnuInsertRows" ? ws.InsertRows(sel.r1, sel.r2 - sel.r1 + 1)
                                                     : ws.InsertCols(sel.c1, sel.c2 - sel.c1 + 1);
            !s) {
            ShowMessage(s.message(), this);
            return true;
        }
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
    // The sheets a name may belong to: every sheet of the workbook, in tab order.
    std::vector<sheet::Worksheet*> sheets{&ws};
    if (ws.Book())
        sheets = ws.Book()->Sheets();
    const int here = static_cast<int>(std::find(sheets.begin(), sheets.end(), &ws) - sheets.begin());
    sheetwin::CheckedDialog d(this);
    d.setObjectName("dlgName");
    d.setWindowTitle("Define Name");
    auto* form = new QFormLayout(&d);
    auto* names = new QComboBox(&d);
    names->setObjectName("txtName");
    names->setEditable(true);
    for (const sheet::Worksheet::DefinedName& n : ws.NamesSeen())
        if (!n.hidden) // a name the workbook file hides stays out of the list
            names->addItem(QString::fromStdString(n.name));
    names->setEditText(QString());
    form->addRow("&Name:", names);
    // A name is the workbook's, usable on every sheet, or one sheet's own.
    auto* scope = new QComboBox(&d);
    scope->setObjectName("cboScope");
    scope->addItem("Workbook");
    for (const sheet::Worksheet* s : sheets)
        scope->addItem(QString::fromStdString(s->Name));
    form->addRow("&Scope:", scope);
    // A reference as it is written: with its sheet and "$" signs, as a name keeps it; a name of a
    // formula shows its formula.
    auto* refers = new QLineEdit(sheetwin::NameRefText(ws.Name, ws.Selection()), &d);
    refers->setObjectName("txtRefersTo");
    form->addRow("&Refers to:", refers);
    // The box is as wide as what it shows (a union or a formula of long sheet names included), up
    // to most of the screen.
    auto fitRefers = [refers, &d] {
        const QFontMetrics fm = refers->fontMetrics();
        int most = 1000;
        if (const QScreen* screen = d.screen())
            most = screen->availableGeometry().width() * 3 / 4;
        // The text and a few characters' room for the frame and the cursor.
        const int need = fm.horizontalAdvance(refers->text()) + 4 * fm.averageCharWidth();
        refers->setMinimumWidth(std::clamp(need, 30 * fm.averageCharWidth(), std::max(most, 30 * fm.averageCharWidth())));
        d.adjustSize();
    };
    fitRefers();
    // A name whose references count from the cell using it shows them counted from the active
    // cell, as they are typed (from A1 they would read "Sheet1!$A1048576" for the row above B5).
    const int activeRow = ws.ActiveRow(), activeCol = ws.ActiveCol();
    auto fromActive = [activeRow, activeCol](const sheet::Worksheet::DefinedName& n) {
        return n.relative ? sheet::NameFormulaFrom(n.formula, activeRow - 1, activeCol - 1) : n.formula;
    };
    // What each scope defines a name as: the workbook's name (kept by whichever sheet its range
    // lies on) or one sheet's own, written as the box shows it; nothing when that scope has none.
    auto definitionIn = [sheets, fromActive](const QString& name, int scopeIndex) -> std::optional<QString> {
        const std::string key = name.trimmed().toUpper().toStdString();
        const bool book = scopeIndex <= 0;
        const std::vector<sheet::Worksheet*> keepers =
            book ? sheets : std::vector<sheet::Worksheet*>{sheets[static_cast<size_t>(scopeIndex - 1)]};
        for (const sheet::Worksheet* keeper : keepers) {
            const auto it = keeper->Names().find({book, key});
            if (it == keeper->Names().end())
                continue;
            const sheet::Worksheet::DefinedName& n = it->second;
            if (n.lost)
                return QString("#REF!");
            // Every definition shows as it is typed: a reference or a formula, without "=".
            if (!n.formula.empty())
                return QString::fromStdString(fromActive(n));
            return sheetwin::NameRefText(n.sheet.empty() ? keeper->Name : n.sheet, n.range);
        }
        return std::nullopt;
    };
    // The definition the box last showed, by the name's key and the scope: OK with the box as it
    // showed it changes nothing.
    struct Shown {
        std::string key;
        int scope = 0;
        QString text;
    };
    std::optional<Shown> shown;
    // A name some scope defines shows the chosen scope's own definition, an empty box when that
    // scope has none; a new name leaves the box as it is (the selection, or what was typed).
    auto showDefinition = [&shown, names, scope, refers, definitionIn, sheets, fitRefers] {
        const QString n = names->currentText();
        const int s = scope->currentIndex();
        bool anywhere = false;
        for (int k = 0; k <= static_cast<int>(sheets.size()) && !anywhere; ++k)
            anywhere = definitionIn(n, k).has_value();
        if (!anywhere) {
            shown.reset();
            return;
        }
        refers->setText(definitionIn(n, s).value_or(QString()));
        shown = Shown{n.trimmed().toUpper().toStdString(), s, refers->text()};
        fitRefers();
    };
    // Choosing a name takes the scope this sheet's formulas see it in.
    connect(names, &QComboBox::currentTextChanged, &d, [&ws, scope, here, showDefinition](const QString& n) {
        if (const sheet::Worksheet::DefinedName* seen = ws.NameSeen(n.toStdString())) {
            const QSignalBlocker quiet(scope);
            scope->setCurrentIndex(seen->book ? 0 : here + 1);
        }
        showDefinition();
    });
    connect(scope, &QComboBox::currentIndexChanged, &d, [showDefinition](int) { showDefinition(); });
    auto* remove = new QCheckBox("&Delete this name", &d);
    remove->setObjectName("chkDelete");
    form->addRow(remove);
    sheetwin::AddButtons(d, form);
    // What is refused stays in the dialog for a correction.
    std::string name, formula;
    bool book = false;
    sheet::Worksheet* owner = &ws; // the sheet whose own name it is
    std::optional<sheet::Range> r;
    sheet::Worksheet* on = &ws;
    auto refuse = [&d](QWidget* box, const std::string& why) {
        ShowMessage(why, &d);
        box->setFocus();
        auto* line = qobject_cast<QLineEdit*>(box);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            line = combo->lineEdit();
        if (line)
            line->selectAll();
        return false;
    };
    bool unchanged = false;
    d.check = [&] {
        name = names->currentText().trimmed().toStdString();
        book = scope->currentIndex() <= 0;
        owner = book ? &ws : sheets[static_cast<size_t>(scope->currentIndex() - 1)];
        unchanged = !remove->isChecked() && shown && shown->key == QString::fromStdString(name).toUpper().toStdString() &&
                    shown->scope == scope->currentIndex() && shown->text == refers->text();
        if (unchanged)
            return true;
        if (remove->isChecked()) {
            // The name of that scope: that sheet's own, or the workbook's kept by any sheet.
            const std::pair<bool, std::string> key{book, QString::fromStdString(name).toUpper().toStdString()};
            const std::vector<sheet::Worksheet*> keepers = book ? sheets : std::vector<sheet::Worksheet*>{owner};
            if (std::none_of(keepers.begin(), keepers.end(), [&](const sheet::Worksheet* s) { return s->Names().count(key) > 0; }))
                return refuse(names, "There is no name \"" + name + "\"" + (book ? " of the workbook." : " of sheet " + owner->Name + "."));
            return true;
        }
        // The range, on this sheet or on the sheet it names ("Data!$A$1:$A$3"); or, left as
        // shown, the formula of the name chosen.
        // A leading "=" may be typed or not.
        std::string text = refers->text().trimmed().toStdString();
        if (text.size() > 1 && text[0] == '=')
            text.erase(0, 1);
        formula.clear();
        if (const sheet::Worksheet::DefinedName* seen = ws.NameSeen(name); seen && !seen->formula.empty() && text == fromActive(*seen))
            formula = seen->formula;
        // A reference with a part without "$" ("Sheet1!$A2", "B3") counts from the cell that uses
        // the name as it counts from the active cell where it is typed (with B5 active, "$A4" is
        // the row above): it is kept with its sheet named, as if typed in A1.
        if (const std::optional<sheet::AreaToken> t = sheet::AreaAt(text, 0);
            formula.empty() && t && t->end == text.size() && sheet::RelativeFormula(text)) {
            const sheet::Worksheet* named = t->hasSheet ? ws.SheetNamed(t->sheet) : &ws;
            if (!named)
                return refuse(refers, "\"" + refers->text().toStdString() + "\" names no sheet of this workbook.");
            formula = sheet::NameFormulaFrom(t->hasSheet ? text : sheet::SheetRefName(ws.Name) + "!" + text, 1 - activeRow, 1 - activeCol);
        }
        r = sheet::ParseRange(text);
        on = &ws;
        if (const std::optional<sheet::AreaToken> t = sheet::AreaAt(text, 0);
            !r && t && t->hasSheet && t->end == text.size() && (t->kind == sheet::AreaToken::Cell || t->kind == sheet::AreaToken::Cells)) {
            on = ws.Book() ? ws.Book()->Find(t->sheet) : ws.SheetNamed(t->sheet) ? &ws : nullptr;
            if (on)
                r = t->range();
        }
        if (!sheet::ValidRangeName(name))
            return refuse(names, "\"" + name + "\" is not a valid name: start with a letter, use letters, digits, \"_\" and \".\" only, and do not name a cell.");
        if (!r && formula.empty())
            return refuse(refers, "\"" + refers->text().toStdString() + "\" is not a valid reference.");
        return true;
    };
    if (d.exec() != QDialog::Accepted || unchanged)
        return;
    if (remove->isChecked()) {
        if (book)
            ws.RemoveName(name, true);
        else
            owner->RemoveName(name, false);
    } else if (!formula.empty()) {
        owner->DefineFormulaName(name, formula, book);
    } else if (book) {
        on->DefineName(name, *r, true); // a workbook name is kept by the sheet its range lies on
    } else {
        owner->DefineName(name, *r, false, on->Name);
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
