// Whole calls on shipped strategies: the tables of one call agree with each other (every played
// round is filed once by true count, running count, depth, hand type and bet size, with the same
// results and stakes), and the win/loss log holds the running total of the results.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "engine/zrg.h"

namespace kel {
namespace {

namespace cfg = benchcfg;

class StatsInvariants : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("kelvane_invariants_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::unique_ptr<ZrG> Engine(const cfg::EngineConfig& config, uint64_t seed)
    {
        Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir_, name_, config);
        EXPECT_TRUE(st.ok()) << st.message();
        auto z = std::make_unique<ZrG>();
        z->Path = dir_.string() + "/";
        z->InitSeeded(seed);
        EXPECT_TRUE(z->NewSim(name_)) << z->LastError();
        z->SDOn = -1;
        return z;
    }

    template <typename Get>
    static int64_t Sum(int n, Get get)
    {
        int64_t s = 0;
        for (int i = 0; i < n; ++i)
            s += get(i);
        return s;
    }

    std::filesystem::path dir_;
    std::string name_ = "invariants";
};

TEST_F(StatsInvariants, TablesOfOneCallAgree)
{
    cfg::EngineConfig wonging = cfg::HiLoRamp();
    wonging.betting = 30003;  // "Wong in at +2": sits rounds out
    struct Case {
        const char* name;
        cfg::EngineConfig config;
    } cases[] = {{"flat basic", cfg::FlatBasic()}, {"hi-lo 1-12", cfg::HiLoRamp()}, {"wonging", wonging}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cfg::EngineConfig config = c.config;
        config.mass = true;
        auto z = Engine(config, 99);
        z->DoSim();
        const ZrG& e = *z;
        ASSERT_EQ(e.Rounds, 1000000);

        const int64_t played = Sum(81, [&](int i) { return e.zxsttccntocc(i); });
        const int64_t satOut = e.zxhndskptot1(0);
        EXPECT_EQ(played + satOut, e.Rounds);
        if (c.config.betting == 30003) {
            EXPECT_GT(satOut, 0);
        }
        EXPECT_EQ(Sum(141, [&](int i) { return e.zxstrccntocc(i); }), played);
        EXPECT_EQ(Sum(80, [&](int i) { return e.zxstathndocc(i); }), played);
        EXPECT_EQ(Sum(201, [&](int i) { return e.zxhtvdocctab(i) + e.zxspvdocctab(i); }), played);
        EXPECT_EQ(Sum(81, [&](int i) { return e.zxsttccntsqh(i); }), played);
        EXPECT_GE(Sum(80, [&](int i) { return e.zxstathndocc2(i); }), e.Rounds);
        EXPECT_LE(Sum(88, [&](int i) { return e.zxsttccntoccf(i); }), played);

        // Hands: one per round and one per split.
        const int64_t splits = Sum(81, [&](int i) { return e.zxsttccntspl(i); });
        EXPECT_EQ(Sum(51, [&](int i) { return e.zxply1tableu1(i); }), played + splits);
        EXPECT_EQ(Sum(141, [&](int i) { return e.zxstrccntspl(i); }), splits);
        EXPECT_EQ(Sum(80, [&](int i) { return e.zxstatspldep(i); }), splits);
        EXPECT_LE(Sum(81, [&](int i) { return e.zxsttccnthdw(i) + e.zxsttccnthdt(i); }), played + splits);

        // The same results and stakes by every axis.
        const int64_t result = Sum(81, [&](int i) { return e.zxsttccnttwl(i); });
        EXPECT_EQ(Sum(141, [&](int i) { return e.zxstrccnttwl(i); }), result);
        EXPECT_EQ(Sum(80, [&](int i) { return e.zxstatuwlhnd(i); }), result);
        EXPECT_EQ(Sum(51, [&](int i) { return e.zxply1tableu6(i); }), result);
        EXPECT_EQ(Sum(201, [&](int i) { return e.zxply1tablup(i) + e.zxply1tabdpu(i); }), result);
        const int64_t stake = Sum(81, [&](int i) { return e.zxsttccnttub(i); });
        EXPECT_EQ(Sum(141, [&](int i) { return e.zxstrccnttub(i); }), stake);
        EXPECT_EQ(Sum(80, [&](int i) { return e.zxstatbethnd(i); }), stake);
        EXPECT_EQ(Sum(51, [&](int i) { return e.zxply1tableu5(i); }), stake);
        EXPECT_EQ(Sum(201, [&](int i) { return e.zxtotunbethd(i) + e.zxtotunbetsp(i); }), stake);
        EXPECT_EQ(Sum(81, [&](int i) { return e.zxsttccnttubI(i); }),
                  Sum(141, [&](int i) { return e.zxstrccnttubI(i); }));

        // Doubles by count and by their rows of the bet-size tables.
        EXPECT_EQ(Sum(81, [&](int i) { return e.zxsttccntDD(i); }), e.zxply1tableu1(54) + e.zxply1tableu1(55));
        EXPECT_EQ(Sum(81, [&](int i) { return e.zxsttccntDDwl(i); }), e.zxply1tableu6(54) + e.zxply1tableu6(55));

        // Every winning and losing hand streak ends in a call as long as it has rounds left.
        EXPECT_GT(Sum(42, [&](int i) { return e.zxstreakhnds(i, 0); }), 0);
    }
}

struct AbortAfterEachBlock {
    static void Yield(void* engine) { static_cast<ZrG*>(engine)->Abort = -1; }
};

TEST_F(StatsInvariants, WinLossLogHoldsTheRunningTotal)
{
    cfg::EngineConfig config = cfg::FlatBasic();
    config.keepLog = true;
    auto z = Engine(config, 5);
    z->SetYield(&AbortAfterEachBlock::Yield, z.get());
    std::vector<int64_t> totals;
    int64_t total = 0;
    for (int call = 0; call < 2; ++call) {
        z->DoSim();
        ASSERT_EQ(z->Rounds, 62500);
        z->Abort = 0;
        total += Sum(81, [&](int i) { return z->zxsttccnttwl(i); });
        totals.push_back(total);
    }

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir_ / "KLog.ZR", bytes).ok());
    ASSERT_EQ(bytes.size(), 4u * 125000);
    auto record = [&](size_t i) {  // 1-based
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * (i - 1);
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    };
    EXPECT_EQ(record(62500), totals[0]);
    EXPECT_EQ(record(125000), totals[1]);
    // Each record adds one round of a one-unit bet: at most four hands, each doubled.
    int32_t previous = 0;
    int outside = 0;
    for (size_t i = 1; i <= 125000; ++i) {
        const int32_t step = record(i) - previous;
        outside += step < -80 || step > 80;
        previous = record(i);
    }
    EXPECT_EQ(outside, 0);
}

} // namespace
} // namespace kel
