// The formulas of the Vantor tables on their own: the identities between Kelly bankroll, risk of
// ruin, certainty equivalent, DI, c-SCORE and N0, and the rounding of bets to chips, units,
// casino denominations and the simplify table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vantor/figures.h"
#include "vantor/referencebook.h"

namespace kel {
namespace {

// Hourly win and deviation of a few games, from a marginal one to one whose hourly win comes
// close to its deviation, at 100 and at 600 hands an hour.
struct Game {
    double winHand, sdHand;
};
const Game kGames[] = {{0.01, 1.15}, {0.05, 2.3}, {0.52, 22.8}, {3, 9}};

// Risk of ruin ((1 - W/S) / (1 + W/S))^(B/S), worked by hand: W = 1, S = 10, B = 100 gives
// (9/11)^10 = 3,486,784,401 / 25,937,424,601; W = 5, S = 10, B = 40 gives (1/3)^4 = 1/81.
TEST(VantorFigures, RiskOfRuinOfTheRandomWalk)
{
    EXPECT_NEAR(VantorRiskOfRuin(1, 10, 100), 3486784401.0 / 25937424601.0, 1e-15);
    EXPECT_NEAR(VantorRiskOfRuin(1, 10, 100), 0.1344306, 1e-7);
    EXPECT_NEAR(VantorRiskOfRuin(5, 10, 40), 1.0 / 81, 1e-15);
    // Twice the bankroll squares the risk; half of it takes its square root.
    EXPECT_NEAR(VantorRiskOfRuin(1, 10, 200), std::pow(3486784401.0 / 25937424601.0, 2), 1e-15);
    EXPECT_NEAR(VantorRiskOfRuin(1, 10, 50), std::sqrt(3486784401.0 / 25937424601.0), 1e-15);
}

// At the Kelly bankroll S^2 / W the risk is ((1 - r) / (1 + r))^(1/r) with r = W / S: e^-2 for a
// marginal game, a little less as r grows (ln risk = -2 - 2r^2/3 - ...).
TEST(VantorFigures, RiskOfRuinNearTheKellyBankroll)
{
    for (const Game& g : kGames)
        for (double hands : {10.0, 100.0, 600.0}) {
            const double win = g.winHand * hands, sd = g.sdHand * std::sqrt(hands);
            const double bank = VantorKellyBank(sd * sd, win);
            EXPECT_DOUBLE_EQ(bank, g.sdHand * g.sdHand / g.winHand) << g.winHand << " at " << hands;
            const double r = win / sd;
            if (r >= 1) {
                EXPECT_EQ(VantorRiskOfRuin(win, sd, bank), 1) << g.winHand << " at " << hands;
                continue;
            }
            const double risk = VantorRiskOfRuin(win, sd, bank);
            EXPECT_NEAR(risk, std::pow((1 - r) / (1 + r), 1 / r), 1e-12);
            EXPECT_LE(risk, std::exp(-2.0)) << g.winHand << " at " << hands;
            if (r < 0.05) {
                EXPECT_NEAR(risk, std::exp(-2.0 - 2 * r * r / 3), 1e-4 * risk) << g.winHand << " at " << hands;
            }
        }
}

TEST(VantorFigures, RiskOfRuinEdges)
{
    struct Case {
        const char* what;
        double win, sd, bank, risk;
    };
    const Case cases[] = {
        {"no deviation", 5, 0, 100, 1},
        {"losing game", -1, 10, 100, 1},
        {"loss beyond the deviation", -20, 10, 100, 1},
        {"break-even game", 0, 10, 100, 1},
        {"no bankroll", 1, 10, 0, 1},
        {"win equal to the deviation", 10, 10, 100, 0},
        {"win above the deviation: no such walk", 20, 10, 1, 1},
        {"bankroll of infinite units", 1, 10, std::numeric_limits<double>::infinity(), 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(VantorRiskOfRuin(c.win, c.sd, c.bank), c.risk, 1e-12) << c.what;
}

TEST(VantorFigures, KellyBankEdges)
{
    EXPECT_DOUBLE_EQ(VantorKellyBank(0, 3), 1);                    // no variance
    EXPECT_DOUBLE_EQ(VantorKellyBank(50, 0), 10000000);            // a win of 0 counts as -0.01
    EXPECT_DOUBLE_EQ(VantorKellyBank(50, -2), 10000000);           // losing ramp
    EXPECT_DOUBLE_EQ(VantorKellyBank(50, 2, 80.0), 80);            // second "Rational Bets" pass
    EXPECT_DOUBLE_EQ(VantorKellyBank(5200, 5.2), 1000);
}

// At a full-Kelly bankroll the certainty equivalent is half the win rate, whatever the game, the
// unit and the departure adjustment; DI squared is the c-SCORE; N0 is the squared deviation over
// win per hand, and N0 x c-SCORE = 1,000,000.
TEST(VantorFigures, CertaintyEquivalentDIScoreAndN0)
{
    const double units[] = {1, 10, 25};
    for (const Game& g : kGames)
        for (double hands : {25.0, 100.0, 400.0})
            for (double unit : units) {
                SCOPED_TRACE(std::to_string(g.winHand) + " " + std::to_string(hands) + " " + std::to_string(unit));
                const double win = g.winHand * hands, sd = g.sdHand * std::sqrt(hands);
                const double bankMoney = VantorKellyBank(sd * sd, win) * unit;
                const VantorDeparture none;
                EXPECT_NEAR(VantorCertaintyEquivalent(unit, win, sd, bankMoney, none), unit * win / 2, 1e-9 * unit * win);
                EXPECT_NEAR(*VantorCEOverWinRate(unit, win, sd, bankMoney), 0.5, 1e-12);
                const VantorDeparture d = VantorDepartureFactors(true, 0, 60);  // f 0.4
                EXPECT_NEAR(VantorCertaintyEquivalent(unit, win, sd, bankMoney, d), unit * win / 2 / 0.4,
                            1e-9 * unit * win);

                const double hourFactor = VantorHourFactor(hands);
                const double di = VantorDI(win, sd, hourFactor);
                EXPECT_NEAR(di, 1000 * g.winHand / g.sdHand, 1e-9 * di);
                EXPECT_NEAR(VantorScore(win, sd, hourFactor), di * di, 1e-9 * di * di);
                const double n0 = *VantorN0(win, sd, hands);
                EXPECT_NEAR(n0, std::pow(g.sdHand / g.winHand, 2), 1e-9 * n0);
                EXPECT_NEAR(n0 * VantorScore(win, sd, hourFactor), 1e6, 1e-6);
            }
    EXPECT_EQ(VantorScore(-1, 10, 1), 0);  // a losing game scores 0 but keeps its DI
    EXPECT_LT(VantorDI(-1, 10, 1), 0);
    EXPECT_FALSE(VantorN0(0, 10, 100));
    EXPECT_FALSE(VantorN0(-1, 10, 100));
    EXPECT_FALSE(VantorCEOverWinRate(10, 0, 5, 1000));
    EXPECT_DOUBLE_EQ(VantorHourFactor(100), 1);
    EXPECT_DOUBLE_EQ(VantorHourFactor(25), 2);
}

TEST(VantorFigures, DepartureFactors)
{
    struct Case {
        bool on;
        double adjust, lowRow, f;
    };
    const Case cases[] = {{false, 0, 60, 1}, {true, 0, 60, 0.4}, {true, 0, 20, 0.8}, {true, 10, 20, 0.9},
                          {true, 0, 100, 1}};  // a factor of 0 counts as 1
    for (const Case& c : cases) {
        const VantorDeparture d = VantorDepartureFactors(c.on, c.adjust, c.lowRow);
        EXPECT_DOUBLE_EQ(d.f, c.f) << c.lowRow;
        EXPECT_DOUBLE_EQ(d.g, std::sqrt(c.f)) << c.lowRow;
    }
}

TEST(VantorFigures, PlayableBets)
{
    struct Case {
        double money, reference, unit, chip;
        bool chips;
        double bet;
    };
    const Case cases[] = {
        {22, 22, 10, 25, true, 20},            // 25 chips, 20 units: 20 lies closer
        {44, 44, 10, 25, true, 50},            // 50 both ways; 40 is never offered
        {76.923, 76.923, 10, 5, true, 75},     // 80 units lies farther
        {75, 76.923, 10, 5, true, 75},
        {80, 429, 10, 5, true, 80},            // measured against the uncapped Kelly bet
        {12.4, 10.5, 10, 5, false, 10},        // no chip rounding: 10 lies closer to 10.5 than 12.4
        {12.4, 12.4, 10, 5, false, 12.4},
        {50000, 50000, 500, 1, true, 50000},   // 50,000 chips of 1: no 16-bit quotient
        {1e9, 1e9, 25000, 5, true, 1e9},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(VantorPlayableBet(c.money, c.reference, c.unit, c.chip, c.chips), c.bet) << c.money;
}

TEST(VantorFigures, RationalChipAmountsAndTheRampLimit)
{
    struct Case {
        double amount, limit, chip;
    };
    const double none = 1e300;
    const Case cases[] = {
        {3, none, 3},    {4, none, 5},     {7, none, 5},    {8, none, 10},     {13, none, 15},  {26, none, 25},
        {27, none, 25},  {62, none, 50},   {63, none, 75},  {135, none, 125},  {136, none, 150}, {159, none, 150},
        {160, none, 200}, {250, none, 200}, {350, none, 400}, {379, none, 400}, {380, none, 500}, {750, none, 1000},
        {1250, none, 1000}, {1251, none, 1500}, {-4, none, 0}, {100000, none, 100000},
        {44, 45, 45},    // quarters would pass the limit: fives
        {140, 140, 150}, // fifties give 150 > 140: quarters give 150 as well
        {230, 150, 250}, // hundreds give 200 > 150: fifties
        {230, 200, 200}, // 200 does not pass 200
        {600, 10, 500},  // five hundreds have no smaller chip
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RationalChipAmount(c.amount, c.limit), c.chip) << c.amount << " limit " << c.limit;

    struct Ramp {
        double money, prev;
        bool first;
        double bet;
    };
    const Ramp ramps[] = {
        {140, 40, false, 100},  // held to 2.5 x 40 and stays 100
        {44, 18, false, 45},    // 50 is above 45: fives
        {27, 8, false, 20},     // held to 20
        {140, 40, true, 150},   // the first counted row is not held to the ramp
        {140, 0, false, 150},   // nor a row after one without a chip bet
    };
    for (const Ramp& r : ramps)
        EXPECT_DOUBLE_EQ(VantorRationalRampBet(r.money, r.prev, r.first), r.bet) << r.money << " after " << r.prev;
}

TEST(VantorFigures, SimplifyTable)
{
    VantorSimplifyLevels levels{2, 4, 6, 8, 0, 0, 0, 0, 0, 7, 9};
    struct Case {
        double units, bet;
    };
    const Case cases[] = {{5, 4}, {0.4, 0}, {0.6, 1}, {1.4, 1}, {1.6, 2}, {7, 6}, {100, 8}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(VantorSimplifiedBet(c.units, levels), c.bet) << c.units;
    EXPECT_EQ(levels[9], 1);
    EXPECT_EQ(levels[10], 0);
}

TEST(VantorFigures, BetListsOfTheReferenceBook)
{
    struct Case {
        const char* text;
        bool collapse;
        const char* shown;
    };
    const Case cases[] = {
        {",2,2,2", true, "2"},       {",2,2,2", false, "2,2,2"}, {",0,0,0", false, "0"},
        {",0,0,0", true, "0"},       {",1.6,2,3", false, "2,2,3"}, {",25.00,25.00,25.00", false, "25,25,25"},
        {",25,25,25", true, "25"},   {"", true, ""},              {",,,", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VantorDoComb(c.text, c.collapse), c.shown) << c.text << " " << c.collapse;
}

TEST(VantorFigures, BankrollSpinnerAmounts)
{
    struct Case {
        int index;
        double amount;
    };
    const Case cases[] = {{0, 0},      {99, 99},     {100, 100},   {199, 298},     {200, 300},    {413, 2025},
                          {558, 10000}, {600, 15000}, {699, 114000}, {700, 115000}, {877, 1000000}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(VantorBankrollOfIndex(c.index), c.amount) << c.index;
}

} // namespace
} // namespace kel
