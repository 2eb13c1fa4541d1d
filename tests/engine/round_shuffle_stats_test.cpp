// Statistical checks of the round loop: its shuffle gives the same true-count frequencies as a
// reference shuffle of the whole shoe from another generator, fresh one-deck shoes come out in
// uniformly random order, and flat-bet basic strategy loses what the published figures say.
#include <gtest/gtest.h>

#include <algorithm>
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
    const auto engine = Run(false);
    SetUpHiLo();
    const auto reference = Run(true);

    int cellsCompared = 0;
    for (size_t t = 0; t < kTrueCountCells; ++t) {
        const MeanSe a = Cell(engine, t), b = Cell(reference, t);
        if (b.mean < 0.002)
            continue;
        ++cellsCompared;
        // Batch means carry the correlation of rounds within a shoe; five standard errors.
        EXPECT_NEAR(a.mean, b.mean, 5 * std::hypot(a.se, b.se)) << "true count " << int(t) - 40;
    }
    EXPECT_GE(cellsCompared, 7);  // the count spreads over the table
}

// The chi-square quantile for a chance of 1 in a million (Wilson-Hilferty).
double ChiSquareBound(double df)
{
    const double z6 = 4.753;
    return df * std::pow(1 - 2 / (9 * df) + z6 * std::sqrt(2 / (9 * df)), 3);
}

// One deck, one round per shoe: every round starts from a fresh shuffle after only a few cards
// were dealt. A uniform shuffle deals the first three cards with the exact chances of drawing three
// cards from a full deck (1000 rank combinations), and what one shoe dealt tells nothing of the
// next: the first cards of consecutive shoes are independent (100 rank pairs).
TEST_F(ShuffleStatsTest, FreshOneDeckShoesAreUniformlyShuffled)
{
    cfg.SetShoe(4, 16);
    cfg.sp.setI16(1148, 0);
    cfg.sp.setI16(1401, 1);  // one round per shoe
    Setup();
    RoundLoop& l = Loop();
    constexpr int kShoes = 3000000;
    constexpr std::array<int, 11> kDeck{0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 16};
    std::vector<int> firstThree(1000, 0), firstPairs(100, 0);
    const int32_t shuffles = z->xnumshuffle;
    int lastFirst = 0;
    for (int n = 0; n < kShoes; ++n) {
        l.PlayRound();  // shuffles, then deals from the top; the order stays as shuffled
        const auto& c = z->shoe.ShoeCards;
        const int c1 = c[1], c2 = c[2], c3 = c[3];
        ++firstThree[static_cast<size_t>(100 * (c1 - 1) + 10 * (c2 - 1) + (c3 - 1))];
        if (lastFirst != 0)
            ++firstPairs[static_cast<size_t>(10 * (lastFirst - 1) + (c1 - 1))];
        lastFirst = c1;
    }
    ASSERT_EQ(z->xnumshuffle - shuffles, kShoes);

    double chi2 = 0;
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b)
            for (int c = 1; c <= 10; ++c) {
                std::array<int, 11> left = kDeck;
                double p = left[static_cast<size_t>(a)]-- / 52.0;
                p *= left[static_cast<size_t>(b)]-- / 51.0;
                p *= left[static_cast<size_t>(c)] / 50.0;
                const double want = p * kShoes;
                const double d = firstThree[static_cast<size_t>(100 * (a - 1) + 10 * (b - 1) + (c - 1))] - want;
                chi2 += d * d / want;
            }
    EXPECT_LT(chi2, ChiSquareBound(999)) << "first three cards";

    double chi2Pairs = 0;
    for (int a = 1; a <= 10; ++a)
        for (int b = 1; b <= 10; ++b) {
            const double want = kDeck[static_cast<size_t>(a)] / 52.0 * kDeck[static_cast<size_t>(b)] / 52.0 * (kShoes - 1);
            const double d = firstPairs[static_cast<size_t>(10 * (a - 1) + (b - 1))] - want;
            chi2Pairs += d * d / want;
        }
    EXPECT_LT(chi2Pairs, ChiSquareBound(99)) << "first cards of consecutive shoes";
}

// A shuffle passes over the positions dealt since the last shuffle only while the cards below lie
// as a uniform shuffle left them. A stacked shoe goes through the pass whole: its last four decks'
// worth of tens do not stay where they were laid.
TEST_F(ShuffleStatsTest, AStackedShoeIsShuffledWhole)
{
    Setup();
    RoundLoop& l = Loop();
    const int32_t n = z->config.ShoeSize;
    std::vector<int16_t> order(static_cast<size_t>(n));
    for (int32_t i = 1; i <= n; ++i)
        order[static_cast<size_t>(i - 1)] = z->shoe.ShoeCards[static_cast<size_t>(i)];
    std::sort(order.begin(), order.end());
    l.StackShoe(order.data(), n);
    l.Shuffle();
    constexpr int kTens = 96;  // six decks
    ASSERT_EQ(n, 312);
    int stayed = 0;
    for (int32_t p = n - kTens + 1; p <= n; ++p)
        stayed += z->shoe.ShoeCards[static_cast<size_t>(p)] == 10;
    // A uniform order leaves about 4/13 of them tens (30, standard deviation 4.5).
    EXPECT_LT(stayed, 60);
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
