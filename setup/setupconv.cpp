#include "setup/setupconv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel::setup {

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
bool HoleCardShown(uint8_t code) { return code == 1 || code == 2; }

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
    if (!std::isfinite(v))
        return "0";
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return std::string(buf) == "-0" ? "0" : buf;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string BoxRefusal(std::string label, const FileField& field, std::string_view typed)
{
    while (!label.empty() && (label.back() == ' ' || label.back() == ':'))
        label.pop_back();
    label.erase(0, label.find_first_not_of(' '));
    auto figure = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, std::fabs(v) >= 1e15 ? "%.1E" : "%.0f", v);
        return std::string(buf);
    };
    const bool whole = field.type != FieldType::F32 && field.type != FieldType::F64;
    return label + " takes " + (whole ? "whole numbers" : "numbers") + " from " + figure(field.lo) + " to " +
           figure(field.hi) + "; " + Trim(typed) + " was not taken.";
}

std::string OneDecimal(double v)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    return s == "-0.0" ? "0.0" : s;
}

std::string RatioText(float v)
{
    if (!(std::fabs(v) >= 1e15f))
        return OneDecimal(v);
    for (int digits = 1; digits <= 9; ++digits) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.*E", digits - 1, static_cast<double>(v));
        if (static_cast<float>(std::strtod(buf, nullptr)) == v)
            return buf;
    }
    return OneDecimal(v);
}

RoundsParse ParseRounds(std::string_view text)
{
    RoundsParse r;
    r.text = std::string(text);
    if (!IsNumeric(text))
        return r;
    r.ok = true;
    if (Val(text) > 300000)
        r.text = "300000";
    // The text is read as currency (four decimals, halves to even), then scaled to rounds.
    double millions = RoundHalfEven(Val(r.text) * 10000.0) / 10000.0;
    r.rounds = RoundHalfEven(millions * 1000000.0);
    if (r.rounds < 5000000.0)
        r.rounds = 5000000.0;
    // The box shows what is stored, not what was typed (1 is stored as 5 million).
    r.text = RoundsText(r.rounds);
    return r;
}

std::string RoundsText(double rounds) { return NumberText(rounds / 1000000.0); }

AmountParse ParseBonusAmount(std::string_view text, int16_t stored)
{
    AmountParse a;
    a.value = stored;
    if (!IsNumeric(text)) {
        a.text = std::to_string(stored);
        return a;
    }
    a.ok = true;
    // Above 32000 the amount becomes 32000; below, it is what the 16-bit field holds at least.
    double v = std::clamp(RoundHalfEven(Val(text)), -32768.0, 32000.0);
    a.value = static_cast<int16_t>(v);
    a.text = std::to_string(a.value);
    return a;
}

AmountParse ParseShoeCount(std::string_view text, int16_t stored)
{
    AmountParse a;
    a.value = stored;
    if (!IsNumeric(text)) {
        a.text = std::to_string(stored);
        return a;
    }
    a.ok = true;
    double v = std::min(std::fabs(Val(text)), 32000.0);
    a.value = static_cast<int16_t>(RoundHalfEven(v));
    a.text = std::to_string(a.value);
    return a;
}

int16_t RuleOfX(int16_t roundsPerShoe, bool ruleOn, int16_t roundsPlusPlayers, int players)
{
    if (roundsPerShoe > 0 && ruleOn) {
        int r = roundsPlusPlayers - players;
        return static_cast<int16_t>(r < 1 ? 1 : r);
    }
    return roundsPerShoe;
}

namespace {
int16_t cardValue(std::string_view part)
{
    if (!IsNumeric(part))
        return 0;
    double v = std::clamp(RoundHalfEven(Val(part)), 0.0, 10.0);
    return static_cast<int16_t>(v);
}
} // namespace

CdDealer ParseCdDealer(std::string_view cell)
{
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
    std::string s = cards[0] != 0 ? CdCardText(cards[0]) : "";
    for (size_t j = 1; j < 5; ++j)
        if (cards[j] != 0)
            s += "," + CdCardText(cards[j]);
    return s;
}

bool ParseInt32(std::string_view text, int32_t& out)
{
    if (!IsNumeric(text))
        return false;
    out = CLngClamped(Val(text));
    return true;
}

bool ParseInt16(std::string_view text, int16_t& out)
{
    if (!IsNumeric(text))
        return false;
    out = CIntClamped(Val(text));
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
    double perRound = Fix(2.8 * (tabCount + 1) + 0.99);
    return static_cast<int>(Fix((52.0 * decks - 2) / perRound));
}

int HelpContextForPage(int page)
{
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
