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
// has one, record 2, with nothing cut short, and settings that the strategy windows can store
// (CheckStrategy). A missing, empty, cut or garbled file is refused with a message naming the file.
Status CheckStrategyFile(const fs::path& folder, int16_t n);
// The settings of a strategy record that the loader and the engines act on, each within what the
// strategy windows store: "" (ok) or what is out of range. Flags are 0, -1 or 1, the true-count
// divisor 0..3, the deck split 0..1, the entries of each composition-dependent kind 0..100 and,
// in a multi-depth strategy, the switch 0..2.
Status CheckStrategy(const StrategyRecord& rec);
// The same for a counting-by-inference strategy, USC<n>.dat: one whole record whose method is 0..2
// and whose name is text. Its table values are not limited: the engine adds any of them, and the
// window shows and keeps a value beyond the -50..50 it lets the user type.
Status CheckInferenceFile(const fs::path& folder, int16_t n);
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
