/*
 * Turns the rule slots of one configuration into numbered runs and checks the whole set before it
 * starts. ReadSlot and SlotValues feed ValuesOfRun, which turns a run number into rule values;
 * ApplyRun writes those values into the records through ApplyValue, and DoMulti then settles the
 * burn cards and saves the configuration file. SetRefusal and SetBurnNotice work out the same runs
 * through GameOfRun without changing a record. Nothing is kept between calls, so the results
 * depend on the records passed in. The last functions translate between rule codes and the texts
 * and limits of the rules window.
 */
#include "setup/multisim.h"

#include <algorithm>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/configfiles.h"
#include "setup/setupconv.h"
#include "setup/startrun.h"

namespace kel::multisim {

namespace {

// Four parallel arrays in the record: one byte per slot for the code, then two bytes per slot for
// from, to and step. The spacing leaves room for five slots (2873 - 2868 = 5 codes, 2883 - 2873 =
// 10 bytes), one more than kSlots.
constexpr size_t kRuleOff = 2868, kFromOff = 2873, kToOff = 2883, kStepOff = 2893;
constexpr size_t kLabelWidth = 29;

// The texts of one rule. Each suffix carries its own leading ", " so that ApplyRun can join them
// without knowing which comes first.
struct RuleInfo {
    const char* entry;  // the list entry ("" when the window offers none)
    const char* suffix; // label text before the value (number rules) or when on
    const char* offSuffix;
};

const RuleInfo& Info(int code)
{
    // Indexed by rule code, so the rows must stay in the order of the RuleCode values; a new code
    // needs its row at the same position.
    static const RuleInfo kInfo[] = {
        {"OFF", "", ""},
        {"Players", ", Players=", ""},
        {"Shuffle Point/Cards", ", Cards=", ""},
        {"Rounds/Shoe", ", Rounds=", ""},
        {"", ", Min=", ""},
        {"Max Bet in Units", ", Max=", ""},
        {"", ", Spread=", ""},
        {"Play Errors/Hour", ", Play Errs=", ""},
        {"Bet Errors/Hour", ", Bet Errs=", ""},
        {"DAS", ", DAS", ", NDAS"},
        {"H17", ", H17", ", S17"},
        {"LS", ", LS", ""},
    };
    // An unknown code, as a damaged record may hold, gets empty texts instead of a read past the
    // table.
    static const RuleInfo kNone{"", "", ""};
    return code >= 0 && code <= kLS ? kInfo[code] : kNone;
}

} // namespace

bool IsNumberRule(int code) { return code >= kPlayers && code <= kBetErrors; }
bool IsOnOffRule(int code) { return code >= kDAS && code <= kLS; }

Slot ReadSlot(const SimParamRecord& param, int slot)
{
    const auto i = static_cast<size_t>(slot);
    return Slot{param.byte(kRuleOff + i), param.i16(kFromOff + 2 * i), param.i16(kToOff + 2 * i),
                param.i16(kStepOff + 2 * i)};
}

// The code is narrowed to 8 bits and the numbers to 16, without a check: a value such as 40000
// would come back from ReadSlot as a negative one, so callers must keep within range.
void WriteSlot(SimParamRecord& param, int slot, const Slot& s)
{
    const auto i = static_cast<size_t>(slot);
    param.setByte(kRuleOff + i, static_cast<uint8_t>(s.code));
    param.setI16(kFromOff + 2 * i, static_cast<int16_t>(s.from));
    param.setI16(kToOff + 2 * i, static_cast<int16_t>(s.to));
    param.setI16(kStepOff + 2 * i, static_cast<int16_t>(s.step));
}

// The last value need not be "to": from 1, to 6, step 2 gives 5 / 2 + 1 = 3 values, namely 1, 3
// and 5.
int64_t SlotValues(const Slot& s)
{
    if (IsOnOffRule(s.code))
        return 2;
    if (!IsNumberRule(s.code))
        return 1;
    const int64_t span = int64_t{s.to} - s.from;
    // Tested before the step, so a slot with from equal to to counts as one value even when its
    // step is 0.
    if (span <= 0)
        return 1;
    // Keeps the division below from dividing by zero; RunsOfSet reads the 0 as a set that cannot
    // be counted.
    if (s.step <= 0)
        return 0;
    return span / s.step + 1;
}

// Reads k - 1 as a counter whose digits are the slots. With slot 0 Players 1 to 3 step 1 and slot
// 1 DAS, run 5 is position 4: slot 0 takes 4 % 3 = 1, so Players 2; m becomes 3, and slot 1 takes
// 4 / 3 = 1, so DAS on.
std::vector<RunValue> ValuesOfRun(const SimParamRecord& param, int32_t k)
{
    std::vector<RunValue> out;
    int64_t m = 1; // runs that one step of the current slot spans
    // A run number of 0 or less is taken as run 1.
    const int64_t position = std::max<int64_t>(int64_t{k} - 1, 0);
    for (int r = 0; r < kSlots; ++r) {
        const Slot s = ReadSlot(param, r);
        const int64_t t = position / m;
        if (IsNumberRule(s.code)) {
            const int64_t n = SlotValues(s);
            int value = s.from;
            // A slot with one value, or with no count (0), keeps its "from" and leaves m alone;
            // this also keeps the modulo away from zero.
            if (n > 1) {
                value = static_cast<int>(s.from + (t % n) * s.step);
                m *= n;
            }
            out.push_back({s.code, value});
        } else if (IsOnOffRule(s.code)) {
            // Off comes first: even steps of the digit are off, odd ones on.
            out.push_back({s.code, t % 2 == 1 ? 1 : 0});
            m *= 2;
        }
    }
    return out;
}

// ApplyValue takes the offset of the single-field rules from here, so a wrong entry writes to the
// wrong place. The width of 14 for the error rules is seven 16-bit numbers, matching the loops
// there.
std::vector<FieldRef> FieldsOfRule(int code)
{
    switch (code) {
    case kPlayers: return {{'S', 1084, 2}};
    case kShufflePoint: return {{'P', 1148, 2}};
    case kRoundsPerShoe: return {{'P', 1401, 2}};
    case kMinBet: return {{'P', 1352, 2}};
    case kMaxBet: return {{'P', 1350, 2}};
    case kMaxSpread: return {{'P', 1354, 2}};
    case kPlayErrors: return {{'P', 1385, 14}};
    case kBetErrors: return {{'P', 1371, 14}};
    case kDAS: return {{'P', 1155, 1}};
    case kH17: return {{'P', 1162, 1}};
    case kLS: return {{'P', 1161, 1}};
    default: return {};
    }
}

std::string ApplyValue(SimParamRecord& param, SimSetupRecord& setup, const RunValue& v)
{
    const RuleInfo& info = Info(v.code);
    const auto n = static_cast<int16_t>(v.value);
    if (IsOnOffRule(v.code)) {
        const FieldRef f = FieldsOfRule(v.code).front();
        param.setByte(f.offset, v.value != 0 ? 1 : 0);
        return v.value != 0 ? info.suffix : info.offSuffix;
    }
    // Players lives in the other record and the error rules fill seven numbers, so they need their
    // own cases; the remaining number rules are one 16-bit field of param.
    switch (v.code) {
    case kPlayers: setup.setPlayers(n); break;
    case kPlayErrors:
        for (size_t s = 0; s < 7; ++s)
            param.setPlayErrorsPerHour(s, n);
        break;
    case kBetErrors:
        for (size_t s = 0; s < 7; ++s)
            param.setBetErrorsPerHour(s, n);
        break;
    default:
        if (IsNumberRule(v.code))
            param.setI16(FieldsOfRule(v.code).front().offset, n);
        else
            return "";
    }
    return info.suffix + std::to_string(v.value);
}

// For Players=2 and DAS on, the joined text ", Players=2, DAS" becomes the label "Players=2, DAS".
std::string ApplyRun(SimParamRecord& param, SimSetupRecord& setup, int32_t k)
{
    std::string text;
    for (const RunValue& v : ValuesOfRun(param, k))
        text += ApplyValue(param, setup, v);
    // Each suffix begins with its separator ", "; the label drops the first one.
    const std::string label = text.size() >= 2 ? text.substr(2) : std::string();
    // The title is replaced even when the label is empty, as when no slot varies a rule or the
    // only one is LS at off.
    setup.setTitle(label.substr(0, std::min(label.size(), kLabelWidth)));
    return label;
}

Status DoMulti(SimParamRecord& param, SimSetupRecord& setup, UserSettingsRecord& settings,
               const fs::path& dataFolder, int32_t k)
{
    // Must come before the burn cards are worked out, since BurnCardsOfRun reads the shuffle point
    // and rounds that this writes.
    ApplyRun(param, setup, k);
    // The run deals to its own shuffle point: the seat tabs would bring the burn cards below it
    // when the run starts, and the file the run reads holds them so from the first.
    param.setBurnCards(static_cast<int16_t>(BurnCardsOfRun(param)));
    const std::string name = TrimField(settings.SimName());
    settings.setSimName(name);
    // On this error the records already hold the run's values and the trimmed name; only the file
    // is left unwritten.
    if (name.empty() || !IsBareName(name))
        return Status::Error("The configuration name \"" + name + "\" cannot be used as a file name.");
    return WriteRecord(ResolveInFolder(dataFolder, name + ".zra"), 1, param);
}

namespace {

// Runs of the set its slots make: 1 for no set, 0 when a slot cannot be counted or the runs are
// too many to number.
int64_t RunsOfSet(const SimParamRecord& param)
{
    int64_t runs = 1;
    for (int r = 0; r < kSlots; ++r) {
        const int64_t n = SlotValues(ReadSlot(param, r));
        if (n <= 0)
            return 0;
        runs *= n;
        // Checked after every factor, which also keeps the product far from overflowing: two slots
        // of 200 values make 40000 runs and give 0.
        if (runs > INT16_MAX)
            return 0;
    }
    return runs;
}

// The table and shoe of run k: the configuration's, with the varied rules at the run's values.
struct RunGame {
    // The flags record which numbers come from a varied rule, so that SetRefusal blames a rule
    // only when the set varies it.
    int players = 0, shufflePoint = 0, roundsPerShoe = 0;
    bool playersRule = false, pointRule = false, roundsRule = false;
};
RunGame GameOfRun(const SimParamRecord& param, const SimSetupRecord& setup, const std::vector<RunValue>& values)
{
    RunGame g{setup.Players(), param.ShufflePoint(), param.RoundsPerShoe()};
    // When two slots vary the same rule the later one wins, as it does in ApplyRun, which writes
    // in the same order.
    for (const RunValue& v : values) {
        if (v.code == kPlayers) {
            g.players = v.value;
            g.playersRule = true;
        }
        if (v.code == kShufflePoint) {
            g.shufflePoint = v.value;
            g.pointRule = true;
        }
        if (v.code == kRoundsPerShoe) {
            g.roundsPerShoe = v.value;
            g.roundsRule = true;
        }
    }
    return g;
}

// The values the Setup page holds for a rule in a game of `decks` decks and `players` players, and
// the game's words for the refusal ("" when the range does not depend on it).
Limits SetupRange(int code, int decks, int players, std::string& game)
{
    const std::string deckText = std::to_string(decks) + (decks == 1 ? " deck" : " decks");
    switch (code) {
    case kPlayers: return {1, 7};
    case kShufflePoint:
        game = " with " + deckText;
        return {0, 52 * decks - 1};
    case kRoundsPerShoe:
        game = " with " + deckText + " and " + std::to_string(players) + (players == 1 ? " player" : " players");
        // The result is cut to a whole number: 6 decks and 1 player give 311 / 5.6 = 55.5, so at
        // most 55 rounds.
        return {0, static_cast<int>((52.0 * decks - 1) / (2.8 * (players + 1)))};
    case kMaxBet: return {1, 50};
    default: return {0, INT16_MAX};
    }
}

} // namespace

std::string SetRefusal(const SimParamRecord& param, const SimSetupRecord& setup)
{
    const int64_t runs = RunsOfSet(param);
    if (runs <= 1)
        return {}; // no set (the slots are not applied), or one MultiSimCount refuses

    // A deck count below 1 is judged as one deck, so the ranges below never turn out empty.
    const int decks = std::max<int>(param.Decks(), 1);
    // The shoe a run deals: the modified shoe's cards, or the decks'.
    const int shoeCards = param.PayoffSwitch(23) != 0 ? setup::ShoeCardsOf(param) : 52 * decks;
    const int burn = param.BurnCards();
    // The first run at fault ends the search, and within a run the value ranges are judged before
    // the burn cards.
    for (int32_t k = 1; k <= runs; ++k) {
        const std::vector<RunValue> values = ValuesOfRun(param, k);
        const RunGame g = GameOfRun(param, setup, values);
        for (const RunValue& v : values) {
            if (!IsNumberRule(v.code))
                continue;
            std::string game;
            // Players is clamped because it may itself be out of range and not yet judged, its
            // slot coming later; at -1 the rounds formula would divide by zero.
            const Limits lim = SetupRange(v.code, decks, std::clamp(g.players, 1, 7), game);
            if (v.value >= lim.min && v.value <= lim.max)
                continue;
            // Min Bet and Max Spread have no list entry, so their names are supplied here.
            const std::string rule = Info(v.code).entry[0] ? Info(v.code).entry : v.code == kMinBet ? "Min Bet" : "Max Spread";
            return "The MultiSim rule " + rule + " gives run " + std::to_string(k) + " of the set " +
                   std::to_string(v.value) + ", which the Setup page cannot hold: " + rule + " takes " +
                   std::to_string(lim.min) + " to " + std::to_string(lim.max) + game +
                   ". Change the rule's range in the MultiSim window and start again.";
        }
        // A run burns the configuration's burn cards below the shuffle point it deals to
        // (BurnCardsOfRun); those must leave the cards dealt before the shuffle point, and a round.
        const int runBurn = BurnCardsUnderShufflePoint(burn, g.shufflePoint, g.roundsPerShoe);
        const std::string burned = runBurn == burn ? "the " + std::to_string(burn) + " of Burn Cards"
                                                   : "the " + std::to_string(runBurn) + " cards it burns";
        // With 6 decks and a shuffle point of 300, 312 - 300 = 12 cards are dealt before it, so
        // burning 13 is refused.
        const int dealt = 52 * decks - g.shufflePoint;
        if (g.pointRule && runBurn > dealt)
            return "The MultiSim rule Shuffle Point/Cards gives run " + std::to_string(k) + " of the set " +
                   std::to_string(g.shufflePoint) + ", which leaves " + std::to_string(std::max(dealt, 0)) +
                   " cards dealt before the shuffle point of " + std::to_string(decks) +
                   (decks == 1 ? " deck" : " decks") + ", fewer than " + burned +
                   ". Lower Burn Cards on the Setup page or change the rule's range in the MultiSim window, and start "
                   "again.";
        const int seatTabs = setup::SeatTabsOf(param.SimType(), g.players);
        // Held at 0 or more, so a run that burns nothing is not refused here.
        const int most = std::max(setup::MostBurnCards(shoeCards, seatTabs), 0);
        if (g.playersRule && runBurn > most)
            return "The MultiSim rule Players gives run " + std::to_string(k) + " of the set " +
                   std::to_string(g.players) + ", at which " +
                   (runBurn == burn ? "Burn Cards of " + std::to_string(burn) + " is"
                                    : "the " + std::to_string(runBurn) + " cards it burns are") +
                   " more than the " + std::to_string(most) + " cards a shoe of " + std::to_string(shoeCards) +
                   " cards can burn and still deal a round. Lower Burn Cards on the Setup page or change the rule's "
                   "range in the MultiSim window, and start again.";
    }
    return {};
}

// Expects the run's values already in the record; SetRefusal and SetBurnNotice pass the same
// helper the values from GameOfRun instead.
int BurnCardsOfRun(const SimParamRecord& run)
{
    return BurnCardsUnderShufflePoint(run.BurnCards(), run.ShufflePoint(), run.RoundsPerShoe());
}

std::string SetBurnNotice(const SimParamRecord& param, const SimSetupRecord& setup)
{
    const int64_t runs = RunsOfSet(param);
    const int burn = param.BurnCards();
    // The runs that burn fewer, by the shuffle point they deal to (each burns one card fewer).
    std::vector<std::pair<int, std::vector<int>>> lowered;
    int fewer = 0;
    // With no set, or one that cannot be counted, the loop does not run and the notice stays
    // empty.
    for (int32_t k = 1; runs > 1 && k <= runs; ++k) {
        const RunGame g = GameOfRun(param, setup, ValuesOfRun(param, k));
        if (BurnCardsUnderShufflePoint(burn, g.shufflePoint, g.roundsPerShoe) == burn)
            continue;
        // Runs sharing a shuffle point are gathered into one group, and the groups keep the order
        // in which the runs first reach them.
        auto at = std::find_if(lowered.begin(), lowered.end(), [&](const auto& p) { return p.first == g.shufflePoint; });
        if (at == lowered.end())
            at = lowered.insert(lowered.end(), {g.shufflePoint, {}});
        at->second.push_back(k);
        ++fewer;
    }
    if (fewer == 0)
        return {};
    std::string text = "Burn Cards of " + std::to_string(burn) + " is not fewer than Shuffle Point/Cards in " +
                       (fewer == runs ? "every run of the MultiSim set, each burning one card fewer than its"
                        : fewer == 1  ? "a run of the MultiSim set, which burns one card fewer than its"
                                      : "some runs of the MultiSim set, which burn one card fewer than their") +
                       " shuffle point: ";
    for (size_t i = 0; i < lowered.size(); ++i) {
        const auto& [point, ks] = lowered[i];
        // Groups are joined by commas, with " and " before the last.
        text += (i == 0 ? "" : i + 1 == lowered.size() ? " and " : ", ") + std::string(ks.size() == 1 ? "run " : "runs ") +
                NumberList(ks) + " (" + std::to_string(point) + (point == 1 ? " card) " : " cards) ") +
                (ks.size() == 1 ? "burns " : "burn ") + std::to_string(point - 1);
    }
    text += ".";
    if (fewer < runs)
        text += std::string(runs - fewer == 1 ? " The other run burns " : " The other runs burn ") + std::to_string(burn) + ".";
    return text + " The configuration keeps Burn Cards " + std::to_string(burn) + ".";
}

// Looks at the code alone, so a slot whose range holds a single value counts too.
bool VariesMaxBet(const SimParamRecord& param)
{
    for (int r = 0; r < kSlots; ++r)
        if (ReadSlot(param, r).code == kMaxBet)
            return true;
    return false;
}

// A position in this list is not a rule code ("DAS" stands at 6 but has code 9), so a choice must
// go through CodeOfEntry.
std::vector<std::string> RuleEntries(bool fixedRounds)
{
    return {"OFF",
            "Players",
            fixedRounds ? "Rounds/Shoe" : "Shuffle Point/Cards",
            "Max Bet in Units",
            "Play Errors/Hour",
            "Bet Errors/Hour",
            "DAS",
            "H17",
            "LS"};
}

// The match is exact. Min Bet and Max Spread are understood here although EntryOfCode gives "" for
// their codes, so those two do not survive a trip through the text: code 4 becomes "" and then 0.
int CodeOfEntry(const std::string& text)
{
    static const std::pair<const char*, int> kCodes[] = {
        {"OFF", 0},         {"Players", 1},          {"Shuffle Point/Cards", 2}, {"Rounds/Shoe", 3},
        {"Min Bet", 4},     {"Max Bet in Units", 5}, {"Max Spread", 6},          {"Play Errors/Hour", 7},
        {"Bet Errors/Hour", 8}, {"DAS", 9},          {"H17", 10},                {"LS", 11},
    };
    for (const auto& [entry, code] : kCodes)
        if (text == entry)
            return code;
    return 0;
}

std::string EntryOfCode(int code)
{
    return Info(code).entry;
}

// When the answer is false, out is left as the caller had it. The ranges of Players and Max Bet
// are the same as in SetupRange and should change together.
bool LimitsOfCode(int code, const SetupLimits& setup, Limits& out)
{
    switch (code) {
    case kPlayers: out = {1, 7}; return true;
    case kShufflePoint: out = setup.shufflePoint; return true;
    case kRoundsPerShoe: out = setup.roundsPerShoe; return true;
    case kMaxBet: out = {1, 50}; return true;
    case kPlayErrors: out = setup.playErrors; return true;
    case kBetErrors: out = setup.betErrors; return true;
    default: return false;
    }
}

// Compares the texts shown, not the stored codes; several slots may be "OFF" at once.
bool HasDuplicateRule(const std::array<std::string, kSlots>& shown)
{
    for (int a = 0; a < kSlots; ++a)
        for (int b = a + 1; b < kSlots; ++b)
            if (shown[static_cast<size_t>(a)] == shown[static_cast<size_t>(b)] &&
                shown[static_cast<size_t>(a)] != "OFF")
                return true;
    return false;
}

} // namespace kel::multisim
