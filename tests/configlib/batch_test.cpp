// The batch list being edited: entries go after the last used one, at most 200, the file is
// written whole, and "Run Batch" arms the settings record only for a loaded, listed batch.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/recordfile.h"
#include "configlib/batch.h"
#include "records/batchlist.h"
#include "records/configfiles.h"
#include "records/strategyfile.h"
#include "setup/startrun.h"
#include "ui/helpers.h"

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

// Before arming, every entry is checked as Start would check it, from its own files: a batch of
// one good entry and one whose seat's strategy file is gone is refused, naming the entry and
// Start's own reason, and the configuration records in memory are not touched.
TEST_F(BatchTest, RunBatchRefusesAnEntryStartWouldRefuse)
{
    auto write = [&](const std::string& name, int16_t strategy) {
        SimParamRecord P;
        P.setPlayers(1);
        P.setHandsPerHour(100);
        SimSetupRecord S;
        S.setI16(994, 0, 30000); // an included betting strategy, read from the data folder as any other
        S.setPlayStrat(0, strategy);
        S.setPlayStratName(0, "My Hi-Lo");
        ASSERT_TRUE(WriteConfigRecords(dir, name, P, S).ok());
    };
    ASSERT_TRUE(WriteRecord(StrategyPath(dir, 105), 1, StrategyRecord{}).ok());
    for (const char* shipped : {"sambet30000.zr", "RUZ5.dat"}) // read by every run, from the data folder
        fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / shipped, dir / shipped);
    write("Good", 105);
    write("Strategy Gone", 111);

    BatchEditor b(entries);
    b.New(dir / "jobs.btc");
    ASSERT_TRUE(b.Add("Good").ok());
    EXPECT_TRUE(b.CheckEntries(dir).ok()) << b.CheckEntries(dir).message();
    ASSERT_TRUE(b.Add("Strategy Gone").ok());
    EXPECT_EQ(b.CheckEntries(dir).message(),
              "Batch entry 2, \"Strategy Gone\": The playing strategy of Seat #1, \"My Hi-Lo\", cannot be used: File "
              "not found: RUZ111.dat. Attach another strategy to the seat and start again.");
    // Once the file is there the batch may be armed.
    ASSERT_TRUE(WriteRecord(StrategyPath(dir, 111), 1, StrategyRecord{}).ok());
    EXPECT_TRUE(b.CheckEntries(dir).ok()) << b.CheckEntries(dir).message();

    // The same reasons are given when the batch reaches an entry (the run driver asks then):
    // an entry changed to the index generator after arming is not run as a plain simulation.
    EXPECT_EQ(BatchEntryRefusal(dir, "Good"), "");
    SimParamRecord P;
    ASSERT_TRUE(ReadRecord(dir / "Good.zra", 1, P).ok());
    P.setSimType(3);
    ASSERT_TRUE(WriteRecord(dir / "Good.zra", 1, P).ok());
    EXPECT_EQ(BatchEntryRefusal(dir, "Good").rfind("its simulator is ZeZurir, the index generator", 0), 0u)
        << BatchEntryRefusal(dir, "Good");
}

// What the launch checks on the Setup page from the entry's records is refused before the batch
// is armed, each way: a modified shoe of 36 to 416 cards is taken, one card fewer or more refused;
// rounds dealt per shoe from the least the decks and seats allow are taken (0 is off), one fewer
// refused; a MultiSim set with a step of 0 is refused as Start refuses it.
TEST_F(BatchTest, RunBatchRefusesWhatTheLaunchWouldRefuseOfTheShoe)
{
    for (const char* shipped : {"sambet30000.zr", "RUZ5.dat"})
        fs::copy_file(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / shipped, dir / shipped);
    ASSERT_TRUE(WriteRecord(StrategyPath(dir, 105), 1, StrategyRecord{}).ok());
    auto refusal = [&](const std::function<void(SimParamRecord&)>& change) {
        SimParamRecord P;
        P.setPlayers(1);
        P.setHandsPerHour(100);
        P.setDecks(8);
        change(P);
        SimSetupRecord S;
        S.setI16(994, 0, 30000);
        S.setPlayStrat(0, 105);
        EXPECT_TRUE(WriteConfigRecords(dir, "Entry", P, S).ok());
        return BatchEntryRefusal(dir, "Entry");
    };
    auto shoe = [](int each, int tens) {
        return [each, tens](SimParamRecord& P) {
            P.setPayoffSwitch(23, -1); // "Use modified shoe"
            for (size_t v = 0; v < 9; ++v)
                P.setShoeCounts(v, static_cast<int16_t>(each));
            P.setShoeCounts(9, static_cast<int16_t>(tens));
        };
    };
    EXPECT_EQ(refusal([](SimParamRecord&) {}), "");
    EXPECT_EQ(refusal(shoe(24, 200)), "");                                    // 416
    EXPECT_EQ(refusal(shoe(24, 201)), "Cannot specify more than 416 cards."); // 417
    EXPECT_EQ(refusal(shoe(3, 9)), "");                                       // 36
    EXPECT_EQ(refusal(shoe(3, 8)), "Cannot specify fewer than 36 cards.");    // 35
    // Without the modified shoe the shoe is the decks', whatever the table holds.
    EXPECT_EQ(refusal([](SimParamRecord& P) { P.setShoeCounts(9, 500); }), "");

    const int least = setup::MinRoundsPerShoe(8, 2); // 8 decks, the standard simulator's two seat tabs
    ASSERT_GT(least, 1);
    auto rounds = [](int r) { return [r](SimParamRecord& P) { P.setRoundsPerShoe(static_cast<int16_t>(r)); }; };
    EXPECT_EQ(refusal(rounds(least)), "");
    EXPECT_EQ(refusal(rounds(0)), "");
    EXPECT_EQ(refusal(rounds(least - 1)), setup::RoundsPerShoeRefusal(8, 2, least - 1));
    EXPECT_NE(refusal(rounds(least - 1)), "");

    auto multiSim = [](int step) {
        return [step](SimParamRecord& P) {
            P.setMultiSimRule(0, 1);
            P.setMultiSimFrom(0, 1);
            P.setMultiSimTo(0, 4);
            P.setMultiSimStep(0, static_cast<int16_t>(step));
        };
    };
    std::string problem;
    SimParamRecord stepZero;
    multiSim(0)(stepZero);
    ASSERT_EQ(MultiSimCount(stepZero, &problem), 1);
    ASSERT_NE(problem, "");
    EXPECT_EQ(refusal(multiSim(0)), problem);
    EXPECT_EQ(refusal(multiSim(1)), "");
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
