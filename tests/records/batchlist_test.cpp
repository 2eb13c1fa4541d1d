/*
 * Pins the byte layout of the batch list and what its reader accepts. Entry i starts at byte 50 *
 * i, so entries 0 to 200 fill 10050 bytes. The tests set entries in memory, send the record
 * through a temporary folder and compare what comes back; the damaged images are written as plain
 * bytes, so the reader meets them as they stand.
 */
#include "records/batchlist.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/recordfile.h"

#include "recordlayout_testutil.h"

namespace kel {
namespace {

using testing::Text;

TEST(BatchList, EntriesAtFiftyByteSteps)
{
    // Names are padded with blanks or cut to 50 characters, and Entry returns the padding too: the
    // 8 characters of "last one" come back followed by 42 blanks.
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
    // Entry 2 stays unset, so a reader that closed gaps or stopped at the first one would fail
    // below.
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

// A batch file is the one record the batch window writes; each row spoils a sound one.
TEST_F(BatchFile, OnlyTheRecordTheWindowWritesIsRead)
{
    BatchList sound;
    sound.setEntry(1, "Six decks");
    sound.setEntry(4, "Two decks H17");
    const std::string whole(reinterpret_cast<const char*>(sound.raw().data()), sound.raw().size());
    auto at = [](int entry, int k) { return static_cast<size_t>(50 * entry + k); };
    // The replacements keep the file at 10050 bytes, so the length check cannot hide the fault
    // under test: "../Six  d" and the nine blanks are as long as "Six decks". at(4, 3) is byte
    // 203, the fourth character of entry 4.
    const struct {
        const char* what;
        std::string bytes;
        const char* problem; // "" for a sound file
    } cases[] = {
        {"as written", whole, ""},
        {"no entry", std::string(10050, '\0'), ""},
        {"emptied", "", "holds 0 bytes"},
        {"cut short", whole.substr(0, 5025), "holds 5025 bytes"},
        {"a byte more", whole + "x", "holds 10051 bytes"},
        {"entry 0 used", std::string(whole).replace(0, 1, "x"), "its unused first entry"},
        {"a control character", std::string(whole).replace(at(4, 3), 1, "\x02"), "entry 4 holds control characters"},
        {"a blank entry", std::string(whole).replace(at(1, 0), 9, "         "), "entry 1 is blank"},
        {"a folder", std::string(whole).replace(at(1, 0), 9, "../Six  d"), "entry 1 is no configuration's name"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileAtomic(dir / "night.btc", c.bytes).ok());
        BatchList back;
        // A refused read must also drop this earlier entry, leaving an empty list rather than a
        // stale one.
        back.setEntry(2, "left over");
        const Status s = ReadBatchList(dir / "night.btc", back);
        if (*c.problem == 0) {
            EXPECT_TRUE(s.ok()) << c.what << ": " << s.message();
            continue;
        }
        EXPECT_EQ(s.message().rfind("The batch file night.btc is damaged: ", 0), 0u) << c.what << ": " << s.message();
        EXPECT_NE(s.message().find(c.problem), std::string::npos) << c.what << ": " << s.message();
        for (int i = 0; i <= BatchList::kEntries; ++i)
            EXPECT_FALSE(back.EntryUsed(i)) << c.what << ", entry " << i;
    }
}

} // namespace
} // namespace kel
