// MultiSim: the run expansion, the comparison rows and their loading from archived runs, and the
// rules and comparison windows.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QSpinBox>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "archive/archivesim.h"
#include "base/format.h"
#include "base/recordfile.h"
#include "records/configfiles.h"
#include "setup/frminc.h"
#include "setup/frmmulti.h"
#include "setup/multisim.h"
#include "setup/multisimrows.h"
#include "records/usersettings.h"
#include "stats/statsinput.h"
#include "stats/summary.h"
#include "stats/widgets/statsgridmodel.h"
#include "tests/fakedialogs.h"
#include "tests/windowfixture.h"
#include "ui/helpers.h"

namespace kel::multisim {
namespace {

namespace fs = std::filesystem;

SimParamRecord WithSlots(const std::vector<Slot>& ruleSlots)
{
    SimParamRecord p;
    for (size_t i = 0; i < ruleSlots.size(); ++i)
        WriteSlot(p, static_cast<int>(i), ruleSlots[i]);
    return p;
}

std::vector<std::string> Labels(const SimParamRecord& param)
{
    std::vector<std::string> out;
    const int n = MultiSimCount(param);
    for (int k = 1; k <= n; ++k) {
        SimParamRecord p = param;
        SimSetupRecord s;
        out.push_back(ApplyRun(p, s, k));
    }
    return out;
}

// The expansion over many sets: the runs of a set enumerate every combination of the ruleSlots'
// values exactly once, each slot takes exactly its own values, and each run's records differ
// from the base only in the fields of the varied rules and the run label.
TEST(MultiSimExpansion, EveryCombinationOnceAndOnlyTheVariedFields)
{
    const Slot kProto[] = {
        {kOff, 0, 0, 0},          {kPlayers, 1, 7, 2},        {kShufflePoint, 52, 104, 26},
        {kRoundsPerShoe, 3, 3, 1}, {kMinBet, 5, 6, 1},         {kMaxBet, 10, 30, 10},
        {kMaxSpread, 1, 4, 3},     {kPlayErrors, 2, 9, 3},     {kBetErrors, 0, 1, 1},
        {kDAS, 0, 0, 0},           {kH17, 0, 0, 0},            {kLS, 0, 0, 0},
        {kPlayers, 4, 2, 1},       {kShufflePoint, -3, 3, 2},
    };
    std::mt19937 gen(20261214);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<Slot> ruleSlots;
        std::set<int> codes;
        for (int r = 0; r < kSlots; ++r) {
            Slot s = kProto[gen() % std::size(kProto)];
            if (s.code != kOff && !codes.insert(s.code).second)
                s = kProto[0]; // one slot per rule here; a repeated rule is its own case below
            ruleSlots.push_back(s);
        }
        SimParamRecord base = WithSlots(ruleSlots);
        for (size_t i = 0; i < 200; ++i) // the rest of the configuration: a byte pattern
            base.setByte(1000 + i, static_cast<uint8_t>(gen()));
        SimSetupRecord baseSetup;
        for (size_t i = 0; i < SimSetupRecord::kLength; i += 7)
            baseSetup.setByte(i, static_cast<uint8_t>(gen()));

        std::string problem;
        const int runs = MultiSimCount(base, &problem);
        ASSERT_TRUE(problem.empty()) << problem;
        int64_t expected = 1;
        for (const Slot& s : ruleSlots)
            expected *= SlotValues(s);
        ASSERT_EQ(runs, expected) << "trial " << trial;

        // Which bytes a run may change.
        std::set<size_t> mayP, mayS;
        for (size_t i = 0; i < 29; ++i)
            mayS.insert(1643 + i);
        for (const Slot& s : ruleSlots)
            for (const FieldRef& f : FieldsOfRule(s.code))
                for (size_t i = 0; i < f.width; ++i)
                    (f.record == 'P' ? mayP : mayS).insert(f.offset + i);

        std::set<std::vector<int>> seen;
        std::map<int, std::set<int>> valuesBySlot;
        for (int k = 1; k <= runs; ++k) {
            SimParamRecord p = base;
            SimSetupRecord s = baseSetup;
            ApplyRun(p, s, k);
            const std::vector<RunValue> values = ValuesOfRun(base, k);
            std::vector<int> key;
            int slotIndex = 0;
            for (const RunValue& v : values) {
                key.push_back(v.value);
                valuesBySlot[slotIndex++].insert(v.value);
            }
            EXPECT_TRUE(seen.insert(key).second) << "trial " << trial << ": run " << k << " repeats an earlier run";
            for (size_t i = 0; i < SimParamRecord::kLength; ++i) {
                if (!mayP.count(i)) {
                    ASSERT_EQ(p.byte(i), base.byte(i)) << "trial " << trial << " run " << k << " P " << i;
                }
            }
            for (size_t i = 0; i < SimSetupRecord::kLength; ++i) {
                if (!mayS.count(i)) {
                    ASSERT_EQ(s.byte(i), baseSetup.byte(i)) << "trial " << trial << " run " << k << " S " << i;
                }
            }
            // The varied fields hold the run's values.
            for (const RunValue& v : values) {
                switch (v.code) {
                case kPlayers: EXPECT_EQ(s.Players(), v.value); break;
                case kPlayErrors:
                    for (size_t seat = 0; seat < 7; ++seat)
                        EXPECT_EQ(p.PlayErrorsPerHour(seat), v.value);
                    break;
                case kBetErrors:
                    for (size_t seat = 0; seat < 7; ++seat)
                        EXPECT_EQ(p.BetErrorsPerHour(seat), v.value);
                    break;
                case kDAS: case kH17: case kLS: EXPECT_EQ(p.byte(FieldsOfRule(v.code)[0].offset), v.value); break;
                default: EXPECT_EQ(p.i16(FieldsOfRule(v.code)[0].offset), v.value);
                }
            }
        }
        EXPECT_EQ(static_cast<int64_t>(seen.size()), expected);
        // Each slot took exactly its own values.
        int slotIndex = 0;
        for (const Slot& s : ruleSlots) {
            if (s.code == kOff)
                continue;
            std::set<int> want;
            if (IsOnOffRule(s.code))
                want = {0, 1};
            else
                for (int64_t i = 0; i < SlotValues(s); ++i)
                    want.insert(static_cast<int>(s.from + i * s.step));
            EXPECT_EQ(valuesBySlot[slotIndex++], want) << "trial " << trial << " rule " << s.code;
        }
    }
}

TEST(MultiSimExpansion, LabelsAndValues)
{
    struct Case {
        const char* what;
        std::vector<Slot> ruleSlots;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"players 1..3 and DAS: slot 0 fastest",
         {{kPlayers, 1, 3, 1}, {kDAS, 0, 0, 0}},
         {"Players=1, NDAS", "Players=2, NDAS", "Players=3, NDAS", "Players=1, DAS", "Players=2, DAS",
          "Players=3, DAS"}},
        {"H17, a slot off, then the maximum bet",
         {{kH17, 0, 0, 0}, {kOff, 5, 9, 1}, {kMaxBet, 10, 30, 10}},
         {"S17, Max=10", "H17, Max=10", "S17, Max=20", "H17, Max=20", "S17, Max=30", "H17, Max=30"}},
        {"a fixed value labels every run", {{kShufflePoint, 4, 4, 1}, {kLS, 0, 0, 0}}, {"Cards=4", "Cards=4, LS"}},
        {"2 to 9 by 3 never reaches 9", {{kRoundsPerShoe, 2, 9, 3}}, {"Rounds=2", "Rounds=5", "Rounds=8"}},
        {"late surrender off adds nothing", {{kLS, 0, 0, 0}}, {"", "LS"}},
        {"errors and bets", {{kPlayErrors, 0, 1, 1}, {kBetErrors, 3, 3, 1}},
         {"Play Errs=0, Bet Errs=3", "Play Errs=1, Bet Errs=3"}},
        {"negative values", {{kMinBet, -2, -1, 1}}, {"Min=-2", "Min=-1"}},
        {"an unknown code varies nothing", {{12, 1, 5, 1}, {kH17, 0, 0, 0}}, {"S17", "H17"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Labels(WithSlots(c.ruleSlots)), c.labels) << c.what;

    // Run 4 of the H17 / maximum-bet set applies H17 and a maximum bet of 20.
    SimParamRecord p = WithSlots({{kH17, 0, 0, 0}, {kOff, 0, 0, 0}, {kMaxBet, 10, 30, 10}});
    SimSetupRecord s;
    ApplyRun(p, s, 4);
    EXPECT_EQ(p.H17(), 1);
    EXPECT_EQ(p.MaxBetUnits(), 20);
    EXPECT_EQ(s.Title(), "H17, Max=20");

    // Two ruleSlots with one rule: both suffixes, the later slot's value stays.
    p = WithSlots({{kPlayers, 1, 2, 1}, {kPlayers, 5, 6, 1}});
    ASSERT_EQ(MultiSimCount(p), 4);
    EXPECT_EQ(ApplyRun(p, s, 2), "Players=2, Players=5");
    EXPECT_EQ(s.Players(), 5);

    // A label longer than 29 characters is cut in the record.
    p = WithSlots({{kPlayErrors, 10, 10, 1}, {kBetErrors, 20, 20, 1}, {kShufflePoint, 300, 300, 1}});
    const std::string label = ApplyRun(p, s, 1);
    EXPECT_EQ(label, "Play Errs=10, Bet Errs=20, Cards=300");
    EXPECT_EQ(s.Title(), label.substr(0, 29));
}

TEST(MultiSimExpansion, DoMultiWritesTheConfigurationUnderItsTrimmedName)
{
    const fs::path dir = test::TestFolder("kel-multisim-");
    SimParamRecord p = WithSlots({{kDAS, 0, 0, 0}});
    SimSetupRecord s;
    UserSettingsRecord us;
    us.setSimName("  Six Decks  ");
    ASSERT_TRUE(DoMulti(p, s, us, dir, 2).ok());
    EXPECT_EQ(us.SimName(), "Six Decks");
    SimParamRecord back;
    ASSERT_TRUE(ReadRecord(dir / "Six Decks.zra", 1, back).ok());
    EXPECT_EQ(back.DAS(), 1);
    EXPECT_EQ(s.Title(), "DAS");

    us.setSimName("../elsewhere");
    EXPECT_FALSE(DoMulti(p, s, us, dir, 1).ok());
    EXPECT_FALSE(fs::exists(dir.parent_path() / "elsewhere.zra"));
    fs::remove_all(dir);
}

// A run deals its shoe to its own shuffle point: the expansion writes the burn cards it plays, one
// fewer than a shuffle point not above Burn Cards (a shuffle point of none, or a fixed number of
// rounds per shoe, deals none to), and the set's notice names those runs once, by shuffle point.
TEST(MultiSimExpansion, RunsBurnBelowTheirShufflePointAndTheSetSaysWhich)
{
    struct Case {
        const char* what;
        std::vector<Slot> rules;
        int burn, point, roundsPerShoe;
        std::vector<int> burned; // what each run burns; none when there is no set to expand
        const char* notice;
    };
    const Case cases[] = {
        {"the first of two runs", {{kShufflePoint, 26, 78, 52}}, 40, 78, 0, {25, 40},
         "Burn Cards of 40 is not fewer than Shuffle Point/Cards in a run of the MultiSim set, which burns one card "
         "fewer than its shuffle point: run 1 (26 cards) burns 25. The other run burns 40. The configuration keeps "
         "Burn Cards 40."},
        {"below every run's shuffle point", {{kShufflePoint, 26, 78, 52}}, 25, 78, 0, {25, 25}, ""},
        {"every run, named by shuffle point", {{kShufflePoint, 20, 30, 10}, {kDAS}}, 40, 78, 0, {19, 29, 19, 29},
         "Burn Cards of 40 is not fewer than Shuffle Point/Cards in every run of the MultiSim set, each burning one "
         "card fewer than its shuffle point: runs 1 and 3 (20 cards) burn 19 and runs 2 and 4 (30 cards) burn 29. "
         "The configuration keeps Burn Cards 40."},
        {"some runs", {{kShufflePoint, 20, 60, 20}}, 40, 78, 0, {19, 39, 40},
         "Burn Cards of 40 is not fewer than Shuffle Point/Cards in some runs of the MultiSim set, which burn one card "
         "fewer than their shuffle point: run 1 (20 cards) burns 19 and run 2 (40 cards) burns 39. The other run burns "
         "40. The configuration keeps Burn Cards 40."},
        {"a shuffle point of none deals the whole shoe", {{kShufflePoint, 0, 78, 78}}, 100, 0, 0, {100, 77},
         "Burn Cards of 100 is not fewer than Shuffle Point/Cards in a run of the MultiSim set, which burns one card "
         "fewer than its shuffle point: run 2 (78 cards) burns 77. The other run burns 100. The configuration keeps "
         "Burn Cards 100."},
        {"rounds per shoe of none deals to the shuffle point", {{kRoundsPerShoe, 0, 10, 10}}, 60, 40, 5, {39, 60},
         "Burn Cards of 60 is not fewer than Shuffle Point/Cards in a run of the MultiSim set, which burns one card "
         "fewer than its shuffle point: run 1 (40 cards) burns 39. The other run burns 60. The configuration keeps "
         "Burn Cards 60."},
        {"no set", {{kShufflePoint, 26, 26, 0}}, 40, 78, 0, {}, ""},
    };
    const fs::path dir = test::TestFolder("kel-multisim-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimParamRecord p = WithSlots(c.rules);
        p.setDecks(6);
        p.setBurnCards(static_cast<int16_t>(c.burn));
        p.setShufflePoint(static_cast<int16_t>(c.point));
        p.setRoundsPerShoe(static_cast<int16_t>(c.roundsPerShoe));
        SimSetupRecord s;
        s.setPlayers(1);
        EXPECT_EQ(SetBurnNotice(p, s), c.notice);
        EXPECT_EQ(SetRefusal(p, s), "");
        for (size_t k = 1; k <= c.burned.size(); ++k) {
            SimParamRecord run = p;
            SimSetupRecord seats = s;
            UserSettingsRecord us;
            us.setSimName("Burn");
            ASSERT_TRUE(DoMulti(run, seats, us, dir, static_cast<int32_t>(k)).ok());
            EXPECT_EQ(run.BurnCards(), c.burned[k - 1]) << "run " << k;
            SimParamRecord file;
            ASSERT_TRUE(ReadRecord(dir / "Burn.zra", 1, file).ok());
            EXPECT_EQ(file.BurnCards(), c.burned[k - 1]) << "run " << k;
        }
    }
    fs::remove_all(dir);
}

// A slot whose range is open but whose step is 0 or less cannot be counted: the set is refused
// with a message, never run as a single run.
TEST(MultiSimExpansion, StepOfZeroIsRefused)
{
    for (int step : {0, -2}) {
        std::string problem;
        EXPECT_EQ(MultiSimCount(WithSlots({{kPlayers, 1, 7, step}}), &problem), 1);
        EXPECT_EQ(problem, "The MultiSim step of Players must be greater than 0.");
        EXPECT_EQ(SlotValues({kPlayers, 1, 7, step}), 0);
    }
    // A closed range needs no step.
    EXPECT_EQ(SlotValues({kPlayers, 4, 4, 0}), 1);
}

// Every value a set's runs would play is one the Setup page holds for that run's game: a shuffle
// point range made for six decks is refused once the game has two, by the rule, the run and its
// value; the players a set varies give each run its own limit of rounds per shoe.
TEST(MultiSimExpansion, RunsTheSetupPageCannotHoldAreRefused)
{
    struct Case {
        const char* what;
        std::vector<Slot> rules;
        int decks, players;
        const char* refusal; // "" when the set may start
        int burn = 0, simType = 0, point = 0;
    };
    const Case cases[] = {
        {"shuffle points of six decks", {{kShufflePoint, 52, 300, 100}}, 6, 3, ""},
        {"the same with two decks", {{kShufflePoint, 52, 300, 100}}, 2, 3,
         "The MultiSim rule Shuffle Point/Cards gives run 2 of the set 152, which the Setup page cannot hold: Shuffle "
         "Point/Cards takes 0 to 103 with 2 decks. Change the rule's range in the MultiSim window and start again."},
        {"the last card of the shoe", {{kShufflePoint, 51, 52, 1}}, 1, 3,
         "The MultiSim rule Shuffle Point/Cards gives run 2 of the set 52, which the Setup page cannot hold: Shuffle "
         "Point/Cards takes 0 to 51 with 1 deck. Change the rule's range in the MultiSim window and start again."},
        {"no players", {{kPlayers, 0, 2, 1}}, 6, 3,
         "The MultiSim rule Players gives run 1 of the set 0, which the Setup page cannot hold: Players takes 1 to 7. "
         "Change the rule's range in the MultiSim window and start again."},
        {"eight players", {{kPlayers, 4, 8, 4}}, 6, 3,
         "The MultiSim rule Players gives run 2 of the set 8, which the Setup page cannot hold: Players takes 1 to 7. "
         "Change the rule's range in the MultiSim window and start again."},
        // Six decks hold 18 rounds a shoe for five players, 55 for one.
        {"rounds per shoe with the players varied", {{kPlayers, 1, 5, 4}, {kRoundsPerShoe, 13, 38, 25}}, 6, 3,
         "The MultiSim rule Rounds/Shoe gives run 4 of the set 38, which the Setup page cannot hold: Rounds/Shoe takes 0 "
         "to 18 with 6 decks and 5 players. Change the rule's range in the MultiSim window and start again."},
        {"rounds per shoe within", {{kPlayers, 1, 5, 4}, {kRoundsPerShoe, 13, 18, 5}}, 6, 3, ""},
        {"a maximum bet past 50", {{kMaxBet, 10, 60, 25}}, 6, 3,
         "The MultiSim rule Max Bet in Units gives run 3 of the set 60, which the Setup page cannot hold: Max Bet in Units "
         "takes 1 to 50. Change the rule's range in the MultiSim window and start again."},
        {"a negative minimum bet", {{kMinBet, -5, 5, 5}}, 6, 3,
         "The MultiSim rule Min Bet gives run 1 of the set -5, which the Setup page cannot hold: Min Bet takes 0 to 32767. "
         "Change the rule's range in the MultiSim window and start again."},
        {"errors per hour", {{kPlayErrors, 0, 32767, 32767}, {kBetErrors, 0, 32767, 32767}}, 6, 3, ""},
        {"an on/off rule and a closed range", {{kDAS}, {kShufflePoint, 400, 400, 0}}, 6, 3,
         "The MultiSim rule Shuffle Point/Cards gives run 1 of the set 400, which the Setup page cannot hold: Shuffle "
         "Point/Cards takes 0 to 311 with 6 decks. Change the rule's range in the MultiSim window and start again."},
        {"no set", {{kShufflePoint, 400, 400, 0}}, 6, 3, ""},
        // A run burns the configuration's burn cards, below the shuffle point it deals to (one
        // fewer than a shuffle point not above them), within the cards dealt before it.
        {"burn cards within every run's shuffle point", {{kShufflePoint, 26, 78, 52}}, 6, 3, "", 25},
        {"burn cards not below a run's shuffle point", {{kShufflePoint, 26, 78, 52}}, 6, 3, "", 60},
        {"a shuffle point of none", {{kShufflePoint, 0, 78, 78}}, 6, 3, "", 60},
        {"rounds per shoe of none, dealing to the shuffle point", {{kRoundsPerShoe, 0, 10, 10}}, 6, 3, "", 60, 0, 40},
        {"fixed rounds per shoe in every run", {{kRoundsPerShoe, 5, 10, 5}}, 6, 3, "", 60, 0, 40},
        {"burn cards past a run's shuffle point", {{kShufflePoint, 78, 278, 200}}, 6, 3,
         "The MultiSim rule Shuffle Point/Cards gives run 2 of the set 278, which leaves 34 cards dealt before the "
         "shuffle point of 6 decks, fewer than the 60 of Burn Cards. Lower Burn Cards on the Setup page or change the "
         "rule's range in the MultiSim window, and start again.",
         60},
        {"the burn cards of a run's shuffle point past the cards dealt before it", {{kShufflePoint, 0, 280, 280}}, 6, 3,
         "The MultiSim rule Shuffle Point/Cards gives run 2 of the set 280, which leaves 32 cards dealt before the "
         "shuffle point of 6 decks, fewer than the 279 cards it burns. Lower Burn Cards on the Setup page or change "
         "the rule's range in the MultiSim window, and start again.",
         300},
        {"players that leave too few cards after the burn", {{kPlayers, 1, 7, 6}}, 6, 1,
         "The MultiSim rule Players gives run 2 of the set 7, at which Burn Cards of 270 is more than the 264 cards a "
         "shoe of 312 cards can burn and still deal a round. Lower Burn Cards on the Setup page or change the rule's "
         "range in the MultiSim window, and start again.",
         270, 1},
        {"the same players at a single table", {{kPlayers, 1, 7, 6}}, 6, 1, "", 270, 0},
        {"a step of 0 (refused by the count)", {{kShufflePoint, 400, 500, 0}}, 6, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimParamRecord p = WithSlots(c.rules);
        p.setDecks(static_cast<uint8_t>(c.decks));
        p.setBurnCards(static_cast<int16_t>(c.burn));
        p.setSimType(static_cast<int16_t>(c.simType));
        p.setShufflePoint(static_cast<int16_t>(c.point));
        SimSetupRecord s;
        s.setPlayers(static_cast<int16_t>(c.players));
        EXPECT_EQ(SetRefusal(p, s), c.refusal);
    }
}

// Over sets drawn at random, the refusal says what applying the runs shows: a set of two runs or
// more is taken exactly when every run, applied to the records, leaves each varied field within
// what the Setup page holds for that run's decks and players.
TEST(MultiSimExpansion, SetRefusalAgreesWithTheAppliedRuns)
{
    std::mt19937 gen(120);
    const int codes[] = {kPlayers, kShufflePoint, kRoundsPerShoe, kMinBet, kMaxBet, kMaxSpread, kPlayErrors, kBetErrors, kDAS};
    int refused = 0, taken = 0;
    for (int n = 0; n < 400; ++n) {
        SimParamRecord p;
        // Two rules of their own (a rule in two slots is played as the later one), of at most 31
        // values each.
        const size_t first = gen() % std::size(codes), second = (first + 1 + gen() % (std::size(codes) - 1)) % std::size(codes);
        for (int r = 0; r < 2; ++r) {
            const int from = static_cast<int>(gen() % 120) - 10;
            WriteSlot(p, r, {codes[r == 0 ? first : second], from, from + static_cast<int>(gen() % 300), 10 + static_cast<int>(gen() % 90)});
        }
        const int decks = 1 + static_cast<int>(gen() % 8);
        p.setDecks(static_cast<uint8_t>(decks));
        // The configuration's own burn cards, which every run deals below its shuffle point, at a
        // single or a multi-seat table.
        const int burn = static_cast<int>(gen() % 200);
        p.setBurnCards(static_cast<int16_t>(burn));
        p.setSimType(static_cast<int16_t>(gen() % 2));
        SimSetupRecord s;
        s.setPlayers(static_cast<int16_t>(1 + gen() % 7));
        bool outside = false;
        // A single run is no set: its slots are never applied.
        const int runs = MultiSimCount(p);
        for (int k = 1; runs > 1 && k <= runs; ++k) {
            SimParamRecord run = p;
            SimSetupRecord seats = s;
            ApplyRun(run, seats, k);
            const int players = seats.Players();
            // Below the shuffle point the run deals to.
            const int runBurn = burn < run.i16(1148) || run.i16(1148) <= 0 || run.i16(1401) >= 1 ? burn : run.i16(1148) - 1;
            EXPECT_EQ(BurnCardsOfRun(run), runBurn);
            auto within = [&](int v, int lo, int hi) { outside = outside || v < lo || v > hi; };
            for (int r = 0; r < 2; ++r)
                switch (ReadSlot(p, r).code) {
                case kPlayers:
                    within(players, 1, 7);
                    within(runBurn, 0, std::max(52 * decks - 6 * ((p.SimType() == 1 ? std::clamp(players, 1, 7) : 2) + 1), 0));
                    break;
                case kShufflePoint:
                    within(run.i16(1148), 0, 52 * decks - 1);
                    within(runBurn, 0, 52 * decks - run.i16(1148));
                    break;
                case kRoundsPerShoe:
                    within(run.i16(1401), 0, static_cast<int>((52.0 * decks - 1) / (2.8 * (std::clamp(players, 1, 7) + 1))));
                    break;
                case kMinBet: within(run.i16(1352), 0, 32767); break;
                case kMaxBet: within(run.i16(1350), 1, 50); break;
                case kMaxSpread: within(run.i16(1354), 0, 32767); break;
                case kPlayErrors: within(run.PlayErrorsPerHour(6), 0, 32767); break;
                case kBetErrors: within(run.BetErrorsPerHour(6), 0, 32767); break;
                default: break;
                }
        }
        const std::string refusal = SetRefusal(p, s);
        EXPECT_EQ(!refusal.empty(), outside) << refusal;
        (outside ? refused : taken) += 1;
    }
    EXPECT_GT(refused, 20);
    EXPECT_GT(taken, 20);
}

// ---- Comparison rows ----

struct RowsFixture {
    std::unique_ptr<ResultSet> r = std::make_unique<ResultSet>();
    SimParamRecord p;
    SimSetupRecord s;

    RowsFixture()
    {
        r->Result004 = 1'000'000; // rounds
        r->Result003 = 10'000;    // hours
        r->Result122 = 20'000;    // shoes
        p.setHandsPerHour(100);
        p.setUnitSize(0, 5);
        s.setConfigName("Six Decks");
        s.setTitle("Players=1, DAS");
        s.setPlayStratName(0, "Basic");
        s.setBetStratName(0, "Flat");
    }
    // A seat of 1,000,000 rounds: 990,000 played, 1,000,000 hands, +5,000 units on 1,100,000
    // units bet (1,000,000 initial), variance 1.3 units squared per round played.
    void WinningSeat(int i)
    {
        r->Result006(i) = 600'000;
        r->Result007(i) = 300'000;
        r->Result008(i) = 100'000;
        r->Result009(i) = 10'000;
        r->Result011(i) = 50'000;
        r->Result024(i) = 11'000'000;
        r->Result135(i) = 10'000'000;
        r->Result134(i) = 990'000;
        r->Result088(i) = 1.3 * 990'000 * 100;
    }
};

TEST(MultiSimRows, FiguresAgainstHandComputedValues)
{
    RowsFixture f;
    f.WinningSeat(0);
    TableModel g = ComparisonGrid();
    ASSERT_EQ(DoFill(g, 0, *f.r, f.p, f.s), 1);
    ASSERT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(1, 16), "N0");
    EXPECT_EQ(g.text(0, 14), "Performance");

    const SeatFigures x = FiguresOfSeat(*f.r, f.p, 0);
    // By hand: hands 1e6; win 5,000 units; 10,000 hours; unit $5.
    EXPECT_DOUBLE_EQ(x.hands, 1e6);
    EXPECT_NEAR(*x.tba, 5000.0 / 1'100'000 * 100, 1e-12);           // 0.4545 %
    EXPECT_NEAR(*x.iba, 0.5, 1e-12);                                 // 5,000 / 1,000,000
    EXPECT_NEAR(x.se, std::sqrt(1.25e6) * 100 / 1e6, 1e-12);         // 0.1118
    EXPECT_NEAR(*x.winRate, 5000.0 / 10'000 * 5, 1e-12);            // $2.50 an hour
    EXPECT_NEAR(*x.action, 1'100'000.0 / 10'000 * 5, 1e-9);         // $550 an hour
    const double sdHand = std::sqrt(1.3);
    EXPECT_NEAR(*x.sdHand, sdHand, 1e-12);
    EXPECT_NEAR(*x.sd100, sdHand * 10, 1e-9);
    EXPECT_NEAR(*x.sdHour, std::sqrt(1.3 * 100 * 0.99), 1e-9);      // 99 rounds played an hour
    EXPECT_NEAR(*x.sdShoe, std::sqrt(1.3 * 990'000 / 20'000), 1e-9);
    // Per round dealt: win 5,000 / 1,000,000 units, deviation sqrt(1.3 x 990,000 / 1,000,000);
    // N0 = (sd / win)^2 rounds, DI = 1000 win / sd.
    const double win = 5000.0 / 1'000'000;
    const double sdDealt = std::sqrt(1.3 * 0.99);
    EXPECT_NEAR(*x.n0, (sdDealt / win) * (sdDealt / win), 1e-3);   // 51,480 rounds
    EXPECT_NEAR(*x.di, 1000 * win / sdDealt, 1e-9);                 // 4.41
    EXPECT_NEAR(*x.score, (1000 * win / sdDealt) * (1000 * win / sdDealt), 1e-9);

    const char* want[kCompareCols] = {"1",      "1.00e6", "1.00e4", "99.0%", "$550.00", "$2.50", "5.00e3",
                                      "0.455",  "0.500",  "0.11",   "1.14",  "11.34",   "11.40", "8.02",
                                      "4.41",   "19.43",  "51,480", "Six Decks Players=1, DAS", "Basic", "Flat"};
    for (int c = 0; c < kCompareCols; ++c)
        EXPECT_EQ(g.text(2, c), want[c]) << "column " << c << " (" << g.text(1, c) << ")";
    EXPECT_FALSE(g.cell(2, 5).look.back.has_value()); // a winning seat keeps the grid's colours
}

TEST(MultiSimRows, EdgeCases)
{
    RowsFixture f;
    f.WinningSeat(0);
    // A losing seat: money cells in yellow on red, DI and SCORE 0.
    f.r->Result011(0) = -50'000;
    TableModel g = ComparisonGrid();
    DoFill(g, 0, *f.r, f.p, f.s);
    for (int c : {5, 6, 7, 8}) {
        EXPECT_EQ(g.cell(2, c).look.back, colour::Red) << c;
        EXPECT_EQ(g.cell(2, c).look.fore, colour::Yellow) << c;
    }
    EXPECT_EQ(g.text(2, 14), ".00");
    EXPECT_EQ(g.text(2, 15), ".00");
    EXPECT_EQ(g.text(2, 5), "-$2.50");
    EXPECT_EQ(g.text(2, 16), "51,480");

    // Hands decide the standard error: 400 hands "High", 10,000 hands 1.12, none empty.
    struct SeCase {
        double hands;
        const char* text;
    };
    for (const SeCase& c : {SeCase{400, "High"}, SeCase{10'000, "1.12"}, SeCase{2e7, ".025"}, SeCase{1e8, ".011"},
                            SeCase{0, ""}}) {
        RowsFixture h;
        h.r->Result006(0) = c.hands;
        TableModel t = ComparisonGrid();
        DoFill(t, 0, *h.r, h.p, h.s);
        EXPECT_EQ(t.text(2, 9), c.text) << c.hands;
        if (c.hands == 0) {
            EXPECT_EQ(t.text(2, 1), "0.00e0");
            for (int col = 10; col <= 16; ++col)
                EXPECT_EQ(t.text(2, col), "") << col;
        }
    }

    // Action above $9,999 an hour: a whole number with at least six digits.
    RowsFixture a;
    a.WinningSeat(0);
    a.p.setUnitSize(0, 100); // $11,000 an hour
    TableModel t = ComparisonGrid();
    DoFill(t, 0, *a.r, a.p, a.s);
    EXPECT_EQ(t.text(2, 4), "011,000");
    a.p.setUnitSize(0, 90); // $9,900 an hour
    DoFill(t, 0, *a.r, a.p, a.s);
    EXPECT_EQ(t.text(2, 4), "$9,900.00");
}

TEST(MultiSimRows, SeatsAndExtraHands)
{
    RowsFixture f;
    f.WinningSeat(0);
    f.WinningSeat(1);
    f.p.setPlayers(5);
    // A Standard run adds one row whatever the number of players.
    TableModel g = ComparisonGrid();
    EXPECT_EQ(DoFill(g, 0, *f.r, f.p, f.s), 1);
    // Multi-Tracking with 5 players adds 5 rows after the rows already there.
    f.p.setSimType(1);
    f.s.setSeatHands(0, 2);
    for (size_t i = 1; i < 7; ++i)
        f.s.setSeatHands(i, 1);
    std::array<bool, 7> extra{};
    EXPECT_EQ(DoFill(g, 1, *f.r, f.p, f.s, &extra), 5);
    EXPECT_EQ(g.rows(), 2 + 1 + 5);
    EXPECT_EQ(g.text(3, 0), "1");
    EXPECT_EQ(g.text(7, 0), "5");
    EXPECT_EQ(extra, (std::array<bool, 7>{false, true, false, false, false, false, false}));

    // The hands are by player, the markers by seat position: players of 1, 2 and 1 hands sit at
    // seats 0, 1-2 and 3, so the third player (row 3) is no one's further hand.
    f.p.setPlayers(3);
    f.s.setSeatHands(0, 1);
    f.s.setSeatHands(1, 2);
    f.s.setSeatHands(2, 1);
    EXPECT_EQ(DoFill(g, 0, *f.r, f.p, f.s, &extra), 3);
    EXPECT_EQ(extra, (std::array<bool, 7>{false, false, true, false, false, false, false}));
    f.p.setPlayers(5);

    // Hand counts the record should never hold: the walk stays inside the seven seats and ends.
    for (int16_t h : {0, -3, 9, 32767}) {
        for (size_t i = 0; i < 7; ++i)
            f.s.setSeatHands(i, h);
        std::array<bool, 7> e{};
        EXPECT_EQ(DoFill(g, 0, *f.r, f.p, f.s, &e), 5) << h;
        EXPECT_FALSE(e[0]) << h;
        for (size_t i = 1; i < 7; ++i)
            EXPECT_EQ(e[i], h > 0) << h << " seat " << i; // the first player takes every seat
    }
}

// A Multi-Tracking run of three players whose second plays two hands: the results hold one row
// per player, and every player row shows its own deviations and performance figures, in the
// statistics window's Summary as in the comparison grid, with the same figures.
TEST(MultiSimRows, EveryPlayerRowHasItsOwnFiguresInBothWindows)
{
    RowsFixture f;
    f.p.setSimType(1);
    f.p.setPlayers(3);
    f.s.setSeatHands(0, 1);
    f.s.setSeatHands(1, 2);
    f.s.setSeatHands(2, 1);
    for (int i = 0; i < 3; ++i) {
        f.WinningSeat(i);
        f.p.setUnitSize(static_cast<size_t>(i), 5);
    }
    f.r->Result011(1) = 80'000; // the two-hand player wins more
    f.r->Result088(2) = 1.1 * 990'000 * 100;

    TableModel compare = ComparisonGrid();
    ASSERT_EQ(DoFill(compare, 0, *f.r, f.p, f.s), 3);
    UserSettingsRecord settings;
    const StatsConfig config = StatsConfigFrom(f.p, f.s, settings);
    FormatLocale us = FormatLocale::EnglishUS();
    StatsFormatContext fmt{12000, 0, &us};
    const TableModel summary = BuildSummary(*f.r, config, SeatView::PerSeat, fmt);
    for (int player = 0; player < 3; ++player) {
        const int row = 2 + player; // the same row in both grids
        EXPECT_EQ(summary.text(row, 0), std::to_string(player + 1));
        EXPECT_EQ(compare.text(row, 0), std::to_string(player + 1));
        for (int c = 10; c <= 16; ++c) {
            EXPECT_FALSE(summary.text(row, c).empty()) << "Summary, player " << player + 1 << " column " << c;
            EXPECT_FALSE(compare.text(row, c).empty()) << "comparison, player " << player + 1 << " column " << c;
        }
        for (int c : {10, 12, 14, 15, 16}) // the columns both write in the same pattern
            EXPECT_EQ(summary.text(row, c), compare.text(row, c)) << "player " << player + 1 << " column " << c;
    }
    EXPECT_NE(summary.text(3, 16), summary.text(2, 16)); // each row its own N0
}

// Archived runs loaded one by one: each adds its rows; a run that cannot be unpacked ends the
// loading with its message and leaves the rows before it.
TEST(MultiSimRows, LoadFromTheArchive)
{
    const fs::path dir = test::TestFolder("kel-multisim-load-");
    UserSettingsRecord us;
    OpenRecordFile settingsFile;
    ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
    ASSERT_TRUE(settingsFile.write(1, us).ok());
    for (int run = 1; run <= 4; ++run) {
        RowsFixture f;
        f.WinningSeat(0);
        f.r->Result011(0) = 10'000.0 * run;
        f.s.setTitle("Run " + std::to_string(run));
        if (run == 2) { // a table of three players
            f.p.setSimType(1);
            f.p.setPlayers(3);
        }
        ASSERT_TRUE(ArchiveSim({dir, *f.r, f.s, f.p, 4}, us, settingsFile).ok());
    }
    std::ofstream(dir / "sl4.SZP", std::ios::trunc) << "not an archive";
    us.setExternalRun(-1);

    TableModel g = ComparisonGrid();
    const LoadOutcome out = DoMLoad(dir, {"Multi-Sims", "sl1.SZP", "sl2.SZP", "../sl3.SZP", "sl3.SZP", "sl4.SZP"}, us, g);
    EXPECT_EQ(out.runs, 3);
    EXPECT_EQ(out.rows, 5);
    EXPECT_EQ(out.error.rfind("Compression error: ", 0), 0u) << out.error;
    EXPECT_EQ(us.ExternalRun(), 0);
    ASSERT_EQ(g.rows(), 2 + 5);
    EXPECT_EQ(g.text(2, 17), "Six Decks Run 1");
    EXPECT_EQ(g.text(2, 6), "1.00e3");
    for (int r = 3; r <= 5; ++r)
        EXPECT_EQ(g.text(r, 17), "Six Decks Run 2");
    EXPECT_EQ(g.text(5, 0), "3");
    EXPECT_EQ(g.text(6, 17), "Six Decks Run 3");
    EXPECT_EQ(g.text(6, 6), "3.00e3");

    EXPECT_EQ(ArchivedRunKeys({"sl1.SZP", "sl1.szp", "Multi-Sims", "a/sl2.SZP", "sl2.SZP"}),
              (std::vector<std::string>{"sl1.SZP", "sl2.SZP"}));
    const std::string text = GridText(g);
    EXPECT_EQ(text.substr(0, text.find("\r\n")).find("\tHands\tHands\tHands\tDollars/Hour"), 0u);
    settingsFile.close();
    fs::remove_all(dir);
}

// ---- Windows ----

class MultiSimWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::App("multisim_tests");
        test::FreshProgramState(dialogs);
    }
    test::FakeDialogs dialogs;
    SetupLimits limits{{0, 311}, {0, 13}, {0, 60}, {0, 40}};
};

TEST_F(MultiSimWindows, RulesWindowEditsTheSlotsAndCounts)
{
    ProgramState& st = State();
    st.SimParam = WithSlots({});
    frmInc w(st, limits, false);
    EXPECT_EQ(w.SSPanel1->text(), "1");
    EXPECT_EQ(w.cmbR(0)->findText("Rounds/Shoe"), -1);
    EXPECT_GE(w.cmbR(0)->findText("Shuffle Point/Cards"), 0);
    EXPECT_FALSE(w.spA(0)->isVisibleTo(&w));

    // Players 1..7 by 2: four runs; DAS in another slot: eight.
    w.cmbR(0)->setCurrentText("Players");
    w.cmbR_Click(0);
    EXPECT_EQ(ReadSlot(st.SimParam, 0).code, kPlayers);
    EXPECT_TRUE(w.spA(0)->isVisibleTo(&w));
    EXPECT_EQ(w.spA(0)->maximum(), 7);
    EXPECT_EQ(w.spZ(0)->value(), 0); // the step the new slot holds, shown as it is
    w.spA(0)->setValue(1);
    w.spB(0)->setValue(7);
    w.spZ(0)->setValue(2);
    EXPECT_EQ((ReadSlot(st.SimParam, 0)), (Slot{kPlayers, 1, 7, 2}));
    EXPECT_EQ(w.SSPanel1->text(), "4");
    w.cmbR(1)->setCurrentText("DAS");
    w.cmbR_Click(1);
    EXPECT_EQ(w.SSPanel1->text(), "8");
    EXPECT_EQ(w.spZ(0)->minimum(), 1); // a step set is never below 1
    EXPECT_FALSE(w.spA(1)->isVisibleTo(&w));
    EXPECT_TRUE(dialogs.messages.empty());

    // The same rule in two ruleSlots: warned, both kept and counted.
    w.cmbR(2)->setCurrentText("DAS");
    w.cmbR_Click(2);
    EXPECT_EQ(dialogs.last(), kDuplicateRule);
    EXPECT_EQ(w.SSPanel1->text(), "16");

    // The shuffle point takes the set-up spinner's range; the maximum bet warns it is not applied.
    w.cmbR(3)->setCurrentText("Shuffle Point/Cards");
    w.cmbR_Click(3);
    EXPECT_EQ(w.spA(3)->maximum(), 311);
    EXPECT_EQ(w.spZ(3)->maximum(), 311);
    w.cmbR(3)->setCurrentText("Max Bet in Units");
    w.cmbR_Click(3);
    EXPECT_EQ(w.spA(3)->maximum(), 50);
    EXPECT_EQ(dialogs.last(), kMaxBetNotApplied);
}

TEST_F(MultiSimWindows, RulesWindowShowsStoredSlotsAndRefusesAStepOfZero)
{
    ProgramState& st = State();
    st.SimParam = WithSlots({{kShufflePoint, 52, 104, 26}, {kPlayers, 1, 7, 0}});
    frmInc w(st, limits, true); // fixed number of rounds: the list offers "Rounds/Shoe"
    EXPECT_GE(w.cmbR(2)->findText("Rounds/Shoe"), 0);
    EXPECT_EQ(w.cmbR(0)->currentText(), "Shuffle Point/Cards");
    EXPECT_EQ(w.spB(0)->value(), 104);
    // The stored step of 0 stays in the record until a spinner moves, and the set cannot run.
    EXPECT_EQ(ReadSlot(st.SimParam, 1).step, 0);
    EXPECT_EQ(w.SSPanel1->text(), "1");
    EXPECT_TRUE(w.lblProblem->isVisibleTo(&w));
    EXPECT_EQ(w.lblProblem->text(), "The MultiSim step of Players must be greater than 0.");
    // The window shows the step as stored, "by 0", and moving another spinner keeps it.
    EXPECT_EQ(w.spZ(1)->value(), 0);
    w.spB(1)->setValue(6);
    EXPECT_EQ(ReadSlot(st.SimParam, 1), (Slot{kPlayers, 1, 6, 0}));
    EXPECT_TRUE(w.lblProblem->isVisibleTo(&w));
    w.spZ(1)->setValue(1);
    EXPECT_EQ(ReadSlot(st.SimParam, 1).step, 1);
    EXPECT_EQ(w.SSPanel1->text(), QString::number(3 * 6));
    EXPECT_FALSE(w.lblProblem->isVisibleTo(&w));
}

// Stored values outside what a rule's spinners offer show as they are stored ("to 400" for
// Players, "by 0"), not as the spinner's nearest end or the value it held before; moving any
// spinner writes them back unchanged.
TEST_F(MultiSimWindows, RulesWindowShowsWhatIsStored)
{
    ProgramState& st = State();
    const std::vector<Slot> stored = {{kPlayers, 0, 400, 0}, {kShufflePoint, -5, 2000, 1500}, {kMaxBet, 60, 0, 70}};
    st.SimParam = WithSlots(stored);
    frmInc w(st, limits, false);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Slot& s = stored[static_cast<size_t>(i)];
        EXPECT_EQ(w.spA(i)->value(), s.from);
        EXPECT_EQ(w.spB(i)->value(), s.to);
        EXPECT_EQ(w.spZ(i)->value(), s.step);
    }
    w.spA(3)->setValue(5); // an OFF slot's spinner: all twelve values are written
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadSlot(st.SimParam, i), stored[static_cast<size_t>(i)]);
    // Choosing another rule brings the slot's spinners to that rule's limits, still showing what
    // the slot holds.
    w.cmbR(0)->setCurrentText("Bet Errors/Hour");
    w.cmbR_Click(0);
    EXPECT_EQ(w.spB(0)->maximum(), 400);
    EXPECT_EQ(w.spB(0)->value(), 400);
    EXPECT_EQ(w.spA(0)->maximum(), 40);
}

TEST_F(MultiSimWindows, ComparisonWindowLoadsRunsAndOffersTheSpreadsheet)
{
    ProgramState& st = State();
    const fs::path dir = test::TestFolder("kel-multisim-window-");
    ASSERT_TRUE(test::UseDataFolder(dir));
    for (int run = 1; run <= 2; ++run) {
        RowsFixture f;
        f.WinningSeat(0);
        f.s.setTitle(run == 1 ? "S17" : "H17");
        ASSERT_TRUE(ArchiveSim({dir, *f.r, f.s, f.p, 2}, st.UserSettings, st.SettingsFile).ok());
    }
    const fs::path resultsBefore = st.ResultsPath;
    st.Results->Result004 = 123;

    frmMulti w(st);
    EXPECT_FALSE(w.Tool("RaVavuvo")->isEnabled());
    EXPECT_EQ(w.Tool("RaVavuvo")->toolTip(), "The spreadsheet window is not available yet.");
    EXPECT_EQ(w.DoMLoad({"sl1.SZP", "sl2.SZP"}), 2);
    const TableModel& g = w.G2->table();
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.text(2, 17), "Six Decks S17");
    EXPECT_EQ(g.text(3, 17), "Six Decks H17");
    // The heading rows and the seat column are set in bold, as the grid draws them; the figures
    // are not.
    QAbstractItemModel* m = w.G2->model();
    for (int r = 0; r < 4; ++r)
        EXPECT_TRUE(m->index(r, 0).data(Qt::FontRole).value<QFont>().bold()) << "row " << r;
    EXPECT_TRUE(m->index(1, 6).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(2, 6).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m->index(3, 17).data(Qt::FontRole).value<QFont>().bold());
    // The program's own results and results path are untouched.
    EXPECT_EQ(st.ResultsPath, resultsBefore);
    EXPECT_EQ(st.Results->Result004, 123);

    w.ActiveBar1_ToolClick("Reports");
    EXPECT_EQ(dialogs.last(), "To print the data, click on RaVavuvo and use the RaVavuvo Print function.");

    // With the spreadsheet window in the program the grid goes to it as text.
    int opened = 0, pasted = 0;
    frmMulti::Hooks hooks;
    hooks.MainFrame = [&] { ++opened; };
    hooks.pasteIntoSheet = [&] { ++pasted; };
    frmMulti w2(st, hooks);
    EXPECT_TRUE(w2.Tool("RaVavuvo")->isEnabled());
    w2.DoMLoad({"sl2.SZP"});
    w2.ActiveBar1_ToolClick("RaVavuvo");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(pasted, 1);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), GridText(w2.G2->table()));

    // A run that cannot be unpacked is reported.
    w2.DoMLoad({"sl9.SZP"});
    EXPECT_EQ(dialogs.last().rfind("Compression error: ", 0), 0u) << dialogs.last();
    EXPECT_EQ(w2.G2->table().rows(), 2);
    st.SettingsFile.close();
    fs::remove_all(dir);
}

} // namespace
} // namespace kel::multisim
