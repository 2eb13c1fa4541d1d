#pragma once
// The content of the statistics report, free of markup: the configuration rows and rule items
// read from a copy of the set-up window's controls, and the title, description and grid blocks
// of a table section. The HTML report and the document export both build on these.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "stats/tablemodel.h"

namespace kel {

// One control of the set-up window as it stood when the copy was taken.
struct SetupControlState {
    std::string caption; // caption of a check box or option
    int value = 0;       // check box: -1 checked, 0 not; option: -1 selected; spinner: its value
    std::string text;    // text box text, combo box text
};

// A copy of the set-up window's controls, keyed "name" or "name(index)". Reports and the
// parameters window read only such a copy, never the live controls.
class SetupSnapshot {
public:
    void set(const std::string& name, int index, SetupControlState state);
    // nullptr when the set-up window has no such control.
    const SetupControlState* find(const std::string& name, int index = -1) const;
    bool empty() const { return controls_.empty(); }

private:
    std::map<std::string, SetupControlState> controls_;
};

struct ConfigRow {
    std::string label;
    std::string value;
};

struct RuleItem {
    std::string text;
    bool on = false;
};

// The eight configuration rows: "Rounds per shoe" .. "Your Seat", always all eight (a missing
// spinner reads 0).
std::vector<ConfigRow> ConfigurationRows(const SetupSnapshot& setup);

// The rule items. The HTML report lists the groups A, B, C, D, E, F, G, H, I; the document
// export puts group C after group G.
enum class RuleOrder { Html, Document };
std::vector<RuleItem> RuleItems(const SetupSnapshot& setup, RuleOrder order);

inline constexpr const char* kCumulativeNote =
    " This is a cumulative table. Each row includes the data from the previous or next row according to "
    "the setting of the Accumulation Arrow.";

// The title a report gives table `shownType`: its entry of `titles` (StatsTitles), or, for a table
// that has no title there (Miscellaneous Stats), the caption of the tool that shows it, so that no
// section is headed by its seat alone.
std::string ReportTableTitle(int shownType, const std::array<std::string, 211>& titles);

// Title line of a table section: the seat caption and ": " (not for types 0, 16 and 17), then the
// table's title.
std::string SectionTitle(int tableType, const std::string& seatCaption, const std::string& tableTitle);
// Description of a table section, with the cumulative note for the shown types 18..23, 116, 117.
std::string SectionDescription(int shownType, const std::string& helpText);

// Whether row `r` of a table has content: some shown cell in columns 1.. holds a number other
// than 0 or a text other than "" and "-". Table type 5 skips column 5 and cells holding one blank.
bool RowHasContent(const TableModel& t, int r, int shownType);

// One grid block: the rows the table shows that have content (every shown row of a table that
// reports every row), each with the cells of the columns whose width is not 0. With `filter`
// false every row and column is taken (the Summary's grids).
struct GridRow {
    std::vector<std::string> cells;
    bool plainRow = false; // the cell in column 1 is grey or has no colour set (HTML row colour)
    int row = 0;           // the table's row it holds
};
std::vector<GridRow> GridBlock(const TableModel& t, int shownType, bool filter);
// The table's columns a grid block holds, in order.
std::vector<int> GridBlockColumns(const TableModel& t, bool filter);

// Everything one table section needs, taken from the grids after the window drew the table.
struct TableSectionData {
    int tableType = 0;  // UserSettings.StatsTableType
    int shownType = 0;  // StatsTableShown
    std::string title;  // SectionTitle
    std::string description;
    TableModel main;    // G1 (types other than 0)
    TableModel summary; // G2 (type 0)
    TableModel strategies; // G2b (type 0)
    std::vector<std::string> totals; // G4 column 0, rows 2..5 (type 0)
};

} // namespace kel

namespace kel {

// The current-parameters window's rows, from the same copy of the set-up window's controls.
// Parameters: "Rounds per shoe" (or "Rule of" with the X of the rule when the "Rule of X" shuffle
// rule is on) and the seven further configuration rows.
std::vector<ConfigRow> ParameterRows(const SetupSnapshot& setup, bool ruleOfX);
// Rules: every rule and option of the run in the window's order, each on or off; the last four
// (doubling and splitting) always on.
std::vector<RuleItem> ParameterRules(const SetupSnapshot& setup);

} // namespace kel
