/*
 * Adds the per-seat figures of several seats into one seat, so that table code can read the
 * combined seat by its ordinary index. SeatsOfView decides which seats belong together,
 * CombineSeats walks the target seats and adds the others in, and CombinedCopy does this on a
 * fresh copy. The additions happen in place and leave no mark, so a result set may be combined
 * once only: a second pass would add the other seats to seat 0 again.
 */
#include "stats/seatcombine.h"

#include <algorithm>

namespace kel {

namespace {

template <typename Array>
void addSeat(Array& a, int from, int into)
{
    // The seat is the last index, so each seat's entries are one contiguous block.
    constexpr size_t perSeat = Array::size() / kSeats;
    // With 81 entries per seat, for example, seat 2 owns elements 162 to 242, and entry i of one
    // seat lines up with entry i of another whatever the leading dimensions are.
    auto e = a.elements();
    for (size_t i = 0; i < perSeat; ++i)
        e[into * perSeat + i] += e[from * perSeat + i];
}

void addSeatInto(ResultSet& r, int from, int into)
{
    // Adding a seat to itself would double its figures. SeatsOfView lists the seat itself first,
    // so this case comes up for each target seat.
    if (from == into || from < 0 || from >= kSeats || into < 0 || into >= kSeats)
        return;
    // Each array may be named only once in this function, since a repeated line would add the
    // source seat twice.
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
    // The rest of each seat's count, section and run figures, so that no row of a combined view
    // sets the combined seats' results against one seat's bets, squares or rounds.
    addSeat(r.Result011, from, into);
    addSeat(r.Result024, from, into);
    addSeat(r.Result085, from, into);
    addSeat(r.Result086, from, into);
    addSeat(r.Result087, from, into);
    addSeat(r.Result088, from, into);
    addSeat(r.Result089, from, into);
    addSeat(r.Result090, from, into);
    addSeat(r.Result091, from, into);
    addSeat(r.Result092, from, into);
    addSeat(r.Result093, from, into);
    addSeat(r.Result094, from, into);
    addSeat(r.Result095, from, into);
    addSeat(r.Result096, from, into);
    addSeat(r.Result097, from, into);
    addSeat(r.Result098, from, into);
    addSeat(r.Result099, from, into);
    addSeat(r.Result100, from, into);
    addSeat(r.Result101, from, into);
    addSeat(r.Result102, from, into);
    addSeat(r.Result103, from, into);
    addSeat(r.Result104, from, into);
    addSeat(r.Result105, from, into);
    addSeat(r.Result106, from, into);
    addSeat(r.Result107, from, into);
    addSeat(r.Result108, from, into);
    addSeat(r.Result109, from, into);
    // The braced list needs pointers of one type, so an array of another shape has to be added by
    // its own call.
    for (auto* a : {&r.Result124, &r.Result125, &r.Result126, &r.Result127, &r.Result128,
                    &r.Result129, &r.Result130, &r.Result131, &r.Result132, &r.Result133})
        addSeat(*a, from, into);
    addSeat(r.Result134, from, into);
}

} // namespace

std::vector<int> SeatsOfView(SeatView view, int seat, const StatsConfig& config)
{
    std::vector<int> seats{seat};
    // A count above kSeats cannot lead to a seat index outside the arrays, and a count of 0 still
    // leaves the seat itself in the list.
    const int inPlay = std::clamp(config.seatCount, 0, kSeats);
    // The multi-hand view adds nothing: the results hold one row per player, with every hand of
    // the player already in his row.
    if (view == SeatView::AllSeats && seat == 0)
        for (int k = 1; k < inPlay; ++k)
            seats.push_back(k);
    return seats;
}

double HandsPlayed(const ResultSet& r, int seat)
{
    // These three arrays are not among those combined, so the sum stays that of the single seat
    // even in a combined copy.
    return r.Result006(seat) + r.Result007(seat) + r.Result008(seat);
}

int SeatsThatPlayed(const ResultSet& results, const std::vector<int>& seats)
{
    return static_cast<int>(std::count_if(seats.begin(), seats.end(),
                                          [&](int s) { return HandsPlayed(results, s) > 0; }));
}

void CombineSeats(ResultSet& results, SeatView view, const StatsConfig& config)
{
    if (view == SeatView::PerSeat)
        return;
    // Only seat 0 of the all-seats view gains anything; the other seats keep their own figures and
    // can still be read singly.
    for (int into = 0; into < kSeats; ++into)
        for (int from : SeatsOfView(view, into, config))
            addSeatInto(results, from, into);
}

std::unique_ptr<ResultSet> CombinedCopy(const ResultSet& results, SeatView view,
                                        const StatsConfig& config)
{
    auto copy = std::make_unique<ResultSet>(results);
    CombineSeats(*copy, view, config);
    return copy;
}

} // namespace kel
