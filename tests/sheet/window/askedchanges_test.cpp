// Spreadsheet window commands that change only what the user asked, driven through the window's
// own commands: Define Name shows and keeps each scope's own definition, opening a workbook that
// is open already brings its window forward, Ctrl+End goes to the last used cell, and the chart
// window of pasted data stands beside the spreadsheet window and outlives Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/mainframe_parts.h"
#include "sheet/window/sheetmodel.h"
#include "tests/sheet/window/sheetframefixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class AskedChanges : public test::SheetFrameTest {
protected:
    AskedChanges() : SheetFrameTest("asked") {}
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<DiDoraz*>(w))
                w->close();
        QApplication::processEvents();
        SheetFrameTest::TearDown();
    }
};

// The Define Name dialog, answered step by step: each step sets the name box or the scope; what
// the "Refers to" box shows after each step is kept; then the box gets `typed` (when given) and
// the dialog is accepted.
struct NameStep {
    const char* name = nullptr;  // typed into the name box
    const char* scope = nullptr; // chosen in the scope box
};

std::vector<std::string> AnswerDefineName(MainFrame& f, const std::vector<NameStep>& steps, const char* typed)
{
    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no dialog";
        auto* names = d->findChild<QComboBox*>("txtName");
        auto* scope = d->findChild<QComboBox*>("cboScope");
        auto* refers = d->findChild<QLineEdit*>("txtRefersTo");
        for (const NameStep& s : steps) {
            if (s.name)
                names->setEditText(s.name);
            if (s.scope)
                scope->setCurrentIndex(scope->findText(s.scope));
            shown.push_back(scope->currentText().toStdString() + ": " + refers->text().toStdString());
        }
        if (typed)
            refers->setText(typed);
        d->accept();
        if (d->isVisible()) { // refused: say so, and leave
            shown.push_back("kept open");
            d->reject();
        }
    });
    f.MenuCommand("mnuInsertName");
    return shown;
}

// A workbook name L of Sheet1!$B$1 and Sheet2's own L of Sheet2!$A$1; a cell of Sheet2 uses its
// own L. Choosing L and then a scope shows that scope's own definition, an empty box where it has
// none; OK with the box as shown changes nothing; an edit changes the chosen scope's name only.
TEST_F(AskedChanges, DefineNameShowsAndKeepsEachScopesOwnDefinition)
{
    const struct {
        const char* what;
        std::vector<NameStep> steps;
        std::vector<std::string> shown;
        const char* typed;
        double used;               // Sheet2!C1, =L*2 (Sheet2's own L)
        std::string bookL, ownL;   // the two names' definitions after
        bool sheet1Own = false;    // Sheet1 came to have a name L of its own
        bool changes = true;       // the workbook was changed
    } cases[] = {
        {"every scope in turn, OK as shown",
         {{"L", nullptr}, {nullptr, "Sheet2"}, {nullptr, "Sheet1"}, {nullptr, "Workbook"}, {nullptr, "Sheet2"}},
         {"Workbook: Sheet1!$B$1", "Sheet2: Sheet2!$A$1", "Sheet1: ", "Workbook: Sheet1!$B$1", "Sheet2: Sheet2!$A$1"},
         nullptr, 14, "Sheet1!$B$1", "Sheet2!$A$1", false, false},
        {"the workbook's, OK as shown", {{"L", nullptr}}, {"Workbook: Sheet1!$B$1"}, nullptr, 14, "Sheet1!$B$1", "Sheet2!$A$1",
         false, false},
        {"a scope without one, OK with the box empty",
         {{"L", nullptr}, {nullptr, "Sheet1"}}, {"Workbook: Sheet1!$B$1", "Sheet1: "}, nullptr, 14, "Sheet1!$B$1", "Sheet2!$A$1",
         false, false},
        {"Sheet2's edited", {{"L", nullptr}, {nullptr, "Sheet2"}}, {"Workbook: Sheet1!$B$1", "Sheet2: Sheet2!$A$1"},
         "Sheet2!$A$2", 100, "Sheet1!$B$1", "Sheet2!$A$2"},
        {"the workbook's edited", {{"L", nullptr}}, {"Workbook: Sheet1!$B$1"}, "Sheet1!$B$2", 14, "Sheet1!$B$2", "Sheet2!$A$1"},
        {"Sheet1's own made", {{"L", nullptr}, {nullptr, "Sheet1"}}, {"Workbook: Sheet1!$B$1", "Sheet1: "}, "Sheet1!$B$2", 14,
         "Sheet1!$B$1", "Sheet2!$A$1", true},
        // A name no scope has keeps the selection in the box whatever the scope.
        {"a new name", {{"M", nullptr}, {nullptr, "Sheet2"}}, {"Workbook: Sheet1!$D$4", "Sheet2: Sheet1!$D$4"}, nullptr, 14,
         "Sheet1!$B$1", "Sheet2!$A$1"},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* c = Sheet(f);
        sheet::Worksheet& one = c->sheet();
        sheet::Worksheet& two = c->InsertSheet(1).ws;
        c->SetActiveIndex(0);
        one.SetEntry(1, 2, "100");
        one.SetEntry(2, 2, "300");
        two.SetEntry(1, 1, "7");
        two.SetEntry(2, 1, "50");
        ASSERT_TRUE(one.DefineName("L", {1, 2, 1, 2}, true));
        ASSERT_TRUE(two.DefineName("L", {1, 1, 1, 1}, false));
        two.SetEntry(1, 3, "=L*2");
        ASSERT_DOUBLE_EQ(two.ValueAt(1, 3).number, 14);
        one.SetSelection(4, 4, 4, 4);
        c->ShowSelection();
        c->SetModified(false);

        EXPECT_EQ(AnswerDefineName(f, k.steps, k.typed), k.shown);
        EXPECT_DOUBLE_EQ(two.ValueAt(1, 3).number, k.used);
        const auto book = one.Names().find({true, "L"});
        ASSERT_NE(book, one.Names().end());
        EXPECT_EQ(sheetwin::NameRefText(one.Name, book->second.range).toStdString(), k.bookL);
        const auto own = two.Names().find({false, "L"});
        ASSERT_NE(own, two.Names().end());
        EXPECT_EQ(sheetwin::NameRefText(own->second.sheet.empty() ? two.Name : own->second.sheet, own->second.range).toStdString(),
                  k.ownL);
        EXPECT_EQ(one.Names().count({false, "L"}), k.sheet1Own ? 1u : 0u);
        // Nothing asked for, nothing changed: the workbook is not even marked changed.
        EXPECT_EQ(c->Modified(), k.changes);
        // A new name is the chosen scope's, over the selection.
        const auto made = two.Names().find({false, "M"});
        EXPECT_EQ(made != two.Names().end(), std::string(k.what) == "a new name");
        if (made != two.Names().end()) {
            EXPECT_EQ(sheetwin::NameRefText(made->second.sheet, made->second.range).toStdString(), "Sheet1!$D$4");
        }
        c->SetModified(false);
        f.mdi->currentSubWindow()->close();
        QApplication::processEvents();
    }
}

// File > Open of a workbook that a window holds already, by any spelling of its path, brings that
// window forward as it is (an edit not yet saved stays); no second window comes over the file.
TEST_F(AskedChanges, OpeningAnOpenWorkbookBringsItsWindowForward)
{
    fs::create_directories(dir / "sub");
    fs::create_directory_symlink(dir, dir / "link");
    MainFrame& f = Frame();
    frmMDIChild* held = Sheet(f);
    held->sheet().SetEntry(1, 1, "saved");
    dialogs.savePath = QString::fromStdString((dir / "book.xlsx").string());
    f.MenuCommand("mnuFileSaveAs");
    ASSERT_TRUE(fs::exists(dir / "book.xlsx"));
    held->sheet().SetEntry(2, 1, "typed since");
    const struct {
        const char* what;
        fs::path path;
        bool minimised;
    } cases[] = {
        {"its path", dir / "book.xlsx", false},
        {"through a folder and back", dir / "sub" / ".." / "book.xlsx", false},
        {"through a link", dir / "link" / "book.xlsx", false},
        {"while minimised", dir / "book.xlsx", true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* other = Sheet(f);
        ASSERT_EQ(f.ActiveChild(), other);
        for (QMdiSubWindow* s : f.mdi->subWindowList())
            if (s->widget() == held && k.minimised)
                s->showMinimized();
        const auto windows = f.mdi->subWindowList().size();
        dialogs.openPath = QString::fromStdString(k.path.string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        EXPECT_EQ(f.ActiveChild(), held);
        EXPECT_EQ(f.mdi->subWindowList().size(), windows);
        EXPECT_FALSE(f.mdi->currentSubWindow()->isMinimized());
        EXPECT_EQ(held->sheet().Entry(2, 1), "typed since");
        EXPECT_TRUE(held->Modified());
        EXPECT_TRUE(dialogs.messages.empty());
        for (QMdiSubWindow* s : f.mdi->subWindowList())
            if (s->widget() == other)
                s->close();
        QApplication::processEvents();
    }
    // Another file opens in a window of its own, and the saved one again once its window closed.
    fs::copy_file(dir / "book.xlsx", dir / "other.xlsx");
    dialogs.openPath = QString::fromStdString((dir / "other.xlsx").string());
    f.MenuCommand("mnuFileOpen");
    EXPECT_NE(f.ActiveChild(), held);
    EXPECT_EQ(f.mdi->subWindowList().size(), 2);
    held->SetModified(false);
    for (QMdiSubWindow* s : f.mdi->subWindowList())
        if (s->widget() == held)
            s->close();
    QApplication::processEvents();
    dialogs.openPath = QString::fromStdString((dir / "book.xlsx").string());
    f.MenuCommand("mnuFileOpen");
    ASSERT_EQ(f.mdi->subWindowList().size(), 2);
    EXPECT_EQ(f.ActiveSheet()->Entry(1, 1), "saved");
    EXPECT_EQ(f.ActiveSheet()->Entry(2, 1), "");

    // Save As over a file another window holds is refused by name and writes nothing; over the
    // window's own file it saves.
    frmMDIChild* bookWindow = f.ActiveChild();
    std::string before;
    ASSERT_TRUE(ReadWholeFile(dir / "book.xlsx", before).ok());
    frmMDIChild* third = Sheet(f);
    third->sheet().SetEntry(1, 1, "from the third window");
    dialogs.messages.clear();
    for (const fs::path& over : {dir / "book.xlsx", dir / "link" / "book"}) {
        SCOPED_TRACE(over.string());
        dialogs.savePath = QString::fromStdString(over.string());
        f.MenuCommand("mnuFileSaveAs");
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_NE(dialogs.last().find("is open in another window"), std::string::npos) << dialogs.last();
        std::string after;
        ASSERT_TRUE(ReadWholeFile(dir / "book.xlsx", after).ok());
        EXPECT_TRUE(after == before);
        EXPECT_NE(third->sheet().TableName, (dir / "book.xlsx").string());
    }
    for (QMdiSubWindow* s : f.mdi->subWindowList())
        if (s->widget() == bookWindow)
            f.mdi->setActiveSubWindow(s);
    bookWindow->sheet().SetEntry(3, 1, "its own");
    dialogs.messages.clear();
    dialogs.savePath = QString::fromStdString((dir / "book.xlsx").string());
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    std::string after;
    ASSERT_TRUE(ReadWholeFile(dir / "book.xlsx", after).ok());
    EXPECT_FALSE(after == before);
}

// Ctrl+End goes to the last used cell: the last row and the last column that hold anything, A1 on
// an empty sheet, the nearest shown line where the last is hidden.
TEST_F(AskedChanges, CtrlEndGoesToTheLastUsedCell)
{
    const struct {
        const char* what;
        std::function<void(sheet::Worksheet&)> fill;
        std::pair<int, int> to; // row, column
    } cases[] = {
        {"an empty sheet", [](sheet::Worksheet&) {}, {1, 1}},
        {"one cell", [](sheet::Worksheet& ws) { ws.SetEntry(7, 3, "x"); }, {7, 3}},
        {"the last row and the last column of two cells",
         [](sheet::Worksheet& ws) {
             ws.SetEntry(5, 3, "1");
             ws.SetEntry(2, 5, "=C5");
         },
         {5, 5}},
        {"a cell holding only a format",
         [](sheet::Worksheet& ws) {
             ws.SetEntry(2, 2, "1");
             ws.SetFormat(9, 4, sheet::CellFormat{.bold = true});
         },
         {9, 4}},
        {"the last row hidden",
         [](sheet::Worksheet& ws) {
             ws.SetEntry(3, 2, "1");
             ws.SetEntry(6, 2, "2");
             ws.SetRowsHidden(6, 6, true);
         },
         {5, 2}},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* c = Sheet(f);
        sheet::Worksheet& ws = c->sheet();
        k.fill(ws);
        c->page().ApplyOptions();
        c->Refresh();
        ws.SetActiveCell(2, 2);
        ws.SetSelection(2, 2, 2, 2);
        c->ShowSelection();
        QTableView* ss = c->ss;
        ss->setFocus();
        QTest::keyClick(ss, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(std::make_pair(ss->currentIndex().row() + 1, ss->currentIndex().column() + 1), k.to);
        EXPECT_EQ(std::make_pair(ws.ActiveRow(), ws.ActiveCol()), k.to);
        c->SetModified(false);
        f.mdi->currentSubWindow()->close();
        QApplication::processEvents();
    }
}

// The spreadsheet window's Chart command opens the chart window maximised in a window of its own:
// owned by no window (so not kept above the spreadsheet), and with the buttons to minimise and
// restore it; asked again, also after it was minimised, it comes forward maximised with its chart.
// Escape leaves a pasted chart open and as it was; it closes a computed chart, which its
// calculator draws again.
TEST_F(AskedChanges, PastedChartWindowStandsBesideTheSheetAndOutlivesEscape)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    c->sheet().PasteText(1, 1, "\tWon\n1\t10\n2\t20");
    c->sheet().SetSelection(1, 1, 3, 2);
    c->ShowSelection();
    State().UserSettings.setChartPasteMode(0);
    DiDoraz::Hooks hooks;
    hooks.activeSheet = [] { return MainFrame::Instance() ? MainFrame::Instance()->ActiveSheet() : nullptr; };
    // As the program wires the command.
    MainFrame::SetHooks({[&hooks] { DiDoraz::ShowPasted(State(), hooks); }, {}});
    auto chartWindow = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<DiDoraz*>(w); d && d->isVisible())
                return d;
        return static_cast<DiDoraz*>(nullptr);
    };
    f.BBarCommand("DiDoraz");
    // The chart window opens from a short timer, whenever a busy machine gives it its turn.
    (void)QTest::qWaitFor([&] { return chartWindow() != nullptr; }, 60000);
    DiDoraz* w = chartWindow();
    ASSERT_NE(w, nullptr) << "the chart window did not open";
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_EQ(w->windowType(), Qt::Window);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->isMaximized());
    EXPECT_FALSE(w->isModal());
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), nullptr);
    ASSERT_EQ(w->Data().series.size(), 1u);
    EXPECT_EQ(w->Data().series[0].values, (std::vector<double>{10, 20}));

    // Escape: the pasted chart stays, as it was.
    w->activateWindow();
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w->VTC, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(chartWindow(), w);
    EXPECT_EQ(w->Data().series[0].values, (std::vector<double>{10, 20}));
    // The Chart command again brings the same window forward, its chart unchanged; minimised, it
    // comes back maximised.
    c->sheet().SetEntry(2, 2, "5");
    w->showMinimized();
    QApplication::processEvents();
    f.BBarCommand("DiDoraz");
    (void)QTest::qWaitFor([&] { return !w->isMinimized() && w->isMaximized(); }, 60000);
    EXPECT_EQ(chartWindow(), w);
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isMaximized());
    EXPECT_EQ(w->Data().series[0].values, (std::vector<double>{10, 20}));
    // Exit closes it.
    w->ToolClick("Exit");
    QApplication::processEvents();
    EXPECT_EQ(chartWindow(), nullptr);

    // A computed chart closes on Escape.
    State().Chart.ChartTitle = "Bankroll/Hands";
    State().Chart.ChartXName = "Bankroll";
    State().Chart.ChartYName = "Hands";
    State().Chart.ComputedChartMode = -1;
    {
        DiDoraz computed(State(), {});
        computed.show();
        QTest::keyClick(&computed, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(computed.isVisible());
    }
    State().Chart.ComputedChartMode = 0;
}

} // namespace
} // namespace kel
