// The insurance index search (`DoIndexIns`): against a dealer ace, every position of the shuffled
// shoe holds a hole card; a ten wins the insurance bet 2 to 1, anything else loses it. The
// results are filed under the count row of the position, and the index is the lowest row from
// which insuring pays (risk-averse indexes weigh in the per-row advantage and variance of the
// configuration's pre-simulation).
#include <algorithm>
#include <array>
#include <cmath>

#include "base/vbnum.h"
#include "engine/index_frame.h"

namespace kel {

namespace {

using namespace idx;

constexpr PresetTable kInsurancePresets{
    {{{0, 25, 0.25f}, {1, 43, 1.1f}, {3, 6, 0.1f}, {5, 150, 100.0f}, {10, 1200, 500.0f}}}, 5, {-1, 51, 10.0f}};

// The index reported when insuring pays at no count.
constexpr int32_t kNeverInsure = kNeverCode;

} // namespace

void ZrG::DoIndexIns()
{
    if constexpr (!kIndexGenBuild)
        return;
    Frame f(*this);
    IndexSearch& s = f.s;
    BeginSearch(f, 3);
    ApplyPreset(f, kInsurancePresets);
    if (f.tenTag == 0) {
        s.SearchPasses = CLngClamped(s.SearchPasses / 4.0);
        s.SearchPrecision /= 4;
    } else if (f.tenTag < -1) {
        s.SearchPrecision *= 1.3f;
    }
    const bool cd = CDOn != 0;
    if (cd)
        s.SearchPrecision *= 1.8f;
    const int32_t perStep = CLngClamped(s.SearchPrecision * 1.554e7 / std::max(s.CutCardPos - f.startCard, 1));
    const IndexSettings& x = f.set;
    const double k = 0.01 / x.RiskAversionRatio;
    int16_t* shoe = f.shoe;

    std::array<int64_t, kIndexRows> booked{};
    PassRules rules;
    rules.freeze = false;
    PassState ps;
    bool ended = false;
    for (int32_t pass = 1; pass <= s.SearchPasses && !ended; ++pass) {
        RefillPositions(f);
        // The up card is an ace. Positions 2 and 3 hold the player's cards: the given ones,
        // counted, or two random cards of the shoe that the count never sees.
        s.Comp = x.ShoeComposition;
        s.Comp[1] = std::max(s.Comp[1] - 1, 0);
        int32_t rc0 = f.irc + f.tag[1] + 70;
        int32_t used = 0;
        if (cd) {
            const int32_t a = std::clamp(CD1, 1, 10), b = std::clamp(CD2, 1, 10);
            s.Comp[static_cast<size_t>(a)] = std::max(s.Comp[static_cast<size_t>(a)] - 1, 0);
            s.Comp[static_cast<size_t>(b)] = std::max(s.Comp[static_cast<size_t>(b)] - 1, 0);
            shoe[2] = static_cast<int16_t>(a);
            shoe[3] = static_cast<int16_t>(b);
            rc0 += f.tag[static_cast<size_t>(a)] + f.tag[static_cast<size_t>(b)];
            used = 2;
        }
        const int32_t last = FillShoe(f, used + 2, s.Comp);
        const int32_t end = std::min(s.CutCardPos, last);
        const int32_t firstSample = f.startCard + 3;
        booked.fill(0);
        for (int32_t hand = 1; hand <= perStep; ++hand) {
            ShuffleShoe(shoe, f.positions, RandomOffset(f, 15420.0f), used + 2, last, used + 1);
            int32_t rc = rc0;
            for (int32_t p = 4; p <= end; ++p) {
                const int32_t card = shoe[p];
                if (p >= firstSample) {
                    const int32_t rcc = ClampRC(rc);
                    const size_t row = static_cast<size_t>(f.usesRC ? std::clamp(rcc, 30, 110) - 30
                                                                    : TrueRow(f, rcc, p + f.burn - 1));
                    booked[row] += card == 10 ? 2 : -1;
                    ++s.Samples[row];
                }
                rc += f.tag[static_cast<size_t>(card)];
            }
            if (hand % 10001 == 0 && YieldAborted(*this))
                return;
        }
        for (size_t r = 0; r < kIndexRows; ++r)
            f.sumWin1[r] += static_cast<double>(booked[r]);
        for (size_t r = kIndexFirstRow; r <= kIndexLastRow; ++r) {
            f.sumWeight[r] += static_cast<double>(s.Samples[r]);
            s.RowHands[r] += s.Samples[r];
        }
        s.Samples.fill(0);
        // A pass may deal fewer than 10,001 hands: the abort is also looked at once a pass.
        if (YieldAborted(*this))
            return;

        // The lowest row from which insuring pays.
        ps.StartScan();
        for (int32_t row = kIndexLastRow; row >= kIndexFirstRow; --row) {
            const size_t r = static_cast<size_t>(row);
            if (!Qualifies(f, ps, row))
                continue;
            const double ev = f.sumWin1[r] / f.sumWeight[r];
            if (std::fabs(ev) <= 0.001)
                continue;
            if (x.RAOn == 0)
                s.RowDiff[r] = static_cast<float>(ev);
            else if (x.RAVariance[r] != 0)
                s.RowDiff[r] = static_cast<float>(2 * ev - k * x.RAAdvantage[r] / x.RAVariance[r]);
            ps.LowRow = row;
            if (x.RAOn == 0 ? f.sumWin1[r] > 0 : s.RowDiff[r] > 0)
                ps.RowIdx = row;
        }
        if (ps.RowIdx == kIndexLastRow)
            ps.RowIdx = ps.LowRow = ps.FirstRow;
        AdVan = s.RowDiff[kIndexPivotRow];
        if (ps.RowIdx < 0)
            ps.RowIdx = kIndexPivotRow;
        ended = FinishPass(f, ps, rules, pass);
    }

    // A result row where insuring still loses means it pays at no sampled count: the never code,
    // not a row that reads like a count of -38 or +38.
    int32_t row = ps.PrevRow < 0 ? kIndexPivotRow : ps.PrevRow;
    bool never = s.RowDiff[static_cast<size_t>(row)] < 0;
    if (!never && row < kIndexPivotRow && s.RowDiff[static_cast<size_t>(row - 1)] == 0)
        row = kIndexFirstRow;
    if (!never && row > kIndexPivotRow && s.RowDiff[static_cast<size_t>(row + 1)] == 0)
        row = kIndexLastRow;
    never = never || row >= kIndexLastRow;
    iIndex = never ? kNeverInsure : row - kIndexPivotRow;
}

} // namespace kel
