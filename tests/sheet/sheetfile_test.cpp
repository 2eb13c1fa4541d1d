// Worksheet files: a workbook saved and opened again holds the same values, formulas and formats;
// CSV round trips; failures are reported and leave no half-written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/scratchfolder.h"
#include "sheet/sheetfile.h"

#include <zip.h>

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct SheetFileTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetfile", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

Worksheet Sample()
{
    Worksheet ws;
    ws.PasteText(1, 1, "Seat\tRounds\tWon\tWin %\n1\t10000\t1234.5\t0.015\n2\t9000\t-250.25\t-0.002");
    ws.SetEntry(4, 3, "=SUM(C2:C3)");
    ws.SetEntry(4, 4, "=AVERAGE(D2:D3)*100");
    ws.SetEntry(5, 1, "Note, with \"quotes\"");
    ws.ChangeFormat({2, 3, 4, 3}, [](CellFormat& f) { f.numberFormat = kCurrencyFormat; });
    ws.ChangeFormat({2, 4, 3, 4}, [](CellFormat& f) { f.numberFormat = kPercentFormat; });
    ws.ChangeFormat({2, 2, 3, 2}, [](CellFormat& f) { f.numberFormat = kCommaFormat; });
    ws.ChangeFormat({1, 1, 1, 4}, [](CellFormat& f) {
        f.bold = true;
        f.hAlign = kAlignCenter;
    });
    ws.SetFormat(5, 1, CellFormat{.hAlign = kAlignAcross, .italic = true, .underline = true, .fontName = "Arial", .fontSize = 240});
    ws.SetFormat(6, 6, CellFormat{.hAlign = kAlignRight}); // a formatted empty cell
    ws.FrozenRows = 1;
    ws.FrozenCols = 1;
    return ws;
}

void ExpectSameCells(const Worksheet& a, const Worksheet& b, bool formats)
{
    ASSERT_EQ(a.UsedRows(), b.UsedRows());
    ASSERT_EQ(a.UsedCols(), b.UsedCols());
    for (int r = 1; r <= a.UsedRows(); ++r)
        for (int c = 1; c <= a.UsedCols(); ++c) {
            EXPECT_EQ(a.Entry(r, c), b.Entry(r, c)) << RefText(r, c);
            EXPECT_EQ(a.Text(r, c), b.Text(r, c)) << RefText(r, c);
            if (formats)
                EXPECT_TRUE(a.Format(r, c) == b.Format(r, c)) << RefText(r, c);
        }
}

TEST_F(SheetFileTest, WorkbookRoundTripKeepsValuesFormulasAndFormats)
{
    const Worksheet ws = Sample();
    ASSERT_TRUE(SaveXlsx(ws, At("stats.xlsx")));
    Worksheet back;
    int type = 0;
    const Status s = LoadSheetFile(back, At("stats.xlsx"), type);
    ASSERT_TRUE(s) << s.message();
    EXPECT_EQ(type, kFileXlsx);
    ExpectSameCells(ws, back, true);
    EXPECT_EQ(back.Formula(4, 3), "SUM(C2:C3)");
    EXPECT_EQ(back.Text(4, 3), "$984.25");
    EXPECT_EQ(back.Text(2, 4), "2%");
    EXPECT_EQ(back.Text(2, 2), "10,000.00");
    EXPECT_EQ(back.FrozenRows, 1);
    EXPECT_EQ(back.FrozenCols, 1);
    EXPECT_FALSE(back.Modified);
    EXPECT_FALSE(fs::exists(At("stats.xlsx.part")));
}

TEST_F(SheetFileTest, CsvRoundTripKeepsTheShownCells)
{
    Worksheet ws = Sample();
    ASSERT_TRUE(SaveSheetFile(ws, At("stats.csv"), kFileCsv));
    Worksheet back;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(back, At("stats.csv"), type));
    EXPECT_EQ(type, kFileCsv);
    // CSV keeps the values (a formula's result), not formulas or formats.
    for (int r = 1; r <= ws.UsedRows(); ++r)
        for (int c = 1; c <= 4; ++c) {
            const Value a = ws.ValueAt(r, c), b = back.ValueAt(r, c);
            EXPECT_EQ(a.kind, b.kind) << RefText(r, c);
            EXPECT_DOUBLE_EQ(a.number, b.number) << RefText(r, c);
            EXPECT_EQ(a.text, b.text) << RefText(r, c);
        }
    // Saved again, the text is the same.
    EXPECT_EQ(CsvText(back), CsvText(ws));
    // A text that looks like a formula stays a text.
    Worksheet f;
    ReadCsvText(f, "\"=1+1\",=2+2\n");
    EXPECT_EQ(f.ValueAt(1, 1).text, "=1+1");
    EXPECT_EQ(f.ValueAt(1, 2).text, "=2+2");
}

TEST_F(SheetFileTest, FailuresAreReported)
{
    const Worksheet ws = Sample();
    const fs::path missing = At("no-such-folder") / "x.xlsx";
    EXPECT_FALSE(SaveXlsx(ws, missing));
    EXPECT_FALSE(SaveCsv(ws, missing.parent_path() / "x.csv"));
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // A file that is no workbook, and a missing one, leave the sheet as it was.
    std::ofstream(At("bad.xlsx")) << "not a zip";
    Worksheet keep;
    keep.SetEntry(1, 1, "kept");
    int type = 0;
    EXPECT_FALSE(LoadSheetFile(keep, At("bad.xlsx"), type));
    EXPECT_FALSE(LoadSheetFile(keep, At("none.csv"), type));
    EXPECT_EQ(keep.Entry(1, 1), "kept");

    // A target that cannot be replaced (a folder in its place): reported, nothing left behind.
    fs::create_directories(At("taken.xlsx") / "inside");
    Worksheet other;
    other.SetEntry(1, 1, "new");
    EXPECT_FALSE(SaveXlsx(other, At("taken.xlsx")));
    EXPECT_FALSE(fs::exists(At("taken.xlsx.part")));
    EXPECT_TRUE(fs::is_directory(At("taken.xlsx") / "inside"));
}

} // namespace
} // namespace kel::sheet

namespace kel::sheet {
namespace {

TEST_F(SheetFileTest, WorkbookOfSeveralSheetsKeepsEverySheetAndItsPrintSettings)
{
    Worksheet a = Sample();
    a.Name = "Summary";
    a.DefineName("Won", {2, 3, 3, 3});
    a.SetEntry(7, 1, "=SUM(Won)");
    a.PrintArea = Range{1, 1, 5, 4};
    a.PrintTitleRows = std::pair{1, 1};
    a.PrintTitleCols = std::pair{1, 1};
    a.RowBreaks = {3};
    a.ColBreaks = {3};
    a.SetRowsHidden(4, 4, true);
    a.SetColsHidden(6, 7, true);
    a.ViewOptions.gridlines = false;
    a.ViewOptions.showZeros = false;
    a.ViewOptions.printGridlines = true;
    a.ViewOptions.printHeadings = true;
    a.ChangeFormat({2, 2, 3, 3}, [](CellFormat& f) {
        f.fillColor = 0xFFFF00;
        f.fontColor = 0xFF0000;
        f.borders = kBorderLeft | kBorderBottom;
        f.borderLine = kLineThick;
        f.borderColor = 0x0000FF;
    });
    Worksheet b;
    b.Name = "Seat 2's rows";
    b.SetEntry(1, 1, "second");
    b.SetEntry(2, 1, "=Summary!A1"); // a formula this worksheet does not evaluate stays as written
    ASSERT_TRUE(SaveXlsxBook({&a, &b}, At("book.xlsx")));

    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, At("book.xlsx")));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "Summary");
    EXPECT_EQ(back[1].Name, "Seat 2's rows");
    ExpectSameCells(a, back[0], true);
    EXPECT_EQ(back[1].Entry(1, 1), "second");
    EXPECT_EQ(back[1].Entry(2, 1), "=Summary!A1");
    EXPECT_EQ(back[0].NameRange("won"), std::optional<Range>(Range{2, 3, 3, 3}));
    EXPECT_DOUBLE_EQ(back[0].ValueAt(7, 1).number, 1234.5 - 250.25);
    EXPECT_EQ(back[0].PrintArea, a.PrintArea);
    EXPECT_EQ(back[0].PrintTitleRows, a.PrintTitleRows);
    EXPECT_EQ(back[0].PrintTitleCols, a.PrintTitleCols);
    EXPECT_EQ(back[0].RowBreaks, a.RowBreaks);
    EXPECT_EQ(back[0].ColBreaks, a.ColBreaks);
    EXPECT_EQ(back[0].HiddenRows, a.HiddenRows);
    EXPECT_EQ(back[0].HiddenCols, a.HiddenCols);
    EXPECT_EQ(back[0].ViewOptions, a.ViewOptions);
    EXPECT_FALSE(back[1].PrintArea);

    // The sheet names a workbook cannot hold are refused before anything is written.
    Worksheet dup;
    dup.Name = "summary";
    EXPECT_FALSE(SaveXlsxBook({&a, &dup}, At("dup.xlsx")));
    dup.Name = "a/b";
    EXPECT_FALSE(SaveXlsxBook({&dup}, At("slash.xlsx")));
    EXPECT_FALSE(fs::exists(At("dup.xlsx")));
    // CSV holds one sheet: a workbook of two is refused, one sheet is written.
    EXPECT_FALSE(SaveBookFile({&a, &b}, At("two.csv"), kFileCsv));
    EXPECT_FALSE(fs::exists(At("two.csv")));
    EXPECT_TRUE(SaveBookFile({&b}, At("one.csv"), kFileCsv));
}

TEST_F(SheetFileTest, FormulasShownAndHeadingsHiddenAreKeptPerSheet)
{
    // Each sheet keeps its own pair of options, the defaults included.
    const std::pair<bool, bool> cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    std::vector<Worksheet> sheets(std::size(cases));
    std::vector<const Worksheet*> book;
    for (size_t i = 0; i < sheets.size(); ++i) {
        sheets[i].Name = "S" + std::to_string(i + 1);
        sheets[i].SetEntry(1, 1, "=2+3");
        sheets[i].ViewOptions.showFormulas = cases[i].first;
        sheets[i].ViewOptions.headings = cases[i].second;
        sheets[i].ViewOptions.gridlines = i % 2 == 0;
        book.push_back(&sheets[i]);
    }
    ASSERT_TRUE(SaveXlsxBook(book, At("view.xlsx")));
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, At("view.xlsx")));
    ASSERT_EQ(back.size(), sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].ViewOptions, sheets[i].ViewOptions);
        EXPECT_EQ(back[i].Entry(1, 1), "=2+3");
    }
}

// A workbook whose one text cell names shared text `index`.
void WriteSharedTextBook(const fs::path& path, const std::string& index)
{
    const std::string sheet =
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"B1\" t=\"s\"><v>" + index +
        "</v></c></row></sheetData></worksheet>";
    const std::string strings =
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>first</t></si><si><t>second</t></si></sst>";
    int err = 0;
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : {std::pair{"xl/worksheets/sheet1.xml", &sheet}, std::pair{"xl/sharedStrings.xml", &strings}}) {
        zip_source_t* src = zip_source_buffer(z, text->data(), text->size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(SheetFileTest, DamagedSharedTextIndexRefusesTheFileByName)
{
    // A whole number naming a shared text reads; anything else refuses the file and leaves the
    // sheet as it was.
    WriteSharedTextBook(At("good.xlsx"), "1");
    Worksheet good;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(good, At("good.xlsx"), type));
    EXPECT_EQ(good.Text(1, 2), "second");
    EXPECT_EQ(good.Text(1, 1), "7");

    for (const char* index : {"abc", "1.5", "-1", "2", "", "99999999999999999999999", "18446744073709551616", " 1x"}) {
        SCOPED_TRACE(index);
        const fs::path path = At("damaged.xlsx");
        WriteSharedTextBook(path, index);
        Worksheet keep;
        keep.SetEntry(1, 1, "kept");
        const Status s = LoadSheetFile(keep, path, type);
        ASSERT_FALSE(s);
        EXPECT_NE(s.message().find(path.string()), std::string::npos) << s.message();
        EXPECT_EQ(keep.Entry(1, 1), "kept");
    }
}

} // namespace
} // namespace kel::sheet
