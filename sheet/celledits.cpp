// The commands that look through or rewrite cells where they stand, moving none: Clear, Find,
// Replace All and AutoSum.
#include "sheet/worksheet.h"

#include "sheet/sheettext.h"
#include "sheet/typedentry.h"

namespace kel::sheet {

void Worksheet::Clear(const Range& r, int kind)
{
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

int Worksheet::ReplaceAll(const std::string& what, const std::string& with, int* tooLong)
{
    if (what.empty())
        return 0;
    int changedCells = 0;
    std::vector<Key> keys;
    for (const auto& [k, c] : cells_)
        if (c.kind != Cell::None)
            keys.push_back(k);
    for (const Key& k : keys) {
        // What the user typed: a text as it stands, and what typing gives again for the other
        // kinds (a formula with its "=", a number or a date as typed, TRUE or FALSE). A text that
        // would not be one when typed bare ("02139", "1/2", "=A1") was typed after an apostrophe,
        // which marks it a text: the search leaves the mark out, and the new text stays a text.
        const Cell& cell = cells_.at(k);
        const bool text = cell.kind == Cell::Text;
        const bool marked = text && !TypedAsText(cell.text);
        const std::string e = text ? cell.text : Entry(k.first, k.second);
        const std::string upper = Upper(e), needle = Upper(what);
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
            if (tooLong)
                ++*tooLong;
            continue;
        }
        // The new text is entered again as typed, as other spreadsheets enter it: a text typed
        // bare that comes to read as a number is a number ("A12" with "A" taken out is 12), one
        // typed as a text stays one ("'02139" with "1" by "3" is the text "02339").
        if (marked && !out.empty())
            SetText(k.first, k.second, out);
        else
            SetEntry(k.first, k.second, out);
        ++changedCells;
    }
    return changedCells;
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
