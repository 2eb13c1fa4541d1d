#pragma once
// Access to playing-strategy files RUZ<n>.dat for every window that shows, edits, attaches or
// runs a strategy. Each operation opens and closes the file within the call.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/fieldtable.h"
#include "base/status.h"
#include "records/inference.h"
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

// The fields of record 1 and record 2 of a playing-strategy file and of a counting-by-inference
// file, each with the values the strategy windows, the index generator and the multi-strategy
// window write and the loader and the engines read. Element 0 of the 1-based arrays, the slots
// behind the six components and the reserved stretches are never read and not checked.
const FieldTable& StrategyFields();
const FieldTable& MultiParamFields();
const FieldTable& InferenceFields();

// Whether a code may stand in a cell of the index tables: an index of -300..300 as typed, a
// fixed play (32000, -32000, 9999, -9999), "no change" (-32222), a special condition 1000..1199
// (and the older five-digit 10012, 10014, 10017), or a reversed index (31001..31999, or the
// table editor's form -31999..-31001).
bool IndexCodeAccepted(int16_t code);

// Whether RUZ<StrategyFileNumber(n)>.dat holds a whole strategy: record 1 and, when its flag says it
// has one, record 2, with nothing cut short, and every field within what the program writes
// (CheckStrategy, CheckMultiParam). A missing, empty, cut or out-of-range file is refused with a
// message naming the file and the first field out of range.
Status CheckStrategyFile(const fs::path& folder, int16_t n);
// Every field of record 1 within its range (StrategyFields) and every index code one the tables
// use; a point value of 10000, the older code of a card counted half a point, is taken. The
// message names the first field out of range.
Status CheckStrategy(const StrategyRecord& rec);
// The same for record 2, the columns 11 to 23 of a multi-parameter strategy's tables.
Status CheckMultiParam(const MultiParamRecord& rec);
// The same for a counting-by-inference strategy, USC<n>.dat: one whole record whose fields lie in
// InferenceFields. Its table values take any whole number: the engine adds any of them, and the
// window shows and keeps a value beyond the -50..50 it lets the user type. A name holding control
// characters is taken (it is shown with them replaced).
Status CheckInferenceFile(const fs::path& folder, int16_t n);
Status CheckInference(const InferenceRecord& rec);
std::string InferenceFileName(int16_t n);

// A seat's strategy numbered so is a multi-depth strategy: record 1 of its file names the
// component strategies the seat plays (20001 and up, but for the included 30112..30114).
bool IsMultiDepthStrategyNumber(int n);
// How many components of the multi-depth strategy `md` a run plays, from the first: switched by
// start card, those before the first start card 9999; by bankroll, those before the first
// bankroll 999999999; otherwise five. At least one.
int DepthComponentsPlayed(const StrategyRecord& md);
// Strategy n as a seat plays it: its file (CheckStrategyFile) and, for a multi-depth strategy, the
// files of the components a run plays (all of them, or only the first with `firstComponentOnly`),
// a component's fault given as "its component k ("name") cannot be used: ..." (ComponentRefusal).
Status CheckPlayingStrategy(const fs::path& folder, int16_t n, bool firstComponentOnly = false);

// Why component k (from 0) of a multi-strategy, strategy `number` of its `kind` ("playing
// strategy", "betting strategy"), cannot be used: "its component k+1 ("name") cannot be used: "
// and `why`. The component is named as its user knows it, by the name its file keeps
// (`storedName`), while the file still holds a typed name; otherwise by kind and number.
Status ComponentRefusal(int k, const std::string& kind, int number, const std::string& storedName, const Status& why);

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
