/*
 * Checks the table catalogue, the popups that list its tools, the help texts and the tool tips
 * against each other and against fixed texts. The table type is the shared key: an entry ties it
 * to a tool and a popup, the help texts are indexed by it, and a menu tag is turned back into it.
 * A new table therefore changes the counts expected here as well as the lists themselves.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "stats/window/catalogue.h"
#include "stats/window/commands.h"

using namespace kel;

TEST(TableCatalogue, EveryTypeOnceAndEveryToolInItsBand)
{
    const auto& cat = TableCatalogue();
    EXPECT_EQ(cat.size(), 52u);
    std::set<int> types;
    std::set<std::string> tools;
    for (const TableEntry& e : cat) {
        // insert().second is false when the value is already in the set, so a type filed twice
        // fails here and is printed.
        EXPECT_TRUE(types.insert(e.type).second) << e.type;
        if (e.tool) {
            EXPECT_TRUE(tools.insert(e.tool).second) << e.tool;
            // Every table tool is read as a table tool by the dispatcher.
            EXPECT_EQ(ClassifyTool(e.tool), ToolKind::Table) << e.tool;
        }
    }
    // Each popup holds exactly the tools the catalogue files under it, in its own order.
    size_t listed = 0;
    for (const TablePopup& p : TablePopups()) {
        for (const std::string& t : p.tools) {
            // "Reverse" stands among the table tools of a popup, but the dispatcher treats it as a
            // command.
            if (t == "Reverse")
                continue;
            const TableEntry* e = FindTableTool(t);
            ASSERT_NE(e, nullptr) << t;
            EXPECT_STREQ(e->popup, p.band) << t;
            ++listed;
        }
    }
    // The loop shows that what the popups list is in the catalogue; the count looks the other way.
    // Of 52 entries two stand in no popup, so a table left out of its popup brings the count below
    // 50.
    EXPECT_EQ(listed, 50u); // all but the Summary and type 17
    EXPECT_EQ(TablePopups().back().tools.back(), "Reverse");
    EXPECT_EQ(FindTableType(17)->tool, nullptr);
}

// The captions the menus and the toolbar show are words with spaces between them.
TEST(TableCatalogue, PopupCaptions)
{
    // True where a small letter is followed directly by a capital: "BetPercentages" is caught at
    // "tP", while "Won/Lost" passes because of the slash. An empty text ends the loop at c[0],
    // before c[1] is read.
    auto runTogether = [](const char* text) {
        for (const char* c = text; c[0] && c[1]; ++c)
            if (std::islower(static_cast<unsigned char>(c[0])) && std::isupper(static_cast<unsigned char>(c[1])))
                return true;
        return false;
    };
    for (const TablePopup& p : TablePopups())
        for (const char* caption : {p.caption, p.barCaption, p.menuCaption})
            EXPECT_FALSE(runTogether(caption)) << caption;
    EXPECT_STREQ(TablePopups().back().menuCaption, "Cumulative Tables");
}

TEST(TableCatalogue, DescriptionsAndTags)
{
    auto texts = StatsHelpTexts();
    EXPECT_TRUE(texts[130].empty());
    EXPECT_EQ(texts[128], "These are miscellaneous counters.");
    EXPECT_EQ(texts[17].rfind("Here, Bonuses and streaks are summarized.", 0), 0u);
    EXPECT_NE(texts[0].find("\"Wonging.\""), std::string::npos);
    EXPECT_NE(texts[7].find("won or lost  is"), std::string::npos); // stored as written
    // These types share the description of another table, for example 20 (cumulative true count
    // distributions) that of 110. The source is checked first, since two empty texts would also be
    // equal.
    for (auto [copy, source] : {std::pair{18, 12}, {19, 13}, {20, 110}, {21, 111}, {22, 3}, {23, 4},
                                {116, 112}, {117, 113}, {102, 101}}) {
        EXPECT_FALSE(texts[source].empty()) << source;
        EXPECT_EQ(texts[copy], texts[source]) << copy;
    }
    int filled = 0;
    for (const auto& t : texts)
        filled += !t.empty();
    EXPECT_EQ(filled, 51); // every type but 130

    // The Summary's tag and a plain 0 both lead to type 0; 129 comes back unchanged.
    EXPECT_EQ(TableTypeOfTag(kSummaryTag), 0);
    EXPECT_EQ(TableTypeOfTag(0), 0);
    EXPECT_EQ(TableTypeOfTag(129), 129);

    struct Tip {
        const char* tool;
        const char* tip;
    };
    // A tip is a text of its own, not a copy of the tool's name: it may be empty or spelled
    // differently.
    for (Tip t : {Tip{"True Count Won/Lost", "True Count Won/Lost"}, Tip{"Hand Types Won/Lost", ""},
                  Tip{"Custom Bonuses", ""}, Tip{"Units Bet Percentages", "Units BetPercentages"},
                  Tip{"Floating Advantage Percentages", ""}})
        EXPECT_EQ(TableToolTip(t.tool), t.tip) << t.tool;
}
