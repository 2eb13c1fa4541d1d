/*
 * Checks that numbers in files are written and read alike whatever locale the process runs under,
 * while numbers in edit boxes follow the regional settings handed to each call. The file half
 * builds a list of texts under one process locale at a time and compares whole lists with the one
 * made under C.UTF-8. The box half tests typed texts first, then sends values out through BoxText
 * and back through BoxVal.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/boxnumber.h"
#include "base/cnum.h"
#include "base/decimal.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "tests/processlocale.h"

namespace kel {
namespace {

// Everything a file holds, written and read under one process locale.
std::vector<std::string> FileNumbersUnder(const char* locale)
{
    test::ProcessLocale under(locale);
    std::vector<std::string> out;
    for (double v : {1.5, -0.125, 150000000.0, 1e-7, 2.0 / 3.0}) {
        out.push_back(CFormat("%.6E|%g|%.3f", v, v, v));
        out.push_back(Format(v, "0.00e-0"));
        out.push_back(Format(v, ""));
        out.push_back(SingleText(static_cast<float>(v)));
        // Seventeen significant digits bring a finite double back exactly, so comparing with == is
        // right, and a misread decimal sign puts a "0" in the list.
        out.push_back(std::to_string(CStrtod(CFormat("%.17g", v).c_str()) == v));
        out.push_back(std::to_string(Val(CFormat("%.17g", v)) == v));
    }
    // The test picks these last two entries by their place from the end, so new ones belong above
    // them. The flags below join to "10": 2.5 is a number, 2,5 is not.
    out.push_back(CFormat("%.1f", Val("1.5E+08 rounds")));
    out.push_back(std::to_string(IsNumeric("2.5")) + std::to_string(IsNumeric("2,5")));
    return out;
}

TEST(FileNumbers, AreTheSameUnderEveryProcessLocale)
{
    const std::vector<std::string> c = FileNumbersUnder("C.UTF-8");
    EXPECT_EQ(c[0], "1.500000E+00|1.5|1.500");
    EXPECT_EQ(c.back(), "10");
    EXPECT_EQ(c[c.size() - 2], "150000000.0");
    for (const char* locale : test::kNumberLocales)
        EXPECT_EQ(FileNumbersUnder(locale), c) << locale;
}

TEST(FileNumbers, CStrtodStopsWhereTheNumberEnds)
{
    test::ProcessLocale under("de_DE.UTF-8");
    char* end = nullptr;
    const char* text = "2.75,1";
    EXPECT_EQ(CStrtod(text, &end), 2.75);
    // The four characters of 2.75 are taken; the comma ends the number although it is the decimal
    // sign of this process locale.
    EXPECT_EQ(end, text + 4);
}

TEST(FileNumbers, LongTextsAreWrittenWhole)
{
    const std::string wide(300, 'x');
    // 0.25 is exact in binary and lies halfway, so it rounds to the even digit, 0.2.
    EXPECT_EQ(CFormat("%s|%.1f", wide.c_str(), 0.25), wide + "|0.2");
}

FormatLocale Comma(const std::string& group)
{
    FormatLocale loc;
    loc.decimalPoint = ",";
    loc.groupSeparator = group;
    return loc;
}

TEST(BoxNumbers, TakeTheUsersDecimalSignOrAPoint)
{
    const FormatLocale us, de = Comma("."), fr = Comma("\xE2\x80\xAF");
    struct Case {
        const char* typed;
        const FormatLocale* locale;
        double value;
        bool numeric;
    } cases[] = {
        {"1.5", &us, 1.5, true},        {"1,5", &us, 1, false},        {"1.5", &de, 1.5, true},
        {"1,5", &de, 1.5, true},        {"2,05", &de, 2.05, true},     {"1.234,5", &de, 1234.5, true},
        {"-0,25", &de, -0.25, true},    {"1,5E+3", &de, 1500, true},   {"abc", &de, 0, false},
        {"1,5", &fr, 1.5, true},        {"1\xE2\x80\xAF" "234,5", &fr, 1234.5, true},
        {"7", &fr, 7, true},            {"", &de, 0, false},
    };
    for (const Case& c : cases) {
        // The two calls can disagree: 1,5 with a decimal point gives the value 1 from its leading
        // part, yet the whole text is not numeric.
        EXPECT_EQ(BoxVal(c.typed, *c.locale), c.value) << c.typed << " under " << c.locale->decimalPoint;
        EXPECT_EQ(IsBoxNumeric(c.typed, *c.locale), c.numeric) << c.typed;
    }
}

TEST(BoxNumbers, WhatABoxShowsReadsBackAsTheValue)
{
    for (const FormatLocale& loc : {FormatLocale{}, Comma("."), Comma("\xE2\x80\xAF")})
        for (double v : {0.0, 1.25, -3.5, 1e-5, 123456.75, 1.5e20}) {
            const std::string shown = BoxText(CFormat("%.15g", v), loc);
            EXPECT_EQ(BoxVal(shown, loc), v) << shown;
            EXPECT_TRUE(IsBoxNumeric(shown, loc)) << shown;
        }
    EXPECT_EQ(BoxText("1.5", Comma(".")), "1,5");
    EXPECT_EQ(BoxText("1.5", FormatLocale{}), "1.5");
}

} // namespace
} // namespace kel
