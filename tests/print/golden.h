#pragma once
// Golden text files of the report tests: compared line for line; with KELVANE_UPDATE_GOLDENS set
// in the environment the file is written instead (and the test says so).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace kel::test {

inline ::testing::AssertionResult MatchesGolden(const std::string& actual, const std::string& name)
{
    const std::string path = std::string(KELVANE_TEST_DIR) + "/golden/" + name;
    if (std::getenv("KELVANE_UPDATE_GOLDENS")) {
        std::ofstream(path, std::ios::binary) << actual;
        return ::testing::AssertionFailure() << "golden " << name << " written";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure() << "golden " << path << " is missing";
    std::stringstream s;
    s << in.rdbuf();
    const std::string expected = s.str();
    if (expected == actual)
        return ::testing::AssertionSuccess();
    std::istringstream a(actual), e(expected);
    std::string la, le;
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(a, la)), ge = static_cast<bool>(std::getline(e, le));
        if (!ga && !ge)
            break;
        if (!ga || !ge || la != le)
            return ::testing::AssertionFailure() << name << " differs at line " << line << ":\n  expected: " << le
                                                 << "\n  actual:   " << la;
    }
    return ::testing::AssertionFailure() << name << " differs";
}

} // namespace kel::test
