/*
 * Reduces a game's cell arrays to sums, an entry row and yes/no answers for its callers.
 * VantorEntryRow turns an entry count into a row, which DepthSums then takes as the lower bound of
 * the played sums.
 */
#include "vantor/game.h"

#include <algorithm>

namespace kel {

VantorLayoutInfo InfoOf(VantorLayout layout)
{
    const bool extended = layout == VantorLayout::Extended;
    return {VantorRecordsPerGame(layout), VantorRecordLengthOf(layout), extended ? 18 : 13, extended ? 1995 : 1470};
}

void VantorGame::ClearCells()
{
    std::fill(hist.begin(), hist.end(), 0.0f);
    std::fill(occ.begin(), occ.end(), 0.0f);
    std::fill(winLoss.begin(), winLoss.end(), 0.0f);
}

VantorDepthSums DepthSums(const VantorGame& game, int entryRow)
{
    VantorDepthSums s;
    // Both totals carry on from one depth cell to the next, which makes the entries cumulative;
    // they are narrowed to float when stored.
    double all = 0, played = 0;
    for (int d = 0; d < vantorgame::kDepthCells; ++d) {
        for (int r = 0; r <= game.lastRow(); ++r) {
            const double n = game.occ[static_cast<size_t>(VantorGame::Cell(r, d))];
            all += n;
            if (r >= entryRow)
                played += n;
        }
        s.all[static_cast<size_t>(d)] = static_cast<float>(all);
        s.played[static_cast<size_t>(d)] = static_cast<float>(played);
    }
    return s;
}

bool VantorGameSimulated(const VantorHeaderFields& h, int deckCount, int ruleChoice)
{
    if (deckCount < 0 || deckCount >= static_cast<int>(h.decks.size()) || ruleChoice < 0 || ruleChoice > 8)
        return false;
    // A bit counts when the deck flag sets it and the rule flag leaves it clear: rules 0 with
    // decks -1 gives -1, rules -1 gives 0.
    const int flags = ~h.rules[static_cast<size_t>(ruleChoice)] & h.decks[static_cast<size_t>(deckCount)];
    return static_cast<int16_t>(flags) != 0;
}

bool VantorGameHoldsRounds(const VantorGame& game)
{
    const auto cells = game.occ.begin() + game.cells();
    return std::any_of(game.occ.begin(), cells, [](float rounds) { return rounds != 0; });
}

int VantorTopCount(int16_t lowestTCIndex)
{
    return lowestTCIndex != 0 ? lowestTCIndex - 43 : -3;
}

int VantorEntryRow(const VantorGame& game, bool backCounting, int entryCount)
{
    if (!backCounting)
        return 0;
    // With lowestTCIndex 44 the top count is 1, so entry count 5 gives 5 + 1 - 1 - 3 = row 2.
    const int row = entryCount + 1 - VantorTopCount(game.header.lowestTCIndex) - 3;
    return std::clamp(row, 0, game.lastRow() + 1);
}

} // namespace kel
