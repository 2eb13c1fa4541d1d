// Set-up of the multi-seat builds: the seating and per-seat options read with the configuration,
// then every seat set up as the single-table build sets up its one seat (playing strategies,
// count tags, true-count table, rule restrictions, betting strategy), each into its own tables,
// and last the whole table's team play and session options.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/zrg.h"

namespace kel {

namespace {

// Main configuration record.
constexpr size_t kSpPlayers = 1117;          // character code = number of players
constexpr size_t kSpRoundsPerShoe = 1401;
constexpr size_t kSpSimType = 3717;
constexpr size_t kSpSessionLength = 6255;
constexpr size_t kSpNoHoleRule = 7739;
constexpr size_t kSpCountByRound = 7745;     // + 2 seat
constexpr size_t kSpBPDepth = 7761;          // + 4 (section - 1), decks
constexpr size_t kSpBPCall = 7857;           // + 2 (section - 1), true count
constexpr size_t kSpBPEnter = 7905;          // + 2 (section - 1), true count
constexpr size_t kSpBPSections = 7953;
constexpr size_t kSpTeamPlay = 7955;
constexpr size_t kSpBPSignalWhen = 7957;
constexpr size_t kSpBPDelay = 7959;          // + 2 i, i = 0..4
constexpr size_t kSpNoSessionTarget = 7975;
constexpr size_t kSpNoSessionLimit = 7977;
constexpr size_t kSpLowBankrollMinBet = 7987;
constexpr size_t kSpDepthInCards = 11211;
// Seat set-up record.
constexpr size_t kSsHands = 1070;            // + 2 player
constexpr size_t kSsPlayers = 1084;
constexpr size_t kSsRoundsBase = 1495;
constexpr size_t kSsRoundsBySeats = 1497;
constexpr size_t kSsRecountInsurance = 1513, kSsRecountFirst = 1527, kSsRecountClose = 1541;
constexpr size_t kSsCountBase = 1555;
constexpr size_t kSsPeekRight = 2148, kSsPeekLeft = 2162;

constexpr int kMaxBPSections = 24;
constexpr int16_t kNoSignal = 32767;  // a true-count index no count reaches

int32_t Flag(bool on) { return on ? -1 : 0; }

} // namespace

bool ZrG::PreSimSeats()
{
    SimConfig& c = config;
    MultiSeatSetup& m = multi;

    // Heat does not apply at a multi-seat table, nor counting by inference.
    c.Heat1On = c.Heat2On = c.HeatOn = 0;
    CBI = 0;
    c.InferenceData = 0;
    if constexpr (kTrackingBuild)
        c.MaxSplits = std::min(c.MaxSplits, 3);

    // Seats in player order: player j takes his hands' seats one after the other.
    const int players = std::min<int>(sp.byte(kSpPlayers), kMaxSeats);
    int seat = 0;
    for (int j = 0; j < players; ++j) {
        const int hands = std::max<int>(ss.i16(kSsHands, static_cast<size_t>(j)), 0);
        if (seat + hands > kMaxSeats)
            return Fail("The players' hands take more than seven seats.");
        for (int h = 1; h < hands; ++h)
            m.SeatIsMultiHand[static_cast<size_t>(seat + h)] = -1;
        seat += hands;
    }
    m.NumSeats = seat;
    ss.setI16(kSsPlayers, static_cast<int16_t>(seat));
    int player = -1;
    for (int s = 0; s < seat; ++s) {
        if (m.SeatIsMultiHand[static_cast<size_t>(s)] == 0)
            ++player;
        m.SeatPlayer[static_cast<size_t>(s)] = static_cast<int16_t>(player);
    }
    // The single-seat set-up code reaches a seat's player through the seat order.
    for (int s = 0; s < kMaxSeats; ++s)
        c.SeatOrder[static_cast<size_t>(s)] = m.SeatPlayer[static_cast<size_t>(s)];
    c.MaxPlayers = c.MinPlayers = c.PlayersNow = seat;

    const bool faceDown = c.FaceDownDeal == -1;
    for (int i = 0; i < kMaxSeats; ++i) {
        const auto s = static_cast<size_t>(i);
        const auto p = static_cast<size_t>(m.SeatPlayer[s]);
        m.CountByRound[s] = sp.i16(kSpCountByRound, s);
        // A seat sees only the seats that exist, and only in a game dealt face down.
        m.PeekRight[s] = faceDown && i > 0 ? ss.i16(kSsPeekRight, p) : 0;
        m.PeekLeft[s] = faceDown && i < seat - 1 ? ss.i16(kSsPeekLeft, p) : 0;
        m.PeekAny[s] = m.PeekRight[s] | m.PeekLeft[s];
        m.RecountBeforeInsurance[s] = ss.i16(kSsRecountInsurance, p);
        m.RecountBeforeFirstDecision[s] = ss.i16(kSsRecountFirst, p);
        m.RecountBeforeCloseDecision[s] = ss.i16(kSsRecountClose, p);
        m.CountCardsSeen[s] = Flag(ss.i16(kSsCountBase, p) == 0);
        m.CountCardsInTray[s] = Flag(ss.i16(kSsCountBase, p) == 1);
    }
    return true;
}

bool ZrG::NewSimMultiSeat(const std::string& xx)
{
    // Nothing of an earlier run stays: every seat, built or not, starts from fresh tables.
    std::destroy_at(&multi);
    std::construct_at(&multi);
    seats.Reset();
    zone = TrackingZone{};
    for (SetupTables& st : seatTables) {
        std::destroy_at(&st);
        std::construct_at(&st);
    }
    if (!PreSim(xx))
        return false;
    MultiSeatSetup& m = multi;
    if (m.NumSeats < 1)
        return Fail("No player takes a seat: every player plays 0 hands.");
    if constexpr (kTrackingBuild)
        if (!SetUpTracking())
            return false;

    for (int s = 0; s < m.NumSeats; ++s) {
        std::destroy_at(&tables);
        std::construct_at(&tables);
        tables.CurrentSeat = s;
        if (!SetUpSeat() || !NewSim2() || !SetUpTable())
            return false;
        // A further hand bets what its main seat spreads to it: it has no entry or exit rule.
        if (m.SeatIsMultiHand[static_cast<size_t>(s)] != 0)
            tables.EntryExitInUse = 0;
        if constexpr (kTrackingBuild)
            if (s == track.TrackSeat)
                BuildZoneTables();
        seatTables[static_cast<size_t>(s)] = tables;
        seats.Bankroll[static_cast<size_t>(s)] = tables.SessionStart;
    }
    // `tables` keeps the last seat's set-up: the whole table's rules and the card pointer that
    // tells the first call to shuffle.

    m.DealerCompletes = tables.NHDealerChecks;
    m.NoHoleRule = sp.i16(kSpNoHoleRule);
    m.LowBankrollMinBet = Flag(sp.i16(kSpLowBankrollMinBet) != 0);
    m.NoSessionTarget = Flag(sp.i16(kSpNoSessionTarget) != 0);
    m.NoSessionLimit = Flag(sp.i16(kSpNoSessionLimit) != 0);
    m.SessionLength = sp.i32(kSpSessionLength);
    m.RoundsPerShoeBySeats = Flag(ss.i16(kSsRoundsBySeats) != 0 && sp.i16(kSpRoundsPerShoe) >= 1);
    m.RoundsPerShoeBase = ss.i16(kSsRoundsBase);
    m.DepthInCards = sp.i16(kSpDepthInCards);

    // Team play: the big player at the last seat, called in and entering by the true count of
    // the section of the shoe the deal has reached.
    const int16_t simType = sp.i16(kSpSimType);
    m.BigPlayerOn = Flag(sp.i16(kSpTeamPlay) != 0 && (simType == 1 || simType == 4));
    m.BPCallTC.fill(kNoSignal);
    m.BPEnterTC.fill(kNoSignal);
    if (m.BigPlayerOn != 0) {
        m.BPSignalWhen = sp.i16(kSpBPSignalWhen);
        const int n = std::clamp<int>(sp.i16(kSpBPSections), 0, kMaxBPSections);
        std::array<int32_t, kMaxBPSections + 1> bound{};
        for (int i = 1; i <= n; ++i) {
            const float decks = sp.f32(kSpBPDepth + 4 * static_cast<size_t>(i - 1));
            if (!CheckSetDecks(decks, "The big-player entry table in \"" + configFile_ + "\": \"Set Decks\" of row " +
                                          std::to_string(i)))
                return false;
            bound[static_cast<size_t>(i - 1)] = static_cast<int32_t>(std::trunc(decks * 52.0 - 1));
        }
        bound[static_cast<size_t>(n)] = 0;
        bound[0] += 1;
        const int32_t cards = config.ShoeSize;
        for (int i = 1; i <= n; ++i) {
            const auto call = static_cast<int16_t>(sp.i16(kSpBPCall + 2 * static_cast<size_t>(i - 1)) + 40);
            const auto enter = static_cast<int16_t>(sp.i16(kSpBPEnter + 2 * static_cast<size_t>(i - 1)) + 40);
            for (int32_t j = bound[static_cast<size_t>(i)] + 1; j <= bound[static_cast<size_t>(i - 1)]; ++j) {
                const int32_t pos = cards - j + 1;
                if (pos >= 1 && pos < kPenetrationPositions) {
                    m.BPCallTC[static_cast<size_t>(pos)] = call;
                    m.BPEnterTC[static_cast<size_t>(pos)] = enter;
                }
            }
        }
        m.BPDelayPct[0] = sp.i16(kSpBPDelay);
        for (size_t i = 1; i <= 4; ++i)
            m.BPDelayPct[i] = m.BPDelayPct[i - 1] + sp.i16(kSpBPDelay + 2 * i);
    }
    return true;
}

} // namespace kel
