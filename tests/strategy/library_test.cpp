// The playing-strategy library's file operations on a data folder of their own.
#include "strategy/play/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../records/recordlayout_testutil.h"
#include "base/recordfile.h"
#include "records/strategyfile.h"

namespace kel::play {
namespace {

namespace fs = std::filesystem;
using Library = kel::testing::TempDirTest;

std::string Bytes(const fs::path& file)
{
    std::string s;
    EXPECT_TRUE(ReadWholeFile(file, s)) << file;
    return s;
}

void Touch(const fs::path& file, const std::string& bytes = "x")
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Random bytes, but for the fields the program reads, which a file must hold within what the
// program writes: a field out of range is set to its lowest value, an index cell to 0.
StrategyRecord Named(const std::string& name)
{
    StrategyRecord rec;
    kel::testing::FillRandom(rec, 7u);
    for (const FileField& f : StrategyFields())
        for (size_t i = 0; f.Checked() && i < f.count; ++i)
            if (!FieldAccepts(f, ReadFieldValue(rec.raw(), f, i)))
                WriteFieldValue(rec.raw(), f, i, f.codes.empty() ? f.lo : f.codes.front());
    for (int v = 0; v < 8; ++v)
        for (int j = 0; j < 7; ++j)
            for (int k = 0; k < 11; ++k)
                for (int t = 0; t < 11; ++t)
                    if (!IndexCodeAccepted(rec.IndexTables(v, j, k, t)))
                        rec.setIndexTables(v, j, k, t, 0);
    for (int k = 0; k < 6; ++k) {
        rec.setDepthStrategies(k, 0);
        rec.setDepthStartCards(k, 0);
    }
    for (int i = 0; i < 4; ++i)
        rec.setTableSetFlags(i, -1);
    rec.setTrueCountDivisor(1);
    rec.setDeckSplit(0);
    rec.setRedBlack(0);
    rec.setHalfPoints(0);
    rec.setMultiDepth(0);
    for (int k = 0; k < 4; ++k)
        rec.setCDCount(k, 0);
    rec.setHasRecord2(0);
    rec.setStrategyName(name);
    return rec;
}

TEST_F(Library, NewNumbersSkipTakenFilesAndStopAtTheLastUserNumber)
{
    Touch(dir / "RUZ111.dat");
    Touch(dir / "usc112.DAT"); // found in any letter case
    Touch(dir / "RUZ19999.dat");
    struct Case {
        int16_t last;
        bool ok;
        int16_t expected; // the counter afterwards (unchanged when refused)
    };
    const Case cases[] = {
        {0, true, 100},      // numbers start at 100
        {110, true, 113},    // 111 and 112 have files
        {150, true, 151},
        {19997, true, 19998},
        {19998, false, 19998}, // 19999 has a file, and it is the last user number
        {19999, false, 19999},
        {20005, false, 20005}, // a counter beyond the user range (advanced elsewhere) gives nothing
        {-3, true, 100},
    };
    for (const Case& c : cases) {
        int16_t last = c.last;
        const Status s = NextUserStrategyNo(dir, last);
        EXPECT_EQ(s.ok(), c.ok) << c.last;
        EXPECT_EQ(last, c.expected) << c.last;
        if (!c.ok) {
            EXPECT_NE(s.message().find("19999"), std::string::npos) << s.message();
        }
    }
}

TEST(StrategyKeys, OnlySignedDecimalKeysWithin16BitsNameStrategies)
{
    const std::pair<const char*, std::optional<int16_t>> cases[] = {
        {"105", 105}, {"-105", -105}, {"0", 0}, {"30112", 30112}, {"32767", 32767},
        {"Playing Strategies", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt}, {"1e3", std::nullopt},
        {"+5", std::nullopt}, {" 5", std::nullopt}, {"40000", std::nullopt}, {"../105", std::nullopt},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(StrategyKey(key), expected) << key;
}

TEST_F(Library, ListingLeavesOutStrayNamesAndCaseDuplicates)
{
    for (const char* f : {"RUZ105.dat", "ruz105.dat", "ruz_old.dat", "RUZ0105.dat", "RUZ40000.dat", "ruz7.DAT",
                          "RUZ-5.dat", "RUZ.dat", "USC105.dat", "RUZ20001.dat"})
        Touch(dir / f);
    fs::create_directory(dir / "RUZ300.dat");
    const std::vector<StrategyFileEntry> list = ListStrategyFiles(dir, StrategyFileKind::Playing);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].number, 7);
    EXPECT_EQ(list[0].fileName, "ruz7.DAT");
    EXPECT_EQ(list[1].number, 105);
    EXPECT_EQ(list[1].fileName, "RUZ105.dat");
    EXPECT_EQ(list[2].numberText, "20001");
    ASSERT_EQ(ListStrategyFiles(dir, StrategyFileKind::Inference).size(), 1u);
}

TEST_F(Library, DeleteTouchesOnlyUserStrategyFilesInsideTheFolder)
{
    Touch(dir / "RUZ111.dat");
    Touch(dir / "usc112.dat");
    Touch(dir / "RUZ30.dat");
    Touch(dir / "USC50.dat");
    Touch(dir / "USC30112.dat");
    Touch(dir / "USC30100.dat");
    fs::create_directory(dir / "RUZ150.dat");
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside.dat");
    Touch(outside, "keep");
    fs::create_symlink(outside, dir / "RUZ160.dat");

    EXPECT_TRUE(DeleteStrategy(dir, "111"));
    EXPECT_FALSE(fs::exists(dir / "RUZ111.dat"));
    EXPECT_TRUE(DeleteStrategy(dir, "-112"));
    EXPECT_FALSE(fs::exists(dir / "usc112.dat"));
    EXPECT_TRUE(DeleteStrategy(dir, "111")); // already gone: nothing to report

    // Included strategies, group keys and anything but a plain number are refused.
    for (const char* key : {"30", "-50", "-30112", "-30100", "30112", "20001", "User Strategies", "../RUZ111", "1e2"})
        EXPECT_FALSE(DeleteStrategy(dir, key)) << key;
    EXPECT_TRUE(fs::exists(dir / "RUZ30.dat"));
    EXPECT_TRUE(fs::exists(dir / "USC50.dat"));
    EXPECT_TRUE(fs::exists(dir / "USC30112.dat"));
    // The shipped inference strategy is refused as the included playing strategies are.
    EXPECT_EQ(DeleteStrategy(dir, "-30100").message(), kIncludedStrategyRefused);
    EXPECT_TRUE(fs::exists(dir / "USC30100.dat"));

    // A folder of a strategy's name stays; a link goes, the file it points to stays.
    EXPECT_FALSE(DeleteStrategy(dir, "150"));
    EXPECT_TRUE(fs::is_directory(dir / "RUZ150.dat"));
    EXPECT_TRUE(DeleteStrategy(dir, "160"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "RUZ160.dat")));
    EXPECT_EQ(Bytes(outside), "keep");
    fs::remove(outside);
}

TEST_F(Library, RenameChangesOnlyTheName)
{
    StrategyRecord rec = Named("Old");
    rec.setHasRecord2(-1);
    // Index codes of every kind in the second record, and random bytes behind its tables.
    MultiParamRecord extra;
    kel::testing::FillRandom(extra, 8u);
    static constexpr int16_t kCodes[] = {-300, 300, 9999, -32000, 1041, -31498, 31502, 7};
    for (size_t i = 0; i < 8008; ++i)
        extra.setI16(0, i, kCodes[i % std::size(kCodes)]);
    ASSERT_TRUE(WriteStrategy(dir, 150, rec, extra));
    const std::string before = Bytes(dir / "RUZ150.dat");
    ASSERT_EQ(before.size(), 2 * StrategyRecord::kLength);

    ASSERT_TRUE(RenameStrategy(dir, "150", "Renamed"));
    const std::string after = Bytes(dir / "RUZ150.dat");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, 30), "Renamed" + std::string(23, ' '));
    EXPECT_EQ(after.substr(30), before.substr(30));

    InferenceRecord inf;
    kel::testing::FillRandom(inf, 9u);
    // Random bytes, but for the method and the name, which a sound file holds as text.
    inf.setInferenceMethod(2);
    inf.setInferenceName("Before");
    ASSERT_TRUE(WriteInferenceStrategy(dir, 105, inf));
    const std::string infBefore = Bytes(dir / "USC105.dat");
    ASSERT_TRUE(RenameStrategy(dir, "-105", "Inference A"));
    const std::string infAfter = Bytes(dir / "USC105.dat");
    EXPECT_EQ(infAfter.substr(562, 40), "Inference A" + std::string(29, ' '));
    EXPECT_EQ(infAfter.substr(0, 562), infBefore.substr(0, 562));
    EXPECT_EQ(infAfter.substr(602), infBefore.substr(602));

    // A missing strategy is refused and not created; included strategies are not renamed.
    EXPECT_FALSE(RenameStrategy(dir, "151", "X"));
    EXPECT_FALSE(fs::exists(dir / "RUZ151.dat"));
    Touch(dir / "RUZ30.dat");
    EXPECT_FALSE(RenameStrategy(dir, "30", "X"));
    EXPECT_EQ(Bytes(dir / "RUZ30.dat"), "x");
    ASSERT_TRUE(WriteInferenceStrategy(dir, 30100, inf));
    const std::string shipped = Bytes(dir / "USC30100.dat");
    EXPECT_EQ(RenameStrategy(dir, "-30100", "X").message(), kIncludedStrategyRefused);
    EXPECT_EQ(Bytes(dir / "USC30100.dat"), shipped);
    // An emptied or cut strategy is refused by its file and stays as it is.
    ASSERT_TRUE(WriteFileAtomic(dir / "RUZ111.dat", std::string()));
    EXPECT_EQ(RenameStrategy(dir, "111", "X").message(), "The strategy file RUZ111.dat is empty.");
    EXPECT_EQ(Bytes(dir / "RUZ111.dat"), "");
    ASSERT_TRUE(WriteFileAtomic(dir / "USC120.dat", std::string(10, 'y')));
    EXPECT_FALSE(RenameStrategy(dir, "-120", "X"));
    EXPECT_EQ(Bytes(dir / "USC120.dat"), std::string(10, 'y'));
}

TEST_F(Library, ReadingAMissingStrategyCreatesNothing)
{
    StrategyRecord rec;
    MultiParamRecord extra;
    EXPECT_FALSE(ReadPlayingStrategy(dir, 30, rec, extra));
    InferenceRecord inf;
    EXPECT_FALSE(ReadInferenceStrategy(dir, 105, inf));
    EXPECT_TRUE(fs::is_empty(dir));
    // Strategies 8..17 are read from files 100..109.
    ASSERT_TRUE(WriteStrategy(dir, 9, Named("Nine"), extra));
    EXPECT_TRUE(fs::exists(dir / "RUZ101.dat"));
    ASSERT_TRUE(ReadPlayingStrategy(dir, 9, rec, extra));
    EXPECT_EQ(rec.StrategyName(), "Nine");
}

} // namespace
} // namespace kel::play
