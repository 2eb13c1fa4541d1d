// Inserting and deleting rows, columns and cells: the cells that move, and the formulas, defined
// names, print area, merged ranges, objects and lines that follow them; a shift that would push an
// entry off the sheet or split a merged range is refused.
#include "sheet/worksheet.h"

#include <optional>

#include "sheet/formula.h"
#include "sheet/workbook.h"

namespace kel::sheet {

// The number of a row (or column) `line` once the lines from `at` on move by `count` (negative
// for a deletion of -count lines from `at` on); nothing when the line was deleted (sheetlines.cpp).
std::optional<int> MovedLine(int line, int at, int count);

std::string ShiftFormula(const std::string& formula, bool rows, int at, int count, int bandLo, int bandHi)
{
    // Moves one coordinate; nothing when it lies in deleted cells.
    auto move = [&](int v) { return MovedLine(v, at, count); };
    const bool wholeLines = bandLo <= 1 && bandHi >= (rows ? kMaxCols : kMaxRows);
    // A reference reaching past the sheet's last row or column (as the larger grid of other
    // programs' files holds one) moves too, on that grid.
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        const std::string as = formula.substr(t.begin, t.end - t.begin);
        const int limit = static_cast<int>(t.beyond ? (rows ? kWideRows : kWideCols) : (rows ? kMaxRows : kMaxCols));
        // Another sheet's cells do not move; whole columns do not move with rows, nor whole rows
        // with columns.
        if (t.hasSheet || t.kind == (rows ? AreaToken::Cols : AreaToken::Rows))
            return as;
        // The other coordinate of either corner: a whole line spans every one.
        const Range area = t.range();
        const int otherLo = rows ? area.c1 : area.r1, otherHi = rows ? area.c2 : area.r2;
        if (!wholeLines && (otherLo < bandLo || otherHi > bandHi))
            return as; // reaching out of the moved band, it keeps its place
        AreaToken n = t;
        if (t.kind == AreaToken::Cell) {
            const std::optional<int> m = move(rows ? t.a.row : t.a.col);
            if (!m || *m > limit)
                return "#REF!";
            (rows ? n.a.row : n.a.col) = *m;
            return AreaText(n);
        }
        // A range keeps the cells that are left of it.
        int& l = rows ? n.a.row : n.a.col;
        int& h = rows ? n.b.row : n.b.col;
        if (l > h)
            std::swap(l, h);
        std::optional<int> nl = move(l), nh = move(h);
        if (count < 0) {
            if (!nl && !nh)
                return "#REF!";
            if (!nl)
                nl = at; // the first cell after the deleted ones
            if (!nh)
                nh = at - 1;
        }
        if (*nl > limit)
            return "#REF!";
        if (*nh > limit)
            nh = limit;
        l = *nl;
        h = *nh;
        return AreaText(n);
    }, true);
}

// Page breaks, hidden lines, line sizes, print titles and frozen panes follow whole rows or
// columns inserted or deleted (sheetlines.cpp).
void ShiftSheetLines(Worksheet& ws, bool rows, int at, int count);

void Worksheet::shift(bool rows, int at, int count, int bandLo, int bandHi)
{
    std::map<Key, Cell> moved;
    for (auto& [k, c] : cells_) {
        int v = rows ? k.first : k.second;
        const int other = rows ? k.second : k.first;
        if (v >= at && other >= bandLo && other <= bandHi) {
            if (count < 0 && v < at - count)
                continue; // deleted
            v += count;
            if (v > (rows ? kMaxRows : kMaxCols))
                continue; // pushed off the sheet
        }
        Key nk = rows ? Key{v, k.second} : Key{k.first, v};
        if (c.kind == Cell::Formula)
            c.text = ShiftFormula(c.text, rows, at, count, bandLo, bandHi);
        moved.emplace(nk, std::move(c));
    }
    cells_ = std::move(moved);
    // References that name this sheet by its name, here and on the other sheets of the workbook,
    // follow the cells too.
    std::vector<Worksheet*> sheets{this};
    if (book_.p)
        sheets = book_.p->Sheets();
    // The formulas of the names that stand for one name their sheets: they follow the same way.
    // In a name whose references count from the cell using it, a reference that has no "$" on
    // the lines moving stays as it is: it moves with the cells that use the name.
    auto countsFromUser = [rows](const AreaToken& t) {
        if (t.kind == (rows ? AreaToken::Cols : AreaToken::Rows))
            return false;
        return rows ? !t.a.absRow && !t.b.absRow : !t.a.absCol && !t.b.absCol;
    };
    for (Worksheet* s : sheets) {
        bool relativeName = false;
        auto named = [&](const std::string& f) {
            return RewriteAreas(f, [&](const AreaToken& t) -> std::string {
                if (!t.hasSheet || s->SheetNamed(t.sheet) != this || InOtherWorkbook(f, t.begin) || (relativeName && countsFromUser(t)))
                    return f.substr(t.begin, t.end - t.begin);
                AreaToken local = t;
                local.hasSheet = false;
                const std::string m = ShiftFormula(AreaText(local), rows, at, count, bandLo, bandHi);
                return m == "#REF!" ? m : SheetRefName(t.sheet) + "!" + m;
            }, true);
        };
        const bool formulas = s->rewriteFormulas(named);
        bool names = s->rewriteNameFormulas(named, false);
        relativeName = true;
        // Inserting or deleting whole lines moves the "$" ends of a name's references counting
        // from the cell using it ($A$1:$A1 after a row inserted at 1 is $A$2:$A1: the cells it
        // names from a cell moved with the rows are the cells it named before).
        const bool wholeLines = bandLo <= 1 && bandHi >= (rows ? kMaxCols : kMaxRows);
        auto relativeNamed = [&](const std::string& f) {
            if (!wholeLines)
                return named(f);
            return RewriteAreas(f, [&](const AreaToken& t) -> std::string {
                const std::string as = f.substr(t.begin, t.end - t.begin);
                if (!t.hasSheet || s->SheetNamed(t.sheet) != this || InOtherWorkbook(f, t.begin) ||
                    t.kind == (rows ? AreaToken::Cols : AreaToken::Rows))
                    return as;
                AreaToken n = t;
                const bool single = t.kind == AreaToken::Cell;
                for (RefToken* e : {&n.a, &n.b}) {
                    if (single && e == &n.b)
                        break;
                    if (!(rows ? e->absRow : e->absCol))
                        continue; // counts from the cell using the name
                    int& v = rows ? e->row : e->col;
                    std::optional<int> m = MovedLine(v, at, count);
                    if (!m && !single)
                        m = e == &n.a ? at : at - 1; // the end of a range in deleted lines: the first line left
                    if (!m || *m < 1 || *m > static_cast<int>(t.beyond ? (rows ? kWideRows : kWideCols) : (rows ? kMaxRows : kMaxCols)))
                        return "#REF!";
                    v = *m;
                }
                if (single)
                    n.b = n.a;
                return AreaText(n);
            }, true);
        };
        for (auto& [key, n] : s->names_)
            if (n.relative)
                if (std::string t = relativeNamed(n.formula); t != n.formula) {
                    n.formula = std::move(t);
                    n.relative = RelativeFormula(n.formula);
                    names = true;
                }
        if (names || formulas)
            s->touched();
    }
    // Defined names and the print area follow the cells they name; a name whose cells were all
    // deleted, or pushed off the sheet, names nothing any more (#REF!), as a reference to them.
    auto follow = [&](const Range& r) -> std::optional<Range> {
        const std::string t = ShiftFormula(RefText(r.r1, r.c1) + ":" + RefText(r.r2, r.c2), rows, at, count, bandLo, bandHi);
        return ParseRange(t);
    };
    for (Worksheet* s : sheets)
        for (auto& [key, n] : s->names_) {
            if ((n.sheet.empty() ? s : s->SheetNamed(n.sheet)) != this || n.lost || !n.formula.empty())
                continue;
            // A name of whole columns stays one when rows come and go (and of whole rows with
            // columns), as "$B:$B" in a formula does.
            if (rows ? n.range.r1 == 1 && n.range.r2 == kMaxRows : n.range.c1 == 1 && n.range.c2 == kMaxCols)
                continue;
            const std::optional<Range> r = follow(n.range);
            if (r && *r == n.range)
                continue;
            if (r)
                n.range = *r;
            else
                n.lost = true;
            s->touched();
        }
    if (PrintArea)
        PrintArea = follow(*PrintArea);
    // Merged cells move with their cells; one that shrinks to a single cell is merged no more.
    std::vector<Range> merged;
    for (const Range& m : Merged)
        if (const std::optional<Range> r = follow(m); r && !(r->r1 == r->r2 && r->c1 == r->c2))
            merged.push_back(*r);
    Merged = std::move(merged);
    // A chart keeps charting, and a forms object keeps its link to, the cells it named. The
    // objects move with whole rows and columns; a shift of some cells only leaves them in place.
    for (std::optional<int> id = Objects.First(); id; id = Objects.Next(*id)) {
        DrawObject& o = *Objects.Find(*id);
        if (!o.range.empty())
            o.range = ShiftFormula(o.range, rows, at, count, bandLo, bandHi);
        if (!o.link.empty())
            o.link = ShiftFormula(o.link, rows, at, count, bandLo, bandHi);
    }
    if (bandLo <= 1 && bandHi >= (rows ? kMaxCols : kMaxRows))
        Objects.ShiftLines(rows, at, count);
    if (bandLo <= 1 && bandHi >= (rows ? kMaxCols : kMaxRows))
        ShiftSheetLines(*this, rows, at, count);
    changed();
}

namespace {
// The refusal of a shift of the lines from `at` on by `count` (negative for a deletion of -count
// lines from `at` on), in the band [bandLo, bandHi] of the other lines, that would cut through an
// array formula's block: lines inserted within it after its first, some of its lines deleted but
// not all, or part of it moving with the band and the rest staying.
Status ShiftKeepsArrays(const std::vector<Range>& blocks, bool rows, int at, int count, int bandLo, int bandHi)
{
    for (const Range& b : blocks) {
        const int lo = rows ? b.r1 : b.c1, hi = rows ? b.r2 : b.c2;
        const int otherLo = rows ? b.c1 : b.r1, otherHi = rows ? b.c2 : b.r2;
        if (otherHi < bandLo || otherLo > bandHi || hi < at)
            continue; // nothing of it moves
        const bool partBand = otherLo < bandLo || otherHi > bandHi;
        const bool cut = count > 0 ? lo < at : !(at <= lo && hi <= at - count - 1) && lo <= at - count - 1;
        if (partBand || cut)
            return Status::Error(Worksheet::kPartOfArray);
    }
    return Status::Ok();
}

// The band of whole rows or columns: every line across (shift's own default).
constexpr int kEveryLine = 1 << 30;
} // namespace

Status Worksheet::InsertRows(int at, int count) { return count > 0 ? shiftChecked(true, at, count, 1, kEveryLine) : Status::Ok(); }
Status Worksheet::DeleteRows(int at, int count) { return count > 0 ? shiftChecked(true, at, -count, 1, kEveryLine) : Status::Ok(); }
Status Worksheet::InsertCols(int at, int count) { return count > 0 ? shiftChecked(false, at, count, 1, kEveryLine) : Status::Ok(); }
Status Worksheet::DeleteCols(int at, int count) { return count > 0 ? shiftChecked(false, at, -count, 1, kEveryLine) : Status::Ok(); }

// A shift as `shift` makes it, refused with nothing changed where it would cut through an array
// formula's block or, inserting, push an entry off the sheet.
Status Worksheet::shiftChecked(bool rows, int at, int count, int bandLo, int bandHi)
{
    if (Status s = ShiftKeepsArrays(ArrayBlocks(), rows, at, count, bandLo, bandHi); !s)
        return s;
    if (count > 0)
        if (Status s = keepsEntriesOnSheet(rows, at, count, bandLo, bandHi); !s)
            return s;
    shift(rows, at, count, bandLo, bandHi);
    return Status::Ok();
}

// An insertion never pushes an entry or a merged cell off the sheet: it is refused while a cell
// that holds something, or part of a merged cell, lies within `count` lines of the sheet's end, in
// the band that moves.
Status Worksheet::keepsEntriesOnSheet(bool rows, int at, int count, int bandLo, int bandHi) const
{
    const int last = rows ? kMaxRows : kMaxCols;
    for (const Range& m : Merged) {
        const int hi = rows ? m.r2 : m.c2, lo = rows ? m.c1 : m.r1, lo2 = rows ? m.c2 : m.r2;
        if (hi >= at && hi + count > last && lo2 >= bandLo && lo <= bandHi)
            return Status::Error("The cells cannot be inserted: the merged cell " + RefText(m.r1, m.c1) + ":" + RefText(m.r2, m.c2) +
                                 " would be pushed off the end of the sheet. Nothing was changed; first move it further from "
                                 "the end with Cut and Paste.");
    }
    for (const auto& [k, c] : cells_) {
        const int v = rows ? k.first : k.second, other = rows ? k.second : k.first;
        if (c.kind != Cell::None && v >= at && v + count > last && other >= bandLo && other <= bandHi)
            return Status::Error("The cells cannot be inserted: " + RefText(k.first, k.second) +
                                 " holds an entry that would be pushed off the end of the sheet. Nothing was changed; "
                                 "clear or move the entries at the sheet's end first.");
    }
    return Status::Ok();
}
namespace {
// The refusal of a shift of the cells of band [bandLo, bandHi] (columns when `rows`) from line
// `at` on that would move part of a merged range: one reaching out of the band on a moved line.
Status ShiftSplitsNoMerge(const std::vector<Range>& merged, bool rows, int at, int bandLo, int bandHi, bool insert)
{
    for (const Range& m : merged) {
        const int lo = rows ? m.c1 : m.r1, hi = rows ? m.c2 : m.r2, last = rows ? m.r2 : m.c2;
        if (last >= at && lo <= bandHi && hi >= bandLo && (lo < bandLo || hi > bandHi))
            return Status::Error(std::string("The cells cannot be ") + (insert ? "inserted" : "deleted") + ": the merged cell " +
                                 RefText(m.r1, m.c1) + ":" + RefText(m.r2, m.c2) +
                                 " would be split, part of it moving and the rest staying. Nothing was changed; select "
                                 "cells that take in the whole merged cell, or whole rows or columns.");
    }
    return Status::Ok();
}
} // namespace

Status Worksheet::InsertCells(const Range& r, bool shiftDown)
{
    const int at = shiftDown ? r.r1 : r.c1, lo = shiftDown ? r.c1 : r.r1, hi = shiftDown ? r.c2 : r.r2;
    const int count = shiftDown ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1;
    if (Status s = ShiftSplitsNoMerge(Merged, shiftDown, at, lo, hi, true); !s)
        return s;
    return shiftChecked(shiftDown, at, count, lo, hi);
}

Status Worksheet::DeleteCells(const Range& r, bool shiftUp)
{
    const int at = shiftUp ? r.r1 : r.c1, lo = shiftUp ? r.c1 : r.r1, hi = shiftUp ? r.c2 : r.r2;
    if (Status s = ShiftSplitsNoMerge(Merged, shiftUp, at, lo, hi, false); !s)
        return s;
    return shiftChecked(shiftUp, at, -(shiftUp ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1), lo, hi);
}

} // namespace kel::sheet
