/*
 * Turns two typed fields and the raw bytes of a running-total log into checked numbers, block
 * extremes, table texts and a hi-lo chart. CheckLogFields yields the block size and number that
 * LogRows takes, and ReadWinLossLog fills the records that LogRows and DecimateMinMax reduce.
 * LogMostPerRound can supply a tighter limit for the reader's damage check. A LogRow holds its
 * extremes both in tenths and in units, so the table and the chart show the same figures. The
 * functions share no state beyond what is passed between them.
 */
#include "charts/logchart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/recordfile.h"
#include "base/vbnum.h"

namespace kel {

namespace {
// Each failure of ReadWinLossLog begins with these words; whatever is known about the cause
// follows them.
constexpr const char* kNoLog = "No valid log file found.";
constexpr const char* kNotNumeric = "Nonnumeric character";
constexpr const char* kTooHigh = "Block number too high for block size";
constexpr const char* kNotPositive = "Block size and block number must be whole numbers of at least 1.";
constexpr const char* kSizeTooLarge = "Block size too large: the log holds 1,000,000 rounds.";
} // namespace

// An empty message means accepted, so test it before using the numbers. Text that is not numeric
// or does not fit 32 bits leaves rewritten false and the typed texts as they were; a number that
// fits but is refused still comes back rewritten.
LogFields CheckLogFields(const std::string& sizeText, const std::string& numberText)
{
    LogFields f;
    f.sizeText = sizeText;
    f.numberText = numberText;
    // Read as every box reads a number (base/boxnumber.h).
    if (!IsBoxNumeric(sizeText) || !IsBoxNumeric(numberText)) {
        f.message = kNotNumeric;
        return f;
    }
    const double sizeValue = BoxVal(sizeText), numberValue = BoxVal(numberText);
    // Halves go to the even neighbour, so "2.5" becomes 2 and "0.5" becomes 0, which is then
    // refused as below 1.
    const std::optional<int32_t> size = CLng(sizeValue);
    const std::optional<int32_t> number = CLng(numberValue);
    // The size is judged first. Size 3e9 is reported as too large, size 10 with number 3e9 as a
    // block number too high, and size -3e9 with number 3e9 as not positive.
    if (!size || !number) {
        // Beyond a whole number's range: a positive size or number is too large (the log holds
        // far fewer rounds), a negative one is below 1.
        if (!size && sizeValue > 0)
            f.message = kSizeTooLarge;
        else if (!number && numberValue > 0 && size)
            f.message = kTooHigh;
        else
            f.message = kNotPositive;
        return f;
    }
    f.rewritten = true;
    f.blockSize = *size;
    f.blockNumber = *number;
    f.sizeText = std::to_string(*size);
    f.numberText = std::to_string(*number);
    // The sign test comes first because two negative numbers have a positive product. The product
    // is formed in double since it can exceed 32 bits: size 1,000 with number 1,000 just passes,
    // number 1,001 does not.
    if (*size < 1 || *number < 1)
        f.message = kNotPositive;
    else if (static_cast<double>(*number) * static_cast<double>(*size) > static_cast<double>(kLogRecords))
        f.message = kTooHigh;
    return f;
}

// An upper bound, not an expected result. With four hands, no card bonuses and the standard
// blackjack payoff it is 200 * (4 * 40 + 15 + 10) = 37,000 tenths, or 3,700 units.
int64_t LogMostPerRound(const SimParamRecord& run)
{
    constexpr int64_t kMostBet = 200, kCardBonuses = 14, kBlackjackPays = 15;
    // A count outside 1 to 8 is pulled into that range, so a bad record can neither zero the limit
    // nor inflate it.
    const int64_t hands = std::clamp<int64_t>(run.SplitHands(), 1, 8);
    int64_t bonuses = 0;
    for (size_t k = 0; k < kCardBonuses; ++k)
        if (run.PayoffSwitch(k) != 0)
            bonuses += std::abs(static_cast<int64_t>(run.BonusPay(k)));
    // Only a switch of exactly -1 takes the run's own payoff; otherwise 15 tenths per unit, the
    // usual 3 to 2, is assumed.
    const int64_t blackjack =
        run.PayoffSwitch(kBlackjackPays) == -1 ? std::abs(static_cast<int64_t>(run.BonusPay(kBlackjackPays))) : 15;
    // Per hand: doubled and won (20) and a dealer's error paying it again (20), with its bonuses.
    return kMostBet * (hands * (40 + bonuses) + blackjack + 10);
}

// The vector is emptied first and filled only on success, so after an error it holds no records.
Status ReadWinLossLog(const std::filesystem::path& file, std::vector<int32_t>& records, int64_t mostPerRound)
{
    records.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Status::Error(kNoLog);
    const std::string name = file.filename().string();
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return Status::Error(std::string(kNoLog) + " " + name + " cannot be read: " + ec.message() + ".");
    // Testing the size before reading keeps a file of the wrong length from being loaded at all.
    if (size != static_cast<uintmax_t>(kLogBytes))
        return Status::Error(std::string(kNoLog) + " " + name + " holds " +
                             Format(static_cast<double>(size), "#,##0") +
                             " bytes; a complete log holds 1,000,000 rounds of 4 bytes, 4,000,000 bytes.");
    std::string bytes;
    // The length is tested again because the file may change between the two calls, and the
    // decoding below needs all 4,000,000 bytes.
    if (Status s = ReadWholeFile(file, bytes); !s || bytes.size() != static_cast<size_t>(kLogBytes))
        return Status::Error(std::string(kNoLog) + " " + name + " cannot be read.");
    std::vector<int32_t> read(static_cast<size_t>(kLogRecords));
    // Unsigned bytes keep the shifts free of sign extension: 9C FF FF FF becomes -100, that is
    // -10.0 units.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t n = 0; n < read.size(); ++n, p += 4)
        read[n] = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                       static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    // Each record is the running total after its round: no two may lie further apart than one
    // round can win or lose (the first lies that far from nothing at all).
    int64_t before = 0;
    for (size_t n = 0; n < read.size(); ++n) {
        // Taken in 64 bits, as the difference of two 32-bit totals can overflow. With a limit of
        // 37,000, going from 1,000 to 39,000 is a step of 38,000 and is refused.
        const int64_t step = static_cast<int64_t>(read[n]) - before;
        if (step > mostPerRound || step < -mostPerRound)
            return Status::Error(std::string(kNoLog) + " " + name + " is damaged: its running total moves by " +
                                 Format(static_cast<double>(step) / 10.0, "#,##0.0") + " units in round " +
                                 Format(static_cast<double>(n + 1), "#,##0") +
                                 ", more than one round can win or lose.");
        before = read[n];
    }
    records = std::move(read);
    return Status::Ok();
}

double ChartedLogValue(int32_t record) { return static_cast<double>(record) / 10.0; }

// Blocks past the log's end still get a row, marked empty. Size 300,000 from block 4 gives 13
// rows: the first covers rounds 900,001 to 1,000,000, cut short by the log's end, and the other 12
// are empty.
std::vector<LogRow> LogRows(std::span<const int32_t> records, int64_t blockSize, int64_t blockNumber)
{
    std::vector<LogRow> rows;
    if (blockSize < 1 || blockNumber < 1)
        return rows;
    const int64_t k = std::min<int64_t>(static_cast<int64_t>(RoundHalfEven(static_cast<double>(kLogBytes) / static_cast<double>(blockSize))), 100);
    const int64_t held = static_cast<int64_t>(records.size());
    int64_t next = (blockNumber - 1) * blockSize + 1; // first record of the row, counted from 1
    for (int64_t r = 0; r < k; ++r, next += blockSize) {
        LogRow row;
        row.block = blockNumber + r;
        row.first = next;
        row.last = std::min(next + blockSize - 1, held);
        if (row.first <= held) {
            row.empty = false;
            // Starting from the block's first record, not from 0, keeps a block of positive totals
            // from reporting a low of 0.
            row.lowest = row.highest = records[static_cast<size_t>(row.first - 1)];
            for (int64_t n = row.first; n <= row.last; ++n) {
                const int32_t v = records[static_cast<size_t>(n - 1)];
                row.lowest = std::min(row.lowest, v);
                row.highest = std::max(row.highest, v);
            }
            row.low = ChartedLogValue(row.lowest);
            row.high = ChartedLogValue(row.highest);
        }
        rows.push_back(row);
    }
    return rows;
}

namespace {

std::string Rounds(int64_t n) { return Format(static_cast<double>(n), "#,##0"); }

} // namespace

std::vector<std::string> LogTableCells(const LogRow& row, int block)
{
    auto units = [](int32_t tenths) { return Format(ChartedLogValue(tenths), "#,##0.0"); };
    if (row.empty)
        return {std::to_string(block), std::to_string(row.first), "", "", ""};
    return {std::to_string(block), std::to_string(row.first), std::to_string(row.last), units(row.lowest), units(row.highest)};
}

std::string LogOverviewTitle(int64_t rounds) { return "Running Total (units) over " + Rounds(rounds) + " rounds"; }

// Integer bounds split the values without gap or overlap: 10 values in 3 columns cover positions 0
// to 2, 3 to 5 and 6 to 9.
std::vector<MinMax> DecimateMinMax(std::span<const int32_t> values, int columns)
{
    std::vector<MinMax> out;
    const int64_t n = static_cast<int64_t>(values.size());
    if (n == 0 || columns < 1)
        return out;
    // With no more columns than values, each column covers at least one value, so reading its
    // first is valid.
    const int64_t cols = std::min<int64_t>(columns, n);
    for (int64_t c = 0; c < cols; ++c) {
        MinMax m;
        m.first = c * n / cols;
        m.last = (c + 1) * n / cols - 1;
        m.min = m.max = values[static_cast<size_t>(m.first)];
        for (int64_t i = m.first + 1; i <= m.last; ++i) {
            m.min = std::min<int64_t>(m.min, values[static_cast<size_t>(i)]);
            m.max = std::max<int64_t>(m.max, values[static_cast<size_t>(i)]);
        }
        out.push_back(m);
    }
    return out;
}

ChartSpec LogChartSpec(const std::vector<LogRow>& rows, const LookInputs& lookIn)
{
    ChartSpec spec;
    // The default look comes first; the colours set further down would otherwise be overwritten.
    spec.look = DefaultLook(lookIn);
    if (lookIn.flat)
        spec.view = View3D{90, 0};
    spec.type = ChartType::HiLo2D;
    spec.setSeries(2);
    spec.series[0].label = "Won/Lost";
    spec.series[0].penWidth = 3;
    spec.valueAxis.title = kLogValueAxisTitle;
    // The rows carry no labels.
    for (const LogRow& row : rows) {
        // The row is added before the empty test, so an empty block keeps its place on the axis.
        const int r = spec.addRow("");
        if (row.empty)
            continue;
        spec.set(r, 0, row.low);
        spec.set(r, 1, row.high);
    }
    spec.title = std::string(13, ' ') + "Bankroll Log" + std::string(14, ' ');
    spec.look.titleText = chart_colour::White;
    spec.titlePlace = TitlePlace::TopLeft;
    if (lookIn.flat)
        spec.look.legendText = chart_colour::Black;
    return spec;
}

} // namespace kel
