/*
 * Pins the byte layout of the user settings record, its flag rules, its trip through a record file
 * and the check that names a damaged field. Layout and flag tests set a value through one route
 * and look at it through another, such as a setter against the raw byte. The file tests compare
 * what is on disk with the record that was read or saved. The damage tests start from a sound
 * record, change one field and expect either no message or one that begins with that field.
 */
#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "records/usersettings.h"
#include "recordlayout_testutil.h"

namespace kel {
namespace {

using Rec = UserSettingsRecord;
using testing::FieldCase;
using testing::Kind;

// Flags 0..99 live at 22 + n, flags 100..260 at 183 + (n - 100).
FieldCase<Rec> flagArray(const char* name, size_t offset, int first, size_t count)
{
    // Adapts the numbered flag accessors to the layout checker, which counts elements from 0:
    // element i stands for flag first + i. Any nonzero value is turned into -1, since SetFlag
    // would store another value as "N". The lambdas capture first by value because they are used
    // after this function has returned.
    return {name, offset, 1, count, Kind::YN,
            [first](Rec& r, size_t i, long long v) { r.SetFlag(first + int(i), v ? -1 : 0); },
            [first](const Rec& r, size_t i) { return r.GetFlag(first + int(i)) == -1 ? 1LL : 0LL; }};
}

// The entries cover the record without gaps or overlaps up to byte 2301, each starting where the
// previous one ends: the second flag array begins at 183 and has 161 bytes, so the next field is
// at 344. A new field therefore has to be carved out of a reserved stretch, or every later offset
// would shift and existing files would be misread.
TEST(UserSettingsRecord, EveryNamedFieldLandsAtItsOffset)
{
    // Fields are packed without alignment padding, which is why a 4-byte counter can sit at the
    // odd offset 659.
    testing::CheckLayout<Rec>({
        KT_FIELD(I16, StatsTableType, 0),
        KT_FIELD(I32, UnzipCount, 2),
        KT_FIELD(I16, OldSetupNo, 6),
        KT_FIELD(I16, BetWindowValue, 8),
        KT_RESERVED(10, 2),
        KT_FIELD(I16, ConvertedOld, 12),
        KT_FIELD(I16, StratNo, 14),
        KT_FIELD(I16, ExternalRun, 16),
        KT_FIELD(I16, DisplayMode, 18),
        KT_RESERVED(20, 2),
        flagArray("flags 0..99", 22, 0, 100),
        KT_RESERVED(122, 61), // entries 100..160 of the first array are never addressed
        flagArray("flags 100..260", 183, 100, 161),
        KT_FIELD(I16, StartStamp, 344),
        KT_FIELD(I16, DeckClass, 346),
        KT_ARRAY(I16, IndexRange, 348, 2),
        KT_RESERVED(352, 61),
        KT_FIELD(I16, ReportOrientation, 413),
        KT_FIELD(I16, ReportSortBy, 415),
        KT_FIELD(I16, ReportBySeat, 417),
        KT_ARRAY(YN, ReportOptions, 419, 8),
        KT_FIELD(I16, ReportDescriptions, 427),
        KT_FIELD(I16, SmallReportFont, 429),
        KT_RESERVED(431, 20),
        KT_FIELD(I16, TableWindowView, 451),
        KT_FIELD(I16, TableWindowMode, 453),
        KT_TEXT(Text, SimName, 455, 50),
        KT_FIELD(I16, LastUserStratNo, 505),
        KT_TEXT(Text, LastChartKey, 507, 50),
        KT_RESERVED(557, 30),
        KT_FIELD(I16, BatchOn, 587),
        KT_FIELD(I16, LastBetStratNo, 589),
        KT_FIELD(I16, ChartFlat, 591),
        KT_FIELD(I16, BatchCount, 593),
        KT_TEXT(Text, BatchFile, 595, 64),
        KT_FIELD(I32, ArchiveCount, 659),
        KT_FIELD(I16, ChartPasteMode, 663),
        KT_FIELD(I16, BatchIndex, 665),
        KT_FIELD(I16, ColourWarned, 667),
        KT_FIELD(I16, LastMultiStratNo, 669),
        KT_ARRAY(YN, ReportTables, 671, 71),
        KT_ARRAY(I16, AssistantSeen, 742, 61),
        KT_FIELD(I16, SoundOff, 864),
        KT_FIELD(I16, GreyColours, 866),
        KT_FIELD(I16, HtmlHelp, 868),
        KT_FIELD(I16, NoTransitions, 870),
        KT_ARRAY(I16, VantorOptions, 872, 21),
        KT_ARRAY(I16, VantorCustomBets, 914, 16),
        KT_RESERVED(946, 26),
        KT_ARRAY(F32, VantorSimplify, 972, 11),
        KT_FIELD(I16, ArchiveView, 1016),
        KT_RESERVED(1018, 10),
        KT_FIELD(I32, VantorBankroll, 1028),
        KT_FIELD(F32, VantorRisk, 1032),
        KT_FIELD(F32, VantorKelly, 1036),
        KT_TEXT(Text, ServiceUser, 1040, 50),
        KT_RESERVED(1090, 50), // the legacy password field has no setter
        KT_TEXT(Text, VantorArchive, 1140, 12),
        KT_FIELD(I16, ShuffleNo, 1152),
        KT_FIELD(I16, GrabMode, 1154),
        KT_FIELD(I16, GrabPlusMinus, 1156),
        KT_FIELD(I16, VideoEditorValue, 1158),
        KT_FIELD(I16, TopStripCards, 1160),
        KT_FIELD(I16, BottomStripCards, 1162),
        KT_FIELD(I16, StripPlusMinus, 1164),
        KT_FIELD(I16, PlugMode, 1166),
        KT_FIELD(I16, PlugPlusMinus, 1168),
        KT_FIELD(I16, RifflePlusMinus, 1170),
        KT_FIELD(I16, RiffleAmount, 1172),
        KT_FIELD(I16, NeatPiles, 1174),
        KT_RESERVED(1176, 6),
        KT_ARRAY(I16, RifflePercent, 1182, 4),
        KT_FIELD(I32, LastShuffleNo, 1190),
        KT_ARRAY(I16, VantorColumns, 1194, 20),
        KT_ARRAY(I16, SummaryColumns, 1234, 20),
        KT_RESERVED(1274, 2),
        KT_ARRAY(I16, RiffleEndPercent, 1276, 4),
        KT_RESERVED(1284, 2),
        KT_RESERVED(1286, 1015),
    });
}

// Only a capital "Y" counts as set; "N", a blank, a zero byte and a small "y" read as 0. The
// offsets follow from the two arrays: flag 99 is at 22 + 99 = 121 and flag 165 at 183 + 65 = 248.
TEST(UserSettingsRecord, FlagsReadOnlyYAsSet)
{
    struct Case {
        int flag;
        size_t offset;
        uint8_t stored;
        int16_t expected;
    };
    const Case cases[] = {
        {0, 22, 'Y', -1},   {99, 121, 'Y', -1}, {100, 183, 'Y', -1}, {165, 248, 'Y', -1},
        {260, 343, 'Y', -1}, {165, 248, 'N', 0}, {165, 248, ' ', 0},   {165, 248, 0, 0},
        {6, 28, 'y', 0},
    };
    for (const auto& c : cases) {
        Rec rec;
        // The byte is written directly, because SetFlag stores "Y" or "N" and could not produce
        // the other cases.
        rec.setByte(c.offset, c.stored);
        EXPECT_EQ(rec.GetFlag(c.flag), c.expected) << "flag " << c.flag << " byte " << int(c.stored);
        // FlagChar hands back the stored character itself, so a caller can still tell a blank from
        // an "N" where GetFlag gives 0 for both.
        EXPECT_EQ(rec.FlagChar(c.flag), static_cast<char>(c.stored));
    }
}

// A caller that passes 1 for true clears the flag, because -1 is the one value stored as "Y".
TEST(UserSettingsRecord, OnlyMinusOneSetsAFlag)
{
    const struct {
        int value;
        char stored;
    } cases[] = {{-1, 'Y'}, {1, 'N'}, {0, 'N'}, {-2, 'N'}};
    for (const auto& c : cases) {
        Rec rec;
        rec.SetFlag(23, c.value);
        EXPECT_EQ(rec.ch(22 + 23), c.stored) << "value " << c.value;
    }
}

// The numbers sit just below the first flag, just above the last one, and far outside. Writing is
// ignored, and reading gives 0 or a null character.
TEST(UserSettingsRecord, FlagNumbersOutsideTheRangesTouchNothing)
{
    for (int n : {-1, 261, 1000}) {
        Rec rec;
        // Random content makes a stray write visible in nearly any place, whereas in a fresh
        // record a stray zero would go unnoticed.
        testing::FillRandom(rec, 5);
        Rec before = rec;
        rec.SetFlag(n, -1);
        EXPECT_EQ(rec, before) << "flag " << n;
        EXPECT_EQ(rec.GetFlag(n), 0);
        EXPECT_EQ(rec.FlagChar(n), '\0');
    }
}

TEST(UserSettingsRecord, ClearingTheLegacyPasswordBlanksOnlyItsField)
{
    Rec rec;
    testing::FillRandom(rec, 9);
    // The field has no setter, so the text is placed by offset and width.
    rec.setText(1090, 50, "secret");
    EXPECT_EQ(rec.LegacyServicePassword(), "secret");
    // The snapshot is taken after the password is in place, so the clearing is the sole difference
    // from here on.
    Rec before = rec;
    rec.clearServicePassword();
    EXPECT_EQ(rec.LegacyServicePassword(), "");
    // Bytes 1090 to 1139 must be zero and the rest unchanged, which also protects the neighbouring
    // user name and archive name.
    for (size_t b = 0; b < Rec::kLength; ++b)
        EXPECT_EQ(rec.raw()[b], (b >= 1090 && b < 1140) ? 0 : before.raw()[b]) << b;
}

using SettingsFileTest = testing::TempDirTest;

TEST_F(SettingsFileTest, SaveSettingsWritesRecordOneAndKeepsEveryByteAsRead)
{
    // A settings file full of random bytes (every reserved stretch and the unused tail included)
    // comes back byte for byte after a read and a save, with only the changed field different.
    Rec original;
    testing::FillRandom(original, 77);
    auto path = dir / kSettingsFileName;
    {
        // A plain stream writes the file, so the read is tested against bytes that the record code
        // did not produce. The enclosing block closes the stream, and so flushes it, before the
        // file is opened again.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(original.raw().data()), Rec::kLength);
    }
    OpenRecordFile file1;
    // The last argument is false because the file already exists; the test of a fresh file passes
    // true to have it created.
    ASSERT_TRUE(file1.open(path, Rec::kLength, false).ok());
    Rec rec;
    ASSERT_TRUE(file1.read(SettingsRecNo, rec).ok());
    EXPECT_EQ(rec, original);
    rec.SetFlag(165, -1);
    ASSERT_TRUE(SaveSettings(file1, rec).ok());
    // Closing first makes sure the saved bytes can be seen by the independent stream below.
    file1.close();

    std::ifstream in(path, std::ios::binary);
    std::string disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This must stop the test on failure: the comparison below walks the length of the disk
    // content and would run past the end of the record if the file were longer.
    ASSERT_EQ(disk.size(), Rec::kLength);
    Rec expected = original;
    // Flag 165 is stored at 183 + 65 = 248, the one byte that may differ from the original.
    expected.setByte(248, 'Y');
    EXPECT_TRUE(std::equal(disk.begin(), disk.end(), expected.raw().begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
}

TEST_F(SettingsFileTest, AFreshFileReadsAsZerosWithNoFlagSet)
{
    auto path = dir / kSettingsFileName;
    OpenRecordFile file1;
    ASSERT_TRUE(file1.open(path, Rec::kLength, true).ok());
    Rec rec;
    // Filling the record first proves that reading a fresh file overwrites it with zeros instead
    // of leaving it alone.
    testing::FillRandom(rec, 3);
    ASSERT_TRUE(file1.read(SettingsRecNo, rec).ok());
    EXPECT_EQ(rec, Rec{});
    // The numbers include both ends of each flag array, 0 and 99, then 100 and 260.
    for (int n : {0, 6, 23, 99, 100, 165, 260})
        EXPECT_EQ(rec.GetFlag(n), 0) << n;
}

// Saving through a file object that was never opened must return an error status.
TEST(UserSettingsRecord, SaveSettingsRefusesAClosedFile)
{
    OpenRecordFile closed;
    EXPECT_FALSE(SaveSettings(closed, Rec{}).ok());
}

// The check of a record read from namessim.dat: a fresh record and one as the program leaves it
// are sound; each kind of field out of its range is named, at the edges of its range too.
TEST(UserSettingsRecord, DamageIsNamedByTheFirstFieldOutOfRange)
{
    Rec used; // as a start and a few windows leave it
    // Flags 0 to 199 reach into both arrays, and the mix of set and cleared ones puts "Y" and "N"
    // in each.
    for (int n = 0; n < 200; ++n)
        used.SetFlag(n, n % 3 == 0 ? -1 : 0);
    // 99 and -99 are the ends of the allowed range; a case below goes one further to -100 and is
    // refused.
    used.setIndexRange(0, 99);
    used.setIndexRange(1, -99);
    used.setLastChartKey("Summary Chart");
    used.setConvertedOld(-1);
    used.setLastUserStratNo(110);
    used.setSimName("Walk Bet");
    // This name and the archive name below need real text, since later cases overwrite a character
    // at index 3 or 2. In an empty field that byte would lie behind the terminating zero and be
    // ignored.
    used.setBatchFile("/home/u/batches/walk.btc");
    used.setReportOptions(3, true);
    used.setStartStamp(30);
    used.setBatchIndex(9999);
    used.setVantorRisk(13.5f);
    used.setVantorArchive("sl12.SZP");
    EXPECT_EQ(SettingsDamage(Rec()), "");
    EXPECT_EQ(SettingsDamage(used), "");

    struct Case {
        const char* what;
        // The wrapper accepts lambdas of any shape; each one changes a copy of the sound record.
        std::function<void(Rec&)> change;
        std::string named; // "" for a value at the edge of its range
    };
    // Elements of arrays are named from one, so riffle percentage index 3 is reported as value 4,
    // while flags keep their own number: place 160 of the second array is flag 260. Counters are
    // refused below 0, but some have no limit above other than their field. Text ends at its first
    // zero, so the 7 placed at index 9 behind "Chart" is ignored, whereas codes 11 and 12 inside
    // file names are refused.
    const Case cases[] = {
        {"archive counter at its top", [](Rec& r) { r.setArchiveCount(kLastArchiveNumber); }, ""},
        {"archive counter past it", [](Rec& r) { r.setArchiveCount(110453587); }, "the archive counter is 110453587"},
        {"archive counter below 0", [](Rec& r) { r.setArchiveCount(-1); }, "the archive counter is -1"},
        {"user strategy counter the index generator took past 19999", [](Rec& r) { r.setLastUserStratNo(20000); }, ""},
        {"user strategy counter below 0", [](Rec& r) { r.setLastUserStratNo(-1); }, "the last user playing-strategy number is -1"},
        {"betting counter at its 16-bit top", [](Rec& r) { r.setLastBetStratNo(INT16_MAX); }, ""},
        {"betting counter below 0", [](Rec& r) { r.setLastBetStratNo(-1); }, "the last user betting-strategy number is -1"},
        {"MultiSim run of a set past 9999 runs", [](Rec& r) { r.setBatchIndex(10000); }, ""},
        {"the chart window's data-only paste mode", [](Rec& r) { r.setChartPasteMode(2); }, ""},
        {"a paste mode past it", [](Rec& r) { r.setChartPasteMode(3); }, "the chart paste mode is 3"},
        {"MultiSim run below 0", [](Rec& r) { r.setBatchIndex(-5); }, "the MultiSim run in progress is -5"},
        {"shuffle counter below 0", [](Rec& r) { r.setLastShuffleNo(-2); }, "the last user shuffle number is -2"},
        {"table type of the configuration pages", [](Rec& r) { r.setStatsTableType(-1); }, ""},
        {"table type past its top", [](Rec& r) { r.setStatsTableType(211); }, "the statistics table last shown is 211"},
        {"an index range end", [](Rec& r) { r.setIndexRange(1, -100); }, "an end of the index range, the lower end is -100"},
        {"a switch", [](Rec& r) { r.setSoundOff(2); }, "the sound switch is 2"},
        {"an array element", [](Rec& r) { r.setRiffleEndPercent(3, 101); }, "a riffle end percentage, value 4 is 101"},
        {"a batch entry", [](Rec& r) { r.setBatchOn(201); }, "the batch entry running is 201"},
        {"a flag", [](Rec& r) { r.setCh(Rec::kFlags2Offset + 160, 'x'); }, "an option flag, flag 260 is \"x\"; it must be unticked or ticked"},
        // Entries 100..160 of the first array stand for no flag: never read.
        {"a place of no flag", [](Rec& r) { r.setCh(Rec::kFlags1Offset + 130, 'x'); }, ""},
        {"a blank flag", [](Rec& r) { r.setCh(Rec::kFlags1Offset + 5, ' '); }, ""},
        {"a report option", [](Rec& r) { r.setCh(419 + 7, 'Q'); }, "a report option, option 8 is \"Q\"; it must be unticked or ticked"},
        // A text is taken whatever it holds (it is shown cleaned); names of files keep their rules.
        {"a text", [](Rec& r) { r.setByte(507 + 3, 7); }, ""},
        {"a user name pasted with a page break", [](Rec& r) { r.setServiceUser("Walk\x0Cuser"); }, ""},
        {"a batch file name", [](Rec& r) { r.setByte(595 + 3, 11); }, "the batch file name holds the character code 11"},
        {"the Vantor archive's name", [](Rec& r) { r.setByte(1140 + 2, 12); }, "the Vantor archive last opened holds the character code 12"},
        {"stale bytes after a text's end", [](Rec& r) { r.setText(507, 50, "Chart"); r.setByte(507 + 5, 0); r.setByte(507 + 9, 7); }, ""},
        {"a configuration name with a folder", [](Rec& r) { r.setSimName("../Walk"); }, "the configuration name \"../Walk\" is no file name"},
        {"a float", [](Rec& r) { r.setVantorSimplify(4, std::nanf("")); }, "the Vantor simplify table, level 5 is not a number"},
        {"a float past a single's range", [](Rec& r) { r.setVantorSimplify(0, std::numeric_limits<float>::infinity()); },
         "the Vantor simplify table, level 1 is infinite"},
    };
    for (const Case& c : cases) {
        // Copying the sound record means the changed field is the only possible cause of a
        // message.
        Rec r = used;
        c.change(r);
        const std::string why = SettingsDamage(r);
        // An accepted value must give an empty message, compared exactly. A refusal is compared by
        // its beginning, because the text goes on to say which values are allowed.
        if (c.named.empty())
            EXPECT_EQ(why, "") << c.what;
        else
            EXPECT_EQ(why.rfind(c.named, 0), 0u) << c.what << ": " << why;
    }
}

} // namespace
} // namespace kel
