#pragma once
// The shuffle defaults: what the animated editor copies into each new step, the grab and plug
// modes, the riffle drop percentages and three settings of the emulated shuffle that belong to
// the configuration. The defaults window shows these values and stores them when it closes.
#include <array>
#include <cstdint>
#include <string>

#include "base/status.h"
#include "records/simparam.h"
#include "records/usersettings.h"

namespace kel {

struct ShuffleDefaults {
    // The spinners' ranges.
    static constexpr int kPlusMinusMax = 26, kStripCardsMin = 1, kStripCardsMax = 26, kStripPlusMinusMax = 6;

    int16_t grabMode = 0; // 0 by percentage of pile, 1 by number of cards
    int16_t grabPlusMinus = 0;
    int16_t topStripCards = 0;
    int16_t bottomStripCards = 0;
    int16_t stripPlusMinus = 0;
    int16_t plugMode = 0; // 0 by percentage of pile, 1 by number of cards
    int16_t plugPlusMinus = 0;
    bool neatPiles = false;
    bool matchUnevenGrabs = false;
    bool seat1DiscardedLast = false; // the box; the configuration stores its negation
    bool dealerInOrder = false;
    std::array<int16_t, 4> riffle{};    // drops of 1..4 cards
    std::array<int16_t, 4> riffleEnd{}; // all 0 = off

    // The values the window opens with; riffle percentages never set read as 80, 17, 3, 0.
    static ShuffleDefaults Read(const UserSettingsRecord& settings, const SimParamRecord& param);
    // Stores everything but the two riffle rows (those only once the grid is valid).
    void StoreControls(UserSettingsRecord& settings, SimParamRecord& param) const;
    void StoreRiffle(UserSettingsRecord& settings) const;
};

// Checks the riffle grid's "Percent" and "End" rows as typed and fills `out.riffle` and
// `out.riffleEnd` with the cells rounded to whole numbers. The first fault is reported in the
// window's words: a cell that is not a number, a "Percent" row not adding to 100, an "End" row
// adding to neither 100 nor 0, a cell outside 0..100.
Status ParseRiffleRows(const std::array<std::string, 4>& percent, const std::array<std::string, 4>& end,
                       ShuffleDefaults& out);

} // namespace kel
