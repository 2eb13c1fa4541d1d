// CSV files through the spreadsheet window's own commands, offscreen: Save As writes the type
// chosen; a workbook of several sheets saved as CSV writes its active sheet and names the others;
// a file reaching past the sheet is said on opening and Save over it asks first; the file dialogs
// start in the folder of the file in use; files other spreadsheet programs wrote open with their
// figures and are saved back in their separator and character set.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "sheet/sheetcsv.h"
#include "sheet/sheetfile.h"
#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "tests/sheet/window/sheetframefixture.h"
#include "tests/userlocale.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class CsvWindow : public test::SheetFrameTest {
protected:
    CsvWindow() : SheetFrameTest("csvwindow") {}
    static std::string Bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
    // Opens `path` through File > Open; the window it came up in. A file still open in the window
    // that saved it is opened from a copy, in a window of its own.
    frmMDIChild* Open(MainFrame& f, const fs::path& path)
    {
        dialogs.openPath = QString::fromStdString(test::OpenablePath(f, path).string());
        f.MenuCommand("mnuFileOpen");
        QApplication::processEvents();
        return f.ActiveChild();
    }
    // File > Save As with `name` typed and `type` chosen ("" keeps the type offered first).
    void SaveAs(MainFrame& f, const fs::path& name, const QString& type = {})
    {
        dialogs.savePath = QString::fromStdString(name.string());
        dialogs.saveType = type;
        f.MenuCommand("mnuFileSaveAs");
    }
};

const QString kCsvType = "CSV (*.csv)", kWorkbookType = "Workbook (*.xlsx)";

// The type chosen in the Save As dialog decides what is written; a name typed with the other
// type's extension keeps it; a name without its type's extension gets it.
TEST_F(CsvWindow, SaveAsWritesTheTypeChosen)
{
    const struct {
        const char* typed;
        QString type;
        const char* written;
        bool csv;
    } cases[] = {
        {"plain", kCsvType, "plain.csv", true},
        {"book", kWorkbookType, "book.xlsx", false},
        {"offered first", {}, "offered first.xlsx", false},
        {"named.csv", kWorkbookType, "named.csv", true},
        {"UPPER.CSV", kWorkbookType, "UPPER.CSV", true},
        {"named.xlsx", kCsvType, "named.xlsx", false},
        {"notes.txt", kCsvType, "notes.txt.csv", true},
        {"v1.2", kWorkbookType, "v1.2.xlsx", false},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed);
        frmMDIChild* c = Sheet(f);
        c->sheet().SetEntry(1, 1, "0.125");
        SaveAs(f, dir / k.typed, k.type);
        const fs::path written = dir / k.written;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(Bytes(written).starts_with("PK"), !k.csv);
        if (k.csv) {
            EXPECT_EQ(Bytes(written), "0.125\r\n");
        }
        EXPECT_EQ(c->sheet().TableName, written.string());
        EXPECT_EQ(c->sheet().Tag, k.csv ? sheet::kFileCsv : sheet::kFileXlsx);
        EXPECT_FALSE(c->Modified());
        // Save writes it again in the same type, without a dialog.
        dialogs.savePath.clear();
        c->sheet().SetEntry(1, 1, "2");
        f.MenuCommand("mnuFileSave");
        if (k.csv) {
            EXPECT_EQ(Bytes(written), "2\r\n");
        }
        int type = 0;
        std::vector<sheet::Worksheet> back;
        ASSERT_TRUE(sheet::LoadBookFile(back, written, type));
        EXPECT_EQ(back.front().ValueAt(1, 1).number, 2);
    }
}

// A workbook of several sheets saved as CSV: the active sheet is written and the message names
// the sheets left out; the workbook stays changed (its other sheets are in no file), so closing
// it still asks. A workbook of one sheet says nothing.
TEST_F(CsvWindow, WorkbookOfSeveralSheetsSavesItsActiveSheet)
{
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    c->sheet().SetEntry(1, 1, "only sheet");
    SaveAs(f, dir / "one.csv");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.last();
    EXPECT_FALSE(c->Modified());

    const struct {
        int sheets, active;
        const char* said;
    } cases[] = {
        {2, 0, " holds only the sheet \"Sheet1\": a CSV file holds one sheet. The sheet \"Sheet2\" is not in it; save the "
               "workbook as .xlsx to keep every sheet."},
        {3, 1, " holds only the sheet \"Sheet2\": a CSV file holds one sheet. The sheets \"Sheet1\" and \"Sheet3\" are not "
               "in it; save the workbook as .xlsx to keep every sheet."},
        {4, 3, " holds only the sheet \"Sheet4\": a CSV file holds one sheet. The sheets \"Sheet1\", \"Sheet2\" and "
               "\"Sheet3\" are not in it; save the workbook as .xlsx to keep every sheet."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.said);
        frmMDIChild* book = Sheet(f);
        book->sheet().SetEntry(1, 1, "on Sheet1");
        for (int i = 1; i < k.sheets; ++i)
            book->InsertSheet(i).ws.SetEntry(1, 1, "on Sheet" + std::to_string(i + 1));
        book->SetActiveIndex(k.active);
        const fs::path out = dir / ("book" + std::to_string(k.sheets) + ".csv");
        SaveAs(f, out);
        EXPECT_EQ(Bytes(out), "on Sheet" + std::to_string(k.active + 1) + "\r\n");
        EXPECT_EQ(dialogs.last(), out.string() + k.said);
        EXPECT_TRUE(book->Modified());
        // Closing asks, and No closes it.
        const size_t asked = dialogs.questions.size();
        dialogs.yesNoCancel = 0;
        f.mdi->activeSubWindow()->close();
        QApplication::processEvents();
        EXPECT_EQ(dialogs.questions.size(), asked + 1);
    }
}

// A file of 20,000 lines, or of a line of 257 fields, opens with what fits the sheet and says on
// opening what was not read; Save over that file asks first (No leaves it as it was), Save As
// elsewhere does not, and once saved over it asks no more.
TEST_F(CsvWindow, FileBeyondTheSheetIsSaidOnOpeningAndSaveOverItAsks)
{
    std::string tall;
    for (int r = 1; r <= 20000; ++r)
        tall += std::to_string(r) + "\r\n";
    std::string wide;
    for (int c = 1; c <= 300; ++c)
        wide += (c > 1 ? "," : "") + std::to_string(c);
    wide += "\r\n";
    const struct {
        const char* name;
        std::string file;
        const char* said;
        int rows, cols;
    } cases[] = {
        {"tall.csv", tall,
         "The sheet holds 16,384 rows and 256 columns; cell A16385 lies beyond them. What the file holds past row 16,384 or "
         "column IV was not read: it has 20,000 rows and 1 column.",
         sheet::kMaxRows, 1},
        {"wide.csv", wide,
         "The sheet holds 16,384 rows and 256 columns; cell IW1 lies beyond them. What the file holds past row 16,384 or "
         "column IV was not read: it has 1 row and 300 columns.",
         1, sheet::kMaxCols},
    };
    MainFrame& f = Frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const fs::path path = dir / k.name;
        Write(path, k.file);
        frmMDIChild* c = Open(f, path);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(dialogs.last(), path.string() + ":\n" + k.said);
        EXPECT_EQ(c->sheet().UsedRows(), k.rows);
        EXPECT_EQ(c->sheet().UsedCols(), k.cols);
        // Save over it: asked first; No writes nothing.
        c->sheet().SetEntry(1, 1, "changed");
        dialogs.yes = false;
        const size_t asked = dialogs.questions.size();
        f.MenuCommand("mnuFileSave");
        ASSERT_EQ(dialogs.questions.size(), asked + 1);
        const std::string said = k.said;
        EXPECT_NE(dialogs.questions.back().find(said.substr(0, said.find(" What"))), std::string::npos) << dialogs.questions.back();
        EXPECT_NE(dialogs.questions.back().find("Saving over " + path.string() +
                                                " leaves out what the file holds beyond the sheet, which was not read. Save anyway?"),
                  std::string::npos);
        EXPECT_EQ(Bytes(path), k.file);
        EXPECT_TRUE(c->Modified());
        // Save As to another file writes without asking.
        SaveAs(f, dir / (std::string("copy of ") + k.name));
        EXPECT_EQ(dialogs.questions.size(), asked + 1);
        EXPECT_TRUE(fs::exists(dir / (std::string("copy of ") + k.name)));
        // Back to the file itself: only replacing the file is asked (the sheet's file is the copy
        // now: nothing lies beyond it), and Yes writes it; after that, no question.
        dialogs.yes = true;
        SaveAs(f, path);
        ASSERT_EQ(dialogs.questions.size(), asked + 2);
        EXPECT_EQ(dialogs.questions.back(), path.string() + " already exists. Replace it?");
        f.MenuCommand("mnuFileSave");
        EXPECT_EQ(dialogs.questions.size(), asked + 2);
        EXPECT_TRUE(Bytes(path).starts_with("changed"));
    }
}

// The Open and Save As dialogs start in the folder of the workbook in use; a workbook never saved,
// or no workbook at all, starts them in the data folder.
TEST_F(CsvWindow, FileDialogsStartInTheFolderOfTheFileInUse)
{
    const QString data = QString::fromStdString(State().DataFolder.string());
    fs::create_directories(dir / "sessions" / "march");
    fs::create_directories(dir / "exports");
    const fs::path file = dir / "sessions" / "march" / "walk.csv";
    Write(file, "1,2\r\n");
    MainFrame& f = Frame();
    // No workbook open.
    dialogs.openPath.clear();
    f.MenuCommand("mnuFileOpen");
    EXPECT_EQ(dialogs.openFolder, data);
    // A new workbook.
    frmMDIChild* fresh = f.ActiveChild();
    ASSERT_NE(fresh, nullptr);
    dialogs.savePath.clear();
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_EQ(dialogs.saveFolder, data);
    // An opened file: both dialogs start beside it.
    frmMDIChild* opened = Open(f, file);
    ASSERT_NE(opened, fresh);
    dialogs.openPath.clear();
    f.MenuCommand("mnuFileOpen");
    EXPECT_EQ(QDir(dialogs.openFolder), QDir(QString::fromStdString(file.parent_path().string())));
    dialogs.savePath.clear();
    f.MenuCommand("mnuFileSaveAs");
    EXPECT_EQ(QDir(dialogs.saveFolder), QDir(QString::fromStdString(file.parent_path().string())));
    // Saved elsewhere, the dialogs follow it.
    SaveAs(f, dir / "exports" / "walk.xlsx");
    dialogs.openPath.clear();
    f.MenuCommand("mnuFileOpen");
    EXPECT_EQ(QDir(dialogs.openFolder), QDir(QString::fromStdString((dir / "exports").string())));
    // The closing question's Save As starts there too.
    opened->sheet().SetEntry(3, 3, "changed");
    dialogs.yesNoCancel = 1;
    dialogs.savePath.clear(); // cancelled: the window stays
    f.mdi->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(QDir(dialogs.saveFolder), QDir(QString::fromStdString((dir / "exports").string())));
    opened->SetModified(false);
}

// The program's own file dialogs, not a test's stand-in, start Save As and Open in the folder of the
// workbook in use, also where the dialog remembers another folder from its last use (the data
// folder, here).
TEST_F(CsvWindow, TheFileDialogsThemselvesStartInTheFolderOfTheFileInUse)
{
    const fs::path folder = dir / "sessions" / "march";
    fs::create_directories(folder);
    Write(folder / "walk.csv", "1,2\r\n");
    MainFrame& f = Frame();
    frmMDIChild* opened = Open(f, folder / "walk.csv");
    ASSERT_NE(opened, nullptr);
    {
        QSettings remembered(QSettings::UserScope, "QtProject");
        remembered.beginGroup("FileDialog");
        remembered.setValue("lastVisited", QUrl::fromLocalFile(QString::fromStdString(State().DataFolder.string())));
        remembered.endGroup();
    }
    SetDialogService(nullptr);
    for (const char* command : {"mnuFileSaveAs", "mnuFileOpen"}) {
        SCOPED_TRACE(command);
        QString started;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                    started = d->directory().absolutePath();
                    d->reject();
                }
        });
        watch.start(20);
        f.MenuCommand(command);
        watch.stop();
        EXPECT_EQ(QDir(started), QDir(QString::fromStdString(folder.string())));
    }
    SetDialogService(&dialogs);
    EXPECT_EQ(f.ActiveChild(), opened);
}

// CSV files that LibreOffice Calc and Gnumeric wrote (../fixtures/csv, made by make_csvfiles.sh) open
// with every figure they hold in full as a number, their ISO dates as dates and their labels as
// texts, whatever their separator and character set; saved, they keep both, and saved again they
// give the same bytes.
TEST_F(CsvWindow, FilesOtherProgramsWroteOpenWithTheirFigures)
{
    const fs::path fixtures = fs::path(KELVANE_TEST_DIR).parent_path() / "fixtures" / "csv";
    enum Kind { N, D, T, B };
    struct Row {
        const char* label;
        Kind kind;
        double number; // a number's value, a date's serial
        const char* text = nullptr;
    };
    // What every file holds alike.
    const std::vector<Row> common = {
        {"tenths", N, 0.3},     {"tiny", N, 1.5e-300},  {"zip", T, 0, "02139"}, {"ratio", T, 0, "3/2"},
        {"flag", B, 1},         {"caf\xC3\xA9", N, 2}, {"quote", T, 0, "say \"hi\", then go"}, {"lines", T, 0, "two\nlines"},
    };
    // The cells as shown, as one of the exports writes them.
    const std::vector<Row> shown = {
        {"third", N, 0.333333333333333},  {"seventeen", N, 1.23456789012346e16}, {"negative", N, -1234.57},
        {"huge", N, 9.88e300},            {"percent", T, 0, "13%"},              {"small percent", T, 0, "0%"},
        {"date", D, 45366},               {"date time", T, 0, "3/15/2024"},      {"time", T, 0, "12:00"},
        {"grouped", N, 1234},
    };
    using L = sheet::Worksheet::CsvLayout;
    const struct {
        const char* file;
        char separator;
        L::Charset charset;
        std::vector<Row> rows;
    } files[] = {
        {"lo-default.csv", ',', L::Windows1252,
         {{"third", N, 0.333333333333333}, {"seventeen", N, 1.23456789012346e16}, {"negative", N, -1234.5678},
          {"huge", N, 9.87654321e300}, {"percent", T, 0, "12.5%"}, {"small percent", T, 0, "-0.46%"}, {"date", D, 45366},
          {"date time", T, 0, "03/15/2024 18:00:00"}, {"time", D, (12 * 3600 + 1) / 86400.0}, {"grouped", N, 1234}}},
        {"lo-windows1252.csv", ',', L::Windows1252, shown},
        {"lo-utf16-tabs.csv", '\t', L::Utf16Le, shown},
        // A semicolon file whose figures show a decimal point (0.333333333333333, -1,234.57), as a
        // decimal-point locale's program writes one, is read as a comma-separated file is.
        {"lo-semicolons-as-shown.csv", ';', L::Utf8, shown},
        // Gnumeric writes its figures in full, its dates year first with slashes and its times
        // with their seconds: dates and times.
        {"gnumeric.csv", ',', L::Utf8,
         {{"third", N, 0.3333333333333333}, {"seventeen", N, 12345678901234570}, {"negative", N, -1234.5678},
          {"huge", N, 9.87654321e300}, {"percent", N, 0.125}, {"small percent", N, -0.0046}, {"date", D, 45366},
          {"date time", D, 45366.75}, {"time", D, (12 * 3600 + 1) / 86400.0}, {"grouped", N, 1234}}},
    };
    MainFrame& f = Frame();
    for (const auto& file : files) {
        SCOPED_TRACE(file.file);
        const fs::path copy = dir / file.file;
        fs::copy_file(fixtures / file.file, copy, fs::copy_options::overwrite_existing);
        frmMDIChild* c = Open(f, copy);
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->sheet().TableName, copy.string()) << dialogs.last();
        const sheet::Worksheet& ws = c->sheet();
        EXPECT_EQ(ws.Csv.separator, file.separator);
        EXPECT_EQ(ws.Csv.charset, file.charset);
        std::vector<Row> rows = common;
        rows.insert(rows.end(), file.rows.begin(), file.rows.end());
        EXPECT_EQ(ws.UsedRows(), 19); // a heading and 18 rows
        for (const Row& k : rows) {
            SCOPED_TRACE(k.label);
            int r = 1;
            while (r <= ws.UsedRows() && ws.Text(r, 1) != k.label)
                ++r;
            ASSERT_LE(r, ws.UsedRows());
            const sheet::Value v = ws.ValueAt(r, 2);
            const Kind kind = v.kind == sheet::Value::Text      ? T
                              : v.kind == sheet::Value::Logical ? B
                              : sheet::IsDateFormat(ws.Format(r, 2).numberFormat) ? D
                                                                                  : N;
            EXPECT_EQ(kind, k.kind);
            if (k.text) {
                EXPECT_EQ(v.text, k.text);
            } else {
                EXPECT_EQ(v.number, k.number);
            }
        }
        // A column whose date does not fit widens to it, as when typed; the others keep their
        // width, and the workbook opened is unchanged.
        const int dateRow = 10;
        ASSERT_EQ(ws.Text(dateRow, 1), "date");
        const QFontMetrics fm(QApplication::font("QTableView"));
        if (file.rows[6].kind == D) {
            EXPECT_GE(ws.ColWidth(2), fm.horizontalAdvance(QString::fromStdString(ws.Text(dateRow, 2))) + 10);
        }
        EXPECT_EQ(ws.ColWidth(1), ws.DefaultColWidth);
        EXPECT_FALSE(c->Modified());
        // Saved, the file keeps its separator and character set; saved again, the same bytes.
        f.MenuCommand("mnuFileSave");
        const std::string once = Bytes(copy);
        EXPECT_EQ(once.starts_with("\xFF\xFE"), file.charset == L::Utf16Le);
        frmMDIChild* back = Open(f, copy);
        ASSERT_NE(back, c);
        EXPECT_TRUE(back->sheet().Csv == c->sheet().Csv);
        for (int r = 1; r <= ws.UsedRows(); ++r)
            for (int col = 1; col <= 2; ++col) {
                const sheet::Value a = ws.ValueAt(r, col), b = back->sheet().ValueAt(r, col);
                EXPECT_EQ(a.kind, b.kind) << sheet::RefText(r, col);
                EXPECT_EQ(a.number, b.number) << sheet::RefText(r, col);
                EXPECT_EQ(a.text, b.text) << sheet::RefText(r, col);
            }
        f.MenuCommand("mnuFileSave");
        EXPECT_EQ(Bytes(back->sheet().TableName), once);
    }
    // A date-time too wide for the standard column widens its column.
    Write(dir / "dates.csv", "2024-03-15T13:45:10,x\r\n");
    frmMDIChild* dates = Open(f, dir / "dates.csv");
    ASSERT_NE(dates, nullptr);
    const QFontMetrics fm(QApplication::font("QTableView"));
    const int need = fm.horizontalAdvance(QString::fromStdString(dates->sheet().Text(1, 1))) + 10;
    ASSERT_GT(need, dates->sheet().DefaultColWidth);
    EXPECT_EQ(dates->sheet().ColWidth(1), need);
    EXPECT_EQ(dates->sheet().ColWidth(2), dates->sheet().DefaultColWidth);
    EXPECT_FALSE(dates->Modified());
}

// A German program's semicolon file, opened under a German locale: its figures with decimal
// commas and points between thousands are figures, so the column sums as it does there; its dates
// day first with points and its times without seconds are dates and times. Edited and saved, it is
// written as it was read (decimal commas, dates and times as it held them); opened again, the same.
TEST_F(CsvWindow, GermanSemicolonFileSumsAndIsSavedAsItWasRead)
{
    test::UserLocale locale("de_DE.UTF-8");
    MainFrame& f = Frame();
    const fs::path file = dir / "kasse.csv";
    Write(file, "Datum;Zeit;Wann;Betrag\r\n"
                "15.03.2024;13:45;15.03.2024 13:45;25,50\r\n"
                "16.03.2024;09:05;16.03.2024 09:05:30;1.250,00\r\n"
                "17.03.24;18:00;17.03.2024 18:00;-0,5\r\n"
                "18.03.2024;00:30;18.03.2024 00:30;101\r\n");
    frmMDIChild* c = Open(f, file);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sheet().TableName, file.string()) << dialogs.last();
    sheet::Worksheet& ws = c->sheet();
    EXPECT_EQ(ws.Csv.separator, ';');
    const double day = 45366; // 15.03.2024
    const struct {
        const char* cell;
        double value;
        const char* shown;
    } cells[] = {
        {"A2", day, "15.03.2024"},
        {"A4", day + 2, "17.03.2024"},
        {"B2", (13 * 60 + 45) / 1440.0, "13:45"},
        {"C3", day + 1 + (9 * 3600 + 5 * 60 + 30) / 86400.0, "16.03.2024 09:05:30"},
        {"D2", 25.5, "25.5"},
        {"D3", 1250, "1250"},
        {"D4", -0.5, "-0.5"},
    };
    for (const auto& k : cells) {
        SCOPED_TRACE(k.cell);
        const auto at = sheet::ParseRef(k.cell);
        ASSERT_TRUE(at);
        EXPECT_EQ(ws.ValueAt(at->first, at->second).kind, sheet::Value::Number);
        EXPECT_DOUBLE_EQ(ws.ValueAt(at->first, at->second).number, k.value);
        EXPECT_EQ(ws.Text(at->first, at->second), k.shown);
    }
    ws.SetEntry(2, 5, "=SUM(D2:D5)");
    EXPECT_EQ(ws.ValueAt(2, 5).number, 1376);
    ws.SetEntry(3, 5, "=D2/4");
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(Bytes(file), "Datum;Zeit;Wann;Betrag\r\n"
                           "15.03.2024;13:45;15.03.2024 13:45;\"25,5\";1376\r\n"
                           "16.03.2024;09:05;16.03.2024 09:05:30;1250;\"6,375\"\r\n"
                           "17.03.2024;18:00;17.03.2024 18:00;\"-0,5\"\r\n"
                           "18.03.2024;00:30;18.03.2024 00:30;101\r\n");
    frmMDIChild* back = Open(f, file);
    ASSERT_NE(back, c);
    for (int r = 1; r <= 5; ++r)
        for (int col = 1; col <= 5; ++col) {
            const sheet::Value a = ws.ValueAt(r, col), b = back->sheet().ValueAt(r, col);
            EXPECT_EQ(a.kind, b.kind) << sheet::RefText(r, col);
            EXPECT_EQ(a.number, b.number) << sheet::RefText(r, col);
            EXPECT_EQ(a.text, b.text) << sheet::RefText(r, col);
        }
    c->SetModified(false);
}

// A semicolon file of decimal commas with a note beginning with a quoted word opens in its columns,
// its figures figures, and File > Save keeps its semicolons and every field.
TEST_F(CsvWindow, SemicolonFileWithAStrayQuotationMarkOpensAndSavesInItsColumns)
{
    MainFrame& f = Frame();
    const fs::path file = dir / "einsatz.csv";
    Write(file, "Spieler;Notiz;Einsatz\r\nAnna;gut;1,5\r\nBo;\"Ass\" hoch;2,5\r\nCy;x;3,25\r\n");
    frmMDIChild* c = Open(f, file);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->sheet().TableName, file.string()) << dialogs.last();
    EXPECT_EQ(c->sheet().Csv.separator, ';');
    EXPECT_EQ(c->sheet().UsedCols(), 3);
    EXPECT_EQ(c->sheet().Text(3, 2), "Ass hoch");
    EXPECT_EQ(c->sheet().ValueAt(4, 3).number, 3.25);
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(Bytes(file), "Spieler;Notiz;Einsatz\r\nAnna;gut;\"1,5\"\r\nBo;Ass hoch;\"2,5\"\r\nCy;x;\"3,25\"\r\n");
}

} // namespace
} // namespace kel
