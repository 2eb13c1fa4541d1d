#pragma once
// The standard round loop. `DoSim` makes one `RoundLoop` per call on the stack: it reads the
// settings that cannot change during the call once (`LoopSettings`), keeps the call-local and
// round-local state, and plays rounds in the fixed order of a round:
//   shuffle test and shuffle (shuffle.cpp), heat (betting.cpp), count index and Wonging
//   (counting.cpp), bet (betting.cpp), deal, insurance, play and dealer (play.cpp),
//   settlement (settle.h), statistics (roundstats.h), end-of-round counts and the bankroll rules.
// Nothing here allocates, throws or calls through a virtual function. Tests drive the same object
// round by round and lay the shoe out with `StackShoe`.
#include <array>
#include <cstdint>

#include "engine/roundstats_track.h"
#include "engine/settle_rules.h"
#include "engine/zrg.h"

namespace kel {

inline constexpr int32_t kFreshShoeMark = 10000;   // the card pointer a new set-up leaves
inline constexpr int kRoundsPerBlock = 62500;
inline constexpr int kBlocksPerHalf = 8;
inline constexpr int kMaxSplitHands = 8;           // hands a round can hold after splits
inline constexpr int kTCColumnMax = kTCColumns - 1;

// Settings read once per call.
struct LoopSettings {
    int32_t N = 0;                 // cards in the shoe
    int32_t burn = 0;
    bool showBurn = false, burnEachRound = false;
    bool mass = false, sdOn = false;

    // Counting.
    bool entryExit = false, betByRC = false, rcAsTC = false, countByRound = false, faceDown = false;
    bool sideCounts = false, sideA = false, aceCount = false, tenCount = false, bettingSide = false;
    int32_t aceAdj = 0, initialRC = 0;
    bool statsByPlainTC = false;

    // Betting.
    bool heatOn = false, heat1On = false, heat2On = false;
    int32_t heat1Every = 0, heat1For = 0, heat2Every = 0, heat2For = 0;
    bool heatRamps = false;        // heat ramps and Wonging rules are loaded (no multi-strategy)
    bool multiStart = false, multiBank = false;
    int32_t firstBetAfterShuffle = 0;
    bool lastHandTable = false;
    bool lowBankrollRule = false;
    int32_t betErrorInterval = 0;
    // The bet every round places, in units before the cap, when no rule can make another one (a
    // flat bet); 0 when the bet is sized round by round.
    int32_t flatBet = 0;

    // Sessions.
    bool noSessionTarget = false, noMaxSessionLength = false, countSkippedRounds = false;
    bool shuffleAfterBankruptcy = false, shuffleAtMaxLength = false, shuffleAfterTarget = false;
    int32_t maxSessionLength = 0;
    bool depthInCards = false;

    // The deal and play.
    bool alone = false;            // set per block: one player at the table
    bool noHole = false, peekAce = false, peekTen = false, nhDealerChecks = false;
    bool earlySurrTen = false, earlySurrAce = false;
    int32_t nhRule = 0;
    int32_t surrenderFloor = 99;
    bool surrAfterDouble = false, multiCardSurr = false;
    int32_t maxSplits = 0;
    bool resplitAces = false, drawAfterAceSplit = false, das = false, splitTensSame = false;
    float tenPairOdds = 0;
    int32_t maxDoubleCards = 0;
    bool softDoubleHard = false;
    int32_t dealerSoftStop = 7;
    int32_t bjPayoff = 15;
    bool tiedBJWins = false, tiedBJLoses = false;
    bool insuranceOffered = false;
    bool holeCarding = false;      // hole carding on and its table sets built
    int32_t holeChance = 0, holeAccuracy = 0, holeWhen = 0;
    bool tableSetsOn = false, heatSets = false, multiDepth = false, bankTiers = false, multiCard = false;
    int32_t tableLastCell = 0;
    bool cdHit = false, cd2 = false, cd3 = false, cdSurr = false, cdDouble = false, cdIns = false;
    bool recountIns = false, recountFirst = false, recountClose = false, divSeen = false, divTray = false;
    bool peekLeft = false, peekRight = false;
    bool cbi = false, inferenceData = false;
    int32_t inferenceMode = 0;
    bool err3 = false, err6 = false;
    float thr3 = 1, thr6 = 1;

    // Shoe frame.
    bool roundsPlusPlayers = false;
    int32_t roundsPlusPlayersTotal = 0;
    int32_t configuredSeat = 1;
};

// How the player's hand ended before the comparison with the dealer.
enum class HandEnd : int8_t { Played, Blackjack, Surrendered, SurrenderedAfterDouble, DealerBlackjack };

// What counting by inference saw of one seat before the player's.
struct InferenceSeat {
    int16_t cell, step, drawn, tags;
};

class RoundLoop {
public:
    explicit RoundLoop(ZrG& engine);

    // Start of a call: settings, resets, statistics cleared.
    void BeginCall();
    // Start of block 1..8 of a half: players coming and going.
    void BeginBlock(int block);
    // One round, from the shuffle test to the burn card.
    void PlayRound();

    // Test seam: a shuffle that leaves the shoe in the given order (cards 1..n from position 1,
    // the rest as they were), with everything else a shuffle does.
    void StackShoe(const int16_t* cards, int n);

    // ---- Shoe and counting helpers (hot) ----
    int Card(int32_t p) const
    {
        // Past the end of the shoe the deal goes on from its top, as the wrap-around copy does.
        return shoe_[p <= s.N ? p : (p - 1) % s.N + 1];
    }
    int Draw() { return Card(cp_++); }
    void Count(int v)
    {
        rs.RunningCount += tags_[v];
        if (s.sideCounts) {
            if (s.sideA)
                rs.SideCountA += t.SideCountATags[v];
            if (s.bettingSide)
                rs.BettingSideCount += t.BettingSideTags[v];
            if (s.aceCount && v == 1)
                ++rs.AcesSeen;
            if (s.tenCount && v == 10)
                ++rs.TensSeen;
        }
    }
    int DrawCounted()
    {
        int v = Draw();
        Count(v);
        return v;
    }
    // A card the player sees only at the end of the round.
    void Defer(int v)
    {
        DeferredRunning += tags_[v];
        if (s.sideCounts) {
            if (s.sideA)
                DeferredSideA += t.SideCountATags[v];
            if (s.bettingSide)
                DeferredBettingSide += t.BettingSideTags[v];
            if (s.aceCount && v == 1)
                ++DeferredAces;
            if (s.tenCount && v == 10)
                ++DeferredTens;
        }
    }
    // True-count table entry; the running-count row and the column are held to the table.
    int TC(int32_t r, int32_t column) const
    {
        r = r < 0 ? 0 : r > 140 ? 140 : r;
        column = column < 0 ? 0 : column > kTCColumnMax ? kTCColumnMax : column;
        return t.TrueCountTable[static_cast<size_t>(kTCColumns * r + column)];
    }
    static int32_t Position(int32_t p, int32_t last) { return p < 0 ? 0 : p > last ? last : p; }
    int HeatLevel() const { return heat1Active ? 1 : heat2Active ? 2 : 0; }

    // ---- Stages (one file each) ----
    void LoadSettings();
    void ResetCounts();
    void Shuffle();
    void BeginShuffle();
    void MixCards();
    void FinishShuffle();
    bool NeedsShuffle() const;
    int32_t CountIndex() const;
    bool Wong(bool restarted);
    void AfterBetIndexes();
    void Heat();
    void PlaceBet();
    int32_t FlatBet() const;
    void EndOfRoundCounts();
    void BankrollRules();
    void PlayHand();

    // Pieces of the hand.
    void Insurance(int32_t c0);
    void PlayerHand(bool countOwnCards);
    void OtherSeat(int seat);
    void DealerHand();
    void PlayerBlackjack();
    void DealerBlackjack();
    void ComputeCellBase();
    int32_t Recount(bool on);
    void Refine(const std::array<int16_t, kPlayCells>& mult, int32_t cell);
    bool SurrenderIsRefused();
    bool TrySurrender();
    void Surrender(HandEnd how);
    bool TrySplit();
    void PlaySplitHands();
    void PlayFirstHand();
    bool StandHard() const;
    int Hit();
    void StandFirstHand();
    void DoubleFirstHand(bool soft);
    void EnsureHole()
    {
        if (HoleCard == 0)
            HoleCard = Draw();
    }
    bool DealerHasBlackjack() const { return (UpCard == 1 && HoleCard == 10) || (UpCard == 10 && HoleCard == 1); }
    static bool UpperBoundOk(int32_t v, int32_t index)
    {
        return v < -31899 || v > -31001 || index < v + 31500;
    }

    ZrG& z;
    SimConfig& c;
    SetupTables& t;
    RoundState& rs;
    StatsTables& st;
    int32_t& cp_;                  // the card pointer (kept in the set-up tables)
    const int16_t* shoe_;
    const int16_t* tags_;          // count tags by card value

    LoopSettings s;

    // ---- Call-local ----
    int32_t heat1Timer = 0, heat2Timer = 0;
    bool heat1Active = false, heat2Active = false;
    bool firstRoundAfterShuffle = false;
    bool freshSetup = false;       // the next shuffle is the first after a set-up
    int32_t betErrorCounter = 0;
    int32_t lowBankrollFloor = 0;
    int32_t playTier = 0;
    int32_t lastBetPlayed = 0;     // bet of the last round played in this call
    SettleRules settle;            // settlement rules, read once per call
    CallTrackers trackers;         // streaks, hours and drawdowns of the detailed statistics
    bool bankrollInUse = true;     // something in this run reads the session bankroll

    // ---- Round-local ----
    int32_t countIndex = 0;        // the index the bet and Wonging use
    int32_t roundIndex = 0;        // the index play starts from
    int32_t statsIndex = 0;        // t, 0..80
    int32_t rcIndex = 70;          // r, 0..140
    int32_t depthIndex = 0;        // d, 0..79
    int32_t floatCell = 0;         // f, 0..87, valid while `rs.FloatCellValid`
    int32_t bet = 1;
    bool sitOut = false;
    int32_t TrayCount = 0, Unseen = 0;

    int32_t UpCard = 0, HoleCard = 0;
    int32_t FirstCard = 0, PlayerFirst = 0, PlayerSecond = 0;
    int32_t HandTotal = 0, HandCards = 0;
    bool HandSoft = false, handHasAce = false;
    int32_t cellBase = 0, TableCell = 0, DecisionIndex = 0, CDSet = 0, HoleCardSeenSet = 0;
    int32_t SplitCount = 0, DoubleCount = 0;
    std::array<int32_t, kMaxSplitHands + 1> SplitHandTotals{};
    std::array<bool, kMaxSplitHands + 1> SplitHandDoubled{}, SplitHandSoftDoubled{};
    std::array<int32_t, kMaxSplitHands + 1> HandResult{};  // per hand, tenths per unit, undoubled
    bool MainDoubled = false, MainSoftDoubled = false;
    int32_t FirstHandResult = 0;               // the first hand's result, doubled where it was
    SettledRound settled;                      // what settlement tells the statistics
    int32_t FinalTotal = 0, RoundResult = 0, InsuranceResult = 0, InsuranceBet = 0;
    bool PlayerDone = false, DealerPeekBJ = false;
    HandEnd handEnd = HandEnd::Played;
    int32_t NextCard = 0;
    int32_t DealerTotal = 0, dealerDraws = 0;
    int32_t BustedHands = 0, PlayerBusted = 0;
    int32_t hardDoubles = 0, softDoubles = 0;  // doubles made this round, by kind
    int32_t splitSurrenders = 0;               // split hands surrendered after their double
    int32_t DeferredRunning = 0, DeferredSideA = 0, DeferredBettingSide = 0, DeferredAces = 0,
            DeferredTens = 0;
    int32_t InferenceAdjust = 0, inferenceApplied = 0;
    std::array<InferenceSeat, 7> inferenceSeats{};
    int inferenceCount = 0;
    std::array<int32_t, 8> seatFirst{}, seatSecond{};  // deal positions by seat 1..7
};

} // namespace kel
