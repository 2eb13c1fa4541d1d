#pragma once
// The print control every report draws through: a small vocabulary (document name, header and
// footer, fonts, alignment, paragraphs, table strings, pictures, page breaks) laid out at once
// onto pages of drawing operations (text, lines, boxes, pictures) in twips. It records both what
// the report asked for (`calls`, the stream the report tests compare) and what ends up on each
// page (`pages`, replayed by the painter back end onto the preview, the printer or a PDF).
//
// Layout rules of this layer (the reports leave them to it):
// - Text is measured with a fixed width table of the report font, so the same calls always give
//   the same pages; the painter fits each laid-out line into its box.
// - Paragraphs and table cells wrap at word boundaries (a word wider than its box breaks after a
//   "/" or "-" inside it). A table cell never cuts a word: it first gives up some of its padding;
//   the first row of a grid widens its columns into the room the page leaves beside the table;
//   a word still wider than its column is set in a smaller font (down to kMinCellPoints). Only a
//   paragraph word wider than the whole page, or a cell word wider than its column even at the
//   smallest font, is cut. A line that does not fit on the page starts the next one, so nothing
//   is drawn past the bottom margin.
// - Alignment code 0 is left, 1 centred, 2 right; tables are placed on the page by the same code.
// - A table string's last row is taken whether or not it ends with ";"; cells beyond the column
//   format get columns of the last column's width; a table wider than the printable width is
//   narrowed to it, all columns in proportion.
// - A heading table may join the equal neighbouring texts of each of its rows into one cell that
//   spans their columns (`tableHeading` with `joinEqual`): a group heading over the columns it
//   heads, as the grids on screen draw it. Blank cells are never joined.
// - A table with lines (border code 7) that continues on a new page repeats its heading: the
//   rows handed over as heading rows (`tableHeading`), every one of them, or else the first row
//   of the grid it belongs to. Consecutive tables with the same column format and no other output
//   between them form one grid (the reports hand a heading over as a table of its own). A grid's
//   heading rows stay on one page with the first kKeepRows rows under them (with the bold heading
//   lines above them): when they do not fit, all of them start the next page together.
// - Bold paragraph lines are headings: a heading (with the empty lines after it) is never the last
//   thing on a page; when the output after it starts a new page, the heading moves there with it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace kel::rep {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct FontSpec {
    std::string name = "Arial";
    int points = 40;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

enum class HAlign { Left, Centre, Right };

// One drawing operation of a page.
struct DrawOp {
    enum Kind { Text, Line, Box, Picture } kind = Text;
    Rect r;              // Text/Box/Picture: the box; Line: from (x, y) to (x + w, y + h)
    std::string text;    // Text: one laid-out line; Picture: the picture's name
    FontSpec font;       // Text
    HAlign align = HAlign::Left;
};

struct Page {
    int width = 0, height = 0; // twips, as oriented
    std::vector<DrawOp> ops;
};

// One call of the vocabulary, as the report made it.
struct Call {
    std::string op;   // e.g. "font.size", "paragraph", "table"
    std::string arg;
    bool heading = false; // a table of heading rows (`tableHeading`)
    bool joined = false;  // equal neighbouring texts of its rows are one cell (`joinEqual`)
    // A table given cell by cell (`tableCells`): its format entries, then its rows. `arg` then
    // holds the cells joined as a table string, for reading only.
    std::vector<std::vector<std::string>> cells;
};

struct ParsedTable;

// Paper and printer figures the layout needs.
struct PageSetup {
    int paperWidth = 12240, paperHeight = 15840; // portrait letter, twips
    int marginLeft = 1080, marginTop = 1000, marginRight = 770, marginBottom = 770;
    double twipsPerDotX = 4.8, twipsPerDotY = 4.8; // the printer's twips per pixel (300 dpi)
    int orientation = 0; // the page set-up's: 0 portrait, 1 landscape (a report may set its own)
};

// The report logo in screen pixels (drawn by the painter back end).
inline constexpr int kLogoWidth = 120, kLogoHeight = 36;

// Rows of a grid kept on the page of its heading row (fewer when the grid has fewer).
inline constexpr int kKeepRows = 3;
// The smallest font a table cell steps down to so that none of its words is cut, in points.
inline constexpr int kMinCellPoints = 5;

class ReportDocument {
public:
    explicit ReportDocument(PageSetup setup = {});

    // Target and document.
    void setPreview(bool preview);
    bool preview() const { return preview_; }
    void setDocumentName(const std::string& name);
    const std::string& documentName() const { return docName_; }
    // The title the document carries when printed (the print job's and a PDF file's title, the
    // name a PDF file is offered under): the report's own, else the document name.
    void setTitle(const std::string& title) { title_ = title; }
    const std::string& title() const { return title_.empty() ? docName_ : title_; }
    void setHeader(const std::string& s);
    void setFooter(const std::string& s);
    void setHeaderFooterSize(int points);
    void setHeaderFooterBold(bool bold);
    void setOrientation(int o); // 0 portrait, 1 landscape
    int orientation() const { return orientation_; }
    // The number the frame gives the first page (1 unless the document continues a print that
    // already holds pages); set before the document is drawn.
    void setFirstPageNumber(int number) { firstPage_ = std::max(1, number); }
    int firstPageNumber() const { return firstPage_; }
    // Starts a document (discarding whatever the last one drew). The failure state is nonzero
    // when it could not start; `failNextStart` makes the next start fail (no printer and the like).
    void startDoc();
    int error() const { return error_; }
    void failNextStart(int code = 1) { failNext_ = code; }
    void newPage();
    // Ends the document; ending one that is not open (never started, abandoned, ended) does nothing.
    void endDoc();
    void abandonDoc();
    bool open() const { return open_; }
    bool ended() const { return ended_; }
    int endCount() const { return endCount_; } // documents ended since construction

    // Settings that apply to what follows.
    void setFontName(const std::string& name);
    void setFontSize(int points);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setTextAlign(int code);
    void setTableBorder(int code);
    // The layout default that reports set to 3 right after starting: the cell padding, in points.
    void setLayoutDefault(int value);
    const FontSpec& font() const { return font_; }

    // Position and page figures (twips).
    void setCurrentY(int twips);
    int currentY() const { return y_; }
    int pageWidth() const;
    int pageHeight() const;
    int marginRight() const { return setup_.marginRight; }
    int marginBottom() const { return setup_.marginBottom; }
    double twipsPerDotX() const { return setup_.twipsPerDotX; }
    double twipsPerDotY() const { return setup_.twipsPerDotY; }

    // Output.
    void paragraph(const std::string& text);
    void table(const std::string& tableString);
    // The same table given cell by cell: the column format entries ("^600") and the rows. A cell
    // is taken whole, so its text may hold ";" and "|".
    void tableCells(const std::vector<std::string>& format, const std::vector<std::vector<std::string>>& rows);
    // A table whose rows are heading rows of the grid they start (or continue, while no body row
    // has come yet): a grid continued on a new page repeats all of its heading rows. Recorded as a
    // table call marked as heading. With `joinEqual` the equal neighbouring texts of each row (not
    // blank) are drawn as one cell spanning their columns.
    void tableHeading(const std::string& tableString, bool joinEqual = false);
    void picture(const std::string& name, const Rect& r);

    // What was recorded.
    const std::vector<Call>& calls() const { return calls_; }
    const std::vector<Page>& pages() const { return pages_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The calls, one a line ("op arg", line breaks in texts written \r and \n); the pages'
    // operations, one a line under "page n".
    std::string DumpCalls() const;
    std::string DumpPages() const;
    // The document as HTML (header, paragraphs and tables; the copy the preview keeps on disk).
    std::string Html() const;

private:
    struct Row {
        std::vector<std::string> cells;
        FontSpec font;
        bool joined = false; // equal neighbouring texts are one cell
    };
    // The cells of a row as drawn over `columns` columns: the first column and the number of
    // columns of each (more than one where a joined row's equal texts span them).
    struct Span {
        size_t first = 0, count = 1;
    };
    static std::vector<Span> Spans(const Row& row, size_t columns);
    struct Grid {
        std::string format;
        std::vector<int> widths;
        std::vector<HAlign> aligns;
        int left = 0;
        bool lines = false;
        std::vector<Row> headings; // the heading rows, repeated on every page the grid continues on
        bool bodyStarted = false;  // a row that is not a heading has been laid out
        int rowsAfterHeading = 0;  // rows laid out under the heading rows on their first page
    };

    void record(const std::string& op, const std::string& arg = {});
    // Lays out a table's rows; `formatKey` tells the grid it belongs to. `headingRows`: the rows
    // are heading rows of the grid.
    void layoutTable(const std::string& formatKey, const ParsedTable& t, bool headingRows = false,
                     bool joinEqual = false);
    void ensurePage();
    void beginPage();
    // A page break the layout makes for output that does not fit: the heading lines that lead up
    // to that output (and a grid's heading row with its first rows) go to the new page with it.
    // True when such a run was carried over.
    bool breakPage();
    void drawFrame(Page& p, int number);
    int bodyTop() const { return setup_.marginTop; }
    int bodyBottom() const { return pageHeight() - setup_.marginBottom; }
    int bodyLeft() const { return setup_.marginLeft; }
    int bodyWidth() const { return pageWidth() - setup_.marginLeft - setup_.marginRight; }
    int lineHeight(const FontSpec& f) const;
    // `repeat`: a heading row laid out again at the top of a page the grid continues on.
    void layoutRow(const Row& row, bool isHeading, bool repeat = false);
    // Lays out lines `from` .. `from + count` of every cell (`spans`, each cell's lines, its text
    // `pads` inside its lines, in its font `fonts`).
    void placeRowChunk(const Row& row, const std::vector<Span>& spans, const std::vector<std::vector<std::string>>& lines,
                       const std::vector<int>& pads, const std::vector<FontSpec>& fonts, size_t from,
                       size_t count, int height);
    // The first row of a grid: its columns widened into the page's spare room so that no word of
    // the row is wider than its column.
    void widenForRow(const Row& row);
    HAlign align() const;

    PageSetup setup_;
    bool preview_ = true;
    std::string docName_, title_, header_, footer_;
    int hfSize_ = 20;
    bool hfBold_ = false;
    int orientation_ = 0;
    int firstPage_ = 1;
    int error_ = 0, failNext_ = 0;
    bool open_ = false, ended_ = false;
    int endCount_ = 0;
    FontSpec font_;
    int alignCode_ = 0;
    int border_ = 7;
    int layoutDefault_ = 3;
    int y_ = 0;
    std::vector<Call> calls_;
    std::vector<Page> pages_;
    // The grid the last output belonged to (empty format: the last output was not a table).
    Grid grid_;
    bool lastWasTable_ = false;
    // The heading lines laid out since the last other output (bold paragraph lines; empty lines
    // between them belong to the run): where on the current page they begin.
    struct HeadingRun {
        bool active = false;
        bool table = false; // the run holds a grid's heading row: it ends with the grid
        size_t op = 0;      // index of its first operation on the last page
        int y = 0;          // its top
    } heading_;
};

// Width of `text` in twips in font `f`, by the layer's width table.
int TextWidth(const std::string& text, const FontSpec& f);
// `text` broken into lines of at most `width` twips.
std::vector<std::string> WrapText(const std::string& text, const FontSpec& f, int width);

// A table string split up: the column format entries ("<800") and the rows' cells. The last row
// is kept whether or not it is ended by ";".
struct ParsedTable {
    std::vector<std::string> format;
    std::vector<std::vector<std::string>> rows;
};
ParsedTable ParseTableString(const std::string& s);

// A header or footer string with "%d" replaced by the page number, split in its left, centre
// and right parts.
struct FrameParts {
    std::string left, centre, right;
};
FrameParts SplitFrame(const std::string& s, int page);

} // namespace kel::rep
