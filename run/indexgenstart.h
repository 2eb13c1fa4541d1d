#pragma once
// "Start Gen": the index generator's start from the start window. Checks the set-up, keeps a
// snapshot of the configuration (temp.zra, temp.cfa), chooses the number of the strategy file to
// create, runs the risk-averse pre-simulation when asked, shows the index window (twice in a
// multi-pass risk-averse generation), restores the snapshot and, with "Auto Sim", simulates the
// generated strategy. The windows and the runs it starts come in through the hooks. From the
// first time it writes a state of its own into the configuration's files to its end, it keeps
// them as it found them on disk (Keeper::Generation), for a program ended midway to put back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/recordfile.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/strategy.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

inline constexpr int16_t kFlatBetStrategy = 30006;

struct IndexGenContext {
    fs::path dataFolder;
    SimParamRecord& param;
    SimSetupRecord& setup;
    UserSettingsRecord& settings;
    OpenRecordFile& settingsFile;
    StrategyRecord& strategy;
    const std::unique_ptr<ResultSet>& results; // the pre-simulation's results
    int16_t& indexStrategyNumber;
    int16_t& indexGenRun;
    int16_t& autoSimAfter;
    int16_t& simAbort;
    int16_t& multiPassDone;
    int16_t& playStratNo;
};

struct IndexGenHooks {
    std::function<void()> storeConfig;  // set-up pages into the records
    std::function<void()> saveConfig;   // the same, and the configuration's files
    std::function<void()> doseats;
    std::function<void()> getcfg;       // the records into the set-up pages
    std::function<void()> processEvents;
    std::function<void(const std::string&)> showMessage;
    std::function<bool(const std::string& title, const std::string& text)> question; // Yes = true
    std::function<void()> loadStrategy; // the playing strategy `playStratNo`
    // A run of the configuration in the records (modal): false when the launch refused it (and
    // said why), true once the run's statistics window has closed.
    std::function<bool()> launchRun;
    std::function<void()> showIndexWindow;
    // The strategy files the index window's run reads, checked before anything is written or
    // shown: "" or the refusal.
    std::function<std::string()> filesRefusal;
    // What the index window's own start would refuse in a table run (the shoe's cards, the start
    // card), asked before anything is written, simulated or asked: "" or the refusal.
    std::function<std::string()> shoeRefusal;
    // What the launch of the pre-simulation or of the automatic simulation (a Standard run of the
    // records) would refuse in the burn cards, asked with the checks above when either will run:
    // "" or the refusal.
    std::function<std::string()> burnRefusal;
};

enum class IndexGenEnd { Refused, Terminated, Done };

inline constexpr const char* kNoStrategyName =
    "Type a name for the strategy to create into the Strategy box of the Indexes page, or uncheck Create.";

IndexGenEnd StartIndexGenerator(const IndexGenContext& ctx, const IndexGenHooks& hooks);

// The number of the strategy to create: an existing user strategy (file RUZ<n>.dat, 99 < n <
// 20000) of the same name when the user agrees to overwrite it, else the next free number of the
// user range after the settings' counter (NextUserStrategyNo; saved in the settings). Nothing when
// the user refused to overwrite or no user number is free (said through the hooks).
std::optional<int16_t> ChooseIndexStrategyNumber(const IndexGenContext& ctx, const IndexGenHooks& hooks);

// The pre-simulation's rounds by the index speed setting (other speeds keep `rounds`).
double PreSimRounds(int speed, double rounds);

} // namespace kel
