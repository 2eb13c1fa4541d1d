#pragma once
// Import of user playing strategies from another installation's folder into the data folder: the
// strategies ruz<n>.dat (n 100..19999) of a chosen folder, or one older US<m>.bin. Each imported
// strategy takes the next free user number and is written as RUZ<n>.dat with both its records.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "records/strategy.h"

namespace kel {
struct ProgramState;
}

namespace kel::play {

namespace fs = std::filesystem;

inline constexpr const char* kImportFromSelf = "You are trying to import from KELVANE.";

// The source forms and the one point-value change each needs: a 7 counted as a whole point by a
// half-point strategy arrives as half a point with "Half point support" set.
enum class ImportForm { Current, Old };
// Applies that change, and turns the split tables' reversed indexes stored as index + 31500 into
// the form index - 31500 that the strategy table window shows.
void ConvertImported(StrategyRecord& rec, MultiParamRecord& extra, ImportForm form);

struct ImportEntry {
    std::string file; // the file name in the source folder
    std::string name; // the strategy's 30-character name as stored
};

// The importable strategies of `folder`: ruz<n>.dat, n from 100 to 19999, in number order.
// Refused when `folder` is the data folder. Files that cannot be read are reported in `errors`
// and left out.
Status ListImportable(const fs::path& dataFolder, const fs::path& folder, std::vector<ImportEntry>& out,
                      std::vector<std::string>& errors);

// The name an imported strategy is stored under: `name` when no strategy in `taken` has it
// (compared without regard to case and the blanks around it), otherwise the first of "name (2)",
// "name (3)", ... that none has, the name cut so that it fits the 30-character field.
std::string UniqueStrategyName(std::string_view name, const std::vector<std::string>& taken);

// Imports one source file: takes the next user number (saved at once), converts and writes the
// strategy under a name no strategy of the data folder or the included ones has yet, and leaves
// it in `st.Strategy`. `number` gets the new number.
Status ImportStrategy(ProgramState& st, const fs::path& source, ImportForm form, int16_t& number);

// The older form's file of strategy `k` (1..10): US<k + 7>.bin.
fs::path OldStrategyFile(const fs::path& folder, int k);

} // namespace kel::play
