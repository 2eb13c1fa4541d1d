// The flat bet the round loops place without sizing: only when no cell a round can read and no
// code could give another bet.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/setup_tables.h"

namespace kel {
namespace {

struct FlatCase {
    const char* name;
    std::function<void(SetupTables&)> edit;
    int32_t expected;
};

TEST(FlatBetCell, OnlyWhenNothingCanChangeTheBet)
{
    const FlatCase cases[] = {
        {"every cell one unit", [](SetupTables&) {}, 1},
        {"every cell three units", [](SetupTables& t) { t.WonBetTable.fill(3), t.LostBetTable.fill(3); }, 3},
        {"a won cell differs", [](SetupTables& t) { t.WonBetTable[BetCell(21, 7)] = 2; }, 0},
        {"a lost cell of row 200 differs", [](SetupTables& t) { t.LostBetTable[BetCell(0, kBetRows - 1)] = 2; }, 0},
        {"a heat column differs", [](SetupTables& t) { t.BetColumns = 66, t.WonBetTable[BetCell(40, 3)] = 2; }, 0},
        {"a column no round reads differs", [](SetupTables& t) { t.WonBetTable[BetCell(40, 3)] = 2; }, 1},
        {"a tie keeps the last bet", [](SetupTables& t) { t.LastHandOptions[1] = 2; }, 0},
        {"a split keeps it, last-hand table off", [](SetupTables& t) { t.LastHandOptions[3] = 2; }, 1},
        {"a split keeps it, last-hand table on",
         [](SetupTables& t) { t.LastHandOptions[3] = 2, t.LastHandTableInUse = -1; }, 0},
        {"no units", [](SetupTables& t) { t.WonBetTable.fill(0), t.LostBetTable.fill(0); }, 0},
    };
    for (const FlatCase& c : cases) {
        auto t = std::make_unique<SetupTables>();
        t->BetColumns = 22;
        t->WonBetTable.fill(1);
        t->LostBetTable.fill(1);
        t->LastHandOptions = {-1, 0, 3, 3, 3, 3, 3, 3};
        c.edit(*t);
        EXPECT_EQ(FlatBetCell(*t), c.expected) << c.name;
    }
}

} // namespace
} // namespace kel
