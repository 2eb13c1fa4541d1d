// The standard hand shuffles: shuffle 0 and common casino procedures, written step by step as a
// dealer does them and as the video editor would store them (grabs land on the editor's table
// where a hand would put them). Every procedure measures its grabs and plugs in percent of the
// pile, so it fits any shoe, and gathers the whole shoe on one pile at the end; CheckShuffle
// proves that with the interpreter before a file is written.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "inputs/shuffle/interpreter.h"
#include "shuffle/library.h"
#include "shuffle/validate.h"
#include "tools/shipgen/shipgen.h"

namespace kel::shipgen {

namespace {

// The video editor's table is 760 x 508 pixels; its three columns of stacks 203 pixels wide start
// at these x. A stack of c cards is drawn c + 80 pixels high; a new pile is placed so that its
// bottom edge lines up with the discards'.
constexpr int kLeft = 12, kRight = 545;
constexpr int kTableHeight = 508, kBottomMargin = 42, kFaceHeight = 80;

int16_t TopFor(int cards) { return static_cast<int16_t>(std::max(10, kTableHeight - kBottomMargin - kFaceHeight - cards)); }

struct Step {
    char kind = 0;
    int from = 0, to = 0, byCards = 0, amount = 0, plusMinus = 0, amount2 = 0, grabs = 0, grabsPlusMinus = 0;
};

// Writes steps the way the video editor numbers piles, so that the editor's replay shows the
// procedure as the interpreter runs it: discards are pile 1, undealt cards pile 2, and every new
// stack takes the next number from 3 up (a strip uses one number for its work stack; a riffle and
// restack takes one for the second half and two for every pair of grabs but the last, and leaves
// its result on the first of them).
class Procedure {
public:
    Procedure(StandardShuffle entry, int penetration, int penetrationSpread)
        : entry_(entry), penetration_(penetration), penetrationSpread_(penetrationSpread)
    {
    }

    // A packet of `percent` % of pile `from` (spread in cards) laid down as a new pile at column
    // x, a stack of about `cards` cards; returns its number.
    int Grab(int from, int percent, int spread, int x, int cards)
    {
        const int pile = next_++;
        steps_.push_back({'G', from, pile, 0, percent, spread, 0, TopFor(cards), x});
        return pile;
    }
    Procedure& Riffle(int from, int to) { return Add({'R', from, to}); }
    Procedure& Top(int from, int to) { return Add({'T', from, to}); }
    Procedure& Plug(int from, int to, int percent, int spread) { return Add({'P', from, to, 0, percent, spread}); }
    // Packets of about `top` cards stripped off the top, each laid on the ones before.
    Procedure& Strip(int pile, int top, int spread)
    {
        ++next_;
        return Add({'S', pile, 0, 0, top, spread});
    }
    // The same, taking packets from the top and the bottom in turn.
    Procedure& StripTopAndBottom(int pile, int top, int bottom, int spread)
    {
        ++next_;
        return Add({'S', pile, 0, 1, top, spread, bottom});
    }
    // The pile split in halves (split spread in cards), then `pairs` pairs of grabs riffled and
    // stacked; returns the pile that holds the result.
    int RiffleRestack(int from, int pairs, int splitSpread, int grabSpread)
    {
        const int to = next_ + 1;
        next_ += 1 + 2 * (pairs - 1);
        steps_.push_back({'&', from, to, 0, 0, 0, splitSpread, pairs, grabSpread});
        return pairs == 1 ? from : to;
    }

    const StandardShuffle& entry() const { return entry_; }
    int penetration() const { return penetration_; }
    int penetrationSpread() const { return penetrationSpread_; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    Procedure& Add(const Step& s)
    {
        steps_.push_back(s);
        return *this;
    }

    StandardShuffle entry_;
    int penetration_, penetrationSpread_;
    std::vector<Step> steps_;
    int next_ = 3;
};

constexpr int kDiscards = 1, kUndealt = 2;

const std::vector<Procedure>& Procedures()
{
    static const std::vector<Procedure> kProcedures = [] {
        std::vector<Procedure> v;
        {
            // The undealt cards plugged into the middle of the discards, then one riffle and
            // restack of four pairs of grabs.
            Procedure p({0, "Standard Shoe Shuffle", 6}, 75, 10);
            p.Plug(kUndealt, kDiscards, 50, 10);
            p.RiffleRestack(kDiscards, 4, 8, 4);
            v.push_back(p);
        }
        {
            // A pitch game: the undealt cards on top of the discards, riffle, riffle, strip,
            // riffle.
            Procedure p({1, "One-Deck Hand Shuffle", 1}, 60, 10);
            p.Top(kUndealt, kDiscards);
            const int a = p.Grab(kDiscards, 50, 3, kLeft, 26);
            p.Riffle(kDiscards, a);
            const int b = p.Grab(a, 50, 3, kRight, 26);
            p.Riffle(a, b);
            p.Strip(b, 10, 3);
            const int c = p.Grab(b, 50, 3, kLeft, 26);
            p.Riffle(b, c);
            v.push_back(p);
        }
        {
            // Two decks in the hand: two riffles and restacks of two pairs each, a strip and a
            // last riffle.
            Procedure p({2, "Two-Deck Hand Shuffle", 2}, 65, 10);
            p.Top(kUndealt, kDiscards);
            int pile = p.RiffleRestack(kDiscards, 2, 4, 2);
            pile = p.RiffleRestack(pile, 2, 4, 2);
            p.Strip(pile, 12, 3);
            const int half = p.Grab(pile, 50, 4, kLeft, 52);
            p.Riffle(pile, half);
            v.push_back(p);
        }
        {
            // A six-deck shoe: plug, a riffle and restack in half-deck grabs, a strip from the top
            // and the bottom, a second riffle and restack.
            Procedure p({6, "Six-Deck Shoe Shuffle", 6}, 75, 13);
            p.Plug(kUndealt, kDiscards, 50, 10);
            const int pile = p.RiffleRestack(kDiscards, 6, 8, 4);
            p.StripTopAndBottom(pile, 12, 12, 4);
            p.RiffleRestack(pile, 6, 8, 4);
            v.push_back(p);
        }
        {
            // An eight-deck shoe: as the six-deck shuffle in bigger grabs, with a last strip and a
            // third riffle and restack.
            Procedure p({8, "Eight-Deck Shoe Shuffle", 8}, 75, 13);
            p.Plug(kUndealt, kDiscards, 50, 12);
            int pile = p.RiffleRestack(kDiscards, 8, 10, 5);
            p.StripTopAndBottom(pile, 15, 15, 5);
            pile = p.RiffleRestack(pile, 8, 10, 5);
            p.Strip(pile, 20, 5);
            p.RiffleRestack(pile, 4, 10, 5);
            v.push_back(p);
        }
        {
            // A zone shuffle of six decks: the undealt cards on the discards, the shoe cut into
            // three zones, each zone riffled and restacked on its own and the zones stacked again
            // in their order; cards never leave their zone.
            Procedure p({10, "Six-Deck Zone Shuffle", 6}, 75, 13);
            p.Top(kUndealt, kDiscards);
            const int top = p.Grab(kDiscards, 33, 8, kLeft, 104);
            const int middle = p.Grab(kDiscards, 50, 8, kRight, 104);
            const int a = p.RiffleRestack(top, 2, 6, 3);
            const int b = p.RiffleRestack(middle, 2, 6, 3);
            const int c = p.RiffleRestack(kDiscards, 2, 6, 3);
            p.Top(b, c);
            p.Top(a, c);
            v.push_back(p);
        }
        return v;
    }();
    return kProcedures;
}

const Procedure* FindProcedure(int number)
{
    for (const Procedure& p : Procedures())
        if (p.entry().number == number)
            return &p;
    return nullptr;
}

// A fixed random source, so every check runs the same draws.
struct Lcg {
    uint64_t state;
    double operator()()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
    }
};

} // namespace

std::span<const StandardShuffle> StandardShuffles()
{
    static const std::vector<StandardShuffle> kEntries = [] {
        std::vector<StandardShuffle> v;
        for (const Procedure& p : Procedures())
            v.push_back(p.entry());
        return v;
    }();
    return kEntries;
}

Status BuildStandardShuffle(int number, ShuffleRecord& rec)
{
    const Procedure* p = FindProcedure(number);
    if (!p)
        return Status::Error("No standard shuffle " + std::to_string(number) + ".");
    if (static_cast<int>(p->steps().size()) + 1 > ShuffleRecord::kLastStep)
        return Status::Error("Standard shuffle " + std::to_string(number) + " has too many steps.");
    rec = BlankShuffle(p->entry().name);
    rec.setAmount(1, static_cast<int16_t>(p->entry().decks));
    rec.setAmount2(1, static_cast<int16_t>(p->penetration()));
    rec.setPlusMinus(1, static_cast<int16_t>(p->penetrationSpread()));
    int s = ShuffleRecord::kFirstStep;
    for (const Step& st : p->steps()) {
        rec.setStepKind(s, st.kind);
        rec.setFromPile(s, static_cast<int16_t>(st.from));
        rec.setToPile(s, static_cast<int16_t>(st.to));
        rec.setByCards(s, static_cast<int16_t>(st.byCards));
        rec.setAmount(s, static_cast<int16_t>(st.amount));
        rec.setPlusMinus(s, static_cast<int16_t>(st.plusMinus));
        rec.setAmount2(s, static_cast<int16_t>(st.amount2));
        rec.setGrabs(s, static_cast<int16_t>(st.grabs));
        rec.setGrabsPlusMinus(s, static_cast<int16_t>(st.grabsPlusMinus));
        ++s;
    }
    return CheckShuffle(rec);
}

Status CheckShuffle(const ShuffleRecord& rec)
{
    if (Status st = ValidateShuffle(rec); !st)
        return Status::Error("Shuffle \"" + rec.Name() + "\": " + st.message());
    // The engine lays out whatever shoe the game has, so every deck count is tried, with few and
    // many cards played, under each precision and with and without matched uneven grabs.
    auto piles = std::make_unique<ShufflePiles>();
    Lcg lcg{0x5eed};
    const ShuffleRandom rnd = ShuffleRandom::Of(lcg);
    for (int decks = 1; decks <= 8; ++decks) {
        const int n = 52 * decks;
        for (int16_t precision : {PrecisionAsDefined, PrecisionSloppy, PrecisionExact})
            for (int16_t match : {int16_t(0), int16_t(-1)})
                for (int d = 1; d <= n; d += (d < 8 || d > n - 8) ? 1 : 7) {
                    ShuffleRecord work = rec;
                    ShuffleSettings settings;
                    settings.precision = precision;
                    settings.matchUnevenGrabs = match;
                    piles->LayOut(n, d);
                    const ShuffleResult r = RunShuffle(work, settings, *piles, rnd);
                    std::vector<bool> seen(static_cast<size_t>(n) + 1);
                    bool whole = r == ShuffleResult::Done && ShuffleComplete(*piles, n);
                    for (int j = 1; whole && j <= n; ++j) {
                        const int c = piles->card(piles->finalPile, j);
                        whole = c >= 1 && c <= n && !seen[static_cast<size_t>(c)];
                        if (whole)
                            seen[static_cast<size_t>(c)] = true;
                    }
                    if (!whole)
                        return Status::Error("Shuffle \"" + rec.Name() + "\" does not end with all cards on one pile (" +
                                             std::to_string(decks) + " decks, " + std::to_string(d) +
                                             " played, precision " + std::to_string(precision) + ").");
                }
    }
    return Status::Ok();
}

} // namespace kel::shipgen
