/*
 * Tests how a tool's name decides what a click does, and how a sort tool's column and direction
 * reorder the rows of a table. The sorting tests build a small table whose column 0 names each
 * row, sort it by column 1 and read the names back as a string of digits. That string shows the
 * new order as the original row numbers, counted from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/window/commands.h"

using namespace kel;

TEST(ToolDispatch, KindsByName)
{
    struct Case {
        const char* name;
        ToolKind kind;
    };
    // Names are matched with their case: "pause sim" is not the command "Pause Sim" and falls
    // through to Table.
    for (Case c : {Case{"dddd05", ToolKind::SortDescending}, Case{"cccc12", ToolKind::SortAscending},
                   Case{"SortA", ToolKind::MenuOnly}, Case{"Won/Lost Tables", ToolKind::MenuOnly},
                   Case{"Pause Sim", ToolKind::Command}, Case{"Abort Sim", ToolKind::Command},
                   Case{"sidebyside", ToolKind::Command}, Case{"Reverse", ToolKind::Command},
                   Case{"Summary Chart", ToolKind::Table}, Case{"pause sim", ToolKind::Table}})
        EXPECT_EQ(ClassifyTool(c.name), c.kind) << c.name;
    // The last two digits are the column. 12 is accepted and 13 is not; a name without a column,
    // such as "SortA", gives no value.
    EXPECT_EQ(SortToolColumn("cccc05"), 5);
    EXPECT_EQ(SortToolColumn("dddd12"), 12);
    EXPECT_FALSE(SortToolColumn("dddd13"));
    EXPECT_FALSE(SortToolColumn("SortA"));
}

namespace {

// A table with a heading row and rows whose column 1 holds the given texts; column 0 names the
// row so the order can be read back.
TableModel Rows(const std::vector<std::string>& values)
{
    TableModel t(static_cast<int>(values.size()) + 1, 3);
    t.setText(0, 1, "Won");
    for (size_t i = 0; i < values.size(); ++i) {
        t.setText(static_cast<int>(i) + 1, 0, "r" + std::to_string(i));
        t.setText(static_cast<int>(i) + 1, 1, values[i]);
    }
    return t;
}

// Drops the "r" of each name, so rows r3, r1, r0, r2 read "3102". One digit per row keeps this
// readable for up to ten rows.
std::string Order(const TableModel& t)
{
    std::string s;
    for (int r = 1; r < t.rows(); ++r)
        s += t.text(r, 0).substr(1);
    return s;
}

} // namespace

TEST(SortStatsGrid, NumericOrderWithRowsMovingWhole)
{
    struct Case {
        std::vector<std::string> values;
        int mode;
        int sortBase;
        const char* order;
    };
    // In the first case -5, 9, 10 and 1,000 are rows 3, 1, 0 and 2; compared as text, "1,000"
    // would come before "9". In the last case a sortBase of 1 holds r0 in place and only 3 and 1
    // change places, giving "021".
    const std::vector<Case> cases = {
        {{"10", "9", "1,000", "-5"}, kSortAscending, 0, "3102"},
        {{"10", "9", "1,000", "-5"}, kSortDescending, 0, "2013"},
        {{"12.5%", "", "x", "3%"}, kSortAscending, 0, "3012"},  // empty and text last, stably
        {{"5", "3", "1"}, kSortAscending, 1, "021"},            // a totals row stays on top
    };
    for (const Case& c : cases) {
        TableModel t = Rows(c.values);
        // Row 1 is r0 before the sort, so afterwards the background must be found beside that name
        // and nowhere else.
        t.setColours(1, 1, colour::Red, colour::Yellow);
        SortStatsGrid(t, c.mode, 1, 0, c.sortBase);
        EXPECT_EQ(Order(t), c.order);
        // The red cell went with its row.
        for (int r = 1; r < t.rows(); ++r)
            EXPECT_EQ(t.cell(r, 1).look.back.has_value(), t.text(r, 0) == "r0") << r;
    }
}

TEST(SortStatsGrid, GreyRowSevenDividesTheTable)
{
    TableModel t = Rows({"1", "6", "2", "5", "3", "4", "0", "9", "7"});
    // The grey cell is in column 2, not in the sorted column.
    t.setColours(7, 2, colour::Silver, colour::Black); // row 7 is the divider
    SortStatsGrid(t, kSortDescending, 1, 0, 0);
    // Rows 1 to 6 sort among themselves to 6, 5, 4, 3, 2, 1, which are r1, r3, r5, r4, r2, r0. The
    // divider r6 stays, and 9 and 7 below it are already in order. One sort over the whole table
    // would have put the 9, r7, first.
    EXPECT_EQ(Order(t), "135420" "6" "78");
}
