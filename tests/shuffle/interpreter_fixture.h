/*
 * Lets a test state the exact card order a shuffle leaves, by fixing the random draws. A test lays
 * out cards with SetPile, fills steps with PutStep, calls Run or Prepare, then reads the piles
 * back. Piles, record, settings and script last for the whole test, so a loop over cases must
 * reset what the next case should not inherit.
 */
#pragma once
// Piles, a procedure and a scripted random source for the interpreter's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "inputs/shuffle/interpreter.h"

namespace kel::shuffletest {

// Draws the listed values in turn, then `rest` for ever; counts every draw.
struct Script {
    std::vector<double> values;
    double rest = 0.25;
    size_t draws = 0;
    double operator()()
    {
        // The draw count is also the read position, so only a fresh Script starts the list again.
        double v = draws < values.size() ? values[draws] : rest;
        ++draws;
        return v;
    }
};

// Tests fill this by position, so field order matters: {'G', 2, 3, 1, 4} sets kind, from, to,
// byCards and amount, leaving the rest 0.
struct StepSpec {
    char kind = 0;
    int from = 0, to = 0, byCards = 0, amount = 0, plusMinus = 0, amount2 = 0, grabs = 0, grabsPlusMinus = 0,
        toHand = 0;
};

inline void PutStep(ShuffleRecord& r, int s, const StepSpec& st)
{
    r.setStepKind(s, st.kind);
    r.setFromPile(s, int16_t(st.from));
    r.setToPile(s, int16_t(st.to));
    r.setByCards(s, int16_t(st.byCards));
    r.setAmount(s, int16_t(st.amount));
    r.setPlusMinus(s, int16_t(st.plusMinus));
    r.setAmount2(s, int16_t(st.amount2));
    r.setGrabs(s, int16_t(st.grabs));
    r.setGrabsPlusMinus(s, int16_t(st.grabsPlusMinus));
    r.setToHand(s, int16_t(st.toHand));
}

// Both ends are included; Range(1, 0) is empty, which suits a grab of no cards.
inline std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

class InterpreterTest : public ::testing::Test {
protected:
    InterpreterTest() { piles->Clear(); }

    ShuffleResult Run() { return RunShuffle(sh, settings, *piles, ShuffleRandom::Of(script)); }
    ShuffleResult Prepare() { return PrepareShuffle(sh, settings, *piles, ShuffleRandom::Of(script)); }

    void SetPile(int k, const std::vector<int>& cards)
    {
        // Card positions count from 1. Entries past the new size are left as they were, and Pile
        // stops before them.
        for (size_t j = 0; j < cards.size(); ++j)
            piles->card(k, int(j) + 1) = int16_t(cards[j]);
        piles->size(k) = int(cards.size());
    }
    std::vector<int> Pile(int k) const
    {
        std::vector<int> v;
        for (int j = 1; j <= piles->size(k); ++j)
            v.push_back(piles->card(k, j));
        return v;
    }
    // Piles other than those listed hold no card.
    void ExpectOnlyNonEmpty(std::initializer_list<int> keep) const
    {
        // A listed pile may be empty without failing; only unlisted ones are checked.
        for (int k = ShufflePiles::kLowestPile; k <= ShufflePiles::kHighestPile; ++k)
            if (std::find(keep.begin(), keep.end(), k) == keep.end()) {
                EXPECT_EQ(piles->size(k), 0) << "pile " << k;
            }
    }

    std::unique_ptr<ShufflePiles> piles = std::make_unique<ShufflePiles>();
    ShuffleRecord sh;
    // Exact precision keeps the draw out of grab sizes.
    ShuffleSettings settings{PrecisionExact};
    Script script;
};

} // namespace kel::shuffletest
