#pragma once
// Round statistics: what a round adds to the tables the accessors read. `FileRoundStart` runs at
// the start of every round (played, sat out or started again on a fresh shoe), `FileRound` once
// the round is settled. So far they file the tables by true count, the rounds sat out and the
// win/loss log; the detailed tables (running count, depth, hand type, bet size, streaks, hours,
// drawdowns, floating advantage, inference) are filled here next.
#include "engine/roundloop.h"

namespace kel {

inline void FileRoundStart(RoundLoop&) {}

inline void FileRound(RoundLoop& loop)
{
    if (loop.sitOut)
        return;
    TrueCountStats& tc = loop.st.tc;
    const auto t = static_cast<size_t>(loop.statsIndex);
    const int32_t b = loop.bet;
    const int32_t S = loop.SplitCount, D = loop.DoubleCount;

    ++tc.zxsttccntocc[t];
    if (loop.handEnd == HandEnd::Blackjack) {
        ++tc.zxsttccntpbj[t];
        tc.zxsttccntpbjub[t] += b;
    }
    if (loop.InsuranceBet != 0) {
        ++tc.zxsttccntINS[t];
        tc.zxsttccntINSub[t] += b;
        tc.zxsttccntINSwl[t] += loop.InsuranceResult > 0 ? 2 * b : -b;
    }
    // Hands won and pushed: the first hand with insurance, then each split hand.
    const bool surrenderedAlone = loop.s.alone && (loop.handEnd == HandEnd::Surrendered ||
                                                   loop.handEnd == HandEnd::SurrenderedAfterDouble);
    if (!surrenderedAlone) {
        const int32_t first = loop.FirstHandResult + loop.InsuranceResult;
        if (first > 0)
            ++tc.zxsttccnthdw[t];
        else if (first == 0)
            ++tc.zxsttccnthdt[t];
    }
    if (loop.handEnd == HandEnd::Played)
        for (int h = 2; h <= S + 1; ++h) {
            const int32_t v = loop.HandResult[static_cast<size_t>(h)];
            if (v > 0)
                ++tc.zxsttccnthdw[t];
            else if (v == 0)
                ++tc.zxsttccnthdt[t];
        }

    const int32_t T = loop.RoundResult;
    const int32_t W = T * b;
    const int32_t V = 2 * b * (1 + S + D) + loop.InsuranceBet;
    tc.zxsttccnttwl[t] += W;
    tc.zxsttccnttub[t] += V;
    tc.zxsttccnttubI[t] += b;
    tc.zxsttccntDD[t] += D;
    tc.zxsttccntDDub[t] += D * b;
    if (S > 0) {
        tc.zxsttccntSPLwl[t] += W;
        tc.zxsttccntspl[t] += S;
        tc.zxsttccntsplub[t] += (1 + S + D) * b;
    }
    loop.z.log.Record(W);
}

// The bottom search at the end of a full call: the lowest true count, scanning down from +20,
// below which the player starts to lose after having been seen winning.
inline void BottomSearch(ZrG& z)
{
    const TrueCountStats& tc = z.stats.tc;
    bool seen = false;
    int k = 60;
    for (; k >= 20; --k) {
        const auto i = static_cast<size_t>(k);
        if (tc.zxsttccnttwl[i] > 0 && tc.zxsttccntocc[i] > 400000)
            seen = true;
        if (seen && tc.zxsttccnttwl[i - 1] < 0 && tc.zxsttccnttwl[i] < 0 && tc.zxsttccntocc[i] > 400000)
            break;
    }
    z.FindBot = k - 41;
}

} // namespace kel
