// The spreadsheet window, offscreen: row heights and column widths set through the menus shown,
// saved, opened, printed and moved with inserted rows; a protected sheet refusing every command
// that would change it and opening protected again; the texts of the bars and menus; frozen panes
// as they show after opening; the Chart tool's chart; the chart window's title box; the font
// boxes; Open in an empty window; the bars' layout; the Window menu's workbooks; the help search;
// and where the window opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QToolBar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/framesheet.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/helppages.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/typednumbers.h"
#include "tests/userlocale.h"
#include "tests/windowfixture.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/sheet/window/sheetframefixture.h"
#include "ui/charttitle.h"

namespace kel {
namespace {

// Answers the next modal dialog: `answer` sets its controls, then it is accepted.
void AnswerNextDialog(std::function<void(QDialog&)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no dialog opened";
        answer(*d);
        if (d->isVisible())
            d->accept();
    });
}

// The size dialog of the line commands answered with `size`.
void AnswerSize(int size)
{
    AnswerNextDialog([size](QDialog& d) {
        auto* box = d.findChild<QSpinBox*>("txtSize");
        ASSERT_NE(box, nullptr);
        box->setValue(size);
    });
}

class SheetFrame : public test::SheetFrameTest {
protected:
    SheetFrame() : SheetFrameTest("sheetframe") {}
    // Saves the active workbook as `name` in the test's folder and opens it again (a copy of it:
    // the window that saved it stays open).
    frmMDIChild* SaveAndOpen(MainFrame& f, const char* name)
    {
        dialogs.savePath = QString::fromStdString((dir / name).string());
        f.MenuCommand("mnuFileSaveAs");
        dialogs.openPath = QString::fromStdString(test::OpenablePath(f, dir / name).string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
};

// The size boxes read what the user types in the user's form of numbers: a decimal is rounded to
// whole pixels (halves to even), never read as its digits without the decimal sign ("12,5" is not
// 125 under a decimal comma), and a thousand may be typed with its group.
TEST_F(SheetFrame, ASizeTypedWithADecimalIsRoundedNotReadWithoutItsSign)
{
    MainFrame& f = Frame();
    sheet::Worksheet& ws = Sheet(f)->sheet();
    const struct {
        const char* locale;
        const char* typed;
        int px;
    } cases[] = {{"de_DE.UTF-8", "12,5", 12}, {"de_DE.UTF-8", "13,5", 14}, {"de_DE.UTF-8", "12.5", 12},
                 {"en_US.UTF-8", "12.5", 12}, {"fr_FR.UTF-8", "40,4", 40}, {"de_DE.UTF-8", "1.000", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " \"" + c.typed + "\"");
        test::UserLocale under(c.locale);
        ws.SetSelection(1, 2, 1, 2);
        AnswerNextDialog([&c](QDialog& d) {
            auto* box = d.findChild<QSpinBox*>("txtSize");
            ASSERT_NE(box, nullptr);
            box->selectAll();
            test::TypeKeys(box, QString::fromUtf8(c.typed));
        });
        f.MenuCommand("mnuFormatColumnWidth");
        EXPECT_EQ(ws.ColWidth(2), c.px);
    }
}

TEST_F(SheetFrame, SizesSetThroughTheMenusAreShownSavedOpenedAndMoved)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "Heading");
    // Row 2 at 60, columns B:C at 150, hidden column D at 40; the standard row height 24.
    ws.SetSelection(2, 1, 2, 1);
    AnswerSize(60);
    f.MenuCommand("mnuFormatRowHeight");
    ws.SetSelection(1, 2, 1, 3);
    AnswerSize(150);
    f.MenuCommand("mnuFormatColumnWidth");
    ws.SetSelection(1, 4, 1, 4);
    AnswerSize(40);
    f.MenuCommand("mnuFormatColumnWidth");
    f.MenuCommand("mnuFormatColumnHide");
    AnswerSize(24);
    f.MenuCommand("mnuFormatRowDefaultHgt");
    EXPECT_EQ(ws.RowHeight(2), 60);
    EXPECT_EQ(ws.ColWidth(3), 150);
    EXPECT_EQ(ws.ColWidth(4), 40);
    EXPECT_TRUE(ws.ColHidden(4));
    EXPECT_EQ(ws.DefaultRowHeight, 24);
    EXPECT_TRUE(ws.Modified);
    auto shown = [](frmMDIChild* w) {
        return std::vector<int>{w->ss->rowHeight(0), w->ss->rowHeight(1), w->ss->rowHeight(2), w->ss->columnWidth(0),
                                w->ss->columnWidth(1), w->ss->columnWidth(2)};
    };
    const std::vector<int> want{24, 60, 24, 72, 150, 150};
    EXPECT_EQ(shown(c), want);
    // A height of 0 hides the row; shown again it has its height back.
    ws.SetSelection(2, 1, 2, 1);
    AnswerSize(0);
    f.MenuCommand("mnuFormatRowHeight");
    EXPECT_TRUE(c->ss->isRowHidden(1));
    f.MenuCommand("mnuFormatRowUnhide");
    EXPECT_EQ(c->ss->rowHeight(1), 60);

    // Saved and opened again: the same sizes, hidden column D keeping its width.
    frmMDIChild* again = SaveAndOpen(f, "sizes.xlsx");
    ASSERT_NE(again, c);
    EXPECT_EQ(shown(again), want);
    EXPECT_TRUE(again->ss->isColumnHidden(3));
    again->sheet().SetSelection(1, 4, 1, 4);
    f.MenuCommand("mnuFormatColumnUnhide");
    EXPECT_EQ(again->ss->columnWidth(3), 40);

    // The sizes move with inserted and deleted rows and columns.
    sheet::Worksheet& w2 = again->sheet();
    w2.SetSelection(1, 1, 1, sheet::kMaxCols);
    f.InsertMenuOpening();
    f.Item("mnuInsertRows")->trigger();
    EXPECT_EQ(again->ss->rowHeight(2), 60);
    EXPECT_EQ(again->ss->rowHeight(1), 24);
    w2.SetSelection(1, 1, sheet::kMaxRows, 1);
    f.EditMenuOpening();
    f.Item("mnuEditDelete")->trigger();
    EXPECT_EQ(again->ss->columnWidth(0), 150);
    EXPECT_EQ(again->ss->columnWidth(2), 40);
    EXPECT_EQ(again->ss->columnWidth(3), 72);

    // A zoom shows the sizes larger; the sheet keeps its own.
    test::TypeZoom(f, "200%");
    EXPECT_EQ(again->ss->rowHeight(2), 120);
    EXPECT_EQ(w2.RowHeight(3), 60);
    // Dragging a heading's edge resizes the line in the sheet.
    again->ss->verticalHeader()->resizeSection(4, 100);
    EXPECT_EQ(w2.RowHeight(5), 50);
    test::TypeZoom(f, "100%");
    EXPECT_EQ(again->ss->rowHeight(4), 50);

    // AutoFit Selection: the width of the widest text of the selected rows.
    w2.SetEntry(2, 6, "A rather long text to fit its column to");
    w2.SetSelection(1, 6, 3, 6);
    f.MenuCommand("mnuFormatColumnAutoFit");
    EXPECT_GT(w2.ColWidth(6), 150);
    EXPECT_EQ(again->ss->columnWidth(5), w2.ColWidth(6));
}

// The colour bands of column A on the first printed page: each row's top and bottom.
TEST_F(SheetFrame, PrintedRowsTakeTheirHeights)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    const int colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF};
    for (int r = 1; r <= 4; ++r)
        ws.ChangeFormat({r, 1, r, 1}, [&](sheet::CellFormat& x) { x.fillColor = colours[r - 1]; });
    ws.SetSelection(2, 1, 2, 1);
    AnswerSize(80);
    f.MenuCommand("mnuFormatRowHeight");
    ws.SetSelection(1, 1, 1, 1);
    AnswerSize(200);
    f.MenuCommand("mnuFormatColumnWidth");
    // The view at another zoom prints the same.
    test::TypeZoom(f, "50%");
    const std::string pdf = (dir / "sizes.pdf").string();
    dialogs.printPdf = QString::fromStdString(pdf);
    f.MenuCommand("mnuFilePrint");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed: the printed page is not looked at";
    QProcess run;
    const QString stem = QString::fromStdString((dir / "page").string());
    run.start(pdftoppm, {"-r", "96", "-f", "1", "-l", "1", "-singlefile", "-png", QString::fromStdString(pdf), stem});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QImage img(stem + ".png");
    ASSERT_FALSE(img.isNull());
    // Each colour's rows and columns on the page (96 dots an inch: the sheet's own pixels).
    struct Band {
        int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    };
    std::map<int, Band> bands;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            for (int k : colours)
                if (std::abs(qRed(p) - (k >> 16)) < 30 && std::abs(qGreen(p) - ((k >> 8) & 0xFF)) < 30 &&
                    std::abs(qBlue(p) - (k & 0xFF)) < 30) {
                    Band& b = bands[k];
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                }
        }
    ASSERT_EQ(bands.size(), 4u);
    auto height = [&](int k) { return bands[k].bottom - bands[k].top + 1; };
    EXPECT_NEAR(height(0xFF0000), 20, 2);
    EXPECT_NEAR(height(0x00FF00), 80, 2);
    EXPECT_NEAR(height(0x0000FF), 20, 2);
    EXPECT_NEAR(bands[0x0000FF].top - bands[0xFF0000].top, 100, 2); // row 3 starts after 20 + 80
    EXPECT_NEAR(bands[0xFF0000].right - bands[0xFF0000].left + 1, 200, 2);
}

TEST_F(SheetFrame, ProtectedSheetRefusesEveryChangeAndOpensProtected)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1, "3\t1\n2\t=A1*2\n1\t5");
    ws.SetSelection(1, 1, 3, 2);
    f.SheetCopy();
    f.MenuCommand("mnuFormatSheetProtection");
    ASSERT_TRUE(ws.Protected);
    EXPECT_TRUE(f.Item("mnuFormatSheetProtection")->isChecked());
    const sheet::Worksheet before = ws;
    auto same = [&] {
        for (int r = 1; r <= 5; ++r)
            for (int col = 1; col <= 3; ++col)
                if (ws.Entry(r, col) != before.Entry(r, col) || !(ws.Format(r, col) == before.Format(r, col)))
                    return false;
        return ws.RowHeights == before.RowHeights && ws.ColWidths == before.ColWidths && ws.HiddenRows == before.HiddenRows &&
               ws.HiddenCols == before.HiddenCols && ws.Objects.Objects().size() == before.Objects.Objects().size() &&
               ws.DefaultFont == before.DefaultFont && ws.DefaultRowHeight == before.DefaultRowHeight;
    };
    const char* menuItems[] = {
        "mnuEditCut", "mnuEditPast", "mnuEditPasteSpecial", "mnuEditFillDown", "mnuEditFillRight", "mnuEditClearAll",
        "mnuEditClearFormats", "mnuEditClearContents", "mnuEditDelete", "mnuEditSort", "mnuEditReplace",
        "mnuInsertCells", "mnuInsertRows", "mnuInsertColumns", "mnuInsertChart", "mnuInsertDORectangle",
        "mnuInsertFOButton", "mnuFormatCells", "mnuFormatRowHeight", "mnuFormatRowHide", "mnuFormatRowUnhide",
        "mnuFormatRowDefaultHgt", "mnuFormatColumnWidth", "mnuFormatColumnAutoFit", "mnuFormatColumnHide",
        "mnuFormatColumnUnhide", "mnuFormatColumnDefaultWdt", "mnuFormatDefaultFont", "mnuEditDeleteSheet"};
    for (const char* item : menuItems) {
        SCOPED_TRACE(item);
        dialogs.messages.clear();
        now += 10;
        f.MenuCommand(item);
        EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
        EXPECT_TRUE(same());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(c->page().Mode, 0);
    }
    const char* tools[] = {"miCut", "miPaste", "clear", "Delete", "Insert", "Format Cells", "Format Painter", "Sum",
                           "SortA", "SortD", "miBold", "miItalic", "miUnderline", "miLeft", "miCenter", "miRight",
                           "Across", "Currency Style", "Percent Style", "Comma Style", "Border Style", "Cell Color",
                           "Chart", "Line", "Rectangle", "Polygon", "Button", "Object Properties", "CAll", "Down",
                           "Height", "Width", "Autofit Selection"};
    for (const char* tool : tools) {
        SCOPED_TRACE(tool);
        dialogs.messages.clear();
        now += 10;
        f.BBarCommand(tool);
        EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
        EXPECT_TRUE(same());
        EXPECT_EQ(c->page().Mode, 0);
    }
    // The font boxes, typing, the edit bar and the rows pushed by other windows.
    dialogs.messages.clear();
    now += 10;
    f.miFont->setEditText("Courier");
    EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
    EXPECT_FALSE(c->model().setData(c->model().index(0, 0), "9", Qt::EditRole));
    EXPECT_FALSE(c->model().flags(c->model().index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(c->editEntry->isReadOnly());
    dialogs.messages.clear();
    now += 10;
    c->ss->setFocus();
    QTest::keyClick(c->ss, Qt::Key_7);
    EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
    EXPECT_FALSE(f.PasteText(1, 1, "8"));
    EXPECT_TRUE(same());
    // What reads the sheet still works.
    dialogs.messages.clear();
    ws.SetSelection(1, 1, 1, 1);
    f.MenuCommand("mnuEditCopy");
    f.MenuCommand("mnuFormatFreezePanes");
    EXPECT_TRUE(dialogs.messages.empty());

    // The check mark follows the sheet on view; the state is saved and read back.
    frmMDIChild* other = Sheet(f);
    EXPECT_FALSE(f.Item("mnuFormatSheetProtection")->isChecked());
    other->sheet().SetEntry(1, 1, "free");
    f.mdi->setActiveSubWindow(f.mdi->subWindowList().front());
    EXPECT_TRUE(f.Item("mnuFormatSheetProtection")->isChecked());
    frmMDIChild* again = SaveAndOpen(f, "protected.xlsx");
    ASSERT_NE(again, c);
    EXPECT_TRUE(again->sheet().Protected);
    EXPECT_TRUE(f.Item("mnuFormatSheetProtection")->isChecked());
    dialogs.messages.clear();
    now += 10;
    f.MenuCommand("mnuEditClearContents");
    EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
    EXPECT_EQ(again->sheet().Entry(1, 1), "3");
    // Protection off: the commands work again.
    f.MenuCommand("mnuFormatSheetProtection");
    EXPECT_FALSE(again->sheet().Protected);
    EXPECT_FALSE(f.Item("mnuFormatSheetProtection")->isChecked());
    again->sheet().SetSelection(1, 1, 1, 1);
    f.MenuCommand("mnuEditClearContents");
    EXPECT_EQ(again->sheet().Entry(1, 1), "");
}

TEST_F(SheetFrame, TextsOfTheBarsAndMenus)
{
    MainFrame& f = Frame();
    EXPECT_EQ(f.miFont->toolTip(), "Font Name");
    EXPECT_EQ(f.miFontSize->toolTip(), "Font Size");
    // Tools > Sort: the rows of the selection in ascending order of its first column.
    QAction* sort = f.Item("SortA");
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->text(), "Sort");
    EXPECT_EQ(sort->parent()->objectName(), "mnuTools");
    frmMDIChild* c = Sheet(f);
    c->sheet().PasteText(1, 1, "3\tc\n1\ta\n2\tb");
    c->sheet().SetSelection(1, 1, 3, 2);
    sort->trigger();
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(c->sheet().Entry(r, 1) + c->sheet().Entry(r, 2), std::to_string(r) + std::string(1, char('a' + r - 1)));
}

// The cell at a point of the sheet window, by whichever view lies on top there, and the heading
// texts at the left and at the top.
struct Shown {
    std::string cell, rowHeading, colHeading;
};
Shown ShownAt(QTableView* ss, QPoint at)
{
    Shown out;
    QWidget* w = ss->childAt(at);
    for (; w; w = w->parentWidget()) {
        if (auto* h = qobject_cast<QHeaderView*>(w)) {
            const QPoint in = h->mapFrom(ss, at);
            const int section = h->logicalIndexAt(h->orientation() == Qt::Vertical ? in.y() : in.x());
            const QString text = h->model()->headerData(section, h->orientation()).toString();
            (h->orientation() == Qt::Vertical ? out.rowHeading : out.colHeading) = text.toStdString();
            return out;
        }
        auto* v = qobject_cast<QTableView*>(w->parentWidget());
        if (v && v->viewport() == w) {
            const QModelIndex i = v->indexAt(v->viewport()->mapFrom(ss, at));
            out.cell = v->model()->data(i, Qt::DisplayRole).toString().toStdString();
            return out;
        }
    }
    return out;
}

TEST_F(SheetFrame, FrozenPanesShowTheSameAfterOpening)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    for (int r = 1; r <= 8; ++r)
        for (int col = 1; col <= 4; ++col)
            c->sheet().SetEntry(r, col, "a" + sheet::RefText(r, col)); // "aA1" and so on
    c->Refresh();
    c->sheet().SetSelection(5, 3, 5, 3);
    c->sheet().SetActiveCell(5, 3);
    c->ShowSelection();
    f.FormatMenuOpening();
    f.Item("mnuFormatFreezePanes")->trigger();
    QApplication::processEvents();
    // What each place of the view shows: the headings and cells A1..D8.
    auto read = [](frmMDIChild* w) {
        QTableView* ss = w->ss;
        const QRect vp = ss->viewport()->geometry();
        std::vector<Shown> out;
        for (int r = 0; r < 8; ++r)
            out.push_back(ShownAt(ss, QPoint(vp.left() - 5, vp.top() + r * ss->rowHeight(0) + 5)));
        for (int col = 0; col < 4; ++col)
            out.push_back(ShownAt(ss, QPoint(vp.left() + col * ss->columnWidth(0) + 5, vp.top() - 5)));
        for (int r = 0; r < 8; ++r)
            for (int col = 0; col < 4; ++col)
                out.push_back(ShownAt(ss, QPoint(vp.left() + col * ss->columnWidth(0) + 5, vp.top() + r * ss->rowHeight(0) + 5)));
        return out;
    };
    const std::vector<Shown> saved = read(c);
    ASSERT_EQ(saved[0].rowHeading, "1");
    ASSERT_EQ(saved[8].colHeading, "A");
    ASSERT_EQ(saved[12].cell, "aA1");
    ASSERT_EQ(saved[12 + 4 * 4 + 2].cell, "aC5");
    frmMDIChild* again = SaveAndOpen(f, "f2.xlsx");
    ASSERT_NE(again, c);
    const std::vector<Shown> opened = read(again);
    for (size_t i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(opened[i].cell, saved[i].cell);
        EXPECT_EQ(opened[i].rowHeading, saved[i].rowHeading);
        EXPECT_EQ(opened[i].colHeading, saved[i].colHeading);
    }
    // The wheel turned over the frozen rows scrolls the sheet below them; the frozen rows stay.
    QTableView* ss = again->ss;
    const QPoint overFrozen = ss->viewport()->geometry().topLeft() + QPoint(3 * ss->columnWidth(2) + 5, ss->rowHeight(0) + 5);
    QWidget* pane = QApplication::widgetAt(ss->mapToGlobal(overFrozen));
    ASSERT_NE(pane, nullptr);
    const QPoint at = pane->mapFromGlobal(ss->mapToGlobal(overFrozen));
    QWheelEvent wheel(at, ss->mapToGlobal(overFrozen), {}, QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane, &wheel);
    QApplication::processEvents();
    EXPECT_GT(ss->verticalScrollBar()->value(), 0);
    const std::vector<Shown> wheeled = read(again);
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(wheeled[static_cast<size_t>(r)].rowHeading, std::to_string(r + 1));
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(wheeled[static_cast<size_t>(12 + r * 4 + col)].cell, saved[static_cast<size_t>(12 + r * 4 + col)].cell);
    }
}

TEST_F(SheetFrame, ChartToolDrawsAChartOfTheSelectionWhereDragged)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1, "\tWon\tLost\nA\t1\t2\nB\t3\t4\nC\t5\t6\nD\t7\t8\nE\t9\t10");
    c->Refresh();
    // With frozen panes as well as without: the drag may start over the frozen rows.
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen panes" : "no frozen panes");
        ws.Objects = sheet::Drawing{};
        if (frozen) {
            ws.SetSelection(5, 3, 5, 3);
            ws.SetActiveCell(5, 3);
            c->ShowSelection();
            f.MenuCommand("mnuFormatFreezePanes");
            QApplication::processEvents();
        }
        ws.SetActiveCell(1, 1);
        ws.SetSelection(1, 1, 6, 3);
        c->ShowSelection();
        f.Tool("BBar", "Chart")->trigger();
        EXPECT_TRUE(f.Tool("BBar", "Chart")->isChecked());
        QTableView* ss = c->ss;
        // From E3 to K18, as the mouse reaches them on the screen.
        const QRect e3 = ss->visualRect(c->model().index(2, 4));
        const QRect k18 = ss->visualRect(c->model().index(17, 10));
        // The mouse goes to whatever lies on top there: a frozen pane's view, or the sheet's own.
        const QPoint fromGlobal = ss->viewport()->mapToGlobal(e3.center());
        const QPoint toGlobal = ss->viewport()->mapToGlobal(k18.center());
        QWidget* target = QApplication::widgetAt(fromGlobal);
        ASSERT_NE(target, nullptr);
        const QPoint from = target->mapFromGlobal(fromGlobal);
        const QPoint to = target->mapFromGlobal(toGlobal);
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::mouseMove(target, to);
        QTest::mouseRelease(target, Qt::LeftButton, {}, to);
        QApplication::processEvents();
        ASSERT_EQ(ws.Objects.Objects().size(), 1u);
        const sheet::DrawObject& chart = ws.Objects.Objects().front();
        EXPECT_EQ(chart.kind, sheet::ObjectKind::Chart);
        EXPECT_EQ(chart.range, "A1:C6");
        EXPECT_NEAR(chart.topLeft().x, 4.5, 0.5);
        EXPECT_NEAR(chart.topLeft().y, 2.5, 0.5);
        EXPECT_NEAR(chart.bottomRight().x, 10.5, 0.5);
        EXPECT_NEAR(chart.bottomRight().y, 17.5, 0.5);
        EXPECT_FALSE(f.Tool("BBar", "Chart")->isChecked());
        EXPECT_EQ(c->page().Mode, 0);
    }
}

TEST_F(SheetFrame, ChartWindowTitleHasItsFrameAndShadowAndReads)
{
    // The title picture the program folder holds.
    State().AppFolder = std::filesystem::path(KELVANE_SOURCE_DIR) / "data/shipped";
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    c->sheet().PasteText(1, 1, "\tWon\tLost\nA\t1\t2\nB\t3\t4");
    c->sheet().SetSelection(1, 1, 3, 3);
    for (int16_t flat : {int16_t(-1), int16_t(0)}) {
        SCOPED_TRACE(flat ? "flat look" : "three-dimensional look");
        State().UserSettings.setChartFlat(flat);
        DiDoraz::Hooks hooks;
        hooks.activeSheet = [&] { return &c->sheet(); };
        DiDoraz w(State(), hooks, nullptr);
        w.resize(700, 500);
        w.show();
        QApplication::processEvents();
        ChartTitleBox* box = nullptr;
        for (QGraphicsItem* i : w.VTC->scene()->items())
            if (auto* b = dynamic_cast<ChartTitleBox*>(i))
                box = b;
        ASSERT_NE(box, nullptr);
        const QImage img = w.VTC->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect r = w.VTC->mapFromScene(box->mapRectToScene(box->box())).boundingRect();
        // The frame: red on every side.
        const QRgb red = qRgb(255, 0, 0);
        EXPECT_EQ(img.pixel(r.left(), r.center().y()), red);
        EXPECT_EQ(img.pixel(r.right() - 1, r.center().y()), red);
        EXPECT_EQ(img.pixel(r.center().x(), r.top()), red);
        // The shadow: black below and to the right of the box.
        EXPECT_EQ(img.pixel(r.right() + 1, r.bottom() + 1), qRgb(0, 0, 0));
        EXPECT_EQ(img.pixel(r.center().x(), r.bottom() + 2), qRgb(0, 0, 0));
        // The text stands out from the box: every pixel of the box's ground (the columns inside
        // the frame that the white text does not reach) against the text's white.
        double worst = 21;
        int ground = 0, text = 0;
        std::vector<bool> inText;
        for (int x = r.left() + 2; x < r.right() - 1; ++x) {
            bool any = false;
            for (int y = r.top() + 2; y < r.bottom() - 1 && !any; ++y)
                any = ContrastRatio(QColor(img.pixel(x, y)), Qt::white) < 2;
            inText.push_back(any);
            text += any;
        }
        // The columns two pixels or more away from the text's (its smoothed edges aside).
        for (int i = 0; i < static_cast<int>(inText.size()); ++i) {
            bool near = false;
            for (int j = std::max(0, i - 2); j <= std::min(static_cast<int>(inText.size()) - 1, i + 2); ++j)
                near = near || inText[static_cast<size_t>(j)];
            if (near)
                continue;
            for (int y = r.top() + 2; y < r.bottom() - 1; ++y, ++ground)
                worst = std::min(worst, ContrastRatio(QColor(img.pixel(r.left() + 2 + i, y)), Qt::white));
        }
        EXPECT_GT(text, 40) << "the white text";
        EXPECT_GT(ground, 100);
        EXPECT_GE(worst, 4.5);
    }
}

TEST_F(SheetFrame, FontBoxShowsTheFontTheCellIsDrawnIn)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    const QString atA1 = f.miFont->currentText();
    c->sheet().SetSelection(2, 2, 2, 2);
    c->sheet().SetActiveCell(2, 2);
    c->ShowSelection();
    EXPECT_EQ(f.miFont->currentText(), atA1);
    EXPECT_NE(atA1, "Times New Roman");
    EXPECT_EQ(atA1, QApplication::font(c->ss).family());
}

// The rows the statistics window pushes (its live link and its copy mode) and the MultiSim
// window pastes (through the frame's PasteText, as the copy mode does) put their figures in as
// numbers and every label or name as the text it is, whatever typing it would give.
TEST_F(SheetFrame, RowsOfOtherWindowsKeepTheirLabelsAsTexts)
{
    const std::string rows = "Seat\t3/2\tMar 15\t2,2\tTRUE\t=A1\t13:45\n1\t1,234.5\t12.5%\t$5.00\t1 1/2\t-1.2e3\t(7)";
    const char* labels[] = {"Seat", "3/2", "Mar 15", "2,2", "TRUE", "=A1", "13:45"};
    const double figures[] = {1, 1234.5, 0.125, 5, 1.5, -1200, -7};
    FrameSheet link(State());
    ASSERT_TRUE(link.Attach());
    const std::function<sheet::Worksheet&()> pushes[] = {
        [&]() -> sheet::Worksheet& {
            EXPECT_TRUE(link.Paste(rows, 2, 7));
            return link.LinkedWorkbook()->sheet();
        },
        [&]() -> sheet::Worksheet& {
            EXPECT_TRUE(link.NewSheet());
            EXPECT_TRUE(link.PasteAt(rows, 1, 1));
            return MainFrame::Instance()->ActiveChild()->sheet();
        },
    };
    for (const auto& push : pushes) {
        sheet::Worksheet& ws = push();
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE(c);
            EXPECT_EQ(ws.ValueAt(1, c).kind, sheet::Value::Text);
            EXPECT_EQ(ws.Text(1, c), labels[c - 1]);
            EXPECT_EQ(ws.ValueAt(2, c).kind, sheet::Value::Number);
            EXPECT_DOUBLE_EQ(ws.ValueAt(2, c).number, figures[c - 1]);
        }
        ws.Modified = false;
    }
}

TEST_F(SheetFrame, OpenInAnEmptyWindowLeavesOnlyTheFile)
{
    MainFrame& f = Frame();
    sheet::Worksheet ws;
    ws.SetEntry(1, 1, "x");
    const std::filesystem::path book = dir / "one.xlsx";
    ASSERT_TRUE(sheet::SaveXlsx(ws, book));
    // Cancelled: the empty workbook stays to work in.
    dialogs.openPath.clear();
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    EXPECT_EQ(f.mdi->subWindowList().size(), 1);
    f.mdi->closeAllSubWindows();
    QApplication::processEvents();
    ASSERT_TRUE(f.mdi->subWindowList().isEmpty());
    // Opened: the file alone.
    dialogs.openPath = QString::fromStdString(book.string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    ASSERT_EQ(f.mdi->subWindowList().size(), 1);
    EXPECT_EQ(f.ActiveChild()->windowTitle().toStdString(), book.string());
}

TEST_F(SheetFrame, EveryToolIsInReachAtTheWindowsSize)
{
    MainFrame& f = MainFrame::Show(State());
    QApplication::processEvents();
    for (QToolBar* bar : {f.BBar, f.EBar, f.EBar2}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        for (QAction* a : bar->actions()) {
            if (a->isSeparator())
                continue;
            QWidget* w = bar->widgetForAction(a);
            ASSERT_NE(w, nullptr) << a->objectName().toStdString();
            EXPECT_TRUE(w->isVisible()) << a->objectName().toStdString() << " is behind the extension";
        }
    }
}

TEST_F(SheetFrame, WindowMenuListsTheOpenWorkbooks)
{
    MainFrame& f = Frame();
    Sheet(f);
    Sheet(f);
    f.WindowMenuOpening();
    QAction* first = f.Item("mnuWindowList1");
    QAction* second = f.Item("mnuWindowList2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->text().endsWith("F1Book1"));
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    first->trigger();
    EXPECT_EQ(f.ActiveChild()->windowTitle(), "F1Book1");
    f.WindowMenuOpening();
    EXPECT_TRUE(f.Item("mnuWindowList1")->isChecked());
    EXPECT_EQ(f.Item("mnuWindowList3"), nullptr);
}

TEST_F(SheetFrame, HelpSearchFindsTheWindowsCommands)
{
    const QString folder = QString::fromStdString((std::filesystem::path(KELVANE_SOURCE_DIR) / "data/shipped/help").string());
    for (const char* words : {"freeze", "protection", "row height", "column width", "autofit", "sort"}) {
        SCOPED_TRACE(words);
        bool found = false;
        for (const HelpHit& h : SearchHelpPages(folder, words))
            found = found || h.file == "spreadsheet.html";
        EXPECT_TRUE(found);
    }
}

// The frame opens at the top left corner of the screen, inside it, whatever other window lies
// there with its menus and bars (without a window manager nothing else places it).
TEST_F(SheetFrame, OpensAtTheTopLeftCornerOfTheScreen)
{
    QMainWindow stats;
    stats.menuBar()->addMenu("&File");
    stats.addToolBar("Tools")->addAction("Table");
    stats.setGeometry(QApplication::primaryScreen()->availableGeometry());
    stats.show();
    QApplication::processEvents();
    const QRect bars = QRect(stats.menuBar()->mapToGlobal(QPoint(0, 0)), stats.menuBar()->size())
                           .united(QRect(stats.findChild<QToolBar*>()->mapToGlobal(QPoint(0, 0)), stats.findChild<QToolBar*>()->size()));
    MainFrame& f = MainFrame::Show(State());
    QApplication::processEvents();
    ASSERT_GT(bars.bottom(), 0);
    EXPECT_EQ(f.frameGeometry().topLeft(), QApplication::primaryScreen()->availableGeometry().topLeft());
    const QRect frame = f.frameGeometry(), area = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height() << " in "
                                      << area.width() << "x" << area.height();
}

} // namespace
} // namespace kel
