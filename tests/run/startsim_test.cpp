/*
 * Checks, on in-memory records, what happens between asking for a run and launching it. StartSim
 * is run with hooks that append to one list, so a test compares which calls were made and also
 * their order. CheckStartSim is called directly to see which team entries reach the parameter
 * record, and CheckCompDependentRows to see which row fault is worded. FillRiskAverseTables gets
 * made-up results whose advantage and variance are known by formula, so the tables it writes into
 * the record can be checked count by count.
 */
#include "run/startsim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kel {
namespace {

// Runs StartSim once per row with fresh records and hooks, then compares the returned step, the
// ordered hook calls and the seat effect setting.
TEST(StartSimTest, ChecksAndHandOver)
{
    // A configOpen of -1 means a configuration is open; the row with 0 is refused before anything
    // else matters.
    struct Case {
        const char* label;
        int16_t configOpen;
        int16_t simType;
        std::array<std::string, 5> team;
        bool teamOn;
        bool trackingCut;
        StartSimStep step;
        std::string message;
    };
    const std::string kTeamSum = "When using Team Play, the Number of Rounds to entry must total 100%";
    // Bad cells are reported left to right and only the first is named: in "40000", "x4" the
    // message is about 40000. Blanks around a number do not count, so "60" and " 40 " make 100.
    const std::vector<Case> cases = {
        {"no configuration", 0, 0, {}, false, false, StartSimStep::Refused,
         "Must Open or create a New configuration first."},
        {"Vantor type", -1, 2, {}, false, false, StartSimStep::Refused,
         "You have the Simulator set to Vantor It! on the Setup screen. You must use the Tools menu to enter the "
         "Vantor It! screen to run this sim."},
        {"team sums to 100", -1, 0, {"20", "50", "10", "20", "0"}, true, false, StartSimStep::Simulate, ""},
        {"team sums to 101", -1, 0, {"25", "25", "25", "25", "1"}, true, false, StartSimStep::Refused, kTeamSum},
        {"team off: no sum", -1, 1, {"25", "25", "25", "25", "1"}, false, false, StartSimStep::Simulate, ""},
        {"empty cells count 0", -1, 0, {"60", "", " 40 ", "", ""}, true, false, StartSimStep::Simulate, ""},
        {"cell not a number", -1, 0, {"60", "x4", "40", "", ""}, true, false, StartSimStep::Refused,
         "Team Play: \"x4\" is not a whole number of rounds to entry."},
        {"cell out of range", -1, 0, {"40000", "x4", "", "", ""}, true, false, StartSimStep::Refused,
         "Team Play: \"40000\" is out of range for the rounds to entry."},
        {"team off: bad cells not checked", -1, 0, {"x4", "40000", "", "", ""}, false, false,
         StartSimStep::Simulate, ""},
        {"index generator", -1, 3, {}, false, false, StartSimStep::IndexGenerator, ""},
        {"real shuffle cut by tracking", -1, 4, {}, false, true, StartSimStep::Simulate, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto param = std::make_unique<SimParamRecord>();
        param->setSimType(c.simType);
        // Starts at -1 so that the tracking cut, which must leave 0, shows as a change.
        param->setRemoveSeatEffect(-1);
        UserSettingsRecord settings;
        // Any value but 1 would do: the launch hook reads the index at the moment it is called, so
        // "launch 1" proves that StartSim reset it before launching, not after.
        settings.setBatchIndex(7);
        std::vector<std::string> calls;
        StartSimHooks hooks;
        hooks.showMessage = [&](const std::string& m) { calls.push_back("message " + m); };
        hooks.restorePreviousCommand = [&] { calls.push_back("restore"); };
        hooks.clearSeatEffectBox = [&] { calls.push_back("clear box"); };
        hooks.cmdsim_click = [&] { calls.push_back("launch " + std::to_string(settings.BatchIndex())); };
        hooks.startIndexGenerator = [&] { calls.push_back("start gen"); };

        const StartSimStep step =
            StartSim({c.configOpen, c.team, c.teamOn, c.trackingCut}, *param, settings, hooks);
        EXPECT_EQ(step, c.step);
        // The list is built in the order StartSim must keep: box cleared, message shown, previous
        // command restored, then the launch or the index generator.
        std::vector<std::string> expected;
        if (c.trackingCut)
            expected.push_back("clear box");
        if (!c.message.empty())
            expected.push_back("message " + c.message);
        // Only the refusal for a missing configuration restores the previous command; the other
        // refusals just show their message.
        if (c.configOpen != -1)
            expected.push_back("restore");
        if (c.step == StartSimStep::Simulate)
            expected.push_back("launch 1"); // the MultiSim set starts at its first run
        if (c.step == StartSimStep::IndexGenerator)
            expected.push_back("start gen");
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(param->RemoveSeatEffect(), c.trackingCut ? 0 : -1);
    }
}

// The cells total 101, so the start is refused, yet the record already holds them: storing does
// not wait for the sum to be right.
TEST(StartSimTest, TeamEntriesAreStoredEvenWhenTheSumRefuses)
{
    auto param = std::make_unique<SimParamRecord>();
    const StartSimDecision d = CheckStartSim({-1, {"25", "25", "25", "25", "1"}, true, false}, *param);
    EXPECT_EQ(d.step, StartSimStep::Refused);
    EXPECT_EQ(param->TeamGrid(0), 25);
    EXPECT_EQ(param->TeamGrid(4), 1);
}

// The record is filled with 7 beforehand, so a cell that was skipped (still 7) can be told from an
// empty one that was stored as 0. Team play on or off changes the decision but not what is stored.
TEST(StartSimTest, TeamEntriesInRangeAreStoredAndBadOnesKeepTheStoredValue)
{
    for (bool teamOn : {false, true}) {
        SCOPED_TRACE(teamOn ? "team play on" : "team play off");
        auto param = std::make_unique<SimParamRecord>();
        for (size_t i = 0; i < 5; ++i)
            param->setTeamGrid(i, 7);
        const StartSimDecision d = CheckStartSim({-1, {"30", "x4", "40000", "12.5", ""}, teamOn, false}, *param);
        EXPECT_EQ(d.step, teamOn ? StartSimStep::Refused : StartSimStep::Simulate);
        EXPECT_EQ(param->TeamGrid(0), 30);
        EXPECT_EQ(param->TeamGrid(1), 7);  // not a number
        EXPECT_EQ(param->TeamGrid(2), 7);  // beyond the field's range
        EXPECT_EQ(param->TeamGrid(3), 12); // halves to even
        EXPECT_EQ(param->TeamGrid(4), 0);  // empty: no entry
    }
}

// Puts one hand at a time into row 0 and compares the whole message, so a row that breaks several
// rules also pins which rule is tested first.
TEST(StartSimTest, CompositionDependentRows)
{
    struct Case {
        int dealer;
        std::array<int16_t, 6> cards;
        int decision;
        std::string fault; // after "Row 1"
    };
    // Decision codes as the messages show them: 0 none, 1 Hard DD, 2 Soft DD, 3 Split, 4 Soft H/S,
    // 5 Surrender, 6 Hard H/S, 7 Insurance. An ace is card 1 and an unused place is 0. The hand 3,
    // 3, 2 totals 8, inside the Hard DD range, so only its third card can refuse it.
    const std::vector<Case> cases = {
        {10, {10, 6}, 0, ": Select a Decision."},
        {5, {3, 3, 2}, 1, ": Hard DD, Soft DD, Split, Insurance and Surrender can only have two player cards."},
        {10, {10, 3, 3}, 5, ": Hard DD, Soft DD, Split, Insurance and Surrender can only have two player cards."},
        {10, {10, 0}, 6, ": Must have at least two player cards."},
        {0, {10, 6}, 6, ": No dealer card specified."},
        {6, {8, 9}, 3, ": Player cards must be the same for Split."},
        {10, {10, 6}, 7, ": Dealer card must be Ace for Insurance."},
        {5, {10, 2}, 1, ": Player cards out of range for Hard DD."},
        {5, {2, 3}, 1, ": Player cards out of range for Hard DD."},
        {5, {6, 7}, 2, ": Incorrect cards for Soft DD."},
        {5, {1, 1}, 2, ": Incorrect cards for Soft DD."},
        {9, {9, 8}, 4, ": Incorrect cards for Soft H/S."},
        {10, {1, 6}, 6, ": Player cards out of range for Hard H/S."},
        {10, {10, 6, 2}, 6, ": Player cards out of range for Hard H/S."},
        // Rows that pass.
        {10, {10, 6}, 6, ""},
        {10, {4, 4, 4, 4}, 6, ""},
        {5, {1, 7}, 2, ""},
        {1, {10, 10}, 7, ""},
        {6, {8, 8}, 3, ""},
        {10, {9, 7}, 5, ""},
        {9, {7, 1, 5}, 4, ""},
    };
    for (const Case& c : cases) {
        auto param = std::make_unique<SimParamRecord>();
        param->setCDHandCount(1);
        param->setCDDealer(0, static_cast<int16_t>(c.dealer));
        param->setCDKind(0, static_cast<int16_t>(c.decision));
        // Cards are stored by place, 18 rows to a place: card k of row r is element k * 18 + r,
        // here with r = 0.
        for (size_t k = 0; k < 6; ++k)
            param->setCDCards(k * 18, c.cards[k]);
        EXPECT_EQ(CheckCompDependentRows(*param), c.fault.empty() ? "" : "Row 1" + c.fault)
            << c.dealer << " " << c.cards[0] << "," << c.cards[1] << " decision " << c.decision;
    }
}

// Rows are counted from 0 in the record but from 1 in the message. Repairing the reported row
// brings up the next faulty one; with the count cut to 2, the faults still standing in rows 3 and
// 4 no longer matter.
TEST(StartSimTest, OnlyTheFirstFailingRowIsReportedAndUnusedRowsAreIgnored)
{
    auto param = std::make_unique<SimParamRecord>();
    param->setCDHandCount(3);
    // Fills one row more than the count of 3, each a valid 10, 6 against a ten for Hard H/S,
    // before single decisions are spoiled.
    for (size_t r = 0; r < 4; ++r) {
        param->setCDDealer(r, 10);
        param->setCDCards(r, 10);
        param->setCDCards(18 + r, 6);
        param->setCDKind(r, 6);
    }
    param->setCDKind(1, 7); // insurance against a ten
    param->setCDKind(2, 0);
    param->setCDKind(3, 0); // beyond the rows in use
    EXPECT_EQ(CheckCompDependentRows(*param), "Row 2: Dealer card must be Ace for Insurance.");
    param->setCDKind(1, 6);
    EXPECT_EQ(CheckCompDependentRows(*param), "Row 3: Select a Decision.");
    param->setCDHandCount(2);
    EXPECT_EQ(CheckCompDependentRows(*param), "");
}

// Results are indexed downwards from true count +40 while the tables run upwards from -40, so a
// slip in either direction would move or mirror the expected figures.
TEST(StartSimTest, RiskAverseTablesFromThePreSimulation)
{
    auto r = std::make_unique<ResultSet>();
    auto param = std::make_unique<SimParamRecord>();
    param->setMaxBetCount(6);
    // Advantage by true count t: (t + 1) / 2 percent, squares only from -10 to +10.
    for (int t = -40; t <= 40; ++t) {
        // True count +6 is result index 34 but table element 46.
        const int f = 40 - t;
        r->Result089(f, 0) = 1000;
        // The factor 2 undoes the scale of the two results: for t = 6 this stores 70, and 100 x 70
        // / (2 x 1000) gives back 3.5 percent.
        r->Result083(f, 0) = (t + 1) / 2.0 * 2 * 1000 / 100;
        if (t >= -10 && t <= 10) {
            // One sample in hundredths of a squared unit: for t = 0 it is 182, which comes out as
            // a variance of 1.82.
            r->Result086(f, 0) = 100.0 * 1.3 * (1 + (t + 40) / 100.0);
            r->Result087(f, 0) = 1;
        }
    }
    FillRiskAverseTables(*r, *param);
    const auto adv = [&](int t) { return param->RAAdvantageTable(static_cast<size_t>(t + 40)); };
    const auto var = [&](int t) { return param->RAVarianceTable(static_cast<size_t>(t + 40)); };

    // The advantage is first positive over four counts from t = 0 (element 40): every lower count
    // takes its figures, then the table rises from 0.05.
    EXPECT_FLOAT_EQ(adv(-40), 0.05f);
    // The raw advantage at -39 would be -19 percent; the figure of count 0, 0.5, stands in for it.
    // Element 0 alone keeps 0.05.
    for (int t = -39; t <= 0; ++t)
        EXPECT_FLOAT_EQ(adv(t), 0.5f) << t;
    EXPECT_FLOAT_EQ(adv(6), 3.5f);
    for (int t = 7; t <= 40; ++t)
        EXPECT_FLOAT_EQ(adv(t), 3.5f) << t; // not measured above the maximum-bet count
    for (int t = -39; t <= 0; ++t)
        EXPECT_FLOAT_EQ(var(t), var(0)) << t;
    EXPECT_FLOAT_EQ(var(0), 1.3f * 1.4f);
    // Counts 7 to 10 do have squared results of their own (1.911 at 7), so equality with the 1.898
    // of count 6 shows that the table is held there on purpose.
    for (int t = 7; t <= 40; ++t)
        EXPECT_FLOAT_EQ(var(t), var(6));
    // The advantage table must never fall from one count to the next, including the step from 0.05
    // to 0.5 at its start.
    for (int t = -39; t <= 40; ++t)
        ASSERT_GE(adv(t), adv(t - 1));

    // A count without squared results gets a variance of 1.
    auto none = std::make_unique<ResultSet>();
    // The same parameter record is filled again, so the old figures must be overwritten: element
    // 80 goes from 3.5 back to 0.05.
    FillRiskAverseTables(*none, *param);
    EXPECT_FLOAT_EQ(param->RAVarianceTable(40), 1.0f);
    EXPECT_FLOAT_EQ(param->RAAdvantageTable(0), 0.05f);
    EXPECT_FLOAT_EQ(param->RAAdvantageTable(80), 0.05f);
}

} // namespace
} // namespace kel
