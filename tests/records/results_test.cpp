/*
 * Checks how a ResultSet becomes the fixed byte image of a results file and comes back from it.
 * Patterned() gives each element a value derived from its item number and index, so shifted or
 * swapped data shows up as a mismatch. The first tests call EncodeResults and DecodeResults on a
 * byte vector; the ResultsFolder tests go through WriteResultsFile and LoadResults on real files
 * in a temporary folder. kPlaces spells the layout out in literal numbers, so a change to an
 * item's order, width or stored count makes the two disagree.
 */
#include "records/results.h"

#include <gtest/gtest.h>

#include "recordlayout_testutil.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/lefield.h"
#include "base/recordfile.h"

namespace kel {
namespace {

// Item number, file offset and bytes of each item as the results-file layout fixes them.
struct ItemPlace {
    int number;
    size_t offset;
    // Whole space taken in the file, counting both copies of an Integer item.
    size_t bytes;
};
// The items are packed without gaps: each offset is the previous offset plus the previous bytes,
// for example 1256 + 252 = 1508 for item 48. The last item ends at 281856 + 2240 = 284096, well
// short of the file's 313523 bytes. Entries must stay in the order in which forEachItem visits the
// items, because the layout test pairs them by position.
const ItemPlace kPlaces[] = {
    {1, 0, 4}, {2, 4, 4}, {3, 8, 4}, {4, 12, 4}, {5, 16, 28}, {6, 44, 28},
    {7, 72, 28}, {8, 100, 28}, {9, 128, 28}, {10, 156, 28}, {11, 184, 28}, {12, 212, 28},
    {13, 240, 28}, {14, 268, 28}, {15, 296, 28}, {16, 324, 56}, {17, 380, 56}, {18, 436, 56},
    {19, 492, 28}, {20, 520, 28}, {21, 548, 28}, {22, 576, 56}, {23, 632, 28}, {24, 660, 28},
    {25, 688, 28}, {26, 716, 28}, {27, 744, 28}, {28, 772, 28}, {29, 800, 28}, {30, 828, 28},
    {31, 856, 28}, {32, 884, 28}, {33, 912, 28}, {34, 940, 28}, {35, 968, 28}, {36, 996, 28},
    {37, 1024, 28}, {38, 1052, 28}, {39, 1080, 28}, {40, 1108, 28}, {41, 1136, 4}, {42, 1140, 4},
    {43, 1144, 28}, {44, 1172, 28}, {45, 1200, 28}, {46, 1228, 28}, {47, 1256, 252}, {48, 1508, 4},
    {49, 1512, 5600}, {50, 7112, 5600}, {51, 12712, 5600}, {52, 18312, 5600}, {53, 23912, 5600}, {54, 29512, 5600},
    {55, 35112, 1176}, {56, 36288, 1176}, {57, 37464, 11760}, {58, 49224, 320}, {59, 49544, 2240}, {60, 51784, 2240},
    {61, 54024, 2240}, {62, 56264, 2240}, {63, 58504, 2240}, {64, 60744, 2240}, {65, 62984, 2240}, {66, 65224, 2240},
    {67, 67464, 9408}, {68, 76872, 4}, {69, 76876, 3948}, {70, 80824, 3948}, {71, 84772, 3948}, {72, 88720, 3948},
    {73, 92668, 3948}, {74, 96616, 3948}, {75, 100564, 3948}, {76, 104512, 3948}, {77, 108460, 2268}, {78, 110728, 2268},
    {79, 112996, 2268}, {80, 115264, 2268}, {81, 117532, 2268}, {82, 119800, 2268}, {83, 122068, 2268}, {84, 124336, 2268},
    {85, 126604, 4536}, {86, 131140, 4536}, {87, 135676, 2268}, {88, 137944, 56}, {89, 138000, 2268}, {90, 140268, 2268},
    {91, 142536, 2268}, {92, 144804, 2268}, {93, 147072, 2268}, {94, 149340, 2268}, {95, 151608, 2268}, {96, 153876, 2268},
    {97, 156144, 2268}, {98, 158412, 2268}, {99, 160680, 2156}, {100, 162836, 2156}, {101, 164992, 2156}, {102, 167148, 2156},
    {103, 169304, 2156}, {104, 171460, 2156}, {105, 173616, 2156}, {106, 175772, 2156}, {107, 177928, 4312}, {108, 182240, 4312},
    {109, 186552, 2156}, {110, 188708, 560}, {111, 189268, 560}, {112, 189828, 560}, {113, 190388, 1600}, {114, 191988, 1600},
    {115, 193588, 1600}, {116, 195188, 56}, {117, 195244, 56}, {118, 195300, 56}, {119, 195356, 56}, {120, 195412, 56},
    {121, 195468, 56}, {122, 195524, 8}, {123, 195532, 8}, {124, 195540, 3948}, {125, 199488, 3948}, {126, 203436, 3948},
    {127, 207384, 3948}, {128, 211332, 3948}, {129, 215280, 3948}, {130, 219228, 3948}, {131, 223176, 3948}, {132, 227124, 3948},
    {133, 231072, 3948}, {134, 235020, 28}, {135, 235048, 28}, {136, 235076, 320}, {137, 235396, 5600}, {138, 240996, 5600},
    {139, 246596, 5600}, {140, 252196, 5600}, {141, 257796, 448}, {142, 258244, 448}, {143, 258692, 6804}, {144, 265496, 6804},
    {145, 272300, 6804}, {146, 279104, 56}, {147, 279160, 56}, {148, 279216, 56}, {149, 279272, 56}, {150, 279328, 56},
    {151, 279384, 232}, {152, 279616, 2240}, {153, 281856, 2240},
};

// Element i of item n holds n * 1000 + i (exact in every file kind used).
double Pattern(int n, size_t i) { return n * 1000.0 + static_cast<double>(i); }
// Integer items must fit 16 bits.
double IntegerPattern(int n, size_t i) { return n * 100.0 + static_cast<double>(i); }

// Fills the elements held in memory, including those past an item's stored count, so a test can
// tell an untouched unstored element from a zeroed one.
std::unique_ptr<ResultSet> Patterned()
{
    auto r = std::make_unique<ResultSet>();
    r->forEachItem([](const ResultItemInfo& info, auto elements) {
        // The element type differs from item to item, so the double from the pattern is cast to
        // the span's own value_type.
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i] = static_cast<typename decltype(elements)::value_type>(
                info.kind == ResultFileKind::Integer ? IntegerPattern(info.number, i) : Pattern(info.number, i));
    });
    return r;
}

// Reads one element at byte position at and widens it to double, which holds each of the four file
// kinds exactly, so one comparison serves all items.
double FileElement(const std::vector<uint8_t>& img, ResultFileKind kind, size_t at)
{
    switch (kind) {
    case ResultFileKind::Single: return le::F32(&img[at]);
    case ResultFileKind::Double: return le::F64(&img[at]);
    case ResultFileKind::Long: return le::I32(&img[at]);
    case ResultFileKind::Integer: return le::I16(&img[at]);
    }
    return 0;
}

TEST(ResultsFile, EveryItemSitsAtItsOffsetWithItsSize)
{
    auto r = Patterned();
    std::vector<uint8_t> img = EncodeResults(*r);
    ASSERT_EQ(img.size(), 313523u);
    // The image is longer than its items need; the rest must be zero.
    for (size_t i = kResultItemsBytes; i < img.size(); ++i)
        ASSERT_EQ(img[i], 0) << "tail byte " << i;

    ASSERT_EQ(std::size(kPlaces), 153u);
    size_t k = 0;
    // A failed ASSERT in here leaves only the lambda, so the walk goes on with the next item and k
    // still advances by one for each visit.
    r->forEachItem([&](const ResultItemInfo& info, auto) {
        const ItemPlace& place = kPlaces[k++];
        ASSERT_EQ(info.number, place.number);
        size_t width = ResultFileElementBytes(info.kind);
        // An Integer item is written twice in a row. Item 25 has 7 stored elements of 2 bytes, so
        // 7 * 2 * 2 = 28 bytes.
        size_t copies = info.kind == ResultFileKind::Integer ? 2 : 1;
        EXPECT_EQ(info.stored * width * copies, place.bytes) << info.name;
        // First and last stored element at their places.
        EXPECT_EQ(FileElement(img, info.kind, place.offset),
                  info.kind == ResultFileKind::Integer ? IntegerPattern(info.number, 0) : Pattern(info.number, 0))
            << info.name;
        // For an Integer item this is the last element of the first copy; the second copy is
        // covered by IntegerItemsAreStoredTwice.
        size_t last = info.stored - 1;
        EXPECT_EQ(FileElement(img, info.kind, place.offset + last * width),
                  info.kind == ResultFileKind::Integer ? IntegerPattern(info.number, last) : Pattern(info.number, last))
            << info.name;
    });
}

TEST(ResultsFile, IntegerItemsAreStoredTwice)
{
    auto r = std::make_unique<ResultSet>();
    for (int s = 0; s < 7; ++s)
        r->Result025(s) = s + 1;
    std::vector<uint8_t> img = EncodeResults(*r);
    // Item 25 starts at byte 688. Elements 0 to 6 are the first copy and 7 to 13 the second, so i
    // = 7 reads byte 702 and must give 1 again.
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(le::I16(&img[688 + 2 * i]), i % 7 + 1) << i;
}

TEST(ResultsFile, ReadRestoresStoredElementsAndKeepsTheUnstoredOnes)
{
    auto written = Patterned();
    std::vector<uint8_t> img = EncodeResults(*written);

    auto read = std::make_unique<ResultSet>();
    // The patterns are never negative, so an element that still holds -7 after decoding was not
    // written by DecodeResults.
    read->forEachItem([](const ResultItemInfo&, auto elements) {
        for (auto& e : elements)
            e = -7;
    });
    ASSERT_TRUE(DecodeResults(img, *read).ok());

    size_t partial = 0;
    const ResultSet& want = *written;
    std::vector<std::vector<double>> expect;
    // Items have different element types, so the expected values are collected as doubles, one
    // vector per item in visiting order, and matched up by k below.
    want.forEachItem([&](const ResultItemInfo&, auto elements) {
        expect.emplace_back(elements.begin(), elements.end());
    });
    size_t k = 0;
    read->forEachItem([&](const ResultItemInfo& info, auto elements) {
        const auto& e = expect[k++];
        for (size_t i = 0; i < elements.size(); ++i) {
            if (i < info.stored)
                ASSERT_EQ(static_cast<double>(elements[i]), e[i]) << info.name << "[" << i << "]";
            else
                ASSERT_EQ(static_cast<double>(elements[i]), -7) << info.name << "[" << i << "] is not stored";
        }
        if (info.stored < info.size)
            ++partial;
    });
    EXPECT_EQ(partial, 13u); // items 47, 99..109 and 151
    // Seat 6 of item 47 keeps only bins 0..2 in the file.
    EXPECT_EQ(read->Result047(2, 6), Pattern(47, 62));
    // The first index runs fastest and has 10 values here, so (2, 6) is element 2 + 10 * 6 = 62,
    // the last of the 63 stored in 252 bytes. Element 63 is (3, 6), which the file has no room
    // for.
    EXPECT_EQ(read->Result047(3, 6), -7);
}

TEST(ResultsFile, ClearZeroesEveryItem)
{
    // Starts from non-zero values, since a zero found in a new ResultSet would not show that
    // clear() did anything.
    auto r = Patterned();
    r->clear();
    bool allZero = true;
    r->forEachItem([&](const ResultItemInfo&, auto elements) {
        for (auto e : elements)
            allZero = allZero && e == 0;
    });
    EXPECT_TRUE(allZero);
}

// Encoding converts to the narrower file type without touching the values in memory. Integers out
// of range are clamped to the nearest limit and do not wrap round.
TEST(ResultsFile, MemoryKeepsWideSumsWhileTheFileNarrows)
{
    auto r = std::make_unique<ResultSet>();
    r->Result004 = 16777217.0;            // not exact in single precision
    r->Result057(0, 0) = 5'000'000'000LL; // beyond a Long
    r->Result025(0) = -40000;             // beyond an Integer
    std::vector<uint8_t> img = EncodeResults(*r);
    EXPECT_EQ(r->Result004, 16777217.0);
    // 16777217 is 2^24 + 1, which lies halfway between two single-precision values and rounds to
    // the even one, 16777216.
    EXPECT_EQ(le::F32(&img[12]), 16777216.0f);
    EXPECT_EQ(le::I32(&img[37464]), INT32_MAX);
    EXPECT_EQ(le::I16(&img[688]), INT16_MIN);
}

TEST(ResultsFile, ShortFileZeroesWhatItDoesNotReachAndSaysSo)
{
    auto written = Patterned();
    std::vector<uint8_t> img = EncodeResults(*written);
    // Cut in the middle of item 49's second element.
    img.resize(1512 + 4 + 2);

    // The target starts with the pattern, so the zeros expected below must come from DecodeResults
    // itself.
    auto read = Patterned();
    Status s = DecodeResults(img, *read);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("incomplete"), std::string::npos);
    EXPECT_EQ(read->Result048, Pattern(48, 0));
    EXPECT_EQ(read->Result049.elements()[0], Pattern(49, 0));
    // Only two of this element's four bytes are left, at 1516 and 1517. A half-present element
    // counts as missing and becomes zero.
    EXPECT_EQ(read->Result049.elements()[1], 0);
    // Item 153 is the last in the file and (79, 6) is its last element, so the zeroing has to run
    // right to the end of the items.
    EXPECT_EQ(read->Result153(79, 6), 0);
    EXPECT_EQ(read->Result123, 0);
    // Beyond the stored count nothing changes even when the file is short.
    EXPECT_EQ(read->Result151(29), Pattern(151, 29));
}

// Supplies dir, the folder in which these tests create their files.
class ResultsFolder : public testing::TempDirTest {};

TEST_F(ResultsFolder, WriteThenLoadRoundTrips)
{
    auto written = Patterned();
    ASSERT_TRUE(WriteResultsFile(dir / "temp.SZZ", *written).ok());
    EXPECT_EQ(std::filesystem::file_size(dir / "temp.SZZ"), 313523u);

    auto read = std::make_unique<ResultSet>();
    ASSERT_TRUE(LoadResults(dir / "temp.SZZ", dir, *read).ok());
    EXPECT_EQ(read->Result083(40, 3), Pattern(83, 40 + 81 * 3));
    // The first index runs fastest in a three-way item too: 2 + 3 * (6 + 7 * 80) = 1700, the last
    // of the 1701 elements that fill item 143's 6804 bytes.
    EXPECT_EQ(read->Result143(2, 6, 80), Pattern(143, 2 + 3 * (6 + 7 * 80)));
    EXPECT_EQ(read->Result123, Pattern(123, 0));
}

// When the path names zrsimout.dat in the given folder, LoadResults succeeds and leaves the
// results in memory alone. The file is all zeros, so reading it would have turned Result004 from
// 4000 into 0.
TEST_F(ResultsFolder, LoadOfTheCurrentResultsReadsNothing)
{
    std::vector<uint8_t> zeros(kResultsFileBytes, 0);
    ASSERT_TRUE(WriteFileAtomic(dir / "zrsimout.dat", zeros).ok());
    auto r = Patterned();
    ASSERT_TRUE(LoadResults(dir / "zrsimout.dat", dir, *r).ok());
    EXPECT_EQ(r->Result004, Pattern(4, 0));
}

TEST_F(ResultsFolder, LoadOfAMissingFileFailsAndChangesNothing)
{
    auto r = Patterned();
    EXPECT_FALSE(LoadResults(dir / "gone.SZZ", dir, *r).ok());
    EXPECT_EQ(r->Result004, Pattern(4, 0));
    // A failed load must not leave an empty file behind either.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone.SZZ"));
}

TEST_F(ResultsFolder, FailedWriteIsReported)
{
    auto r = std::make_unique<ResultSet>();
    // The parent folder does not exist, so the file cannot be created, and the Status has to say
    // so.
    EXPECT_FALSE(WriteResultsFile(dir / "no-such-folder" / "temp.SZZ", *r).ok());
}

} // namespace
} // namespace kel
