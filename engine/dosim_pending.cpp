// The multi-seat loop and the index searches that are not written yet: each call plays nothing.
#include "engine/zrg.h"

namespace kel {

void ZrG::DoSimM()
{
    xnumshuffle = 0;
    Rounds = 0;
}

void ZrG::DoIndexDouble() {}
void ZrG::DoIndexSurr() {}
void ZrG::DoIndexSplitxxx() {}
void ZrG::DoIndexHitStand() {}
void ZrG::DoIndexHitStandSoft() {}
void ZrG::DoIndexIns() {}
void ZrG::DoIndexSplit() {}
void ZrG::stshufClean() {}
std::optional<int32_t> ZrG::StShuf() { return std::nullopt; }
int32_t ZrG::DoCust(int32_t&, int32_t&, int32_t&, int32_t&) { return 0; }

} // namespace kel
