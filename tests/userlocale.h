#pragma once
// Runs a stretch of a test as the program runs under a locale: start-up leaves the C library's
// numbers following the environment's locale (tests/processlocale.h) and takes the user's
// regional settings for what the boxes show and read (CurrentFormatLocale) from the same locale.
#include <string>
#include <string_view>

#include "base/format.h"
#include "tests/processlocale.h"

namespace kel::test {

// The decimal sign, digit grouping and currency form of the locales the tests name, as the system
// gives them (a decimal comma with a point for grouping, a decimal comma with a narrow no-break
// space; the euro behind the amount after a no-break space).
inline FormatLocale NumberLocale(std::string_view name)
{
    FormatLocale f = FormatLocale::EnglishUS();
    if (name.substr(0, 2) == "de") {
        f.decimalPoint = ",";
        f.groupSeparator = ".";
        f.currencyPositive = "{}\xC2\xA0\xE2\x82\xAC";
        f.currencyNegative = "-{}\xC2\xA0\xE2\x82\xAC";
    } else if (name.substr(0, 2) == "fr") {
        f.decimalPoint = ",";
        f.groupSeparator = "\xE2\x80\xAF";
        f.currencyPositive = "{}\xC2\xA0\xE2\x82\xAC";
        f.currencyNegative = "({}\xC2\xA0\xE2\x82\xAC)";
    }
    return f;
}

class UserLocale {
public:
    explicit UserLocale(const char* name) : process_(name), before_(CurrentFormatLocale())
    {
        SetCurrentFormatLocale(NumberLocale(name));
    }
    ~UserLocale() { SetCurrentFormatLocale(before_); }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

private:
    ProcessLocale process_;
    FormatLocale before_;
};

} // namespace kel::test
