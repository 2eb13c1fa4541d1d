// The standard engine against published blackjack figures and the project's own calculator:
// the house edge of basic strategy in a six-deck shoe game, and the exact frequency of a player
// blackjack off the top. Tolerances are several standard errors of the simulated rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "base/cnum.h"
#include "bench/engine_configs.h"
#include "engine/zrg.h"
#include "tools/bjcalc/bjcalc.h"

namespace kel {
namespace {

namespace cfg = benchcfg;

class PublishedFigures : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("kelvane_published_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::unique_ptr<ZrG> Engine(const cfg::EngineConfig& config, uint64_t seed)
    {
        Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir_, "published", config);
        EXPECT_TRUE(st.ok()) << st.message();
        auto z = std::make_unique<ZrG>();
        z->Path = dir_.string() + "/";
        z->InitSeeded(seed);
        EXPECT_TRUE(z->NewSim("published")) << z->LastError();
        return z;
    }

    std::filesystem::path dir_;
};

// Sums over the calls of a run, as the program adds them up.
struct Totals {
    double rounds = 0, result = 0, initialBets = 0, blackjacks = 0;
    void Add(const ZrG& z)
    {
        for (int t = 0; t <= 80; ++t) {
            rounds += z.zxsttccntocc(t);
            result += z.zxsttccnttwl(t);
            initialBets += z.zxsttccnttubI(t);
            blackjacks += z.zxsttccntpbj(t);
        }
    }
};

// Six decks dealt to 75 %, dealer stands on soft 17, double any two cards and after a split,
// split to four hands, no resplit of aces, no surrender, peek, 3:2, flat bets, basic strategy by
// the hand's total. Published off the top: about -0.40 %; dealing to a cut card costs a little
// more (the cut-card effect, a few hundredths of a percent at this penetration).
TEST_F(PublishedFigures, SixDeckBasicStrategyHouseEdge)
{
    bjcalc::Rules rules;
    rules.decks = 6;
    rules.dealerHitsSoft17 = false;
    rules.doubleAfterSplit = true;
    rules.maxSplitHands = 4;
    rules.resplitAces = false;
    rules.lateSurrender = false;
    rules.blackjackPays = 1.5;
    const double offTheTop = 100.0 * bjcalc::Calculator(rules).ExpectedValue();
    EXPECT_NEAR(offTheTop, -0.40, 0.03);

    auto z = Engine(cfg::FlatBasic(), 1234567);
    constexpr int kCalls = 100;  // 100 million rounds: a standard error of about 0.012 %
    Totals sum;
    for (int call = 0; call < kCalls; ++call) {
        z->DoSim();
        ASSERT_EQ(z->Rounds, 1000000);
        sum.Add(*z);
    }
    ASSERT_EQ(sum.rounds, 1e8);
    EXPECT_EQ(sum.initialBets, sum.rounds);  // flat bets of one unit
    const double edge = 100.0 * sum.result / (10.0 * sum.initialBets);
    const double se = 100.0 * 1.15 / std::sqrt(sum.rounds);
    RecordProperty("simulated_edge_percent", CFormat("%f", edge));
    RecordProperty("calculator_edge_percent", CFormat("%f", offTheTop));
    constexpr double kCutCardEffect = 0.05;  // at most, at 75 % penetration
    EXPECT_GT(edge, offTheTop - kCutCardEffect - 4 * se) << "simulated " << edge << " %, calculator " << offTheTop;
    EXPECT_LT(edge, offTheTop + 4 * se) << "simulated " << edge << " %, calculator " << offTheTop;
    EXPECT_GT(edge, -0.45 - 4 * se);
    EXPECT_LT(edge, -0.40 + 4 * se);
}

// One round per shoe deals every round off the top of a freshly shuffled six-deck shoe: a player
// blackjack comes 2 x 24 x 96 / (312 x 311) = 4.749 % of the rounds.
TEST_F(PublishedFigures, BlackjacksOffTheTop)
{
    cfg::EngineConfig config = cfg::FlatBasic();
    config.roundsPerShoe = 1;
    auto z = Engine(config, 7654321);
    constexpr int kCalls = 20;
    Totals sum;
    for (int call = 0; call < kCalls; ++call) {
        z->DoSim();
        sum.Add(*z);
        EXPECT_EQ(z->xnumshuffle, z->Rounds);  // a fresh shoe for every round
    }
    const double p = 2.0 * 24 * 96 / (312.0 * 311.0);
    EXPECT_NEAR(p, 0.04749, 0.000005);
    const double se = std::sqrt(p * (1 - p) / sum.rounds);
    RecordProperty("blackjacks_percent", std::to_string(100.0 * sum.blackjacks / sum.rounds));
    EXPECT_NEAR(sum.blackjacks / sum.rounds, p, 4 * se);
}

} // namespace
} // namespace kel
