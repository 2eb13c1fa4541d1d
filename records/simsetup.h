#pragma once
// the seat set-up record, <name>.cfa.
#include "base/fixedrecord.h"

namespace kel {

class SimSetupRecord : public FixedRecord<2676> {
public:
};

} // namespace kel
