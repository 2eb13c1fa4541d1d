// Composition-dependent plays through the engine of one build kind (this file is compiled once per
// kind that plays rounds): a copy of the complete basic strategy whose hard- and soft-double cells
// say "never", with list entries against a ten. A hand an entry names plays as the entry says;
// every other hand of a total an entry marks plays as its cell says: two-card 5s and 11s, and
// hit/stand on an 11. A 2,2 that draws to a marked total doubles as the cell of its first two
// cards (hard 4) says, not as the cell of the total it drew to.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "engine/multiseat_loop.h"
#include "engine/roundloop.h"
#include "engine/zrg.h"
#include "inputs/play/playloader.h"
#include "records/shufflerecord.h"
#include "records/strategy.h"

namespace kel {
namespace {

namespace cfg = benchcfg;

constexpr int kCopy = 150;  // the user's copy of the complete basic strategy
constexpr int kTen = 10;
constexpr int kTenColumn = 8;  // dealer columns of a stored table: 2 .. 9, ten, ace
enum Lane { kHitLane = 0, kDoubleLane = 1 };
// List thresholds: index + 100.
constexpr uint8_t kEntryAlways = 1;
constexpr uint8_t kEntryNever = 199;

// A list entry against a ten; a third card of 0 makes it a two-card entry.
struct Entry {
    int lane;
    std::array<int, 3> cards;
    uint8_t threshold;
};

// Doubles and the result in tenths, as the statistics accessors give them for every seat.
struct Totals {
    int64_t doubles = 0, softDoubles = 0, result = 0;
};

Totals Read(const IZrG& z)
{
    Totals t;
    for (int block = 0; block < 7; ++block) {  // bet-size rows: 56 a seat, doubles in 54 and 55
        t.softDoubles += z.zxply1tableu1(56 * block + 54);
        t.doubles += z.zxply1tableu1(56 * block + 54) + z.zxply1tableu1(56 * block + 55);
    }
    for (int i = 0; i < 7 * 81; ++i)
        t.result += static_cast<int64_t>(z.zxsttccnttwl(i));
    return t;
}

using Loop = std::conditional_t<kMultiSeatBuild, MultiSeatLoop, RoundLoop>;

class CompDepKind : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("kelvane_compdep" + std::to_string(kBuildKind) + "_" + info->name());
        std::filesystem::remove_all(dir);
        Status st = cfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "conf", cfg::FlatBasic());
        ASSERT_TRUE(st.ok()) << st.message();
        ASSERT_TRUE(ReadRecord(dir / "conf.zra", 1, sp).ok());
        ASSERT_TRUE(ReadRecord(dir / "conf.cfa", 1, ss).ok());
        ASSERT_TRUE(ReadRecord(dir / "RUZ5.dat", 1, strategy).ok());
        for (size_t seat = 0; seat < SimSetupRecord::kSeats; ++seat)
            ss.setPlayStrat(seat, kCopy);
        if constexpr (kTrackingBuild) {
            // Real Shuffle: the shoe is shuffled by a dealer's procedure.
            ShuffleRecord r;
            cfg::PutShuffleSteps(r, cfg::CasinoShuffle());
            ASSERT_TRUE(WriteShuffleFile(dir / ShuffleFileName(1), r).ok());
            sp.setI16(3717, 4);
            sp.setI32(6227, 1);
        } else if constexpr (kMultiSeatBuild) {
            sp.setI16(3717, 1);  // Multi-Tracking
        }
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // The copy: every double cell "never" (hard 4 against a ten too) but the hard totals 5..11
    // against a ten, which take `hardTen`; then the entries.
    void WriteCopy(int16_t hardTen, const std::vector<Entry>& entries)
    {
        StrategyRecord s = strategy;
        for (int v = 0; v < 8; ++v)
            for (int kind : {play::kHardDouble, play::kSoftDouble})
                for (int row = 0; row <= 10; ++row)
                    for (int column = 0; column <= 10; ++column)
                        s.setIndexTables(v, kind, row, column, play::kNever);
        for (int v = 0; v < 8; ++v)
            for (int total = 5; total <= 11; ++total)
                s.setIndexTables(v, play::kHardDouble, 11 - total, kTenColumn, hardTen);
        std::array<int16_t, 2> count{};
        for (const Entry& e : entries) {
            const int n = count[static_cast<size_t>(e.lane)]++;
            s.setCDUpCard(e.lane, n, kTen);
            for (int c = 0; c < 3; ++c)
                s.setCDCards(e.lane, n, c, static_cast<uint8_t>(e.cards[static_cast<size_t>(c)]));
            s.setCDIndex(e.lane, n, e.threshold);
        }
        for (int lane = 0; lane < 2; ++lane)
            s.setCDCount(lane, count[static_cast<size_t>(lane)]);
        ASSERT_TRUE(WriteRecord(dir / play::StrategyFileName(kCopy), 1, s).ok());
    }

    std::unique_ptr<ZrG> Engine(uint64_t seed = 5)
    {
        EXPECT_TRUE(WriteRecord(dir / "conf.zra", 1, sp).ok());
        EXPECT_TRUE(WriteRecord(dir / "conf.cfa", 1, ss).ok());
        auto z = std::make_unique<ZrG>();
        z->Path = dir.string() + "/";
        z->InitSeeded(seed);
        EXPECT_TRUE(z->NewSim("conf")) << z->LastError();
        return z;
    }

    // One block of a call, as the program's run makes it.
    static void RunOneBlock(ZrG& z)
    {
        z.Abort = -1;
        if constexpr (kMultiSeatBuild) {
            z.DoSimM();
        } else {
            z.QVNTop = 1;  // read by the Vantor build only
            z.DoSim();
        }
        ASSERT_EQ(z.Rounds, 62500);
    }

    // One round from these cards on top of the shoe: the player's first card, the up card, the
    // player's second card, the hole card, then the draws. What it doubled and won.
    static Totals PlayStacked(ZrG& z, Loop& loop, const std::vector<int>& cards)
    {
        const Totals before = Read(z);
        std::vector<int16_t> v(cards.begin(), cards.end());
        loop.StackShoe(v.data(), static_cast<int>(v.size()));
        loop.PlayRound();
        const Totals after = Read(z);
        return {after.doubles - before.doubles, after.softDoubles - before.softDoubles, after.result - before.result};
    }

    // A loop ready to play rounds, the call and block starts done.
    template <typename L = Loop>
    static std::unique_ptr<L> StartLoop(ZrG& z)
    {
        auto loop = std::make_unique<L>(z);
        loop->BeginCall();
        if constexpr (std::is_same_v<L, MultiSeatLoop>)
            loop->BeginBlock();
        else
            loop->BeginBlock(1);
        return loop;
    }

    std::filesystem::path dir;
    SimParamRecord sp;
    SimSetupRecord ss;
    StrategyRecord strategy;
};

// A strategy that never doubles doubles nothing, whatever its entries mark: an entry for 8,3
// marks every 11 against a ten, one for A,4 every hard 5.
TEST_F(CompDepKind, AStrategyThatNeverDoublesDoublesNothingInARun)
{
    const std::vector<Entry> marks11{{kDoubleLane, {8, 3, 0}, kEntryNever}};
    const std::vector<Entry> marks5and11{{kDoubleLane, {8, 3, 0}, kEntryNever}, {kDoubleLane, {1, 4, 0}, kEntryNever}};
    for (const auto* entries : {&marks11, &marks5and11}) {
        SCOPED_TRACE(entries->size());
        WriteCopy(play::kNever, *entries);
        auto z = Engine();
        RunOneBlock(*z);
        EXPECT_EQ(Read(*z).doubles, 0);
    }
}

// An entry that always doubles 8,3 against a ten, in a strategy that otherwise never doubles:
// the run doubles about as often as a 3 and an 8 come with a ten up and no dealer blackjack (a
// little more: split 8s that draw a 3 double too), not the four times as often that every 11
// against a ten would give.
TEST_F(CompDepKind, AnEntryThatAlwaysDoublesDoublesOnlyItsOwnHandsInARun)
{
    WriteCopy(play::kNever, {{kDoubleLane, {8, 3, 0}, kEntryAlways}, {kDoubleLane, {1, 4, 0}, kEntryNever}});
    auto z = Engine();
    RunOneBlock(*z);
    // Every card of a well-shuffled shoe is as likely at one position as at another, so the
    // chance of the deal 3 or 8, ten, the other, no ace is the same at every depth.
    const double n = 312, low = 24, ten = 96, ace = 24;
    const double p = 2 * (low / n) * (ten / (n - 1)) * (low / (n - 2)) * (1 - ace / (n - 3));
    const double expected = p * z->Rounds;
    const Totals t = Read(*z);
    EXPECT_EQ(t.softDoubles, 0);
    EXPECT_GT(static_cast<double>(t.doubles), 0.6 * expected);
    EXPECT_LT(static_cast<double>(t.doubles), 1.5 * expected);
}

// Single rounds, the dealer holding 10 and 7: the listed hands double as their entry says, every
// other hand of a marked total as its cell says, both ways.
TEST_F(CompDepKind, ListedHandsFollowTheirEntryAndOtherHandsTheirCell)
{
    sp.setI16(1356, 0);  // no burn card
    struct Hand {
        std::vector<int> cards;
        int doubles;
        int result;  // tenths
    };
    struct Case {
        const char* name;
        int16_t hardTen;
        std::vector<Entry> entries;
        int16_t maxDoubleCards;
        std::vector<Hand> hands;
    };
    // Doubled 11s draw a ten to 21 and win two units; 11s that hit win one. A 5 that doubles
    // ends on 15 and loses two units; one that hits draws to 15, hits again and busts. An entry
    // for A,4 (the editor takes it as a 5) marks the hard 5s.
    const Case cases[] = {
        {"cells never, 8,3 always",
         play::kNever,
         {{kDoubleLane, {8, 3, 0}, kEntryAlways}, {kDoubleLane, {1, 4, 0}, kEntryAlways}},
         2,
         {{{8, 10, 3, 7, 10, 10}, 1, 20},
          {{3, 10, 8, 7, 10, 10}, 1, 20},
          {{5, 10, 6, 7, 10, 10}, 0, 10},
          {{6, 10, 5, 7, 10, 10}, 0, 10},
          {{2, 10, 9, 7, 10, 10}, 0, 10},
          {{2, 10, 3, 7, 10, 10, 10}, 0, -10},
          {{3, 10, 2, 7, 10, 10, 10}, 0, -10}}},
        {"cells always, 8,3 never",
         play::kAlways,
         {{kDoubleLane, {8, 3, 0}, kEntryNever}, {kDoubleLane, {1, 4, 0}, kEntryNever}},
         2,
         {{{8, 10, 3, 7, 10, 10}, 0, 10},
          {{3, 10, 8, 7, 10, 10}, 0, 10},
          {{5, 10, 6, 7, 10, 10}, 1, 20},
          {{6, 10, 5, 7, 10, 10}, 1, 20},
          {{4, 10, 7, 7, 10, 10}, 1, 20},
          {{2, 10, 3, 7, 10, 10, 10}, 1, -20},
          {{3, 10, 2, 7, 10, 10, 10}, 1, -20}}},
        // Doubling on three cards: a 2,2 (never split against a ten) that draws a 3 to a marked 7
        // is decided by its first two cards, whose row never doubles.
        {"three-card doubles",
         play::kNever,
         {{kDoubleLane, {4, 3, 0}, kEntryAlways}},
         3,
         {{{4, 10, 3, 7, 10, 10}, 1, 0}, {{2, 10, 2, 7, 3, 10, 10}, 0, 0}}},
        // The cells of 4 and 7 differ: every hard 5..11 against a ten doubles, hard 4 never. The
        // two-card 7s double (4,3 by its entry, 5,2 by the cell of 7); the 2,2 that draws a 3 to
        // 7 reads the row of its first two cards, 4, and hits on to 17.
        {"three-card doubles read the first two cards' row",
         play::kAlways,
         {{kDoubleLane, {4, 3, 0}, kEntryAlways}},
         3,
         {{{4, 10, 3, 7, 10, 10}, 1, 0}, {{5, 10, 2, 7, 10, 10}, 1, 0}, {{2, 10, 2, 7, 3, 10, 10}, 0, 0}}},
        // Hit/stand: an entry standing on 5,6 marks every 11, a three-card entry turns the
        // three-card list on. The other 11s hit as the cell says, on two cards and on three.
        {"hit/stand on 11",
         play::kNever,
         {{kHitLane, {5, 6, 0}, kEntryAlways}, {kHitLane, {4, 4, 4}, kEntryAlways}},
         2,
         {{{5, 10, 6, 7, 10, 10}, 0, -10},
          {{2, 10, 9, 7, 10, 10}, 0, 10},
          {{3, 10, 8, 7, 10, 10}, 0, 10},
          {{2, 10, 2, 7, 7, 10, 10}, 0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sp.setI16(3536, c.maxDoubleCards);
        WriteCopy(c.hardTen, c.entries);
        auto z = Engine();
        auto loop = StartLoop(*z);
        for (const Hand& h : c.hands) {
            SCOPED_TRACE(::testing::PrintToString(h.cards));
            const Totals t = PlayStacked(*z, *loop, h.cards);
            EXPECT_EQ(t.doubles, h.doubles);
            EXPECT_EQ(t.result, h.result);
        }
    }
}

} // namespace
} // namespace kel
