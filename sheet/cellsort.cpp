// Sorting the rows or columns of a range: the cells change places with the merged cells of their
// lines, and the formulas of the sheet that name the sorted cells follow them; references from the
// other sheets stay at their addresses.
#include "sheet/worksheet.h"

#include <algorithm>

#include "sheet/formula.h"
#include "sheet/sheettext.h"

namespace kel::sheet {

void Worksheet::Sort(const Range& r, int key)
{
    struct Row {
        std::vector<std::string> entries;
        std::vector<bool> texts;
        std::vector<CellFormat> formats;
        Value keyValue;
    };
    std::vector<Row> rows;
    for (int row = r.r1; row <= r.r2; ++row) {
        Row x;
        for (int col = r.c1; col <= r.c2; ++col) {
            bool text = false;
            x.entries.push_back(exactEntry(row, col, &text));
            x.texts.push_back(text);
            x.formats.push_back(Format(row, col));
        }
        x.keyValue = ValueAt(row, r.c1);
        rows.push_back(std::move(x));
    }
    // Numbers, texts, logical values, errors, then empty cells.
    auto rank = [](const Value& v) {
        return v.kind == Value::Number ? 0 : v.kind == Value::Text ? 1 : v.kind == Value::Logical ? 2 : v.kind == Value::Error ? 3 : 4;
    };
    const bool descending = key < 0;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int ra = rank(a.keyValue), rb = rank(b.keyValue);
        if (ra == 4 || rb == 4)
            return ra < rb; // empty keys last in either order
        if (ra != rb)
            return descending ? ra > rb : ra < rb;
        if (ra == 0 || ra == 2)
            return descending ? a.keyValue.number > b.keyValue.number : a.keyValue.number < b.keyValue.number;
        const std::string ta = Upper(a.keyValue.text), tb = Upper(b.keyValue.text);
        return descending ? ta > tb : ta < tb;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        for (int col = r.c1; col <= r.c2; ++col) {
            const int row = r.r1 + static_cast<int>(i);
            putEntry(row, col, rows[i].entries[static_cast<size_t>(col - r.c1)], rows[i].texts[static_cast<size_t>(col - r.c1)]);
            SetFormat(row, col, rows[i].formats[static_cast<size_t>(col - r.c1)]);
        }
    changed();
}

// ---------------------------------------------------------------------------------------------
// Sorting by up to three keys

namespace {

// A formula's references to cells of `r` on `sorted`, the sheet the formula is on, moved to where
// the sort put them: `to[i]` is the new place of line i of the range (rows when `byRows`, counted
// from 0). A reference names `sorted` when it names no sheet or names `sorted` by its name. A
// range stays as it is unless it lies within one line of `r`.
std::string FollowSortedCells(const std::string& formula, const Worksheet& sorted, const Range& r, bool byRows,
                              const std::vector<int>& to)
{
    auto inside = [&](const RefToken& t) { return t.row >= r.r1 && t.row <= r.r2 && t.col >= r.c1 && t.col <= r.c2; };
    auto line = [&](const RefToken& t) { return byRows ? t.row - r.r1 : t.col - r.c1; };
    auto place = [&](RefToken& t) {
        const int n = to[static_cast<size_t>(line(t))];
        (byRows ? t.row : t.col) = (byRows ? r.r1 : r.c1) + n;
    };
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        const std::string as = formula.substr(t.begin, t.end - t.begin);
        const Worksheet* named = t.hasSheet ? sorted.SheetNamed(t.sheet) : &sorted;
        if (named != &sorted || (t.kind != AreaToken::Cell && t.kind != AreaToken::Cells))
            return as;
        AreaToken m = t;
        if (t.kind == AreaToken::Cell) {
            if (!inside(m.a))
                return as;
            place(m.a);
            m.b = m.a;
        } else {
            if (!inside(m.a) || !inside(m.b) || line(m.a) != line(m.b))
                return as;
            place(m.a);
            place(m.b);
        }
        // The sheet's name as it was written.
        const std::string prefix = t.hasSheet ? as.substr(0, as.rfind('!') + 1) : std::string();
        m.hasSheet = false;
        return prefix + AreaText(m);
    });
}

} // namespace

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
    // The cells of the range move; every formula of the sheet follows the moved cells.
    std::map<Key, Cell> moved;
    for (auto& [k, c] : cells_) {
        Key nk = k;
        if (k.first >= r.r1 && k.first <= r.r2 && k.second >= r.c1 && k.second <= r.c2) {
            if (byRows)
                nk.first = r.r1 + to[static_cast<size_t>(k.first - r.r1)];
            else
                nk.second = r.c1 + to[static_cast<size_t>(k.second - r.c1)];
        }
        if (c.kind == Cell::Formula)
            c.text = FollowSortedCells(c.text, *this, r, byRows, to);
        moved.emplace(nk, std::move(c));
    }
    cells_ = std::move(moved);
    for (Range& m : Merged)
        if (m.r1 >= r.r1 && m.r2 <= r.r2 && m.c1 >= r.c1 && m.c2 <= r.c2) {
            int& lo = byRows ? m.r1 : m.c1;
            int& hi = byRows ? m.r2 : m.c2;
            lo = hi = (byRows ? r.r1 : r.c1) + to[static_cast<size_t>(lo - (byRows ? r.r1 : r.c1))];
        }
    changed();
    return Status::Ok();
}

} // namespace kel::sheet
