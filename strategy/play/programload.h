#pragma once
// The program's run of the playing-strategy loader over its shared state: the strategy numbered
// by the settings record, loaded for the index-limit mode, deck class, rule flags and index range
// the settings and the attach window keep. The strategy windows call it whenever one of those
// changes.
#include <cstdint>
#include <string>

#include "base/status.h"
#include "inputs/play/playloader.h"

namespace kel {

struct ProgramState;

// Loads strategy `UserSettings.StratNo` into `Strategy` and `MultiParam` and sets `LoadedTables`
// ([0] the last dealer column, [1] -1 for a strategy with extra dealer columns) and `CurStratName`.
// A strategy with extra dealer columns has no index range: the settings' range becomes 99 / -99.
// A missing strategy file is reported and leaves the state as it was. `out` receives the working
// tables when given. While `StratPreloaded` is -1 the strategy is the one the caller placed in
// `Strategy` (an archived run's, without extra dealer columns) and no strategy file is read but
// the basic strategy.
Status LoadStrategy(ProgramState& st, play::LoadResult* out = nullptr);

// What the attach window leaves for its opener once it has closed: the chosen strategy and the
// settings that govern how its tables load. The opener stores them where it keeps them (a seat
// of the configuration, a strategy slot).
struct AttachResult {
    int16_t number = 0;          // the chosen strategy (an inference strategy in inference mode)
    std::string name;            // its trimmed name, or the number as text in inference mode
    int16_t indexUpper = 99;     // index range, 99 / -99 for none
    int16_t indexLower = -99;
    int16_t indexLimitMode = 0;  // 0 full, 1 Illustrious 18, 2 Sweet 16; +100 with Fab 4
    int16_t deckClass = 0;       // 1 single deck, else multiple deck
    bool das = false, h17 = false, noHoleCard = false; // the affecting rules (option flags 0, 6, 23)
    bool defined = false;        // the user went through Define/Edit Strategy
};
AttachResult AttachResultOf(const ProgramState& st);

} // namespace kel
