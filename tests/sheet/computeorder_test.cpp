// What a formula shows, and whether it is a cell of a loop, does not hang on the order its cells
// are computed in: the window computes the cells it draws, row by row, and after an edit whichever
// cell it draws first. A reference built from a cell not computed yet waits for that cell instead
// of taking it as empty; a block of an array formula showing the values its file held keeps them
// in every cell, whichever of its cells is computed first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "tests/sheet/testbook.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet::computeorder {
namespace {

namespace fs = std::filesystem;

using Book = TestBook;

// A cell of a workbook by its sheet and place.
struct At {
    Worksheet* ws;
    int row, col;
    std::string Name() const { return ws->Name + "!" + RefText(row, col); }
};

// "Sheet2!A1", or "B5" on `home`.
At Locate(const Workbook& book, Worksheet& home, const std::string& ref)
{
    const size_t bang = ref.find('!');
    Worksheet* ws = bang == std::string::npos ? &home : book.Find(ref.substr(0, bang));
    const auto rc = ParseRef(bang == std::string::npos ? ref : ref.substr(bang + 1));
    EXPECT_TRUE(ws && rc) << ref;
    return {ws, rc->first, rc->second};
}

bool Same(const Value& a, const Value& b) { return a.kind == b.kind && a.number == b.number && a.text == b.text; }

std::string Shown(const Value& v)
{
    return v.kind == Value::Number ? std::to_string(v.number) : v.kind == Value::Empty ? std::string("(empty)") : v.text;
}

// A reference built from a cell computed after it (an R1C1 address from B5, an OFFSET moved by a
// cell of another sheet, a range moved past the cell it was first built on, a lookup's table moved
// off a cell waiting on it) waits for that cell: no loop, whichever formula is asked first, as
// LibreOffice computes them. A loop through a built reference stays one in every order
// (LibreOffice gives the cells of the first two Err:522; here they show 0, and a cell reading them
// computes from that 0), and a range built and given to a function is taken whole, as one written
// is, even past an error the function stops at. A reference written that a function stops before
// reading counts as the loops of references as written count it (found before anything is
// computed): a built address naming its cell back makes no loop of it.
TEST(ComputeOrder, ABuiltReferenceWaitsForTheCellsItIsBuiltFrom)
{
    using Pairs = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* what;
        Pairs entries; // on Sheet1 unless named with their sheet
        Pairs shown;
        std::vector<const char*> loop;
    };
    const Case cases[] = {
        {"an R1C1 address from a cell computed later",
         {{"A2", "9"}, {"B5", "=2+0"}, {"A1", "=INDIRECT(\"R\"&B5&\"C1\",FALSE)"}},
         {{"A1", "9"}, {"B5", "2"}},
         {}},
        {"OFFSET moved by a cell of another sheet",
         {{"A4", "7"}, {"Sheet2!A1", "=1+0"}, {"A5", "=OFFSET(A4,1-Sheet2!A1,0)"}},
         {{"A5", "7"}, {"Sheet2!A1", "1"}},
         {}},
        {"a range built on a cell it leaves once moved",
         {{"A1", "=SUM(OFFSET(C1,B1,0))"}, {"B1", "=1+1"}, {"C1", "=INDIRECT(\"A1\")"}, {"C3", "5"}},
         {{"A1", "5"}, {"B1", "2"}, {"C1", "5"}},
         {}},
        {"an exact lookup over a line holding, for a moment, a cell waiting on it",
         {{"B1", "=0+1"}, {"C1", "=VLOOKUP(9,OFFSET(A1,B1*3,0,3,2),2,FALSE)"}, {"A2", "=C1-95"}, {"B2", "found"}, {"A4", "9"},
          {"B4", "100"}, {"D1", "=VLOOKUP(5,A1:B3,2,FALSE)"}},
         {{"C1", "100"}, {"A2", "5"}, {"D1", "found"}},
         {}},
        {"a built address naming its own cell",
         {{"A1", "=INDIRECT(\"R\"&B5&\"C1\",FALSE)"}, {"B5", "=0+1"}, {"C1", "=A1+1"}},
         {{"A1", "0"}, {"B5", "1"}, {"C1", "1"}},
         {"A1"}},
        {"two cells through a built address",
         {{"A1", "=INDIRECT(\"B\"&C1)"}, {"C1", "=0+1"}, {"B1", "=A1+1"}, {"D1", "=B1+1"}},
         {{"A1", "0"}, {"B1", "0"}, {"C1", "1"}, {"D1", "1"}},
         {"A1", "B1"}},
        {"a reference written that a function stops before, named back by a built address",
         {{"A1", "=1/0"}, {"B1", "=SUM(A1,C1)"}, {"C1", "=INDIRECT(\"B1\")"}},
         {{"B1", "#DIV/0!"}, {"C1", "#DIV/0!"}},
         {}},
        {"a built range holding a cell waiting on it, after an error and a cell computed later",
         {{"A1", "=1/0"}, {"A5", "=A6*2"}, {"B1", "=4+1"}, {"A6", "=MAX(INDIRECT(\"A1:A\"&B1))"}},
         {{"A1", "#DIV/0!"}, {"A5", "0"}, {"A6", "0"}, {"B1", "5"}},
         {"A5", "A6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every order of asking the formula cells first.
        std::vector<size_t> order;
        for (size_t i = 0; i < c.entries.size(); ++i)
            if (c.entries[i].second[0] == '=')
                order.push_back(i);
        do {
            Book b;
            Worksheet& s1 = b.Add("Sheet1");
            b.Add("Sheet2");
            for (const auto& [ref, entry] : c.entries) {
                const At at = Locate(*b.book, s1, ref);
                at.ws->SetEntry(at.row, at.col, entry);
            }
            std::string asked;
            for (const size_t i : order) {
                const At at = Locate(*b.book, s1, c.entries[i].first);
                at.ws->ValueAt(at.row, at.col);
                asked += at.Name() + " ";
            }
            SCOPED_TRACE("asked " + asked);
            // And once all is computed again, row by row as the window draws.
            for (const bool again : {false, true}) {
                if (again) {
                    b.book->Changed();
                    for (const Worksheet* s : b.book->Sheets())
                        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int col) {
                            s->ValueAt(r, col);
                            return true;
                        });
                }
                for (const auto& [ref, text] : c.shown) {
                    const At at = Locate(*b.book, s1, ref);
                    EXPECT_EQ(at.ws->Text(at.row, at.col), text) << ref << (again ? " recalculated" : "");
                }
                for (const auto& entry : c.entries) {
                    const std::string ref = entry.first;
                    const At at = Locate(*b.book, s1, ref);
                    const bool inLoop = std::find(c.loop.begin(), c.loop.end(), ref) != c.loop.end();
                    EXPECT_EQ(at.ws->InLoop(at.row, at.col), inLoop) << ref << (again ? " recalculated" : "");
                }
                std::vector<std::pair<int, int>> loop;
                for (const char* ref : c.loop)
                    loop.push_back(*ParseRef(ref));
                std::sort(loop.begin(), loop.end());
                EXPECT_EQ(s1.CircularCells(), loop);
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// A figure typed into a cell closes a loop through a built range that a function was given and does
// not read (INDEX of an index that is no number), and typed again opens it: the formulas waiting on
// the range's cells are computed again with those reading the cell typed, whichever is asked first.
TEST(ComputeOrder, ALoopThroughABuiltRangeComesAndGoesWithAFigureTyped)
{
    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A1 asked first" : "C2 asked first");
        Worksheet ws;
        ws.SetEntry(1, 1, "=INDEX(OFFSET(C1,0,0,2,1),E1)");
        ws.SetEntry(1, 5, "x");
        ws.SetEntry(2, 3, "=SUM(INDIRECT(\"A1:A\"&D1))");
        ws.SetEntry(1, 4, "0");
        auto ask = [&] {
            for (const int row : {aFirst ? 1 : 2, aFirst ? 2 : 1})
                ws.ValueAt(row, row == 1 ? 1 : 3);
        };
        ask();
        EXPECT_EQ(ws.Text(1, 1), "#VALUE!");
        EXPECT_EQ(ws.Text(2, 3), "#REF!");
        EXPECT_TRUE(ws.CircularCells().empty());
        ws.SetEntry(1, 4, "1"); // C2 sums A1:A1
        ask();
        EXPECT_EQ(ws.CircularCells(), (std::vector<std::pair<int, int>>{{1, 1}, {2, 3}}));
        ws.SetEntry(1, 4, "0");
        ask();
        EXPECT_EQ(ws.Text(1, 1), "#VALUE!");
        EXPECT_EQ(ws.Text(2, 3), "#REF!");
        EXPECT_TRUE(ws.CircularCells().empty());
    }
}

// Generated workbooks of two sheets whose formulas build references from other cells every way
// the worksheet builds them (INDIRECT of A1 and R1C1 addresses and of a cell's text, OFFSET,
// INDEX of a built range, ranges built for the totals, the lookups, COUNT and SUMPRODUCT), beside
// formulas naming cells as written, with loops through built references among them, and cells
// typed into: asked in any order, every cell shows what a full recalculation row by row shows,
// and is a cell of a loop there or nowhere.
TEST(ComputeOrder, GeneratedBuiltReferencesShowTheSameInEveryOrderOfAsking)
{
    constexpr int kRows = 6, kCols = 4;
    const char* const sheetNames[] = {"Sheet1", "Sheet2"};
    const char* const constants[] = {"0", "1", "2", "3", "5", "7", "-1", "A3", "B2", "Sheet2!C1", "x", ""};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // A cell of the grid, now and then with its sheet.
        auto ref = [&] {
            const std::string cell = std::string(1, static_cast<char>('A' + pick(0, kCols - 1))) + std::to_string(pick(1, kRows));
            return pick(0, 3) == 0 ? std::string(sheetNames[pick(0, 1)]) + "!" + cell : cell;
        };
        auto row = [&] { return "(MOD(" + ref() + "," + std::to_string(kRows) + ")+1)"; };
        auto col = [&] { return "(MOD(" + ref() + "," + std::to_string(kCols) + ")+1)"; };
        auto formula = [&]() -> std::string {
            switch (pick(0, 15)) {
            case 0:
                return "=INDIRECT(\"R\"&" + row() + "&\"C\"&" + col() + ",FALSE)";
            case 1:
                return "=INDIRECT(\"Sheet2!B\"&" + row() + ")*2";
            case 2:
                return "=SUM(OFFSET($A$1," + row() + "-1," + col() + "-1,2,1))";
            case 3:
                return "=MAX(INDIRECT(\"Sheet2!A1:B\"&" + row() + "))";
            case 4:
                return "=INDEX(OFFSET(Sheet2!$C$4,0,0,3,2),MOD(" + ref() + ",3)+1,MOD(" + ref() + ",2)+1)";
            case 5:
                return "=OFFSET(C1," + row() + "-1,0)+1";
            case 6:
                return "=" + ref() + "+1";
            case 7:
                return "=IFERROR(" + ref() + ",0)*2";
            case 8:
                return "=INDIRECT(" + ref() + ")";
            case 9:
                return "=IF(" + ref() + ">2,INDIRECT(\"C\"&" + row() + "),0)";
            case 10:
                return "=COUNT(INDIRECT(\"C\"&" + row() + "&\":D\"&" + row() + "))";
            case 11:
                return "=1/" + ref();
            case 12:
                return "=VLOOKUP(" + ref() + ",OFFSET($A$1,0,0," + row() + ",2),2,FALSE)";
            case 13:
                return "=SUMPRODUCT((INDIRECT(\"A1:A\"&" + row() + ")>2)*1)";
            case 14:
                return "=SUM(Sheet2!A1:A3)+" + ref();
            default:
                return "=SUM(OFFSET(" + ref() + ",0,0,2,2))";
            }
        };
        Book b;
        std::vector<At> cells;
        std::string entries;
        for (const char* name : sheetNames) {
            Worksheet& ws = b.Add(name);
            for (int r = 1; r <= kRows; ++r)
                for (int c = 1; c <= kCols; ++c) {
                    const std::string e = pick(0, 9) < 3 ? formula() : constants[pick(0, static_cast<int>(std::size(constants)) - 1)];
                    ws.SetEntry(r, c, e);
                    cells.push_back({&ws, r, c});
                    if (!e.empty())
                        entries += std::string(name) + "!" + RefText(r, c) + " " + e + "; ";
                }
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + entries);
        // Computed in a random order: after everything was dropped, or after a cell typed into
        // (which drops what reads it, or everything), only part of it computed before.
        std::string edits;
        for (int round = 0; round < 6; ++round) {
            if (round % 2 == 0) {
                b.book->Changed();
            } else {
                const At& at = cells[static_cast<size_t>(pick(0, static_cast<int>(cells.size()) - 1))];
                const std::string e = pick(0, 2) == 0 ? formula() : constants[pick(0, static_cast<int>(std::size(constants)) - 1)];
                at.ws->SetEntry(at.row, at.col, e);
                edits += at.Name() + " typed \"" + e + "\"; ";
            }
            std::vector<size_t> order(cells.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            std::shuffle(order.begin(), order.end(), rng);
            for (const size_t i : order)
                cells[i].ws->ValueAt(cells[i].row, cells[i].col);
            std::vector<Value> shown;
            std::vector<bool> loops;
            for (const At& at : cells) {
                shown.push_back(at.ws->ValueAt(at.row, at.col));
                loops.push_back(at.ws->InLoop(at.row, at.col));
            }
            // A full recalculation, row by row, sheet by sheet.
            b.book->Changed();
            for (size_t i = 0; i < cells.size(); ++i) {
                const At& at = cells[i];
                const Value v = at.ws->ValueAt(at.row, at.col);
                ASSERT_TRUE(Same(v, shown[i])) << edits << at.Name() << " showed " << Shown(shown[i]) << " asked first "
                                               << cells[order[0]].Name() << ", recalculated " << Shown(v);
                ASSERT_EQ(at.ws->InLoop(at.row, at.col), loops[i]) << edits << at.Name() << " asked first " << cells[order[0]].Name()
                                                                   << (loops[i] ? " is" : " is no") << " cell of a loop, recalculated"
                                                                   << (loops[i] ? " no" : " one");
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------

struct BlockFileTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "computeorder", ""};
};

// A workbook as another program writes it: Sheet1 empty, Mid with A1:A3 1, 2, 3 and the block
// G2:G4 of an array formula calling a function the worksheet lacks, with the values 2, 3, 4, and
// the defined names `names`.
void WriteBlockBook(const fs::path& path, const std::string& formula, const std::string& names)
{
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    auto sheet = [&](const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + main + "><sheetData>" + body + "</sheetData></worksheet>";
    };
    std::string mid;
    for (int r = 1; r <= 4; ++r) {
        const std::string n = std::to_string(r);
        std::string row = "<row r=\"" + n + "\">";
        if (r <= 3)
            row += "<c r=\"A" + n + "\" t=\"n\"><v>" + n + "</v></c>";
        if (r >= 2) {
            row += "<c r=\"G" + n + "\" t=\"n\">";
            if (r == 2)
                row += "<f t=\"array\" ref=\"G2:G4\">" + formula + "</f>";
            row += "<v>" + std::to_string(r) + "</v></c>";
        }
        mid += row + "</row>";
    }
    package::WritePackage(
        path, {{"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + main +
                                       "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Mid\" sheetId=\"2\" "
                                       "r:id=\"rId2\"/></sheets><definedNames>" +
                                       names + "</definedNames></workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                    rels + "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rels +
                    "worksheet\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
               {"xl/worksheets/sheet1.xml", sheet("")},
               {"xl/worksheets/sheet2.xml", sheet(mid)}});
}

// A workbook file read, its sheets linked as the window links them.
struct Opened {
    std::vector<Worksheet> sheets;
    Workbook book;
    explicit Opened(const fs::path& file)
    {
        const Status read = LoadXlsxBook(sheets, file);
        EXPECT_TRUE(read) << read.message();
        for (Worksheet& s : sheets)
            book.Insert(s);
    }
};

// The block G2:G4 of `mid` shows 2, 3, 4 when its cells are asked in the order `rows`.
testing::AssertionResult ShowsTheValuesHeld(const Worksheet& mid, const std::vector<int>& rows)
{
    for (const int r : rows)
        mid.ValueAt(r, 7);
    for (int r = 2; r <= 4; ++r)
        if (const Value v = mid.ValueAt(r, 7); !(v.kind == Value::Number && v.number == r))
            return testing::AssertionFailure() << "G" << r << " shows " << Shown(v);
    return testing::AssertionSuccess();
}

// A call within the block's formula taking a name that names nothing (a workbook name lost, a name
// the workbook lacks, a sheet's own name lost, named with its sheet) is worked out in each cell as
// the rest of the formula is: opened, computed after a formula typed elsewhere, saved and read
// again, every cell shows and holds the value its file held, whichever of its cells is asked first.
TEST_F(BlockFileTest, ABlockKeepsTheValuesItsFileHeldWhicheverCellIsAskedFirst)
{
    const struct {
        const char* formula;
        const char* names;
    } cases[] = {
        {"MMULT(A1:A3,1)+SUM(Total)", "<definedName name=\"Total\">#REF!</definedName>"},
        {"MMULT(A1:A3,1)+SUM(Nowhere)", ""},
        {"MMULT(A1:A3,1)+SUM(Mid!Total)", "<definedName name=\"Total\" localSheetId=\"1\">#REF!</definedName>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const fs::path file = dir.path() / "block.xlsx";
        WriteBlockBook(file, c.formula, c.names);
        std::vector<int> opened = {2, 3, 4};
        do {
            std::vector<int> edited = {2, 3, 4};
            do {
                SCOPED_TRACE("asked opened G" + std::to_string(opened[0]) + " first, edited G" + std::to_string(edited[0]) + " G" +
                             std::to_string(edited[1]) + " first");
                Opened read(file);
                ASSERT_EQ(read.sheets.size(), 2u);
                Worksheet& mid = read.sheets[1];
                ASSERT_TRUE(mid.Uncomputable(2, 7));
                EXPECT_TRUE(ShowsTheValuesHeld(mid, opened)) << "opened";
                mid.SetEntry(6, 8, "=1+1");
                EXPECT_TRUE(ShowsTheValuesHeld(mid, edited)) << "after H6 typed";
                const fs::path saved = dir.path() / "saved.xlsx";
                ASSERT_TRUE(SaveXlsxBook({&read.sheets[0], &mid}, saved));
                // Each value kept beside the formula, which the sheet holds for other programs to compute.
                const std::string part = package::PartText(saved, "kelvane/held2.xml");
                for (int r = 2; r <= 4; ++r) {
                    const size_t from = part.find("<c r=\"G" + std::to_string(r) + "\"");
                    ASSERT_NE(from, std::string::npos) << "G" << r << " saved with no value: " << part;
                    const std::string cell = part.substr(from, part.find("</c>", from) + 4 - from);
                    EXPECT_NE(cell.find(">" + std::to_string(r) + "</c>"), std::string::npos) << cell;
                }
                Opened back(saved);
                ASSERT_EQ(back.sheets.size(), 2u);
                EXPECT_TRUE(ShowsTheValuesHeld(back.sheets[1], edited)) << "read again";
            } while (std::next_permutation(edited.begin(), edited.end()));
        } while (std::next_permutation(opened.begin(), opened.end()));
    }
}

} // namespace
} // namespace kel::sheet::computeorder
