/*
 * Turns presses of the nine seat buttons, or texts from a seat combo, into button looks and
 * ChartSeat, from which the tables' view and seat follow. ComboChange checks a text and passes it
 * on as a press. ppb_Click handles a single seat itself but sends the two mode buttons through
 * SelectSeatPlayer, which reloads, toggles the button and redraws. On that path ChartSeat briefly
 * holds 7 or 8, while PrevSeat keeps the seat to return to.
 */
#include "stats/window/seatselect.h"

#include <algorithm>

#include "base/vbnum.h"

namespace kel {

void SeatSelection::ppb_Click(int index, SeatSelectionHost& host)
{
    if (index < 0 || index > kMultiHandButton)
        return;
    if (index == kAllSeatsButton && looks[kAllSeatsButton] == kLookDown)
        return;
    PrevSeat = ChartSeat;
    if (index < kAllSeatsButton) {
        ChartSeat = index;
        looks[index] = kLookDown;
        if (looks[kAllSeatsButton] == kLookDown)
            host.ReloadResults();
        // The multi-hand button is outside this loop: if it is down it stays down, and the press
        // picks a player instead of a seat.
        for (int b = 0; b <= kAllSeatsButton; ++b)
            if (b != index)
                looks[b] = kLookUp;
        host.Yield();
        host.Redraw();
        return;
    }
    StatsReady = 0;
    ChartSeat = index;
    if (looks[kAllSeatsButton] == kLookDown) { // only for the multi-hand button
        looks[kAllSeatsButton] = kLookUp;
        looks[0] = kLookDown;
    }
    if (looks[kMultiHandButton] == kLookDown && index == kAllSeatsButton)
        looks[kMultiHandButton] = kLookUp;
    SelectSeatPlayer(host);
    if (index == kAllSeatsButton)
        for (int b = 0; b < kAllSeatsButton; ++b)
            looks[b] = kLookUp;
}

void SeatSelection::SelectSeatPlayer(SeatSelectionHost& host)
{
    host.ReloadResults();
    const int n = std::clamp(seats, 1, kSeats);
    shown_[kAllSeatsButton] = shown_[kMultiHandButton] = true;
    for (int j = 0; j < (simType != 0 ? n : 1); ++j)
        shown_[j] = true;

    const int at = std::clamp(ChartSeat, 0, kMultiHandButton);
    // A toggle. With index 2 on view, a press of all seats arrives with ChartSeat 7 and PrevSeat
    // 2: button 7 goes down, ChartSeat returns to 2, then becomes 0.
    if (looks[at] == kLookUp) {
        looks[at] = kLookDown;
        ChartSeat = PrevSeat;
        host.Yield();
        if (looks[kAllSeatsButton] == kLookDown) {
            looks[std::clamp(ChartSeat, 0, kMultiHandButton)] = kLookDown;
            ChartSeat = 0;
        }
    } else {
        looks[at] = kLookUp;
        if (at == kAllSeatsButton) {
            SeatButtonState[kMultiHandButton] = kLookUp;
            looks[kMultiHandButton] = kLookUp;
        }
        if (at == kMultiHandButton)
            looks[kAllSeatsButton] = kLookUp;
        // The remembered seat may lie beyond the seats of this run, so it is cut to the last one,
        // n - 1.
        PrevSeat = std::min(PrevSeat, n - 1);
        ChartSeat = PrevSeat;
    }
    host.Redraw();
}

bool SeatSelection::ComboChange(const std::string& text, SeatSelectionHost& host)
{
    int index;
    if (text == "All") {
        index = kAllSeatsButton;
    } else {
        if (!IsNumeric(text))
            return false;
        double v = Val(text);
        // Only whole numbers pass: "3" presses button 2, while "2.5" and "8" are refused.
        if (v != static_cast<int>(v) || v < 1 || v > kSeats)
            return false;
        index = static_cast<int>(v) - 1;
    }
    ppb_Click(index, host);
    return true;
}

SeatView SeatSelection::view() const
{
    if (looks[kAllSeatsButton] == kLookDown)
        return SeatView::AllSeats;
    if (looks[kMultiHandButton] == kLookDown)
        return SeatView::MultiHand;
    return SeatView::PerSeat;
}

int SeatSelection::seat() const
{
    if (view() == SeatView::AllSeats)
        return 0;
    return std::clamp(ChartSeat, 0, kSeats - 1);
}

std::string SeatSelection::seatLabel() const
{
    return looks[kMultiHandButton] == kLookDown ? "Player:" : "Seat:";
}

int SeatSelection::comboWidth(int twipsPerPixel) const
{
    // Pixels at 15 twips each; at 12 twips, 42 gives 33.6, rounded to 34.
    const int base = looks[kMultiHandButton] == kLookDown ? 34 : 42;
    return static_cast<int>(RoundHalfEven(twipsPerPixel * base / 15.0));
}

bool SeatSelection::buttonShown(int index) const
{
    return index >= 0 && index <= kMultiHandButton && shown_[index];
}

std::string SeatSelection::comboText() const
{
    if (view() == SeatView::AllSeats)
        return "All";
    return std::to_string(seat() + 1);
}

} // namespace kel
