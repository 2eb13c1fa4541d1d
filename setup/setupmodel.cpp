/*
 * Holds the state of the set-up controls by key and reports changes to two sides: observers get
 * the control's key, so that a view can mirror it, and the handler registered for the control's
 * name gets the index and runs page logic. The value setters compare first and stop when nothing
 * differs, which also ends the loop between a view that feeds edits back and the model that
 * reports them. Otherwise they write the state, then notify, then raise, so a handler already
 * finds the new value in the model. Texts and cells also record whether the user typed them.
 */
#include "setup/setupmodel.h"

#include <stdexcept>

#include "base/fieldtable.h"
#include "ui/helpers.h"

namespace kel::setup {

std::string ControlKey(const std::string& name, int index)
{
    // "sp" with index 0 gives "sp(0)", "Text2" with -1 gives "Text2"; a negative index means no
    // array member.
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

std::string SpinRangeMessage(const SetupModel& m, const Control& c, long long typed)
{
    // A spinner without a label of its own stands beside the caption that tells what it holds (a
    // dealer error's check box, "Cut at %:") or, with none, in a frame that does.
    std::string label = c.label;
    if (label.empty()) {
        const std::vector<std::string>& order = m.order();
        for (size_t i = 0; i < order.size(); ++i) {
            const Control& d = m.byKey(order[i]);
            // The control is found by address, so `c` has to be the one stored in `m`. A copy
            // would match nothing and get its frame's name instead of the neighbour's caption.
            if (&d != &c)
                continue;
            if (c.sameRow && i > 0)
                label = m.byKey(order[i - 1]).label;
            break;
        }
        if (label.empty())
            label = c.group;
    }
    return SpinRangeText(label, c.min, c.max, typed);
}

Control& SetupModel::add(Control c)
{
    // The key is built before `c` is moved into the map, as its name is gone afterwards.
    std::string key = ControlKey(c.name, c.index);
    if (c.kind == CtlKind::Grid) {
        // The three cell arrays have the same length, rows * cols, because the accessors check row
        // and column against the control and then index the arrays without a further check.
        c.cells.assign(static_cast<size_t>(c.rows * c.cols), "");
        c.cellCheck.assign(static_cast<size_t>(c.rows * c.cols), 0);
        c.cellTyped.assign(static_cast<size_t>(c.rows * c.cols), 0);
    }
    // Declaring a key a second time replaces the control but keeps its first place in order_, so
    // no key is listed twice. The reference returned stays good while other controls are added,
    // since map entries do not move.
    auto [it, fresh] = controls_.insert_or_assign(key, std::move(c));
    if (fresh)
        order_.push_back(key);
    return it->second;
}

bool SetupModel::has(const std::string& name, int index) const
{
    return controls_.count(ControlKey(name, index)) != 0;
}

const Control& SetupModel::get(const std::string& name, int index) const
{
    auto it = controls_.find(ControlKey(name, index));
    // An undeclared name throws instead of creating an empty control, as operator[] on the map
    // would.
    if (it == controls_.end())
        throw std::out_of_range("no control " + ControlKey(name, index));
    return it->second;
}

Control& SetupModel::mut(const std::string& name, int index)
{
    auto it = controls_.find(ControlKey(name, index));
    if (it == controls_.end())
        throw std::out_of_range("no control " + ControlKey(name, index));
    return it->second;
}

void SetupModel::raise(const std::string& name, int index)
{
    auto it = handlers_.find(name);
    if (it != handlers_.end() && it->second) {
        Handler h = it->second; // the handler may replace itself
        h(index);
    }
}

int SetupModel::observe(Observer o)
{
    observers_[nextObserver_] = std::move(o);
    // Ids count up from 1 and are not given out again, so an old id cannot remove a later
    // observer.
    return nextObserver_++;
}

void SetupModel::notify(const std::string& key)
{
    // The loop stands on the map entry of the observer being called, so an observer must not
    // unobserve itself from inside this call.
    for (auto& [id, o] : observers_)
        o(key);
}

bool SetupModel::checked(const std::string& name, int index) const { return get(name, index).checked; }

bool SetupModel::setChecked(const std::string& name, int index, bool on)
{
    Control& c = mut(name, index);
    if (c.checked == on)
        return true;
    c.checked = on;
    notify(ControlKey(name, index));
    raise(name, index);
    return true;
}

bool SetupModel::select(const std::string& name, int index)
{
    Control& c = mut(name, index);
    if (c.checked)
        return true;
    // The group is found by name. The other members are cleared before the new one is set, so
    // observers are not shown two selected at once; a cleared member is notified but raises no
    // handler, which runs once, for the chosen index.
    for (auto& [key, other] : controls_)
        if (other.name == name && other.index != index && other.checked) {
            other.checked = false;
            notify(key);
        }
    c.checked = true;
    notify(ControlKey(name, index));
    raise(name, index);
    return true;
}

bool SetupModel::deselect(const std::string& name, int index)
{
    // Unlike select, this leaves the group with nothing selected and runs no handler.
    Control& c = mut(name, index);
    if (c.checked) {
        c.checked = false;
        notify(ControlKey(name, index));
    }
    return true;
}

int SetupModel::selected(const std::string& name) const
{
    for (const auto& key : order_) {
        const Control& c = controls_.at(key);
        if (c.name == name && c.checked)
            return c.index;
    }
    // A checked option declared without an index also gives -1, the same as none; read such an
    // option with checked().
    return -1;
}

int SetupModel::spin(int index, const std::string& name) const { return get(name, index).value; }
int SetupModel::spinMax(int index, const std::string& name) const { return get(name, index).max; }

bool SetupModel::setSpin(int index, int v, const std::string& name)
{
    Control& c = mut(name, index);
    // Both limits are allowed values. On false the spinner is unchanged and nobody is notified, so
    // a view that already shows the refused number has to reset itself.
    if (v < c.min || v > c.max)
        return false;
    if (c.value == v)
        return true;
    c.value = v;
    notify(ControlKey(name, index));
    raise(name, index);
    return true;
}

void SetupModel::setSpinMax(int index, int max, const std::string& name)
{
    Control& c = mut(name, index);
    c.max = max;
    // The minimum follows a lower maximum, so the range is not left upside down. With range 2..8
    // and value 6, a maximum of 1 gives range 1..1 and value 1.
    if (c.min > max)
        c.min = max;
    // The range is announced first and even if the value stays, so the view has the new limits
    // before the value moves; the handler runs only if the value had to move.
    notify(ControlKey(name, index));
    if (c.value > max) {
        c.value = max;
        notify(ControlKey(name, index));
        raise(name, index);
    }
}

void SetupModel::setSpinMin(int index, int min, const std::string& name)
{
    Control& c = mut(name, index);
    c.min = min;
    if (c.max < min)
        c.max = min;
    notify(ControlKey(name, index));
    if (c.value < min) {
        c.value = min;
        notify(ControlKey(name, index));
        raise(name, index);
    }
}

int SetupModel::listIndex(const std::string& name, int index) const { return get(name, index).value; }

bool SetupModel::setListIndex(const std::string& name, int index, int li)
{
    Control& c = mut(name, index);
    // -1 clears the choice. The size is cast to int because an unsigned comparison would turn -1
    // into a huge number and refuse it.
    if (li < -1 || li >= static_cast<int>(c.items.size()))
        return false;
    if (c.value == li)
        return true;
    c.value = li;
    notify(ControlKey(name, index));
    raise(name, index);
    return true;
}

const std::string& SetupModel::text(const std::string& name, int index) const { return get(name, index).text; }

void SetupModel::setText(const std::string& name, int index, const std::string& t) { putText(name, index, t, false); }

void SetupModel::typeText(const std::string& name, int index, const std::string& t) { putText(name, index, t, true); }

void SetupModel::putText(const std::string& name, int index, const std::string& t, bool typed)
{
    Control& c = mut(name, index);
    // Set before the comparison below: typing the very text the box shows still marks it as typed,
    // and the program setting that same text still clears the mark.
    c.typed = typed;
    // A text from a file or pasted into a box shows, and is stored back, with its control
    // characters (a word processor's vertical tab or page break) as blanks; a text box holds one
    // line, so a pasted tab or line break is a blank too, as in every name box.
    const std::string cut = (c.maxLength > 0 && static_cast<int>(t.size()) > c.maxLength) ? t.substr(0, c.maxLength) : t;
    std::string v = c.kind == CtlKind::Text ? ShownLine(cut) : ShownText(cut);
    if (c.text == v)
        return;
    c.text = v;
    notify(ControlKey(name, index));
    // Panel captions come through here too; they notify the view but run no handler.
    if (c.kind == CtlKind::Text)
        raise(name, index);
}

void SetupModel::setVisible(const std::string& name, int index, bool v)
{
    Control& c = mut(name, index);
    if (c.visible != v) {
        c.visible = v;
        notify(ControlKey(name, index));
    }
}

void SetupModel::setEnabled(const std::string& name, int index, bool v)
{
    Control& c = mut(name, index);
    if (c.enabled != v) {
        c.enabled = v;
        notify(ControlKey(name, index));
    }
}

void SetupModel::setToolTip(const std::string& name, int index, const std::string& tip)
{
    Control& c = mut(name, index);
    if (c.toolTip != tip) {
        c.toolTip = tip;
        notify(ControlKey(name, index));
    }
}

void SetupModel::setRows(const std::string& name, int rows)
{
    Control& c = mut(name, -1);
    if (rows < 0)
        rows = 0;
    c.rows = rows;
    // Cells are stored row by row, so with the columns unchanged a resize keeps the remaining rows
    // in place, adds empty ones at the end or drops the last ones.
    c.cells.resize(static_cast<size_t>(rows * c.cols));
    c.cellCheck.resize(static_cast<size_t>(rows * c.cols), 0);
    c.cellTyped.resize(static_cast<size_t>(rows * c.cols), 0);
    notify(name);
}

void SetupModel::setCols(const std::string& name, int cols)
{
    Control& c = mut(name, -1);
    c.cols = cols < 0 ? 0 : cols;
    // The old cells cannot be kept: cell (1, 0) is at position 3 with three columns but at 4 with
    // four.
    c.cells.assign(static_cast<size_t>(c.rows * c.cols), "");
    c.cellCheck.assign(static_cast<size_t>(c.rows * c.cols), 0);
    c.cellTyped.assign(static_cast<size_t>(c.rows * c.cols), 0);
    notify(name);
}

std::string SetupModel::cell(const std::string& name, int row, int col) const
{
    const Control& c = get(name);
    if (row < 0 || col < 0 || row >= c.rows || col >= c.cols)
        return {};
    return c.cells[static_cast<size_t>(row * c.cols + col)];
}

void SetupModel::setCell(const std::string& name, int row, int col, const std::string& t)
{
    putCell(name, row, col, t, false);
}

void SetupModel::typeCell(const std::string& name, int row, int col, const std::string& t)
{
    putCell(name, row, col, t, true);
}

bool SetupModel::cellTyped(const std::string& name, int row, int col) const
{
    const Control& c = get(name);
    if (row < 0 || col < 0 || row >= c.rows || col >= c.cols)
        return false;
    return c.cellTyped[static_cast<size_t>(row * c.cols + col)] != 0;
}

void SetupModel::putCell(const std::string& name, int row, int col, const std::string& t, bool typed)
{
    Control& c = mut(name, -1);
    if (row < 0 || col < 0 || row >= c.rows || col >= c.cols)
        return;
    const size_t at = static_cast<size_t>(row * c.cols + col);
    // As in putText, the mark is set even when the text is the same. A position outside the grid
    // has already been ignored above.
    c.cellTyped[at] = typed ? 1 : 0;
    std::string& v = c.cells[at];
    if (v != t) {
        v = t;
        notify(name);
    }
}

int SetupModel::cellCheck(const std::string& name, int row, int col) const
{
    const Control& c = get(name);
    if (row < 0 || col < 0 || row >= c.rows || col >= c.cols)
        return 0;
    return c.cellCheck[static_cast<size_t>(row * c.cols + col)];
}

void SetupModel::setCellCheck(const std::string& name, int row, int col, int state)
{
    Control& c = mut(name, -1);
    if (row < 0 || col < 0 || row >= c.rows || col >= c.cols)
        return;
    int& v = c.cellCheck[static_cast<size_t>(row * c.cols + col)];
    if (v != state) {
        v = state;
        notify(name);
    }
}

int SetupModel::tabCount(const std::string& name) const
{
    const std::string& cap = get(name).text;
    // "a|b|c" counts 3 tabs; an empty caption still counts 1.
    int n = 1;
    for (char ch : cap)
        if (ch == '|')
            ++n;
    return n;
}

void SetupModel::setCurrentTab(const std::string& name, int tab)
{
    Control& c = mut(name, -1);
    if (c.currentTab != tab) {
        c.currentTab = tab;
        notify(name);
    }
}

void SetupModel::userSelectTab(const std::string& name, int tab)
{
    setCurrentTab(name, tab);
    // Runs even when the tab was already current, unlike the value setters.
    raise(name, 0);
}

void SetupModel::setTabsPerRow(const std::string& name, int n)
{
    Control& c = mut(name, -1);
    if (c.tabsPerRow != n) {
        c.tabsPerRow = n;
        notify(name);
    }
}

} // namespace kel::setup
