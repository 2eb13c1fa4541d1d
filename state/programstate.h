#pragma once
// The program's working state: the records in memory, the folders, the modes and the values the
// windows hand to each other around a modal window. One instance lives for the whole run and is
// reached through State(); headless code takes the pieces it needs as arguments instead.
//
// Integer flags hold -1 for true and 0 for false, as the stored records do.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "base/recordfile.h"
#include "state/charthandover.h"
#include "state/chartwindow.h"
#include "records/betstrategy.h"
#include "records/inference.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/strategy.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

// Page numbers of the start window's page container.
enum Page : int16_t {
    PageSetup = 0,
    PageRules = 1,
    PagePayoffs = 2,
    PagePlaying = 3,
    PageBetting = 4,
    PageArchive = 5,
    PageStart = 6,
    PageLibrary = 7,
    PageOpening = 8,
    PageTCCalc = 9,
    PageIndexes = 10,
    PageComplex = 11,
};
inline constexpr int kPageCount = 12;

struct ProgramState {
    // Records.
    UserSettingsRecord UserSettings;
    SimParamRecord SimParam;
    SimSetupRecord SimSetup;
    StrategyRecord Strategy;
    MultiParamRecord MultiParam;
    InferenceRecord Inference;
    BetStrategyRecord BetStrategy;
    // The batch list being run: entry n (1..200) is a configuration name; entry 0 unused.
    std::array<std::string, 201> BatchEntries;

    // namessim.dat, open from start-up to the end of the program ("file 1").
    OpenRecordFile SettingsFile;
    // A damaged settings file that could not be set aside at start-up is left as it is: the
    // session runs on default settings and does not save them (the user was told at start-up).
    // SettingsFile is then a working copy of the session's own (OpenRecordFile::openScratch), so
    // every writer of the settings works as usual and nothing reaches the damaged file.
    bool SettingsLeftInPlace = false;

    // Folders, files and modes.
    fs::path DataFolder;
    fs::path AppFolder;
    std::string AppTitle;
    std::string HelpFileName;
    std::string HelpFilePath;
    int16_t VantorMode = 0;
    std::string CommandLine;      // as the program was started
    fs::path ResultsPath;
    std::array<std::string, 211> ReportPageNames;
    // Texts of the special index codes 1001..1060, each 53 characters wide; element code - 1001.
    std::array<std::string, 60> SpecialCodeNames;
    int32_t ArchiveVersionMarker = 0;

    // Screen and layout.
    int16_t TwipsPerPixel = 15;
    float GridScale = 1.25f;
    int16_t FormOffset = 0;
    int16_t ScreenClass = 0;
    int16_t StatsScaleNum = 0;
    std::array<int16_t, 1> WaitCtl{};
    int16_t LowColour = 0;

    // Colour scheme, as 24-bit values blue * 65536 + green * 256 + red.
    uint32_t ColorBack = 0;
    uint32_t ColorAccent = 0;
    uint32_t ColorDark = 0;
    int16_t TransitionTime = 0;

    // Start window and command state.
    std::string CurrentTool;
    int16_t ReturnPage = 0;
    int16_t PlaySeat = 0, BetSeat = 0, TCSeat = 0;
    // The seat the custom true-count and big-player windows opened on (the count page's seat tab).
    int16_t ChartSeat = 0;
    intptr_t SetupHwnd = 0;
    int16_t SkipSimActivate = 0;
    // -1 once the statistics window has closed; the start window's next activation consumes it
    // and continues a MultiSim set or a batch when one is under way.
    int16_t ContinueJob = 0;
    int16_t OpeningDone = 0;
    // -1 while the configuration records in memory are an archived run's, put there to show its
    // statistics; the start window's next activation reads the open configuration back from its
    // files, and nothing saves the archived records over it meanwhile.
    int16_t ArchivedConfigOnView = 0;
    int16_t SpreadOpen = 0;
    int16_t WizardOn = 0, WizardStep = 0;
    std::string RenameName;
    int16_t RenameKind = 0;
    int16_t IndexGenRun = 0, AutoSimAfter = 0;
    // The index generator: the number n of the RUZ<n>.dat it creates, and -1 during the second
    // pass of a multi-pass risk-averse generation.
    int16_t IndexStrategyNumber = 0;
    int16_t MultiPassDone = 0;
    int16_t SimAbort = 0;
    // Page transition of the start window: the page to show next, the rank of the page shown and
    // of the one before (0 before the first transition), and the assistant screen of the page.
    int16_t PageRequested = 0;
    int16_t PageRank = 0, PreviousRank = 0;
    int16_t CurrentScreen = 0;

    // The run and its results, shared by the start of a run, the run driver and the statistics
    // window.
    // The result arrays of the run on view or in progress.
    std::unique_ptr<ResultSet> Results = std::make_unique<ResultSet>();
    int16_t SimRunning = 0;     // -1 from the launch of a run until the run driver ends it
    int16_t ExtendingRun = 0;   // -1 while the archive's Extend command re-runs an archived run
    int16_t SideBySide = 0;     // 2 while an archived run is shown beside the run on view
    std::string DozAvadePath;   // archive sl<N>.SZP of the comparison run; empty when none chosen
    std::string SideBySidePath; // archive of the run on view when it came from the archive

    // Strategy hand-over.
    std::array<int16_t, 2> PlayStratNo{};
    std::string CurStratName;
    int16_t StratDecks = 0;
    int16_t IndexLimitMode = 0;
    int16_t SideCountPick = 0, InferencePick = 0;
    int16_t UserStratTree = 0;
    int16_t BetStratDirty = 0;
    int16_t StratListOnly = 0;
    int16_t DefineFromAttach = 0;
    std::array<int16_t, 2> LoadedTables{};
    int16_t StratPreloaded = 0; // -1 while the caller has placed the strategy to load in Strategy
    int16_t TabhnEdit = 0;
    int16_t ShowStratFiles = 0;
    int16_t DefBetStratNo = 0;
    // Strategy table window hand-over: the table shown first and the tab opened on activation.
    int16_t TabhnKind = 0;
    int16_t TabhnCount = 0;

    // Betting-strategy hand-over around the betting window: [0] the strategy in work or chosen;
    // attach mode (-1: the window only picks a strategy), display-only use, a given strategy to
    // open at once, the heat row (1 or 3) or tracking-zone slot (2 or 3) being chosen for, element
    // 1 of CallerStratEdit (-1 while the multi-betting window edits one of its components), and
    // -99 in AttachCancelled once the window was left by Cancel (also the playing-strategy attach
    // window's, left by Escape or its close box).
    std::array<int16_t, 2> BetStratNo{};
    int16_t AttachMode = 0;
    int16_t BetDisplayOnly = 0;
    int16_t BetAttachFlag = 0;
    int16_t HeatBetSlot = 0, ZoneBetSlot = 0;
    std::array<int16_t, 2> CallerStratEdit{};
    int16_t AttachCancelled = 0;

    // Assistant.
    int16_t NoAgent = -1;
    int16_t AgentActive = 0;
    int16_t AgentPosX = 0;
    std::array<int16_t, 161> TipShown{};

    // Computed charts handed to the chart window.
    ChartHandOver Chart;
    // The statistics charts window's seat hand-over and switches.
    ChartWindowShared Charts;
    // -1 while the Vantor viewer has the calculators window open with its figures; the calculators'
    // first activation consumes it.
    int16_t CalcFromVantor = 0;

    // Message windows: the text last shown, the steady-clock second at which the message window
    // last closed, and the flag the Vantor window sets around its abort question.
    std::string LastMessage;
    double MessageClosedAt = 0;
    bool MessageClosedOnce = false;
    int16_t VantorAbortQuestion = 0;
    // The answer of the last abort question: -1 abort, 0 continue. The running windows read it
    // after the question closed and pass it to their own engine.
    int32_t AbortAnswer = 0;

    // Writes the settings record back as record 1 of the open settings file.
    Status SaveSettings();
    // Closes every file the program keeps open (only the settings file stays open).
    void CloseAllFiles();
};

// The one program state of this run.
ProgramState& State();

} // namespace kel
