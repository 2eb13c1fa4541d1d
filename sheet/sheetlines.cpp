// The lines of a worksheet: row heights and column widths, hidden rows and columns, page breaks
// and what is printed (print area and titles), how these follow whole rows and columns inserted
// and deleted, and how a text runs over the columns beside it.
#include "sheet/worksheet.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "base/format.h"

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

// ---------------------------------------------------------------------------------------------
// Hidden rows and columns

bool Worksheet::RowHidden(int row) const
{
    return std::binary_search(HiddenRows.begin(), HiddenRows.end(), row);
}

bool Worksheet::ColHidden(int col) const
{
    return std::binary_search(HiddenCols.begin(), HiddenCols.end(), col);
}

namespace {
void SetHidden(std::vector<int>& list, int a, int b, bool hidden)
{
    std::vector<int> out;
    for (int v : list)
        if (v < a || v > b)
            out.push_back(v);
    if (hidden)
        for (int v = a; v <= b; ++v)
            out.push_back(v);
    std::sort(out.begin(), out.end());
    list = std::move(out);
}
} // namespace

bool Worksheet::RowFiltered(int row) const
{
    return std::binary_search(FilteredRows.begin(), FilteredRows.end(), row);
}

// The filter's rows are the hidden rows of its list, however they were hidden: a file marks a
// row hidden one way only, and such a row is read back as one the filter hides, here and by other
// programs. Kept so after every change of the hidden rows or of the list's place.
void KeepFilteredRows(Worksheet& ws)
{
    ws.FilteredRows.clear();
    if (ws.Filter)
        for (int row : ws.HiddenRows)
            if (row > ws.Filter->range.r1 && row <= ws.Filter->range.r2)
                ws.FilteredRows.push_back(row);
}

void Worksheet::SetRowsHidden(int r1, int r2, bool hidden)
{
    const std::vector<int> was = HiddenRows;
    SetHidden(HiddenRows, std::max(1, r1), std::min(kMaxRows, r2), hidden);
    KeepFilteredRows(*this);
    Modified = true;
    // What SUBTOTAL gave depends on which rows are hidden.
    if (HiddenRows != was)
        dropComputed();
}

void Worksheet::SetColsHidden(int c1, int c2, bool hidden)
{
    SetHidden(HiddenCols, std::max(1, c1), std::min(kMaxCols, c2), hidden);
    Modified = true;
}

// ---------------------------------------------------------------------------------------------
// Page breaks, print area and titles

Status Worksheet::AddPageBreak()
{
    auto isNew = [](const std::vector<int>& breaks, int at) {
        return at > 1 && std::find(breaks.begin(), breaks.end(), at) == breaks.end();
    };
    for (auto [breaks, at, what] : {std::tuple{&RowBreaks, activeRow_, "row"}, std::tuple{&ColBreaks, activeCol_, "column"}})
        if (isNew(*breaks, at) && breaks->size() >= kMaxPageBreaks)
            return Status::Error("A sheet holds at most " + kel::Format(double(kMaxPageBreaks), "#,##0", FormatLocale::EnglishUS()) +
                                 " " + what + " page breaks; no page break was added.");
    auto add = [&](std::vector<int>& breaks, int at) {
        if (isNew(breaks, at)) {
            breaks.push_back(at);
            std::sort(breaks.begin(), breaks.end());
        }
    };
    add(RowBreaks, activeRow_);
    add(ColBreaks, activeCol_);
    Modified = true;
    return Status::Ok();
}

void Worksheet::SetPrintAreaFromSelection()
{
    PrintArea = sel_;
    Modified = true;
}

void Worksheet::SetPrintTitlesFromSelection()
{
    if (sel_.r2 == kMaxRows && sel_.r1 == 1)
        PrintTitleCols = std::pair{sel_.c1, sel_.c2};
    else
        PrintTitleRows = std::pair{sel_.r1, sel_.r2};
    Modified = true;
}

// ---------------------------------------------------------------------------------------------
// The lines of the sheet that follow inserted and deleted rows and columns

std::optional<int> MovedLine(int line, int at, int count)
{
    if (line < at)
        return line;
    if (count < 0 && line < at - count)
        return std::nullopt;
    return line + count;
}

namespace {

// An autofilter's element with its criteria moved with their columns: each filterColumn counts
// its column from the filter's first (colId 0), which was column `first` and is `newFirst` now;
// `move` gives a column's new number, nothing for one deleted, whose criterion goes with it.
template <class Move> std::string MovedFilterColumns(const std::string& xml, int first, int newFirst, Move move)
{
    static const std::string kOpen = "<filterColumn", kClose = "</filterColumn>", kId = "colId=\"";
    std::string out;
    size_t from = 0;
    for (size_t at = xml.find(kOpen); at != std::string::npos; at = xml.find(kOpen, from)) {
        const size_t tagEnd = xml.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        size_t end = tagEnd + 1;
        if (xml[tagEnd - 1] != '/') {
            const size_t close = xml.find(kClose, tagEnd);
            if (close == std::string::npos)
                break;
            end = close + kClose.size();
        }
        out.append(xml, from, at - from);
        from = end;
        std::string element = xml.substr(at, end - at);
        const size_t id = element.find(kId);
        if (id == std::string::npos || id > tagEnd - at) {
            out += element;
            continue;
        }
        const size_t digits = id + kId.size(), idEnd = element.find('"', digits);
        const long col = std::strtol(element.c_str() + digits, nullptr, 10);
        if (col < 0 || col >= kMaxCols)
            continue; // a criterion of no column of the filter
        const std::optional<int> moved = move(first + static_cast<int>(col));
        if (!moved)
            continue;
        element.replace(digits, idEnd - digits, std::to_string(*moved - newFirst));
        out += element;
    }
    out.append(xml, from, std::string::npos);
    return out;
}

} // namespace

void ShiftSheetLines(Worksheet& ws, bool rows, int at, int count)
{
    const int limit = rows ? kMaxRows : kMaxCols;
    // A line's new number; nothing when it was deleted or pushed off the sheet.
    auto move = [&](int v) -> std::optional<int> {
        const std::optional<int> m = MovedLine(v, at, count);
        return m && *m <= limit ? m : std::nullopt;
    };
    auto moveAll = [&](std::vector<int>& lines, bool keepFirst) {
        std::vector<int> out;
        for (int v : lines)
            if (const std::optional<int> m = move(v); m && (keepFirst || *m > 1))
                out.push_back(*m);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        lines = std::move(out);
    };
    moveAll(rows ? ws.RowBreaks : ws.ColBreaks, false);
    moveAll(rows ? ws.HiddenRows : ws.HiddenCols, true);
    // The autofilter's range keeps the lines of it that are left; it goes with the last of them.
    if (ws.Filter) {
        Range& f = ws.Filter->range;
        int& lo = rows ? f.r1 : f.c1;
        int& hi = rows ? f.r2 : f.c2;
        std::optional<int> a, b;
        for (int v = lo; v <= hi && !a; ++v)
            a = move(v);
        for (int v = hi; v >= lo && !b; --v)
            b = move(v);
        if (a && b) {
            if (!rows)
                ws.Filter->xml = MovedFilterColumns(ws.Filter->xml, lo, *a, move);
            lo = *a;
            hi = *b;
        } else {
            ws.Filter.reset();
        }
    }
    KeepFilteredRows(ws);
    // Sizes stay with their lines.
    std::map<int, int>& sizes = rows ? ws.RowHeights : ws.ColWidths;
    std::map<int, int> moved;
    for (const auto& [line, size] : sizes)
        if (const std::optional<int> m = move(line))
            moved[*m] = size;
    sizes = std::move(moved);
    // A block of lines (print titles, frozen panes) keeps the lines of it that are left; it goes
    // when all of them were deleted.
    auto moveBlock = [&](int first, int last) -> std::optional<std::pair<int, int>> {
        std::optional<int> lo, hi;
        for (int v = first; v <= last; ++v)
            if (const std::optional<int> m = move(v)) {
                if (!lo)
                    lo = m;
                hi = m;
            }
        if (!lo)
            return std::nullopt;
        return std::pair{*lo, *hi};
    };
    std::optional<std::pair<int, int>>& titles = rows ? ws.PrintTitleRows : ws.PrintTitleCols;
    if (titles)
        titles = moveBlock(titles->first, titles->second);
    int& first = rows ? ws.FirstFrozenRow : ws.FirstFrozenCol;
    int& frozen = rows ? ws.FrozenRows : ws.FrozenCols;
    if (frozen > 0) {
        if (const auto b = moveBlock(first, first + frozen - 1)) {
            first = b->first;
            frozen = b->second - b->first + 1;
        } else {
            // The frozen lines were deleted: the panes start where they were.
            first = std::clamp(at, 1, limit);
            frozen = 0;
        }
    } else if (first > 1) {
        first = move(first).value_or(std::clamp(at, 1, limit));
    }
}

// ---------------------------------------------------------------------------------------------
// A text running over the columns beside it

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
