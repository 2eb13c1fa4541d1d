// The index generator run over a fake engine: which cells are searched with which inputs, the
// grid and the written strategy holding every code in its cell, the passes, the insurance cells,
// the composition-dependent run, the checks, the abort and the report filed at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "base/recordfile.h"
#include "bench/engine_configs.h"
#include "fakeindexengine.h"
#include "index_options.h"
#include "index/indexrun.h"
#include "records/archivelog.h"
#include "records/strategyfile.h"

namespace kel::ind {
namespace {

namespace fs = std::filesystem;
using testing::FakeIndexEngine;

class IndexRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kelvane-indexrun-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        ASSERT_TRUE(benchcfg::WriteEngineConfig(KELVANE_SOURCE_DIR, dir, "Test", benchcfg::HiLoIndexes(3)));
        ASSERT_TRUE(ReadRecord(dir / "Test.zra", 1, param));
        ASSERT_TRUE(ReadRecord(dir / "Test.cfa", 1, setup));
        ASSERT_TRUE(settingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true));
        settings.setSimName("Test");
        setup.setConfigName("Test");
        test::ClearIndexOptions(param);
        param.setDecks(6);
        param.setShufflePoint(78);
        param.setDAS(1);
        param.setCreateStrategy(-1);
        param.setIndexStrategyName("Generated");
        ASSERT_TRUE(WriteRecord(dir / "Test.zra", 1, param));
        ASSERT_TRUE(WriteRecord(dir / "Test.cfa", 1, setup));
    }
    void TearDown() override
    {
        run.reset();
        settingsFile.close();
        fs::remove_all(dir);
    }

    // Chooses every cell of a table.
    void ChooseTable(TableKind kind)
    {
        param.setIndexTables(static_cast<size_t>(kind), -1);
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c)
                param.setIndexSelection(static_cast<size_t>(kind + 7 * r + 70 * c), 1);
    }

    IndexRun& Make(bool withEngine = true)
    {
        IndexRunContext ctx{dir, param, setup, settings, settingsFile, strategy, multi, 321,
                            simRunning, simAbort, 0, lastMessage};
        IndexRunHooks hooks;
        hooks.engine = [this, withEngine](std::string* why) -> IZrG* {
            if (withEngine)
                return &engine;
            *why = "libDravo4.so cannot be opened";
            return nullptr;
        };
        hooks.showMessage = [this](const std::string& t) { messages.push_back(t); };
        hooks.closeWindow = [this] { ++closes; };
        hooks.pause = [this](double) { ++pauses; };
        run = std::make_unique<IndexRun>(std::move(ctx), std::move(hooks));
        EXPECT_TRUE(run->Load());
        return *run;
    }

    // The cell of the grid where a call's result landed, by its player and dealer codes.
    void ExpectEveryCallInItsCell(TableKind kind, const std::string& search, int set)
    {
        const TableLayout layout = LayoutOf(kind, false);
        StrategyRecord written;
        ASSERT_TRUE(ReadRecord(dir / "RUZ321.dat", 1, written));
        int seen = 0;
        for (const FakeIndexEngine::Call& call : engine.calls) {
            if (call.search != search)
                continue;
            ++seen;
            int row = 0, col = 0;
            for (const RowSpec& r : layout.rows)
                if (r.player == call.player && (kind != kSurrender || r.pairCard == 0 || call.cdOn == -1))
                    row = r.gridRow;
            for (int c = 1; c <= 10; ++c)
                if (DealerCode(c, false) == call.dealer)
                    col = c;
            ASSERT_GT(row, 0);
            const int code = IndexCode(kind, {call.result, 0}, false, call.irc, ReversedCell(kind, call.player, call.dealer),
                                       kind == kSplit && call.player == 8 && call.dealer == 10);
            EXPECT_EQ(written.IndexTables(set, Spec(kind).tableCode, StoreRow(kind, row) - 1, col - 1), code)
                << search << " player " << call.player << " dealer " << call.dealer;
        }
        EXPECT_GT(seen, 0);
    }

    fs::path dir;
    SimParamRecord param;
    SimSetupRecord setup;
    UserSettingsRecord settings;
    OpenRecordFile settingsFile;
    StrategyRecord strategy;
    MultiParamRecord multi;
    int16_t simRunning = 0, simAbort = 0;
    std::string lastMessage;
    FakeIndexEngine engine;
    std::unique_ptr<IndexRun> run;
    std::vector<std::string> messages;
    int closes = 0, pauses = 0;
};

TEST_F(IndexRunTest, EveryCodeLandsInItsCellOfGridAndStrategy)
{
    ChooseTable(kHardDD);
    ChooseTable(kSplit);
    IndexRun& r = Make();
    EXPECT_EQ(r.Activate(), RunEnd::Completed);
    EXPECT_EQ(messages.back(), "Done");
    EXPECT_EQ(pauses, 2);
    EXPECT_EQ(simRunning, 0);
    // Hard DD 5 rows x 10 dealer cards, then the split table 10 x 10.
    ASSERT_EQ(engine.calls.size(), 50u + 100u);
    EXPECT_EQ(engine.calls[0].tableSet, "HD");
    EXPECT_EQ(engine.calls[50].tableSet, "DAS");
    // The grid holds the last table, the split table.
    const IndexGrid& g = r.state().grid;
    EXPECT_EQ(r.state().caption, "ZeZurir Results: Splitting Pairs");
    for (size_t i = 50; i < engine.calls.size(); ++i) {
        const auto& call = engine.calls[i];
        const int row = call.player == 1 ? 1 : 12 - call.player;
        const int col = call.dealer == 1 ? 10 : call.dealer - 1;
        const int code = call.result - call.irc;
        const bool reversed = (call.player == 8 && call.dealer == 10) || (call.player == 3 && call.dealer == 7) ||
                              (call.player == 6 && call.dealer == 7);
        EXPECT_EQ(g.text(row, col), std::to_string(code)) << row << "," << col;
        EXPECT_EQ(g.back(row, col), reversed ? CellColour::Blue : CellColour::Cyan);
    }
    ExpectEveryCallInItsCell(kHardDD, "Double", 0);
    ExpectEveryCallInItsCell(kSplit, "Splitxxx", 0);
    // One report line per cell.
    EXPECT_EQ(r.reportRecords(), 150);
    StrategyRecord written;
    ASSERT_TRUE(ReadRecord(dir / "RUZ321.dat", 1, written));
    EXPECT_EQ(written.StrategyName(), "Generated");
    EXPECT_EQ(written.IndexTables(0, 0, 3, 8), engine.calls[50 + 3 * 10 + 8].result - engine.calls[0].irc - kReversedOffset);
    // The configuration is read back from its files.
    EXPECT_EQ(param.ShufflePoint(), 78);
}

TEST_F(IndexRunTest, SurrenderInputsAndSoftStoreRows)
{
    ChooseTable(kSurrender);
    ChooseTable(kSoftHS);
    IndexRun& r = Make();
    ASSERT_EQ(r.Activate(), RunEnd::Completed);
    std::map<std::pair<int, int>, FakeIndexEngine::Call> surr;
    int pairs = 0;
    for (const auto& c : engine.calls) {
        if (c.search == "HitStandSoft") {
            EXPECT_EQ(c.player, 18);
            continue;
        }
        EXPECT_GE(c.dealer == 1 ? 11 : c.dealer, 7); // dealer 7, 8, 9, ten, ace only
        if (c.cdOn == -1) {
            ++pairs;
            EXPECT_EQ(c.cd1, c.player == 10 ? 8 : 7);
        } else {
            EXPECT_EQ(c.on88, c.player == 16 ? -1 : 0);
            EXPECT_EQ(c.on77, c.player == 14 ? -1 : 0);
        }
    }
    EXPECT_EQ(pairs, 10);
    EXPECT_EQ(engine.CDOn, 0);
    ExpectEveryCallInItsCell(kSoftHS, "HitStandSoft", 0);
    ExpectEveryCallInItsCell(kSurrender, "Surr", 0);
}

TEST_F(IndexRunTest, PassesRestrictWhatRunsAgain)
{
    ChooseTable(kHardHS);
    ChooseTable(kSoftDD);
    param.setIndexSets(0, -1); // S17 && H17
    IndexRun& r = Make();
    ASSERT_EQ(r.Activate(), RunEnd::Completed);
    int h17 = 0;
    for (size_t i = 60 + 80; i < engine.calls.size(); ++i) {
        ++h17;
        EXPECT_EQ(engine.calls[i].search, "HitStand");
        EXPECT_TRUE(engine.calls[i].dealer == 6 || engine.calls[i].dealer == 1);
    }
    EXPECT_EQ(h17, 12);
    EXPECT_EQ(engine.newSims.size(), 2u);
    StrategyRecord written;
    ASSERT_TRUE(ReadRecord(dir / "RUZ321.dat", 1, written));
    // 16 against a ten: the S17 result stands for both sets; 16 against a six was searched again.
    const auto cell = [&](int set, int row, int col) { return written.IndexTables(set, 1, row - 1, col - 1); };
    EXPECT_EQ(cell(2, 2, 9), cell(0, 2, 9));
    EXPECT_NE(cell(2, 2, 5), cell(0, 2, 5));
    EXPECT_EQ(written.TableSetFlags(2), -1);
    EXPECT_EQ(written.TableSetMap(2, 6), 3);
}

TEST_F(IndexRunTest, InsuranceForEveryDeckNumber)
{
    param.setAddInsurance(-1);
    param.setAllIndexes(-1);
    engine.index = [](const std::string&, int32_t, int32_t) { return 3; };
    IndexRun& r = Make();
    ASSERT_EQ(r.Activate(), RunEnd::Completed);
    ASSERT_EQ(engine.calls.size(), 5u);
    EXPECT_EQ(engine.newSims.size(), 1u + 5u);
    const IndexGrid& g = r.state().grid;
    EXPECT_EQ(g.cols(), 9);
    StrategyRecord written;
    ASSERT_TRUE(ReadRecord(dir / "RUZ321.dat", 1, written));
    for (int d : {1, 2, 4, 6, 8}) {
        EXPECT_EQ(g.text(1, d), std::to_string(3 - engine.calls[0].irc)) << d;
        EXPECT_EQ(written.InsuranceDecks(d), 10 * (3 - engine.calls[0].irc)) << d;
    }
    EXPECT_EQ(g.back(1, 3), CellColour::Default);
    EXPECT_EQ(settings.DeckClass(), 8);

    // The report names each cell by its number of decks.
    std::vector<IndexReportRecord> recs;
    ASSERT_TRUE(ReadFolderReport(dir, recs));
    ASSERT_EQ(recs.size(), 5u);
    const std::string index = std::to_string(3 - engine.calls[0].irc);
    const char* decks[] = {"1 deck", "2 decks", "4 decks", "6 decks", "8 decks"};
    for (size_t i = 0; i < recs.size(); ++i)
        EXPECT_EQ(TrimField(recs[i].Title()), std::string("Insurance - ") + decks[i] + ": Insure >= " + index);
}

// Several tables in one run: each is kept as it was generated and can be shown again after the
// run, with its own caption, legends and cells; the blue legend belongs to the tables that have
// reversed indexes only (not to the insurance table that follows a surrender table).
TEST_F(IndexRunTest, EveryGeneratedTableCanBeShownAgain)
{
    ChooseTable(kSurrender);
    ChooseTable(kHardDD);
    param.setAddInsurance(-1);
    param.setAllIndexes(-1);
    ASSERT_TRUE(WriteRecord(dir / "Test.zra", 1, param)); // the run reads it back at its end
    IndexRun& r = Make();
    ASSERT_EQ(r.Activate(), RunEnd::Completed);
    const auto& tables = r.state().tables;
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].caption, "ZeZurir Results: Surrender Table");
    EXPECT_EQ(tables[1].caption, "ZeZurir Results: Hard Double Down");
    EXPECT_EQ(tables[2].caption, "ZeZurir Results: Insurance");
    EXPECT_TRUE(tables[0].legend0Visible);
    EXPECT_EQ(tables[0].legends[3], "Surrender < Value");
    EXPECT_FALSE(tables[1].legend0Visible);
    EXPECT_FALSE(tables[2].legend0Visible);
    EXPECT_FALSE(r.state().legend0Visible); // the insurance table is on screen
    EXPECT_EQ(r.state().legends[1], "Don't Insure");

    // The first surrender search was 17 against a seven; its code is in the kept table's cell.
    const auto& first = engine.calls.front();
    ASSERT_EQ(first.search, "Surr");
    ASSERT_EQ(first.player, 17);
    ASSERT_EQ(first.dealer, 7);
    ASSERT_TRUE(r.ShowTable(0));
    EXPECT_EQ(r.state().caption, "ZeZurir Results: Surrender Table");
    EXPECT_TRUE(r.state().legend0Visible);
    EXPECT_EQ(r.state().grid.rows(), 10);
    EXPECT_EQ(r.state().grid.text(1, 0), "17");
    EXPECT_EQ(r.state().grid.text(1, 6), std::to_string(first.result - first.irc));
    // Dealer 2 to 6 are no surrender cells: they keep the plain look.
    EXPECT_EQ(r.state().grid.back(1, 1), CellColour::Default);
    EXPECT_EQ(r.state().shownTable, 0);
    ASSERT_TRUE(r.ShowTable(2));
    EXPECT_EQ(r.state().grid.cols(), 9);
    EXPECT_FALSE(r.ShowTable(3));
    EXPECT_FALSE(r.ShowTable(-1));
}

// A table run that would generate nothing of what was chosen says why before it starts: no
// engine, no strategy file, no pass; only Exit is offered.
TEST_F(IndexRunTest, NothingChosenIsSaidBeforeTheRun)
{
    param.setIndexTables(kSurrender, -1); // ticked, but no cell selected
    IndexRun& r = Make();
    EXPECT_EQ(r.Activate(), RunEnd::NothingChosen);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("\"Surrender\" table"), std::string::npos) << messages[0];
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_EQ(engine.initCalls, 0);
    EXPECT_FALSE(fs::exists(dir / "RUZ321.dat"));
    EXPECT_FALSE(r.state().abortVisible);
    EXPECT_TRUE(r.state().exitVisible);
    EXPECT_FALSE(r.state().reportVisible);
    EXPECT_FALSE(r.state().legendsVisible);
    EXPECT_EQ(simRunning, 0);
    // Closing files no empty report in the archive.
    int32_t filed = -1;
    EXPECT_TRUE(r.Unload({}, &filed));
    EXPECT_EQ(filed, 0);
    EXPECT_FALSE(fs::exists(dir / "temp.rep"));
    EXPECT_FALSE(fs::exists(dir / "sl1.REP"));
}

// A refused run writes nothing: the strategy file of the number to create (a user strategy of the
// same name, generated before) keeps its indexes, and closing the window files no empty report.
TEST_F(IndexRunTest, CardCountAndStartCardChecks)
{
    ChooseTable(kHardDD);
    StrategyRecord earlier;
    earlier.setStrategyName("Generated Before");
    for (int t = 0; t < 11; ++t)
        earlier.setIndexTables(0, 3, 2, t, static_cast<int16_t>(t + 1));
    ASSERT_TRUE(WriteRecord(dir / "RUZ321.dat", 1, earlier));
    std::string before;
    ASSERT_TRUE(ReadWholeFile(dir / "RUZ321.dat", before));
    auto expectNothingWritten = [&](IndexRun& r) {
        std::string now;
        ASSERT_TRUE(ReadWholeFile(dir / "RUZ321.dat", now));
        EXPECT_TRUE(now == before) << "the strategy of the number to create was changed";
        int32_t filed = -1;
        EXPECT_TRUE(r.Unload({}, &filed));
        EXPECT_EQ(filed, 0);
        EXPECT_FALSE(fs::exists(dir / "temp.rep"));
        EXPECT_FALSE(fs::exists(dir / "sl1.REP"));
        EXPECT_FALSE(fs::exists(dir / kArchiveLogFileName));
    };

    param.setShoeCounts(9, 400); // 432 cards
    IndexRun& r = Make();
    EXPECT_EQ(r.Activate(), RunEnd::CardCountRefused);
    EXPECT_EQ(messages.back(), "Cannot specify more than 416 cards.");
    EXPECT_TRUE(engine.calls.empty());
    EXPECT_TRUE(r.state().abortVisible);
    EXPECT_FALSE(r.state().exitVisible);
    expectNothingWritten(r);

    param.setShoeCounts(9, 96);
    param.setIndexStartCard(300);
    engine.calls.clear();
    IndexRun& r2 = Make();
    EXPECT_EQ(r2.Activate(), RunEnd::StartCardClosed);
    EXPECT_EQ(messages.back(), "The Starting Card is too high.");
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(engine.calls.empty());
    expectNothingWritten(r2);
}

TEST_F(IndexRunTest, NoEngineEndsTheRunWithItsReason)
{
    ChooseTable(kHardDD);
    IndexRun& r = Make(false);
    EXPECT_EQ(r.Activate(), RunEnd::Failed);
    EXPECT_EQ(messages.back(), "libDravo4.so cannot be opened");
    EXPECT_TRUE(r.state().exitVisible);
    EXPECT_FALSE(r.state().abortVisible);
    EXPECT_EQ(r.Activate(), RunEnd::Failed); // once per window
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "RUZ321.dat"));
}

TEST_F(IndexRunTest, AbortKeepsWhatWasDone)
{
    ChooseTable(kHardDD);
    IndexRun& r = Make();
    engine.during = [&] {
        if (engine.calls.size() == 3)
            r.RequestAbort();
    };
    EXPECT_EQ(r.Activate(), RunEnd::Aborted);
    EXPECT_EQ(messages.back(), "Aborted.");
    EXPECT_EQ(engine.Abort, -1);
    EXPECT_EQ(simRunning, 0);
    EXPECT_EQ(r.reportRecords(), 2);
    EXPECT_TRUE(r.state().tablesVisible);
    EXPECT_FALSE(r.state().abortVisible);
}

TEST_F(IndexRunTest, ClosingFilesTheReport)
{
    ChooseTable(kHardDD);
    IndexRun& r = Make();
    int asked = 0;
    engine.during = [&] {
        if (engine.calls.size() == 1) {
            EXPECT_FALSE(r.Unload([&] { return ++asked == 1; })); // refused; answered "continue" the second time
        }
    };
    ASSERT_EQ(r.Activate(), RunEnd::Completed);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(simAbort, 0);
    settings.setArchiveCount(0);
    int32_t n = 0;
    ASSERT_TRUE(r.Unload({}, &n));
    EXPECT_EQ(n, 1);
    std::vector<IndexReportRecord> recs;
    ASSERT_TRUE(ReadReportFile(dir / "sl1.REP", recs));
    EXPECT_EQ(recs.size(), 50u);
    ArchiveLogRecord log;
    ASSERT_TRUE(ReadArchiveLog(dir, 1, log));
    EXPECT_EQ(log.Kind(), 'X');
    EXPECT_EQ(log.Title(), "Test");
}

TEST_F(IndexRunTest, CompositionDependentHands)
{
    param.setCompDependent(-1);
    param.setCDHandCount(3);
    const int hands[3][4] = {{10, 2, 4, 6}, {8, 8, 10, 3}, {5, 1, 6, 4}}; // cards 0, 1, 2; dealer; kind in [3]
    const int kinds[3] = {kHardHS, kSplit, kSoftHS};
    for (int i = 0; i < 3; ++i) {
        param.setCDCards(static_cast<size_t>(i), static_cast<int16_t>(hands[i][0]));
        param.setCDCards(static_cast<size_t>(18 + i), static_cast<int16_t>(hands[i][1]));
        param.setCDCards(static_cast<size_t>(36 + i), static_cast<int16_t>(i == 0 ? hands[i][2] : 0));
        param.setCDDealer(static_cast<size_t>(i), static_cast<int16_t>(i == 0 ? 10 : hands[i][3]));
        param.setCDKind(static_cast<size_t>(i), static_cast<int16_t>(kinds[i]));
    }
    param.setCDDealer(1, 10);
    param.setShoeCounts(0, 20); // four aces short: the count starts 4 below the strategy's own
    const int results[] = {2, 2, 38};
    engine.index = [&](const std::string&, int32_t, int32_t) { return results[engine.calls.size() - 1]; };
    IndexRun& r = Make();
    ASSERT_EQ(r.state().hands.size(), 3u);
    EXPECT_EQ(r.state().hands[2].player, "5,A");
    ASSERT_EQ(r.Activate(), RunEnd::Completed);
    ASSERT_EQ(engine.calls.size(), 3u);
    EXPECT_EQ(engine.calls[1].search, "Split");
    const int irc = engine.calls[0].irc;
    EXPECT_EQ(irc, -4);
    const auto& h = r.state().hands;
    EXPECT_EQ(h[0].result, "Hit < " + std::to_string(2 - irc)); // the running-count offset applies here too
    EXPECT_EQ(h[0].colour, CellColour::Cyan);
    EXPECT_EQ(h[1].colour, CellColour::Blue);
    EXPECT_EQ(h[1].result, "Split < " + std::to_string(2 - irc));
    EXPECT_EQ(h[2].colour, CellColour::Green); // never stand: hit
    EXPECT_EQ(param.CDCards(2), 1);            // 5,A searched as A,5
    EXPECT_EQ(engine.calls[2].cd1, 1);
    EXPECT_TRUE(r.state().reportVisible);
    EXPECT_FALSE(r.state().tablesVisible);
    std::vector<IndexReportRecord> recs;
    ASSERT_TRUE(ReadReportFile(dir / "temp.rep", recs));
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(TrimField(recs[0].Title()), "Hard Hit/Stand Table - 10,2,4 vs. 10: Hit < " + std::to_string(2 - irc));
    EXPECT_FALSE(fs::exists(dir / "RUZ321.dat"));
}

} // namespace
} // namespace kel::ind
