/*
 * Checks the helpers behind the pages one at a time: number and percentage reading, the run count
 * of a multi-simulation, file lookup, window centring, colours and page transitions. Most tests
 * run a table of inputs against worked results, and the multi-simulation table builds its
 * parameter records through a small helper of its own. The tests share no state, so they can run
 * in any order; only the file lookup touches the disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "ui/colors.h"
#include "ui/helpers.h"

namespace kel {
namespace {

TEST(NormalCdf, AgreesWithTheComplementaryErrorFunction)
{
    double worst = 0;
    for (double x = -37; x <= 37; x += 0.001) {
        // The erfc form keeps its precision for negative x, where 0.5 * (1 + erf) would cancel to
        // nothing.
        const double want = 0.5 * std::erfc(-x / std::sqrt(2.0));
        worst = std::max(worst, std::fabs(NormalCdf(x) - want));
    }
    // The bound is absolute: far out in the lower tail, where the values themselves are below
    // 1e-15, it says nothing of relative accuracy.
    EXPECT_LT(worst, 1e-15);
    // Around the switch between the rational and the continued-fraction branch.
    for (double x : {7.0709, 7.071, 7.0711, -7.0709, -7.071, -7.0711})
        EXPECT_NEAR(NormalCdf(x), 0.5 * std::erfc(-x / std::sqrt(2.0)), 1e-15) << x;
}

TEST(NormalCdf, FixedPointsAndTails)
{
    EXPECT_EQ(NormalCdf(0), 0.5);
    EXPECT_EQ(NormalCdf(40), 1.0);
    // The true value, near 1e-350, lies below the smallest double, while the one at -37, near
    // 1e-300, can still be held.
    EXPECT_EQ(NormalCdf(-40), 0.0);
    EXPECT_GT(NormalCdf(-37), 0.0); // 37 itself still goes through the formulas
}

// One trailing percent sign is accepted, and blanks around the number; anything else left over
// makes the whole text 0, so "5x%" does not give 5.
TEST(ParsePct, Table)
{
    const std::pair<const char*, float> cases[] = {
        {"", 0},        {"abc", 0},    {"7", 7},      {"7%", 7},       {"12.5%", 12.5f},
        {"-3.25", -3.25f}, {"%", 0},   {"12%%", 0},   {" 4 ", 4},      {"5x%", 0},
    };
    for (const auto& [text, want] : cases)
        EXPECT_FLOAT_EQ(ParsePct(text), want) << '"' << text << '"';
}

struct MultiRule {
    int code, from, to, step;
};

// Rules fill the slots from 0 in the order given. The values are narrowed to 16 bits, so a case
// must stay within 32767.
SimParamRecord MultiSet(std::initializer_list<MultiRule> rules)
{
    SimParamRecord p;
    size_t i = 0;
    for (const MultiRule& r : rules) {
        p.setMultiSimRule(i, static_cast<uint8_t>(r.code));
        p.setMultiSimFrom(i, static_cast<int16_t>(r.from));
        p.setMultiSimTo(i, static_cast<int16_t>(r.to));
        p.setMultiSimStep(i, static_cast<int16_t>(r.step));
        ++i;
    }
    return p;
}

// The count is a product: an on/off rule (codes 9 to 11) doubles it, a range multiplies it by (to
// - from) / step + 1 in whole numbers. H17 with 1..7 by 2 gives 2 x 4 = 8; 10..20 by 3 gives 3 + 1
// = 4. A range that does not ascend is passed over before its step is looked at, so 5 to 5 with
// step 0 is no problem. A problem gives a count of 1.
TEST(MultiSimCount, Table)
{
    struct Case {
        const char* what;
        SimParamRecord param;
        int count;
        bool problem;
    };
    const Case cases[] = {
        {"no varied rule", MultiSet({}), 1, false},
        {"H17 and players 1..7 by 2", MultiSet({{10, 0, 0, 0}, {1, 1, 7, 2}}), 8, false},
        {"from 5 to 5 adds nothing", MultiSet({{4, 5, 5, 0}}), 1, false},
        {"descending range adds nothing", MultiSet({{4, 9, 5, 1}}), 1, false},
        {"truncating division", MultiSet({{2, 10, 20, 3}}), 4, false},
        {"three on/off rules", MultiSet({{9, 0, 0, 0}, {10, 0, 0, 0}, {11, 0, 0, 0}}), 8, false},
        {"code 0 skipped between rules", MultiSet({{0, 1, 9, 1}, {1, 1, 3, 1}}), 3, false},
        {"unknown code varies nothing", MultiSet({{12, 1, 9, 1}, {1, 1, 3, 1}}), 3, false},
        {"step 0", MultiSet({{1, 1, 7, 0}}), 1, true},
        {"negative step", MultiSet({{5, 1, 7, -2}}), 1, true},
        {"too many runs", MultiSet({{4, 0, 30000, 1}, {5, 0, 10, 1}}), 1, true},
        {"largest set that fits", MultiSet({{4, 0, 32766, 1}}), 32767, false},
        {"one run more than fits", MultiSet({{4, 0, 32767, 1}}), 1, true},
    };
    for (const Case& c : cases) {
        // Starts filled, so that a call without a problem has to clear it.
        std::string problem = "stale";
        EXPECT_EQ(MultiSimCount(c.param, &problem), c.count) << c.what;
        EXPECT_EQ(!problem.empty(), c.problem) << c.what << ": " << problem;
    }
}

TEST(FileExists, FilesFoldersAndMissing)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kelvane-fileexists";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lookups.
    std::ofstream(dir / "a.txt") << "x";
    EXPECT_TRUE(FileExists(dir / "a.txt"));
    EXPECT_FALSE(FileExists(dir / "b.txt"));
    EXPECT_FALSE(FileExists(dir));
    fs::remove_all(dir);
}

// Half the spare room is added to the area's origin: 100 + (1000 - 400) / 2 = 400. A maximised
// window keeps the position passed in.
TEST(CenterForm, CentresUnlessMaximised)
{
    EXPECT_EQ(CenterFormPos(0, 0, 1920, 1080, 800, 600, {5, 5}, false), (Point{560, 240}));
    EXPECT_EQ(CenterFormPos(100, 20, 1000, 800, 400, 300, {5, 5}, false), (Point{400, 270}));
    EXPECT_EQ(CenterFormPos(0, 0, 1920, 1080, 800, 600, {5, 7}, true), (Point{5, 7}));
}

TEST(ColorScheme, DefaultGreyAndLowColour)
{
    const ColorScheme warm = SchemeFor(false, false);
    EXPECT_EQ(warm.back, 13691120u);
    EXPECT_EQ(warm.accent, RGB(255, 224, 192));
    EXPECT_EQ(warm.dark, 3682488u);
    for (const auto& [grey, low] : {std::pair{true, false}, {false, true}, {true, true}}) {
        const ColorScheme s = SchemeFor(grey, low);
        EXPECT_EQ(s.back, RGB(192, 192, 192));
        EXPECT_EQ(s.accent, RGB(192, 192, 192));
        EXPECT_EQ(s.dark, 0u);
    }
    EXPECT_EQ(ColorMinus(RGB(240, 232, 208), RGB(16, 16, 16)), RGB(224, 216, 192));
    // Each channel stops at 0 by itself: 8 - 16 gives 0 and borrows nothing from its neighbour.
    EXPECT_EQ(ColorMinus(RGB(8, 232, 0), RGB(16, 16, 16)), RGB(0, 216, 0));
}

// EffectFor takes the rank left behind, then the new one; 0 means no page came before. Equal ranks
// count as a move to the right.
TEST(PageTransition, RanksAndEffects)
{
    // From the rules page to the start page moves left; the reverse moves right.
    EXPECT_EQ(EffectFor(PageRankFor(PageRules, 0), PageRankFor(PageStart, 0)), TransitionEffect::Left);
    EXPECT_EQ(EffectFor(PageRankFor(PageStart, 0), PageRankFor(PageRules, 0)), TransitionEffect::Right);
    EXPECT_EQ(EffectFor(0, PageRankFor(PageStart, 0)), TransitionEffect::First);
    // The complex-settings page keeps the rank of the page before it.
    const int16_t indexRank = PageRankFor(PageIndexes, 0);
    EXPECT_EQ(PageRankFor(PageComplex, indexRank), indexRank);
    EXPECT_EQ(EffectFor(indexRank, PageRankFor(PageComplex, indexRank)), TransitionEffect::Right);
    EXPECT_EQ(TransitionTimeFor(-1), 0);
    EXPECT_EQ(TransitionTimeFor(0), 800);
    EXPECT_EQ(ScreenForPage(PageLibrary, "open"), 50);
    EXPECT_EQ(ScreenForPage(PageLibrary, "new"), PageLibrary);
    EXPECT_EQ(ScreenForPage(PageRules, "open"), PageRules);
}

} // namespace
} // namespace kel
