/*
 * Checks the summary by true count that BuildTovek derives from a result set, and the file
 * WriteTovek puts it in. TwoCounts supplies results for a single seat, with figures small enough
 * to work out by hand. The same data serves to check the arithmetic, to find which seat is read,
 * and to recognise the record after it is read back from disk.
 */
#include "run/tovek.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "base/recordfile.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Two reached counts for seat s: true count +2 (program index 38) and -1 (program index 41).
std::unique_ptr<ResultSet> TwoCounts(int s)
{
    auto r = std::make_unique<ResultSet>();
    // Rounds are the sum of Result077 and Result084: 320 here and 680 at index 41, 1000 in all,
    // hence shares of 32 and 68 percent.
    r->Result077(38, s) = 300;
    r->Result084(38, s) = 20;
    r->Result083(38, s) = 1500;  // tenths
    r->Result089(38, s) = 5000;  // five times the initial bets
    r->Result086(38, s) = 40000; // squared results in tenths squared
    r->Result087(38, s) = 100;
    r->Result077(41, s) = 680;
    r->Result083(41, s) = -600;
    r->Result089(41, s) = 3400;
    return r;
}

TEST(TovekTest, FiguresByTrueCount)
{
    const auto r = TwoCounts(0);
    const TovekRecord t = BuildTovek(*r, SimParamRecord());
    const int plus2 = 42, minus1 = 39; // element = true count + 40
    EXPECT_FLOAT_EQ(t.HandShare(plus2), 32.0f);
    EXPECT_FLOAT_EQ(t.HandShare(minus1), 68.0f);
    EXPECT_FLOAT_EQ(t.Advantage(plus2), 15.0f);                              // 100 x 1500 / 10000
    EXPECT_FLOAT_EQ(t.Advantage(minus1), static_cast<float>(-60000.0 / 6800));
    // The root of 1.25 x 320 is 20, so the expected error is 6.25.
    EXPECT_FLOAT_EQ(t.StdError(plus2), static_cast<float>(100 * std::sqrt(1.25 * 320) / 320));
    EXPECT_FLOAT_EQ(t.StdDev(plus2), 2.0f);                                  // sqrt(40000 / 100 / 100)
    EXPECT_EQ(t.StdDev(minus1), 0.0f); // rounds, but no squares sampled
    // Also proves that the 79 counts never reached stay at zero rather than dividing by no rounds.
    float shares = 0;
    for (int j = 0; j <= 80; ++j) {
        shares += t.HandShare(j);
        if (j != plus2 && j != minus1) {
            ASSERT_EQ(t.HandShare(j), 0.0f);
            ASSERT_EQ(t.Advantage(j), 0.0f);
            ASSERT_EQ(t.StdError(j), 0.0f);
            ASSERT_EQ(t.StdDev(j), 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(shares, 100.0f);
}

// Type 0 reads the first seat whatever yourSeat says; the other types tried read yourSeat - 1, and
// 0 or 9 gives an empty summary.
TEST(TovekTest, SeatOfTheSummary)
{
    struct Case {
        int16_t simType;
        int16_t yourSeat;
        int seat; // -1: nothing
    };
    const Case cases[] = {{0, 5, 0}, {1, 3, 2}, {4, 7, 6}, {1, 0, -1}, {1, 9, -1}};
    for (const Case& c : cases) {
        SimParamRecord p;
        p.setSimType(c.simType);
        p.setYourSeat(c.yourSeat);
        // Only seat s holds results, so a share at +2 appears exactly when s is the seat that was
        // read.
        for (int s = 0; s < 7; ++s) {
            const TovekRecord t = BuildTovek(*TwoCounts(s), p);
            EXPECT_EQ(t.HandShare(42) != 0, s == c.seat) << c.simType << "/" << c.yourSeat << " seat " << s;
        }
    }
}

TEST(TovekTest, WriteReplacesRecordOneAndKeepsLaterBytes)
{
    const fs::path dir = fs::temp_directory_path() / "kel_tovek_test";
    // A failed ASSERT leaves the test before its own clean-up, so leftovers of an earlier run are
    // removed first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // The inner block closes the stream, so all 1300 bytes are in the file before WriteTovek
        // opens it.
        std::ofstream f(dir / "tovek.dat", std::ios::binary); // an older file in another case
        f << std::string(1296, 'x') << "tail";
    }
    ASSERT_TRUE(WriteTovek(dir, *TwoCounts(0), SimParamRecord()).ok());
    // A second write must replace the first 1296 bytes again, not append: the size stays 1300.
    ASSERT_TRUE(WriteTovek(dir, *TwoCounts(0), SimParamRecord()).ok());
    EXPECT_EQ(fs::file_size(dir / "tovek.dat"), 1300u);
    // Where file names ignore case both spellings exist but are one file, which is allowed; a
    // second, separate file is not.
    EXPECT_FALSE(fs::exists(dir / "TOVEK.DAT") && !fs::equivalent(dir / "TOVEK.DAT", dir / "tovek.dat"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "tovek.dat", bytes).ok());
    EXPECT_EQ(bytes.substr(1296), "tail");
    TovekRecord t;
    ASSERT_TRUE(ReadRecord(dir / "tovek.dat", 1, t).ok());
    EXPECT_FLOAT_EQ(t.HandShare(42), 32.0f);
    fs::remove_all(dir);
}

} // namespace
} // namespace kel
