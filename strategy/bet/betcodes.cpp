#include "strategy/bet/betcodes.h"

#include <cstdint>
#include <cstdlib>

#include "base/boxnumber.h"
#include "base/vbnum.h"

namespace kel::bet {

namespace {

constexpr int kMaxUnits = 200;
constexpr int kMaxHands = 7;
constexpr const char* kHalf = "\xC2\xBD"; // the one-half sign

// A part of a typed code as a whole number; false when it is no number. Values stay doubles so a
// number of any size is judged, never wrapped.
bool WholePart(std::string_view text, double& value)
{
    if (!CellNumber(text, value))
        return false;
    value = RoundHalfEven(value);
    return true;
}

} // namespace

bool CellNumber(std::string_view text, double& value)
{
    // Read as every box reads a number (base/boxnumber.h).
    if (!IsBoxNumeric(text))
        return false;
    value = BoxVal(text);
    return true;
}

std::string ShowX(int code)
{
    if (code >= 1000)
        return std::to_string(CodeHands(code)) + "x" + std::to_string(CodeUnits(code));
    return std::to_string(code);
}

int SplitX(std::string_view text)
{
    const size_t x = text.find_first_of("xX");
    double hands = 1, units = 0;
    if (x != std::string_view::npos) {
        if (!WholePart(text.substr(0, x), hands) || !WholePart(text.substr(x + 1), units))
            return 0;
    } else {
        double v = 0;
        if (!CellNumber(text, v))
            return 0;
        if (v > kMaxUnits)
            return -1;
        units = RoundHalfEven(v);
    }
    // A hand or a unit below one is no bet: refused like unreadable text.
    if (hands < 1 || units < 1)
        return 0;
    if (hands * units > kMaxUnits)
        return -1;
    if (hands > kMaxHands)
        return 0;
    return (static_cast<int>(hands) - 1) * 1000 + static_cast<int>(units);
}

std::string CStr3(int v, bool halfPoints)
{
    if (!halfPoints || v % 2 == 0)
        return std::to_string(halfPoints ? v / 2 : v);
    if (v == -1)
        return std::string("-") + kHalf;
    if (v == 1)
        return std::string("+") + kHalf;
    return std::to_string(v / 2) + kHalf;
}

int LevelCode(long long hands, long long units)
{
    const long long code = (hands - 1) * 1000 + units;
    return code < 0 || code > INT16_MAX ? 0 : static_cast<int>(code);
}

} // namespace kel::bet
