#pragma once
// the main configuration record, <name>.zra.
#include "base/fixedrecord.h"

namespace kel {

class SimParamRecord : public FixedRecord<14443> {
public:
};

} // namespace kel
