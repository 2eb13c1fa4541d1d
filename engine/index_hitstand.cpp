// The hit/stand index searches: hard totals (`DoIndexHitStand`) and soft totals
// (`DoIndexHitStandSoft`). Each pass runs count steps; a step draws one starting hand of the
// analysed total as the strategy would reach it, lays the rest of the shoe out and plays it
// handsPerStep times: every position of every shuffled shoe is one sample, standing and hitting
// against the same dealer cards, filed under the count row of that position.
#include <algorithm>
#include <array>
#include <cmath>

#include "base/vbnum.h"
#include "engine/index_frame.h"

namespace kel {

namespace {

using namespace idx;

constexpr PresetTable kFramePresets{{{{0, 25, 0.25f}, {1, 43, 1.1f}, {3, 6, 0.1f}, {5, 100, 60.0f}, {}}},
                                    4,
                                    {-1, 51, 10.0f}};

constexpr int kMaxHandCards = 16;
// A hand the shoe and the strategy cannot produce is given up after this many draws.
constexpr int64_t kMaxAttempts = 50000000;

// The hand of one count step: every card the player holds or was dealt (after a split, the
// pair's other card too), the dealer's cards and the hand's weight (2 for a split hand).
struct StepHand {
    int32_t up = 0, hole = 0, base = 0;
    std::array<int32_t, kMaxHandCards> cards{};
    int32_t count = 0;
    int32_t weight = 1;
    int32_t total = 0;
    void Add(int32_t c)
    {
        if (count < kMaxHandCards)
            cards[static_cast<size_t>(count++)] = c;
    }
};

// Cards for the starting hands: independent draws from the full shoe in value order, read
// through the random positions from a random start.
struct PositionDraw {
    const Frame& f;
    int32_t k;
    int32_t last;   // the shoe's last card
    int32_t operator()()
    {
        int32_t p;
        do {
            p = f.positions[k];
            if (++k > kShufflePositions)
                k = 1;
        } while (p > last);
        return f.shoe[p];
    }
};

// Draws random starting hands until one makes the hard total as the strategy would reach it:
// hands the strategy would surrender, double or stand on while soft are drawn again, a pair it
// splits continues as one split hand of weight 2. Only the index generator's build of the engine
// runs the search that calls it (and DrawSoftHand).
[[maybe_unused]] bool DrawHardHand(Frame& f, StepHand& h, PositionDraw& next)
{
    const SetupTables& t = f.z.tables;
    const int32_t total = h.total;
    for (int64_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
        h.count = 0;
        h.weight = 1;
        // Each attempt starts from a fresh card, so attempts stay independent draws.
        const int32_t c1 = next(), c2 = next();
        const int32_t rc = ClampRC(f.irc + f.tag[static_cast<size_t>(h.up)] + f.tag[static_cast<size_t>(c1)] +
                                   f.tag[static_cast<size_t>(c2)] + 70);
        const int32_t pick = f.usesRC ? rc : TrueRow(f, rc, 4);
        int32_t sum = c1 + c2;
        if (sum > t.SurrenderFloor && Takes(pick, f.surrender[h.base + sum])) {
            if (f.holeMode)
                continue;
            if (!(c1 == 8 && c2 == 8 && pick < f.surrender[(h.up - 1) * kColumnCells + 10]))
                continue;
        }
        const bool aceStart = c1 == 1 || c2 == 1;
        if (pick >= (aceStart ? f.softDouble : f.hardDouble)[h.base + sum])
            continue;
        h.Add(c1);
        h.Add(c2);
        bool ace = aceStart;
        int32_t handCards = 2;
        if (c1 == c2 && f.z.config.MaxSplits != 0 && Takes(pick, f.split[h.base + c1])) {
            if (c1 == 1)
                continue;
            int32_t c3 = next();
            if (c3 == c1)
                c3 = next();
            h.Add(c3);
            sum = c1 + c3;
            ace = c3 == 1;
            h.weight = 2;
        }
        bool stood = false;
        if (ace) {
            while (sum <= 11 && handCards < kMaxHandCards - 4) {
                if (pick >= f.softStand[h.base + sum]) {
                    stood = true;
                    break;
                }
                const int32_t c = next();
                h.Add(c);
                ++handCards;
                sum += c;
            }
        }
        if (stood || sum > total)
            continue;
        while (sum < total && handCards < 8) {
            const int32_t c = next();
            h.Add(c);
            ++handCards;
            sum += c;
            ace = ace || c == 1;
        }
        // A hand still holding a usable ace is the soft total, not the hard one.
        if (sum != total || (ace && sum <= 11))
            continue;
        return true;
    }
    return false;
}

// Draws random starting hands until one makes the soft total: an ace and one card, or non-aces
// and then cards up to seven until an ace makes the total.
[[maybe_unused]] bool DrawSoftHand(StepHand& h, PositionDraw& next)
{
    const int32_t target = h.total - 10;
    for (int64_t attempt = 0; attempt < kMaxAttempts; ++attempt) {
        h.count = 0;
        h.weight = 1;
        const int32_t c1 = next(), c2 = next();
        h.Add(c1);
        h.Add(c2);
        if (c1 == 1 || c2 == 1) {
            if (c1 + c2 == target)
                return true;
            continue;
        }
        int32_t sum = c1 + c2;
        if (sum > target - 1)
            continue;
        bool ace = false;
        while (sum < target && h.count < 7) {
            const int32_t c = next();
            h.Add(c);
            sum += c;
            ace = ace || c == 1;
        }
        if (sum == target && ace)
            return true;
    }
    return false;
}

template <bool Soft>
class HitStandSearch {
public:
    explicit HitStandSearch(ZrG& z) : f(z), s(z.indexSearch) {}

    void Run()
    {
        ZrG& z = f.z;
        const int32_t total0 = z.iPlayer;
        BeginSearch(f, 0);
        ApplyPreset(f, kFramePresets);
        if (!Soft && f.holeMode)
            s.SearchPasses = CLngClamped(s.SearchPasses * 0.5);
        if (f.tenTag == 0) {
            s.SearchPasses = CLngClamped(s.SearchPasses / 4.0);
            s.SearchPrecision /= 4;
        } else if (f.tenTag < -1) {
            s.SearchPrecision *= Soft ? 1.3f : 1.4f;
        }
        const bool cd = z.CDOn != 0;
        const int32_t steps = cd ? 1 : 300;
        const double span = std::max(s.CutCardPos - f.startCard, 1);
        const int32_t perStep = CLngClamped(s.SearchPrecision * (Soft ? 2.331e7 : 1.813e7) / span / steps);
        const bool aceUp = f.holeMode ? z.iDealer >= 21 : z.iDealer == 1;
        PassRules rules;
        if (Soft) {
            rules.freezeFrom = aceUp ? 17 : 3;
            rules.edge78From = 11;
            rules.edgeStopFrom = 23;
            rules.steepStopFrom = 23;
            rules.confidenceMid = 26;
            rules.confidenceLate = 28;
            rules.sameLimit = 4;
            rules.same2Limit = 3;
        }
        hand.total = total0;
        PassState ps;
        bool ended = false;
        for (int32_t pass = 1; pass <= s.SearchPasses && !ended; ++pass) {
            RefillPositions(f);
            for (int32_t step = 1; step <= steps; ++step) {
                if (!BuildHand(step - 1))
                    return;
                if (!PlayStep(perStep))
                    return;
                AddTallies(f, hand.weight * 0.2, hand.weight * 0.2, 4.0 * hand.weight);
                if ((cd || step % (Soft ? 101 : 51) == 0) && YieldAborted(z))
                    return;
            }
            Scan(ps);
            z.AdVan = static_cast<float>(f.sumWin1[kIndexPivotRow] - f.sumWin2[kIndexPivotRow]);
            if (ps.RowIdx < 0)
                ps.RowIdx = kIndexPivotRow;
            ended = FinishPass(f, ps, rules, pass);
        }
        int32_t row = ps.PrevRow < 0 ? kIndexPivotRow : ps.PrevRow;
        // A result whose neighbours beyond it were never sampled lies at the edge.
        if (row < kIndexPivotRow && row >= 2 && s.RowHands[static_cast<size_t>(row - 1)] == 0 &&
            s.RowHands[static_cast<size_t>(row - 2)] == 0)
            row = kIndexFirstRow;
        if (row > kIndexPivotRow && row <= kIndexLastRow && s.RowHands[static_cast<size_t>(row + 1)] == 0 &&
            s.RowHands[static_cast<size_t>(row + 2)] == 0)
            row = kIndexLastRow;
        z.iIndex = row - kIndexPivotRow;
        // Later searches of the run play this hand by the index just found.
        const int32_t cell = hand.base + (Soft ? hand.total - 10 : hand.total);
        (Soft ? f.softStand : f.hardStand)[cell] = FoundCode(f, row, Soft ? z.AdVan >= 0 : z.AdVan > 0);
    }

private:
    // The hand and the laid-out shoe of count step q.
    bool BuildHand(int32_t q)
    {
        ZrG& z = f.z;
        hand.up = z.iDealer;
        hand.hole = 0;
        if (f.holeMode)
            SplitDealerCode(z.iDealer, q, hand.up, hand.hole);
        hand.base = CellBase(f.holeMode, hand.up, hand.hole);
        s.Comp = f.set.ShoeComposition;
        if (f.holeMode)
            --s.Comp[static_cast<size_t>(hand.hole)];
        PositionDraw next{f, RandomOffset(f, 10000.0f), FillShoe(f, 1, s.Comp)};
        if (z.CDOn != 0) {
            hand.count = 0;
            hand.weight = 1;
            int32_t sum = 0;
            for (int32_t c : {z.CD1, z.CD2, z.CD3, z.CD4, z.CD5})
                if (c != 0) {
                    hand.Add(std::clamp(c, 1, 10));
                    sum += std::clamp(c, 1, 10);
                }
            hand.total = Soft ? sum + 10 : sum;
            if (!Soft && f.set.CustOn != 0) {
                for (int32_t i = 0; i < hand.count; ++i)
                    s.CustCards[static_cast<size_t>(i + 1)] = hand.cards[static_cast<size_t>(i)];
                s.CustHandCards = hand.count;
            }
        } else {
            for (;;) {
                const bool drawn = Soft ? DrawSoftHand(hand, next) : DrawHardHand(f, hand, next);
                if (!drawn)
                    return false;
                // The drawn cards must be in the shoe; with few decks a draw can ask for more.
                std::array<int32_t, 11> comp = s.Comp;
                bool fits = --comp[static_cast<size_t>(hand.up)] >= 0;
                for (int32_t i = 0; i < hand.count; ++i)
                    fits = --comp[static_cast<size_t>(hand.cards[static_cast<size_t>(i)])] >= 0 && fits;
                if (fits)
                    break;
            }
        }
        --s.Comp[static_cast<size_t>(hand.up)];
        int32_t rc = f.irc + f.tag[static_cast<size_t>(hand.up)] + 70;
        for (int32_t i = 0; i < hand.count; ++i) {
            const int32_t c = hand.cards[static_cast<size_t>(i)];
            s.Comp[static_cast<size_t>(c)] = std::max(s.Comp[static_cast<size_t>(c)] - 1, 0);
            rc += f.tag[static_cast<size_t>(c)];
        }
        used = hand.count + 1;
        last = FillShoe(f, used + 1, s.Comp);
        rc0 = rc;
        if (s.CutCardPos < used + 1)
            s.CutCardPos = used + 1;
        return true;
    }

    // perStep shuffled shoes of the step; false when the search must stop.
    bool PlayStep(int32_t perStep)
    {
        ZrG& z = f.z;
        const int16_t* shoe = f.shoe;
        const bool custom = !Soft && f.set.CustOn != 0;
        const int32_t up = hand.up, base = hand.base, total = hand.total;
        const int32_t firstSample = f.startCard + used;
        const int32_t end = std::min(s.CutCardPos + used - 3, last);
        const int32_t rcHigh = Soft ? 100 : 110;
        const int32_t column = f.burn - 1;
        for (int32_t rep = 0; rep < perStep; ++rep) {
            ShuffleShoe(f.shoe, f.positions, RandomOffset(f, 15420.0f), used + 1, last, used);
            int32_t rc = rc0;
            for (int32_t p = used + 1; p <= end; ++p) {
                const int32_t card = shoe[p];
                if (p >= firstSample) {
                    const int32_t row = PositionRow(f, ClampRC(rc), p + column, rcHigh);
                    const int32_t hole = f.holeMode ? hand.hole : card;
                    if (row >= 0 && s.RowFrozen[static_cast<size_t>(row)] == 0 &&
                        !((up == 1 && hole == 10) || (up == 10 && hole == 1))) {
                        int32_t pos = p + 1;
                        const int32_t dealer = DealerTotal(shoe, pos, up, hole, f.softLimit);
                        const size_t r = static_cast<size_t>(row);
                        s.Sum1[r] += 10 * Versus(total, dealer, f.tiesLose);
                        const int32_t first = pos;
                        const int32_t c = shoe[pos++];
                        const int32_t e = row + f.rcOffset;
                        const int32_t played = Soft ? PlayOn(shoe, pos, f.hardStand, f.softStand, base, total - 10 + c, true, e)
                                                    : PlayOn(shoe, pos, f.hardStand, f.softStand, base, total + c, c == 1, e);
                        int32_t result = 10 * Versus(played, dealer, f.tiesLose);
                        if (custom) {
                            s.CustCardCount = s.CustHandCards;
                            for (int32_t q = first; q < pos && s.CustCardCount < kCustomHandCards; ++q)
                                s.CustCards[static_cast<size_t>(++s.CustCardCount)] = shoe[q];
                            int32_t pt = played, won = result, upCard = up, split = 0;
                            result += z.DoCust(pt, won, upCard, split);
                            if (z.Abort != 0)
                                return false;
                        }
                        s.Sum2Neg[r] -= result;
                        ++s.Samples[r];
                    }
                }
                rc += f.tag[static_cast<size_t>(card)];
            }
        }
        return true;
    }

    // The pass's row: the lowest well-sampled row where standing beats hitting.
    void Scan(PassState& ps)
    {
        ps.StartScan();
        for (int32_t row = kIndexLastRow; row >= kIndexFirstRow; --row) {
            const size_t r = static_cast<size_t>(row);
            const double w = f.sumWeight[r];
            s.RowDiff[r] = w > 0 ? static_cast<float>((f.sumWin1[r] - f.sumWin2[r]) / w) : 0.0f;
            if (!Qualifies(f, ps, row))
                continue;
            if (std::fabs(f.sumWin1[r] / w) > 0.002) {
                ps.LowRow = row;
                if (f.sumWin1[r] > f.sumWin2[r])
                    ps.RowIdx = row;
            }
        }
        if (ps.RowIdx == kIndexLastRow)
            ps.RowIdx = ps.LowRow = ps.FirstRow;
    }

    Frame f;
    IndexSearch& s;
    StepHand hand;
    int32_t used = 0, last = 0, rc0 = 0;
};

} // namespace

void ZrG::DoIndexHitStand()
{
    if constexpr (kIndexGenBuild)
        HitStandSearch<false>(*this).Run();
}

void ZrG::DoIndexHitStandSoft()
{
    if constexpr (kIndexGenBuild)
        HitStandSearch<true>(*this).Run();
}

} // namespace kel
