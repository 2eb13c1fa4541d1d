// The decks-remaining estimate and the true-count table.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/zrg.h"

namespace kel {
namespace {

class TCTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = std::make_unique<ZrG>();
        z->config.ShoeSize = 312;
        z->tables.loaded.CountBasis = 1;
        Resolution(0, 0, 0);
    }
    // The seat's three resolutions (0 decks, 1 half, 2 quarter, 3 exact) and switch points.
    void Resolution(int r1, int r2, int r3, int switch1 = 999, int switch2 = 999)
    {
        z->ss.setI16(1597, static_cast<int16_t>(r1));
        z->ss.setI16(1611, static_cast<int16_t>(r2));
        z->ss.setI16(1625, static_cast<int16_t>(r3));
        z->ss.setI16(1569, static_cast<int16_t>(switch1));
        z->ss.setI16(1583, static_cast<int16_t>(switch2));
    }
    int Entry(int column, int runningCount) const
    {
        return z->tables.TrueCountTable[static_cast<size_t>(kTCColumns * (runningCount + 70) + column)];
    }
    std::unique_ptr<ZrG> z;
};

TEST_F(TCTableTest, DecksLeftByEstimateRuleAndResolution)
{
    struct Case { int shoe, basis, estimate, resolution, cards; float want; };
    const Case cases[] = {
        {312, 1, 0, 0, 0, 6.0f},      // 313 / 52 = 6.02
        {312, 1, 0, 0, 26, 6.0f},     // 5.52 rounds to 6 whole decks
        {312, 0, 0, 0, 26, 5.5f},     // half decks remaining: whole-deck resolution becomes half
        {312, 1, 0, 1, 26, 5.5f},
        {312, 1, 0, 2, 26, 5.5f},     // 5.519 -> 5.5 in quarters
        {312, 1, 0, 2, 39, 5.25f},    // 274 / 52 = 5.269
        {312, 1, 1, 0, 208, 3.0f},    // truncate rounds up: 105 / 52 = 2.019 -> 3
        {312, 1, 1, 0, 209, 2.0f},    // 104 / 52 = 2 exactly
        {312, 1, 2, 0, 206, 3.0f},    // 95th percentile: 107 / 52 = 2.058 -> 3
        {312, 1, 2, 0, 207, 2.0f},    // 106 / 52 = 2.038 -> 2
        {52, 1, 0, 3, 52, 0.1f},      // 1 / 52 is below the floor of 0.1
        {312, 1, 3, 0, 0, 0.1f},      // an unknown rule estimates nothing
    };
    for (const Case& c : cases) {
        z->config.ShoeSize = c.shoe;
        z->tables.loaded.CountBasis = c.basis;
        z->tables.DeckEstimate = c.estimate;
        Resolution(c.resolution, c.resolution, c.resolution);
        EXPECT_FLOAT_EQ(z->decks_left(c.cards), c.want) << c.shoe << " cards, " << c.cards << " dealt, rule "
                                                        << c.estimate << ", resolution " << c.resolution;
    }
    z->tables.DeckEstimate = 0;
    Resolution(0, 0, 0);
    const float whole = z->decks_left(10);
    Resolution(3, 3, 3);
    EXPECT_FLOAT_EQ(z->decks_left(10), 303.0f / 52.0f);
    EXPECT_NE(whole, z->decks_left(10));
}

TEST_F(TCTableTest, ResolutionSwitchesByCardsDealt)
{
    Resolution(0, 1, 3, 100, 200);
    EXPECT_FLOAT_EQ(z->decks_left(98), 4.0f);          // 215 / 52 = 4.13, whole decks
    EXPECT_FLOAT_EQ(z->decks_left(99), 4.0f);          // 100th card: still the first resolution
    EXPECT_FLOAT_EQ(z->decks_left(100), 4.0f);         // 213 / 52 = 4.096 in half decks
    EXPECT_FLOAT_EQ(z->decks_left(130), 3.5f);         // 183 / 52 = 3.52
    EXPECT_FLOAT_EQ(z->decks_left(200), 113.0f / 52);  // exact
}

TEST_F(TCTableTest, SixDecksRunningCountTwelveIsTrueCountTwo)
{
    z->TCTable(0);
    EXPECT_EQ(Entry(1, 12), 42);
    EXPECT_EQ(Entry(1, 0), 40);
    EXPECT_EQ(Entry(1, -12), 38);
    // Three decks left (157 cards dealt: 156 / 52): +12 is +4.
    EXPECT_EQ(Entry(157, 12), 44);
    // Half decks remaining double the divisor.
    z->tables.loaded.CountBasis = 0;
    z->TCTable(0);
    EXPECT_EQ(Entry(1, 12), 41);
}

TEST_F(TCTableTest, StandardTableIsMonotoneClampedAndWrapsOneDeck)
{
    for (int rule : {0, 1, 2}) {
        z->namtcd = rule;
        z->TCTable(0);
        for (int c = 1; c <= 312 + 52; ++c)
            for (int rc = -69; rc <= 70; ++rc)
                ASSERT_LE(Entry(c, rc - 1), Entry(c, rc)) << "rule " << rule << " column " << c << " count " << rc;
        for (int rc = -70; rc <= 70; ++rc) {
            ASSERT_EQ(Entry(313, rc), Entry(1, rc));
            ASSERT_EQ(Entry(364, rc), Entry(52, rc));
            ASSERT_EQ(Entry(365, rc), 0);
        }
    }
    // Late in the shoe the divisor is at its floor of 0.1 deck: small counts reach the clamps.
    z->tables.DeckEstimate = 0;
    Resolution(3, 3, 3);
    z->namtcd = 0;
    z->TCTable(0);
    EXPECT_EQ(Entry(312, 9), 80);
    EXPECT_EQ(Entry(312, -9), 0);
}

TEST_F(TCTableTest, DivisionRules)
{
    // Three decks left (column 157): a running count of -5 gives -5/3 = -1.67.
    struct Case { int rule, want; };
    for (Case c : {Case{0, 38}, Case{1, 39}, Case{2, 38}}) {
        z->namtcd = c.rule;
        z->TCTable(0);
        EXPECT_EQ(Entry(157, -5), c.want) << "rule " << c.rule;
    }
    // -4/3 = -1.33: round gives -1, truncate -1, floor -2.
    for (Case c : {Case{0, 39}, Case{1, 39}, Case{2, 38}}) {
        z->namtcd = c.rule;
        z->TCTable(0);
        EXPECT_EQ(Entry(157, -4), c.want) << "rule " << c.rule;
    }
}

TEST_F(TCTableTest, RunningCountModes)
{
    z->tables.RunningCountAsTrueCount = -1;
    z->TCTable(0);
    EXPECT_EQ(Entry(1, 50), 120); // the row itself, not clamped to 80
    EXPECT_EQ(Entry(312, -70), 0);
    EXPECT_EQ(Entry(313, 50), 0); // no wrap-around copy in this mode

    z->tables.HalfPointRC = -1;
    z->TCTable(0);
    EXPECT_EQ(Entry(5, 1), 40);
    EXPECT_EQ(Entry(5, -1), 39);
    EXPECT_EQ(Entry(5, 7), 43);
}

TEST_F(TCTableTest, CustomTable)
{
    // Two rows: with more than 3 decks left divide by 2, below that multiply by 1.
    z->sp.setI16(7685, 1);
    z->sp.setI16(7657, 2);
    z->sp.setI16(7643, 1);
    z->sp.setF32(6299, 6.0f);
    z->sp.setF32(6971, 2.0f);
    z->sp.setF32(6299 + 28, 3.0f);
    z->sp.setF32(6971 + 28, 1.0f);
    z->TCTable(0);
    // Row 1 covers 156..312 cards left, row 2 1..155.
    EXPECT_EQ(Entry(1, 12), 46);    // 312 left: 12 / 2
    EXPECT_EQ(Entry(155, 12), 46);  // 158 left
    EXPECT_EQ(Entry(158, 12), 52);  // 155 left: 12 x 1 divided by 1
    EXPECT_EQ(Entry(312, 12), 52);
    EXPECT_EQ(Entry(313, 12), 0);   // nothing beyond the shoe
}

// The calculation type is Divide only when it is 1; a table file can bring any other value, and
// every one of them multiplies.
TEST_F(TCTableTest, EveryCalculationTypeButOneMultiplies)
{
    z->sp.setI16(7685, 1);
    z->sp.setI16(7657, 1);
    z->sp.setF32(6299, 6.0f);
    z->sp.setF32(6971, 2.0f);
    for (const int16_t type : {int16_t{1}, int16_t{0}, int16_t{2}, int16_t{7}, int16_t{-1}, int16_t{INT16_MAX},
                               int16_t{INT16_MIN}}) {
        z->sp.setI16(7643, type);
        z->TCTable(0);
        // Running count 12 at 312 cards left: 12 / 2 = 6 divided, 12 x 2 = 24 multiplied.
        EXPECT_EQ(Entry(1, 12), type == 1 ? 46 : 64) << type;
        EXPECT_EQ(Entry(1, -5), type == 1 ? 38 : 30) << type; // -2.5 rounds to -2; -10
    }
}

// Entries worked out by hand. Column c holds the count after c - 1 cards, and the index is the
// true count + 40 rounded half to even: each "not" comment gives what a table built after c
// cards, or rounded halves away from zero, would hold instead.
TEST_F(TCTableTest, HandComputedEntriesAcrossDecksAndCases)
{
    enum Kind { Standard, Custom, RunningCount, HalfPoint };
    struct Case {
        const char* why;
        Kind kind;
        int decks, basis;
        bool halfUnit;
        int column, runningCount, want;
    };
    const Case cases[] = {
        {"6 decks: 313/52 -> 6; +3/6 = 0.5 -> 40 (not 41)", Standard, 6, 1, false, 1, 3, 40},
        {"6 decks: -3/6 = -0.5 -> 39.5 -> 40 (not 39)", Standard, 6, 1, false, 1, -3, 40},
        {"6 decks: +9/6 = 1.5 -> 41.5 -> 42", Standard, 6, 1, false, 1, 9, 42},
        {"6 decks, 26 dealt: 287/52 = 5.52 -> 6; +30/6 = 5 (not 30/5 -> 46)", Standard, 6, 1, false, 27, 30, 45},
        {"6 decks, 26 dealt: -30/6 = -5 (not -6 -> 34)", Standard, 6, 1, false, 27, -30, 35},
        {"6 decks, doubled divisor: +6/12 = 0.5 -> 40 (not 41)", Standard, 6, 1, true, 1, 6, 40},
        {"6 decks in quarters: +12/24 = 0.5 -> 40 (not 41)", Standard, 6, 3, false, 1, 12, 40},
        {"6 decks in quarters: +36/24 = 1.5 -> 42", Standard, 6, 3, false, 1, 36, 42},
        {"1 deck, 26 dealt: 27/52 -> 1 (not 26/52 -> 0.1 deck -> 50)", Standard, 1, 1, false, 27, 1, 41},
        {"1 deck in halves: 53/52 -> 1 x 2; +1/2 = 0.5 -> 40 (not 41)", Standard, 1, 0, false, 1, 1, 40},
        {"1 deck in halves: -1/2 -> 39.5 -> 40 (not 39)", Standard, 1, 0, false, 1, -1, 40},
        {"2 decks, 26 dealt: 79/52 = 1.52 -> 2; +4/2 = 2 (not 4/1 -> 44)", Standard, 2, 1, false, 27, 4, 42},
        {"2 decks: 105/52 -> 2; +1/2 = 0.5 -> 40 (not 41)", Standard, 2, 1, false, 1, 1, 40},
        {"8 decks, 234 dealt: 183/52 = 3.52 -> 4; +20/4 = 5 (not 20/3 -> 47)", Standard, 8, 1, false, 235, 20, 45},
        {"8 decks: -12/8 = -1.5 -> 38.5 -> 38 (not 39)", Standard, 8, 1, false, 1, -12, 38},
        {"custom x 0.5: +1 -> 40.5 -> 40 (not 41)", Custom, 6, 1, false, 1, 1, 40},
        {"custom x 0.5: -3 -> 38.5 -> 38 (not 39)", Custom, 6, 1, false, 100, -3, 38},
        {"custom x 0.5: +3 -> 41.5 -> 42", Custom, 6, 1, false, 312, 3, 42},
        {"running count: the row itself", RunningCount, 6, 2, false, 27, 3, 73},
        {"half points: floor(1.5) + 40", HalfPoint, 6, 2, true, 27, 3, 41},
        {"half points: floor(-1.5) + 40", HalfPoint, 6, 2, true, 27, -3, 38},
    };
    for (const Case& c : cases) {
        z = std::make_unique<ZrG>();
        z->config.ShoeSize = 52 * c.decks;
        z->tables.loaded.CountBasis = c.basis;
        z->tables.HalfUnitCount = c.halfUnit ? -1 : 0;
        z->tables.RunningCountAsTrueCount = c.kind == RunningCount ? -1 : 0;
        z->tables.HalfPointRC = c.kind == HalfPoint ? -1 : 0;
        Resolution(0, 0, 0);
        if (c.kind == Custom) {
            // One row over the whole shoe: multiply the running count by 0.5.
            z->sp.setI16(7685, 1);
            z->sp.setI16(7657, 1);
            z->sp.setI16(7643, 0);
            z->sp.setF32(6299, static_cast<float>(c.decks));
            z->sp.setF32(6971, 0.5f);
        }
        z->TCTable(0);
        EXPECT_EQ(Entry(c.column, c.runningCount), c.want) << c.why;
    }
}

} // namespace
} // namespace kel
