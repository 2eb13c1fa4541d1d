#include "app/commandbar.h"

#include "ui/helpers.h"
#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/configfiles.h"

namespace kel {

const char* const kHomePage = "https://www.velmora.example/";
const char* const kUpdatePage = "https://www.velmora.example/downloads.htm#free";
const char* const kStatsSitePage = "https://www.handwell.example/";

const std::vector<BandDef>& CommandBarLayout()
{
    static const std::vector<BandDef> kBands = {
        {"SBar", false,
         {
             {"Wizard", "Sim Asst", "Invoke the Sim Assistant"},
             {"new", "New", "Create a new configuration"},
             {"open", "Open", "Open an existing configuration"},
             {"Setup", "Setup", "General Sim Parameters"},
             {"Rules", "Rules", "Common Rules"},
             {"Payoffs", "Payoffs", "Unusual Rules and Modified Decks"},
             {"Playing", "Playing", "Playing Strategies"},
             {"Betting", "Betting", "Betting Strategies"},
             {"TC Calc.", "TC Calc.", "True Count Calculations"},
             {"Indexes", "Indexes", "Indexes", true},
             {"Complex", "Nuances", "Complex"},
             {"Find", "Archives", "Find an old sim"},
             {"Start Sim", "Start Sim", "Start Sim"},
             {"Help", "Help", "Help for the current screen"},
         }},
        {"MBar", true,
         {
             {"mnuFile", "&File", "", false, "mnuFile"},
             {"mnuEdit", "&Edit", "", false, "mnuEdit"},
             {"mnuTools", "&Tools", "", false, "mnuTools"},
             {"Web", "&Web", "", false, "mnuWeb"},
             {"mnuHelp", "&Help", "", false, "mnuHelp"},
         }},
        {"mnuFile", true,
         {
             {"new", "&New", "Create a new configuration"},
             {"open", "&Open", "Open an existing configuration"},
             {"Open Previous", "Open &Previous", "Open the configuration last used"},
             {"save", "&Save", "Save the configuration"},
             {"Assistant", "Pre&ferences", "Preferences"},
             {"exit", "E&xit", "Exit"},
         }},
        {"mnuEdit", true,
         {
             {"Setup", "&Setup", "General Sim Parameters"},
             {"Rules", "&Rules", "Common Rules"},
             {"Payoffs", "&Payoffs", "Unusual Rules and Modified Decks"},
             {"Systems", "S&ystems", "Playing Strategies"},
             {"Betting", "&Betting", "Betting Strategies"},
             {"TC Calc.", "TC Calc.", "True Count Calculations"},
             {"Complex", "Nuances", "Complex"},
             {"Find", "&Find Old Sim", "Find an old sim"},
             {"Copy", "C&opy", "Copy"},
             {"Start Sim", "S&tart Sim", "Start Sim"},
         }},
        {"mnuTools", true,
         {
             {"RaVavuvo", "RaVavuvo", "Launch RaVavuvo"},
             {"Calculator", "Risk/Goal/Bankroll/Results Calculators", "Risk/Goal/Bankroll/Results Calculators"},
             {"Efficiency Calculator", "Efficiency Calculator", "Efficiency Calculator"},
             {"UnZip2", "UnZip a file", "UnZip a file"},
             {"Vantor It! Setup", "Vantor It! Setup", "Vantor It! Setup"},
             {"Batch", "Batch Facility", "Batch Facility"},
             {"Multi", "Multi-Sim", "Multi-Sim"},
             {"Export2", "Export", "Export to another PC"},
             {"Define Playing Strategy", "Maintain Playing Strategies", "Maintain Playing Strategies"},
             {"Define Betting Strategy", "Maintain Betting Strategies", "Maintain Betting Strategies"},
         }},
        {"mnuWeb", true,
         {
             {"Zr What's New", "Zr What's &New", "Zr What's New"},
             {"Zr Latest Update", "Zr Latest &Update", "Zr Latest Update"},
             {"Handwell", "&Handwell", "Handwell"},
         }},
        {"mnuHelp", true,
         {
             {"Help", "Screen &Help", "Help for the current screen"},
             {"miHContents", "&Contents", "Help contents"},
             {"Balloon Help", "Show Balloons", "Show Balloons"},
             {"miHAbout", "&About", "About"},
         }},
    };
    return kBands;
}

int PageOfTool(const std::string& name)
{
    static const std::pair<const char*, int> kPages[] = {
        {"Setup", PageSetup},     {"Rules", PageRules},       {"Payoffs", PagePayoffs},
        {"Playing", PagePlaying}, {"Betting", PageBetting},   {"TC Calc.", PageTCCalc},
        {"Indexes", PageIndexes}, {"Complex", PageComplex},
    };
    for (const auto& [tool, page] : kPages)
        if (name == tool)
            return page;
    return -1;
}

namespace {
bool IsArchiveCommand(const std::string& name)
{
    return name == "Find" || name == "UnZip2";
}
} // namespace

bool CommandDispatcher::IsAvailable(const std::string& name) const
{
    const AppEntries& e = entries_;
    if (PageOfTool(name) >= 0)
        return true;
    if (IsArchiveCommand(name))
        return bool(e.ArchiveCommand);
    static const std::vector<std::pair<std::string, std::function<void()> AppEntries::*>> kWindows = {
        {"Efficiency Calculator", &AppEntries::frmeff},
        {"Calculator", &AppEntries::frmDS16},
        {"Multi", &AppEntries::frmInc},
        {"Define Playing Strategy", &AppEntries::frmdefine},
        {"Define Betting Strategy", &AppEntries::FRMSIMBET},
        {"Assistant", &AppEntries::frmAsst},
        {"miHAbout", &AppEntries::frmabout},
        {"RaVavuvo", &AppEntries::MainFrame},
        {"Batch", &AppEntries::frmBatch},
        {"Vantor It! Setup", &AppEntries::frmVantor},
        {"Export2", &AppEntries::DoExport},
        {"Start Sim", &AppEntries::StartSim},
        {"save", &AppEntries::SaveConfig},
        {"Open Previous", &AppEntries::OpenConfig},
    };
    for (const auto& [tool, member] : kWindows)
        if (name == tool)
            return bool(e.*member);
    if (name == "Wizard")
        return bool(e.AssistantSay);
    if (name == "new" || name == "open" || name == "Systems")
        return bool(e.DoFlip2);
    // Help, web, balloon, exit, menu headers and the tools without action.
    return true;
}

void CommandDispatcher::SBarCommand(const std::string& band, const std::string& name)
{
    host_.AttachBalloons();
    PreviousCommand = CurrentCommand;
    CurrentCommand = name;

    if (const int page = PageOfTool(name); page >= 0) {
        if (!PageCommand(band, name, page))
            return;
    } else if (IsArchiveCommand(name)) {
        if (entries_.ArchiveCommand)
            entries_.ArchiveCommand(name);
    } else if (name == "Start Sim") {
        call(entries_.StartSim);
    } else if (name == "Help") {
        host_.ShowHelp(1);
    } else if (name == "miHContents") {
        host_.ShowHelp(11);
    } else if (name == "Balloon Help") {
        host_.SwitchBalloonHelp();
    } else if (name == "Zr What's New") {
        host_.OpenUrl(kHomePage);
        return;
    } else if (name == "Zr Latest Update") {
        host_.OpenUrl(kUpdatePage);
        return;
    } else if (name == "Handwell") {
        host_.OpenUrl(kStatsSitePage);
        return;
    } else if (name == "Export2") {
        call(entries_.DoExport);
    } else if (name == "Copy" || name == "Sort QV") {
        // No action of their own.
    } else if (name == "Wizard") {
        if (!st_.NoAgent)
            host_.ShowAgent();
        st_.AgentActive = -1;
        // The tip of the screen shown is spoken again.
        const int screen = st_.CurrentScreen;
        st_.TipShown[screen] = 0;
        if (entries_.AssistantSay)
            entries_.AssistantSay(screen, nullptr);
    } else if (name == "Open Previous") {
        if (const std::string why = PreviousMissing(); !why.empty()) {
            host_.ShowMessage(why);
            return;
        }
        if (!OpenPrevious())
            return;
    } else if (name == "exit") {
        ExitProgram();
        return;
    } else if (name == "save") {
        // The File menu's Save keeps the open configuration.
        if (ConfigOpen != -1) {
            host_.ShowMessage(kMustOpen);
            return;
        }
        call(entries_.SaveConfig);
    } else if (name == "Batch") {
        call(entries_.SaveConfig);
        // The configuration open now: a batch refused at its first launch leaves it open as it was.
        const bool wasOpen = ConfigOpen == -1;
        const std::string openName = st_.UserSettings.SimName();
        call(entries_.frmBatch);
        host_.doactivate();
        if (st_.UserSettings.BatchOn() == 0)
            return;
        const int32_t archived = st_.UserSettings.ArchiveCount();
        BatchStart();
        // Refused: no run goes on or was archived, and the batch is disarmed.
        if (wasOpen && st_.SimRunning != -1 && st_.UserSettings.BatchOn() == 0 &&
            st_.UserSettings.ArchiveCount() == archived) {
            st_.UserSettings.setSimName(openName);
            OpenPrevious();
        }
    } else if (name == "Vantor It! Setup") {
        if (ConfigOpen != -1) {
            host_.ShowMessage(kMustOpen);
            return;
        }
        VantorSetup();
    } else if (!WindowCommand(name)) {
        if (entries_.DoFlip2)
            entries_.DoFlip2(name);
    }
    host_.Finish();
}

bool CommandDispatcher::PageCommand(const std::string& band, const std::string& name, int page)
{
    if (ConfigOpen != -1) {
        host_.ShowMessage(kMustOpen);
        CurrentCommand = PreviousCommand;
        return false;
    }
    if (page == PageIndexes)
        call(entries_.DoIndMask);
    else if (page == PageComplex)
        ComplexDefaults();
    host_.ShowPage(page);
    if (!st_.CurrentTool.empty())
        host_.SetToolChecked("SBar", st_.CurrentTool, false);
    host_.SetToolChecked(band, name, true);
    st_.CurrentTool = name;
    return true;
}

void CommandDispatcher::ComplexDefaults()
{
    UserSettingsRecord& us = st_.UserSettings;
    if (us.TopStripCards() == 0) {
        us.setGrabMode(1);
        us.setGrabPlusMinus(6);
        us.setTopStripCards(13);
        us.setBottomStripCards(13);
        us.setStripPlusMinus(3);
        us.setPlugPlusMinus(6);
        us.setRifflePlusMinus(1);
        us.setRiffleAmount(2);
        us.setNeatPiles(-1);
    }
    if (us.RifflePercent(0) == 0 && us.RifflePercent(1) == 0 && us.RifflePercent(2) == 0 &&
        us.RifflePercent(3) == 0) {
        us.setRifflePercent(0, 80);
        us.setRifflePercent(1, 17);
        us.setRifflePercent(2, 3);
    }
}

bool CommandDispatcher::WindowCommand(const std::string& name)
{
    if (name == "Efficiency Calculator") {
        call(entries_.frmeff);
    } else if (name == "Calculator") {
        call(entries_.frmDS16);
        host_.doactivate();
    } else if (name == "Multi") {
        call(entries_.frmInc);
        call(entries_.StoreConfig);
    } else if (name == "Define Playing Strategy") {
        st_.SetupHwnd = 0;
        st_.StratListOnly = -1;
        call(entries_.frmdefine);
        host_.doactivate();
        st_.StratListOnly = 0;
    } else if (name == "Define Betting Strategy") {
        st_.DefBetStratNo = 0;
        st_.SetupHwnd = 0;
        call(entries_.FRMSIMBET);
        // The shared betting record leaves in its "Basic" form with empty won and lost tables.
        constexpr size_t kWonTable = 4817, kLostTable = 13661, kTableBytes = 2 * 22 * 201;
        for (size_t off : {kWonTable, kLostTable})
            for (size_t i = 0; i < kTableBytes; ++i)
                st_.BetStrategy.setByte(off + i, 0);
        st_.BetStrategy.setI16(4705, -1);
        host_.doactivate();
    } else if (name == "Assistant") {
        call(entries_.frmAsst);
        host_.DoMainColors();
        if (st_.NoAgent != -1)
            host_.SetAgentSound(st_.UserSettings.SoundOff() == 0);
    } else if (name == "miHAbout") {
        call(entries_.frmabout);
    } else if (name == "RaVavuvo") {
        call(entries_.MainFrame);
        host_.doactivate();
        if (st_.SpreadOpen != -1)
            call(entries_.NewSheetWindow);
        st_.SpreadOpen = -1;
    } else {
        return false;
    }
    return true;
}

void CommandDispatcher::CheckSetupTool()
{
    if (!st_.CurrentTool.empty())
        host_.SetToolChecked("SBar", st_.CurrentTool, false);
    host_.SetToolChecked("SBar", "Setup", true);
    st_.CurrentTool = "Setup";
}

void CommandDispatcher::BatchStart()
{
    if (!host_.BatchStarts()) {
        // Nothing opened or run: the batch is disarmed, in the settings file too.
        st_.UserSettings.setBatchOn(0);
        (void)st_.SaveSettings();
        return;
    }
    st_.UserSettings.setBatchOn(1);
    OpeningConfig = -1;
    call(entries_.OpenConfig);
    OpeningConfig = 0;
    call(entries_.getcfg);
    host_.ShowPage(PageSetup);
    ConfigOpen = -1;
    CheckSetupTool();
    st_.UserSettings.setBatchIndex(1);
    call(entries_.cmdsim_click);
}

void CommandDispatcher::VantorSetup()
{
    host_.ClearBetSideCountLabel();
    const int seat = host_.BettingSeat();
    if (seat >= 0 && seat < 7) {
        for (int card = 1; card <= 10; ++card)
            st_.SimSetup.setBetSCValues(static_cast<size_t>(card * 7 + seat), 0);
        st_.SimSetup.setBetSCInitial(static_cast<size_t>(seat), 0);
    }
    call(entries_.SaveConfig);
    host_.HideStartWindow();
    call(entries_.frmVantor);
    host_.ShowStartWindow();
    host_.doactivate();
}

std::string CommandDispatcher::PreviousMissing() const
{
    const std::string name = st_.UserSettings.SimName();
    if (name.find_first_not_of(' ') == std::string::npos)
        return "No configuration has been used yet: open one with Open or make one with New.";
    if (!IsBareName(name) || !FileExists(ResolveInFolder(st_.DataFolder, name + ".zra")))
        return "The configuration \"" + name + "\" used last is no longer in the data folder (" + name +
               ".zra was not found): open another with Open or make one with New.";
    return {};
}

bool CommandDispatcher::OpenPrevious()
{
    const std::string name = st_.UserSettings.SimName();
    // The name comes from the settings file: it must stay a plain name inside the data folder.
    if (!IsBareName(name))
        return false;
    const fs::path zra = ResolveInFolder(st_.DataFolder, name + ".zra");
    if (!FileExists(zra))
        return false;
    if (Status s = CheckConfiguration(st_.DataFolder, name); !s) {
        host_.ShowMessage(s.message()); // damaged: the records in memory stay as they are
        return false;
    }
    SimParamRecord param;
    if (ReadRecord(zra, 1, param))
        st_.SimParam = param;
    SimSetupRecord setup;
    if (ReadRecord(ResolveInFolder(st_.DataFolder, name + ".cfa"), 1, setup))
        st_.SimSetup = setup;
    OpeningConfig = -1;
    call(entries_.OpenConfig);
    OpeningConfig = 0;
    call(entries_.getcfg);
    host_.ShowPage(PageSetup);
    ConfigOpen = -1;
    CheckSetupTool();
    return true;
}

void CommandDispatcher::ExitProgram()
{
    if (!host_.CloseSheets())
        return;
    if (ConfigOpen == -1)
        call(entries_.SaveConfig);
    (void)st_.SaveSettings();
    st_.CloseAllFiles();
    host_.Quit();
}

} // namespace kel
