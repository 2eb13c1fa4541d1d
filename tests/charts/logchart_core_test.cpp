// The win/loss log viewer's figures: the field checks, reading KLog.ZR, the rows of the hi-lo
// chart and the reduction of the running total to one lowest and highest value per column.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "charts/logchart.h"
#include "base/vbnum.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

TEST(LogFields, ChecksInOrder)
{
    struct Case {
        const char* size;
        const char* number;
        const char* message;
        const char* sizeAfter;
        const char* numberAfter;
    } cases[] = {
        {"1000", "1", "", "1000", "1"},
        {"1e3", "1", "", "1000", "1"},
        {"12.5", "1", "", "12", "1"},
        {"1000.4", "2.5", "", "1000", "2"},
        {"1000", "3.5", "", "1000", "4"},
        {"abc", "1", "Nonnumeric character", "abc", "1"},
        {"1000", "x1", "Nonnumeric character", "1000", "x1"},
        {"1000", "1000", "", "1000", "1000"},                              // exactly 1,000,000
        {"1000", "1001", "Block number too high for block size", "1000", "1001"},
        {"0", "5", "Block size and block number must be whole numbers of at least 1.", "0", "5"},
        {"100", "-2", "Block size and block number must be whole numbers of at least 1.", "100", "-2"},
        // Beyond a whole number's range: too large, or below 1 when negative.
        {"1e12", "1", "Block size too large: the log holds 1,000,000 rounds.", "1e12", "1"},
        {"99999999999", "1", "Block size too large: the log holds 1,000,000 rounds.", "99999999999", "1"},
        {"1000", "99999999999", "Block number too high for block size", "1000", "99999999999"},
        {"-99999999999", "1", "Block size and block number must be whole numbers of at least 1.", "-99999999999", "1"},
    };
    for (const Case& c : cases) {
        const LogFields f = CheckLogFields(c.size, c.number);
        EXPECT_EQ(f.message, c.message) << c.size << " " << c.number;
        EXPECT_EQ(f.sizeText, c.sizeAfter) << c.size;
        EXPECT_EQ(f.numberText, c.numberAfter) << c.number;
    }
}

TEST(LogFile, OnlyACompleteLogIsReadAndNothingIsCreated)
{
    const fs::path dir = fs::temp_directory_path() / "kel_logchart_file_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "KLog.ZR";
    std::vector<int32_t> records;
    EXPECT_EQ(ReadWinLossLog(log, records).message(), "No valid log file found.");
    EXPECT_FALSE(fs::exists(log));

    std::vector<char> bytes(static_cast<size_t>(kLogBytes) - 4, 0);
    std::ofstream(log, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_FALSE(ReadWinLossLog(log, records).ok()); // one round short

    bytes.resize(static_cast<size_t>(kLogBytes));
    // Record 1 is -13 (little-endian), the last record 1,000,000.
    const int32_t first = -13, last = 1'000'000;
    std::memcpy(bytes.data(), &first, 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &last, 4);
    std::ofstream(log, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(ReadWinLossLog(log, records).ok());
    ASSERT_EQ(records.size(), 1'000'000u);
    EXPECT_EQ(records.front(), -13);
    EXPECT_EQ(records.back(), 1'000'000);
    fs::remove_all(dir);
}

// Each record is the total after its round: a step no round can make, or a log of another length,
// is refused by the file's name and nothing is read. Each row puts one record into an even log.
TEST(LogFile, AStepNoRoundCanMakeIsRefused)
{
    const fs::path dir = fs::temp_directory_path() / "kel_logchart_steps_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "KLog.ZR";
    const struct {
        const char* what;
        size_t record; // counted from 0
        int64_t value;
        const char* problem; // "" when the log is read
    } cases[] = {
        {"the most a round wins, first", 0, kLogMostPerRound, ""},
        {"the most a round loses, last", 999'999, -kLogMostPerRound, ""},
        {"a first round past it", 0, kLogMostPerRound + 1, "moves by 17,058,840.1 units in round 1,"},
        {"a loss past it", 500'000, -kLogMostPerRound - 1, "in round 500,001,"},
        {"the largest total", 7, INT32_MAX, "in round 8,"},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> values(1'000'000, 0);
        values[c.record] = static_cast<int32_t>(c.value);
        std::ofstream(log, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(4 * values.size()));
        std::vector<int32_t> records{1};
        const Status s = ReadWinLossLog(log, records);
        if (*c.problem == 0) {
            EXPECT_TRUE(s.ok()) << c.what << ": " << s.message();
            EXPECT_EQ(records[c.record], c.value) << c.what;
            continue;
        }
        EXPECT_EQ(s.message().rfind("No valid log file found. KLog.ZR is damaged: ", 0), 0u) << c.what << ": " << s.message();
        EXPECT_NE(s.message().find(c.problem), std::string::npos) << c.what << ": " << s.message();
        EXPECT_TRUE(records.empty()) << c.what;
    }
    std::ofstream(log, std::ios::binary | std::ios::trunc) << std::string(2'000'000, '\0');
    std::vector<int32_t> records;
    EXPECT_EQ(ReadWinLossLog(log, records).message(),
              "No valid log file found. KLog.ZR holds 2,000,000 bytes; a complete log holds 1,000,000 rounds of 4 bytes, "
              "4,000,000 bytes.");
    fs::remove_all(dir);
}

// The most a round of a run can win or lose follows its set-up: the hands it splits to, the card
// bonuses it pays and its blackjack payoff; a log read for that run is held to it.
TEST(LogFile, TheRunsLargestRoundBoundsEachStep)
{
    SimParamRecord run;
    run.setSplitHands(4);
    EXPECT_EQ(LogMostPerRound(run), 200 * (4 * 40 + 15 + 10)); // 3 to 2 when "Blackjack pays" is off
    run.setPayoffSwitch(15, -1);
    run.setBonusPay(15, 20); // blackjack pays 2 to 1
    run.setPayoffSwitch(2, -1);
    run.setBonusPay(2, 500); // one card bonus paying 50 to 1
    run.setBonusPay(3, 30000); // switched off: not paid
    EXPECT_EQ(LogMostPerRound(run), 200 * (4 * (40 + 500) + 20 + 10));
    run.setSplitHands(99);
    EXPECT_EQ(LogMostPerRound(run), 200 * (8 * (40 + 500) + 20 + 10)); // the engine plays at most 8 hands
    run.setSplitHands(0);
    EXPECT_EQ(LogMostPerRound(run), 200 * (1 * (40 + 500) + 20 + 10));

    const fs::path dir = fs::temp_directory_path() / "kel_logchart_runbound_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path log = dir / "KLog.ZR";
    const int64_t most = LogMostPerRound(run);
    for (int64_t step : {most, -most, most + 1, -most - 1, int64_t{100'000'000}}) {
        std::vector<int32_t> values(1'000'000, 0);
        values[1000] = static_cast<int32_t>(step);
        std::ofstream(log, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(values.data()), static_cast<std::streamsize>(4 * values.size()));
        std::vector<int32_t> records;
        const Status s = ReadWinLossLog(log, records, most);
        EXPECT_EQ(s.ok(), std::abs(step) <= most) << step << ": " << s.message();
        EXPECT_TRUE(ReadWinLossLog(log, records).ok()) << "within what any run can make: " << step;
    }
    fs::remove_all(dir);
}

TEST(LogRows, ChartedValuesAndRowCounts)
{
    // Records are tenths of a unit; the chart plots units.
    EXPECT_DOUBLE_EQ(ChartedLogValue(12), 1.2);
    EXPECT_DOUBLE_EQ(ChartedLogValue(-13), -1.3);
    EXPECT_DOUBLE_EQ(ChartedLogValue(-730), -73.0);

    std::vector<int32_t> log(static_cast<size_t>(kLogRecords));
    for (size_t n = 0; n < log.size(); ++n)
        log[n] = static_cast<int32_t>(n % 1000) * 10; // record n+1 charted as n % 1000 units
    struct Case {
        int64_t size, number;
        size_t rows;
        size_t filled;
    } cases[] = {{1000, 1, 100, 100}, {10000, 1, 100, 100}, {50000, 1, 80, 20}, {1000000, 1, 4, 1}, {1000, 1000, 100, 1}};
    for (const Case& c : cases) {
        const auto rows = LogRows(log, c.size, c.number);
        ASSERT_EQ(rows.size(), c.rows) << c.size;
        const size_t filled = static_cast<size_t>(std::count_if(rows.begin(), rows.end(), [](const LogRow& r) { return !r.empty; }));
        // Rows beyond the log's records read nothing.
        EXPECT_EQ(filled, c.filled) << c.size << " " << c.number;
        EXPECT_EQ(rows.front().first, (c.number - 1) * c.size + 1);
        for (const LogRow& r : rows)
            EXPECT_LE(r.last, kLogRecords);
    }
    const auto rows = LogRows(log, 1000, 1);
    EXPECT_EQ(rows[0].first, 1);
    EXPECT_EQ(rows[0].last, 1000);
    EXPECT_DOUBLE_EQ(rows[0].low, 0);
    EXPECT_DOUBLE_EQ(rows[0].high, 999);
    EXPECT_EQ(rows[99].last, 100000);
    EXPECT_TRUE(LogRows(log, 0, 1).empty());
    EXPECT_TRUE(LogRows(log, 10, -1).empty());

    const ChartSpec spec = LogChartSpec(rows, LookInputs{});
    EXPECT_EQ(spec.type, ChartType::HiLo2D);
    EXPECT_EQ(spec.title, std::string(13, ' ') + "Bankroll Log" + std::string(14, ' '));
    EXPECT_EQ(spec.rows(), 100);
    EXPECT_EQ(spec.series[0].label, "Won/Lost");
    EXPECT_EQ(spec.series[0].penWidth, 3);
    EXPECT_DOUBLE_EQ(spec.value(0, 1), 999);
}

// A small log whose blocks are known: the chart and the table give the same lowest and highest
// total of every block, in units.
TEST(LogRows, ChartAndTableAgreeInUnits)
{
    // Three blocks of 4 rounds; totals in tenths of a unit.
    const std::vector<int32_t> log = {-100, -730, 380, 5,   // block 1: -73.0 .. 38.0
                                      12,   -13,  0,   7,   // block 2: -1.3 .. 1.2
                                      480,  1540, 999, 1000}; // block 3: 48.0 .. 154.0
    const auto rows = LogRows(log, 4, 1);
    ASSERT_EQ(rows.size(), 100u); // the row count does not depend on the log's length
    const ChartSpec spec = LogChartSpec(rows, LookInputs{});
    struct Case {
        int row;
        const char* low;
        const char* high;
        double chartLow, chartHigh;
    } cases[] = {{0, "-73.0", "38.0", -73.0, 38.0}, {1, "-1.3", "1.2", -1.3, 1.2}, {2, "48.0", "154.0", 48.0, 154.0}};
    for (const Case& c : cases) {
        const std::vector<std::string> cells = LogTableCells(rows[static_cast<size_t>(c.row)], c.row + 1);
        ASSERT_EQ(cells.size(), 5u);
        EXPECT_EQ(cells[0], std::to_string(c.row + 1));
        EXPECT_EQ(cells[1], std::to_string(4 * c.row + 1));
        EXPECT_EQ(cells[2], std::to_string(4 * c.row + 4));
        EXPECT_EQ(cells[3], c.low) << "row " << c.row;
        EXPECT_EQ(cells[4], c.high) << "row " << c.row;
        EXPECT_DOUBLE_EQ(spec.value(c.row, 0), c.chartLow) << "row " << c.row;
        EXPECT_DOUBLE_EQ(spec.value(c.row, 1), c.chartHigh) << "row " << c.row;
        EXPECT_DOUBLE_EQ(spec.value(c.row, 0), Val(cells[3]));
        EXPECT_DOUBLE_EQ(spec.value(c.row, 1), Val(cells[4]));
    }
    // A block beyond the log: an empty table row and no bar.
    EXPECT_EQ(LogTableCells(rows[3], 4), (std::vector<std::string>{"4", "13", "", "", ""}));
    EXPECT_FALSE(spec.hasValue(3, 0));
}

TEST(LogDecimation, KeepsTheExtremesOfEveryColumn)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int32_t> step(-40, 40);
    std::vector<int32_t> walk(123457);
    int32_t total = 0;
    for (int32_t& v : walk)
        v = total += step(gen);
    for (int columns : {1, 7, 640, 1920, 200000}) {
        const auto cols = DecimateMinMax(walk, columns);
        ASSERT_EQ(cols.size(), std::min<size_t>(static_cast<size_t>(columns), walk.size()));
        int64_t next = 0;
        for (const MinMax& m : cols) {
            ASSERT_EQ(m.first, next); // the columns cover every value once
            const auto [lo, hi] = std::minmax_element(walk.begin() + m.first, walk.begin() + m.last + 1);
            EXPECT_EQ(m.min, *lo);
            EXPECT_EQ(m.max, *hi);
            next = m.last + 1;
        }
        EXPECT_EQ(next, static_cast<int64_t>(walk.size()));
        // The extremes of the whole walk survive.
        EXPECT_EQ(std::min_element(cols.begin(), cols.end(), [](auto& a, auto& b) { return a.min < b.min; })->min,
                  *std::min_element(walk.begin(), walk.end()));
    }
    EXPECT_TRUE(DecimateMinMax({}, 10).empty());
}

} // namespace
} // namespace kel
