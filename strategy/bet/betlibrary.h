#pragma once
// The betting-strategy library without windows: the strategy tree over the built-in strategies
// and the sambet<n>.zr files of the data folder, the numbers new user strategies receive, and the
// file side of delete. The betting window's library page calls these.
//
// A tree node's key is the strategy number as its file name spells it (leading zeros kept); folder
// keys are words, so a node is a strategy exactly when its key is all digits.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "strategy/play/tree.h"

namespace kel::bet {

namespace fs = std::filesystem;

inline constexpr int16_t kFirstNewBetNo = 100;
inline constexpr int16_t kFirstBuiltInBetNo = 30000; // 30000 and up ship with the program

inline constexpr const char* kBetRootKey = "Betting Strategies";
inline constexpr const char* kStandardFolder = "Standard Strategies";
inline constexpr const char* kAdvancedFolder = "Advanced Strategies";
inline constexpr const char* kMultiDepthFolder = "User Multi-Depth Strategies";
inline constexpr const char* kUserFolder = "User Strategies";

// The numbers a listing shows: user files 17..26 (unless named "Strategy...") and 34..29999.
constexpr bool ListedNumber(long n) { return (n >= 17 && n <= 26) || (n >= 34 && n <= 29999); }

// What decides the tree: built-in folders with "new" or in attach mode, the multi-depth folder
// while `userStratTree` is set (expanded with "open"), file names after the captions.
struct BetTreeOptions {
    std::string currentCommand;
    bool attachMode = false;
    bool userStratTree = false;
    bool showFiles = false;
};
std::vector<play::TreeNode> BetTree(const fs::path& folder, const BetTreeOptions& options);

// The strategy number of a tree key; none for a folder key or a number beyond 16 bits.
std::optional<int16_t> BetKey(std::string_view key);

// The node attach mode selects: the first node, in the order the tree shows them, whose key is
// `number` in decimal; -1 when none.
int BetNodeOfNumber(const std::vector<play::TreeNode>& nodes, int number);

// Takes the number of a new user strategy after `lastBetNo` (0: none taken yet, the first is 100):
// numbers whose file exists are passed over, and the built-in numbers from 30000 on are never
// given out; when no number is left the call is refused and `lastBetNo` stays.
Status NextBetStrategyNo(const fs::path& folder, int16_t& lastBetNo);

// Deletes the user strategy file of a tree key ("sambet" + key + ".zr"). Built-in numbers and
// keys that are no strategy are refused; a file already gone is reported.
Status DeleteBetStrategy(const fs::path& folder, std::string_view key);

} // namespace kel::bet
