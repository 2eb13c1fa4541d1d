/*
 * Each test builds its own Pages fixture, which writes a configuration, loads it into a setup form
 * and attaches the page logic to that form's model. The tests then change the model as a user
 * would, through calls such as setChecked, select and setSpin, or call a handler directly. They
 * check what the logic did in response: which controls show or are enabled, what grids and
 * captions hold, which words changed in the records and which messages were given. The model and
 * the records carry state from one step to the next, so the order of steps inside a test matters.
 * A seeded random run backs the hand-written rule cases by checking the same kind of rules after
 * each step.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/recordfile.h"
#include "fixture.h"
#include "setup/masks.h"
#include "setup/pagelogic.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;

namespace {

// The order of the members matters, because they are constructed in this order. The logic is built
// on env.form, and its hook writes to tools, so both must exist before it. The hook also captures
// this, so a Pages object has to stay where it was built; helpers take it by reference.
struct Pages {
    Env env;
    SimTypeTools tools;
    PageLogic logic;
    SetupModel& m;

    // The logic is attached to the form before getcfg() loads the records, so the load already
    // runs with the logic in place. The configuration has to be written first, or getcfg() would
    // not see the spec.
    explicit Pages(const std::string& tag, ConfigSpec spec = {})
        : env(tag), logic(env.form, Hooks()),
          m(env.form.model())
    {
        MakeConfig(spec, env.P, env.S);
        env.form.getcfg();
    }
    PageLogicHooks Hooks()
    {
        PageLogicHooks h;
        // Keeps a copy of the last tool state the logic reported, so that a test can read it after
        // changing the simulator type.
        h.simTypeTools = [this](const SimTypeTools& t) { tools = t; };
        return h;
    }
    // Sets the list entry and then runs DoSimV() itself, so the masks are applied even when the
    // type is the one already chosen. The shuffle test depends on this when it asks for type 4
    // twice.
    void simType(int t)
    {
        m.setListIndex("cmbSim", -1, t);
        logic.DoSimV();
    }
    // Flips the box through setChecked, the same way in as the other tests use, so the rules that
    // hang on a box also run for a random click.
    void click(const char* name, int index) { m.setChecked(name, index, !m.checked(name, index)); }
    bool on(int box) const { return m.checked("optx", box); }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Masks by simulator type

TEST(Masks, ControlsBySimulatorType)
{
    // The position in visible is the simulator type: {1, 0, 0, 0, 0} means shown under type 0
    // only. An index of -1 stands for a control that has no index.
    struct Row { const char* name; int index; std::array<bool, 5> visible; };
    const Row rows[] = {
        {"sp", 14, {1, 0, 0, 0, 0}},       {"sp", 82, {1, 0, 0, 0, 0}},
        {"opte", 255, {0, 1, 0, 0, 1}},    {"sp", 9, {1, 1, 0, 0, 1}},
        {"SSPanel2", 10, {1, 1, 0, 0, 1}}, {"SSPanel2", 13, {1, 1, 0, 1, 1}},
        {"optx", 7, {1, 1, 0, 0, 1}},      {"optx", 79, {1, 1, 1, 0, 1}},
        {"optx", 6, {1, 1, 0, 1, 1}},      {"optx", 20, {1, 1, 1, 0, 1}},
        {"OptNH", 2, {1, 1, 1, 0, 1}},     {"Panel3D5", 16, {1, 1, 1, 0, 1}},
        {"optx", 200, {1, 0, 1, 0, 0}},    {"optx", 201, {1, 0, 1, 0, 0}},
        {"optx", 202, {1, 1, 1, 1, 0}},    {"optx", 85, {1, 1, 1, 0, 1}},
        {"BonusP", 15, {1, 1, 1, 0, 1}},   {"SSHalf", 14, {1, 1, 1, 0, 1}},
        {"GShoe", -1, {1, 1, 0, 1, 1}},    {"optx", 103, {1, 1, 0, 1, 1}},
        {"SSBonus", -1, {1, 1, 0, 1, 1}},  {"sp", 7, {1, 1, 0, 1, 1}},
        {"SSPanel2", 0, {1, 1, 1, 0, 1}},  {"SSPanel2", 15, {1, 1, 0, 1, 1}},
        {"pnlbbbased", -1, {1, 1, 0, 1, 1}}, {"sp", 5, {1, 1, 0, 0, 1}},
        {"sp", 6, {1, 1, 0, 0, 1}},        {"pnlh", -1, {1, 1, 0, 0, 1}},
        {"SSPanel2", 5, {1, 1, 1, 0, 1}},  {"SSPanel2", 17, {1, 1, 0, 1, 1}},
        // The note that the multi-seat simulators read no inference tables.
        {"lblInfNote", -1, {0, 1, 0, 0, 1}},
    };
    Pages p("mask");
    // The types are taken out of order so that controls have to be shown again as well as hidden.
    // For example, "sp" 14 is hidden under type 3, shown under 0 and hidden again under 2, which a
    // mask that only ever hides could not pass.
    for (int t : {3, 0, 2, 4, 1}) {
        p.simType(t);
        for (const Row& r : rows)
            EXPECT_EQ(p.m.visible(r.name, r.index), r.visible[static_cast<size_t>(t)])
                << ControlKey(r.name, r.index) << " under type " << t;
    }
}

// Going to type 3 and back is not symmetrical. Type 3 shows "optx" 34 and both clears and disables
// "optnr"; the return to type 0 enables "optnr" again but does not bring its tick back.
TEST(Masks, IndexGeneratorAndBack)
{
    Pages p("mask-ig");
    p.m.setVisible("optx", 34, false);
    p.simType(0);
    EXPECT_FALSE(p.m.visible("optx", 34)); // left as it was
    p.m.setChecked("optnr", true);
    p.simType(3);
    EXPECT_TRUE(p.m.visible("optx", 34));
    EXPECT_FALSE(p.m.checked("optnr"));
    EXPECT_FALSE(p.m.enabled("optnr"));
    // These values come from the hook, so they show that the logic reported the change of type and
    // not just that it changed the model.
    EXPECT_TRUE(p.tools.indexesAvailable);
    EXPECT_FALSE(p.tools.complexAvailable);
    EXPECT_EQ(p.tools.startCaption, "Start Gen");
    p.simType(0);
    EXPECT_TRUE(p.m.enabled("optnr"));
    EXPECT_FALSE(p.m.checked("optnr"));
    EXPECT_FALSE(p.tools.indexesAvailable);
    EXPECT_TRUE(p.tools.complexAvailable);
    EXPECT_EQ(p.tools.startCaption, "Start Sim");
    // These two are disabled under type 0; the shuffle test below finds the same controls enabled
    // under type 4.
    EXPECT_FALSE(p.m.enabled("optCut", 2));
    EXPECT_FALSE(p.m.enabled("TextShuf"));
}

// Only the Standard simulator keeps the win/loss log: under the others "Keep a log" is disabled with
// a tip that says why, and keeps its setting for a return to Standard.
TEST(Masks, KeepALogOnlyUnderTheStandardSimulator)
{
    Pages p("mask-log");
    p.m.setChecked("opte", 188, true);
    // Type 0 comes up in the middle and again at the end, so the tip has to be removed as well as
    // set, and the tick has to survive several changes of type.
    for (int t : {4, 0, 1, 3, 0}) {
        p.simType(t);
        EXPECT_EQ(p.m.enabled("opte", 188), t == 0) << t;
        EXPECT_EQ(p.m.get("opte", 188).toolTip, t == 0 ? std::string() : std::string(kNoLogTip)) << t;
        EXPECT_TRUE(p.m.checked("opte", 188)) << t;
    }
}

TEST(Masks, RealShuffleShowsTheCurrentShuffle)
{
    Pages p("mask-rs");
    // The name is a 50-character text at offset 3696 of a 4696-byte record. The logic finds the
    // file through the number in word 1152 of the U record, so 7 leads to ush7.dat.
    FixedRecord<4696> shuffle;
    shuffle.setText(3696, 50, "Riffle & Strip");
    ASSERT_TRUE(WriteRecord(p.env.dir / "USH7.dat", 1, shuffle)); // found in any letter case
    p.env.U.setI16(1152, 7);
    p.simType(4);
    EXPECT_EQ(p.m.text("SSPanel2", 2), "Riffle & Strip");
    EXPECT_TRUE(p.m.enabled("optCut", 2));
    EXPECT_TRUE(p.m.enabled("optP", 1));
    EXPECT_TRUE(p.m.enabled("TextShuf"));

    p.env.U.setI16(1152, 8); // no such file: no name, and no file made
    // The type is already 4, but running it again makes the logic look up the new number. The old
    // name must be cleared and not left standing, and the lookup must not create the file by
    // opening it.
    p.simType(4);
    EXPECT_EQ(p.m.text("SSPanel2", 2), "");
    EXPECT_FALSE(std::filesystem::exists(p.env.dir / "ush8.dat"));
}

// ---------------------------------------------------------------------------------------------
// Index-selection grids

namespace {
// Clears all six tables before ticking the wanted ones, so nothing from the loaded configuration
// stays on. The ticks are made in the order given, which lets a test show whether that order
// matters.
void OnlyTables(Pages& p, std::initializer_list<int> order)
{
    for (int i = 1; i <= 6; ++i)
        p.m.setChecked("optType", i, false);
    for (int i : order)
        p.m.setChecked("optType", i, true);
}
} // namespace

TEST(IndexGrids, TabsFollowTheCheckedTables)
{
    Pages p("ig-tabs");
    // Word 8971 selects the grid layout: 0 for the normal one, -1 for the hole-card one. It is set
    // before the tables are ticked, so the grid is built in the wanted layout.
    p.env.P.setI16(8971, 0);
    // Table 6 is ticked first, yet its tab comes second: tabs stand in order of table number, not
    // of ticking. Tab 1 therefore shows table 6.
    OnlyTables(p, {6, 1});
    EXPECT_EQ(p.m.text("VTabI"), "Hard DD|Hard H/S");
    p.m.setCurrentTab("VTabI", 1);
    p.logic.VTabI_Change();
    EXPECT_EQ(p.logic.ShownIndexTable, 6);
    // Row counts include the header row, so 7 rows hold six rows of hands and the first label
    // stands in row 1.
    EXPECT_EQ(p.m.rows("GI"), 7);
    EXPECT_EQ(p.m.cell("GI", 1, 0), "17");
    // Removing the current tab leaves its position past the end of the list, so the selection must
    // fall back to tab 0 and the grid must change to table 1 with it.
    p.m.setChecked("optType", 6, false); // the table of the last, current tab
    EXPECT_EQ(p.m.currentTab("VTabI"), 0);
    EXPECT_EQ(p.logic.ShownIndexTable, 1);
    // With no table ticked there is nothing to select, so the tab text is empty and the grid is
    // hidden.
    OnlyTables(p, {});
    EXPECT_EQ(p.m.text("VTabI"), "");
    EXPECT_FALSE(p.m.visible("GI"));
}

TEST(IndexGrids, SurrenderCellsAndToggling)
{
    Pages p("ig-sur");
    p.env.P.setI16(8971, 0);
    // Clears the 10 by 9 cells of the surrender table so that the one cell set next is the only
    // one selected, whatever the configuration held.
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 9; ++r)
            p.env.P.setByte(IndexSelectionOffset(false, 5, r, c), 0);
    // The value is neither 0 nor 255, which shows that the colour depends on the byte being
    // non-zero and not on one exact value. Column c stands for dealer card c + 1, so column 6 is
    // dealer 7.
    p.env.P.setByte(IndexSelectionOffset(false, 5, 1, 6), 7);
    OnlyTables(p, {5});
    ASSERT_EQ(p.logic.ShownIndexTable, 5);
    EXPECT_EQ(p.m.get("GI").cols, 11);
    EXPECT_EQ(p.m.cell("GI", 0, 9), "X");
    EXPECT_EQ(p.logic.GIColour(1, 5), CellColour::Plain); // dealer 6
    EXPECT_EQ(p.logic.GIColour(1, 6), CellColour::Green); // dealer 7
    EXPECT_EQ(p.logic.GIColour(1, 7), CellColour::Red);
    EXPECT_EQ(p.logic.GIColour(7, 8), CellColour::Plain); // the unlabelled row
    EXPECT_EQ(p.m.cell("GI", 8, 0), "8,8");

    // The whole record is copied, so a click that wrote to a wrong offset would be noticed too.
    // The three clicks hit the unlabelled row, a cell in column 2 and the header row, and none may
    // store anything.
    const std::vector<uint8_t> before(p.env.P.raw().begin(), p.env.P.raw().end());
    p.logic.GI_Click(7, 8);
    p.logic.GI_Click(1, 2);
    p.logic.GI_Click(0, 6);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), p.env.P.raw().begin()));

    const size_t cell = IndexSelectionOffset(false, 5, 1, 6);
    // The byte goes from 7 to 0 and then to 255. Toggling a cell twice gives back its colour but
    // not its earlier byte, because a selection made by a click is stored as 255.
    p.logic.GI_Click(1, 6);
    EXPECT_EQ(p.logic.GIColour(1, 6), CellColour::Red);
    EXPECT_EQ(p.env.P.byte(cell), 0);
    p.logic.GI_Click(1, 6);
    EXPECT_EQ(p.logic.GIColour(1, 6), CellColour::Green);
    EXPECT_EQ(p.env.P.byte(cell), 255);
}

TEST(IndexGrids, HoleCardLayoutKeepsItsOwnSelections)
{
    Pages p("ig-hc");
    p.env.P.setI16(8971, -1);
    OnlyTables(p, {2});
    EXPECT_EQ(p.m.get("GI").cols, 24);
    EXPECT_EQ(p.m.cell("GI", 0, 18), "AA");
    EXPECT_EQ(p.logic.GIColumnWidths()[0], 400);
    EXPECT_EQ(p.m.rows("GI"), 10);
    EXPECT_EQ(p.m.cell("GI", 1, 0), "AT");
    // A grey cell does not react to clicks, unlike the red and green ones, which toggle.
    EXPECT_EQ(p.logic.GIColour(1, 3), CellColour::Grey);
    p.logic.GI_Click(1, 3);
    EXPECT_EQ(p.logic.GIColour(1, 3), CellColour::Grey);
    EXPECT_FALSE(p.m.visible("Panel3D5", 22));

    // The same table, row and column have a separate byte in each layout. The click must change
    // the hole-card byte and leave the normal one alone, or editing one layout would spoil the
    // other.
    const size_t normal = IndexSelectionOffset(false, 2, 2, 3), hc = IndexSelectionOffset(true, 2, 2, 3);
    const uint8_t normalBefore = p.env.P.byte(normal);
    const CellColour was = p.logic.GIColour(2, 3);
    p.logic.GI_Click(2, 3);
    EXPECT_NE(p.logic.GIColour(2, 3), was);
    // The expected byte is worked out from the colour before the click, because the test does not
    // set this cell and its start depends on the configuration. A green cell becomes 0, any other
    // 255.
    EXPECT_EQ(p.env.P.byte(hc), was == CellColour::Green ? 0 : 255);
    EXPECT_EQ(p.env.P.byte(normal), normalBefore);

    // The row count includes the header, so the last label is in row rows - 1. Kind 4 has 3 rows:
    // the header, then "A8" and "A7".
    struct Case { int kind, rows; const char* first; const char* lastLabel; };
    for (Case c : {Case{1, 8, "11", "5"}, {6, 11, "21", "12"}, {4, 3, "A8", "A7"}, {3, 11, "A,A", "2,2"}}) {
        OnlyTables(p, {c.kind});
        EXPECT_EQ(p.m.rows("GI"), c.rows) << c.kind;
        EXPECT_EQ(p.m.cell("GI", 1, 0), c.first) << c.kind;
        EXPECT_EQ(p.m.cell("GI", c.rows - 1, 0), c.lastLabel) << c.kind;
    }
    // Back in the normal layout, the same table 1 has 6 rows where it had 8, and 11 columns in
    // place of 24. The grid has to be rebuilt in both directions.
    p.env.P.setI16(8971, 0);
    OnlyTables(p, {1});
    EXPECT_EQ(p.m.rows("GI"), 6);
    EXPECT_EQ(p.m.get("GI").cols, 11);
}

TEST(IndexGrids, PageOptions)
{
    Pages p("ig-opt");
    // Starts with all the boxes clear, so each tick seen later was made by this test or by a rule
    // it set off.
    for (int i = 0; i <= 7; ++i)
        p.m.setChecked("optIndOpt", i, false);
    p.m.setChecked("optCreate", false);
    EXPECT_FALSE(p.m.visible("Text3"));

    p.m.setChecked("optIndOpt", 4, true); // "All" brings "Add Ins."
    EXPECT_TRUE(p.m.checked("optIndOpt", 3));
    // The pair works both ways: box 4 brings box 3, and clearing box 3 takes box 4 away, so 4
    // never stands without 3.
    p.m.setChecked("optIndOpt", 3, false);
    EXPECT_FALSE(p.m.checked("optIndOpt", 4));

    p.m.setChecked("optIndOpt", 6, true); // Multi-Pass: Create on, Skip RA PreSim off
    EXPECT_TRUE(p.m.checked("optCreate"));
    EXPECT_TRUE(p.m.visible("Text3"));
    p.m.setChecked("optIndOpt", 5, true);
    EXPECT_FALSE(p.m.checked("optIndOpt", 6));
    // "optCreate" is still on from the step before, so box 7 can be ticked. Clearing "optCreate"
    // must then clear box 7, which cannot stand without it.
    p.m.setChecked("optIndOpt", 7, true);
    p.m.setChecked("optCreate", false);
    EXPECT_FALSE(p.m.checked("optIndOpt", 7));
    EXPECT_FALSE(p.m.visible("SSShow"));

    // The sets and box 0 exclude each other, and the later tick wins. The test goes through both
    // directions, since each is a separate reaction.
    p.m.setChecked("optSets", 2, true);
    p.m.setChecked("optIndOpt", 0, true);
    EXPECT_FALSE(p.m.checked("optSets", 2));
    EXPECT_FALSE(p.m.visible("Panel3D5", 29));
    p.m.setChecked("optSets", 1, true);
    EXPECT_FALSE(p.m.checked("optIndOpt", 0));
    // The panel comes back only in the normal layout, so the expectation is read from the record
    // instead of being fixed.
    EXPECT_EQ(p.m.visible("Panel3D5", 29), p.env.P.i16(8971) == 0);

    p.m.setChecked("optIndOpt", 1, true);
    EXPECT_TRUE(p.m.visible("Panel3D5", 21));
    EXPECT_FALSE(p.m.visible("Panel3D5", 19));
    EXPECT_FALSE(p.m.visible("SSInd", 2));

    p.m.select("optSpeed", 5);
    EXPECT_EQ(p.env.P.i16(4439), 5);
}

// ---------------------------------------------------------------------------------------------
// Rule and payoff dependencies

TEST(OptionDeps, EdgeCases)
{
    // Six decks fix the shoe counts checked below: 4 * 6 = 24 cards in each of the first nine
    // columns and 16 * 6 = 96 in the tenth.
    Pages p("deps", ConfigSpec{.decks = 6});
    auto set = [&](int box, bool v) { p.m.setChecked("optx", box, v); };

    set(96, false);
    set(97, true);
    set(96, true);
    // Where two boxes exclude each other, the one ticked last stays and the other is cleared. A
    // tick is not refused because of an older one.
    EXPECT_TRUE(p.on(96));
    EXPECT_FALSE(p.on(97));

    set(23, false);
    set(18, true);
    set(23, true);
    EXPECT_FALSE(p.on(17));
    EXPECT_FALSE(p.on(18));
    EXPECT_TRUE(p.m.enabled("OptNH", 0));
    set(17, true); // peeks on 10 -> peeks on Ace -> no hole card cleared
    EXPECT_TRUE(p.on(18));
    EXPECT_FALSE(p.on(23));
    EXPECT_FALSE(p.m.enabled("OptNH", 3));

    set(17, false);
    // Box 17 needs box 18, but not the other way round. Clearing 17 leaves 18 on, while clearing
    // 18 below takes 17 with it.
    EXPECT_TRUE(p.on(18));
    set(17, true);
    set(18, false);
    EXPECT_FALSE(p.on(17));

    set(18, true);
    set(17, true);
    set(2, true);
    set(34, true);
    // Ticking 34 clears 2 and 17 but must not follow the link from 17 to 18, so 18 stays on.
    EXPECT_FALSE(p.on(2));
    EXPECT_FALSE(p.on(17));
    EXPECT_TRUE(p.on(18));
    set(2, true);
    EXPECT_FALSE(p.on(34));
    set(202, true);
    EXPECT_FALSE(p.on(2));
    EXPECT_TRUE(p.on(18));

    set(103, true);
    // Puts a count of the user's own in one cell. Clearing 103 must bring the whole row back to
    // the counts that follow from the decks, so the 7 becomes 24 again.
    p.m.setCell("GShoe", 2, 4, "7");
    set(103, false);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(p.m.cell("GShoe", 2, c), "24");
    EXPECT_EQ(p.m.cell("GShoe", 2, 9), "96");
    // A click on the counts turns 103 on by itself, so the user can edit the shoe without ticking
    // the box first.
    p.logic.GShoe_Click(2, 3);
    EXPECT_TRUE(p.on(103));

    set(95, false);
    set(95, true);
    EXPECT_TRUE(p.m.enabled("BonusP", 15));
    set(95, false);
    EXPECT_FALSE(p.m.enabled("BonusP", 15));
    set(88, true);
    EXPECT_TRUE(p.m.enabled("SSHalf", 8));

    set(20, false);
    // With flag 14 set in the U record, the tick on box 20 is taken back at once. The box is
    // cleared first so that the next call is a real change.
    SetupForm::SetFlag(p.env.U, 14, -1);
    set(20, true);
    EXPECT_FALSE(p.on(20));
}

TEST(OptionDeps, CustomBonusMark)
{
    Pages p("deps-blink");
    // Clears all 16 words and then sets only the last one, so a scan that stopped a word early
    // would still report 0.
    for (size_t i = 0; i < 16; ++i)
        p.env.P.setI16(5745, i, 0);
    p.logic.DoBlink1();
    EXPECT_EQ(p.logic.bonusAttention(), 0);
    p.env.P.setI16(5745, 15, 1);
    p.logic.DoBlink1();
    EXPECT_EQ(p.logic.bonusAttention(), 3);
}

namespace {

// What must hold after any sequence of clicks.
void ExpectInvariants(Pages& p, bool flag14, int step)
{
    SCOPED_TRACE("after click " + std::to_string(step));
    auto on = [&](int b) { return p.on(b); };
    ASSERT_FALSE(on(96) && on(97));
    ASSERT_FALSE(on(4) && (on(5) || on(13)));
    ASSERT_FALSE(on(23) && (on(17) || on(18)));
    ASSERT_TRUE(!on(17) || on(18));
    ASSERT_FALSE(on(2) && (on(34) || on(202)));
    ASSERT_FALSE(on(34) && on(17));
    ASSERT_TRUE(!flag14 || !on(20));
    for (int i = 0; i <= 3; ++i)
        ASSERT_EQ(p.m.enabled("OptNH", i), on(23));
    for (int k = 0; k <= 15; ++k) {
        if (k == 14)
            continue;
        // Panel k follows box 80 + k, so panel 5 goes with box 85. Entry 14 is left out of the
        // check.
        ASSERT_EQ(p.m.enabled("BonusP", k), on(80 + k)) << k;
        if (k <= 13) {
            ASSERT_EQ(p.m.enabled("SSHalf", k), on(80 + k)) << k;
        }
    }
    // The counts can be predicted only while 103 is off. With it on they may be the user's own,
    // and no rule ties them to the number of decks.
    if (!on(103)) {
        int d = p.m.spin(0);
        for (int c = 0; c < 10; ++c)
            ASSERT_EQ(p.m.cell("GShoe", 2, c), std::to_string((c == 9 ? 16 : 4) * d)) << c;
    }
    auto ind = [&](int i) { return p.m.checked("optIndOpt", i); };
    ASSERT_TRUE(!ind(4) || ind(3));
    ASSERT_TRUE(!ind(6) || (p.m.checked("optCreate") && !ind(5)));
    ASSERT_TRUE(!ind(7) || p.m.checked("optCreate"));
    bool anySet = false;
    for (int i = 0; i < 4; ++i)
        anySet = anySet || p.m.checked("optSets", i);
    ASSERT_FALSE(ind(0) && anySet);
    ASSERT_EQ(p.m.visible("Panel3D5", 21), ind(1));
    ASSERT_EQ(p.m.visible("Text3"), p.m.checked("optCreate"));
    // This box is among those clicked at random, so the check shows that a click cannot clear it.
    ASSERT_TRUE(p.m.checked("optCalc", 0));
}

} // namespace

// The hand-written cases try a few orders of clicks. This test looks for an order in which one
// rule undoes another, by checking all the rules after each of 1500 random steps.
TEST(OptionDeps, AnyClickSequenceKeepsTheRules)
{
    std::vector<std::pair<const char*, int>> boxes;
    for (int b : {2, 4, 5, 13, 17, 18, 20, 23, 34, 202, 103})
        boxes.push_back({"optx", b});
    for (int b = 80; b <= 97; ++b)
        boxes.push_back({"optx", b});
    for (int i = 0; i <= 7; ++i)
        boxes.push_back({"optIndOpt", i});
    for (int i = 0; i < 4; ++i)
        boxes.push_back({"optSets", i});
    boxes.push_back({"optCreate", -1});
    boxes.push_back({"optCalc", 0});

    // The two seeds also choose the two settings of flag 14: off with seed 7, on with seed 8.
    for (unsigned seed : {7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Pages p("prop" + std::to_string(seed), ConfigSpec{.seed = seed});
        const bool flag14 = seed == 8;
        SetupForm::SetFlag(p.env.U, 14, flag14 ? -1 : 0);
        // The flag is set after the configuration was loaded, so a box 20 that came in ticked has
        // to be cleared here. Otherwise the check at step 0 could fail before any click.
        if (flag14)
            p.m.setChecked("optx", 20, false);
        ExpectInvariants(p, flag14, 0);
        // The C++ standard fixes the numbers this generator gives for a seed, and they are reduced
        // with plain remainders, so a failing step can be reached again from the seed and step in
        // the trace.
        std::mt19937 gen(seed);
        for (int step = 1; step <= 1500; ++step) {
            // There are 43 boxes, so pick runs from 0 to 48: 0 to 42 click a box, 43 to 45 set 1
            // to 8 decks, and 46 to 48 click one of the ten shoe counts.
            unsigned pick = gen() % (boxes.size() + 6);
            if (pick < boxes.size()) {
                p.click(boxes[pick].first, boxes[pick].second);
            } else if (pick < boxes.size() + 3) {
                p.m.setSpin(0, static_cast<int>(1 + gen() % 8));
            } else {
                p.logic.GShoe_Click(2, static_cast<int>(gen() % 10));
            }
            ExpectInvariants(p, flag14, step);
            if (HasFatalFailure())
                return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Configuration, TC Calc and Complex page options

TEST(PageOptions, FixedRoundsAndRuleOfX)
{
    Pages p("opt-rounds", ConfigSpec{.roundsPerShoe = 0});
    p.m.setChecked("optnr", false);
    p.m.setChecked("optrox", false);
    // The stored 5 must appear in the spinner once "optnr" is ticked, which shows that the value
    // is read from the record at that moment.
    p.env.P.setI16(1401, 5);
    p.m.setChecked("optnr", true);
    EXPECT_TRUE(p.m.visible("sp", 13));
    EXPECT_EQ(p.m.spin(13), 5);
    EXPECT_EQ(p.m.get("sp", 13).min, 1);
    EXPECT_FALSE(p.m.visible("sp", 10));
    EXPECT_FALSE(p.m.visible("Panel3D8"));
    EXPECT_TRUE(p.m.visible("optrox"));
    EXPECT_FALSE(p.m.visible("sp", 16));
    // The two ways of setting the rounds share the page: "optrox" shows "sp" 16 and hides the
    // fixed count in "sp" 13.
    p.m.setChecked("optrox", true);
    EXPECT_TRUE(p.m.visible("sp", 16));
    EXPECT_TRUE(p.m.visible("Panel3D6", 8));
    EXPECT_FALSE(p.m.visible("sp", 13));
    p.m.setChecked("optnr", false);
    // The spinner can show 0 again only because its minimum drops from 1 to 0 when "optnr" is
    // cleared.
    EXPECT_EQ(p.m.spin(13), 0);
    EXPECT_EQ(p.m.get("sp", 13).min, 0);
    EXPECT_FALSE(p.m.visible("optrox"));
    EXPECT_TRUE(p.m.visible("sp", 10));

    p.env.P.setI16(1401, 0); // a stored "none" under the new minimum shows the minimum
    p.m.setChecked("optnr", true);
    EXPECT_EQ(p.m.spin(13), 1);
}

TEST(PageOptions, SmallHandlers)
{
    Pages p("opt-small");
    // Drops whatever was said while loading, so that the count of one message below belongs to
    // this click alone.
    p.env.messages.clear();
    p.m.setChecked("optCalc", 0, false);
    EXPECT_TRUE(p.m.checked("optCalc", 0));
    ASSERT_EQ(p.env.messages.size(), 1u);
    EXPECT_EQ(p.env.messages[0], "This option is always set.");

    p.m.setChecked("opte", 1, false);
    p.m.setChecked("opte", 0, false);
    // Ticking box 0 brings box 1, but clearing box 1 afterwards leaves box 0 on. The link runs one
    // way only, unlike boxes 3 and 4 of the index page.
    p.m.setChecked("opte", 0, true);
    EXPECT_TRUE(p.m.checked("opte", 1));
    p.m.setChecked("opte", 1, false);
    EXPECT_TRUE(p.m.checked("opte", 0));

    // Sets the word to a value other than the one chosen next, so the 3 found afterwards must have
    // come from the selection.
    p.env.P.setI16(6239, 0);
    p.m.select("optCut", 3);
    EXPECT_EQ(p.env.P.i16(6239), 3);
    p.m.select("optP", 2);
    EXPECT_EQ(p.env.P.i16(6237), 2);

    p.m.setChecked("optCustTCOn", true);
    EXPECT_FALSE(p.m.visible("SSPanel2", 8));
    p.m.setChecked("optCustTCOn", false);
    EXPECT_TRUE(p.m.visible("SSPanel2", 4));

    // The code 8 is the backspace character, which has to pass or the user could not correct an
    // entry. Letters and the minus sign are dropped.
    struct Key { int code; bool kept; };
    // A decimal sign passes, so that a decimal is rounded when stored, never read without its sign.
    for (Key k : {Key{'7', true}, {8, true}, {'x', false}, {'.', true}, {'-', false}}) {
        EXPECT_EQ(HeatKeyAccepted(k.code), k.kept) << k.code;
        EXPECT_EQ(SessionKeyAccepted(k.code), k.kept) << k.code;
    }
}

TEST(PageOptions, ComplexTabColours)
{
    Pages p("opt-orange", ConfigSpec{.simType = 4});
    // Clears the boxes that could colour a tab, so the colours checked below do not depend on the
    // loaded configuration.
    for (int i = 0; i < 7; ++i) {
        p.m.setChecked("SessOpt1", i, false);
        p.m.setChecked("OptDlrErr", i, false);
    }
    p.m.setChecked("optTeam", false);
    p.m.setChecked("HeatOn", 0, false);
    p.m.setChecked("HeatOn", 1, false);
    p.m.setChecked("HeatOn", 2, false);
    p.m.setChecked("SessOpt1", 0, true); // colours nothing
    p.m.setChecked("OptDlrErr", 4, true);
    const uint32_t expected[] = {kNoTabColour, kOrange, kOrange, kNoTabColour, kNoTabColour, kNoTabColour};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(p.logic.complexTabColour(t), expected[t]) << t;

    p.m.setChecked("HeatOn", 2, true); // stored first: the grid takes the hole-card layout
    EXPECT_EQ(p.logic.complexTabColour(5), kOrange);
    EXPECT_EQ(p.env.P.i16(8971), -1);
    EXPECT_FALSE(p.m.visible("Panel3D5", 22));
}

// ---------------------------------------------------------------------------------------------
// Spinner interlocks

TEST(Interlocks, ShoeLimitsForSixDecksAndSevenPlayers)
{
    Pages p("lock-shoe", ConfigSpec{.players = 3, .decks = 2, .shufflePoint = 52});
    p.m.setSpin(9, 7);
    p.m.setSpin(0, 6);
    p.m.setSpin(10, 78);
    // Six decks are 312 cards and the shuffle point must leave at least one, hence 311. With it at
    // 78, 312 - 78 = 234 cards are dealt before it, which limits the burn cards and makes 75.0% of
    // the shoe. The 78 cards are 78 / 52 = 1.50 decks.
    EXPECT_EQ(p.m.spinMax(10), 311);
    EXPECT_EQ(p.m.spinMax(12), 234);
    EXPECT_EQ(p.m.spinMax(13), 13);
    EXPECT_EQ(p.m.text("Panel3D8"), "75.0%");
    EXPECT_EQ(p.m.text("Panel3D9"), "1.50");
}

// A stored configuration of one deck whose shuffle point (78 cards) lies past the deck: the
// burn-card spinner stays at none instead of going negative, so the record keeps a burn the
// configuration check takes.
TEST(Interlocks, AShufflePointPastTheShoeBurnsNone)
{
    Pages p("lock-burn", ConfigSpec{.players = 3, .decks = 1, .shufflePoint = 78});
    p.m.setSpin(9, 4);
    // The plain difference would be 52 - 78 = -26, so the limit is held at 0. Changing the number
    // of players is what makes the limits be worked out again here.
    EXPECT_EQ(p.m.spinMax(12), 0);
    EXPECT_EQ(p.m.spin(12), 0);
}

// A typed number outside a spinner's range is refused with the range in the message; it never
// becomes another number, and the spinner and its dependants keep their values.
TEST(Interlocks, TypedSpinnerValuesOutsideTheRangeAreRefused)
{
    Pages p("lock-typed", ConfigSpec{.players = 7, .decks = 6, .shufflePoint = 78});
    // A value of -1 means the spinner must keep what it had. The rows share one form and run in
    // order: 400 is refused at six decks, then taken further down once the decks have gone to 8.
    struct Case {
        const char* name;
        int index;
        long long typed;
        int value;           // the spinner's value afterwards
        const char* message; // empty: taken
    } cases[] = {
        {"sp", 0, 12, 6, "Decks takes whole numbers from 1 to 8; 12 was not taken."},
        {"sp", 0, 9, 6, "Decks takes whole numbers from 1 to 8; 9 was not taken."},
        {"sp", 0, 0, 6, "Decks takes whole numbers from 1 to 8; 0 was not taken."},
        {"sp", 10, 400, 78, "Shuffle Point/Cards takes whole numbers from 0 to 311; 400 was not taken."},
        {"sp", 5, 501, -1, "Unit Size takes whole numbers from 0 to 500; 501 was not taken."},
        {"HCHands", -1, 150, 30, "HC Seen Percentage takes whole numbers from 0 to 100; 150 was not taken."},
        // A spinner without a label is named by the caption beside it, or by its frame.
        {"sp", 8, -1, -1, "Deck Estimation Resolution takes whole numbers from 0 to 32767; -1 was not taken."},
        {"sp", 4, 32768, -1, "Deck Estimation Resolution takes whole numbers from 0 to 32767; 32768 was not taken."},
        {"spDE", 0, 32768, -1, "Pay Pushes takes whole numbers from 0 to 32767; 32768 was not taken."},
        {"spDE", 6, -1, -1, "No Bust on Dealer 22 takes whole numbers from 0 to 32767; -1 was not taken."},
        {"sp", 18, 101, -1, "Cut at % takes whole numbers from 0 to 100; 101 was not taken."},
        {"spDE", 6, 32767, 32767, ""},
        {"sp", 18, 100, 100, ""},
        {"sp", 9, 70000, 7, "Total number of Players takes whole numbers from 1 to 7; 70000 was not taken."},
        {"sp", 0, 8, 8, ""},
        {"sp", 10, 400, 400, ""}, // eight decks take it
        // Any number of hands is taken (the engines play at most eight of them).
        {"sp", 2, 99, 99, ""},
        {"sp", 2, 32767, 32767, ""},
        {"sp", 2, 32768, -1, "Split to how many hands takes whole numbers from 0 to 32767; 32768 was not taken."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.typed));
        p.env.messages.clear();
        const int before = p.m.get(c.name, c.index).value;
        const int beforeShuffle = p.m.spin(10);
        // Typed numbers go through SpinTyped, which answers whether the number was taken, so the
        // result, the value and the message are checked against each other.
        const bool taken = p.env.form.SpinTyped(c.name, c.index, c.typed);
        EXPECT_EQ(taken, *c.message == 0);
        EXPECT_EQ(p.m.get(c.name, c.index).value, c.value < 0 ? before : c.value);
        if (*c.message) {
            ASSERT_EQ(p.env.messages.size(), 1u);
            EXPECT_EQ(p.env.messages[0], c.message);
            // The shuffle point depends on the decks, so it would show a refused deck count that
            // had been applied for a moment.
            EXPECT_EQ(p.m.spin(10), beforeShuffle);
        } else {
            EXPECT_TRUE(p.env.messages.empty());
        }
    }
    EXPECT_EQ(p.m.spinMax(10), 8 * 52 - 1);
}

TEST(Interlocks, PlayerCountBoundsSeatChoices)
{
    Pages p("lock-seat", ConfigSpec{.players = 6});
    // The number of players is set first because it limits the two spinners after it; the seat of
    // 5 needs at least five players.
    p.m.setSpin(9, 6);
    p.m.setSpin(82, 5);
    p.m.setSpin(14, 3);
    p.env.messages.clear();
    p.m.setSpin(9, 3);
    // With three players the seat goes from 5 to 3, while "sp" 14 may be at most one less than the
    // players and goes from 3 to 2.
    EXPECT_EQ(p.m.spin(82), 3);
    EXPECT_EQ(p.m.spin(14), 2);
    // The seat pushed back is said; "players come and go" follows without a word.
    EXPECT_EQ(p.env.messages, std::vector<std::string>{"Your Seat cannot lie beyond the 3 players; it is now seat 3."});
    p.env.messages.clear();
    // Moving the seat within the limit is the user's own choice, so nothing is said about it.
    p.m.setSpin(82, 2);
    EXPECT_TRUE(p.env.messages.empty());
    // One player: the word is singular.
    p.m.setSpin(9, 1);
    EXPECT_EQ(p.env.messages, std::vector<std::string>{"Your Seat cannot lie beyond the 1 player; it is now seat 1."});
}

TEST(Interlocks, FewerDecksSayWhereTheShufflePointWent)
{
    Pages p("lock-decks", ConfigSpec{.players = 7, .decks = 6, .shufflePoint = 200});
    p.env.messages.clear();
    // Four decks allow 4 * 52 - 1 = 207 cards, so 200 stays. Two decks allow 103 and one deck 51,
    // so the later steps bring it down each time and say so.
    p.m.setSpin(0, 4); // 200 cards still fit in four decks
    EXPECT_EQ(p.m.spin(10), 200);
    EXPECT_TRUE(p.env.messages.empty());
    p.m.setSpin(0, 2);
    EXPECT_EQ(p.m.spin(10), 103);
    EXPECT_EQ(p.env.messages,
              std::vector<std::string>{"The shuffle point was 200 cards, more than 2 decks allow; it is now 103 cards."});
    p.env.messages.clear();
    p.m.setSpin(0, 1);
    EXPECT_EQ(p.env.messages,
              std::vector<std::string>{"The shuffle point was 103 cards, more than 1 deck allows; it is now 51 cards."});
}

// Burn cards past the shuffle point are the user's; a shuffle point or a deck count that leaves
// fewer cards dealt before the shuffle point than are burned brings the burn cards down to them,
// and says so by the box's name.
TEST(Interlocks, BurnCardsBroughtDownBySayWhereTheyWent)
{
    Pages p("lock-burn", ConfigSpec{.players = 3, .decks = 6, .shufflePoint = 78, .burn = 1});
    p.env.messages.clear();
    ASSERT_TRUE(p.m.setSpin(12, 100)); // past the shuffle point, within the 234 dealt before it
    EXPECT_EQ(p.m.spin(12), 100);
    EXPECT_TRUE(p.env.messages.empty());
    // Only 312 - 250 = 62 cards now come before the shuffle point, so the burn of 100 is cut to
    // 62.
    p.m.setSpin(10, 250);
    EXPECT_EQ(p.m.spin(12), 62);
    EXPECT_EQ(p.env.messages,
              std::vector<std::string>{"Burn Cards was 100, more than the 62 cards dealt before the shuffle point; it is now 62."});
    p.env.messages.clear();
    // Moving the shuffle point back raises the limit to 234 again, which makes room for the burn
    // of 200 set next. Four decks then leave 208 - 78 = 130.
    p.m.setSpin(10, 78);
    ASSERT_TRUE(p.m.setSpin(12, 200));
    p.m.setSpin(0, 4);
    EXPECT_EQ(p.m.spin(12), 130);
    EXPECT_EQ(p.env.messages,
              std::vector<std::string>{"Burn Cards was 200, more than the 130 cards dealt before the shuffle point; it is now 130."});
}

TEST(Interlocks, MultiHandSeatsNeverExceedSeven)
{
    // The limit on seats counts the hands of the players in play. Under types 1 and 4, a fifth
    // player would make 2 + 2 + 1 + 1 + 2 = 8 seats, so the change is refused and the count stays
    // at 4. Type 0 takes it.
    struct Case { int type; int to; int expect; bool refused; };
    for (Case c : {Case{1, 5, 4, true}, {4, 7, 4, true}, {0, 5, 5, false}}) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " to " + std::to_string(c.to));
        Pages p("lock-hands" + std::to_string(c.type), ConfigSpec{.simType = c.type, .players = 4});
        const int16_t hands[] = {2, 2, 1, 1, 2, 1, 1}; // seats 0..4 take 8
        for (size_t s = 0; s < 7; ++s)
            p.env.S.setI16(1070, s, hands[s]);
        p.m.setSpin(9, 4);
        // Remembers the seat tabs, because a refused change must not leave them rebuilt for the
        // number of players that was turned down.
        const std::string tabs = p.m.text("vtab5");
        p.env.messages.clear();
        p.m.setSpin(9, c.to);
        EXPECT_EQ(p.m.spin(9), c.expect);
        EXPECT_EQ(p.m.text("vtab5"), tabs);
        ASSERT_EQ(p.env.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_EQ(p.env.messages[0], "You have players using multiple seats. You cannot use more than seven seats.");
        }
    }
}

TEST(Interlocks, TrueCountCardRanges)
{
    Pages p("lock-tc");
    p.m.setSpin(4, 26);
    p.m.setSpin(8, 10);
    // The limit in "sp" 4 must stay above the one in "sp" 8. The spinner moved last keeps its
    // value and pushes the other: 26 here lifts "sp" 4 from 26 to 27, and 20 there later pulls
    // "sp" 8 down to 19.
    p.m.setSpin(8, 26);
    EXPECT_EQ(p.m.spin(4), 27);
    EXPECT_EQ(p.m.text("LBLC", 1), "27 -");
    EXPECT_EQ(p.m.text("LBLC", 2), "28 - End of Shoe");
    p.m.setSpin(4, 20);
    EXPECT_EQ(p.m.spin(8), 19);
}

TEST(Interlocks, UnitSizeGoesToTheBettingSeatOnly)
{
    Pages p("lock-unit");
    // With no betting seat chosen, the unit size has nowhere to go. The 14 bytes compared are the
    // seven 16-bit words from 1334, so no seat's word may change.
    p.env.form.BetSeat = -1;
    const std::vector<uint8_t> before(p.env.P.raw().begin() + 1334, p.env.P.raw().begin() + 1348);
    p.m.setSpin(5, 17);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), p.env.P.raw().begin() + 1334));
    p.env.form.BetSeat = 2;
    p.m.setSpin(5, 19);
    EXPECT_EQ(p.env.P.i16(1334, 2), 19);
}

TEST(Interlocks, CompositionDependentHandCount)
{
    Pages p("lock-cd", ConfigSpec{.cdRows = 3});
    p.m.setSpin(11, 5);
    EXPECT_EQ(p.env.P.i16(5449), 5);
    // Five hands and the header row make 6 rows. CDGridBusy must be back at 0 once the grid has
    // been resized.
    EXPECT_EQ(p.m.rows("GCD"), 6);
    EXPECT_EQ(p.logic.CDGridBusy, 0);
}

TEST(Interlocks, SessionAndTeamInputs)
{
    Pages p("lock-sess");
    p.m.setChecked("SessOpt1", 0, true);
    EXPECT_FALSE(p.m.enabled("SessText", 1));
    p.m.setChecked("SessOpt1", 0, false);
    EXPECT_TRUE(p.m.enabled("SessText", 1));
    p.m.setChecked("SessOpt1", 1, true);
    EXPECT_FALSE(p.m.enabled("SessText", 2));

    // An accepted entry is rewritten to its whole number without sign, decimals or percent sign,
    // so "-12.7" becomes "12". A refused one stays as typed. Empty text is accepted, but a percent
    // sign alone is not.
    struct Case { std::string in; bool ok; std::string out; };
    for (const Case& c : {Case{"50%", true, "50"}, {"-12.7", true, "12"}, {"", true, ""}, {"5a", false, "5a"},
                          {"%", false, "%"}, {"30", true, "30"}}) {
        p.env.messages.clear();
        std::string t = c.in;
        EXPECT_EQ(p.logic.G10_ValidateEdit(1, 2, t), c.ok) << c.in;
        EXPECT_EQ(t, c.out) << c.in;
        EXPECT_EQ(p.env.messages.size(), c.ok ? 0u : 1u) << c.in;
        if (!c.ok && !p.env.messages.empty()) {
            EXPECT_EQ(p.env.messages[0], "Non-numeric character");
        }
    }
}
