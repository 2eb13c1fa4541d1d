// The deal, insurance, the dealer's peek and every seat's hand at a multi-seat table. Each seat
// decides by its own cell tables and its own count; the decisions and their order (surrender,
// split, double, hit or stand, then split hands) are the single-table loop's. What differs at a
// table of several seats: the seats are dealt in turn; a seat sees the up card and every card
// shown before its turn; play errors make a seat miss a decision now and then. The steps a round
// runs every time are inline (multiseat_hand.h); here are insurance and the split hands.
#include <algorithm>

#include "engine/multiseat_hand.h"

namespace kel {

void MultiSeatLoop::Insure(int s)
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    const MultiSeatState& ms = z.seats;
    SeatRound& sr = r[s];
    // The cards of the deal the seat has seen: its own, its neighbours' it peeks at in a game
    // dealt face down, every seat's in a game dealt face up.
    auto seen = [&](auto&& add) {
        add(sr.first);
        add(sr.second);
        auto neighbour = [&](int q) {
            if (q >= 0 && q < n && r[q].bet > 0) {
                add(r[q].first);
                add(r[q].second);
            }
        };
        if (c.FaceDownDeal != 0) {
            if (p.peekRight)
                neighbour(s - 1);
            if (p.peekLeft)
                neighbour(s + 1);
        } else {
            for (int q = 0; q < n; ++q)
                if (q != s)
                    neighbour(q);
        }
    };
    bool insure;
    if (p.trackTens) {
        int32_t v = 0;
        if (p.recountIns)
            seen([&](int card) { v += card == 10 ? 3 : 0; });
        const int32_t remaining = p.cardsInTray ? c.ShoeSize - roundStart + 1 : c.ShoeSize - cp_ + 1 + p.unseen;
        insure = c.ShoeSizeScaled - 3 * ms.Tens[s] - v > remaining;
    } else {
        const int32_t rc = ms.RC[s];
        int32_t index = sr.countIndex;
        if (rc > 140) {
            index = 140;
        } else if (rc < 0) {
            index = 0;
        } else if (p.recountIns) {
            int32_t a = p.tags[up];
            seen([&](int card) { a += p.tags[card]; });
            if (p.playsByRC) {
                index = rc + a;
            } else {
                if (rc + a < 0 || rc + a > 140)
                    a = 0;
                index = TC(s, rc + a, PlayPos(s));
            }
        }
        sr.countIndex = index;
        int32_t cell = sr.first + sr.second + (sr.first == 1 || sr.second == 1 ? 10 : 0);
        int set = 0;
        if (p.multiDepth) {
            cell += t.DepthInsOffsets[static_cast<size_t>(std::clamp(roundStart, 0, kCardPositions - 1))];
            set = t.DepthSetNumbers[static_cast<size_t>(std::clamp(cp_, 0, kCardPositions - 1))];
        }
        if (p.bankTiers) {
            cell += 22 * ms.PlayTier[s];
            set = ms.PlayTier[s];
        }
        if constexpr (kTrackingBuild)
            if (const int k = ZoneSet(s); k > 0) {
                cell += 22 * k;
                set = k;
            }
        cell = std::clamp<int32_t>(cell, 0, static_cast<int32_t>(t.InsuranceTable.size()) - 1);
        set = std::clamp(set, 0, kMaxTableSets - 1);
        const uint8_t cd = p.cdIns ? t.CDInsurance[static_cast<size_t>(CDIns(set, sr.first, sr.second))] : 0;
        insure = cd != 0 ? index + 60 >= cd : index >= t.InsuranceTable[static_cast<size_t>(cell)];
    }
    if (insure) {
        sr.insuranceBet = sr.bet;
        EnsureHole();
        sr.insuranceResult = hole == 10 ? 10 : -5;
    }
}

void MultiSeatLoop::PlaySplitHands(int s)
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    SeatRound& sr = r[s];
    const int pair = sr.first;
    const bool oneCardAces = sr.pair == 11;
    const int32_t pairCell = sr.cellBase + pair;
    auto draw = [&]() {
        const int v = Draw();
        Played(s, cp_ - 1);
        return v;
    };
    if constexpr (kTrackingBuild)
        SplitHandsBegin(s);
    for (int h = 1; h <= sr.splits + 1; ++h) {
        const auto hi = static_cast<size_t>(h);
        if constexpr (kTrackingBuild)
            SplitHand(s, h);
        int second = draw();
        Recounted(s, p.recountClose);
        int32_t total;
        if (oneCardAces) {
            total = 11 + second;
        } else {
            // Resplits, as long as the rules, the ten rule and the split index allow.
            while (sr.splits < maxSplits && second == pair &&
                   !(pair == 10 && splitTensSame && z.aux() > tenPairOdds) && (pair != 1 || resplitAces) &&
                   SplitPasses(s, pairCell)) {
                ++sr.splits;
                if constexpr (kTrackingBuild)
                    ResplitCard(s, sr.splits);  // the pair card begins a hand of its own
                second = draw();
            }
            if (pair == 1 && !drawAfterAceSplit) {
                total = 11 + second;  // split aces take one card each
            } else {
                total = pair + second;
                bool hasAce = pair == 1 || second == 1;
                const bool soft = hasAce;
                int32_t cell = sr.cellBase + total;
                bool doubled = false;
                if (das) {
                    if (!soft) {
                        const int32_t v = t.HardDoubleTable[static_cast<size_t>(cell)];
                        doubled = sr.decision >= v &&
                                  !(p.cdDouble && v == -kCDMark &&
                                    sr.decision + 60 < t.CDDouble[static_cast<size_t>(CD2(sr.cdSet, up, pair, second))]);
                    } else {
                        doubled = sr.decision >= t.SoftDoubleTable[static_cast<size_t>(cell)];
                    }
                }
                if (doubled) {
                    sr.doubled[hi] = true;
                    sr.softDoubled[hi] = soft;
                    ++sr.doubles;
                    ++(soft ? sr.softDoubles : sr.hardDoubles);
                    const int v = draw();
                    total += v;
                    hasAce |= v == 1;
                    if (hasAce && total < 12)
                        total += 10;
                } else {
                    // Hit or stand by the plain tables, hard or soft as the cards make it.
                    while (total <= 21) {
                        const bool softNow = hasAce && total <= 11;
                        const int32_t v = softNow ? t.SoftHitTable[static_cast<size_t>(cell)]
                                                  : t.HardHitPlainTable[static_cast<size_t>(cell)];
                        if (sr.decision >= v)
                            break;
                        const int card = draw();
                        total += card;
                        hasAce |= card == 1;
                        cell += card;
                        if (p.multiCard && cell + kPlaySetCells <= p.tableLastCell)
                            cell += kPlaySetCells;
                    }
                    if (hasAce && total < 12)
                        total += 10;
                }
            }
        }
        if (total > 21) {
            ++sr.busts;
            ++bustedHands;
        }
        sr.total[hi] = total;
    }
    playingHands += sr.splits;
}

} // namespace kel
