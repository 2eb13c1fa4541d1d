#pragma once
// Records 1 and 2 of a playing-strategy file RUZ<n>.dat.
#include "base/fixedrecord.h"

namespace kel {

class StrategyRecord : public FixedRecord<17008> {
public:
};

class MultiParamRecord : public FixedRecord<17008> {
public:
};

} // namespace kel
