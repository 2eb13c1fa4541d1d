/*
 * Checks what a program start does to its data folder and to the program state. The fixture gives
 * a test its own temporary folder. Folder tests prepare that folder first, run StartupInit on it,
 * mostly through Start(), and then judge the result by the files left behind. Several start twice,
 * because much of what matters is what a later start leaves alone: settings, strategies already
 * converted and damaged files kept aside. The plain TEST cases need no folder and call the mode,
 * upgrade and default-filling functions directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/startup.h"
#include "base/fixedrecord.h"
#include "base/recordfile.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the folders of different tests apart, and remove_all clears what
        // an aborted run may have left under the same name.
        dir = fs::temp_directory_path() /
              ("kelvane-startup-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Without this marker StartupInit reports an incomplete installation, so every test that
        // expects a successful start depends on it.
        std::ofstream(dir / kProgramFolderMarker) << "<html></html>";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Hands back the state even when the start failed, since EXPECT_TRUE only records the failure.
    // The settings file may still be open then, so tests that go on to read or replace it close it
    // first.
    std::unique_ptr<ProgramState> Start()
    {
        auto st = std::make_unique<ProgramState>();
        SetProgramMode(*st, "kelvane");
        Status s = StartupInit(*st, dir);
        EXPECT_TRUE(s.ok()) << s.message();
        return st;
    }
    std::string Bytes(const std::string& name)
    {
        std::string out;
        EXPECT_TRUE(ReadWholeFile(dir / name, out).ok());
        return out;
    }
    // Writes rec as record 1 of the file. A failed ASSERT leaves only this helper, and the calling
    // test carries on.
    template <typename Rec>
    void Write(const std::string& name, const Rec& rec) { ASSERT_TRUE(WriteRecord(dir / name, 1, rec).ok()); }

    fs::path dir;
};

TEST_F(StartupTest, FirstStartWritesTheDefaultsIntoAFreshSettingsFile)
{
    auto st = Start();
    st->SettingsFile.close();
    const std::string file = Bytes("namessim.dat");
    // Must be an ASSERT: the copy below fills a record of fixed size and would run past its end if
    // the file were longer.
    ASSERT_EQ(file.size(), 2301u);
    UserSettingsRecord us;
    std::copy(file.begin(), file.end(), us.raw().begin());
    EXPECT_EQ(us.ConvertedOld(), -1);
    EXPECT_EQ(us.LastUserStratNo(), 110);
    EXPECT_EQ(us.IndexRange(0), 99);
    EXPECT_EQ(us.IndexRange(1), -99);
    EXPECT_EQ(us.LastChartKey(), "Summary Chart");
    EXPECT_EQ(us.StartStamp(), 30);
    EXPECT_EQ(us.SmallReportFont(), -1);
    // Two separate arrays hold the flags: flag 5 is the byte at 27 and flag 105 the byte at 188.
    for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(us.ch(22 + k), 'N') << "flag " << k;
        EXPECT_EQ(us.ch(183 + k), 'N') << "flag " << 100 + k;
    }
    // Entries 100..160 of both arrays are never initialised: flags 200..260 read as not set.
    for (int k = 100; k <= 160; ++k) {
        // Each array has 161 entries, at 22..182 and 183..343, so the second ends right before the
        // start stamp at 344.
        EXPECT_EQ(us.byte(22 + k), 0) << k;
        EXPECT_EQ(us.byte(183 + k), 0) << k;
    }
    EXPECT_EQ(st->ReportPageNames[24], "Streaks - Units per Hour ");
    EXPECT_EQ(st->ReportPageNames[29], "");
    EXPECT_EQ(st->PlayStratNo[0], 8);
}

TEST_F(StartupTest, SecondStartChangesOnlyTheStartStamp)
{
    Start()->SettingsFile.close();
    std::string first = Bytes("namessim.dat");
    // The field at 344 is written again at every start; make it differ to see that.
    UserSettingsRecord us;
    std::copy(first.begin(), first.end(), us.raw().begin());
    // Any value but 30 would do; if the stamp stayed at 30, a start that failed to write it would
    // go unnoticed. The name set next stands for user data that has to survive.
    us.setStartStamp(7);
    us.setSimName("My Game");
    Write("namessim.dat", us);

    Start()->SettingsFile.close();
    const std::string second = Bytes("namessim.dat");
    us.setStartStamp(30);
    ASSERT_EQ(second.size(), 2301u);
    // Comparing byte by byte names the offset that differs. The cast matters where char is signed:
    // 0xFF would otherwise compare as -1 against 255.
    for (size_t i = 0; i < second.size(); ++i)
        EXPECT_EQ(static_cast<uint8_t>(second[i]), us.byte(i)) << "offset " << i;
}

TEST_F(StartupTest, IncompleteInstallationIsReportedAndNothingIsWritten)
{
    fs::remove(dir / kProgramFolderMarker);
    ProgramState st;
    // Called directly because Start() would count the expected refusal as a failure.
    Status s = StartupInit(st, dir);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("incomplete"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "namessim.dat"));
    EXPECT_FALSE(st.SettingsFile.isOpen());
}

// A settings file the program did not leave so (emptied, cut, random bytes, a counter out of range)
// is kept aside as it was and replaced by the defaults, with a notice that says why; the counters
// go on from the numbered files of the folder and the catalogue, and the old files are not
// converted again. A sound file and a missing one are read without a word.
TEST_F(StartupTest, DamagedSettingsFileIsKeptAsideAndReplacedByDefaults)
{
    Start()->SettingsFile.close();
    const std::string sound = Bytes("namessim.dat");
    UserSettingsRecord ahead;
    std::copy(sound.begin(), sound.end(), ahead.raw().begin());
    ahead.setArchiveCount(110453587);
    std::string counterAhead(ahead.raw().begin(), ahead.raw().end());
    // Counters as the program leaves them after a MultiSim set of more than 9999 runs and an index
    // generator that took the next strategy number past 19999.
    UserSettingsRecord counted;
    std::copy(sound.begin(), sound.end(), counted.raw().begin());
    counted.setBatchIndex(12000);
    counted.setLastUserStratNo(20000);
    const std::string countedOn(counted.raw().begin(), counted.raw().end());
    // Noise of the full 2301 bytes, so its length cannot give it away and the contents have to.
    // The fixed seed yields the same bytes on each run; the unsigned arithmetic wraps, and the
    // cast keeps bits 16 to 23 of each step.
    std::string noise = sound;
    unsigned seed = 845u;
    for (char& c : noise)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);

    // Numbered files from which lost counters are recovered, in mixed upper and lower case. Their
    // content does not matter here, only their names. US40.BIN is an old strategy that a first
    // start turns into RUZ40.DAT.
    for (const char* name : {"RUZ150.dat", "usc160.DAT", "RUZ20005.dat", "RUZ30112.dat", "sambet140.zr",
                             "sambet30001.zr", "USH2003.dat", "US40.BIN"})
        std::ofstream(dir / name) << "x";
    // Three catalogue records, from which the archive counter is expected to come back as 3.
    for (long k = 1; k <= 3; ++k)
        ASSERT_TRUE(WriteRecord(dir / "ARC.LOG", k, FixedRecord<212>()).ok());

    struct Case {
        const char* what;
        std::string bytes; // empty and `missing`: no file
        bool missing;
        std::string notice; // the start of the notice; "" for none
    };
    const Case cases[] = {
        {"sound", sound, false, ""},
        {"missing", "", true, ""},
        {"counters counted on past their usual ranges", countedOn, false, ""},
        {"emptied", "", false, "The settings file namessim.dat is damaged: it is empty."},
        {"halved", sound.substr(0, sound.size() / 2), false,
         "The settings file namessim.dat is damaged: it holds 1150 of the 2301 bytes of its record."},
        {"random bytes", noise, false, "The settings file namessim.dat is damaged: "},
        {"a counter out of range", counterAhead, false,
         "The settings file namessim.dat is damaged: the archive counter is 110453587; it must be a number from 0 to 999999."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so the traces of the previous one go first. RUZ40.DAT has to
        // go because the "missing" case is a true first start and creates it, while the damaged
        // cases check that it is absent.
        fs::remove(dir / "namessim.dat");
        fs::remove(dir / kDamagedSettingsFileName);
        fs::remove(dir / "RUZ40.DAT"); // converted at a first start
        if (!c.missing) {
            ASSERT_TRUE(WriteFileAtomic(dir / "namessim.dat", c.bytes).ok());
        }
        auto st = std::make_unique<ProgramState>();
        SetProgramMode(*st, "kelvane");
        std::string notice;
        ASSERT_TRUE(StartupInit(*st, dir, &notice).ok());
        st->SettingsFile.close();
        EXPECT_EQ(Bytes("namessim.dat").size(), 2301u);
        if (c.notice.empty()) {
            EXPECT_EQ(notice, "");
            EXPECT_FALSE(fs::exists(dir / kDamagedSettingsFileName));
            // A missing file has no earlier counters to compare. The other cases without a notice
            // are full records, so the copy fits.
            if (!c.missing) {
                UserSettingsRecord read;
                std::copy(c.bytes.begin(), c.bytes.end(), read.raw().begin());
                EXPECT_EQ(st->UserSettings.BatchIndex(), read.BatchIndex());
                EXPECT_EQ(st->UserSettings.LastUserStratNo(), read.LastUserStratNo());
            }
            continue;
        }
        // rfind with position 0 is a prefix test. Only the start is compared because the reason
        // given for random bytes is not spelled out in the table.
        EXPECT_EQ(notice.rfind(c.notice, 0), 0u) << notice;
        EXPECT_TRUE(notice.ends_with("The program starts with its default settings; the damaged file is kept as namessim.bad."))
            << notice;
        EXPECT_TRUE(Bytes(kDamagedSettingsFileName) == c.bytes);
        const UserSettingsRecord& us = st->UserSettings;
        EXPECT_EQ(SettingsDamage(us), "");
        EXPECT_EQ(us.ConvertedOld(), -1);
        EXPECT_EQ(us.IndexRange(0), 99);
        EXPECT_EQ(us.LastChartKey(), "Summary Chart");
        EXPECT_EQ(us.FlagChar(0), 'N');
        // The highest number wins across both kinds of file: usc160.DAT beats RUZ150.dat.
        // RUZ20005.dat counts for the MultiSim number instead, and RUZ30112.dat and sambet30001.zr
        // raise none of these counters.
        EXPECT_EQ(us.LastUserStratNo(), 160);
        EXPECT_EQ(us.LastMultiStratNo(), 20005);
        EXPECT_EQ(us.LastBetStratNo(), 140);
        EXPECT_EQ(us.LastShuffleNo(), 2003);
        EXPECT_EQ(us.ArchiveCount(), 3);
        // US40.BIN is still in the folder, so a repeated conversion would show up here.
        EXPECT_FALSE(fs::exists(dir / "RUZ40.DAT"));
    }
}

// Builds the same record each time for the same name, so the test can write it and later rebuild
// it to compare the whole converted file.
StrategyRecord OldStrategy(const std::string& name)
{
    StrategyRecord rec;
    rec.setStrategyName(name);
    rec.setI16(100, 4321); // any table content must survive
    return rec;
}

TEST_F(StartupTest, OldStrategiesAreConvertedOnce)
{
    struct Case {
        const char* oldFile;
        const char* name;
        const char* newFile; // nullptr: not converted
    };
    // Files 8 and 13 move up by 92, to 100 and 105, while 0 and 40 keep their numbers. US12.BIN
    // would land on 104 but is left out, which the check for RUZ104.DAT confirms. The lower-case
    // us13.bin has to be found too.
    const Case cases[] = {
        {"US12.BIN", "User 5", nullptr},
        {"us13.bin", "My Count", "RUZ105.DAT"},
        {"US8.BIN", "Hi-Lo Custom", "RUZ100.DAT"},
        {"US40.BIN", "User 40", "RUZ40.DAT"},
        {"US0.BIN", "Zero", "RUZ0.DAT"},
    };
    for (const Case& c : cases)
        Write(c.oldFile, OldStrategy(c.name));
    Start();
    for (const Case& c : cases) {
        if (!c.newFile) {
            EXPECT_FALSE(fs::exists(dir / "RUZ104.DAT")) << c.oldFile;
            continue;
        }
        StrategyRecord got;
        ASSERT_TRUE(ReadRecord(dir / c.newFile, 1, got).ok()) << c.newFile;
        EXPECT_EQ(got, OldStrategy(c.name)) << c.newFile;
    }

    // A later start converts nothing again.
    fs::remove(dir / "RUZ105.DAT");
    // us13.bin is still there, so the missing RUZ105.DAT would return if the conversion ran again.
    Start();
    EXPECT_FALSE(fs::exists(dir / "RUZ105.DAT"));
}

TEST(StrategyUpgrade, MovesThePointValuesOfAnOldRedBlackCount)
{
    StrategyRecord rec;
    // Value 7 is set to 10000, which marks the old form. The upgrade leaves 10 there and 0 in the
    // black table, while the other values, such as 30 for index 3, appear in the black table
    // unchanged.
    for (int i = 0; i <= 10; ++i)
        rec.setI16(StrategyRecord::kPointValues, i, static_cast<int16_t>(i == 7 ? 10000 : i * 10));
    UpgradeOldStrategy(rec);
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(rec.i16(StrategyRecord::kBlackPointValues, i), i == 7 ? 0 : i * 10) << i;
    EXPECT_EQ(rec.i16(StrategyRecord::kPointValues, 7), 10);
    EXPECT_EQ(rec.i16(StrategyRecord::kRedBlack), -1);

    StrategyRecord plain;
    // 9999 is one below the mark, so the record must come back untouched.
    plain.setI16(StrategyRecord::kPointValues, 7, 9999);
    StrategyRecord before = plain;
    UpgradeOldStrategy(plain);
    EXPECT_EQ(plain, before);
}

// The name stored inside simcfg01.bin becomes the file name of both halves: simcfg01.bin turns
// into the .cfa and setup01.zr into the .zra.
TEST_F(StartupTest, OldConfigurationBecomesANamedPair)
{
    SimSetupRecord setup;
    setup.setConfigName("Old Game");
    setup.setI16(1084, 3);
    SimParamRecord param;
    param.setI16(3717, 1);
    Write("simcfg01.bin", setup);
    Write("setup01.zr", param);
    auto st = Start();

    SimSetupRecord gotSetup;
    SimParamRecord gotParam;
    ASSERT_TRUE(ReadRecord(dir / "Old Game.cfa", 1, gotSetup).ok());
    ASSERT_TRUE(ReadRecord(dir / "Old Game.zra", 1, gotParam).ok());
    EXPECT_EQ(gotSetup, setup);
    EXPECT_EQ(gotParam, param);
}

TEST_F(StartupTest, OldConfigurationNameCannotLeaveTheDataFolder)
{
    for (const char* bad : {"../escaped", "User Game", "a/b"}) {
        // Makes each pass a first start again; otherwise the settings left by the first name would
        // already record the conversion as done, and the later names would prove nothing.
        fs::remove(dir / "namessim.dat");
        SimSetupRecord setup;
        setup.setConfigName(bad);
        Write("simcfg01.bin", setup);
        Write("setup01.zr", SimParamRecord());
        Start();
        EXPECT_FALSE(fs::exists(dir / (std::string(bad) + ".cfa"))) << bad;
        // "../escaped" would resolve to a file beside the data folder, so the parent is checked as
        // well.
        EXPECT_FALSE(fs::exists(dir.parent_path() / "escaped.cfa")) << bad;
        EXPECT_FALSE(fs::exists(dir / (std::string(bad) + ".zra"))) << bad;
    }
}

TEST(StartupMode, VantorSwitchIsFoundAnywhereInExactCase)
{
    // "/CL/QV" shows that the switch needs no space before it, and the lower-case forms show that
    // case counts. A set mode is stored as -1, not 1.
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"/QV", true}, {"kelvane -x /QV", true}, {"/CL/QV", true}, {"/qv", false}, {"/Qv", false},
    };
    for (const auto& [line, vantor] : cases) {
        ProgramState st;
        SetProgramMode(st, line);
        EXPECT_EQ(st.VantorMode, vantor ? -1 : 0) << line;
        EXPECT_EQ(st.HelpFileName, vantor ? "zrqv.hlp" : "kelvane.hlp") << line;
        EXPECT_EQ(st.AppTitle, "Kelvane");
    }
}

TEST(StartupMode, LocationSpellsOutTheShortProgramFolder)
{
    EXPECT_EQ(LocationValue("C:\\PROGRA~1\\Kelvane"), "C:\\Program Files\\Kelvane");
    // Each occurrence is replaced, not just the first; the lower-case spelling stays as it is.
    EXPECT_EQ(LocationValue("/PROGRA~1/a/PROGRA~1"), "/Program Files/a/Program Files");
    EXPECT_EQ(LocationValue("/home/u/progra~1"), "/home/u/progra~1");
}

TEST(StartupMode, ScreenClassByHeight)
{
    // The pairs sit on the edges: 767 still gives 0 and 768 gives 2, which holds up to 2000, while
    // 2001 falls back to 0.
    const std::pair<int, int> cases[] = {{600, 1}, {599, 0}, {767, 0}, {768, 2}, {1080, 2}, {2000, 2}, {2001, 0}};
    for (const auto& [h, cls] : cases)
        EXPECT_EQ(ScreenClassFor(h), cls) << h;
}

TEST(StartupState, SeatsGetTheirDefaultsAndTheTablesAreFilled)
{
    auto st = std::make_unique<ProgramState>();
    // One seat gets a strategy name and another an engine copy beforehand, to show that defaults
    // fill only what is unset. The batch flag is the opposite case: it is reset to 0 although it
    // was set.
    st->SimSetup.setPlayStratName(2, "Hi-Lo");
    st->SimSetup.setEngineCopyB(3, 5);
    st->UserSettings.setBatchOn(4);
    CompleteStartupState(*st);
    for (size_t s = 0; s < 7; ++s) {
        EXPECT_EQ(st->SimSetup.PlayStratName(s), s == 2 ? "Hi-Lo" : "Basic Strategy") << s;
        EXPECT_EQ(st->SimSetup.EngineCopyB(s), s == 3 ? 5 : 1) << s;
    }
    EXPECT_EQ(st->UserSettings.BatchOn(), 0);
    EXPECT_EQ(st->CurrentTool, "Setup");
    EXPECT_EQ(st->PlaySeat, -1);
    EXPECT_EQ(st->ArchiveVersionMarker, -12345679);
    // Texts longer than the field are cut at 53 characters.
    EXPECT_EQ(st->SpecialCodeNames[1036 - 1001], "*S5\" - Hit with 5 or more cards or spaded 678 possibl");
    // Codes start at 1001, so code 1010 is entry 9. Its 10 characters are padded with 43 blanks to
    // the full 53, and an entry without text, such as 1039, is 53 blanks rather than empty.
    EXPECT_EQ(st->SpecialCodeNames[1010 - 1001], std::string("*J - Pivot").append(43, ' '));
    EXPECT_EQ(st->SpecialCodeNames[1039 - 1001], std::string(53, ' '));
    EXPECT_EQ(st->SpecialCodeNames[1047 - 1001].substr(0, 14), "*G5 - Group V ");
}

} // namespace
} // namespace kel
