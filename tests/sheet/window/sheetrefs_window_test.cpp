// The spreadsheet window's references, offscreen: copy and paste moves a formula's relative
// references, cut and paste moves the cells and what names them, formulas follow a sheet renamed
// and give #REF! for a sheet deleted, and a circular reference says so once when it is typed or
// opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include "sheet/sheetfile.h"
#include "sheet/sheetstate.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/windowfixture.h"

namespace kel {
namespace {

class SheetRefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("sheet_refs_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 100; });
        dir = test::TestFolder("sheetrefs");
        ASSERT_TRUE(test::UseDataFolder(dir));
        sheet::SheetShared() = {};
        QApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        test::CloseSheetWindow();
        test::CloseProgramState(dir);
    }
    MainFrame& Frame() { return MainFrame::Show(State()); }
    static void Select(frmMDIChild& c, const char* ref)
    {
        const auto at = sheet::ParseRef(ref);
        c.sheet().SetActiveCell(at->first, at->second);
        c.ShowSelection();
    }
    static std::string E(sheet::Worksheet& ws, const char* ref)
    {
        const auto at = sheet::ParseRef(ref);
        return ws.Entry(at->first, at->second);
    }

    test::FakeDialogs dialogs;
    double now = 0;
    std::filesystem::path dir;
};

TEST_F(SheetRefs, CopyCutAndPasteMoveTheReferences)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(4, 1, "Blackjack");
    ws.SetEntry(6, 2, "Ace");
    ws.SetEntry(1, 2, "=LEN(A4)");
    Select(*c, "B1");
    f.Item("mnuEditCopy")->trigger();
    Select(*c, "C3");
    f.Item("mnuEditPast")->trigger();
    EXPECT_EQ(E(ws, "C3"), "=LEN(B6)");
    EXPECT_EQ(ws.Text(3, 3), "3");
    // Fill Down copies the same way, "$" parts staying.
    ws.SetEntry(1, 5, "=$A$4&A1");
    ws.SetSelection(1, 5, 3, 5);
    f.Item("mnuEditFillDown")->trigger();
    EXPECT_EQ(E(ws, "E3"), "=$A$4&A3");

    // Cut A4, paste at D9: the cell moves and B1 follows it; the cut cell stays until pasted.
    Select(*c, "A4");
    f.Item("mnuEditCut")->trigger();
    EXPECT_EQ(E(ws, "A4"), "Blackjack");
    Select(*c, "D9");
    f.Item("mnuEditPast")->trigger();
    EXPECT_EQ(E(ws, "A4"), "");
    EXPECT_EQ(E(ws, "D9"), "Blackjack");
    EXPECT_EQ(E(ws, "B1"), "=LEN(D9)");
    EXPECT_EQ(ws.Text(1, 2), "9");
    // Pasting again copies the moved cell.
    Select(*c, "D10");
    f.Item("mnuEditPast")->trigger();
    EXPECT_EQ(E(ws, "D10"), "Blackjack");
    EXPECT_EQ(E(ws, "D9"), "Blackjack");
}

TEST_F(SheetRefs, FormulasFollowASheetRenamedAndDeleted)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    c->sheet().SetEntry(1, 1, "21");
    sheet::Worksheet& second = c->InsertSheet(1).ws;
    second.SetEntry(1, 1, "=Sheet1!A1*2");
    EXPECT_DOUBLE_EQ(second.ValueAt(1, 1).number, 42);
    c->SetActiveIndex(0);
    c->sheet().SetEntry(1, 1, "5");
    EXPECT_DOUBLE_EQ(second.ValueAt(1, 1).number, 10);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QLineEdit*>("txtSheetName")->setText("Session results");
        d->accept();
    });
    f.Item("mnuFormatSheetProperties")->trigger();
    EXPECT_EQ(c->sheet().Name, "Session results");
    EXPECT_EQ(second.Entry(1, 1), "='Session results'!A1*2");
    EXPECT_DOUBLE_EQ(second.ValueAt(1, 1).number, 10);
    ASSERT_TRUE(c->DeleteSheet(0));
    EXPECT_EQ(c->sheet().Entry(1, 1), "=#REF!*2");
    EXPECT_EQ(c->sheet().Text(1, 1), "#REF!");
}

TEST_F(SheetRefs, ACircularReferenceIsNoticedWhenTypedAndOpened)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::SheetModel& m = c->model();
    m.setData(m.index(7, 0), "=A9", Qt::EditRole);
    EXPECT_TRUE(dialogs.messages.empty());
    m.setData(m.index(8, 0), "=A8", Qt::EditRole);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.last().find("Circular reference"), std::string::npos);
    EXPECT_NE(dialogs.last().find("Sheet1!A9"), std::string::npos) << dialogs.last();
    EXPECT_EQ(c->sheet().Text(8, 1), "0");
    EXPECT_EQ(c->sheet().Text(9, 1), "0");

    const std::filesystem::path path = dir / "loop.xlsx";
    ASSERT_TRUE(sheet::SaveXlsx(c->sheet(), path));
    dialogs.messages.clear();
    ASSERT_NE(f.ReadBook(path.string()), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.last().find("Sheet1!A8"), std::string::npos) << dialogs.last();
}

} // namespace
} // namespace kel
