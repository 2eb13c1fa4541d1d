// The index searches and the hand-shuffle interpreter that are not written yet: each call does
// nothing.
#include "engine/zrg.h"

namespace kel {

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
