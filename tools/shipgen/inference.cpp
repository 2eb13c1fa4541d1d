// The shipped counting-by-inference strategy. Its values are what a seat's two face-down cards
// are worth to the count on average, given what the table shows of that seat: the dealer's up
// card and how many cards the seat drew without busting (Method A), or which one card it drew
// (Method B). They are worked out exactly, by following every way the cards can fall from a full
// shoe, with the seat playing by the engine's own tables for the other players.
#include <algorithm>
#include <cmath>

#include "engine/config.h"
#include "tools/shipgen/shipgen.h"

namespace kel::shipgen {

namespace {

using bjcalc::Shoe;

struct Walk {
    const OtherPlayerTables& others;
    InferenceTables& out;
    int up = 0;
    int column = 0; // 30 x (up card - 1)
};

// The seat's hand from here on: it hits by the tables while they say so, each card from what is
// left of the shoe. `p` is the chance of the cards so far, `hidden` the count of its two first cards.
void Hit(const Walk& w, Shoe& shoe, int total, bool soft, int drawn, int last, double p, double hidden)
{
    const OtherPlayerTables& o = w.others;
    const bool hits = total < 30 && (soft && total <= 11 ? o.OtherSoftHit[static_cast<size_t>(total + w.column)]
                                                          : o.OtherHardHit[static_cast<size_t>(total + w.column)]) != 0;
    if (!hits) {
        const int final = soft && total < 12 ? total + 10 : total;
        if (final > 21)
            return; // a busted hand is turned up: nothing to infer
        const int step = drawn >= 1 ? std::min(2 * drawn, 6) - 1 : 0;
        w.out.handWeight[w.up][step] += p;
        w.out.handCount[w.up][step] += p * hidden;
        if (drawn == 1) {
            w.out.drawWeight[w.up][last] += p;
            w.out.drawCount[w.up][last] += p * hidden;
        }
        return;
    }
    const double left = shoe.total;
    for (int v = 1; v <= 10; ++v) {
        if (shoe.n[v] == 0)
            continue;
        const double q = shoe.n[v] / left;
        shoe.remove(v);
        const int t = total + v;
        Hit(w, shoe, t, t > 11 ? false : (soft || v == 1), drawn + 1, v, p * q, hidden);
        shoe.add(v);
    }
}

} // namespace

InferenceTables CalculateInferenceTables(const std::array<double, 11>& tags, int decks, int otherStyle)
{
    OtherPlayerTables others;
    others.Build(otherStyle);
    InferenceTables out;
    for (int up = 1; up <= 10; ++up) {
        Walk w{others, out, up, 30 * (up - 1)};
        Shoe shoe = Shoe::Full(decks);
        shoe.remove(up);
        for (int a = 1; a <= 10; ++a) {
            const double pa = static_cast<double>(shoe.n[a]) / shoe.total;
            shoe.remove(a);
            for (int b = 1; b <= 10; ++b) {
                if (shoe.n[b] == 0)
                    continue;
                const double pb = static_cast<double>(shoe.n[b]) / shoe.total;
                shoe.remove(b);
                const int total = a + b;
                const bool soft = a == 1 || b == 1;
                const bool played = !(soft && total == 11) &&
                                    !(a == b && others.OtherSplit[static_cast<size_t>(a + w.column)] != 0) &&
                                    !(!soft && others.OtherHardDouble[static_cast<size_t>(total + w.column)] != 0);
                if (played) {
                    const double hidden = tags[static_cast<size_t>(a)] + tags[static_cast<size_t>(b)];
                    if (up == 1 || up == 10) {
                        // The dealer looks under an ace or a ten; with a blackjack the round ends
                        // before any seat plays. The hole card comes off the shoe before the draws.
                        for (int h = 1; h <= 10; ++h) {
                            if (shoe.n[h] == 0 || h + up == 11)
                                continue;
                            const double ph = static_cast<double>(shoe.n[h]) / shoe.total;
                            shoe.remove(h);
                            Hit(w, shoe, total, soft, 0, 0, pa * pb * ph, hidden);
                            shoe.add(h);
                        }
                    } else {
                        Hit(w, shoe, total, soft, 0, 0, pa * pb, hidden);
                    }
                }
                shoe.add(b);
            }
            shoe.add(a);
        }
    }
    return out;
}

int16_t InferenceValue(double count, double weight)
{
    if (weight <= 0)
        return 0;
    // Tenths of a point, halves to the even neighbour as the program rounds, within the
    // window's -50..50.
    const double tenths = std::nearbyint(10.0 * count / weight);
    return static_cast<int16_t>(std::clamp(tenths, -50.0, 50.0));
}

Status BuildInferenceStrategy(int number, InferenceRecord& rec)
{
    if (number != kInferenceStrategy)
        return Status::Error("No counting-by-inference strategy " + std::to_string(number) + " ships.");
    // The count of the included High-Low strategies, in whole points as the engine counts it.
    const std::array<int, 11> tenths = CountTenths(kInferenceCountStrategy);
    std::array<double, 11> tags{};
    for (int r = 1; r <= 10; ++r)
        tags[static_cast<size_t>(r)] = tenths[static_cast<size_t>(r)] / 10.0;
    const InferenceTables t = CalculateInferenceTables(tags, kInferenceDecks, 0);

    rec.clear();
    for (int up = 1; up <= 10; ++up) {
        // Method A: the columns a hand's length selects (pat, three, four, more cards); the
        // columns beside them are not used.
        for (int step : {0, 1, 3, 5})
            rec.setInferenceTableA(up, step, InferenceValue(t.handCount[up][step], t.handWeight[up][step]));
        // Method B: a three-card hand by the card it drew, ace to ten.
        for (int d = 1; d <= 10; ++d)
            rec.setInferenceTableB(up, d - 1, InferenceValue(t.drawCount[up][d], t.drawWeight[up][d]));
    }
    rec.setInferenceMethod(0);
    rec.setInferenceName(kInferenceStrategyName);
    return Status::Ok();
}

} // namespace kel::shipgen
