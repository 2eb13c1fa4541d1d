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

} // namespace kel
