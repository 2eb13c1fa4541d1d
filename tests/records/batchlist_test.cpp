#include "records/batchlist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recordlayout_testutil.h"

namespace kel {
namespace {

using testing::Text;

TEST(BatchList, EntriesAtFiftyByteSteps)
{
    std::vector<testing::ValueCase<BatchList>> cases = {
        {"Entry(1)", 50, Text("sixdeck", 50), [](BatchList& b) { b.setEntry(1, "sixdeck"); },
         [](const BatchList& b) { return b.EntryUsed(1) && !b.EntryUsed(2) && !b.EntryUsed(0); }},
        {"Entry(200)", 10000, Text("last one", 50), [](BatchList& b) { b.setEntry(200, "last one"); },
         [](const BatchList& b) { return b.Entry(200) == "last one" + std::string(42, ' '); }},
        {"Entry(3) cut", 150, Text(std::string(60, 'c'), 50), [](BatchList& b) { b.setEntry(3, std::string(60, 'c')); },
         [](const BatchList& b) { return b.Entry(3) == std::string(50, 'c'); }},
    };
    testing::CheckFields(cases);
}

using BatchFile = testing::TempDirTest;

TEST_F(BatchFile, RoundTripKeepsGapsBetweenEntries)
{
    BatchList list;
    list.setEntry(1, "a");
    list.setEntry(3, "c");
    ASSERT_TRUE(WriteBatchList(dir / "night.btc", list).ok());
    EXPECT_EQ(std::filesystem::file_size(dir / "night.btc"), 10050u);

    BatchList back;
    ASSERT_TRUE(ReadBatchList(dir / "night.btc", back).ok());
    EXPECT_TRUE(back.EntryUsed(1));
    EXPECT_FALSE(back.EntryUsed(2));
    EXPECT_TRUE(back.EntryUsed(3));
    EXPECT_TRUE(back == list);
}

} // namespace
} // namespace kel
