#include "calc/runcalc.h"

#include <cmath>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "calc/formulas.h"
#include "ui/helpers.h"

namespace kel::calc {

std::string GeneralWithSign(double v)
{
    return (v < 0 ? "" : " ") + Format(v, "");
}

namespace {

bool Is(const std::string& s, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (s == n)
            return true;
    return false;
}

bool Skips(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

// The number of deviations beyond which the normal distribution is 0 or 1 in double precision.
constexpr double kNoTail = 37;

// The largest searched value an answer may have: the search never passes 100,000,000, so a value
// this close to it means the wanted probability lies beyond every value tried.
constexpr double kSearchCeiling = 99999990;

struct Search {
    double scale;  // the searched value is counted in 1 / scale steps
    int32_t lo, hi;
    bool tooLargeWhenAbove; // too large when P is above the wanted p (else below)
};

} // namespace

CalcOutcome RunCalculator(int code, CalcRows& rows)
{
    CalcOutcome out;
    auto& t = rows.text;
    auto failCheck = [&](const char* message, int row) {
        out.message = message;
        out.focusRow = row;
        return out;
    };
    auto failCalc = [&] {
        out.message = kOutOfRange;
        return out;
    };

    // Checks, in row order; the first failing row gets the focus.
    if (!Skips(code, {kCodeGoal, kCodeTrip, kCodeSimple, kCodeActual, kCodeRange}) && !RowNumber(t[0]))
        return failCheck("Non-numeric character in Goal", 0);
    if (!Skips(code, {kCodeBankroll, kCodeSimple, kCodeRange}) && !RowNumber(t[1]))
        return failCheck(code == kCodeActual ? "Non-numeric in won/lost" : "Non-numeric character in Bankroll", 1);
    if (code != kCodeWinRate && !RowNumber(t[2]))
        return failCheck("Non-numeric character in Win Rate", 2);
    const std::optional<double> sd = RowNumber(t[3]);
    if (!sd)
        return failCheck("Non-numeric character in Std. Dev.", 3);
    const bool limitless = Is(rows.chartTitle, {"Simple", "N2", "Invert N2", "N3"});
    if (code != kCodeHands && !limitless) {
        const std::optional<double> hands = RowNumber(t[4]);
        if (!hands)
            return failCheck("Non-numeric character in Hands", 4);
        // No result comes of fewer hands than none: the spread of a negative count has no root.
        if (*hands < 0)
            return failCheck(kNegativeHands, 4);
    }
    double p = 0;
    if (!Skips(code, {kCodeBarrier, kCodeTrip, kCodeSimple, kCodeActual}) && rows.currentTool != "Simple") {
        if (!t[5].empty() && t[5].back() == '%')
            t[5].pop_back();
        const std::optional<double> pct = RowNumber(t[5]);
        if (!pct)
            return failCheck("Non-numeric character in Percent", 5);
        p = *pct / 100;
        // A certainty is reached by no bankroll, number of hands, goal or range, and neither is
        // anything below nothing.
        if (!(p > 0 && p < 1))
            return failCalc();
    }

    // Reading.
    Diffusion d{2.15, *sd * *sd};
    if (code != kCodeWinRate)
        d.W = *RowNumber(t[2]);
    double bankroll = 0;
    if (code != kCodeBankroll && code != kCodeRange) {
        const auto b = RowNumber(t[1]);
        if (!b)
            return failCalc();
        bankroll = *b;
    }
    double hundreds = 500;
    if (code != kCodeHands)
        if (const auto h = RowNumber(t[4]))
            hundreds = *h / 100;

    switch (code) {
    case kCodeTrip: {
        const double r = TripRisk(d, bankroll, hundreds);
        t[5] = Format(100 * r, "##0.000") + "%";
        out.answered = true;
        return out;
    }
    case kCodeSimple: {
        double r = 0;
        if (!SimpleRisk(d.W, *sd, bankroll, r))
            return failCalc();
        t[5] = Format(100 * r, "##0.00") + "%";
        out.answered = true;
        return out;
    }
    case kCodeActual: {
        const double m = hundreds * d.W;
        double z = (bankroll - m) / (std::sqrt(hundreds) * *sd);
        const bool worse = bankroll < 0;
        double answer = worse ? 100 * NormalCdf(z) : 100 - 100 * NormalCdf(z);
        // Without a spread the result is certain: the mean itself (no number of deviations from
        // it), or a result beyond every deviation, which the chart draws where the distribution
        // has no tail left.
        if (std::isnan(z)) {
            z = 0;
            answer = 100;
        } else if (std::isinf(z)) {
            z = std::copysign(kNoTail, z);
        }
        const std::string caption =
            worse ? " Probability of this result or worse:" : " Probability of this result or better:";
        t[5] = Format(answer, "##0.00") + "%";
        out.chartZ = static_cast<float>(z);
        out.caption5 = caption;
        out.chartNote = caption + " " + t[5] + ", Mean in units: " + Format(m, "###,###") + ", Std. Dev: " +
                        FormatSingle(*out.chartZ, "#0.00");
        out.answered = out.answerReady = true;
        return out;
    }
    case kCodeRange: {
        const float sigma = static_cast<float>(std::sqrt(hundreds) * *sd);
        const double m = hundreds * d.W;
        const double x = RangeHalfWidth(sigma, p);
        const float z = sigma > 0 ? static_cast<float>(x / sigma) : 0.0f;
        t[0] = GeneralWithSign(m - x) + " to " + GeneralWithSign(m + x);
        out.chartZ = z;
        out.chartNote = "Win/Loss Range in units: " + t[0] + ", Mean in units: " + GeneralWithSign(m) +
                        ", Std. Dev: " + FormatSingle(z, "#0.00");
        out.answered = out.answerReady = true;
        return out;
    }
    default:
        break;
    }
    if (code < kCodeBarrier || code > kCodeWinRate)
        return out;

    // Barrier probabilities and the searches over them.
    double goal = 0;
    if (code != kCodeGoal) {
        const auto g = RowNumber(t[0]);
        if (!g)
            return failCalc();
        goal = *g;
    }
    if (code == kCodeBankroll)
        bankroll = goal;
    else if (code == kCodeHands)
        hundreds = 500;
    else if (code == kCodeGoal)
        goal = 1.1 * bankroll;

    const bool ruinForm = Is(rows.currentTool, {"N1", "N2"});
    const bool noLimit = Is(rows.currentTool, {"N2", "N3", "Invert N2"});
    auto probability = [&]() -> SeriesValue {
        if (noLimit)
            return {ruinForm ? RuinProbability(d, bankroll, goal) : GoalProbability(d, bankroll, goal), false, 0};
        return ruinForm ? RuinProbabilityWithin(d, bankroll, goal, hundreds)
                        : GoalProbabilityWithin(d, bankroll, goal, hundreds);
    };

    SeriesValue last = probability();
    if (code == kCodeBarrier) {
        if (last.givenUp)
            return failCalc();
        t[5] = Format(100 * last.p, "##0.00") + "%";
        out.answered = out.answerReady = true;
        return out;
    }

    Search s{1, 0, 100000000, code != kCodeGoal};
    double* q = code == kCodeBankroll ? &bankroll : code == kCodeHands ? &hundreds : code == kCodeGoal ? &goal : &d.W;
    if (code == kCodeWinRate) {
        s.scale = 100;
        s.hi = 700;
    }
    bool settled = false;
    // Doubling only finds the first value that is too large. Once one has been found, every step
    // halves the interval: a doubling from just under half a rounded bound lands back on the bound
    // and would end the search far from the answer.
    bool overshot = false;
    for (int iteration = 2; iteration <= 1000; ++iteration) {
        const bool tooLarge = s.tooLargeWhenAbove ? last.p > p : last.p < p;
        const std::optional<int32_t> whole = CLng(s.scale * *q);
        if (!whole)
            return failCalc();
        if (tooLarge) {
            if (s.hi == *whole && !last.givenUp) {
                settled = true;
                break;
            }
            s.hi = *whole;
            overshot = true;
            *q = (s.lo / s.scale + *q) / 2;
        } else {
            if (s.lo == *whole && !last.givenUp) {
                settled = true;
                break;
            }
            s.lo = *whole;
            *q = !overshot && s.hi > 2 * s.scale * *q ? 2 * *q : (s.hi / s.scale + *q) / 2;
        }
        last = probability();
    }
    // A search that ran out of steps, or one that ended at the top of its range, has not found the
    // wanted probability.
    if (!settled || (code != kCodeWinRate && *q > kSearchCeiling))
        return failCalc();
    switch (code) {
    case kCodeBankroll:
        t[1] = Format(bankroll, "###,###,###,##0");
        break;
    case kCodeHands:
        t[4] = Format(100 * hundreds, "##0");
        break;
    case kCodeGoal:
        t[0] = Format(goal, "###,###,##0");
        break;
    default:
        t[2] = Format(d.W, "###,###,##0.00");
        break;
    }
    out.answered = out.answerReady = true;
    return out;
}

} // namespace kel::calc
