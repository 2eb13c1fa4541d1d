// The viewer's chart command and conditions command on a fixture run: the chart hand-over state a
// chart of the viewed run (and of a stored run beside it) leaves, the cancelled and failed
// charts, and the games the conditions lookup hands back applied to the viewer's controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/format.h"
#include "fixture.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "vantor/resultsfile.h"
#include "vantor/viewer/chart.h"
#include "vantor/viewer/opener.h"
#include "vantor/viewer/tools.h"
#include "vantor/viewer/viewer.h"

namespace kel {
namespace {

// A game of 12 count rows and 79 depth cells whose edge grows with the count; `edge` scales it,
// so that two runs chart apart.
std::unique_ptr<VantorGame> EdgeGame(float edge)
{
    auto g = std::make_unique<VantorGame>();
    g->layout = VantorLayout::Normal;
    g->header = test::AllIncluded();
    // Deeper cells hold fewer rounds and a wider spread of counts.
    test::FillEdgeCells(*g, edge, [](int row, int d) {
        return std::max(static_cast<float>(4000 - 40 * d + (row - 3) * d * 3), 50.0f);
    });
    return g;
}

// The set: every rule set of eight, six, two decks and one deck (with "H17 D10"); no four decks.
VantorResultsFile SetOf(const VantorGame& g, const fs::path& file)
{
    EXPECT_TRUE(WriteVantorSetStart(file, g.layout, g.header, SimSetupRecord{}, SimParamRecord{}).ok());
    for (int deck : {0, 1, 3, 4})
        for (int slot = 0; slot <= (deck == 4 ? 9 : 7); ++slot)
            if (slot != 8) {
                EXPECT_TRUE(WriteVantorGame(file, deck, slot, g).ok());
            }
    VantorResultsFile set;
    EXPECT_TRUE(VantorResultsFile::Load(file, g.layout, set).ok());
    return set;
}

struct Viewed {
    test::ScratchFolder folder;
    UserSettingsRecord settings;
    VantorViewer viewer;
    std::vector<std::string> messages;

    Viewed()
    {
        viewer.say = [this](const std::string& m) { messages.push_back(m); };
        viewer.SetRun(SetOf(*EdgeGame(0.02f), folder.dir / "viewed.SZZ"), {"  Viewed run  ", 'U', 0});
        viewer.Load(settings);
    }

    // Archive n: a user run stored as ul<n>.SZP only (the included runs' name) with its record.
    void StoreRun(int32_t n, const std::string& title, float edge, const std::string& prefix = "ul")
    {
        ArchiveLogRecord rec;
        rec.setTitle(title);
        rec.setKind('U');
        ASSERT_TRUE(WriteArchiveLog(folder.dir, n, rec).ok());
        const fs::path file = folder.dir / ("run" + std::to_string(n) + ".SZZ");
        SetOf(*EdgeGame(edge), file);
        const ZipMember m = ZipMember::FromFile("temp.SZZ", file);
        ASSERT_TRUE(WriteZip(folder.dir / (prefix + std::to_string(n) + ".SZP"), {&m, 1}).ok());
    }

    // A host whose selection answers `choices` in turn (kind 0: cancelled).
    struct Choice {
        int16_t kind;
        std::array<int, 3> picked{-1, -1, -1};
    };
    VantorChartHost Host(std::vector<Choice> choices, std::vector<int32_t> archives = {})
    {
        chooseCount = 0;
        VantorChartHost host;
        host.choose = [this, choices, archives](ChartHandOver& h) {
            h.ChartKind = 0;  // the selection window's load
            const size_t i = static_cast<size_t>(chooseCount++);
            if (i >= choices.size() || choices[i].kind == 0)
                return;
            const auto* b = std::find_if(kVantorChartButtons.begin(), kVantorChartButtons.end(),
                                         [&](const VantorChartButton& x) { return x.index == choices[i].kind; });
            ChooseVantorChart(h, choices[i].kind, b->caption, choices[i].picked, archives);
        };
        host.open = [this](int32_t n, VantorViewerOpening& out) { return OpenVantorArchiveRun(folder.dir, n, out); };
        host.showChart = [this] {
            ++shown;
            modeWhileShown = hand.ComputedChartMode;
            captionWhileShown = viewer.caption;
        };
        host.busy = [this](bool on) { busy = on; };
        host.say = [this](const std::string& m) { messages.push_back(m); };
        return host;
    }

    // The chart value of the viewed run at shuffle point p, computed on its own.
    float ValueAt(int p, int kind)
    {
        EXPECT_TRUE(viewer.SetXP(vantorxp::ShufflePoint, p));
        viewer.docalc();
        return VantorChartValue(viewer.calc().gb.text(2, kind));
    }

    ChartHandOver hand;
    int chooseCount = 0, shown = 0;
    int16_t modeWhileShown = 0;
    std::string captionWhileShown;
    bool busy = false;
};

TEST(VantorChart, ChartValuesOfSummaryCells)
{
    struct Case {
        const char* text;
        float value;
    };
    for (const Case& c : {Case{"12.5%", 12.5f}, {"", 0.0f}, {"%", 0.0f}, {"-0.75%", -0.75f}, {"1.25", 1.25f},
                          {"n/a", 0.0f}, {"3%%", 0.0f}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(VantorChartValue(c.text), c.value);
    }
}

// The grid's money figures carry a "$" of their own: they chart at their amount in a locale
// whose currency has another symbol or none (the plain C locale of many systems), not as 0.
TEST(VantorChart, MoneyCellsChartAtTheirAmountInAnyLocale)
{
    const FormatLocale before = CurrentFormatLocale();
    for (const char* currency : {"${}", "{}", "{} \xE2\x82\xAC"}) {
        FormatLocale loc = before;
        loc.currencyPositive = currency;
        loc.currencyNegative = "-" + loc.currencyPositive;
        SetCurrentFormatLocale(loc);
        SCOPED_TRACE(currency);
        struct Case {
            const char* text;
            float value;
        };
        for (const Case& c : {Case{"$6.89", 6.89f}, {"$-0.40", -0.40f}, {"$0.00", 0.0f}, {"$", 0.0f}, {"1.5", 1.5f}}) {
            SCOPED_TRACE(c.text);
            EXPECT_FLOAT_EQ(VantorChartValue(c.text), c.value);
        }
    }
    SetCurrentFormatLocale(before);
}

TEST(VantorChart, SelectionTakesRunsOnlyInOrder)
{
    const std::vector<int32_t> archives{12, 7, 30};
    ChartHandOver h;
    ChooseVantorChart(h, 9, "c-SCORE", {0, 2, -1}, archives);
    EXPECT_EQ(h.ChartKind, 9);
    EXPECT_EQ(h.ChartKindCaption, "c-SCORE");
    EXPECT_EQ(std::vector<int16_t>({h.ChartSim1, h.ChartSim2, h.ChartSim3}), std::vector<int16_t>({12, 30, -1}));
    // A run picked in the second list while the first has none: no compared run at all.
    ChooseVantorChart(h, 1, "Average Bet", {-1, 1, 2}, archives);
    EXPECT_EQ(std::vector<int16_t>({h.ChartSim1, h.ChartSim2, h.ChartSim3}), std::vector<int16_t>({-1, -1, -1}));
    ChooseVantorChart(h, 1, "Average Bet", {1, 0, 2}, archives);
    EXPECT_EQ(std::vector<int16_t>({h.ChartSim1, h.ChartSim2, h.ChartSim3}), std::vector<int16_t>({7, 12, 30}));
}

TEST(VantorChart, ChartOfTheViewedRunFillsTheHandOver)
{
    Viewed f;
    // Six decks "S17 DAS", spread 1-12, shuffle point 78.
    f.viewer.optDecks_Click(1);
    f.viewer.Combo1_Click(1);
    ASSERT_TRUE(f.viewer.SetXP(vantorxp::Spread, 12));
    ASSERT_TRUE(f.viewer.SetXP(vantorxp::ShufflePoint, 78));
    ASSERT_EQ(f.viewer.XP(0).min, 26);
    ASSERT_EQ(f.viewer.XP(0).max, 130);
    f.hand.ChartSeriesLabel[0] = "kept";
    const float untouched = f.hand.Data(105, 0);

    EXPECT_EQ(RunVantorChartCommand(f.viewer, f.hand, f.Host({{1}, {0}})), 1);
    EXPECT_EQ(f.chooseCount, 2);  // the selection came back after the chart, and was cancelled
    EXPECT_EQ(f.modeWhileShown, -1);
    EXPECT_EQ(f.hand.ComputedChartMode, 0);
    EXPECT_FALSE(f.busy);
    EXPECT_EQ(f.hand.ChartTitle, "Six Deck S17 DAS Spread 1-12 Average Bet");
    EXPECT_EQ(f.hand.ChartXName, "Shuffle Point (Cards)");
    EXPECT_EQ(f.hand.ChartYName, "Average Bet");
    EXPECT_EQ(f.hand.ChartSeriesLabel[0], "kept");  // the viewed run alone: its label stays
    EXPECT_EQ(f.hand.ChartSim1, -1);

    // One point per shuffle point 26..130, nothing past them.
    for (int j = 0; j <= 104; ++j)
        ASSERT_EQ(f.hand.ChartData2[static_cast<size_t>(j)], static_cast<float>(26 + j)) << j;
    EXPECT_EQ(f.hand.Data(105, 0), untouched);
    std::set<float> distinct;
    for (int j = 0; j <= 104; ++j)
        distinct.insert(f.hand.Data(j, 0));
    EXPECT_GT(distinct.size(), 5u);
    // The viewer is back on its shuffle point, and the points match the viewer's own figures.
    EXPECT_EQ(f.viewer.XP(0).value, 78);
    for (int p : {26, 78, 130})
        EXPECT_FLOAT_EQ(f.hand.Data(p - 26, 0), f.ValueAt(p, 1)) << p;
    EXPECT_GT(f.hand.Data(0, 0), 0.0f);
}

TEST(VantorChart, ComparedRunIsChartedAndTheViewedRunComesBack)
{
    Viewed f;
    f.StoreRun(3, "Other run", 0.04f);
    ASSERT_TRUE(f.viewer.SetXP(vantorxp::ShufflePoint, 104));
    const std::string before = f.viewer.calc().gb.text(2, 9);
    // Eight decks: 52..156.
    EXPECT_EQ(RunVantorChartCommand(f.viewer, f.hand, f.Host({{9, {0, -1, -1}}, {0}}, {3})), 1);
    EXPECT_TRUE(f.messages.empty()) << f.messages.front();
    EXPECT_EQ(f.hand.ChartSim1, 3);
    EXPECT_EQ(f.hand.ChartSeriesLabel[0], "Viewed run");
    EXPECT_EQ(f.hand.ChartSeriesLabel[1], "Other run");
    EXPECT_EQ(f.hand.ChartData2[0], 52.0f);
    EXPECT_EQ(f.hand.ChartData2[104], 156.0f);
    int higher = 0;
    for (int j = 0; j <= 104; ++j)
        higher += f.hand.Data(j, 1) > f.hand.Data(j, 0);
    EXPECT_GT(higher, 80);  // the other run has twice the edge: its c-SCORE is higher
    // The viewer shows its own run again, on the user's shuffle point, with the same figures.
    EXPECT_EQ(f.captionWhileShown, "Vantor It! - " + std::string("  Viewed run  "));
    EXPECT_EQ(f.viewer.run().title, "  Viewed run  ");
    EXPECT_EQ(f.viewer.XP(0).value, 104);
    EXPECT_EQ(f.viewer.calc().gb.text(2, 9), before);
}

TEST(VantorChart, CancelAndFailedRunChangeNothing)
{
    Viewed f;
    f.hand.ChartTitle = "earlier";
    f.hand.Data(0, 0) = 42;
    const int calcs = f.viewer.docalcCount;
    EXPECT_EQ(RunVantorChartCommand(f.viewer, f.hand, f.Host({{0}})), 0);
    EXPECT_EQ(f.hand.ChartTitle, "earlier");
    EXPECT_EQ(f.hand.Data(0, 0), 42);
    EXPECT_EQ(f.hand.ComputedChartMode, 0);
    EXPECT_EQ(f.viewer.docalcCount, calcs);

    // Archive 5 is catalogued but missing under both names: the message, no chart, the viewed run
    // on show.
    ArchiveLogRecord rec;
    rec.setTitle("Gone");
    rec.setKind('U');
    ASSERT_TRUE(WriteArchiveLog(f.folder.dir, 5, rec).ok());
    const double point = f.viewer.XP(0).value;
    EXPECT_EQ(RunVantorChartCommand(f.viewer, f.hand, f.Host({{4, {0, -1, -1}}}, {5})), 0);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].rfind("Compression error: ", 0), 0u) << f.messages[0];
    EXPECT_EQ(f.shown, 0);
    EXPECT_EQ(f.hand.ComputedChartMode, 0);
    EXPECT_FALSE(f.busy);
    EXPECT_EQ(f.viewer.run().title, "  Viewed run  ");
    EXPECT_EQ(f.viewer.XP(0).value, point);
}

TEST(VantorChart, SlArchiveWinsOverUl)
{
    Viewed f;
    f.StoreRun(6, "Stored twice", 0.04f, "ul");
    f.StoreRun(6, "Stored twice", 0.01f, "sl");
    EXPECT_EQ(RunVantorChartCommand(f.viewer, f.hand, f.Host({{8, {0, -1, -1}}, {0}}, {6})), 1);
    int lower = 0;
    for (int j = 0; j <= 104; ++j)
        lower += f.hand.Data(j, 1) < f.hand.Data(j, 0);
    EXPECT_GT(lower, 80);  // the sl archive's weaker game was charted
}

// The conditions lookup's games applied to the viewer.
TEST(VantorConditions, ChosenGamesSetDecksRulesAndShufflePoint)
{
    struct Case {
        const char* name;
        int16_t deckClass;
        bool das, ls, h17, doubleOn9;
        int16_t penetration;
        int deckChoice;  // -1: as before
        const char* rules;
        double shufflePoint;
    };
    const Case cases[] = {
        {"six decks 75%", 6, true, false, false, true, 75, 1, "S17 DAS", 78},
        {"one deck 60%, D10", 1, false, false, false, false, 60, 4, "H17 D10", 21},
        {"one deck, no deck count", 0, false, false, true, true, 60, 4, "H17", 21},
        {"eight decks 99%", 8, false, true, true, true, 99, 0, "H17 LS", 52},
        {"two decks, all rules", 2, true, true, true, true, 50, 3, "H17 DAS LS", 52},
        // Three decks: the deck choice (six) stays, but the shuffle point is computed for 3 x 52
        // cards (39 and 78, inside the six-deck box's range of 26 to 130; the six-deck shoe would
        // give 78 and 156).
        {"three decks 75%", 3, true, false, false, false, 75, -1, "S17 DAS", 39},
        {"three decks 50%", 3, false, false, true, true, 50, -1, "H17", 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewed f;
        f.viewer.optDecks_Click(1);
        f.viewer.Combo1_Click(2);
        ASSERT_TRUE(f.viewer.SetXP(vantorxp::ShufflePoint, 100));
        f.settings.setDeckClass(c.deckClass);
        f.settings.SetFlag(0, c.das ? -1 : 0);
        f.settings.SetFlag(2, c.ls ? -1 : 0);
        f.settings.SetFlag(6, c.h17 ? -1 : 0);
        f.settings.SetFlag(24, c.doubleOn9 ? -1 : 0);
        EXPECT_TRUE(ApplyTablewiseGame(f.viewer, c.penetration, f.settings));
        EXPECT_EQ(f.viewer.calc().deckChoice, c.deckChoice < 0 ? 1 : c.deckChoice);
        EXPECT_EQ(std::string(kVantorRuleChoices[static_cast<size_t>(f.viewer.calc().ruleChoice)]), c.rules);
        EXPECT_EQ(f.viewer.XP(0).value, c.shufflePoint);
        // The game on show is the chosen one, computed for the new shuffle point.
        ASSERT_NE(f.viewer.game(), nullptr);
        EXPECT_FALSE(f.viewer.calc().gb.text(2, 3).empty());
        EXPECT_EQ(f.settings.DeckClass(), c.deckClass == 0 ? 1 : c.deckClass);
        EXPECT_TRUE(f.messages.empty());
    }
}

TEST(VantorConditions, NoChoiceChangesNothing)
{
    Viewed f;
    f.viewer.optDecks_Click(1);
    f.viewer.Combo1_Click(2);
    ASSERT_TRUE(f.viewer.SetXP(vantorxp::ShufflePoint, 100));
    const int reads = f.viewer.doReadCount, calcs = f.viewer.docalcCount;
    f.settings.setDeckClass(8);
    EXPECT_FALSE(ApplyTablewiseGame(f.viewer, 0, f.settings));
    EXPECT_EQ(f.viewer.calc().deckChoice, 1);
    EXPECT_EQ(f.viewer.calc().ruleChoice, 2);
    EXPECT_EQ(f.viewer.XP(0).value, 100);
    EXPECT_EQ(f.viewer.doReadCount, reads);
    EXPECT_EQ(f.viewer.docalcCount, calcs);
}

TEST(VantorTools, HelpTopicFollowsThePanels)
{
    Viewed f;
    EXPECT_EQ(VantorHelpTopic(f.viewer), 102);
    f.viewer.cmdSumm_Click();
    EXPECT_EQ(VantorHelpTopic(f.viewer), 103);
    EXPECT_STREQ(VantorHelpPage(103), "vantorsummaries.html");
    f.viewer.cmdBack_Click();
    EXPECT_EQ(VantorHelpTopic(f.viewer), 102);
    EXPECT_STREQ(VantorHelpPage(102), "vantorviewer.html");
    f.viewer.cmdBets_Click();
    ASSERT_TRUE(f.viewer.betsVisible);
    EXPECT_EQ(VantorHelpTopic(f.viewer), 104);
    EXPECT_STREQ(VantorHelpPage(104), "vantorbetreport.html");
    f.viewer.cmdBack_Click();
    EXPECT_EQ(VantorHelpTopic(f.viewer), 102);
    // Every page of the viewer's topics ships.
    const std::filesystem::path help = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped" / "help";
    for (int topic : {102, 103, 104})
        EXPECT_TRUE(std::filesystem::is_regular_file(help / VantorHelpPage(topic))) << topic;
}

} // namespace
} // namespace kel
