#pragma once
// What the statistics window and the charts window hand each other around a modal opening of
// the charts window, and the charts window's switches that outlive it while the program runs.
#include <cstdint>
#include <string>

namespace kel {

struct ChartWindowShared {
    // Set by the statistics window before it opens the charts window: the seat row it shows
    // (0..6) and entry 8 of its seat state (non-zero: series of the multi-player charts are
    // named after seats).
    int16_t StatsSeat = 0;
    int16_t StatsSeatState8 = 0;
    // Set by the charts window when it closes: the text of its seat tool ("All" or a seat
    // number) and whether the multi-hand players were summed. Empty: nothing handed back.
    std::string SeatText;
    bool SumMultiHand = false;
    // Switches kept from one opening to the next.
    int16_t ChartSmoothing = 0;
    int16_t ChartToolBar = 0;
    int16_t ChartResizeBusy = 0;
};

} // namespace kel
