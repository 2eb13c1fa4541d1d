// The simulation set-up: table sets, conversion of index tables into cells, rule restrictions,
// tags, missing files, and a set-up that leaves nothing of the run before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "config_fixture.h"
#include "engine/compdep.h"
#include "engine/zrg.h"
#include "records/betstrategy.h"
#include "records/inference.h"
#include "records/strategy.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using namespace kel::play;

// Cell of column u (up card - 1, ace 0) and hand value t in set s of 300-cell sets.
int Cell(int u, int t, int s = 0, int L = 300) { return s * L + 30 * u + t; }

// Fixture whose configuration passes NewSim as it stands: empty records for playing strategies 5
// and 101 and for betting strategy 1. A test changes strategy files or fields of cfg, calls Run,
// and reads the result from the engine's tables. Run takes the engine as an argument, so a test
// can also set up fresh engines beside z.
class NewSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = std::make_unique<ZrG>();
        z->InitSeeded(1);
        z->Path = cfg.Path();
        cfg.sp.setI16(3532, 5);     // any hard hand may double
        cfg.sp.setI16(3534, 2);     // any soft hand
        cfg.sp.setByte(1147, 6);    // six decks
        cfg.ss.setI16(560, 101);    // playing strategy
        cfg.ss.setI16(994, 1);      // betting strategy
        // RUZ5.dat is needed besides the chosen strategy 101: the set-up fails without it. An
        // empty record acts as index 0, which is why an untouched cell such as hard 13 against 6
        // comes out as 40 below.
        WriteStrategy(5, StrategyRecord{});
        WriteStrategy(101, StrategyRecord{});
        ASSERT_TRUE(WriteRecord(cfg.dir / "sambet1.zr", 1, BetStrategyRecord{}).ok());
    }
    void WriteStrategy(int n, const StrategyRecord& s)
    {
        ASSERT_TRUE(WriteRecord(cfg.dir / ("RUZ" + std::to_string(n) + ".dat"), 1, s).ok());
    }
    // Writes cfg under the given name before the engine reads it, so edits to cfg.sp and cfg.ss
    // take effect with the next Run and not earlier. A false result leaves the reason in
    // LastError.
    bool Run(ZrG& e, const std::string& name = "conf")
    {
        cfg.Write(name);
        return e.NewSim(name);
    }
    test::ConfigFolder cfg;
    std::unique_ptr<ZrG> z;
};

TEST_F(NewSimTest, GoldenCellsOfATinyStrategy)
{
    // Rows and columns are turned round on the way into the cells. Hard-stand row k is total 17 -
    // k, and stored columns 0 to 8 are up cards 2 to ten while column 9 is the ace, which comes
    // first in the cells. An index goes in with 40 added: the 2 at row 5, column 1 ends up as 42
    // in Cell(2, 12).
    StrategyRecord s;
    s.setIndexTables(0, kHardStand, 1, 8, 0);        // 16 v ten
    s.setIndexTables(0, kHardStand, 0, 9, 9999);     // 17 v ace: never hit
    s.setIndexTables(0, kHardStand, 5, 1, 2);        // 12 v 3
    s.setIndexTables(0, kHardStand, 9, 1, 5);        // hard 8: overwritten by "always hit"
    s.setIndexTables(0, kSoftStand, 1, 0, -1);       // soft row 1 v 2
    s.setIndexTables(0, kSplit, 0, 9, -32000);       // aces v ace: always split
    s.setIndexTables(0, kSplit, 1, 3, 32000);        // tens v 5: never
    s.setIndexTables(0, kHardDouble, 0, 9, 1);       // 11 v ace
    s.setIndexTables(0, kHardDouble, 1, 0, 1100);    // a code with no meaning in the cells
    // A code is replaced by the index it stands for before the offset is added: 1009 means 99, so
    // its cell is 99 + 40 = 139, the same value as for the stored 9999 above.
    s.setIndexTables(0, kSoftDouble, 0, 4, 1009);    // code for 99
    // Reversed plays stay far below the ordinary indexes and keep their limit in the last digits:
    // -31500 + 40 = -31460, and the 31503 of the next entry becomes -31500 + 3 + 40 = -31457.
    s.setIndexTables(0, kSurrender, 2, 8, -31500);   // reversed: surrender 15 v ten while below 0
    s.setIndexTables(0, kSurrender, 3, 8, 31503);    // reversed, the other encoding: below 3
    s.setIndexTables(0, kSurrender, 4, 8, 150);      // pulled into the range 99
    WriteStrategy(101, s);
    cfg.sp.setByte(1161, 1);                         // late surrender
    ASSERT_TRUE(Run(*z)) << z->LastError();
    const SetupTables& t = z->tables;

    // Holds a pointer to the table, so one list can cover hits, splits, doubles and surrender.
    // Totals without a stored row, such as doubling hard 4 or surrendering 18, are expected at
    // 9999.
    struct Golden { const std::array<int16_t, kPlayCells>* table; int cell; int want; };
    const Golden golden[] = {
        {&t.HardHitTable, Cell(9, 16), 40},      {&t.HardHitTable, Cell(0, 17), 139},
        {&t.HardHitTable, Cell(2, 12), 42},      {&t.HardHitTable, Cell(2, 8), 9999},
        {&t.HardHitTable, Cell(5, 13), 40},      {&t.HardHitPlainTable, Cell(2, 12), 42},
        {&t.SoftHitTable, Cell(1, 9), 39},       {&t.SoftHitTable, Cell(1, 1), 9999},
        {&t.SplitTable, Cell(0, 1), -31960},     {&t.SplitTable, Cell(4, 10), 32040},
        {&t.SplitTable, Cell(4, 2), 40},         {&t.HardDoubleTable, Cell(0, 11), 41},
        {&t.HardDoubleTable, Cell(1, 10), 31000}, {&t.HardDoubleTable, Cell(1, 4), 9999},
        {&t.SoftDoubleTable, Cell(5, 10), 139},  {&t.SurrenderTable, Cell(9, 15), -31460},
        {&t.SurrenderTable, Cell(9, 14), -31457}, {&t.SurrenderTable, Cell(9, 13), 139},
        {&t.SurrenderTable, Cell(9, 18), 9999},
    };
    for (const Golden& g : golden)
        EXPECT_EQ((*g.table)[g.cell], g.want) << "cell " << g.cell;
    EXPECT_EQ(t.TableSets, 1);
    EXPECT_EQ(t.TableLastCell, 299);
    EXPECT_EQ(t.SurrenderFloor, 3);
    EXPECT_EQ(t.CardPointer, 10000);
    // The strategy state left for the round loop is component 0 loaded afresh.
    EXPECT_EQ(t.loaded.index.at(kSoftDouble, 0, 4), 1009);
}

TEST_F(NewSimTest, IndexRangeOfTheSeatAndRunningCountColumns)
{
    StrategyRecord s;
    // A divisor setting of 2 makes the engine use the running count, and the cells then carry an
    // offset of 70 in place of 40.
    s.setTrueCountDivisor(2);
    s.setIndexTables(0, kHardStand, 1, 8, 7);
    s.setIndexTables(0, kHardStand, 2, 8, -8);
    WriteStrategy(101, s);
    // Switches the index range on, with 5 as its upper and -5 as its lower end. The 7 above lies
    // over it and is turned into the fixed play 32000, the -8 under it into -32000; 70 is then
    // added, giving 32070 and -31930.
    cfg.ss.setCh(1458, 'Y');
    cfg.ss.setI16(504, 5);
    cfg.ss.setI16(1444, -5);
    ASSERT_TRUE(Run(*z)) << z->LastError();
    EXPECT_EQ(z->tables.RunningCountAsTrueCount, -1);
    EXPECT_EQ(z->tables.HardHitTable[Cell(9, 16)], 32070);   // beyond the range: never hit
    EXPECT_EQ(z->tables.HardHitTable[Cell(9, 15)], -31930);  // always
    EXPECT_EQ(z->tables.HardHitTable[Cell(9, 14)], 70);      // index 0 in running-count columns
}

// Under a narrow range only count indexes move; fixed plays and special codes keep their play, so
// a "never" stays beyond every count index (0..80) and an "always" below all of them.
TEST_F(NewSimTest, FixedPlaysAndCodesKeepTheirPlayUnderANarrowRange)
{
    struct Case { const char* what; int column; int16_t stored; int want; };
    // Expected cells under the range -3 to 3, with 40 added. The code for 13 gives 53 although 13
    // is above 3, whereas a plain 5 is moved to 32000 + 40 and a plain -4 to -32000 + 40.
    const Case cases[] = {
        {"never (9999)", 0, 9999, 139},         {"always (-9999)", 1, -9999, -31960},
        {"never (32000)", 2, 32000, 32040},     {"always (-32000)", 3, -32000, -31960},
        {"code for 99", 4, 1009, 139},          {"code for -99", 5, 10017, -59},
        {"code for 13", 6, 1003, 53},           {"index inside the range", 7, 2, 42},
        {"index above the range", 8, 5, 32040}, {"index below the range", 9, -4, -31960},
    };
    StrategyRecord s;
    for (const Case& c : cases)
        s.setIndexTables(0, kHardStand, 1, c.column, c.stored);  // hard 16 v 2 .. 10, ace
    WriteStrategy(101, s);
    // The lowest count index (0..80) that takes the play; 81 when none does.
    auto firstActing = [](int column) { return std::clamp(column, 0, 81); };
    // Filled by the pass without a range and read by the pass with it, so the loop below has to
    // run false before true.
    std::array<int, std::size(cases)> unranged{};
    cfg.ss.setI16(504, 3);
    cfg.ss.setI16(1444, -3);
    for (bool rangeOn : {false, true}) {
        cfg.ss.setCh(1458, rangeOn ? 'Y' : 'N');
        ASSERT_TRUE(Run(*z)) << z->LastError();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const int got = z->tables.HardHitTable[Cell(c.column < 9 ? c.column + 1 : 0, 16)];
            if (!rangeOn) {
                unranged[i] = got;
                continue;
            }
            EXPECT_EQ(got, c.want) << c.what;
            // Plain indexes are left out because the range is meant to move them: 5 acts from 45
            // without the range and not at all at 32040. For the others the number in the cell may
            // differ between the passes as long as the acting point is the same.
            if (!IsCountIndex(c.stored)) {
                EXPECT_EQ(firstActing(got), firstActing(unranged[i])) << c.what << ": the range changed the play";
            }
        }
    }
}

// Values a damaged configuration can bring: a custom true-count table that is switched on but
// missing, or whose rows hold numbers out of range, and heat periods outside what the set-up takes
// are refused with a message naming the field. The same values pass where nothing reads them.
TEST_F(NewSimTest, ConfigurationValuesOutOfRangeAreRefused)
{
    // Player #1's custom table, dividing: rows k = 0.. at 6, 5.5, .. decks by 12, 11, .. .
    auto custom = [](SimParamRecord& sp, int rows, int16_t mode = 1) {
        sp.setCustomTCOn(0, -1);
        // Mode 1 makes the factors divisors and mode 0 multipliers, which decides the word used in
        // the message.
        sp.setCustomTCMode(0, mode);
        // The row count is stored as given, so 25 and -3 reach the engine, while the loop below
        // stops at 24 rows and does nothing for a negative count.
        sp.setCustomTCRows(0, static_cast<int16_t>(rows));
        for (int k = 0; k < std::min(rows, 24); ++k) {
            // Row k of player #1 sits at 7 * k. The decks fall by a quarter per row, from 6 to
            // 0.25 in the 24th row, so a full table stays within the accepted range, above 0 and
            // at most 8.
            sp.setCustomTCDecks(7 * static_cast<size_t>(k), 6.0f - 0.25f * static_cast<float>(k));
            sp.setCustomTCFactor(7 * static_cast<size_t>(k), 12.0f - 0.5f * static_cast<float>(k));
        }
    };
    auto heat = [](SimParamRecord& sp, int level, int32_t every, int32_t forHands) {
        // Levels count from 1, the record's slots from 0. The periods lie in pairs, so level 2
        // uses entries 2 and 3: first how often, then for how many hands.
        const size_t l = static_cast<size_t>(level - 1);
        sp.setHeatOn(l, -1);
        sp.setHeatPeriods(2 * l, every);
        sp.setHeatPeriods(2 * l + 1, forHands);
        sp.setI32(level == 1 ? 8055 : 8063, 101);  // the heat level's playing strategy
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::string table = "The custom true-count table of player #1 in \"conf.zra\"";
    struct Case {
        const char* what;
        std::function<void(SimParamRecord&)> change;
        std::string message;  // empty: the set-up succeeds
    };
    // Offsets divided by 7 give the row named in the message, counted from 1: 14 is row 3, 63 is
    // row 10. In the case with three rows, the bad values at 35 belong to row 6 and must go
    // unnoticed.
    const Case cases[] = {
        {"a sound custom table", [&](SimParamRecord& sp) { custom(sp, 24); }, ""},
        {"custom table on without rows", [&](SimParamRecord& sp) { custom(sp, 0); },
         "\"Custom TC On\" is ticked for player #1, but \"conf.zra\" holds no custom true-count table for that "
         "player. Untick \"Custom TC On\" on the TC Calc page."},
        {"too many rows", [&](SimParamRecord& sp) { custom(sp, 25); }, table + " has 25 rows; it can have 1 to 24."},
        {"negative rows", [&](SimParamRecord& sp) { custom(sp, -3); }, table + " has -3 rows; it can have 1 to 24."},
        {"NaN decks", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCDecks(14, nan); },
         table + ": \"Set Decks\" of row 3 is not a number."},
        {"infinite decks", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCDecks(0, inf); },
         table + ": \"Set Decks\" of row 1 is not a number."},
        {"huge decks", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCDecks(0, 1e30f); },
         table + ": \"Set Decks\" of row 1 is 1e+30; it must be above 0 and at most 8."},
        {"decks above 8", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCDecks(0, 8.5f); },
         table + ": \"Set Decks\" of row 1 is 8.5; it must be above 0 and at most 8."},
        {"no decks", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCDecks(63, 0.0f); },
         table + ": \"Set Decks\" of row 10 is 0; it must be above 0 and at most 8."},
        {"infinite divisor", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCFactor(21, -inf); },
         table + ": \"Divisor\" of row 4 is not a number."},
        {"NaN multiplier", [&](SimParamRecord& sp) { custom(sp, 10, 0); sp.setCustomTCFactor(7, nan); },
         table + ": \"Multiplier\" of row 2 is not a number."},
        {"rows past the table's count are not read",
         [&](SimParamRecord& sp) { custom(sp, 3); sp.setCustomTCDecks(35, nan); sp.setCustomTCFactor(35, inf); }, ""},
        {"custom table switched off", [&](SimParamRecord& sp) { custom(sp, 10); sp.setCustomTCOn(0, 0); sp.setCustomTCDecks(0, nan); }, ""},
        {"another player's table", [&](SimParamRecord& sp) { sp.setCustomTCOn(1, -1); }, ""},
        {"heat periods at the limit", [&](SimParamRecord& sp) { heat(sp, 1, 2000000000, 2000000000); }, ""},
        {"negative heat period", [&](SimParamRecord& sp) { heat(sp, 1, -1, 5); },
         "The heat setting \"Every x Hands\" of level 1 is -1; it must lie between 0 and 2,000,000,000."},
        {"heat period above the limit", [&](SimParamRecord& sp) { heat(sp, 2, 300, 2147483647); },
         "The heat setting \"For y Hands\" of level 2 is 2147483647; it must lie between 0 and 2,000,000,000."},
        {"heat level switched off", [&](SimParamRecord& sp) { heat(sp, 2, -5, -5); sp.setHeatOn(1, 0); }, ""},
    };
    const SimParamRecord plain = cfg.sp;
    for (const Case& c : cases) {
        cfg.sp = plain;
        c.change(cfg.sp);
        auto e = std::make_unique<ZrG>();
        e->Path = cfg.Path();
        const bool ok = Run(*e);
        // A bad configuration that gets through is compared as "(accepted)", so the failure shows
        // plainly that the set-up succeeded where a message was expected.
        if (c.message.empty())
            EXPECT_TRUE(ok) << c.what << ": " << e->LastError();
        else
            EXPECT_EQ(ok ? std::string("(accepted)") : e->LastError(), c.message) << c.what;
    }
}

TEST_F(NewSimTest, TableSets)
{
    struct Case { const char* name; int16_t heat, holeCarding, strategy; int sets, lastCell; };
    // Heat gives three sets of 300 cells, 900 together, so the last cell is 899. Hole carding uses
    // wider sets of 690, and 3 * 690 = 2070 gives 2069.
    const Case cases[] = {
        {"plain", 0, 0, 101, 1, 299},
        {"excepted number", 0, 0, 30113, 1, 299},
        {"heat", 1, 0, 101, 3, 899},
        {"hole carding", 0, -1, 101, 3, 2069},
    };
    StrategyRecord s;
    s.setIndexTables(0, kHardStand, 1, 8, 3);
    WriteStrategy(101, s);
    WriteStrategy(30113, s);
    for (const Case& c : cases) {
        auto e = std::make_unique<ZrG>();
        e->Path = cfg.Path();
        cfg.ss.setI16(560, c.strategy);
        cfg.sp.setI16(8051, c.heat);
        cfg.sp.setI32(8055, 101);
        cfg.sp.setI16(8971, c.holeCarding);
        cfg.sp.setI16(8881, 101);
        cfg.sp.setI16(8883, 101);
        ASSERT_TRUE(Run(*e)) << c.name << ": " << e->LastError();
        EXPECT_EQ(e->tables.TableSets, c.sets) << c.name;
        EXPECT_EQ(e->tables.TableLastCell, c.lastCell) << c.name;
        EXPECT_EQ(e->tables.HardHitTable[Cell(9, 16)], 43) << c.name; // set 0 is an ordinary set
    }
    // A hole-card set reads hard hit/stand row k as total 21 - k, its columns are the strategy's own.
    auto e = std::make_unique<ZrG>();
    e->Path = cfg.Path();
    ASSERT_TRUE(Run(*e));
    // cfg still holds the hole-carding case. Row 1 is total 21 - 1 = 20 here and column 8 stays 8,
    // so the index 3 is found at 690 + 30 * 8 + 20 = 950 as 3 + 40. In set 0 the same entry is 16
    // against a ten.
    EXPECT_EQ(e->tables.HardHitTable[Cell(8, 20, 1, 690)], 43);
}

TEST_F(NewSimTest, MultiDepthStrategySetsByCardPosition)
{
    StrategyRecord md;
    // Strategy 20001 serves as a list here: 101 from card 1 and 102 from card 120. A start card of
    // 9999 marks a slot as unused.
    const int16_t starts[6] = {1, 120, 9999, 9999, 9999, 9999};
    for (int j = 0; j < 6; ++j) {
        md.setDepthStrategies(j, j < 2 ? static_cast<int16_t>(101 + j) : 0);
        md.setDepthStartCards(j, starts[j]);
    }
    WriteStrategy(20001, md);
    StrategyRecord second;
    // Differs from the empty 101 in this one index, so a 46 in set 1 shows that the second slot
    // was loaded into its own set.
    second.setIndexTables(0, kHardStand, 1, 8, 6);
    WriteStrategy(102, second);
    cfg.ss.setI16(560, 20001);
    ASSERT_TRUE(Run(*z)) << z->LastError();
    const SetupTables& t = z->tables;
    EXPECT_EQ(t.MultiDepthPlay, -1);
    EXPECT_EQ(t.TableSets, 5);
    EXPECT_EQ(t.HardHitTable[Cell(9, 16, 1)], 46);
    EXPECT_EQ(t.HardHitTable[Cell(9, 16, 2)], -9999); // sets beyond those used keep defaults
    // The switch happens exactly at the start card: 119 still reads from set 0, 120 from cell 300
    // on. The insurance table has 22 entries per set, so its offset moves by 22 instead.
    EXPECT_EQ(t.DepthSetOffsets[119], 0);
    EXPECT_EQ(t.DepthSetOffsets[120], 300);
    EXPECT_EQ(t.DepthInsOffsets[120], 22);
    EXPECT_EQ(t.DepthSetNumbers[415], 1);
    // 9999 slots are unused: they never take over the last positions, and the map covers every
    // position the deal can reach.
    EXPECT_EQ(t.DepthSetOffsets[470], 300);
    EXPECT_EQ(t.PlayTierThresholds[0], 999999999);
}

TEST_F(NewSimTest, DoublingRestrictions)
{
    StrategyRecord s;
    // Stored column 3 is up card 5, u 4 in the cells; rows 0 and 1 are hard 11 and 10, the two
    // totals the rule leaves open.
    s.setIndexTables(0, kHardDouble, 0, 3, 1);
    s.setIndexTables(0, kHardDouble, 1, 3, 2);
    WriteStrategy(101, s);
    cfg.sp.setI16(3532, 2); // "11 or 10"
    cfg.sp.setI16(3534, 1); // "A8 and A9 only"
    cfg.sp.setByte(1159, 1); // no ace splits
    ASSERT_TRUE(Run(*z)) << z->LastError();
    // Without the rules, cells such as the split of aces would hold the 40 of their empty index.
    // The restrictions have to overwrite them with 9999 against each of the ten up cards.
    for (int u = 0; u < 10; ++u) {
        for (int cell = 2; cell <= 9; ++cell)
            EXPECT_EQ(z->tables.HardDoubleTable[Cell(u, cell)], 9999) << u << "/" << cell;
        for (int cell = 2; cell <= 8; ++cell)
            EXPECT_EQ(z->tables.SoftDoubleTable[Cell(u, cell)], 9999) << u << "/" << cell;
        EXPECT_EQ(z->tables.SplitTable[Cell(u, 1)], 9999);
    }
    EXPECT_EQ(z->tables.HardDoubleTable[Cell(4, 11)], 41);
    EXPECT_EQ(z->tables.HardDoubleTable[Cell(4, 10)], 42);
    EXPECT_EQ(z->tables.SoftDoubleTable[Cell(4, 10)], 40);
}

TEST_F(NewSimTest, CountTagsAndInitialRunningCount)
{
    StrategyRecord s;
    // Point values are stored in tenths: 10 is a tag of 1 and -10 a tag of -1.
    s.setPointValues(2, 10);
    s.setPointValues(10, -10);
    s.setPointValues(7, 10000);
    s.setStartCounts(5, 20);  // six decks
    WriteStrategy(101, s);
    z->IRCAdjust = 3;
    ASSERT_TRUE(Run(*z)) << z->LastError();
    EXPECT_EQ(z->tables.CountTags[2], 1);
    EXPECT_EQ(z->tables.CountTags[10], -1);
    EXPECT_EQ(z->tables.CountTags[7], 0);  // the old half-point code reads as 5 tenths: 0.5 rounds to 0
    EXPECT_EQ(z->tables.InitialRunningCount, 23);

    // Half-point counting doubles the tags, so the half point of the 7 becomes a whole 1 rather
    // than being rounded to 0.
    cfg.ss.setCh(1372, 'Y');
    ASSERT_TRUE(Run(*z));
    EXPECT_EQ(z->tables.CountTags[2], 2);
    EXPECT_EQ(z->tables.CountTags[10], -2);
    EXPECT_EQ(z->tables.CountTags[7], 1);
    EXPECT_EQ(z->tables.HalfUnitCount, -1);

    cfg.ss.setCh(1372, 'N');
    // Now the strategy asks for half points and the configuration does not. The start count is
    // doubled with IRCAdjust included: (20 + 3) * 2 = 46.
    s.setHalfPoints(-1);
    WriteStrategy(101, s);
    ASSERT_TRUE(Run(*z));
    EXPECT_EQ(z->tables.InitialRunningCount, 46);
}

TEST_F(NewSimTest, MissingFilesAreReportedAndNeverCreated)
{
    for (const char* name : {"RUZ101.dat", "RUZ5.dat", "sambet1.zr"}) {
        fs::path file = cfg.dir / name;
        std::string keep;
        // The bytes are kept so that the file can be put back at the end of the pass; each pass
        // then has exactly one file missing.
        ASSERT_TRUE(ReadWholeFile(file, keep).ok());
        fs::remove(file);
        auto e = std::make_unique<ZrG>();
        e->Path = cfg.Path();
        EXPECT_FALSE(Run(*e)) << name;
        EXPECT_NE(e->LastError().find(name), std::string::npos) << e->LastError();
        // A set-up that opened the file in a mode that creates it would leave an empty one behind,
        // which could hide the real cause on the next attempt.
        EXPECT_FALSE(fs::exists(file)) << name;
        ASSERT_TRUE(WriteFileAtomic(file, keep).ok());
    }
}

// A set-up on an object that ran another configuration builds exactly what a fresh object builds.
TEST_F(NewSimTest, SetUpAfterAnotherRunEqualsAFreshSetUp)
{
    // A: eight decks, running count with half points, hole carding, surrender, a side-count
    // strategy, betting by a heat ramp and a custom true-count table.
    StrategyRecord ko;
    ko.setTrueCountDivisor(2);
    for (int v = 2; v <= 7; ++v)
        ko.setPointValues(v, 10);
    ko.setPointValues(1, -10);
    ko.setPointValues(10, -10);
    ko.setSideCountCards(0, -1);
    // Indexes from -9 to 9 that change from cell to cell, so that leftovers stand out against the
    // empty strategy of B.
    for (int k = 0; k < 10; ++k)
        for (int l = 0; l < 10; ++l)
            ko.setIndexTables(0, kHardStand, k, l, static_cast<int16_t>(k - l));
    ko.setCDCount(0, 1);
    ko.setCDUpCard(0, 0, 6);
    ko.setCDCards(0, 0, 0, 10);
    ko.setCDCards(0, 0, 1, 2);
    ko.setCDIndex(0, 0, 98);
    ko.setHasRecord2(1);
    WriteStrategy(150, ko);
    MultiParamRecord extra;
    extra.setIndexTables2(0, kHardStand, 1, 5, 12);
    ASSERT_TRUE(WriteRecord(cfg.dir / "RUZ150.dat", 2, extra).ok());
    BetStrategyRecord bet;
    bet.setTablesConverted(-1);
    bet.setWonTable(3, 4, 9);
    bet.setStartPlayMode(4);
    ASSERT_TRUE(WriteRecord(cfg.dir / "sambet2.zr", 1, bet).ok());

    // Copies, so that cfg keeps the fixture's plain values for B; A is written to its files
    // directly instead of through Run.
    SimParamRecord asp = cfg.sp;
    SimSetupRecord ass = cfg.ss;
    // Nine ranks of 32 cards, then 128 tens in the last slot: 416 cards, eight decks.
    for (int v = 1; v <= 9; ++v)
        asp.setI16(3620 + 2 * (v - 1), 32);
    asp.setI16(3620 + 18, 128);    // eight decks
    asp.setByte(1147, 8);
    asp.setByte(1161, 1);
    asp.setByte(1160, 1);
    asp.setI16(8971, -1);
    asp.setI16(8881, 150);
    asp.setI16(8883, 101);
    asp.setI16(8053, 1);
    asp.setI32(8067, 2);
    asp.setI16(7685, 1);
    asp.setI16(7657, 1);
    asp.setF32(6299, 8.0f);
    asp.setF32(6971, 1.0f);
    ass.setI16(560, 150);
    ass.setI16(994, 2);
    ass.setI16(1672, 150);
    ass.setI16(1088, -1);
    ass.setI16(434, -1);
    ASSERT_TRUE(WriteRecord(cfg.dir / "A.zra", 1, asp).ok());
    ASSERT_TRUE(WriteRecord(cfg.dir / "A.cfa", 1, ass).ok());

    ASSERT_TRUE(z->NewSim("A")) << z->LastError();
    // Makes sure that A really took the larger layout; with a single set there would be less for B
    // to clear away.
    EXPECT_EQ(z->tables.TableSets, 3);
    ASSERT_TRUE(Run(*z, "B")) << z->LastError();
    // Reads the B files that Run has just written, so both engines work from the same input. z was
    // seeded in SetUp and this one is not, which must not show in the tables.
    auto fresh = std::make_unique<ZrG>();
    fresh->Path = cfg.Path();
    ASSERT_TRUE(fresh->NewSim("B")) << fresh->LastError();
    // Comparing the whole struct yields just true or false, so three of its tables are compared
    // again below to help locate a difference.
    EXPECT_TRUE(z->tables == fresh->tables);
    EXPECT_EQ(z->tables.TrueCountTable, fresh->tables.TrueCountTable);
    EXPECT_EQ(z->tables.HardHitTable, fresh->tables.HardHitTable);
    EXPECT_EQ(z->tables.WonBetTable, fresh->tables.WonBetTable);
}

// Works on a hand-filled SetupTables without an engine. The composition tables hold an index plus
// 100: their defaults are converted from the cell tables, and the strategy's list entries then
// replace single hands.
TEST(CompDepTables, ListsOverCellDefaults)
{
    auto t = std::make_unique<SetupTables>();
    t->InsuranceTable.fill(9995);
    // 45 is index 5 in a cell. The 9999 and the 139 both have to end at the top threshold of 199.
    for (int i = 1; i <= 300; ++i) {
        t->HardHitTable[i] = 45;
        t->SurrenderTable[i] = 9999;
        t->HardDoubleTable[i] = 139;
    }
    StrategyRecord s;
    // Hard hit: 10,2 against 6 at 98; three cards 4,4,4 against 10 at 103.
    s.setCDCount(0, 2);
    s.setCDUpCard(0, 0, 6);
    s.setCDCards(0, 0, 0, 10);
    s.setCDCards(0, 0, 1, 2);
    // List entries are already on the scale with 100 added, so 98 stands for index -2 and the 103
    // below for index 3.
    s.setCDIndex(0, 0, 98);
    s.setCDUpCard(0, 1, 10);
    for (int c = 0; c < 3; ++c)
        s.setCDCards(0, 1, c, 4);
    s.setCDIndex(0, 1, 103);
    // A damaged entry naming card 11 is skipped.
    s.setCDCount(1, 1);
    s.setCDUpCard(1, 0, 11);
    s.setCDCards(1, 0, 0, 5);
    s.setCDCards(1, 0, 1, 4);
    CompDepInputs in;
    in.insuranceOffered = true;
    in.insuranceIndex = 30;
    // The cells serve as defaults, so they must be filled before this call. FinishCompDepTables
    // comes second; the running-count part below checks the two-card table without it.
    BuildCompDepTables(*t, s, in);
    FinishCompDepTables(*t);

    EXPECT_EQ(t->CDHardHit2[CD2(0, 6, 10, 2)], 98);
    EXPECT_EQ(t->CDHardHit2[CD2(0, 6, 2, 10)], 98);
    // 10,2 and 9,3 are both 12 against 6, but the list names just the first. The other keeps its
    // default, 45 - 40 + 100 = 105.
    EXPECT_EQ(t->CDHardHit2[CD2(0, 6, 9, 3)], 105);  // from the cell table: column 45 is index 5
    // 9876 takes the place of the 45 where a total and up card have a list entry: here 12 against
    // 6, further down 12 against a ten.
    EXPECT_EQ(t->HardHitTable[30 * 5 + 12], 9876);
    EXPECT_EQ(t->CDHardHit3[CD3(0, 10, 4, 4, 4)], 103);
    EXPECT_EQ(t->HardHitTable[30 * 9 + 12], 9876);
    EXPECT_EQ(t->CDSurrender[CD2(0, 3, 8, 8)], 199);  // "never" defaults to the top threshold
    EXPECT_EQ(t->CDDouble[CD2(0, 3, 5, 4)], 199);
    EXPECT_EQ(t->CDDoubleOn, 0);
    EXPECT_EQ(t->CDHitOn, -1);
    for (int total = 2; total <= 21; ++total)
        EXPECT_EQ(t->InsuranceTable[total], 43) << total;
    EXPECT_EQ(t->InsuranceTable[22 + 12], 9995);  // set 1 untouched

    // Running-count columns: defaults and list entries move up by 30.
    auto r = std::make_unique<SetupTables>();
    // 75 is index 5 with the running-count offset of 70. The default becomes 5 + 100 + 30 = 135
    // and the listed 98 becomes 128.
    for (int i = 1; i <= 300; ++i)
        r->HardHitTable[i] = 75;
    in.runningCount = true;
    in.insuranceOffered = false;
    r->InsuranceTable.fill(9995);
    BuildCompDepTables(*r, s, in);
    EXPECT_EQ(r->CDHardHit2[CD2(0, 6, 9, 3)], 135);
    EXPECT_EQ(r->CDHardHit2[CD2(0, 6, 10, 2)], 128);
    EXPECT_EQ(r->InsuranceTable[15], 9995);
}

// Every rule field the engine reads, written through the record's own setters into the
// configuration files: after NewSim from those files, the engine's setting holds the value the
// field gives, and without the field it holds something else, so two fields read the wrong way
// round cannot pass.
TEST_F(NewSimTest, EveryRuleFieldReachesItsEngineSetting)
{
    using Set = std::function<void(SimParamRecord&, SimSetupRecord&)>;
    using Get = std::function<double(const ZrG&)>;
    // One rule field: how to write it, how to read the engine's setting, and the value expected.
    // Get yields a double so that flags, counts and fractions share one comparison.
    struct Row {
        std::string field;
        Set set;
        Get get;
        double want;
    };
    // Turns a pointer to a member into a reader of that member; the generic parameter lets it take
    // members of different types.
    auto cfgOf = [](auto member) { return [member](const ZrG& e) { return static_cast<double>(e.config.*member); }; };
    auto tabOf = [](auto member) { return [member](const ZrG& e) { return static_cast<double>(e.tables.*member); }; };
    const auto faceDownAtSeat3of5 = [](SimParamRecord& p, SimSetupRecord& s) {
        p.setFaceDown(1);
        p.setYourSeat(3);
        s.setPlayers(5);
    };
    // Many switches are stored as 1 and read back as -1. Other numbers follow from the six-deck
    // shoe of 312 cards: a cut past its end is 313, 52 cards earlier 261; 32 tens in place of 96
    // leave 216 + 32 = 248. After one ten, 23 of the 95 left share its rank. Three hands take two
    // splits, and six players less two make four. The peek row packs two flags into one number, 2
    // * -1 + 0 = -2, so a swapped pair would give -1.
    std::vector<Row> rows = {
        {"1151 face down", [](auto& p, auto&) { p.setFaceDown(1); }, cfgOf(&SimConfig::FaceDownDeal), -1},
        {"1155 double after split", [](auto& p, auto&) { p.setDAS(1); }, cfgOf(&SimConfig::DoubleAfterSplit), -1},
        {"1158 split tens same value", [](auto& p, auto&) { p.setSplitTensSame(1); },
         cfgOf(&SimConfig::SplitTensSameValue), -1},
        {"1158 ten pair odds", [](auto& p, auto&) { p.setSplitTensSame(1); }, cfgOf(&SimConfig::TenPairOdds),
         23.0f / 95},
        {"1162 dealer hits soft 17", [](auto& p, auto&) { p.setH17(1); }, cfgOf(&SimConfig::DealerHitsSoft17), -1},
        {"1162 dealer's soft stop", [](auto& p, auto&) { p.setH17(1); }, cfgOf(&SimConfig::DealerSoftStop), 8},
        {"1264 resplit aces", [](auto& p, auto&) { p.setResplitAces(1); }, cfgOf(&SimConfig::ResplitAces), -1},
        {"1356 burn cards", [](auto& p, auto&) { p.setBurnCards(5); }, cfgOf(&SimConfig::BurnCards), 5},
        {"1367 show burn cards", [](auto& p, auto&) { p.setShowBurn(1); }, cfgOf(&SimConfig::ShowBurnCards), -1},
        {"1401 rounds per shoe", [](auto& p, auto&) { p.setRoundsPerShoe(5); }, cfgOf(&SimConfig::RoundsPerShoe), 5},
        {"1401 cut with rounds per shoe", [](auto& p, auto&) { p.setRoundsPerShoe(5); },
         cfgOf(&SimConfig::CutPosition), 313},
        {"1148 shuffle point", [](auto& p, auto&) { p.setShufflePoint(52); }, cfgOf(&SimConfig::CutPosition), 261},
        {"3530 split to hands", [](auto& p, auto&) { p.setSplitHands(3); }, cfgOf(&SimConfig::MaxSplits), 2},
        {"3536 cards to double", [](auto& p, auto&) { p.setDoubleCards(3); }, cfgOf(&SimConfig::MaxDoubleCards), 3},
        {"3538 bonuses on", [](auto& p, auto&) { p.setPayoffSwitch(2, -1); p.setPayoffSwitch(9, -1); },
         cfgOf(&SimConfig::BonusesOn), 2},
        {"3566 bonus must win", [](auto& p, auto&) { p.setPayoffSwitch(14, -1); }, cfgOf(&SimConfig::BonusMustWin), -1},
        {"3568/3670 blackjack pays 6:5", [](auto& p, auto&) { p.setPayoffSwitch(15, -1); p.setBonusPay(15, 12); },
         cfgOf(&SimConfig::BlackjackPayoff), 12},
        {"3570 tied blackjack wins", [](auto& p, auto&) { p.setPayoffSwitch(16, -1); }, cfgOf(&SimConfig::TiedBJWins),
         -1},
        {"3572 tied blackjack loses", [](auto& p, auto&) { p.setPayoffSwitch(17, -1); },
         cfgOf(&SimConfig::TiedBJLoses), -1},
        {"3574 dealer wins tied 17", [](auto& p, auto&) { p.setPayoffSwitch(18, -1); },
         cfgOf(&SimConfig::DealerWinsTie17), -1},
        {"3576 dealer wins tied 18", [](auto& p, auto&) { p.setPayoffSwitch(19, -1); },
         cfgOf(&SimConfig::DealerWinsTie18), -1},
        {"3578 dealer wins tied 19", [](auto& p, auto&) { p.setPayoffSwitch(20, -1); },
         cfgOf(&SimConfig::DealerWinsTie19), -1},
        {"3580 dealer wins tied 20", [](auto& p, auto&) { p.setPayoffSwitch(21, -1); },
         cfgOf(&SimConfig::DealerWinsTie20), -1},
        {"3582 dealer wins tied 21", [](auto& p, auto&) { p.setPayoffSwitch(22, -1); },
         cfgOf(&SimConfig::DealerWinsTie21), -1},
        {"3582 any tie rule", [](auto& p, auto&) { p.setPayoffSwitch(22, -1); }, cfgOf(&SimConfig::DealerWinsAnyTie),
         -1},
        {"3620 shoe", [](auto& p, auto&) { p.setShoeCounts(9, 32); }, cfgOf(&SimConfig::ShoeSize), 248},
        {"3620 shoe scaled", [](auto& p, auto&) { p.setShoeCounts(9, 32); }, cfgOf(&SimConfig::ShoeSizeScaled), 229},
        {"3620 deck class", [](auto& p, auto&) { p.setShoeCounts(9, 32); }, [](const ZrG& e) { return e.Decks; }, 4},
        {"3693 draw after ace split", [](auto& p, auto&) { p.setAceSplitDraws(1); },
         cfgOf(&SimConfig::DrawAfterAceSplit), -1},
        {"3694 massive data", [](auto& p, auto&) { p.setMassData(-1); }, [](const ZrG& e) { return e.Mass; }, -1},
        {"3714 burn each round", [](auto& p, auto&) { p.setBurnEachRound(1); }, cfgOf(&SimConfig::BurnEachRound), -1},
        {"3715 players come and go", [](auto& p, auto& s) { s.setPlayers(6); p.setComeAndGo(2); },
         cfgOf(&SimConfig::MinPlayers), 4},
        {"3719 player's seat", [](auto& p, auto& s) { s.setPlayers(5); p.setYourSeat(3); },
         cfgOf(&SimConfig::PlayerSeat), 3},
        {"3721 other players mimic the dealer", [](auto& p, auto&) { p.setOtherPlayers(1); },
         [](const ZrG& e) { return e.others.OtherHardHit[30 * 3 + 12]; }, -1},  // 12 against a 4
        {"5455 keep a log", [](auto& p, auto&) { p.setKeepLog(-1); }, cfgOf(&SimConfig::LogOn), -1},
        {"7745 count by round", [](auto& p, auto&) { p.setCountByRound(0, -1); }, cfgOf(&SimConfig::CountByRound), -1},
        {"8035 heat 1 every", [](auto& p, auto&) { p.setHeatPeriods(0, 90); }, cfgOf(&SimConfig::Heat1Every), 90},
        {"8039 heat 1 for", [](auto& p, auto&) { p.setHeatPeriods(1, 7); }, cfgOf(&SimConfig::Heat1For), 7},
        {"8043 heat 2 every", [](auto& p, auto&) { p.setHeatPeriods(2, 250); }, cfgOf(&SimConfig::Heat2Every), 250},
        {"8047 heat 2 for", [](auto& p, auto&) { p.setHeatPeriods(3, 30); }, cfgOf(&SimConfig::Heat2For), 30},
        {"8051 heat level 1", [](auto& p, auto&) { p.setHeatOn(0, 1); }, cfgOf(&SimConfig::Heat1On), -1},
        {"8053 heat level 2", [](auto& p, auto&) { p.setHeatOn(1, 1); }, cfgOf(&SimConfig::Heat2On), -1},
        {"8053 heat", [](auto& p, auto&) { p.setHeatOn(1, 1); }, cfgOf(&SimConfig::HeatOn), -1},
        {"8971 hole carding", [](auto& p, auto&) { p.setHoleCarding(-1); }, cfgOf(&SimConfig::HoleCarding), -1},
        {"cfa 1084 players", [](auto&, auto& s) { s.setPlayers(5); }, cfgOf(&SimConfig::MaxPlayers), 5},
        {"cfa 1084 players now", [](auto&, auto& s) { s.setPlayers(5); }, cfgOf(&SimConfig::PlayersNow), 5},
        {"cfa 1513 recount before insurance", [](auto&, auto& s) { s.setCalcBeforeInsurance(0, -1); },
         cfgOf(&SimConfig::RecountBeforeInsurance), -1},
        {"cfa 1527 recount before the first decision", [](auto&, auto& s) { s.setCalcBeforeFirst(0, -1); },
         cfgOf(&SimConfig::RecountBeforeFirstDecision), -1},
        {"cfa 1541 recount before every close decision", [](auto&, auto& s) { s.setCalcBeforeClose(0, -1); },
         cfgOf(&SimConfig::RecountBeforeCloseDecision), -1},
        {"cfa 1555 divisor: cards in the tray", [](auto&, auto& s) { s.setTCBasis(0, 1); },
         cfgOf(&SimConfig::DivisorCardsInTray), -1},
        {"cfa 1555 divisor: cards dealt", [](auto&, auto& s) { s.setTCBasis(0, 2); },
         cfgOf(&SimConfig::DivisorCardsSeen), 0},
        {"cfa 1641 inference data", [](auto& p, auto& s) { p.setFaceDown(1); s.setInferenceData(-1); },
         cfgOf(&SimConfig::InferenceData), -1},
        {"cfa 2120 inference strategy", [](auto& p, auto& s) { p.setFaceDown(1); s.setInferenceStrat(0, 7); },
         [](const ZrG& e) { return e.CBI; }, -1},
        {"cfa 2148 peek to the right", [=](auto& p, auto& s) { faceDownAtSeat3of5(p, s); s.setPeekRight(0, -1); },
         cfgOf(&SimConfig::PeekRight), -1},
        {"cfa 2162 peek to the left", [=](auto& p, auto& s) { faceDownAtSeat3of5(p, s); s.setPeekLeft(0, -1); },
         cfgOf(&SimConfig::PeekLeft), -1},
        {"1161 late surrender", [](auto& p, auto&) { p.setSurrender(1); }, tabOf(&SetupTables::SurrenderFloor), 3},
        {"1161 early surrender against a ten", [](auto& p, auto&) { p.setSurrender(3); },
         tabOf(&SetupTables::EarlySurrenderTen), -1},
        {"1163 no hole card", [](auto& p, auto&) { p.setNoHoleCard(1); }, tabOf(&SetupTables::NoHoleCard), -1},
        {"1164 peek under aces only", [](auto& p, auto&) { p.setPeek(2); },
         [](const ZrG& e) { return 2.0 * e.tables.PeekAce + e.tables.PeekTen; }, -2},
        {"3692 soft double counts as hard", [](auto& p, auto&) { p.setSoftDoubleAsHard(1); },
         tabOf(&SetupTables::SoftDoubleHard), -1},
        {"6259 dealer error on", [](auto& p, auto&) { p.setDealerErrorOn(3, -1); },
         [](const ZrG& e) { return e.tables.DealerErrorOn[3]; }, -1},
        {"6279 dealer error rate", [](auto& p, auto&) { p.setDealerErrorRate(5, 40); },
         [](const ZrG& e) { return e.tables.DealerErrorThreshold[5]; }, 1.0f - 40 / 1000.0f},
        {"7739 no-hole-card settlement", [](auto& p, auto&) { p.setNoHoleCard(1); p.setNoHoleOption(1); },
         tabOf(&SetupTables::NHDealerChecks), -1},
        {"7995 early surrender against an ace", [](auto& p, auto&) { p.setEarlySurrenderAce(-1); },
         tabOf(&SetupTables::EarlySurrenderAce), -1},
    };
    // Each bonus gets its own payoff, 20 to 33, so an entry read from a neighbouring slot is
    // noticed. k is captured by value because the lambdas run after this loop has ended.
    for (size_t k = 0; k < 14; ++k)
        rows.push_back({"bonus " + std::to_string(k),
                        [k](auto& p, auto&) {
                            p.setPayoffSwitch(k, -1);
                            p.setBonusPay(k, static_cast<int16_t>(20 + k));
                        },
                        [k](const ZrG& e) { return e.config.BonusPay[k]; }, 20.0 + k});

    // The heat and hole-card strategies the set-up loads when they are on, and an inference file.
    cfg.sp.setHeatStrat(0, 101);
    // Even slots name playing strategies and odd ones betting strategies, a pair for each level:
    // 101 is RUZ101.dat and 1 is sambet1.zr.
    cfg.sp.setHeatStrat(1, 1);
    cfg.sp.setHeatStrat(2, 101);
    cfg.sp.setHeatStrat(3, 1);
    cfg.sp.setHoleCardStrat(0, 101);
    cfg.sp.setHoleCardStrat(1, 101);
    ASSERT_TRUE(WriteRecord(cfg.dir / "USC7.dat", 1, InferenceRecord{}).ok());
    // Taken after the strategy numbers above are in, so that rows which switch heat or hole
    // carding on find their files.
    const SimParamRecord baseParam = cfg.sp;
    const SimSetupRecord baseSetup = cfg.ss;
    auto plain = std::make_unique<ZrG>();
    plain->Path = cfg.Path();
    ASSERT_TRUE(Run(*plain)) << plain->LastError();

    for (const Row& row : rows) {
        // Rows must not build on each other: a switch left on by one row could supply the value
        // expected of the next.
        cfg.sp = baseParam;
        cfg.ss = baseSetup;
        row.set(cfg.sp, cfg.ss);
        auto e = std::make_unique<ZrG>();
        e->Path = cfg.Path();
        ASSERT_TRUE(Run(*e)) << row.field << ": " << e->LastError();
        EXPECT_NEAR(row.get(*e), row.want, 1e-6) << row.field;
        EXPECT_GT(std::abs(row.get(*plain) - row.want), 1e-6) << row.field << " already holds it without the field";
    }
}

} // namespace
} // namespace kel
