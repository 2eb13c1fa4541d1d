#pragma once
// Access to playing-strategy files RUZ<n>.dat for every window that shows, edits, attaches or
// runs a strategy. Each operation opens and closes the file within the call.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/status.h"
#include "records/strategy.h"

namespace kel {

namespace fs = std::filesystem;

// The number part of a strategy's file name: strategies 8..17 live in files 100..109, every
// other number as it is, in plain decimal.
std::string StrategyFileNumber(int16_t n);

// RUZ<StrategyFileNumber(n)>.dat in `folder`, found in any letter case.
fs::path StrategyPath(const fs::path& folder, int16_t n);

// Reads record 1 of RUZ<n>.dat, n in plain decimal (no file-number mapping), into `strategy`.
// A missing file is an error and leaves `strategy` cleared; nothing is created.
Status ReadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy);

// Writes `strategy` as record 1 of RUZ<StrategyFileNumber(n)>.dat and, when its `HasRecord2` is
// non-zero, `multiParam` as record 2. Without record 2 any record 2 already in the file stays.
Status WriteStrategy(const fs::path& folder, int16_t n, const StrategyRecord& strategy,
                     const MultiParamRecord& multiParam);

// Whether RUZ<StrategyFileNumber(n)>.dat holds a whole strategy: record 1 and, when its flag says it
// has one, record 2, with nothing cut short. A missing, empty or cut file is refused with a message
// naming the file.
Status CheckStrategyFile(const fs::path& folder, int16_t n);
// The same for a counting-by-inference strategy, USC<n>.dat: one whole record.
Status CheckInferenceFile(const fs::path& folder, int16_t n);
std::string InferenceFileName(int16_t n);

// Reads the records the playing-strategy loader works on: record 1 of
// RUZ<StrategyFileNumber(n)>.dat into `strategy` and, when it has one, record 2 into
// `multiParam` (cleared otherwise). The loader (strategy/play) then builds the working tables.
// A file that CheckStrategyFile refuses is not read.
Status LoadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam);

// One cell of the stored index tables: v 0..7, j 0..6, k 0..10, t 0..22; columns 10..22 come
// from record 2.
int16_t StrategyLookup(const StrategyRecord& strategy, const MultiParamRecord& multiParam, int v, int j, int k,
                       int t);

// An index code as the strategy table editor shows it: special codes mapped, then held within
// the index range [lower, upper] (99 and -99 mean no range).
int16_t ClampIndexCode(int16_t c, int16_t upper, int16_t lower);

} // namespace kel
