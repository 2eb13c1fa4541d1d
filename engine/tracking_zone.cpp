// Shuffle tracking in the round loop of build 5. At a hand shuffle the tracking seat counts the
// tracked stretches of the discard tray; a poor or a rich slug (by the panels' rules, and the
// chance that the tracker gets his cut) places the cut and the play zone of the new shoe and loads
// the zone's true-count table into the tracking seat. While the deal is inside the zone the
// tracking seat counts from the slug's count and bets and plays by the zone's strategies (a
// counting zone), or bets the panel's fixed bet (a fixed-bet zone). Rounds inside or outside the
// zones can be left out of the depth statistics.
//
// Only the tracking seat follows the zone: the zone tables are built from its own settings and
// loaded into its own true-count table; every other seat keeps the table of its own set-up.
#include <algorithm>
#include <cmath>

#include "base/vbnum.h"
#include "engine/multiseat_loop.h"

namespace kel {

namespace {

enum ZoneMode : int16_t { kZoneDisabled = 0, kZoneCounting = 1, kZoneFixedBets = 2 };

// The running count a counting zone may start the tracker on, either way: far beyond any count of
// an eight-deck shoe, well inside what the count's arithmetic holds.
constexpr float kZoneCountLimit = 32767.0f;

} // namespace

void MultiSeatLoop::SegmentCount()
{
    // Both stretches of the tray, each shifted by the errors, add into one count by the tracking
    // seat's tags (and suit tags). A stretch reaches no further than the cards in the tray.
    const TrackingSetup& k = z.track;
    TrackingState& ts = z.trackState;
    const int16_t* tags = seat[static_cast<size_t>(trackSeat)].tags;
    const int16_t* delta = k.SuitTagDelta.data() + 10 * trackSeat;
    const int32_t last = std::min(ts.DiscardCount, kTrayCapacity);
    for (size_t zn = 0; zn < 2; ++zn) {
        const int32_t from = std::max({k.TrackZoneStart[zn] + k.TrackStartError, 1, burn + 1});
        const int32_t to = std::min(k.TrackZoneStart[zn] + k.TrackZoneLength[zn] + k.TrackLengthError - 1, last);
        for (int32_t i = from; i <= to; ++i) {
            const int id = ts.DiscardTray[static_cast<size_t>(i)];
            const int c = k.CardIdValue[static_cast<size_t>(id)];
            ts.SegmentCount += tags[c] + (id > 26 ? delta[c] : 0);
        }
    }
}

namespace {

// The bet row a zone starts the tracking seat on: the first bet of its won table, a spread code
// (hands - 1) x 1000 + units taken as units x hands.
int32_t FirstBetRow(const SetupTables& t)
{
    int32_t bet = t.WonBetTable[BetCell(0, 1)];
    int hands = 1;
    while (bet > 1000 && hands < kMaxSeats) {
        bet -= 1000;
        ++hands;
    }
    return std::clamp(bet * hands, 0, kBetRows - 1);
}

} // namespace

void MultiSeatLoop::LoadZoneTable(int k)
{
    TrackingState& ts = z.trackState;
    if (ts.LoadedTCTable == k)
        return;
    if (trackSeat >= 0 && trackSeat < n)
        z.seatTables[static_cast<size_t>(trackSeat)].TrueCountTable = z.track.ZoneTCTables[static_cast<size_t>(k - 1)];
    ts.LoadedTCTable = k;
}

void MultiSeatLoop::ClearZone()
{
    TrackingState& ts = z.trackState;
    ts.ZonePanel = 0;
    ts.ZoneFixedBet = 0;
    z.zone.ZoneStart = z.zone.ZoneEnd = kNoZone;
    LoadZoneTable(1);
}

void MultiSeatLoop::ChooseZone()
{
    const TrackingSetup& k = z.track;
    TrackingState& ts = z.trackState;
    TrackingZone& zone = z.zone;
    const int32_t N = frame.s.N;
    const ZonePanelSettings& poor = k.Panel[0];
    const ZonePanelSettings& rich = k.Panel[1];
    const int32_t seg = ts.SegmentCount, neutral = k.NeutralCount;
    const bool poorSlug = seg >= neutral + poor.skip;
    const bool richSlug = seg < neutral - rich.skip;
    const int32_t poorDiff = seg - neutral, richDiff = neutral - seg;

    // Whether the tracker gets his cut; a sure chance draws nothing. Any other chance draws once,
    // 0 % included, so the draws after it stay where they are whatever the chance; a chance of
    // 0 % never gives the cut (a draw of exactly 0 included).
    auto getsCut = [&](int32_t d) {
        if (k.CutChance == 100)
            return true;
        const int16_t chance = d >= k.CutChanceFrom ? k.CutChanceHigh : k.CutChance;
        const float u = z.aux();
        return chance > 0 && u * 100.0f <= static_cast<float>(chance);
    };
    // The cut and the zone of a panel: "Start Card" counts from the back of the new shoe.
    auto place = [&](const ZonePanelSettings& p) {
        ts.CutCards = p.Value(kZoneCut);
        zone.ZoneStart = N - p.card[kZoneStartCard] + p.error[kZoneStartCard] + 1;
        zone.ZoneEnd = zone.ZoneStart + p.Value(kZoneLength) - 1;
    };
    // Rows of the panels' tables: the poor panel's first row is a difference of 0, the rich
    // panel's a difference of 1; the last row holds every larger difference.
    auto poorRow = [&](int32_t d) { return static_cast<size_t>(std::clamp(d, 0, poor.rows - 1)); };
    auto richRow = [&](int32_t d) { return static_cast<size_t>(std::clamp(d, 1, static_cast<int32_t>(rich.rows)) - 1); };

    ts.ZonePanel = 0;
    ts.ZoneFixedBet = 0;
    bool chosen = false;

    // Counting zones.
    bool poorMissed = false;
    if (poor.mode == kZoneCounting && poorSlug) {
        if (getsCut(poorDiff)) {
            ts.ZoneMult = ts.ZoneAdd = 0;
            place(poor);
            LoadZoneTable(2);
            ts.ZonePanel = 1;
            chosen = true;
        } else {
            poorMissed = true;
        }
    }
    if (!chosen && !poorMissed && rich.mode == kZoneCounting && richSlug && getsCut(richDiff)) {
        const size_t row = richRow(richDiff);
        ts.ZoneMult = rich.mult[row];
        ts.ZoneAdd = rich.add[row];
        place(rich);
        ts.ZoneAdjust = static_cast<float>(rich.Value(kZoneAdjustment)) / 100.0f;
        LoadZoneTable(3);
        ts.ZonePanel = 2;
        chosen = true;
    }
    if (!chosen) {
        zone.ZoneStart = zone.ZoneEnd = kNoZone;
        LoadZoneTable(1);
    }

    // Fixed-bet zones (a poor slug's whatever was chosen above). A row of no units still bets.
    poorMissed = false;
    if (poor.mode == kZoneFixedBets && poorSlug) {
        if (getsCut(poorDiff)) {
            ts.ZonePanel = 1;
            ts.ZoneFixedBet = std::max<int32_t>(poor.bet[poorRow(poorDiff)], 1);
            place(poor);
            chosen = true;
        } else {
            poorMissed = true;
        }
    }
    if (!chosen && !poorMissed && rich.mode == kZoneFixedBets && richSlug && getsCut(richDiff)) {
        ts.ZonePanel = 2;
        ts.ZoneFixedBet = std::max<int32_t>(rich.bet[richRow(richDiff)], 1);
        place(rich);
        chosen = true;
    }

    if (!chosen) {
        ts.CutCards = static_cast<int32_t>(RoundHalfEven(N * static_cast<double>(z.aux()) * 0.9));
        zone.ZoneStart = zone.ZoneEnd = kNoZone;
    }
    if (poor.mode == kZoneFixedBets || rich.mode == kZoneFixedBets)
        z.seats.LastBetRow[static_cast<size_t>(trackSeat)] = FirstBetRow(*seat[static_cast<size_t>(trackSeat)].t);
}

void MultiSeatLoop::ZoneRoundStart()
{
    // A counting zone, at every round start after the recount.
    TrackingState& ts = z.trackState;
    if (!trackingOn || ts.ZoneFixedBet != 0)
        return;
    TrackingZone& zone = z.zone;
    MultiSeatState& ms = z.seats;
    const auto s = static_cast<size_t>(trackSeat);
    if (cp_ >= zone.ZoneStart) {
        // In: the tracker counts from the slug's count (or from the panel's mix of it and his own).
        ts.ZoneKind = 2;
        ms.LastBetRow[s] = FirstBetRow(*seat[s].t);
        ts.PreZoneRC = ms.RC[s];
        if (ts.ZoneMult == 0 && ts.ZoneAdd == 0) {
            ms.RC[s] = ts.SegmentCount + 70;
        } else {
            const float m = -ts.ZoneMult, a = -ts.ZoneAdd;
            const float rc = static_cast<float>(ms.RC[s] - 70);
            // The panel's table takes any finite numbers: a count past what a shoe can hold goes
            // no further than that.
            float count = std::trunc(m * static_cast<float>(ts.SegmentCount) + a + rc * ts.ZoneAdjust);
            if (!(count > -kZoneCountLimit))
                count = -kZoneCountLimit;
            else if (count > kZoneCountLimit)
                count = kZoneCountLimit;
            ms.RC[s] = 70 + static_cast<int32_t>(count);
            ts.SegmentCount = ms.RC[s] - 70;
        }
        zone.ZoneStart = kNoZone;
    }
    if (cp_ > zone.ZoneEnd) {
        // Out: the count goes on from its value before the zone plus every card seen in it.
        ts.ZoneKind = 0;
        ms.LastBetRow[s] = FirstBetRow(*seat[s].t);
        ms.RC[s] += ts.PreZoneRC - 70 - ts.SegmentCount;
        zone.ZoneEnd = kNoZone;
    }
}

void MultiSeatLoop::ZoneFixedBet(int s, int32_t& bet)
{
    TrackingState& ts = z.trackState;
    if (s != trackSeat || !trackingOn || ts.ZoneFixedBet <= 0)
        return;
    TrackingZone& zone = z.zone;
    ts.ZoneKind = 0;
    if (cp_ >= zone.ZoneStart) {
        ts.ZoneKind = 1;
        bet = ts.ZoneFixedBet;
    }
    if (cp_ > zone.ZoneEnd) {
        ts.ZoneFixedBet = 0;
        ts.ZoneKind = 0;
        bet = seat[static_cast<size_t>(s)].t->WonBetTable[BetCell(0, 1)];
        zone.ZoneStart = zone.ZoneEnd = kNoZone;
    }
}

int32_t MultiSeatLoop::ZoneDepthRow(int s, int32_t depthRow)
{
    const int16_t filter = z.track.ZoneStatsFilter;
    if (!realShuffle || filter <= 0)
        return depthRow;
    const TrackingState& ts = z.trackState;
    const bool inZone = ts.ZoneKind != 0;
    bool keep = true;
    switch (filter) {
    case 1: keep = inZone && ts.ZonePanel == 1; break;
    case 2: keep = inZone && ts.ZonePanel == 2; break;
    case 3: keep = inZone && ts.ZonePanel != 0; break;
    case 4: keep = !inZone; break;
    default: break;
    }
    if (keep)
        return depthRow;
    if (!zoneLeftOut) {
        // Once per round: the whole table's count of the round moves to the last depth step.
        zoneLeftOut = true;
        DepthStats& dp = st.dp;
        const bool inCards = frame.s.depthInCards;
        const auto step = static_cast<size_t>(inCards ? std::clamp(roundStart / 13, 0, 79)
                                                      : std::clamp(z.round.RoundInShoe, 0, 79));
        --dp.zxstathndocc2[step];
        ++dp.zxstathndocc2[79];
        if (!inCards) {
            dp.zxstatcrddep[step] -= roundStart - 1;
            dp.zxstatcrddep[79] += roundStart - 1;
        }
    }
    return s * 80 + 79;
}

} // namespace kel
