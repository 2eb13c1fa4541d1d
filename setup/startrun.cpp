// The start of a run.
#include "setup/startrun.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/boxnumber.h"
#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "base/vbnum.h"
#include "records/betstrategy.h"
#include "records/configfiles.h"
#include "records/customamounts.h"
#include "records/customtable.h"
#include "records/strategyfile.h"
#include "setup/setupconv.h"
#include "setup/multisim.h"
#include "shuffle/library.h"
#include "shuffle/trackset.h"

namespace kel::setup {

namespace {

constexpr int32_t kShortLimit = 5'000'000, kLongLimit = 10'000'000;
constexpr double kMaxBoxValue = 2'000'000'000.0;

// The advice names the simulator that plays the rule.
std::string OnlyStandard(const std::string& rule)
{
    return "Sorry, " + rule +
           " only supported by the Standard simulator in this release. Return to the Setup page and change the "
           "simulator to Standard.";
}

bool MultiSeatOrIndexGen(int t) { return t == kSimMultiTracking || t == kSimIndexGen || t == kSimRealShuffle; }

BlockPlan Finish(int32_t first, int32_t limit, bool extending, double done)
{
    BlockPlan p{first, first};
    if (limit == kShortLimit && extending) {
        // End the first block on a multiple of the limit, so the parts of an extended run line
        // up with those of the run it extends.
        double doneWhole = RoundHalfEven(done);
        double v = RoundHalfEven(std::floor(doneWhole / kShortLimit) * kShortLimit - done + first);
        std::optional<int32_t> f = std::isfinite(v) ? CLng(v) : std::nullopt;
        p.first = f ? *f : kShortLimit;
        if (p.first < 10000)
            p.first = kShortLimit;
    }
    return p;
}

// The rules of the records that their simulator cannot play.
std::string RulesRefusal(const SimParamRecord& P, const SimSetupRecord& S)
{
    bool customBonuses = false;
    for (size_t i = 0; i < 16; ++i)
        customBonuses = customBonuses || P.i16(5745, i) != 0;
    std::string no = SimulatorRefusal(P.i16(3717), S.i16(1070, 0), P.i16(7741) != 0, P.i16(7743) != 0, customBonuses);
    if (no.empty())
        no = CustomAmountRefusal(P);
    return no;
}

std::string Shown(int n, const std::string& name)
{
    return name.empty() ? "number " + std::to_string(n) : "\"" + name + "\"";
}

std::string Reason(const Status& st)
{
    std::string reason = st.message();
    if (!reason.empty() && reason.back() != '.')
        reason += '.';
    return reason;
}

// A strategy of a slot that cannot be used, named by the slot and by the strategy's own name (its
// number when the slot keeps none), with where another one is attached.
std::string SlotRefusal(const std::string& kind, const std::string& slot, int n, const std::string& name,
                        const Status& why, const std::string& where)
{
    return "The " + kind + " of " + slot + ", " + Shown(n, TrimField(name)) + ", cannot be used: " + Reason(why) +
           " Attach another strategy " + where + " and start again.";
}

bool MultiSeat(int simType) { return simType == kSimMultiTracking || simType == kSimRealShuffle; }

// The run plays on the shuffle-tracking engine (the Real Shuffle simulator, or a custom rule on the
// table simulators) with the cut "Use ST Setup >>>>>": the play zones' strategies are read.
bool TracksShuffles(const SimParamRecord& P)
{
    if (P.SimType() == kSimVantor || P.SimType() == kSimIndexGen)
        return false;
    bool customRule = false;
    for (size_t i = 0; i < 16; ++i)
        customRule = customRule || P.i16(5745, i) != 0;
    return (customRule || P.SimType() == kSimRealShuffle) && P.CutChoice() == 4;
}

constexpr int16_t kZoneCounting = 1;
constexpr int16_t kBasicStrategy = 5;
constexpr int16_t kRunningCountDivisor = 2; // "No Adjustment": the running count is the count

// Whether the play zone of `panel` (0 poor slug, 1 rich slug) is in "Counting" mode and can come into
// force, that is whether the tracker can get his cut at some count difference of the panel's slug.
// A poor slug differs from the neutral count by its skip or more, a rich slug by its skip + 1 or
// more. The second chance applies from its difference on, which a slug's count can always reach,
// the first chance below it; a first chance of 100 % cuts at every difference.
bool CountingZoneCanCut(const SimParamRecord& P, size_t panel)
{
    if ((panel == 0 ? P.STEnable() : P.STEnable2()) != kZoneCounting)
        return false;
    const int chance = P.STPerc(0), second = P.STPerc(1), from = P.STPerc(2);
    if (chance == 100 || second > 0)
        return true;
    const int least = P.STSkip(panel) + (panel == 0 ? 0 : 1);
    return chance > 0 && least < from;
}

} // namespace

std::string SimulatorRefusal(int simType, int handsOfSeat0, bool surrenderAfterDouble, bool multiCardSurrender,
                             bool customBonuses)
{
    if (!MultiSeatOrIndexGen(simType) && handsOfSeat0 > 1)
        return "Sorry, multi-hand betting strategies are only supported by the Multi-Tracking simulator in this "
               "release. Return to the Setup page and change the simulator to Multi-Tracking.";
    if (simType != kSimStandard && surrenderAfterDouble)
        return OnlyStandard("Surrender after Double");
    if (simType != kSimStandard && multiCardSurrender)
        return OnlyStandard("Multi-Card Surrender");
    if (customBonuses && !MultiSeatOrIndexGen(simType))
        return "Sorry, Custom Bonuses are only supported by the Index Generator, Multi-Tracking and Real Shuffle "
               "simulators. Return to the Setup page and change the simulator to Multi-Tracking.";
    return {};
}

std::string ShoeSizeRefusal(int cards)
{
    if (cards > 416)
        return "Cannot specify more than 416 cards.";
    if (cards < 36)
        return "Cannot specify fewer than 36 cards.";
    return {};
}

int32_t BlockLimit(uint8_t shortBlockCode, bool pairedSeatFlags)
{
    return shortBlockCode == 1 || pairedSeatFlags ? kShortLimit : kLongLimit;
}

BlockPlan PlanBlocks(double rounds, int32_t limit, bool extending, double roundsDone)
{
    int32_t first = rounds <= limit ? static_cast<int32_t>(rounds) : limit;
    if (extending) {
        double left = rounds - roundsDone;
        first = left <= limit ? CLngClamped(left) : limit;
    }
    return Finish(first, limit, extending, roundsDone);
}

BlockPlan PlanBlocksKeepingFirst(int32_t storedFirst, int32_t limit, bool extending, double roundsDone)
{
    return Finish(storedFirst, limit, extending, roundsDone);
}

int MostBurnCards(int shoeCards, int seatTabs)
{
    return shoeCards - 6 * (std::max(seatTabs, 1) + 1);
}

std::string BurnCardsRefusal(int burn, int shoeCards, int seatTabs)
{
    // A shoe too small for the table at all burns none (and is refused by its size, or deals what
    // it can): burning none is never refused.
    const int most = std::max(MostBurnCards(shoeCards, seatTabs), 0);
    if (burn <= most)
        return {};
    return "Burn Cards is " + std::to_string(burn) + ", more than the " + std::to_string(most) +
           " cards a shoe of " + std::to_string(shoeCards) +
           " cards can burn and still deal a round at this table. Lower Burn Cards on the Setup page and start again.";
}

int ShoeCardsOf(const SimParamRecord& param)
{
    if (param.PayoffSwitch(23) == 0) // "Use modified shoe"
        return 52 * param.Decks();
    int cards = 0;
    for (size_t v = 0; v < 10; ++v)
        cards += param.ShoeCounts(v);
    return cards;
}

std::string BurnCardsRefusal(const SimParamRecord& param, int seatTabs)
{
    const int burn = BurnCardsUnderShufflePoint(param.BurnCards(), param.ShufflePoint(), param.RoundsPerShoe());
    return BurnCardsRefusal(burn, ShoeCardsOf(param), seatTabs);
}

int MinRoundsPerShoe(int decks, int seatTabs)
{
    if (seatTabs < 1)
        seatTabs = 1;
    return CIntClamped((52.0 * decks - 240.0) / (2.8 * seatTabs));
}

std::string RoundsPerShoeRefusal(int decks, int seatTabs, int roundsPerShoe)
{
    int x = MinRoundsPerShoe(decks, seatTabs);
    if (roundsPerShoe > 0 && roundsPerShoe < x)
        return "For the number of seats and decks specified, you must specify at least " + std::to_string(x) +
               " rounds of cards dealt or not specify Rounds at all.";
    return {};
}

bool PlaysEveryRound(const SeatStartPlay& s)
{
    return s.startPlayMode == 0 || (s.startPlayMode == 1 && s.forceShuffleOnExit != 0);
}

std::string StrategyFilesRefusal(const std::filesystem::path& folder, const SimParamRecord& param,
                                 const SimSetupRecord& setup, int seats, bool inference)
{
    const bool faceDown = inference && param.FaceDown() == 1;
    const bool tracking = TracksShuffles(param);
    // A seat whose strategy is a single one (not a multi-depth strategy) reads the heat levels' or
    // the hole-card strategies beside its own; every seat of a tracking run reads the zones'.
    bool single = false;
    for (int s = 0; s < std::min(seats, 7); ++s) {
        const size_t i = static_cast<size_t>(s);
        const std::string seat = "Seat #" + std::to_string(s + 1);
        const char* const where = "to the seat";
        // A tracking seat plays the first component of a multi-depth strategy and the zones'.
        const int16_t play = setup.PlayStrat(i);
        if (Status st = CheckPlayingStrategy(folder, play, tracking); !st)
            return SlotRefusal("playing strategy", seat, play, setup.PlayStratName(i), st, where);
        single = single || !IsMultiDepthStrategyNumber(play);
        const int16_t side = setup.SideCountStrat(i);
        if (side >= 1)
            if (Status st = CheckStrategyFile(folder, side); !st)
                return SlotRefusal("side-count strategy", seat, side, setup.SideCountName(i), st, where);
        const int16_t usc = setup.InferenceStrat(i);
        if (faceDown && s == 0 && usc != 0)
            if (Status st = CheckInferenceFile(folder, usc); !st)
                return SlotRefusal("counting-by-inference strategy", seat, usc, setup.InferenceName(i), st, where);
    }
    if (seats < 1)
        return {};

    // The further slots, each read as a strategy of its own (number 0 is the included strategy 0).
    auto slot = [&](int16_t n, const std::string& name, const std::string& kind, const std::string& what,
                    const char* where) -> std::string {
        if (Status st = CheckStrategyFile(folder, n); !st)
            return SlotRefusal(kind, what, n, name, st, where);
        return {};
    };
    std::string no;
    if (tracking) {
        static const char* const kZone[2] = {"the poor-slug play zone", "the rich-slug play zone"};
        for (size_t panel = 0; panel < 2 && no.empty(); ++panel)
            no = slot(param.TrackStrat(panel), param.TrackStratName(panel), "playing strategy", kZone[panel],
                      "in the Shuffle Tracking Setup window");
    } else if (param.HoleCarding() != 0 && single) {
        static const char* const kHoleCard[2] = {"HC High Strategy", "HC Low Strategy"};
        for (size_t k = 0; k < 2 && no.empty(); ++k)
            no = slot(param.HoleCardStrat(k), param.HoleCardStratName(k), kHoleCard[k], "hole carding",
                      "under \"Hole Carding Strategies\" on the Hole Card tab of Nuances");
    } else if (!MultiSeat(param.SimType()) && single) {
        // Heat plays no part at a multi-seat table.
        for (size_t level = 1; level <= 2 && no.empty(); ++level)
            if (param.HeatOn(level - 1) != 0)
                no = slot(static_cast<int16_t>(param.HeatStrat(2 * (level - 1))), param.HeatStratName(2 * (level - 1)),
                          "playing strategy", "heat level " + std::to_string(level), "to the heat level");
    }
    if (!no.empty())
        return no;
    // Every strategy is loaded together with the included basic strategy.
    if (Status st = CheckStrategyFile(folder, kBasicStrategy); !st)
        return "The included basic strategy, \"Complete Basic Strategy\", which every run reads beside its playing "
               "strategies, cannot be used: " + Reason(st) + " Put the program's own file back and start again.";
    return {};
}

namespace {

// The playing strategy whose count decides whether a seat of player `player` divides its running
// count, as the engine sets the seat up: the table set loaded last decides, but with hole carding
// the seat's own first set does. The seat's own strategy (a multi-depth strategy's components
// played), then a shuffle-tracking run's play zones, or at a single table the second heat level's.
// 0 when a multi-depth strategy's file cannot be read (the strategy checks name that).
int16_t DecidingStrategy(const std::filesystem::path& folder, const SimParamRecord& P, const SimSetupRecord& S,
                         int player, bool multiSeat)
{
    const int16_t own = S.PlayStrat(static_cast<size_t>(player));
    int16_t first = own, last = own;
    if (IsMultiDepthStrategyNumber(own)) {
        StrategyRecord md;
        if (!ReadRecord(StrategyPath(folder, own), 1, md))
            return 0;
        first = md.DepthStrategies(0);
        last = md.DepthStrategies(DepthComponentsPlayed(md) - 1);
    }
    if (P.HoleCarding() != 0)
        return first;
    if (multiSeat && TracksShuffles(P))
        return P.TrackStrat(1);
    if (!multiSeat && !IsMultiDepthStrategyNumber(own) && P.HeatOn(1) != 0)
        return static_cast<int16_t>(P.HeatStrat(2));
    return last;
}

} // namespace

std::string CustomTrueCountRefusal(const std::filesystem::path& folder, const SimParamRecord& P,
                                   const SimSetupRecord& S)
{
    // The seats the engine sets up: a multi-seat table seats each player's hands one after the
    // other; a single table plays seat 1 for player 1.
    const bool multiSeat = MultiSeat(P.SimType());
    std::array<int, 7> playerOf{};
    int seats = 1;
    if (multiSeat) {
        seats = 0;
        for (int p = 0; p < std::min<int>(P.Players(), 7); ++p)
            for (int h = 0; h < S.SeatHands(static_cast<size_t>(p)) && seats < 7; ++h)
                playerOf[static_cast<size_t>(seats++)] = p;
    }
    for (int s = 0; s < seats; ++s) {
        if (P.CustomTCOn(static_cast<size_t>(s)) == 0)
            continue;
        // A seat that plays by the running count makes no true count to take from the table.
        StrategyRecord deciding;
        const int16_t n = DecidingStrategy(folder, P, S, playerOf[static_cast<size_t>(s)], multiSeat);
        if (!ReadRecord(StrategyPath(folder, n), 1, deciding) || deciding.TrueCountDivisor() == kRunningCountDivisor)
            continue;
        const std::string fault = TrueCountTableFault(P, s);
        if (fault.empty())
            continue;
        const std::string seat = "Seat #" + std::to_string(s + 1);
        if (P.CustomTCRows(static_cast<size_t>(s)) == 0)
            return "\"Custom TC On\" is ticked for " + seat +
                   ", which has no custom true-count table. Make one with \"Set Custom\" on the TC Calc page, or "
                   "untick \"Custom TC On\", and start again.";
        return "The custom true-count table of " + seat + fault +
               " Correct it with \"Set Custom\" on the TC Calc page and start again.";
    }
    return {};
}

std::string TrackingSetupRefusal(const SimParamRecord& P, const SimSetupRecord& S)
{
    if (!TracksShuffles(P))
        return {};
    if (TrackingNeverSet(P))
        return kTrackingNeverSetRefusal;
    if (Status st = CheckTrackingRecord(TrackingFromParam(P)); !st)
        return "Shuffle tracking: the shuffle-tracking set-up of this configuration is damaged: " + Reason(st) +
               " Open \"Shuffle Tracking Setup\" on the Shuffling tab of the Nuances page to set it up again, and "
               "start again.";
    // The players who play a hand take the seats in turn; the tracking player is counted among them.
    const int players = std::min<int>(P.Players(), 7);
    int seated = 0;
    for (int j = 0; j < players; ++j)
        seated += S.SeatHands(static_cast<size_t>(j)) >= 1 ? 1 : 0;
    const int tracker = CIntClamped(P.TrackSeat() / 10.0);
    if (tracker >= 0 && tracker < seated)
        return {};
    return "The tracking player (Player " + std::to_string(tracker + 1) +
           ") plays no hand at the table. Choose a player who plays with \"Player\" in the Shuffle Tracking Setup "
           "window, or seat more players, and start again.";
}

// ---------------------------------------------------------------------------------------------

RunStarter::RunStarter(SetupForm& form, LaunchState state, LaunchHooks hooks)
    : form_(form), st_(state), hooks_(std::move(hooks))
{
}

bool RunStarter::stop(const std::string& message)
{
    refusal_ = message;
    if (form_.context().showMessage)
        form_.context().showMessage(message);
    return false;
}

bool RunStarter::cmdsim_click()
{
    SetupModel& m = form_.model();
    SimParamRecord& P = *form_.context().simParam;
    SimSetupRecord& S = *form_.context().simSetup;
    UserSettingsRecord& U = *form_.context().userSettings;
    refusal_.clear();
    const bool indexGen = st_.IndexGenRun == -1;
    const bool modal = indexGen || st_.AutoSimAfter == -1;
    const bool extending = st_.ExtendingRun == -1;
    const double roundsDone = st_.Results ? st_.Results->Result004 : 0.0;

    st_.DozAvadePath.clear();
    form_.ResetSeatTabs();
    if (hooks_.unloadBetWindow)
        hooks_.unloadBetWindow();
    st_.SideBySide = 0;
    S.setI16(1442, static_cast<int16_t>(7 - m.tabCount("vtab3")));

    if (!modal) {
        // A store stopped by a bad number would leave the launch going on with a substitute
        // (or stale) value after the user was told the input is wrong: stop here instead.
        if (!numericTexts())
            return false;
        form_.SaveConfig();
        form_.doseats();
        form_.SaveConfig();
    } else {
        P.setI16(3717, static_cast<int16_t>(m.listIndex("cmbSim")));
    }

    const int type = P.i16(3717);
    std::string no = RulesRefusal(P, S);
    if (!no.empty())
        return stop(no);
    if (P.HandsPerHour() <= 0)
        return stop(kNoHandsPerHourRefusal);
    // The hand shuffle the run would play, named as the user knows it; refused before any window
    // of the run opens.
    if (type == kSimRealShuffle && !(no = ShuffleRunRefusal(form_.context().dataFolder, P.ShuffleNo())).empty())
        return stop(no);

    // Every run of a MultiSim set within what the Setup page holds for its game, before the first
    // is applied.
    if (no = multisim::SetRefusal(P, S); !no.empty())
        return stop(no);
    if (hooks_.multiSimStep) {
        if (no = hooks_.multiSimStep(); !no.empty())
            return stop(no);
    } else if (hooks_.multiSimCount && hooks_.multiSimCount() > 1 && hooks_.DoMulti) {
        hooks_.DoMulti();
    }

    const int players = std::min<int>(P.byte(1117), 7);
    bool paired = false;
    for (int s = 0; s < players; ++s)
        paired = paired || (S.i16(1428, static_cast<size_t>(s)) & S.i16(1414, static_cast<size_t>(s))) != 0;

    // Without the modified shoe the run deals the standard shoe of the configured decks,
    // whatever the shoe grid last held.
    int cards = 0;
    if (m.checked("optx", 103)) {
        for (size_t r = 0; r < 10; ++r)
            cards += P.i16(3620, r);
    } else {
        cards = 52 * m.spin(0);
    }
    if (no = ShoeSizeRefusal(cards); !no.empty())
        return stop(no);
    // The burn cards as the user set them, or a refusal: never fewer burned than the page shows.
    if (no = BurnCardsRefusal(P.BurnCards(), cards, m.tabCount("vtab3")); !no.empty())
        return stop(no);

    const int32_t limit = BlockLimit(P.byte(2867), paired);

    if (!checkBoxes())
        return false;
    for (int k = 0; k < 4; ++k)
        S.setI16(2372, static_cast<size_t>(k), U.i16(1276, static_cast<size_t>(k)));

    if (!IsBoxNumeric(m.text("Text2"))) {
        stop("Number of hands is not numeric");
        if (form_.hooks().setFocus)
            form_.hooks().setFocus("Text2");
        return false;
    }
    BlockPlan plan;
    if (!indexGen) {
        RoundsParse rounds = ParseRounds(m.text("Text2"), form_.UntypedRounds());
        m.setText("Text2", rounds.text);
        P.setCurrency(2850, rounds.rounds);
        if (!rounds.note.empty() && form_.context().showMessage)
            form_.context().showMessage(rounds.note);
        plan = PlanBlocks(rounds.rounds, limit, extending, roundsDone);
    } else {
        plan = PlanBlocksKeepingFirst(P.i32(1358), limit, extending, roundsDone);
    }
    P.setI32(1358, plan.first);
    P.setI32(1362, plan.block);

    if (limit == kShortLimit && extending) {
        // Seats with alternating parts switch on every other limit-sized part of the run.
        const int part = CIntClamped(roundsDone / 1'000'000.0 + 1) / (limit / 1'000'000);
        for (int s = 0; s < players; ++s) {
            P.setByte(1032 + static_cast<size_t>(s), P.byte(2860 + static_cast<size_t>(s)));
            if (part % 2 != 0 && S.i16(1414, static_cast<size_t>(s)) != 0)
                P.setByte(1032 + static_cast<size_t>(s), 7);
        }
    }
    P.setByte(1370, 1);

    if (!modal) {
        form_.SaveConfig();
        form_.doseats();
        form_.SaveConfig();
    }

    if (no = RoundsPerShoeRefusal(m.spin(0), m.tabCount("vtab5"), m.spin(13)); !no.empty())
        return stop(no);

    for (size_t i = 0; i < 8; ++i) {
        std::string n = std::to_string(i + 1);
        P.setBetFileName(i, "sambet0" + n + ".bet");
        P.setBetFileName2(i, "sambet0" + n + ".bet");
        P.setPlayFileName(i, "samply0" + n + ".ply");
        P.setPlayFileName2(i, "samply0" + n + ".ply");
    }
    P.setI16(1399, P.i16(1352));

    if (!seatsServed(type, players))
        return false;
    // A strategy file the engine would fail on stops the launch here, before any window opens.
    const bool everySeat = type == kSimMultiTracking || type == kSimRealShuffle;
    if (no = StrategyFilesRefusal(form_.context().dataFolder, P, S, everySeat ? players : 1, !everySeat);
        !no.empty())
        return stop(no);
    if (no = CustomTrueCountRefusal(form_.context().dataFolder, P, S); !no.empty())
        return stop(no);

    if (!m.checked("optx", 103)) {
        const int decks = m.spin(0);
        for (int c = 0; c < 10; ++c)
            m.setCell("GShoe", 2, c, std::to_string((c == 9 ? 16 : 4) * decks));
    }
    if (!modal && form_.StoreConfig() && P.i32(1362) != plan.block) {
        // The store copies the first part into the part size; an extension keeps its own part
        // size so every later part ends on a multiple of it.
        P.setI32(1362, plan.block);
        if (!rewriteParam())
            return false;
    }

    st_.SimRunning = -1;
    if (hooks_.ShowSimWindow)
        hooks_.ShowSimWindow();
    return true;
}

bool RunStarter::numericTexts()
{
    SetupModel& m = form_.model();
    if (!IsBoxNumeric(m.text("TextShuf"))) {
        stop("Shuffles before new decks is not numeric");
        m.setText("TextShuf", "1000");
        if (form_.hooks().setFocus)
            form_.hooks().setFocus("TextShuf");
        return false;
    }
    if (!IsBoxNumeric(m.text("Text2"))) {
        stop("Number of hands is not numeric");
        if (form_.hooks().setFocus)
            form_.hooks().setFocus("Text2");
        return false;
    }
    return true;
}

bool RunStarter::rewriteParam()
{
    const UserSettingsRecord& us = *form_.context().userSettings;
    const std::string name = TrimField(us.SimName());
    if (name.empty() || !IsBareName(name))
        return true; // StoreConfig wrote nothing either
    Status st = WriteRecord(ResolveInFolder(form_.context().dataFolder, name + ".zra"), 1, *form_.context().simParam);
    if (!st)
        return stop(st.message());
    return true;
}

// The numbers typed into the Complex page's boxes, checked before any reaches the record.
bool RunStarter::checkBoxes()
{
    SetupModel& m = form_.model();
    SimParamRecord& P = *form_.context().simParam;

    if (!IsBoxNumeric(m.text("TextShuf"))) {
        stop("Shuffles before new decks is not numeric");
        m.setText("TextShuf", "1000");
        if (form_.hooks().setFocus)
            form_.hooks().setFocus("TextShuf");
        return false;
    }
    std::optional<int32_t> shuffles = CLng(BoxVal(m.text("TextShuf")));
    if (!shuffles)
        return stop("Shuffles before new decks is too large");
    P.setI32(6243, *shuffles);

    struct Box { const char* name; int index; const char* label; size_t off; };
    static const Box boxes[] = {
        {"SessText", 0, "Session Bankroll", 6247},
        {"SessText", 1, "Session Target", 6251},
        {"SessText", 2, "Max Session Length", 6255},
        {"HeatText", 0, "Level 1 Heat \"Every x Hands\"", 8035},
        {"HeatText", 1, "Level 1 Heat \"For y Hands\"", 8039},
        {"HeatText", 2, "Level 2 Heat \"Every x Hands\"", 8043},
        {"HeatText", 3, "Level 2 Heat \"For y Hands\"", 8047},
    };
    for (const Box& b : boxes) {
        bool capped = !(b.name == std::string("SessText") && b.index < 2);
        if (capped && IsBoxNumeric(m.text(b.name, b.index)) && BoxVal(m.text(b.name, b.index)) > kMaxBoxValue)
            m.setText(b.name, b.index, "2000000000");
    }
    int32_t values[7];
    for (size_t k = 0; k < 7; ++k) {
        const Box& b = boxes[k];
        const std::string& t = m.text(b.name, b.index);
        std::optional<int32_t> v = IsBoxNumeric(t) ? CLng(BoxVal(t)) : std::nullopt;
        if (!v)
            return stop(std::string(b.label) + " is not numeric");
        values[k] = *v;
    }
    for (size_t k = 0; k < 7; ++k)
        P.setI32(boxes[k].off, values[k]);
    P.setI16(8051, static_cast<int16_t>(m.checkValue("HeatOn", 0)));
    P.setI16(8053, static_cast<int16_t>(m.checkValue("HeatOn", 1)));
    return true;
}

// The tracking set-up with its player's seat and the betting strategies first: a file the engine
// would fail on, or whose settings are out of range, is refused by the name the seat shows before
// anything is read from it. Then back-counting seats sit out until the count is right; some seat
// must play every round.
bool RunStarter::seatsServed(int simType, int players)
{
    const std::filesystem::path& folder = form_.context().dataFolder;
    const SimSetupRecord& S = *form_.context().simSetup;
    std::string no = TrackingSetupRefusal(*form_.context().simParam, S);
    if (no.empty())
        no = BetStrategyFilesRefusal(folder, *form_.context().simParam, S, SeatsOfRun(simType, players));
    if (no.empty())
        no = SeatsServedRefusal(folder, S, simType, players);
    return no.empty() || stop(no);
}

int SeatsOfRun(int simType, int players)
{
    const bool multiSeat = simType == kSimMultiTracking || simType == kSimRealShuffle;
    return multiSeat ? players : std::min(players, 1);
}

std::string SeatsServedRefusal(const std::filesystem::path& folder, const SimSetupRecord& S, int simType, int players)
{
    const bool multiSeat = simType == kSimMultiTracking || simType == kSimRealShuffle;
    const int seatsRead = SeatsOfRun(simType, players);
    bool served = !multiSeat && players > 1;
    for (int s = 0; s < seatsRead; ++s) {
        const int n = S.BetStrat(static_cast<size_t>(s));
        BetStrategyRecord copy;
        if (!ReadBetStrategy(folder, n, copy))
            return "The betting strategy of Seat #" + std::to_string(s + 1) + " cannot be read (file sambet" +
                   std::to_string(n) + ".zr). Attach a betting strategy to the seat and start again.";
        served = served || PlaysEveryRound({copy.StartPlayMode(), copy.ForceShuffleOnExit()});
    }
    return served ? std::string() : std::string(kWongingRefusal);
}

std::string BetStrategyFilesRefusal(const std::filesystem::path& folder, const SimParamRecord& P,
                                    const SimSetupRecord& S, int seats)
{
    // Seats whose strategy is a single one (not a multi-strategy): they read the heat levels' or
    // the play zones' strategies beside their own.
    std::array<bool, 7> single{};
    for (int s = 0; s < std::min(seats, 7); ++s) {
        const size_t i = static_cast<size_t>(s);
        const int n = S.BetStrat(i);
        if (Status st = CheckBetStrategyFile(folder, n); !st)
            return SlotRefusal("betting strategy", "Seat #" + std::to_string(s + 1), n, S.BetStratName(i), st,
                               "to the seat");
        BetStrategyRecord rec;
        single[i] = ReadBetStrategy(folder, n, rec) && rec.MultiDepth() == 0;
    }
    if (std::none_of(single.begin(), single.end(), [](bool b) { return b; }))
        return {};

    // An empty slot (number 0) bets 1 unit; any other number must be a strategy the engine can read.
    auto slot = [&](int n, const std::string& name, const std::string& what, const char* where) -> std::string {
        if (n == 0)
            return {};
        if (Status st = CheckBetStrategyFile(folder, n); !st)
            return SlotRefusal("betting strategy", what, n, name, st, where);
        return {};
    };
    // Heat plays no part at a multi-seat table: there the play zones' strategies are read instead.
    if (!MultiSeat(P.SimType()) && (P.HeatOn(0) != 0 || P.HeatOn(1) != 0)) {
        for (size_t level = 1; level <= 2; ++level)
            if (std::string no = slot(P.HeatStrat(2 * level - 1), P.HeatStratName(2 * level - 1),
                                      "heat level " + std::to_string(level), "to the heat level");
                !no.empty())
                return no;
        return {};
    }
    if (!TracksShuffles(P))
        return {};
    static const char* const kZone[2] = {"the poor-slug play zone", "the rich-slug play zone"};
    for (size_t panel = 0; panel < 2; ++panel)
        if (std::string no = slot(P.TrackStrat(2 + panel), P.TrackStratName(2 + panel), kZone[panel],
                                  "in the Shuffle Tracking Setup window");
            !no.empty())
            return no;
    // The tracking player's seat bets from the rich-slug panel's strategy in every counting zone, once
    // one can come into force.
    const int tracker = CIntClamped(P.TrackSeat() / 10.0);
    const bool counting = CountingZoneCanCut(P, 0) || CountingZoneCanCut(P, 1);
    if (counting && tracker >= 0 && tracker < std::min(seats, 7) && single[static_cast<size_t>(tracker)] &&
        P.TrackStrat(3) == 0)
        return kEmptyZoneBetRefusal;
    return {};
}

std::string RunFilesRefusal(const std::filesystem::path& folder, const SimParamRecord& P, const SimSetupRecord& S)
{
    const int type = P.SimType();
    const int players = std::clamp<int>(P.Players(), 1, 7);
    const bool everySeat = type == kSimMultiTracking || type == kSimRealShuffle;
    std::string no = BetStrategyFilesRefusal(folder, P, S, SeatsOfRun(type, players));
    if (no.empty())
        no = StrategyFilesRefusal(folder, P, S, everySeat ? players : 1, !everySeat);
    if (no.empty())
        no = CustomTrueCountRefusal(folder, P, S);
    return no;
}

std::string ConfigurationRefusal(const std::filesystem::path& folder, const SimParamRecord& P, const SimSetupRecord& S)
{
    const int type = P.i16(3717);
    std::string no = RulesRefusal(P, S);
    if (no.empty() && P.HandsPerHour() <= 0)
        no = kNoHandsPerHourRefusal;
    if (no.empty() && type == kSimRealShuffle)
        no = ShuffleRunRefusal(folder, P.ShuffleNo());
    const int players = std::min<int>(P.byte(1117), 7);
    // A record that never held a seat count takes the pages' at the start: the seats are then
    // checked by the launch itself.
    if (no.empty() && players >= 1)
        no = TrackingSetupRefusal(P, S);
    if (no.empty() && players >= 1)
        no = BetStrategyFilesRefusal(folder, P, S, SeatsOfRun(type, players));
    if (no.empty() && players >= 1)
        no = SeatsServedRefusal(folder, S, type, players);
    const bool everySeat = type == kSimMultiTracking || type == kSimRealShuffle;
    if (no.empty())
        no = StrategyFilesRefusal(folder, P, S, everySeat ? players : 1, !everySeat);
    if (no.empty())
        no = CustomTrueCountRefusal(folder, P, S);
    return no;
}

std::string ConfigurationRefusal(const std::filesystem::path& folder, const std::string& name)
{
    if (Status s = CheckConfiguration(folder, name); !s)
        return s.message();
    SimParamRecord param;
    SimSetupRecord setup;
    ConfigReadResult r = ReadConfigRecords(folder, name, param, setup);
    if (!r.status)
        return r.status.message();
    // A configuration never saved (no record yet) takes the set-up pages' defaults at its start.
    if (!r.paramRead)
        return {};
    return ConfigurationRefusal(folder, param, setup);
}

} // namespace kel::setup
