// What a user's data becomes through the spreadsheet window's commands, offscreen: a CSV file
// opened and saved again keeps what each field means; a sheet's figures are saved in full and
// its dates as ISO dates; the chart window's Paste keeps its point labels as pasted, and the sheet's Paste
// shows a date as typing does and reads quotation marks as qualifiers; Sort moves each merged cell
// with its row or refuses; a workbook's defined names of every kind (unions, constants, formulas,
// names of cells that are gone) work in formulas and are saved as they were; Define Name offers
// every sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/cnum.h"
#include "sheet/window/didoraz.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "sheet/window/sheetmodel.h"
#include "sheet/worksheet.h"
#include "state/programstate.h"
#include "tests/sheet/packageparts.h"
#include "tests/sheet/window/sheetframefixture.h"
#include "tests/userlocale.h"

namespace kel {
namespace {

// Answers the Sort dialog that opens next: by rows or columns, its first key and its order.
void AnswerSortDialog(bool byRows, const char* key, bool descending)
{
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no dialog opened";
        d->findChild<QRadioButton*>(byRows ? "optByRows" : "optByColumns")->setChecked(true);
        auto* k = d->findChild<QComboBox*>("cboKey1");
        k->setCurrentIndex(k->findText(key));
        d->findChild<QComboBox*>("cboOrder1")->setCurrentIndex(descending ? 1 : 0);
        d->accept();
    });
}

class SheetData : public test::SheetFrameTest {
protected:
    SheetData() : SheetFrameTest("sheetdata") {}
    std::string ReadFile(const std::filesystem::path& p) const
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Opens `path` through File > Open; the window it came up in. A file still open in the window
    // that saved it is opened from a copy, in a window of its own.
    frmMDIChild* Open(MainFrame& f, const std::filesystem::path& path)
    {
        dialogs.openPath = QString::fromStdString(test::OpenablePath(f, path).string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
    // Saves the active workbook through File > Save As as `path`.
    void SaveAs(MainFrame& f, const std::filesystem::path& path)
    {
        dialogs.savePath = QString::fromStdString(path.string());
        f.MenuCommand("mnuFileSaveAs");
    }
    // A chart window that charts from the active sheet of `f`.
    std::unique_ptr<DiDoraz> ChartWindow(MainFrame& f)
    {
        DiDoraz::Hooks hooks;
        hooks.activeSheet = [&f] { return f.ActiveSheet(); };
        return std::make_unique<DiDoraz>(State(), hooks);
    }
    // The chart window's two ways to take the clipboard's table: its Paste and its Data Only mode.
    static std::vector<std::function<void()>> ChartPastes(DiDoraz& w)
    {
        return {[&w] { w.ToolClick("Paste"); }, [&w] { w.ModeClick(2); }};
    }
};

// Each field of a CSV file, one a line (the first lines those of a file that changed before): what
// the sheet reads it as, and the line the file saved holds. Figures in every spelling other
// programs write and ISO dates are numbers; labels, dates of other spellings, percentages, amounts,
// numbers with leading zeros and formulas stay the texts they are, and are saved as ="..." where
// another spreadsheet would read them as a figure, a date, a time or a formula. Saved again, the
// same bytes.
TEST_F(SheetData, CsvFileOpenedAndSavedKeepsWhatEveryFieldMeans)
{
    const struct {
        const char* line;  // as the file holds it
        char kind;         // n number, d date, t text, l logical
        const char* shown;
        const char* saved; // the line saved
    } cases[] = {
        {"label,value,when", 't', "label", "label,value,when"},
        {"3/2,1,2024-03-15", 't', "3/2", "\"=\"\"3/2\"\"\",1,2024-03-15"},
        {"Mar 15,2,15%", 't', "Mar 15", "\"=\"\"Mar 15\"\"\",2,\"=\"\"15%\"\"\""},
        {"6/5,3,\"1,000\"", 't', "6/5", "\"=\"\"6/5\"\"\",3,1000"},
        {"1/1", 't', "1/1", "\"=\"\"1/1\"\"\""},
        {"Dec 31", 't', "Dec 31", "\"=\"\"Dec 31\"\"\""},
        {"15/03/2024", 't', "15/03/2024", "\"=\"\"15/03/2024\"\"\""},
        {"3/15/2024", 't', "3/15/2024", "\"=\"\"3/15/2024\"\"\""},
        {"15-Mar-2024", 't', "15-Mar-2024", "\"=\"\"15-Mar-2024\"\"\""},
        {"15 March 2024", 't', "15 March 2024", "\"=\"\"15 March 2024\"\"\""},
        {"\"Mar 15, 2024\"", 't', "Mar 15, 2024", "\"=\"\"Mar 15, 2024\"\"\""},
        {"Mar-2024", 't', "Mar-2024", "\"=\"\"Mar-2024\"\"\""},
        {"15-Mar", 't', "15-Mar", "\"=\"\"15-Mar\"\"\""},
        {"13:45", 't', "13:45", "\"=\"\"13:45\"\"\""},
        {"1:45 PM", 't', "1:45 PM", "\"=\"\"1:45 PM\"\"\""},
        {"2024-03-15 13:45:10", 'd', "2024-03-15 13:45:10", "2024-03-15 13:45:10"},
        {"12.5%", 't', "12.5%", "\"=\"\"12.5%\"\"\""},
        {"\"$1,250.00\"", 't', "$1,250.00", "\"=\"\"$1,250.00\"\"\""},
        {"$5", 't', "$5", "\"=\"\"$5\"\"\""},
        {"(7)", 't', "(7)", "\"=\"\"(7)\"\"\""},
        {"1 1/2", 't', "1 1/2", "\"=\"\"1 1/2\"\"\""},
        {"007", 't', "007", "\"=\"\"007\"\"\""},
        {"00.5", 't', "00.5", "\"=\"\"00.5\"\"\""},
        {"+5", 'n', "5", "5"},
        {"12345678901234567", 'n', "1.23456789012346E+16", "1.2345678901234568E+16"},
        {"=A1+1", 't', "=A1+1", "\"=\"\"=A1+1\"\"\""},
        {"'=SUM(A1:A3)", 't', "'=SUM(A1:A3)", "'=SUM(A1:A3)"},
        {"\"say \"\"hi\"\", then go\"", 't', "say \"hi\", then go", "\"say \"\"hi\"\", then go\""},
        {"\"12\"", 'n', "12", "12"},
        {"=\"12\"", 't', "12", "\"=\"\"12\"\"\""},
        {"12", 'n', "12", "12"},
        {"-0.5", 'n', "-0.5", "-0.5"},
        {"1E+20", 'n', "1E+20", "1E+20"},
        {"TRUE", 'l', "TRUE", "TRUE"},
    };
    // Every line as wide as the first three, as other programs write them.
    std::string file, saved;
    for (const auto& k : cases) {
        file += std::string(k.line) + (std::string(k.line).find(',') == std::string::npos || k.line[0] == '"' ? ",," : "") + "\r\n";
        saved += std::string(k.saved) + "\r\n";
    }
    const std::filesystem::path in = dir / "fields.csv", out = dir / "saved.csv";
    std::ofstream(in, std::ios::binary) << file;
    MainFrame& f = Frame();
    frmMDIChild* c = Open(f, in);
    ASSERT_NE(c, nullptr);
    const sheet::Worksheet& ws = c->sheet();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].line);
        const sheet::Value v = ws.ValueAt(i + 1, 1);
        const char kind = v.kind == sheet::Value::Number ? (sheet::IsDateFormat(ws.Format(i + 1, 1).numberFormat) ? 'd' : 'n')
                          : v.kind == sheet::Value::Logical ? 'l'
                                                            : 't';
        EXPECT_EQ(kind, cases[i].kind);
        EXPECT_EQ(ws.Text(i + 1, 1), cases[i].shown);
    }
    EXPECT_EQ(ws.ValueAt(35, 1).kind, sheet::Value::Empty);
    EXPECT_EQ(ws.ValueAt(2, 2).kind, sheet::Value::Number); // the issue's own values
    EXPECT_EQ(ws.ValueAt(2, 3).number, 45366);               // 2024-03-15
    EXPECT_EQ(ws.ValueAt(4, 3).number, 1000);
    SaveAs(f, out);
    EXPECT_EQ(ReadFile(out), saved);
    // Saved over itself with File > Save, the same again.
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(ReadFile(out), saved);
}

// A CSV file as other programs write them: a quotation mark inside a bare field is part of it (the
// rest of the line and the lines after keep their fields), a field may hold a line break in
// quotes, an empty line stays an empty row and semicolons separate nothing. Each line's cells as
// the window opens it, and the same again once saved and opened.
TEST_F(SheetData, CsvFileWithQuotesInsideItsFieldsKeepsEachLine)
{
    const struct {
        const char* line; // as the file holds it
        std::vector<std::string> cells;
    } cases[] = {
        {"5\" tall,2", {"5\" tall", "2"}},
        {"12\" pizza,\"a,b\",x", {"12\" pizza", "a,b", "x"}},
        {"say \"hi\",then,go", {"say \"hi\"", "then", "go"}},
        {"a\"\"b,\"c\"", {"a\"\"b", "c"}},
        {"\"two\nlines\",3", {"two\nlines", "3"}},
        {"", {}},
        {"x;y;1", {"x;y;1"}},
    };
    std::string file;
    for (const auto& k : cases)
        file += std::string(k.line) + "\r\n";
    const std::filesystem::path in = dir / "loose.csv", out = dir / "loose saved.csv";
    std::ofstream(in, std::ios::binary) << file;
    MainFrame& f = Frame();
    auto expectCells = [&](const sheet::Worksheet& ws) {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
            SCOPED_TRACE(cases[i].line);
            for (int j = 0; j < 4; ++j) {
                const size_t k = static_cast<size_t>(j);
                EXPECT_EQ(ws.Text(i + 1, j + 1), k < cases[i].cells.size() ? cases[i].cells[k] : std::string()) << "column " << j + 1;
            }
        }
    };
    frmMDIChild* c = Open(f, in);
    ASSERT_NE(c, nullptr);
    {
        SCOPED_TRACE("opened");
        expectCells(c->sheet());
    }
    SaveAs(f, out);
    frmMDIChild* back = Open(f, out);
    ASSERT_NE(back, nullptr);
    SCOPED_TRACE("saved and opened again");
    expectCells(back->sheet());
}

// A sheet's own cells saved as CSV: every figure in full whatever its cell shows, a date as an ISO
// date with its time, a time shown alone as that time, and a text that a field would read as
// something else as ="..." in quotation marks.
// Opened again, each value is the same, of the same kind.
TEST_F(SheetData, CsvSaveWritesEveryFigureInFull)
{
    const struct {
        const char* entry; // typed
        const char* field; // in the file
        char kind;         // opened again: n number, d date, t text, l logical
        const char* format = nullptr; // the cell's number format, when it has one of its own
    } cases[] = {
        {"15-Mar-2024", "2024-03-15", 'd'},
        {"2024-03-15", "2024-03-15", 'd'},
        {"13:45", "13:45:00", 'd'},
        {"15%", "0.15", 'n'},
        {"12.5%", "0.125", 'n'},
        {"$1,250", "1250", 'n'},
        {"1 1/2", "1.5", 'n'},
        {"=1/3", "0.3333333333333333", 'n'},
        {"=DATE(2024,3,15)+1", "2024-03-16", 'd', "m/d/yyyy"},
        {"'12", "\"=\"\"12\"\"\"", 't'},
        {"'TRUE", "\"=\"\"TRUE\"\"\"", 't'},
        {"'007", "\"=\"\"007\"\"\"", 't'},
        {"a, b", "\"a, b\"", 't'},
        {"FALSE", "FALSE", 'l'},
        // A number no date shows (it shows marks) is written in full.
        {"=DATE(2024,3,10)-DATE(2024,3,15)", "-5", 'n', "yyyy-mm-dd"},
        {"=DATE(9999,12,31)+1", "2958466", 'n', "d-mmm-yyyy"},
        // The issue's own: a percentage shown rounded, a date-time shown as its day, a time shown
        // without its seconds.
        {"=0.125", "0.125", 'n', "0%"},
        {"=-0.0046", "-0.0046", 'n', "0%"},
        {"=45366.75", "2024-03-15 18:00:00", 'd', "m/d/yyyy"},
        {"=TIME(12,0,1)", "12:00:01", 'd', "h:mm"},
    };
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        ws.SetEntry(i + 1, 1, cases[i].entry);
        if (const char* code = cases[i].format)
            ws.ChangeFormat({i + 1, 1, i + 1, 1}, [code](sheet::CellFormat& fmt) { fmt.numberFormat = code; });
    }
    const std::filesystem::path out = dir / "own.csv";
    SaveAs(f, out);
    std::istringstream lines(ReadFile(out));
    frmMDIChild* back = Open(f, out);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].entry);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, std::string(cases[i].field) + "\r");
        const sheet::Value was = ws.ValueAt(i + 1, 1), v = back->sheet().ValueAt(i + 1, 1);
        const char kind = v.kind == sheet::Value::Number ? (sheet::IsDateFormat(back->sheet().Format(i + 1, 1).numberFormat) ? 'd' : 'n')
                          : v.kind == sheet::Value::Logical ? 'l'
                                                            : 't';
        EXPECT_EQ(kind, cases[i].kind);
        EXPECT_EQ(v.number, was.number);
        EXPECT_EQ(v.text, was.text);
    }
}

// A text that spells an error's name stays a text wherever it comes from: a workbook LibreOffice
// saved (errortexts.xlsx, by fixtures/make_errortexts.sh: A2 the text #N/A and A4 the text #DIV/0!
// among 5 and 7, and the values LibreOffice computed and saved for the formulas over them, which
// Gnumeric computes alike), a CSV field, and a formula's text pasted as a value; an error value
// pasted as a value stays that error. Typed, an error's name is that error (after an apostrophe
// too); saved and opened again, each cell is what it was, and the error is an error in the file.
TEST_F(SheetData, TextsThatSpellAnErrorStayTextsWhereverTheyComeFrom)
{
    MainFrame& f = Frame();
    const std::filesystem::path book = dir / "errortexts.xlsx";
    std::filesystem::copy_file(std::filesystem::path(KELVANE_TEST_DIR) / "../fixtures/errortexts.xlsx", book);
    frmMDIChild* lo = Open(f, book);
    ASSERT_NE(lo, nullptr);
    {
        const sheet::Worksheet& ws = lo->sheet();
        EXPECT_EQ(ws.ValueAt(2, 1).kind, sheet::Value::Text);
        EXPECT_EQ(ws.ValueAt(4, 1).kind, sheet::Value::Text);
        // What LibreOffice saved: SUM 12, ISTEXT TRUE, AVERAGE 6, COUNTA 4, ISERROR FALSE.
        EXPECT_EQ(ws.Text(1, 2), "12");
        EXPECT_EQ(ws.Text(2, 2), "TRUE");
        EXPECT_EQ(ws.Text(3, 2), "6");
        EXPECT_EQ(ws.Text(4, 2), "4");
        EXPECT_EQ(ws.Text(5, 2), "FALSE");
        for (int r = 1; r <= 5; ++r) {
            SCOPED_TRACE(sheet::RefText(r, 2));
            const std::optional<sheet::Value> saved = ws.HeldValue(r, 2);
            ASSERT_TRUE(saved);
            EXPECT_EQ(ws.ValueAt(r, 2).kind, saved->kind);
            EXPECT_EQ(ws.ValueAt(r, 2).number, saved->number);
        }
    }

    // A CSV file's fields.
    const std::filesystem::path csv = dir / "fields.csv";
    std::ofstream(csv, std::ios::binary) << "5\r\n#N/A\r\n7\r\n#DIV/0!\r\n";
    frmMDIChild* fields = Open(f, csv);
    ASSERT_NE(fields, nullptr);
    ASSERT_NE(fields, lo);
    {
        sheet::Worksheet& ws = fields->sheet();
        ws.SetEntry(1, 2, "=SUM(A1:A4)");
        ws.SetEntry(2, 2, "=ISTEXT(A2)");
        ws.SetEntry(3, 2, "=AVERAGE(A1:A4)");
        EXPECT_EQ(ws.Text(1, 2), "12");
        EXPECT_EQ(ws.Text(2, 2), "TRUE");
        EXPECT_EQ(ws.Text(3, 2), "6");
    }

    // Pasted as values: a formula's text, and a formula's error.
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    ws.SetEntry(1, 1, "=\"#N/A\"");
    ws.SetEntry(2, 1, "=NA()");
    ws.SetSelection(1, 1, 2, 1);
    c->ShowSelection();
    f.MenuCommand("mnuEditCopy");
    ws.SetActiveCell(1, 3);
    c->ShowSelection();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no Paste Special dialog";
        d->findChild<QRadioButton*>("optValues")->setChecked(true);
        d->accept();
    });
    f.MenuCommand("mnuEditPasteSpecial");
    EXPECT_FALSE(ws.HasFormula(1, 3));
    EXPECT_EQ(ws.ValueAt(1, 3).kind, sheet::Value::Text);
    EXPECT_EQ(ws.ValueAt(2, 3).kind, sheet::Value::Error);
    // Typed: the error, bare or after an apostrophe; another spelling is a text.
    ws.SetEntry(3, 3, "#DIV/0!");
    ws.SetEntry(4, 3, "'#N/A");
    ws.SetEntry(5, 3, "#n/a");
    EXPECT_EQ(ws.ValueAt(3, 3).kind, sheet::Value::Error);
    EXPECT_EQ(ws.ValueAt(4, 3).kind, sheet::Value::Error);
    EXPECT_EQ(ws.ValueAt(5, 3).kind, sheet::Value::Text);
    // Replace All enters each cell again as it was typed: a text stays a text, an error an error.
    ws.SetSelection(1, 3, 5, 3);
    c->ShowSelection();
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no Replace dialog";
        d->findChild<QLineEdit*>("findWhat")->setText("/");
        d->findChild<QLineEdit*>("replaceWith")->setText("/");
        d->accept();
    });
    f.MenuCommand("mnuEditReplace");
    EXPECT_EQ(dialogs.last(), "5 cells changed.");
    for (const auto& [r, kind] : std::vector<std::pair<int, sheet::Value::Kind>>{
             {1, sheet::Value::Text}, {2, sheet::Value::Error}, {3, sheet::Value::Error}, {4, sheet::Value::Error}, {5, sheet::Value::Text}})
        EXPECT_EQ(ws.ValueAt(r, 3).kind, kind) << sheet::RefText(r, 3);
    ws.SetEntry(1, 4, "=ISTEXT(C1)");
    ws.SetEntry(2, 4, "=ISNA(C2)");
    ws.SetEntry(3, 4, "=COUNTA(C1:C5)-COUNT(C1:C5)");
    EXPECT_EQ(ws.Text(1, 4), "TRUE");
    EXPECT_EQ(ws.Text(2, 4), "TRUE");

    const std::filesystem::path saved = dir / "kinds.xlsx";
    SaveAs(f, saved);
    // The error constants are errors in the file, the texts texts.
    const std::string part = sheet::package::PartText(saved, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("t=\"e\"><v>#DIV/0!</v>"), std::string::npos) << part;
    EXPECT_EQ(part.find("t=\"e\"><v>#n/a</v>"), std::string::npos) << part;
    frmMDIChild* back = Open(f, saved);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, c);
    const sheet::Worksheet& again = back->sheet();
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(sheet::RefText(r, 3));
        EXPECT_EQ(again.ValueAt(r, 3).kind, ws.ValueAt(r, 3).kind);
        EXPECT_EQ(again.ValueAt(r, 3).text, ws.ValueAt(r, 3).text);
    }
    EXPECT_EQ(again.Text(1, 4), "TRUE");
    EXPECT_EQ(again.Text(2, 4), "TRUE");
    for (frmMDIChild* w : {lo, fields, c})
        w->SetModified(false);
}

// The chart window's Paste and its Data Only mode take the clipboard's table as it stands: its
// point labels are the texts pasted, whatever typing them would give; the figures are charted.
TEST_F(SheetData, ChartPasteKeepsThePointLabelsAsPasted)
{
    const struct {
        const char* pasted; // as the clipboard holds it
        const char* label;
        double value;
    } points[] = {
        {"6/5", "6/5", -1.4},       {"1/1", "1/1", -2.3},  {"Mar 15", "Mar 15", 1}, {"10%", "10%", 2},
        {"1 1/2", "1 1/2", 3},      {"TRUE", "TRUE", 4},   {"=A1", "=A1", 5},       {"13:45", "13:45", 6},
        {"\"x,y\"", "x,y", 7},      {"\"a\tb\"", "a\tb", 8},
    };
    // The first row holds the series' label; a text row label does not make it a title row.
    std::string table = "Payout\tEdge %\n3/2\t0.5\n";
    std::vector<std::string> labels{"3/2"};
    std::vector<double> values{0.5};
    for (const auto& p : points) {
        table += std::string(p.pasted) + "\t" + CFormat("%g", p.value) + "\n";
        labels.push_back(p.label);
        values.push_back(p.value);
    }
    MainFrame& f = Frame();
    Sheet(f);
    const std::unique_ptr<DiDoraz> w = ChartWindow(f);
    const std::vector<std::function<void()>> pastes = ChartPastes(*w);
    for (const auto& paste : pastes) {
        QApplication::clipboard()->setText(QString::fromStdString(table));
        paste();
        EXPECT_EQ(w->Data().pointLabels, labels);
        ASSERT_EQ(w->Data().series.size(), 1u);
        EXPECT_EQ(w->Data().series[0].label, "Edge %");
        EXPECT_EQ(w->Data().series[0].values, values);
        QApplication::clipboard()->clear();
        w->ToolClick("Paste"); // nothing to chart: the chart stays
        EXPECT_EQ(w->Data().pointLabels, labels);
    }
}

// A pasted table's first row is left out as a title only where the table has one: a row holding
// nothing past its first field, or one above a row of series' labels. Every data row is charted.
TEST_F(SheetData, ChartPasteLeavesOutATitleRowOnlyWhereTheTableHasOne)
{
    const struct {
        const char* what;
        const char* table;
        std::vector<std::string> series; // their labels
        std::vector<std::string> points;
        std::vector<double> first;       // the first series' values
    } cases[] = {
        {"labels over text row labels", "Payout\tEdge %\tHands\n3/2\t0.5\t10\n6/5\t-1.4\t20\n",
         {"Edge %", "Hands"}, {"3/2", "6/5"}, {0.5, -1.4}},
        {"labels over figure row labels", "TC\tWon\n-1\t2\n0\t3\n1\t5\n", {"Won"}, {"-1", "0", "1"}, {2, 3, 5}},
        {"a title over labels", "Win rate by count\t\nTC\tWon\n+1\t2\n+2\t3\n", {"Won"}, {"+1", "+2"}, {2, 3}},
        {"a title alone over figure labels", "Edge by decks\n\t1\t2\nH17\t-0.2\t-0.4\nS17\t0\t-0.2\n",
         {"1", "2"}, {"H17", "S17"}, {-0.2, 0}},
        {"a title with figures under it", "Bets\t\t\nUnits\t1\t2\nTC 1\t5\t6\n", {"1", "2"}, {"TC 1"}, {5}},
        {"a figure missing under the labels", "Rule\tLoss\nDAS\t\nRSA\t0.08\n", {"Loss"}, {"DAS", "RSA"}, {0, 0.08}},
        {"one column", "Won\n2\n4\n", {"Won"}, {"1", "2"}, {2, 4}},
    };
    MainFrame& f = Frame();
    Sheet(f);
    const std::unique_ptr<DiDoraz> w = ChartWindow(f);
    const std::vector<std::function<void()>> pastes = ChartPastes(*w);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& paste : pastes) {
            QApplication::clipboard()->setText(k.table);
            paste();
            std::vector<std::string> series;
            for (const sheet::ChartSeries& s : w->Data().series)
                series.push_back(s.label);
            EXPECT_EQ(series, k.series);
            EXPECT_EQ(w->Data().pointLabels, k.points);
            ASSERT_FALSE(w->Data().series.empty());
            EXPECT_EQ(w->Data().series[0].values, k.first);
        }
    }
}

// Paste reads each field as typing does, and a date too wide for its column widens it as a typed
// one does; a field in quotation marks is the text between them.
TEST_F(SheetData, PastedFieldsShowAsTypedOnesAndQuotesAreQualifiers)
{
    const struct {
        const char* pasted;
        const char* typed; // what typing gives the same
        int kind;          // TypeCode: 1 a number, 2 a text
        const char* entry; // as the entry bar shows it
    } cases[] = {
        {"1/2", "1/2", 1, nullptr},
        {"10/2", "10/2", 1, nullptr},
        {"\"x,y\"", "x,y", 2, "x,y"},
        {"\"say \"\"hi\"\"\"", "say \"hi\"", 2, "say \"hi\""},
        {"\"two\nlines\"", nullptr, 2, "two\nlines"},
        {"\"12\"", "12", 1, "12"},
        {"5\" tall", "5\" tall", 2, "5\" tall"},
        {"\"open", "\"open", 2, "\"open"},
        {"\"x\"y", "\"x\"y", 2, "\"x\"y"},
    };
    std::string line;
    for (const auto& k : cases)
        line += (line.empty() ? "" : "\t") + std::string(k.pasted);
    MainFrame& f = Frame();
    frmMDIChild* typed = Sheet(f);
    frmMDIChild* pasted = Sheet(f);
    const int n = static_cast<int>(std::size(cases));
    for (frmMDIChild* c : {typed, pasted})
        c->sheet().SetColWidth(1, n, 30);
    for (int j = 0; j < n; ++j)
        if (cases[j].typed)
            typed->model().setData(typed->model().index(0, j), QString::fromStdString(cases[j].typed), Qt::EditRole);
    pasted->sheet().SetActiveCell(1, 1);
    QApplication::clipboard()->setText(QString::fromStdString(line));
    f.MenuCommand("mnuEditPast");
    const sheet::Worksheet& ws = pasted->sheet();
    EXPECT_EQ(ws.UsedRows(), 1);
    for (int j = 0; j < n; ++j) {
        SCOPED_TRACE(cases[j].pasted);
        const int col = j + 1;
        EXPECT_EQ(ws.TypeCode(1, col), cases[j].kind);
        if (cases[j].entry) {
            EXPECT_EQ(ws.Entry(1, col), cases[j].entry);
        }
        if (cases[j].typed) {
            EXPECT_EQ(ws.Entry(1, col), typed->sheet().Entry(1, col));
            EXPECT_EQ(ws.ColWidth(col), typed->sheet().ColWidth(col));
        }
    }
    EXPECT_GT(ws.ColWidth(1), 30); // the dates widened their columns
    EXPECT_GT(ws.ColWidth(2), 30);
    EXPECT_EQ(ws.ColWidth(3), 30);
    // Copied and pasted elsewhere as text, each cell comes back whole.
    const std::string copied = ws.CopyText({1, 1, 1, n});
    sheet::Worksheet again;
    again.PasteText(1, 1, copied, nullptr, sheet::Worksheet::PieceAs::Text);
    for (int col = 1; col <= n; ++col)
        EXPECT_EQ(again.Text(1, col), ws.Text(1, col)) << col;
    for (frmMDIChild* c : {typed, pasted})
        c->SetModified(false);
}

// Text pasted from another program, with Paste and with Paste Special > Values: under a
// decimal-comma locale its figures are read in the user's form, as the statistics tables' paste
// reads theirs (1.234,56 is 1234.56, 1.500 fifteen hundred, 1.5 one and a half), and under a
// decimal-point locale as typed; its dates in the user's order; a text spelling an error's name
// stays that text; a field in quotation marks is the text it holds, its lines unchanged.
TEST_F(SheetData, TextFromAnotherProgramTakesTheUsersFiguresAndKeepsErrorNamesAsTexts)
{
    const char* const pasted[] = {"1.234,56", "-12,75", "0,5", "1.500", "1.5", "#DIV/0!", "#N/A", "#VALUE!", "15.03.2024", "\"note\n1,5\nend\""};
    std::string table;
    for (const char* p : pasted)
        table += std::string(p) + "\r\n";
    const struct {
        const char* locale;
        std::vector<sheet::Value> cells; // A1:A10 after the paste
        double sum;                      // of A1:A5
    } cases[] = {
        {"de_DE.UTF-8",
         {sheet::Value::Num(1234.56), sheet::Value::Num(-12.75), sheet::Value::Num(0.5), sheet::Value::Num(1500), sheet::Value::Num(1.5),
          sheet::Value::Str("#DIV/0!"), sheet::Value::Str("#N/A"), sheet::Value::Str("#VALUE!"), sheet::Value::Num(45366),
          sheet::Value::Str("note\n1,5\nend")},
         2723.81},
        {"en_US.UTF-8",
         {sheet::Value::Str("1.234,56"), sheet::Value::Str("-12,75"), sheet::Value::Str("0,5"), sheet::Value::Num(1.5), sheet::Value::Num(1.5),
          sheet::Value::Str("#DIV/0!"), sheet::Value::Str("#N/A"), sheet::Value::Str("#VALUE!"), sheet::Value::Str("15.03.2024"),
          sheet::Value::Str("note\n1,5\nend")},
         3},
    };
    const QLocale before;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.locale);
        test::UserLocale locale(k.locale);
        QLocale::setDefault(QLocale(QString(k.locale).left(5)));
        MainFrame& f = Frame();
        frmMDIChild* c = Sheet(f);
        sheet::Worksheet& ws = c->sheet();
        for (const bool special : {false, true}) {
            SCOPED_TRACE(special ? "Paste Special > Values" : "Paste");
            const int col = special ? 3 : 1;
            ws.SetActiveCell(1, col);
            c->ShowSelection();
            QApplication::clipboard()->setText(QString::fromStdString(table));
            if (special) {
                QTimer::singleShot(0, [] {
                    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    ASSERT_NE(d, nullptr) << "no Paste Special dialog";
                    d->findChild<QRadioButton*>("optValues")->setChecked(true);
                    d->accept();
                });
                f.MenuCommand("mnuEditPasteSpecial");
            } else {
                f.MenuCommand("mnuEditPast");
            }
            for (size_t i = 0; i < k.cells.size(); ++i) {
                const int row = static_cast<int>(i) + 1;
                SCOPED_TRACE(pasted[i]);
                const sheet::Value v = ws.ValueAt(row, col);
                EXPECT_EQ(v.kind, k.cells[i].kind);
                EXPECT_DOUBLE_EQ(v.number, k.cells[i].number);
                EXPECT_EQ(v.text, k.cells[i].text);
            }
            const std::string at = sheet::ColumnName(col);
            ws.SetEntry(12, col, "=SUM(" + at + "1:" + at + "5)");
            ws.SetEntry(13, col, "=ISTEXT(" + at + "7)");
            EXPECT_DOUBLE_EQ(ws.ValueAt(12, col).number, k.sum);
            EXPECT_EQ(ws.Text(13, col), "TRUE");
        }
        c->SetModified(false);
        test::CloseSheetWindow();
    }
    QLocale::setDefault(before);
}

// A1 "merged top" over A1:C1, A2 "merged 3" over A2:B2, C2 3, A3 4, B3 5, C4 =A3+B3; another
// sheet names B3. Sorting A1:C4 moves each merged cell with its row, so no value lies hidden under
// one, and keeps it so through a save; a merged cell over two lines of the sort, or reaching out of
// it, refuses the sort with nothing changed. The other sheet's reference stays where it was, and so
// does C4's (its row stays last, the empty key's place): it adds what A3 and B3 hold after the sort,
// as other spreadsheets sort.
TEST_F(SheetData, SortMovesEachMergedCellWithItsRowOrRefuses)
{
    using R = sheet::Range;
    const struct {
        const char* what;
        std::vector<R> merged;            // besides A2:B2
        std::function<void(MainFrame&)> sort;
        const char* said;                 // the start of the refusal; empty: sorted
        const char* cells;                // A1:C4 after, as copied
        std::vector<R> mergedAfter;
        const char* c4;
        const char* c4shown = "9"; // what C4 shows after a sort
    } cases[] = {
        {"Sort Ascending", {{1, 1, 1, 3}}, [](MainFrame& f) { f.BBarCommand("SortA"); }, "",
         "4\t5\t\r\nmerged 3\t\t3\r\nmerged top\t\t\r\n\t\t#VALUE!\r\n", {{3, 1, 3, 3}, {2, 1, 2, 2}}, "=A3+B3", "#VALUE!"},
        {"Sort Descending", {{1, 1, 1, 3}}, [](MainFrame& f) { f.BBarCommand("SortD"); }, "",
         "merged top\t\t\r\nmerged 3\t\t3\r\n4\t5\t\r\n\t\t9\r\n", {{1, 1, 1, 3}, {2, 1, 2, 2}}, "=A3+B3"},
        {"the Sort dialog, by rows", {{1, 1, 1, 3}},
         [](MainFrame& f) {
             AnswerSortDialog(true, "Column A", false);
             f.MenuCommand("mnuEditSort");
         },
         "", "4\t5\t\r\nmerged 3\t\t3\r\nmerged top\t\t\r\n\t\t#VALUE!\r\n", {{3, 1, 3, 3}, {2, 1, 2, 2}}, "=A3+B3",
         "#VALUE!"},
        {"a merged cell over two rows", {{3, 3, 4, 3}}, [](MainFrame& f) { f.BBarCommand("SortA"); },
         "The cells cannot be sorted: the merged cell C3:C4 spans more than one row", nullptr, {}, "=A3+B3"},
        {"a merged cell reaching out", {{1, 3, 1, 4}}, [](MainFrame& f) { f.BBarCommand("SortA"); },
         "The cells cannot be sorted: the merged cell C1:D1 lies partly outside them", nullptr, {}, "=A3+B3"},
        {"by columns, a merged cell over three", {{1, 1, 1, 3}},
         [](MainFrame& f) {
             AnswerSortDialog(false, "Row 3", false);
             f.MenuCommand("mnuEditSort");
         },
         "The cells cannot be sorted: the merged cell A1:C1 spans more than one column", nullptr, {}, "=A3+B3"},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* c = Sheet(f);
        sheet::Worksheet& ws = c->sheet();
        ws.SetEntry(1, 1, "merged top");
        ws.SetEntry(2, 1, "merged 3");
        ws.SetEntry(2, 3, "3");
        ws.SetEntry(3, 1, "4");
        ws.SetEntry(3, 2, "5");
        ws.SetEntry(4, 3, "=A3+B3");
        for (const R& m : k.merged)
            ASSERT_TRUE(ws.AddMerged(m));
        ASSERT_TRUE(ws.AddMerged({2, 1, 2, 2}));
        sheet::Worksheet& other = c->InsertSheet(1).ws;
        other.SetEntry(1, 1, "=Sheet1!B3*2");
        c->SetActiveIndex(0);
        const std::string before = ws.CopyText({1, 1, 4, 3});
        const std::vector<R> mergedBefore = ws.Merged;
        ws.SetSelection(1, 1, 4, 3);
        c->ShowSelection();
        dialogs.messages.clear();
        k.sort(f);
        EXPECT_EQ(ws.Entry(4, 3), k.c4);
        EXPECT_EQ(other.Entry(1, 1), "=Sheet1!B3*2");
        if (*k.said) {
            EXPECT_EQ(dialogs.last().rfind(k.said, 0), 0u) << dialogs.last();
            EXPECT_EQ(ws.CopyText({1, 1, 4, 3}), before);
            EXPECT_EQ(ws.Merged, mergedBefore);
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
            EXPECT_EQ(ws.CopyText({1, 1, 4, 3}), k.cells);
            EXPECT_EQ(ws.Text(4, 3), k.c4shown);
            EXPECT_EQ(ws.Merged, k.mergedAfter);
            // Kept so through a save.
            SaveAs(f, dir / "sorted.xlsx");
            frmMDIChild* back = Open(f, dir / "sorted.xlsx");
            ASSERT_NE(back, c);
            std::vector<R> merged = back->sheet().Merged, expected = k.mergedAfter;
            auto order = [](const R& a, const R& b) { return std::tie(a.r1, a.c1) < std::tie(b.r1, b.c1); };
            std::sort(merged.begin(), merged.end(), order);
            std::sort(expected.begin(), expected.end(), order);
            EXPECT_EQ(merged, expected);
            EXPECT_EQ(back->sheet().CopyText({1, 1, 4, 3}), k.cells);
            back->SetModified(false);
        }
        c->SetModified(false);
        f.mdi->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// A sort or an insertion that a merged cell stops says how to go on: moved with Cut and Paste as
// the refusal says, the merged cell lets the same command through.
TEST_F(SheetData, AMergedCellThatStopsACommandMovesWithCutAndPaste)
{
    using R = sheet::Range;
    const struct {
        const char* what;
        R merged;
        std::function<void(MainFrame&, sheet::Worksheet&)> command;
        const char* said; // the start of the refusal
        int toRow, toCol; // where the merged cell is moved
        R mergedAfter;    // after the command went through
    } cases[] = {
        {"Sort Ascending over a merged cell of two rows", {3, 3, 4, 3},
         [](MainFrame& f, sheet::Worksheet& ws) {
             ws.SetSelection(1, 1, 4, 3);
             f.BBarCommand("SortA");
         },
         "The cells cannot be sorted: the merged cell C3:C4", 3, 5, {3, 5, 4, 5}},
        {"Insert Rows pushing a merged cell off the end", {sheet::kMaxRows, 1, sheet::kMaxRows, 2},
         [](MainFrame& f, sheet::Worksheet& ws) {
             ws.SetActiveCell(1, 1);
             f.MenuCommand("mnuInsertRows");
         },
         "The cells cannot be inserted: the merged cell A16384:B16384", 100, 1, {101, 1, 101, 2}},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* c = Sheet(f);
        sheet::Worksheet& ws = c->sheet();
        ws.PasteText(1, 1, "3\t\t\n1\t\t\n2\t\tkept\n");
        ASSERT_TRUE(ws.AddMerged(k.merged));
        dialogs.messages.clear();
        k.command(f, ws);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.last().rfind(k.said, 0), 0u) << dialogs.last();
        EXPECT_NE(dialogs.last().find("Cut and Paste"), std::string::npos) << dialogs.last();
        EXPECT_EQ(ws.Merged, std::vector<R>{k.merged});
        ws.SetSelection(k.merged.r1, k.merged.c1, k.merged.r2, k.merged.c2);
        f.MenuCommand("mnuEditCut");
        ws.SetActiveCell(k.toRow, k.toCol);
        f.MenuCommand("mnuEditPast");
        k.command(f, ws);
        EXPECT_EQ(dialogs.messages.size(), 1u) << dialogs.last();
        EXPECT_EQ(ws.Merged, std::vector<R>{k.mergedAfter});
        c->SetModified(false);
        f.mdi->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// A workbook as another program writes it (no computed values), with names of every kind: unions
// with and without parentheses and joined by "~", a constant, formulas, a sheet's own formula
// name, a name whose cells are gone in lower case, formulas over what is left of references to
// cells gone ("#REF!$A$1:$A$3", "Data!#REF!"), an outside reference, a missing sheet and a name no
// formula here can use.
// Opened, its formulas give what other spreadsheets show; saved, every name is written as it was
// (a lost one as "#REF!", a "~" union with commas); opened again, the same.
TEST_F(SheetData, WorkbookNamesOfEveryKindComputeAndAreSavedAsTheyWere)
{
    const struct {
        const char* name;
        int local;           // the sheet whose own name it is; -1 the workbook's
        const char* inFile;
        const char* written;
    } names[] = {
        {"Pair", -1, "Data!$A$1:$A$3,Data!$C$1:$C$3", "Data!$A$1:$A$3,Data!$C$1:$C$3"},
        {"PairInParens", -1, "(Data!$A$1:$A$3,Data!$C$1:$C$3)", "(Data!$A$1:$A$3,Data!$C$1:$C$3)"},
        {"Joined", -1, "Data!$A$1:$A$3~Data!$C$1:$C$3", "(Data!$A$1:$A$3,Data!$C$1:$C$3)"},
        {"Half", -1, "0.5", "0.5"},
        {"Twice", -1, "Data!$A$1*2", "Data!$A$1*2"},
        {"Ten", 1, "Data!$A$2*10", "Data!$A$2*10"},
        {"Plain", -1, "Data!$C$1:$C$3", "Data!$C$1:$C$3"},
        {"Gone", -1, "data!#ref!", "#REF!"},
        {"Elsewhere", -1, "[1]Prices!$A$1", "[1]Prices!$A$1"},
        {"Nowhere", -1, "Missing!$B$2", "Missing!$B$2"},
        {"Self", -1, "Self+1", "Self+1"},
        {"Sales?", -1, "Data!$A$1", "Data!$A$1"}, // a name no formula here can use
        // References to cells that are gone as other programs leave them.
        {"CutCells", -1, "#REF!$A$1:$A$3", "#REF!$A$1:$A$3"},
        {"CutThere", -1, "Data!#REF!*2", "Data!#REF!*2"},
    };
    const struct {
        const char* formula; // on Calc
        const char* shown;
    } cells[] = {
        {"SUM(Pair)", "21"},      {"SUM(PairInParens)", "21"},  {"Half*2", "1"},          {"Twice+1", "3"},
        {"SUM((Data!A1:A3~Data!C1:C3))", "21"},                {"SUM(Joined)", "21"},    {"COUNT(Pair)", "6"},
        {"Ten", "20"},            {"Calc!Ten+1", "21"},         {"SUM(Plain)+Half", "15.5"},
        {"Gone", "#REF!"},        {"SUM(Gone)", "#REF!"},       {"Elsewhere", "#REF!"},   {"Nowhere", "#REF!"},
        {"Pair", "#VALUE!"},      {"Self", "#NAME?"},           {"SUM(Pair,Half)", "21.5"},
        {"SUM(CutCells)", "#REF!"}, {"CutThere", "#REF!"},     {"IFERROR(SUM(#REF!A1:A2),7)", "7"},
    };
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    std::string defined;
    for (const auto& n : names)
        defined += std::string("<definedName name=\"") + n.name + "\"" +
                   (n.local >= 0 ? " localSheetId=\"" + std::to_string(n.local) + "\"" : "") + ">" + n.inFile + "</definedName>";
    std::string calc;
    for (size_t i = 0; i < std::size(cells); ++i)
        calc += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\"><f>" + cells[i].formula +
                "</f></c></row>";
    const std::filesystem::path file = dir / "names.xlsx";
    sheet::package::WritePackage(
        file, {{"xl/workbook.xml",
                "<?xml version=\"1.0\"?><workbook " + main +
                    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                    "<sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Calc\" sheetId=\"2\" r:id=\"rId2\"/>"
                    "</sheets><definedNames>" + defined + "</definedNames></workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Target=\"worksheets/sheet2.xml\"/></Relationships>"},
               {"xl/worksheets/sheet1.xml",
                "<?xml version=\"1.0\"?><worksheet " + main + "><sheetData>"
                "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>4</v></c></row>"
                "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"C2\"><v>5</v></c></row>"
                "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"C3\"><v>6</v></c></row></sheetData></worksheet>"},
               {"xl/worksheets/sheet2.xml", "<?xml version=\"1.0\"?><worksheet " + main + "><sheetData>" + calc + "</sheetData></worksheet>"}});
    MainFrame& f = Frame();
    auto expectCells = [&](frmMDIChild* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->PageCount(), 2);
        const sheet::Worksheet& ws = c->Page(1).ws;
        for (size_t i = 0; i < std::size(cells); ++i)
            EXPECT_EQ(ws.Text(static_cast<int>(i) + 1, 1), cells[i].shown) << cells[i].formula;
    };
    frmMDIChild* opened = Open(f, file);
    {
        SCOPED_TRACE("opened");
        expectCells(opened);
    }
    SaveAs(f, dir / "saved.xlsx");
    const std::string book = sheet::package::PartText(dir / "saved.xlsx", "xl/workbook.xml");
    for (const auto& n : names)
        EXPECT_NE(book.find(std::string("<definedName name=\"") + n.name + "\"" +
                            (n.local >= 0 ? " localSheetId=\"" + std::to_string(n.local) + "\"" : "") + ">" + n.written + "</definedName>"),
                  std::string::npos)
            << n.name << "\n" << book;
    {
        SCOPED_TRACE("saved and opened again");
        expectCells(Open(f, dir / "saved.xlsx"));
    }
}

// One rule for a name whose cells are gone, whatever took them: rows or columns deleted, the sheet
// deleted, cut cells pasted over them, empty cells pushed off the sheet's end by inserted rows.
// The name stays, naming nothing: the formulas using it show #REF!, and a save writes it "#REF!".
// A name of a formula follows its cells the same way. An insertion that would push a merged cell
// off the end is refused instead, and nothing changes.
TEST_F(SheetData, ANameWhoseCellsAreGoneNamesNothingWhateverTookThem)
{
    using R = sheet::Range;
    const struct {
        const char* what;
        R named; // Tax, on Sheet1
        bool merged; // the named cells are merged
        std::function<void(MainFrame&, frmMDIChild&)> command;
        const char* refused; // the start of the refusal; empty: done
    } cases[] = {
        {"rows deleted", {1, 1, 3, 1}, false,
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetSelection(1, 1, 3, sheet::kMaxCols);
             f.EditMenuOpening();
             f.MenuCommand("mnuEditDelete");
         },
         ""},
        {"columns deleted", {1, 1, 3, 1}, false,
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetSelection(1, 1, sheet::kMaxRows, 1);
             f.EditMenuOpening();
             f.MenuCommand("mnuEditDelete");
         },
         ""},
        {"sheet deleted", {1, 1, 3, 1}, false, [](MainFrame& f, frmMDIChild&) { f.MenuCommand("mnuEditDeleteSheet"); }, ""},
        {"cut cells pasted over", {1, 1, 3, 1}, false,
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetSelection(1, 4, 3, 4);
             f.MenuCommand("mnuEditCut");
             c.sheet().SetActiveCell(1, 1);
             f.MenuCommand("mnuEditPast");
         },
         ""},
        {"empty cells pushed off the end", {sheet::kMaxRows, 1, sheet::kMaxRows, 2}, false,
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetActiveCell(1, 1);
             f.MenuCommand("mnuInsertRows");
         },
         ""},
        {"a merged cell pushed off the end", {sheet::kMaxRows, 1, sheet::kMaxRows, 2}, true,
         [](MainFrame& f, frmMDIChild& c) {
             c.sheet().SetActiveCell(1, 1);
             f.MenuCommand("mnuInsertRows");
         },
         "The cells cannot be inserted: the merged cell A16384:B16384 would be pushed off the end of the sheet."},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        frmMDIChild* c = Sheet(f);
        sheet::Worksheet& data = c->sheet();
        data.PasteText(1, 1, "1\n2\n3");
        data.PasteText(1, 4, "7\n8\n9");
        ASSERT_TRUE(data.DefineName("Tax", k.named, true));
        ASSERT_TRUE(data.DefineFormulaName("Doubled", "Sheet1!$A$1*2", true));
        if (k.merged) {
            ASSERT_TRUE(data.AddMerged(k.named));
        }
        sheet::Worksheet& calc = c->InsertSheet(1).ws;
        calc.SetEntry(1, 1, "=SUM(Tax)");
        calc.SetEntry(2, 1, "=Doubled");
        c->SetActiveIndex(0);
        dialogs.messages.clear();
        k.command(f, *c);
        const sheet::Worksheet& after = c->Page(c->PageCount() - 1).ws;
        if (*k.refused) {
            EXPECT_EQ(dialogs.last().rfind(k.refused, 0), 0u) << dialogs.last();
            EXPECT_EQ(data.NameRange("Tax"), std::optional<R>(k.named));
            EXPECT_EQ(data.Merged, std::vector<R>{k.named});
            EXPECT_EQ(after.Text(1, 1), "0");
        } else {
            EXPECT_EQ(after.Text(1, 1), "#REF!");
            ASSERT_TRUE(after.NameSeen("Tax"));
            EXPECT_TRUE(after.NameSeen("Tax")->lost);
            EXPECT_EQ(after.Text(2, 1), k.named.r1 == 1 ? "#REF!" : "2");
            SaveAs(f, dir / "lost.xlsx");
            const std::string book = sheet::package::PartText(dir / "lost.xlsx", "xl/workbook.xml");
            EXPECT_NE(book.find("<definedName name=\"Tax\">#REF!</definedName>"), std::string::npos) << book;
            frmMDIChild* back = Open(f, dir / "lost.xlsx");
            EXPECT_EQ(back->Page(back->PageCount() - 1).ws.Text(1, 1), "#REF!");
            back->SetModified(false);
        }
        c->SetModified(false);
        f.mdi->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Define Name offers the workbook and every sheet as the name's scope; a name given to another
// sheet is that sheet's own, and deleting it there takes it away.
TEST_F(SheetData, DefineNameOffersEverySheetAsTheScope)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    c->InsertSheet(1);
    c->InsertSheet(2).ws.SetEntry(1, 1, "=Rounds");
    c->SetActiveIndex(0);
    c->sheet().PasteText(1, 1, "5");
    c->sheet().SetSelection(1, 1, 1, 1);
    c->ShowSelection();
    auto answer = [](const char* scopeText, bool remove) {
        QTimer::singleShot(0, [=] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            auto* scope = d->findChild<QComboBox*>("cboScope");
            QStringList items;
            for (int i = 0; i < scope->count(); ++i)
                items << scope->itemText(i);
            EXPECT_EQ(items, (QStringList{"Workbook", "Sheet1", "Sheet2", "Sheet3"}));
            d->findChild<QComboBox*>("txtName")->setEditText("Rounds");
            scope->setCurrentIndex(scope->findText(scopeText));
            if (remove)
                d->findChild<QCheckBox*>("chkDelete")->setChecked(true);
            d->accept();
        });
    };
    answer("Sheet3", false);
    f.MenuCommand("mnuInsertName");
    const sheet::Worksheet& third = c->Page(2).ws;
    EXPECT_EQ(third.Text(1, 1), "5");
    ASSERT_EQ(third.Names().count({false, "ROUNDS"}), 1u);
    EXPECT_FALSE(c->sheet().NameSeen("Rounds")); // Sheet3's own, not Sheet1's
    answer("Sheet3", true);
    f.MenuCommand("mnuInsertName");
    EXPECT_TRUE(third.Names().empty());
    EXPECT_EQ(third.Text(1, 1), "#NAME?");
    c->SetModified(false);
}

// Define Name shows what each name of a workbook refers to whole in its box: a union, a formula, a
// range of a sheet with a long name.
TEST_F(SheetData, DefineNameShowsWhatANameRefersToWhole)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    c->sheet().Name = "Counts by deck";
    sheet::Worksheet& ws = c->sheet();
    ASSERT_TRUE(ws.DefineFormulaName("Pair", "'Counts by deck'!$A$1:$A$300,'Counts by deck'!$C$1:$C$300", true));
    ASSERT_TRUE(ws.DefineFormulaName("Twice", "'Counts by deck'!$A$1*2", true));
    ASSERT_TRUE(ws.DefineName("Wins", {1, 2, 300, 2}, true));
    for (const char* name : {"Pair", "Twice", "Wins"}) {
        SCOPED_TRACE(name);
        QTimer::singleShot(0, [name] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->findChild<QComboBox*>("txtName")->setEditText(name);
            auto* refers = d->findChild<QLineEdit*>("txtRefersTo");
            EXPECT_GT(refers->text().size(), 20);
            EXPECT_GE(refers->contentsRect().width() - 8, refers->fontMetrics().horizontalAdvance(refers->text()))
                << refers->text().toStdString();
            d->reject();
        });
        f.MenuCommand("mnuInsertName");
    }
    c->SetModified(false);
}

} // namespace
} // namespace kel
