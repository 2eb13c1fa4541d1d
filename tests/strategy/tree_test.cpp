// The contents of the configurator's and the attach window's strategy trees.
#include "strategy/play/tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../records/recordlayout_testutil.h"
#include "base/recordfile.h"
#include "data/catalogue.h"
#include "records/inference.h"
#include "records/strategy.h"

namespace kel::play {
namespace {

namespace fs = std::filesystem;

// Fixture for the tree tests. Its helpers write real record files into the temporary folder dir,
// and the trees are then built from that folder, so a file's name (prefix and number) matters as
// much as the record inside it.
class Trees : public kel::testing::TempDirTest {
protected:
    // Writes a user strategy file holding a single record. The failed-write assertion only leaves
    // this helper, not the calling test, so a test would run on and fail later on a missing node.
    void Strategy(const std::string& file, const std::string& name, int16_t multiParameter = 0)
    {
        StrategyRecord rec;
        // The two leading blanks are deliberate: the expected node texts have none, so each test
        // using this helper also checks that the padding is gone from the displayed name.
        rec.setStrategyName("  " + name);
        rec.setMultiParameter(multiParameter);
        ASSERT_TRUE(WriteRecord(dir / file, 1, rec));
    }
    void Inference(const std::string& file, const std::string& name)
    {
        InferenceRecord rec;
        rec.setInferenceName(name);
        ASSERT_TRUE(WriteRecord(dir / file, 1, rec));
    }
};

// Returns the first node with the key, or nullptr. The pointer points into the vector passed in,
// so with a temporary tree it may only be used within the same full expression, as in
// Find(ConfiguratorTree(...), "105")->text.
const TreeNode* Find(const std::vector<TreeNode>& nodes, const std::string& key)
{
    for (const TreeNode& n : nodes)
        if (n.key == key)
            return &n;
    return nullptr;
}

// (key, text) of the children of `parent` in the order added.
std::vector<std::pair<std::string, std::string>> Children(const std::vector<TreeNode>& nodes, const std::string& parent)
{
    // Collects nodes in vector order, which is the order they were added. Where a parent is marked
    // sorted, the order on screen can differ; ShownChildren gives that one.
    std::vector<std::pair<std::string, std::string>> out;
    for (const TreeNode& n : nodes)
        if (n.parent == parent)
            out.emplace_back(n.key, n.text);
    return out;
}

// The catalogue's entries of one group as (key, text).
std::vector<std::pair<std::string, std::string>> CatalogueGroup(std::string_view group, bool attach)
{
    // Builds the expectation straight from the catalogue: the key is the strategy number in
    // decimal, and the text is the longer attachText for the attach window. Number 30114, for
    // instance, reads "Average Player" in the configurator and "Average Player Strategy" when
    // attaching.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : catalogue::PlayingStrategies())
        if (e.group == group)
            out.emplace_back(std::to_string(e.number), std::string(attach ? e.attachText : e.text));
    return out;
}

TEST_F(Trees, ConfiguratorOffersTheCatalogueOnlyAsBasesOfNewStrategies)
{
    // The folder is empty here, so every node comes from the fixed groups and the catalogue.
    const std::vector<TreeNode> nodes = ConfiguratorTree(dir, "new", false);
    // Root, three groups, the catalogue's ten groups with their thirty strategies, User Strategies.
    ASSERT_EQ(nodes.size(), 1u + 3u + 10u + 30u + 1u);
    // The root must be element 0: ShownChildren and SettleOnStrategy are given the index 0 to mean
    // the root.
    EXPECT_EQ(nodes[0], (TreeNode{kRootKey, kRootKey, "", kGroupPicture, kNoPicture, true, true}));
    // This pins the order of adding, with the multi-parameter group first; the shown order,
    // checked further down, puts the inference group first.
    EXPECT_EQ(Children(nodes, kRootKey),
              (std::vector<std::pair<std::string, std::string>>{{kMultiParameterKey, kMultiParameterText},
                                                                {kInferenceGroup, kInferenceGroup},
                                                                {kPrimaryGroup, kPrimaryGroup}}));
    // The primary group must hold the catalogue's groups in catalogue order, followed by the user
    // group, which is why the user group is appended after the loop.
    std::vector<std::pair<std::string, std::string>> expectedPrimary;
    for (std::string_view g : catalogue::PlayingGroups()) {
        expectedPrimary.emplace_back(std::string(g), std::string(g));
        EXPECT_EQ(Children(nodes, std::string(g)), CatalogueGroup(g, false)) << g;
        EXPECT_EQ(Find(nodes, std::string(g))->picture, kGroupPicture);
    }
    expectedPrimary.emplace_back(kUserGroup, kUserGroup);
    EXPECT_EQ(Children(nodes, kPrimaryGroup), expectedPrimary);
    EXPECT_TRUE(Find(nodes, kPrimaryGroup)->expanded);
    EXPECT_FALSE(Find(nodes, kUserGroup)->expanded);
    EXPECT_TRUE(Find(nodes, kUserGroup)->sorted);
    const TreeNode* average = Find(nodes, "30114");
    ASSERT_NE(average, nullptr);
    EXPECT_EQ(average->text, "Average Player");
    EXPECT_EQ(average->picture, kStrategyPicture);
    EXPECT_EQ(average->selectedPicture, kSelectedPicture);

    // The root's groups show in ascending order of their texts.
    std::vector<std::string> shown;
    for (int i : ShownChildren(nodes, 0))
        shown.push_back(nodes[static_cast<size_t>(i)].text);
    EXPECT_EQ(shown, (std::vector<std::string>{kInferenceGroup, kMultiParameterText, kPrimaryGroup}));

    // Any command but "new" leaves out the ten catalogue groups and their thirty strategies: 45 -
    // 40 = 5 nodes remain, namely the root, its three groups and the user group. Only "open"
    // expands the user group.
    for (const char* command : {"open", "Rules", ""}) {
        const std::vector<TreeNode> other = ConfiguratorTree(dir, command, false);
        EXPECT_EQ(other.size(), 5u) << command;
        EXPECT_EQ(Find(other, "30"), nullptr) << command;
        EXPECT_EQ(Find(other, kUserGroup)->expanded, std::string(command) == "open") << command;
    }
}

TEST_F(Trees, GroupTitlesNameCountFamilies)
{
    // Every group but the basic strategies and the maker's own sample holds one counting family.
    for (std::string_view g : catalogue::PlayingGroups())
        if (g != "Basic Strategies" && g != "Velmora") {
            EXPECT_TRUE(g.ends_with(" Counts")) << g;
        }
}

TEST_F(Trees, ConfiguratorListsUserFilesByRange)
{
    // The names straddle both ends of the user range: 100 and 19999 are listed, 99 and 20000 are
    // not. The lower-case name checks that the prefix is matched regardless of case.
    Strategy("RUZ99.dat", "Ninety-nine");
    Strategy("RUZ100.dat", "First");
    Strategy("ruz19999.dat", "Last");
    Strategy("RUZ20000.dat", "Twenty thousand");
    Strategy("RUZ20001.dat", "Multi-depth");
    // The flag -1 moves a strategy with a number in the user range out of the user group and into
    // the multi-parameter group.
    Strategy("RUZ150.dat", "Side counts", -1);
    Strategy("RUZ105.dat", "My Count");
    // Shares the number 105 with a strategy file. The configurator holds both in one tree, so
    // inference strategies get the negated number as key, here "-105" beside "105".
    Inference("usc105.dat", "Inference A");
    Inference("USC50.dat", "Fifty");
    Inference("USC30113.dat", "Included");
    Inference("USC30100.dat", "Shipped");

    const std::vector<TreeNode> nodes = ConfiguratorTree(dir, "open", true);
    // File 105 was written after 19999 yet is expected before it, so the list must not depend on
    // the order of creation. The bracketed file name keeps the spelling it has on disk.
    EXPECT_EQ(Children(nodes, kUserGroup),
              (std::vector<std::pair<std::string, std::string>>{
                  {"100", "First [RUZ100.dat]"}, {"105", "My Count [RUZ105.dat]"}, {"19999", "Last [ruz19999.dat]"}}));
    EXPECT_EQ(Children(nodes, kMultiParameterKey),
              (std::vector<std::pair<std::string, std::string>>{{"150", "Side counts [RUZ150.dat]"}}));
    EXPECT_EQ(Children(nodes, kInferenceGroup),
              (std::vector<std::pair<std::string, std::string>>{{"-105", "Inference A [usc105.dat]"}}));
    // Looks through the whole tree, not just one group, so an out-of-range file may not turn up
    // under another parent either.
    for (const char* absent : {"99", "20000", "20001", "-50", "-30113", "-30100"})
        EXPECT_EQ(Find(nodes, absent), nullptr) << absent;
    EXPECT_EQ(Find(ConfiguratorTree(dir, "open", false), "105")->text, "My Count");
    // The shipped inference strategy is offered only as the base of a new one.
    EXPECT_EQ(Children(ConfiguratorTree(dir, "new", false), kInferenceGroup),
              (std::vector<std::pair<std::string, std::string>>{{"-105", "Inference A"}, {"-30100", "Shipped"}}));
}

TEST_F(Trees, AttachTreeInItsThreeModes)
{
    Strategy("RUZ105.dat", "Mine");
    Strategy("RUZ150.dat", "Side counts", -1);
    Strategy("RUZ151.dat", "Flagged", 1); // listed as a user strategy: only -1 marks the side-count group
    Strategy("RUZ20001.dat", "Depths");
    Strategy("RUZ30112.dat", "Mimic Dealer Strategy"); // keeps its catalogue node
    Inference("USC50.dat", "Fifty");
    Inference("USC105.dat", "Inference A");

    const std::vector<TreeNode> normal = AttachTree(dir, AttachMode::Normal, false);
    const auto groups = catalogue::PlayingGroups();
    // Gathers only the keys of the root's children, in the order added.
    std::vector<std::string> added;
    for (const auto& [key, text] : Children(normal, kRootKey))
        added.push_back(key);
    // Index 4 comes before index 3: the attach tree does not add the groups in plain catalogue
    // order, so a simple loop over PlayingGroups would fail here.
    EXPECT_EQ(added, (std::vector<std::string>{std::string(groups[0]), std::string(groups[1]), std::string(groups[2]),
                                               std::string(groups[4]), std::string(groups[3]), std::string(groups[5]),
                                               std::string(groups[6]), std::string(groups[7]), std::string(groups[8]),
                                               std::string(groups[9]), kUserGroup, kMultiDepthGroup}));
    // The exact comparison also covers RUZ30112.dat: the file in the folder may neither add a
    // second node nor change the catalogue's text.
    for (std::string_view g : groups)
        EXPECT_EQ(Children(normal, std::string(g)), CatalogueGroup(g, true)) << g;
    EXPECT_EQ(Find(normal, "30114")->text, "Average Player Strategy");
    EXPECT_EQ(Find(normal, "30112")->parent, groups[0]);
    // Strategy 150, flagged -1, is missing here, while 151, flagged 1, stays and appears in the
    // side-count mode as well.
    EXPECT_EQ(Children(normal, kUserGroup),
              (std::vector<std::pair<std::string, std::string>>{{"105", "Mine"}, {"151", "Flagged"}}));
    EXPECT_EQ(Children(normal, kMultiDepthGroup), (std::vector<std::pair<std::string, std::string>>{{"20001", "Depths"}}));
    EXPECT_TRUE(normal[0].sorted);
    EXPECT_TRUE(normal[0].expanded);

    // With the last argument true, the multi-depth group goes together with its strategies,
    // although RUZ20001.dat is still in the folder.
    const std::vector<TreeNode> component = AttachTree(dir, AttachMode::Normal, true);
    EXPECT_EQ(Find(component, kMultiDepthGroup), nullptr);
    EXPECT_EQ(Find(component, "20001"), nullptr);

    const std::vector<TreeNode> side = AttachTree(dir, AttachMode::SideCount, false);
    // Any non-zero flag counts here.
    EXPECT_EQ(Children(side, kAttachMultiParameterGroup),
              (std::vector<std::pair<std::string, std::string>>{{"150", "Side counts"}, {"151", "Flagged"}}));
    // Two of the four nodes are the strategies, so the catalogue and the user groups add nothing
    // in this mode.
    EXPECT_EQ(side.size(), 4u);

    // Here the keys are the plain positive numbers, unlike the configurator's negated ones, and
    // number 50 is listed although the configurator leaves it out.
    const std::vector<TreeNode> inference = AttachTree(dir, AttachMode::Inference, false);
    EXPECT_EQ(Children(inference, kInferenceGroup),
              (std::vector<std::pair<std::string, std::string>>{{"50", "Fifty"}, {"105", "Inference A"}}));
    EXPECT_TRUE(Find(inference, kInferenceGroup)->expanded);
}

// A user strategy whose file was emptied, cut short or garbled has no name: both trees show it by its
// file name and say it cannot be read, so it can be found and deleted; a whole file keeps its name.
TEST_F(Trees, UnreadableUserStrategiesShowTheirFileName)
{
    Strategy("RUZ105.dat", "Mine");
    ASSERT_TRUE(WriteFileAtomic(dir / "RUZ111.dat", std::string()));
    ASSERT_TRUE(WriteFileAtomic(dir / "ruz112.dat", std::string(100, 'x')));
    Inference("USC105.dat", "Inference A");
    ASSERT_TRUE(WriteFileAtomic(dir / "USC120.dat", std::string()));

    for (bool showFiles : {false, true}) {
        SCOPED_TRACE(showFiles);
        const std::vector<TreeNode> nodes = ConfiguratorTree(dir, "open", showFiles);
        // Only readable strategies change with showFiles. An unreadable one already shows its file
        // name, so its text is the same in both passes.
        const std::string mine = showFiles ? "Mine [RUZ105.dat]" : "Mine";
        EXPECT_EQ(Children(nodes, kUserGroup),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"105", mine}, {"111", "RUZ111.dat (cannot be read)"}, {"112", "ruz112.dat (cannot be read)"}}));
        EXPECT_EQ(Find(nodes, "-120")->text, "USC120.dat (cannot be read)");
        EXPECT_EQ(Find(nodes, "-120")->parent, kInferenceGroup);
    }
    EXPECT_EQ(Children(AttachTree(dir, AttachMode::Normal, false), kUserGroup),
              (std::vector<std::pair<std::string, std::string>>{
                  {"105", "Mine"}, {"111", "RUZ111.dat (cannot be read)"}, {"112", "ruz112.dat (cannot be read)"}}));
    // Garbage of a whole record's length has no name either.
    ASSERT_TRUE(WriteFileAtomic(dir / "USC121.dat", std::string(InferenceRecord::kLength, '\x07')));
    // USC120.dat, emptied above, is still in the folder, so both unreadable files are expected
    // beside the good one.
    EXPECT_EQ(Children(AttachTree(dir, AttachMode::Inference, false), kInferenceGroup),
              (std::vector<std::pair<std::string, std::string>>{{"105", "Inference A"},
                                                                {"120", "USC120.dat (cannot be read)"},
                                                                {"121", "USC121.dat (cannot be read)"}}));

    // One field out of range, everything else intact: a side-count strategy and a multi-depth one are
    // listed by their file names too.
    StrategyRecord sideCount;
    sideCount.setStrategyName("Side");
    sideCount.setMultiParameter(-1);
    // The value 30000 alone makes the record unreadable, while the -1 flag set above stays intact
    // and still decides the group.
    sideCount.setPointValues(5, 30000);
    ASSERT_TRUE(WriteRecord(dir / "RUZ113.dat", 1, sideCount));
    StrategyRecord depths;
    depths.setStrategyName("Depths");
    depths.setDepthStartCards(1, 600);
    ASSERT_TRUE(WriteRecord(dir / "RUZ20002.dat", 1, depths));
    // The exact list shows that the emptied 111 and the garbled 112 do not appear in this mode;
    // 113 does.
    EXPECT_EQ(Children(AttachTree(dir, AttachMode::SideCount, false), kAttachMultiParameterGroup),
              (std::vector<std::pair<std::string, std::string>>{{"113", "RUZ113.dat (cannot be read)"}}));
    EXPECT_EQ(Children(AttachTree(dir, AttachMode::Normal, false), kMultiDepthGroup),
              (std::vector<std::pair<std::string, std::string>>{{"20002", "RUZ20002.dat (cannot be read)"}}));
}

TEST_F(Trees, AttachSelectionSettlesOnAStrategy)
{
    Strategy("RUZ120.dat", "Zed");
    Strategy("RUZ110.dat", "Alpha");
    const std::vector<TreeNode> nodes = AttachTree(dir, AttachMode::Normal, false);
    // Turns a key into a node's position. A missing key would give nodes.size(), which must not be
    // used as an index, so pass only keys known to be in the tree.
    auto index = [&nodes](const std::string& key) {
        return static_cast<int>(std::find_if(nodes.begin(), nodes.end(), [&](const TreeNode& n) { return n.key == key; }) -
                                nodes.begin());
    };
    // A wanted key that is in the tree is selected directly; an unknown one such as 777 ends at
    // the node with key "0".
    EXPECT_EQ(AttachInitialNode(nodes, AttachMode::Normal, "120"), index("120"));
    EXPECT_EQ(nodes[static_cast<size_t>(AttachInitialNode(nodes, AttachMode::Normal, "777"))].key, "0");
    // A group hands on to the first child it shows (sorted by text), the root through its first group.
    EXPECT_EQ(nodes[static_cast<size_t>(SettleOnStrategy(nodes, index(kUserGroup)))].key, "110");
    // Two steps down: from the root to the first group in shown order, then to that group's first
    // shown child. Only the parent is checked, not which strategy is picked.
    const int viaRoot = SettleOnStrategy(nodes, 0);
    EXPECT_EQ(nodes[static_cast<size_t>(viaRoot)].parent, "Advanced Point Counts");
    // An empty group falls back to the third node, the composite basic strategy.
    EXPECT_EQ(nodes[static_cast<size_t>(SettleOnStrategy(nodes, index(kMultiDepthGroup)))].key, "0");

    const std::vector<TreeNode> side = AttachTree(dir, AttachMode::SideCount, false);
    // Strategy 120 exists but carries no side-count flag, so this tree has nothing to select. The
    // result -1 is not an index, and callers must test for it before looking up a node.
    EXPECT_EQ(AttachInitialNode(side, AttachMode::SideCount, "120"), -1);
    EXPECT_EQ(SettleOnStrategy(side, 1), -1); // no strategies at all
}

} // namespace
} // namespace kel::play
