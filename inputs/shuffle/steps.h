#pragma once
// The step kinds of a hand-shuffle procedure and the one-line text by which the editors show a
// step.
#include <string>

#include "records/shufflerecord.h"

namespace kel {

// The letter stored in `StepKind` of a slot.
enum class ShuffleStepKind : char {
    Start = 'Z',         // slot 1: decks, penetration and its spread
    Grab = 'G',          // a packet off the top of a pile
    Riffle = 'R',        // two piles riffled into the second
    RiffleRestack = '&', // halves, then pairs of grabs riffled and stacked
    Stepladder = 'L',    // as RiffleRestack, each riffle taking from the pile built so far
    Top = 'T',           // a pile put on top of another
    Bottom = 'B',        // a pile put under another
    Plug = 'P',          // a pile inserted into another below its top cards
    Strip = 'S',         // a pile stripped in place
    Move = 'M',          // a pile moved on the editor's table; its cards stay as they are
    Work = 'X',          // slot 78: the sub-step of a composite step being run
};

// A blank or a zero byte marks an empty slot.
inline bool IsEmptyStep(char kind) { return kind == ' ' || kind == '\0'; }

// True when the letter is one of the kinds above.
bool IsShuffleStepKind(char kind);

// The text of slot s (1..80) of the shuffle: "GRAB 50% from pile 2 to 3", "RIFFLE grab and pile 3",
// ...; the empty text for an empty slot, the work slot's "X" and any letter without a meaning.
std::string ShuffleStepText(const ShuffleRecord& shuffle, int s);

} // namespace kel
