// Formulas as workbook files give them: array formulas and the values the files held.
#include "sheet/worksheet.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace kel::sheet {

void Worksheet::SetArrayFormula(int row, int col, const std::string& formula, int rows, int cols)
{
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

std::optional<Range> Worksheet::blockOf(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula || !c->file || c->file->rows == 0)
        return std::nullopt;
    const Cell::FileFormula& f = *c->file;
    const Range block{row - f.row, col - f.col, row - f.row + f.rows - 1, col - f.col + f.cols - 1};
    auto holds = [&](const Cell* at, int i, int j) {
        return at && at->kind == Cell::Formula && at->file && at->file->rows == f.rows && at->file->cols == f.cols &&
               at->file->row == i && at->file->col == j && at->text == c->text;
    };
    const Cell* first = find(block.r1, block.c1);
    if (!holds(first, 0, 0))
        return Range{row, col, row, col};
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
    auto f = c->file ? std::make_shared<Cell::FileFormula>(*c->file) : std::make_shared<Cell::FileFormula>();
    f->held = v;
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
    evaluate(row, col);
    return c->lacking;
}

bool Worksheet::ComputedHere(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return true;
    evaluate(row, col);
    return !c->fromFile;
}

} // namespace kel::sheet
