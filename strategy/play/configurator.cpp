/*
 * Maps the configurator's commands and page numbers to what the window shows: page, help topic,
 * header, assistant screen and caption. The functions keep no state and answer with an empty
 * optional where there is nothing to show or store, so a caller has to test for that.
 */
#include "strategy/play/configurator.h"

#include "base/fieldtable.h"
#include "base/text1252.h"
#include "strategy/play/helptopics.h"

namespace kel::play {

std::optional<PageCommand> PageForCommand(std::string_view command, bool multiParameter)
{
    if (command == "Rules")
        return PageCommand{kTypePage, kTypePage, kTypeTopic};
    if (command == "Insure")
        return PageCommand{kInsurancePage, kInsurancePage, kInsuranceTopic};
    if (command == "Groups")
        return PageCommand{kGroupsPage, kGroupsPage, kGroupsTopic};
    if (command == "Counts")
        return PageCommand{multiParameter ? kSideCountPage : kCountsPage, kCountsPage, kCountsTopic};
    return std::nullopt;
}

// The numbers matter only by comparison, as in ForwardChange. The start page gives 0, so moving
// from it to any page counts as forward.
int PageOrder(int page)
{
    switch (page) {
    case kOpenCreatePage: return 8;
    case kTypePage: return 10;
    case kSideCountPage: return 12;
    case kCountsPage: return 20;
    case kInsurancePage: return 30;
    case kGroupsPage: return 40;
    default: return 0;
    }
}

std::optional<std::string> PageHeader(int page)
{
    switch (page) {
    case kStartPage: return "     Define Playing Strategy";
    case kOpenCreatePage: return "    Open/Create a playing strategy";
    case kTypePage: return "    Determine Type of Strategy";
    case kCountsPage: return "    Specify the Counts";
    case kSideCountPage: return "    Set Side Count Cards";
    case kInsurancePage: return "    Specify Insurance Rules";
    default: return std::nullopt;
    }
}

int AssistantScreenFor(std::string_view command, int page)
{
    // Page 2 gives 52 under "open" and 22 under another command; page 5 gives 25.
    return command == "open" && page == kOpenCreatePage ? 52 : 20 + page;
}

std::optional<std::string> NewStrategyName(std::string_view typed)
{
    // Compares with exactly one blank, so two blanks go on to OneLineName.
    if (typed == " ")
        return std::nullopt;
    return OneLineName(typed);
}

std::string OpenStrategyCaption(const StrategyRecord& rec)
{
    const std::string kind =
        rec.MultiParameter() != 0 ? "Define Multi-Parameter Playing Tables: " : "Define Playing Strategy: ";
    return kind + rec.StrategyNameField();
}

} // namespace kel::play
