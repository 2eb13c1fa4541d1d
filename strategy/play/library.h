#pragma once
// The playing-strategy library without windows: the strategy and counting-by-inference files of
// the data folder, new user numbers, and the file side of create, open, delete and rename. The
// configurator and the attach window call these; nothing here shows anything.
//
// A playing strategy n is RUZ<n>.dat, a counting-by-inference strategy n is USC<n>.dat. In the
// strategy trees a node's key is the number ("-" and the number for an inference strategy in the
// configurator's tree).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/inference.h"
#include "records/simsetup.h"
#include "records/strategy.h"

namespace kel::play {

namespace fs = std::filesystem;

inline constexpr int16_t kFirstUserStrategy = 100;
inline constexpr int16_t kLastUserStrategy = 19999;
inline constexpr int16_t kFirstMultiDepthStrategy = 20001;

// True for the three included strategies numbered above the user range (mimic the dealer, never
// bust, average player).
constexpr bool IsHighIncludedStrategy(int n) { return n >= 30112 && n <= 30114; }

// True for a counting-by-inference strategy that comes with the program (the shipped one is
// 30100): every number outside the user numbers, which alone the configurator gives out. Like the
// included playing strategies it is only ever the base of a new strategy: never opened for
// changes, renamed or deleted.
constexpr bool IsIncludedInferenceStrategy(int n) { return n < kFirstUserStrategy || n > kLastUserStrategy; }

// The refusal of a change to an included strategy.
inline constexpr const char* kIncludedStrategyRefused =
    "You cannot modify one of the included strategies as they are included primarily as examples. Click on New "
    "and create a User Strategy based on the included strategy.";

enum class StrategyFileKind { Playing, Inference }; // RUZ<n>.dat, USC<n>.dat

struct StrategyFileEntry {
    int16_t number = 0;
    std::string numberText; // the number part of the file name
    std::string fileName;   // as the folder spells it
    fs::path path;
};

// The strategy files of one kind in the folder (name in any letter case), by number. A file whose
// number part is not a plain decimal number from 0 to 32767 (digits only, no leading zero) is left
// out, and so is a second file of the same number spelt in another case.
std::vector<StrategyFileEntry> ListStrategyFiles(const fs::path& folder, StrategyFileKind kind);

// The number of a tree key: an optional "-" and plain decimal digits within 16 bits; none for a
// group key.
std::optional<int16_t> StrategyKey(std::string_view key);

// The next user-strategy number after `lastUserNo`: counted up from at least 100 past every
// number whose RUZ or USC file exists. Refused with a message, leaving `lastUserNo` unchanged,
// once 19999 (the last user number) has been given out.
Status NextUserStrategyNo(const fs::path& folder, int16_t& lastUserNo);

// Reads record 1 of the playing strategy (through its file number) and record 2 when it has one.
// A missing file is refused with a message; nothing is created.
Status ReadPlayingStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam);

// Record 1 of USC<n>.dat. A missing file is refused; nothing is created.
Status ReadInferenceStrategy(const fs::path& folder, int16_t n, InferenceRecord& inference);
Status WriteInferenceStrategy(const fs::path& folder, int16_t n, const InferenceRecord& inference);

// Deletes the strategy of a configurator tree key: RUZ<n>.dat for a key n of 0 or more, USC<n>.dat
// for a key -n. Only user strategies (user numbers of either kind) are deleted, and only a file of that bare name directly inside the data folder. A file that is
// already missing is not an error.
Status DeleteStrategy(const fs::path& folder, std::string_view key);

// The seats, counted from 1, among the first `seats` of a configuration that use the strategy of
// a configurator tree key: as playing or side-count strategy for a key n of 0 or more, as
// counting-by-inference strategy for a key -n.
std::vector<int> SeatsUsingStrategy(const SimSetupRecord& setup, int seats, std::string_view key);
// The question that confirms deleting the strategy shown as `text` (`inference`: a
// counting-by-inference strategy). When seats of the open configuration use it the question names
// them and what follows for their next run.
std::string DeleteQuestion(std::string_view text, const std::vector<int>& seats, bool inference);

// Writes a new name into the strategy of a configurator tree key: the 30-character name of
// RUZ<n>.dat or the 40-character name of USC<n>.dat. Nothing else of the file changes; a missing
// file is refused and not created, and so is an included strategy.
Status RenameStrategy(const fs::path& folder, std::string_view key, std::string_view name);

} // namespace kel::play
