#pragma once
// The start window's command bar as data (bands and tools by name) and its dispatcher: every tool
// of every band raises one handler, which identifies the command by the tool's name, exactly and
// case-sensitively. The dispatcher holds no widget: the start window implements CommandHost.
#include <string>
#include <utility>
#include <vector>

#include "state/entries.h"
#include "state/programstate.h"

namespace kel {

struct ToolDef {
    ToolDef(std::string n, std::string c, std::string t, bool h = false, std::string sub = {})
        : name(std::move(n)), caption(std::move(c)), tooltip(std::move(t)), hidden(h), subBand(std::move(sub)) {}
    std::string name;
    std::string caption;
    std::string tooltip;
    bool hidden = false;
    std::string subBand; // a menu tool opens this band as a drop-down
};

struct BandDef {
    std::string name;
    bool menu = false; // drop-down band or menu bar, else toolbar
    std::vector<ToolDef> tools;
};

// Bands "SBar" (toolbar), "MBar" (menu bar) and its drop-downs "mnuFile", "mnuEdit", "mnuTools",
// "mnuWeb", "mnuHelp".
const std::vector<BandDef>& CommandBarLayout();

// The page a page command shows, or -1 for a tool that is not a page command.
int PageOfTool(const std::string& name);

// Addresses of the web menu's pages.
extern const char* const kHomePage;
extern const char* const kUpdatePage;
extern const char* const kStatsSitePage;

inline constexpr const char* kMustOpen = "Must Open or create a New configuration first.";

// What the dispatcher needs of the start window.
class CommandHost {
public:
    virtual ~CommandHost() = default;
    virtual void AttachBalloons() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void SetToolChecked(const std::string& band, const std::string& tool, bool on) = 0;
    // PageRequested := page and the page transition.
    virtual void ShowPage(int page) = 0;
    // The finishing steps: repaint the library buttons, let messages run, refresh the pages.
    virtual void Finish() = 0;
    virtual void doactivate() = 0;
    virtual void DoMainColors() = 0;
    virtual void HideStartWindow() = 0;
    virtual void ShowStartWindow() = 0;
    // Ends the program at once, after the saving the caller did.
    virtual void Quit() = 0;
    // Closes the spreadsheet window's workbooks, each asking its save question when changed, before
    // the program ends; false when one of them stays (its question was cancelled, or its changes
    // were not written), and the program goes on.
    virtual bool CloseSheets() { return true; }
    // 1 = the topic of the current page, 11 = the contents.
    virtual void ShowHelp(int command) = 0;
    virtual void OpenUrl(const std::string& address) = 0;
    // Flips balloon help and ticks "Balloon Help" to match.
    virtual void SwitchBalloonHelp() = 0;
    // The assistant: show it at the window's lower right corner; switch its sound effects.
    virtual void ShowAgent() = 0;
    virtual void SetAgentSound(bool on) = 0;
    // The betting page's side-count label and seat tab.
    virtual void ClearBetSideCountLabel() = 0;
    virtual int BettingSeat() = 0;
    // A batch is about to open its first entry: the configurations it runs are kept as their files
    // stand, to go back as they were when it ends. False when they cannot be kept (said): the batch
    // does not start.
    virtual bool BatchStarts() { return true; }
};

class CommandDispatcher {
public:
    CommandDispatcher(ProgramState& st, AppEntries& entries, CommandHost& host)
        : st_(st), entries_(entries), host_(host) {}

    // SBarCommand: the click of tool `name` of band `band`.
    void SBarCommand(const std::string& band, const std::string& name);

    // True when the command can run in this program: false when the window or procedure it needs
    // is not there.
    bool IsAvailable(const std::string& name) const;

    // Saves what the program keeps (the open configuration, then the settings record), closes the
    // files and ends the program.
    void ExitProgram();

    std::string CurrentCommand;
    std::string PreviousCommand;
    int16_t ConfigOpen = 0;
    int16_t OpeningConfig = 0;

private:
    bool PageCommand(const std::string& band, const std::string& name, int page);
    bool WindowCommand(const std::string& name);
    void BatchStart();
    void VantorSetup();
    bool OpenPrevious();
    // Why Open Previous has nothing to open (no configuration used yet, or its file gone); empty
    // when the configuration last used is there.
    std::string PreviousMissing() const;
    void CheckSetupTool();
    void ComplexDefaults();
    void call(const std::function<void()>& f) { if (f) f(); }

    ProgramState& st_;
    AppEntries& entries_;
    CommandHost& host_;
};

} // namespace kel
