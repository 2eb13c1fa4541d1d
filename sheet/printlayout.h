#pragma once
// How a worksheet falls onto printed pages: the print area (or the used cells), cut at the page
// breaks and wherever the next row or column would not fit, with the print-title rows and
// columns repeated on every page (as many of them as leave room for one line of the page's own). Hidden rows and columns are not printed. Pages run down the
// sheet first, then across. Without a print area, the area printed reaches as far as the cells
// used and the drawing objects. Sizes are in any one unit (the printer's pixels, say).
#include <functional>
#include <vector>

#include "sheet/worksheet.h"

namespace kel::sheet {

struct PrintPage {
    std::vector<int> rows, cols; // title rows (columns) first, then the page's own
    int titleRows = 0, titleCols = 0;
};

struct PageMetrics {
    int pageWidth = 0, pageHeight = 0;
    // The size of a line; each row (column) takes rowSize(row) (colSize(col)) where given.
    int rowHeight = 20, colWidth = 72;
    std::function<int(int)> rowSize, colSize;
};

std::vector<PrintPage> PaginateSheet(const Worksheet& ws, const PageMetrics& m);

// Where sheet coordinate `v` (in sheet units, as the drawing objects keep them) falls along one
// axis of a printed page: `lines` are the rows (or columns) printed side by side, in order, line
// lines[k] starting at starts[k]; `size` gives any line's printed size (0 for a hidden one).
// Positions before the first and after the last printed line run on beyond them, so that an
// object reaching past the page is cut at its edge; a position within lines left out between
// printed ones falls at the start of the next printed line.
double PrintedPos(const std::vector<int>& lines, const std::vector<double>& starts, const std::function<double(int)>& size,
                  double v);

} // namespace kel::sheet
