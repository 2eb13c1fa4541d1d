/*
 * Formats count-axis positions as label text.
 */
#include "charts/chartlabels.h"

#include "base/format.h"

namespace kel {

std::string TrueCountLabel(int i, bool halfCounts)
{
    // Position 35 gives "5", or "2.5" with half counts.
    return halfCounts ? Format((40 - i) / 2.0, "##0.0") : Format(40 - i, "##0");
}

std::string Format3(int v) { return Format(v, "##0"); }

} // namespace kel
