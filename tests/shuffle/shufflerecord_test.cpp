/*
 * Checks that each field of a shuffle record sits at a fixed byte offset, and that a shuffle file
 * is exactly one such record of 4696 bytes. The layout test drives setters and getters through a
 * table of offsets; the file tests write a record into a temporary folder and read it back. They
 * also cover looking a file up by its number, and reads that must fail without touching the disk
 * or the caller's record.
 */
#include "records/shufflerecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../records/recordlayout_testutil.h"

namespace kel {
namespace {

using Rec = ShuffleRecord;
using testing::FieldCase;
using testing::Kind;

// A per-step field of 80 values, addressed by slot 1..80.
#define SLOT_I16(Name, Off)                                                                                       \
    FieldCase<Rec>{#Name, Off, 2, 80, Kind::I16,                                                                   \
                   [](Rec& r, size_t i, long long v) { r.set##Name(int(i) + 1, static_cast<int16_t>(v)); },       \
                   [](const Rec& r, size_t i) { return static_cast<long long>(r.Name(int(i) + 1)); }}
// The percentages lie as four tables of 80 two-byte values, one table per d, so each d moves the
// offset by 160: d = 1 starts at 3906 and d = 4 at 4386, ending at 4546.
#define RIFFLE_PERCENT(d)                                                                                         \
    FieldCase<Rec>{"RifflePercent(" #d ")", 3906 + 160 * (d - 1), 2, 80, Kind::I16,                                \
                   [](Rec& r, size_t i, long long v) { r.setRifflePercent(int(i) + 1, d, static_cast<int16_t>(v)); }, \
                   [](const Rec& r, size_t i) { return static_cast<long long>(r.RifflePercent(int(i) + 1, d)); }}

// The rows tile the record without a gap: each offset is the previous offset plus size times
// count. StepKind has one byte per slot, so 1136 + 80 gives 1216, while the two-byte fields
// advance by 160. The last row ends at 4546 + 150 = 4696, the file size expected below.
TEST(ShuffleRecordLayout, EveryFieldAtItsOffset)
{
    std::vector<FieldCase<Rec>> table = {
        KT_RESERVED(0, 16),
        KT_RESERVED(16, 80),
        KT_RESERVED(96, 80),
        SLOT_I16(FromPile, 176),
        SLOT_I16(ToPile, 336),
        SLOT_I16(ByCards, 496),
        SLOT_I16(Amount, 656),
        SLOT_I16(GrabsPlusMinus, 816),
        SLOT_I16(Grabs, 976),
        FieldCase<Rec>{"StepKind", 1136, 1, 80, Kind::C1,
                       [](Rec& r, size_t i, long long v) { r.setStepKind(int(i) + 1, static_cast<char>(v)); },
                       [](const Rec& r, size_t i) { return static_cast<long long>(static_cast<uint8_t>(r.StepKind(int(i) + 1))); }},
        SLOT_I16(PlusMinus, 1216),
        SLOT_I16(Amount2, 1376),
        SLOT_I16(ToHand, 1536),
        KT_RESERVED(1696, 2000), // 80 x 25 characters
        KT_TEXT(Text, Name, 3696, 50),
        KT_RESERVED(3746, 160),
        RIFFLE_PERCENT(1),
        RIFFLE_PERCENT(2),
        RIFFLE_PERCENT(3),
        RIFFLE_PERCENT(4),
        KT_RESERVED(4546, 150),
    };
    testing::CheckLayout(table);
}

using ShuffleFile = testing::TempDirTest;

TEST_F(ShuffleFile, RoundTripIsOneRecordAndFoundInAnyCase)
{
    Rec rec;
    testing::FillRandom(rec, 7u);
    // Set after the fill, so the name compared at the end is known text.
    rec.setName("Casino & Co");
    ASSERT_TRUE(WriteShuffleFile(dir / "ush7.dat", rec));
    EXPECT_EQ(std::filesystem::file_size(dir / "ush7.dat"), 4696u);
    // The lookup returns the name as it stands on disk, here in lower case; with no file for
    // number 8, it falls back to the upper-case form.
    EXPECT_EQ(ShufflePath(dir, 7), dir / "ush7.dat");
    EXPECT_EQ(ShufflePath(dir, 8), dir / "USH8.dat");

    Rec back;
    ASSERT_TRUE(ReadShuffleFile(ShufflePath(dir, 7), back));
    EXPECT_TRUE(back == rec);
    EXPECT_EQ(back.Name(), "Casino & Co");
}

TEST_F(ShuffleFile, MissingFileIsAnErrorAndNotCreated)
{
    Rec rec;
    EXPECT_FALSE(ReadShuffleFile(dir / "USH3.dat", rec));
    EXPECT_FALSE(std::filesystem::exists(dir / "USH3.dat"));
}

// Every reader, the engine's among them, refuses a file that is not one whole shuffle and reads
// nothing of it.
TEST_F(ShuffleFile, AFileOfAnotherLengthIsDamaged)
{
    Rec rec;
    testing::FillRandom(rec, 9u);
    ASSERT_TRUE(WriteShuffleFile(dir / "USH4.dat", rec));
    // One byte short, one byte over and exactly two records (2 x 4696 = 9392) must all fail, so
    // neither a minimum length nor a multiple of the record size is enough.
    for (uintmax_t size : {uintmax_t{2000}, uintmax_t{4695}, uintmax_t{4697}, uintmax_t{9392}}) {
        std::filesystem::resize_file(dir / "USH4.dat", size);
        Rec back;
        // A marker that a refused read must leave in place.
        back.setName("untouched");
        const Status st = ReadShuffleFile(dir / "USH4.dat", back);
        EXPECT_EQ(st.message(), "The shuffle file USH4.dat is damaged: it holds " + std::to_string(size) +
                                    " bytes, not the 4696 of one shuffle.");
        EXPECT_EQ(back.Name(), "untouched");
    }
}

} // namespace
} // namespace kel
