#pragma once
// The step panel of the step list editor: for the step of one slot, which controls it shows with
// which captions, bounds and values, and how the edited values go back into the step.
#include <array>
#include <string>

#include "records/shufflerecord.h"
#include "records/usersettings.h"

namespace kel {

struct PanelRow {
    bool shown = false;
    std::string caption;
    int min = 0, max = 0;
    int value = 0;
};

struct StepPanel {
    std::string caption;  // "Step 3: Grab Parameters"
    std::string hint;
    bool optionsShown = false;
    std::string optionsTitle;
    std::array<std::string, 2> options;
    int option = 0;       // ByCards
    std::array<PanelRow, 5> rows; // spinner rows 0..4
    bool topFirstShown = false;
    bool topFirst = false;
    bool gridShown = false;
    std::array<int, 4> riffle{}; // drop percentages 1..4
};

// The panel for slot s. A RIFFLE, STEPLADDER or RIFFLE & RESTACK step whose four percentages are
// all 0 gets 80, 17, 3, 0 in the record.
StepPanel FillStepPanel(ShuffleRecord& shuffle, int s);

// The option click of a GRAB or PLUG step: the amount's caption and upper bound follow the unit.
void ChooseUnit(StepPanel& panel, char kind, int option);

// Copies the panel back into slot s (StoreStep).
void StoreStepPanel(ShuffleRecord& shuffle, int s, const StepPanel& panel);

// A blank shuffle opens with its START step: the deck class, 70 % and 13 (in memory only).
void StartBlankShuffle(ShuffleRecord& shuffle, const UserSettingsRecord& settings);

// The first-use defaults of new steps, when none were set yet (TopStripCards 0).
void FirstUseShuffleDefaults(UserSettingsRecord& settings);

} // namespace kel
