#include "stats/window/commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/vbnum.h"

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

void sortRange(TableModel& g, int first, int last, int col, bool descending)
{
    if (first >= last)
        return;
    std::vector<int> order;
    for (int r = first; r <= last; ++r)
        order.push_back(r);
    std::vector<double> key(g.rows());
    for (int r = first; r <= last; ++r)
        key[r] = CellNumber(g.text(r, col));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? key[a] > key[b] : key[a] < key[b];
    });
    std::vector<std::vector<Cell>> rows;
    std::vector<int> heights;
    for (int r : order) {
        std::vector<Cell> row;
        for (int c = 0; c < g.cols(); ++c)
            row.push_back(g.cell(r, c));
        rows.push_back(std::move(row));
        heights.push_back(g.rowHeight(r));
    }
    for (int i = 0; i <= last - first; ++i) {
        for (int c = 0; c < g.cols(); ++c)
            g.cell(first + i, c) = rows[i][c];
        g.setRowHeight(first + i, heights[i]);
    }
}

} // namespace

double CellNumber(std::string_view text, const FormatLocale& locale)
{
    std::string s;
    s.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (!locale.groupSeparator.empty() && rest.substr(0, locale.groupSeparator.size()) == locale.groupSeparator) {
            i += locale.groupSeparator.size();
        } else if (!locale.decimalPoint.empty() && rest.substr(0, locale.decimalPoint.size()) == locale.decimalPoint) {
            s += '.';
            i += locale.decimalPoint.size();
        } else {
            s += text[i++];
        }
    }
    if (!s.empty() && s.back() == '%')
        s.pop_back();
    return IsNumeric(s) ? Val(s) : 0.0;
}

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

void SortStatsGrid(TableModel& g, int mode, int col, int /*headerRow*/, int sortBase)
{
    if (col < 0 || col >= g.cols() || (mode != kSortAscending && mode != kSortDescending))
        return;
    const bool descending = mode == kSortDescending;
    const int first = std::max(sortBase + 1, 1);
    const int last = g.rows() - 1;
    bool divider = false;
    if (g.rows() > 7 && g.cols() > 2) {
        const auto& back = g.cell(7, 2).look.back;
        divider = back && (*back == colour::Silver || *back == colour::Black);
    }
    if (divider && first <= 7) {
        sortRange(g, first, 6, col, descending);
        sortRange(g, 8, last, col, descending);
    } else {
        sortRange(g, first, last, col, descending);
    }
}

} // namespace kel
