#pragma once
// The check of a procedure that comes from outside the program (an imported *.shf file): every
// slot holds a known step kind, START asks for a shoe the piles can hold, and every executed step
// names piles of the table, so that the interpreter never meets a step it can't carry out.
#include "base/status.h"
#include "records/shufflerecord.h"

namespace kel {

// Ok, or the first fault found, in words for the user.
Status ValidateShuffle(const ShuffleRecord& shuffle);

} // namespace kel
