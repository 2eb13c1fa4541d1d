// Defined names of the workbook and of one sheet, and sheet names of any script in formulas:
// what each formula gives, and what a workbook saved and opened again keeps of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct NamesTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetnames", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

// What a cell shows: its number, or its error's code.
std::string Shown(const Worksheet& ws, int row, int col)
{
    const Value v = ws.ValueAt(row, col);
    return v.kind == Value::Error ? v.text : ws.Text(row, col);
}

// Data: A1 0.05 and A2 250, with the workbook's names "Rate" of A1 and "Taux_été" of A2. Other:
// A1 7, with a name "Rate" of its own (A1). Third: a name "Bonus" of its own naming Data!A2.
struct NamedBook {
    std::vector<Worksheet> sheets{3};
    Workbook book;
    NamedBook()
    {
        const char* names[] = {"Data", "Other", "Third"};
        for (size_t i = 0; i < sheets.size(); ++i) {
            sheets[i].Name = names[i];
            book.Insert(sheets[i]);
        }
        sheets[0].SetNumber(1, 1, 0.05);
        sheets[0].SetNumber(2, 1, 250);
        sheets[1].SetNumber(1, 1, 7);
        EXPECT_TRUE(sheets[0].DefineName("Rate", {1, 1, 1, 1}, true));
        EXPECT_TRUE(sheets[1].DefineName("Rate", {1, 1, 1, 1}));
        EXPECT_TRUE(sheets[2].DefineName("Bonus", {2, 1, 2, 1}, false, "Data"));
        EXPECT_TRUE(sheets[0].DefineName("Taux_été", {2, 1, 2, 1}, true));
    }
};

// The sheets of a workbook saved as `file` and opened again, in a workbook of their own.
struct Reopened {
    std::vector<Worksheet> sheets;
    Workbook book;
    Reopened(const Workbook& from, const fs::path& file)
    {
        const std::vector<const Worksheet*> order(from.Sheets().begin(), from.Sheets().end());
        EXPECT_TRUE(SaveXlsxBook(order, file));
        EXPECT_TRUE(LoadXlsxBook(sheets, file));
        for (Worksheet& s : sheets)
            book.Insert(s);
    }
};

struct ScopeCase {
    const char* what;
    int sheet; // 0 Data, 1 Other, 2 Third
    const char* formula;
    const char* shown;
};
const ScopeCase kScopeCases[] = {
    {"the workbook's name on its own sheet", 0, "=Rate*100", "5"},
    {"the workbook's name on another sheet", 2, "=Rate*100", "5"},
    {"a sheet's own name hides the workbook's there", 1, "=Rate*100", "700"},
    {"letter case ignored", 1, "=rATE", "7"},
    {"a sheet's own name of another sheet's cell", 2, "=Bonus+1", "251"},
    {"a sheet's own name elsewhere", 0, "=Bonus", "#NAME?"},
    {"both kinds as a function's ranges", 2, "=SUM(Rate,Bonus)", "250.05"},
    {"a name with letters beyond ASCII, letter case ignored", 1, "=TAUX_ÉTÉ/10", "25"},
    {"a sheet's own name named with its sheet", 0, "=Other!Rate*100", "700"},
    {"the same from the sheet's own formulas", 1, "='Other'!RATE", "7"},
    {"a sheet's own name of another sheet's cell named with its sheet", 1, "=Third!Bonus+1", "251"},
    {"as a function's ranges, in a union", 2, "=SUM((Other!Rate,Third!Bonus),Rate)", "257.05"},
    {"a sheet that has no such name of its own", 2, "=Data!Rate", "#NAME?"},
    {"a sheet of no such name", 2, "=Fourth!Rate", "#REF!"},
};

void ExpectScopes(std::vector<Worksheet>& sheets)
{
    for (const ScopeCase& c : kScopeCases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.formula);
        Worksheet& ws = sheets[static_cast<size_t>(c.sheet)];
        ws.SetEntry(9, 9, c.formula);
        EXPECT_EQ(Shown(ws, 9, 9), c.shown);
        ws.SetEntry(9, 9, "");
    }
}

TEST_F(NamesTest, AWorkbookNameServesEverySheetAndASheetsOwnNameOnlyItsSheet)
{
    NamedBook b;
    ExpectScopes(b.sheets);

    // Written back: the workbook's name without a sheet and spelt as it was, each sheet's own
    // name with its sheet's place; opened again, each has its scope.
    ASSERT_TRUE(SaveXlsxBook({&b.sheets[0], &b.sheets[1], &b.sheets[2]}, At("names.xlsx")));
    const std::string book = package::PartText(At("names.xlsx"), "xl/workbook.xml");
    EXPECT_NE(book.find("<definedName name=\"Rate\">Data!$A$1</definedName>"), std::string::npos) << book;
    EXPECT_NE(book.find("<definedName name=\"Rate\" localSheetId=\"1\">Other!$A$1</definedName>"), std::string::npos) << book;
    EXPECT_NE(book.find("<definedName name=\"Bonus\" localSheetId=\"2\">Data!$A$2</definedName>"), std::string::npos) << book;
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, At("names.xlsx")));
    ASSERT_EQ(back.size(), 3u);
    Workbook again;
    for (Worksheet& s : back)
        again.Insert(s);
    ExpectScopes(back);
    ASSERT_TRUE(back[0].NameSeen("RATE"));
    EXPECT_EQ(back[0].NameSeen("RATE")->name, "Rate");
    EXPECT_TRUE(back[0].NameSeen("RATE")->book);
    EXPECT_FALSE(back[1].NameSeen("rate")->book);
}

// A name named with its sheet leads to that sheet's cell, and so does a loop through it, found
// even where computing stops at an error before reaching the name.
TEST_F(NamesTest, ALoopThroughANameNamedWithItsSheetIsFound)
{
    NamedBook b;
    b.sheets[0].SetEntry(3, 1, "=SUM(NA(),Other!Rate)");
    b.sheets[1].SetEntry(1, 1, "=Data!A3");
    EXPECT_EQ(Shown(b.sheets[0], 3, 1), "0");
    EXPECT_TRUE(b.sheets[0].InLoop(3, 1));
    EXPECT_TRUE(b.sheets[1].InLoop(1, 1));
    b.sheets[1].SetEntry(1, 1, "7");
    EXPECT_EQ(Shown(b.sheets[0], 3, 1), "#N/A");
    EXPECT_FALSE(b.sheets[0].InLoop(3, 1));
}

// Names of formulas that each use the next name many times, eight deep, the last naming the
// formula's own cell back: the loop is found, each name looked through once rather than once for
// every way of reaching it (ten to the seventh).
TEST_F(NamesTest, ALoopThroughNamesUsingNamesManyTimesIsFound)
{
    NamedBook b;
    for (int k = 1; k < 8; ++k) {
        std::string f = "Deep" + std::to_string(k + 1);
        for (int i = 1; i < 10; ++i)
            f += "+Deep" + std::to_string(k + 1);
        ASSERT_TRUE(b.sheets[0].DefineFormulaName("Deep" + std::to_string(k), f, true));
    }
    ASSERT_TRUE(b.sheets[0].DefineFormulaName("Deep8", "Data!$C$1", true));
    b.sheets[0].SetEntry(1, 3, "=Deep1");
    EXPECT_EQ(Shown(b.sheets[0], 1, 3), "0");
    EXPECT_TRUE(b.sheets[0].InLoop(1, 3));
}

TEST_F(NamesTest, NamesFollowTheirSheetsWhenSheetsAndRowsChange)
{
    NamedBook b;
    b.sheets[2].SetEntry(1, 1, "=Bonus+Rate");
    // Rows inserted on Data move the workbook's name and Third's name of Data's cell.
    b.sheets[0].InsertRows(1, 2);
    EXPECT_EQ(b.sheets[0].NameRange("Rate"), std::optional<Range>(Range{3, 1, 3, 1}));
    EXPECT_EQ(Shown(b.sheets[2], 1, 1), "250.05");
    EXPECT_EQ(b.sheets[1].NameRange("Rate"), std::optional<Range>(Range{1, 1, 1, 1})); // Other's own, not moved

    // A sheet put before the others, Data renamed: each sheet's own name keeps its sheet's place
    // and names the renamed sheet.
    Worksheet first;
    first.Name = "First";
    b.book.Insert(first, 0);
    b.book.Rename(b.sheets[0], "Fonds");
    EXPECT_EQ(Shown(b.sheets[2], 1, 1), "250.05");
    std::vector<const Worksheet*> order(b.book.Sheets().begin(), b.book.Sheets().end());
    ASSERT_TRUE(SaveXlsxBook(order, At("moved.xlsx")));
    std::string book = package::PartText(At("moved.xlsx"), "xl/workbook.xml");
    EXPECT_NE(book.find("<definedName name=\"Rate\">Fonds!$A$3</definedName>"), std::string::npos) << book;
    EXPECT_NE(book.find("<definedName name=\"Rate\" localSheetId=\"2\">Other!$A$1</definedName>"), std::string::npos) << book;
    EXPECT_NE(book.find("<definedName name=\"Bonus\" localSheetId=\"3\">Fonds!$A$4</definedName>"), std::string::npos) << book;

    // Other deleted: its own name goes, and Third's name of Data's cell stays.
    b.book.Remove(b.sheets[1]);
    order.assign(b.book.Sheets().begin(), b.book.Sheets().end());
    ASSERT_TRUE(SaveXlsxBook(order, At("deleted.xlsx")));
    book = package::PartText(At("deleted.xlsx"), "xl/workbook.xml");
    EXPECT_EQ(book.find("Other!"), std::string::npos) << book;
    EXPECT_NE(book.find("<definedName name=\"Bonus\" localSheetId=\"2\">Fonds!$A$4</definedName>"), std::string::npos) << book;
    // The sheet that kept the workbook's name deleted: both names of its cells name nothing any
    // more (#REF!), and the workbook's name is kept by a sheet left.
    b.book.Remove(b.sheets[0]);
    EXPECT_EQ(Shown(b.sheets[2], 1, 1), "#REF!");
    EXPECT_FALSE(b.sheets[2].NameRange("Rate"));
    EXPECT_FALSE(b.sheets[2].NameRange("Bonus"));
    for (const char* n : {"Rate", "Bonus"}) {
        ASSERT_TRUE(b.sheets[2].NameSeen(n)) << n;
        EXPECT_TRUE(b.sheets[2].NameSeen(n)->lost) << n;
    }
}

// A name of a formula follows the sheets and cells its formula names as a formula of another sheet
// does: renamed, moved, deleted. Kept by the sheet deleted, it goes to a sheet left. Saved and
// opened again, it holds the same formula.
TEST_F(NamesTest, ANameOfAFormulaFollowsWhatItNamesAsAFormulaDoes)
{
    const struct {
        const char* what;
        std::function<void(NamedBook&)> change;
        const char* mix;  // the formula of Mix after
        const char* both; // of Both
        const char* shown; // =Mix and =SUM(Both) on Third
    } cases[] = {
        {"nothing", [](NamedBook&) {}, "Data!$A$2+Other!$A$1", "Data!$A$1:$A$2,Other!$A$1", "257 257.05"},
        {"Data renamed", [](NamedBook& b) { b.book.Rename(b.sheets[0], "My data"); }, "'My data'!$A$2+Other!$A$1",
         "'My data'!$A$1:$A$2,Other!$A$1", "257 257.05"},
        {"rows inserted on Data", [](NamedBook& b) { b.sheets[0].InsertRows(1, 2); }, "Data!$A$4+Other!$A$1",
         "Data!$A$3:$A$4,Other!$A$1", "257 257.05"},
        {"Data's row 2 deleted", [](NamedBook& b) { b.sheets[0].DeleteRows(2, 1); }, "#REF!+Other!$A$1",
         "Data!$A$1:$A$1,Other!$A$1", "#REF! 7.05"},
        {"Data's A2 cut and pasted to B5", [](NamedBook& b) { b.sheets[0].MoveCells({2, 1, 2, 1}, 5, 2); },
         "Data!$B$5+Other!$A$1", "Data!$A$1:$A$2,Other!$A$1", "257 7.05"},
        {"cells cut from Other pasted over Other's A1",
         [](NamedBook& b) {
             b.sheets[1].SetNumber(3, 3, 1);
             b.sheets[1].MoveCells({3, 3, 3, 3}, 1, 1);
         },
         "Data!$A$2+#REF!", "Data!$A$1:$A$2,#REF!", "#REF! #REF!"},
        {"Other deleted", [](NamedBook& b) { b.book.Remove(b.sheets[1]); }, "Data!$A$2+#REF!", "Data!$A$1:$A$2,#REF!",
         "#REF! #REF!"},
        {"Data, which keeps them, deleted", [](NamedBook& b) { b.book.Remove(b.sheets[0]); }, "#REF!+Other!$A$1",
         "#REF!,Other!$A$1", "#REF! #REF!"},
        {"Data's A2 a formula", [](NamedBook& b) { b.sheets[0].SetEntry(2, 1, "=200+50"); }, "Data!$A$2+Other!$A$1",
         "Data!$A$1:$A$2,Other!$A$1", "257 257.05"},
        {"Other's A1 a formula using Mix: a loop, which shows 0", [](NamedBook& b) { b.sheets[1].SetEntry(1, 1, "=Mix"); },
         "Data!$A$2+Other!$A$1", "Data!$A$1:$A$2,Other!$A$1", "250 250.05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NamedBook b;
        ASSERT_TRUE(b.sheets[0].DefineFormulaName("Mix", "Data!$A$2+Other!$A$1", true));
        ASSERT_TRUE(b.sheets[0].DefineFormulaName("Both", "Data!$A$1:$A$2,Other!$A$1", true));
        b.sheets[2].SetEntry(1, 1, "=Mix");
        b.sheets[2].SetEntry(2, 1, "=SUM(Both)");
        c.change(b);
        auto expect = [&](const Worksheet& third) {
            ASSERT_TRUE(third.NameSeen("MIX"));
            ASSERT_TRUE(third.NameSeen("both"));
            EXPECT_EQ(third.NameSeen("MIX")->formula, c.mix);
            EXPECT_EQ(third.NameSeen("both")->formula, c.both);
            EXPECT_EQ(Shown(third, 1, 1) + " " + Shown(third, 2, 1), c.shown);
        };
        expect(b.sheets[2]);
        const Reopened again(b.book, At("formulanames.xlsx"));
        ASSERT_TRUE(again.book.Find("Third"));
        expect(*again.book.Find("Third"));
    }
}

// A name named with its sheet ("Other!Rate") follows the sheet as a reference to its cells does:
// renamed, the formulas name it by the new name (quoted where the name needs it); moved, nothing
// changes; deleted, it names nothing (#REF!), and stays so when a sheet of that name comes again.
TEST_F(NamesTest, ANameNamedWithItsSheetFollowsTheSheet)
{
    struct Case {
        const char* what;
        std::function<void(NamedBook&)> change;
        const char* entry; // Data!B1 after the change
        const char* shown;
    };
    const Case cases[] = {
        {"renamed", [](NamedBook& b) { b.book.Rename(b.sheets[1], "Rates"); },
         "=Rates!Rate*100+Rates!A1+LEN(\"Other!Rate\")+Third!Bonus", "967"},
        {"renamed to a name that needs quotes", [](NamedBook& b) { b.book.Rename(b.sheets[1], "Tax rates"); },
         "='Tax rates'!Rate*100+'Tax rates'!A1+LEN(\"Other!Rate\")+Third!Bonus", "967"},
        {"the other sheet renamed", [](NamedBook& b) { b.book.Rename(b.sheets[2], "Other.2"); },
         "=Other!Rate*100+other!A1+LEN(\"Other!Rate\")+Other.2!Bonus", "967"},
        {"moved", [](NamedBook& b) {
             b.book.Release(b.sheets[1]);
             b.book.Insert(b.sheets[1], 0);
         },
         "=Other!Rate*100+other!A1+LEN(\"Other!Rate\")+Third!Bonus", "967"},
        {"deleted", [](NamedBook& b) { b.book.Remove(b.sheets[1]); }, "=#REF!*100+#REF!+LEN(\"Other!Rate\")+Third!Bonus",
         "#REF!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NamedBook b;
        b.sheets[0].SetEntry(1, 2, "=Other!Rate*100+other!A1+LEN(\"Other!Rate\")+Third!Bonus");
        ASSERT_EQ(Shown(b.sheets[0], 1, 2), "967");
        c.change(b);
        EXPECT_EQ(b.sheets[0].Entry(1, 2), c.entry);
        EXPECT_EQ(Shown(b.sheets[0], 1, 2), c.shown);
        // Saved and opened again, the formula gives the same.
        const Reopened again(b.book, At("followed.xlsx"));
        Worksheet* data = again.book.Find("Data");
        ASSERT_TRUE(data);
        EXPECT_EQ(data->Entry(1, 2), c.entry);
        EXPECT_EQ(Shown(*data, 1, 2), c.shown);
    }
    // Deleted, the name stays gone when another sheet takes the name.
    NamedBook b;
    b.sheets[0].SetEntry(1, 2, "=Other!Rate");
    b.book.Remove(b.sheets[1]);
    Worksheet other;
    other.Name = "Other";
    other.SetNumber(1, 1, 3);
    ASSERT_TRUE(other.DefineName("Rate", {1, 1, 1, 1}));
    b.book.Insert(other);
    EXPECT_EQ(b.sheets[0].Entry(1, 2), "=#REF!");
    EXPECT_EQ(Shown(b.sheets[0], 1, 2), "#REF!");
}

TEST_F(NamesTest, AWorkbookNameHasOneRangeAndASheetsOwnNameMayShareItsSpelling)
{
    NamedBook b;
    // The workbook's "Rate" defined again from another sheet moves there; Other's own stays.
    b.sheets[2].SetNumber(5, 2, 3);
    ASSERT_TRUE(b.sheets[2].DefineName("RATE", {5, 2, 5, 2}, true));
    b.sheets[0].SetEntry(1, 2, "=Rate");
    EXPECT_EQ(Shown(b.sheets[0], 1, 2), "3");
    EXPECT_EQ(b.sheets[0].Names().count({true, "RATE"}), 0u); // Data keeps it no more
    ASSERT_TRUE(b.sheets[0].NameSeen("rate"));
    EXPECT_EQ(b.sheets[0].NameSeen("rate")->name, "RATE");
    b.sheets[1].SetEntry(1, 2, "=Rate");
    EXPECT_EQ(Shown(b.sheets[1], 1, 2), "7");
    // Removing the name Other sees takes its own; then the workbook's shows through.
    EXPECT_TRUE(b.sheets[1].RemoveName("rate"));
    EXPECT_EQ(Shown(b.sheets[1], 1, 2), "3");
    EXPECT_FALSE(b.sheets[1].RemoveName("Rate", false));
    EXPECT_TRUE(b.sheets[1].RemoveName("Rate", true));
    EXPECT_EQ(Shown(b.sheets[0], 1, 2), "#NAME?");
}

// Sheet names as formulas write them: plain when made of letters (of any script), digits, "_"
// and "." and starting with a letter or "_", in quotes otherwise. Each sheet keeps a name of its
// own through the file, whatever its name holds (an apostrophe included).
TEST_F(NamesTest, SheetNamesOfAnyScriptAreReadWrittenAndFollowInsertedRows)
{
    struct Case {
        const char* sheet;
        const char* typed;    // on Summary
        const char* shown;
        const char* moved;    // after two rows inserted at row 1 of the sheet
    };
    const Case cases[] = {
        {"Données", "=Données!A1*2", "42", "=Données!A3*2"},
        {"Été_2024.v2", "=SUM(Été_2024.v2!A1:A2)", "25", "=SUM(Été_2024.v2!A3:A4)"},
        {"Σύνοψη", "=Σύνοψη!A2+σύνοψη!A1", "25", "=Σύνοψη!A4+σύνοψη!A3"},
        {"売上", "=売上!$A$1", "21", "=売上!$A$3"},
        {"_x.1", "=_x.1!A1", "21", "=_x.1!A3"},
        {"Été 2024", "='Été 2024'!A1", "21", "='Été 2024'!A3"},
        {"2024", "='2024'!A2", "4", "='2024'!A4"},
        {"B2", "='B2'!A2", "4", "='B2'!A4"},
        {"Anne's", "='Anne''s'!A1", "21", "='Anne''s'!A3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        std::vector<Worksheet> sheets(2);
        sheets[0].Name = c.sheet;
        sheets[0].SetNumber(1, 1, 21);
        sheets[0].SetNumber(2, 1, 4);
        ASSERT_TRUE(sheets[0].DefineName("Here", {1, 1, 2, 1})); // a name of the sheet's own
        sheets[1].Name = "Summary";
        sheets[1].SetEntry(1, 1, c.typed);
        {
            Workbook book;
            for (Worksheet& s : sheets)
                book.Insert(s);
            EXPECT_EQ(Shown(sheets[1], 1, 1), c.shown);
            // Written as a reference writes the name, and read back the same.
            const std::string ref = SheetRefName(c.sheet);
            const std::optional<AreaToken> t = AreaAt(ref + "!A1", 0);
            ASSERT_TRUE(t);
            EXPECT_EQ(t->sheet, c.sheet);
            EXPECT_EQ(t->end, ref.size() + 3);

            ASSERT_TRUE(SaveXlsxBook({&sheets[0], &sheets[1]}, At("sheetnames.xlsx")));
            sheets[0].InsertRows(1, 2);
            EXPECT_EQ(sheets[1].Entry(1, 1), c.moved);
            EXPECT_EQ(Shown(sheets[1], 1, 1), c.shown);
        }
        std::vector<Worksheet> back;
        ASSERT_TRUE(LoadXlsxBook(back, At("sheetnames.xlsx")));
        ASSERT_EQ(back.size(), 2u);
        Workbook book;
        for (Worksheet& s : back)
            book.Insert(s);
        EXPECT_EQ(back[0].Name, c.sheet);
        EXPECT_EQ(back[1].Entry(1, 1), c.typed);
        EXPECT_EQ(Shown(back[1], 1, 1), c.shown);
        EXPECT_EQ(back[0].NameRange("here"), std::optional<Range>(Range{1, 1, 2, 1}));
        EXPECT_FALSE(back[1].NameRange("here"));
    }
}

// Names of whole columns or rows, and a print area of whole columns, as other programs write them
// ("Data!$A:$A", "Data!$1:$2"): read as the cells of those lines, not left out.
TEST_F(NamesTest, NamesOfWholeColumnsAndRowsFromAnotherProgram)
{
    const struct {
        const char* refersTo;
        const char* local; // the localSheetId attribute, or none
        Range range;
        const char* sum; // what =SUM(Lines) shows
    } cases[] = {
        {"Data!$A:$A", nullptr, {1, 1, kMaxRows, 1}, "250.05"},
        {"Data!$A:$B", "1", {1, 1, kMaxRows, 2}, "250.05"},
        {"Data!$1:$2", nullptr, {1, 1, 2, kMaxCols}, "250.05"},
        {"'Data'!$2:$2", "1", {2, 1, 2, kMaxCols}, "250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refersTo);
        NamedBook b;
        ASSERT_TRUE(SaveXlsxBook({&b.sheets[0], &b.sheets[1], &b.sheets[2]}, At("lines.xlsx")));
        std::string book = package::PartText(At("lines.xlsx"), "xl/workbook.xml");
        const size_t from = book.find("<definedNames>"), to = book.find("</definedNames>");
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        book.replace(from, to - from,
                     std::string("<definedNames><definedName name=\"Lines\"") + (c.local ? std::string(" localSheetId=\"") + c.local + "\"" : "") +
                         ">" + c.refersTo + "</definedName><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">Data!$A:$C</definedName>");
        ASSERT_TRUE(AddPackagePart(At("lines.xlsx"), "xl/workbook.xml", {reinterpret_cast<const uint8_t*>(book.data()), book.size()}, true));
        std::vector<Worksheet> back;
        ASSERT_TRUE(LoadXlsxBook(back, At("lines.xlsx")));
        ASSERT_EQ(back.size(), 3u);
        Workbook again;
        for (Worksheet& ws : back)
            again.Insert(ws);
        Worksheet& user = back[c.local ? 1 : 2];
        const std::optional<Range> r = user.NameRange("Lines");
        ASSERT_TRUE(r);
        EXPECT_EQ((Range{r->r1, r->c1, r->r2, r->c2}), c.range);
        user.SetEntry(9, 9, "=SUM(Lines)");
        EXPECT_EQ(Shown(user, 9, 9), c.sum);
        EXPECT_EQ(back[0].PrintArea, std::optional<Range>(Range{1, 1, kMaxRows, 3}));
    }
    // Without "$" the columns count from the cell using the name, as other programs compute it:
    // "Data!A:A" used in column I sums Data's column I (sheetfile_kept_test.cpp has more).
    NamedBook b;
    b.sheets[0].SetNumber(1, 9, 7);
    b.sheets[2].DefineFormulaName("Lines", "Data!A:A", true);
    b.sheets[2].SetEntry(9, 9, "=SUM(Lines)");
    b.sheets[2].SetEntry(9, 1, "=SUM(Lines)");
    EXPECT_EQ(Shown(b.sheets[2], 9, 9), "7");
    EXPECT_EQ(Shown(b.sheets[2], 9, 1), "250.05");
}

} // namespace
} // namespace kel::sheet
