// Settlement at a table of two: under the no-hole-card rules that charge busted hands, a dealer
// blackjack charges the player for his own busted hands only, never for another seat's.
#include <gtest/gtest.h>

#include "round_fixture.h"

namespace kel {
namespace {

class SettleRound : public test::RoundTest {};

TEST_F(SettleRound, DealerBlackjackChargesOnlyThePlayersOwnBustedHands)
{
    struct Case {
        const char* name;
        int16_t rule;  // 1 original bets and busted, 3 busted bets plus one
        std::initializer_list<int> cards;
        int32_t want;
    } cases[] = {
        // Seat 1 (the player) 10-8 stands; seat 2 10-6 hits a ten and busts; the dealer's ten
        // takes an ace: a blackjack.
        {"original bets and busted, the other seat busts", 1, {10, 10, 10, 8, 6, 10, 1}, -10},
        {"busted bets plus one, the other seat busts", 3, {10, 10, 10, 8, 6, 10, 1}, -10},
        // The player's own 10-4 hits a ten and busts; seat 2 10-8 stands.
        {"original bets and busted, the player busts", 1, {10, 10, 10, 4, 8, 10, 1}, -10},
        {"busted bets plus one, the player busts", 3, {10, 10, 10, 4, 8, 10, 1}, -10},
    };
    for (const auto& c : cases) {
        z = std::make_unique<ZrG>();
        z->InitSeeded(7);
        z->Path = cfg.Path();
        cfg.ss.setI16(1084, 2);     // two players, the player in seat 1
        cfg.sp.setByte(1163, 1);    // no hole card
        cfg.sp.setI16(7739, c.rule);
        Setup();
        Loop();
        PlayStacked(c.cards);
        EXPECT_EQ(loop->RoundResult, c.want) << c.name;
        EXPECT_EQ(loop->handEnd, HandEnd::DealerBlackjack) << c.name;
    }
}

} // namespace
} // namespace kel
