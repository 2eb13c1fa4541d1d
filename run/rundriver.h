#pragma once
// The run driver: one simulation from the engine's set-up to the end of the run. The statistics
// window's first activation of a run builds a RunController over the program's state and calls
// Run(); everything the window shows during the run goes through the hooks, so this code has no
// widget in it and a test can drive it with a fake engine.
//
// A run: choose the engine library, set it up from the configuration files, call it once per
// million rounds (a chunk), add each chunk's statistics into the result items, redraw and yield
// after every chunk, stop after the current block when asked, then write TOVEK.DAT, archive the
// run and hand over to the next MultiSim run or batch entry.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "base/recordfile.h"
#include "base/status.h"
#include "engine/izrg.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "run/accumulate.h"

namespace kel {

namespace fs = std::filesystem;

// Engine build kinds a simulation runs on.
inline constexpr int kEngineStandard = 1;   // Dravo1, DoSim
inline constexpr int kEngineMultiSeat = 3;  // Dravo3, DoSimM
inline constexpr int kEngineTracking = 5;   // Dravo5, DoSimM

inline constexpr int32_t kRoundsPerChunk = 1'000'000;
inline constexpr int32_t kRoundsPerBlock = 62'500;
inline constexpr int32_t kBlocksPerChunk = 16;

// True when the configuration needs the tracking build: any custom rule, bonus or side bet
// enabled, or the Real Shuffle simulator type (4).
bool NeedsTrackingEngine(const SimParamRecord& param);
// The build kind that runs the configuration: 5, 3 for the Multi-Tracking type (1), else 1.
int ChooseEngineKind(const SimParamRecord& param);

// Why a configuration is refused when no accumulation step runs its engine.
std::string NotYetRunnable(const SimParamRecord& param);

// How a request of rounds is played: whole chunks of 16 blocks, the last one possibly shorter.
// A positive request is always played in full, rounded up to whole blocks of 62,500 rounds.
struct ChunkPlan {
    int64_t chunks = 0;          // engine calls
    int32_t lastChunkBlocks = 0; // blocks of the last call (16 = a full chunk; 0 when no chunk)
    int64_t rounds() const
    {
        return chunks == 0 ? 0 : (chunks - 1) * kRoundsPerChunk + int64_t{lastChunkBlocks} * kRoundsPerBlock;
    }
};
ChunkPlan PlanChunks(double roundsRequested);

// The detailed-table tools of the statistics window's command bar, unavailable unless the run
// collected the detailed statistics ("Massive Data" = -1). An empty band means: look the tool up
// among all tools of the bar.
struct DetailedTool {
    const char* band;
    const char* tool;
};
std::span<const DetailedTool> DetailedTableTools();
bool DetailedTablesAvailable(const SimParamRecord& param);

// The program's state a run reads and writes. The window fills it from the program state.
struct RunContext {
    fs::path dataFolder;
    UserSettingsRecord& settings;
    OpenRecordFile& settingsFile; // namessim.dat, kept open
    SimParamRecord& param;        // the configuration that runs
    SimSetupRecord& setup;
    ResultSet& results;           // zeroed at the start of the run; the run adds into it
    fs::path& resultsPath;        // the results file on view; the run's own from its start
    const std::array<std::string, 201>& batchEntries; // entry n = 1..200
    int16_t& simRunning;          // -1 while a run is requested or in progress
    int16_t& simAbort;            // -1 once the user asked to stop
    int16_t& indexGenRun;         // -1 while the index generator asked for this run
};

// After each chunk: what the window needs to redraw and show progress.
struct ChunkProgress {
    int64_t chunk = 0;       // 1-based number of the chunk just accumulated
    int64_t chunks = 0;      // chunks planned
    int64_t roundsPlayed = 0;
    int64_t roundsPlanned = 0;
};

struct RunHooks {
    // The engine object of build kind 1, 3 or 5 (created on first use and kept). nullptr with a
    // reason in `error` when it cannot be had. Unset: the engine libraries beside the program.
    std::function<IZrG*(int kind, std::string* error)> engineFor;
    // Runs the message loop once (after every block inside the engine and after every chunk).
    std::function<void()> yield;
    // Redraws the current statistics table after a chunk was added.
    std::function<void(const ChunkProgress&)> redraw;
    // Shows a message to the user (modal in the program).
    std::function<void(const std::string&)> showMessage;
    // Unloads the statistics window so the set-up window starts the next MultiSim run or batch
    // entry (and, after an index-generator run, returns to it).
    std::function<void()> unloadWindow;
    // Why Start would refuse batch entry `name` as its files hold it, "" when it would start.
    // Asked before the batch moves on to the entry; a refusal ends the batch with the reason.
    // Unset: no entry is refused for this.
    std::function<std::string(const std::string& name)> batchEntryRefusal;
    // Runs of the current MultiSim set (1 without MultiSim). Unset: 1.
    std::function<int()> multiSimCount;
    // The accumulation step for an engine kind; unset: the standard one for kind 1, the multi-seat
    // one for kind 3, the shuffle-tracking one for kind 5.
    std::function<std::unique_ptr<ChunkAccumulator>(int kind, const SimParamRecord&)> accumulatorFor;
};

enum class RunEnd {
    Completed, // every planned chunk played
    Aborted,   // stopped by the user after the current block
    Failed,    // could not start or an engine call failed; nothing more was done
};

struct RunOutcome {
    RunEnd end = RunEnd::Completed;
    int64_t roundsPlayed = 0;
    int64_t chunksPlayed = 0;
    int32_t archiveNumber = 0;    // N of sl<N>.SZP, 0 when not archived
    std::string error;            // why the run failed, or a failure of an end step
    bool windowUnloaded = false;  // the continuation asked the window to unload
};

class RunController {
public:
    RunController(RunContext context, RunHooks hooks);
    ~RunController();
    RunController(const RunController&) = delete;
    RunController& operator=(const RunController&) = delete;

    // The whole run, start to end. Call once per run; `simRunning` must be -1.
    RunOutcome Run();

    // The statistics window's stop command while the run yields: marks the program's abort flag
    // and tells the running engine to return after its current block.
    void RequestAbort();

    bool running() const { return running_; }
    // The engine of the current (or last) run, and whether it is the tracking build.
    IZrG* engine() const { return engine_; }
    bool UseDravo5() const { return useDravo5_; }

private:
    static void EngineYield(void* self);
    Status Prepare(int& kind);
    void EndOfRun(RunOutcome& out);
    void Continue(RunOutcome& out);
    void Show(const std::string& text);

    RunContext ctx_;
    RunHooks hooks_;
    IZrG* engine_ = nullptr;
    bool useDravo5_ = false;
    bool running_ = false;
    // Block budget of the call in progress (0 = a full chunk) and blocks it has played.
    int32_t blockBudget_ = 0;
    int32_t blocksThisCall_ = 0;
    bool budgetStop_ = false;
};

} // namespace kel
