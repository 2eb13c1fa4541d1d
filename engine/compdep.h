#pragma once
// Composition-dependent and insurance tables of one table set: thresholds for every two- and
// three-card hard hand (and insurance by the two cards), first from the cell tables, then the
// strategy's own lists over them; cells of the cell tables where a list decides are marked.
#include <cstdint>

#include "engine/setup_tables.h"
#include "records/strategy.h"

namespace kel {

struct CompDepInputs {
    int set = 0;                 // table set s
    int offset = 0;              // its first cell, s L
    bool runningCount = false;   // the cell tables hold running-count columns
    bool insuranceOffered = false;
    int32_t insuranceIndex = 0;  // tenths, or 9999 (never)
};

// Fills the byte tables and the insurance thresholds of one set from `strategy`'s lists.
void BuildCompDepTables(SetupTables& t, const StrategyRecord& strategy, const CompDepInputs& in);

// Sets `CDHitOn` once every set is built.
void FinishCompDepTables(SetupTables& t);

} // namespace kel
