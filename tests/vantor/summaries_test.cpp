// The Vantor summaries table: labels, ramps and shuffle points of each deck count, a build on a
// fixture set (cells against figures worked out from the fixture, differences of shown values,
// blanks, the four-deck table), the optimal risk at the Kelly unit and the Optimal Back-Count
// search.
#include <gtest/gtest.h>

#include <memory>

#include "base/vbnum.h"
#include "base/format.h"
#include "fixture.h"
#include "vantor/resultsfile.h"
#include "vantor/summaries/summaries.h"

namespace kel {
namespace {

TEST(VantorSummaries, LabelsRampsAndShufflePoints)
{
    const VantorSummaryLayout one = VantorSummaryLayoutOf(4, false);
    EXPECT_STREQ(one.penetration[1], "31");
    EXPECT_EQ(one.ramps[2], (std::array<int, 7>{1, 1, 2, 4, 4, 4, 4}));
    const VantorSummaryLayout four = VantorSummaryLayoutOf(2, false);
    EXPECT_STREQ(four.penetration[3], "3.5");
    EXPECT_STREQ(four.spreads[1], "1-12");
    EXPECT_EQ(four.ramps[1], (std::array<int, 7>{1, 1, 1, 2, 4, 6, 12}));
    const VantorSummaryLayout bc = VantorSummaryLayoutOf(0, true);
    EXPECT_STREQ(bc.spreads[0], "1-2");
    EXPECT_EQ(bc.ramps[2], (std::array<int, 7>{1, 1, 1, 2, 4, 4, 4}));
    EXPECT_EQ(VantorSummaryLayoutOf(4, true).ramps[0], (std::array<int, 7>{1, 1, 2, 2, 2, 2, 2}));

    struct Case {
        int deck;
        int16_t mark;
        std::array<int, 4> cells;
    };
    const Case cases[] = {
        {0, 79, {26, 52, 78, 104}}, {1, 79, {26, 52, 78, 104}}, {1, 60, {0, 26, 52, 78}},
        {0, 60, {0, 26, 52, 78}},   {3, 79, {0, 10, 18, 26}},   {4, 79, {0, 5, 9, 13}},
        // Four decks: 2.5, 3 and 3.5 decks dealt, at the cells the viewer counts them.
        {2, 79, {0, 26, 52, 52}},   {2, 60, {0, 26, 52, 52}},
    };
    for (const Case& c : cases)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(VantorSummaryShuffleCell(c.deck, b, c.mark), c.cells[static_cast<size_t>(b)])
                << c.deck << "/" << c.mark << " block " << b;
    EXPECT_STREQ(VantorSummaryPattern(7, 125.3), "###0");
    EXPECT_STREQ(VantorSummaryPattern(7, 99.96), "##0.0");
    EXPECT_STREQ(VantorSummaryPattern(4, 1), "##0.0");
    EXPECT_STREQ(VantorSummaryPattern(0, 1), "##0.00");
}

// Six decks, "S17" the ramp game, "H17" the same with every advantage 0.5 % lower; every round in
// depth cell 0, so each penetration block sees the same rounds.
class SummaryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        s17 = test::RampGame();
        s17->header.rules.fill(-1);
        s17->header.rules[0] = s17->header.rules[4] = 0;
        h17 = std::make_unique<VantorGame>(*s17);
        for (int row = 0; row <= 13; ++row) {
            const size_t cell = static_cast<size_t>(VantorGame::Cell(row, 0));
            h17->winLoss[cell] -= static_cast<float>(2 * 0.005 * h17->occ[cell]);
        }
        Write(*s17, *h17);
    }
    void Write(const VantorGame& a, const VantorGame& b)
    {
        const fs::path file = folder.dir / "set";
        ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, a.header, SimSetupRecord{}, SimParamRecord{}).ok());
        ASSERT_TRUE(WriteVantorGame(file, 1, 0, a).ok());
        ASSERT_TRUE(WriteVantorGame(file, 1, 4, b).ok());
        ASSERT_TRUE(VantorResultsFile::Load(file, VantorLayout::Normal, set).ok());
    }
    // The custom result per 100 units bet of a game and a ramp, from the fixture's rows.
    static double WinPer100(const std::vector<test::FixtureRow>& rows, const std::array<int, 7>& ramp, double shift)
    {
        double win = 0, action = 0;
        for (const test::FixtureRow& r : rows) {
            const double bet = ramp[static_cast<size_t>(std::min(r.row, 6))];
            win += (r.ev + shift) * r.rounds * bet;
            action += r.rounds * bet;
        }
        return 100 * win / action;
    }

    test::ScratchFolder folder;
    std::unique_ptr<VantorGame> s17, h17;
    VantorResultsFile set;
};

const std::vector<test::FixtureRow> kRampRows{
    {0, 30000, -0.02}, {1, 40000, -0.01}, {2, 12000, -0.004}, {3, 8000, 0.002}, {4, 5000, 0.008},
    {5, 3000, 0.014},  {6, 2000, 0.02},   {7, 1200, 0.025},   {8, 800, 0.0325}, {9, 500, 0.038},
    {10, 300, 0.045},  {11, 200, 0.05},   {12, 100, 0.055},   {13, 100, 0.06}};

TEST_F(SummaryFixture, EachBlockAgainstTheFixtureAndItsDifferences)
{
    const VantorViewState view = test::SixDeckView(*s17);
    VantorSummaryChoice choice;
    choice.measure = 6;  // "Win/Loss (EV)"
    choice.deckIndex = 1;
    TableModel gs = EmptyVantorSummary();
    gs.setText(5, 5, "stale");  // a rule set the run does not hold
    const VantorSummaryOutcome out = BuildVantorSummary(set, view, choice, gs);
    ASSERT_TRUE(out.built) << out.message;
    EXPECT_EQ(gs.rows(), 23);
    EXPECT_EQ(gs.text(2, 0), "4");
    EXPECT_EQ(gs.text(5, 0), "4.5");
    EXPECT_EQ(gs.text(22, 0), "5.5");
    EXPECT_EQ(gs.text(4, 1), "1-16");
    EXPECT_EQ(gs.text(10, 1), "1-16");
    EXPECT_EQ(gs.text(5, 5), "");

    const VantorSummaryLayout layout = VantorSummaryLayoutOf(1, false);
    for (int k = 1; k <= 3; ++k) {
        const auto& ramp = layout.ramps[static_cast<size_t>(k - 1)];
        const double s17Win = WinPer100(kRampRows, ramp, 0), h17Win = WinPer100(kRampRows, ramp, -0.005);
        for (int block = 0; block < 4; ++block) {
            const int row = block == 0 ? 1 + k : std::array<int, 4>{1, 4, 10, 16}[static_cast<size_t>(block)] + 2 * k - 1;
            SCOPED_TRACE("spread " + std::to_string(k) + " row " + std::to_string(row));
            EXPECT_NEAR(Val(gs.text(row, 2)), s17Win, 0.006);
            EXPECT_NEAR(Val(gs.text(row, 9)), h17Win, 0.006);
            // H17 less S17 from the shown values; every block equals block 1 here.
            EXPECT_EQ(gs.text(row, 10), Format(Val(gs.text(row, 9)) - Val(gs.text(row, 2)), "##0.00"));
            if (block > 0) {
                EXPECT_EQ(gs.text(row + 1, 2), "0.00");
                EXPECT_EQ(gs.text(row + 1, 9), "0.00");
            }
        }
    }
    // Rule sets the run does not hold keep no text.
    EXPECT_EQ(gs.text(2, 3), "");
    EXPECT_EQ(gs.cell(2, 2).look.back, colour::Green);
    EXPECT_EQ(gs.cell(2, 4).look.back, colour::White);
}

// A set of layout mark 78: the viewer halves the rounds of its first 948 cells when it reads a
// game, the summary takes them as stored, so its cells are the stored rows' figures.
TEST_F(SummaryFixture, Mark78SetIsSummedAsStored)
{
    s17->header.layoutMark = h17->header.layoutMark = 78;
    Write(*s17, *h17);
    VantorGame viewerGame;
    ASSERT_TRUE(set.ReadGame(1, 0, viewerGame).ok());
    const size_t row0 = static_cast<size_t>(VantorGame::Cell(0, 0));
    ASSERT_EQ(viewerGame.occ[row0], 15000);  // the viewer's reading: halved

    const VantorViewState view = test::SixDeckView(*s17);
    VantorSummaryChoice choice;
    choice.measure = 6;  // "Win/Loss (EV)"
    choice.deckIndex = 1;
    TableModel gs = EmptyVantorSummary();
    const VantorSummaryOutcome out = BuildVantorSummary(set, view, choice, gs);
    ASSERT_TRUE(out.built) << out.message;
    const VantorSummaryLayout layout = VantorSummaryLayoutOf(1, false);
    for (int k = 1; k <= 3; ++k) {
        const auto& ramp = layout.ramps[static_cast<size_t>(k - 1)];
        SCOPED_TRACE("spread " + std::to_string(k));
        EXPECT_NEAR(Val(gs.text(1 + k, 2)), WinPer100(kRampRows, ramp, 0), 0.006);
        EXPECT_NEAR(Val(gs.text(1 + k, 9)), WinPer100(kRampRows, ramp, -0.005), 0.006);
    }
}

TEST_F(SummaryFixture, BlanksFourDecksAndNoS17)
{
    const VantorViewState view = test::SixDeckView(*s17);
    VantorSummaryChoice choice;
    choice.measure = 0;
    // Eight decks: not in the run.
    choice.deckIndex = 0;
    s17->header.decks[8] = 0;
    h17->header.decks[8] = 0;
    Write(*s17, *h17);
    TableModel gs;
    EXPECT_TRUE(BuildVantorSummary(set, view, choice, gs).built);
    EXPECT_EQ(gs.text(2, 2), " ");
    EXPECT_EQ(gs.text(22, 16), " ");
    // Without "S17": no rule-set differences; four decks: 17 rows.
    s17->header.rules[0] = h17->header.rules[0] = -1;
    const fs::path file = folder.dir / "four";
    ASSERT_TRUE(WriteVantorSetStart(file, VantorLayout::Normal, s17->header, SimSetupRecord{}, SimParamRecord{}).ok());
    ASSERT_TRUE(WriteVantorGame(file, 2, 4, *h17).ok());
    VantorResultsFile four;
    ASSERT_TRUE(VantorResultsFile::Load(file, VantorLayout::Normal, four).ok());
    choice.deckIndex = 2;
    ASSERT_TRUE(BuildVantorSummary(four, view, choice, gs).built);
    EXPECT_EQ(gs.rows(), 17);
    EXPECT_EQ(gs.text(2, 2), "");
    EXPECT_FALSE(gs.text(2, 9).empty());
    EXPECT_EQ(gs.text(2, 10), "");
    EXPECT_EQ(gs.text(11, 0), "3.5");
}

// With the ramp that is its own full-Kelly ramp (the viewer's default, hidden option `OptB`
// ticked) and the unit taken from the Kelly bankroll, the optimal line is played at a full-Kelly
// bankroll: its risk of ruin is e^-2, 13.5 %, up to the rounding of the unit.
TEST_F(SummaryFixture, OptimalRiskAtTheKellyUnit)
{
    VantorViewState view = test::SixDeckView(*s17);
    view.hiddenCalcOff = false;
    view.XP(vantorxp::MinChip).value = 1;
    view.bankroll = 100000;
    VantorSummaryChoice choice;
    choice.measure = 5;
    choice.deckIndex = 1;
    auto state = std::make_unique<VantorViewState>(view);
    state->ruleChoice = 0;
    VantorSummaryOutcome out;
    const std::optional<double> risk =
        VantorSummaryCell(*state, *s17, 26, VantorSummaryLayoutOf(1, false).ramps[2], choice, out);
    ASSERT_TRUE(risk) << out.message;
    EXPECT_NEAR(*risk, 13.5, 0.5);  // the unit is a whole number of chips
}

// The Optimal Back-Count search tries the entry counts upwards while the c-SCORE improves. In a
// game that loses up to +1 and wins 5 % from +2 on, every count from +2 bets the top of the
// spread: entry +2 leaves out the last losing count, and a later entry only leaves out rounds as
// good as the rest, so the search stops at +2, where the advantage turns positive.
TEST_F(SummaryFixture, OptimalBackCountFindsWhereTheAdvantageTurnsPositive)
{
    const auto game = test::RowsGame({{0, 30000, -0.02}, {1, 40000, -0.01}, {2, 12000, -0.01}, {3, 4000, 0.05},
                                      {4, 3000, 0.05},   {5, 2000, 0.05},   {6, 1500, 0.05},  {7, 1000, 0.05},
                                      {8, 800, 0.05},    {9, 500, 0.05},    {10, 300, 0.05},  {11, 200, 0.05},
                                      {12, 100, 0.05},   {13, 100, 0.05}});
    const VantorViewState view = test::SixDeckView(*game);
    VantorSummaryChoice choice;
    choice.measure = 7;
    choice.deckIndex = 1;
    choice.backCounting = true;
    const std::array<int, 7> ramp = VantorSummaryLayoutOf(1, true).ramps[2];
    std::vector<double> scores;
    for (int entry = 1; entry <= 3; ++entry) {
        choice.entryCount = entry;
        auto state = std::make_unique<VantorViewState>(view);
        VantorSummaryOutcome out;
        const std::optional<double> v = VantorSummaryCell(*state, *game, 26, ramp, choice, out);
        ASSERT_TRUE(v) << out.message;
        scores.push_back(*v);
    }
    EXPECT_GT(scores[1], scores[0]);
    EXPECT_LE(scores[2], scores[1]);
    choice.optimalBackCount = true;
    choice.entryCount = 7;
    auto state = std::make_unique<VantorViewState>(view);
    VantorSummaryOutcome out;
    const std::optional<double> best = VantorSummaryCell(*state, *game, 26, ramp, choice, out);
    ASSERT_TRUE(best);
    EXPECT_FLOAT_EQ(static_cast<float>(*best), static_cast<float>(scores[1]));
    EXPECT_EQ(state->XP(vantorxp::Entry).value, 3);  // the search stopped after trying +3
}

} // namespace
} // namespace kel
