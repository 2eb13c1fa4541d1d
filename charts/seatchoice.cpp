/*
 * Merges per-seat results so that one seat's figures can stand for several, and keeps the user's
 * choice of charted seat or combined view. FoldedResults takes a combined copy and has FoldSeat
 * merge further tables into it, seat by seat, so the results passed in stay as they were.
 * ChartSeatChoice is set up by Load and changed through Select or SelectText; its view() turns the
 * switches into the SeatView that FoldedResults expects.
 */
#include "charts/seatchoice.h"

#include <algorithm>

#include "stats/seatcombine.h"

namespace kel {

namespace {

// Totals add up, while a highest or lowest figure must stay an extreme of the seats merged.
enum class Rule { Sum, Larger, Smaller };

// Changes only the block of `into`. With 100 elements per seat, seat 2 starts at element 200. An
// array whose last index is not the seat must not be passed, since the blocks would mix seats.
template <typename Array>
void foldArray(Array& a, int into, int from, Rule rule)
{
    // The seat is the last index, so each seat's elements are one contiguous block.
    constexpr size_t perSeat = Array::size() / kSeats;
    auto e = a.elements();
    auto* dst = e.data() + static_cast<size_t>(into) * perSeat;
    const auto* src = e.data() + static_cast<size_t>(from) * perSeat;
    for (size_t i = 0; i < perSeat; ++i) {
        switch (rule) {
        case Rule::Sum: dst[i] += src[i]; break;
        case Rule::Larger: dst[i] = std::max(dst[i], src[i]); break;
        case Rule::Smaller: dst[i] = std::min(dst[i], src[i]); break;
        }
    }
}

} // namespace

// Folding a seat into itself would double its sums, so that is ignored, as are seats out of range.
// Folding the same pair twice counts the sums twice.
void FoldSeat(ResultSet& r, int into, int from)
{
    if (into == from || into < 0 || into >= kSeats || from < 0 || from >= kSeats)
        return;
    // A braced list needs a single element type, so arrays of another type get their own loop or
    // call.
    for (auto* a : {&r.Result005, &r.Result006, &r.Result007, &r.Result008, &r.Result010, &r.Result021,
                    &r.Result023, &r.Result029, &r.Result036, &r.Result037, &r.Result038, &r.Result039})
        foldArray(*a, into, from, Rule::Sum);
    foldArray(r.Result016, into, from, Rule::Sum);
    for (auto* a : {&r.Result025, &r.Result026, &r.Result027, &r.Result028})
        foldArray(*a, into, from, Rule::Larger);
    for (auto* a : {&r.Result014, &r.Result012, &r.Result045, &r.Result044})
        foldArray(*a, into, from, Rule::Larger);
    for (auto* a : {&r.Result015, &r.Result013})
        foldArray(*a, into, from, Rule::Smaller);
    foldArray(r.Result040, into, from, Rule::Sum); // 64-bit in memory: no overflow
    foldArray(r.Result047, into, from, Rule::Sum);
    for (auto* a : {&r.Result049, &r.Result050, &r.Result051, &r.Result052, &r.Result053, &r.Result054})
        foldArray(*a, into, from, Rule::Sum);
    for (auto* a : {&r.Result060, &r.Result061, &r.Result062, &r.Result063, &r.Result064, &r.Result065})
        foldArray(*a, into, from, Rule::Sum);
    foldArray(r.Result055, into, from, Rule::Sum);
}

// A sum already combined by CombinedCopy must not also be listed in FoldSeat, or it would count
// twice.
std::unique_ptr<ResultSet> FoldedResults(const ResultSet& results, SeatView view, const StatsConfig& config)
{
    auto copy = CombinedCopy(results, view, config);
    if (view != SeatView::PerSeat)
        for (int into = 0; into < kSeats; ++into)
            for (int from : SeatsOfView(view, into, config))
                FoldSeat(*copy, into, from);
    return copy;
}

// Both arrays are used from index 1, and entries past seatCount stay 0.
void ChartSeatChoice::ListAll()
{
    listed.fill(0);
    playerSeat.fill(0);
    for (int n = 1; n <= seatCount; ++n) {
        listed[n] = -1;
        playerSeat[n] = static_cast<int16_t>(n);
    }
    playerCount = static_cast<int16_t>(seatCount);
}

// seatCount has to be set before ListAll, which reads it. A count of 0 is raised to 1.
void ChartSeatChoice::Load(int seats, int statsSeat)
{
    seatCount = std::clamp(seats, 1, kSeats);
    for (int i = 1; i <= 8; ++i)
        state[i] = kChartOff;
    ChartSeat = static_cast<int16_t>(std::clamp(statsSeat, 0, kSeats - 1));
    PrevChartSeat = ChartSeat;
    ListAll();
}

// All seats takes precedence if both switches are on.
SeatView ChartSeatChoice::view() const
{
    if (state[kChartAllSeats] == kChartOn)
        return SeatView::AllSeats;
    if (state[kChartMultiHand] == kChartOn)
        return SeatView::MultiHand;
    return SeatView::PerSeat;
}

// Returns false when nothing changes: a number out of range, or all seats when that view is
// already on. Seats count from 0, and the two numbers after the single seats are switches for the
// combined views.
bool ChartSeatChoice::Select(int seat, const StatsConfig& config)
{
    if (seat < 0 || seat > kChartMultiHand)
        return false;
    if (seat == kChartAllSeats && state[kChartAllSeats] == kChartOn)
        return false;
    PrevChartSeat = ChartSeat;
    // The loop stops at kChartAllSeats, so picking a seat ends the all-seats view but leaves the
    // multi-hand switch alone.
    if (seat < kChartAllSeats) {
        ChartSeat = static_cast<int16_t>(seat);
        state[seat] = kChartOn;
        for (int i = 0; i <= kChartAllSeats; ++i)
            if (i != seat)
                state[i] = kChartOff;
        return true;
    }
    // Only a multi-hand request gets here with all seats on; it falls back to seat 1, which that
    // view was charting.
    if (state[kChartAllSeats] == kChartOn) {
        state[kChartAllSeats] = kChartOff;
        state[0] = kChartOn;
    }
    if (seat == kChartAllSeats && state[kChartMultiHand] == kChartOn)
        state[kChartMultiHand] = kChartOff;

    // Switch the view on or off; the charted seat stays where it was, except that all seats
    // are charted in seat 1.
    ListAll();
    // Only multi-hand can be found on here, so a second request turns it off.
    if (state[seat] == kChartOn) {
        state[seat] = kChartOff;
    } else {
        state[seat] = kChartOn;
        // All seats are charted in seat 1. The rows are players (a player's hands are all in
        // his row), so the player view keeps every row listed, as ListAll left them.
        if (seat == kChartAllSeats)
            ChartSeat = 0;
    }
    if (seat == kChartAllSeats)
        for (int i = 0; i < kChartAllSeats; ++i)
            state[i] = kChartOff;
    return true;
}

// Takes "All" or a single digit counted from 1: "3" selects seat 2 internally, and a seat beyond
// seatCount is refused.
bool ChartSeatChoice::SelectText(const std::string& text, const StatsConfig& config)
{
    if (text == "All")
        return Select(kChartAllSeats, config);
    if (text.empty() || text.size() > 1 || text[0] < '1' || text[0] > '7')
        return false;
    const int n = text[0] - '0';
    if (n > seatCount)
        return false;
    return Select(n - 1, config);
}

std::vector<std::string> ChartSeatChoice::listItems() const
{
    std::vector<std::string> items;
    for (int p = 1; p <= playerCount; ++p)
        items.push_back(std::to_string(playerSeat[static_cast<size_t>(p)]));
    return items;
}

std::string ChartSeatChoice::seatText() const
{
    return allOn() ? std::string("All") : std::to_string(ChartSeat + 1);
}

} // namespace kel
