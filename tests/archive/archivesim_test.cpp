#include "archive/archivesim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/lefield.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/betstrategy.h"
#include "records/strategy.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class ArchiveSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kel_archivesim_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "sl1.SZP") << "old";
        std::ofstream(dir / "sl2.SZP") << "old";

        results = std::make_unique<ResultSet>();
        results->Result004 = 2'000'000;
        results->Result083(40, 0) = -1234.5;
        setup.setConfigName("SixDeckH17");
        setup.setTitle("A test configuration");
        // Seat s plays strategy 100 + s (seat 6 has none on disk) and bets with strategy 200 + s.
        for (int s = 0; s < 7; ++s) {
            setup.setPlayStrat(s, static_cast<int16_t>(100 + s));
            setup.setBetStrat(s, static_cast<int16_t>(200 + s));
            if (s == 6)
                continue;
            StrategyRecord strat;
            strat.setStrategyName("Strategy of seat " + std::to_string(s));
            ASSERT_TRUE(WriteRecord(dir / ("RUZ" + std::to_string(100 + s) + ".dat"), 1, strat).ok());
            auto bet = std::make_unique<BetStrategyRecord>();
            bet->setStratName("Bets of seat " + std::to_string(s));
            ASSERT_TRUE(WriteRecord(dir / ("sambet" + std::to_string(200 + s) + ".zr"), 1, *bet).ok());
        }
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        ASSERT_TRUE(settingsFile.write(1, settings).ok());
    }
    void TearDown() override
    {
        settingsFile.close();
        fs::remove_all(dir);
    }

    Status archive(int multiSimCount = 1, int32_t* n = nullptr)
    {
        return ArchiveSim({dir, *results, setup, param, multiSimCount}, settings, settingsFile, n);
    }

    fs::path dir;
    std::unique_ptr<ResultSet> results;
    SimSetupRecord setup;
    SimParamRecord param;
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
};

TEST_F(ArchiveSimTest, WritesTheNextFreeArchive)
{
    int32_t n = 0;
    ASSERT_TRUE(archive(1, &n).ok());
    EXPECT_EQ(n, 3);
    EXPECT_EQ(settings.ArchiveCount(), 3);
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 3);

    std::string temp;
    ASSERT_TRUE(ReadWholeFile(dir / "temp.SZZ", temp).ok());
    ASSERT_EQ(temp.size(), 471228u);
    const auto* img = reinterpret_cast<const uint8_t*>(temp.data());
    EXPECT_EQ(le::I32(img + 300000), -12345679);
    EXPECT_EQ(le::F32(img + 12), 2e6f);
    EXPECT_EQ(temp.substr(300004 + 1008, 10), "SixDeckH17");
    for (int s = 0; s < 7; ++s) {
        const size_t block = 317123 + s * 22015;
        const std::string name = s < 6 ? "Strategy of seat " + std::to_string(s) : std::string(17, '\0');
        EXPECT_EQ(temp.substr(block + 5007, name.size()), name) << "seat " << s;
        const std::string bet = s < 6 ? "Bets of seat " + std::to_string(s) : std::string(13, '\0');
        EXPECT_EQ(temp.substr(block + 12, bet.size()), bet) << "seat " << s;
    }

    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 3, log).ok());
    EXPECT_EQ(log.Title(), "SixDeckH17");
    EXPECT_EQ(log.Subtitle(), "A test configuration");
    EXPECT_EQ(log.Kind(), ' ');
    EXPECT_EQ(log.Rounds(), 2e6f);
    EXPECT_EQ(log.Note(), "");
    EXPECT_EQ(log.raw()[113], ' ');
    EXPECT_EQ(log.raw()[211], 0);
    EXPECT_GT(log.Date(), 40000.0);

    std::vector<std::string> members;
    ASSERT_TRUE(ListZipMembers(dir / "sl3.SZP", members).ok());
    ASSERT_EQ(members, std::vector<std::string>{"temp.SZZ"});
    std::vector<uint8_t> zipped;
    ASSERT_TRUE(ReadZipMember(dir / "sl3.SZP", "temp.SZZ", zipped).ok());
    EXPECT_EQ(std::string(zipped.begin(), zipped.end()), temp);
}

TEST_F(ArchiveSimTest, KindOfTheArchive)
{
    struct Case {
        int16_t batchOn;
        int multiSimCount;
        char kind;
        const char* title;
        const char* subtitle;
    };
    // A batch run is titled by the batch file's name (not its folders); a run of an entry's
    // MultiSim set is told from the set's other runs by its run label after the entry's name.
    const Case cases[] = {
        {0, 1, ' ', "SixDeckH17", "A test configuration"},
        {2, 1, 'B', "night.btc", "SixDeckH17"},
        {0, 4, 'M', "SixDeckH17", "A test configuration"},
        {1, 3, 'M', "night.btc", "SixDeckH17 A test configuration"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        settings.setBatchOn(c.batchOn);
        settings.setBatchFile("/data/night.btc");
        int32_t n = 0;
        ASSERT_TRUE(archive(c.multiSimCount, &n).ok());
        ArchiveLogRecord log;
        ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
        EXPECT_EQ(log.Kind(), c.kind);
        EXPECT_EQ(log.Title(), c.title);
        EXPECT_EQ(log.Subtitle(), c.subtitle);
    }
}

TEST_F(ArchiveSimTest, SkipsNumbersOfIndexReports)
{
    std::ofstream(dir / "sl3.REP") << "report";
    int32_t n = 0;
    ASSERT_TRUE(archive(1, &n).ok());
    EXPECT_EQ(n, 4);
    EXPECT_TRUE(fs::exists(dir / "sl4.SZP"));
    EXPECT_FALSE(fs::exists(dir / "sl3.SZP"));
}

// The last number the settings keep is given out itself, by the archive of a run and by the
// numbering of an import alike; only past it does the numbering start again at the lowest free one.
TEST_F(ArchiveSimTest, TheLastArchiveNumberIsGivenOutItself)
{
    // A catalogue of 999,998 records (a file of zero bytes but for its length), so that the
    // counter is followed to its end.
    const fs::path catalogue = dir / "ARC.LOG";
    std::ofstream(catalogue, std::ios::binary).flush();
    fs::resize_file(catalogue, uintmax_t{kLastArchiveNumber - 1} * ArchiveLogRecord::kLength);

    settings.setArchiveCount(kLastArchiveNumber - 1);
    int32_t n = 0;
    ASSERT_TRUE(archive(1, &n).ok());
    EXPECT_EQ(n, kLastArchiveNumber);
    EXPECT_EQ(n, 999'999);
    EXPECT_TRUE(fs::exists(dir / "sl999999.SZP"));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, n, log).ok());
    EXPECT_EQ(log.Title(), "SixDeckH17");
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 999'999);

    // Past it: the lowest number no archive uses (sl1.SZP and sl2.SZP are there).
    ASSERT_TRUE(archive(1, &n).ok());
    EXPECT_EQ(n, 3);

    // The import's numbering.
    settings.setArchiveCount(kLastArchiveNumber - 1);
    fs::remove(dir / "sl999999.SZP");
    ASSERT_TRUE(ClaimArchiveNumber(dir, settings, settingsFile, n).ok());
    EXPECT_EQ(n, 999'999);
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 999'999);
}

TEST_F(ArchiveSimTest, FailuresAreReported)
{
    // temp.SZZ cannot be replaced while a folder has its name.
    fs::create_directories(dir / "temp.SZZ" / "x");
    int32_t n = 0;
    Status s = archive(1, &n);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(n, 3);
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 3); // the number stays taken
    EXPECT_FALSE(fs::exists(dir / "sl3.SZP"));
    fs::remove_all(dir / "temp.SZZ");

    // The archive itself cannot be created: reported as a compression error, and the catalogue
    // gets no record for it.
    fs::create_directories(dir / "sl4.SZP.part" / "x");
    s = archive(1, &n);
    EXPECT_EQ(n, 4);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind("Compression error: ", 0), 0u) << s.message();
    EXPECT_FALSE(fs::exists(dir / "sl4.SZP"));
    EXPECT_FALSE(fs::exists(dir / "ARC.LOG"));
    fs::remove_all(dir / "sl4.SZP.part");

    // After a good archive, a failed one adds no record past the good one.
    ASSERT_TRUE(archive(1, &n).ok());
    EXPECT_EQ(n, 5);
    fs::create_directories(dir / "sl6.SZP.part" / "x");
    EXPECT_FALSE(archive(1, &n).ok());
    EXPECT_EQ(n, 6);
    EXPECT_EQ(RecordCount(dir / "ARC.LOG", ArchiveLogRecord::kLength), 5);
    EXPECT_FALSE(fs::exists(dir / "sl6.SZP"));
    fs::remove_all(dir / "sl6.SZP.part");
}

TEST_F(ArchiveSimTest, AFailedCatalogueWriteLeavesNoArchive)
{
    // The catalogue cannot be written while a folder has its name.
    fs::create_directories(dir / "ARC.LOG" / "x");
    int32_t n = 0;
    EXPECT_FALSE(archive(1, &n).ok());
    EXPECT_EQ(n, 3);
    EXPECT_FALSE(fs::exists(dir / "sl3.SZP"));
    EXPECT_FALSE(fs::exists(dir / "sl3.SZP.part"));
}

} // namespace
} // namespace kel
