/*
 * Judges the option blocks of a configuration through checks that each return a message, where an
 * empty string means the value is accepted. ConfigBlockDamage runs the block checks in turn and
 * hands back the first message, so damage further on stays unmentioned until the first is cured.
 * The block checks share helpers for ranges, switches and count tables, and they turn flat element
 * numbers into the names a user sees. Nothing is kept between calls and the records are only read.
 */
#include "records/configblocks.h"

#include <cmath>
#include <functional>

namespace kel {

namespace {

constexpr int kRules = 16, kFirstSideBet = 10;
constexpr int kSeats = 7, kTableRows = 24;
constexpr float kMaxSetDecks = 8.0f;
// One limit in two units: card values are stored in tenths, so 670 stands for 67.0, while the IRC
// is compared as a whole number.
constexpr int kMaxSideCountTenths = 670, kMaxSideCountIRC = 67;

std::string RuleName(int r)
{
    // Both groups are numbered from 1: r = 9 gives "Bonus 10", r = 10 gives "SideBet 1" and r = 15
    // gives "SideBet 6".
    return r < kFirstSideBet ? "Bonus " + std::to_string(r + 1) : "SideBet " + std::to_string(r - kFirstSideBet + 1);
}

std::string Seat(int s) { return "Seat #" + std::to_string(s + 1); }

// Both ends are accepted: with limits -1 and 71, 71 passes and 72 gives "... is 72; it must lie
// between -1 and 71". The long long parameters take 16-bit and 32-bit fields alike without
// narrowing.
std::string Outside(const std::string& what, long long v, long long lo, long long hi)
{
    if (v >= lo && v <= hi)
        return {};
    return what + " is " + std::to_string(v) + "; it must lie between " + std::to_string(lo) + " and " +
           std::to_string(hi);
}

// A check box kept as an Integer: -1 ticked, 0 not (1 is read as ticked too).
std::string NotASwitch(const std::string& what, int v)
{
    if (v == 0 || v == -1 || v == 1)
        return {};
    return what + " is " + std::to_string(v) + "; a switch holds -1 or 0";
}

// Rows 0 to `rows` - 1 of a count table by decks remaining: each row's Set Decks a number from 0
// (a row never filled in) to 8, and its factor, when it has one, a number.
std::string TableDamage(const std::string& table, int rows, const std::function<float(int)>& decks,
                        const std::function<float(int)>& factor)
{
    // The row count is judged before any row is read because it bounds the loop. With 24 rows the
    // last seat's last cell is 7 * 23 + 6 = 167, the end of its 168 cells; a larger count would
    // index past them.
    if (std::string no = Outside(table + "'s number of rows", rows, 0, kTableRows); !no.empty())
        return no;
    for (int r = 0; r < rows; ++r) {
        const float d = decks(r);
        const std::string row = " of row " + std::to_string(r + 1);
        // NaN is false in both comparisons, so without the finite test it would pass as a number
        // of decks.
        if (!std::isfinite(d) || d < 0 || d > kMaxSetDecks)
            return table + ": the Set Decks" + row + " is not a number of decks from 0 to 8";
        // A table without a factor column passes nullptr, which makes an empty std::function;
        // calling that would throw, hence the test before the call.
        if (factor && !std::isfinite(factor(r)))
            return table + ": the factor" + row + " is not a number";
    }
    return {};
}

std::string CustomRulesDamage(const SimParamRecord& p)
{
    // kHand, kDealer and kLastCode share the index k, so their entries must stay in the same
    // order: entry 1 pairs both totals with last position 71.
    static const char* const kHand[3] = {"\"# of Cards\"", "\"Hand Total\"", "\"Suits\""};
    static const char* const kDealer[3] = {"dealer's \"# of Cards\"", "\"Dealer Total\"", "dealer's \"Suits\""};
    static const int kLastCode[3] = {12, 71, 6}; // the lists' last positions
    // Entry 0 is empty because the enable box's caption is built from the rule's own name.
    static const char* const kSwitch[5] = {"", "\"Split Hands Count\"", "\"Hand must Win\"",
                                           "\"DD Hands Count\"", "\"Ace Counts as 1\""};
    constexpr int kLastCard = 14;
    for (int r = 0; r < kRules; ++r) {
        const auto u = static_cast<size_t>(r);
        const std::string rule = "the custom rule \"" + RuleName(r) + "\": its ";
        // Items lie one after another, each holding all sixteen rules: item 3 of rule 2 is element
        // 2 + 16 * 3 = 50.
        auto at = [u](int k) { return u + static_cast<size_t>(kRules * k); };
        for (int k = 0; k < 3; ++k) {
            if (std::string no = Outside(rule + kHand[k] + " choice", p.CustomRuleChoices(at(k)), -1, kLastCode[k]);
                !no.empty())
                return no;
            if (std::string no = Outside(rule + kDealer[k] + " choice", p.CustomDealerChoices(at(k)), -1, kLastCode[k]);
                !no.empty())
                return no;
        }
        for (int k = 0; k < 14; ++k) {
            // The dealer's cards are numbered from 1 again: k = 6 gives card 6 - 5 = 1, and k = 11
            // gives card 6.
            const std::string card = k < 6    ? "player's exact card " + std::to_string(k + 1)
                                     : k < 12 ? "dealer's exact card " + std::to_string(k - 5)
                                     : k == 12 ? std::string("\"Upcard\"")
                                               : std::string("\"Downcard\"");
            if (std::string no = Outside(rule + card + " choice", p.CustomExactCards(at(k)), -1, kLastCard); !no.empty())
                return no;
        }
        for (int k = 0; k < 5; ++k)
            if (std::string no = NotASwitch(rule + (k == 0 ? "\"Enable " + RuleName(r) + "\"" : kSwitch[k]) + " box",
                                            p.CustomRuleChecks(at(k)));
                !no.empty())
                return no;
        if (std::string no = NotASwitch(rule + "\"Automatic Win\" box", p.CustomAutoWin(u)); !no.empty())
            return no;
        if (std::string no = NotASwitch(rule + "\"< Count\" box", p.CustomBelowCount(u)); !no.empty())
            return no;
    }
    if (std::string no = NotASwitch("the custom rules' \"First two cards only\" box", p.CustomFirstTwoOnly()); !no.empty())
        return no;
    return NotASwitch("the custom rules' \"Side Bets are Merged\" box", p.SideBetsMerged());
}

std::string CustomTrueCountDamage(const SimParamRecord& p)
{
    for (int s = 0; s < kSeats; ++s) {
        const auto i = static_cast<size_t>(s);
        if (std::string no = NotASwitch("the \"Custom TC On\" box of " + Seat(s), p.CustomTCOn(i)); !no.empty())
            return no;
        // Rows come first, seats within a row: row 3 of seat 2 is element 7 * 3 + 2 = 23.
        auto cell = [s](int r) { return static_cast<size_t>(kSeats * r + s); };
        if (std::string no = TableDamage("the custom true-count table of " + Seat(s), p.CustomTCRows(i),
                                         [&](int r) { return p.CustomTCDecks(cell(r)); },
                                         [&](int r) { return p.CustomTCFactor(cell(r)); });
            !no.empty())
            return no;
    }
    return {};
}

std::string TeamPlayDamage(const SimParamRecord& p)
{
    if (std::string no = NotASwitch("the \"Team Play On\" box", p.TeamPlayOn()); !no.empty())
        return no;
    if (std::string no = Outside("the team play's choice of when the big player is called in", p.BigPlayerCall(), 0, 2);
        !no.empty())
        return no;
    // The upper limit is the largest 16-bit value, so a percentage above 100 passes and negative
    // ones are refused.
    for (int c = 0; c < 5; ++c)
        if (std::string no = Outside("the team play's percentage for " + std::to_string(c + 1) + " round" +
                                         (c == 0 ? "" : "s") + " to entry",
                                     p.TeamGrid(static_cast<size_t>(c)), 0, 32767);
            !no.empty())
            return no;
    return TableDamage("the big-player entry table", p.BigPlayerRows(),
                       [&](int r) { return p.BigPlayerDecks(static_cast<size_t>(r)); }, nullptr);
}

std::string BettingSideCountDamage(const SimSetupRecord& s)
{
    // Index 0 is a filler that keeps c equal to the card's slot in the record, whose card 0 is
    // unused; the loop therefore starts at 1.
    static const char* const kCards[11] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    for (int seat = 0; seat < kSeats; ++seat) {
        const std::string count = "the betting side count of " + Seat(seat);
        for (int c = 1; c <= 10; ++c)
            if (std::string no = Outside(count + ": the value of " + kCards[c] + " (in tenths)",
                                         s.BetSCValues(static_cast<size_t>(kSeats * c + seat)), -kMaxSideCountTenths,
                                         kMaxSideCountTenths);
                !no.empty())
                return no;
        if (std::string no = Outside(count + ": its IRC", s.BetSCInitial(static_cast<size_t>(seat)), -kMaxSideCountIRC,
                                     kMaxSideCountIRC);
            !no.empty())
            return no;
    }
    return {};
}

} // namespace

std::string ConfigBlockDamage(const SimParamRecord& param, const SimSetupRecord* setup)
{
    // The braced list compiles only while the three checks have the same signature. Its order
    // decides which block is named when several are damaged.
    for (auto check : {CustomRulesDamage, CustomTrueCountDamage, TeamPlayDamage})
        if (std::string no = check(param); !no.empty())
            return no;
    // Without a seat record the side counts cannot be judged, and a parameter record that passed
    // counts as sound.
    return setup ? BettingSideCountDamage(*setup) : std::string();
}

} // namespace kel
