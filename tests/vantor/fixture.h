#pragma once
// Fixture games for the Vantor tests and a scratch folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "vantor/calcframe.h"
#include "vantor/game.h"

namespace kel::test {

// A folder of the running test's own, removed with the fixture.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() / ("kel_vantor_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~ScratchFolder() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Header of a set that included every rule set and every deck count, without a lowest count
// tracked (table row 0 is true count -1 or lower).
inline VantorHeaderFields AllIncluded()
{
    VantorHeaderFields h;
    for (int d : {1, 2, 4, 6, 8}) {
        h.decks[static_cast<size_t>(d)] = -1;
        h.players[static_cast<size_t>(d)] = 1;
    }
    h.layoutMark = 79;
    h.roundsM = 50;
    return h;
}

// The viewer as the calculation meets it, on a six-deck game: shuffle point two depth cells
// deep (128 of 26..130 cards behind), 100 hands an hour, a unit of 10 with chips of 5, a
// bankroll of 10,000 (1,000 units).
inline VantorViewState SixDeckView(const VantorGame& game)
{
    VantorViewState s;
    SizeVantorGrids(s, game);
    s.deckCount = 6;
    s.deckChoice = 1;
    s.ruleChoice = 0;
    s.XP(vantorxp::ShufflePoint) = {128, 26, 130};
    s.XP(vantorxp::Entry) = {1, -1, 9};
    s.XP(vantorxp::HandsPerHour) = {100, 10, 600};
    s.XP(vantorxp::MinBet) = {10, 1, 25000};
    s.XP(vantorxp::MinChip) = {5, 1, 500};
    s.bankroll = 10000;
    return s;
}

} // namespace kel::test
