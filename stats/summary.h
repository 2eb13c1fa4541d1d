#pragma once
// The Summary table (table type 0): one row per seat with hands, money per hour, units won,
// advantage and its standard error, and the risk columns: standard deviations per round, hour,
// 100 rounds and shoe, and the performance figures DI, SCORE and N0.
#include <array>
#include <optional>
#include <string>

#include "records/results.h"
#include "stats/statsinput.h"
#include "stats/tablemodel.h"

namespace kel {

inline constexpr int kSummaryCols = 17;
inline constexpr int kSummaryRows = 9; // two heading rows, then seats 1..7

// The risk figures of one seat. Absent parts could not be computed (no rounds per hour, no
// deviation data).
struct RiskFigures {
    double sigmaHand = 0;                // per round played, units
    std::optional<double> sigmaHour;     // per hour
    double sigma100 = 0;                 // per 100 rounds played
    double sigmaShoe = 0;                // per shoe
    // The performance figures are per round dealt, with w = units won per round dealt and
    // s = sqrt(squared results / rounds dealt): a seat sitting out rounds spends them too.
    std::optional<double> di;            // 1000 x w / s
    std::optional<double> score;         // DI squared, negative for a losing seat
    std::optional<double> n0;            // rounds dealt to overcome one standard deviation: (s / w)^2
};

// The risk figures of a row of the results (a player), or none when it has none to show yet (no
// rounds played, no shoe finished).
std::optional<RiskFigures> SummaryRisk(const ResultSet& results, const StatsConfig& config, int seat);

// The Summary as shown in the seat summary grid. In the all-seats view one row "All" holds the
// seats' figures added together.
TableModel BuildSummary(const ResultSet& results, const StatsConfig& config, SeatView view,
                        const StatsFormatContext& fmt);

// Hands played over the seats the Summary shows.
double SummaryHands(const ResultSet& results, const StatsConfig& config);

// The run's totals for the progress grid: "Rounds: ", "Hands: ", "Shoes: ", "Hours: ".
std::array<std::string, 4> TotalsLines(const ResultSet& results, double hands,
                                       const FormatLocale& locale);

} // namespace kel
