// The betting-strategy loader and the upgrade of older betting records.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/recordfile.h"
#include "config_fixture.h"
#include "engine/zrg.h"
#include "records/betstrategy.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Fixture that saves betting-strategy records as files, loads them through the engine's own set-up
// and leaves the outcome in z->tables. Changes to cfg stay in memory until Load writes them out,
// so a test edits cfg and saves its strategies first, then calls Load.
class BetLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = std::make_unique<ZrG>();
        z->Path = cfg.Path();
        // The number stored here picks the file sambet<number>.zr, so the tests put the strategy
        // to be loaded in sambet1.zr.
        cfg.ss.setI16(994, 1);
    }
    static BetStrategyRecord Ramp(int16_t value)
    {
        BetStrategyRecord b;
        // Marks the 201-row tables as the current layout. A record without the mark is upgraded on
        // read, which would clear the cells filled below.
        b.setTablesConverted(-1);
        for (int k = 0; k < 201; ++k)
            for (int c = 0; c < 22; ++c) {
                b.setWonTable(k, c, value);
                b.setLostTable(k, c, value);
            }
        return b;
    }
    // Has to return void, because a failing ASSERT_ macro leaves the helper with a plain return;
    // the calling test itself then carries on.
    void Write(int n, const BetStrategyRecord& b)
    {
        ASSERT_TRUE(WriteRecord(cfg.dir / ("sambet" + std::to_string(n) + ".zr"), 1, b).ok());
    }
    // The configuration is written first so that the test's latest changes are seen. NewSim2 runs
    // only after PreSim succeeds; after a false result LastError holds the message.
    bool Load()
    {
        cfg.Write();
        return z->PreSim("conf") && z->NewSim2();
    }
    // Takes the column first, the reverse of setWonTable: the 7 stored with setWonTable(5, 3, 7)
    // is read back as Won(3, 5).
    int16_t Won(int column, int lastBet) const { return z->tables.WonBetTable[BetCell(column, lastBet)]; }
    test::ConfigFolder cfg;
    std::unique_ptr<ZrG> z;
};

TEST_F(BetLoaderTest, SingleStrategy)
{
    BetStrategyRecord b = Ramp(0);
    b.setWonTable(5, 3, 7);
    b.setLostTable(200, 21, 1004);
    b.setStartPlayMode(4);
    b.setStartPlayValue(3);
    b.setStopPlayMode(3);
    b.setStopPlayValue(-2);
    b.setShuffleBet(5);
    b.setShuffleHands(2);
    b.setResetAfterShuffle(-1);
    b.setCountOffset(-3);
    for (int i = 0; i < 8; ++i)
        b.setLastHandTable(i, 3);
    b.setLastHandTable(6, 1);
    Write(1, b);
    cfg.ss.setCh(1372, 'Y');  // half-point counting doubles the thresholds
    ASSERT_TRUE(Load()) << z->LastError();
    const SetupTables& t = z->tables;
    EXPECT_EQ(Won(3, 5), 7);
    EXPECT_EQ(t.LostBetTable[BetCell(21, 200)], 1004);
    EXPECT_EQ(Won(4, 5), 1);   // an empty cell bets one unit
    EXPECT_EQ(Won(0, 0), 1);
    EXPECT_EQ(t.BetColumns, 22);
    EXPECT_EQ(t.EntryMode[0], 4);
    // Half-point counting doubles the entry value 3 to 6 and the exit value -2 to -4, while the
    // count offset of -3 is taken over undoubled.
    EXPECT_EQ(t.EntryValue[0], 6);
    EXPECT_EQ(t.ExitValue[0], -4);
    EXPECT_EQ(t.EntryExitInUse, -1);
    EXPECT_EQ(t.FirstBetAfterShuffle, 1005);
    EXPECT_EQ(t.BetTableBase, -3);
    EXPECT_EQ(t.LastHandOptions[0], -1);  // tie below the pivot: "Lost"
    EXPECT_EQ(t.LastHandTableInUse, 0);   // split, double and surrender all by the hand's status
    EXPECT_EQ(t.StatusAfterExit, 1);

    b.setResetAfterShuffle(0);
    b.setStartPlayMode(0);
    b.setStopPlayMode(0);
    b.setLastHandTable(2, 2);
    Write(1, b);
    ASSERT_TRUE(Load());
    // The same engine has loaded twice, so these values must replace those of the first load.
    // ShuffleBet 5 is still stored, yet with the reset off the first bet drops to 0.
    EXPECT_EQ(z->tables.FirstBetAfterShuffle, 0);
    EXPECT_EQ(z->tables.EntryMode[0], 0);  // the single strategy keeps "Off"
    EXPECT_EQ(z->tables.EntryExitInUse, 0);
    EXPECT_EQ(z->tables.LastHandTableInUse, -1);
}

TEST_F(BetLoaderTest, MultiStrategyByStartCard)
{
    BetStrategyRecord multi;
    multi.setTablesConverted(-1);
    multi.setMultiDepth(-1);
    const int16_t numbers[6] = {2, 3, 0, 0, 0, 0};
    const int16_t starts[6] = {1, 100, 9999, 9999, 9999, 9999};
    for (int j = 0; j < 6; ++j) {
        multi.setComponentNo(j, numbers[j]);
        multi.setComponentStartCard(j, starts[j]);
    }
    multi.setComponentBankroll(1, 5000);
    Write(1, multi);
    BetStrategyRecord c0 = Ramp(2), c1 = Ramp(8);
    c1.setCountOffset(4);
    c1.setStopPlayMode(2);
    Write(2, c0);
    Write(3, c1);
    ASSERT_TRUE(Load()) << z->LastError();
    const SetupTables& t = z->tables;
    // Component j takes the 22 columns from 22 * j, so the six slots give 132 columns and column 5
    // of component 1 is 27.
    EXPECT_EQ(t.BetColumns, 132);
    EXPECT_EQ(t.MultiByStartCard, -1);
    EXPECT_EQ(t.MultiByBankroll, 0);
    EXPECT_EQ(Won(0, 7), 2);
    EXPECT_EQ(Won(22 + 5, 7), 8);
    EXPECT_EQ(Won(44, 7), 1);       // an unused slot bets one unit
    EXPECT_EQ(Won(22, 0), 1);       // row 0 is never copied
    EXPECT_EQ(t.ComponentColumn[99], 0);
    EXPECT_EQ(t.ComponentColumn[100], 22);
    EXPECT_EQ(t.EntryExitRuleByPosition[100], 1);
    // 9999 ends the list: the last positions stay with component 1.
    EXPECT_EQ(t.ComponentColumn[415], 22);
    EXPECT_EQ(t.ComponentColumn[470], 22);
    // ComponentBase is looked up by a component's first column, here 22, not by its slot number.
    EXPECT_EQ(t.ComponentBase[22], 4);
    EXPECT_EQ(t.BankrollThresholds[0], 999999999);
    EXPECT_EQ(t.BankrollThresholds[1], 5000);
    EXPECT_EQ(t.EntryMode[0], 1);    // a component without Wong rules is back in at each shuffle
    EXPECT_EQ(t.ExitMode[1], 2);
    EXPECT_EQ(t.EntryExitInUse, -1);

    // By bankroll; then a single strategy on the same object clears the switch again.
    multi.setComponentSwitchKind(1);
    Write(1, multi);
    ASSERT_TRUE(Load());
    EXPECT_EQ(z->tables.MultiByStartCard, 0);
    EXPECT_EQ(z->tables.MultiByBankroll, -1);
    Write(1, Ramp(3));
    ASSERT_TRUE(Load());
    EXPECT_EQ(z->tables.MultiByBankroll, 0);
}

TEST_F(BetLoaderTest, HeatLevelsBesideTheStrategy)
{
    Write(1, Ramp(2));
    Write(4, Ramp(6));
    cfg.sp.setI16(8051, 1);
    cfg.sp.setI32(8059, 4);
    ASSERT_TRUE(Load()) << z->LastError();
    // Three blocks of 22 columns: the strategy at 0, level 1 at 22, level 2 at 44. The block of
    // level 2 exists although that level is off.
    EXPECT_EQ(z->tables.BetColumns, 66);
    EXPECT_EQ(Won(21, 9), 2);
    EXPECT_EQ(Won(22, 9), 6);
    EXPECT_EQ(Won(44, 9), 1);  // level 2 has no strategy
}

TEST_F(BetLoaderTest, OlderLayoutIsUpgradedOnRead)
{
    BetStrategyRecord old;
    for (int c = 0; c < 22; ++c) {
        old.setOldWonTable(50, c, 8);
        old.setOldLostTable(3, c, 4);
        old.setWonTable(51, c, 77);  // stale cells of the newer tables are cleared
    }
    Write(1, old);
    ASSERT_TRUE(Load()) << z->LastError();
    EXPECT_EQ(Won(0, 50), 8);
    EXPECT_EQ(Won(21, 51), 1);
    EXPECT_EQ(z->tables.LostBetTable[BetCell(7, 3)], 4);
    // The file itself is not rewritten.
    BetStrategyRecord onDisk;
    ASSERT_TRUE(ReadRecord(cfg.dir / "sambet1.zr", 1, onDisk).ok());
    EXPECT_EQ(onDisk.TablesConverted(), 0);
}

TEST_F(BetLoaderTest, ConvBBRoundTrip)
{
    BetStrategyRecord& r = z->tables.BetRecord;
    for (int k = 0; k <= 50; ++k)
        for (int c = 0; c < 22; ++c) {
            // k * 22 + c + 1 runs from 1 to 1122 without repeating, and the lost table holds the
            // negatives, so a swapped row, column or table shows up as a mismatch.
            r.setOldWonTable(k, c, static_cast<int16_t>(k * 22 + c + 1));
            r.setOldLostTable(k, c, static_cast<int16_t>(-(k * 22 + c + 1)));
        }
    const BetStrategyRecord before = r;
    z->ConvBB();
    EXPECT_EQ(r.TablesConverted(), -1);
    for (int k = 0; k <= 200; ++k)
        for (int c = 0; c < 22; ++c) {
            ASSERT_EQ(r.WonTable(k, c), k <= 50 ? before.OldWonTable(k, c) : 0) << k << "/" << c;
            ASSERT_EQ(r.LostTable(k, c), k <= 50 ? before.OldLostTable(k, c) : 0) << k << "/" << c;
        }
    for (int k = 0; k <= 50; ++k)
        for (int c = 0; c < 22; ++c)
            ASSERT_EQ(r.OldWonTable(k, c), before.OldWonTable(k, c));
    const BetStrategyRecord converted = r;
    // A second call must change nothing, because the record is already in the new layout.
    z->ConvBB();
    EXPECT_TRUE(r == converted);
}

TEST_F(BetLoaderTest, MissingStrategyIsReportedNotCreated)
{
    cfg.ss.setI16(994, 12);
    EXPECT_FALSE(Load());
    EXPECT_NE(z->LastError().find("sambet12.zr"), std::string::npos) << z->LastError();
    EXPECT_FALSE(fs::exists(cfg.dir / "sambet12.zr"));
}

} // namespace
} // namespace kel
