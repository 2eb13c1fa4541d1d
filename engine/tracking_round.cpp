// The round of build 5 beside the multi-seat round: the settings of a call, the identities of
// every hand's cards as they are dealt (the custom rules read them), the suit tags of a red/black
// count at the recount, and the discard tray the dealer fills at the end of every round, in the
// order he picks the cards up, for the next hand shuffle.
#include <algorithm>

#include "engine/multiseat_loop.h"

namespace kel {

void MultiSeatLoop::BeginTracking()
{
    const TrackingSetup& k = z.track;
    realShuffle = k.RealShuffleOn != 0;
    trackSeat = k.TrackSeat;
    trackingOn = k.TrackingOn != 0 && trackSeat >= 0 && trackSeat < n;
    custOn = k.CustOn != 0;
    suitTags = k.SuitTagsOn;
    TrackingStats& tr = st.tr;
    tr.zyBonusN.clear();
    tr.zyBonusU.clear();
    tr.zzBonusN.clear();
    tr.zzBonusN2.clear();
    tr.zzBonusU.clear();
    // The first shuffle of every call uses new decks.
    z.trackState.NewDecksCounter = k.ShufflesBeforeNewDecks + 1;
}

void MultiSeatLoop::BeginTrackedRound()
{
    for (int s = 0; s < n; ++s) {
        for (HandPositions& h : handCards[static_cast<size_t>(s)])
            h.n = 0;
        curHand[static_cast<size_t>(s)] = 0;
    }
    holePos = 0;
    zoneLeftOut = false;
}

void MultiSeatLoop::RecountSuits(int32_t from, int32_t last)
{
    if (!suitTags)
        return;
    std::array<int32_t, 11> high{};  // cards of the third and fourth suit, by value
    for (int32_t p = from; p <= last; ++p)
        if (CardIdAt(p) > 26)
            ++high[static_cast<size_t>(Card(p))];
    const int16_t* delta = z.track.SuitTagDelta.data();
    for (int s = 0; s < n; ++s)
        for (int v = 1; v <= 10; ++v)
            z.seats.RC[s] += high[static_cast<size_t>(v)] * delta[10 * s + v];
}

void MultiSeatLoop::RecordCard(int s, int32_t p)
{
    const int h = curHand[static_cast<size_t>(s)];
    if (h < 0 || h >= kTrackedHands)
        return;
    HandPositions& hand = handCards[static_cast<size_t>(s)][static_cast<size_t>(h)];
    if (hand.n < kMaxHandCards)
        hand.pos[static_cast<size_t>(hand.n++)] = static_cast<int16_t>(p);
}

void MultiSeatLoop::SplitHandsBegin(int s)
{
    // The pair: the first card stays with hand 0, the second begins hand 1.
    auto& hands = handCards[static_cast<size_t>(s)];
    hands[0].n = 1;
    hands[0].pos[0] = static_cast<int16_t>(firstPos[s]);
    hands[1].n = 1;
    hands[1].pos[0] = static_cast<int16_t>(secondPos[s]);
}

void MultiSeatLoop::ResplitCard(int s, int hand)
{
    // The card just drawn to the current hand is a pair card split off: it begins hand `hand`.
    auto& hands = handCards[static_cast<size_t>(s)];
    const int from = curHand[static_cast<size_t>(s)];
    if (hand >= kTrackedHands || from < 0 || from >= kTrackedHands || hands[static_cast<size_t>(from)].n == 0)
        return;
    HandPositions& src = hands[static_cast<size_t>(from)];
    HandPositions& dst = hands[static_cast<size_t>(hand)];
    dst.n = 1;
    dst.pos[0] = src.pos[static_cast<size_t>(--src.n)];
}

void MultiSeatLoop::Discard()
{
    const TrackingSetup& k = z.track;
    TrackingState& ts = z.trackState;
    auto put = [&](int32_t p) {
        const int32_t i = ++ts.DiscardCount;
        if (i <= kTrayCapacity)
            ts.DiscardTray[static_cast<size_t>(i)] = static_cast<int16_t>(CardIdAt(p));
    };
    // Every hand from its last card to its first; the seats from the first or from the last.
    auto pickUp = [&](int s, int h) {
        const HandPositions& hand = handCards[static_cast<size_t>(s)][static_cast<size_t>(h)];
        for (int c = hand.n - 1; c >= 0; --c)
            put(hand.pos[static_cast<size_t>(c)]);
    };
    if (k.PickupFromFirstSeat != 0) {
        for (int s = 0; s < n; ++s)
            for (int h = 0; h < kTrackedHands; ++h)
                pickUp(s, h);
    } else {
        for (int s = n - 1; s >= 0; --s)
            for (int h = kTrackedHands - 1; h >= 0; --h)
                pickUp(s, h);
    }
    // The dealer's: his drawn cards lie between the positions the loop noted around his turn.
    auto drawn = [&](bool inOrder) {
        if (inOrder) {
            for (int32_t p = dealerFrom; p < dealerTo; ++p)
                if (p != holePos)
                    put(p);
        } else {
            for (int32_t p = dealerTo - 1; p >= dealerFrom; --p)
                if (p != holePos)
                    put(p);
        }
    };
    if (k.DealerPickupInOrder == -1) {
        if (holePos != 0)
            put(holePos);
        put(upPos);
        drawn(true);
    } else {
        drawn(false);
        put(upPos);
        if (holePos != 0)
            put(holePos);
    }
    if (burnEachRound)
        put(cp_);  // the card burned after the round
}

} // namespace kel
