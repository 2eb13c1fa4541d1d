#include "records/simsetup.h"

#include <algorithm>
#include <string>

#include "base/fieldtable.h"
#include "base/text1252.h"

namespace kel {

bool SimSetupRecord::PlayStratNameUnset(size_t s) const
{
    auto bytes = raw().subspan(210 + 30 * detail::FieldIndex(s, kSeats), 30);
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

std::string SimSetupRecord::SetupCaption(std::string_view appTitle) const
{
    // The name and title come from the file: shown on one line, their control characters as blanks.
    return RTrimField(ShownLine(std::string(appTitle) + " High Speed Simulator: " + ConfigName() + " " + Title()));
}

} // namespace kel
