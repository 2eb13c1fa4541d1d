// The batch list being edited: entries go after the last used one, at most 200, the file is
// written whole, and "Run Batch" arms the settings record only for a loaded, listed batch.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/recordfile.h"
#include "configlib/batch.h"
#include "records/batchlist.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              (std::string("kelvane-batch-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Stored(int i)
    {
        BatchList list;
        EXPECT_TRUE(ReadBatchList(dir / "jobs.btc", list).ok());
        return std::string(reinterpret_cast<const char*>(list.raw().data()) + 50 * i, 50);
    }

    fs::path dir;
    std::array<std::string, 201> entries;
};

TEST_F(BatchTest, ClickedConfigurationsAreStoredInOrder)
{
    BatchEditor b(entries);
    EXPECT_EQ(b.Add("A").message(), kBatchOpenFirst);
    b.New(dir / "jobs.btc");
    for (const std::string& name : {std::string("A"), std::string("Second config"), std::string(60, 'L')})
        ASSERT_TRUE(b.Add(name).ok());
    ASSERT_TRUE(b.Save().ok());
    EXPECT_EQ(fs::file_size(dir / "jobs.btc"), 10050u);
    EXPECT_EQ(Stored(0), std::string(50, '\0'));
    EXPECT_EQ(Stored(1), "A" + std::string(49, ' '));
    EXPECT_EQ(Stored(2), "Second config" + std::string(37, ' '));
    EXPECT_EQ(Stored(3), std::string(50, 'L')); // cut to 50 characters
    EXPECT_EQ(Stored(4), std::string(50, '\0'));
    EXPECT_EQ(b.Items().size(), 3u);
}

// An entry after a gap is kept: opening lists the used entries in order, and a new one goes after
// the last used entry instead of over it.
TEST_F(BatchTest, AppendGoesAfterTheLastUsedEntry)
{
    BatchList list;
    list.setEntry(1, "One");
    list.setEntry(3, "Three");
    ASSERT_TRUE(WriteBatchList(dir / "jobs.btc", list).ok());
    BatchEditor b(entries);
    ASSERT_TRUE(b.Open(dir / "jobs.btc").ok());
    EXPECT_EQ(b.Items(), (std::vector<std::string>{"One" + std::string(47, ' '), "Three" + std::string(45, ' ')}));
    ASSERT_TRUE(b.Add("Four").ok());
    ASSERT_TRUE(b.Save().ok());
    EXPECT_EQ(Stored(2), std::string(50, '\0'));
    EXPECT_EQ(Stored(3), "Three" + std::string(45, ' '));
    EXPECT_EQ(Stored(4), "Four" + std::string(46, ' '));
}

TEST_F(BatchTest, TheTwoHundredAndFirstEntryIsRefused)
{
    BatchEditor b(entries);
    b.New(dir / "jobs.btc");
    for (int i = 1; i <= 200; ++i)
        ASSERT_TRUE(b.Add("C" + std::to_string(i)).ok()) << i;
    EXPECT_EQ(b.Add("C201").message(), kBatchFull);
    EXPECT_EQ(b.Items().size(), 200u);
    ASSERT_TRUE(b.Save().ok());
    EXPECT_EQ(fs::file_size(dir / "jobs.btc"), 10050u);
    EXPECT_EQ(Stored(200).substr(0, 4), "C200");
}

TEST_F(BatchTest, RunBatchArmsOnlyALoadedListedBatch)
{
    UserSettingsRecord us;
    BatchEditor b(entries);
    b.New(dir / "jobs.btc");
    EXPECT_EQ(b.Arm(us).message(), kBatchNoneLoaded);
    ASSERT_TRUE(b.Add("First").ok());
    ASSERT_TRUE(b.Add("Second").ok());
    b.Clear();
    EXPECT_EQ(b.Arm(us).message(), kBatchNoneLoaded);
    EXPECT_EQ(us.BatchOn(), 0);

    ASSERT_TRUE(b.Add("First").ok());
    ASSERT_TRUE(b.Add("Second").ok());
    ASSERT_TRUE(b.Arm(us).ok());
    EXPECT_EQ(us.BatchOn(), 1);
    EXPECT_EQ(us.SimName(), "First");
    EXPECT_EQ(us.BatchCount(), 2);
    EXPECT_EQ(us.BatchFile(), (dir / "jobs.btc").string().size() <= 64 ? (dir / "jobs.btc").string() : "jobs.btc");

    // A path too long for the field's 64 characters keeps the file's name, not a cut path.
    const fs::path deep = dir / std::string(70, 'd') / "night shift.btc";
    BatchEditor longPath(entries);
    longPath.New(deep);
    ASSERT_TRUE(longPath.Add("First").ok());
    ASSERT_TRUE(longPath.Arm(us).ok());
    EXPECT_EQ(us.BatchFile(), "night shift.btc");

    // A window opened later starts with the entries in memory but no file and no list.
    BatchEditor later(entries);
    EXPECT_EQ(later.Arm(us).message(), kBatchNoJobs);
    EXPECT_TRUE(later.Save().ok()); // nothing to write
}

TEST_F(BatchTest, OpeningAFileThatIsNotThereGivesAnEmptyBatch)
{
    entries[1] = "Left over";
    BatchEditor b(entries);
    ASSERT_TRUE(b.Open(dir / "new.btc").ok());
    EXPECT_TRUE(b.Items().empty());
    EXPECT_TRUE(entries[1].empty());
    EXPECT_FALSE(fs::exists(dir / "new.btc"));
    ASSERT_TRUE(b.Save().ok());
    EXPECT_EQ(fs::file_size(dir / "new.btc"), 10050u);
}

} // namespace
} // namespace kel
