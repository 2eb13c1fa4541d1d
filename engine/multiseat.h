#pragma once
// The multi-seat builds (3 and 5): up to seven seats at one table, each with its own playing
// strategy, count, true-count table, betting strategy and statistics block, held by one to seven
// players. A player may hold several adjacent seats: the first is his main seat, the others are
// further hands that bet what the main seat spreads to them.
//
// Every seat gets the standard set-up of one seat (`SetupTables`, built by the same code as the
// single-table build's seat), kept in a table of seven. What is the whole table's lives here:
// the seating, the per-seat counting and peeking options, team play, and the state the round
// loop carries from round to round and from call to call.
#include <array>
#include <cstdint>

#include "engine/setup_tables.h"

namespace kel {

inline constexpr int kMaxSeats = 7;

// What the set-up fixes for the whole run.
struct MultiSeatSetup {
    int32_t NumSeats = 0;                       // seats in play, 0..7
    std::array<int16_t, kMaxSeats> SeatPlayer{};  // player (0-based) of each seat
    std::array<int32_t, kMaxSeats> SeatIsMultiHand{};  // flag: a further hand of the seat before

    // Per seat (the player's settings reached through the seat).
    std::array<int32_t, kMaxSeats> CountByRound{};
    std::array<int32_t, kMaxSeats> PeekLeft{}, PeekRight{}, PeekAny{};
    std::array<int32_t, kMaxSeats> RecountBeforeInsurance{}, RecountBeforeFirstDecision{},
        RecountBeforeCloseDecision{};
    std::array<int32_t, kMaxSeats> CountCardsSeen{}, CountCardsInTray{};

    // Whole table.
    int32_t DealerCompletes = 0;     // flag: no hole card, and the dealer plays out an ace or a ten
    int32_t NoHoleRule = 0;          // what a dealer blackjack found after play takes
    int32_t LowBankrollMinBet = 0;   // flag
    int32_t NoSessionTarget = 0, NoSessionLimit = 0;
    int32_t SessionLength = 0;
    int32_t RoundsPerShoeBase = 0;   // rounds per shoe less the seats, when that option is on
    int32_t RoundsPerShoeBySeats = 0;
    int32_t DepthInCards = 0;

    // Big-player team play (the last seat is the big player).
    int32_t BigPlayerOn = 0;
    int32_t BPSignalWhen = 0;        // 2 after the deal, 1 during the hands, else at bet time only
    std::array<int16_t, kPenetrationPositions> BPCallTC{};   // true-count index by card position
    std::array<int16_t, kPenetrationPositions> BPEnterTC{};
    std::array<int32_t, 5> BPDelayPct{};

    bool operator==(const MultiSeatSetup&) const = default;
};

// What the round loop carries from round to round and from call to call, per seat. A new set-up
// starts it again.
struct MultiSeatState {
    // Counts: the running count is kept + 70; each has the copy saved at the last round start.
    std::array<int32_t, kMaxSeats> RC{}, Count2{}, Aces{}, Tens{}, Side{};
    std::array<int32_t, kMaxSeats> RCSaved{}, Count2Saved{}, AcesSaved{}, TensSaved{}, SideSaved{};

    // Betting.
    std::array<int32_t, kMaxSeats> SittingOut{};   // 0 plays, -1 waits for its entry rule, 1 out until the shuffle
    std::array<int32_t, kMaxSeats> LastBet{};      // the last bet decided, still encoded
    std::array<int32_t, kMaxSeats> LastBetRow{};   // row of the bet tables for the next bet
    std::array<int32_t, kMaxSeats> LastSurrender{};
    std::array<int32_t, kMaxSeats> ReenterAfterExit{};  // the big player's own re-entry rule

    // Sessions and bankroll tiers (tenths of a unit).
    std::array<int32_t, kMaxSeats> Bankroll{}, SessionRounds{};
    std::array<int32_t, kMaxSeats> PlayTier{}, BetTier{};

    // Where the last round's deal began: the next round start counts its cards, also when that
    // round start is the first of the next call.
    int32_t RoundStart = 0;

    void Reset()
    {
        *this = MultiSeatState{};
        LastBetRow.fill(1);
    }
    bool operator==(const MultiSeatState&) const = default;
};

// The play zone of shuffle tracking (build 5): positions of the tracked stretch in the shoe, 9999
// for none, and the position to which the deck estimate counts the cards left inside it. Cleared
// by every set-up, so no run inherits an earlier run's zone.
struct TrackingZone {
    int32_t ZoneStart = 9999;
    int32_t ZoneEnd = 9999;
    int32_t ZonePseudoEnd = 9999;
    bool operator==(const TrackingZone&) const = default;
};

} // namespace kel
