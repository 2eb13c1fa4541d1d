// Statistical checks of the round loop: the swap shuffle over the shared position table gives the
// same true-count frequencies as a plain Fisher-Yates shuffle of the whole shoe, and flat-bet
// basic strategy loses what the published figures say.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "round_fixture.h"

namespace kel {
namespace {

constexpr int kBatches = 20;
constexpr int kBatchRounds = 100000;

using Frequencies = std::array<double, kTrueCountCells>;

class ShuffleStatsTest : public test::RoundTest {
protected:
    void SetUpHiLo()
    {
        Setup();
        static constexpr int kHiLo[11] = {0, -1, 1, 1, 1, 1, 1, 0, 0, 0, -1};
        for (int v = 1; v <= 10; ++v)
            z->tables.CountTags[static_cast<size_t>(v)] = static_cast<int16_t>(kHiLo[v]);
    }

    // Per batch, the share of rounds at each true-count index. With `fisherYates` every shuffle is
    // replaced by a uniform permutation of the whole shoe laid in through the stacking seam.
    std::vector<Frequencies> Run(bool fisherYates)
    {
        RoundLoop& l = Loop();
        std::mt19937_64 rng(12345);
        std::vector<int16_t> order(static_cast<size_t>(z->config.ShoeSize));
        std::vector<Frequencies> batches;
        for (int b = 0; b < kBatches; ++b) {
            z->stats.tc.zxsttccntocc.clear();
            for (int r = 0; r < kBatchRounds; ++r) {
                if (fisherYates && l.NeedsShuffle()) {
                    for (size_t i = 0; i < order.size(); ++i)
                        order[i] = z->shoe.ShoeCards[i + 1];
                    std::shuffle(order.begin(), order.end(), rng);
                    l.StackShoe(order.data(), static_cast<int>(order.size()));
                }
                l.PlayRound();
            }
            Frequencies f{};
            for (size_t t = 0; t < kTrueCountCells; ++t)
                f[t] = z->stats.tc.zxsttccntocc[t] / double(kBatchRounds);
            batches.push_back(f);
        }
        return batches;
    }
};

struct MeanSe {
    double mean, se;
};

MeanSe Cell(const std::vector<Frequencies>& batches, size_t t)
{
    double sum = 0, sq = 0;
    for (const auto& f : batches)
        sum += f[t];
    const double mean = sum / batches.size();
    for (const auto& f : batches)
        sq += (f[t] - mean) * (f[t] - mean);
    return {mean, std::sqrt(sq / (batches.size() - 1) / batches.size())};
}

TEST_F(ShuffleStatsTest, TrueCountFrequenciesMatchAFullFisherYatesShuffle)
{
    SetUpHiLo();
    const auto swap = Run(false);
    SetUpHiLo();
    const auto reference = Run(true);

    int cellsCompared = 0;
    for (size_t t = 0; t < kTrueCountCells; ++t) {
        const MeanSe a = Cell(swap, t), b = Cell(reference, t);
        if (b.mean < 0.002)
            continue;
        ++cellsCompared;
        // Batch means carry the correlation of rounds within a shoe; five standard errors.
        EXPECT_NEAR(a.mean, b.mean, 5 * std::hypot(a.se, b.se)) << "true count " << int(t) - 40;
    }
    EXPECT_GE(cellsCompared, 7);  // the count spreads over the table
}

TEST_F(ShuffleStatsTest, BasicStrategyHouseEdgeMatchesPublishedFigure)
{
    // Six decks, dealer stands on soft 17, double any two and after splits, split to four hands,
    // no resplit of aces, no surrender, peek: the published house edge is about 0.42 %.
    Setup();
    constexpr int kCalls = 3;
    double won = 0, rounds = 0;
    for (int call = 0; call < kCalls; ++call) {
        z->DoSim();
        for (size_t t = 0; t < kTrueCountCells; ++t) {
            won += z->stats.tc.zxsttccnttwl[t] / 10.0;
            rounds += z->stats.tc.zxsttccntocc[t];
        }
    }
    ASSERT_EQ(rounds, kCalls * 1000000.0);
    const double edge = won / rounds;
    const double se = 1.15 / std::sqrt(rounds);  // standard deviation of a round, about 1.15 units
    EXPECT_NEAR(edge, -0.0042, 4 * se);
}

} // namespace
} // namespace kel
