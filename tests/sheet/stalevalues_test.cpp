// Computed values never outlive the change that makes them stale: after each kind of change to a
// workbook whose formulas were all computed, every formula shows what a workbook built afresh
// from the same entries and names shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kel::sheet {
namespace {

// Sheets and the workbook that links them (the workbook goes first, leaving the sheets on their own).
struct Book {
    std::vector<std::unique_ptr<Worksheet>> sheets;
    std::unique_ptr<Workbook> book = std::make_unique<Workbook>();

    Worksheet& Add(const std::string& name, int at = -1)
    {
        sheets.push_back(std::make_unique<Worksheet>());
        Worksheet& ws = *sheets.back();
        ws.Name = name;
        book->Insert(ws, at);
        return ws;
    }
    Worksheet& operator[](const std::string& name) const { return *book->Find(name); }
    ~Book() { book.reset(); }
};

void Fill(Worksheet& ws, const std::vector<std::pair<const char*, const char*>>& entries)
{
    for (const auto& [ref, entry] : entries) {
        const auto at = ParseRef(ref);
        ws.SetEntry(at->first, at->second, entry);
    }
}

// Sheet1's formulas use a workbook name (Total), its own name (Own), a workbook name not defined
// yet (Rate) and a sheet not there yet (Later); the others name Sheet1's cells and each other's,
// and Data names Sheet1's own name and one Calc does not have yet with their sheets.
void Build(Book& b)
{
    Worksheet& s1 = b.Add("Sheet1");
    Worksheet& data = b.Add("Data");
    Worksheet& calc = b.Add("Calc");
    Fill(s1, {{"A1", "10"}, {"A2", "20"}, {"A3", "30"}, {"B1", "=SUM(A1:A3)"}, {"B2", "=Data!A1*2"}, {"B3", "=SUM(Rate)"},
              {"B4", "=Later!A1"}, {"B5", "=Calc!B1+1"}, {"B6", "=Own*2"}, {"B7", "=A3"}, {"B8", "=COUNT(A:A)+SUM(Total)"}});
    Fill(data, {{"A1", "5"}, {"A2", "7"}, {"B1", "=Sheet1!B1+A1"}, {"B2", "=SUM(Total)"}, {"B3", "=Sheet1!Own*2"},
                {"B4", "=Calc!Own+1"}});
    Fill(calc, {{"A1", "3"}, {"B1", "=A1*Data!A2"}, {"B2", "=Own"}, {"B3", "=Sheet1!A2"}});
    ASSERT_TRUE(data.DefineName("Total", {1, 1, 2, 1}, true));
    ASSERT_TRUE(s1.DefineName("Own", {1, 1, 1, 1}));
}

// A workbook of the same sheets, entries and names, made afresh.
void Rebuild(const Book& from, Book& fresh)
{
    for (const Worksheet* s : from.book->Sheets()) {
        Worksheet& ws = fresh.Add(s->Name);
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            ws.SetEntry(r, c, s->Entry(r, c));
            return true;
        });
    }
    for (size_t i = 0; i < from.book->Sheets().size(); ++i)
        for (const auto& [key, n] : from.book->Sheets()[i]->Names()) {
            Worksheet& ws = *fresh.book->Sheets()[i];
            n.lost ? ws.DefineLostName(n.name, n.book, n.sheet) : ws.DefineName(n.name, n.range, n.book, n.sheet);
        }
}

// Computes every formula of the workbook.
void ComputeAll(const Book& b)
{
    for (const Worksheet* s : b.book->Sheets())
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            s->ValueAt(r, c);
            return true;
        });
}

TEST(StaleValues, EveryKindOfChangeShowsWhatAFreshWorkbookShows)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "stalevalues", ""};
    const struct {
        const char* what;
        std::function<void(Book&)> change;
        bool keepsValues = false; // every formula shows what it showed before
    } cases[] = {
        {"a cell set", [](Book& b) { b["Sheet1"].SetEntry(1, 1, "11"); }},
        {"a cell cleared", [](Book& b) { b["Data"].SetEntry(1, 1, ""); }},
        {"a cell set to the value it holds", [](Book& b) { b["Sheet1"].SetEntry(2, 1, "20"); }},
        {"a workbook name defined", [](Book& b) { b["Calc"].DefineName("Rate", {1, 1, 1, 1}, true); }},
        {"a sheet's own name defined", [](Book& b) { b["Calc"].DefineName("Own", {1, 1, 1, 1}); }},
        {"a workbook name defined over a sheet's own", [](Book& b) { b["Data"].DefineName("Own", {2, 1, 2, 1}, true); }},
        {"a workbook name re-pointed", [](Book& b) { b["Sheet1"].DefineName("Total", {1, 1, 3, 1}, true); }},
        {"a workbook name removed", [](Book& b) { b["Sheet1"].RemoveName("Total", true); }},
        {"a sheet's own name re-pointed", [](Book& b) { b["Sheet1"].DefineName("Own", {3, 1, 3, 1}); }},
        {"a sheet's own name removed", [](Book& b) { b["Sheet1"].RemoveName("Own", false); }},
        {"a sheet inserted", [](Book& b) {
             auto later = std::make_unique<Worksheet>();
             later->Name = "Later";
             later->SetEntry(1, 1, "9");
             b.book->Insert(*later, 1);
             b.sheets.push_back(std::move(later));
         }},
        {"a sheet renamed", [](Book& b) { b.book->Rename(b["Calc"], "Later"); }},
        {"a sheet whose names are named with it renamed", [](Book& b) { b.book->Rename(b["Sheet1"], "First"); }, true},
        {"a sheet moved", [](Book& b) {
             Worksheet& data = b["Data"];
             b.book->Release(data);
             b.book->Insert(data, 0);
         }, true},
        {"a sheet removed", [](Book& b) { b.book->Remove(b["Data"]); }},
        {"cells merged", [](Book& b) { b["Sheet1"].AddMerged({1, 1, 2, 1}); }},
        {"rows sorted", [](Book& b) { b["Sheet1"].SortLines({1, 1, 3, 1}, true, {{1, true}}); }},
        {"a row inserted", [](Book& b) { b["Sheet1"].InsertRows(2, 1); }},
        {"a row deleted", [](Book& b) { b["Sheet1"].DeleteRows(2, 1); }},
        {"a column inserted", [](Book& b) { b["Data"].InsertCols(1, 1); }},
        {"a column deleted", [](Book& b) { b["Data"].DeleteCols(1, 1); }},
        {"cells inserted", [](Book& b) { (void)b["Sheet1"].InsertCells({1, 1, 1, 1}, true); }},
        {"cells deleted", [](Book& b) { (void)b["Sheet1"].DeleteCells({2, 1, 2, 1}, true); }},
        {"cut and pasted", [](Book& b) {
             Worksheet& s1 = b["Sheet1"];
             Worksheet::Clip clip = s1.CopyCells({2, 1, 3, 1});
             clip.cut = true;
             s1.PasteCells(1, 3, clip);
         }},
        {"cut and pasted onto another sheet", [](Book& b) {
             Worksheet::Clip clip = b["Data"].CopyCells({1, 1, 2, 1});
             clip.cut = true;
             b["Calc"].PasteCells(5, 5, clip);
         }},
        {"copied and pasted", [](Book& b) { b["Sheet1"].PasteCells(1, 1, b["Calc"].CopyCells({1, 1, 1, 1})); }},
        {"a file read", [&dir](Book& b) {
             std::vector<const Worksheet*> all(b.book->Sheets().begin(), b.book->Sheets().end());
             const std::filesystem::path path = dir.path() / "book.xlsx";
             ASSERT_TRUE(SaveXlsxBook(all, path));
             std::vector<Worksheet> read;
             ASSERT_TRUE(LoadXlsxBook(read, path));
             b.book = std::make_unique<Workbook>();
             b.sheets.clear();
             for (Worksheet& ws : read) {
                 b.sheets.push_back(std::make_unique<Worksheet>(std::move(ws)));
                 b.book->Insert(*b.sheets.back());
             }
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Book b;
        Build(b);
        ComputeAll(b);
        std::map<std::tuple<const Worksheet*, int, int>, Value> before;
        for (const Worksheet* s : b.book->Sheets())
            s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
                before[{s, r, c}] = s->ValueAt(r, c);
                return true;
            });
        k.change(b);
        Book fresh;
        Rebuild(b, fresh);
        for (size_t i = 0; i < b.book->Sheets().size(); ++i) {
            const Worksheet& ws = *b.book->Sheets()[i];
            const Worksheet& expected = *fresh.book->Sheets()[i];
            ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
                if (!ws.HasFormula(r, c))
                    return true;
                const Value v = ws.ValueAt(r, c), e = expected.ValueAt(r, c);
                EXPECT_TRUE(v.kind == e.kind && v.number == e.number && v.text == e.text)
                    << ws.Name << "!" << RefText(r, c) << " " << ws.Entry(r, c) << " shows " << ws.Text(r, c) << ", afresh "
                    << expected.Text(r, c);
                if (k.keepsValues) {
                    const Value& was = before[{&ws, r, c}];
                    EXPECT_TRUE(v.kind == was.kind && v.number == was.number && v.text == was.text)
                        << ws.Name << "!" << RefText(r, c) << " " << ws.Entry(r, c) << " shows " << ws.Text(r, c);
                }
                return true;
            });
        }
    }
}

} // namespace
} // namespace kel::sheet
