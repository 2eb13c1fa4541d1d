// The custom bonuses and side bets of build 5, for one seat once its hands are settled and the
// card bonuses paid, before its round enters the statistics. A side bet is staked when the seat's
// true count is in the rule's range; a bonus or side bet pays once for every hand of the seat
// that shows the described cards (and dealer's cards). Results are tenths of a unit per unit bet;
// the fixed payout, tenths of a unit whatever the bet, is added to the seat's round as it is.
#include <algorithm>

#include "base/vbnum.h"
#include "engine/custom_codes.h"
#include "engine/multiseat_loop.h"

namespace kel {

namespace {

constexpr int kMaxCardList = kMaxHandCards;

struct CardList {
    std::array<int16_t, kMaxCardList> id{};
    int n = 0;
    void Add(int card)
    {
        if (n < kMaxCardList)
            id[static_cast<size_t>(n++)] = static_cast<int16_t>(card);
    }
};

// Suit codes: 0 any, 1 all of the first card's suit, 2..5 all of suit code - 1, 6 every card the
// first card's identity.
bool SuitsFit(int code, const CardList& cards)
{
    if (code == 0 || cards.n == 0)
        return true;
    const int first = cards.id[0];
    for (int i = 0; i < cards.n; ++i) {
        const int id = cards.id[static_cast<size_t>(i)];
        const bool ok = code == 6 ? id == first : code == 1 ? CardSuit(id) == CardSuit(first)
                                             : code <= 5 ? CardSuit(id) == code - 1 : true;
        if (!ok)
            return false;
    }
    return true;
}

// Each required card takes the first card not yet taken that matches it.
bool ExactCardsFit(const std::array<int16_t, 6>& codes, const CardList& cards)
{
    std::array<bool, kMaxCardList> taken{};
    for (int16_t code : codes) {
        if (code == 0)
            continue;
        bool met = false;
        for (int i = 0; i < cards.n && !met; ++i)
            if (!taken[static_cast<size_t>(i)] && CardFits(code, cards.id[static_cast<size_t>(i)])) {
                taken[static_cast<size_t>(i)] = true;
                met = true;
            }
        if (!met)
            return false;
    }
    return true;
}

// A hand's total from its cards, an ace counting 11 while that keeps it at 21 or less.
int Total(const CardList& cards)
{
    int total = 0;
    bool ace = false;
    for (int i = 0; i < cards.n; ++i) {
        const int v = CardValue(cards.id[static_cast<size_t>(i)]);
        total += v;
        ace = ace || v == 1;
    }
    return ace && total < 12 ? total + 10 : total;
}

} // namespace

void MultiSeatLoop::CustomRules(int s)
{
    const TrackingSetup& k = z.track;
    SeatRound& sr = r[static_cast<size_t>(s)];
    TrackingStats& tr = st.tr;
    sr.fixedPayout = 0;
    const int32_t bet = sr.bet;
    const bool split = sr.splits > 0;
    int32_t result = sr.roundResult - sr.insuranceResult;
    const int tc = std::clamp(sr.tcRow - 81 * s, 0, 80);

    // The dealer's cards: up card, hole card, then those he drew.
    CardList dealer;
    dealer.Add(CardIdAt(upPos));
    const int holeId = holePos != 0 ? CardIdAt(holePos) : 0;
    if (holeId != 0)
        dealer.Add(holeId);
    for (int32_t p = dealerFrom; p < dealerTo; ++p)
        if (p != holePos)
            dealer.Add(CardIdAt(p));
    int dealerSum = dealerTotal;
    if (dealerSum == 0) {
        // The dealer did not play: his total is that of his cards, counted hard.
        for (int i = 0; i < dealer.n; ++i)
            dealerSum += CardValue(dealer.id[static_cast<size_t>(i)]);
    }
    if ((CardValue(dealer.id[0]) == 1 || (holeId != 0 && CardValue(holeId) == 1)) && dealerSum < 12)
        dealerSum += 10;

    // Every hand's cards; the first two cards of the seat as dealt.
    const auto& hands = handCards[static_cast<size_t>(s)];
    const int handsSeen = k.FirstTwoCardsOnly || dealerBJKnown ? 1 : kTrackedHands;
    const bool played = !sr.surrendered && !dealerBJKnown;

    for (int rule = 0; rule < kCustomRules; ++rule) {
        const CustomRule& u = k.Rules[static_cast<size_t>(rule)];
        if (!u.on)
            continue;
        const bool sideBet = rule >= kFirstSideBet;
        const int slot = k.SideBetsMerged ? 0 : rule - kFirstSideBet;
        const size_t cell = static_cast<size_t>(slot + 3 * s + 21 * tc);
        int32_t stake = 0;
        if (sideBet) {
            const bool placed = u.belowCount ? tc < u.count + 40 : tc >= u.count + 40;
            if (!placed)
                continue;
            if (!k.SideBetsMerged || rule == kFirstSideBet) {
                stake = u.sideBet;
                result -= stake;
            }
            if (slot <= 2)
                tr.zzBonusN2[cell] += static_cast<int64_t>(stake) * bet;
            // The stake is bet too: counted in half units.
            const auto units = static_cast<int64_t>(RoundHalfEven(static_cast<double>(stake) * bet / 5.0));
            st.tc.zxsttccnttub[static_cast<size_t>(sr.tcRow)] += units;
            if (mass) {
                if (sr.fOn)
                    st.fl.zxsttccnttubf[static_cast<size_t>(sr.fCell)] += static_cast<int32_t>(units);
                st.rc.zxstrccnttub[static_cast<size_t>(sr.rcRow)] += units;
                st.dp.zxstatbethnd[static_cast<size_t>(sr.depth)] += units;
                st.bs.zxply1tableu5[56 * static_cast<size_t>(s) + static_cast<size_t>(std::min(bet, 51) - 1)] += units;
            }
        }
        if (u.mustWin && sr.preBonus < 1)
            continue;
        if (split && !u.splitHands)
            continue;

        for (int h = 0; h < handsSeen; ++h) {
            const HandPositions& hand = hands[static_cast<size_t>(h)];
            if (hand.n == 0 || (sr.doubled[static_cast<size_t>(h + 1)] && !u.doubledHands))
                continue;
            if (!CardCountFits(u.cardCount, hand.n))
                continue;
            CardList cards;
            for (int c = 0; c < hand.n; ++c)
                cards.Add(CardIdAt(hand.pos[static_cast<size_t>(c)]));
            int total;
            if (k.FirstTwoCardsOnly) {
                // The first two cards as dealt: after a split the second is the pair card again.
                if (split && cards.n >= 2)
                    cards.id[1] = static_cast<int16_t>(CardIdAt(secondPos[s]));
                auto value = [&](int id) { return CardValue(id) == 1 && !u.aceAsOne ? 11 : CardValue(id); };
                const int a = value(cards.id[0]);
                total = a + (split ? a : cards.n >= 2 ? value(cards.id[1]) : 0);
                if (total > 21)
                    total -= 10;
            } else {
                total = played ? sr.total[static_cast<size_t>(h + 1)] : Total(cards);
            }
            if (!TotalFits(u.handTotal, total))
                continue;
            if (k.CustSuited != 0 && !SuitsFit(u.suits, cards))
                continue;
            if (!ExactCardsFit(u.playerCards, cards))
                continue;
            if (!TotalFits(u.dealerTotal, dealerSum) || !CardCountFits(u.dealerCardCount, dealer.n))
                continue;
            if (k.CustSuited != 0 && !SuitsFit(u.dealerSuits, dealer))
                continue;
            if (!ExactCardsFit(u.dealerCards, dealer))
                continue;
            if (u.upCard != 0 && !CardFits(u.upCard, dealer.id[0]))
                continue;
            if (u.downCard != 0 && (holeId == 0 || !CardFits(u.downCard, holeId)))
                continue;

            // The hand qualifies.
            if (sideBet) {
                result += u.payVariable + stake;
                if (slot <= 2) {
                    tr.zzBonusU[cell] += static_cast<int64_t>(u.payVariable + stake) * bet + u.payFixed;
                    ++tr.zzBonusN[cell];
                }
                stake = 0;  // a further hand does not return the stake again
            } else if (!u.autoWin) {
                const size_t b = static_cast<size_t>(rule + 16 * s);
                tr.zyBonusU[b] += static_cast<int64_t>(u.payVariable) * bet + u.payFixed;
                ++tr.zyBonusN[b];
                result += u.payVariable;
            } else if (result < 10) {
                result = 10;
            }
            sr.fixedPayout = u.payFixed;
        }
    }
    sr.roundResult = result + sr.insuranceResult;
    lastResult[static_cast<size_t>(s)] = sr.roundResult;
}

} // namespace kel
