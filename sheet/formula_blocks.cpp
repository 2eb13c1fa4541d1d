// Formulas as workbook files give them: array formulas and the values the files held, and the
// prints of the ranges a value held stands for.
#include "sheet/worksheet.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "sheet/formula_internal.h"

namespace kel::sheet {

// Each cell of the block gets the whole formula text and a new FileFormula with its own offset,
// from which blockOf finds the block again. The new FileFormula replaces any earlier one, so a
// held value has to be set after this call.
void Worksheet::SetArrayFormula(int row, int col, const std::string& formula, int rows, int cols)
{
    // The block is cut at the sheet's edge and is at least one cell; `row` and `col` must lie on
    // the sheet, since std::clamp needs its upper bound to be no less than 1.
    rows = std::clamp(rows, 1, kMaxRows - row + 1);
    cols = std::clamp(cols, 1, kMaxCols - col + 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            Cell& c = at(row + i, col + j);
            c.kind = Cell::Formula;
            c.text = formula;
            auto f = std::make_shared<Cell::FileFormula>();
            f->rows = rows;
            f->cols = cols;
            f->row = i;
            f->col = j;
            c.file = std::move(f);
        }
    changed();
}

// Gives nothing for a cell without an array formula, the whole block while every cell still holds
// its part, and the cell alone once any part was overwritten or the texts differ.
std::optional<Range> Worksheet::blockOf(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula || !c->file || c->file->rows == 0)
        return std::nullopt;
    const Cell::FileFormula& f = *c->file;
    // For the cell at row 5, column 3 with offset (1, 0) in a block of 3 rows by 2 columns, this
    // gives rows 4 to 6 and columns 3 to 4.
    const Range block{row - f.row, col - f.col, row - f.row + f.rows - 1, col - f.col + f.cols - 1};
    auto holds = [&](const Cell* at, int i, int j) {
        return at && at->kind == Cell::Formula && at->file && at->file->rows == f.rows && at->file->cols == f.cols &&
               at->file->row == i && at->file->col == j && at->text == c->text;
    };
    const Cell* first = find(block.r1, block.c1);
    if (!holds(first, 0, 0))
        return Range{row, col, row, col};
    // The verdict is kept on the block's first cell under the current `computed_`, so evaluating
    // every cell of a large block scans it once rather than once a cell.
    if (first->blockStamp != computed_) {
        bool whole = true;
        for (int i = 0; i < f.rows && whole; ++i)
            for (int j = 0; j < f.cols && whole; ++j)
                whole = holds(find(block.r1 + i, block.c1 + j), i, j);
        first->blockWhole = whole;
        first->blockStamp = computed_;
    }
    return first->blockWhole ? block : Range{row, col, row, col};
}

// Only the top-left cell reports a size, others give {0, 0}; a cell of a broken block counts as
// its own block and gives {1, 1}.
std::pair<int, int> Worksheet::ArraySize(int row, int col) const
{
    const std::optional<Range> b = blockOf(row, col);
    if (!b || b->r1 != row || b->c1 != col)
        return {0, 0};
    return {b->r2 - b->r1 + 1, b->c2 - b->c1 + 1};
}

std::optional<Range> Worksheet::ArrayBlock(int row, int col) const
{
    const std::optional<Range> b = blockOf(row, col);
    if (!b || (b->r1 == b->r2 && b->c1 == b->c2))
        return std::nullopt;
    return b;
}

void Worksheet::SetHeldValue(int row, int col, const Value& v)
{
    Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return;
    // A changed copy replaces the old FileFormula, so the array's size and offset are kept and any
    // other holder of the shared pointer is unaffected.
    auto f = c->file ? std::make_shared<Cell::FileFormula>(*c->file) : std::make_shared<Cell::FileFormula>();
    f->held = v;
    // With no print recorded, the next evaluation that needs the held value and has all its inputs
    // computed records their print as the one the value stands for.
    f->inputs.reset();
    c->file = std::move(f);
    changed();
}

std::optional<Value> Worksheet::HeldValue(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula || !c->file)
        return std::nullopt;
    return c->file->held;
}

bool Worksheet::Uncomputable(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return false;
    // `lacking` is set by evaluation, so it must be brought up to date before it is read. It stays
    // true even where the held value is shown.
    evaluate(row, col);
    return c->lacking;
}

// Constants and empty cells count as computed here; a formula does not if it lacks something
// itself or read a cell whose value rests on a file's.
bool Worksheet::ComputedHere(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return true;
    evaluate(row, col);
    return !c->fromFile;
}

// ---------------------------------------------------------------------------------------------
// Prints of ranges
//
// A print is a sum of terms modulo the prime 2^61 - 1: each value's term times B to the power of
// its row and C to the power of its column within the range. Such a sum splits by columns into
// running sums down each column, from which any run of rows is the difference of two, moved to
// the range's first row and column by the inverse powers.

namespace {

constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;

// Since 2^61 is 1 modulo the prime, the bits above 61 are added to the low ones: 2^61 + 4 becomes
// 4 + 1 = 5. The sum exceeds the prime by at most 7, so one subtraction is enough.
uint64_t Reduce(uint64_t x)
{
    x = (x & kPrime) + (x >> 61);
    return x >= kPrime ? x - kPrime : x;
}
uint64_t Add(uint64_t a, uint64_t b) { return Reduce(a + b); }
// The prime is added first so that the unsigned difference can't wrap: 2 - 5 gives the prime less
// 3.
uint64_t Sub(uint64_t a, uint64_t b) { return Reduce(a + kPrime - b); }
uint64_t Mul(uint64_t a, uint64_t b)
{
    const unsigned __int128 x = static_cast<unsigned __int128>(a) * b;
    return Reduce(static_cast<uint64_t>(x & kPrime) + static_cast<uint64_t>(x >> 61));
}
uint64_t Pow(uint64_t b, uint64_t e)
{
    uint64_t r = 1;
    for (; e; e >>= 1, b = Mul(b, b))
        if (e & 1)
            r = Mul(r, b);
    return r;
}

// The powers of a base and of its inverse, from 0 to `n`.
struct Powers {
    std::vector<uint64_t> up, down;
    Powers(uint64_t base, int n)
    {
        // By Fermat's little theorem, base^(p-2) is the inverse of a base that is not a multiple
        // of the prime p.
        const uint64_t inverse = Pow(base, kPrime - 2);
        up.assign(static_cast<size_t>(n) + 1, 1);
        down.assign(static_cast<size_t>(n) + 1, 1);
        for (size_t i = 1; i < up.size(); ++i) {
            up[i] = Mul(up[i - 1], base);
            down[i] = Mul(down[i - 1], inverse);
        }
    }
};
const Powers& RowPowers()
{
    static const Powers p(0x0F3A5C7E9B1D2846ULL % kPrime, kMaxRows + 1);
    return p;
}
const Powers& ColPowers()
{
    static const Powers p(0x1B873593CC9E2D51ULL % kPrime, kMaxCols + 1);
    return p;
}
// The clamp matches the power tables, which run from 0 to kMaxRows + 1.
size_t RowAt(int row) { return static_cast<size_t>(std::clamp(row, 0, kMaxRows + 1)); }
size_t ColAt(int col) { return static_cast<size_t>(std::clamp(col, 0, kMaxCols + 1)); }

uint64_t Scramble(uint64_t x)
{
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ULL;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The term of a value: 0 for an empty one, any other from 1 to the prime less 1.
uint64_t Term(const Value& v)
{
    if (v.kind == Value::Empty)
        return 0;
    // The kind goes in first, so that the number 1 and TRUE, which share the same `number`, get
    // terms of their own.
    uint64_t h = Scramble(static_cast<uint64_t>(v.kind) + 0x9E3779B97F4A7C15ULL);
    uint64_t bits = 0;
    std::memcpy(&bits, &v.number, sizeof bits);
    h = Scramble(h ^ bits);
    for (const char ch : v.text)
        h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    return 1 + Scramble(h) % (kPrime - 1);
}

} // namespace

// Constants are summed once and kept with the sheet's caches; formula cells are listed by row
// only, as their values may not be computed yet, and Print asks for them.
const std::vector<Worksheet::ValueCaches::PrintColumn>& RangePrinter::Columns(const Worksheet& s)
{
    Worksheet::ValueCaches& caches = s.caches();
    if (caches.printColumns)
        return *caches.printColumns;
    const Powers& rows = RowPowers();
    std::map<int, Worksheet::ValueCaches::PrintColumn> byCol;
    for (const auto& [k, c] : s.cells_) {
        if (c.kind == Worksheet::Cell::None)
            continue;
        Worksheet::ValueCaches::PrintColumn& col = byCol[k.second];
        if (c.kind == Worksheet::Cell::Formula) {
            col.formulaRows.push_back(k.first);
            continue;
        }
        if (col.sums.empty())
            col.sums.push_back(0);
        col.constantRows.push_back(k.first);
        // `sums[i]` totals the first i constants, so it has one entry more than `constantRows`.
        // With constants in rows 2, 5 and 9, rows 3 to 9 are sums[3] - sums[1].
        col.sums.push_back(Add(col.sums.back(), Mul(Term(ConstantValue(c)), rows.up[RowAt(k.first)])));
        ++s.printed_;
    }
    std::vector<Worksheet::ValueCaches::PrintColumn>& out = caches.printColumns.emplace();
    out.reserve(byCol.size());
    for (auto& [col, c] : byCol) {
        c.col = col;
        // A column of formulas alone still needs the leading 0, because Print reads `sums` for
        // every column.
        if (c.sums.empty())
            c.sums.push_back(0);
        out.push_back(std::move(c));
    }
    return out;
}

uint64_t RangePrinter::Print(const Worksheet& s, const Range& r, const FormulaValue& value)
{
    const std::tuple<int, int, int, int> key{r.r1, r.c1, r.r2, r.c2};
    if (const auto it = s.caches().rangePrints.find(key); it != s.caches().rangePrints.end())
        return it->second;
    const std::vector<Worksheet::ValueCaches::PrintColumn>& cols = Columns(s);
    const Powers& rowPowers = RowPowers();
    const Powers& colPowers = ColPowers();
    uint64_t sum = 0;
    bool whole = true;
    auto col = std::lower_bound(cols.begin(), cols.end(), r.c1, [](const Worksheet::ValueCaches::PrintColumn& c, int v) { return c.col < v; });
    for (; col != cols.end() && col->col <= r.c2; ++col) {
        const auto from = std::lower_bound(col->constantRows.begin(), col->constantRows.end(), r.r1);
        const auto to = std::upper_bound(from, col->constantRows.end(), r.r2);
        uint64_t down = Sub(col->sums[static_cast<size_t>(to - col->constantRows.begin())],
                            col->sums[static_cast<size_t>(from - col->constantRows.begin())]);
        for (auto f = std::lower_bound(col->formulaRows.begin(), col->formulaRows.end(), r.r1);
             f != col->formulaRows.end() && *f <= r.r2; ++f) {
            const std::optional<Value> v = value(*f, col->col, *s.find(*f, col->col));
            if (!v) {
                // The loop goes on after a missing value so that `value` is called for every
                // formula cell, which lets inputsPrint list all those still to compute in one
                // pass.
                whole = false;
                continue;
            }
            down = Add(down, Mul(Term(*v), rowPowers.up[RowAt(*f)]));
        }
        sum = Add(sum, Mul(down, colPowers.up[ColAt(col->col)]));
    }
    // Multiplying by the inverse powers makes places relative: a value in row 7 of a range
    // starting at row 5 counts with B^7 * B^-5 = B^2, so the same cells moved elsewhere print the
    // same.
    const uint64_t print = Mul(Mul(sum, rowPowers.down[RowAt(r.r1)]), colPowers.down[ColAt(r.c1)]);
    // A print with values missing is returned but not kept, or it would be taken for the full one
    // later.
    if (whole)
        s.caches().rangePrints.emplace(key, print);
    return print;
}

} // namespace kel::sheet
