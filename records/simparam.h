#pragma once
// The main configuration record, record 1 of <name>.zra (also setup01.cfg, and the working
// copies temp, temp2 and QVd). Per-seat arrays hold seat s (0..6) at element s; arrays written
// [j*7+s] or [k*16+u] take that element index. Check boxes kept as I16 hold -1/0, those kept as
// C1 hold code 1/0.
#include "base/fixedrecord.h"
#include "records/recordfields.h"

namespace kel {

class SimParamRecord : public FixedRecord<14443> {
public:
    // Seat file names and per-seat codes (0..1146).
    KEL_ZTEXTS(PlayFileName, 0, 64, 8) // "samply0<n>.ply", padded with code 0
    KEL_ZTEXTS(PlayFileName2, 512, 64, 8)
    KEL_C1S(SeatCode, 1024, 7)      // set by no window; rotated with the seats
    KEL_C1S(PartCode, 1032, 7)      // code of the current run part
    KEL_TEXTS(SeatText, 1040, 10, 7) // set by no window; rotated with the seats
    KEL_C1S(SeatCode2, 1110, 7)     // rotated with the seats
    KEL_C1(Players, 1117)           // players at the table

    // House rules (1147..1333).
    KEL_C1(Decks, 1147)             // sp(0)
    KEL_I16(ShufflePoint, 1148)     // sp(10), cards left at the reshuffle
    KEL_C1(LegacyOption, 1150)
    KEL_C1(FaceDown, 1151)          // optx(7)
    KEL_C1(RuleSelector, 1152)      // legacy; written as 0
    KEL_C1(DAS, 1155)               // optx(0)
    KEL_C1(LegacyBurn, 1157)        // 3 = burn after each round (older files)
    KEL_C1(SplitTensSame, 1158)     // optx(52)
    KEL_C1(NoAceSplit, 1159)        // optx(4)
    KEL_C1(Insurance, 1160)         // optx(20)
    KEL_C1(Surrender, 1161)         // 0 none, 1 late, 3 early against a ten
    KEL_C1(H17, 1162)               // optx(6)
    KEL_C1(NoHoleCard, 1163)        // optx(23)
    KEL_C1(Peek, 1164)              // 0 none, 1 Ace and ten, 2 Ace only
    KEL_C1(LegacyCode1166, 1166)
    KEL_C1(LegacyCode1167, 1167)
    KEL_C1(LegacyCode1168, 1168)
    KEL_C1(AceJackBonus, 1169)      // 0, 7 AJ Blackjack, 4 AJ Spades, 6 AJ Black
    KEL_C1(LegacyRuleGroup1, 1170)
    KEL_C1(LegacyRuleGroup2, 1171)
    KEL_C1(AlwaysOne, 1263)         // written as code 1
    KEL_C1(ResplitAces, 1264)       // optx(5)

    // Table, betting and errors (1334..1711).
    KEL_I16S(UnitSize, 1334, 7)     // sp(5)
    KEL_I16(HandsPerHour, 1348)     // sp(1)
    KEL_I16(MaxBetUnits, 1350)
    KEL_I16(MinBet, 1352)
    KEL_I16(MaxSpread, 1354)
    KEL_I16(BurnCards, 1356)        // sp(12)
    KEL_I32(PartRounds, 1358)       // rounds of the current run part
    KEL_I32(PartRoundsCopy, 1362)
    KEL_C1(ShowBurn, 1367)          // optx(8)
    KEL_C1(BottomCardDealt, 1368)   // opte(174)
    KEL_I16S(BetErrorsPerHour, 1371, 7)  // sp(6)
    KEL_I16S(PlayErrorsPerHour, 1385, 7) // sp(7)
    KEL_I16(MinBetCopy, 1399)
    KEL_I16(RoundsPerShoe, 1401)    // sp(13); below 1 = off

    // Strategy file names, run size and MultiSim (1712..3529).
    KEL_ZTEXTS(BetFileName, 1712, 64, 8) // "sambet0<n>.bet", padded with code 0
    KEL_ZTEXTS(BetFileName2, 2224, 64, 8)
    KEL_I16(LegacyRoundsPlusPlayers, 2848)
    KEL_CY(Rounds, 2850)
    KEL_C1S(PartCodeSource, 2860, 7) // copied into 1032 by the start of a run
    KEL_C1(SplitRunSwitch, 2867)     // code 1 halves the run part size
    KEL_C1S(MultiSimRule, 2868, 5)   // elements 0..3: MultiSimRule codes
    KEL_I16S(MultiSimFrom, 2873, 5)
    KEL_I16S(MultiSimTo, 2883, 5)
    KEL_I16S(MultiSimStep, 2893, 5)

    // Doubling, splitting, payoffs, bonuses and shoe (3530..3693).
    KEL_I16(SplitHands, 3530)       // sp(2)
    KEL_I16(HardDouble, 3532)       // cmbHDD
    KEL_I16(SoftDouble, 3534)       // cmbSDD
    KEL_I16(DoubleCards, 3536)      // sp(3)
    KEL_I16S(PayoffSwitch, 3538, 41) // element n-80 = optx(n), n = 80..103
    KEL_I16S(ShoeCounts, 3620, 10)  // Ace, 2..9, tens
    KEL_I16S(BonusPay, 3640, 26)    // tenths of the bet; [15] "Blackjack pays"
    KEL_C1(SoftDoubleAsHard, 3692)  // optx(1)
    KEL_C1(AceSplitDraws, 3693)     // optx(13)

    // Data collection, players and simulator (3694..3724).
    KEL_I16(MassData, 3694)         // opte(1)
    KEL_I16S(FASectionStart, 3698, 8) // element k = start card of section k+1
    KEL_C1(BurnEachRound, 3714)     // optx(79)
    KEL_I16(ComeAndGo, 3715)        // sp(14)
    KEL_I16(SimType, 3717)          // cmbSim
    KEL_I16(YourSeat, 3719)         // sp(82)
    KEL_I16(OtherPlayers, 3721)     // cmbOther
    KEL_I16(LowestTCIndex, 3723)    // Vantor count selector + 41

    // Index generator (3725..5456).
    KEL_BYTES(IndexSelection, 3725, 700) // (c-1)*70 + (r-1)*7 + t
    KEL_I16S(IndexTables, 4425, 7)  // optType(t)
    KEL_I16(IndexSpeed, 4439)       // optSpeed: 0, 1, 2 or 5
    KEL_I16S(IndexSets, 4441, 4)    // optSets(0..3)
    KEL_I16(IndexStartCard, 4449)   // sp(19)
    KEL_F32(RiskAversion, 4451)     // Text5
    KEL_TEXT(IndexStrategyName, 4455, 40) // Text3
    KEL_I16(RAIndexes, 4497)        // optIndOpt(0)
    KEL_I16(FullReport, 4499)       // optIndOpt(2)
    KEL_I16(CreateStrategy, 4501)   // optCreate
    KEL_I16(AddInsurance, 4503)     // optIndOpt(3)
    KEL_I16(CompDependent, 4505)    // optIndOpt(1)
    KEL_I16(AllIndexes, 4507)       // optIndOpt(4)
    KEL_I16(SkipRAPreSim, 4509)     // optIndOpt(5)
    KEL_F32S(RAAdvantageTable, 4511, 81) // element k for true count k - 40
    KEL_F32S(RAVarianceTable, 4835, 81)
    KEL_I16(MultiPassRA, 5159)      // optIndOpt(6)
    KEL_I16S(CDDealer, 5161, 18)
    KEL_I16S(CDCards, 5197, 108)    // [j*18+r]
    KEL_I16S(CDKind, 5413, 18)
    KEL_I16(CDHandCount, 5449)      // sp(11)
    KEL_I16(AutoSim, 5451)          // optIndOpt(7)
    KEL_I16(MaxBetCount, 5453)      // sp(20)
    KEL_I16(KeepLog, 5455)          // opte(188)

    // Custom rules, u = 0..15, [k*16+u] (5457..6224, and further blocks below).
    KEL_I16S(CustomRuleChoices, 5457, 144) // player hand conditions
    KEL_I16S(CustomRuleChecks, 5745, 80)   // k = 0 enable, 1..4 switches
    KEL_I32S(CustomVariablePay, 5905, 16)
    KEL_I32S(CustomFixedPay, 5969, 16)     // tenths
    KEL_I32S(SideBetCount, 6033, 16)
    KEL_I32S(SideBetBet, 6097, 16)         // tenths

    // Shuffling, sessions and dealer errors (6225..6298).
    KEL_I16(PayScaleDone, 6225)     // -1 once the amounts at 3640 are in tenths
    KEL_I32(ShuffleNo, 6227)
    KEL_I16(MatchUnevenGrabs, 6231)
    KEL_I16(Seat1NotLast, 6233)
    KEL_I16(DealerInOrder, 6235)
    KEL_I16(ShufflePrecision, 6237) // optP
    KEL_I16(CutChoice, 6239)        // optCut
    KEL_I16(CutPercent, 6241)       // sp(18)
    KEL_I32(ShufflesBeforeNewDecks, 6243) // TextShuf
    KEL_I32(SessionBankroll, 6247)  // SessText(0)
    KEL_I32(SessionTarget, 6251)    // SessText(1)
    KEL_I32(SessionMaxRounds, 6255) // SessText(2)
    KEL_I16S(DealerErrorOn, 6259, 10)   // OptDlrErr(i)
    KEL_I16S(DealerErrorRate, 6279, 10) // spDE(i), per 1,000 situations

    // Custom true count, per seat (6299..7760).
    KEL_F32S(CustomTCDecks, 6299, 168)  // [j*7+s]
    KEL_F32S(CustomTCFactor, 6971, 168) // [j*7+s]
    KEL_I16S(CustomTCMode, 7643, 7)
    KEL_I16S(CustomTCRows, 7657, 7)
    KEL_I16S(CustomTCOn, 7685, 7)       // optCustTCOn
    KEL_I16(CustomFirstTwoOnly, 7699)
    KEL_I16S(CustomBelowCount, 7701, 16)
    KEL_I16(SideBetCountsSet, 7733)     // -1 once the side-bet counts were initialised
    KEL_I16(RemoveSeatEffect, 7735)     // opte(255)
    KEL_I16(NoHoleOption, 7739)         // OptNH
    KEL_I16(SurrenderAfterDouble, 7741) // optx(200)
    KEL_I16(MultiCardSurrender, 7743)   // optx(201)
    KEL_I16S(CountByRound, 7745, 7)     // optRoundCount
    KEL_I16(ExtendRange, 7759)          // Vantor run's extend box

    // Team play, sessions and heat (7761..8272).
    KEL_F32S(BigPlayerDecks, 7761, 24)
    KEL_I16S(BigPlayerCol3, 7857, 24)
    KEL_I16S(BigPlayerCol4, 7905, 24)
    KEL_I16(BigPlayerRows, 7953)
    KEL_I16(TeamPlayOn, 7955)           // optTeam
    KEL_I16(BigPlayerCall, 7957)        // optCall
    KEL_I16S(TeamGrid, 7959, 8)         // G10 cells 0..4
    KEL_I16S(SessionOption, 7975, 10)   // SessOpt1(i)
    KEL_I16(EarlySurrenderAce, 7995)    // optx(202)
    KEL_I16(EngineSwitch, 7997)         // always written 0 by the program
    KEL_I16S(CDSuited, 7999, 18)
    KEL_I32S(HeatPeriods, 8035, 4)      // HeatText(0..3)
    KEL_I16S(HeatOn, 8051, 2)
    KEL_I32S(HeatStrat, 8055, 4)
    KEL_TEXTS(HeatStratName, 8071, 50, 4)
    KEL_I16(Dealer22Push, 8271)         // always written 0

    // Shuffle tracking and hole-carding (8273..11236).
    KEL_I16S(TrackPlayZone1, 8273, 12)  // GPZ(z) first column, [z*6+j]
    KEL_I16S(TrackPlayZone2, 8297, 12)  // GPZ(z) second column
    KEL_I16S(TrackZoneCol1, 8321, 2)    // GTZ first column
    KEL_I16S(TrackZoneCol3, 8327, 2)    // GTZ third column
    KEL_F32S(TrackCount1, 8333, 42)     // GPRC(z), [z*21+j], negated
    KEL_F32S(TrackCount2, 8501, 42)
    KEL_I16S(TrackBet, 8669, 42)        // GPBet(z)
    KEL_I16S(TrackRows, 8753, 2)        // SpnRC(z)
    KEL_I16(TrackKept, 8759)
    KEL_I16(STNeutral, 8761)
    KEL_I16(TrackSeat, 8763)            // 10 * (1 - spnSeat)
    KEL_I16(STEnable, 8765)
    KEL_I16(STEnable2, 8767)
    KEL_I16S(STSkip, 8771, 2)
    KEL_I16S(TrackStrat, 8777, 4)
    KEL_TEXTS(TrackStratName, 8785, 24, 4)
    KEL_I16S(HoleCardStrat, 8881, 2)    // high, low
    KEL_TEXTS(HoleCardStratName, 8885, 42, 2)
    KEL_I16(HCHands, 8969)
    KEL_I16(HoleCarding, 8971)          // HeatOn(2)
    KEL_BYTES(IndexSelectionHC, 8973, 1610) // (h-1)*70 + (d-1)*7 + t
    KEL_I16(HCInsure, 10583)
    KEL_I16(HCPeek, 10585)              // OptHCPeak
    KEL_I16S(TrackSettings, 10587, 4)
    KEL_I16S(STPerc, 10595, 3)
    KEL_I16(SideBetsMerged, 10601)
    KEL_I16S(CustomDealerChoices, 10603, 64) // [k*16+u]
    KEL_I16S(CustomExactCards, 10731, 224)   // [k*16+u]
    KEL_I16S(CustomAutoWin, 11179, 16)
    KEL_I16(ShoeDepth, 11211)           // opte(3)
    KEL_I16S(EngineCopy, 11213, 11)     // element 0 copied by the engines
    KEL_I16(TrackStatsDisplay, 11235)

    // Version of the program that last stored the record.
    KEL_TEXT(Version, 11237, 10)
};

} // namespace kel
