// The custom table file: byte layout, round trip, refusals of a damaged or missing file, and the
// transfers of both table kinds to and from the configuration record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "records/customtable.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class CustomTableFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              (std::string("kelvane-ctc-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    static std::vector<uint8_t> Bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path dir;
};

TEST_F(CustomTableFile, FieldsLandAtTheirOffsets)
{
    CustomTableRecord rec;
    rec.setTableDecks(7 * 2 + 3, 2.5f);   // row 2, seat 3
    rec.setTableValues(7 * 1 + 0, -4.0f); // row 1, seat 0
    rec.setTableMode(6, 1);
    rec.setTableRows(2, 10);
    rec.setTableCount2(23, 7.0f);
    const auto raw = rec.raw();
    float f;
    std::memcpy(&f, raw.data() + 4 * 17, 4);
    EXPECT_EQ(f, 2.5f);
    std::memcpy(&f, raw.data() + 672 + 4 * 7, 4);
    EXPECT_EQ(f, -4.0f);
    EXPECT_EQ(raw[1344 + 12], 1);
    EXPECT_EQ(raw[1358 + 4], 10);
    std::memcpy(&f, raw.data() + 1372 + 4 * 23, 4);
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(CustomTableRecord::kLength, 1698u);
}

TEST_F(CustomTableFile, RoundTripIsByteExactAndAnOverwriteKeepsWhatFollowsTheRecord)
{
    std::vector<uint8_t> bytes(1698 + 10);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    const fs::path file = dir / "t.ctc";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    CustomTableRecord rec;
    ASSERT_TRUE(ReadCustomTable(file, rec));
    EXPECT_TRUE(std::equal(rec.raw().begin(), rec.raw().end(), bytes.begin()));
    ASSERT_TRUE(WriteCustomTable(file, rec));
    EXPECT_EQ(Bytes(file), bytes);

    CustomTableRecord zero;
    ASSERT_TRUE(WriteCustomTable(file, zero));
    const std::vector<uint8_t> after = Bytes(file);
    ASSERT_EQ(after.size(), bytes.size());
    EXPECT_TRUE(std::all_of(after.begin(), after.begin() + 1698, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(after.begin() + 1698, after.end(), bytes.begin() + 1698));
}

TEST_F(CustomTableFile, AMissingOrShortFileIsRefusedAndNothingIsCreated)
{
    CustomTableRecord rec;
    rec.setTableRows(0, 5);
    const CustomTableRecord before = rec;
    Status s = ReadCustomTable(dir / "none.cbp", rec);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "The file none.cbp does not exist.");
    EXPECT_FALSE(fs::exists(dir / "none.cbp"));
    {
        std::ofstream out(dir / "short.ctc", std::ios::binary);
        out << "abc";
    }
    s = ReadCustomTable(dir / "short.ctc", rec);
    EXPECT_FALSE(s);
    EXPECT_EQ(s.message(), "short.ctc is not a custom table file: it holds 3 bytes, a table needs 1698.");
    EXPECT_FALSE(ReadCustomTable(dir, rec)); // a folder
    EXPECT_TRUE(rec == before);
}

TEST_F(CustomTableFile, BigPlayerSaveAndLoadRoundCountsHalfToEven)
{
    SimParamRecord p;
    StoreDefaultBigPlayerTable(p);
    p.setBigPlayerDecks(9, 0.5f); // a row of an earlier, longer table travels along
    CustomTableRecord rec = BigPlayerTable(p);
    EXPECT_EQ(rec.TableRows(0), 6);
    EXPECT_EQ(rec.TableDecks(7 * 1), 6.0f);
    EXPECT_EQ(rec.TableValues(7 * 5), 7.0f);
    EXPECT_EQ(rec.TableCount2(5), 4.0f);
    EXPECT_EQ(rec.TableDecks(7 * 9), 0.5f);
    for (size_t s = 1; s < 7; ++s)
        EXPECT_EQ(rec.TableRows(s), 0);

    const std::pair<float, int16_t> rounding[] = {{2.5f, 2}, {3.5f, 4}, {-1.5f, -2}, {7.0f, 7}};
    for (auto [stored, loaded] : rounding) {
        rec.setTableValues(0, stored);
        rec.setTableCount2(0, stored);
        SimParamRecord q;
        ASSERT_TRUE(LoadBigPlayerTable(rec, q));
        EXPECT_EQ(q.BigPlayerCol3(0), loaded) << stored;
        EXPECT_EQ(q.BigPlayerCol4(0), loaded) << stored;
        EXPECT_EQ(q.BigPlayerRows(), 6);
        EXPECT_EQ(q.BigPlayerDecks(9), 0.5f);
    }
}

TEST_F(CustomTableFile, UnusableBigPlayerTablesAreRefusedAndLeaveTheConfigurationAlone)
{
    SimParamRecord p;
    StoreDefaultBigPlayerTable(p);
    const SimParamRecord before = p;
    struct Case {
        const char* what;
        void (*damage)(CustomTableRecord&);
        const char* message;
    };
    const Case cases[] = {
        {"no rows", [](CustomTableRecord& r) { r.setTableRows(0, 0); }, "The file holds no big-player table."},
        {"negative rows", [](CustomTableRecord& r) { r.setTableRows(0, -3); },
         "The file is damaged: the number of rows is -3; it must be a number from 0 to 24."},
        {"more rows than a table has", [](CustomTableRecord& r) { r.setTableRows(0, 30); },
         "The file is damaged: the number of rows is 30; it must be a number from 0 to 24."},
        {"count too large", [](CustomTableRecord& r) { r.setTableValues(7 * 2, 40000.0f); },
         "The file is damaged: Count 1, row 3 is 40000; it must be a number from -32768.5 to 32767.49."},
        {"a count past a 16-bit count", [](CustomTableRecord& r) { r.setTableCount2(20, -32769.0f); },
         "The file is damaged: Count 2, row 21 is -32769; it must be a number from -32768.5 to 32767.49."},
        {"not a number", [](CustomTableRecord& r) { r.setTableDecks(0, std::numeric_limits<float>::quiet_NaN()); },
         "The file is damaged: \"Set Decks\", row 1 is not a number; it must be a number from 0 to 8."},
    };
    for (const Case& c : cases) {
        CustomTableRecord rec = BigPlayerTable(p);
        c.damage(rec);
        const Status s = LoadBigPlayerTable(rec, p);
        EXPECT_FALSE(s) << c.what;
        EXPECT_EQ(s.message(), c.message) << c.what;
        EXPECT_TRUE(p == before) << c.what;
    }
    CustomTableRecord rec = BigPlayerTable(p);
    rec.setTableRows(0, 24);
    ASSERT_TRUE(LoadBigPlayerTable(rec, p));
    EXPECT_EQ(p.BigPlayerRows(), 24);
}

TEST_F(CustomTableFile, TrueCountTablesTravelForOneSeatAndFallBackToTheFilesOnlyTable)
{
    SimParamRecord p;
    StoreDefaultTrueCountTable(2, p);
    CustomTableRecord rec = TrueCountTable(p, 2);
    EXPECT_EQ(rec.TableRows(2), 10);
    EXPECT_EQ(rec.TableMode(2), 1);
    EXPECT_EQ(rec.TableDecks(7 * 4 + 2), 2.5f);
    EXPECT_EQ(rec.TableValues(7 * 9 + 2), 0.5f);
    for (size_t s : {0u, 1u, 3u, 4u, 5u, 6u})
        EXPECT_EQ(rec.TableRows(s), 0);

    // Loaded at seat 3: seat 2's table is the file's only one.
    SimParamRecord q;
    StoreDefaultTrueCountTable(5, q);
    ASSERT_TRUE(LoadTrueCountTable(rec, 3, q));
    EXPECT_EQ(q.CustomTCRows(3), 10);
    EXPECT_EQ(q.CustomTCMode(3), 1);
    EXPECT_EQ(q.CustomTCFactor(7 * 0 + 3), 12.0f);
    EXPECT_EQ(q.CustomTCRows(2), 0);
    EXPECT_EQ(q.CustomTCRows(5), 10); // other seats untouched

    // Two tables, none for the seat: refused.
    rec.setTableRows(4, 3);
    const SimParamRecord before = q;
    Status s = LoadTrueCountTable(rec, 6, q);
    EXPECT_EQ(s.message(), "The file holds tables of other seats but none for this seat.");
    EXPECT_TRUE(q == before);
    // The seat's own column wins over the others.
    ASSERT_TRUE(LoadTrueCountTable(rec, 4, q));
    EXPECT_EQ(q.CustomTCRows(4), 3);

    CustomTableRecord empty;
    s = LoadTrueCountTable(empty, 0, q);
    EXPECT_EQ(s.message(), "The file holds no custom true-count table.");
}

TEST_F(CustomTableFile, SetDecksNoShoeHoldsAreRefusedByBothLoaders)
{
    for (const float decks : {1e18f, -1e18f, -1.0f, 9.0f}) {
        SimParamRecord p;
        StoreDefaultTrueCountTable(0, p);
        StoreDefaultBigPlayerTable(p);
        const SimParamRecord before = p;
        CustomTableRecord tc = TrueCountTable(p, 0);
        tc.setTableDecks(7 * 2, decks);
        Status s = LoadTrueCountTable(tc, 0, p);
        EXPECT_EQ(s.message().rfind("The file is damaged: \"Set Decks\", Seat #1, row 3 is ", 0), 0u) << s.message();
        EXPECT_TRUE(s.message().ends_with("; it must be a number from 0 to 8.")) << s.message();
        CustomTableRecord bp = BigPlayerTable(p);
        bp.setTableDecks(7 * 5, decks);
        s = LoadBigPlayerTable(bp, p);
        EXPECT_EQ(s.message().rfind("The file is damaged: \"Set Decks\", row 6 is ", 0), 0u) << s.message();
        EXPECT_TRUE(p == before) << decks;
        // A row past the table is not read.
        tc = TrueCountTable(p, 0);
        tc.setTableDecks(7 * 12, decks);
        EXPECT_TRUE(LoadTrueCountTable(tc, 0, p)) << decks;
    }
}

// The kinds are told apart only by the window that loads them. A big-player table loaded as a
// true-count table gives its Set Decks, its Count 1 values as Multipliers (calculation type 0) and
// its row count; its Count 2 column is not read. True-count tables loaded as a big-player table
// give the first seat's Set Decks, its factors rounded half to even as Count 1, Count 2 of 0 and its
// row count; a file without a first-seat table holds no big-player table.
TEST_F(CustomTableFile, ATableOfTheOtherKindLoadsAsTheWindowReadsIt)
{
    SimParamRecord p;
    StoreDefaultBigPlayerTable(p);
    StoreDefaultTrueCountTable(0, p);
    StoreDefaultTrueCountTable(4, p);
    const CustomTableRecord bigPlayer = BigPlayerTable(p);
    ASSERT_NE(bigPlayer.TableCount2(0), 0.0f);
    for (int seat : {0, 4}) {
        SimParamRecord q;
        ASSERT_TRUE(LoadTrueCountTable(bigPlayer, seat, q, "team.ctc")) << seat;
        const auto s = static_cast<size_t>(seat);
        EXPECT_EQ(q.CustomTCRows(s), 6);
        EXPECT_EQ(q.CustomTCMode(s), 0);
        for (size_t r = 0; r < 6; ++r) {
            EXPECT_EQ(q.CustomTCDecks(7 * r + s), p.BigPlayerDecks(r)) << r;
            EXPECT_EQ(q.CustomTCFactor(7 * r + s), static_cast<float>(p.BigPlayerCol3(r))) << r;
        }
    }

    // The first seat's table, Divide, with a table of seat 5 beside it as ctc.def keeps them.
    CustomTableRecord counts = TrueCountTable(p, 0);
    const CustomTableRecord seat5 = TrueCountTable(p, 4);
    for (size_t r = 0; r < 24; ++r) {
        counts.setTableDecks(7 * r + 4, seat5.TableDecks(7 * r + 4));
        counts.setTableValues(7 * r + 4, seat5.TableValues(7 * r + 4));
    }
    counts.setTableRows(4, 10);
    counts.setTableMode(4, 1);
    SimParamRecord q;
    ASSERT_TRUE(LoadBigPlayerTable(counts, q, "count.cbp"));
    EXPECT_EQ(q.BigPlayerRows(), 10);
    const int16_t count1[] = {12, 10, 8, 6, 5, 4, 3, 2, 1, 0}; // 0.5 rounds to 0
    for (size_t r = 0; r < 10; ++r) {
        EXPECT_EQ(q.BigPlayerDecks(r), p.CustomTCDecks(7 * r)) << r;
        EXPECT_EQ(q.BigPlayerCol3(r), count1[r]) << r;
        EXPECT_EQ(q.BigPlayerCol4(r), 0) << r;
    }

    // A true-count file saved from seat 5 has nothing in the first seat's column.
    SimParamRecord untouched = q;
    const Status s = LoadBigPlayerTable(seat5, q, "five.cbp");
    EXPECT_EQ(s.message(), "The file five.cbp holds no big-player table.");
    EXPECT_TRUE(q == untouched);
}

// A calculation type other than Multiply (0) or Divide (1) is loaded as stored, at the seat being
// edited or from another seat's file, and saved again as it stands: the engines take every value
// but 1 as Multiply.
TEST_F(CustomTableFile, EveryCalculationTypeIsLoadedAsStored)
{
    SimParamRecord p;
    StoreDefaultTrueCountTable(2, p);
    for (const int16_t type : {int16_t{7}, int16_t{2}, int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{INT16_MAX}, int16_t{INT16_MIN}}) {
        SCOPED_TRACE(type);
        CustomTableRecord rec = TrueCountTable(p, 2);
        rec.setTableMode(2, type);
        for (int seat : {2, 5}) {
            SimParamRecord q;
            ASSERT_TRUE(LoadTrueCountTable(rec, seat, q, "count.ctc"));
            const auto s = static_cast<size_t>(seat);
            EXPECT_EQ(q.CustomTCMode(s), type);
            EXPECT_EQ(q.CustomTCRows(s), 10);
            EXPECT_EQ(q.CustomTCFactor(7 * 0 + s), 12.0f);
            EXPECT_EQ(TrueCountTable(q, seat).TableMode(s), type);
        }
    }
}

} // namespace
} // namespace kel
