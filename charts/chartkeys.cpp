/*
 * Holds the fixed tables behind the charts window's tool bar, and small lookups on chart keys. A
 * drop-down's band string is what ties it to its chart tools: the tools whose band equals it
 * belong to it. The name of a chart tool is also the key that BuildCountChart and
 * BuildDepthStreakChart compare literally, so a key respelled here must be respelled there too.
 */
#include "charts/chartkeys.h"

#include <algorithm>

namespace kel {

// The bands come in the same order as the groups in ChartKeyTools. "GBar" has no entry here,
// because the summary chart is not opened through a drop-down.
const std::vector<ChartBandTool>& ChartBandTools()
{
    // Built once, on the first call, so the returned reference stays valid until the program ends.
    static const std::vector<ChartBandTool> tools = {
        {"Won/Lost Charts", "Won/Lost Charts", "Won/Lost"},
        {"Percentage Charts", "Percentage Charts", "Percent"},
        {"Dealt Hands", "Dealt Hands", "Dealt"},
        {"Distribution Charts", "Distribution Charts", "Distribution"},
        {"Bet Charts", "Bet Charts", "Bets"},
        {"Cumulative Charts", "Cummulative Charts", "Cumulative"},
        {"Multi-Player Charts", "Multi-Player Charts", "MP"},
        {"Hand Types", "Hand Types", "Hands"},
        {"Streaks", "Streaks", "Streaks"},
    };
    return tools;
}

// Names must match the builders character for character: "Running CountPercentages" has no space
// before "Percentages" there either, while its caption does. Captions may be reworded freely,
// except that ChartToolTip derives most tooltips from them.
const std::vector<ChartKeyTool>& ChartKeyTools()
{
    // The fourth field is left out except for "Bet Size", so the others take hidden = false from
    // the struct.
    static const std::vector<ChartKeyTool> tools = {
        {"GBar", "Summary Chart", "&Summary Chart"},
        {"Won/Lost", "True Count Won/Lost", "True Count Won/Lost"},
        {"Won/Lost", "Running Count Won/Lost", "Running Count Won/Lost"},
        {"Won/Lost", "Hand Depth Won/Lost", "Hand Depth Won/Lost"},
        {"Won/Lost", "Floating Advantage", "Floating Advantage"},
        {"Percent", "True Count Percentages", "True Count Percentages"},
        {"Percent", "Running CountPercentages", "Running Count Percentages"},
        {"Percent", "Hand Depth Percentages", "Hand Depth Percentages"},
        {"Percent", "Units Bet Percentages", "Units Bet Percentages"},
        {"Dealt", "Number Dealt", "Number Dealt"},
        {"Dealt", "Units Won/Lost", "Units Won/Lost"},
        {"Dealt", "Advantage", "Advantage"},
        {"Dealt", "Average Bet", "Average Bet"},
        {"Dealt", "Total Bet", "Total Bet"},
        {"Dealt", "Percentage of Dealt Hands", "Percentage of Dealt Hands"},
        {"Dealt", "Win Rate", "Win Rate"},
        {"Dealt", "Won/Lost per Hand", "Won/Lost per Hand"},
        {"Distribution", "True Count Distribution", "True Count Distribution"},
        {"Distribution", "Running Count Distribution", "Running Count Distribution"},
        {"Distribution", "Hand Depth Distribution", "Hand Depth Distribution"},
        {"Bets", "True Count Betting", "True Count Betting"},
        {"Bets", "Running Count Betting", "Running Count Betting"},
        {"Bets", "Hand Depth Betting", "Hand Depth Betting"},
        {"Bets", "Bet Size", "Bet Size", true},
        {"Cumulative", "True Count Cumulative", "True Count Cummulative"},
        {"Cumulative", "Running Count Cumulative", "Running Count Cummulative"},
        {"Cumulative", "Hand Depth Cumulative", "Hand Depth Cummulative"},
        {"MP", "MP Spread vs. Advantage", "MP Spread vs. Advantage"},
        {"MP", "MP True Count Advantage", "MP True Count Advantage"},
        {"MP", "MP Running Count Advantage", "MP Running Count Advantage"},
        {"MP", "MP Hand Depth", "MP Hand Depth Advantage"},
        {"MP", "MP True Count Win Rate", "MP True Count Win Rate"},
        {"MP", "MP Running Count Win Rate", "MP Running Count Win Rate"},
        {"MP", "MP Hand Depth Win Rate", "MP Hand Depth Win Rate"},
        {"MP", "MP Hand Types", "MP Hand Types"},
        {"MP", "MP True Count BJ Rate", "MP True Count BJ Rate"},
        {"MP", "MP Running Count BJ Rate", "MP Running Count BJ Rate"},
        {"Hands", "Hand Types W/L/T", "Hand Types (Hands)"},
        {"Hands", "Hand Types Units", "Hand Types (Units)"},
        {"Streaks", "Hands in a Row", "Hands in a Row"},
        {"Streaks", "Hours in a Row", "Hours in a Row"},
        {"Streaks", "Units per Hour", "Units per Hour"},
    };
    return tools;
}

// The exceptions are tested by name first; any other tool falls through to its caption.
std::string ChartToolTip(const std::string& name, const std::string& caption)
{
    // These three tools answer with their key: "Hand Types W/L/T" is returned instead of its
    // caption "Hand Types (Hands)".
    if (name == "MP Hand Depth" || name == "Hand Types W/L/T" || name == "Hand Types Units")
        return name;
    // This name is not in ChartKeyTools; the caption passed with it is ignored.
    if (name == "printsetup")
        return "Print Setup";
    if (name == "Units Bet Percentages")
        return "Units BetPercentages";
    // Work on a copy, since the caption is const. Every "&" goes, not just the first: "&Summary
    // Chart" becomes "Summary Chart".
    std::string tip = caption;
    tip.erase(std::remove(tip.begin(), tip.end(), '&'), tip.end());
    return tip;
}

// An exact, case-sensitive match; an empty or unknown key gives false.
bool IsDealtHandKey(const std::string& key)
{
    // The same eight names as the "Dealt" band in ChartKeyTools. The list is separate, so a tool
    // added to that band must be added here as well to get its subtitle.
    static const char* const keys[] = {"Win Rate",    "Won/Lost per Hand", "Number Dealt",
                                       "Units Won/Lost", "Advantage",      "Average Bet",
                                       "Total Bet",   "Percentage of Dealt Hands"};
    // k converts nothing: std::string compares its text with the C string, not the pointers.
    return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return key == k; });
}

std::string ChartSubtitleOf(const std::string& key)
{
    return IsDealtHandKey(key) ? "Dealt Hands" : std::string();
}

} // namespace kel
