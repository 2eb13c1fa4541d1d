// Balloon help texts: every control the table lists has its sentence, looked up by owner group.
#include <gtest/gtest.h>

#include <set>

#include "ui/balloontexts.h"

namespace kel {
namespace {

// Every key of every group has a text of its own (the texts built on request included), except
// the Vantor window's "SSPanel2(4)", which shows none there.
TEST(BalloonTexts, EveryListedControlHasItsText)
{
    struct Group {
        BalloonGroup group;
        size_t keys;
    };
    BalloonContext ctx;
    ctx.statsTableHelp = [](int type) { return "Help of table " + std::to_string(type) + "."; };
    for (const Group& g : {Group{BalloonGroup::Setup, 267}, Group{BalloonGroup::Vantor, 28},
                           Group{BalloonGroup::Stats, 62}, Group{BalloonGroup::Viewer, 73}}) {
        const std::vector<std::string> keys = BalloonKeys(g.group);
        EXPECT_EQ(keys.size(), g.keys);
        std::set<std::string> distinct(keys.begin(), keys.end());
        EXPECT_EQ(distinct.size(), keys.size());
        for (const std::string& key : keys) {
            const auto text = BalloonText(g.group, key, ctx);
            if (g.group == BalloonGroup::Vantor && key == "SSPanel2(4)") {
                EXPECT_FALSE(text.has_value());
                continue;
            }
            ASSERT_TRUE(text.has_value()) << key;
            EXPECT_FALSE(text->empty()) << key;
        }
    }
}

TEST(BalloonTexts, LookupRules)
{
    // Fixed texts, a key compared without regard to case.
    EXPECT_EQ(BalloonText(BalloonGroup::Setup, "CMDBALL"), "Click to turn Help Balloons off.");
    EXPECT_EQ(BalloonText(BalloonGroup::Setup, "sp(0)"), "You may have from one to eight decks.");
    EXPECT_EQ(BalloonText(BalloonGroup::Viewer, "XP(8)"), BalloonText(BalloonGroup::Viewer, "xp(8)"));
    EXPECT_EQ(BalloonText(BalloonGroup::Stats, "ppb(3)"),
              "Click on a button to display the data for the appropriate seat or player.");
    // The Vantor window: its own text over the set-up group's, the set-up group otherwise, and
    // "SSPanel2(4)" silent there but not on the start window.
    EXPECT_NE(BalloonText(BalloonGroup::Vantor, "Text2"), BalloonText(BalloonGroup::Setup, "Text2"));
    EXPECT_EQ(BalloonText(BalloonGroup::Vantor, "sp(0)"), BalloonText(BalloonGroup::Setup, "sp(0)"));
    EXPECT_FALSE(BalloonText(BalloonGroup::Vantor, "SSPanel2(4)"));
    EXPECT_TRUE(BalloonText(BalloonGroup::Setup, "SSPanel2(4)"));
    // A control of another group only: no balloon.
    EXPECT_FALSE(BalloonText(BalloonGroup::Stats, "sp(0)"));
    EXPECT_FALSE(BalloonText(BalloonGroup::None, "cmdball"));
    // Texts built on request.
    BalloonContext ctx;
    ctx.statsTableHelp = [](int type) { return "Table " + std::to_string(type) + "."; };
    ctx.statsTableType = 20;
    EXPECT_EQ(BalloonText(BalloonGroup::Stats, "g1", ctx)->rfind("This is a Cumulative table. Click on the arrow", 0), 0u);
    ctx.statsTableType = 116;
    EXPECT_EQ(BalloonText(BalloonGroup::Stats, "g1", ctx),
              "This is a Cumulative table. Each row includes the data in the row before. Table 116.");
    ctx.statsTableType = 0;
    EXPECT_EQ(BalloonText(BalloonGroup::Stats, "g1", ctx), "Table 0.");
    ctx.statsTableType = 20;
    EXPECT_EQ(BalloonText(BalloonGroup::Stats, "g2", ctx), "Table 0.");
    ctx.wizardOn = true;
    EXPECT_EQ(BalloonText(BalloonGroup::Setup, "cmdWiz", ctx),
              "Hitting this button will exit the Wizard and allow manual sim definition.");
    ctx.wizardOn = false;
    EXPECT_EQ(BalloonText(BalloonGroup::Setup, "cmdWiz", ctx)->find("start the Kelvane Wizard"), 25u);
    // Keys from object names and groups from window names.
    EXPECT_EQ(BalloonKeyOf("ppb_3"), "ppb(3)");
    EXPECT_EQ(BalloonKeyOf("sp(10)"), "sp(10)");
    EXPECT_EQ(BalloonKeyOf("Seat_x"), "Seat_x");
    EXPECT_EQ(BalloonGroupOf("frmsimout"), BalloonGroup::Stats);
    EXPECT_EQ(BalloonGroupOf("frmMulti"), BalloonGroup::None);
}

} // namespace
} // namespace kel
