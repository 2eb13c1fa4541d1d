// The window's entry paths (the edit bar and the cell's own editor) take no more characters than a
// cell holds, and say so when typed or pasted text goes beyond.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <memory>

#include "sheet/window/sheetmodel.h"
#include "sheet/worksheet.h"

namespace kel::sheet {
namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "cellentry_test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(CellEntry, TextBeyondWhatACellHoldsIsCutAndSaidSo)
{
    App();
    QWidget parent;
    parent.show();
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QString("x"));
    Worksheet ws;
    SheetCellDelegate delegate(ws, nullptr);
    QLineEdit bar(&parent);
    HoldToCellLimit(&bar);
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
    auto* cell = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(cell, nullptr);
    // Up to the limit, everything is taken without a word.
    for (QLineEdit* edit : {&bar, cell}) {
        edit->insert(QString(static_cast<qsizetype>(kMaxCellText) - 1, QLatin1Char('a')));
        edit->insert(QStringLiteral("b"));
        EXPECT_EQ(edit->text().size(), static_cast<qsizetype>(kMaxCellText));
    }
    EXPECT_FALSE(QToolTip::isVisible());
    // Beyond it, the rest is not taken, and that is said beside the box.
    for (QLineEdit* edit : {&bar, cell}) {
        QToolTip::showText(QPoint(0, 0), QStringLiteral("before"), &parent);
        edit->insert(QStringLiteral("cd"));
        EXPECT_EQ(edit->text().size(), static_cast<qsizetype>(kMaxCellText));
        EXPECT_TRUE(edit->text().endsWith(QLatin1Char('b')));
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("at most 32,767 characters"))) << QToolTip::text().toStdString();
    }
}

} // namespace
} // namespace kel::sheet
