#pragma once
// A statistics table as plain data: cell texts and looks, column widths, row heights, merge
// rules and the header facts the sort tools need. Every statistics table is built as one of
// these by a pure function of the results; the statistics window's grid, the HTML and printed
// reports and the spreadsheet paste all render the same model.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kel {

// Colours as the program stores them: the lowest byte is red (0x00BBGGRR).
namespace colour {
inline constexpr uint32_t Black = 0;
inline constexpr uint32_t Red = 255;          // FF0000
inline constexpr uint32_t Green = 65280;      // 00FF00
inline constexpr uint32_t Yellow = 65535;     // FFFF00
inline constexpr uint32_t Blue = 16711680;    // 0000FF
inline constexpr uint32_t Silver = 12632256;  // C0C0C0
inline constexpr uint32_t White = 16777215;   // FFFFFF
inline constexpr int RedOf(uint32_t c) { return c & 0xFF; }
inline constexpr int GreenOf(uint32_t c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(uint32_t c) { return (c >> 16) & 0xFF; }
} // namespace colour

// Horizontal and vertical placement, numbered as the grid codes them (4 = centre both ways).
// General puts numbers to the right and text to the left.
enum class CellAlign : uint8_t {
    LeftTop = 0, LeftCenter, LeftBottom,
    CenterTop, CenterCenter, CenterBottom,
    RightTop, RightCenter, RightBottom,
    General,
};

// What a cell looks like. An unset colour or alignment means the grid's own default; an unset
// alignment falls back to the column's.
struct CellLook {
    std::optional<uint32_t> back;
    std::optional<uint32_t> fore;
    std::optional<CellAlign> align;
    bool bold = false;
    bool operator==(const CellLook&) const = default;
};

struct Cell {
    std::string text; // UTF-8
    CellLook look;
    // A bar drawn behind the text from the cell's left edge: the share (0 to 100) of the cell's
    // width it fills; unset draws no bar.
    std::optional<int> flood;
    bool operator==(const Cell&) const = default;
};

// One block of equal neighbouring cells drawn as one.
struct CellSpan {
    int row = 0, col = 0, rows = 1, cols = 1;
    bool operator==(const CellSpan&) const = default;
};

class TableModel {
public:
    // Column width that follows the longest text of the column.
    static constexpr int kAutoWidth = -1;
    // Row height of the grid's own default.
    static constexpr int kDefaultHeight = -1;

    TableModel() = default;
    TableModel(int rows, int cols) { resize(rows, cols); }

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    // Keeps the cells that stay inside; new cells are empty and take the band look (below).
    void resize(int rows, int cols);

    // Rows and columns at the top and left that stay in view and hold headings.
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixed(int rows, int cols) { fixedRows_ = rows; fixedCols_ = cols; }

    // The look every cell of the first `rows` rows and the first `cols` columns gets when it is
    // created (a table's heading band), so a layout that grows the grid keeps its headings.
    void setBandLook(int rows, int cols, const CellLook& look);

    const Cell& cell(int r, int c) const { return cells_[index(r, c)]; }
    Cell& cell(int r, int c) { return cells_[index(r, c)]; }
    const std::string& text(int r, int c) const { return cell(r, c).text; }
    void setText(int r, int c, std::string text) { cell(r, c).text = std::move(text); }

    // The look of the block from (r1, c1) to (r2, c2), corners included; an unset part of
    // `look` leaves that part of the cells as it is.
    void paint(int r1, int c1, int r2, int c2, const CellLook& look);
    void setColours(int r, int c, uint32_t back, uint32_t fore);
    void setBold(int r, int c, bool bold) { cell(r, c).look.bold = bold; }

    // Column width in twips: kAutoWidth sizes to contents, 0 hides the column.
    int colWidth(int c) const { return colWidth_[c]; }
    void setColWidth(int c, int twips) { colWidth_[c] = twips; }
    bool colHidden(int c) const { return colWidth_[c] == 0; }
    std::optional<CellAlign> colAlign(int c) const { return colAlign_[c]; }
    void setColAlign(int c, CellAlign a) { colAlign_[c] = a; }
    // The alignment a cell is drawn with: its own, else its column's, else General.
    CellAlign alignmentAt(int r, int c) const;

    // Row height in twips: kDefaultHeight the grid's own, 0 hides the row.
    int rowHeight(int r) const { return rowHeight_[r]; }
    void setRowHeight(int r, int twips) { rowHeight_[r] = twips; }
    bool rowHidden(int r) const { return rowHeight_[r] == 0; }

    // Merging: equal neighbouring texts in a mergeable row merge across it, in a mergeable
    // column down it. Mode 0 merges nothing.
    bool mergeRow(int r) const { return mergeRow_[r]; }
    bool mergeCol(int c) const { return mergeCol_[c]; }
    void setMergeRow(int r, bool on) { mergeRow_[r] = on; }
    void setMergeCol(int c, bool on) { mergeCol_[c] = on; }
    int mergeMode() const { return mergeMode_; }
    void setMergeMode(int mode) { mergeMode_ = mode; }
    // When above 0, only cells of the first `rows` rows merge (headings merge, figures stay apart).
    void setMergeHeadRows(int rows) { mergeHeadRows_ = rows; }
    // The merged blocks under the current rules (each at least two cells).
    std::vector<CellSpan> mergedSpans() const;

    // True when no cell of column c in rows r1..r2 holds text.
    bool columnEmpty(int c, int r1, int r2) const;

    // The rows are named figures (a list of counters, each shown whatever its value): the reports
    // keep every row the table shows, also one whose figures are all empty. Other tables leave
    // out of the reports the rows that hold no figure (the unused counts of a count table).
    bool everyRowReported() const { return everyRowReported_; }
    void setEveryRowReported(bool on) { everyRowReported_ = on; }

    bool operator==(const TableModel&) const = default;

private:
    size_t index(int r, int c) const;
    CellLook newCellLook(int r, int c) const;

    int rows_ = 0, cols_ = 0;
    int fixedRows_ = 0, fixedCols_ = 0;
    int bandRows_ = 0, bandCols_ = 0;
    CellLook bandLook_;
    std::vector<Cell> cells_;
    std::vector<int> colWidth_;
    std::vector<std::optional<CellAlign>> colAlign_;
    std::vector<int> rowHeight_;
    std::vector<bool> mergeRow_;
    std::vector<bool> mergeCol_;
    int mergeMode_ = 0;
    int mergeHeadRows_ = 0;
    bool everyRowReported_ = false;
};

} // namespace kel
