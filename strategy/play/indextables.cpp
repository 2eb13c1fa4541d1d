/*
 * Draws the index tables into a grid and turns clicks and typed numbers back into table codes.
 * ShowIndexTable rebuilds the grid from the working tables. The palette or the menu sets the
 * current action, DoPop applies it to the cell last clicked, and CommitCellEdit stores what was
 * typed into the box that a value action opens. Both store through write, which keeps the cell's
 * raw code and the working table equal. An open box has to be committed before the current action
 * changes, because its number is added to that action's offset.
 */
#include "strategy/play/indextables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/boxnumber.h"
#include "records/strategyfile.h"

namespace kel::play {

namespace {

constexpr int kFar = kNever; // 32000

std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

std::string NoBlanks(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// The actions of each table: palette boxes 4 (green), 5 (red), 6 (value) and 0 (reversed index).
struct TableActions {
    const char* green;
    int16_t greenCode;
    const char* red;
    int16_t redCode;
    const char* value;
    const char* reversed; // empty: box 0 is "No Change" for overlay sets
};
// A fixed action is an index at the far end of the scale. Under "Split >= Value" an index of
// -32000 is as good as always met and 32000 never, so green is -32000; under "Hit < Value" the
// sense turns round and green is 32000. Surrender compares with >= too, but its green box is Play,
// hence 32000.
TableActions ActionsOf(int kind)
{
    switch (kind) {
    case kTabHardDouble:
    case kTabSoftDouble: return {"Double Down", -kFar, "No Double Down", kFar, "DD >= Value", ""};
    case kTabSplit: return {"Split", -kFar, "No Split", kFar, "Split >= Value", "Split < Value"};
    case kTabSurrender: return {"Play", kFar, "Surrender", -kFar, "Surrender >= Value", "Surrender < Value"};
    default: return {"Hit", kFar, "Stand", -kFar, "Hit < Value", ""};
    }
}

} // namespace

int RecordKindOf(int k)
{
    static constexpr int kMap[6] = {kHardStand, kHardDouble, kSoftDouble, kSplit, kSoftStand, kSurrender};
    return kMap[std::clamp(k, 0, 5)];
}

int TabOfKind(int k)
{
    static constexpr int kMap[7] = {0, 2, 3, 4, 1, 5, 6};
    return kMap[std::clamp(k, 0, 6)];
}

int KindOfTab(int tab)
{
    static constexpr int kMap[7] = {0, 4, 1, 2, 3, 5, 6};
    return kMap[std::clamp(tab, 0, 6)];
}

int CommittedValue(const std::string& text, int16_t offset)
{
    // What is no number counts 0.
    double d = BoxNumber(text).value_or(0);
    d = std::clamp(d, -1e9, 1e9);
    const int v = static_cast<int>(std::nearbyint(d)); // the default rounding: halves to even
    // The special codes are values of their own only for a value action: under a reversed-index
    // action they would become meaningless codes.
    if (offset == 0 && (v == 1010 || v == 1040 || v == 1041))
        return v;
    return std::clamp(v, -300, 300);
}

std::string PointValueText(int tenths)
{
    if (tenths == 0)
        return "0";
    std::string t = std::to_string(std::abs(tenths) / 10);
    if (t == "0")
        t.clear();
    if (std::abs(tenths) % 10 != 0)
        t += "." + std::to_string(std::abs(tenths) % 10);
    return (tenths < 0 ? "-" : "") + t;
}

std::string InsuranceHandText(int tenths)
{
    return std::to_string(static_cast<int>(std::nearbyint(tenths / 10.0)));
}

std::string InsuranceDecksText(int tenths)
{
    const int v = static_cast<int>(std::nearbyint(tenths / 10.0));
    return (v >= 0 ? " " : "") + std::to_string(v);
}

std::string StartCountText(int count) { return (count >= 0 ? " " : "") + std::to_string(count); }

int InsuranceOption(int16_t rule)
{
    if (rule == StrategyRecord::kNeverInsure)
        return 0;
    if (rule == StrategyRecord::kRedSevenRule)
        return 1;
    if (rule == StrategyRecord::kUseInsuranceHands)
        return 3;
    return rule < 9998 ? 2 : -1;
}

void FillStartCounts(StrategyRecord& s)
{
    if (s.StartCountsSet() != 0)
        return;
    // The flag makes this happen once, so later calls keep counts edited since. With a starting
    // count of 4 and a step of -4 the eight entries run 4, 0, -4 and so on down to -24.
    s.setStartCountsSet(1);
    for (int j = 0; j < 8; ++j)
        s.setStartCounts(j, static_cast<int16_t>(s.StartCount() + j * s.StartCountStep()));
}

// The form keeps references to the tables, the strategy and the names, so all three must outlive
// it. The grid stays blank until ShowIndexTable is called.
IndexTableForm::IndexTableForm(WorkingTables& tables, const StrategyRecord& strategy,
                               const std::array<std::string, 60>& names, bool editMode, bool de, int16_t upper,
                               int16_t lower, IndexTableHooks hooks)
    : edit(editMode), doubleExposure(de), tables_(tables), strategy_(strategy), names_(names), upper_(upper),
      lower_(lower), hooks_(std::move(hooks))
{
    columns = doubleExposure ? kColumns : 10;
}

void IndexTableForm::message(const std::string& text)
{
    if (hooks_.message)
        hooks_.message(text);
}

// These are the tables whose green code in ActionsOf is 32000. The two must agree, or a cell
// painted green by a click would turn red at the next redraw.
bool IndexTableForm::hitStandColours() const
{
    return kind == kTabHardHit || kind == kTabSoftHit || kind == kTabSurrender;
}

CellColour IndexTableForm::colourOf(int16_t v) const
{
    if (v == kFar)
        return hitStandColours() ? CellColour::Green : CellColour::Red;
    if (v == -kFar)
        return hitStandColours() ? CellColour::Red : CellColour::Green;
    return CellColour::Cyan;
}

// Entry r labels table row r, so the labels also settle which hand a row holds: 17 is row 0 of the
// hard hit table, but row 4 with doubleExposure, where the rows start at 21. The empty entries,
// from the resize or between 12 and 8,8 for surrender, are drawn grey and refuse edits.
std::vector<std::string> IndexTableForm::RowLabels() const
{
    std::vector<std::string> l;
    switch (kind) {
    case kTabHardHit:
        if (doubleExposure)
            for (int t = 21; t >= 12; --t)
                l.push_back(std::to_string(t));
        else
            l = {"17", "16", "15", "14", "13", "12", "11", "2-10"};
        break;
    case kTabSoftHit:
    case kTabSoftDouble:
        if (doubleExposure)
            l.push_back("AT");
        for (int x = 9; x >= 2; --x)
            l.push_back("A" + std::to_string(x));
        break;
    case kTabHardDouble: l = {"11", "10", "9", "8", "7", "6", "5"}; break;
    case kTabSplit: l = {"A,A", "10,10", "9,9", "8,8", "7,7", "6,6", "5,5", "4,4", "3,3", "2,2"}; break;
    case kTabSurrender: l = {"17", "16", "15", "14", "13", "12", "", "8,8", "7,7"}; break;
    default: break;
    }
    l.resize(kRows);
    return l;
}

std::string IndexTableForm::Title(const std::string& strategyName) const
{
    static constexpr const char* kTitles[7] = {"Hard Hit/Stand Table", "Hard Double Down", "Soft Double Down",
                                               "Splitting Pairs", "Soft Hit/Stand Table", "Surrender Table", ""};
    return "    " + strategyName + ": " + kTitles[std::clamp(kind, 0, 6)];
}

void IndexTableForm::ShowIndexTable()
{
    // Which composition-dependent list marks the table: 0 to 2 pick a list for DoComp, -1 means
    // none, and 3 is the counts page, which has no cells to mark.
    static constexpr int kCompDep[7] = {0, 1, -1, -1, -1, 2, 3};
    compDepKind = kCompDep[std::clamp(kind, 0, 6)];
    for (auto& row : grid)
        for (GridCell& c : row)
            c = GridCell{};
    if (!edit)
        set = 0;
    boxCaption_ = {};
    legend.clear();
    if (kind == kTabCounts)
        return;
    const TableActions a = ActionsOf(kind);
    boxCaption_ = {a.green, a.red, a.value, a.reversed};
    const std::vector<std::string> labels = RowLabels();
    const int rk = RecordKindOf(kind);
    for (int r = 0; r < kRows; ++r) {
        if (labels[static_cast<size_t>(r)].empty()) {
            for (int c = 1; c <= columns; ++c)
                grid[static_cast<size_t>(r + 1)][static_cast<size_t>(c)].back = CellColour::Grey;
            continue;
        }
        for (int c = 0; c < columns; ++c) {
            GridCell& g = grid[static_cast<size_t>(r + 1)][static_cast<size_t>(c + 1)];
            g.raw = tables_.at(rk, r, c);
            const int16_t v = ClampIndexCode(g.raw, upper_, lower_);
            if (v > -31000 && v < 31000)
                g.text = std::to_string(v);
            g.back = colourOf(v);
            // A reversed index is stored as index - 31500, so -31495 is shown as 5, in white on
            // blue.
            if ((kind == kTabSplit || kind == kTabSurrender) && v >= -31999 && v <= -31001) {
                g.text = std::to_string(v + kReversedBase);
                g.back = CellColour::Blue;
                g.whiteText = true;
            }
            if (set > 3 && v == kNoEntry)
                g.back = CellColour::Black;
            if (g.back != CellColour::Blue && g.back != CellColour::Cyan)
                g.text.clear();
        }
    }
    ShowSpecialActions();
    if (edit)
        current = {a.greenCode, CellColour::Green};
    if (strategy_.MultiParameter() != 0)
        current = {0, CellColour::Cyan};
    // Last, because it adds its mark to the finished text; ShowSpecialActions replaces the text of
    // a special code and would lose the mark.
    DoComp();
}

void IndexTableForm::vtab2_Click(int tab)
{
    kind = KindOfTab(tab);
    ShowIndexTable();
}

void IndexTableForm::BoxT_Click(int i)
{
    // Stores the number under the old action first; after the switch it would get the new action's
    // offset.
    CommitCellEdit();
    if (kind == kTabCounts)
        return;
    const TableActions a = ActionsOf(kind);
    switch (i) {
    case 4: current = {a.greenCode, CellColour::Green}; break;
    case 5: current = {a.redCode, CellColour::Red}; break;
    case 6: current = {0, CellColour::Cyan}; break;
    case 0:
        if (*a.reversed)
            current = {static_cast<int16_t>(-kReversedBase), CellColour::Blue};
        else if (edit && set > 3)
            current = {static_cast<int16_t>(kNoEntry), CellColour::Black};
        break;
    default: break;
    }
}

void IndexTableForm::G1_MouseDown(int row, int col, int button)
{
    if (!edit) {
        message(kViewOnly);
        return;
    }
    mouseRow = row;
    mouseCol = col;
    if (row <= 0 || col <= 0 || row >= kGridRows || col > columns)
        return;
    CommitCellEdit();
    if (grid[static_cast<size_t>(row)][static_cast<size_t>(col)].back == CellColour::Grey)
        return;
    // The right button only offers the menu; the choice comes back through BBar_Click, which
    // applies it to the cell remembered above.
    if (button == 2) {
        if (hooks_.popupMenu) {
            const std::array<std::string, 4> b = boxCaption_;
            std::vector<std::string> items;
            for (const std::string& s : b)
                if (!s.empty())
                    items.push_back(s);
            hooks_.popupMenu(items);
        }
        return;
    }
    DoPop();
}

void IndexTableForm::write(int row, int col, int16_t code)
{
    grid[static_cast<size_t>(row)][static_cast<size_t>(col)].raw = code;
    // Cell (1, 1) is table entry (0, 0): row 0 and column 0 of the grid hold no entries.
    tables_.at(RecordKindOf(kind), row - 1, col - 1) = code;
}

void IndexTableForm::DoPop()
{
    const int R = mouseRow, C = mouseCol;
    if (R <= 0 || C <= 0 || R >= kGridRows || C > columns || kind == kTabCounts)
        return;
    boxRow = R;
    boxCol = C;
    boxText.clear();
    GridCell& g = grid[static_cast<size_t>(R)][static_cast<size_t>(C)];
    if (g.back == CellColour::Grey)
        return;
    g.back = current.colour;
    g.whiteText = current.colour == CellColour::Blue;
    g.text.clear();
    const bool value = current.valueEntry();
    boxOpen = value;
    // A fixed action is complete with its code. A value action stores a plain 0 for now, and
    // CommitCellEdit puts the typed number plus the offset in its place, so an empty box under the
    // reversed action ends as -31500.
    write(R, C, value ? static_cast<int16_t>(0) : current.offset);
    ShowSpecialActions();
}

void IndexTableForm::CommitCellEdit()
{
    if (!boxOpen || boxText == "*")
        return;
    // Works on the box's own cell, since a click has already moved mouseRow and mouseCol to the
    // next one. Typing 5 stores 5 under the plain value action and 5 - 31500 = -31495 under the
    // reversed one.
    const int v = CommittedValue(boxText, current.offset);
    GridCell& g = grid[static_cast<size_t>(boxRow)][static_cast<size_t>(boxCol)];
    g.text = std::to_string(v);
    write(boxRow, boxCol, static_cast<int16_t>(v + current.offset));
    boxOpen = false;
    boxText.clear();
    ShowSpecialActions();
}

void IndexTableForm::BBar_Click(const std::string& name, int id)
{
    if (kind == kTabCounts)
        return;
    const TableActions a = ActionsOf(kind);
    // Value entry is the default: an item that matches none of the names below, such as the value
    // action, falls to it.
    current = {0, CellColour::Cyan};
    if (name == a.green)
        current = {a.greenCode, CellColour::Green};
    else if (name == a.red)
        current = {a.redCode, CellColour::Red};
    else if (*a.reversed && name == a.reversed)
        current = {static_cast<int16_t>(-kReversedBase), CellColour::Blue};
    DoPop();
    if (id >= 1000) {
        boxOpen = false;
        boxText.clear();
        // DoPop returns early for a position outside the table and then leaves the box's cell
        // where it was; without this test the code would land in that earlier cell.
        if (boxRow != mouseRow || boxCol != mouseCol || boxRow <= 0 || boxCol <= 0)
            return;
        GridCell& g = grid[static_cast<size_t>(boxRow)][static_cast<size_t>(boxCol)];
        if (g.back == CellColour::Grey)
            return;
        g.text = std::to_string(id);
        write(boxRow, boxCol, static_cast<int16_t>(id));
        ShowSpecialActions();
    }
}

void IndexTableForm::ShowSpecialActions()
{
    legend.clear();
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= std::min(10, columns); ++c) {
            GridCell& g = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (g.text.empty())
                continue;
            // Works from raw, not from the text, which may already be a tag, so a repeated run
            // gives the same result.
            const int code = g.raw;
            if (code <= 1039 || code >= 1100)
                continue;
            std::string name;
            if (code == 1098)
                name = names_[1017 - 1001] + "  ";
            else if (code - 1001 < static_cast<int>(names_.size()))
                name = names_[static_cast<size_t>(code - 1001)];
            // A code past the named ones keeps its number and adds no line.
            if (Trim(name).size() < 2) {
                g.text = std::to_string(code);
                continue;
            }
            // A name like "xS - text" gives the tag S and the legend line "S - text"; "xABC text"
            // gives the tag ABC. The first character is dropped from both, and the length test
            // above guarantees there is one.
            std::string tag = name.substr(0, 4);
            if (tag.size() == 4 && tag.substr(2) == " -")
                tag = tag.substr(0, 2);
            name = name.substr(1);
            tag = tag.substr(1);
            const std::string trimmed = Trim(name);
            if (std::none_of(legend.begin(), legend.end(), [&](const std::string& l) { return Trim(l) == trimmed; }))
                legend.push_back(name);
            g.text = NoBlanks(tag);
        }
}

void IndexTableForm::DoComp()
{
    if (compDepKind < 0)
        return;
    activationDone = true;
    for (size_t r = 1; r < kGridRows; ++r)
        for (size_t c = 1; c < kGridColumns; ++c) {
            std::string& t = grid[r][c].text;
            t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
        }
    if (compDepKind == 3)
        return;
    const int count = std::clamp<int>(strategy_.CDCount(compDepKind), 0, 100);
    for (int e = 0; e < count; ++e) {
        const int sum = strategy_.CDCards(compDepKind, e, 0) + strategy_.CDCards(compDepKind, e, 1) +
                        strategy_.CDCards(compDepKind, e, 2);
        // Row 1 is a sum of 17, or of 11 in the hard double table. The dealer's ace is card 1 but
        // has the last column: cards 10 and 6 mark row 2, column 9 against a 10, and row 2, column
        // 10 against an ace.
        const int row = (compDepKind == 1 ? 12 : 18) - sum;
        const int dealer = strategy_.CDUpCard(compDepKind, e);
        const int col = dealer == 1 ? 10 : dealer - 1;
        if (row < 1 || row >= kGridRows || col < 1 || col > 10)
            continue; // a list row that addresses no cell of the table shown
        std::string& t = grid[static_cast<size_t>(row)][static_cast<size_t>(col)].text;
        // Several entries can share a cell, as 10 with 6 and 9 with 7 do; erasing first leaves one
        // mark.
        t.erase(std::remove(t.begin(), t.end(), '&'), t.end());
        t += '&';
    }
}

} // namespace kel::play
