/*
 * Turns report calls (fonts, paragraphs, tables, pictures) into pages of draw operations placed in
 * twips, and logs the calls beside them. The drawing calls place something only between startDoc
 * and endDoc; outside that they are just logged. Text flows down from y_, which paragraphs and
 * table rows advance and beginPage sets back to the top. grid_ carries a table's columns and
 * heading rows from one table call to the next, and heading_ marks the run of heading output that
 * breakPage takes along to the next page. DumpPages prints the placed operations, while DumpCalls
 * and Html work from the log.
 */
#include "print/document.h"

#include <algorithm>
#include <sstream>

#include "base/text1252.h"

namespace kel::rep {

namespace {

// Advance widths of the report font's printable ASCII characters, thousandths of an em.
constexpr int kWidths[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' ' .. '/'
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556,                               // '0' .. '9'
    278, 278, 584, 584, 584, 556, 1015,                                             // ':' .. '@'
    667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, 667, // 'A' .. 'P'
    778, 722, 667, 611, 722, 667, 944, 667, 667, 611,                               // 'Q' .. 'Z'
    278, 278, 278, 469, 556, 333,                                                   // '[' .. '`'
    556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, 556, // 'a' .. 'p'
    556, 333, 500, 278, 556, 500, 722, 500, 500, 500,                               // 'q' .. 'z'
    334, 260, 334, 584};                                                            // '{' .. '~'

std::string Num(int v) { return std::to_string(v); }

std::string FontText(const FontSpec& f)
{
    return f.name + " " + Num(f.points) + (f.bold ? " bold" : "") + (f.italic ? " italic" : "");
}

const char* AlignText(HAlign a) { return a == HAlign::Left ? "left" : a == HAlign::Centre ? "centre" : "right"; }


// A word split after each "/" or "-" inside it (a leading sign stays with its number).
std::vector<std::string> WordPieces(const std::string& word)
{
    // Starts with one empty piece, so an empty word gives one empty piece of width 0 and the
    // callers need no special case.
    std::vector<std::string> pieces(1);
    for (size_t c = 0; c < word.size(); ++c) {
        pieces.back() += word[c];
        // The mark stays at the end of its piece: "Win/Lose" gives "Win/" and "Lose". A mark in
        // first place does not split, so "-5" stays whole, and one in last place does not either,
        // so no empty piece follows it.
        if ((word[c] == '/' || word[c] == '-') && c > 0 && c + 1 < word.size())
            pieces.emplace_back();
    }
    return pieces;
}

// The width of the widest piece of `text` that wrapping cannot break.
int WidestPiece(const std::string& text, const FontSpec& f)
{
    int widest = 0;
    std::string word;
    // Runs one step past the end, so that the last word is measured by the same branch that
    // handles a space or line break.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != '\r' && text[i] != '\n') {
            word += text[i];
            continue;
        }
        for (const std::string& piece : WordPieces(word))
            widest = std::max(widest, TextWidth(piece, f));
        word.clear();
    }
    return widest;
}

// The least room kept between a cell's text and its lines, in twips: none, as the width table
// measures a few percent wide, so even a word that takes the whole column clears its lines.
constexpr int kMinCellPadding = 0;

} // namespace

// The width of `text` on one line, in twips (20 to the point), rounded up. "Win" at 10 points, not
// bold: 944 + 222 + 556 = 1722 thousandths, times 200 / 1000 gives 344.4, times 1.04 gives 358.2,
// so 359. Bytes outside printable ASCII count as 600. Line breaks are not treated specially, so
// callers split the text first.
int TextWidth(const std::string& text, const FontSpec& f)
{
    long thousandths = 0;
    for (unsigned char c : text)
        thousandths += (c >= 32 && c < 127) ? kWidths[c - 32] : 600;
    // Bold faces run about a tenth wider; a few percent more keeps every font the painter may
    // meet inside its box.
    const double factor = (f.bold ? 1.10 : 1.0) * 1.04;
    // Adding 0.999 before the cast rounds a fraction up, so a box made this wide is not a twip
    // short; an empty text still gives 0.
    return static_cast<int>(static_cast<double>(thousandths) * f.points * 20 * factor / 1000.0 + 0.999);
}

// Breaks `text` into lines no wider than `width`, filling each line with as many words as fit. The
// result has at least one line: an empty text gives one empty line, which callers count as a
// line's height. A single character wider than the box still gets a line of its own.
std::vector<std::string> WrapText(const std::string& text, const FontSpec& f, int width)
{
    // Line breaks inside the text (two-line headings) start new lines.
    const size_t br = text.find_first_of("\r\n");
    if (br != std::string::npos) {
        // A "\r\n" pair counts as one break. The text on each side is wrapped on its own, so a
        // break at the very end adds an empty line, and two breaks in a row leave an empty line
        // between them.
        size_t next = br + 1;
        if (text[br] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        std::vector<std::string> lines = WrapText(text.substr(0, br), f, width);
        for (std::string& l : WrapText(text.substr(next), f, width))
            lines.push_back(std::move(l));
        return lines;
    }
    std::vector<std::string> lines;
    // Without a usable width nothing can be measured against it, so the text comes back unbroken.
    // A caller that wants cutting even in a hopelessly narrow box must pass at least 1, as
    // layoutRow does.
    if (width <= 0) {
        lines.push_back(text);
        return lines;
    }
    std::string line;
    size_t i = 0;
    auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    while (i < text.size()) {
        // Next word with the spaces before it.
        size_t j = i;
        while (j < text.size() && text[j] == ' ')
            ++j;
        size_t k = j;
        while (k < text.size() && text[k] != ' ')
            ++k;
        const std::string spaces = text.substr(i, j - i);
        const std::string word = text.substr(j, k - j);
        // The joined string is measured as a whole rather than adding up widths, since TextWidth
        // rounds each result up and the roundings would pile up.
        if (TextWidth(line + spaces + word, f) <= width) {
            line += spaces + word;
        } else if (!line.empty() && TextWidth(word, f) <= width) {
            // The spaces before the word are dropped at the break, so the new line starts with the
            // word itself.
            flush();
            line = word;
        } else {
            // A word wider than the box breaks after a "/" or "-" ("Win/" over "Lose"); a piece
            // still wider than the box is cut character by character.
            if (!line.empty() && TextWidth(line + spaces, f) < width)
                line += spaces;
            for (const std::string& piece : WordPieces(word)) {
                if (TextWidth(line + piece, f) <= width) {
                    line += piece;
                    continue;
                }
                while (!line.empty() && line.back() == ' ')
                    line.pop_back(); // the spaces before a piece that moves down stay behind
                if (!line.empty())
                    flush();
                for (char c : piece) {
                    // The test for an empty line lets the first character in whatever its width;
                    // without it a box narrower than one character would yield empty lines. What
                    // remains of the piece stays in `line`, so the next piece or word may continue
                    // beside it.
                    if (!line.empty() && TextWidth(line + c, f) > width)
                        flush();
                    line += c;
                }
            }
        }
        i = k;
    }
    // Adds the unfinished last line, or the one empty line owed for an empty text.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// Splits a table string into its format and rows: segments end at ";", cells are parted by "|".
// "<1500|>800;Name|Win;" gives the format {"<1500", ">800"} and one row {"Name", "Win"}. There is
// no escape for either mark, so a cell that contains one has to come through tableCells. An empty
// segment between two ";" is a row with one empty cell.
ParsedTable ParseTableString(const std::string& s)
{
    ParsedTable t;
    std::vector<std::string> segments;
    std::string seg;
    for (char c : s) {
        if (c == ';') {
            segments.push_back(seg);
            seg.clear();
        } else {
            seg += c;
        }
    }
    if (!seg.empty())
        segments.push_back(seg); // an unterminated last row still counts
    auto split = [](const std::string& row) {
        std::vector<std::string> cells;
        std::string cell;
        for (char c : row) {
            if (c == '|') {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        // The last cell has no "|" after it, so it is added here; this also makes an empty row one
        // empty cell rather than none.
        cells.push_back(cell);
        return cells;
    };
    if (segments.empty())
        return t;
    t.format = split(segments[0]);
    for (size_t i = 1; i < segments.size(); ++i)
        t.rows.push_back(split(segments[i]));
    return t;
}

// Fills in the page number at each "%d", then cuts the text at its first two bars into left,
// centre and right. "Run|Page %d" on page 3 gives left "Run", centre "Page 3" and an empty right.
// Without a bar everything is left; bars after the second stay in the right part.
FrameParts SplitFrame(const std::string& s, int page)
{
    std::string text;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'd') {
            text += std::to_string(page);
            ++i;
        } else {
            text += s[i];
        }
    }
    FrameParts p;
    const size_t a = text.find('|');
    if (a == std::string::npos) {
        p.left = text;
        return p;
    }
    p.left = text.substr(0, a);
    const size_t b = text.find('|', a + 1);
    if (b == std::string::npos) {
        p.centre = text.substr(a + 1);
        return p;
    }
    p.centre = text.substr(a + 1, b - a - 1);
    p.right = text.substr(b + 1);
    return p;
}

ReportDocument::ReportDocument(PageSetup setup) : setup_(setup), orientation_(setup.orientation == 1 ? 1 : 0) {}

// Adds one log entry with no heading marks and no cells. tableHeading and tableCells fill those in
// through calls_.back() straight afterwards, so nothing may be recorded in between.
void ReportDocument::record(const std::string& op, const std::string& arg) { calls_.push_back({op, arg, false, false, {}}); }

void ReportDocument::setPreview(bool preview)
{
    preview_ = preview;
    record("target", preview ? "preview" : "printer");
}
void ReportDocument::setDocumentName(const std::string& name)
{
    docName_ = name;
    record("document.name", name);
}
void ReportDocument::setHeader(const std::string& s)
{
    header_ = s;
    record("header", s);
}
void ReportDocument::setFooter(const std::string& s)
{
    footer_ = s;
    record("footer", s);
}
void ReportDocument::setHeaderFooterSize(int points)
{
    hfSize_ = points;
    record("header.size", Num(points));
}
void ReportDocument::setHeaderFooterBold(bool bold)
{
    hfBold_ = bold;
    record("header.bold", bold ? "on" : "off");
}
void ReportDocument::setOrientation(int o)
{
    // Any value other than 1 counts as portrait. A page takes its size in beginPage, so a page
    // already begun keeps the size it has.
    orientation_ = o == 1 ? 1 : 0;
    record("orientation", orientation_ ? "landscape" : "portrait");
}

// Opens a document: drops the pages of the one before and begins the first page. The log is not
// cleared, so settings recorded before the start stay in it.
void ReportDocument::startDoc()
{
    record("start");
    pages_.clear();
    open_ = false;
    ended_ = false;
    // A failure set up beforehand is used once: it moves into error_ and is cleared, so the next
    // start succeeds. On failure the document stays closed, and later drawing calls are logged
    // without placing anything.
    error_ = failNext_;
    failNext_ = 0;
    if (error_ != 0)
        return;
    open_ = true;
    grid_ = {};
    lastWasTable_ = false;
    heading_ = {};
    beginPage();
}

void ReportDocument::newPage()
{
    record("new.page");
    if (!open_)
        return;
    // A page break asked for by the caller takes nothing along: the run of headings is forgotten,
    // not moved as breakPage would.
    heading_ = {};
    beginPage();
}

void ReportDocument::endDoc()
{
    if (!open_)
        return; // nothing open: harmless
    record("end");
    open_ = false;
    ended_ = true;
    ++endCount_;
    // Headers and footers are drawn last, so the texts and font settings in force at the end apply
    // to all pages. It also keeps them out of the operations breakPage moves. The first page gets
    // the number firstPage_.
    for (size_t i = 0; i < pages_.size(); ++i)
        drawFrame(pages_[i], firstPage_ + static_cast<int>(i));
}

void ReportDocument::abandonDoc()
{
    record("abandon");
    open_ = false;
    ended_ = false;
    pages_.clear();
}

void ReportDocument::setFontName(const std::string& name)
{
    font_.name = name;
    record("font.name", name);
}
void ReportDocument::setFontSize(int points)
{
    font_.points = points;
    record("font.size", Num(points));
}
void ReportDocument::setBold(bool bold)
{
    font_.bold = bold;
    record("bold", bold ? "on" : "off");
}
void ReportDocument::setItalic(bool italic)
{
    font_.italic = italic;
    record("italic", italic ? "on" : "off");
}
void ReportDocument::setTextAlign(int code)
{
    alignCode_ = code;
    record("align", Num(code));
}
void ReportDocument::setTableBorder(int code)
{
    border_ = code;
    record("border", Num(code));
}
void ReportDocument::setLayoutDefault(int value)
{
    // layoutRow turns this value into the cell padding: 20 twips per unit at the sides and 10
    // above and below, so the top value of 20 gives 400 and 200.
    layoutDefault_ = std::clamp(value, 0, 20);
    record("layout.default", Num(value));
}

void ReportDocument::setCurrentY(int twips)
{
    y_ = twips;
    // The run has to end here: breakPage takes the run's height as y_ minus its start, which means
    // nothing once y_ has been set by hand.
    heading_ = {};
    record("y", Num(twips));
}

// Landscape swaps the two paper measures; the setup itself stays as given.
int ReportDocument::pageWidth() const { return orientation_ == 1 ? setup_.paperHeight : setup_.paperWidth; }
int ReportDocument::pageHeight() const { return orientation_ == 1 ? setup_.paperWidth : setup_.paperHeight; }

// One and a fifth times the font size, in twips: 10 points give 240.
int ReportDocument::lineHeight(const FontSpec& f) const { return f.points * 20 * 6 / 5; }

HAlign ReportDocument::align() const
{
    return alignCode_ == 1 ? HAlign::Centre : alignCode_ == 2 ? HAlign::Right : HAlign::Left;
}

void ReportDocument::beginPage()
{
    Page p;
    p.width = pageWidth();
    p.height = pageHeight();
    pages_.push_back(std::move(p));
    y_ = bodyTop();
}

// Goes on to a new page and takes the open run of headings along, so that a heading is not left
// alone at the foot of a page. Returns true when a run was moved; layoutRow then knows that the
// heading rows are already on the new page.
bool ReportDocument::breakPage()
{
    // A run that starts at the top of its page cannot move: it would not fit any better.
    if (!heading_.active || pages_.empty() || heading_.y <= bodyTop()) {
        heading_ = {};
        beginPage();
        return false;
    }
    std::vector<DrawOp>& ops = pages_.back().ops;
    // heading_.op is the index of the run's first operation on this page; everything drawn from
    // there on belongs to the run.
    const auto from = ops.begin() + static_cast<std::ptrdiff_t>(std::min(heading_.op, ops.size()));
    std::vector<DrawOp> carried(from, ops.end());
    ops.erase(from, ops.end());
    // Both must be worked out before beginPage resets y_. With the body top at 1000, a run from
    // 14000 to y_ = 14480 has height 480 and shift -13000, so it lands at 1000 and the text goes
    // on at 1480.
    const int height = y_ - heading_.y, shift = bodyTop() - heading_.y;
    // Adding a page may move the pages in memory, so `ops` must not be used after this; the loop
    // below fetches the last page anew.
    beginPage();
    for (DrawOp& o : carried) {
        o.r.y += shift;
        pages_.back().ops.push_back(std::move(o));
    }
    // The run now opens the new page and stays active. As it starts at the body top, another break
    // will not move it again, which keeps a long run from being pushed on from page to page.
    heading_.op = 0;
    heading_.y = bodyTop();
    y_ = bodyTop() + height;
    return true;
}

void ReportDocument::ensurePage()
{
    if (open_ && pages_.empty())
        beginPage();
}

// Adds header and footer to a finished page. Left, centre and right share one box across the full
// text width and differ in alignment alone, so long parts can overlap. The width comes from the
// page itself, since the orientation may have changed after it was begun.
void ReportDocument::drawFrame(Page& p, int number)
{
    FontSpec f{"Arial", hfSize_, hfBold_, false};
    const int h = lineHeight(f);
    auto put = [&](const std::string& header, int y) {
        const FrameParts parts = SplitFrame(header, number);
        const int x = setup_.marginLeft, w = p.width - setup_.marginLeft - setup_.marginRight;
        if (!parts.left.empty())
            p.ops.push_back({DrawOp::Text, {x, y, w, h}, parts.left, f, HAlign::Left});
        if (!parts.centre.empty())
            p.ops.push_back({DrawOp::Text, {x, y, w, h}, parts.centre, f, HAlign::Centre});
        if (!parts.right.empty())
            p.ops.push_back({DrawOp::Text, {x, y, w, h}, parts.right, f, HAlign::Right});
    };
    // The header ends 120 twips above the top margin, but does not start above the paper's edge:
    // at 10 points with a margin of 1440 it starts at 1440 - 240 - 120 = 1080. The footer starts
    // 60 twips below the body.
    put(header_, std::max(0, setup_.marginTop - h - 120));
    put(footer_, p.height - setup_.marginBottom + 60);
}

// Wraps the text to the body width and places it line by line. Bold lines count as headings: the
// first one opens a run, and the first line that is not bold closes it. Empty lines take up height
// but neither open nor close a run.
void ReportDocument::paragraph(const std::string& text)
{
    record("paragraph", text);
    if (!open_)
        return;
    ensurePage();
    // Ends the current grid, so a table after this paragraph starts afresh, with its own heading
    // row, even when its format is the same.
    lastWasTable_ = false;
    grid_ = {};
    if (heading_.table)
        heading_ = {}; // the grid whose first rows were kept together has ended
    const int h = lineHeight(font_);
    const int x = bodyLeft(), w = bodyWidth();
    for (const std::string& line : WrapText(text, font_, w)) {
        // This must come before the run is closed below: when the first plain line does not fit,
        // the bold lines above it still move with it. At the top of a page no break is made, as a
        // line too tall for the body would only leave an empty page behind.
        if (y_ + h > bodyBottom() && y_ > bodyTop())
            breakPage();
        if (!line.empty()) {
            if (!font_.bold) {
                heading_ = {};
            } else if (!heading_.active) {
                heading_.active = true;
                heading_.op = pages_.back().ops.size();
                heading_.y = y_;
            }
            pages_.back().ops.push_back({DrawOp::Text, {x, y_, w, h}, line, font_, align()});
        }
        y_ += h;
    }
}

// Places a picture at a fixed spot on the current page. y_ does not move, so text is not pushed
// aside. While a run of headings is open the picture falls within it and moves along on a page
// break.
void ReportDocument::picture(const std::string& name, const Rect& r)
{
    record("picture", name + " " + Num(r.x) + "," + Num(r.y) + " " + Num(r.w) + "x" + Num(r.h));
    if (!open_)
        return;
    ensurePage();
    pages_.back().ops.push_back({DrawOp::Picture, r, name, {}, HAlign::Left});
}

void ReportDocument::table(const std::string& tableString)
{
    record("table", tableString);
    if (!open_)
        return;
    layoutTable(tableString.substr(0, tableString.find(';')), ParseTableString(tableString));
}

void ReportDocument::tableHeading(const std::string& tableString, bool joinEqual)
{
    record("table", tableString);
    calls_.back().heading = true;
    calls_.back().joined = joinEqual;
    if (!open_)
        return;
    layoutTable(tableString.substr(0, tableString.find(';')), ParseTableString(tableString), true, joinEqual);
}

// Groups a row's columns into cells to draw; together the spans cover `columns` exactly. In a
// joined row neighbours with the same text become one span: {"Win", "Win", "Lose"} over four
// columns gives columns 0-1, column 2 and the empty column 3. Empty cells are not joined.
std::vector<ReportDocument::Span> ReportDocument::Spans(const Row& row, size_t columns)
{
    std::vector<Span> spans;
    for (size_t c = 0; c < columns;) {
        Span s{c, 1};
        const std::string text = c < row.cells.size() ? row.cells[c] : std::string();
        if (row.joined && !text.empty())
            while (s.first + s.count < columns && s.first + s.count < row.cells.size() &&
                   row.cells[s.first + s.count] == text)
                ++s.count;
        spans.push_back(s);
        c += s.count;
    }
    return spans;
}

// Takes the cells ready split, so a "|" or ";" inside one is plain text. The joined string goes to
// the log for reading; the layout uses the vectors.
void ReportDocument::tableCells(const std::vector<std::string>& format, const std::vector<std::vector<std::string>>& rows)
{
    auto join = [](const std::vector<std::string>& cells) {
        std::string s;
        for (size_t i = 0; i < cells.size(); ++i)
            s += (i ? "|" : "") + cells[i];
        return s + ";";
    };
    std::string text = join(format);
    for (const auto& row : rows)
        text += join(row);
    record("table", text);
    // The format goes in as the first entry, even when empty. Html relies on this: it takes a
    // non-empty list as the sign of such a call and skips that entry.
    calls_.back().cells.push_back(format);
    calls_.back().cells.insert(calls_.back().cells.end(), rows.begin(), rows.end());
    if (!open_)
        return;
    // The format key of the grid: the entries as a table string's first segment.
    std::string key = join(format);
    // Without the closing ";" the key equals the one table() takes from its string, so calls of
    // both kinds with one format continue the same grid.
    key.pop_back();
    layoutTable(key, ParsedTable{format, rows});
}

// Lays out the rows of one call. A call that directly follows another with the same format text
// continues its grid, so a table sent row by row keeps its column widths and heading rows.
void ReportDocument::layoutTable(const std::string& format, const ParsedTable& t, bool headingRows, bool joinEqual)
{
    ensurePage();
    if (!(lastWasTable_ && grid_.format == format)) {
        Grid g;
        g.format = format;
        for (const std::string& e : t.format) {
            HAlign a = HAlign::Left;
            std::string w = e;
            // An entry is an optional alignment mark and a width in twips: ">800" is right-aligned
            // and 800 wide, "800" left-aligned. A negative width becomes 0, and one that is no
            // number becomes 1000.
            if (!w.empty() && (w[0] == '<' || w[0] == '^' || w[0] == '>')) {
                a = w[0] == '<' ? HAlign::Left : w[0] == '^' ? HAlign::Centre : HAlign::Right;
                w = w.substr(1);
            }
            int width = 0;
            try {
                width = std::max(0, std::stoi(w));
            } catch (...) {
                width = 1000;
            }
            g.widths.push_back(width);
            g.aligns.push_back(a);
        }
        grid_ = std::move(g);
        // A run begun by the old grid's headings ends with that grid. A run of bold paragraphs is
        // kept, so a title stays with the table below it.
        if (heading_.table)
            heading_ = {};
    }
    grid_.lines = border_ != 0;
    lastWasTable_ = true;
    for (const auto& cells : t.rows) {
        // Cells beyond the format get columns of the last column's width.
        while (grid_.widths.size() < cells.size()) {
            grid_.widths.push_back(grid_.widths.empty() ? 1000 : grid_.widths.back());
            grid_.aligns.push_back(grid_.aligns.empty() ? HAlign::Centre : grid_.aligns.back());
        }
        Row row{cells, font_, joinEqual};
        // Rows handed over as headings, while no body row has come, else the grid's first row.
        const bool heading = headingRows ? !grid_.bodyStarted : grid_.headings.empty();
        // The row must join the headings after it is laid out: layoutRow takes an empty list as
        // the sign of the grid's first row, which is the one that may widen the columns.
        layoutRow(row, heading);
        if (heading)
            grid_.headings.push_back(row);
        else
            grid_.bodyStarted = true;
    }
}

// Lets columns grow into the room left beside the table until the longest unbreakable piece of
// each cell fits with its padding. Columns never shrink here, and the new widths stay with the
// grid for the rows that follow.
void ReportDocument::widenForRow(const Row& row)
{
    long total = 0;
    for (int w : grid_.widths)
        total += w;
    const long slack = bodyWidth() - total;
    if (slack <= 0)
        return;
    const int padX = layoutDefault_ * 20;
    const std::vector<Span> spans = Spans(row, grid_.widths.size());
    std::vector<long> need(spans.size(), 0);
    long needed = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        if (s.first >= row.cells.size() || row.cells[s.first].empty())
            continue;
        long width = 0;
        for (size_t c = s.first; c < s.first + s.count; ++c)
            width += grid_.widths[c];
        const long more = WidestPiece(row.cells[s.first], row.font) + 2L * padX - width;
        if (more > 0) {
            need[i] = more;
            needed += more;
        }
    }
    if (needed == 0)
        return;
    // Short of room every cell that needs it gets its share of what there is; a cell spanning
    // several columns shares its room out among them.
    for (size_t i = 0; i < spans.size(); ++i) {
        // With 300 twips free and cells short by 400 and 200, they get 400 * 300 / 600 = 200 and
        // 100. The division rounds down, so the table does not outgrow the body.
        const long more = needed <= slack ? need[i] : need[i] * slack / needed;
        const Span& s = spans[i];
        // The last column of a span takes the remainder: 100 over three columns becomes 33, 33 and
        // 34.
        for (size_t k = 0; k < s.count; ++k)
            grid_.widths[s.first + k] += static_cast<int>(more / static_cast<long>(s.count) +
                                                          (k + 1 == s.count ? more % static_cast<long>(s.count) : 0));
    }
}

// Places one row: fits widths, fonts and padding, breaks the page where needed and splits a row
// too tall for the rest of it. `repeat` marks a heading row drawn again on a new page; it neither
// widens columns nor opens a run.
void ReportDocument::layoutRow(const Row& row, bool isHeading, bool repeat)
{
    // A heading row laid out for the first time (not repeated on a new page); the grid's first
    // row widens its columns (later rows keep the widths the rows above them were drawn with).
    const bool firstHeading = isHeading && !repeat;
    if (firstHeading && grid_.headings.empty())
        widenForRow(row);
    // Column widths narrowed in proportion when the table is wider than the page.
    long total = 0;
    for (int w : grid_.widths)
        total += w;
    const int avail = bodyWidth();
    // A copy is narrowed, so the grid keeps its full widths and each row is scaled from the same
    // figures. Two columns of 6000 on a body of 9000 become 4500 each.
    std::vector<int> widths = grid_.widths;
    if (total > avail && total > 0) {
        for (int& w : widths)
            w = static_cast<int>(static_cast<long>(w) * avail / total);
        // Each width was rounded down, so the sum is taken again for the alignment below.
        total = 0;
        for (int w : widths)
            total += w;
    }
    grid_.left = align() == HAlign::Centre ? bodyLeft() + static_cast<int>((avail - total) / 2)
                 : align() == HAlign::Right ? bodyLeft() + static_cast<int>(avail - total)
                                            : bodyLeft();
    const int padX = layoutDefault_ * 20, padY = layoutDefault_ * 10;
    // The height follows the row's own font even where a cell is set smaller, so the lines of
    // neighbouring cells stay level.
    const int lh = lineHeight(row.font);
    const std::vector<Span> spans = Spans(row, widths.size());
    std::vector<std::vector<std::string>> lines(spans.size());
    std::vector<int> pads(spans.size(), padX);
    std::vector<FontSpec> fonts(spans.size(), row.font);
    size_t maxLines = 1;
    for (size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        const std::string text = s.first < row.cells.size() ? row.cells[s.first] : std::string();
        if (text.empty())
            continue;
        int width = 0;
        for (size_t c = s.first; c < s.first + s.count; ++c)
            width += widths[c];
        // A word wider than its column sets the cell in a smaller font rather than be cut
        // ("Insurance" in a narrow column).
        FontSpec& f = fonts[i];
        int widest = WidestPiece(text, f);
        // Stops at kMinCellPoints even if the piece is still too wide; WrapText then cuts it
        // between characters.
        while (widest > width - 2 * kMinCellPadding && f.points > kMinCellPoints) {
            --f.points;
            widest = WidestPiece(text, f);
        }
        // A word that the padding alone keeps from its column takes the padding's room ("WinRate").
        if (widest > width - 2 * padX)
            pads[i] = std::max(kMinCellPadding, std::min(padX, (width - widest) / 2));
        lines[i] = WrapText(text, f, std::max(1, width - 2 * pads[i]));
        maxLines = std::max(maxLines, lines[i].size());
    }
    const int fullHeight = static_cast<int>(maxLines) * lh + 2 * padY;
    const int pageRoom = bodyBottom() - bodyTop();
    // A heading keeps the room for one more row with it.
    const int needed = isHeading ? fullHeight * 2 : fullHeight;
    auto freshPage = [&] {
        // A carried run already holds the heading rows; otherwise every heading row is repeated.
        const bool carried = breakPage();
        // Headings are repeated only in a grid with lines. A repeated row is itself a heading, so
        // a break inside it does not start repeating again.
        if (!carried && grid_.lines && !grid_.headings.empty() && !isHeading) {
            const std::vector<Row> headings = grid_.headings;
            for (const Row& h : headings)
                layoutRow(h, true, true);
        }
    };
    // A row taller than a whole page body is not moved, as no page could hold it; it starts where
    // it is and is split by the loop below.
    if (y_ + needed > bodyBottom() && y_ > bodyTop() && needed <= pageRoom)
        freshPage();
    // The heading rows start (or join) the run that is kept with the grid's first rows.
    if (firstHeading) {
        // This comes after the page break, so the position noted is where the row really lands. A
        // run already opened by a bold title is kept, and title and headings then move as one.
        if (!heading_.active) {
            heading_.active = true;
            heading_.op = pages_.back().ops.size();
            heading_.y = y_;
        }
        heading_.table = true;
        grid_.rowsAfterHeading = 0;
    }
    size_t from = 0;
    while (from < maxLines) {
        // Counts the lines that fit above the body's end with padding. With 1000 twips left,
        // padding 50 and lines of 240, that is 900 / 240 = 3: of five lines three go here and two
        // on the next page.
        int fit = (bodyBottom() - y_ - 2 * padY) / lh;
        if (fit < 1) {
            freshPage();
            // At least one line is placed after a break even if it does not fit; otherwise the
            // loop would never end.
            fit = std::max(1, (bodyBottom() - y_ - 2 * padY) / lh);
        }
        const size_t count = std::min(maxLines - from, static_cast<size_t>(fit));
        std::vector<int> saved = grid_.widths;
        // placeRowChunk reads the widths from the grid, so the narrowed ones are put there for the
        // call and the full ones restored afterwards.
        grid_.widths = widths;
        placeRowChunk(row, spans, lines, pads, fonts, from, count, static_cast<int>(count) * lh + 2 * padY);
        grid_.widths = saved;
        from += count;
    }
    if (!isHeading) {
        // Past the grid's first rows the run ends: what follows may start a page of its own.
        if (!heading_.table || ++grid_.rowsAfterHeading >= kKeepRows)
            heading_ = {};
    }
}

// Draws lines `from` to `from + count` of a row at y_ and moves y_ below them. A cell that has run
// out of lines still gets its box, so the grid stays closed on every page the row covers.
void ReportDocument::placeRowChunk(const Row& row, const std::vector<Span>& spans,
                                   const std::vector<std::vector<std::string>>& lines, const std::vector<int>& pads,
                                   const std::vector<FontSpec>& fonts, size_t from, size_t count, int height)
{
    Page& p = pages_.back();
    const int padY = layoutDefault_ * 10;
    const int lh = lineHeight(row.font);
    int x = grid_.left;
    for (size_t c = 0; c < spans.size(); ++c) {
        int w = 0;
        for (size_t k = spans[c].first; k < spans[c].first + spans[c].count; ++k)
            w += grid_.widths[k];
        if (grid_.lines)
            p.ops.push_back({DrawOp::Box, {x, y_, w, height}, {}, {}, HAlign::Left});
        for (size_t i = from; i < from + count && i < lines[c].size(); ++i) {
            // Lines count from the start of this part, so a row continued on a new page starts at
            // the top of its box.
            const int ly = y_ + padY + static_cast<int>(i - from) * lh;
            const int padX = pads[c];
            p.ops.push_back({DrawOp::Text, {x + padX, ly, std::max(1, w - 2 * padX), lh}, lines[c][i], fonts[c],
                             grid_.aligns[spans[c].first]});
        }
        x += w;
    }
    y_ += height;
}

// Prints the log, one call to a line; line breaks inside a text are written as \r and \n to keep
// it so.
std::string ReportDocument::DumpCalls() const
{
    std::ostringstream s;
    for (const Call& c : calls_) {
        s << c.op;
        if (c.heading)
            s << (c.joined ? " (heading, joined)" : " (heading)");
        if (!c.arg.empty()) {
            s << ' ';
            for (char ch : c.arg)
                s << (ch == '\r' ? std::string("\\r") : ch == '\n' ? std::string("\\n") : std::string(1, ch));
        }
        s << '\n';
    }
    return s.str();
}

// Prints each page's operations in drawing order. Pages count from 1 here, whatever number the
// header shows.
std::string ReportDocument::DumpPages() const
{
    std::ostringstream s;
    for (size_t i = 0; i < pages_.size(); ++i) {
        s << "page " << i + 1 << ' ' << pages_[i].width << 'x' << pages_[i].height << '\n';
        for (const DrawOp& o : pages_[i].ops) {
            const Rect& r = o.r;
            switch (o.kind) {
            case DrawOp::Text:
                s << "  text " << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h << ' ' << AlignText(o.align) << " ["
                  << FontText(o.font) << "] " << o.text << '\n';
                break;
            case DrawOp::Line: s << "  line " << r.x << ',' << r.y << ' ' << r.w << ',' << r.h << '\n'; break;
            case DrawOp::Box: s << "  box " << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h << '\n'; break;
            case DrawOp::Picture:
                s << "  picture " << o.text << ' ' << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h << '\n';
                break;
            }
        }
    }
    return s.str();
}

// Builds the report as one HTML page by replaying the log, so it does not depend on the page
// layout. Fonts, alignment and border are tracked anew from the recorded settings. Page breaks,
// positions, pictures and the footer are left out, and the header appears once, as for page 1.
std::string ReportDocument::Html() const
{
    std::ostringstream s;
    s << "<html><head><meta charset=\"windows-1252\"><title>" << EscapeMarkup(title()) << "</title></head><body>\n";
    FontSpec f;
    int alignCode = 0, border = 7;
    auto style = [&] {
        return std::string("font-family:") + f.name + ";font-size:" + Num(f.points) + "pt;font-weight:" +
               (f.bold ? "bold" : "normal") + ";text-align:" + (alignCode == 1 ? "center" : alignCode == 2 ? "right" : "left");
    };
    const FrameParts head = SplitFrame(header_, 1);
    for (const std::string* part : {&head.left, &head.centre, &head.right})
        if (!part->empty())
            s << "<p style=\"text-align:center;font-weight:bold\">" << EscapeMarkup(*part) << "</p>\n";
    for (const Call& c : calls_) {
        if (c.op == "start") {
            // A start in the log puts the replayed settings back to their defaults, so those
            // recorded before it do not carry over.
            f = {};
            alignCode = 0;
            border = 7;
        } else if (c.op == "font.name") {
            f.name = c.arg;
        } else if (c.op == "font.size") {
            // The number was written by Num when the call was logged, so std::stoi can read it
            // back; the same goes for align and border.
            f.points = std::stoi(c.arg);
        } else if (c.op == "bold") {
            f.bold = c.arg == "on";
        } else if (c.op == "italic") {
            f.italic = c.arg == "on";
        } else if (c.op == "align") {
            alignCode = std::stoi(c.arg);
        } else if (c.op == "border") {
            border = std::stoi(c.arg);
        } else if (c.op == "paragraph") {
            s << "<p style=\"" << style() << "\">" << (c.arg.empty() ? "&nbsp;" : EscapeMarkup(c.arg)) << "</p>\n";
        } else if (c.op == "table") {
            ParsedTable t;
            if (c.cells.empty())
                t = ParseTableString(c.arg);
            else
                t.rows.assign(c.cells.begin() + 1, c.cells.end());
            s << "<table " << (border ? "border=\"1\" " : "") << "cellspacing=\"0\" style=\"" << style()
              << ";margin-left:auto;margin-right:auto\">\n";
            for (const auto& cells : t.rows) {
                s << "<tr>";
                const Row row{cells, f, c.joined};
                // Uses the row's own cell count as the number of columns, so each span starts at a
                // cell that exists. A heading "Win", "Win" in a joined row becomes one cell with
                // colspan 2.
                for (const Span& span : Spans(row, cells.size())) {
                    const std::string& cell = cells[span.first];
                    s << "<td" << (span.count > 1 ? " colspan=\"" + Num(static_cast<int>(span.count)) + "\"" : std::string())
                      << ">" << (cell.empty() ? "&nbsp;" : EscapeMarkup(cell)) << "</td>";
                }
                s << "</tr>\n";
            }
            s << "</table>\n";
        }
    }
    s << "</body></html>\n";
    return s.str();
}

} // namespace kel::rep
