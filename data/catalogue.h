#pragma once
// The catalogue of the strategies that ship with the program: the included playing strategies
// with their groups, in the order the strategy trees list them, and the built-in betting
// strategies with their folders and captions. The strategy trees list these entries whether or
// not their files are present; the data generator (tools/) writes the files from the same list.
#include <span>
#include <string_view>

namespace kel::catalogue {

struct PlayingStrategyEntry {
    int number;
    std::string_view group;      // the group node's key and text
    std::string_view text;       // the node's text in the configurator
    std::string_view attachText; // the node's text in the attach window
};

// 30 strategies in 10 groups, groups and entries in the configurator's order.
std::span<const PlayingStrategyEntry> PlayingStrategies();
// The group titles in order of first appearance.
std::span<const std::string_view> PlayingGroups();
// The entry of an included strategy number, or nullptr.
const PlayingStrategyEntry* FindPlayingStrategy(int number);

struct BettingStrategyEntry {
    int number;
    std::string_view folder;
    std::string_view caption;
};

// The eight built-in betting strategies 30000..30007 in the order they are listed.
std::span<const BettingStrategyEntry> BettingStrategies();

} // namespace kel::catalogue
