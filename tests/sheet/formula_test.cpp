// The formula language: operators and comparisons, logical values, errors passed on, and a table
// of cases per function worked by hand on a small results sheet with texts, logical values,
// empty cells and errors in its ranges; a workbook written by another program with such
// formulas opens and shows their results, and logical results save and open again as such.
#include <gtest/gtest.h>

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "sheet/workbook.h"
#include "tests/sheet/formulacases.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

using namespace cases;

TEST(Formula, TheSheetTheCasesWorkOn)
{
    const Worksheet ws = ResultsSheet();
    EXPECT_EQ(ws.ValueAt(2, 4).kind, Value::Logical);
    EXPECT_EQ(ws.Entry(3, 4), "FALSE");
    EXPECT_EQ(ws.Text(4, 4), "TRUE");
    EXPECT_EQ(ws.TypeCode(2, 4), 3);
    EXPECT_EQ(ws.TypeCode(4, 4), 6);
    EXPECT_EQ(ws.Text(2, 5), "#DIV/0!");
    EXPECT_EQ(ws.ValueAt(4, 5).kind, Value::Error);
    EXPECT_EQ(ws.ValueAt(7, 2).kind, Value::Text);
    EXPECT_EQ(ws.ValueAt(5, 4).kind, Value::Text);
}

TEST(Formula, OperatorsComparisonsAndLogicalValues)
{
    Check({
        Num("1+2*3", 7), Num("-2^2", 4), Num("2^3^2", 64), Num("50%", 0.5), Num("TRUE+1", 2), Num("\"3\"*2", 6),
        Num("B6+1", 1),
        // & comes after + and -; the comparisons come last.
        Str("1+2&3", "33"), Str("\"a\"&1+2", "a3"), Str("A2&D2&B6", "MonTRUE"), Bool("1+2=3", true),
        Bool("1<2", true), Bool("2<=2", true), Bool("3>=4", false), Bool("1<>1", false), Bool("3>2", true),
        Bool("\"abc\"=\"ABC\"", true), Bool("\"a\"<\"B\"", true), Bool("A2<>\"mon\"", false),
        // Numbers before texts before logical values; an empty cell is 0, "" or FALSE.
        Bool("1<\"a\"", true), Bool("\"z\"<TRUE", true), Bool("B6=0", true), Bool("B6=\"\"", true),
        Bool("B6=FALSE", true), Bool("0.1+0.2=0.3", true), Bool("B7=7", false),
        Bool("TRUE", true), Bool("false", false), Bool("D2", true), Bool("D4=D2", true),
        Str("\"say \"&TRUE", "say TRUE"),
        // Errors are values that pass on; the left operand's comes first.
        Err("1/0", "#DIV/0!"), Err("E2+1", "#DIV/0!"), Err("E2=1", "#DIV/0!"), Err("E4&\"a\"", "#N/A"),
        Err("\"x\"*2", "#VALUE!"), Err("\"x\"*(1/0)", "#VALUE!"), Err("-E4", "#N/A"), Err("E4%", "#N/A"),
        Err("#N/A", "#N/A"), Err("#ref!+1", "#REF!"), Err("A1:A3+1", "#VALUE!"),
        Err("0^0", "#NUM!"), Err("0^-1", "#DIV/0!"), Err("(-8)^(1/3)", "#NUM!"), Err("10^400", "#NUM!"),
        Err("1E308*10", "#NUM!"), Err("Nowhere", "#NAME?"), Err("FOO(1)", "#NAME?"),
        // What is no formula at all.
        Err("1+", "#NAME?"), Err("(1", "#NAME?"), Err("1 2", "#NAME?"), Err("IF(1,2", "#NAME?"),
        Err("#WHAT", "#NAME?"), Err("1<>", "#NAME?"), Err("IFERROR((1,2)", "#NAME?"),
    });
}

TEST(Formula, SumsAndStatisticsLeaveOutTextsLogicalValuesAndEmptyCellsOfRanges)
{
    Check({
        // B2:B7 holds 12.5, -4, "off", empty, 20 and the text "7".
        Num("SUM(B2:B7)", 28.5), Num("SUM(B7)", 0), Num("SUM(\"7\",1)", 8), Num("SUM(TRUE,1)", 2),
        Num("SUM(D2:D3)", 0), Num("SUM(1,,2)", 3), Num("SUM(B2:B3,10)", 18.5), Err("SUM(\"x\")", "#VALUE!"),
        Err("SUM(E2:E3)", "#DIV/0!"), Err("SUM(B2,E4)", "#N/A"), Err("SUM()", "#VALUE!"),
        Num("AVERAGE(B2:B7)", 9.5), Num("AVERAGE(1,,2)", 1), Err("AVERAGE(B6)", "#DIV/0!"),
        Err("AVERAGE(A1:A7)", "#DIV/0!"), Err("AVERAGE(C2:E3)", "#DIV/0!"),
        Num("MIN(B2:B7)", -4), Num("MAX(B2:B7)", 20), Num("MAX(A1:A7)", 0), Num("MIN(C2:C7,-1)", -1),
        Err("MIN(E2:E3)", "#DIV/0!"), Err("MAX()", "#VALUE!"),
        Num("MEDIAN(B2:B7)", 12.5), Num("MEDIAN(1,2,3,10)", 2.5), Num("MEDIAN(C2:C7)", 90),
        Err("MEDIAN(A1:A3)", "#NUM!"), Err("MEDIAN(1,E4)", "#N/A"),
        // 12.5, -4, 20: mean 9.5, squared deviations 9 + 182.25 + 110.25 = 301.5.
        Num("VAR(B2:B7)", 150.75), Num("VARP(B2:B7)", 100.5), Num("STDEV(B2:B7)", std::sqrt(150.75)),
        Num("STDEVP(B2:B7)", std::sqrt(100.5)), Num("STDEV(2,4,6)", 2), Num("VARP(5)", 0), Num("STDEVP(5)", 0),
        Err("STDEV(5)", "#DIV/0!"), Err("VAR(A1:A7)", "#DIV/0!"), Err("VARP(A1:A7)", "#DIV/0!"),
        Err("VAR(1,\"x\")", "#VALUE!"), Err("STDEVP(E2:E3)", "#DIV/0!"), Err("VARP()", "#VALUE!"),
        // 12.5*100 - 4*80 + 20*120; "off", the empty cell and the text "7" count 0.
        Num("SUMPRODUCT(B2:B7,C2:C7)", 3330), Num("SUMPRODUCT(C2:C3)", 180), Num("SUMPRODUCT(2,3)", 6),
        Num("SUMPRODUCT(D2:D3,C2:C3)", 0), Err("SUMPRODUCT(B2:B3,C2:C4)", "#VALUE!"),
        Err("SUMPRODUCT(C2:C3,E2:E3)", "#DIV/0!"), Err("SUMPRODUCT()", "#VALUE!"),
    });
}

TEST(Formula, CountsOfNumbersValuesAndBlanks)
{
    Check({
        Num("COUNT(B2:B7)", 3), Num("COUNT(A1:A7)", 0), Num("COUNT(1,\"2\",\"x\",TRUE)", 3),
        Num("COUNT(E2:E3)", 1), Num("COUNT(E4,1)", 1), Num("COUNT(D2:D7)", 1), Err("COUNT()", "#VALUE!"),
        // D5 shows an empty text and counts as a value; D6 is empty.
        Num("COUNTA(B2:B7)", 5), Num("COUNTA(D2:D7)", 5), Num("COUNTA(E2:E7)", 3), Num("COUNTA(1,\"\")", 2),
        Num("COUNTA(B6)", 0), Err("COUNTA()", "#VALUE!"),
        Num("COUNTBLANK(B2:B7)", 1), Num("COUNTBLANK(D2:D7)", 2), Num("COUNTBLANK(E5:E7)", 3),
        Err("COUNTBLANK(5)", "#VALUE!"), Err("COUNTBLANK(B2:B3,C2:C3)", "#VALUE!"),
    });
}

TEST(Formula, ConditionalCountsAndSums)
{
    Check({
        Num("COUNTIF(B2:B7,\">0\")", 2), Num("COUNTIF(C2:C7,\">=90\")", 3), Num("COUNTIF(C2:C7,\"<>80\")", 5),
        Num("COUNTIF(C2:C7,80)", 1), Num("COUNTIF(C2:C7,\"<90\")", 2), Num("COUNTIF(C2:C7,\"=1E2\")", 1),
        // A number written as text is that number to an equality, to nothing else.
        Num("COUNTIF(B2:B7,7)", 1), Num("COUNTIF(B2:B7,\">5\")", 2),
        // Texts without regard to letter case, with * and ? and ~.
        Num("COUNTIF(A2:A7,\"t*\")", 2), Num("COUNTIF(A2:A7,\"?ED\")", 1), Num("COUNTIF(A2:A7,\"<>mon\")", 5),
        Num("COUNTIF(A2:A7,\"mon\")", 1), Num("COUNTIF(A2:A7,\">s\")", 4), Num("COUNTIF(A2:A7,\"*\")", 6),
        Num("COUNTIF(A1:A7,\"~*\")", 0),
        // Empty cells: "" also takes empty texts, "=" only empty cells, "<>" every other cell.
        Num("COUNTIF(B2:B7,\"\")", 1), Num("COUNTIF(D2:D7,\"\")", 2), Num("COUNTIF(D2:D7,\"=\")", 1),
        Num("COUNTIF(D2:D7,\"<>\")", 5),
        Num("COUNTIF(D2:D7,TRUE)", 2), Num("COUNTIF(D2:D7,\"false\")", 1), Num("COUNTIF(E2:E7,\"#N/A\")", 1),
        Num("COUNTIF(E2:E7,\"<>5\")", 5), Err("COUNTIF(B2:B7,E2)", "#DIV/0!"),
        Err("COUNTIF(5,\">0\")", "#VALUE!"), Err("COUNTIF(B2:B7)", "#VALUE!"), Err("COUNTIF(B2:B7,1,2)", "#VALUE!"),
        Num("SUMIF(B2:B7,\">0\",C2:C7)", 220), Num("SUMIF(B2:B7,\">0\")", 32.5), Num("SUMIF(A2:A7,\"T*\",C2)", 200),
        Num("SUMIF(A2:A7,\"Tue\",E2:E7)", 5), Num("SUMIF(A2:A7,\"Sun\",C2:C7)", 0), Num("SUMIF(A2:A7,\"Wed\",B2:B7)", 0),
        Err("SUMIF(A2:A7,\"Mon\",E2:E7)", "#DIV/0!"), Err("SUMIF(A2:A7,\"Mon\",5)", "#VALUE!"),
        Err("SUMIF(A2:A7)", "#VALUE!"),
        Num("AVERAGEIF(B2:B7,\">0\")", 16.25), Num("AVERAGEIF(A2:A7,\"T*\",C2:C7)", 100),
        Err("AVERAGEIF(C2:C7,\">1000\")", "#DIV/0!"), Err("AVERAGEIF(A2:A7,\"Wed\",B2:B7)", "#DIV/0!"),
        Err("AVERAGEIF(C2:C7)", "#VALUE!"),
    });
}

// A text that typing would read as a number is that number to VALUE and to the operators: the
// same reader, dates and times in the user's order of day and month included.
TEST(Formula, TextsAreTheNumbersTypingThemGives)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const double t1345 = (13 * 3600 + 45 * 60) / 86400.0;
    const struct {
        const char* text;
        bool number;
        double value;
        const char* code; // the format typing it gives the cell
    } cases[] = {
        {"2024-03-15", true, 45366, "yyyy-mm-dd"},   {"3/15/2024", true, 45366, "m/d/yyyy"},
        {"13:45", true, t1345, "h:mm"},               {"2024-03-15 13:45", true, 45366 + t1345, "yyyy-mm-dd h:mm"},
        {"1:45 PM", true, t1345, "h:mm AM/PM"},       {"1 1/2", true, 1.5, "# ?/?"},
        {"0 3/4", true, 0.75, "# ?/?"},               {"-1 1/2", true, -1.5, "# ?/?"},
        {"1 3/2", true, 2.5, "# ?/?"},                {"2 7/16", true, 2.4375, "# ?\?/?\?"},
        {"(5)", true, -5, ""},                        {"( 5 )", true, -5, ""},
        {"($1,234.50)", true, -1234.5, "$#,##0.00"},  {"$-4", true, -4, "$#,##0"},
        {"-$4", true, -4, "$#,##0"},                  {"1,250", true, 1250, ""},
        {"15%", true, 0.15, "0%"},                    {"15/3/2024", false, 0, ""},
        {"(-5)", false, 0, ""},                       {"-(5)", false, 0, ""},
        {"(5%)", false, 0, ""},                       {"1 1/0", false, 0, ""},
        {"$1 1/2", false, 0, ""},                     {"1.5 1/2", false, 0, ""},
        {"1,234 1/2", false, 0, ""},                  {"1 1/2%", false, 0, ""},
        {"3:2", false, 0, ""},                        {"win", false, 0, ""},
        {"15-Mar-2024", true, 45366, "d-mmm-yyyy"},   {"15 March 2024 13:45", true, 45366 + t1345, "d-mmm-yyyy h:mm"},
        {"1-2", false, 0, ""},                        {"1.2.3", false, 0, ""},
        {"12 1/2 in", false, 0, ""},
        // A month's name first; a word alone, or with more after the date, stays a text.
        {"Mar 15, 2024", true, 45366, "d-mmm-yyyy"},  {"March 15, 2024", true, 45366, "d-mmm-yyyy"},
        {"Mar-2024", true, 45352, "mmm-yyyy"},        {" sept 16 2024 13:45", true, 45551 + t1345, "d-mmm-yyyy h:mm"},
        {"March", false, 0, ""},                      {"May", false, 0, ""},
        {"Dec", false, 0, ""},                        {"Mar 15 units", false, 0, ""},
        {"Jan total", false, 0, ""},                  {"Marc 15, 2024", false, 0, ""},
        // A comma stands before exactly three digits of the whole part.
        {"1234,567", true, 1234567, ""},              {"1,234,567.5", true, 1234567.5, ""},
        {"1,234e2", true, 123400, ""},                {"1,2,3", false, 0, ""},
        {"1,23", false, 0, ""},                       {"12,345,6", false, 0, ""},
        {"1,2345", false, 0, ""},                     {"1.5,000", false, 0, ""},
        // A fraction's places are as many as its denominator's digits, up to five.
        {"1 1/1000", true, 1.001, "# ???\?/???\?"},     {"9 9/99999", true, 9 + 9 / 99999.0, "# ????\?/????\?"},
        {"1 1/123456", true, 1 + 1 / 123456.0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Worksheet ws;
        ws.SetEntry(1, 1, c.text);
        ws.SetText(1, 2, c.text);
        ws.SetFormula(2, 1, "VALUE(B1)");
        ws.SetFormula(2, 2, "B1+0");
        ws.SetFormula(2, 3, "-B1");
        const Value typed = ws.ValueAt(1, 1);
        if (!c.number) {
            EXPECT_EQ(typed.kind, Value::Text);
            for (int col = 1; col <= 3; ++col)
                EXPECT_EQ(ws.Text(2, col), "#VALUE!") << col;
            continue;
        }
        ASSERT_EQ(typed.kind, Value::Number);
        EXPECT_DOUBLE_EQ(typed.number, c.value);
        EXPECT_EQ(ws.Format(1, 1).numberFormat, c.code);
        EXPECT_DOUBLE_EQ(ws.ValueAt(2, 1).number, c.value) << ws.Text(2, 1);
        EXPECT_DOUBLE_EQ(ws.ValueAt(2, 2).number, c.value) << ws.Text(2, 2);
        EXPECT_DOUBLE_EQ(ws.ValueAt(2, 3).number, -c.value) << ws.Text(2, 3);
    }
    // The figure a fraction typed shows: the fraction in its lowest terms; a denominator of more
    // than five digits, the decimals.
    const std::pair<const char*, const char*> shown[] = {
        {"1 1/1000", "1    1/1000"}, {"0 7/1000", "    7/1000"}, {"9 9/99999", "9     1/11111"},
        {"2 3/4567", "2    3/4567"}, {"1 1/123456", "1.00000810005184"},
    };
    for (const auto& [typed, text] : shown) {
        Worksheet ws;
        ws.SetEntry(1, 1, typed);
        EXPECT_EQ(ws.Text(1, 1), text) << typed;
    }
    Check({Num("-\"Mar 15, 2024\"", -45366), Num("VALUE(\"March 15, 2024\")", 45366), Num("VALUE(\"Mar-2024\")", 45352),
           Err("VALUE(\"1,2,3\")", "#VALUE!"), Num("VALUE(\"1234,567\")", 1234567), Err("VALUE(\"Jan total\")", "#VALUE!")});
    // A day and a month alone are of the current year (in the user's order); "1-2" is no date to any reader.
    Check({Num("VALUE(\"3/4\")-DATE(YEAR(TODAY()),3,4)", 0), Num("\"1/2\"-DATE(YEAR(TODAY()),1,2)", 0),
           Num("VALUE(\"15-Mar\")-DATE(YEAR(TODAY()),3,15)", 0), Err("DATEVALUE(\"1-2\")", "#VALUE!"),
           Err("MINUTE(\"1-2\")", "#VALUE!")});
    // The user's order of day and month decides which of two such dates is one.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Check({Num("VALUE(\"15/3/2024\")", 45366), Err("VALUE(\"3/15/2024\")", "#VALUE!"), Num("\"15/03/2024\"-\"1/3/2024\"", 14)});
    QLocale::setDefault(before);
    // The time of a date and time is exact, not what is left of the serial once the day is taken.
    Check({Num("TIMEVALUE(\"2024-03-15 13:45\")", t1345), Num("TIMEVALUE(\"2024-03-15 13:45:30\")", (13 * 3600 + 45 * 60 + 30) / 86400.0),
           Num("\"2024-03-15\"+1", 45367), Num("\"1 1/2\"*2", 3), Num("\"(5)\"+0", -5), Num("-\"13:45\"", -t1345)});
}

// Parentheses around a reference or a range leave it a reference: a function takes the cells'
// numbers, leaving out their texts, as it does without them.
TEST(Formula, AReferenceInParenthesesStaysAReference)
{
    // B2:B7 holds 12.5, -4, "off", 20, nothing and the text "7"; C2 100, C3 80.
    Check({
        Num("SUM((B4))", 0), Num("SUM(B4)", 0), Num("SUM((B2:B5))", 28.5), Num("SUM(((B2:B5)),1)", 29.5),
        Num("SUM( ( B2 ) )", 12.5), Num("PRODUCT(C2:C3,(B4),(B2))", 100000), Num("COUNT((B2:B7))", 3),
        Num("COUNTIF((B2:B7),\">0\")", 2), Num("AVERAGE((B2:B7),(C2))", 32.125), Num("(B2)+1", 13.5),
        Num("-(B2)", -12.5), Num("((C2))*2", 200), Str("(A2)&\"!\"", "Mon!"), Err("(B4)+1", "#VALUE!"),
        Err("(B2:B3)+1", "#VALUE!"), Err("SUM((B2)", "#NAME?"), Err("SUM((B2:))", "#REF!"),
    });
}

// References in parentheses separated by commas are a union: wherever a function takes references
// it takes each area's cells; where one value is wanted a union is #VALUE!, and so is it where a
// function needs a range of one shape (a range summed, lookups, products of ranges). Anything but
// references in the list is no formula.
TEST(Formula, UnionsInParentheses)
{
    // B2:B7 12.5, -4, "off", 20, nothing, the text "7"; C2:C3 100, 80; C4 empty; D2:D4 TRUE,
    // FALSE, TRUE; E2 #DIV/0!; G1:G4 0, 10, 20, 30; H1:H3 30, 20, 10.
    Check({
        Num("SUM((B2,B3))", 8.5), Num("SUM(((B2,B3),C2))", 108.5), Num("SUM((B2,(C2:C3)))", 192.5),
        Num("SUM( ( B2 , B3 ) ,1)", 9.5), Num("COUNT((B2:B7,C2:C3))", 5), Num("COUNTA((B2:B7,C2:C3))", 7),
        Num("COUNTBLANK((B2:B7,C4))", 2), Num("AVERAGE((B2,B5))", 16.25), Num("MIN((B2:B3,C2))", -4),
        Num("MAX((B2:B3,C2))", 100), Num("VAR((B2),(B2,B3,B5))", 102.75), Num("STDEV((G1:G4,H1))", std::sqrt(170.0)),
        Num("MEDIAN((G1:G4,H1:H3))", 20), Num("PRODUCT((C2,C3))", 8000), Num("LARGE((G1:G4,H1:H3),2)", 30),
        Num("SMALL((G1:G4,H1:H3),3)", 10), Num("RANK(20,(G1:G4,H1:H3))", 3), Num("RANK(20,(G1:G4,H1:H3),1)", 4),
        Num("COUNTIF((B2:B5,C2:C3),\">0\")", 4), Num("SUMIF((B2:B5,C2:C3),\">50\")", 180),
        Num("AVERAGEIF((B2:B5,C2),\">0\")", 132.5 / 3), Bool("AND((D2,D3))", false), Bool("OR((D3,D4))", true),
        Num("INDEX((C2:C3,G1:G4),2)", 80), Num("COUNT((B2,E2))", 1), Err("SUM((B2,E2))", "#DIV/0!"),
        Err("(B2,B3)", "#VALUE!"), Err("(B2,B3)+1", "#VALUE!"), Err("LEN((A2,A3))", "#VALUE!"),
        Bool("ISERROR((B2,B3))", true), Str("IFERROR((B2,B3),\"u\")", "u"), Err("SUMPRODUCT((C2,C3))", "#VALUE!"),
        Err("SUMIF((B2,B3),\">0\",C2:C3)", "#VALUE!"), Err("SUMIF(B2:B3,\">0\",(C2,C3))", "#VALUE!"),
        Err("COUNTIFS((B2,B3),\">0\")", "#VALUE!"), Err("COUNTIFS((B2,B3),\">0\",C2:C3,\">0\")", "#VALUE!"),
        Err("SUMIFS(C2:C3,(B2,B3),\">0\")", "#VALUE!"), Err("MATCH(80,(C2,C3),0)", "#VALUE!"),
        Err("VLOOKUP(80,(C2,C3),1,FALSE)", "#VALUE!"), Err("CORREL((B2,B3),(C2,C3))", "#VALUE!"),
        Err("SUM((B2,#REF!))", "#REF!"), Err("SUM((B2,Nowhere!A1))", "#REF!"), Err("SUM((B2,1))", "#NAME?"),
        Err("SUM((B2,))", "#NAME?"), Err("SUM((B2,\"x\"))", "#NAME?"),
    });
    // The references of a union follow inserted and deleted rows; one deleted leaves #REF!.
    Worksheet ws;
    for (int r = 1; r <= 5; ++r)
        ws.SetNumber(r, 1, r);
    ws.SetEntry(1, 2, "=SUM((A1,A5),A3)");
    ws.InsertRows(2, 1);
    EXPECT_EQ(ws.Entry(1, 2), "=SUM((A1,A6),A4)");
    EXPECT_EQ(ws.Text(1, 2), "9");
    ws.DeleteRows(6, 1);
    EXPECT_EQ(ws.Text(1, 2), "#REF!");
}

TEST(Formula, LogicalFunctions)
{
    Check({
        Str("IF(B2>0,\"win\",\"loss\")", "win"), Str("IF(B3>0,\"win\",\"loss\")", "loss"), Bool("IF(B3>0,\"win\")", false),
        Num("IF(1,,2)", 0), Num("IF(0,1,)", 0), Num("IF(\"TRUE\",1,2)", 1), Num("IF(B6,1,2)", 2), Num("IF(0,1/0,3)", 3),
        Num("IF(D2,C2,C3)", 100), Nothing("IF(TRUE,B6)"), Err("IF(E2,1,2)", "#DIV/0!"), Err("IF(\"x\",1,2)", "#VALUE!"),
        Err("IF(1,E4,2)", "#N/A"), Err("IF(C2:C3,1,2)", "#VALUE!"), Err("IF(1)", "#VALUE!"), Err("IF(1,2,3,4)", "#VALUE!"),
        Bool("AND(TRUE,1)", true), Bool("AND(D2:D3)", false), Bool("AND(D2,D4)", true), Bool("AND(\"true\",2)", true),
        Bool("AND(D2:D7)", false), Bool("AND(D2,A2:A7)", true), Err("AND(A2:A3)", "#VALUE!"), Err("AND(D2,E2)", "#DIV/0!"),
        Err("AND(\"x\")", "#VALUE!"), Err("AND(B6)", "#VALUE!"), Err("AND()", "#VALUE!"),
        Bool("OR(D2:D7)", true), Bool("OR(0,FALSE)", false), Bool("OR(B2<0,B3<0)", true), Err("OR(E4,TRUE)", "#N/A"),
        Err("OR()", "#VALUE!"),
        Bool("NOT(0)", true), Bool("NOT(B6)", true), Bool("NOT(D3)", true), Bool("NOT(12.5)", false),
        Err("NOT(\"x\")", "#VALUE!"), Err("NOT(E4)", "#N/A"), Err("NOT(1,2)", "#VALUE!"),
        Str("IFERROR(1/0,\"none\")", "none"), Num("IFERROR(E4,0)", 0), Num("IFERROR(5,0)", 5), Num("IFERROR(E2,)", 0),
        Num("IFERROR(Nowhere,1)", 1), Num("IFERROR(1E308*10,1)", 1), Num("IFERROR(ABS(1,2),2)", 2), Str("IFERROR(\"x\"*2,\"bad\")", "bad"),
        Err("IFERROR(E2,E4)", "#N/A"), Err("IFERROR(1)", "#VALUE!"),
        Bool("ISNUMBER(B2)", true), Bool("ISNUMBER(B7)", false), Bool("ISNUMBER(\"7\")", false),
        Bool("ISNUMBER(E2)", false), Bool("ISNUMBER(D2)", false), Bool("ISNUMBER(B6)", false),
        Bool("ISTEXT(B4)", true), Bool("ISTEXT(D5)", true), Bool("ISTEXT(B6)", false), Bool("ISTEXT(E4)", false),
        Bool("ISTEXT(5)", false), Bool("ISBLANK(B6)", true), Bool("ISBLANK(D5)", false), Bool("ISBLANK(\"\")", false),
        Bool("ISBLANK(E2)", false), Bool("ISBLANK(C2)", false), Err("ISBLANK()", "#VALUE!"), Err("ISTEXT(1,2)", "#VALUE!"),
    });
}

TEST(Formula, ArithmeticFunctions)
{
    Check({
        Num("ABS(-3)", 3), Num("ABS(B6)", 0), Err("ABS(A2)", "#VALUE!"), Err("ABS()", "#VALUE!"),
        Num("SQRT(2.25)", 1.5), Err("SQRT(-1)", "#NUM!"),
        Num("INT(2.7)", 2), Num("INT(-2.5)", -3), Num("INT(\"4.5\")", 4), Err("INT(\"x\")", "#VALUE!"), Err("INT(1,2)", "#VALUE!"),
        Num("MOD(10,3)", 1), Num("MOD(-10,3)", 2), Num("MOD(10,-3)", -2), Num("MOD(5.5,2)", 1.5), Num("MOD(B3,3)", 2),
        Err("MOD(5,0)", "#DIV/0!"), Err("MOD(5,B6)", "#DIV/0!"), Err("MOD(E4,2)", "#N/A"), Err("MOD(5)", "#VALUE!"),
        Num("POWER(2,10)", 1024), Num("POWER(4,0.5)", 2), Num("POWER(-2,3)", -8), Err("POWER(0,0)", "#NUM!"),
        Err("POWER(-8,1/3)", "#NUM!"), Err("POWER(0,-1)", "#DIV/0!"), Err("POWER(2)", "#VALUE!"),
        Num("EXP(0)", 1), Num("EXP(1)", std::exp(1.0)), Err("EXP(1000)", "#NUM!"), Err("EXP()", "#VALUE!"),
        Num("LN(EXP(2))", 2), Num("LN(1)", 0), Err("LN(0)", "#NUM!"), Err("LN(-1)", "#NUM!"),
        Num("LOG10(1000)", 3), Num("LOG10(0.01)", -2), Err("LOG10(0)", "#NUM!"), Err("LOG10(1,2)", "#VALUE!"),
        Num("PI()", 3.14159265358979323846), Num("ROUND(PI(),4)", 3.1416), Err("PI(1)", "#VALUE!"),
        // Halves away from zero; the number as it is shown (2.675, 0.1*3) is what is rounded.
        Num("ROUND(2.675,2)", 2.68), Num("ROUND(-2.5,0)", -3), Num("ROUND(1234.5,-2)", 1200), Num("ROUND(2.5,0.9)", 3),
        Num("ROUNDUP(2.512,1)", 2.6), Num("ROUNDUP(-2.512,1)", -2.6), Num("ROUNDUP(0.1*3,1)", 0.3),
        Num("ROUNDUP(1234,-2)", 1300), Num("ROUNDUP(2,0)", 2), Num("ROUNDUP(1E-300,400)", 1e-300),
        Num("ROUNDDOWN(2.567,1)", 2.5), Num("ROUNDDOWN(-2.567,2)", -2.56), Num("ROUNDDOWN(1299,-2)", 1200),
        Num("ROUNDDOWN(0.7*3,1)", 2.1), Err("ROUND(1.5)", "#VALUE!"), Err("ROUNDUP(E2,1)", "#DIV/0!"),
        Err("ROUNDDOWN(1,2,3)", "#VALUE!"),
    });
}

TEST(Formula, Lookups)
{
    Check({
        Num("INDEX(A1:C7,3,2)", -4), Str("INDEX(A2:A7,3)", "Wed"), Str("INDEX(A1:C1,2)", "Won"), Str("INDEX(A1:C1,1,3)", "Hands"),
        Nothing("INDEX(A1:C7,4,3)"), Num("INDEX(5,1,1)", 5), Err("INDEX(A1:C7,8,1)", "#REF!"), Err("INDEX(A1:C7,2,4)", "#REF!"),
        // Row or column 0 is the whole column or row: where one value is wanted, the cell in the
        // formula's own row or column (A20 here).
        Err("INDEX(A1:C7,0,1)", "#VALUE!"), Err("INDEX(A1:C7,-1,1)", "#VALUE!"), Str("INDEX(A1:C7,2)", "Mon"),
        Err("INDEX(A1:C7,E2,1)", "#DIV/0!"), Err("INDEX(A1:C7)", "#VALUE!"),
        Num("MATCH(\"thu\",A2:A7,0)", 4), Num("MATCH(\"T*\",A2:A7,0)", 2), Num("MATCH(100,C2:C7,0)", 1),
        Num("MATCH(\"7\",B2:B7,0)", 6), Num("MATCH(\"Won\",A1:E1,0)", 2), Err("MATCH(7,B2:B7,0)", "#N/A"),
        // An ascending ramp 0, 10, 20, 30 and a descending one 30, 20, 10.
        Num("MATCH(25,G1:G4)", 3), Num("MATCH(30,G1:G4,1)", 4), Num("MATCH(99,G1:G4)", 4), Err("MATCH(-1,G1:G4,1)", "#N/A"),
        Num("MATCH(15,H1:H3,-1)", 2), Num("MATCH(10,H1:H3,-1)", 3), Err("MATCH(40,H1:H3,-1)", "#N/A"),
        Err("MATCH(\"Sun\",A2:A7,0)", "#N/A"), Err("MATCH(1,A1:C7,0)", "#N/A"), Err("MATCH(E2,A2:A7,0)", "#DIV/0!"),
        Err("MATCH(B6,C2:C7,0)", "#N/A"), Err("MATCH(1)", "#VALUE!"),
        Num("VLOOKUP(\"Thu\",A2:C7,3,FALSE)", 120), Num("VLOOKUP(\"thu\",A2:C7,2,0)", 20), Num("VLOOKUP(25,G1:H4,2)", 10),
        Num("VLOOKUP(25,G1:H4,2,TRUE)", 10), Num("VLOOKUP(0,G1:H4,2,FALSE)", 30), Nothing("VLOOKUP(\"Wed\",A2:C7,3,FALSE)"),
        Err("VLOOKUP(\"Sun\",A2:C7,2,FALSE)", "#N/A"), Err("VLOOKUP(-5,G1:H4,2)", "#N/A"),
        Err("VLOOKUP(\"Mon\",A2:C7,4,FALSE)", "#REF!"), Err("VLOOKUP(\"Mon\",A2:C7,0,FALSE)", "#VALUE!"),
        Err("VLOOKUP(E2,A2:C7,2,FALSE)", "#DIV/0!"), Err("VLOOKUP(\"Mon\",A2:C7,\"x\")", "#VALUE!"),
        Err("VLOOKUP(\"Mon\",A2:C7)", "#VALUE!"),
        Num("HLOOKUP(\"Hands\",A1:C7,3,FALSE)", 80), Num("HLOOKUP(\"won\",A1:C7,5,FALSE)", 20),
        Err("HLOOKUP(\"x\",A1:C7,2,FALSE)", "#N/A"), Err("HLOOKUP(\"Won\",A1:C7,9,FALSE)", "#REF!"),
        Err("HLOOKUP(\"Won\",A1:C7,2,FALSE,1)", "#VALUE!"),
    });
}

TEST(Formula, TextFunctions)
{
    Check({
        Str("CONCATENATE(A2,\"-\",B2,\"-\",D2)", "Mon-12.5-TRUE"), Str("CONCATENATE(B6,\"x\")", "x"),
        Str("CONCATENATE(1/4)", "0.25"), Err("CONCATENATE(\"a\",E4)", "#N/A"), Err("CONCATENATE(A2:A3)", "#VALUE!"),
        Err("CONCATENATE()", "#VALUE!"),
        Str("LEFT(\"Blackjack\")", "B"), Str("LEFT(\"Blackjack\",5)", "Black"), Str("LEFT(\"ab\",5)", "ab"),
        Str("LEFT(\"ab\",0)", ""), Str("LEFT(1234,2)", "12"), Str("LEFT(\"\xC3\x9Cn\xC3\xB6\",2)", "\xC3\x9Cn"),
        Err("LEFT(\"ab\",-1)", "#VALUE!"), Err("LEFT(E2,1)", "#DIV/0!"), Err("LEFT()", "#VALUE!"),
        Str("RIGHT(\"Blackjack\",4)", "jack"), Str("RIGHT(\"\xC3\x9Cn\xC3\xB6\")", "\xC3\xB6"), Str("RIGHT(\"ab\",9)", "ab"),
        Str("RIGHT(D2,3)", "RUE"), Err("RIGHT(\"ab\",-2)", "#VALUE!"),
        Str("MID(\"double down\",8,4)", "down"), Str("MID(\"abc\",5,2)", ""), Str("MID(\"abc\",2,9)", "bc"),
        Err("MID(\"abc\",0,1)", "#VALUE!"), Err("MID(\"abc\",2,-1)", "#VALUE!"), Err("MID(\"abc\",2)", "#VALUE!"),
        Num("LEN(\"\xC3\x9Cn\xC3\xB6\")", 3), Num("LEN(B2)", 4), Num("LEN(B6)", 0), Num("LEN(TRUE)", 4),
        Err("LEN(E2)", "#DIV/0!"), Err("LEN(\"a\",\"b\")", "#VALUE!"),
        Str("TRIM(\"  split   aces \")", "split aces"), Str("TRIM(\"   \")", ""), Str("TRIM(B3)", "-4"),
        Str("UPPER(\"\xC3\xBCn stand\")", "\xC3\x9CN STAND"), Str("UPPER(TRUE)", "TRUE"), Str("LOWER(\"HIT Me\")", "hit me"),
        Err("LOWER(E4)", "#N/A"), Err("UPPER()", "#VALUE!"),
        Num("VALUE(\"1,250\")", 1250), Num("VALUE(\"15%\")", 0.15), Num("VALUE(\" $4 \")", 4), Num("VALUE(B7)", 7),
        Num("VALUE(B6)", 0), Num("VALUE(3)", 3), Err("VALUE(\"x\")", "#VALUE!"), Err("VALUE(TRUE)", "#VALUE!"),
        Err("VALUE(E4)", "#N/A"), Err("VALUE()", "#VALUE!"),
    });
}

// Every function refuses a call with one argument too many, and one too few where it needs any.
TEST(Formula, WrongArgumentCountsGiveValueError)
{
    Worksheet ws = ResultsSheet();
    EXPECT_GE(SheetFunctions().size(), 49u);
    for (const SheetFunction& f : SheetFunctions()) {
        SCOPED_TRACE(f.name);
        auto call = [&](int n) {
            std::string formula = std::string(f.name) + "(";
            for (int i = 0; i < n; ++i)
                formula += i ? ",1" : "1";
            ws.SetFormula(20, 1, formula + ")");
            return ws.Text(20, 1);
        };
        if (f.maxArgs >= 0) {
            EXPECT_EQ(call(f.maxArgs + 1), "#VALUE!");
        }
        if (f.minArgs > 0) {
            EXPECT_EQ(call(f.minArgs - 1), "#VALUE!");
        }
    }
}

TEST(Formula, TheFunctionTableIsInOrderOfNames)
{
    const std::vector<SheetFunction>& t = SheetFunctions();
    for (size_t i = 1; i < t.size(); ++i)
        EXPECT_LT(std::string(t[i - 1].name), std::string(t[i].name));
    EXPECT_TRUE(IsSheetFunction("VLOOKUP"));
    EXPECT_FALSE(IsSheetFunction("vlookup")); // the evaluator asks in capitals
    EXPECT_FALSE(IsSheetFunction("XLOOKUP"));
}

// Results computed from cells that change are computed again; a formula naming a cell whose value
// comes from a later formula waits for it.
TEST(Formula, ResultsFollowTheirCells)
{
    Worksheet ws = ResultsSheet();
    ws.SetEntry(10, 1, "=IF(B10>0,\"win\",\"loss\")");
    ws.SetEntry(10, 3, "=COUNTIF(A10:A12,\"win\")");
    ws.SetEntry(11, 1, "=A10");
    ws.SetEntry(10, 2, "=SUM(B2:B3)");
    EXPECT_EQ(ws.Text(10, 3), "2");
    ws.SetEntry(3, 2, "-20");
    EXPECT_EQ(ws.Text(10, 1), "loss");
    EXPECT_EQ(ws.Text(10, 3), "0");
    // A loop through an untaken branch is still a loop: the cell shows 0.
    ws.SetEntry(12, 1, "=IF(TRUE,1,A12)");
    EXPECT_EQ(ws.Text(12, 1), "0");
    EXPECT_TRUE(ws.InLoop(12, 1));
}

// A cell is in a loop when the references its formula holds as written (ranges and defined names
// included) lead back to it, whatever the values met on the way: a function that stops at the
// first error never reads its own cell, yet the loop is there. Every cell of a loop shows 0; a cell
// that only uses one computes from that 0. Each case is asked in every order.
TEST(Formula, LoopsFollowTheReferencesWrittenWhateverTheOrderOfAsking)
{
    using Pairs = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* what;
        Pairs entries;
        Pairs shown; // cell, text shown
        std::vector<const char*> loop;
        Pairs names = {};
    };
    const Pairs errorAbove = {{"G1", "=#N/A"}, {"H2", "=G2+1"}};
    auto hidden = [&](const char* g2) {
        Pairs e = errorAbove;
        e.push_back({"G2", g2});
        return e;
    };
    const Pairs hiddenShown = {{"G1", "#N/A"}, {"G2", "0"}, {"H2", "1"}};
    const Case cases[] = {
        {"itself", {{"A1", "=A1+1"}, {"B1", "=A1+5"}}, {{"A1", "0"}, {"B1", "5"}}, {"A1"}},
        {"two cells", {{"A1", "=B1+1"}, {"B1", "=A1*2"}, {"C1", "=B1+3"}}, {{"A1", "0"}, {"B1", "0"}, {"C1", "3"}},
         {"A1", "B1"}},
        {"a running total including its own cell",
         {{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"B1", "=SUM(B$1:B1)+A1"}, {"B2", "=SUM(B$1:B2)+A2"},
          {"B3", "=SUM(B$1:B3)+A3"}, {"C3", "=B3+A3"}},
         {{"B1", "0"}, {"B2", "0"}, {"B3", "0"}, {"C3", "3"}},
         {"B1", "B2", "B3"}},
        {"through a defined name", {{"D1", "=Rate*2"}, {"D2", "=D1+1"}, {"D3", "=D2+1"}},
         {{"D1", "0"}, {"D2", "0"}, {"D3", "1"}}, {"D1", "D2"}, {{"Rate", "D2"}}},
        {"hidden by an error: SUM", hidden("=SUM(G1:G2)"), hiddenShown, {"G2"}},
        {"hidden by an error: RANK", hidden("=RANK(1,G1:G2)"), hiddenShown, {"G2"}},
        {"hidden by an error: LARGE", hidden("=LARGE(G1:G2,1)"), hiddenShown, {"G2"}},
        {"hidden by an error: MEDIAN", hidden("=MEDIAN(G1:G2)"), hiddenShown, {"G2"}},
        // The range summed takes the shape of the range tested: B1 written, B1:B2 read.
        {"beyond the range written",
         {{"A1", "1"}, {"A2", "1"}, {"B1", "2"}, {"B2", "=SUMIF(A1:A2,\">0\",B1)"}, {"C2", "=B2+1"}},
         {{"B2", "0"}, {"C2", "1"}}, {"B2"}},
        {"whole columns holding the cell", {{"A1", "1"}, {"B1", "2"}, {"A8", "=SUM(A:B)"}, {"C8", "=A8+1"}},
         {{"A8", "0"}, {"C8", "1"}}, {"A8"}},
        // A range built at run time that holds its own cell, after an error the function stops at.
        {"INDIRECT after an error", {{"A1", "=1/0"}, {"A6", "=SUM(INDIRECT(\"A1:A6\"))"}, {"B6", "=A6+1"}},
         {{"A1", "#DIV/0!"}, {"A6", "0"}, {"B6", "1"}}, {"A6"}},
        {"OFFSET after an error", {{"A1", "=1/0"}, {"A6", "=SUM(OFFSET(A1,0,0,6,1))"}}, {{"A1", "#DIV/0!"}, {"A6", "0"}}, {"A6"}},
        {"INDIRECT through a cell waiting on it",
         {{"A1", "=1/0"}, {"A5", "=A6*2"}, {"A6", "=MAX(INDIRECT(\"A1:A5\"))"}},
         {{"A1", "#DIV/0!"}, {"A5", "0"}, {"A6", "0"}}, {"A5", "A6"}},
        // ROW, COLUMN, ROWS and COLUMNS take where a reference lies, not what its cells hold: a
        // reference to their own cell makes no loop (LibreOffice and Gnumeric give these figures).
        {"functions that read no cell of their references",
         {{"A1", "=1/0"}, {"A6", "=ROWS(INDIRECT(\"A1:A6\"))"}, {"A7", "=COLUMNS(OFFSET(A1,0,0,7,2))"}, {"B7", "=ROWS(B:B)"},
          {"C7", "=ROW(C7)+COLUMN(C:C)"}, {"D7", "=A6+C7"}},
         {{"A1", "#DIV/0!"}, {"A6", "6"}, {"A7", "2"}, {"B7", "16384"}, {"C7", "10"}, {"D7", "16"}}, {}},
        {"no loop",
         {{"A1", "1"}, {"A2", "2"}, {"B1", "=SUM(A$1:A1)"}, {"B2", "=SUM(A$1:A2)"}, {"C1", "=SUM(B1:B2)"}},
         {{"B1", "1"}, {"B2", "3"}, {"C1", "4"}}, {}},
    };
    for (const Case& c : cases) {
        for (size_t first = 0; first < c.shown.size(); ++first) {
            SCOPED_TRACE(std::string(c.what) + ", first " + c.shown[first].first);
            Worksheet ws;
            for (const auto& [name, range] : c.names)
                ASSERT_TRUE(ws.DefineName(name, *ParseRange(range)));
            for (const auto& [ref, entry] : c.entries) {
                const auto at = ParseRef(ref);
                ws.SetEntry(at->first, at->second, entry);
            }
            for (size_t k = 0; k < c.shown.size(); ++k) {
                const auto& [ref, text] = c.shown[(first + k) % c.shown.size()];
                const auto at = ParseRef(ref);
                EXPECT_EQ(ws.Text(at->first, at->second), text) << ref;
            }
            std::vector<std::pair<int, int>> loop;
            for (const char* ref : c.loop)
                loop.push_back(*ParseRef(ref));
            std::sort(loop.begin(), loop.end());
            EXPECT_EQ(ws.CircularCells(), loop);
            // A recalculation gives every cell what it showed.
            ws.Recalc();
            for (const auto& [ref, text] : c.shown)
                EXPECT_EQ(ws.Text(ParseRef(ref)->first, ParseRef(ref)->second), text) << ref << " recalculated";
            EXPECT_EQ(ws.CircularCells(), loop);
        }
    }

    // A loop made or broken by a change is seen at once, on a sheet of its own and across the
    // sheets of a workbook.
    Worksheet alone;
    alone.SetEntry(1, 1, "=#N/A");
    alone.SetEntry(1, 2, "=SUM(A1,C1)");
    EXPECT_EQ(alone.Text(1, 2), "#N/A");
    alone.SetEntry(1, 3, "=B1");
    EXPECT_EQ(alone.Text(1, 1), "#N/A");
    EXPECT_EQ(alone.Text(1, 2), "0");
    EXPECT_EQ(alone.CircularCells(), (std::vector<std::pair<int, int>>{{1, 2}, {1, 3}}));
    alone.SetEntry(1, 1, "2");
    alone.SetEntry(1, 3, "5");
    EXPECT_EQ(alone.Text(1, 2), "7");
    EXPECT_TRUE(alone.CircularCells().empty());

    Workbook book;
    Worksheet a, b;
    a.Name = "Sheet1";
    b.Name = "Totals";
    book.Insert(a);
    book.Insert(b);
    a.SetEntry(1, 1, "=#N/A");
    b.SetEntry(1, 1, "=SUM(Sheet1!A1:A2)");
    EXPECT_EQ(b.Text(1, 1), "#N/A");
    a.SetEntry(2, 1, "=Totals!A1");
    EXPECT_EQ(a.Text(1, 1), "#N/A");
    EXPECT_EQ(b.Text(1, 1), "0");
    EXPECT_EQ(a.CircularCells(), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(b.CircularCells(), (std::vector<std::pair<int, int>>{{1, 1}}));
    a.SetEntry(1, 1, "3");
    a.SetEntry(2, 1, "4");
    EXPECT_EQ(b.Text(1, 1), "7");
    EXPECT_TRUE(a.CircularCells().empty());
    EXPECT_TRUE(b.CircularCells().empty());
}

// The search for loops follows names that stand for formulas through other names to any depth,
// also on a branch of IF the calculation does not take: a chain of names leading back to the cell
// makes a loop however long it is (a search one name deep misses the chain of two); the same
// chain leading to another cell makes none. Names using each other in a ring end the search.
TEST(Formula, LoopsThroughNamesOfNamesAtAnyDepth)
{
    for (const int depth : {1, 2, 12, 40}) {
        for (const bool back : {true, false}) {
            SCOPED_TRACE(std::to_string(depth) + (back ? " back to the cell" : " elsewhere"));
            Worksheet ws;
            for (int k = 1; k <= depth; ++k)
                ASSERT_TRUE(ws.DefineFormulaName("Step" + std::to_string(k), k < depth ? "Step" + std::to_string(k + 1) + "+1"
                                                                                  : back ? "Sheet1!$A$1" : "Sheet1!$B$1",
                                                 true));
            ws.SetNumber(1, 2, 5);
            ws.SetEntry(1, 1, "=IF(TRUE,7,Step1)");
            ws.SetEntry(2, 1, "=A1*2");
            EXPECT_EQ(ws.InLoop(1, 1) || (ws.ValueAt(1, 1), ws.InLoop(1, 1)), back);
            EXPECT_EQ(ws.Text(1, 1), back ? "0" : "7");
            EXPECT_EQ(ws.Text(2, 1), back ? "0" : "14");
            EXPECT_EQ(ws.CircularCells().size(), back ? 1u : 0u);
        }
    }
    Worksheet ring;
    ASSERT_TRUE(ring.DefineFormulaName("P", "Q+1", true));
    ASSERT_TRUE(ring.DefineFormulaName("Q", "P+1", true));
    ring.SetEntry(1, 1, "=IF(FALSE,P,3)");
    EXPECT_EQ(ring.Text(1, 1), "3");
    EXPECT_TRUE(ring.CircularCells().empty());
}

// Marking the cells of loops computes no other cell again: beside a column of cells naming
// themselves, and beside a running total that includes its own cell, each formula outside the
// loops runs once, at 200 rows and at 400.
TEST(Formula, MarkingLoopsComputesEachOtherCellOnce)
{
    for (const int rows : {200, 400}) {
        SCOPED_TRACE(rows);
        Worksheet self, total;
        for (int r = 1; r <= rows; ++r) {
            const std::string n = std::to_string(r);
            for (Worksheet* ws : {&self, &total})
                ws->SetNumber(r, 1, r);
            self.SetFormula(r, 2, r == 1 ? std::string("A1") : "B" + std::to_string(r - 1) + "+A" + n);
            self.SetFormula(r, 3, "C" + n + "+B" + n);
            total.SetFormula(r, 2, "SUM(B$1:B" + n + ")+A" + n);
            total.SetFormula(r, 3, "B" + n + "+A" + n);
        }
        EXPECT_EQ(self.CircularCells().size(), static_cast<size_t>(rows));
        EXPECT_EQ(self.FormulaRuns(), static_cast<uint64_t>(rows));
        EXPECT_EQ(self.Text(rows, 2), std::to_string(rows * (rows + 1) / 2));
        EXPECT_EQ(self.Text(rows, 3), "0");
        EXPECT_EQ(total.CircularCells().size(), static_cast<size_t>(rows));
        EXPECT_EQ(total.FormulaRuns(), static_cast<uint64_t>(rows));
        EXPECT_EQ(total.Text(rows, 2), "0");
        EXPECT_EQ(total.Text(rows, 3), std::to_string(rows));
    }
}

// Ranges computed once are read again as the cells are after each kind of change: a number
// changed, put into an empty cell, cleared or replaced by a text, the input of a formula inside
// the range changed, rows deleted and inserted, cells moved in, and cells of the other sheet a
// range names changed or deleted. The sums read one column beside others, and a block of columns.
TEST(Formula, RangeResultsFollowEveryChangeOfTheirCells)
{
    struct Case {
        const char* change;
        std::function<void(Worksheet& ws, Worksheet& other)> edit;
        std::vector<std::string> shown; // E1 to H1
    };
    const std::vector<Case> cases = {
        {"nothing", [](Worksheet&, Worksheet&) {}, {"10", "100", "600", "8"}},
        {"number changed", [](Worksheet& ws, Worksheet&) { ws.SetNumber(2, 1, 20); }, {"28", "100", "600", "8"}},
        {"number put into an empty cell", [](Worksheet& ws, Worksheet&) { ws.SetNumber(6, 1, 5); }, {"15", "100", "600", "9"}},
        {"cell cleared", [](Worksheet& ws, Worksheet&) { ws.Clear(Range{1, 1, 1, 1}, 3); }, {"9", "100", "600", "7"}},
        {"number replaced by a text", [](Worksheet& ws, Worksheet&) { ws.SetText(3, 1, "x"); }, {"7", "100", "600", "7"}},
        {"input of a formula in the range", [](Worksheet& ws, Worksheet&) { ws.SetNumber(4, 3, 80); }, {"14", "140", "600", "8"}},
        {"row deleted", [](Worksheet& ws, Worksheet&) { ws.DeleteRows(2, 1); }, {"8", "80", "600", "6"}},
        {"row inserted and filled",
         [](Worksheet& ws, Worksheet&) {
             ws.InsertRows(2, 1);
             ws.SetNumber(2, 3, 5);
         },
         {"10", "105", "600", "9"}},
        {"cell moved in", [](Worksheet& ws, Worksheet&) { ws.MoveCells(Range{1, 3, 1, 3}, 5, 1); }, {"20", "90", "600", "8"}},
        {"other sheet's number changed", [](Worksheet&, Worksheet& other) { other.SetNumber(2, 1, -200); }, {"10", "100", "200", "8"}},
        {"other sheet's row deleted", [](Worksheet&, Worksheet& other) { other.DeleteRows(1, 1); }, {"10", "100", "500", "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Workbook book;
        Worksheet ws, other;
        ws.Name = "Sheet1";
        other.Name = "Other";
        book.Insert(ws);
        book.Insert(other);
        for (int r = 1; r <= 4; ++r) {
            ws.SetNumber(r, 1, r);
            ws.SetNumber(r, 3, 10 * r);
        }
        ws.SetEntry(4, 1, "=C4/10");
        for (int r = 1; r <= 3; ++r)
            other.SetNumber(r, 1, 100 * r);
        ws.SetEntry(1, 5, "=SUM(A1:A6)");
        ws.SetEntry(1, 6, "=SUM(C1:C6)");
        ws.SetEntry(1, 7, "=SUM(Other!A1:A3)");
        ws.SetEntry(1, 8, "=COUNT(A1:C6)");
        for (int col = 5; col <= 8; ++col)
            ws.Text(1, col);
        c.edit(ws, other);
        std::vector<std::string> shown;
        for (int col = 5; col <= 8; ++col)
            shown.push_back(ws.Text(1, col));
        EXPECT_EQ(shown, c.shown);
    }
}

// Ranges of a sheet of long and short rows read each of their cells once and no other: a column
// at either edge or in the middle of rows of 20 cells, blocks, and a row of three cells far
// apart. The sums and counts are worked out from the cells put in.
TEST(Formula, RangesOfLongAndShortRowsReadEachOfTheirCellsOnce)
{
    Worksheet ws;
    std::map<std::pair<int, int>, double> held;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 20; ++c)
            held[{r, c}] = r * 100 + c;
    held[{6, 1}] = 1;
    held[{6, 2}] = 2;
    held[{6, 20}] = 20;
    for (const auto& [k, v] : held)
        ws.SetNumber(k.first, k.second, v);
    ws.SetEntry(3, 10, "=A3*2"); // a formula among the numbers: 602
    held[{3, 10}] = 602;
    ws.SetText(4, 11, "x"); // a text: counted by neither
    held.erase({4, 11});
    for (const Range& r : {Range{1, 1, 6, 1}, Range{1, 10, 6, 10}, Range{1, 20, 6, 20}, Range{1, 11, 6, 11}, Range{2, 3, 4, 5},
                           Range{1, 2, 6, 19}, Range{6, 2, 6, 20}, Range{6, 3, 6, 19}, Range{5, 18, 6, 20}, Range{1, 1, 6, 20}}) {
        const std::string area = RefText(r.r1, r.c1) + ":" + RefText(r.r2, r.c2);
        SCOPED_TRACE(area);
        double sum = 0;
        int count = 0;
        for (const auto& [k, v] : held)
            if (k.first >= r.r1 && k.first <= r.r2 && k.second >= r.c1 && k.second <= r.c2) {
                sum += v;
                ++count;
            }
        ws.SetEntry(8, 1, "=SUM(" + area + ")");
        ws.SetEntry(8, 2, "=COUNT(" + area + ")");
        ws.SetEntry(8, 3, "=COUNTA(" + area + ")");
        EXPECT_EQ(ws.ValueAt(8, 1).number, sum);
        EXPECT_EQ(ws.ValueAt(8, 2).number, count);
        EXPECT_EQ(ws.ValueAt(8, 3).number, count + (r.r1 <= 4 && r.r2 >= 4 && r.c1 <= 11 && r.c2 >= 11 ? 1 : 0));
    }
}

// Typed TRUE and FALSE are logical values; sorting puts them after texts and before errors.
TEST(Formula, LogicalCellsEnterCopyAndSort)
{
    Worksheet ws;
    const char* entries[] = {"true", "x", "#N/A", "FALSE", "3", "", " True "};
    for (int i = 0; i < 7; ++i)
        ws.SetEntry(i + 1, 1, entries[i]);
    EXPECT_EQ(ws.TypeCode(1, 1), 3);
    EXPECT_EQ(ws.Entry(7, 1), "TRUE");
    ws.Sort({1, 1, 7, 1}, 1);
    const char* sorted[] = {"3", "x", "FALSE", "TRUE", "TRUE", "#N/A", ""};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ws.Text(i + 1, 1), sorted[i]) << i;
    // Paste Special of values keeps a logical result a logical value.
    ws.SetEntry(1, 2, "=A1>1");
    ws.PasteSpecial(1, 3, ws.CopyCells({1, 2, 1, 2}), Worksheet::kPasteValues);
    EXPECT_EQ(ws.Entry(1, 3), "TRUE");
    EXPECT_EQ(ws.TypeCode(1, 3), 3);
}

struct FormulaFileTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "formulafile", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

// A workbook as a small script of another program writes it: shared and inline strings, a
// logical cell, an error cell, formulas with and without a result kept beside them (a text
// result as t="str", a logical one as t="b"), a formula shared over a range (written in its
// first cell only).
void WriteForeignWorkbook(const fs::path& path)
{
    const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
         "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
         "</Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
         "</Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook " + ns +
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
             "<sheet name=\"Results\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "</Relationships>"},
        {"xl/sharedStrings.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst " + ns + " uniqueCount=\"3\"><si><t>Session</t></si><si><t>Won</t></si>"
             "<si><t>Result</t></si></sst>"},
        {"xl/worksheets/sheet1.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet " + ns + "><sheetData>"
             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>2</v></c></row>"
             "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>Monday</t></is></c><c r=\"B2\"><v>12.5</v></c>"
             "<c r=\"D2\"><f>IF(B2&gt;0,\"win\",\"loss\")</f><v></v></c>"
             "<c r=\"E2\"><f t=\"shared\" ref=\"E2:F3\" si=\"0\">B2*2+$B$2</f><v>37.5</v></c>"
             "<c r=\"F2\"><f t=\"shared\" si=\"0\"/><v>0</v></c></row>"
             "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>Tuesday</t></is></c><c r=\"B3\"><v>-4</v></c>"
             "<c r=\"D3\" t=\"str\"><f>IF(B3&gt;0,\"win\",\"loss\")</f><v>loss</v></c>"
             "<c r=\"E3\"><f t=\"shared\" si=\"0\"/><v>99</v></c></row>"
             "<row r=\"4\"><c r=\"A4\" t=\"b\"><v>1</v></c><c r=\"B4\" t=\"e\"><v>#N/A</v></c>"
             "<c r=\"C4\" t=\"b\"><f>B2&gt;B3</f><v>1</v></c><c r=\"D4\"><f>COUNTIF(D2:D3,\"win\")</f></c></row>"
             "</sheetData></worksheet>"},
    };
    auto bytes = [](const std::string& t) { return std::span(reinterpret_cast<const uint8_t*>(t.data()), t.size()); };
    const ZipMember first = ZipMember::FromBytes(parts.front().first, bytes(parts.front().second));
    ASSERT_TRUE(WriteZip(path, std::span(&first, 1)));
    for (size_t i = 1; i < parts.size(); ++i)
        ASSERT_TRUE(AddPackagePart(path, parts[i].first, bytes(parts[i].second)));
}

std::string SheetPart(const fs::path& book)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadPackagePart(book, "xl/worksheets/sheet1.xml", bytes));
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(FormulaFileTest, AnotherProgramsWorkbookShowsItsFormulasResults)
{
    WriteForeignWorkbook(At("results.xlsx"));
    Worksheet ws;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(ws, At("results.xlsx"), type));
    EXPECT_EQ(ws.Formula(2, 4), "IF(B2>0,\"win\",\"loss\")");
    EXPECT_EQ(ws.Text(2, 4), "win");
    EXPECT_EQ(ws.Text(3, 4), "loss");
    EXPECT_EQ(ws.Text(4, 4), "1");
    EXPECT_EQ(ws.Text(2, 1), "Monday");
    EXPECT_EQ(ws.ValueAt(4, 1).kind, Value::Logical);
    EXPECT_EQ(ws.Text(4, 1), "TRUE");
    EXPECT_EQ(ws.ValueAt(4, 2).kind, Value::Error);
    EXPECT_EQ(ws.Text(4, 2), "#N/A");
    EXPECT_EQ(ws.ValueAt(4, 3).kind, Value::Logical);
    // The shared formula in each of its cells, moved from its first cell.
    EXPECT_EQ(ws.Formula(3, 5), "B3*2+$B$2");
    EXPECT_EQ(ws.Formula(2, 6), "C2*2+$B$2");
    EXPECT_EQ(ws.Text(3, 5), "4.5");
    // The results follow the cells.
    ws.SetNumber(2, 2, -10);
    EXPECT_EQ(ws.Text(2, 4), "loss");
    EXPECT_EQ(ws.Text(4, 3), "FALSE");
    EXPECT_EQ(ws.Text(2, 5), "-30");
    EXPECT_EQ(ws.Text(3, 5), "-18");
}

TEST_F(FormulaFileTest, LogicalValuesAndResultsSaveAsLogicalCells)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "TRUE");
    ws.SetEntry(1, 2, "12.5");
    ws.SetEntry(1, 3, "=B1>0");
    ws.SetEntry(1, 4, "=IF(C1,\"win\",\"loss\")");
    ws.SetEntry(1, 5, "=MATCH(99,B1:B1,0)");
    ws.SetEntry(2, 1, "=NOT(A1)");
    ws.SetEntry(2, 2, "#N/A");
    ASSERT_TRUE(SaveSheetFile(ws, At("logical.xlsx"), kFileXlsx));
    const std::string xml = SheetPart(At("logical.xlsx"));
    EXPECT_NE(xml.find("<c r=\"A1\" t=\"b\"><v>1</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"C1\" t=\"b\"><f>B1&gt;0</f><v>1</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"D1\" t=\"str\"><f>IF(C1,\"win\",\"loss\")</f><v>win</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"E1\" t=\"e\"><f>MATCH(99,B1:B1,0)</f><v>#N/A</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"A2\" t=\"b\"><f>NOT(A1)</f><v>0</v></c>"), std::string::npos) << xml;

    Worksheet back;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(back, At("logical.xlsx"), type));
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(back.Entry(r, c), ws.Entry(r, c)) << RefText(r, c);
            EXPECT_EQ(back.Text(r, c), ws.Text(r, c)) << RefText(r, c);
            EXPECT_EQ(back.TypeCode(r, c), ws.TypeCode(r, c)) << RefText(r, c);
        }
    EXPECT_EQ(back.TypeCode(1, 1), 3);
    EXPECT_EQ(back.TypeCode(1, 3), 6);
}

} // namespace
} // namespace kel::sheet
