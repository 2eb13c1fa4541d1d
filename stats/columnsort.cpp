#include "stats/columnsort.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "base/vbnum.h"

namespace kel {

namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view p)
{
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// A plain number in the locale's writing: grouped thousands and a trailing "%" allowed.
std::optional<double> plainNumber(std::string_view text, const FormatLocale& locale)
{
    std::string s;
    s.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        std::string_view rest = text.substr(i);
        if (!locale.groupSeparator.empty() && startsWith(rest, locale.groupSeparator)) {
            i += locale.groupSeparator.size();
        } else if (!locale.decimalPoint.empty() && startsWith(rest, locale.decimalPoint)) {
            s += '.';
            i += locale.decimalPoint.size();
        } else {
            s += text[i++];
        }
    }
    if (!s.empty() && s.back() == '%')
        s.pop_back();
    if (s.empty() || !IsNumeric(s))
        return std::nullopt;
    return Val(s);
}

// Money written with a currency template ("${}", "-${}", "(${})"): the amount between the
// template's text before and after "{}". The amount may carry a sign of its own ("$-5.00").
std::optional<double> inTemplate(std::string_view text, std::string_view form, const FormatLocale& locale)
{
    const size_t hole = form.find("{}");
    if (hole == std::string_view::npos)
        return std::nullopt;
    const std::string_view before = form.substr(0, hole), after = form.substr(hole + 2);
    if (before.empty() && after.empty())
        return std::nullopt; // a bare number, read as one already
    if (text.size() < before.size() + after.size() || !startsWith(text, before) || !endsWith(text, after))
        return std::nullopt;
    return plainNumber(trimmed(text.substr(before.size(), text.size() - before.size() - after.size())), locale);
}

std::optional<double> money(std::string_view text, const FormatLocale& locale)
{
    if (auto v = inTemplate(text, locale.currencyNegative, locale))
        return -*v;
    if (auto v = inTemplate(text, locale.currencyPositive, locale))
        return *v;
    // A minus sign in front of the whole text, and the plain "$" that patterns print.
    if (startsWith(text, "-"))
        if (auto v = money(trimmed(text.substr(1)), locale))
            return -*v;
    if (startsWith(text, "$"))
        return plainNumber(trimmed(text.substr(1)), locale);
    return std::nullopt;
}

bool isGreyOrBlack(const std::optional<uint32_t>& back)
{
    return back && (*back == colour::Silver || *back == colour::Black);
}

bool isTotalsLabel(std::string_view label)
{
    std::string s(trimmed(label));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s == "tot" || s == "total" || s == "totals";
}

// Whether body row r keeps its place: a divider or title row, or a totals row.
bool staysInPlace(const TableModel& g, int r)
{
    if (g.cols() > 2) {
        const auto& back = g.cell(r, 2).look.back;
        if (r == 7 && (!back || isGreyOrBlack(back)))
            return true;
        if (back && *back == colour::Silver)
            return true;
    }
    return isTotalsLabel(g.text(r, 0));
}

void sortRange(TableModel& g, int first, int last, int col, bool descending, const FormatLocale& locale)
{
    if (first >= last)
        return;
    struct Row {
        std::optional<double> key;
        std::vector<Cell> cells;
        int height;
    };
    std::vector<Row> rows;
    for (int r = first; r <= last; ++r) {
        Row row{ReadCellNumber(g.text(r, col), locale), {}, g.rowHeight(r)};
        for (int c = 0; c < g.cols(); ++c)
            row.cells.push_back(g.cell(r, c));
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [descending](const Row& a, const Row& b) {
        if (!a.key || !b.key)
            return a.key.has_value() && !b.key.has_value(); // numbers first, the rest after
        return descending ? *a.key > *b.key : *a.key < *b.key;
    });
    for (int i = 0; i <= last - first; ++i) {
        for (int c = 0; c < g.cols(); ++c)
            g.cell(first + i, c) = std::move(rows[i].cells[c]);
        g.setRowHeight(first + i, rows[i].height);
    }
}

} // namespace

std::optional<double> ReadCellNumber(std::string_view text, const FormatLocale& locale)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    if (auto v = plainNumber(text, locale))
        return v;
    return money(text, locale);
}

double CellNumber(std::string_view text, const FormatLocale& locale)
{
    return ReadCellNumber(text, locale).value_or(0.0);
}

void SortStatsGrid(TableModel& g, int mode, int col, int headerRow, int sortBase, const FormatLocale& locale)
{
    if (g.rows() == 0 || col < 0 || col >= g.cols() || (mode != kSortAscending && mode != kSortDescending))
        return;
    const bool descending = mode == kSortDescending;
    const int last = g.rows() - 1;
    int start = std::max(sortBase + 1, 1);
    for (int r = start; r <= last + 1; ++r) {
        if (r > last || staysInPlace(g, r)) {
            sortRange(g, start, r - 1, col, descending, locale);
            start = r + 1;
        }
    }

    const int heading = std::clamp(headerRow, 0, g.rows() - 1);
    for (int r = 0; r <= heading; ++r)
        for (int c = 0; c < g.cols(); ++c)
            g.setBold(r, c, false);
    if (g.rows() > 0)
        g.setBold(heading, col, true);
}

} // namespace kel
