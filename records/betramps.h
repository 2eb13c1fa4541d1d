#pragma once
// Betting records of earlier versions keep their won/lost progressions in 51-row tables; the
// current layout has 201-row tables elsewhere in the record and a flag once converted.
#include "records/betstrategy.h"

namespace kel {

// Converts `rec` in memory: when `TablesConverted` is 0, sets it to -1, clears `WonTable` and
// `LostTable` and copies rows 0..50 of the older tables into them. Does nothing otherwise, so it
// is safe to call after every read. The older tables are left as they are.
void InitBetRamps(BetStrategyRecord& rec);

} // namespace kel
