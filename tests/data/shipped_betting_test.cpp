// The built-in betting strategies as the program and the engine read them: each passes the
// betting window's checks and bets as its caption says.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/catalogue.h"
#include "records/betramps.h"
#include "records/betstrategy.h"

namespace fs = std::filesystem;
using namespace kel;

namespace {

const fs::path kShipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";

BetStrategyRecord Read(int n)
{
    BetStrategyRecord rec;
    const Status st = ReadBetStrategy(kShipped, n, rec);
    EXPECT_TRUE(st.ok()) << n << ": " << st.message();
    return rec;
}

// Last bets the tables can lead to, from the first round (1 unit) and the round after a shuffle.
std::set<int> ReachableRows(const BetStrategyRecord& r)
{
    std::set<int> rows{1, r.ShuffleHands() * r.ShuffleBet()};
    for (int pass = 0; pass < 10; ++pass)
        for (int row : std::set<int>(rows))
            for (int c = r.LowestColumn(); c <= r.HighestColumn(); ++c)
                for (int code : {r.WonTable(row, c), r.LostTable(row, c)})
                    rows.insert(BetCodeTotal(code));
    return rows;
}

// The checks the betting window makes before it stores a strategy, plus the ranges its controls
// keep; an empty text when all pass.
std::string Check(const BetStrategyRecord& r)
{
    const int start = r.LowestLevel(), end = r.EndLevel();
    if (start < -50 || end > 50 || start > end || end - start > 21)
        return "count range";
    if (r.ShuffleBet() < 1 || r.ShuffleHands() < 1 || r.ShuffleBet() * r.ShuffleHands() > 50)
        return "shuffle bet";
    if (r.MultiHandIncrement() < -5 || r.MultiHandIncrement() > 5)
        return "multi-hand increment";
    if (r.IsBasic()) {
        for (int c = r.LowestColumn(); c <= r.HighestColumn(); ++c) {
            const int units = r.BasicUnits(c), hands = r.BasicHands(c);
            if (units < 1)
                return "Must bet at least one unit without using an advanced strategy.";
            if (hands < 1)
                return "Must play at least one hand without using an advanced strategy. Fill in the Hands column.";
            if (hands * units > 200)
                return "Cannot bet more than 200 units in one round.";
        }
    } else {
        for (int row : ReachableRows(r)) {
            if (row < 1 || row > 200)
                return "unreachable row " + std::to_string(row);
            for (int c = r.LowestColumn(); c <= r.HighestColumn(); ++c)
                for (int code : {r.WonTable(row, c), r.LostTable(row, c)})
                    if (code < 1000 && code < 1)
                        return "Cannot bet less than one unit.";
        }
    }
    const int s = r.StartPlayMode(), e = r.StopPlayMode();
    const int sv = r.StartPlayValue(), ev = r.StopPlayValue();
    if (s == 0 && e != 0)
        return "If Start Play is set to OFF then Stop Play must be set to OFF.";
    if (s != 0 && e == 0)
        return "If Stop Play is set to OFF then Start Play must be set to OFF.";
    if (s == 1 && e == 1)
        return "Start Play and Stop Play cannot both be set to SHUFFLE.";
    if ((s == 4 && e == 3) || (s == 3 && e == 4))
        return "Start Play and Stop Play cannot bet set to different Count methods (RC vs. TC.)";
    if (s == 3 && e == 3 && ev >= sv)
        return "Stop Play must be set to a lower RC than Start Play.";
    if (s == 4 && e == 4 && ev >= sv)
        return "Stop Play must be set to a lower TC than Start Play.";
    if (s == 2 && e == 2 && ev <= sv)
        return "Start Play must be set to a lower Hand Number than Stop Play.";
    return "";
}

// The bet after a round of `lastBet` units that was won or lost, at count `count`.
int Bet(const BetStrategyRecord& r, int lastBet, bool won, int count)
{
    const int c = r.CountColumn(count);
    return won ? r.WonTable(lastBet, c) : r.LostTable(lastBet, c);
}

} // namespace

TEST(ShippedBetting, EveryBuiltInStrategyReadsAndPassesTheChecks)
{
    ASSERT_EQ(catalogue::BettingStrategies().size(), 8u);
    for (const auto& e : catalogue::BettingStrategies()) {
        SCOPED_TRACE(e.number);
        const BetStrategyRecord r = Read(e.number);
        EXPECT_EQ(r.StratName(), e.caption);
        EXPECT_EQ(r.TablesConverted(), -1);   // current table layout: reading changes nothing
        BetStrategyRecord again = r;
        InitBetRamps(again);
        EXPECT_TRUE(again == r);
        EXPECT_EQ(Check(r), "");
        EXPECT_EQ(r.MultiDepth(), 0);
        // Every reachable last bet has a bet at every count.
        for (int row : ReachableRows(r))
            for (int count = -60; count <= 60; count += 5)
                for (bool won : {true, false})
                    EXPECT_GT(Bet(r, row, won, count), 0) << "row " << row << " count " << count;
    }
}

TEST(ShippedBetting, RampsBetAsTheCaptionsSay)
{
    struct Case {
        int number;
        int count;
        int code;   // bet after a won round of one unit
    } cases[] = {
        {30006, -10, 1}, {30006, 10, 1},
        {30000, -5, 1}, {30000, 1, 1}, {30000, 2, 2}, {30000, 3, 4}, {30000, 4, 6}, {30000, 12, 6},
        {30002, 0, 1}, {30002, 1, 1001}, {30002, 4, 1004},                  // 2 hands from +1
        {30003, 2, 2}, {30003, 4, 6},
        {30004, 0, 1}, {30004, 4, 5},
        {30007, -3, 1}, {30007, 0, 1}, {30007, 5, 6}, {30007, 9, 10}, {30007, 20, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Bet(Read(c.number), 1, true, c.count), c.code) << c.number << " at " << c.count;
    EXPECT_EQ(Read(30002).MaxHands(), 2);
    EXPECT_EQ(Read(30000).MaxHands(), 1);
}

TEST(ShippedBetting, CoverProgressionAndBackcounting)
{
    // Heavy cover: never raises after a loss, and moves one step of the ramp at a time.
    const BetStrategyRecord cover = Read(30001);
    EXPECT_EQ(Bet(cover, 1, false, 4), 1);
    EXPECT_EQ(Bet(cover, 1, true, 4), 2);
    EXPECT_EQ(Bet(cover, 6, true, -3), 6);    // no decrease after a win
    EXPECT_EQ(Bet(cover, 6, false, -3), 4);   // after a loss one step down
    EXPECT_EQ(cover.LastHandTable(6), BetStrategyRecord::kLastBet);   // same bet after a push
    // Progression: 1, 2, 3, 5 on wins, back to 1 after a loss or the fifth step.
    const BetStrategyRecord prog = Read(30005);
    EXPECT_EQ(prog.IsBasic(), 0);
    const int wins[][2] = {{1, 2}, {2, 3}, {3, 5}, {5, 1}};
    for (const auto& w : wins) {
        EXPECT_EQ(Bet(prog, w[0], true, 0), w[1]);
        EXPECT_EQ(Bet(prog, w[0], false, 7), 1);
    }
    // Wong in at +2: sits in at a true count of +2, out at -1.
    const BetStrategyRecord wong = Read(30003);
    EXPECT_EQ(wong.StartPlayMode(), 4);
    EXPECT_EQ(wong.StartPlayValue(), 2);
    EXPECT_EQ(wong.StopPlayMode(), 4);
    EXPECT_LT(wong.StopPlayValue(), wong.StartPlayValue());
    EXPECT_NE(Read(30004).RunningCount(), 0);   // depth charging bets on the running count
}
