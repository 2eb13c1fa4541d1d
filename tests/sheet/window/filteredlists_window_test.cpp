// Filtered lists LibreOffice saved, through the spreadsheet window's own commands: File > Open
// reads each table's filter and hides its rows; Edit > Sort keeps the filter's rows hidden with
// their rows; Format > Row > Hide within the list leaves the row out of SUBTOTAL at once; Insert >
// Columns and Edit > Delete Columns take the filter's criterion with its column; File > Save asks
// nothing (the tables are kept) and the workbook reopened shows what the window showed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>

#include <filesystem>
#include <map>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/worksheet.h"
#include "tests/sheet/packageparts.h"
#include "tests/sheet/window/sheetframefixture.h"

namespace kel {
namespace {

class FilterWindow : public test::SheetFrameTest {
protected:
    FilterWindow() : SheetFrameTest("sheetfilters") {}

    frmMDIChild* Open(MainFrame& f, const std::filesystem::path& path)
    {
        dialogs.openPath = QString::fromStdString(test::OpenablePath(f, path).string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
    // The filtered lists LibreOffice saved, copied to `file` and opened there.
    frmMDIChild* OpenFilterBook(MainFrame& f, const std::filesystem::path& file)
    {
        std::filesystem::copy_file(std::filesystem::path(KELVANE_TEST_DIR) / "../fixtures/filterbook.xlsx", file);
        return Open(f, file);
    }
    // What each page's formulas show, by sheet and cell.
    static std::map<std::string, std::string> FormulasShown(frmMDIChild& c)
    {
        std::map<std::string, std::string> out;
        for (int i = 0; i < c.PageCount(); ++i) {
            const sheet::Worksheet& ws = c.Page(i).ws;
            ws.ForEachCell({1, 1, sheet::kMaxRows, sheet::kMaxCols}, [&](int r, int col) {
                if (ws.HasFormula(r, col))
                    out[ws.Name + "!" + sheet::RefText(r, col)] = ws.Text(r, col);
                return true;
            });
        }
        return out;
    }
};

// The rows 1 to 8 of the page's view, "v" shown and "h" hidden.
std::string ViewRows(frmMDIChild& c)
{
    std::string out;
    for (int r = 0; r < 8; ++r)
        out += c.page().ss->isRowHidden(r) ? 'h' : 'v';
    return out;
}

TEST_F(FilterWindow, FilteredListsEditedThroughTheWindow)
{
    const std::filesystem::path file = dir / "filterbook.xlsx";
    MainFrame& f = Frame();
    frmMDIChild* c = OpenFilterBook(f, file);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->PageCount(), 6);

    // Results: the table's filter read, SUBTOTAL as LibreOffice gives it; sorted by Amount
    // descending, the losses and the push stay hidden wherever they go.
    c->SetActiveIndex(0);
    sheet::Worksheet& results = c->sheet();
    ASSERT_EQ(results.Name, "Results");
    EXPECT_EQ(ViewRows(*c), "vvhvhvhv");
    EXPECT_EQ(results.Text(9, 4), "210");
    EXPECT_EQ(results.Text(10, 4), "3");
    EXPECT_EQ(results.Text(11, 4), "70");
    results.SetSelection(2, 1, 7, 2);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no Sort dialog";
        d->findChild<QRadioButton*>("optByRows")->setChecked(true);
        auto* key = d->findChild<QComboBox*>("cboKey1");
        key->setCurrentIndex(key->findText("Column B"));
        d->findChild<QComboBox*>("cboOrder1")->setCurrentIndex(1);
        d->accept();
    });
    f.MenuCommand("mnuEditSort");
    EXPECT_EQ(results.Text(2, 2), "320");
    EXPECT_EQ(ViewRows(*c), "vhvhvhvv");
    EXPECT_EQ(results.Text(9, 4), "210");

    // Hidden: row 4 (a win) hidden by hand is left out as the filter's rows are.
    c->SetActiveIndex(1);
    sheet::Worksheet& hidden = c->sheet();
    hidden.SetSelection(4, 1, 4, sheet::kMaxCols);
    f.MenuCommand("mnuFormatRowHide");
    EXPECT_EQ(ViewRows(*c), "vvhhhvhv");
    EXPECT_EQ(hidden.Text(9, 4), "170");
    EXPECT_EQ(hidden.Text(10, 4), "2");
    EXPECT_EQ(hidden.Text(12, 4), "170");

    // TableIns: a column inserted before the filtered Kind; the criterion moves with Kind.
    c->SetActiveIndex(2);
    sheet::Worksheet& inserted = c->sheet();
    inserted.SetSelection(1, 2, sheet::kMaxRows, 2);
    f.InsertMenuOpening();
    f.MenuCommand("mnuInsertColumns");
    ASSERT_TRUE(inserted.Filter);
    EXPECT_EQ(inserted.Filter->range, (sheet::Range{1, 1, 7, 4}));
    EXPECT_NE(inserted.Filter->xml.find("<filterColumn colId=\"2\">"), std::string::npos) << inserted.Filter->xml;
    EXPECT_EQ(inserted.Text(9, 6), "210");

    // TableDel: the filtered column deleted takes its criterion; the rows stay as they were.
    c->SetActiveIndex(3);
    sheet::Worksheet& deleted = c->sheet();
    deleted.SetSelection(1, 2, sheet::kMaxRows, 2);
    f.EditMenuOpening();
    ASSERT_EQ(f.Item("mnuEditDelete")->text(), "&Delete Columns");
    f.MenuCommand("mnuEditDelete");
    ASSERT_TRUE(deleted.Filter);
    EXPECT_EQ(deleted.Filter->xml.find("filterColumn"), std::string::npos) << deleted.Filter->xml;
    EXPECT_EQ(ViewRows(*c), "vvhvhvhv");
    EXPECT_EQ(deleted.Text(9, 4), "210");

    const std::map<std::string, std::string> shown = FormulasShown(*c);
    const size_t said = dialogs.messages.size() + dialogs.questions.size();
    f.MenuCommand("mnuFileSave");
    QApplication::processEvents();
    EXPECT_EQ(dialogs.messages.size() + dialogs.questions.size(), said) << dialogs.last(); // nothing of the file left out
    EXPECT_NE(sheet::package::PartText(file, "xl/worksheets/sheet3.xml").find("<tableParts count=\"1\">"), std::string::npos);

    frmMDIChild* again = Open(f, file);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, c);
    EXPECT_EQ(FormulasShown(*again), shown);
    again->SetActiveIndex(0);
    EXPECT_EQ(ViewRows(*again), "vhvhvhvv");
    again->SetActiveIndex(1);
    EXPECT_EQ(ViewRows(*again), "vvhhhvhv");
}

// The standard toolbar's Sort Ascending and Sort Descending buttons sort the selection's rows by
// its first column as Edit > Sort does: the rows the filter hides, and a row hidden by hand, stay
// hidden in their new places, in the view and in the worksheet, and so once saved and opened again.
TEST_F(FilterWindow, TheSortButtonsLeaveHiddenRowsHiddenInTheirNewPlaces)
{
    const std::filesystem::path file = dir / "filterbook.xlsx";
    MainFrame& f = Frame();
    frmMDIChild* c = OpenFilterBook(f, file);
    ASSERT_NE(c, nullptr);
    auto worksheetRows = [](const sheet::Worksheet& ws) {
        std::string out;
        for (int r = 1; r <= 8; ++r)
            out += ws.RowHidden(r) ? 'h' : 'v';
        return out;
    };
    // Results: Kind and Amount, the wins shown. By Kind descending the wins come first, ascending
    // last; the losses and the push stay hidden wherever they go.
    c->SetActiveIndex(0);
    sheet::Worksheet& results = c->sheet();
    ASSERT_EQ(results.Name, "Results");
    ASSERT_EQ(ViewRows(*c), "vvhvhvhv");
    const struct {
        const char* tool;
        const char* rows;
        const char* kinds; // A2:A7 in their new order
    } sorts[] = {
        {"SortD", "vvvvhhhv", "win win win push loss loss "},
        {"SortA", "vhhhvvvv", "loss loss push win win win "},
    };
    for (const auto& k : sorts) {
        SCOPED_TRACE(k.tool);
        results.SetActiveCell(2, 1);
        results.SetSelection(2, 1, 7, 2);
        c->ShowSelection();
        f.BBarCommand(k.tool);
        std::string kinds;
        for (int r = 2; r <= 7; ++r) {
            kinds += results.Text(r, 1) + " ";
            EXPECT_EQ(results.RowHidden(r), results.Text(r, 1) != "win") << r;
        }
        EXPECT_EQ(kinds, k.kinds);
        EXPECT_EQ(ViewRows(*c), k.rows);
        EXPECT_EQ(worksheetRows(results), k.rows);
        EXPECT_EQ(results.Text(9, 4), "210"); // the filter's SUBTOTAL: the wins only
    }
    // Hidden: a win hidden by hand (row 4) stays hidden with its row.
    c->SetActiveIndex(1);
    sheet::Worksheet& hidden = c->sheet();
    hidden.SetSelection(4, 1, 4, sheet::kMaxCols);
    f.MenuCommand("mnuFormatRowHide");
    ASSERT_EQ(ViewRows(*c), "vvhhhvhv");
    const std::string byHand = hidden.Text(4, 2);
    hidden.SetActiveCell(2, 1);
    hidden.SetSelection(2, 1, 7, 2);
    c->ShowSelection();
    f.BBarCommand("SortD");
    EXPECT_EQ(ViewRows(*c), "vvhvhhhv");
    EXPECT_EQ(hidden.Text(3, 2), byHand); // the second win after sorting, hidden still
    EXPECT_EQ(worksheetRows(hidden), "vvhvhhhv");

    f.MenuCommand("mnuFileSave");
    QApplication::processEvents();
    frmMDIChild* again = Open(f, file);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, c);
    again->SetActiveIndex(0);
    EXPECT_EQ(ViewRows(*again), "vhhhvvvv");
    again->SetActiveIndex(1);
    EXPECT_EQ(ViewRows(*again), "vvhvhhhv");
}

} // namespace
} // namespace kel
