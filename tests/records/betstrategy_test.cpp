#include "records/betstrategy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/recordfile.h"
#include "recordlayout_testutil.h"

namespace kel {
namespace {

using testing::LE16;
using testing::LE32;
using testing::Text;
using R = BetStrategyRecord;

#define I16_CASE(Field, Offset, Value)                                                     \
    testing::ValueCase<R>{#Field, Offset, LE16(Value), [](R& r) { r.set##Field(Value); },    \
                       [](const R& r) { return r.Field() == (Value); }}

TEST(BetStrategyRecord, EveryFieldAtItsOffset)
{
    std::vector<testing::ValueCase<R>> cases = {
        {"ShortName", 0, Text("Multi Bet", 12), [](R& r) { r.setShortName("Multi Bet"); },
         [](const R& r) { return r.ShortName() == "Multi Bet"; }},
        {"StratName", 12, Text("Spread 1-8", 26), [](R& r) { r.setStratName("Spread 1-8"); },
         [](const R& r) { return r.StratName() == "Spread 1-8"; }},
        I16_CASE(ShuffleBet, 39, 25),
        I16_CASE(ShuffleHands, 41, 2),
        I16_CASE(MaxHands, 43, 7),
        I16_CASE(StartPlayMode, 45, 4),
        I16_CASE(StartPlayValue, 47, -40),
        I16_CASE(StopPlayMode, 49, 3),
        I16_CASE(StopPlayValue, 51, 40),
        {"LastHandTable(7)", 69, LE16(2), [](R& r) { r.setLastHandTable(7, 2); },
         [](const R& r) { return r.LastHandTable(7) == 2; }},
        {"LastHandTable(11)", 77, LE16(3), [](R& r) { r.setLastHandTable(11, 3); },
         [](const R& r) { return r.LastHandTable(11) == 3; }},
        {"OldWonTable(1,0)", 103 + 44, LE16(6), [](R& r) { r.setOldWonTable(1, 0, 6); },
         [](const R& r) { return r.OldWonTable(1, 0) == 6; }},
        {"OldWonTable(50,21)", 2345, LE16(8), [](R& r) { r.setOldWonTable(50, 21, 8); },
         [](const R& r) { return r.OldWonTable(50, 21) == 8; }},
        {"OldLostTable(50,21)", 4589, LE16(9), [](R& r) { r.setOldLostTable(50, 21, 9); },
         [](const R& r) { return r.OldLostTable(50, 21) == 9; }},
        I16_CASE(LevelBase, 4591, -1),
        I16_CASE(EndLevel, 4593, 50),
        {"BasicHands(22)", 4641, LE16(3), [](R& r) { r.setBasicHands(22, 3); },
         [](const R& r) { return r.BasicHands(22) == 3; }},
        {"BasicUnits(22)", 4687, LE16(200), [](R& r) { r.setBasicUnits(22, 200); },
         [](const R& r) { return r.BasicUnits(22) == 200; }},
        I16_CASE(NoIncreaseAfterLoss, 4689, -1),
        I16_CASE(NoDecreaseAfterWin, 4691, -1),
        I16_CASE(SameBetAfterPush, 4695, -1),
        I16_CASE(NoLargeIncreases, 4697, -1),
        I16_CASE(NoLargeDecreases, 4699, -1),
        I16_CASE(ResetAfterShuffle, 4701, -1),
        I16_CASE(IsBasic, 4705, -1),
        I16_CASE(RunningCount, 4707, -1),
        I16_CASE(MultiDepth, 4709, -1),
        {"ComponentNo(7)", 4725, LE16(123), [](R& r) { r.setComponentNo(7, 123); },
         [](const R& r) { return r.ComponentNo(7) == 123; }},
        {"ComponentStartCard(5)", 4737, LE16(9999), [](R& r) { r.setComponentStartCard(5, 9999); },
         [](const R& r) { return r.ComponentStartCard(5) == 9999; }},
        I16_CASE(EnterShoeMultipleTimes, 4743, -1),
        I16_CASE(CountOffset, 4745, -1),
        I16_CASE(MultiHandIncrement, 4747, -5),
        I16_CASE(ComponentSwitchKind, 4749, 1),
        {"ComponentBankroll(7)", 4779, LE32(999999999), [](R& r) { r.setComponentBankroll(7, 999999999); },
         [](const R& r) { return r.ComponentBankroll(7) == 999999999; }},
        I16_CASE(ForceShuffleOnExit, 4783, -1),
        {"WonTable(1,0)", 4817 + 44, LE16(2004), [](R& r) { r.setWonTable(1, 0, 2004); },
         [](const R& r) { return r.WonTable(1, 0) == 2004; }},
        {"WonTable(200,21)", 13659, LE16(200), [](R& r) { r.setWonTable(200, 21, 200); },
         [](const R& r) { return r.WonTable(200, 21) == 200; }},
        {"LostTable(0,1)", 13663, LE16(1), [](R& r) { r.setLostTable(0, 1, 1); },
         [](const R& r) { return r.LostTable(0, 1) == 1; }},
        {"LostTable(200,21)", 22503, LE16(6033), [](R& r) { r.setLostTable(200, 21, 6033); },
         [](const R& r) { return r.LostTable(200, 21) == 6033; }},
        I16_CASE(TablesConverted, 22505, -1),
    };
    testing::CheckFields(cases);
}

TEST(BetStrategyRecord, NameIsCutTo26Characters)
{
    R r;
    r.setStratName("Thirty characters long name..");
    r.setShortName("Thirty characters long name..");
    EXPECT_EQ(r.StratName(), "Thirty characters long nam");
    EXPECT_EQ(r.ShortName(), "Thirty chara");
}

TEST(BetStrategyRecord, CountColumns)
{
    struct Case {
        int16_t countOffset, levelBase, endLevel;
        int count, column;
    };
    // Range -2..5 as the window stores it; range 2..6 in the older form.
    const Case cases[] = {
        {-1, -1, 5, -2, 0}, {-1, -1, 5, 5, 7}, {-1, -1, 5, 0, 2},  {-1, -1, 5, 99, 21}, {-1, -1, 5, -99, 0},
        {0, 2, 6, 2, 3},    {0, 2, 6, 6, 7},   {3, -1, 6, 2, 0},   {3, -1, 6, 6, 4},    {0, 2, 6, 40, 21},
    };
    for (const Case& c : cases) {
        R r;
        r.setCountOffset(c.countOffset);
        r.setLevelBase(c.levelBase);
        r.setEndLevel(c.endLevel);
        EXPECT_EQ(r.CountColumn(c.count), c.column) << "offset " << c.countOffset << " count " << c.count;
        EXPECT_EQ(r.ColumnLevel(r.LowestColumn()), r.LowestLevel());
        EXPECT_EQ(r.ColumnLevel(r.HighestColumn()), c.endLevel);
    }
    R older;
    older.setCountOffset(0);
    older.setLevelBase(2);
    older.setEndLevel(6);
    EXPECT_EQ(older.LowestColumn(), 3);
    EXPECT_EQ(older.HighestColumn(), 7);
}

TEST(BetCode, Encoding)
{
    struct Case {
        int hands, units;
        int code; // -1: refused
    };
    const Case cases[] = {
        {1, 1, 1},      {1, 200, 200},   {2, 5, 1005},  {7, 28, 6028}, {2, 100, 1100},
        {7, 29, -1},    {2, 101, -1},    {0, 5, -1},    {8, 1, -1},    {1, 0, -1},   {1, 201, -1},
    };
    for (const Case& c : cases) {
        auto code = MakeBetCode(c.hands, c.units);
        if (c.code < 0) {
            EXPECT_FALSE(code.has_value()) << c.hands << "x" << c.units;
            continue;
        }
        ASSERT_TRUE(code.has_value()) << c.hands << "x" << c.units;
        EXPECT_EQ(*code, c.code);
        EXPECT_EQ(BetCodeHands(*code), c.hands);
        EXPECT_EQ(BetCodeUnits(*code), c.units);
        EXPECT_EQ(BetCodeTotal(*code), c.hands * c.units);
    }
}

TEST(BetStrategyRecord, ShuffleCodeOnlyWhenResetAfterShuffle)
{
    R r;
    r.setShuffleHands(2);
    r.setShuffleBet(10);
    EXPECT_EQ(r.ShuffleCode(), 0);
    r.setResetAfterShuffle(-1);
    EXPECT_EQ(r.ShuffleCode(), 1010);
}

class BetFolder : public testing::TempDirTest {};

TEST_F(BetFolder, ReadUpgradesInMemoryOnly)
{
    auto old = std::make_unique<R>();
    old->setOldWonTable(4, 3, 7);
    old->setWonTable(60, 0, 99); // stale data in the new table's place
    ASSERT_TRUE(WriteRecord(dir / "SAMBET12.ZR", 1, *old).ok());

    auto r = std::make_unique<R>();
    ASSERT_TRUE(ReadBetStrategy(dir, 12, *r).ok()); // any letter case is found
    EXPECT_EQ(r->TablesConverted(), -1);
    EXPECT_EQ(r->WonTable(4, 3), 7);
    EXPECT_EQ(r->WonTable(60, 0), 0);

    auto disk = std::make_unique<R>();
    ASSERT_TRUE(ReadRecord(dir / "SAMBET12.ZR", 1, *disk).ok());
    EXPECT_EQ(disk->TablesConverted(), 0);
}

TEST_F(BetFolder, BuiltInStrategiesAreNeverWritten)
{
    auto r = std::make_unique<R>();
    r->setStratName("changed");
    for (int n : {30000, 30007, 31000}) {
        EXPECT_TRUE(WriteBetStrategy(dir, n, *r).ok());
        EXPECT_FALSE(std::filesystem::exists(dir / ("sambet" + std::to_string(n) + ".zr"))) << n;
    }
    ASSERT_TRUE(WriteBetStrategy(dir, 29999, *r).ok());
    EXPECT_EQ(std::filesystem::file_size(dir / "sambet29999.zr"), 23507u);
}

TEST_F(BetFolder, MissingFileIsReportedAndNotCreated)
{
    auto r = std::make_unique<R>();
    r->setMaxHands(3);
    EXPECT_FALSE(ReadBetStrategy(dir, 5, *r).ok());
    EXPECT_EQ(r->MaxHands(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "sambet5.zr"));
}

} // namespace
} // namespace kel
