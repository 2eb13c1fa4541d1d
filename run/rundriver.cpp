/*
 * Plays one simulation and hands over to whatever comes next. Run has Prepare pick and set up the
 * engine, then makes one blocking engine call per chunk of the plan and adds each chunk's figures
 * to the shared results. During a call, control comes back through EngineYield, which counts
 * blocks and can end the call early. Two flags stop a run: simAbort records the user's wish, and
 * the engine's Abort makes the current call return. Finished and aborted runs pass through
 * EndOfRun, but only an unaborted one reaches Continue, which advances the MultiSim and batch
 * counters in the settings.
 */
#include "run/rundriver.h"

#include <cmath>

#include "archive/archivesim.h"
#include "base/datafolder.h"
#include "base/text1252.h"
#include "platform/enginelib.h"
#include "records/batchlist.h"
#include "run/tovek.h"

namespace kel {

namespace {

constexpr DetailedTool kDetailedTools[] = {
    {"Won/Lost", "Running Count Contributions"},
    {"Won/Lost", "Running Count Won/Lost"},
    {"Won/Lost", "Hand Depth Won/Lost"},
    {"Won/Lost", "Units Bet Won Lost"},
    {"Won/Lost", "Floating Advantage"},
    {"Won/Lost", "Counting by Inference/Hand Length"},
    {"Won/Lost", "Counting by Inference/Draw"},
    {"Percent", "Running Count Percentages"},
    {"Percent", "Running Count Distributions"},
    {"Percent", "Hand Depth Percentages"},
    {"Percent", "Units Bet Percentages"},
    {"Percent", "Floating Advantage Percentages"},
    {"", "Number Dealt"},
    {"", "Units Won/Lost"},
    {"", "Advantage"},
    {"", "Hands Won"},
    {"", "Hands Lost"},
    {"", "Hands Pushed"},
    {"", "Won (excluding pushes)"},
    {"", "Lost (excluding pushes)"},
    {"", "Average Bet"},
    {"", "Total Bet"},
    {"", "Percentage of Dealt Hands"},
    {"", "Win Rate"},
    {"", "Won/Lost per Hand"},
    {"Streaks", "Hands in a Row"},
    {"Streaks", "Hours in a Row"},
    {"Streaks", "Units per Hour"},
    {"Streaks", "Bankroll Excursions"},
    {"Streaks", "Session Data"},
    {"Cumulative", "Running Count Cumulative"},
    {"Cumulative", "Running Count Cum. Distributions"},
    {"Cumulative", "Running Count Cum. Contributions"},
    {"Cumulative", "Hand Depth Cumulative"},
    {"Cumulative", "Depth Cum. Percentages"},
};

// Copies a configuration's two files to Temp.zra and Temp.cfa, the set-up the seat switch
// rewrites between chunks.
Status WriteTempConfig(const fs::path& folder, const std::string& name, SimParamRecord& param, SimSetupRecord& setup)
{
    // Both files are read before either is written, so a missing source leaves the Temp pair
    // untouched. The two records are overwritten on the way, which is why the caller passes
    // scratch ones and not the run's own.
    if (Status s = ReadRecord(ResolveInFolder(folder, name + ".zra"), 1, param); !s)
        return s;
    if (Status s = ReadRecord(ResolveInFolder(folder, name + ".cfa"), 1, setup); !s)
        return s;
    if (Status s = WriteRecord(ResolveInFolder(folder, "Temp.zra"), 1, param); !s)
        return s;
    return WriteRecord(ResolveInFolder(folder, "Temp.cfa"), 1, setup);
}

} // namespace

bool NeedsTrackingEngine(const SimParamRecord& param)
{
    for (size_t i = 0; i < 16; ++i)
        if (param.CustomRuleChecks(i) != 0)
            return true;
    return param.SimType() == 4;
}

// The tracking test comes first and wins: a type 1 configuration with a single custom rule enabled
// runs on kind 5, not 3.
int ChooseEngineKind(const SimParamRecord& param)
{
    if (NeedsTrackingEngine(param))
        return kEngineTracking;
    return param.SimType() == 1 ? kEngineMultiSeat : kEngineStandard;
}

std::string NotYetRunnable(const SimParamRecord& param)
{
    return "The simulator type " + std::to_string(param.SimType()) + " cannot be run.";
}

ChunkPlan PlanChunks(double roundsRequested)
{
    ChunkPlan plan;
    // Written as a negation so that NaN is turned away together with zero and negative requests;
    // the plan then keeps its zero chunks.
    if (!(roundsRequested > 0))
        return plan;
    // For 2,500,000 rounds this gives 40 blocks, (40 + 15) / 16 = 3 chunks and 40 - 32 = 8 blocks
    // in the last. For 1,000,001 rounds it gives 17 blocks, so 2 chunks, the last of 1 block, and
    // 1,062,500 rounds are played.
    const int64_t blocks = static_cast<int64_t>(std::ceil(roundsRequested / kRoundsPerBlock));
    plan.chunks = (blocks + kBlocksPerChunk - 1) / kBlocksPerChunk;
    plan.lastChunkBlocks = static_cast<int32_t>(blocks - (plan.chunks - 1) * kBlocksPerChunk);
    return plan;
}

std::span<const DetailedTool> DetailedTableTools() { return kDetailedTools; }

bool DetailedTablesAvailable(const SimParamRecord& param) { return param.MassData() == -1; }

// Only the three hooks that must return something for a run to work get defaults here. The others
// may stay empty, so each call to them has to be guarded by a test.
RunController::RunController(RunContext context, RunHooks hooks) : ctx_(std::move(context)), hooks_(std::move(hooks))
{
    if (!hooks_.engineFor)
        hooks_.engineFor = [](int kind, std::string* error) { return EngineObject(kind, error); };
    if (!hooks_.multiSimCount)
        hooks_.multiSimCount = [] { return 1; };
    // The default captures this and reads ctx_ when it is called, which relies on the controller
    // being neither copied nor moved.
    if (!hooks_.accumulatorFor)
        hooks_.accumulatorFor = [this](int kind, const SimParamRecord& param) -> std::unique_ptr<ChunkAccumulator> {
            if (kind == kEngineStandard)
                return std::make_unique<StandardAccumulator>(param);
            if (kind == kEngineMultiSeat)
                return std::make_unique<MultiSeatAccumulator>(param, ctx_.setup, ctx_.dataFolder);
            if (kind == kEngineTracking)
                return std::make_unique<TrackingAccumulator>(param, ctx_.setup, ctx_.dataFolder);
            return nullptr;
        };
}

RunController::~RunController()
{
    // The engine object outlives this controller; it must not call back into it.
    if (engine_)
        engine_->SetYield(nullptr, nullptr);
}

void RunController::Show(const std::string& text)
{
    if (hooks_.showMessage)
        hooks_.showMessage(text);
}

// Static because the engine takes a plain function and a context pointer; Prepare registers the
// controller as that pointer. The hook runs before the budget test, so a stop the user asks for in
// this yield is already in simAbort when Run looks at it.
void RunController::EngineYield(void* self)
{
    auto* rc = static_cast<RunController*>(self);
    ++rc->blocksThisCall_;
    if (rc->hooks_.yield)
        rc->hooks_.yield();
    // A short last chunk: the engine returns after this block as after a stop request.
    if (rc->blockBudget_ > 0 && rc->blocksThisCall_ >= rc->blockBudget_ && rc->engine_) {
        // Marks the stop as the controller's own, so that Run can tell it from the user's after
        // the call returns. With a budget of 8, this happens at the eighth yield of the call.
        rc->budgetStop_ = true;
        rc->engine_->Abort = -1;
    }
}

// simAbort ends Run's chunk loop and lasts until the end of the run, while Abort only cuts the
// current call short. The engine may still be null, because Prepare yields before it has chosen
// one.
void RunController::RequestAbort()
{
    ctx_.simAbort = -1;
    if (engine_)
        engine_->Abort = -1;
}

Status RunController::Prepare(int& kind)
{
    const std::string name = TrimField(ctx_.settings.SimName());
    // The name becomes part of file names in the data folder, so it is checked before any path is
    // built from it.
    if (!IsBareName(name))
        return Status::Error("\"" + name + "\" is not a valid configuration name.");

    if (ctx_.param.RemoveSeatEffect() != 0) {
        auto param = std::make_unique<SimParamRecord>();
        auto setup = std::make_unique<SimSetupRecord>();
        if (Status s = WriteTempConfig(ctx_.dataFolder, name, *param, *setup); !s)
            return s;
    }
    if (hooks_.yield)
        hooks_.yield();

    useDravo5_ = NeedsTrackingEngine(ctx_.param);
    kind = ChooseEngineKind(ctx_.param);
    std::string error;
    engine_ = hooks_.engineFor(kind, &error);
    if (!engine_)
        return Status::Error(error.empty() ? "The simulation engine could not be loaded." : error);

    // Installed before Init and NewSim, so the callback is in place from the first engine call on.
    engine_->SetYield(&RunController::EngineYield, this);
    engine_->CBI = 0;
    // A separator is added only when needed: "/data" becomes "/data/", while "/data/" and an empty
    // path stay as they are.
    std::string path = ctx_.dataFolder.string();
    if (!path.empty() && path.back() != '/')
        path += '/';
    engine_->Path = path;
    engine_->Mass = ctx_.param.MassData();
    engine_->Init();
    if (!engine_->NewSim(name))
        return Status::Error("The simulation could not be set up: " + engine_->LastError());
    engine_->SDOn = -1;
    return Status::Ok();
}

RunOutcome RunController::Run()
{
    RunOutcome out;
    running_ = true;
    int kind = kEngineStandard;
    std::unique_ptr<ChunkAccumulator> acc;
    Status s = Prepare(kind);
    if (s) {
        acc = hooks_.accumulatorFor(kind, ctx_.param);
        // ChooseEngineKind yields only kinds the default factory knows, so a null here comes from
        // a replaced accumulatorFor hook.
        if (!acc)
            s = Status::Error(NotYetRunnable(ctx_.param));
        else
            s = acc->Begin(*engine_, ctx_.results);
    }
    if (s) {
        // A run starts from its own configuration and zeroed results, whatever was on view before
        // (an archived run loaded for viewing): reloading the results file on view during the run
        // must find the run's own results, not read an archive's over them. A run that cannot be
        // set up leaves the results on view, and the file they came from, as they were.
        ctx_.resultsPath = DefaultResultsPath(ctx_.dataFolder);
        ctx_.results.clear();
    }

    // A plan without chunks skips the loop, and the run still ends as completed and goes through
    // EndOfRun.
    const ChunkPlan plan = PlanChunks(ctx_.param.Rounds());
    for (int64_t c = 1; s && c <= plan.chunks; ++c) {
        blocksThisCall_ = 0;
        budgetStop_ = false;
        // Zero means no budget: a full chunk of 16 blocks is left to end by itself, and only a
        // shorter last one is cut off by EngineYield.
        blockBudget_ = (c == plan.chunks && plan.lastChunkBlocks < kBlocksPerChunk) ? plan.lastChunkBlocks : 0;
        s = acc->BeforeChunk(*engine_, c);
        if (!s)
            break;
        if (kind == kEngineStandard)
            engine_->DoSim();
        else
            engine_->DoSimM();
        blockBudget_ = 0;
        // Our own stop for the short chunk is not the user's: leave the engine ready to play.
        if (budgetStop_ && ctx_.simAbort == 0)
            engine_->Abort = 0;

        // Comes before the abort test, so the blocks played before a user's stop still count in
        // the results. The rounds are then taken from the engine, not from the plan, because such
        // a chunk is shorter than planned.
        s = acc->Add(*engine_, c, ctx_.results);
        if (!s)
            break;
        out.roundsPlayed += engine_->Rounds;
        ++out.chunksPlayed;
        if (hooks_.redraw)
            hooks_.redraw(ChunkProgress{c, plan.chunks, out.roundsPlayed, plan.rounds()});
        if (hooks_.yield)
            hooks_.yield();
        // Tested after the yield above, so a stop asked for there prevents the next chunk.
        if (ctx_.simAbort != 0)
            break;
    }

    if (!s) {
        // Nothing more follows a failed run: no archive, and no further run of a set or batch.
        out.end = RunEnd::Failed;
        out.error = s.message();
        // All run state is reset before the message is shown, since it is modal and the program
        // can react to events while it is open.
        ctx_.simRunning = 0;
        ctx_.simAbort = 0;
        ctx_.settings.setBatchOn(0);
        ctx_.settings.setBatchIndex(9999);
        running_ = false;
        Show("Simulation stopped: " + out.error);
        return out;
    }
    // Must be settled before EndOfRun, which sets simAbort back to 0.
    out.end = ctx_.simAbort != 0 ? RunEnd::Aborted : RunEnd::Completed;
    EndOfRun(out);
    running_ = false;
    return out;
}

// A failure in one step is shown and kept in out.error, but does not keep the next step from
// running or change out.end. If both steps fail, the archive's message is the one that remains. An
// aborted run is written and archived too; it only skips Continue.
void RunController::EndOfRun(RunOutcome& out)
{
    ctx_.simRunning = 0;

    if (Status s = WriteTovek(ctx_.dataFolder, ctx_.results, ctx_.param); !s) {
        out.error = s.message();
        Show("TOVEK.DAT could not be written: " + s.message());
    }

    const int msc = hooks_.multiSimCount();
    ArchiveSimInput in{ctx_.dataFolder, ctx_.results, ctx_.setup, ctx_.param, msc};
    if (Status s = ArchiveSim(in, ctx_.settings, ctx_.settingsFile, &out.archiveNumber); !s) {
        out.error = s.message();
        out.archiveNumber = 0;
        Show("The run could not be archived: " + s.message());
    }

    if (ctx_.simAbort != 0) {
        ctx_.simAbort = 0;
        Show("Aborted");
        ctx_.settings.setBatchOn(0);
        ctx_.settings.setBatchIndex(9999); // no MultiSim run follows
        return;
    }
    Continue(out);
}

void RunController::Continue(RunOutcome& out)
{
    UserSettingsRecord& us = ctx_.settings;
    auto unload = [&] {
        // The batch branch and the index generator's test at the end can both ask for the unload
        // in one pass; the flag lets the hook run only once.
        if (!out.windowUnloaded && hooks_.unloadWindow)
            hooks_.unloadWindow();
        out.windowUnloaded = true;
    };
    auto save = [&] {
        if (Status s = SaveSettings(ctx_.settingsFile, us); !s)
            Show(s.message());
    };

    const int msc = hooks_.multiSimCount();
    if (us.BatchIndex() == msc && us.BatchOn() == 0 && ctx_.indexGenRun == 0)
        Show("Simulation Complete.");
    // With a set of 3, an index of 1 becomes 2 and is saved, and the window unloads for the next
    // run. At 3 the set is over, the index moves on to 4 and the batch gets its turn.
    if (us.BatchIndex() < msc) {
        // The set goes on with its next run. A batch entry is one whole set: the batch moves to
        // its next entry only after the set's last run, never after the same run as the set.
        us.setBatchIndex(static_cast<int16_t>(us.BatchIndex() + 1));
        save();
        unload();
        return;
    }
    // The guard keeps the increment from going past the range of int16_t, where the cast would
    // turn the index negative.
    if (us.BatchIndex() < INT16_MAX)
        us.setBatchIndex(static_cast<int16_t>(us.BatchIndex() + 1));

    if (us.BatchOn() > 0) {
        const int next = us.BatchOn() + 1;
        auto endBatch = [&](const std::string& message) {
            us.setBatchOn(0);
            save();
            Show(message);
        };
        // Has to come before the lookup in batchEntries, which is indexed by next without a bounds
        // check.
        if (next > BatchList::kEntries) {
            endBatch("Batch Complete.");
            return;
        }
        us.setBatchOn(static_cast<int16_t>(next));
        const std::string& entry = ctx_.batchEntries[static_cast<size_t>(next)];
        // The first blank entry ends the batch; it is not skipped, so entries after a gap are not
        // run.
        if (entry.empty() || entry[0] == '\0' || entry[0] == ' ') {
            endBatch("Batch Complete.");
            return;
        }
        const std::string name = TrimField(entry);
        if (!IsBareName(name)) {
            endBatch("Batch ended: \"" + name + "\" is not a valid configuration name.");
            return;
        }
        if (!ExistsInFolder(ctx_.dataFolder, name + ".zra")) {
            endBatch("Batch ended: the configuration file \"" + name + ".zra\" was not found.");
            return;
        }
        if (hooks_.batchEntryRefusal)
            if (std::string no = hooks_.batchEntryRefusal(name); !no.empty()) {
                endBatch("Batch ended at entry " + std::to_string(next) + ", \"" + name + "\": " + no);
                return;
            }
        // The advanced counters are saved before the window unloads, because the unload is what
        // lets the next entry start.
        save();
        unload();
    }

    if (ctx_.indexGenRun != 0)
        unload();
}

} // namespace kel
