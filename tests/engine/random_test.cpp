#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/zrg.h"

namespace kel {
namespace {

TEST(Ranmar, ReproducesThePublishedTestVector)
{
    Ranmar r;
    r.Seed(1802, 9373);
    for (int n = 0; n < 20000; ++n)
        r.RanmarNext();
    const double expected[] = {6533892.0, 14220222.0, 7275067.0, 6172232.0, 8354498.0, 10633180.0};
    for (double e : expected)
        EXPECT_EQ(r.RanmarNext() * 4096.0 * 4096.0, e);
}

TEST(Ranmar, ValuesStayInTheUnitInterval)
{
    Ranmar r;
    r.Seed(0, 0);
    for (int n = 0; n < 100000; ++n) {
        double u = r.RanmarNext();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(Init, ResetsTheShoeAndSeedsBothGeneratorsFromTheSeam)
{
    auto a = std::make_unique<ZrG>();
    auto b = std::make_unique<ZrG>();
    a->shoe.ShoeCards.fill(3);
    a->InitSeeded(42);
    b->InitSeeded(42);
    for (int p = 1; p <= kShoeSlots; ++p)
        ASSERT_EQ(a->shoe.ShoeCards[p], 10) << p;
    for (int n = 0; n < 1000; ++n) {
        double u = a->ranmar.RanmarNext();
        ASSERT_EQ(u, b->ranmar.RanmarNext());
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ASSERT_EQ(a->aux(), b->aux());
    }
    // Another seed gives another stream.
    b->InitSeeded(43);
    a->InitSeeded(42);
    int same = 0;
    for (int n = 0; n < 100; ++n)
        same += a->ranmar.RanmarNext() == b->ranmar.RanmarNext();
    EXPECT_LT(same, 5);
}

TEST(CardIt, GivesTheBlackjackValueOfACardNumber)
{
    auto z = std::make_unique<ZrG>();
    struct Case { int16_t card; int32_t value; };
    for (Case c : {Case{1, 1}, {2, 2}, {9, 9}, {10, 10}, {13, 10}, {14, 1}, {27, 1}, {40, 1}, {41, 2},
                   {52, 10}, {0, 0}, {60, 10}})
        EXPECT_EQ(z->CardIt(c.card), c.value) << c.card;
}

// PMIt draws from the auxiliary generator; the grab-size mode is read from the configuration.
class PMItTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        z = std::make_unique<ZrG>();
        z->InitSeeded(7);
    }
    void Mode(int16_t m) { z->sp.setI16(6237, m); }
    std::set<int32_t> Results(float ii, float jj, int draws = 2000)
    {
        std::set<int32_t> seen;
        for (int n = 0; n < draws; ++n)
            seen.insert(z->PMIt(ii, jj));
        return seen;
    }
    std::unique_ptr<ZrG> z;
};

TEST_F(PMItTest, AsDefinedSpreadsEitherWayAndNeverBelowOne)
{
    Mode(0);
    EXPECT_EQ(Results(5, 0), (std::set<int32_t>{5}));
    EXPECT_EQ(Results(10, 2), (std::set<int32_t>{8, 9, 10, 11, 12}));
    std::set<int32_t> low = Results(1, 3);
    EXPECT_EQ(*low.begin(), 1);
    EXPECT_EQ(*low.rbegin(), 4);
}

TEST_F(PMItTest, SloppyLeansToLargerGrabs)
{
    Mode(1);
    EXPECT_EQ(Results(5, 0), (std::set<int32_t>{5, 6, 7}));
    std::set<int32_t> r = Results(10, 1);
    EXPECT_EQ(*r.begin(), 9);
    EXPECT_EQ(*r.rbegin(), 13);
}

TEST_F(PMItTest, ExactRoundsHalvesToEvenAndDrawsNothing)
{
    struct Case { int16_t mode; float ii; float jj; int32_t result; };
    for (Case c : {Case{2, 0, 0, 1}, {2, 2.5f, 1, 2}, {2, 3.5f, 1, 4}, {2, 7, 3, 7}, {3, 5, 1, 0}, {-1, 5, 1, 0}}) {
        Mode(c.mode);
        AuxRandom before = z->aux;
        EXPECT_EQ(z->PMIt(c.ii, c.jj), c.result) << c.mode << " " << c.ii;
        EXPECT_EQ(z->aux(), before()) << "mode " << c.mode << " must not draw";
    }
}

} // namespace
} // namespace kel
