// Circular references. Whether a formula cell is part of a loop is decided from what the formulas
// name as written (every reference and range, a defined name for its range), never from the
// values met while computing nor from the order cells are computed in: a cell is in a loop when
// it reaches its own cell again through those references, even where a function would stop at
// an error before reading it. Before a formula cell is first computed after a change, the formula
// cells it reaches are sorted into strongly connected components (Tarjan's algorithm, without
// recursion); each cell is sorted once per change, so finding the loops costs the formula cells
// and their references once.
//
// A range names every formula cell inside it, and listing them one by one would make a running
// total's ranges cost the square of its rows. Instead the formula cells of each column are the
// leaves of a complete binary tree whose inner nodes each stand for the run of cells below them,
// and a range names, in each column it spans, the few nodes that cover its cells (two per level at
// most). The inner nodes only lead down, so every cycle through them is a cycle of formula cells;
// a cell is in a loop when its component holds anything besides itself, or when its formula names
// its own cell directly.
#include "sheet/formula.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "sheet/formula_internal.h"

namespace kel::sheet {

using namespace formula_detail;

bool LoopFinder::Find(const Worksheet& ws, int row, int col)
{
    LoopGraph& g = Graph(ws);
    const int id = CellId(g, row, col);
    if (id < 0 || g.reached[static_cast<size_t>(id)] >= 0)
        return false;
    static thread_local LoopFinder finder; // its lists kept from one search to the next
    finder.search({&ws, &g, id});
    return true;
}

LoopGraph& LoopFinder::Graph(const Worksheet& ws)
{
    if (ws.graph_.p)
        return *ws.graph_.p;
    auto g = std::make_shared<LoopGraph>();
    std::map<int, std::vector<int>> byColumn;
    for (const auto& [k, c] : ws.cells_)
        if (c.kind == Worksheet::Cell::Formula)
            byColumn[k.second].push_back(k.first);
    for (auto& [col, rows] : byColumn) {
        LoopGraph::Column c;
        c.col = col;
        c.first = g->cells();
        c.count = static_cast<int>(rows.size());
        while (c.leaves < c.count)
            c.leaves *= 2;
        g->rows.insert(g->rows.end(), rows.begin(), rows.end());
        g->cols.insert(g->cols.end(), rows.size(), col);
        g->columns.push_back(c);
    }
    int nodes = g->cells();
    for (LoopGraph::Column& c : g->columns) {
        c.inner = nodes - 1;
        nodes += c.leaves - 1;
    }
    g->reached.assign(static_cast<size_t>(nodes), -1);
    g->low.assign(static_cast<size_t>(nodes), 0);
    g->stacked.assign(static_cast<size_t>(nodes), 0);
    ws.graph_.p = g;
    return *g;
}

int LoopFinder::CellId(const LoopGraph& g, int row, int col)
{
    const auto c = std::lower_bound(g.columns.begin(), g.columns.end(), col,
                                    [](const LoopGraph::Column& x, int v) { return x.col < v; });
    if (c == g.columns.end() || c->col != col)
        return -1;
    const auto from = g.rows.begin() + c->first, to = from + c->count;
    const auto it = std::lower_bound(from, to, row);
    return it != to && *it == row ? static_cast<int>(it - g.rows.begin()) : -1;
}

int LoopFinder::TreeNode(const LoopGraph::Column& c, int t)
{
    if (t < c.leaves)
        return c.inner + t;
    return t - c.leaves < c.count ? c.first + t - c.leaves : -1;
}

bool LoopFinder::name(const Node& n)
{
    LoopGraph& g = *n.g;
    if (n.id >= g.cells()) {
        // An inner node: its two children.
        const auto c = std::prev(std::upper_bound(g.columns.begin(), g.columns.end(), n.id,
                                                  [](int id, const LoopGraph::Column& x) { return id < x.inner + 1; }));
        const int v = n.id - c->inner;
        for (const int t : {2 * v, 2 * v + 1})
            if (const int id = TreeNode(*c, t); id >= 0)
                edges_.push_back({n.ws, &g, id});
        return false;
    }
    bool self = false;
    const size_t i = static_cast<size_t>(n.id);
    const Worksheet::Cell* cell = n.ws->find(g.rows[i], g.cols[i]);
    if (!cell || cell->kind != Worksheet::Cell::Formula)
        return false;
    auto edgesTo = [&](const Worksheet& s, const Range& r) {
        LoopGraph& h = Graph(s);
        auto c = std::lower_bound(h.columns.begin(), h.columns.end(), r.c1,
                                  [](const LoopGraph::Column& x, int v) { return x.col < v; });
        for (; c != h.columns.end() && c->col <= r.c2; ++c) {
            const auto from = h.rows.begin() + c->first, to = from + c->count;
            int lo = static_cast<int>(std::lower_bound(from, to, r.r1) - from);
            int hi = static_cast<int>(std::upper_bound(from, to, r.r2) - from);
            // The nodes covering leaves [lo, hi), from the bottom of the tree up.
            auto add = [&](int t) {
                const int id = TreeNode(*c, t);
                self = self || (&h == &g && id == n.id);
                edges_.push_back({&s, &h, id});
            };
            for (lo += c->leaves, hi += c->leaves; lo < hi; lo /= 2, hi /= 2) {
                if (lo % 2)
                    add(lo++);
                if (hi % 2)
                    add(--hi);
            }
        }
    };
    EachReference(*n.ws, cell->text, edgesTo, g.rows[i], g.cols[i]);
    return self;
}

void LoopFinder::enter(const Node& n)
{
    n.g->reached[static_cast<size_t>(n.id)] = n.g->low[static_cast<size_t>(n.id)] = count_++;
    n.g->stacked[static_cast<size_t>(n.id)] = 1;
    stack_.push_back(n);
    const size_t begin = edges_.size();
    const bool self = name(n);
    frames_.push_back({n, begin, begin, self});
}

void LoopFinder::search(const Node& root)
{
    count_ = 0; // only the order of nodes on the stack is compared, all of this search
    enter(root);
    while (!frames_.empty()) {
        Frame& f = frames_.back();
        LoopGraph& g = *f.n.g;
        const size_t id = static_cast<size_t>(f.n.id);
        if (f.next < edges_.size()) {
            const Node w = edges_[f.next++];
            const size_t wid = static_cast<size_t>(w.id);
            if (w.g->reached[wid] < 0)
                enter(w); // f is not used after this
            else if (w.g->stacked[wid])
                g.low[id] = std::min(g.low[id], w.g->reached[wid]);
            continue;
        }
        const Frame done = f;
        frames_.pop_back();
        edges_.resize(done.begin);
        if (g.low[id] == g.reached[id]) {
            // A component: the nodes on the stack down to this one.
            const auto from = std::find(stack_.rbegin(), stack_.rend(), done.n).base() - 1;
            const bool loop = stack_.end() - from > 1 || done.self;
            for (auto it = from; it != stack_.end(); ++it) {
                it->g->stacked[static_cast<size_t>(it->id)] = 0;
                if (loop && it->id < it->g->cells())
                    MarkLoop(*it->ws, it->g->rows[static_cast<size_t>(it->id)], it->g->cols[static_cast<size_t>(it->id)]);
            }
            stack_.erase(from, stack_.end());
        }
        if (!frames_.empty()) {
            const Node& p = frames_.back().n;
            p.g->low[static_cast<size_t>(p.id)] = std::min(p.g->low[static_cast<size_t>(p.id)], g.low[id]);
        }
    }
}

void LoopFinder::MarkLoop(const Worksheet& ws, int row, int col)
{
    const Worksheet::Cell& c = *ws.find(row, col);
    c.stamp = ws.computed_;
    c.loop = true;
    c.fromFile = false;
    c.lacking = false;
}

} // namespace kel::sheet
