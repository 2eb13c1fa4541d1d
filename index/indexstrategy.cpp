/*
 * Builds the generated playing strategy in memory and saves it as one file. StartStrategy copies
 * the seat's records and prepares the table-set map; StoreIndex and StoreInsurance then change one
 * value at a time and finish through WriteStrategyFile, so a failed write reaches the caller as
 * that store's Status. StartStrategy leaves the output's file and holeCard alone, so the caller
 * sets both before the first store.
 */
#include "index/indexstrategy.h"

#include <algorithm>
#include <vector>

#include "base/recordfile.h"

namespace kel::ind {

void InitTableSetMap(StrategyRecord& s)
{
    const int16_t f0 = s.TableSetFlags(0), f1 = s.TableSetFlags(1), f2 = s.TableSetFlags(2), f3 = s.TableSetFlags(3);
    // Entries not claimed below keep 4, so this reset has to come first. With all four flags 0,
    // just entries 0 to 5 of row 0 become 2.
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j)
            s.setTableSetMap(i, j, 4);
    if (f0)
        s.setTableSetMap(4, 4, 2);
    if (f0 & f1)
        s.setTableSetMap(5, 4, 2);
    for (int j = 0; j <= 5; ++j)
        s.setTableSetMap(0, j, 2);
    auto fill = [&](int i, bool withSix) {
        for (int j = 0; j <= 5; ++j)
            s.setTableSetMap(i, j, 2);
        if (withSix)
            s.setTableSetMap(i, 6, 3);
    };
    if (f1)
        fill(1, true);
    if (f2)
        fill(2, true);
    if (f2 & f1)
        fill(3, true);
    if (f3)
        fill(6, false);
}

void StartStrategy(StrategyOutput& out, const StrategyRecord& seatStrategy, const MultiParamRecord* seatRecord2,
                   const std::string& name, const int16_t (&flags)[4])
{
    out.strategy = seatStrategy;
    if (seatRecord2 && seatStrategy.HasRecord2() != 0)
        out.multi = *seatRecord2;
    else
        out.multi.clear();
    // The field keeps the first 30 characters (a byte count would split an accented letter).
    out.strategy.setStrategyName(name);
    for (int i = 0; i < 4; ++i)
        out.strategy.setTableSetFlags(i, flags[i]);
    // The map is worked out from the flags held in the record, so they must be stored before this
    // call.
    InitTableSetMap(out.strategy);
}

Status StoreIndex(StrategyOutput& out, int set, int tableCode, int row, int col, int code)
{
    if (set < 0 || set > 7 || tableCode < 0 || tableCode > 6 || row < 1 || row > 11 || col < 1 || col > 23)
        return Status::Error("Index cell out of the strategy's tables.");
    const auto v = static_cast<int16_t>(std::clamp(code, -32768, 32767));
    // Columns 1 to 10 belong to record 1 and 11 to 23 to record 2, both 0-based there: row 3,
    // column 14 lands in record 2 at [2][3].
    if (col > 10) {
        out.multi.setIndexTables2(set, tableCode, row - 1, col - 11, v);
        // The loader reads record 2 only when the strategy says it has one (-1 there also means
        // "double after split changes splits only", so a strategy without it is marked 1).
        if (out.strategy.HasRecord2() == 0)
            out.strategy.setHasRecord2(1);
    } else {
        out.strategy.setIndexTables(set, tableCode, row - 1, col - 1, v);
        if (!out.holeCard && (set == 0 || set == 1))
            out.strategy.setIndexTables(set + 2, tableCode, row - 1, col - 1, v);
    }
    return WriteStrategyFile(out);
}

Status StoreInsurance(StrategyOutput& out, int decks, int16_t value)
{
    out.strategy.setInsuranceDecks(std::clamp(decks, 1, 8), value);
    out.strategy.setInsuranceRule(0);
    out.strategy.setI16(StrategyRecord::kInsuranceRule + 2, 0);
    return WriteStrategyFile(out);
}

Status WriteStrategyFile(const StrategyOutput& out)
{
    std::vector<uint8_t> bytes(out.strategy.raw().begin(), out.strategy.raw().end());
    bytes.insert(bytes.end(), out.multi.raw().begin(), out.multi.raw().end());
    return WriteFileAtomic(out.file, std::span<const uint8_t>(bytes));
}

} // namespace kel::ind
