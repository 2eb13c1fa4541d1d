#pragma once
// Small shared computations the windows call: file test, window centring, MultiSim run count,
// percentage parsing, the refusal of a number out of a box's range and the cumulative normal
// distribution.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/simparam.h"

namespace kel {

// True when `path` names a file that can be opened for reading. A folder, a missing file or a
// file without read rights counts as missing.
bool FileExists(const std::filesystem::path& path);

// Top-left corner that centres a window of the given size on a screen area; a maximised window
// stays where it is.
struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};
Point CenterFormPos(int screenLeft, int screenTop, int screenWidth, int screenHeight,
                    int windowWidth, int windowHeight, Point current, bool maximised);

// MultiSim rule codes and their names, 0..11.
const char* MultiSimRuleName(int code);

// The number of runs of the MultiSim set described in the configuration, at least 1. A varied
// range with a step of 0 or less, or a set of more runs than a 16-bit count holds, cannot be run:
// the result is then 1 and `problem` (when given) receives the message for the user.
int16_t MultiSimCount(const SimParamRecord& param, std::string* problem = nullptr);

// A number that may carry a trailing "%" (which does not divide by 100); 0 for an empty or
// non-numeric text.
float ParsePct(std::string_view text);

// The refusal of a number typed outside a box's range: "Percentage of pile takes whole numbers
// from 1 to 98; 150 was not taken." The label is trimmed of blanks and a closing colon; a label
// without text is "This box".
std::string SpinRangeText(std::string label, long long min, long long max, long long typed);

// The cumulative standard normal distribution.
double NormalCdf(double x);

} // namespace kel
