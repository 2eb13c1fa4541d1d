/*
 * Pins the byte layout of SimSetupRecord and the way its text fields behave. The layout test hands
 * a table of fields and reserved spans to CheckLayout, and the other tests use the accessors on a
 * new record. Per-seat texts lie side by side at a fixed width, so both text tests look at
 * neighbouring seats.
 */
#include <gtest/gtest.h>

#include "records/simsetup.h"
#include "recordlayout_testutil.h"

namespace kel {
namespace {

using Rec = SimSetupRecord;

// The rows cover the record without gaps or overlaps: each starts where the one before ends, up to
// 2380 + 296 = 2676 bytes. A field that is added must therefore come out of a reserved span.
// Nothing is padded for alignment: the seven one-byte IndexSet flags at 1458 put IndexMode at the
// odd offset 1465, and the 16-bit fields stay on odd offsets as far as InferenceData at 1641.
TEST(SimSetupRecord, EveryNamedFieldLandsAtItsOffset)
{
    testing::CheckLayout<Rec>({
        KT_TEXTS(Text, SideCountName, 0, 30, 7),
        KT_TEXTS(Text, PlayStratName, 210, 30, 7),
        KT_ARRAY(I16, RuleDAS, 420, 7),
        KT_ARRAY(I16, MultiDeck, 434, 7),
        KT_ARRAY(I16, RuleH17, 448, 7),
        KT_ARRAY(I16, RuleNoHole, 462, 7),
        KT_ARRAY(I16, AceAdjust, 476, 7),
        KT_ARRAY(I16, CopyAllValue, 490, 7),
        KT_ARRAY(I16, IndexHigh, 504, 7),
        KT_ARRAY(I16, EngineCopyA, 518, 7),
        KT_ARRAY(I16, EngineCopyB, 532, 7),
        KT_ARRAY(I16, TCRound, 546, 7),
        KT_ARRAY(I16, PlayStrat, 560, 7),
        KT_TEXTS(Text, BetStratName2, 574, 30, 7),
        KT_TEXTS(Text, BetStratName, 784, 30, 7),
        KT_ARRAY(I16, BetStrat, 994, 7),
        KT_TEXT(Text, ConfigName, 1008, 50),
        KT_FIELD(F64, ReportDate, 1058),
        KT_RESERVED(1066, 4),
        KT_ARRAY(I16, SeatHands, 1070, 7),
        KT_FIELD(I16, Players, 1084),
        KT_RESERVED(1086, 2),
        KT_ARRAY(I16, UseSpecifiedTables, 1088, 7),
        KT_FIELD(F32, RoundsDone, 1102),
        KT_TEXTS(Text, SeatCodes, 1106, 2, 126),
        KT_ARRAY(C1, CopyCode, 1358, 7),
        KT_ARRAY(YN, HalfPoints, 1365, 7),
        KT_ARRAY(YN, TrueEdge, 1372, 7),
        KT_RESERVED(1379, 21),
        KT_ARRAY(I16, TDERound, 1400, 7),
        KT_ARRAY(I16, AlternateParts, 1414, 7),
        KT_ARRAY(I16, HalfPartSwitch, 1428, 7),
        KT_FIELD(I16, VacantSeats, 1442),
        KT_ARRAY(I16, IndexLow, 1444, 7),
        KT_ARRAY(YN, IndexSet, 1458, 7),
        KT_ARRAY(I16, IndexMode, 1465, 7),
        KT_ARRAY(I16, TCRestrict, 1479, 7),
        KT_FIELD(I16, RemoveSeatEffect, 1493),
        KT_FIELD(I16, RoundsPlusPlayers, 1495),
        KT_FIELD(I16, RuleOfX, 1497),
        KT_ARRAY(I16, CalcBeforeBet, 1499, 7),
        KT_ARRAY(I16, CalcBeforeInsurance, 1513, 7),
        KT_ARRAY(I16, CalcBeforeFirst, 1527, 7),
        KT_ARRAY(I16, CalcBeforeClose, 1541, 7),
        KT_ARRAY(I16, TCBasis, 1555, 7),
        KT_ARRAY(I16, TCRange1, 1569, 7),
        KT_ARRAY(I16, TCRange2, 1583, 7),
        KT_ARRAY(I16, TCRes1, 1597, 7),
        KT_ARRAY(I16, TCRes2, 1611, 7),
        KT_ARRAY(I16, TCRes3, 1625, 7),
        KT_RESERVED(1639, 2),
        KT_FIELD(I16, InferenceData, 1641),
        KT_TEXT(Text, Title, 1643, 29),
        KT_ARRAY(I16, SideCountStrat, 1672, 7),
        KT_RESERVED(1686, 14),
        KT_TEXTS(Text, BetSideCountName, 1700, 30, 7),
        KT_TEXTS(Text, InferenceName, 1910, 30, 7),
        KT_ARRAY(I16, InferenceStrat, 2120, 7),
        KT_ARRAY(I16, InsuranceSideCount, 2134, 7),
        KT_ARRAY(I16, PeekRight, 2148, 7),
        KT_ARRAY(I16, PeekLeft, 2162, 7),
        KT_RESERVED(2176, 14),
        KT_ARRAY(I16, BetSCValues, 2190, 84),
        KT_ARRAY(I16, BetSCInitial, 2358, 7),
        KT_ARRAY(I16, RiffleEndPercent, 2372, 4),
        KT_RESERVED(2380, 296),
    });
}

// A name counts as unset only while all 30 of its bytes are zero. Empty text is stored as blanks,
// so setting it already makes the name a written one.
TEST(SimSetupRecord, ANameNeverWrittenIsToldFromABlankOne)
{
    Rec rec;
    rec.setPlayStratName(2, "");      // written from empty text: blanks
    rec.setPlayStratName(3, "Hi-Lo");
    // Seat 4's name takes bytes 330 to 359 and this is the last of them, so a check of the first
    // byte alone would fail here.
    rec.setByte(210 + 30 * 4 + 29, 'x'); // one non-zero byte at the end of seat 4's name
    const bool unset[] = {true, true, false, false, false, true, true};
    for (size_t s = 0; s < Rec::kSeats; ++s)
        EXPECT_EQ(rec.PlayStratNameUnset(s), unset[s]) << "seat " << s;
    EXPECT_EQ(rec.PlayStratName(3), "Hi-Lo");
}

TEST(SimSetupRecord, LongTextIsCutAtItsWidthAndLeavesTheNextSeatAlone)
{
    Rec rec;
    rec.setBetStratName(1, "Seat two");
    // Seat 0 is written after seat 1 on purpose: its field ends at 813 and seat 1 begins at 814,
    // so ten characters too many would overwrite "Seat two".
    rec.setBetStratName(0, std::string(40, 'A'));
    EXPECT_EQ(rec.BetStratName(0), std::string(30, 'A'));
    EXPECT_EQ(rec.BetStratName(1), "Seat two");
}

} // namespace
} // namespace kel
