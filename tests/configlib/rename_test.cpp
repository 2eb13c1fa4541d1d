// The rename of every library's items: configurations, betting strategies, playing strategies and
// counting-by-inference tables, shuffle procedures. Only the name field of a strategy or shuffle
// changes; its number and every other byte stay.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/recordfile.h"
#include "configlib/configlibrary.h"
#include "configlib/rename.h"
#include "records/inference.h"
#include "records/shufflerecord.h"
#include "records/strategy.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class RenameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              (std::string("kelvane-rename-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        BetStrategyRecord bet;
        bet.setStratName("Old bets");
        bet.setI16(4705, -1);
        ASSERT_TRUE(WriteRecord(dir / "sambet7.zr", 1, bet).ok());
        StrategyRecord play;
        play.setStrategyName("Old play");
        play.setI16(100, 42);
        ASSERT_TRUE(WriteRecord(dir / "RUZ150.dat", 1, play).ok());
        InferenceRecord inference;
        inference.setInferenceName("Old inference");
        ASSERT_TRUE(WriteRecord(dir / "USC105.dat", 1, inference).ok());
        ShuffleRecord shuffle;
        shuffle.setName("Old shuffle");
        shuffle.setI16(0, 77);
        ASSERT_TRUE(WriteShuffleFile(dir / "USH2003.dat", shuffle).ok());
        SimSetupRecord s;
        s.setConfigName("Old config");
        ASSERT_TRUE(WriteRecord(dir / "Old config.cfa", 1, s).ok());
        ASSERT_TRUE(WriteRecord(dir / "Old config.zra", 1, SimParamRecord()).ok());
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Current(int kind, const char* item)
    {
        std::string name;
        Status s = CurrentName(dir, kind, item, name);
        EXPECT_TRUE(s.ok()) << s.message();
        return name;
    }
    Status Rename(int kind, const char* item, const char* to)
    {
        return RenameItem(dir, kind, item, to, setup, settings, bet);
    }
    std::string Bytes(const char* file)
    {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(dir / file, b).ok());
        return b;
    }

    fs::path dir;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    BetStrategyRecord bet;
};

// Each kind shows the stored name first and writes the new one into its own field only.
TEST_F(RenameTest, EveryKindRenamesItsOwnNameField)
{
    const struct {
        int kind;
        const char* item;
        const char* file;  // the file the name lives in after the rename
        size_t offset, width;
        const char* before;
    } cases[] = {
        {RenameKindBetting, "7", "sambet7.zr", 12, 26, "Old bets"},
        {RenameKindPlaying, "150", "RUZ150.dat", 0, 30, "Old play"},
        {RenameKindPlaying, "-105", "USC105.dat", 562, 40, "Old inference"},
        {RenameKindShuffle, "2003", "USH2003.dat", 3696, 50, "Old shuffle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Current(c.kind, c.item), c.before);
        const std::string before = Bytes(c.file);
        ASSERT_TRUE(Rename(c.kind, c.item, "  New & better  ").ok());
        const std::string after = Bytes(c.file);
        ASSERT_EQ(after.size(), before.size());
        // The name is left-aligned and padded to the field; nothing outside the field moved.
        const std::string expected = "New & better" + std::string(c.width - 12, ' ');
        EXPECT_EQ(after.substr(c.offset, c.width), expected);
        EXPECT_EQ(after.substr(0, c.offset), before.substr(0, c.offset));
        EXPECT_EQ(after.substr(c.offset + c.width), before.substr(c.offset + c.width));
        EXPECT_EQ(Current(c.kind, c.item), "New & better");
    }
    // The betting window reads the renamed strategy from the shared record.
    EXPECT_EQ(bet.StratName(), "New & better");
    EXPECT_EQ(bet.i16(4705), -1);
}

TEST_F(RenameTest, LongNamesAreCutToTheField)
{
    ASSERT_TRUE(Rename(RenameKindBetting, "7", std::string(40, 'b').c_str()).ok());
    EXPECT_EQ(Current(RenameKindBetting, "7"), std::string(26, 'b'));
}

// One rule for every kind: an empty name is refused and nothing changes; a pasted control
// character is a blank, as in every name box; a configuration name must also be a file name of
// the data folder.
TEST_F(RenameTest, OneNameRuleForEveryKind)
{
    const struct {
        int kind;
        const char* item;
        const char* to;
        const char* message; // nullptr: any message
    } cases[] = {
        {RenameKindConfiguration, "Old config", "", kMustEnterNewName},
        {RenameKindBetting, "7", "   ", kMustEnterNewName},
        {RenameKindPlaying, "150", "", kMustEnterNewName},
        {RenameKindShuffle, "2003", " ", kMustEnterNewName},
        {RenameKindShuffle, "2003", "\t\r\n", kMustEnterNewName},
        {RenameKindConfiguration, "Old config", "a/b", nullptr},
        {RenameKindConfiguration, "Old config", "..", nullptr},
        // The item itself must be there and be what the kind names.
        {RenameKindBetting, "8", "X", nullptr},
        {RenameKindBetting, "../7", "X", nullptr},
        {RenameKindPlaying, "abc", "X", nullptr},
        {RenameKindPlaying, "30", "X", nullptr}, // an included strategy
        {RenameKindShuffle, "2004", "X", nullptr},
        {7, "7", "X", nullptr},
    };
    const std::string files[] = {"sambet7.zr", "RUZ150.dat", "USH2003.dat", "Old config.cfa"};
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(Bytes(f.c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " -> " + c.to);
        const Status s = Rename(c.kind, c.item, c.to);
        ASSERT_FALSE(s.ok());
        EXPECT_FALSE(s.message().empty());
        if (c.message) {
            EXPECT_EQ(s.message(), c.message);
        }
    }
    for (size_t i = 0; i < std::size(files); ++i)
        EXPECT_EQ(Bytes(files[i].c_str()), before[i]) << files[i];
    EXPECT_FALSE(fs::exists(dir / "sambet8.zr"));
    EXPECT_FALSE(fs::exists(dir / "USH2004.dat"));
    EXPECT_EQ(CheckNewName(RenameKindConfiguration, "a/b").message(), CheckConfigName("a/b").message());
    EXPECT_TRUE(CheckNewName(RenameKindPlaying, "Hi/Lo & Zen").ok()); // a strategy name is no file name
    // A pasted tab or line break is stored as a blank, for every kind that keeps a name.
    for (const auto& [kind, item] : {std::pair{RenameKindShuffle, "2003"}, std::pair{RenameKindPlaying, "150"},
                                     std::pair{RenameKindBetting, "7"}}) {
        ASSERT_TRUE(Rename(kind, item, "\tTab\there\r\n").ok()) << item;
        EXPECT_EQ(Current(kind, item), "Tab here") << item;
    }
}

// A shuffle file of the right length whose steps no editor could have written is damaged: its
// name is not offered for renaming and the file is never written back.
TEST_F(RenameTest, ADamagedShuffleIsRefusedAndLeftAsItIs)
{
    std::string garbage(4696, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 131 + 17) % 251);
    ASSERT_TRUE(WriteFileAtomic(dir / "USH2005.dat", garbage).ok());
    std::string name;
    EXPECT_FALSE(CurrentName(dir, RenameKindShuffle, "2005", name).ok());
    EXPECT_FALSE(Rename(RenameKindShuffle, "2005", "Mended").ok());
    EXPECT_EQ(Bytes("USH2005.dat"), garbage);
}

TEST_F(RenameTest, ConfigurationRenameMovesItsFiles)
{
    EXPECT_EQ(Current(RenameKindConfiguration, " Old config "), "Old config");
    settings.setSimName("Old config");
    ASSERT_TRUE(Rename(RenameKindConfiguration, "Old config", "Fresh").ok());
    EXPECT_TRUE(fs::exists(dir / "Fresh.cfa"));
    EXPECT_TRUE(fs::exists(dir / "Fresh.zra"));
    EXPECT_FALSE(fs::exists(dir / "Old config.cfa"));
    EXPECT_EQ(setup.ConfigName(), "Fresh");
    EXPECT_EQ(settings.SimName(), "");
}

} // namespace
} // namespace kel
