/*
 * Condenses one seat's results into four tables by true count and writes them as one record. Each
 * figure is set only where its divisor is not zero; other elements stay as the new record has
 * them.
 */
#include "run/tovek.h"

#include <cmath>

#include "base/datafolder.h"
#include "base/recordfile.h"

namespace kel {

TovekRecord BuildTovek(const ResultSet& r, const SimParamRecord& param)
{
    TovekRecord rec;
    int s = param.SimType() == 0 ? 0 : param.YourSeat() - 1;
    // A seat outside the table has nothing to summarise.
    if (s < 0 || s > 6)
        return rec;

    float total = 0.0f; // kept in single precision, as the companion program expects
    for (int i = 0; i <= 80; ++i)
        total = static_cast<float>(static_cast<double>(total) + r.Result077(i, s) + r.Result084(i, s));

    for (int i = 0; i <= 80; ++i) {
        // Result row 0 is count +40 and so lands in element 80; the order is reversed.
        const size_t j = static_cast<size_t>(80 - i);
        const double hands = r.Result077(i, s) + r.Result084(i, s);
        if (total > 0)
            rec.setF32(TovekRecord::kHandShare, j, static_cast<float>(hands * 100.0 / total));
        if (r.Result089(i, s) != 0)
            rec.setF32(TovekRecord::kAdvantage, j,
                       static_cast<float>(100.0 * r.Result083(i, s) / (2.0 * r.Result089(i, s))));
        const double h = static_cast<float>(hands);
        // The square root of 1.25 h, as a percentage of h: 12500 hands give 100 * 125 / 12500 = 1
        // percent.
        if (h != 0)
            rec.setF32(TovekRecord::kStdError, j, static_cast<float>(100.0 * std::pow(1.25 * h, 0.5) / h));
        if (r.Result087(i, s) != 0)
            rec.setF32(TovekRecord::kStdDev, j,
                       static_cast<float>(std::pow(r.Result086(i, s) / 100.0 / r.Result087(i, s), 0.5)));
    }
    return rec;
}

Status WriteTovek(const fs::path& dataFolder, const ResultSet& results, const SimParamRecord& param)
{
    return WriteRecord(ResolveInFolder(dataFolder, kTovekFileName), 1, BuildTovek(results, param));
}

} // namespace kel
