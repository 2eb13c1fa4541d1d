#pragma once
// The settlement rules of a round as plain functions over plain data: one hand against the
// dealer, the dealer's mistakes on the first hand, and the card bonuses. Amounts are tenths of a
// unit per unit of the bet (a won hand +10). The round loops (standard and Vantor) read the rules
// once per call into `SettleRules` and call these per round; nothing here allocates.
#include <array>
#include <cstdint>

#include "engine/auxrandom.h"
#include "engine/config.h"
#include "engine/setup_tables.h"

namespace kel {

// The seven dealer errors, by the element of the miscellaneous counters that counts them.
enum DealerError : int {
    kPayPushes = 0, kPushLosingHands = 1, kPayEarlyBets = 2, kBustOnLong21 = 3, kLosePushes = 4,
    kPushWinningHands = 5, kNoBustOn22 = 6
};
inline constexpr int kDealerErrors = 7;

struct SettleRules {
    // A tie at this total loses (totals 17..21 can carry the rule).
    std::array<bool, 32> tieLoses{};
    bool push22 = false;  // a dealer 22 pushes every hand that has not busted

    std::array<bool, kDealerErrors> errorOn{};
    std::array<float, kDealerErrors> errorThreshold{};  // fires when a draw exceeds it
    bool firstHandErrors = false;                      // any of errors 0, 1, 2, 4, 5

    // Card bonuses (payoff in tenths per unit, 0 = off) and the chances of the suited ones.
    bool bonusesOn = false;
    bool bonusMustWin = false;
    std::array<int32_t, kCardBonusCount> pay{};
    std::array<float, kCardBonusCount> chance{};

    static SettleRules From(const SimConfig& c, const SetupTables& t);
};

inline SettleRules SettleRules::From(const SimConfig& c, const SetupTables& t)
{
    SettleRules r;
    const int32_t tie[5] = {c.DealerWinsTie17, c.DealerWinsTie18, c.DealerWinsTie19, c.DealerWinsTie20,
                            c.DealerWinsTie21};
    for (int k = 0; k < 5; ++k)
        r.tieLoses[static_cast<size_t>(17 + k)] = c.DealerWinsAnyTie != 0 && tie[k] != 0;
    r.push22 = t.DealerPush22 != 0;
    for (int e = 0; e < kDealerErrors; ++e) {
        r.errorOn[static_cast<size_t>(e)] = t.DealerErrorOn[static_cast<size_t>(e)] != 0;
        r.errorThreshold[static_cast<size_t>(e)] = t.DealerErrorThreshold[static_cast<size_t>(e)];
    }
    r.firstHandErrors = r.errorOn[kPayPushes] || r.errorOn[kPushLosingHands] || r.errorOn[kPayEarlyBets] ||
                        r.errorOn[kLosePushes] || r.errorOn[kPushWinningHands];
    r.bonusesOn = c.BonusesOn > 0;
    r.bonusMustWin = c.BonusMustWin != 0;
    r.pay = c.BonusPay;
    r.chance.fill(1.0f);
    r.chance[AJBlackjackPay] = c.AJBlackjackChance;
    r.chance[AJSpadesPay] = c.AJSpadesChance;
    r.chance[AJBlackPay] = c.AJBlackChance;
    r.chance[AJSuitedPay] = c.AJSuitedChance;
    r.chance[SuitedBJPay] = c.SuitedBJChance;
    r.chance[SpadesBJPay] = c.SpadesBJChance;
    r.chance[Suited777Pay] = c.Suited777Chance;
    r.chance[Suited678Pay] = c.Suited678Chance;
    return r;
}

// One hand of final total `total` against the dealer's `dealer` (0 when the dealer never turned
// his cards), undoubled: +10 won, -10 lost or busted, 0 a push or -10 under the tie rules.
inline int32_t HandVersusDealer(int32_t total, int32_t dealer, const SettleRules& r)
{
    if (total > 21)
        return -10;
    if (dealer == 22 && r.push22)
        return 0;
    if (total > dealer || dealer > 21)
        return 10;
    if (total < dealer)
        return -10;
    return r.tieLoses[static_cast<size_t>(total & 31)] ? -10 : 0;
}

// A dealer error fires: only when it is on and its occasion is present is a draw taken.
inline bool DealerErrs(int e, const SettleRules& r, AuxRandom& aux)
{
    return aux() > r.errorThreshold[static_cast<size_t>(e)];
}

// The dealer draws from `total` to his stop: to `softStop` on a soft total, to 17 on a hard one;
// `draw` gives each card's value and `draws` counts them. Returns his total, an ace counted 11
// where it fits.
template <typename Draw>
[[gnu::always_inline]] inline int32_t DealerDrawsToStop(int32_t total, bool soft, int32_t softStop, int32_t& draws,
                                                        Draw&& draw)
{
    while (soft ? total < softStop : total < 17) {
        const int v = draw();
        total += v;
        ++draws;
        if (total > 11)
            soft = false;
        else if (v == 1)
            soft = true;
    }
    if (soft && total < 12)
        total += 10;
    return total;
}

// The dealer's mistakes on a hand he drew more than three cards to: "bust on a long 21" (error 3)
// and "no bust on 22" (error 6), each firing past its threshold and counted in `pots`.
template <typename Pots>
[[gnu::always_inline]] inline int32_t LongHandErrors(int32_t total, int32_t draws, bool err3, float thr3, bool err6,
                                                     float thr6, AuxRandom& aux, Pots& pots)
{
    if (draws > 3) {
        if (err3 && total == 21 && aux() > thr3) {
            total = 22;
            ++pots[kBustOnLong21];
        }
        if (err6 && total == 22 && aux() > thr6) {
            total = 21;
            ++pots[kNoBustOn22];
        }
    }
    return total;
}

// The dealer's mistakes on the first hand's result, in their fixed order, each acting on what the
// one before left. `pots` counts each error that fires. Error 2 ("Pay Early Bets") acts only in
// the comparison with the dealer (see SettleFirstHand).
template <typename Pots>
inline int32_t FirstHandErrors(int32_t result, const SettleRules& r, AuxRandom& aux, Pots& pots)
{
    if (r.errorOn[kPayPushes] && result == 0 && DealerErrs(kPayPushes, r, aux)) {
        result = 10;
        ++pots[kPayPushes];
    }
    if (r.errorOn[kPushLosingHands] && result < 0 && DealerErrs(kPushLosingHands, r, aux)) {
        result = 0;
        ++pots[kPushLosingHands];
    }
    if (r.errorOn[kLosePushes] && result == 0 && DealerErrs(kLosePushes, r, aux)) {
        result = -10;
        ++pots[kLosePushes];
    }
    if (r.errorOn[kPushWinningHands] && result > 0 && DealerErrs(kPushWinningHands, r, aux)) {
        result = 0;
        ++pots[kPushWinningHands];
    }
    return result;
}

// The first hand settled against the dealer, doubled when `doubled`; a busted hand is pushed
// when the dealer busts too and "Pay Early Bets" fires.
template <typename Pots>
[[gnu::always_inline]] inline int32_t SettleFirstHand(int32_t total, int32_t dealer, bool doubled, const SettleRules& r, AuxRandom& aux,
                               Pots& pots)
{
    int32_t v = HandVersusDealer(total, dealer, r);
    if (total > 21 && dealer > 21 && r.errorOn[kPayEarlyBets] && DealerErrs(kPayEarlyBets, r, aux)) {
        ++pots[kPayEarlyBets];
        return 0;
    }
    return doubled ? 2 * v : v;
}

// What the settlement of a round tells its statistics about the first hand.
struct SettledRound {
    bool firstFiled = false;      // its won and pushed counts are taken (all but a lone surrender)
    int32_t firstResult = 0;      // after the dealer errors, with insurance
    bool doubledSettled = false;  // a doubled first hand settled against the dealer
    int32_t doubledResult = 0;    // its result before the dealer errors: +20, -20 or 0
};

// The cards of a hand that the bonuses look at.
struct BonusHand {
    int32_t finalTotal = 0;
    int32_t cards = 2;           // cards in the hand (100 for a split hand, which never qualifies)
    int32_t first = 0, second = 0, next = 0;  // the first two cards and the card after them
};

// What the bonuses added, by group: two-card (blackjack), three-card, five- and six-card.
struct BonusPaid {
    std::array<int32_t, 3> count{};
    std::array<int32_t, 3> amount{};  // tenths per unit of the bet
    int32_t total() const { return amount[0] + amount[1] + amount[2]; }
};

// The card bonuses of a round whose result so far is `result` (the caller has checked that the
// round had no split). Suits are not dealt: a bonus that needs them pays by its fixed chance,
// one draw per bonus, taken where the hand could qualify.
inline BonusPaid CardBonuses(const BonusHand& h, int32_t result, const SettleRules& r, AuxRandom& aux)
{
    BonusPaid paid;
    if (!r.bonusesOn || (r.bonusMustWin && result <= 0))
        return paid;
    auto pay = [&](int group, int k) {
        paid.amount[static_cast<size_t>(group)] += r.pay[static_cast<size_t>(k)];
        ++paid.count[static_cast<size_t>(group)];
    };
    auto on = [&](int k) { return r.pay[static_cast<size_t>(k)] > 0; };
    auto byChance = [&](int k) { return aux() < r.chance[static_cast<size_t>(k)]; };

    if (h.finalTotal == 21) {
        for (int k : {AJBlackjackPay, AJSpadesPay, AJBlackPay, AJSuitedPay, SuitedBJPay, SpadesBJPay})
            if (on(k) && byChance(k) && h.cards == 2)
                pay(0, k);
        const bool sevens = h.first == 7 && h.second == 7 && h.next == 7;
        // A six, a seven and an eight in any order: three different cards of 6..8.
        auto in678 = [](int32_t v) { return v >= 6 && v <= 8; };
        const bool run678 = in678(h.first) && in678(h.second) && in678(h.next) && h.first != h.second &&
                            h.next != h.first && h.next != h.second;
        if (on(Sevens777Pay) && sevens)
            pay(1, Sevens777Pay);
        if (on(Suited777Pay) && sevens && byChance(Suited777Pay))
            pay(1, Suited777Pay);
        if (on(Suited678Pay) && run678 && byChance(Suited678Pay))
            pay(1, Suited678Pay);
        if (on(Run678Pay) && run678)
            pay(1, Run678Pay);
        if (on(Six21Pay) && h.cards == 6)
            pay(2, Six21Pay);
        if (on(Five21Pay) && h.cards == 5)
            pay(2, Five21Pay);
    }
    if (h.finalTotal < 22) {
        if (on(SixCardPay) && h.cards >= 6 && h.cards < 100)
            pay(2, SixCardPay);
        if (on(FiveCardPay) && h.cards >= 5 && h.cards < 100)
            pay(2, FiveCardPay);
    }
    return paid;
}

} // namespace kel
