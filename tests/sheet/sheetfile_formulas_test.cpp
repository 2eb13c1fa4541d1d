// Formula cells of workbooks as LibreOffice writes them, each part as that program writes it: the
// values the file holds are the values the worksheet computes (logical constants written as the
// functions TRUE() and FALSE(), IF over ranges inside SUMPRODUCT, the reference and lookup
// functions); array formulas are computed place by place and written back as array formulas, one
// over several cells kept as it was; a formula calling a function the worksheet lacks shows the
// value the file held, is named on opening and is written without a value, for the program that
// opens the file to compute it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

using package::PartText;
using package::WritePackage;

struct LoBookTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetlo", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

// What a cell shows: its text, or its error's code.
std::string LoShown(const Worksheet& ws, int row, int col)
{
    const Value v = ws.ValueAt(row, col);
    return v.kind == Value::Error ? v.text : ws.Text(row, col);
}

// A workbook of one sheet "Sheet1" as LibreOffice writes it: its cells (each a <c> element as that
// program writes it, in order of rows) and its shared texts.
void WriteLoBook(const fs::path& path, const std::vector<std::string>& cells, const std::vector<std::string>& texts)
{
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::string rels = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
    std::string data;
    int open = 0;
    for (const std::string& c : cells) {
        const size_t at = c.find("r=\"") + 3;
        const int row = ParseRef(c.substr(at, c.find('"', at) - at))->first;
        if (row != open) {
            data += std::string(open ? "</row>" : "") + "<row r=\"" + std::to_string(row) +
                    "\" customFormat=\"false\" ht=\"12.8\" hidden=\"false\" customHeight=\"false\" outlineLevel=\"0\" collapsed=\"false\">";
            open = row;
        }
        data += c;
    }
    if (open)
        data += "</row>";
    std::string sst;
    for (const std::string& t : texts)
        sst += "<si><t xml:space=\"preserve\">" + t + "</t></si>";
    WritePackage(
        path,
        {
            {"[Content_Types].xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
             "<Override PartName=\"/_rels/.rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Override PartName=\"/xl/_rels/workbook.xml.rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
             "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "</Types>"},
            {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships " + rels +
                                "><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
            {"xl/_rels/workbook.xml.rels",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships " + rels +
                 "><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                 "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
            {"xl/workbook.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook " + ns +
                                    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><fileVersion appName=\"Calc\"/>"
                                    "<workbookPr backupFile=\"false\" showObjects=\"all\" date1904=\"false\"/><bookViews><workbookView activeTab=\"0\"/></bookViews>"
                                    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" state=\"visible\" r:id=\"rId2\"/></sheets>"
                                    "<calcPr iterateCount=\"100\" refMode=\"A1\" iterate=\"false\" iterateDelta=\"0.0001\"/></workbook>"},
            {"xl/sharedStrings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst " + ns + " count=\"" + std::to_string(texts.size()) +
                                         "\" uniqueCount=\"" + std::to_string(texts.size()) + "\">" + sst + "</sst>"},
            {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet " + ns +
                                             "><sheetPr filterMode=\"false\"><pageSetUpPr fitToPage=\"false\"/></sheetPr><dimension ref=\"A1:G17\"/>"
                                             "<sheetFormatPr defaultColWidth=\"11.53515625\" defaultRowHeight=\"12.8\"/><sheetData>" +
                                             data + "</sheetData></worksheet>"},
        });
}

// The cells as LibreOffice wrote them, with the values it computed: D1:D8 1, 2, 3, 5, 8, 13, 21,
// 34; A1:D1 34, "win", 5, 1; E2 0.
const std::vector<std::string> kLoCells = {
    R"(<c r="A1" s="0" t="n"><v>34</v></c>)",
    R"(<c r="B1" s="0" t="s"><v>0</v></c>)",
    R"(<c r="C1" s="0" t="n"><v>5</v></c>)",
    R"(<c r="D1" s="0" t="n"><v>1</v></c>)",
    R"(<c r="F1" s="0" t="n"><f aca="false">SUMPRODUCT(IF(D1:D8&gt;4,A1:D1,0))</f><v>200</v></c>)",
    R"(<c r="G1" s="0" t="b"><f aca="false">TRUE()</f><v>1</v></c>)",
    R"(<c r="D2" s="0" t="n"><v>2</v></c>)",
    R"(<c r="E2" s="0" t="n"><v>0</v></c>)",
    R"(<c r="F2" s="0" t="n"><f aca="false">SUMPRODUCT(IF(A1:D1=&quot;win&quot;,D1:D8,0))</f><v>87</v></c>)",
    R"(<c r="G2" s="0" t="b"><f aca="false">FALSE()</f><v>0</v></c>)",
    R"(<c r="D3" s="0" t="n"><v>3</v></c>)",
    R"(<c r="F3" s="0" t="b"><f aca="false">ISERROR(A1:A8 D1:D8 A1:D8)</f><v>1</v></c>)",
    R"(<c r="G3" s="0" t="n"><f aca="false">VLOOKUP(3,D1:D8,1,FALSE())</f><v>3</v></c>)",
    R"(<c r="D4" s="0" t="n"><v>5</v></c>)",
    R"(<c r="F4" s="0" t="e"><f aca="false">SUM(A1:A8 D1:D8 A1:D8)</f><v>#REF!</v></c>)",
    R"(<c r="G4" s="0" t="n"><f aca="false" t="array" ref="G4:G4">SUM(D1:D5*D4:D8)</f><v>437</v></c>)",
    R"(<c r="D5" s="0" t="n"><v>8</v></c>)",
    R"(<c r="F5" s="0" t="e"><f aca="false">COUNTIFS((A1:A3~D1:D2),&quot;&gt;0&quot;)</f><v>#VALUE!</v></c>)",
    R"(<c r="G5" s="0" t="n"><f aca="false">ROWS(D1:D8)</f><v>8</v></c>)",
    R"(<c r="D6" s="0" t="n"><v>13</v></c>)",
    R"(<c r="F6" s="0" t="n"><f aca="false">COUNTIF(A1:E8,E1)</f><v>1</v></c>)",
    R"(<c r="G6" s="0" t="n"><f aca="true">SUM(OFFSET(D1,1,0,2,1))</f><v>5</v></c>)",
    R"(<c r="D7" s="0" t="n"><v>21</v></c>)",
    R"(<c r="F7" s="0" t="str"><f aca="false">TEXT(7.875,&quot;0/00&quot;)</f><v>63/08</v></c>)",
    R"(<c r="G7" s="0" t="n"><f aca="false">LOOKUP(6,D1:D8,D1:D8)</f><v>5</v></c>)",
    R"(<c r="D8" s="0" t="n"><v>34</v></c>)",
    R"(<c r="F8" s="0" t="str"><f aca="false">TEXT(0.5,&quot;# #/#&quot;)</f><v>1/2</v></c>)",
    R"(<c r="G8" s="0" t="n"><f aca="false">SUBTOTAL(9,D1:D8)</f><v>87</v></c>)",
    R"(<c r="F9" s="0" t="str"><f aca="false">TEXT(2958466,&quot;yyyy-mm-dd&quot;)</f><v>10000-01-01</v></c>)",
    R"(<c r="G9" s="0" t="n"><f aca="false">SIN(D1)</f><v>0.841470984807897</v></c>)",
    R"(<c r="F10" s="0" t="n"><f aca="false">SUMPRODUCT(ISNUMBER(A1:A3)*D1:D8)</f><v>1</v></c>)",
    R"(<c r="G10" s="0" t="n"><f aca="false">FACT(D3)</f><v>6</v></c>)",
    R"(<c r="F11" s="0" t="n"><f aca="false">SUMPRODUCT((D:D&gt;4)*D:D)</f><v>81</v></c>)",
    R"(<c r="G11" s="0" t="b"><f aca="false">ISEVEN(D3)</f><v>0</v></c>)",
    R"(<c r="G12" s="0" t="n"><f aca="false">AVERAGEA(A1:D1)</f><v>10</v></c>)",
    R"(<c r="G13" s="0" t="str"><f aca="false">_xlfn.CONCAT(B1,&quot;s&quot;)</f><v>wins</v></c>)",
    R"(<c r="G14" s="0" t="str"><f aca="false">_xlfn.IFS(D1&gt;0,&quot;pos&quot;,TRUE(),&quot;neg&quot;)</f><v>pos</v></c>)",
    R"(<c r="G15" s="0" t="n"><f aca="false">G9*2</f><v>1.68294196961579</v></c>)",
    R"(<c r="G16" s="0" t="n"><f aca="false">COLUMN(C1)</f><v>3</v></c>)",
    R"(<c r="G17" s="0" t="n"><f aca="true">INDIRECT(&quot;D&quot;&amp;D3)</f><v>3</v></c>)",
};

// What each formula cell shows: the value LibreOffice computed, but where this worksheet's own
// rule gives another on purpose.
const std::map<std::string, std::string> kLoValues = {
    {"F1", "200"},   {"F2", "87"}, {"F3", "TRUE"}, {"F5", "#VALUE!"}, {"F6", "1"},  {"F7", "63/08"},
    {"F8", "1/2"},   {"F11", "81"}, {"G1", "TRUE"}, {"G2", "FALSE"},   {"G3", "3"},  {"G4", "437"},
    {"G5", "8"},     {"G6", "5"},  {"G7", "5"},    {"G8", "87"},      {"G9", "0.841470984807897"},
    {"G10", "6"},    {"G11", "FALSE"}, {"G12", "10"}, {"G13", "wins"}, {"G14", "pos"},
    {"G15", "1.68294196961579"}, {"G16", "3"}, {"G17", "3"},
    // A chain of intersections whose first is empty is #NULL! (LibreOffice writes #REF!); a date
    // past 9999 has no text; a place past the end of a range is #N/A, ISNUMBER round it or not
    // (LibreOffice leaves such places out of the sum).
    {"F4", "#NULL!"}, {"F9", "#VALUE!"}, {"F10", "#N/A"},
};

const char* const kLacking[] = {"G9", "G10", "G11", "G12", "G13", "G14", "G15"};

void ExpectLoValues(const Worksheet& ws)
{
    for (const auto& [ref, shown] : kLoValues) {
        const auto [r, c] = *ParseRef(ref);
        EXPECT_EQ(LoShown(ws, r, c), shown) << ref << " " << ws.Entry(r, c);
    }
}

// Opened, every formula shows the value LibreOffice computed for it (but the three the worksheet
// gives by its own rule); the functions it lacks are named.
TEST_F(LoBookTest, FormulasShowTheValuesLibreOfficeComputed)
{
    WriteLoBook(At("lo.xlsx"), kLoCells, {"win"});
    std::vector<Worksheet> sheets;
    int type = 0;
    std::string notice;
    ASSERT_TRUE(LoadBookFile(sheets, At("lo.xlsx"), type, &notice));
    ASSERT_EQ(sheets.size(), 1u);
    const Worksheet& ws = sheets[0];
    ExpectLoValues(ws);
    EXPECT_EQ(ws.Entry(1, 7), "=TRUE()");
    EXPECT_EQ(ws.ValueAt(1, 7).kind, Value::Logical);
    EXPECT_EQ(ws.Entry(4, 7), "{=SUM(D1:D5*D4:D8)}");
    EXPECT_EQ(ws.ArraySize(4, 7), std::make_pair(1, 1));
    EXPECT_EQ(ws.Entry(5, 6), "=COUNTIFS((A1:A3,D1:D2),\">0\")");
    EXPECT_NE(notice.find("does not compute the functions SIN, FACT, ISEVEN, AVERAGEA, CONCAT and IFS:"), std::string::npos)
        << notice;
    for (const char* ref : kLacking)
        EXPECT_FALSE(ws.ComputedHere(ParseRef(ref)->first, ParseRef(ref)->second)) << ref;
    for (const char* ref : {"G1", "G4", "G8", "G16", "F1"})
        EXPECT_TRUE(ws.ComputedHere(ParseRef(ref)->first, ParseRef(ref)->second)) << ref;
}

// Saved, every formula is written as it was read: TRUE() and FALSE() as logical cells, the array
// formula as one with its value; a formula the worksheet does not compute, and one using its
// value, without a value, so that the program opening the file computes them. Opened here again,
// those show the values the file first held; after a change of a cell they use they show their
// error, and the value held again once that cell holds what it held.
TEST_F(LoBookTest, SavedAgainTheFormulasAreWrittenForTheOtherProgram)
{
    WriteLoBook(At("lo.xlsx"), kLoCells, {"win"});
    std::vector<Worksheet> sheets;
    int type = 0;
    ASSERT_TRUE(LoadBookFile(sheets, At("lo.xlsx"), type));
    ASSERT_TRUE(SaveBookFile({&sheets[0]}, At("saved.xlsx"), kFileXlsx));
    const std::string part = PartText(At("saved.xlsx"), "xl/worksheets/sheet1.xml");
    for (const char* written : {
             R"(<c r="G1" t="b"><f>TRUE()</f><v>1</v></c>)",
             R"(<c r="G2" t="b"><f>FALSE()</f><v>0</v></c>)",
             R"(<c r="G3"><f>VLOOKUP(3,D1:D8,1,FALSE())</f><v>3</v></c>)",
             R"(<c r="G4"><f t="array" ref="G4">SUM(D1:D5*D4:D8)</f><v>437</v></c>)",
             R"(<c r="G9"><f>SIN(D1)</f></c>)",
             R"(<c r="G13"><f>_xlfn.CONCAT(B1,"s")</f></c>)",
             R"(<c r="G15"><f>G9*2</f></c>)",
             R"(<c r="F5" t="e"><f>COUNTIFS((A1:A3,D1:D2),"&gt;0")</f><v>#VALUE!</v></c>)",
             R"(<c r="G5"><f>ROWS(D1:D8)</f><v>8</v></c>)",
         })
        EXPECT_NE(part.find(written), std::string::npos) << written << "\n" << part;
    EXPECT_EQ(part.find("#NAME?"), std::string::npos) << part;

    std::vector<Worksheet> back;
    std::string notice;
    ASSERT_TRUE(LoadBookFile(back, At("saved.xlsx"), type, &notice));
    ExpectLoValues(back[0]);
    EXPECT_EQ(back[0].Entry(4, 7), "{=SUM(D1:D5*D4:D8)}");
    EXPECT_NE(notice.find("SIN, FACT, ISEVEN, AVERAGEA, CONCAT and IFS"), std::string::npos) << notice;
    // The values held stand for the cells as the file held them; what the worksheet computes
    // follows the cells.
    const double d1 = back[0].ValueAt(1, 4).number;
    back[0].SetNumber(1, 4, 2);
    EXPECT_EQ(LoShown(back[0], 9, 7), "#NAME?");
    EXPECT_EQ(LoShown(back[0], 15, 7), "#NAME?");
    EXPECT_EQ(LoShown(back[0], 4, 7), "442");
    back[0].SetNumber(1, 4, d1);
    EXPECT_EQ(LoShown(back[0], 9, 7), "0.841470984807897");
    back[0].SetNumber(1, 4, 2);
    // Typed again, the formula is the user's own: the worksheet gives #NAME? and keeps nothing.
    back[0].SetEntry(9, 7, "=SIN(D1)");
    EXPECT_EQ(LoShown(back[0], 9, 7), "#NAME?");
    EXPECT_FALSE(back[0].HeldValue(9, 7));
    ASSERT_TRUE(SaveBookFile({&back[0]}, At("typed.xlsx"), kFileXlsx));
    EXPECT_NE(PartText(At("typed.xlsx"), "xl/worksheets/sheet1.xml").find(R"(<c r="G9"><f>SIN(D1)</f></c>)"), std::string::npos);
}

// The array formula of the issue as LibreOffice writes it: A1:A5 1 to 5, B1:B5 10 to 50. Computed
// place by place it gives 550 where the same formula without its mark gives the one place of its
// own row; it follows its cells; saved, it is written as an array formula again. One over several
// cells (E1:E3, its values in each cell) is computed too, each cell its place, and follows its
// cells.
TEST_F(LoBookTest, ArrayFormulasAreComputedAndWrittenBack)
{
    std::vector<std::string> cells;
    for (int r = 1; r <= 5; ++r) {
        const std::string n = std::to_string(r);
        cells.push_back("<c r=\"A" + n + "\" s=\"0\" t=\"n\"><v>" + n + "</v></c>");
        cells.push_back("<c r=\"B" + n + "\" s=\"0\" t=\"n\"><v>" + std::to_string(10 * r) + "</v></c>");
        if (r == 1)
            cells.insert(cells.end(), {R"(<c r="D1" s="0" t="n"><f aca="false" t="array" ref="D1:D1">SUM(A1:A5*B1:B5)</f><v>550</v></c>)",
                                       R"(<c r="E1" s="0" t="n"><f aca="false" t="array" ref="E1:E3">A1:A3*2</f><v>2</v></c>)",
                                       R"(<c r="F1" s="0" t="n"><f aca="false">SUM(A1:A5*B1:B5)</f><v>10</v></c>)"});
        if (r == 2 || r == 3)
            cells.push_back("<c r=\"E" + n + "\" s=\"0\" t=\"n\"><v>" + std::to_string(2 * r) + "</v></c>");
    }
    WriteLoBook(At("array.xlsx"), cells, {});
    std::vector<Worksheet> sheets;
    int type = 0;
    std::string notice;
    ASSERT_TRUE(LoadBookFile(sheets, At("array.xlsx"), type, &notice));
    Worksheet& ws = sheets[0];
    EXPECT_EQ(LoShown(ws, 1, 4), "550");
    EXPECT_EQ(ws.Entry(1, 4), "{=SUM(A1:A5*B1:B5)}");
    EXPECT_EQ(LoShown(ws, 1, 6), "10");
    EXPECT_EQ(ws.ArraySize(1, 5), std::make_pair(3, 1));
    EXPECT_EQ(ws.Entry(1, 5), "{=A1:A3*2}");
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(LoShown(ws, r, 5), std::to_string(2 * r));
    EXPECT_EQ(notice.find("E1:E3"), std::string::npos) << notice;
    EXPECT_EQ(ws.Entry(3, 5), "{=A1:A3*2}");
    EXPECT_EQ(ws.ArrayBlock(3, 5), (Range{1, 5, 3, 5}));

    ws.SetNumber(5, 2, 100);
    EXPECT_EQ(LoShown(ws, 1, 4), "800");
    ws.SetNumber(2, 1, 7);
    EXPECT_EQ(LoShown(ws, 1, 4), "900");
    EXPECT_EQ(LoShown(ws, 1, 5), "2");
    EXPECT_EQ(LoShown(ws, 2, 5), "14");
    ws.InsertRows(1, 1);
    EXPECT_EQ(ws.Entry(2, 4), "{=SUM(A2:A6*B2:B6)}");
    EXPECT_EQ(LoShown(ws, 2, 4), "900");
    EXPECT_EQ(ws.Entry(4, 5), "{=A2:A4*2}");
    ASSERT_TRUE(SaveBookFile({&ws}, At("saved.xlsx"), kFileXlsx));
    const std::string part = PartText(At("saved.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(R"(<c r="D2"><f t="array" ref="D2">SUM(A2:A6*B2:B6)</f><v>900</v></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="E2"><f t="array" ref="E2:E4">A2:A4*2</f><v>2</v></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="E3"><v>14</v></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="E4"><v>6</v></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="F2"><f>SUM(A2:A6*B2:B6)</f><v>10</v></c>)"), std::string::npos) << part;
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadBookFile(back, At("saved.xlsx"), type));
    EXPECT_EQ(back[0].Entry(2, 4), "{=SUM(A2:A6*B2:B6)}");
    EXPECT_EQ(LoShown(back[0], 2, 4), "900");
    EXPECT_EQ(back[0].ArraySize(2, 5), std::make_pair(3, 1));
    EXPECT_EQ(LoShown(back[0], 3, 5), "14");
    back[0].SetNumber(4, 1, 10);
    EXPECT_EQ(LoShown(back[0], 4, 5), "20");
}

// Top-N lists as LibreOffice writes them (A1:A8 7, 3, 9, 1, 8, 2, 6, 4; B1:B8 10, 40, 20, 50, 30,
// 60, 80, 70): blocks whose LARGE, SMALL, PERCENTILE or QUARTILE takes an array as its k, each cell
// taking the k of its place. Opened, each cell shows what LibreOffice computed; B2 = 90 and A4 = 10,
// each shows LibreOffice's recalculation; saved, the file holds those values, and opened again
// shows them.
TEST_F(LoBookTest, TopNBlocksTakeTheirKPlaceByPlace)
{
    const int a[] = {7, 3, 9, 1, 8, 2, 6, 4}, b[] = {10, 40, 20, 50, 30, 60, 80, 70};
    // Each block: its first cell, its size, its formula and the values LibreOffice computed.
    struct Block {
        const char* ref;
        int rows;
        const char* formula;
        std::vector<const char*> opened, edited;
    };
    const std::vector<Block> blocks = {
        {"E1", 3, "LARGE(B1:B5,ROW(A1:A3))", {"50", "40", "30"}, {"90", "50", "30"}},
        {"F1", 4, "SMALL(A1:A8,ROW(1:4))", {"1", "2", "3", "4"}, {"2", "3", "4", "6"}},
        {"G1", 4, "INDEX(B1:B8,MATCH(LARGE(A1:A8,ROW(A1:A4)),A1:A8,0))", {"20", "30", "10", "80"}, {"50", "20", "30", "10"}},
        {"H1", 4, "PERCENTILE(B1:B8,ROW(A1:A4)/4)", {"27.5", "45", "62.5", "80"}, {"27.5", "55", "72.5", "90"}},
        {"I1", 3, "QUARTILE(B1:B8,ROW(A1:A3))", {"27.5", "45", "62.5"}, {"27.5", "55", "72.5"}},
        {"J1", 4, "LARGE(B1:B8*1,ROW(A1:A3))", {"80", "70", "60", "#N/A"}, {"90", "80", "70", "#N/A"}},
    };
    std::map<int, std::vector<std::string>> rows;
    for (int r = 1; r <= 8; ++r) {
        rows[r].push_back("<c r=\"A" + std::to_string(r) + "\" s=\"0\" t=\"n\"><v>" + std::to_string(a[r - 1]) + "</v></c>");
        rows[r].push_back("<c r=\"B" + std::to_string(r) + "\" s=\"0\" t=\"n\"><v>" + std::to_string(b[r - 1]) + "</v></c>");
    }
    for (const Block& k : blocks) {
        const std::string col(1, k.ref[0]);
        for (int r = 1; r <= k.rows; ++r) {
            const std::string at = col + std::to_string(r), v = k.opened[static_cast<size_t>(r - 1)];
            const std::string type = v[0] == '#' ? "e" : "n";
            const std::string f = r == 1 ? "<f aca=\"false\" t=\"array\" ref=\"" + at + ":" + col + std::to_string(k.rows) + "\">" + k.formula + "</f>" : "";
            rows[r].push_back("<c r=\"" + at + "\" s=\"0\" t=\"" + type + "\">" + f + "<v>" + v + "</v></c>");
        }
    }
    std::vector<std::string> cells;
    for (const auto& [r, row] : rows)
        cells.insert(cells.end(), row.begin(), row.end());
    WriteLoBook(At("topn.xlsx"), cells, {});
    std::vector<Worksheet> sheets;
    int type = 0;
    ASSERT_TRUE(LoadBookFile(sheets, At("topn.xlsx"), type));
    ASSERT_EQ(sheets.size(), 1u);
    Worksheet& ws = sheets[0];
    auto expect = [](const Worksheet& sheet, const Block& k, const std::vector<const char*>& values, const char* when) {
        const int col = ParseRef(k.ref)->second;
        EXPECT_EQ(sheet.ArraySize(1, col), std::make_pair(k.rows, 1)) << k.formula;
        for (int r = 1; r <= k.rows; ++r)
            EXPECT_EQ(LoShown(sheet, r, col), values[static_cast<size_t>(r - 1)]) << when << ": {=" << k.formula << "} row " << r;
    };
    for (const Block& k : blocks)
        expect(ws, k, k.opened, "opened");
    ws.SetNumber(2, 2, 90);
    ws.SetNumber(4, 1, 10);
    for (const Block& k : blocks)
        expect(ws, k, k.edited, "edited");
    ASSERT_TRUE(SaveBookFile({&ws}, At("topn saved.xlsx"), kFileXlsx));
    const std::string part = PartText(At("topn saved.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(R"(<c r="E1"><f t="array" ref="E1:E3">LARGE(B1:B5,ROW(A1:A3))</f><v>90</v></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="E2"><v>50</v></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="H4"><v>90</v></c>)"), std::string::npos) << part;
    EXPECT_EQ(part.find("#VALUE!"), std::string::npos) << part;
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadBookFile(back, At("topn saved.xlsx"), type));
    ASSERT_EQ(back.size(), 1u);
    for (const Block& k : blocks)
        expect(back[0], k, k.edited, "opened again");
}

// A multi-cell array formula whose covered cells the file gave no values (a block, a whole
// column): each cell of the block shows its own place (a result of one column in every column of
// a wider block, as LibreOffice gives it), and saved, the block is written as one, its formula in
// its first cell over the block and each other cell with its place's value; opened again, no
// cell of it is a constant (none a 0): every one holds the formula and the block is whole.
TEST_F(LoBookTest, CellsAnArrayCoversWithoutValuesAreNotSavedAsZeros)
{
    std::vector<std::string> cells;
    for (int r = 1; r <= 3; ++r)
        cells.push_back("<c r=\"A" + std::to_string(r) + "\" s=\"0\" t=\"n\"><v>" + std::to_string(r) + "</v></c>");
    cells.insert(cells.begin() + 1, R"(<c r="E1" s="0" t="n"><f aca="false" t="array" ref="E1:F3">A1:A3*2</f><v>2</v></c>)");
    cells.insert(cells.begin() + 2, R"(<c r="G1" s="0" t="n"><f aca="false" t="array" ref="G1:G16384">A:A*2</f><v>2</v></c>)");
    WriteLoBook(At("covered.xlsx"), cells, {});
    std::vector<Worksheet> sheets;
    int type = 0;
    ASSERT_TRUE(LoadBookFile(sheets, At("covered.xlsx"), type));
    Worksheet& ws = sheets[0];
    EXPECT_EQ(LoShown(ws, 2, 5), "4");
    EXPECT_EQ(LoShown(ws, 3, 6), "6");
    EXPECT_EQ(LoShown(ws, 3, 7), "6");
    ws.SetNumber(2, 1, 9); // a cell the blocks use changes
    EXPECT_EQ(LoShown(ws, 2, 6), "18");
    ASSERT_TRUE(SaveBookFile({&ws}, At("covered saved.xlsx"), kFileXlsx));
    const std::string part = PartText(At("covered saved.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(R"(<c r="E1"><f t="array" ref="E1:F3">A1:A3*2</f><v>2</v></c>)"), std::string::npos) << part.substr(0, 2000);
    EXPECT_NE(part.find(R"(<c r="G1"><f t="array" ref="G1:G16384">A:A*2</f><v>2</v></c>)"), std::string::npos);
    EXPECT_NE(part.find(R"(<c r="F2"><v>18</v></c>)"), std::string::npos);
    EXPECT_NE(part.find(R"(<c r="G16384"><v>0</v></c>)"), std::string::npos);
    size_t formulas = 0;
    for (size_t at = part.find("<f"); at != std::string::npos; at = part.find("<f", at + 1))
        ++formulas;
    EXPECT_EQ(formulas, 2u);
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadBookFile(back, At("covered saved.xlsx"), type));
    EXPECT_EQ(back[0].ArrayBlock(3, 6), (Range{1, 5, 3, 6}));
    EXPECT_EQ(back[0].ArrayBlock(kMaxRows, 7), (Range{1, 7, kMaxRows, 7}));
    long constants = 0;
    back[0].ForEachCell({1, 5, kMaxRows, 7}, [&](int r, int c) {
        constants += back[0].HasFormula(r, c) ? 0 : 1;
        return true;
    });
    EXPECT_EQ(constants, 0);
    EXPECT_EQ(back[0].CellsIn({1, 5, kMaxRows, 7}), 6 + kMaxRows);
    EXPECT_EQ(LoShown(back[0], 2, 5), "18");
    EXPECT_EQ(LoShown(back[0], 5, 7), "0");
    back[0].SetNumber(3, 1, 5);
    EXPECT_EQ(LoShown(back[0], 3, 6), "10");
    EXPECT_EQ(LoShown(back[0], 3, 7), "10");
}

// Array formulas typed as the entry bar shows them: each computed place by place, its functions
// that total taking the arrays their arguments make; other functions take the first place. The
// values are LibreOffice's for the same array formulas (A1:A5 1 to 5, B1:B5 10 to 50, C1 "x").
TEST(ArrayFormulas, TotalsOfArraysAsOtherSpreadsheetsGiveThem)
{
    Worksheet ws;
    for (int r = 1; r <= 5; ++r) {
        ws.SetNumber(r, 1, r);
        ws.SetNumber(r, 2, 10 * r);
    }
    ws.SetEntry(1, 3, "x");
    const std::pair<const char*, const char*> cases[] = {
        {"{=SUM(A1:A5*B1:B5)}", "550"},
        {"{=SUM(IF(A1:A5>2,B1:B5))}", "120"},
        {"{=AVERAGE(IF(A1:A5>2,B1:B5))}", "40"},
        {"{=MAX(A1:A5*B1:B5)}", "250"},
        {"{=A2:A5*2}", "4"},
        {"{=SUM(LEN(C1:C3))}", "1"},
        {"{=SUM(1/(A1:A5-3))}", "#DIV/0!"},
        {"{=SUM(IFERROR(1/(A1:A5-3),0))}", "0"},
        {"{=COUNT(IF(A1:A5>1,A1:A5))}", "4"},
        {"{=INDEX(B1:B5,MATCH(3,A1:A5,0))}", "30"},
        // MATCH searches an expression over ranges: a lookup on two conditions.
        {"{=INDEX(B1:B5,MATCH(1,(A1:A5>1)*(B1:B5>=30),0))}", "30"},
        {"{=MATCH(1,(A1:A5>9)*1,0)}", "#N/A"},
        {"{=MATCH(1,IF(A1:A5=4,1,0),0)}", "4"},
        {"{=MATCH(2,A1:B5*1,0)}", "#N/A"},
        {"{=SUM((A1:A5>2)*1)}", "3"},
        {"{=SUMPRODUCT(A1:A5,B1:B5)}", "550"},
        {"{=LARGE(A1:A5*B1:B5,2)}", "160"},
        {"{=SUM(A1:A5)*2}", "30"},
        {"{=SUM(ROW(A1:A5)*A1:A5)}", "55"},
        // A place past the end of a range is #N/A, as inside SUMPRODUCT.
        {"{=SUM(A1:A5*B1:B3)}", "#N/A"},
        // Without the mark, one value each: the cell of the formula's own row.
        {"=SUM(A1:A5*B1:B5)", "40"},
    };
    for (const auto& [entry, shown] : cases) {
        ws.SetEntry(2, 4, entry);
        EXPECT_EQ(LoShown(ws, 2, 4), shown) << entry;
        EXPECT_EQ(ws.Entry(2, 4), entry);
    }
    // The entry shown, entered again, keeps the array formula; copied, its references move; a
    // text that looks like one is written with its apostrophe.
    ws.SetEntry(2, 4, "{=SUM(A1:A3*B1:B3)}");
    ws.SetEntry(2, 4, ws.Entry(2, 4));
    EXPECT_EQ(ws.ArraySize(2, 4), std::make_pair(1, 1));
    ws.PasteCells(3, 5, ws.CopyCells({2, 4, 2, 4}));
    EXPECT_EQ(ws.Entry(3, 5), "{=SUM(B2:B4*C2:C4)}");
    EXPECT_EQ(LoShown(ws, 3, 5), "0");
    ws.SetEntry(4, 4, "'{=A1}");
    EXPECT_EQ(ws.Entry(4, 4), "'{=A1}");
    EXPECT_EQ(ws.Text(4, 4), "{=A1}");
    ws.SetEntry(2, 4, "=A1");
    EXPECT_EQ(ws.ArraySize(2, 4), std::make_pair(0, 0));
}

// A function the worksheet lacks, typed here: #NAME?, and written without a value for the other
// program to compute; the functions each formula calls that are lacking, named once each.
// An array constant as LibreOffice writes it (D1 = SUM(LARGE(B1:B8,{1,2})) over 10 to 80, 150
// there): the worksheet does not compute it, so the cell shows what the file held and the notice
// names the cell; saved, the formula goes without a value for the other program to compute, and
// opened here again it shows 150 still. A brace inside a text is no array constant.
TEST_F(LoBookTest, ArrayConstantsShowWhatTheFileHeldAndAreWrittenForTheOtherProgram)
{
    std::vector<std::string> cells;
    for (int r = 1; r <= 8; ++r)
        cells.push_back("<c r=\"B" + std::to_string(r) + "\" s=\"0\" t=\"n\"><v>" + std::to_string(10 * r) + "</v></c>");
    cells.insert(cells.begin() + 1, R"(<c r="D1" s="0" t="n"><f aca="false">SUM(LARGE(B1:B8,{1,2}))</f><v>150</v></c>)");
    cells.insert(cells.begin() + 3, R"(<c r="D2" s="0" t="str"><f aca="false">"{"&amp;B1&amp;"}"</f><v>{10}</v></c>)");
    WriteLoBook(At("constants.xlsx"), cells, {});
    EXPECT_TRUE(HoldsArrayConstant("SUM(LARGE(B1:B8,{1,2}))"));
    EXPECT_FALSE(HoldsArrayConstant("\"{\"&B1&'{x}'!A1"));
    std::vector<Worksheet> sheets;
    int type = 0;
    std::string notice;
    ASSERT_TRUE(LoadBookFile(sheets, At("constants.xlsx"), type, &notice));
    EXPECT_EQ(LoShown(sheets[0], 1, 4), "150");
    EXPECT_EQ(LoShown(sheets[0], 2, 4), "{10}");
    EXPECT_FALSE(sheets[0].ComputedHere(1, 4));
    EXPECT_TRUE(sheets[0].ComputedHere(2, 4));
    EXPECT_NE(notice.find("does not compute array constants such as {1,2}, used at Sheet1!D1: that cell shows the values "
                          "the file held"),
              std::string::npos)
        << notice;
    ASSERT_TRUE(SaveBookFile({&sheets[0]}, At("saved.xlsx"), kFileXlsx));
    const std::string part = PartText(At("saved.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(R"(<c r="D1"><f>SUM(LARGE(B1:B8,{1,2}))</f></c>)"), std::string::npos) << part;
    EXPECT_EQ(part.find("#NAME?"), std::string::npos) << part;
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadBookFile(back, At("saved.xlsx"), type));
    EXPECT_EQ(LoShown(back[0], 1, 4), "150");
}

TEST(ArrayFormulas, FunctionsLackingAreNamed)
{
    EXPECT_EQ(FunctionsLacking("SIN(A1)+FACT(3)*SIN(2)+SUM(A1:A3)"), (std::vector<std::string>{"SIN", "FACT"}));
    EXPECT_EQ(FunctionsLacking("_xlfn.CONCAT(\"SIN(\",A1)&IFS (A1,1)"), (std::vector<std::string>{"CONCAT", "IFS"}));
    EXPECT_EQ(FunctionsLacking("'SIN(x)'!A1+TRUE()+Data!B2"), std::vector<std::string>{});
    Worksheet ws;
    ws.SetEntry(1, 1, "2");
    ws.SetEntry(1, 2, "=SIN(A1)");
    ws.SetEntry(1, 3, "=B1+1");
    ws.SetEntry(1, 4, "=A1+1");
    EXPECT_EQ(LoShown(ws, 1, 2), "#NAME?");
    EXPECT_FALSE(ws.ComputedHere(1, 2));
    EXPECT_FALSE(ws.ComputedHere(1, 3));
    EXPECT_TRUE(ws.ComputedHere(1, 4));
    ScratchFolder dir{fs::temp_directory_path(), "sheetlacking", ""};
    ASSERT_TRUE(SaveXlsx(ws, dir.path() / "typed.xlsx"));
    const std::string part = PartText(dir.path() / "typed.xlsx", "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(R"(<c r="B1"><f>SIN(A1)</f></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="C1"><f>B1+1</f></c>)"), std::string::npos) << part;
    EXPECT_NE(part.find(R"(<c r="D1"><f>A1+1</f><v>3</v></c>)"), std::string::npos) << part;
}

// A log with a player's total on every row, C{i} =SUMIF($A$2:$A$n,A{i},$B$2:$B$n): filled in the
// sheet, saved and read again, and as LibreOffice writes it with the values it computed and without
// them. Computed whole as the window computes an opened workbook, then after a player's number is
// typed and after a figure is typed, every total is its player's, and the cells the totals compare
// with their criteria or group by value stay within a few times the rows for each computation
// (cell by cell it would be the rows times the rows).
TEST_F(LoBookTest, ATotalOnEveryRowCostsWhatItsRowsCost)
{
    constexpr int n = 3000, last = n + 1;
    auto player = [](int r) { return 1 + (r * 37) % 40; };
    auto figure = [](int r) { return (r % 9) * 0.5; };
    const std::string total = "SUMIF($A$2:$A$" + std::to_string(last) + ",A{},$B$2:$B$" + std::to_string(last) + ")";
    auto totalAt = [&](int r) {
        std::string f = total;
        return f.replace(f.find("{}"), 2, std::to_string(r));
    };
    // Every total is the sum of its player's figures.
    auto expectTotals = [&](const Worksheet& ws) {
        std::map<double, double> sums;
        for (int r = 2; r <= last; ++r)
            sums[ws.ValueAt(r, 1).number] += ws.ValueAt(r, 2).number;
        for (int r = 2; r <= last; ++r)
            ASSERT_EQ(ws.ValueAt(r, 3).number, sums[ws.ValueAt(r, 1).number]) << "C" << r;
    };
    // The log typed, and its first total filled down.
    auto fill = [&](Worksheet& ws) {
        ws.SetText(1, 1, "Player");
        ws.SetText(1, 2, "Won");
        for (int r = 2; r <= last; ++r) {
            ws.SetNumber(r, 1, player(r));
            ws.SetNumber(r, 2, figure(r));
        }
        ws.SetFormula(2, 3, totalAt(2));
        EXPECT_TRUE(ws.Fill({2, 3, last, 3}, true));
    };
    Worksheet filled;
    fill(filled);
    ASSERT_TRUE(SaveXlsx(filled, At("saved.xlsx")));
    for (const bool values : {true, false}) {
        std::vector<std::string> cells = {R"(<c r="A1" s="0" t="s"><v>0</v></c>)", R"(<c r="B1" s="0" t="s"><v>1</v></c>)"};
        for (int r = 2; r <= last; ++r) {
            const std::string i = std::to_string(r);
            cells.push_back("<c r=\"A" + i + "\" s=\"0\" t=\"n\"><v>" + std::to_string(player(r)) + "</v></c>");
            cells.push_back("<c r=\"B" + i + "\" s=\"0\" t=\"n\"><v>" + std::to_string(figure(r)) + "</v></c>");
            cells.push_back("<c r=\"C" + i + "\" s=\"0\" t=\"n\"><f aca=\"false\">" + totalAt(r) + "</f>" +
                            (values ? "<v>" + LoShown(filled, r, 3) + "</v>" : "") + "</c>");
        }
        WriteLoBook(At(values ? "lo-values.xlsx" : "lo-formulas.xlsx"), cells, {"Player", "Won"});
    }
    for (const char* from : {"filled", "saved.xlsx", "lo-values.xlsx", "lo-formulas.xlsx"}) {
        SCOPED_TRACE(from);
        std::vector<Worksheet> sheets;
        int type = 0;
        if (from == std::string("filled"))
            fill(sheets.emplace_back());
        else
            ASSERT_TRUE(LoadBookFile(sheets, At(from), type));
        ASSERT_EQ(sheets.size(), 1u);
        Worksheet& ws = sheets[0];
        ASSERT_EQ(ws.Formula(last, 3), totalAt(last));
        // Reading the file computes every formula once, and the window computes them on opening.
        EXPECT_LE(ws.CellsTestedForCriteria(), static_cast<uint64_t>(3 * n));
        uint64_t before = ws.CellsTestedForCriteria();
        EXPECT_TRUE(ws.CircularCells().empty());
        EXPECT_LE(ws.CellsTestedForCriteria() - before, static_cast<uint64_t>(3 * n));
        expectTotals(ws);
        for (const auto& [col, entry] : {std::pair{1, "7"}, std::pair{2, "100"}}) {
            SCOPED_TRACE(std::string("typed ") + entry + " into " + RefText(n / 2, col));
            before = ws.CellsTestedForCriteria();
            ws.SetEntry(n / 2, col, entry);
            ws.CircularCells();
            EXPECT_LE(ws.CellsTestedForCriteria() - before, static_cast<uint64_t>(3 * n));
            expectTotals(ws);
        }
    }
}

} // namespace
} // namespace kel::sheet
