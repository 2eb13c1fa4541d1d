// The spreadsheet window's references, offscreen: copy and paste moves a formula's relative
// references, cut and paste moves the cells and what names them, formulas follow a sheet renamed
// and give #REF! for a sheet deleted, and a circular reference says so once when it is typed or
// opened.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <functional>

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
    // A range holding the cell typed into, whole columns among them.
    m.setData(m.index(0, 1), "2", Qt::EditRole);
    m.setData(m.index(7, 2), "=SUM(A:C)", Qt::EditRole);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_NE(dialogs.last().find("Sheet1!C8"), std::string::npos) << dialogs.last();
    EXPECT_EQ(c->sheet().Text(8, 3), "0");

    const std::filesystem::path path = dir / "loop.xlsx";
    ASSERT_TRUE(sheet::SaveXlsx(c->sheet(), path));
    dialogs.messages.clear();
    ASSERT_NE(f.ReadBook(path.string()), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.last().find("Sheet1!A8"), std::string::npos) << dialogs.last();
}


// Define Name shows a reference as a name keeps it, with its sheet and "$" signs; a name whose
// cell a paste replaced shows #REF!, as the formulas using it do.
TEST_F(SheetRefs, DefineNameShowsReferencesAsWrittenAndANamePastedOverIsLost)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    sheet::Worksheet& data = c->InsertSheet(1).ws;
    data.Name = "Data";
    ASSERT_TRUE(data.DefineName("Rate", {1, 1, 1, 1}, true));
    c->SetActiveIndex(0);
    ws.SetEntry(6, 5, "3");
    ws.SetEntry(7, 5, "5");
    ws.SetEntry(10, 8, "=Base*100");
    Select(*c, "A2");
    // What the dialog shows for a new name and for a name chosen; the name the test gives.
    auto defineName = [&](const char* chosen, const char* name, const char* refersTo) {
        std::vector<std::string> shown;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto* refers = d->findChild<QLineEdit*>("txtRefersTo");
            auto* names = d->findChild<QComboBox*>("txtName");
            shown.push_back(refers->text().toStdString());
            names->setEditText(chosen);
            shown.push_back(refers->text().toStdString());
            names->setEditText(name);
            if (refersTo)
                refers->setText(refersTo);
            refersTo ? d->accept() : d->reject();
        });
        f.Item("mnuInsertName")->trigger();
        return shown;
    };
    EXPECT_EQ(defineName("Rate", "Base", "Sheet1!$E$7"), (std::vector<std::string>{"Sheet1!$A$2", "Data!$A$1"}));
    EXPECT_EQ(ws.Text(10, 8), "500");
    Select(*c, "E6");
    f.Item("mnuEditCut")->trigger();
    Select(*c, "E7");
    f.Item("mnuEditPast")->trigger();
    EXPECT_EQ(E(ws, "E7"), "3");
    EXPECT_EQ(ws.Text(10, 8), "#REF!");
    EXPECT_EQ(defineName("Base", "Base", nullptr)[1], "#REF!");
}

// Cut A5:A6, change the sheet's cells or names through the window, from the sheet or from
// another, paste at C1: the change ended the cut (its frame is gone and the clipboard empty), so
// the paste moves nothing and says why. A change elsewhere that leaves the cut sheet as it was
// leaves the cut pending.
TEST_F(SheetRefs, AnEditBetweenCutAndPasteEndsTheCut)
{
    // Answers the next dialog: `answer` sets it, then it is accepted.
    auto answer = [](std::function<void(QDialog&)> set) {
        QTimer::singleShot(0, [set] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            set(*d);
            d->accept();
        });
    };
    const struct {
        const char* what;
        std::function<void(MainFrame& f, frmMDIChild& c)> edit; // Data is the sheet on view
        bool ends = true;
    } cases[] = {
        {"rows inserted at row 1",
         [](MainFrame& f, frmMDIChild& c) {
             c.SetActiveIndex(0);
             c.sheet().SetSelection(1, 1, 2, sheet::kMaxCols);
             f.Item("mnuInsertRows")->trigger();
         }},
        {"typed into the cut cells", [](MainFrame&, frmMDIChild& c) { c.Page(0).model().setData(c.Page(0).model().index(4, 0), "typed", Qt::EditRole); }},
        {"sorted",
         [](MainFrame& f, frmMDIChild& c) {
             c.SetActiveIndex(0);
             c.sheet().SetSelection(1, 1, 8, 1);
             f.BBarCommand("SortD");
         }},
        {"the sheet its formulas name renamed",
         [&](MainFrame& f, frmMDIChild&) {
             answer([](QDialog& d) { d.findChild<QLineEdit*>("txtSheetName")->setText("Figures"); });
             f.Item("mnuFormatSheetProperties")->trigger();
         }},
        {"the sheet its formulas name deleted",
         [](MainFrame& f, frmMDIChild&) {
             f.EditMenuOpening();
             f.Item("mnuEditDeleteSheet")->trigger();
         }},
        {"a row inserted on the sheet its formulas name",
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetSelection(1, 1, 1, sheet::kMaxCols);
             f.Item("mnuInsertRows")->trigger();
         }},
        {"a workbook name its formulas use defined on another sheet",
         [&](MainFrame& f, frmMDIChild&) {
             answer([](QDialog& d) {
                 d.findChild<QComboBox*>("txtName")->setEditText("Rate");
                 d.findChild<QLineEdit*>("txtRefersTo")->setText("Data!$A$1");
             });
             f.Item("mnuInsertName")->trigger();
         }},
        {"a row inserted below what its formulas name",
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetSelection(9, 1, 9, sheet::kMaxCols);
             f.Item("mnuInsertRows")->trigger();
         },
         false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        MainFrame& f = Frame();
        frmMDIChild* c = f.NewSheetWindow();
        sheet::Worksheet& ws = c->sheet();
        ws.PasteText(1, 1, "r1\nr2\nr3\nr4\nr5\nr6\nr7\nr8");
        ws.SetEntry(1, 2, "=Data!A2*Rate");
        ws.SetEntry(5, 2, "=Data!A2");
        sheet::Worksheet& data = c->InsertSheet(1).ws;
        data.Name = "Data";
        data.PasteText(1, 1, "4\n5");
        c->SetActiveIndex(0);
        ws.SetSelection(5, 1, 6, 2);
        f.Item("mnuEditCut")->trigger();
        ASSERT_TRUE(f.PendingCut(ws));
        EXPECT_EQ(*f.PendingCut(ws), (sheet::Range{5, 1, 6, 2}));
        c->SetActiveIndex(1);
        k.edit(f, *c);
        c->SetActiveIndex(0);
        if (!k.ends) {
            EXPECT_TRUE(f.PendingCut(ws));
            test::CloseSheetWindow();
            continue;
        }
        EXPECT_FALSE(f.PendingCut(ws)); // the dashed frame is gone at once
        std::vector<std::string> before;
        for (int r = 1; r <= 10; ++r)
            for (const char* col : {"A", "B", "C"})
                before.push_back(E(ws, (std::string(col) + std::to_string(r)).c_str()));
        Select(*c, "C1");
        dialogs.messages.clear();
        f.Item("mnuEditPast")->trigger();
        std::vector<std::string> after;
        for (int r = 1; r <= 10; ++r)
            for (const char* col : {"A", "B", "C"})
                after.push_back(E(ws, (std::string(col) + std::to_string(r)).c_str()));
        EXPECT_EQ(after, before);
        EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
        EXPECT_EQ(dialogs.last().rfind("The cut was ended by a change of its sheet", 0), 0u) << dialogs.last();
        test::CloseSheetWindow();
    }
}

// Paste Special of cells cut copies them and ends the cut: a later Paste has nothing to move, so
// the cells are never in two places and the cut ones never gone.
TEST_F(SheetRefs, PasteSpecialOfACutEndsTheCut)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "7");
    ws.SetEntry(1, 2, "=A1*2");
    Select(*c, "A1");
    f.Item("mnuEditCut")->trigger();
    // Pasted on another sheet, so that the cut cells' own sheet does not change.
    sheet::Worksheet& other = c->InsertSheet(1).ws;
    Select(*c, "C1");
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->findChild<QRadioButton*>("optValues")->setChecked(true);
        d->accept();
    });
    f.EditMenuOpening();
    f.Item("mnuEditPasteSpecial")->trigger();
    EXPECT_EQ(E(other, "C1"), "7");
    EXPECT_FALSE(f.PendingCut(ws));
    Select(*c, "E1");
    f.Item("mnuEditPast")->trigger();
    EXPECT_EQ(E(other, "E1"), "");
    EXPECT_EQ(E(ws, "A1"), "7");
    EXPECT_EQ(E(ws, "B1"), "=A1*2");
}

// Cut A1:C1 and paste at the last-but-one column: refused with a message, nothing erased or
// pasted, the cut still pending; text from elsewhere that would pass the edge the same.
TEST_F(SheetRefs, APasteThatDoesNotFitSaysSoAndChangesNothing)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1, "1\t2\t3");
    ws.SetEntry(2, 1, "=C1*2");
    ws.SetSelection(1, 1, 1, 3);
    f.Item("mnuEditCut")->trigger();
    Select(*c, "IU1");
    f.Item("mnuEditPast")->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.last().find("cannot be pasted at IU1"), std::string::npos) << dialogs.last();
    EXPECT_EQ(E(ws, "C1"), "3");
    EXPECT_EQ(E(ws, "A2"), "=C1*2");
    EXPECT_EQ(E(ws, "IU1"), "");
    EXPECT_TRUE(f.PendingCut(ws));

    // Text from elsewhere whose lines or pieces would run past the last row or column: refused,
    // by Paste and Paste Special alike; a block that reaches the edge exactly is pasted.
    const struct {
        const char* text;
        const char* at;
        bool fits;
    } texts[] = {
        {"a\tb\tc", "IU1", false},
        {"a\nb\nc", "A16383", false},
        {"a\r\nb\r\nc\r\n", "B16383", false},
        {"a\nb\n", "C16383", true},
        {"a\tb", "IU2", true},
    };
    for (const auto& t : texts)
        for (const char* command : {"mnuEditPast", "mnuEditPasteSpecial"}) {
            SCOPED_TRACE(std::string(command) + " of \"" + t.text + "\" at " + t.at);
            QApplication::clipboard()->setText(t.text);
            Select(*c, t.at);
            dialogs.messages.clear();
            if (std::string(command) == "mnuEditPasteSpecial" && t.fits)
                QTimer::singleShot(0, [] {
                    if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        d->accept();
                });
            f.EditMenuOpening();
            f.Item(command)->trigger();
            const auto at = sheet::ParseRef(t.at);
            if (t.fits) {
                EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
                EXPECT_EQ(ws.Entry(at->first, at->second), "a");
                ws.Clear({at->first, at->second, sheet::kMaxRows, sheet::kMaxCols}, 1);
                continue;
            }
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.last().rfind(std::string("The cells cannot be pasted at ") + t.at, 0), 0u) << dialogs.last();
            EXPECT_EQ(ws.CellsIn({at->first, at->second, sheet::kMaxRows, sheet::kMaxCols}), 0);
        }
}
} // namespace
} // namespace kel
