// Cell arithmetic of the Vantor tables: zones and cuts, the early-stop cells and the end-of-call
// conversion into half units.
#include "engine/vantor.h"

#include <algorithm>

namespace kel::vantor {

Zone ZoneFor(int32_t cards, int32_t players)
{
    switch (cards) {
    case 52:
        // Fewer cards per round leave more rounds for a single deck; never closer than 12 cards.
        return {26, 52 - std::min(3 * players + 2, 12)};
    case 104:
        return {52, 79};
    case 208:
        return {130, 183};
    case 312:
        return {182, 287};
    default:
        return {260, cards - 51};
    }
}

int64_t StopCellRounds(const int32_t* occ)
{
    int64_t s = 0;
    for (int32_t i = 0; i < kStopCells; ++i)
        s += occ[i * kStopStep];
    return s;
}

void FinishCall(const Layout& l, StatsTables& st, const CallSums& sums)
{
    if constexpr (!kVantorBuild)
        return;  // the other builds keep no Vantor tables
    for (int32_t v = 0; v < l.size; ++v)
        st.qv.zQVNwl[static_cast<size_t>(v)] =
            static_cast<int32_t>(TenthsToHalfUnits(sums.cellTenths[static_cast<size_t>(v)]));
    for (size_t t = 0; t < kTrueCountCells; ++t)
        st.tc.zxsttccnttwl[t] = static_cast<int32_t>(TenthsToHalfUnits(sums.bottomTenths[t]));
}

} // namespace kel::vantor
