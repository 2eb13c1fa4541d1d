#pragma once
// Entry points of the windows and procedures that other parts of the program build: the start
// window's commands call them by these names. An empty entry means that part is not in the program
// yet; the command bar then disables the tools that need it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace kel {

namespace setup {
class SetupModel;
}
class frmsimout;

// The set-up window's controls that the attach window's "Display Tables" loads a strategy by: its
// "Use specified tables even if not correct for rules" box, its number of decks and the Playing
// page's seat.
struct SetupTableRules {
    bool useSpecifiedTables = false;
    int16_t decks = 0;
    int seat = 0;
};

struct AppEntries {
    // Windows shown by the Tools, File and Help menus (modal unless said otherwise).
    std::function<void()> frmeff;          // "Efficiency Calculator"
    std::function<void()> frmDS16;         // calculators
    std::function<void()> frmInc;          // MultiSim set
    std::function<void()> frmdefine;       // playing-strategy configurator
    std::function<void()> FRMSIMBET;       // betting-strategy window, modal, in the mode the hand-over values set
    std::function<void()> frmAsst;         // preferences
    std::function<void()> frmabout;        // about window
    std::function<void()> MainFrame;       // spreadsheet window, modeless
    std::function<void()> NewSheetWindow;  // a first worksheet in the spreadsheet window
    std::function<void()> frmBatch;        // batch list
    std::function<void()> frmVantor;       // Vantor window, modal from the Tools menu
    std::function<void(bool modal)> frmsimout; // statistics window
    std::function<void()> frmInd;          // index generator window

    // Shuffle windows of the set-up window, modal: "Shuffle Defaults" and the shuffle library.
    std::function<void()> frmstd;
    std::function<void()> frmSTSel;
    // The attach window "Attach Playing Strategy", modal, over the strategy hand-over values of the
    // program state (UserSettings.StratNo, IndexRange, DeckClass, StratDecks, IndexLimitMode,
    // SideCountPick, InferencePick, UserStratTree). Returns the chosen strategy number; the rest of
    // the answer stays in the program state for the opener to store.
    std::function<int16_t()> frmsystems;
    // The set-up window's SetupTableRules as they stand; none while there is no set-up window.
    std::function<std::optional<SetupTableRules>()> SetupTableRulesNow;

    // The choice window "Select" after a seat was given another strategy: 1 when the seat is to
    // take the new strategy (named `fresh`), 0 to keep the previous one.
    std::function<int16_t(const std::string& previous, const std::string& fresh)> frmWhich;
    // Multi-strategy windows, modal, over DefBetStratNo (the strategy handed back, 0 none) and
    // BetAttachFlag (-1: edit strategy DefBetStratNo).
    std::function<void()> frmMultP;
    std::function<void()> frmMultB;
    // Strategy windows over the loaded strategy (TabhnEdit, TabhnKind, TabhnCount) and over
    // PlayStratNo, modal.
    std::function<void()> frmtabhn;
    std::function<void()> frmmodify;
    // Option windows of the set-up pages, modal: betting side counts of the Betting seat (BetSeat),
    // custom true-count tables, custom rules and bonuses, the big-player entry table.
    std::function<void()> frmBetSC;
    std::function<void()> frmCustTC;
    std::function<void()> frmBonusNew;
    std::function<void()> frmCustBP;
    // Shuffle editor and shuffle-tracking set-up, modal; shuffle fine-tuning, modeless.
    std::function<void()> frmstdef;
    std::function<void()> frmSTSet;
    std::function<void()> frmstrip;

    // The rename window for the program state's RenameName and RenameKind, modal.
    std::function<void()> frmRename;

    // The configuration library page: acts on "new" and "open", ignores other names.
    std::function<void(const std::string& name)> DoFlip2;
    // Export of the current configuration with its strategies.
    std::function<void()> DoExport;
    // The archive page's commands: "Find", the archive toolbar's tools, "UnZip2".
    std::function<void(const std::string& name)> ArchiveCommand;
    // "Start Sim": the run or the index-generator start.
    std::function<void()> StartSim;

    // The set-up pages and the configuration records.
    std::function<void()> getcfg;
    std::function<void()> StoreConfig;
    std::function<void()> DoIndMask;
    std::function<void()> cmdsim_click;
    std::function<void()> SaveConfig;
    std::function<void()> OpenConfig;

    // Imports archived runs dropped into the data folder's "autoimport" folder; run once at start-up.
    std::function<void()> AutoImport;

    // The animated assistant speaks the tip of a screen about `window`, the window that shows it:
    // the character stands in front of that window and its words end when the window closes.
    // nullptr: the start window's own pages (or the modal dialog open over it).
    std::function<void(int screen, QWidget* window)> AssistantSay;
    // The Assist pattern of an Assist command or a welcome: unless there is no character, it moves
    // to x (pixels) and, by `place`, to y = `edge` + its height - 9 (edge = the caller's top), to
    // the same below the start window's top (edge unused), or with its lower edge on `edge` (the
    // caller's bottom); it is shown, AgentActive = -1, pending window messages run,
    // TipShown(screen) = 0 and the assistant speaks `screen`.
    enum class AgentPlace { BelowTop, BelowStartTop, OnBottom };
    std::function<void(int screen, int x, int edge, AgentPlace place)> AssistantAssist;

    // The MultiSim comparison window over archived runs (the keys sl<N>.SZP of the archive tree's
    // selection, a group standing for its runs), modeless.
    std::function<void(const std::vector<std::string>& runs)> frmMulti;
    // The Vantor viewer, modal: on the Vantor run of archive N of the data folder (the archive
    // pages), or on the results file the last Vantor run left there (the Vantor window).
    std::function<void(int32_t archive)> VantorViewArchive;
    std::function<void(const std::string& title, bool extended)> VantorViewLastRun;
    // The set-up pages' controls (the printed simulation report's configuration pages); null
    // while the start window has none.
    std::function<const setup::SetupModel*()> SetupPages;
    // Prints the statistics window's section on view as the printed simulation report, with the
    // set-up pages for its configuration section: straight to the printer, or into the preview.
    std::function<void(kel::frmsimout& w, const setup::SetupModel* setupPages, int reportFontSize, bool optdoc,
                       bool preview)>
        PrintSimSection;
    // The strategy import windows of the playing-strategy configurator, modal: "Import2" lists and
    // imports another installation's user strategies, "Import" one older strategy file.
    std::function<void()> frmImport2;
    std::function<void()> frmImport;
    // The inference window over the program state's Inference record, modal.
    std::function<void()> frmCInf;
    // The chart window on the computed chart of the chart hand-over state (the Vantor viewer's
    // chart command), maximized and modal in front of `owner`.
    std::function<void(QWidget* owner)> ComputedChartWindow;
    // The conditions lookup "Tablewise" for the Vantor viewer, modal: the penetration in percent
    // of the game chosen (its deck count and rules are left in the settings), 0 when none was.
    std::function<int16_t()> frmTablewise;
};

// The entries of this run, filled by the program's wiring before the start window loads.
AppEntries& Entries();

} // namespace kel
