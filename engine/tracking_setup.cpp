// Build 5's set-up, on top of the multi-seat set-up: card identities and the "Cut at %" position,
// the custom rules, the hand-shuffle procedure and its settings, the tracking player's seat and
// the play zones' settings; per seat the suit tags of a red/black count; for the tracking seat
// its true-count tables with and without a play zone.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "base/vbnum.h"
#include "engine/zrg.h"
#include "inputs/shuffle/steps.h"
#include "records/customamounts.h"

namespace kel {

namespace {

// Main configuration record.
constexpr size_t kSpSimType = 3717;
constexpr size_t kSpRuleCardCount = 5457, kSpRuleHandTotal = 5489, kSpRuleSuits = 5521;  // + 2r
constexpr size_t kSpRuleOn = 5745, kSpRuleSplitHands = 5777, kSpRuleMustWin = 5809;
constexpr size_t kSpRuleDoubledHands = 5841, kSpRuleAceAsOne = 5873;
constexpr size_t kSpRulePayVariable = 5905, kSpRulePayFixed = 5969, kSpRuleCount = 6033;  // + 4r
constexpr size_t kSpRuleSideBet = 6097;
constexpr size_t kSpShuffleNumber = 6227, kSpMatchUneven = 6231, kSpPickupFromFirst = 6233;
constexpr size_t kSpDealerPickupInOrder = 6235, kSpGrabMode = 6237, kSpCutOption = 6239;
constexpr size_t kSpCutPercent = 6241, kSpShufflesBeforeNewDecks = 6243;
constexpr size_t kSpFirstTwoCardsOnly = 7699, kSpRuleBelowCount = 7701;
constexpr size_t kSpZoneCard = 8273, kSpZoneError = 8297;     // + 12 panel + 2 row
constexpr size_t kSpTrackStart1 = 8321, kSpTrackLength1 = 8323;
constexpr size_t kSpTrackStartError = 8327, kSpTrackLengthError = 8329;
constexpr size_t kSpZoneMult = 8333, kSpZoneAdd = 8501;       // + 84 panel + 4 row
constexpr size_t kSpZoneBet = 8669;                           // + 42 panel + 2 row
constexpr size_t kSpZoneRows = 8753, kSpNeutralCount = 8761, kSpTrackPlayer = 8763;
constexpr size_t kSpZoneMode = 8765, kSpZoneSkip = 8771, kSpZonePlayStrategy = 8777;  // + 2 panel
constexpr size_t kSpTrackStart2 = 10587, kSpTrackLength2 = 10589;
constexpr size_t kSpCutChance = 10595, kSpCutChanceHigh = 10597, kSpCutChanceFrom = 10599;
constexpr size_t kSpSideBetsMerged = 10601;
constexpr size_t kSpRuleDealerCardCount = 10603, kSpRuleDealerTotal = 10635, kSpRuleDealerSuits = 10667;
constexpr size_t kSpRulePlayerCards = 10731, kSpRuleDealerCards = 10923;  // + 32 d + 2r
constexpr size_t kSpRuleUpCard = 11115, kSpRuleDownCard = 11147, kSpRuleAutoWin = 11179;
constexpr size_t kSpZoneStatsFilter = 11235;
// Seat set-up record.
constexpr size_t kSsRiffleEnd = 2372;  // + 2d, d = 0..3

constexpr int16_t kSimRealShuffle = 4;
constexpr int16_t kCutByTracking = 4;

int32_t Flag(bool on) { return on ? -1 : 0; }

} // namespace

bool ZrG::SetUpTracking()
{
    // Nothing of an earlier run stays: not its procedure, its zone tables nor its shoe.
    std::destroy_at(&track);
    std::construct_at(&track);
    std::destroy_at(&trackState);
    std::construct_at(&trackState);
    TrackingSetup& k = track;
    SimConfig& c = config;
    const int32_t N = c.ShoeSize;

    k.CutOption = sp.i16(kSpCutOption);
    k.TrackingOn = Flag(k.CutOption == kCutByTracking);
    // The play zones' strategies take the seat's further table sets, so none are left for hole
    // carding, which the multi-seat loop does not play.
    if (k.TrackingOn != 0)
        c.HoleCarding = 0;

    // Card identities of the shoe in rank order: the suits cycle fastest, running on from one
    // value to the next; the tens start the suits again and run through ten, jack, queen, king.
    int32_t o = -13, rank = 0;
    bool tens = false;
    for (int32_t p = 1; p <= N; ++p) {
        const int v = shoe.ShoeCards[static_cast<size_t>(p)];
        if (v == 10 && !tens) {
            tens = true;
            o = -13;
        }
        o += 13;
        if (o > 40) {
            o = 0;
            if (tens && ++rank == 4)
                rank = 0;
        }
        const int id = (tens ? 10 + rank : v) + o;
        k.OrderedIds[static_cast<size_t>(p)] = static_cast<int16_t>(id);
        ++k.IdCounts[static_cast<size_t>(id)];
        k.ShoeIdSum = static_cast<int16_t>(k.ShoeIdSum + id);
    }
    trackState.CardId = k.OrderedIds;
    for (int i = 1; i <= 416; ++i)
        k.CardIdValue[static_cast<size_t>(i)] = static_cast<int16_t>(CardValue((i - 1) % kCardIds + 1));
    k.CutPercentPos = std::clamp<int32_t>(CIntClamped(N * static_cast<double>(sp.i16(kSpCutPercent)) / 100.0), 0, N);

    // Custom rules.
    auto& rules = k.Rules;
    for (size_t r = 0; r < kCustomRules; ++r) {
        CustomRule& u = rules[r];
        u.on = sp.i16(kSpRuleOn, r) != 0;
        u.cardCount = sp.i16(kSpRuleCardCount, r);
        u.handTotal = sp.i16(kSpRuleHandTotal, r);
        u.suits = sp.i16(kSpRuleSuits, r);
        u.splitHands = sp.i16(kSpRuleSplitHands, r) != 0;
        u.mustWin = sp.i16(kSpRuleMustWin, r) != 0;
        u.doubledHands = sp.i16(kSpRuleDoubledHands, r) != 0;
        u.aceAsOne = sp.i16(kSpRuleAceAsOne, r) != 0;
        u.payVariable = sp.i32(kSpRulePayVariable, r);
        u.payFixed = sp.i32(kSpRulePayFixed, r);
        u.count = sp.i32(kSpRuleCount, r);
        u.sideBet = sp.i32(kSpRuleSideBet, r);
        u.belowCount = sp.i16(kSpRuleBelowCount, r) != 0;
        u.dealerCardCount = sp.i16(kSpRuleDealerCardCount, r);
        u.dealerTotal = sp.i16(kSpRuleDealerTotal, r);
        u.dealerSuits = sp.i16(kSpRuleDealerSuits, r);
        for (size_t d = 0; d < 6; ++d) {
            u.playerCards[d] = sp.i16(kSpRulePlayerCards + 32 * d, r);
            u.dealerCards[d] = sp.i16(kSpRuleDealerCards + 32 * d, r);
        }
        u.upCard = sp.i16(kSpRuleUpCard, r);
        u.downCard = sp.i16(kSpRuleDownCard, r);
        u.autoWin = sp.i16(kSpRuleAutoWin, r) != 0;
        if (u.on) {
            k.CustOn = -1;
            if (u.suits != 0 || u.dealerSuits != 0)
                k.CustSuited = -1;
        }
    }
    // An amount beyond what a round and the run's sums carry exactly is refused, not played.
    if (const std::string no = CustomAmountRefusal(sp); !no.empty())
        return Fail(no);
    k.FirstTwoCardsOnly = sp.i16(kSpFirstTwoCardsOnly) != 0;
    k.SideBetsMerged = sp.i16(kSpSideBetsMerged) == -1;

    // The hand shuffle: its procedure is read only for the Real Shuffle simulator.
    k.RealShuffleOn = Flag(sp.i16(kSpSimType) == kSimRealShuffle);
    k.Shuffle.precision = sp.i16(kSpGrabMode);
    k.Shuffle.matchUnevenGrabs = sp.i16(kSpMatchUneven);
    for (size_t d = 0; d < 4; ++d)
        k.Shuffle.riffleEndPercent[d] = ss.i16(kSsRiffleEnd, d);
    // More hand shuffles than a run can make mean "never new decks"; held where the count cannot
    // overflow.
    k.ShufflesBeforeNewDecks = std::clamp(sp.i32(kSpShufflesBeforeNewDecks), 0, 1'000'000'000);
    k.PickupFromFirstSeat = sp.i16(kSpPickupFromFirst);
    k.DealerPickupInOrder = sp.i16(kSpDealerPickupInOrder);
    if (k.RealShuffleOn != 0) {
        const fs::path folder = Path.empty() ? fs::path(".") : fs::path(Path);
        const int32_t n = sp.i32(kSpShuffleNumber);
        if (Status s = ReadShuffleFile(ShufflePath(folder, n), k.Procedure); !s)
            return Fail("The shuffle procedure " + ShuffleFileName(n) + " cannot be read: " + s.message());
        bool steps = false;
        for (int i = ShuffleRecord::kFirstStep; i <= ShuffleRecord::kLastStep && !steps; ++i)
            steps = !IsEmptyStep(k.Procedure.StepKind(i));
        if (!steps)
            return Fail("The shuffle procedure " + ShuffleFileName(n) + " has no steps.");
        if (k.Shuffle.precision < PrecisionAsDefined || k.Shuffle.precision > PrecisionExact)
            return Fail("The shuffle precision must be \"as Defined\", \"Sloppy\" or \"Exact\".");
    }

    // The tracking player (1-based in the window, stored as (player - 1) x 10) tracks from his
    // first seat.
    const auto player = static_cast<int32_t>(RoundHalfEven(sp.i16(kSpTrackPlayer) / 10.0));
    for (int s = 0; s < multi.NumSeats; ++s)
        if (multi.SeatPlayer[static_cast<size_t>(s)] == player && multi.SeatIsMultiHand[static_cast<size_t>(s)] == 0) {
            k.TrackSeat = s;
            break;
        }
    if (k.TrackingOn != 0 && k.TrackSeat < 0)
        return Fail("The tracking player (Player " + std::to_string(player + 1) + ") plays no hand at the table.");

    for (size_t p = 0; p < 2; ++p) {
        ZonePanelSettings& z = k.Panel[p];
        z.mode = sp.i16(kSpZoneMode, p);
        z.skip = sp.i16(kSpZoneSkip, p);
        z.rows = std::clamp<int16_t>(sp.i16(kSpZoneRows, p), 1, kZoneRows);
        for (size_t row = 0; row < kZoneRowCount; ++row) {
            z.card[row] = sp.i16(kSpZoneCard + 12 * p, row);
            z.error[row] = sp.i16(kSpZoneError + 12 * p, row);
        }
        for (size_t row = 0; row < kZoneRows; ++row) {
            z.mult[row] = sp.f32(kSpZoneMult + 84 * p, row);
            z.add[row] = sp.f32(kSpZoneAdd + 84 * p, row);
            z.bet[row] = sp.i16(kSpZoneBet + 42 * p, row);
        }
        k.ZonePlayStrategy[p] = sp.i16(kSpZonePlayStrategy, p);
    }
    k.TrackZoneStart = {sp.i16(kSpTrackStart1), sp.i16(kSpTrackStart2)};
    k.TrackZoneLength = {sp.i16(kSpTrackLength1), sp.i16(kSpTrackLength2)};
    k.TrackStartError = sp.i16(kSpTrackStartError);
    k.TrackLengthError = sp.i16(kSpTrackLengthError);
    k.NeutralCount = sp.i16(kSpNeutralCount);
    k.CutChance = sp.i16(kSpCutChance);
    k.CutChanceHigh = sp.i16(kSpCutChanceHigh);
    k.CutChanceFrom = sp.i16(kSpCutChanceFrom);
    k.ZoneStatsFilter = sp.i16(kSpZoneStatsFilter);
    zone = TrackingZone{};
    return true;
}

void ZrG::SetSuitTags(size_t seat, const LoadedStrategy& ls, bool doubledTags)
{
    // A red/black count: a card of the third or fourth suit counts its second tag instead of its
    // first; the loop adds the difference. Tags are tenths of a point.
    if (ls.strategy.RedBlack() == 0)
        return;
    for (size_t v = 1; v <= 10; ++v) {
        const double t1 = ls.StrategyTags[v], t2 = ls.StrategyTags2[v];
        int16_t& delta = track.SuitTagDelta[seat * 10 + v];
        if (t2 < 1000)
            delta = CIntClamped(t2 / 10 - t1 / 10);
        if (doubledTags)
            delta = CIntClamped(t2 / 5 - t1 / 5);
        track.SuitTagsOn = track.SuitTagsOn || delta != 0;
    }
}

void ZrG::BuildZoneTables()
{
    // The tracking seat's table as its set-up built it, then rebuilt with each panel's play zone
    // as a short shoe counted to its pseudo end, then restored. The seat's settings (`tables`,
    // `namtcd`) are still those of its own set-up.
    TrackingSetup& k = track;
    auto& tables3 = k.ZoneTCTables;
    tables3[0] = tables.TrueCountTable;
    const int32_t N = config.ShoeSize;
    for (size_t p = 0; p < 2; ++p) {
        const ZonePanelSettings& z = k.Panel[p];
        zone.ZoneStart = N + 1 - z.card[kZoneStartCard] + z.error[kZoneStartCard];
        zone.ZoneEnd = zone.ZoneStart + z.Value(kZoneLength) - 1;
        zone.ZonePseudoEnd = zone.ZoneStart + z.Value(kZonePseudoLength) - 1;
        TCTable(k.TrackSeat);
        tables3[p + 1] = tables.TrueCountTable;
    }
    zone.ZoneStart = zone.ZoneEnd = kNoZone;
    TCTable(k.TrackSeat);
    trackState.LoadedTCTable = 1;
}

} // namespace kel
