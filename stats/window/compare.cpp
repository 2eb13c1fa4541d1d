#include "stats/window/compare.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <span>
#include <vector>

#include "stats/window/commands.h"

namespace kel {

namespace {

bool isGrey(const Cell& c) { return c.look.back && *c.look.back == colour::Silver; }

// The mark the tables give a figure below zero: red with yellow text.
bool negativeMark(const CellLook& l) { return l.back == colour::Red && l.fore == colour::Yellow; }

// What a cell's text says of the decimals its column's figures are shown with.
struct ShownDecimals {
    bool exponent = false; // a figure in exponent form: its difference takes the plain float text
    std::optional<int> decimals; // none: the text does not tell
};

// A figure tells its decimals, but for a percentage of 100 or more, which the tables show whole
// ("100%") in a column of decimals; a blank (a figure of 0 left out) or a text that is no figure
// tells nothing.
ShownDecimals shownDecimals(const std::string& text, const FormatLocale& locale)
{
    ShownDecimals shown;
    if (!ReadCellNumber(text, locale))
        return shown;
    if (text.find_first_of("eE") != std::string::npos) {
        shown.exponent = true;
        return shown;
    }
    const size_t point = locale.decimalPoint.empty() ? std::string::npos : text.find(locale.decimalPoint);
    int decimals = 0;
    if (point != std::string::npos)
        for (size_t i = point + locale.decimalPoint.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++decimals;
    if (decimals > 0 || text.find('%') == std::string::npos)
        shown.decimals = decimals;
    return shown;
}

// A difference at the decimals of the figures it subtracts (the more of the two), so that it
// reads as the difference of the figures on show; a figure in exponent form gives its plain
// single-precision text.
std::string differenceText(double mine, double theirs, std::optional<int> decimals, const FormatLocale& locale)
{
    const double d = mine - theirs;
    if (!decimals)
        return SingleText(static_cast<float>(d));
    const int places = std::min(*decimals, 10);
    const double scale = std::pow(10.0, places);
    double rounded = std::round(d * scale) / scale;
    if (rounded == 0)
        rounded = 0; // no "-0.00"
    return Format(rounded, places > 0 ? "0." + std::string(static_cast<size_t>(places), '0') : "0", locale);
}

} // namespace

TableModel DifferenceTable(const TableModel& onView, TableModel other)
{
    const FormatLocale& locale = CurrentFormatLocale();
    const int rows = std::min(other.rows(), onView.rows()), cols = std::min(other.cols(), onView.cols());
    // The figures the difference subtracts, each as it tells its decimals (mine: only a captured one).
    auto figures = [&](int r, int c) {
        std::vector<ShownDecimals> out{shownDecimals(other.text(r, c), locale)};
        if (!isGrey(onView.cell(r, c)))
            out.push_back(shownDecimals(onView.text(r, c), locale));
        return out;
    };
    // The decimals of each column: the most its figures show in either run.
    std::vector<int> columnDecimals(static_cast<size_t>(std::max(cols, 0)), 0);
    for (int r = 2; r < rows; ++r)
        for (int c = 1; c < cols; ++c)
            if (!isGrey(other.cell(r, c)))
                for (const ShownDecimals& f : figures(r, c))
                    columnDecimals[static_cast<size_t>(c)] = std::max(columnDecimals[static_cast<size_t>(c)], f.decimals.value_or(0));
    for (int r = 2; r < rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            const Cell& mine = onView.cell(r, c);
            Cell& theirs = other.cell(r, c);
            if (isGrey(theirs))
                continue;
            const bool captured = !isGrey(mine);
            // The more decimals of the two figures; where neither tells (a blank against a whole
            // "100%"), the column's, so that the difference reads like the rest of its column.
            std::optional<int> decimals;
            bool exponent = false;
            for (const ShownDecimals& f : figures(r, c)) {
                exponent = exponent || f.exponent;
                if (f.decimals)
                    decimals = std::max(decimals.value_or(0), *f.decimals);
            }
            if (exponent)
                decimals.reset();
            else if (!decimals)
                decimals = columnDecimals[static_cast<size_t>(c)];
            theirs.text = differenceText(captured ? CellNumber(mine.text) : 0.0, CellNumber(theirs.text), decimals, locale);
            // The colour follows the difference's own sign: the mark of a figure below zero on a
            // difference below zero only, otherwise the cell's look on view (or the body's).
            const bool negative = !theirs.text.empty() && theirs.text[0] == '-';
            if (negative && !negativeMark(theirs.look)) {
                theirs.look.back = colour::Red;
                theirs.look.fore = colour::Yellow;
            } else if (!negative && negativeMark(theirs.look)) {
                if (captured && !negativeMark(mine.look)) {
                    theirs.look = mine.look;
                } else {
                    theirs.look.back = colour::Green;
                    theirs.look.fore = colour::Black;
                }
            }
        }
    }
    return other;
}

} // namespace kel
