#pragma once
// a counting-by-inference file, USC<n>.dat.
#include "base/fixedrecord.h"

namespace kel {

class InferenceRecord : public FixedRecord<1002> {
public:
};

} // namespace kel
