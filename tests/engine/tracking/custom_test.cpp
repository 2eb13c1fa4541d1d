// The custom bonuses and side bets of the shuffle-tracking build, on settled rounds laid out by
// hand: which hands qualify, what they pay into the seat's result and into the statistics, and
// a game of many rounds whose side-bet statistics add up.
#include <functional>

#include "records/customamounts.h"
#include "tracking_fixture.h"

namespace kel::test {
namespace {

struct Hand {
    std::vector<int> ids;  // card identities in dealing order: rank + 13 x (suit - 1)
    bool doubled = false;
};

int Total(const std::vector<int>& ids)
{
    int total = 0;
    bool ace = false;
    for (int id : ids) {
        total += CardValue(id);
        ace = ace || CardValue(id) == 1;
    }
    return ace && total < 12 ? total + 10 : total;
}

// Seat 0's settled round: its hands, the dealer's cards (up, hole, drawn), its bet and result.
void Lay(ZrG& z, MultiSeatLoop& l, const std::vector<Hand>& hands, const std::vector<int>& dealer, bool dealerPlayed,
         int bet, int result, int preBonus, int tc)
{
    l.BeginTrackedRound();
    int32_t p = 1;
    auto place = [&](int id) {
        z.trackState.CardId[static_cast<size_t>(p)] = static_cast<int16_t>(id);
        z.shoe.ShoeCards[static_cast<size_t>(p)] = static_cast<int16_t>(CardValue(id));
        return p++;
    };
    SeatRound& sr = l.r[0];
    sr = SeatRound{};
    sr.bet = bet;
    sr.roundResult = result;
    sr.preBonus = preBonus;
    sr.tcRow = tc;
    sr.splits = static_cast<int32_t>(hands.size()) - 1;
    for (size_t h = 0; h < hands.size(); ++h) {
        HandPositions& hp = l.handCards[0][h];
        for (int id : hands[h].ids)
            hp.pos[static_cast<size_t>(hp.n++)] = static_cast<int16_t>(place(id));
        sr.total[h + 1] = Total(hands[h].ids);
        sr.doubled[h + 1] = hands[h].doubled;
    }
    l.firstPos[0] = l.handCards[0][0].pos[0];
    l.secondPos[0] = hands.size() > 1 ? l.handCards[0][1].pos[0] : l.handCards[0][0].pos[1];
    l.upPos = place(dealer[0]);
    l.holePos = dealer.size() > 1 ? place(dealer[1]) : 0;
    l.dealerFrom = p;
    for (size_t i = 2; i < dealer.size(); ++i)
        place(dealer[i]);
    l.dealerTo = p;
    l.dealerTotal = dealerPlayed ? Total(dealer) : 0;
    l.dealerBJKnown = false;
}

// Sums of the custom-rule statistics.
struct Sums {
    int64_t bonusN = 0, bonusU = 0, sideN = 0, sideN2 = 0, sideU = 0;
    bool operator==(const Sums&) const = default;
};

Sums Read(const ZrG& z)
{
    Sums s;
    for (int rule = 0; rule < 16; ++rule) {
        s.bonusN += z.zyBonusN(rule, 0);
        s.bonusU += z.zyBonusU(rule, 0);
    }
    for (int kind = 0; kind < 3; ++kind)
        for (int tc = 0; tc <= 80; ++tc) {
            s.sideN += z.zzBonusN(kind, 0, tc);
            s.sideN2 += z.zzBonusN2(kind, 0, tc);
            s.sideU += z.zzBonusU(kind, 0, tc);
        }
    return s;
}

std::ostream& operator<<(std::ostream& os, const Sums& s)
{
    return os << "bonus " << s.bonusN << "/" << s.bonusU << ", side " << s.sideN << "/" << s.sideN2 << "/" << s.sideU;
}

TEST_F(TrackingTest, CustomRulesPayTheHandsThatQualify)
{
    using Set = std::function<void(TrackingSetup&)>;
    auto rule = [](int r, auto&& edit) {
        return [r, edit](TrackingSetup& k) {
            CustomRule& u = k.Rules[static_cast<size_t>(r)];
            u.on = true;
            edit(u);
            k.CustOn = -1;
            if (u.suits != 0 || u.dealerSuits != 0)
                k.CustSuited = -1;
        };
    };
    auto fiveCard21 = rule(0, [](CustomRule& u) {
        u.cardCount = 4;  // five cards
        u.handTotal = 20; // 21
        u.mustWin = true;
        u.payVariable = 50;
    });
    auto sideBet = [&](int r, int pay, int stake = 10) {
        return rule(r, [=](CustomRule& u) {
            u.sideBet = stake;
            u.count = 2;
            u.payVariable = pay;
        });
    };
    auto eights = rule(1, [](CustomRule& u) {
        u.cardCount = 1;  // two cards
        u.playerCards[0] = 8;
        u.splitHands = true;
        u.payVariable = 10;
    });
    auto sixteen = rule(2, [](CustomRule& u) {
        u.handTotal = 15;
        u.splitHands = true;
        u.payVariable = 40;
    });
    auto upCard = [&](int code) { return rule(3, [=](CustomRule& u) { u.upCard = static_cast<int16_t>(code); u.payVariable = 20; }); };
    auto suited = [&](int code) { return rule(4, [=](CustomRule& u) { u.suits = static_cast<int16_t>(code); u.payVariable = 30; }); };
    const std::vector<int> five21 = {2, 3, 4, 5, 7};
    const std::vector<int> up10 = {10, 20, 7};  // ten up, seven in the hole: 17

    struct Case {
        const char* what;
        std::vector<Set> rules;
        std::vector<Hand> hands;
        std::vector<int> dealer;
        int result, preBonus, tc;
        int expected, fixed;
        Sums sums;
        bool firstTwo = false, merged = false, dealerPlayed = true;
    };
    const int bet = 2;
    const std::vector<Case> cases = {
        {"a winning five-card 21", {fiveCard21}, {{five21}}, up10, 10, 10, 40, 60, 0, {1, 100}},
        {"a five-card 21 that pushes", {fiveCard21}, {{five21}}, {10, 11}, 0, 0, 40, 0, 0, {}},
        {"a doubled hand does not count", {eights}, {{{8, 10}, true}}, up10, 20, 20, 40, 20, 0, {}},
        {"a fixed payout beside the variable one",
         {rule(0, [](CustomRule& u) { u.payVariable = 5; u.payFixed = 25; })}, {{{2, 9}}}, up10, -10, -10, 40, -5, 25,
         {1, 5 * bet + 25}},
        {"a side bet staked at true count 2 that wins", {sideBet(10, 100)}, {{{2, 9}}}, up10, 10, 10, 42, 110, 0,
         {0, 0, 1, 10 * bet, 110 * bet}},
        {"no side bet below true count 2", {sideBet(10, 100)}, {{{2, 9}}}, up10, 10, 10, 41, 10, 0, {}},
        {"a side bet that loses", {rule(11, [](CustomRule& u) { u.sideBet = 10; u.count = -40; u.upCard = 1; u.payVariable = 90; })},
         {{{2, 9}}}, up10, 10, 10, 40, 0, 0, {0, 0, 0, 10 * bet, 0}},
        {"merged side bets stake once and share the first's statistics", {sideBet(10, 20), sideBet(12, 30)},
         {{{2, 9}}}, up10, 10, 10, 42, 60, 0, {0, 0, 2, 10 * bet, 60 * bet}, false, true},
        {"three split hands pay three times", {eights}, {{{8, 10}}, {{21, 9}}, {{34, 7}}}, up10, 0, 0, 40, 30, 0, {3, 30 * bet}},
        {"split hands pay only when the rule allows",
         {rule(1, [](CustomRule& u) { u.playerCards[0] = 8; u.payVariable = 10; })}, {{{8, 10}}, {{21, 9}}}, up10, 0, 0, 40,
         0, 0, {}},
        {"first two cards only: a split pair of eights is 16", {sixteen}, {{{8, 3, 5}}, {{21, 10}}}, up10, 0, 0, 40, 40, 0,
         {1, 40 * bet}, true},
        {"a king up is a king", {upCard(13)}, {{{2, 9}}}, {13, 20, 7}, 10, 10, 40, 30, 0, {1, 20 * bet}},
        {"a queen up is not", {upCard(13)}, {{{2, 9}}}, {12, 20, 7}, 10, 10, 40, 10, 0, {}},
        {"any ten-valued card up", {upCard(14)}, {{{2, 9}}}, {12, 20, 7}, 10, 10, 40, 30, 0, {1, 20 * bet}},
        {"a suited hand", {suited(1)}, {{{28, 35}}}, up10, 10, 10, 40, 40, 0, {1, 30 * bet}},
        {"a hand of two suits", {suited(1)}, {{{28, 9}}}, up10, 10, 10, 40, 10, 0, {}},
        {"all spades", {suited(5)}, {{{41, 48}}}, up10, 10, 10, 40, 40, 0, {1, 30 * bet}},
        {"identical cards", {suited(6)}, {{{7, 7}}}, up10, 10, 10, 40, 40, 0, {1, 30 * bet}},
        {"an automatic win", {rule(5, [](CustomRule& u) { u.autoWin = true; })}, {{{10, 6}}}, up10, -10, -10, 40, 10, 0, {}},
        {"the dealer's 21 in three cards",
         {rule(6, [](CustomRule& u) { u.dealerTotal = 20; u.dealerCardCount = 2; u.dealerCards[0] = 14; u.dealerCards[1] = 6; u.payVariable = 15; })},
         {{{10, 8}}}, {6, 23, 5}, -10, -10, 40, 5, 0, {1, 15 * bet}},
        {"a dealer who did not play: ace and five is 16",
         {rule(7, [](CustomRule& u) { u.dealerTotal = 15; u.downCard = 5; u.payVariable = 15; })}, {{{10, 9, 5}}}, {1, 5},
         -10, -10, 40, 5, 0, {1, 15 * bet}, false, false, false},
    };
    for (const Case& c : cases) {
        auto z = Engine();
        TrackLoop l(*z);
        TrackingSetup& k = z->track;
        k.FirstTwoCardsOnly = c.firstTwo;
        k.SideBetsMerged = c.merged;
        for (const Set& set : c.rules)
            set(k);
        Lay(*z, l.loop, c.hands, c.dealer, c.dealerPlayed, bet, c.result, c.preBonus, c.tc);
        const int64_t staked = z->zxsttccnttub(c.tc);
        l.loop.CustomRules(0);
        const SeatRound& sr = l.loop.r[0];
        EXPECT_EQ(sr.roundResult, c.expected) << c.what;
        EXPECT_EQ(sr.fixedPayout, c.fixed) << c.what;
        EXPECT_EQ(Read(*z), c.sums) << c.what;
        // A stake counts as bet, in half units.
        EXPECT_EQ(z->zxsttccnttub(c.tc) - staked, c.sums.sideN2 / 5) << c.what;
        // The round's net result, fixed payout included, is what the statistics file.
        l.loop.FileSeat(0);
        EXPECT_EQ(z->zxsttccnttwl(c.tc), c.expected * bet + c.fixed) << c.what;
    }
}

// Side bets in a game of many rounds: the stakes filed are the rounds staked times the stake,
// every side bet won pays its stake back with the payout, and the seat's results include both.
TEST_F(TrackingTest, SideBetStatisticsAddUpOverAGame)
{
    sp.setI16(5745, 10, -1);     // side bet 1 on: stake 10, from true count -40 (always)
    sp.setI32(6097, 10, 10);
    sp.setI32(6033, 10, -40);
    sp.setI32(5905, 10, 40);     // pays 4 to 1
    sp.setI16(11115, 10, 1);     // when the dealer shows an ace
    auto z = Engine(5);
    ASSERT_EQ(z->track.CustOn, -1);
    z->DoSimM();
    ASSERT_EQ(z->Rounds, 1000000);
    const Sums s = Read(*z);
    EXPECT_EQ(s.sideN2, 10LL * 1000000);        // staked every round, one unit each
    EXPECT_EQ(s.sideU, 50LL * s.sideN);          // 40 + the stake back
    const double aces = static_cast<double>(s.sideN) / 1e6;
    EXPECT_NEAR(aces, 1.0 / 13, 4 * std::sqrt(aces * (1 - aces) / 1e6));
}

// The largest payout the Custom Rules window takes, paid on every round of a game: the side bet's
// payouts and the seat's won/lost sums pass the 32-bit range within the call and are handed on
// whole. A stored payout beyond it is refused before any round is played.
TEST_F(TrackingTest, TheLargestPayoutIsCarriedWholeAndALargerOneRefused)
{
    sp.setI16(5745, 10, -1);                  // side bet 1 on: stake 10, always placed
    sp.setI32(6097, 10, 10);
    sp.setI32(6033, 10, -40);
    sp.setI32(5905, 10, kMaxVariablePay);     // pays 10,000 to 1 on any hand
    auto z = Engine(5);
    ASSERT_EQ(z->track.CustOn, -1);
    z->DoSimM();
    ASSERT_EQ(z->Rounds, 1000000);
    const Sums s = Read(*z);
    EXPECT_GT(s.sideN, 800000); // every round but those split
    EXPECT_EQ(s.sideU, int64_t{kMaxVariablePay + 10} * s.sideN); // one unit bet, the stake back with the payout
    EXPECT_GT(s.sideU, int64_t{INT32_MAX} * 40);
    double won = 0;
    for (int tc = 0; tc < 81; ++tc)
        won += z->zxsttccnttwl(tc);
    // Every round's own result is within ±10 units of its payout.
    EXPECT_NEAR(won, static_cast<double>(kMaxVariablePay) * s.sideN, 100.0 * 1e6);

    sp.setI32(5905, 10, kMaxVariablePay + 1);
    Write();
    auto refused = std::make_unique<ZrG>();
    refused->Path = dir.string() + "/";
    EXPECT_FALSE(refused->NewSim("conf"));
    EXPECT_EQ(refused->LastError(), "The :10 Variable payoff of SideBet 1 is 100001; it must be between -100000 and 100000. "
                                    "Change it in Custom Rules and start again.");
}

} // namespace
} // namespace kel::test
