// References that functions give and arrays that functions take: INDEX, CHOOSE, IF, OFFSET and
// INDIRECT as ranges and as either end of a range, INDEX's area number, the reference and lookup
// functions, SUMPRODUCT's arguments worked out place by
// place, a range where one value is wanted (implicit intersection) and the intersection operator,
// unions in the conditional counts, errors passed on by the functions that want a range, and the
// number formats TEXT and cells show. Every table runs in a workbook of two sheets, and the same
// workbook saved and opened again keeps every formula and its value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

// Calc, the sheet every formula is on:
//        A   B    C      D     E
//   1    1   10   x      2     a
//   2    2   20   y      4     0
//   3    3   30   x      8
//   4    4   40          16    ="" (an empty text)
//   5    5   50   x      32
//   6    6   60   5      64
//   7    7   70   TRUE   128
//   8    8   80   z      256
// Data: A1:A6 100, 200, ... 600 and B1:F1 1 to 5, with the workbook's names Total (Data!$A$1:$A$6),
// Heads (Data!$A$1:$F$1), Block (Data!$A$1:$B$6) and Half, which stands for 0.5.
struct RefBook {
    std::vector<Worksheet> sheets{2};
    Workbook book;
    RefBook()
    {
        sheets[0].Name = "Calc";
        sheets[1].Name = "Data";
        for (Worksheet& s : sheets)
            book.Insert(s);
        Fill(sheets[0], sheets[1]);
    }
    static void Fill(Worksheet& calc, Worksheet& data)
    {
        const char* c[] = {"x", "y", "x", "", "x", "5", "TRUE", "z"};
        for (int r = 1; r <= 8; ++r) {
            calc.SetNumber(r, 1, r);
            calc.SetNumber(r, 2, 10 * r);
            calc.SetEntry(r, 3, c[r - 1]);
            calc.SetNumber(r, 4, 1 << r);
        }
        calc.SetEntry(1, 5, "a");
        calc.SetNumber(2, 5, 0);
        calc.SetEntry(4, 5, "=\"\"");
        for (int r = 1; r <= 6; ++r)
            data.SetNumber(r, 1, 100 * r);
        for (int c2 = 2; c2 <= 6; ++c2)
            data.SetNumber(1, c2, c2 - 1);
        EXPECT_TRUE(data.DefineName("Total", {1, 1, 6, 1}, true));
        EXPECT_TRUE(data.DefineName("Heads", {1, 1, 1, 6}, true));
        EXPECT_TRUE(data.DefineName("Block", {1, 1, 6, 2}, true));
        EXPECT_TRUE(data.DefineFormulaName("Half", "0.5", true));
    }
};

// A formula of Calc and what its cell shows (an error's code for an error). `at` is the cell it
// stands in where its row or column matters; the others go one a row from J20 on.
struct RefCase {
    const char* formula;
    const char* shown;
    const char* at = nullptr;
};

std::string ShownAt(const Worksheet& ws, int row, int col)
{
    const Value v = ws.ValueAt(row, col);
    return v.kind == Value::Error ? v.text : ws.Text(row, col);
}

// Where case `i` of a table stands.
std::pair<int, int> PlaceOf(const RefCase& c, int i)
{
    if (c.at)
        return *ParseRef(c.at);
    return {20 + i, 10};
}

void ExpectCases(const std::vector<RefCase>& cases)
{
    RefBook b;
    Worksheet& calc = b.sheets[0];
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto [row, col] = PlaceOf(cases[i], static_cast<int>(i));
        calc.SetEntry(row, col, std::string("=") + cases[i].formula);
        EXPECT_EQ(ShownAt(calc, row, col), cases[i].shown) << "=" << cases[i].formula;
    }
}

// INDEX, CHOOSE and IF give references: a function takes them as ranges, and they end ranges.
const std::vector<RefCase> kReferences = {
    {"COUNT(CHOOSE(2,A1:A3,D1:D3))", "3"},
    {"SUM(CHOOSE(2,A1:A3,D1:D3))", "14"},
    {"MAX(IF(TRUE,D1:D8))", "256"},
    {"MIN(IF(FALSE,D1:D8,A2:A4))", "2"},
    {"COUNTIF(CHOOSE(1,D1:D8),\">3\")", "7"},
    {"SUMIF(CHOOSE(1,C1:C8),\"x\",IF(1,B1:B8))", "90"},
    {"SUM(A1:INDEX(A1:A8,3))", "6"},
    {"SUM(INDEX(D1:D8,2):D5)", "60"},
    {"SUM(INDEX(A1:A8,2):INDEX(A1:A8,4))", "9"},
    {"SUM(A1:INDEX(B1:B8,2))", "33"},
    {"SUM(CHOOSE(2,A1,B1):D1)", "12"},
    {"SUM(A1:INDEX(A:A,COUNT(A:A)))", "36"},
    // Row or column 0 (or left out) is the whole column or row.
    {"SUM(INDEX(A1:D8,0,4))", "510"},
    {"SUM(INDEX(A1:D8,3,0))", "41"},
    {"SUM(INDEX(A1:D8,,2))", "360"},
    {"COUNTA(INDEX(A1:D8,0,3))", "7"},
    {"VLOOKUP(3,INDEX(A1:D8,0,0),2,FALSE)", "30"},
    {"ISBLANK(INDEX(C1:C8,4))", "TRUE"},
    // Where one value is wanted, a reference of one cell gives its value.
    {"INDEX(A1:D8,2,2)+1", "21"},
    {"CHOOSE(2,A1,B1)&\"!\"", "10!"},
    {"IF(TRUE,D1:D8)", "#VALUE!"},
    // Errors: a place beyond the range, an error for the place, a value where a reference is wanted.
    {"SUM(A1:INDEX(A1:A8,9))", "#REF!"},
    {"SUM(INDEX(A1:A8,1/0):A3)", "#DIV/0!"},
    {"SUM(A1:CHOOSE(1,5))", "#VALUE!"},
    {"SUM(A1:Nowhere!A3)", "#REF!"},
};

// INDEX's fourth argument picks the area of a union; a single range has area 1 alone.
const std::vector<RefCase> kAreas = {
    {"INDEX(D1:D3,2,1,1)", "4"},
    {"INDEX(A1:D8,2,2,1)", "20"},
    {"INDEX((A1:A3,B1:B3),1,1,2)", "10"},
    {"INDEX((A1:A3,B1:B3),3,,1)", "3"},
    {"SUM(INDEX((A1:A3,B1:B3),0,1,2))", "60"},
    {"INDEX(5,1,1,1)", "5"},
    {"INDEX(D1:D3,2,1,2)", "#REF!"},
    {"INDEX((A1:A3,B1:B3),1,1,3)", "#REF!"},
    {"INDEX(D1:D3,2,1,0)", "#VALUE!"},
    {"INDEX(D1:D3,2,1,1/0)", "#DIV/0!"},
    {"INDEX(D1:D3,1,1,1,1)", "#VALUE!"},
};

// SUMPRODUCT works an expression over ranges out place by place; a range of one row or column, or
// one cell, serves every place; a place beyond a range is #N/A. A logical value counts 0, as a
// logical cell does: the comparisons are made numbers with *1 or --.
const std::vector<RefCase> kArrays = {
    {"SUMPRODUCT((E1:E4<>\"\")*1)", "2"},
    {"SUMPRODUCT((C1:C8=\"x\")*(B1:B8))", "90"},
    {"SUMPRODUCT(--(D1:D8>10))", "5"},
    {"SUMPRODUCT((A1:A8>2)*(A1:A8<6),B1:B8)", "120"},
    {"SUMPRODUCT(A1:A3*D1:D3)", "34"},
    {"SUMPRODUCT(A1:A3*B1)", "60"},
    {"SUMPRODUCT(A1:A2*A1:B1)", "33"},
    {"SUMPRODUCT(LEN(C1:C8))", "10"},
    {"SUMPRODUCT(A1:A2*SUMPRODUCT(D1:D2*1))", "18"},
    // A reference chosen place by place gives its cell at each place, the first one included.
    {"SUMPRODUCT(IF(A1:A3<3,B1:B3,0))", "30"},
    {"SUMPRODUCT(IF(C1:C4=\"x\",D1:D4))", "10"},
    {"SUMPRODUCT(ISBLANK(E1:E4)*1)", "1"},
    // A name worked out at every place of a whole column.
    {"SUMPRODUCT((Data!A:A>Half)*1)", "6"},
    // The places past the cells held count as every other, also where a range runs out there.
    {"SUMPRODUCT((Data!A:A=\"\")*1)", "16378"},
    {"SUMPRODUCT((A1:B1000=\"\")*1)", "1984"},
    // Past B1:B500's end a place is #N/A, which IFERROR takes: 5 for each of the 500 places past it.
    {"SUMPRODUCT(IFERROR((A1:A1000=\"\")*(B1:B500=\"\"),5))", "2992"},
    {"SUMPRODUCT((A1:A1000=\"\")*(B1:B500=\"\"))", "#N/A"},
    {"SUMPRODUCT(A1:A8>4)", "0"},
    {"SUMPRODUCT(A1:A3*D1:D2)", "#N/A"},
    {"SUMPRODUCT((A1:A3>1)*1,D1:D4)", "#VALUE!"},
    {"SUMPRODUCT(1/(A1:A3-2))", "#DIV/0!"},
    {"SUMPRODUCT((C1:C8=\"x\")*C1:C8)", "#VALUE!"},
};

// An IF or CHOOSE worked out place by place whose test is an array has the shape its test and its
// branches make together (the branches not chosen at the first place included), as an operator's
// operands do; a place past the end of the test, or of a branch chosen there, is #N/A. The result
// of IFERROR or an IS function met with a longer range is #N/A past its own end.
const std::vector<RefCase> kShapes = {
    {"SUMPRODUCT(IF(D1:D8>20,A1:C1,0))", "44"},
    {"SUMPRODUCT(IF(A1:C1=10,D1:D8,0))", "510"},
    {"SUMPRODUCT(IF(C1:C8=\"x\",A1:B1))", "33"},
    {"SUMPRODUCT(CHOOSE(1+(A1:A8>6),0,A1:B1))", "22"},
    {"SUMPRODUCT(IF(A1:A8>3,0,B1:B3))", "60"},
    {"SUMPRODUCT(IF(A1:A8>3,B1:B3,0))", "#N/A"},
    // The test down two rows is shorter than the branches: past its end is #N/A.
    {"SUMPRODUCT(IF(A1:A2=1,D1:D8,B1:B3))", "#N/A"},
    {"SUMPRODUCT(ISNUMBER(A1:A3)*B1:B8)", "#N/A"},
    {"SUMPRODUCT(ISBLANK(E1:E3)*B1:B8)", "#N/A"},
    {"SUMPRODUCT(ISERROR(A1:A3)*B1:B8)", "#N/A"},
    {"SUMPRODUCT(IFERROR(A1:A3,1)*B1:B8)", "#N/A"},
    {"SUMPRODUCT(ISTEXT(C1:C8)*B1:B8)", "190"},
    {"SUMPRODUCT(IFERROR(1/(A1:A8-3),0)*D1:D8)", "131.533333333333"},
};

// A range where one value is wanted gives its cell in the formula's row (a column's range) or
// column (a row's), on its own sheet; a blank between two references is their intersection.
const std::vector<RefCase> kIntersections = {
    {"Total", "200", "J2"},
    {"Total*2", "1200", "J6"},
    {"ABS(-Total)", "500", "J5"},
    {"Total", "#VALUE!", "J9"},
    {"SUM(Total)", "2100", "J7"},
    {"Heads", "2", "C30"},
    {"Block", "#VALUE!", "J4"},
    {"A1:A8*2", "6", "J3"},
    {"-B1:B8", "-80", "J8"},
    {"SUM(A1:D8 B2:C3)", "50"},
    {"A1:A8 A3:D3", "3"},
    {"SUM(B:B 2:3)", "50"},
    {"Total Data!A3:C3", "300"},
    {"SUM(INDEX(A1:D8,0,2) A2:D2)", "20"},
    {"SUM(A1:A2 C5:D6)", "#NULL!"},
    // A chain whose first two share no cell is #NULL!, which the rest of the chain passes on.
    {"SUM(A1:D8 B1:B8 B2:B3)", "50"},
    {"SUM(A1:A8 D1:D8 A1:D8)", "#NULL!"},
    {"ISERROR(A1:A8 D1:D8 A1:D8)", "TRUE"},
    {"IFERROR(A1:A2 C5:D6 A1:D8,7)", "7"},
    {"A1:A8 Data!A1:A8", "#VALUE!"},
    {"ISBLANK(C1:C8)", "TRUE", "K4"},
    {"ISBLANK(C1:C8)", "FALSE", "K5"},
    {"ISBLANK(E1:E8)", "FALSE", "M4"},
};

// One rule for unions in the conditional counts: a union's cells are taken where one range is
// tested alone (COUNTIF, SUMIF, AVERAGEIF), and refused by the functions of several criteria, which
// take one rectangle per range, with one range and criteria too.
const std::vector<RefCase> kUnions = {
    {"COUNTIF((A1:A3,D1:D3),\">3\")", "2"},
    {"COUNTIFS((A1:A3,D1:D3),\">3\")", "#VALUE!"},
    {"SUMIF((A1:A3,D1:D3),\">3\")", "12"},
    {"AVERAGEIF((A1:A3,D1:D3),\">1\")", "3.8"},
    {"COUNTBLANK((C1:C4,E1:E4))", "3"},
    {"COUNTIFS((A1:A3,D1:D3),\">3\",(A1:A3,D1:D3),\"<8\")", "#VALUE!"},
    {"SUMIFS(B1:B3,(A1:A2,D1),\">1\")", "#VALUE!"},
    {"SUMIF((A1:A3,D1:D3),\">3\",B1:B6)", "#VALUE!"},
};

// The reference and lookup functions of ordinary workbooks: ROW, COLUMN, ROWS, COLUMNS of a
// reference (place by place inside SUMPRODUCT), OFFSET and INDIRECT giving references, LOOKUP and
// SUBTOTAL; and TRUE() and FALSE(), as other programs write the logical values.
const std::vector<RefCase> kReferenceFunctions = {
    {"ROW()", "5", "P5"},
    {"COLUMN()", "16", "P6"},
    {"ROW(B3:C5)", "3"},
    {"COLUMN(C2:D9)", "3"},
    {"ROWS(A1:C3)", "3"},
    {"COLUMNS(Heads)", "6"},
    {"ROWS(Total)", "6"},
    {"ROWS(A:A)", "16384"},
    {"COLUMNS(1:1)", "256"},
    {"ROWS(5)", "1"},
    {"ROWS((A1:A3,B1))", "#VALUE!"},
    {"ROW(1/0)", "#DIV/0!"},
    {"ROW(\"A1\")", "#VALUE!"},
    {"SUMPRODUCT(ROW(A1:A5)*B1:B5)", "550"},
    {"SUMPRODUCT((COLUMN(A1:D1)>2)*1,A1:D1)", "2"},
    {"SUMPRODUCT(ROW(A1:A5)*B1:B3)", "#N/A"},
    // ROW of a range is a column of row numbers, COLUMN a row of column numbers, also where no
    // cell is read beside them.
    {"SUMPRODUCT(ROW(A1:A3))", "6"},
    {"SUMPRODUCT(ROW(A2:A4)*1)", "9"},
    {"SUMPRODUCT(ROW(A1:A3),A1:A3)", "14"},
    {"SUMPRODUCT(--(MOD(ROW(A1:A8),2)=0),B1:B8)", "200"},
    {"SUMPRODUCT(ROW(A1:A3)+COLUMN(A1:C1))", "36"},
    {"SUMPRODUCT(ROW(A1:B3))", "6"},
    {"SUMPRODUCT(COLUMN(A1:C2))", "6"},
    {"SUMPRODUCT(ROW(A1:C1))", "1"},
    {"SUM(OFFSET(A1,1,1,2,2))", "50"},
    {"SUM(OFFSET(Total,1,0,2))", "500"},
    {"SUM(A1:OFFSET(A1,2,0))", "6"},
    {"ROW(OFFSET(A1,3,0))", "4"},
    {"OFFSET(A1,2,1)", "30"},
    {"SUM(OFFSET(A1:B2,1,0,,1))", "5"},
    {"OFFSET(A1,-1,0)", "#REF!"},
    {"OFFSET(IV1,0,1)", "#REF!"},
    {"SUM(OFFSET(C3,0,0,-2,-2))", "#VALUE!"},
    {"OFFSET(A1,0,0,0,1)", "#VALUE!"},
    {"OFFSET(A1,\"x\",1)", "#VALUE!"},
    {"OFFSET((A1,B1),1,1)", "#VALUE!"},
    {"INDIRECT(\"B\"&A2)", "20"},
    {"SUM(INDIRECT(\"Data!A1:A6\"))", "2100"},
    {"INDIRECT(\"'Data'!A2\")", "200"},
    {"SUM(INDIRECT(\"Total\"))", "2100"},
    {"INDIRECT(\"R2C2\",FALSE)", "20"},
    {"INDIRECT(\"R[-10]C[-12]\",FALSE)", "4", "P12"},
    {"SUM(INDIRECT(\"Data!R1C2:R1C6\",FALSE))", "15"},
    {"INDIRECT(\"nonsense\")", "#REF!"},
    // In the R1C1 form a row or a column alone is the whole row or column; blanks around the
    // text make it name nothing, in either form.
    {"SUM(INDIRECT(\"C4\",FALSE))", "510"},
    {"SUM(INDIRECT(\"c1:C2\",FALSE))", "396"},
    {"SUM(INDIRECT(\"Data!R1\",FALSE))", "115"},
    {"SUM(INDIRECT(\"Data!R1:R2\",FALSE))", "315"},
    {"SUM(INDIRECT(\"C[-6]\",FALSE))", "510"},
    {"SUM(INDIRECT(\"Data!C1\",FALSE))", "2100"},
    {"COLUMNS(INDIRECT(\"R3\",FALSE))", "256"},
    {"ROWS(INDIRECT(\"C\",FALSE))", "16384"},
    {"INDIRECT(\"R1C1:R2\",FALSE)", "#REF!"},
    {"INDIRECT(\"R0\",FALSE)", "#REF!"},
    {"INDIRECT(\" A1\")", "#REF!"},
    {"INDIRECT(\"A1 \")", "#REF!"},
    {"INDIRECT(\" R1C1\",FALSE)", "#REF!"},
    {"INDIRECT(\"R1C1 \",FALSE)", "#REF!"},
    {"INDIRECT(\"Nowhere!A1\")", "#REF!"},
    {"INDIRECT(\"R0C1\",FALSE)", "#REF!"},
    {"INDIRECT(\"A1:A3\")", "#VALUE!"},
    {"LOOKUP(3.5,A1:A8,B1:B8)", "30"},
    {"LOOKUP(0,A1:A8,B1:B8)", "#N/A"},
    {"LOOKUP(99,A1:A8,D1:D8)", "256"},
    {"LOOKUP(3,A1:A8,Data!B1:F1)", "3"},
    {"LOOKUP(3,A1:A8,B1)", "2"},
    {"LOOKUP(4,A1:B8)", "40"},
    {"LOOKUP(2,A1:D2)", "2"},
    {"LOOKUP(\"y\",C1:C2,A1:A2)", "2"},
    {"LOOKUP(3,A1:A8,(B1:B2,C1))", "#VALUE!"},
    {"SUBTOTAL(9,A1:A8)", "36"},
    {"SUBTOTAL(109,A1:A8)", "36"},
    {"SUBTOTAL(1,A1:B2)", "8.25"},
    {"SUBTOTAL(2,A1:C8)", "17"},
    {"SUBTOTAL(3,C1:C8)", "7"},
    {"SUBTOTAL(3,E1:E8)", "3"},
    {"SUBTOTAL(4,D1:D8)", "256"},
    {"SUBTOTAL(5,(A1:A3,D1:D3))", "1"},
    {"SUBTOTAL(6,A1:A4)", "24"},
    {"SUBTOTAL(7,A1:A3)", "1"},
    {"SUBTOTAL(8,A1:A3)", "0.816496580927726"},
    {"SUBTOTAL(10,A1:A3)", "1"},
    {"SUBTOTAL(11,A1:A3)", "0.666666666666667"},
    {"SUBTOTAL(9,E1:E3)", "0"},
    {"SUBTOTAL(9.9,A1:A2)", "3"},
    {"SUBTOTAL(9,A1:A8,B1:B2)", "66"},
    {"SUBTOTAL(12,A1:A8)", "#VALUE!"},
    {"SUBTOTAL(9,A1:A8,\"x\")", "#VALUE!"},
    {"SUBTOTAL(9,A1:B8 B2:B3)", "50"},
    // A value in place of a reference counts as the figure it is, as both other programs take
    // it; a text counts for COUNTA, and for COUNT when it reads as a number, as LibreOffice takes
    // it (Gnumeric leaves texts and logical values out).
    {"SUBTOTAL(9,5)", "5"},
    {"SUBTOTAL(109,5)", "5"},
    {"SUBTOTAL(9,A1,5)", "6"},
    {"SUBTOTAL(4,5,A1:A8)", "8"},
    {"SUBTOTAL(9,-1)", "-1"},
    {"SUBTOTAL(2,5)", "1"},
    {"SUBTOTAL(9,TRUE)", "1"},
    {"SUBTOTAL(3,\"x\")", "1"},
    {"SUBTOTAL(2,\"x\")", "0"},
    {"SUBTOTAL(2,\"5\")", "1"},
    {"SUBTOTAL(1,\"5\")", "#VALUE!"},
    {"SUBTOTAL(9,1/0)", "#DIV/0!"},
    {"SUBTOTAL(9,)", "0"},
    {"SUBTOTAL(111.5,5)", "0"},
    {"SUBTOTAL(0.5,5)", "#VALUE!"},
    {"SUBTOTAL(1E300,A1:A8)", "#VALUE!"},
    {"SUBTOTAL(-1E300,5)", "#VALUE!"},
    {"TRUE()", "TRUE"},
    {"FALSE()+1", "1"},
    {"IF(FALSE(),1,2)", "2"},
    {"AND(TRUE(),FALSE())", "FALSE"},
    {"VLOOKUP(3,A1:B8,2,FALSE())", "30"},
    {"TRUE(1)", "#VALUE!"},
};

// An empty cell as the criterion stands for 0: it counts the cells holding 0, not the empty ones
// (F1 is empty; E2 holds 0, E4 an empty text).
const std::vector<RefCase> kEmptyCriterion = {
    {"COUNTIF(E1:E8,F1)", "1"},
    {"COUNTIFS(E1:E8,F1)", "1"},
    {"COUNTIFS(E1:E8,F1,A1:A8,\">1\")", "1"},
    {"SUMIF(E1:E4,F1,D1:D4)", "4"},
    {"SUMIFS(D1:D4,E1:E4,F1)", "4"},
    {"AVERAGEIF(E1:E8,F1,D1:D8)", "4"},
    {"COUNTIF(A1:A8,F1)", "0"},
    {"COUNTIF(E1:E8,F1&\"\")", "6"},
};

// An error where a range is wanted passes on; TEXT with an empty format and VALUE of a number with
// its minus sign after it.
const std::vector<RefCase> kErrorsAndTexts = {
    {"VLOOKUP(9,#REF!,3,FALSE)", "#REF!"},
    {"VLOOKUP(9,1/0,3,FALSE)", "#DIV/0!"},
    {"HLOOKUP(9,NA(),1)", "#N/A"},
    {"MATCH(9,1/0,0)", "#DIV/0!"},
    {"MATCH(9,5,0)", "#N/A"},
    {"COUNTIF(#REF!,1)", "#REF!"},
    {"SUMIF(A1:A3,1,NA())", "#N/A"},
    {"SUMIFS(#REF!,A1:A3,1)", "#REF!"},
    {"COUNTIFS(A1:A3,1,1/0,1)", "#DIV/0!"},
    {"COUNTBLANK(#NULL!)", "#NULL!"},
    {"RANK(1,NA())", "#N/A"},
    {"INDEX(#REF!,1)", "#REF!"},
    // A reference to cells that are gone as workbook files write it: with its sheet, with what is
    // left of the reference after it, in any letter case; no part of it names a cell.
    {"SUM(#REF!A1:A3)", "#REF!"},
    {"Data!#REF!+1", "#REF!"},
    {"IFERROR('Data'!#ref!$A$1,5)", "5"},
    {"SUM(#REF!$B:$B)", "#REF!"},
    {"SUM(#REF!N1:N40)", "#REF!", "N40"},
    {"TEXT(100000.75,\"\")", ""},
    {"LEN(TEXT(\"abc\",\"\"))", "0"},
    {"VALUE(\"5-\")", "-5"},
    {"VALUE(\" $1,250.5- \")", "-1250.5"},
    {"VALUE(\"-5-\")", "#VALUE!"},
    {"VALUE(\"(5)-\")", "#VALUE!"},
    {"VALUE(\"-\")", "#VALUE!"},
    {"VALUE(\"2024-03-15-\")", "#VALUE!"},
};

// Number formats: a whole number through a fraction with "0" places; a fraction with a decimal
// point is refused; a fourth section of digit or date codes; a second section without a
// condition of its own shows no sign.
const std::vector<RefCase> kFormats = {
    {"TEXT(7,\"0 0/0\")", "7 0/1"},
    {"TEXT(7.5,\"0 0/0\")", "7 1/2"},
    {"TEXT(7,\"# ?/?\")", "7    "},
    {"TEXT(0.6728,\"#,##0.0 ?/?\")", "#VALUE!"},
    {"TEXT(0.5,\"0.0/0\")", "#VALUE!"},
    {"TEXT(2.5,\"0.00/\\h\")", "2.50/h"},
    {"TEXT(5,\"0;0;0;0\")", "5"},
    {"TEXT(-5,\"0;0;0;0\")", "5"},
    {"TEXT(45366,\"mmm;mmm;mmm;mmm\")", "Mar"},
    {"TEXT(\"abc\",\"0;0;0;0\")", "abc"},
    {"TEXT(5,\"0;0;0;0@\")", "#VALUE!"},
    {"TEXT(-0.5249,\"[<=-1]0000.0?;000.##\")", "000.52"},
    {"TEXT(5,\"[<=-1]0000.0?;000.##\")", "005."},
    // The places of a denominator beyond its digits: "0" zeros in front, "?" blanks after, "#"
    // nothing; a whole part of "#" places that shows nothing leaves no blank before the fraction.
    {"TEXT(7.875,\"0/00\")", "63/08"},
    {"TEXT(0.25,\"# 0/000\")", "1/004"},
    {"TEXT(7.875,\"# 0/0?\")", "7 7/08"},
    {"TEXT(0.25,\"# ?/#0\")", " 1/4"},
    {"TEXT(0.25,\"# ?/?0\")", " 1/4 "},
    {"TEXT(0.25,\"# ?\?/00\")", "  1/04"},
    {"TEXT(0.5,\"# #/#\")", "1/2"},
    {"TEXT(-0.5,\"# #/#\")", "-1/2"},
    {"TEXT(0.125,\"# #/#0 x\")", "1/8 x"},
    {"TEXT(1.5,\"# #/#\")", "1 1/2"},
    {"TEXT(0.3,\"# ?/10\")", " 3/10"},
    // A whole number leaves the fraction blank as wide as its places other than "#".
    {"TEXT(2,\"# #?/?\")&\"|\"", "2    |"},
    {"TEXT(2,\"# ?/#0\")&\"|\"", "2    |"},
    {"TEXT(0,\"0 #?/??\")&\"|\"", "0     |"},
    {"TEXT(2,\"# #/#\")&\"|\"", "2    |"},
    // A negative number has no date or time: TEXT gives no text for it.
    {"TEXT(-1,\"yyyy\")", "#VALUE!"},
    {"TEXT(-0.5,\"hh:mm\")", "#VALUE!"},
    {"TEXT(-1,\"[h]:mm\")", "#VALUE!"},
    {"TEXT(-1,\"0.0;yyyy\")", "1900"},
    // A date code past 31 December 9999 gives no text; a time code of the same day does.
    {"TEXT(2958466,\"yyyy-mm-dd\")", "#VALUE!"},
    {"ISERROR(TEXT(3000000,\"mmm d\"))", "TRUE"},
    {"TEXT(2958465.5,\"yyyy-mm-dd hh:mm\")", "9999-12-31 12:00"},
    {"TEXT(2958466.25,\"hh:mm\")", "06:00"},
};

// SUMPRODUCT over whole columns works the rows out one by one up to the last row that holds a
// value, and the empty rows after it once: a cell that holds only a format, in the sheet's last
// row, changes neither the result nor the work; a value far down the column makes every row up to
// it count.
TEST(FormulaReferences, WholeColumnsAreWorkedOutToTheLastValue)
{
    Worksheet ws;
    for (int r = 1; r <= 5; ++r) {
        ws.SetNumber(r, 1, r);
        ws.SetNumber(r, 2, 10 * r);
    }
    ws.SetEntry(1, 4, "=SUMPRODUCT((A:A>2)*B:B)");
    auto placesFor = [&ws] {
        ws.Recalc();
        const uint64_t before = ws.PlacesWorked();
        EXPECT_EQ(ws.Text(1, 4), "120");
        return ws.PlacesWorked() - before;
    };
    const uint64_t plain = placesFor();
    EXPECT_LE(plain, 10u);
    CellFormat bold;
    bold.bold = true;
    ws.SetFormat(kMaxRows, 1, bold);
    ws.SetFormat(kMaxRows, 2, bold);
    EXPECT_EQ(placesFor(), plain);
    ws.SetNumber(200, 2, 0);
    const uint64_t down = placesFor();
    EXPECT_GE(down, 200u);
    EXPECT_LE(down, 210u);
}

// OFFSET reaches the sheet's last row and column and takes whole columns and rows; one step past
// them is #REF!.
TEST(FormulaReferences, OffsetReachesTheLastRowAndWholeLines)
{
    Worksheet ws;
    for (int r = 1; r <= 4; ++r) {
        ws.SetNumber(r, 1, r);
        ws.SetNumber(r, 2, 10 * r);
        ws.SetNumber(r, 3, 100 * r);
    }
    ws.SetNumber(kMaxRows, 1, 7);
    ws.SetNumber(kMaxRows - 1, 2, 5);
    ws.SetNumber(kMaxRows, 2, 9);
    ws.SetNumber(1, kMaxCols, 3);
    ws.SetNumber(2, kMaxCols - 1, 2);
    const struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"SUM(OFFSET(A:A,0,1))", "114"},
        {"SUM(OFFSET(A:B,0,1))", "1114"},
        {"SUM(OFFSET($A:$A,0,2))", "1000"},
        {"SUM(OFFSET(A:A,1,0))", "#REF!"},
        {"SUM(OFFSET(A:A,0,-1))", "#REF!"},
        {"OFFSET(A16384,0,0)", "7"},
        {"OFFSET(A16383,1,1)", "9"},
        {"OFFSET(A1,16383,0)", "7"},
        {"OFFSET(A1,16384,0)", "#REF!"},
        {"OFFSET(A16384,1,0)", "#REF!"},
        {"SUM(OFFSET(B16380,0,0,5,1))", "14"},
        {"SUM(OFFSET(B16380,0,0,6,1))", "#REF!"},
        {"SUM(OFFSET(A16384,-16383,0,16384,1))", "17"},
        {"SUM(OFFSET(1:1,1,0))", "224"},
        {"SUM(OFFSET(1:2,0,0))", "338"},
        {"SUM(OFFSET(1:1,-1,0))", "#REF!"},
        {"OFFSET(IV1,0,0)", "3"},
        {"OFFSET(A1,0,255)", "3"},
        {"OFFSET(A1,0,256)", "#REF!"},
        {"SUM(OFFSET(IU1,0,0,2,2))", "5"},
        {"SUM(OFFSET(IU1,0,0,2,3))", "#REF!"},
        {"ROWS(OFFSET(A:A,0,3))", "16384"},
        {"SUMPRODUCT(OFFSET(A:A,0,1)*1)", "114"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int row = 20 + static_cast<int>(i);
        ws.SetEntry(row, 6, std::string("=") + cases[i].formula);
        EXPECT_EQ(ShownAt(ws, row, 6), cases[i].shown) << "=" << cases[i].formula;
    }
}

// A range ended by a function follows inserted and deleted rows as any reference does.
TEST(FormulaReferences, RangesEndedByAFunctionFollowInsertedRows)
{
    Worksheet ws;
    for (int r = 1; r <= 8; ++r)
        ws.SetNumber(r, 1, r);
    ws.SetEntry(10, 3, "=SUM(A1:INDEX(A1:A8,3))");
    ws.SetEntry(11, 3, "=SUM(INDEX(A1:A8,2):A5)");
    ws.InsertRows(3, 1);
    EXPECT_EQ(ws.Entry(11, 3), "=SUM(A1:INDEX(A1:A9,3))");
    EXPECT_EQ(ws.Entry(12, 3), "=SUM(INDEX(A1:A9,2):A6)");
    EXPECT_EQ(ws.Text(11, 3), "3");
    EXPECT_EQ(ws.Text(12, 3), "14");
    // Row 1 deleted: the first range's first cell is gone; the other's range moves up, its place
    // (a number) stays.
    ws.DeleteRows(1, 1);
    EXPECT_EQ(ws.Text(10, 3), "#REF!");
    EXPECT_EQ(ws.Entry(11, 3), "=SUM(INDEX(A1:A8,2):A5)");
    EXPECT_EQ(ws.Text(11, 3), "12");
}

const std::vector<const std::vector<RefCase>*> kTables = {&kReferences, &kAreas,          &kArrays,         &kShapes,
                                                         &kIntersections, &kUnions,    &kEmptyCriterion, &kErrorsAndTexts,
                                                         &kFormats,       &kReferenceFunctions};

TEST(FormulaReferences, FunctionsGiveReferences) { ExpectCases(kReferences); }
TEST(FormulaReferences, IndexTakesAnAreaNumber) { ExpectCases(kAreas); }
TEST(FormulaReferences, SumproductWorksExpressionsPlaceByPlace) { ExpectCases(kArrays); }
TEST(FormulaReferences, ElementWiseIfHasTheShapeOfTestAndBranches) { ExpectCases(kShapes); }
TEST(FormulaReferences, AnEmptyCriterionCellStandsForZero) { ExpectCases(kEmptyCriterion); }
TEST(FormulaReferences, ReferenceAndLookupFunctions) { ExpectCases(kReferenceFunctions); }

// References the sheet cannot hold: past its last row or column (in the larger grid other
// programs write, up to XFD1048576), into another workbook or over several sheets, after a
// sheet's name or not. Each is read whole and is none of the references the sheet holds; whole
// rows and columns within the sheet are not among them. Generated cells are beyond exactly where
// their row passes 16,384 or their column IV.
TEST(FormulaReferences, ReferencesTheSheetCannotHoldAreReadWhole)
{
    const struct {
        const char* text;
        size_t length; // 0: none
        ForeignKind kind = ForeignKind::Beyond;
    } cases[] = {
        {"A100000", 7},
        {"A1:A100000+1", 10},
        {"$IW$3", 5},
        {"XFD1048576", 10},
        {"1:20000", 7},
        {"A:IW", 4},
        {"Sheet2!A100000", 14},
        {"'My sheet'!B20000:C20001", 24},
        {"[1]Sheet1!A2+1", 12, ForeignKind::OtherBook},
        {"'[2]Tax rates'!B3", 17, ForeignKind::OtherBook},
        {"[1]!Total*2", 9, ForeignKind::OtherBook},
        {"[1]Jan:Mar!A1+1", 13, ForeignKind::OtherBook},
        {"Jan:'Mar 2026'!A1:A5)", 20, ForeignKind::Sheets},
        {"'Jan:Mar'!A1", 12, ForeignKind::Sheets},
        {"Jan:Feb!$B$2", 12, ForeignKind::Sheets},
        // As LibreOffice writes them: each sheet's name in quotes of its own.
        {"'Jan 2026':'Mar''s'!A1:A1)", 25, ForeignKind::Sheets},
        {"'Jan 2026':Feb!A1", 17, ForeignKind::Sheets},
        {"A1", 0},
        {"A1:B2", 0},
        {"A:A", 0},
        {"2:2", 0},
        {"IV16384", 0},
        {"Sheet1!A1", 0},
        {"'My sheet'!A1:A9", 0},
        {"LOG10(A100000)", 0},
        {"XFE1", 0},
        {"A1048577", 0},
    };
    for (const auto& c : cases) {
        const std::optional<ForeignReference> r = ForeignReferenceAt(c.text, 0);
        EXPECT_EQ(r ? r->end : 0u, c.length) << c.text;
        if (r && c.length) {
            EXPECT_EQ(r->kind, c.kind) << c.text;
        }
    }
    std::mt19937 rng(11);
    for (int i = 0; i < 500; ++i) {
        const int row = std::uniform_int_distribution<int>(1, 1048576)(rng) >> std::uniform_int_distribution<int>(0, 10)(rng);
        const int col = std::uniform_int_distribution<int>(1, 16384)(rng) >> std::uniform_int_distribution<int>(0, 7)(rng);
        const std::string ref = RefText(std::max(row, 1), std::max(col, 1));
        const bool beyond = std::max(row, 1) > kMaxRows || std::max(col, 1) > kMaxCols;
        const std::optional<ForeignReference> r = ForeignReferenceAt(ref, 0);
        EXPECT_EQ(r.has_value(), beyond) << ref;
        EXPECT_EQ(AreaAt(ref, 0).has_value(), !beyond) << ref;
        if (r) {
            EXPECT_EQ(r->end, ref.size()) << ref;
        }
    }
}

// Typed, a formula holding such a reference shows #REF! and is not the worksheet's own: saved, it
// is written for the program that opens the file to compute. Inserting and deleting lines moves
// none of those into another workbook, nor another sheet's; a defined name of such a spelling is
// the name.
TEST(FormulaReferences, FormulasOfReferencesTheSheetCannotHold)
{
    RefBook b;
    Worksheet& calc = b.sheets[0];
    for (const char* f : {"=SUM(A1:A100000)", "=ROW(A30000)", "=[1]Sheet1!A2+1", "=SUM(Jan:'Mar 2026'!A1:A5)", "=Far*2"}) {
        calc.SetEntry(1, 12, f);
        EXPECT_EQ(ShownAt(calc, 1, 12), "#REF!") << f;
        EXPECT_TRUE(calc.Uncomputable(1, 12)) << f;
        EXPECT_FALSE(calc.ComputedHere(1, 12)) << f;
        if (f[1] == 'F')
            break;
        ASSERT_TRUE(calc.DefineFormulaName("Far", "[1]Sheet1!$A$1", true));
    }
    calc.SetEntry(10, 12, "=SUM(8:8)+SUM(A:A)");
    EXPECT_EQ(ShownAt(calc, 10, 12), "380");
    EXPECT_TRUE(calc.ComputedHere(10, 12));
    calc.SetEntry(3, 12, "=[1]Calc!A2+Data!A100000+A3");
    calc.InsertRows(1, 2);
    EXPECT_EQ(calc.Entry(5, 12), "=[1]Calc!A2+Data!A100000+A5");
    calc.SetEntry(6, 12, "=SUM(ABC1)");
    EXPECT_EQ(ShownAt(calc, 6, 12), "#REF!") << "ABC1 is a cell of the larger grid";
    ASSERT_TRUE(calc.DefineName("ABC1", {3, 1, 4, 1}, true));
    EXPECT_EQ(ShownAt(calc, 6, 12), "3");
}

// A reference over several sheets follows its ends as LibreOffice's own commands make it: a sheet
// at either end renamed, it names the new name (quoted where it needs it); deleted, the end moves
// to the next sheet inwards, a span left over one sheet is a reference to that sheet, one over no
// sheet is #REF!; a sheet deleted between its ends leaves it as it is. A text that looks like one,
// and one into another workbook, stay. A value the file held for it stands after a rename.
TEST(FormulaReferences, SpansOfSheetsFollowTheirEndsRenamedAndDeleted)
{
    struct Step {
        const char* what;
        std::function<void(Workbook&, std::vector<Worksheet>&)> act;
        std::vector<const char*> formulas; // A1:A4 of Summary after the step
    };
    auto rename = [](int i, const char* name) { return [=](Workbook& b, std::vector<Worksheet>& s) { b.Rename(s[static_cast<size_t>(i)], name); }; };
    auto remove = [](int i) { return [=](Workbook& b, std::vector<Worksheet>& s) { b.Remove(s[static_cast<size_t>(i)]); }; };
    const char* start[] = {"=SUM(Jan:Mar!A1)", "=SUM(Jan:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Feb:Mar!A1)", "=\"Jan:Mar!A1\"&SUM('Jan':'Mar'!B2:B3)"};
    const std::vector<std::vector<Step>> runs = {
        {
            {"Jan renamed", rename(1, "January"),
             {"=SUM(January:Mar!A1)", "=SUM(January:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Feb:Mar!A1)", "=\"Jan:Mar!A1\"&SUM(January:Mar!B2:B3)"}},
            {"Mar renamed to a name in quotes", rename(3, "Mar's 2026"),
             {"=SUM(January:'Mar''s 2026'!A1)", "=SUM(January:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Feb:'Mar''s 2026'!A1)",
              "=\"Jan:Mar!A1\"&SUM(January:'Mar''s 2026'!B2:B3)"}},
            {"the first end deleted", remove(1),
             {"=SUM(Feb:'Mar''s 2026'!A1)", "=SUM(Feb:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Feb:'Mar''s 2026'!A1)",
              "=\"Jan:Mar!A1\"&SUM(Feb:'Mar''s 2026'!B2:B3)"}},
            {"the last end deleted", remove(3),
             {"=SUM(Feb!A1)", "=SUM(Feb:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Feb!A1)", "=\"Jan:Mar!A1\"&SUM(Feb!B2:B3)"}},
        },
        {
            {"a sheet between the ends deleted", remove(2),
             {"=SUM(Jan:Mar!A1)", "=SUM(Jan:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Mar!A1)", "=\"Jan:Mar!A1\"&SUM('Jan':'Mar'!B2:B3)"}},
            {"Jan deleted", remove(1),
             {"=SUM(Mar!A1)", "=SUM(Mar:Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(Mar!A1)", "=\"Jan:Mar!A1\"&SUM(Mar!B2:B3)"}},
            {"Mar deleted", remove(3), {"=SUM(#REF!)", "=SUM(Apr!A1)+COUNT([1]Jan:Mar!A1)", "=SUM(#REF!)", "=\"Jan:Mar!A1\"&SUM(#REF!)"}},
        },
    };
    for (const std::vector<Step>& run : runs) {
        std::vector<Worksheet> sheets(5);
        Workbook book;
        const char* names[] = {"Summary", "Jan", "Feb", "Mar", "Apr"};
        for (size_t i = 0; i < sheets.size(); ++i) {
            sheets[i].Name = names[i];
            sheets[i].SetNumber(1, 1, static_cast<double>(i));
            book.Insert(sheets[i]);
        }
        for (int r = 0; r < 4; ++r)
            sheets[0].SetEntry(r + 1, 1, start[r]);
        ASSERT_TRUE(sheets[0].DefineFormulaName("Q1", "SUM(Jan:Mar!A1)", true));
        sheets[0].SetHeldValue(1, 1, Value::Num(6));
        EXPECT_EQ(ShownAt(sheets[0], 1, 1), "6");
        for (const Step& step : run) {
            step.act(book, sheets);
            for (int r = 0; r < 4; ++r)
                EXPECT_EQ(sheets[0].Entry(r + 1, 1), step.formulas[static_cast<size_t>(r)]) << step.what;
            EXPECT_EQ("=" + sheets[0].Names().find({true, "Q1"})->second.formula, step.formulas[0]) << step.what;
            if (std::string(step.what) == "Jan renamed") {
                EXPECT_EQ(ShownAt(sheets[0], 1, 1), "6") << "the value held stands";
            }
        }
    }
}

// A reference reaching past the sheet's last row or column follows inserted and deleted rows and
// columns by the one rule of every reference, on the larger grid it lies on: generated references
// (cells, ranges, whole rows and columns, within the sheet and past it, on the formula's own sheet
// and named with it from another) after generated insertions and deletions are what that rule
// makes of them. A value held for such a formula stands while its cells only moved with their rows.
TEST(FormulaReferences, ReferencesPastTheSheetFollowInsertedAndDeletedLines)
{
    std::mt19937 rng(127);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // A line's number on a grid of `limit` lines, or one side of a range, once `count` lines from
    // `at` on are inserted (count > 0) or deleted; nothing where no line is left.
    auto moved = [](int l, int h, int at, int count, int limit) -> std::optional<std::pair<int, int>> {
        if (count > 0) {
            l = l >= at ? l + count : l;
            h = h >= at ? h + count : h;
            if (l > limit)
                return std::nullopt;
            return std::make_pair(l, std::min(h, limit));
        }
        const int end = at - count; // the first line after the deleted ones
        const int nl = l < at ? l : l >= end ? l + count : at, nh = h < at ? h : h >= end ? h + count : at - 1;
        if (nl > nh)
            return std::nullopt;
        return std::make_pair(nl, nh);
    };
    int beyond = 0, within = 0;
    for (int i = 0; i < 400; ++i) {
        std::vector<Worksheet> sheets(2);
        Workbook book;
        sheets[0].Name = "Calc";
        sheets[1].Name = "Other";
        for (Worksheet& s : sheets)
            book.Insert(s);
        // The reference: its kind, and its lines on either side.
        const int kind = pick(0, 3); // a cell, a range, whole rows, whole columns
        const bool wideRows = pick(0, 1), wideCols = pick(0, 3) == 0;
        const int rowLimit = wideRows ? static_cast<int>(kWideRows) : kMaxRows, colLimit = wideCols ? static_cast<int>(kWideCols) : kMaxCols;
        int r1 = pick(2, rowLimit), r2 = kind == 0 ? r1 : pick(r1, rowLimit);
        int c1 = pick(2, colLimit), c2 = kind == 0 ? c1 : pick(c1, colLimit);
        if (kind == 2 || kind == 3)
            pick(0, 1) ? (r2 = r1) : (r1 = std::max(2, r1 / 1000), 0);
        auto side = [&](int r, int c) {
            return kind == 2 ? std::to_string(r) : kind == 3 ? ColumnName(c) : ColumnName(c) + std::to_string(r);
        };
        const std::string ref = kind == 0 ? side(r1, c1) : side(r1, c1) + ":" + side(r2, c2);
        const bool past = (kind != 3 && r2 > kMaxRows) || (kind != 2 && c2 > kMaxCols);
        (past ? beyond : within) += 1;
        sheets[0].SetEntry(1, 1, "=SUM(" + ref + ")");
        sheets[1].SetEntry(1, 1, "=SUM(Calc!" + ref + ")");
        // Lines inserted or deleted from the second on, so that the formula's own cell stays.
        const bool rows = pick(0, 1);
        const int at = pick(2, rows ? kMaxRows : kMaxCols), count = pick(0, 1) ? pick(1, 40) : -pick(1, 40);
        const bool moves = rows ? kind != 3 : kind != 2;
        std::string expected = ref;
        if (moves) {
            const bool wide = rows ? (kind == 2 ? r2 > kMaxRows : past) : (kind == 3 ? c2 > kMaxCols : past);
            const int limit = rows ? (wide ? static_cast<int>(kWideRows) : kMaxRows) : (wide ? static_cast<int>(kWideCols) : kMaxCols);
            const std::optional<std::pair<int, int>> m = rows ? moved(r1, r2, at, count, limit) : moved(c1, c2, at, count, limit);
            if (!m || (kind == 0 && m->second != m->first))
                expected = "#REF!";
            else if (rows)
                expected = kind == 0 ? side(m->first, c1) : side(m->first, c1) + ":" + side(m->second, c2);
            else
                expected = kind == 0 ? side(r1, m->first) : side(r1, m->first) + ":" + side(r2, m->second);
        }
        if (count > 0) {
            if (!(rows ? sheets[0].InsertRows(at, count) : sheets[0].InsertCols(at, count)).ok())
                continue;
        } else {
            if (!(rows ? sheets[0].DeleteRows(at, -count) : sheets[0].DeleteCols(at, -count)).ok())
                continue;
        }
        const std::string what = std::string(count > 0 ? "inserting " : "deleting ") + std::to_string(std::abs(count)) +
                                  (rows ? " rows at " : " columns at ") + std::to_string(at) + " into " + ref;
        EXPECT_EQ(sheets[0].Entry(1, 1), "=SUM(" + expected + ")") << what;
        EXPECT_EQ(sheets[1].Entry(1, 1), expected == "#REF!" ? "=SUM(#REF!)" : "=SUM(Calc!" + expected + ")") << what;
    }
    EXPECT_GT(beyond, 100);
    EXPECT_GT(within, 50);

    // SUM(A10:A100000) held 60 over 20 in A10:A12: rows 1 to 5 deleted, it is SUM(A5:A99995) and
    // its value stands, as LibreOffice's own deletion gives it; rows inserted, it moves down.
    Worksheet ws;
    for (int r = 10; r <= 12; ++r)
        ws.SetNumber(r, 1, 20);
    ws.SetEntry(20, 3, "=SUM(A10:A100000)");
    ws.SetHeldValue(20, 3, Value::Num(60));
    EXPECT_EQ(ShownAt(ws, 20, 3), "60");
    ASSERT_TRUE(ws.DeleteRows(1, 5).ok());
    EXPECT_EQ(ws.Entry(15, 3), "=SUM(A5:A99995)");
    EXPECT_EQ(ShownAt(ws, 15, 3), "60");
    ASSERT_TRUE(ws.InsertRows(2, 3).ok());
    EXPECT_EQ(ws.Entry(18, 3), "=SUM(A8:A99998)");
    EXPECT_EQ(ShownAt(ws, 18, 3), "60");
    ws.SetNumber(9, 1, 5); // a cell it reads changes
    EXPECT_EQ(ShownAt(ws, 18, 3), "#REF!");
}

// SUBTOTAL's code is checked as the figure it is, then made whole: generated codes from the
// smallest to the largest figures a formula holds give a total exactly where the whole part is 1
// to 11 or 101 to 111, and #VALUE! everywhere else.
TEST(FormulaReferences, SubtotalChecksItsCodeBeforeMakingItWhole)
{
    Worksheet ws;
    for (int r = 1; r <= 3; ++r)
        ws.SetNumber(r, 1, r);
    std::mt19937 rng(7);
    std::vector<double> codes = {1e300, -1e300, 1e20, 2147483648.0, -2147483649.0, 4294967297.0, 101, 111.999, 112, 100.5, 11.9, 0.999};
    for (int i = 0; i < 200; ++i)
        codes.push_back(std::uniform_real_distribution<double>(-50, 250)(rng));
    for (int i = 0; i < 50; ++i)
        codes.push_back(std::ldexp(1.0, std::uniform_int_distribution<int>(4, 1000)(rng)) * (i % 2 ? -1 : 1));
    for (const double code : codes) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", code);
        ws.SetEntry(1, 3, std::string("=SUBTOTAL(") + text + ",A1:A3)");
        const double whole = std::trunc(code);
        const bool valid = (whole >= 1 && whole <= 11) || (whole >= 101 && whole <= 111);
        const Value v = ws.ValueAt(1, 3);
        if (valid) {
            EXPECT_EQ(v.kind, Value::Number) << text;
        } else {
            EXPECT_EQ(v.text, "#VALUE!") << text;
        }
    }
}

// SUBTOTAL of 101 to 111 leaves the hidden rows out, 1 to 11 takes them; a cell holding a
// subtotal of its own is left out, so that a grand total counts each figure once, as other
// spreadsheets count it.
TEST(FormulaReferences, SubtotalLeavesOutHiddenRows)
{
    Worksheet ws;
    for (int r = 1; r <= 6; ++r)
        ws.SetNumber(r, 1, r);
    ws.SetEntry(7, 1, "=SUBTOTAL(9,A1:A6)");
    ws.SetRowsHidden(2, 3, true);
    const std::pair<const char*, const char*> cases[] = {
        {"SUBTOTAL(109,A1:A6)", "16"}, {"SUBTOTAL(9,A1:A6)", "21"},    {"SUBTOTAL(102,A1:A6)", "4"},
        {"SUBTOTAL(104,A1:A3)", "1"},  {"SUBTOTAL(109,A1:A7)", "16"},  {"SUBTOTAL(101,A2:A3)", "#DIV/0!"},
        {"SUBTOTAL(9,A1:A7)", "21"},   {"SUBTOTAL(3,A1:A7)", "6"},     {"SUBTOTAL(9,A5:A6,A7)", "11"},
        {"SUM(A1:A7)", "42"},
    };
    for (const auto& [formula, shown] : cases) {
        ws.SetEntry(1, 3, std::string("=") + formula);
        EXPECT_EQ(ShownAt(ws, 1, 3), shown) << formula;
    }
    ws.SetRowsHidden(2, 3, false);
    ws.SetEntry(1, 3, "=SUBTOTAL(109,A1:A6)");
    EXPECT_EQ(ShownAt(ws, 1, 3), "21");
}
TEST(FormulaReferences, ARangeGivesTheCellOfTheFormulasRowOrColumn) { ExpectCases(kIntersections); }
TEST(FormulaReferences, ConditionalCountsTakeUnionsByOneRule) { ExpectCases(kUnions); }
TEST(FormulaReferences, FunctionsWantingARangePassOnAnError) { ExpectCases(kErrorsAndTexts); }
TEST(FormulaReferences, TextThroughFractionsAndSections) { ExpectCases(kFormats); }

// Cells show the same codes as TEXT does; a refused code shows the general form. Each stands in
// column L, one a row.
struct FormattedCell {
    double v;
    const char* code;
    const char* shown;
};
const FormattedCell kFormattedCells[] = {
    {5, "0;0;0;0", "5"},
    {45366, "mmm;mmm;mmm;mmm", "Mar"},
    {7, "0 0/0", "7 0/1"},
    {0.6728, "#,##0.0 ?/?", "0.6728"},
    {-0.5249, "[<=-1]0000.0?;000.##", "000.52"},
};

void PutFormattedCells(Worksheet& ws)
{
    int row = 1;
    for (const FormattedCell& c : kFormattedCells) {
        ws.SetNumber(row, 12, c.v);
        CellFormat f;
        f.numberFormat = c.code;
        ws.SetFormat(row++, 12, f);
    }
}

void ExpectFormattedCells(const Worksheet& ws)
{
    int row = 1;
    for (const FormattedCell& c : kFormattedCells)
        EXPECT_EQ(ws.Text(row++, 12), c.shown) << c.code;
}

TEST(FormulaReferences, CellsShowTheseFormats)
{
    Worksheet ws;
    PutFormattedCells(ws);
    ExpectFormattedCells(ws);
}

struct FormulaReferencesFile : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetrefs", ""};
};

// Every formula of the tables in one workbook, saved and opened again: each keeps its text and
// its value, and the formatted cells show as before.
TEST_F(FormulaReferencesFile, SavedAndOpenedAgainEveryFormulaKeepsItsTextAndValue)
{
    RefBook b;
    Worksheet& calc = b.sheets[0];
    struct Placed {
        int row, col;
        const RefCase* c;
    };
    std::vector<Placed> placed;
    int next = 0;
    for (const std::vector<RefCase>* table : kTables)
        for (const RefCase& c : *table) {
            // The cases without a cell of their own one a row from J20 on.
            auto [row, col] = PlaceOf(c, next);
            if (!c.at)
                ++next;
            for (const Placed& p : placed)
                ASSERT_FALSE(p.row == row && p.col == col) << c.formula;
            calc.SetEntry(row, col, std::string("=") + c.formula);
            placed.push_back({row, col, &c});
        }
    for (const Placed& p : placed)
        EXPECT_EQ(ShownAt(calc, p.row, p.col), p.c->shown) << "=" << p.c->formula;
    PutFormattedCells(calc);

    // As the spreadsheet window's Save and Open write and read a workbook.
    const fs::path path = dir.path() / "references.xlsx";
    ASSERT_TRUE(SaveBookFile({&b.sheets[0], &b.sheets[1]}, path, kFileXlsx));
    std::vector<Worksheet> back;
    int type = 0;
    ASSERT_TRUE(LoadBookFile(back, path, type));
    ASSERT_EQ(back.size(), 2u);
    Workbook again;
    for (Worksheet& s : back)
        again.Insert(s);
    for (const Placed& p : placed) {
        EXPECT_EQ(back[0].Formula(p.row, p.col), p.c->formula);
        EXPECT_EQ(ShownAt(back[0], p.row, p.col), p.c->shown) << "=" << p.c->formula;
    }
    ExpectFormattedCells(back[0]);
}

} // namespace
} // namespace kel::sheet
