/*
 * Plays a set of blackjack games, deck counts by rule slots, through the simulation engine and
 * files the results. RunVantorSet checks the user's choices, starts the results file, and then for
 * each planned game rewrites the shared `param` and `setup` records, hands them to the engine as a
 * scratch configuration, adds up the engine's chunks and stores the game. After the last game the
 * whole results file goes into the archive. The hooks report to the window, and `ctx.simAbort` is
 * looked at after each engine call. The results file has to be started before a game can be
 * written into it.
 */
#include "vantor/run.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "archive/archivesim.h"
#include "base/boxnumber.h"
#include "base/datafolder.h"
#include "base/oledate.h"
#include "base/vbnum.h"
#include "records/archivelog.h"
#include "records/configfiles.h"
#include "vantor/resultsfile.h"

namespace kel {

namespace {

constexpr int kUnitsPerGame = 3;  // progress units of one game

// Configuration values that ApplySlot overwrites in the live record, kept aside because one game's
// zero would otherwise become the next game's setting.
struct SavedRules {
    uint8_t surrender;
    int16_t earlyAce;
    int16_t softDouble;
};

void Call(const std::function<void()>& f)
{
    if (f)
        f();
}

template <class T>
void Call(const std::function<void(T)>& f, T v)
{
    if (f)
        f(v);
}

void YieldThunk(void* context)
{
    const auto* hooks = static_cast<const VantorRunHooks*>(context);
    Call(hooks->yield);
}

VantorHeaderFields RunHeader(const VantorRunSetup& setup, int32_t roundsM)
{
    VantorHeaderFields h;
    for (size_t d = 0; d < 5; ++d) {
        // The header's arrays are indexed by the deck count itself, so six decks land in entry 6.
        // Chosen decks are -1 and others 0, while the rules below run the other way: 0 is chosen,
        // -1 is not.
        const auto count = static_cast<size_t>(kVantorDeckCounts[d]);
        h.decks[count] = setup.decks[d] ? -1 : 0;
        h.players[count] = setup.players[d];
    }
    for (size_t i = 0; i < 9; ++i)
        h.rules[i] = setup.rules[i] ? 0 : -1;
    // A lowest count of -2 is stored as 39. RunVantorSet puts the same offset into `param`, and
    // the two must agree.
    h.lowestTCIndex = static_cast<int16_t>(setup.lowestTC + 41);
    h.roundsM = roundsM;
    h.layoutMark = vantorgame::kLayoutMark;
    return h;
}

// The rule slot's settings: slot = 4 x H17 + 2 x LS + DAS; slot 9 is H17 without DAS or
// surrender, hard doubles on 11 or 10, no soft doubles.
void ApplySlot(int slot, const SavedRules& saved, SimParamRecord& param)
{
    const bool d10 = slot == kVantorD10Slot;
    // Slot 5 comes apart as 5 / 4 = 1 (H17), (5 / 2) % 2 = 0 (no LS) and 5 % 2 = 1 (DAS). Slot 9
    // borrows slot 4, H17 alone, and differs in the doubling rules below.
    const int r = d10 ? 4 : slot;
    const bool h17 = r / 4 != 0, ls = (r / 2) % 2 != 0, das = r % 2 != 0;
    param.setH17(h17 ? 1 : 0);
    param.setDAS(das ? 1 : 0);
    // RunVantorSet passes 3 or 1 here, so an LS game has surrender even when the configuration
    // itself holds 0.
    param.setSurrender(ls ? saved.surrender : 0);
    param.setEarlySurrenderAce(ls ? saved.earlyAce : 0);
    param.setHardDouble(d10 ? 2 : 5);
    param.setSoftDouble(d10 ? 0 : saved.softDouble);
}

} // namespace

int VantorChunkCount(double roundsM)
{
    // 1000 million rounds give 1000 x 0.965 / 25 = 38.6, so 39 engine calls.
    return static_cast<int>(RoundHalfEven(roundsM * 0.965 / 25));
}

// `gamesDone` and `gamesTotal` count three units a game, matching the 3.0 below. In the second of
// two games, at chunk 2 of 4 without a pre-run, (2 x 3 + 4 x 3) / (4 x 6) gives 75 percent.
// Without chunks or pre-run the span is zero and there is no figure.
std::optional<int> VantorProgress(int preRunUnits, int chunk, int chunkCount, int gamesDone, int gamesTotal)
{
    const double span = static_cast<double>(preRunUnits + chunkCount) * gamesTotal;
    if (!(span > 0))
        return std::nullopt;
    const double pct =
        ((preRunUnits + chunk) * 3.0 + static_cast<double>(preRunUnits + chunkCount) * gamesDone) / span * 100;
    if (!std::isfinite(pct))
        return std::nullopt;
    return static_cast<int>(std::min(100.0, RoundHalfEven(pct)));
}

std::vector<VantorPlannedGame> PlanVantorGames(const VantorRunSetup& setup)
{
    // The order built here is the order of play. With six decks and one deck and rule choices 0
    // and 8, the plan is {1, 0}, {4, 0}, {4, 9}; choice 8 adds nothing to a set without one deck.
    std::vector<VantorPlannedGame> games;
    for (int d = 0; d < 5; ++d) {
        if (!setup.decks[static_cast<size_t>(d)])
            continue;
        for (int r = 0; r < 8; ++r)
            if (setup.rules[static_cast<size_t>(r)])
                games.push_back({d, r});
        if (d == kVantorOneDeckIndex && setup.rules[8])
            games.push_back({d, kVantorD10Slot});
    }
    return games;
}

void ApplyVantorGame(const VantorPlannedGame& game, const VantorRunSetup& run, bool vantorMode, uint8_t savedSurrender,
                     int16_t savedEarlyAce, int16_t softDouble, SimParamRecord& param, SimSetupRecord& setup)
{
    const auto d = static_cast<size_t>(game.deckIndex);
    const int decks = kVantorDeckCounts[d];
    param.setDecks(static_cast<uint8_t>(decks));
    // Entries 0 to 8 hold 4 cards a deck and entry 9 holds 16, the ten-valued cards: six decks
    // give 9 x 24 + 96 = 312.
    for (size_t r = 0; r < 9; ++r)
        param.setShoeCounts(r, static_cast<int16_t>(4 * decks));
    param.setShoeCounts(9, static_cast<int16_t>(16 * decks));
    param.setFaceDown(decks <= 2 ? 1 : 0);
    setup.setPlayers(run.players[d]);
    if (vantorMode) {
        const int16_t res = run.tcRes[decks > 2 ? 1 : 0];
        setup.setTCRes1(0, res);
        setup.setTCRes2(0, res);
        setup.setTCRes3(0, res);
    }
    param.setYourSeat(setup.Players());
    ApplySlot(game.slot, SavedRules{savedSurrender, savedEarlyAce, softDouble}, param);
}

VantorRunResult RunVantorSet(VantorRunSetup& run, VantorRunContext& ctx, const VantorRunHooks& hooks,
                             const VantorRunOptions& options)
{
    VantorRunResult result;
    SimParamRecord& param = ctx.param;
    SimSetupRecord& setup = ctx.setup;
    auto say = [&](const std::string& text) {
        if (hooks.showMessage)
            hooks.showMessage(text);
    };

    // The configuration's own surrender, for the LS games.
    const uint8_t savedSurrender = param.Surrender() == 3 ? 3 : 1;
    const int16_t savedEarlyAce = param.EarlySurrenderAce();
    Call(hooks.progress, 0);
    param.setExtendRange(run.extend ? -1 : 0);
    const VantorLayout layout = run.extend ? VantorLayout::Extended : VantorLayout::Normal;
    UpgradePayoffScale(param);

    if (ctx.vantorMode) {
        if (setup.PlayStrat(0) == -1) {
            say("You must select a strategy on the Rules page.");
            return result;
        }
        Call(hooks.doSaveCfa);
    }
    // Read as every box reads a number (base/boxnumber.h).
    if (!IsBoxNumeric(run.roundsText)) {
        say("Number of rounds is not numeric.");
        return result;
    }
    double roundsM = BoxVal(run.roundsText);
    if (roundsM < kVantorRoundsMin || roundsM > kVantorRoundsMax) {
        roundsM = roundsM < kVantorRoundsMin ? kVantorRoundsMin : kVantorRoundsMax;
        run.roundsText = std::to_string(static_cast<int>(roundsM));
        if (hooks.setRoundsText)
            hooks.setRoundsText(run.roundsText);
    }
    if (run.simName.empty()) {
        say("Enter a name for the sim.");
        return result;
    }
    bool anyDeck = false;
    for (bool d : run.decks)
        anyDeck = anyDeck || d;
    if (!anyDeck) {
        say("No Sims Included");
        return result;
    }
    bool anyRule = false;
    for (int r = 0; r < 8; ++r)
        anyRule = anyRule || run.rules[static_cast<size_t>(r)];
    // Choice 8 counts as a rule only together with one deck, so a set that passes both checks has
    // at least one game planned.
    if (!(run.rules[8] && run.decks[kVantorOneDeckIndex]) && !anyRule) {
        say("No Rules Included");
        return result;
    }
    const std::vector<VantorPlannedGame> plan = PlanVantorGames(run);
    if (hooks.filesRefusal) {
        // Each game as it will be played: its deal decides whether the cards are dealt face down,
        // and so whether the counting-by-inference strategy is read.
        for (const VantorPlannedGame& g : plan) {
            // Works on copies, so a refused set leaves the live records without any game's
            // settings.
            SimParamRecord gameParam = param;
            SimSetupRecord gameSetup = setup;
            ApplyVantorGame(g, run, ctx.vantorMode, savedSurrender, savedEarlyAce, param.SoftDouble(), gameParam, gameSetup);
            if (const std::string no = hooks.filesRefusal(gameParam, gameSetup); !no.empty()) {
                say(no);
                return result;
            }
        }
    }
    std::string error;
    IZrG* engine = ctx.engine ? ctx.engine(&error) : nullptr;
    if (!engine) {
        say("The Vantor engine could not be loaded" + (error.empty() ? "." : ": " + error));
        result.end = VantorRunEnd::Failed;
        return result;
    }
    // A run starts unaborted, whatever an earlier run left in the engine; an abort asked for from
    // here on counts.
    engine->Abort = 0;
    ctx.simAbort = 0;
    const int gamesTotal = kUnitsPerGame * static_cast<int>(plan.size());
    int gamesDone = 0, preRunUnits = 0;
    Call(hooks.showViewResults, false);

    const fs::path resultsFile = ResolveInFolder(ctx.dataFolder, kVantorResultsFileName);
    const int32_t roundsWhole = CLngClamped(roundsM);
    VantorHeaderFields header = RunHeader(run, roundsWhole);
    // Written before the per-game settings go into `param` and `setup`, so the configuration
    // stored with the set is not altered by this run's games.
    if (Status s = WriteVantorSetStart(resultsFile, layout, header, setup, param); !s) {
        say(s.message());
        result.end = VantorRunEnd::Failed;
        return result;
    }

    Call(hooks.runControls, true);
    Call(hooks.repaint);
    Call(hooks.yield);
    param.setHardDouble(5);
    param.setLowestTCIndex(static_cast<int16_t>(run.lowestTC + 41));
    param.setRoundsPerShoe(0);
    param.setCustomTCOn(0, run.custTCOn ? -1 : 0);
    // Read before the first game, because slot 9 sets the record's soft doubles to 0.
    const int16_t softDouble = param.SoftDouble();
    Call(hooks.doEnable, false);

    const fs::path scratchZra = ctx.dataFolder / (std::string(kVantorRunConfigName) + ".zra");
    const fs::path scratchCfa = ctx.dataFolder / (std::string(kVantorRunConfigName) + ".cfa");
    auto removeScratch = [&] {
        std::error_code ec;
        fs::remove(scratchZra, ec);
        fs::remove(scratchCfa, ec);
    };
    // Every end after the run display: the idle controls back and the window repainted.
    auto finish = [&](VantorRunEnd end, const std::string& message) {
        removeScratch();
        if (end == VantorRunEnd::Aborted)
            ctx.simAbort = 0;
        if (!message.empty())
            say(message);
        Call(hooks.runControls, false);
        Call(hooks.repaint);
        result.end = end;
        return result;
    };

    // The cast drops const merely to fit the callback's context type; YieldThunk restores it. The
    // guard below clears the callback on each way out, so the engine keeps no pointer to `hooks`
    // after the return.
    engine->SetYield(&YieldThunk, const_cast<VantorRunHooks*>(&hooks));
    struct YieldReset {
        IZrG* e;
        ~YieldReset() { e->SetYield(nullptr, nullptr); }
    } yieldReset{engine};

    const int chunks = VantorChunkCount(roundsM);
    const std::string dataPath = ctx.dataFolder.string() + "/";
    for (const VantorPlannedGame& g : plan) {
        ApplyVantorGame(g, run, ctx.vantorMode, savedSurrender, savedEarlyAce, softDouble, param, setup);
        bool preRunDone = false;
        // Runs once, or twice when the lowest count is searched for: the second pass writes the
        // scratch records again with the count that now stands and sets the engine up afresh.
        for (;;) {
            // NewSim is handed a name and not the records themselves, so both scratch files must
            // be on disk before it is called.
            if (Status s = WriteRecord(scratchZra, 1, param); !s)
                return finish(VantorRunEnd::Failed, s.message());
            if (Status s = WriteRecord(scratchCfa, 1, setup); !s)
                return finish(VantorRunEnd::Failed, s.message());
            engine->CBI = 0;
            engine->Path = dataPath;
            engine->Mass = 0;
            engine->Init();
            if (!engine->NewSim(kVantorRunConfigName))
                return finish(VantorRunEnd::Failed, "The Vantor engine could not set up the game " +
                                                        VantorGameName(g.deckIndex, g.slot) + ": " + engine->LastError());
            if (ctx.results) {
                ctx.results->Result004 = 0;
                ctx.results->Result003 = 0;
            }
            engine->SDOn = 0;
            engine->QVNTop = options.chunkTop;
            if (!run.autoLowest || preRunDone)
                break;
            // The lowest-count search: a longer call that finds the lowest count worth tracking,
            // then the game starts again with it.
            preRunUnits = 3;
            preRunDone = true;
            // -1 asks for the search, and FindBot carries the answer back after DoSim. The call is
            // three times as long as a chunk, which is why `preRunUnits` counts it as three chunks
            // in the progress.
            engine->FindBot = -1;
            engine->QVNTop = 3 * options.chunkTop;
            engine->DoSim();
            engine->QVNTop = options.chunkTop;
            Call(hooks.yield);
            if (ctx.simAbort != 0)
                return finish(VantorRunEnd::Aborted, "Aborted");
            const int found = engine->FindBot;
            // The window may turn the found count down, or there may be no such hook;
            // `run.lowestTC` then keeps its value. Whichever count stands goes into the header and
            // `param` alike.
            if (hooks.setLowestTC && hooks.setLowestTC(found))
                run.lowestTC = found;
            header.lowestTCIndex = static_cast<int16_t>(run.lowestTC + 41);
            param.setLowestTCIndex(header.lowestTCIndex);
            engine->FindBot = 0;
        }

        VantorGameSums sums(layout);
        for (int j = 1; j <= chunks; ++j) {
            engine->DoSim();
            sums.AddEngineCells(*engine);
            if (const auto pct = VantorProgress(preRunUnits, j, chunks, gamesDone, gamesTotal))
                Call(hooks.progress, *pct);
            Call(hooks.yield);
            // An abort drops the current game's sums. Games already filed stay in the results
            // file, but the set gets no archive number.
            if (ctx.simAbort != 0)
                return finish(VantorRunEnd::Aborted, "Aborted");
        }
        auto game = std::make_unique<VantorGame>();
        game->layout = layout;
        game->header = header;
        sums.StoreInto(*game);
        if (Status s = WriteVantorGame(resultsFile, g.deckIndex, g.slot, *game); !s)
            return finish(VantorRunEnd::Failed, s.message());
        gamesDone += kUnitsPerGame;
        ++result.gamesWritten;
    }

    // The finished set: the next free archive number, the archive written and read back, and only
    // then its catalogue record.
    const int32_t n = NextArchiveNumber(ctx.dataFolder, ctx.settings.ArchiveCount());
    ctx.settings.setArchiveCount(n);
    // The number is saved in the settings before the archive is written, so a failed store still
    // uses it up.
    if (Status s = SaveSettings(ctx.settingsFile, ctx.settings); !s)
        return finish(VantorRunEnd::Failed, s.message());
    ArchiveLogRecord log;
    log.setTitle(run.simName);
    log.setSubtitle("");
    log.setDate(ToOleDate(NowLocal()));
    log.setRounds(static_cast<float>(roundsWhole * 1e6));
    log.setKind('U');
    log.setNote("");
    log.setExtendedRange(param.ExtendRange());
    std::string image;
    Status stored = ReadWholeFile(resultsFile, image);
    if (stored) {
        const std::vector<uint8_t> bytes(image.begin(), image.end());
        stored = StoreArchive(ctx.dataFolder, n, kVantorResultsFileName, bytes, log);
    }
    if (!stored)
        return finish(VantorRunEnd::Failed, stored.message());
    result.archiveNumber = n;
    removeScratch();
    // A complete run does not end through `finish`, since it also turns the results view back on
    // and calls loadSSTX.
    Call(hooks.showViewResults, true);
    Call(hooks.runControls, false);
    say("Simulation Complete.");
    Call(hooks.loadSSTX);
    Call(hooks.repaint);
    result.end = VantorRunEnd::Finished;
    return result;
}

} // namespace kel
