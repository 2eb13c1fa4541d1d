/*
 * Compares formatted numbers with exact expected strings. A table runs values and patterns under
 * US English settings passed explicitly, and later tests pass hand-built locales to show which
 * parts of the output a locale controls. Calls without a locale read a shared current one, which
 * one test replaces and puts back. Single-precision and non-finite values are covered apart from
 * the table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/format.h"

using namespace kel;

namespace {

FormatLocale German()
{
    FormatLocale loc;
    loc.decimalPoint = ",";
    loc.groupSeparator = ".";
    // The braces mark where the formatted amount goes. The minus of a negative amount comes from
    // the negative pattern, so the amount goes in without its own sign: -1234.5 gives one leading
    // minus, not two.
    loc.currencyPositive = "{} \u20ac";
    loc.currencyNegative = "-{} \u20ac";
    return loc;
}

FormatLocale Accounting()
{
    FormatLocale loc;
    // Only the negative pattern changes. The decimal point and the two digits in "($7.00)" come
    // from the defaults of FormatLocale.
    loc.currencyNegative = "(${})";
    return loc;
}

} // namespace

// Halves round away from zero (2.5 gives 3, -2.5 gives -3), judged on the decimal digits the value
// reads as: 1.005 is stored slightly below the half, yet two decimals give 1.01. A value that
// rounds to zero loses its sign, so -0.0004 prints as 0.000. In scientific patterns rounding may
// carry into the exponent: 9.99999 with three decimals becomes 1.000e1.
TEST(Format, PatternTable)
{
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        // whole numbers with grouping; an all-"#" pattern prints nothing for 0
        {0, "###,###,###", ""},
        {0.4, "###,###,###", ""},
        {-0.4, "###,###,###", ""},
        {999999, "###,###,###", "999,999"},
        {1000000, "###,###,###", "1,000,000"},
        {-99999, "###,###,###", "-99,999"},
        {2.5, "###,###,###", "3"},
        {-2.5, "###,###,###", "-3"},
        {1234567, "#,###,###", "1,234,567"},
        {0, "###,###,###,###,##0", "0"},
        {1000000000, "###,###,###,###,##0", "1,000,000,000"},
        {12345678901234.0, "###,###,###,###,##0", "12,345,678,901,234"},
        // scientific, exponent signed only when negative
        {1000000, "0.000e-0", "1.000e6"},
        {10000000, "0.0000e-0", "1.0000e7"},
        {-100000, "0.00e-0", "-1.00e5"},
        {1.5e9, "0.0000e-0", "1.5000e9"},
        {0.000123, "0.00e-0", "1.23e-4"},
        {9.99999, "0.000e-0", "1.000e1"},
        {0, "0.00e-0", "0.00e0"},
        {1.5e9, "#.###E+##", "1.5E+9"},
        {1234567890123.0, "#.###E+##", "1.235E+12"},
        {0.05, "0.0E+00", "5.0E-02"},
        // fixed decimals
        {12.3456, "###0.000", "12.346"},
        {0, "###0.000", "0.000"},
        {-0.0004, "###0.000", "0.000"},
        {1.15, "###0.00", "1.15"},
        {123.456, "###0.0", "123.5"},
        {99, "###0.00", "99.00"},
        {4.99500998, "0.00", "5.00"},
        {9.9999, "0.00", "10.00"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {0.0249, ".000", ".025"},
        {0.5, "###.00", ".50"},
        {0.25, "###.00", ".25"},
        {-4, "###.00", "-4.00"},
        {0, "#.00", ".00"},
        {7.75, "#.00", "7.75"},
        {0.5, "#.0", ".5"},
        {12.345, "#.0", "12.3"},
        {7, "00", "07"},
        {150.4, "#####0", "150"},
        // optional decimals keep the point of a whole number
        {8, "0.##", "8."},
        {1.2345, "0.###", "1.235"},
        {1.5, "0.###", "1.5"},
        // percent and literals
        {0.953, "##0.0%", "95.3%"},
        {0.12345, "###0.000%", "12.345%"},
        {12345.6, "$###,###,###", "$12,346"},
        {-12345.6, "$###,###,###", "-$12,346"},
        {1.5, "$00.0000", "$01.5000"},
        {3, "\\x0", "x3"},
        {3, "\"n=\"0", "n=3"},
        // sections: positive; negative; zero
        {-1.25, "0.0;(0.0)", "(1.3)"},
        {1.25, "0.0;(0.0)", "1.3"},
        {0, "0.0;(0.0);\"nil\"", "nil"},
        // named patterns
        {9999, "currency", "$9,999.00"},
        {9999, "Currency", "$9,999.00"},
        {-5, "currency", "-$5.00"},
        {0.005, "currency", "$0.01"},
        {-0.004, "currency", "$0.00"},
        {1234567.891, "currency", "$1,234,567.89"},
        {2, "Fixed", "2.00"},
        {1234.5, "Standard", "1,234.50"},
        {0.12345, "Percent", "12.35%"},
        {1234.5, "Scientific", "1.23E+03"},
        {0.1, "General Number", "0.1"},
        {-2.5, "General Number", "-2.5"},
        {1e20, "General Number", "1E+20"},
        {600, "General Number", "600"},   // whole numbers are written out, not as 6E+02
        {1000, "", "1000"},
        {123450000, "General Number", "123450000"},
        {42, "", "42"},
    };
    // The loop uses EXPECT, so one failing row does not hide the rows after it.
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern, FormatLocale::EnglishUS()), c.text)
            << c.value << " with \"" << c.pattern << "\"";
}

TEST(Format, FollowsTheLocale)
{
    FormatLocale de = German();
    // In a pattern the comma always means grouping and the point always means decimals; the
    // locale's signs appear only in the output.
    EXPECT_EQ(Format(1234.5, "#,##0.00", de), "1.234,50");
    EXPECT_EQ(Format(0.953, "##0.0%", de), "95,3%");
    EXPECT_EQ(Format(1.5e9, "0.0000e-0", de), "1,5000e9");
    EXPECT_EQ(Format(1234.5, "currency", de), "1.234,50 \u20ac");
    EXPECT_EQ(Format(-1234.5, "currency", de), "-1.234,50 \u20ac");
    EXPECT_EQ(Format(-7, "currency", Accounting()), "($7.00)");

    // The separators stay at their defaults. With no currency digits, 1234.5 rounds to 1,235 and
    // no decimal point is written.
    FormatLocale noCents;
    noCents.currencyPositive = "\u00a5{}";
    noCents.currencyDigits = 0;
    EXPECT_EQ(Format(1234.5, "currency", noCents), "\u00a51,235");
}

TEST(Format, CurrentLocaleIsUsedByDefault)
{
    // Held by value, so the original settings survive the replacement below.
    FormatLocale saved = CurrentFormatLocale();
    SetCurrentFormatLocale(German());
    EXPECT_EQ(Format(2.5, "0.00"), "2,50");
    // Restored before the last check, because later tests in this process also format without
    // naming a locale.
    SetCurrentFormatLocale(saved);
    EXPECT_EQ(Format(2.5, "0.00"), "2.50");
}

TEST(Format, SingleValuesUseTheirOwnDigits)
{
    // 1.005f is 1.00499999523...: as a single it reads 1.005 and rounds up.
    EXPECT_EQ(FormatSingle(1.005f, "0.00"), "1.01");
    // Widened to double, the value shows its full digits, 1.00499999523, which lie below the half
    // and round down.
    EXPECT_EQ(Format(static_cast<double>(1.005f), "0.00"), "1.00");
    EXPECT_EQ(FormatSingle(0.953f, "##0.0%"), "95.3%");
}

TEST(Format, NonFiniteValuesGiveEmptyText)
{
    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    // One pattern of each kind: scientific, grouped, currency and general. Negative infinity must
    // not leave a lone minus or currency symbol behind.
    for (const char* pattern : {"0.0000e-0", "###,###,###", "currency", "General Number"}) {
        EXPECT_EQ(Format(nan, pattern), "") << pattern;
        EXPECT_EQ(Format(-inf, pattern), "") << pattern;
    }
}
