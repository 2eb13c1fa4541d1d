// Accumulating the shuffle-tracking engine's chunks: the multi-seat step, then the custom rules.
#include "run/accumulate.h"

namespace kel {

TrackingAccumulator::TrackingAccumulator(const SimParamRecord& param, const SimSetupRecord& setup,
                                         std::filesystem::path folder)
    : seats_(param, setup, std::move(folder))
{
}

Status TrackingAccumulator::Begin(IZrG& e, ResultSet& r)
{
    if (Status s = seats_.Begin(e, r); !s)
        return s;
    for (int row = 0; row < 7; ++row) {
        for (int rule = 0; rule < 16; ++rule)
            r.Result141(rule, row) = r.Result142(rule, row) = 0;
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i <= 80; ++i)
                r.Result143(kind, row, i) = r.Result144(kind, row, i) = r.Result145(kind, row, i) = 0;
    }
    return Status::Ok();
}

Status TrackingAccumulator::BeforeChunk(IZrG& e, int64_t c) { return seats_.BeforeChunk(e, c); }

Status TrackingAccumulator::Add(IZrG& e, int64_t c, ResultSet& r)
{
    if (Status s = seats_.Add(e, c, r); !s)
        return s;
    const SeatMap& map = seats_.seats();
    for (int s = 0; s < map.seatsInUse; ++s) {
        const int row = map.RowOfSeat(s);
        // The bonuses: rules 0..9; the side bets' rule columns stay empty.
        for (int rule = 0; rule <= 9; ++rule) {
            r.Result141(rule, row) += e.zyBonusN(rule, s);
            r.Result142(rule, row) += e.zyBonusU(rule, s) / 5.0;
        }
        // The side bets by true count, the axis reversed: program index i is engine cell 80 - i.
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i <= 80; ++i) {
                r.Result145(kind, row, i) += e.zzBonusN2(kind, s, 80 - i);
                r.Result143(kind, row, i) += e.zzBonusN(kind, s, 80 - i);
                r.Result144(kind, row, i) += e.zzBonusU(kind, s, 80 - i);
            }
    }
    return Status::Ok();
}

} // namespace kel
