#pragma once
// The statistics tables the window offers: for every table type the tool that chooses it, the
// popup band that holds the tool, whether the table needs the detailed statistics, and the
// description kept for the balloon help and the reports.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

inline constexpr int kSummaryTable = 0;
inline constexpr int kSummaryTag = 100;      // the toolbar's summary tool carries 100 for type 0
inline constexpr int kHelpTextCount = 211;   // StatsHelpText indices 0..210

struct TableEntry {
    int type;
    const char* tool;   // nullptr: the type has no tool (17)
    const char* popup;  // nullptr: no popup band (the Summary and type 17)
    bool detailedOnly;  // needs the run's detailed statistics
};

// The 52 table types in type order.
const std::vector<TableEntry>& TableCatalogue();
const TableEntry* FindTableType(int type);
const TableEntry* FindTableTool(std::string_view tool);

// The five popup bands of table tools, in the order the menus show them.
struct TablePopup {
    const char* band;        // "Won/Lost", "Percent", "Dealt", "Streaks", "Cumulative"
    const char* caption;     // "Counts", "Percent", ...
    const char* barOpener;   // drop-down on the toolbar GBar
    const char* barCaption;
    const char* menuOpener;  // entry of the Tables menu
    const char* menuCaption;
    std::vector<std::string> tools; // in band order; "Cumulative" ends with "Reverse"
};
const std::vector<TablePopup>& TablePopups();

// The tooltip of a table tool: its name, none for a few, and one spelled differently.
std::string TableToolTip(std::string_view tool);

// The table type a tool's tag chooses (100 stands for the Summary).
constexpr int TableTypeOfTag(int tag) { return tag == kSummaryTag ? kSummaryTable : tag; }

// The descriptions by table type (StatsHelpText); a type without one is empty.
std::array<std::string, kHelpTextCount> StatsHelpTexts();

} // namespace kel
