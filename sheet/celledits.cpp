// The commands that look through or rewrite cells where they stand, moving none: Clear, Find,
// Replace All and AutoSum.
#include "sheet/worksheet.h"

#include <algorithm>

#include "sheet/sheettext.h"
#include "sheet/typedentry.h"

namespace kel::sheet {

// ---------------------------------------------------------------------------------------------
// Array formulas over several cells: one block each

std::vector<Range> Worksheet::ArrayBlocks() const
{
    std::vector<Range> out;
    for (const auto& [k, c] : cells_)
        if (c.kind == Cell::Formula && c.file && c.file->row == 0 && c.file->col == 0 && (c.file->rows > 1 || c.file->cols > 1))
            if (const std::optional<Range> b = ArrayBlock(k.first, k.second))
                out.push_back(*b);
    return out;
}

Status Worksheet::ChangesWholeArrays(const Range& r) const
{
    for (const Range& b : ArrayBlocks()) {
        const bool meets = b.r1 <= r.r2 && r.r1 <= b.r2 && b.c1 <= r.c2 && r.c1 <= b.c2;
        const bool within = b.r1 >= r.r1 && b.r2 <= r.r2 && b.c1 >= r.c1 && b.c2 <= r.c2;
        if (meets && !within)
            return Status::Error(kPartOfArray);
    }
    return Status::Ok();
}

Status Worksheet::Clear(const Range& r, int kind)
{
    // Formats may differ within a block; its contents go all together or not at all.
    if (kind == 1 || kind == 3)
        if (Status s = ChangesWholeArrays(r); !s)
            return s;
    std::vector<Key> keys;
    for (const auto& [k, c] : cells_)
        if (k.first >= r.r1 && k.first <= r.r2 && k.second >= r.c1 && k.second <= r.c2)
            keys.push_back(k);
    for (const Key& k : keys) {
        Cell& c = cells_[k];
        if (kind == 1 || kind == 3) {
            c.kind = Cell::None;
            c.text.clear();
            c.file.reset();
        }
        if (kind == 1 || kind == 2)
            c.format = CellFormat{};
        dropIfBlank(k.first, k.second);
    }
    changed();
    return Status::Ok();
}

// ---------------------------------------------------------------------------------------------
// Find and replace

std::optional<std::pair<int, int>> Worksheet::Find(const std::string& what, int row, int col) const
{
    if (what.empty())
        return std::nullopt;
    const std::string needle = Upper(what);
    std::vector<Key> hits;
    for (const auto& [k, c] : cells_)
        if (c.kind != Cell::None && Upper(Text(k.first, k.second)).find(needle) != std::string::npos)
            hits.push_back(k);
    if (hits.empty())
        return std::nullopt;
    for (const Key& k : hits)
        if (k > Key{row, col})
            return k;
    return hits.front();
}

int Worksheet::ReplaceAll(const std::string& what, const std::string& with, int* tooLong, const std::optional<Range>& within,
                          Status* refused)
{
    if (refused)
        *refused = Status::Ok();
    if (what.empty())
        return 0;
    const Range scope = within.value_or(Range{1, 1, kMaxRows, kMaxCols});
    // What each cell becomes, worked out before anything changes: a replacement that would
    // change part of an array formula's block changes nothing at all.
    struct Change {
        Key at;
        std::string text;
        bool asText = false;
        std::optional<Range> block; // the array formula's block, rewritten whole
    };
    std::vector<Change> changes;
    const std::string needle = Upper(what);
    int tooLongCells = 0;
    for (const auto& [at, c] : cells_) {
        const Key k = at; // a copy the search below may capture
        if (c.kind == Cell::None || k.first < scope.r1 || k.first > scope.r2 || k.second < scope.c1 || k.second > scope.c2)
            continue;
        // Every cell of an array formula's block holds the block's formula: it is looked at once,
        // at the block's first cell, when the whole block is in the scope; a cell of a block that
        // reaches out of the scope is looked at on its own, and a replacement there is refused.
        const std::optional<Range> block = ArrayBlock(k.first, k.second);
        const bool whole = block && block->r1 >= scope.r1 && block->r2 <= scope.r2 && block->c1 >= scope.c1 && block->c2 <= scope.c2;
        if (whole && (k.first != block->r1 || k.second != block->c1))
            continue;
        // What the user typed: a text as it stands, and what typing gives again for the other
        // kinds (a formula with its "=", a number or a date as typed, TRUE or FALSE). A text that
        // would not be one when typed bare ("02139", "1/2", "=A1") was typed after an apostrophe,
        // which marks it a text: the search leaves the mark out, and the new text stays a text.
        const bool text = c.kind == Cell::Text;
        const bool marked = text && !TypedAsText(c.text, Dates1904);
        const std::string e = text ? c.text : Entry(k.first, k.second);
        const std::string upper = Upper(e);
        std::string out;
        size_t pos = 0;
        bool any = false;
        for (size_t hit = upper.find(needle); hit != std::string::npos; hit = upper.find(needle, pos)) {
            out += e.substr(pos, hit - pos) + with;
            pos = hit + what.size();
            any = true;
        }
        if (!any)
            continue;
        out += e.substr(pos);
        if (OverCellLimit(out)) {
            ++tooLongCells;
            continue;
        }
        Change ch{k, out, marked && !out.empty(), std::nullopt};
        if (block) {
            // The block's formula changes for all of its cells, which must all be in the scope and
            // stay an array formula.
            const bool array = out.size() > 3 && out.compare(0, 2, "{=") == 0 && out.back() == '}';
            if (!whole || !array) {
                if (refused)
                    *refused = Status::Error(kPartOfArray);
                return 0;
            }
            ch.block = *block;
        }
        changes.push_back(std::move(ch));
    }
    if (tooLong)
        *tooLong += tooLongCells;
    for (const Change& ch : changes) {
        if (ch.block)
            SetArrayFormula(ch.at.first, ch.at.second, ch.text.substr(2, ch.text.size() - 3), ch.block->r2 - ch.block->r1 + 1,
                            ch.block->c2 - ch.block->c1 + 1);
        // The new text is entered again as typed, as other spreadsheets enter it: a text typed
        // bare that comes to read as a number is a number ("A12" with "A" taken out is 12), one
        // typed as a text stays one ("'02139" with "1" by "3" is the text "02339").
        else if (ch.asText)
            SetText(ch.at.first, ch.at.second, ch.text);
        else
            SetEntry(ch.at.first, ch.at.second, ch.text);
    }
    return static_cast<int>(changes.size());
}

// ---------------------------------------------------------------------------------------------
// AutoSum

std::optional<std::string> Worksheet::AutoSum()
{
    const int r = activeRow_, c = activeCol_;
    const int above = r > 1 ? TypeCode(r - 1, c) : 0;
    const int left = c > 1 ? TypeCode(r, c - 1) : 0;
    auto numeric = [](int code) { return code == 1 || code == -1 || code == 4 || code == -4; };
    if (above == 0 && left == 0)
        return std::nullopt; // nothing to sum: the window lets the user type the range

    std::string formula;
    if (above != 0) {
        int t = r - 1;
        for (int k = r - 2; k >= 1 && numeric(TypeCode(k, c)); --k)
            t = k;
        const std::string bottom = RefText(r - 1, c), top = RefText(t, c);
        formula = "Sum(" + top + ":" + bottom + ")";
        SetFormula(r, c, formula);
        sel_ = Range{t, c, r - 1, c};
        activeRow_ = r - 1;
        activeCol_ = c;
    } else {
        int l = c - 1;
        for (int k = c - 2; k >= 1 && numeric(TypeCode(r, k)); --k)
            l = k;
        formula = "Sum(" + RefText(r, l) + ":" + RefText(r, c - 1) + ")";
        SetFormula(r, c, formula);
        sel_ = Range{r, l, r, c - 1};
        activeRow_ = r;
        activeCol_ = l;
    }
    return formula;
}

} // namespace kel::sheet
