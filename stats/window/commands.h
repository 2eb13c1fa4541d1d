#pragma once
// How the statistics window's command bar reads a clicked tool.
#include <optional>
#include <string_view>

#include "stats/columnsort.h" // the sort the sort tools ask for, and the cell reader

namespace kel {

enum class ToolKind {
    SortDescending, // "dddd00".."dddd12"
    SortAscending,  // "cccc00".."cccc12"
    MenuOnly,       // opens a drop-down, does nothing itself
    Command,        // a named command of the window
    Table,          // any other tool chooses a table
};

// The kind of a clicked tool, by its name (exact and case-sensitive).
ToolKind ClassifyTool(std::string_view name);

// The grid column a sort tool names by its last two characters.
std::optional<int> SortToolColumn(std::string_view name);

} // namespace kel
