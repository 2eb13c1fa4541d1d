#pragma once
// The playing strategy the index generator writes (RUZ<n>.dat): started as a copy of the first
// seat's strategy, its table-set map set once, then every index code stored where the loader
// finds it and both records rewritten, so the file is whole after every cell.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/status.h"
#include "records/strategy.h"

namespace kel::ind {

namespace fs = std::filesystem;

// The strategy being written and where it goes.
struct StrategyOutput {
    fs::path file;              // RUZ<n>.dat in the data folder
    StrategyRecord strategy;    // record 1
    MultiParamRecord multi;     // record 2 (the hole-card layout's dealer columns 11..23)
    bool holeCard = false;
};

// The table-set map from `Strategy.TableSetFlags` (in memory only).
void InitTableSetMap(StrategyRecord& strategy);

// Starts the new strategy from the first seat's records: its name (30 characters of `name`),
// the table-set flags ([0] Add DAS, [1] SD & Shoe, [2] S17 & H17, [3] Add ENH) and map. Record 2
// is the first seat's own when it has one, else zeros, never what an earlier strategy left.
void StartStrategy(StrategyOutput& out, const StrategyRecord& seatStrategy, const MultiParamRecord* seatRecord2,
                   const std::string& name, const int16_t (&flags)[4]);

// Stores one code of table set `set`, table code `tableCode`, grid row and column (1-based) and
// rewrites the file. In the normal layout the two S17 sets also fill the H17 sets, until an H17
// pass overwrites them.
Status StoreIndex(StrategyOutput& out, int set, int tableCode, int row, int col, int code);

// Stores the insurance index for `decks` decks (the value of InsuranceStoreValue) and sets the
// strategy to use its insurance table by decks; rewrites the file.
Status StoreInsurance(StrategyOutput& out, int decks, int16_t value);

// Writes both records as the whole file.
Status WriteStrategyFile(const StrategyOutput& out);

} // namespace kel::ind
