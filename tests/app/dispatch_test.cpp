/*
 * Sends band and tool names to CommandDispatcher and checks what reaches the window, the other
 * windows' entries, the program state and the files on disk. The fake window and the stub entries
 * write to one shared log, so a test can compare the order of calls across both. The fixture
 * builds state, entries, window and dispatcher anew for each test, around a data folder of its
 * own. A test sets the state it needs, calls SBarCommand, then reads the log, the state or a
 * record read back from the folder. ConfigOpen is -1 while a configuration is open and 0 while
 * none is.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

#include "app/commandbar.h"
#include "base/recordfile.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Records every call the dispatcher makes on the window and on the other windows' entries.
struct FakeHost : CommandHost {
    // One log in call order, filled by this window and by the stub entries of the fixture. Check
    // marks, AttachBalloons and BettingSeat leave no line in it, so exact comparisons of the log
    // say nothing about them.
    std::vector<std::string> calls;
    // The texts shown; the log above gets only "Message" for each, which keeps their place among
    // the other calls.
    std::vector<std::string> messages;
    // Band and tool together form the key, because the same tool name can stand in more than one
    // band and each has its own mark.
    std::set<std::pair<std::string, std::string>> checked;
    // Counted from 0: the Vantor test expects index 2 of the seven seats to be cleared.
    int bettingSeat = 2;

    void AttachBalloons() override {}
    void ShowMessage(const std::string& t) override { messages.push_back(t); calls.push_back("Message"); }
    void SetToolChecked(const std::string& band, const std::string& tool, bool on) override
    {
        if (on)
            checked.insert({band, tool});
        else
            checked.erase({band, tool});
    }
    void ShowPage(int page) override { calls.push_back("ShowPage:" + std::to_string(page)); }
    void Finish() override { calls.push_back("Finish"); }
    void doactivate() override { calls.push_back("doactivate"); }
    void DoMainColors() override { calls.push_back("DoMainColors"); }
    void HideStartWindow() override { calls.push_back("Hide"); }
    void ShowStartWindow() override { calls.push_back("Show"); }
    void Quit() override { calls.push_back("Quit"); }
    bool sheetsClose = true; // the spreadsheet window's workbooks all close when asked
    // Logs before it answers, so a refused close still shows in the log.
    bool CloseSheets() override
    {
        calls.push_back("CloseSheets");
        return sheetsClose;
    }
    void ShowHelp(int c) override { calls.push_back("ShowHelp:" + std::to_string(c)); }
    void OpenUrl(const std::string& a) override { calls.push_back("OpenUrl:" + a); }
    void SwitchBalloonHelp() override { calls.push_back("SwitchBalloonHelp"); }
    void ShowAgent() override { calls.push_back("ShowAgent"); }
    void SetAgentSound(bool on) override { calls.push_back(on ? "AgentSound:on" : "AgentSound:off"); }
    void ClearBetSideCountLabel() override { calls.push_back("ClearSCB"); }
    int BettingSeat() override { return bettingSeat; }

    // Compares whole entries, arguments included: "ShowPage:1" is not found in a log that holds
    // only "ShowPage:11".
    bool called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }
};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the running test's name, so tests run side by side in separate
        // processes do not share files.
        dir = fs::temp_directory_path() /
              (std::string("kelvane-dispatch-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left; a leftover configuration would
        // change what Open Previous finds.
        fs::remove_all(dir);
        fs::create_directories(dir);
        st = std::make_unique<ProgramState>();
        st->DataFolder = dir;
        st->NoAgent = -1;
        // A failure here ends SetUp, and GoogleTest then skips the test body but still calls
        // TearDown, so the dispatcher that was not yet built is not used.
        ASSERT_TRUE(st->SettingsFile.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
        // Makes an entry that logs its own name and does nothing else. The inner lambda keeps the
        // bare pointer, which is enough because the names passed below are string literals and
        // live as long as the program.
        auto rec = [this](const char* name) { return [this, name] { host.calls.push_back(name); }; };
        entries.frmeff = rec("frmeff");
        entries.frmDS16 = rec("frmDS16");
        entries.frmInc = rec("frmInc");
        entries.frmdefine = rec("frmdefine");
        entries.FRMSIMBET = rec("FRMSIMBET");
        entries.frmAsst = rec("frmAsst");
        entries.frmabout = rec("frmabout");
        entries.MainFrame = rec("MainFrame");
        entries.NewSheetWindow = rec("NewSheetWindow");
        entries.frmBatch = rec("frmBatch");
        entries.frmVantor = rec("frmVantor");
        entries.DoExport = rec("DoExport");
        entries.StartSim = rec("StartSim");
        entries.getcfg = rec("getcfg");
        entries.StoreConfig = rec("StoreConfig");
        entries.DoIndMask = rec("DoIndMask");
        entries.cmdsim_click = rec("cmdsim_click");
        entries.SaveConfig = rec("SaveConfig");
        entries.OpenConfig = rec("OpenConfig");
        // Entries that take an argument log it after a colon, so that "new" and "open", which
        // share DoFlip2, can be told apart.
        entries.DoFlip2 = [this](const std::string& n) { host.calls.push_back("DoFlip2:" + n); };
        entries.ArchiveCommand = [this](const std::string& n) { host.calls.push_back("Archive:" + n); };
        entries.AssistantSay = [this](int s, QWidget*) { host.calls.push_back("AssistantSay:" + std::to_string(s)); };
        dispatcher = std::make_unique<CommandDispatcher>(*st, entries, host);
    }
    void TearDown() override
    {
        // Closed before the folder is removed, since Windows does not delete a file that is open.
        // After an exit test the dispatcher has closed it already, so this close must accept a
        // closed file.
        st->SettingsFile.close();
        fs::remove_all(dir);
    }

    fs::path dir;
    std::unique_ptr<ProgramState> st;
    AppEntries entries;
    FakeHost host;
    // Declared last and therefore destroyed first, before the state, entries and host it was built
    // with.
    std::unique_ptr<CommandDispatcher> dispatcher;
};

TEST_F(DispatchTest, EveryToolReachesItsHandler)
{
    // Open Previous needs a name used last and its main file on disk; without them it would show a
    // message and never reach OpenConfig. The .zra alone is enough for that call.
    st->UserSettings.setSimName("Last Game");
    ASSERT_TRUE(WriteRecord(dir / "Last Game.zra", 1, SimParamRecord()).ok());
    // Keyed by tool name alone, so a tool that stands in several bands must do the same from each.
    // The 41 names here cover 52 tools in the layout. Copy has no call of its own to look for, so
    // only the closing Finish is checked.
    const std::map<std::string, std::string> expected = {
        {"Wizard", "AssistantSay:0"},
        {"new", "DoFlip2:new"},
        {"open", "DoFlip2:open"},
        {"Setup", "ShowPage:0"},
        {"Rules", "ShowPage:1"},
        {"Payoffs", "ShowPage:2"},
        {"Playing", "ShowPage:3"},
        {"Betting", "ShowPage:4"},
        {"TC Calc.", "ShowPage:9"},
        {"Indexes", "DoIndMask"},
        {"Complex", "ShowPage:11"},
        {"Find", "Archive:Find"},
        {"Start Sim", "StartSim"},
        {"Help", "ShowHelp:1"},
        {"mnuFile", "DoFlip2:mnuFile"},
        {"mnuEdit", "DoFlip2:mnuEdit"},
        {"mnuTools", "DoFlip2:mnuTools"},
        {"Web", "DoFlip2:Web"},
        {"mnuHelp", "DoFlip2:mnuHelp"},
        {"Open Previous", "OpenConfig"},
        {"save", "SaveConfig"},
        {"Assistant", "frmAsst"},
        {"exit", "Quit"},
        {"Systems", "DoFlip2:Systems"},
        {"Copy", "Finish"},
        {"RaVavuvo", "MainFrame"},
        {"Calculator", "frmDS16"},
        {"Efficiency Calculator", "frmeff"},
        {"UnZip2", "Archive:UnZip2"},
        {"Vantor It! Setup", "frmVantor"},
        {"Batch", "frmBatch"},
        {"Multi", "frmInc"},
        {"Export2", "DoExport"},
        {"Define Playing Strategy", "frmdefine"},
        {"Define Betting Strategy", "FRMSIMBET"},
        {"Zr What's New", std::string("OpenUrl:") + kHomePage},
        {"Zr Latest Update", std::string("OpenUrl:") + kUpdatePage},
        {"Handwell", std::string("OpenUrl:") + kStatsSitePage},
        {"miHContents", "ShowHelp:11"},
        {"Balloon Help", "SwitchBalloonHelp"},
        {"miHAbout", "frmabout"},
    };
    size_t tools = 0;
    for (const BandDef& band : CommandBarLayout()) {
        for (const ToolDef& tool : band.tools) {
            ++tools;
            const auto it = expected.find(tool.name);
            ASSERT_NE(it, expected.end()) << "no expectation for " << tool.name;
            // Set again for every tool because the one before may have changed it, and the page
            // commands are refused without an open configuration. Clearing the log keeps an
            // earlier tool's call from satisfying this one's check.
            dispatcher->ConfigOpen = -1;
            host.calls.clear();
            dispatcher->SBarCommand(band.name, tool.name);
            // Looks for the call anywhere in the log, so steps around it, such as a SaveConfig
            // before or a Finish after, do not matter here; the tests below check the full order
            // for some tools.
            EXPECT_TRUE(host.called(it->second)) << band.name << "/" << tool.name << " did not reach " << it->second;
            EXPECT_EQ(dispatcher->CurrentCommand, tool.name);
            EXPECT_TRUE(dispatcher->IsAvailable(tool.name)) << tool.name;
        }
    }
    // Without the count, an empty or shortened layout would pass the loops unnoticed. Adding a
    // tool to a band means raising this number and, for a new name, adding an expectation.
    EXPECT_EQ(tools, 52u);
}

TEST_F(DispatchTest, ToolsWithoutTheirWindowAreNotAvailable)
{
    // A second dispatcher on the same state and window, but with no entry filled in. Each tool in
    // the first list reaches its work through an entry, so it must be reported as unavailable.
    AppEntries none;
    CommandDispatcher d(*st, none, host);
    for (const char* name : {"Calculator", "Batch", "new", "open", "Find", "Start Sim", "Wizard", "Export2", "Open Previous"})
        EXPECT_FALSE(d.IsAvailable(name)) << name;
    // These are carried out by the window itself (pages, help, addresses, quitting) and stay
    // available with no entries at all.
    for (const char* name : {"Setup", "Rules", "Help", "exit", "Balloon Help", "Handwell", "miHContents"})
        EXPECT_TRUE(d.IsAvailable(name)) << name;
}

TEST_F(DispatchTest, PageCommandWithoutConfigurationIsRefused)
{
    // An accepted command first, so that CurrentCommand has a value the refused one could wrongly
    // overwrite.
    dispatcher->SBarCommand("SBar", "new");
    host.calls.clear();
    dispatcher->SBarCommand("SBar", "Rules");
    // The messages are not cleared after "new", so the single entry also shows that "new" itself
    // raised no objection.
    EXPECT_EQ(host.messages, std::vector<std::string>{kMustOpen});
    EXPECT_EQ(dispatcher->CurrentCommand, "new");
    EXPECT_FALSE(host.called("ShowPage:1"));
    EXPECT_FALSE(host.called("Finish"));
}

TEST_F(DispatchTest, EditMenuPageChecksTheMenuToolAndUnchecksTheToolbarTool)
{
    dispatcher->ConfigOpen = -1;
    dispatcher->SBarCommand("SBar", "Rules");
    EXPECT_TRUE(host.checked.count({"SBar", "Rules"}));
    dispatcher->SBarCommand("mnuEdit", "Setup");
    EXPECT_TRUE(host.checked.count({"mnuEdit", "Setup"}));
    // The mark must go from the band it was set in, although the new command came from another
    // band; otherwise two pages would look selected at once.
    EXPECT_FALSE(host.checked.count({"SBar", "Rules"}));
    EXPECT_EQ(st->CurrentTool, "Setup");
}

TEST_F(DispatchTest, ComplexKeepsShuffleDefaultsAlreadySet)
{
    dispatcher->ConfigOpen = -1;
    dispatcher->SBarCommand("SBar", "Complex");
    // The first visit fills in the defaults: 13, -1 and 80 here.
    EXPECT_EQ(st->UserSettings.TopStripCards(), 13);
    EXPECT_EQ(st->UserSettings.NeatPiles(), -1);
    EXPECT_EQ(st->UserSettings.RifflePercent(0), 80);
    EXPECT_EQ(st->UserSettings.RifflePercent(3), 0);
    // A value the user might enter. The second visit must find the defaults already set and leave
    // the 9 alone.
    st->UserSettings.setGrabPlusMinus(9);
    st->UserSettings.setRifflePercent(3, 5);
    dispatcher->SBarCommand("SBar", "Complex");
    EXPECT_EQ(st->UserSettings.GrabPlusMinus(), 9);
    EXPECT_EQ(st->UserSettings.RifflePercent(0), 80);
}

TEST_F(DispatchTest, BatchClosedWithoutStartingEnds)
{
    // The stub frmBatch leaves BatchOn untouched, which stands for a batch window closed without
    // starting, so nothing may be opened or run afterwards.
    dispatcher->SBarCommand("mnuTools", "Batch");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SaveConfig", "frmBatch", "doactivate"}));
}

TEST_F(DispatchTest, BatchStartsWithItsFirstEntry)
{
    // Replaced after SetUp has built the dispatcher, so this relies on the dispatcher reading the
    // fixture's entries and not a copy. The 7 must not survive: the checks below expect the batch
    // to begin at entry 1.
    entries.frmBatch = [this] {
        st->UserSettings.setBatchOn(7);
        host.calls.push_back("frmBatch");
    };
    // Starts from another page, so the mark on Setup at the end shows that opening the entry moved
    // the selection.
    st->CurrentTool = "Rules";
    dispatcher->SBarCommand("mnuTools", "Batch");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SaveConfig", "frmBatch", "doactivate", "OpenConfig",
                                                    "getcfg", "ShowPage:0", "cmdsim_click", "Finish"}));
    EXPECT_EQ(st->UserSettings.BatchOn(), 1);
    EXPECT_EQ(st->UserSettings.BatchIndex(), 1);
    EXPECT_EQ(dispatcher->ConfigOpen, -1);
    EXPECT_TRUE(host.checked.count({"SBar", "Setup"}));
}

TEST_F(DispatchTest, ExitSavesTheConfigurationAndTheSettings)
{
    dispatcher->ConfigOpen = -1;
    st->UserSettings.setSimName("Kept");
    dispatcher->SBarCommand("mnuFile", "exit");
    // The order matters: the workbooks are asked first because they can still stop the exit, and
    // the configuration is saved before Quit.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseSheets", "SaveConfig", "Quit"}));
    EXPECT_FALSE(st->SettingsFile.isOpen());
    // Read from the disk, not from memory, to show that the settings were written before their
    // file was closed.
    UserSettingsRecord onDisk;
    ASSERT_TRUE(ReadRecord(dir / "namessim.dat", 1, onDisk).ok());
    EXPECT_EQ(onDisk.SimName(), "Kept");
}

TEST_F(DispatchTest, ExitWithoutConfigurationSavesOnlyTheSettings)
{
    dispatcher->SBarCommand("mnuFile", "exit");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseSheets", "Quit"}));
}

// A workbook of the spreadsheet window that stays open (its save question cancelled, or its
// changes not written) keeps the program running: nothing is saved or closed.
TEST_F(DispatchTest, ExitWithAWorkbookKeptOpenEndsNothing)
{
    // With a configuration open, a completed exit would log SaveConfig, so its absence below shows
    // that the exit stopped at the workbooks.
    dispatcher->ConfigOpen = -1;
    host.sheetsClose = false;
    dispatcher->SBarCommand("mnuFile", "exit");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CloseSheets"}));
    EXPECT_TRUE(st->SettingsFile.isOpen());
}

TEST_F(DispatchTest, SaveNeedsAnOpenConfiguration)
{
    dispatcher->SBarCommand("mnuFile", "save");
    EXPECT_EQ(host.messages, std::vector<std::string>{kMustOpen});
    EXPECT_FALSE(host.called("SaveConfig"));
}

TEST_F(DispatchTest, OpenPreviousWithoutItsFilesSaysWhyAndOpensNothing)
{
    const std::string gone = "The configuration \"Gone\" used last is no longer in the data folder (Gone.zra "
                             "was not found): open another with Open or make one with New.";
    const std::string none = "No configuration has been used yet: open one with Open or make one with New.";
    // A configuration deleted after it was used, a name no file can have, none used yet.
    const struct {
        const char* name;
        std::string said;
    } cases[] = {{"Gone", gone}, {"../Gone", "The configuration \"../Gone\" used last is no longer in the data "
                                             "folder (../Gone.zra was not found): open another with Open or make "
                                             "one with New."},
                 {"", none}};
    for (const auto& c : cases) {
        st->UserSettings.setSimName(c.name);
        host.calls.clear();
        host.messages.clear();
        dispatcher->SBarCommand("mnuFile", "Open Previous");
        // The exact comparison rules out OpenConfig as well as any page change.
        EXPECT_EQ(host.calls, std::vector<std::string>{"Message"}) << c.name; // nothing opened
        EXPECT_EQ(host.messages, std::vector<std::string>{c.said}) << c.name;
        EXPECT_EQ(dispatcher->ConfigOpen, 0);
    }
    // Only the .cfa left: the main file is what opens, so it is named.
    SimSetupRecord s;
    // Written as gone.cfa while the setting says "Gone"; the message must still name Gone.zra, in
    // the spelling of the setting.
    ASSERT_TRUE(WriteRecord(dir / "gone.cfa", 1, s).ok());
    st->UserSettings.setSimName("Gone");
    host.messages.clear();
    dispatcher->SBarCommand("mnuFile", "Open Previous");
    EXPECT_EQ(host.messages, std::vector<std::string>{gone});
}

TEST_F(DispatchTest, OpenPreviousReadsBothRecords)
{
    // Each record gets a value of its own before it is written, so the comparisons below have file
    // content to find.
    SimParamRecord p;
    p.setI16(3717, 4);
    SimSetupRecord s;
    s.setConfigName("Prev");
    // The files are in lower case and the setting says "Prev", so on a case-sensitive file system
    // this passes only if the lookup ignores case.
    ASSERT_TRUE(WriteRecord(dir / "prev.zra", 1, p).ok());
    ASSERT_TRUE(WriteRecord(dir / "prev.cfa", 1, s).ok());
    st->UserSettings.setSimName("Prev");
    dispatcher->SBarCommand("mnuFile", "Open Previous");
    EXPECT_EQ(st->SimParam, p);
    EXPECT_EQ(st->SimSetup, s);
    EXPECT_EQ(dispatcher->ConfigOpen, -1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"OpenConfig", "getcfg", "ShowPage:0", "Finish"}));
}

TEST_F(DispatchTest, VantorSetupClearsTheBettingSeatsSideCount)
{
    dispatcher->SBarCommand("mnuTools", "Vantor It! Setup");
    EXPECT_EQ(host.messages, std::vector<std::string>{kMustOpen});

    dispatcher->ConfigOpen = -1;
    // Fills the whole table, 12 cards by 7 seats, with a value other than 0, so both cleared and
    // untouched cells can be recognised.
    for (size_t i = 0; i < 84; ++i)
        st->SimSetup.setBetSCValues(i, 5);
    for (size_t s = 0; s < 7; ++s)
        st->SimSetup.setBetSCInitial(s, 3);
    host.calls.clear();
    dispatcher->SBarCommand("mnuTools", "Vantor It! Setup");
    for (size_t card = 0; card < 12; ++card)
        for (size_t seat = 0; seat < 7; ++seat)
            if (card * 7 + seat < 84) {
                // A cell's index is card * 7 + seat. For seat 2, cards 1 to 10 are indexes 9, 16
                // and so on up to 72, and these become 0; cards 0 and 11 (indexes 2 and 79) and
                // the other seats keep their 5.
                EXPECT_EQ(st->SimSetup.BetSCValues(card * 7 + seat), card >= 1 && card <= 10 && seat == 2 ? 0 : 5);
            }
    EXPECT_EQ(st->SimSetup.BetSCInitial(2), 0);
    EXPECT_EQ(st->SimSetup.BetSCInitial(1), 3);
    // The label is cleared before the configuration is saved, and the start window is hidden
    // before frmVantor opens and shown again only after it returns.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ClearSCB", "SaveConfig", "Hide", "frmVantor", "Show",
                                                    "doactivate", "Finish"}));
}

TEST_F(DispatchTest, SpreadsheetGetsOneFirstSheet)
{
    dispatcher->SBarCommand("mnuTools", "RaVavuvo");
    dispatcher->SBarCommand("mnuTools", "RaVavuvo");
    // The first command makes the sheet and leaves SpreadOpen at -1; the second must not make
    // another.
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "NewSheetWindow"), 1);
    EXPECT_EQ(st->SpreadOpen, -1);
}

TEST_F(DispatchTest, DefineBettingStrategyLeavesAnEmptyBasicRecord)
{
    // Fills past both ends of the range to be emptied, so a clear that runs too far shows as a
    // lost 0x55.
    for (size_t off = 4700; off < 22600; ++off)
        st->BetStrategy.setByte(off, 0x55);
    dispatcher->SBarCommand("mnuTools", "Define Betting Strategy");
    EXPECT_EQ(st->BetStrategy.i16(4705), -1);
    EXPECT_EQ(st->BetStrategy.byte(4817), 0);
    // Bytes 4817 to 22504 are emptied, both included; the two checks after this one hold the
    // neighbours on either side. The stub FRMSIMBET changes nothing, so the clearing is the
    // dispatcher's own work.
    EXPECT_EQ(st->BetStrategy.byte(22504), 0);
    EXPECT_EQ(st->BetStrategy.byte(4816), 0x55);
    EXPECT_EQ(st->BetStrategy.byte(22505), 0x55);
}

} // namespace
} // namespace kel
