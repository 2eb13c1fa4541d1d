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

std::array<bool, kSeats> ExtraHandSeats(const std::array<int, kSeats>& handsPerSeat, int seatCount)
{
    std::array<bool, kSeats> extra{};
    int seats = std::clamp(seatCount, 0, kSeats);
    int s = 0;
    for (int turn = 0; turn < seats && s < seats; ++turn) {
        int h = handsPerSeat[s];
        for (int k = s + 1; k < s + h && k < kSeats; ++k)
            extra[k] = true;
        if (h > 0)
            s += h;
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
    for (int k = 1; k < 8; ++k)
        c.sectionStart[k] = param.FASectionStart(k);
    c.shoeDepth = param.ShoeDepth() != 0;
    c.decks = param.Decks();
    c.sessionBankroll = param.SessionBankroll();
    c.sessionTarget = param.SessionTarget();
    c.sessionMaxRounds = param.SessionMaxRounds();
    for (int i = 0; i < 20; ++i)
        c.hiddenSummaryCols[i] = settings.SummaryColumns(i);
    c.extraHandSeat = ExtraHandSeats(c.handsPerSeat, c.seatCount);
    return c;
}

} // namespace kel
