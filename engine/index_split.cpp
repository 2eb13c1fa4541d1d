// The split index searches: `DoIndexSplitxxx` for the split tables (resplits, doubling after a
// split) and `DoIndexSplit` for the composition-dependent list (no resplit, each sample filed
// under the count after the split hands' first card, the found row written into the split
// table). The pair and the up card are fixed; five sub-passes per pass each lay the rest of the
// shoe out and deal n shuffled shoes. Splitting and playing the pair unsplit share the dealer's
// cards and the first card; results are counted in stakes (a doubled hand counts two).
#include <algorithm>
#include <array>
#include <cmath>

#include "base/vbnum.h"
#include "engine/index_frame.h"
#include "inputs/play/reversed_plays.h"

namespace kel {

namespace {

using namespace idx;

constexpr PresetTable kSplitPresets{{{{0, 35, 0.25f}, {1, 51, 1.2f}, {3, 6, 0.1f}, {5, 80, 20.0f}, {}}},
                                    4,
                                    {-1, 59, 11.0f}};
constexpr PresetTable kCompDepSplitPresets{
    {{{0, 31, 0.25f}, {1, 51, 1.2f}, {3, 6, 0.1f}, {4, 59, 150.0f}, {5, 100, 60.0f}}}, 5, {-1, 59, 10.0f}};

// Run divides the deals of a pass by a literal 5.0, so that divisor must change together with this
// constant or the work per pass changes.
constexpr int32_t kSubPasses = 5;

// One object runs one search. Run prepares the limits, then for each pass lets LayOut build a
// shoe, Deal walk it and Sample play both choices into the per-row tallies of `s`. Scan turns the
// accumulated sums into a candidate row, FinishPass decides whether to stop, and Finish writes the
// index. LayOut has to run before Deal, and Sample sets the hand state that SplitHand, Settle and
// Unsplit read.
template <bool CompDep>
class SplitSearch {
public:
    explicit SplitSearch(ZrG& z) : f(z), s(z.indexSearch), x(z.indexSettings) {}

    // An aborted yield returns from the middle of a pass without reaching Finish, so no index or
    // split-table entry is written from partial sums.
    void Run()
    {
        ZrG& z = f.z;
        SimConfig& c = z.config;
        if (z.iPlayer < 1 || z.iPlayer > 10)
            return;
        if (CompDep)
            c.MaxSplits = 1;  // no search of the run resplits from here on
        pair = z.iPlayer;
        // The composition-dependent search centres on the row of the initial running count: with
        // f.irc = -4 the pivot is row 36 instead of 40.
        pivot = CompDep ? f.irc + kIndexPivotRow : kIndexPivotRow;
        BeginSearch(f, 3);
        ApplyPreset(f, CompDep ? kCompDepSplitPresets : kSplitPresets);
        // Passes and precision are both quartered, and the number of deals follows the precision,
        // so the whole search shrinks to about a sixteenth.
        if (f.tenTag == 0) {
            s.SearchPasses = CLngClamped(s.SearchPasses / 4.0);
            s.SearchPrecision /= 4;
        } else if (f.tenTag < -1) {
            // The factors multiply: a ten tag below -2 gives 1.8 * 1.1 = 1.98 times the precision
            // for the table search and 1.6 * 1.1 = 1.76 for the other.
            s.SearchPrecision *= CompDep ? 1.6f : 1.8f;
            if (f.tenTag < -2)
                s.SearchPrecision *= 1.1f;
        }
        if (x.RAOn != 0)
            s.SearchPrecision *= 1.5f;
        if (!CompDep && pair == 3 && z.iDealer == 2)
            s.SearchPrecision *= 3.5f;
        if (CompDep && pair == 3 && z.iDealer == 8)
            s.SearchPrecision *= 2;
        // Hole-card codes name the dealer's two cards, not an up card: no pair runs upward there.
        reversed = !f.holeMode && play::IsReversedSplit(pair, z.iDealer);
        das = z.TableSet == "DAS";
        hitSplitAces = c.DrawAfterAceSplit != 0;
        // Aces need their own permission to resplit, and a limit of one split rules it out for
        // each pair.
        resplit = !CompDep && (pair != 1 || c.ResplitAces != 0) && c.MaxSplits >= 2;

        // This early decoding only supplies the up card for the factor below; LayOut decodes the
        // dealer code again for each sub-pass.
        int32_t up0 = z.iDealer, hole0 = 0;
        if (f.holeMode)
            SplitDealerCode(z.iDealer, 0, up0, hole0);
        PassRules rules;
        rules.splitLimits = true;
        rules.freezeFrom = 7;
        rules.edge78From = 12;
        rules.edgeStopFrom = 13;
        rules.steepStopFrom = 10;
        rules.confidenceMid = 22;
        rules.confidenceLate = 30;
        rules.weightGuard = false;
        rules.negateBelow = false;
        rules.tFactor = (up0 > 6 || up0 == 1) && pair > 3 && pair < 8 ? 2 : 1;
        if (CompDep) {
            rules.settledNeedsSameRow = true;
            rules.pivotStops = rules.pivotBelow = pivot;
        }

        // At least 1, so a start card at or behind the cut card cannot cause a division by zero.
        const double span = std::max(s.CutCardPos - f.startCard, 1);
        // A shoe yields roughly one sample per position in the span, so a longer span needs fewer
        // shoes. Precision 1 and a span of 200 give 71225 deals per pass, or 14245 per sub-pass.
        const int32_t deals = CLngClamped(CLngClamped(s.SearchPrecision * 14245000.0 / span) / 5.0);
        dealCounter = 0;
        PassState ps;
        bool ended = false;
        for (int32_t pass = 1; pass <= s.SearchPasses && !ended; ++pass) {
            RefillPositions(f);
            for (int32_t sub = 0; sub < kSubPasses; ++sub) {
                LayOut(sub);
                if (!Deal(deals))
                    return;
                const double w = weight;
                for (size_t r = kIndexFirstRow; r <= kIndexLastRow; ++r) {
                    // RowFigures subtracts the push sums from f.sumWeight, so their factor 4 has
                    // to stay equal to the 4 * w handed to AddTallies.
                    s.PushWeight1[r] += static_cast<double>(s.Push1[r]) * 4 * w;
                    s.PushWeight2[r] += static_cast<double>(s.Push2[r]) * 4 * w;
                    s.StakeWeight1[r] += static_cast<double>(s.Stakes1[r]) * 2 * w;
                }
                AddTallies(f, 2 * w, 2 * w, 4 * w);
                z.Yield();
            }
            Scan(ps);
            z.AdVan = s.RowDiff[kIndexPivotRow];
            if (ps.RowIdx < 0)
                ps.RowIdx = kIndexPivotRow;
            // Splitting loses at count 0, so a switch-over found below that row contradicts it;
            // the pass then reports the top row, which Finish reads as never split.
            if (CompDep && !reversed && z.AdVan < 0 && ps.RowIdx < kIndexPivotRow)
                ps.RowIdx = kIndexLastRow;
            ended = FinishPass(f, ps, rules, pass);
        }
        Finish(ps);
    }

private:
    // Sub-pass q: the dealer's cards, the composition weight and the shoe laid out after the
    // pair and the up card.
    void LayOut(int32_t q)
    {
        ZrG& z = f.z;
        up = z.iDealer;
        hole = 0;
        if (f.holeMode)
            SplitDealerCode(z.iDealer, q, up, hole);
        base = CellBase(f.holeMode, up, hole);
        // Starts from the full shoe each time and takes out the known cards. Pair and up card may
        // share a value: a pair of tens against a ten removes three tens.
        s.Comp = x.ShoeComposition;
        s.Comp[static_cast<size_t>(pair)] -= 2;
        s.Comp[static_cast<size_t>(up)] -= 1;
        if (f.holeMode)
            s.Comp[static_cast<size_t>(hole)] -= 1;
        bool short_ = false;
        // If the shoe does not hold the cards of this situation, a count drops below zero. It is
        // raised to 0 so the shoe can still be filled, and the sub-pass gets weight 0 and adds
        // nothing to the sums.
        for (int32_t& n : s.Comp) {
            short_ = short_ || n < 0;
            n = std::max(n, 0);
        }
        const double p = s.Comp[static_cast<size_t>(pair)];
        // Outside hole-card mode the up card is the same in each sub-pass, so this is one
        // constant; the weights differ only where the decoded dealer cards do.
        weight = short_ ? 0.0 : p * p * s.Comp[static_cast<size_t>(up)];
        // The count covers the pair and the up card but not a known hole card, which the player
        // has not seen. The 70 keeps negative counts usable as indexes: irc -4 with tags of +1 for
        // both values gives -4 + 1 + 2 + 70 = 69.
        rc0 = f.irc + f.tag[static_cast<size_t>(up)] + 2 * f.tag[static_cast<size_t>(pair)] + 70;
        // Positions 1 to 3 stand for the pair and the up card, so the laid-out cards begin at 4.
        last = FillShoe(f, 4, s.Comp);
    }

    bool Deal(int32_t n)
    {
        ZrG& z = f.z;
        const int16_t* shoe = f.shoe;
        const bool noHole = z.tables.NoHoleCard != 0;
        const int32_t end = std::min(s.CutCardPos, last);
        // Shifted by the three fixed cards: with a start card of 10, positions 4 to 12 only feed
        // the count and sampling begins at 13.
        const int32_t firstSample = f.startCard + 3;
        for (int32_t deal = 0; deal < n; ++deal) {
            ShuffleShoe(f.shoe, f.positions, RandomOffset(f, 15420.0f), 4, last, 3);
            int32_t rc = rc0;
            // Each position of one shuffled shoe serves as a fresh start of the round. The card at
            // p is the hole card, so its tag is added after the sample; adding it earlier would
            // let the decision see it.
            for (int32_t p = 4; p <= end; ++p) {
                const int32_t card = shoe[p];
                if (p >= firstSample)
                    Sample(p, ClampRC(rc), f.holeMode ? hole : card, noHole);
                rc += f.tag[static_cast<size_t>(card)];
            }
            // The counter runs on across sub-passes and passes, so short deals still reach a
            // yield.
            if (++dealCounter > 10000) {
                dealCounter = 0;
                if (YieldAborted(z))
                    return false;
            }
        }
        return true;
    }

    // Both plays at the hole-card position p.
    void Sample(int32_t p, int32_t rc, int32_t holeCard, bool noHole)
    {
        const int16_t* shoe = f.shoe;
        int32_t row = PositionRow(f, rc, p + f.burn - 1, 100);
        // Decided rows are skipped before any card is played, which leaves the effort to the rows
        // still open.
        if (row < 0 || s.RowFrozen[static_cast<size_t>(row)] != 0)
            return;
        // When the dealer has a hole card, a blackjack ends the round before the pair can be
        // split, so it gives no sample. Without one the player has already acted, and the hand is
        // played against 21 with ties lost.
        dealerBJ = (up == 1 && holeCard == 10) || (up == 10 && holeCard == 1);
        if (dealerBJ && !noHole)
            return;
        // The dealer draws first, from the card after the hole card; both plays then start at the
        // position reached, which cancels much of the luck in their difference.
        int32_t pos = p + 1;
        dealer = dealerBJ ? 21 : DealerTotal(shoe, pos, up, holeCard, f.softLimit);
        if constexpr (CompDep) {
            // The sample belongs to the count at which the pair is split; the hands then play
            // on by the count after their first card, which both have seen.
            const int32_t q = pos;
            const int32_t v = shoe[q];
            // Both split hands are modelled with the same first card, so its tag counts twice:
            // index 72 and a tag of +1 give 74. The tallies stay at `r`, the count before the
            // split, while `e` steers the play.
            const int32_t index = ClampRC(rc + 2 * f.tag[static_cast<size_t>(v)]);
            e = f.usesRC ? index : TrueRow(f, index, q + f.burn);
            r = static_cast<size_t>(row);
            pos = q + 1;
            SplitHand(v, 2, pos);
            pos = q;
            Unsplit(pos, false);
        } else {
            e = row + f.rcOffset;
            r = static_cast<size_t>(row);
            const int32_t first = pos;
            int32_t a = shoe[pos++];
            // The replacement card is not compared with the pair again, so play stops at three
            // hands. With eights, the cards 8, 5 give one hand of 13 for three stakes.
            if (resplit && a == pair) {
                // Three hands, played as one of stake 3.
                a = shoe[pos++];
                SplitHand(a, 3, pos);
            } else {
                const int32_t b = shoe[pos++];
                // Here the first hand keeps its card for one stake and the two new hands share the
                // next card for two. With eights, the cards 5, 8, 3 give 13 for one stake and 11
                // for two.
                if (resplit && b == pair) {
                    SplitHand(a, 1, pos);
                    const int32_t a2 = shoe[pos++];
                    SplitHand(a2, 2, pos);
                } else {
                    // No resplit: the first card plays for both hands, and the second was drawn
                    // only to test for another pair.
                    SplitHand(a, 2, pos);
                }
            }
            pos = first;
            Unsplit(pos, true);
        }
        // One sample covers both plays, so their sums share the same divisor.
        ++s.Samples[r];
    }

    // One split hand: the pair card and c, for m stakes.
    void SplitHand(int32_t c, int32_t m, int32_t& pos)
    {
        const int16_t* shoe = f.shoe;
        int32_t total = pair + c;
        const bool soft = pair == 1 || c == 1;
        const int32_t cell = base + total;
        // Split aces may double only where they may also draw; otherwise they go to the one-card
        // rule below.
        if (das && (pair != 1 || hitSplitAces)) {
            if (soft ? e >= f.softDouble[cell] : e >= f.hardDouble[cell]) {
                const int32_t d = shoe[pos++];
                total += d;
                if (soft ? total < 12 || f.z.tables.SoftDoubleHard != 0 : d == 1 && total < 12)
                    total += 10;
                Settle(total, 2 * m);
                return;
            }
        }
        // The ace counts 11 here: ace and ten make 11 + 10 = 21, a second ace makes 2 + 10 = 12.
        if (soft && pair == 1 && !hitSplitAces)
            total += 10;  // a split ace takes one card
        else
            total = PlayOn(shoe, pos, f.hardStand, f.softStand, base, total, soft, e);
        Settle(total, m);
    }

    void Settle(int32_t total, int32_t m)
    {
        const int32_t v = Versus(total, dealer, f.tiesLose || dealerBJ);
        s.Sum1[r] += v * m;
        if (v == 0)
            ++s.Push1[r];
        s.Stakes1[r] += m;
    }

    // The pair played unsplit from `pos`; the table search may double it.
    void Unsplit(int32_t& pos, bool mayDouble)
    {
        const int16_t* shoe = f.shoe;
        int32_t total = 2 * pair;
        int32_t m = 1;
        // A pair of aces stays a soft 2 for PlayOn and is not doubled, even in the table search.
        if (pair == 1) {
            total = PlayOn(shoe, pos, f.hardStand, f.softStand, base, total, true, e);
        } else if (mayDouble && e >= f.hardDouble[base + total]) {
            const int32_t d = shoe[pos++];
            // The drawn ace counts 11 when it fits: a pair of fives doubled into an ace makes 11,
            // then 21.
            total += d;
            if (d == 1 && total < 12)
                total += 10;
            m = 2;
        } else {
            total = PlayOn(shoe, pos, f.hardStand, f.softStand, base, total, false, e);
        }
        const int32_t v = Versus(total, dealer, f.tiesLose || dealerBJ);
        // Subtracted because Sum2Neg holds the second play with its sign reversed; adding here
        // would turn the comparison around.
        s.Sum2Neg[r] -= v * m;
        if (v == 0)
            s.Push2[r] += m;
    }

    // The difference of the two plays at a row, plain or risk-averse; false when a risk-averse
    // row has no variance figure.
    bool RowFigures(int32_t row, double& diff, double& ev1ra, double& ev2ra) const
    {
        const size_t i = static_cast<size_t>(row);
        const double w = f.sumWeight[i];
        const double ev1 = f.sumWin1[i] / w, ev2 = f.sumWin2[i] / w;
        if (x.RAOn == 0) {
            diff = ev1 - ev2;
            return true;
        }
        // The variance is a divisor below, and zero marks a row without a figure.
        if (x.RAVariance[i] == 0)
            return false;
        // Each play's result is reduced by a charge that grows with its share of hands not pushed.
        // With ratio 1, advantage 1 and variance 1.25, risk is 0.8; an unsplit play pushing 10
        // percent is charged 0.01 * 0.45 * 0.8 = 0.0036. A ratio of 2 halves the charge.
        const double k = 0.01 / x.RiskAversionRatio;
        const double risk = x.RAAdvantage[i] / x.RAVariance[i];
        const double splitVar = (2 * s.StakeWeight1[i] / w) * (w - s.PushWeight1[i]) / (w / 2);
        const double plainVar = (w - s.PushWeight2[i]) / w;
        ev1ra = 2 * ev1 - k * (splitVar / 2) * risk;
        ev2ra = 2 * ev2 - k * (plainVar / 2) * risk;
        diff = ev1ra - ev2ra;
        return true;
    }

    void Scan(PassState& ps)
    {
        ps.StartScan();
        const double* S1 = f.sumWin1;
        const double* S2 = f.sumWin2;
        double diff = 0, ev1ra = 0, ev2ra = 0;
        if (reversed) {
            // Split at low counts: the first row upward where the unsplit play is better.
            const int64_t minimum = CompDep ? 20000 : 15000;
            for (int32_t row = kIndexFirstRow; row <= kIndexLastRow - 1; ++row) {
                const size_t i = static_cast<size_t>(row);
                // The table search has rows without a variance figure rejected here; the
                // composition-dependent one passes true and relies on RowFigures to drop them.
                if (!Qualifies(f, ps, row, minimum, CompDep || x.RAOn == 0 || x.RAVariance[i] != 0))
                    continue;
                // A split result this close to zero is treated as undecided and cannot end the
                // upward search.
                if (std::fabs(S1[i] / f.sumWeight[i]) <= 0.002 || !RowFigures(row, diff, ev1ra, ev2ra))
                    continue;
                s.RowDiff[i] = static_cast<float>(diff);
                if (x.RAOn != 0 ? ev2ra > ev1ra : S1[i] < S2[i]) {
                    // This is the first row where splitting loses; Finish steps back one row to
                    // report the last one where it wins.
                    ps.RowIdx = row;
                    ps.LowRow = row - 1;
                    return;
                }
                ps.LowRow = row;
            }
            return;
        }
        // An unusual initial count could point outside the rows, hence the clamp.
        const size_t ircRow = static_cast<size_t>(std::clamp(f.irc + kIndexPivotRow, 0, kIndexRows - 1));
        // The loop does not stop at a losing row. Each winning row overwrites RowIdx, so the
        // lowest one remains.
        for (int32_t row = kIndexLastRow; row >= kIndexFirstRow; --row) {
            const size_t i = static_cast<size_t>(row);
            if (!Qualifies(f, ps, row, 20000, CompDep || x.RAOn == 0 || x.RAVariance[i] != 0))
                continue;
            if (!RowFigures(row, diff, ev1ra, ev2ra))
                continue;
            s.RowDiff[i] = static_cast<float>(diff);
            ps.LowRow = row;
            bool wins;
            if (x.RAOn != 0) {
                wins = ev1ra > ev2ra;
            } else if (CompDep) {
                // Each of the two rows above must hold on its own. From row 78 this reads rows 79
                // and 80, the last two of the 81.
                wins = std::fabs(S2[i] / f.sumWeight[i]) > 0.002 && S1[i] > S2[i] && S1[i + 1] >= S2[i + 1] &&
                       S1[i + 2] >= S2[i + 2];
            } else {
                // Here the rows above are pooled, so a noisy neighbour can be outweighed: leads of
                // +5, -3 and -1 pass with running sums of 2 and 1, while the composition-dependent
                // test would reject the -3.
                wins = std::fabs(S2[i] / f.sumWeight[i]) > 0.002 && S1[i] > S2[i] &&
                       S1[i] + S1[i + 1] >= S2[i] + S2[i + 1] &&
                       S1[i] + S1[i + 1] + S1[i + 2] >= S2[i] + S2[i + 1] + S2[i + 2];
            }
            // Below row 35 a win also needs splitting to be no worse at the initial count's row,
            // which keeps thinly sampled low rows from setting the index alone.
            if (!CompDep)
                wins = wins && (S1[ircRow] >= S2[ircRow] || row >= 35);
            if (wins)
                ps.RowIdx = row;
        }
        if (ps.RowIdx == kIndexLastRow)
            ps.RowIdx = ps.LowRow = ps.FirstRow;
    }

    void Finish(const PassState& ps)
    {
        ZrG& z = f.z;
        const auto& D = s.RowDiff;
        int32_t row = ps.PrevRow < 0 ? kIndexPivotRow : ps.PrevRow;
        const int32_t mid = CompDep ? pivot : kIndexPivotRow;
        // Clamped because the tests below look up to two rows past the result.
        auto d = [&](int32_t at) { return D[static_cast<size_t>(std::clamp(at, 0, kIndexRows - 1))]; };
        if (CompDep) {
            // A difference of 0 stands for a row without a figure. With nothing measured below a
            // result under the pivot, the index is extended to the bottom, meaning split at all
            // counts; the next test mirrors this upward.
            if (row < mid && d(row - 1) == 0 && d(row - 2) == 0)
                row = kIndexFirstRow;
            if (row > mid && d(row + 1) == 0 && d(row + 2) == 0)
                row = kIndexLastRow;
            if (!reversed && d(row + 1) < 0)
                row = kIndexLastRow;
        } else {
            // One empty neighbour is enough here, where the composition-dependent search asks for
            // two.
            if (row < mid && d(row - 1) == 0)
                row = kIndexFirstRow;
            if (row > mid && !reversed && d(row + 1) == 0)
                row = kIndexLastRow;
        }
        // Upward searches report the last row where splitting still wins.
        bool always = false, never = false;
        // The ends swap meaning in an upward search: reaching the top row means splitting won
        // throughout. Otherwise a found row 45 becomes 44, reported as index 4.
        if (reversed) {
            always = row == kIndexLastRow;
            never = row == kIndexFirstRow;
            row = always ? kIndexFirstRow : never ? kIndexLastRow : row - 1;
        } else {
            always = row <= kIndexFirstRow;
            never = row >= kIndexLastRow;
        }
        // A composition-dependent index keeps to the index range of the set-up, as every index
        // the strategy loader reads does.
        const SetupTables& t = z.tables;
        const int32_t index = row - kIndexPivotRow;
        if (CompDep && !always && !never) {
            // For a normal search with an upper limit of 10, a found index of 12 becomes never:
            // row 78, reported as 38.
            const int32_t limit = reversed ? std::abs(index + 1) : index;
            if (limit > t.IndexUpper) {
                never = true;
                row = kIndexLastRow;
            } else if (!reversed && index < t.IndexLower) {
                always = true;
                row = kIndexFirstRow;
            }
        }
        // The extremes come out as -38 for always and 38 for never.
        z.iIndex = row - kIndexPivotRow;

        // Later searches of the run split this pair by the index just found.
        const int32_t cell = base + pair;
        // `base` is still the value from the last LayOut. The upward form takes row + 1, the first
        // row where splitting loses, undoing the step back above.
        f.split[cell] = reversed && f.tenTag != 0 ? FoundBelowCode(f, row + 1, always, never)
                                                  : FoundCode(f, row, z.AdVan >= 0);
    }

    Frame f;
    IndexSearch& s;
    const IndexSettings& x;
    int32_t pair = 0, pivot = kIndexPivotRow;
    bool reversed = false, das = false, hitSplitAces = false, resplit = false;
    // Set by LayOut for one sub-pass and read by Deal, Sample and the hand routines.
    int32_t up = 0, hole = 0, base = 0, rc0 = 0, last = 0;
    double weight = 0;
    int32_t dealCounter = 0;
    // The sample being played.
    int32_t dealer = 0, e = 0;
    // The row the sample is filed under. It can differ from `e`, the count compared with the
    // strategy tables, in the composition-dependent search.
    size_t r = 0;
    bool dealerBJ = false;
};

} // namespace

// Outside the index-generator build the body is empty, so a call changes nothing.
void ZrG::DoIndexSplitxxx()
{
    if constexpr (kIndexGenBuild)
        SplitSearch<false>(*this).Run();
}

// The split limit it sets stays in the configuration after the call, so a table search run later
// on that configuration does not resplit either.
void ZrG::DoIndexSplit()
{
    if constexpr (kIndexGenBuild)
        SplitSearch<true>(*this).Run();
}

} // namespace kel
