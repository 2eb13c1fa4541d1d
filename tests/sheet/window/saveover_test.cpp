// Saving over a workbook another program wrote, through the spreadsheet window's File > Save with
// the test's dialogs: what the file holds that the worksheet does not keep is named first, and
// the user saves over it all the same, saves under another name instead, or saves nothing; a
// workbook larger than the sheet opens with what fits and a notice of what was not taken.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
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

class SaveOver : public test::SheetFrameTest {
protected:
    SaveOver() : SheetFrameTest("saveover") {}
    static std::string Bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    frmMDIChild* OpenFile(MainFrame& f, const fs::path& path)
    {
        dialogs.openPath = QString::fromStdString(path.string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
    // Types `text` into cell (row, col) of the window's active sheet, as the user does.
    static void Type(frmMDIChild& c, int row, int col, const char* text)
    {
        c.model().setData(c.model().index(row - 1, col - 1), QString(text), Qt::EditRole);
    }
    fs::path Fixture(const char* name)
    {
        const fs::path to = dir / name;
        fs::copy_file(fs::path(KELVANE_TEST_DIR) / "../fixtures/lobook.xlsx", to, fs::copy_options::overwrite_existing);
        return to;
    }
};

// The workbook LibreOffice wrote (a note, a hyperlink, conditional formatting, validation, an
// autofilter, a hidden sheet, dates from 1904, names counting from their cell): File > Save asks
// first, naming each part it would leave out (the autofilter is kept). Cancel writes nothing; No runs Save As and leaves
// the file as it was; Yes saves over it, keeping the hidden sheet; a later Save asks no more.
TEST_F(SaveOver, SavingOverAnotherProgramsWorkbookNamesWhatItLeavesOutFirst)
{
    const fs::path book = Fixture("lobook.xlsx");
    const std::string original = Bytes(book);
    MainFrame& f = Frame();
    frmMDIChild* c = OpenFile(f, book);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->PageCount(), 3);
    EXPECT_EQ(c->Page(0).ws.Text(1, 2), "2026-12-17");
    EXPECT_EQ(c->Page(0).ws.Text(2, 5), "2");
    Type(*c, 6, 1, "typed");
    ASSERT_TRUE(c->Modified());
    const std::string asked = book.string() +
                              " holds what this worksheet does not keep; saving over it leaves out:\n- sheet \"Sheet1\": a note on C1; a "
                              "hyperlink on C2; conditional formatting of A1:A3; data validation of D1:D5\n\nYes "
                              "saves over it all the same; No saves the workbook under another name (Save As) and leaves this file as it "
                              "is; Cancel saves nothing.";

    // Cancel: nothing is written, the sheet stays changed.
    dialogs.yesNoCancel = -1;
    f.MenuCommand("mnuFileSave");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions.back(), asked);
    EXPECT_EQ(Bytes(book), original);
    EXPECT_TRUE(c->Modified());

    // No: Save As under another name; the file read stays as it was, and the workbook now stands
    // for the copy, which holds nothing left out: saving it again asks nothing.
    const fs::path copy = dir / "copy.xlsx";
    dialogs.yesNoCancel = 0;
    dialogs.savePath = QString::fromStdString(copy.string());
    f.MenuCommand("mnuFileSave");
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(Bytes(book), original);
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_EQ(c->sheet().TableName, copy.string());
    EXPECT_FALSE(c->Modified());
    Type(*c, 7, 1, "again");
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_NE(sheet::package::PartText(copy, "xl/worksheets/sheet1.xml").find("<c r=\"A7\""), std::string::npos);

    // Yes: saved over the file itself, the hidden sheet hidden still; asked once only.
    c = OpenFile(f, book);
    ASSERT_NE(c, nullptr);
    Type(*c, 6, 1, "typed");
    dialogs.yesNoCancel = 1;
    f.MenuCommand("mnuFileSave");
    ASSERT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(dialogs.questions.back(), asked);
    EXPECT_NE(Bytes(book), original);
    EXPECT_FALSE(c->Modified());
    EXPECT_NE(sheet::package::PartText(book, "xl/workbook.xml").find("<sheet name=\"Hidden\" sheetId=\"3\" state=\"hidden\""), std::string::npos);
    Type(*c, 7, 1, "again");
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(dialogs.questions.size(), 3u);
    std::vector<sheet::Worksheet> back;
    ASSERT_TRUE(sheet::LoadXlsxBook(back, book));
    EXPECT_EQ(back[0].Text(6, 1), "typed");
    EXPECT_EQ(back[0].Text(7, 1), "again");
    EXPECT_EQ(back[0].Text(1, 2), "2026-12-17");
    EXPECT_EQ(back[2].TabState, sheet::kSheetHidden);
}

// Saved as CSV first, the workbook stands for the CSV file; Save As back over the workbook file it
// was read from still names what that file holds and would lose, and Cancel leaves it as it was.
TEST_F(SaveOver, SaveAsBackOverTheWorkbookAfterACsvNamesWhatItLeavesOut)
{
    const fs::path book = Fixture("lobook.xlsx");
    const std::string original = Bytes(book);
    MainFrame& f = Frame();
    frmMDIChild* c = OpenFile(f, book);
    ASSERT_NE(c, nullptr);
    dialogs.savePath = QString::fromStdString((dir / "lobook.csv").string());
    dialogs.yes = true;
    f.MenuCommand("mnuFileSaveAs");
    ASSERT_EQ(c->sheet().TableName, (dir / "lobook.csv").string());
    const size_t before = dialogs.questions.size();
    dialogs.savePath = QString::fromStdString(book.string());
    dialogs.yesNoCancel = -1;
    f.MenuCommand("mnuFileSaveAs");
    // The file is there: replacing it is asked first, and then what it would lose.
    ASSERT_EQ(dialogs.questions.size(), before + 2);
    EXPECT_EQ(dialogs.questions[before], book.string() + " already exists. Replace it?");
    EXPECT_NE(dialogs.questions.back().find(book.string() + " holds what this worksheet does not keep; saving over it leaves out:\n- "
                                            "sheet \"Sheet1\": a note on C1"),
              std::string::npos)
        << dialogs.questions.back();
    EXPECT_EQ(Bytes(book), original);
}

// The names of that workbook in Define Name: those LibreOffice hides (its autofilter's) stay out of
// the list; formulas use them all the same.
TEST_F(SaveOver, DefineNameListsNoHiddenName)
{
    MainFrame& f = Frame();
    frmMDIChild* c = OpenFile(f, Fixture("lobook.xlsx"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->sheet().NameSeen("_xlnm._FilterDatabase"));
    QStringList listed;
    QTimer::singleShot(0, [&listed] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* names = d->findChild<QComboBox*>("txtName");
        for (int i = 0; i < names->count(); ++i)
            listed << names->itemText(i);
        d->reject();
    });
    f.MenuCommand("mnuInsertName");
    EXPECT_EQ(listed, (QStringList{"Data", "Hid", "R"}));
}

// A workbook with a value in A20000 opens with what fits and says which cell lies beyond and that
// it is not taken, as a CSV file of that size does; saving over it asks first, naming those cells.
TEST_F(SaveOver, AWorkbookLargerThanTheSheetOpensWithWhatFits)
{
    const fs::path big = dir / "big.xlsx";
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                             "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    sheet::package::WritePackage(
        big, {{"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + main + "><sheets><sheet name=\"Big\" sheetId=\"1\" r:id=\"rId1\"/>"
                                  "</sheets></workbook>"},
              {"xl/_rels/workbook.xml.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                             "relationships\"><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
              {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet " + main + "><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                           "</row><row r=\"20000\"><c r=\"A20000\"><v>2</v></c></row></sheetData></worksheet>"}});
    MainFrame& f = Frame();
    frmMDIChild* c = OpenFile(f, big);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->sheet().TableName, big.string());
    EXPECT_EQ(c->sheet().Text(1, 1), "1");
    EXPECT_EQ(dialogs.last(), big.string() + ":\nSheet \"Big\": the sheet holds 16,384 rows and 256 columns; cell A20000 lies beyond "
                                             "them. What the workbook holds past row 16,384 or column IV (1 cell with contents) was "
                                             "not read, and saving the workbook over its file leaves it out.");
    dialogs.yesNoCancel = -1;
    f.MenuCommand("mnuFileSave");
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions.back().find("- sheet \"Big\": 1 cell beyond the sheet's last row or column (from A20000)"), std::string::npos)
        << dialogs.questions.back();
}

} // namespace
} // namespace kel
