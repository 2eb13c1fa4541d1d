// The frame of the Vantor calculation: guards, the "Rational Bets" chip rounding and its two
// passes, the re-run after a custom-bet edit, the custom column afterwards, and the inputs of a
// pass (minimum bet, risk mode, two hands, the game's inclusion, the shuffle-point range and the
// first counted row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "vantor/calcframe.h"
#include "vantor/resultsfile.h"

namespace kel {
namespace {

// The table pins where the rounding steps fall. They are not midpoints: 160 already goes to 200
// although 150 is nearer, and 380 goes to 500 while 379 still goes to 400. A unit of 3 stays 3,
// zero stays 0 and a negative unit gives 0 rather than a negative chip. Moving a threshold changes
// an exact value here, because the comparison has no tolerance.
TEST(VantorCalcFrame, RationalChipAmounts)
{
    struct Case {
        double unit, chip;
    };
    const Case cases[] = {{3, 3},     {0, 0},     {-4, 0},    {4, 5},      {12, 10},    {13, 15},
                          {26, 25},   {27, 25},   {140, 150}, {160, 200},  {250, 200},  {350, 400},
                          {379, 400}, {380, 500}, {750, 1000}, {1250, 1000}, {40000, 40000}};
    for (const Case& c : cases)
        EXPECT_EQ(RationalChipAmount(c.unit), c.chip) << c.unit;
}

// The result is the bankroll divided by the rounded unit, not by the raw one. With 10,000 over
// 4,000 the raw unit is 2.5, it rounds to 2, and 10,000 / 2 gives 5,000 bank units. When no usable
// unit remains, the function returns 9999999999 instead of dividing by zero.
TEST(VantorCalcFrame, RoundedBankUnitsFromTheKellyBank)
{
    struct Case {
        double bankroll, kellyBank, units;
    };
    const Case cases[] = {
        {10000, 80, 80},             // a unit of 125: 5 chips of 25
        {10000, 4000, 5000},         // 2.5 rounds to 2, below 3.6 it stays
        {10000, 20001, 9999999999},  // a unit that rounds to 0
        {1000000, 10, 10},           // 100,000: past the 16-bit range, 200 chips of 500
        {10000, 0, 9999999999},      // no Kelly bank, no unit
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RoundedBankUnits(c.bankroll, c.kellyBank), c.units) << c.bankroll << " / " << c.kellyBank;
}

// Each blocker sets one flag on a fresh view that is otherwise left as the fixture built it, so a
// failure names the guard by its index. Checking the pass counter as well as the ran flag shows
// that Docalc turned back before reaching the calculation, not merely that it reported so.
TEST(VantorCalcFrame, GuardsKeepTheCalculationFromRunning)
{
    VantorGame g;
    g.header = test::AllIncluded();
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    const std::vector<void (*)(VantorViewState&)> blockers = {
        [](VantorViewState& s) { s.updating = true; },
        [](VantorViewState& s) { s.summaryMode = true; },
        [](VantorViewState& s) { s.calcOn = false; },
        [](VantorViewState& s) { s.decksChanging = true; },
    };
    for (size_t i = 0; i < blockers.size(); ++i) {
        VantorViewState s = test::SixDeckView(g);
        blockers[i](s);
        int passes = 0;
        DocalcHooks hooks;
        // The comma expression counts the call and then reports success, so a pass that slipped
        // through a guard would not look like a failed one.
        hooks.pass = [&](VantorViewState&, VantorCalc&, std::string&) { return ++passes, true; };
        EXPECT_FALSE(Docalc(s, g, DepthSums(g, 0), hooks).ran) << i;
        EXPECT_EQ(passes, 0) << i;
    }
}

// The passes a call makes, with the pass code and the minimum bet each one starts from; the fake
// pass plays the unit search by moving the minimum bet and leaves a Kelly bank of 80 units.
struct PassLog {
    // The three lists grow together, one entry per pass, so the same index in each describes the
    // same pass.
    std::vector<int> codes;
    std::vector<double> minBets;
    std::vector<double> roundedBanks;
};

// The returned hook holds a reference to the log, so the log must outlive the hooks. It records
// its inputs first and changes the view afterwards; in the other order the log would show the
// fake's own values instead of what Docalc handed in.
DocalcHooks LoggingPass(PassLog& log)
{
    DocalcHooks hooks;
    hooks.pass = [&log](VantorViewState& s, VantorCalc&, std::string&) {
        log.codes.push_back(s.passCode);
        log.minBets.push_back(s.XP(vantorxp::MinBet).value);
        log.roundedBanks.push_back(s.roundedBankUnits);
        // 35 differs from the starting unit of 10, so the next logged value tells whether Docalc
        // kept the unit this pass left behind or put the user's unit back.
        s.XP(vantorxp::MinBet).value = 35;
        s.qvKellyBank = 80;
        // Column 6 gets a distinct text per row, 20 in row 2 up to 150 in row 15, so a copy into
        // the wrong row can be told apart. The custom column test looks for the 70 of row 7.
        for (int r = 2; r <= 15; ++r)
            s.ga.setText(r, 6, std::to_string(10 * r));
        // Row 2 of this grid is the source of the copy into row 3 that the custom column test
        // checks at column 12, the last one filled here.
        for (int c = 1; c <= 12; ++c)
            s.gb.setText(2, c, "opt" + std::to_string(c));
        return true;
    };
    return hooks;
}

// With rational bets, pass code 1 runs first and code 2 continues from the unit it left, so the
// minimum bets read 10, 35. A custom edit repeats the whole sequence from the user's unit of 10.
// With both set, that gives four passes with 10, 35, 10, 35.
TEST(VantorCalcFrame, PassesOfACall)
{
    VantorGame g;
    g.header = test::AllIncluded();
    struct Case {
        const char* what;
        bool rational, custEdited;
        std::vector<int> codes;
        std::vector<double> minBets;
    };
    const Case cases[] = {
        {"one pass", false, false, {0}, {10}},
        {"rational bets", true, false, {1, 2}, {10, 35}},
        {"custom edit: again with the user's unit", false, true, {0, 0}, {10, 10}},
        {"rational bets after a custom edit", true, true, {1, 2, 1, 2}, {10, 35, 10, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorViewState s = test::SixDeckView(g);
        s.simplify = c.rational ? VantorSimplify::RationalBets : VantorSimplify::MinBetMultiples;
        s.custEdited = c.custEdited;
        PassLog log;
        const DocalcOutcome out = Docalc(s, g, DepthSums(g, 0), LoggingPass(log));
        EXPECT_TRUE(out.completed);
        EXPECT_EQ(log.codes, c.codes);
        EXPECT_EQ(log.minBets, c.minBets);
        EXPECT_EQ(s.rationalBetsOn, c.rational);
        // Index 1 is the second pass, which starts after the first has left its Kelly bank. The
        // one-pass case has no such entry.
        if (c.rational) {
            // Bankroll 10,000 over a Kelly bank of 80: a unit of 125, a bank of 80 units.
            EXPECT_DOUBLE_EQ(log.roundedBanks[1], 80);
        }
    }
}

// Two flags act separately. A run caused by an edit leaves both the custom column and custom row 3
// alone, so the user's bets are not overwritten. Freezing stops only the column from following and
// calls the edit handler once instead, whether or not an edit started the run.
TEST(VantorCalcFrame, CustomColumnAfterTheCalculation)
{
    VantorGame g;
    g.header = test::AllIncluded();
    struct Case {
        const char* what;
        bool freeze, custEdited;
        bool columnFollows, rowCopied;
        int edits;
    };
    const Case cases[] = {
        {"custom bets follow the optimal bets", false, false, true, true, 0},
        {"frozen: the edit handler recomputes the custom rows", true, false, false, true, 1},
        {"run by an edit: nothing copied", false, true, false, false, 0},
        {"frozen and run by an edit", true, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorViewState s = test::SixDeckView(g);
        s.freeze = c.freeze;
        s.custEdited = c.custEdited;
        PassLog log;
        DocalcHooks hooks = LoggingPass(log);
        int edits = 0;
        // The handler must see firingCustEdit raised while it runs, and the flag must be down
        // again once Docalc returns. It marks a calculation started from inside the handler, which
        // would otherwise call the handler again.
        hooks.customBetEdit = [&] {
            ++edits;
            EXPECT_TRUE(s.firingCustEdit);
        };
        ASSERT_TRUE(Docalc(s, g, DepthSums(g, 0), hooks).completed);
        EXPECT_EQ(s.gcb.text(7, 0), c.columnFollows ? "70" : "");
        EXPECT_EQ(s.gb.text(3, 12), c.rowCopied ? "opt12" : "");
        EXPECT_EQ(edits, c.edits);
        EXPECT_FALSE(s.firingCustEdit);
    }
    // While the handler's own calculation runs, the custom bets are not frozen again.
    VantorViewState s = test::SixDeckView(g);
    s.freeze = true;
    // Raising the flag by hand puts Docalc in the position of a call made from within the handler,
    // so any call of the hook is a failure.
    s.firingCustEdit = true;
    PassLog log;
    DocalcHooks hooks = LoggingPass(log);
    hooks.customBetEdit = [] { FAIL() << "nested edit"; };
    EXPECT_TRUE(Docalc(s, g, DepthSums(g, 0), hooks).completed);
}

// BeginPass and PassHead are called directly, in that order, so the inputs can be read without
// running the rest of a pass. The cases start from the fixture's unit of 10 and change only what
// they name.
TEST(VantorCalcFrame, InputsOfAPass)
{
    VantorGame g = test::PlayedGame();
    struct Case {
        const char* what;
        void (*set)(VantorViewState&);
        double minBet, minChip;
        bool unitsEnabled, twoHands, twoHandsEnabled;
    };
    const Case cases[] = {
        {"a unit of 1 becomes 2", [](VantorViewState& s) { s.XP(vantorxp::MinBet).value = 1; }, 2, 5, true, false, false},
        {"manual: a unit of 1 stays",
         [](VantorViewState& s) {
             s.XP(vantorxp::MinBet).value = 1;
             s.manualMinBet = true;
         },
         1, 5, true, false, false},
        {"optimizing for risk: unit and chip 1, disabled",
         [](VantorViewState& s) { s.function = VantorFunction::OptimizeRisk; }, 1, 1, false, false, false},
        {"two hands ignored in the normal calculation", [](VantorViewState& s) { s.twoHands = true; }, 10, 5, true,
         false, false},
        {"two hands with the alternative calculation",
         [](VantorViewState& s) {
             s.twoHands = true;
             // Asking for two hands is not enough: the case before sets only twoHands and gets
             // neither the calculation nor the enabled control. Both need hiddenCalcOff cleared
             // too.
             s.hiddenCalcOff = false;
         },
         10, 5, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorViewState s = test::SixDeckView(g);
        c.set(s);
        VantorCalc calc;
        std::string message;
        BeginPass(s, calc);
        ASSERT_TRUE(PassHead(s, g, calc, message)) << message;
        EXPECT_EQ(s.XP(vantorxp::MinBet).value, c.minBet);
        EXPECT_EQ(s.XP(vantorxp::MinChip).value, c.minChip);
        EXPECT_EQ(s.XP(vantorxp::MinBet).enabled, c.unitsEnabled);
        EXPECT_EQ(s.XP(vantorxp::MinChip).enabled, c.unitsEnabled);
        EXPECT_EQ(calc.twoHands, c.twoHands);
        EXPECT_EQ(s.view.twoHandsEnabled, c.twoHandsEnabled);
    }
}

// BeginPass alone settles these values. SetRisk takes its target from the risk text, 5 / 100 =
// 0.05, while the other two functions use 0.135. SetKelly scales the money, 10,000 x 0.5 = 5,000,
// and the units follow from the scaled amount, 5,000 / 10 = 500. The cover is lifted only from the
// input that the chosen function reads.
TEST(VantorCalcFrame, BankrollAndTargetRisk)
{
    VantorGame g;
    g.header = test::AllIncluded();
    struct Case {
        VantorFunction function;
        double target;
        int32_t money, units;
        bool riskCover, kellyCover;
    };
    // Bankroll 10,000, risk text 5%, Kelly factor .5, unit 10.
    const Case cases[] = {
        {VantorFunction::BankrollGrowth, 0.135, 10000, 1000, true, true},
        {VantorFunction::SetRisk, 0.05, 10000, 1000, false, true},
        {VantorFunction::SetKelly, 0.135, 5000, 500, true, false},
    };
    for (const Case& c : cases) {
        VantorViewState s = test::SixDeckView(g);
        s.function = c.function;
        s.riskPercent = 5;
        s.kellyFactor = 0.5;
        VantorCalc calc;
        BeginPass(s, calc);
        EXPECT_DOUBLE_EQ(calc.targetRisk, c.target);
        EXPECT_EQ(s.bankrollMoney, c.money);
        EXPECT_EQ(s.bankrollUnits, c.units);
        EXPECT_EQ(s.view.riskCover, c.riskCover);
        EXPECT_EQ(s.view.kellyCover, c.kellyCover);
        EXPECT_TRUE(s.view.minBetCover);
    }
}

// A unit of 0 cannot turn the bankroll into units: the message, and nothing computed.
TEST(VantorCalcFrame, BankrollNotNumeric)
{
    VantorGame g;
    g.header = test::AllIncluded();
    VantorViewState s = test::SixDeckView(g);
    // Manual mode keeps the entered unit as it stands, so the zero reaches the division of the
    // bankroll. Without it a small unit may be raised, as the unit of 1 is in InputsOfAPass.
    s.manualMinBet = true;
    s.XP(vantorxp::MinBet).value = 0;
    // A marker text: if the grid were written to despite the failure, this cell would no longer
    // read the same.
    s.ga.setText(4, 1, "before");
    const DocalcOutcome out = Docalc(s, g, DepthSums(g, 0));
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(out.message, "Bankroll not numeric");
    EXPECT_EQ(s.ga.text(4, 1), "before");
}

// The header's two lists use opposite values: in rules 0 means included and -1 excluded, while in
// decks -1 means included and 0 not. The decks list is indexed by the number of decks itself. A
// game that includes everything but holds no rounds also ends at the panel, and none of these
// cases produces a message.
TEST(VantorCalcFrame, AGameTheRunDidNotIncludeShowsThePanel)
{
    struct Case {
        const char* what;
        int ruleChoice, deckCount;
        int16_t rule, deck;
        bool rounds; // the game holds rounds
        bool simulated;
    };
    const Case cases[] = {
        {"included", 3, 6, 0, -1, true, true},
        {"rule set excluded", 3, 6, -1, -1, true, false},
        {"deck count not included", 3, 6, 0, 0, true, false},
        {"H17 D10 of one deck", 8, 1, 0, -1, true, true},
        {"included, but without rounds", 3, 6, 0, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VantorGame g = c.rounds ? test::PlayedGame() : VantorGame{};
        g.header = test::AllIncluded();
        g.header.rules[static_cast<size_t>(c.ruleChoice)] = c.rule;
        g.header.decks[static_cast<size_t>(c.deckCount)] = c.deck;
        VantorViewState s = test::SixDeckView(g);
        s.ruleChoice = c.ruleChoice;
        s.deckCount = c.deckCount;
        const DocalcOutcome out = Docalc(s, g, DepthSums(g, 0));
        EXPECT_EQ(out.completed, c.simulated);
        EXPECT_EQ(out.message, "");
        EXPECT_EQ(s.view.tables, c.simulated);
        EXPECT_EQ(s.view.notIncluded, !c.simulated);
    }
}

// The range depends on the deck choice and on the header's layout mark. Mark 77 ends 26 cards
// lower than 79, 104 instead of 130 for choice 1 and 130 instead of 156 for choice 0, while 78
// gives the same range as 79 for choice 1.
TEST(VantorCalcFrame, ShufflePointRangeByShoeAndLayoutMark)
{
    struct Case {
        int deckChoice;
        int16_t mark;
        double min, max;
    };
    const Case cases[] = {
        {4, 79, 13, 26}, {3, 79, 26, 52}, {2, 79, 26, 78}, {1, 79, 26, 130}, {0, 79, 52, 156},
        {1, 78, 26, 130}, {1, 77, 26, 104}, {0, 77, 52, 130}, {2, 0, 26, 78},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.deckChoice) + " mark " + std::to_string(c.mark));
        VantorGame g = test::PlayedGame();
        g.header.layoutMark = c.mark;
        VantorViewState s = test::SixDeckView(g);
        s.deckChoice = c.deckChoice;
        s.XP(vantorxp::ShufflePoint).value = 500;  // held to the top of the range
        VantorCalc calc;
        std::string message;
        BeginPass(s, calc);
        ASSERT_TRUE(PassHead(s, g, calc, message));
        EXPECT_EQ(s.XP(vantorxp::ShufflePoint).min, c.min);
        EXPECT_EQ(s.XP(vantorxp::ShufflePoint).max, c.max);
        EXPECT_EQ(s.XP(vantorxp::ShufflePoint).value, c.max);
        // Depth cells are counted from the top of the range, so a point held at the maximum lands
        // in cell 0.
        EXPECT_EQ(calc.shufflePointCell, 0);
        // The deck choice is an index into the table of deck counts, not a number of decks.
        EXPECT_EQ(s.shoeCards, 52 * kVantorDeckCounts[static_cast<size_t>(c.deckChoice)]);
    }
}

// Grid row 2 stands for the true count topCount + 2, and firstRow is the entry's distance from it,
// held at 0 from below. With topCount -4 that row is -2, so an entry of 8 gives 10 and an entry of
// -9 gives -7, held to 0. Without back-counting the entry is ignored, which is why an entry of 3
// still gives row 0.
TEST(VantorCalcFrame, TopCountAndFirstCountedRow)
{
    struct Case {
        int16_t lowestTCIndex;
        bool backCounting;
        int entry;
        int topCount, firstRow;
    };
    const Case cases[] = {
        {0, false, 3, -3, 0},  // no lowest count: grid row 2 is true count -1
        {0, true, 1, -3, 2},   // entry +1: table row 2
        {39, true, -2, -4, 0}, // lowest tracked -2, entry at it
        {39, true, 8, -4, 10},
        {39, true, -9, -4, 0}, // below the table: every row played
    };
    for (const Case& c : cases) {
        VantorGame g = test::PlayedGame();
        g.header.lowestTCIndex = c.lowestTCIndex;
        VantorViewState s = test::SixDeckView(g);
        s.backCounting = c.backCounting;
        s.XP(vantorxp::Entry).value = c.entry;
        VantorCalc calc;
        std::string message;
        BeginPass(s, calc);
        ASSERT_TRUE(PassHead(s, g, calc, message));
        EXPECT_EQ(calc.topCount, c.topCount) << c.lowestTCIndex;
        EXPECT_EQ(calc.firstRow, c.firstRow) << c.entry;
    }
}

// Unlike the guards, this stop comes inside the run: ran is true, and the bankroll has already
// become 10,000 / 10 = 1,000 units. The outcome is still not completed, carries no message, and
// the grid keeps its old text.
TEST(VantorCalcFrame, ViewNotReadyStopsAfterTheInputs)
{
    VantorGame g;
    g.header = test::AllIncluded();
    VantorViewState s = test::SixDeckView(g);
    s.viewReady = false;
    s.ga.setText(4, 1, "before");
    const DocalcOutcome out = Docalc(s, g, DepthSums(g, 0));
    EXPECT_TRUE(out.ran);
    EXPECT_FALSE(out.completed);
    EXPECT_EQ(out.message, "");
    EXPECT_EQ(s.bankrollUnits, 1000);
    EXPECT_EQ(s.ga.text(4, 1), "before");
}

} // namespace
} // namespace kel
