#pragma once
// The seat set-up record, record 1 of <name>.cfa: what each of the seven seats plays and how it
// counts. Per-seat arrays hold seat s (0..6) at element s; arrays written [j*7+s] take that
// element index.
#include "base/fixedrecord.h"
#include "records/recordfields.h"

namespace kel {

class SimSetupRecord : public FixedRecord<2676> {
public:
    static constexpr size_t kSeats = 7;

    KEL_TEXTS(SideCountName, 0, 30, 7)   // caption of pnlSC
    KEL_TEXTS(PlayStratName, 210, 30, 7) // caption of pnlbased
    KEL_I16S(RuleDAS, 420, 7)            // option flag 0 at the attach
    KEL_I16S(MultiDeck, 434, 7)          // -1 shoe, 0 single deck
    KEL_I16S(RuleH17, 448, 7)            // option flag 6 at the attach
    KEL_I16S(RuleNoHole, 462, 7)         // option flag 23 at the attach
    KEL_I16S(AceAdjust, 476, 7)          // sp(15)
    KEL_I16S(CopyAllValue, 490, 7)       // written by copy-to-all-seats only
    KEL_I16S(IndexHigh, 504, 7)          // 99 = no range
    KEL_I16S(EngineCopyA, 518, 7)        // copied by the engines, otherwise unused
    KEL_I16S(EngineCopyB, 532, 7)        // the set-up load raises 0 to 1
    KEL_I16S(TCRound, 546, 7)            // opttcd: 0 Round, 1 Truncate, 2 Floor
    KEL_I16S(PlayStrat, 560, 7)
    KEL_TEXTS(BetStratName2, 574, 30, 7)
    KEL_TEXTS(BetStratName, 784, 30, 7) // caption of pnlbbbased
    KEL_I16S(BetStrat, 994, 7)
    KEL_TEXT(ConfigName, 1008, 50)
    KEL_F64(ReportDate, 1058) // days since 30 December 1899
    KEL_I16S(SeatHands, 1070, 7)
    KEL_I16(Players, 1084)
    KEL_I16S(UseSpecifiedTables, 1088, 7) // optvary
    KEL_F32(RoundsDone, 1102)
    KEL_TEXTS(SeatCodes, 1106, 2, 126) // [j*7+s], j = 0..17
    KEL_C1S(CopyCode, 1358, 7)
    KEL_YNS(HalfPoints, 1365, 7)
    KEL_YNS(TrueEdge, 1372, 7)
    KEL_I16S(TDERound, 1400, 7)          // opttde: 0 Round, 1 Truncate, 2 95th percentile
    KEL_I16S(AlternateParts, 1414, 7)    // code 7 at SimParam 1032 in alternate run parts
    KEL_I16S(HalfPartSwitch, 1428, 7)    // tested with 1414 by the start of a run
    KEL_I16(VacantSeats, 1442)
    KEL_I16S(IndexLow, 1444, 7)          // -99 = no range
    KEL_YNS(IndexSet, 1458, 7)           // range chosen at the attach
    KEL_I16S(IndexMode, 1465, 7)
    KEL_I16S(TCRestrict, 1479, 7)        // -1: division rounding at 546 is not stored
    KEL_I16(RemoveSeatEffect, 1493)      // opte(179)
    KEL_I16(RoundsPlusPlayers, 1495)     // sp(16)
    KEL_I16(RuleOfX, 1497)               // optrox
    KEL_I16S(CalcBeforeBet, 1499, 7)     // optCalc(0)
    KEL_I16S(CalcBeforeInsurance, 1513, 7) // optCalc(1)
    KEL_I16S(CalcBeforeFirst, 1527, 7)   // optCalc(2)
    KEL_I16S(CalcBeforeClose, 1541, 7)   // optCalc(3)
    KEL_I16S(TCBasis, 1555, 7)           // optseen: 0 seen, 1 in tray, 2 dealt
    KEL_I16S(TCRange1, 1569, 7)          // sp(8)
    KEL_I16S(TCRange2, 1583, 7)          // sp(4)
    KEL_I16S(TCRes1, 1597, 7)            // cmbTCR(0)
    KEL_I16S(TCRes2, 1611, 7)            // cmbTCR(1)
    KEL_I16S(TCRes3, 1625, 7)            // cmbTCR(2)
    KEL_I16(InferenceData, 1641)         // opte(0)
    KEL_TEXT(Title, 1643, 29)            // title suffix of the run
    KEL_I16S(SideCountStrat, 1672, 7)
    KEL_TEXTS(BetSideCountName, 1700, 30, 7) // caption of pnlSCB
    KEL_TEXTS(InferenceName, 1910, 30, 7)    // caption of pnlInf
    KEL_I16S(InferenceStrat, 2120, 7)
    KEL_I16S(InsuranceSideCount, 2134, 7) // OptTenSC
    KEL_I16S(PeekRight, 2148, 7)          // optPeekRL(1)
    KEL_I16S(PeekLeft, 2162, 7)           // optPeekRL(0)
    KEL_I16S(BetSCValues, 2190, 84)       // [j*7+s], card j (1..10) in tenths
    KEL_I16S(BetSCInitial, 2358, 7)
    KEL_I16S(RiffleEndPercent, 2372, 4)   // copied from the settings record at a run start

    // True while the seat's playing-strategy name was never written (all code-0 characters);
    // such a seat shows "Basic Strategy".
    bool PlayStratNameUnset(size_t s) const;

    // The set-up window's caption for this configuration: the program's title, the configuration's
    // name and the run's title suffix, with no blank after the last word.
    std::string SetupCaption(std::string_view appTitle) const;
};

} // namespace kel
