// The ranges the checks of Start Sim and Start Gen apply, at both edges: the value at each edge
// passes and one past it is refused.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "run/startsim.h"

namespace kel {
namespace {

// Team play's five entry percentages: each a whole number of 16 bits, together exactly 100.
TEST(StartSimEdges, TeamPlayEntries)
{
    const std::string kSum = "When using Team Play, the Number of Rounds to entry must total 100%";
    struct Case {
        std::array<std::string, 5> cells;
        std::string refusal; // "" starts
    };
    const Case cases[] = {
        {{"20", "20", "20", "20", "20"}, ""},
        {{"20", "20", "20", "20", "19"}, kSum},
        {{"20", "20", "20", "20", "21"}, kSum},
        {{"32767", "-32667", "", "", ""}, ""},
        {{"-32768", "32767", "101", "", ""}, ""},
        {{"32768", "-32668", "", "", ""}, "Team Play: \"32768\" is out of range for the rounds to entry."},
        {{"-32769", "32767", "102", "", ""}, "Team Play: \"-32769\" is out of range for the rounds to entry."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells[0] + " " + c.cells[1] + " " + c.cells[4]);
        auto param = std::make_unique<SimParamRecord>();
        const StartSimDecision d = CheckStartSim({-1, c.cells, true, false}, *param);
        EXPECT_EQ(d.step, c.refusal.empty() ? StartSimStep::Simulate : StartSimStep::Refused);
        EXPECT_EQ(d.message, c.refusal);
    }
}

// A composition-dependent row's player total: 6..11 for Hard DD, 11..17 for Hard H/S.
TEST(StartGenEdges, CompositionDependentTotals)
{
    enum { HardDD = 1, HardHS = 6 };
    struct Case {
        int decision;
        std::array<int16_t, 5> cards;
        bool passes;
    };
    const Case cases[] = {
        {HardDD, {2, 4}, true},  {HardDD, {5, 6}, true},  {HardDD, {2, 3}, false}, {HardDD, {6, 6}, false},
        {HardHS, {5, 6}, true},  {HardHS, {10, 7}, true}, {HardHS, {5, 5}, false}, {HardHS, {10, 8}, false},
        {HardHS, {2, 3, 6}, true}, {HardHS, {10, 2, 5}, true}, {HardHS, {10, 2, 6}, false},
    };
    for (const Case& c : cases) {
        int total = 0;
        for (int16_t card : c.cards)
            total += card;
        SCOPED_TRACE((c.decision == HardDD ? "Hard DD " : "Hard H/S ") + std::to_string(total));
        auto param = std::make_unique<SimParamRecord>();
        param->setCDHandCount(1);
        param->setCDDealer(0, 5);
        param->setCDKind(0, static_cast<int16_t>(c.decision));
        for (size_t k = 0; k < 5; ++k)
            param->setCDCards(k * 18, c.cards[k]);
        EXPECT_EQ(CheckCompDependentRows(*param),
                  c.passes ? std::string()
                           : std::string("Row 1: Player cards out of range for ") +
                                 (c.decision == HardDD ? "Hard DD." : "Hard H/S."));
    }
}

} // namespace
} // namespace kel
