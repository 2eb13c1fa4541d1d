#pragma once
// The multi-seat round loop (`DoSimM` of builds 3 and 5). `DoSimM` makes one `MultiSeatLoop` per
// call on the stack. The shoe, its shuffle, the shuffle positions and the depth statistics of a
// round start are the single-table loop's own stages, reached through a `RoundLoop` over the
// same engine (`frame`); what differs at a table of several seats is here, in the order of a
// round:
//   shuffle test and shuffle, recount and count index of every seat (multiseat_loop.cpp),
//   bets, back-counting and team play (multiseat_bet.h, multiseat_bet.cpp), deal, insurance, peek and every
//   seat's hand (multiseat_hand.h, multiseat_play.cpp), dealer and settlement with the
//   single-table settlement rules (multiseat_dealer.h), sessions (multiseat_settle.cpp),
//   statistics (multiseat_filing.h, multiseat_stats.cpp).
// The steps every round runs are inline in the headers and come together in `PlayRound`
// (multiseat_loop.cpp): a call per stage and seat, with its register saves, cost more than much
// of their work.
// Every seat counts and decides by its own set-up (`ZrG::seatTables`). Nothing here allocates,
// throws or calls through a virtual function.
#include <array>
#include <cstdint>

#include "engine/roundloop.h"
#include "engine/roundstats_track.h"
#include "engine/settle_rules.h"
#include "engine/zrg.h"

namespace kel {

inline constexpr int kMaxPlayedCards = 512;
inline constexpr int kMaxHandCards = 24;      // cards one hand can hold (build 5 records them)
inline constexpr int kTrackedHands = 4;       // hands of a seat in build 5: at most three splits

// The shoe positions of one hand's cards in dealing order (build 5).
struct HandPositions {
    std::array<int16_t, kMaxHandCards> pos{};
    int n = 0;
};

// What the loop reads of a seat's set-up, once per call.
struct SeatPlay {
    const SetupTables* t = nullptr;
    const int16_t* tags = nullptr;   // count tag by card value 1..10
    bool playsByRC = false;          // decisions by running-count index 0..140
    bool betsByRC = false;           // bet and back-count by running count
    bool trackExtra = false, count2 = false, side = false, trackAces = false, trackTens = false;
    bool countByRound = false, cardsInTray = false;
    bool recountIns = false, recountFirst = false, recountClose = false;
    bool peekLeft = false, peekRight = false;
    bool multiHand = false;          // a further hand of the seat before's player
    bool backCount = false;          // starts every shoe sitting out, enters by its rule
    bool multiStart = false, multiBank = false, lastHandTable = false;
    bool multiDepth = false, bankTiers = false, multiCard = false;
    bool cd2 = false, cd3 = false, cdHit = false, cdSurr = false, cdDouble = false, cdIns = false;
    int32_t aceAdj = 0, initialRC = 0, sideInitial = 0;
    int32_t unseen = 0;              // cards the seat has not seen at its turn (cards-seen basis)
    int32_t altBetEvery = 0, playErrEvery = 0;
    int32_t shuffleBet = 0, multiHandStep = 0, lowBankroll = 0;
    int32_t flatBet = 0;           // the ramp cell of a flat bet (FlatBetCell), 0 for a ramp
    // A flat bet no rule of the seat moves (no back-counting, first bet of a shoe, further hands,
    // bet error or play zone), decided once per call so that the bet of a round is three stores:
    // the units played and the row of the next bet, 0 where the bet is decided round by round.
    int32_t fixedBet = 0, fixedBetRow = 0;
    bool plainIndex = false;       // the count index is the true count of the running count alone
    int32_t tableLastCell = 0;
    int player = 0, mainSeat = 0;    // the seat's player and that player's first seat
};

// One seat's round, from its bet to its settlement.
struct SeatRound {
    int32_t bet = 0;                 // units; 0 = not playing this round
    int32_t countIndex = 0;          // index of the bet (true-count or running-count index)
    int32_t decision = 0;            // index of the decision being taken
    int32_t first = 0, second = 0;   // the two cards as dealt
    int32_t pair = 0;                // split card (11 for aces that take one card)
    int32_t tcRow = 0, rcRow = 0, depth = 0, fCell = 0;
    bool fOn = false;
    int32_t cellBase = 0, cdSet = 0, insOffset = 0;
    int32_t handCards = 0;
    int32_t splits = 0, doubles = 0, hardDoubles = 0, softDoubles = 0, busts = 0;
    bool surrendered = false;
    int32_t blackjack = 0;           // the blackjack payoff when the first two cards are one
    int32_t insuranceBet = 0, insuranceResult = 0;
    int32_t nextCard = 0;
    std::array<int32_t, kMaxSplitHands + 1> total{};   // hand 1 is the first hand
    std::array<bool, kMaxSplitHands + 1> doubled{}, softDoubled{};
    std::array<int32_t, kMaxSplitHands + 1> result{};  // per hand, undoubled
    int32_t firstResult = 0;         // the first hand after the dealer errors, doubled where it was
    int32_t preBonus = 0;            // the hands' result before the card bonuses, tenths per unit
    int32_t roundResult = 0;         // tenths per unit, insurance included
    int32_t fixedPayout = 0;         // custom rules (build 5): tenths of a unit, whatever the bet
    int32_t presetResult = 0;        // what a dealer blackjack found after play takes
    int32_t doubledResult = 0;
    bool doubledSettled = false;
};

class MultiSeatLoop {
public:
    explicit MultiSeatLoop(ZrG& engine);

    void BeginCall();
    void BeginBlock();
    // Calls step(s) for every seat in dealing order. At a table of one seat, the common game, it
    // calls step(0): where the step is inlined the seat's places in the per-seat arrays are then
    // constants, and the round pays for no loop and no index arithmetic.
    template <class Step>
    [[gnu::always_inline]] void ForEachSeat(Step&& step)
    {
        if (n == 1) {
            step(0);
            return;
        }
        for (int s = 0; s < n; ++s)
            step(s);
    }
    void SaveSideCounts();   // where the round start does not: at the end of every block
    void PlayRound();

    // Test seam: a shuffle that leaves the shoe in the given order (cards 1..n from position 1).
    void StackShoe(const int16_t* cards, int n);

    // ---- Counting (multiseat_loop.cpp) ----
    void Count(int s, int v)
    {
        const SeatPlay& p = seat[s];
        MultiSeatState& m = z.seats;
        m.RC[s] += p.tags[v];
        if (p.trackExtra) {
            if (p.count2)
                m.Count2[s] += p.t->SideCountATags[static_cast<size_t>(v)];
            if (p.side)
                m.Side[s] += p.t->BettingSideTags[static_cast<size_t>(v)];
            if (p.trackAces && v == 1)
                ++m.Aces[s];
            if (p.trackTens && v == 10)
                ++m.Tens[s];
        }
    }
    int TC(int s, int32_t rc, int32_t pos) const
    {
        rc = rc < 0 ? 0 : rc > 140 ? 140 : rc;
        pos = pos < 0 ? 0 : pos > kTCColumnMax ? kTCColumnMax : pos;
        return seat[s].t->TrueCountTable[static_cast<size_t>(kTCColumns * rc + pos)];
    }
    // The position the seat's true count is taken at during play.
    int32_t PlayPos(int s) const { return seat[s].cardsInTray ? roundStart : cp_ - seat[s].unseen; }
    int Card(int32_t p) const { return frame.Card(p); }
    // Every card the round draws after the deal comes through here; outside build 5 its tag joins
    // the round's sum (`roundTags`).
    int Draw()
    {
        const int v = frame.Draw();
        if constexpr (!kTrackingBuild)
            roundTags += tableTags[v];
        return v;
    }
    // The identity of the card at position p (build 5), past the shoe's end as `Card` reads it.
    int CardIdAt(int32_t p) const
    {
        const int32_t N = frame.s.N;
        return z.trackState.CardId[static_cast<size_t>(p <= N ? p : (p - 1) % N + 1)];
    }
    // Seat s counts the card at position p; in build 5 a card of the third or fourth suit adds the
    // seat's suit tag.
    void CountAt(int s, int32_t p)
    {
        const int v = Card(p);
        Count(s, v);
        if constexpr (kTrackingBuild)
            if (suitTags && CardIdAt(p) > 26)
                z.seats.RC[s] += z.track.SuitTagDelta[static_cast<size_t>(10 * s + v)];
    }
    void ResetSeatCounts(int s);
    void BeforeShuffle();
    void AfterShuffle();
    void Shuffle();
    void Recount();
    void RecountOneTagSet(int32_t last);
    void RecountBySeat(int32_t last);
    int32_t CountIndex(int s) const;

    // ---- Bets (multiseat_bet.cpp) ----
    void FixBets();
    void PlaceBets();
    void PlaceBetsInline();
    void StatsRows(int s);
    void BigPlayer(int s, int& entryMode, int32_t& entryValue, int32_t& reenter);
    void SeatBet(int s);
    void SignalBigPlayer();

    // ---- Play (multiseat_play.cpp) ----
    void PlayHands();                // the deal, insurance and peek, every seat's hand
    void Deal();
    void InsuranceAndPeek();
    void Insure(int s);
    void PlaySeat(int s);
    void Played(int s, int32_t p);   // the card at position p the seat shows or draws
    int32_t Recounted(int s, bool on);
    void Refine(int s, const std::array<int16_t, kPlayCells>& mult, int32_t cell);
    bool PlayError(int s);
    bool TrySurrender(int s);
    bool TrySplit(int s);
    bool SplitPasses(int s, int32_t cell) const;
    void PlayFirstHand(int s);
    bool StandHard(int s, int32_t cell) const;
    void DoubleFirstHand(int s, bool soft, int32_t& total, bool& hasAce);
    void PlaySplitHands(int s);
    void EnsureHole()
    {
        if (hole == 0) {
            holePos = cp_;
            hole = Draw();
        }
    }
    bool DealerBlackjack() const { return (up == 1 && hole == 10) || (up == 10 && hole == 1); }

    // ---- Dealer and settlement (multiseat_settle.cpp) ----
    void SettleSeats();              // the dealer's hand, every playing seat settled
    void DealerTurn();
    void Settle(int s);
    void Sessions();

    // ---- Statistics (multiseat_stats.cpp) ----
    void FileSeats();
    void FileSeat(int s);
    void FileSeatInline(int s);
    void FileSquares();
    void FileSquare(int s);

    // ---- Build 5: hand shuffle, shuffle tracking, custom rules (tracking_*.cpp) ----
    void BeginTracking();                          // start of a call
    void ShuffleTracked();                         // in place of the random swaps
    void NewDecks();
    bool HandShuffle();
    void SegmentCount();
    void ChooseZone();
    void LoadZoneTable(int k);
    void ClearZone();
    void TrayAfterShuffle();
    void RecountSuits(int32_t from, int32_t last);
    void BeginTrackedRound();
    void ZoneRoundStart();
    int ZoneSet(int s) const                       // the tracking seat's strategy set in a zone
    {
        return s == trackSeat && trackingOn ? z.trackState.ZoneKind : 0;
    }
    int32_t ZoneBetColumn(int s) const
    {
        return s == trackSeat && trackingOn && z.trackState.ZoneFixedBet == 0 ? 22 * z.trackState.ZoneKind : 0;
    }
    void ZoneFixedBet(int s, int32_t& bet);
    int32_t ZoneDepthRow(int s, int32_t depthRow);
    void RecordCard(int s, int32_t p);
    void SplitHandsBegin(int s);
    void SplitHand(int s, int h) { curHand[static_cast<size_t>(s)] = h - 1; }
    void ResplitCard(int s, int hand);
    void CustomRules(int s);
    void Discard();
    // Test seam: a shuffle that leaves the shoe in the order of these identities.
    void StackIds(const int16_t* ids, int n);

    ZrG& z;
    RoundLoop frame;                 // the shoe, the shuffle and the table-wide round state
    const SimConfig& c;
    const MultiSeatSetup& m;
    StatsTables& st;
    int32_t& cp_;
    int n = 0;                       // seats in play
    std::array<SeatPlay, kMaxSeats> seat{};
    SettleRules settle;              // the table's rules, from seat 0's set-up
    bool mass = false, sdOn = false, bankrollInUse = false;
    // Every seat counts with the same tags and follows no side count: the recount of a round
    // adds one sum of tags to every seat.
    bool oneTagSet = false;
    // The tags of every card the round has dealt, summed as they are dealt (outside build 5,
    // whose shoe can change between a round and the next one's recount): where one set of tags
    // serves every seat, the next round's recount adds this sum instead of reading the round's
    // cards again. Kept from the first round a call deals in full.
    const int16_t* tableTags = nullptr;   // seat 0's tags by card value 1..10
    int32_t roundTags = 0;
    bool roundTagsKept = false;
    // The same set-up outside build 5: no seat's side counts move during a round, so the round
    // start saves only the running counts, and the side counts are saved at the end of every
    // block (`SaveSideCounts`).
    bool sideCountsStill = false;
    bool oneHandEach = false;        // no player holds a further hand: every seat is a player of its own
    bool anyCountByRound = false;    // some seat starts every round from a fresh shoe's count
    bool noHole = false, peekAce = false, peekTen = false, insuranceOffered = false;
    bool earlySurrTen = false, earlySurrAce = false, softDoubleHard = false;
    bool das = false, resplitAces = false, drawAfterAceSplit = false, splitTensSame = false;
    int32_t maxSplits = 0, maxDoubleCards = 0, surrenderFloor = 99, dealerSoftStop = 7, bjPayoff = 15;
    float tenPairOdds = 0;
    bool tiedBJWins = false, tiedBJLoses = false;
    bool err3 = false, err6 = false;
    float thr3 = 1, thr6 = 1;
    bool burnEachRound = false, showBurn = false;
    int32_t burn = 0;
    // Build 5.
    bool suitTags = false, realShuffle = false, trackingOn = false, custOn = false;
    int trackSeat = -1;

    // ---- Call-local ----
    std::array<int32_t, kMaxSeats> lastResult{}, lastSplits{}, lastDoubles{}, extraBets{};
    std::array<int32_t, kMaxSeats> altBetCounter{}, playErrCounter{};
    std::array<CallTrackers, kMaxSeats> seatTrack{};    // drawdowns, per seat
    std::array<CallTrackers, kMaxSeats> playerTrack{};  // hand and hour streaks, per player
    int32_t bpState = 0;
    int bpEntryMode = 0;             // the big player's entry rule while signalled (0: his own)
    int32_t bpEntryValue = 0;
    bool firstRoundOfShoe = false;

    // ---- Round-local ----
    std::array<SeatRound, kMaxSeats> r{};
    int32_t roundStart = 0;          // where the round's deal began (the state keeps it between calls)
    int32_t up = 0, hole = 0;
    int32_t dealerTotal = 0;
    bool dealerBJKnown = false;
    int32_t bustedHands = 0, playingHands = 0;
    std::array<int16_t, kMaxPlayedCards> played{};
    int playedCount = 0;
    std::array<int32_t, kMaxSeats> firstPos{}, secondPos{};
    int32_t upPos = 0, holePos = 0;                // holePos 0: no hole card dealt
    // Build 5: every hand's cards, the hand a seat's cards go to, the dealer's drawn cards.
    std::array<std::array<HandPositions, kTrackedHands>, kMaxSeats> handCards{};
    std::array<int, kMaxSeats> curHand{};
    int32_t dealerFrom = 0, dealerTo = 0;
    bool zoneLeftOut = false;                      // a seat's round left the depth statistics
};

} // namespace kel
