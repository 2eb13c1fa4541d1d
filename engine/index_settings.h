#pragma once
// The index generator's part of the configuration reading (index-generator build): called by
// `PreSim` after the shared settings are read, fills `ZrG::indexSettings`.
namespace kel {
class ZrG;
}

namespace kel::idx {

void ReadSettings(ZrG& z);

} // namespace kel::idx
