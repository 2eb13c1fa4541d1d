#pragma once
// The seat choice of the statistics window: the seat buttons (seats 1..7, all seats, the
// multi-hand players), the seat combos and what they mean for the tables. The buttons' looks are
// the state of the choice (0 down, 2 up); the tables read the seat and the combination mode
// that follow from them.
//
// Seats are added together on a display copy by the table renderer, so no choice ever changes
// the results: going back from a combined view to one seat needs no undoing.
#include <array>
#include <optional>
#include <string>

#include "stats/statsinput.h"

namespace kel {

inline constexpr int kLookDown = 0;
inline constexpr int kLookUp = 2;
inline constexpr int kAllSeatsButton = 7;
inline constexpr int kMultiHandButton = 8;

// What the choice asks of the window around it.
class SeatSelectionHost {
public:
    virtual ~SeatSelectionHost() = default;
    // Reads the results on view again (readcfg).
    virtual void ReloadResults() = 0;
    // Lets pending events run.
    virtual void Yield() = 0;
    // Redraws the current table (stats_output).
    virtual void Redraw() = 0;
};

class SeatSelection {
public:
    // Every button starts up: the first refresh with results presses seat 1.
    SeatSelection() { looks.fill(kLookUp); }

    // A press of seat button `index` (0..8).
    void ppb_Click(int index, SeatSelectionHost& host);
    // Refreshes the seat controls for the configuration and applies the looks.
    void SelectSeatPlayer(SeatSelectionHost& host);
    // The text chosen in a seat combo: "All" or a seat number 1..7. Other texts are ignored
    // (false).
    bool ComboChange(const std::string& text, SeatSelectionHost& host);

    // What the tables show.
    SeatView view() const;
    int seat() const;

    // The label before the toolbar's seat combo and the combo's width in pixels.
    std::string seatLabel() const;
    int comboWidth(int twipsPerPixel) const;
    bool multiHandChecked() const { return looks[kMultiHandButton] == kLookDown; }
    // The seat combos' list ("1".."n"), whether they may be used, which buttons are shown.
    int comboCount() const { return seats; }
    bool combosEnabled() const { return simType == 1 || simType == 4; }
    bool buttonShown(int index) const;
    // The combo text that matches the choice ("All" or the seat number).
    std::string comboText() const;

    // Configuration of the run on view.
    int seats = 1;
    int simType = 0;

    std::array<int, 9> looks{};
    int ChartSeat = 0;
    int PrevSeat = 0;
    int StatsReady = -1;
    std::array<int, 9> SeatButtonState{};

private:
    std::array<bool, 9> shown_{};
};

} // namespace kel
