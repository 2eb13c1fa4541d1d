#pragma once
// The index generator's options of a configuration cleared: no table, cell or table set chosen,
// no insurance, report, strategy, composition-dependent, hole-card, risk-averse or automatic
// simulation option. Tests then choose what they generate.
#include <cstddef>

#include "records/simparam.h"

namespace kel::test {

inline void ClearIndexOptions(SimParamRecord& p)
{
    for (size_t i = 0; i < 700; ++i)
        p.setIndexSelection(i, 0);
    for (size_t k = 0; k < 7; ++k)
        p.setIndexTables(k, 0);
    for (size_t k = 0; k < 4; ++k)
        p.setIndexSets(k, 0);
    p.setAddInsurance(0);
    p.setAllIndexes(0);
    p.setFullReport(0);
    p.setCreateStrategy(0);
    p.setAutoSim(0);
    p.setMultiPassRA(0);
    p.setRAIndexes(0);
    p.setCompDependent(0);
    p.setHoleCarding(0);
    p.setSimType(3);
}

} // namespace kel::test
