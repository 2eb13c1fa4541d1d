// The Vantor round loop: rounds played on stacked shoes land in the right cell with the right
// result, a seeded run files every round where its count and first card say, the zone's cut
// replaces the configured one, and a call's frame (yields, abort, early stop, bottom search).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/vantor_loop.h"
#include "round_fixture.h"

namespace kel {
namespace {

using test::kAlways;

constexpr size_t kSpBurnCards = 1356;
constexpr size_t kSpInsurance = 1160;
constexpr size_t kSpBlackjackPays = 3568;
constexpr size_t kSpBlackjackPayoff = 3670;
constexpr size_t kSpVantorFirstIndex = 3723;
constexpr size_t kSpDecks = 1147;
constexpr size_t kSsPlayers = 1084;
constexpr size_t kSpKeepLog = 5455;

class VantorLoopTest : public test::RoundTest {
protected:
    void Decks(int d, int players = 1)
    {
        cfg.SetShoe(4 * d, 16 * d);
        cfg.sp.setByte(kSpDecks, static_cast<uint8_t>(d));
        cfg.ss.setI16(kSsPlayers, static_cast<int16_t>(players));
    }
    // Hi-Lo tags, so the rounds spread over the true counts.
    void HiLo()
    {
        for (int v = 1; v <= 10; ++v)
            z->tables.CountTags[static_cast<size_t>(v)] = v >= 2 && v <= 6 ? 1 : (v == 1 || v == 10) ? -1 : 0;
    }
    int64_t OccTotal(int cells) const
    {
        int64_t n = 0;
        for (int v = 0; v < cells; ++v)
            n += z->stats.qv.zQVNocc[static_cast<size_t>(v)];
        return n;
    }
    int64_t TrueCountRounds() const
    {
        int64_t n = 0;
        for (int t = 0; t <= 80; ++t)
            n += z->zxsttccntocc(t);
        return n;
    }
    // Plays one round from the stacked cards behind `burned` burned cards.
    void PlayStackedRound(VantorCall& call, int burned, std::initializer_list<int> cards)
    {
        std::vector<int16_t> v(static_cast<size_t>(burned), 5);
        v.insert(v.end(), cards.begin(), cards.end());
        call.loop.StackShoe(v.data(), static_cast<int>(v.size()));
        call.PlayRound();
    }
};

// Six decks, table from true-count index 37, 191 burned cards: a round at the initial count
// (index 40, row 4) starting at position 192 = zone start + 10 is cell 430.
TEST_F(VantorLoopTest, StackedRoundsLandInTheirCellWithTheirResult)
{
    struct Case {
        const char* what;
        std::initializer_list<int> cards;  // player, up card, player, hole card, draws
        int tenths, half, bin;
    };
    const Case cases[] = {
        {"blackjack", {1, 9, 10, 7}, 15, 3, 2},
        {"push", {10, 10, 8, 8}, 0, 0, -1},
        {"insured, insurance and hand lost", {10, 1, 6, 9, 10}, -15, -3, 2},
        {"eights split, both doubled and lost", {8, 6, 8, 10, 3, 2, 3, 2, 5}, -40, -8, 7},
    };
    cfg.sp.setI16(kSpBurnCards, 191);
    cfg.sp.setI16(kSpVantorFirstIndex, 37);
    cfg.sp.setByte(kSpInsurance, 1);
    Setup();
    for (auto& v : z->tables.InsuranceTable)
        v = kAlways;
    for (const Case& c : cases) {
        VantorCall call(*z);
        PlayStackedRound(call, 191, c.cards);
        call.Finish(false);
        EXPECT_EQ(call.lastPosition, 192) << c.what;
        EXPECT_EQ(call.lastIndex, 40) << c.what;
        EXPECT_EQ(call.lastTenths, c.tenths) << c.what;
        EXPECT_EQ(z->zQVNocc(430), 1) << c.what;
        EXPECT_EQ(OccTotal(vantor::kCells), 1) << c.what;
        EXPECT_EQ(z->zQVNwl(430), c.half) << c.what;
        int64_t bins = 0;
        for (int i = 0; i < vantor::kCells * vantor::kFoldBins; ++i)
            bins += z->zQVNwlsq(i);
        EXPECT_EQ(bins, c.bin < 0 ? 0 : 1) << c.what;
        if (c.bin >= 0) {
            EXPECT_EQ(z->zQVNwlsq(430 + vantor::kCells * c.bin), 1) << c.what;
        }
    }
}

TEST_F(VantorLoopTest, SixToFiveBlackjacksAddUpExactly)
{
    cfg.sp.setI16(kSpBurnCards, 191);
    cfg.sp.setI16(kSpVantorFirstIndex, 37);
    cfg.sp.setI16(kSpBlackjackPays, -1);
    cfg.sp.setI16(kSpBlackjackPayoff, 12);
    Setup();
    VantorCall call(*z);
    for (int i = 0; i < 5; ++i) {
        PlayStackedRound(call, 191, {1, 9, 10, 7});
        EXPECT_EQ(call.lastTenths, 12);
    }
    call.Finish(false);
    EXPECT_EQ(z->zQVNocc(430), 5);
    EXPECT_EQ(z->zQVNwl(430), 12);  // 60 tenths; 2 half units a round would make 10
    EXPECT_EQ(z->zQVNwlsq(430 + vantor::kCells * 1), 5);
}

// Every round of a seeded stretch is filed where its count, first card and number in the deck
// say, and each cell holds exactly the rounds and results filed there.
TEST_F(VantorLoopTest, SeededRoundsAreFiledByCountAndFirstCard)
{
    struct Shoe { int decks, players, zoneStart, lastStart; };
    const Shoe shoes[] = {{6, 1, 182, 287}, {8, 2, 260, 365}, {2, 1, 52, 79}, {1, 3, 26, 41}};
    constexpr int kRounds = 30000;
    constexpr int kFirst = 36;
    for (const Shoe& shoe : shoes) {
        SCOPED_TRACE(std::to_string(shoe.decks) + " decks");
        Decks(shoe.decks, shoe.players);
        cfg.sp.setI16(kSpVantorFirstIndex, kFirst);
        Setup();
        HiLo();
        const int32_t configuredCut = z->config.CutPosition;

        std::map<int, int64_t> occ, tenths;
        std::map<int, std::array<int64_t, 10>> bins;
        int maxPosition = 0, minIndex = 80, maxIndex = 0;
        VantorCall call(*z);
        call.BeginBlock(1);
        for (int i = 0; i < kRounds; ++i) {
            call.PlayRound();
            const int t = call.lastIndex;
            const int row = t < kFirst ? 0 : t > kFirst + 11 ? 13 : t - kFirst + 1;
            const int column = std::min(std::max(call.lastPosition - shoe.zoneStart, 0), 104);
            std::vector<int> cells{105 * row + column};
            if (shoe.decks == 1)
                cells.push_back(105 * row + 30 + call.lastRoundInShoe);
            const long half = std::lround(call.lastTenths / 5.0);
            for (int v : cells) {
                ++occ[v];
                tenths[v] += call.lastTenths;
                if (half != 0)
                    ++bins[v][static_cast<size_t>(std::min(std::labs(half), 10L) - 1)];
            }
            maxPosition = std::max(maxPosition, call.lastPosition);
            minIndex = std::min(minIndex, t);
            maxIndex = std::max(maxIndex, t);
        }
        call.Finish(false);

        EXPECT_LE(maxPosition, shoe.lastStart);
        EXPECT_GE(maxPosition, shoe.lastStart - 8);  // the zone's cut, not the configured one
        EXPECT_EQ(z->config.CutPosition, configuredCut);
        EXPECT_LT(minIndex, kFirst);                   // the rows are all in use
        EXPECT_GT(maxIndex, kFirst + 11);
        EXPECT_EQ(OccTotal(vantor::kCells), (shoe.decks == 1 ? 2 : 1) * kRounds);
        EXPECT_EQ(TrueCountRounds(), kRounds);
        for (int v = 0; v < vantor::kCells; ++v) {
            const auto it = occ.find(v);
            const int64_t wantOcc = it == occ.end() ? 0 : it->second;
            const int64_t wantTenths = it == occ.end() ? 0 : tenths[v];
            ASSERT_EQ(z->zQVNocc(v), wantOcc) << "cell " << v;
            ASSERT_EQ(z->zQVNwl(v), std::lround(static_cast<double>(wantTenths) / 5.0)) << "cell " << v;
            for (int k = 0; k < 10; ++k)
                ASSERT_EQ(z->zQVNwlsq(v + vantor::kCells * k), it == occ.end() ? 0 : bins[v][static_cast<size_t>(k)])
                    << "cell " << v << " bin " << k;
        }
    }
}

struct YieldLog {
    ZrG* z = nullptr;
    int yields = 0;
    int abortAt = 0;  // abort in this yield (0: never)
};

void CountYield(void* p)
{
    auto* log = static_cast<YieldLog*>(p);
    if (++log->yields == log->abortAt)
        log->z->Abort = -1;
}

class VantorCallTest : public VantorLoopTest {
protected:
    void SetUp() override
    {
        VantorLoopTest::SetUp();
        yl.z = z.get();
        z->SetYield(CountYield, &yl);
    }
    YieldLog yl;
};

TEST_F(VantorCallTest, AWholeCallPlaysQVNTopMillionRoundsWithThreeYieldsPerHalf)
{
    Setup();
    z->Mass = -1;
    z->QVNTop = 1;
    z->FindBot = 0;
    DoSimVantor(*z);
    EXPECT_EQ(z->Rounds, 1000000);
    EXPECT_EQ(yl.yields, 6);
    EXPECT_EQ(OccTotal(vantor::kCells), 1000000);
    EXPECT_EQ(TrueCountRounds(), 1000000);
    EXPECT_GT(z->xnumshuffle, 0);
    EXPECT_EQ(z->Mass, 0);
    EXPECT_EQ(z->CBI, 0);
    EXPECT_EQ(z->FindBot, 0);
}

TEST_F(VantorCallTest, AbortEndsTheCallAfterTheBlockAndSkipsTheBottomSearch)
{
    struct Case { int abortAt; int32_t abortBefore; int32_t rounds; };
    // The fifth yield comes after block 3 of the second half.
    const Case cases[] = {{5, 0, 687500}, {0, -1, 62500}};
    Setup();
    for (const Case& c : cases) {
        yl.yields = 0;
        yl.abortAt = c.abortAt;
        z->Abort = c.abortBefore;
        z->QVNTop = 1;
        z->FindBot = -1;
        z->DoSim();  // the Vantor build's DoSim is the Vantor loop
        EXPECT_EQ(z->Rounds, c.rounds);
        EXPECT_EQ(OccTotal(vantor::kCells), c.rounds);
        EXPECT_EQ(z->FindBot, -1);
        z->Abort = 0;
    }
}

// The Vantor build keeps no win/loss log: neither its set-up nor its calls touch the last
// standard run's log, even with the configuration's log switch on.
TEST_F(VantorCallTest, TheLastRunsLogSurvivesAVantorGame)
{
    const std::string kept(4000, 'x');
    {
        std::ofstream out(cfg.dir / "KLog.ZR", std::ios::binary);
        out << kept;
    }
    cfg.sp.setI16(kSpKeepLog, -1);
    Setup();
    z->QVNTop = 1;
    yl.abortAt = 1;
    z->DoSim();
    std::ifstream in(cfg.dir / "KLog.ZR", std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, kept);
}

TEST_F(VantorCallTest, NoBudgetPlaysNothingAndFindsNoBottom)
{
    Setup();
    z->QVNTop = 1;
    DoSimVantor(*z);  // leaves full tables behind
    z->QVNTop = 0;
    z->FindBot = -1;
    DoSimVantor(*z);
    EXPECT_EQ(z->Rounds, 0);
    EXPECT_EQ(OccTotal(vantor::kCells), 0);
    for (int v = 0; v < vantor::kCells; v += 7)
        ASSERT_EQ(z->zQVNwl(v), 0);
    EXPECT_EQ(z->FindBot, -22);
}

// Seven players at one deck play two rounds a shoe, nearly all from before the zone; with every
// count below the table those rounds fill early-stop cell 0, so the stop comes after the third
// half of a two-million budget, and the bottom search runs.
TEST_F(VantorCallTest, EarlyStopOnceTheStopCellsHoldHalfTheBudget)
{
    Decks(1, 7);
    cfg.sp.setI16(kSpVantorFirstIndex, 81);
    Setup();
    z->QVNTop = 2;
    z->FindBot = -1;
    DoSimVantor(*z);
    EXPECT_EQ(z->Rounds, 1500000);
    EXPECT_EQ(OccTotal(vantor::kCells), 2 * 1500000);
    EXPECT_GT(z->zQVNocc(0), 1000000);
    EXPECT_EQ(z->FindBot, -22);  // searched: every round at index 40, never seen winning
}

TEST_F(VantorCallTest, BottomSearchReadsTheClampedSums)
{
    Setup();
    z->FindBot = 5;
    VantorCall call(*z);
    TrueCountStats& tc = z->stats.tc;
    tc.zxsttccntocc[41] = 450000;
    tc.zxsttccntocc[40] = 420000;
    tc.zxsttccntocc[39] = 100000;
    call.sums.bottomTenths[41] = 2500;
    call.sums.bottomTenths[40] = -500;
    call.sums.bottomTenths[39] = -1500;
    call.Finish(true);
    EXPECT_EQ(z->zxsttccnttwl(41), 500);
    EXPECT_EQ(z->zxsttccnttwl(39), -300);
    EXPECT_EQ(z->FindBot, -1);
}

} // namespace
} // namespace kel
