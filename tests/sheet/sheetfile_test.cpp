// Worksheet files: a workbook saved and opened again holds the same values, formulas and formats;
// CSV round trips; failures are reported and leave no half-written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/scratchfolder.h"
#include "sheet/sheetfile.h"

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
