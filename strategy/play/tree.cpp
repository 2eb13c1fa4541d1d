#include "strategy/play/tree.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "data/catalogue.h"
#include "records/inference.h"
#include "records/strategy.h"
#include "records/strategyfile.h"
#include "strategy/play/library.h"

namespace kel::play {

namespace {

// Builds a node list whose keys stay unique: a node whose key is already present is left out,
// as the tree control refuses it.
class Builder {
public:
    bool add(TreeNode n)
    {
        if (!keys_.insert(n.key).second)
            return false;
        nodes_.push_back(std::move(n));
        return true;
    }
    void group(const std::string& key, const std::string& text, const std::string& parent, bool expanded = false,
               bool sorted = false)
    {
        add({key, text, parent, kGroupPicture, kSelectedPicture, expanded, sorted});
    }
    void strategy(const std::string& key, const std::string& text, const std::string& parent)
    {
        add({key, text, parent, kStrategyPicture, kSelectedPicture, false, false});
    }
    TreeNode* find(const std::string& key)
    {
        for (TreeNode& n : nodes_)
            if (n.key == key)
                return &n;
        return nullptr;
    }
    std::vector<TreeNode> take() { return std::move(nodes_); }

private:
    std::vector<TreeNode> nodes_;
    std::set<std::string> keys_;
};

TreeNode Root(bool sorted)
{
    return {kRootKey, kRootKey, "", kGroupPicture, kNoPicture, false, sorted};
}

std::optional<StrategyRecord> ReadRecord1(const StrategyFileEntry& e)
{
    StrategyRecord rec;
    if (!ReadRecord(e.path, 1, rec))
        return std::nullopt;
    return rec;
}

std::optional<InferenceRecord> ReadInference(const StrategyFileEntry& e)
{
    InferenceRecord rec;
    if (!ReadRecord(e.path, 1, rec))
        return std::nullopt;
    return rec;
}

bool UserNumber(int n) { return n >= kFirstUserStrategy && n <= kLastUserStrategy; }

// A user strategy whose file holds no whole strategy (emptied or cut short) has no name to show:
// it is shown by its file name, so the user can find it and delete it.
std::string UnreadableText(const StrategyFileEntry& e)
{
    return e.fileName + " (cannot be read)";
}

void AddCatalogueGroup(Builder& b, std::string_view group, const std::string& parent, bool attachTexts)
{
    b.group(std::string(group), std::string(group), parent);
    for (const auto& e : catalogue::PlayingStrategies())
        if (e.group == group)
            b.strategy(std::to_string(e.number), std::string(attachTexts ? e.attachText : e.text), std::string(group));
}

} // namespace

std::vector<TreeNode> ConfiguratorTree(const fs::path& folder, std::string_view currentCommand, bool showFiles)
{
    Builder b;
    b.add(Root(false));
    b.group(kMultiParameterKey, kMultiParameterText, kRootKey);
    b.group(kInferenceGroup, kInferenceGroup, kRootKey);
    b.group(kPrimaryGroup, kPrimaryGroup, kRootKey, true);
    if (currentCommand == "new")
        for (std::string_view g : catalogue::PlayingGroups())
            AddCatalogueGroup(b, g, kPrimaryGroup, false);
    b.group(kUserGroup, kUserGroup, kPrimaryGroup, currentCommand == "open", true);

    auto suffix = [showFiles](const StrategyFileEntry& e) { return showFiles ? " [" + e.fileName + "]" : std::string(); };
    for (const StrategyFileEntry& e : ListStrategyFiles(folder, StrategyFileKind::Playing)) {
        if (!UserNumber(e.number))
            continue;
        if (!CheckStrategyFile(folder, e.number)) {
            b.strategy(e.numberText, UnreadableText(e), kUserGroup);
            continue;
        }
        const std::optional<StrategyRecord> rec = ReadRecord1(e);
        if (!rec)
            continue;
        b.strategy(e.numberText, rec->StrategyName() + suffix(e),
                   rec->MultiParameter() != 0 ? kMultiParameterKey : kUserGroup);
    }
    for (const StrategyFileEntry& e : ListStrategyFiles(folder, StrategyFileKind::Inference)) {
        if (e.number < kFirstUserStrategy || IsHighIncludedStrategy(e.number))
            continue;
        // The shipped inference strategy is a base for new strategies, never one to open and change.
        if (IsIncludedInferenceStrategy(e.number) && currentCommand != "new")
            continue;
        if (!CheckInferenceFile(folder, e.number)) {
            b.strategy("-" + e.numberText, UnreadableText(e), kInferenceGroup);
            continue;
        }
        const std::optional<InferenceRecord> rec = ReadInference(e);
        if (!rec)
            continue;
        b.strategy("-" + e.numberText, rec->InferenceName() + suffix(e), kInferenceGroup);
    }
    TreeNode* root = b.find(kRootKey);
    root->expanded = true;
    root->sorted = true;
    return b.take();
}

std::vector<TreeNode> AttachTree(const fs::path& folder, AttachMode mode, bool componentPick)
{
    Builder b;
    b.add(Root(true));
    if (mode == AttachMode::SideCount) {
        b.group(kAttachMultiParameterGroup, kAttachMultiParameterGroup, kRootKey, true);
        for (const StrategyFileEntry& e : ListStrategyFiles(folder, StrategyFileKind::Playing)) {
            if (!UserNumber(e.number))
                continue;
            const std::optional<StrategyRecord> rec = ReadRecord1(e);
            if (!rec || rec->MultiParameter() == 0)
                continue;
            b.strategy(e.numberText, CheckStrategyFile(folder, e.number) ? rec->StrategyName() : UnreadableText(e),
                       kAttachMultiParameterGroup);
        }
    } else if (mode == AttachMode::Inference) {
        b.group(kInferenceGroup, kInferenceGroup, kRootKey, true);
        for (const StrategyFileEntry& e : ListStrategyFiles(folder, StrategyFileKind::Inference)) {
            if (!CheckInferenceFile(folder, e.number)) {
                b.strategy(e.numberText, UnreadableText(e), kInferenceGroup);
                continue;
            }
            if (const std::optional<InferenceRecord> rec = ReadInference(e))
                b.strategy(e.numberText, rec->InferenceName(), kInferenceGroup);
        }
    } else {
        // The catalogue's groups with the fourth and fifth swapped.
        const auto groups = catalogue::PlayingGroups();
        const std::array<size_t, 10> order{0, 1, 2, 4, 3, 5, 6, 7, 8, 9};
        for (size_t i : order)
            if (i < groups.size())
                AddCatalogueGroup(b, groups[i], kRootKey, true);
        b.group(kUserGroup, kUserGroup, kRootKey, false, true);
        if (!componentPick)
            b.group(kMultiDepthGroup, kMultiDepthGroup, kRootKey, false, true);
        for (const StrategyFileEntry& e : ListStrategyFiles(folder, StrategyFileKind::Playing)) {
            const bool user = UserNumber(e.number);
            const bool multiDepth = !componentPick && e.number >= kFirstMultiDepthStrategy;
            if (!user && !multiDepth)
                continue;
            if (!CheckStrategyFile(folder, e.number)) {
                b.strategy(e.numberText, UnreadableText(e), user ? kUserGroup : kMultiDepthGroup);
                continue;
            }
            const std::optional<StrategyRecord> rec = ReadRecord1(e);
            if (!rec || (user && rec->MultiParameter() == -1))
                continue;
            // The included strategies numbered above 30000 keep their catalogue node.
            b.strategy(e.numberText, rec->StrategyName(), user ? kUserGroup : kMultiDepthGroup);
        }
    }
    b.find(kRootKey)->expanded = true;
    return b.take();
}

std::vector<int> ShownChildren(const std::vector<TreeNode>& nodes, int parent)
{
    const std::string parentKey = parent < 0 ? std::string() : nodes[static_cast<size_t>(parent)].key;
    std::vector<int> out;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent == parentKey && (parent >= 0 || nodes[i].parent.empty()))
            out.push_back(static_cast<int>(i));
    if (parent >= 0 && nodes[static_cast<size_t>(parent)].sorted)
        std::stable_sort(out.begin(), out.end(), [&nodes](int a, int b) {
            return ToLowerAscii(nodes[static_cast<size_t>(a)].text) < ToLowerAscii(nodes[static_cast<size_t>(b)].text);
        });
    return out;
}

int AttachInitialNode(const std::vector<TreeNode>& nodes, AttachMode mode, std::string_view key)
{
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].key == key)
            return static_cast<int>(i);
    if (mode == AttachMode::Normal && nodes.size() >= 3)
        return 2;
    return -1;
}

int SettleOnStrategy(const std::vector<TreeNode>& nodes, int clicked)
{
    int n = clicked;
    // Each step goes one level down, so the walk ends within the depth of the tree.
    for (size_t guard = 0; n >= 0 && guard <= nodes.size(); ++guard) {
        if (StrategyKey(nodes[static_cast<size_t>(n)].key))
            return n;
        const std::vector<int> children = ShownChildren(nodes, n);
        if (!children.empty())
            n = children.front();
        else
            n = nodes.size() >= 3 ? 2 : -1;
    }
    return -1;
}

} // namespace kel::play
