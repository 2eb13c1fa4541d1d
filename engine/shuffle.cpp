// The shoe: the shuffle test, the shuffle of the whole shoe, the wrap-around copy, the burn cards,
// and the counts starting again.
#include <algorithm>
#include <utility>

#include "engine/roundloop.h"

namespace kel {

bool RoundLoop::NeedsShuffle() const
{
    return rs.RoundInShoe + 1 >= c.RoundsPerShoe || cp_ >= rs.WorkingCut || rs.ReshuffleRequest != 0;
}

void RoundLoop::ResetCounts()
{
    rs.RunningCount = s.initialRC + 70;
    rs.SideCountA = 0;
    rs.AcesSeen = 0;
    rs.TensSeen = 0;
    rs.BettingSideCount = t.BettingSideTags[11];
}

void RoundLoop::BeginShuffle()
{
    if (s.entryExit) {
        // The player backs off until the entry rule lets him in; the last hand no longer counts.
        t.PlayStatus = -1;
        SplitCount = DoubleCount = 0;
        RoundResult = 0;
        rs.LastSurrendered = 0;
    }
    rs.ReshuffleRequest = 0;
    ++z.xnumshuffle;
    rs.RoundInShoe = -1;
}

namespace {

// Values taken beyond one a step, for the steps whose value is drawn again (about one in a
// hundred).
constexpr int32_t kSpareValues = 8;

struct Redrawn {
    const int32_t* v;    // the values still taken and unread: v .. end - 1
    const int32_t* end;
    uint32_t a, b;       // the pair
};

// The values v .. end - 1 are taken from the generator; `later` more steps will read one each.
// Draws the pair of a step again until a value serves, taking more values when the spare ones
// run out. Out of line, so the loop that seldom needs it keeps its values in registers.
[[gnu::noinline]] Redrawn DrawPairAgain(Ranmar& r, const int32_t* v, const int32_t* end, int32_t later, uint32_t n)
{
    Redrawn d{v, end, 0, 0};
    do {
        if (d.end - d.v <= later) {
            const int32_t take = later + 1 + kSpareValues;
            d.v = r.Take(take);
            d.end = d.v + take;
        }
    } while (!Ranmar::TwoBelow(*d.v++, n, n - 1, d.a, d.b));
    return d;
}

} // namespace

void RoundLoop::MixCards()
{
    int16_t* cards = z.shoe.ShoeCards.data();
    const int32_t N = s.N;
    // A round that dealt past the end of the shoe ran out of cards. The shuffle after a set-up
    // finds the card pointer there too, but that shoe was never dealt.
    if (freshSetup)
        freshSetup = false;
    else if (cp_ - 1 > N)
        ++st.seat.zMiscPots[10];
    // Fisher-Yates over the whole shoe, whatever was dealt: position i, from N down to 2, takes
    // the card of a uniform position 1..i, so every order of the shoe is equally likely and none
    // depends on the order before. One value of the generator serves two positions.
    const int32_t steps = N / 2;
    const int32_t* v = z.ranmar.Take(steps + kSpareValues);
    const int32_t* end = v + steps + kSpareValues;
    for (int32_t k = steps - 1, i = N; k >= 0; --k, i -= 2) {
        const auto n = static_cast<uint32_t>(i);
        uint32_t a, b;
        if (!Ranmar::TwoBelow(*v++, n, n - 1, a, b)) {
            const Redrawn d = DrawPairAgain(z.ranmar, v, end, k, n);
            v = d.v;
            end = d.end;
            a = d.a;
            b = d.b;
        }
        std::swap(cards[i], cards[a + 1]);
        std::swap(cards[i - 1], cards[b + 1]);
    }
    // An odd shoe leaves position 1, which has nowhere else to go.
}

void RoundLoop::FinishShuffle()
{
    int16_t* cards = z.shoe.ShoeCards.data();
    const int32_t N = s.N;
    // The wrap-around copy behind the shoe; reads past it wrap the same way (RoundLoop::Card).
    int32_t wrap = z.shoe.WrapLength;
    if (wrap > kShoeSlots - N)
        wrap = kShoeSlots - N;
    for (int32_t i = 1; i <= wrap; ++i)
        cards[N + i] = cards[i];

    cp_ = s.burn + 1;
    rs.WorkingCut = c.CutPosition;
    ResetCounts();
    if (s.showBurn)
        for (int32_t p = 1; p <= s.burn; ++p) {
            const int v = cards[p];
            rs.RunningCount += tags_[v];
            if (s.sideCounts) {
                if (s.sideA)
                    rs.SideCountA += t.SideCountATags[v];
                if (s.bettingSide)
                    rs.BettingSideCount += t.BettingSideTags[v];
                // Burned aces and tens are followed whatever side count is in use.
                rs.AcesSeen += v == 1;
                rs.TensSeen += v == 10;
            }
        }
    firstRoundAfterShuffle = true;
}

void RoundLoop::Shuffle()
{
    BeginShuffle();
    MixCards();
    FinishShuffle();
}

void RoundLoop::StackShoe(const int16_t* cards, int n)
{
    BeginShuffle();
    freshSetup = false;
    for (int i = 0; i < n && i < s.N; ++i)
        z.shoe.ShoeCards[static_cast<size_t>(i + 1)] = cards[i];
    FinishShuffle();
}

} // namespace kel
