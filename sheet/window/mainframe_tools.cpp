// The spreadsheet window's Tools menu: recalculation and the sheet's view options.
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/mainframe_parts.h"

namespace kel {

// The result tells whether the name is one of this menu's commands, not whether anything was done:
// with no worksheet window open a known command is still reported as handled.
bool MainFrame::ToolsMenuCommand(const std::string& name)
{
    if (name != "mnuToolsRecalc" && name != "mnuToolsOptions")
        return false;
    frmMDIChild* c = ActiveChild();
    if (!c)
        return true;
    if (name == "mnuToolsRecalc") {
        // Recalculation comes before the refresh so that the redraw shows the new values.
        c->sheet().Recalc();
        c->Refresh();
    } else {
        OptionsDialog();
    }
    return true;
}

void MainFrame::OptionsDialog()
{
    frmMDIChild* c = ActiveChild();
    if (!c)
        return;
    sheet::Worksheet& ws = c->sheet();
    QDialog d(this);
    d.setObjectName("dlgOptions");
    d.setWindowTitle("Options");
    auto* form = new QFormLayout(&d);
    // The dialog works on this copy, so cancelling leaves the sheet's options as they were. The
    // list below holds pointers into it, so it must stay in place until the boxes have been read.
    sheet::Worksheet::Options o = ws.ViewOptions;
    std::vector<std::pair<QCheckBox*, bool*>> boxes;
    for (const auto& [name, caption, flag] : std::initializer_list<std::tuple<const char*, const char*, bool*>>{
             {"chkGridlines", "&Gridlines", &o.gridlines},
             {"chkHeadings", "Row and column &headings", &o.headings},
             {"chkFormulas", "&Formulas (instead of their values)", &o.showFormulas},
             {"chkZeros", "&Zero values", &o.showZeros}}) {
        auto* b = new QCheckBox(caption, &d);
        b->setObjectName(name);
        b->setChecked(*flag);
        form->addRow(b);
        boxes.emplace_back(b, flag);
    }
    sheetwin::AddButtons(d, form);
    if (d.exec() != QDialog::Accepted)
        return;
    for (auto& [b, flag] : boxes)
        *flag = b->isChecked();
    // Only a real difference is stored and marks the workbook as changed; switching a box on and
    // off again does not.
    if (!(o == ws.ViewOptions)) {
        ws.ViewOptions = o;
        ws.Modified = true;
    }
    c->page().ApplyOptions();
}

} // namespace kel
