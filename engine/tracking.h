#pragma once
// Shuffle tracking, the hand shuffle and the custom rules (build 5). `TrackingSetup` is what
// `NewSim` fixes for a run: card identities, the hand-shuffle procedure and its settings, the
// tracking player's seat, the play zones' settings and stored true-count tables, the custom rules.
// `TrackingState` is what the round loop carries from round to round and from call to call, like
// the shoe: the identity of every shoe position, the discard tray, the piles of the hand shuffle
// and the play zone in force.
//
// A card identity is rank 1..13 + 13 x (suit - 1), so 1..52; ranks 11..13 count 10. The other
// builds carry these members unused.
#include <array>
#include <cstdint>

#include "engine/setup_tables.h"
#include "engine/shoe.h"
#include "records/shufflerecord.h"
#include "inputs/shuffle/interpreter.h"

namespace kel {

inline constexpr int32_t kNoZone = 9999;          // a play-zone position meaning "none"
inline constexpr int kCardIds = 52;
inline constexpr int kCustomRules = 16;            // rules 0..9 bonuses, 10..15 side bets
inline constexpr int kFirstSideBet = 10;
inline constexpr int kZoneRows = 21;               // rows of a panel's count and bet tables
inline constexpr int kTrayCapacity = 2 * kShoeSlots;

inline int CardRank(int id) { return (id - 1) % 13 + 1; }
inline int CardSuit(int id) { return (id - 1) / 13 + 1; }
inline int CardValue(int id) { return CardRank(id) > 10 ? 10 : CardRank(id); }

// Rows of a panel's play-zone table ("Cut", "Start Card", "Length (Playing)", "Pseudo-Length",
// "Adjustment" x 100).
enum ZoneRow : int { kZoneCut, kZoneStartCard, kZoneLength, kZonePseudoLength, kZoneAdjustment, kZoneRowCount };

// One panel of the tracking settings: 0 the poor slug, 1 the rich slug.
struct ZonePanelSettings {
    int16_t mode = 0;                   // 0 disabled, 1 counting, 2 fixed bets
    int16_t skip = 0;
    int16_t rows = 1;                   // rows of the count and bet tables in use, 1..21
    std::array<int16_t, kZoneRowCount> card{}, error{};
    std::array<float, kZoneRows> mult{}, add{};  // as stored: minus what the window shows
    std::array<int16_t, kZoneRows> bet{};         // bet code: units + 1000 x (hands - 1)
    int32_t Value(ZoneRow row) const { return card[row] + error[row]; }
};

// A custom bonus (rules 0..9) or side bet (10..15), as the set-up window stores it. Codes:
// card counts 0 any, 1..6 exactly code + 1, 7 and above more than code - 5; totals 0 any, 1..24
// exactly code + 1, 25..48 above code - 23, 49 and above below code - 46; suits 0 any, 1 suited,
// 2..5 all of suit code - 1, 6 all identical; cards 0 any, 1..13 that rank, 14 any ten-valued card.
struct CustomRule {
    bool on = false;
    int16_t cardCount = 0, handTotal = 0, suits = 0;
    bool splitHands = false, mustWin = false, doubledHands = false, aceAsOne = false;
    bool belowCount = false, autoWin = false;
    int16_t dealerCardCount = 0, dealerTotal = 0, dealerSuits = 0, upCard = 0, downCard = 0;
    std::array<int16_t, 6> playerCards{}, dealerCards{};
    int32_t payVariable = 0;  // tenths of the bet
    int32_t payFixed = 0;     // tenths of a unit, whatever the bet
    int32_t count = 0;        // side bets: staked at this true count or above (below with belowCount)
    int32_t sideBet = 0;      // side bets: the stake in tenths of the bet
};

struct TrackingSetup {
    int32_t TrackingOn = 0;             // flag: the cut option "Use ST Setup"
    int32_t RealShuffleOn = 0;          // flag: the Real Shuffle simulator, shoes shuffled by hand
    int32_t CustOn = 0, CustSuited = 0; // flags: a custom rule is on; one of them tests suits

    // The shoe as the set-up builds it, in rank order: identities by position, the value of
    // every identity 1..416, and how many cards of each identity the shoe holds.
    std::array<int16_t, kShoeSlots + 1> OrderedIds{};
    std::array<int16_t, 417> CardIdValue{};
    std::array<int16_t, kCardIds + 1> IdCounts{};
    int16_t ShoeIdSum = 0;
    int32_t CutPercentPos = 0;

    // Extra running-count tag of a card of the third or fourth suit, by seat x 10 + value.
    std::array<int16_t, 71> SuitTagDelta{};
    bool SuitTagsOn = false;

    // The hand shuffle.
    ShuffleRecord Procedure;            // step 78 is the interpreter's work step
    ShuffleSettings Shuffle;
    int32_t ShufflesBeforeNewDecks = 0;
    int16_t CutOption = 0;              // 0 random, 1 none, 2 at %, 3 to the first ace, 4 tracking
    int16_t PickupFromFirstSeat = 0, DealerPickupInOrder = 0;

    // Shuffle tracking. `TrackSeat` is the tracking player's first seat; -1 when he has none.
    int32_t TrackSeat = -1;
    std::array<int16_t, 2> ZonePlayStrategy{};
    std::array<int16_t, 2> TrackZoneStart{}, TrackZoneLength{};
    int16_t TrackStartError = 0, TrackLengthError = 0;
    int16_t NeutralCount = 0;
    int16_t CutChance = 100, CutChanceHigh = 100, CutChanceFrom = 0;
    int16_t ZoneStatsFilter = 0;
    std::array<ZonePanelSettings, 2> Panel{};
    // The tracking seat's true-count tables: without a zone, with the poor-slug and with the
    // rich-slug play zone (tables 1, 2, 3).
    std::array<std::array<uint8_t, kTCColumns * kTCRows>, 3> ZoneTCTables{};

    // Custom rules.
    std::array<CustomRule, kCustomRules> Rules{};
    bool FirstTwoCardsOnly = false, SideBetsMerged = false;
};

struct TrackingState {
    std::array<int16_t, kShoeSlots + 1> CardId{};  // identity by shoe position 1..N
    std::array<int16_t, kTrayCapacity + 1> DiscardTray{};
    int32_t DiscardCount = 0;                       // may pass the capacity: only counted then
    std::array<int16_t, kShoeSlots + 1> LabelCard{};
    ShufflePiles Piles{};
    int32_t NewDecksCounter = 0;
    int32_t CutCards = 0;

    // The play zone; its positions are `ZrG::zone`.
    int32_t SegmentCount = 0;
    int32_t ZonePanel = 0;              // 0 none, 1 poor slug, 2 rich slug
    int32_t ZoneKind = 0;               // 0 none in play, 1 fixed-bet zone, 2 counting zone
    int32_t ZoneFixedBet = 0;           // bet code; 0 for a counting zone or none
    float ZoneMult = 0, ZoneAdd = 0, ZoneAdjust = 0;
    int32_t PreZoneRC = 70;
    int32_t LoadedTCTable = 1;
};

} // namespace kel
