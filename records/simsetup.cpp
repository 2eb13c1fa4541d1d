#include "records/simsetup.h"

#include <algorithm>

namespace kel {

bool SimSetupRecord::PlayStratNameUnset(size_t s) const
{
    auto bytes = raw().subspan(210 + 30 * detail::FieldIndex(s, kSeats), 30);
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

} // namespace kel
