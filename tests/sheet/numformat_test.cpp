#include "sheet/numformat.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/format.h"
#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/sheetfile.h"
#include "sheet/worksheet.h"
#include "tests/sheet/packageparts.h"

namespace kel::sheet {
namespace {

// The user's locale is set for each test, so that short dates read and show the same everywhere.
class NumFormat : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

struct Case {
    double v;
    const char* code;
    const char* text;
};

// Worked by hand with the usual spreadsheet definition of each code.
TEST_F(NumFormat, NumbersThroughCodes)
{
    const Case cases[] = {
        // Digit places, grouping, rounding halves away from zero on the decimal form.
        {1234.567, "0", "1235"},
        {1234.567, "0.00", "1234.57"},
        {1234.567, "#,##0.00", "1,234.57"},
        {-1234.567, "#,##0.00", "-1,234.57"},
        {1234567.891, "#,##0", "1,234,568"},
        {0, "#,##0", "0"},
        {5, "0,000", "0,005"},
        {0.5, "#.##", ".5"},
        {8, "0.##", "8."},
        {1.005, "0.00", "1.01"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.001, "0.00", "0.00"},
        {0.5, "???.??", "   .5 "},
        {12, "000", "012"},
        {123456789, "(000) 000-000", "(123) 456-789"},
        // Percent, scaling by trailing commas, scientific.
        {0.00527, "0.0%", "0.5%"},
        {0.00527, "0.000%", "0.527%"},
        {-0.01357, "0%", "-1%"},
        {1234567, "#,##0,", "1,235"},
        {1234567890, "0.0,,", "1234.6"},
        {12345, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.00E+00", "1.23E-04"},
        {99999, "0.00E+00", "1.00E+05"},
        {0, "0.00E+00", "0.00E+00"},
        {12345, "##0.0E+0", "12.3E+3"},
        {12345, "0.00e+00", "1.23e+04"}, // the letter as the code writes it
        {0.00012, "##0.0E+0", "120.0E-6"},
        {12345, "0.0E-00", "1.2E04"},
        // Literals in quotes and with a backslash, currency tags, blanks and fills.
        {5, "\"Total: \"0", "Total: 5"},
        {5, "0\\ \\k\\g", "5 kg"},
        {-5, "$#,##0.00", "-$5.00"},
        {1234.5, "[$€-407]#,##0.00", "€1,234.50"},
        {5, "[$-409]0", "5"},
        {5, "0_)", "5 "},
        {-5, "0_);(0)", "(5)"},
        {5, "* 0", "5"},
        // Sections.
        {5, "0;(0)", "5"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0)", "0"},
        {0, "0;(0);\"zero\"", "zero"},
        {-5, "0;;", ""},
        {-5, "0.0;-0.0;0;@", "-5.0"},
        {150, "[>100]\"big \"0;[<0]\"neg \"0;0", "big 150"},
        {-3, "[>100]\"big \"0;[<0]\"neg \"0;0", "neg 3"},
        {50, "[>100]\"big \"0;[<0]\"neg \"0;0", "50"},
        // A second section without a condition of its own is the negative numbers', signless.
        {-3, "[>=0]0;0", "3"},
        {-7, "General;-General", "-7"},
        {0.25, "\"x\"General", "x0.25"},
        // Fractions.
        {1.5, "# ?/?", "1 1/2"},
        {0.75, "?/?", "3/4"},
        {3.14159, "# ?\?/?\?", "3 14/99"},
        {2, "# ?/?", "2    "},
        {0.3, "# ?/10", " 3/10"},
        {-1.25, "# ?/4", "-1 1/4"},
        // The program's own codes.
        {1234.5, "$#,##0.00", "$1,234.50"},
        {0.12345, "0%", "12%"},
        {0.12345, "0.00%", "12.35%"},
        {1234.5, "0.00E+00", "1.23E+03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.v));
        EXPECT_EQ(FormatNumber(c.v, c.code), c.text);
    }
}

// A code without integer places still shows the integer digits (only a zero integer part is left
// out), as the program's own formatter does; scientific codes whose integer places may stay blank
// take exponents in steps of their count; fractions of values beyond any whole number of the
// machine show the whole value over the denominator.
TEST_F(NumFormat, IntegerDigitsExponentStepsAndHugeFractions)
{
    const Case cases[] = {
        {12.5, ".00", "12.50"},
        {0.5, ".00", ".50"},
        {0, ".00", ".00"},
        {-12.5, ".00", "-12.50"},
        {12.5, "$.00", "$12.50"},
        {0.256, ".0%", "25.6%"},
        {-1234.5, ".00;(.00)", "(1234.50)"},
        {12.34, ".00E+00", "1.23E+01"},
        {0.5, ".0E+0", "5.0E-1"},
        {2958465, "??E+00", " 3E+06"},
        {2958465, "?0.0E+00", " 3.0E+06"},
        {12345, "#0.0E+0", "1.2E+4"},
        {123456, "0##.0E+0", "123.5E+3"},
        {999999, "##0.0E+0", "1.0E+6"},
        {0.00012345, "##0.0E+0", "123.5E-6"},
        {12345, "00.00E+00", "12.35E+03"},
        {1e20, "?/?", "100000000000000000000/1"},
        {-1e20, "?/?", "-100000000000000000000/1"},
        {1e20, "?/4", "400000000000000000000/4"},
        {1e20, "# ?/?", "100000000000000000000    "},
        {123456789012.75, "# ?/?", "123456789012 3/4"},
        {2.5, "?/?", "5/2"},
        // Up to 2^53, where a double holds every whole number, all of its digits; beyond, 15.
        {999999999999999, "#/4", "3999999999999996/4"},
        {-999999999999999, "#/4", "-3999999999999996/4"},
        {4503599627370495.5, "0 ?\?/?\?", "4503599627370495  1/2 "},
        {4503599627370495.5, "?/?", "9007199254740991/2"},
        {9007199254740992, "# ?/?", "9007199254740992    "},
        {123456789012345678.0, "?/?", "123456789012346000/1"},
        // So it is with digit codes alone, and with a percent.
        {9007199254740991, "0", "9007199254740991"},
        {9007199254740991, "#,##0", "9,007,199,254,740,991"},
        {-9007199254740991, "0.00", "-9007199254740991.00"},
        {90071992547409, "0%", "9007199254740900%"},
        {123456789012345678.0, "0", "123456789012346000"},
        // A mantissa of 0 shows a digit in its last integer place.
        {0, "#E+0", "0E+0"},
        {0, "?E+0", "0E+0"},
        {0, "###E+0", "0E+0"},
        {0, "#,#E+0", "0E+0"},
        {0, "##0.0E+0", "0.0E+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.v));
        EXPECT_EQ(FormatNumber(c.v, c.code), c.text);
    }
    for (const char* code : {".00", "$.00", ".0%", ".00E+00"})
        for (double v : {12.5, 0.5, 0.256, 12.34, -1234.5}) {
            SCOPED_TRACE(std::string(code) + " of " + std::to_string(v));
            EXPECT_EQ(FormatNumber(v, code), kel::Format(v, code, FormatLocale::EnglishUS()));
        }
}

// Commas between the places of a fraction's whole part group its digits, among the numerator's
// places they show nothing: in FormatNumber, in TEXT and in a cell with the format alike.
TEST_F(NumFormat, FractionsGroupTheirWholePart)
{
    const Case cases[] = {
        {1234567.5, "#,##0 ?/?", "1,234,567 1/2"},
        {-1234567.5, "#,##0 ?/?", "-1,234,567 1/2"},
        {1234567, "#,##0 ?/?", "1,234,567    "},
        {999.5, "#,##0 ?/?", "999 1/2"},
        {0.5, "#,##0 ?/?", "0 1/2"},
        {0, "#,##0 ?/?", "0    "},
        {1234567.5, "#,#0 ?/?", "1,234,567 1/2"},
        {5.25, "0,000 ?/?", "0,005 1/4"},
        {1234.75, "#,##0 ?\?/?\?", "1,234  3/4 "},
        {1234567.25, "#,##0 #/4", "1,234,567 1/4"},
        {1234567.5, "#,###/?", "2469135/2"},
    };
    Worksheet ws;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.v));
        EXPECT_EQ(FormatNumber(c.v, c.code), c.text);
        ws.SetNumber(1, 1, c.v);
        ws.ChangeFormat({1, 1, 1, 1}, [&](CellFormat& f) { f.numberFormat = c.code; });
        EXPECT_EQ(ws.Text(1, 1), c.text);
        ws.SetFormula(1, 2, std::string("TEXT(A1,\"") + c.code + "\")");
        EXPECT_EQ(ws.Text(1, 2), c.text);
    }
}

// 15 March 2024 14:05:09 is serial 45366.587, day 60 the kept 29 February 1900.
TEST_F(NumFormat, DatesAndTimes)
{
    const double t = 45366 + (14 * 3600 + 5 * 60 + 9) / 86400.0;
    const Case cases[] = {
        {45366, "yyyy-mm-dd", "2024-03-15"},
        {45366, "d/m/yy", "15/3/24"},
        {45366, "dd/mm/yyyy", "15/03/2024"},
        {45366, "mmm d, yyyy", "Mar 15, 2024"},
        {45366, "mmmm", "March"},
        {45366, "mmmmm", "M"},
        {45366, "dddd", "Friday"},
        {45366, "ddd d mmm", "Fri 15 Mar"},
        {60, "yyyy-mm-dd", "1900-02-29"},
        {0, "yyyy-mm-dd", "1900-01-00"},
        {1, "dddd", "Sunday"},
        {t, "h:mm", "14:05"},
        {t, "hh:mm:ss", "14:05:09"},
        {t, "h:mm:ss AM/PM", "2:05:09 PM"},
        {t, "h:mm am/pm", "2:05 pm"},
        {t, "h A/P", "2 P"},
        {0.5 / 24, "h:mm AM/PM", "12:30 AM"},
        {t, "yyyy-mm-dd hh:mm", "2024-03-15 14:05"},
        {t, "m/d/yy h:mm", "3/15/24 14:05"},
        {t, "mm:ss", "05:09"},
        {t, "h\"h\"mm\"m\"", "14h05m"},
        // The minutes are cut, not rounded, when the seconds are not shown; the seconds round.
        {(10 * 3600 + 59 * 60 + 45) / 86400.0, "h:mm", "10:59"},
        {(10 * 3600 + 59 * 60 + 59.6) / 86400.0, "h:mm:ss", "11:00:00"},
        {(61.26) / 86400.0, "mm:ss.0", "01:01.3"},
        {(61.26) / 86400.0, "[ss].00", "61.26"},
        // Elapsed time.
        {1.5 + 0.5 / 24, "[h]:mm", "36:30"},
        {1.5, "[h]:mm:ss", "36:00:00"},
        {1.5, "[mm]:ss", "2160:00"},
        {2.0 / 24, "[h]:mm", "2:00"},
        // A negative date or one after 9999 shows marks.
        {-1, "yyyy-mm-dd", "########"},
        {3e6, "yyyy-mm-dd", "########"},
        // A second section may show negative times.
        {-0.25, "[h]:mm;-[h]:mm", "-6:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " of " + std::to_string(c.v));
        EXPECT_EQ(FormatNumber(c.v, c.code), c.text);
    }
    EXPECT_TRUE(IsDateFormat("yyyy-mm-dd"));
    EXPECT_TRUE(IsDateFormat("[h]:mm"));
    EXPECT_FALSE(IsDateFormat("0.00"));
    EXPECT_FALSE(IsDateFormat("\"d\"0"));
}

TEST_F(NumFormat, BuiltInIdsShowTheirFormats)
{
    const double t = 45366 + (14 * 3600 + 5 * 60 + 9) / 86400.0;
    const struct {
        int id;
        double v;
        const char* text;
    } cases[] = {
        {14, 45366, "3/15/2024"},      {15, 45366, "15-Mar-24"},     {16, 45366, "15-Mar"},
        {17, 45366, "Mar-24"},         {18, t, "2:05 PM"},           {19, t, "2:05:09 PM"},
        {20, t, "14:05"},              {21, t, "14:05:09"},          {22, t, "3/15/2024 14:05"},
        {45, t, "05:09"},              {46, 1.25, "30:00:00"},       {47, 61.26 / 86400, "01:01.3"},
        {5, -1234, "($1,234)"},        {7, 1234.5, "$1,234.50 "},    {37, -1234, "(1,234)"},
        {40, -1234, "(1,234.00)"},     {12, 1.5, "1 1/2"},           {48, 12345, "12.3E+3"},
        {0, 0.5, "0.5"},               {9, 0.5, "50%"},              {49, 12, "12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(FormatNumber(c.v, BuiltInFormatCode(c.id)), c.text);
        EXPECT_EQ(BuiltInFormatId(BuiltInFormatCode(c.id)), c.id);
    }
    int32_t colour = -1;
    EXPECT_EQ(FormatNumber(-5, BuiltInFormatCode(38), &colour), "(5)");
    EXPECT_EQ(colour, 0xFF0000);
    EXPECT_FALSE(BuiltInFormatId("yyyy-mm-dd"));
    EXPECT_EQ(BuiltInFormatCode(100), "");
    // A year-first or day-first locale shows its own short date.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(FormatNumber(45366, BuiltInFormatCode(14)), "15/03/2024");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatNumber(45366, BuiltInFormatCode(14)), "15.03.2024");
}

TEST_F(NumFormat, ColoursAndTextSections)
{
    int32_t colour = 0;
    EXPECT_EQ(FormatNumber(-5, "0;[Red]-0", &colour), "-5");
    EXPECT_EQ(colour, 0xFF0000);
    EXPECT_EQ(FormatNumber(5, "[Blue]0;[Red]-0", &colour), "5");
    EXPECT_EQ(colour, 0x0000FF);
    EXPECT_EQ(FormatNumber(5, "[Color10]0", &colour), "5");
    EXPECT_EQ(colour, 0x008000);
    EXPECT_EQ(FormatNumber(5, "0", &colour), "5");
    EXPECT_EQ(colour, -1);

    EXPECT_EQ(FormatText("Bob", "0;-0;0;\"Name: \"@", &colour), "Name: Bob");
    EXPECT_EQ(FormatText("Bob", "[Magenta]@", &colour), "Bob");
    EXPECT_EQ(colour, 0xFF00FF);
    EXPECT_EQ(FormatText("Bob", "0.00"), "Bob");
    EXPECT_EQ(FormatText("Bob", "0;0;0;"), "");
    // A number under a text-only code is shown in the general form.
    EXPECT_EQ(FormatNumber(0.5, "@"), "0.5");
}

// A code the worksheet cannot show gives the general form, never the code's text.
TEST_F(NumFormat, UnshowableCodesFallBackToGeneral)
{
    for (const char* code : {"abc", "0\"unclosed", "0;0;0;0;0", "[Color99]0", "[<x]0", "0.0Q", "yyyy-mm-dd 0.00", "General 0", "0@"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(ValidFormat(code));
        EXPECT_EQ(FormatNumber(45366.5, code), "45366.5");
        NumberText t = FormatValue(45366.5, code);
        EXPECT_TRUE(t.general);
    }
    for (const char* code : {"", "General", "0.00", "yyyy-mm-dd", "[h]:mm", "# ?/?", "@", "0;-0;0;@"})
        EXPECT_TRUE(ValidFormat(code)) << code;
}

// The codes the program writes itself show what they showed before the worksheet had its own
// formats.
TEST_F(NumFormat, ProgramCodesShowAsBefore)
{
    const double values[] = {0, 1, -1, 0.5, -0.5, 0.005, -0.005, 0.00527, 1234.5, -1234.5, 1234567.891, 1e-7, 0.125, 2.675, 99.995, 1e12};
    for (const char* code : {"0%", "$#,##0.00", "#,##0.00", "0", "0.00", "0.00%", "0.00E+00", "#,##0"})
        for (double v : values) {
            SCOPED_TRACE(std::string(code) + " of " + std::to_string(v));
            EXPECT_EQ(FormatNumber(v, code), kel::Format(v, code, FormatLocale::EnglishUS()));
        }
}

TEST_F(NumFormat, GeneralFitsTheColumn)
{
    const struct {
        double v;
        int chars;
        const char* text;
    } cases[] = {
        {1.0 / 3, 8, "0.333333"},
        {1.0 / 3, 3, "0.3"},
        {1.0 / 3, 2, "0"},
        {-1.0 / 3, 8, "-0.33333"},
        {2.0 / 3, 5, "0.667"},
        {123.456, 5, "123.5"},
        {123.456, 3, "123"},
        {123456789012.0, 11, "1.23457E+11"},
        {123456789012.0, 8, "1.23E+11"},
        {0.00001234, 8, "1.23E-05"},
        {0.000123456, 8, "0.000123"},
        {12, 8, "12"},
        {123456789, 2, "##"},
        {1e20, 5, "1E+20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.v) + " in " + std::to_string(c.chars));
        EXPECT_EQ(GeneralFitting(c.v, c.chars), c.text);
    }
    // The full general text is used when it fits.
    EXPECT_EQ(GeneralFitting(1.0 / 3, 20), "0.333333333333333");
    EXPECT_EQ(GeneralText(1.0 / 3), "0.333333333333333");
}

TEST_F(NumFormat, FixedFormatsTooWideShowMarks)
{
    auto fitsIn = [](size_t n) { return [n](std::string_view s) { return s.size() <= n; }; };
    NumberText t = FormatValue(1234567.891, "#,##0.00");
    EXPECT_EQ(FitNumberText(t, fitsIn(20)), "1,234,567.89");
    EXPECT_EQ(FitNumberText(t, fitsIn(6)), "######");
    EXPECT_EQ(FitNumberText(FormatValue(45366, "yyyy-mm-dd"), fitsIn(4)), "####");
    EXPECT_EQ(FitNumberText(FormatValue(1.0 / 3, ""), fitsIn(8)), "0.333333");
    // A fill repeats to the width of the cell.
    EXPECT_EQ(FitNumberText(FormatValue(5, "\"$\"* 0.00"), fitsIn(8)), "$   5.00");
    EXPECT_EQ(FitNumberText(FormatValue(5, "0*-"), fitsIn(4)), "5---");
    // Texts are left to run over.
    EXPECT_EQ(FitNumberText(FormatTextValue("a long text", "@"), fitsIn(3)), "a long text");
}

TEST_F(NumFormat, TypedDatesAndTimes)
{
    const struct {
        const char* typed;
        DateOrder order;
        double serial;
        const char* code;
    } cases[] = {
        {"2024-03-15", DateOrder::MonthDayYear, 45366, "yyyy-mm-dd"},
        {" 2024/3/15 ", DateOrder::DayMonthYear, 45366, "yyyy/mm/dd"},
        {"15/03/2024", DateOrder::DayMonthYear, 45366, "m/d/yyyy"},
        {"3/15/2024", DateOrder::MonthDayYear, 45366, "m/d/yyyy"},
        {"15.3.24", DateOrder::DayMonthYear, 45366, "m/d/yyyy"},
        {"1/2/99", DateOrder::MonthDayYear, 36162, "m/d/yyyy"},
        {"13:45", DateOrder::DayMonthYear, (13 * 60 + 45) / 1440.0, "h:mm"},
        {"13:45:10", DateOrder::DayMonthYear, (13 * 3600 + 45 * 60 + 10) / 86400.0, "h:mm:ss"},
        {"1:45 PM", DateOrder::DayMonthYear, (13 * 60 + 45) / 1440.0, "h:mm AM/PM"},
        {"12:05 am", DateOrder::DayMonthYear, 5 / 1440.0, "h:mm AM/PM"},
        // From 24 hours on, a span of time: its days, shown in hours.
        {"25:00", DateOrder::MonthDayYear, 25 / 24.0, "[h]:mm"},
        {"36:00", DateOrder::MonthDayYear, 1.5, "[h]:mm"},
        {"27:15:00", DateOrder::DayMonthYear, (27 * 3600 + 15 * 60) / 86400.0, "[h]:mm:ss"},
        {"1000:00:01", DateOrder::DayMonthYear, (1000 * 3600 + 1) / 86400.0, "[h]:mm:ss"},
        {"2024-03-15 13:45", DateOrder::DayMonthYear, 45366 + (13 * 60 + 45) / 1440.0, "yyyy-mm-dd h:mm"},
        // Months by their names, in either order with the day; a month and a year alone is its
        // first day.
        {"15-Mar-2024", DateOrder::MonthDayYear, 45366, "d-mmm-yyyy"},
        {"15 March 2024", DateOrder::MonthDayYear, 45366, "d-mmm-yyyy"},
        {"15-mar-24", DateOrder::DayMonthYear, 45366, "d-mmm-yyyy"},
        {"15 Mar, 2024", DateOrder::MonthDayYear, 45366, "d-mmm-yyyy"},
        {"Mar 15, 2024", DateOrder::DayMonthYear, 45366, "d-mmm-yyyy"},
        {"MARCH 15 2024", DateOrder::MonthDayYear, 45366, "d-mmm-yyyy"},
        {"Mar. 15, 2024", DateOrder::MonthDayYear, 45366, "d-mmm-yyyy"},
        {"Sept 16, 2024", DateOrder::MonthDayYear, 45551, "d-mmm-yyyy"},
        {"Mar-15-2024", DateOrder::MonthDayYear, 45366, "d-mmm-yyyy"},
        {"Mar-2024", DateOrder::MonthDayYear, 45352, "mmm-yyyy"},
        {"March 2024", DateOrder::DayMonthYear, 45352, "mmm-yyyy"},
        {"Mar-99", DateOrder::MonthDayYear, 36220, "mmm-yyyy"},
        {"15-Mar-2024 13:45", DateOrder::MonthDayYear, 45366 + (13 * 60 + 45) / 1440.0, "d-mmm-yyyy h:mm"},
        {"Mar 15, 2024 1:45 PM", DateOrder::MonthDayYear, 45366 + (13 * 60 + 45) / 1440.0, "d-mmm-yyyy h:mm AM/PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto d = ReadTypedDate(c.typed, c.order);
        ASSERT_TRUE(d);
        EXPECT_NEAR(d->serial, c.serial, 1e-9);
        EXPECT_EQ(d->code, c.code);
    }
    // A day and a month without a year are of the current year: with "/" in the user's order, or
    // with the month's name.
    const long year = QDate::currentDate().year();
    const struct {
        const char* typed;
        DateOrder order;
        int month, day;
        std::string code;
    } yearless[] = {
        {"3/4", DateOrder::MonthDayYear, 3, 4, ShortDateCode()}, {"4/3", DateOrder::DayMonthYear, 3, 4, ShortDateCode()},
        {"1/2 13:45", DateOrder::MonthDayYear, 1, 2, ShortDateCode() + " h:mm"},
        {"15-Mar", DateOrder::MonthDayYear, 3, 15, "d-mmm-yyyy"}, {"Mar 15", DateOrder::DayMonthYear, 3, 15, "d-mmm-yyyy"},
        {"Mar-1", DateOrder::MonthDayYear, 3, 1, "d-mmm-yyyy"},  {"15 Mar 13:45", DateOrder::MonthDayYear, 3, 15, "d-mmm-yyyy h:mm"},
        // A year-first locale writes the month before the day.
        {"3/4", DateOrder::YearMonthDay, 3, 4, ShortDateCode()}, {"12/31", DateOrder::YearMonthDay, 12, 31, ShortDateCode()},
        // The 31st after a month's name is its day, never the year 2031.
        {"Mar 31", DateOrder::MonthDayYear, 3, 31, "d-mmm-yyyy"}, {"Dec 31", DateOrder::DayMonthYear, 12, 31, "d-mmm-yyyy"},
        {"Dec-31", DateOrder::YearMonthDay, 12, 31, "d-mmm-yyyy"}, {"31 Mar", DateOrder::MonthDayYear, 3, 31, "d-mmm-yyyy"},
    };
    for (const auto& c : yearless) {
        SCOPED_TRACE(c.typed);
        const auto d = ReadTypedDate(c.typed, c.order);
        ASSERT_TRUE(d);
        EXPECT_EQ(std::floor(d->serial), *ExactDay(year, c.month, c.day));
        EXPECT_EQ(d->code, c.code);
    }
    // Part numbers, a score, a ratio, spans of time with a clock's mark or after a date, and texts
    // that only start like a date stay texts.
    for (const char* text : {"15/03/2024", "2024-02-30", "31/4/2024", "25:00 PM", "2024-03-15 25:00", "036:00", "36:60",
                             "13:60", "13:45 PM", "12", "1.5",
                             "2024-03-15x", "a 13:45", "1-2-3-4", "2024-03-151", "0:30:", "3:2", "6:5", "1:30:5", "1-2",
                             "1.2.3", "12 1/2 in", "13/4", "2/30", "1/2x", "Marc 15, 2024", "Foo 15, 2024", "March",
                             "15-Mar-2024x", "Mar 15,", "15 Mar 24x", "Mar-0", "Mar-123"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadTypedDate(text, DateOrder::MonthDayYear));
    }
    for (const char* text : {"31/12", "13/4", "4/31"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadTypedDate(text, DateOrder::YearMonthDay));
    }
    EXPECT_EQ(LocaleDateOrder(), DateOrder::MonthDayYear);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(LocaleDateOrder(), DateOrder::DayMonthYear);
    EXPECT_EQ(ShortDateCode(), "dd/mm/yyyy");
    EXPECT_EQ(ReadTypedDate("15/03/2024")->serial, 45366);
    // Typed in year-first locales, a day and a month follow the locale's order of month and day.
    for (const QLocale& locale : {QLocale(QLocale::Japanese, QLocale::Japan), QLocale(QLocale::Chinese, QLocale::China)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        EXPECT_EQ(LocaleDateOrder(), DateOrder::YearMonthDay);
        Worksheet ws;
        ws.SetEntry(1, 1, "3/4");
        ws.SetEntry(2, 1, "12/31");
        EXPECT_EQ(ws.ValueAt(1, 1).number, *ExactDay(year, 3, 4));
        EXPECT_EQ(ws.ValueAt(2, 1).number, *ExactDay(year, 12, 31));
    }
}

// Typing into a cell: dates and times become serials with a date format; the cell shows them.
TEST_F(NumFormat, TypedEntriesBecomeDatesAndShowThroughTheirFormats)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "2024-03-15");
    EXPECT_EQ(ws.ValueAt(1, 1).number, 45366);
    EXPECT_EQ(ws.Text(1, 1), "2024-03-15");
    ws.SetEntry(2, 1, "3/15/2024");
    EXPECT_EQ(ws.Text(2, 1), "3/15/2024");
    EXPECT_EQ(ws.Format(2, 1).numberFormat, "m/d/yyyy");
    ws.SetEntry(3, 1, "13:45");
    EXPECT_EQ(ws.Text(3, 1), "13:45");
    ws.SetEntry(4, 1, "1:45 PM");
    EXPECT_EQ(ws.Text(4, 1), "1:45 PM");
    // A formula over dates gives a number; formatted as elapsed time it shows the hours.
    ws.SetEntry(5, 1, "=A4-A3+1");
    EXPECT_EQ(ws.Text(5, 1), "1");
    ws.ChangeFormat({5, 1, 5, 1}, [](CellFormat& f) { f.numberFormat = "[h]:mm"; });
    EXPECT_EQ(ws.Text(5, 1), "24:00");
    // A cell that shows dates keeps its own date format; a number replaces nothing.
    ws.ChangeFormat({6, 1, 6, 1}, [](CellFormat& f) { f.numberFormat = "dddd"; });
    ws.SetEntry(6, 1, "2024-03-15");
    EXPECT_EQ(ws.Text(6, 1), "Friday");
    ws.SetEntry(6, 1, "45367");
    EXPECT_EQ(ws.Text(6, 1), "Saturday");
    // The user's order: 15/03/2024 is a date in the UK and a text in the US.
    ws.SetEntry(7, 1, "15/03/2024");
    EXPECT_EQ(ws.ValueAt(7, 1).kind, Value::Text);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ws.SetEntry(7, 1, "15/03/2024");
    EXPECT_EQ(ws.ValueAt(7, 1).number, 45366);
    EXPECT_EQ(ws.Text(7, 1), "15/03/2024");
    // Numbers, percents and currency amounts read as before, with the decimals typed.
    ws.SetEntry(8, 1, "12.5%");
    EXPECT_EQ(ws.Text(8, 1), "12.50%");
    ws.SetEntry(9, 1, "$1,234.5");
    EXPECT_EQ(ws.Text(9, 1), "$1,234.50");
    // Colours and text sections reach the drawing.
    ws.SetEntry(10, 1, "-5");
    ws.ChangeFormat({10, 1, 11, 1}, [](CellFormat& f) { f.numberFormat = "0.0;[Red](0.0);0;\"<\"@\">\""; });
    EXPECT_EQ(ws.Shown(10, 1).text, "(5.0)");
    EXPECT_EQ(ws.Shown(10, 1).color, 0xFF0000);
    ws.SetEntry(11, 1, "note");
    EXPECT_EQ(ws.Text(11, 1), "<note>");
    EXPECT_FALSE(ws.Shown(11, 1).number);
}

namespace fs = std::filesystem;

using package::PartText;
using package::WritePackage;

// A workbook from another program: built-in ids (no code written for them), codes of its own
// (one the worksheet cannot show), and an id nothing knows.
TEST_F(NumFormat, WorkbookFormatsFromAnotherProgramShow)
{
    ScratchFolder dir{fs::temp_directory_path(), "numformat", ""};
    const std::string main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const std::string styles =
        "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"0.0;[Red]-0.0\"/><numFmt numFmtId=\"166\" formatCode=\"qq0\"/></numFmts>"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<cellXfs count=\"8\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"10\"/>"
        "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/><xf numFmtId=\"200\"/><xf numFmtId=\"20\"/></cellXfs>";
    std::string cells = "<sheetData><row r=\"1\">";
    const char* values[] = {"0.5", "45366", "45366", "0.00527", "-2.25", "45366.5", "7", "0.5729166666666666"};
    for (int i = 0; i < 8; ++i)
        cells += "<c r=\"" + ColumnName(i + 1) + "1\" s=\"" + std::to_string(i) + "\"><v>" + values[i] + "</v></c>";
    cells += "</row></sheetData>";
    WritePackage(dir.path() / "other.xlsx",
                 {
                     {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + main +
                                             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                                             "<sheet name=\"Only\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
                     {"xl/_rels/workbook.xml.rels",
                      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
                     {"xl/worksheets/sheet1.xml", "<?xml version=\"1.0\"?><worksheet " + main + ">" + cells + "</worksheet>"},
                     {"xl/styles.xml", "<?xml version=\"1.0\"?><styleSheet " + main + ">" + styles + "</styleSheet>"},
                 });
    Worksheet ws;
    ASSERT_TRUE(LoadXlsx(ws, dir.path() / "other.xlsx"));
    const char* shown[] = {"0.5", "2024-03-15", "3/15/2024", "0.53%", "-2.3", "45366.5", "7", "13:45"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ws.Text(1, i + 1), shown[i]) << ColumnName(i + 1);
    EXPECT_EQ(ws.Shown(1, 5).color, 0xFF0000);
    EXPECT_TRUE(ws.Format(1, 1).plain());
}

// Formats set in the program survive a save and an opening; built-in ones are written by their
// ids, the others as codes of the workbook's own.
TEST_F(NumFormat, FormatsRoundTripThroughTheWorkbookFile)
{
    ScratchFolder dir{fs::temp_directory_path(), "numformat", ""};
    const char* codes[] = {"yyyy-mm-dd", "m/d/yyyy", "h:mm:ss AM/PM", "[h]:mm", "0.0%", "#,##0.00", "$#,##0.00", "0%",
                           "0.00E+00", "#,##0,\"k\"", "0;[Red](0);\"zero\";@", "\"Total \"0.00", "@", "mmm d, yyyy",
                           "# ?/?", "dd\\.mm", "[Blue][>=100]0;[Color10]0", "bad code"};
    Worksheet ws;
    int row = 0;
    for (const char* code : codes) {
        ++row;
        ws.SetNumber(row, 1, 45366.25 * (row % 2 ? 1 : -1) / (row > 10 ? 1000 : 1));
        ws.SetText(row, 2, "text");
        ws.ChangeFormat({row, 1, row, 2}, [&](CellFormat& f) { f.numberFormat = code; });
    }
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const fs::path path = dir.path() / "formats.xlsx";
        ASSERT_TRUE(SaveXlsx(ws, path));
        const std::string styles = PartText(path, "xl/styles.xml");
        EXPECT_NE(styles.find("numFmtId=\"14\""), std::string::npos);
        EXPECT_NE(styles.find("numFmtId=\"19\""), std::string::npos);
        EXPECT_NE(styles.find("formatCode=\"yyyy-mm-dd\""), std::string::npos);
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, path));
        for (int r = 1; r <= row; ++r)
            for (int c = 1; c <= 2; ++c) {
                SCOPED_TRACE(codes[r - 1]);
                EXPECT_EQ(back.Format(r, c).numberFormat, ws.Format(r, c).numberFormat);
                EXPECT_EQ(back.Text(r, c), ws.Text(r, c));
            }
        ws = back;
    }
    EXPECT_EQ(ws.Text(1, 1), "2024-03-15");
    EXPECT_EQ(ws.Text(row, 1), GeneralText(ws.ValueAt(row, 1).number)); // the unshowable code
}

} // namespace
} // namespace kel::sheet

namespace kel::sheet {
namespace {

// Fraction formats over whole numbers, fractions and the places of each part ("#", "0", "?",
// fixed denominators), as LibreOffice and Gnumeric show them through TEXT (recorded in
// fixtures/fraction_formats.tsv by tools/sheetcompare/compare_fractions.py): where both show the
// same text, blanks included, the worksheet shows it too. A whole number leaves its fraction blank
// as wide as the places other than "#" ("2" through "# #?/?" is "2" and four blanks).
TEST(FractionFormats, TheTextsBothOtherProgramsShow)
{
    std::ifstream in(std::string(KELVANE_TEST_DIR) + "/fixtures/fraction_formats.tsv");
    ASSERT_TRUE(in);
    int agreed = 0;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        for (size_t from = 0;;) {
            const size_t tab = line.find('\t', from);
            f.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        ASSERT_EQ(f.size(), 4u) << line;
        if (f[2] != f[3])
            continue;
        ++agreed;
        EXPECT_EQ(FormatNumber(std::stod(f[0]), f[1], nullptr, StrayLetters::Shown), f[2]) << f[0] << " through \"" << f[1] << "\"";
    }
    EXPECT_GT(agreed, 1500);
}

} // namespace
} // namespace kel::sheet
