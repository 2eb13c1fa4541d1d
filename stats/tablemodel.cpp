/*
 * Keeps a table as one row-major vector of cells beside per-row and per-column settings, and
 * resize is what keeps them all in step. The cell accessors go through index, which asserts the
 * range in a debug build. Looks are written straight into the cells, and the band look is also
 * remembered for cells created later. mergedSpans works the blocks out afresh from the current
 * texts on each call.
 */
#include "stats/tablemodel.h"

#include <algorithm>
#include <cassert>

namespace kel {

size_t TableModel::index(int r, int c) const
{
    assert(r >= 0 && r < rows_ && c >= 0 && c < cols_);
    return static_cast<size_t>(r) * cols_ + c;
}

CellLook TableModel::newCellLook(int r, int c) const
{
    return (r < bandRows_ || c < bandCols_) ? bandLook_ : CellLook{};
}

void TableModel::resize(int rows, int cols)
{
    assert(rows >= 0 && cols >= 0);
    // index still computes with the old rows_ and cols_ here, so those two change only at the end.
    // Cell (1, 0) of a three-column table sits at 3 and moves to 4 when a fourth column is added.
    std::vector<Cell> cells(static_cast<size_t>(rows) * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            Cell& to = cells[static_cast<size_t>(r) * cols + c];
            if (r < rows_ && c < cols_)
                to = std::move(cells_[index(r, c)]);
            else
                to.look = newCellLook(r, c);
        }
    cells_ = std::move(cells);
    colWidth_.resize(cols, kAutoWidth);
    colAlign_.resize(cols);
    mergeCol_.resize(cols, false);
    rowHeight_.resize(rows, kDefaultHeight);
    mergeRow_.resize(rows, false);
    rows_ = rows;
    cols_ = cols;
}

void TableModel::setBandLook(int rows, int cols, const CellLook& look)
{
    bandRows_ = rows;
    bandCols_ = cols;
    bandLook_ = look;
    // The whole look is replaced here, bold included, while paint keeps the parts left unset.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            if (r < rows || c < cols)
                cell(r, c).look = look;
}

void TableModel::paint(int r1, int c1, int r2, int c2, const CellLook& look)
{
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c) {
            CellLook& l = cell(r, c).look;
            if (look.back)
                l.back = look.back;
            if (look.fore)
                l.fore = look.fore;
            if (look.align)
                l.align = look.align;
        }
}

void TableModel::setColours(int r, int c, uint32_t back, uint32_t fore)
{
    CellLook& l = cell(r, c).look;
    l.back = back;
    l.fore = fore;
}

CellAlign TableModel::alignmentAt(int r, int c) const
{
    if (const auto& a = cell(r, c).look.align)
        return *a;
    if (colAlign_[c])
        return *colAlign_[c];
    return CellAlign::General;
}

bool TableModel::columnEmpty(int c, int r1, int r2) const
{
    for (int r = r1; r <= r2 && r < rows_; ++r)
        if (!text(r, c).empty())
            return false;
    return true;
}

std::vector<CellSpan> TableModel::mergedSpans() const
{
    std::vector<CellSpan> spans;
    if (mergeMode_ == 0)
        return spans;
    // Marks the cells of the across blocks, so the pass down the columns cannot claim one of them
    // again.
    std::vector<bool> taken(cells_.size(), false);
    const int mergeRows = mergeHeadRows_ > 0 ? std::min(mergeHeadRows_, rows_) : rows_;
    // Across mergeable rows first, then down mergeable columns over what is left.
    for (int r = 0; r < mergeRows; ++r) {
        if (!mergeRow_[r])
            continue;
        for (int c = 0; c < cols_;) {
            int end = c + 1;
            // Texts A, A, B stop at end = 2 and give a block of two columns; an empty text starts
            // no run, so blank neighbours stay apart.
            while (end < cols_ && !text(r, c).empty() && text(r, end) == text(r, c))
                ++end;
            if (end - c > 1) {
                spans.push_back({r, c, 1, end - c});
                for (int k = c; k < end; ++k)
                    taken[index(r, k)] = true;
            }
            c = end;
        }
    }
    for (int c = 0; c < cols_; ++c) {
        if (!mergeCol_[c])
            continue;
        for (int r = 0; r < mergeRows;) {
            int end = r + 1;
            if (!taken[index(r, c)])
                while (end < mergeRows && !taken[index(end, c)] && !text(r, c).empty() &&
                       text(end, c) == text(r, c))
                    ++end;
            if (end - r > 1)
                spans.push_back({r, c, end - r, 1});
            r = end;
        }
    }
    return spans;
}

} // namespace kel
