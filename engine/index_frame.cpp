// The shared frame of the index searches: set-up of a call, random positions, shoe layout, and
// the pass analysis after each search's own scan.
#include "engine/index_frame.h"

#include <algorithm>
#include <cmath>

#include "base/vbnum.h"

namespace kel::idx {

// Supplies the steps that the index searches share around their own dealing and scanning. The
// constructor keeps pointers into the engine's shoe, tables and report arrays, so a Frame must not
// outlive the engine and writes through it change engine state; the count tags are copied, so a
// change of seat needs a new Frame. BeginSearch clears the state and ApplyPreset sets the length
// before the first pass. AddTallies then feeds the sums that Qualifies and FinishPass judge, and
// FoundCode or FoundBelowCode turns the final row into a table entry.
Frame::Frame(ZrG& engine)
    : z(engine), s(engine.indexSearch), set(engine.indexSettings), shoe(engine.shoe.ShoeCards.data()),
      positions(engine.shoe.ShufflePositions.data()), tct(engine.tables.TrueCountTable.data()),
      hardStand(engine.tables.HardHitTable.data()), softStand(engine.tables.SoftHitTable.data()),
      hardDouble(engine.tables.HardDoubleTable.data()), softDouble(engine.tables.SoftDoubleTable.data()),
      split(engine.tables.SplitTable.data()), surrender(engine.tables.SurrenderTable.data()),
      sumWin1(engine.stats.ig.GetReport1.v.data()), sumWin2(engine.stats.ig.GetReport2.v.data()),
      sumWeight(engine.stats.ig.GetReport3.v.data())
{
    const SetupTables& t = z.tables;
    const size_t seat = static_cast<size_t>(std::clamp(t.CurrentSeat, 0, 6));
    for (int v = 1; v <= 10; ++v)
        tag[static_cast<size_t>(v)] = t.CountTags[seat * 10 + static_cast<size_t>(v)];
    irc = t.InitialRunningCount;
    burn = z.config.BurnCards;
    startCard = set.StartCard;
    shoeCards = set.ShoeCards;
    usesRC = t.RunningCountAsTrueCount != 0;
    rcOffset = usesRC ? 30 : 0;
    softLimit = z.config.DealerSoftStop;
    tiesLose = set.TiesLose != 0;
    holeMode = z.config.HoleCarding != 0;
    tenTag = tag[10];
}

namespace {

// Clears only the tallies of the current batch; the weighted sums and RowHands must survive from
// pass to pass.
void ClearTallies(IndexSearch& s)
{
    s.Sum1.fill(0);
    s.Sum2Neg.fill(0);
    s.Samples.fill(0);
    s.Push1.fill(0);
    s.Push2.fill(0);
    s.Stakes1.fill(0);
}

} // namespace

void BeginSearch(Frame& f, int32_t shoeSizeCut)
{
    IndexSearch& s = f.s;
    // The strategy's pivot is not used: row 40 is a count of zero.
    f.z.tables.CountPivot = {70, kIndexPivotRow};
    // The cut card stays at least 12 cards before the end, which leaves cards for the last hand.
    // With 312 cards, 52 cut off gives slot 263, while none cut off gives 300 rather than 315.
    s.CutCardPos = std::max(std::min(f.shoeCards - f.set.CutOffCards + 3, f.shoeCards - 12), 4);
    s.ShoeSizeF = static_cast<float>(f.shoeCards - shoeSizeCut);
    s.ShoeSize = CLngClamped(s.ShoeSizeF);
    s.RowFrozen.fill(0);
    s.RowTried.fill(0);
    s.RowHands.fill(0);
    s.RowDiff.fill(0);
    ClearTallies(s);
    s.PushWeight1.fill(0);
    s.PushWeight2.fill(0);
    s.StakeWeight1.fill(0);
    // These sums live in the engine's report arrays, which may still hold other figures, so a
    // search has to zero them itself.
    std::fill_n(f.sumWin1, kIndexRows, 0.0);
    std::fill_n(f.sumWin2, kIndexRows, 0.0);
    std::fill_n(f.sumWeight, kIndexRows, 0.0);
}

void ApplyPreset(Frame& f, const PresetTable& table)
{
    Preset p = table.other;
    // Only the first used rows are compared, so padding rows in a table cannot match. A speed not
    // listed gets the table's other entry.
    for (int i = 0; i < table.used; ++i)
        if (table.rows[static_cast<size_t>(i)].speed == f.set.SpeedPreset)
            p = table.rows[static_cast<size_t>(i)];
    f.s.SearchPasses = p.passes;
    f.s.SearchPrecision = p.precision;
}

void RefillPositions(Frame& f)
{
    IndexSearch& s = f.s;
    int16_t* positions = f.z.shoe.ShufflePositions.data();
    Ranmar& rm = f.z.ranmar;
    const double size = s.ShoeSizeF;
    for (int i = 1; i <= kShufflePositions; ++i) {
        const int32_t p = CLngClamped(size * rm.RanmarNext() + 0.5000001);
        // The clamp keeps each position within 1..ShoeSize, and at 1 if the shoe size is not
        // positive.
        positions[i] = static_cast<int16_t>(std::clamp(p, 1, std::max(s.ShoeSize, 1)));
    }
}

int32_t RandomOffset(Frame& f, float span)
{
    return CLngClamped(static_cast<double>(f.z.aux()) * span + 1);
}

void SplitDealerCode(int32_t code, int32_t q, int32_t& up, int32_t& hole)
{
    // For codes 4 to 20 the up card never exceeds the hole card, so q steps through each pair
    // once, low card first: code 16 with q = 4 gives 6 + 4 % 3 = 7 up and 9 in the hole. Codes
    // from 21 are an ace with code - 20, so 27 is ace and seven.
    q = std::abs(q);
    if (code >= 21) {
        up = 1;
        hole = std::min(code - 20, 10);
        return;
    }
    switch (code) {
    case 4: case 5: up = 2; break;
    case 6: case 7: up = 2 + q % 2; break;
    case 8: case 9: up = 2 + q % 3; break;
    case 10: case 11: up = 2 + q % 4; break;
    case 12: up = 2 + q % 5; break;
    case 13: up = 3 + q % 4; break;
    case 14: up = 4 + q % 4; break;
    case 15: up = 5 + q % 3; break;
    case 16: up = 6 + q % 3; break;
    case 17: up = 7 + q % 2; break;
    case 18: up = 8 + q % 2; break;
    case 19: up = 9; break;
    default: up = 10; break;
    }
    hole = std::clamp(code - up, 1, 10);
}

int32_t CellBase(bool holeMode, int32_t up, int32_t hole)
{
    if (!holeMode)
        return (up - 1) * kColumnCells;
    // The base is the same whichever of the two cards is up. Ace and six start at 6 * kColumnCells
    // + 1170, ace and seven at 8 * kColumnCells + 870, and ten and six at 16 * kColumnCells + 570.
    if (up == 1 && hole < 7)
        return hole * kColumnCells + 1170;
    if (hole == 1 && up < 7)
        return up * kColumnCells + 1170;
    return (up + hole) * kColumnCells + 570 + (up == 1 || hole == 1 ? 300 : 0);
}

int32_t FillShoe(Frame& f, int32_t from, const std::array<int32_t, 11>& comp)
{
    // Cards are laid in ascending order, so the caller must shuffle before dealing. The return
    // value is the last filled slot, or from - 1 for an empty composition; the tens added below
    // are not part of it.
    int32_t p = from - 1;
    for (int v = 1; v <= 10; ++v)
        for (int32_t n = comp[static_cast<size_t>(v)]; n > 0 && p < kShoeSlots; --n)
            f.shoe[++p] = static_cast<int16_t>(v);
    // Draws that run past the last card find tens, as after the engine's start.
    for (int32_t q = p + 1; q <= std::min(p + 60, kShoeSlots); ++q)
        f.shoe[q] = 10;
    return p;
}

bool YieldAborted(ZrG& z)
{
    z.Yield();
    return z.Abort != 0;
}

double Ev1(const Frame& f, int32_t row)
{
    const double w = f.sumWeight[row];
    // A row without weight reads as 0, which callers cannot tell from an even result unless they
    // test the weight too.
    return w != 0 ? f.sumWin1[row] / w : 0.0;
}

double Ev2(const Frame& f, int32_t row)
{
    const double w = f.sumWeight[row];
    return w != 0 ? f.sumWin2[row] / w : 0.0;
}

bool Qualifies(const Frame& f, PassState& ps, int32_t row, int64_t minimum, bool usable)
{
    const size_t r = static_cast<size_t>(row);
    // RowHands counts hands actually played, not their weight. FirstRow is noted as soon as a row
    // passes, even if the caller then rejects it; in a downward scan it is the highest such row.
    if (f.s.RowHands[r] <= minimum || f.sumWeight[r] <= 0 || !usable)
        return false;
    if (ps.FirstRow < 0)
        ps.FirstRow = row;
    return true;
}

bool FinishPass(Frame& f, PassState& ps, const PassRules& r, int32_t pass)
{
    IndexSearch& s = f.s;
    const double* W = f.sumWeight;
    const auto& D = s.RowDiff;
    const int32_t t = pass * r.tFactor;
    auto at = [](int32_t row) { return static_cast<size_t>(std::clamp(row, 0, kIndexRows - 1)); };

    // Rows whose decision is clear are no longer sampled.
    if (r.freeze && t >= r.freezeFrom) {
        const double lim3 = r.splitLimits ? 0.008 : 0.004, lim4 = r.splitLimits ? 0.004 : 0.002;
        const double near3 = r.splitLimits ? 0.004 : 0.003, near4 = r.splitLimits ? 0.003 : 0.0015;
        for (int32_t row = kIndexLastRow; row >= kIndexFirstRow; --row) {
            const size_t i = at(row);
            // The current result row is exempt, because the stopping tests below still need it to
            // gather hands.
            if (row == ps.RowIdx || s.RowHands[i] <= 400000 || (r.weightGuard && W[i] <= 0))
                continue;
            const double d = std::fabs(D[i]);
            const int64_t n = s.RowHands[i];
            bool frozen = d > 0.025 || (d > 0.015 && n > 1700000) || (d > lim3 && n > 2500000) ||
                          (d > lim4 && n > 4000000);
            // A frozen row above loosens the limits, and the downward loop lets this spread within
            // one pass. A difference of 0.006 after 1200000 hands freezes a row only with such a
            // neighbour; alone it would need over 2500000.
            if (s.RowFrozen[i + 1] != 0)
                frozen = frozen || (d > 0.005 && n > 1000000) || (d > near3 && n > 1500000) ||
                         (d > near4 && n > 3000000);
            if (frozen)
                s.RowFrozen[i] = -1;
        }
    }
    f.z.Loops = pass;

    const size_t idx = at(ps.RowIdx), below = at(ps.RowIdx - 1), below2 = at(ps.RowIdx - 2);
    // Settled neighbourhood: the rows around the result are decided.
    if (ps.RowIdx > -70 && ps.RowIdx < 70) {
        int frozen = 0;
        for (int32_t row = ps.RowIdx - 2; row <= ps.RowIdx + 2; ++row)
            frozen += row >= 0 && s.RowFrozen[static_cast<size_t>(row)] != 0;
        if (frozen >= 4 && (!r.weightGuard || W[idx] != 0) && std::fabs(D[idx]) > 0.001 &&
            (!r.settledNeedsSameRow || ps.RowIdx == ps.PrevRow))
            return true;
    }
    if (ps.RowIdx == ps.PrevRow) {
        ++ps.SameCount;
        ++ps.SameCount2;
    } else {
        ps.SameCount = ps.SameCount2 = 1;
    }
    if (t >= r.edge78From && ps.RowIdx == kIndexLastRow && ps.SameCount > 1)
        return true;
    // At an edge stop the first play still wins at the lowest weighed row, so the index lies
    // beyond the sampled rows. The edge is stored in PrevRow because the double and surrender
    // searches read their result from there.
    const int32_t edge = ps.RowIdx > r.pivotStops ? kIndexLastRow : kIndexFirstRow;
    if (t >= r.edgeStopFrom && (D[below] > 0 || ps.RowIdx > r.pivotStops) && ps.RowIdx == ps.LowRow &&
        ps.RowIdx >= ps.PrevRow) {
        ps.PrevRow = edge;
        return true;
    }
    if (t >= r.steepStopFrom && W[below] != 0 && std::fabs(Ev1(f, static_cast<int32_t>(below))) > 0.15 &&
        ps.RowIdx == ps.LowRow && ps.RowIdx >= ps.PrevRow && D[below] > 0 && D[below2] > 0) {
        ps.PrevRow = edge;
        return true;
    }

    // Confidence: the row must hold enough samples and a clear margin on both sides.
    if (s.RowHands[idx] < 1000000)
        ps.SameCount = 1;
    if (s.RowHands[idx] < 50000000)
        ps.SameCount2 = 1;
    if (ps.RowIdx < r.pivotBelow)
        for (size_t i : {below, below2})
            if (W[i] != 0 && (std::fabs(Ev1(f, static_cast<int32_t>(i))) < 0.002 || W[i] < 1500000))
                ps.SameCount = 1;
    // RowTried is set at the end of a pass, from the third on, so this test applies only to a row
    // that has been the result before.
    if (s.RowTried[idx] != 0 && std::fabs(Ev1(f, ps.RowIdx)) < (ps.RowIdx < kIndexPivotRow ? 0.002 : 0.01))
        ps.SameCount = 1;
    // The margin asked for shrinks as passes go by. A difference of 0.0015 resets the counter
    // until confidenceLate and is accepted from then on.
    const double margin = pass < r.confidenceMid ? 0.006 : pass < r.confidenceLate ? 0.002 : 0.001;
    if ((!r.weightGuard || W[idx] != 0) && D[idx] < margin)
        ps.SameCount = 1;
    // With negateBelow the row below must favour the other play, so a difference of -0.003 there
    // counts as 0.003.
    if ((!r.weightGuard || W[below] != 0) && (r.negateBelow ? -D[below] : D[below]) < margin)
        ps.SameCount = 1;
    if (ps.SameCount > r.sameLimit || ps.SameCount2 > r.same2Limit)
        return true;

    // PrevRow moves on only now, as the tests above compare this pass with the one before.
    ps.PrevRow = ps.RowIdx;
    if (pass >= 3 && W[idx] != 0)
        s.RowTried[idx] = -1;
    return false;
}

int16_t FoundCode(const Frame& f, int32_t row, bool firstBetterAtZero)
{
    // With a ten tag of 0 the row is ignored and the better play at a count of zero decides for
    // all counts.
    if (f.tenTag == 0)
        return firstBetterAtZero ? kAlwaysCode : kNeverCode;
    if (row <= kIndexFirstRow)
        return kAlwaysCode;
    if (row >= kIndexLastRow)
        return kNeverCode;
    // The offset matches the one added to the row when hands are played, so row 44 is stored as 74
    // when running counts are used and is compared with 74.
    return static_cast<int16_t>(row + f.rcOffset);
}

int16_t FoundBelowCode(const Frame& f, int32_t belowRow, bool always, bool never)
{
    // Edge rows are not recognised here, so the caller must pass them as flags; always takes
    // precedence if both are set.
    if (always)
        return kAlwaysCode;
    if (never)
        return kNeverCode;
    return static_cast<int16_t>(belowRow + f.rcOffset - kReversedOffset);
}

void AddTallies(Frame& f, double w1, double w2, double wCount)
{
    IndexSearch& s = f.s;
    for (size_t r = kIndexFirstRow; r <= kIndexLastRow; ++r) {
        f.sumWin1[r] += static_cast<double>(s.Sum1[r]) * w1;
        // Sum2Neg holds the second play's result with its sign reversed, hence the subtraction.
        f.sumWin2[r] -= static_cast<double>(s.Sum2Neg[r]) * w2;
        f.sumWeight[r] += static_cast<double>(s.Samples[r]) * wCount;
        // Hands are added unweighted, so the sample limits in Qualifies and FinishPass do not
        // depend on how likely a composition is.
        s.RowHands[r] += s.Samples[r];
    }
    ClearTallies(s);
}

} // namespace kel::idx
