// The Vantor viewer without its window: a stored run of each layout read into the same game, the
// load's defaults and restored choices, the count labels, the one-deck rounds, a game that cannot
// be read, the settings handlers and their recalculation, the custom bets and the closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/boxnumber.h"
#include "base/format.h"
#include "base/vbnum.h"
#include "fixture.h"
#include "records/vantorresults.h"
#include "vantor/betreport.h"
#include "vantor/resultsfile.h"
#include "vantor/viewer/opener.h"
#include "vantor/viewer/viewer.h"

namespace kel {
namespace {

// A game of 12 count rows and 79 depth cells, the cells the old layout has, with an edge that
// grows with the count so that the calculation has bets to make.
std::unique_ptr<VantorGame> SharedCellsGame(VantorLayout layout)
{
    auto g = std::make_unique<VantorGame>();
    g->layout = layout;
    g->header = test::AllIncluded();
    g->header.layoutMark = 79;
    test::FillEdgeCells(*g, 0.02f, [](int row, int d) { return static_cast<float>(1000 + 10 * d + row); });
    return g;
}

// The set of one game (eight decks, S17) in a layout: the writer's for the normal and extended
// layouts, byte by byte for the old one. The normal and extended sets hold its rounds in eight
// decks "S17" and "H17 DAS", six decks "S17" and one deck "S17", or with `everyGame` in every game
// a set can hold.
VantorResultsFile SetOf(const VantorGame& g, const test::ScratchFolder& folder, bool everyGame = false)
{
    VantorResultsFile set;
    if (g.layout == VantorLayout::Old) {
        constexpr size_t kLen = kVantorOldRecordLength;
        std::vector<uint8_t> image(84 * kLen, 0);
        auto head = std::make_unique<VantorOldHeaderRecord>();
        auto block = std::make_unique<VantorOldBlockRecord>();
        VantorHeaderFields fields = g.header;
        fields.roundsM = 0;
        head->setFields(fields);
        for (size_t row = 0; row < 12; ++row)
            for (size_t d = 0; d < 79; ++d) {
                const size_t cell = static_cast<size_t>(VantorGame::Cell(static_cast<int>(row), static_cast<int>(d)));
                head->setOcc(row * 79 + d, g.occ[cell]);
                head->setWinLoss(row * 79 + d, g.winLoss[cell]);
                for (size_t bin = 0; bin < 10; ++bin) {
                    const size_t at = bin * 948 + row * 79 + d;
                    const float v = g.hist[bin * static_cast<size_t>(g.cells()) + cell];
                    if (at < 7000)
                        block->setHist(at, v);
                    else
                        head->setHistTail(at - 7000, v);
                }
            }
        std::memcpy(&image[0], head->raw().data(), kLen);
        std::memcpy(&image[kLen], block->raw().data(), kLen);
        EXPECT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Old, set).ok());
        return set;
    }
    const fs::path file = folder.dir / (std::string("set") + (g.layout == VantorLayout::Extended ? "x" : "n"));
    EXPECT_TRUE(WriteVantorSetStart(file, g.layout, g.header, SimSetupRecord{}, SimParamRecord{}).ok());
    std::vector<std::pair<int, int>> games{{0, 0}, {0, 5}, {1, 0}, {4, 0}};
    if (everyGame) {
        games.clear();
        for (int deck = 0; deck < 5; ++deck)
            for (int slot = 0; slot <= kVantorD10Slot; ++slot)
                if (CheckVantorGame(deck, slot))
                    games.emplace_back(deck, slot);
    }
    for (const auto& [deck, slot] : games)
        EXPECT_TRUE(WriteVantorGame(file, deck, slot, g).ok());
    EXPECT_TRUE(VantorResultsFile::Load(file, g.layout, set).ok());
    return set;
}

VantorViewerRun RunOf(VantorLayout layout)
{
    return {"Fixture run", layout == VantorLayout::Old ? 'C' : 'U',
            static_cast<int16_t>(layout == VantorLayout::Extended ? -1 : 0)};
}

// A viewer loaded on `g` (written in its layout) with `settings`.
struct Loaded {
    test::ScratchFolder folder;
    UserSettingsRecord settings;
    VantorViewer viewer;
    std::vector<std::string> messages;

    explicit Loaded(const VantorGame& g, const std::function<void(UserSettingsRecord&)>& set = {}, bool everyGame = false)
    {
        if (set)
            set(settings);
        viewer.say = [this](const std::string& m) { messages.push_back(m); };
        viewer.SetRun(SetOf(g, folder, everyGame), RunOf(g.layout));
        viewer.Load(settings);
    }
};

TEST(VantorViewer, EveryLayoutReadsIntoTheSameGame)
{
    std::vector<std::unique_ptr<Loaded>> views;
    for (VantorLayout layout : {VantorLayout::Normal, VantorLayout::Extended, VantorLayout::Old})
        views.push_back(std::make_unique<Loaded>(*SharedCellsGame(layout)));
    const auto expected = SharedCellsGame(VantorLayout::Normal);
    for (const auto& v : views) {
        const VantorGame* g = v->viewer.game();
        ASSERT_NE(g, nullptr);
        SCOPED_TRACE(static_cast<int>(g->layout));
        EXPECT_TRUE(v->messages.empty());
        EXPECT_EQ(g->header.decks, expected->header.decks);
        EXPECT_EQ(g->header.rules, expected->header.rules);
        for (int row = 0; row <= 13; ++row)
            for (int d = 0; d < 105; ++d) {
                const size_t cell = static_cast<size_t>(VantorGame::Cell(row, d));
                ASSERT_EQ(g->occ[cell], expected->occ[cell]) << row << "/" << d;
                ASSERT_EQ(g->winLoss[cell], expected->winLoss[cell]) << row << "/" << d;
                for (int bin = 0; bin < 10; ++bin)
                    ASSERT_EQ(g->Hist(bin, row, d), expected->Hist(bin, row, d)) << bin << "/" << row << "/" << d;
            }
        // The same game gives the same tables, whatever its layout.
        EXPECT_FALSE(v->viewer.calc().ga.text(2, 1).empty());
        EXPECT_EQ(v->viewer.calc().gb.text(2, 3), views[0]->viewer.calc().gb.text(2, 3));
        EXPECT_EQ(v->viewer.calc().ga.text(5, 2), views[0]->viewer.calc().ga.text(5, 2));
    }
    EXPECT_EQ(views[0]->viewer.calc().ga.rows(), 16);
    EXPECT_EQ(views[1]->viewer.calc().ga.rows(), 21);
    EXPECT_EQ(views[2]->viewer.calc().ga.rows(), 16);
    EXPECT_FALSE(views[2]->viewer.optRoundsEnabled);
}

TEST(VantorViewer, CountLabelsOfEveryLayout)
{
    struct Case {
        VantorLayout layout;
        int16_t lowest;
        std::vector<std::pair<int, std::string>> labels;
    };
    const Case cases[] = {
        {VantorLayout::Normal, 0, {{2, "-1<="}, {3, "0"}, {14, "11"}, {15, "12>="}}},
        {VantorLayout::Extended, 0, {{2, "-1<="}, {3, "0"}, {20, "17>="}}},
        {VantorLayout::Normal, 38, {{2, "-3<="}, {3, "-2"}, {15, "10>="}}},
        {VantorLayout::Old, 0, {{2, "-1<="}, {13, "10>="}, {14, ""}, {15, ""}}},
    };
    for (const Case& c : cases) {
        VantorGame g;
        g.layout = c.layout;
        g.header.lowestTCIndex = c.lowest;
        const std::vector<std::string> labels = VantorRowLabels(g);
        for (const auto& [row, text] : c.labels)
            EXPECT_EQ(labels[static_cast<size_t>(row)], text) << static_cast<int>(c.layout) << " row " << row;
    }
}

TEST(VantorViewer, FirstOpeningShowsTheDefaults)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    const VantorViewer& w = v.viewer;
    EXPECT_EQ(w.caption, "Vantor It! - Fixture run");
    EXPECT_EQ(w.calc().ruleChoice, 0);
    EXPECT_EQ(w.calc().deckChoice, 0);
    EXPECT_EQ(w.XP(7).value, 8);
    EXPECT_EQ(w.optSimp, 2);
    EXPECT_EQ(w.optFunc, -1);
    EXPECT_EQ(w.txtRisk, "13.50%");
    EXPECT_EQ(w.txtKelly, "1.0");
    EXPECT_EQ(w.txtBankroll, "$2,000.00");
    EXPECT_EQ(w.XP(9).value, 412);
    EXPECT_TRUE(w.optB);
    EXPECT_EQ((std::vector<std::string>(w.gsimp.begin(), w.gsimp.begin() + 5)),
              (std::vector<std::string>{"2", "4", "6", "8", "0"}));
    EXPECT_EQ(w.calc().ga.text(2, 0), "-1<=");
    EXPECT_FALSE(w.calc().gb.text(2, 3).empty());
    EXPECT_TRUE(w.calc().view.tables);
    EXPECT_TRUE(v.messages.empty());
}

TEST(VantorViewer, StoredChoicesComeBackAndAreStoredAgain)
{
    auto store = [](UserSettingsRecord& st) {
        st.setVantorCustomBets(13, 25);
        st.setVantorOptions(0, 1);   // S17 DAS
        st.setVantorOptions(1, 4);   // one deck
        st.setVantorOptions(2, 20);  // 20 cards behind the shuffle point
        st.setVantorOptions(4, 150);
        st.setVantorOptions(8, 3);
        st.setVantorOptions(10, 31);  // a risk index
        st.setVantorOptions(12, 0);
        st.setVantorOptions(14, 31);
        st.setVantorOptions(16, 2);
        st.setVantorKelly(0.5f);
    };
    Loaded v(*SharedCellsGame(VantorLayout::Normal), store);
    VantorViewer& w = v.viewer;
    EXPECT_EQ(w.calc().ruleChoice, 1);
    EXPECT_EQ(w.calc().deckChoice, 4);
    EXPECT_EQ(w.XP(0).value, 20);
    EXPECT_EQ(w.XP(2).value, 150);
    EXPECT_EQ(w.XP(7).value, 3);  // the stored spread wins over the deck's default
    EXPECT_EQ(w.optSimp, 0);
    EXPECT_EQ(w.optFunc, 2);
    EXPECT_EQ(w.txtRisk, "3.875%");
    EXPECT_EQ(w.txtKelly, "0.5");
    EXPECT_EQ(w.QVDecks, 1);

    UserSettingsRecord out = v.settings;
    w.Unload(out);
    EXPECT_EQ(out.VantorOptions(0), 1);
    EXPECT_EQ(out.VantorOptions(1), 4);
    EXPECT_EQ(out.VantorOptions(2), 20);
    EXPECT_EQ(out.VantorOptions(16), 2);
    EXPECT_EQ(out.VantorOptions(12), 0);
    EXPECT_EQ(out.VantorBankroll(), 2000);
    EXPECT_FLOAT_EQ(out.VantorKelly(), 0.5f);
    EXPECT_EQ(out.VantorOptions(20), 0);
}

TEST(VantorViewer, RiskAndKellyTexts)
{
    const std::pair<int, const char*> risks[] = {{1, "0.125%"}, {20, "2.500%"}, {31, "3.875%"}, {32, "4.00%"},
                                                 {70, "13.50%"}, {71, "14.0%"},  {242, "99.5%"}};
    for (const auto& [v, text] : risks)
        EXPECT_EQ(VantorRiskText(v), text) << v;
    EXPECT_EQ(VantorKellyText(1), ".0625");
    EXPECT_EQ(VantorKellyText(10), "1.0");
    EXPECT_EQ(VantorKellyText(14), "2");
    EXPECT_FALSE(VantorKellyText(15));
    EXPECT_EQ(VantorKellyStoredText(1.0f), "1.0");
    EXPECT_EQ(VantorKellyStoredText(0.5f), "0.5");
}

TEST(VantorViewer, StripD)
{
    std::string t = "$250.5";
    EXPECT_FLOAT_EQ(VantorStripD(t).value_or(-1), 250.5f);
    EXPECT_EQ(t, " 250.5");
    t = "-3";
    EXPECT_FLOAT_EQ(VantorStripD(t).value_or(-1), 3.0f);
    t = "abc";
    EXPECT_FALSE(VantorStripD(t));
    EXPECT_EQ(BoxNumber("$1,000,000.00").value_or(0), 1000000);
}

TEST(VantorViewer, OneDeckRoundsTakeTheSecondSetOfCells)
{
    VantorGame g;
    for (int row = 0; row <= 13; ++row)
        for (int d = 0; d < 105; ++d) {
            g.occ[static_cast<size_t>(VantorGame::Cell(row, d))] = static_cast<float>(1000 * row + d);
            g.hist[static_cast<size_t>(3 * g.cells() + VantorGame::Cell(row, d))] = static_cast<float>(d);
        }
    VantorShiftToRounds(g);
    for (int row : {0, 13}) {
        EXPECT_EQ(g.occ[static_cast<size_t>(VantorGame::Cell(row, 0))], 1000 * row + 30);
        EXPECT_EQ(g.occ[static_cast<size_t>(VantorGame::Cell(row, 29))], 1000 * row + 59);
        EXPECT_EQ(g.occ[static_cast<size_t>(VantorGame::Cell(row, 30))], 1000 * row + 30);
        EXPECT_EQ(g.occ[static_cast<size_t>(VantorGame::Cell(row, 104))], 1000 * row + 104);
        EXPECT_EQ(g.Hist(3, row, 5), 35);
    }
}

TEST(VantorViewer, NoticesInsteadOfTables)
{
    // Stored choices of "H17 D10" with six decks: the run holds no such game, so it opens on six
    // decks with the first rule set it holds. Choosing "H17 D10" then gives the notice and no read.
    Loaded d10(*SharedCellsGame(VantorLayout::Normal), [](UserSettingsRecord& st) {
        st.setVantorCustomBets(13, 1);
        st.setVantorOptions(0, 8);
        st.setVantorOptions(1, 1);
        st.setVantorOptions(2, 78);
    });
    EXPECT_FALSE(d10.viewer.d10Notice);
    EXPECT_EQ(d10.viewer.calc().deckChoice, 1);
    EXPECT_EQ(d10.viewer.calc().ruleChoice, 0);
    ASSERT_NE(d10.viewer.game(), nullptr);
    d10.viewer.Combo1_Click(8);
    EXPECT_TRUE(d10.viewer.d10Notice);
    EXPECT_TRUE(d10.viewer.ssPanel1Visible);
    EXPECT_EQ(d10.viewer.ssPanel1Caption, "H17, D10 rules only available for single deck.");

    // A game the run left out.
    auto g = SharedCellsGame(VantorLayout::Normal);
    g->header.rules[4] = -1;
    Loaded v(*g);
    v.viewer.Combo1_Click(4);
    EXPECT_FALSE(v.viewer.calc().view.tables);
    EXPECT_TRUE(v.viewer.ssPanel1Visible);
    // The notice the read leaves: decks or rules.
    EXPECT_EQ(v.viewer.ssPanel1Caption, "Sims were not included for the selected decks or rules.");
    EXPECT_TRUE(v.viewer.ssPanel3Visible);
    EXPECT_FALSE(v.viewer.optRules[4]);
    EXPECT_TRUE(v.viewer.optRules[0]);
    v.viewer.Combo1_Click(0);
    EXPECT_TRUE(v.viewer.calc().view.tables);
    EXPECT_FALSE(v.viewer.ssPanel1Visible);
}

// A game the set's header includes but that holds no rounds (the run never played it) has no
// figures: the notice shows in place of the tables, as for a game the run left out, and the bet
// report of it has nothing either.
TEST(VantorViewer, AnIncludedGameWithoutRoundsShowsTheNotice)
{
    // The set holds rounds for eight decks "S17" and "H17 DAS" only of its eight-deck games.
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    ASSERT_TRUE(v.viewer.calc().view.tables);
    for (int rule : {1, 2, 3, 4, 6, 7}) {
        SCOPED_TRACE(rule);
        v.viewer.Combo1_Click(rule);
        EXPECT_FALSE(v.viewer.calc().view.tables);
        EXPECT_TRUE(v.viewer.ssPanel1Visible);
        EXPECT_EQ(v.viewer.ssPanel1Caption, "Sims were not included for the selected decks or rules.");
        EXPECT_TRUE(v.viewer.ssPanel3Visible);
        EXPECT_TRUE(v.viewer.optRules[static_cast<size_t>(rule)]) << "the header includes the game";
    }
    v.viewer.Combo1_Click(5);
    EXPECT_TRUE(v.viewer.calc().view.tables);
    EXPECT_FALSE(v.viewer.ssPanel1Visible);
}

// A stored run opens on a game it holds: the game chosen when the run holds it, else the chosen
// deck count and rule set where the run holds them, else the first it holds.
TEST(VantorViewer, ARunOpensOnAGameItHolds)
{
    struct Case {
        const char* what;
        std::vector<int> decks;   // deck counts the run holds
        std::vector<int> rulesOut;  // rule choices it left out
        int storedRule, storedDeck;  // -1: first use, nothing stored
        int deckChoice, ruleChoice;
    };
    const Case cases[] = {
        {"six-deck run, first use (eight decks S17)", {6}, {}, -1, -1, 1, 0},
        {"six-deck run, eight decks H17 DAS stored", {6}, {}, 5, 0, 1, 5},
        {"six-deck S17 only, eight decks H17 stored", {6}, {1, 2, 3, 4, 5, 6, 7, 8}, 4, 0, 1, 0},
        {"held choice kept: four decks H17 LS", {8, 6, 4}, {}, 6, 2, 2, 6},
        {"two decks held, two decks H17 left out", {2, 1}, {4}, 4, 3, 3, 0},
        {"H17 D10 kept on one deck", {1}, {}, 8, 4, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = SharedCellsGame(VantorLayout::Normal);
        for (int d : {1, 2, 4, 6, 8})
            g->header.decks[static_cast<size_t>(d)] = 0;
        for (int d : c.decks)
            g->header.decks[static_cast<size_t>(d)] = -1;
        for (int r : c.rulesOut)
            g->header.rules[static_cast<size_t>(r)] = -1;
        Loaded v(
            *g,
            [&](UserSettingsRecord& st) {
                if (c.storedRule < 0)
                    return;
                st.setVantorCustomBets(13, 1);
                st.setVantorOptions(0, static_cast<int16_t>(c.storedRule));
                st.setVantorOptions(1, static_cast<int16_t>(c.storedDeck));
            },
            true);
        EXPECT_EQ(v.viewer.calc().deckChoice, c.deckChoice);
        EXPECT_EQ(v.viewer.calc().ruleChoice, c.ruleChoice);
        EXPECT_EQ(v.viewer.QVDecks, kVantorDeckCounts[static_cast<size_t>(c.deckChoice)]);
        EXPECT_TRUE(v.viewer.tablesShown());
        EXPECT_FALSE(v.viewer.ssPanel1Visible);
        EXPECT_NE(v.viewer.game(), nullptr);
    }
}

// The reports of the game on view are refused, with a message, for a game the run does not hold
// and for a game without rounds.
TEST(VantorViewer, NoReportOfAGameWithoutRounds)
{
    auto g = SharedCellsGame(VantorLayout::Normal);
    g->header.rules[4] = -1;
    Loaded v(*g);
    EXPECT_EQ(v.viewer.GameReportRefusal(), "");
    v.viewer.Combo1_Click(4);  // left out of the run
    EXPECT_EQ(v.viewer.GameReportRefusal(), "Nothing to print: the run holds no rounds for the selected decks and rules.");
    v.viewer.Combo1_Click(0);
    EXPECT_EQ(v.viewer.GameReportRefusal(), "");

    // A game the run holds but never reached (an aborted run): no rounds in any cell.
    auto empty = SharedCellsGame(VantorLayout::Normal);
    empty->ClearCells();
    Loaded e(*empty);
    ASSERT_NE(e.viewer.game(), nullptr);
    EXPECT_EQ(e.viewer.GameReportRefusal(), "Nothing to print: the run holds no rounds for the selected decks and rules.");
}

// A game whose records cannot be read leaves the game on show, and the lists that chose it.
TEST(VantorViewer, AnUnreadableGameKeepsTheGameOnShow)
{
    test::ScratchFolder folder;
    auto g = SharedCellsGame(VantorLayout::Normal);
    const fs::path file = folder.dir / "set";
    ASSERT_TRUE(WriteVantorSetStart(file, g->layout, g->header, SimSetupRecord{}, SimParamRecord{}).ok());
    ASSERT_TRUE(WriteVantorGame(file, 0, 0, *g).ok());
    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::Load(file, g->layout, set).ok());
    // Eight decks, S17 DAS: its header's lowest count lies outside every table.
    std::vector<uint8_t> image(set.image().begin(), set.image().end());
    const size_t at = static_cast<size_t>(VantorRecordNumber(VantorLayout::Normal, 0, 1, 1) - 1) * kVantorRecordLength;
    image[at + 22600] = 0x7F;
    image[at + 22601] = 0x00;
    ASSERT_TRUE(VantorResultsFile::FromImage(image, VantorLayout::Normal, set).ok());

    UserSettingsRecord st;
    VantorViewer v;
    std::vector<std::string> messages;
    v.say = [&](const std::string& m) { messages.push_back(m); };
    v.SetRun(std::move(set), RunOf(VantorLayout::Normal));
    v.Load(st);
    const VantorGame before = *v.game();
    const TableModel ga = v.calc().ga;
    v.Combo1_Click(1);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("S17 DAS"), std::string::npos) << messages.back();
    EXPECT_TRUE(*v.game() == before);
    EXPECT_EQ(v.calc().deckChoice, 0);
    EXPECT_EQ(v.calc().ruleChoice, 0);
    EXPECT_TRUE(v.calc().ga == ga);
}

// A stored run whose game holds a cell the engine cannot write is refused with the reader's
// message on opening: the viewer shows no game and computes nothing from it.
TEST(VantorViewer, AGameWithImpossibleCellsIsRefusedOnOpening)
{
    const size_t cell = static_cast<size_t>(VantorGame::Cell(6, 20));
    for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        SCOPED_TRACE(bad);
        auto g = SharedCellsGame(VantorLayout::Normal);
        g->winLoss[cell] = bad;
        Loaded v(*g);
        ASSERT_FALSE(v.messages.empty());
        EXPECT_NE(v.messages.front().find("The Vantor results file is damaged: the win/loss in half units, count row 6, depth cell 20 is "), std::string::npos)
            << v.messages.front();
        EXPECT_EQ(v.viewer.game(), nullptr);
    }
}

// ---- Settings and recalculation --------------------------------------------------------------

// The tables a viewer shows: count table, custom bets and summary rows.
std::vector<std::string> Tables(const VantorViewer& v)
{
    std::vector<std::string> out;
    for (const TableModel* t : {&v.calc().ga, &v.calc().gcb, &v.calc().gb})
        for (int r = 0; r < t->rows(); ++r)
            for (int c = 0; c < t->cols(); ++c)
                out.push_back(t->text(r, c));
    return out;
}

// After each kind of setting change the viewer shows what a viewer opened afresh with those
// settings shows. The unit is set by hand in both: the automatic unit starts its search from the
// unit on show, so only a hand-set unit makes the tables a function of the settings alone.
TEST(VantorViewerSettings, RecalculationEqualsAFreshCalculation)
{
    struct Case {
        const char* name;
        std::function<void(VantorViewer&)> change;
    };
    const Case cases[] = {
        {"hands per hour", [](VantorViewer& v) { v.SetXP(2, 150); }},
        {"spread", [](VantorViewer& v) { v.SetXP(7, 12); }},
        {"shuffle point", [](VantorViewer& v) { v.SetXP(0, 100); }},
        {"percent dealt", [](VantorViewer& v) { v.SetXP(13, 60); }},
        {"decks step", [](VantorViewer& v) { v.SetXP(14, 131); }},
        {"back-counting", [](VantorViewer& v) { v.optBC_Click(true); v.SetXP(1, 2); }},
        {"two hands", [](VantorViewer& v) { v.Opt2_Click(true); }},
        {"bankroll growth", [](VantorViewer& v) { v.OptFunc_Click(0); }},
        {"set risk", [](VantorViewer& v) { v.OptFunc_Click(1); v.SetXP(10, 40); }},
        {"set kelly", [](VantorViewer& v) { v.OptFunc_Click(2); v.SetXP(11, 5); }},
        {"optimize risk", [](VantorViewer& v) { v.OptFunc_Click(3); }},
        {"min bet multiples", [](VantorViewer& v) { v.OptSimp_Click(0); }},
        {"simplify table", [](VantorViewer& v) { v.OptSimp_Click(1); }},
        {"rational bets", [](VantorViewer& v) { v.OptSimp_Click(3); }},
        {"bankroll index", [](VantorViewer& v) { v.SetXP(9, 500); }},
        {"bankroll typed", [](VantorViewer& v) { v.txtBankroll_Enter("25000"); }},
        {"chip size", [](VantorViewer& v) { v.SetXP(5, 5); }},
        {"unit", [](VantorViewer& v) { v.SetXP(4, 25); }},
        {"deck count", [](VantorViewer& v) { v.optDecks_Click(1); }},
        {"rule set", [](VantorViewer& v) { v.Combo1_Click(5); }},
        {"alternative off", [](VantorViewer& v) { v.OptB_Click(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded changed(*SharedCellsGame(VantorLayout::Normal));
        changed.viewer.OptAuto_Click(true);
        const std::vector<std::string> before = Tables(changed.viewer);
        c.change(changed.viewer);
        UserSettingsRecord stored = changed.settings;
        changed.viewer.Unload(stored);
        Loaded fresh(*SharedCellsGame(VantorLayout::Normal), [&](UserSettingsRecord& st) { st = stored; });
        fresh.viewer.OptAuto_Click(true);
        fresh.viewer.SetXP(4, changed.viewer.XP(4).value);
        EXPECT_EQ(Tables(changed.viewer), Tables(fresh.viewer));
        EXPECT_TRUE(changed.messages.empty()) << changed.messages.front();
        // The same game is stored under both rule sets, growth is the choice of no choice, and a
        // target risk only steers the automatic unit.
        const std::string name = c.name;
        if (name != "rule set" && name != "bankroll growth" && name != "set risk") {
            EXPECT_NE(Tables(changed.viewer), before);
        }
    }
}

TEST(VantorViewerSettings, BankrollEntry)
{
    struct Case {
        const char* typed;
        int index;
        const char* shown;
        int32_t bankroll;
        bool message;
    };
    const Case cases[] = {
        {"abc", 558, "$10,000.00", 10000, true},       {"2010", 413, "$2,010.00", 2010, false},
        {"2000000", 877, "$1,000,000.00", 1000000, false}, {"50", 100, "$100.00", 100, false},
        {"$3,000.00", 452, "$3,000.00", 3000, false},
    };
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    for (const Case& c : cases) {
        v.messages.clear();
        v.viewer.txtBankroll_Enter(c.typed);
        EXPECT_EQ(v.viewer.XP(9).value, c.index) << c.typed;
        EXPECT_EQ(v.viewer.txtBankroll, c.shown) << c.typed;
        EXPECT_EQ(v.viewer.Bankroll, c.bankroll) << c.typed;
        EXPECT_EQ(!v.messages.empty(), c.message) << c.typed;
        if (c.message) {
            EXPECT_EQ(v.messages.front(), "Non-numeric character in Bankroll field");
        }
    }
    // The index maps back to the amount; the risk and Kelly texts follow their spinners.
    v.viewer.SetXP(9, 412);
    EXPECT_EQ(v.viewer.txtBankroll, "$2,000.00");
    v.viewer.SetRiskText("5%");
    EXPECT_EQ(v.viewer.txtRisk, "13.50%");
    v.viewer.SetXP(11, 3);
    EXPECT_EQ(v.viewer.txtKelly, ".25");
    v.viewer.SetKellyText("7");
    EXPECT_EQ(v.viewer.txtKelly, ".25");
}

// Under a decimal-comma locale the boxes read back what they show: the Kelly factor's ".25" (the
// point its texts are written with) is a quarter, the risk's "13,50%" and the bankroll's
// "2.500,00 \xE2\x82\xAC" what they say, and a point typed into the bankroll is its decimal sign.
TEST(VantorViewerSettings, TheBoxesReadBackWhatTheyShowUnderADecimalComma)
{
    FormatLocale german = FormatLocale::EnglishUS();
    german.decimalPoint = ",";
    german.groupSeparator = ".";
    german.currencyPositive = "{} \xE2\x82\xAC";
    german.currencyNegative = "-{} \xE2\x82\xAC";
    SetCurrentFormatLocale(german);
    Loaded v(*SharedCellsGame(VantorLayout::Normal), [](UserSettingsRecord& st) { st.setVantorKelly(0.5f); });
    VantorViewer& w = v.viewer;
    UserSettingsRecord out = v.settings;
    w.Unload(out);
    EXPECT_FLOAT_EQ(out.VantorKelly(), 0.5f);
    w.SetXP(11, 3);
    EXPECT_EQ(w.txtKelly, ".25");
    w.SetXP(10, 70);
    EXPECT_EQ(w.txtRisk, "13,50%");
    w.Unload(out);
    EXPECT_FLOAT_EQ(out.VantorKelly(), 0.25f);
    EXPECT_FLOAT_EQ(out.VantorRisk(), 1.0f);
    const struct {
        const char* typed;
        int32_t bankroll;
    } typed[] = {{"2.500,00 \xE2\x82\xAC", 2500}, {"2500,5", 2500}, {"2501.5", 2502}, {"1.234.567", 1000000}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.typed);
        v.messages.clear();
        w.txtBankroll_Enter(t.typed);
        EXPECT_EQ(w.Bankroll, t.bankroll);
        EXPECT_EQ(w.txtBankroll, Format(t.bankroll, "Currency"));
        EXPECT_TRUE(v.messages.empty());
        w.Unload(out);
        EXPECT_EQ(out.VantorBankroll(), t.bankroll);
    }
    w.txtBankroll_Enter("2,500,00");
    EXPECT_EQ(v.messages, std::vector<std::string>{kVantorBankrollNotNumeric});
    SetCurrentFormatLocale(FormatLocale::EnglishUS());
}

TEST(VantorViewerSettings, ShufflePointBoxes)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    // One deck from 26 cards: decks up 20, 13, 13; down 20, 26.
    w.optDecks_Click(4);
    ASSERT_TRUE(w.SetXP(0, 26));
    for (double expected : {20.0, 13.0, 13.0}) {
        w.SetXP(14, 131);
        EXPECT_EQ(w.XP(0).value, expected);
        EXPECT_EQ(w.XP(14).value, 130);
    }
    for (double expected : {20.0, 26.0}) {
        w.SetXP(14, 129);
        EXPECT_EQ(w.XP(0).value, expected);
    }
    // Six decks from 78 cards.
    w.optDecks_Click(1);
    ASSERT_TRUE(w.SetXP(0, 78));
    EXPECT_EQ(w.XP(13).value, 75);
    EXPECT_EQ(w.xpxCaption, "4.50/6");
    w.SetXP(14, 131);
    EXPECT_EQ(w.XP(0).value, 52);
    EXPECT_EQ(w.xpxCaption, "5.00/6");
    ASSERT_TRUE(w.SetXP(0, 78));
    w.SetXP(14, 129);
    EXPECT_EQ(w.XP(0).value, 104);
    EXPECT_EQ(w.xpxCaption, "4.00/6");
    ASSERT_TRUE(w.SetXP(0, 26));
    w.SetXP(14, 131);
    EXPECT_EQ(w.XP(0).value, 26);
    // Percent dealt.
    w.SetXP(13, 75);
    EXPECT_EQ(w.XP(0).value, 78);
}

TEST(VantorViewerSettings, HandlersRunTheirOperationsInOrder)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    // A chip size: the ramp four times, the calculation twice.
    const int spreads = w.doSpreadCount, calcs = w.docalcCount;
    w.SetXP(5, 5);
    EXPECT_EQ(w.doSpreadCount - spreads, 4);
    EXPECT_EQ(w.docalcCount - calcs, 2);
    // "Double": spread 4, the ramp before the read.
    w.optDecks_Click(3);
    EXPECT_EQ(w.XP(7).value, 4);
    EXPECT_EQ(w.QVDecks, 2);
    // Back-counting shows its departure adjustment.
    w.optBC_Click(true);
    EXPECT_TRUE(w.optDDVisible);
    w.optBC_Click(false);
    EXPECT_FALSE(w.optDDVisible);
}

// ---- Custom bets -------------------------------------------------------------------------------

TEST(VantorViewerCustomBets, EditsOfACell)
{
    struct Case {
        const char* typed;
        bool twoHands;
        const char* shown;
        bool message;
    };
    const Case cases[] = {
        {"2x15", false, "15", false},        {"1x2x3x40", false, "40", false}, {"-25", false, "25", false},
        {"15", true, "2x15", false},         {"x", false, "30", true},          {"abc", false, "30", true},
        {"99999999999", false, "100000000", true},
    };
    for (const Case& c : cases) {
        Loaded v(*SharedCellsGame(VantorLayout::Normal));
        VantorViewer& w = v.viewer;
        w.calc().freeze = true;
        w.Opt2_Click(c.twoHands);
        w.SetCustomBetText(5, "30");
        w.GCB_CellEdited(5, 0);
        v.messages.clear();
        w.SetCustomBetText(5, c.typed);
        w.GCB_CellEdited(5, 0);
        EXPECT_EQ(w.calc().gcb.text(5, 0), c.shown) << c.typed;
        EXPECT_EQ(!v.messages.empty(), c.message) << c.typed;
        if (!c.message)
            EXPECT_EQ(w.CustomBets[5], std::stoi(std::string(c.shown).substr(c.twoHands ? 2 : 0))) << c.typed;
        else
            EXPECT_LE(w.CustomBets[5], kVantorMaxCustomBet);
    }
}

TEST(VantorViewerCustomBets, FillDownFreezeAndClosing)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    const int last = w.calc().gcb.rows() - 1;
    // Unfrozen, the column follows the optimal chips.
    for (int r = 2; r <= last; ++r)
        EXPECT_EQ(w.calc().gcb.text(r, 0), w.calc().ga.text(r, 6)) << r;

    w.calc().freeze = true;
    w.SetCustomBetText(2, "40");
    w.GCB_FillDown(2);
    for (int r = 2; r <= last; ++r)
        EXPECT_EQ(w.calc().gcb.text(r, 0), "40") << r;
    w.SetCustomBetText(last, "55");
    w.GCB_FillDown(last);
    w.GCB_FillDown(1);
    EXPECT_EQ(w.calc().gcb.text(2, 0), "40");
    // Frozen bets survive a change of the spread and are evaluated anew.
    w.SetXP(7, 12);
    EXPECT_EQ(w.calc().gcb.text(3, 0), "40");
    EXPECT_FALSE(w.calc().gb.text(3, 1).empty());
    w.calc().freeze = false;
    w.SetXP(7, 10);
    EXPECT_EQ(w.calc().gcb.text(3, 0), w.calc().ga.text(3, 6));

    // Closing stores at most 32000.
    w.CustomBets[4] = 40000;
    UserSettingsRecord st;
    w.Unload(st);
    EXPECT_EQ(st.VantorCustomBets(4), 32000);
    EXPECT_EQ(w.CustomBets[4], 32000);
}

TEST(VantorViewerCustomBets, DefaultRamp)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.optDecks_Click(1);
    w.OptAuto_Click(true);
    w.SetXP(4, 10);
    w.SetXP(7, 8);
    for (int r = 0; r < w.calc().gcb.rows(); ++r)
        w.SetCustomBetText(r, "");
    w.DoSpread();
    const std::vector<int32_t> bets(w.CustomBets.begin() + 2, w.CustomBets.begin() + 10);
    EXPECT_EQ(bets, (std::vector<int32_t>{10, 10, 10, 20, 40, 60, 80, 80}));
    EXPECT_EQ(w.CustomBets[15], 80);
    EXPECT_EQ(w.CustomBets[16], 100);  // past the table's last row: the raw ramp
    EXPECT_EQ(w.WorkBets[2], 0);
    EXPECT_EQ(w.XP(13).value >= 0, true);

    w.optDecks_Click(4);
    w.SetXP(7, 4);
    w.SetXP(4, 1);
    for (int r = 0; r < w.calc().gcb.rows(); ++r)
        w.SetCustomBetText(r, "");
    w.DoSpread();
    EXPECT_EQ((std::vector<int32_t>(w.CustomBets.begin() + 2, w.CustomBets.begin() + 6)),
              (std::vector<int32_t>{1, 1, 4, 4}));
    EXPECT_EQ(w.xpStep[13], 2);
}

// "& Use Simplify Table": every chip bet of the count table is a level of the table in units.
TEST(VantorViewerCustomBets, SimplifiedBetsAreLevelsOfTheTable)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.OptAuto_Click(true);
    w.SetXP(4, 10);
    w.SetXP(7, 20);
    w.OptSimp_Click(1);
    std::set<std::string> shown;
    for (int r = 2; r < w.calc().ga.rows(); ++r)
        if (!w.calc().ga.text(r, 6).empty())
            shown.insert(w.calc().ga.text(r, 6));
    ASSERT_FALSE(shown.empty());
    for (const std::string& t : shown)
        EXPECT_TRUE(t == "0" || t == "10" || t == "20" || t == "40" || t == "60" || t == "80") << t;
    EXPECT_GT(shown.size(), 1u);
}

TEST(VantorViewerSettings, OneDeckRoundsMode)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.optDecks_Click(4);
    EXPECT_TRUE(w.optRoundsVisible);
    w.OptRounds_Click(true);
    EXPECT_TRUE(w.xp12Visible);
    EXPECT_EQ(w.shufflePointCaption, "Shuffle Point/Rounds");
    EXPECT_EQ(w.XP(12).value, 1);
    EXPECT_EQ(w.XP(12).max, 9);  // no later round falls below half of the first
    EXPECT_EQ(w.XP(0).value, 26);
    const auto stored = SharedCellsGame(VantorLayout::Normal);
    EXPECT_EQ(w.game()->occ[static_cast<size_t>(VantorGame::Cell(3, 0))],
              stored->occ[static_cast<size_t>(VantorGame::Cell(3, 30))]);
    w.SetXP(12, 4);
    EXPECT_EQ(w.XP(0).value, 23);
    w.OptRounds_Click(false);
    EXPECT_FALSE(w.xp12Visible);
    EXPECT_EQ(w.game()->occ[static_cast<size_t>(VantorGame::Cell(3, 0))],
              stored->occ[static_cast<size_t>(VantorGame::Cell(3, 0))]);
    // Another deck count leaves the rounds mode.
    w.OptRounds_Click(true);
    w.optDecks_Click(1);
    EXPECT_FALSE(w.optRoundsVisible);
    EXPECT_FALSE(w.calc().penetrationInRounds);
}

// The summaries table works on copies: the viewer's game, shuffle point, unit and tables stay.
TEST(VantorViewerSummaries, BuildLeavesTheViewerAsItWas)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.SetXP(0, 100);
    const std::vector<std::string> tables = Tables(w);
    const VantorGame game = *w.game();
    const double unit = w.XP(4).value;
    w.optTable = 6;
    w.optDecks2 = 0;
    w.DoSumm();
    EXPECT_TRUE(v.messages.empty()) << v.messages.front();
    EXPECT_FALSE(w.gs.text(2, 2).empty());
    EXPECT_FALSE(w.gs.text(2, 11).empty());  // "H17 DAS" is stored as well
    EXPECT_TRUE(w.gs.text(2, 3).empty());    // "S17 DAS" holds no rounds
    EXPECT_EQ(w.XP(0).value, 100);
    EXPECT_EQ(w.XP(4).value, unit);
    EXPECT_TRUE(*w.game() == game);
    EXPECT_EQ(Tables(w), tables);
    // Another measure leaves nothing of the first.
    const std::string ev = w.gs.text(2, 2);
    w.optTable = 4;
    w.DoSumm();
    EXPECT_NE(w.gs.text(2, 2), ev);
}

TEST(VantorViewerSummaries, PanelOpensAndGoesBack)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.OptFunc_Click(3);
    w.cmdSumm_Click();
    EXPECT_FALSE(w.summVisible);
    ASSERT_FALSE(v.messages.empty());
    EXPECT_EQ(v.messages.back(), "Not available when optimizing for risk.");
    w.OptFunc_Click(0);

    w.optDecks_Click(1);
    const std::vector<std::string> tables = Tables(w);
    w.cmdSumm_Click();
    EXPECT_TRUE(w.summVisible);
    EXPECT_TRUE(w.SummOpen());
    EXPECT_EQ(w.optDecks2, 1);
    EXPECT_EQ(w.gs.text(2, 0), "4");
    // The summaries' back-counting reaches the main box; "Back" puts the main choice back.
    w.OptBC2_Click(true);
    EXPECT_TRUE(w.calc().backCounting);
    EXPECT_EQ(w.gs.text(2, 1), "1-2");
    w.optCBC_Click(true);
    EXPECT_TRUE(w.optBC2);
    w.OptDecks2_Click(4);
    EXPECT_EQ(w.calc().deckChoice, 4);
    EXPECT_EQ(w.gs.text(2, 0), "26");
    w.OptDecks2_Click(1);
    w.cmdBack_Click();
    EXPECT_FALSE(w.summVisible);
    EXPECT_FALSE(w.calc().backCounting);
    EXPECT_EQ(Tables(w), tables);
}

TEST(VantorViewerBets, PanelFollowsItsChoicesAndGoesBack)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    const std::vector<std::string> tables = Tables(w);
    w.cmdBets_Click();
    EXPECT_TRUE(w.betsVisible);
    EXPECT_EQ(w.optDecks3, 0);
    EXPECT_EQ(w.optRules3, 0);
    ASSERT_GT(w.gop.rows(), 2);
    EXPECT_FALSE(w.gop.text(1, 1).empty());
    // The panel's rule list reaches the main one.
    w.OptRules3_Click(5);
    EXPECT_EQ(w.calc().ruleChoice, 5);
    EXPECT_TRUE(w.betsVisible);
    w.OptBC3_Click(true);
    EXPECT_TRUE(w.calc().backCounting);
    w.OptRules3_Click(0);
    w.cmdBack_Click();
    EXPECT_FALSE(w.betsVisible);
    EXPECT_FALSE(w.calc().backCounting);
    EXPECT_EQ(Tables(w), tables);
    w.OptFunc_Click(3);
    w.cmdBets_Click();
    EXPECT_FALSE(w.betsVisible);
    EXPECT_EQ(v.messages.back(), "Not available when optimizing for risk.");
}

// The panel shows the report of the viewer's game and controls as they stand, and the unit the
// report's search settled on stays in the minimum bet for the main page.
TEST(VantorViewerBets, ReportOfTheControlsKeepsItsUnit)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    ASSERT_FALSE(w.calc().manualMinBet);
    w.txtBankroll_Enter("40000");
    VantorViewState before = w.calc();
    VantorBetReportChoice choice;
    choice.deckChoice = before.deckChoice;
    choice.ruleChoice = before.ruleChoice;
    choice.entry = w.XP(1).value;
    const VantorBetReport report = DoGOP(before, *w.game(), choice);
    ASSERT_GT(report.rows.size(), 2u);
    // The report's search moves the unit away from the one the main page settled on.
    EXPECT_NE(report.rows.back().unit, w.XP(vantorxp::MinBet).value);
    w.cmdBets_Click();
    EXPECT_EQ(w.gop, report.gop);
    EXPECT_EQ(w.XP(vantorxp::MinBet).value, report.rows.back().unit);
    EXPECT_EQ(w.calc().qvKellyBank, report.rows.back().kellyBank);
}

TEST(VantorViewerBook, TheBookTableOfAGame)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    TableModel shown;
    int shows = 0;
    const VantorBookRun run = w.cmdPQA_Click([&](const TableModel& t) {
        shown = t;
        ++shows;
    });
    EXPECT_TRUE(run.built) << run.message;
    EXPECT_EQ(shows, 1);
    auto rowNamed = [&](const std::string& name) {
        for (int r = 0; r < shown.rows(); ++r)
            for (int c = 0; c < shown.cols(); ++c)
                if (shown.text(r, c) == name)
                    return r;
        return -1;
    };
    EXPECT_EQ(rowNamed("PA Opt. (1-8)"), 3);
    EXPECT_EQ(rowNamed("BC Pract. (1-4)"), 14);
    EXPECT_EQ(shown.text(3, 9), "Play\rAll");
    // Afterwards the viewer shows what it showed before.
    EXPECT_EQ(w.optSimp, 2);
    EXPECT_EQ(w.XP(9).value, 412);
    EXPECT_FALSE(w.calc().gb.text(2, 3).empty());
    const std::string clip = VantorTableClipText(shown);
    EXPECT_NE(clip.find("PA Opt. (1-8)"), std::string::npos);
    EXPECT_EQ(clip.find('\r'), std::string::npos);
    EXPECT_EQ(static_cast<int>(std::count(clip.begin(), clip.end(), '\n')), shown.rows());

    // Two hands: the message, nothing built.
    w.Opt2_Click(true);
    EXPECT_FALSE(w.cmdPQA_Click([&](const TableModel&) { ++shows; }).built);
    EXPECT_EQ(v.messages.back(), "Vantor function is not available for two hand play.");
    EXPECT_EQ(shows, 1);
}

// Each block of the book is the viewer's own calculation at the block's spread, and the viewer
// comes back to its spread, back-counting, entry, options and tables. The unit is set by hand so
// that a calculation depends on its settings alone.
TEST(VantorViewerBook, EachBlockAtItsOwnSpreadAndTheViewerComesBack)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.OptAuto_Click(true);
    ASSERT_TRUE(w.SetXP(4, 1000));
    w.OptSimp_Click(0);
    ASSERT_TRUE(w.SetXP(7, 5));
    w.optBC_Click(true);
    ASSERT_TRUE(w.SetXP(1, w.XP(1).min + 3));
    const std::vector<std::string> tables = Tables(w);
    const VantorViewState before = w.calc();
    const auto customBets = w.CustomBets;

    TableModel shown;
    ASSERT_TRUE(w.cmdPQA_Click([&](const TableModel& t) { shown = t; }).built);
    for (size_t i = 0; i < vantorxp::Count; ++i)
        EXPECT_EQ(w.XP(static_cast<int>(i)).value, before.XP(i).value) << "XP(" << i << ")";
    EXPECT_EQ(w.MaxSpread, 5);
    EXPECT_TRUE(w.calc().backCounting);
    EXPECT_TRUE(w.optDDVisible);
    EXPECT_EQ(w.optSimp, 0);
    EXPECT_EQ(w.calc().simplify, VantorSimplify::MinBetMultiples);
    EXPECT_EQ(w.CustomBets, customBets);
    EXPECT_EQ(Tables(w), tables);

    // The play-all blocks of eight decks: spreads 8, 12 and 16, each "Opt." row from a bankroll of
    // 1,000,000 under "Only Min Chip Size".
    w.optBC_Click(false);
    w.OptSimp_Click(2);
    ASSERT_TRUE(w.SetXP(9, kBookOptimalBankIndex));
    std::set<std::string> dis, bets;
    const int spreads[] = {8, 12, 16};
    for (int slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE("spread " + std::to_string(spreads[slot]));
        ASSERT_TRUE(w.SetXP(7, spreads[slot]));
        const VantorViewState& s = w.calc();
        const int row = 3 + 2 * slot;
        EXPECT_EQ(shown.text(row, 20), s.gb.text(2, 8));  // DI
        EXPECT_EQ(shown.text(row, 21), s.gb.text(2, 9));  // SCORE
        EXPECT_EQ(shown.text(row, 12), Format(Val(s.g11.text(0, 1)), "##,###,###"));  // Kelly bank
        dis.insert(shown.text(row, 20));
        // Every count's optimal bet is the slot's element of its list, in money for 10,000.
        std::string slotBets;
        for (int i = 3; i <= 16; ++i) {
            const std::string list = shown.text(i, 5);
            std::vector<std::string> parts;
            for (size_t at = 0;;) {
                const size_t comma = list.find(',', at);
                parts.push_back(list.substr(at, comma == std::string::npos ? comma : comma - at));
                if (comma == std::string::npos)
                    break;
                at = comma + 1;
            }
            const std::string mine = parts.size() == 3 ? parts[static_cast<size_t>(slot)] : list;
            EXPECT_EQ(mine, Format(Val(s.ga.text(i - 1, 6)) / 100, "####0")) << "book row " << i << ": " << list;
            slotBets += mine + ",";
        }
        bets.insert(slotBets);
    }
    EXPECT_EQ(dis.size(), 3u);
    EXPECT_EQ(bets.size(), 3u);
}

TEST(VantorViewerCustomBets, SimplifyTableCells)
{
    Loaded v(*SharedCellsGame(VantorLayout::Normal));
    VantorViewer& w = v.viewer;
    w.SetSimplifyText(4, "x");
    w.SetSimplifyText(5, "12");
    w.GSimp_CellEdited();
    EXPECT_EQ(w.gsimp[4], "0");
    EXPECT_EQ(v.settings.VantorSimplify(5), 12.0f);
    EXPECT_EQ(w.calc().simplifyLevels[5], 12.0f);
}

} // namespace
} // namespace kel

namespace kel {
namespace {

// The "/CL" launch: the archive number from the name the archive page stored, the game from the
// five characters after "/CL" (decks, penetration, rule choice).
TEST(VantorLaunch, ArchiveAndGameFromTheCommandLine)
{
    struct Case {
        const char* commandLine;
        const char* lastFile;
        bool ok;
        int32_t archive;
        bool game;
        std::array<int16_t, 3> options;
    };
    const Case cases[] = {
        {"/CL 80753", "sl12.SZP", true, 12, true, {3, 0, 104}},   // 8 x 52 x 25 / 100
        {"/QV /CL 10651", "SL7.SZP", true, 7, true, {1, 4, 18}},   // 1 x 52 x 35 / 100 = 18.2
        {"/CL 60602", "sl3.SZP", true, 3, true, {2, 1, 125}},      // 6 x 52 x 40 / 100 = 124.8
        {"/CL", "sl3.SZP", true, 3, false, {0, 0, 0}},             // no game: the stored choices
        {"/CL 30753", "sl3.SZP", true, 3, false, {0, 0, 0}},       // three decks is no deck choice
        {"/CL 8x753", "sl3.SZP", true, 3, false, {0, 0, 0}},
        {"/CL 81203", "sl3.SZP", true, 3, false, {0, 0, 0}},       // penetration above 100
        {"/CL 80753", "ul12.SZP", false, 0, false, {0, 0, 0}},
        {"/CL 80753", "", false, 0, false, {0, 0, 0}},
        {"/CL 80753", "slx.SZP", false, 0, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        VantorLaunch out;
        const Status s = PlanVantorLaunch(c.commandLine, c.lastFile, out);
        ASSERT_EQ(s.ok(), c.ok) << c.commandLine << " " << c.lastFile;
        if (!c.ok) {
            EXPECT_EQ(s.message(), "No archive file selected.");
            continue;
        }
        EXPECT_EQ(out.archive, c.archive) << c.commandLine;
        EXPECT_EQ(out.game, c.game) << c.commandLine;
        if (c.game) {
            EXPECT_EQ(out.options, c.options) << c.commandLine;
        }
    }
}

} // namespace
} // namespace kel
