// Whatever a valid procedure does, a run only moves cards: every card of the shoe ends on exactly
// one pile, and a procedure that gathers its piles ends with the whole shoe on its final pile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <set>

#include "interpreter_fixture.h"
#include "inputs/shuffle/interpreter.h"
#include "shuffle/library.h"
#include "shuffle/validate.h"

namespace kel {
namespace {

using shuffletest::PutStep;
using shuffletest::StepSpec;

// Every label 1..n lies on exactly one pile, and nothing else does.
::testing::AssertionResult IsPermutation(const ShufflePiles& piles, int n)
{
    std::vector<int> seen(n + 1, 0);
    int total = 0;
    for (int k = ShufflePiles::kLowestPile; k <= ShufflePiles::kHighestPile; ++k) {
        if (piles.size(k) < 0)
            return ::testing::AssertionFailure() << "pile " << k << " holds " << piles.size(k) << " cards";
        for (int j = 1; j <= piles.size(k); ++j) {
            int c = piles.card(k, j);
            if (c < 1 || c > n || seen[c]++)
                return ::testing::AssertionFailure() << "card " << c << " at pile " << k << " position " << j;
            ++total;
        }
    }
    if (total != n)
        return ::testing::AssertionFailure() << total << " cards on the piles, " << n << " in the shoe";
    return ::testing::AssertionSuccess();
}

// Builds a random procedure that a dealer could follow: grabs go onto empty piles, a grab into the
// hand is taken by the next step, composite steps get piles of their own, and the piles in use
// are gathered onto one at the end.
class ProcedureMaker {
public:
    explicit ProcedureMaker(std::mt19937& gen) : g_(gen) {}

    ShuffleRecord Make()
    {
        rec_ = ShuffleRecord();
        used_ = {1, 2};
        slot_ = 2;
        rec_.setStepKind(1, 'Z');
        rec_.setAmount(1, int16_t(Int(1, 8)));
        rec_.setAmount2(1, int16_t(Int(0, 90)));
        rec_.setPlusMinus(1, 13);
        // Room is kept for a step that takes up to 14 piles and for gathering all of them.
        while (slot_ + int(used_.size()) + 18 < ShuffleRecord::kLastStep && Int(0, 30) != 0)
            RandomStep();
        Gather();
        return rec_;
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g_); }
    int AnyUsed()
    {
        auto it = used_.begin();
        std::advance(it, Int(0, int(used_.size()) - 1));
        return *it;
    }
    bool Free(int lo, int hi) const
    {
        for (int k = lo; k <= hi; ++k)
            if (k < 1 || k > ShufflePiles::kHighestPile || used_.count(k))
                return false;
        return true;
    }
    int FreePile()
    {
        for (;;) {
            int k = Int(3, 120);
            if (Free(k, k))
                return k;
        }
    }
    void Put(const StepSpec& s)
    {
        PutStep(rec_, slot_, s);
        switch (Int(0, 3)) {
        case 0:
        case 1: { // shares of drops adding to 100
            int p1 = Int(40, 95), p2 = Int(0, 100 - p1), p3 = Int(0, 100 - p1 - p2);
            int pct[4] = {p1, p2, p3, 100 - p1 - p2 - p3};
            for (int d = 1; d <= 4; ++d)
                rec_.setRifflePercent(slot_, d, int16_t(pct[d - 1]));
            break;
        }
        case 2: // any whole numbers the fields hold, as typed
            for (int d = 1; d <= 4; ++d)
                rec_.setRifflePercent(slot_, d, int16_t(Int(0, 1) ? Int(-300, 300) : Int(INT16_MIN, INT16_MAX)));
            break;
        default: // the standard drops
            break;
        }
        ++slot_;
    }
    // A grab's size: cards or percent, with a spread.
    StepSpec Sized(char kind, int from, int to)
    {
        StepSpec s{kind, from, to};
        s.byCards = Int(0, 1);
        s.amount = s.byCards ? Int(1, 60) : Int(5, 95);
        s.plusMinus = Int(0, 6);
        return s;
    }

    void RandomStep()
    {
        const int from = AnyUsed();
        switch (Int(0, 9)) {
        case 0:
        case 1: { // a packet onto an empty pile
            const int to = FreePile();
            Put(Sized('G', from, to));
            used_.insert(to);
            break;
        }
        case 2: { // a packet into the hand, taken by the next step
            StepSpec grab = Sized('G', from, Int(0, 1) ? 0 : FreePile());
            grab.toHand = -1;
            Put(grab);
            const char takers[] = {'R', 'T', 'B', 'P'};
            StepSpec take = Sized(takers[Int(0, 3)], 0, AnyUsed());
            Put(take);
            break;
        }
        case 3:
        case 4:
        case 5: { // one pile onto, under, into or riffled with another
            if (used_.size() < 2)
                return;
            int to = AnyUsed();
            while (to == from)
                to = AnyUsed();
            const char kinds[] = {'R', 'T', 'B', 'P'};
            Put(Sized(kinds[Int(0, 3)], from, to));
            used_.erase(from);
            break;
        }
        case 6: { // strip in place
            StepSpec s{'S', from, 0, Int(0, 1), Int(1, 15), Int(0, 3), Int(1, 10)};
            Put(s);
            break;
        }
        case 7: // moved on the table: no change
            Put({'M', from, 0, 0, 0});
            break;
        default: { // riffle and restack or stepladder on piles of their own
            const int pairs = Int(1, 3);
            const int base = Int(3, 120);
            if (!Free(base - 1, base + 4 * pairs))
                return;
            StepSpec s{Int(0, 1) ? '&' : 'L', from, base};
            s.amount2 = Int(0, 4);
            s.grabs = Int(0, 1) ? pairs : -pairs;
            s.grabsPlusMinus = Int(0, 3);
            Put(s);
            for (int k = base - 1; k <= base + 4 * pairs; ++k)
                used_.insert(k); // each may keep cards that a spread left behind
            break;
        }
        }
    }

    void Gather()
    {
        const int target = *used_.rbegin();
        for (int k : used_)
            if (k != target)
                Put({'T', k, target});
        if (used_.size() == 1)
            Put({'T', FreePile(), target}); // names the pile that holds the shoe
        EXPECT_LE(slot_ - 1, ShuffleRecord::kLastStep);
    }

    std::mt19937& g_;
    ShuffleRecord rec_;
    std::set<int> used_;
    int slot_ = 2;
};

ShuffleSettings RandomSettings(std::mt19937& g)
{
    ShuffleSettings s;
    s.precision = int16_t(std::uniform_int_distribution<int>(0, 2)(g));
    s.matchUnevenGrabs = g() % 2 ? -1 : 0;
    if (g() % 2) {
        int e1 = int(g() % 101), e2 = int(g() % (101 - e1));
        s.riffleEndPercent = {int16_t(e1), int16_t(e2), int16_t(100 - e1 - e2), 0};
    }
    return s;
}

TEST(ShuffleProperty, RandomValidProceduresPermuteTheShoe)
{
    std::mt19937 gen(20240611u);
    std::uniform_real_distribution<double> u(0, 1);
    auto draw = [&] { return u(gen); };
    auto piles = std::make_unique<ShufflePiles>();
    ProcedureMaker maker(gen);
    for (int i = 0; i < 600; ++i) {
        ShuffleRecord rec = maker.Make();
        ASSERT_TRUE(ValidateShuffle(rec)) << "procedure " << i << ": " << ValidateShuffle(rec).message();
        const ShuffleSettings settings = RandomSettings(gen);
        const int n = 52 * rec.Amount(1);
        SCOPED_TRACE(testing::Message() << "procedure " << i << ", precision " << settings.precision);
        ASSERT_EQ(PrepareShuffle(rec, settings, *piles, ShuffleRandom::Of(draw)), ShuffleResult::Done);
        ASSERT_TRUE(IsPermutation(*piles, n));
        ASSERT_TRUE(ShuffleComplete(*piles, n)) << "final pile " << piles->finalPile << " holds "
                                                << piles->size(piles->finalPile);
    }
}

TEST(ShuffleProperty, DefaultAndShippedProceduresPermuteTheShoe)
{
    std::vector<ShuffleRecord> procedures = {BlankShuffle("blank")};
    const std::filesystem::path shipped = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    for (const ShuffleFileEntry& e : ListShuffles(shipped)) {
        ShuffleRecord rec;
        ASSERT_TRUE(ReadShuffleFile(shipped / e.fileName, rec)) << e.fileName;
        procedures.push_back(rec);
    }
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(0, 1);
    auto draw = [&] { return u(gen); };
    auto piles = std::make_unique<ShufflePiles>();
    for (ShuffleRecord& rec : procedures) {
        SCOPED_TRACE(rec.Name());
        for (int16_t precision : {PrecisionAsDefined, PrecisionSloppy, PrecisionExact}) {
            ShuffleSettings settings{precision};
            ASSERT_EQ(PrepareShuffle(rec, settings, *piles, ShuffleRandom::Of(draw)), ShuffleResult::Done);
            EXPECT_TRUE(IsPermutation(*piles, 52 * rec.Amount(1)));
        }
    }
}

} // namespace
} // namespace kel
