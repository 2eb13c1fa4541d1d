// The worksheet functions by family, each a table of cases worked by hand on the small results
// sheet of formulacases.h (texts, logical values, empty cells and errors in its ranges): texts,
// dates and times, maths and statistics with the normal distribution, conditional counts and
// sums of several criteria, logic and lookups; indexes far out of range; the wildcard escape.
#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <cmath>
#include <string>

#include "sheet/formula.h"
#include "sheet/worksheet.h"
#include "tests/sheet/formulacases.h"

namespace kel::sheet {
namespace {

using namespace cases;

TEST(Functions, FindSearchAndReplace)
{
    Check({
        Num("FIND(\"jack\",\"Blackjack\")", 6), Err("FIND(\"J\",\"Blackjack\")", "#VALUE!"), Num("FIND(\"a\",\"Blackjack\",4)", 7),
        Num("FIND(\"\",\"abc\")", 1), Num("FIND(\"\",\"abc\",3)", 3), Err("FIND(\"a\",\"abc\",0)", "#VALUE!"),
        Err("FIND(\"a\",\"abc\",5)", "#VALUE!"), Num("FIND(\"\xC3\xB6\",\"\xC3\x9Cn\xC3\xB6\")", 3), Num("FIND(2,12.5)", 2),
        Num("FIND(\"R\",D2)", 2), Err("FIND(\"x\",E4)", "#N/A"), Err("FIND(\"a\")", "#VALUE!"),
        Num("SEARCH(\"JACK\",\"Blackjack\")", 6), Num("SEARCH(\"j?ck\",\"Blackjack\")", 6), Num("SEARCH(\"b*k\",\"Blackjack\")", 1),
        Num("SEARCH(\"k\",\"Blackjack\",6)", 9), Num("SEARCH(\"~?\",\"a?c\")", 2), Num("SEARCH(\"*\",\"abc\")", 1),
        Num("SEARCH(\"\",\"abc\")", 1), Num("SEARCH(\"\xC3\x9C\",\"x\xC3\xBC\")", 2), Num("SEARCH(\"c*\",\"abc\")", 3),
        Num("SEARCH(\"a*c\",\"xxabxbc\")", 3), Num("SEARCH(\"?b*c?\",\"abcabcd\")", 1), Err("SEARCH(\"*d\",\"abc\")", "#VALUE!"),
        Err("SEARCH(\"a*d\",\"abcabc\")", "#VALUE!"), Num("SEARCH(\"b*c\",\"ab\" & REPT(\"x\",30000) & \"c\")", 2),
        Err("SEARCH(\"*y\",REPT(\"x\",32000))", "#VALUE!"), Err("SEARCH(\"?\",\"\")", "#VALUE!"), Err("SEARCH(\"z\",\"abc\")", "#VALUE!"), Err("SEARCH(\"a\",\"abc\",-1)", "#VALUE!"),
        Str("SUBSTITUTE(\"hit, hit, stand\",\"hit\",\"double\")", "double, double, stand"),
        Str("SUBSTITUTE(\"hit, hit, stand\",\"hit\",\"double\",2)", "hit, double, stand"),
        Str("SUBSTITUTE(\"hit, hit, stand\",\"hit\",\"double\",3)", "hit, hit, stand"), Str("SUBSTITUTE(\"aaa\",\"a\",\"b\",2)", "aba"),
        Str("SUBSTITUTE(\"Hit\",\"hit\",\"x\")", "Hit"), Str("SUBSTITUTE(\"abc\",\"\",\"x\")", "abc"), Str("SUBSTITUTE(\"abc\",\"b\",\"\")", "ac"),
        Str("SUBSTITUTE(12.5,\".\",\",\")", "12,5"), Err("SUBSTITUTE(\"a\",\"a\",\"b\",0)", "#VALUE!"),
        Err("SUBSTITUTE(\"a\",E4,\"b\")", "#N/A"), Err("SUBSTITUTE(\"a\",\"b\")", "#VALUE!"),
        Str("REPLACE(\"soft 17\",1,4,\"hard\")", "hard 17"), Str("REPLACE(\"abc\",2,0,\"X\")", "aXbc"),
        Str("REPLACE(\"abc\",5,1,\"X\")", "abcX"), Str("REPLACE(\"abc\",2,10,\"\")", "a"),
        Str("REPLACE(\"\xC3\x9Cn\xC3\xB6\",2,1,\"-\")", "\xC3\x9C-\xC3\xB6"), Err("REPLACE(\"abc\",0,1,\"X\")", "#VALUE!"),
        Err("REPLACE(\"abc\",1,-1,\"X\")", "#VALUE!"), Err("REPLACE(\"abc\",1,1)", "#VALUE!"),
    });
}

TEST(Functions, TextsOfCharactersCasesAndNumbers)
{
    Check({
        Str("REPT(\"-\",5)", "-----"), Str("REPT(\"ab\",0)", ""), Str("REPT(\"ab\",2.9)", "abab"), Str("REPT(\"\",1E9)", ""),
        Err("REPT(\"a\",-1)", "#VALUE!"), Err("REPT(\"a\")", "#VALUE!"),
        Str("PROPER(\"split ACES\")", "Split Aces"), Str("PROPER(\"2-way street\")", "2-Way Street"),
        Str("PROPER(\"o'neil\")", "O'Neil"), Str("PROPER(\"\xC3\xBCn \xC3\x84PFEL\")", "\xC3\x9Cn \xC3\x84pfel"),
        Str("PROPER(TRUE)", "True"), Err("PROPER(E4)", "#N/A"),
        Bool("EXACT(\"Hit\",\"hit\")", false), Bool("EXACT(\"hit\",\"hit\")", true), Bool("EXACT(1,\"1\")", true),
        Bool("EXACT(B6,\"\")", true), Err("EXACT(E2,\"a\")", "#DIV/0!"), Err("EXACT(\"a\")", "#VALUE!"),
        Str("CHAR(65)", "A"), Str("CHAR(65.9)", "A"), Str("CHAR(128)", "\xE2\x82\xAC"), Str("CHAR(233)", "\xC3\xA9"),
        Err("CHAR(0)", "#VALUE!"), Err("CHAR(256)", "#VALUE!"), Err("CHAR(\"x\")", "#VALUE!"),
        Num("CODE(\"Ace\")", 65), Num("CODE(\"\xC3\xA9t\xC3\xA9\")", 233), Num("CODE(\"\xE2\x82\xAC\")", 128), Num("CODE(CHAR(150))", 150),
        Num("CODE(1)", 49), Num("CODE(\"\xD0\x96\")", 63), Err("CODE(\"\")", "#VALUE!"), Err("CODE(B6)", "#VALUE!"),
        Str("FIXED(1234.567)", "1,234.57"), Str("FIXED(1234.567,1)", "1,234.6"), Str("FIXED(1234.567,-1)", "1,230"),
        Str("FIXED(-1234.567,1,TRUE)", "-1234.6"), Str("FIXED(0.5,0)", "1"), Str("FIXED(2.675,2)", "2.68"),
        Str("FIXED(1234567,0)", "1,234,567"), Str("FIXED(B6)", "0.00"), Err("FIXED(1,128)", "#VALUE!"),
        Err("FIXED(\"x\")", "#VALUE!"), Err("FIXED(1,2,\"x\")", "#VALUE!"),
    });
}

// TEXT shows a value as a cell with that number format shows it.
TEST(Functions, TextThroughANumberFormat)
{
    Check({
        Str("TEXT(1234.567,\"#,##0.00\")", "1,234.57"), Str("TEXT(0.125,\"0.0%\")", "12.5%"), Str("TEXT(1234.5,\"0.00E+00\")", "1.23E+03"),
        Str("TEXT(1234567,\"#,##0,\")", "1,235"), Str("TEXT(-5,\"0;(0)\")", "(5)"), Str("TEXT(1,\"[Red]0\")", "1"),
        Str("TEXT(1.5,\"General\")", "1.5"), Str("TEXT(45366,\"yyyy-mm-dd\")", "2024-03-15"),
        Str("TEXT(45366.75,\"h:mm AM/PM\")", "6:00 PM"), Str("TEXT(0.5,\"[h]:mm\")", "12:00"),
        Str("TEXT(\"2024-03-15\",\"dddd\")", "Friday"), Str("TEXT(\"12.5\",\"0\")", "13"), Str("TEXT(\"abc\",\"@\")", "abc"),
        Str("TEXT(\"abc\",\"0;0;0;\"&CHAR(34)&\"x\"&CHAR(34)&\"@\")", "xabc"), Str("TEXT(TRUE,\"0\")", "TRUE"), Str("TEXT(B6,\"0.0\")", "0.0"),
        Err("TEXT(1,CHAR(34)&\"unclosed\")", "#VALUE!"), Err("TEXT(E4,\"0\")", "#N/A"), Err("TEXT(1,E2)", "#DIV/0!"),
        Err("TEXT(1)", "#VALUE!"),
        // A letter that is part of no code shows as itself.
        Str("TEXT(0.5,\"x\")", "x"), Str("TEXT(0.5,\"0x\")", "1x"), Str("TEXT(1.5,\"x0.0\")", "x1.5"),
        Str("TEXT(\"abc\",\"x\")", "abc"), Err("TEXT(1,\"x;0;0;0;0\")", "#VALUE!"),
        // Fractions group the digits of their whole part; a scientific 0 shows a digit.
        Str("TEXT(1234567.5,\"#,##0 ?/?\")", "1,234,567 1/2"), Str("TEXT(0,\"#E+0\")", "0E+0"),
        Str("TEXT(999999999999999,\"#/4\")", "3999999999999996/4"),
    });
}

// A text result longer than a cell may hold (32,767 characters) is #VALUE!.
TEST(Functions, TextResultsLongerThanACellHoldsAreErrors)
{
    Check({
        Num("LEN(REPT(\"a\",32767))", 32767), Err("REPT(\"a\",32768)", "#VALUE!"), Err("REPT(\"ab\",20000)", "#VALUE!"),
        Num("LEN(REPT(\"\xC3\xA9\",32767))", 32767), Err("SUBSTITUTE(REPT(\"a\",20000),\"a\",\"bb\")", "#VALUE!"),
        Err("REPLACE(REPT(\"a\",30000),1,0,REPT(\"b\",3000))", "#VALUE!"),
        Err("CONCATENATE(REPT(\"a\",20000),REPT(\"b\",20000))", "#VALUE!"),
    });
}

TEST(Functions, DatesAndTimes)
{
    Check({
        Num("DATE(2024,3,15)", 45366), Num("DATE(124,3,15)", 45366), Num("DATE(1900,1,1)", 1), Num("DATE(1900,2,29)", 60),
        Num("DATE(1900,3,1)", 61), Num("DATE(1900,1,0)", 0), Num("DATE(2024,14,1)", 45689), Num("DATE(2024,3,0)", 45351),
        Num("DATE(2024,1,-1)", 45290), Num("DATE(2024,0,1)", 45261), Num("DATE(9999,12,31)", 2958465),
        Num("DATE(2024.9,3.9,15.9)", 45366), Num("DATE(\"2024\",3,15)", 45366),
        Err("DATE(9999,12,32)", "#NUM!"), Err("DATE(10000,1,1)", "#NUM!"), Err("DATE(-1,1,1)", "#NUM!"),
        Err("DATE(1900,1,-1)", "#NUM!"), Err("DATE(E4,1,1)", "#N/A"), Err("DATE(2024,3)", "#VALUE!"),
        Num("TIME(18,0,0)", 0.75), Num("TIME(12,30,0)", 45000.0 / 86400), Num("TIME(25,0,0)", 1.0 / 24), Num("TIME(1,-30,0)", 1.0 / 48),
        Num("TIME(0,0,3600)", 1.0 / 24), Num("TIME(23,59,59.9)", 86399.0 / 86400), Err("TIME(0,-1,0)", "#NUM!"),
        Err("TIME(32768,0,0)", "#NUM!"), Err("TIME(1,2)", "#VALUE!"),
        Num("DATEVALUE(\"2024-03-15\")", 45366), Num("DATEVALUE(\"2024/3/15\")", 45366), Num("DATEVALUE(\"15-Mar-2024\")", 45366),
        Num("DATEVALUE(\"15 March 2024\")", 45366), Num("DATEVALUE(\"Mar 15, 2024\")", 45366), Num("DATEVALUE(\"march 15 2024\")", 45366),
        Num("DATEVALUE(\"15-mar-24\")", 45366), Num("DATEVALUE(\" 2024-03-15 13:45 \")", 45366), Num("DATEVALUE(\"1900-02-29\")", 60),
        Bool("DATEVALUE(\"Mar 15\")=DATE(YEAR(TODAY()),3,15)", true), Num("DATEVALUE(\"Mar-2024\")", 45352),
        Num("DATEVALUE(\"Mar-99\")", 36220), Err("DATEVALUE(\"Marc 15, 2024\")", "#VALUE!"),
        // One of the two orders of day and month is the user's; the other is no date.
        Num("IFERROR(DATEVALUE(\"3/15/2024\"),0)+IFERROR(DATEVALUE(\"15/3/2024\"),0)", 45366),
        Err("DATEVALUE(\"2023-02-29\")", "#VALUE!"), Err("DATEVALUE(\"2024-13-01\")", "#VALUE!"), Err("DATEVALUE(\"13:45\")", "#VALUE!"),
        Err("DATEVALUE(45366)", "#VALUE!"), Err("DATEVALUE(\"Smarch 15, 2024\")", "#VALUE!"), Err("DATEVALUE(E4)", "#N/A"),
        Num("TIMEVALUE(\"6:00 PM\")", 0.75), Num("TIMEVALUE(\"18:00\")", 0.75), Num("TIMEVALUE(\"13:45:30\")", 49530.0 / 86400),
        Num("TIMEVALUE(\"12:00 AM\")", 0), Num("TIMEVALUE(\"12:30 pm\")", 45000.0 / 86400), Num("TIMEVALUE(\"2024-03-15 06:00\")", 0.25),
        Num("TIMEVALUE(\"2024-03-15\")", 0), Num("TIMEVALUE(\"25:00\")", 1.0 / 24), Err("TIMEVALUE(\"10:60\")", "#VALUE!"),
        Err("TIMEVALUE(\"13:00 PM\")", "#VALUE!"), Err("TIMEVALUE(\"x\")", "#VALUE!"), Err("TIMEVALUE(0.5)", "#VALUE!"),
        Num("YEAR(45366)", 2024), Num("MONTH(45366)", 3), Num("DAY(45366.99)", 15), Num("YEAR(\"2024-03-15\")", 2024),
        Num("DAY(\"15 Mar 2024\")", 15), Num("YEAR(0)", 1900), Num("MONTH(0)", 1), Num("DAY(0)", 0), Num("DAY(60)", 29),
        Num("MONTH(60)", 2), Num("DAY(61)", 1), Num("YEAR(B6)", 1900), Num("YEAR(TRUE)", 1900), Num("YEAR(2958465)", 9999),
        Err("YEAR(-1)", "#NUM!"), Err("YEAR(2958466)", "#NUM!"), Err("YEAR(\"x\")", "#VALUE!"), Err("MONTH(E4)", "#N/A"),
        Num("HOUR(0.75)", 18), Num("HOUR(45366.5)", 12), Num("MINUTE(\"13:45\")", 45), Num("SECOND(TIME(13,45,30))", 30),
        Num("HOUR(0.99999999)", 0), Num("SECOND(0.5+29.6/86400)", 30), Num("HOUR(\"6:00 PM\")", 18), Err("HOUR(-0.5)", "#NUM!"),
        Err("SECOND()", "#VALUE!"),
        // 15 March 2024 is a Friday; day 1 counts as a Sunday, as spreadsheets count.
        Num("WEEKDAY(45366)", 6), Num("WEEKDAY(45366,2)", 5), Num("WEEKDAY(45366,3)", 4), Num("WEEKDAY(45367)", 7),
        Num("WEEKDAY(45368,2)", 7), Num("WEEKDAY(45368,3)", 6), Num("WEEKDAY(45366,11)", 5), Num("WEEKDAY(45366,16)", 7),
        Num("WEEKDAY(45366,17)", 6), Num("WEEKDAY(1)", 1), Num("WEEKDAY(0)", 7), Num("WEEKDAY(\"2024-03-15\")", 6),
        Err("WEEKDAY(45366,4)", "#NUM!"), Err("WEEKDAY(-1)", "#NUM!"), Err("WEEKDAY(1,2,3)", "#VALUE!"),
        Bool("TODAY()=INT(NOW())", true), Bool("NOW()-TODAY()<1", true), Err("TODAY(1)", "#VALUE!"), Err("NOW(1)", "#VALUE!"),
    });
    // Today's serial counts days from 30 December 1899 (every day since March 1900 is one more
    // than a count from 1 January 1900 would give).
    Worksheet ws;
    ws.SetFormula(1, 1, "TODAY()");
    const double today = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_NEAR(ws.ValueAt(1, 1).number, today, 1.0); // a run across midnight may be one day on
}

TEST(Functions, RoundingToWholeNumbersAndMultiples)
{
    Check({
        Num("TRUNC(2.7)", 2), Num("TRUNC(-2.7)", -2), Num("TRUNC(-2.567,1)", -2.5), Num("TRUNC(1234.5,-2)", 1200),
        Num("TRUNC(B6)", 0), Err("TRUNC(\"x\")", "#VALUE!"), Err("TRUNC(E4)", "#N/A"), Err("TRUNC()", "#VALUE!"),
        Num("SIGN(-0.5)", -1), Num("SIGN(0)", 0), Num("SIGN(B2)", 1), Num("SIGN(B6)", 0), Err("SIGN(\"x\")", "#VALUE!"),
        Num("CEILING(2.3,0.5)", 2.5), Num("CEILING(2.5,1)", 3), Num("CEILING(-2.5,2)", -2), Num("CEILING(-2.5,-2)", -4),
        Num("CEILING(5,0)", 0), Num("CEILING(0.3,0.1)", 0.3), Err("CEILING(2.5,-2)", "#NUM!"), Err("CEILING(E2,1)", "#DIV/0!"),
        Err("CEILING(1)", "#VALUE!"),
        Num("FLOOR(2.7,0.5)", 2.5), Num("FLOOR(-2.5,2)", -4), Num("FLOOR(-2.5,-2)", -2), Num("FLOOR(0,5)", 0),
        Num("FLOOR(0.3,0.1)", 0.3), Err("FLOOR(2.5,-2)", "#NUM!"), Err("FLOOR(5,0)", "#DIV/0!"), Err("FLOOR(1,2,3)", "#VALUE!"),
        // A number that agrees with a whole one to 15 significant digits is that whole number, as
        // the cell =SQRT(3)^4 shows 9.
        Num("INT(SQRT(3)^4)", 9), Num("INT(0-SQRT(3)^4)", -9), Num("TRUNC(SQRT(3)^4)", 9), Num("INT(8.9999999)", 8),
        Num("CEILING(SQRT(3)^4,1)", 9), Num("FLOOR(0-SQRT(3)^4,1)", -9), Bool("MOD(SQRT(3)^4,9)=0", true),
        Num("MOD(0.3,0.1)", 0), Num("MOD(7,2.5)", 2),
    });
}

TEST(Functions, ProductsLargestSmallestRanksAndPercentiles)
{
    Check({
        Num("PRODUCT(2,3,4)", 24), Num("PRODUCT(B2:B7)", -1000), Num("PRODUCT(A1:A3)", 0), Num("PRODUCT(C2:C3,0.5)", 4000),
        Num("PRODUCT(\"2\",TRUE)", 2), Err("PRODUCT(E2:E3)", "#DIV/0!"), Err("PRODUCT(\"x\")", "#VALUE!"), Err("PRODUCT()", "#VALUE!"),
        Num("SUMSQ(3,4)", 25), Num("SUMSQ(B2:B7)", 572.25), Num("SUMSQ(A1:A3)", 0), Err("SUMSQ(E4)", "#N/A"),
        // C2:C7 holds 100, 80, an empty cell, 120, 90 and 60.
        Num("LARGE(C2:C7,1)", 120), Num("LARGE(C2:C7,2)", 100), Num("LARGE(C2:C7,5)", 60), Num("LARGE(C2:C7,1.5)", 100),
        Num("LARGE(B2:B7,3)", -4), Err("LARGE(C2:C7,6)", "#NUM!"), Err("LARGE(C2:C7,0)", "#NUM!"), Err("LARGE(A1:A3,1)", "#NUM!"),
        Err("LARGE(E2:E3,1)", "#DIV/0!"), Err("LARGE(C2:C7,\"x\")", "#VALUE!"), Err("LARGE(C2:C7)", "#VALUE!"),
        Num("SMALL(C2:C7,1)", 60), Num("SMALL(B2:B7,2)", 12.5), Err("SMALL(C2:C7,9)", "#NUM!"),
        // G1:H3 holds 0, 30, 10, 20, 20, 10.
        Num("RANK(20,B2:B7)", 1), Num("RANK(-4,B2:B7)", 3), Num("RANK(-4,B2:B7,1)", 1), Num("RANK(12.5,B2:B7,1)", 2),
        Num("RANK(90,C2:C7)", 3), Num("RANK(20,G1:H3)", 2), Num("RANK(10,G1:H3)", 4), Num("RANK(10,G1:H3,1)", 2),
        Err("RANK(7,B2:B7)", "#N/A"), Err("RANK(5,E2:E3)", "#DIV/0!"), Err("RANK(5,5)", "#VALUE!"), Err("RANK(E4,C2:C7)", "#N/A"),
        Err("RANK(1)", "#VALUE!"),
        Num("PERCENTILE(C2:C7,0.5)", 90), Num("PERCENTILE(C2:C7,0.3)", 82), Num("PERCENTILE(C2:C7,1)", 120),
        Num("PERCENTILE(C2:C7,0)", 60), Num("PERCENTILE(G1:G4,0.25)", 7.5), Num("PERCENTILE(7,0.5)", 7),
        Err("PERCENTILE(C2:C7,1.1)", "#NUM!"), Err("PERCENTILE(A1:A3,0.5)", "#NUM!"), Err("PERCENTILE(C2:C7)", "#VALUE!"),
        Num("QUARTILE(C2:C7,1)", 80), Num("QUARTILE(G1:G4,1)", 7.5), Num("QUARTILE(G1:G4,3)", 22.5), Num("QUARTILE(G1:G4,2.9)", 15),
        Num("QUARTILE(G1:G4,4)", 30), Err("QUARTILE(G1:G4,5)", "#NUM!"), Err("QUARTILE(G1:G4,-1)", "#NUM!"),
    });
}

TEST(Functions, CorrelationAndStraightLineFits)
{
    // The pairs of B2:B7 and C2:C7 with a number on both sides: (12.5, 100), (-4, 80), (20, 120).
    // Means 9.5 and 100; the sums of squared deviations 301.5 and 800, of the products 480.
    Check({
        Num("CORREL(B2:B7,C2:C7)", 480 / std::sqrt(800 * 301.5)), Num("SLOPE(B2:B7,C2:C7)", 0.6),
        Num("INTERCEPT(B2:B7,C2:C7)", -50.5), Num("SLOPE(C2:C7,B2:B7)", 480 / 301.5),
        Num("CORREL(G1:G4,G1:G4)", 1), Num("CORREL(G1:G3,H1:H3)", -1), Num("SLOPE(H1:H3,G1:G3)", -1),
        Num("INTERCEPT(H1:H3,G1:G3)", 30), Err("SLOPE(G1:G4,C2:C4)", "#N/A"), Err("CORREL(C2:C4,E2:E4)", "#DIV/0!"),
        Err("CORREL(C2,C3)", "#DIV/0!"), Err("INTERCEPT(A1:A3,B1:B3)", "#DIV/0!"), Err("SLOPE(C2:C4,D2:D4)", "#DIV/0!"),
        Err("CORREL(C2:C4)", "#VALUE!"),
    });
}

// Published values of the standard normal distribution and its inverse.
TEST(Functions, NormalDistribution)
{
    Check({
        Num("NORMSDIST(0)", 0.5), Num("NORMSDIST(1)", 0.8413447460685429), Num("NORMSDIST(1.96)", 0.9750021048517795),
        Num("NORMSDIST(-3)", 0.0013498980316300946), Err("NORMSDIST(\"x\")", "#VALUE!"),
        Num("NORMDIST(1,0,1,TRUE)", 0.8413447460685429), Num("NORMDIST(0,0,1,FALSE)", 0.3989422804014327),
        Num("NORMDIST(115,100,15,TRUE)", 0.8413447460685429), Num("NORMDIST(100,100,15,0)", 0.3989422804014327 / 15),
        Err("NORMDIST(1,0,0,TRUE)", "#NUM!"), Err("NORMDIST(1,0,-1,TRUE)", "#NUM!"), Err("NORMDIST(\"x\",0,1,TRUE)", "#VALUE!"),
        Err("NORMDIST(1,0,1,\"x\")", "#VALUE!"), Err("NORMDIST(1,0,1)", "#VALUE!"),
        Num("NORMSINV(0.975)", 1.959963984540054), Num("NORMSINV(0.5)", 0), Num("NORMSINV(0.025)", -1.959963984540054),
        Num("NORMSINV(0.999)", 3.090232306167814), Num("NORMSINV(0.001)", -3.090232306167814),
        Num("NORMSINV(1E-10)", -6.361340902404056), Num("NORMSINV(0.8413447460685429)", 1),
        Err("NORMSINV(0)", "#NUM!"), Err("NORMSINV(1)", "#NUM!"), Err("NORMSINV(1.5)", "#NUM!"), Err("NORMSINV(E4)", "#N/A"),
        Num("NORMINV(0.975,100,15)", 100 + 15 * 1.959963984540054), Num("NORMINV(0.5,10,2)", 10),
        Err("NORMINV(0.5,10,0)", "#NUM!"), Err("NORMINV(0,0,1)", "#NUM!"), Err("NORMINV(0.5,0)", "#VALUE!"),
    });
    // The inverse is good to about 1e-12 across the whole range, in the tails included.
    Worksheet ws;
    for (double p : {1e-300, 1e-50, 1e-12, 1e-6, 0.01, 0.02425, 0.1, 0.3, 0.5, 0.7, 0.97575, 0.99, 1 - 1e-9}) {
        ws.SetNumber(1, 1, p);
        ws.SetFormula(1, 2, "NORMSDIST(NORMSINV(A1))");
        const double back = ws.ValueAt(1, 2).number;
        EXPECT_NEAR(back, p, 1e-12 * p + (p > 0.5 ? 1e-15 : 0)) << p;
    }
}

TEST(Functions, CountsAndSumsOfSeveralCriteria)
{
    Check({
        Num("COUNTIFS(B2:B7,\">0\",C2:C7,\">100\")", 1), Num("COUNTIFS(A2:A7,\"T*\",C2:C7,\">=100\")", 1),
        Num("COUNTIFS(C2:C7,\">=80\")", 4), Num("COUNTIFS(C2:C7,\">=80\",C2:C7,\"<=100\")", 3),
        Num("COUNTIFS(B2:B7,\"\",D2:D7,\"\")", 1), Num("COUNTIFS(D2:D7,TRUE,B2:B7,\"<>off\")", 1),
        Err("COUNTIFS(B2:B7,\">0\",C2:C5,\">0\")", "#VALUE!"), Err("COUNTIFS(B2:B7,\">0\",C2:C7)", "#VALUE!"),
        Err("COUNTIFS(5,\">0\")", "#VALUE!"), Err("COUNTIFS(B2:B7,E2)", "#DIV/0!"), Err("COUNTIFS(B2:B7)", "#VALUE!"),
        Num("SUMIFS(C2:C7,B2:B7,\">0\")", 220), Num("SUMIFS(C2:C7,A2:A7,\"T*\",B2:B7,\"<0\")", 80),
        Num("SUMIFS(C2:C7,A2:A7,\"Sun\")", 0), Num("SUMIFS(E2:E7,A2:A7,\"Tue\")", 5), Err("SUMIFS(E2:E7,A2:A7,\"Wed\")", "#N/A"),
        Err("SUMIFS(C2:C7,B2:B7)", "#VALUE!"), Err("SUMIFS(C2:C6,B2:B7,\">0\")", "#VALUE!"), Err("SUMIFS(5,B2:B7,\">0\")", "#VALUE!"),
        Num("AVERAGEIFS(C2:C7,A2:A7,\"T*\")", 100), Num("AVERAGEIFS(C2:C7,B2:B7,\">0\",D2:D7,TRUE)", 100),
        Err("AVERAGEIFS(B2:B7,A2:A7,\"Wed\")", "#DIV/0!"), Err("AVERAGEIFS(C2:C7,A2:A7,\"Sun\")", "#DIV/0!"),
        Err("AVERAGEIFS(C2:C7,A2:A7)", "#VALUE!"),
    });
}

// A criterion whose operand reads as a date or a time compares numbers with its serial; a text
// that reads as that date still equals it. Confirmed in two desktop spreadsheet programs.
TEST(Functions, CriteriaWithDatesAndTimes)
{
    Worksheet ws;
    // A1 2024-03-15, B1 29 February 1900 (day 60), C1 1 March 1900 (61), D1 the text
    // "1900-02-01"; D2:D7 days 10 and 100, the text "x", day 59, 6:00 and 18:00; E1 12:00, F1 the
    // text "13:45".
    ws.SetEntry(1, 1, "2024-03-15");
    ws.SetNumber(1, 2, 60);
    ws.SetNumber(1, 3, 61);
    ws.SetText(1, 4, "1900-02-01");
    const double days[] = {10, 100, 0, 59, 0.25, 0.75};
    for (int i = 0; i < 6; ++i)
        i == 2 ? ws.SetText(i + 2, 4, "x") : ws.SetNumber(i + 2, 4, days[i]);
    ws.SetNumber(1, 5, 0.5);
    ws.SetText(1, 6, "13:45");
    // G1:G3 the texts "15 Mar 2024", "2024-03-15" and "Mar 15, 2024": to an equality, the date
    // they read as.
    ws.SetText(1, 7, "15 Mar 2024");
    ws.SetText(2, 7, "2024-03-15");
    ws.SetText(3, 7, "Mar 15, 2024");
    // K1:K7 the dates 1, 15 and 16 March, 1 April and 31 December 2024, 1 January 2025 and 29
    // February 2024; K8 the text "Mar 15 units".
    const char* k[] = {"2024-03-01", "2024-03-15", "2024-03-16", "2024-04-01", "2024-12-31", "2025-01-01", "2024-02-29", "Mar 15 units"};
    for (int i = 0; i < 8; ++i)
        ws.SetEntry(i + 1, 11, k[i]);
    const std::pair<const char*, double> cases[] = {
        {"COUNTIF(A1:D1,\"<1900-03-01\")", 1},   {"SUMIF(D1:D8,\"<1900-03-01\",D1:D8)", 70},
        {"COUNTIF(A1:D1,\">=2024-03-15\")", 1},  {"COUNTIF(A1:D1,\"2024-03-15\")", 1},
        {"COUNTIF(A1:D1,\"<>2024-03-15\")", 3},  {"COUNTIF(D1:D8,\"1900-02-01\")", 1},
        {"COUNTIF(D1:F1,\"13:45\")", 1},         {"COUNTIF(D1:F1,\"<12:00\")", 0},
        {"COUNTIF(D6:D7,\">6:00 AM\")", 1},      {"COUNTIF(D1:D8,\"<1 1/2\")", 2},
        {"AVERAGEIF(D1:D8,\"<1900-03-01\")", 17.5}, {"COUNTIFS(D1:D8,\">1900-01-05\",D1:D8,\"<1900-03-01\")", 2},
        {"SUMIFS(D1:D8,D1:D8,\">=1900-01-10\")", 169}, {"AVERAGEIFS(D1:D8,D1:D8,\"<=1900-04-09\")", 34},
        {"COUNTIF(A1:D1,\"15-Mar-2024\")", 1},   {"COUNTIF(A1:D1,\">=15 March 2024\")", 1},
        {"COUNTIF(G1:G2,\"15-Mar-2024\")", 2},   {"SUMIF(A1:C1,\"<1-Mar-1900\")", 60},
        {"COUNTIF(K1:K8,\">15-Mar-2024\")", 4},  {"SUMIF(K1:K7,\">15-Mar-2024\")", 182065},
        {"COUNTIF(K1:K8,\"=Mar 15, 2024\")", 1}, {"COUNTIF(K1:K8,\"<=Mar-2024\")", 2},
        {"COUNTIF(K1:K8,\">=March 16, 2024\")", 4}, {"COUNTIF(G1:G3,\"Mar 15, 2024\")", 3},
        {"COUNTIF(K1:K8,\"Mar 15 units\")", 1},
    };
    for (const auto& [formula, value] : cases) {
        ws.SetFormula(10, 1, formula);
        EXPECT_EQ(ws.ValueAt(10, 1).kind, Value::Number) << formula << " gives " << ws.Text(10, 1);
        EXPECT_DOUBLE_EQ(ws.ValueAt(10, 1).number, value) << formula;
    }
}

// Months on and month ends, working days with holidays, the parts of a time between two dates,
// on the worksheet's 1900 calendar (its 29 February 1900 included). Confirmed in two desktop
// spreadsheet programs where they agree, else worked by hand.
TEST(Functions, MonthsWorkingDaysAndTimeBetweenDates)
{
    Worksheet ws = ResultsSheet();
    // Holidays in J1:J4: 15 and 20 March 2024, an empty cell, 1 April 2024; J5 the date 15 March
    // 2024 as a text. A1:A2 hold texts that are no dates.
    const char* j[] = {"2024-03-15", "2024-03-20", "", "2024-04-01"};
    for (int i = 0; i < 4; ++i)
        ws.SetEntry(i + 1, 10, j[i]);
    ws.SetText(5, 10, "2024-03-15");
    const std::pair<const char*, const char*> cases[] = {
        // Serials: 45351 29 February 2024, 45366 Friday 15 March 2024, 45382 31 March 2024.
        {"EDATE(DATE(2024,1,31),1)", "45351"},      {"EDATE(DATE(2024,3,31),-1)", "45351"},
        {"EDATE(DATE(2023,1,31),1)", "44985"},      {"EDATE(DATE(2024,3,15),12)", "45731"},
        {"EDATE(DATE(2024,3,15),-12.7)", "45000"},  {"EDATE(45366.75,1.9)", "45397"},
        {"EDATE(\"2024-03-15\",1)", "45397"},     {"EDATE(DATE(1900,1,31),1)", "60"},
        {"EDATE(1,-1)", "#NUM!"},                   {"EDATE(DATE(9999,12,15),1)", "#NUM!"},
        {"EDATE(-1,1)", "#NUM!"},                   {"EDATE(\"x\",1)", "#VALUE!"},
        {"EDATE(E4,1)", "#N/A"},                    {"EDATE(1)", "#VALUE!"},
        {"EOMONTH(DATE(2024,3,15),0)", "45382"},    {"EOMONTH(DATE(2024,3,15),-1)", "45351"},
        {"EOMONTH(DATE(2023,1,1),1)", "44985"},     {"EOMONTH(DATE(2024,3,15),1.9)", "45412"},
        {"EOMONTH(DATE(2024,3,15),-1.9)", "45351"}, {"EOMONTH(DATE(1900,1,15),1)", "60"},
        {"EOMONTH(DATE(9999,12,1),0)", "2958465"},  {"EOMONTH(DATE(9999,12,1),1)", "#NUM!"},
        {"EOMONTH(1,-1)", "#NUM!"},                 {"EOMONTH(\"x\",0)", "#VALUE!"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31))", "21"},  {"NETWORKDAYS(DATE(2024,3,31),DATE(2024,3,1))", "-21"},
        {"NETWORKDAYS(DATE(2024,3,16),DATE(2024,3,17))", "0"},  {"NETWORKDAYS(45366,45366)", "1"},
        {"NETWORKDAYS(45352.9,45382.1)", "21"},                 {"NETWORKDAYS(\"2024-03-01\",\"2024-03-31\")", "21"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),J1)", "20"}, {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),J1:J2)", "19"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),DATE(2024,3,16))", "21"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),\"2024-03-15\")", "20"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),J5)", "20"}, {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,4,30),J1:J4)", "40"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,4,30),(J1,J3:J4))", "41"},
        {"NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),A1:A2)", "#VALUE!"}, {"NETWORKDAYS(1,10,E2)", "#DIV/0!"},
        {"NETWORKDAYS(-1,10)", "#NUM!"},            {"NETWORKDAYS(1)", "#VALUE!"},
        {"WORKDAY(DATE(2024,3,15),1)", "45369"},    {"WORKDAY(DATE(2024,3,15),5)", "45373"},
        {"WORKDAY(DATE(2024,3,15),-5)", "45359"},   {"WORKDAY(DATE(2024,3,16),0)", "45367"},
        {"WORKDAY(DATE(2024,3,16),1)", "45369"},    {"WORKDAY(DATE(2024,3,16),-1)", "45366"},
        {"WORKDAY(DATE(2024,3,14),2.9)", "45369"},  {"WORKDAY(DATE(2024,3,14),-2.9)", "45363"},
        {"WORKDAY(45365.7,1)", "45366"},            {"WORKDAY(DATE(2024,3,14),1,DATE(2024,3,15))", "45369"},
        {"WORKDAY(DATE(2024,3,14),5,J1:J4)", "45376"}, {"WORKDAY(DATE(2024,4,2),-1,J1:J4)", "45380"},
        {"WORKDAY(DATE(9999,12,31),1)", "#NUM!"},   {"WORKDAY(5,-10)", "#NUM!"},
        {"WORKDAY(1,1E10)", "#NUM!"},               {"WORKDAY(DATE(2024,3,14),1,A1)", "#VALUE!"},
        {"DATEDIF(DATE(2020,2,29),DATE(2024,2,28),\"Y\")", "3"},  {"DATEDIF(DATE(2020,2,29),DATE(2024,2,29),\"y\")", "4"},
        {"DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"M\")", "1"},   {"DATEDIF(DATE(2024,1,15),DATE(2024,3,15),\"M\")", "2"},
        {"DATEDIF(DATE(2024,1,15),DATE(2024,3,14),\"M\")", "1"},  {"DATEDIF(DATE(2024,1,15),DATE(2024,3,14),\"D\")", "59"},
        {"DATEDIF(DATE(2024,1,15),DATE(2024,3,14),\"MD\")", "28"}, {"DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"MD\")", "-1"},
        {"DATEDIF(DATE(2023,1,31),DATE(2023,3,1),\"MD\")", "-2"}, {"DATEDIF(DATE(2024,1,10),DATE(2024,3,15),\"md\")", "5"},
        {"DATEDIF(DATE(2023,5,15),DATE(2024,3,14),\"YM\")", "9"}, {"DATEDIF(DATE(2023,5,15),DATE(2024,3,14),\"YD\")", "304"},
        {"DATEDIF(DATE(2023,3,15),DATE(2024,3,14),\"YD\")", "365"}, {"DATEDIF(DATE(2023,2,28),DATE(2024,3,1),\"YD\")", "2"},
        {"DATEDIF(DATE(2024,3,1),DATE(2025,2,28),\"YD\")", "364"}, {"DATEDIF(DATE(2023,3,1),DATE(2024,2,29),\"YD\")", "365"},
        {"DATEDIF(45366.9,45367.1,\"D\")", "1"},   {"DATEDIF(\"2024-03-15\",\"2025-03-14\",\"YD\")", "364"},
        {"DATEDIF(DATE(2024,3,15),DATE(2024,3,15),\"Y\")", "0"}, {"DATEDIF(DATE(2024,3,15),DATE(2024,3,14),\"D\")", "#NUM!"},
        {"DATEDIF(DATE(2024,3,15),DATE(2025,3,15),\"x\")", "#NUM!"}, {"DATEDIF(1,2,E4)", "#N/A"},
        {"DATEDIF(1,2)", "#VALUE!"},
        // The same day of the month, and the months' last days.
        {"DATEDIF(DATE(2024,1,15),DATE(2024,3,15),\"MD\")", "0"},  {"DATEDIF(DATE(2024,1,15),DATE(2024,3,15),\"YM\")", "2"},
        {"DATEDIF(DATE(2024,1,15),DATE(2024,3,15),\"YD\")", "60"}, {"DATEDIF(DATE(2024,1,15),DATE(2024,3,15),\"D\")", "60"},
        {"DATEDIF(DATE(2024,1,15),DATE(2024,3,15),\"Y\")", "0"},   {"DATEDIF(DATE(2023,3,15),DATE(2024,3,15),\"Y\")", "1"},
        {"DATEDIF(DATE(2023,3,15),DATE(2024,3,15),\"YM\")", "0"},  {"DATEDIF(DATE(2023,3,15),DATE(2024,3,15),\"MD\")", "0"},
        {"DATEDIF(DATE(2023,3,15),DATE(2024,3,15),\"YD\")", "0"},  {"DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"YM\")", "1"},
        {"DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"YD\")", "30"},  {"DATEDIF(DATE(2024,1,31),DATE(2024,3,1),\"D\")", "30"},
        {"DATEDIF(DATE(2023,1,31),DATE(2023,3,1),\"M\")", "1"},    {"DATEDIF(DATE(2024,1,31),DATE(2024,2,29),\"MD\")", "29"},
        {"DATEDIF(DATE(2024,1,31),DATE(2024,2,29),\"M\")", "0"},   {"DATEDIF(DATE(2024,1,31),DATE(2024,3,31),\"MD\")", "0"},
        {"DATEDIF(DATE(2024,1,31),DATE(2024,3,31),\"M\")", "2"},   {"DATEDIF(DATE(2024,1,31),DATE(2024,3,31),\"YM\")", "2"},
        {"DATEDIF(DATE(2023,3,31),DATE(2024,2,29),\"MD\")", "29"}, {"DATEDIF(DATE(2023,3,31),DATE(2024,2,29),\"YM\")", "10"},
        {"DATEDIF(DATE(2024,2,29),DATE(2024,3,31),\"MD\")", "2"},  {"DATEDIF(DATE(2024,4,30),DATE(2024,5,31),\"MD\")", "1"},
        {"DATEDIF(DATE(2024,5,31),DATE(2024,6,30),\"MD\")", "30"}, {"DATEDIF(DATE(2024,5,31),DATE(2024,6,30),\"M\")", "0"},
        {"DAYS(DATE(2024,3,15),DATE(2024,3,1))", "14"}, {"DAYS(DATE(2024,3,1),DATE(2024,3,15))", "-14"},
        {"DAYS(\"2024-03-15\",\"2024-03-01\")", "14"}, {"DAYS(45366.9,45366.1)", "0"},
        {"DAYS(45366.1,45365.9)", "1"},             {"DAYS(\"x\",1)", "#VALUE!"},
        {"DAYS(1,-1)", "#NUM!"},                    {"DAYS(E2,1)", "#DIV/0!"},
    };
    for (const auto& [formula, shown] : cases) {
        ws.SetFormula(20, 1, formula);
        EXPECT_EQ(ws.Text(20, 1), shown) << formula;
    }
}

// WORKDAY takes whole weeks at once: it lands where counting day by day lands, from every day of
// the week, over counts that end before, on and after holidays (weekend ones among them), and at
// the calendar's ends.
TEST(Functions, WorkdayLandsWhereCountingDayByDayLands)
{
    Worksheet ws = ResultsSheet();
    // Holidays in K1:K6, out of order and one twice: three Fridays, a Monday and a Saturday.
    const double holidays[] = {45373, 45366, 45369, 45367, 45380, 45366};
    for (int i = 0; i < 6; ++i)
        ws.SetEntry(i + 1, 11, std::to_string(static_cast<int>(holidays[i])));
    auto weekend = [](double d) { return std::fmod(d, 7.0) < 2; };
    auto byDay = [&](double day, int n, bool withHolidays) -> double {
        const int step = n < 0 ? -1 : 1;
        for (int left = n; left != 0;) {
            day += step;
            if (day < 0 || day > 2958465)
                return -1;
            const bool holiday = withHolidays && std::find(std::begin(holidays), std::end(holidays), day) != std::end(holidays);
            if (!weekend(day) && !holiday)
                left -= step;
        }
        return day;
    };
    const int counts[] = {1, 2, 4, 5, 6, 9, 10, 11, 14, 15, 16, 23, 250, 2000, -1, -2, -5, -6, -10, -11, -16, -250};
    for (double start = 45355; start < 45376; ++start)
        for (int n : counts)
            for (bool withHolidays : {false, true}) {
                const std::string formula = "WORKDAY(" + std::to_string(static_cast<int>(start)) + "," + std::to_string(n) +
                                            (withHolidays ? ",K1:K6)" : ")");
                ws.SetFormula(20, 1, formula);
                EXPECT_EQ(ws.ValueAt(20, 1).number, byDay(start, n, withHolidays)) << formula;
            }
    const std::pair<double, int> ends[] = {{2958460, 3}, {2958460, 5}, {2958460, 6}, {6, -3}, {6, -4}, {10, -6}, {10, -7}};
    for (const auto& [start, n] : ends) {
        const std::string formula = "WORKDAY(" + std::to_string(static_cast<int>(start)) + "," + std::to_string(n) + ")";
        ws.SetFormula(20, 1, formula);
        const double want = byDay(start, n, false);
        if (want < 0)
            EXPECT_EQ(ws.Text(20, 1), "#NUM!") << formula;
        else
            EXPECT_EQ(ws.ValueAt(20, 1).number, want) << formula;
    }
}

TEST(Functions, ChoiceAndTestsForErrorsAndLogicalValues)
{
    Check({
        Str("CHOOSE(2,\"hit\",\"stand\",\"double\")", "stand"), Str("CHOOSE(1,A2,B2)", "Mon"), Num("CHOOSE(3,1,2,3)", 3),
        Num("CHOOSE(2.9,1,2,3)", 2), Num("CHOOSE(2,1,)", 0), Num("CHOOSE(2,1/0,5)", 5), Err("CHOOSE(1,E4,5)", "#N/A"),
        Err("CHOOSE(0,1,2)", "#VALUE!"), Err("CHOOSE(3,1,2)", "#VALUE!"), Err("CHOOSE(E2,1,2)", "#DIV/0!"),
        Err("CHOOSE(\"x\",1)", "#VALUE!"), Err("CHOOSE(1)", "#VALUE!"),
        Bool("ISERROR(E2)", true), Bool("ISERROR(E4)", true), Bool("ISERROR(Nowhere)", true), Bool("ISERROR(B2)", false),
        Bool("ISERROR(B6)", false), Bool("ISERR(E2)", true), Bool("ISERR(E4)", false), Bool("ISERR(1)", false),
        Bool("ISNA(E4)", true), Bool("ISNA(E2)", false), Bool("ISNA(NA())", true), Bool("ISNA(MATCH(\"Sun\",A2:A7,0))", true),
        Bool("ISLOGICAL(D2)", true), Bool("ISLOGICAL(D4)", true), Bool("ISLOGICAL(D7)", false), Bool("ISLOGICAL(\"TRUE\")", false),
        Bool("ISLOGICAL(B6)", false), Bool("ISLOGICAL(1=1)", true), Err("ISNA()", "#VALUE!"), Err("ISERR(1,2)", "#VALUE!"),
        Err("NA()", "#N/A"), Num("IFERROR(NA(),3)", 3), Err("NA(1)", "#VALUE!"),
    });
}

// An index or a count far beyond any whole number of the machine is out of range like any other.
TEST(Functions, IndexesFarOutOfRange)
{
    Check({
        Err("VLOOKUP(\"Tue\",A2:C7,1E10,FALSE)", "#REF!"), Err("VLOOKUP(\"Tue\",A2:C7,-3E9,FALSE)", "#VALUE!"),
        Err("HLOOKUP(\"Won\",A1:C7,1E10,FALSE)", "#REF!"), Err("HLOOKUP(\"Won\",A1:C7,-3E9)", "#VALUE!"),
        Err("VLOOKUP(\"Tue\",A2:C7,1E300,FALSE)", "#REF!"), Err("INDEX(A1:C7,1E10,1)", "#REF!"),
        Err("INDEX(A1:C7,1,-3E9)", "#VALUE!"), Str("LEFT(\"abc\",1E10)", "abc"), Str("MID(\"abc\",1E10,1)", ""),
        Err("REPT(\"a\",1E10)", "#VALUE!"), Err("CHAR(1E10)", "#VALUE!"), Err("CHOOSE(1E10,1)", "#VALUE!"),
        Err("CHOOSE(-3E9,1)", "#VALUE!"), Err("LARGE(C2:C7,1E10)", "#NUM!"), Err("SMALL(C2:C7,-3E9)", "#NUM!"),
        Err("WEEKDAY(1,1E10)", "#NUM!"), Err("DATE(2024,1E10,1)", "#NUM!"), Err("DATE(2024,1,-1E300)", "#NUM!"),
        Err("FIND(\"a\",\"abc\",1E10)", "#VALUE!"), Str("SUBSTITUTE(\"aaa\",\"a\",\"b\",1E10)", "aaa"),
        Str("REPLACE(\"abc\",1E10,1,\"x\")", "abcx"), Err("QUARTILE(G1:G4,1E10)", "#NUM!"), Str("FIXED(1,-1E10)", "0"),
        Num("TRUNC(1.5,1E10)", 1.5), Err("TIME(1E10,0,0)", "#NUM!"), Err("TIME(-1E10,0,0)", "#NUM!"),
        Num("MATCH(1E10,G1:G4)", 4), Num("ROUND(2.5,-1E10)", 0),
    });
}

// "~" in a criteria or a pattern takes the next character as it is: "~*" is a star, "~?" a
// question mark, "~~" a tilde.
TEST(Functions, TildeTakesWildcardsAsTheyAre)
{
    Worksheet ws;
    const char* texts[] = {"a*b", "axb", "a?c", "abc", "~x", "x", "*"};
    for (int i = 0; i < 7; ++i) {
        ws.SetText(i + 1, 1, texts[i]);
        ws.SetNumber(i + 1, 2, i + 1);
    }
    const std::pair<const char*, const char*> cases[] = {
        {"COUNTIF(A1:A7,\"a~*b\")", "1"},    {"COUNTIF(A1:A7,\"a*b\")", "2"},    {"COUNTIF(A1:A7,\"a~?c\")", "1"},
        {"COUNTIF(A1:A7,\"a?c\")", "2"},     {"COUNTIF(A1:A7,\"~~x\")", "1"},    {"COUNTIF(A1:A7,\"~*\")", "1"},
        {"COUNTIF(A1:A7,\"*~**\")", "2"},    {"COUNTIF(A1:A7,\"<>a~*b\")", "6"}, {"SUMIF(A1:A7,\"a~*b\",B1:B7)", "1"},
        {"SUMIF(A1:A7,\"~~*\",B1:B7)", "5"}, {"SUMIF(A1:A7,\"a~?c\",B1:B7)", "3"}, {"AVERAGEIF(A1:A7,\"~*\",B1:B7)", "7"},
        {"COUNTIFS(A1:A7,\"a~?c\",B1:B7,\">0\")", "1"}, {"SUMIFS(B1:B7,A1:A7,\"~~x\")", "5"},
        {"MATCH(\"a~?c\",A1:A7,0)", "3"}, {"VLOOKUP(\"~*\",A1:B7,2,FALSE)", "7"}, {"SEARCH(\"~~\",\"a~b\")", "2"},
    };
    for (const auto& [formula, shown] : cases) {
        ws.SetFormula(10, 1, formula);
        EXPECT_EQ(ws.Text(10, 1), shown) << formula;
    }
}

// Every example of the functions page evaluates, on the page's example cells, to the result it
// shows, and every function of the table has one.
TEST(Functions, EveryExampleGivesItsResult)
{
    Worksheet ws;
    for (const ExampleCell& c : FunctionExampleCells())
        ws.SetEntry(ParseRef(c.ref)->first, ParseRef(c.ref)->second, c.entry);
    int row = 10;
    for (const SheetFunction& fn : SheetFunctions()) {
        SCOPED_TRACE(fn.name);
        EXPECT_NE(std::string(fn.example).find(std::string(fn.name) + "("), std::string::npos);
        ws.SetFormula(row, 6, fn.example);
        EXPECT_EQ(ws.Text(row, 6), fn.result) << fn.example;
        ++row;
    }
}

} // namespace
} // namespace kel::sheet
