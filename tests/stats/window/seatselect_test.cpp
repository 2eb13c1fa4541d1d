#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "stats/seatcombine.h"
#include "stats/window/seatselect.h"

using namespace kel;

namespace {

// Seat s holds 10^s rounds at true count 0, so a figure shows which seats went into it.
std::unique_ptr<ResultSet> Pattern()
{
    auto r = std::make_unique<ResultSet>();
    double v = 1;
    for (int s = 0; s < kSeats; ++s, v *= 10)
        r->Result077(40, s) = v;
    return r;
}

// The window around the choice: every redraw combines the seats the way the table renderer does
// and notes the figure the table would show.
struct Host : SeatSelectionHost {
    const ResultSet& results;
    StatsConfig config;
    SeatSelection* sel = nullptr;
    int reloads = 0, redraws = 0;
    double shown = -1;
    Host(const ResultSet& r, StatsConfig c) : results(r), config(c) {}
    void ReloadResults() override { ++reloads; }
    void Yield() override {}
    void Redraw() override
    {
        ++redraws;
        auto copy = CombinedCopy(results, sel->view(), config);
        shown = copy->Result077(40, sel->seat());
    }
};

// A press: 0..8 a seat button, or a combo text.
struct Step {
    int button = -1;
    const char* combo = nullptr;
};

} // namespace

TEST(SeatSelection, ButtonSequences)
{
    struct Case {
        const char* what;
        int simType;
        std::vector<Step> steps;
        SeatView view;
        int seat;
        double shown;               // the figure of the table: which seats were added, once each
        std::vector<int> down;      // buttons down afterwards
        const char* label;
    };
    const std::vector<Case> cases = {
        {"first refresh presses seat 1", 1, {}, SeatView::PerSeat, 0, 1, {0}, "Seat:"},
        {"seat 3", 1, {{2}}, SeatView::PerSeat, 2, 100, {2}, "Seat:"},
        {"seat 3 then All", 1, {{2}, {7}}, SeatView::AllSeats, 0, 11111, {7}, "Seat:"},
        {"All then seat 2", 1, {{2}, {7}, {1}}, SeatView::PerSeat, 1, 10, {1}, "Seat:"},
        {"All twice adds once", 1, {{7}, {7}}, SeatView::AllSeats, 0, 11111, {7}, "Seat:"},
        {"All, seat, All again adds once", 1, {{7}, {4}, {7}}, SeatView::AllSeats, 0, 11111, {7}, "Seat:"},
        {"multi-hand while All is down", 1, {{7}, {8}}, SeatView::MultiHand, 0, 1, {0, 8}, "Player:"},
        // The rows are players, each already holding all of his hands: the player view of
        // player 4 (two hands) shows his row alone.
        {"multi-hand from seat 4", 1, {{3}, {8}}, SeatView::MultiHand, 3, 1000, {3, 8}, "Player:"},
        {"multi-hand released", 1, {{3}, {8}, {8}}, SeatView::PerSeat, 3, 1000, {3}, "Seat:"},
        {"All releases multi-hand", 1, {{8}, {7}}, SeatView::AllSeats, 0, 11111, {7}, "Seat:"},
        {"combo All", 1, {{-1, "All"}}, SeatView::AllSeats, 0, 11111, {7}, "Seat:"},
        {"combo 3", 1, {{-1, "3"}}, SeatView::PerSeat, 2, 100, {2}, "Seat:"},
        {"combo text that is no seat", 1, {{1}, {-1, "x"}, {-1, "9"}}, SeatView::PerSeat, 1, 10, {1}, "Seat:"},
        {"same seat again", 1, {{1}, {1}}, SeatView::PerSeat, 1, 10, {1}, "Seat:"},
    };
    auto results = Pattern();
    StatsConfig config;
    config.simType = 1;
    config.seatCount = 5;
    config.handsPerSeat = {1, 1, 1, 2, 1, 0, 0}; // player 4 plays two hands
    for (const Case& c : cases) {
        SeatSelection sel;
        sel.seats = 5;
        sel.simType = c.simType;
        Host host(*results, config);
        host.sel = &sel;
        sel.SelectSeatPlayer(host); // the first refresh of a window with results
        for (const Step& s : c.steps) {
            if (s.combo)
                sel.ComboChange(s.combo, host);
            else
                sel.ppb_Click(s.button, host);
        }
        EXPECT_EQ(sel.view(), c.view) << c.what;
        EXPECT_EQ(sel.seat(), c.seat) << c.what;
        EXPECT_DOUBLE_EQ(host.shown, c.shown) << c.what;
        std::vector<int> down;
        for (int b = 0; b < 9; ++b)
            if (sel.looks[b] == kLookDown)
                down.push_back(b);
        EXPECT_EQ(down, c.down) << c.what;
        EXPECT_EQ(sel.seatLabel(), c.label) << c.what;
        EXPECT_FALSE(sel.looks[7] == kLookDown && sel.looks[8] == kLookDown) << c.what;
    }
    // Viewing never changes the results themselves.
    EXPECT_TRUE(results->Result077(40, 0) == 1 && results->Result077(40, 3) == 1000);
}

TEST(SeatSelection, BackFromAllReloadsAndRedraws)
{
    auto results = Pattern();
    StatsConfig config;
    config.simType = 1;
    config.seatCount = 3;
    SeatSelection sel;
    sel.seats = 3;
    sel.simType = 1;
    Host host(*results, config);
    host.sel = &sel;
    sel.SelectSeatPlayer(host);
    sel.ppb_Click(7, host);
    int reloads = host.reloads, redraws = host.redraws;
    sel.ppb_Click(1, host);
    EXPECT_EQ(host.reloads, reloads + 1);
    EXPECT_EQ(host.redraws, redraws + 1);
    sel.ppb_Click(2, host); // from one seat to another: nothing to read again
    EXPECT_EQ(host.reloads, reloads + 1);
}

TEST(SeatSelection, ControlsFollowTheConfiguration)
{
    auto results = Pattern();
    StatsConfig config;
    struct Case {
        int simType, seats;
        bool combos;
        int shownSeats;
    };
    for (const Case& c : {Case{0, 4, false, 1}, Case{1, 4, true, 4}, Case{4, 7, true, 7}, Case{2, 3, false, 3}}) {
        SeatSelection sel;
        sel.seats = c.seats;
        sel.simType = c.simType;
        Host host(*results, config);
        host.sel = &sel;
        sel.SelectSeatPlayer(host);
        EXPECT_EQ(sel.combosEnabled(), c.combos) << c.simType;
        EXPECT_EQ(sel.comboCount(), c.seats);
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(sel.buttonShown(b), b < c.shownSeats) << c.simType << " " << b;
    }
    SeatSelection sel;
    EXPECT_EQ(sel.comboWidth(15), 42);
    sel.looks[8] = kLookDown;
    EXPECT_EQ(sel.comboWidth(15), 34);
    EXPECT_EQ(sel.comboWidth(12), 27); // 27.2
}
