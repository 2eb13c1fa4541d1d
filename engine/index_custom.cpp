// The custom bonus payout of the index generator: prices the user's bonus rules 0..9 for one
// settled hand, so that bonuses which reward drawing move the hit/stand index. The hand is the
// search's custom hand list (starting cards, then the cards drawn); cards carry values 1..10 here,
// and suits are modelled by chance from the cards of one suit left in the shoe.
#include <algorithm>
#include <array>

#include "base/vbnum.h"
#include "engine/custom_codes.h"
#include "engine/zrg.h"

namespace kel {

int32_t ZrG::DoCust(int32_t& PT1, int32_t& WonOn, int32_t& UpCardSuit, int32_t& Split)
{
    if constexpr (!kIndexGenBuild)
        return 0;
    IndexSearch& s = indexSearch;
    const IndexSettings& x = indexSettings;
    if (++s.CustCalls > 50001) {
        s.CustCalls = 0;
        Yield();
    }
    const int32_t n = std::clamp(s.CustCardCount, 0, kCustomHandCards);
    const int32_t dealt = std::clamp(s.CustHandCards, 0, n);
    auto value = [&](int32_t i) { return std::clamp(s.CustCards[static_cast<size_t>(i)], 1, 10); };

    // Suit flags: 1 = the first card's suit, 2 = another suit.
    std::array<int8_t, kCustomHandCards + 1> flag{};
    if (x.CustSuited != 0 && n >= 1) {
        std::array<int32_t, 11> comp = x.ShoeComposition;
        std::array<float, 11> suit = x.SuitCount;
        const size_t first = static_cast<size_t>(value(1));
        --comp[first];
        suit[first] -= 1;
        flag[1] = 1;
        --comp[static_cast<size_t>(std::clamp(UpCardSuit, 1, 10))];
        for (int32_t i = 2; i <= n; ++i) {
            const size_t v = static_cast<size_t>(value(i));
            if (i <= dealt) {
                flag[static_cast<size_t>(i)] = SuitedCDOn != 0 ? 1 : 2;
                if (SuitedCDOn != 0)
                    suit[v] -= 1;
            } else if (comp[v] > 0 && aux() < suit[v] / static_cast<float>(comp[v])) {
                flag[static_cast<size_t>(i)] = 1;
                suit[v] -= 1;
            } else {
                flag[static_cast<size_t>(i)] = 2;
            }
            --comp[v];
        }
    }

    int64_t sum = 0;
    for (const CustomBonusRule& r : x.Rules) {
        if (r.On == 0 || (r.MustWin != 0 && WonOn <= 0))
            continue;
        if (!CardCountFits(r.CardCount, n))
            continue;
        int32_t total = PT1;
        if (x.FirstTwoCardsOnly != 0 && n >= 2) {
            auto eleven = [&](int32_t i) { return value(i) == 1 ? 11 : value(i); };
            total = eleven(1) + eleven(2);
            if (total > 21)
                total -= 10;
        }
        if (!TotalFits(r.HandTotal, total))
            continue;
        bool fits = true;
        if (r.Suits >= 1 && r.Suits <= 5 && x.CustSuited != 0) {
            const int8_t want = r.Suits == 1 ? flag[1] : static_cast<int8_t>(r.Suits - 1);
            for (int32_t i = 1; i <= n && fits; ++i)
                fits = flag[static_cast<size_t>(i)] == want;
        } else if (r.Suits == 6) {
            for (int32_t i = 2; i <= n && fits; ++i)
                fits = value(i) == value(1);
        }
        if (!fits)
            continue;
        std::array<bool, kCustomHandCards + 1> usedCard{};
        for (int32_t code : r.PlayerCards) {
            if (code == 0)
                continue;
            bool met = false;
            for (int32_t i = 1; i <= n && !met; ++i)
                if (!usedCard[static_cast<size_t>(i)] && CardFits(code, s.CustCards[static_cast<size_t>(i)])) {
                    usedCard[static_cast<size_t>(i)] = true;
                    met = true;
                }
            if (!met) {
                fits = false;
                break;
            }
        }
        if (!fits)
            continue;
        if (r.UpCard == 14 ? IdRank(UpCardSuit) < 10 : r.UpCard != 0 && UpCardSuit % 13 != r.UpCard)
            continue;
        sum += r.PayVariable;
    }
    return CLngClamped(static_cast<double>(sum));
}

} // namespace kel
