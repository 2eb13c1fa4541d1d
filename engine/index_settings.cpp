// What the index generator's configuration reading adds to the shared one: one player per seat,
// the card-number and suit tables of the custom bonus check, the dealer-wins-every-tie rule, the
// generator's options and the custom bonus rules.
#include "engine/index_settings.h"

#include <algorithm>

#include "engine/zrg.h"

namespace kel::idx {

void ReadSettings(ZrG& z)
{
    IndexSettings& x = z.indexSettings;
    x = IndexSettings{};
    const SimParamRecord& sp = z.sp;
    const SimConfig& c = z.config;

    x.NumSeats = z.ss.i16(1084);
    for (int32_t i = 0; i < std::min<int32_t>(x.NumSeats, 7); ++i)
        x.SeatPlayer[static_cast<size_t>(i)] = i;

    // Card numbers run through blocks of 13 ranks; jacks, queens and kings are worth ten.
    for (int i = 1; i <= 416; ++i)
        x.CardValue[static_cast<size_t>(i)] = std::min((i - 1) % 13 + 1, 10);
    for (int v = 1; v <= 10; ++v) {
        const int32_t n = std::max<int32_t>(sp.ShoeCounts(static_cast<size_t>(v - 1)), 0);
        x.ShoeComposition[static_cast<size_t>(v)] = n;
        x.SuitCount[static_cast<size_t>(v)] = static_cast<float>(n) / 4.0f;
        x.ShoeCards += n;
    }
    x.TiesLose = c.DealerWinsTie17 & c.DealerWinsTie18 & c.DealerWinsTie19 & c.DealerWinsTie20 & c.DealerWinsTie21;

    x.CutOffCards = sp.ShufflePoint();
    x.StartCard = sp.IndexStartCard();
    x.SpeedPreset = sp.IndexSpeed();
    x.RAOn = sp.RAIndexes();
    // The set-up window keeps the ratio at 1 or more; a damaged record must not divide by zero.
    const float ratio = sp.RiskAversion();
    x.RiskAversionRatio = ratio >= 1.0f ? ratio : 1.0f;
    for (size_t r = 0; r < kIndexRows; ++r) {
        x.RAAdvantage[r] = sp.RAAdvantageTable(r);
        x.RAVariance[r] = sp.RAVarianceTable(r);
    }

    // Custom rules u = 0..15 (fields [k * 16 + u]); the bonus check prices rules 0..9.
    constexpr size_t kRules = 16;
    for (size_t u = 0; u < kRules; ++u) {
        const bool on = sp.CustomRuleChecks(u) != 0;
        if (!on)
            continue;
        x.CustOn = -1;
        if (sp.CustomRuleChoices(2 * kRules + u) != 0 || sp.CustomDealerChoices(2 * kRules + u) != 0)
            x.CustSuited = -1;
    }
    for (size_t j = 0; j < kCustomBonusRules; ++j) {
        CustomBonusRule& r = x.Rules[j];
        r.On = sp.CustomRuleChecks(j);
        r.MustWin = sp.CustomRuleChecks(2 * kRules + j);
        r.CardCount = sp.CustomRuleChoices(j);
        r.HandTotal = sp.CustomRuleChoices(kRules + j);
        r.Suits = sp.CustomRuleChoices(2 * kRules + j);
        for (size_t d = 0; d < r.PlayerCards.size(); ++d)
            r.PlayerCards[d] = sp.CustomExactCards(d * kRules + j);
        r.UpCard = sp.CustomExactCards(12 * kRules + j);
        r.PayVariable = sp.CustomVariablePay(j);
    }
    x.FirstTwoCardsOnly = sp.CustomFirstTwoOnly();
}

} // namespace kel::idx
