// Copying, cutting and pasting cells: the clipboard's text, the clips of cells copied or cut,
// a cut's move of cells with the formulas, names and merged ranges that follow them, Paste
// Special and the painting of formats.
#include "sheet/worksheet.h"

#include <algorithm>

#include "sheet/formula.h"
#include "sheet/typedentry.h"
#include "sheet/workbook.h"

namespace kel::sheet {

std::string Worksheet::TextCut::Notice() const
{
    if (cells == 0)
        return {};
    const std::string where = cells == 1 ? "the text pasted into " + RefText(row, col) + " was"
                                         : "the texts pasted into " + std::to_string(cells) + " cells, the first " +
                                               RefText(row, col) + ", were";
    return "A cell holds at most 32,767 characters: " + where + " cut to that length.";
}

std::vector<std::vector<std::string>> TextBlockFields(const std::string& text)
{
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    if (!t.empty() && t.back() == '\n')
        t.pop_back();
    std::vector<std::vector<std::string>> rows(1);
    for (size_t i = 0;;) {
        // A field in quotation marks that close right before a tab, a line break or the end; any
        // other field runs to the next tab or line break as it stands.
        std::string field;
        bool quoted = false;
        if (i < t.size() && t[i] == '"') {
            std::string inside;
            for (size_t j = i + 1; j < t.size(); ++j) {
                if (t[j] != '"') {
                    inside += t[j];
                } else if (j + 1 < t.size() && t[j + 1] == '"') {
                    inside += '"';
                    ++j;
                } else {
                    if (j + 1 == t.size() || t[j + 1] == '\t' || t[j + 1] == '\n') {
                        field = std::move(inside);
                        i = j + 1;
                        quoted = true;
                    }
                    break;
                }
            }
        }
        if (!quoted) {
            const size_t end = std::min(t.find_first_of("\t\n", i), t.size());
            field = t.substr(i, end - i);
            i = end;
        }
        rows.back().push_back(std::move(field));
        if (i >= t.size())
            break;
        if (t[i] == '\n')
            rows.emplace_back();
        ++i;
    }
    return rows;
}

std::pair<int, int> TextBlockSize(const std::string& text)
{
    const std::vector<std::vector<std::string>> rows = TextBlockFields(text);
    size_t cols = 0;
    for (const auto& r : rows)
        cols = std::max(cols, r.size());
    return {static_cast<int>(rows.size()), static_cast<int>(cols)};
}

Status PasteFits(int row, int col, int rows, int cols)
{
    const bool down = row + rows - 1 > kMaxRows, across = col + cols - 1 > kMaxCols;
    if (!down && !across)
        return Status::Ok();
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    const std::string edge = down && across ? "the last row and column of the sheet"
                             : down         ? "the sheet's last row (" + std::to_string(kMaxRows) + ")"
                                            : "the sheet's last column (" + ColumnName(kMaxCols) + ")";
    return Status::Error("The cells cannot be pasted at " + RefText(row, col) + ": a block of " + count(rows, "row") + " by " +
                         count(cols, "column") + " would reach past " + edge +
                         ". Nothing was pasted; choose a cell further up or to the left.");
}

Range Worksheet::PasteText(int row, int col, const std::string& text, TextCut* cut, PieceAs as)
{
    Range filled{row, col, row, col};
    const std::vector<std::vector<std::string>> lines = TextBlockFields(text);
    for (size_t i = 0; i < lines.size() && row + static_cast<int>(i) <= kMaxRows; ++i) {
        const int r = row + static_cast<int>(i);
        for (size_t j = 0; j < lines[i].size() && col + static_cast<int>(j) <= kMaxCols; ++j) {
            const int c = col + static_cast<int>(j);
            std::string piece = lines[i][j];
            if (OverCellLimit(piece)) {
                piece = CutToCellLimit(piece);
                if (cut && cut->cells++ == 0) {
                    cut->row = r;
                    cut->col = c;
                }
            }
            // A text spelling an error's name ("#N/A") is pasted as that text: it comes from
            // another program, where it was a text. An apostrophe before it marks a text, as before
            // any other entry.
            const std::string_view bare = std::string_view(piece).substr(piece.starts_with('\'') ? 1 : 0);
            if (as == PieceAs::Text || (as == PieceAs::FigureOrText && !piece.empty() && !EntryNumber(piece)))
                SetText(r, c, piece);
            else if (IsErrorCode(bare))
                SetText(r, c, std::string(bare));
            else
                SetEntry(r, c, piece);
            filled.r2 = std::max(filled.r2, r);
            filled.c2 = std::max(filled.c2, c);
        }
    }
    changed();
    return filled;
}

std::string Worksheet::CopyText(const Range& r) const
{
    std::string out;
    for (int row = r.r1; row <= r.r2; ++row) {
        for (int col = r.c1; col <= r.c2; ++col) {
            if (col > r.c1)
                out += '\t';
            // A text holding a tab or a line break, or starting with a quotation mark, goes in
            // quotation marks, so that a paste reads it back whole.
            const std::string t = Text(row, col);
            if (t.find_first_of("\t\r\n") == std::string::npos && (t.empty() || t[0] != '"')) {
                out += t;
                continue;
            }
            out += '"';
            for (const char ch : t)
                out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

Worksheet::Clip Worksheet::CopyCells(const Range& r) const
{
    Clip clip;
    clip.rows = r.r2 - r.r1 + 1;
    clip.cols = r.c2 - r.c1 + 1;
    clip.row = r.r1;
    clip.col = r.c1;
    clip.from = Serial();
    clip.edits = Edits();
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col) {
            bool text = false;
            clip.entries.push_back(exactEntry(row, col, &text));
            clip.texts.push_back(text);
            clip.formats.push_back(Format(row, col));
            clip.values.push_back(ValueAt(row, col));
            const std::optional<Range> b = ArrayBlock(row, col);
            const bool whole = b && b->r1 >= r.r1 && b->r2 <= r.r2 && b->c1 >= r.c1 && b->c2 <= r.c2;
            if (!whole)
                clip.arrays.emplace_back(0, 0);
            else if (b->r1 == row && b->c1 == col)
                clip.arrays.emplace_back(b->r2 - b->r1 + 1, b->c2 - b->c1 + 1);
            else
                clip.arrays.push_back(Clip::kFilled);
        }
    return clip;
}

namespace {
// A copied entry as pasted `rows` rows and `cols` columns away: a formula's relative references
// move as far.
std::string Pasted(const std::string& entry, int rows, int cols)
{
    if (entry.size() > 1 && entry[0] == '=')
        return "=" + CopyFormula(entry.substr(1), rows, cols);
    if (entry.size() > 3 && entry.compare(0, 2, "{=") == 0 && entry.back() == '}')
        return "{=" + CopyFormula(entry.substr(2, entry.size() - 3), rows, cols) + "}";
    return entry;
}
} // namespace

void Worksheet::putPasted(int row, int col, const Clip& clip, size_t k, int rows, int cols)
{
    if (k < clip.arrays.size() && clip.arrays[k] == Clip::kFilled)
        return; // the block's first cell, pasted before it, filled it
    const bool text = k < clip.texts.size() && clip.texts[k];
    putEntry(row, col, text ? clip.entries[k] : Pasted(clip.entries[k], rows, cols), text);
    // An array formula copied whole fills as many cells again.
    if (k < clip.arrays.size() && (clip.arrays[k].first > 1 || clip.arrays[k].second > 1) && HasFormula(row, col))
        SetArrayFormula(row, col, Formula(row, col), clip.arrays[k].first, clip.arrays[k].second);
}

Worksheet* Worksheet::cutSource(const Clip& clip) const
{
    if (!clip.cut)
        return nullptr;
    if (clip.from == Serial())
        return const_cast<Worksheet*>(this);
    if (book_.p)
        for (Worksheet* s : book_.p->Sheets())
            if (s->Serial() == clip.from)
                return s;
    return nullptr;
}

namespace {
bool Overlap(const Range& a, const Range& b) { return a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2; }
bool Within(const Range& inner, const Range& outer)
{
    return inner.r1 >= outer.r1 && inner.r2 <= outer.r2 && inner.c1 >= outer.c1 && inner.c2 <= outer.c2;
}
} // namespace

Status Worksheet::CanPaste(int row, int col, const Clip& clip) const
{
    const Worksheet* source = cutSource(clip);
    if (source && source->Edits() != clip.edits)
        return Status::Error("The sheet of the cut cells has changed since they were cut, so nothing was moved: cut them again.");
    if (Status fits = PasteFits(row, col, clip.rows, clip.cols); !fits)
        return fits;
    const Range from{clip.row, clip.col, clip.row + clip.rows - 1, clip.col + clip.cols - 1};
    const Range to{row, col, row + clip.rows - 1, col + clip.cols - 1};
    // An array formula's block changes whole or not at all: a cut takes all of it or none, and a
    // paste lands on all of it or none (moving a block within the cells it is cut from is moving
    // it whole).
    if (source)
        if (Status s = source->ChangesWholeArrays(from); !s)
            return s;
    for (const Range& b : ArrayBlocks())
        if (Overlap(b, to) && !Within(b, to) && !(source == this && Within(b, from)))
            return Status::Error(kPartOfArray);
    if (!source)
        return Status::Ok();
    for (const Range& m : source->Merged)
        if (Overlap(m, from) && !Within(m, from))
            return Status::Error("Part of a merged cell cannot be moved: cut all of its cells, or none of them.");
    for (const Range& m : Merged)
        if (Overlap(m, to) && !Within(m, to) && !(source == this && Within(m, from)))
            return Status::Error("The cells cannot be pasted over part of a merged cell: nothing was moved.");
    return Status::Ok();
}

Range Worksheet::PasteCells(int row, int col, const Clip& clip)
{
    if (!CanPaste(row, col, clip))
        return Range{row, col, row, col};
    if (Worksheet* source = cutSource(clip))
        return MoveCellsFrom(*source, Range{clip.row, clip.col, clip.row + clip.rows - 1, clip.col + clip.cols - 1}, row, col);
    return pasteCopy(row, col, clip);
}

Range Worksheet::pasteCopy(int row, int col, const Clip& clip)
{
    for (int i = 0; i < clip.rows; ++i)
        for (int j = 0; j < clip.cols; ++j) {
            const size_t k = static_cast<size_t>(i * clip.cols + j);
            putPasted(row + i, col + j, clip, k, row - clip.row, col - clip.col);
            SetFormat(row + i, col + j, clip.formats[k]);
        }
    return Range{row, col, row + clip.rows - 1, col + clip.cols - 1};
}

Range Worksheet::MoveCells(const Range& from, int row, int col) { return MoveCellsFrom(*this, from, row, col); }

Range Worksheet::MoveCellsFrom(Worksheet& source, const Range& from, int row, int col)
{
    const int dr = row - from.r1, dc = col - from.c1;
    const Range to{row, col, std::min(kMaxRows, from.r2 + dr), std::min(kMaxCols, from.c2 + dc)};
    auto inside = [&](const Range& r) { return Within(r, from); };
    auto isMoved = [&](const Worksheet* s, int r, int c) { return s == &source && inside(Range{r, c, r, c}); };
    // A reference of a formula that was on sheet `was` and is now on sheet `now`: a reference to
    // cells moved names their new place; one to cells the moved ones replace has nothing left to
    // name (#REF!); any other keeps naming what it named. The formula of a defined name
    // (`ofName`) names its sheets, which it keeps; its references that name none are left as
    // they are (they name the cells of the sheet using the name).
    auto follow = [&](const std::string& f, const Worksheet& was, const Worksheet& now, bool ofName = false) {
        return RewriteAreas(f, [&](const AreaToken& t) -> std::string {
            const std::string as = f.substr(t.begin, t.end - t.begin);
            if (ofName && !t.hasSheet)
                return as;
            const Worksheet* named = t.hasSheet ? was.SheetNamed(t.sheet) : &was;
            if (!named)
                return as;
            const bool cells = t.kind == AreaToken::Cell || t.kind == AreaToken::Cells;
            const bool moves = named == &source && cells && inside(t.range());
            if (!moves && named == this && cells && Within(t.range(), to))
                return "#REF!";
            const Worksheet* target = moves ? this : named;
            if (!moves && target == &now && (t.hasSheet || &was == &now))
                return as;
            AreaToken n = t;
            if (moves)
                for (RefToken* r : {&n.a, &n.b}) {
                    r->row += dr;
                    r->col += dc;
                    if (r->row > kMaxRows || r->col > kMaxCols)
                        return "#REF!";
                }
            n.hasSheet = ofName || target != &now || (t.hasSheet && !moves);
            n.sheet = target->Name;
            return AreaText(n);
        });
    };
    // The formulas everywhere else.
    std::vector<Worksheet*> sheets;
    if (book_.p)
        sheets = book_.p->Sheets();
    for (Worksheet* s : {&source, this})
        if (std::find(sheets.begin(), sheets.end(), s) == sheets.end())
            sheets.push_back(s);
    for (Worksheet* s : sheets) {
        bool any = false;
        for (auto& [k, c] : s->cells_)
            if (c.kind == Cell::Formula && !isMoved(s, k.first, k.second))
                if (std::string t = follow(c.text, *s, *s); t != c.text) {
                    c.text = std::move(t);
                    any = true;
                }
        // A name counting from the cell that uses it names no fixed cells to follow.
        any = s->rewriteNameFormulas([&](const std::string& f) { return follow(f, *s, *s, true); }, false) || any;
        if (any)
            s->touched();
    }
    // The cells themselves, their own formulas following them.
    std::vector<std::pair<Key, Cell>> moving;
    source.ForEachCell(from, [&](int r, int c) {
        moving.emplace_back(Key{r, c}, source.cells_.at({r, c}));
        return true;
    });
    for (const auto& [k, c] : moving)
        source.cells_.erase(k);
    std::vector<Key> covered;
    ForEachCell(to, [&](int r, int c) {
        covered.emplace_back(r, c);
        return true;
    });
    for (const Key& k : covered)
        cells_.erase(k);
    for (auto& [k, c] : moving) {
        const Key nk{k.first + dr, k.second + dc};
        if (nk.first > kMaxRows || nk.second > kMaxCols)
            continue;
        if (c.kind == Cell::Formula)
            c.text = follow(c.text, source, *this);
        cells_[nk] = std::move(c);
    }
    // Merged ranges of the moved cells go with them; those of the cells replaced go.
    std::vector<Range> mergedMoving;
    std::erase_if(source.Merged, [&](const Range& m) {
        if (!inside(m))
            return false;
        mergedMoving.push_back(m);
        return true;
    });
    std::erase_if(Merged, [&](const Range& m) { return Within(m, to); });
    for (const Range& m : mergedMoving)
        if (m.r2 + dr <= kMaxRows && m.c2 + dc <= kMaxCols)
            Merged.push_back(Range{m.r1 + dr, m.c1 + dc, m.r2 + dr, m.c2 + dc});
    // Defined names of the moved cells follow them, whichever sheet keeps them. Moved to this
    // sheet from another, a workbook name is kept here from now on, and a sheet's own name names
    // cells of this sheet.
    // A name of cells the moved ones replace is lost, as a reference to them is.
    for (Worksheet* s : sheets)
        for (auto& [key, n] : s->names_) {
            const Worksheet* on = n.sheet.empty() ? s : s->SheetNamed(n.sheet);
            if (!n.lost && n.formula.empty() && on == this && Within(n.range, to) && !(on == &source && inside(n.range))) {
                n.lost = true;
                s->touched();
            }
        }
    for (Worksheet* s : sheets)
        for (auto it = s->names_.begin(); it != s->names_.end();) {
            DefinedName& n = it->second;
            Range& r = n.range;
            if (n.lost || !n.formula.empty() || (n.sheet.empty() ? s : s->SheetNamed(n.sheet)) != &source || !inside(r) || r.r2 + dr > kMaxRows ||
                r.c2 + dc > kMaxCols) {
                ++it;
                continue;
            }
            r = Range{r.r1 + dr, r.c1 + dc, r.r2 + dr, r.c2 + dc};
            s->touched();
            if (&source == this) {
                ++it;
            } else if (n.book) {
                names_[it->first] = std::move(n);
                it = s->names_.erase(it);
            } else {
                n.sheet = s == this ? std::string() : Name;
                ++it;
            }
        }
    source.changed();
    changed();
    return to;
}

Range Worksheet::PasteSpecial(int row, int col, const Clip& clip, PasteWhat what)
{
    if (!PasteFits(row, col, clip.rows, clip.cols))
        return Range{row, col, row, col};
    const Range done{row, col, row + clip.rows - 1, col + clip.cols - 1};
    if (what != kPasteFormats && !ChangesWholeArrays(done))
        return Range{row, col, row, col};
    for (int i = 0; i < clip.rows; ++i)
        for (int j = 0; j < clip.cols; ++j) {
            const size_t k = static_cast<size_t>(i * clip.cols + j);
            const int r = row + i, c = col + j;
            switch (what) {
            case kPasteAll:
                putPasted(r, c, clip, k, row - clip.row, col - clip.col);
                SetFormat(r, c, clip.formats[k]);
                break;
            case kPasteValues: {
                const Value& v = k < clip.values.size() ? clip.values[k] : Value{};
                if (v.kind == Value::Number)
                    SetNumber(r, c, v.number);
                else if (v.kind == Value::Logical)
                    SetLogical(r, c, v.number != 0);
                else if (v.kind == Value::Empty)
                    SetEntry(r, c, "");
                else if (v.kind == Value::Error)
                    SetError(r, c, v.text);
                else
                    SetText(r, c, v.text); // a text, whatever it spells
                break;
            }
            case kPasteFormulas:
                putPasted(r, c, clip, k, row - clip.row, col - clip.col);
                break;
            case kPasteFormats:
                SetFormat(r, c, clip.formats[k]);
                break;
            }
        }
    changed();
    return done;
}

Status Worksheet::Fill(const Range& r, bool down)
{
    const int first = down ? r.r1 : r.c1, last = down ? r.r2 : r.c2;
    if (last <= first)
        return Status::Ok();
    const Range filled = down ? Range{r.r1 + 1, r.c1, r.r2, r.c2} : Range{r.r1, r.c1 + 1, r.r2, r.c2};
    // The cells filled are cleared first, so that a block wholly within them, over several of
    // its lines, goes as a whole; then no line pasted lands on part of one.
    const Clip clip = CopyCells(down ? Range{r.r1, r.c1, r.r1, r.c2} : Range{r.r1, r.c1, r.r2, r.c1});
    if (Status s = Clear(filled, 3); !s)
        return s;
    for (int line = first + 1; line <= last; ++line)
        pasteCopy(down ? line : r.r1, down ? r.c1 : line, clip);
    return Status::Ok();
}

void Worksheet::PaintFormats(const Range& r, const Clip& clip)
{
    if (clip.rows <= 0 || clip.cols <= 0)
        return;
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col)
            SetFormat(row, col, clip.formats[static_cast<size_t>(((row - r.r1) % clip.rows) * clip.cols + (col - r.c1) % clip.cols)]);
}

} // namespace kel::sheet
