// What the spreadsheet window shows of a workbook, offscreen: text running over into empty
// cells; merged cells of a workbook drawn merged; the font boxes naming the cell's font and size;
// a workbook opened at A1; Ctrl+V and the refused style tools on a protected sheet; Arrange Icons;
// the chart window's title in the middle of its box, on the chart's backdrop; and pasted text
// held to what a cell holds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "platform/zip.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/sheet/window/reopen.h"
#include "tests/sheet/window/sheetframefixture.h"
#include "tests/windowfixture.h"
#include "ui/charttitle.h"

namespace kel {
namespace {

class SheetCells : public test::SheetFrameTest {
protected:
    SheetCells() : SheetFrameTest("sheetcells") {}
};

QRect CellRect(QTableView* v, int row, int col) { return v->visualRect(v->model()->index(row - 1, col - 1)); }

// Dark pixels (text) inside a cell, its grid lines left out.
int Ink(const QImage& img, const QRect& cell)
{
    int n = 0;
    const QRect in = cell.adjusted(2, 2, -3, -3);
    for (int y = in.top(); y <= in.bottom(); ++y)
        for (int x = in.left(); x <= in.right(); ++x)
            n += qGray(img.pixel(x, y)) < 110;
    return n;
}

TEST_F(SheetCells, TextRunsOverIntoEmptyCellsAndIsCutByOneThatHoldsSomething)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    const std::string text = "A heading much longer than its own column";
    ws.SetEntry(1, 1, text);              // runs over B1, C1 ...
    ws.SetEntry(2, 1, text);              // cut by B2
    ws.SetEntry(2, 2, "x");
    ws.SetEntry(3, 5, text);              // right-aligned: runs over D3, C3 ... to the left
    ws.ChangeFormat({3, 5, 3, 5}, [](sheet::CellFormat& cf) { cf.hAlign = sheet::kAlignRight; });
    ws.SetEntry(4, 1, "123456789012345678901234567890"); // a number never runs over
    ws.SetSelection(20, 8, 20, 8);
    ws.SetActiveCell(20, 8);
    c->ShowSelection();
    c->Refresh();
    QApplication::processEvents();
    QTableView* v = c->ss;
    auto grab = [v] { return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage img = grab();
    EXPECT_GT(Ink(img, CellRect(v, 1, 1)), 20);
    EXPECT_GT(Ink(img, CellRect(v, 1, 2)), 20) << "the text runs over into B1";
    EXPECT_GT(Ink(img, CellRect(v, 1, 3)), 20) << "and on into C1";
    EXPECT_EQ(Ink(img, CellRect(v, 2, 3)), 0) << "B2 cuts the text of A2";
    EXPECT_GT(Ink(img, CellRect(v, 3, 4)), 20) << "right-aligned text runs over to the left";
    EXPECT_GT(Ink(img, CellRect(v, 3, 3)), 20);
    EXPECT_EQ(Ink(img, CellRect(v, 3, 6)), 0) << "and not to the right";
    EXPECT_EQ(Ink(img, CellRect(v, 4, 2)), 0) << "a number stays in its cell";
    // B2 shows its own "x" and nothing of A2's text.
    const QImage b2 = img.copy(CellRect(v, 2, 2));
    ws.SetEntry(2, 1, "");
    c->Refresh();
    QApplication::processEvents();
    EXPECT_EQ(grab().copy(CellRect(v, 2, 2)), b2);
    // A text put into B1 cuts A1's text there.
    ws.SetEntry(1, 2, "y");
    c->Refresh();
    QApplication::processEvents();
    EXPECT_EQ(Ink(grab(), CellRect(v, 1, 3)), 0);
}

// Where the grid lines of a cell lie: the last pixel of its column and of its row.
int RightLine(QTableView* v, int col) { return v->columnViewportPosition(col - 1) + v->columnWidth(col - 1) - 1; }
int BottomLine(QTableView* v, int row) { return v->rowViewportPosition(row - 1) + v->rowHeight(row - 1) - 1; }

// How many pixels of the line right of the cell at row, col (its ends left out) have colour c.
int RightLinePixels(QTableView* v, const QImage& img, int row, int col, QRgb c)
{
    int n = 0;
    const int top = v->rowViewportPosition(row - 1);
    for (int y = top + 1; y < BottomLine(v, row) - 1; ++y)
        n += img.pixel(RightLine(v, col), y) == c;
    return n;
}

TEST_F(SheetCells, GridLinesStopUnderTextThatRunsOverAndStayBetweenFilledCells)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "A heading much longer than its own column"); // runs over B1, C1 ...
    ws.SetEntry(2, 1, "x");
    ws.SetEntry(2, 2, "y");
    ws.SetEntry(3, 1, "A text cut by the next cell");
    ws.SetEntry(3, 2, "z");
    ws.SetSelection(20, 8, 20, 8);
    ws.SetActiveCell(20, 8);
    c->ShowSelection();
    c->Refresh();
    QApplication::processEvents();
    QTableView* v = c->ss;
    auto grab = [v] { return v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QImage img = grab();
    // The line between two filled cells, and its colour.
    const int midA2 = v->rowViewportPosition(1) + v->rowHeight(1) / 2;
    const QRgb line = img.pixel(RightLine(v, 1), midA2);
    ASSERT_NE(line, img.pixel(RightLine(v, 1) - 2, midA2)) << "a grid line between A2 and B2";
    const int height = v->rowHeight(0) - 3;
    EXPECT_EQ(RightLinePixels(v, img, 2, 1, line), height);
    EXPECT_EQ(RightLinePixels(v, img, 3, 1, line), height) << "a cut text leaves the line";
    // Under the text running over: no line between A1 and B1, nor between B1 and C1.
    EXPECT_LT(RightLinePixels(v, img, 1, 1, line), height / 2);
    EXPECT_LT(RightLinePixels(v, img, 1, 2, line), height / 2);
    // The lines under row 1 stay.
    for (int col : {1, 2})
        EXPECT_EQ(img.pixel(RightLine(v, col) - 5, BottomLine(v, 1)), line);
    // Beyond the text's end the lines are drawn again.
    EXPECT_EQ(RightLinePixels(v, img, 1, 7, line), height);
    // Gridlines switched off: no line anywhere.
    ws.ViewOptions.gridlines = false;
    c->page().ApplyOptions();
    QApplication::processEvents();
    img = grab();
    EXPECT_EQ(RightLinePixels(v, img, 2, 1, line), 0);
    EXPECT_NE(img.pixel(RightLine(v, 2) - 5, BottomLine(v, 1)), line);
}

TEST_F(SheetCells, AMergedCellTooNarrowForItsTextCutsItWithoutDots)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, std::string(80, 'M'));
    ASSERT_TRUE(ws.AddMerged({1, 1, 1, 2}));
    ws.SetSelection(20, 8, 20, 8);
    ws.SetActiveCell(20, 8);
    c->page().ApplyOptions();
    c->ShowSelection();
    QApplication::processEvents();
    QTableView* v = c->ss;
    ASSERT_EQ(v->columnSpan(0, 0), 2);
    const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect merged = CellRect(v, 1, 1);
    // The text goes on to the merged area's edge as densely as it starts: no "..." at its end.
    const int first = Ink(img, QRect(merged.left(), merged.top(), 16, merged.height()));
    const int last = Ink(img, QRect(merged.right() - 15, merged.top(), 16, merged.height()));
    EXPECT_GT(first, 20);
    EXPECT_GT(last, first / 2);
    EXPECT_EQ(Ink(img, CellRect(v, 1, 3)), 0) << "and stops there";
}

TEST_F(SheetCells, MergedCellsOfAWorkbookAreDrawnMergedAndKeptOnSave)
{
    MainFrame& f = Frame();
    sheet::Worksheet book;
    book.SetEntry(1, 1, "Title over three columns");
    book.ChangeFormat({1, 1, 1, 1}, [](sheet::CellFormat& cf) { cf.hAlign = sheet::kAlignCenter; });
    book.SetEntry(3, 2, "0.5%");
    ASSERT_TRUE(book.AddMerged({1, 1, 1, 3}));
    ASSERT_TRUE(book.AddMerged({3, 2, 5, 3}));
    ASSERT_TRUE(sheet::SaveXlsx(book, dir / "merged.xlsx"));
    dialogs.openPath = QString::fromStdString((dir / "merged.xlsx").string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    frmMDIChild* c = f.ActiveChild();
    ASSERT_NE(c, nullptr);
    QTableView* v = c->ss;
    EXPECT_EQ(v->columnSpan(0, 0), 3);
    EXPECT_EQ(v->rowSpan(2, 1), 3);
    EXPECT_EQ(v->columnSpan(2, 1), 2);
    EXPECT_NEAR(CellRect(v, 1, 1).width(), v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2), 1);
    // The title is drawn in the middle of the merged cell, across B1.
    c->sheet().SetSelection(20, 8, 20, 8);
    c->sheet().SetActiveCell(20, 8);
    c->ShowSelection();
    QApplication::processEvents();
    const QImage img = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect b1 = CellRect(v, 1, 1);
    b1.setLeft(v->columnViewportPosition(1));
    b1.setWidth(v->columnWidth(1));
    EXPECT_GT(Ink(img, b1), 20);
    // Saved and opened again: still merged.
    dialogs.savePath = QString::fromStdString((dir / "merged2.xlsx").string());
    f.MenuCommand("mnuFileSaveAs");
    dialogs.openPath = QString::fromStdString(test::OpenablePath(f, dir / "merged2.xlsx").string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    ASSERT_NE(f.ActiveChild(), c);
    EXPECT_EQ(f.ActiveChild()->sheet().Merged, book.Merged);
    EXPECT_EQ(f.ActiveChild()->ss->rowSpan(2, 1), 3);
}

// A column width in characters, as another program writes it (10.5 of its 7-pixel digits for a
// yyyy-mm-dd date), is counted in digits of the sheet's own font: the date it fits there fits here,
// its text whole in the column rather than "#" marks.
TEST_F(SheetCells, AColumnWidthInCharactersFitsWhatItFitsElsewhere)
{
    MainFrame& f = Frame();
    sheet::Worksheet book;
    book.SetNumber(1, 1, 45366);
    book.ChangeFormat({1, 1, 1, 1}, [](sheet::CellFormat& cf) { cf.numberFormat = "yyyy-mm-dd"; });
    const std::filesystem::path path = dir / "widths.xlsx";
    ASSERT_TRUE(sheet::SaveXlsx(book, path));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadPackagePart(path, "xl/worksheets/sheet1.xml", bytes));
    std::string xml(bytes.begin(), bytes.end());
    const size_t data = xml.find("<sheetData");
    ASSERT_NE(data, std::string::npos);
    xml.insert(data, "<cols><col min=\"1\" max=\"1\" width=\"10.5\" customWidth=\"1\"/></cols>");
    ASSERT_TRUE(AddPackagePart(path, "xl/worksheets/sheet1.xml", {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true));
    dialogs.openPath = QString::fromStdString(path.string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    frmMDIChild* c = f.ActiveChild();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sheet().Text(1, 1), "2024-03-15");
    // The room the view gives the text: the column less the margins at either side.
    const int margin = c->ss->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, c->ss) + 1;
    EXPECT_LE(QFontMetrics(c->ss->font()).horizontalAdvance("2024-03-15"), c->ss->columnWidth(0) - 2 * margin)
        << "column A is " << c->ss->columnWidth(0) << " pixels wide";
    // Saved again, the column keeps its width in characters.
    dialogs.savePath = QString::fromStdString((dir / "widths2.xlsx").string());
    f.MenuCommand("mnuFileSaveAs");
    ASSERT_TRUE(ReadPackagePart(std::filesystem::path(dialogs.savePath.toStdString()), "xl/worksheets/sheet1.xml", bytes));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("width=\"10.5\""), std::string::npos);
}

TEST_F(SheetCells, FontBoxesShowTheCellsOwnFontAndSize)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(2, 2, "x");
    ws.SetFormat(2, 2, {.fontName = "Kelvane Missing Sans", .fontSize = 210});
    ws.SetSelection(2, 2, 2, 2);
    ws.SetActiveCell(2, 2);
    c->ShowSelection();
    f.SyncFontBoxes();
    QApplication::processEvents();
    EXPECT_EQ(f.miFont->currentText(), "Kelvane Missing Sans") << "drawn with a substitute, named as set";
    EXPECT_EQ(f.miFontSize->currentText(), "10.5");
    // The box shows the whole size, its half point included.
    const QLineEdit* e = f.miFontSize->lineEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_GE(e->width(), e->fontMetrics().horizontalAdvance("10.5") + 4);
    EXPECT_EQ(ws.Format(2, 2).fontName, "Kelvane Missing Sans") << "showing the font changes nothing";
    EXPECT_EQ(ws.Format(2, 2).fontSize, 210);
}

TEST_F(SheetCells, AWorkbookOpenedIntoTheStartUpSheetOpensAtA1)
{
    MainFrame& f = Frame();
    sheet::Worksheet book;
    for (int r = 1; r <= 60; ++r)
        book.SetEntry(r, 1, "row " + std::to_string(r));
    ASSERT_TRUE(sheet::SaveXlsx(book, dir / "long.xlsx"));
    // The start-up sheet, with its cell moved down as a user might have left it.
    frmMDIChild* start = Sheet(f);
    start->sheet().SetSelection(36, 1, 36, 1);
    start->sheet().SetActiveCell(36, 1);
    start->ShowSelection();
    start->ss->scrollTo(start->ss->model()->index(35, 0));
    dialogs.openPath = QString::fromStdString((dir / "long.xlsx").string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    frmMDIChild* c = f.ActiveChild();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, start);
    EXPECT_EQ(c->sheet().ActiveRow(), 1);
    EXPECT_EQ(c->sheet().ActiveCol(), 1);
    EXPECT_EQ(c->ss->currentIndex().row(), 0);
    EXPECT_EQ(c->ss->verticalScrollBar()->value(), 0);
    EXPECT_EQ(c->ss->horizontalScrollBar()->value(), 0);
    // The button of the double click that chose the file is still down when the workbook comes
    // up under the pointer: moving it drags no selection down the sheet.
    QWidget* port = c->ss->viewport();
    for (int y = 10; y <= port->height() - 2; y += 20) {
        QMouseEvent move(QEvent::MouseMove, QPointF(30, y), port->mapToGlobal(QPointF(30, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    QTest::qWait(300);
    EXPECT_EQ(c->sheet().ActiveRow(), 1);
    EXPECT_EQ(c->sheet().Selection(), (sheet::Range{1, 1, 1, 1}));
    EXPECT_EQ(c->ss->verticalScrollBar()->value(), 0);
}

TEST_F(SheetCells, ProtectedSheetSaysWhyAtCtrlVAndItsToolsKeepTheCellsState)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "3");
    ws.ChangeFormat({1, 1, 1, 1}, [](sheet::CellFormat& cf) { cf.bold = true; });
    ws.SetEntry(1, 2, "4");
    // The Edit menu opened while the clipboard was empty leaves its Paste item off; the key
    // still reaches the command.
    QApplication::clipboard()->clear();
    f.EditMenuOpening();
    ws.SetSelection(1, 1, 1, 2);
    f.SheetCopy();
    ws.SetSelection(3, 1, 3, 1);
    ws.SetActiveCell(3, 1);
    c->ShowSelection();
    c->ss->setFocus();
    QTest::keyClick(c->ss, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ws.Entry(3, 2), "4") << "Ctrl+V pastes";
    f.MenuCommand("mnuFormatSheetProtection");
    ASSERT_TRUE(ws.Protected);
    dialogs.messages.clear();
    now += 10;
    c->ss->setFocus();
    QTest::keyClick(c->ss, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
    EXPECT_EQ(ws.Entry(1, 1), "3");
    // A refused style or alignment tool shows the cell as it is: A1 bold, B1 plain.
    for (int col : {1, 2}) {
        ws.SetSelection(1, col, 1, col);
        ws.SetActiveCell(1, col);
        c->ShowSelection();
        f.SyncFormatBar();
        for (const char* tool : {"miBold", "miItalic", "miUnderline", "miLeft", "miCenter", "miRight", "Across"}) {
            SCOPED_TRACE(std::string(tool) + " on column " + std::to_string(col));
            dialogs.messages.clear();
            now += 10;
            QAction* a = f.Tool("EBar", tool);
            ASSERT_NE(a, nullptr);
            const bool before = a->isChecked();
            EXPECT_EQ(before, col == 1 && std::string(tool) == "miBold");
            a->trigger();
            EXPECT_EQ(dialogs.last(), MainFrame::kProtectedText);
            EXPECT_EQ(a->isChecked(), before);
        }
    }
    EXPECT_TRUE(ws.Format(1, 1).bold);
    EXPECT_FALSE(ws.Format(1, 2).bold);
}

TEST_F(SheetCells, ArrangeIconsLinesUpTheMinimisedWindowsAndLeavesTheOpenOnes)
{
    MainFrame& f = Frame();
    f.show();
    for (int i = 0; i < 4; ++i)
        Sheet(f);
    QApplication::processEvents();
    const QList<QMdiSubWindow*> subs = f.mdi->subWindowList();
    ASSERT_EQ(subs.size(), 4);
    for (QMdiSubWindow* s : subs)
        s->showNormal();
    subs[0]->setGeometry(10, 10, 320, 220);
    subs[1]->setGeometry(200, 120, 320, 220);
    subs[2]->showMinimized();
    subs[3]->showMinimized();
    QApplication::processEvents();
    const QRect area = f.mdi->viewport()->rect();
    for (const char* how : {"menu", "tool"}) {
        SCOPED_TRACE(how);
        subs[2]->move(150, 40);
        subs[3]->move(300, 90);
        const QRect open0 = subs[0]->geometry(), open1 = subs[1]->geometry();
        if (std::string(how) == "menu")
            f.MenuCommand("mnuWindowArrangeIcons");
        else
            f.BBarCommand("Arrange Icons");
        QApplication::processEvents();
        EXPECT_EQ(subs[0]->geometry(), open0);
        EXPECT_EQ(subs[1]->geometry(), open1);
        EXPECT_FALSE(subs[0]->isMinimized());
        EXPECT_TRUE(subs[2]->isMinimized());
        EXPECT_TRUE(subs[3]->isMinimized());
        EXPECT_EQ(subs[2]->geometry().left(), 0);
        EXPECT_EQ(subs[3]->geometry().left(), subs[2]->geometry().right() + 1);
        for (QMdiSubWindow* icon : {subs[2], subs[3]})
            EXPECT_EQ(icon->geometry().bottom(), area.bottom());
    }
}

TEST_F(SheetCells, ChartTitleStandsInTheMiddleOfItsBoxOnTheBackdrop)
{
    State().AppFolder = std::filesystem::path(KELVANE_SOURCE_DIR) / "data/shipped";
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    c->sheet().PasteText(1, 1, "\tWon\tLost\nA\t1\t2\nB\t3\t4");
    c->sheet().SetSelection(1, 1, 3, 3);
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
    QChart* chart = w.VTC->chart();
    // The box lies within the chart's backdrop, which covers the whole chart.
    const QRectF boxInChart = box->mapRectToItem(chart, box->boundingRect());
    EXPECT_TRUE(chart->rect().contains(boxInChart));
    qreal left = -1, top = -1, right = -1, bottom = -1;
    chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
    EXPECT_EQ(left + top + right + bottom, 0);
    // The words stand in the middle: as much room before the first white column as after the
    // last.
    const QImage img = w.VTC->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect r = w.VTC->mapFromScene(box->mapRectToScene(box->box())).boundingRect();
    int first = -1, last = -1;
    for (int x = r.left() + 2; x < r.right() - 1; ++x)
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            if (ContrastRatio(QColor(img.pixel(x, y)), Qt::white) < 1.5) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    ASSERT_GE(first, 0) << "no text in the box";
    EXPECT_NEAR(first - r.left(), r.right() - last, 3);
}

// Text pasted from another program with a piece longer than a cell holds: the piece is cut to
// the limit, as typing cuts it, the window says so, and the workbook saves.
TEST_F(SheetCells, PastedTextLongerThanACellHoldsIsCutAndSaid)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetSelection(2, 1, 2, 1);
    ws.SetActiveCell(2, 1);
    QApplication::clipboard()->setText(QString("head\t") + QString(40000, QLatin1Char('x')));
    dialogs.messages.clear();
    f.SheetPaste();
    EXPECT_EQ(ws.Entry(2, 1), "head");
    EXPECT_EQ(ws.Entry(2, 2).size(), sheet::kMaxCellText);
    EXPECT_EQ(dialogs.last(), "A cell holds at most 32,767 characters: the text pasted into B2 was cut to that length.");
    const Status saved = sheet::SaveXlsx(ws, dir / "cut.xlsx");
    EXPECT_TRUE(saved) << saved.message();
}

} // namespace
} // namespace kel
