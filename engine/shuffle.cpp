// The shoe: the shuffle test, the swap shuffle over the shared table of random positions, the
// wrap-around copy, the burn cards, and the counts starting again.
#include <cmath>

#include "engine/roundloop.h"

namespace kel {

bool RoundLoop::NeedsShuffle() const
{
    return rs.RoundInShoe + 1 >= c.RoundsPerShoe || cp_ >= rs.WorkingCut || rs.ReshuffleRequest != 0;
}

void RoundLoop::FillShufflePositions()
{
    const double n = s.N;
    int16_t* pos = z.shoe.ShufflePositions.data();
    for (int i = 1; i <= kShufflePositions; ++i) {
        // Halves to even (the default rounding mode); 1..N, the top end lowered to N.
        auto p = static_cast<int32_t>(std::nearbyint(n * z.ranmar.RanmarNext() + 0.5000001));
        pos[i] = static_cast<int16_t>(p > s.N ? s.N : p);
    }
}

void RoundLoop::ResetCounts()
{
    rs.RunningCount = s.initialRC + 70;
    rs.SideCountA = 0;
    rs.AcesSeen = 0;
    rs.TensSeen = 0;
    rs.BettingSideCount = t.BettingSideTags[11];
}

namespace {

// A uniform whole number in 0..n-1 from the auxiliary generator's 24-bit values, by rejection,
// so no value is favoured.
int32_t UniformBelow(AuxRandom& aux, int32_t n)
{
    constexpr uint32_t kRange = 1u << 24;
    const uint32_t limit = kRange - kRange % static_cast<uint32_t>(n);
    for (;;) {
        auto r = static_cast<uint32_t>(aux() * static_cast<float>(kRange));
        if (r < limit)
            return static_cast<int32_t>(r % static_cast<uint32_t>(n));
    }
}

} // namespace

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

void RoundLoop::MixCards()
{
    int16_t* cards = z.shoe.ShoeCards.data();
    const int32_t N = s.N;
    if (freshSetup) {
        // The set-up leaves the shoe in rank order; one full unbiased shuffle starts the run.
        // It is a shuffle, not a shoe that ran out.
        freshSetup = false;
        for (int32_t i = N; i > 1; --i) {
            const int32_t j = UniformBelow(z.aux, i) + 1;
            std::swap(cards[i], cards[j]);
        }
        return;
    }
    const float u = z.aux();
    const auto o = static_cast<int32_t>(std::nearbyint(static_cast<double>(u) * kShuffleOffsetSpan + 1.0));
    int32_t k = cp_ - 1;  // the cards dealt since the last shuffle
    if (k > N) {
        k = N;
        ++st.seat.zMiscPots[10];
    }
    if (s.entryExit)
        k = N;
    // Each dealt position swaps with a random one; cards never dealt stay unless a swap reaches
    // them. The position table is shared by every shuffle until its next refill.
    const int16_t* pos = z.shoe.ShufflePositions.data() + o;
    for (int32_t i = 1; i <= k; ++i)
        std::swap(cards[i], cards[pos[i]]);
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
