// What a worksheet cell draws: a number in the general form fitted to its column, "#" marks for a
// fixed format too wide, and the colour a number format gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProxyStyle>
#include <QTableView>

#include <map>
#include <string>
#include <utility>

#include "sheet/window/sheetmodel.h"
#include "sheet/worksheet.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

// The cell delegate with the text it would draw made visible.
struct Delegate : sheet::SheetCellDelegate {
    using SheetCellDelegate::SheetCellDelegate;
    QString Drawn(const QTableView& view, int row, int col) const
    {
        QStyleOptionViewItem o;
        o.initFrom(view.viewport());
        o.widget = &view;
        const QModelIndex i = view.model()->index(row - 1, col - 1);
        o.rect = view.visualRect(i);
        initStyleOption(&o, i);
        return o.text;
    }
};

TEST(CellFit, NumbersFitTheirColumn)
{
    test::App("cellfit");
    sheet::Worksheet ws;
    ws.SetFormula(1, 1, "1/3");
    ws.SetNumber(2, 1, 1234567.891);
    ws.ChangeFormat({2, 1, 2, 1}, [](sheet::CellFormat& f) { f.numberFormat = "#,##0.00"; });
    ws.SetNumber(3, 1, 123456789012345.0);
    ws.SetText(4, 1, "a text much longer than the column");
    ws.SetNumber(5, 1, 12);
    sheet::SheetModel model(ws);
    QTableView view;
    view.setModel(&model);
    Delegate* d = new Delegate(ws, &view);
    view.setItemDelegate(d);
    view.resize(600, 300);
    // A column of about eight digits, as a standard column holds.
    const QFontMetrics fm(view.font());
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    view.setColumnWidth(0, fm.horizontalAdvance("0.333333") + 2 * margin + 1);

    // Never the view's "..." cut: as many digits as fit.
    EXPECT_EQ(d->Drawn(view, 1, 1), "0.333333");
    EXPECT_EQ(ws.Text(1, 1), "0.333333333333333"); // the cell's own text stays whole
    const QString big = d->Drawn(view, 2, 1);
    EXPECT_FALSE(big.isEmpty());
    EXPECT_EQ(big.count(QLatin1Char('#')), big.size()) << big.toStdString();
    EXPECT_TRUE(d->Drawn(view, 3, 1).contains("E+14")) << d->Drawn(view, 3, 1).toStdString();
    EXPECT_EQ(d->Drawn(view, 4, 1), "a text much longer than the column");
    EXPECT_EQ(d->Drawn(view, 5, 1), "12");

    // Wide enough, the fixed format shows whole.
    view.setColumnWidth(0, fm.horizontalAdvance("1,234,567.89") + 2 * margin + 1);
    EXPECT_EQ(d->Drawn(view, 2, 1), "1,234,567.89");
}

// The style of a view that keeps the text it is asked to draw in each cell, and whether it was to
// wrap it.
struct DrawnTexts : QProxyStyle {
    mutable std::map<std::pair<int, int>, QString> drawn; // by view row and column
    mutable std::map<std::pair<int, int>, bool> wrapped;
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (const auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(o); v && e == CE_ItemViewItem) {
            drawn[{v->index.row(), v->index.column()}] = v->text;
            wrapped[{v->index.row(), v->index.column()}] = v->features.testFlag(QStyleOptionViewItem::WrapText);
        }
        QProxyStyle::drawControl(e, o, p, w);
    }
};

// The worksheet in a table view drawn by `style`, as the spreadsheet window draws it: the cell
// delegate draws the grid lines, not the view.
struct StyledView {
    sheet::SheetModel model;
    QTableView view;
    StyledView(sheet::Worksheet& ws, QStyle& style) : model(ws)
    {
        view.setStyle(&style);
        view.setShowGrid(false);
        view.setModel(&model);
        view.setItemDelegate(new sheet::SheetCellDelegate(ws, &view));
        view.resize(400, 200);
    }
};

// A date or a number in a fixed format shows whenever its text fits the column, as the same text
// written by TEXT fits it without running over; "#" marks only when it does not. The view draws
// its grid lines as the spreadsheet window does.
TEST(CellFit, FormattedNumbersShowWheneverTheirTextFits)
{
    test::App("cellfit");
    const struct {
        double v;
        const char* code;
        const char* text;
    } cases[] = {
        {45366, "yyyy-mm-dd", "2024-03-15"},
        {45366.75, "d mmm yyyy h:mm", "15 Mar 2024 18:00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.256, "0.0%", "25.6%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        sheet::Worksheet ws;
        ws.SetNumber(1, 1, c.v);
        ws.ChangeFormat({1, 1, 1, 1}, [&](sheet::CellFormat& f) { f.numberFormat = c.code; });
        ws.SetFormula(2, 1, "TEXT(A1,\"" + std::string(c.code) + "\")");
        ASSERT_EQ(ws.Text(2, 1), c.text);
        DrawnTexts style;
        StyledView shown(ws, style);
        QTableView& view = shown.view;
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const int fits = QFontMetrics(view.font()).horizontalAdvance(c.text) + 2 * margin;
        // Just wide enough: the text fits without running over, and so does the number.
        view.setColumnWidth(0, fits);
        view.grab();
        EXPECT_EQ(style.drawn[std::make_pair(0, 0)].toStdString(), c.text);
        EXPECT_EQ(style.drawn[std::make_pair(1, 0)].toStdString(), c.text);
        // One pixel less: the text runs over (drawn beside the cell, not by the view's style) and
        // the number shows marks.
        style.drawn.clear();
        view.setColumnWidth(0, fits - 1);
        view.grab();
        const QString marks = style.drawn[std::make_pair(0, 0)];
        EXPECT_FALSE(marks.isEmpty());
        EXPECT_EQ(marks.count(QLatin1Char('#')), marks.size()) << marks.toStdString();
    }
}

// A cell's text is drawn on one line, never wrapped at its blanks (a wrapped text in a cell of one
// line's height shows its first line cut with "..."): a number that does not fit shows "#" marks
// and one that fits shows whole, as on the printed page; a text beside a filled cell, one that
// reads like a date included, shows whole when it fits and is cut at the cell's edge when not.
TEST(CellFit, CellTextsAreDrawnOnOneLine)
{
    test::App("cellfit");
    const struct {
        const char* entry;
        bool number;
    } cases[] = {
        {"1 1/1000", true},
        {"12 345/1000", true},
        {"'1 Apr 2024", false},
        {"'Totals by seat and count", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        sheet::Worksheet ws;
        ws.SetEntry(1, 1, c.entry);
        ws.SetEntry(1, 2, "x"); // a filled cell beside it
        ASSERT_EQ(ws.Shown(1, 1).number, c.number);
        DrawnTexts style;
        StyledView shown(ws, style);
        QTableView& view = shown.view;
        view.setRowHeight(0, sheet::kStandardRowHeight);
        const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const int whole = QFontMetrics(view.font()).horizontalAdvance(QString::fromStdString(ws.Text(1, 1))) + 2 * margin;
        // Just wide enough (the grid line taking the cell's last pixel): the whole text on one line.
        const auto at = std::make_pair(0, 0);
        view.setColumnWidth(0, whole);
        view.grab();
        EXPECT_FALSE(style.wrapped[at]);
        EXPECT_EQ(style.drawn[at].toStdString(), ws.Text(1, 1));
        // One pixel less: a number shows marks; a text is cut where the filled cell stops it, drawn
        // on one line beside the view's style.
        style.drawn.clear();
        view.setColumnWidth(0, whole - 1);
        view.grab();
        EXPECT_FALSE(style.wrapped[at]);
        const QString drawn = style.drawn[at];
        if (c.number) {
            EXPECT_FALSE(drawn.isEmpty());
            EXPECT_EQ(drawn.count(QLatin1Char('#')), drawn.size()) << drawn.toStdString();
        } else {
            EXPECT_TRUE(drawn.isEmpty()) << drawn.toStdString();
        }
    }
}

TEST(CellFit, FormatColourComesBeforeTheFontColour)
{
    test::App("cellfit");
    sheet::Worksheet ws;
    ws.SetNumber(1, 1, -5);
    ws.SetNumber(1, 2, 5);
    ws.ChangeFormat({1, 1, 1, 2}, [](sheet::CellFormat& f) {
        f.numberFormat = "0;[Red]-0";
        f.fontColor = 0x0000FF;
    });
    sheet::SheetModel model(ws);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0));
    EXPECT_EQ(model.data(model.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0xFF));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "-5");
}

// A typed date too wide for its column widens it, so it shows rather than "#" marks; a wide
// enough column keeps its width.
TEST(CellFit, TypedDateWidensItsColumn)
{
    test::App("cellfit");
    sheet::Worksheet ws;
    sheet::SheetModel model(ws);
    std::vector<int> widened;
    QObject::connect(&model, &sheet::SheetModel::ColumnWidened, [&](int col) { widened.push_back(col); });
    ws.SetColWidth(3, 3, 20);
    ws.SetColWidth(4, 4, 400);
    ASSERT_TRUE(model.setData(model.index(0, 0), "Wednesday, 15 March 2024 extra", Qt::EditRole));
    EXPECT_TRUE(widened.empty()); // a text runs over instead
    ws.ChangeFormat({1, 2, 1, 4}, [](sheet::CellFormat& f) { f.numberFormat = "dddd, mmmm d, yyyy"; });
    for (int col = 1; col <= 3; ++col)
        ASSERT_TRUE(model.setData(model.index(0, col), "2024-03-15", Qt::EditRole));
    EXPECT_EQ(ws.Text(1, 2), "Friday, March 15, 2024");
    const QFontMetrics fm(QApplication::font("QTableView"));
    EXPECT_EQ(ws.ColWidth(2), fm.horizontalAdvance("Friday, March 15, 2024") + 10);
    EXPECT_EQ(ws.ColWidth(3), ws.ColWidth(2));
    EXPECT_EQ(ws.ColWidth(4), 400);
    EXPECT_EQ(widened, (std::vector<int>{2, 3}));
}

// A double click on a column's edge fits the column to its cells' whole texts: a date or a
// number too wide for the column as it is widens it, never narrows it to the "#" marks.
TEST(CellFit, ColumnFittedToItsContentsTakesWholeNumbers)
{
    test::App("cellfit");
    sheet::Worksheet ws;
    ws.SetText(1, 1, "Day");
    ws.SetNumber(2, 1, 45366);
    ws.ChangeFormat({2, 1, 2, 1}, [](sheet::CellFormat& f) { f.numberFormat = "dddd, mmmm d, yyyy"; });
    ws.SetNumber(1, 2, 1234567.125);
    ws.ChangeFormat({1, 2, 1, 2}, [](sheet::CellFormat& f) { f.numberFormat = "#,##0.000"; });
    sheet::SheetModel model(ws);
    QTableView view;
    view.setModel(&model);
    auto* d = new Delegate(ws, &view);
    view.setItemDelegate(d);
    view.resize(800, 300);
    view.setColumnWidth(0, 30);
    view.setColumnWidth(1, 30);
    view.resizeColumnToContents(0);
    view.resizeColumnToContents(1);
    const QFontMetrics fm(view.font());
    EXPECT_GE(view.columnWidth(0), fm.horizontalAdvance("Friday, March 15, 2024"));
    EXPECT_GE(view.columnWidth(1), fm.horizontalAdvance("1,234,567.125"));
    EXPECT_EQ(d->Drawn(view, 2, 1), "Friday, March 15, 2024");
    EXPECT_EQ(d->Drawn(view, 1, 2), "1,234,567.125");
}

} // namespace
} // namespace kel
