/*
 * Lays a round's cards out by position in the shoe, settles what an ace or ten up means for the
 * seats, then plays the seats in dealing order. The bets must already stand in `r[s].bet`, because
 * a seat without one gets no cards. `cp_` is the next undealt card for every step, and each hand's
 * outcome goes into `r[s]`, which `Settle` reads. Seats share their cards through the `played`
 * list, so a later seat decides with more cards counted. Once `dealerBJKnown` is set, no hand goes
 * beyond its first two cards.
 */
#pragma once
// The deal, insurance and the peek, and a seat's hand at a multi-seat table (multiseat_play.cpp
// has the rest of play: insurance and the split hands). These steps run once or several times a
// round: they are inline, and `PlayHands` brings them into the round loop, where a call with its
// register saves would cost more than much of their work.
#include <algorithm>

#include "engine/multiseat_loop.h"

namespace kel {

namespace multiseat_hand {
// A strategy cell with this value, or its negative in the surrender and hard double tables, passes
// the decision to the CD table keyed by the cards themselves. CD cells are compared with the index
// plus 60.
inline constexpr int16_t kCDMark = 9876;
inline bool IsBlackjack(int a, int b) { return (a == 1 && b == 10) || (a == 10 && b == 1); }
} // namespace multiseat_hand

using multiseat_hand::IsBlackjack;
using multiseat_hand::kCDMark;

// Positions are computed rather than drawn one by one. With three seats betting and `cp_` at 100,
// the first cards are 100 to 102, the up card 103, the second cards 104 to 106 and the hole card
// 107, which leaves `cp_` at 108. Without a hole card it ends at 107.
[[gnu::always_inline]] inline void MultiSeatLoop::Deal()
{
    bustedHands = playingHands = 0;
    dealerBJKnown = false;
    dealerTotal = 0;
    playedCount = 0;
    int k = 0;
    // This pass must finish before any second card is placed, since those positions depend on the
    // final `k`.
    ForEachSeat([&](int s) __attribute__((always_inline)) {
        if (r[s].bet > 0)
            firstPos[s] = cp_ + k++;
    });
    int j = 0;
    int32_t dealtTags = 0;
    ForEachSeat([&](int s) __attribute__((always_inline)) {
        if (r[s].bet > 0) {
            secondPos[s] = cp_ + k + 1 + j++;
            r[s].first = Card(firstPos[s]);
            r[s].second = Card(secondPos[s]);
            // The loss `Settle` takes if a peek finds a blackjack; `DealerTurn` replaces it when
            // the blackjack turns up after play.
            r[s].presetResult = -10;
            ++playingHands;
            dealtTags += tableTags[r[s].first] + tableTags[r[s].second];
        }
    });
    upPos = cp_ + k;
    up = Card(upPos);
    holePos = noHole ? 0 : cp_ + 2 * k + 1;
    // Zero equals no card value, so the test for an ace under a ten cannot succeed while there is
    // no hole card.
    hole = noHole ? 0 : Card(holePos);
    cp_ += 2 * k + 1 + (noHole ? 0 : 1);
    // The round's tag sum starts with the deal (the recount before it has taken the last one's).
    roundTags = dealtTags + tableTags[up] + (noHole ? 0 : tableTags[hole]);
    roundTagsKept = oneTagSet && !kTrackingBuild;
    // Comes after `cp_` has moved past the deal, because the calling threshold is looked up by
    // card position. It only marks the call; `BigPlayer` turns the mark into a delay at a later
    // bet.
    if (m.BigPlayerOn != 0 && m.BPSignalWhen == 2)
        SignalBigPlayer();
}

[[gnu::always_inline]] inline void MultiSeatLoop::InsuranceAndPeek()
{
    // Without an ace up nothing is offered, and the peek under a ten finds a blackjack or
    // nothing: the common round leaves at one rarely taken branch (the tests are combined
    // without short-circuits so that the random up card and hole card make no branch of their
    // own).
    const bool tenPeekFinds = peekTen & (up == 10) & (hole == 1);
    if (!((up == 1) | tenPeekFinds))
        return;
    for (int s = 0; s < n; ++s) {
        SeatRound& sr = r[s];
        if (sr.bet <= 0)
            continue;
        if (up == 1) {
            if (noHole)
                EnsureHole();
            if (insuranceOffered)
                Insure(s);
        }
        if (!dealerBJKnown && ((peekAce && up == 1 && hole == 10) || (peekTen && up == 10 && hole == 1)))
            dealerBJKnown = true;
        if (dealerBJKnown) {
            sr.total[1] = sr.first + sr.second;
            // The range takes in the players' cards and the up card but not the hole card: with
            // three hands from 100 it runs to 106.
            for (int32_t p = roundStart; p <= roundStart + 2 * playingHands; ++p)
                CountAt(s, p);
        }
    }
}

// The list keeps positions, not values, so that each later seat can put the card through `CountAt`
// for its own count. When the list is full, the card still counts for this seat but is not passed
// on.
[[gnu::always_inline]] inline void MultiSeatLoop::Played(int s, int32_t p)
{
    // Only the seats after this one read the list: the last seat does not add to it.
    if (s + 1 < n && playedCount < kMaxPlayedCards)
        played[static_cast<size_t>(playedCount++)] = static_cast<int16_t>(p);
    CountAt(s, p);
    if constexpr (kTrackingBuild)
        RecordCard(s, p);
}

// The running count is stored plus 70, so 0 to 140 is the valid range. Outside it the decision
// index is pinned to the nearer end even when `on` is false; inside it, a false `on` leaves the
// index as it was.
[[gnu::always_inline]] inline int32_t MultiSeatLoop::Recounted(int s, bool on)
{
    const int32_t rc = z.seats.RC[s];
    SeatRound& sr = r[s];
    if (rc > 140)
        sr.decision = 140;
    else if (rc < 0)
        sr.decision = 0;
    else if (on)
        sr.decision = seat[s].playsByRC ? rc : TC(s, rc, PlayPos(s));
    return sr.decision;
}

// Corrects the running count by the second count's surplus over its expected value, weighted per
// cell. With a stored count of 74, a second count of 3 against 5 expected and a multiplier of 2,
// the index is taken from 70. A result outside 21 to 119 leaves the decision alone; a zero
// multiplier still renews it from the current count.
[[gnu::always_inline]] inline void MultiSeatLoop::Refine(int s, const std::array<int16_t, kPlayCells>& mult, int32_t cell)
{
    const SeatPlay& p = seat[s];
    if (!p.count2)
        return;
    const int32_t pos = cp_ - p.unseen;
    const int32_t expected = p.t->ExpectedSideA[static_cast<size_t>(std::clamp(pos, 0, 500))];
    const int32_t v = z.seats.RC[s] + (z.seats.Count2[s] - expected) * mult[static_cast<size_t>(cell)];
    if (v > 20 && v < 120)
        r[s].decision = TC(s, v, pos);
}

// Each call advances the counter, so the callers here test it last, when the action would
// otherwise be taken. With `playErrEvery` at 3, the third such action is refused and the counter
// starts again.
[[gnu::always_inline]] inline bool MultiSeatLoop::PlayError(int s)
{
    const int32_t every = seat[s].playErrEvery;
    if (every <= 0 || ++playErrCounter[s] < every)
        return false;
    playErrCounter[s] = 0;
    return true;
}

[[gnu::always_inline]] inline void MultiSeatLoop::PlaySeat(int s)
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    MultiSeatState& ms = z.seats;
    SeatRound& sr = r[s];
    if (m.BigPlayerOn != 0 && m.BPSignalWhen == 1)
        SignalBigPlayer();
    // Every seat, playing or not, follows the cards shown so far.
    CountAt(s, upPos);
    // Catches up on the cards of the seats before this one; it has to precede this seat's own
    // `Played` calls, which extend the same list.
    for (int i = 0; i < playedCount; ++i)
        CountAt(s, played[static_cast<size_t>(i)]);
    if (sr.bet <= 0)
        return;
    Played(s, firstPos[s]);
    Played(s, secondPos[s]);
    sr.handCards = 2;
    // Tested before the dealer's known blackjack, because `Settle` needs `sr.blackjack` to apply
    // the tie rules. The hand is not a bust, so it also keeps the dealer in play.
    if (IsBlackjack(sr.first, sr.second)) {
        sr.total[1] = 21;
        sr.blackjack = bjPayoff;
        EnsureHole();
        return;
    }
    if (dealerBJKnown)
        return;

    const int32_t rc = ms.RC[s];
    sr.decision = rc > 140 ? 140 : rc < 0 ? 0 : p.playsByRC ? rc : p.recountFirst ? TC(s, rc, PlayPos(s)) : sr.countIndex;
    // Each up card has 30 cells, and the hand total is the offset within them: 16 against a 6 is
    // cell 150 + 16 = 166 of its set.
    int32_t base = 30 * (up - 1);
    int set = 0;
    const auto at = static_cast<size_t>(std::clamp(cp_, 0, kCardPositions - 1));
    if (p.multiDepth) {
        base += t.DepthSetOffsets[at];
        set = t.DepthSetNumbers[at];
    }
    // Tier cells add to any depth offset, while the tier's set number replaces the depth's.
    if (p.bankTiers) {
        base += kPlaySetCells * ms.PlayTier[s];
        set = ms.PlayTier[s];
    }
    if constexpr (kTrackingBuild)
        if (const int k = ZoneSet(s); k > 0) {
            base += t.SetCells * k;  // a play zone's strategy
            set = k;
        }
    // Leaves room for an offset of 30, as when hard 20 draws a ten.
    sr.cellBase = std::clamp(base, 0, kPlayCells - 31);
    sr.cdSet = std::clamp(set, 0, kMaxTableSets - 1);

    if (TrySurrender(s))
        return;
    // Looked at without moving `cp_`: it is the card a first hit would draw, which `StandHard`
    // needs for three-card hands.
    sr.nextCard = Card(cp_);
    if (sr.first == sr.second && maxSplits > 0 && TrySplit(s)) {
        PlaySplitHands(s);
        return;
    }
    PlayFirstHand(s);
}

[[gnu::always_inline]] inline bool MultiSeatLoop::TrySurrender(int s)
{
    const SetupTables& t = *seat[s].t;
    SeatRound& sr = r[s];
    const int32_t total = sr.first + sr.second;
    if (total <= surrenderFloor)
        return false;
    const int32_t v = t.SurrenderTable[static_cast<size_t>(sr.cellBase + total)];
    const int32_t index = sr.decision;
    if (index < v)
        return false;
    // The negative mark lets any ordinary index pass the test above, so the CD table decides here.
    // Seats without that table never surrender a total below 12.
    if (seat[s].cdSurr) {
        if (v == -kCDMark && index + 60 < t.CDSurrender[static_cast<size_t>(CD2(sr.cdSet, up, sr.first, sr.second))])
            return false;
    } else if (total < 12) {
        return false;
    }
    if (!RoundLoop::UpperBoundOk(v, index))
        return false;
    EnsureHole();
    // A dealer blackjack voids the surrender unless early surrender is allowed against this up
    // card.
    if (DealerBlackjack() && !((up == 1 && earlySurrAce) || (up == 10 && earlySurrTen)))
        return false;
    // 8-8 and 7-7 have rows of their own: 10 and 9 of the column.
    if (sr.first == sr.second && (sr.first == 8 || sr.first == 7) &&
        index < t.SurrenderTable[static_cast<size_t>(sr.cellBase + (sr.first == 8 ? 10 : 9))])
        return false;
    if (PlayError(s))
        return false;
    sr.surrendered = true;
    // Any nonzero value makes the next `SeatBet` use the surrender entry of the last-hand options.
    z.seats.LastSurrender[s] = -1;
    sr.nextCard = 0;
    return true;
}

[[gnu::always_inline]] inline bool MultiSeatLoop::SplitPasses(int s, int32_t cell) const
{
    const int32_t v = seat[s].t->SplitTable[static_cast<size_t>(cell)];
    return r[s].decision >= v && RoundLoop::UpperBoundOk(v, r[s].decision);
}

[[gnu::always_inline]] inline bool MultiSeatLoop::TrySplit(int s)
{
    SeatRound& sr = r[s];
    const int pair = sr.first;
    // All tens share the value 10, so whether two of them are the same rank is settled by a random
    // draw.
    if (pair == 10 && splitTensSame && z.aux() > tenPairOdds)
        return false;
    const int32_t cell = sr.cellBase + pair;
    // Must come before `SplitPasses`, which reads the index this rewrites.
    Refine(s, seat[s].t->SplitSideMult, cell);
    if (!SplitPasses(s, cell) || PlayError(s))
        return false;
    sr.splits = 1;
    // Matches neither the two-card nor the three-card test in `StandHard`.
    sr.handCards = 100;
    // Split aces take one card each unless the rules let them draw or resplit.
    sr.pair = pair == 1 && !resplitAces && !drawAfterAceSplit ? 11 : pair;
    return true;
}

// True means stand. An ordinary index never reaches the positive mark, so such a cell falls
// through to the CD tables; for other card counts the plain table supplies the threshold instead.
[[gnu::always_inline]] inline bool MultiSeatLoop::StandHard(int s, int32_t cell) const
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    const SeatRound& sr = r[s];
    const int32_t v = t.HardHitTable[static_cast<size_t>(cell)];
    const int32_t index = sr.decision;
    if (index >= v)
        return true;
    if (!p.cdHit)
        return false;
    if (p.cd2 && sr.handCards == 2)
        return v == kCDMark && index + 60 >= t.CDHardHit2[static_cast<size_t>(CD2(sr.cdSet, up, sr.first, sr.second))];
    if (p.cd3 && sr.handCards == 3)
        return v == kCDMark &&
               index + 60 >= t.CDHardHit3[static_cast<size_t>(CD3(sr.cdSet, up, sr.first, sr.second, sr.nextCard))];
    return index >= t.HardHitPlainTable[static_cast<size_t>(cell)];
}

// Returns the final total through `total`. A-6 is 7 here: a 4 makes 11 and so 21, an 8 makes 15,
// or 25 and a bust when soft doubles are forced hard.
[[gnu::always_inline]] inline void MultiSeatLoop::DoubleFirstHand(int s, bool soft, int32_t& total, bool& hasAce)
{
    SeatRound& sr = r[s];
    ++sr.doubles;
    ++(soft ? sr.softDoubles : sr.hardDoubles);
    const int v = Draw();
    Played(s, cp_ - 1);
    total += v;
    hasAce |= v == 1;
    ++sr.handCards;
    // An ace counts 11 while the hand stays at 21 or less; "soft double counts as hard" forces it.
    if ((soft && softDoubleHard) || (hasAce && total < 12))
        total += 10;
    sr.doubled[1] = true;
    sr.softDoubled[1] = soft;
}

// Moves between doubling, hard hitting and soft hitting until the hand stands or doubles. Aces
// count 1 in `total` throughout, and `cell` moves in step with it.
[[gnu::always_inline]] inline void MultiSeatLoop::PlayFirstHand(int s)
{
    const SeatPlay& p = seat[s];
    const SetupTables& t = *p.t;
    SeatRound& sr = r[s];
    int32_t total = sr.first + sr.second;
    bool hasAce = sr.first == 1 || sr.second == 1;
    int32_t cell = sr.cellBase + total;
    enum class Step { Double, HardHit, SoftHit };
    Step step = Step::Double;
    bool soft = hasAce;
    // Set when the next step reads another multiplier table, so that the index is refined for that
    // table first.
    bool refine = true;
    auto hit = [&]() {
        const int v = Draw();
        Played(s, cp_ - 1);
        total += v;
        hasAce |= v == 1;
        cell += v;
        // Each further card moves on one set of cells; once the last set is reached, it serves all
        // longer hands.
        if (p.multiCard && cell + kPlaySetCells <= p.tableLastCell)
            cell += kPlaySetCells;
        ++sr.handCards;
        return v;
    };
    for (;;) {
        switch (step) {
        case Step::Double:
            if (!soft) {
                Refine(s, t.HardDoubleSideMult, cell);
                const int32_t v = t.HardDoubleTable[static_cast<size_t>(cell)];
                if (sr.decision >= v &&
                    !(p.cdDouble && v == -kCDMark &&
                      sr.decision + 60 < t.CDDouble[static_cast<size_t>(CD2(sr.cdSet, up, sr.first, sr.second))]) &&
                    !PlayError(s)) {
                    DoubleFirstHand(s, false, total, hasAce);
                    goto done;
                }
                step = Step::HardHit;
            } else {
                Refine(s, t.SoftDoubleSideMult, cell);
                if (sr.decision >= t.SoftDoubleTable[static_cast<size_t>(cell)] && !PlayError(s)) {
                    DoubleFirstHand(s, true, total, hasAce);
                    goto done;
                }
                step = Step::SoftHit;
            }
            refine = true;
            break;
        case Step::HardHit: {
            if (refine)
                Refine(s, t.HardHitSideMult, cell);
            if (total > 21 || StandHard(s, cell) || PlayError(s))
                goto stand;
            const int v = hit();
            // The count after the card, where the seat recounts before its decisions.
            const int32_t rc = z.seats.RC[s];
            if (rc > 140 || rc < 0 || !p.count2)
                Recounted(s, p.recountIns);
            else if (p.recountIns)
                Refine(s, t.HardHitSideMult, cell);
            refine = false;
            // Hard 10 plus an ace is 11 and turns soft; hard 11 plus an ace is 12 and stays hard.
            if (v == 1 && total < 12) {
                soft = true;
                step = Step::SoftHit;
                refine = true;
            } else if (sr.handCards <= maxDoubleCards) {
                step = Step::Double;
            }
            break;
        }
        case Step::SoftHit:
            if (refine)
                Refine(s, t.SoftHitSideMult, cell);
            if (total > 21 || sr.decision >= t.SoftHitTable[static_cast<size_t>(cell)])
                goto stand;
            hit();
            refine = false;
            // Above 11 the ace can no longer count 11: A-6 drawing an 8 becomes hard 15.
            if (total > 11) {
                soft = false;
                step = Step::HardHit;
                refine = true;
            } else if (sr.handCards <= maxDoubleCards) {
                step = Step::Double;
            }
            break;
        }
    }
stand:
    // Only a standing hand raises its ace here, as A-7 from 8 to 18; a doubled hand arrives below
    // with its total complete.
    if (hasAce && total < 12)
        total += 10;
done:
    if (total > 21) {
        ++sr.busts;
        // When every playing hand has bust, `DealerTurn` normally skips the dealer's draw.
        ++bustedHands;
    }
    sr.total[1] = total;
}

// The seats must run in ascending order, since each one counts the cards that earlier seats left
// in `played`.
[[gnu::always_inline]] inline void MultiSeatLoop::PlayHands()
{
    Deal();
    InsuranceAndPeek();
    for (int s = 0; s < n; ++s)
        PlaySeat(s);
}

} // namespace kel
