/*
 * Holds the included strategies as compile-time tables and hands them out as read-only views, with
 * a lookup by number for the playing strategies. The tables last for the whole run, so the spans
 * and the entry pointer stay valid and the caller frees nothing. The place in a table is the
 * listing order and is unrelated to the number, so a number must be searched for, not used as an
 * index.
 */
#include "data/catalogue.h"

#include <array>

namespace kel::catalogue {

namespace {

// Group titles name the counting family of the strategies they hold.
constexpr std::string_view kBasic = "Basic Strategies";
constexpr std::string_view kHighLow = "High-Low Counts";
constexpr std::string_view kPointCount = "Advanced Point Counts";
constexpr std::string_view kKnockOut = "Knock-Out Counts";
constexpr std::string_view kSilverFox = "Silver Fox Counts";
constexpr std::string_view kUnbalancedZen = "Unbalanced Zen Counts";
constexpr std::string_view kOmega = "Omega Counts";
constexpr std::string_view kZenRedSeven = "Zen and Red Seven Counts";
constexpr std::string_view kHiOpt = "Hi-Opt Counts";
constexpr std::string_view kOwn = "Velmora";

// Entries of a group stand together, with the groups in the order of kGroups. The two captions
// differ for 30114 alone. Numbers must stay unique, since the lookup stops at the first match. The
// size is written out: an entry too many does not compile, but one too few leaves a zeroed entry
// with empty texts at the end.
constexpr std::array<PlayingStrategyEntry, 30> kPlaying{{
    {0, kBasic, "Composite Basic Strategy", "Composite Basic Strategy"},
    {5, kBasic, "Complete Basic Strategy", "Complete Basic Strategy"},
    {30112, kBasic, "Mimic Dealer Strategy", "Mimic Dealer Strategy"},
    {30113, kBasic, "Never Bust Strategy", "Never Bust Strategy"},
    {30114, kBasic, "Average Player", "Average Player Strategy"},
    {30, kHighLow, "Basic High-Low", "Basic High-Low"},
    {31, kHighLow, "Complete High-Low", "Complete High-Low"},
    {32, kHighLow, "Complete Halves", "Complete Halves"},
    {35, kHighLow, "94 Basic High-Low", "94 Basic High-Low"},
    {40, kPointCount, "Expert Count", "Expert Count"},
    {73, kKnockOut, "KO Rookie", "KO Rookie"},
    {74, kKnockOut, "KO Preferred", "KO Preferred"},
    {75, kKnockOut, "KO Full 1-2 Decks", "KO Full 1-2 Decks"},
    {76, kKnockOut, "KO Full 6 Decks", "KO Full 6 Decks"},
    {77, kKnockOut, "KO Full 8 Decks", "KO Full 8 Decks"},
    {70, kSilverFox, "Silver Fox Single Deck", "Silver Fox Single Deck"},
    {71, kSilverFox, "Silver Fox Multiple Deck", "Silver Fox Multiple Deck"},
    {60, kUnbalancedZen, "UBZ11 Composite", "UBZ11 Composite"},
    {61, kUnbalancedZen, "UBZ11 Single Deck", "UBZ11 Single Deck"},
    {6, kOmega, "Basic Omega II", "Basic Omega II"},
    {7, kOmega, "Advanced Omega II", "Advanced Omega II"},
    {80, kZenRedSeven, "Adv. Red7, 1&2 Deck", "Adv. Red7, 1&2 Deck"},
    {81, kZenRedSeven, "Adv. Red7, Shoe", "Adv. Red7, Shoe"},
    {2, kZenRedSeven, "Basic Zen Count", "Basic Zen Count"},
    {3, kZenRedSeven, "Complete Zen Count", "Complete Zen Count"},
    {82, kZenRedSeven, "Hi-Lo Lite", "Hi-Lo Lite"},
    {83, kZenRedSeven, "'98 Zen Count", "'98 Zen Count"},
    {20, kHiOpt, "Hi-Opt I Count", "Hi-Opt I Count"},
    {22, kHiOpt, "Hi-Opt II Count", "Hi-Opt II Count"},
    {99, kOwn, "Hole Carding", "Hole Carding"},
}};

// Kept by hand beside kPlaying: a new group needs its constant here too, at the place where its
// first entry stands there.
constexpr std::array<std::string_view, 10> kGroups{
    kBasic, kHighLow, kPointCount, kKnockOut, kSilverFox, kUnbalancedZen, kOmega, kZenRedSeven, kHiOpt, kOwn,
};

constexpr std::string_view kStandardFolder = "Standard Strategies";
constexpr std::string_view kAdvancedFolder = "Advanced Strategies";

// The index is not the number less 30000: index 0 holds 30006 and index 1 holds 30000.
constexpr std::array<BettingStrategyEntry, 8> kBetting{{
    {30006, kStandardFolder, "Flat Bet"},
    {30000, kStandardFolder, "1-6 Spread"},
    {30001, kStandardFolder, "1-6 Spread Heavy Cover"},
    {30002, kStandardFolder, "Two Hands"},
    {30003, kStandardFolder, "Wong in at +2"},
    {30004, kAdvancedFolder, "Depth Charging"},
    {30005, kAdvancedFolder, "Progression"},
    {30007, kAdvancedFolder, "True Count +1"},
}};

} // namespace

std::span<const PlayingStrategyEntry> PlayingStrategies() { return kPlaying; }
std::span<const std::string_view> PlayingGroups() { return kGroups; }

const PlayingStrategyEntry* FindPlayingStrategy(int number)
{
    // Taken by reference, so the address returned is that of the table's entry and not of a copy
    // that ends with the loop. 22 gives "Hi-Opt II Count"; 21 matches no entry and gives nullptr.
    for (const auto& e : kPlaying)
        if (e.number == number)
            return &e;
    return nullptr;
}

std::span<const BettingStrategyEntry> BettingStrategies() { return kBetting; }

} // namespace kel::catalogue
