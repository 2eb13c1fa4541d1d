#pragma once
// The blocks of a configuration that its option windows keep: the custom rules (ten bonuses and six
// side bets), the custom true-count table of each seat, team play with its big-player entry table,
// and each seat's betting side count. A file whose block holds what none of those windows stores
// (random bytes, a block overwritten) is named before any window shows it, any new configuration
// copies it or any run starts from it.
#include <string>

#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

// The first field of those blocks that holds no value its window stores, in words naming the block
// and the field ("" when every field is sound): list positions of the rule conditions, switches,
// row counts of 0 to 24 whose rows hold numbers of decks from 0 to 8 and finite factors, the big
// player's call, the team-play percentages, and the betting side counts' values. `setup` is
// nullptr when no seat record was read. Fields a window keeps without giving them a meaning (unused
// items, a side bet's count condition, the count tables' calculation type and counts) are not
// examined, nor the rules' amounts: one past what a run carries is refused when a run starts
// (CustomAmountRefusal), and the configuration opens so that it can be corrected.
std::string ConfigBlockDamage(const SimParamRecord& param, const SimSetupRecord* setup);

} // namespace kel
