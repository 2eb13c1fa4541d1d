// The spreadsheet window's View menu: the toolbars, the formula bar and the status bar.
#include <QAction>
#include <QStatusBar>
#include <QToolBar>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"

namespace kel {

bool MainFrame::ViewMenuCommand(const std::string& name)
{
    // A menu item checks itself when clicked; the same command run from a tool or from code
    // turns the check mark itself.
    auto toggled = [this](const std::string& item) {
        QAction* a = Item(item);
        if (sender() != a)
            a->setChecked(!a->isChecked());
        return a->isChecked();
    };
    if (name == "mnuViewToolbarsStandard" || name == "mnuViewToolbarsFormatting" || name == "mnuViewToolbarsDrawing") {
        const bool on = toggled(name);
        QToolBar* bar = name == "mnuViewToolbarsStandard" ? BBar : name == "mnuViewToolbarsFormatting" ? EBar : DBar;
        bar->setVisible(on);
        if (bar == EBar)
            EBar2->setVisible(on);
        if (name == "mnuViewToolbarsDrawing")
            SetPressed("BBar", "Draw", on);
    } else if (name == "mnuViewStatusBar") {
        statusBar()->setVisible(toggled(name));
    } else if (name == "mnuViewFormulaBar") {
        ShowEditBar(toggled(name));
    } else {
        return false;
    }
    return true;
}

void MainFrame::ShowEditBar(bool show)
{
    if (frmMDIChild* c = ActiveChild())
        c->ShowEditBar(show);
}

} // namespace kel
