#pragma once
// A configured engine for round tests: six decks, one player, peek under aces and tens, double
// any two cards and after splits, split to four hands, flat bets of one unit; a total-dependent
// basic strategy written straight into the cell tables. Tests change rules and tables, then play
// single rounds on a stacked shoe or whole calls.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "base/recordfile.h"
#include "config_fixture.h"
#include "engine/roundloop.h"
#include "records/betstrategy.h"
#include "records/strategy.h"

namespace kel::test {

inline constexpr int16_t kAlways = -9999;
inline constexpr int16_t kNever = 9999;

// Cell of hand value t against up card u (1 = ace) in set 0.
inline int Cell(int up, int t) { return 30 * (up - 1) + t; }

// Basic strategy for six decks, dealer stands on soft 17, doubling after splits.
inline void WriteBasicStrategy(SetupTables& t, bool h17 = false)
{
    for (int u = 1; u <= 10; ++u) {
        const bool low = u >= 2 && u <= 6;
        auto set = [&](std::array<int16_t, kPlayCells>& table, int cell, bool yes) {
            table[static_cast<size_t>(Cell(u, cell))] = yes ? kAlways : kNever;
        };
        for (int h = 2; h <= 29; ++h) {
            bool stand = h >= 17 || (h >= 13 && low) || (h == 12 && u >= 4 && u <= 6);
            set(t.HardHitTable, h, stand);
            set(t.HardHitPlainTable, h, stand);
            bool dbl = (h == 11 && (u != 1 || h17)) || (h == 10 && u >= 2 && u <= 9) || (h == 9 && u >= 3 && u <= 6);
            set(t.HardDoubleTable, h, dbl);
            set(t.SurrenderTable, h, false);
        }
        // Soft hands by the value with the ace as 1: A-x is x + 1.
        for (int h = 2; h <= 11; ++h) {
            const int x = h - 1;
            bool stand = x >= 8 || (x == 7 && (low || u == 7 || u == 8));
            if (x == 7 && u == 2 && h17)
                stand = true;
            set(t.SoftHitTable, h, stand);
            bool dbl = (x == 7 && u >= 3 && u <= 6) || (x == 6 && u >= 3 && u <= 6) || ((x == 4 || x == 5) && u >= 4 && u <= 6) ||
                       ((x == 2 || x == 3) && u >= 5 && u <= 6);
            set(t.SoftDoubleTable, h, dbl);
        }
        for (int p = 1; p <= 10; ++p) {
            bool split = p == 1 || p == 8 || (p == 9 && ((u >= 2 && u <= 6) || u == 8 || u == 9)) || (p == 7 && u >= 2 && u <= 7) ||
                         (p == 6 && low) || (p == 4 && (u == 5 || u == 6)) || ((p == 2 || p == 3) && u >= 2 && u <= 7);
            set(t.SplitTable, p, split);
        }
    }
}

class RoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = std::make_unique<ZrG>();
        z->InitSeeded(7);
        z->Path = cfg.Path();
        cfg.sp.setI16(3532, 5);   // any hard hand may double
        cfg.sp.setI16(3534, 2);   // any soft hand
        cfg.sp.setI16(3536, 2);   // on two cards only
        cfg.sp.setByte(1147, 6);  // six decks
        cfg.sp.setByte(1155, 1);  // double after split
        cfg.sp.setByte(1164, 1);  // the dealer peeks under aces and tens
        cfg.ss.setI16(560, 101);  // playing strategy
        cfg.ss.setI16(994, 1);    // betting strategy
        ASSERT_TRUE(WriteRecord(cfg.dir / "RUZ101.dat", 1, StrategyRecord{}).ok());
        ASSERT_TRUE(WriteRecord(cfg.dir / "RUZ5.dat", 1, StrategyRecord{}).ok());
        ASSERT_TRUE(WriteRecord(cfg.dir / "sambet1.zr", 1, BetStrategyRecord{}).ok());
    }

    // Writes the configuration, sets up the engine and writes basic strategy and flat bets.
    // Its name hides GoogleTest's Setup(), which is there only to stop a fixture that misspells
    // SetUp from compiling; the tests call this one by name.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"
    void Setup(bool h17 = false)
    {
        cfg.Write();
        ASSERT_TRUE(z->NewSim("conf")) << z->LastError();
        WriteBasicStrategy(z->tables, h17);
        for (auto& v : z->tables.WonBetTable)
            v = 1;
        for (auto& v : z->tables.LostBetTable)
            v = 1;
    }
#pragma GCC diagnostic pop

    // A loop ready to play rounds (the call and block starts done).
    RoundLoop& Loop()
    {
        loop = std::make_unique<RoundLoop>(*z);
        loop->BeginCall();
        loop->BeginBlock(1);
        return *loop;
    }

    // Lays the cards on top of a fresh shoe and plays one round from them.
    void PlayStacked(std::initializer_list<int> cards)
    {
        std::vector<int16_t> v(cards.begin(), cards.end());
        loop->StackShoe(v.data(), static_cast<int>(v.size()));
        loop->PlayRound();
    }

    ConfigFolder cfg;
    std::unique_ptr<ZrG> z;
    std::unique_ptr<RoundLoop> loop;
};

} // namespace kel::test
