/*
 * Pins down how doubles and text become numbers: the rounding, the range limits and how much of a
 * text is read. CInt and CLng give an empty result when out of range, CIntClamped gives the
 * nearest limit, and Val falls back to 0.
 */
#include <gtest/gtest.h>

#include "base/vbnum.h"

using namespace kel;

TEST(VbNumbers, CIntRoundsHalvesToEven)
{
    struct Case { double in; int16_t out; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {0.49999, 0}, {1.5000001, 2},
        {32767.4, 32767}, {-32768.4, -32768}, {0.0, 0}};
    for (auto c : cases) {
        auto r = CInt(c.in);
        // Stops here on an empty result, which the next line would dereference.
        ASSERT_TRUE(r.has_value()) << c.in;
        EXPECT_EQ(*r, c.out) << c.in;
    }
}

TEST(VbNumbers, OverflowIsRefused)
{
    // The range applies after rounding: 32767.5 goes to the even 32768 and is refused, while
    // 32767.4 still fits.
    for (double x : {32767.5, 32768.0, -32768.6, 1e9, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(CInt(x).has_value()) << x;
    EXPECT_FALSE(CLng(2147483647.5).has_value());
    EXPECT_EQ(*CLng(2147483646.5), 2147483646);
    EXPECT_EQ(CIntClamped(40000.0), 32767);
    EXPECT_EQ(CIntClamped(-40000.0), -32768);
    EXPECT_FALSE(FitsInt16(32768));
    EXPECT_TRUE(FitsInt16(-32768));
}

TEST(VbNumbers, FixTruncatesTowardsZero)
{
    EXPECT_EQ(Fix(2.9), 2.0);
    EXPECT_EQ(Fix(-2.9), -2.0);
    EXPECT_EQ(Fix(0.1), 0.0);
}

TEST(VbNumbers, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even between digits, and reading stops at the first character that cannot
    // continue the number. Four hex digits read as a signed 16-bit value, so &HFFFF is -1.
    struct Case { const char* in; double out; } cases[] = {
        {"12", 12},       {"  12.5kg", 12.5}, {"1 000", 1000}, {"-3e2x", -300}, {"abc", 0},
        {"", 0},          {"&HFF", 255},      {"&HFFFF", -1},  {"&O17", 15},    {".5", 0.5},
        {"1.2.3", 1.2},   {"+7", 7},          {"2D3", 2000},   {"5e", 5},       {"-", 0},
        {"45%", 45}};
    for (auto c : cases)
        EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
}

TEST(VbNumbers, IsNumericAcceptsWholeNumbersOnly)
{
    for (const char* s : {"1", " 2.5 ", "-3", "1e3", ".5"})
        EXPECT_TRUE(IsNumeric(s)) << s;
    // Unlike Val, a blank between digits is refused.
    for (const char* s : {"", " ", "1a", "1 2", "--1", "."})
        EXPECT_FALSE(IsNumeric(s)) << s;
}
