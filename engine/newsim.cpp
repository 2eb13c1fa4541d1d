// Simulation set-up: after the configuration is loaded, decides the playing-table sets, loads
// every playing strategy involved and converts its index tables into the cell tables of the
// round loop, then the count tags, side counts, true-count table, rule restrictions, session and
// error settings, and the betting strategy.
#include <algorithm>
#include <memory>

#include "base/recordfile.h"
#include "base/vbnum.h"
#include "engine/compdep.h"
#include "engine/zrg.h"
#include "records/strategyfile.h"

namespace kel {

namespace {

// Main configuration record.
constexpr size_t kSpDecks = 1147;
constexpr size_t kSpNoAceSplits = 1159;
constexpr size_t kSpInsurance = 1160;
constexpr size_t kSpSurrender = 1161;
constexpr size_t kSpNoHoleCard = 1163;
constexpr size_t kSpPeek = 1164;
constexpr size_t kSpRoundsPerHour = 1348;
constexpr size_t kSpBetErrors = 1371;
constexpr size_t kSpPlayErrors = 1385;
constexpr size_t kSpHardDoubling = 3532;
constexpr size_t kSpSoftDoubling = 3534;
constexpr size_t kSpSoftDoubleHard = 3692;
constexpr size_t kSpPenetrationStarts = 3698;  // + 2k, k = 1..7
constexpr size_t kSpVantorFirstIndex = 3723;
constexpr size_t kSpSessionBankroll = 6247;
constexpr size_t kSpSessionTarget = 6251;
constexpr size_t kSpDealerErrorOn = 6259;
constexpr size_t kSpDealerErrorRate = 6279;
constexpr size_t kSpNoHoleSettlement = 7739;
constexpr size_t kSpExtendedRange = 7759;
constexpr size_t kSpEarlySurrenderAce = 7995;
constexpr size_t kSpStatsByPlainTC = 7997;
constexpr size_t kSpHeat1PlayStrategy = 8055;
constexpr size_t kSpHeat2PlayStrategy = 8063;
constexpr size_t kSpDealerPush22 = 8271;
constexpr size_t kSpHoleCardStrategies = 8881;

// Seat set-up record (seat 0's entries).
constexpr size_t kSsRuleDas = 420, kSsMultiDeck = 434, kSsRuleH17 = 448, kSsRuleNoHole = 462;
constexpr size_t kSsAceAdjust = 476;
constexpr size_t kSsIndexUpper = 504;
constexpr size_t kSsTCDivision = 546;
constexpr size_t kSsPlayStrategy = 560;
constexpr size_t kSsSpecifiedTables = 1088;
constexpr size_t kSsHalfPoints = 1365;
constexpr size_t kSsDoroZuru = 1372;
constexpr size_t kSsDeckEstimate = 1400;
constexpr size_t kSsIndexLower = 1444;
constexpr size_t kSsIndexRangeOn = 1458;
constexpr size_t kSsLoaderMode = 1465;
constexpr size_t kSsSideCountStrategy = 1672;
constexpr size_t kSsInsuranceSideCount = 2134;
constexpr size_t kSsBetSideTags = 2190;  // + 14 v
constexpr size_t kSsBetSideInitial = 2358;

constexpr int32_t kNoThreshold = 999999999;
constexpr int kLastStartCard = 415;
constexpr int kUnusedStartCard = 9999;
constexpr int16_t kNeverCell = 9999;
constexpr int16_t kAlwaysCell = -9999;

int32_t Flag(bool on) { return on ? -1 : 0; }

int32_t SaturatingLong(long long v)
{
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// A count with separate red and black tags, in the builds whose shoe holds card values without
// suits (all but the tracking build, which adds each suit's own tag): each value counts the mean of
// its two tags, which is what a card of that value adds to the count on average and what the
// strategy's initial running count and pivot start from. A red seven count then gains two points
// a deck (its sevens a half point each) instead of counting the black sevens as red ones. The mean
// of two whole tags may be a half point, so such a count runs in half points, as a half-point count
// does.
bool MeanRedBlackTags(const StrategyRecord& s) { return !kTrackingBuild && s.RedBlack() != 0; }
bool HalfPointTags(const StrategyRecord& s) { return s.HalfPoints() != 0 || MeanRedBlackTags(s); }

} // namespace

void ZrG::IndexToColumn(int16_t& cell, int32_t& column)
{
    const SetupTables& t = tables;
    // Only a count index is held to the seat's index range. A fixed play (9999, -9999) and the
    // special codes stand for the same play whatever the range, so they are held to the widest
    // range instead: "never" stays beyond any count and "always" below every count.
    const bool countIndex = play::IsCountIndex(cell);
    switch (cell) {
    case 1003: cell = 13; break;
    case 1006: case 1007: cell = 15; break;
    case 1008: cell = 2; break;
    case 1009: case 10012: case 10014: cell = 99; break;
    case 10017: cell = -99; break;
    default: break;
    }
    int v = cell;
    if (v >= 1000 && v <= 1199) {
        column = 31000; // a code with no meaning in the cell tables
        return;
    }
    // Reversed ("while below") indexes pass the range as they are; the round loop knows them in
    // the index - 31500 encoding only, so the index + 31500 form is turned into it.
    int reversed;
    if (play::IsReversedIndex(v, &reversed)) {
        v = reversed - play::kReversedBase;
        cell = static_cast<int16_t>(v);
    } else {
        const int upper = countIndex ? t.IndexUpper : play::kNoRangeUpper;
        const int lower = countIndex ? t.IndexLower : play::kNoRangeLower;
        if (upper < v && v < play::kNever)
            cell = static_cast<int16_t>(v = upper);
        if (play::kAlways < v && v < lower)
            cell = static_cast<int16_t>(v = lower);
    }
    column = v + 40 + (t.RunningCountAsTrueCount != 0 ? 30 : 0);
}

bool ZrG::NewSim(const std::string& xx)
{
    // Every table of the set-up is rebuilt from nothing, so no earlier run on this object leaves
    // anything behind (another strategy's cells, a longer shoe's count columns, old marks).
    std::destroy_at(&tables);
    std::construct_at(&tables);

    // 1., 2.
    if constexpr (kMultiSeatBuild)
        return NewSimMultiSeat(xx);
    if (!PreSim(xx))
        return false;
    return SetUpSeat() && NewSim2() && SetUpTable();
}

bool ZrG::SetUpSeat()
{
    SetupTables& t = tables;
    const SimConfig& c = config;
    const fs::path folder = Path.empty() ? fs::path(".") : fs::path(Path);
    // The seat being set up keeps its own betting side count and count tags; every other entry
    // of the seat set-up record is its player's.
    const size_t seat = static_cast<size_t>(std::clamp(t.CurrentSeat, 0, 6));
    const size_t player = static_cast<size_t>(std::clamp<int>(c.SeatOrder[seat], 0, 6));

    // 3. Multi-depth strategies name their components in a strategy file of their own.
    const int32_t n = ss.i16(kSsPlayStrategy, player);
    const bool multiDepth = IsMultiDepthStrategyNumber(n);
    StrategyRecord md;
    int S = -1;
    if (multiDepth) {
        if (Status s = ReadRecord(StrategyPath(folder, static_cast<int16_t>(n)), 1, md); !s)
            return Fail(s.message());
        for (int j = 0; j <= 5; ++j)
            if (md.DepthStartCards(j) == kUnusedStartCard)
                S = j;
    }

    // 4.
    t.InsuranceTable.fill(9995);

    // 5. Sizes.
    int L = kPlaySetCells, C = 9;
    if (S > 0)
        t.MultiDepthPlay = -1;
    else
        S = 1;
    if (t.MultiDepthPlay == 0) {
        if (c.HeatOn != 0)
            S = 3;
        if (c.HoleCarding != 0) {
            S = 3;
            L = kHoleCardSetCells;
            C = 22;
        }
    } else {
        const int mode = md.DepthSwitchMode();
        if (mode == 1) {
            t.MultiDepthPlay = 0;
            t.BankrollPlayTiers = -1;
        } else if (mode == 2) {
            t.MultiDepthPlay = 0;
            t.MultiCardTables = -1;
        }
    }

    // 7. Components of the seat.
    std::array<int32_t, 6> component{};
    std::array<int32_t, 6> start{};
    int used = 1;
    component[0] = n;
    if (multiDepth) {
        for (int j = 0; j <= 5; ++j) {
            component[j] = md.DepthStrategies(j);
            start[j] = md.DepthStartCards(j);
            t.PlayTierThresholds[j] = md.DepthBankrolls(j);
        }
        // The components played, as the start checks count them; component 0 always plays.
        used = DepthComponentsPlayed(md);
        for (int j = 0; j <= 5; ++j)
            if (t.PlayTierThresholds[j] == 0)
                t.PlayTierThresholds[j] = kNoThreshold;
        // 9999 closes the list: later slots are unused, not "from card 415 on".
        for (int j = 1; j <= 5; ++j) {
            if (start[j] <= 0 || start[j] == kUnusedStartCard)
                continue;
            const int from = std::min(start[j], kLastStartCard);
            for (int p = from; p < kCardPositions; ++p) {
                t.DepthSetOffsets[p] = static_cast<int16_t>(kPlaySetCells * j);
                t.DepthSetNumbers[p] = static_cast<int16_t>(j);
                t.DepthInsOffsets[p] = static_cast<int16_t>(22 * j);
            }
        }
    } else if (c.HeatOn != 0 || c.HoleCarding != 0) {
        used = 3;
    }
    if constexpr (kTrackingBuild)
        if (track.TrackingOn != 0) {
            // Shuffle tracking: the seat's own strategy (a multi-strategy's first) and the two play
            // zones' strategies, whatever switching the seat's strategy asks for.
            t.MultiDepthPlay = t.BankrollPlayTiers = t.MultiCardTables = 0;
            S = used = 3;
        }
    // The tables hold every set used; a strategy that needs more sets than they hold is refused.
    S = std::clamp(std::max(S, used), 1, kMaxTableSets);
    used = std::min(used, S);
    if (const int fit = (kPlayCells - 1) / L; S > fit)
        return Fail("Playing strategy " + std::to_string(n) + " needs " + std::to_string(S) + " sets of playing tables" +
                    (L == kHoleCardSetCells ? " with hole carding" : "") + "; the tables hold " +
                    std::to_string(fit) + ". Choose a strategy with fewer components" +
                    (L == kHoleCardSetCells ? " or switch hole carding off." : "."));
    t.TableSets = S;
    t.SetCells = L;

    // 6. Defaults.
    for (int i = 1; i <= S * L; ++i) {
        t.SplitTable[i] = t.HardDoubleTable[i] = t.SoftDoubleTable[i] = t.SurrenderTable[i] = kNeverCell;
        t.HardHitTable[i] = t.HardHitPlainTable[i] = t.SoftHitTable[i] = kAlwaysCell;
    }

    // 8. Which table sets of a strategy apply.
    if (ss.i16(kSsSpecifiedTables, player) != 0) {
        t.TableDAS = ss.i16(kSsRuleDas, player);
        t.TableH17 = ss.i16(kSsRuleH17, player);
        t.TableNoHoleCard = ss.i16(kSsRuleNoHole, player);
        t.DeckClass = ss.i16(kSsMultiDeck, player) != 0 ? 6 : 1;
    } else {
        t.TableDAS = c.DoubleAfterSplit;
        t.TableH17 = c.DealerHitsSoft17;
        t.TableNoHoleCard = Flag(sp.byte(kSpNoHoleCard) == 1);
        t.DeckClass = Decks;
    }

    // 9.
    namtcd = ss.i16(kSsTCDivision, player);
    t.DeckEstimate = ss.i16(kSsDeckEstimate, player);
    t.IndexUpper = ss.i16(kSsIndexUpper, player);
    t.IndexLower = ss.i16(kSsIndexLower, player);
    t.LoaderMode = ss.i16(kSsLoaderMode, player);
    if (ss.ch(kSsIndexRangeOn + player) != 'Y') {
        t.IndexUpper = 99;
        t.IndexLower = -99;
    }

    const bool surrenderOffered =
        sp.byte(kSpSurrender) == 1 || sp.byte(kSpSurrender) == 3 || sp.i16(kSpEarlySurrenderAce) != 0;
    const bool doroZuru = ss.ch(kSsDoroZuru + player) == 'Y';

    // 10., 11. Load and convert every set.
    for (int s = 0; s < used; ++s) {
        const int o = s * L;
        int32_t strategy = component[s];
        if (!multiDepth && s > 0) {
            // A heat level that is off plays the seat's own strategy; its set is never used.
            strategy = component[0];
            if (c.Heat1On != 0 && s == 1)
                strategy = sp.i32(kSpHeat1PlayStrategy);
            if (c.Heat2On != 0 && s == 2)
                strategy = sp.i32(kSpHeat2PlayStrategy);
            if (c.HoleCarding != 0)
                strategy = sp.i16(kSpHoleCardStrategies + 2 * static_cast<size_t>(s - 1));
        }
        if constexpr (kTrackingBuild)
            if (track.TrackingOn != 0 && s > 0)
                strategy = track.ZonePlayStrategy[static_cast<size_t>(s - 1)];
        t.CurrentStrategy = strategy;
        if (!ccload())
            return false;
        const LoadedStrategy& ls = t.loaded;
        const bool halfPoints = HalfPointTags(ls.strategy);
        if (s == 0 || c.HoleCarding == 0) {
            t.RunningCountAsTrueCount = Flag(ls.CountBasis == 2);
            if (halfPoints && t.RunningCountAsTrueCount != 0) {
                t.RunningCountAsTrueCount = 0;
                t.HalfPointRC = -1;
            }
        }
        ss.setCh(kSsHalfPoints + player, halfPoints ? 'Y' : 'N');
        t.CountPivot = {ls.PivotCount + 70, ls.PivotCount + 40};
        t.HalfUnitCount = Flag(doroZuru || halfPoints);

        // Conversion of the working index tables into cells.
        const bool hole = c.HoleCarding != 0 && s >= 1;
        play::WorkingTables& idx = t.loaded.index;
        const int lastK = hole ? 22 : 9;
        for (int K = 0; K <= lastK; ++K) {
            const int u = hole ? K : (K < 9 ? K + 1 : 0);
            const int base = o + 30 * u;
            auto convert = [&](int kind, int row) {
                int32_t column = 0;
                IndexToColumn(idx.at(kind, row, K), column);
                return static_cast<int16_t>(column);
            };
            if (!hole) {
                for (int i = 0; i <= 7; ++i)
                    t.SoftHitTable[base + 9 - i] = convert(play::kSoftStand, i + 1);
                t.SoftHitTable[base + 1] = kNeverCell;
                for (int i = 0; i <= 9; ++i)
                    t.HardHitTable[base + 17 - i] = t.HardHitPlainTable[base + 17 - i] = convert(play::kHardStand, i);
                for (int cell = 2; cell <= 9; ++cell)
                    t.HardHitTable[base + cell] = t.HardHitPlainTable[base + cell] = kNeverCell;
                for (int i = 0; i <= 7; ++i)
                    t.SoftDoubleTable[base + 10 - i] = convert(play::kSoftDouble, i);
            } else {
                for (int i = 0; i <= 8; ++i)
                    t.SoftHitTable[base + 11 - i] = convert(play::kSoftStand, i);
                t.SoftHitTable[base + 2] = kNeverCell;
                for (int i = 0; i <= 9; ++i)
                    t.HardHitTable[base + 21 - i] = t.HardHitPlainTable[base + 21 - i] = convert(play::kHardStand, i);
                for (int cell = 2; cell <= 11; ++cell)
                    t.HardHitTable[base + cell] = t.HardHitPlainTable[base + cell] = kNeverCell;
                for (int i = 0; i <= 8; ++i)
                    t.SoftDoubleTable[base + 11 - i] = convert(play::kSoftDouble, i);
            }
            for (int i = 0; i <= 6; ++i)
                t.HardDoubleTable[base + 11 - i] = convert(play::kHardDouble, i);
            t.SplitTable[base + 1] = convert(play::kSplit, 0);
            for (int i = 1; i <= 9; ++i)
                t.SplitTable[base + 11 - i] = convert(play::kSplit, i);
            if (surrenderOffered)
                for (int i = 0; i <= 9; ++i)
                    t.SurrenderTable[base + 17 - i] = convert(play::kSurrender, i);
        }

        // 11.5.
        t.SurrenderFloor = surrenderOffered ? 3 : 99;
        t.EarlySurrenderTen = Flag(sp.byte(kSpSurrender) == 3);
        t.EarlySurrenderAce = sp.i16(kSpEarlySurrenderAce);

        // 11.6.
        CompDepInputs in;
        in.set = s;
        in.offset = o;
        in.runningCount = t.RunningCountAsTrueCount != 0;
        in.insuranceOffered = sp.byte(kSpInsurance) == 1;
        in.insuranceIndex = ls.InsuranceIndex;
        BuildCompDepTables(t, ls.strategy, in);
    }

    // 12. The strategy state is component 0's from here on.
    t.CurrentStrategy = component[0];
    if (!ccload())
        return false;
    const LoadedStrategy& ls = t.loaded;
    const bool halfPoints = HalfPointTags(ls.strategy);

    // 13. Count tags.
    for (int v = 1; v <= 10; ++v) {
        const int32_t tag = ls.StrategyTags[v];
        int16_t& dst = t.CountTags[seat * 10 + v];
        if (MeanRedBlackTags(ls.strategy)) {
            // The mean of the two tags (tenths), in half points.
            dst = CIntClamped(play::MeanRedBlackTag(tag, ls.StrategyTags2[v]) / 5.0);
        } else if (doroZuru || halfPoints)
            dst = CIntClamped(tag / 5.0);
        else if (tag < 1000)
            dst = CIntClamped(tag / 10.0);
    }
    if constexpr (kTrackingBuild)
        SetSuitTags(seat, ls, doroZuru || halfPoints);

    // 14. Initial running count.
    const int decks = std::clamp<int>(sp.byte(kSpDecks), 1, 8);
    long long irc = static_cast<long long>(ls.strategy.StartCounts(decks - 1)) + IRCAdjust;
    if (halfPoints)
        irc *= 2;
    t.InitialRunningCount = SaturatingLong(irc);

    // 15. A custom true-count table (which counts without a running-count mode use) must be
    // there and sound; the set-up never runs on an empty one.
    if (t.RunningCountAsTrueCount == 0 && t.HalfPointRC == 0 && !CheckCustomTCTable(t.CurrentSeat, configFile_))
        return false;
    TCTable(t.CurrentSeat);

    // 16. Side counts.
    if (const int16_t ace = ss.i16(kSsAceAdjust, player); ace != 0) {
        t.SideCountsOn = -1;
        t.AceAdjustment = ace;
        t.AceCountOn = -1;
    }
    if (ss.i16(kSsInsuranceSideCount, player) != 0) {
        t.SideCountsOn = -1;
        t.TenCountOn = -1;
    }
    for (int v = 1; v <= 10; ++v) {
        t.BettingSideTags[v] = CIntClamped(ss.i16(kSsBetSideTags + 14 * static_cast<size_t>(v), seat) / 10.0);
        if (t.BettingSideTags[v] != 0) {
            t.BettingSideCountOn = -1;
            t.SideCountsOn = -1;
        }
    }
    t.BettingSideTags[11] = ss.i16(kSsBetSideInitial, seat);

    // 17. Side-count strategy: per-cell multipliers of the side count.
    t.CurrentStrategy = ss.i16(kSsSideCountStrategy, player);
    if (t.CurrentStrategy >= 1 && t.RunningCountAsTrueCount == 0) {
        t.SideCountAOn = t.SideCountsOn = -1;
        for (int i = 1; i <= 500; ++i)
            t.ExpectedSideA[i] = static_cast<int32_t>(RoundHalfEven(static_cast<double>(S) * i / 13.0));
        if (!ccload())
            return false;
        for (int mm = 0; mm <= 9; ++mm)
            if (t.loaded.strategy.SideCountCards(mm) != 0)
                t.SideCountATags[mm + 1] = 1;
        t.HalfUnitCount = Flag(doroZuru || t.loaded.strategy.HalfPoints() != 0);
        const int f = t.HalfUnitCount != 0 ? 2 : 1;
        const play::WorkingTables& idx = t.loaded.index;
        auto mult = [&](int kind, int row, int K) { return static_cast<int16_t>(f * idx.at(kind, row, K)); };
        for (int s = 0; s < used; ++s) {
            // Each set's multipliers sit in that set's own cells (hole-card sets are 690 long).
            const int o = s * L;
            for (int K = 0; K <= 9; ++K) {
                const int base = o + 30 * (K < 9 ? K + 1 : 0);
                for (int i = 0; i <= 7; ++i)
                    t.SoftHitSideMult[base + 9 - i] = mult(play::kSoftStand, i + 1, K);
                for (int i = 0; i <= 9; ++i)
                    t.HardHitSideMult[base + 17 - i] = mult(play::kHardStand, i, K);
                for (int i = 0; i <= 6; ++i)
                    t.HardDoubleSideMult[base + 11 - i] = mult(play::kHardDouble, i, K);
                t.SplitSideMult[base + 1] = mult(play::kSplit, 0, K);
                for (int i = 1; i <= 9; ++i)
                    t.SplitSideMult[base + 11 - i] = mult(play::kSplit, i, K);
                for (int i = 0; i <= 7; ++i)
                    t.SoftDoubleSideMult[base + 10 - i] = mult(play::kSoftDouble, i, K);
            }
        }
    }

    // 18. Rule restrictions.
    const int hardLast = std::array<int, 6>{11, 10, 9, 8, 7, 1}[std::clamp<int>(sp.i16(kSpHardDoubling), 0, 5)];
    const int16_t soft = sp.i16(kSpSoftDoubling);
    const int softLast = soft == 0 ? 11 : soft == 1 ? 8 : 1;
    for (int s = 0; s < S; ++s)
        for (int w = 0; w <= C; ++w) {
            const int base = s * L + 30 * w;
            for (int cell = 2; cell <= hardLast; ++cell)
                t.HardDoubleTable[base + cell] = kNeverCell;
            for (int cell = 2; cell <= softLast; ++cell)
                t.SoftDoubleTable[base + cell] = kNeverCell;
            if (sp.byte(kSpNoAceSplits) == 1)
                t.SplitTable[base + 1] = kNeverCell;
        }
    return true;
}

bool ZrG::SetUpTable()
{
    SetupTables& t = tables;
    const SimConfig& c = config;

    // 19. Rules, errors, deal, Vantor bounds, sessions.
    t.SoftDoubleHard = Flag(sp.byte(kSpSoftDoubleHard) == 1);
    switch (sp.byte(kSpPeek)) {
    case 2: t.PeekAce = -1; t.PeekTen = 0; break;
    case 1: t.PeekAce = t.PeekTen = -1; break;
    default: t.PeekAce = t.PeekTen = 0; break;
    }
    t.RoundsPerHour = sp.i16(kSpRoundsPerHour);
    for (int j = 0; j < std::min(c.PlayersNow, 7); ++j) {
        const size_t q = static_cast<size_t>(std::clamp<int>(c.SeatOrder[j], 0, 6));
        const int16_t bet = sp.i16(kSpBetErrors, q), play = sp.i16(kSpPlayErrors, q);
        t.BetErrorInterval[j] = bet > 0 ? static_cast<int32_t>(RoundHalfEven(static_cast<double>(t.RoundsPerHour) / bet)) : 0;
        t.PlayingErrorInterval[j] =
            play > 0 ? static_cast<int32_t>(RoundHalfEven(static_cast<double>(t.RoundsPerHour) / play)) : 0;
    }
    for (int k = 1; k <= 7; ++k) {
        const int from = std::max<int>(sp.i16(kSpPenetrationStarts + 2 * static_cast<size_t>(k)), 1);
        for (int p = from; p <= 500; ++p)
            t.PenetrationBand[p] = static_cast<int16_t>(k);
    }
    t.CardPointer = 10000;
    t.NoHoleCard = Flag(sp.byte(kSpNoHoleCard) == 1);
    t.HoleCardPosition = 2 * c.PlayersNow + 1;
    t.DealLength = t.HoleCardPosition + (t.NoHoleCard == 0 ? 1 : 0);
    t.VantorFirstIndex = sp.i16(kSpVantorFirstIndex);
    if (sp.i16(kSpExtendedRange) != 0) {
        t.VantorLastIndex = t.VantorFirstIndex + 16;
        t.VantorTableSize = 1995;
        t.VantorTopRowCell = 1890;
    } else {
        t.VantorLastIndex = t.VantorFirstIndex + 11;
        t.VantorTableSize = 1470;
        t.VantorTopRowCell = 1365;
    }
    t.VantorBelowIndex = t.VantorFirstIndex - 1;
    t.SessionRounds = 0;
    t.SessionStart = t.Bankroll = SaturatingLong(10LL * sp.i32(kSpSessionBankroll));
    t.SessionTarget = SaturatingLong(10LL * sp.i32(kSpSessionTarget));
    for (int e = 0; e <= 6; ++e) {
        t.DealerErrorOn[e] = sp.i16(kSpDealerErrorOn + 2 * static_cast<size_t>(e));
        t.DealerErrorThreshold[e] = 1.0f - static_cast<float>(sp.i16(kSpDealerErrorRate + 2 * static_cast<size_t>(e))) / 1000.0f;
    }
    t.DealerPush22 = sp.i16(kSpDealerPush22);
    t.TableLastCell = t.TableSets * t.SetCells - 1;
    t.NHDealerChecks = sp.i16(kSpNoHoleSettlement) != 0 ? t.NoHoleCard : 0;
    if (t.EarlySurrenderAce != 0)
        t.PeekAce = t.PeekTen = 0;
    FinishCompDepTables(t);
    t.StatsByPlainTC = sp.i16(kSpStatsByPlainTC);
    if (t.BettingSideCountOn != 0)
        t.BetByRunningCount = 0;
    return true;
}

} // namespace kel
