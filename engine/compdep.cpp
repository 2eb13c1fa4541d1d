#include "engine/compdep.h"

#include <algorithm>

#include "base/vbnum.h"

namespace kel {

namespace {

enum Lane { kLaneHit = 0, kLaneDouble = 1, kLaneSurrender = 2, kLaneInsurance = 3 };
constexpr int kMark = 9876;
constexpr int kMaxEntries = 100;

// Totals whose bytes take the cell tables' thresholds: every total a list entry of the lane can
// mark (the strategy editor takes hard hit/stand entries of 11..17, doubles of 5..11 and
// surrenders of 12..17), so that a hand of a marked total that no entry names plays as the cell
// whose byte it reads says; an empty byte would take the play at every count. Doubling on more
// than two cards reads the byte of the hand's first two cards, not that of its total: a 2,2 that
// draws a 3 to a marked 7 doubles as the cell of hard 4 says. So the double bytes begin at the
// lowest hard two-card total, 2,2.
constexpr int kHitLow = 11, kHitHigh = 17;
constexpr int kSurrenderLow = 12, kSurrenderHigh = 17;
constexpr int kDoubleLow = 4, kDoubleHigh = 11;

uint8_t ThresholdFromColumn(int column, int off)
{
    return static_cast<uint8_t>(std::clamp(column - off, -99, 99) + 100);
}

uint8_t Plus30(uint8_t b) { return static_cast<uint8_t>(std::min(b + 30, 255)); }

bool IsCard(int v) { return v >= 1 && v <= 10; }

struct Entry {
    int up, a, b, c, x;
};

// The list entries of one lane; entries naming a card outside 1..10 are skipped, since they
// would address cells outside the tables.
template <typename F>
void ForEachEntry(const StrategyRecord& s, int lane, bool needsUpCard, F&& f)
{
    const int count = std::clamp<int>(s.CDCount(lane), 0, kMaxEntries);
    for (int e = 0; e < count; ++e) {
        Entry en{s.CDUpCard(lane, e), s.CDCards(lane, e, 0), s.CDCards(lane, e, 1), s.CDCards(lane, e, 2),
                 s.CDIndex(lane, e)};
        if ((needsUpCard && !IsCard(en.up)) || !IsCard(en.a) || !IsCard(en.b) || (en.c != 0 && !IsCard(en.c)))
            continue;
        f(en);
    }
}

} // namespace

void BuildCompDepTables(SetupTables& t, const StrategyRecord& st, const CompDepInputs& in)
{
    const int s = in.set, o = in.offset;
    const int off = in.runningCount ? 70 : 40;
    auto cell = [&](int up, int total) { return o + 30 * (up - 1) + total; };

    // 1., 2. Hard hit/stand.
    for (int v = 1; v <= 10; ++v)
        for (int a = 1; a <= 10; ++a)
            for (int b = 1; b <= 10; ++b) {
                if (a + b >= kHitLow && a + b <= kHitHigh)
                    t.CDHardHit2[CD2(s, v, a, b)] = ThresholdFromColumn(t.HardHitTable[cell(v, a + b)], off);
                for (int c = 1; c <= 10; ++c)
                    if (a + b + c >= kHitLow && a + b + c <= kHitHigh)
                        t.CDHardHit3[CD3(s, v, a, b, c)] = ThresholdFromColumn(t.HardHitTable[cell(v, a + b + c)], off);
            }
    ForEachEntry(st, kLaneHit, true, [&](const Entry& e) {
        const auto x = static_cast<uint8_t>(e.x);
        if (e.c != 0) {
            t.CDHardHit3On = -1;
            const int p[3] = {e.a, e.b, e.c};
            static constexpr int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
            for (const auto& ord : kOrders)
                t.CDHardHit3[CD3(s, e.up, p[ord[0]], p[ord[1]], p[ord[2]])] = x;
        } else {
            t.CDHardHit2On = -1;
            t.CDHardHit2[CD2(s, e.up, e.a, e.b)] = x;
            t.CDHardHit2[CD2(s, e.up, e.b, e.a)] = x;
        }
        t.HardHitTable[cell(e.up, e.a + e.b + e.c)] = kMark;
    });
    // 3.
    if (in.runningCount)
        for (int v = 1; v <= 10; ++v)
            for (int a = 1; a <= 10; ++a)
                for (int b = 1; b <= 10; ++b) {
                    uint8_t& two = t.CDHardHit2[CD2(s, v, a, b)];
                    two = Plus30(two);
                    for (int c = 1; c <= 10; ++c) {
                        uint8_t& three = t.CDHardHit3[CD3(s, v, a, b, c)];
                        three = Plus30(three);
                    }
                }

    // 4., 5. Surrender and doubling of two-card hands.
    auto twoCard = [&](auto& bytes, auto& cells, int lo, int hi, int lane, int32_t& on) {
        for (int v = 1; v <= 10; ++v)
            for (int a = 1; a <= 10; ++a)
                for (int b = 1; b <= 10; ++b)
                    if (a + b >= lo && a + b <= hi)
                        bytes[CD2(s, v, a, b)] = ThresholdFromColumn(cells[cell(v, a + b)], off);
        ForEachEntry(st, lane, true, [&](const Entry& e) {
            on = -1;
            bytes[CD2(s, e.up, e.a, e.b)] = static_cast<uint8_t>(e.x);
            bytes[CD2(s, e.up, e.b, e.a)] = static_cast<uint8_t>(e.x);
            cells[cell(e.up, e.a + e.b)] = -kMark;
        });
        if (in.runningCount)
            for (int v = 1; v <= 10; ++v)
                for (int a = 1; a <= 10; ++a)
                    for (int b = 1; b <= 10; ++b) {
                        uint8_t& x = bytes[CD2(s, v, a, b)];
                        x = Plus30(x);
                    }
    };
    twoCard(t.CDSurrender, t.SurrenderTable, kSurrenderLow, kSurrenderHigh, kLaneSurrender, t.CDSurrenderOn);
    twoCard(t.CDDouble, t.HardDoubleTable, kDoubleLow, kDoubleHigh, kLaneDouble, t.CDDoubleOn);

    // 6. Insurance by the two cards.
    ForEachEntry(st, kLaneInsurance, false, [&](const Entry& e) {
        t.CDInsuranceOn = -1;
        uint8_t x = static_cast<uint8_t>(e.x);
        if (in.runningCount)
            x = Plus30(x);
        t.CDInsurance[CDIns(s, e.a, e.b)] = x;
        t.CDInsurance[CDIns(s, e.b, e.a)] = x;
    });

    // 7., 8. Insurance thresholds by the player's total.
    int32_t* ins = &t.InsuranceTable[static_cast<size_t>(22 * s)];
    const int rc = in.runningCount ? 30 : 0;
    if (in.insuranceOffered) {
        if (in.insuranceIndex != 9999)
            for (int total = 12; total <= 21; ++total)
                ins[total] = static_cast<int32_t>(RoundHalfEven(in.insuranceIndex / 10.0 + 40)) + rc;
        if (st.InsuranceRule() == StrategyRecord::kUseInsuranceHands)
            for (int k = 0; k <= 9; ++k)
                ins[12 + k] = static_cast<int32_t>(RoundHalfEven(st.InsuranceHands(k) / 10.0 + 40)) + rc;
    }
    for (int total = 2; total <= 11; ++total)
        ins[total] = ins[12];
}

void FinishCompDepTables(SetupTables& t) { t.CDHitOn = t.CDHardHit2On | t.CDHardHit3On; }

} // namespace kel
