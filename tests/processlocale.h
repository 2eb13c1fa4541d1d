#pragma once
// Runs a stretch of a test with the C library under a locale, as the library is in a program
// started under that locale's environment (Qt applications call setlocale(LC_ALL, "") at start-up,
// so strtod and printf follow LANG and LC_ALL). The install step generates the locales the tests
// name; one that cannot be set fails the test rather than passing it unchecked.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

namespace kel::test {

class ProcessLocale {
public:
    explicit ProcessLocale(const char* name)
    {
        const char* before = std::setlocale(LC_ALL, nullptr);
        before_ = before ? before : "C";
        const bool set = std::setlocale(LC_ALL, name) != nullptr;
        EXPECT_TRUE(set) << "the locale " << name << " is not installed (scripts/install-deps.sh makes it)";
    }
    ~ProcessLocale() { std::setlocale(LC_ALL, before_.c_str()); }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

private:
    std::string before_;
};

// The locales whose numbers the tests compare: the C library's own, a decimal comma with a point
// for grouping, and a decimal comma with a space for grouping.
inline constexpr const char* kNumberLocales[] = {"C.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"};

} // namespace kel::test
