// The configuration export: the zip holds exactly the five members in order, byte copies of the
// data folder's files, the settings file without the online service's password; a failed
// export writes nothing, neither a zip nor copies in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/recordfile.h"
#include "configlib/export.h"
#include "platform/zip.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              (std::string("kelvane-export-test-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "out");
        SimParamRecord p;
        p.setDecks(6);
        SimSetupRecord s;
        s.setConfigName("My Game");
        s.setPlayStrat(0, 0);
        s.setBetStrat(0, 30001);
        ASSERT_TRUE(WriteRecord(dir / "My Game.zra", 1, p).ok());
        ASSERT_TRUE(WriteRecord(dir / "My Game.cfa", 1, s).ok());
        Put("RUZ0.dat", "playing strategy 0");
        Put("sambet30001.zr", "betting strategy 30001");
        UserSettingsRecord us;
        us.setSimName("My Game");
        us.setServiceUser("player");
        us.setText(UserSettingsRecord::kServicePasswordOffset, UserSettingsRecord::kServicePasswordWidth, "hunter2");
        ASSERT_TRUE(WriteRecord(dir / "namessim.dat", 1, us).ok());
    }
    void TearDown() override { fs::remove_all(dir); }

    void Put(const char* file, const std::string& bytes) { std::ofstream(dir / file, std::ios::binary) << bytes; }
    std::string Bytes(const fs::path& file)
    {
        std::string b;
        EXPECT_TRUE(ReadWholeFile(file, b).ok()) << file;
        return b;
    }
    std::string Member(const fs::path& zip, const char* name)
    {
        std::vector<uint8_t> out;
        EXPECT_TRUE(ReadZipMember(zip, name, out).ok()) << name;
        return std::string(out.begin(), out.end());
    }
    std::vector<std::string> DataFolderFiles()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(ExportTest, ZipHoldsExactlyTheFiveMembersAndNoPassword)
{
    const auto before = DataFolderFiles();
    const fs::path zip = dir / "out" / "send.zip";
    Status s = ExportConfiguration(dir, "My Game", 0, 30001, zip);
    ASSERT_TRUE(s.ok()) << s.message();

    std::vector<std::string> names;
    ASSERT_TRUE(ListZipMembers(zip, names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"XXMyXXGame.zra", "XXMyXXGame.cfa", "RUZ0.dat", "sambet30001.zr",
                                               "namessim.dat"}));
    EXPECT_EQ(Member(zip, "XXMyXXGame.zra"), Bytes(dir / "My Game.zra"));
    EXPECT_EQ(Member(zip, "XXMyXXGame.cfa"), Bytes(dir / "My Game.cfa"));
    EXPECT_EQ(Member(zip, "RUZ0.dat"), "playing strategy 0");
    EXPECT_EQ(Member(zip, "sambet30001.zr"), "betting strategy 30001");

    // The settings file goes as stored, except that the password field is empty.
    const std::string settings = Member(zip, "namessim.dat");
    const std::string stored = Bytes(dir / "namessim.dat");
    ASSERT_EQ(settings.size(), stored.size());
    EXPECT_EQ(settings.find("hunter2"), std::string::npos);
    const size_t off = UserSettingsRecord::kServicePasswordOffset, width = UserSettingsRecord::kServicePasswordWidth;
    EXPECT_EQ(settings.substr(off, width), std::string(width, '\0'));
    EXPECT_EQ(settings.substr(0, off), stored.substr(0, off));
    EXPECT_EQ(settings.substr(off + width), stored.substr(off + width));
    EXPECT_NE(settings.find("player"), std::string::npos); // the user name stays

    // The data folder gained nothing (no "XX" copies) and kept its own password as it was.
    EXPECT_EQ(DataFolderFiles(), before);
    EXPECT_NE(Bytes(dir / "namessim.dat").find("hunter2"), std::string::npos);
}

TEST_F(ExportTest, MemberNamesAndZipPath)
{
    EXPECT_EQ(ExportMemberNames("Solo", 150, 3)[0], "XXSolo.zra"); // the leading XX without blanks too
    EXPECT_EQ(ExportMemberNames(" Two  Blanks ", 150, 3)[1], "XXTwoXXXXBlanks.cfa");
    EXPECT_EQ(ExportMemberNames("a", 150, 3)[2], "RUZ150.dat");
    EXPECT_EQ(ExportZipPath("/tmp/x/send"), fs::path("/tmp/x/send.zip"));
    EXPECT_EQ(ExportZipPath("/tmp/x/mine.ZIP"), fs::path("/tmp/x/mine.ZIP"));
}

// A member that cannot be read stops the export: the old zip of that name stays as it was.
TEST_F(ExportTest, FailedExportLeavesNothingBehind)
{
    const fs::path zip = dir / "out" / "send.zip";
    Put("out/send.zip", "an older export");
    const auto before = DataFolderFiles();
    const struct {
        const char* name;
        int16_t play, bet;
    } cases[] = {
        {"My Game", 151, 30001},  // no RUZ151.dat
        {"My Game", 0, 30009},    // no sambet30009.zr
        {"Missing", 0, 30001},    // no configuration
        {"../My Game", 0, 30001}, // never outside the data folder
        {"", 0, 30001},           // none open
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Status s = ExportConfiguration(dir, c.name, c.play, c.bet, zip);
        ASSERT_FALSE(s.ok());
        EXPECT_EQ(s.message().rfind("Compression error: ", 0), 0u) << s.message();
        EXPECT_EQ(Bytes(zip), "an older export");
        EXPECT_EQ(DataFolderFiles(), before);
    }
}

} // namespace
} // namespace kel
