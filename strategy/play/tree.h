#pragma once
// The contents of the two playing-strategy trees, without a tree control: the configurator's tree
// (included strategies as bases, user, multi-parameter and counting-by-inference strategies) and
// the attach window's tree in its three modes. The windows add the nodes in the order given.
//
// A node stands for a strategy exactly when its key is numeric (see StrategyKey).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel::play {

namespace fs = std::filesystem;

// Pictures of the tree's image list.
inline constexpr int kGroupPicture = 4;
inline constexpr int kStrategyPicture = 11;
inline constexpr int kSelectedPicture = 10;
inline constexpr int kNoPicture = -1;

struct TreeNode {
    std::string key;
    std::string text;
    std::string parent; // key of the parent; empty for the root
    int picture = kGroupPicture;
    int selectedPicture = kSelectedPicture;
    bool expanded = false;
    bool sorted = false; // children kept in ascending order of their texts

    bool operator==(const TreeNode&) const = default;
};

inline constexpr const char* kRootKey = "Playing Strategies";
inline constexpr const char* kMultiParameterKey = "Multi-Parameter Side Count Strategies";
inline constexpr const char* kMultiParameterText = "Multi-Parameter Side Counts";
inline constexpr const char* kInferenceGroup = "Counting by Inference Strategies";
inline constexpr const char* kPrimaryGroup = "Primary Counting Strategies";
inline constexpr const char* kUserGroup = "User Strategies";
inline constexpr const char* kAttachMultiParameterGroup = "Multi-Parameter Strategies";
inline constexpr const char* kMultiDepthGroup = "User Multi-Depth Strategies";

// The configurator's tree for its current command: "new" offers the catalogue of included
// strategies as bases; "open" expands the user strategies. `showFiles` adds " [file name]" to the
// user nodes. A strategy file that can't be read is left out.
std::vector<TreeNode> ConfiguratorTree(const fs::path& folder, std::string_view currentCommand, bool showFiles);

enum class AttachMode { Normal, SideCount, Inference };

// The attach window's tree. In normal mode `componentPick` (picking a component of a
// multi-strategy) leaves out the multi-depth strategies.
std::vector<TreeNode> AttachTree(const fs::path& folder, AttachMode mode, bool componentPick);

// Indexes of the children of node `parent` (-1: the root nodes) in the order the tree shows them:
// ascending by text, ignoring case, under a sorted node; in the order added elsewhere.
std::vector<int> ShownChildren(const std::vector<TreeNode>& nodes, int parent);

// Index of the node the attach window selects at first: the first node whose key is `key`; in
// normal mode without a match the third node (the composite basic strategy); -1 for none.
int AttachInitialNode(const std::vector<TreeNode>& nodes, AttachMode mode, std::string_view key);

// The node a click on node `clicked` settles on: a group hands on to its first child (again and
// again), a group without children to the third node of the tree. -1 when there is no such node.
int SettleOnStrategy(const std::vector<TreeNode>& nodes, int clicked);

} // namespace kel::play
