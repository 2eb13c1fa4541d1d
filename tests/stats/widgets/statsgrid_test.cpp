#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "stats/counttables.h"
#include "stats/renderer.h"
#include "stats/widgets/qtlocale.h"
#include "stats/widgets/statsgridmodel.h"
#include "tests/windowfixture.h"

using namespace kel;

namespace {

QApplication& App() { return kel::test::App("stats_widgets_tests"); }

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

namespace {

// A true-count won/lost table with play at a few counts: 84 rows and 12 columns, three fixed
// heading rows (captions, column names, totals) and the fixed column of count labels.
TableModel CountTable()
{
    auto r = std::make_unique<ResultSet>();
    r->Result003 = 100;
    r->Result004 = 5000;
    for (int i : {30, 38, 40, 50}) {
        r->Result077(i, 0) = 1000;
        r->Result078(i, 0) = 450;
        r->Result079(i, 0) = 470;
        r->Result080(i, 0) = 80;
        r->Result082(i, 0) = 12000;
        r->Result083(i, 0) = i < 40 ? 600 : -500;
        r->Result089(i, 0) = 10000;
    }
    StatsConfig config;
    config.simType = 1;
    config.unitSize = {10, 1, 1, 1, 1, 1, 1};
    config.handsPerSeat = {1, 0, 0, 0, 0, 0, 0};
    FormatLocale us = FormatLocale::EnglishUS();
    StatsView view;
    view.tableType = count_type::TrueWonLost;
    view.locale = &us;
    view.gridWidthPx = 920;
    view.gridHeightPx = 480;
    view.windowWidthTwips = 12000;
    auto d = ShowStats(StatsTableRegistry::Core(), *r, config, view);
    return d ? d->main : TableModel{};
}

// The cell drawn at point p of the grid: the view whose viewport lies there (the grid's own or
// a pane's) and the cell under p in it.
QModelIndex CellDrawnAt(StatsGrid& grid, QPoint p)
{
    QWidget* w = grid.childAt(p);
    auto* view = qobject_cast<QTableView*>(w ? w->parentWidget() : nullptr);
    if (!view || w != view->viewport())
        return {};
    return view->indexAt(view->viewport()->mapFrom(&grid, p));
}

} // namespace

TEST(StatsGrid, FixedRowsAndColumnsStayInViewWhileTheTableScrolls)
{
    App();
    StatsGrid grid;
    grid.resize(360, 240);
    grid.show();
    grid.showTable(CountTable(), 15);
    QApplication::processEvents();
    const TableModel& t = grid.table();
    ASSERT_EQ(t.fixedRows(), 3);
    ASSERT_EQ(t.fixedCols(), 1);
    ASSERT_EQ(t.rows(), 84);

    const QRect vp = grid.viewport()->geometry();
    const int bandH = grid.rowHeight(0) + grid.rowHeight(1) + grid.rowHeight(2);
    const int bandW = grid.columnWidth(0);
    auto headingsInView = [&](const char* when) {
        SCOPED_TRACE(when);
        // The corner: the totals row's label.
        QModelIndex corner = CellDrawnAt(grid, vp.topLeft() + QPoint(2, bandH - 2));
        EXPECT_EQ(corner.row(), 2);
        EXPECT_EQ(corner.column(), 0);
        EXPECT_EQ(corner.data().toString(), "TOT");
        // The column names across the top, over whichever columns are scrolled into view.
        int y = vp.y() + grid.rowHeight(0) + grid.rowHeight(1) / 2;
        for (int x = bandW + 4; x < vp.width(); x += 40) {
            QModelIndex h = CellDrawnAt(grid, QPoint(vp.x() + x, y));
            EXPECT_EQ(h.row(), 1) << x;
            EXPECT_EQ(h.column(), grid.columnAt(x)) << x;
            EXPECT_EQ(h.data().toString().toStdString(), t.text(1, grid.columnAt(x))) << x;
            EXPECT_FALSE(h.data().toString().isEmpty()) << x;
        }
        // The count labels down the left, beside whichever rows are scrolled into view.
        for (int yy = bandH + 4; yy < vp.height(); yy += 25) {
            QModelIndex l = CellDrawnAt(grid, QPoint(vp.x() + 4, vp.y() + yy));
            EXPECT_EQ(l.column(), 0) << yy;
            EXPECT_EQ(l.row(), grid.rowAt(yy)) << yy;
            EXPECT_EQ(l.data().toString().toStdString(), t.text(grid.rowAt(yy), 0)) << yy;
        }
    };
    headingsInView("before scrolling");

    // Scrolled to the far corner the body has moved, the headings have not.
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    QApplication::processEvents();
    ASSERT_GT(grid.verticalScrollBar()->value(), 0);
    ASSERT_GT(grid.horizontalScrollBar()->value(), 0);
    EXPECT_GT(grid.rowAt(bandH + 4), 40);
    EXPECT_GT(grid.columnAt(bandW + 4), 1);
    headingsInView("scrolled to the last row and column");
    EXPECT_EQ(CellDrawnAt(grid, QPoint(vp.right() - 2, vp.bottom() - 2)).row(), 83);

    // A body row brought to the top lands right below the heading rows, not under them; a
    // heading cell made current scrolls nothing.
    grid.scrollTo(grid.model()->index(43, 5), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(grid.rowAt(bandH + 1), 43);
    EXPECT_EQ(CellDrawnAt(grid, QPoint(vp.x() + 4, vp.y() + bandH + 1)).data().toString(),
              QString::fromStdString(t.text(43, 0)));
    const int down = grid.verticalScrollBar()->value();
    const int across = grid.horizontalScrollBar()->value();
    grid.setCurrentIndex(grid.model()->index(1, 5));
    grid.setCurrentIndex(grid.model()->index(44, 0));
    EXPECT_EQ(grid.verticalScrollBar()->value(), down);
    EXPECT_EQ(grid.horizontalScrollBar()->value(), across);
    // A body cell left of the view scrolls it back into view beside the label column.
    grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
    grid.scrollTo(grid.model()->index(50, 1));
    EXPECT_EQ(grid.columnAt(bandW + 1), 1);
    headingsInView("after scrolling to cells");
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

// A row height or column width of 0 hides the row or column, in the grid and in the panes that
// keep the headings in view; the next table shows them again.
TEST(StatsGrid, SizeZeroHidesRowsAndColumns)
{
    App();
    StatsGrid grid;
    grid.resize(400, 200);
    grid.show();
    TableModel t(5, 4);
    t.setFixed(3, 1);
    for (int r = 0; r < 5; ++r)
        t.setText(r, 0, "row " + std::to_string(r));
    t.setRowHeight(0, 0);
    t.setRowHeight(4, 0);
    t.setColWidth(2, 0);
    grid.showTable(t, 15);
    QApplication::processEvents();
    std::vector<QTableView*> views{&grid};
    for (const char* pane : {"frozenCols", "frozenRows", "frozenCorner"})
        views.push_back(grid.findChild<QTableView*>(pane));
    for (QTableView* v : views) {
        ASSERT_NE(v, nullptr);
        SCOPED_TRACE(v->objectName().toStdString());
        EXPECT_TRUE(v->isRowHidden(0));
        EXPECT_TRUE(v->isRowHidden(4));
        EXPECT_FALSE(v->isRowHidden(1));
        EXPECT_TRUE(v->isColumnHidden(2));
    }
    // The first heading row on view is row 1.
    const QRect vp = grid.viewport()->geometry();
    EXPECT_EQ(CellDrawnAt(grid, vp.topLeft() + QPoint(2, 2)).data().toString(), "row 1");

    grid.showTable(TableModel(5, 4), 15);
    for (QTableView* v : views) {
        EXPECT_FALSE(v->isRowHidden(0));
        EXPECT_FALSE(v->isRowHidden(4));
        EXPECT_FALSE(v->isColumnHidden(2));
    }
}

// A flooded cell draws the bar across its share of the cell's width, from the left, and the
// cell's own background after it.
TEST(StatsGrid, FloodedCellDrawsItsShareAsABar)
{
    App();
    StatsGrid grid;
    grid.resize(260, 120);
    grid.show();
    const QColor green(0, 255, 0);
    for (int percent : {0, 25, 63, 100}) {
        SCOPED_TRACE(percent);
        TableModel t(2, 1);
        t.setColWidth(0, 200 * 15);
        t.setText(1, 0, std::to_string(percent) + "%");
        t.setColours(1, 0, colour::White, colour::Black);
        t.cell(1, 0).flood = percent;
        grid.showTable(t, 15);
        QApplication::processEvents();
        const QRect cell = grid.visualRect(grid.model()->index(1, 0));
        const QImage shot = grid.viewport()->grab().toImage();
        // Along a line above the text: the green pixels from the left are the bar.
        const int y = cell.top() + 2;
        int filled = 0;
        for (int x = cell.left(); x < cell.right(); ++x)
            filled += QColor(shot.pixel(x, y)) == green ? 1 : 0;
        EXPECT_NEAR(filled, cell.width() * percent / 100.0, 2.0);
        EXPECT_EQ(QColor(shot.pixel(cell.left() + cell.width() - 3, y)) == green, percent == 100);
        if (percent > 0) {
            EXPECT_EQ(QColor(shot.pixel(cell.left() + 1, y)), green);
        }
    }
}

// Link mode gives the grid no fixed column: the heading column scrolls with the table and a
// click on it selects it like any body cell; off again, the column is fixed again.
TEST(StatsGrid, LinkModeLeavesNoFixedColumn)
{
    App();
    StatsGrid grid;
    grid.resize(300, 200);
    grid.setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid.show();
    TableModel t(6, 3);
    t.setFixed(1, 1);
    for (int r = 1; r < 6; ++r)
        t.setText(r, 0, "row " + std::to_string(r));
    grid.showTable(t, 15);
    QApplication::processEvents();
    auto* frozen = grid.findChild<QTableView*>("frozenCols");
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    EXPECT_EQ(grid.fixedColumns(), 1);

    grid.setNoFixedColumns(true);
    QApplication::processEvents();
    EXPECT_EQ(grid.fixedColumns(), 0);
    EXPECT_FALSE(frozen->isVisible());
    const QPoint label = grid.visualRect(grid.model()->index(3, 0)).center();
    EXPECT_EQ(CellDrawnAt(grid, grid.viewport()->mapTo(&grid, label)).row(), 3);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, label);
    EXPECT_TRUE(grid.selectionModel()->isSelected(grid.model()->index(3, 0)));

    // A new table keeps link mode; switched off, the heading column is fixed again.
    grid.showTable(t, 15);
    QApplication::processEvents();
    EXPECT_FALSE(frozen->isVisible());
    grid.setNoFixedColumns(false);
    QApplication::processEvents();
    EXPECT_TRUE(frozen->isVisible());
}
