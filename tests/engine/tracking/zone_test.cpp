// Shuffle tracking in the round loop: the segment count of the tray, the choice of the play zone
// by slug and cut chance, the tracker's count at zone entry and exit, his bets and strategy sets
// in a zone, the statistics filter, and a game of many rounds with zones in play.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/vbnum.h"
#include "tracking_fixture.h"

namespace kel::test {
namespace {

class ZoneTest : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        Seat({1, 1});
        RealShuffle(CasinoShuffle());
        sp.setI16(6239, 4);                     // "Use ST Setup"
        sp.setI16(8763, 0);                     // player 1 tracks, with Hi-Lo
        ss.setI16(560, 0, cfg::kBasicHighLow);
        sp.setI16(1356, 0);                     // no burn card
        sp.setI16(8761, 0);                     // neutral count
        sp.setI16(8321, 1);                     // tracked stretch 1: tray cards 1..20; no stretch 2
        sp.setI16(8323, 20);
        sp.setI16(10587, 0);
        sp.setI16(10589, 0);
        sp.setI16(8327, 0);
        sp.setI16(8329, 0);
        sp.setI16(10595, 100);                  // the tracker always gets his cut
        // Panels: poor slug counting, skip 3; rich slug counting, skip 2; three rows each.
        const int16_t rows[2][5] = {{50, 100, 60, 80, 0}, {30, 150, 70, 100, 0}};  // Cut, Start, Length, Pseudo, Adj.
        for (size_t p = 0; p < 2; ++p) {
            sp.setI16(8765, p, 1);
            sp.setI16(8771, p, p == 0 ? 3 : 2);
            sp.setI16(8753, p, 3);
            for (size_t row = 0; row < 5; ++row) {
                sp.setI16(8273 + 12 * p, row, rows[p][row]);
                sp.setI16(8297 + 12 * p, row, 0);
            }
            for (size_t k = 0; k < 3; ++k) {
                sp.setI16(8669 + 42 * p, k, static_cast<int16_t>(p == 0 ? 2 + 2 * k : 3 + 2 * k));
                sp.setF32(8333 + 84 * p, k, -static_cast<float>(k + 1));  // Mult shown 1, 2, 3
                sp.setF32(8501 + 84 * p, k, 0.0f);
            }
        }
    }

    // The tray's first 20 cards: `fives` fives (+1 each), `tens` tens (-1 each), sevens after.
    static void FillTray(ZrG& z, int fives, int tens)
    {
        TrackingState& ts = z.trackState;
        for (int i = 1; i <= 40; ++i)
            ts.DiscardTray[static_cast<size_t>(i)] = static_cast<int16_t>(i <= fives ? 5 : i <= fives + tens ? 10 : 7);
        ts.DiscardCount = 40;
    }
};

TEST_F(ZoneTest, TheSlugChoosesTheZoneAndItsCut)
{
    struct Case {
        const char* what;
        int16_t poorMode, richMode, poorSkip;
        int fives, tens;
        int panel, table, fixedBet, start, cut;
    };
    const int N = 312;
    const Case cases[] = {
        {"+3, poor counting", 1, 1, 3, 3, 0, 1, 2, 0, N - 100 + 1, 50},
        {"+2, nothing", 1, 1, 3, 2, 0, 0, 1, 0, kNoZone, -1},
        {"-3, rich counting", 1, 1, 3, 0, 3, 2, 3, 0, N - 150 + 1, 30},
        {"-2, nothing", 1, 1, 3, 0, 2, 0, 1, 0, kNoZone, -1},
        {"+3, poor fixed bets: the third row", 2, 0, 3, 3, 0, 1, 1, 6, N - 100 + 1, 50},
        {"+9, poor fixed bets: still the third row", 2, 0, 3, 9, 0, 1, 1, 6, N - 100 + 1, 50},
        {"0, poor fixed bets: the first row", 2, 0, 0, 0, 0, 1, 1, 2, N - 100 + 1, 50},
        {"-3, rich fixed bets: the third row", 0, 2, 3, 0, 3, 2, 1, 7, N - 150 + 1, 30},
        {"-9, rich fixed bets: capped at the third row", 0, 2, 3, 0, 9, 2, 1, 7, N - 150 + 1, 30},
    };
    auto z = Engine();
    TrackLoop l(*z);
    TrackingState& ts = z->trackState;
    for (const Case& c : cases) {
        l.loop.ClearZone();
        z->track.Panel[0].mode = c.poorMode;
        z->track.Panel[1].mode = c.richMode;
        z->track.Panel[0].skip = c.poorSkip;
        FillTray(*z, c.fives, c.tens);
        ts.SegmentCount = 0;
        l.loop.SegmentCount();
        EXPECT_EQ(ts.SegmentCount, c.fives - c.tens) << c.what;
        l.loop.ChooseZone();
        EXPECT_EQ(ts.ZonePanel, c.panel) << c.what;
        EXPECT_EQ(ts.LoadedTCTable, c.table) << c.what;
        EXPECT_EQ(ts.ZoneFixedBet, c.fixedBet) << c.what;
        EXPECT_EQ(z->zone.ZoneStart, c.start) << c.what;
        if (c.cut >= 0) {
            EXPECT_EQ(ts.CutCards, c.cut) << c.what;
            EXPECT_EQ(z->zone.ZoneEnd, c.start + (c.panel == 1 ? 60 : 70) - 1) << c.what;
        }
        if (c.table == 3) {
            EXPECT_EQ(ts.ZoneMult, -3.0f) << c.what;  // row 3 of the rich panel's count table
        }
    }

    // A fixed-bet row of no units bets one unit: the zone stays a fixed-bet zone instead of
    // turning into a counting zone on the normal table at its first round.
    l.loop.ClearZone();
    z->track.Panel[0].mode = 2;
    z->track.Panel[1].mode = 0;
    z->track.Panel[0].skip = 0;
    z->track.Panel[0].bet[0] = 0;
    ts.SegmentCount = 0;
    l.loop.ChooseZone();
    EXPECT_EQ(ts.ZonePanel, 1);
    EXPECT_EQ(ts.ZoneFixedBet, 1);
}

// Each tracked stretch counts from its first card to its last, errors included, and not one card
// beyond: with a five (+1) on the first and last card of each stretch and a ten (-1) on the card
// just before and just past each, a stretch counts +2, and a bound one card off counts +1.
TEST_F(ZoneTest, TrackedStretchesCountFromTheirFirstToTheirLastCard)
{
    auto z = Engine();
    TrackLoop l(*z);
    TrackingState& ts = z->trackState;
    TrackingSetup& k = z->track;
    k.TrackZoneStart = {5, 40};
    k.TrackZoneLength = {10, 8};
    const struct {
        int16_t startError, lengthError;
        int32_t trayCards;
        int32_t want;
    } cases[] = {
        {0, 0, 80, 4},   // stretches 5..14 and 40..47
        {2, 0, 80, 4},   // 7..14 and 42..47
        {0, -3, 80, 4},  // 5..11 and 40..44
        {0, 3, 80, 4},   // 5..17 and 40..50
        {-2, 2, 80, 4},  // 3..16 and 38..49
        {-6, 0, 80, 4},  // the first stretch starts at tray card 1 (no card before it): 1..14, 34..47
        {0, 0, 46, 3},   // the tray ends inside stretch 2: 40..46 holds its first five only
    };
    for (const auto& c : cases) {
        k.TrackStartError = c.startError;
        k.TrackLengthError = c.lengthError;
        for (int i = 1; i <= 80; ++i)
            ts.DiscardTray[static_cast<size_t>(i)] = 7;
        for (size_t zn = 0; zn < 2; ++zn) {
            const int first = k.TrackZoneStart[zn] + c.startError;
            const int last = k.TrackZoneStart[zn] + k.TrackZoneLength[zn] + c.lengthError - 1;
            for (auto [at, card] : {std::pair{first - 1, 10}, std::pair{std::max(first, 1), 5}, std::pair{last, 5},
                                    std::pair{last + 1, 10}})
                if (at >= 1)
                    ts.DiscardTray[static_cast<size_t>(at)] = static_cast<int16_t>(card);
        }
        ts.DiscardCount = c.trayCards;
        ts.SegmentCount = 0;
        l.loop.SegmentCount();
        EXPECT_EQ(ts.SegmentCount, c.want) << c.startError << " " << c.lengthError << " " << c.trayCards;
    }
}

// The tracker gets his cut with the chance of his count difference: 50 % below 4, 90 % from 4;
// never at 0 %.
TEST_F(ZoneTest, TheCutChanceFollowsTheDifference)
{
    auto z = Engine(91);
    TrackLoop l(*z);
    TrackingState& ts = z->trackState;
    z->track.Panel[0].skip = 0;
    // A sure chance draws nothing.
    ts.SegmentCount = 3;
    const AuxRandom before = z->aux;
    l.loop.ChooseZone();
    EXPECT_EQ(ts.ZonePanel, 1);
    AuxRandom copy = before;
    EXPECT_EQ(z->aux(), copy());

    // A chance of 0 % never gives the cut, not even at a draw of exactly 0.
    z->track.CutChance = 0;
    z->track.CutChanceHigh = 0;
    z->aux.Seed(0 - 0x9E3779B97F4A7C15ull); // the next value of the sequence is 0
    AuxRandom zero = z->aux;
    ASSERT_EQ(zero(), 0.0f);
    l.loop.ClearZone();
    l.loop.ChooseZone();
    EXPECT_EQ(ts.ZonePanel, 0);

    z->track.CutChance = 50;
    z->track.CutChanceHigh = 90;
    z->track.CutChanceFrom = 4;
    constexpr int kTrials = 4000;
    for (auto [difference, chance] : {std::pair{3, 0.5}, std::pair{4, 0.9}, std::pair{7, 0.9}}) {
        int cuts = 0;
        for (int i = 0; i < kTrials; ++i) {
            l.loop.ClearZone();
            ts.SegmentCount = difference;
            l.loop.ChooseZone();
            cuts += ts.ZonePanel == 1;
        }
        const double se = std::sqrt(chance * (1 - chance) / kTrials);
        EXPECT_NEAR(static_cast<double>(cuts) / kTrials, chance, 4 * se) << difference;
    }
}

// A chance below 100 % draws once whatever it is, 0 % included: a slug the tracker does not get
// leaves the same draws behind it, and the random cut after it falls where it falls at any other
// chance that misses, so the figures of a set-up with 0 % follow the same sequence.
TEST_F(ZoneTest, EveryChanceBelowASureOneDrawsOnce)
{
    auto z = Engine(91);
    TrackLoop l(*z);
    TrackingState& ts = z->trackState;
    z->track.Panel[0].skip = 0;
    // A start of the sequence whose first draw misses every chance tried below.
    uint64_t seed = 1;
    for (;; ++seed) {
        AuxRandom probe;
        probe.Seed(seed);
        if (probe() >= 0.5f)
            break;
    }
    AuxRandom expected;
    expected.Seed(seed);
    expected(); // the cut chance
    const float cut = expected();
    const float next = expected();
    for (const int16_t chance : {int16_t{0}, int16_t{1}, int16_t{30}}) {
        SCOPED_TRACE(chance);
        z->track.CutChance = chance;
        z->track.CutChanceHigh = chance;
        z->aux.Seed(seed);
        l.loop.ClearZone();
        ts.SegmentCount = 3;
        l.loop.ChooseZone();
        EXPECT_EQ(ts.ZonePanel, 0);
        EXPECT_EQ(ts.CutCards, static_cast<int32_t>(RoundHalfEven(l.loop.frame.s.N * static_cast<double>(cut) * 0.9)));
        EXPECT_EQ(z->aux(), next);
    }
}

// At zone entry the tracker's running count becomes the slug's (or the panel's mix of it and
// his own count); at exit it goes on from his count before the zone plus the cards seen in it.
TEST_F(ZoneTest, TheTrackersCountInAndOutOfTheZone)
{
    struct Case {
        float mult, add, adjust;  // as stored: minus what the window shows
        int32_t segment, count, entered;
    };
    const Case cases[] = {
        {0, 0, 0, -5, 4, -5},            // a poor slug: the slug's count
        {-1, 0, 0, -5, 4, -5},           // Mult 1, Add 0, Adjustment 0
        {-0.5f, -2, 0.5f, -5, 4, 1},     // 0.5 x -5 + 2 + 4 x 0.5 = 1.5, truncated
        {-2, 1, 0, 3, 0, 5},             // 2 x 3 - 1
        // The extremes a tracking file may hold: the count goes no further than 32767 either way.
        {-std::numeric_limits<float>::max(), 0, 0, 3, 0, 32767},
        {std::numeric_limits<float>::max(), 0, 0, 3, 0, -32767},
        {0, -std::numeric_limits<float>::max(), 0, 0, 0, 32767},
        {0, std::numeric_limits<float>::max(), 327.67f, 5, 4, -32767},
    };
    auto z = Engine();
    TrackLoop l(*z);
    TrackingState& ts = z->trackState;
    int32_t& cp = z->tables.CardPointer;
    int32_t& rc = z->seats.RC[0];
    for (const Case& c : cases) {
        ts.ZoneFixedBet = 0;
        ts.ZoneMult = c.mult;
        ts.ZoneAdd = c.add;
        ts.ZoneAdjust = c.adjust;
        ts.SegmentCount = c.segment;
        z->zone.ZoneStart = 100;
        z->zone.ZoneEnd = 150;
        rc = 70 + c.count;
        z->seats.LastBetRow[0] = 9;
        cp = 99;
        l.loop.ZoneRoundStart();
        EXPECT_EQ(rc, 70 + c.count);
        EXPECT_EQ(ts.ZoneKind, 0);
        cp = 100;
        l.loop.ZoneRoundStart();
        EXPECT_EQ(ts.ZoneKind, 2);
        EXPECT_EQ(rc, 70 + c.entered) << c.mult;
        EXPECT_EQ(z->zone.ZoneStart, kNoZone);
        EXPECT_EQ(z->seats.LastBetRow[0], 1);  // the first bet of his won table
        rc += 3;  // three cards seen in the zone
        cp = 151;
        l.loop.ZoneRoundStart();
        EXPECT_EQ(ts.ZoneKind, 0);
        EXPECT_EQ(rc, 70 + c.count + 3) << c.mult;
        EXPECT_EQ(z->zone.ZoneEnd, kNoZone);
    }
}

// In a counting zone the tracker bets from his third bet block and plays his third table set;
// in a fixed-bet zone he bets the panel's bet and plays the second set. Nobody else changes.
TEST_F(ZoneTest, TheTrackerBetsAndPlaysByTheZone)
{
    BetStrategyRecord seven;
    ASSERT_TRUE(ReadRecord(dir / "sambet30006.zr", 1, seven).ok());
    for (int row = 1; row < BetStrategyRecord::kRows; ++row)
        for (int col = 0; col < BetStrategyRecord::kColumns; ++col) {
            seven.setWonTable(row, col, 7);
            seven.setLostTable(row, col, 7);
        }
    ASSERT_TRUE(WriteRecord(dir / "sambet503.zr", 1, seven).ok());
    sp.setI16(8783, 503);
    auto z = Engine();
    TrackLoop l(*z);
    MultiSeatLoop& loop = l.loop;
    TrackingState& ts = z->trackState;
    int32_t& cp = z->tables.CardPointer;
    auto bet = [&](int s) {
        loop.r[static_cast<size_t>(s)] = SeatRound{};
        loop.r[static_cast<size_t>(s)].countIndex = loop.CountIndex(s);
        loop.SeatBet(s);
        return loop.r[static_cast<size_t>(s)].bet;
    };
    cp = 50;
    EXPECT_EQ(bet(0), 1);
    ts.ZoneKind = 2;  // a counting zone
    EXPECT_EQ(loop.ZoneBetColumn(0), 44);
    EXPECT_EQ(bet(0), 7);
    EXPECT_EQ(bet(1), 1);
    EXPECT_EQ(loop.ZoneSet(0), 2);
    EXPECT_EQ(loop.ZoneSet(1), 0);

    // A fixed-bet zone of five units at positions 100..150.
    ts.ZoneKind = 0;
    ts.ZoneFixedBet = 5;
    z->zone.ZoneStart = 100;
    z->zone.ZoneEnd = 150;
    cp = 99;
    EXPECT_EQ(bet(0), 1);
    EXPECT_EQ(ts.ZoneKind, 0);
    cp = 120;
    EXPECT_EQ(bet(0), 5);
    EXPECT_EQ(ts.ZoneKind, 1);
    EXPECT_EQ(loop.ZoneSet(0), 1);
    EXPECT_EQ(loop.ZoneBetColumn(0), 0);
    EXPECT_EQ(bet(1), 1);
    cp = 151;
    EXPECT_EQ(bet(0), 1);
    EXPECT_EQ(ts.ZoneFixedBet, 0);
    EXPECT_EQ(z->zone.ZoneStart, kNoZone);
    EXPECT_EQ(z->zone.ZoneEnd, kNoZone);
}

// The statistics filter: a seat's round left out of the depth statistics files under depth row
// 79, and the whole table's count of the round moves there once.
TEST_F(ZoneTest, TheFilterMovesRoundsToTheLastDepthRow)
{
    struct Case {
        int16_t filter;
        int kind, panel;
        bool kept;
    };
    const Case cases[] = {
        {1, 1, 1, true}, {1, 2, 2, false}, {1, 0, 0, false}, {2, 2, 2, true}, {2, 1, 1, false},
        {3, 1, 1, true}, {3, 2, 2, true},  {3, 0, 0, false}, {4, 0, 0, true}, {4, 1, 1, false},
        {0, 1, 1, true},
    };
    auto z = Engine();
    TrackLoop l(*z);
    MultiSeatLoop& loop = l.loop;
    DepthStats& dp = z->stats.dp;
    z->round.RoundInShoe = 5;
    loop.roundStart = 40;
    const bool inCards = loop.frame.s.depthInCards;
    const size_t step = inCards ? 40 / 13 : 5;
    for (const Case& c : cases) {
        z->track.ZoneStatsFilter = c.filter;
        z->trackState.ZoneKind = c.kind;
        z->trackState.ZonePanel = c.panel;
        loop.zoneLeftOut = false;
        dp.zxstathndocc2.clear();
        dp.zxstatcrddep.clear();
        dp.zxstathndocc2[step] = 1;
        dp.zxstatcrddep[step] = 39;
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(loop.ZoneDepthRow(s, 80 * s + 5), c.kept ? 80 * s + 5 : 80 * s + 79) << c.filter;
        EXPECT_EQ(dp.zxstathndocc2[step], c.kept ? 1 : 0) << c.filter;
        EXPECT_EQ(dp.zxstathndocc2[79], c.kept ? 0 : 1) << c.filter;
        if (!inCards) {
            EXPECT_EQ(dp.zxstatcrddep[79], c.kept ? 0 : 39) << c.filter;
        }
    }
}

// Many rounds with both panels counting: zones are chosen at hand shuffles (never at the first
// shuffle of a call, which uses new decks), the tracker plays rounds inside them, and every seat
// still files every round once.
TEST_F(ZoneTest, AGameWithZonesInPlay)
{
    sp.setI16(8771, 0, 1);
    sp.setI16(8771, 1, 1);
    sp.setI32(6243, 100000);
    auto z = Engine(23);
    TrackLoop l(*z);
    TrackingState& ts = z->trackState;
    l.loop.PlayRound();
    EXPECT_EQ(z->stats.seat.zMiscPots[7], 1);
    EXPECT_EQ(ts.ZonePanel, 0);
    int zones = 0, inZone = 0;
    int32_t shuffles = z->xnumshuffle;
    constexpr int kRounds = 30000;
    for (int i = 1; i < kRounds; ++i) {
        l.loop.PlayRound();
        if (z->xnumshuffle != shuffles) {
            shuffles = z->xnumshuffle;
            zones += ts.ZonePanel != 0;
        }
        inZone += ts.ZoneKind == 2;
        ASSERT_EQ(ts.DiscardCount, z->tables.CardPointer - 1);
    }
    EXPECT_GT(zones, 50);
    EXPECT_GT(inZone, 500);
    EXPECT_EQ(z->stats.seat.zMiscPots[9], 0);
    for (int s = 0; s < 2; ++s) {
        int64_t rounds = 0;
        for (int t = 0; t <= 80; ++t)
            rounds += z->zxsttccntocc(81 * s + t);
        EXPECT_EQ(rounds, kRounds) << s;
    }
}

} // namespace
} // namespace kel::test
