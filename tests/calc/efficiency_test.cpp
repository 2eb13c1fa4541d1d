// The efficiency calculator's figures: the published figures of the high-low count, the signed
// sums, the checks of the boxes and the boxes' texts for stored tags.
#include <gtest/gtest.h>

#include "calc/efficiency.h"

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
    std::array<int16_t, 11> tags{};
    tags[1] = -10;
    tags[2] = 15;
    tags[3] = 10;
    tags[7] = 10000; // a seven counting one half
    tags[10] = -5;
    const Boxes t = TagTexts(tags);
    EXPECT_EQ(t[0], "-1");
    EXPECT_EQ(t[1], "1.5");
    EXPECT_EQ(t[2], "1");
    EXPECT_EQ(t[3], "0");
    EXPECT_EQ(t[6], "0.5");
    EXPECT_EQ(t[9], "-0.5");
}

} // namespace
} // namespace kel::calc
