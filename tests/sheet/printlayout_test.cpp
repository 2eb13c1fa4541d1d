// Printed pages of a worksheet: the print area cut to the page and at the page breaks, with the
// title rows and columns on every page and hidden rows left out.
#include <gtest/gtest.h>

#include <algorithm>

#include "sheet/printlayout.h"

namespace kel::sheet {
namespace {

TEST(PrintLayout, PagesOfThePrintAreaRepeatTheTitles)
{
    Worksheet ws;
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 6; ++c)
            ws.SetNumber(r, c, r * 10 + c);
    PageMetrics m;
    m.rowHeight = 10;
    m.colWidth = 10;
    m.pageHeight = 100; // ten rows
    m.pageWidth = 40;   // four columns
    struct Case {
        const char* what;
        std::optional<Range> area;
        std::optional<std::pair<int, int>> titleRows, titleCols;
        std::vector<int> rowBreaks, hidden;
        size_t pages;
        std::vector<int> firstRows, lastRows; // of each page, title rows included
    };
    const Case cases[] = {
        {"used area, no titles", {}, {}, {}, {}, {}, 8, {1, 11, 21, 31, 1, 11, 21, 31}, {10, 20, 30, 40, 10, 20, 30, 40}},
        {"area B3:D30 with title row 1", Range{3, 2, 30, 4}, std::pair{1, 1}, {}, {}, {}, 4, {1, 1, 1, 1}, {11, 20, 29, 30}},
        {"area with two title rows, column A repeated", Range{3, 2, 20, 6}, std::pair{1, 2}, std::pair{1, 1}, {}, {}, 6,
         {1, 1, 1, 1, 1, 1}, {10, 18, 20, 10, 18, 20}},
        {"a break at row 5, row 7 hidden", Range{1, 1, 15, 4}, {}, {}, {5}, {7}, 2, {1, 5}, {4, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet w = ws;
        w.PrintArea = c.area;
        w.PrintTitleRows = c.titleRows;
        w.PrintTitleCols = c.titleCols;
        w.RowBreaks = c.rowBreaks;
        for (int r : c.hidden)
            w.SetRowsHidden(r, r, true);
        const std::vector<PrintPage> pages = PaginateSheet(w, m);
        ASSERT_EQ(pages.size(), c.pages);
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].rows.front(), c.firstRows[i]) << "page " << i + 1;
            EXPECT_EQ(pages[i].rows.back(), c.lastRows[i]) << "page " << i + 1;
            EXPECT_LE(pages[i].rows.size() * m.rowHeight, static_cast<size_t>(m.pageHeight));
            EXPECT_LE(pages[i].cols.size() * m.colWidth, static_cast<size_t>(m.pageWidth));
            if (c.titleCols) {
                EXPECT_EQ(pages[i].cols.front(), 1);
            }
            for (int r : c.hidden)
                EXPECT_EQ(std::count(pages[i].rows.begin(), pages[i].rows.end(), r), 0);
        }
    }
}

// Title rows covering nearly the whole sheet: each page repeats only the titles that fit above
// one row of its own, so the pages stay on the paper and their number and size grow with the
// rows alone.
TEST(PrintLayout, TitlesLongerThanThePageAreCutToFit)
{
    Worksheet ws;
    ws.SetNumber(kMaxRows, 8, 1);
    ws.SetRowsHidden(3, 3, true);
    ws.PrintTitleRows = std::pair{1, 16000};
    ws.PrintTitleCols = std::pair{1, 6};
    PageMetrics m;
    m.rowHeight = 10;
    m.colWidth = 10;
    m.pageHeight = 500; // 50 rows
    m.pageWidth = 40;   // 4 columns
    const std::vector<PrintPage> pages = PaginateSheet(ws, m);
    // Rows 16001 to 16384 one to a page, across columns 7 and 8 one to a page.
    ASSERT_EQ(pages.size(), size_t{384} * 2);
    std::vector<int> seen;
    for (const PrintPage& p : pages) {
        ASSERT_EQ(p.titleRows, 49);
        ASSERT_EQ(p.rows.size(), 50u);
        EXPECT_EQ(p.rows[2], 4) << "the hidden title row is left out";
        EXPECT_EQ(p.rows[48], 50);
        ASSERT_EQ(p.titleCols, 3);
        ASSERT_EQ(p.cols.size(), 4u);
        if (p.cols.back() == 7)
            seen.push_back(p.rows.back());
    }
    ASSERT_EQ(seen.size(), 384u);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 16001 + static_cast<int>(i));
}

TEST(PrintLayout, DrawingObjectsWidenTheUsedAreaAndFallOnThePrintedLines)
{
    // Without a print area the printed area reaches the objects, even past the used cells.
    Worksheet ws;
    ws.SetNumber(2, 2, 1);
    DrawObject o;
    o.kind = ObjectKind::Rectangle;
    o.points = {{1, 1}, {4.5, 6.25}};
    ws.Objects.Add(o);
    PageMetrics m;
    m.pageHeight = m.pageWidth = 10000;
    std::vector<PrintPage> pages = PaginateSheet(ws, m);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rows.back(), 7);
    EXPECT_EQ(pages[0].cols.back(), 5);
    // A print area holds: the object is cut at its edge when printed.
    ws.PrintArea = Range{1, 1, 2, 2};
    pages = PaginateSheet(ws, m);
    EXPECT_EQ(pages[0].rows.back(), 2);

    // Rows 3..5 printed at 100, 110, 120 (each 10 high); row 4 hidden would have size 0.
    const auto size = [](int line) { return line == 7 ? 0.0 : 10.0; };
    const std::vector<int> lines{3, 4, 5};
    const std::vector<double> starts{100, 110, 120};
    const struct {
        double v, pos;
    } cases[] = {
        {2.0, 100}, {2.5, 105}, {4.25, 122.5}, // on the printed rows
        {0.5, 85},  {1.0, 90},                 // before them: running on upwards
        {5.0, 130}, {6.5, 140}, {7.5, 145},    // after them, row 7 taking no room
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PrintedPos(lines, starts, size, c.v), c.pos) << c.v;
    // A line left out between printed ones (a title row printed elsewhere) falls at the next one.
    EXPECT_DOUBLE_EQ(PrintedPos({1, 2, 5}, {0, 10, 20}, size, 3.5), 20);
}

// Texts on a printed page as on screen: a text too long for its cell runs over the empty cells
// beside it on the page and is cut by one that holds something; a merged range prints as one box.
// Columns 1 to 5 printed 10 wide from 0, a margin of 1, each character of a text 4 wide.
TEST(PrintLayout, TextsRunOverEmptyCellsAndMergedRangesPrintAsOneBox)
{
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> entries;
        const char* cell; // the cell looked at
        int align = kAlignGeneral;
        std::vector<int> cols{1, 2, 3, 4, 5}; // the page's columns
        std::optional<Range> merged;
        // Expected: the box, and where a text that runs over may be drawn and starts (none: it
        // prints within its box).
        double x0, x1;
        std::optional<Worksheet::TextRun> run;
    };
    const Case cases[] = {
        {"runs over empty cells as far as it needs", {{"A1", "A long text"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, {}, 0, 10,
         Worksheet::TextRun{0, 50, 1}},
        {"cut by a cell that holds something", {{"A1", "A long text"}, {"C1", "5"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, {}, 0, 10,
         Worksheet::TextRun{0, 20, 1}},
        {"cut by an empty text", {{"A1", "A long text"}, {"B1", "=\"\""}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, {}, 0, 10,
         Worksheet::TextRun{0, 10, 1}},
        {"stops where it has room", {{"A1", "Longer"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, {}, 0, 10, Worksheet::TextRun{0, 30, 1}},
        {"aligned right it runs to the left", {{"E1", "Right side text"}}, "E1", kAlignRight, {1, 2, 3, 4, 5}, {}, 40, 50,
         Worksheet::TextRun{0, 50, -11}},
        {"centred it runs both ways", {{"C1", "centred text"}}, "C1", kAlignCenter, {1, 2, 3, 4, 5}, {}, 20, 30,
         Worksheet::TextRun{0, 50, 1}},
        {"a hidden column is passed over", {{"A1", "A long text"}}, "A1", kAlignGeneral, {1, 3, 4, 5}, {}, 0, 10,
         Worksheet::TextRun{0, 40, 1}},
        {"the page's last column ends it", {{"A1", "A long text"}}, "A1", kAlignGeneral, {1, 2}, {}, 0, 10, Worksheet::TextRun{0, 20, 1}},
        {"a merged range is one box", {{"A1", "A long text"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, Range{1, 1, 1, 3}, 0, 30, {}},
        {"a merged range stops a text", {{"A1", "A long text"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, Range{1, 2, 1, 3}, 0, 10,
         Worksheet::TextRun{0, 10, 1}},
        {"a number does not run over", {{"A1", "123456789012"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, {}, 0, 10, {}},
        {"a text that fits stays in its cell", {{"A1", "Ok"}}, "A1", kAlignGeneral, {1, 2, 3, 4, 5}, {}, 0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws;
        for (const auto& [ref, entry] : c.entries)
            ws.SetEntry(ParseRef(ref)->first, ParseRef(ref)->second, entry);
        const int row = ParseRef(c.cell)->first, col = ParseRef(c.cell)->second;
        ws.ChangeFormat({row, col, row, col}, [&](CellFormat& f) { f.hAlign = c.align; });
        if (c.merged) {
            ASSERT_TRUE(ws.AddMerged(*c.merged));
        }
        for (int k = 1; k <= 5; ++k)
            if (std::find(c.cols.begin(), c.cols.end(), k) == c.cols.end() && c.cols.back() > k)
                ws.SetColsHidden(k, k, true);
        PrintPage pg;
        pg.rows = {1};
        pg.cols = c.cols;
        std::vector<double> xs{0}, ys{0, 20};
        for (size_t j = 0; j < c.cols.size(); ++j)
            xs.push_back(xs.back() + 10);
        const std::vector<PrintedCell> cells =
            PageCells(ws, pg, xs, ys, 1, [&](int r, int k) { return 4.0 * static_cast<double>(ws.Text(r, k).size()); });
        const auto it = std::find_if(cells.begin(), cells.end(), [&](const PrintedCell& p) { return p.row == row && p.col == col; });
        ASSERT_NE(it, cells.end());
        EXPECT_TRUE(it->text);
        EXPECT_EQ(it->merged, c.merged && c.merged->r1 == row && c.merged->c1 == col);
        EXPECT_DOUBLE_EQ(it->x0, c.x0);
        EXPECT_DOUBLE_EQ(it->x1, c.x1);
        ASSERT_EQ(it->run.has_value(), c.run.has_value());
        if (c.run) {
            EXPECT_DOUBLE_EQ(it->run->x0, c.run->x0);
            EXPECT_DOUBLE_EQ(it->run->x1, c.run->x1);
            EXPECT_DOUBLE_EQ(it->run->textX, c.run->textX);
        }
        // One box for each merged range, none of its other cells on its own; no grid line inside a
        // text that runs over.
        size_t boxes = c.cols.size();
        if (c.merged)
            boxes -= static_cast<size_t>(c.merged->c2 - c.merged->c1);
        EXPECT_EQ(cells.size(), boxes);
        for (const PrintedCell& p : cells) {
            const bool inside = it->run && p.x1 > it->run->x0 && p.x1 < it->run->x1;
            EXPECT_EQ(p.coveredRight, inside) << "right edge at " << p.x1;
        }
    }
}

// Without a print area, the area printed takes in the empty columns that a text runs over, so
// that the page shows the whole text as the screen does.
TEST(PrintLayout, TheAreaPrintedTakesInTheColumnsTextsRunOver)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "A long text"); // 44 wide: over B to E
    ws.SetEntry(2, 1, "Short");
    ws.SetNumber(3, 2, 1);
    PageMetrics m;
    m.rowHeight = 10;
    m.colWidth = 10;
    m.pageHeight = m.pageWidth = 1000;
    m.margin = 1;
    m.textWidth = [&](int r, int c) { return 4.0 * static_cast<double>(ws.Text(r, c).size()); };
    EXPECT_EQ(PaginateSheet(ws, m).front().cols.back(), 5);
    ws.PrintArea = Range{1, 1, 3, 2}; // a print area holds
    EXPECT_EQ(PaginateSheet(ws, m).front().cols.back(), 2);
    ws.PrintArea.reset();
    ws.SetNumber(1, 3, 7); // the run stops before C1
    EXPECT_EQ(PaginateSheet(ws, m).front().cols.back(), 3);
}

// The characters a cut shows of a text of ten characters 10 wide each: those it passes through
// show, those wholly outside it do not.
TEST(PrintLayout, ACutShowsTheCharactersItReaches)
{
    const struct {
        const char* what;
        double start, from, to;
        std::pair<size_t, size_t> shown;
    } cases[] = {
        {"whole", 5, 0, 200, {0, 10}},
        {"cut on the right within the fourth", 5, 0, 40, {0, 4}},
        {"cut on the right at the fourth's start", 5, 0, 35, {0, 3}},
        {"cut on the left within the third", -20, 5, 200, {2, 10}},
        {"cut on the left at the third's start", -20, 0, 200, {2, 10}},
        {"cut both ways", -20, 5, 40, {2, 6}},
        {"before the cut", -200, 0, 50, {0, 0}},
        {"after it", 60, 0, 50, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownChars(10, [](size_t n) { return 10.0 * static_cast<double>(n); }, c.start, c.from, c.to), c.shown);
    }
}

} // namespace
} // namespace kel::sheet
