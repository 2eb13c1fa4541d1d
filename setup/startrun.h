#pragma once
// The start of a run from the set-up window: reset the seat tabs, store the set-up, check it
// against the simulator type, derive the run's block sizes and per-seat codes, store again, set
// the run flag and show the statistics window. Every check either passes silently or stops the
// launch with its message; what earlier steps did stays done.
//
// The checks and derivations are plain functions over plain values; RunStarter strings them
// together over a set-up form, with the statistics window and the MultiSim step injected.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "setup/setupform.h"

namespace kel::setup {

// Simulator types that give every seat its own strategies and seats.
inline constexpr int kSimStandard = 0, kSimMultiTracking = 1, kSimVantor = 2, kSimIndexGen = 3, kSimRealShuffle = 4;

// Rules the chosen simulator cannot play: the message that stops the launch, or "".
std::string SimulatorRefusal(int simType, int handsOfSeat0, bool surrenderAfterDouble, bool multiCardSurrender,
                             bool customBonuses);
// A shoe of `cards` cards: "" or the refusal.
std::string ShoeSizeRefusal(int cards);
// Rounds of one engine block: the shorter limit when the configuration asks for it or a seat
// has both flags of its pair set.
int32_t BlockLimit(uint8_t shortBlockCode, bool pairedSeatFlags);

// First block and block of a run of `rounds` rounds; extending a run sizes the first block
// from the rounds still to play and, under the shorter limit, ends it on a multiple of it.
struct BlockPlan {
    int32_t first = 0;
    int32_t block = 0;
};
BlockPlan PlanBlocks(double rounds, int32_t limit, bool extending, double roundsDone);
// Same, for a run whose first block is already stored (the index generator's runs).
BlockPlan PlanBlocksKeepingFirst(int32_t storedFirst, int32_t limit, bool extending, double roundsDone);

// The most burn cards a shoe of `shoeCards` cards can burn and still deal a round at a table of
// `seatTabs` seat tabs: 6 cards for each tab and for the dealer stay. Burn Cards past it is
// refused by name when a run starts ("" when it can be dealt).
int MostBurnCards(int shoeCards, int seatTabs);
std::string BurnCardsRefusal(int burn, int shoeCards, int seatTabs);
// The cards of the shoe a run of `param` deals: the modified shoe's when "Use modified shoe" is
// ticked, else the decks'.
int ShoeCardsOf(const SimParamRecord& param);
// The same check read from the record alone, for a table of `seatTabs` seat tabs: the burn cards
// as the launch finds them once the seat tabs have brought them below the shuffle point
// (BurnCardsUnderShufflePoint), and the shoe the run deals. "" or the launch's refusal.
std::string BurnCardsRefusal(const SimParamRecord& param, int seatTabs);

// The least rounds per shoe a table of `decks` decks and `seatTabs` betting tabs must deal.
int MinRoundsPerShoe(int decks, int seatTabs);
std::string RoundsPerShoeRefusal(int decks, int seatTabs, int roundsPerShoe);

// A seat's back-counting start: 0 "Off", 1 "Shuffle", 2 "Hand #", 3 "RC>=", 4 "TC>=".
struct SeatStartPlay {
    int16_t startPlayMode = 0;
    int16_t forceShuffleOnExit = 0;
};
bool PlaysEveryRound(const SeatStartPlay& s);
inline constexpr const char* kWongingRefusal =
    "At least one player must not be Wonging. Otherwise the dealer has no one to deal to.";

// A shuffle-tracking run whose play zones in "Counting" mode would bet from an empty slot: both
// counting zones bet from the rich-slug panel's betting strategy. Said only when a counting zone
// can come into force, that is when the tracker can get his cut at a count difference its slug has
// (not with both cut chances at 0 %, for instance).
inline constexpr const char* kEmptyZoneBetRefusal =
    "Shuffle tracking: a play zone in \"Counting\" mode bets from the betting strategy of the rich-slug panel "
    "(the right-hand panel of the Shuffle Tracking Setup window), whichever slug chose the zone, and no betting "
    "strategy is attached there: the tracker would bet 1 unit in every play zone. Attach one with \"Betting\" in "
    "the rich-slug panel, or set the zones to \"Fixed Bets\" or \"Disabled\", and start again.";

// The betting strategies the engine reads for a run of `seats` seats (from seat 1): each seat's
// strategy with the components of a multi-strategy and, for a seat whose strategy is not one, the
// strategies of the heat levels while heat is on at a single table, or else those of the play zones
// in a shuffle-tracking run. Every file must pass CheckBetStrategyFile, the included strategies' as
// well: the engine reads them from the data folder like any other. A shuffle-tracking run whose
// zones in "Counting" mode would bet from an empty slot is refused too (kEmptyZoneBetRefusal).
// "" or the refusal naming the seat (or the heat level, or the play zone) and the strategy.
std::string BetStrategyFilesRefusal(const std::filesystem::path& folder, const SimParamRecord& param,
                                    const SimSetupRecord& setup, int seats);

// The playing-strategy files the engine reads for a run of `seats` seats (from seat 1): each
// seat's playing strategy (with the components of a multi-depth strategy that the run plays), its
// side-count strategy when it has one and, with the cards dealt face down and `inference` (the
// single-table engine, which reads seat 1's), its counting-by-inference strategy; then, for seats
// whose strategy is not a multi-depth one, the play zones' strategies of a shuffle-tracking run
// (read by every seat, whatever its strategy), else the hole-card strategies while hole carding is
// on, else at a single table the strategies of the heat levels that are on; and the included basic
// strategy every strategy is loaded with. Each file must pass CheckStrategyFile (or
// CheckInferenceFile). "" when every file holds a whole, sound strategy, else the refusal naming
// the seat (or the play zone, the hole-card slot or the heat level), the strategy and what is wrong
// with its file.
std::string StrategyFilesRefusal(const std::filesystem::path& folder, const SimParamRecord& param,
                                 const SimSetupRecord& setup, int seats, bool inference);

// "Custom TC On" ticked for a seat the engine sets up, whose strategy divides its running count,
// with no custom true-count table or one the engine cannot use (TrueCountTableFault): "" or the
// refusal naming the seat. A seat that plays by the running count reads no table.
std::string CustomTrueCountRefusal(const std::filesystem::path& folder, const SimParamRecord& param,
                                   const SimSetupRecord& setup);

// Every hour figure of a run divides by Hands per Hour, and the engine stops a run without it
// after its window has opened: the start refuses it first.
inline constexpr const char* kNoHandsPerHourRefusal = "Hands per Hour must be above 0 to run a simulation.";

// A shuffle-tracking run ("Use ST Setup >>>>>") whose tracking set-up was never made: the run
// would track nothing and cut at random, while the tracking window shows its defaults.
inline constexpr const char* kTrackingNeverSetRefusal =
    "Shuffle tracking: the cut \"Use ST Setup >>>>>\" is chosen, but the shuffle-tracking set-up of this "
    "configuration was never made, so the run would track nothing and cut at random. Open \"Shuffle Tracking "
    "Setup\" on the Shuffling tab of the Nuances page, set the zones (or keep the ones it shows) and click OK, or "
    "choose another cut, and start again.";

// The tracking set-up of a shuffle-tracking run: "" or the refusal. Refused are a set-up never made
// (kTrackingNeverSetRefusal), one whose fields are out of the ranges the tracking window and the
// engine hold them to (damaged), and a tracking player who plays no hand at the table, in the
// engine's words: the engine counts the tracking player among the players who play a hand, in
// their order, so a player past them has no seat to track from.
std::string TrackingSetupRefusal(const SimParamRecord& param, const SimSetupRecord& setup);

// Some seat must play every round: "" or the refusal. Seats read: every seat a multi-seat
// simulator plays (`players` of them), else seat 1 alone; each seat's start-play settings come
// from record 1 of its sambet<n>.zr in `folder`, as the engine reads them.
std::string SeatsServedRefusal(const std::filesystem::path& folder, const SimSetupRecord& setup, int simType,
                               int players);
// The seats whose strategies a run of the simulator reads: every player of a multi-seat
// simulator, else seat 1.
int SeatsOfRun(int simType, int players);

// The strategy files the engine reads for a run of the records as they stand: the betting
// strategies (BetStrategyFilesRefusal) and the playing strategies (StrategyFilesRefusal) of the
// seats the simulator plays, and the seats' custom true-count tables (CustomTrueCountRefusal). The checks every start that runs the engine makes before any of its
// windows opens; "" or the refusal.
std::string RunFilesRefusal(const std::filesystem::path& folder, const SimParamRecord& param,
                            const SimSetupRecord& setup);

// The start checks that depend on the configuration records alone, in the order the launch makes
// them: the rules the simulator cannot play, the hand shuffle of a Real Shuffle run, the tracking
// set-up and its player's seat, the betting strategies, a seat that plays every round, the
// playing-strategy files and the custom true-count tables. "" or the launch's own refusal.
std::string ConfigurationRefusal(const std::filesystem::path& folder, const SimParamRecord& param,
                                 const SimSetupRecord& setup);
// Same for the configuration `name` of `folder` as its files hold it (read into records of their
// own; nothing in memory changes). A configuration that cannot be read is refused with the reason.
std::string ConfigurationRefusal(const std::filesystem::path& folder, const std::string& name);

// Program state the launch reads and writes: the caller's own fields, referred to.
struct LaunchState {
    int16_t& IndexGenRun;
    int16_t& AutoSimAfter;
    int16_t& ExtendingRun;
    // The results on view: their rounds (Result004) are the rounds already played when extending.
    const std::unique_ptr<ResultSet>& Results;
    int16_t& SideBySide;
    std::string& DozAvadePath;
    int16_t& SimRunning; // -1 from the launch until the run driver ends the run
};

struct LaunchHooks {
    std::function<void()> unloadBetWindow{}; // the betting-strategy window
    std::function<int()> multiSimCount{};    // runs of the MultiSim set; unset: 1
    std::function<void()> DoMulti{};         // applies MultiSim run BatchIndex to records and pages
    // When set, takes the place of the two above: checks the MultiSim set and applies run
    // BatchIndex; "" to go on, or the message that stops the launch.
    std::function<std::string()> multiSimStep{};
    std::function<void()> ShowSimWindow{};   // the statistics window, which plays the run
};

class RunStarter {
public:
    RunStarter(SetupForm& form, LaunchState state, LaunchHooks hooks = {});

    // The launch. True when the statistics window was shown, false when a check stopped it
    // (the message shown and kept in lastRefusal()).
    bool cmdsim_click();
    const std::string& lastRefusal() const { return refusal_; }

private:
    bool stop(const std::string& message);
    bool numericTexts();
    bool checkBoxes();
    bool rewriteParam();
    bool seatsServed(int simType, int players);

    SetupForm& form_;
    LaunchState st_;
    LaunchHooks hooks_;
    std::string refusal_;
};

} // namespace kel::setup
