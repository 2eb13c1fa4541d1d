// The spreadsheet window's commands on LibreOffice's workbook and on typed sheets, each driven
// through the window's own command: an array formula's block is changed whole or not at all,
// Replace All with cells selected changes only them, a sort moves each formula with its row, Define
// Name keeps a relative reference typed, the edit bar shows formulas as the user types them, and
// Save As says first what a file would not hold, refuses a file another window holds before any
// question, and asks before a Windows-1252 CSV file is written in another character set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "sheet/sheetfile.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "tests/sheet/packageparts.h"
#include "tests/sheet/window/sheetframefixture.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WindowEdits : public test::SheetFrameTest {
protected:
    WindowEdits() : SheetFrameTest("blockedits") {}
    frmMDIChild* Open(MainFrame& f, const fs::path& path)
    {
        dialogs.openPath = QString::fromStdString(path.string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
    fs::path Fixture(const char* from, const char* to)
    {
        const fs::path p = dir / to;
        fs::copy_file(fs::path(KELVANE_TEST_DIR) / "../fixtures" / from, p, fs::copy_options::overwrite_existing);
        return p;
    }
    static void Type(frmMDIChild& c, int row, int col, const QString& text)
    {
        c.model().setData(c.model().index(row - 1, col - 1), text, Qt::EditRole);
    }
    static void Select(frmMDIChild& c, int r1, int c1, int r2, int c2)
    {
        c.sheet().SetActiveCell(r1, c1);
        c.sheet().SetSelection(r1, c1, r2, c2);
        c.ShowSelection();
    }
    // Answers the next dialog: `set` fills it, then it is accepted.
    static void Answer(std::function<void(QDialog&)> set)
    {
        QTimer::singleShot(0, [set] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            set(*d);
            d->accept();
            if (d->isVisible())
                d->reject();
        });
    }
    static std::vector<std::string> Entries(const sheet::Worksheet& ws)
    {
        std::vector<std::string> out;
        for (int r = 1; r <= 10; ++r)
            for (int col = 1; col <= 9; ++col)
                out.push_back(ws.Entry(r, col));
        return out;
    }
};

// LibreOffice's array formula {=A1:A3*2} over E1:E3: every command that would change part of it
// says "You cannot change only part of an array." and changes nothing; rows inserted above move it
// whole, and Save writes it back over its new cells.
TEST_F(WindowEdits, AnArrayFormulasBlockIsChangedWholeOrNotAtAll)
{
    const fs::path book = Fixture("loworkbook.xlsx", "arrays.xlsx");
    MainFrame& f = Frame();
    frmMDIChild* c = Open(f, book);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sheet().ArraySize(1, 5), std::make_pair(3, 1));
    const struct {
        const char* what;
        std::function<void(MainFrame&, frmMDIChild&)> run;
    } refused[] = {
        {"typing into a cell it fills", [](MainFrame&, frmMDIChild& c) { Type(c, 2, 5, "5"); }},
        {"typing a formula into its first cell", [](MainFrame&, frmMDIChild& c) { Type(c, 1, 5, "=A1*3"); }},
        {"Clear Contents of part", [](MainFrame& f, frmMDIChild& c) { Select(c, 2, 5, 3, 5); f.MenuCommand("mnuEditClearContents"); }},
        {"Clear All of part", [](MainFrame& f, frmMDIChild& c) { Select(c, 1, 5, 2, 6); f.MenuCommand("mnuEditClearAll"); }},
        {"Paste onto part",
         [](MainFrame& f, frmMDIChild& c) {
             Select(c, 1, 1, 2, 1);
             f.MenuCommand("mnuEditCopy");
             Select(c, 3, 5, 3, 5);
             f.MenuCommand("mnuEditPast");
         }},
        {"Cut of part", [](MainFrame& f, frmMDIChild& c) {
             Select(c, 1, 5, 2, 5);
             f.MenuCommand("mnuEditCut");
             Select(c, 1, 9, 1, 9);
             f.MenuCommand("mnuEditPast");
         }},
        {"Fill Down into part", [](MainFrame& f, frmMDIChild& c) { Select(c, 2, 5, 4, 5); f.MenuCommand("mnuEditFillDown"); }},
        {"Replace All over part",
         [](MainFrame& f, frmMDIChild& c) {
             Select(c, 1, 5, 2, 5);
             Answer([](QDialog& d) {
                 d.findChild<QLineEdit*>("findWhat")->setText("*2");
                 d.findChild<QLineEdit*>("replaceWith")->setText("*3");
             });
             f.MenuCommand("mnuEditReplace");
         }},
        {"Sort Ascending over part", [](MainFrame& f, frmMDIChild& c) { Select(c, 2, 5, 5, 5); f.BBarCommand("SortA"); }},
        {"AutoSum in a cell it fills", [](MainFrame& f, frmMDIChild& c) { Select(c, 3, 5, 3, 5); f.BBarCommand("Sum"); }},
        {"a row inserted through it",
         [](MainFrame& f, frmMDIChild& c) {
             Select(c, 2, 1, 2, sheet::kMaxCols);
             f.MenuCommand("mnuInsertRows");
         }},
        {"a row deleted from it",
         [](MainFrame& f, frmMDIChild& c) {
             Select(c, 3, 1, 3, sheet::kMaxCols);
             f.EditMenuOpening();
             f.MenuCommand("mnuEditDelete");
         }},
        {"cells inserted down through it",
         [](MainFrame& f, frmMDIChild& c) {
             Select(c, 2, 4, 2, 5);
             Answer([](QDialog&) {}); // shift cells down, as offered
             f.MenuCommand("mnuInsertCells");
         }},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.what);
        const std::vector<std::string> before = Entries(c->sheet());
        dialogs.messages.clear();
        k.run(f, *c);
        QApplication::processEvents();
        EXPECT_EQ(dialogs.last(), "You cannot change only part of an array.");
        EXPECT_EQ(Entries(c->sheet()), before);
        EXPECT_EQ(c->sheet().ArraySize(1, 5), std::make_pair(3, 1));
    }
    // The formula in braces typed into any of its cells changes the whole block.
    Type(*c, 3, 5, "{=A1:A3*3}");
    EXPECT_EQ(c->sheet().Entry(1, 5), "{=A1:A3*3}");
    EXPECT_EQ(c->sheet().ArraySize(1, 5), std::make_pair(3, 1));
    // Rows inserted above move it whole.
    Select(*c, 1, 1, 2, sheet::kMaxCols);
    f.MenuCommand("mnuInsertRows");
    EXPECT_EQ(c->sheet().Entry(3, 5), "{=A3:A5*3}");
    EXPECT_EQ(c->sheet().ArraySize(3, 5), std::make_pair(3, 1));
    dialogs.yes = true;
    f.MenuCommand("mnuFileSave");
    EXPECT_NE(sheet::package::PartText(book, "xl/worksheets/sheet1.xml").find("ref=\"E3:E5\""), std::string::npos);
}

// LibreOffice's block E1:E3 ({=A1:A3*2}) copied, cut, filled and sorted whole through the window's
// commands: each time one block where it lands, each of its cells showing its own place; saved,
// each block is written as one over its cells and opens whole again.
TEST_F(WindowEdits, AWholeArrayBlockCopiedCutFilledOrSortedStaysOneBlock)
{
    const fs::path book = Fixture("loworkbook.xlsx", "whole.xlsx");
    MainFrame& f = Frame();
    frmMDIChild* c = Open(f, book);
    ASSERT_NE(c, nullptr);
    const sheet::Worksheet& ws = c->sheet();
    // Copied to K1: {=G1:G3*2} over K1:K3 (G1 empty, G2 7, G3 30).
    Select(*c, 1, 5, 3, 5);
    f.MenuCommand("mnuEditCopy");
    Select(*c, 1, 11, 1, 11);
    f.MenuCommand("mnuEditPast");
    EXPECT_EQ(ws.ArrayBlock(3, 11), (sheet::Range{1, 11, 3, 11}));
    EXPECT_EQ(ws.Entry(2, 11), "{=G1:G3*2}");
    EXPECT_EQ(ws.Text(3, 11), "60");
    // Cut to K5: it moves whole, naming the cells it named.
    Select(*c, 1, 11, 3, 11);
    f.MenuCommand("mnuEditCut");
    Select(*c, 5, 11, 5, 11);
    f.MenuCommand("mnuEditPast");
    EXPECT_EQ(ws.ArrayBlock(5, 11), (sheet::Range{5, 11, 7, 11}));
    EXPECT_EQ(ws.Entry(7, 11), "{=G1:G3*2}");
    EXPECT_EQ(ws.Text(6, 11), "14");
    EXPECT_FALSE(ws.HasFormula(1, 11));
    // Filled right into F: {=B1:B3*2} over F1:F3 (B1 1, B2 2).
    Select(*c, 1, 5, 3, 6);
    f.MenuCommand("mnuEditFillRight");
    EXPECT_EQ(ws.ArrayBlock(1, 6), (sheet::Range{1, 6, 3, 6}));
    EXPECT_EQ(ws.Entry(3, 6), "{=B1:B3*2}");
    EXPECT_EQ(ws.Text(2, 6), "4");
    // E1:G3 sorted by columns on row 2 (40, 4, 7), ascending: F's block to E, G's figures to F,
    // E's block to G, each block a copy of it where it lands.
    Select(*c, 1, 5, 3, 7);
    Answer([](QDialog& d) {
        d.findChild<QRadioButton*>("optByColumns")->setChecked(true);
        d.findChild<QComboBox*>("cboKey1")->setCurrentIndex(1); // row 2
    });
    f.MenuCommand("mnuEditSort");
    EXPECT_EQ(ws.ArrayBlock(3, 5), (sheet::Range{1, 5, 3, 5}));
    EXPECT_EQ(ws.Entry(1, 5), "{=A1:A3*2}");
    EXPECT_EQ(ws.Text(2, 6), "7");
    EXPECT_EQ(ws.ArrayBlock(2, 7), (sheet::Range{1, 7, 3, 7}));
    EXPECT_EQ(ws.Entry(3, 7), "{=C1:C3*2}");
    dialogs.yes = true;
    f.MenuCommand("mnuFileSave");
    const std::string part = sheet::package::PartText(book, "xl/worksheets/sheet1.xml");
    for (const char* ref : {"ref=\"E1:E3\"", "ref=\"G1:G3\"", "ref=\"K5:K7\""})
        EXPECT_NE(part.find(ref), std::string::npos) << ref;
    std::vector<sheet::Worksheet> back;
    int type = 0;
    ASSERT_TRUE(sheet::LoadBookFile(back, book, type));
    EXPECT_EQ(back[0].ArrayBlocks(), (std::vector<sheet::Range>{{1, 5, 3, 5}, {1, 7, 3, 7}, {5, 11, 7, 11}}));
    EXPECT_EQ(back[0].Text(3, 5), "60");
}

// A13 .. typed texts and numbers with a formula beside them; Replace All with A1:A13 selected
// changes only cells of A1:A13 (the formula in B2 names A2, and stays), and with one cell selected
// the whole sheet.
TEST_F(WindowEdits, ReplaceAllWithCellsSelectedChangesOnlyThem)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    for (int r = 1; r <= 13; ++r)
        Type(*c, r, 1, QString("x%1").arg(r));
    Type(*c, 2, 2, "=IF(ISNUMBER(A2),A2,0)");
    Type(*c, 15, 1, "x2 below");
    auto replace = [&](const char* what, const char* with) {
        Answer([&](QDialog& d) {
            d.findChild<QLineEdit*>("findWhat")->setText(what);
            d.findChild<QLineEdit*>("replaceWith")->setText(with);
        });
        f.MenuCommand("mnuEditReplace");
    };
    Select(*c, 1, 1, 13, 1);
    replace("2", "5");
    EXPECT_EQ(dialogs.last(), "2 cells changed."); // x2 and x12, and no other
    EXPECT_EQ(c->sheet().Entry(2, 1), "x5");
    EXPECT_EQ(c->sheet().Entry(12, 1), "x15");
    EXPECT_EQ(c->sheet().Entry(2, 2), "=IF(ISNUMBER(A2),A2,0)");
    EXPECT_EQ(c->sheet().Entry(15, 1), "x2 below");
    Select(*c, 1, 1, 1, 1);
    replace("2", "7");
    EXPECT_EQ(c->sheet().Entry(2, 2), "=IF(ISNUMBER(A7),A7,0)");
    EXPECT_EQ(c->sheet().Entry(15, 1), "x7 below");
}

// LibreOffice's running total H = SUM($G$2:Gn) sorted with the rows G2:H7, descending: each
// formula goes with its row as a copy of it, and H2:H7 show 30, 45, 52, 56, 59, 59 as LibreOffice
// gives them.
TEST_F(WindowEdits, SortingARunningTotalGivesTheFiguresOtherSpreadsheetsGive)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Open(f, Fixture("loworkbook.xlsx", "totals.xlsx"));
    ASSERT_NE(c, nullptr);
    Select(*c, 2, 7, 7, 8);
    f.BBarCommand("SortD");
    const char* totals[] = {"30", "45", "52", "56", "59", "59"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(c->sheet().Text(2 + i, 8), totals[i]) << "H" << 2 + i;
        EXPECT_EQ(c->sheet().Entry(2 + i, 8), "=SUM($G$2:G" + std::to_string(2 + i) + ")");
    }
}

// Define Name with "Sheet1!$A2" typed: the name counts from the cell using it (B2 and B3 give 30
// and 40, as LibreOffice gives), the dialog shows it as typed, as it shows a fixed one, each
// without "=", and Save writes it so.
TEST_F(WindowEdits, DefineNameKeepsARelativeReferenceTyped)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    for (int r = 1; r <= 4; ++r)
        Type(*c, r, 1, QString::number(r * 10));
    Select(*c, 1, 1, 1, 1);
    auto define = [&](const char* name, const char* refers) {
        Answer([=](QDialog& d) {
            d.findChild<QComboBox*>("txtName")->setEditText(name);
            d.findChild<QLineEdit*>("txtRefersTo")->setText(refers);
        });
        f.MenuCommand("mnuInsertName");
    };
    define("Rel", "Sheet1!$A2");
    define("Fixed", "=Sheet1!$A$1");
    Type(*c, 2, 2, "=Rel");
    Type(*c, 3, 2, "=Rel+Fixed");
    EXPECT_EQ(c->sheet().Text(2, 2), "30");
    EXPECT_EQ(c->sheet().Text(3, 2), "50");
    std::vector<std::string> shown;
    for (const char* name : {"Rel", "Fixed"}) {
        QTimer::singleShot(0, [&, name] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->findChild<QComboBox*>("txtName")->setEditText(name);
            shown.push_back(d->findChild<QLineEdit*>("txtRefersTo")->text().toStdString());
            d->reject();
        });
        f.MenuCommand("mnuInsertName");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Sheet1!$A2", "Sheet1!$A$1"}));
    const fs::path out = dir / "names.xlsx";
    dialogs.savePath = QString::fromStdString(out.string());
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_NE(sheet::package::PartText(out, "xl/workbook.xml").find(">Sheet1!$A2<"), std::string::npos);
}

// Define Name counts a relative reference typed from the active cell, as other spreadsheets do:
// with B5 active, "Sheet1!$A4" is the row above (B5 and B10 give 40 and 90, as LibreOffice gives),
// and with B10 active "Sheet1!$A11" the row below. The dialog shows each counted from the cell
// active when it opens, and OK with that unchanged changes nothing. Saved, each is written as
// workbook files count such a name, from A1 round the grid's last row ("Sheet1!$A1048576" the row
// above), and opened again it gives what it gave.
TEST_F(WindowEdits, DefineNameCountsARelativeReferenceFromTheActiveCell)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    for (int r = 1; r <= 12; ++r)
        Type(*c, r, 1, QString::number(r * 10));
    auto define = [&](int row, const char* name, const char* refers) {
        Select(*c, row, 2, row, 2);
        Answer([=](QDialog& d) {
            d.findChild<QComboBox*>("txtName")->setEditText(name);
            d.findChild<QLineEdit*>("txtRefersTo")->setText(refers);
        });
        f.MenuCommand("mnuInsertName");
    };
    define(5, "Above", "Sheet1!$A4");
    define(10, "Below", "Sheet1!$A11");
    define(10, "Here", "A10");
    Type(*c, 5, 2, "=Above");
    Type(*c, 10, 2, "=Above");
    Type(*c, 5, 3, "=Below");
    Type(*c, 7, 4, "=Here");
    Type(*c, 1, 2, "=Above");
    auto expectValues = [](const sheet::Worksheet& ws, const char* when) {
        EXPECT_EQ(ws.Text(5, 2), "40") << when;
        EXPECT_EQ(ws.Text(10, 2), "90") << when;
        EXPECT_EQ(ws.Text(5, 3), "60") << when;
        EXPECT_EQ(ws.Text(7, 4), "0") << when << ": the column left of D7 is C7, empty";
        EXPECT_EQ(ws.Text(1, 2), "#REF!") << when << ": the row above row 1 is past the sheet";
    };
    expectValues(c->sheet(), "defined");
    // What the dialog shows from each active cell; accepted unchanged.
    struct Shown {
        int row, col;
        const char* name;
        const char* refers;
    };
    for (const Shown& k : {Shown{5, 2, "Above", "Sheet1!$A4"}, Shown{10, 2, "Above", "Sheet1!$A9"}, Shown{2, 3, "Below", "Sheet1!$A3"},
                           Shown{1, 1, "Above", "Sheet1!$A1048576"}, Shown{3, 5, "Here", "Sheet1!D3"}}) {
        Select(*c, k.row, k.col, k.row, k.col);
        std::string shown;
        Answer([&](QDialog& d) {
            d.findChild<QComboBox*>("txtName")->setEditText(k.name);
            shown = d.findChild<QLineEdit*>("txtRefersTo")->text().toStdString();
        });
        f.MenuCommand("mnuInsertName");
        EXPECT_EQ(shown, k.refers) << k.name << " from " << sheet::RefText(k.row, k.col);
    }
    expectValues(c->sheet(), "after the dialog's OK");
    const fs::path out = dir / "counted.xlsx";
    dialogs.savePath = QString::fromStdString(out.string());
    f.MenuCommand("mnuFileSaveAs");
    const std::string book = sheet::package::PartText(out, "xl/workbook.xml");
    EXPECT_NE(book.find(">Sheet1!$A1048576<"), std::string::npos) << book;
    EXPECT_NE(book.find(">Sheet1!$A2<"), std::string::npos) << book;
    EXPECT_NE(book.find(">Sheet1!XFD1<"), std::string::npos) << book;
    std::vector<sheet::Worksheet> back;
    int type = 0;
    ASSERT_TRUE(sheet::LoadBookFile(back, out, type));
    ASSERT_EQ(back.size(), 1u);
    expectValues(back[0], "opened again");
}

// The edit bar and the cell's editor show what the user would type: IFS without the file's
// prefix, another workbook by its file name; an edit keeps the file's own form when saved.
TEST_F(WindowEdits, TheEditBarShowsFormulasAsTheUserTypesThem)
{
    const fs::path book = Fixture("loworkbook.xlsx", "shown.xlsx");
    MainFrame& f = Frame();
    frmMDIChild* c = Open(f, book);
    ASSERT_NE(c, nullptr);
    Select(*c, 1, 6, 1, 6);
    c->SyncEditBar();
    EXPECT_EQ(c->editEntry->text().toStdString(), "=IFS(A1>15,\"big\",TRUE(),\"small\")");
    // So does the sheet while it shows its formulas.
    c->sheet().ViewOptions.showFormulas = true;
    EXPECT_EQ(c->model().data(c->model().index(0, 5), Qt::DisplayRole).toString().toStdString(), "=IFS(A1>15,\"big\",TRUE(),\"small\")");
    c->sheet().ViewOptions.showFormulas = false;
    c->editEntry->setText("=IFS(A1>5,\"big\",TRUE(),\"small\")");
    c->editEntry->setModified(true);
    emit c->editEntry->returnPressed();
    EXPECT_EQ(c->sheet().Formula(1, 6), "_xlfn.IFS(A1>5,\"big\",TRUE(),\"small\")");
    // A link to another workbook, as the workbook's file gives it.
    auto parts = std::make_shared<sheet::Worksheet::BookParts>();
    parts->links.push_back({"<externalLink/>", "<Relationships><Relationship Id=\"rId1\" Target=\"file:///data/other.xlsx\" "
                                               "TargetMode=\"External\"/></Relationships>"});
    c->sheet().FileParts = parts;
    c->sheet().SetEntry(2, 6, "=[1]Sheet1!A2+1");
    Select(*c, 2, 6, 2, 6);
    c->SyncEditBar();
    EXPECT_EQ(c->editEntry->text().toStdString(), "=[other.xlsx]Sheet1!A2+1");
    EXPECT_EQ(c->model().data(c->model().index(1, 5), Qt::EditRole).toString().toStdString(), "=[other.xlsx]Sheet1!A2+1");
    Type(*c, 2, 6, "=[other.xlsx]Sheet1!A3+1");
    EXPECT_EQ(c->sheet().Formula(2, 6), "[1]Sheet1!A3+1");
    dialogs.yes = true;
    dialogs.yesNoCancel = 1;
    f.MenuCommand("mnuFileSave");
    EXPECT_NE(sheet::package::PartText(book, "xl/worksheets/sheet1.xml").find("_xlfn.IFS(A1&gt;5"), std::string::npos);
}

// Save As of LibreOffice's workbook (its chart is not kept) to a new name names what the new file
// leaves out first, as Save over the file does: No writes nothing, Yes writes it; saved, the
// workbook asks no more.
TEST_F(WindowEdits, SaveAsToANewNameSaysWhatTheFileLeavesOutFirst)
{
    MainFrame& f = Frame();
    const fs::path from = Fixture("loworkbook.xlsx", "chart.xlsx");
    frmMDIChild* c = Open(f, from);
    ASSERT_NE(c, nullptr);
    const fs::path to = dir / "copy.xlsx";
    dialogs.savePath = QString::fromStdString(to.string());
    dialogs.yes = false;
    f.MenuCommand("mnuFileSaveAs");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back(), from.string() +
                                            " holds what this worksheet does not keep; a file saved from it leaves out:\n- sheet "
                                            "\"Sheet1\": charts\n\nSave it as " + to.string() + " all the same?");
    EXPECT_FALSE(fs::exists(to));
    EXPECT_EQ(c->sheet().TableName, from.string());
    dialogs.yes = true;
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(fs::exists(to));
    EXPECT_EQ(c->sheet().TableName, to.string());
    const fs::path again = dir / "again.xlsx";
    dialogs.savePath = QString::fromStdString(again.string());
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(fs::exists(again));
}

// Save As onto the file another window holds is refused at once, before any question (not
// after asking to replace it), and writes nothing.
TEST_F(WindowEdits, SaveAsOntoAFileAnotherWindowHoldsIsRefusedAtOnce)
{
    MainFrame& f = Frame();
    const fs::path held = Fixture("loworkbook.xlsx", "held.xlsx");
    ASSERT_NE(Open(f, held), nullptr);
    const std::string before = Bytes(held);
    frmMDIChild* c = Sheet(f);
    Type(*c, 1, 1, "mine");
    dialogs.savePath = QString::fromStdString(held.string());
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(dialogs.last(), held.string() + " is open in another window. Close that window first, or save under another name.");
    EXPECT_EQ(Bytes(held), before);
    EXPECT_TRUE(c->Modified());
    // A file no window holds is asked about first; No keeps it.
    const fs::path other = dir / "other.xlsx";
    fs::copy_file(held, other);
    dialogs.savePath = QString::fromStdString(other.string());
    dialogs.yes = false;
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_EQ(dialogs.questions, (std::vector<std::string>{other.string() + " already exists. Replace it?"}));
    EXPECT_EQ(Bytes(other), before);
}

// A Windows-1252 CSV file given a character that code page has not: Save asks before writing;
// No leaves the file as it was, Yes writes it in UTF-8 with a byte-order mark. Characters the
// code page has ("é", "€") are written in it without a question.
TEST_F(WindowEdits, AWindows1252CsvFileAsksBeforeItIsWrittenInUtf8)
{
    MainFrame& f = Frame();
    const fs::path csv = Fixture("csv/lo-windows1252.csv", "cp.csv");
    frmMDIChild* c = Open(f, csv);
    ASSERT_NE(c, nullptr);
    Type(*c, 20, 1, QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
    f.MenuCommand("mnuFileSave");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_NE(Bytes(csv).find("caf\xE9 \x80"), std::string::npos);
    const std::string before = Bytes(csv);
    Type(*c, 21, 1, QString::fromUtf8("snow \xE2\x98\x83"));
    dialogs.yes = false;
    f.MenuCommand("mnuFileSave");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back(), csv.string() + " is written in the Windows-1252 code page, which has not every character the "
                                                       "cells hold (the first in A21). Yes writes the file in UTF-8 with a byte-order "
                                                       "mark instead; No saves nothing.");
    EXPECT_EQ(Bytes(csv), before);
    EXPECT_TRUE(c->Modified());
    dialogs.yes = true;
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(Bytes(csv).rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_NE(Bytes(csv).find("snow \xE2\x98\x83"), std::string::npos);
    EXPECT_FALSE(c->Modified());
}

} // namespace
} // namespace kel
