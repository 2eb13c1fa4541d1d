// What a user's data becomes through the spreadsheet window's commands, offscreen: a CSV file
// opened and saved again keeps what each field means; a sheet's dates and percentages are saved
// as they show.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"
#include "tests/sheet/window/sheetframefixture.h"

namespace kel {
namespace {

class SheetData : public test::SheetFrameTest {
protected:
    SheetData() : SheetFrameTest("sheetdata") {}
    std::string ReadFile(const std::filesystem::path& p) const
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Opens `path` through File > Open; the window it came up in.
    frmMDIChild* Open(MainFrame& f, const std::filesystem::path& path)
    {
        dialogs.openPath = QString::fromStdString(path.string());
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
};

// Each field of a CSV file, one a line (the first lines those of a file that changed before): what the sheet reads it as, and the file saved again holds
// the same line. Only a plain figure is a number; labels, dates of every spelling typing takes,
// percentages, amounts, numbers with leading zeros and formulas stay the texts they are.
TEST_F(SheetData, CsvFileOpenedAndSavedKeepsWhatEveryFieldMeans)
{
    const struct {
        const char* line; // as the file holds it
        bool number;
        const char* shown;
    } cases[] = {
        {"label,value,when", false, "label"},
        {"3/2,1,2024-03-15", false, "3/2"},
        {"Mar 15,2,15%", false, "Mar 15"},
        {"6/5,3,\"1,000\"", false, "6/5"},
        {"1/1", false, "1/1"},
        {"Dec 31", false, "Dec 31"},
        {"15/03/2024", false, "15/03/2024"},
        {"3/15/2024", false, "3/15/2024"},
        {"15-Mar-2024", false, "15-Mar-2024"},
        {"15 March 2024", false, "15 March 2024"},
        {"\"Mar 15, 2024\"", false, "Mar 15, 2024"},
        {"Mar-2024", false, "Mar-2024"},
        {"15-Mar", false, "15-Mar"},
        {"13:45", false, "13:45"},
        {"1:45 PM", false, "1:45 PM"},
        {"2024-03-15 13:45:10", false, "2024-03-15 13:45:10"},
        {"12.5%", false, "12.5%"},
        {"\"$1,250.00\"", false, "$1,250.00"},
        {"$5", false, "$5"},
        {"(7)", false, "(7)"},
        {"1 1/2", false, "1 1/2"},
        {"007", false, "007"},
        {"00.5", false, "00.5"},
        {"+5", false, "+5"},
        {"12345678901234567", false, "12345678901234567"},
        {"=A1+1", false, "=A1+1"},
        {"'=SUM(A1:A3)", false, "'=SUM(A1:A3)"},
        {"\"say \"\"hi\"\", then go\"", false, "say \"hi\", then go"},
        {"\"12\"", false, "12"},
        {"12", true, "12"},
        {"-0.5", true, "-0.5"},
        {"1E+20", true, "1E+20"},
        {"TRUE", false, "TRUE"},
    };
    // Every line as wide as the first three, as a saved file writes them.
    std::string file;
    for (const auto& k : cases)
        file += std::string(k.line) + (std::string(k.line).find(',') == std::string::npos || k.line[0] == '"' ? ",," : "") + "\r\n";
    const std::filesystem::path in = dir / "fields.csv", out = dir / "saved.csv";
    std::ofstream(in, std::ios::binary) << file;
    MainFrame& f = Frame();
    frmMDIChild* c = Open(f, in);
    ASSERT_NE(c, nullptr);
    const sheet::Worksheet& ws = c->sheet();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].line);
        const sheet::Value v = ws.ValueAt(i + 1, 1);
        EXPECT_EQ(v.kind == sheet::Value::Number, cases[i].number);
        EXPECT_EQ(ws.Text(i + 1, 1), cases[i].shown);
    }
    EXPECT_EQ(ws.ValueAt(35, 1).kind, sheet::Value::Empty);
    EXPECT_EQ(ws.ValueAt(2, 2).kind, sheet::Value::Number); // the issue's own values
    EXPECT_EQ(ws.TypeCode(33, 1), 3);                          // TRUE is a logical value
    SaveAs(f, out);
    EXPECT_EQ(ReadFile(out), file);
    // Saved over itself with File > Save, the same again.
    f.MenuCommand("mnuFileSave");
    EXPECT_EQ(ReadFile(out), file);
}

// A sheet's own cells saved as CSV: a date or a time as its cell shows it, a percentage as it
// shows, any other number in full, and a text that a bare field would read as something else in
// quotes. Opened again, the figures are numbers and the rest the texts written.
TEST_F(SheetData, CsvSaveWritesDatesAndPercentagesAsTheyShow)
{
    const struct {
        const char* entry; // typed
        const char* field; // in the file
        bool number;       // opened again
    } cases[] = {
        {"15-Mar-2024", "15-Mar-2024", false},
        {"2024-03-15", "2024-03-15", false},
        {"13:45", "13:45", false},
        {"15%", "15%", false},
        {"12.5%", "12.50%", false},
        {"$1,250", "1250", true},
        {"1 1/2", "1.5", true},
        {"=1/3", "0.333333333333333", true},
        {"=DATE(2024,3,15)+1", "3/16/2024", false},
        {"'12", "\"12\"", false},
        {"'TRUE", "\"TRUE\"", false},
        {"'007", "007", false},
        {"a, b", "\"a, b\"", false},
        {"FALSE", "FALSE", false},
    };
    MainFrame& f = Frame();
    frmMDIChild* c = Sheet(f);
    sheet::Worksheet& ws = c->sheet();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        ws.SetEntry(i + 1, 1, cases[i].entry);
    ws.ChangeFormat({9, 1, 9, 1}, [](sheet::CellFormat& fmt) { fmt.numberFormat = "m/d/yyyy"; });
    const std::filesystem::path out = dir / "own.csv";
    SaveAs(f, out);
    std::istringstream lines(ReadFile(out));
    frmMDIChild* back = Open(f, out);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].entry);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, std::string(cases[i].field) + "\r");
        const sheet::Value v = back->sheet().ValueAt(i + 1, 1);
        EXPECT_EQ(v.kind == sheet::Value::Number, cases[i].number);
        if (cases[i].number)
            EXPECT_NEAR(v.number, ws.ValueAt(i + 1, 1).number, 1e-14);
        else
            EXPECT_EQ(back->sheet().Text(i + 1, 1), ws.Text(i + 1, 1));
    }
}

} // namespace
} // namespace kel
