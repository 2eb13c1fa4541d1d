// The calculator against published blackjack figures: house edges off the top and the basic
// strategy charts for shoe games.
#include <gtest/gtest.h>

#include <string>

#include "tools/bjcalc/bjcalc.h"

using namespace kel::bjcalc;

namespace {

Rules ShoeRules(bool h17, bool das)
{
    Rules r;
    r.decks = 6;
    r.dealerHitsSoft17 = h17;
    r.doubleAfterSplit = das;
    r.maxSplitHands = 4;
    r.resplitAces = false;
    r.lateSurrender = false;
    r.blackjackPays = 1.5;
    return r;
}

// One row of a chart: a letter per up card 2..10, ace.
std::string HardRow(const BasicStrategy& s, int total)
{
    std::string row;
    for (int c = 0; c < 10; ++c)
        row += s.hardDouble[total][c] ? 'D' : (s.hardStand[total][c] ? 'S' : 'H');
    return row;
}
std::string SoftRow(const BasicStrategy& s, int total)
{
    std::string row;
    for (int c = 0; c < 10; ++c)
        row += s.softDouble[total][c] ? 'D' : (s.softStand[total][c] ? 'S' : 'H');
    return row;
}
std::string PairRow(const BasicStrategy& s, int rank)
{
    std::string row;
    for (int c = 0; c < 10; ++c)
        row += s.split[rank][c] ? 'P' : '.';
    return row;
}
std::string SurrenderRow(const bool (&cells)[10])
{
    std::string row;
    for (int c = 0; c < 10; ++c)
        row += cells[c] ? 'R' : '.';
    return row;
}

// One calculator per soft-17 rule, shared by the tests: switching the other rules keeps its work.
Calculator& Shoe6(bool h17, bool das)
{
    static Calculator s17(ShoeRules(false, true));
    static Calculator h17calc(ShoeRules(true, true));
    Calculator& c = h17 ? h17calc : s17;
    c.SetRules(ShoeRules(h17, das));
    return c;
}

} // namespace

// House edge off the top, six decks, split to four hands, no resplit of aces, 3:2, no surrender.
// Published: -0.40 % (S17, DAS), -0.54 % (S17, no DAS), -0.62 % (H17, DAS).
TEST(BjCalc, ShoeHouseEdgesMatchPublishedFigures)
{
    struct Case {
        bool h17, das;
        double percent;
    } cases[] = {{false, true, -0.40}, {false, false, -0.54}, {true, true, -0.62}};
    for (const Case& c : cases) {
        Calculator& calc = Shoe6(c.h17, c.das);
        EXPECT_NEAR(100.0 * calc.ExpectedValue(), c.percent, 0.03) << "h17 " << c.h17 << " das " << c.das;
    }
}

// Six decks, dealer stands on soft 17, double after split: the published chart.
TEST(BjCalc, ShoeS17DasChart)
{
    const BasicStrategy s = Shoe6(false, true).Strategy();
    //                          2345678910A
    const struct { int total; const char* row; } hard[] = {
        {8, "HHHHHHHHHH"},  {9, "HDDDDHHHHH"},  {10, "DDDDDDDDHH"}, {11, "DDDDDDDDDH"},
        {12, "HHSSSHHHHH"}, {13, "SSSSSHHHHH"}, {14, "SSSSSHHHHH"}, {15, "SSSSSHHHHH"},
        {16, "SSSSSHHHHH"}, {17, "SSSSSSSSSS"},
    };
    for (const auto& h : hard)
        EXPECT_EQ(HardRow(s, h.total), h.row) << "hard " << h.total;
    const struct { int total; const char* row; } soft[] = {
        {13, "HHHDDHHHHH"}, {14, "HHHDDHHHHH"}, {15, "HHDDDHHHHH"}, {16, "HHDDDHHHHH"},
        {17, "HDDDDHHHHH"}, {19, "SSSSSSSSSS"}, {20, "SSSSSSSSSS"},
    };
    for (const auto& r : soft)
        EXPECT_EQ(SoftRow(s, r.total), r.row) << "soft " << r.total;
    // A,7: stand against 2, 7, 8, double 3-6 (standing otherwise), hit 9, 10, A.
    for (int c = 0; c < 10; ++c) {
        const int up = UpRank(c);
        SCOPED_TRACE("A,7 v " + std::to_string(up));
        EXPECT_EQ(s.softDouble[18][c], up >= 3 && up <= 6);
        EXPECT_EQ(s.softStand[18][c], up == 2 || (up >= 3 && up <= 8));
    }
    const struct { int rank; const char* row; } pairs[] = {
        {1, "PPPPPPPPPP"}, {10, ".........."}, {9, "PPPPP.PP.."}, {8, "PPPPPPPPPP"}, {7, "PPPPPP...."},
        {6, "PPPPP....."}, {5, ".........."}, {4, "...PP....."}, {3, "PPPPPP...."}, {2, "PPPPPP...."},
    };
    for (const auto& p : pairs)
        EXPECT_EQ(PairRow(s, p.rank), p.row) << "pair " << p.rank;
    EXPECT_EQ(SurrenderRow(s.surrender[16]), ".......RRR");
    EXPECT_EQ(SurrenderRow(s.surrender[15]), "........R.");
    EXPECT_EQ(SurrenderRow(s.surrender[14]), "..........");
    EXPECT_EQ(SurrenderRow(s.surrender[17]), "..........");
    EXPECT_EQ(SurrenderRow(s.pairSurrender[8]), "..........");
}

// What changes when the dealer hits soft 17.
TEST(BjCalc, ShoeH17ChartDifferences)
{
    const BasicStrategy s = Shoe6(true, true).Strategy();
    EXPECT_EQ(HardRow(s, 11), "DDDDDDDDDD");                 // 11 v A doubles
    EXPECT_TRUE(s.softDouble[18][UpColumn(2)]);              // A,7 doubles v 2
    EXPECT_TRUE(s.softDouble[19][UpColumn(6)]);              // A,8 doubles v 6
    EXPECT_EQ(SurrenderRow(s.surrender[15]), "........RR");  // 15 v 10, A
    EXPECT_EQ(SurrenderRow(s.surrender[16]), ".......RRR");
    EXPECT_EQ(SurrenderRow(s.surrender[17]), ".........R");  // 17 v A
    EXPECT_EQ(SurrenderRow(s.pairSurrender[8]), ".........R"); // 8,8 v A
}

// Without a hole card a dealer blackjack takes doubled and split bets too, so the player stops
// doubling 11 against a ten or an ace and splitting 8,8 against them (a European shoe game).
TEST(BjCalc, NoHoleCardStopsRiskyDoublesAndSplits)
{
    Rules r = ShoeRules(false, true);
    r.holeCard = false;
    Calculator& calc = Shoe6(false, true);
    calc.SetRules(r);
    const BasicStrategy s = calc.Strategy();
    EXPECT_EQ(HardRow(s, 11), "DDDDDDDDHH");
    EXPECT_EQ(PairRow(s, 8), "PPPPPPPP..");
    EXPECT_EQ(PairRow(s, 1), "PPPPPPPPP.");
}

// A seen hole card: the player hits what loses to the dealer's made hand and stands on what a
// drawing dealer may bust (single deck, to keep the test quick; the plays are the same).
TEST(BjCalc, HoleCardStrategyPlaysAgainstTheDealersHand)
{
    Rules r = ShoeRules(false, true);
    r.decks = 1;
    Calculator calc(r);
    const HoleCardStrategy s = calc.HoleStrategy();
    const int dealer20 = HoleColumn(10, 10), dealer17 = HoleColumn(10, 7), dealer16 = HoleColumn(10, 6);
    ASSERT_EQ(dealer20, 16);
    ASSERT_EQ(HoleColumn(1, 6), 22);
    ASSERT_EQ(HoleColumn(1, 10), -1);
    for (int total = 17; total <= 19; ++total)
        EXPECT_FALSE(s.hardStand[total][dealer20]) << total << " v 20";
    EXPECT_TRUE(s.hardStand[20][dealer20]);
    EXPECT_FALSE(s.hardStand[16][dealer17]);
    EXPECT_TRUE(s.hardStand[17][dealer17]);
    for (int total = 12; total <= 16; ++total)
        EXPECT_TRUE(s.hardStand[total][dealer16]) << total << " v 16";
}

// The dealer's outcome probabilities from a full six-deck shoe sum to one and come out near the
// published figures: a six busts about 42 % of the time, a ten about 21 %, which is 23 % of the
// hands where the peek found no blackjack.
TEST(BjCalc, DealerOutcomes)
{
    Calculator& calc = Shoe6(false, true);
    const Shoe shoe = Shoe::Full(6);
    const DealerDist six = calc.Dealer(shoe, 6), ten = calc.Dealer(shoe, 10);
    double sum = 0;
    for (double p : six)
        sum += p;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(six[5], 0.42, 0.01);
    EXPECT_NEAR(ten[5], 0.23, 0.01);
    EXPECT_EQ(ten[6], 0.0);   // a peeked ten has no blackjack left
}
