#pragma once
// How a worksheet falls onto printed pages: the print area (or the used cells), cut at the page
// breaks and wherever the next row or column would not fit, with the print-title rows and
// columns repeated on every page (as many of them as leave room for one line of the page's own). Hidden rows and columns are not printed. Pages run down the
// sheet first, then across. Without a print area, the area printed reaches as far as the cells
// used, the texts running over beside them and the drawing objects. Sizes are in any one unit (the printer's pixels, say).
#include <functional>
#include <optional>
#include <utility>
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
    // The width of a cell's text as printed (0 for none) and the room kept at either side of a
    // text: where given, the area printed without a print area takes in the columns that the
    // texts of the used cells run over (Worksheet::RunOver).
    std::function<double(int, int)> textWidth;
    double margin = 0;
};

std::vector<PrintPage> PaginateSheet(const Worksheet& ws, const PageMetrics& m);

// A cell as a printed page shows it: its box, what of its grid a text covers, and where its text
// goes. Texts print as the screen shows them: a merged range as one box, the text of its top-left
// cell aligned in it; a text too long for its cell running over the empty cells beside it on the
// page (Worksheet::RunOver).
struct PrintedCell {
    int row = 0, col = 0; // the cell, or the top-left cell of a merged range
    // The box: the cell, or the cells of the merged range that the page prints.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool merged = false;
    // Whether the cell's text prints here: a merged range's on the page that prints its top-left
    // cell only.
    bool text = true;
    // A text that runs over: drawn from textX on and cut to x0 to x1 of `run`, in page units.
    std::optional<Worksheet::TextRun> run;
    // Whether a text runs over the box's left or right edge, where no grid line is printed.
    bool coveredLeft = false, coveredRight = false;
};

// The cells of page `pg`, row by row: `xs` and `ys` are the edges of its columns and rows in page
// units (one more than its lines, from the left and top edges of the first), `margin` the room
// kept at either side of a text, and `textWidth(row, col)` the width of a cell's text as printed
// (0 for none).
std::vector<PrintedCell> PageCells(const Worksheet& ws, const PrintPage& pg, const std::vector<double>& xs,
                                   const std::vector<double>& ys, double margin,
                                   const std::function<double(int, int)>& textWidth);

// The characters of a one-line text that show when it is drawn from `start` and cut to `from` ..
// `to`: `prefixWidth(i)` is the width of its first i of `count` characters. Gives the first
// character shown and one past the last (a character the cut passes through shows in part); an
// empty span when none shows. The page prints these characters only, where the screen shows them.
std::pair<size_t, size_t> ShownChars(size_t count, const std::function<double(size_t)>& prefixWidth, double start, double from,
                                     double to);

// Where sheet coordinate `v` (in sheet units, as the drawing objects keep them) falls along one
// axis of a printed page: `lines` are the rows (or columns) printed side by side, in order, line
// lines[k] starting at starts[k]; `size` gives any line's printed size (0 for a hidden one).
// Positions before the first and after the last printed line run on beyond them, so that an
// object reaching past the page is cut at its edge; a position within lines left out between
// printed ones falls at the start of the next printed line.
double PrintedPos(const std::vector<int>& lines, const std::vector<double>& starts, const std::function<double(int)>& size,
                  double v);

} // namespace kel::sheet
