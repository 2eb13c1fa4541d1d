// A workbook written by another program (fixtures/otherbook.xlsx, made by
// fixtures/make_otherbook.py) with references to other sheets, whole-column ranges, dates and
// times and the common functions: opened here, every cell shows what a spreadsheet program
// computes for it. The file holds no computed values, so each one is the worksheet's own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kel::sheet {
namespace {

struct Expected {
    const char* ref;
    double number; // the value when it is a number
    const char* shown; // the text shown; nullptr to compare the number only
};

// Expected values and texts: what a spreadsheet program computes and shows for the workbook
// (recalculated headless), written in here. Numbers agree to 12 significant digits.
const Expected kSummary[] = {
    {"A1", 71.5, "71.5"}, // SUM over a column with a text "7", TRUE and a subtotal
    {"A2", 5, nullptr},   // COUNT leaves out the text and the logical value
    {"A3", 8, nullptr},
    {"A4", 8.9375, nullptr},
    {"A5", 2340, nullptr}, // another sheet's whole column
    {"A6", 45368.854166666664, "2024-03-17"},
    {"A7", 45291, "31/12/23"},
    {"A8", 20240229, nullptr},
    {"A9", 6, nullptr},
    {"A10", 45352, "Mar 1, 2024"},
    {"A11", 0, "Friday 15 Mar"},
    {"A12", 32730, nullptr},
    {"A13", 0.5729166666666666, "1:45:00 PM"},
    {"A14", 45366, "Friday"},
    {"A15", 39.75, nullptr},
    {"A16", 3, nullptr},
    // Where programs differ: the program that recalculated the workbook takes the text "7" in
    // B6 as unequal to 7 (93.33); spreadsheets commonly take a number written as text as that
    // number in an equality condition, as the worksheet's table of conditional cases does, so
    // "<>7" leaves row 6 out: (100 + 80 + 120 + 90 + 110) / 5.
    {"A17", 100, nullptr},
    {"A18", 20, nullptr},
    {"A19", 60, nullptr},
    {"A20", 1, nullptr},
    {"A21", 85, nullptr},
    {"A22", 107.5, nullptr},
    {"A23", 0.89605159939410423, nullptr},
    {"A24", 0.5292857142857143, nullptr},
    {"A25", -45.314285714285714, nullptr},
    {"A26", -7250, nullptr},
    {"A27", 1902.875, nullptr},
    {"A28", 0.933192798731141934, nullptr},
    {"A29", 1.9599639845400541, nullptr},
    {"A30", 198.73793737821598, nullptr},
    {"A31", 21.602469, nullptr},
    {"A32", 4, nullptr},
    {"A33", 7, nullptr},
    {"A34", 0, "split aceS"},
    {"A35", 0, "Touble"},
    {"A36", 0, "Hit Me Now"},
    {"A37", 0, "---A97"},
    {"A38", 0, "FALSE"},
    {"A39", 0, "1,234.6"},
    {"A40", 0, "b"},
    {"A41", 3, nullptr},
    {"A42", 2, nullptr},
    {"A43", 40, nullptr},
    {"A44", 35.75, nullptr},
    {"A45", 0, "1000 \"chips\""},
    {"A46", 0, "5.27%"},
    {"A47", 1000, nullptr},
};

// The data sheet's dates and times through their own formats.
const Expected kData[] = {
    {"A2", 45366, "2024-03-15"},     {"A4", 45351, "2024-02-29"},  {"A7", 45368.854166666664, "17 Mar 2024 20:30"},
    {"D2", 0.5729166666666666, "1:45 PM"}, {"D3", 0.37881944444444443, "9:05 AM"}, {"D5", 0.020833333333333332, "12:30 AM"},
    {"B8", 35.75, "35.75"},
};

void ExpectCells(const Worksheet& ws, const Expected* begin, const Expected* end)
{
    for (const Expected* e = begin; e != end; ++e) {
        const auto at = ParseRef(e->ref);
        ASSERT_TRUE(at) << e->ref;
        const Value v = ws.ValueAt(at->first, at->second);
        SCOPED_TRACE(std::string(e->ref) + " of " + ws.Name + " = " + ws.Entry(at->first, at->second) + " shows " +
                     ws.Text(at->first, at->second));
        if (e->shown) {
            EXPECT_EQ(ws.Text(at->first, at->second), e->shown);
        }
        if (!e->shown || v.kind == Value::Number) {
            ASSERT_EQ(v.kind, Value::Number);
            EXPECT_NEAR(v.number, e->number, 1e-12 * std::max(1.0, std::fabs(e->number)));
        }
    }
}

TEST(OtherProgramsWorkbook, ShowsTheValuesASpreadsheetProgramComputes)
{
    std::vector<Worksheet> sheets;
    std::string notice;
    const Status read = LoadXlsxBook(sheets, std::filesystem::path(KELVANE_TEST_DIR) / "fixtures/otherbook.xlsx", &notice);
    ASSERT_TRUE(read) << read.message();
    ASSERT_EQ(sheets.size(), 3u);
    Workbook book;
    for (Worksheet& s : sheets)
        book.Insert(s);
    ASSERT_EQ(sheets[0].Name, "Session results");
    ASSERT_EQ(sheets[2].Name, "Summary");
    ExpectCells(sheets[0], std::begin(kData), std::end(kData));
    ExpectCells(sheets[2], std::begin(kSummary), std::end(kSummary));

    // Renamed, the data sheet is still what the formulas read.
    book.Rename(sheets[0], "Results");
    EXPECT_EQ(sheets[2].Entry(1, 1), "=SUM(Results!B:B)");
    ExpectCells(sheets[2], std::begin(kSummary), std::end(kSummary));
}

// fixtures/namesbook.xlsx (made by fixtures/make_namesbook.py): names of the workbook and of one
// sheet, sheet names with letters beyond ASCII written without quotes, merged cells. What a
// spreadsheet program shows for it, by sheet.
struct NamedCell {
    int sheet;
    const char* ref;
    const char* shown;
};
const NamedCell kNamesBook[] = {
    {0, "B1", "50"},      // =Rate*1000: the workbook's name on its own sheet
    {0, "B2", "#NAME?"},  // =Bonus: a name of Summary's own
    {1, "A3", "400"},     // =Rate*100: Données' own Rate hides the workbook's
    {3, "A1", "5"},       // =Rate*100: the workbook's name on another sheet
    {3, "A2", "42"},      // =Données!A1*2
    {3, "A3", "16"},      // =SUM(Été_2024.v2!A1:A3)
    {3, "A4", "251"},     // =Bonus+1: Summary's own name of a cell of Data
    {3, "A5", "400"},     // =Données!A3
    {3, "A6", "16"},      // =SUM(Total): the workbook's name of a range of Été_2024.v2
    {3, "A7", "12"},      // ='Données'!A2+Été_2024.v2!A3
    {3, "A8", "A merged title"},
};

void ExpectNamesBook(const std::vector<Worksheet>& sheets)
{
    ASSERT_EQ(sheets.size(), 4u);
    EXPECT_EQ(sheets[1].Name, "Données");
    EXPECT_EQ(sheets[2].Name, "Été_2024.v2");
    for (const NamedCell& c : kNamesBook) {
        const Worksheet& ws = sheets[static_cast<size_t>(c.sheet)];
        const auto at = ParseRef(c.ref);
        ASSERT_TRUE(at);
        SCOPED_TRACE(ws.Name + "!" + c.ref + " = " + ws.Entry(at->first, at->second));
        const Value v = ws.ValueAt(at->first, at->second);
        EXPECT_EQ(v.kind == Value::Error ? v.text : ws.Text(at->first, at->second), c.shown);
    }
    EXPECT_EQ(sheets[1].Merged, (std::vector<Range>{Range{5, 2, 6, 4}}));
    EXPECT_EQ(sheets[3].Merged, (std::vector<Range>{Range{8, 1, 8, 3}}));
    // Each name with its scope and its spelling.
    struct Name {
        int sheet; // the sheet whose formulas use it
        const char* name;
        const char* spelt;
        bool book;
        Range range;
    };
    for (const Name& n : {Name{0, "RATE", "Rate", true, {1, 1, 1, 1}}, Name{2, "total", "Total", true, {1, 1, 3, 1}},
                          Name{1, "Rate", "Rate", false, {2, 1, 2, 1}}, Name{3, "bonus", "Bonus", false, {2, 1, 2, 1}}}) {
        SCOPED_TRACE(n.name);
        const Worksheet& ws = sheets[static_cast<size_t>(n.sheet)];
        ASSERT_TRUE(ws.NameSeen(n.name));
        EXPECT_EQ(ws.NameSeen(n.name)->name, n.spelt);
        EXPECT_EQ(ws.NameSeen(n.name)->book, n.book);
        ASSERT_TRUE(ws.NameRange(n.name));
        Range r = *ws.NameRange(n.name);
        r.sheet = nullptr;
        EXPECT_EQ(r, n.range);
    }
}

TEST(OtherProgramsWorkbook, NamesOfEveryScopeSheetNamesOfAnyScriptAndMergedCellsAreKept)
{
    namespace fs = std::filesystem;
    std::vector<Worksheet> sheets;
    ASSERT_TRUE(LoadXlsxBook(sheets, fs::path(KELVANE_TEST_DIR) / "fixtures/namesbook.xlsx"));
    {
        Workbook book;
        for (Worksheet& s : sheets)
            book.Insert(s);
        ExpectNamesBook(sheets);
    }
    // Saved back and opened again: the same names, merges and values.
    const fs::path saved = fs::temp_directory_path() / "kelvane_namesbook_saved.xlsx";
    ASSERT_TRUE(SaveXlsxBook({&sheets[0], &sheets[1], &sheets[2], &sheets[3]}, saved));
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, saved));
    fs::remove(saved);
    Workbook book;
    for (Worksheet& s : back)
        book.Insert(s);
    ExpectNamesBook(back);
    EXPECT_EQ(back[3].Entry(2, 1), "=Données!A1*2");
}

} // namespace
} // namespace kel::sheet
