// DoSim of the standard build: two halves of eight blocks of 62,500 rounds, a yield after every
// block and an early return on Abort; and the frame of a call, a block and a round.
#include <algorithm>

#include "engine/roundloop.h"
#include "engine/roundstats.h"
#include "engine/settle.h"
#include "engine/vantor_loop.h"

namespace kel {

namespace {

// Main configuration record fields the round loop reads directly.
constexpr size_t kSpInsurance = 1160;
constexpr size_t kSpRoundsPerShoe = 1401;
constexpr size_t kSpPlayerSeat = 3719;
constexpr size_t kSpSessionMaxRounds = 6255;
constexpr size_t kSpNoHoleSettlement = 7739;
constexpr size_t kSpSurrenderAfterDouble = 7741;
constexpr size_t kSpMultiCardSurrender = 7743;
constexpr size_t kSpSessionOptions = 7975;  // + 2 i, i = 0..6
constexpr size_t kSpHoleCardChance = 8969;
constexpr size_t kSpHoleCardAccuracy = 10583;
constexpr size_t kSpHoleCardWhen = 10585;
constexpr size_t kSpShoeDepth = 11211;
// Seat set-up record.
constexpr size_t kSsRoundsPlusPlayers = 1495;
constexpr size_t kSsRoundsPlusPlayersOn = 1497;

// Zeroes statistics tables of any element type.
template <typename... Tables>
void ClearAll(Tables*... tables)
{
    (tables->clear(), ...);
}

} // namespace

RoundLoop::RoundLoop(ZrG& engine)
    : z(engine), c(engine.config), t(engine.tables), rs(engine.round), st(engine.stats),
      cp_(engine.tables.CardPointer), shoe_(engine.shoe.ShoeCards.data()), tags_(engine.tables.CountTags.data())
{
}

void RoundLoop::LoadSettings()
{
    const SimParamRecord& sp = z.sp;
    s.N = c.ShoeSize;
    s.burn = std::clamp(c.BurnCards, 0, std::max(s.N, 0));
    s.showBurn = c.ShowBurnCards != 0;
    s.burnEachRound = c.BurnEachRound != 0;
    s.mass = z.Mass != 0;
    s.sdOn = z.SDOn != 0;

    s.entryExit = t.EntryExitInUse != 0;
    s.betByRC = t.BetByRunningCount != 0;
    s.rcAsTC = t.RunningCountAsTrueCount != 0;
    s.countByRound = c.CountByRound != 0;
    s.faceDown = c.FaceDownDeal != 0;
    s.sideCounts = t.SideCountsOn != 0;
    s.sideA = t.SideCountAOn != 0;
    s.aceCount = t.AceCountOn != 0;
    s.tenCount = t.TenCountOn != 0;
    s.bettingSide = t.BettingSideCountOn != 0;
    s.aceAdj = t.AceAdjustment;
    s.initialRC = t.InitialRunningCount;
    s.statsByPlainTC = t.StatsByPlainTC != 0;

    s.heatOn = c.HeatOn != 0;
    s.heat1On = c.Heat1On != 0;
    s.heat2On = c.Heat2On != 0;
    s.heat1Every = c.Heat1Every;
    s.heat1For = c.Heat1For;
    s.heat2Every = c.Heat2Every;
    s.heat2For = c.Heat2For;
    s.multiStart = t.MultiByStartCard != 0;
    s.multiBank = t.MultiByBankroll != 0;
    s.heatRamps = s.heatOn && !s.multiStart && !s.multiBank;
    s.firstBetAfterShuffle = t.FirstBetAfterShuffle;
    s.lastHandTable = t.LastHandTableInUse != 0;
    s.betErrorInterval = t.BetErrorInterval[0];
    s.flatBet = FlatBet();

    auto option = [&](int i) { return sp.i16(kSpSessionOptions + 2 * static_cast<size_t>(i)) != 0; };
    s.noSessionTarget = option(0);
    s.noMaxSessionLength = option(1);
    s.countSkippedRounds = option(2);
    s.shuffleAfterBankruptcy = option(3);
    s.shuffleAtMaxLength = option(4);
    s.shuffleAfterTarget = option(5);
    s.lowBankrollRule = option(6);
    s.maxSessionLength = sp.i32(kSpSessionMaxRounds);
    s.depthInCards = sp.i16(kSpShoeDepth) != 0;

    s.noHole = t.NoHoleCard != 0;
    s.peekAce = t.PeekAce != 0;
    s.peekTen = t.PeekTen != 0;
    s.nhDealerChecks = t.NHDealerChecks != 0;
    s.earlySurrTen = t.EarlySurrenderTen != 0;
    s.earlySurrAce = t.EarlySurrenderAce != 0;
    s.nhRule = sp.i16(kSpNoHoleSettlement);
    s.surrenderFloor = t.SurrenderFloor;
    s.surrAfterDouble = sp.i16(kSpSurrenderAfterDouble) != 0;
    s.multiCardSurr = sp.i16(kSpMultiCardSurrender) != 0;
    s.maxSplits = std::clamp(c.MaxSplits, 0, kMaxSplitHands - 1);
    s.resplitAces = c.ResplitAces != 0;
    s.drawAfterAceSplit = c.DrawAfterAceSplit != 0;
    s.das = c.DoubleAfterSplit != 0;
    s.splitTensSame = c.SplitTensSameValue != 0;
    s.tenPairOdds = c.TenPairOdds;
    s.maxDoubleCards = c.MaxDoubleCards;
    s.softDoubleHard = t.SoftDoubleHard != 0;
    s.dealerSoftStop = c.DealerSoftStop;
    s.bjPayoff = c.BlackjackPayoff;
    s.tiedBJWins = c.TiedBJWins != 0;
    s.tiedBJLoses = c.TiedBJLoses != 0;
    s.insuranceOffered = sp.byte(kSpInsurance) == 1;

    // Table sets: a hole-card or heat offset applies only where the set-up built those sets, so
    // a cell never lands in another strategy's tables or beyond the last set.
    const bool holeSets = t.SetCells == kHoleCardSetCells;
    s.multiDepth = t.MultiDepthPlay != 0;
    s.bankTiers = t.BankrollPlayTiers != 0;
    s.multiCard = t.MultiCardTables != 0;
    s.holeCarding = c.HoleCarding != 0 && holeSets;
    s.heatSets = s.heatOn && !holeSets && !s.multiDepth && !s.bankTiers && !s.multiCard && t.TableSets >= 3;
    s.tableSetsOn = s.heatSets || s.bankTiers || s.multiDepth || s.holeCarding;
    s.tableLastCell = std::min(t.TableLastCell, kPlayCells - 1);
    s.holeChance = sp.i16(kSpHoleCardChance);
    s.holeAccuracy = sp.i16(kSpHoleCardAccuracy);
    s.holeWhen = sp.i16(kSpHoleCardWhen);
    s.cd2 = t.CDHardHit2On != 0;
    s.cd3 = t.CDHardHit3On != 0;
    s.cdHit = s.cd2 || s.cd3;
    s.cdSurr = t.CDSurrenderOn != 0;
    s.cdDouble = t.CDDoubleOn != 0;
    s.cdIns = t.CDInsuranceOn != 0;
    s.recountIns = c.RecountBeforeInsurance != 0;
    s.recountFirst = c.RecountBeforeFirstDecision != 0;
    s.recountClose = c.RecountBeforeCloseDecision != 0;
    s.divSeen = c.DivisorCardsSeen != 0;
    s.divTray = c.DivisorCardsInTray != 0;
    s.peekLeft = c.PeekLeft != 0;
    s.peekRight = c.PeekRight != 0;
    s.cbi = z.CBI != 0;
    s.inferenceData = c.InferenceData != 0;
    s.inferenceMode = z.infRec.InferenceMethod();
    s.err3 = t.DealerErrorOn[3] != 0;
    s.err6 = t.DealerErrorOn[6] != 0;
    s.thr3 = t.DealerErrorThreshold[3];
    s.thr6 = t.DealerErrorThreshold[6];

    settle = SettleRules::From(c, t);
    // The session bankroll matters to the detailed statistics and to the rules that read it; in
    // a run with none of them the session bookkeeping is skipped.
    bankrollInUse = s.mass || s.bankTiers || s.multiBank || s.lowBankrollRule || s.shuffleAfterBankruptcy ||
                    s.shuffleAtMaxLength || s.shuffleAfterTarget;

    s.roundsPlusPlayers = z.ss.i16(kSsRoundsPlusPlayersOn) != 0 && sp.i16(kSpRoundsPerShoe) >= 1;
    s.roundsPlusPlayersTotal = z.ss.i16(kSsRoundsPlusPlayers);
    s.configuredSeat = sp.i16(kSpPlayerSeat);
}

void RoundLoop::BeginCall()
{
    LoadSettings();

    if (cp_ == kFreshShoeMark) {
        // First call after a set-up: the loop state of an earlier run on this object goes.
        const int32_t floatValid = rs.FloatCellValid;
        rs = RoundState{};
        rs.FloatCellValid = floatValid;
        freshSetup = true;
    }

    heat1Timer = s.heat1Every;
    heat2Timer = s.heat2Every;
    heat1Active = heat2Active = false;
    // The low-bankroll floor and the bankroll rules change the bets, so they run in every call;
    // the detailed statistics only decide what is recorded.
    lowBankrollFloor = 20 * t.WonBetTable[BetCell(0, 1)];

    if (s.mass) {
        SeatStats& seat = st.seat;
        seat.zSessWon.clear();
        seat.zSessLost.clear();
        seat.zSessTarget.clear();
        seat.zSessNum.clear();
        seat.zSessBankrupt.clear();
        DepthStats& dp = st.dp;
        ClearAll(&dp.zxstatspldep, &dp.zxstathndocc, &dp.zxstatuwlhnd, &dp.zxstatbethnd, &dp.zxstatwindep,
                 &dp.zxstatRCdep, &dp.zxstatTCdep, &dp.zxstattiedep);
        dp.zxstatcrddep.clear();
        dp.zxstathndocc2.clear();
        HandTypeStats& ht = st.ht;
        ClearAll(&ht.zxply1tablup, &ht.zxply1tabdpu, &ht.zxhtvdocctab, &ht.zxspvdocctab, &ht.zxtotunbethd,
                 &ht.zxtotunbetsp, &ht.zxwnbyhandtp, &ht.zxwnbyhandsp, &ht.zxpsbyhandtp, &ht.zxpsbyhandsp);
        st.sk.zxstreakhnds.clear();
        st.sk.zxstreakhurs.clear();
        st.sk.zxstreakunhr.clear();
        st.sk.zxplymdeutab.clear();
        FloatStats& fl = st.fl;
        ClearAll(&fl.zxsttccntoccf, &fl.zxsttccnthdwf, &fl.zxsttccnthdtf, &fl.zxsttccntpbjf,
                 &fl.zxsttccnttubf, &fl.zxsttccnttwlf, &fl.zxsttccntsplf, &fl.zxsttccntsqhf);
        fl.zxsttccntsqrf.clear();
        fl.zxsttccntsqnf.clear();
        RunningCountStats& rc = st.rc;
        ClearAll(&rc.zxstrccntocc, &rc.zxstrccnthdw, &rc.zxstrccnthdt, &rc.zxstrccntpbj, &rc.zxstrccnttub,
                 &rc.zxstrccnttwl, &rc.zxstrccntspl);
    }
    TrueCountStats& tc = st.tc;
    ClearAll(&tc.zxsttccntocc, &tc.zxsttccnthdw, &tc.zxsttccnthdt, &tc.zxsttccntpbj, &tc.zxsttccnttub,
             &tc.zxsttccnttwl, &tc.zxsttccntspl, &tc.zxsttccntsqh, &tc.zxsttccnttubI, &tc.zxsttccntINS,
             &tc.zxsttccntDD, &tc.zxsttccntINSub, &tc.zxsttccntDDub, &tc.zxsttccntsplub,
             &tc.zxsttccntpbjub, &tc.zxsttccntDDwl, &tc.zxsttccntINSwl, &tc.zxsttccntSPLwl);
    tc.zxsttccntsqr.clear();
    tc.zxsttccntsqn.clear();
    ClearAll(&st.bs.zxply1tableu1, &st.bs.zxply1tableu2, &st.bs.zxply1tableu4, &st.bs.zxply1tableu5,
             &st.bs.zxply1tableu6);
    RunningCountStats& rc = st.rc;
    ClearAll(&rc.zxstrccnttubI, &rc.zxstrccntINS, &rc.zxstrccntDD, &rc.zxstrccntINSub, &rc.zxstrccntDDub,
             &rc.zxstrccntsplub, &rc.zxstrccntpbjub, &rc.zxstrccntDDwl, &rc.zxstrccntINSwl,
             &rc.zxstrccntSPLwl);
    SeatStats& seat = st.seat;
    ClearAll(&seat.zxhndskptot1, &seat.zxBonusN1, &seat.zxBonusN2, &seat.zxBonusN3, &seat.zxBonusU1,
             &seat.zxBonusU2, &seat.zxBonusU3);
    seat.zMiscPots.clear();
    InferenceStats& inf = st.inf;
    ClearAll(&inf.zxinf, &inf.zxinfn, &inf.zxinfu);
    ClearAll(&inf.zxinfb, &inf.zxinfnb, &inf.zxinfub);

    z.xnumshuffle = 0;
    z.DoCC = -1;
    z.shoe.WrapLength = 4 * c.PlayersNow + c.CutPosition - s.N + 9;

    // Last-hand activity starts afresh; the surrender flag lives on in the engine object.
    SplitCount = DoubleCount = 0;
    RoundResult = 0;
    betErrorCounter = 0;
    firstRoundAfterShuffle = false;
    playTier = 0;
    lastBetPlayed = 0;
    trackers = CallTrackers{};
}

void RoundLoop::BeginBlock(int block)
{
    if (c.MinPlayers != c.MaxPlayers) {
        ++c.PlayersNow;
        if (c.PlayersNow > c.MaxPlayers)
            c.PlayersNow = c.MinPlayers;
    }
    // A table holds one to seven players, the player in one of their seats.
    c.PlayersNow = std::clamp(c.PlayersNow, 1, 7);
    c.PlayerSeat = std::clamp<int32_t>(s.configuredSeat, 1, c.PlayersNow);
    s.alone = c.PlayersNow == 1;
    if (s.divSeen)
        t.UnseenCards = (s.faceDown ? 2 * c.PlayerSeat - 1 : 1) - (s.noHole ? 1 : 0);
    if (s.roundsPlusPlayers)
        c.RoundsPerShoe = std::max(s.roundsPlusPlayersTotal - c.PlayersNow, 1);
}

void RoundLoop::PlayRound()
{
    if (NeedsShuffle())
        Shuffle();

    bool restarted = false;
    for (;;) {
        if (s.heatOn)
            Heat();
        ++rs.RoundInShoe;
        FileRoundStart(*this);
        countIndex = CountIndex();
        TrayCount = cp_;
        Unseen = t.UnseenCards;
        if (s.entryExit && Wong(restarted)) {
            // The player left the table: the round is played on a fresh shoe. The restarted
            // round does not test the exit rule again, so a rule that a fresh shoe already meets
            // cannot shuffle forever.
            Shuffle();
            restarted = true;
            continue;
        }
        break;
    }
    sitOut = t.PlayStatus != 0;
    if (sitOut) {
        ++st.seat.zxhndskptot1[0];
    } else {
        PlaceBet();
        AfterBetIndexes();
        FileAfterBet(*this);
    }
    PlayHand();
    if (!sitOut) {
        Settle(*this);
        lastBetPlayed = bet;
    }
    FileRound(*this);
    EndOfRoundCounts();
    if (bankrollInUse)
        BankrollRules();
    if (s.burnEachRound) {
        if (s.showBurn)
            rs.RunningCount += tags_[Card(cp_)];
        ++cp_;
    }
}

void ZrG::DoSim()
{
    if constexpr (!kStandardBuild && !kVantorBuild) {
        // The multi-seat and index-generator builds have no single-table loop.
        return;
    }
    if constexpr (kVantorBuild) {
        DoSimVantor(*this);
        return;
    }
    RoundLoop loop(*this);
    loop.BeginCall();
    if (config.ShoeSize < 1) {
        // Nothing can be dealt from an empty shoe.
        Rounds = 0;
        log.EndCall();
        return;
    }
    for (int half = 1; half <= 2; ++half)
        for (int block = 1; block <= kBlocksPerHalf; ++block) {
            loop.BeginBlock(block);
            for (int i = 0; i < kRoundsPerBlock; ++i)
                loop.PlayRound();
            Yield();
            if (Abort != 0) {
                Rounds = block * kRoundsPerBlock + (half - 1) * kBlocksPerHalf * kRoundsPerBlock;
                log.EndCall();
                return;
            }
        }
    Rounds = 2 * kBlocksPerHalf * kRoundsPerBlock;
    if (FindBot != 0)
        BottomSearch(*this);
    log.EndCall();
}

} // namespace kel
