// A workbook as LibreOffice writes it, through the spreadsheet window's Open, edit bar and Save:
// the opening names the functions the worksheet does not compute, the edit bar shows an array
// formula in braces and takes it back unchanged, and Save writes the array formula as one and the
// formulas not computed here without a value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "sheet/worksheet.h"
#include "tests/sheet/packageparts.h"
#include "tests/sheet/window/sheetframefixture.h"

namespace kel {
namespace {

class FormulaWindow : public test::SheetFrameTest {
protected:
    FormulaWindow() : SheetFrameTest("sheetformulas") {}

    // A1:A5 1 to 5, B1:B5 10 to 50, and in row 1 as LibreOffice writes them: an array formula, a
    // formula calling SIN, one using its value, and TRUE().
    void WriteBook(const std::filesystem::path& path)
    {
        const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        std::string rows;
        for (int r = 1; r <= 5; ++r) {
            const std::string n = std::to_string(r);
            rows += "<row r=\"" + n + "\"><c r=\"A" + n + "\" s=\"0\" t=\"n\"><v>" + n + "</v></c><c r=\"B" + n +
                    "\" s=\"0\" t=\"n\"><v>" + std::to_string(10 * r) + "</v></c>";
            if (r == 1)
                rows += R"(<c r="D1" s="0" t="n"><f aca="false" t="array" ref="D1:D1">SUM(A1:A5*B1:B5)</f><v>550</v></c>)"
                        R"(<c r="E1" s="0" t="n"><f aca="false">SIN(A1)</f><v>0.841470984807897</v></c>)"
                        R"(<c r="F1" s="0" t="n"><f aca="false">E1*2</f><v>1.68294196961579</v></c>)"
                        R"(<c r="G1" s="0" t="b"><f aca="false">TRUE()</f><v>1</v></c>)";
            rows += "</row>";
        }
        sheet::package::WritePackage(
            path, {
                      {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook " + ns +
                                              " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                                              "<sheet name=\"Sheet1\" sheetId=\"1\" state=\"visible\" r:id=\"rId2\"/></sheets>"
                                              "<calcPr iterateCount=\"100\" refMode=\"A1\" iterate=\"false\" iterateDelta=\"0.0001\"/></workbook>"},
                      {"xl/_rels/workbook.xml.rels",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                       "</Relationships>"},
                      {"xl/worksheets/sheet1.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>"},
                  });
    }
};

TEST_F(FormulaWindow, OpenedWorkbookShowsArrayFormulasAndSavesWhatItDoesNotCompute)
{
    const std::filesystem::path file = dir / "lo.xlsx";
    WriteBook(file);
    MainFrame& f = Frame();
    dialogs.openPath = QString::fromStdString(file.string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    frmMDIChild* c = f.ActiveChild();
    ASSERT_NE(c, nullptr);
    sheet::Worksheet& ws = c->sheet();
    EXPECT_NE(dialogs.last().find("does not compute the function SIN: the cells using it show the values the file held"),
              std::string::npos)
        << dialogs.last();
    EXPECT_EQ(ws.Text(1, 4), "550");
    EXPECT_EQ(ws.Text(1, 5), "0.841470984807897");
    EXPECT_EQ(ws.Text(1, 6), "1.68294196961579");
    EXPECT_EQ(ws.Text(1, 7), "TRUE");

    // The edit bar shows the array formula in braces; entered unchanged it stays one, and an
    // edit of it stays one too.
    ws.SetActiveCell(1, 4);
    c->ShowSelection();
    EXPECT_EQ(c->editEntry->text().toStdString(), "{=SUM(A1:A5*B1:B5)}");
    c->editEntry->setFocus();
    QTest::keyClick(c->editEntry, Qt::Key_Return);
    EXPECT_EQ(ws.ArraySize(1, 4), std::make_pair(1, 1));
    EXPECT_FALSE(ws.Modified);
    c->editEntry->setFocus();
    c->editEntry->selectAll();
    QTest::keyClicks(c->editEntry, "{=SUM(A1:A4*B1:B4)}");
    QTest::keyClick(c->editEntry, Qt::Key_Return);
    EXPECT_EQ(ws.Text(1, 4), "300");
    EXPECT_EQ(ws.Entry(1, 4), "{=SUM(A1:A4*B1:B4)}");

    f.MenuCommand("mnuFileSave");
    QApplication::processEvents();
    const std::string part = sheet::package::PartText(file, "xl/worksheets/sheet1.xml");
    for (const char* written : {R"(<c r="D1"><f t="array" ref="D1">SUM(A1:A4*B1:B4)</f><v>300</v></c>)",
                                R"(<c r="E1"><f>SIN(A1)</f></c>)", R"(<c r="F1"><f>E1*2</f></c>)",
                                R"(<c r="G1" t="b"><f>TRUE()</f><v>1</v></c>)"})
        EXPECT_NE(part.find(written), std::string::npos) << written << "\n" << part;
}

// A workbook LibreOffice wrote with SUBTOTAL over hidden and filtered rows, an array formula over
// three cells and formulas the worksheet cannot compute, through the window's own commands:
// Format > Row > Hide and Unhide recompute the subtotals, a typed figure recomputes the array and
// turns the formulas not computed here into their errors, and Save writes those without a value
// and keeps the autofilter.
TEST_F(FormulaWindow, HiddenRowsArraysAndFormulasNotComputedThroughTheWindow)
{
    const std::filesystem::path file = dir / "stale.xlsx";
    std::filesystem::copy_file(std::filesystem::path(KELVANE_TEST_DIR) / "../fixtures/stalebook.xlsx", file);
    MainFrame& f = Frame();
    dialogs.openPath = QString::fromStdString(file.string());
    f.MenuCommand("mnuFileOpen");
    QApplication::processEvents();
    frmMDIChild* c = f.ActiveChild();
    ASSERT_NE(c, nullptr);
    sheet::Worksheet& ws = c->sheet();
    EXPECT_NE(dialogs.last().find("MAXIFS, SWITCH, AGGREGATE and IFS"), std::string::npos) << dialogs.last();
    EXPECT_EQ(ws.Text(7, 2), "5");
    EXPECT_EQ(ws.Text(11, 7), "50");
    ws.SetSelection(8, 1, 8, sheet::kMaxCols);
    f.MenuCommand("mnuFormatRowUnhide");
    EXPECT_EQ(ws.Text(7, 2), "7");
    ws.SetSelection(7, 1, 7, sheet::kMaxCols);
    f.MenuCommand("mnuFormatRowHide");
    EXPECT_EQ(ws.Text(7, 2), "6");
    EXPECT_EQ(ws.Text(8, 2), "7");

    sheet::SheetModel& m = c->model();
    m.setData(m.index(0, 0), "100", Qt::EditRole);
    EXPECT_EQ(ws.Text(1, 8), "200");
    EXPECT_EQ(ws.Text(3, 8), "8");
    EXPECT_EQ(ws.Text(1, 9), "40"); // MAXIFS names no cell that changed
    EXPECT_EQ(ws.Text(2, 9), "#NAME?");
    EXPECT_EQ(ws.Text(1, 10), "#REF!");
    f.MenuCommand("mnuFileSave");
    QApplication::processEvents();
    const std::string part = sheet::package::PartText(file, "xl/worksheets/sheet1.xml");
    for (const char* written : {R"(<c r="H1"><f t="array" ref="H1:H3">A1:A3*2</f><v>200</v></c>)",
                                R"(<c r="I2"><f>_xlfn.SWITCH(A1,1,"one","other")</f></c>)", R"(<c r="J1"><f>SUM(A1:A100000)</f></c>)",
                                "<autoFilter ref=\"D11:E15\">"})
        EXPECT_NE(part.find(written), std::string::npos) << written << "\n" << part;
    EXPECT_EQ(part.find("#NAME?"), std::string::npos) << part;
}

} // namespace
} // namespace kel
