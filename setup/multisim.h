#pragma once
// MultiSim: one configuration simulated several times, each run with other values of up to four
// varied rules. The four rule slots of the configuration (rule code, from, to, step) form a
// mixed-radix counter in which slot 0 is the fastest digit; run k (1-based) of the set takes the
// values of counter position k - 1. Before each run of a set the start of the run applies that
// run's values to the configuration records and writes them; every run is then an ordinary run.
//
// Standard library and records only; the rules window and the start of a run call in here.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/status.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel::multisim {

namespace fs = std::filesystem;

// The slots the window edits and the expansion applies; slot 4 of the record is carried along.
inline constexpr int kSlots = 4;

// The varied rules, by the code kept in a slot.
enum RuleCode : int {
    kOff = 0,
    kPlayers = 1,
    kShufflePoint = 2,
    kRoundsPerShoe = 3,
    kMinBet = 4,
    kMaxBet = 5,
    kMaxSpread = 6,
    kPlayErrors = 7,
    kBetErrors = 8,
    kDAS = 9,
    kH17 = 10,
    kLS = 11,
};
bool IsNumberRule(int code);
bool IsOnOffRule(int code);

// One slot as the record holds it.
struct Slot {
    int code = 0;
    int from = 0, to = 0, step = 0;
    bool operator==(const Slot&) const = default;
};
Slot ReadSlot(const SimParamRecord& param, int slot);
void WriteSlot(SimParamRecord& param, int slot, const Slot& s);

// The number of values a slot takes: 1 when off (or an unknown code), 2 for an on/off rule,
// otherwise ((to - from) / step) + 1 when to is above from and 1 when not. A number slot whose
// range is open and whose step is 0 or less has no count: 0.
int64_t SlotValues(const Slot& s);

// The value a slot gives run k: for a number rule the number, for an on/off rule 1 (on) or 0.
struct RunValue {
    int code = 0;
    int value = 0;
};
// The values of run k (1-based) of the set, one per slot that varies a known rule, in slot order.
// Run numbers are 32-bit; a set whose slots have no count gives every number slot its "from".
std::vector<RunValue> ValuesOfRun(const SimParamRecord& param, int32_t k);

// Writes one rule value into the records (the fields the rule stands for) and returns the text
// it adds to the run label (", DAS", ", Players=3", "" for late surrender off).
std::string ApplyValue(SimParamRecord& param, SimSetupRecord& setup, const RunValue& v);

// The fields of the records each rule writes, as (record, offset, width) with record 'P' or 'S':
// what a run may change, nothing else.
struct FieldRef {
    char record = 'P';
    size_t offset = 0;
    size_t width = 2;
};
std::vector<FieldRef> FieldsOfRule(int code);

// Applies run k to the records: every varied rule's fields, and the run label (at most 29
// characters kept). Returns the label in full.
std::string ApplyRun(SimParamRecord& param, SimSetupRecord& setup, int32_t k);

// The expansion before run k of a set: ApplyRun, the burn cards the run plays (BurnCardsOfRun),
// then the configuration's name trimmed (and stored back) and its <name>.zra written in the data
// folder. The caller shows the changed configuration in the set-up pages.
Status DoMulti(SimParamRecord& param, SimSetupRecord& setup, UserSettingsRecord& settings,
               const fs::path& dataFolder, int32_t k);

// Why the configuration's MultiSim set cannot start ("" when it can, or when it is no set): a run
// of it would give a varied rule a value the Setup page cannot hold in that run's game, which
// would be played and archived as it stands. Each run is checked with its own players (a set may
// vary them too): Players 1 to 7; Shuffle Point/Cards 0 to one card short of the shoe's decks;
// Rounds/Shoe 0 to what the decks and players allow; the errors per hour 0 to 32767; Max Bet in
// Units 1 to 50; Min Bet and Max Spread 0 to 32767. A run burns what BurnCardsOfRun gives it: a
// run whose shuffle point leaves fewer cards dealt before it than those, or whose players leave
// too few cards for a round after them (as the start of a run judges it), is refused too. The
// refusal names the rule, the run and the value. A slot that cannot be counted (a step of 0) is
// refused by MultiSimCount instead.
std::string SetRefusal(const SimParamRecord& param, const SimSetupRecord& setup);

// The burn cards run `run` (the records with the run applied) plays: the configuration's, brought
// below the shuffle point the run deals its shoe to as the seat tabs bring them when it starts
// (BurnCardsUnderShufflePoint).
int BurnCardsOfRun(const SimParamRecord& run);
// What the set's first run says once for the whole set when some of its runs burn fewer than
// Burn Cards: which runs, at which shuffle point, burn how many, and that the configuration keeps
// its own number. "" when every run burns Burn Cards as set, or there is no set.
std::string SetBurnNotice(const SimParamRecord& param, const SimSetupRecord& setup);

// "Max Bet in Units" is a rule the engine does not apply: runs take their largest bet from the
// betting strategy. The rules window warns with this text when the rule is chosen.
inline constexpr const char* kMaxBetNotApplied =
    "Max Bet in Units is kept in each run's configuration and label only: the simulator takes the "
    "largest bet from the betting strategy, so the runs of this rule play alike.";
// True when a slot 0..3 varies "Max Bet in Units".
bool VariesMaxBet(const SimParamRecord& param);

// ---- The rules window's lists ----

// The entries of a slot's list, in code order: "OFF", "Players", "Rounds/Shoe" (fixed number of
// rounds) or "Shuffle Point/Cards", "Max Bet in Units", "Play Errors/Hour", "Bet Errors/Hour",
// "DAS", "H17", "LS".
std::vector<std::string> RuleEntries(bool fixedRounds);
// The code of an entry's text; any other text 0.
int CodeOfEntry(const std::string& text);
// The text a slot shows for a stored code, or "" for a code the list has no entry for (4, 6 and
// unknown codes, which leave the list as it was).
std::string EntryOfCode(int code);

// Limits of the "from" and "to" spinners of a number rule.
struct Limits {
    int min = 0, max = 1000;
};
// The limits the set-up window's spinners give: shuffle point sp(10), rounds per shoe sp(13),
// playing errors sp(7), betting errors sp(6).
struct SetupLimits {
    Limits shufflePoint, roundsPerShoe, playErrors, betErrors;
};
// The limits of a code shown by the window, false for a code without limits of its own (off,
// the on/off rules and the codes the list does not offer).
bool LimitsOfCode(int code, const SetupLimits& setup, Limits& out);

// The duplicate warning of the window: two slots showing the same rule.
inline constexpr const char* kDuplicateRule = "Too rules set to the same rule type.";
bool HasDuplicateRule(const std::array<std::string, kSlots>& shown);

} // namespace kel::multisim
