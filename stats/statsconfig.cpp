/*
 * Copies the run's settings out of the records into one StatsConfig value for the table builders.
 * Two helpers settle seat questions: how many seats the Summary fills, and which places at the
 * table hold a further hand of the same player. Counts are copied as stored and clamped only where
 * these helpers use them.
 */
#include <algorithm>

#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "stats/statsinput.h"

namespace kel {

int StatsConfig::summarySeats() const
{
    if (simType == 1 || simType == 4)
        return std::clamp(seatCount, 0, kSeats);
    return 1;
}

std::array<bool, kSeats> ExtraHandSeats(const std::array<int, kSeats>& handsPerPlayer, int players)
{
    std::array<bool, kSeats> extra{};
    const int n = std::clamp(players, 0, kSeats);
    int first = 0; // the player's first seat
    // With hands {2, 1, 3} and three players, the players start at seats 0, 2 and 3, so seats 1, 4
    // and 5 are marked.
    for (int i = 0; i < n && first < kSeats; ++i) {
        const int h = std::max(handsPerPlayer[static_cast<size_t>(i)], 0);
        for (int k = first + 1; k < first + h && k < kSeats; ++k)
            extra[static_cast<size_t>(k)] = true;
        first += h;
    }
    return extra;
}

StatsConfig StatsConfigFrom(const SimParamRecord& param, const SimSetupRecord& setup,
                            const UserSettingsRecord& settings)
{
    StatsConfig c;
    c.simType = param.SimType();
    c.seatCount = param.Players();
    c.roundsPerHour = param.HandsPerHour();
    c.roundsRequested = param.Rounds();
    for (int s = 0; s < kSeats; ++s) {
        c.unitSize[s] = param.UnitSize(s);
        c.handsPerSeat[s] = setup.SeatHands(s);
        c.halfPoints[s] = setup.HalfPoints(s);
        c.trueEdge[s] = setup.TrueEdge(s);
    }
    // Element 0 keeps its 0, since section 1 starts at card 1.
    for (int k = 1; k < 8; ++k)
        c.sectionStart[k] = param.FASectionStart(k);
    c.shoeDepth = param.ShoeDepth() != 0;
    c.decks = param.Decks();
    c.sessionBankroll = param.SessionBankroll();
    c.sessionTarget = param.SessionTarget();
    c.sessionMaxRounds = param.SessionMaxRounds();
    for (int i = 0; i < 20; ++i)
        c.hiddenSummaryCols[i] = settings.SummaryColumns(i);
    return c;
}

} // namespace kel
