// The Vantor run on a fake engine that reads the configuration each game was given: every game
// of a full set lands in its own records with the rules of its slot, the set is archived and
// catalogued; an abort leaves no archive and no catalogue record; the run's checks refuse bad
// input before anything is written. Then a short set of two games on the real Vantor engine.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "engine/zrg.h"
#include "fixture.h"
#include "records/archivelog.h"
#include "vantor/archiveset.h"
#include "vantor/resultsfile.h"
#include "vantor/run.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Reads the configuration the run wrote for the engine and gives cells made of the game's code
// (deck index x 10 + slot + 1): a cell's rounds code + i % 7, its win/loss -code, its histogram
// entries 2 x code + i % 3, per call.
class FakeVantorEngine final : public IZrG {
public:
    struct Seen {
        std::string name;
        int decks, h17, das, surrender, earlyAce, hardDouble, softDouble, players, yourSeat, tcRes, lowestIndex,
            faceDown, tenCards;
    };
    std::vector<Seen> games;  // one per NewSim
    int doSims = 0;
    int findBotResult = -5;
    std::vector<int32_t> abortAtCall;
    std::function<void()> afterCall;

    float decks_left(int32_t) const override { return 0; }
    void TCTable(int32_t) override {}
    void Init() override {}
    void DoSim() override
    {
        ++doSims;
        abortAtCall.push_back(Abort);
        if (FindBot == -1)
            FindBot = findBotResult;
        if (yield_)
            yield_(yieldContext_);
        if (afterCall)
            afterCall();
    }
    int32_t Code() const
    {
        const Seen& g = games.back();
        int deckIndex = 0;
        while (kVantorDeckCounts[static_cast<size_t>(deckIndex)] != g.decks)
            ++deckIndex;
        const int slot = g.hardDouble == 2 ? 9 : 4 * g.h17 + 2 * (g.surrender != 0) + g.das;
        return deckIndex * 10 + slot + 1;
    }
#define KEL_FAKE1(T, name) \
    T name(int32_t i) const override { return static_cast<T>(Cell(#name, i)); }
#define KEL_FAKE2(T, name) \
    T name(int32_t, int32_t) const override { return T{}; }
#define KEL_FAKE3(T, name) \
    T name(int32_t, int32_t, int32_t) const override { return T{}; }
    KEL_ZRG_ACCESSORS(KEL_FAKE1, KEL_FAKE2, KEL_FAKE3)
#undef KEL_FAKE1
#undef KEL_FAKE2
#undef KEL_FAKE3
    bool NewSim(const std::string& xx) override
    {
        SimParamRecord p;
        SimSetupRecord s;
        if (!ReadRecord(fs::path(Path) / (xx + ".zra"), 1, p) || !ReadRecord(fs::path(Path) / (xx + ".cfa"), 1, s)) {
            error_ = "configuration " + xx + " missing";
            return false;
        }
        games.push_back({xx, p.Decks(), p.H17(), p.DAS(), p.Surrender(), p.EarlySurrenderAce(), p.HardDouble(),
                         p.SoftDouble(), s.Players(), p.YourSeat(), s.TCRes1(0), p.LowestTCIndex(), p.FaceDown(),
                         p.ShoeCounts(9)});
        return true;
    }
    bool ccload() override { return true; }
    void ZeZurir() override {}
    void DoSimM() override {}
    void oldDoIndex3() override {}
    void DoIndexDouble() override {}
    void DoIndexSurr() override {}
    void DoIndexSplitxxx() override {}
    void DoIndexHitStand() override {}
    void DoIndexHitStandSoft() override {}
    void DoIndexIns() override {}
    void DoIndexSplit() override {}
    void stshufClean() override {}
    std::optional<int32_t> StShuf() override { return 0; }
    int32_t PMIt(float, float) override { return 0; }
    int32_t DoCust(int32_t&, int32_t&, int32_t&, int32_t&) override { return 0; }
    void ConvBB() override {}
    int32_t CardIt(int16_t) const override { return 0; }
    bool NewSim2() override { return true; }
    int32_t XTables(int16_t, int16_t, int16_t, int16_t) const override { return 0; }
    bool PreSim(const std::string&) override { return true; }
    const std::string& LastError() const override { return error_; }
    void SetYield(YieldFn fn, void* context) override
    {
        yield_ = fn;
        yieldContext_ = context;
    }
    int BuildKind() const override { return 2; }

private:
    double Cell(const std::string& name, int32_t i) const
    {
        const int32_t code = Code();
        if (name == "zQVNocc")
            return code + i % 7;
        if (name == "zQVNwl")
            return -code;
        if (name == "zQVNwlsq")
            return 2 * code + i % 3;
        return 0;
    }
    std::string error_;
    YieldFn yield_ = nullptr;
    void* yieldContext_ = nullptr;
};

class VantorRun : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(settingsFile.open(folder.dir / kSettingsFileName, UserSettingsRecord::kLength, true));
        Reset();
    }

    void Reset()
    {
        run = VantorRunSetup{};
        settings.setArchiveCount(0);
        param.setSurrender(3);  // early surrender against ten
        param.setEarlySurrenderAce(-1);
        param.setSoftDouble(1);
        param.setPayScaleDone(-1);
        setup.setPlayStrat(0, 3);
        run.simName = "Full set";
        run.decks.fill(true);
        run.rules.fill(true);
        run.players = {7, 6, 5, 3, 2};
        run.tcRes = {3, 1};
        hooks.showMessage = [this](const std::string& text) { messages.push_back(text); };
        hooks.yield = [this] { ++yields; };
        hooks.setLowestTC = [this](int v) {
            lowestSet.push_back(v);
            return v >= -20;
        };
        hooks.loadSSTX = [this] { ++treeLoads; };
    }

    VantorRunResult Run(bool vantorMode = false)
    {
        VantorRunContext ctx{folder.dir, vantorMode, param, setup, settings, settingsFile, simAbort,
                             [this](std::string*) -> IZrG* { return &engine; }};
        return RunVantorSet(run, ctx, hooks);
    }

    test::ScratchFolder folder;
    OpenRecordFile settingsFile;
    UserSettingsRecord settings;
    SimParamRecord param;
    SimSetupRecord setup;
    int16_t simAbort = 0;
    VantorRunSetup run;
    VantorRunHooks hooks;
    FakeVantorEngine engine;
    std::vector<std::string> messages;
    std::vector<int> lowestSet;
    int yields = 0, treeLoads = 0;
};

TEST(VantorRunFigures, ChunkCountsAndProgress)
{
    EXPECT_EQ(VantorChunkCount(50), 2);       // 1.93
    EXPECT_EQ(VantorChunkCount(400), 15);     // 15.44
    EXPECT_EQ(VantorChunkCount(300000), 11580);
    EXPECT_EQ(VantorChunkCount(2590.673575), 100);  // 100.0000, not 99
    // Half way through the second of three games, no pre-run: (1 x 3 + 2 x 3) / (2 x 9).
    EXPECT_EQ(VantorProgress(0, 1, 2, 3, 9), 50);
    EXPECT_EQ(VantorProgress(3, 2, 2, 0, 3), 100);  // pre-run units count with the chunks
    EXPECT_EQ(VantorProgress(0, 5, 2, 9, 3), 100);  // capped
    EXPECT_FALSE(VantorProgress(0, 1, 0, 0, 0).has_value());
}

// All 41 games: each game's cells in its own records, the rules of its slot given to the engine,
// the set archived, catalogued and counted, the scratch configuration gone.
TEST_F(VantorRun, AFullSetLandsGameByGameAndIsArchived)
{
    // A stored configuration of the user's that the run must leave alone.
    const std::string mine(200, 'x');
    ASSERT_TRUE(WriteFileAtomic(folder.dir / "Mine.zra", mine).ok());
    engine.Abort = -1;  // left by an earlier aborted run

    const VantorRunResult r = Run();
    ASSERT_EQ(r.end, VantorRunEnd::Finished) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(r.gamesWritten, 41);
    EXPECT_EQ(r.archiveNumber, 1);
    EXPECT_EQ(messages, std::vector<std::string>{"Simulation Complete."});
    EXPECT_EQ(treeLoads, 1);
    ASSERT_EQ(engine.games.size(), 41u);
    EXPECT_EQ(engine.doSims, 41 * 2);
    for (int32_t a : engine.abortAtCall)
        ASSERT_EQ(a, 0);

    // The configuration each game ran with.
    for (const auto& g : engine.games) {
        EXPECT_EQ(g.name, kVantorRunConfigName);
        EXPECT_EQ(g.faceDown, g.decks <= 2 ? 1 : 0);
        EXPECT_EQ(g.tenCards, 16 * g.decks);
        EXPECT_EQ(g.yourSeat, g.players);
        EXPECT_EQ(g.tcRes, 0);  // outside the Vantor mode the resolution stays the configuration's
        if (g.hardDouble == 2) {
            EXPECT_EQ(g.decks, 1);
            EXPECT_EQ(g.softDouble, 0);
            EXPECT_EQ(g.surrender, 0);
        } else {
            EXPECT_EQ(g.hardDouble, 5);
            EXPECT_EQ(g.softDouble, 1);
            if (g.surrender != 0) {
                EXPECT_EQ(g.surrender, 3);
            }
            EXPECT_EQ(g.earlyAce, g.surrender ? -1 : 0);
        }
    }
    EXPECT_EQ(engine.games[0].players, 7);
    EXPECT_EQ(engine.games[40].players, 2);

    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::Load(folder.dir / kVantorResultsFileName, VantorLayout::Normal, set).ok());
    for (const VantorPlannedGame& p : PlanVantorGames(run)) {
        SCOPED_TRACE(VantorGameName(p.deckIndex, p.slot));
        auto g = std::make_unique<VantorGame>();
        ASSERT_TRUE(set.ReadGame(p.deckIndex, p.slot, *g).ok());
        const float code = static_cast<float>(p.deckIndex * 10 + p.slot + 1);
        for (int i : {0, 6, 700, 1469}) {
            ASSERT_EQ(g->occ[static_cast<size_t>(i)], 2 * (code + static_cast<float>(i % 7)));
            ASSERT_EQ(g->winLoss[static_cast<size_t>(i)], -2 * code);
        }
        for (int i : {0, 5999, 6000, 11999, 12000, 14699})
            ASSERT_EQ(g->hist[static_cast<size_t>(i)], 2 * (2 * code + static_cast<float>(i % 3)));
        EXPECT_EQ(g->header.layoutMark, 79);
        EXPECT_EQ(g->header.roundsM, 50);
        EXPECT_EQ(g->header.lowestTCIndex, 39);
        EXPECT_EQ(g->header.players[1], 2);
        EXPECT_EQ(g->header.players[8], 7);
        EXPECT_EQ(g->header.rules[8], 0);
        EXPECT_EQ(g->header.decks[6], -1);
    }
    SimSetupRecord setupRead;
    SimParamRecord paramRead;
    ASSERT_TRUE(set.ReadConfig(setupRead, paramRead).ok());
    EXPECT_EQ(paramRead.ExtendRange(), 0);

    // Archived, read back equal, then catalogued.
    VantorResultsFile archived;
    ASSERT_TRUE(ReadVantorArchive(folder.dir, 1, VantorLayout::Normal, archived).ok());
    EXPECT_TRUE(std::equal(archived.image().begin(), archived.image().end(), set.image().begin(), set.image().end()));
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(folder.dir, 1, log).ok());
    EXPECT_EQ(log.Kind(), 'U');
    EXPECT_EQ(log.Title(), "Full set");
    EXPECT_EQ(log.Rounds(), 50e6f);
    EXPECT_EQ(log.ExtendedRange(), 0);
    EXPECT_GT(log.Date(), 40000);
    EXPECT_EQ(settings.ArchiveCount(), 1);
    UserSettingsRecord saved;
    ASSERT_TRUE(ReadRecord(folder.dir / kSettingsFileName, 1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 1);

    EXPECT_FALSE(fs::exists(folder.dir / "QVrun.zra"));
    EXPECT_FALSE(fs::exists(folder.dir / "QVrun.cfa"));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(folder.dir / "Mine.zra", after).ok());
    EXPECT_EQ(after, mine);
}

// An abort after the third game's first chunk: the two finished games stay in temp.SZZ, nothing
// is archived or catalogued and the counter stays.
TEST_F(VantorRun, AbortInTheMiddleLeavesNoArchiveAndNoCatalogueRecord)
{
    ASSERT_TRUE(WriteFileAtomic(folder.dir / "sl1.SZP", std::string("taken")).ok());
    engine.afterCall = [this] {
        if (engine.doSims == 5)
            simAbort = -1;
    };
    const VantorRunResult r = Run();
    EXPECT_EQ(r.end, VantorRunEnd::Aborted);
    EXPECT_EQ(r.gamesWritten, 2);
    EXPECT_EQ(messages, std::vector<std::string>{"Aborted"});
    EXPECT_EQ(simAbort, 0);
    EXPECT_EQ(treeLoads, 0);
    EXPECT_FALSE(fs::exists(folder.dir / "sl2.SZP"));
    EXPECT_FALSE(fs::exists(folder.dir / kArchiveLogFileName));
    EXPECT_EQ(settings.ArchiveCount(), 0);
    EXPECT_FALSE(fs::exists(folder.dir / "QVrun.zra"));

    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::Load(folder.dir / kVantorResultsFileName, VantorLayout::Normal, set).ok());
    auto g = std::make_unique<VantorGame>();
    ASSERT_TRUE(set.ReadGame(0, 1, *g).ok());  // eight decks, S17 DAS: the second game
    EXPECT_EQ(g->occ[0], 2 * 2.0f);
    ASSERT_TRUE(set.ReadGame(0, 2, *g).ok());  // the third: not written
    EXPECT_EQ(g->occ[0], 0);

    // The next run is numbered past the file that was there.
    messages.clear();
    engine.afterCall = nullptr;
    run.decks = {false, false, false, false, true};
    run.rules = {false, false, false, false, false, false, false, false, true};
    const VantorRunResult again = Run();
    ASSERT_EQ(again.end, VantorRunEnd::Finished);
    EXPECT_EQ(again.archiveNumber, 2);
}

// With the lowest count found by a pre-run: the game starts again with the count found, written
// into the configuration and the header; a count the spinner refuses keeps the one set.
TEST_F(VantorRun, LowestCountPreRunRestartsEachGame)
{
    run.decks = {false, false, false, true, true};
    run.rules = {true, false, false, false, false, false, false, false, false};
    run.autoLowest = true;
    run.extend = true;
    engine.findBotResult = -4;
    ASSERT_EQ(Run().end, VantorRunEnd::Finished);
    // Two games, each set up twice; pre-run and two chunks each.
    ASSERT_EQ(engine.games.size(), 4u);
    EXPECT_EQ(engine.doSims, 6);
    EXPECT_EQ(engine.games[0].lowestIndex, 39);
    EXPECT_EQ(engine.games[1].lowestIndex, 37);
    EXPECT_EQ(lowestSet, (std::vector<int>{-4, -4}));
    VantorResultsFile set;
    ASSERT_TRUE(VantorResultsFile::Load(folder.dir / kVantorResultsFileName, VantorLayout::Extended, set).ok());
    auto g = std::make_unique<VantorGame>();
    ASSERT_TRUE(set.ReadGame(4, 0, *g).ok());
    EXPECT_EQ(g->header.lowestTCIndex, 37);
    EXPECT_EQ(g->hist[19949], 2 * (2 * 41.0f + 19949 % 3));  // the extended tail

    engine.games.clear();
    lowestSet.clear();
    engine.findBotResult = -22;  // outside the spinner
    run.lowestTC = -2;
    ASSERT_EQ(Run().end, VantorRunEnd::Finished);
    EXPECT_EQ(engine.games[1].lowestIndex, 39);
}

TEST_F(VantorRun, ChecksRefuseBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        std::function<void(VantorRun&)> change;
        bool vantorMode;
        const char* message;
    };
    const Case cases[] = {
        {"no strategy", [](VantorRun& t) { t.setup.setPlayStrat(0, -1); }, true,
         "You must select a strategy on the Rules page."},
        {"rounds", [](VantorRun& t) { t.run.roundsText = "lots"; }, false, "Number of rounds is not numeric."},
        {"name", [](VantorRun& t) { t.run.simName.clear(); }, false, "Enter a name for the sim."},
        {"decks", [](VantorRun& t) { t.run.decks.fill(false); }, false, "No Sims Included"},
        {"rules", [](VantorRun& t) { t.run.rules.fill(false); }, false, "No Rules Included"},
        {"H17 D10 without one deck", [](VantorRun& t) {
             t.run.rules.fill(false);
             t.run.rules[8] = true;
             t.run.decks[4] = false;
         }, false, "No Rules Included"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        messages.clear();
        c.change(*this);
        const VantorRunResult r = Run(c.vantorMode);
        EXPECT_EQ(r.end, VantorRunEnd::Refused);
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(folder.dir / kVantorResultsFileName));
        EXPECT_EQ(engine.doSims, 0);
    }

    // Rounds outside the range are put in it without a word.
    std::vector<std::string> texts;
    hooks.setRoundsText = [&texts](const std::string& t) { texts.push_back(t); };
    run = VantorRunSetup{};
    run.simName = " ";  // a blank is a name
    run.decks[4] = true;
    run.rules[8] = true;
    run.roundsText = "49";
    ASSERT_EQ(Run().end, VantorRunEnd::Finished);
    run.roundsText = "300001";
    engine.afterCall = [this] { simAbort = -1; };
    ASSERT_EQ(Run().end, VantorRunEnd::Aborted);
    EXPECT_EQ(texts, (std::vector<std::string>{"50", "300000"}));
}

// A short set on the real Vantor engine: two games of two one-million-round calls, read back.
TEST_F(VantorRun, TwoGamesOnTheVantorEngine)
{
    for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder.dir / entry.path().filename());
    ASSERT_TRUE(ReadRecord(folder.dir / "QVd.zra", 1, param).ok());
    ASSERT_TRUE(ReadRecord(folder.dir / "QVd.cfa", 1, setup).ok());
    run = VantorRunSetup{};
    run.simName = "Two games";
    run.decks[4] = true;  // one deck: S17 DAS and H17 D10
    run.rules[1] = true;
    run.rules[8] = true;
    ZrG real;
    real.InitSeeded(5);
    VantorRunContext ctx{folder.dir, false, param, setup, settings, settingsFile, simAbort,
                         [&real](std::string*) -> IZrG* { return &real; }};
    VantorRunOptions options;
    options.chunkTop = 1;
    const VantorRunResult r = RunVantorSet(run, ctx, hooks, options);
    ASSERT_EQ(r.end, VantorRunEnd::Finished) << (messages.empty() ? "" : messages.back());
    EXPECT_EQ(r.gamesWritten, 2);

    VantorResultsFile set;
    ASSERT_TRUE(ReadVantorArchive(folder.dir, r.archiveNumber, VantorLayout::Normal, set).ok());
    for (int slot : {1, 9}) {
        auto g = std::make_unique<VantorGame>();
        ASSERT_TRUE(set.ReadGame(4, slot, *g).ok());
        double rounds = 0, histRounds = 0;
        for (int i = 0; i < g->cells(); ++i)
            rounds += g->occ[static_cast<size_t>(i)];
        for (int i = 0; i < 10 * g->cells(); ++i)
            histRounds += g->hist[static_cast<size_t>(i)];
        // Two calls of a million rounds or more each; every round with a result is in the histogram.
        EXPECT_GE(rounds, 2e6) << slot;
        EXPECT_GT(histRounds, 0.8 * rounds) << slot;
        EXPECT_LE(histRounds, rounds) << slot;
    }
}

// Two two-deck games on the real engine: each game's stored rounds are the rounds its own engine
// calls played (the engine's cells start at zero with every call and the run's sums with every
// game), and the program's round and hour totals start again at zero with each game.
TEST_F(VantorRun, EachGameStoresOnlyItsOwnRounds)
{
    for (const auto& entry : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), folder.dir / entry.path().filename());
    ASSERT_TRUE(ReadRecord(folder.dir / "QVd.zra", 1, param).ok());
    ASSERT_TRUE(ReadRecord(folder.dir / "QVd.cfa", 1, setup).ok());
    run = VantorRunSetup{};
    run.simName = "Two games";
    run.decks[3] = true;  // two decks: S17 and H17
    run.rules[0] = true;
    run.rules[4] = true;
    ZrG real;
    real.InitSeeded(11);
    auto results = std::make_unique<ResultSet>();
    // Rounds of each engine call, and the program's round total as each call ends (then marked
    // as if something had counted rounds into it).
    std::vector<double> callRounds, totalsSeen;
    bool running = false;
    hooks.runControls = [&](bool on) { running = on; };
    hooks.progress = [&](int) {
        if (!running)
            return;  // the progress cleared before the games
        callRounds.push_back(real.Rounds);
        totalsSeen.push_back(results->Result004 + results->Result003);
        results->Result004 = 1e9;
        results->Result003 = 1e7;
    };
    VantorRunContext ctx{folder.dir, false, param, setup, settings, settingsFile, simAbort,
                         [&real](std::string*) -> IZrG* { return &real; }, results.get()};
    VantorRunOptions options;
    options.chunkTop = 1;
    const VantorRunResult r = RunVantorSet(run, ctx, hooks, options);
    ASSERT_EQ(r.end, VantorRunEnd::Finished) << (messages.empty() ? "" : messages.back());
    ASSERT_EQ(callRounds.size(), 4u);  // two calls a game
    EXPECT_EQ(totalsSeen, (std::vector<double>{0, 1e9 + 1e7, 0, 1e9 + 1e7}));

    VantorResultsFile set;
    ASSERT_TRUE(ReadVantorArchive(folder.dir, r.archiveNumber, VantorLayout::Normal, set).ok());
    for (int game = 0; game < 2; ++game) {
        auto g = std::make_unique<VantorGame>();
        ASSERT_TRUE(set.ReadGame(3, 4 * game, *g).ok());
        double stored = 0;
        for (int i = 0; i < g->cells(); ++i)
            stored += g->occ[static_cast<size_t>(i)];
        const double played = callRounds[static_cast<size_t>(2 * game)] + callRounds[static_cast<size_t>(2 * game + 1)];
        EXPECT_GT(played, 0) << game;
        EXPECT_EQ(stored, played) << "game " << game;
    }
}

} // namespace
} // namespace kel
