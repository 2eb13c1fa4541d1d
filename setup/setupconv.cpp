/*
 * Turns the state of the set-up controls into stored values and back. The rule codes come in
 * pairs, one function packing check boxes into a code and its partner giving the boxes to show for
 * it. The typed numbers share one path: test the text as a number, read it, round it and hold it
 * in range, and in several cases hand back the text the box should then show. Where a box shows
 * less than is stored, its text is compared with the text of the stored value, so that leaving it
 * alone does not change the figure. The functions keep no state between calls.
 */
#include "setup/setupconv.h"

#include <algorithm>
#include <cmath>

#include "base/boxnumber.h"
#include "base/cnum.h"
#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel::setup {

// The later test overwrites the earlier one, so both boxes give 3. SurrenderShown then shows only
// the early box, and any code other than 1 and 3 shows neither.
uint8_t SurrenderCode(bool late, bool earlyVsTen)
{
    uint8_t code = 0;
    if (late)
        code = 1;
    if (earlyVsTen)
        code = 3;
    return code;
}

SurrenderBoxes SurrenderShown(uint8_t code) { return {code == 1, code == 3}; }

uint8_t HoleCardCode(bool noHoleCard) { return noHoleCard ? 1 : 0; }
// Codes 1 and 2 look the same in the box, and HoleCardCode turns a checked box into 1, so a 2 does
// not survive the trip through it.
bool HoleCardShown(uint8_t code) { return code == 1 || code == 2; }

// "On 10" counts only together with "on Ace": alone it gives 0, which PeekShown shows as two empty
// boxes.
uint8_t PeekCode(bool onAce, bool onTen)
{
    uint8_t code = onAce ? 1 : 0;
    if (onAce && !onTen)
        code = 2;
    return code;
}

PeekBoxes PeekShown(uint8_t code)
{
    // Both boxes take the code as a true/false value; code 2 then clears "on 10".
    PeekBoxes b{code != 0, code != 0};
    if (code == 2)
        b.onTen = false;
    return b;
}

// The order of the tests is the priority: spades and blackjack together give 7, and all three give
// 6.
uint8_t AceJackCode(bool ajBlackjack, bool ajSpades, bool ajBlack)
{
    uint8_t code = 0;
    if (ajSpades)
        code = 4;
    if (ajBlackjack)
        code = 7;
    if (ajBlack)
        code = 6;
    return code;
}

AceJackBoxes AceJackShown(uint8_t code) { return {code == 7, code == 4, code == 6}; }

std::string NumberText(double v)
{
    // Infinity and NaN would otherwise print as words, which are not a number text.
    if (!std::isfinite(v))
        return "0";
    // Whole numbers print without a point or exponent, and a negative zero loses its sign. From
    // 1e15 on the general format takes over and writes an exponent.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        const std::string whole = CFormat("%.0f", v);
        return whole == "-0" ? "0" : whole;
    }
    return CFormat("%.15g", v);
}

std::string BoxRefusal(std::string label, const FileField& field, std::string_view typed)
{
    // Takes the layout characters off a page label, so " Unit Size:" is quoted as "Unit Size".
    while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
        label.pop_back();
    label.erase(0, label.find_first_not_of(' '));
    // Limits of 1e15 or more are shortened to E notation: the largest float shows as 3.4E+38
    // instead of 39 digits, while 32767 stays as it is.
    auto figure = [](double v) { return std::fabs(v) >= 1e15 ? CFormat("%.1E", v) : CFormat("%.0f", v); };
    const bool whole = field.type != FieldType::F32 && field.type != FieldType::F64;
    return label + " takes " + (whole ? "whole numbers" : "numbers") + " from " + figure(field.lo) + " to " +
           figure(field.hi) + "; " + Trim(typed) + " was not taken.";
}

std::string OneDecimal(double v)
{
    const std::string s = CFormat("%.1f", v);
    // Small negative values such as -0.04 round to "-0.0", which is shown without the sign.
    return s == "-0.0" ? "0.0" : s;
}

std::string RatioText(float v)
{
    // Written as a negated test so that NaN, which fails every comparison, takes the plain branch
    // too.
    if (!(std::fabs(v) >= 1e15f))
        return BoxText(OneDecimal(v));
    // Nine significant digits are enough to tell any two floats apart, so a finite value is found
    // by then at the latest. The largest float needs eight, 3.4028235E+38; 1E+15 needs one.
    for (int digits = 1; digits <= 9; ++digits) {
        const std::string e = CFormat("%.*E", digits - 1, static_cast<double>(v));
        if (static_cast<float>(CStrtod(e.c_str())) == v)
            return BoxText(e);
    }
    return BoxText(OneDecimal(v));
}

float RatioOfBox(std::string_view text, float stored, bool typed)
{
    return !typed && text == RatioText(stored) ? stored : static_cast<float>(BoxVal(text));
}

RoundsParse ParseRounds(std::string_view text, std::optional<double> stored)
{
    constexpr double kFewest = 5000000.0, kMost = 300000000000.0;
    RoundsParse r;
    r.text = std::string(text);
    if (!IsBoxNumeric(text))
        return r;
    r.ok = true;
    // Without a stored value, or with a text that differs from what that value shows, the text is
    // read afresh. Otherwise the stored rounds are used, though the limits below still apply to
    // them, without a note.
    const bool typed = !stored || text != RoundsText(*stored);
    const std::string label = "Rounds (Millions) was " + Trim(text);
    double rounds = typed ? 0.0 : *stored;
    if (typed) {
        double millions = BoxVal(text);
        if (millions > kMost / 1000000.0) {
            millions = kMost / 1000000.0;
            r.note = label + ", more than the 300000 million rounds a run plays at most; it is now 300000.";
        }
        // The text is read as currency (four decimals, halves to even), then scaled to rounds.
        rounds = RoundHalfEven(RoundHalfEven(millions * 10000.0) / 10000.0 * 1000000.0);
    }
    rounds = std::min(rounds, kMost);
    if (rounds < kFewest) {
        rounds = kFewest;
        if (typed)
            r.note = label + ", fewer than the 5 million rounds a run plays at least; it is now 5.";
    }
    r.rounds = rounds;
    // The box shows what is stored, not what was typed (1 is stored as 5 million).
    r.text = RoundsText(r.rounds);
    return r;
}

std::string RoundsText(double rounds) { return BoxText(NumberText(rounds / 1000000.0)); }

AmountParse ParseBonusAmount(std::string_view text, int16_t stored)
{
    AmountParse a;
    a.value = stored;
    if (!IsBoxNumeric(text)) {
        a.text = std::to_string(stored);
        return a;
    }
    a.ok = true;
    // Above 32000 the amount becomes 32000; below, it is what the 16-bit field holds at least.
    double v = std::clamp(RoundHalfEven(BoxVal(text)), -32768.0, 32000.0);
    // The value is already rounded and clamped here, so it fits 16 bits: 12.5 gives 12, 13.5 gives
    // 14 and 40000 gives 32000.
    a.value = static_cast<int16_t>(v);
    a.text = std::to_string(a.value);
    return a;
}

AmountParse ParseShoeCount(std::string_view text, int16_t stored)
{
    AmountParse a;
    a.value = stored;
    if (!IsBoxNumeric(text)) {
        a.text = std::to_string(stored);
        return a;
    }
    a.ok = true;
    // Rounding after the limit can't exceed it, since 32000 is whole. A typed -24 counts as 24.
    double v = std::min(std::fabs(BoxVal(text)), 32000.0);
    a.value = static_cast<int16_t>(RoundHalfEven(v));
    a.text = std::to_string(a.value);
    return a;
}

int16_t RuleOfX(int16_t roundsPerShoe, bool ruleOn, int16_t roundsPlusPlayers, int players)
{
    if (roundsPerShoe > 0 && ruleOn) {
        // Worked out as int, then held at 1: 12 less 3 players is 9, while 2 less 5 would be -3
        // and becomes 1.
        int r = roundsPlusPlayers - players;
        return static_cast<int16_t>(r < 1 ? 1 : r);
    }
    return roundsPerShoe;
}

namespace {
int16_t cardValue(std::string_view part)
{
    if (!IsBoxNumeric(part))
        return 0;
    double v = std::clamp(RoundHalfEven(BoxVal(part)), 0.0, 10.0);
    return static_cast<int16_t>(v);
}
} // namespace

CdDealer ParseCdDealer(std::string_view cell)
{
    // The letters are matched on the trimmed cell, but any other text is kept as typed: "15" stays
    // in the cell while the card is 10.
    std::string t = Trim(cell);
    CdDealer d{std::string(cell), 0};
    if (t == "A" || t == "a")
        d.cellText = "1";
    else if (t == "T" || t == "t" || t == "X" || t == "x")
        d.cellText = "10";
    d.card = cardValue(d.cellText);
    return d;
}

std::array<int16_t, 5> ParseCdCards(std::string_view cell)
{
    std::string s;
    for (char c : cell) {
        if (c == 't' || c == 'T' || c == 'x' || c == 'X')
            s += "10";
        else if (c == 'a' || c == 'A')
            s += "1";
        else
            s += c;
    }
    std::array<int16_t, 5> cards{};
    size_t start = 0;
    // Letters are already digits here, so "t,x,2" gives 10, 10, 2, 0, 0. Missing places keep their
    // 0 and parts after the fifth are ignored.
    for (size_t j = 0; j < 5; ++j) {
        size_t comma = s.find(',', start);
        std::string_view part = std::string_view(s).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        cards[j] = cardValue(part);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return cards;
}

std::string CdCardText(int card) { return card == 1 ? "A" : std::to_string(card); }

std::string CdCardsText(const std::array<int16_t, 5>& cards)
{
    // An empty first place leaves a leading comma (",5"), which reads back as 0, 5. Empty places
    // further on leave no trace, which is why CdCardsOfCell needs the stored cards.
    std::string s = cards[0] != 0 ? CdCardText(cards[0]) : "";
    for (size_t j = 1; j < 5; ++j)
        if (cards[j] != 0)
            s += "," + CdCardText(cards[j]);
    return s;
}

std::array<int16_t, 5> CdCardsOfCell(std::string_view cell, const std::array<int16_t, 5>& stored, bool typed)
{
    if (typed || cell != CdCardsText(stored))
        return ParseCdCards(cell);
    std::array<int16_t, 5> cards{};
    for (size_t j = 0; j < cards.size(); ++j)
        cards[j] = std::clamp<int16_t>(stored[j], 0, 10);
    return cards;
}

bool ParseInt32(std::string_view text, int32_t& out)
{
    if (!IsBoxNumeric(text))
        return false;
    // Reached only for a number; on refusal the caller's value is left untouched.
    out = CLngClamped(BoxVal(text));
    return true;
}

bool ParseInt16(std::string_view text, int16_t& out)
{
    if (!IsBoxNumeric(text))
        return false;
    out = CIntClamped(BoxVal(text));
    return true;
}

bool IsMultiSeatType(int simType) { return simType == 1 || simType == 4; }

std::string SeatTabCaption(int simType, int players)
{
    if (!IsMultiSeatType(simType))
        return "Sim Player|Other Players";
    int n = std::clamp(players, 1, 7);
    std::string cap;
    for (int i = 1; i <= n; ++i)
        cap += (i > 1 ? "|Seat #" : "Seat #") + std::to_string(i);
    return cap;
}

int SeatTabsOf(int simType, int players) { return IsMultiSeatType(simType) ? std::clamp(players, 1, 7) : 2; }

int RoundsPerShoeMax(int decks, int tabCount)
{
    // Allows 2.8 cards for each tab and one hand more, and the 0.99 before truncation rounds
    // nearly every fraction up. Six decks with 7 tabs: 22.4 becomes 23 cards a round, and 310 / 23
    // gives 13 rounds.
    double perRound = Fix(2.8 * (tabCount + 1) + 0.99);
    return static_cast<int>(Fix((52.0 * decks - 2) / perRound));
}

int HelpContextForPage(int page)
{
    // The page numbers are the tab positions of the main strip: 0 to 5 have a context each, the
    // empty tabs 6 to 8 share 56, and an unknown page gives 0.
    if (page >= 0 && page <= 5)
        return 50 + page;
    if (page >= 6 && page <= 8)
        return 56;
    if (page == 9)
        return 59;
    if (page == 10)
        return 134;
    if (page == 11)
        return 218;
    return 0;
}

} // namespace kel::setup
