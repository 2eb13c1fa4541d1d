#pragma once
// The efficiency calculator's figures: a point count's betting correlation, playing efficiency
// and insurance correlation, from its ten tags (ace, 2 .. 9, ten-valued) and fixed per-rank
// weights.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kel {
class StrategyRecord;
}

namespace kel::calc {

struct EfficiencyFigures {
    double betting = 0;  // shown in double precision
    float playing = 0;   // held as single precision
    float insurance = 0; // held as single precision
};

struct EfficiencyOutcome {
    std::optional<EfficiencyFigures> figures;
    std::string message; // for a message box titled kEfficiencyTitle
    int focusBox = 0;    // 1..10: the box to focus after a message
};

inline constexpr const char* kEfficiencyTitle = "Input Error";
inline constexpr const char* kNonNumericTag = "Non-numeric character found in point count table";
inline constexpr const char* kNoTags = "You must enter point count values in the table.";
// The tags' magnitudes the figures are worked out for: beyond them the sums lose the figures.
inline constexpr double kLargestTag = 1000000;
inline constexpr double kSmallestTag = 0.000001;
inline constexpr const char* kTagOutOfRange =
    "Point count values must lie between -1,000,000 and 1,000,000, and be 0 or at least 0.000001 either way.";

// The three figures of the tags typed into the ten boxes.
EfficiencyOutcome CalculateEfficiency(const std::array<std::string, 10>& boxes);
// The same from numbers.
std::optional<EfficiencyFigures> EfficiencyOf(const std::array<double, 10>& tags);

// A figure as the result panels show it ("##.000": .970, -.024, 12.346).
std::string EfficiencyText(double v);

// The boxes' texts for a strategy's count: each rank's value as the engines count it (a red/black
// count's ranks at the mean of their two tags, so Red 7's seven reads 0.5).
std::array<std::string, 10> TagTexts(const StrategyRecord& strat);

} // namespace kel::calc
