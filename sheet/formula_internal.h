#pragma once
// What the parts of the formula language share: the characters references and names are made of,
// the readers of references and names the evaluator also uses (formula_refs.cpp), the walk over
// the references a formula holds as written, which the evaluator and the search for loops both
// take (below), the table lookup of a function by name (formula_eval.cpp) and the search for
// loops the evaluator calls before it computes a cell (formula_loops.cpp).
// Only the formula_*.cpp files include this header.
#include <QHash>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "sheet/formula.h"
#include "sheet/functions.h"
#include "sheet/workbook.h"

namespace kel::sheet {

namespace formula_detail {

// ASCII letters and digits, whatever the user's locale: what references and function names are
// made of.
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A byte of a word (a name, a function or a reference): an ASCII letter, digit or "_", or any byte
// of a character beyond ASCII, which a formula holds only in names and quoted texts (a sheet's or
// a defined name may have letters of any script).
inline bool IsWordChar(char c)
{
    return static_cast<unsigned char>(c) >= 0x80 || IsLetter(c) || IsDigit(c) || c == '_';
}
// Whether a word that may be a name starts with the byte `c`: a letter, "_" or a character
// beyond ASCII.
inline bool IsNameStart(char c)
{
    return static_cast<unsigned char>(c) >= 0x80 || IsLetter(c) || c == '_';
}

// A sheet's name and "!" at `i`: the name in quotes (an apostrophe doubled inside) or a plain
// word. Gives the name and where what follows "!" starts; nothing when there is none.
std::optional<std::pair<std::string, size_t>> SheetPrefixAt(std::string_view f, size_t i);

// The end of the name (of a function or a defined name) that starts at `p`.
inline size_t NameEnd(std::string_view f, size_t p)
{
    while (p < f.size() && (IsWordChar(f[p]) || f[p] == '.'))
        ++p;
    return p;
}

// A defined name after a sheet's name (SheetNameAt) at `pos`: where it ends, the sheet it names
// (null when no sheet of the workbook of `ws` has that name), whether that sheet has a name of its
// own of that spelling, and the range it gives, as a formula of `ws` names it (nothing when there
// is no such name, or it names no cells any more: cells pasted over, its sheet deleted).
struct QualifiedName {
    size_t end = 0;
    const Worksheet* sheet = nullptr;
    bool named = false;
    std::optional<Range> range;
    const Worksheet::DefinedName* name = nullptr; // the name, when that sheet has it
};
std::optional<QualifiedName> QualifiedNameAt(const Worksheet& ws, std::string_view f, size_t pos);

// A reference that names nothing any more, as workbook files write one: "#REF!" in any letter
// case, after a sheet's name or not ("Data!#REF!"), and with what is left of the reference after
// it ("#REF!A1", "#REF!$A$1:$A$3", "#REF!$B:$B"), at `pos`. Where it ends; npos when there is none.
size_t LostReferenceEnd(std::string_view f, size_t pos);

// The function of the table of that name (in upper case); null when there is none.
const SheetFunction* FindFunction(std::string_view upperName);

// Calls f(sheet, range) for every reference a formula holds as written (a defined name for its
// range), whether or not its evaluation reaches it; a reference to no sheet, and one the sheet
// cannot hold (ForeignReferenceAt), is left out. Names standing for formulas name what their
// formulas name, through names of names to any depth; each is gone through once however often
// the names use it, so that names using names several times each cost no more than their
// formulas' length.
// (row, col): the cell of the formula, from which the references of a name count when they have
// no "$".
template <class F> void EachReference(const Worksheet& ws, std::string_view formula, F& f, int row, int col)
{
    std::set<const Worksheet::DefinedName*> through;
    std::vector<std::string> pending; // the formulas of names met and not gone through yet
    auto named = [&](const Worksheet::DefinedName* n) {
        if (!n || n->formula.empty() || !through.insert(n).second)
            return;
        pending.push_back(n->relative ? NameFormulaFrom(n->formula, row - 1, col - 1) : n->formula);
    };
    // The cells of this workbook a reference the sheet cannot hold names: those within the sheet,
    // on each sheet of a range of sheets.
    auto foreignCells = [&](const ForeignReference& r) {
        if (!r.cells || r.kind == ForeignKind::OtherBook)
            return;
        if (r.kind == ForeignKind::Beyond) {
            if (const Worksheet* s = r.sheet.empty() ? &ws : ws.SheetNamed(r.sheet))
                f(*s, *r.cells);
            return;
        }
        const Worksheet* first = ws.SheetNamed(r.sheet);
        const Worksheet* last = ws.SheetNamed(r.lastSheet);
        if (!first || !last || !ws.Book())
            return;
        const std::vector<Worksheet*>& all = ws.Book()->Sheets();
        const auto a = std::find(all.begin(), all.end(), first), b = std::find(all.begin(), all.end(), last);
        for (auto it = std::min(a, b); it != all.end() && it <= std::max(a, b); ++it)
            f(**it, *r.cells);
    };
    auto scan = [&](std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            const char ch = text[i];
            if (ch == '"') {
                i = std::min(QuotedTextEnd(text, i), text.size());
                continue;
            }
            if (const size_t end = LostReferenceEnd(text, i); end != std::string_view::npos) {
                i = end;
                continue;
            }
            if (const std::optional<ForeignReference> r = ForeignReferenceAt(text, i)) {
                foreignCells(*r);
                i = r->end;
                continue;
            }
            if (const std::optional<AreaToken> t = AreaAt(text, i)) {
                if (const Worksheet* s = t->hasSheet ? ws.SheetNamed(t->sheet) : &ws)
                    f(*s, t->range());
                i = t->end;
                continue;
            }
            if (const std::optional<QualifiedName> q = QualifiedNameAt(ws, text, i)) {
                if (q->range)
                    f(q->range->sheet ? *q->range->sheet : ws, *q->range);
                named(q->name);
                i = q->end;
                continue;
            }
            if (IsNameStart(ch) && (i == 0 || !(IsWordChar(text[i - 1]) || text[i - 1] == '.'))) {
                size_t end = i;
                while (end < text.size() && (IsWordChar(text[end]) || text[end] == '.'))
                    ++end;
                size_t q = end;
                while (q < text.size() && text[q] == ' ')
                    ++q;
                if (q >= text.size() || text[q] != '(') {
                    if (const std::optional<Range> r = ws.NameRange(text.substr(i, end - i)))
                        f(r->sheet ? *r->sheet : ws, *r);
                    else
                        named(ws.NameSeen(text.substr(i, end - i)));
                } else if (const SheetFunction* fn = FindFunction(Upper(text.substr(i, end - i))); fn && ReadsNoCells(*fn)) {
                    // A reference that is the whole argument of ROWS and the like: its cells'
                    // values are not used.
                    size_t a = q + 1;
                    while (a < text.size() && text[a] == ' ')
                        ++a;
                    if (const std::optional<AreaToken> t = AreaAt(text, a)) {
                        size_t close = t->end;
                        while (close < text.size() && text[close] == ' ')
                            ++close;
                        if (close < text.size() && text[close] == ')') {
                            i = close + 1;
                            continue;
                        }
                    }
                }
                i = end;
                continue;
            }
            ++i;
        }
    };
    scan(formula);
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        scan(next);
    }
}

} // namespace formula_detail

// What formulas keep of the values of one sheet's cells between them (Worksheet::caches), until
// any cell of the workbook changes.
struct Worksheet::ValueCaches {
    // What the lines kept for the searches of lookups note beside their cells, each in order: the
    // places of the formula cells that had no value yet when the line was gathered and have not
    // been taken in since, and of those whose value rests on one the worksheet did not compute.
    // A search over a stretch takes in the cells of the stretch that have their values now.
    struct KeptLine {
        std::set<long> waiting;
        std::vector<long> fromFile;
    };
    // The values of a whole row or column of the sheet for the searches for an equal value
    // (VLOOKUP, HLOOKUP and MATCH looking for an exact match), each search taking the stretch its
    // range covers: the places of each text (letter case folded), of each number and of each
    // logical value, in order; by (a row, that row or column).
    struct LineValues : KeptLine {
        QHash<QString, std::vector<long>> texts;
        std::set<std::pair<double, long>> numbers; // by number, then place
        std::vector<long> logical[2];
        // Adds a cell at a place not held yet.
        void add(long place, const Value& v);
        // The first place from `first` to `last` of a value equal to `v` as an exact match takes
        // it (texts without regard to letter case, numbers to 15 significant digits), or -1.
        long find(const Value& v, long first, long last) const;
        // The values it keeps.
        size_t size() const;
    };
    std::map<std::pair<bool, int>, std::shared_ptr<LineValues>> lines;
    // The cells of a whole row or column of the sheet that hold a value, for the searches of a
    // sorted line (VLOOKUP, HLOOKUP, MATCH and LOOKUP looking for the last value not above the
    // one sought), each taking the stretch its range covers: one list serves every range along
    // the line, however its ends move from formula to formula; by (a row, that row or column).
    struct WholeLine : KeptLine {
        LineCells cells;
    };
    std::map<std::pair<bool, int>, std::shared_ptr<WholeLine>> lineCells;

    // The cells of the sheet by columns, for the prints of ranges (RangePrinter): the rows of the
    // constants of each column with the running sum of their terms, and the rows of its formulas.
    struct PrintColumn {
        int col = 0;
        std::vector<int> constantRows;
        std::vector<uint64_t> sums; // sums[k]: the terms of constantRows[0 .. k - 1]
        std::vector<int> formulaRows;
    };
    std::optional<std::vector<PrintColumn>> printColumns;
    // The prints of the ranges printed, by their corners.
    std::map<std::tuple<int, int, int, int>, uint64_t> rangePrints;

    // The parts of an array formula over several cells that are the same in every cell of its
    // block (a function of no place, such as the SUM of {=A1:A9/SUM(A1:A9)}): what the call
    // gave, the cells it read, the ranges built from values given it (a loop is looked for in
    // them as if it ran again) and whether it read a value the worksheet did not compute; by (the
    // block's first cell, where the call starts in the formula).
    struct Part {
        FunctionArgs::Item result;
        std::vector<Range> reads, areas;
        bool fromFile = false;
        size_t end = 0;
        const SheetFunction* fn = nullptr;
    };
    std::map<std::tuple<int, int, size_t>, Part> parts;

    // The cells of a range tested by the conditional functions (COUNTIF, SUMIF, AVERAGEIF and
    // their forms of several criteria), grouped by value for the criteria a grouping answers
    // (Groupable): the places (FunctionArgs::placesMeeting) of each text, letter case folded, in
    // order of places, and of each number, a text spelling one among them; and whether any value
    // read is one the worksheet did not compute. By (the range's corners, whether the day count
    // starts in 1904: texts spell dates in it).
    struct CriteriaGroups {
        QHash<QString, std::vector<long>> texts;
        std::vector<std::pair<double, long>> numbers; // by number, then place
        bool fromFile = false;
        // The places it keeps: each text's places count, not the texts alone (a range of a few
        // texts repeated holds all of its cells).
        size_t size() const
        {
            size_t n = numbers.size();
            for (const std::vector<long>& places : texts)
                n += places.size();
            return n;
        }
    };
    std::map<std::tuple<int, int, int, int, bool>, std::shared_ptr<const CriteriaGroups>> criteriaGroups;
    size_t groupedKept = 0;
    // What conditional calls gave, by their inputs (FunctionArgs::keptResult): the value, the
    // cells read and whether a value read is one the worksheet did not compute.
    struct KeptResult {
        Value value;
        std::vector<Range> reads;
        bool fromFile = false;
    };
    std::map<std::string, KeptResult> results;
};

// The print of the values of a range: each cell's value by its place within the range, so that
// the range's cells moved together with the formula naming them print alike. Two prints are
// equal when (but for a chance of one in 2^61 or so) the values at each place are; empty cells
// count for nothing, and cells holding only a format are empty. A range of constants is printed
// from running sums by columns, at the cost of its columns; its formula cells are read one by
// one through `value` (row, col, the cell), which gives nothing for one not computed yet; the
// print is kept for the next formula when every formula cell read had its value.
class RangePrinter {
public:
    using FormulaValue = std::function<std::optional<Value>(int, int, const Worksheet::Cell&)>;
    static uint64_t Print(const Worksheet& s, const Range& r, const FormulaValue& value);

private:
    static const std::vector<Worksheet::ValueCaches::PrintColumn>& Columns(const Worksheet& s);
    // The value of a cell holding no formula (formula_eval.cpp).
    static Value ConstantValue(const Worksheet::Cell& c);
};

// The formula cells of one sheet as nodes: ids 0 .. cells - 1 for the cells, by columns and then
// rows, and after them the inner nodes of each column's tree.
struct LoopGraph {
    struct Column {
        int col = 0;
        int first = 0;  // the id of its first formula cell
        int count = 0;  // its formula cells
        int leaves = 1; // count rounded up to a power of two: leaf k (from 0) is tree node leaves + k
        int inner = 0;  // the id of inner node v (1 <= v < leaves) is inner + v
    };
    std::vector<Column> columns; // in order of columns
    std::vector<int> rows, cols; // the row and column of each formula cell, by id
    // Tarjan's state of each node: the order it was reached in (-1: not yet reached since the
    // last change), the lowest order reachable from it within the search, and whether it is on
    // the search's stack.
    std::vector<int> reached, low;
    std::vector<char> stacked;
    int cells() const { return static_cast<int>(rows.size()); }
};

// The search for loops among formula cells (formula_loops.cpp).
class LoopFinder {
public:
    // Marks the loops among the formula cells that (row, col) of `ws` reaches, unless the cell
    // has been looked at since the last change; returns whether it looked.
    static bool Find(const Worksheet& ws, int row, int col);
    // Marks the formula cell (row, col) of `ws` as part of a circular reference.
    static void MarkLoop(const Worksheet& ws, int row, int col);

private:
    struct Node {
        const Worksheet* ws;
        LoopGraph* g;
        int id;
        bool operator==(const Node& o) const { return g == o.g && id == o.id; }
    };
    struct Frame {
        Node n;
        // The nodes it names: from edges_[begin] to the end of edges_ while it is the top frame;
        // `next` is the next one to follow.
        size_t begin, next;
        bool self; // its formula names its own cell
    };

    static LoopGraph& Graph(const Worksheet& ws);
    // The id of the formula cell (row, col); -1 when it holds no formula.
    static int CellId(const LoopGraph& g, int row, int col);
    // Tree node `t` of column `c` as a node id; -1 for a leaf past the column's cells.
    static int TreeNode(const LoopGraph::Column& c, int t);
    // Lists the nodes `n` names; returns whether that includes its own cell.
    bool name(const Node& n);
    void enter(const Node& n);
    void search(const Node& root);

    std::vector<Node> edges_, stack_;
    std::vector<Frame> frames_;
    int count_ = 0;
};

} // namespace kel::sheet
