// The spreadsheet window's worksheet commands, offscreen: each command on the active sheet of a
// workbook (state before, command with its dialog answered, state after) and its refusal; every
// command does nothing without a worksheet; Print sends the print area with its titles to PDF, with
// the drawing objects where their cells print; borders and cell colours are painted in the grid.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "sheet/sheetstate.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "state/programstate.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "tests/sheet/window/closesheets.h"
#include "tests/sheet/window/reopen.h"

namespace kel {
namespace {

using Answer = std::function<void(QDialog&)>;

// Answers the next modal dialog: `answer` sets its controls, then it is accepted. A dialog that
// refuses the answer stays open for a correction (`keptOpen` says so): it is cancelled then.
void AnswerNextDialog(Answer answer, bool* keptOpen = nullptr)
{
    QTimer::singleShot(0, [answer, keptOpen] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no dialog opened";
        answer(*d);
        d->accept();
        if (keptOpen)
            *keptOpen = d->isVisible();
        if (d->isVisible())
            d->reject();
    });
}

template <class W> W* Find(QDialog& d, const char* name)
{
    W* w = d.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class SheetCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("sheet_window_tests");
        test::FreshProgramState(dialogs, [this] { return now += 1; });
        dir = test::TestFolder("sheetcmd");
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

    test::FakeDialogs dialogs;
    double now = 100;
    std::filesystem::path dir;
};

std::string E(sheet::Worksheet& ws, const char* ref)
{
    const auto at = sheet::ParseRef(ref);
    return ws.Entry(at->first, at->second);
}

TEST_F(SheetCommands, EachCommandActsOnTheActiveSheet)
{
    struct Case {
        const char* what;
        const char* command; // menu item, or tool key after "tool:"
        std::function<void(MainFrame&, frmMDIChild&)> before;
        Answer answer; // the command's dialog, or none
        std::function<void(MainFrame&, frmMDIChild&)> after;
    };
    auto sel = [](frmMDIChild& c, int r1, int c1, int r2, int c2) {
        c.sheet().SetActiveCell(r1, c1);
        c.sheet().SetSelection(r1, c1, r2, c2);
        c.ShowSelection();
    };
    const Case cases[] = {
        {"Paste Special values", "mnuEditPasteSpecial",
         [&](MainFrame& f, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "2\t=A1*3");
             sel(c, 1, 1, 1, 2);
             f.SheetCopy();
             sel(c, 5, 1, 5, 1);
         },
         [](QDialog& d) { Find<QRadioButton>(d, "optValues")->setChecked(true); },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(E(c.sheet(), "B5"), "6");
             EXPECT_EQ(E(c.sheet(), "A5"), "2");
         }},
        {"Paste Special formats", "mnuEditPasteSpecial",
         [&](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetEntry(1, 1, "x");
             c.sheet().ChangeFormat({1, 1, 1, 1}, [](sheet::CellFormat& x) { x.italic = true; });
             sel(c, 1, 1, 1, 1);
             f.SheetCopy();
             c.sheet().SetEntry(3, 3, "keep");
             sel(c, 3, 3, 3, 3);
         },
         [](QDialog& d) { Find<QRadioButton>(d, "optFormats")->setChecked(true); },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(E(c.sheet(), "C3"), "keep");
             EXPECT_TRUE(c.sheet().Format(3, 3).italic);
         }},
        {"Insert cells, shift down", "mnuInsertCells",
         [&](MainFrame&, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "a\tb\nc\td");
             sel(c, 1, 2, 1, 2);
         },
         [](QDialog& d) { Find<QRadioButton>(d, "optShiftDown")->setChecked(true); },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(E(c.sheet(), "B2"), "b");
             EXPECT_EQ(E(c.sheet(), "A1"), "a");
         }},
        {"Insert entire columns (context menu)", "tool:Insert",
         [&](MainFrame&, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "a\tb");
             sel(c, 1, 1, 1, 1);
         },
         [](QDialog& d) { Find<QRadioButton>(d, "optCols")->setChecked(true); },
         [](MainFrame&, frmMDIChild& c) { EXPECT_EQ(E(c.sheet(), "C1"), "b"); }},
        {"Delete cells, shift left", "tool:Delete",
         [&](MainFrame&, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "a\tb\tc\nd\te\tf");
             sel(c, 1, 1, 1, 1);
         },
         [](QDialog& d) { Find<QRadioButton>(d, "optShiftLeft")->setChecked(true); },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(E(c.sheet(), "A1"), "b");
             EXPECT_EQ(E(c.sheet(), "A2"), "d");
         }},
        {"Insert Worksheet", "mnuInsertWorksheet", nullptr, nullptr,
         [](MainFrame&, frmMDIChild& c) {
             ASSERT_EQ(c.PageCount(), 2);
             EXPECT_EQ(c.sheet().Name, "Sheet2");
             EXPECT_EQ(c.ActiveIndex(), 0); // the new sheet goes before the one on view
         }},
        {"Insert Worksheet into a workbook counting its days from 1904", "mnuInsertWorksheet",
         [](MainFrame&, frmMDIChild& c) { c.sheet().Dates1904 = true; },
         nullptr,
         [](MainFrame&, frmMDIChild& c) {
             ASSERT_EQ(c.PageCount(), 2);
             EXPECT_TRUE(c.sheet().Dates1904);
             c.sheet().SetEntry(1, 1, "2026-12-17");
             EXPECT_EQ(c.sheet().ValueAt(1, 1).number, 44911);
         }},
        {"Delete Sheet", "mnuEditDeleteSheet",
         [](MainFrame& f, frmMDIChild& c) {
             c.InsertSheet(1).ws.SetEntry(1, 1, "second");
             f.EditMenuOpening();
             EXPECT_TRUE(f.Item("mnuEditDeleteSheet")->isEnabled());
         },
         nullptr,
         [](MainFrame& f, frmMDIChild& c) {
             ASSERT_EQ(c.PageCount(), 1);
             EXPECT_EQ(c.sheet().Name, "Sheet1");
             EXPECT_FALSE(f.Item("mnuEditDeleteSheet")->isEnabled());
         }},
        {"Page Break", "tool:miPageBreak", [&](MainFrame&, frmMDIChild& c) { sel(c, 5, 3, 5, 3); }, nullptr,
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(c.sheet().RowBreaks, std::vector<int>{5});
             EXPECT_EQ(c.sheet().ColBreaks, std::vector<int>{3});
         }},
        {"Name usable in formulas", "mnuInsertName",
         [&](MainFrame&, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "1\n2\n3");
             sel(c, 1, 1, 3, 1);
         },
         [](QDialog& d) {
             Find<QComboBox>(d, "txtName")->setEditText("Rounds");
             EXPECT_EQ(Find<QLineEdit>(d, "txtRefersTo")->text(), "Sheet1!$A$1:$A$3");
         },
         [](MainFrame&, frmMDIChild& c) {
             c.sheet().SetEntry(1, 2, "=SUM(Rounds)");
             EXPECT_DOUBLE_EQ(c.sheet().ValueAt(1, 2).number, 6);
         }},
        // The dialog gives a name the scope it shows: the workbook's first, or the sheet's own.
        {"Name of the workbook, usable on another sheet", "mnuInsertName",
         [&](MainFrame&, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "1\n2\n3");
             sel(c, 1, 1, 3, 1);
         },
         [](QDialog& d) {
             Find<QComboBox>(d, "txtName")->setEditText("Rounds");
             EXPECT_EQ(Find<QComboBox>(d, "cboScope")->currentText(), "Workbook");
         },
         [](MainFrame&, frmMDIChild& c) {
             sheet::Worksheet& other = c.InsertSheet(1).ws;
             other.SetEntry(1, 2, "=SUM(Rounds)");
             EXPECT_DOUBLE_EQ(other.ValueAt(1, 2).number, 6);
             other.SetEntry(1, 2, "");
         }},
        {"Name of the sheet, only on it", "mnuInsertName",
         [&](MainFrame&, frmMDIChild& c) {
             c.sheet().PasteText(1, 1, "1\n2\n3");
             sel(c, 1, 1, 3, 1);
         },
         [](QDialog& d) {
             Find<QComboBox>(d, "txtName")->setEditText("Rounds");
             auto* scope = Find<QComboBox>(d, "cboScope");
             ASSERT_EQ(scope->count(), 2);
             EXPECT_EQ(scope->itemText(1), "Sheet1");
             scope->setCurrentIndex(1);
         },
         [](MainFrame&, frmMDIChild& c) {
             c.sheet().SetEntry(1, 2, "=SUM(Rounds)");
             EXPECT_DOUBLE_EQ(c.sheet().ValueAt(1, 2).number, 6);
             sheet::Worksheet& other = c.InsertSheet(1).ws;
             other.SetEntry(1, 2, "=SUM(Rounds)");
             EXPECT_EQ(other.ValueAt(1, 2).text, "#NAME?");
             other.SetEntry(1, 2, "");
         }},
        {"Sheet Properties", "mnuFormatSheetProperties", nullptr,
         [](QDialog& d) {
             Find<QLineEdit>(d, "txtSheetName")->setText("Results");
             Find<QLineEdit>(d, "txtPrintArea")->setText("A1:C9");
             Find<QLineEdit>(d, "txtTitleRows")->setText("1:2");
             Find<QLineEdit>(d, "txtTitleCols")->setText("A");
             Find<QCheckBox>(d, "chkPrintGridlines")->setChecked(true);
         },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(c.sheet().Name, "Results");
             EXPECT_EQ(c.tabs->tabText(0), "Results");
             EXPECT_EQ(c.sheet().PrintArea, std::optional<sheet::Range>(sheet::Range{1, 1, 9, 3}));
             EXPECT_EQ(c.sheet().PrintTitleRows, (std::optional<std::pair<int, int>>(std::pair{1, 2})));
             EXPECT_EQ(c.sheet().PrintTitleCols, (std::optional<std::pair<int, int>>(std::pair{1, 1})));
             EXPECT_TRUE(c.sheet().ViewOptions.printGridlines);
         }},
        {"Set Print Area", "mnuFormatPrintArea", [&](MainFrame&, frmMDIChild& c) { sel(c, 2, 2, 8, 4); }, nullptr,
         [](MainFrame&, frmMDIChild& c) { EXPECT_EQ(c.sheet().PrintArea, std::optional<sheet::Range>(sheet::Range{2, 2, 8, 4})); }},
        {"Set Print Titles", "tool:Set Print Title", [&](MainFrame&, frmMDIChild& c) { sel(c, 1, 1, 2, 3); }, nullptr,
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(c.sheet().PrintTitleRows, (std::optional<std::pair<int, int>>(std::pair{1, 2})));
         }},
        {"Tools Options", "mnuToolsOptions",
         [](MainFrame&, frmMDIChild& c) { c.sheet().SetEntry(1, 1, "=1+1"); },
         [](QDialog& d) {
             Find<QCheckBox>(d, "chkGridlines")->setChecked(false);
             Find<QCheckBox>(d, "chkFormulas")->setChecked(true);
         },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_FALSE(c.sheet().ViewOptions.gridlines);
             EXPECT_EQ(c.model().data(c.model().index(0, 0), Qt::DisplayRole).toString(), "=1+1");
         }},
        {"Format Cells font page", "mnuFormatCells", [&](MainFrame&, frmMDIChild& c) { sel(c, 1, 1, 2, 2); },
         [](QDialog& d) {
             Find<QCheckBox>(d, "chkBold")->setChecked(true);
             Find<QComboBox>(d, "fontSize")->setEditText("14");
             Find<QComboBox>(d, "fontColor")->setCurrentText("Red");
         },
         [](MainFrame&, frmMDIChild& c) {
             const sheet::CellFormat& f = c.sheet().Format(2, 2);
             EXPECT_TRUE(f.bold);
             EXPECT_EQ(f.fontSize, 280);
             EXPECT_EQ(f.fontColor, 0xFF0000);
         }},
        {"Border Style tool: outline", "tool:Border Style", [&](MainFrame&, frmMDIChild& c) { sel(c, 2, 2, 3, 3); },
         [](QDialog& d) {
             EXPECT_EQ(Find<QTabWidget>(d, "pages")->count(), 1);
             Find<QCheckBox>(d, "chkOutline")->setChecked(true);
             Find<QComboBox>(d, "borderLine")->setCurrentText("Thick");
         },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(c.sheet().Format(2, 2).borders, sheet::kBorderLeft | sheet::kBorderTop);
             EXPECT_EQ(c.sheet().Format(3, 3).borders, sheet::kBorderRight | sheet::kBorderBottom);
             EXPECT_EQ(c.sheet().Format(3, 3).borderLine, sheet::kLineThick);
         }},
        {"Cell Color tool", "tool:Cell Color", [&](MainFrame&, frmMDIChild& c) { sel(c, 1, 1, 1, 1); },
         [](QDialog& d) {
             EXPECT_EQ(Find<QTabWidget>(d, "pages")->count(), 1);
             Find<QComboBox>(d, "fillColor")->setCurrentText("Yellow");
         },
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(c.sheet().Format(1, 1).fillColor, 0xFFFF00);
             EXPECT_EQ(c.model().data(c.model().index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
         }},
        {"Chart tool: chart mode", "tool:Chart", nullptr, nullptr,
         [](MainFrame& f, frmMDIChild& c) {
             EXPECT_EQ(c.page().Mode, 5);
             EXPECT_TRUE(f.Tool("BBar", "Chart")->isChecked());
             f.InsertMenuOpening();
             EXPECT_TRUE(f.Item("mnuInsertCancel")->isEnabled());
             f.MenuCommand("mnuInsertCancel");
             EXPECT_EQ(c.page().Mode, 0);
             EXPECT_FALSE(f.Item("mnuInsertCancel")->isEnabled());
         }},
        {"Row Hide kept by the sheet", "mnuFormatRowHide", [&](MainFrame&, frmMDIChild& c) { sel(c, 3, 1, 4, 1); }, nullptr,
         [](MainFrame&, frmMDIChild& c) {
             EXPECT_EQ(c.sheet().HiddenRows, (std::vector<int>{3, 4}));
             EXPECT_TRUE(c.ss->isRowHidden(2));
         }},
    };
    MainFrame& f = Frame();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* c = f.NewSheetWindow();
        ASSERT_NE(c, nullptr);
        if (k.before)
            k.before(f, *c);
        if (k.answer)
            AnswerNextDialog(k.answer);
        const std::string cmd = k.command;
        if (cmd.rfind("tool:", 0) == 0)
            f.BBarCommand(cmd.substr(5));
        else
            f.MenuCommand(cmd);
        k.after(f, *f.ActiveChild());
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
        c->SetModified(false);
        f.mdi->currentSubWindow()->close();
    }
}

// The status-bar descriptions of the tools and menu items that have one.
TEST_F(SheetCommands, ToolsCarryTheirDescriptions)
{
    MainFrame& f = Frame();
    const std::pair<const char*, const char*> cases[] = {
        {"new", "Creates a new, blank file"},
        {"save", "Saves current active file"},
        {"printpreview", "Print preview current file"},
        {"miPaste", "Paste clipboard contents into document"},
        {"miUnderline", "Set current style to underlined"},
        {"clear", "Clear current selection"},
        {"mnuFileSaveAs", "Saves current file with a new name"},
    };
    for (const auto& [name, description] : cases) {
        SCOPED_TRACE(name);
        QAction* a = nullptr;
        for (QAction* candidate : f.findChildren<QAction*>(name))
            a = candidate;
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->statusTip().toStdString(), description);
    }
    EXPECT_EQ(f.miFontSize->statusTip().toStdString(), "Change font size");
}

TEST_F(SheetCommands, RefusalsSayWhyAndChangeNothing)
{
    struct Case {
        const char* what;
        const char* command;
        std::function<void(frmMDIChild&)> before;
        Answer answer;
        const char* message; // the start of the message
        bool keptOpen = true; // the dialog stays open for a correction
    };
    const Case cases[] = {
        {"Paste Special with an empty clipboard", "mnuEditPasteSpecial", nullptr, nullptr, "The clipboard holds nothing"},
        {"Delete Sheet of the only sheet", "mnuEditDeleteSheet", nullptr, nullptr, "A workbook keeps at least one sheet"},
        {"Name that reads as a cell", "mnuInsertName", nullptr,
         [](QDialog& d) { Find<QComboBox>(d, "txtName")->setEditText("AB12"); }, "\"AB12\" is not a valid name"},
        {"Name of a bad reference", "mnuInsertName", nullptr,
         [](QDialog& d) {
             Find<QComboBox>(d, "txtName")->setEditText("Good");
             Find<QLineEdit>(d, "txtRefersTo")->setText("A0:B");
         },
         "\"A0:B\" is not a valid reference"},
        {"Deleting a name there is not", "mnuInsertName", nullptr,
         [](QDialog& d) {
             Find<QComboBox>(d, "txtName")->setEditText("Nowhere");
             Find<QCheckBox>(d, "chkDelete")->setChecked(true);
         },
         "There is no name \"Nowhere\""},
        {"Sheet name already used", "mnuFormatSheetProperties",
         [](frmMDIChild& c) {
             c.InsertSheet(1);
             c.SetActiveIndex(0);
         },
         [](QDialog& d) { Find<QLineEdit>(d, "txtSheetName")->setText("SHEET2"); }, "\"SHEET2\" cannot name this sheet"},
        {"Title rows that are no rows", "mnuFormatSheetProperties", nullptr,
         [](QDialog& d) { Find<QLineEdit>(d, "txtTitleRows")->setText("A:B"); }, "\"A:B\" does not name rows"},
        {"Font size out of range", "mnuFormatCells", nullptr,
         [](QDialog& d) { Find<QComboBox>(d, "fontSize")->setEditText("500"); }, "The font size must be"},
        {"Insert Cells that would split a merged cell", "mnuInsertCells",
         [](frmMDIChild& c) {
             ASSERT_TRUE(c.sheet().AddMerged({3, 1, 3, 3}));
             c.sheet().SetSelection(1, 1, 2, 2);
             c.ShowSelection();
         },
         [](QDialog& d) { Find<QRadioButton>(d, "optShiftDown")->setChecked(true); }, "The cells cannot be inserted", false},
        {"Insert Rows that would push an entry off the sheet's end", "mnuInsertRows",
         [](frmMDIChild& c) { c.sheet().SetEntry(sheet::kMaxRows, 2, "last"); }, nullptr, "The cells cannot be inserted"},
        {"Insert Columns that would push an entry off the sheet's end", "mnuInsertColumns",
         [](frmMDIChild& c) { c.sheet().SetEntry(2, sheet::kMaxCols, "last"); }, nullptr, "The cells cannot be inserted"},
        {"Insert Cells that would push an entry off the sheet's end", "mnuInsertCells",
         [](frmMDIChild& c) { c.sheet().SetEntry(sheet::kMaxRows, 1, "last"); },
         [](QDialog& d) { Find<QRadioButton>(d, "optShiftDown")->setChecked(true); }, "The cells cannot be inserted", false},
        {"Insert Rows from the dialog that would push an entry off the sheet's end", "mnuInsertCells",
         [](frmMDIChild& c) { c.sheet().SetEntry(sheet::kMaxRows, 9, "last"); },
         [](QDialog& d) { Find<QRadioButton>(d, "optRows")->setChecked(true); }, "The cells cannot be inserted", false},
        {"Freeze Panes on a range", "mnuFormatFreezePanes",
         [](frmMDIChild& c) {
             c.sheet().SetSelection(2, 2, 4, 4);
             c.ShowSelection();
         },
         nullptr, "Cannot fix cells or freeze panes"},
    };
    MainFrame& f = Frame();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        dialogs.messages.clear();
        QApplication::clipboard()->clear();
        frmMDIChild* c = f.NewSheetWindow();
        c->sheet().SetEntry(1, 1, "kept");
        if (k.before)
            k.before(*c);
        const sheet::Worksheet before = c->sheet();
        const int sheets = c->PageCount();
        // A dialog keeps what it refused open for a correction.
        bool keptOpen = false;
        if (k.answer)
            AnswerNextDialog(k.answer, &keptOpen);
        f.MenuCommand(k.command);
        EXPECT_EQ(dialogs.last().rfind(k.message, 0), 0u) << dialogs.last();
        EXPECT_EQ(keptOpen, k.answer != nullptr && k.keptOpen);
        EXPECT_EQ(c->PageCount(), sheets);
        EXPECT_EQ(c->sheet().Name, before.Name);
        EXPECT_EQ(c->sheet().Entry(1, 1), "kept");
        EXPECT_TRUE(c->sheet().Names().empty());
        EXPECT_FALSE(c->sheet().PrintTitleRows);
        EXPECT_TRUE(c->sheet().Format(1, 1) == before.Format(1, 1));
        EXPECT_EQ(c->sheet().FrozenRows, 0);
        EXPECT_EQ(c->sheet().Merged, before.Merged);
        EXPECT_EQ(c->sheet().UsedRows(), before.UsedRows());
        EXPECT_EQ(c->sheet().UsedCols(), before.UsedCols());
        c->SetModified(false);
        f.mdi->currentSubWindow()->close();
    }
}

// Edit > Replace rewrites what the user typed into each cell (the apostrophe the entry bar shows
// before some texts marks them texts and is no part of them) and enters it again as typed, as
// other spreadsheets do: a text typed bare that comes to read as a number or a formula becomes one
// ("A12" without its "A" is 12), while a text typed as a text, after the apostrophe, stays a text
// ("'02139" with "1" by "3" is the text "02339", "'1/2" the text "3/2"). Cells the search does not
// match stay as they are, texts that read as numbers included. The texts are put in as a workbook
// or a quoted CSV field gives them.
TEST_F(SheetCommands, ReplaceRewritesEachCellsOwnText)
{
    const struct {
        const char* what;
        const char* with;
        const char* said;
        std::vector<std::pair<const char*, const char*>> after; // cell, its entry as the entry bar shows it
        const char* sum; // B4, =SUM(B3)
    } cases[] = {
        {"'", "", "1 cell changed.",
         {{"A1", "'02134"}, {"A2", "OBrien"}, {"A3", "'2024-03-15"}, {"A4", "'1 1/2"}, {"A5", "'=A1"}}, "0"},
        {"'", "#", "1 cell changed.", {{"A1", "'02134"}, {"A2", "O#Brien"}}, "0"},
        {"x", "", "1 cell changed.", {{"B3", "7"}, {"A1", "'02134"}}, "7"},
        {"1", "0", "8 cells changed.",
         {{"A1", "'02034"}, {"A3", "'2024-03-05"}, {"A5", "'=A0"}, {"A6", "'02039"}, {"B1", "2034"}, {"B2", "=LEN(A2)"}, {"B3", "x7"}},
         "0"},
        {"1", "3", "8 cells changed.",
         {{"A1", "'02334"}, {"A5", "'=A3"}, {"A6", "'02339"}, {"A7", "'3/2"}, {"A8", "A32"}, {"B1", "2334"}}, "0"},
        {"A", "", "3 cells changed.", {{"A5", "'=1"}, {"A8", "12"}, {"B2", "=LEN(2)"}, {"A7", "'1/2"}}, "0"},
        {"a2", "A1", "1 cell changed.", {{"B2", "=LEN(A1)"}, {"A2", "O'Brien"}}, "0"},
    };
    // Dates are typed, and shown in the entry bar, in the user's order.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.what) + " by " + k.with);
        frmMDIChild* c = f.NewSheetWindow();
        sheet::Worksheet& ws = c->sheet();
        const char* texts[] = {"02134", "O'Brien", "2024-03-15", "1 1/2", "=A1", "02139", "1/2", "A12"};
        for (int r = 1; r <= 8; ++r)
            ws.SetText(r, 1, texts[r - 1]);
        ws.SetEntry(1, 2, "2134");
        ws.SetEntry(2, 2, "=LEN(A2)");
        ws.SetText(3, 2, "x7");
        ws.SetEntry(4, 2, "=SUM(B3)");
        AnswerNextDialog([&](QDialog& d) {
            Find<QLineEdit>(d, "findWhat")->setText(k.what);
            Find<QLineEdit>(d, "replaceWith")->setText(k.with);
        });
        f.MenuCommand("mnuEditReplace");
        EXPECT_EQ(dialogs.last(), k.said);
        for (const auto& [cell, entry] : k.after)
            EXPECT_EQ(E(ws, cell), entry) << cell;
        EXPECT_EQ(ws.Text(4, 2), k.sum);
        c->SetModified(false);
        f.mdi->currentSubWindow()->close();
    }
    QLocale::setDefault(before);
}

TEST_F(SheetCommands, WithoutAWorksheetCommandsDoNothing)
{
    MainFrame& f = Frame();
    ASSERT_FALSE(f.IsSheetActive());
    for (const char* n : {"mnuEditPasteSpecial", "mnuEditDeleteSheet", "mnuInsertWorksheet", "mnuInsertCells", "mnuInsertChart",
                          "mnuInsertPageBreak", "mnuInsertName", "mnuFormatSheetProperties", "mnuFormatPrintArea",
                          "mnuFormatPrintTitles", "mnuToolsOptions", "mnuFormatCells", "mnuFilePrint", "mnuFilePrintPreview"})
        f.MenuCommand(n); // a dialog here would never close: the test would hang
    for (const char* k : {"Border Style", "Cell Color", "Chart", "print", "Insert", "Delete", "Format Cells"})
        f.BBarCommand(k);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.printDialogs, 0);
    EXPECT_FALSE(f.IsSheetActive());
    // With a worksheet no command stays disabled for want of a feature.
    f.NewSheetWindow();
    for (const char* n : {"mnuInsertWorksheet", "mnuInsertChart", "mnuInsertPageBreak", "mnuInsertName",
                          "mnuFormatSheetProperties", "mnuFormatPrintArea", "mnuFormatPrintTitles", "mnuToolsOptions"})
        EXPECT_TRUE(f.Item(n)->isEnabled()) << n;
    for (const char* k : {"Chart", "Border Style", "Cell Color"}) {
        QAction* a = f.Tool(k == std::string("Chart") ? "BBar" : "EBar", k);
        ASSERT_NE(a, nullptr) << k;
        EXPECT_TRUE(a->isEnabled()) << k;
        EXPECT_EQ(a->toolTip().indexOf("not available"), -1) << k;
    }
}

TEST_F(SheetCommands, WorkbookOfTwoSheetsIsSavedAndOpenedWhole)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    c->sheet().SetEntry(1, 1, "first");
    c->InsertSheet(1).ws.SetEntry(2, 2, "second");
    dialogs.savePath = QString::fromStdString((dir / "two.xlsx").string());
    f.SaveSheetAs();
    EXPECT_FALSE(c->Modified());
    dialogs.openPath = QString::fromStdString(test::OpenablePath(f, dir / "two.xlsx").string());
    f.OpenSheet();
    frmMDIChild* back = f.ActiveChild();
    ASSERT_NE(back, c);
    ASSERT_EQ(back->PageCount(), 2);
    EXPECT_EQ(back->Page(0).ws.Entry(1, 1), "first");
    EXPECT_EQ(back->Page(1).ws.Name, "Sheet2");
    EXPECT_EQ(back->Page(1).ws.Entry(2, 2), "second");
    // A CSV file holds one sheet: the active sheet is written, and the message names the other.
    dialogs.savePath = QString::fromStdString((dir / "two.csv").string());
    f.SaveSheetAs();
    EXPECT_NE(dialogs.last().find("a CSV file holds one sheet"), std::string::npos) << dialogs.last();
    EXPECT_NE(dialogs.last().find("\"Sheet2\" is not in it"), std::string::npos) << dialogs.last();
    EXPECT_TRUE(std::filesystem::exists(dir / "two.csv"));
    // A damaged workbook is refused by name; the open windows stay as they were.
    const int windows = static_cast<int>(f.mdi->subWindowList().size());
    std::ofstream(dir / "bad.xlsx") << "PK damaged";
    dialogs.openPath = QString::fromStdString((dir / "bad.xlsx").string());
    f.OpenSheet();
    // The message names the file and, after it, the reader's reason.
    EXPECT_EQ(dialogs.last().rfind("Unable to load " + (dir / "bad.xlsx").string() + "\n\n", 0), 0u) << dialogs.last();
    EXPECT_GT(dialogs.last().size(), ("Unable to load " + (dir / "bad.xlsx").string() + "\n\n").size());
    EXPECT_EQ(static_cast<int>(f.mdi->subWindowList().size()), windows);
}

TEST_F(SheetCommands, AutoSumUnderABlankCellOpensTheEditorAndWritesNothing)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    c->sheet().SetActiveCell(3, 2);
    c->ShowSelection();
    f.BBarCommand("Sum");
    EXPECT_EQ(c->sheet().TypeCode(3, 2), 0);
    EXPECT_NE(c->sheet().Text(3, 2), "#NAME?");
    const QList<QLineEdit*> editors = c->ss->viewport()->findChildren<QLineEdit*>();
    ASSERT_FALSE(editors.isEmpty());
    EXPECT_EQ(editors.back()->text(), "=Sum()");
}

// The number of pages of a PDF file.
int PdfPages(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const QString text = QString::fromLatin1(QByteArray::fromStdString(ss.str()));
    return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

TEST_F(SheetCommands, PrintSendsThePrintAreaWithItsTitlesToPdf)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1, "Seat\tRounds\tWon\tOutside");
    for (int r = 2; r <= 150; ++r) {
        ws.SetEntry(r, 1, "Row" + std::to_string(r));
        ws.SetNumber(r, 2, r * 100);
        ws.SetNumber(r, 3, r);
        ws.SetEntry(r, 4, "Outside" + std::to_string(r));
    }
    ws.SetSelection(2, 1, 150, 3);
    f.MenuCommand("mnuFormatPrintArea");
    ws.SetSelection(1, 1, 1, 3);
    f.MenuCommand("mnuFormatPrintTitles");

    // Cancelled: nothing printed.
    f.MenuCommand("mnuFilePrint");
    EXPECT_EQ(dialogs.printDialogs, 1);
    const std::string pdf = (dir / "sheet.pdf").string();
    dialogs.printPdf = QString::fromStdString(pdf);
    f.MenuCommand("mnuFilePrint");
    EXPECT_EQ(dialogs.printDialogs, 2);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const int pages = PdfPages(pdf);
    // 149 rows of the area at about 40 to 60 a page, plus the title row on each.
    EXPECT_GE(pages, 2);
    EXPECT_LE(pages, 5);
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the page texts are not checked";
    int rowsSeen = 0;
    for (int p = 1; p <= pages; ++p) {
        QProcess run;
        run.start(pdftotext, {"-f", QString::number(p), "-l", QString::number(p), "-layout", QString::fromStdString(pdf), "-"});
        ASSERT_TRUE(run.waitForFinished(30000));
        const QString text = QString::fromUtf8(run.readAllStandardOutput());
        SCOPED_TRACE(p);
        EXPECT_TRUE(text.contains("Seat") && text.contains("Rounds") && text.contains("Won")); // the titles on every page
        EXPECT_FALSE(text.contains("Outside"));                                          // column D lies outside the area
        rowsSeen += static_cast<int>(text.count(QRegularExpression("Row\\d+")));
    }
    EXPECT_EQ(rowsSeen, 149); // every row of the area once
}

// A printed page shows texts as the screen does: running over the empty cells beside them, cut
// by a cell that holds something, a merged range's text across the range, a text running past the
// columns used printed whole. The page is looked at
// as an image (the PDF's text holds the glyphs that a cell cuts off as well).
TEST_F(SheetCommands, PrintedTextsRunOverEmptyCellsAsOnScreen)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed: the printed page is not looked at";
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "Runs over the empty cells beside it");
    ws.SetEntry(3, 1, "Stopped by a number");
    ws.SetNumber(3, 2, 7);
    ws.SetEntry(5, 1, "Merged across three columns");
    ASSERT_TRUE(ws.AddMerged({5, 1, 5, 3}));
    ws.SetEntry(7, 5, "Aligned right, runs to the left");
    ws.ChangeFormat({7, 5, 7, 5}, [](sheet::CellFormat& fmt) { fmt.hAlign = sheet::kAlignRight; });
    ws.SetEntry(9, 1, "This text runs on past the last column that any cell uses, and on further");
    ws.Page.left = ws.Page.top = ws.Page.right = ws.Page.bottom = 1;
    const std::string pdf = (dir / "runover.pdf").string();
    dialogs.printPdf = QString::fromStdString(pdf);
    f.MenuCommand("mnuFilePrint");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    QProcess run;
    const QString png = QString::fromStdString((dir / "runover").string());
    run.start(pdftoppm, {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", QString::fromStdString(pdf), png});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    // At 72 dots an inch: margins of an inch, columns 54 dots wide, rows 15 high.
    const double left = 72, top = 72, col = 54, rowH = 15;
    // The ink on row `row` between x0 and x1.
    auto ink = [&](int row, double x0, double x1) {
        int dots = 0;
        for (int y = static_cast<int>(top + (row - 1) * rowH) + 2; y < static_cast<int>(top + row * rowH) - 2; ++y)
            for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x)
                dots += qGray(page.pixel(x, y)) < 128;
        return dots;
    };
    EXPECT_GT(ink(1, left + col + 4, left + 3 * col), 0);      // A1's text over B1 and C1
    EXPECT_EQ(ink(3, left + col + 2, left + 2 * col - 12), 0); // A3's text cut before B3 (its 7 at B3's right)
    EXPECT_GT(ink(3, left + 2 * col - 12, left + 2 * col), 0);
    EXPECT_GT(ink(5, left + col + 4, left + 3 * col), 0);      // the merged range's text across it
    EXPECT_GT(ink(7, left + 2 * col, left + 4 * col - 4), 0);  // E7's text over C7 and D7
    EXPECT_GT(ink(9, left + 5 * col + 2, left + 6 * col), 0);  // A9's text on beyond column E
}

// What a printed page holds of a text that runs over is what the screen shows of it: a centred
// text spilling both ways whole, and a text stopped by a filled cell up to the character the
// cell's edge passes through (the PDF's text holds nothing of the rest).
TEST_F(SheetCommands, PrintedTextsShowWhatTheScreenShows)
{
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed: the page's text is not read";
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    // The screen: the view's font and margin.
    const QFontMetricsF fm(c->ss->font());
    const int margin = c->ss->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, c->ss) + 1;
    const double col = c->ss->columnWidth(0);
    // A centred text in C3 as long as the screen shows whole: it spills into A3 up to A's edge.
    QString centred;
    for (const QString& word : QString("ENTERED-FOUR-HUNDRED-AND-TWENTY-ROUNDS-AT-THE-TABLE-TODAY-AGAIN-AND-AGAIN").split('-')) {
        const QString longer = centred.isEmpty() ? word : centred + "-" + word;
        if (fm.horizontalAdvance(longer) / 2 + margin > 2.5 * col - 6)
            break;
        centred = longer;
    }
    ASSERT_GT(fm.horizontalAdvance(centred) / 2 + margin, 2.5 * col - 40) << "the test's text is too short";
    const struct {
        const char* cell;
        QString text;
        int align;
        const char* stopper; // the filled cell that stops it, or none
    } cases[] = {
        {"C3", centred, sheet::kAlignCenter, nullptr},
        {"A5", "This was stopped by the cell beside it", sheet::kAlignGeneral, "B5"},
        {"A7", "Unbelievably", sheet::kAlignGeneral, "B7"},
        {"D9", "Aligned right and stopped on its left", sheet::kAlignRight, "C9"},
    };
    for (const auto& k : cases) {
        const auto at = sheet::ParseRef(k.cell);
        ws.SetEntry(at->first, at->second, k.text.toStdString());
        ws.ChangeFormat({at->first, at->second, at->first, at->second}, [&](sheet::CellFormat& fmt) { fmt.hAlign = k.align; });
        if (k.stopper) {
            const auto s = sheet::ParseRef(k.stopper);
            ws.SetEntry(s->first, s->second, k.align == sheet::kAlignRight ? "x" : "7"); // away from the text
        }
    }
    ws.Page.left = ws.Page.top = ws.Page.right = ws.Page.bottom = 1;
    const std::string pdf = (dir / "shown.pdf").string();
    dialogs.printPdf = QString::fromStdString(pdf);
    f.MenuCommand("mnuFilePrint");
    QProcess run;
    run.start(pdftotext, {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(run.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split('\n');
    for (const auto& k : cases) {
        SCOPED_TRACE(k.cell);
        const QString& text = k.text;
        // A text cut at its cell's edge shows each character that starts before the edge (on the
        // right, the grid line takes the cell's last pixel); right-aligned, each that ends after it.
        QString shown = text;
        if (k.stopper) {
            int n = 0;
            if (k.align == sheet::kAlignRight) {
                while (n < text.size() && fm.horizontalAdvance(text.right(n)) < col - margin)
                    ++n;
                shown = text.right(n);
            } else {
                while (n < text.size() && fm.horizontalAdvance(text.left(n)) < col - 1 - margin)
                    ++n;
                shown = text.left(n);
            }
            ASSERT_LT(shown.size(), text.size()) << "the screen shows it whole";
        }
        // The page's text of it: from where the shown part starts up to a wide gap.
        const QString key = k.align == sheet::kAlignRight ? shown.right(4) : shown.left(4);
        QString printed;
        for (const QString& line : lines)
            if (const qsizetype i = line.indexOf(key); i >= 0) {
                qsizetype from = i, to = i + key.size();
                if (k.align == sheet::kAlignRight)
                    while (from > 0 && !(line[from - 1] == ' ' && (from < 2 || line[from - 2] == ' ')))
                        --from;
                else
                    while (to < line.size() && !(line[to] == ' ' && (to + 1 >= line.size() || line[to + 1] == ' ')))
                        ++to;
                printed = line.mid(from, to - from);
            }
        EXPECT_EQ(printed.trimmed().toStdString(), shown.trimmed().toStdString()) << lines.join('\n').toStdString();
    }
    // The centred text whole on the page too: no letter of it cut at column A's edge (margins of
    // an inch; at 72 dots an inch a row is 15 high and a view pixel 0.75 of a dot).
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed: the printed page is not looked at";
    QProcess picture;
    const QString png = QString::fromStdString((dir / "shown").string());
    picture.start(pdftoppm, {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", QString::fromStdString(pdf), png});
    ASSERT_TRUE(picture.waitForFinished(30000));
    const QImage image(png + ".png");
    ASSERT_FALSE(image.isNull());
    int firstInk = -1;
    for (int x = 40; x < 300 && firstInk < 0; ++x)
        for (int y = 72 + 2 * 15 + 2; y < 72 + 3 * 15 - 2; ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                firstInk = x;
                break;
            }
    const double textStart = 72 + 0.75 * (2.5 * col - fm.horizontalAdvance(centred) / 2);
    EXPECT_GE(firstInk, static_cast<int>(textStart) - 1) << "the centred text starts at " << textStart;
}

TEST_F(SheetCommands, BordersAndCellColoursArePaintedInTheGrid)
{
    MainFrame& f = Frame();
    f.resize(1000, 700);
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    struct Case {
        const char* cell;
        int sides, line;
        int32_t colour;
        QRgb shown;
    };
    const Case cases[] = {
        {"B3", sheet::kBorderBottom, sheet::kLineThick, 0xFF0000, qRgb(255, 0, 0)},
        {"C5", sheet::kBorderLeft, sheet::kLineThin, 0x0000FF, qRgb(0, 0, 255)},
        {"B7", sheet::kBorderAll, sheet::kLineMedium, sheet::kNoColor, qRgb(0, 0, 0)}, // automatic: black
        {"D9", sheet::kBorderTop | sheet::kBorderRight, sheet::kLineDouble, 0x00A000, qRgb(0, 160, 0)},
        {"C11", sheet::kBorderTop | sheet::kBorderBottom, sheet::kLineDashed, 0xFF0000, qRgb(255, 0, 0)},
    };
    for (const Case& k : cases) {
        const auto at = sheet::ParseRef(k.cell);
        ws.ChangeFormat({at->first, at->second, at->first, at->second}, [&](sheet::CellFormat& x) {
            x.borders = k.sides;
            x.borderLine = k.line;
            x.borderColor = k.colour;
        });
    }
    ws.ChangeFormat({13, 2, 13, 3}, [](sheet::CellFormat& x) { x.fillColor = 0xFFFF00; });
    ws.SetSelection(20, 6, 20, 6); // the selection's colours lie away from the cells looked at
    c->ShowSelection();
    c->Refresh();
    QApplication::processEvents();
    const QImage img = c->ss->viewport()->grab().toImage();
    const qreal ratio = img.devicePixelRatio();
    auto cellRect = [&](const char* cell) {
        const auto at = sheet::ParseRef(cell);
        return c->ss->visualRect(c->model().index(at->first - 1, at->second - 1));
    };
    // How many pixels of the middle third of a side's outermost line have the colour (the
    // corners belong to two sides; a dashed line has gaps).
    auto onSide = [&](const QRect& r, int side, QRgb colour) {
        // The cell's grid lines take the last pixel of its column and row; its borders lie
        // inside them. A row is short: its sides are looked at in the middle only.
        const int right = r.right() - 1, bottom = r.bottom() - 1;
        const bool upright = side == sheet::kBorderLeft || side == sheet::kBorderRight;
        int n = 0;
        for (int t = upright ? 2 : 1; t <= (upright ? 2 : 3); ++t) {
            const double u = t / 4.0 * (upright ? bottom - r.top() : right - r.left());
            QPoint p = side == sheet::kBorderLeft     ? QPoint(r.left(), r.top() + int(u))
                       : side == sheet::kBorderRight  ? QPoint(right, r.top() + int(u))
                       : side == sheet::kBorderTop    ? QPoint(r.left() + int(u), r.top())
                                                      : QPoint(r.left() + int(u), bottom);
            for (int d = -2; d <= 2; ++d) {
                const QPoint q = side == sheet::kBorderLeft || side == sheet::kBorderRight ? p + QPoint(0, d) : p + QPoint(d, 0);
                n += img.pixel((QPointF(q) * ratio).toPoint()) == colour;
            }
        }
        return n;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cell);
        const QRect r = cellRect(k.cell);
        for (int side : {sheet::kBorderLeft, sheet::kBorderRight, sheet::kBorderTop, sheet::kBorderBottom}) {
            SCOPED_TRACE(side);
            if (k.sides & side)
                EXPECT_GE(onSide(r, side, k.shown), side == sheet::kBorderLeft || side == sheet::kBorderRight ? 3 : 8);
            else
                EXPECT_EQ(onSide(r, side, k.shown), 0);
        }
    }
    // A filled cell shows its colour; a plain one stays white.
    EXPECT_EQ(img.pixel((QPointF(cellRect("C13").center()) * ratio).toPoint()), qRgb(255, 255, 0));
    EXPECT_EQ(img.pixel((QPointF(cellRect("C14").center()) * ratio).toPoint()), qRgb(255, 255, 255));
}

// The pixels of each page of a PDF rendered at a low resolution; empty when pdftoppm is missing.
std::vector<QImage> PdfPictures(const std::string& pdf, int pages, const std::filesystem::path& dir)
{
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    std::vector<QImage> out;
    if (pdftoppm.isEmpty())
        return out;
    for (int p = 1; p <= pages; ++p) {
        const QString stem = QString::fromStdString((dir / ("page" + std::to_string(p))).string());
        QProcess run;
        run.start(pdftoppm, {"-r", "40", "-f", QString::number(p), "-l", QString::number(p), "-singlefile", "-png",
                             QString::fromStdString(pdf), stem});
        if (!run.waitForFinished(30000))
            return {};
        out.emplace_back(stem + ".png");
    }
    return out;
}

TEST_F(SheetCommands, PrintedPagesShowTheDrawingObjectsWhereTheirCellsPrint)
{
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    sheet::Worksheet& ws = c->sheet();
    ws.PasteText(1, 1, "Seat\tRounds\tWon");
    for (int r = 2; r <= 150; ++r)
        ws.PasteText(r, 1, "Row" + std::to_string(r) + "\t" + std::to_string(r * 100) + "\t" + std::to_string(r));
    ws.PrintArea = sheet::Range{2, 1, 150, 3};
    ws.PrintTitleRows = std::pair{1, 1};
    auto add = [&](sheet::SheetPoint a, sheet::SheetPoint b, sheet::Rgb colour) {
        sheet::DrawObject o;
        o.kind = sheet::ObjectKind::Rectangle;
        o.points = {a, b};
        o.lineColour = o.fillColour = colour;
        ws.Objects.Add(o);
    };
    add({0.5, 3}, {2.5, 8}, {0, 0, 255});       // rows 4-8: the first page
    add({0.5, 140}, {2.5, 145}, {0, 160, 0});   // rows 141-145: the last page
    add({5, 3}, {7, 8}, {255, 0, 0});           // columns F-G: outside the print area
    add({1.2, 0.2}, {1.8, 0.8}, {255, 128, 0}); // over the title row: on every page
    const std::string pdf = (dir / "objects.pdf").string();
    dialogs.printPdf = QString::fromStdString(pdf);
    f.MenuCommand("mnuFilePrint");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 2);
    const std::vector<QImage> pictures = PdfPictures(pdf, pages, dir);
    if (pictures.empty())
        GTEST_SKIP() << "pdftoppm is not installed: the printed pages are not looked at";
    // The pixels near a colour, and the topmost row they lie in.
    auto count = [](const QImage& img, QRgb want, int* top = nullptr) {
        int n = 0;
        if (top)
            *top = img.height();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                if (std::abs(qRed(p) - qRed(want)) < 40 && std::abs(qGreen(p) - qGreen(want)) < 40 && std::abs(qBlue(p) - qBlue(want)) < 40) {
                    ++n;
                    if (top)
                        *top = std::min(*top, y);
                }
            }
        return n;
    };
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p + 1);
        const QImage& img = pictures[static_cast<size_t>(p)];
        ASSERT_FALSE(img.isNull());
        int titleTop = 0, blueTop = 0;
        EXPECT_GT(count(img, qRgb(255, 128, 0), &titleTop), 3);
        EXPECT_EQ(count(img, qRgb(255, 0, 0)), 0);
        const int blue = count(img, qRgb(0, 0, 255), &blueTop), green = count(img, qRgb(0, 160, 0));
        if (p == 0) {
            EXPECT_GT(blue, 50);
            EXPECT_GT(blueTop, titleTop); // below the title row, over rows 4-8
        } else {
            EXPECT_EQ(blue, 0);
        }
        if (p == pages - 1)
            EXPECT_GT(green, 50);
        else
            EXPECT_EQ(green, 0);
    }
}

TEST_F(SheetCommands, ChartWindowChartsASingleNumericColumn)
{
    // D1:D3 copied from the sheet and pasted into the chart data: one series of three points.
    MainFrame& f = Frame();
    frmMDIChild* c = f.NewSheetWindow();
    c->sheet().PasteText(1, 4, "2\n4\n8");
    c->sheet().SetSelection(1, 4, 3, 4);
    c->ShowSelection();
    bool opened = false;
    MainFrame::SetHooks({[&] { opened = true; }, nullptr});
    f.BBarCommand("DiDoraz");
    // The chart window opens from a short timer; a busy machine may take a while to run it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened; }, 60000));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "2\r\n4\r\n8\r\n");
    MainFrame::SetHooks({});
}

} // namespace
} // namespace kel
