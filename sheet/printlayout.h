#pragma once
// How a worksheet falls onto printed pages: the print area (or the used cells), cut at the page
// breaks and wherever the next row or column would not fit, with the print-title rows and
// columns repeated on every page. Hidden rows and columns are not printed. Pages run down the
// sheet first, then across. Sizes are in any one unit (the printer's pixels, say).
#include <vector>

#include "sheet/worksheet.h"

namespace kel::sheet {

struct PrintPage {
    std::vector<int> rows, cols; // title rows (columns) first, then the page's own
    int titleRows = 0, titleCols = 0;
};

struct PageMetrics {
    int pageWidth = 0, pageHeight = 0;
    int rowHeight = 20, colWidth = 72;
};

std::vector<PrintPage> PaginateSheet(const Worksheet& ws, const PageMetrics& m);

} // namespace kel::sheet
