#pragma once
// Combinatorial blackjack calculator: dealer outcome probabilities by recursion over the cards
// left in the shoe, then the values of standing, hitting, doubling, splitting and surrendering,
// the expected value of a round off the top, and the total-dependent basic strategy that the
// shipped playing strategies are built from. Standard library only: the data generator uses it,
// and tests use it as the reference for what the engine should earn.
#include <array>
#include <cstdint>
#include <memory>

namespace kel::bjcalc {

// Ranks are 1 (ace) .. 10 (every ten-valued card); arrays indexed by rank keep element 0 unused.
constexpr int kAce = 1;
constexpr int kTen = 10;

struct Rules {
    int decks = 6;
    bool dealerHitsSoft17 = false;
    bool doubleAfterSplit = true;
    // true: the dealer takes a hole card and checks for blackjack under an ace or a ten, so the
    // player's decisions only matter when the dealer has none. false: European no hole card; a
    // dealer blackjack made with the second card takes every bet, doubled and split ones included.
    bool holeCard = true;
    bool lateSurrender = false;   // counted into the expected value; strategy tables always say when it pays
    int maxSplitHands = 4;
    bool resplitAces = false;
    double blackjackPays = 1.5;
};

// Cards of one shoe by rank (element 0 unused).
struct Shoe {
    std::array<int, 11> n{};
    int total = 0;
    static Shoe Full(int decks);
    void remove(int rank) { --n[rank]; --total; }
    void add(int rank) { ++n[rank]; ++total; }
};

// Dealer's final hand: 17..21 at 0..4, bust at 5, blackjack at 6.
using DealerDist = std::array<double, 7>;

// Columns of the strategy tables: up card 2..10 at 0..8, ace at 9 (the order of the strategy file).
constexpr int UpColumn(int rank) { return rank == kAce ? 9 : rank - 2; }
constexpr int UpRank(int column) { return column == 9 ? kAce : column + 2; }

// Total-dependent basic strategy for one rule set, decided over the two-card hands of each total
// weighted by how often they are dealt. [total][column] for totals, [rank][column] for pairs.
struct BasicStrategy {
    bool hardStand[22][10]{};    // stand rather than hit
    bool softStand[22][10]{};
    bool hardDouble[22][10]{};   // doubling beats the better of hitting and standing
    bool softDouble[22][10]{};
    bool split[11][10]{};        // splitting beats every other play but surrender
    bool surrender[22][10]{};    // hard totals, pairs of that total included at their best play
    bool pairSurrender[11][10]{};
};

// Strategy against a dealer whose hole card the player has seen. Columns are the dealer's two-card
// hands the way the hole-card tables lay them out: totals 4..20 at 0..16 (a soft total above 17
// counts as that total), then A,A and A,2 .. A,6 at 17..22.
constexpr int kHoleColumns = 23;
struct HoleCardStrategy {
    bool hardStand[22][kHoleColumns]{};
    bool softStand[22][kHoleColumns]{};
    bool hardDouble[22][kHoleColumns]{};
    bool softDouble[22][kHoleColumns]{};
    bool split[11][kHoleColumns]{};
    bool surrender[22][kHoleColumns]{};
    bool pairSurrender[11][kHoleColumns]{};
};
// Hole-card column of the dealer's two cards, or -1 for a dealer blackjack.
int HoleColumn(int up, int hole);

// Values of one two-card hand against one up card, per unit bet, given the dealer has no
// blackjack in a hole-card game (unconditioned without a hole card).
struct HandValues {
    double stand = 0, hit = 0, dbl = 0, split = -10, surrender = -0.5;
    double bestNoSurrender() const;
};

class Calculator {
public:
    explicit Calculator(const Rules& rules);
    ~Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    const Rules& rules() const;
    // Switches to other rules. Work already done for the same decks and soft-17 rule is kept, so
    // going through double-after-split and hole-card variants one after another is cheap.
    void SetRules(const Rules& rules);

    // Expected value of one round off the top per unit of initial bet, every decision taken at its
    // best for the exact cards of the hand (so slightly above total-dependent basic strategy).
    double ExpectedValue();

    HandValues Values(int card1, int card2, int up);
    BasicStrategy Strategy();
    HoleCardStrategy HoleStrategy();

    // Dealer outcome probabilities from a shoe for an up card (hole-card games: given no blackjack).
    DealerDist Dealer(const Shoe& shoe, int up);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kel::bjcalc
