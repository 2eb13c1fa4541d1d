/*
 * Drives WinLossLog against a real file in a temporary folder and checks the file's bytes, decoded
 * by Records as little-endian 32-bit totals. The fixture clears and makes a folder for each test
 * and removes it afterwards, so no test sees another's log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/winlosslog.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty list, and a tail of one to three bytes is dropped.
std::vector<int32_t> Records(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int32_t> out;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        out.push_back(static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                           static_cast<uint32_t>(bytes[i + 3]) << 24));
    return out;
}

class WinLossLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so tests run at the same time in separate
        // processes do not share a file.
        dir = fs::temp_directory_path() /
              ("kel_winlosslog_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "KLog.ZR";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file;
};

TEST_F(WinLossLogTest, WritesTheRunningTotalAcrossCallsAndClosesBetweenThem)
{
    std::ofstream(file) << "an older, longer log that must not survive";
    WinLossLog log;
    ASSERT_TRUE(log.Start(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    for (int32_t w : {10, -20, 15})
        log.Record(w);
    log.EndCall();
    EXPECT_FALSE(log.isOpen());
    // Totals, not single results: 10, then 10 - 20 = -10, then -10 + 15 = 5.
    EXPECT_EQ(Records(file), (std::vector<int32_t>{10, -10, 5}));

    log.Record(-45);  // the next call continues the file
    log.EndCall();
    EXPECT_EQ(Records(file), (std::vector<int32_t>{10, -10, 5, -40}));
    EXPECT_EQ(log.LogRemaining, kLogRounds - 4);
}

TEST_F(WinLossLogTest, StopsAfterAMillionRounds)
{
    WinLossLog log;
    ASSERT_TRUE(log.Start(file));
    // Even rounds win 20 and odd ones lose 10, so each pair adds 10 and the total ends at 5 *
    // kLogRounds. The ten extra rounds must leave no record.
    for (int32_t n = 0; n < kLogRounds + 10; ++n)
        log.Record(n % 2 ? -10 : 20);
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(log.LogRemaining, 0);
    log.EndCall();
    std::vector<int32_t> r = Records(file);
    ASSERT_EQ(r.size(), static_cast<size_t>(kLogRounds));
    EXPECT_EQ(r.back(), 5 * kLogRounds);
}

TEST_F(WinLossLogTest, TheLastRecordClosesTheLog)
{
    WinLossLog log;
    ASSERT_TRUE(log.Start(file));
    // Setting the counter to 1 reaches the limit without writing a full log: 7 uses up the last
    // place and 8 is dropped.
    log.LogRemaining = 1;
    log.Record(7);
    log.Record(8);
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(Records(file), (std::vector<int32_t>{7}));
}

TEST_F(WinLossLogTest, AStoppedLogWritesNothingAndAnUnwritableOneIsReported)
{
    WinLossLog log;
    log.Record(10);
    log.EndCall();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(log.Start(dir / "no_such_folder" / "KLog.ZR"));
    EXPECT_NE(log.error().find("KLog.ZR"), std::string::npos);
    EXPECT_EQ(log.LogRemaining, 0);
}

} // namespace
} // namespace kel
