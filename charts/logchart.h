#pragma once
// The win/loss log viewer's figures: checking the block size and block number typed by the
// user, reading KLog.ZR (one signed 32-bit little-endian running total per round, tenths of a
// unit, 1,000,000 records) and reducing it to the rows of a hi-lo chart.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/status.h"
#include "charts/chartplan.h"
#include "records/simparam.h"

namespace kel {

inline constexpr int64_t kLogRecords = 1'000'000;
inline constexpr int64_t kLogBytes = 4 * kLogRecords;
// The title of the log chart's value axis.
inline constexpr const char* kLogValueAxisTitle = "Won/Lost (units)";

struct LogFields {
    std::string message;    // empty when the fields are accepted
    bool rewritten = false; // the texts below replace the typed ones
    std::string sizeText, numberText;
    int64_t blockSize = 0, blockNumber = 0;
};

// Checks the two fields in the viewer's order: numeric, whole numbers (halves to even), block
// size and number at least 1, block number times block size at most 1,000,000. A number too large
// for a whole number of the viewer is refused as too large.
LogFields CheckLogFields(const std::string& sizeText, const std::string& numberText);

// The most one round can win or lose, in tenths of a unit: the engine bets at most 200 units, and
// a round pays per unit of the bet its hands (at most eight, each doubled at most once), the
// insurance and the dealer's errors, well under 1,000 tenths together, and its card bonuses and
// blackjack payoff, 26 payoffs of at most 32,767 tenths each (their fields are 16-bit).
inline constexpr int64_t kLogMostPerRound = int64_t{200} * (26 * 32767 + 1000);
// The most one round of the run set up by `run` can win or lose, in tenths of a unit: the
// engine's largest bet, 200 units, times what a round pays per unit of it: every hand the run may
// split to, doubled, won with each card bonus the run pays and a dealer's error on top, and the
// run's blackjack payoff and insurance.
int64_t LogMostPerRound(const SimParamRecord& run);

// Reads the whole log. A missing file gives "No valid log file found."; reading never creates the
// file. A file that is not exactly 1,000,000 records long, or whose running total moves between
// two records (or to the first) by more than `mostPerRound` (the run's, when the run that wrote
// the log is known), gives the same words followed by what is wrong with it, naming the file.
Status ReadWinLossLog(const std::filesystem::path& file, std::vector<int32_t>& records,
                      int64_t mostPerRound = kLogMostPerRound);

// The value the chart shows for a record: the running total in units (the record divided by 10),
// the same figure the viewer's table gives.
double ChartedLogValue(int32_t record);

struct LogRow {
    int64_t first = 0, last = 0; // records covered (counted from 1), as far as the log holds them
    double low = 0, high = 0;    // charted values (units)
    int32_t lowest = 0, highest = 0; // the records themselves (tenths of a unit)
    bool empty = true;           // the block lies beyond the log's records
    int64_t block = 0;           // the block's number (the first row is the block number entered)
};

// Rows of the chart: min(round(4,000,000 / S), 100) blocks of S records from block N on; a row
// reads only records the log holds.
std::vector<LogRow> LogRows(std::span<const int32_t> records, int64_t blockSize, int64_t blockNumber);

struct MinMax {
    int64_t min = 0, max = 0;
    int64_t first = 0, last = 0; // positions covered (counted from 0)
};
// The running total reduced to `columns` columns (one per pixel), each the minimum and maximum
// of its share of the records, so a line drawn through them misses no extreme.
std::vector<MinMax> DecimateMinMax(std::span<const int32_t> values, int columns);

// The texts of a row of the viewer's table: block number `block`, first and last round, lowest
// and highest total in units with one decimal; an empty row shows only its place.
std::vector<std::string> LogTableCells(const LogRow& row, int block);

// The title of the overview of the whole log of `rounds` rounds, the number's digits grouped.
std::string LogOverviewTitle(int64_t rounds);

// The hi-lo chart of the rows in the house look, with its own title at the top left; its value
// axis names the unit of the running total.
ChartSpec LogChartSpec(const std::vector<LogRow>& rows, const LookInputs& look);

} // namespace kel
