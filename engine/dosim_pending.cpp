// The hand-shuffle interpreter that is not written yet: each call does nothing.
#include "engine/zrg.h"

namespace kel {

void ZrG::stshufClean() {}
std::optional<int32_t> ZrG::StShuf() { return std::nullopt; }

} // namespace kel
