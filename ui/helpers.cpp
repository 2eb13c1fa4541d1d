/*
 * Independent computations for the windows, which share no state and get their input as arguments.
 * Bad input gives a plain fallback value, such as 0, an empty name or a single run, and
 * MultiSimCount can also explain the refusal in a text.
 */
#include "ui/helpers.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel {

bool FileExists(const std::filesystem::path& path)
{
    std::error_code ec;
    // Some platforms let a folder be opened as a stream, so the open test below would not rule it
    // out by itself.
    if (std::filesystem::is_directory(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

Point CenterFormPos(int screenLeft, int screenTop, int screenWidth, int screenHeight,
                    int windowWidth, int windowHeight, Point current, bool maximised)
{
    if (maximised)
        return current;
    // Halves are whole-number divisions: a window 800 wide on a screen 1920 wide starting at 0
    // gets x = 960 - 400 = 560. A window larger than the screen area gets a corner outside it.
    return {screenLeft + screenWidth / 2 - windowWidth / 2, screenTop + screenHeight / 2 - windowHeight / 2};
}

const char* MultiSimRuleName(int code)
{
    static const char* const kNames[] = {"OFF", "Players", "Shuffle Point/Cards", "Rounds/Shoe",
                                         "Min Bet", "Max Bet in Units", "Max Spread",
                                         "Play Errors/Hour", "Bet Errors/Hour", "DAS", "H17", "LS"};
    return code >= 0 && code < 12 ? kNames[code] : "";
}

int16_t MultiSimCount(const SimParamRecord& param, std::string* problem)
{
    // Each varied rule multiplies the count, since its values are combined with those of the other
    // rules. With nothing varied the count stays 1.
    long long count = 1;
    for (size_t i = 0; i < 4; ++i) {
        const int code = param.MultiSimRule(i);
        // A code the expansion does not know varies nothing, so it adds no runs either.
        if (code == 0 || code > 11)
            continue;
        // These rules are only off or on, so they double the runs and their from, to and step are
        // not read.
        if (code == 9 || code == 10 || code == 11) {
            count *= 2;
        } else {
            const long long span = static_cast<long long>(param.MultiSimTo(i)) - param.MultiSimFrom(i);
            // A range that is empty or runs backwards varies nothing; it is passed over before its
            // step is checked, so a bad step there is no error.
            if (span <= 0)
                continue;
            const int step = param.MultiSimStep(i);
            if (step <= 0) {
                if (problem)
                    *problem = std::string("The MultiSim step of ") + MultiSimRuleName(code) +
                               " must be greater than 0.";
                return 1;
            }
            // Both ends count: 2 to 8 by 3 has span 6 and gives 6 / 3 + 1 = 3 runs. A remainder is
            // dropped, so 2 to 9 by 3 also gives 3.
            count *= span / step + 1;
        }
        // Tested after each factor, so the product is still small when the next one is multiplied
        // in and the final cast to 16 bits loses nothing.
        if (count > INT16_MAX) {
            if (problem)
                *problem = "The MultiSim set has more than 32767 runs. Use larger steps or fewer "
                           "varied rules.";
            return 1;
        }
    }
    if (problem)
        problem->clear();
    return static_cast<int16_t>(count);
}

float ParsePct(std::string_view text)
{
    // This has to come first, because back() must not be called on an empty text.
    if (text.empty())
        return 0;
    const bool pct = text.back() == '%';
    const std::string_view number = pct ? text.substr(0, text.size() - 1) : text;
    if (!IsNumeric(number))
        return 0;
    return static_cast<float>(Val(number));
}

std::string SpinRangeText(std::string label, long long min, long long max, long long typed)
{
    while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
        label.pop_back();
    label.erase(0, label.find_first_not_of(' '));
    if (label.empty())
        label = "This box";
    return label + " takes whole numbers from " + std::to_string(min) + " to " + std::to_string(max) + "; " +
           std::to_string(typed) + " was not taken.";
}

double NormalCdf(double x)
{
    const double a = std::fabs(x);
    // So far out the tail is too small to matter, and the result is set to exactly 1 or 0.
    if (a > 37)
        return x > 0 ? 1.0 : 0.0;
    const double e = std::exp(-a * a / 2);
    // q is the upper tail beyond |x|: a ratio of two polynomials near the centre, a continued
    // fraction worked from the inside out further away. At 0 the ratio is 220.2 / 440.4, or 0.5.
    double q;
    if (a < 7.071) {
        const double p = ((((((0.0352624965998911 * a + 0.700383064443688) * a + 6.37396220353165) * a +
                              33.912866078383) * a + 112.079291497871) * a + 221.213596169931) * a +
                          220.206867912376);
        const double d = (((((((0.0883883476483185 * a + 1.75566716318264) * a + 16.064177579207) * a +
                               86.7807322029461) * a + 296.564248779674) * a + 637.333633378831) * a +
                            793.826512519948) * a + 440.413735824752);
        q = e * p / d;
    } else {
        double t = a + 0.65;
        t = a + 4 / t;
        t = a + 3 / t;
        t = a + 2 / t;
        t = a + 1 / t;
        q = e / 2.506628274631 / t;
    }
    // The curve is symmetric, so the tail itself is the answer for a negative x and its complement
    // for the others.
    return x >= 0 ? 1 - q : q;
}

} // namespace kel
