#pragma once
// The index generator's own state, kept in the engine object of every build (only the
// index-generator build fills it):
//   - `IndexSettings`: what its configuration reading adds to the shared set-up (card values,
//     suit chances, the dealer-wins-every-tie rule, the generator's options, the custom bonus
//     rules), filled once per `NewSim`;
//   - `IndexSearch`: the working state of one index search: count rows 0..80 (count + 40), the
//     rows already decided, per-row tallies of the current count step or composition, and the
//     search's pass bookkeeping. A search clears what it uses at its start.
// Every array is fixed-size, so the searches never allocate.
#include <array>
#include <cstdint>

namespace kel {

inline constexpr int kIndexRows = 81;       // count rows, row 40 = count 0
inline constexpr int kIndexFirstRow = 2;    // rows 2..78 are accumulated
inline constexpr int kIndexLastRow = 78;
inline constexpr int kIndexPivotRow = 40;
inline constexpr int kCustomBonusRules = 10;
inline constexpr int kCustomHandCards = 48;

// One custom bonus rule as the payout check reads it (codes as the configuration stores them).
struct CustomBonusRule {
    int32_t On = 0;
    int32_t MustWin = 0;
    int32_t CardCount = 0;
    int32_t HandTotal = 0;
    int32_t Suits = 0;
    std::array<int32_t, 6> PlayerCards{};
    int32_t UpCard = 0;
    int32_t PayVariable = 0;  // tenths of a unit per unit bet
};

struct IndexSettings {
    // Seats: one player per seat.
    int32_t NumSeats = 0;
    std::array<int32_t, 7> SeatPlayer{};
    // Card numbers 1..416 (13 per suit, ranks 11..13 worth 10) and cards of one suit per value.
    std::array<int32_t, 417> CardValue{};
    std::array<float, 11> SuitCount{};
    int32_t TiesLose = 0;                       // -1: the dealer wins every tie, 17 to 21
    // The full shoe by value, and the generator's options.
    std::array<int32_t, 11> ShoeComposition{};
    int32_t ShoeCards = 0;
    int32_t CutOffCards = 0;                    // cards behind the cut card
    int32_t StartCard = 0;                      // first shoe depth sampled
    int32_t SpeedPreset = 0;
    int32_t RAOn = 0;                           // risk-averse indexes
    float RiskAversionRatio = 1;
    std::array<float, kIndexRows> RAAdvantage{};
    std::array<float, kIndexRows> RAVariance{};
    // Custom bonus rules 0..9 (the side bets are not priced here).
    std::array<CustomBonusRule, kCustomBonusRules> Rules{};
    int32_t FirstTwoCardsOnly = 0;
    int32_t CustOn = 0;                         // any of the sixteen custom rules enabled
    int32_t CustSuited = 0;                     // an enabled rule has a suits condition
};

struct IndexSearch {
    // Left behind by the last search for the next one.
    int32_t SearchPasses = 0;
    float SearchPrecision = 0;
    int32_t CutCardPos = 0;
    float ShoeSizeF = 0;
    int32_t ShoeSize = 0;

    // Rows: decided rows are no longer sampled; rows that were a pass's result.
    std::array<int16_t, 121> RowFrozen{};
    std::array<int32_t, kIndexRows> RowTried{};
    std::array<int64_t, kIndexRows> RowHands{};
    std::array<float, kIndexRows> RowDiff{};    // difference of the two plays, as last computed

    // Tallies of one count step, composition or sub-pass (results in tenths or stakes).
    std::array<int64_t, kIndexRows> Sum1{};     // first decision
    std::array<int64_t, kIndexRows> Sum2Neg{};  // second decision, sign reversed
    std::array<int64_t, kIndexRows> Samples{};
    std::array<int64_t, kIndexRows> Push1{}, Push2{}, Stakes1{};
    // Weighted push and stake sums over the whole search (risk-averse indexes).
    std::array<double, kIndexRows> PushWeight1{}, PushWeight2{}, StakeWeight1{};

    std::array<int32_t, 11> Comp{};             // cards of each value left

    // The hand the custom bonus check prices: starting cards, then the cards drawn.
    std::array<int32_t, kCustomHandCards + 1> CustCards{};
    int32_t CustHandCards = 0;
    int32_t CustCardCount = 0;
    int32_t CustCalls = 0;
};

} // namespace kel
