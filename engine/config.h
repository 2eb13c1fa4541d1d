#pragma once
// The settings `PreSim` derives from the two configuration records: rule switches, payoffs and
// card bonuses, the shoe, the players at the table, recount points, heat and hole carding, the
// other players' style, and the fixed tables built with them. The set-up and the round loop read
// these instead of the records. Switches written "flag" hold -1 for on and 0 for off.
#include <array>
#include <cstdint>

namespace kel {

inline constexpr int kCardBonusCount = 14;
inline constexpr int kMaxShoeCards = 416;

struct SimConfig {
    // Rules.
    int32_t DoubleAfterSplit = 0;    // flag
    int32_t ResplitAces = 0;         // flag
    int32_t DrawAfterAceSplit = 0;   // flag
    int32_t DealerHitsSoft17 = 0;    // flag
    int32_t DealerSoftStop = 7;      // the dealer draws to a soft hand while its total - 10 is below this
    int32_t FaceDownDeal = 0;
    int32_t ShowBurnCards = 0;
    int32_t BurnEachRound = 0;
    int32_t SplitTensSameValue = 0;
    float TenPairOdds = 0;           // chance that a second ten-valued card has the first one's rank
    int32_t BurnCards = 0;
    int32_t MaxDoubleCards = 0;
    int32_t MaxSplits = 0;           // extra hands a pair may be split into
    int32_t CountByRound = 0;
    int32_t BlackjackPayoff = 15;    // tenths of the bet
    int32_t InferenceData = 0;

    // Players at the table.
    int32_t MaxPlayers = 0;
    int32_t MinPlayers = 0;
    int32_t PlayersNow = 0;
    int32_t PlayerSeat = 0;          // 1 = first seat
    int32_t PeekRight = 0, PeekLeft = 0, PeekAny = 0;

    // When the true count is recomputed, and what it is divided by.
    int32_t RecountBeforeInsurance = 0;
    int32_t RecountBeforeFirstDecision = 0;
    int32_t RecountBeforeCloseDecision = 0;
    int32_t DivisorCardsSeen = 0;    // flag
    int32_t DivisorCardsInTray = 0;  // flag

    // Casino heat and hole carding.
    int32_t HoleCarding = 0;
    int32_t Heat1On = 0, Heat2On = 0, HeatOn = 0;  // flags
    int32_t Heat1Every = 0, Heat1For = 0, Heat2Every = 0, Heat2For = 0;

    int32_t LogOn = 0;

    // The shoe.
    int32_t ShoeSize = 0, ShoeSizeCopy = 0;
    float ShoeSizeF = 0;
    int32_t ShoeSizeScaled = 0;      // ShoeSize x 48 / 52
    int32_t RoundsPerShoe = 1000;
    int32_t CutPosition = 0;

    // Card bonuses: payoff in tenths of the bet (0 when off), in the configuration's order:
    // AJ blackjack, AJ spades, AJ black, AJ suited, suited BJ, spades BJ, five cards, six cards,
    // five-card 21, six-card 21, 777, suited 777, 678, suited 678.
    int32_t BonusesOn = 0;
    std::array<int32_t, kCardBonusCount> BonusPay{};
    // Suits are not dealt: bonuses that need them pay with these fixed chances.
    float AJBlackjackChance = 0, AJSpadesChance = 0, AJBlackChance = 0, AJSuitedChance = 0;
    float SuitedBJChance = 0, SpadesBJChance = 0, Suited777Chance = 0, Suited678Chance = 0;
    int32_t BonusMustWin = 0;
    int32_t TiedBJWins = 0, TiedBJLoses = 0;
    int32_t DealerWinsTie17 = 0, DealerWinsTie18 = 0, DealerWinsTie19 = 0, DealerWinsTie20 = 0,
            DealerWinsTie21 = 0;
    int16_t DealerWinsAnyTie = 0;

    // Fixed tables.
    std::array<int16_t, 501> DepthStep{};   // quarter-deck step reached after j cards
    std::array<int16_t, 7> SeatOrder{};
    std::array<int32_t, 9> ByDeckIndex{};   // a strategy table's per-deck code for 1..8 decks
};

enum CardBonus : int {
    AJBlackjackPay, AJSpadesPay, AJBlackPay, AJSuitedPay, SuitedBJPay, SpadesBJPay, FiveCardPay,
    SixCardPay, Five21Pay, Six21Pay, Sevens777Pay, Suited777Pay, Run678Pay, Suited678Pay
};

// How the other players at the table play: entry 30 x (up card - 1) + column, up card 1 = ace;
// -1 means "yes".
struct OtherPlayerTables {
    std::array<int16_t, 301> OtherSoftHit{};    // column: soft total - 10
    std::array<int16_t, 301> OtherHardHit{};    // column: hard total
    std::array<int16_t, 301> OtherHardDouble{}; // column: hard total
    std::array<int16_t, 301> OtherSplit{};      // column: pair card, 1 = aces

    // Rebuilds all four tables for a playing style: 0 average players, 1 mimic the dealer,
    // 2 never bust.
    void Build(int style);
};

} // namespace kel
