#include "tools/bjcalc/bjcalc.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

namespace kel::bjcalc {

Shoe Shoe::Full(int decks)
{
    Shoe s;
    for (int r = 1; r <= 9; ++r)
        s.n[r] = 4 * decks;
    s.n[kTen] = 16 * decks;
    s.total = 52 * decks;
    return s;
}

int HoleColumn(int up, int hole)
{
    const int lo = std::min(up, hole), hi = std::max(up, hole);
    if (lo == kAce && hi == kTen)
        return -1;
    if (lo == kAce && hi <= 6)
        return 16 + hi;                      // A,A .. A,6 at 17..22
    const int total = lo == kAce ? hi + 11 : lo + hi;
    return total - 4;
}

double HandValues::bestNoSurrender() const { return std::max({stand, hit, dbl, split}); }

namespace {

constexpr double kNone = -1e9;

// A player hand: its cards by rank, plus at most one further card of rank `extra` that is out of
// the shoe but not in the hand (the partner card of a split).
struct Hand {
    std::array<uint8_t, 11> n{};
    int extra = 0;
    int sum = 0;        // aces counted as one
    int cards = 0;

    void add(int r) { ++n[r]; sum += r; ++cards; }
    void remove(int r) { --n[r]; sum -= r; --cards; }
    bool soft() const { return n[kAce] > 0 && sum + 10 <= 21; }
    int total() const { return soft() ? sum + 10 : sum; }
    uint64_t key() const
    {
        uint64_t k = n[kAce];                 // up to 31 aces fit in five bits
        for (int r = 2; r <= 10; ++r)
            k = (k << 4) | n[r];
        return (k << 4) | static_cast<uint64_t>(extra);
    }
};

double StandValue(int total, const DealerDist& d)
{
    if (total > 21)
        return -1.0;
    double v = d[5] - d[6];                   // dealer busts: win; dealer blackjack: lose
    for (int t = 17; t <= 21; ++t) {
        if (total > t)
            v += d[t - 17];
        else if (total < t)
            v -= d[t - 17];
    }
    return v;
}

} // namespace

namespace {
// Outcome distributions of dealer hands already worked out, by the cards the dealer drew.
struct DealerMemo {
    static constexpr size_t kSize = 4096;          // matches the 12-bit hash below
    std::vector<uint64_t> keys;
    std::vector<DealerDist> vals;
    std::vector<bool> used;
    DealerMemo() : keys(kSize), vals(kSize), used(kSize, false) {}
    size_t slot(uint64_t k) const
    {
        size_t i = (k * 0x9E3779B97F4A7C15ull) >> 52;
        while (used[i] && keys[i] != k)
            i = (i + 1) & (keys.size() - 1);
        return i;
    }
    void clear() { std::fill(used.begin(), used.end(), false); count = 0; }
    size_t count = 0;
    bool full() const { return count * 2 > keys.size();
    }
};
} // namespace

// One table situation: the shoe without the dealer's known cards and how the dealer's hand goes on.
struct Situation {
    enum Kind { PeekedNoBlackjack, DrawsSecondCard, KnownHand };
    Kind kind = DrawsSecondCard;
    int up = 0, hole = 0;
    Shoe shoe;                                // without up (and hole) card
    struct Entry {
        double stand = kNone, hit = kNone;
    };
    std::unordered_map<uint64_t, Entry> memo;
};

struct Calculator::Impl {
    Rules rules;
    Shoe full;
    // Situations by up card; a hole-card game and a game without one differ only under an ace
    // or a ten, so the other up cards share theirs (index [kind][up]).
    std::vector<Situation> situations[2];

    mutable DealerMemo dealerMemo;

    explicit Impl(const Rules& r) : rules(r), full(Shoe::Full(r.decks)) {}

    Situation& upSituation(int up)
    {
        const bool blackjackPossible = up == kAce || up == kTen;
        const int kind = blackjackPossible && rules.holeCard ? 1 : 0;
        auto& list = situations[kind];
        if (list.empty())
            list.resize(11);
        Situation& s = list[up];
        if (s.up == 0) {
            s.up = up;
            s.shoe = full;
            s.shoe.remove(up);
            s.kind = kind ? Situation::PeekedNoBlackjack : Situation::DrawsSecondCard;
        }
        return s;
    }

    // ---- dealer ---------------------------------------------------------------------------

    // Dealer draws from `n` (mutated and restored) until standing; returns the outcome
    // distribution from the current hand. The hand's future depends only on the cards drawn so far
    // (not their order), so results are kept by that multiset (`drawn`, four bits per rank).
    DealerDist dealerDraw(std::array<int, 11>& n, int N, int sum, bool ace, uint64_t drawn, DealerMemo& memo) const
    {
        DealerDist out{};
        const int best = (ace && sum + 10 <= 21) ? sum + 10 : sum;
        const bool soft17 = ace && sum == 7;
        if (best > 21) {
            out[5] = 1.0;
            return out;
        }
        if (best >= 17 && !(soft17 && rules.dealerHitsSoft17)) {
            out[best - 17] = 1.0;
            return out;
        }
        const bool remember = !memo.full();
        const size_t i = memo.slot(drawn);
        if (memo.used[i])
            return memo.vals[i];
        const double inv = 1.0 / N;
        for (int r = 1; r <= 10; ++r) {
            if (n[r] <= 0)
                continue;
            const double q = n[r] * inv;
            --n[r];
            const DealerDist d = dealerDraw(n, N - 1, sum + r, ace || r == kAce, drawn + (1ull << (4 * (r - 1))), memo);
            ++n[r];
            for (int k = 0; k < 6; ++k)
                out[k] += q * d[k];
        }
        if (remember) {
            const size_t j = memo.slot(drawn);
            memo.used[j] = true;
            memo.keys[j] = drawn;
            memo.vals[j] = out;
            ++memo.count;
        }
        return out;
    }

    void dealerDraw(std::array<int, 11>& n, int N, int sum, bool ace, uint64_t drawn, double p, DealerDist& out) const
    {
        const DealerDist d = dealerDraw(n, N, sum, ace, drawn, dealerMemo);
        for (int k = 0; k < 6; ++k)
            out[k] += p * d[k];
    }

    // Dealer outcome for the situation's dealer, from the shoe `n` that is left.
    DealerDist dealerFrom(const Situation& s, std::array<int, 11> n, int N) const
    {
        DealerDist out{};
        dealerMemo.clear();
        if (s.kind == Situation::KnownHand) {
            dealerDraw(n, N, s.up + s.hole, s.up == kAce || s.hole == kAce, 0, 1.0, out);
            return out;
        }
        const int u = s.up;
        const int bjCard = u == kAce ? kTen : (u == kTen ? kAce : 0);
        int pool = N;
        if (s.kind == Situation::PeekedNoBlackjack)
            pool -= n[bjCard];
        if (pool <= 0)
            return out;
        for (int h = 1; h <= 10; ++h) {
            if (n[h] == 0)
                continue;
            if (h == bjCard) {
                if (s.kind == Situation::DrawsSecondCard)
                    out[6] += static_cast<double>(n[h]) / N;
                continue;
            }
            const double q = static_cast<double>(n[h]) / pool;
            --n[h];
            dealerDraw(n, N - 1, u + h, u == kAce || h == kAce, 1ull << (4 * (h - 1)), q, out);
            ++n[h];
        }
        return out;
    }

    // ---- player ---------------------------------------------------------------------------

    // Cards left for the player: the situation's shoe without the hand (and its split partner).
    static std::array<int, 11> left(const Situation& s, const Hand& h, int& N)
    {
        std::array<int, 11> n = s.shoe.n;
        N = s.shoe.total;
        for (int r = 1; r <= 10; ++r) {
            n[r] -= h.n[r];
            N -= h.n[r];
        }
        if (h.extra) {
            --n[h.extra];
            --N;
        }
        return n;
    }

    double stand(Situation& s, const Hand& h)
    {
        if (h.sum > 21)
            return -1.0;
        auto& e = s.memo[h.key()];
        if (e.stand == kNone) {
            int N;
            auto n = left(s, h, N);
            e.stand = StandValue(h.total(), dealerFrom(s, n, N));
        }
        return e.stand;
    }

    // Hitting once and then playing on at best (hit or stand) for the exact cards.
    double hit(Situation& s, Hand& h)
    {
        {
            auto it = s.memo.find(h.key());
            if (it != s.memo.end() && it->second.hit != kNone)
                return it->second.hit;
        }
        int N;
        auto n = left(s, h, N);
        double v = 0;
        for (int r = 1; r <= 10; ++r) {
            if (n[r] <= 0)
                continue;
            const double p = static_cast<double>(n[r]) / N;
            h.add(r);
            if (h.sum > 21)
                v -= p;
            else
                v += p * std::max(stand(s, h), h.total() == 21 ? kNone : hit(s, h));
            h.remove(r);
        }
        s.memo[h.key()].hit = v;
        return v;
    }

    double dbl(Situation& s, Hand& h)
    {
        int N;
        auto n = left(s, h, N);
        double v = 0;
        for (int r = 1; r <= 10; ++r) {
            if (n[r] <= 0)
                continue;
            const double p = static_cast<double>(n[r]) / N;
            h.add(r);
            v += p * stand(s, h);
            h.remove(r);
        }
        return 2.0 * v;
    }

    // Best play of one hand after a split (split aces take one card and stand).
    double afterSplit(Situation& s, Hand& h, int pairRank)
    {
        if (pairRank == kAce)
            return stand(s, h);
        double v = std::max(stand(s, h), hit(s, h));
        if (rules.doubleAfterSplit)
            v = std::max(v, dbl(s, h));
        return v;
    }

    // Splitting a pair, by the post-split composition method: each split hand is valued with
    // both pair cards out of the shoe; the chance of drawing a further pair card, and so of
    // resplitting, is taken from that same shoe for every hand. Hands are summed by a small
    // recursion over (hands still to play, resplits left).
    double split(Situation& s, int pairRank)
    {
        Hand h;
        h.add(pairRank);
        h.extra = pairRank;
        int N;
        auto n = left(s, h, N);
        if (N <= 0)
            return kNone;
        const double pPair = static_cast<double>(n[pairRank]) / N;
        double vOther = 0;
        for (int r = 1; r <= 10; ++r) {
            if (r == pairRank || n[r] <= 0)
                continue;
            const double p = static_cast<double>(n[r]) / N;
            h.add(r);
            vOther += p * afterSplit(s, h, pairRank);
            h.remove(r);
        }
        if (pPair < 1.0)
            vOther /= (1.0 - pPair);
        h.add(pairRank);
        const double vPair = afterSplit(s, h, pairRank);    // a pair card that may not be split again
        h.remove(pairRank);

        int resplits = std::max(0, rules.maxSplitHands - 2);
        if (pairRank == kAce && !rules.resplitAces)
            resplits = 0;
        // Expected sum of the hands still to play, by (hands pending, resplits left): a hand
        // either draws another card, or a pair card that splits again while resplits are left.
        std::function<double(int, int)> f = [&](int pending, int resplitsLeft) -> double {
            if (pending == 0)
                return 0.0;
            const double onPair = resplitsLeft > 0 ? f(pending + 1, resplitsLeft - 1)
                                                   : vPair + f(pending - 1, 0);
            return (1.0 - pPair) * (vOther + f(pending - 1, resplitsLeft)) + pPair * onPair;
        };
        return f(2, resplits);
    }

    double blackjackChance(const Situation& s, const Hand& h) const
    {
        if (s.kind == Situation::KnownHand || (s.up != kAce && s.up != kTen))
            return 0.0;
        int N;
        auto n = left(s, h, N);
        return static_cast<double>(n[s.up == kAce ? kTen : kAce]) / N;
    }

    HandValues values(Situation& s, int c1, int c2)
    {
        Hand h;
        h.add(c1);
        h.add(c2);
        HandValues v;
        v.stand = stand(s, h);
        v.hit = hit(s, h);
        v.dbl = dbl(s, h);
        v.split = c1 == c2 ? split(s, c1) : kNone;
        // Without a hole card the surrender comes before the dealer's second card, and a
        // dealer blackjack still takes the whole bet.
        if (s.kind == Situation::DrawsSecondCard) {
            const double pbj = blackjackChance(s, h);
            v.surrender = -0.5 * (1.0 - pbj) - pbj;
        } else {
            v.surrender = -0.5;
        }
        return v;
    }

    // Probability of the player's two cards (in either order) from the shoe `sh`.
    static double pairChance(const Shoe& sh, int c1, int c2)
    {
        const double N = sh.total;
        if (c1 == c2)
            return sh.n[c1] * (sh.n[c1] - 1) / (N * (N - 1));
        return 2.0 * sh.n[c1] * sh.n[c2] / (N * (N - 1));
    }
};

Calculator::Calculator(const Rules& rules) : impl_(std::make_unique<Impl>(rules)) {}
Calculator::~Calculator() = default;
const Rules& Calculator::rules() const { return impl_->rules; }

void Calculator::SetRules(const Rules& rules)
{
    if (rules.decks != impl_->rules.decks || rules.dealerHitsSoft17 != impl_->rules.dealerHitsSoft17)
        impl_ = std::make_unique<Impl>(rules);
    else
        impl_->rules = rules;
}

DealerDist Calculator::Dealer(const Shoe& shoe, int up)
{
    Situation s;
    s.up = up;
    s.kind = (up == kAce || up == kTen) && impl_->rules.holeCard ? Situation::PeekedNoBlackjack
                                                                 : Situation::DrawsSecondCard;
    s.shoe = shoe;
    s.shoe.remove(up);
    return impl_->dealerFrom(s, s.shoe.n, s.shoe.total);
}

HandValues Calculator::Values(int card1, int card2, int up)
{
    return impl_->values(impl_->upSituation(up), card1, card2);
}

double Calculator::ExpectedValue()
{
    Impl& m = *impl_;
    const Rules& r = m.rules;
    double ev = 0;
    for (int u = 1; u <= 10; ++u) {
        Situation& s = m.upSituation(u);
        const double pu = static_cast<double>(m.full.n[u]) / m.full.total;
        for (int c1 = 1; c1 <= 10; ++c1) {
            for (int c2 = c1; c2 <= 10; ++c2) {
                const double p = Impl::pairChance(s.shoe, c1, c2);
                if (p <= 0)
                    continue;
                Hand h;
                h.add(c1);
                h.add(c2);
                const double pbj = m.blackjackChance(s, h);
                const bool natural = c1 == kAce && c2 == kTen;
                double v;
                if (natural) {
                    v = (1.0 - pbj) * r.blackjackPays;
                } else {
                    const HandValues hv = m.values(s, c1, c2);
                    double best = hv.bestNoSurrender();
                    if (r.lateSurrender)
                        best = std::max(best, hv.surrender);
                    // In a hole-card game the values hold when the dealer has no blackjack.
                    v = s.kind == Situation::PeekedNoBlackjack ? (1.0 - pbj) * best - pbj : best;
                }
                ev += pu * p * v;
            }
        }
    }
    return ev;
}

namespace {

// Accumulates the weighted advantage of one play over another for every total and column.
template <int Cols>
struct Tally {
    double hardStand[22][Cols]{}, softStand[22][Cols]{};
    double hardDouble[22][Cols]{}, softDouble[22][Cols]{};
    double split[11][Cols]{}, surrender[22][Cols]{}, pairSurrender[11][Cols]{};
    bool seenHard[22][Cols]{}, seenSoft[22][Cols]{};

    void add(int c1, int c2, int col, double w, const HandValues& v)
    {
        const bool soft = c1 == kAce || c2 == kAce;
        const int total = soft ? c1 + c2 + 10 : c1 + c2;
        if (soft && total > 21)
            return;                            // A,A is soft 12 and handled below
        const double hitStand = std::max(v.hit, v.stand);
        const double noSurrender = std::max({v.hit, v.stand, v.dbl, v.split});
        if (soft) {
            seenSoft[total][col] = true;
            softStand[total][col] += w * (v.stand - v.hit);
            softDouble[total][col] += w * (v.dbl - hitStand);
        } else {
            seenHard[total][col] = true;
            hardStand[total][col] += w * (v.stand - v.hit);
            hardDouble[total][col] += w * (v.dbl - hitStand);
            // A pair has its own surrender decision (pairSurrender), as the published charts
            // give it; the total's row holds for the other hands of that total.
            if (c1 != c2)
                surrender[total][col] += w * (v.surrender - noSurrender);
        }
        if (c1 == c2) {
            split[c1][col] += w * (v.split - std::max({v.hit, v.stand, v.dbl}));
            pairSurrender[c1][col] += w * (v.surrender - noSurrender);
        }
    }

    template <typename Out>
    void decide(Out& out) const
    {
        for (int t = 0; t < 22; ++t) {
            for (int c = 0; c < Cols; ++c) {
                out.hardStand[t][c] = seenHard[t][c] ? hardStand[t][c] > 0 : t >= 17;
                out.softStand[t][c] = seenSoft[t][c] ? softStand[t][c] > 0 : t >= 19;
                out.hardDouble[t][c] = seenHard[t][c] && hardDouble[t][c] > 0;
                out.softDouble[t][c] = seenSoft[t][c] && softDouble[t][c] > 0;
                out.surrender[t][c] = surrender[t][c] > 0;
            }
        }
        for (int p = 1; p <= 10; ++p) {
            for (int c = 0; c < Cols; ++c) {
                out.split[p][c] = split[p][c] > 0;
                out.pairSurrender[p][c] = pairSurrender[p][c] > 0;
            }
        }
    }
};

} // namespace

BasicStrategy Calculator::Strategy()
{
    Impl& m = *impl_;
    auto tally = std::make_unique<Tally<10>>();
    for (int u = 1; u <= 10; ++u) {
        Situation& s = m.upSituation(u);
        for (int c1 = 1; c1 <= 10; ++c1) {
            for (int c2 = c1; c2 <= 10; ++c2) {
                if (c1 == kAce && c2 == kTen)
                    continue;
                const double w = Impl::pairChance(s.shoe, c1, c2);
                if (w <= 0)
                    continue;
                tally->add(c1, c2, UpColumn(u), w, m.values(s, c1, c2));
            }
        }
    }
    BasicStrategy out;
    tally->decide(out);
    return out;
}

HoleCardStrategy Calculator::HoleStrategy()
{
    Impl& m = *impl_;
    auto tally = std::make_unique<Tally<kHoleColumns>>();
    for (int u = 1; u <= 10; ++u) {
        for (int h = 1; h <= 10; ++h) {
            const int col = HoleColumn(u, h);
            if (col < 0)
                continue;
            Situation s;
            s.kind = Situation::KnownHand;
            s.up = u;
            s.hole = h;
            s.shoe = m.full;
            const double pd = static_cast<double>(s.shoe.n[u]) / s.shoe.total;
            s.shoe.remove(u);
            const double ph = static_cast<double>(s.shoe.n[h]) / s.shoe.total;
            s.shoe.remove(h);
            for (int c1 = 1; c1 <= 10; ++c1) {
                for (int c2 = c1; c2 <= 10; ++c2) {
                    if (c1 == kAce && c2 == kTen)
                        continue;
                    const double w = pd * ph * Impl::pairChance(s.shoe, c1, c2);
                    if (w <= 0)
                        continue;
                    tally->add(c1, c2, col, w, m.values(s, c1, c2));
                }
            }
        }
    }
    HoleCardStrategy out;
    tally->decide(out);
    return out;
}

} // namespace kel::bjcalc
