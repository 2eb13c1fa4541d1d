// Edits that change only what they were asked to: an array formula over several cells changes
// whole or not at all, a sort moves each formula with its row as a copy of it, names with "$" and
// relative ends and names of whole columns follow inserted and deleted lines as other
// spreadsheets make them, a sheet deleted breaks only references into it, and formulas show as
// the user types them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "sheet/typedentry.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

// Every entry of the sheet's first rows and columns, and its array blocks: what a refused edit
// leaves exactly as it was.
struct Snapshot {
    std::vector<std::string> entries;
    std::vector<Range> blocks;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Take(const Worksheet& ws)
{
    Snapshot s;
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 10; ++c)
            s.entries.push_back(ws.Entry(r, c));
    s.blocks = ws.ArrayBlocks();
    return s;
}

bool Meets(const Range& a, const Range& b) { return a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2; }
bool Within(const Range& in, const Range& out) { return in.r1 >= out.r1 && in.r2 <= out.r2 && in.c1 >= out.c1 && in.c2 <= out.c2; }

// A sheet of numbers with array formulas over several cells at random places that do not meet.
Worksheet RandomSheet(std::mt19937& rng, std::vector<Range>& blocks)
{
    Worksheet ws;
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 8; ++c)
            if (rng() % 3 == 0)
                ws.SetNumber(r, c, static_cast<double>(rng() % 50));
    blocks.clear();
    for (int k = 0; k < 3; ++k) {
        const int r1 = 1 + static_cast<int>(rng() % 10), c1 = 1 + static_cast<int>(rng() % 7);
        const Range b{r1, c1, r1 + static_cast<int>(rng() % 3), c1 + static_cast<int>(rng() % 2)};
        if ((b.r1 == b.r2 && b.c1 == b.c2) ||
            std::any_of(blocks.begin(), blocks.end(), [&](const Range& o) { return Meets(o, b); }))
            continue;
        for (int r = b.r1; r <= b.r2; ++r)
            for (int c = b.c1; c <= b.c2; ++c)
                ws.SetNumber(r, c, 7); // the values the file held
        ws.SetArrayFormula(b.r1, b.c1, "A1:A3*2", b.r2 - b.r1 + 1, b.c2 - b.c1 + 1);
        blocks.push_back(b);
    }
    return ws;
}

// One edit of a range, and what it does to a block by the geometry alone: leaves it where it is,
// takes it whole (cleared, deleted or moved intact by `dr`, `dc`), or cuts it (refused); and where
// it copies the block whole, as one block again (offsets from the block).
struct Edit {
    std::string what;
    std::function<Status(Worksheet&)> run;
    // -1 cuts it; otherwise 0 leaves or moves it (by dr, dc), 1 removes it whole.
    std::function<int(const Range& b, int& dr, int& dc)> fate;
    std::function<std::vector<std::pair<int, int>>(const Range& b)> copies = [](const Range&) {
        return std::vector<std::pair<int, int>>{};
    };
};

Edit RandomEdit(std::mt19937& rng, const std::vector<Range>& blocks)
{
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    const int r1 = pick(1, 12), c1 = pick(1, 8);
    Range r{r1, c1, r1 + pick(0, 3), c1 + pick(0, 2)};
    const int kind = pick(0, 13);
    // Copies and fills often take in a block: the range is then one of them with a margin (for a
    // fill, from the block's first row or column on).
    if (kind >= 10 && !blocks.empty() && pick(0, 1) == 0) {
        const Range& b = blocks[static_cast<size_t>(pick(0, static_cast<int>(blocks.size()) - 1))];
        r = Range{std::max(1, b.r1 - pick(0, 1)), std::max(1, b.c1 - pick(0, 1)), b.r2 + pick(0, 1), b.c2 + pick(0, 1)};
        if (kind == 10)
            r.r1 = b.r1;
        if (kind == 11)
            r.c1 = b.c1;
    }
    const std::string at = RefText(r.r1, r.c1) + ":" + RefText(r.r2, r.c2);
    const int n = pick(1, 2);
    // A whole-line shift of `count` lines at `line` (rows or columns) over the band [lo, hi].
    auto shiftFate = [](bool rows, int line, int count, int lo, int hi) {
        return [=](const Range& b, int& dr, int& dc) {
            const int bl = rows ? b.r1 : b.c1, bh = rows ? b.r2 : b.c2, ol = rows ? b.c1 : b.r1, oh = rows ? b.c2 : b.r2;
            if (oh < lo || ol > hi || bh < line)
                return 0;
            if (ol < lo || oh > hi)
                return -1;
            if (count > 0) {
                if (bl < line)
                    return -1;
                (rows ? dr : dc) = count;
                return 0;
            }
            const int last = line - count - 1;
            if (bl > last) {
                (rows ? dr : dc) = count;
                return 0;
            }
            return line <= bl && bh <= last ? 1 : -1;
        };
    };
    switch (kind) {
    case 0:
        return {"clear contents of " + at, [r](Worksheet& ws) { return ws.Clear(r, 3); },
                [r](const Range& b, int&, int&) { return !Meets(b, r) ? 0 : Within(b, r) ? 1 : -1; }};
    case 1:
        return {"clear formats of " + at, [r](Worksheet& ws) { return ws.Clear(r, 2); }, [](const Range&, int&, int&) { return 0; }};
    case 2:
        return {"rows inserted at " + std::to_string(r.r1), [r, n](Worksheet& ws) { return ws.InsertRows(r.r1, n); },
                shiftFate(true, r.r1, n, 1, kMaxCols)};
    case 3:
        return {"rows deleted at " + std::to_string(r.r1), [r, n](Worksheet& ws) { return ws.DeleteRows(r.r1, n); },
                shiftFate(true, r.r1, -n, 1, kMaxCols)};
    case 4:
        return {"columns inserted at " + std::to_string(r.c1), [r, n](Worksheet& ws) { return ws.InsertCols(r.c1, n); },
                shiftFate(false, r.c1, n, 1, kMaxRows)};
    case 5:
        return {"columns deleted at " + std::to_string(r.c1), [r, n](Worksheet& ws) { return ws.DeleteCols(r.c1, n); },
                shiftFate(false, r.c1, -n, 1, kMaxRows)};
    case 6:
        return {"cells inserted down at " + at, [r](Worksheet& ws) { return ws.InsertCells(r, true); },
                shiftFate(true, r.r1, r.r2 - r.r1 + 1, r.c1, r.c2)};
    case 7:
        return {"cells deleted up at " + at, [r](Worksheet& ws) { return ws.DeleteCells(r, true); },
                shiftFate(true, r.r1, -(r.r2 - r.r1 + 1), r.c1, r.c2)};
    case 8:
        // A sort of the range's rows: a block moves with its row only when it lies in one row of it.
        return {"rows sorted " + at,
                [r](Worksheet& ws) { return ws.SortLines(r, true, {{r.c1, true}}); },
                [r](const Range& b, int&, int&) {
                    if (!Meets(b, r) || r.r1 == r.r2)
                        return 0; // a single row sorts nothing
                    return Within(b, r) && b.r1 == b.r2 ? 2 : -1;
                }};
    case 10:
    case 11: {
        // Fill Down or Right: the first row (column) pasted over the others; a block within it
        // is filled as a block into each of them.
        const bool down = kind == 10;
        const Range filled = down ? Range{r.r1 + 1, r.c1, r.r2, r.c2} : Range{r.r1, r.c1 + 1, r.r2, r.c2};
        const bool none = down ? r.r1 == r.r2 : r.c1 == r.c2;
        const Range first = down ? Range{r.r1, r.c1, r.r1, r.c2} : Range{r.r1, r.c1, r.r2, r.c1};
        return {std::string(down ? "filled down " : "filled right ") + at, [r, down](Worksheet& ws) { return ws.Fill(r, down); },
                [filled, none](const Range& b, int&, int&) { return none || !Meets(b, filled) ? 0 : Within(b, filled) ? 1 : -1; },
                [r, first, down, none](const Range& b) {
                    std::vector<std::pair<int, int>> out;
                    if (!none && Within(b, first))
                        for (int k = 1; k <= (down ? r.r2 - r.r1 : r.c2 - r.c1); ++k)
                            out.emplace_back(down ? k : 0, down ? 0 : k);
                    return out;
                }};
    }
    case 12:
    case 13: {
        // The range copied, or cut, and pasted at another place of the sheet's first cells.
        const bool cut = kind == 13;
        const int row = pick(1, 12), col = pick(1, 8);
        const Range to{row, col, row + r.r2 - r.r1, col + r.c2 - r.c1};
        const int dr = row - r.r1, dc = col - r.c1;
        return {std::string(cut ? "cut " : "copied ") + at + " to " + RefText(row, col),
                [r, row, col, cut](Worksheet& ws) {
                    Worksheet::Clip clip = ws.CopyCells(r);
                    clip.cut = cut;
                    if (Status s = ws.CanPaste(row, col, clip); !s)
                        return s;
                    ws.PasteCells(row, col, clip);
                    return Status::Ok();
                },
                [r, to, cut, dr, dc](const Range& b, int& bdr, int& bdc) {
                    if (cut && Meets(b, r) && !Within(b, r))
                        return -1;
                    if (Meets(b, to) && !Within(b, to) && !(cut && Within(b, r)))
                        return -1;
                    if (cut && Within(b, r)) {
                        bdr = dr;
                        bdc = dc;
                        return 0;
                    }
                    return Within(b, to) ? 1 : 0;
                },
                [r, cut, dr, dc](const Range& b) {
                    return !cut && Within(b, r) ? std::vector<std::pair<int, int>>{{dr, dc}} : std::vector<std::pair<int, int>>{};
                }};
    }
    default:
        // An empty block of the range's size pasted over it.
        return {"empty cells pasted over " + at,
                [r](Worksheet& ws) {
                    const Worksheet::Clip clip = Worksheet().CopyCells(Range{1, 1, r.r2 - r.r1 + 1, r.c2 - r.c1 + 1});
                    if (Status s = ws.CanPaste(r.r1, r.c1, clip); !s)
                        return s;
                    ws.PasteCells(r.r1, r.c1, clip);
                    return Status::Ok();
                },
                [r](const Range& b, int&, int&) { return !Meets(b, r) ? 0 : Within(b, r) ? 1 : -1; }};
    }
}

// Property, on generated sheets and edits: an edit that would change part of an array formula's
// block only is refused with "You cannot change only part of an array." and changes nothing; any
// other edit leaves each block whole: gone with all its cells, or where it was or moved intact,
// its size and formula kept.
TEST(BlockEdits, AnArrayFormulaOverSeveralCellsChangesWholeOrNotAtAll)
{
    std::mt19937 rng(121);
    int refusals = 0, moves = 0, removals = 0, copies = 0;
    for (int round = 0; round < 1200; ++round) {
        std::vector<Range> blocks;
        Worksheet ws = RandomSheet(rng, blocks);
        const Edit e = RandomEdit(rng, blocks);
        SCOPED_TRACE("round " + std::to_string(round) + ": " + e.what);
        // What the geometry says of each block.
        bool cut = false;
        int removed = 0;
        std::vector<Range> expected;
        for (const Range& b : blocks) {
            int dr = 0, dc = 0;
            const int fate = e.fate(b, dr, dc);
            cut = cut || fate < 0;
            if (fate == 0)
                expected.push_back(Range{b.r1 + dr, b.c1 + dc, b.r2 + dr, b.c2 + dc});
            removed += fate == 1 ? 1 : 0;
        }
        const Snapshot before = Take(ws);
        const Status s = e.run(ws);
        if (cut) {
            ++refusals;
            EXPECT_FALSE(s.ok());
            EXPECT_EQ(s.message(), "You cannot change only part of an array.");
            EXPECT_TRUE(Take(ws) == before) << "a refused edit changed the sheet";
            continue;
        }
        ASSERT_TRUE(s.ok()) << s.message();
        std::vector<Range> after = ws.ArrayBlocks();
        // A block copied whole is one block at each place it was pasted.
        for (const Range& b : blocks)
            for (const auto& [dr, dc] : e.copies(b)) {
                const Range x{b.r1 + dr, b.c1 + dc, b.r2 + dr, b.c2 + dc};
                const auto it = std::find(after.begin(), after.end(), x);
                ASSERT_NE(it, after.end()) << "block copied to " << RefText(x.r1, x.c1) << ":" << RefText(x.r2, x.c2) << " not one block";
                EXPECT_EQ(ws.Formula(x.r1, x.c1), CopyFormula("A1:A3*2", dr, dc));
                after.erase(it);
                ++copies;
            }
        // A block sorted within one row goes wherever its row goes: its columns and size stay.
        for (const Range& b : blocks) {
            int dr = 0, dc = 0;
            if (e.fate(b, dr, dc) == 2) {
                const auto it = std::find_if(after.begin(), after.end(), [&](const Range& a) {
                    return a.c1 == b.c1 && a.c2 == b.c2 && a.r1 == a.r2;
                });
                ASSERT_NE(it, after.end()) << "a sorted block was lost";
                EXPECT_EQ(ws.Formula(it->r1, it->c1).empty(), false);
                after.erase(it);
                ++moves;
            }
        }
        for (const Range& x : expected) {
            const auto it = std::find(after.begin(), after.end(), x);
            ASSERT_NE(it, after.end()) << "block " << RefText(x.r1, x.c1) << ":" << RefText(x.r2, x.c2) << " not kept whole";
            after.erase(it);
            if (std::find(blocks.begin(), blocks.end(), x) == blocks.end())
                ++moves;
        }
        EXPECT_TRUE(after.empty()) << "a block appeared";
        removals += removed;
    }
    // The generated edits reach each outcome often.
    EXPECT_GT(refusals, 60);
    EXPECT_GT(moves, 60);
    EXPECT_GT(removals, 20);
    EXPECT_GT(copies, 20);
}

// The examples: typing is the window's (its test); here rows inserted and deleted through a
// block, a block moved whole by rows inserted above it keeping its formula's references, a block
// copied, cut or filled whole staying one block where it lands, and Replace All rewriting a
// block's formula whole only when the whole block is in the cells replaced in.
TEST(BlockEdits, ArrayBlocksAsOneInShiftsCopiesAndReplaceAll)
{
    auto sheet = [] {
        Worksheet ws;
        ws.PasteText(1, 1, "1\n2\n4");
        ws.SetArrayFormula(1, 2, "A1:A3*2", 3, 1);
        return ws;
    };
    Worksheet ws = sheet();
    EXPECT_EQ(ws.InsertRows(2, 1).message(), "You cannot change only part of an array.");
    EXPECT_EQ(ws.DeleteRows(3, 2).message(), "You cannot change only part of an array.");
    EXPECT_EQ(ws.InsertCells({2, 1, 2, 2}, true).message(), "You cannot change only part of an array.");
    ASSERT_TRUE(ws.InsertRows(1, 2));
    EXPECT_EQ(ws.Entry(3, 2), "{=A3:A5*2}");
    EXPECT_EQ(ws.ArraySize(3, 2), std::make_pair(3, 1));
    ASSERT_TRUE(ws.DeleteRows(3, 3)); // the whole block goes with its rows
    EXPECT_TRUE(ws.ArrayBlocks().empty());

    // Copied, cut or filled whole, a block is one block where it lands, each of its cells
    // showing its own place; copied in part, each cell pasted is an array formula of its own.
    Worksheet copy = sheet();
    copy.SetEntry(1, 3, "10");
    copy.PasteCells(1, 4, copy.CopyCells({1, 2, 3, 2}));
    EXPECT_EQ(copy.Entry(3, 4), "{=C1:C3*2}");
    EXPECT_EQ(copy.ArrayBlock(3, 4), (Range{1, 4, 3, 4}));
    EXPECT_EQ(copy.Text(1, 4), "20");
    EXPECT_EQ(copy.Text(2, 4), "0");
    copy.PasteCells(2, 6, copy.CopyCells({2, 2, 3, 2}));
    EXPECT_FALSE(copy.ArrayBlock(2, 6));
    EXPECT_EQ(copy.ArraySize(2, 6), std::make_pair(1, 1));
    EXPECT_EQ(copy.ArraySize(3, 6), std::make_pair(1, 1));
    Worksheet::Clip cut = copy.CopyCells({1, 2, 3, 2});
    cut.cut = true;
    copy.PasteCells(5, 2, cut);
    EXPECT_EQ(copy.ArrayBlock(7, 2), (Range{5, 2, 7, 2}));
    EXPECT_EQ(copy.Entry(6, 2), "{=A1:A3*2}");
    EXPECT_EQ(copy.Text(7, 2), "8");
    EXPECT_FALSE(copy.HasFormula(1, 2));
    Worksheet fill;
    fill.PasteText(1, 1, "1\t2");
    fill.SetArrayFormula(1, 3, "A1:B1*3", 1, 2);
    ASSERT_TRUE(fill.Fill({1, 1, 3, 4}, true));
    for (int r = 2; r <= 3; ++r) {
        EXPECT_EQ(fill.ArrayBlock(r, 4), (Range{r, 3, r, 4})) << r;
        EXPECT_EQ(fill.Entry(r, 4), "{=A" + std::to_string(r) + ":B" + std::to_string(r) + "*3}");
        EXPECT_EQ(fill.Text(r, 4), "6");
    }
    EXPECT_EQ(fill.Fill({1, 3, 1, 5}, false).message(), "You cannot change only part of an array.");
    EXPECT_EQ(fill.Entry(1, 4), "{=A1:B1*3}");

    const struct {
        const char* what;
        std::optional<Range> within;
        int changed;
        std::string entry;
        bool refused;
    } cases[] = {
        {"the whole sheet", std::nullopt, 1, "{=A1:A3*3}", false},
        {"the whole block selected", Range{1, 2, 3, 2}, 1, "{=A1:A3*3}", false},
        {"part of the block selected", Range{1, 2, 2, 2}, 0, "{=A1:A3*2}", true},
        // Each cell of the block holds its formula: replacing in some of them changes part of it.
        {"cells of the block after its first", Range{2, 2, 3, 2}, 0, "{=A1:A3*2}", true},
        {"cells beside the block", Range{1, 3, 3, 3}, 0, "{=A1:A3*2}", false},
    };
    for (const auto& k : cases) {
        Worksheet r = sheet();
        Status refused;
        EXPECT_EQ(r.ReplaceAll("*2", "*3", nullptr, k.within, &refused), k.changed) << k.what;
        EXPECT_EQ(r.Entry(1, 2), k.entry) << k.what;
        EXPECT_EQ(r.ArraySize(1, 2), std::make_pair(3, 1)) << k.what;
        EXPECT_EQ(!refused.ok(), k.refused) << k.what;
    }
}

// Sorting as other spreadsheets sort: a formula moved with its row is that formula copied to its
// new row; references from elsewhere stay at their addresses. Generated columns of figures with
// a double in C and a running total in D, sorted each way over the rows, and a formula outside
// the range naming a sorted cell: after the sort every C and D of the range is what its own row
// gives, and the outside formula still names the same address.
TEST(BlockEdits, SortMovesEachFormulaWithItsRowAsACopy)
{
    // The running total of the example, sorted descending on B: 30, 45, 52, 56, 59, 59.
    Worksheet ex;
    const double b[] = {7, 30, 0, 4, 15, 3};
    for (int i = 0; i < 6; ++i) {
        ex.SetNumber(6 + i, 2, b[i]);
        ex.SetEntry(6 + i, 3, "=B" + std::to_string(6 + i) + "*2");
        ex.SetEntry(6 + i, 4, "=SUM($B$2:B" + std::to_string(6 + i) + ")");
    }
    ASSERT_TRUE(ex.SortLines({6, 2, 11, 4}, true, {{2, true}}));
    const double totals[] = {30, 45, 52, 56, 59, 59};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(ex.ValueAt(6 + i, 4).number, totals[i]) << "D" << 6 + i;
    EXPECT_EQ(ex.Entry(7, 4), "=SUM($B$2:B7)");

    std::mt19937 rng(4);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        Workbook book;
        Worksheet ws, other;
        other.Name = "Other";
        book.Insert(ws);
        book.Insert(other);
        const int first = 2 + static_cast<int>(rng() % 3), last = first + 2 + static_cast<int>(rng() % 6);
        for (int r = first; r <= last; ++r) {
            ws.SetNumber(r, 2, static_cast<double>(rng() % 20));
            ws.SetEntry(r, 3, "=B" + std::to_string(r) + "*2");
            ws.SetEntry(r, 4, "=SUM($B$" + std::to_string(first) + ":B" + std::to_string(r) + ")");
        }
        const std::string outside = "=B" + std::to_string(first + 1) + "+Sheet1!D" + std::to_string(last);
        ws.SetEntry(1, 6, outside);
        other.SetEntry(1, 1, "=Sheet1!B" + std::to_string(first));
        const bool descending = rng() % 2 == 0;
        ASSERT_TRUE(ws.SortLines({first, 2, last, 4}, true, {{2, descending}}));
        double total = 0;
        for (int r = first; r <= last; ++r) {
            const double v = ws.ValueAt(r, 2).number;
            if (r > first) {
                EXPECT_TRUE(descending ? v <= ws.ValueAt(r - 1, 2).number : v >= ws.ValueAt(r - 1, 2).number);
            }
            total += v;
            EXPECT_DOUBLE_EQ(ws.ValueAt(r, 3).number, v * 2) << "C" << r;
            EXPECT_DOUBLE_EQ(ws.ValueAt(r, 4).number, total) << "D" << r;
        }
        EXPECT_EQ(ws.Entry(1, 6), outside);
        EXPECT_EQ(other.Entry(1, 1), "=Sheet1!B" + std::to_string(first));
        EXPECT_DOUBLE_EQ(other.ValueAt(1, 1).number, ws.ValueAt(first, 2).number);
    }
}

// Names after inserted and deleted lines, on the workbook LibreOffice wrote: Upto
// (Sheet1!$A$1:$A1) summed in C5 gives 150 before and after a row inserted above (its "$" end
// moves, its relative end counts from the moved cell) and is written back so; ColB
// (Sheet1!$B:$B) stays a whole column after a row deleted.
TEST(BlockEdits, NamesWithFixedAndRelativeEndsAndWholeColumnsFollowLines)
{
    const fs::path fixture = fs::path(KELVANE_TEST_DIR) / "fixtures/loworkbook.xlsx";
    ScratchFolder dir{fs::temp_directory_path(), "blocknames", ""};
    std::vector<Worksheet> sheets;
    ASSERT_TRUE(LoadXlsxBook(sheets, fixture));
    Workbook book;
    for (Worksheet& s : sheets)
        book.Insert(s);
    Worksheet& ws = sheets[0];
    EXPECT_EQ(ws.Text(5, 3), "150");
    EXPECT_EQ(ws.Text(1, 4), "3");
    const struct {
        const char* what;
        std::function<Status(Worksheet&)> edit;
        int row; // where the sum of Upto is then
        const char* upto;
        const char* colB;
    } steps[] = {
        {"a row inserted at 1", [](Worksheet& w) { return w.InsertRows(1, 1); }, 6, "Sheet1!$A$2:$A1", "Sheet1!$B:$B"},
        {"a row inserted at 5", [](Worksheet& w) { return w.InsertRows(5, 1); }, 7, "Sheet1!$A$2:$A1", "Sheet1!$B:$B"},
        {"row 5 deleted again", [](Worksheet& w) { return w.DeleteRows(5, 1); }, 6, "Sheet1!$A$2:$A1", "Sheet1!$B:$B"},
        {"row 1 deleted", [](Worksheet& w) { return w.DeleteRows(1, 1); }, 5, "Sheet1!$A$1:$A1", "Sheet1!$B:$B"},
    };
    for (const auto& k : steps) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(k.edit(ws));
        EXPECT_EQ(ws.Text(k.row, 3), "150");
        const fs::path saved = dir.path() / "names.xlsx";
        std::vector<const Worksheet*> out;
        for (const Worksheet& s : sheets)
            out.push_back(&s);
        ASSERT_TRUE(SaveBookFile(out, saved, kFileXlsx));
        const std::string bookXml = package::PartText(saved, "xl/workbook.xml");
        EXPECT_NE(bookXml.find(std::string(">") + k.upto + "<"), std::string::npos) << bookXml;
        EXPECT_NE(bookXml.find(std::string(">") + k.colB + "<"), std::string::npos) << bookXml;
        std::vector<Worksheet> back;
        ASSERT_TRUE(LoadXlsxBook(back, saved));
        EXPECT_EQ(back[0].Text(k.row, 3), "150");
    }
}

// A sheet deleted or renamed, or lines inserted into it, leave references into another
// workbook's sheet of the same name ("[1]Sheet1!A2", a name of it) as they were.
TEST(BlockEdits, ReferencesIntoAnotherWorkbooksSheetOfTheSameNameStay)
{
    Workbook book;
    Worksheet s1, s2;
    s1.Name = "Sheet1";
    s2.Name = "Sheet2";
    book.Insert(s1);
    book.Insert(s2);
    s2.SetEntry(1, 1, "=[1]Sheet1!A2+Sheet1!A1");
    ASSERT_TRUE(s2.DefineFormulaName("Far", "[1]Sheet1!$A$2", true));
    ASSERT_TRUE(s2.DefineFormulaName("Near", "Sheet1!$A$2", true));
    ASSERT_TRUE(s1.InsertRows(1, 1));
    EXPECT_EQ(s2.Entry(1, 1), "=[1]Sheet1!A2+Sheet1!A2");
    book.Rename(s1, "Data");
    EXPECT_EQ(s2.Entry(1, 1), "=[1]Sheet1!A2+Data!A2");
    book.Rename(s1, "Sheet1");
    book.Remove(s1);
    EXPECT_EQ(s2.Entry(1, 1), "=[1]Sheet1!A2+#REF!");
    EXPECT_EQ(s2.Names().at({true, "FAR"}).formula, "[1]Sheet1!$A$2");
    EXPECT_EQ(s2.Names().at({true, "NEAR"}).formula, "#REF!");
}

// Formulas as the user sees and types them: newer functions without the file's prefix, another
// workbook by its file name; typed back, the form kept comes again. Generated formulas of
// prefixed functions, links and quoted texts go there and back unchanged.
TEST(BlockEdits, FormulasShowAsTypedAndKeepTheFilesForm)
{
    const std::vector<std::string> links{"other.xlsx", "Session results.xlsx"};
    const struct {
        const char* kept;
        const char* shown;
    } cases[] = {
        {"=_xlfn.IFS(A1>1,\"big\",TRUE,\"small\")", "=IFS(A1>1,\"big\",TRUE,\"small\")"},
        {"=[1]Sheet1!A2+1", "=[other.xlsx]Sheet1!A2+1"},
        {"='[2]Week 1'!$B$3*_xlfn._xlws.SORT(A1:A3)", "='[Session results.xlsx]Week 1'!$B$3*SORT(A1:A3)"},
        {"=\"_xlfn.IFS([1]\"&A1", "=\"_xlfn.IFS([1]\"&A1"}, // texts stay as they are
        {"{=_xlfn.MAXIFS(A1:A3,B1:B3,\">1\")}", "{=MAXIFS(A1:A3,B1:B3,\">1\")}"},
        {"=[3]Sheet1!A1", "=[3]Sheet1!A1"}, // a link the workbook does not have
        {"_xlfn.IFS(", "_xlfn.IFS("},       // no formula
    };
    for (const auto& k : cases) {
        EXPECT_EQ(ShownEntry(k.kept, links), k.shown) << k.kept;
        EXPECT_EQ(KeptEntry(k.shown, links, k.kept), k.kept) << k.kept;
    }
    // An edit keeps the prefix of the function the cell had, and the link typed by its name.
    EXPECT_EQ(KeptEntry("=IFS(A2>1,1,TRUE,0)+[OTHER.xlsx]Sheet1!A3", links, "=_xlfn.IFS(A1>1,1,TRUE,0)"),
              "=_xlfn.IFS(A2>1,1,TRUE,0)+[1]Sheet1!A3");
    EXPECT_EQ(LinkedFileName("<Relationship Id=\"rId1\" Target=\"file:///home/me/Session%20results.xlsx\" TargetMode=\"External\"/>"),
              "Session results.xlsx");
    EXPECT_EQ(LinkedFileName("<Relationships/>"), "");

    std::mt19937 rng(9);
    const char* const pieces[] = {"_xlfn.IFS(", "_xlfn.CONCAT(", "SUM(", "[1]Sheet1!A2", "'[2]Week 1'!B3", "A1", "\"[1] _xlfn.x\"", ",", ")", "+", "1"};
    for (int i = 0; i < 500; ++i) {
        std::string f = "=";
        for (int n = 1 + static_cast<int>(rng() % 8); n > 0; --n)
            f += pieces[rng() % std::size(pieces)];
        EXPECT_EQ(KeptEntry(ShownEntry(f, links), links, f), f) << f;
    }
}

} // namespace
} // namespace kel::sheet
