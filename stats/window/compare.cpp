#include "stats/window/compare.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <span>

#include "stats/window/commands.h"

namespace kel {

namespace {

bool isGrey(const Cell& c) { return c.look.back && *c.look.back == colour::Silver; }

// The mark the tables give a figure below zero: red with yellow text.
bool negativeMark(const CellLook& l) { return l.back == colour::Red && l.fore == colour::Yellow; }

// The decimals a figure is shown with (0 for a text that is no figure, which counts as 0); none
// for a figure in exponent form.
std::optional<int> shownDecimals(const std::string& text, const FormatLocale& locale)
{
    if (text.find_first_of("eE") != std::string::npos && ReadCellNumber(text, locale))
        return std::nullopt;
    const size_t point = locale.decimalPoint.empty() ? std::string::npos : text.find(locale.decimalPoint);
    int decimals = 0;
    if (point != std::string::npos)
        for (size_t i = point + locale.decimalPoint.size(); i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            ++decimals;
    return decimals;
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
    for (int r = 2; r < other.rows() && r < onView.rows(); ++r) {
        for (int c = 1; c < other.cols() && c < onView.cols(); ++c) {
            const Cell& mine = onView.cell(r, c);
            Cell& theirs = other.cell(r, c);
            if (isGrey(theirs))
                continue;
            const bool captured = !isGrey(mine);
            std::optional<int> decimals = shownDecimals(theirs.text, locale);
            if (captured) {
                const std::optional<int> own = shownDecimals(mine.text, locale);
                decimals = decimals && own ? std::optional<int>(std::max(*decimals, *own)) : std::nullopt;
            }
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
