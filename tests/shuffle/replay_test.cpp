// The replay of a shuffle on the animated editor's table of stacks, silently (NoDraw): how many
// cards each pile holds after every step of a procedure, against counts worked out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <vector>

#include "interpreter_fixture.h"
#include "shuffle/replay.h"

using namespace kel;

namespace {

struct Step {
    char kind;
    int from = 0, to = 0, byCards = 0, amount = 0, x = 0, y = 0, toHand = 0, amount2 = 0;
};

ShuffleRecord Procedure(const std::vector<Step>& steps)
{
    ShuffleRecord r;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& st = steps[i];
        // On the editor's table GrabsPlusMinus and Grabs place a new or moved stack.
        shuffletest::PutStep(r, static_cast<int>(i) + 1,
                             {st.kind, st.from, st.to, st.byCards, st.amount, 0, st.amount2, st.y, st.x, st.toHand});
    }
    return r;
}

// Pile number -> cards, for every stack on the table.
std::map<int, int> Piles(const StackTable& t)
{
    std::map<int, int> out;
    for (const StackEntry& e : t.e)
        if (e.Cards != 0)
            out[e.Pile] += e.Cards;
    return out;
}

using P = std::map<int, int>;

} // namespace

TEST(ShuffleReplay, StartDealsTheDiscardsAndTheUndealtCards)
{
    struct Case {
        int decks, penetration, discards, undealt;
    };
    for (const Case& c : {Case{1, 70, 36, 16}, Case{8, 90, 374, 42}}) {
        ShuffleRecord r = Procedure({{'Z', 0, 0, 0, c.decks, 0, 0, 0, c.penetration}});
        ShuffleReplay replay(r, 800, 600, 40);
        replay.StepCount = 1;
        replay.NoDraw = true;
        replay.ReplaySteps(0, 1);
        EXPECT_EQ(Piles(replay.table), (P{{1, c.discards}, {2, c.undealt}})) << c.decks;
        const StackEntry& d = replay.table.e[replay.table.FindStack(1)];
        EXPECT_EQ(d.X, 298); // the centre column: (800 - 203) / 2, the half to the even number
        EXPECT_EQ(d.Y + d.Cards + kStackFaceHeight, 600 - 42); // bottom edge 42 pixels up
        EXPECT_EQ(replay.table.e[replay.table.FindStack(2)].X, 585);
        EXPECT_EQ(replay.NextStep, 2);
        EXPECT_EQ(replay.NextStackId, 3);
    }
}

TEST(ShuffleReplay, PileCountsAfterEveryStepOfAProcedure)
{
    const std::vector<Step> steps = {
        {'Z', 0, 0, 0, 1, 0, 0, 0, 70},     // 1: START, one deck at 70 %: 36 and 16
        {'T', 2, 1},                        // 2: the undealt cards on the discards
        {'G', 1, 1, 0, 50, 12, 210},        // 3: GRAB 50 % of 52 to a new pile 3
        {'R', 3, 1},                        // 4: RIFFLE it back
        {'G', 1, 1, 1, 10, 12, 150},        // 5: GRAB 10 cards to pile 4
        {'P', 4, 1, 0, 50},                 // 6: PLUG them 21 cards deep (50 % of 42)
        {'S', 1, 0, 0, 13},                 // 7: STRIP 13 at a time: one stack of 52 kept as pile 1
        {'G', 1, 0, 1, 20},                 // 8: GRAB 20 cards off the table
        {'G', 1, 1, 1, 12, 585, 200},       // 9: GRAB 12 to pile 6
        {'B', 6, 1},                        // 10: BOTTOM: under pile 1
        {'&', 1, 0, 0, 0, 0, 2},            // 11: RIFFLE & RESTACK, two pairs of grabs
        {'L', 8, 0, 0, 0, 0, -2},           // 12: STEPLADDER, two pairs, top first
        {'M', 11, 0, 0, 0, 12, 100},        // 13: MOVE the result
    };
    // Worked out by hand from the replay's rules (new piles are numbered from 3 on, the last
    // composite steps leave the cards on the pile their first pass made).
    const std::vector<P> expected = {
        {{1, 36}, {2, 16}},
        {{1, 52}},
        {{1, 26}, {3, 26}},
        {{1, 52}},
        {{1, 42}, {4, 10}},
        {{1, 52}},
        {{1, 52}},
        {{1, 32}},
        {{1, 20}, {6, 12}},
        {{1, 32}},
        // split 16/16 (H = 7), grabs of 8: pass 1 makes pile 8 (8 + 8 riffled), pass 2 riffles the
        // rest into pile 1 and puts it on pile 8.
        {{8, 32}},
        // split 16/16 (H = 10), pass 1 makes pile 11, passes 2 and 3 grab 8 off it, riffle the
        // rest of a half into them and put them back on it: 32 on pile 11.
        {{11, 32}},
        {{11, 32}},
    };
    ShuffleRecord r = Procedure(steps);
    for (size_t k = 1; k <= steps.size(); ++k) {
        ShuffleReplay replay(r, 800, 600, 40);
        replay.StepCount = static_cast<int>(steps.size());
        replay.NoDraw = true;
        replay.ReplaySteps(0, static_cast<int>(k));
        EXPECT_EQ(Piles(replay.table), expected[k - 1]) << "after step " << k;
        EXPECT_EQ(replay.NextStep, static_cast<int>(k) + 1);
        EXPECT_FALSE(replay.ReplayBusy);
    }

    // Stepping on from any step gives the same table as a replay from START.
    ShuffleReplay stepwise(r, 800, 600, 40);
    stepwise.StepCount = static_cast<int>(steps.size());
    stepwise.NoDraw = true;
    stepwise.ReplaySteps(0, 1);
    for (size_t k = 2; k <= steps.size(); ++k)
        stepwise.ReplaySteps(stepwise.NextStep - 1, stepwise.NextStep);
    EXPECT_EQ(Piles(stepwise.table), expected.back());
    const StackEntry& moved = stepwise.table.e[stepwise.table.FindStack(11)];
    EXPECT_EQ(moved.X, 12);
    EXPECT_EQ(moved.Y, 100);
    // The sub-steps ran in the scratch slot and left its kind alone.
    EXPECT_EQ(r.StepKind(kScratchSlot), '\0');
}

TEST(ShuffleReplay, GrabAmountsPairsAndStops)
{
    // 50 % of 51 cards is 25.5, rounded to the even 26; 50 % of 53 also 26.
    for (auto [penetration, taken] : {std::pair{51, 26}, std::pair{53, 26}}) {
        ShuffleRecord r = Procedure({{'Z', 0, 0, 0, 1, 0, 0, 0, 0}, {'G', 2, 1, 0, 50, 12, 100}});
        ShuffleReplay replay(r, 800, 600, 40);
        replay.StepCount = 2;
        replay.NoDraw = true;
        replay.ReplaySteps(0, 1);
        replay.table.e[replay.table.FindStack(2)].Cards = static_cast<int16_t>(penetration);
        replay.ReplaySteps(1, 2);
        EXPECT_EQ(Piles(replay.table)[3], taken);
        EXPECT_EQ(replay.NextStackId, 4);
    }

    // A grab held in the hand for the next step is never shown without it.
    ShuffleRecord r = Procedure({{'Z', 0, 0, 0, 1, 0, 0, 0, 50}, {'G', 2, 1, 1, 6, 12, 100, -1}, {'T', 3, 1}, {'M', 1, 0, 0, 0, 12, 50}});
    ShuffleReplay replay(r, 800, 600, 40);
    replay.StepCount = 4;
    replay.NoDraw = true;
    replay.ReplaySteps(0, 2);
    EXPECT_EQ(Piles(replay.table), (P{{1, 32}, {2, 20}}));
    EXPECT_EQ(replay.NextStep, 4);
    // A replay asked to stop skips the remaining steps.
    struct Stopper : ReplayView {
        ShuffleReplay* r = nullptr;
        int calls = 0;
        void Yield() override { r->StopReplay = ++calls == 2; } // Ctrl+Z during step 2
    } stopper;
    ShuffleReplay stopped(r, 800, 600, 40, &stopper);
    stopper.r = &stopped;
    stopped.StepCount = 4;
    stopped.NoDraw = true;
    stopped.ReplaySteps(0, 4);
    EXPECT_EQ(Piles(stopped.table), (P{{1, 26}, {2, 26}}));
    EXPECT_EQ(stopped.NextStep, 2);
    EXPECT_FALSE(stopped.StopReplay);
}

#include "shuffle/stepdialogs.h"

TEST(PlugDialog, PlugsAndTheirChecks)
{
    struct Case {
        const char* name;
        int grabbed, left;
        bool grabByCards, plugByCards;
        std::vector<PlugRow> rows;
        std::vector<std::array<int, 3>> plugs; // percent, position, cards
        std::string refusal;
    };
    const Case cases[] = {
        {"one plug by cards", 20, 32, true, true, {{20, 10}}, {{38, 10, 20}}, ""},
        {"one plug by percent", 20, 32, false, true, {{38, 10}}, {{38, 10, 20}}, ""},
        {"two by percent, the last takes the rest", 20, 32, false, false, {{50, 30}, {std::nullopt, 60}},
         {{50, 30, 26}, {100, 60, 26}}, ""},
        {"two by cards not using the pile", 20, 20, true, true, {{20, 5}, {19, 6}}, {{50, 5, 20}, {98, 6, 20}},
         "A multi-plug must use all of the from-pile"},
        {"never two cards left behind", 50, 2, true, true, {{50, 5}}, {{96, 5, 52}}, ""},
        {"position above 100 %", 20, 32, true, false, {{20, 150}}, {{38, 150, 20}}, "You cannot have a number greater than 100%"},
        {"position above 100 cards is fine, capped at 32000", 20, 32, true, true, {{20, 40000}}, {{38, 32000, 20}}, ""},
        {"a plug that grabs nothing", 20, 32, false, true, {{0, 10}, {std::nullopt, 5}}, {{0, 10, 0}},
         "Every plug must take some of the from-pile"},
        {"earlier plugs took 100 %", 20, 32, false, true, {{100, 10}, {std::nullopt, 5}}, {{100, 10, 52}},
         "You are grabbing more than 100% from the from-pile"},
        {"more cards than the pile", 20, 32, true, true, {{60, 10}}, {{115, 10, 52}},
         "You are grabbing more cards from the from-pile than are in the from-pile"},
    };
    for (const Case& c : cases) {
        const PlugAnswer a = ComputePlugs(c.grabbed, c.left, c.grabByCards, c.plugByCards, c.rows);
        std::vector<std::array<int, 3>> got;
        for (const PlugResult& p : a.plugs)
            got.push_back({p.percent, p.position, p.cards});
        EXPECT_EQ(got, c.plugs) << c.name;
        EXPECT_EQ(a.refusal, c.refusal) << c.name;
    }
    EXPECT_EQ(PlugCellValue("12.7%"), std::optional<std::optional<int>>(12));
    EXPECT_EQ(PlugCellValue("-5"), std::optional<std::optional<int>>(5));
    EXPECT_EQ(PlugCellValue(""), std::optional<std::optional<int>>(std::optional<int>()));
    EXPECT_FALSE(PlugCellValue("x1").has_value());
}

#include "shuffle/steppanel.h"

TEST(StepPanel, KindsBoundsAndStoring)
{
    ShuffleRecord r = Procedure({{'Z', 0, 0, 0, 1, 0, 0, 0, 70}, {'R', 3, 1}, {'L', 1, 0, 0, 0, 0, -4}, {'&', 1, 0, 0, 0, 0, -3},
                                 {'G', 1, 1, 0, 40}});
    StepPanel riffle = FillStepPanel(r, 2);
    EXPECT_EQ(riffle.caption, "Step 2: Riffle Parameters");
    EXPECT_TRUE(riffle.gridShown);
    EXPECT_EQ(riffle.riffle, (std::array<int, 4>{80, 17, 3, 0}));
    EXPECT_EQ(r.RifflePercent(2, 2), 17); // written into the record

    StepPanel ladder = FillStepPanel(r, 3);
    EXPECT_EQ(ladder.rows[4].value, 4);
    EXPECT_TRUE(ladder.topFirst && ladder.topFirstShown);
    ladder.topFirst = false;
    StoreStepPanel(r, 3, ladder);
    EXPECT_EQ(r.Grabs(3), 4);

    StepPanel restack = FillStepPanel(r, 4);
    EXPECT_FALSE(restack.topFirstShown);
    restack.rows[3].value = 5;
    StoreStepPanel(r, 4, restack);
    EXPECT_EQ(r.Grabs(4), -3); // keeps its sign
    EXPECT_EQ(r.GrabsPlusMinus(4), 5);

    StepPanel grab = FillStepPanel(r, 5);
    EXPECT_EQ(grab.rows[0].caption, "Percentage of pile");
    EXPECT_EQ(grab.rows[0].max, 98);
    ChooseUnit(grab, 'G', 1);
    EXPECT_EQ(grab.rows[0].max, 200);
    EXPECT_EQ(FillStepPanel(r, 1).rows[1].caption, "Avg. Penetration %");
}

// The frames of a moving packet: both ends drawn, the frame count by the distance and the longer
// axis, a move across reaching its end's y one frame early.
TEST(MoveFrames, FromStartToEndInclusive)
{
    struct Case {
        const char* name;
        int fx, fy, tx, ty;
        std::vector<FramePoint> frames; // empty: check only the ends and the count
        size_t count;
    };
    const Case cases[] = {
        {"still", 5, 5, 5, 5, {}, 0},
        {"5 right 2 down", 0, 0, 5, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 2}}, 6},
        {"3 left", 10, 0, 7, 0, {{10, 0}, {9, 0}, {8, 0}, {7, 0}}, 4},
        {"across 300", 12, 40, 312, 40, {}, 26},
        {"across 120 up 30", 0, 100, 120, 70, {}, 16},
        {"down 50", 20, 0, 20, 50, {}, 11},
        {"down 200 left 10", 100, 0, 90, 200, {}, 16},
    };
    for (const Case& c : cases) {
        const std::vector<FramePoint> f = MoveFrames(c.fx, c.fy, c.tx, c.ty);
        ASSERT_EQ(f.size(), c.count) << c.name;
        if (!c.frames.empty()) {
            EXPECT_EQ(f, c.frames) << c.name;
        }
        if (f.empty())
            continue;
        EXPECT_EQ(f.back(), (FramePoint{c.tx, c.ty})) << c.name;
        const bool across = std::abs(c.tx - c.fx) > std::abs(c.ty - c.fy);
        if (across)
            EXPECT_EQ(f.front().x, c.fx) << c.name;
        else
            EXPECT_EQ(f.front(), (FramePoint{c.fx, c.fy})) << c.name;
        // Every frame moves along the longer axis, in one direction.
        for (size_t i = 1; i < f.size(); ++i) {
            const int step = across ? f[i].x - f[i - 1].x : f[i].y - f[i - 1].y;
            const int dir = across ? (c.tx > c.fx ? 1 : -1) : (c.ty > c.fy ? 1 : -1);
            EXPECT_GE(step * dir, 1) << c.name << " frame " << i;
        }
    }
}

// The stacks drawn over a packet passing behind them, by the kind of the step being played.
TEST(CoverStacks, ByStepKind)
{
    ShuffleRecord r = Procedure({{'Z'}, {'S', 1, 0}, {'P', 3, 2}, {'B', 3, 2}, {'R', 1, 2}});
    StackTable t;
    t.e[0] = {12, 300, 20, 1};
    t.e[1] = {300, 200, 30, 2};
    t.e[2] = {300, 150, 10, 5}; // a plug's lifted part
    t.e[3] = {500, 100, 8, 3};
    auto piles = [&](int step, int next) {
        std::vector<int> out;
        for (const StackEntry& e : CoverStacks(r, t, step, next))
            out.push_back(e.Pile);
        return out;
    };
    EXPECT_EQ(piles(2, 6), std::vector<int>{1});    // strip: its source
    EXPECT_EQ(piles(3, 5), (std::vector<int>{5, 2})); // plug: the lifted part, then the target
    EXPECT_EQ(piles(4, 6), std::vector<int>{2});    // bottom: the target
    EXPECT_EQ(piles(5, 6), std::vector<int>{1});    // riffle: its source while it has cards
    t.e[0].Cards = 0;
    EXPECT_TRUE(piles(5, 6).empty());                 // an emptied source covers nothing
    EXPECT_TRUE(piles(0, 6).empty());
}
