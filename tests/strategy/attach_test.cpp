// The attach window's rules and the configurator's page rules, without windows.
#include "strategy/play/attach.h"

#include <gtest/gtest.h>

#include "strategy/play/configurator.h"

namespace kel::play {
namespace {

using B = IndexLimitBoxes;
constexpr bool T = true, F = false;

TEST(IndexLimits, BoxesAtLoading)
{
    const std::pair<int, B> cases[] = {
        {0, B{T, F, F, F, F}},   {1, B{F, T, F, F, T}},   {2, B{F, F, T, F, T}},
        {101, B{F, T, F, T, T}}, {102, B{F, F, T, T, T}},
        {100, B{T, F, F, F, F}}, // Fab 4 goes with the two short lists only
        {7, B{T, F, F, F, F}},   // an unknown mode shows as full indexes
    };
    for (const auto& [mode, boxes] : cases) {
        EXPECT_EQ(IndexLimitsForMode(mode), boxes) << mode;
        if (mode <= 2 || mode == 101 || mode == 102) {
            EXPECT_EQ(IndexLimitModeOf(boxes, 0), mode) << mode;
        }
    }
}

// The index-limit state machine: from the boxes of a mode, one box changed by the user, the
// boxes and the mode afterwards.
TEST(IndexLimits, StateMachine)
{
    struct Case {
        int fromMode;
        int box;
        bool ticked;
        B after;
        int mode;
    };
    const Case cases[] = {
        {0, kIllustrious18, T, B{F, T, F, F, T}, 1},
        {0, kSweet16, T, B{F, F, T, F, T}, 2},
        {0, kFullIndexes, F, B{F, T, F, F, T}, 1}, // unticking full indexes falls to Illustrious 18
        {1, kFab4, T, B{F, T, F, T, T}, 101},
        {101, kIllustrious18, F, B{T, F, F, F, F}, 0}, // back to full: Fab 4 cleared and disabled
        {101, kSweet16, T, B{F, F, T, T, T}, 102},     // Fab 4 stays with Sweet 16
        {102, kFullIndexes, T, B{T, F, F, F, F}, 0},
        {102, kSweet16, F, B{T, F, F, F, F}, 0},
        {102, kFab4, F, B{F, F, T, F, T}, 2},
        {2, kIllustrious18, T, B{F, T, F, F, T}, 1},
        {0, kFab4, T, B{T, F, F, F, F}, 0}, // a disabled Fab 4 does not take a tick
    };
    for (const Case& c : cases) {
        const B after = IndexLimitChanged(IndexLimitsForMode(c.fromMode), c.box, c.ticked);
        EXPECT_EQ(after, c.after) << c.fromMode << " box " << c.box << " " << c.ticked;
        EXPECT_EQ(IndexLimitModeOf(after, c.fromMode), c.mode) << c.fromMode << " box " << c.box;
    }
}

TEST(IndexRange, BothBoxesAreChecked)
{
    struct Case {
        const char* to;
        const char* from;
        bool ok;
        int refusedBox;
        int16_t upper, lower;
        const char* toAfter;
        const char* fromAfter;
    };
    const Case cases[] = {
        {"150", "-99", T, -1, 99, -99, " 99", " -99"},
        {"99", "12", T, -1, 99, -12, " 99", " -12"},
        {" -7", "-150", T, -1, 7, -99, " 7", " -99"},
        {"5.9", "-3.9", T, -1, 5, -3, " 5", " -3"},
        {"abc", "-5", F, 0, 20, -20, "abc", "-5"}, // both bounds kept
        {"30", "", F, 1, 30, -20, " 30", ""},      // the upper bound is taken already
    };
    for (const Case& c : cases) {
        const IndexRangeCheck r = CheckIndexRange(c.to, c.from, 20, -20);
        EXPECT_EQ(r.ok, c.ok) << c.to << " " << c.from;
        EXPECT_EQ(r.refusedBox, c.refusedBox) << c.to;
        EXPECT_EQ(r.upper, c.upper) << c.to;
        EXPECT_EQ(r.lower, c.lower) << c.from;
        EXPECT_EQ(r.toText, c.toAfter) << c.to;
        EXPECT_EQ(r.fromText, c.fromAfter) << c.from;
        if (!c.ok) {
            EXPECT_EQ(r.message, kRangeNotNumeric);
        }
    }
}

TEST(AttachRules, MultipleDeckBoxAndDescriptions)
{
    EXPECT_EQ(DeckClassAfterMultipleDeck(1, true), 6);
    EXPECT_EQ(DeckClassAfterMultipleDeck(6, false), 1);
    EXPECT_EQ(DeckClassAfterMultipleDeck(2, false), 1);
    EXPECT_EQ(DeckClassAfterMultipleDeck(6, true), 6);
    EXPECT_EQ(DeckClassAfterMultipleDeck(1, false), 1);
    EXPECT_EQ(SeatDeckClassFlag(6), -1);
    EXPECT_EQ(SeatDeckClassFlag(2), 0);

    EXPECT_EQ(StrategyDescription(0), kBasicDescription);
    EXPECT_EQ(StrategyDescription(100), "Any number of user strategies may be created.");
    EXPECT_EQ(StrategyDescription(30113), "A poor strategy of never risking a bust.");
    EXPECT_EQ(StrategyDescription(99), "A sample hole-carding strategy.");
    EXPECT_NE(StrategyDescription(75)->find("KO"), std::string::npos);
    EXPECT_NE(StrategyDescription(82)->find("Red Seven"), std::string::npos);
    EXPECT_NE(StrategyDescription(2)->find("Zen"), std::string::npos);
    EXPECT_FALSE(StrategyDescription(50).has_value());
    EXPECT_FALSE(StrategyDescription(-3).has_value());
}

TEST(AttachRules, LoaderRequestFromTheSettings)
{
    const LoadRequest r = ProgramLoadRequest(101, 1, true, false, true, 12, -5);
    EXPECT_EQ(r.mode, 101);
    EXPECT_EQ(r.deckClass, 1);
    EXPECT_TRUE(r.das);
    EXPECT_FALSE(r.h17);
    EXPECT_TRUE(r.noHoleCard);
    EXPECT_EQ(r.indexUpper, 12);
    EXPECT_EQ(r.indexLower, -5);
    EXPECT_TRUE(r.extraColumnsDropRange);
    for (const auto& [stored, loaded] : {std::pair{0, 6}, {2, 2}, {6, 6}, {9, 6}, {-1, 6}})
        EXPECT_EQ(ProgramLoadRequest(0, stored, F, F, F, 99, -99).deckClass, loaded) << stored;
}

TEST(ConfiguratorPages, CommandsPagesAndOrder)
{
    EXPECT_EQ(PageForCommand("Counts", false)->page, kCountsPage);
    const PageCommand sideCounts = *PageForCommand("Counts", true);
    EXPECT_EQ(sideCounts.page, kSideCountPage);
    EXPECT_EQ(sideCounts.definePage, kCountsPage);
    EXPECT_EQ(PageForCommand("Groups", false)->helpTopic, 212);
    EXPECT_FALSE(PageForCommand("Tables", false).has_value());
    // Forward from 5 to 3, back from 4 to 5, forward from nothing and to the same page.
    EXPECT_TRUE(ForwardChange(PageOrder(kTypePage), PageOrder(kCountsPage)));
    EXPECT_FALSE(ForwardChange(PageOrder(kInsurancePage), PageOrder(kTypePage)));
    EXPECT_TRUE(ForwardChange(0, PageOrder(kTypePage)));
    EXPECT_TRUE(ForwardChange(PageOrder(kTypePage), PageOrder(kTypePage)));
    EXPECT_EQ(AssistantScreenFor("open", kOpenCreatePage), 52);
    EXPECT_EQ(AssistantScreenFor("new", kOpenCreatePage), 22);
    EXPECT_FALSE(PageHeader(kGroupsPage).has_value());

    StrategyRecord rec;
    rec.setStrategyName("Test");
    EXPECT_EQ(OpenStrategyCaption(rec), "Define Playing Strategy: Test" + std::string(26, ' '));
    rec.setMultiParameter(-1);
    EXPECT_EQ(OpenStrategyCaption(rec).rfind("Define Multi-Parameter Playing Tables: Test", 0), 0u);
}

// The name box starts with one blank; what the user types is stored without the blanks around it.
// The box as it started is refused; one the user emptied passes.
TEST(ConfiguratorPages, NewStrategyNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {" Walk HiLo", "Walk HiLo"}, {"Walk HiLo", "Walk HiLo"}, {"  A b  ", "A b"}, {" ", nullptr}, {"", ""},
        {"   ", ""}, {"\tWalk\tHiLo\r\n", "Walk HiLo"}};
    for (const auto& [typed, stored] : cases) {
        const std::optional<std::string> name = NewStrategyName(typed);
        EXPECT_EQ(name.has_value(), stored != nullptr) << '"' << typed << '"';
        if (name && stored) {
            EXPECT_EQ(*name, stored);
        }
    }
}

} // namespace
} // namespace kel::play
