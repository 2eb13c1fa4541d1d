#pragma once
// The buttons of the set-up pages that open the windows of other parts of the program: attaching
// playing, side-count, inference and betting strategies to the seat shown, copying one seat's
// strategies to every seat and clearing them, the option dialogs, the heat and hole-card
// strategies, the shuffle windows, the index presets and the check-all buttons of the Indexes
// page. Each button prepares what its window reads, opens it through a port, and writes the answer
// into the seat's fields and the page.
//
// The windows are ports: an empty port is a window the program does not have yet, and its
// buttons are disabled with a tooltip saying so. The records are the form's; everything a window
// reads beyond them travels in the hand-over structures below.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/betstrategy.h"
#include "setup/setupform.h"

namespace kel::setup {

class PageLogic;

// What the playing-strategy attach window is opened for.
enum class PlayPick { Primary, SideCount, Inference };

// What the playing-strategy windows and the loader read besides the settings record's StratNo,
// DeckClass, index range and option flags 0, 6 and 23.
struct PlayHandOver {
    int seat = 0;               // the Playing seat (0..6)
    int16_t stratDecks = 1;     // deck class handed to the window: 1 single deck, 6 shoe
    int16_t indexLimitMode = 0; // 0 full, 1 Illustrious 18, 2 Sweet 16, +100 with Fab 4
    PlayPick pick = PlayPick::Primary;
    // The window is opened from the set-up window, which gives up its handle until doactivate;
    // the hole-card strategies open it without doing so.
    bool fromSetup = true;
};

// The attach window's answer besides the settings record (StratNo, DeckClass, range, flags).
struct PlayAnswer {
    std::string name;           // the chosen strategy's name
    int16_t indexLimitMode = 0;
    bool defined = false;       // a strategy was defined or edited from inside the window
    bool cancelled = false;     // the window was left by Escape or its close box: nothing to store
};

// The strategy loader's answer for the settings record's StratNo.
struct PlayLoad {
    bool ok = false;
    std::string message; // why it could not be loaded
    std::string name;
    bool halfPoints = false;
};

// What the betting-strategy window reads. Attaching there writes the chosen number into the
// seat's betting field (or the heat slot) itself.
struct BetHandOver {
    int seat = 0;               // the Betting seat
    int16_t betStratNo = 0;     // the strategy it starts on
    int16_t defBetStratNo = 0;
    bool attach = false;        // opened to attach
    bool attachFlag = false;    // opened on a seat's strategy to modify it
    bool displayOnly = false;
    bool userTree = false;      // its tree opens on the user strategies
    int heatSlot = 0;           // 1 or 3: it stores its choice into that heat slot
};
struct BetAnswer {
    int16_t betStratNo = 0;     // the strategy edited or chosen
    bool dirty = false;         // a strategy was created or changed
};

struct LaunchPorts {
    // Playing strategies.
    // The attach window, opened on the settings record's StratNo with the hand-over given.
    std::function<PlayAnswer(const PlayHandOver&)> frmsystems;
    // Loads the settings record's StratNo as the current strategy, with the hand-over given (none:
    // with what the program holds).
    std::function<PlayLoad(const PlayHandOver*)> LoadStrategy;
    // The define window, opened on the strategy given (-1: on the one the windows hand around);
    // returns the strategy defined or edited.
    std::function<int16_t(int16_t current)> frmdefine;
    // 1 take the new strategy, 0 keep the previous one.
    std::function<int16_t(const std::string& previous, const std::string& fresh)> frmWhich;
    // Multi-strategy windows: the strategy to edit (0 none) in, the strategy assembled (0 none) out.
    std::function<int16_t(int16_t edit)> frmMultP;
    std::function<int16_t(int16_t edit)> frmMultB;
    std::function<void()> frmtabhn;
    // "Modify Tables" on strategy `n`.
    std::function<void(int16_t n)> frmmodify;
    // Reads strategy n into the program's current strategy record (no tables built).
    std::function<void(int16_t n)> ReadStrategy;
    // Sets the number the strategy windows hand around (PlayStratNo).
    std::function<void(int16_t n)> setPlayStratNo;

    // Betting strategies.
    std::function<BetAnswer(const BetHandOver&)> FRMSIMBET;
    std::function<void(int seat)> frmBetSC;

    // Option dialogs of the pages, modal unless said.
    std::function<void()> frmFA, frmBonusNew, frmCustTC, frmCustBP;
    std::function<void()> frmstd, frmSTSel, frmstdef, frmSTSet;
    std::function<void()> frmstrip; // modeless

    // A Yes/No question with No as the default answer: true for Yes.
    std::function<bool(const std::string& title, const std::string& question)> confirm;
    // Called after a window opened from the set-up window has closed.
    std::function<void()> doactivate;
};

// The texts of the pages' refusals and hints.
inline constexpr const char* kNoVacantSeats =
    "The betting strategy selected requires multiple hands. There are not enough vacant seats. You must reduce "
    "the number of players on the configuration screen to use this betting strategy.";
inline constexpr const char* kNoVacantSeatsDefine =
    "The betting strategy requires multiple hands. There are not enough vacant seats. You must reduce the number "
    "of players on the configuration screen to use this betting strategy.";
inline constexpr const char* kIncludedBetStrategy =
    "You cannot modify one of the included strategies as they are included primarily as examples. Click on "
    "Define Strategy and create a User Strategy based on the included strategy.";
inline constexpr const char* kCopyMultiSeatOnly =
    "This feature is only used when Multi-Tracking or Real Shuffle is in effect.";
inline constexpr const char* kCopyTooManySeats = "Copying this strategy to all players would result in more than seven seats";
inline constexpr const char* kSelectTable = "Select at least one table above";
inline constexpr const char* kRealShuffleOnly =
    "To use the shuffle features, click the Setup button on the control bar and change the Simulator option to "
    "'Real Shuffle.'";
inline constexpr const char* kUseStSetup =
    "If you wish to sim Shuffle Tracking, set the Use ST Setup option at the left.";
inline constexpr const char* kCustomTcOff =
    "Set the Custom TC Calc On option on to use your Custom TC Calculation Table.";
// A window of another part of the program that is not in it yet.
std::string NotAvailableYet(const std::string& window);

// Seat capacity on the multi-seat simulators (types 1 and 4): the hands per seat of the seat tabs
// 0..tabCount-1 together may not exceed seven once `seat` plays `hands` hands. Other types
// always fit.
bool BetStrategyFits(const SimSetupRecord& S, int simType, int tabCount, int seat, int hands);

// The seat's playing-strategy settings as the attach window and the loader take them.
struct SeatPlaySettings {
    int16_t deckClass = 1;       // 1 single deck, 6 shoe
    int16_t indexUpper = 99, indexLower = -99;
    int16_t indexLimitMode = 0;
};
SeatPlaySettings SeatPlayHandOver(const SimSetupRecord& S, int seat);
// Stores an attach's deck class, rules, index range and limit mode into the seat (434, 420, 448,
// 462, 504, 1444, 1465, and "Y" at 1458), from the settings record and the limit mode.
void StoreSeatPlaySettings(SimSetupRecord& S, int seat, const UserSettingsRecord& us, int16_t indexLimitMode);

// Index presets of the Indexes page: 0 "Catch 22", 1 "Illustrious 18", 2 "Sweet 16", 3 "Add Fab 4".
struct IndexCell {
    int kind = 0; // IndexTableKind
    int row = 0;  // hand row of the table, 0 at the top
    int col = 0;  // dealer card: 0..7 for 2..9, 8 ten, 9 ace
    bool operator==(const IndexCell&) const = default;
};
std::vector<IndexCell> IndexPresetCells(int preset);
// The preset applied to the normal selection table (presets 0..2 clear it first, preset 3 only
// the surrender table), and the table check boxes it sets: element k for optType(k), -1 left as
// it is, 0 cleared, 1 checked.
void ApplyIndexPreset(SimParamRecord& P, int preset);
std::array<int, 7> IndexPresetTables(int preset);

// The user strategy (100 <= n < 20000, in the folder's listing order) whose name, trimmed,
// is `name` trimmed; none when there is no such file.
std::optional<int16_t> FindUserStrategy(const std::filesystem::path& folder, const std::string& name);

class Launchers {
public:
    // Installs the handlers of the buttons on the form's model and sets their availability.
    // `ports` is asked again at every page change, so a window that joins the program later is
    // offered from then on.
    Launchers(SetupForm& form, PageLogic& logic, std::function<LaunchPorts()> ports);
    ~Launchers();
    Launchers(const Launchers&) = delete;
    Launchers& operator=(const Launchers&) = delete;

    LaunchPorts& ports() { return ports_; }
    const BetStrategyRecord& BetStrategy() const { return bet_; }
    // Enables the buttons whose windows are in the program, and tells why for the others.
    void RefreshAvailability();

    // Playing page.
    void cmdsys_Click();
    void cmdSC_Click();
    void cmdInf_Click();
    void cmddefine_Click();
    void cmdMultP_Click();
    void cmdDefine2_Click();
    void cmddt_Click();
    void LoadSeatStrategy();
    // Betting page.
    void SSAttBet_Click();
    void cmddefinebet_Click();
    void Command3D3_Click(int index);
    void cmdMultB_Click();
    void cmdSCB_Click();
    // Brings the betting strategy in the Betting seat's field into the seat. A strategy that does
    // not fit the vacant seats, or whose file cannot be read, is refused with a message and the
    // seat gets `previous` back. True when attached.
    bool AttachBetStrategy(int16_t previous);
    // TC Calc page.
    void cmdCustTC_Click();
    // Copy to all seats (any index) and clear.
    void cmdCopy_Click();
    void cmdClear_Click(int index);
    // Configuration, Payoffs, Indexes and Complex pages.
    void cmdFA_Click();
    void SSBonus_Click();
    void ChkIt_Click(int index);
    void SSInd_Click(int index);
    void SSShow_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    void SSCommand5_Click();
    void SSSTSetup_Click();
    void SSCommand6_Click(int index);
    void cmdHC_Click(int index);

private:
    SetupModel& m() { return form_.model(); }
    const SetupModel& m() const { return form_.model(); }
    SimParamRecord& P() { return *form_.context().simParam; }
    SimSetupRecord& S() { return *form_.context().simSetup; }
    UserSettingsRecord& U() { return *form_.context().userSettings; }
    void message(const std::string& text);
    int simType() const;
    int playSeat() const;
    int betSeat() const;
    void doactivate();
    int16_t which(const std::string& previous, const std::string& fresh);
    PlayHandOver handOver(int seat, PlayPick pick) const;
    // Loads the settings record's StratNo; a failure is reported when `report`.
    PlayLoad load(const PlayHandOver* h, bool report);
    void restorePlay(int16_t previous);
    void multiPlay(int16_t edit);
    bool readBet(int16_t n, BetStrategyRecord& rec, bool report);
    bool realShuffle();
    void storeHeatName(int slot, const std::string& name);

    SetupForm& form_;
    PageLogic& logic_;
    std::function<LaunchPorts()> portSource_;
    LaunchPorts ports_;
    BetStrategyRecord bet_; // the betting strategy read last
    int observer_ = 0;
};

} // namespace kel::setup
