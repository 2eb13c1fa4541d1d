// The efficiency calculator's figures: the published figures of the high-low count, the signed
// sums, the checks of the boxes and the boxes' texts for stored tags.
#include <gtest/gtest.h>

#include "calc/efficiency.h"
#include "records/strategy.h"

namespace kel::calc {
namespace {

using Boxes = std::array<std::string, 10>;

TEST(Efficiency, HighLowGivesItsPublishedFigures)
{
    // Published for the high-low count: betting correlation 0.97, playing efficiency 0.51,
    // insurance correlation 0.76.
    const EfficiencyOutcome o = CalculateEfficiency({"-1", "1", "1", "1", "1", "1", "0", "0", "0", "-1"});
    ASSERT_TRUE(o.figures) << o.message;
    EXPECT_NEAR(o.figures->betting, 0.97, 0.005);
    EXPECT_NEAR(o.figures->playing, 0.51, 0.005);
    EXPECT_NEAR(o.figures->insurance, 0.76, 0.005);
    EXPECT_EQ(EfficiencyText(o.figures->betting), ".970");
    EXPECT_EQ(EfficiencyText(o.figures->playing), ".511");
    EXPECT_EQ(EfficiencyText(o.figures->insurance), ".760");
}

TEST(Efficiency, ACountThatTagsTheNineGivesFiguresWorkedByHand)
{
    // Worked from the weights (betting A..ten -0.61 .38 .44 .55 .69 .46 .28 0 -0.18 -0.51; playing
    // 51 60 85 125 169 122 117 43 -52 -180 over 200; insurance 1.81 for A..9, -4.07 for tens; the
    // ten-valued tag counts four times; norms 2.84, 5.50845, 95.7; playing = (r + .405) r / 2).
    //
    // Omega II, A..ten 0 1 1 2 2 2 1 0 -1 -2 (published .92 / .67 / .85):
    //   squares 0+1+1+4+4+4+1+0+1+4*4 = 32
    //   betting .38+.44+1.10+1.38+.92+.28+(-1)(-.18)+4(-2)(-.51) = 8.76; 8.76 / sqrt(2.84*32) = .91890
    //   playing (60+85+250+338+244+117+52+1440)/200 = 12.93; r = 12.93 / sqrt(5.50845*32) = .97389;
    //           (.97389+.405)(.97389)/2 = .67144
    //   insurance 1.81*(1+1+2+2+2+1-1) + (-4.07)(4)(-2) = 14.48+32.56 = 47.04; / sqrt(95.7*32) = .85003
    // The nine alone tagged +1 shows each of its weights on its own:
    //   betting -.18 / sqrt(2.84) = -.10681; r = .26 / sqrt(5.50845) = .11078, playing .02857;
    //   insurance 1.81 / sqrt(95.7) = .18502
    const struct {
        std::array<double, 10> tags;
        double betting, playing, insurance;
    } cases[] = {
        {{0, 1, 1, 2, 2, 2, 1, 0, -1, -2}, .91890, .67144, .85003},
        {{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}, -.10681, .02857, .18502},
    };
    for (const auto& c : cases) {
        const auto f = EfficiencyOf(c.tags);
        ASSERT_TRUE(f);
        EXPECT_NEAR(f->betting, c.betting, 5e-5);
        EXPECT_NEAR(f->playing, c.playing, 5e-5);
        EXPECT_NEAR(f->insurance, c.insurance, 5e-5);
    }
    const EfficiencyOutcome o = CalculateEfficiency({"0", "1", "1", "2", "2", "2", "1", "0", "-1", "-2"});
    ASSERT_TRUE(o.figures);
    EXPECT_EQ(EfficiencyText(o.figures->betting), ".919");
    EXPECT_EQ(EfficiencyText(o.figures->playing), ".671");
    EXPECT_EQ(EfficiencyText(o.figures->insurance), ".850");
}

TEST(Efficiency, ReversedSignsReverseTheCorrelations)
{
    // Every weight applies to the signed tag: a count with all signs reversed correlates exactly
    // negatively, and its playing efficiency (sign-free) is unchanged.
    const EfficiencyOutcome o = CalculateEfficiency({"1", "-1", "-1", "-1", "-1", "-1", "0", "0", "0", "1"});
    ASSERT_TRUE(o.figures);
    EXPECT_EQ(EfficiencyText(o.figures->betting), "-.970");
    EXPECT_EQ(EfficiencyText(o.figures->playing), ".511");
    EXPECT_EQ(EfficiencyText(o.figures->insurance), "-.760");
    // A negative tag on a low card lowers the betting correlation instead of raising it.
    const auto plus = EfficiencyOf({0, 1, 1, 1, 1, 1, 0, 0, 0, -1});
    const auto minus = EfficiencyOf({0, 1, 1, 1, 1, -1, 0, 0, 0, -1});
    ASSERT_TRUE(plus && minus);
    EXPECT_LT(minus->betting, plus->betting - 0.1);
}

TEST(Efficiency, ChecksTheBoxesInOrder)
{
    const struct {
        Boxes boxes;
        const char* message;
        int focus;
    } cases[] = {
        {{"", "", "", "", "", "", "", "", "", ""}, kNonNumericTag, 1},
        {{"1", "1", "1", "x", "", "z", "1", "1", "1", "1"}, kNonNumericTag, 4},
        {{"1", "1", "1", "", "1", "1", "1", "1", "1", "1"}, kNonNumericTag, 4},
        {{"0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, kNoTags, 1},
        {{"0", "0", "0", "0", "0", "0", "0", "3", "0", "0"}, kNoTags, 1},
        // Tags too large or too small to be squared and summed are refused, not shown as blanks.
        {{"1", "1", "1e308", "1", "1", "1", "0", "0", "0", "-1"}, kTagOutOfRange, 3},
        {{"-1", "1", "1", "1", "1", "1", "0", "0", "0", "-2e6"}, kTagOutOfRange, 10},
        {{"-1e-30", "1e-30", "1e-30", "1e-30", "1e-30", "1e-30", "0", "0", "0", "-1e-30"}, kTagOutOfRange, 1},
    };
    for (const auto& c : cases) {
        const EfficiencyOutcome o = CalculateEfficiency(c.boxes);
        EXPECT_FALSE(o.figures);
        EXPECT_EQ(o.message, c.message);
        EXPECT_EQ(o.focusBox, c.focus);
    }
}

TEST(Efficiency, StoredTagsOpenAsPoints)
{
    StrategyRecord rec;
    const int16_t tags[] = {-10, 15, 10, 0, 0, 0, 10000, 0, 0, -5}; // a seven of 10000 counts one half
    for (int r = 1; r <= 10; ++r)
        rec.setPointValues(r, tags[r - 1]);
    const Boxes t = TagTexts(rec);
    EXPECT_EQ(t[0], "-1");
    EXPECT_EQ(t[1], "1.5");
    EXPECT_EQ(t[2], "1");
    EXPECT_EQ(t[3], "0");
    EXPECT_EQ(t[6], "0.5");
    EXPECT_EQ(t[9], "-0.5");
}

TEST(Efficiency, RedBlackCountOpensAtTheMeanOfItsTwoTags)
{
    // Red 7 as the shipped strategies store it: the seven +1 among the red tags and 0 among the
    // black ones. A black tag of 1000 and above stands for "as red".
    StrategyRecord rec;
    const int16_t red[] = {-10, 10, 10, 10, 10, 10, 10, 0, 0, -10};
    const int16_t black[] = {-10, 10, 10, 10, 10, 10, 0, 0, 1000, -10};
    for (int r = 1; r <= 10; ++r) {
        rec.setPointValues(r, red[r - 1]);
        rec.setBlackPointValues(r, black[r - 1]);
    }
    rec.setRedBlack(-1);
    EXPECT_EQ(TagTexts(rec), (Boxes{"-1", "1", "1", "1", "1", "1", "0.5", "0", "0", "-1"}));
    // Unticked, the black tags play no part.
    rec.setRedBlack(0);
    EXPECT_EQ(TagTexts(rec)[6], "1");
}

} // namespace
} // namespace kel::calc
