// The statistics window's copies into the spreadsheet window: each copy into the next column, a
// new worksheet when none is open, and the live link's push that clears on a new table type.
#include <gtest/gtest.h>

#include <memory>

#include "sheet/sheetlink.h"
#include "sheet/worksheet.h"

namespace kel::sheet {
namespace {

// A spreadsheet window holding at most one worksheet, in memory.
struct FakeTarget : SheetTarget {
    std::unique_ptr<Worksheet> ws;
    int created = 0;
    bool HasActiveSheet() override { return ws != nullptr; }
    void NewSheet() override
    {
        ws = std::make_unique<Worksheet>();
        ++created;
    }
    bool PasteText(int row, int col, const std::string& text) override
    {
        if (!ws)
            return false;
        ws->PasteText(row, col, text);
        return true;
    }
    bool ClearSheet() override
    {
        if (!ws)
            return false;
        ws->Clear({1, 1, kMaxRows, kMaxCols}, 1);
        return true;
    }
};

TEST(SheetLink, CopiesGoToTheNextColumn)
{
    FakeTarget t;
    int16_t spreadRow = 5; // left from an earlier worksheet
    ASSERT_TRUE(PasteStatsColumns(t, spreadRow, "Won\r\n10\r\n20\r\n"));
    EXPECT_EQ(t.created, 1);
    EXPECT_EQ(spreadRow, 1);
    ASSERT_TRUE(PasteStatsColumns(t, spreadRow, "Lost\r\n3\r\n4\r\n"));
    EXPECT_EQ(spreadRow, 2);
    EXPECT_EQ(t.created, 1);
    EXPECT_EQ(t.ws->CopyText({1, 1, 3, 2}), "Won\tLost\r\n10\t3\r\n20\t4\r\n");
    // A pasted row adds up.
    t.ws->SetEntry(4, 1, "=SUM(A2:A3)");
    EXPECT_DOUBLE_EQ(t.ws->ValueAt(4, 1).number, 30);
}

TEST(SheetLink, LivePushFollowsTheTable)
{
    FakeTarget t;
    int last = 0;
    ASSERT_TRUE(PushStatsTable(t, last, 3, "a\tb\r\n1\t2\r\n3\t4\r\n"));
    EXPECT_EQ(t.created, 1);
    // The same table again overwrites the same cells; cells beyond stay.
    t.ws->SetEntry(10, 10, "kept");
    ASSERT_TRUE(PushStatsTable(t, last, 3, "a\tb\r\n5\t6\r\n"));
    EXPECT_EQ(t.ws->Entry(2, 1), "5");
    EXPECT_EQ(t.ws->Entry(3, 1), "3");
    EXPECT_EQ(t.ws->Entry(10, 10), "kept");
    // Another table type clears the sheet first.
    ASSERT_TRUE(PushStatsTable(t, last, 7, "x\r\n"));
    EXPECT_EQ(last, 7);
    EXPECT_EQ(t.ws->Entry(3, 1), "");
    EXPECT_EQ(t.ws->Entry(10, 10), "");
    EXPECT_EQ(t.ws->Entry(1, 1), "x");
}

} // namespace
} // namespace kel::sheet
