#include "calc/efficiency.h"

#include <cmath>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "inputs/play/playloader.h"

namespace kel::calc {

namespace {

// Per-rank weights, ace to ten-valued; the ten-valued column counts four times.
constexpr std::array<double, 10> kBetting{-0.61, 0.38, 0.44, 0.55, 0.69, 0.46, 0.28, 0, -0.18, -0.51};
constexpr std::array<double, 10> kPlaying{51, 60, 85, 125, 169, 122, 117, 43, -52, -180};
constexpr double kInsuranceLow = 1.81; // ace to nine
constexpr double kInsuranceTen = -4.07;
constexpr double kBettingNorm = 2.84;
constexpr double kPlayingNorm = 5.50845;
constexpr double kInsuranceNorm = 95.7;

int Copies(size_t rank) { return rank == 9 ? 4 : 1; }

// A box's text as a number (base/boxnumber.h); nothing for an empty or non-numeric text.
std::optional<double> TagNumber(const std::string& text)
{
    if (!IsBoxNumeric(text))
        return std::nullopt;
    return BoxVal(text);
}

} // namespace

std::optional<EfficiencyFigures> EfficiencyOf(const std::array<double, 10>& t)
{
    // The sum of squares and the insurance sum are single-precision sums, rounded after each
    // addition; the betting and playing sums are double sums narrowed at the end.
    float q = 0, si = 0;
    double sb = 0, sp = 0;
    for (size_t r = 0; r < 10; ++r) {
        const int n = Copies(r);
        q = q + static_cast<float>(n * t[r] * t[r]);
        // Every weight applies to the signed tag, so a count with all its signs reversed has the
        // opposite betting and insurance correlations.
        sb += kBetting[r] * n * t[r];
        sp += kPlaying[r] / 200 * n * t[r];
        si = si + static_cast<float>((r == 9 ? kInsuranceTen : kInsuranceLow) * n * t[r]);
    }
    const float sbf = static_cast<float>(sb), spf = static_cast<float>(sp);
    if (sbf == 0.0f)
        return std::nullopt;
    EfficiencyFigures f;
    f.betting = static_cast<double>(sbf) / std::sqrt(kBettingNorm * static_cast<double>(q));
    const double r = std::fabs(static_cast<double>(spf)) / std::sqrt(kPlayingNorm * static_cast<double>(q));
    f.playing = static_cast<float>((r + 0.405) * r * 0.5);
    f.insurance = static_cast<float>(static_cast<double>(si) / std::sqrt(kInsuranceNorm * static_cast<double>(q)));
    return f;
}

EfficiencyOutcome CalculateEfficiency(const std::array<std::string, 10>& boxes)
{
    EfficiencyOutcome out;
    std::array<double, 10> tags{};
    for (size_t i = 0; i < 10; ++i) {
        const std::optional<double> v = TagNumber(boxes[i]);
        if (!v) {
            out.message = kNonNumericTag;
            out.focusBox = static_cast<int>(i) + 1;
            return out;
        }
        // Squared in single precision, a tag beyond a million (or a fraction below a millionth)
        // would leave the figures without a value.
        const double m = std::fabs(*v);
        if (m > kLargestTag || (m != 0 && m < kSmallestTag)) {
            out.message = kTagOutOfRange;
            out.focusBox = static_cast<int>(i) + 1;
            return out;
        }
        tags[i] = *v;
    }
    out.figures = EfficiencyOf(tags);
    if (!out.figures) {
        out.message = kNoTags;
        out.focusBox = 1;
    }
    return out;
}

std::string EfficiencyText(double v) { return Format(v, "##.000"); }

std::array<std::string, 10> TagTexts(const StrategyRecord& strat)
{
    std::array<std::string, 10> out;
    for (int r = 1; r <= 10; ++r)
        out[static_cast<size_t>(r - 1)] = Format(play::CountValueTenths(strat, r) / 10, "General Number");
    return out;
}

} // namespace kel::calc
