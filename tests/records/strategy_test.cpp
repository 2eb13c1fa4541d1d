/*
 * Pins the offsets, widths and index order of StrategyRecord and MultiParamRecord. Each case names
 * a field, its byte offset, the bytes expected there, a setter call and a check through the
 * getter; CheckFields runs the whole list. For arrays the cases favour the last element, because
 * its offset depends on all the dimensions, and some add an inner element that would move if two
 * indexes were swapped. A final test covers the cut of a long name and the bytes that no field
 * claims.
 */
#include "records/strategy.h"

#include <gtest/gtest.h>

#include "recordlayout_testutil.h"

namespace kel {
namespace {

using testing::Byte;
using testing::LE16;
using testing::LE32;
using testing::Text;
using R = StrategyRecord;

// The first index runs fastest in the arrays. IndexTables has 8 * 7 * 11 * 11 two-byte entries
// from byte 30, so (0,1,3,8) is entry 0 + 8 * 1 + 56 * 3 + 616 * 8 = 5104 and lies at 30 + 2 *
// 5104 = 10238. TableSetMap(1,2) is entry 1 + 8 * 2 = 17 in the same way.
TEST(StrategyRecord, EveryFieldAtItsOffset)
{
    // Not every index starts at 0. InsuranceDecks runs from 1, at 13740, to 8, at 13754.
    // GroupIndexes counts its first index from 1 and its second from 0, so (2,1) is entry (2 - 1)
    // + 8 * 1 = 9 and (8,4) is entry 39, at 13960. The CD arrays start at 0 and hold single bytes:
    // CDCards(1,0,1) is entry 1 + 4 * (0 + 100 * 1) = 401.
    std::vector<testing::ValueCase<R>> cases = {
        {"StrategyName", 0, Text("Hi-Lo Test", 30), [](R& r) { r.setStrategyName("Hi-Lo Test"); },
         [](const R& r) { return r.StrategyName() == "Hi-Lo Test"; }},
        {"IndexTables first", 30, LE16(-9999), [](R& r) { r.setIndexTables(0, 0, 0, 0, -9999); },
         [](const R& r) { return r.IndexTables(0, 0, 0, 0) == -9999; }},
        // Hard hit/stand of table set 0, row 3, dealer ten.
        {"IndexTables (0,1,3,8)", 10238, LE16(4), [](R& r) { r.setIndexTables(0, 1, 3, 8, 4); },
         [](const R& r) { return r.IndexTables(0, 1, 3, 8) == 4; }},
        {"IndexTables last", 13580, LE16(1043), [](R& r) { r.setIndexTables(7, 6, 10, 10, 1043); },
         [](const R& r) { return r.IndexTables(7, 6, 10, 10) == 1043; }},
        {"PointValues(10)", 13602, LE16(-10), [](R& r) { r.setPointValues(10, -10); },
         [](const R& r) { return r.PointValues(10) == -10; }},
        {"InsuranceRule", 13604, LE16(9998), [](R& r) { r.setInsuranceRule(R::kUseInsuranceHands); },
         [](const R& r) { return r.InsuranceRule() == 9998; }},
        {"TableSetMap(7,6)", 13718, LE16(3), [](R& r) { r.setTableSetMap(7, 6, 3); },
         [](const R& r) { return r.TableSetMap(7, 6) == 3; }},
        {"TableSetMap(1,2)", 13608 + 2 * 17, LE16(2), [](R& r) { r.setTableSetMap(1, 2, 2); },
         [](const R& r) { return r.TableSetMap(1, 2) == 2; }},
        {"TableSetFlags(3)", 13726, LE16(-1), [](R& r) { r.setTableSetFlags(3, -1); },
         [](const R& r) { return r.TableSetFlags(3) == -1; }},
        {"TrueCountDivisor", 13730, LE16(3), [](R& r) { r.setTrueCountDivisor(3); },
         [](const R& r) { return r.TrueCountDivisor() == 3; }},
        {"DeckSplit", 13732, LE16(1), [](R& r) { r.setDeckSplit(1); }, [](const R& r) { return r.DeckSplit() == 1; }},
        {"StartCount", 13738, LE16(-4), [](R& r) { r.setStartCount(-4); }, [](const R& r) { return r.StartCount() == -4; }},
        {"InsuranceDecks(8)", 13754, LE16(31), [](R& r) { r.setInsuranceDecks(8, 31); },
         [](const R& r) { return r.InsuranceDecks(8) == 31; }},
        {"InsuranceDecks(1)", 13740, LE16(14), [](R& r) { r.setInsuranceDecks(1, 14); },
         [](const R& r) { return r.InsuranceDecks(1) == 14; }},
        {"StartCountStep", 13756, LE16(-4), [](R& r) { r.setStartCountStep(-4); },
         [](const R& r) { return r.StartCountStep() == -4; }},
        {"InsuranceHands(9)", 13778, LE16(25), [](R& r) { r.setInsuranceHands(9, 25); },
         [](const R& r) { return r.InsuranceHands(9) == 25; }},
        {"BlackPointValues(7)", 13794, LE16(5), [](R& r) { r.setBlackPointValues(7, 5); },
         [](const R& r) { return r.BlackPointValues(7) == 5; }},
        {"StartCounts(7)", 13816, LE16(-28), [](R& r) { r.setStartCounts(7, -28); },
         [](const R& r) { return r.StartCounts(7) == -28; }},
        {"StartCountsSet", 13818, LE16(1), [](R& r) { r.setStartCountsSet(1); },
         [](const R& r) { return r.StartCountsSet() == 1; }},
        {"RedBlack", 13820, LE16(-1), [](R& r) { r.setRedBlack(-1); }, [](const R& r) { return r.RedBlack() == -1; }},
        {"HalfPoints", 13822, LE16(-1), [](R& r) { r.setHalfPoints(-1); }, [](const R& r) { return r.HalfPoints() == -1; }},
        {"DepthStrategies(5)", 13834, LE16(20003), [](R& r) { r.setDepthStrategies(5, 20003); },
         [](const R& r) { return r.DepthStrategies(5) == 20003; }},
        {"DepthStartCards(7)", 13854, LE16(9999), [](R& r) { r.setDepthStartCards(7, 9999); },
         [](const R& r) { return r.DepthStartCards(7) == 9999; }},
        {"MultiDepth", 13856, LE16(-1), [](R& r) { r.setMultiDepth(-1); }, [](const R& r) { return r.MultiDepth() == -1; }},
        {"MultiParameter", 13858, LE16(-1), [](R& r) { r.setMultiParameter(-1); },
         [](const R& r) { return r.MultiParameter() == -1; }},
        {"SideCountCards(10)", 13880, LE16(-1), [](R& r) { r.setSideCountCards(10, -1); },
         [](const R& r) { return r.SideCountCards(10) == -1; }},
        {"GroupIndexes(8,4)", 13960, LE16(7), [](R& r) { r.setGroupIndexes(8, 4, 7); },
         [](const R& r) { return r.GroupIndexes(8, 4) == 7; }},
        {"GroupIndexes(2,1)", 13882 + 2 * 9, LE16(-3), [](R& r) { r.setGroupIndexes(2, 1, -3); },
         [](const R& r) { return r.GroupIndexes(2, 1) == -3; }},
        {"DepthSwitchMode", 13962, LE16(2), [](R& r) { r.setDepthSwitchMode(2); },
         [](const R& r) { return r.DepthSwitchMode() == 2; }},
        {"DepthBankrolls(7)", 13992, LE32(999999999), [](R& r) { r.setDepthBankrolls(7, 999999999); },
         [](const R& r) { return r.DepthBankrolls(7) == 999999999; }},
        {"CDUpCard(3,99)", 14395, Byte(10), [](R& r) { r.setCDUpCard(3, 99, 10); },
         [](const R& r) { return r.CDUpCard(3, 99) == 10; }},
        {"CDCards(1,0,1)", 14797, Byte(6), [](R& r) { r.setCDCards(1, 0, 1, 6); },
         [](const R& r) { return r.CDCards(1, 0, 1) == 6; }},
        {"CDCards(3,99,2)", 15595, Byte(1), [](R& r) { r.setCDCards(3, 99, 2, 1); },
         [](const R& r) { return r.CDCards(3, 99, 2) == 1; }},
        {"CDIndex(3,99)", 15995, Byte(199), [](R& r) { r.setCDIndex(3, 99, 199); },
         [](const R& r) { return r.CDIndex(3, 99) == 199; }},
        {"CDCount(3)", 16002, LE16(100), [](R& r) { r.setCDCount(3, 100); }, [](const R& r) { return r.CDCount(3) == 100; }},
        {"HasRecord2", 16006, LE16(-1), [](R& r) { r.setHasRecord2(-1); }, [](const R& r) { return r.HasRecord2() == -1; }},
        {"EngineFlag", 16008, LE16(1), [](R& r) { r.setEngineFlag(1); }, [](const R& r) { return r.EngineFlag() == 1; }},
    };
    // Widths matter as much as offsets here: DepthBankrolls takes four bytes an entry and the CD
    // card and index arrays one, while the other numbers take two. CDIndex(3,99) is 199, which
    // fits a byte only if it is read back unsigned.
    testing::CheckFields(cases);
}

// The index order is that of IndexTables, but the last index has 13 values and the table starts at
// byte 0. It holds 8 * 7 * 11 * 13 = 8008 entries, which puts the last one at 2 * 8007 = 16014.
TEST(MultiParamRecord, ColumnsTenToTwentyTwo)
{
    using M = MultiParamRecord;
    // The third case shows the step of each index: 2 * 1, 3 * 8 = 24, 4 * 56 = 224 and 5 * 616 =
    // 3080, doubled because an entry is two bytes. Four different indexes make any swap change the
    // offset.
    std::vector<testing::ValueCase<M>> cases = {
        {"first", 0, LE16(-32000), [](M& r) { r.setIndexTables2(0, 0, 0, 0, -32000); },
         [](const M& r) { return r.IndexTables2(0, 0, 0, 0) == -32000; }},
        {"last", 16014, LE16(12), [](M& r) { r.setIndexTables2(7, 6, 10, 12, 12); },
         [](const M& r) { return r.IndexTables2(7, 6, 10, 12) == 12; }},
        {"(2,3,4,5)", 2 * (2 + 24 + 224 + 3080), LE16(5), [](M& r) { r.setIndexTables2(2, 3, 4, 5, 5); },
         [](const M& r) { return r.IndexTables2(2, 3, 4, 5) == 5; }},
    };
    testing::CheckFields(cases);
}

// Setting the name may touch only bytes 0 to 29. IndexTables begins at byte 30, so a longer copy
// would corrupt its first entries.
TEST(StrategyRecord, NameIsCutToItsWidthAndReservedBytesSurvive)
{
    auto r = std::make_unique<R>();
    r->raw()[16500] = 'Q'; // reserved text carried over from the strategy it was copied from
    r->setStrategyName("A name that is far longer than thirty characters");
    // Exactly 30 characters: the cut falls right after "than", with no mark that text was lost.
    EXPECT_EQ(r->StrategyName(), "A name that is far longer than");
    // Bytes without an accessor have to keep their contents when a named field is set.
    EXPECT_EQ(r->raw()[16500], 'Q');
}

} // namespace
} // namespace kel
