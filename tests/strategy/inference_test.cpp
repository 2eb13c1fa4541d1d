// Counting-by-inference tables: which cells each method uses, the edit rules, and Save.
#include <gtest/gtest.h>

#include "strategy/play/inference.h"

namespace kel::play {
namespace {

TEST(InferenceTest, EditsByMethod)
{
    InferenceRecord rec;
    rec.setInferenceTableA(3, 2, 7);  // a hidden "Three" element
    rec.setInferenceTableA(4, 6, -9); // a hidden "More" element
    rec.setInferenceTableB(2, 5, 80); // loaded as it is, beyond the edit range
    InferenceForm f(rec);
    struct Case {
        const char* text;
        int want;
    } values[] = {{"75", 50}, {"-80", -50}, {"2.5", 2}, {"3.5", 4}, {" -7 ", -7}};
    for (const Case& c : values) {
        EXPECT_EQ(f.EditA(1, 0, c.text), "") << c.text;
        EXPECT_EQ(f.a[1][0], c.want) << c.text;
    }
    EXPECT_EQ(f.EditA(1, 0, "abc"), kNotNumeric);
    EXPECT_EQ(f.a[1][0], -7);
    EXPECT_EQ(f.EditB(1, 0, "3"), kCellNotUsed); // method A uses no three-card cell

    f.OptM_Click(kMethodAB);
    EXPECT_EQ(f.EditA(1, 1, "3"), kCellNotUsed); // "Three"
    EXPECT_EQ(f.EditA(1, 3, "3"), "");           // "Four"
    EXPECT_EQ(f.EditA(1, 5, "4"), "");           // "More"
    EXPECT_EQ(f.EditB(1, 0, "3"), "");
    f.OptM_Click(kMethodB);
    EXPECT_EQ(f.EditA(1, 0, "3"), kCellNotUsed);

    InferenceRecord out = rec;
    f.cmdSave_Click(out);
    EXPECT_EQ(out.InferenceMethod(), kMethodB);
    EXPECT_EQ(out.InferenceTableA(1, 0), -7);
    EXPECT_EQ(out.InferenceTableA(1, 3), 3);
    EXPECT_EQ(out.InferenceTableA(3, 2), 7);  // hidden elements kept
    EXPECT_EQ(out.InferenceTableA(4, 6), -9);
    EXPECT_EQ(out.InferenceTableB(2, 5), 80); // kept unless edited
    EXPECT_EQ(out.InferenceTableB(1, 0), 3);
}

} // namespace
} // namespace kel::play
