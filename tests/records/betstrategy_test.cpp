/*
 * Covers the betting strategy record from its bytes up to its files. The first tests pin field
 * offsets, the mapping of counts to table columns and the packing of bets into codes. The folder
 * tests then write records under numbered names and read or check them, with the older layout
 * upgraded in memory on the way. The checks start from a sound or blank record, change a little
 * and compare the refusal's wording, so a change to a message, a range or the order of checks
 * shows up here.
 */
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

// Field gives both the case's name and the setter and getter it calls. Value is used inside
// lambdas that capture nothing, so it must be a constant, not a local variable.
#define I16_CASE(Field, Offset, Value)                                                     \
    testing::ValueCase<R>{#Field, Offset, LE16(Value), [](R& r) { r.set##Field(Value); },    \
                       [](const R& r) { return r.Field() == (Value); }}

TEST(BetStrategyRecord, EveryFieldAtItsOffset)
{
    // The bet tables lie row by row, 22 columns of 2 bytes, so a row takes 44 bytes. The last cell
    // of the won table is at 4817 + 200 * 44 + 21 * 2 = 13659. Cell (1,0) at 4817 + 44 tells this
    // from a layout by columns, which would put it 2 bytes in. Many fields start at odd offsets,
    // so the record cannot be read as an ordinary aligned struct.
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

// The two names have separate widths, 26 and 12, and a longer text loses its end instead of
// running into the next field. The getters drop the padding blanks.
TEST(BetStrategyRecord, NameIsCutTo26Characters)
{
    R r;
    r.setStratName("Thirty characters long name..");
    r.setShortName("Thirty characters long name..");
    EXPECT_EQ(r.StratName(), "Thirty characters long nam");
    EXPECT_EQ(r.ShortName(), "Thirty chara");
}

// The column is count - countOffset + 1, held to 0..21. With offset -1, count 5 gives column 7;
// with offset 3, count 2 gives column 0. The limit is the table's edge and not the strategy's
// highest level: count 40 goes to column 21 although level 6 sits in column 7.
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
        // ColumnLevel must undo the column mapping at both ends of the range: with offset 0,
        // column 7 is level 6 again.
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

// A code is (hands - 1) * 1000 + units, so 7 hands of 28 units become 6028. Hands run from 1 to 7,
// units start at 1 and the whole bet may not pass 200 units: 7 x 28 is 196 and is taken, 7 x 29 is
// 203 and is refused.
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
    // The hands and units are already set, yet the code stays 0 until the reset option is on; only
    // then do they pack into 1010.
    EXPECT_EQ(r.ShuffleCode(), 0);
    r.setResetAfterShuffle(-1);
    EXPECT_EQ(r.ShuffleCode(), 1010);
}

class BetFolder : public testing::TempDirTest {};

TEST_F(BetFolder, ReadUpgradesInMemoryOnly)
{
    auto old = std::make_unique<R>();
    old->setOldWonTable(4, 3, 7);
    // Row 60 lies past the 51 older rows, so the upgrade must clear it instead of keeping the 99.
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
    // Writing a built-in number reports success but creates no file, so a caller cannot learn from
    // the status whether anything was stored. 29999 is the last number that reaches the disk.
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
    // A value set beforehand shows that a failed read blanks the record instead of leaving the
    // caller's old strategy in it.
    r->setMaxHands(3);
    EXPECT_FALSE(ReadBetStrategy(dir, 5, *r).ok());
    EXPECT_EQ(r->MaxHands(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "sambet5.zr"));
}

// A betting strategy the simulation would misread is refused by its file: random bytes of the
// right length, a cut file, a field out of the range the betting window stores, a multi-betting
// strategy whose component cannot be used. Every strategy that ships, and a blank record, pass.
TEST_F(BetFolder, DamagedStrategiesAreRefusedByTheirFile)
{
    const std::filesystem::path shipped = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    for (int n = R::kFirstBuiltIn; n <= R::kFirstBuiltIn + 7; ++n)
        EXPECT_TRUE(CheckBetStrategyFile(shipped, n)) << n << ": " << CheckBetStrategyFile(shipped, n).message();

    auto sound = std::make_unique<R>();
    sound->setStratName("Ramp");
    // Without this marker the check would upgrade the record first, and cells of the new tables
    // set by the cases, such as row 200, would be cleared before anyone looked at them.
    sound->setTablesConverted(-1);
    sound->setWonTable(3, 4, 1005); // 2 x 5
    struct Case {
        const char* name;
        void (*damage)(R&);
        const char* why; // "" passes
    };
    // Codes decode before they are judged: 7002 is 8 hands of 2 units and 1101 is 2 hands of 101,
    // which is 202 units. The limit after a shuffle depends on the hands, 200 / 4 = 50 units each.
    // Messages count entries and components from 1, so index 5 is named entry 6. The stop count
    // case also sets start mode 4, whose count of 0 is in range, so only the stop value is at
    // fault.
    const Case cases[] = {
        {"sound", [](R&) {}, ""},
        {"start mode", [](R& r) { r.setStartPlayMode(9); }, "the Start Play setting is 9; it must lie between 0 and 4"},
        {"stop count", [](R& r) { r.setStopPlayMode(4); r.setStopPlayValue(-41); r.setStartPlayMode(4); },
         "the Stop Play count is -41; it must lie between -40 and 40"},
        {"bet of 8 hands", [](R& r) { r.setLostTable(7, 2, 7002); },
         "the lost table holds 7002 after a bet of 7 units, which is no bet"},
        {"bet of 201 units", [](R& r) { r.setWonTable(200, 21, 1101); },
         "the won table holds 1101 after a bet of 200 units, which is no bet"},
        {"last hand", [](R& r) { r.setLastHandTable(5, 4); },
         "entry 6 of the last-hand table is 4; it must lie between 0 and 3"},
        {"count offset", [](R& r) { r.setCountOffset(-6338); }, "the count offset is -6338; it must lie between -49 and 51"},
        {"multi slot", [](R& r) { r.setMultiDepth(-1); r.setComponentNo(0, -6338); },
         "the strategy number of component 1 is -6338; it must lie between 1 and 32767"},
        {"first bet after a shuffle", [](R& r) { r.setResetAfterShuffle(-1); r.setShuffleHands(4); r.setShuffleBet(60); },
         "the units per hand after a shuffle is 60; it must lie between 1 and 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = std::make_unique<R>(*sound);
        c.damage(*r);
        EXPECT_EQ(CheckBetStrategy(*r).message(), c.why);
        ASSERT_TRUE(WriteRecord(dir / "sambet5.zr", 1, *r).ok());
        const Status st = CheckBetStrategyFile(dir, 5);
        EXPECT_EQ(st.message(), *c.why ? std::string("The betting strategy file sambet5.zr is damaged: ") + c.why + "." : "");
    }

    // Random bytes of the length of a strategy, and a strategy cut short.
    auto noise = std::make_unique<R>();
    testing::FillRandom(*noise, 6338u);
    ASSERT_TRUE(WriteRecord(dir / "sambet6.zr", 1, *noise).ok());
    // Only the opening is compared, since which field fails first depends on the random bytes.
    EXPECT_EQ(CheckBetStrategyFile(dir, 6).message().rfind("The betting strategy file sambet6.zr is damaged: ", 0), 0u)
        << CheckBetStrategyFile(dir, 6).message();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "sambet6.zr", bytes).ok());
    // The cut file still holds noise, but the refusal must speak of its length: a record that is
    // not whole is turned away before its fields are judged.
    ASSERT_TRUE(WriteFileAtomic(dir / "sambet7.zr", bytes.substr(0, 2000)).ok());
    EXPECT_EQ(CheckBetStrategyFile(dir, 7).message(),
              "The betting strategy file sambet7.zr is damaged: it holds 2000 bytes, not a whole record of 23507 bytes.");
    EXPECT_EQ(CheckBetStrategyFile(dir, 8).message(), "File not found: sambet8.zr");

    // A multi-betting strategy is as sound as its components.
    auto multi = std::make_unique<R>(*sound);
    multi->setMultiDepth(-1);
    multi->setComponentNo(0, 5);
    multi->setComponentNo(1, 6);
    // The loop above left its last damaged case in sambet5.zr. Without this rewrite component 1
    // would be refused before the check came to component 2.
    ASSERT_TRUE(WriteRecord(dir / "sambet5.zr", 1, *sound).ok());
    ASSERT_TRUE(WriteRecord(dir / "sambet9.zr", 1, *multi).ok());
    EXPECT_EQ(CheckBetStrategyFile(dir, 9).message().rfind("its component 2 (betting strategy 6) cannot be used: The "
                                                            "betting strategy file sambet6.zr is damaged: ",
                                                            0),
              0u)
        << CheckBetStrategyFile(dir, 9).message();
    // 0 marks an unused slot after the first component, so the damaged strategy 6 is no longer
    // looked at.
    multi->setComponentNo(1, 0);
    ASSERT_TRUE(WriteRecord(dir / "sambet9.zr", 1, *multi).ok());
    EXPECT_TRUE(CheckBetStrategyFile(dir, 9)) << CheckBetStrategyFile(dir, 9).message();
}

// What the field table cannot say: a cell of rows 1..200 holds a bet code, the entry and exit
// values fit their modes, the first bet after a shuffle stays within the bet limit, a component
// starts from a card the window offers and a multi-betting strategy has its first component; and
// fields the older check left alone (the cover options, the Basic ramp) are named by the table.
TEST(BetStrategyChecks, ValuesBetweenTheEndsOfTheirRangeAreRefusedByName)
{
    struct Case {
        const char* what;
        void (*set)(R&);
        const char* refusal; // nullptr: taken
    };
    // The edges of each rule stand beside values just past them. 5 hands allow 200 / 5 = 40 units
    // after a shuffle, so 41 fails; with no hands set the limit is the full 200. A units value of
    // 0 is refused only when the reset option uses it. An end level of 50 with offset -9 would
    // fall in column 60, yet it passes, because counts past the table are held to its last column.
    // Ticked is stored as -1, so 1 is refused.
    const Case cases[] = {
        {"bets at the ends", [](R& r) { r.setWonTable(1, 0, 200); r.setLostTable(200, 21, 6028); }, nullptr},
        {"a bet of 2 hands of 101 units", [](R& r) { r.setWonTable(9, 0, 1101); },
         "the won table holds 1101 after a bet of 9 units, which is no bet"},
        {"a code past the last bet", [](R& r) { r.setLostTable(1, 5, 6029); },
         "the lost table holds 6029 after a bet of 1 units, which is no bet"},
        {"a hand number", [](R& r) { r.setStartPlayMode(2); r.setStartPlayValue(0); },
         "the Start Play hand number is 0; it must lie between 1 and 100"},
        {"a count past 40", [](R& r) { r.setStopPlayMode(3); r.setStopPlayValue(41); },
         "the Stop Play count is 41; it must lie between -40 and 40"},
        {"a value past its field, whatever the mode", [](R& r) { r.setStartPlayValue(101); },
         "the Start Play value is 101; it must be a number from -40 to 100"},
        {"a shuffle bet of 5 hands of 41", [](R& r) { r.setResetAfterShuffle(-1); r.setShuffleHands(5); r.setShuffleBet(41); },
         "the units per hand after a shuffle is 41; it must lie between 1 and 40"},
        {"a shuffle bet of 0 when it is used", [](R& r) { r.setResetAfterShuffle(-1); r.setShuffleBet(0); },
         "the units per hand after a shuffle is 0; it must lie between 1 and 200"},
        {"a shuffle bet of 0 when it is not", [](R& r) { r.setShuffleBet(0); }, nullptr},
        {"start cards", [](R& r) { r.setComponentStartCard(1, 500); r.setComponentStartCard(2, 9999); }, nullptr},
        {"a start card past the spinner", [](R& r) { r.setComponentStartCard(3, 9998); },
         "the components' start card, component 4 is 9998; it must be a card from 0 to 500, or 9999"},
        {"a multi-betting strategy without its first component", [](R& r) { r.setMultiDepth(-1); },
         "the strategy number of component 1 is 0; it must lie between 1 and 32767"},
        {"a count range reaching past the table", [](R& r) { r.setLevelBase(-1); r.setCountOffset(-9); r.setEndLevel(50); },
         nullptr},
        {"a cover option of the wrong sign", [](R& r) { r.setNoLargeIncreases(1); },
         "the \"No large increases\" setting is 1; it must be ticked or unticked"},
        {"the Basic ramp past seven hands", [](R& r) { r.setBasicHands(21, 8); },
         "the hands of the Basic ramp, count column 22 is 8; it must be a number from 0 to 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rec = std::make_unique<R>();
        rec->setTablesConverted(-1);
        c.set(*rec);
        const Status s = CheckBetStrategy(*rec);
        EXPECT_EQ(s.ok(), c.refusal == nullptr) << s.message();
        if (c.refusal) {
            EXPECT_EQ(s.message().rfind(c.refusal, 0), 0u) << s.message();
        }
    }
}

// A strategy of the older layout is checked as the program reads it, upgraded: a bad cell of its
// older tables is refused, and what the upgrade drops is not looked at.
TEST(BetStrategyChecks, AnOlderRecordIsCheckedAsItIsUpgraded)
{
    auto old = std::make_unique<R>();
    old->setWonTable(100, 3, -7); // replaced by the upgrade
    EXPECT_TRUE(CheckBetStrategy(*old)) << CheckBetStrategy(*old).message();
    // 7200 would be 8 hands of 200 units. The message names the lost table because the cell is
    // judged after the upgrade has moved it there, in the same row 50.
    old->setOldLostTable(50, 21, 7200);
    EXPECT_EQ(CheckBetStrategy(*old).message(), "the lost table holds 7200 after a bet of 50 units, which is no bet");
}

TEST(BetStrategyNames, ControlCharactersAreShownAndStoredAsBlanks)
{
    R r;
    // The literal is split because a hex escape takes in following hex digits, so the 1 would
    // otherwise become part of the character.
    r.setStratName("Ramp\x0C" "1-8");
    EXPECT_EQ(r.StratName(), "Ramp 1-8");
    EXPECT_EQ(r.raw()[R::kStratName + 4], ' ');
    // Writing the raw byte goes round the setter, which shows that the getter turns control
    // characters into blanks by itself; the blanks are then trimmed to an empty name.
    r.raw()[R::kShortName] = 0x0B;
    EXPECT_EQ(r.ShortName(), "");
}

} // namespace
} // namespace kel
