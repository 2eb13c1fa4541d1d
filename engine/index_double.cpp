// The double-down and surrender index searches (`DoIndexDouble`, `DoIndexSurr`). Instead of
// drawing starting hands they enumerate the two-card compositions of the analysed total, weight
// each by the cards of its values left in the shoe, and play a fixed number of shuffled shoes
// per composition. Doubling takes exactly one card; not doubling takes the same card and plays on
// by the stand tables. Surrendering costs half the bet; playing on follows the stand tables (a
// pair of eights or sevens is split instead, counting two hands).
#include <algorithm>
#include <array>
#include <cmath>

#include "base/vbnum.h"
#include "engine/index_frame.h"
#include "inputs/play/reversed_plays.h"

namespace kel {

namespace {

using namespace idx;

// Finds by simulation the count row from which doubling or surrendering beats playing the hand on,
// and stores it in iIndex and the strategy tables. Run sizes the search; for each composition
// MakeComposition lays out the shoe, PlayComposition fills the per-row tallies in IndexSearch, and
// AddTallies folds them into weighted sums. After a whole pass Scan turns the sums into a
// candidate row, FinishPass decides whether to stop, and Finish converts the last accepted row.
// The Surrender flag selects the search: play 1 is the double or surrender, play 2 is playing on.
constexpr PresetTable kFramePresets{{{{0, 25, 0.25f}, {1, 43, 1.1f}, {3, 6, 0.1f}, {5, 100, 60.0f}, {}}},
                                    4,
                                    {-1, 51, 10.0f}};

// The cards of one composition and its place in the pass.
struct Composition {
    // Aces are held as 1, so ace and seven have total 8, not 18. The hole value stays 0 outside
    // hole-card play, and base is the start of the dealer's column in the strategy tables.
    int32_t c1 = 0, c2 = 0, total = 0;
    int32_t up = 0, hole = 0, base = 0;
    double weight = 0;
};

template <bool Surrender>
class CompositionSearch {
public:
    explicit CompositionSearch(ZrG& z) : f(z), s(z.indexSearch), x(z.indexSettings) {}

    void Run()
    {
        ZrG& z = f.z;
        SetupTables& t = z.tables;
        // Early surrender against an ace brings early surrender against a ten with it. The flag is
        // written to the engine's own tables, so it outlasts this search.
        if (Surrender && t.EarlySurrenderAce != 0)
            t.EarlySurrenderTen = -1;
        const bool cd = z.CDOn != 0;
        const bool softHand = !Surrender && z.TableSet == "SD";
        int32_t total = cd ? z.CD1 + z.CD2 : z.iPlayer;
        // Compositions: hard doubles 2 + (total - 2) .. (total - 2) + 2, surrenders 10 + (total - 10)
        // downwards; a total whose compositions need cards outside 2..10 is not searched.
        int32_t count = 1;
        // Hard total 11 gives 8 compositions, 2+9 to 9+2, so unequal cards occur in both orders.
        // Surrender total 16 gives 5, 10+6 to 6+10, or 4 when the pair of eights is left out.
        if (!cd && !softHand)
            count = Surrender ? 21 - total - (z.On88 != 0 || z.On77 != 0 ? 1 : 0) : total - 3;
        if (!cd && (Surrender ? total < 12 || total > 20 : softHand ? total < 2 || total > 11 : total < 4 || total > 12))
            return;
        // Outside hole-card play: the hole-card codes name the dealer's two cards, not his up card.
        seventeenVsAce = Surrender && !f.holeMode && play::IsReversedSurrender(total, z.iDealer);

        // BeginSearch has to come before the span below, which reads its CutCardPos. ApplyPreset
        // overwrites passes and precision, so the scalings have to follow it.
        BeginSearch(f, 3);
        ApplyPreset(f, kFramePresets);
        if (!Surrender && f.holeMode)
            s.SearchPasses = CLngClamped(s.SearchPasses / 3.0 * 2);
        if (f.tenTag == 0) {
            s.SearchPasses = CLngClamped(s.SearchPasses / 4.0);
            s.SearchPrecision /= 4;
        } else if (f.tenTag < -1) {
            s.SearchPrecision *= Surrender ? 1.5f : 1.6f;
        }
        const double span = std::max(s.CutCardPos - f.startCard, 1);
        const int32_t reps = Surrender ? 1 : 3;
        // Dividing by span and count keeps the sampled positions of a pass about level, whatever
        // the shoe depth or total. Precision 1.1, a span of 200 and 8 compositions give about 8903
        // shoes each, or about 2968 in each of the three repetitions of a double.
        const int32_t shoes = Surrender ? CLngClamped(s.SearchPrecision * 12950000.0 / span / count)
                                        : CLngClamped(CLngClamped(s.SearchPrecision * 12950000.0 / span / count) / 3.0);
        PassRules rules;
        rules.weightGuard = false;
        if (!Surrender)
            rules.edgeStopFrom = 9;
        PassState ps;
        shoeCounter = 0;
        bool ended = false;
        for (int32_t pass = 1; pass <= s.SearchPasses && !ended; ++pass) {
            RefillPositions(f);
            for (int32_t rep = 1; rep <= reps; ++rep)
                for (int32_t k = 1; k <= count; ++k) {
                    // F matters only in hole-card play, where it picks the up card for the
                    // dealer's code. It runs on through the repetitions, 0 to 23 for 8
                    // compositions, so the first composition of dealer code 8 meets F 0, 8 and 16
                    // and so up cards 2, 4 and 3.
                    const int32_t F = Surrender ? k - 1 : k + (rep - 1) * count - 1;
                    MakeComposition(k, F, total, softHand);
                    // An abort leaves here without reaching Finish, so iIndex and the table cell
                    // keep their earlier values.
                    if (!PlayComposition(shoes))
                        return;
                    // A surrender has a fixed result, half a bet lost, so its sum follows from the
                    // sample count at -5 tenths of a bet each. This needs Samples before
                    // AddTallies clears it.
                    if (Surrender)
                        for (size_t r = kIndexFirstRow; r <= kIndexLastRow; ++r)
                            s.Sum1[r] = -5 * s.Samples[r];
                    for (size_t r = kIndexFirstRow; r <= kIndexLastRow; ++r) {
                        // Push weights use the scale of sumWeight, 4 times the composition weight
                        // per hand, so their quotient is the share of pushes. They must be taken
                        // before AddTallies wipes the push counts.
                        s.PushWeight1[r] += static_cast<double>(s.Push1[r]) * 4 * comp.weight;
                        s.PushWeight2[r] += static_cast<double>(s.Push2[r]) * 4 * comp.weight;
                    }
                    // Tallies are in tenths of a bet. A won double adds 20 * 0.2 = 4 against a
                    // weight of 4, so Ev1 is 1 for two bets won: the averages are in units of two
                    // bets, and RowFigures doubles them back for the risk-averse comparison.
                    AddTallies(f, comp.weight * 0.2, comp.weight * 0.2, comp.weight * 4);
                    z.Yield();
                }
            Scan(ps);
            z.AdVan = s.RowDiff[kIndexPivotRow];
            if (!Surrender && f.sumWeight[kIndexPivotRow] > 0) {
                z.AdVan1 = static_cast<float>(Ev1(f, kIndexPivotRow));
                z.AdVan2 = static_cast<float>(Ev2(f, kIndexPivotRow));
            }
            if (ps.RowIdx < 0)
                ps.RowIdx = kIndexPivotRow;
            ended = FinishPass(f, ps, rules, pass);
        }
        Finish(ps);
    }

private:
    void MakeComposition(int32_t k, int32_t F, int32_t total, bool softHand)
    {
        ZrG& z = f.z;
        comp.up = z.iDealer;
        comp.hole = 0;
        if (f.holeMode)
            SplitDealerCode(z.iDealer, F, comp.up, comp.hole);
        comp.base = CellBase(f.holeMode, comp.up, comp.hole);
        if (z.CDOn != 0) {
            comp.c1 = std::clamp(z.CD1, 1, 10);
            comp.c2 = std::clamp(z.CD2, 1, 10);
        } else if (Surrender) {
            // The jumps step over a pair that is split rather than surrendered. With On77 set,
            // total 14 uses first cards 10, 9, 8, 6, 5 and 4, missing 7+7.
            comp.c1 = 11 - k - (k >= 3 && z.On88 != 0 ? 1 : 0) - (k >= 4 && z.On77 != 0 ? 1 : 0);
            comp.c2 = total - comp.c1;
        } else {
            comp.c1 = softHand ? 1 : k + 1;
            comp.c2 = total - comp.c1;
        }
        comp.total = comp.c1 + comp.c2;
        s.Comp = x.ShoeComposition;
        auto take = [&](int32_t v) { --s.Comp[static_cast<size_t>(std::clamp(v, 1, 10))]; };
        take(comp.c1);
        take(comp.c2);
        take(comp.up);
        if (f.holeMode)
            take(comp.hole);
        bool short_ = false;
        for (int32_t n : s.Comp)
            short_ = short_ || n < 0;
        // The weight uses the counts left after all the known cards are taken out. With 24 of each
        // low value, 5+6 against a 6 weighs 23 * 22 * 22 = 11132. A composition the shoe cannot
        // supply weighs 0 and so adds nothing to the weighted sums.
        comp.weight = short_ ? 0.0
                             : static_cast<double>(s.Comp[static_cast<size_t>(comp.c1)]) *
                                   s.Comp[static_cast<size_t>(comp.c2)] * s.Comp[static_cast<size_t>(comp.up)];
        for (int32_t& n : s.Comp)
            n = std::max(n, 0);
        // The 70 matches the running count base that BeginSearch puts in CountPivot. A known hole
        // card is left out of the count although it has been taken from the shoe.
        rc0 = f.irc + f.tag[static_cast<size_t>(comp.up)] + f.tag[static_cast<size_t>(comp.c1)] +
              f.tag[static_cast<size_t>(comp.c2)] + 70;
        last = FillShoe(f, 4, s.Comp);
    }

    // n shuffled shoes of the current composition; false when the search must stop.
    bool PlayComposition(int32_t n)
    {
        ZrG& z = f.z;
        const SetupTables& t = z.tables;
        const int16_t* shoe = f.shoe;
        const int32_t up = comp.up, base = comp.base, c1 = comp.c1, T = comp.total;
        const int32_t end = std::min(s.CutCardPos, last);
        // Slots 1 to 3 stand for the up card and the two player cards, so the shoe is filled from
        // slot 4 and the first sampled position moves up by three as well.
        const int32_t firstSample = f.startCard + 3;
        const int32_t column = f.burn - 1;
        const bool noHole = t.NoHoleCard != 0;
        const bool early10 = t.EarlySurrenderTen != 0, earlyAce = t.EarlySurrenderAce != 0;
        const bool softStart = c1 == 1 || comp.c2 == 1;
        const bool blackjackHand = softStart && c1 + comp.c2 == 11;
        const bool splitPair = Surrender && c1 == comp.c2 && (c1 == 8 || c1 == 7);
        const int32_t stake = splitPair ? 2 : 1;
        for (int32_t shoeNo = 0; shoeNo < n; ++shoeNo) {
            ShuffleShoe(f.shoe, f.positions, RandomOffset(f, 15420.0f), 4, last, 3);
            int32_t rc = rc0;
            for (int32_t p = 4; p <= end; ++p) {
                const int32_t card = shoe[p];
                if (p >= firstSample) {
                    // The row is read before the tag of the card at p is added, because outside
                    // hole-card play that card is the dealer's hole card, which the player has not
                    // seen. Frozen rows cost no play.
                    const int32_t row = PositionRow(f, ClampRC(rc), p + column, 110);
                    if (row >= 0 && s.RowFrozen[static_cast<size_t>(row)] == 0) {
                        const size_t r = static_cast<size_t>(row);
                        const int32_t hole = f.holeMode ? comp.hole : card;
                        const bool aceTen = up == 1 && hole == 10, tenAce = up == 10 && hole == 1;
                        bool dealerBJ = false;
                        int32_t pos = p + 1;
                        int32_t dealer;
                        if (aceTen || tenAce) {
                            // Against a dealer blackjack the decision exists only under early
                            // surrender for that up card, or for a double when the dealer takes no
                            // hole card. Otherwise the hand is over before it can be made and must
                            // not count as a sample.
                            const bool played = Surrender ? (aceTen ? earlyAce : early10) : noHole;
                            if (!played) {
                                // The continue jumps past the count update at the end of the loop,
                                // so the tag has to be added here or the count would drift for the
                                // rest of the shoe.
                                rc += f.tag[static_cast<size_t>(card)];
                                continue;
                            }
                            dealerBJ = true;
                            dealer = 21;
                        } else {
                            dealer = DealerTotal(shoe, pos, up, hole, f.softLimit);
                        }
                        // A blackjack is passed on as 21, so ties must lose for it to beat a
                        // player's ordinary 21.
                        const bool tieLoses = f.tiesLose || dealerBJ;
                        const int32_t e = row + f.rcOffset;
                        if constexpr (Surrender) {
                            // A split pair is played as one hand from a single card and its result
                            // is counted twice: a win at 8+8 takes 20 from Sum2Neg instead of 10.
                            // That sum is held negated, and AddTallies subtracts it.
                            const int32_t start = splitPair ? c1 : T;
                            const int32_t played =
                                PlayOn(shoe, pos, f.hardStand, f.softStand, base, start, false, e);
                            const int32_t v = Versus(played, dealer, tieLoses);
                            s.Sum2Neg[r] -= 10 * stake * v;
                            if (v == 0)
                                s.Push2[r] += stake;
                        } else {
                            // Doubled: exactly one card.
                            const int32_t c = shoe[pos];
                            // The card is read without moving pos, so that playing on gets the
                            // same one and the two plays differ less by luck. Ace and six with a 3
                            // make 10, raised to 20; hard 11 with an ace stays 12.
                            int32_t doubled = T + c;
                            if ((c == 1 || softStart) && doubled < 12)
                                doubled += 10;
                            const int32_t vd = Versus(doubled, dealer, tieLoses);
                            s.Sum1[r] += 20 * vd;
                            if (vd == 0)
                                ++s.Push1[r];
                            // Not doubled: a two-card 21 is a blackjack; a soft hand decides
                            // from its two cards, a hard one takes the same card and plays on.
                            int32_t vp;
                            if (blackjackHand) {
                                // A blackjack pays 15 tenths, and a dealer blackjack ties it
                                // despite tieLoses, which is why this hand does not go through
                                // Versus.
                                vp = dealerBJ ? 0 : 15;
                                s.Sum2Neg[r] -= vp;
                            } else {
                                int32_t sum = T;
                                bool ace = true;
                                if (!softStart) {
                                    // Here pos moves on, since the hard hand has now used the
                                    // card. A soft hand leaves it in place for PlayOn to draw if
                                    // the tables say hit.
                                    sum = T + shoe[pos++];
                                    ace = c == 1;
                                }
                                const int32_t played = PlayOn(shoe, pos, f.hardStand, f.softStand, base, sum, ace, e);
                                vp = Versus(played, dealer, tieLoses);
                                s.Sum2Neg[r] -= 10 * vp;
                            }
                            if (vp == 0)
                                ++s.Push2[r];
                        }
                        ++s.Samples[r];
                    }
                }
                rc += f.tag[static_cast<size_t>(card)];
            }
            // The counter runs on across compositions, so the yield comes every 10001 shoes even
            // when each composition plays only a few.
            if (++shoeCounter > 10000) {
                shoeCounter = 0;
                if (YieldAborted(z))
                    return false;
            }
        }
        return true;
    }

    // The difference of the two plays at a row, plain or risk-averse; false when the row
    // cannot be weighed.
    bool RowFigures(int32_t row, double& diff, bool& wins) const
    {
        // The row must have a positive weight, since it is a divisor. Scan ensures this through
        // Qualifies, and Finish tests the weight before calling.
        const size_t r = static_cast<size_t>(row);
        const double w = f.sumWeight[r];
        const double e1 = f.sumWin1[r] / w, e2 = f.sumWin2[r] / w;
        if (x.RAOn == 0) {
            diff = e1 - e2;
            wins = Surrender ? f.sumWin1[r] > f.sumWin2[r] : diff > 0.001;
            return true;
        }
        if (x.RAVariance[r] == 0)
            return false;
        const double k = 0.01 / x.RiskAversionRatio;
        const double risk = x.RAAdvantage[r] / x.RAVariance[r];
        double d, h;
        // Only playing on carries a risk charge: a surrender loses exactly half a bet, so d is
        // -0.5 in every weighed row.
        if (Surrender) {
            const double a = (w - s.PushWeight2[r]) * 0.25 / (seventeenVsAce ? 2 * w : w);
            d = 2 * e1;
            h = 2 * e2 - k * (a / 2) * risk;
        } else {
            // The factor 4 in a is the square of the doubled stake. With 8% pushes in both plays a
            // is 3.68 and b is 0.92, so risk counts four times as much against the double.
            const double a = (w - s.PushWeight1[r]) * 2 / (w / 2);
            const double b = (w - s.PushWeight2[r]) / w;
            d = 2 * e1 - k * (a / 2) * risk;
            h = 2 * e2 - k * (b / 2) * risk;
        }
        diff = d - h;
        wins = h < d;
        return true;
    }

    void Scan(PassState& ps)
    {
        ps.StartScan();
        const int32_t lowest = seventeenVsAce ? 3 : kIndexFirstRow;
        // The scan goes on after a win, so RowIdx ends at the lowest winning row, even if a row
        // above it loses, and LowRow at the lowest row that could be weighed. Rows passed over
        // keep their earlier RowDiff.
        for (int32_t row = kIndexLastRow; row >= lowest; --row) {
            const size_t r = static_cast<size_t>(row);
            if (!Qualifies(f, ps, row) || std::fabs(f.sumWin1[r] / f.sumWeight[r]) <= 0.002)
                continue;
            double diff;
            bool wins;
            if (!RowFigures(row, diff, wins))
                continue;
            s.RowDiff[r] = static_cast<float>(diff);
            if (seventeenVsAce) {
                // 17 against an ace: the highest row where surrendering still wins.
                if (wins) {
                    ps.RowIdx = row;
                    ps.LowRow = row - 1;
                    break;
                }
                ps.LowRow = row;
                continue;
            }
            ps.LowRow = row;
            if (wins)
                ps.RowIdx = row;
        }
        if (ps.RowIdx == kIndexLastRow)
            ps.RowIdx = ps.LowRow = ps.FirstRow;
    }

    void Finish(const PassState& ps)
    {
        ZrG& z = f.z;
        int32_t row = ps.PrevRow < 0 ? kIndexPivotRow : ps.PrevRow;
        const auto& D = s.RowDiff;
        if constexpr (Surrender) {
            // RowDiff starts at 0 and Scan writes only weighed rows, so two zeros beyond the
            // result mean nothing was measured there, and the result is moved to the edge.
            if (row < kIndexPivotRow && D[static_cast<size_t>(row - 1)] == 0 && D[static_cast<size_t>(row - 2)] == 0)
                row = kIndexFirstRow;
            if (row > kIndexPivotRow && D[static_cast<size_t>(row + 1)] == 0 && D[static_cast<size_t>(row + 2)] == 0)
                row = kIndexLastRow;
            if (seventeenVsAce) {
                // In this case surrender wins at low counts, so the two edge rows trade meanings.
                // Row 3 is the lowest that Scan visits here and also counts as an edge. Inner rows
                // drop by one: 45 becomes 44, an index of 4.
                row = row == kIndexLastRow ? kIndexFirstRow : row == kIndexFirstRow ? kIndexLastRow : row;
                if (row == 3)
                    row = kIndexLastRow;
                if (row != kIndexFirstRow && row != kIndexLastRow)
                    --row;
            }
        } else {
            // An edge row when the neighbour beyond the result agrees with the far side.
            double diff;
            bool wins;
            if (row < kIndexPivotRow) {
                // The weight test comes first because RowFigures divides by it. If doubling still
                // wins one row below, no lower bound was found and the double is taken at all
                // counts.
                if (f.sumWeight[static_cast<size_t>(row - 1)] <= 0 || (RowFigures(row - 1, diff, wins) && diff > 0.001))
                    row = kIndexFirstRow;
            } else if (row > kIndexPivotRow) {
                if (f.sumWeight[static_cast<size_t>(row + 1)] <= 0 || (RowFigures(row + 1, diff, wins) && diff < 0))
                    row = kIndexLastRow;
            }
        }
        z.iIndex = row - kIndexPivotRow;

        // Later searches of the run play a double by the index just found. A surrender is left to
        // them as taken at every count or at none: at every count only for a count whose ten tag
        // is 0 where surrendering wins at a count of zero. A pair of eights or sevens searched as
        // given cards has surrender cells of its own.
        if constexpr (Surrender) {
            // The cell holds only always or never; the count itself is returned through iIndex
            // alone.
            int32_t cell = comp.base + comp.total;
            if (z.CDOn != 0 && comp.c1 == comp.c2 && (comp.c1 == 8 || comp.c1 == 7))
                cell = comp.base + (comp.c1 == 8 ? 10 : 9);
            f.surrender[cell] = f.tenTag == 0 && z.AdVan > 0 ? kAlwaysCode : kNeverCode;
        } else {
            int16_t* table = z.TableSet == "SD" ? f.softDouble : f.hardDouble;
            table[comp.base + comp.total] = FoundCode(f, row, z.AdVan >= 0);
        }
    }

    Frame f;
    IndexSearch& s;
    const IndexSettings& x;
    Composition comp;
    // MakeComposition sets both for PlayComposition: the count before the first shuffled card, and
    // the last filled shoe slot.
    int32_t rc0 = 0, last = 0;
    int32_t shoeCounter = 0;
    bool seventeenVsAce = false;
};

} // namespace

void ZrG::DoIndexDouble()
{
    if constexpr (kIndexGenBuild)
        CompositionSearch<false>(*this).Run();
}

void ZrG::DoIndexSurr()
{
    if constexpr (kIndexGenBuild)
        CompositionSearch<true>(*this).Run();
}

} // namespace kel
