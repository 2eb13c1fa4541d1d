#include "sheet/printlayout.h"

#include <algorithm>
#include <cmath>

namespace kel::sheet {

namespace {

// The lines [first, last] cut into pieces of at most `fit` lines, a piece also ending before
// every break; hidden lines and the title lines are left out. A page takes at least one line even
// when none fits.
std::vector<std::vector<int>> Cut(int first, int last, int fit, const std::vector<int>& breaks,
                                  bool (Worksheet::*hidden)(int) const, const Worksheet& ws,
                                  const std::optional<std::pair<int, int>>& titles)
{
    std::vector<std::vector<int>> pieces(1);
    for (int v = first; v <= last; ++v) {
        if ((ws.*hidden)(v) || (titles && v >= titles->first && v <= titles->second))
            continue;
        const bool atBreak = std::binary_search(breaks.begin(), breaks.end(), v);
        if (!pieces.back().empty() && (atBreak || static_cast<int>(pieces.back().size()) >= fit))
            pieces.emplace_back();
        pieces.back().push_back(v);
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
    if (ws.PrintArea)
        area = *ws.PrintArea;
    // The titles repeated on a page are those that fit above (or beside) one line of the page's
    // own: more would run off the page, and copying them all into every page would make the
    // layout grow with the title lines times the lines.
    const int rowsPerPage = std::max(1, m.pageHeight / std::max(1, m.rowHeight));
    const int colsPerPage = std::max(1, m.pageWidth / std::max(1, m.colWidth));
    auto titlesShown = [](const std::optional<std::pair<int, int>>& titles, bool (Worksheet::*hidden)(int) const,
                          const Worksheet& ws, int perPage) {
        std::vector<int> out;
        if (titles)
            for (int v = titles->first; v <= titles->second && static_cast<int>(out.size()) < perPage - 1; ++v)
                if (!(ws.*hidden)(v))
                    out.push_back(v);
        return out;
    };
    const std::vector<int> titleRows = titlesShown(ws.PrintTitleRows, &Worksheet::RowHidden, ws, rowsPerPage);
    const std::vector<int> titleCols = titlesShown(ws.PrintTitleCols, &Worksheet::ColHidden, ws, colsPerPage);
    const int rowFit = rowsPerPage - static_cast<int>(titleRows.size());
    const int colFit = colsPerPage - static_cast<int>(titleCols.size());
    const auto rowPieces = Cut(area.r1, area.r2, rowFit, ws.RowBreaks, &Worksheet::RowHidden, ws, ws.PrintTitleRows);
    const auto colPieces = Cut(area.c1, area.c2, colFit, ws.ColBreaks, &Worksheet::ColHidden, ws, ws.PrintTitleCols);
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
