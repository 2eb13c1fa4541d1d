#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>

#include "stats/widgets/qtlocale.h"
#include "stats/widgets/statsgridmodel.h"

using namespace kel;

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "stats_widgets_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TableModel Sample()
{
    TableModel t(3, 4);
    t.setText(0, 1, "Hands");
    t.setText(0, 2, "Hands");
    t.setText(0, 3, "Units\rW/L");
    t.setText(1, 3, "Units\rW/L");
    t.setText(2, 0, "1");
    t.setText(2, 1, "1,000");
    t.setText(2, 2, "-3,000");
    t.setColours(2, 2, colour::Red, colour::Yellow);
    t.setBold(2, 1, true);
    t.setColAlign(0, CellAlign::CenterCenter);
    t.setMergeMode(2);
    t.setMergeRow(0, true);
    t.setMergeCol(3, true);
    t.setColWidth(1, 1500);
    t.setColWidth(2, 0);
    t.setRowHeight(2, 450);
    return t;
}

} // namespace

TEST(StatsGrid, ShowsTheModel)
{
    App();
    StatsGrid grid;
    grid.showTable(Sample(), 15);
    QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->rowCount(), 3);
    ASSERT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->index(0, 3).data().toString(), "Units\nW/L");
    EXPECT_EQ(m->index(2, 2).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 255, 0));
    EXPECT_FALSE(m->index(2, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(m->index(2, 1).data(Qt::FontRole).value<QFont>().bold());
    auto align = [&](int r, int c) {
        return Qt::Alignment(m->index(r, c).data(Qt::TextAlignmentRole).toInt());
    };
    EXPECT_EQ(align(2, 0), Qt::AlignCenter);
    EXPECT_EQ(align(2, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight); // numbers to the right
    EXPECT_EQ(align(0, 1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);  // text to the left

    EXPECT_EQ(grid.columnWidth(1), 100);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_FALSE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.rowHeight(2), 30);
    EXPECT_EQ(grid.columnSpan(0, 1), 2);
    EXPECT_EQ(grid.rowSpan(0, 3), 2);
}

TEST(StatsGrid, ANewTableReplacesEverything)
{
    App();
    StatsGrid grid;
    grid.showTable(Sample(), 15);
    TableModel small(2, 3);
    small.setText(1, 1, "new");
    grid.showTable(small, 15);
    QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->rowCount(), 2);
    ASSERT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->index(0, 1).data().toString(), "");
    EXPECT_EQ(m->index(1, 1).data().toString(), "new");
    EXPECT_FALSE(m->index(0, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid.isColumnHidden(2));
    EXPECT_EQ(grid.columnSpan(0, 1), 1);
}

TEST(StatsGrid, FormatLocaleFromQt)
{
    // Amounts are written the way the locale itself writes them.
    for (QLocale q : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany),
                      QLocale(QLocale::French, QLocale::Switzerland)})
        for (double amount : {-98765.25, -0.5, 7.0, 1234567.75}) {
            FormatLocale f = FormatLocaleFromQt(q);
            EXPECT_EQ(Format(amount, "currency", f), q.toCurrencyString(amount).toStdString())
                << q.name().toStdString() << " " << amount;
        }
    EXPECT_EQ(Format(12345.678, "#,##0.00", FormatLocaleFromQt(QLocale(QLocale::German, QLocale::Germany))),
              "12.345,68");
}
