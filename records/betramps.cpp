/*
 * Widens the 51-row won and lost tables to 201 rows; rows 51 to 200 have no older counterpart and
 * are set to 0.
 */
#include "records/betramps.h"

namespace kel {

void InitBetRamps(BetStrategyRecord& rec)
{
    using R = BetStrategyRecord;
    if (rec.TablesConverted() != 0)
        return;
    rec.setTablesConverted(-1);
    for (int r = 0; r < R::kRows; ++r) {
        for (int c = 0; c < R::kColumns; ++c) {
            const bool old = r < R::kOldRows;
            rec.setWonTable(r, c, old ? rec.OldWonTable(r, c) : 0);
            rec.setLostTable(r, c, old ? rec.OldLostTable(r, c) : 0);
        }
    }
}

} // namespace kel
