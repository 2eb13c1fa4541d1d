// Sorting the rows or columns of a range: the cells change places with the merged cells and array
// formulas of their lines; a formula moved with its line counts its relative references from its
// new place, and references to the sorted cells stay at their addresses.
#include "sheet/worksheet.h"

#include <algorithm>

#include "sheet/formula.h"
#include "sheet/sheettext.h"

namespace kel::sheet {

void KeepFilteredRows(Worksheet& ws); // sheetlines.cpp

void Worksheet::Sort(const Range& r, int key) { SortLines(r, true, {{r.c1, key < 0}}); }

Status Worksheet::SortLines(const Range& r, bool byRows, const std::vector<SortKey>& keys)
{
    const int lines = byRows ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1;
    std::vector<SortKey> used;
    for (const SortKey& k : keys)
        if (k.line > 0 && (byRows ? k.line <= kMaxCols : k.line <= kMaxRows))
            used.push_back(k);
    if (lines < 2 || used.empty())
        return Status::Ok();
    // A merged cell moves with its line: one that reaches out of the range, or over two of its
    // lines, cannot, and the sort is refused.
    const char* const line = byRows ? "row" : "column";
    for (const Range& m : Merged) {
        if (m.r2 < r.r1 || m.r1 > r.r2 || m.c2 < r.c1 || m.c1 > r.c2)
            continue;
        const std::string name = RefText(m.r1, m.c1) + ":" + RefText(m.r2, m.c2);
        if (m.r1 < r.r1 || m.r2 > r.r2 || m.c1 < r.c1 || m.c2 > r.c2)
            return Status::Error("The cells cannot be sorted: the merged cell " + name +
                                 " lies partly outside them. Nothing was changed; select cells that take in the whole "
                                 "merged cell.");
        if (byRows ? m.r1 != m.r2 : m.c1 != m.c2)
            return Status::Error("The cells cannot be sorted: the merged cell " + name + " spans more than one " + line +
                                 ", and each " + line + " sorted moves on its own. Nothing was changed; sort cells that leave it out, "
                                 "or first move it out of them with Cut and Paste.");
    }
    // An array formula over several cells moves whole with its line: one that reaches out of the
    // range, or over two of its lines, cannot.
    for (const Range& b : ArrayBlocks()) {
        if (b.r2 < r.r1 || b.r1 > r.r2 || b.c2 < r.c1 || b.c1 > r.c2)
            continue;
        if (b.r1 < r.r1 || b.r2 > r.r2 || b.c1 < r.c1 || b.c2 > r.c2 || (byRows ? b.r1 != b.r2 : b.c1 != b.c2))
            return Status::Error(kPartOfArray);
    }
    // The key values of each line.
    std::vector<std::vector<Value>> keyValues(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i)
        for (const SortKey& k : used)
            keyValues[static_cast<size_t>(i)].push_back(byRows ? ValueAt(r.r1 + i, k.line) : ValueAt(k.line, r.c1 + i));
    // Numbers, texts, logical values, errors, then empty cells.
    auto rank = [](const Value& v) {
        return v.kind == Value::Number ? 0 : v.kind == Value::Text ? 1 : v.kind == Value::Logical ? 2 : v.kind == Value::Error ? 3 : 4;
    };
    // -1, 0 or 1 as key `k` orders a before b.
    auto compare = [&](const Value& a, const Value& b, bool descending) {
        const int ra = rank(a), rb = rank(b);
        if (ra == 4 || rb == 4)
            return ra == rb ? 0 : ra < rb ? -1 : 1; // empty keys last in either order
        int c = 0;
        if (ra != rb)
            c = ra < rb ? -1 : 1;
        else if (ra == 0 || ra == 2)
            c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        else {
            const std::string ta = Upper(a.text), tb = Upper(b.text);
            c = ta < tb ? -1 : ta > tb ? 1 : 0;
        }
        return descending ? -c : c;
    };
    std::vector<int> order(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < used.size(); ++k) {
            const int c = compare(keyValues[static_cast<size_t>(a)][k], keyValues[static_cast<size_t>(b)][k], used[k].descending);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // to[i]: where line i goes.
    std::vector<int> to(static_cast<size_t>(lines));
    for (int n = 0; n < lines; ++n)
        to[static_cast<size_t>(order[static_cast<size_t>(n)])] = n;
    // The cells of the range move, as other spreadsheets sort: a formula that moves with its line
    // is the formula copied there (its relative references count from its new place, its "$" parts
    // stay), and every other reference to the sorted cells, from this sheet or another, stays at
    // its address.
    std::map<Key, Cell> moved;
    for (auto& [k, c] : cells_) {
        Key nk = k;
        if (k.first >= r.r1 && k.first <= r.r2 && k.second >= r.c1 && k.second <= r.c2) {
            if (byRows)
                nk.first = r.r1 + to[static_cast<size_t>(k.first - r.r1)];
            else
                nk.second = r.c1 + to[static_cast<size_t>(k.second - r.c1)];
            if (c.kind == Cell::Formula)
                c.text = CopyFormula(c.text, nk.first - k.first, nk.second - k.second);
        }
        moved.emplace(nk, std::move(c));
    }
    cells_ = std::move(moved);
    for (Range& m : Merged)
        if (m.r1 >= r.r1 && m.r2 <= r.r2 && m.c1 >= r.c1 && m.c2 <= r.c2) {
            int& lo = byRows ? m.r1 : m.c1;
            int& hi = byRows ? m.r2 : m.c2;
            lo = hi = (byRows ? r.r1 : r.c1) + to[static_cast<size_t>(lo - (byRows ? r.r1 : r.c1))];
        }
    // A hidden row stays hidden wherever it goes: a sorted filtered list shows the rows its filter
    // let through.
    if (byRows) {
        for (int& row : HiddenRows)
            if (row >= r.r1 && row <= r.r2)
                row = r.r1 + to[static_cast<size_t>(row - r.r1)];
        std::sort(HiddenRows.begin(), HiddenRows.end());
        KeepFilteredRows(*this);
    }
    changed();
    return Status::Ok();
}

} // namespace kel::sheet
