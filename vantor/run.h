#pragma once
// The Vantor run: every included game (deck count x rule set) played on the Vantor engine in
// chunks, each game's summed cells written into temp.SZZ, and the finished set archived as the
// next sl<N>.SZP with its catalogue record of kind "U". The run happens on the caller's thread:
// it yields through its hooks after each engine call and the engine yields inside its calls; the
// window's Pause and Abort act during those yields.
//
// The run never writes over a configuration of the user's: each game's configuration goes to the
// scratch files kVantorRunConfigName.zra/.cfa, which the engine reads and the run removes at its
// end.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "engine/izrg.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "vantor/game.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr const char* kVantorRunConfigName = "QVrun";
// Engine calls of a game: rounds per game in millions x 0.965 / 25, halves to even.
inline constexpr int32_t kVantorChunkTop = 50;  // QVNTop of a chunk: up to 50 million rounds
inline constexpr int32_t kVantorRoundsMin = 50, kVantorRoundsMax = 300000;

// The Setup and Rules page controls the run reads. Deck arrays are by deck index (eight, six,
// four, two, one deck).
struct VantorRunSetup {
    std::string simName;                    // Text3
    std::string roundsText = "50";          // Text2, rounds per game in millions
    std::array<bool, 5> decks{};            // OptDecks(8, 6, 4, 2, 1)
    std::array<int16_t, 5> players{1, 1, 1, 1, 1};  // XP(8, 6, 4, 2, 1)
    std::array<bool, 9> rules{};            // OptRules(0..8), 8 = "H17 D10 (Single Deck only)"
    int lowestTC = -2;                      // XP(10)
    bool autoLowest = false;                // OptAuto
    bool extend = false;                    // OptExtend
    bool custTCOn = false;                  // optCustTCOn (Rules page)
    std::array<int16_t, 2> tcRes{2, 1};     // cmbTCR(0) (1, 2 decks), cmbTCR(1) (4, 6, 8 decks)
};

// What the run works on: the configuration records in memory (the run leaves the last game's
// settings in them), the settings with the archive counter, and the engine.
struct VantorRunContext {
    fs::path dataFolder;
    bool vantorMode = false;
    SimParamRecord& param;
    SimSetupRecord& setup;
    UserSettingsRecord& settings;
    OpenRecordFile& settingsFile;
    int16_t& simAbort;
    // The Vantor engine object, made on first use; nullptr (with the reason) when it is missing.
    std::function<IZrG*(std::string* error)> engine;
    // The program's results store: its rounds and hours start again at zero with every game.
    ResultSet* results = nullptr;
};

struct VantorRunHooks {
    std::function<void(const std::string&)> showMessage;
    std::function<void()> yield;
    // Vantor mode: stores the Rules page into the records and writes the window's configuration.
    std::function<void()> doSaveCfa;
    // Text2 corrected into its range, XP(10) set from the lowest-count search (false: refused).
    std::function<void(const std::string&)> setRoundsText;
    std::function<bool(int lowestTC)> setLowestTC;
    // The window: "View Results" shown or hidden, the run controls shown (running) or the idle
    // ones, the set-up controls enabled, the repaint, the progress in percent, the archive tree.
    std::function<void(bool)> showViewResults;
    std::function<void(bool running)> runControls;
    std::function<void(bool)> doEnable;
    std::function<void()> repaint;
    std::function<void(int percent)> progress;
    std::function<void()> loadSSTX;
    // The strategy files a game's engine run reads, for the records as the game sets them: "" or
    // the refusal, which stops the set before anything is written.
    std::function<std::string(const SimParamRecord& param, const SimSetupRecord& setup)> filesRefusal;
};

struct VantorRunOptions {
    int32_t chunkTop = kVantorChunkTop;  // rounds of one engine call, in millions
};

enum class VantorRunEnd { Refused, Finished, Aborted, Failed };

struct VantorRunResult {
    VantorRunEnd end = VantorRunEnd::Refused;
    int32_t archiveNumber = 0;
    int gamesWritten = 0;
};

// Engine calls per game for the rounds in millions (already in range).
int VantorChunkCount(double roundsM);
// Progress in percent after chunk `chunk` of a game; nothing when the arithmetic fails.
std::optional<int> VantorProgress(int preRunUnits, int chunk, int chunkCount, int gamesDone, int gamesTotal);

// A game of the set as the run plays it: the slot fixes the rules (slot 9 is "H17 D10").
struct VantorPlannedGame {
    int deckIndex, slot;
};
// The games of a set in the order they are played, each once.
std::vector<VantorPlannedGame> PlanVantorGames(const VantorRunSetup& setup);

// The configuration of one game written into the records: deck count, shoe, rules, players and
// true-count resolution. `savedSurrender` and `savedEarlyAce` are the configuration's own
// surrender as the run found it (an LS game surrenders that way, late when it had none), and
// `softDouble` its soft doubles (the "H17 D10" game has none).
void ApplyVantorGame(const VantorPlannedGame& game, const VantorRunSetup& run, bool vantorMode, uint8_t savedSurrender,
                     int16_t savedEarlyAce, int16_t softDouble, SimParamRecord& param, SimSetupRecord& setup);

// The run itself (`cmdGo_Click`).
VantorRunResult RunVantorSet(VantorRunSetup& setup, VantorRunContext& ctx, const VantorRunHooks& hooks,
                             const VantorRunOptions& options = {});

} // namespace kel
