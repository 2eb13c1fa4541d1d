#pragma once
// Conversions between the set-up page controls and the configuration fields: the one-character
// rule codes that several check boxes share, and the parsing of the typed numbers. Plain
// functions over plain values, so each rule can be checked on its own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fieldtable.h"

namespace kel::setup {

// Surrender (one code for "Late Surrender" and "Early Surrender vs. 10"): 0 none, 1 late,
// 3 early against a ten; early wins when both are checked.
uint8_t SurrenderCode(bool late, bool earlyVsTen);
struct SurrenderBoxes { bool late, earlyVsTen; };
SurrenderBoxes SurrenderShown(uint8_t code);

// Hole card: 0 a hole card is dealt, 1 none. A stored 2 shows as "no hole card".
uint8_t HoleCardCode(bool noHoleCard);
bool HoleCardShown(uint8_t code);

// Dealer peek: "Dealer peeks on Ace" decides whether there is a peek at all; with "on 10" as
// well it is 1 (ace or ten up), alone it is 2 (ace up only).
uint8_t PeekCode(bool onAce, bool onTen);
struct PeekBoxes { bool onTen, onAce; };
PeekBoxes PeekShown(uint8_t code);

// Ace-jack bonus: 0 none, 4 spades, 7 any (blackjack), 6 black; later boxes in the order
// spades, blackjack, black win.
uint8_t AceJackCode(bool ajBlackjack, bool ajSpades, bool ajBlack);
struct AceJackBoxes { bool ajBlackjack, ajSpades, ajBlack; };
AceJackBoxes AceJackShown(uint8_t code);

// Rounds to simulate, typed in millions. Not numeric: ok false, nothing else valid. Above
// 300000 millions the text becomes "300000"; fewer than 5,000,000 rounds become 5,000,000. A
// numeric text becomes the rounds stored, in millions ("1" becomes "5"), and a typed number
// brought into that range is said (`note`). With `stored` (a box the user has not typed into
// since the program set it) a text that still shows the stored rounds gives them back as they
// are, whatever digits the box leaves out.
struct RoundsParse {
    bool ok = false;
    std::string text; // the box's text afterwards
    double rounds = 0; // whole rounds, as the currency field holds them
    std::string note;  // a typed number brought into range, in words; empty when none
};
RoundsParse ParseRounds(std::string_view text, std::optional<double> stored = std::nullopt);
// The rounds field shown in the box: millions as a plain number text, with the user's decimal sign.
std::string RoundsText(double rounds);

// A bonus payoff in tenths of the bet. A text that is not a number keeps the stored value and
// puts it back in the box (the box never silently becomes 0); numbers are rounded halves to even
// and held within -32768..32000 (above 32000 the amount is 32000, below -32768 the least the field
// holds); the box is rewritten from the value.
struct AmountParse {
    bool ok = false; // false: not numeric, message due
    std::string text;
    int16_t value = 0;
};
AmountParse ParseBonusAmount(std::string_view text, int16_t stored);
// A card count of the modified shoe: the absolute value, clamped to 32000, rounded.
AmountParse ParseShoeCount(std::string_view text, int16_t stored);

// Rule of X: with a fixed number of rounds per shoe and the rule on, the rounds per shoe are
// the rounds-plus-players figure less the players, at least 1.
int16_t RuleOfX(int16_t roundsPerShoe, bool ruleOn, int16_t roundsPlusPlayers, int players);

// Composition-dependent hands. The dealer cell: "A"/"a" reads as 1 and "T"/"X" (any case) as
// 10 (the cell text is rewritten); the card is the cell's number held within 0..10 (not a
// number: 0).
struct CdDealer { std::string cellText; int16_t card; };
CdDealer ParseCdDealer(std::string_view cell);
// The player's cards "a,5" or "t,x,2": up to five cards, each held within 0..10, a part that
// is not a number (or missing) is 0.
std::array<int16_t, 5> ParseCdCards(std::string_view cell);
// How the hand list shows a card: "A" for 1, else the number.
std::string CdCardText(int card);
// The cards shown joined by commas, the empty places (0) left out.
std::string CdCardsText(const std::array<int16_t, 5>& cards);
// The cards a cell stores: the `stored` ones, each held within 0..10, while the cell still shows
// them (a stored 2, 0, 4 shows "2,4") and the user has not typed into it; else what the cell reads
// ("2,4" typed over that "2,4" is 2, 4).
std::array<int16_t, 5> CdCardsOfCell(std::string_view cell, const std::array<int16_t, 5>& stored, bool typed);

// The words that refuse a number typed into the box `label` that its configuration field cannot
// take: "Ratio takes numbers from -3.4E+38 to 3.4E+38; 1e39 was not taken." (the range as the
// field's table gives it, whole numbers for the integer fields).
std::string BoxRefusal(std::string label, const FileField& field, std::string_view typed);

// Plain number text of a whole number or of a decimal (no trailing zeros), with a point.
std::string NumberText(double v);
// A number with one decimal ("#0.0"), with a point.
std::string OneDecimal(double v);
// The text the Ratio box shows for a stored ratio, with the user's decimal sign: "#0.0", or, for a
// ratio of 1E+15 or more in size, whose "#0.0" digits run past what the box shows (and what a
// float holds), the fewest significant digits in E notation that read back to the same stored
// number ("3.4028235E+38").
std::string RatioText(float v);
// The ratio the Ratio box stores: the `stored` one while the box still shows it (1.25 shows
// "1.2") and the user has not typed into it; else the text as a float (a "1.2" typed over that
// "1.2" is 1.2).
float RatioOfBox(std::string_view text, float stored, bool typed);

// Whole-number parse for int32 fields typed as digits (session, heat, team boxes): false for an
// empty or non-numeric text; out-of-range values are held at the type's limits. Numbers typed into
// the pages' boxes are read as every box reads one (base/boxnumber.h).
bool ParseInt32(std::string_view text, int32_t& out);
bool ParseInt16(std::string_view text, int16_t& out);

// Seat tabs.
std::string SeatTabCaption(int simType, int players);
// The number of seat tabs of that caption: the players' (1 to 7) at a multi-seat table, else the
// two of "Sim Player|Other Players".
int SeatTabsOf(int simType, int players);
bool IsMultiSeatType(int simType);
int RoundsPerShoeMax(int decks, int tabCount);
int HelpContextForPage(int page);

} // namespace kel::setup
