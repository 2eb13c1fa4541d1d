// The text forms of the betting window: bet codes typed and shown, count levels as labels.
#include <gtest/gtest.h>

#include <string>

#include "strategy/bet/betcodes.h"

namespace kel::bet {
namespace {

TEST(BetCodes, SplitXReadsWhatACellHolds)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        // The worked examples.
        {"2x5", 1005}, {"2X5", 1005}, {"7x28", 6028}, {"7x29", -1}, {"8x2", 0}, {"201", -1}, {"200", 200},
        {"2.5", 2}, {"abc", 0}, {"3x", 0},
        // Rounding half to even, blanks, one hand written out.
        {"3.5", 4}, {"1x7", 7}, {" 2 x 5 ", 1005}, {"2.5x4", 1004}, {"x5", 0}, {"", 0},
        // Fewer than one hand or one unit is no bet.
        {"0", 0}, {"-3", 0}, {"0x5", 0}, {"2x0", 0}, {"-2x5", 0}, {"0.4", 0}, {"2x-150", 0},
        // A number of any size is judged whole, never wrapped into a small bet.
        {"4294967297", -1}, {"65537", -1}, {"2x4294967297", -1}, {"4294967297x1", -1}, {"1e12", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitX(c.text), c.code) << '"' << c.text << '"';
}

TEST(BetCodes, ShowXWritesHandsAndUnits)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {{6028, "7x28"}, {999, "999"}, {2003, "3x3"}, {1005, "2x5"}, {5, "5"}, {0, "0"}, {1000, "2x0"}};
    for (const auto& c : cases)
        EXPECT_EQ(ShowX(c.code), c.text) << c.code;
    // What the window shows it reads back.
    for (int code : {1, 37, 200, 1001, 1100, 3040, 6028})
        EXPECT_EQ(SplitX(ShowX(code)), code) << code;
}

TEST(BetCodes, CStr3InHalfPoints)
{
    const std::string half = "\xC2\xBD";
    const struct {
        int v;
        bool halfPoints;
        std::string text;
    } cases[] = {
        {4, true, "2"},          {-4, true, "-2"}, {1, true, "+" + half}, {-1, true, "-" + half},
        {5, true, "2" + half},   {3, true, "1" + half}, {-3, true, "-1" + half}, {0, true, "0"},
        {5, false, "5"},         {-7, false, "-7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr3(c.v, c.halfPoints), c.text) << c.v << (c.halfPoints ? " half" : "");
}

TEST(BetCodes, LevelCodesStayInsideTheField)
{
    EXPECT_EQ(LevelCode(1, 5), 5);
    EXPECT_EQ(LevelCode(3, 10), 2010);
    EXPECT_EQ(LevelCode(0, 5), 0);      // below 0
    EXPECT_EQ(LevelCode(40, 1), 0);     // beyond 16 bits
    EXPECT_EQ(CodeTotal(2010), 30);
    EXPECT_EQ(CodeTotal(7), 7);
}

} // namespace
} // namespace kel::bet
