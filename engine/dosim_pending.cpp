// The multi-seat loop and the hand shuffle that are not written yet: each call plays nothing.
#include "engine/zrg.h"

namespace kel {

void ZrG::DoSimM()
{
    xnumshuffle = 0;
    Rounds = 0;
}

void ZrG::stshufClean() {}
std::optional<int32_t> ZrG::StShuf() { return std::nullopt; }

} // namespace kel
