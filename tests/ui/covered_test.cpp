// What a window standing over a page would hide of its controls: a tree by the rows it shows.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "tests/windowfixture.h"
#include "ui/widgets.h"

using namespace kel;

// A page given over to a tree of a few rows (as the archive page is): a spot over the right end of
// the first rows hides them, one over the empty part below the rows hides far less.
TEST(CoveredControls, ATreeHidesOnlyByItsRows)
{
    test::App("ui_tests");
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* tree = new QTreeWidget(&page);
    tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Archives")});
    for (const char* group : {"Multi-Simulations", "Batch Simulations", "Basic Simulations"})
        new QTreeWidgetItem(root, {QString::fromUtf8(group)});
    root->setExpanded(true);
    auto* button = new QPushButton(QStringLiteral("Stats"), &page);
    layout->addWidget(tree, 1);
    layout->addWidget(button);
    page.resize(500, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const QPoint treeTop = tree->viewport()->mapToGlobal(QPoint(0, 0));
    const int rowHeight = tree->visualItemRect(root).height();
    ASSERT_GT(rowHeight, 0);
    const QSize character(120, 60);
    const QRect overTheRows(treeTop + QPoint(tree->viewport()->width() - character.width(), 0), character);
    const QRect belowTheRows(treeTop + QPoint(tree->viewport()->width() - character.width(), 5 * rowHeight), character);
    const long rows = CoveredControls(&page, overTheRows);
    const long empty = CoveredControls(&page, belowTheRows);
    EXPECT_GE(rows, static_cast<long>(character.width()) * rowHeight);
    EXPECT_GT(empty, 0);
    EXPECT_LE(empty * 16, static_cast<long>(character.width()) * character.height() + 15 * 16);
    EXPECT_LT(empty * 4, rows);
    // Other controls hide by their whole area.
    const QRect overTheButton(button->mapToGlobal(QPoint(0, 0)), QSize(10, 10));
    EXPECT_EQ(CoveredControls(&page, overTheButton), 100);
}
