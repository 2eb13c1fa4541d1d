#pragma once
// The state the spreadsheet and chart windows share for the whole program run.
#include <cstdint>

namespace kel::sheet {

struct SheetState {
    int16_t SheetCounter = 0;       // number given to the last new worksheet window; never lowered
    int16_t FormatPainterState = 0; // 0 off, 1 formats copied, 2 target cells selected
    bool FontBoxSyncing = false;    // the font boxes are being set from the worksheet
    bool FrameLoaded = false;       // the spreadsheet window has filled its boxes
    int16_t ChartPasteBusy = 0;     // -1 while the chart window reads the worksheet's selection
};

SheetState& SheetShared();

} // namespace kel::sheet
