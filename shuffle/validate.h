#pragma once
// The check of a procedure that comes from outside the program (an imported *.shf file): every
// slot holds a known step kind, START asks for a shoe the piles can hold, and every executed step
// names piles of the table, so that the interpreter never meets a step it can't carry out.
#include "base/status.h"
#include "records/shufflerecord.h"

namespace kel {

// Ok, or the first fault found, in words for the user.
Status ValidateShuffle(const ShuffleRecord& shuffle);

// The looser check of a shuffle file of the library: every field a run or an editor reads lies in
// its range. Each slot holds a known step kind or none (START in slot 1 only), START asks for 1 to
// 8 decks and a penetration of 0 to 100 %, and every step a run executes names piles between the
// hand (-1) and the last pile of the table. Whatever the editors can build passes; random bytes
// do not. Ok, or the first field out of range, in words for the user.
Status CheckShuffleFields(const ShuffleRecord& shuffle);

} // namespace kel
