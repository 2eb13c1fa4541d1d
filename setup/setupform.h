#pragma once
// The set-up pages of the start window without widgets: the controls (SetupModel), the two
// configuration records they show, and the operations that move values between them: getcfg
// (records into the controls), StoreConfig (controls into SimParam and <name>.zra), SaveConfig
// (also the seat pages, and both files) and the seat tabs. The program state is handed in
// (records, data folder, message box), so nothing here depends on the start window itself.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "setup/setupmodel.h"

namespace kel::setup {

// Page numbers of vtab1.
enum Page { kConfigPage = 0, kRulesPage = 1, kPayoffsPage = 2, kPlayingPage = 3, kBettingPage = 4,
            kArchivePage = 5, kTcCalcPage = 9, kIndexesPage = 10, kComplexPage = 11, kPageCount = 12 };

struct SetupContext {
    SimParamRecord* simParam = nullptr;
    SimSetupRecord* simSetup = nullptr;
    UserSettingsRecord* userSettings = nullptr;
    std::filesystem::path dataFolder;
    std::string appTitle = "Kelvane";
    std::function<void(const std::string&)> showMessage;
};

// Page logic that belongs to neighbouring features (masks, option dependencies, the archive
// page, the command bar). Each is optional; an empty one does nothing.
struct SetupHooks {
    std::function<void()> DoSimV, DoIndMask, DoBlink1, CopyLit, ReloadArchiveTree;
    // The command bar after a page change: "Copy" and "Multi" enabled or not.
    std::function<void(bool copyEnabled, bool multiEnabled)> commandBar;
    // Moves the keyboard focus to a control (by key) in the view.
    std::function<void(const std::string& key)> setFocus;
    // SaveConfig has written both files of configuration `name`.
    std::function<void(const std::string& name)> saved;
};

class SetupForm {
public:
    explicit SetupForm(SetupContext ctx, SetupHooks hooks = {});

    SetupModel& model() { return model_; }
    const SetupModel& model() const { return model_; }
    SetupHooks& hooks() { return hooks_; }
    const SetupContext& context() const { return ctx_; }

    // Records into every control; defaults for fields still zero; then the seat tabs.
    void getcfg();
    // Controls back into SimParam and <name>.zra. False when a typed number stopped it (its
    // message shown) or the file could not be written.
    bool StoreConfig();
    // The seat pages too, then both <name>.cfa and <name>.zra. Nothing while a configuration
    // is loading or none is open.
    void SaveConfig();
    // DoIndMaskCD's fill of the composition-dependent hand list from the record.
    void DoIndMaskCD();
    // "Current Shuffle" shows the name of the shuffle the settings record makes current.
    void ShowCurrentShuffle();

    // The rounds of the record for ParseRounds while the user has not typed into the rounds box
    // (kept as they are while the box shows them); none once the user has.
    std::optional<double> UntypedRounds() const;

    // A number the user typed into a spinner: set as any change of the spinner is, or, outside
    // the spinner's range, refused with a message that names the range (false; the spinner
    // keeps its value).
    bool SpinTyped(const std::string& name, int index, long long typed);

    // Option flags 0, 6 and 23 and the deck class of the settings record for loading the tables
    // of `seat`'s strategy: the seat's stored rules with "Use specified tables", else the Rules
    // page and the number of decks.
    void setRuleTableFlags(int seat);
    // Writes the seat record alone, <name>.cfa. False when it could not be written (message shown)
    // or no configuration is named.
    bool WriteSeatFile();

    // Seat tabs.
    void doseats();
    // The three seat tabs back on their first seat and the reserved-seat panel hidden.
    void ResetSeatTabs();
    void vtab1_Change(); // page change, the new page being the current tab of vtab1
    void vtab3_Change(); // Playing seat
    void vtab5_Change(); // Betting seat
    void VTab9_Change(); // TC Calc seat

    // Window state the start window reads.
    const std::string& caption() const { return caption_; }
    int helpContextId() const { return helpContextId_; }
    int page() const { return model_.currentTab("vtab1"); }

    // Flags shared with the start window (-1 on, 0 off).
    int LoadingCfg = 0;
    int IndexTypesLoading = 0;
    int PlaySeat = -1, BetSeat = -1, TCSeat = -1;
    int SeatReload = 0;
    int ConfigOpen = 0;
    int OpeningConfig = 0;

    // Option flags of the settings record ("Y"/"N").
    static bool GetFlag(const UserSettingsRecord& us, int n);
    static void SetFlag(UserSettingsRecord& us, int n, int value);

    static constexpr const char* kOtherPlayersText =
        "You can specify exact strategy details for the other players if you set the 'Define/Track "
        "Multiple Players' option on the Setup page. If not, use the below dropdown box to specify a "
        "general strategy for all other players.";
    static constexpr const char* kReservedSeatText =
        "This seat has been reserved for the player in the previous seat because a multi-hand "
        "betting strategy has been specified.";

private:
    SimParamRecord& P() { return *ctx_.simParam; }
    SimSetupRecord& S() { return *ctx_.simSetup; }
    UserSettingsRecord& U() { return *ctx_.userSettings; }
    void message(const std::string& text);
    int simType() const;

    // getcfg pieces, one per page.
    void loadIndexesFirst();
    void loadRules();
    void loadPayoffs();
    void loadAceJack();
    void loadComplexDefaultsAndTexts();
    void loadSeatControls();
    void loadTeamPlay();

    // StoreConfig pieces.
    void storeIndexes();
    void storeComplexErrorsAndSessions();
    void storeRules();
    bool storeComplexTexts();
    void storePayoffs();
    void storeTeamPlay();
    bool writeRecord(const std::string& ext, std::span<const uint8_t> bytes, size_t recordLength);
    // Whether `v`, read from the box `name`(`index`), is a value of its field (the one stored at
    // P `offset`); when not, the box's refusal names it and the caller keeps the stored value.
    bool boxTakes(const std::string& name, int index, size_t offset, double v);

    // Seat tabs.
    // The players at the table, Players that come and go and Your Seat (not past the players) as
    // the Configuration page shows them, into SimParam.
    void storePlayers();
    void seatFrame(const char* tabs, int ownPage, int& global, int& shown, void (SetupForm::*load)(int));
    void loadPlayingSeat(int tab);
    void loadBettingSeat(int tab);
    void loadTcSeat(int tab);
    int clampSeat(const char* tabs, int tab) const;

    SetupContext ctx_;
    SetupHooks hooks_;
    SetupModel model_;
    std::string caption_;
    int helpContextId_ = 50;
    // The seat whose values each seat page's controls hold (-1 none); stores go only there.
    int playShown_ = -1, betShown_ = -1, tcShown_ = -1;
    // False while getcfg has not yet shown the configuration's players, Your Seat and Players that
    // come and go: the seat tabs rebuilt meanwhile (the player count's change handler) must not store
    // the seat spinners, which still hold the configuration shown before.
    bool seatSpinnersLoaded_ = true;
};

// Declares every control of the set-up pages (names, captions, pages, ranges, list items).
void DeclareSetupControls(SetupModel& m);

// The starts of the second and third card ranges of "Deck Estimation Resolution", from the ends
// of the first two (sp(8), sp(4)).
void ShowCardRanges(SetupModel& m);

} // namespace kel::setup
