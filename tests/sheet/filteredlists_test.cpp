// Filtered lists: a table's filter (a database range LibreOffice saved) is read as a sheet's own
// and written back in its table part; sorting moves the hidden and filtered marks with their rows;
// a row hidden by hand within a filtered list is one the filter hides, as the saved file says;
// the filter's criteria follow their columns when columns are inserted or deleted. Each edit is
// compared with what LibreOffice reads from the same workbook edited by its own commands
// (fixtures/make_filterbook.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet {
namespace {

std::filesystem::path FilterFixture(const char* name) { return std::filesystem::path(KELVANE_TEST_DIR) / "fixtures" / name; }

struct FilterBook {
    std::vector<Worksheet> sheets;
    Workbook book;
    std::string notice;
    explicit FilterBook(const std::filesystem::path& file)
    {
        int type = 0;
        EXPECT_TRUE(LoadBookFile(sheets, file, type, &notice)) << file;
        for (Worksheet& ws : sheets)
            book.Insert(ws);
    }
    Worksheet& operator[](const std::string& name)
    {
        Worksheet* ws = book.Find(name);
        EXPECT_NE(ws, nullptr) << name;
        return ws ? *ws : sheets.front();
    }
    std::vector<const Worksheet*> All() const
    {
        std::vector<const Worksheet*> all;
        for (const Worksheet* ws : book.Sheets())
            all.push_back(ws);
        return all;
    }
    void Save(const std::filesystem::path& file) { ASSERT_TRUE(SaveXlsxBook(All(), file)) << file; }
};

std::string FigureShown(const Value& v)
{
    return v.kind == Value::Number ? std::to_string(v.number) : v.kind == Value::Error ? v.text : "(" + v.text + ")";
}

// The criteria of an autofilter's element: its filterColumn elements as written.
std::vector<std::string> CriteriaOf(const std::string& xml)
{
    std::vector<std::string> out;
    for (size_t at = xml.find("<filterColumn"); at != std::string::npos; at = xml.find("<filterColumn", at + 1))
        out.push_back(xml.substr(at, xml.find("</filterColumn>", at) + 15 - at));
    return out;
}

// The names of a table part's columns, in order.
std::vector<std::string> TableColumnNames(const std::string& table)
{
    std::vector<std::string> out;
    for (size_t at = table.find("<tableColumn "); at != std::string::npos; at = table.find("<tableColumn ", at + 1)) {
        const size_t name = table.find(" name=\"", at) + 7;
        out.push_back(table.substr(name, table.find('"', name) - name));
    }
    return out;
}

// The table part of a written workbook named `name`; empty when none is.
std::string WrittenTable(const std::filesystem::path& book, const std::string& name)
{
    std::vector<std::string> members;
    EXPECT_TRUE(ListZipMembers(book, members));
    for (const std::string& m : members)
        if (m.starts_with("xl/tables/"))
            if (std::string t = package::PartText(book, m); t.find(" name=\"" + name + "\"") != std::string::npos)
                return t;
    return {};
}

// Every formula of `ws` shows the value `lo` holds for it, LibreOffice's; a reference LibreOffice
// lost (#REF!) shows an error here (LibreOffice counts it as one value in SUBTOTAL(3)).
void ExpectLibreOfficeFigures(const Worksheet& ws, const Worksheet& lo, const std::string& when)
{
    int formulas = 0;
    lo.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
        if (!lo.HasFormula(r, c))
            return true;
        ++formulas;
        const std::optional<Value> figure = lo.HeldValue(r, c);
        const Value v = ws.ValueAt(r, c);
        EXPECT_TRUE(ws.HasFormula(r, c)) << when << " " << ws.Name << "!" << RefText(r, c);
        if (lo.Formula(r, c).find("#REF!") != std::string::npos) {
            EXPECT_EQ(v.kind, Value::Error) << when << " " << ws.Name << "!" << RefText(r, c);
        } else if (!figure) {
            ADD_FAILURE() << ws.Name << "!" << RefText(r, c) << " holds no figure of LibreOffice's";
        } else {
            EXPECT_EQ(FigureShown(v), FigureShown(*figure)) << when << " " << ws.Name << "!" << RefText(r, c) << " =" << ws.Formula(r, c);
        }
        return true;
    });
    EXPECT_EQ(formulas, 6) << ws.Name;
}

// The lines and the filter of `ws` are those LibreOffice gives the same list.
void ExpectLibreOfficeFilter(const Worksheet& ws, const Worksheet& lo, const std::string& when)
{
    EXPECT_EQ(ws.HiddenRows, lo.HiddenRows) << when << " " << ws.Name;
    EXPECT_EQ(ws.FilteredRows, lo.FilteredRows) << when << " " << ws.Name;
    ASSERT_TRUE(ws.Filter) << when << " " << ws.Name;
    ASSERT_TRUE(lo.Filter) << ws.Name;
    EXPECT_EQ(ws.Filter->range, lo.Filter->range) << when << " " << ws.Name;
    EXPECT_EQ(CriteriaOf(ws.Filter->xml), CriteriaOf(lo.Filter->xml)) << when << " " << ws.Name;
    EXPECT_EQ(ws.Filter->table.empty(), lo.Filter->table.empty()) << when << " " << ws.Name;
}

// LibreOffice's database ranges come as table parts, each with its filter to "win": read as a
// sheet's own filter (the rows it hides left out of every SUBTOTAL: 210, 3 and 70 as LibreOffice
// gives them, not 630, 6 and 105), nothing said lost, and saved back as the same table parts.
TEST(FilteredLists, ATablesFilterIsReadAsASheetsAndWrittenBackInItsTablePart)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "filterbook", ""};
    FilterBook b(FilterFixture("filterbook.xlsx"));
    ASSERT_EQ(b.sheets.size(), 6u);
    const std::vector<std::string> tables = {"Results", "Hidden", "TableIns", "TableDel"};
    for (const Worksheet& ws : b.sheets) {
        ASSERT_TRUE(ws.Filter) << ws.Name;
        EXPECT_EQ(!ws.Filter->table.empty(), std::count(tables.begin(), tables.end(), ws.Name) == 1) << ws.Name;
        EXPECT_EQ(ws.FilteredRows, (std::vector<int>{3, 5, 7})) << ws.Name;
        EXPECT_EQ(CriteriaOf(ws.Filter->xml).size(), 1u) << ws.Name;
        EXPECT_TRUE(ws.NotKept.empty()) << ws.Name << ": " << (ws.NotKept.empty() ? "" : ws.NotKept.front());
        ExpectLibreOfficeFigures(ws, ws, "read");
    }
    const Worksheet& results = b["Results"];
    EXPECT_EQ(results.Text(9, 4), "210");
    EXPECT_EQ(results.Text(10, 4), "3");
    EXPECT_EQ(results.Text(11, 4), "70");
    EXPECT_EQ(PartsNotKept(b.All(), "filterbook.xlsx"), "");

    const std::filesystem::path saved = dir.path() / "saved.xlsx";
    b.Save(saved);
    for (const std::string& name : tables) {
        const std::string table = WrittenTable(saved, name);
        EXPECT_EQ(table, b[name].Filter->table) << name;
    }
    for (int sheet = 1; sheet <= 6; ++sheet) {
        const std::string part = package::PartText(saved, "xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
        const bool table = sheet <= 4;
        EXPECT_EQ(part.find("<tableParts count=\"1\"><tablePart r:id=\"") != std::string::npos, table) << part;
        EXPECT_EQ(part.find("<autoFilter") == std::string::npos, table) << part;
    }
    EXPECT_NE(package::PartText(saved, "[Content_Types].xml")
                  .find("<Override PartName=\"/xl/tables/table4.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml\"/>"),
              std::string::npos);
    FilterBook back(saved);
    ASSERT_EQ(back.sheets.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        ExpectLibreOfficeFilter(back.sheets[i], b.sheets[i], "reopened");
        ExpectLibreOfficeFigures(back.sheets[i], b.sheets[i], "reopened");
        EXPECT_TRUE(back.sheets[i].NotKept.empty()) << back.sheets[i].Name;
    }
}

// Each list edited by the worksheet's own commands shows what LibreOffice reads from the file it
// saved after the same edit, and so does the file saved here, reopened: a sort moves the hidden
// and filtered marks with their rows (210, not 420); a row hidden by hand in the filtered list is
// left out as the filter's rows are (170, where LibreOffice itself shows 210 until it reads its
// file again); a column inserted or deleted takes the filter's criterion with its column.
TEST(FilteredLists, EditsShowWhatLibreOfficeReadsFromTheEditedFile)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "filteredits", ""};
    FilterBook b(FilterFixture("filterbook.xlsx"));
    FilterBook lo(FilterFixture("filterbook_edited.xlsx"));
    const struct {
        const char* sheet;
        std::function<Status(Worksheet&)> edit;
        std::vector<std::string> columns; // the table's columns after it; none for the sheet's own filter
    } cases[] = {
        {"Results", [](Worksheet& ws) { return ws.SortLines({2, 1, 7, 2}, true, {{2, true}}); }, {"Kind", "Amount"}},
        {"Hidden",
         [](Worksheet& ws) {
             ws.SetRowsHidden(4, 4, true);
             return Status::Ok();
         },
         {"Kind", "Amount"}},
        {"TableIns", [](Worksheet& ws) { return ws.InsertCols(2, 1); }, {"Hand", "Column2", "Kind", "Amount"}},
        {"TableDel", [](Worksheet& ws) { return ws.DeleteCols(2, 1); }, {"Hand", "Amount"}},
        {"SheetIns", [](Worksheet& ws) { return ws.InsertCols(2, 1); }, {}},
        {"SheetDel", [](Worksheet& ws) { return ws.DeleteCols(2, 1); }, {}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.edit(b[c.sheet])) << c.sheet;
        ExpectLibreOfficeFilter(b[c.sheet], lo[c.sheet], "edited");
        ExpectLibreOfficeFigures(b[c.sheet], lo[c.sheet], "edited");
    }
    EXPECT_EQ(b["Results"].Text(9, 4), "210");
    EXPECT_EQ(b["Hidden"].Text(9, 4), "170");
    EXPECT_EQ(b["Hidden"].Text(10, 4), "2");
    EXPECT_EQ(b["Results"].Text(2, 2), "320");
    EXPECT_TRUE(b["Results"].RowHidden(2)); // the loss of 320 went on being hidden by the filter

    const std::filesystem::path saved = dir.path() / "edited.xlsx";
    b.Save(saved);
    // Filtering while its criteria hide rows, as LibreOffice marks the sheet; no longer once the
    // criterion went with its column.
    EXPECT_NE(package::PartText(saved, "xl/worksheets/sheet5.xml").find("filterMode=\"1\""), std::string::npos);
    EXPECT_EQ(package::PartText(saved, "xl/worksheets/sheet6.xml").find("filterMode"), std::string::npos);
    FilterBook back(saved);
    for (const auto& c : cases) {
        ExpectLibreOfficeFilter(back[c.sheet], lo[c.sheet], "reopened");
        ExpectLibreOfficeFigures(back[c.sheet], lo[c.sheet], "reopened");
        if (!c.columns.empty()) {
            EXPECT_EQ(TableColumnNames(WrittenTable(saved, c.sheet)), c.columns) << c.sheet;
            EXPECT_EQ(TableColumnNames(lo[c.sheet].Filter->table), c.columns) << c.sheet << " as LibreOffice wrote it";
        }
    }
}

// Generated lists of numbered rows, some hidden by their filter and some by hand past the list,
// sorted by random keys over random spans (some reaching past the list): every row keeps its
// hidden mark, the filter's rows are the hidden rows of its list, a sort within the list leaves
// SUBTOTAL as it was, and SUBTOTAL gives what the saved file gives reopened.
TEST(FilteredLists, SortingMovesEveryMarkWithItsRowOnGeneratedLists)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "filtersorts", ""};
    std::mt19937 rng(127);
    for (int n = 0; n < 40; ++n) {
        Workbook book;
        Worksheet ws;
        book.Insert(ws);
        const int rows = std::uniform_int_distribution<int>(2, 24)(rng);
        ws.SetText(1, 1, "Id");
        ws.SetText(1, 2, "Key");
        ws.SetText(1, 3, "Amount");
        for (int r = 2; r <= rows + 3; ++r) {
            ws.SetNumber(r, 1, r);
            ws.SetNumber(r, 2, std::uniform_int_distribution<int>(1, 5)(rng));
            ws.SetNumber(r, 3, 1 << (r % 20));
        }
        ws.Filter = Worksheet::AutoFilter{{1, 1, rows + 1, 3}, "<autoFilter ref=\"A1:C2\"><filterColumn colId=\"1\"/></autoFilter>", {}};
        for (int r = 2; r <= rows + 3; ++r)
            if (rng() % 3 == 0)
                ws.SetRowsHidden(r, r, true);
        ws.SetFormula(1, 6, "SUBTOTAL(9,C1:C30)");
        ws.SetFormula(2, 6, "SUBTOTAL(109,C1:C30)");
        ws.SetFormula(3, 6, "SUBTOTAL(3,A1:A30)");
        auto subtotals = [](const Worksheet& s) { return s.Text(1, 6) + " " + s.Text(2, 6) + " " + s.Text(3, 6); };
        auto ids = [&](const std::vector<int>& marks) {
            std::vector<int> out;
            for (int r : marks)
                out.push_back(static_cast<int>(ws.ValueAt(r, 1).number));
            std::sort(out.begin(), out.end());
            return out;
        };
        const std::vector<int> hiddenIds = ids(ws.HiddenRows);
        const std::string before = subtotals(ws);
        const int from = std::uniform_int_distribution<int>(2, rows + 1)(rng);
        const int to = std::uniform_int_distribution<int>(from, rows + 3)(rng);
        ASSERT_TRUE(ws.SortLines({from, 1, to, 3}, true, {{2, rng() % 2 == 0}, {1, rng() % 2 == 0}}));
        const std::string what = "list of " + std::to_string(rows) + " rows sorted over " + std::to_string(from) + ":" + std::to_string(to);
        EXPECT_EQ(ids(ws.HiddenRows), hiddenIds) << what;
        EXPECT_TRUE(std::is_sorted(ws.HiddenRows.begin(), ws.HiddenRows.end())) << what;
        std::vector<int> listHidden;
        std::copy_if(ws.HiddenRows.begin(), ws.HiddenRows.end(), std::back_inserter(listHidden), [&](int r) { return r > 1 && r <= rows + 1; });
        EXPECT_EQ(ws.FilteredRows, listHidden) << what;
        if (to <= rows + 1) {
            EXPECT_EQ(subtotals(ws), before) << what;
        }
        const std::filesystem::path saved = dir.path() / "sorted.xlsx";
        ASSERT_TRUE(SaveXlsx(ws, saved));
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, saved));
        EXPECT_EQ(subtotals(back), subtotals(ws)) << what << " reopened";
    }
}

// Generated sequences of rows hidden and shown by hand over a filtered list and the rows around it:
// after each, SUBTOTAL shows what the saved file gives reopened.
TEST(FilteredLists, WhatIsShownAfterHidingByHandIsWhatTheSavedFileGives)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "filterhides", ""};
    FilterBook b(FilterFixture("filterbook.xlsx"));
    Worksheet& ws = b["Hidden"];
    std::mt19937 rng(2718);
    for (int n = 0; n < 30; ++n) {
        const int r1 = std::uniform_int_distribution<int>(1, 9)(rng), r2 = std::uniform_int_distribution<int>(r1, r1 + 2)(rng);
        const bool hide = rng() % 3 != 0;
        ws.SetRowsHidden(r1, r2, hide);
        const std::filesystem::path saved = dir.path() / "hidden.xlsx";
        ASSERT_TRUE(SaveXlsx(ws, saved));
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, saved));
        for (int r = 9; r <= 14; ++r)
            EXPECT_EQ(ws.Text(r, 4), back.Text(r, 4)) << "D" << r << " =" << ws.Formula(r, 4) << " after rows " << r1 << ":" << r2
                                                       << (hide ? " hidden" : " shown") << " (step " << n << ")";
        EXPECT_EQ(ws.FilteredRows, back.FilteredRows) << "step " << n;
    }
}

// Generated lists of columns named H1, H2 ..., each criterion naming the heading of its column,
// the sheet's own filter or a table's, through random insertions and deletions of columns before,
// within and after the list: every criterion left stands on the column it was written for, one
// whose column was deleted is gone, and a table written has a column for each of the list's, named
// by its heading.
TEST(FilteredLists, CriteriaFollowTheirColumnsOnGeneratedLists)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "filtercolumns", ""};
    std::mt19937 rng(1127);
    for (int n = 0; n < 40; ++n) {
        const bool table = n % 2 == 1;
        Worksheet ws;
        const int first = std::uniform_int_distribution<int>(1, 3)(rng), cols = std::uniform_int_distribution<int>(2, 7)(rng);
        std::string xml = "<autoFilter ref=\"A1:B2\">";
        for (int c = 0; c < cols; ++c) {
            ws.SetText(1, first + c, "H" + std::to_string(c + 1));
            ws.SetNumber(2, first + c, c);
            if (rng() % 2 == 0)
                xml += "<filterColumn colId=\"" + std::to_string(c) + "\"><filters><filter val=\"H" + std::to_string(c + 1) +
                       "\"/></filters></filterColumn>";
        }
        xml += "</autoFilter>";
        const std::string part = table ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<table "
                                         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" id=\"1\" name=\"List\" "
                                         "displayName=\"List\" ref=\"A1:B2\" headerRowCount=\"1\" totalsRowCount=\"0\"><autoFilter "
                                         "ref=\"A1:B2\"/><tableColumns count=\"1\"><tableColumn id=\"1\" name=\"H1\"/></tableColumns></table>"
                                       : "";
        ws.Filter = Worksheet::AutoFilter{{1, first, 2, first + cols - 1}, xml, part};
        std::string steps;
        for (int k = 0; k < 3 && ws.Filter; ++k) {
            const int at = std::uniform_int_distribution<int>(1, first + cols + 1)(rng), count = std::uniform_int_distribution<int>(1, 2)(rng);
            const bool insert = rng() % 2 == 0;
            ASSERT_TRUE(insert ? ws.InsertCols(at, count) : ws.DeleteCols(at, count));
            steps += std::string(insert ? " inserted " : " deleted ") + std::to_string(count) + " at " + ColumnName(at);
        }
        if (!ws.Filter)
            continue; // every column of the list deleted
        const Range& r = ws.Filter->range;
        int expected = 0;
        for (int c = r.c1; c <= r.c2; ++c) {
            const std::string heading = ws.Text(1, c);
            EXPECT_TRUE(heading.empty() || ws.Text(2, c) == std::to_string(std::stoi(heading.substr(1)) - 1)) << steps;
            expected += !heading.empty() && xml.find("val=\"" + heading + "\"") != std::string::npos;
        }
        const std::vector<std::string> criteria = CriteriaOf(ws.Filter->xml);
        EXPECT_EQ(static_cast<int>(criteria.size()), expected) << steps << "\n" << ws.Filter->xml;
        for (const std::string& criterion : criteria) {
            const size_t id = criterion.find("colId=\"") + 7, val = criterion.find("val=\"") + 5;
            const int col = r.c1 + std::stoi(criterion.substr(id));
            EXPECT_EQ(ws.Text(1, col), criterion.substr(val, criterion.find('"', val) - val)) << steps << "\n" << ws.Filter->xml;
        }
        if (table) {
            const std::filesystem::path saved = dir.path() / "columns.xlsx";
            ASSERT_TRUE(SaveXlsx(ws, saved));
            std::vector<std::string> names;
            for (int c = r.c1; c <= r.c2; ++c)
                names.push_back(ws.Text(1, c).empty() ? "Column" + std::to_string(c - r.c1 + 1) : ws.Text(1, c));
            const std::string written = WrittenTable(saved, "List");
            EXPECT_EQ(TableColumnNames(written), names) << steps << "\n" << written;
            EXPECT_NE(written.find("<tableColumns count=\"" + std::to_string(names.size()) + "\">"), std::string::npos) << written;
            Worksheet back;
            ASSERT_TRUE(LoadXlsx(back, saved));
            ASSERT_TRUE(back.Filter);
            EXPECT_EQ(back.Filter->range, r);
            EXPECT_EQ(CriteriaOf(back.Filter->xml), criteria) << steps;
        }
    }
}

} // namespace
} // namespace kel::sheet
