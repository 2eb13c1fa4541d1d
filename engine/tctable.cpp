// The true-count table: the round loop turns a running count into a true-count index with one
// lookup by cards dealt, so it never divides during play.
#include <algorithm>
#include <cmath>

#include "base/vbnum.h"
#include "engine/zrg.h"
#include "records/customtable.h"

namespace kel {

namespace {

// Field offsets of the seat set-up record used here (per-seat arrays of seven Integers).
constexpr size_t kSsSwitch1 = 1569, kSsSwitch2 = 1583;
constexpr size_t kSsResolution1 = 1597, kSsResolution2 = 1611, kSsResolution3 = 1625;
// Custom true-count table of the main configuration record.
constexpr size_t kSpCustomDecks = 6299, kSpCustomFactor = 6971;
constexpr size_t kSpCustomMode = 7643, kSpCustomRows = 7657, kSpCustomOn = 7685;

// Rounds a quotient by the seat's "True Count Division": 0 leaves it, 1 truncates, 2 floors.
double Divide(double v, int32_t rule)
{
    if (rule == 1)
        return std::trunc(v);
    if (rule == 2)
        return std::floor(v);
    return v;
}

uint8_t IndexOf(double trueCount)
{
    double x = RoundHalfEven(trueCount + 40);
    return static_cast<uint8_t>(std::clamp(x, 0.0, 80.0));
}

} // namespace

bool ZrG::CheckSetDecks(float decks, const std::string& where)
{
    if (std::string fault = SetDecksFault(decks); !fault.empty())
        return Fail(where + fault);
    return true;
}

bool ZrG::CheckCustomTCTable(int32_t ppk, const std::string& configFile)
{
    const size_t seat = static_cast<size_t>(std::clamp(ppk, 0, 6));
    if (sp.i16(kSpCustomOn, seat) == 0)
        return true;
    const std::string player = "player #" + std::to_string(seat + 1);
    const std::string fault = TrueCountTableFault(sp, static_cast<int>(seat));
    if (fault.empty())
        return true;
    if (sp.i16(kSpCustomRows, seat) == 0)
        return Fail("\"Custom TC On\" is ticked for " + player + ", but \"" + configFile +
                    "\" holds no custom true-count table for that player. Untick \"Custom TC On\" on the TC Calc page.");
    return Fail("The custom true-count table of " + player + " in \"" + configFile + "\"" + fault);
}

float ZrG::decks_left(int32_t Cards) const
{
    int32_t remaining = config.ShoeSize - Cards + 1;
    // Shuffle tracking: inside the play zone the cards left are counted to its pseudo end.
    if constexpr (kTrackingBuild)
        if (zone.ZoneStart <= Cards + 1 && Cards + 1 <= zone.ZoneEnd)
            remaining = zone.ZonePseudoEnd - Cards + 1;
    const float e = static_cast<float>(remaining) / 52.0f;
    const size_t s = static_cast<size_t>(std::clamp<int>(config.SeatOrder[std::clamp(tables.CurrentSeat, 0, 6)], 0, 6));
    int32_t res = ss.i16(kSsResolution1, s);
    if (Cards + 1 > ss.i16(kSsSwitch1, s))
        res = ss.i16(kSsResolution2, s);
    if (Cards + 1 > ss.i16(kSsSwitch2, s))
        res = ss.i16(kSsResolution3, s);
    if (tables.loaded.CountBasis == 0 && res == 0)
        res = 1;

    // Offsets added before truncation, by estimate rule (rows) and resolution (columns).
    static constexpr double kBias[3][3] = {
        {0.499, 0.249, 0.1249},
        {0.999, 0.499, 0.249},
        {0.94905, 0.47405, 0.23655},
    };
    static constexpr double kSteps[3] = {1, 2, 4};
    double est = 0;
    const int32_t rule = tables.DeckEstimate;
    if (rule >= 0 && rule <= 2) {
        if (res >= 0 && res <= 2)
            est = std::trunc((e + kBias[rule][res]) * kSteps[res]) / kSteps[res];
        else if (res == 3)
            est = e;
    }
    return std::max(static_cast<float>(est), 0.1f);
}

void ZrG::TCTable(int32_t ppk)
{
    SetupTables& t = tables;
    auto& table = t.TrueCountTable;
    // Built from scratch: nothing of an earlier set-up (a longer shoe, another count mode) stays.
    table.fill(0);
    const int32_t shoe = std::clamp(config.ShoeSize, 0, kTCColumns - 53);
    auto at = [&](int c, int r) -> uint8_t& { return table[static_cast<size_t>(kTCColumns * r + c)]; };

    if (t.RunningCountAsTrueCount != 0 && t.HalfPointRC == 0) {
        for (int r = 0; r < kTCRows; ++r)
            for (int c = 1; c <= shoe; ++c)
                at(c, r) = static_cast<uint8_t>(r);
        return;
    }
    if (t.HalfPointRC != 0) {
        for (int r = 0; r < kTCRows; ++r)
            for (int c = 1; c <= shoe; ++c)
                at(c, r) = static_cast<uint8_t>(static_cast<int>(std::floor((r - 70) / 2.0)) + 40);
        return;
    }
    const size_t seat = static_cast<size_t>(std::clamp(ppk, 0, 6));
    if (sp.i16(kSpCustomOn, seat) != 0) {
        const double f = t.HalfUnitCount != 0 ? 2 : 1;
        const int n = std::clamp<int>(sp.i16(kSpCustomRows, seat), 0, 24);
        const bool divide = sp.i16(kSpCustomMode, seat) == 1;
        std::array<int32_t, 25> bound{};
        for (int k = 1; k <= n; ++k)
            bound[k - 1] = static_cast<int32_t>(std::trunc(sp.f32(kSpCustomDecks, 7 * (k - 1) + seat) * 52.0 - 1));
        bound[n] = 0;
        bound[0] += 1;
        for (int k = 1; k <= n; ++k) {
            const double m = sp.f32(kSpCustomFactor, 7 * (k - 1) + seat);
            const int32_t last = std::min(bound[k - 1], shoe);
            for (int32_t d = std::max(bound[k] + 1, 1); d <= last; ++d) {
                const int c = shoe - d + 1;
                if (c < 1)
                    continue;
                for (int r = 0; r < kTCRows; ++r) {
                    double v = r - 70;
                    if (divide)
                        v = (m == 0) ? 0 : v / (f * m); // a zero divisor leaves the count at 0
                    else
                        v = v * m / f;
                    at(c, r) = IndexOf(Divide(v, namtcd));
                }
            }
        }
        return;
    }

    double g = t.loaded.CountBasis == 0 ? 2 : t.loaded.CountBasis == 1 ? 1 : 4;
    if (t.HalfUnitCount != 0)
        g *= 2;
    for (int c = 1; c <= shoe; ++c) {
        const double divisor = static_cast<double>(decks_left(c - 1)) * g;
        for (int r = 0; r < kTCRows; ++r)
            at(c, r) = IndexOf(Divide((r - 70) / divisor, namtcd));
    }
    // The round loop may read up to one deck past the shoe's end before it shuffles.
    for (int r = 0; r < kTCRows; ++r)
        for (int c = 1; c <= 52; ++c)
            at(shoe + c, r) = at(c, r);
}

} // namespace kel
