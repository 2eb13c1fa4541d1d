#pragma once
// The set-up pages' controls without any widgets: every control is kept by its form name and
// control-array index ("optx" 80, "sp" 0, "Text2"), with the state a window would hold for it.
// Changing a value raises the control's handler whether the change came from the user or from
// code, which is what the page logic relies on (a loader sets a box and its Click runs); the Qt
// pages only mirror this state and feed user edits back through the same setters.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kel::setup {

enum class CtlKind { Check, Option, Spin, Combo, Text, Panel, Grid, Tabs, Button };

struct Control {
    CtlKind kind = CtlKind::Check;
    std::string name;
    int index = -1; // -1: not a member of a control array
    int page = -1;  // page of vtab1 the control stands on
    int subTab = -1; // sub-tab of the Complex page's VTABD, -1 none
    std::string group; // frame the view puts the control in
    std::string label; // caption of a check box, option or button; the label beside the others
    bool sameRow = false; // the view puts it on the row of the control declared before it

    bool checked = false; // Check, Option
    int value = 0;        // Spin: value; Combo: list index (-1 none)
    int min = 0, max = 32767;
    std::vector<std::string> items; // Combo entries
    std::string text;               // Text box text, panel caption, tab caption ("a|b|c")
    int maxLength = 0;              // Text box; 0 = no limit
    int currentTab = 0, tabsPerRow = 7; // Tabs
    int rows = 0, cols = 0;           // Grid
    std::vector<std::string> cells;   // Grid, row-major
    std::vector<int> cellCheck;       // Grid check-box state per cell: 0 none, 1 checked, 2 unchecked
    // Typed into by the user since the program last set it (a text box; a grid's cells, row-major).
    // A box the pages fill from a record may show its value with fewer digits than the record
    // holds; one the user typed into stores what it reads, even the very text it showed.
    bool typed = false;
    std::vector<char> cellTyped;
    bool visible = true, enabled = true;
    std::string toolTip; // why a disabled button cannot be used
};

// Key of a control: "name" or "name(index)".
std::string ControlKey(const std::string& name, int index = -1);

class SetupModel;

// The message for a number typed into a spinner outside its range, naming the spinner by its
// label (or, without one, by the caption beside it or its frame) and the range it takes.
std::string SpinRangeMessage(const SetupModel& m, const Control& c, long long typed);

class SetupModel {
public:
    using Handler = std::function<void(int index)>;
    using Observer = std::function<void(const std::string& key)>;

    // Declaration (done once, before the view is built).
    Control& add(Control c);
    bool has(const std::string& name, int index = -1) const;
    const Control& get(const std::string& name, int index = -1) const;
    const std::vector<std::string>& order() const { return order_; }
    const Control& byKey(const std::string& key) const { return controls_.at(key); }

    // The handler of a control name (shared by every member of its array): Click of check boxes,
    // options and buttons, Change of spinners, text boxes and combo boxes, tab change of tabs.
    void on(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    void raise(const std::string& name, int index);
    // Called with the key of every control whose state changed, for the view.
    // Returns an id for unobserve.
    int observe(Observer o);
    void unobserve(int id) { observers_.erase(id); }

    // Check boxes: Value -1 checked, 0 unchecked.
    bool checked(const std::string& name, int index = -1) const;
    int checkValue(const std::string& name, int index = -1) const { return checked(name, index) ? -1 : 0; }
    bool setChecked(const std::string& name, int index, bool on);
    bool setChecked(const std::string& name, bool on) { return setChecked(name, -1, on); }

    // Option groups (all members of one name form the group; at most one is selected).
    bool select(const std::string& name, int index);
    bool deselect(const std::string& name, int index);
    int selected(const std::string& name) const; // -1 when none

    // Spinners: a value outside min..max is refused (false, nothing changes).
    int spin(int index, const std::string& name = "sp") const;
    bool setSpin(int index, int v, const std::string& name = "sp");
    int spinMax(int index, const std::string& name = "sp") const;
    // A new maximum below the value brings the value down to it (which raises Change).
    void setSpinMax(int index, int max, const std::string& name = "sp");
    // A new minimum above the value brings the value up to it (which raises Change).
    void setSpinMin(int index, int min, const std::string& name = "sp");

    // Combo boxes: ListIndex -1 .. items - 1, anything else refused.
    int listIndex(const std::string& name, int index = -1) const;
    bool setListIndex(const std::string& name, int index, int listIndex);

    // Text boxes and panel captions. setText is the program's: the box is no longer typed into.
    // typeText is what the user types (the view's edits); the box counts as typed into until the
    // program sets it again.
    const std::string& text(const std::string& name, int index = -1) const;
    void setText(const std::string& name, int index, const std::string& t);
    void setText(const std::string& name, const std::string& t) { setText(name, -1, t); }
    void typeText(const std::string& name, int index, const std::string& t);
    void typeText(const std::string& name, const std::string& t) { typeText(name, -1, t); }
    bool typed(const std::string& name, int index = -1) const { return get(name, index).typed; }

    void setVisible(const std::string& name, int index, bool v);
    void setEnabled(const std::string& name, int index, bool v);
    void setToolTip(const std::string& name, int index, const std::string& tip);
    bool visible(const std::string& name, int index = -1) const { return get(name, index).visible; }
    bool enabled(const std::string& name, int index = -1) const { return get(name, index).enabled; }

    // Grids.
    int rows(const std::string& name) const { return get(name).rows; }
    void setRows(const std::string& name, int rows);
    // A new column count clears every cell.
    void setCols(const std::string& name, int cols);
    std::string cell(const std::string& name, int row, int col) const;
    // As setText and typeText, for one cell.
    void setCell(const std::string& name, int row, int col, const std::string& t);
    void typeCell(const std::string& name, int row, int col, const std::string& t);
    bool cellTyped(const std::string& name, int row, int col) const;
    int cellCheck(const std::string& name, int row, int col) const;
    void setCellCheck(const std::string& name, int row, int col, int state);

    // Tab rows: the caption lists the tab titles joined by "|".
    int tabCount(const std::string& name) const;
    int currentTab(const std::string& name) const { return get(name).currentTab; }
    // From code: no tab-change event (the handlers are called directly where the logic needs them).
    void setCurrentTab(const std::string& name, int tab);
    // A tab chosen by the user: becomes current and raises the tab-change handler.
    void userSelectTab(const std::string& name, int tab);
    void setTabsPerRow(const std::string& name, int n);

    // Anything else the view shows (window caption, help context) travels as named properties.
    void notify(const std::string& key);

private:
    Control& mut(const std::string& name, int index);
    void putText(const std::string& name, int index, const std::string& t, bool typed);
    void putCell(const std::string& name, int row, int col, const std::string& t, bool typed);
    std::map<std::string, Control> controls_;
    std::vector<std::string> order_;
    std::map<std::string, Handler> handlers_;
    std::map<int, Observer> observers_;
    int nextObserver_ = 1;
};

} // namespace kel::setup
