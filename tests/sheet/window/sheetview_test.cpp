// The spreadsheet window's view and sheet commands, offscreen, each driven through its menu item
// or key: Enter and Tab after an entry; the edit bar; frozen panes that stay while the sheet
// scrolls; the sheet's default font; its page set-up reaching a printed PDF; the three-key sort;
// the Help menu's pages; the lines that follow inserted and deleted rows and columns; and what
// a workbook file keeps of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "platform/browser.h"
#include "sheet/formula.h"
#include "sheet/sheetcsv.h"
#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/helppages.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "ui/messages.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/sheet/window/reopen.h"
#include "tests/sheet/window/zoombox.h"

namespace kel {
namespace {

// The print dialog of the fake service, keeping the PDF file the program suggested.
struct Dialogs2 : test::FakeDialogs {
    std::vector<std::string> suggested;
    bool print(QWidget* owner, QPrinter& printer) override
    {
        suggested.push_back(printer.outputFileName().toStdString());
        return FakeDialogs::print(owner, printer);
    }
};

// Answers the next modal dialog: `answer` sets its controls, then it is accepted. A dialog that
// refuses the answer stays open for a correction (`keptOpen` says so): it is cancelled then.
void AnswerNextDialog(std::function<void(QDialog&)> answer, bool* keptOpen = nullptr)
{
    QTimer::singleShot(0, [answer, keptOpen] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no dialog opened";
        answer(*d);
        if (d->isVisible())
            d->accept();
        if (keptOpen)
            *keptOpen = d->isVisible();
        if (d->isVisible())
            d->reject();
    });
}

template <class W> W* Find(QWidget& d, const char* name)
{
    W* w = d.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

std::string ReadAll(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SheetView : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("sheet_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        dir = test::TestFolder("sheetview");
        ASSERT_TRUE(test::UseDataFolder(dir));
        sheet::SheetShared() = {};
    }
    void TearDown() override
    {
        SetHelpOpener(nullptr);
        test::CloseSheetWindow();
        test::CloseProgramState(dir);
    }
    MainFrame& Frame()
    {
        MainFrame& f = MainFrame::Show(State());
        f.resize(900, 640);
        return f;
    }
    // A workbook window on view with the keyboard in its sheet.
    frmMDIChild* Sheet(MainFrame& f)
    {
        frmMDIChild* c = f.NewSheetWindow();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        QApplication::processEvents();
        return c;
    }
    // Saves the active workbook as `name` in the test's folder and opens it again.
    frmMDIChild* SaveAndOpen(MainFrame& f, const char* name)
    {
        dialogs.savePath = QString::fromStdString((dir / name).string());
        f.MenuCommand("mnuFileSaveAs");
        // A copy: the window that saved it stays open.
        dialogs.openPath = QString::fromStdString(test::OpenablePath(f, dir / name).string());
        f.MenuCommand("mnuFileOpen");
        return f.ActiveChild();
    }

    Dialogs2 dialogs;
    double now = 100;
    std::filesystem::path dir;
};

// Keys go where the keyboard is: the sheet, or the cell's editor once typing opened it.
void Type(frmMDIChild& c, const QString& text)
{
    for (QChar ch : text) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : c.ss;
        QTest::keyClicks(to, QString(ch));
    }
}
void Key(frmMDIChild& c, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : c.ss;
    QTest::keyClick(to, key, mods);
    QApplication::processEvents(); // the editor closes after its key
}

TEST_F(SheetView, EnterMovesDownAndTabMovesRight)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    // A new workbook window has the keyboard in its sheet, not in the edit bar.
    EXPECT_EQ(QApplication::focusWidget(), c->ss);
    for (const char* v : {"1", "22", "333", "4"}) {
        Type(*c, v);
        Key(*c, Qt::Key_Return);
    }
    EXPECT_EQ(ws.CopyText({1, 1, 4, 1}), "1\r\n22\r\n333\r\n4\r\n");
    EXPECT_EQ(ws.ActiveRow(), 5);
    // Tab: the next column, without opening it; Enter without an entry moves down too.
    Type(*c, "a");
    Key(*c, Qt::Key_Tab);
    Type(*c, "b");
    Key(*c, Qt::Key_Tab);
    EXPECT_EQ(ws.CopyText({5, 1, 5, 2}), "a\tb\r\n");
    EXPECT_EQ(ws.ActiveCol(), 3);
    Key(*c, Qt::Key_Enter);
    EXPECT_EQ(ws.ActiveRow(), 6);
    EXPECT_EQ(ws.ActiveCol(), 3);
    Key(*c, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(ws.ActiveRow(), 5);
    EXPECT_TRUE(ws.Entry(5, 3).empty());
}

// A leading apostrophe typed in the edit bar makes the entry text: the cell shows it without the
// apostrophe, the edit bar and the cell's editor with it; a text that reads as nothing else shows
// none.
TEST_F(SheetView, AnApostropheInTheEditBarMarksTheEntryAsText)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    const struct {
        const char* typed;
        const char* shown;
        const char* bar;
    } cases[] = {
        {"'12345678901234567", "12345678901234567", "'12345678901234567"},
        {"'=A1", "=A1", "'=A1"},
        {"'Ace", "Ace", "Ace"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        ws.SetActiveCell(3, 2);
        c->ShowSelection();
        c->editEntry->setFocus();
        c->editEntry->selectAll();
        QTest::keyClicks(c->editEntry, k.typed);
        QTest::keyClick(c->editEntry, Qt::Key_Return);
        EXPECT_EQ(ws.TypeCode(3, 2), 2);
        EXPECT_EQ(ws.Text(3, 2), k.shown);
        EXPECT_EQ(c->model().data(c->model().index(2, 1), Qt::DisplayRole).toString().toStdString(), k.shown);
        EXPECT_EQ(c->model().data(c->model().index(2, 1), Qt::EditRole).toString().toStdString(), k.bar);
        ws.SetActiveCell(1, 1);
        c->ShowSelection();
        ws.SetActiveCell(3, 2);
        c->ShowSelection();
        EXPECT_EQ(c->editEntry->text().toStdString(), k.bar);
    }
}

// An entry opened and closed again unchanged, in the edit bar or in the cell, leaves the cell as
// it was, although the entry shows a number to 15 digits and a time to a thousandth of a second.
TEST_F(SheetView, AnEntryClosedUnchangedLeavesTheCellAsItWas)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    const struct {
        const char* what;
        double value;
        const char* format;
        const char* entry; // as shown
    } cases[] = {
        {"the largest whole number held exactly", 9007199254740991.0, "0", "9.00719925474099E+15"},
        {"a sum of two tenths", 0.1 + 0.2, "", "0.3"},
        {"two thirds", 2.0 / 3, "", "0.666666666666667"},
        {"a time finer than a thousandth of a second", 45366.5 + 0.0004 / 86400, "yyyy-mm-dd hh:mm:ss", "45366.5000000046"},
    };
    const std::function<void()> closings[] = {
        [c] {
            c->editEntry->setFocus();
            QTest::keyClick(c->editEntry, Qt::Key_Return);
        },
        [c] {
            Key(*c, Qt::Key_F2);
            Key(*c, Qt::Key_Return);
        },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& close : closings) {
            ws.SetNumber(2, 2, k.value);
            ws.ChangeFormat({2, 2, 2, 2}, [&](sheet::CellFormat& fmt) { fmt.numberFormat = k.format; });
            ws.SetActiveCell(2, 2);
            ws.SetSelection(2, 2, 2, 2);
            c->Refresh();
            c->ShowSelection();
            c->ss->setFocus();
            EXPECT_EQ(c->editEntry->text().toStdString(), k.entry);
            close();
            EXPECT_EQ(ws.ValueAt(2, 2).number, k.value);
            EXPECT_EQ(ws.Format(2, 2).numberFormat, k.format);
        }
    }
    c->SetModified(false);
}

TEST_F(SheetView, EditBarShowsAndEditsTheActiveCell)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "2");
    ws.SetEntry(1, 2, "=A1*3");
    c->Refresh();
    ws.SetSelection(1, 2, 1, 2);
    ws.SetActiveCell(1, 2);
    c->ShowSelection();
    QApplication::processEvents();
    ASSERT_TRUE(c->EditBar->isVisible()); // shown from the start
    EXPECT_TRUE(f.Item("mnuViewFormulaBar")->isChecked());
    EXPECT_EQ(c->editRef->text(), "B1");
    EXPECT_EQ(c->editEntry->text(), "=A1*3");
    // Enter puts the bar's contents into the cell.
    c->editEntry->setFocus();
    c->editEntry->selectAll();
    QTest::keyClicks(c->editEntry, "=A1*5");
    QTest::keyClick(c->editEntry, Qt::Key_Return);
    EXPECT_EQ(ws.Entry(1, 2), "=A1*5");
    EXPECT_EQ(ws.Text(1, 2), "10");
    // Esc gives back what the cell holds and changes nothing.
    c->editEntry->setFocus();
    QTest::keyClicks(c->editEntry, "99");
    QTest::keyClick(c->editEntry, Qt::Key_Escape);
    EXPECT_EQ(c->editEntry->text(), "=A1*5");
    EXPECT_EQ(ws.Entry(1, 2), "=A1*5");
    // A reference typed into the first box selects that cell.
    c->editRef->setFocus();
    c->editRef->selectAll();
    QTest::keyClicks(c->editRef, "A1");
    QTest::keyClick(c->editRef, Qt::Key_Return);
    EXPECT_EQ(ws.ActiveRow(), 1);
    EXPECT_EQ(ws.ActiveCol(), 1);
    EXPECT_EQ(c->editEntry->text(), "2");
    // View > Formula Bar hides and shows it.
    f.Item("mnuViewFormulaBar")->trigger();
    EXPECT_FALSE(f.Item("mnuViewFormulaBar")->isChecked());
    EXPECT_FALSE(c->EditBar->isVisible());
    f.Item("mnuViewFormulaBar")->trigger();
    EXPECT_TRUE(c->EditBar->isVisible());
}

// While an entry is typed into a cell, the edit bar shows it as it stands after each key, from the
// first key on and from the cell's entry on for F2; Esc gives the bar back what the cell holds, and
// Enter what it holds now.
TEST_F(SheetView, TheEditBarShowsWhatIsTypedIntoACell)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "=2*3");
    c->Refresh();
    ws.SetActiveCell(2, 1);
    c->ShowSelection();
    c->ss->setFocus();
    QString typed;
    for (const QChar ch : QString("=A1+40")) {
        Type(*c, QString(ch));
        typed += ch;
        EXPECT_EQ(c->editEntry->text(), typed);
    }
    EXPECT_FALSE(c->editEntry->isModified()); // the bar mirrors the cell, which takes the entry
    Key(*c, Qt::Key_Return);
    EXPECT_EQ(ws.Entry(2, 1), "=A1+40");
    EXPECT_EQ(ws.Text(2, 1), "46");
    // F2 opens the cell's entry, which the bar shows; typing goes on from there; Esc gives it up.
    ws.SetActiveCell(1, 1);
    c->ShowSelection();
    Key(*c, Qt::Key_F2);
    EXPECT_EQ(c->editEntry->text(), "=2*3");
    Key(*c, Qt::Key_End);
    Type(*c, "0");
    EXPECT_EQ(c->editEntry->text(), "=2*30");
    Key(*c, Qt::Key_Escape);
    EXPECT_EQ(c->editEntry->text(), "=2*3");
    EXPECT_EQ(ws.Entry(1, 1), "=2*3");
    c->SetModified(false);
}

// A span of time typed into a cell, through the cell's editor or the edit bar, is its number of
// days, shown in hours, as the CSV reader reads the same text: 27:15:00 is 1.13541666... days,
// 36:00 one and a half, 36:00:00.5 half a second more; with a minus sign, below zero (-1:30 is
// -0.0625). Formulas compute with them, sums take them, VALUE converts them alike, and the edit
// bar shows each as typed. In a workbook counting its days from 1904 the same. Saved and opened
// again, the same.
TEST_F(SheetView, ASpanOfTimeTypedIsANumberOfDays)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    const struct {
        const char* typed;
        double days;
        const char* shown;
        const char* bar;
    } spans[] = {
        {"27:15:00", (27 * 3600 + 15 * 60) / 86400.0, "27:15:00", "27:15:00"},
        {"36:00", 1.5, "36:00", "36:00:00"},
        {"100:30:15", (100 * 3600 + 30 * 60 + 15) / 86400.0, "100:30:15", "100:30:15"},
        {"-1:30", -0.0625, "-1:30", "-1:30:00"},
        {"36:00:00.5", (36 * 3600 + 0.5) / 86400.0, "36:00:00.5", "36:00:00.5"},
    };
    for (const bool dates1904 : {false, true}) {
        SCOPED_TRACE(dates1904 ? "days from 1904" : "days from 1900");
        ws.Dates1904 = dates1904;
        ws.Clear({1, 1, 12, 3}, 1);
        int row = 1;
        for (const auto& k : spans) {
            SCOPED_TRACE(k.typed);
            ws.SetActiveCell(row, 2);
            c->ShowSelection();
            if (row % 2) { // typed into the cell
                c->ss->setFocus();
                Type(*c, k.typed);
                Key(*c, Qt::Key_Return);
            } else { // typed into the edit bar
                c->editEntry->setFocus();
                c->editEntry->selectAll();
                QTest::keyClicks(c->editEntry, k.typed);
                QTest::keyClick(c->editEntry, Qt::Key_Return);
            }
            ASSERT_EQ(ws.ValueAt(row, 2).kind, sheet::Value::Number);
            EXPECT_DOUBLE_EQ(ws.ValueAt(row, 2).number, k.days);
            // The CSV reader takes the span's hours, minutes and seconds alike (it writes none
            // below zero, and reads none with a sign).
            const bool minus = k.bar[0] == '-';
            EXPECT_EQ(ws.ValueAt(row, 2).number, (minus ? -1 : 1) * sheet::ReadCsvField(k.bar + (minus ? 1 : 0)).value.number)
                << "as the CSV reader reads it";
            EXPECT_EQ(ws.Text(row, 2), k.shown);
            ws.SetActiveCell(row, 2);
            c->ShowSelection();
            EXPECT_EQ(c->editEntry->text().toStdString(), k.bar);
            ws.SetEntry(row, 3, "=B" + std::to_string(row) + "*24");
            ++row;
        }
        EXPECT_DOUBLE_EQ(ws.ValueAt(1, 3).number, 27.25);
        EXPECT_DOUBLE_EQ(ws.ValueAt(2, 3).number, 36);
        EXPECT_DOUBLE_EQ(ws.ValueAt(4, 3).number, -1.5);
        ws.SetEntry(7, 2, "=SUM(B1:B5)");
        ws.SetEntry(8, 2, "=ISNUMBER(B2)");
        ws.SetEntry(9, 2, "=VALUE(\"-1:30\")");
        ws.SetEntry(10, 2, "=VALUE(\"36:00:00.5\")");
        ws.SetEntry(11, 2, "=\"-1:30\"*24");
        EXPECT_DOUBLE_EQ(ws.ValueAt(7, 2).number, spans[0].days + spans[1].days + spans[2].days + spans[3].days + spans[4].days);
        EXPECT_EQ(ws.Text(8, 2), "TRUE");
        EXPECT_EQ(ws.ValueAt(9, 2).number, -0.0625);
        EXPECT_EQ(ws.ValueAt(10, 2).number, ws.ValueAt(5, 2).number);
        EXPECT_EQ(ws.ValueAt(11, 2).number, -1.5);
    }
    frmMDIChild* back = SaveAndOpen(f, "spans.xlsx");
    ASSERT_NE(back, c);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(back->sheet().ValueAt(r, 2).number, ws.ValueAt(r, 2).number);
        EXPECT_EQ(back->sheet().Text(r, 2), ws.Text(r, 2));
    }
    c->SetModified(false);
}

// The name box selects what is typed into it: a cell, a range, whole columns or whole rows (as a
// click on their headings selects them); anything else is refused and selects nothing.
TEST_F(SheetView, NameBoxSelectsCellsRangesColumnsAndRows)
{
    const struct {
        const char* typed;
        std::optional<sheet::Range> selected; // none: refused
    } cases[] = {
        {"B2", sheet::Range{2, 2, 2, 2}},
        {"d4:b2", sheet::Range{2, 2, 4, 4}},
        {"C:C", sheet::Range{1, 3, sheet::kMaxRows, 3}},
        {"$B:$D", sheet::Range{1, 2, sheet::kMaxRows, 4}},
        {"3:3", sheet::Range{3, 1, 3, sheet::kMaxCols}},
        {"5:2", sheet::Range{2, 1, 5, sheet::kMaxCols}},
        {"C", std::nullopt},
        {"Sheet2!A1", std::nullopt},
        {"3:", std::nullopt},
    };
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        ws.SetActiveCell(9, 9);
        c->ShowSelection();
        dialogs.messages.clear();
        c->editRef->setFocus();
        c->editRef->selectAll();
        QTest::keyClicks(c->editRef, k.typed);
        QTest::keyClick(c->editRef, Qt::Key_Return);
        if (!k.selected) {
            EXPECT_EQ(dialogs.last(), "Reference is not valid.");
            EXPECT_EQ(ws.Selection(), (sheet::Range{9, 9, 9, 9}));
            continue;
        }
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
        EXPECT_EQ(ws.Selection(), *k.selected);
        const QModelIndexList shown = c->ss->selectionModel()->selectedIndexes();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.size(), (k.selected->r2 - k.selected->r1 + 1) * (k.selected->c2 - k.selected->c1 + 1));
    }
}

// A message or a dialog that closes gives the keyboard back to the window it stood over, as a
// window manager would: the sheet, or the dialog a refusal keeps open. (The offscreen platform,
// like an X display without a window manager, activates no window of its own accord.)
TEST_F(SheetView, AfterAMessageOrADialogTheKeyboardIsBackInTheSheet)
{
    // Real message windows, each closed a moment after it shows.
    struct Shown : test::FakeDialogs {
        void message(QWidget* owner, const QString& text) override
        {
            messages.push_back(text.toStdString());
            Message m(text, owner);
            QTimer::singleShot(20, &m, [&m] { m.accept(); });
            m.exec();
        }
    } shown;
    SetDialogService(&shown);
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    const struct {
        const char* what;
        const char* command;
        std::function<void(QDialog&)> answer; // none: the command shows a message only
    } cases[] = {
        {"a message", "mnuEditPast", nullptr},
        {"a dialog", "mnuInsertName", [](QDialog& d) { d.findChild<QComboBox*>("txtName")->setEditText("Fine"); }},
        {"a refusal over a dialog kept open", "mnuFormatSheetProperties",
         [](QDialog& d) { d.findChild<QLineEdit*>("txtSheetName")->setText("Bad/Name"); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        f.activateWindow();
        c->ss->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), c->ss);
        QApplication::clipboard()->clear();
        shown.messages.clear();
        QWidget* keptOpenWith = nullptr; // the window with the keyboard after the refusal
        bool keptOpen = false;
        if (k.answer)
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(d, nullptr);
                k.answer(*d);
                d->accept();
                keptOpen = d->isVisible();
                keptOpenWith = QApplication::activeWindow();
                if (keptOpen) {
                    EXPECT_EQ(keptOpenWith, d);
                    d->reject();
                }
            });
        f.Item(k.command)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(shown.messages.size(), std::string(k.what) == "a dialog" ? 0u : 1u);
        EXPECT_EQ(QApplication::activeWindow(), &f);
        EXPECT_EQ(QApplication::focusWidget(), c->ss);
    }
    SetDialogService(&dialogs);
}

// The row and column of the cell painted at a point of the sheet's view (in its coordinates),
// by whichever view is on top there.
std::pair<int, int> CellAt(QTableView* ss, QPoint at)
{
    // The viewport of a table view under the point (a layer over the cells belongs to it).
    QWidget* w = ss->childAt(at);
    QTableView* view = nullptr;
    for (; w && !view; w = w->parentWidget()) {
        auto* v = qobject_cast<QTableView*>(w->parentWidget());
        if (v && v->viewport() == w)
            view = v;
    }
    if (!view)
        return {-1, -1};
    const QModelIndex i = view->indexAt(view->viewport()->mapFrom(ss, at));
    return {i.row() + 1, i.column() + 1};
}

TEST_F(SheetView, FrozenPanesStayWhileTheSheetScrolls)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    for (int r = 1; r <= 300; ++r)
        for (int col = 1; col <= 30; ++col)
            ws.SetEntry(r, col, sheet::RefText(r, col));
    c->Refresh();
    // C5: rows 1-4 and columns A-B.
    ws.SetSelection(5, 3, 5, 3);
    ws.SetActiveCell(5, 3);
    c->ShowSelection();
    f.FormatMenuOpening();
    f.Item("mnuFormatFreezePanes")->trigger();
    EXPECT_EQ(std::make_tuple(ws.FirstFrozenRow, ws.FrozenRows, ws.FirstFrozenCol, ws.FrozenCols), std::make_tuple(1, 4, 1, 2));
    f.FormatMenuOpening();
    EXPECT_EQ(f.Item("mnuFormatFreezePanes")->text(), "Un&freeze Panes");
    QApplication::processEvents();
    QTableView* ss = c->ss;
    const QRect vp = ss->viewport()->geometry();
    const int rowH = ss->rowHeight(0), colW = ss->columnWidth(0);
    const QPoint topLeft = vp.topLeft() + QPoint(colW / 2, rowH / 2);           // A1
    const QPoint belowTop = vp.topLeft() + QPoint(colW * 2 + colW / 2, rowH * 4 + rowH / 2); // first scrolling cell
    EXPECT_EQ(CellAt(ss, topLeft), std::make_pair(1, 1));
    EXPECT_EQ(CellAt(ss, belowTop), std::make_pair(5, 3));
    // Scrolled down and right, rows 1-4 stay at the top and columns A-B at the left.
    ss->verticalScrollBar()->setValue(200);
    ss->horizontalScrollBar()->setValue(15);
    QApplication::processEvents();
    EXPECT_EQ(CellAt(ss, topLeft), std::make_pair(1, 1));
    EXPECT_EQ(CellAt(ss, vp.topLeft() + QPoint(colW / 2, rowH * 3 + rowH / 2)), std::make_pair(4, 1));
    const auto top = CellAt(ss, vp.topLeft() + QPoint(colW * 2 + colW / 2, rowH / 2));
    EXPECT_EQ(top.first, 1);
    EXPECT_GT(top.second, 10); // a frozen row scrolls sideways with the sheet
    const auto left = CellAt(ss, vp.topLeft() + QPoint(colW / 2, rowH * 4 + rowH / 2));
    EXPECT_EQ(left.second, 1);
    EXPECT_GT(left.first, 150);
    const auto body = CellAt(ss, belowTop);
    EXPECT_GT(body.first, 150);
    EXPECT_GT(body.second, 10);
    // The keys move the active cell far away: the frozen cells stay.
    c->ShowSelection();
    ss->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(ss, Qt::Key_PageDown);
        QTest::keyClick(ss, Qt::Key_Right);
    }
    QApplication::processEvents();
    EXPECT_EQ(CellAt(ss, topLeft), std::make_pair(1, 1));
    EXPECT_EQ(CellAt(ss, vp.topLeft() + QPoint(colW / 2, rowH * 3 + rowH / 2)), std::make_pair(4, 1));
    EXPECT_EQ(CellAt(ss, vp.topLeft() + QPoint(colW * 2 + colW / 2, rowH / 2)).first, 1);
    EXPECT_EQ(CellAt(ss, vp.topLeft() + QPoint(colW / 2, rowH * 4 + rowH / 2)).second, 1);
    // Back up to the first scrolling row: it shows just under the frozen rows.
    const QModelIndex first = c->model().index(4, 2);
    ss->setCurrentIndex(first);
    QApplication::processEvents();
    EXPECT_EQ(CellAt(ss, belowTop), std::make_pair(5, 3));
    // Kept in the workbook file and frozen again when it is opened.
    frmMDIChild* again = SaveAndOpen(f, "frozen.xlsx");
    ASSERT_NE(again, c);
    EXPECT_EQ(std::make_tuple(again->sheet().FrozenRows, again->sheet().FrozenCols), std::make_tuple(4, 2));
    QApplication::processEvents();
    again->ss->verticalScrollBar()->setValue(100);
    QApplication::processEvents();
    EXPECT_EQ(CellAt(again->ss, again->ss->viewport()->geometry().topLeft() + QPoint(colW / 2, rowH / 2)), std::make_pair(1, 1));
    f.mdi->setActiveSubWindow(f.mdi->subWindowList().front());
    ASSERT_EQ(f.ActiveChild(), c);
    // A zoom resizes every line: the frozen views follow.
    test::TypeZoom(f, "150%");
    ASSERT_NE(c->page().frozenTop, nullptr);
    EXPECT_EQ(c->page().frozenTop->rowHeight(0), ss->rowHeight(0));
    EXPECT_EQ(c->page().frozenLeft->columnWidth(0), ss->columnWidth(0));
    EXPECT_EQ(c->page().frozenTop->height(), 4 * ss->rowHeight(0));
    EXPECT_GT(ss->rowHeight(0), rowH);
    test::TypeZoom(f, "100%");

    // Unfreeze: both counts 0 and the sheet scrolls as one.
    f.FormatMenuOpening();
    f.Item("mnuFormatFreezePanes")->trigger();
    EXPECT_EQ(std::make_pair(ws.FrozenRows, ws.FrozenCols), std::make_pair(0, 0));
    EXPECT_EQ(c->page().frozenTop, nullptr);
    ss->verticalScrollBar()->setValue(200);
    QApplication::processEvents();
    EXPECT_GT(CellAt(ss, topLeft).first, 150);
    // Whole columns C:D freeze from C: columns A-B are out of view meanwhile.
    ws.SetSelection(1, 3, sheet::kMaxRows, 4);
    f.FormatMenuOpening();
    f.Item("mnuFormatFreezePanes")->trigger();
    EXPECT_EQ(std::make_pair(ws.FirstFrozenCol, ws.FrozenCols), std::make_pair(3, 2));
    EXPECT_EQ(ws.FrozenRows, 0);
    ss->horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_EQ(CellAt(ss, vp.topLeft() + QPoint(colW / 2, rowH * 4)).second, 3);
    EXPECT_EQ(ss->horizontalScrollBar()->minimum(), 2);
    frmMDIChild* cols = SaveAndOpen(f, "columns.xlsx");
    EXPECT_EQ(std::make_tuple(cols->sheet().FirstFrozenCol, cols->sheet().FrozenCols), std::make_tuple(3, 2));
    // A block of cells freezes nothing.
    f.mdi->setActiveSubWindow(f.mdi->subWindowList().front());
    f.FormatMenuOpening();
    f.Item("mnuFormatFreezePanes")->trigger(); // unfreeze
    ws.SetSelection(2, 2, 4, 4);
    f.FormatMenuOpening();
    f.Item("mnuFormatFreezePanes")->trigger();
    EXPECT_EQ(dialogs.last(), "Cannot fix cells or freeze panes based on the current selection.");
    EXPECT_EQ(std::make_pair(ws.FrozenRows, ws.FrozenCols), std::make_pair(0, 0));
}

// The height of the ink (non-white rows of pixels) of a cell as the view paints it.
int InkHeight(frmMDIChild& c, int row, int col)
{
    const QImage img = c.ss->viewport()->grab().toImage();
    const QRect r = c.ss->visualRect(c.model().index(row - 1, col - 1)).adjusted(2, 1, -2, -1);
    const qreal ratio = img.devicePixelRatio();
    int top = -1, bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel((QPointF(x, y) * ratio).toPoint())) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return top < 0 ? 0 : bottom - top + 1;
}

TEST_F(SheetView, DefaultFontIsTheFontOfCellsWithoutTheirOwn)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    c->ss->verticalHeader()->setDefaultSectionSize(40);
    c->ss->horizontalHeader()->setDefaultSectionSize(120);
    ws.SetEntry(1, 1, "Hg");
    ws.SetEntry(1, 2, "Hg");
    ws.ChangeFormat({1, 2, 1, 2}, [](sheet::CellFormat& x) { x.fontSize = 8 * 20; });
    ws.SetActiveCell(10, 5); // the selection's colour lies away from the cells looked at
    ws.SetSelection(10, 5, 10, 5);
    c->ShowSelection();
    c->Refresh();
    QApplication::processEvents();
    const int plain = InkHeight(*c, 1, 1);
    ASSERT_GT(plain, 0);
    const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    AnswerNextDialog([&](QDialog& d) {
        Find<QComboBox>(d, "fontName")->setEditText(family);
        Find<QComboBox>(d, "fontSize")->setEditText("20");
        Find<QCheckBox>(d, "chkBold")->setChecked(true);
    });
    f.Item("mnuFormatDefaultFont")->trigger();
    EXPECT_EQ(ws.DefaultFont.name, family.toStdString());
    EXPECT_EQ(ws.DefaultFont.size, 400);
    EXPECT_TRUE(ws.DefaultFont.bold);
    EXPECT_TRUE(ws.Format(1, 1).plain()); // no cell got a font of its own
    QApplication::processEvents();
    // A1 paints larger in the default font; B1 keeps its own size, bold from the default.
    EXPECT_GT(InkHeight(*c, 1, 1), plain * 3 / 2);
    EXPECT_LE(InkHeight(*c, 1, 2), plain + 1);
    const QFont a1 = c->model().data(c->model().index(0, 0), Qt::FontRole).value<QFont>();
    EXPECT_EQ(a1.family(), family);
    EXPECT_DOUBLE_EQ(a1.pointSizeF(), 20);
    EXPECT_TRUE(a1.bold());
    EXPECT_EQ(f.miFontSize->currentText(), "20"); // the boxes show the active cell's font
    // Kept in the workbook file.
    frmMDIChild* again = SaveAndOpen(f, "font.xlsx");
    EXPECT_TRUE(again->sheet().DefaultFont == ws.DefaultFont);
    // A size that is no size is refused, the dialog kept open for a correction, and changes nothing.
    bool keptOpen = false;
    AnswerNextDialog([](QDialog& d) { Find<QComboBox>(d, "fontSize")->setEditText("0"); }, &keptOpen);
    f.Item("mnuFormatDefaultFont")->trigger();
    EXPECT_EQ(dialogs.last(), "The font size must be a number from 1 to 409.");
    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(again->sheet().DefaultFont.size, 400);
}

// The page size of each page of a PDF file: its media boxes' widths and heights.
std::vector<std::pair<double, double>> PdfPageSizes(const std::string& pdf)
{
    std::vector<std::pair<double, double>> out;
    static const QRegularExpression box("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]");
    const QString text = QString::fromLatin1(QByteArray::fromStdString(pdf));
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out.emplace_back(m.captured(3).toDouble() - m.captured(1).toDouble(), m.captured(4).toDouble() - m.captured(2).toDouble());
    }
    return out;
}

TEST_F(SheetView, PageSetupReachesThePrintAndTheFile)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1, "Seat\tRounds\n1\t100\n2\t200");
    dialogs.pageOrientation = QPageLayout::Landscape;
    f.Item("mnuFilePageSetup")->trigger();
    EXPECT_EQ(dialogs.pageSetups, 1);
    EXPECT_TRUE(ws.Page.landscape);
    EXPECT_TRUE(ws.Modified);
    // Saved: the print dialog suggests a PDF file beside the workbook, with its name.
    frmMDIChild* book = SaveAndOpen(f, "book.xlsx");
    EXPECT_TRUE(book->sheet().Page.landscape);
    EXPECT_DOUBLE_EQ(book->sheet().Page.left, ws.Page.left);
    EXPECT_DOUBLE_EQ(book->sheet().Page.top, ws.Page.top);
    const std::string pdf = std::filesystem::path(book->sheet().TableName).replace_extension(".pdf").string();
    EXPECT_EQ(std::filesystem::path(pdf).parent_path(), dir);
    dialogs.printPdf = QString::fromStdString(pdf);
    f.Item("mnuFilePrint")->trigger();
    ASSERT_EQ(dialogs.printDialogs, 1);
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a printer is installed: the dialog suggests no PDF file";
    EXPECT_EQ(dialogs.suggested.back(), pdf);
    const auto sizes = PdfPageSizes(ReadAll(pdf));
    ASSERT_FALSE(sizes.empty());
    for (const auto& [w, h] : sizes)
        EXPECT_GT(w, h); // landscape pages
    // Portrait again: the next print is upright; a new workbook suggests the data folder.
    dialogs.pageOrientation = QPageLayout::Portrait;
    f.Item("mnuFilePageSetup")->trigger();
    EXPECT_FALSE(book->sheet().Page.landscape);
    f.Item("mnuFilePrint")->trigger();
    for (const auto& [w, h] : PdfPageSizes(ReadAll(pdf)))
        EXPECT_LT(w, h);
    f.NewSheetWindow();
    f.Item("mnuFilePrint")->trigger();
    EXPECT_EQ(dialogs.suggested.back(), (dir / (f.ActiveChild()->windowTitle().toStdString() + ".pdf")).string());
}

// Sorting as other spreadsheets sort: formulas outside the sorted cells keep naming the addresses
// they named; a formula within them moves with its row as a copy of it.
TEST_F(SheetView, SortByThreeKeysLeavesReferencesAtTheirAddresses)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1,
                 "b\t2\tq\n"
                 "a\t1\tz\n"
                 "b\t2\tp\n"
                 "a\t3\ty\n"
                 "b\t5\tx");
    ws.SetEntry(1, 5, "=C1");          // E1 names C1, D2 names B3
    ws.SetEntry(2, 4, "=B3*10");
    ws.SetEntry(7, 1, "=SUM(B1:B5)");  // a range over the whole block
    ws.SetSelection(1, 1, 5, 3);
    c->ShowSelection();
    AnswerNextDialog([](QDialog& d) {
        ASSERT_TRUE(Find<QRadioButton>(d, "optByRows")->isChecked());
        auto pick = [&](const char* key, const char* item, const char* order, int o) {
            QComboBox* k = Find<QComboBox>(d, key);
            k->setCurrentIndex(k->findText(item));
            Find<QComboBox>(d, order)->setCurrentIndex(o);
        };
        pick("cboKey1", "Column A", "cboOrder1", 0);
        pick("cboKey2", "Column B", "cboOrder2", 1);
        pick("cboKey3", "Column C", "cboOrder3", 0);
    });
    f.Item("mnuEditSort")->trigger();
    EXPECT_EQ(ws.CopyText({1, 1, 5, 3}), "a\t3\ty\r\na\t1\tz\r\nb\t5\tx\r\nb\t2\tp\r\nb\t2\tq\r\n");
    EXPECT_EQ(ws.Entry(1, 5), "=C1"); // what C1 holds now
    EXPECT_EQ(ws.Text(1, 5), "y");
    EXPECT_EQ(ws.Entry(2, 4), "=B3*10");
    EXPECT_EQ(ws.Text(2, 4), "50");
    EXPECT_EQ(ws.Text(7, 1), "13");
    // By columns: the key is a row.
    ws.Clear({1, 1, 20, 20}, 1);
    ws.PasteText(1, 1, "3\t1\t2\nc\ta\tb");
    ws.SetEntry(4, 1, "=B2");
    ws.SetSelection(1, 1, 2, 3);
    c->ShowSelection();
    AnswerNextDialog([](QDialog& d) {
        Find<QRadioButton>(d, "optByColumns")->setChecked(true);
        QComboBox* k = Find<QComboBox>(d, "cboKey1");
        k->setCurrentIndex(k->findText("Row 1"));
        Find<QComboBox>(d, "cboOrder1")->setCurrentIndex(1);
    });
    f.Item("mnuEditSort")->trigger();
    EXPECT_EQ(ws.CopyText({1, 1, 2, 3}), "3\t2\t1\r\nc\tb\ta\r\n");
    EXPECT_EQ(ws.Entry(4, 1), "=B2");
    EXPECT_EQ(ws.Text(4, 1), "b");
    // The toolbar's sort: the rows by the first column; a formula of a sorted row goes with it,
    // naming its own row's cell.
    ws.Clear({1, 1, 20, 20}, 1);
    ws.PasteText(1, 1, "2\tb\n1\ta");
    ws.SetEntry(1, 3, "=A1*10");
    ws.SetEntry(2, 3, "=A2*10+0.5");
    ws.SetSelection(1, 1, 2, 3);
    c->ShowSelection();
    f.BBarCommand("SortA");
    EXPECT_EQ(ws.CopyText({1, 1, 2, 2}), "1\ta\r\n2\tb\r\n");
    EXPECT_EQ(ws.Entry(1, 3), "=A1*10+0.5");
    EXPECT_EQ(ws.Text(1, 3), "10.5");
    EXPECT_EQ(ws.Entry(2, 3), "=A2*10");
    EXPECT_EQ(ws.Text(2, 3), "20");
}

TEST_F(SheetView, HelpMenuOpensFunctionsContentsAndSearch)
{
    // The program folder with the shipped help pages.
    const std::filesystem::path app = dir / "app";
    std::filesystem::create_directories(app);
    std::filesystem::copy(std::filesystem::path(KELVANE_SOURCE_DIR) / "data/shipped/help", app / "help");
    State().AppFolder = app;
    std::vector<std::string> opened;
    SetHelpOpener([&](const QString& path) {
        opened.push_back(QFileInfo(path).fileName().toStdString());
        return true;
    });
    MainFrame& f = Frame();
    for (const auto& [key, caption] : {std::pair{"Help", "Screen &Help"}, std::pair{"Functions", "Functions"},
                                       std::pair{"miHContents", "&Contents"}, std::pair{"miHSearch", "&Search"}}) {
        ASSERT_NE(f.Item(key), nullptr) << key;
        EXPECT_EQ(f.Item(key)->text(), caption);
        EXPECT_TRUE(f.Item(key)->isEnabled()); // no worksheet needed
    }
    EXPECT_EQ(f.Item("miHContents")->toolTip(), "Help Contents");
    f.Item("Functions")->trigger();
    f.Item("miHContents")->trigger();
    f.Item("Help")->trigger();
    EXPECT_EQ(opened, (std::vector<std::string>{"functions.html", "index.html", "spreadsheet.html"}));
    // Search: the pages holding the words, the one chosen opens.
    QStringList found;
    AnswerNextDialog([&](QDialog& d) {
        Find<QLineEdit>(d, "txtSearch")->setText("worksheet functions");
        Find<QPushButton>(d, "cmdFind")->click();
        QListWidget* list = Find<QListWidget>(d, "lstPages");
        for (int i = 0; i < list->count(); ++i)
            found << list->item(i)->text();
        list->setCurrentRow(found.indexOf("Worksheet functions"));
    });
    f.Item("miHSearch")->trigger();
    EXPECT_TRUE(found.contains("Worksheet functions")) << found.join(", ").toStdString();
    EXPECT_EQ(opened.back(), "functions.html");
    // Words no page holds find nothing, and nothing opens.
    EXPECT_TRUE(SearchHelpPages(QString::fromStdString((app / "help").string()), "zzqqxx nowhere").empty());
    EXPECT_TRUE(SearchHelpPages(QString::fromStdString((app / "help").string()), "  ").empty());
}

TEST_F(SheetView, FunctionsPageListsWhatTheEvaluatorKnows)
{
    // The shipped page is the one made from the evaluator's table.
    const std::filesystem::path page = std::filesystem::path(KELVANE_SOURCE_DIR) / "data/shipped/help/functions.html";
    const std::string made = FunctionsHelpPage();
    if (ReadAll(page) != made) {
        std::ofstream(std::filesystem::path(dir).parent_path() / "functions.html") << made;
        ADD_FAILURE() << "data/shipped/help/functions.html differs from FunctionsHelpPage(): the page made is in "
                      << (std::filesystem::path(dir).parent_path() / "functions.html");
    }
    // Every function listed evaluates, on the example cells the page shows, to what its example
    // says.
    sheet::Worksheet ws;
    for (const sheet::ExampleCell& c : sheet::FunctionExampleCells()) {
        const auto rc = sheet::ParseRef(c.ref);
        ASSERT_TRUE(rc) << c.ref;
        ws.SetEntry(rc->first, rc->second, c.entry);
        EXPECT_NE(made.find(std::string("<td>") + c.entry + "</td>"), std::string::npos) << c.ref;
    }
    const int col = ws.UsedCols() + 1;
    int row = 1;
    for (const sheet::SheetFunction& fn : sheet::SheetFunctions()) {
        SCOPED_TRACE(fn.name);
        EXPECT_NE(made.find(std::string("<code>") + fn.name + "("), std::string::npos);
        ws.SetFormula(row, col, fn.example);
        EXPECT_EQ(ws.Text(row, col), fn.result) << fn.example;
        ++row;
    }
    // A name not in the table is no function.
    for (const char* other : {"IFS(1,2,3)", "SUMXMY2(2,3)", "SUMX(1)", "LOG(2)"}) {
        ws.SetFormula(row, col, other);
        EXPECT_EQ(ws.Text(row, col), "#NAME?") << other;
        ++row;
    }
}

TEST_F(SheetView, SmallTextsOfTheFormattingBar)
{
    MainFrame& f = Frame();
    EXPECT_EQ(f.Tool("EBar", "Across")->toolTip(), "Center Across Cells");
    for (const char* k : {"Currency Style", "Percent Style", "Comma Style"}) {
        EXPECT_EQ(f.Tool("EBar", k)->text(), k);
        EXPECT_EQ(f.Tool("EBar", k)->toolTip(), k);
    }
}

// In general alignment a number stands right, a logical value or an error in the middle and a
// text left; a cell's own alignment wins over all of them.
TEST_F(SheetView, GeneralAlignmentFollowsTheKindOfValue)
{
    sheet::Worksheet ws;
    ws.SetNumber(1, 1, 12);
    ws.SetLogical(1, 2, true);
    ws.SetFormula(1, 3, "=1/0");
    ws.SetText(1, 4, "win");
    ws.SetFormula(1, 5, "=A1>5");
    ws.SetLogical(1, 6, false);
    sheet::CellFormat left;
    left.hAlign = sheet::kAlignLeft;
    ws.SetFormat(1, 6, left);
    sheet::SheetModel m(ws);
    const Qt::Alignment expected[] = {Qt::AlignRight,   Qt::AlignHCenter, Qt::AlignHCenter,
                                      Qt::AlignLeft,    Qt::AlignHCenter, Qt::AlignLeft};
    for (int c = 0; c < 6; ++c) {
        const auto a = m.data(m.index(0, c), Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(a & Qt::AlignHorizontal_Mask, expected[c]) << "column " << c;
    }
}

TEST_F(SheetView, LinesFollowInsertedAndDeletedRowsAndColumns)
{
    struct Case {
        const char* what;
        bool rows;
        int at, count; // count < 0: deleted
        std::vector<int> breaks, hidden;
        std::optional<std::pair<int, int>> titles;
        int firstFrozen, frozen;
    };
    // Before: breaks at 5 and 10, line 7 hidden, titles 3-4, lines 2-4 frozen.
    const Case cases[] = {
        {"rows inserted at the first frozen row", true, 2, 2, {7, 12}, {9}, std::pair{5, 6}, 4, 3},
        {"rows inserted within the frozen rows", true, 3, 1, {6, 11}, {8}, std::pair{4, 5}, 2, 4},
        {"rows inserted below all", true, 20, 3, {5, 10}, {7}, std::pair{3, 4}, 2, 3},
        {"rows deleted over the hidden row and a break", true, 5, -3, {7}, {}, std::pair{3, 4}, 2, 3},
        {"rows deleted over the titles", true, 3, -2, {3, 8}, {5}, std::nullopt, 2, 1},
        {"rows deleted over every frozen row", true, 1, -4, {6}, {3}, std::nullopt, 1, 0},
        {"columns inserted", false, 1, 1, {6, 11}, {8}, std::pair{4, 5}, 3, 3},
        {"columns deleted", false, 6, -1, {5, 9}, {6}, std::pair{3, 4}, 2, 3},
    };
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        sheet::Worksheet& ws = c->sheet();
        ws = sheet::Worksheet{};
        (k.rows ? ws.RowBreaks : ws.ColBreaks) = {5, 10};
        (k.rows ? ws.HiddenRows : ws.HiddenCols) = {7};
        (k.rows ? ws.PrintTitleRows : ws.PrintTitleCols) = std::pair{3, 4};
        (k.rows ? ws.FirstFrozenRow : ws.FirstFrozenCol) = 2;
        (k.rows ? ws.FrozenRows : ws.FrozenCols) = 3;
        c->page().ApplyOptions();
        const int n = std::abs(k.count);
        // Through the menus: rows or columns selected, then Insert or Delete.
        if (k.rows)
            ws.SetSelection(k.at, 1, k.at + n - 1, sheet::kMaxCols);
        else
            ws.SetSelection(1, k.at, sheet::kMaxRows, k.at + n - 1);
        if (k.count > 0) {
            f.InsertMenuOpening();
            f.Item(k.rows ? "mnuInsertRows" : "mnuInsertColumns")->trigger();
        } else {
            f.EditMenuOpening();
            ASSERT_EQ(f.Item("mnuEditDelete")->text(), k.rows ? "&Delete Rows" : "&Delete Columns");
            f.Item("mnuEditDelete")->trigger();
        }
        EXPECT_EQ(k.rows ? ws.RowBreaks : ws.ColBreaks, k.breaks);
        EXPECT_EQ(k.rows ? ws.HiddenRows : ws.HiddenCols, k.hidden);
        EXPECT_EQ(k.rows ? ws.PrintTitleRows : ws.PrintTitleCols, k.titles);
        EXPECT_EQ(k.rows ? ws.FirstFrozenRow : ws.FirstFrozenCol, k.firstFrozen);
        EXPECT_EQ(k.rows ? ws.FrozenRows : ws.FrozenCols, k.frozen);
        // The view hides the lines the sheet hides now.
        for (int line = 1; line <= 15; ++line) {
            const bool hidden = std::find(k.hidden.begin(), k.hidden.end(), line) != k.hidden.end();
            EXPECT_EQ(k.rows ? c->ss->isRowHidden(line - 1) : c->ss->isColumnHidden(line - 1), hidden) << line;
        }
    }
}

} // namespace
} // namespace kel
