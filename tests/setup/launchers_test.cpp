// The seat pages' strategy buttons and the small launchers of the set-up pages, over fake strategy
// windows: which seat fields an attach, a copy or a clear changes and which it leaves alone, the
// seat capacity of multi-hand betting strategies, the index presets and the floating-advantage
// sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "base/text1252.h"
#include "fixture.h"
#include "records/betstrategy.h"
#include "records/inference.h"
#include "records/strategyfile.h"
#include "setup/floatadv.h"
#include "setup/indexgrids.h"
#include "setup/launchers.h"
#include "setup/pagelogic.h"

using namespace kel;
using namespace kel::setup;
using namespace kel::setup::test;
namespace fs = std::filesystem;

namespace {

// Betting strategy files of the scratch folder: n < 30000 are the user's own, 30000 and up ship
// with the program (written here around the refusal of WriteBetStrategy).
void PutBet(const fs::path& dir, int n, const std::string& name, int hands)
{
    BetStrategyRecord rec;
    rec.setStratName(name);
    rec.setMaxHands(static_cast<int16_t>(hands));
    ASSERT_TRUE(WriteRecord(BetStrategyPath(dir, n), 1, rec).ok());
}

// The set-up form with its page logic and launchers over fake windows.
struct Seats {
    Env env;
    PageLogic logic;
    SetupModel& m;
    std::vector<std::string> questions;
    bool yes = true;
    // Playing strategies the fake loader knows: number -> name.
    std::map<int, std::string> strategies{{0, "Composite Basic"}, {30, "Basic High-Low"}, {75, "Basic KO"}};
    // The attach window's choice, and what it says about it.
    int16_t chosen = 30;
    PlayAnswer answer{"", 1, false};
    int which = 1;
    int whichAsked = 0;
    bool withWhich = true; // the choice window is in the program
    // The betting window: the number it writes into the seat (0 none), and what it hands back.
    int16_t betAttach = 0;
    BetAnswer betAnswer;
    std::vector<BetHandOver> betOpened;
    bool withFA = false; // the floating-advantage dialog joins the program
    // The strategy-table, multi-strategy and Modify Tables windows, and the strategy read last.
    std::vector<std::string> opened;
    int16_t readBack = -1;
    Launchers launchers;

    explicit Seats(const std::string& tag, int simType = 1, int players = 3)
        : env(tag), logic(env.form), m(env.form.model()), launchers(env.form, logic, [this] { return Ports(); })
    {
        MakeConfig({.seed = 11, .simType = simType, .players = players}, env.P, env.S);
        for (size_t s = 0; s < 7; ++s) {
            env.S.setI16(994, s, 30000);
            env.S.setI16(560, s, 75);
            env.S.setI16(1672, s, 0);
            env.S.setI16(2120, s, 0);
        }
        PutBet(env.dir, 30000, "1-6 Spread", 1);
        PutBet(env.dir, 30002, "Two Hands", 2);
        PutBet(env.dir, 100, "Mine Two", 2);
        PutBet(env.dir, 101, "Mine Three", 3);
        PutBet(env.dir, 102, "Mine Four", 4);
        env.form.ConfigOpen = -1;
        env.form.getcfg();
        launchers.RefreshAvailability();
    }

    LaunchPorts Ports()
    {
        LaunchPorts p;
        p.frmsystems = [this](const PlayHandOver&) {
            if (!answer.cancelled) // left without attaching, the window puts everything back
                env.U.setStratNo(chosen);
            return answer;
        };
        p.LoadStrategy = [this](const PlayHandOver*) {
            auto it = strategies.find(env.U.StratNo());
            if (it == strategies.end())
                return PlayLoad{false, "Strategy " + std::to_string(env.U.StratNo()) + " not found.", {}, false};
            return PlayLoad{true, {}, it->second, it->first == 30};
        };
        if (withWhich)
            p.frmWhich = [this](const std::string&, const std::string&) {
                ++whichAsked;
                return static_cast<int16_t>(which);
            };
        p.FRMSIMBET = [this](const BetHandOver& h) {
            betOpened.push_back(h);
            if (betAttach != 0)
                env.S.setI16(994, static_cast<size_t>(h.seat), betAttach);
            return betAnswer;
        };
        if (withFA)
            p.frmFA = [] {};
        p.frmtabhn = [this] { opened.push_back("frmtabhn " + std::to_string(env.U.StratNo())); };
        p.frmMultP = [this](int16_t edit) {
            opened.push_back("frmMultP " + std::to_string(edit));
            return int16_t{0};
        };
        p.frmmodify = [this](int16_t n) { opened.push_back("frmmodify " + std::to_string(n)); };
        p.ReadStrategy = [this](int16_t n) { readBack = n; };
        p.confirm = [this](const std::string&, const std::string& q) {
            questions.push_back(q);
            return yes;
        };
        return p;
    }

    void show(int page, const char* tabs, int seat)
    {
        m.userSelectTab("vtab1", page);
        m.userSelectTab(tabs, seat);
    }
    std::vector<std::string>& messages() { return env.messages; }
};

// One seat's fields of the seat record by offset, for "this seat did not change".
std::map<size_t, std::string> SeatBytes(const SimSetupRecord& S, int seat)
{
    std::map<size_t, std::string> out;
    const size_t s = static_cast<size_t>(seat);
    for (size_t off : {560, 1672, 2120, 994, 434, 420, 448, 462, 504, 1444, 1465, 1070, 1088, 2134, 2148, 2162,
                       546, 1555, 1569, 1583, 476, 2358})
        out[off] = std::to_string(S.i16(off, s));
    // Left out: the deck estimate (1400) and the side-count text (1700), each shown on two pages
    // whose seats can differ, so a store of one page writes the other page's seat.
    for (size_t off : {210, 0, 1910, 784, 574})
        out[off] = S.text(off + 30 * s, 30);
    for (size_t off : {1458, 1365, 1372})
        out[off] = std::string(1, S.ch(off + s));
    return out;
}

SimSetupRecord SeatFile(const Env& env)
{
    SimSetupRecord s;
    EXPECT_TRUE(ReadRecord(env.file(".cfa"), 1, s).ok());
    return s;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Seat capacity

TEST(SeatCapacity, MultiHandStrategiesFitTheVacantSeats)
{
    struct Case {
        int simType, tabs;
        std::vector<int16_t> hands;
        int seat, wanted;
        bool fits;
    } cases[] = {
        {1, 7, {1, 1, 1, 1, 1, 1, 1}, 2, 2, false}, // seven seats taken
        {4, 7, {1, 1, 1, 1, 1, 1, 1}, 2, 2, false},
        {0, 7, {1, 1, 1, 1, 1, 1, 1}, 2, 2, true},  // one seat simulated: no capacity rule
        {1, 7, {1, 1, 1, 1, 1, 1, 1}, 2, 1, true},
        {1, 3, {3, 1, 1, 1, 1, 1, 1}, 1, 3, true},  // 3 + 5 - 1 = 7
        {1, 3, {3, 1, 1, 1, 1, 1, 1}, 1, 4, false}, // 8
        {1, 3, {3, 1, 1, 4, 4, 4, 4}, 1, 3, true},  // seats beyond the tabs do not count
    };
    for (const Case& c : cases) {
        SimSetupRecord S;
        for (size_t s = 0; s < 7; ++s)
            S.setI16(1070, s, c.hands[s]);
        EXPECT_EQ(BetStrategyFits(S, c.simType, c.tabs, c.seat, c.wanted), c.fits)
            << "type " << c.simType << " tabs " << c.tabs << " seat " << c.seat << " hands " << c.wanted;
    }
}

// ---------------------------------------------------------------------------------------------
// Betting page

TEST(SeatAttach, BettingStrategyAttachedInTheWindowChangesOnlyThatSeat)
{
    struct Case {
        int simType, players, seat;
        int16_t strategy;
        bool accepted;
    } cases[] = {
        {1, 3, 1, 30002, true},  // a built-in two-hand strategy
        {1, 3, 2, 101, true},    // 3 + 3 - 1 = 5
        {1, 7, 2, 100, false},   // two hands while seven seats are taken
        {0, 7, 0, 100, true},    // the simulated player's seat
        {1, 3, 1, 555, false},   // no such file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("strategy " + std::to_string(c.strategy) + " type " + std::to_string(c.simType));
        Seats t("attbet", c.simType, c.players);
        t.show(kBettingPage, "vtab5", c.seat);
        // The files that exist keep their time unless they are written.
        const fs::path file = BetStrategyPath(t.env.dir, c.strategy);
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
        if (fs::exists(file))
            fs::last_write_time(file, old);
        std::vector<std::map<size_t, std::string>> others;
        for (int s = 0; s < 7; ++s)
            others.push_back(SeatBytes(t.env.S, s));
        t.betAttach = c.strategy;
        t.betAnswer = {c.strategy, false};
        t.messages().clear();
        t.m.raise("SSAttBet", -1);

        ASSERT_EQ(t.betOpened.size(), 1u);
        EXPECT_EQ(t.betOpened[0].seat, c.seat);
        EXPECT_EQ(t.betOpened[0].betStratNo, 30000);
        EXPECT_TRUE(t.betOpened[0].attach);
        EXPECT_EQ(t.whichAsked, 0); // attached in the window: nothing to choose
        const size_t s = static_cast<size_t>(c.seat);
        if (c.accepted) {
            EXPECT_TRUE(t.messages().empty()) << t.messages().front();
            BetStrategyRecord rec;
            ASSERT_TRUE(ReadBetStrategy(t.env.dir, c.strategy, rec).ok());
            EXPECT_EQ(t.env.S.i16(994, s), c.strategy);
            EXPECT_EQ(t.env.S.i16(1070, s), rec.MaxHands());
            EXPECT_EQ(RTrimField(t.env.S.text(784 + 30 * s, 30)), rec.StratName());
            EXPECT_EQ(t.m.text("pnlh"), std::to_string(rec.MaxHands()));
            // The user's own strategy goes back to its file; a built-in one never does.
            EXPECT_EQ(fs::last_write_time(file) != old, c.strategy < BetStrategyRecord::kFirstBuiltIn);
            // Both configuration files hold the seat.
            EXPECT_EQ(SeatFile(t.env).i16(994, s), c.strategy);
        } else {
            ASSERT_FALSE(t.messages().empty());
            if (fs::exists(file)) {
                EXPECT_EQ(t.messages().front(), kNoVacantSeats);
            }
            // Refused: the seat keeps the strategy it had, and its hands.
            EXPECT_EQ(SeatBytes(t.env.S, c.seat), others[s]);
            if (fs::exists(file)) {
                EXPECT_EQ(fs::last_write_time(file), old);
            }
        }
        for (int o = 0; o < 7; ++o)
            if (o != c.seat) {
                EXPECT_EQ(SeatBytes(t.env.S, o), others[static_cast<size_t>(o)]) << "seat " << o;
            }
    }
}

TEST(SeatAttach, StrategyMadeInTheWindowIsOfferedAgainstThePreviousOne)
{
    for (int answer : {0, 1}) {
        Seats t("which" + std::to_string(answer));
        t.show(kBettingPage, "vtab5", 1);
        // Created in the window, not attached there.
        t.betAnswer = {101, true};
        t.which = answer;
        t.m.raise("SSAttBet", -1);
        EXPECT_EQ(t.whichAsked, 1);
        EXPECT_EQ(t.env.S.i16(994, 1), answer == 1 ? 101 : 30000);
        EXPECT_EQ(t.env.S.i16(1070, 1), answer == 1 ? 3 : 1);
        EXPECT_EQ(t.m.text("pnlbbbased"), answer == 1 ? "Mine Three" : "1-6 Spread");
    }
    // Without the choice window the choice is asked as a question.
    for (bool yes : {false, true}) {
        Seats t("which-question");
        t.withWhich = false;
        t.m.userSelectTab("vtab1", kPlayingPage); // the ports are fetched again
        t.show(kBettingPage, "vtab5", 1);
        t.betAnswer = {101, true};
        t.yes = yes;
        t.m.raise("SSAttBet", -1);
        EXPECT_EQ(t.questions, std::vector<std::string>{"Use the new strategy \"Mine Three\" instead of \"Ramp 1-9\"?"});
        EXPECT_EQ(t.env.S.i16(994, 1), yes ? 101 : 30000);
    }
}

TEST(SeatAttach, DefineRefusedForCapacityKeepsThePreviousStrategyAndNames)
{
    Seats t("definebet", 1, 7);
    t.show(kBettingPage, "vtab5", 3);
    t.env.S.setText(574 + 30 * 3, 30, "second text");
    const std::map<size_t, std::string> before = SeatBytes(t.env.S, 3);

    // The window attaches a two-hand strategy into the seat itself: the seats do not have room.
    t.betAttach = 100;
    t.betAnswer = {100, false};
    t.m.raise("cmddefinebet", -1);
    EXPECT_EQ(t.messages(), std::vector<std::string>{kNoVacantSeatsDefine});
    EXPECT_EQ(t.env.S.i16(994, 3), 30000); // never strategy 0, never one that does not fit
    EXPECT_EQ(SeatBytes(t.env.S, 3), before);

    // Handed back without attaching: refused by the attach itself, same outcome.
    t.messages().clear();
    t.betAttach = 0;
    t.betAnswer = {102, true};
    t.m.raise("cmddefinebet", -1);
    EXPECT_EQ(t.messages(), std::vector<std::string>{kNoVacantSeats});
    EXPECT_EQ(SeatBytes(t.env.S, 3), before);
}

TEST(SeatAttach, DefinedBuiltInStrategyIsAttachedButItsFileNeverWritten)
{
    Seats t("definebet-builtin");
    t.show(kBettingPage, "vtab5", 0);
    const fs::path file = BetStrategyPath(t.env.dir, 30002);
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(file, old);
    t.betAttach = 30002;
    t.betAnswer = {30002, false};
    t.m.raise("cmddefinebet", -1);
    EXPECT_TRUE(t.messages().empty()) << t.messages().front();
    EXPECT_EQ(t.env.S.i16(994, 0), 30002);
    EXPECT_EQ(t.env.S.i16(1070, 0), 2);
    EXPECT_EQ(t.m.text("pnlh"), "2");
    EXPECT_EQ(fs::last_write_time(file), old);
}

TEST(SeatAttach, IncludedBettingStrategiesAreDisplayedButNotModified)
{
    Seats t("cmd3d3");
    t.show(kBettingPage, "vtab5", 0);
    t.m.raise("Command3D3", 0);
    EXPECT_EQ(t.messages(), std::vector<std::string>{kIncludedBetStrategy});
    EXPECT_TRUE(t.betOpened.empty());
    t.m.raise("Command3D3", 1);
    ASSERT_EQ(t.betOpened.size(), 1u);
    EXPECT_TRUE(t.betOpened[0].displayOnly);
    EXPECT_EQ(t.betOpened[0].betStratNo, 30000);
}

// ---------------------------------------------------------------------------------------------
// Playing page

TEST(SeatAttach, PlayingStrategyGoesToTheSeatShownOnly)
{
    Seats t("cmdsys");
    t.show(kPlayingPage, "vtab3", 1);
    t.env.U.SetFlag(0, -1);
    t.env.U.SetFlag(6, 0);
    t.env.U.SetFlag(23, -1);
    std::vector<std::map<size_t, std::string>> before;
    for (int s = 0; s < 7; ++s)
        before.push_back(SeatBytes(t.env.S, s));
    t.chosen = 30;
    t.answer = {"Basic High-Low", 1, false};
    t.m.raise("cmdsys", -1);

    EXPECT_TRUE(t.messages().empty()) << t.messages().front();
    const SimSetupRecord& S = t.env.S;
    EXPECT_EQ(S.i16(560, 1), 30);
    EXPECT_EQ(RTrimField(S.text(210 + 30, 30)), "Basic High-Low");
    EXPECT_EQ(t.m.text("pnlbased"), "Basic High-Low");
    EXPECT_EQ(S.i16(1465, 1), 1);
    EXPECT_EQ(S.ch(1458 + 1), 'Y');
    EXPECT_EQ(S.ch(1365 + 1), 'Y'); // half points
    EXPECT_EQ(S.i16(420, 1), -1);
    EXPECT_EQ(S.i16(448, 1), 0);
    EXPECT_EQ(S.i16(462, 1), -1);
    EXPECT_EQ(SeatFile(t.env).i16(560, 1), 30);
    for (int o = 0; o < 7; ++o)
        if (o != 1) {
            EXPECT_EQ(SeatBytes(S, o), before[static_cast<size_t>(o)]) << "seat " << o;
        }
}

TEST(SeatAttach, PlayingStrategyThatCannotBeLoadedLeavesTheSeat)
{
    Seats t("cmdsys-missing");
    t.show(kPlayingPage, "vtab3", 2);
    const std::map<size_t, std::string> before = SeatBytes(t.env.S, 2);
    t.chosen = 555;
    t.m.raise("cmdsys", -1);
    EXPECT_EQ(t.messages(), std::vector<std::string>{"Strategy 555 not found."});
    EXPECT_EQ(SeatBytes(t.env.S, 2), before);
    EXPECT_EQ(t.env.U.StratNo(), 75);

    // A strategy defined in the window and then refused in the choice keeps the old one too.
    t.messages().clear();
    t.chosen = 30;
    t.answer = {"Basic High-Low", 0, true};
    t.which = 0;
    t.m.raise("cmdsys", -1);
    EXPECT_EQ(t.whichAsked, 1);
    EXPECT_EQ(t.env.S.i16(560, 2), 75);
    EXPECT_EQ(t.m.text("pnlbased"), "Basic KO");
}

// The attach window left by Escape or its close box: whatever the window or the settings hold, no
// seat, panel or file changes (the primary, side-count and inference strategies alike).
TEST(SeatAttach, PlayingWindowLeftWithoutAttachingLeavesEverySeat)
{
    for (const char* button : {"cmdsys", "cmdSC", "cmdInf"}) {
        Seats t(std::string("cancel-") + button);
        t.show(kPlayingPage, "vtab3", 1);
        // The game's rules differ from the seat's stored ones: storing them would change the seat.
        t.env.U.SetFlag(0, t.env.S.i16(420, 1) ? 0 : -1);
        t.env.U.SetFlag(6, t.env.S.i16(448, 1) ? 0 : -1);
        const SimSetupRecord before = t.env.S;
        const SimSetupRecord stored = SeatFile(t.env);
        const std::string panel = t.m.text("pnlbased");
        t.chosen = 30;
        t.answer = {"Basic High-Low", 2, false, true};
        t.m.raise(button, -1);
        EXPECT_TRUE(t.messages().empty()) << button;
        EXPECT_TRUE(t.env.S == before) << button;
        EXPECT_TRUE(SeatFile(t.env) == stored) << button;
        EXPECT_EQ(t.m.text("pnlbased"), panel) << button;
    }
}

TEST(SeatAttach, DisplayTablesOpensTheMultiStrategyWindowOnlyForMultiDepthStrategies)
{
    struct Case {
        int16_t strategy;
        const char* opened;
    } cases[] = {{30113, "frmtabhn 30113"}, {20000, "frmtabhn 20000"}, {20001, "frmMultP 20001"}, {75, "frmtabhn 75"}};
    for (const Case& c : cases) {
        Seats t("cmddt");
        t.strategies[20000] = "Twenty";
        t.strategies[30113] = "Shipped";
        t.show(kPlayingPage, "vtab3", 1);
        t.env.S.setI16(560, 1, c.strategy);
        t.m.raise("cmddt", -1);
        EXPECT_EQ(t.opened, std::vector<std::string>{c.opened}) << c.strategy;
    }
}

TEST(Launchers, ShowFindsTheStrategyByNameAndGoesBackToSeatOnes)
{
    Seats t("show");
    StrategyRecord rec;
    rec.setStrategyName("My Count");
    ASSERT_TRUE(WriteRecord(StrategyPath(t.env.dir, 140), 1, rec).ok());
    t.strategies[140] = "My Count";
    t.env.S.setI16(560, 0, 30);

    t.m.setText("Text3", "  My Count ");
    t.m.raise("SSShow", -1);
    EXPECT_EQ(t.opened, std::vector<std::string>{"frmmodify 140"});
    EXPECT_EQ(t.env.U.StratNo(), 30);
    EXPECT_EQ(t.readBack, 30);
    EXPECT_TRUE(t.messages().empty());

    t.m.setText("Text3", "Nobody");
    t.m.raise("SSShow", -1);
    EXPECT_EQ(t.messages(), std::vector<std::string>{"Strategy Nobody not found."});
    EXPECT_EQ(t.opened.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Copy and clear

TEST(SeatCopy, RefusedOffTheMultiSeatSimulatorsOnEveryPage)
{
    for (int page : {kPlayingPage, kBettingPage, kTcCalcPage}) {
        Seats t("copy-type0", 0);
        t.m.userSelectTab("vtab1", page);
        const SimSetupRecord S = t.env.S;
        t.m.raise("cmdCopy", 1);
        EXPECT_EQ(t.messages(), std::vector<std::string>{kCopyMultiSeatOnly});
        EXPECT_TRUE(t.questions.empty());
        EXPECT_TRUE(t.env.S == S);
    }
}

TEST(SeatCopy, PlayingCopyGivesEverySeatTheShownStrategyButKeepsTheirOwnDeckAndCounts)
{
    Seats t("copy-play", 1, 5);
    t.show(kPlayingPage, "vtab3", 1);
    t.chosen = 30;
    t.answer = {"Basic High-Low", 2, false};
    t.m.raise("cmdsys", -1);
    for (size_t s = 0; s < 7; ++s) {
        t.env.S.setI16(434, s, s % 2 ? -1 : 0);
        t.env.S.setI16(1672, s, static_cast<int16_t>(200 + s));
        t.env.S.setI16(2120, s, static_cast<int16_t>(300 + s));
        t.env.S.setText(1910 + 30 * s, 30, "Inference " + std::to_string(s));
    }

    t.yes = false;
    const SimSetupRecord unchanged = t.env.S;
    t.m.raise("cmdCopy", 3);
    EXPECT_EQ(t.questions, std::vector<std::string>{"Are you sure you want to copy this Playing Strategy to all seats?"});
    EXPECT_TRUE(t.env.S == unchanged);

    t.yes = true;
    t.m.raise("cmdCopy", 3);
    const SimSetupRecord& S = t.env.S;
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("seat " + std::to_string(i));
        EXPECT_EQ(S.i16(560, i), 30);
        EXPECT_EQ(RTrimField(S.text(210 + 30 * i, 30)), "Basic High-Low");
        EXPECT_EQ(S.i16(1465, i), 2);
        for (size_t off : {462, 448, 420, 546, 504, 1444})
            EXPECT_EQ(S.i16(off, i), S.i16(off, 1)) << off;
        EXPECT_EQ(S.ch(1365 + i), 'Y');
        // Each seat keeps its own deck class, side count and inference tables.
        EXPECT_EQ(S.i16(434, i), i % 2 ? -1 : 0);
        EXPECT_EQ(S.i16(1672, i), static_cast<int16_t>(200 + i));
        EXPECT_EQ(S.i16(2120, i), static_cast<int16_t>(300 + i));
        EXPECT_EQ(RTrimField(S.text(1910 + 30 * i, 30)), "Inference " + std::to_string(i));
    }
    // The seat file is written at once.
    EXPECT_TRUE(SeatFile(t.env) == S);
}

TEST(SeatCopy, BettingCopyCountsThePlayersItSeats)
{
    struct Case {
        int players;
        int16_t strategy; // attached to seat 0 first
        int outSeats;     // seats whose code takes them out of the count
        bool accepted;
        int playersAfter;
    } cases[] = {
        {5, 30002, 0, false, 5}, // 5 x 2 > 7
        {4, 30000, 0, true, 4},
        {5, 30000, 1, true, 4},  // one seat out: four players stay
        {3, 30002, 0, true, 3},  // 3 x 2 = 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("players " + std::to_string(c.players) + " strategy " + std::to_string(c.strategy));
        Seats t("copy-bet", 1, c.players);
        t.m.setSpin(82, 1); // the user in the first seat, which no change of the player count moves
        for (size_t k = 0; k < 7; ++k)
            t.env.P.setByte(1110 + k, static_cast<int>(k) == 2 && c.outSeats > 0 ? 4 : 0);
        t.show(kBettingPage, "vtab5", 0);
        t.betAttach = c.strategy;
        t.betAnswer = {c.strategy, false};
        t.m.raise("SSAttBet", -1);
        ASSERT_EQ(t.env.S.i16(994, 0), c.strategy);
        t.env.S.setI16(2190 + 2 * (0 + 7 * 3), 5); // a side-count tag of seat 0
        t.messages().clear();
        const SimSetupRecord before = t.env.S;

        t.m.raise("cmdCopy", 1);
        if (!c.accepted) {
            EXPECT_EQ(t.messages(), std::vector<std::string>{kCopyTooManySeats});
            EXPECT_TRUE(t.questions.empty());
            EXPECT_TRUE(t.env.S == before);
            continue;
        }
        EXPECT_TRUE(t.messages().empty()) << t.messages().front();
        EXPECT_EQ(t.questions, std::vector<std::string>{"Are you sure you want to copy this Betting Strategy to all seats?"});
        EXPECT_EQ(t.m.spin(9), c.playersAfter);
        EXPECT_EQ(t.m.tabCount("vtab5"), c.playersAfter);
        const SimSetupRecord& S = t.env.S;
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_EQ(S.i16(994, i), c.strategy) << i;
            EXPECT_EQ(S.i16(1070, i), c.strategy == 30002 ? 2 : 1) << i;
            EXPECT_EQ(S.i16(2190 + 2 * (i + 7 * 3)), 5) << i;
            EXPECT_EQ(RTrimField(S.text(784 + 30 * i, 30)), c.strategy == 30002 ? "Two Hands" : "1-6 Spread") << i;
        }
        EXPECT_EQ(SeatFile(t.env).i16(994, 6), c.strategy);
    }
}

TEST(SeatCopy, TcCopyLeavesTheDivisionWhereThePlayingSeatLocksIt)
{
    for (int16_t lock : {int16_t{0}, int16_t{-1}}) {
        Seats t("copy-tc", 1, 4);
        t.show(kPlayingPage, "vtab3", 2);
        t.env.S.setI16(1479, 2, lock);
        t.show(kTcCalcPage, "VTab9", 0);
        ASSERT_EQ(t.env.form.PlaySeat, 2);
        std::vector<int16_t> division;
        for (size_t i = 0; i < 7; ++i)
            division.push_back(t.env.S.i16(546, i));
        t.m.select("opttcd", 2);
        t.m.setSpin(8, 30);
        t.env.P.setF32(6299 + 4 * (7 * 5 + 0), 2.5f);
        t.m.raise("cmdCopy", 2);
        for (size_t i = 0; i < 7; ++i) {
            SCOPED_TRACE("lock " + std::to_string(lock) + " seat " + std::to_string(i));
            EXPECT_EQ(t.env.S.i16(546, i), lock == -1 ? division[i] : 2);
            EXPECT_EQ(t.env.S.i16(1569, i), 30);
            EXPECT_EQ(t.env.P.f32(6299 + 4 * (7 * 5 + i)), 2.5f);
        }
    }
}

TEST(SeatCopy, ClearEmptiesOneSeatOnly)
{
    struct Case {
        int index, page;
        const char* tabs;
    } cases[] = {{0, kPlayingPage, "vtab3"}, {1, kPlayingPage, "vtab3"}, {2, kBettingPage, "vtab5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cmdClear(" + std::to_string(c.index) + ")");
        Seats t("clear", 1, 5);
        for (size_t s = 0; s < 7; ++s) {
            t.env.S.setI16(1672, s, 40);
            t.env.S.setText(0 + 30 * s, 30, "Side");
            t.env.S.setI16(2120, s, 7);
            t.env.S.setText(1910 + 30 * s, 30, "Inference");
            for (size_t card = 1; card <= 10; ++card)
                t.env.S.setI16(2190 + 2 * (s + 7 * card), 1);
            t.env.S.setI16(2358, s, 3);
        }
        t.show(c.page, c.tabs, 3);
        std::vector<std::map<size_t, std::string>> before;
        for (int s = 0; s < 7; ++s)
            before.push_back(SeatBytes(t.env.S, s));
        t.m.raise("cmdClear", c.index);
        const SimSetupRecord& S = t.env.S;
        if (c.index == 0) {
            EXPECT_EQ(S.i16(1672, 3), 0);
            EXPECT_EQ(RTrimField(S.text(90, 30)), "");
            EXPECT_EQ(t.m.text("pnlSC"), "");
        } else if (c.index == 1) {
            EXPECT_EQ(S.i16(2120, 3), 0);
            EXPECT_EQ(RTrimField(S.text(1910 + 90, 30)), "");
            EXPECT_EQ(t.m.text("pnlInf"), "");
        } else {
            for (size_t card = 1; card <= 10; ++card)
                EXPECT_EQ(S.i16(2190 + 2 * (3 + 7 * card)), 0);
            EXPECT_EQ(S.i16(2358, 3), 0);
            EXPECT_EQ(t.m.text("pnlSCB"), "");
        }
        for (int o = 0; o < 7; ++o)
            if (o != 3) {
                EXPECT_EQ(SeatBytes(S, o), before[static_cast<size_t>(o)]) << "seat " << o;
            }
        // Saved at once, both files.
        EXPECT_TRUE(SeatFile(t.env) == S);
        EXPECT_TRUE(fs::exists(t.env.file(".zra")));
    }
}

// ---------------------------------------------------------------------------------------------
// Launchers

TEST(Launchers, WindowsNotInTheProgramAreOfferedDisabledWithAReason)
{
    Seats t("avail");
    // The fake ports have the attach window and the betting window, nothing else.
    EXPECT_TRUE(t.m.enabled("cmdsys"));
    EXPECT_TRUE(t.m.enabled("SSAttBet"));
    EXPECT_TRUE(t.m.get("SSAttBet").toolTip.empty());
    EXPECT_TRUE(t.m.enabled("SSCommand6", 1));
    for (const auto& [name, index] : std::vector<std::pair<const char*, int>>{
             {"cmdMultB", -1}, {"cmdSCB", -1}, {"cmdCustTC", -1}, {"SSBonus", -1}, {"SSCommand1", -1},
             {"SSCommand3", -1}, {"SSCommand5", -1}, {"SSSTSetup", -1}, {"cmdFA", -1}}) {
        EXPECT_FALSE(t.m.enabled(name, index)) << name;
        EXPECT_NE(t.m.get(name, index).toolTip.find("is not available yet"), std::string::npos) << name;
    }
    // A window that joins later is offered from the next page change on.
    t.withFA = true;
    EXPECT_FALSE(t.m.enabled("cmdFA"));
    t.m.userSelectTab("vtab1", kRulesPage);
    EXPECT_TRUE(t.m.enabled("cmdFA"));
    EXPECT_TRUE(t.m.get("cmdFA").toolTip.empty());
}

TEST(Launchers, HeatAndHoleCardSlotsTakeTheChosenStrategyAndGiveTheNumberBack)
{
    Seats t("heat");
    t.env.U.setStratNo(75);
    t.env.P.setHeatStrat(2, 0);
    t.env.P.setI16(8881, 1, 0);
    t.chosen = 30;
    t.m.raise("SSCommand6", 2);
    EXPECT_EQ(t.env.P.HeatStrat(2), 30);
    EXPECT_EQ(RTrimField(t.env.P.HeatStratName(2)), "Basic High-Low");
    EXPECT_EQ(t.m.text("SSPanel10", 2), "Basic High-Low");
    EXPECT_EQ(t.env.U.StratNo(), 75);
    t.m.raise("cmdHC", 1);
    EXPECT_EQ(t.env.P.i16(8881, 1), 30);
    EXPECT_EQ(RTrimField(t.env.P.text(8885 + 42, 42)), "Basic High-Low");
    EXPECT_EQ(t.env.U.StratNo(), 75);

    // A heat betting slot changes only through the window: closed without attaching, it stays.
    t.env.P.setHeatStrat(1, 30000);
    t.m.raise("SSCommand6", 1);
    ASSERT_EQ(t.betOpened.size(), 1u);
    EXPECT_EQ(t.betOpened[0].heatSlot, 1);
    EXPECT_EQ(t.betOpened[0].betStratNo, 30000);
    EXPECT_EQ(t.env.P.HeatStrat(1), 30000);
}

TEST(Launchers, ShuffleButtonsNeedTheRealShuffleSimulator)
{
    Seats t("shuffle", 1);
    bool opened = false;
    t.launchers.ports().frmstd = [&] { opened = true; };
    t.m.raise("SSCommand3", -1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(t.messages(), std::vector<std::string>{kRealShuffleOnly});
}

// ---------------------------------------------------------------------------------------------
// Indexes page

namespace {

// The preset's chosen cells as "kind:hand v dealer", read back from the record through the grid
// labels, so the sets compare with the published lists.
std::set<std::string> Chosen(const SimParamRecord& P)
{
    std::set<std::string> out;
    for (int kind = 1; kind <= 6; ++kind) {
        const IndexTableLayout& l = IndexLayout(kind, false);
        for (int r = 1; r <= 10; ++r)
            for (int c = 1; c <= 10; ++c)
                if (P.byte(IndexSelectionOffset(false, kind, r, c)) == 255) {
                    const std::string hand =
                        r <= static_cast<int>(l.labels.size()) ? std::string(l.labels[r - 1]) : "row" + std::to_string(r);
                    out.insert(std::string(IndexTableName(kind)) + ":" + hand + " v " +
                               std::string(IndexGridHeader(false, c)));
                }
    }
    return out;
}

const std::set<std::string> kIllustrious18 = {
    // The eighteenth play of the published list is insurance, which has no cell in these tables.
    "Hard H/S:16 v 9", "Hard H/S:16 v X", "Hard H/S:15 v X", "Hard H/S:13 v 2", "Hard H/S:13 v 3",
    "Hard H/S:12 v 2", "Hard H/S:12 v 3", "Hard H/S:12 v 4", "Hard H/S:12 v 5", "Hard H/S:12 v 6",
    "Hard DD:11 v A",  "Hard DD:10 v X",  "Hard DD:10 v A",  "Hard DD:9 v 2",   "Hard DD:9 v 7",
    "Split:X,X v 5",   "Split:X,X v 6"};
const std::set<std::string> kFab4 = {"Surrender:14 v X", "Surrender:15 v 9", "Surrender:15 v X", "Surrender:15 v A"};

} // namespace

TEST(IndexPresets, MatchThePublishedPlaySetsAndTheirTables)
{
    std::set<std::string> catch22 = kIllustrious18;
    catch22.insert({"Hard DD:8 v 5", "Hard DD:8 v 6", "Soft DD:A8 v 5", "Soft DD:A8 v 6"});
    std::set<std::string> sweet16 = kIllustrious18;
    sweet16.erase("Split:X,X v 5");
    sweet16.erase("Split:X,X v 6");

    Seats t("presets");
    t.env.P.setI16(8971, 0);
    for (const auto& [preset, expected] : std::vector<std::pair<int, std::set<std::string>>>{
             {0, catch22}, {1, kIllustrious18}, {2, sweet16}}) {
        t.m.raise("SSInd", preset);
        EXPECT_EQ(Chosen(t.env.P), expected) << "preset " << preset;
        EXPECT_EQ(expected.size(), std::vector<size_t>({21, 17, 15})[static_cast<size_t>(preset)]);
        const std::array<int, 7> boxes = IndexPresetTables(preset);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(t.m.checked("optType", k), boxes[static_cast<size_t>(k)] == 1) << preset << " optType " << k;
    }
    // Add Fab 4 keeps Sweet 16 and adds the four surrender plays, however often it is clicked.
    std::set<std::string> withFab4 = sweet16;
    withFab4.insert(kFab4.begin(), kFab4.end());
    t.m.raise("SSInd", 3);
    t.m.raise("SSInd", 3);
    EXPECT_EQ(Chosen(t.env.P), withFab4);
    EXPECT_TRUE(t.m.checked("optType", 5));
    EXPECT_TRUE(t.m.checked("optType", 6));

    // With hole-carding on no preset changes anything, and nothing is said.
    t.env.P.setI16(8971, -1);
    const SimParamRecord P = t.env.P;
    for (int preset = 0; preset < 4; ++preset)
        t.m.raise("SSInd", preset);
    EXPECT_TRUE(t.env.P == P);
    EXPECT_TRUE(t.messages().empty());
}

TEST(IndexPresets, CheckAllAndClearAll)
{
    Seats t("chkit");
    t.env.P.setI16(8971, 0);
    // The surrender table alone, shown in the grid.
    for (int k = 1; k <= 6; ++k)
        t.m.setChecked("optType", k, k == 5);
    t.logic.DoIndMask();
    ASSERT_TRUE(t.m.visible("GI"));
    ASSERT_EQ(t.logic.ShownIndexTable, 5);
    t.m.raise("ChkIt", 0);
    const IndexTableLayout& l = IndexLayout(5, false);
    int set = 0;
    for (int r = 1; r < l.gridRows; ++r)
        for (int c = 1; c <= 10; ++c)
            set += t.env.P.byte(IndexSelectionOffset(false, 5, r, c)) == 255;
    EXPECT_EQ(set, 10 * (l.gridRows - 1)); // the inert cells too
    t.m.raise("ChkIt", 1);
    for (int r = 1; r < l.gridRows; ++r)
        for (int c = 1; c <= 10; ++c)
            EXPECT_EQ(t.env.P.byte(IndexSelectionOffset(false, 5, r, c)), 0) << r << "," << c;

    // Clear All: No changes nothing; Yes clears the hands and keeps their count.
    const SimParamRecord P = t.env.P;
    t.yes = false;
    t.m.raise("ChkIt", 2);
    EXPECT_TRUE(t.env.P == P);
    t.yes = true;
    t.m.raise("ChkIt", 2);
    for (size_t r = 0; r < 18; ++r) {
        EXPECT_EQ(t.env.P.i16(5161, r), 0);
        EXPECT_EQ(t.env.P.i16(5413, r), 0);
        for (size_t j = 0; j < 6; ++j)
            EXPECT_EQ(t.env.P.i16(5197 + 36 * j, r), 0);
    }
    EXPECT_EQ(t.env.P.i16(5449), P.i16(5449));
    EXPECT_EQ(t.questions.back(), "Are you sure you want to clear all entries?");

    // No table chosen: the check-all buttons say so.
    for (int k = 1; k <= 6; ++k)
        t.m.setChecked("optType", k, false);
    t.messages().clear();
    t.m.raise("ChkIt", 0);
    EXPECT_EQ(t.messages(), std::vector<std::string>{kSelectTable});
}

TEST(IndexPresets, StrategyFoundByItsTrimmedNameAmongTheUsersOwn)
{
    Seats t("find");
    auto put = [&](int16_t n, const std::string& name) {
        StrategyRecord rec;
        rec.setStrategyName(name);
        ASSERT_TRUE(WriteRecord(StrategyPath(t.env.dir, n), 1, rec).ok());
    };
    put(30, "Twin");     // a shipped number: never looked at
    put(150, " Twin  ");
    put(120, "Twin");
    put(200, "Other");
    EXPECT_EQ(FindUserStrategy(t.env.dir, "Twin"), std::optional<int16_t>(120));
    EXPECT_EQ(FindUserStrategy(t.env.dir, "  Other "), std::optional<int16_t>(200));
    EXPECT_EQ(FindUserStrategy(t.env.dir, "Nothing"), std::nullopt);
}

// ---------------------------------------------------------------------------------------------
// Floating-advantage sections

TEST(FloatingSections, DefaultsAndPushesAlongTheChain)
{
    struct Case {
        const char* what;
        int section; // spinner index 1..7 (section section + 1)
        int value;
        std::array<int, 8> expected;
    } cases[] = {
        {"section 2 to 409", 1, 409, {1, 409, 410, 411, 412, 413, 414, 415}},
        {"section 8 to 8", 7, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"section 4 to 100", 3, 100, {1, 53, 99, 100, 209, 261, 313, 365}},
        {"section 5 within its room", 4, 200, {1, 53, 105, 157, 200, 261, 313, 365}},
    };
    for (const Case& c : cases) {
        SimParamRecord P;
        P.setFASectionStart(0, 1234); // never touched
        FloatingSections f(P);
        ASSERT_TRUE(f.set(c.section, c.value)) << c.what;
        for (int i = 1; i < 8; ++i)
            EXPECT_EQ(f.start(i), c.expected[static_cast<size_t>(i)]) << c.what << " section " << i + 1;
        f.save(P);
        for (size_t i = 1; i < 8; ++i)
            EXPECT_EQ(P.FASectionStart(i), c.expected[i]) << c.what;
        EXPECT_EQ(P.FASectionStart(0), 1234);
    }
    // Stored values are shown as they are; outside its spinner's range a value is refused.
    SimParamRecord P;
    P.setFASectionStart(3, 120);
    FloatingSections f(P);
    EXPECT_EQ(f.start(1), 53);
    EXPECT_EQ(f.start(3), 120);
    EXPECT_FALSE(f.set(1, 1));
    EXPECT_FALSE(f.set(7, 416));
    EXPECT_EQ(f.start(7), 365);
}
