#include <gtest/gtest.h>

#include "setup/setupconv.h"

using namespace kel::setup;

TEST(RuleCodes, Surrender)
{
    struct Case { bool late, early; uint8_t code; };
    for (Case c : {Case{false, false, 0}, {true, false, 1}, {false, true, 3}, {true, true, 3}})
        EXPECT_EQ(SurrenderCode(c.late, c.early), c.code) << c.late << c.early;

    struct Shown { uint8_t code; bool late, early; };
    for (Shown s : {Shown{0, false, false}, {1, true, false}, {3, false, true}, {2, false, false}, {9, false, false}}) {
        SurrenderBoxes b = SurrenderShown(s.code);
        EXPECT_EQ(b.late, s.late) << int(s.code);
        EXPECT_EQ(b.earlyVsTen, s.early) << int(s.code);
    }
    // A stored 2 is never written back: it loads unchecked and stores as 0.
    SurrenderBoxes b = SurrenderShown(2);
    EXPECT_EQ(SurrenderCode(b.late, b.earlyVsTen), 0);
}

TEST(RuleCodes, PeekAndHoleCard)
{
    struct Case { bool onAce, onTen; uint8_t code; };
    for (Case c : {Case{false, false, 0}, {false, true, 0}, {true, true, 1}, {true, false, 2}})
        EXPECT_EQ(PeekCode(c.onAce, c.onTen), c.code) << c.onAce << c.onTen;
    struct Shown { uint8_t code; bool ten, ace; };
    for (Shown s : {Shown{0, false, false}, {1, true, true}, {2, false, true}}) {
        PeekBoxes b = PeekShown(s.code);
        EXPECT_EQ(b.onTen, s.ten) << int(s.code);
        EXPECT_EQ(b.onAce, s.ace) << int(s.code);
        EXPECT_EQ(PeekCode(b.onAce, b.onTen), s.code);
    }

    EXPECT_EQ(HoleCardCode(false), 0);
    EXPECT_EQ(HoleCardCode(true), 1);
    EXPECT_FALSE(HoleCardShown(0));
    EXPECT_TRUE(HoleCardShown(1));
    EXPECT_TRUE(HoleCardShown(2)); // shown as "no hole card", stored back as 1
    EXPECT_EQ(HoleCardCode(HoleCardShown(2)), 1);
}

TEST(RuleCodes, AceJackPrecedence)
{
    struct Case { bool bj, spades, black; uint8_t code; };
    for (Case c : {Case{false, false, false, 0}, {false, true, false, 4}, {true, false, false, 7},
                   {false, false, true, 6}, {true, true, false, 7}, {false, true, true, 6},
                   {true, false, true, 6}, {true, true, true, 6}})
        EXPECT_EQ(AceJackCode(c.bj, c.spades, c.black), c.code) << c.bj << c.spades << c.black;
    for (uint8_t code : {0, 4, 6, 7}) {
        AceJackBoxes b = AceJackShown(code);
        EXPECT_EQ(AceJackCode(b.ajBlackjack, b.ajSpades, b.ajBlack), code);
        EXPECT_LE(b.ajBlackjack + b.ajSpades + b.ajBlack, 1);
    }
}

TEST(Numbers, RoundsMinimumAndCap)
{
    struct Case { const char* text; bool ok; const char* after; double rounds; };
    const Case cases[] = {
        {"0", true, "5", 5000000},            // raised to the minimum, and the box says so
        {"4.9", true, "5", 5000000},
        {"5", true, "5", 5000000},
        {"12.5", true, "12.5", 12500000},
        {"12.34567891", true, "12.3457", 12345700}, // read as currency (4 decimals) first
        {"400000", true, "300000", 300000000000.0},
        {"300000", true, "300000", 300000000000.0},
        {"-3", true, "5", 5000000},
        {" 7 ", true, "7", 7000000},
        {"abc", false, "abc", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        RoundsParse r = ParseRounds(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.text, c.after) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(r.rounds, c.rounds) << c.text;
        }
    }
    EXPECT_EQ(RoundsText(5000000), "5");
    EXPECT_EQ(RoundsText(12500000), "12.5");
    EXPECT_EQ(RoundsText(0), "0");
}

TEST(Numbers, BonusAmount)
{
    struct Case { const char* text; int16_t stored; bool ok; const char* after; int16_t value; };
    const Case cases[] = {
        {"15", 0, true, "15", 15},
        {"40000", 0, true, "32000", 32000},
        {"12.5", 0, true, "12", 12},  // halves to even
        {"13.5", 0, true, "14", 14},
        {"-32500", 0, true, "-32500", -32500}, // stored as typed: only above 32000 is held back
        {"-32768.4", 0, true, "-32768", -32768},
        {"-40000", 0, true, "-32768", -32768}, // the least the field holds
        {"", 25, false, "25", 25},     // not numeric: the box shows the stored amount again
        {"x7", -3, false, "-3", -3},
    };
    for (const Case& c : cases) {
        AmountParse a = ParseBonusAmount(c.text, c.stored);
        EXPECT_EQ(a.ok, c.ok) << c.text;
        EXPECT_EQ(a.text, c.after) << c.text;
        EXPECT_EQ(a.value, c.value) << c.text;
    }
}

TEST(Numbers, ShoeCountSign)
{
    struct Case { const char* text; bool ok; const char* after; int16_t value; };
    const Case cases[] = {{"-8", true, "8", 8}, {"16", true, "16", 16}, {"-40000", true, "32000", 32000},
                          {"2.5", true, "2", 2}, {"?", false, "24", 24}};
    for (const Case& c : cases) {
        AmountParse a = ParseShoeCount(c.text, 24);
        EXPECT_EQ(a.ok, c.ok) << c.text;
        EXPECT_EQ(a.text, c.after) << c.text;
        EXPECT_EQ(a.value, c.value) << c.text;
    }
}

TEST(Numbers, RuleOfX)
{
    EXPECT_EQ(RuleOfX(3, true, 12, 5), 7);
    EXPECT_EQ(RuleOfX(3, true, 4, 5), 1);
    EXPECT_EQ(RuleOfX(3, false, 12, 5), 3);
    EXPECT_EQ(RuleOfX(0, true, 12, 5), 0); // no fixed number of rounds: the rule does nothing
}

TEST(CompositionHands, DealerCell)
{
    struct Case { const char* cell; const char* after; int16_t card; };
    const Case cases[] = {{"x", "10", 10}, {"T", "10", 10}, {" a ", "1", 1}, {"A", "1", 1}, {"12", "12", 10},
                          {"7", "7", 7}, {"-3", "-3", 0}, {"", "", 0}, {"q", "q", 0}};
    for (const Case& c : cases) {
        CdDealer d = ParseCdDealer(c.cell);
        EXPECT_EQ(d.cellText, c.after) << c.cell;
        EXPECT_EQ(d.card, c.card) << c.cell;
    }
}

TEST(CompositionHands, PlayerCards)
{
    using Cards = std::array<int16_t, 5>;
    struct Case { const char* cell; Cards cards; };
    const Case cases[] = {
        {"t,5", {10, 5, 0, 0, 0}},
        {"2,3,4,5,6,7", {2, 3, 4, 5, 6}},
        {"a,x", {1, 10, 0, 0, 0}},
        {"A,X", {1, 10, 0, 0, 0}},
        {"2,,4", {2, 0, 4, 0, 0}},
        {"12,-4,q", {10, 0, 0, 0, 0}}, // each card held within 0..10
        {"", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCdCards(c.cell), c.cards) << c.cell;

    EXPECT_EQ(CdCardsText({1, 5, 0, 0, 0}), "A,5");
    EXPECT_EQ(CdCardsText({0, 5, 0, 0, 0}), ",5");
    EXPECT_EQ(CdCardsText({0, 0, 0, 0, 0}), "");
    EXPECT_EQ(CdCardText(1), "A");
    EXPECT_EQ(CdCardText(10), "10");
}

TEST(SeatTabs, CaptionsAndRoundsLimit)
{
    struct Case { int simType, players; const char* caption; };
    const Case cases[] = {{1, 3, "Seat #1|Seat #2|Seat #3"}, {4, 1, "Seat #1"},
                          {4, 7, "Seat #1|Seat #2|Seat #3|Seat #4|Seat #5|Seat #6|Seat #7"},
                          {0, 3, "Sim Player|Other Players"}, {2, 7, "Sim Player|Other Players"},
                          {3, 1, "Sim Player|Other Players"}};
    for (const Case& c : cases)
        EXPECT_EQ(SeatTabCaption(c.simType, c.players), c.caption) << c.simType << "/" << c.players;

    EXPECT_EQ(RoundsPerShoeMax(6, 2), 34); // 310 / 9
    EXPECT_EQ(RoundsPerShoeMax(6, 7), 13); // 310 / 23
    EXPECT_EQ(RoundsPerShoeMax(2, 3), 8);  // 102 / 12

    for (auto [page, id] : {std::pair{0, 50}, {5, 55}, {7, 56}, {9, 59}, {10, 134}, {11, 218}})
        EXPECT_EQ(HelpContextForPage(page), id);
}
