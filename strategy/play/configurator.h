#pragma once
// The playing-strategy configurator's page rules without widgets: which page a command shows,
// the pages' headers, order and assistant screens, the window caption of an open strategy and the
// two modes of the open/create page.
#include <optional>
#include <string>
#include <string_view>

#include "records/strategy.h"

namespace kel::play {

// Pages of the configurator.
enum ConfiguratorPage : int {
    kOpenCreatePage = 2,
    kCountsPage = 3,
    kInsurancePage = 4,
    kTypePage = 5,
    kGroupsPage = 6,
    kSideCountPage = 11,
    kStartPage = 14,
};

// The page command "Rules", "Counts", "Insure" or "Groups": the page it shows, the value of
// DefinePage and the help topic. Counts shows the side-count page for a multi-parameter strategy
// (DefinePage stays 3).
struct PageCommand {
    int page = 0;
    int definePage = 0;
    int helpTopic = 0;
};
std::optional<PageCommand> PageForCommand(std::string_view command, bool multiParameter);

// Position of a page in the page order (0 for pages outside it).
int PageOrder(int page);
// A page change runs forward (the new order at least the previous one) or back.
constexpr bool ForwardChange(int previousOrder, int order) { return order >= previousOrder; }
// The header text of a page; none for the group page, which keeps the header shown.
std::optional<std::string> PageHeader(int page);
// The assistant screen of a page reached by `command`.
int AssistantScreenFor(std::string_view command, int page);

// The name a new strategy is stored under: the typed name on one line (OneLineName) without the
// blanks around it (the name box starts with one blank, which the typing tends to keep). None while the box holds just that
// blank; a box the user emptied passes.
std::optional<std::string> NewStrategyName(std::string_view typed);

// The window caption while `rec` is open: the kind of strategy and its stored 30-character name.
std::string OpenStrategyCaption(const StrategyRecord& rec);

inline constexpr const char* kMustOpenFirst = "You must Open or create a New strategy first.";
inline constexpr const char* kMustSelect = "You must select a strategy first.";
inline constexpr const char* kFillName = "Fill in a strategy name";
inline constexpr const char* kSelectBeforeDelete = "Select a strategy from the list before hitting DELETE.";
inline constexpr const char* kSelectBeforeRename = "Select a strategy from the list before hitting Rename.";
inline constexpr const char* kNewInstruction =
    "You must base a new user strategy on an existing included or user strategy. Enter a new name below, click on "
    "the desired strategy at the right and press INIT.";
inline constexpr const char* kOpenInstruction = "Click on the user strategy that you wish to modify and hit OPEN.";

} // namespace kel::play
