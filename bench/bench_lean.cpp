// A yardstick, not an engine: the leanest round loop that plays the six_deck_flat_basic game
// (six decks, 75 % penetration, S17, double any two, double after split, split to four hands, one
// card to split aces, no surrender), so the engine benchmarks can be read against what the game
// itself costs on this machine. A whole-shoe Fisher-Yates shuffle from a small 64-bit generator
// (exact bounded draws), a Hi-Lo running count kept, basic strategy read from a table, a flat bet,
// no statistics. It shares no code with the engine; its edge is printed as a sanity check
// (about -0.4 % for this game).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kCards = 6 * 52;
constexpr int kCut = kCards * 3 / 4;

// Basic strategy by dealer up card 2..10, ace: H hit, S stand, D double else hit, d double else
// stand, P split.
constexpr const char* kHard[22] = {
    "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH", "HHHHHHHHHH",
    "HHHHHHHHHH", "HHHHHHHHHH", "HDDDDHHHHH", "DDDDDDDDHH", "DDDDDDDDDH", "HHSSSHHHHH", "SSSSSHHHHH",
    "SSSSSHHHHH", "SSSSSHHHHH", "SSSSSHHHHH", "SSSSSSSSSS", "SSSSSSSSSS", "SSSSSSSSSS", "SSSSSSSSSS",
    "SSSSSSSSSS"};
constexpr const char* kSoft[22] = {
    "", "", "", "", "", "", "", "", "", "", "", "", "", "HHHDDHHHHH", "HHHDDHHHHH", "HHDDDHHHHH",
    "HHDDDHHHHH", "HDDDDHHHHH", "SddddSSHHH", "SSSSSSSSSS", "SSSSSSSSSS", "SSSSSSSSSS"};
// Pairs by card value 1..10: P split, anything else plays the hard (or soft) total.
constexpr const char* kPair[11] = {"",           "PPPPPPPPPP", "PPPPPPHHHH", "PPPPPPHHHH", "HHHPPHHHHH",
                                   "DDDDDDDDHH", "PPPPPHHHHH", "PPPPPPHHHH", "PPPPPPPPPP", "PPPPPSPPSS",
                                   "SSSSSSSSSS"};

struct Lean {
    std::array<int8_t, kCards> shoe{};
    int pos = kCards;
    int running = 0;     // Hi-Lo, kept as a counting player would
    uint64_t state = 0x9E3779B97F4A7C15ull;
    int64_t won = 0;     // half units

    uint32_t Next32()
    {
        state += 0x9E3779B97F4A7C15ull;
        uint64_t x = state;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return static_cast<uint32_t>((x ^ (x >> 31)) >> 32);
    }
    // An exactly uniform number below `range` (multiply, with the rare biased low part drawn again).
    uint32_t Below(uint32_t range)
    {
        uint64_t m = uint64_t{Next32()} * range;
        if (static_cast<uint32_t>(m) < range) {
            const uint32_t floor = (0u - range) % range;
            while (static_cast<uint32_t>(m) < floor)
                m = uint64_t{Next32()} * range;
        }
        return static_cast<uint32_t>(m >> 32);
    }
    void Shuffle()
    {
        for (int i = kCards - 1; i > 0; --i) {
            const uint32_t j = Below(static_cast<uint32_t>(i + 1));
            std::swap(shoe[i], shoe[j]);
        }
        pos = 0;
        running = 0;
    }
    int Draw()
    {
        const int v = shoe[pos++];
        running += v >= 10 || v == 1 ? -1 : v <= 6 ? 1 : 0;
        return v;
    }

    struct Hand {
        int total, soft, cards, doubled;
    };
    static void Add(Hand& h, int v)
    {
        h.total += v;
        h.soft |= v == 1;
        ++h.cards;
    }
    static int Best(const Hand& h) { return h.soft && h.total <= 11 ? h.total + 10 : h.total; }

    // Plays one hand from its first two cards; a split plays its hands in turn.
    void PlayHand(int a, int b, int up, int& splits, Hand* out, int& nOut)
    {
        const int col = up == 1 ? 9 : up - 2;
        if (a == b && splits < 3 && kPair[a][col] == 'P') {
            ++splits;
            for (int k = 0; k < 2; ++k) {
                const int second = Draw();
                if (a == 1) {
                    out[nOut++] = Hand{1 + second, 1, 2, 0};
                } else {
                    PlayHand(a, second, up, splits, out, nOut);
                }
            }
            return;
        }
        Hand h{a + b, a == 1 || b == 1, 2, 0};
        for (;;) {
            const int best = Best(h);
            if (best >= 21)
                break;
            const bool soft = h.soft && h.total <= 11;
            const char play = soft ? kSoft[best][col] : kHard[best][col];
            if ((play == 'D' || play == 'd') && h.cards == 2) {
                Add(h, Draw());
                h.doubled = 1;
                break;
            }
            if (play == 'S' || play == 'd')
                break;
            Add(h, Draw());
        }
        out[nOut++] = h;
    }

    void Round()
    {
        if (pos >= kCut)
            Shuffle();
        const int p1 = Draw(), up = Draw(), p2 = Draw();
        const int hole = shoe[pos++];
        const bool dealerBJ = (up == 1 && hole == 10) || (up == 10 && hole == 1);
        const bool playerBJ = (p1 == 1 && p2 == 10) || (p1 == 10 && p2 == 1);
        if (dealerBJ || playerBJ) {
            won += dealerBJ ? (playerBJ ? 0 : -2) : 3;
            running += hole >= 10 || hole == 1 ? -1 : hole <= 6 ? 1 : 0;
            return;
        }
        Hand hands[4];
        int n = 0, splits = 0;
        PlayHand(p1, p2, up, splits, hands, n);
        bool anyLive = false;
        for (int i = 0; i < n; ++i)
            anyLive |= Best(hands[i]) <= 21;
        Hand dealer{up + hole, up == 1 || hole == 1, 2, 0};
        running += hole >= 10 || hole == 1 ? -1 : hole <= 6 ? 1 : 0;
        while (anyLive && Best(dealer) < 17)
            Add(dealer, Draw());
        const int d = Best(dealer);
        for (int i = 0; i < n; ++i) {
            const int p = Best(hands[i]), stake = 2 << hands[i].doubled;
            won += p > 21 ? -stake : d > 21 || p > d ? stake : p < d ? -stake : 0;
        }
    }
};

void BM_LeanLoop(benchmark::State& state)
{
    Lean lean;
    for (int v = 1, i = 0; v <= 10; ++v)
        for (int k = 0; k < (v == 10 ? 96 : 24); ++k)
            lean.shoe[i++] = static_cast<int8_t>(v);
    int64_t rounds = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000000; ++i)
            lean.Round();
        rounds += 1000000;
    }
    benchmark::DoNotOptimize(lean.running);
    state.counters["rounds_per_s"] = benchmark::Counter(static_cast<double>(rounds), benchmark::Counter::kIsRate);
    state.counters["edge_pct"] = 50.0 * static_cast<double>(lean.won) / static_cast<double>(rounds);
}

} // namespace

// The six_deck_flat_basic game, played by the lean loop.
BENCHMARK(BM_LeanLoop)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
