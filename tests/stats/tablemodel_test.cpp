/*
 * Checks the table model on its own, without renderer or widget: what survives a resize, how merge
 * flags and equal neighbouring texts become spans, and which alignment wins. Each test builds its
 * own model.
 */
#include <gtest/gtest.h>

#include "stats/tablemodel.h"

using namespace kel;

TEST(TableModel, ResizeKeepsCellsAndLooks)
{
    TableModel t(2, 2);
    t.setText(1, 1, "x");
    t.setColours(1, 1, colour::Red, colour::Yellow);
    // Width 0 counts as hidden, and must still do so after the table grows.
    t.setColWidth(1, 0);
    t.resize(3, 4);
    EXPECT_EQ(t.text(1, 1), "x");
    EXPECT_EQ(t.cell(1, 1).look.back, colour::Red);
    EXPECT_EQ(t.text(2, 3), "");
    EXPECT_TRUE(t.colHidden(1));
    EXPECT_EQ(t.colWidth(3), TableModel::kAutoWidth);
    t.resize(1, 1);
    EXPECT_EQ(t.rows(), 1);
    EXPECT_EQ(t.cols(), 1);
}

TEST(TableModel, MergedSpans)
{
    TableModel t(4, 5);
    for (int c = 1; c < 4; ++c)
        t.setText(0, c, "Hands");
    t.setText(0, 4, "Units");
    t.setText(1, 4, "Units");
    t.setText(2, 4, "Units");
    t.setText(2, 1, "same");
    t.setText(2, 2, "same");
    t.setMergeRow(0, true);
    t.setMergeCol(4, true);

    EXPECT_TRUE(t.mergedSpans().empty()); // merge mode 0 merges nothing
    t.setMergeMode(2);
    // Spans read row, column, rows, columns, so {0, 4, 3, 1} covers rows 0 to 2 of column 4; the
    // vector comparison also fixes their order.
    std::vector<CellSpan> expected = {{0, 1, 1, 3}, {0, 4, 3, 1}};
    // "Units" merges down its mergeable column; row 2 is not mergeable, so its equal texts
    // stay apart.
    EXPECT_EQ(t.mergedSpans(), expected);
}

TEST(TableModel, AlignmentFallsBackToTheColumn)
{
    TableModel t(2, 2);
    EXPECT_EQ(t.alignmentAt(0, 0), CellAlign::General);
    t.setColAlign(0, CellAlign::CenterCenter);
    EXPECT_EQ(t.alignmentAt(1, 0), CellAlign::CenterCenter);
    // The second pair is an inclusive end corner: row 1, columns 0 to 1, so both cells take the
    // alignment.
    t.paint(1, 0, 1, 1, CellLook{std::nullopt, std::nullopt, CellAlign::RightCenter});
    EXPECT_EQ(t.alignmentAt(1, 0), CellAlign::RightCenter);
    EXPECT_EQ(t.alignmentAt(1, 1), CellAlign::RightCenter);
}
