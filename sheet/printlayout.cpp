#include "sheet/printlayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace kel::sheet {

namespace {

// The lines [first, last] cut into pieces that fit into `fit` (each line taking size(line)), a
// piece also ending before every break; hidden lines and the title lines are left out. A page
// takes at least one line even when none fits.
std::vector<std::vector<int>> Cut(int first, int last, int fit, const std::function<int(int)>& size,
                                  const std::vector<int>& breaks, bool (Worksheet::*hidden)(int) const,
                                  const Worksheet& ws, const std::optional<std::pair<int, int>>& titles)
{
    std::vector<std::vector<int>> pieces(1);
    long long used = 0;
    for (int v = first; v <= last; ++v) {
        if ((ws.*hidden)(v) || (titles && v >= titles->first && v <= titles->second))
            continue;
        const bool atBreak = std::binary_search(breaks.begin(), breaks.end(), v);
        const int s = std::max(0, size(v));
        if (!pieces.back().empty() && (atBreak || used + s > fit)) {
            pieces.emplace_back();
            used = 0;
        }
        pieces.back().push_back(v);
        used += s;
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

} // namespace

std::vector<PrintPage> PaginateSheet(const Worksheet& ws, const PageMetrics& m)
{
    Range area{1, 1, std::max(1, ws.UsedRows()), std::max(1, ws.UsedCols())};
    for (const DrawObject& o : ws.Objects.Objects()) {
        if (o.points.empty())
            continue;
        const SheetPoint br = o.bottomRight();
        area.r2 = std::clamp(static_cast<int>(std::ceil(br.y)), area.r2, kMaxRows);
        area.c2 = std::clamp(static_cast<int>(std::ceil(br.x)), area.c2, kMaxCols);
    }
    if (m.textWidth && !ws.PrintArea) {
        const Range used = area;
        const std::function<double(int)> width = [&](int col) {
            return ws.ColHidden(col) ? 0.0 : double(m.colSize ? m.colSize(col) : m.colWidth);
        };
        ws.ForEachCell(Range{1, 1, used.r2, used.c2}, [&](int row, int col) {
            if (ws.ValueAt(row, col).kind == Value::Text)
                if (const std::optional<Worksheet::TextRun> run = ws.RunOver(row, col, m.textWidth(row, col), m.margin, width))
                    area.c2 = std::max(area.c2, run->c2);
            return true;
        });
    }
    if (ws.PrintArea)
        area = *ws.PrintArea;
    // The titles repeated on a page are those that fit above (or beside) one line of the page's
    // own: more would run off the page, and copying them all into every page would make the
    // layout grow with the title lines times the lines.
    const int rowLine = std::max(1, m.rowHeight), colLine = std::max(1, m.colWidth);
    const std::function<int(int)> rowSize = m.rowSize ? m.rowSize : [rowLine](int) { return rowLine; };
    const std::function<int(int)> colSize = m.colSize ? m.colSize : [colLine](int) { return colLine; };
    auto titlesShown = [](const std::optional<std::pair<int, int>>& titles, bool (Worksheet::*hidden)(int) const,
                          const Worksheet& ws, const std::function<int(int)>& size, long long room, long long& taken) {
        std::vector<int> out;
        taken = 0;
        if (titles)
            for (int v = titles->first; v <= titles->second; ++v) {
                if ((ws.*hidden)(v))
                    continue;
                const int s = std::max(0, size(v));
                if (taken + s > room)
                    break;
                out.push_back(v);
                taken += s;
            }
        return out;
    };
    long long titleHeight = 0, titleWidth = 0;
    const std::vector<int> titleRows =
        titlesShown(ws.PrintTitleRows, &Worksheet::RowHidden, ws, rowSize, m.pageHeight - rowLine, titleHeight);
    const std::vector<int> titleCols =
        titlesShown(ws.PrintTitleCols, &Worksheet::ColHidden, ws, colSize, m.pageWidth - colLine, titleWidth);
    const int rowFit = static_cast<int>(std::max<long long>(0, m.pageHeight - titleHeight));
    const int colFit = static_cast<int>(std::max<long long>(0, m.pageWidth - titleWidth));
    const auto rowPieces = Cut(area.r1, area.r2, rowFit, rowSize, ws.RowBreaks, &Worksheet::RowHidden, ws, ws.PrintTitleRows);
    const auto colPieces = Cut(area.c1, area.c2, colFit, colSize, ws.ColBreaks, &Worksheet::ColHidden, ws, ws.PrintTitleCols);
    std::vector<PrintPage> pages;
    for (const auto& cols : colPieces)
        for (const auto& rows : rowPieces) {
            PrintPage p;
            p.rows = titleRows;
            p.rows.insert(p.rows.end(), rows.begin(), rows.end());
            p.cols = titleCols;
            p.cols.insert(p.cols.end(), cols.begin(), cols.end());
            p.titleRows = static_cast<int>(titleRows.size());
            p.titleCols = static_cast<int>(titleCols.size());
            pages.push_back(std::move(p));
        }
    return pages;
}

std::vector<PrintedCell> PageCells(const Worksheet& ws, const PrintPage& pg, const std::vector<double>& xs,
                                   const std::vector<double>& ys, double margin,
                                   const std::function<double(int, int)>& textWidth)
{
    // Where each printed line sits on the page: its index into the edges.
    std::map<int, size_t> rowAt, colAt;
    for (size_t k = 0; k < pg.rows.size(); ++k)
        rowAt.emplace(pg.rows[k], k);
    for (size_t j = 0; j < pg.cols.size(); ++j)
        colAt.emplace(pg.cols[j], j);
    // The columns beside a printed one as the page prints them: the next line of the page only
    // when it is the next column of the sheet (hidden ones between taking no room).
    auto width = [&](size_t j0, int col) {
        const auto it = colAt.find(col);
        if (it == colAt.end())
            return ws.ColHidden(col) ? 0.0 : -1.0;
        const size_t j = it->second;
        // Beyond the lines next to the cell's own on the page (title columns and the page's own
        // ones meet there), the run stops.
        for (size_t a = std::min(j, j0); a < std::max(j, j0); ++a)
            for (int c = std::min(pg.cols[a], pg.cols[a + 1]) + 1; c < std::max(pg.cols[a], pg.cols[a + 1]); ++c)
                if (!ws.ColHidden(c))
                    return -1.0;
        return xs[j + 1] - xs[j];
    };
    std::vector<PrintedCell> out;
    std::set<const Range*> mergedDone;
    for (size_t k = 0; k < pg.rows.size(); ++k) {
        const size_t rowFirst = out.size();
        for (size_t j = 0; j < pg.cols.size(); ++j) {
            const int row = pg.rows[k], col = pg.cols[j];
            PrintedCell c;
            c.row = row;
            c.col = col;
            c.x0 = xs[j];
            c.x1 = xs[j + 1];
            c.y0 = ys[k];
            c.y1 = ys[k + 1];
            if (const Range* m = ws.MergedAt(row, col)) {
                if (!mergedDone.insert(m).second)
                    continue; // one box for the whole range
                c.merged = true;
                c.row = m->r1;
                c.col = m->c1;
                c.text = rowAt.count(m->r1) && colAt.count(m->c1);
                for (const auto& [line, at] : rowAt)
                    if (line >= m->r1 && line <= m->r2) {
                        c.y0 = std::min(c.y0, ys[at]);
                        c.y1 = std::max(c.y1, ys[at + 1]);
                    }
                for (const auto& [line, at] : colAt)
                    if (line >= m->c1 && line <= m->c2) {
                        c.x0 = std::min(c.x0, xs[at]);
                        c.x1 = std::max(c.x1, xs[at + 1]);
                    }
            } else if (const double w = textWidth(row, col); w > 0) {
                if ((c.run = ws.RunOver(row, col, w, margin, [&](int other) { return width(j, other); }))) {
                    c.run->x0 += c.x0;
                    c.run->x1 += c.x0;
                    c.run->textX += c.x0;
                }
            }
            out.push_back(c);
        }
        // The grid lines within a run are covered by its text.
        for (size_t a = rowFirst; a < out.size(); ++a)
            if (const std::optional<Worksheet::TextRun>& run = out[a].run)
                for (size_t b = rowFirst; b < out.size(); ++b) {
                    PrintedCell& c = out[b];
                    if (c.merged)
                        continue;
                    c.coveredLeft = c.coveredLeft || (run->x0 < c.x0 && c.x0 < run->x1);
                    c.coveredRight = c.coveredRight || (run->x0 < c.x1 && c.x1 < run->x1);
                }
    }
    return out;
}

std::pair<size_t, size_t> ShownChars(size_t count, const std::function<double(size_t)>& prefixWidth, double start, double from,
                                     double to)
{
    // The first character that ends after `from`, and the first that starts at `to` or later.
    auto firstWhere = [&](auto pred) {
        size_t lo = 0, hi = count;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (pred(mid))
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    const size_t first = firstWhere([&](size_t i) { return start + prefixWidth(i + 1) > from; });
    const size_t end = firstWhere([&](size_t i) { return start + prefixWidth(i) >= to; });
    return first < end ? std::pair{first, end} : std::pair<size_t, size_t>{0, 0};
}

double PrintedPos(const std::vector<int>& lines, const std::vector<double>& starts, const std::function<double(int)>& size,
                  double v)
{
    if (lines.empty())
        return 0;
    const double whole = std::floor(v);
    const int line = static_cast<int>(whole) + 1;
    const double frac = v - whole;
    const auto it = std::lower_bound(lines.begin(), lines.end(), line);
    if (it != lines.end() && *it == line) {
        const size_t k = static_cast<size_t>(it - lines.begin());
        return starts[k] + frac * size(line);
    }
    if (it == lines.begin()) {
        double at = starts.front();
        for (int m = line; m < lines.front(); ++m)
            at -= size(m);
        return at + frac * size(line);
    }
    if (it == lines.end()) {
        double at = starts.back() + size(lines.back());
        for (int m = lines.back() + 1; m < line; ++m)
            at += size(m);
        return at + frac * size(line);
    }
    return starts[static_cast<size_t>(it - lines.begin())];
}

} // namespace kel::sheet
