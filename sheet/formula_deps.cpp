// Which formulas read a cell. Each formula cell keeps the cells it read when it was last computed
// (Cell::reads: every cell and range its evaluation looked at, the ranges INDIRECT and OFFSET built
// and a SUMIF's range summed among them), and the readers of the workbook's cells are indexed
// from them: an edit of a cell's contents that puts no formula there and takes none away then
// drops the values of the formulas that read it, and of those reading them in turn, and nothing
// else; every other change (a formula, lines, names, sheets, hidden rows) drops all that was
// computed, as does an edit while a loop through a built reference is marked (it may end there)
// or reaching a cell of a loop. The values of the moment (NOW, TODAY) are dropped at every edit:
// those computed since the edit before, each once, so an edit costs no more for the cells of the
// moment computed long ago, and a run of edits with nothing computed between them drops them once.
//
// The index holds, for each column of each sheet, a tree over the rows (a segment tree, the
// leaves the rows of the sheet): a range read is noted at the few nodes covering its rows in each
// of its columns, and the readers of a cell are those noted at the nodes from its row's leaf up
// to the root. A node's readers are dropped at most once per edit, and not again until a formula
// is computed, so an edit costs what the cells depending on it cost, whatever the ranges they
// read, and a run of edits with nothing computed between them (cells pasted one by one) costs
// what one costs.
#include "sheet/worksheet.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sheet/workbook.h"

namespace kel::sheet {

namespace {

constexpr uint32_t kLeaves = 16384; // rows of the tree: a power of two, at least kMaxRows
static_assert(kLeaves >= static_cast<uint32_t>(kMaxRows));

uint32_t NodeKey(int col, uint32_t node) { return static_cast<uint32_t>(col) * 2 * kLeaves + node; }

} // namespace

struct Worksheet::Readers {
    struct Reader {
        const Worksheet* ws;
        int row, col;
    };
    struct Node {
        std::vector<uint32_t> readers;
        uint32_t edit = 0; // the last edit whose readers were dropped from here
        // `computed` + 1 as it stood when its readers were dropped: while no formula has been
        // computed since, they all still are, and the edits after pass the node by (cells
        // pasted one by one into a column every formula reads drop those formulas once, not
        // once a cell).
        uint64_t dropped = 0;
    };
    std::vector<const Worksheet*> sheets; // the workbook's, when the index was made
    // Each formula cell noted is one reader, whose id is its place here; `noted` holds what it
    // read when its notes were made.
    std::vector<Reader> readers;
    std::vector<std::vector<Range>> noted;
    // The id of each reader by its sheet and (row << 9 | column).
    std::unordered_map<const Worksheet*, std::unordered_map<uint32_t, uint32_t>> ids;
    std::unordered_map<const Worksheet*, std::unordered_map<uint32_t, Node>> nodes;
    // The readers holding values of the moment computed since the last edit, which drops them
    // and empties the list; computed again, a cell joins it again.
    std::vector<uint32_t> momentary;
    uint32_t edit = 0;
    // The formulas computed since the index was made. A cell of a loop never becomes a reader,
    // nor does a reader become one while the index stands: a loop closed by a built reference
    // drops the index at the next edit (builtLoop_), and one by references as written stays
    // until a formula changes.
    uint64_t computed = 0;
    // Nodes noted when the index was made, and since: a formula computed again that read other
    // cells than before is noted anew (its old notes stay, and only cost a look), so once the
    // new ones outgrow the first the index is made again. One that read the same cells keeps
    // its notes, so computing it again and again (a value of the moment, a sum of a cell typed
    // into over and over) adds nothing.
    size_t made = 0, since = 0;

    void add(const Worksheet& ws, int row, int col, const Cell& c)
    {
        const auto [at, fresh] = ids[&ws].try_emplace(static_cast<uint32_t>(row) << 9 | static_cast<uint32_t>(col),
                                                      static_cast<uint32_t>(readers.size()));
        const uint32_t id = at->second;
        if (fresh) {
            readers.push_back({&ws, row, col});
            noted.emplace_back();
        }
        if (c.momentary)
            momentary.push_back(id);
        if (!fresh && noted[id] == c.reads)
            return;
        noted[id] = c.reads;
        for (const Range& r : c.reads) {
            const Worksheet* on = r.sheet ? r.sheet : &ws;
            if (std::find(sheets.begin(), sheets.end(), on) == sheets.end())
                continue;
            std::unordered_map<uint32_t, Node>& tree = nodes[on];
            const int r1 = std::max(r.r1, 1), r2 = std::min(r.r2, kMaxRows);
            for (int col = std::max(r.c1, 1); col <= std::min(r.c2, kMaxCols) && r1 <= r2; ++col)
                for (uint32_t lo = static_cast<uint32_t>(r1) - 1 + kLeaves, hi = static_cast<uint32_t>(r2) + kLeaves; lo < hi; lo /= 2, hi /= 2) {
                    if (lo % 2) {
                        tree[NodeKey(col, lo++)].readers.push_back(id);
                        ++since;
                    }
                    if (hi % 2) {
                        tree[NodeKey(col, --hi)].readers.push_back(id);
                        ++since;
                    }
                }
        }
    }
};

void Worksheet::noteComputed(int row, int col) const
{
    someComputed_ = true;
    Readers* x = readers_.p.get();
    if (!x)
        return;
    ++x->computed;
    x->add(*this, row, col, *find(row, col));
    if (x->since > 2 * x->made + 65536)
        for (const Worksheet* s : x->sheets)
            s->readers_.p.reset();
}

void Worksheet::contentsChanged(int row, int col)
{
    ++edits_.v;
    Modified = true;
    index_.p.reset();
    std::vector<const Worksheet*> sheets{this};
    if (book_.p)
        sheets.assign(book_.p->Sheets().begin(), book_.p->Sheets().end());
    bool computed = false;
    for (const Worksheet* s : sheets) {
        if (s->builtLoop_) {
            dropComputed();
            return;
        }
        s->caches_.p.reset();
        computed = computed || s->someComputed_;
    }
    if (!computed)
        return; // nothing to compute again (a file being read, cells pasted one by one)
    if (!readers_.p) {
        auto x = std::make_shared<Readers>();
        x->sheets = sheets;
        for (const Worksheet* s : sheets)
            for (const auto& [k, c] : s->cells_)
                if (c.kind == Cell::Formula && c.stamp == s->computed_ && !c.loop)
                    x->add(*s, k.first, k.second, c);
        x->made = x->since;
        x->since = 0;
        for (const Worksheet* s : sheets)
            s->readers_.p = x;
    }
    Readers& x = *readers_.p;
    const uint32_t edit = ++x.edit;
    std::vector<Readers::Reader> work{{this, row, col}};
    // Drops the value of a reader still computed; false for a cell of a loop.
    auto drop = [&](const Readers::Reader& r) {
        ++looked_;
        const Cell* c = r.ws->find(r.row, r.col);
        if (!c || c->kind != Cell::Formula || c->stamp != r.ws->computed_)
            return true;
        if (c->loop)
            return false;
        c->stamp = 0;
        work.push_back(r);
        return true;
    };
    for (const uint32_t m : std::exchange(x.momentary, {}))
        if (!drop(x.readers[m])) {
            dropComputed();
            return;
        }
    while (!work.empty()) {
        const Readers::Reader at = work.back();
        work.pop_back();
        const auto tree = x.nodes.find(at.ws);
        if (tree == x.nodes.end() || at.row < 1 || at.row > kMaxRows)
            continue;
        for (uint32_t node = static_cast<uint32_t>(at.row) - 1 + kLeaves; node >= 1; node /= 2) {
            const auto n = tree->second.find(NodeKey(at.col, node));
            if (n == tree->second.end() || n->second.edit == edit || n->second.dropped == x.computed + 1)
                continue;
            n->second.edit = edit;
            for (const uint32_t id : n->second.readers)
                if (!drop(x.readers[id])) {
                    dropComputed();
                    return;
                }
            n->second.dropped = x.computed + 1;
        }
    }
}

} // namespace kel::sheet
