// Row heights and column widths of a worksheet, and how a text runs over the columns beside it.
#include <algorithm>
#include <cstdlib>

#include "sheet/worksheet.h"

namespace kel::sheet {

namespace {

int SizeOf(const std::map<int, int>& sizes, int line, int fallback)
{
    const auto it = sizes.find(line);
    return it == sizes.end() ? fallback : it->second;
}

// Gives lines [a, b] the size `size`; a line at the default keeps no size of its own.
void SetSizes(std::map<int, int>& sizes, int a, int b, int size, int fallback)
{
    for (int v = a; v <= b; ++v) {
        if (size == fallback)
            sizes.erase(v);
        else
            sizes[v] = size;
    }
}

// A new default: the lines of that size have none of their own any more.
void DropDefault(std::map<int, int>& sizes, int fallback)
{
    std::erase_if(sizes, [fallback](const auto& line) { return line.second == fallback; });
}

} // namespace

int Worksheet::RowHeight(int row) const { return SizeOf(RowHeights, row, DefaultRowHeight); }

int Worksheet::ColWidth(int col) const { return SizeOf(ColWidths, col, DefaultColWidth); }

void Worksheet::SetRowHeight(int r1, int r2, int height)
{
    r1 = std::max(1, r1);
    r2 = std::min(kMaxRows, r2);
    if (r1 > r2)
        return;
    if (height <= 0) {
        SetRowsHidden(r1, r2, true);
        return;
    }
    SetSizes(RowHeights, r1, r2, std::min(height, kMaxRowHeight), DefaultRowHeight);
    SetRowsHidden(r1, r2, false);
    Modified = true;
}

void Worksheet::SetColWidth(int c1, int c2, int width)
{
    c1 = std::max(1, c1);
    c2 = std::min(kMaxCols, c2);
    if (c1 > c2)
        return;
    if (width <= 0) {
        SetColsHidden(c1, c2, true);
        return;
    }
    SetSizes(ColWidths, c1, c2, std::min(width, kMaxColWidth), DefaultColWidth);
    SetColsHidden(c1, c2, false);
    Modified = true;
}

void Worksheet::SetDefaultRowHeight(int height)
{
    height = std::clamp(height, 1, kMaxRowHeight);
    if (height == DefaultRowHeight)
        return;
    DefaultRowHeight = height;
    DropDefault(RowHeights, height);
    Modified = true;
}

void Worksheet::SetDefaultColWidth(int width)
{
    width = std::clamp(width, 1, kMaxColWidth);
    if (width == DefaultColWidth)
        return;
    DefaultColWidth = width;
    DropDefault(ColWidths, width);
    Modified = true;
}

std::optional<Worksheet::TextRun> Worksheet::RunOver(int row, int col, double textWidth, double margin,
                                                   const std::function<double(int)>& width) const
{
    if (ViewOptions.showFormulas || MergedAt(row, col) || ValueAt(row, col).kind != Value::Text ||
        Text(row, col).find('\n') != std::string::npos)
        return std::nullopt;
    const double own = width(col);
    if (own <= 0 || textWidth + 2 * margin <= own)
        return std::nullopt;
    const int align = Format(row, col).hAlign;
    const bool right = align == kAlignRight, centred = align == kAlignCenter || align == kAlignAcross;
    TextRun t{0, own, right ? own - margin - textWidth : centred ? (own - textWidth) / 2 : margin, col, col};
    // The next column either way, until the text has room or a column stops it.
    auto extend = [&](int step, double& edge, int& last, auto roomLeft) {
        for (int c = col + step; roomLeft() && c >= 1 && c <= kMaxCols && std::abs(c - col) <= kRunOverReach; c += step) {
            const double w = width(c);
            if (w < 0)
                break;
            if (w == 0)
                continue;
            if (MergedAt(row, c) || ValueAt(row, c).kind != Value::Empty)
                break;
            edge += step * w;
            last = c;
        }
    };
    if (!right)
        extend(1, t.x1, t.c2, [&] { return t.x1 < t.textX + textWidth + margin; });
    if (right || centred)
        extend(-1, t.x0, t.c1, [&] { return t.x0 > t.textX - margin; });
    return t;
}

} // namespace kel::sheet
