#pragma once
// Tables in blocks: the floating-advantage tables (types 101 and 102), which show the viewed
// seat's results by deck section and by count step above the counting system's pivot, and the
// counting-by-inference tables (types 103 and 104), which show by dealer up card the average
// count of the first two cards of unbusted player hands, and how the hands and the units bet
// spread over the cells.
//
// Floating advantage: eight sections of twelve rows from row 2, a title row ("Cards 1-52") and
// the steps 10 down to 0. The section arrays Result099..Result106 are indexed (section 0..7,
// step 0..10, seat). Inference: three blocks of eleven rows (titles in rows 2, 13 and 24:
// "Count", "Hand Distribution", "Bet Distribution"), up card Ace..10 below each title; the
// inference arrays have no seat.
#include <string>

#include "stats/renderer.h"

namespace kel {

namespace section_type {
inline constexpr int FloatingAdvantage = 101;
inline constexpr int FloatingAdvantagePercentages = 102;
inline constexpr int InferenceHandLength = 103;
inline constexpr int InferenceDraw = 104;
} // namespace section_type

inline constexpr int kDeckSections = 8;
inline constexpr int kCountSteps = 11;

// The title of deck section s (0..7) from the sections' first cards.
std::string SectionTitle(int s, const StatsConfig& config);
// The grid row of count step n (0..10) in deck section s.
constexpr int SectionStepRow(int s, int n) { return 12 * s + 13 - n; }

void BuildFloatingAdvantage(const StatsInput& in, StatsDisplay& d);            // 101
void BuildFloatingAdvantagePercentages(const StatsInput& in, StatsDisplay& d); // 102
void BuildInference(const StatsInput& in, StatsDisplay& d);                    // 103, 104

} // namespace kel
