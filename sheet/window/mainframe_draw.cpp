// The spreadsheet window's drawing and forms objects: the drawing bar, the Insert menu's object
// items and the commands on the objects of the active sheet, which its drawing layer carries out.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <span>

#include "sheet/drawing.h"
#include "sheet/window/drawlayer.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "ui/messages.h"

namespace kel {

namespace {

// Builds the drawing bar and the object menus from fixed tables and carries out the object
// commands. A click on the bar goes to BBarCommand with the tool's key, and a menu item goes to
// MenuCommand with its name. ObjectCommand looks the name up in the same item tables, or among its
// own few commands, and passes the work to the drawing layer of the active worksheet's page.
// Without an active worksheet a known command is still accepted but has no layer to act on.
const char* const kNoValidObject = "You must select a valid object first (e.g. Chart, button, combolist, listbux).";

struct DrawTool {
    // Serves as the action's text, its object name and the key sent to BBarCommand, so changing it
    // changes all three.
    const char* key;
    const char* tip;
    // Puts a separator in front of the tool.
    bool group;
};
// The order here is the order on the bar; the two group marks split it into five shapes, three
// form controls and the properties tool.
const DrawTool kDrawBarTools[] = {
    {"Line", "Line Drawing Mode", false},         {"Rectangle", "Rectangle Drawing Mode", false},
    {"Oval", "Oval Drawing Mode", false},         {"Arc", "Arc Drawing Mode", false},
    {"Polygon", "Polygon Edit Mode", false},      {"Button", "Button Drawing Mode", true},
    {"Checkbox", "Checkbox Drawing Mode", false}, {"Listbox", "Listbox Drawing Mode", false},
    {"Object Properties", "Object Properties", true},
};

// The Insert menu's object items: the mode each sets and the tool it presses.
struct InsertItem {
    // Both the object name of the action and the command ObjectCommand compares with.
    const char* name;
    const char* caption;
    int mode;
    // Together with tool, names the button that SetPressed shows as pressed.
    const char* bar;
    const char* tool;
};
const InsertItem kDrawingItems[] = {
    {"mnuInsertDOArc", "&Arc", sheet::kModeArc, "DBar", "Arc"},
    {"mnuInsertDOLine", "&Line", sheet::kModeLine, "DBar", "Line"},
    {"mnuInsertDOOval", "&Oval", sheet::kModeOval, "DBar", "Oval"},
    {"mnuInsertDOPolygon", "&Polygon", sheet::kModePolygon, "DBar", "Polygon"},
    {"mnuInsertDORectangle", "&Rectangle", sheet::kModeRectangle, "DBar", "Rectangle"},
};
const InsertItem kFormsItems[] = {
    {"mnuInsertFOButton", "&Button", sheet::kModeButton, "DBar", "Button"},
    {"mnuInsertFOCheckbox", "&Checkbox", sheet::kModeCheckBox, "DBar", "Checkbox"},
    {"mnuInsertFOListbox", "&Dropdown Listbox", sheet::kModeDropDown, "DBar", "Listbox"},
};

} // namespace

void MainFrame::BuildDrawBar()
{
    for (const DrawTool& t : kDrawBarTools) {
        if (t.group)
            DBar->addSeparator();
        QAction* a = DBar->addAction(t.key);
        a->setObjectName(t.key);
        a->setToolTip(t.tip);
        // The drawing tools are checkable so that they can show the current mode; this one only
        // opens a dialog and has no state to show.
        if (std::string(t.key) == "Object Properties")
            a->setStatusTip("Bullet list");
        else
            a->setCheckable(true);
        const std::string k = t.key;
        // The lambda keeps its own copy of the key, as it runs long after the loop has ended. Qt
        // emits triggered on a user's click but not on setChecked, so setting a tool's state from
        // code does not run its command.
        connect(a, &QAction::triggered, this, [this, k] { BBarCommand(k); });
    }
}

void MainFrame::BuildObjectMenus(QMenu* drawing, QMenu* forms)
{
    auto add = [this](QMenu* m, const InsertItem& i) {
        QAction* a = m->addAction(i.caption);
        a->setObjectName(i.name);
        const std::string n = i.name;
        connect(a, &QAction::triggered, this, [this, n] { MenuCommand(n); });
    };
    for (const InsertItem& i : kDrawingItems)
        add(drawing, i);
    for (const InsertItem& i : kFormsItems)
        add(forms, i);
}

// Null without an active worksheet, so callers test it. Ask again for each command, since the
// active window changes.
DrawLayer* MainFrame::ActiveLayer() const
{
    frmMDIChild* c = ActiveChild();
    return c ? c->page().draw : nullptr;
}

bool MainFrame::ObjectCommand(const std::string& name)
{
    DrawLayer* layer = ActiveLayer();
    // An insert item sets the sheet's insert mode and presses the tool of its kind.
    auto insert = [&](std::span<const InsertItem> items) {
        for (const InsertItem& i : items)
            if (name == i.name) {
                // The name is recognised even with no sheet open, so the caller does not go on
                // looking for it elsewhere. Unlike DrawingCommand, choosing the same item twice
                // keeps the mode.
                if (layer) {
                    layer->SetMode(i.mode);
                    SetPressed(i.bar, i.tool, true);
                }
                return true;
            }
        return false;
    };
    if (insert(kDrawingItems) || insert(kFormsItems))
        return true;
    if (name == "mnuEditPolygonPoints") {
        // Switches point editing on and off: 0 becomes 1, anything else becomes 0.
        if (layer)
            layer->SetPolyEditMode(layer->PolyEditMode() == 0 ? 1 : 0);
    } else if (name == "mnuEditSelectAllObjects") {
        if (layer)
            layer->SelectAllObjects();
    } else if (name == "mnuFormatObject" || name == "mnuFormatBringToFront" || name == "mnuFormatSendToBack") {
        if (layer) {
            if (name == "mnuFormatObject")
                layer->FormatObjects();
            else if (name == "mnuFormatBringToFront")
                layer->BringToFront();
            else
                layer->SendToBack();
        }
        // The item is greyed after use, whether or not there was a layer to act on.
        Item(name)->setEnabled(false);
    } else if (name == "Object Properties") {
        // The options dialog of the one selected chart, button, check box or list.
        if (!layer)
            return true;
        if (!layer->OptionsObjectSelected())
            ShowMessage(kNoValidObject, this);
        else
            layer->ObjectOptions();
    } else {
        // Tells the caller that the name belongs to some other group of commands; nothing has been
        // done.
        return false;
    }
    return true;
}

} // namespace kel
