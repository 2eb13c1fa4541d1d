#pragma once
// the settings record, record 1 of namessim.dat.
#include "base/fixedrecord.h"

namespace kel {

class UserSettingsRecord : public FixedRecord<2301> {
public:
};

} // namespace kel
