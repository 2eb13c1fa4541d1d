#include "inputs/shuffle/interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/vbnum.h"
#include "inputs/shuffle/steps.h"

namespace kel {

namespace {

using Kind = ShuffleStepKind;

constexpr int kHand = ShufflePiles::kHand;
constexpr int kWork = ShufflePiles::kWorkPile;
constexpr int kMaxCards = ShufflePiles::kMaxCards;

// One run of a procedure. Every step returns false when the run must stop; `result` then says why.
class Runner {
public:
    Runner(ShuffleRecord& sh, const ShuffleSettings& set, ShufflePiles& piles, const ShuffleRandom& rnd)
        : sh_(sh), set_(set), p_(piles), rnd_(rnd)
    {
    }

    ShuffleResult Run()
    {
        for (int s = ShuffleRecord::kFirstStep; s <= ShuffleRecord::kLastStep; ++s)
            if (!Step(s, static_cast<Kind>(sh_.StepKind(s)), s))
                break;
        return result_;
    }

private:
    bool Fail(ShuffleResult why)
    {
        result_ = why;
        return false;
    }
    bool Piles(int a, int b) { return ShufflePiles::ValidPile(a) && ShufflePiles::ValidPile(b) ? true : Fail(ShuffleResult::BadPile); }
    bool Room(int pile, int more) { return p_.size(pile) + more <= kMaxCards ? true : Fail(ShuffleResult::TooManyCards); }

    // A packet size through GrabSize; a size beyond 16 bits stops the run.
    bool Size(double amount, double spread, int& out)
    {
        int32_t n = GrabSize(static_cast<float>(amount), static_cast<float>(spread), set_.precision, rnd_);
        if (!FitsInt16(n))
            return Fail(ShuffleResult::Overflow);
        out = n;
        return true;
    }

    // The source of a RIFFLE, TOP, BOTTOM or PLUG: the hand when the slot before kept a grab there.
    int Source(int s) const { return sh_.ToHand(s - 1) != 0 ? kHand : sh_.FromPile(s); }

    // Slot s of kind `kind`; a riffle reads the drop table of slot r.
    bool Step(int s, Kind kind, int r)
    {
        char letter = static_cast<char>(kind);
        if (sh_.ToPile(s) != 0 && !IsEmptyStep(letter)) {
            // The final pile is read back by the caller: it must name a pile.
            if (!ShufflePiles::ValidPile(sh_.ToPile(s)))
                return Fail(ShuffleResult::BadPile);
            p_.finalPile = sh_.ToPile(s);
        }
        switch (kind) {
        case Kind::Grab: return Grab(s);
        case Kind::Top: return Top(s);
        case Kind::Bottom: return Bottom(s);
        case Kind::Plug: return Plug(s);
        case Kind::Strip: return Strip(s);
        case Kind::Riffle: return Riffle(s, r);
        case Kind::RiffleRestack: return Composite(s, false);
        case Kind::Stepladder: return Composite(s, true);
        default: return true; // MOVE, START and letters without a meaning change no pile
        }
    }

    // GRAB and PLUG: a size above the pile's becomes four cards fewer than the pile, a negative
    // one a single card, and no size exceeds the pile.
    static int Clamp(int n, int pileSize)
    {
        if (n > pileSize)
            n = pileSize - 4;
        if (n < 0)
            n = 1;
        return std::min(n, pileSize);
    }

    // A size given in cards, or in percent of `pileSize`.
    static double Quantity(int byCards, int amount, int pileSize)
    {
        if (byCards != 0)
            return amount;
        return RoundHalfEven(static_cast<double>(int32_t(amount) * pileSize) / 100.0);
    }

    bool Grab(int s)
    {
        const int f = sh_.FromPile(s);
        const int dest = sh_.ToHand(s) != 0 ? kHand : sh_.ToPile(s);
        if (!Piles(f, dest))
            return false;
        if (dest == f)
            return true; // see Insert
        int n = 0;
        if (!Size(Quantity(sh_.ByCards(s), sh_.Amount(s), p_.size(f)), sh_.PlusMinus(s), n))
            return false;
        n = Clamp(n, p_.size(f));
        // The packet replaces whatever the destination held.
        std::copy_n(&p_.card(f, 1), n, &p_.card(dest, 1));
        p_.size(dest) = n;
        const int rest = p_.size(f) - n;
        if (rest > 0)
            std::copy_n(&p_.card(f, n + 1), rest, &p_.card(f, 1));
        p_.size(f) -= n;
        return true;
    }

    // Puts the whole of pile f into pile t below its top `depth` cards. A pile put into itself
    // stays as it is: moved literally it would lose or double cards.
    bool Insert(int f, int t, int depth)
    {
        if (f == t)
            return true;
        const int m = p_.size(f);
        if (!Room(t, m))
            return false;
        int16_t* top = &p_.card(t, 1);
        std::copy_backward(top + depth, top + p_.size(t), top + p_.size(t) + m);
        std::copy_n(&p_.card(f, 1), m, top + depth);
        p_.size(t) += m;
        p_.size(f) = 0;
        return true;
    }

    bool Top(int s)
    {
        const int f = Source(s), t = sh_.ToPile(s);
        return Piles(f, t) && Insert(f, t, 0);
    }

    bool Bottom(int s)
    {
        const int f = Source(s), t = sh_.ToPile(s);
        return Piles(f, t) && Insert(f, t, p_.size(t));
    }

    bool Plug(int s)
    {
        const int f = Source(s), t = sh_.ToPile(s);
        if (!Piles(f, t))
            return false;
        int depth = 0;
        if (!Size(Quantity(sh_.ByCards(s), sh_.Amount(s), p_.size(t)), sh_.PlusMinus(s), depth))
            return false;
        return Insert(f, t, Clamp(depth, p_.size(t)));
    }

    // The pile is cut into packets, from the top (and with ByCards alternately from the bottom);
    // each packet is laid on the ones before, so the first packet ends at the bottom.
    bool Strip(int s)
    {
        const int f = sh_.FromPile(s);
        if (!Piles(f, f))
            return false;
        const int m = p_.size(f);
        const bool bottoms = sh_.ByCards(s) != 0;
        int free = m, taken = 0, bottom = m, left = m;
        while (left > 0) {
            int k = 0;
            if (!Size(sh_.Amount(s), sh_.PlusMinus(s), k))
                return false;
            k = std::clamp(k, 1, left); // a packet of at least one card, so the strip ends
            free -= k;
            std::copy_n(&p_.card(f, taken + 1), k, &p_.scratch[free + 1]);
            taken += k;
            left -= k;
            if (bottoms) {
                if (!Size(sh_.Amount2(s), sh_.PlusMinus(s), k))
                    return false;
                k = std::clamp(k, 0, left);
                bottom -= k;
                free -= k;
                std::copy_n(&p_.card(f, bottom + 1), k, &p_.scratch[free + 1]);
                left -= k;
            }
        }
        std::copy_n(&p_.scratch[1], m, &p_.card(f, 1));
        return true;
    }

    // Drop size of a riffle with weight w and percent table pct.
    int Drop(double w, const double pct[3]) const
    {
        double r = 0;
        switch (set_.precision) {
        case PrecisionAsDefined: r = 100.0 * w * rnd_(); break;
        case PrecisionSloppy: r = 200.0 * w * rnd_(); break;
        default: return 1;
        }
        if (r < pct[0])
            return 1;
        if (r < pct[0] + pct[1])
            return 2;
        if (r < pct[0] + pct[1] + pct[2])
            return 3;
        return 4;
    }

    // Riffles the source (first half A) and ToPile (second half B) into ToPile, with the drop
    // table of slot r.
    bool Riffle(int s, int r)
    {
        const int a = Source(s), t = sh_.ToPile(s);
        if (!Piles(a, t))
            return false;
        if (a == t)
            return true; // see Insert
        if (a == kWork || t == kWork)
            return Fail(ShuffleResult::BadPile); // the work pile holds the copy of the second half
        float table[4];
        for (int d = 1; d <= 4; ++d)
            table[d - 1] = sh_.RifflePercent(r, d);
        if (table[0] == 0 && table[1] == 0 && table[2] == 0 && table[3] == 0) {
            table[0] = 80;
            table[1] = 17;
            table[2] = 3;
        }
        double pct[3] = {table[0], table[1], table[2]};

        int nA = p_.size(a), nB = p_.size(t);
        if (!Room(t, nA))
            return false;
        std::copy_n(&p_.card(t, 1), nB, &p_.card(kWork, 1));

        bool bFirst = nB > nA;
        if (nA == nB)
            bFirst = rnd_() > 0.5;

        double wA = 1, wB = 1;
        if (set_.matchUnevenGrabs == -1 && nA != nB && std::min(nA, nB) != 0) {
            double ratio = std::sqrt(static_cast<double>(std::max(nA, nB)) / std::min(nA, nB));
            (nA > nB ? wA : wB) = ratio;
        }

        const auto& end = set_.riffleEndPercent;
        const bool drift = end[0] + end[1] + end[2] + end[3] != 0 &&
                           (end[0] != table[0] || end[1] != table[1] || end[2] != table[2]);
        const int nFirst = nA;
        const double base[3] = {pct[0], pct[1], pct[2]};
        const double diff[3] = {end[0] - base[0], end[1] - base[1], end[2] - base[2]};

        int out = 1, nextA = 1, nextB = 1;
        bool first = true;
        while (nA + nB > 0) {
            if (drift) {
                double f = nFirst == 0 ? 1.0 : 1.0 - static_cast<double>(nA) / nFirst;
                for (int j = 0; j < 3; ++j)
                    pct[j] = base[j] + f * diff[j];
            }
            if (!(first && bFirst) && nA > 0) {
                int d = std::min(Drop(wA, pct), nA);
                std::copy_n(&p_.card(a, nextA), d, &p_.card(t, out));
                out += d;
                nextA += d;
                nA -= d;
            }
            if (nB > 0) {
                int d = std::min(Drop(wB, pct), nB);
                std::copy_n(&p_.card(kWork, nextB), d, &p_.card(t, out));
                out += d;
                nextB += d;
                nB -= d;
            }
            if (first) {
                p_.size(t) += p_.size(a);
                p_.size(a) = 0;
                first = false;
            }
        }
        return true;
    }

    // A sub-step of a composite step: written into the work slot and run there, so the final
    // pile follows it and its riffles use the parent's drop table.
    bool Sub(int parent, Kind kind, int from, int to, int byCards = 0, int amount = 0, int plusMinus = 0)
    {
        constexpr int w = ShuffleRecord::kWorkSlot;
        for (int v : {from, to, amount, plusMinus})
            if (!FitsInt16(v))
                return Fail(ShuffleResult::Overflow);
        sh_.setStepKind(w, static_cast<char>(Kind::Work));
        sh_.setToHand(w, 0);
        sh_.setFromPile(w, static_cast<int16_t>(from));
        sh_.setToPile(w, static_cast<int16_t>(to));
        sh_.setByCards(w, static_cast<int16_t>(byCards));
        sh_.setAmount(w, static_cast<int16_t>(amount));
        sh_.setPlusMinus(w, static_cast<int16_t>(plusMinus));
        return Step(w, kind, parent);
    }

    // RIFFLE & RESTACK and STEPLADDER: split FromPile into halves (the top half becomes pile
    // ToPile - 1), then riffle pairs of packets into new piles from ToPile on and stack them.
    bool Composite(int s, bool ladder)
    {
        const int f = sh_.FromPile(s), base = sh_.ToPile(s);
        const int pairs = std::abs(int(sh_.Grabs(s)));
        const int odd = sh_.Grabs(s) > 0 ? 0 : 1;
        const int spread = sh_.GrabsPlusMinus(s);
        const int half = base - 1;

        if (!Sub(s, Kind::Grab, f, half, 0, 50, sh_.Amount2(s)))
            return false;
        if (pairs == 0)
            return Fail(ShuffleResult::NoGrabPairs);
        int remA = p_.size(f), remB = p_.size(half);
        int gA = static_cast<int>(RoundHalfEven(static_cast<double>(remA) / pairs));
        int gB = static_cast<int>(RoundHalfEven(static_cast<double>(remB) / pairs));
        int next = base, stack = 0;
        const int passes = ladder ? 2 * pairs - 1 : pairs;
        for (int k = 1; k <= passes; ++k) {
            int v = 0;
            if (!ladder && k == passes) {
                if (!Sub(s, Kind::Riffle, half, f))
                    return false;
                v = f;
            } else {
                const int src = ladder && k >= 2 ? stack : f;
                if (!Sub(s, Kind::Grab, src, next, 1, gA, spread))
                    return false;
                v = next++;
                const int other = ladder && k >= 2 && k % 2 == odd ? f : half;
                if (ladder && k >= passes - 1) {
                    if (!Sub(s, Kind::Riffle, other, v))
                        return false;
                } else {
                    if (!Sub(s, Kind::Grab, other, next, 1, gB, spread))
                        return false;
                    ++next;
                    if (!Sub(s, Kind::Riffle, next - 1, v))
                        return false;
                }
            }
            if (k == 1)
                stack = v;
            else if (!Sub(s, Kind::Top, v, stack))
                return false;

            if (ladder && k >= 2) {
                if (k % 2 == 1)
                    (k >= passes - 2 ? gA : remA) = remA - gA;
                else
                    (k >= passes - 2 ? gB : remB) = remB - gB;
            } else if (k == passes - 1) {
                gA = remA - gA;
                gB = remB - gB;
            } else {
                remA -= gA;
                remB -= gB;
            }
        }
        return true;
    }

    ShuffleRecord& sh_;
    const ShuffleSettings& set_;
    ShufflePiles& p_;
    const ShuffleRandom& rnd_;
    ShuffleResult result_ = ShuffleResult::Done;
};

} // namespace

ShuffleSettings ShuffleSettings::From(const SimParamRecord& param, const UserSettingsRecord& settings)
{
    ShuffleSettings s;
    s.precision = param.ShufflePrecision();
    s.matchUnevenGrabs = param.MatchUnevenGrabs();
    for (size_t d = 0; d < 4; ++d)
        s.riffleEndPercent[d] = settings.RiffleEndPercent(d);
    return s;
}

void ShufflePiles::Clear()
{
    std::fill(std::begin(sizes), std::end(sizes), 0);
}

void ShufflePiles::LayOut(int n, int d)
{
    Clear();
    for (int i = 1; i <= n - d; ++i)
        card(2, i) = static_cast<int16_t>(i);
    for (int i = 1; i <= d; ++i)
        card(1, i) = static_cast<int16_t>(n - d + i);
    size(2) = n - d;
    size(1) = d;
}

int32_t GrabSize(float a, float b, int16_t precision, const ShuffleRandom& rnd)
{
    double x = 0;
    switch (precision) {
    case PrecisionAsDefined:
        x = a - b + RoundHalfEven(2.0 * rnd() * b);
        break;
    case PrecisionSloppy:
        x = a - b + (b == 0 ? RoundHalfEven(2.0 * rnd()) : RoundHalfEven(4.0 * rnd() * b));
        break;
    case PrecisionExact:
        if (a == 0)
            return 1;
        return CLngClamped(a);
    default:
        return 0;
    }
    return x < 1 ? 1 : CLngClamped(x);
}

ShuffleResult PrepareShuffle(ShuffleRecord& shuffle, const ShuffleSettings& settings, ShufflePiles& piles,
                             const ShuffleRandom& rnd)
{
    piles.Clear();
    piles.finalPile = 0;
    const int decks = shuffle.Amount(1), penetration = shuffle.Amount2(1);
    // Nine decks would not fit a pile; a penetration beyond the shoe would deal cards it lacks.
    if (decks < 0 || 52 * decks > ShufflePiles::kMaxCards || penetration < 0 || penetration > 100)
        return ShuffleResult::BadStart;
    const int n = 52 * decks;
    const int d = static_cast<int>(RoundHalfEven(static_cast<double>(penetration) * n / 100.0));
    piles.LayOut(n, d);
    return RunShuffle(shuffle, settings, piles, rnd);
}

ShuffleResult RunShuffle(ShuffleRecord& shuffle, const ShuffleSettings& settings, ShufflePiles& piles,
                         const ShuffleRandom& rnd)
{
    // A run that names no destination must not report the previous run's final pile.
    piles.finalPile = 0;
    if (settings.precision < PrecisionAsDefined || settings.precision > PrecisionExact)
        return ShuffleResult::BadPrecision;
    return Runner(shuffle, settings, piles, rnd).Run();
}

bool ShuffleComplete(const ShufflePiles& piles, int cards)
{
    return ShufflePiles::ValidPile(piles.finalPile) && piles.size(piles.finalPile) == cards;
}

} // namespace kel
