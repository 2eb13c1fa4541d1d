/*
 * Checks how per-seat statistics are merged for display, using result sets whose values reveal
 * which seats entered a sum. One test runs the merge directly on a set and compares the rows
 * afterwards. Another goes through the display path, where a registered callback records the
 * merged value it receives while the stored results must stay as they were. The last asks which
 * seats a given view and seat number stand for, which has to agree with where the merge puts its
 * sums.
 */
#include <gtest/gtest.h>

#include <memory>

#include "stats/renderer.h"
#include "stats/seatcombine.h"

using namespace kel;

namespace {

// Seat s holds 10^s in a few elements of the combined arrays, so every sum shows which seats
// went into it; an array outside the combination holds the same pattern.
std::unique_ptr<ResultSet> SeatPattern()
{
    auto r = std::make_unique<ResultSet>();
    double v = 1;
    // Each seat owns one decimal digit, so a sum also shows how often a seat was added: seats 0 to
    // 2 once each give 111, while seat 1 added twice would give 121. These whole numbers are exact
    // in a double, which lets the tests compare with EXPECT_EQ.
    for (int s = 0; s < kSeats; ++s, v *= 10) {
        r->Result067(5, 55, s) = v;
        r->Result069(140, s) = v;
        r->Result076(0, s) = v;
        r->Result077(40, s) = v;
        r->Result084(80, s) = v;
        r->Result085(40, s) = v;
        r->Result089(0, s) = v;
        r->Result124(70, s) = v;
        r->Result099(7, 10, s) = v;
        r->Result011(s) = v;
        r->Result134(s) = v;
        r->Result049(9, 19, s) = v; // not combined
        r->Result006(s) = v;        // not combined
    }
    return r;
}

// Flattens both sets into doubles in the order forEachItem visits them, then compares the lists
// exactly, so a change in an array that no test names is still noticed.
bool SameResults(const ResultSet& a, const ResultSet& b)
{
    std::vector<double> va, vb;
    auto collect = [](std::vector<double>& out) {
        // The span parameter is generic so that one visitor can take items of different element
        // types.
        return [&out](const ResultItemInfo&, auto span) {
            for (auto x : span)
                out.push_back(static_cast<double>(x));
        };
    };
    a.forEachItem(collect(va));
    b.forEachItem(collect(vb));
    return va == vb;
}

// Hand counts left out become zero: Seats(1, {1}) gives the first player one hand and the other
// entries 0.
StatsConfig Seats(int count, std::array<int, kSeats> hands = {})
{
    StatsConfig c;
    c.simType = 1;
    c.seatCount = count;
    c.handsPerSeat = hands;
    return c;
}

} // namespace

TEST(SeatCombination, Cases)
{
    struct Case {
        const char* what;
        SeatView view;
        StatsConfig config;
        // In the all-seats rows only seat 0 takes the sum, 1 + 10 + 100 = 111 for three seats; the
        // other rows keep their own value.
        std::array<double, kSeats> expected; // every combined array, by seat
    } cases[] = {
        {"one seat, all seats", SeatView::AllSeats, Seats(1), {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"one seat, multi-hand", SeatView::MultiHand, Seats(1, {1}), {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"per seat", SeatView::PerSeat, Seats(3), {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"all of three seats", SeatView::AllSeats, Seats(3), {111, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"all of seven seats", SeatView::AllSeats, Seats(7), {1111111, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        // The rows are players, each already holding all of his hands: the multi-hand view adds
        // no row into another, whatever the players' hand counts.
        {"multi-hand 2 then 1", SeatView::MultiHand, Seats(3, {2, 0, 1}), {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"multi-hand 1, 2, 1", SeatView::MultiHand, Seats(3, {1, 2, 1}), {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"multi-hand 1, 3, 2", SeatView::MultiHand, Seats(6, {1, 3, 0, 0, 2, 0}),
         {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
        {"hands beyond the last seat", SeatView::MultiHand, Seats(7, {3, 0, 0, 9}),
         {1, 10, 100, 1e3, 1e4, 1e5, 1e6}},
    };
    for (const Case& c : cases) {
        // CombineSeats writes into the set it is given, so each case needs a fresh pattern; sums
        // left by one case would feed into the next.
        auto r = SeatPattern();
        CombineSeats(*r, c.view, c.config);
        for (int s = 0; s < kSeats; ++s) {
            EXPECT_EQ(r->Result067(5, 55, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result069(140, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result076(0, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result077(40, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result084(80, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result085(40, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result089(0, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result124(70, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result099(7, 10, s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result011(s), c.expected[s]) << c.what << " seat " << s;
            EXPECT_EQ(r->Result134(s), c.expected[s]) << c.what << " seat " << s;
        }
        auto untouched = SeatPattern();
        // Seat 0 is the row that receives sums, so an array combined by mistake would show here.
        EXPECT_EQ(r->Result049(9, 19, 0), untouched->Result049(9, 19, 0)) << c.what;
        EXPECT_EQ(r->Result006(0), untouched->Result006(0)) << c.what;
    }
}

TEST(SeatCombination, ViewingNeverChangesTheResults)
{
    auto results = SeatPattern();
    auto before = SeatPattern();
    StatsConfig config = Seats(3, {2, 0, 1});

    std::vector<double> seen;
    StatsTableRegistry registry = StatsTableRegistry::Core();
    // The callback sees both sets: the results prepared for the view, and perSeat, which must be
    // the caller's own object and not a copy.
    registry.add(12, [&](const StatsInput& in, StatsDisplay&) {
        seen.push_back(in.results.Result077(40, 0));
        EXPECT_EQ(&in.perSeat, results.get());
    });

    StatsView view;
    view.tableType = 12;
    // All seats comes twice in a row because a merge kept in the stored results would make the
    // second reading 111 + 10 + 100 = 221.
    for (SeatView mode : {SeatView::AllSeats, SeatView::AllSeats, SeatView::MultiHand, SeatView::PerSeat}) {
        view.seatView = mode;
        ASSERT_TRUE(ShowStats(registry, *results, config, view));
        EXPECT_TRUE(SameResults(*results, *before));
    }
    // Each display combines afresh: a second all-seats display is not combined twice.
    EXPECT_EQ(seen, (std::vector<double>{111, 111, 1, 1}));

    // The Summary reads the same results in every view.
    view.tableType = 0;
    view.seatView = SeatView::AllSeats;
    ASSERT_TRUE(ShowStats(registry, *results, config, view));
    EXPECT_TRUE(SameResults(*results, *before));
}

// Reading all seats at seat 0 covers every seat in play, but at seat 1 only that seat, matching
// the merge, which leaves rows other than 0 alone.
TEST(SeatCombination, SeatsOfAView)
{
    struct Case {
        const char* what;
        SeatView view;
        int seat;
        StatsConfig config;
        std::vector<int> seats;
    } cases[] = {
        {"per seat", SeatView::PerSeat, 2, Seats(3), {2}},
        {"all seats", SeatView::AllSeats, 0, Seats(3), {0, 1, 2}},
        {"all seats read at another seat", SeatView::AllSeats, 1, Seats(3), {1}},
        {"a player of three hands", SeatView::MultiHand, 3, Seats(6, {1, 2, 0, 3, 0, 0}), {3}},
        {"the player after a two-hand player", SeatView::MultiHand, 2, Seats(3, {1, 2, 1}), {2}},
        {"a player of two hands", SeatView::MultiHand, 1, Seats(3, {1, 2, 1}), {1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeatsOfView(c.view, c.seat, c.config), c.seats) << c.what;
}
