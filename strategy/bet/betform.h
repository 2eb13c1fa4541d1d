#pragma once
// The betting-strategy window FRMSIMBET without widgets: its controls' state, its modes and
// pages, the record transfer, the bet tables and the settings, and the library page's commands.
// The Qt window (frmsimbet.h) shows this state and hands every user action to the handler of the
// same name here; it never decides anything itself.
//
// Setting a value from code does not run a control's handler here: where a procedure relies on a
// handler's effect, it calls the handler's work directly. User changes go through the handlers.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/status.h"
#include "strategy/play/tree.h"

namespace kel {
struct ProgramState;
}

namespace kel::bet {

// Pages of the page container vtab2.
enum BetPage : int {
    kBasicPage = 0,      // "Basic": the ramp GB, cover options
    kLastHandPage = 1,   // "Parameters": the Last Hand Activity Table G2
    kBetTablePage = 2,   // "Bet Table": the won/lost grid G1
    kLibraryPage = 3,    // "New/Open"
    kStartPage = 4,      // "Start"
    kWongingPage = 5,    // entry and exit
    kNullPage = 6,       // empty
};

struct Spin {
    int value = 0, min = 0, max = 100;
    bool enabled = true;
};
struct Box {
    bool checked = false;
    bool enabled = true;
};
struct List {
    int index = 0;
    bool enabled = true;
};
// A button, label or panel: shown, enabled and its caption.
struct Ctl {
    bool visible = true;
    bool enabled = true;
    std::string text;
};
struct Tool {
    bool pressed = false;
    bool enabled = true;
};

// A grid's cell texts, row-major. Changing the row or column count keeps the cells that remain.
class TextGrid {
public:
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    void setRows(int rows);
    void setCols(int cols);
    std::string cell(int row, int col) const;
    void setCell(int row, int col, std::string text);

private:
    int rows_ = 0, cols_ = 0;
    std::vector<std::string> cells_;
};

// What the window asks of its surroundings. Missing hooks do nothing (a question answers No).
struct BetFormHooks {
    std::function<void(const std::string&)> message;  // ShowMessage
    std::function<void(const std::string&)> message2; // ShowMessage2
    std::function<bool(const std::string& title, const std::string& text)> question;
    std::function<void(int topic)> help;
    std::function<void(int screen)> assistantSay;
    // The Assist command: the character shown beside the set-up window, then `screen` spoken again.
    std::function<void(int screen)> assistantAssist;
    // A page move with its transition effect (9 back, 27 forward); the view runs it and then
    // shows the page (already set in the model).
    std::function<void(int page, int effect)> transition;
    std::function<void()> playSound;  // fl4.wav
    std::function<void()> yield;      // let pending window events run
    std::function<void()> close;      // unload the window
    std::function<void()> rename;     // the rename window, modal; empty while there is none
};

// The set-up window's controls that this window reads and writes (its Betting page's seat tab,
// the seat's half-count box, the strategy captions of the seat, the heat rows and the tracking
// zones). Missing parts fall back on the program state: the seat BetSeat, the box the seat's
// stored flag, no captions.
struct BetSetupLink {
    std::function<int()> seat{};
    std::function<bool()> trueEdge{};
    std::function<void(const std::string&)> seatCaption{};            // pnlbbbased
    std::function<void(int row, const std::string&)> heatCaption{};   // SSPanel10(row)
    std::function<void(int slot, const std::string&)> zoneCaption{};  // SSPanel11(slot)
};

// The modes activation takes (who opened the window and why).
enum class BetMode { Attach, WizardAttach, DefineStart, DefineGiven, Display };
BetMode ModeOf(int16_t attachMode, int16_t wizardOn, int16_t defBetStratNo, int16_t betAttachFlag,
               int16_t betDisplayOnly);

// The eleven tools of the command bar's band SBar, in order.
struct ToolSpec {
    const char* name;
    const char* caption;
    const char* tip;
};
extern const std::array<ToolSpec, 11> kBetTools;

// Texts of the window.
std::string PageHeader(int page);
inline constexpr const char* kAttachHeader = "    Attach a Betting Strategy";
inline constexpr const char* kDisplayRefused = "You cannot modify a strategy when using 'Display Strategy'";
inline constexpr const char* kConvertQuestion =
    "If you change this strategy to a Basic Strategy; you will lose information in the Bets Table. Are you sure "
    "you want to convert to a Basic Strategy?";

class BetForm {
public:
    BetForm(ProgramState& st, BetFormHooks hooks, BetSetupLink link = {});

    // Load and activation of the window.
    void Form_Load();
    void Form_Activate();

    // The command dispatcher: a tool's name, or "new", "open", "Wizard" from the start page.
    void DoFlip2(const std::string& name);
    void DoTran1();
    void UnCheck();
    void SetStrategyKind(bool isBasic);

    // Record transfer and checks.
    bool ValidateStrategy();
    void StoreStrategy();
    void ShowStrategy();
    void StoreOnChange();
    void ResetAndConvert();
    void ConvertAndShow();
    void SaveAndClose();
    void DoFcnt();

    // Bet tables.
    void Dog1();
    void DoConv();
    // The last bets the won and lost tables can lead to (rows 1..200, ascending).
    std::vector<int> ReachableRows() const;

    // Library page.
    void LoadSST3();
    void cmdInit_Click(); // also "Attach Existing Strategy"
    void CmdDel_Click();
    void cmdRename_Click();
    void cmdDefine_Click();
    void cmdExit2_Click();
    // Escape or the window's close box: in attach mode the window is left as by Cancel (true);
    // elsewhere nothing happens (false).
    bool Escape_Click();
    void wiz_Click(int index); // 0 "< Back", 1 "Next >"
    void cmdReset_Click();     // "Set to Defaults"
    void cmdhelp_Click();
    void cmdDo_Click(int index);

    // User edits of the controls.
    void SelectNode(int node); // -1: nothing selected
    void setName(const std::string& text) { ctls["optname"].text = text; }
    bool userSpin(int i, int value); // refused (false) outside the range
    void userList(int i, int index); // comb(3), comb(4)
    void userCheck(const std::string& name, bool checked);
    void GB_AfterEdit(int row, int col, const std::string& text);
    void G1_AfterEdit(int row, int col, const std::string& text);
    void G2_CellPicked(int row, int col);
    void G2in_Click(int index);
    void G2_AfterScroll() { G2inVisible = false; }

    // A strategy's half-point display: the set-up window's box for the current seat.
    bool TrueEdge() const;
    int Seat() const;

    // ---- State the view shows ----
    std::string caption;
    int page = kNullPage;
    int helpTopic = 34;
    int TipNo = 0;
    std::string tabCaptions = "Basic|Parameters|Bet Table|New/Open|Start|Wonging|Null|??|Fini|B/A";
    std::string libraryHeader;      // page 3's header while it differs from the usual one
    bool bandVisible = true;        // SBar
    std::map<std::string, Tool> tools;
    std::map<int, Spin> sp;
    std::map<std::string, Box> boxes;
    std::map<int, List> comb;
    std::map<std::string, Ctl> ctls; // buttons, labels and panels by name ("cmdInit", "FCnt(10)")
    TextGrid GB, G1, G2;
    int G1Row = 0, G1Col = 0;        // the current cell of G1
    bool G2inVisible = false;
    std::vector<std::string> G2inItems;
    int G2inIndex = -1;
    int LastHandCell = 0;
    std::vector<play::TreeNode> nodes;
    int selectedNode = -1;
    // A cell whose editor is to be opened again after a refused entry.
    struct Reopen {
        std::string grid;
        int row = -1, col = -1;
    };
    Reopen reopen;

    // ---- Window variables ----
    bool ActivateDone = false, Loading = false, Activating = false, Showing = false, StratOpen = false;
    bool SpinBusy = false, RunCountBusy = false;
    std::string CurCommand, PressedTool;
    // "new" or "open": the mode the library page was prepared in, which Help and refused commands
    // on the page leave as it is.
    std::string libraryMode;
    int TargetPage = 0, PageOrder = 0, LastPageOrder = 0;
    bool unloaded = false;

private:
    void setPage(int p);
    void say(int screen);
    void message(const std::string& text);
    void message2(const std::string& text);
    void press(const std::string& tool, bool pressed);
    bool selected(int16_t& number, std::string& key, std::string& caption) const;
    Status readStrategy(int n);
    Status writeStrategy();
    void openForEditing();
    void attachSelected();
    void spinChange(int i);
    void listChanged(int i);
    void setSpin(int i, int v); // silent; a value outside the range is skipped
    void resetLastHand();
    void coverBoxesFromRecord(); // the cover and reset boxes from the record
    int levels() const;          // count levels of the strategy, 1..22
    int levelColumn(int k) const; // table column of level k (1..levels)
    bool isBasic() const;

    ProgramState& st_;
    BetFormHooks hooks_;
    BetSetupLink link_;
};

} // namespace kel::bet
