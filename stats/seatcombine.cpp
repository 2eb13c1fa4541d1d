#include "stats/seatcombine.h"

#include <algorithm>

namespace kel {

namespace {

template <typename Array>
void addSeat(Array& a, int from, int into)
{
    // The seat is the last index, so each seat's entries are one contiguous block.
    constexpr size_t perSeat = Array::size() / kSeats;
    auto e = a.elements();
    for (size_t i = 0; i < perSeat; ++i)
        e[into * perSeat + i] += e[from * perSeat + i];
}

void addSeatInto(ResultSet& r, int from, int into)
{
    if (from == into || from < 0 || from >= kSeats || into < 0 || into >= kSeats)
        return;
    addSeat(r.Result067, from, into);
    addSeat(r.Result069, from, into);
    addSeat(r.Result070, from, into);
    addSeat(r.Result071, from, into);
    addSeat(r.Result072, from, into);
    addSeat(r.Result073, from, into);
    addSeat(r.Result074, from, into);
    addSeat(r.Result075, from, into);
    addSeat(r.Result076, from, into);
    addSeat(r.Result077, from, into);
    addSeat(r.Result078, from, into);
    addSeat(r.Result079, from, into);
    addSeat(r.Result080, from, into);
    addSeat(r.Result081, from, into);
    addSeat(r.Result082, from, into);
    addSeat(r.Result083, from, into);
    addSeat(r.Result084, from, into);
}

} // namespace

void CombineSeats(ResultSet& results, SeatView view, const StatsConfig& config)
{
    int seats = std::clamp(config.seatCount, 0, kSeats);
    if (view == SeatView::AllSeats) {
        for (int k = 1; k < seats; ++k)
            addSeatInto(results, k, 0);
    } else if (view == SeatView::MultiHand) {
        int s = 0;
        for (int turn = 0; turn < seats && s < seats; ++turn) {
            int h = config.handsPerSeat[s];
            for (int k = s + 1; k < s + h && k < kSeats; ++k)
                addSeatInto(results, k, s);
            if (h > 0)
                s += h;
        }
    }
}

std::unique_ptr<ResultSet> CombinedCopy(const ResultSet& results, SeatView view,
                                        const StatsConfig& config)
{
    auto copy = std::make_unique<ResultSet>(results);
    CombineSeats(*copy, view, config);
    return copy;
}

} // namespace kel
