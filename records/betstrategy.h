#pragma once
// a betting-strategy file, sambet<n>.zr.
#include "base/fixedrecord.h"

namespace kel {

class BetStrategyRecord : public FixedRecord<23507> {
public:
};

} // namespace kel
