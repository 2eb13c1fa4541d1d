// The hand shuffle of the shuffle-tracking build: the interpreter as the engine runs it, a hand
// shuffle of a small shoe worked by hand, the checks that refuse a result that is not the shoe's
// cards, the discard tray and its pickup order, the new-decks pattern, and over many rounds of
// real play: every card dealt reaches the tray, every hand shuffle is a permutation and the
// tracked order names the place every card of the new shoe came from.
#include <algorithm>
#include <cstdint>
#include <map>

#include "tracking_fixture.h"

namespace kel::test {
namespace {

std::vector<int> Pile(const ShufflePiles& p, int k)
{
    std::vector<int> v;
    for (int j = 1; j <= p.size(k); ++j)
        v.push_back(p.card(k, j));
    return v;
}

void SetPile(ShufflePiles& p, int k, const std::vector<int>& cards)
{
    for (size_t j = 0; j < cards.size(); ++j)
        p.card(k, static_cast<int>(j) + 1) = static_cast<int16_t>(cards[j]);
    p.size(k) = static_cast<int>(cards.size());
}

std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}

// `StShuf` on piles laid out by hand, under the exact precision: -1 when every step ran, 0 when
// one stopped the procedure; a grab or a plug beyond its pile takes four cards fewer.
TEST_F(TrackingTest, StShufRunsTheProcedureOnTheEnginesPiles)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> pile1, pile2;
        int32_t result;
        int last;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"grab four and riffle them back", {{'G', 2, 3, 1, 4}, {'R', 3, 2}}, {}, Range(1, 10), -1, 2,
         {5, 1, 6, 2, 7, 3, 8, 4, 9, 10}},
        {"plug below two cards", {{'P', 1, 2, 1, 2}}, {7, 8}, Range(1, 6), -1, 2, {1, 2, 7, 8, 3, 4, 5, 6}},
        {"a plug beyond the pile goes four cards up", {{'P', 1, 2, 1, 9}}, {7, 8}, Range(1, 6), -1, 2,
         {1, 2, 7, 8, 3, 4, 5, 6}},
        {"a grab beyond the pile takes four cards fewer", {{'G', 2, 3, 1, 9}}, {}, Range(1, 6), -1, 3, {1, 2}},
        {"a pile beyond 149", {{'G', 2, 150, 1, 2}}, {}, Range(1, 6), 0, 0, {}},
        {"no pairs of grabs", {{'&', 2, 5}}, {}, Range(1, 6), 0, 0, {}},
    };
    auto z = Engine();
    z->track.Shuffle.precision = PrecisionExact;
    for (const Case& c : cases) {
        PutShuffleSteps(z->track.Procedure, c.steps);
        ShufflePiles& piles = z->trackState.Piles;
        piles.Clear();
        SetPile(piles, 1, c.pile1);
        SetPile(piles, 2, c.pile2);
        EXPECT_EQ(z->StShuf(), c.result) << c.what;
        if (c.result == -1) {
            EXPECT_EQ(piles.finalPile, c.last) << c.what;
            EXPECT_EQ(Pile(piles, c.last), c.expected) << c.what;
        }
    }
}

// A shoe of eight cards (four aces, four tens), three of them played and lying in the tray, the
// discards riffled into the undealt cards one card at a time: labels 1..5 are the undealt cards
// (positions 4..8), 6..8 the discards from the top of the tray down. The larger half, the undealt
// cards, drops first: labels 1, 6, 2, 7, 3, 8, 4, 5.
class SmallShoe : public TrackingTest {
protected:
    void SetUp() override
    {
        TrackingTest::SetUp();
        Shoe(0, 4);
        sp.setI16(3620, 4);  // four aces and four tens: identities 1, 14, 27, 40, 10, 23, 36, 49
        RealShuffle({{'R', 1, 2}}, PrecisionExact);
    }
    // Deals positions 1..3 into the tray in the order given and shuffles by hand.
    bool Shuffle(ZrG& z, MultiSeatLoop& loop, const std::vector<int16_t>& tray)
    {
        TrackingState& ts = z.trackState;
        ts.CardId = z.track.OrderedIds;
        for (size_t i = 0; i < tray.size(); ++i)
            ts.DiscardTray[i + 1] = tray[i];
        ts.DiscardCount = static_cast<int32_t>(tray.size());
        return loop.HandShuffle();
    }
    static std::vector<int> Shoe8(const ZrG& z)
    {
        return {z.trackState.CardId.begin() + 1, z.trackState.CardId.begin() + 9};
    }
};

TEST_F(SmallShoe, HandShuffleGivesTheOrderWorkedByHand)
{
    struct Case {
        int16_t cutOption, cutPercent;
        std::vector<int> shoe;
    };
    for (const Case& c : {Case{1, 0, {40, 14, 10, 1, 23, 27, 36, 49}},   // no cut
                          Case{2, 25, {36, 49, 40, 14, 10, 1, 23, 27}},  // 2 cards cut to the front
                          Case{2, 150, {40, 14, 10, 1, 23, 27, 36, 49}}, // a cut of the whole shoe
                          Case{3, 0, {1, 23, 27, 36, 49, 40, 14, 10}}}) { // the first ace from card 3 first
        sp.setI16(6239, c.cutOption);
        sp.setI16(6241, c.cutPercent);
        sp.setI16(1356, 0);  // no burn card
        auto z = Engine();
        TrackLoop l(*z);
        const int32_t real = z->stats.seat.zMiscPots[8];
        ASSERT_TRUE(Shuffle(*z, l.loop, {27, 1, 14})) << c.cutOption;
        EXPECT_EQ(Shoe8(*z), c.shoe) << c.cutOption;
        EXPECT_EQ(z->stats.seat.zMiscPots[8], real + 1);
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(z->shoe.ShoeCards[static_cast<size_t>(p)], CardValue(z->trackState.CardId[static_cast<size_t>(p)]));
    }
}

// A tray that holds other cards than the shoe fails the shuffle even when the identities add up
// to the same sum; so does a procedure whose result pile lacks cards.
TEST_F(SmallShoe, AShuffleThatIsNotTheShoesCardsFails)
{
    sp.setI16(6239, 1);
    auto z = Engine();
    TrackLoop l(*z);
    auto& pots = z->stats.seat.zMiscPots;
    const int32_t failed = pots[9], real = pots[8];
    EXPECT_FALSE(Shuffle(*z, l.loop, {26, 2, 14}));  // 26 + 2 = 27 + 1
    EXPECT_EQ(pots[9], failed + 1);

    PutShuffleSteps(z->track.Procedure, {{'G', 2, 3, 1, 3}});  // the result, pile 3, holds 3 of 8 cards
    EXPECT_FALSE(Shuffle(*z, l.loop, {27, 1, 14}));
    EXPECT_EQ(pots[9], failed + 2);
    EXPECT_EQ(pots[8], real);
}

// The cards of a round reach the tray hand by hand from the last card dealt to the first: the
// seats from the last (or the first), then the dealer's (drawn cards last to first, up card, hole
// card; or in the order dealt).
TEST_F(TrackingTest, TheDealerPicksUpInHisOrder)
{
    Seat({1, 1});
    RealShuffle(CasinoShuffle());
    sp.setI16(1356, 0);     // no burn card
    sp.setByte(1163, 0);    // a hole card is dealt
    sp.setByte(3714, 0);
    // Seat 0: ten of clubs, nine of diamonds; seat 1: ten of diamonds, eight of hearts; dealer:
    // five of clubs up, six of spades in the hole, draws the seven of clubs.
    const std::vector<int16_t> deal = {10, 23, 5, 22, 34, 45, 7};
    struct Case {
        int16_t fromFirstSeat, dealerInOrder;
        std::vector<int> tray;
    };
    for (const Case& c : {Case{0, 0, {34, 23, 22, 10, 7, 5, 45}}, Case{1, -1, {22, 10, 34, 23, 45, 5, 7}}}) {
        sp.setI16(6233, c.fromFirstSeat);
        sp.setI16(6235, c.dealerInOrder);
        auto z = Engine();
        TrackLoop l(*z);
        l.loop.StackIds(deal.data(), static_cast<int>(deal.size()));
        l.loop.PlayRound();
        const TrackingState& ts = z->trackState;
        ASSERT_EQ(ts.DiscardCount, 7);
        EXPECT_EQ(std::vector<int>(ts.DiscardTray.begin() + 1, ts.DiscardTray.begin() + 8), c.tray);
    }
}

// Which kind each shuffle of a call is: 'N' new decks, 'H' a hand shuffle used, 'F' a hand
// shuffle that failed (and new decks in its place).
std::string ShuffleKinds(ZrG& z, int shuffles)
{
    TrackLoop l(z);
    std::string kinds;
    const auto& pots = z.stats.seat.zMiscPots;
    int32_t seen = z.xnumshuffle, real = pots[8], failed = pots[9];
    while (static_cast<int>(kinds.size()) < shuffles) {
        l.loop.PlayRound();
        if (z.xnumshuffle != seen) {
            seen = z.xnumshuffle;
            kinds += pots[8] != real ? 'H' : pots[9] != failed ? 'F' : 'N';
            real = pots[8];
            failed = pots[9];
        }
    }
    return kinds;
}

TEST_F(TrackingTest, NewDecksComeAfterTheSetNumberOfHandShuffles)
{
    RealShuffle(CasinoShuffle());
    sp.setI32(6243, 0);
    auto z = Engine();
    EXPECT_EQ(ShuffleKinds(*z, 7), "NHNHNHN");
    sp.setI32(6243, 2);
    z = Engine();
    EXPECT_EQ(ShuffleKinds(*z, 9), "NHHHNHHHN");
    EXPECT_EQ(z->stats.seat.zMiscPots[9], 0);  // a sound procedure never fails
}

// A procedure whose riffles drop by percentages past 100, below 0 or not adding to 100, as the
// step list keeps them typed: every hand shuffle of the run is made, none fails, whatever the
// precision.
TEST_F(TrackingTest, HandShufflesTakeRiffleDropsOfAnyWholeNumber)
{
    for (const int16_t precision : {PrecisionAsDefined, PrecisionSloppy, PrecisionExact}) {
        SCOPED_TRACE(precision);
        RealShuffle(CasinoShuffle(), precision);
        ShuffleRecord r;
        ASSERT_TRUE(ReadShuffleFile(dir / ShuffleFileName(1), r).ok());
        ASSERT_EQ(r.StepKind(3), '&');
        ASSERT_EQ(r.StepKind(5), '&');
        const int16_t first[] = {150, 40, 10, 0}, second[] = {-20, 300, INT16_MIN, INT16_MAX};
        for (int d = 1; d <= 4; ++d) {
            r.setRifflePercent(3, d, first[d - 1]);
            r.setRifflePercent(5, d, second[d - 1]);
        }
        ASSERT_TRUE(WriteShuffleFile(dir / ShuffleFileName(1), r).ok());
        sp.setI32(6243, 100000);
        auto z = Engine();
        EXPECT_EQ(ShuffleKinds(*z, 9), "NHHHHHHHH");
        EXPECT_EQ(z->stats.seat.zMiscPots[9], 0);
    }
}

// A procedure that leaves cards on another pile: every hand shuffle tried fails and new decks
// are used instead.
TEST_F(TrackingTest, AProcedureThatLosesCardsFailsEveryHandShuffle)
{
    RealShuffle({{'R', 1, 2}, {'G', 2, 3, 0, 50}});
    sp.setI32(6243, 3);
    auto z = Engine();
    EXPECT_EQ(ShuffleKinds(*z, 9), "NFFFFNFFF");
    const auto& pots = z->stats.seat.zMiscPots;
    EXPECT_EQ(pots[8], 0);
    EXPECT_EQ(pots[9], 7);
    EXPECT_EQ(pots[7], 2 + 7);  // every failed hand shuffle took new decks
}

// Dealt to the last card, a round can run into the copy behind the shoe: more discards than
// cards, counted as a failed shuffle and as running out of cards.
TEST_F(TrackingTest, RunningOutOfCardsFailsTheHandShuffle)
{
    Seat({1, 1, 1, 1, 1});
    RealShuffle(CasinoShuffle());
    sp.setI16(1148, 0);  // no cards behind the cut card
    sp.setI32(6243, 100000);
    auto z = Engine();
    TrackLoop l(*z);
    for (int i = 0; i < 20000; ++i)
        l.loop.PlayRound();
    const auto& pots = z->stats.seat.zMiscPots;
    EXPECT_GT(pots[10], 0);
    EXPECT_EQ(pots[9], pots[10]);
    EXPECT_GT(pots[8], 0);
    EXPECT_EQ(pots[7], 1 + pots[9]);
}

// Over many rounds of play under different rules: after every round the tray holds exactly the
// cards dealt since the shuffle; every hand shuffle leaves the shoe's cards, each label once, and
// the card at every new position is the one at the place its label names: an undealt card's
// position, or the tray's entry counted from its top.
TEST_F(TrackingTest, EveryHandShuffleIsAPermutationOfThePlacesItTracks)
{
    struct Rules {
        const char* what;
        std::vector<int> hands;
        int16_t fromFirstSeat, dealerInOrder;
        std::vector<std::pair<size_t, int>> bytes, integers;
    };
    const Rules rules[] = {
        {"hole card, burn card", {1, 2, 1}, 0, 0, {{1163, 0}}, {{1356, 1}}},
        {"no hole card, a card burned after every round", {1, 1, 1, 1}, 1, -1, {{1163, 1}, {3714, 1}, {1367, 1}}, {}},
        {"splits to four hands, surrender, insurance", {2, 2, 3}, 0, -1,
         {{1161, 1}, {1160, 1}, {1264, 1}, {1155, 1}}, {{3530, 4}, {1356, 0}}},
    };
    for (const Rules& r : rules) {
        Seat(r.hands);
        RealShuffle(CasinoShuffle(), PrecisionSloppy);
        sp.setI32(6243, 100000);
        sp.setI16(6239, 0);  // random cut
        sp.setI16(6233, r.fromFirstSeat);
        sp.setI16(6235, r.dealerInOrder);
        for (auto [offset, value] : r.bytes)
            sp.setByte(offset, static_cast<uint8_t>(value));
        for (auto [offset, value] : r.integers)
            sp.setI16(offset, static_cast<int16_t>(value));
        auto z = Engine(77);
        TrackLoop l(*z);
        MultiSeatLoop& loop = l.loop;
        const TrackingState& ts = z->trackState;
        const int32_t N = z->config.ShoeSize;
        const auto& pots = z->stats.seat.zMiscPots;
        int checked = 0, splits = 0;
        for (int round = 0; round < 6000; ++round) {
            // What the next shuffle starts from.
            const std::vector<int16_t> tray(ts.DiscardTray.begin(), ts.DiscardTray.begin() + std::min(ts.DiscardCount, N) + 1);
            const std::vector<int16_t> ids(ts.CardId.begin(), ts.CardId.begin() + N + 1);
            const int32_t D = ts.DiscardCount, real = pots[8];
            loop.PlayRound();
            for (int s = 0; s < loop.n; ++s)
                splits += loop.r[s].splits;

            const int32_t dealt = z->tables.CardPointer - 1;
            ASSERT_EQ(ts.DiscardCount, dealt) << r.what << " round " << round;
            std::map<int, int> inTray, inShoe;
            for (int32_t i = 1; i <= dealt; ++i) {
                ++inTray[ts.DiscardTray[static_cast<size_t>(i)]];
                ++inShoe[loop.CardIdAt(i)];
            }
            ASSERT_EQ(inTray, inShoe) << r.what << " round " << round;

            if (pots[8] == real)
                continue;
            ++checked;
            const ShufflePiles& piles = ts.Piles;
            const int result = piles.finalPile;
            const int32_t K = ts.CutCards;
            std::vector<bool> seen(static_cast<size_t>(N) + 1);
            for (int32_t c = 1; c <= N; ++c) {
                const int label = piles.card(result, c <= K ? N - K + c : c - K);
                ASSERT_TRUE(label >= 1 && label <= N && !seen[static_cast<size_t>(label)]) << r.what;
                seen[static_cast<size_t>(label)] = true;
                const int was = label <= N - D ? ids[static_cast<size_t>(label + D)]
                                               : tray[static_cast<size_t>(D - (label - (N - D)) + 1)];
                ASSERT_EQ(ts.CardId[static_cast<size_t>(c)], was) << r.what << " position " << c;
            }
        }
        EXPECT_GT(checked, 50) << r.what;
        EXPECT_EQ(pots[9], pots[10]) << r.what;  // only a shoe that ran out fails
        EXPECT_GT(splits, 20) << r.what;
    }
}

} // namespace
} // namespace kel::test
