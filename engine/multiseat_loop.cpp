// DoSimM of the multi-seat builds: two halves of eight blocks of 62,500 rounds, a yield after
// every block and an early return on Abort; the frame of a call, a block and a round; the
// shuffle, the recount at every round start and the count index of every seat.
#include <algorithm>

#include "engine/multiseat_bet.h"
#include "engine/multiseat_dealer.h"
#include "engine/multiseat_filing.h"
#include "engine/multiseat_hand.h"
#include "engine/multiseat_loop.h"
#include "engine/roundstats.h"
#include "engine/zero_fill.h"

namespace kel {

namespace {
constexpr size_t kSpInsurance = 1160;
int32_t Row(int32_t rc) { return rc < 0 ? 0 : rc > 140 ? 140 : rc; }
} // namespace

MultiSeatLoop::MultiSeatLoop(ZrG& engine)
    : z(engine), frame(engine), c(engine.config), m(engine.multi), st(engine.stats),
      cp_(engine.tables.CardPointer)
{
}

void MultiSeatLoop::BeginCall()
{
    // The single-table frame clears this call's statistics, starts a new set-up's loop state and
    // reads the shoe's settings.
    frame.BeginCall();
    // The seats' own back-counting rules take the place of the single player's at a shuffle.
    frame.s.entryExit = false;
    n = std::clamp(m.NumSeats, 0, kMaxSeats);
    z.shoe.WrapLength = 5 * (n + 2) + c.CutPosition - c.ShoeSize;

    const SetupTables& t0 = z.seatTables[0];
    settle = SettleRules::From(c, t0);
    mass = z.Mass != 0;
    sdOn = z.SDOn != 0;
    noHole = t0.NoHoleCard != 0;
    peekAce = t0.PeekAce != 0;
    peekTen = t0.PeekTen != 0;
    insuranceOffered = z.sp.byte(kSpInsurance) == 1;
    earlySurrTen = t0.EarlySurrenderTen != 0;
    earlySurrAce = t0.EarlySurrenderAce != 0;
    softDoubleHard = t0.SoftDoubleHard != 0;
    das = c.DoubleAfterSplit != 0;
    resplitAces = c.ResplitAces != 0;
    drawAfterAceSplit = c.DrawAfterAceSplit != 0;
    splitTensSame = c.SplitTensSameValue != 0;
    tenPairOdds = c.TenPairOdds;
    maxSplits = std::clamp(c.MaxSplits, 0, kMaxSplitHands - 1);
    maxDoubleCards = c.MaxDoubleCards;
    surrenderFloor = t0.SurrenderFloor;
    dealerSoftStop = c.DealerSoftStop;
    bjPayoff = c.BlackjackPayoff;
    tiedBJWins = c.TiedBJWins != 0;
    tiedBJLoses = c.TiedBJLoses != 0;
    err3 = t0.DealerErrorOn[3] != 0;
    err6 = t0.DealerErrorOn[6] != 0;
    thr3 = t0.DealerErrorThreshold[3];
    thr6 = t0.DealerErrorThreshold[6];
    burnEachRound = c.BurnEachRound != 0;
    showBurn = c.ShowBurnCards != 0;
    burn = frame.s.burn;

    bool tiers = false;
    int mainSeat = 0;
    for (int s = 0; s < n; ++s) {
        const auto i = static_cast<size_t>(s);
        const SetupTables& t = z.seatTables[i];
        SeatPlay& p = seat[i];
        p = SeatPlay{};
        p.t = &t;
        p.tags = t.CountTags.data() + 10 * s;
        p.playsByRC = t.RunningCountAsTrueCount != 0;
        p.betsByRC = t.BetByRunningCount != 0;
        p.trackExtra = t.SideCountsOn != 0;
        p.count2 = t.SideCountAOn != 0;
        p.side = t.BettingSideCountOn != 0;
        p.trackAces = t.AceCountOn != 0;
        p.trackTens = t.TenCountOn != 0;
        p.aceAdj = t.AceAdjustment;
        p.initialRC = t.InitialRunningCount;
        p.sideInitial = t.BettingSideTags[11];
        p.countByRound = m.CountByRound[i] != 0;
        p.cardsInTray = m.CountCardsInTray[i] != 0;
        p.recountIns = m.RecountBeforeInsurance[i] != 0;
        p.recountFirst = m.RecountBeforeFirstDecision[i] != 0;
        p.recountClose = m.RecountBeforeCloseDecision[i] != 0;
        p.peekLeft = m.PeekLeft[i] != 0;
        p.peekRight = m.PeekRight[i] != 0;
        p.multiHand = m.SeatIsMultiHand[i] != 0;
        if (!p.multiHand)
            mainSeat = s;
        p.mainSeat = mainSeat;
        p.player = m.SeatPlayer[i];
        // The big player sits out until the team calls him in.
        p.backCount = !p.multiHand && (t.EntryExitInUse != 0 || (m.BigPlayerOn != 0 && s == n - 1));
        p.multiStart = t.MultiByStartCard != 0;
        p.multiBank = t.MultiByBankroll != 0;
        p.lastHandTable = t.LastHandTableInUse != 0;
        p.multiDepth = t.MultiDepthPlay != 0;
        p.bankTiers = t.BankrollPlayTiers != 0;
        p.multiCard = t.MultiCardTables != 0;
        p.cd2 = t.CDHardHit2On != 0;
        p.cd3 = t.CDHardHit3On != 0;
        p.cdHit = p.cd2 || p.cd3;
        p.cdSurr = t.CDSurrenderOn != 0;
        p.cdDouble = t.CDDoubleOn != 0;
        p.cdIns = t.CDInsuranceOn != 0;
        p.altBetEvery = t.BetErrorInterval[i];
        p.playErrEvery = t.PlayingErrorInterval[i];
        p.shuffleBet = t.FirstBetAfterShuffle;
        p.flatBet = FlatBetCell(t);
        p.multiHandStep = t.BetRecord.MultiHandIncrement();
        p.lowBankroll = 20 * t.WonBetTable[BetCell(0, 1)];
        p.tableLastCell = std::min(t.TableLastCell, kPlayCells - 1);
        tiers = tiers || p.bankTiers || p.multiBank;
    }
    bankrollInUse = mass || tiers || m.LowBankrollMinBet != 0;
    oneTagSet = true;
    oneHandEach = true;
    anyCountByRound = false;
    for (int s = 0; s < n; ++s) {
        const SeatPlay& p = seat[s];
        oneTagSet = oneTagSet && !p.trackExtra && std::equal(p.tags + 1, p.tags + 11, seat[0].tags + 1);
        oneHandEach = oneHandEach && !p.multiHand;
        anyCountByRound = anyCountByRound || p.countByRound;
        seat[s].plainIndex = !p.betsByRC && p.aceAdj == 0 && !p.side;
    }

    lastResult.fill(0);
    lastSplits.fill(0);
    lastDoubles.fill(0);
    extraBets.fill(0);
    altBetCounter.fill(0);
    playErrCounter.fill(0);
    seatTrack.fill(CallTrackers{});
    playerTrack.fill(CallTrackers{});
    bpState = 0;
    bpEntryMode = 0;
    bpEntryValue = 0;
    firstRoundOfShoe = false;
    roundStart = z.seats.RoundStart;
    if constexpr (kTrackingBuild)
        BeginTracking();
    FixBets();
    // The round the last call ended on was dealt by another loop: its recount reads its cards.
    static constexpr std::array<int16_t, 11> kNoTags{};
    tableTags = n > 0 ? seat[0].tags : kNoTags.data();
    roundTags = 0;
    roundTagsKept = false;
    sideCountsStill = oneTagSet && !kTrackingBuild;
}

void MultiSeatLoop::BeginBlock()
{
    if (m.RoundsPerShoeBySeats != 0)
        z.config.RoundsPerShoe = std::max(m.RoundsPerShoeBase - n, 1);
    // The last seat, when it counts only the cards it has seen, has not seen the other seats'
    // face-down cards nor the hole card: its true count is taken that many cards back. Every
    // other seat takes its true count at the card pointer.
    for (int s = 0; s < n; ++s) {
        const auto i = static_cast<size_t>(s);
        seat[i].unseen = s == n - 1 && m.CountCardsSeen[i] != 0
                             ? (c.FaceDownDeal != 0 ? 2 * (s + 1) - 1 : 1) - (noHole ? 1 : 0)
                             : 0;
    }
}

void MultiSeatLoop::ResetSeatCounts(int s)
{
    MultiSeatState& ms = z.seats;
    ms.RC[s] = seat[s].initialRC + 70;
    ms.Count2[s] = ms.Aces[s] = ms.Tens[s] = 0;
    ms.Side[s] = seat[s].sideInitial;
}

void MultiSeatLoop::BeforeShuffle()
{
    MultiSeatState& ms = z.seats;
    bool anyBackCounter = false;
    for (int s = 0; s < n; ++s)
        if (seat[s].backCount) {
            ms.SittingOut[s] = -1;
            anyBackCounter = true;
        }
    if (anyBackCounter) {
        // Seats that come back in bet on the new shoe, not on their last hand.
        lastSplits.fill(0);
        lastDoubles.fill(0);
        ms.LastSurrender.fill(0);
    }
    if (m.BigPlayerOn != 0) {
        bpState = -1000;
        bpEntryMode = 0;
    }
    frame.BeginShuffle();
    if constexpr (!kTrackingBuild)
        ++st.seat.zMiscPots[7];  // the shuffles of the call (build 5 counts its kinds of shuffle)
}

void MultiSeatLoop::AfterShuffle()
{
    frame.FinishShuffle();
    if constexpr (kTrackingBuild)
        TrayAfterShuffle();
    firstRoundOfShoe = true;
    for (int s = 0; s < n; ++s) {
        ResetSeatCounts(s);
        if (showBurn)
            for (int32_t p = 1; p <= burn; ++p)
                CountAt(s, p);
    }
}

void MultiSeatLoop::Shuffle()
{
    BeforeShuffle();
    if constexpr (kTrackingBuild)
        ShuffleTracked();
    else
        frame.MixCards();
    AfterShuffle();
}

void MultiSeatLoop::StackShoe(const int16_t* cards, int count)
{
    BeforeShuffle();
    frame.freshSetup = false;
    z.shoe.Mixed = false;
    for (int i = 0; i < count && i < c.ShoeSize; ++i) {
        z.shoe.ShoeCards[static_cast<size_t>(i + 1)] = cards[i];
        if constexpr (kTrackingBuild)
            z.trackState.CardId[static_cast<size_t>(i + 1)] = cards[i];  // of the first suit
    }
    AfterShuffle();
}

// Inlined into the round: it runs once a round and its work is a few instructions.
[[gnu::always_inline]] inline void MultiSeatLoop::Recount()
{
    // Every seat starts again from its counts at the last round start and counts every card of
    // the round, all of them seen by now; a burned card only when it was shown.
    int32_t last = cp_ - 1;
    if (burnEachRound && !showBurn)
        --last;
    if (oneTagSet)
        RecountOneTagSet(last);
    else
        RecountBySeat(last);
    if constexpr (kTrackingBuild)
        RecountSuits(roundStart, last);
}

[[gnu::always_inline]] inline void MultiSeatLoop::RecountOneTagSet(int32_t last)
{
    // One set of tags serves every seat and no seat follows a side count: the round adds one sum
    // of tags to every seat, and the side counts stay as they were at the round start.
    int32_t seen = roundTags;
    if (!roundTagsKept) {
        const int16_t* tags = seat[0].tags;
        seen = 0;
        for (int32_t p = roundStart; p <= last; ++p)
            seen += tags[Card(p)];
    }
    MultiSeatState& ms = z.seats;
    ForEachSeat([&](int s) __attribute__((always_inline)) { ms.RC[s] = ms.RCSaved[s] + seen; });
    // Nothing in a round moves the side counts here; only the first recount of a call takes
    // them back from the last call's round start.
    if (!roundTagsKept)
        for (int s = 0; s < n; ++s) {
            ms.Count2[s] = ms.Count2Saved[s];
            ms.Side[s] = ms.SideSaved[s];
            ms.Aces[s] = ms.AcesSaved[s];
            ms.Tens[s] = ms.TensSaved[s];
        }
}

void MultiSeatLoop::SaveSideCounts()
{
    // Where the round start left the side counts unsaved, the next call finds them saved as a
    // round start would have.
    if (!sideCountsStill)
        return;
    MultiSeatState& ms = z.seats;
    for (int s = 0; s < n; ++s) {
        ms.Count2Saved[s] = ms.Count2[s];
        ms.AcesSaved[s] = ms.Aces[s];
        ms.TensSaved[s] = ms.Tens[s];
        ms.SideSaved[s] = ms.Side[s];
    }
}

void MultiSeatLoop::RecountBySeat(int32_t last)
{
    // The round's cards by value; each seat adds them with its own tags.
    MultiSeatState& ms = z.seats;
    std::array<int32_t, 11> cards{};
    for (int32_t p = roundStart; p <= last; ++p)
        ++cards[static_cast<size_t>(Card(p))];
    for (int s = 0; s < n; ++s) {
        const SeatPlay& sp = seat[s];
        int32_t rc = ms.RCSaved[s];
        for (int v = 1; v <= 10; ++v)
            rc += cards[static_cast<size_t>(v)] * sp.tags[v];
        ms.RC[s] = rc;
        ms.Count2[s] = ms.Count2Saved[s];
        ms.Side[s] = ms.SideSaved[s];
        ms.Aces[s] = ms.AcesSaved[s];
        ms.Tens[s] = ms.TensSaved[s];
        if (sp.trackExtra) {
            for (int v = 1; v <= 10; ++v) {
                const int32_t k = cards[static_cast<size_t>(v)];
                if (sp.count2)
                    ms.Count2[s] += k * sp.t->SideCountATags[static_cast<size_t>(v)];
                if (sp.side)
                    ms.Side[s] += k * sp.t->BettingSideTags[static_cast<size_t>(v)];
            }
            if (sp.trackAces)
                ms.Aces[s] += cards[1];
            if (sp.trackTens)
                ms.Tens[s] += cards[10];
        }
    }
}

int32_t MultiSeatLoop::CountIndex(int s) const
{
    const SeatPlay& p = seat[s];
    const MultiSeatState& ms = z.seats;
    const int32_t rc = ms.RC[s];
    if (p.betsByRC)
        return Row(p.side ? ms.Side[s] + rc : rc);
    const int32_t pos = cp_;
    if (p.aceAdj != 0) {
        const int32_t expected = c.DepthStep[static_cast<size_t>(std::clamp(pos, 0, 500))];
        return TC(s, (expected - ms.Aces[s]) * p.aceAdj + rc, pos);
    }
    if (p.side)
        return TC(s, ms.Side[s] + rc, pos);
    return TC(s, rc, pos);
}

void MultiSeatLoop::PlayRound()
{
    if (frame.NeedsShuffle())
        Shuffle();
    RoundState& rs = z.round;
    ++rs.RoundInShoe;
    FileRoundStart(frame);
    if constexpr (kTrackingBuild)
        BeginTrackedRound();

    MultiSeatState& ms = z.seats;
    if (rs.RoundInShoe > 0)
        Recount();
    if constexpr (kTrackingBuild)
        ZoneRoundStart();
    // Seat by seat, as the recount wrote them: a whole-array copy would read across its
    // word-sized stores.
    ForEachSeat([&](int s) __attribute__((always_inline)) {
        ms.RCSaved[s] = ms.RC[s];
        if (!sideCountsStill) {
            ms.Count2Saved[s] = ms.Count2[s];
            ms.AcesSaved[s] = ms.Aces[s];
            ms.TensSaved[s] = ms.Tens[s];
            ms.SideSaved[s] = ms.Side[s];
        }
        ZeroFill(r[s]);
        r[s].countIndex = seat[s].plainIndex ? TC(s, ms.RC[s], cp_) : CountIndex(s);
    });
    roundStart = z.seats.RoundStart = cp_;
    PlaceBetsInline();
    for (int s = 0; anyCountByRound && s < n; ++s)
        if (seat[s].countByRound) {
            // The seat starts every round from a fresh shoe's count, and so does its next bet.
            ResetSeatCounts(s);
            ms.RCSaved[s] = ms.RC[s];
            ms.Count2Saved[s] = ms.AcesSaved[s] = ms.TensSaved[s] = 0;
            ms.SideSaved[s] = ms.Side[s];
            r[s].countIndex = seat[s].playsByRC ? ms.RC[s] : TC(s, ms.RC[s], cp_);
        }

    PlayHands();
    SettleSeats();
    // Every seat is settled before the first is filed: filing reads nothing settlement writes
    // for a later seat, and settlement nothing filing writes.
    FileSeats();
    if (sdOn && !oneHandEach)
        FileSquares();
    if (bankrollInUse)
        Sessions();
    if constexpr (kTrackingBuild)
        if (realShuffle)
            Discard();
    if (burnEachRound) {
        if (showBurn)
            roundTags += tableTags[Card(cp_)];
        ++cp_;
    }
}

void ZrG::DoSimM()
{
    if constexpr (!kMultiSeatBuild) {
        // The single-table builds and the index generator have no multi-seat loop.
        xnumshuffle = 0;
        Rounds = 0;
        return;
    } else {
        MultiSeatLoop loop(*this);
        loop.BeginCall();
        if (config.ShoeSize < 1 || loop.n < 1) {
            // Nothing can be dealt from an empty shoe, nor to an empty table.
            Rounds = 0;
            return;
        }
        for (int half = 1; half <= 2; ++half)
            for (int block = 1; block <= kBlocksPerHalf; ++block) {
                loop.BeginBlock();
                for (int i = 0; i < kRoundsPerBlock; ++i)
                    loop.PlayRound();
                loop.SaveSideCounts();  // the state a later call starts from
                Yield();
                if (Abort != 0) {
                    Rounds = ((half - 1) * kBlocksPerHalf + block) * kRoundsPerBlock;
                    return;
                }
            }
        Rounds = 2 * kBlocksPerHalf * kRoundsPerBlock;
    }
}

} // namespace kel
