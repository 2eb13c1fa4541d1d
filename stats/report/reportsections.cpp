/*
 * Turns a snapshot of the setup controls and the table grids into plain rows and texts that a
 * report writer can format. The configuration and rule functions look controls up by name and
 * index, and a control absent from the snapshot gives a zero, an empty text or no item instead of
 * an error. The title and description functions word a table's heading, while GridBlock picks the
 * rows and columns to show. The Parameter functions reuse the same helpers for a second selection
 * and order.
 */
#include "stats/report/reportsections.h"

#include "base/boxnumber.h"
#include "base/vbnum.h"
#include "stats/window/catalogue.h"

namespace kel {

namespace {

// A negative index means a control without one: "cmbHDD" stays as it is, while "sp" with 2 becomes
// "sp(2)".
std::string Key(const std::string& name, int index)
{
    return index < 0 ? name : name + "(" + std::to_string(index) + ")";
}

int Spin(const SetupSnapshot& s, int index)
{
    const SetupControlState* c = s.find("sp", index);
    return c ? c->value : 0;
}

std::string Text(const SetupSnapshot& s, const std::string& name, int index = -1)
{
    const SetupControlState* c = s.find(name, index);
    return c ? c->text : std::string();
}

// Check boxes `name` from..to, each that exists; `text` makes the item's text from the caption.
template <typename F>
void Boxes(const SetupSnapshot& s, const char* name, int from, int to, std::vector<RuleItem>& out, F text)
{
    // Both ends are included, and a missing index leaves no gap in the list.
    for (int i = from; i <= to; ++i)
        if (const SetupControlState* c = s.find(name, i))
            out.push_back({text(i, c->caption), c->value != 0});
}

void Plain(const SetupSnapshot& s, const char* name, int from, int to, std::vector<RuleItem>& out)
{
    Boxes(s, name, from, to, out, [](int, const std::string& caption) { return caption; });
}

// Group D: the bonus boxes with their payouts.
void Bonuses(const SetupSnapshot& s, std::vector<RuleItem>& out)
{
    Boxes(s, "optx", 80, 93, out, [&](int i, const std::string& caption) {
        // Box 80 takes its payout from BonusP(0) and box 93 from BonusP(13). A payout text of "15"
        // gives "pays 15:10" after the caption.
        return caption + " pays " + Text(s, "BonusP", i - 80) + ":10";
    });
}

// Group F: the blackjack payout.
void BlackjackPays(const SetupSnapshot& s, std::vector<RuleItem>& out)
{
    Boxes(s, "optx", 95, 95, out, [&](int, const std::string& caption) {
        return caption + " " + Text(s, "BonusP", 15) + ":10";
    });
}

// Group H: the doubling and splitting limits, always on.
void Doubling(const SetupSnapshot& s, std::vector<RuleItem>& out)
{
    out.push_back({"DD on " + Text(s, "cmbHDD"), true});
    out.push_back({"DD on " + Text(s, "cmbSDD"), true});
    out.push_back({"Split to " + std::to_string(Spin(s, 2)) + " hands", true});
    out.push_back({"DD on " + std::to_string(Spin(s, 3)) + " cards", true});
}

// Group I: a settlement option counts only while no hole card is dealt.
void Settlement(const SetupSnapshot& s, std::vector<RuleItem>& out)
{
    const SetupControlState* noHole = s.find("optx", 23);
    // A missing box 23 counts as off. The settlement options are then still listed, but all shown
    // as off.
    const bool holeless = noHole && noHole->value != 0;
    for (int i = 0; i <= 3; ++i)
        if (const SetupControlState* c = s.find("OptNH", i))
            out.push_back({c->caption, c->value != 0 && holeless});
}

// A table's figure is written in the user's locale ("0,00" under a decimal comma).
bool IsZeroNumber(const std::string& t)
{
    // The numeric test comes first, so a text that is no number counts as content whatever value
    // BoxVal would give it.
    return IsBoxNumeric(t) && BoxVal(t) == 0;
}

} // namespace

void SetupSnapshot::set(const std::string& name, int index, SetupControlState state)
{
    // Setting the same name and index again replaces the earlier state.
    controls_[Key(name, index)] = std::move(state);
}

const SetupControlState* SetupSnapshot::find(const std::string& name, int index) const
{
    // Returns a pointer into the snapshot's own storage, or null when nothing was set under that
    // key, so it must not outlive the snapshot.
    auto it = controls_.find(Key(name, index));
    return it == controls_.end() ? nullptr : &it->second;
}

std::vector<ConfigRow> ConfigurationRows(const SetupSnapshot& s)
{
    // Each number is the index of the "sp" control holding the value. ParameterRows overwrites the
    // first row by its place, so "Rounds per shoe" must stay first.
    static const std::pair<const char*, int> kRows[] = {
        {"Rounds per shoe", 13}, {"Burn cards", 12}, {"Shuffle point", 10},       {"Decks", 0},
        {"Hands per hour", 1},   {"Players", 9},     {"Players come and go", 14}, {"Your Seat", 82},
    };
    std::vector<ConfigRow> rows;
    for (const auto& [label, sp] : kRows)
        rows.push_back({label, std::to_string(Spin(s, sp))});
    return rows;
}

std::vector<RuleItem> RuleItems(const SetupSnapshot& s, RuleOrder order)
{
    std::vector<RuleItem> items;
    // Group C is the only one whose place depends on the order: after B for Html, after G for
    // Document.
    auto groupC = [&] { Plain(s, "optx", 200, 202, items); };
    Plain(s, "optx", 0, 79, items);   // A
    Plain(s, "opte", 173, 178, items); // B
    if (order == RuleOrder::Html)
        groupC();
    Bonuses(s, items);                // D
    Plain(s, "optx", 94, 94, items);  // E
    BlackjackPays(s, items);          // F
    Plain(s, "optx", 96, 102, items); // G
    if (order == RuleOrder::Document)
        groupC();
    Doubling(s, items);   // H
    Settlement(s, items); // I
    return items;
}

std::string ReportTableTitle(int shownType, const std::array<std::string, 211>& titles)
{
    // A title that is empty or all blanks, or a type outside 0..210, falls back to the catalogue's
    // tool name, and to an empty string when the catalogue has none.
    if (shownType >= 0 && shownType < static_cast<int>(titles.size()) &&
        titles[static_cast<size_t>(shownType)].find_first_not_of(' ') != std::string::npos)
        return titles[static_cast<size_t>(shownType)];
    const TableEntry* e = FindTableType(shownType);
    return e && e->tool ? e->tool : std::string();
}

std::string SectionTitle(int tableType, const std::string& seatCaption, const std::string& tableTitle)
{
    // PlanReport does not repeat these types for each seat, so they carry no seat caption; any
    // other type reads like "caption: title".
    if (tableType == 0 || tableType == 16 || tableType == 17)
        return tableTitle;
    return seatCaption + ": " + tableTitle;
}

std::string SectionDescription(int shownType, const std::string& helpText)
{
    const bool cumulative = (shownType >= 18 && shownType <= 23) || shownType == 116 || shownType == 117;
    return cumulative ? helpText + kCumulativeNote : helpText;
}

bool RowHasContent(const TableModel& t, int r, int shownType)
{
    // Starts at column 1, so a row with nothing but its first cell filled has no content.
    for (int c = 1; c < t.cols(); ++c) {
        if (t.colHidden(c))
            continue; // not shown
        const std::string& text = t.text(r, c);
        // In type 5 neither column 5 nor a cell holding a single blank can keep a row in the
        // report.
        if (shownType == 5 && (c == 5 || text == " "))
            continue;
        // Cells "0", "-" and "" after the first leave the row out; a single "0.5" among them keeps
        // it.
        if (text.empty() || text == "-" || IsZeroNumber(text))
            continue;
        return true;
    }
    return false;
}

std::vector<int> GridBlockColumns(const TableModel& t, bool filter)
{
    std::vector<int> columns;
    // Without the filter, columns of zero width are kept too.
    for (int c = 0; c < t.cols(); ++c)
        if (!filter || t.colWidth(c) != 0)
            columns.push_back(c);
    return columns;
}

std::vector<GridRow> GridBlock(const TableModel& t, int shownType, bool filter)
{
    // Chosen once for the whole block, so each row has the same number of cells in the same order.
    const std::vector<int> columns = GridBlockColumns(t, filter);
    std::vector<GridRow> out;
    for (int r = 0; r < t.rows(); ++r) {
        // The rows the table shows: no hidden row, and no row without figures unless the table
        // reports every row.
        if (filter && (t.rowHidden(r) || (!t.everyRowReported() && !RowHasContent(t, r, shownType))))
            continue;
        GridRow row;
        // The background of column 1 stands for the whole row: unset, 0xC0C0C0 or 0 makes it
        // plain. A table of one column has no such cell to ask, so its rows are all plain.
        if (t.cols() > 1) {
            const auto& back = t.cell(r, 1).look.back;
            row.plainRow = !back || *back == 0xC0C0C0 || *back == 0;
        } else {
            row.plainRow = true;
        }
        for (int c : columns)
            row.cells.push_back(t.text(r, c));
        // Keeps the row's number in the table, which differs from its index in the result once a
        // row has been skipped.
        row.row = r;
        out.push_back(std::move(row));
    }
    return out;
}

} // namespace kel

namespace kel {

std::vector<ConfigRow> ParameterRows(const SetupSnapshot& s, bool ruleOfX)
{
    std::vector<ConfigRow> rows = ConfigurationRows(s);
    // Replaces "Rounds per shoe" with the value of "sp" 16; the number of rows stays the same.
    if (ruleOfX)
        rows[0] = {"Rule of", std::to_string(Spin(s, 16))};
    return rows;
}

std::vector<RuleItem> ParameterRules(const SetupSnapshot& s)
{
    std::vector<RuleItem> items;
    // A range of one box, so a control missing from the snapshot adds nothing.
    auto one = [&](const char* name, int i) { Plain(s, name, i, i, items); };
    one("opte", 1);
    one("opte", 0);
    one("optx", 7);
    one("optx", 8);
    one("opte", 174);
    one("opte", 255);
    // The items follow this sequence, not the numeric order of the boxes, so sorting it would
    // reorder the rules shown.
    for (int i : {20, 2, 79, 13, 52, 17, 18, 0, 1, 4, 5, 6, 23, 34, 200, 201, 202})
        one("optx", i);
    Settlement(s, items);
    Bonuses(s, items);
    one("optx", 94);
    BlackjackPays(s, items);
    Plain(s, "optx", 97, 102, items);
    Doubling(s, items);
    return items;
}

} // namespace kel
