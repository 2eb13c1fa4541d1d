// Stand-ins for the set-up members until the strategy loaders, the true-count table and the
// betting loader land; each is replaced by its real definition in its own file.
#include <string>

#include "engine/zrg.h"

namespace kel {

bool ZrG::NewSim(const std::string& xx)
{
    return PreSim(xx);
}

bool ZrG::ccload() { return true; }
void ZrG::TCTable(int32_t) {}
float ZrG::decks_left(int32_t) const { return 0.1f; }
void ZrG::ConvBB() {}
bool ZrG::NewSim2() { return true; }
int32_t ZrG::XTables(int16_t, int16_t, int16_t, int16_t) const { return 0; }

void ZrG::IndexToColumn(int16_t& cell, int32_t& column) { column = cell + 40; }
void ZrG::ClampIndex(int16_t code, int16_t& result) const { result = code; }
void ZrG::StrategyFileNumber(int32_t n, std::string& text) const { text = std::to_string(n); }

} // namespace kel
