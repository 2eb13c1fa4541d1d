#pragma once
// The fields of a configuration's two records, each with the values the program writes and reads
// in it: the main record of <name>.zra (SimParamRecord) and the seat record of <name>.cfa
// (SimSetupRecord). A configuration is checked against them wherever its files are read (Open,
// New from a base, Open Previous, a batch, the start of a run) and where an archived run's
// configuration is loaded.
#include <string>

#include "base/fieldtable.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

// The most hands a seat plays after splits: "Split to how many hands" beyond it is refused.
inline constexpr int kMostSplitHands = 8;

const FieldTable& SimParamFields();
const FieldTable& SimSetupFields();

// The first field of the record outside its range, in the user's words ("Decks is 9; it must be a
// number from 0 to 8"), or "" when every field is sound. The rows of the count tables (custom true
// count, big-player entry) are checked up to their row counts only.
std::string SimParamFieldProblem(const SimParamRecord& param);
std::string SimSetupFieldProblem(const SimSetupRecord& setup);

} // namespace kel
