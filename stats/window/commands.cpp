#include "stats/window/commands.h"

#include <algorithm>

namespace kel {

namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

constexpr std::string_view kMenuOnly[] = {
    "SortA", "SortD", "Streaks", "Hand Types", "Multi-Player Charts", "TC", "RC", "Depth", "Units",
    "Dealt Hands", "Percentage Charts", "Distribution Charts", "Bet Charts", "Cumulative Charts",
    "Won/Lost Charts", "Percentage Tables", "Multi-Player Tables", "Distribution Tables", "Bet Tables",
    "Cumulative Tables", "Won/Lost Tables",
};

constexpr std::string_view kCommands[] = {
    "Pause Sim", "View Log", "Calculator", "exit", "sidebyside", "Link", "Parameters", "RaVavuvo",
    "Unlock", "printsetup", "Print2", "WWW", "Post-It", "MS Word", "Exit2", "Sum Multi-Hand Players",
    "Reports", "Show Balloon Help", "Charts", "DozAvade", "Abort Sim", "Reverse", "Help", "miHContents",
    "miHSearch",
};

} // namespace

ToolKind ClassifyTool(std::string_view name)
{
    if (startsWith(name, "dddd"))
        return ToolKind::SortDescending;
    if (startsWith(name, "cccc"))
        return ToolKind::SortAscending;
    if (std::find(std::begin(kMenuOnly), std::end(kMenuOnly), name) != std::end(kMenuOnly))
        return ToolKind::MenuOnly;
    if (std::find(std::begin(kCommands), std::end(kCommands), name) != std::end(kCommands))
        return ToolKind::Command;
    return ToolKind::Table;
}

std::optional<int> SortToolColumn(std::string_view name)
{
    if (name.size() != 6)
        return std::nullopt;
    char a = name[4], b = name[5];
    if (a < '0' || a > '9' || b < '0' || b > '9')
        return std::nullopt;
    int col = (a - '0') * 10 + (b - '0');
    if (col > 12)
        return std::nullopt;
    return col;
}

} // namespace kel
