// Every range that a start check or the check of a configuration at Open applies, at both of its
// edges: the value at each edge passes and the value one past it is refused, naming the setting and
// the value. Each check is driven through the function the program calls: the configuration's
// start checks (which Start Sim, a batch entry, Start Gen and Vantor It! share) on the shipped
// sample configuration with one strategy of seat 1 changed, and the check Open and New make of a
// configuration's files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "launchvalues.h"
#include "records/betstrategy.h"
#include "records/configfiles.h"
#include "records/inference.h"
#include "records/strategy.h"
#include "setup/pagelogic.h"
#include "setup/startrun.h"
#include "shuffle/trackset.h"
#include "tests/rangeedges.h"
#include "tests/shippedfolder.h"

namespace kel::setup::startedges {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSample = "Simple Sample Configuration";

template <typename Rec>
using Edges = ::kel::test::Edges<Rec>;
using ::kel::test::ExpectEdges;

int16_t I16(long long v) { return static_cast<int16_t>(v); }

// A data folder seeded with the shipped files and the sample configuration's records, which every
// start check passes as they ship (with a second player, so that a seat 1 that sits out some rounds
// still leaves a seat that plays every round).
class StartEdges : public ::kel::test::ShippedFolderTest {
protected:
    StartEdges() : ShippedFolderTest("kelvane-startedges-" + std::to_string(::getpid()) + "-") {}
    void SetUp() override
    {
        ShippedFolderTest::SetUp();
        const ConfigReadResult read = ReadConfigRecords(dir, kSample, *P, *S);
        ASSERT_TRUE(read.opened && read.paramRead && read.setupRead) << read.status.message();
        P->setPlayers(2);
        S->setPlayers(2);
        ASSERT_EQ(ConfigurationRefusal(dir, *P, *S), "");
    }

    // Seat 1 bets with a copy of the included "1-6 Spread" changed by `change`.
    template <typename Change>
    std::string BetRefusal(Change change)
    {
        auto rec = std::make_unique<BetStrategyRecord>();
        EXPECT_TRUE(ReadRecord(dir / "sambet30000.zr", 1, *rec).ok());
        EXPECT_EQ(rec->TablesConverted(), -1); // the tables are read as they stand
        change(*rec);
        EXPECT_TRUE(WriteRecord(dir / "sambet12.zr", 1, *rec).ok());
        S->setBetStrat(0, 12);
        S->setBetStratName(0, "Range Spread");
        return ConfigurationRefusal(dir, *P, *S);
    }

    // Seat 1 plays strategy n, a copy of the included "Complete High-Low" holding the value; the
    // file holds a second record, so that only the settings can be at fault.
    std::string PlayRefusal(int16_t n, void (*set)(StrategyRecord&, long long), long long v)
    {
        auto rec = std::make_unique<StrategyRecord>();
        EXPECT_TRUE(ReadRecord(dir / "RUZ31.dat", 1, *rec).ok());
        set(*rec, v);
        std::string bytes(rec->raw().begin(), rec->raw().end());
        bytes += std::string(StrategyRecord::kLength, '\0');
        EXPECT_TRUE(WriteFileAtomic(StrategyPath(dir, n), bytes).ok());
        S->setPlayStrat(0, n);
        S->setPlayStratName(0, "Range High-Low");
        return ConfigurationRefusal(dir, *P, *S);
    }

    const fs::path& dir = dir_;
    std::unique_ptr<SimParamRecord> P = std::make_unique<SimParamRecord>();
    std::unique_ptr<SimSetupRecord> S = std::make_unique<SimSetupRecord>();
};

// A multi-depth strategy of six components, each the included "Complete High-Low", whose lists of
// start cards and bankrolls end after the first: every switch plays whole files.
void MakeDepthStrategy(StrategyRecord& r, long long mode)
{
    r.setMultiDepth(-1);
    for (int k = 0; k < 6; ++k) {
        r.setDepthStrategies(k, 31);
        r.setDepthStartCards(k, k == 0 ? 1 : 9999);
        r.setDepthBankrolls(k, k == 0 ? 1 : 999999999);
    }
    r.setDepthSwitchMode(I16(mode));
}


TEST_F(StartEdges, PlayingStrategySettings)
{
    using R = StrategyRecord;
    const std::vector<Edges<R>> ranges = {
        // 0 "Half decks remaining" .. 3 "Quarter decks remaining".
        {"the true-count divisor", [](R& r, long long v) { r.setTrueCountDivisor(I16(v)); }, 0, 3},
        {"the deck split of the table sets", [](R& r, long long v) { r.setDeckSplit(I16(v)); }, 0, 1},
        {"the double-after-split table-set flag", [](R& r, long long v) { r.setTableSetFlags(0, I16(v)); }, -1, 1},
        {"the multiple-deck table-set flag", [](R& r, long long v) { r.setTableSetFlags(1, I16(v)); }, -1, 1},
        {"the soft-17 table-set flag", [](R& r, long long v) { r.setTableSetFlags(2, I16(v)); }, -1, 1},
        {"the no-hole-card table-set flag", [](R& r, long long v) { r.setTableSetFlags(3, I16(v)); }, -1, 1},
        {"the red/black flag", [](R& r, long long v) { r.setRedBlack(I16(v)); }, -1, 1},
        {"the half-point flag", [](R& r, long long v) { r.setHalfPoints(I16(v)); }, -1, 1},
        {"the multi-depth flag", [](R& r, long long v) { r.setMultiDepth(I16(v)); }, -1, 1},
        {"the extra-columns flag", [](R& r, long long v) { r.setHasRecord2(I16(v)); }, -1, 1},
        // Rows 1..100 of each composition-dependent kind.
        {"the number of composition-dependent entries of kind 1", [](R& r, long long v) { r.setCDCount(0, I16(v)); }, 0,
         100},
        {"the number of composition-dependent entries of kind 2", [](R& r, long long v) { r.setCDCount(1, I16(v)); }, 0,
         100},
        {"the number of composition-dependent entries of kind 3", [](R& r, long long v) { r.setCDCount(2, I16(v)); }, 0,
         100},
        {"the number of composition-dependent entries of kind 4", [](R& r, long long v) { r.setCDCount(3, I16(v)); }, 0,
         100},
    };
    ExpectEdges(ranges, [this](auto set, long long v) { return PlayRefusal(150, set, v); });

    // The switch of a multi-depth strategy's components: 0 start card, 1 bankroll, 2 cards.
    ExpectEdges(std::vector<Edges<R>>{{"the switch of the multi-depth components", MakeDepthStrategy, 0, 2}},
                [this](auto set, long long v) { return PlayRefusal(20001, set, v); });
}

TEST_F(StartEdges, InferenceMethod)
{
    // Read for seat 1 with the cards dealt face down: 0 Method A, 1 Method B, 2 Method AB.
    P->setFaceDown(1);
    S->setInferenceStrat(0, 120);
    S->setInferenceName(0, "Range Inference");
    auto refusal = [this](void (*set)(InferenceRecord&, long long), long long v) {
        InferenceRecord rec;
        EXPECT_TRUE(ReadRecord(dir / "USC30100.dat", 1, rec).ok());
        set(rec, v);
        EXPECT_TRUE(WriteRecord(dir / "USC120.dat", 1, rec).ok());
        return ConfigurationRefusal(dir, *P, *S);
    };
    ExpectEdges(std::vector<Edges<InferenceRecord>>{
                    {"the inference method", [](InferenceRecord& r, long long v) { r.setInferenceMethod(I16(v)); }, 0, 2}},
                refusal);
}

TEST_F(StartEdges, BettingStrategySettings)
{
    using R = BetStrategyRecord;
    const std::vector<Edges<R>> ranges = {
        // 0 "Off", 1 "Shuffle", 2 "Hand #", 3 "RC>=", 4 "TC>=" (and their "<=" twins to stop).
        {"the Start Play setting", [](R& r, long long v) { r.setStartPlayMode(I16(v)); r.setStartPlayValue(1); }, 0, 4},
        {"the Stop Play setting", [](R& r, long long v) { r.setStopPlayMode(I16(v)); r.setStopPlayValue(1); }, 0, 4},
        // A round number of the shoe 1..100, a count -40..40.
        {"the Start Play hand number", [](R& r, long long v) { r.setStartPlayMode(2); r.setStartPlayValue(I16(v)); }, 1,
         100},
        {"the Start Play count", [](R& r, long long v) { r.setStartPlayMode(3); r.setStartPlayValue(I16(v)); }, -40, 40},
        {"the Start Play count", [](R& r, long long v) { r.setStartPlayMode(4); r.setStartPlayValue(I16(v)); }, -40, 40},
        {"the Stop Play hand number", [](R& r, long long v) { r.setStopPlayMode(2); r.setStopPlayValue(I16(v)); }, 1,
         100},
        {"the Stop Play count", [](R& r, long long v) { r.setStopPlayMode(3); r.setStopPlayValue(I16(v)); }, -40, 40},
        {"the Stop Play count", [](R& r, long long v) { r.setStopPlayMode(4); r.setStopPlayValue(I16(v)); }, -40, 40},
        {"the \"Reset after shuffle\" setting", [](R& r, long long v) { r.setResetAfterShuffle(I16(v)); }, -1, 0},
        // The first round after a shuffle is one bet code: 1..7 hands (0 counts as 1) of at most
        // 200 units in all.
        {"the hands after a shuffle",
         [](R& r, long long v) { r.setResetAfterShuffle(-1); r.setShuffleBet(1); r.setShuffleHands(I16(v)); }, 0, 7},
        {"the units per hand after a shuffle",
         [](R& r, long long v) { r.setResetAfterShuffle(-1); r.setShuffleHands(1); r.setShuffleBet(I16(v)); }, 1, 200},
        {"the units per hand after a shuffle",
         [](R& r, long long v) { r.setResetAfterShuffle(-1); r.setShuffleHands(7); r.setShuffleBet(I16(v)); }, 1, 28},
        // "Won", "Lost", "Last Bet", "Last Hand Status" in elements 0..7.
        {"entry 1 of the last-hand table", [](R& r, long long v) { r.setLastHandTable(0, I16(v)); }, 0, 3},
        {"entry 8 of the last-hand table", [](R& r, long long v) { r.setLastHandTable(7, I16(v)); }, 0, 3},
        // Count levels -50..50: the offset is the lowest level plus 1; an older record keeps the
        // lowest level itself in the base.
        {"the count offset", [](R& r, long long v) { r.setCountOffset(I16(v)); }, -49, 51},
        {"the lowest count level", [](R& r, long long v) { r.setLevelBase(I16(v)); }, -50, 50},
        {"the highest count level", [](R& r, long long v) { r.setEndLevel(I16(v)); }, -50, 50},
        {"the multi-hand bet increment", [](R& r, long long v) { r.setMultiHandIncrement(I16(v)); }, -5, 5},
    };
    ExpectEdges(ranges, [this](auto set, long long v) { return BetRefusal([&](BetStrategyRecord& r) { set(r, v); }); });
}

// A multi-betting strategy whose one component is the included "1-6 Spread", switched by start card.
void MakeMultiBet(BetStrategyRecord& r)
{
    r.setMultiDepth(-1);
    r.setComponentSwitchKind(0);
    for (int k = 0; k < 6; ++k) {
        r.setComponentNo(k, k == 0 ? 30000 : 0);
        r.setComponentStartCard(k, k == 0 ? 1 : 0);
        r.setComponentBankroll(k, k == 0 ? 1 : 0);
    }
}

TEST_F(StartEdges, MultiBettingSettings)
{
    // The components numbered at both ends of the range are copies of the included strategy.
    for (const char* copy : {"sambet1.zr", "sambet32767.zr"})
        fs::copy_file(dir / "sambet30000.zr", dir / copy);
    using R = BetStrategyRecord;
    const std::vector<Edges<R>> ranges = {
        {"the multi-betting setting",
         [](R& r, long long v) { MakeMultiBet(r); r.setMultiDepth(I16(v)); }, -1, 0},
        {"the switch of the components", [](R& r, long long v) { MakeMultiBet(r); r.setComponentSwitchKind(I16(v)); },
         0, 1},
        // The first slot names a strategy; a later one may stay empty (0).
        {"the strategy number of component 1", [](R& r, long long v) { MakeMultiBet(r); r.setComponentNo(0, I16(v)); },
         1, 32767, true, false},
        {"the strategy number of component 6",
         [](R& r, long long v) { MakeMultiBet(r); r.setComponentNo(5, I16(v)); }, 0, 32767, true, false},
        // Start cards up to 9999, which closes the list; a bankroll of 0 reads as the closing one.
        {"the start card of component 1",
         [](R& r, long long v) { MakeMultiBet(r); r.setComponentStartCard(0, I16(v)); }, 0, 9999},
        {"the start card of component 6",
         [](R& r, long long v) { MakeMultiBet(r); r.setComponentStartCard(5, I16(v)); }, 0, 9999},
        {"the start bankroll of component 1",
         [](R& r, long long v) { MakeMultiBet(r); r.setComponentBankroll(0, static_cast<int32_t>(v)); }, 0, INT32_MAX,
         true, false},
        {"the start bankroll of component 6",
         [](R& r, long long v) { MakeMultiBet(r); r.setComponentBankroll(5, static_cast<int32_t>(v)); }, 0, INT32_MAX,
         true, false},
    };
    ExpectEdges(ranges, [this](auto set, long long v) { return BetRefusal([&](BetStrategyRecord& r) { set(r, v); }); });
}

// Rows 1..200 of both bet tables hold bet codes: (hands - 1) * 1000 + units, 1..7 hands of 1..200
// units and at most 200 units in all, or 0 for no entry. Row 0 is never read.
TEST_F(StartEdges, BetTableCodes)
{
    struct Case {
        int16_t code;
        bool passes;
    };
    const Case cases[] = {{0, true},     {1, true},      {200, true},   {201, false},  {-1, false},
                          {1000, false}, {1001, true},   {1100, true},  {1101, false}, {6028, true},
                          {6029, false}, {6001, true},   {7001, false}};
    struct Cell {
        const char* table;
        int row, column;
    };
    for (Cell cell : {Cell{"won", 1, 0}, Cell{"lost", 200, 21}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cell.table) + " table, row " + std::to_string(cell.row) + ": " +
                         std::to_string(c.code));
            const std::string no = BetRefusal([&](BetStrategyRecord& r) {
                if (std::string(cell.table) == "won")
                    r.setWonTable(cell.row, cell.column, c.code);
                else
                    r.setLostTable(cell.row, cell.column, c.code);
            });
            if (c.passes)
                EXPECT_EQ(no, "");
            else
                EXPECT_NE(no.find("the " + std::string(cell.table) + " table holds " + std::to_string(c.code) +
                                  " after a bet of " + std::to_string(cell.row) + " units"),
                          std::string::npos)
                    << no;
        }
    EXPECT_EQ(BetRefusal([](BetStrategyRecord& r) {
                  r.setWonTable(0, 3, -5);
                  r.setLostTable(0, 4, 9999);
              }),
              "");
}

// The amounts of an enabled custom rule that a run carries: a payoff of -100000..100000 (":10
// Variable" whole, "Fixed" in tenths) and a side bet's stake of 0..1000.0 bets, on the index
// generator, which plays custom bonuses.
TEST_F(StartEdges, CustomRuleAmounts)
{
    P->setSimType(3);
    ASSERT_EQ(ConfigurationRefusal(dir, *P, *S), "");
    using R = SimParamRecord;
    const std::vector<Edges<R>> ranges = {
        {"The :10 Variable payoff of Bonus 1",
         [](R& p, long long v) { p.setCustomRuleChecks(0, -1); p.setCustomVariablePay(0, static_cast<int32_t>(v)); },
         -100000, 100000},
        {"The Fixed payoff of Bonus 10",
         [](R& p, long long v) { p.setCustomRuleChecks(9, -1); p.setCustomFixedPay(9, static_cast<int32_t>(v)); },
         -100000, 100000, true, true, true},
        {"The :10 Variable payoff of SideBet 1",
         [](R& p, long long v) { p.setCustomRuleChecks(10, -1); p.setCustomVariablePay(10, static_cast<int32_t>(v)); },
         -100000, 100000},
        {"The Fixed payoff of SideBet 6",
         [](R& p, long long v) { p.setCustomRuleChecks(15, -1); p.setCustomFixedPay(15, static_cast<int32_t>(v)); },
         -100000, 100000, true, true, true},
        {"The side bet's Bet of SideBet 1",
         [](R& p, long long v) { p.setCustomRuleChecks(10, -1); p.setSideBetBet(10, static_cast<int32_t>(v)); }, 0,
         10000, true, true, true},
        {"The side bet's Bet of SideBet 6",
         [](R& p, long long v) { p.setCustomRuleChecks(15, -1); p.setSideBetBet(15, static_cast<int32_t>(v)); }, 0,
         10000, true, true, true},
    };
    const SimParamRecord base = *P;
    ExpectEdges(ranges, [this, &base](auto set, long long v) {
        *P = base;
        set(*P, v);
        return ConfigurationRefusal(dir, *P, *S);
    });
}

// The tracking player is one of the players who play a hand: with three of them, players 1 to 3.
TEST_F(StartEdges, TrackingPlayer)
{
    P->setSimType(kSimRealShuffle);
    P->setCutChoice(4); // "Use ST Setup >>>>>"
    TrackingToParam(TrackingRecord(), *P); // the set-up the tracking window makes of one never set
    SetTrackingDefaults(*P);
    P->setPlayers(3);
    for (size_t s = 0; s < 3; ++s)
        S->setSeatHands(s, 1);
    struct Case {
        int16_t code; // 10 per player from the first
        const char* refusal; // how the refusal begins; "" where the code passes
    };
    // Below the first player the code is out of the set-up's own range: the set-up is damaged.
    for (Case c : {Case{0, ""},
                   {20, ""},
                   {-10, "Shuffle tracking: the shuffle-tracking set-up of this configuration is damaged: The "
                         "tracking seat code is -10"},
                   {30, "The tracking player (Player 4) plays no hand"}}) {
        SCOPED_TRACE(c.code);
        P->setTrackSeat(c.code);
        const std::string no = TrackingSetupRefusal(*P, *S);
        EXPECT_EQ(no.rfind(c.refusal, 0), 0u) << no;
        EXPECT_EQ(no.empty(), *c.refusal == '\0') << no;
    }
}

// Open and New refuse a configuration whose records hold what no set-up page can: the ranges of the
// pages' own fields, with 0 (a record never saved) at the bottom of each.
TEST_F(StartEdges, ConfigurationAtOpen)
{
    using R = SimParamRecord;
    const std::vector<Edges<R>> param = {
        {"the simulator type", [](R& p, long long v) { p.setSimType(I16(v)); }, 0, 4},
        {"Decks", [](R& p, long long v) { p.setDecks(static_cast<uint8_t>(v)); }, 0, 8, false, true},
        {"Your Seat", [](R& p, long long v) { p.setYourSeat(I16(v)); }, 0, 7},
        {"Hands per Hour", [](R& p, long long v) { p.setHandsPerHour(I16(v)); }, 0, 32767, true, false},
        {"Shuffle Point/Cards", [](R& p, long long v) { p.setShufflePoint(I16(v)); }, 0, 32767, true, false},
    };
    const SimParamRecord baseParam = *P;
    auto check = [this](const SimParamRecord& p, const SimSetupRecord& s) {
        EXPECT_TRUE(WriteConfigRecords(dir, "Range Edges", p, s).ok());
        return CheckConfiguration(dir, "Range Edges").message();
    };
    ExpectEdges(param, [&](auto set, long long v) {
        SimParamRecord p = baseParam;
        set(p, v);
        return check(p, *S);
    });
    ExpectEdges(std::vector<Edges<SimSetupRecord>>{{"Total number of Players",
                                                    [](SimSetupRecord& s, long long v) { s.setPlayers(I16(v)); }, 0, 7}},
                [&](auto set, long long v) {
                    SimSetupRecord s = *S;
                    set(s, v);
                    return check(baseParam, s);
                });
}

// The launch of the set-up window on the sample configuration of `dir`, as Start Sim makes it.
struct SampleLaunch {
    std::unique_ptr<SimParamRecord> P = std::make_unique<SimParamRecord>();
    std::unique_ptr<SimSetupRecord> S = std::make_unique<SimSetupRecord>();
    std::unique_ptr<UserSettingsRecord> U = std::make_unique<UserSettingsRecord>();
    std::vector<std::string> messages;
    SetupForm form;
    PageLogic logic;
    test::LaunchValues values;
    LaunchState state{values.refs()};
    int shown = 0;
    RunStarter starter;

    explicit SampleLaunch(const fs::path& dir)
        : form(SetupContext{P.get(), S.get(), U.get(), dir, "Kelvane",
                            [this](const std::string& m) { messages.push_back(m); }}),
          logic(form), starter(form, state, Shows())
    {
        U->setSimName("Range Launch");
        EXPECT_TRUE(ReadConfigRecords(dir, kSample, *P, *S).opened);
        form.getcfg();
        form.ConfigOpen = -1;
    }
    LaunchHooks Shows()
    {
        LaunchHooks h;
        h.ShowSimWindow = [this] { ++shown; };
        return h;
    }
};

// "Shuffles before new decks" is stored as a 32-bit whole number: a text beyond it is refused.
TEST_F(StartEdges, ShufflesBeforeNewDecks)
{
    struct Case {
        const char* text;
        bool passes;
        int32_t stored;
    };
    const Case cases[] = {
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SampleLaunch l(dir);
        l.form.model().setText("TextShuf", c.text);
        EXPECT_EQ(l.starter.cmdsim_click(), c.passes) << l.starter.lastRefusal();
        EXPECT_EQ(l.shown, c.passes ? 1 : 0);
        if (c.passes)
            EXPECT_EQ(l.P->ShufflesBeforeNewDecks(), c.stored);
        else
            EXPECT_EQ(l.starter.lastRefusal(), "Shuffles before new decks is too large");
    }
}

} // namespace
} // namespace kel::setup::startedges
