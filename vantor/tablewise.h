#pragma once
// The online game-conditions service without the network: the addresses of its three queries,
// the two kinds of reply read into a casino list and a list of games, and a chosen game loaded
// into the option flags, the deck count, the penetration and (when the Vantor window asked) the
// Vantor Rules page.
//
// Replies are outside input: counts are held to what the reply really holds and to the window's
// capacity, lines may end in CR LF or LF, and values go into the query only percent-encoded.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/usersettings.h"
#include "vantor/rulespage.h"

namespace kel {

inline constexpr int kTablewiseMaxCasinos = 100;
inline constexpr int kTablewiseMaxGames = 51;
inline constexpr const char* kTablewiseRefused = "Invalid userid or password";

// Path and query of each request (appended to the service address).
std::string TablewiseSearchPath(std::string_view typed);  // the search box as typed
std::string TablewiseMyConditionsPath();
// A casino id is digits only; anything else gives no request.
std::optional<std::string> TablewiseGamesPath(std::string_view casinoId);
// The search text as the service takes it: trimmed, a stand-in when empty, "'" as "&apost;".
std::string TablewiseSearchText(std::string_view typed);
// Every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string PercentEncode(std::string_view text);

// The service address (a setting) is usable only as an absolute http or https address with a
// host; so is an address built from it. The base is returned without a trailing "/".
std::optional<std::string> TablewiseServiceBase(std::string_view address);
// The service address is the user setting `kTablewiseAddressSetting`, which nothing in the
// program writes. What to tell the user when `address` cannot be used, naming the file
// `settingsFile` that holds the setting and the line to put there; empty when it can be used.
inline constexpr const char* kTablewiseAddressSetting = "TablewiseAddress";
std::string TablewiseAddressProblem(std::string_view address, std::string_view settingsFile);
// The explanation page of a game on the service: absolute, or none when the base is unusable.
std::optional<std::string> TablewiseDecodeAddress(std::string_view serviceAddress, int32_t gameId);

struct TablewiseCasino {
    std::string id, name;
};
struct TablewiseCasinoReply {
    bool refused = false;  // the service said the user name or password is wrong
    std::vector<TablewiseCasino> casinos;
    std::string header, hint;  // WebBar(0) and pnlsys(0)
};
TablewiseCasinoReply ParseCasinoReply(std::string_view reply);

struct TablewiseGame {
    int32_t id = 0;
    std::vector<std::string> codes;  // the rule codes in reply order
    std::string penMin, penMax, betMin, betMax;
};
struct TablewiseGamesReply {
    std::vector<TablewiseGame> games;
};
TablewiseGamesReply ParseGamesReply(std::string_view reply);
// The games grid: number, rule codes (as many columns as the longest game), penetration range,
// table limits and the " ? " cell.
std::vector<std::vector<std::string>> TablewiseGamesGrid(const TablewiseGamesReply& reply);
std::string TablewiseGamesHeader(const std::string& casinoName, size_t games);

// One rule code (any case) applied to the option flags and, with `vantor`, to the Vantor Rules
// page's controls.
void ApplyRuleCode(std::string code, UserSettingsRecord& settings, VantorRulesPage* vantor);
// Loads a game: the option reset, the codes in order, the deck count. Returns the penetration in
// percent: the mean of the range rounded half to even, `unchanged` when the range is not two
// numbers, then held to 33 below 10 and to 100 above 100.
int16_t LoadTablewiseGame(const TablewiseGame& game, UserSettingsRecord& settings, VantorRulesPage* vantor,
                          int16_t unchanged);

} // namespace kel
