/*
 * Checks the text that statistics cells show: numbers that switch to scientific notation,
 * percentages, half-step count labels, and the linear index of a cell. The table of cases drives
 * the single, double and long formatters through one context of width, type and locale, because
 * the point of the switch depends on all three choices. Values that round to zero and NaN must
 * give an empty text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "stats/cellformat.h"

using namespace kel;

namespace {
// Each context keeps a pointer to this locale, so it has to outlive them all.
const FormatLocale kUs = FormatLocale::EnglishUS();
StatsFormatContext Ctx(int width, int type) { return {width, type, &kUs}; }
} // namespace

TEST(CellFormat, ScientificThresholdsByWidthAndType)
{
    enum Which { Sng, Dbl, Lng };
    struct Case {
        Which f;
        int width, type;
        double v;
        const char* text;
    } cases[] = {
        {Sng, 11500, 7, 999999, "999,999"},
        {Sng, 11500, 7, 1000000, "1.000e6"},
        {Dbl, 11500, 7, 1000000, "1,000,000"},
        {Dbl, 11500, 7, 10000000, "1.000e7"},
        {Lng, 11500, 7, 1000000, "1.000e6"},
        {Lng, 11499, 12, 10000000, "1.0000e7"},
        {Lng, 11499, 12, 9999999, "9,999,999"},
        {Lng, 11500, 0, 10000000, "10,000,000"}, // the Summary keeps the narrow rules for
        {Sng, 11500, 0, 10000000, "1.0000e7"},   // singles and doubles only
        {Dbl, 11500, 0, 10000000, "1.0000e7"},
        {Dbl, 11500, 12, 999999999, "999,999,999"},
        {Dbl, 11500, 12, 1000000000, "1.0000e9"},
        {Lng, 9000, 6, -99999, "-99,999"},
        {Lng, 9000, 6, -100000, "-1.00e5"},
        {Dbl, 9000, 11, 100000, "1.00e5"},
        {Sng, 9000, 3, 0, ""},
        {Dbl, 9000, 3, 0, ""},
        {Lng, 9000, 3, 0, ""},
        {Dbl, 9000, 3, 0.4, ""},
        {Dbl, 9000, 3, std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const Case& c : cases) {
        StatsFormatContext ctx = Ctx(c.width, c.type);
        // The cast follows the formatter chosen, so NaN may appear in Dbl cases only: converting
        // it to int32_t is undefined.
        std::string text = c.f == Sng   ? FmtSng(static_cast<float>(c.v), ctx)
                           : c.f == Dbl ? FmtDbl(c.v, ctx)
                                        : FmtLng(static_cast<int32_t>(c.v), ctx);
        EXPECT_EQ(text, c.text) << "formatter " << c.f << " W " << c.width << " T " << c.type
                                << " v " << c.v;
    }
}

TEST(CellFormat, Percentages)
{
    StatsFormatContext ctx = Ctx(9000, 3);
    EXPECT_EQ(FmtPct(0, "0.00", ctx), "");
    EXPECT_EQ(FmtPct(99, "0.00", ctx), "99.00%");
    // From 99 to 150.4 the pattern stays the same, yet the decimals go.
    EXPECT_EQ(FmtPct(150.4, "0.00", ctx), "150%");
    EXPECT_EQ(FmtPct(-5, "0.0", ctx), "-5.0%");
    EXPECT_EQ(FmtPct(12.345, "0.00", ctx), "12.35%");
    EXPECT_EQ(FmtPct(std::numeric_limits<double>::quiet_NaN(), "0.00", ctx), "");
}

TEST(CellFormat, CountLabels)
{
    // n counts half steps: 5 is 2 and a half. Halving goes toward zero, so -141 gives -70 and a
    // half, and a lone half shows no 0.
    struct Case {
        int16_t n;
        const char* text;
    } cases[] = {{0, "0"},          {-6, "-3"},         {8, "4"},           {-2, "-1"},
                 {-1, "-\u00bd"},   {1, "+\u00bd"},     {5, "2\u00bd"},     {-5, "-2\u00bd"},
                 {3, "1\u00bd"},    {-141, "-70\u00bd"}};
    for (const Case& c : cases)
        EXPECT_EQ(CountLabel(c.n), c.text) << c.n;
}

TEST(CellFormat, CellIndex)
{
    EXPECT_EQ(CellIndex(12, 2, 0), 24);
    EXPECT_EQ(CellIndex(7, 0, 6), 6);
    // Row times columns plus column: 327 * 100 + 67 = 32767, the int16_t maximum. One column
    // further there is no index.
    EXPECT_EQ(CellIndex(100, 327, 67), 32767);
    EXPECT_FALSE(CellIndex(100, 327, 68).has_value());
}
