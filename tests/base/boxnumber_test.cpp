#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"

namespace kel {
namespace {

// The regional settings of the locales whose ways of writing numbers differ, as the system gives
// them: the C library's, a decimal point with comma groups, a decimal comma with point groups, a
// decimal comma with narrow no-break space groups (and their currency forms).
struct NamedLocale {
    const char* name;
    FormatLocale locale;
};

std::vector<NamedLocale> BoxLocales()
{
    FormatLocale c, us, de, fr;
    c.currencyPositive = "{}";
    c.currencyNegative = "-{}";
    us.currencyNegative = "(${})";
    de.decimalPoint = fr.decimalPoint = ",";
    de.groupSeparator = ".";
    fr.groupSeparator = "\xE2\x80\xAF";
    de.currencyPositive = fr.currencyPositive = "{}\xC2\xA0\xE2\x82\xAC";
    de.currencyNegative = "-{}\xC2\xA0\xE2\x82\xAC";
    fr.currencyNegative = "({}\xC2\xA0\xE2\x82\xAC)";
    return {{"C", c}, {"en_US", us}, {"de_DE", de}, {"fr_FR", fr}};
}

const FormatLocale& BoxLocale(const std::string& name)
{
    static const std::vector<NamedLocale> all = BoxLocales();
    for (const NamedLocale& l : all)
        if (name == l.name)
            return l.locale;
    ADD_FAILURE() << "no locale " << name;
    return all.front().locale;
}

TEST(BoxNumber, ReadsWhatUsersTypeInTheirLocale)
{
    const std::optional<double> none;
    const char* const nbsp = "\xC2\xA0";
    const char* const nnbsp = "\xE2\x80\xAF";
    const struct {
        std::string locale, typed;
        std::optional<double> value;
    } cases[] = {
        // A decimal point, comma groups.
        {"en_US", "1.5", 1.5}, {"en_US", "10,000", 10000}, {"en_US", "1,234,567.25", 1234567.25},
        {"en_US", " -0.125 ", -0.125}, {"en_US", "+3", 3}, {"en_US", "1e3", 1000}, {"en_US", "10.000", 10},
        {"en_US", "$10,000.00", 10000}, {"en_US", "($1,000.00)", -1000}, {"en_US", "1,5", none},
        {"en_US", "12,34", none}, {"en_US", "0,125", none}, {"en_US", "1 000", none}, {"en_US", "1.2.3", none},
        {"en_US", "10.000,00 \xE2\x82\xAC", none}, {"C", "2,500", 2500}, {"C", "2.5", 2.5},
        // A decimal comma, point groups: a point is a decimal sign only where it cannot group.
        {"de_DE", "1,5", 1.5}, {"de_DE", "7,5", 7.5}, {"de_DE", "1.5", 1.5}, {"de_DE", "0.125", 0.125},
        {"de_DE", "1.2345", 1.2345}, {"de_DE", ".5", 0.5}, {"de_DE", "10.000", 10000}, {"de_DE", "5.000", 5000},
        {"de_DE", "1.000", 1000}, {"de_DE", "2.500", 2500}, {"de_DE", "-2.500", -2500},
        {"de_DE", "1.234.567", 1234567}, {"de_DE", "1.234,5", 1234.5}, {"de_DE", "1,5E+3", 1500},
        {"de_DE", "10.000,00 \xE2\x82\xAC", 10000}, {"de_DE", std::string("10.000,00") + nbsp + "\xE2\x82\xAC", 10000},
        {"de_DE", "10.000\xE2\x82\xAC", 10000}, {"de_DE", "-1.234,50 \xE2\x82\xAC", -1234.5},
        {"de_DE", "12.34,5", none}, {"de_DE", "1.2.3", none}, {"de_DE", "1,2,3", none}, {"de_DE", "1.234.5", none},
        {"de_DE", "1,234.5", none}, {"de_DE", "1 000", none}, {"de_DE", "$5", none}, {"de_DE", "2,5x", none},
        // A decimal comma, space groups: any of the three spaces groups.
        {"fr_FR", "1 234,5", 1234.5}, {"fr_FR", std::string("1") + nbsp + "234,5", 1234.5},
        {"fr_FR", std::string("1") + nnbsp + "234,5", 1234.5}, {"fr_FR", "1 234 567", 1234567},
        {"fr_FR", "1.5", 1.5}, {"fr_FR", "1.234", 1.234}, {"fr_FR", "1 234.5", 1234.5}, {"fr_FR", "1,234", 1.234},
        {"fr_FR", "10 000,00 \xE2\x82\xAC", 10000}, {"fr_FR", std::string("(1") + nnbsp + "234,50" + nbsp + "\xE2\x82\xAC)", -1234.5},
        {"fr_FR", "12 34", none}, {"fr_FR", "1  234", none}, {"fr_FR", "1.234.567", none},
        // No number in any locale.
        {"de_DE", "", none}, {"fr_FR", "  ", none}, {"en_US", "-", none}, {"de_DE", "abc", none}, {"de_DE", "e5", none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoxNumber(c.typed, BoxLocale(c.locale)), c.value) << c.locale << " \"" << c.typed << "\"";
}

// What a box shows of a value, in any locale and with any pattern the windows show numbers with,
// reads back as the value the text shows (the same text with a plain point and no grouping).
TEST(BoxNumber, EveryShownFormReadsBackToItsValue)
{
    FormatLocale plain;
    plain.groupSeparator = "";
    plain.currencyPositive = "{}";
    plain.currencyNegative = "-{}";
    const char* const patterns[] = {"General Number", "#,##0.00", "#,##0", "0.###", "##0.000", "###,###,##0",
                                    "####0.000",      "#0.0",     "Currency", "0.00e-0", "Standard"};
    std::mt19937 random(20260517);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-4, 9);
    size_t checked = 0;
    for (const NamedLocale& l : BoxLocales())
        for (int i = 0; i < 400; ++i) {
            const double v = mantissa(random) * std::pow(10.0, exponent(random));
            for (const char* pattern : patterns) {
                const std::string shown = Format(v, pattern, l.locale);
                const double value = Val(Format(v, pattern, plain));
                ASSERT_EQ(BoxNumber(shown, l.locale), value) << l.name << " " << pattern << " \"" << shown << "\"";
                ++checked;
            }
            const std::string own = BoxText(Format(v, "General Number", plain), l.locale);
            ASSERT_EQ(BoxNumber(own, l.locale), Val(Format(v, "General Number", plain))) << l.name << " \"" << own << "\"";
        }
    EXPECT_GT(checked, 17000u);
}

TEST(BoxNumber, WholeNumberBoxesKeepTheDecimalSignKeys)
{
    for (const NamedLocale& l : BoxLocales()) {
        EXPECT_TRUE(IsBoxDecimalKey('.', l.locale)) << l.name;
        EXPECT_EQ(IsBoxDecimalKey(',', l.locale), l.locale.decimalPoint == ",") << l.name;
        EXPECT_FALSE(IsBoxDecimalKey('x', l.locale)) << l.name;
        EXPECT_FALSE(IsBoxDecimalKey('-', l.locale)) << l.name;
    }
}

} // namespace
} // namespace kel
