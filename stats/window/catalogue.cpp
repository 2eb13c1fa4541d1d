/*
 * Holds the fixed lists behind the statistics tables: type numbers, tool names, popups, tool tips
 * and help texts. The type number ties the catalogue to the help texts, and the tool name ties it
 * to the popups and tips. FindTableType and FindTableTool search the catalogue by one or the
 * other, and TableToolTip goes from a name to its type to choose the tip. The catalogue and the
 * popups are built once and handed out by reference, while the help texts are put together anew on
 * each call.
 */
#include "stats/window/catalogue.h"

#include <utility>

namespace kel {

namespace {

// These five names link the two lists below: a catalogue entry carries one as its third field and
// a popup carries the same one as its first. Using the constants in both places keeps the spelling
// identical. SK, for example, stands on types 5, 16, 24, 30, 128 and 130, and the SK popup lists
// the tool names of just those six.
constexpr const char* WL = "Won/Lost";
constexpr const char* PC = "Percent";
constexpr const char* DL = "Dealt";
constexpr const char* SK = "Streaks";
constexpr const char* CU = "Cumulative";

// Descriptions of their own; the cumulative tables and the second floating-advantage table
// borrow theirs (kCopies).
const std::pair<int, const char*> kOwnTexts[] = {
    {0, "Here a summary by seat or player is displayed. Hands skipped indicates hands not played due to \"Wonging.\" Action is Total $ bet per hour and Win Rate is $ won per hour. IBA is advantage related to the Initial Bet (before double downs.) Std. Devs. are always by player and DI is Desirability Index as defined by Tablecraft."},
    {1, "Results by type of hand are provided. The first four columns of data display the number of bets made, won, lost and tied. Units bet and won are provided. Advantage is Total Bet Advantage."},
    {2, "Results by type of hand are provided including win/loss/tie distributions, percentages for each hand type, action and win rates."},
    {3, "Here, results are grouped by hand number. The average depth of each hand in a round is shown by cards and percentage of the shoe. Hands won, lost and tied is provided for each level as well as the total units bet, average bet and total won or lost. When using an effective strategy, the amount bet and won should increase as the depth increases. Action is Total dollars bet per hour and Win Rate is dollars won per hour."},
    {4, "This table shows win, loss and tie percentages grouped by hand number. The Distribution Percent shows the percentage of hands played at each level. This will be even unless you are \"Wonging\" or playing multiple hands. Distribution Bets shows the percentage of units bet at each depth. The advantage and the std. dev. of the advantage are provided. When using an effective strategy, the advantage should increase as the depth increases."},
    {5, "This table shows the selected player's various winning and losing streaks. If a tied hand (push) occurs, the current winning or losing streak is not terminated. Also, as a streak is in progress, the hands that it passes through are not incremented. For example, if a player wins three hands in a row and then loses the fourth hand, only the hand number three win streak counter will be incremented. The hand one and hand two counters will not be incremented."},
    {6, "The number of hands generated for each player for each first two cards vs. the dealer up card is shown."},
    {7, "The number of units won or lost  is shown for each player first two cards vs. the dealer up card."},
    {8, "The player advantage for each player for each first two cards vs. the dealer up card is shown."},
    {9, "The average number of units bet is shown for each player first two cards vs. the dealer up card."},
    {10, "The total of units bet is shown for each player first two cards vs. the dealer up card is shown."},
    {11, "The percentage of all hands dealt is shown for each player first two cards vs. the dealer up card."},
    {12, "Here, results are grouped by True Count at the start of the hand. The hands won, lost, tied and total hands played are provided for each TC.  IBA is advantage related to the Initial Bet (before double downs,) and TBA is Total Bet Advantage. Std. Err. and Variance are also provided."},
    {13, "Here, results are grouped by Running Count at the start of the hand. The hands won, lost, tied and total hands played are provided for each TC.  IBA is advantage related to the Initial Bet (before double downs,) and TBA is Total Bet Advantage. Std. Err. and Variance are also provided."},
    {14, "This table shows win, loss and tie percentages grouped by True Count at the start of the hand. The total amount bet, and average total and initial bets are also provided. The average bet should increase at higher TC's when using an effective system. The Distribution Percentages show the percentage of hands played by type at each count."},
    {15, "This table shows win, loss and tie percentages grouped by Running Count at the start of the hand. The total amount bet, and average total and initial bets are also provided. The Distribution Percentages show the percentage of hands played by type at each count."},
    {16, "This table shows the maximum negative excursions your bankroll reaches during the sim. The bankroll deltas reflect how far your bankroll dips from your previous units high win."},
    {17, "Here, Bonuses and streaks are summarized. The counts for a bonus are only shown if the appropriate bonus feature is turned on. The longest streaks are also provided."},
    {24, "This table shows the number of times that you have experienced a winning or losing streak of a number of units per hour. That is, a 4,000 in the 0 row would indicate that 4,000 times you neither won nor lost any money in an hour of play. The cumulative stats indicate the percentage of time that you have made at least the corresponding number of units per hour."},
    {25, "The dollars won per hour is shown for each player first two cards vs. the dealer up card is shown."},
    {26, "The units won per hand is shown for each player first two cards vs. the dealer up card is shown."},
    {27, "This table provides standard deviations by Hand, 100 hands, shoe and hour. True and normalized standard deviations are provided. The normalized numbers ignore the current betting levels and are used to calculate the optimal betting levels. The effects of cover betting have been removed from the normalized numbers."},
    {28, "This table provides variances by Hand, 100 hands, shoe and hour. True and normalized variances are provided. The normalized numbers ignore the current betting levels and are used to calculate the optimal betting levels. The effects of cover betting have been removed from the normalized numbers."},
    {30, "This is the same as the Streak Hands in a Row table, but in Hours. That is, a winning streak of five hours means that you have won anything in each of five consecutive hours."},
    {101, "One of two Floating Advantage tables. These tables provide data by True Count by section of the deck and are used to show the changes in the effects of True Count as you travel more deeply into the shoe. You can define the deck sections from the Setup Page of the Configuration."},
    {103, "Counting by Inference refers to the method of estimating the count of cards in face down hands. This table contains the average count of unseen hands to your right for the count and rules specified by hand length. Also provided are the distribution of such hands and the distribution of units bet."},
    {104, "Counting by Inference refers to the method of estimating the count of cards in face down hands. This table contains the average count of unseen hands to your right for the count and rules specified when exactly one card is drawn. Also provided are the distribution of such hands and the distribution of units bet."},
    {110, "By True Count, we see the Distributions of hands and amounts bet."},
    {111, "By Running Count, we see the Distributions of hands and amounts bet."},
    {112, "Here we see the amount bet, won, Win Rate and Total Bet Advantage for Insurance, Double Downs and Splits by True Count."},
    {113, "Here we see the amount bet, won, Win Rate and Total Bet Advantage for Insurance, Double Downs and Splits by Running Count. Units bet and won are provided. Advantage is Total Bet Advantage."},
    {121, "This table shows the results of bets grouped by bet size and is used to show the effectiveness of the betting strategy. The first four columns of data display the number of bets made, won, lost and tied.  Action is Total $ bet per hour and Win Rate is $ won per hour. IBA is advantage related to the Initial Bet (before double downs.)"},
    {122, "This table shows win, loss and tie percentages grouped by units bet. The distribution columns show the percentage of bets made at each level and the percentage of units bet at each level. Action is Total dollars bet per hour and Win Rate is dollars won per hour."},
    {126, "For all Bonuses, the number won, amount won and win rates are provided."},
    {127, "For the Custom Bonuses, the number won, the improvement in Initial Betting Advantage and Win Rate are provided."},
    {128, "These are miscellaneous counters."},
    {129, "For the Custom Side Bets, the number won, the Advantage and Win Rate are provided for each True Count."},
    {200, "The portion of hands won for each player for each first two cards vs. the dealer up card is shown."},
    {201, "The portion of hands lost for each player for each first two cards vs. the dealer up card is shown."},
    {202, "The portion of hands pushed for each player for each first two cards vs. the dealer up card is shown."},
    {203, "The portion of hands won (excluding pushes) for each player for each first two cards vs. the dealer up card is shown."},
    {204, "The portion of hands lost (excluding pushes) for each player for each first two cards vs. the dealer up card is shown."},
};

// {copy, source}: made after every own text is in place.
constexpr std::pair<int, int> kCopies[] = {
    {102, 101}, {116, 112}, {117, 113}, {18, 12}, {19, 13}, {20, 110}, {21, 111}, {22, 3}, {23, 4},
};

} // namespace

// The list is a function-local static, so it is built on the first call and is ready even for a
// caller that runs while globals are still being set up. It is const and never grows, which is why
// the pointers the two Find functions return into it stay good for the rest of the run.
const std::vector<TableEntry>& TableCatalogue()
{
    // The type numbers are not positions: they run from 0 to 204 with gaps, such as 29 and
    // everything from 31 to 100, so an entry has to be searched for and not indexed. Entry 0 has a
    // tool name but no popup, and entry 17 has neither, so it can be found by number only. Numbers
    // and tool names must each stay unique, because both searches stop at the first match and a
    // second entry with the same value would never be returned.
    static const std::vector<TableEntry> catalogue = {
        {0, "Summary Chart", nullptr, false},
        {1, "Hand Types Won/Lost", WL, false},
        {2, "Hand Types Percentages", PC, false},
        {3, "Hand Depth Won/Lost", WL, true},
        {4, "Hand Depth Percentages", PC, true},
        {5, "Hands in a Row", SK, true},
        {6, "Number Dealt", DL, true},
        {7, "Units Won/Lost", DL, true},
        {8, "Advantage", DL, true},
        {9, "Average Bet", DL, true},
        {10, "Total Bet", DL, true},
        {11, "Percentage of Dealt Hands", DL, true},
        {12, "True Count Won/Lost", WL, false},
        {13, "Running Count Won/Lost", WL, true},
        {14, "True Count Percentages", PC, false},
        {15, "Running Count Percentages", PC, true},
        {16, "Bankroll Excursions", SK, true},
        {17, nullptr, nullptr, false},
        {18, "True Count Cumulative", CU, false},
        {19, "Running Count Cumulative", CU, true},
        {20, "True Count Cum. Distributions", CU, false},
        {21, "Running Count Cum. Distributions", CU, true},
        {22, "Hand Depth Cumulative", CU, true},
        {23, "Depth Cum. Percentages", CU, true},
        {24, "Units per Hour", SK, true},
        {25, "Win Rate", DL, true},
        {26, "Won/Lost per Hand", DL, true},
        {27, "Standard Deviations", WL, false},
        {28, "Variances", WL, false},
        {30, "Hours in a Row", SK, true},
        {101, "Floating Advantage", WL, true},
        {102, "Floating Advantage Percentages", PC, true},
        {103, "Counting by Inference/Hand Length", WL, true},
        {104, "Counting by Inference/Draw", WL, true},
        {110, "True Count Distributions", PC, false},
        {111, "Running Count Distributions", PC, true},
        {112, "True Count Contributions", WL, false},
        {113, "Running Count Contributions", WL, true},
        {116, "True Count Cum. Contributions", CU, false},
        {117, "Running Count Cum. Contributions", CU, true},
        {121, "Units Bet Won Lost", WL, true},
        {122, "Units Bet Percentages", PC, true},
        {126, "Bonuses", WL, false},
        {127, "Custom Bonuses", WL, false},
        {128, "Session Data", SK, true},
        {129, "Custom Side Bets", WL, false},
        {130, "Miscellaneous Stats", SK, false},
        {200, "Hands Won", DL, true},
        {201, "Hands Lost", DL, true},
        {202, "Hands Pushed", DL, true},
        {203, "Won (excluding pushes)", DL, true},
        {204, "Lost (excluding pushes)", DL, true},
    };
    return catalogue;
}

// Scans the list from the top, which is cheap for some fifty entries. Type 20 gives the entry of
// "True Count Cum. Distributions", while 29 matches nothing and gives null, so a caller that
// cannot vouch for its number has to test the result.
const TableEntry* FindTableType(int type)
{
    // The loop variable must remain a reference: the function returns its address, and the address
    // of a copy would dangle as soon as the loop moved on.
    for (const TableEntry& e : TableCatalogue())
        if (e.type == type)
            return &e;
    return nullptr;
}

// Matches the whole name exactly, with case, spaces and full stops counting. "Units Bet Won Lost"
// finds type 121, but "Units Bet Won/Lost" finds nothing, so a name changed in the catalogue has
// to change in the popup lists too.
const TableEntry* FindTableTool(std::string_view tool)
{
    // The null test inside has to stand before the comparison: entry 17 has no tool name, and
    // comparing a string_view with a null character pointer is undefined behaviour.
    for (const TableEntry& e : TableCatalogue())
        if (e.tool && tool == e.tool)
            return &e;
    // An empty name ends here as well, since no entry has an empty tool name.
    return nullptr;
}

// Built on first use and kept like the catalogue, so a caller may hold the reference but cannot
// alter the list.
const std::vector<TablePopup>& TablePopups()
{
    // The first field is the popup's key, the same constant its catalogue entries carry, and the
    // last is the list of its tool names in an order of its own, not by type number. Every name
    // with a popup in the catalogue appears once, under that popup. "Reverse" at the end of the
    // cumulative list is the exception the other way round: the catalogue has no such tool, so
    // FindTableTool returns null for it, and code that walks these names must allow for that.
    static const std::vector<TablePopup> popups = {
        {WL, "Counts", "Won/Lost Tables", "Won/Lost", "Won/Lost Charts", "Won/Lost Tables",
         {"True Count Won/Lost", "Running Count Won/Lost", "True Count Contributions",
          "Running Count Contributions", "Hand Depth Won/Lost", "Hand Types Won/Lost", "Units Bet Won Lost",
          "Floating Advantage", "Counting by Inference/Hand Length", "Counting by Inference/Draw",
          "Standard Deviations", "Variances", "Bonuses", "Custom Bonuses", "Custom Side Bets"}},
        {PC, "Percent", "Percentage Tables", "Percents", "Percentage Charts", "Percentage Tables",
         {"True Count Percentages", "Running Count Percentages", "True Count Distributions",
          "Running Count Distributions", "Hand Depth Percentages", "Hand Types Percentages",
          "Units Bet Percentages", "Floating Advantage Percentages"}},
        {DL, "Dealt", "Dealt Hands", "Hands", "Dealt Hands", "Dealt Hands Tables",
         {"Number Dealt", "Units Won/Lost", "Advantage", "Average Bet", "Total Bet", "Percentage of Dealt Hands",
          "Win Rate", "Won/Lost per Hand", "Hands Won", "Hands Lost", "Hands Pushed", "Won (excluding pushes)",
          "Lost (excluding pushes)"}},
        {SK, "Streaks", "Streaks", "Misc.", "Streaks", "Miscellaneous Tables",
         {"Session Data", "Hands in a Row", "Hours in a Row", "Units per Hour", "Bankroll Excursions",
          "Miscellaneous Stats"}},
        {CU, "Cumulative", "Cumulative Tables", "Cum.", "Cumulative Charts", "Cumulative Tables",
         {"True Count Cumulative", "Running Count Cumulative", "True Count Cum. Distributions",
          "Running Count Cum. Distributions", "True Count Cum. Contributions", "Running Count Cum. Contributions",
          "Hand Depth Cumulative", "Depth Cum. Percentages", "Reverse"}},
    };
    return popups;
}

// A tool's name serves as its tip unless the switch handles its type. "True Count Won/Lost" is
// type 12, reaches the default and comes back unchanged, while "Hand Types Won/Lost" is type 1 and
// gives an empty string. The switch works on type numbers, so renaming a tool in the catalogue
// leaves its case in force.
std::string TableToolTip(std::string_view tool)
{
    const TableEntry* e = FindTableTool(tool);
    // A name without an entry gives null, so the type may be read only inside this test.
    if (e) {
        switch (e->type) {
        // An empty string here belongs to a known tool. It does not mean that the name was not
        // found, because an unknown name is returned as it came.
        case 1: case 2: case 102: case 103: case 104: case 110: case 111: case 112: case 113: case 127:
            return {};
        case 122:
            return "Units BetPercentages";
        default:
            break;
        }
    }
    // Reached in two ways: by a known tool whose type has no case of its own, and by a name the
    // catalogue lacks, such as "Reverse". The view is copied into a string, so the result does not
    // depend on how long the caller's text lives.
    return std::string(tool);
}

// Returns an array in which the table type is the index, so the text of type 12 is at position 12
// and no search is needed. Positions that no list fills hold an empty string; that goes for the
// unused numbers and also for type 130, which is in the catalogue but has no description. The
// array is built and returned by value, so a caller that needs the texts often does better to keep
// the result.
std::array<std::string, kHelpTextCount> StatsHelpTexts()
{
    // The strings start out empty, which is what a type without a text is left with.
    std::array<std::string, kHelpTextCount> texts;
    // The index is not checked, so kHelpTextCount has to be larger than the highest type in the
    // list, now 204. A description added for a higher type needs a larger count first, or this
    // would write past the end of the array.
    for (const auto& [type, text] : kOwnTexts)
        texts[type] = text;
    // This loop has to follow the first, or it would copy strings that are still empty: type 18
    // takes the text of 12, and 116 that of 112. Each source is a type with a text of its own and
    // never another copy, so the order of the pairs does not matter. A pair whose source is itself
    // a copy would have to stand after the pair that fills it.
    for (const auto& [copy, source] : kCopies)
        texts[copy] = texts[source];
    return texts;
}

} // namespace kel
