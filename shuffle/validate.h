#pragma once
// The one check of a shuffle procedure, for a file of the library and an imported *.shf file
// alike: every slot holds a known step kind, START asks for a shoe the piles can hold, and every
// executed step names piles of the table (composite steps with the piles they build on), so that
// the interpreter never meets a step it can't carry out. Whatever the editors build passes.
#include "base/status.h"
#include "records/shufflerecord.h"

namespace kel {

// Ok, or the first fault found, in words for the user.
Status ValidateShuffle(const ShuffleRecord& shuffle);

// The last pile of the table. Piles are numbered as a procedure lays them out, never twice.
inline constexpr int kLastShufflePile = 149;

// The highest pile a RIFFLE & RESTACK (or, with `stepladder`, a STEPLADDER) step of `pairs` pairs
// of grabs builds on when its first new pile is `base`; the pile below `base` takes its pile's top
// half.
int CompositeTopPile(bool stepladder, int base, int pairs);

} // namespace kel
