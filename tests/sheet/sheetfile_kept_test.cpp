// Workbooks written by other programs hold what the worksheet computes with and what it does not
// keep: dates counted from 1904, names whose references count from the cell using them, hidden
// names and sheets, names of whole columns, links to other workbooks, cells beyond the sheet's
// last row or column, fonts given to whole columns; and notes, hyperlinks, conditional formats and
// the like, which saving over the file would leave out. Each package is written part by part as
// LibreOffice or Gnumeric writes it, or is the fixture lobook.xlsx that LibreOffice wrote
// (fixtures/make_lobook.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/sheetcsv.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct KeptTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetkept", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

// What a cell shows: its text, or its error's code.
std::string KeptShown(const Worksheet& ws, const char* ref)
{
    const auto at = ParseRef(ref);
    EXPECT_TRUE(at) << ref;
    const Value v = ws.ValueAt(at->first, at->second);
    return v.kind == Value::Error ? v.text : ws.Text(at->first, at->second);
}

// A package as LibreOffice writes one: the workbook part with its settings (`bookPr`, the
// attributes of workbookPr), its sheets (name, state, the sheet part's body), its defined names
// and further parts.
struct LoSheet {
    std::string name, state, body;
    std::string before = {}, after = {}; // the sheet part's elements before and after its cells
};
constexpr const char* kLoMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
constexpr const char* kLoRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The styles of the packages below: 1 a date (yyyy-mm-dd), 2 a time of day, 3 hours counted on,
// 4 a date with its time, 5 a month's name, 6 a number with two decimals, 7 wrapped text, 8 a
// patterned fill, 9 struck-through text, 10 a centred vertical alignment.
const std::string kLoStyles =
    std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet ") + kLoMain +
    "><numFmts count=\"5\"><numFmt numFmtId=\"164\" formatCode=\"yyyy\\-mm\\-dd\"/><numFmt numFmtId=\"165\" formatCode=\"h:mm\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/><numFmt numFmtId=\"167\" formatCode=\"yyyy\\-mm\\-dd\\ hh:mm\"/>"
    "<numFmt numFmtId=\"168\" formatCode=\"mmm\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/></font>"
    "<font><strike val=\"true\"/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
    "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"darkGrid\"><fgColor rgb=\"FF00FF00\"/></patternFill></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellXfs count=\"11\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/><xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/><xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "<xf numFmtId=\"168\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/><xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"><alignment horizontal=\"general\" vertical=\"bottom\" "
    "textRotation=\"0\" wrapText=\"true\" indent=\"0\" shrinkToFit=\"false\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"><alignment horizontal=\"general\" vertical=\"center\"/></xf>"
    "</cellXfs></styleSheet>";

std::vector<std::pair<std::string, std::string>> LoBook(const std::vector<LoSheet>& sheets, const std::string& bookPr = {},
                                                        const std::string& names = {},
                                                        std::vector<std::pair<std::string, std::string>> extra = {},
                                                        const std::string& bookRels = {})
{
    std::string list, rels;
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        list += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + n + "\" state=\"" +
                (sheets[i].state.empty() ? "visible" : sheets[i].state) + "\" r:id=\"rIdS" + n + "\"/>";
        rels += "<Relationship Id=\"rIdS" + n + "\" Type=\"" + kLoRels + "worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        extra.emplace_back("xl/worksheets/sheet" + n + ".xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet ") +
                                                                  kLoMain + ">" + sheets[i].before + "<sheetData>" + sheets[i].body + "</sheetData>" +
                                                                  sheets[i].after + "</worksheet>");
    }
    extra.emplace_back("xl/workbook.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook ") + kLoMain +
                                              "><fileVersion appName=\"Calc\"/><workbookPr backupFile=\"false\" showObjects=\"all\"" +
                                              bookPr + "/><workbookProtection/><sheets>" + list + "</sheets>" +
                                              (names.empty() ? "" : "<definedNames>" + names + "</definedNames>") + "</workbook>");
    extra.emplace_back("xl/_rels/workbook.xml.rels",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                       "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rIdStyles\" Type=\"" +
                           std::string(kLoRels) + "styles\" Target=\"styles.xml\"/>" + rels + bookRels + "</Relationships>");
    extra.emplace_back("xl/styles.xml", kLoStyles);
    return extra;
}

// A sheet part's cell: a number in style `s`, or a formula.
std::string LoNum(const char* ref, const char* v, int s = 0)
{
    return std::string("<c r=\"") + ref + "\" s=\"" + std::to_string(s) + "\" t=\"n\"><v>" + v + "</v></c>";
}
std::string LoFormula(const char* ref, const char* f, int s = 0)
{
    return std::string("<c r=\"") + ref + "\" s=\"" + std::to_string(s) + "\" t=\"n\"><f aca=\"false\">" + f + "</f><v>0</v></c>";
}
std::string LoRow(int r, const std::string& cells) { return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>"; }

std::vector<Worksheet> ReadKept(const fs::path& file, std::string* notice = nullptr)
{
    std::vector<Worksheet> sheets;
    const Status s = LoadXlsxBook(sheets, file, notice);
    EXPECT_TRUE(s) << s.message();
    return sheets;
}

// ---------------------------------------------------------------------------------------------

// A workbook counting its days from 1904, as LibreOffice writes it (date1904="true"), keeps its
// count: every number is the one the file holds, date functions, date formats and typed dates
// count from 1904 (LibreOffice gives the same figures on the same file), and the workbook is saved
// counting from 1904 with the same numbers; times of day and spans of hours are the same in both
// counts.
TEST_F(KeptTest, DatesCountedFrom1904KeepTheirCount)
{
    const struct {
        const char* ref;
        std::string cell;
        const char* shown;
        double value; // as the file holds it, the worksheet holds it and it is saved
    } cases[] = {
        {"A1", LoNum("A1", "44911", 1), "2026-12-17", 44911},
        {"A2", LoFormula("A2", "A1-DATE(2026,1,1)"), "350", 350},
        {"A3", LoFormula("A3", "YEAR(A1)"), "2026", 2026},
        {"A4", LoNum("A4", "0.572916666666667", 2), "13:45", 0.572916666666667},
        {"A5", LoNum("A5", "1.5", 3), "36:00", 1.5},
        {"A6", LoNum("A6", "44911.5", 4), "2026-12-17 12:00", 44911.5},
        {"A7", LoNum("A7", "44911", 5), "Dec", 44911},
        {"A8", LoNum("A8", "44911", 6), "44911.00", 44911},
        {"A9", LoNum("A9", "44911"), "44911", 44911},
        {"A10", LoFormula("A10", "A1+30", 1), "2027-01-16", 44941},
        // A function the worksheet does not compute shows the date the file held.
        {"A11", "<c r=\"A11\" s=\"1\" t=\"n\"><f aca=\"false\">IFS(1,A1+1)</f><v>44912</v></c>", "2026-12-18", 44912},
        // The figures LibreOffice gives on this file: a date times 1 in the general format, the
        // day of a serial, the larger of a date and a number, a date's text, a date typed as text.
        {"A12", LoFormula("A12", "A1*1"), "44911", 44911},
        {"A13", LoFormula("A13", "DAY(45000)"), "16", 16},
        {"A14", LoFormula("A14", "MAX(A1,A9+1)"), "44912", 44912},
        {"A15", LoFormula("A15", "DATE(2026,12,17)"), "44911", 44911},
        {"A16", LoFormula("A16", "WEEKDAY(A1)"), "5", 5},
        {"A17", LoFormula("A17", "EDATE(A1,1)"), "44942", 44942},
        {"A18", LoFormula("A18", "DATEVALUE(\"2026-12-17\")"), "44911", 44911},
        {"A19", LoFormula("A19", "YEAR(\"2026-12-17\")"), "2026", 2026},
        {"A20", LoFormula("A20", "WORKDAY(A1,1)"), "44912", 44912},
        {"A21", LoFormula("A21", "DAYS(A10,A1)"), "30", 30},
    };
    std::string body;
    for (size_t i = 0; i < std::size(cases); ++i)
        body += LoRow(static_cast<int>(i) + 1, cases[i].cell);
    package::WritePackage(At("dates.xlsx"), LoBook({{"Sheet1", "", body}}, " date1904=\"true\""));
    std::vector<Worksheet> sheets = ReadKept(At("dates.xlsx"));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(sheets[0].Dates1904);
    // TEXT shows the day in the workbook's count; a date typed into a cell is counted so.
    sheets[0].SetEntry(30, 1, "=TEXT(A1,\"yyyy-mm-dd\")");
    EXPECT_EQ(sheets[0].Text(30, 1), "2026-12-17");
    sheets[0].SetEntry(31, 1, "2026-12-17");
    EXPECT_EQ(sheets[0].ValueAt(31, 1).number, 44911);
    EXPECT_EQ(sheets[0].Text(31, 1), "2026-12-17");
    sheets[0].SetEntry(31, 2, "=A31-A1");
    EXPECT_EQ(sheets[0].Text(31, 2), "0");
    EXPECT_EQ(sheets[0].Entry(1, 1), sheets[0].Entry(31, 1));
    // A day before the first the workbook counts stays the text typed, as one before 1900 does
    // where days count from 1900; the first day itself is day 0.
    for (const char* before : {"1903-12-31", "31 Dec 1903 12:00", "1900-01-01"}) {
        sheets[0].SetEntry(32, 1, before);
        EXPECT_EQ(sheets[0].TypeCode(32, 1), 2) << before;
        EXPECT_EQ(sheets[0].Text(32, 1), before);
        // A formula reads such a text as typing it gives it: a text, no day of the count.
        for (const std::string& formula : {std::string("=A32+0"), "=\"" + std::string(before) + "\"*1", std::string("=COUNTIF(A32,A32)")}) {
            sheets[0].SetEntry(32, 2, formula);
            EXPECT_EQ(sheets[0].Text(32, 2), formula == "=COUNTIF(A32,A32)" ? "1" : "#VALUE!") << before << " " << formula;
        }
    }
    sheets[0].SetEntry(32, 2, "");
    sheets[0].SetEntry(32, 1, "1904-01-01");
    EXPECT_EQ(sheets[0].ValueAt(32, 1).number, 0);
    EXPECT_EQ(sheets[0].Text(32, 1), "1904-01-01");
    sheets[0].SetEntry(32, 1, "");
    const fs::path saved = At("saved.xlsx");
    ASSERT_TRUE(SaveXlsxBook({&sheets[0]}, saved));
    // Written counting from 1904, each number as the file held it.
    EXPECT_NE(package::PartText(saved, "xl/workbook.xml").find("date1904=\"1\""), std::string::npos);
    std::vector<Worksheet> back = ReadKept(saved);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back[0].Dates1904);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        for (const Worksheet* ws : {&sheets[0], &back[0]}) {
            EXPECT_EQ(KeptShown(*ws, c.ref), c.shown);
            const auto at = ParseRef(c.ref);
            EXPECT_NEAR(ws->ValueAt(at->first, at->second).number, c.value, 1e-9);
        }
    }
    // Saved as CSV, each date is written as the day it shows.
    ASSERT_TRUE(SaveCsv(sheets[0], At("dates.csv")));
    std::ifstream in(At("dates.csv"), std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(csv.substr(0, csv.find('\r')), "2026-12-17");
    for (const char* line : {"\r\n2026-12-17 12:00:00\r\n", "\r\n13:45:00", "\r\n36:00:00\r\n", "\r\n44911\r\n"})
        EXPECT_NE(csv.find(line), std::string::npos) << line << " in " << csv;
    // A workbook counting from 1900 (no setting, or the setting off) counts so, and is saved so.
    for (const char* pr : {"", " date1904=\"false\""}) {
        package::WritePackage(At("dates1900.xlsx"), LoBook({{"Sheet1", "", LoRow(1, LoNum("A1", "46373", 1))}}, pr));
        std::vector<Worksheet> b1900 = ReadKept(At("dates1900.xlsx"));
        EXPECT_FALSE(b1900[0].Dates1904);
        EXPECT_EQ(KeptShown(b1900[0], "A1"), "2026-12-17") << pr;
        ASSERT_TRUE(SaveXlsxBook({&b1900[0]}, saved));
        EXPECT_EQ(package::PartText(saved, "xl/workbook.xml").find("date1904"), std::string::npos);
    }
}

// ---------------------------------------------------------------------------------------------

// One-cell array formulas of LibreOffice over expressions of ranges (AND, OR, COUNTA, ROWS,
// INDEX): the file holds what LibreOffice computes, which differs from what the first place alone
// gives; opened, each shows that value, and saved, the file holds it again.
TEST_F(KeptTest, OneCellArrayFormulasShowAndSaveWhatLibreOfficeComputes)
{
    auto array = [](const char* ref, const char* f, const char* type, const char* v) {
        return std::string("<c r=\"") + ref + "\" s=\"0\" t=\"" + type + "\"><f t=\"array\" ref=\"" + ref + "\" aca=\"false\">" + f +
               "</f><v>" + v + "</v></c>";
    };
    const struct {
        const char* ref;
        std::string cell;
        const char* shown;
    } cases[] = {
        {"C1", array("C1", "AND(A1:A8&gt;0)", "b", "0"), "FALSE"},
        {"C2", array("C2", "OR(B1:B8=&quot;push&quot;)", "b", "1"), "TRUE"},
        {"C3", array("C3", "COUNTA(IF(A1:A8&gt;3,A1:A8,&quot;&quot;))", "n", "8"), "8"},
        {"C4", array("C4", "ROWS(A1:A8*2)", "n", "8"), "8"},
        {"C5", array("C5", "INDEX(A1:A8*2,3)", "n", "6"), "6"},
    };
    const double a[] = {5, -1, 3, 4, 5, 6, 7, 8};
    const char* b[] = {"win", "push", "loss", "push", "win", "win", "loss", "win"};
    std::string body;
    for (int r = 1; r <= 8; ++r) {
        std::string row = LoNum(("A" + std::to_string(r)).c_str(), std::to_string(static_cast<int>(a[r - 1])).c_str()) +
                          "<c r=\"B" + std::to_string(r) + "\" t=\"inlineStr\"><is><t>" + b[r - 1] + "</t></is></c>";
        if (r <= static_cast<int>(std::size(cases)))
            row += cases[r - 1].cell;
        body += LoRow(r, row);
    }
    package::WritePackage(At("arrays.xlsx"), LoBook({{"Sheet1", "", body}}));
    std::vector<Worksheet> sheets = ReadKept(At("arrays.xlsx"));
    ASSERT_EQ(sheets.size(), 1u);
    const fs::path saved = At("arrays saved.xlsx");
    ASSERT_TRUE(SaveXlsxBook({&sheets[0]}, saved));
    std::vector<Worksheet> back = ReadKept(saved);
    ASSERT_EQ(back.size(), 1u);
    const std::string sheetXml = package::PartText(saved, "xl/worksheets/sheet1.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(KeptShown(sheets[0], c.ref), c.shown);
        // Saved with that value.
        const size_t from = sheetXml.find(std::string("<c r=\"") + c.ref + "\"");
        ASSERT_NE(from, std::string::npos);
        const std::string cell = sheetXml.substr(from, sheetXml.find("</c>", from) - from);
        const std::string v = std::string(c.shown) == "TRUE" ? "1" : std::string(c.shown) == "FALSE" ? "0" : c.shown;
        EXPECT_NE(cell.find("<v>" + v + "</v>"), std::string::npos) << cell;
        EXPECT_EQ(KeptShown(back[0], c.ref), c.shown);
    }
}

// A sum over sheets and a sum past the sheet's last row as LibreOffice writes them, with the
// values it computed (Jan, Feb, Mar A1 1, 2, 3; Summary A10:A12 20 each): neither is computed
// here, so each shows the value the file held. Jan renamed January, the span names January and
// still shows 6; rows 2 to 6 of Summary deleted, the sum past the last row is SUM(A5:A99995) and
// still shows 60 (LibreOffice's own commands give both so). Saved, the file holds them so, and
// opened again shows them. Mar deleted, the span ends at Feb (LibreOffice: 3 from the saved file).
TEST_F(KeptTest, SpansOfSheetsAndRangesPastTheSheetFollowRenamesDeletionsAndLines)
{
    std::string summary = LoRow(1, R"(<c r="A1" s="0" t="n"><f aca="false">SUM(Jan:Mar!A1:A1)</f><v>6</v></c>)");
    for (int r = 10; r <= 12; ++r)
        summary += LoRow(r, LoNum(("A" + std::to_string(r)).c_str(), "20"));
    summary += LoRow(20, R"(<c r="C20" s="0" t="n"><f aca="false">SUM(A10:A100000)</f><v>60</v></c>)");
    package::WritePackage(At("spans.xlsx"), LoBook({{"Summary", "", summary},
                                                    {"Jan", "", LoRow(1, LoNum("A1", "1"))},
                                                    {"Feb", "", LoRow(1, LoNum("A1", "2"))},
                                                    {"Mar", "", LoRow(1, LoNum("A1", "3"))}}));
    std::vector<Worksheet> sheets = ReadKept(At("spans.xlsx"));
    ASSERT_EQ(sheets.size(), 4u);
    Workbook book;
    for (Worksheet& s : sheets)
        book.Insert(s);
    Worksheet& sum = sheets[0];
    EXPECT_EQ(KeptShown(sum, "A1"), "6");
    EXPECT_EQ(KeptShown(sum, "C20"), "60");
    book.Rename(sheets[1], "January");
    EXPECT_EQ(sum.Entry(1, 1), "=SUM(January:Mar!A1:A1)");
    EXPECT_EQ(KeptShown(sum, "A1"), "6");
    ASSERT_TRUE(sum.DeleteRows(2, 5).ok());
    EXPECT_EQ(sum.Entry(15, 3), "=SUM(A5:A99995)");
    EXPECT_EQ(KeptShown(sum, "C15"), "60");
    ASSERT_TRUE(SaveBookFile({&sheets[0], &sheets[1], &sheets[2], &sheets[3]}, At("spans saved.xlsx"), kFileXlsx));
    const std::string part = package::PartText(At("spans saved.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find("<f>SUM(January:Mar!A1:A1)</f>"), std::string::npos) << part;
    EXPECT_NE(part.find("<f>SUM(A5:A99995)</f>"), std::string::npos) << part;
    std::vector<Worksheet> back = ReadKept(At("spans saved.xlsx"));
    ASSERT_EQ(back.size(), 4u);
    Workbook again;
    for (Worksheet& s : back)
        again.Insert(s);
    EXPECT_EQ(back[1].Name, "January");
    EXPECT_EQ(KeptShown(back[0], "A1"), "6");
    EXPECT_EQ(KeptShown(back[0], "C15"), "60");
    book.Remove(sheets[3]);
    EXPECT_EQ(sum.Entry(1, 1), "=SUM(January:Feb!A1:A1)");
}

// Names as LibreOffice writes them: R = Sheet1!$A1 counts its row from the cell using it (E2
// gives A2); a name of a formula whose references have no "$" likewise; a whole column is read
// and written as a whole column; hidden names stay hidden. Each is written back as it was.
TEST_F(KeptTest, NamesCountingFromTheirCellHiddenOrOfWholeColumnsAreKept)
{
    const std::string body = LoRow(1, LoNum("A1", "1") + LoFormula("E1", "R")) + LoRow(2, LoNum("A2", "2") + LoFormula("E2", "R") + LoFormula("F2", "Ten") + LoFormula("G2", "SUM(Data)")) +
                             LoRow(3, LoNum("A3", "3") + LoFormula("E3", "SUM(R)") + LoFormula("F3", "Ten") + LoFormula("G3", "Secret") + LoFormula("H3", "SUM(Col)")) +
                             LoRow(9, LoFormula("I9", "SUM(Col)"));
    const std::string data = LoRow(1, LoNum("A1", "10") + LoNum("I1", "7")) + LoRow(2, LoNum("A2", "20"));
    const std::string names =
        "<definedName function=\"false\" hidden=\"false\" name=\"R\" vbProcedure=\"false\">Sheet1!$A1</definedName>"
        "<definedName function=\"false\" hidden=\"false\" name=\"Ten\" vbProcedure=\"false\">Sheet1!$A1*10</definedName>"
        "<definedName function=\"false\" hidden=\"false\" name=\"Data\" vbProcedure=\"false\">Data!$A:$A</definedName>"
        "<definedName function=\"false\" hidden=\"false\" name=\"Col\" vbProcedure=\"false\">Data!A:A</definedName>"
        "<definedName function=\"false\" hidden=\"true\" name=\"Secret\" vbProcedure=\"false\">Sheet1!$A$3</definedName>"
        "<definedName function=\"false\" hidden=\"1\" localSheetId=\"0\" name=\"_xlnm._FilterDatabase\" "
        "vbProcedure=\"false\">Sheet1!$A$1:$A$3</definedName>";
    package::WritePackage(At("names.xlsx"), LoBook({{"Sheet1", "", body}, {"Data", "", data}}, "", names));
    std::vector<Worksheet> sheets = ReadKept(At("names.xlsx"));
    ASSERT_EQ(sheets.size(), 2u);
    Workbook book;
    for (Worksheet& ws : sheets)
        book.Insert(ws);
    Worksheet& s = sheets[0];
    const struct {
        const char* ref;
        const char* shown; // as LibreOffice shows it
    } cells[] = {
        {"E1", "1"},  {"E2", "2"},   {"E3", "3"},   {"F2", "20"}, {"F3", "30"},
        {"G2", "30"}, {"G3", "3"},   {"H3", "0"},   {"I9", "7"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(KeptShown(s, c.ref), c.shown) << c.ref;
    ASSERT_TRUE(s.NameSeen("Secret"));
    EXPECT_TRUE(s.NameSeen("Secret")->hidden);
    EXPECT_FALSE(s.NameSeen("R")->hidden);
    EXPECT_TRUE(s.NameSeen("R")->relative);
    EXPECT_FALSE(s.NameSeen("Data")->relative);
    EXPECT_TRUE(s.NameSeen("_xlnm._FilterDatabase")->hidden);

    // Written back as they were read.
    ASSERT_TRUE(SaveXlsxBook({&sheets[0], &sheets[1]}, At("names saved.xlsx")));
    const std::string part = package::PartText(At("names saved.xlsx"), "xl/workbook.xml");
    for (const char* written : {"<definedName name=\"R\">Sheet1!$A1</definedName>", "<definedName name=\"Ten\">Sheet1!$A1*10</definedName>",
                                "<definedName name=\"Data\">Data!$A:$A</definedName>", "<definedName name=\"Col\">Data!A:A</definedName>",
                                "<definedName name=\"Secret\" hidden=\"1\">Sheet1!$A$3</definedName>",
                                "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">Sheet1!$A$1:$A$3</definedName>"})
        EXPECT_NE(part.find(written), std::string::npos) << written << "\n" << part;
    std::vector<Worksheet> back = ReadKept(At("names saved.xlsx"));
    Workbook again;
    for (Worksheet& ws : back)
        again.Insert(ws);
    for (const auto& c : cells)
        EXPECT_EQ(KeptShown(back[0], c.ref), c.shown) << c.ref << " reopened";
    EXPECT_TRUE(back[0].NameSeen("Secret")->hidden);

    // Defined again (as the Define Name dialog does), a hidden name stays hidden.
    EXPECT_TRUE(back[0].DefineName("Secret", {2, 1, 2, 1}, true));
    EXPECT_TRUE(back[0].NameSeen("Secret")->hidden);
}

// Deleting and inserting lines moves only the "$" parts of a name counting from the cell using
// it, as LibreOffice does: deleting rows 1-3 leaves R = Sheet1!$A1 (a reference held as A1:A3
// would be gone), a column inserted before A makes it Sheet1!$B1, and deleting that column
// leaves it naming nothing. The formulas using it move with their cells and still count from
// there.
TEST_F(KeptTest, ANameCountingFromItsCellMovesOnlyItsFixedParts)
{
    Worksheet s;
    s.Name = "Sheet1";
    for (int r = 1; r <= 8; ++r)
        s.SetNumber(r, 1, r);
    ASSERT_TRUE(s.DefineFormulaName("R", "Sheet1!$A1", true));
    s.SetEntry(2, 5, "=R");
    s.SetEntry(8, 5, "=R");
    EXPECT_EQ(s.Text(8, 5), "8");
    s.DeleteRows(1, 3);
    EXPECT_EQ(s.NameSeen("R")->formula, "Sheet1!$A1");
    EXPECT_EQ(s.Entry(5, 5), "=R");
    EXPECT_EQ(s.Text(5, 5), "8"); // the cell moved up with its row
    ASSERT_TRUE(s.InsertRows(1, 2));
    EXPECT_EQ(s.NameSeen("R")->formula, "Sheet1!$A1");
    EXPECT_EQ(s.Text(7, 5), "8");
    ASSERT_TRUE(s.InsertCols(1, 1));
    EXPECT_EQ(s.NameSeen("R")->formula, "Sheet1!$B1");
    EXPECT_EQ(s.Text(7, 6), "8");
    s.DeleteCols(2, 1);
    EXPECT_EQ(s.NameSeen("R")->formula, "#REF!");
    EXPECT_EQ(KeptShown(s, "E7"), "#REF!");
    // Used in column A, the name is the cell using it: a circular reference there, and nowhere
    // else.
    Worksheet loop;
    loop.Name = "Sheet1";
    ASSERT_TRUE(loop.DefineFormulaName("Here", "Sheet1!$A1", true));
    loop.SetNumber(1, 1, 5);
    loop.SetEntry(1, 2, "=Here*2"); // A1: 10
    loop.SetEntry(2, 1, "=Here");   // A2 itself
    EXPECT_EQ(loop.Text(1, 2), "10");
    EXPECT_FALSE(loop.InLoop(1, 2));
    EXPECT_EQ(loop.Text(2, 1), "0");
    EXPECT_TRUE(loop.InLoop(2, 1));
}

// A name into another workbook ([1]Sheet1!$A$1) is kept with the link its [1] counts: saved, the
// package still holds the link's part, its relationships naming the other workbook, the workbook
// part's list of links and the content type, so that the name leads where it led.
TEST_F(KeptTest, ANameIntoAnotherWorkbookKeepsItsLink)
{
    const std::string link = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><externalLink " + std::string(kLoMain) +
                             "><externalBook r:id=\"rId1\"><sheetNames><sheetName val=\"Sheet1\"/></sheetNames>"
                             "<sheetDataSet><sheetData sheetId=\"0\"><row r=\"1\"><cell r=\"A1\"><v>42</v></cell></row></sheetData>"
                             "</sheetDataSet></externalBook></externalLink>";
    const std::string linkRels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/externalLinkPath\" "
                                 "Target=\"other.xlsx\" TargetMode=\"External\"/></Relationships>";
    auto parts = LoBook({{"Sheet1", "",
                          LoRow(1, LoNum("A1", "1") + "<c r=\"B1\" t=\"n\"><f>[1]Sheet1!A2+1</f><v>14</v></c>") +
                              LoRow(2, "<c r=\"B2\" t=\"n\"><f>Far*2</f><v>12</v></c><c r=\"C2\" t=\"n\"><f>A1+B1</f><v>15</v></c>")}},
                        "",
                        "<definedName name=\"Far\">[1]Sheet1!$A$1</definedName><definedName name=\"Near\">Sheet1!$A$1</definedName>",
                        {{"xl/externalLinks/externalLink1.xml", link}, {"xl/externalLinks/_rels/externalLink1.xml.rels", linkRels}},
                        std::string("<Relationship Id=\"rIdL\" Type=\"") + kLoRels + "externalLink\" Target=\"externalLinks/externalLink1.xml\"/>");
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml")
            text.replace(text.find("</sheets>") + 9, 0, "<externalReferences><externalReference r:id=\"rIdL\"/></externalReferences>");
    parts.emplace_back("[Content_Types].xml", "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"></Types>");
    package::WritePackage(At("linked.xlsx"), parts);
    std::string notice;
    std::vector<Worksheet> sheets = ReadKept(At("linked.xlsx"), &notice);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_TRUE(sheets[0].FileParts);
    ASSERT_EQ(sheets[0].FileParts->links.size(), 1u);
    // The formulas reaching into the other workbook, directly or through the name, show what the
    // file held (nothing of this workbook they name changes them) and are named on opening; one
    // using their values is not the worksheet's own either, and follows the cells it names.
    EXPECT_EQ(KeptShown(sheets[0], "B1"), "14");
    EXPECT_EQ(KeptShown(sheets[0], "B2"), "12");
    EXPECT_FALSE(sheets[0].ComputedHere(1, 2));
    EXPECT_FALSE(sheets[0].ComputedHere(2, 3));
    EXPECT_NE(notice.find("formulas at Sheet1!B1 and Sheet1!B2, which use references past row 16,384 or column IV, into other "
                          "workbooks or over several sheets"),
              std::string::npos)
        << notice;
    sheets[0].SetNumber(1, 1, 5);
    EXPECT_EQ(KeptShown(sheets[0], "B1"), "14");
    EXPECT_EQ(KeptShown(sheets[0], "C2"), "19");
    sheets[0].InsertRows(1, 1);
    EXPECT_EQ(sheets[0].Entry(2, 2), "=[1]Sheet1!A2+1"); // the other workbook's rows did not move
    EXPECT_EQ(KeptShown(sheets[0], "B2"), "14");
    sheets[0].DeleteRows(1, 1);
    ASSERT_TRUE(SaveXlsxBook({&sheets[0]}, At("linked saved.xlsx")));
    const fs::path saved = At("linked saved.xlsx");
    const std::string book = package::PartText(saved, "xl/workbook.xml");
    const size_t refs = book.find("<externalReferences><externalReference r:id=\"rIdLink1\"/></externalReferences>");
    EXPECT_NE(refs, std::string::npos) << book;
    EXPECT_LT(refs, book.find("<definedNames>")) << "the links come before the names that count them";
    EXPECT_NE(book.find("<definedName name=\"Far\">[1]Sheet1!$A$1</definedName>"), std::string::npos) << book;
    EXPECT_EQ(package::PartText(saved, "xl/externalLinks/externalLink1.xml"), link);
    EXPECT_EQ(package::PartText(saved, "xl/externalLinks/_rels/externalLink1.xml.rels"), linkRels);
    const std::string sheet1 = package::PartText(saved, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet1.find("<c r=\"B1\"><f>[1]Sheet1!A2+1</f></c>"), std::string::npos) << sheet1;
    EXPECT_EQ(sheet1.find("#NAME?"), std::string::npos) << sheet1;
    EXPECT_NE(package::PartText(saved, "xl/_rels/workbook.xml.rels").find("Id=\"rIdLink1\" Type=\"" + std::string(kLoRels) +
                                                                          "externalLink\" Target=\"externalLinks/externalLink1.xml\""),
              std::string::npos);
    EXPECT_NE(package::PartText(saved, "[Content_Types].xml").find("/xl/externalLinks/externalLink1.xml"), std::string::npos);
    // Read again, the link is there to be written again; nothing was left out.
    std::vector<Worksheet> back = ReadKept(saved);
    ASSERT_TRUE(back[0].FileParts);
    EXPECT_EQ(back[0].FileParts->links.size(), 1u);
    EXPECT_EQ(KeptShown(back[0], "B1"), "14");
    EXPECT_EQ(KeptShown(back[0], "B2"), "12");
    EXPECT_EQ(PartsNotKept({&back[0]}, saved.string()), "");
}

// ---------------------------------------------------------------------------------------------

// A hidden sheet stays hidden when saved, however deeply hidden; with the first sheet hidden, the
// first shown one is the workbook's active sheet.
TEST_F(KeptTest, HiddenSheetsStayHidden)
{
    package::WritePackage(At("hidden.xlsx"), LoBook({{"Secret", "hidden", LoRow(1, LoNum("A1", "1"))},
                                                      {"Shown", "", LoRow(1, LoNum("A1", "2"))},
                                                      {"Deep", "veryHidden", LoRow(1, LoNum("A1", "3"))}}));
    std::vector<Worksheet> sheets = ReadKept(At("hidden.xlsx"));
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].TabState, kSheetHidden);
    EXPECT_EQ(sheets[1].TabState, kSheetShown);
    EXPECT_EQ(sheets[2].TabState, kSheetVeryHidden);
    ASSERT_TRUE(SaveXlsxBook({&sheets[0], &sheets[1], &sheets[2]}, At("hidden saved.xlsx")));
    const std::string book = package::PartText(At("hidden saved.xlsx"), "xl/workbook.xml");
    EXPECT_NE(book.find("<sheet name=\"Secret\" sheetId=\"1\" state=\"hidden\""), std::string::npos) << book;
    EXPECT_NE(book.find("<sheet name=\"Shown\" sheetId=\"2\" r:id"), std::string::npos) << book;
    EXPECT_NE(book.find("<sheet name=\"Deep\" sheetId=\"3\" state=\"veryHidden\""), std::string::npos) << book;
    EXPECT_NE(book.find("activeTab=\"1\""), std::string::npos) << book;
    std::vector<Worksheet> back = ReadKept(At("hidden saved.xlsx"));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].TabState, kSheetHidden);
    EXPECT_EQ(back[2].TabState, kSheetVeryHidden);
    EXPECT_EQ(back[0].Text(1, 1), "1");
}

// ---------------------------------------------------------------------------------------------

// What a sheet part or the workbook holds that the worksheet does not keep, each part alone as
// LibreOffice (or another program) writes it: named in the sheet's NotKept or the workbook's,
// and in the question put before saving over the file. A sheet as LibreOffice writes it by
// default (empty headers, print scale 100, no grouping) holds nothing of the kind.
TEST_F(KeptTest, WhatTheWorksheetDoesNotKeepIsNamedPartByPart)
{
    const std::string cells = LoRow(1, LoNum("A1", "1") + LoNum("B1", "2")) + LoRow(2, LoNum("A2", "3"));
    const std::string commentsRel = std::string("<Relationship Id=\"rIdC\" Type=\"") + kLoRels + "comments\" Target=\"../comments1.xml\"/>";
    const std::string comments = "<?xml version=\"1.0\"?><comments " + std::string(kLoMain) +
                                 "><authors><author> </author></authors><commentList><comment ref=\"A1\" authorId=\"0\"><text><r><t>A "
                                 "note</t></r></text></comment><comment ref=\"B1\" authorId=\"0\"><text><r><t>two</t></r></text></comment>"
                                 "</commentList></comments>";
    auto relsOf = [](const std::string& rels) {
        return std::pair<std::string, std::string>{"xl/worksheets/_rels/sheet1.xml.rels",
                                                   "<?xml version=\"1.0\"?><Relationships "
                                                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
                                                       rels + "</Relationships>"};
    };
    const std::string drawing = "<?xml version=\"1.0\"?><xdr:wsDr "
                                "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\">";
    const std::string drawingRel = std::string("<Relationship Id=\"rIdD\" Type=\"") + kLoRels + "drawing\" Target=\"../drawings/drawing1.xml\"/>";
    const struct {
        const char* what;
        std::string after;  // sheet part elements after its cells
        std::vector<std::pair<std::string, std::string>> parts;
        std::string cells;
        std::string kind;  // what the sheet's NotKept says of it; empty: nothing
    } cases[] = {
        {"notes, with the empty drawing LibreOffice writes beside them", "<drawing r:id=\"rIdD\"/><legacyDrawing r:id=\"rIdV\"/>",
         {relsOf(commentsRel + drawingRel), {"xl/comments1.xml", comments}, {"xl/drawings/drawing1.xml", drawing + "</xdr:wsDr>"}},
         cells, "notes on A1 and B1"},
        {"hyperlinks", "<hyperlinks><hyperlink ref=\"A1\" r:id=\"rIdH\"/><hyperlink ref=\"A2\" location=\"Sheet1!B1\"/></hyperlinks>",
         {relsOf(std::string("<Relationship Id=\"rIdH\" Type=\"") + kLoRels + "hyperlink\" Target=\"https://example.com/\" TargetMode=\"External\"/>")},
         cells, "hyperlinks on A1 and A2"},
        {"conditional formatting", "<conditionalFormatting sqref=\"A1:A3\"><cfRule type=\"cellIs\" priority=\"1\" operator=\"greaterThan\" "
                                   "dxfId=\"0\"><formula>1</formula></cfRule></conditionalFormatting>", {}, cells,
         "conditional formatting of A1:A3"},
        {"conditional formatting of an extension", "<extLst><ext uri=\"{78C0D931-6437-407d-A8EE-F0AAD7539E65}\"><x14:conditionalFormattings "
                                                   "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" "
                                                   "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><x14:conditionalFormatting>"
                                                   "<x14:cfRule type=\"dataBar\" id=\"{1}\"/><xm:sqref>B1:B9</xm:sqref>"
                                                   "</x14:conditionalFormatting></x14:conditionalFormattings></ext></extLst>", {}, cells,
         "conditional formatting of B1:B9"},
        {"data validation", "<dataValidations count=\"1\"><dataValidation type=\"whole\" operator=\"between\" sqref=\"D1:D5\"><formula1>1"
                            "</formula1><formula2>10</formula2></dataValidation></dataValidations>", {}, cells, "data validation of D1:D5"},
        {"an autofilter (kept)", "<autoFilter ref=\"A1:A3\"/>", {}, cells, ""},
        {"a chart", "<drawing r:id=\"rIdD\"/>",
         {relsOf(drawingRel), {"xl/drawings/drawing1.xml", drawing + "<xdr:twoCellAnchor><xdr:graphicFrame><a:graphic "
                                                                   "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:graphicData><c:chart "
                                                                   "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"/></a:graphicData>"
                                                                   "</a:graphic></xdr:graphicFrame></xdr:twoCellAnchor></xdr:wsDr>"}},
         cells, "charts"},
        {"a picture", "<drawing r:id=\"rIdD\"/>",
         {relsOf(drawingRel), {"xl/drawings/drawing1.xml", drawing + "<xdr:oneCellAnchor><xdr:pic/></xdr:oneCellAnchor></xdr:wsDr>"}}, cells,
         "pictures"},
        {"a table", "<tableParts count=\"1\"><tablePart r:id=\"rIdT\"/></tableParts>",
         {relsOf(std::string("<Relationship Id=\"rIdT\" Type=\"") + kLoRels + "table\" Target=\"../tables/table1.xml\"/>")}, cells, "tables"},
        {"headers and footers", "<headerFooter><oddHeader>&amp;CPage &amp;P</oddHeader><oddFooter></oddFooter></headerFooter>", {}, cells,
         "page headers and footers"},
        {"grouped rows", "", {}, "<row r=\"1\" outlineLevel=\"1\">" + LoNum("A1", "1") + "</row>", "grouped rows or columns"},
        {"a protection password", "<sheetProtection sheet=\"true\" password=\"CC1A\"/>", {}, cells, "the password of the sheet's protection"},
        {"texts formatted in parts", "", {}, "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", "texts formatted in parts of a cell"},
        {"wrapped text", "", {}, LoRow(1, LoNum("A1", "1", 7)), "text wrapped in its cell"},
        {"a patterned fill", "", {}, LoRow(1, LoNum("A1", "1", 8)), "patterned or shaded fills"},
        {"struck-through text", "", {}, LoRow(1, LoNum("A1", "1", 9)), "struck-through text"},
        {"vertical alignment", "", {}, LoRow(1, LoNum("A1", "1", 10)), "vertical alignment"},
        {"what LibreOffice writes of every sheet",
         "<printOptions headings=\"false\" gridLines=\"false\" gridLinesSet=\"true\"/><pageMargins left=\"0.75\" right=\"0.75\" top=\"1\" "
         "bottom=\"1\" header=\"0.5\" footer=\"0.5\"/><pageSetup paperSize=\"9\" scale=\"100\" fitToWidth=\"1\" fitToHeight=\"1\" "
         "orientation=\"portrait\"/><headerFooter differentFirst=\"false\" differentOddEven=\"false\"><oddHeader></oddHeader>"
         "<oddFooter></oddFooter></headerFooter>",
         {}, "<row r=\"1\" customFormat=\"false\" ht=\"15\" hidden=\"false\" customHeight=\"false\" outlineLevel=\"0\" collapsed=\"false\">" +
                 LoNum("A1", "1") + "</row>", ""},
    };
    const std::string strings = "<?xml version=\"1.0\"?><sst " + std::string(kLoMain) +
                                " count=\"2\" uniqueCount=\"2\"><si><t>plain</t></si><si><r><t>half </t></r><r><rPr><b val=\"true\"/></rPr>"
                                "<t>bold</t></r></si></sst>";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto parts = LoBook({{"Sheet1", "", c.cells, "", c.after}}, "", "", c.parts);
        parts.emplace_back("xl/sharedStrings.xml", strings);
        const fs::path file = At("parts.xlsx");
        package::WritePackage(file, parts);
        std::vector<Worksheet> sheets = ReadKept(file);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].NotKept, c.kind.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.kind});
        const std::string question = PartsNotKept({&sheets[0]}, file.string());
        if (c.kind.empty()) {
            EXPECT_EQ(question, "");
        } else {
            EXPECT_EQ(question, file.string() + " holds what this worksheet does not keep; saving over it leaves out:\n- sheet \"Sheet1\": " +
                                    c.kind + "\n\nYes saves over it all the same; No saves the workbook under another name (Save As) and "
                                             "leaves this file as it is; Cancel saves nothing.");
        }
        // Written, the sheet holds nothing more that its file does not keep.
        ForgetPartsNotKept(sheets[0]);
        EXPECT_EQ(PartsNotKept({&sheets[0]}, file.string()), "");
    }

    // The workbook's own: macros, the protection of its structure, the properties a user gives it.
    auto parts = LoBook({{"Sheet1", "", cells}}, "", "",
                        {{"docProps/core.xml", "<?xml version=\"1.0\"?><cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
                                               "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>someone</dc:creator>"
                                               "<dc:title>Results</dc:title></cp:coreProperties>"},
                         {"xl/vbaProject.bin", "macros"}},
                        "<Relationship Id=\"rIdM\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" Target=\"vbaProject.bin\"/>");
    for (auto& [name, text] : parts)
        if (name == "xl/workbook.xml")
            text.replace(text.find("<workbookProtection/>"), 21, "<workbookProtection lockStructure=\"1\"/>");
    package::WritePackage(At("book.xlsx"), parts);
    std::vector<Worksheet> sheets = ReadKept(At("book.xlsx"));
    ASSERT_TRUE(sheets[0].FileParts);
    EXPECT_EQ(sheets[0].FileParts->notKept,
              (std::vector<std::string>{"the protection of its structure", "macros", "document properties (title, subject, keywords)"}));
    EXPECT_NE(PartsNotKept({&sheets[0]}, "book.xlsx").find("\n- the workbook: the protection of its structure; macros; document properties"),
              std::string::npos);
}

// ---------------------------------------------------------------------------------------------

// A workbook with cells beyond the sheet's 16,384 rows and 256 columns opens with what fits and
// says which cell lies beyond (the first one met) and that saving over the file leaves them out,
// as a CSV file of that size does; a cell beyond that only carries a format is no loss.
TEST_F(KeptTest, CellsBeyondTheSheetAreLeftOutAndSaid)
{
    const struct {
        const char* what;
        std::string body;
        const char* notice; // the workbook's notice; empty for none
        const char* kept;   // what the sheet's NotKept says
        int rows, cols;     // the used area of what was taken
    } cases[] = {
        {"a value in A20000", LoRow(1, LoNum("A1", "1")) + LoRow(20000, LoNum("A20000", "5")),
         "Sheet \"Big\": the sheet holds 16,384 rows and 256 columns; cell A20000 lies beyond them. What the workbook holds past row "
         "16,384 or column IV (1 cell with contents) was not read, and saving the workbook over its file leaves it out.",
         "1 cell beyond the sheet's last row or column (from A20000)", 1, 1},
        {"values in the 300th column and below", LoRow(1, LoNum("A1", "1") + LoNum("KN1", "7") + LoFormula("KO1", "A1*2")) + LoRow(16384, LoNum("IV16384", "2")) +
                                                     LoRow(16385, LoNum("A16385", "3")),
         "Sheet \"Big\": the sheet holds 16,384 rows and 256 columns; cell KN1 lies beyond them. What the workbook holds past row "
         "16,384 or column IV (3 cells with contents) was not read, and saving the workbook over its file leaves it out.",
         "3 cells beyond the sheet's last row or column (from KN1)", kMaxRows, kMaxCols},
        {"a cell beyond with a format only", LoRow(1, LoNum("A1", "1")) + "<row r=\"1048576\"><c r=\"A1048576\" s=\"1\"/></row>", "", "", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        package::WritePackage(At("big.xlsx"), LoBook({{"Big", "", c.body}}));
        std::string notice;
        std::vector<Worksheet> sheets = ReadKept(At("big.xlsx"), &notice);
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(notice, c.notice);
        EXPECT_EQ(sheets[0].Text(1, 1), "1");
        EXPECT_EQ(sheets[0].UsedRows(), c.rows);
        EXPECT_EQ(sheets[0].UsedCols(), c.cols);
        EXPECT_EQ(sheets[0].NotKept, *c.kept ? std::vector<std::string>{c.kept} : std::vector<std::string>{});
    }
}

// ---------------------------------------------------------------------------------------------

// Gnumeric gives every column the sheet's style (Calibri 11 here) while the workbook's first font
// is its own default (Sans 10): the cells that carry a format of that style show in the font of the
// rest of the sheet, not larger; a cell of another font keeps what differs.
TEST_F(KeptTest, FontsOfAGnumericWorkbookAreThoseOfTheRestOfTheSheet)
{
    const std::string styles =
        std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet ") + kLoMain +
        "><fonts count=\"4\"><font><b val=\"0\"/><name val=\"Sans\"/><sz val=\"10\"/></font>"
        "<font><b val=\"0\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><sz val=\"11\"/></font>"
        "<font><b val=\"1\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><sz val=\"11\"/></font>"
        "<font><b val=\"0\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><sz val=\"16\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border/></borders><cellXfs count=\"5\">"
        "<xf fontId=\"0\" fillId=\"0\" borderId=\"0\" numFmtId=\"0\"/><xf fontId=\"1\" fillId=\"0\" borderId=\"0\" numFmtId=\"0\"/>"
        "<xf fontId=\"1\" fillId=\"0\" borderId=\"0\" numFmtId=\"2\"/><xf fontId=\"2\" fillId=\"0\" borderId=\"0\" numFmtId=\"0\"/>"
        "<xf fontId=\"3\" fillId=\"0\" borderId=\"0\" numFmtId=\"0\"/></cellXfs></styleSheet>";
    const std::string cells = "<c r=\"A1\"><v>1.5</v></c><c r=\"A2\" s=\"2\"><v>2</v></c><c r=\"A3\" s=\"3\"><v>3</v></c>"
                              "<c r=\"A4\" s=\"4\"><v>4</v></c>";
    for (const char* cols : {"<col min=\"1\" max=\"16384\" style=\"1\" width=\"11.57\"/>",
                             "<col min=\"1\" max=\"1\" style=\"1\" width=\"20\"/><col min=\"2\" max=\"256\" style=\"1\" width=\"11.57\"/>"}) {
        SCOPED_TRACE(cols);
        auto parts = LoBook({{"Sheet", "", "<row r=\"1\">" + cells + "</row>", "<cols>" + std::string(cols) + "</cols>"}});
        for (auto& [name, text] : parts)
            if (name == "xl/styles.xml")
                text = styles;
        package::WritePackage(At("gnumeric.xlsx"), parts);
        const Worksheet ws = ReadKept(At("gnumeric.xlsx"))[0];
        EXPECT_EQ(ws.Format(2, 1).fontSize, 0);
        EXPECT_EQ(ws.Format(2, 1).fontName, "");
        EXPECT_EQ(ws.Format(2, 1).numberFormat, "0.00");
        EXPECT_EQ(ws.Format(3, 1).fontSize, 0);
        EXPECT_TRUE(ws.Format(3, 1).bold);
        EXPECT_EQ(ws.Format(4, 1).fontSize, 16 * 20);
    }
    // Without one style over every column, a cell's font keeps what differs from the first font.
    auto parts = LoBook({{"Sheet", "", "<row r=\"1\">" + cells + "</row>"}});
    for (auto& [name, text] : parts)
        if (name == "xl/styles.xml")
            text = styles;
    package::WritePackage(At("plain.xlsx"), parts);
    EXPECT_EQ(ReadKept(At("plain.xlsx"))[0].Format(2, 1).fontSize, 11 * 20);
}

// ---------------------------------------------------------------------------------------------

// The notice on opening speaks of one formula it does not compute as of one, of several as of
// several.
TEST_F(KeptTest, TheNoticeOfFormulasNotComputedSpeaksOfOneAsOne)
{
    const struct {
        std::string cells;
        const char* said;
    } cases[] = {
        {LoFormula("B1", "SUM(A1:A100000)"),
         "This worksheet does not compute the formula at Sheet1!B1, which uses references past row 16,384 or column IV, into "
         "other workbooks or over several sheets: it shows the values the file held until a cell it uses changes, and then "
         "#REF!; Save writes its formula for the program that opens the file to compute."},
        {LoFormula("B1", "SUM(A1:A100000)") + LoFormula("C1", "ROW(A30000)"),
         "This worksheet does not compute the formulas at Sheet1!B1 and Sheet1!C1, which use references past row 16,384 or "
         "column IV, into other workbooks or over several sheets: they show the values the file held until a cell they use "
         "changes, and then #REF!; Save writes their formulas for the program that opens the file to compute."},
        {LoFormula("B1", "SUM({1,2})"),
         "This worksheet does not compute array constants such as {1,2}, used at Sheet1!B1: that cell shows the values the file "
         "held until a cell it uses changes, and then #NAME?; Save writes its formula for the program that opens the file to "
         "compute."},
        {LoFormula("B1", "SUM({1,2})") + LoFormula("C1", "SUM({3,4})"),
         "This worksheet does not compute array constants such as {1,2}, used at Sheet1!B1 and Sheet1!C1: those cells show the "
         "values the file held until a cell they use changes, and then #NAME?; Save writes their formulas for the program that "
         "opens the file to compute."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cells);
        package::WritePackage(At("notice.xlsx"), LoBook({{"Sheet1", "", LoRow(1, LoNum("A1", "1") + c.cells)}}));
        std::string notice;
        ReadKept(At("notice.xlsx"), &notice);
        EXPECT_NE(notice.find(c.said), std::string::npos) << notice;
    }
}

// ---------------------------------------------------------------------------------------------

// Gnumeric writes the text a formula gave as a shared text (t="s", its number in the shared
// texts): a formula the worksheet does not compute shows that text, not its number, and keeps it
// when saved and read again; a number naming no shared text is no value.
TEST_F(KeptTest, AFormulaHoldingASharedTextShowsTheText)
{
    const std::string strings = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst ") + kLoMain +
                                " count=\"2\" uniqueCount=\"2\"><si><t>win</t></si><si><t>ten</t></si></sst>";
    const struct {
        const char* cell;
        const char* shown;
    } cases[] = {
        {"<c r=\"B1\" t=\"s\"><f>_xlfn.SWITCH(A1,10,\"ten\",\"other\")</f><v>1</v></c>", "ten"},
        {"<c r=\"B1\" t=\"s\"><f>_xlfn.SWITCH(A1,10,\"win\",\"other\")</f><v>0</v></c>", "win"},
        {"<c r=\"B1\" t=\"str\"><f>_xlfn.SWITCH(A1,10,\"ten\",\"other\")</f><v>ten</v></c>", "ten"},
        {"<c r=\"B1\" t=\"s\"><f>_xlfn.SWITCH(A1,10,\"ten\",\"other\")</f><v>7</v></c>", "#NAME?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        package::WritePackage(At("gnumeric.xlsx"), LoBook({{"Sheet1", "", LoRow(1, LoNum("A1", "10") + c.cell)}}, {}, {},
                                                          {{"xl/sharedStrings.xml", strings}}));
        std::vector<Worksheet> sheets = ReadKept(At("gnumeric.xlsx"));
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(KeptShown(sheets[0], "B1"), c.shown);
        ASSERT_TRUE(SaveXlsxBook({&sheets[0]}, At("gnumeric saved.xlsx")));
        EXPECT_EQ(KeptShown(ReadKept(At("gnumeric saved.xlsx"))[0], "B1"), c.shown);
    }
}

// ---------------------------------------------------------------------------------------------

// The workbook LibreOffice wrote (fixtures/lobook.xlsx): it opens with the values LibreOffice
// shows; saved, it keeps the dates, the names (counting from their cell, of a whole column, the
// autofilter's hidden one) and the hidden sheet, and what it leaves out is what PartsNotKept
// named; read again, nothing more is missing.
TEST_F(KeptTest, AWorkbookLibreOfficeWroteKeepsWhatItCanAndNamesTheRest)
{
    const fs::path fixture = fs::path(KELVANE_TEST_DIR) / "fixtures/lobook.xlsx";
    std::vector<Worksheet> sheets = ReadKept(fixture);
    ASSERT_EQ(sheets.size(), 3u);
    Workbook book;
    for (Worksheet& ws : sheets)
        book.Insert(ws);
    const struct {
        const char* ref;
        const char* shown; // what LibreOffice shows (and stored as the formulas' values)
    } cells[] = {{"B1", "2026-12-17"}, {"B2", "350"}, {"B3", "30"}, {"B4", "13:45"}, {"B5", "2026"}, {"E2", "2"}, {"E3", "20"}};
    for (const auto& c : cells)
        EXPECT_EQ(KeptShown(sheets[0], c.ref), c.shown) << c.ref;
    EXPECT_EQ(sheets[2].TabState, kSheetHidden);
    EXPECT_EQ(sheets[0].NotKept, (std::vector<std::string>{"a note on C1", "a hyperlink on C2", "conditional formatting of A1:A3",
                                                           "data validation of D1:D5"}));
    EXPECT_TRUE(sheets[1].NotKept.empty());
    EXPECT_TRUE(sheets[0].FileParts->notKept.empty());

    sheets[0].SetEntry(6, 1, "typed");
    const fs::path saved = At("lobook saved.xlsx");
    ASSERT_TRUE(SaveXlsxBook({&sheets[0], &sheets[1], &sheets[2]}, saved));
    const std::string part = package::PartText(saved, "xl/workbook.xml");
    for (const char* kept : {"<sheet name=\"Hidden\" sheetId=\"3\" state=\"hidden\"", "<definedName name=\"R\">Sheet1!$A1</definedName>",
                             "<definedName name=\"Data\">Data!$A:$A</definedName>",
                             "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">Sheet1!$A$1:$A$3</definedName>"})
        EXPECT_NE(part.find(kept), std::string::npos) << kept << "\n" << part;
    EXPECT_NE(part.find("<workbookPr date1904=\"1\""), std::string::npos) << part;
    // The date as the file counts it, the formula with the value it gives.
    const std::string sheet1 = package::PartText(saved, "xl/worksheets/sheet1.xml");
    auto cellXml = [&](const char* ref) {
        const size_t at = sheet1.find(std::string("<c r=\"") + ref + "\"");
        return at == std::string::npos ? std::string() : sheet1.substr(at, sheet1.find("</c>", at) - at);
    };
    EXPECT_NE(cellXml("B1").find("<v>44911</v>"), std::string::npos) << cellXml("B1");
    EXPECT_NE(cellXml("E2").find("<f>R</f><v>2</v>"), std::string::npos) << cellXml("E2");
    EXPECT_NE(sheet1.find("<autoFilter ref=\"A1:A3\""), std::string::npos) << sheet1;
    std::vector<Worksheet> back = ReadKept(saved);
    ASSERT_EQ(back.size(), 3u);
    Workbook again;
    for (Worksheet& ws : back)
        again.Insert(ws);
    for (const auto& c : cells)
        EXPECT_EQ(KeptShown(back[0], c.ref), c.shown) << c.ref << " reopened";
    EXPECT_EQ(back[0].Text(6, 1), "typed");
    EXPECT_EQ(back[2].TabState, kSheetHidden);
    EXPECT_EQ(back[2].Text(1, 1), "kept out of sight");
    EXPECT_EQ(PartsNotKept({&back[0], &back[1], &back[2]}, saved.string()), "");
}

} // namespace
} // namespace kel::sheet
