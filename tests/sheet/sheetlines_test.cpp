// Row heights, column widths and protection belong to the worksheet: set, hidden and shown again,
// moved with inserted and deleted lines, kept in the workbook file's own fields and read back
// from it (also as another program writes them), and printed at their size.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/printlayout.h"
#include "sheet/sheetfile.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct SheetLines : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetlines", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

std::string Part(const fs::path& book, const char* inner)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadPackagePart(book, inner, bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(SheetLines, SizesAreSetHiddenAndShownAgain)
{
    Worksheet ws;
    EXPECT_EQ(ws.RowHeight(5), kStandardRowHeight);
    EXPECT_EQ(ws.ColWidth(5), kStandardColWidth);
    ws.SetRowHeight(2, 3, 45);
    ws.SetColWidth(4, 4, 150);
    EXPECT_EQ(ws.RowHeight(2), 45);
    EXPECT_EQ(ws.RowHeight(3), 45);
    EXPECT_EQ(ws.RowHeight(4), kStandardRowHeight);
    EXPECT_EQ(ws.ColWidth(4), 150);
    EXPECT_TRUE(ws.Modified);
    // A size of 0 hides the lines and keeps their size; a size shows them again.
    ws.SetRowHeight(3, 3, 0);
    ws.SetColWidth(4, 4, 0);
    EXPECT_TRUE(ws.RowHidden(3));
    EXPECT_TRUE(ws.ColHidden(4));
    EXPECT_EQ(ws.RowHeight(3), 45);
    EXPECT_EQ(ws.ColWidth(4), 150);
    ws.SetRowsHidden(3, 3, false);
    EXPECT_EQ(ws.RowHeight(3), 45);
    ws.SetColWidth(4, 4, 90);
    EXPECT_FALSE(ws.ColHidden(4));
    EXPECT_EQ(ws.ColWidth(4), 90);
    // A new default takes over the lines of that size; sizes are held within the file's limits.
    ws.SetDefaultRowHeight(45);
    EXPECT_TRUE(ws.RowHeights.empty());
    EXPECT_EQ(ws.RowHeight(9), 45);
    ws.SetRowHeight(1, 1, 100000);
    ws.SetColWidth(1, 1, 100000);
    EXPECT_EQ(ws.RowHeight(1), kMaxRowHeight);
    EXPECT_EQ(ws.ColWidth(1), kMaxColWidth);
}

TEST_F(SheetLines, SizesMoveWithInsertedAndDeletedLines)
{
    struct Case {
        const char* what;
        bool rows;
        int at, count; // count < 0: deleted
        std::map<int, int> sizes;
    };
    // Before: line 3 is 40 and line 6 is 90.
    const Case cases[] = {
        {"two rows inserted above both", true, 2, 2, {{5, 40}, {8, 90}}},
        {"a row inserted between them", true, 4, 1, {{3, 40}, {7, 90}}},
        {"the first sized row deleted", true, 3, -1, {{5, 90}}},
        {"rows deleted before both", true, 1, -2, {{1, 40}, {4, 90}}},
        {"columns inserted at the first", false, 3, 3, {{6, 40}, {9, 90}}},
        {"columns deleted over both", false, 2, -5, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Worksheet ws;
        ws.SetEntry(1, 1, "x");
        (k.rows ? ws.RowHeights : ws.ColWidths) = {{3, 40}, {6, 90}};
        if (k.rows && k.count > 0)
            EXPECT_TRUE(ws.InsertRows(k.at, k.count));
        else if (k.rows)
            ws.DeleteRows(k.at, -k.count);
        else if (k.count > 0)
            EXPECT_TRUE(ws.InsertCols(k.at, k.count));
        else
            ws.DeleteCols(k.at, -k.count);
        EXPECT_EQ(k.rows ? ws.RowHeights : ws.ColWidths, k.sizes);
        EXPECT_TRUE((k.rows ? ws.ColWidths : ws.RowHeights).empty());
    }
    // Cells shifted within a band leave the sizes of whole lines alone.
    Worksheet ws;
    ws.RowHeights = {{3, 40}};
    ws.InsertCells({2, 1, 2, 1}, true);
    EXPECT_EQ(ws.RowHeights, (std::map<int, int>{{3, 40}}));
}

TEST_F(SheetLines, WorkbookKeepsSizesHiddenLinesAndProtectionInItsOwnFields)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "Title");
    ws.SetRowHeight(1, 1, 48);  // 36 points
    ws.SetRowHeight(4, 4, 30);
    ws.SetRowHeight(4, 4, 0);   // hidden, keeping its 30
    ws.SetRowsHidden(6, 6, true);
    ws.SetColWidth(2, 2, 150);
    ws.SetColWidth(3, 3, 10);
    ws.SetColsHidden(5, 5, true);
    ws.SetDefaultRowHeight(24);   // 18 points
    ws.SetDefaultColWidth(100);
    ws.Protected = true;
    const fs::path book = At("lines.xlsx");
    ASSERT_TRUE(SaveXlsx(ws, book));
    // The standard fields, as any program reads them.
    const QString xml = QString::fromStdString(Part(book, "xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains(QRegularExpression("<sheetFormatPr [^>]*defaultColWidth=\"14.28515625\"")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<sheetFormatPr [^>]*defaultRowHeight=\"18\"")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<row r=\"1\"[^>]* ht=\"36\" customHeight=\"1\"")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<row r=\"4\"[^>]* ht=\"22.5\" hidden=\"1\" customHeight=\"1\"")));
    EXPECT_TRUE(xml.contains(QRegularExpression("<col min=\"2\" max=\"2\" width=\"21.42578125\" customWidth=\"1\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<sheetProtection sheet=\"1\""));

    Worksheet back;
    std::string notice;
    ASSERT_TRUE(LoadXlsx(back, book, &notice));
    EXPECT_EQ(back.DefaultRowHeight, 24);
    EXPECT_EQ(back.DefaultColWidth, 100);
    EXPECT_EQ(back.RowHeights, ws.RowHeights);
    EXPECT_EQ(back.ColWidths, ws.ColWidths);
    EXPECT_EQ(back.HiddenRows, (std::vector<int>{4, 6}));
    EXPECT_EQ(back.HiddenCols, (std::vector<int>{5}));
    EXPECT_EQ(back.RowHeight(4), 30);
    EXPECT_TRUE(back.Protected);
    EXPECT_FALSE(back.Modified);
    // Unprotected and at the standard sizes, the file says nothing of either.
    Worksheet plain;
    plain.SetEntry(1, 1, "x");
    ASSERT_TRUE(SaveXlsx(plain, At("plain.xlsx")));
    const QString plainXml = QString::fromStdString(Part(At("plain.xlsx"), "xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(plainXml.contains("sheetProtection"));
    EXPECT_FALSE(plainXml.contains("defaultColWidth"));
    Worksheet plainBack;
    ASSERT_TRUE(LoadXlsx(plainBack, At("plain.xlsx")));
    EXPECT_FALSE(plainBack.Protected);
    EXPECT_EQ(plainBack.DefaultColWidth, kStandardColWidth);
    EXPECT_TRUE(plainBack.RowHeights.empty());
}

// A sheet part as another program writes it: a row of height 0, hidden rows by the thousand,
// column ranges, widths in its own digits.
TEST_F(SheetLines, SizesAsAnotherProgramWritesThemAreRead)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "x");
    const fs::path book = At("other.xlsx");
    ASSERT_TRUE(SaveXlsx(ws, book));
    std::string rows;
    for (int r = 10; r <= 16384; ++r)
        rows += "<row r=\"" + std::to_string(r) + "\" hidden=\"1\"/>";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetFormatPr baseColWidth=\"10\" defaultRowHeight=\"16\"/>"
        "<cols><col min=\"1\" max=\"3\" width=\"8.83203125\" customWidth=\"1\"/>"
        "<col min=\"4\" max=\"4\" width=\"0\" hidden=\"1\" customWidth=\"1\"/></cols>"
        "<sheetData><row r=\"1\" ht=\"0\" customHeight=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
        "<row r=\"2\" ht=\"30\" customHeight=\"1\"/><row r=\"3\" ht=\"16\"/>" +
        rows + "</sheetData><sheetProtection sheet=\"true\" objects=\"1\"/></worksheet>";
    ASSERT_TRUE(AddPackagePart(book, "xl/worksheets/sheet1.xml", {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, book));
    EXPECT_EQ(back.Text(1, 1), "x");
    EXPECT_EQ(back.DefaultRowHeight, 21);                          // 16 points
    EXPECT_EQ(back.RowHeights, (std::map<int, int>{{2, 40}}));      // 30 points; row 3 is at no height of its own
    EXPECT_EQ(back.ColWidths, (std::map<int, int>{{1, 62}, {2, 62}, {3, 62}}));
    EXPECT_TRUE(back.RowHidden(1));                                // height 0
    EXPECT_EQ(back.RowHeight(1), 21);
    EXPECT_EQ(back.HiddenCols, (std::vector<int>{4}));
    EXPECT_EQ(back.ColWidth(4), kStandardColWidth);
    ASSERT_EQ(back.HiddenRows.size(), size_t{1 + 16384 - 10 + 1});
    EXPECT_EQ(back.HiddenRows[1], 10);
    EXPECT_EQ(back.HiddenRows.back(), 16384);
    EXPECT_TRUE(back.Protected);
}

TEST_F(SheetLines, PagesAreCutAtTheLinesOwnSizes)
{
    Worksheet ws;
    for (int r = 1; r <= 30; ++r)
        ws.SetNumber(r, 1, r);
    ws.SetNumber(1, 6, 1);
    ws.SetDefaultRowHeight(10);
    ws.SetDefaultColWidth(10);
    ws.SetRowHeight(2, 2, 25);
    ws.SetColWidth(3, 3, 25);
    PageMetrics m;
    m.pageHeight = 100;
    m.pageWidth = 40;
    m.rowHeight = m.colWidth = 10;
    m.rowSize = [&](int r) { return ws.RowHeight(r); };
    m.colSize = [&](int c) { return ws.ColWidth(c); };
    const std::vector<PrintPage> pages = PaginateSheet(ws, m);
    // Rows 1 (10), 2 (25) and 3-8 (60) fill the first page; columns A and B (20) leave no room
    // for C (25), which goes with D.
    ASSERT_EQ(pages.size(), size_t{4} * 3);
    EXPECT_EQ(pages[0].rows, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pages[0].cols, (std::vector<int>{1, 2}));
    EXPECT_EQ(pages[4].cols, (std::vector<int>{3, 4}));
    // A title row takes its own room on every page.
    ws.PrintTitleRows = std::pair{2, 2};
    const std::vector<PrintPage> titled = PaginateSheet(ws, m);
    EXPECT_EQ(titled[0].rows, (std::vector<int>{2, 1, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(titled[1].rows, (std::vector<int>{2, 9, 10, 11, 12, 13, 14, 15}));
}

} // namespace
} // namespace kel::sheet
