/*
 * Lays out two configuration records as tables of fields, each giving a place, a storage type, the
 * accepted values and often a function that names an element, and judges stored records against
 * them. The builders run once, on the first request through the accessors, and the finished tables
 * are shared read-only from then on. A check hands the table and the record's raw bytes to a
 * generic routine; for the parameter record it adds a list of the columns limited by a stored row
 * count. Offsets are mostly literal, so an entry's width and count must agree with where the next
 * one starts.
 */
#include "records/configfields.h"

#include <cstdint>
#include <limits>

#include "records/fieldrows.h"

namespace kel {

namespace {

using namespace fieldrows;

// These sizes decide where fields lie as well as how many elements they have. A 16-bit item kept
// for each rule takes 2 * 16 = 32 bytes, and a float column of the seats' count table takes 4 * 7
// * 24 = 672 bytes, from 6299 to 6971. Changing one would pull the computed offsets and lengths
// away from the literal offsets around them.
constexpr size_t kSeats = 7, kRules = 16, kTableRows = 24;

// Gives the label helpers in this namespace one short name for a seat's caption. The index counts
// from 0, as i % kSeats yields it.
std::string Seat(size_t s) { return SeatName(s); }

// Rule u of the custom rules: "Bonus 1" to "Bonus 10", "SideBet 1" to "SideBet 6".
std::string Rule(size_t u)
{
    // u runs from 0 through both groups, so the first branch adds 1 while the second subtracts 9:
    // u = 9 gives "Bonus 10" and u = 10 gives "SideBet 1". The unsigned subtraction cannot wrap,
    // since the second branch is reached only from 10 upward.
    return u < 10 ? "Bonus " + std::to_string(u + 1) : "SideBet " + std::to_string(u - 9);
}

// Element 7r + s of a per-seat count table.
std::string SeatRow(size_t i) { return Seat(i % kSeats) + ", row " + std::to_string(i / kSeats + 1); }

// `first` is the number shown for element 0, so a caption can follow the numbering the user knows
// instead of the array's. The floating-advantage sections start at 2, so element 0 reads "section
// 2" and element 6 "section 8"; the index-selection marks start at 0 and show the plain element
// number.
std::string Numbered(const char* what, size_t first, size_t i) { return std::string(what) + " " + std::to_string(first + i); }

// The largest finite float, widened to double without loss. As the upper limit of the rounds
// already simulated it admits whatever finite count from 0 the field can hold, while infinity lies
// above it.
const double kFloatMost = std::numeric_limits<float>::max();

// Captions of the check boxes and lists whose choices the refusals name.
constexpr const char* kIndexTables[] = {"Hard DD", "Soft DD", "Split", "Soft H/S", "Surrender", "Hard H/S"};
// Position i captions element i of the four switches from 4441, which end at 4449. The label
// function indexes this array without a bounds test, so the number of captions and the field's
// count must change together.
constexpr const char* kTableSets[] = {"S17 & H17", "SD & Shoe", "Add DAS", "Add ENH"};
// Serves two fields that run in parallel: the boxes from 6259 and the rates from 6279, seven
// elements each. Element 2 is "Pay Early Bets" in both, so a reordering here would rename the
// boxes and the rates at once, while the stored bytes stay where they are.
constexpr const char* kDealerErrors[] = {"Pay Pushes",  "Push Losing Hands",  "Pay Early Bets",      "Bust on Long Hand 21",
                                         "Lose Pushes", "Push Winning Hands", "No Bust on Dealer 22"};
// Captions for the seven switches from 7975, in stored order; 7 * 2 bytes bring the field to 7989,
// where the next reserved stretch begins. Element 3, at 7981, is "Shuffle after bankruptcy".
constexpr const char* kSessionOptions[] = {"No Session Target",           "No Maximum Session Length",
                                           "Count skipped rounds",        "Shuffle after bankruptcy",
                                           "Shuffle at Max session length", "Shuffle after target hit",
                                           "Disallow big bet with low bankroll"};
// Shared by the three deck-estimation lists of the seat record. The stored number is the position
// here, so 0 is "Full Deck" and 3 is "Exact Card"; inserting a caption anywhere but at the end
// would give files already stored another meaning. This vector is filled during start-up, unlike
// the constexpr arrays above, so the seat table must not be requested before then.
const std::vector<std::string> kResolutions = {"Full Deck", "Half Deck", "Quarter Deck", "Exact Card"};

// Widens a float field so that a record holding an infinity is still accepted and can be brought
// back to a finite value when the configuration is read for use. Without it such a file would be
// refused before that correction could happen. NaN is not added. The field comes in by value, so
// the caller's copy stays as it was.
FileField WithInfinity(FileField f)
{
    // The assignment replaces the whole list of extra values. A field that already had extras of
    // its own would lose them, so wrap a field here before adding others.
    f.also = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    return f;
}

// The custom rules' per-rule items [k * 16 + u]: item k of every rule is one field.
FileField RuleItem(std::string name, size_t base, size_t k, double lo, double hi)
{
    // k counts items, and each one spans 2 * 16 = 32 bytes. "Hand Total" is item 1 from base 5457,
    // so it starts at 5489 and its sixteen elements end just before 5521. "Downcard" is item 13
    // from base 10731: 10731 + 32 * 13 = 11147, and it ends at 11179, where the "Automatic Win"
    // boxes begin.
    return Range(std::move(name), FieldType::I16, base + 2 * kRules * k, lo, hi, kRules, Rule);
}

// The switch counterpart of RuleItem, with the same spacing and the same rule captions, but with
// the accepted values left to Switch instead of a range given by the caller.
FileField RuleSwitch(std::string name, size_t base, size_t k)
{
    // For the "Ace Counts as 1" box k is 4, so the field starts at 5745 + 32 * 4 = 5873 and ends
    // at 5905, where the variable payoffs begin. A single-item field such as the "< Count" box
    // passes k = 0 and starts at its base.
    return Switch(std::move(name), base + 2 * kRules * k, kRules, Rule);
}

// Names of the decks-remaining and factor columns of the count tables, which CountedTableProblem
// reads up to their row counts.
constexpr const char* kTCDecks = "\"Set Decks\" of the custom true-count table";
// The same constant names the column in the field table and in SimParamCounted. Writing the text
// out separately in either place would let the two drift apart, and the row limit would no longer
// belong to a column the table knows.
constexpr const char* kTCFactor = "the Multiplier or Divisor of the custom true-count table";
// The big-player entry table has no factor column; its two count columns accept whatever 16-bit
// number is stored, so the decks column is the one that needs a row limit.
constexpr const char* kBPDecks = "\"Set Decks\" of the big-player entry table";

// Entries follow the record from byte 0 upward, each starting where the previous one ends, with
// Reserved covering the stretches between named fields. Seven 16-bit unit sizes from 1334 take 14
// bytes and reach 1348, where Hands per Hour begins. Widths differ by kind: the Flag at 3714 takes
// one byte, the Switch at 3694 two. Some limits admit values that are corrected or refused later,
// as the notes beside them say; narrowing one would turn away a configuration that can still be
// opened and put right.
FieldTable BuildSimParamFields()
{
    // Wraps Seat for use as an element caption. It captures nothing, so copies kept inside the
    // fields do not depend on anything local to this builder, which has long returned when a
    // caption is asked for.
    const auto seat = [](size_t s) { return Seat(s); };
    // The Y/N check boxes of the old layout kept as one byte: code 1 ticked, code 0 not.
    FieldTable t = {
        // Seat file names and per-seat codes.
        Text("a seat's playing-strategy file name", 0, 64, 8, [](size_t i) { return Numbered("seat", 1, i); }),
        Text("a seat's second playing-strategy file name", 512, 64, 8, [](size_t i) { return Numbered("seat", 1, i); }),
        AnyC1("a seat's rotated code", 1024, kSeats, seat),
        Reserved(1031, 1),
        AnyC1("the code of a seat's run part", 1032, kSeats, seat),
        Reserved(1039, 1),
        Text("a seat's rotated text", 1040, 10, kSeats, seat),
        AnyC1("a seat's code of the copy to all seats", 1110, kSeats, seat),
        Range("the number of players", FieldType::C1, 1117, 0, 7),
        Reserved(1118, 29),

        // House rules.
        Range("Decks", FieldType::C1, 1147, 0, 8),
        Range("Shuffle Point/Cards", FieldType::I16, 1148, 0, INT16_MAX),
        AnyC1("the old option code", 1150),
        Flag("\"Cards dealt face down\"", 1151),
        Codes("the old rule selector", FieldType::C1, 1152, {0, 1, 3, 4, 5}),
        Reserved(1153, 2),
        Flag("\"Double down after split\"", 1155),
        Reserved(1156, 1),
        Codes("the old burn-card code", FieldType::C1, 1157, {0, 3, 4}),
        Flag("\"Split tens must be same value\"", 1158),
        Flag("\"No Ace splits\"", 1159),
        Flag("\"Insurance\"", 1160),
        // 2 occurs only in older files.
        Named(Codes("the surrender rule", FieldType::C1, 1161, {0, 1, 2, 3}),
              {"no surrender", "\"Late Surrender\"", "no surrender", "\"Early Surrender vs. 10\""}),
        Flag("\"Dealer hits soft 17\"", 1162),
        // 2 loads as a ticked box, as 1 does.
        Named(Codes("\"No dealer hole card dealt\"", FieldType::C1, 1163, {0, 1, 2}), {kUnticked, kTicked, kTicked}),
        Named(Codes("the dealer's peek", FieldType::C1, 1164, {0, 1, 2}),
              {"no peek", "\"Dealer peeks on 10\" and \"Dealer peeks on Ace\"", "\"Dealer peeks on Ace\" alone"}),
        Reserved(1165, 1),
        AnyC1("an old rule code", 1166, 2, [](size_t i) { return Numbered("code", 1, i); }),
        AnyC1("an old rule code", 1168, 1, [](size_t i) { return Numbered("code", 3, i); }),
        Named(Codes("the ace-jack bonus", FieldType::C1, 1169, {0, 4, 6, 7}),
              {"none", "\"AJ Spades\"", "\"AJ Black\"", "\"AJ Blackjack\""}),
        Range("an old rule group", FieldType::C1, 1170, 0, 6),
        Range("another old rule group", FieldType::C1, 1171, 0, 3),
        Reserved(1172, 91),
        Codes("the mark at 1263", FieldType::C1, 1263, {0, 1}),
        Flag("\"Resplit Aces\"", 1264),
        Reserved(1265, 69),

        // Table, betting and errors.
        Range("the Unit Size", FieldType::I16, 1334, 0, 500, kSeats, seat),
        Range("Hands per Hour", FieldType::I16, 1348, 0, INT16_MAX),
        Range("the maximum bet", FieldType::I16, 1350, 0, INT16_MAX),
        Range("the minimum bet", FieldType::I16, 1352, 0, INT16_MAX),
        Range("the maximum spread", FieldType::I16, 1354, 0, INT16_MAX),
        // An earlier build's one-deck spinner wrote burn cards below 0; such a configuration is
        // brought back to none when it is read for use (BringIntoPlayableRange).
        AnyI16("Burn Cards", 1356),
        // At most a run part; an extended run's first part may come out below 0.
        Range("the rounds of the current run part", FieldType::I32, 1358, INT32_MIN, 10'000'000),
        Range("the rounds of a run part", FieldType::I32, 1362, INT32_MIN, 10'000'000),
        Reserved(1366, 1),
        Flag("\"Dealer shows burn cards\"", 1367),
        Flag("\"Bottom card dealt\"", 1368),
        Reserved(1369, 2),
        Range("Betting Errors per Hour", FieldType::I16, 1371, 0, INT16_MAX, kSeats, seat),
        Range("Playing Errors per Hour", FieldType::I16, 1385, 0, INT16_MAX, kSeats, seat),
        Range("the copy of the minimum bet", FieldType::I16, 1399, 0, INT16_MAX),
        Range("Rounds/Shoe", FieldType::I16, 1401, 0, INT16_MAX),
        Reserved(1403, 309),

        // Strategy file names, run size and MultiSim.
        Text("a seat's betting-strategy file name", 1712, 64, 8, [](size_t i) { return Numbered("seat", 1, i); }),
        Text("a seat's second betting-strategy file name", 2224, 64, 8, [](size_t i) { return Numbered("seat", 1, i); }),
        Reserved(2736, 112),
        AnyI16("the old Rounds+Players", 2848),
        Range("Rounds (Millions)", FieldType::CY, 2850, 0, 300'000e6),
        Reserved(2858, 2),
        AnyC1("a seat's run part code", 2860, kSeats, seat),
        AnyC1("the run part switch", 2867),
        List("a MultiSim varied rule", FieldType::C1, 2868,
             {"OFF", "Players", "Shuffle Point/Cards", "Rounds/Shoe", "Min Bet", "Max Bet in Units", "Max Spread",
              "Play Errors/Hour", "Bet Errors/Hour", "DAS", "H17", "LS"},
             4, [](size_t i) { return Numbered("Rule", 1, i); }),
        Reserved(2872, 1),
        AnyI16("a MultiSim \"from\" value", 2873, 4, [](size_t i) { return Numbered("slot", 1, i); }),
        Reserved(2881, 2),
        AnyI16("a MultiSim \"to\" value", 2883, 4, [](size_t i) { return Numbered("slot", 1, i); }),
        Reserved(2891, 2),
        AnyI16("a MultiSim step", 2893, 4, [](size_t i) { return Numbered("slot", 1, i); }),
        Reserved(2901, 629),

        // Doubling, splitting, payoffs, bonuses and shoe.
        // Any number of hands the spinner holds; the engines play at most eight.
        Range("Split to how many hands", FieldType::I16, 3530, 0, INT16_MAX),
        List("Hard DD on", FieldType::I16, 3532, {"No hard hand", "11 only", "11 or 10", "11, 10 or 9", "11, 10, 9 or 8", "Any hard hand"}),
        List("Soft DD on", FieldType::I16, 3534, {"No soft hand", "A8 and A9 only", "Any soft hand"}),
        Range("Max cards to Double down", FieldType::I16, 3536, 0, INT16_MAX),
        Switch("a payoff check box", 3538, 24, [](size_t i) { return std::string("\"") + kPayoffBoxCaptions[i] + "\""; }),
        Reserved(3586, 34),
        Range("the Shoe Contents", FieldType::I16, 3620, 0, 32000, 10,
              [](size_t i) { return std::string(i == 0 ? "As" : i == 9 ? "10s" : std::to_string(i + 1) + "s"); }),
        AnyI16("a bonus amount", 3640, 14, [](size_t i) { return std::string("\"") + kPayoffBoxCaptions[i] + "\""; }),
        Reserved(3668, 2),
        // The amount typed is stored, a negative one too.
        AnyI16("\"Blackjack pays\"", 3670),
        Reserved(3672, 20),
        Flag("\"Soft DD counts as Hard Hand\"", 3692),
        Flag("\"Multiple draws after Ace split\"", 3693),

        // Data collection, players and simulator.
        Switch("\"Massive Data\"", 3694),
        Reserved(3696, 4),
        Range("the start card of a floating-advantage section", FieldType::I16, 3700, 0, 415, 7,
              [](size_t i) { return Numbered("section", 2, i); }),
        Flag("\"Burn card after each round\"", 3714),
        Range("Players that come and go", FieldType::I16, 3715, 0, 6),
        List("the simulator type", FieldType::I16, 3717, {"Standard", "Multi-Tracking", "Vantor It!", "ZeZurir", "Real Shuffle"}),
        Range("Your Seat", FieldType::I16, 3719, 0, 7),
        List("the strategy of the other players", FieldType::I16, 3721, {"Average Players", "Mimic Dealer", "Never Bust"}),
        Range("the Vantor run's lowest count", FieldType::I16, 3723, 0, 81),

        // Index generator.
        AnyC1("an index-selection mark", 3725, 700, [](size_t i) { return Numbered("cell", 0, i); }),
        Reserved(4425, 2),
        Switch("an index table to generate", 4427, 6,
               [](size_t i) { return std::string("\"") + kIndexTables[i] + "\""; }),
        Named(Codes("Speed/Accuracy", FieldType::I16, 4439, {0, 1, 2, 5}),
              {"\"Quick & Dirty\"", "\"Standard\"", "\"Greater Accuracy\"", "\"Beat to Death\""}),
        Switch("Table Sets", 4441, 4, [](size_t i) { return std::string("\"") + kTableSets[i] + "\""; }),
        Range("the index generator's Start Card", FieldType::I16, 4449, 0, INT16_MAX),
        // A ratio typed past a float's range was stored as infinity by an earlier build; such a
        // configuration is brought back to the largest ratio when it is read for use.
        WithInfinity(AnyF32("the Risk Aversion Ratio", 4451)),
        Text("the name of the strategy to create", 4455, 40),
        Reserved(4495, 2),
        Switch("\"RA Indexes\"", 4497),
        Switch("\"Full Report\"", 4499),
        Switch("\"Create\"", 4501),
        Switch("\"Add Ins.\"", 4503),
        Switch("\"Comp-Dependent\"", 4505),
        Switch("\"All\"", 4507),
        Switch("\"Skip RA PreSim\"", 4509),
        AnyF32("the risk-averse advantage table", 4511, 81, [](size_t i) { return "true count " + std::to_string(int(i) - 40); }),
        AnyF32("the risk-averse variance table", 4835, 81, [](size_t i) { return "true count " + std::to_string(int(i) - 40); }),
        Switch("\"Multi-Pass (iRA)\"", 5159),
        Range("the dealer's card of a composition-dependent index", FieldType::I16, 5161, 0, 10, 18,
              [](size_t r) { return Numbered("row", 1, r); }),
        Range("a player's card of a composition-dependent index", FieldType::I16, 5197, 0, 10, 90,
              [](size_t i) { return "row " + std::to_string(i % 18 + 1) + ", card " + std::to_string(i / 18 + 1); }),
        Reserved(5377, 36),
        // The table kind typed, above 10 stored as 10; the generator passes over a row of no kind.
        Range("the table of a composition-dependent index", FieldType::I16, 5413, INT16_MIN, 10, 18,
              [](size_t r) { return Numbered("row", 1, r); }),
        Range("the number of composition-dependent indexes", FieldType::I16, 5449, 0, 18),
        Switch("\"Auto Sim\"", 5451),
        Range("\"Max bet @\"", FieldType::I16, 5453, 0, INT16_MAX),
        Switch("\"Keep a log\"", 5455),

        // Custom rules.
        RuleItem("the \"# of Cards\" choice of the custom rules", 5457, 0, -1, 12),
        RuleItem("the \"Hand Total\" choice of the custom rules", 5457, 1, -1, 71),
        RuleItem("the \"Suits\" choice of the custom rules", 5457, 2, -1, 6),
        Reserved(5457 + 2 * kRules * 3, 2 * kRules * 6),
        RuleSwitch("the enable box of the custom rules", 5745, 0),
        RuleSwitch("the \"Split Hands Count\" box of the custom rules", 5745, 1),
        RuleSwitch("the \"Hand must Win\" box of the custom rules", 5745, 2),
        RuleSwitch("the \"DD Hands Count\" box of the custom rules", 5745, 3),
        RuleSwitch("the \"Ace Counts as 1\" box of the custom rules", 5745, 4),
        // Any whole number typed is kept; one past what a run carries is refused when a run starts.
        AnyI32("the variable payoff of the custom rules", 5905, kRules, Rule),
        AnyI32("the fixed payoff of the custom rules", 5969, kRules, Rule),
        AnyI32("the side bet count of the custom rules", 6033, kRules, Rule),
        AnyI32("the side bet stake of the custom rules", 6097, kRules, Rule),
        Reserved(6161, 64),

        // Shuffling, sessions and dealer errors.
        Codes("the payoff-scale mark", FieldType::I16, 6225, {-1, 0}),
        Range("the shuffle of the run", FieldType::I32, 6227, 0, INT16_MAX),
        Switch("the shuffle defaults' match option", 6231),
        Switch("the shuffle defaults' first pick option", 6233),
        Switch("the shuffle defaults' second pick option", 6235),
        List("Shuffle Precision", FieldType::I16, 6237, {"as Defined", "Sloppy", "Exact"}),
        List("the cut", FieldType::I16, 6239, {"Random Cut", "No Cut", "Cut at %", "Cut to First Ace", "Use ST Setup"}),
        Range("the cut percentage", FieldType::I16, 6241, 0, 100),
        AnyI32("Shuffles before new decks", 6243),
        Range("Session Bankroll", FieldType::I32, 6247, 0, INT32_MAX),
        Range("Session Target", FieldType::I32, 6251, 0, INT32_MAX),
        Range("Max Session Length", FieldType::I32, 6255, 0, 2'000'000'000),
        Switch("a dealer error box", 6259, 7, [](size_t i) { return std::string("\"") + kDealerErrors[i] + "\""; }),
        Reserved(6273, 6),
        Range("a dealer error rate", FieldType::I16, 6279, 0, INT16_MAX, 7,
              [](size_t i) { return std::string("\"") + kDealerErrors[i] + "\""; }),
        Reserved(6293, 6),

        // Custom true count, per seat.
        Range(kTCDecks, FieldType::F32, 6299, 0, 8, kSeats * kTableRows, SeatRow),
        // The window stored a factor typed past a float's range as infinity (brought back to the
        // largest factor when the configuration is read for use).
        WithInfinity(AnyF32(kTCFactor, 6971, kSeats * kTableRows, SeatRow)),
        // 1 divides; a table loaded from a file may bring any other number, which multiplies.
        AnyI16("the calculation type of the custom true-count table", 7643, kSeats, seat),
        Range("the number of rows of the custom true-count table", FieldType::I16, 7657, 0, kTableRows, kSeats, seat),
        Reserved(7671, 14),
        Switch("\"Custom TC On\"", 7685, kSeats, seat),
        Switch("\"First two cards only\" of the custom rules", 7699),
        RuleSwitch("the \"< Count\" box of the custom rules", 7701, 0),
        Codes("the mark of the side bet counts", FieldType::I16, 7733, {-1, 0}),
        Switch("\"Remove seat effect\"", 7735),
        Reserved(7737, 2),
        List("the no-hole-card settlement", FieldType::I16, 7739,
             {"Blackjack Wins All", "Original Bets & Busted (OBBO)", "Original Bets Only (OBO)", "Busted Bets + 1 (BB+1)"}),
        Switch("\"Surrender after Double\"", 7741),
        Switch("\"Multi-Card Surrender\"", 7743),
        Switch("\"Count by Round\"", 7745, kSeats, seat),
        Switch("the Vantor run's extend box", 7759),

        // Team play, sessions and heat.
        Range(kBPDecks, FieldType::F32, 7761, 0, 8, kTableRows, [](size_t r) { return Numbered("row", 1, r); }),
        AnyI16("Count 1 of the big-player entry table", 7857, kTableRows, [](size_t r) { return Numbered("row", 1, r); }),
        AnyI16("Count 2 of the big-player entry table", 7905, kTableRows, [](size_t r) { return Numbered("row", 1, r); }),
        Range("the number of rows of the big-player entry table", FieldType::I16, 7953, 0, kTableRows),
        Switch("\"Team Play On\"", 7955),
        List("when the big player is called in", FieldType::I16, 7957,
             {"After all hands played", "After any hand played", "After first two cards dealt"}),
        Range("the team play's percentage of rounds to entry", FieldType::I16, 7959, 0, INT16_MAX, 5,
              [](size_t i) { return std::to_string(i + 1) + (i == 0 ? " round" : " rounds"); }),
        Reserved(7969, 6),
        Switch("a session option", 7975, 7, [](size_t i) { return std::string("\"") + kSessionOptions[i] + "\""; }),
        Reserved(7989, 6),
        Switch("\"Early Surrender vs. Ace\"", 7995),
        Codes("the engine switch at 7997", FieldType::I16, 7997, {0}),
        Switch("the \"S\" cell of a composition-dependent index", 7999, 18, [](size_t r) { return Numbered("row", 1, r); }),
        // Whatever digits the box holds, as a 32-bit number; the start of a run caps what it plays.
        Range("a heat period", FieldType::I32, 8035, 0, INT32_MAX, 4, [](size_t i) {
            // The four periods are stored in pairs, one pair for each heat level: the remainder
            // picks the box and the quotient the level. Elements 0 and 1 are "Every x Hands" and
            // "For y Hands" of level 1; element 2, at 8035 + 4 * 2 = 8043, is "Every x Hands" of
            // level 2.
            return std::string(i % 2 == 0 ? "\"Every x Hands\"" : "\"For y Hands\"") + " of level " + std::to_string(i / 2 + 1);
        }),
        Switch("a heat level's \"Enabled\" box", 8051, 2, [](size_t i) { return Numbered("level", 1, i); }),
        Range("a heat strategy's number", FieldType::I32, 8055, 0, INT16_MAX, 4, [](size_t i) { return Numbered("strategy", 1, i); }),
        Text("a heat strategy's name", 8071, 50, 4, [](size_t i) { return Numbered("strategy", 1, i); }),
        Codes("the dealer's 22 push switch", FieldType::I16, 8271, {0}),

        // Shuffle tracking and hole-carding.
        AnyI16("the tracking play zone's card column", 8273, 12, [](size_t i) { return Numbered("cell", 1, i); }),
        AnyI16("the tracking play zone's error column", 8297, 12, [](size_t i) { return Numbered("cell", 1, i); }),
        AnyI16("the tracking zone's first column", 8321, 2, [](size_t i) { return Numbered("row", 1, i); }),
        Reserved(8325, 2),
        AnyI16("the tracking zone's third column", 8327, 2, [](size_t i) { return Numbered("row", 1, i); }),
        Reserved(8331, 2),
        AnyF32("a tracking count", 8333, 42, [](size_t i) { return Numbered("cell", 1, i); }),
        AnyF32("a second tracking count", 8501, 42, [](size_t i) { return Numbered("cell", 1, i); }),
        Range("a tracking fixed bet", FieldType::I16, 8669, 0, INT16_MAX, 42, [](size_t i) { return Numbered("cell", 1, i); }),
        Range("the rows of a tracking case", FieldType::I16, 8753, 0, 20, 2, [](size_t i) { return Numbered("case", 1, i); }),
        Reserved(8757, 2),
        AnyI16("the value the tracking file keeps", 8759),
        Range("the tracking \"Neutral Count\"", FieldType::I16, 8761, -40, 40),
        Named(Codes("the tracking player", FieldType::I16, 8763, {0, 10, 20, 30, 40, 50, 60}),
              {"Player 1", "Player 2", "Player 3", "Player 4", "Player 5", "Player 6", "Player 7"}),
        Range("the tracking mode of the first case", FieldType::I16, 8765, 0, 2),
        Range("the tracking mode of the second case", FieldType::I16, 8767, 0, 2),
        Reserved(8769, 2),
        Range("a tracking case's \"Skip\"", FieldType::I16, 8771, 0, 10, 2, [](size_t i) { return Numbered("case", 1, i); }),
        Reserved(8775, 2),
        Range("a tracking strategy's number", FieldType::I16, 8777, 0, INT16_MAX, 4, [](size_t i) { return Numbered("strategy", 1, i); }),
        Text("a tracking strategy's name", 8785, 24, 4, [](size_t i) { return Numbered("strategy", 1, i); }),
        AnyI16("a hole-carding strategy's number", 8881, 2, [](size_t i) { return std::string(i == 0 ? "high" : "low"); }),
        Text("a hole-carding strategy's name", 8885, 42, 2, [](size_t i) { return std::string(i == 0 ? "high" : "low"); }),
        Range("\"HC Seen Percentage\"", FieldType::I16, 8969, 0, 100),
        Switch("\"Hole-Carding Enabled\"", 8971),
        AnyC1("a hole-carding index mark", 8973, 1610, [](size_t i) { return Numbered("cell", 0, i); }),
        Range("\"Win Insurance Percentage\"", FieldType::I16, 10583, 0, 100),
        List("the hole-carding peek", FieldType::I16, 10585,
             {"Always Peak", "Peak when Ace or Ten upcard", "Peek when Ace upcard only"}),
        AnyI16("a tracking setting", 10587, 4, [](size_t i) { return Numbered("setting", 1, i); }),
        Range("the tracking cut percentage", FieldType::I16, 10595, 0, 100),
        Range("the tracking cut chance", FieldType::I16, 10597, 0, 100),
        Range("the tracking cut's count", FieldType::I16, 10599, -70, 70),
        Switch("\"Side Bets are Merged\"", 10601),
        RuleItem("the dealer's \"# of Cards\" choice of the custom rules", 10603, 0, -1, 12),
        RuleItem("the \"Dealer Total\" choice of the custom rules", 10603, 1, -1, 71),
        RuleItem("the dealer's \"Suits\" choice of the custom rules", 10603, 2, -1, 6),
        Reserved(10603 + 2 * kRules * 3, 2 * kRules),
        Range("a player's exact card of the custom rules", FieldType::I16, 10731, -1, 14, 6 * kRules,
              [](size_t i) { return Rule(i % kRules) + ", card " + std::to_string(i / kRules + 1); }),
        Range("a dealer's exact card of the custom rules", FieldType::I16, 10731 + 12 * kRules, -1, 14, 6 * kRules,
              [](size_t i) { return Rule(i % kRules) + ", card " + std::to_string(i / kRules + 1); }),
        RuleItem("the \"Upcard\" choice of the custom rules", 10731, 12, -1, 14),
        RuleItem("the \"Downcard\" choice of the custom rules", 10731, 13, -1, 14),
        RuleSwitch("the \"Automatic Win\" box of the custom rules", 11179, 0),
        Switch("\"Shoe Depth\"", 11211),
        Reserved(11213, 22),
        Range("the tracking statistics shown", FieldType::I16, 11235, 0, 4),

        // Version and tail.
        Text("the version that stored the configuration", 11237, 10),
        Reserved(11247, 3196),
    };
    // The finished entries cover bytes 0 to 14442 without a gap or an overlap, the last being the
    // reserved tail of 3196 bytes from 11247. SimParamFieldAt relies on both: the first entry
    // containing an offset is the only one, and the last entry is its fallback. A new field should
    // therefore be carved out of a reserved stretch, splitting it so that the total stays the
    // same.
    return t;
}

// The seat record, laid out in the same gapless way from byte 0 to 2675. A 16-bit item for each
// seat takes 14 bytes and a YesNo item 7, so the mark of the index range runs from 1458 to 1465.
// The two-character codes make 126 elements, 18 for each of seven seats, and fill 252 bytes from
// 1106 to 1358. The report date's upper limit carries a fraction so that a time of day on the last
// day still fits.
FieldTable BuildSimSetupFields()
{
    // Declared again because the other builder's lambda is local to it; both give the same
    // captions for a seat index from 0.
    const auto seat = [](size_t s) { return Seat(s); };
    return {
        Text("the side-count strategy's name", 0, 30, kSeats, seat),
        Text("the playing strategy's name", 210, 30, kSeats, seat),
        Switch("the double after split of the seat's strategy", 420, kSeats, seat),
        Switch("the deck class of the seat's strategy", 434, kSeats, seat),
        Switch("the soft 17 rule of the seat's strategy", 448, kSeats, seat),
        Switch("the hole-card rule of the seat's strategy", 462, kSeats, seat),
        AnyI16("the Ace Side Count Adjustment", 476, kSeats, seat),
        Reserved(490, 14, "the value of the copy to all seats"),
        Range("the upper end of the index range", FieldType::I16, 504, -99, 99, kSeats, seat),
        Reserved(518, 28, "the values the engines copy"),
        List("the True Count Division", FieldType::I16, 546, {"Round", "Truncate", "Floor"}, kSeats, seat),
        Range("the playing strategy's number", FieldType::I16, 560, 0, INT16_MAX, kSeats, seat),
        Text("the second betting text", 574, 30, kSeats, seat),
        Text("the betting strategy's name", 784, 30, kSeats, seat),
        Range("the betting strategy's number", FieldType::I16, 994, 0, INT16_MAX, kSeats, seat),
        Text("the configuration name", 1008, 50),
        // Days from 1 January 100 to 31 December 9999, the calendar's range.
        Range("the report date", FieldType::F64, 1058, -657434.0, 2958465.99999),
        Reserved(1066, 4),
        Range("the hands of the seat's betting strategy", FieldType::I16, 1070, 0, INT16_MAX, kSeats, seat),
        Range("Total number of Players", FieldType::I16, 1084, 0, 7),
        Reserved(1086, 2),
        Switch("\"Use specified tables even if not correct for rules\"", 1088, kSeats, seat),
        Range("the rounds already simulated", FieldType::F32, 1102, 0, kFloatMost),
        Text("a seat's code", 1106, 2, 126, [](size_t i) { return SeatName(i % kSeats) + ", code " + std::to_string(i / kSeats + 1); }),
        Reserved(1358, 7, "the codes of the copy to all seats"),
        YesNo("the half-point count of the seat's strategy", 1365, kSeats, seat),
        YesNo("\"Doro Zuru Zoradid \"", 1372, kSeats, seat),
        Reserved(1379, 21),
        List("the Deck Estimate", FieldType::I16, 1400, {"Round", "Truncate", "95th percentile"}, kSeats, seat),
        AnyI16("the seat's alternate-parts switch", 1414, kSeats, seat),
        AnyI16("the seat's half-part switch", 1428, kSeats, seat),
        Range("the vacant seats", FieldType::I16, 1442, 0, 7),
        Range("the lower end of the index range", FieldType::I16, 1444, -99, 99, kSeats, seat),
        YesNo("the mark of the index range chosen", 1458, kSeats, seat),
        Codes("the index limit of the seat's strategy", FieldType::I16, 1465, {0, 1, 2, 100, 101, 102}, kSeats, seat),
        Switch("the seat's true-count rounding restriction", 1479, kSeats, seat),
        Switch("\"Remove seat effect\" of the seats", 1493),
        Range("Rounds+Players", FieldType::I16, 1495, 0, INT16_MAX),
        Switch("\"Rule of X\"", 1497),
        Switch("\"Before betting\"", 1499, kSeats, seat),
        Switch("\"Before Insurance\"", 1513, kSeats, seat),
        Switch("\"Before first decision\"", 1527, kSeats, seat),
        Switch("\"Before every close decision\"", 1541, kSeats, seat),
        List("the True Count Divisor", FieldType::I16, 1555, {"Cards seen", "Cards in tray", "Cards dealt"}, kSeats, seat),
        Range("the end of the first deck-estimation range", FieldType::I16, 1569, 0, INT16_MAX, kSeats, seat),
        Range("the end of the second deck-estimation range", FieldType::I16, 1583, 0, INT16_MAX, kSeats, seat),
        List("the resolution of the first deck-estimation range", FieldType::I16, 1597, kResolutions, kSeats, seat),
        List("the resolution of the second deck-estimation range", FieldType::I16, 1611, kResolutions, kSeats, seat),
        List("the resolution of the rest of the shoe", FieldType::I16, 1625, kResolutions, kSeats, seat),
        Reserved(1639, 2),
        Switch("\"Inference Data\"", 1641),
        Text("the title of the run", 1643, 29),
        Range("the side-count strategy's number", FieldType::I16, 1672, 0, INT16_MAX, kSeats, seat),
        Reserved(1686, 14),
        Text("the betting side-count strategy's name", 1700, 30, kSeats, seat),
        Text("the inference strategy's name", 1910, 30, kSeats, seat),
        Range("the inference strategy's number", FieldType::I16, 2120, 0, INT16_MAX, kSeats, seat),
        Switch("\"Insurance Side Count\"", 2134, kSeats, seat),
        Switch("\"Peek to the right\"", 2148, kSeats, seat),
        Switch("\"Peek to the left\"", 2162, kSeats, seat),
        Reserved(2176, 14),
        Reserved(2190, 14, "the betting side count's unused card 0"),
        Range("a card's value (in tenths) of the betting side count", FieldType::I16, 2204, -670, 670, 70,
              [](size_t i) {
                  // Starts at the ace, without a filler, because the seven entries of the unused
                  // card 0 are split off as the reserved field at 2190. Element 0 of this field is
                  // therefore the ace of the first seat, at 2204. Static storage keeps the
                  // captions available whenever the label function is called later.
                  static const char* const kCards[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
                  // Cards are the outer index and seats the inner one. Element 23 has remainder 2
                  // and quotient 3, which is the third seat's value of card "4", stored at 2204 +
                  // 2 * 23 = 2250. The largest element, 69, gives quotient 9 and the caption "10",
                  // so the index stays inside the ten captions.
                  return Seat(i % kSeats) + ", card " + kCards[i / kSeats];
              }),
        Reserved(2344, 14, "the betting side count's unused card 11"),
        Range("the IRC of the betting side count", FieldType::I16, 2358, -67, 67, kSeats, seat),
        Range("a riffle end percentage of the run", FieldType::I16, 2372, 0, 100, 4, [](size_t i) { return Numbered("value", 1, i); }),
        Reserved(2380, 296),
    };
}

// Tells the check which columns are filled only as far as a row count stored elsewhere in the same
// record. Rows beyond that count may hold leftovers that mean nothing, and judging them would
// refuse a usable configuration.
const std::vector<CountedRows>& SimParamCounted()
{
    // Each entry gives a column's name, the offset of its first row count and how many tables lie
    // side by side in the column. The third seat's count is at 7657 + 2 * 2 = 7661. If it is 5,
    // that seat's last counted cell is element 7 * 4 + 2 = 30, and element 37 already lies beyond
    // its rows. The big-player table stands alone, hence the 1.
    static const std::vector<CountedRows> counted = {
        {kTCDecks, 7657, kSeats},
        {kTCFactor, 7657, kSeats},
        {kBPDecks, 7953, 1},
    };
    return counted;
}

} // namespace

// Gives access to the one shared table of the parameter record. Callers get a reference, so they
// may keep pointers to its fields while the program runs, but they cannot change the accepted
// values.
const FieldTable& SimParamFields()
{
    // Built on the first call and kept; C++ guarantees that threads arriving together wait for a
    // single construction. Later calls cost no more than a test, which matters because
    // SimParamFieldAt asks for the table on each lookup.
    static const FieldTable table = BuildSimParamFields();
    return table;
}

// The seat record's counterpart of SimParamFields, with the same lifetime and sharing. The two
// tables are independent, so using one does not build the other.
const FieldTable& SimSetupFields()
{
    // The first call must come after this file's start-up initialisation, because the builder
    // reads kResolutions.
    static const FieldTable table = BuildSimSetupFields();
    return table;
}

// Turns a byte offset in the parameter record into the field covering it, for instance to name the
// place where a byte differs. The offset may point inside an element: 5500 falls in the custom
// rules' "Hand Total" choices, which span 5489 to 5520. The result refers into the shared table
// and stays valid after the call.
const FileField& SimParamFieldAt(size_t offset)
{
    // A linear walk, with the start included and the end excluded. The end is taken from the last
    // element plus one element's width, so a field counts as a whole: the eight names of 64 bytes
    // from 0 cover offsets up to 511, and 512 belongs to the next field. The subtraction needs a
    // count of at least 1.
    for (const FileField& f : SimParamFields())
        if (offset >= f.offset && offset < f.ElementOffset(f.count - 1) + f.ElementWidth())
            return f;
    // Reached only for an offset of 14443 or more, since the entries before that leave no gap. The
    // caller then gets the reserved tail instead of an error, so a meaningful answer depends on
    // passing an offset inside the record.
    return SimParamFields().back();
}

// Checks a parameter record against its table while honouring the row counts. This is a broader
// look than ConfigBlockDamage takes, as it covers the whole record and not just the blocks of the
// option windows.
std::string SimParamFieldProblem(const SimParamRecord& param)
{
    // The raw bytes are passed, not the accessors' values, because the table itself says where
    // each value lies and how it is stored. The counted columns go along so that unused rows of a
    // count table do not cause a refusal.
    return CountedTableProblem(SimParamFields(), SimParamCounted(), param.raw());
}

// The seat record has no table whose length is stored beside it, so the plain check is enough and
// no list of counted columns is needed.
std::string SimSetupFieldProblem(const SimSetupRecord& setup)
{
    // If a column with a stored row count is ever added to this record, this call has to change to
    // the counted form used for the parameter record; otherwise its unused rows would be judged
    // too.
    return FieldTableProblem(SimSetupFields(), setup.raw());
}

} // namespace kel
