#include "sheet/numformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "base/cnum.h"
#include "base/datafolder.h"
#include "base/decimal.h"
#include "base/format.h"
#include "sheet/sheetdate.h"

namespace kel::sheet {

namespace {

bool startsWithNoCase(std::string_view s, size_t at, std::string_view what)
{
    return at + what.size() <= s.size() && EqualsNoCase(s.substr(at, what.size()), what);
}

// ---------------------------------------------------------------------------------------------
// Reading a code

struct Item {
    enum Kind {
        Literal, // text shown as it is
        Digit,   // 0 # ?: `ch`
        Fixed,   // a digit 1-9 (a fraction's fixed denominator, else shown as itself)
        Point,
        Comma,
        Percent,
        Exp,     // E+ or E-: `ch` is the sign
        Slash,
        Date,    // y m d h s run: `ch` lower-case letter, `n` its length; `elapsed` for [h] [m] [s]
        SubSec,  // ".00" after the seconds: `n` digits
        AmPm,    // `text` "AM/PM" or "A/P" as written
        At,
        Fill,    // `ch`
        General,
    } kind = Literal;
    std::string text;
    char ch = 0;
    int n = 0;
    bool elapsed = false;
    bool minute = false; // an "m" run that stands for minutes
};

struct Condition {
    enum Op { None, Lt, Le, Gt, Ge, Eq, Ne } op = None;
    double x = 0;
    bool test(double v) const
    {
        switch (op) {
        case None: return true;
        case Lt: return v < x;
        case Le: return v <= x;
        case Gt: return v > x;
        case Ge: return v >= x;
        case Eq: return v == x;
        case Ne: return v != x;
        }
        return true;
    }
    // Only negative numbers pass: the section shows them without their sign.
    bool negativeOnly() const { return (op == Lt && x <= 0) || (op == Le && x < 0) || (op == Eq && x < 0); }
};

struct Section {
    std::vector<Item> items;
    int32_t color = -1;
    Condition cond;
    bool hasDate = false, hasNumber = false, hasAt = false, hasGeneral = false, hasAmPm = false;
};

struct Code {
    bool valid = true;
    std::vector<Section> sections; // number sections
    std::optional<Section> text;   // the text section
};

constexpr std::array<int32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// What a "[...]" says; false for a bracket that makes the code unusable.
bool readBracket(std::string_view in, Section& s)
{
    const std::string l = ToLowerAscii(in);
    static const std::map<std::string, int32_t> colours = {
        {"black", 0x000000}, {"blue", 0x0000FF},    {"cyan", 0x00FFFF},  {"green", 0x00FF00},
        {"magenta", 0xFF00FF}, {"red", 0xFF0000}, {"white", 0xFFFFFF}, {"yellow", 0xFFFF00},
    };
    if (auto it = colours.find(l); it != colours.end()) {
        s.color = it->second;
        return true;
    }
    if (l.rfind("color", 0) == 0) {
        const int n = std::atoi(l.c_str() + 5);
        if (n < 1 || n > 56)
            return false;
        s.color = kPalette[static_cast<size_t>(n - 1)];
        return true;
    }
    if (!l.empty() && (l[0] == '<' || l[0] == '>' || l[0] == '=')) {
        size_t i = 1;
        Condition c;
        if (l[0] == '<' && l.size() > 1 && l[1] == '=')
            c.op = Condition::Le, i = 2;
        else if (l[0] == '<' && l.size() > 1 && l[1] == '>')
            c.op = Condition::Ne, i = 2;
        else if (l[0] == '>' && l.size() > 1 && l[1] == '=')
            c.op = Condition::Ge, i = 2;
        else
            c.op = l[0] == '<' ? Condition::Lt : l[0] == '>' ? Condition::Gt : Condition::Eq;
        const std::string num = l.substr(i);
        char* end = nullptr;
        c.x = CStrtod(num.c_str(), &end);
        if (num.empty() || *end != '\0')
            return false;
        s.cond = c;
        return true;
    }
    if (!l.empty() && l[0] == '$') {
        // A currency or locale tag: "[$€-407]" shows "€", "[$-409]" nothing.
        const size_t dash = in.find('-');
        Item it;
        it.text = std::string(in.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1));
        if (!it.text.empty())
            s.items.push_back(it);
        return true;
    }
    if (!l.empty() && std::all_of(l.begin(), l.end(), [&](char c) { return c == l[0]; }) &&
        (l[0] == 'h' || l[0] == 'm' || l[0] == 's')) {
        Item it;
        it.kind = Item::Date;
        it.ch = l[0];
        it.n = static_cast<int>(l.size());
        it.elapsed = true;
        it.minute = l[0] == 'm';
        s.items.push_back(it);
        s.hasDate = true;
        return true;
    }
    // Other tags (number systems, calendars) change nothing here.
    return true;
}

void addLiteral(Section& s, std::string_view text)
{
    if (!s.items.empty() && s.items.back().kind == Item::Literal)
        s.items.back().text += text;
    else {
        Item it;
        it.text = std::string(text);
        s.items.push_back(it);
    }
}

bool readSection(std::string_view in, Section& s, StrayLetters letters)
{
    bool filled = false;
    for (size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        const char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        Item it;
        if (c == '"') {
            const size_t end = in.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            addLiteral(s, in.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            if (i + 1 >= in.size())
                return false;
            // A character may take several bytes.
            size_t len = 1;
            while (i + 1 + len < in.size() && (static_cast<unsigned char>(in[i + 1 + len]) & 0xC0) == 0x80)
                ++len;
            if (c == '\\')
                addLiteral(s, in.substr(i + 1, len));
            else if (c == '_')
                addLiteral(s, " ");
            else if (!filled) {
                filled = true;
                it.kind = Item::Fill;
                it.ch = len == 1 ? in[i + 1] : ' ';
                s.items.push_back(it);
            }
            i += len;
        } else if (c == '[') {
            const size_t end = in.find(']', i + 1);
            if (end == std::string_view::npos || !readBracket(in.substr(i + 1, end - i - 1), s))
                return false;
            i = end;
        } else if (c == '0' || c == '#' || c == '?') {
            it.kind = Item::Digit;
            it.ch = c;
            s.items.push_back(it);
            s.hasNumber = true;
        } else if (c >= '1' && c <= '9') {
            it.kind = Item::Fixed;
            it.ch = c;
            s.items.push_back(it);
        } else if (c == '.') {
            // A point after the seconds starts their fraction.
            size_t zeros = 0;
            while (i + 1 + zeros < in.size() && in[i + 1 + zeros] == '0')
                ++zeros;
            const Item* lastDate = nullptr;
            for (auto r = s.items.rbegin(); r != s.items.rend(); ++r)
                if (r->kind == Item::Date) {
                    lastDate = &*r;
                    break;
                } else if (r->kind != Item::Literal) {
                    break;
                }
            if (zeros > 0 && lastDate && lastDate->ch == 's') {
                it.kind = Item::SubSec;
                it.n = static_cast<int>(std::min<size_t>(zeros, 3));
                s.items.push_back(it);
                i += zeros;
            } else {
                it.kind = Item::Point;
                s.items.push_back(it);
                s.hasNumber = true;
            }
        } else if (c == ',') {
            it.kind = Item::Comma;
            s.items.push_back(it);
        } else if (c == '%') {
            it.kind = Item::Percent;
            s.items.push_back(it);
            s.hasNumber = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < in.size() && (in[i + 1] == '+' || in[i + 1] == '-')) {
            it.kind = Item::Exp;
            it.ch = in[i + 1];
            it.text = std::string(1, c); // the exponent's letter shows as the code writes it
            s.items.push_back(it);
            ++i;
        } else if (c == '/') {
            it.kind = Item::Slash;
            s.items.push_back(it);
        } else if (c == '@') {
            it.kind = Item::At;
            s.items.push_back(it);
            s.hasAt = true;
        } else if (startsWithNoCase(in, i, "am/pm") || startsWithNoCase(in, i, "a/p")) {
            const size_t len = startsWithNoCase(in, i, "am/pm") ? 5 : 3;
            it.kind = Item::AmPm;
            it.text = std::string(in.substr(i, len));
            s.items.push_back(it);
            s.hasAmPm = s.hasDate = true;
            i += len - 1;
        } else if (startsWithNoCase(in, i, "general")) {
            it.kind = Item::General;
            s.items.push_back(it);
            s.hasGeneral = true;
            i += 6;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's') {
            size_t n = 1;
            while (i + n < in.size() && std::tolower(static_cast<unsigned char>(in[i + n])) == lc)
                ++n;
            it.kind = Item::Date;
            it.ch = lc;
            it.n = static_cast<int>(n);
            s.items.push_back(it);
            s.hasDate = true;
            i += n - 1;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // A letter that means nothing here.
            if (letters == StrayLetters::Refused)
                return false;
            addLiteral(s, in.substr(i, 1));
        } else {
            size_t len = 1;
            while (i + len < in.size() && (static_cast<unsigned char>(in[i + len]) & 0xC0) == 0x80)
                ++len;
            addLiteral(s, in.substr(i, len));
            i += len - 1;
        }
    }
    if (s.hasDate) {
        // Digit places other than the seconds' fraction, exponents and fractions mean nothing
        // in a date; "m" right after an hour or right before a second is the minute.
        for (Item& it : s.items) {
            if (it.kind == Item::Digit || it.kind == Item::Exp || it.kind == Item::General)
                return false;
            if (it.kind == Item::Point) { // "dd.mm.yyyy"
                it.kind = Item::Literal;
                it.text = ".";
            }
        }
        for (size_t k = 0; k < s.items.size(); ++k) {
            Item& it = s.items[k];
            if (it.kind != Item::Date || it.ch != 'm' || it.elapsed || it.n > 2)
                continue;
            for (size_t j = k; j-- > 0;) {
                if (s.items[j].kind == Item::Date) {
                    it.minute = s.items[j].ch == 'h';
                    break;
                }
            }
            for (size_t j = k + 1; j < s.items.size() && !it.minute; ++j) {
                if (s.items[j].kind == Item::Date) {
                    it.minute = s.items[j].ch == 's';
                    break;
                }
            }
        }
        s.hasNumber = false;
    }
    if (s.hasGeneral && s.hasNumber)
        return false;
    // A fraction (digit places on both sides of a "/") with a decimal point is refused: a number
    // has either decimals or a fraction.
    const auto digitAt = [&](size_t k, bool fixed) {
        return k < s.items.size() && (s.items[k].kind == Item::Digit || (fixed && s.items[k].kind == Item::Fixed));
    };
    const bool point = std::any_of(s.items.begin(), s.items.end(), [](const Item& it) { return it.kind == Item::Point; });
    for (size_t k = 1; point && k < s.items.size(); ++k)
        if (s.items[k].kind == Item::Slash && digitAt(k - 1, false) && digitAt(k + 1, true))
            return false;
    return true;
}

std::vector<std::string_view> splitSections(std::string_view code)
{
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false, bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == ';') {
            out.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(code.substr(start));
    return out;
}

Code readCode(std::string_view code, StrayLetters letters = StrayLetters::Refused)
{
    Code out;
    if (code.empty() || ToLowerAscii(code) == "general")
        return out;
    std::vector<std::string_view> parts = splitSections(code);
    if (parts.size() > 4) {
        out.valid = false;
        return out;
    }
    std::vector<Section> sections;
    for (std::string_view p : parts) {
        Section s;
        if (!readSection(p, s, letters)) {
            out.valid = false;
            return out;
        }
        sections.push_back(std::move(s));
    }
    // The fourth section, or a last section holding "@", is for text.
    if (sections.size() == 4 || sections.back().hasAt) {
        out.text = std::move(sections.back());
        sections.pop_back();
    }
    if (out.text && (out.text->hasNumber || out.text->hasDate || out.text->hasGeneral)) {
        // A fourth section of digit or date codes without "@" ("0;0;0;0", "mmm;mmm;mmm;mmm") has
        // nothing to show a text with: the numbers take the first three, a text shows as it is.
        if (parts.size() == 4 && !out.text->hasAt) {
            out.text.reset();
        } else {
            out.valid = false;
            return out;
        }
    }
    for (const Section& s : sections)
        if (s.hasAt) {
            out.valid = false;
            return out;
        }
    out.sections = std::move(sections);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Showing a number

std::string hashes(size_t n = 8) { return std::string(n, '#'); }

void appendFill(NumberText& t, const Item& it)
{
    t.fillAt = t.text.size();
    t.fill = it.ch;
}

// An item that shows as itself outside the digits of a number: a literal, a character, a comma, a
// slash or a fill; any other item adds nothing.
void appendPlainItem(const Item& it, NumberText& t)
{
    switch (it.kind) {
    case Item::Literal:
        t.text += it.text;
        break;
    case Item::Fixed:
        t.text += it.ch;
        break;
    case Item::Comma:
        t.text += ',';
        break;
    case Item::Slash:
        t.text += '/';
        break;
    case Item::Fill:
        appendFill(t, it);
        break;
    default:
        break;
    }
}

std::string padLeft(std::string s, size_t width, char pad)
{
    if (s.size() < width)
        s.insert(0, width - s.size(), pad);
    return s;
}

// The best fraction n/d of x with d up to maxDen (n/1 for a magnitude beyond any finer one). The
// numerator stays a double: a code without a whole-number place puts the whole value over d.
std::pair<double, double> bestFraction(double x, long long maxDen)
{
    double bn = 0, bd = 1;
    double best = x;
    for (long long d = 1; d <= maxDen; ++d) {
        const double n = std::round(x * static_cast<double>(d));
        const double err = std::fabs(x - n / static_cast<double>(d));
        if (err < best - 1e-12) {
            best = err;
            bn = n;
            bd = static_cast<double>(d);
            if (err == 0)
                break;
        }
    }
    return {bn, bd};
}

// A whole number w >= 0 as its digits: every one up to 2^53, below which a double holds each
// whole number exactly; beyond, as many significant ones as a number shows.
Decimal wholeDecimal(double w)
{
    Decimal d = ToDecimal(w, w <= 9007199254740992.0 ? 17 : 15);
    RoundDecimal(d, 0);
    return d;
}
std::string wholeDigits(double w)
{
    const std::string s = IntegerDigits(wholeDecimal(w));
    return s.empty() ? "0" : s;
}

// A number section; `a` is the magnitude shown, `negative` whether a "-" goes in front.
bool showNumber(const Section& s, double a, bool negative, NumberText& t)
{
    const std::vector<Item>& items = s.items;
    // Where the parts of the number lie.
    int expAt = -1, pointAt = -1, slashAt = -1;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].kind == Item::Exp && expAt < 0)
            expAt = static_cast<int>(k);
        if (items[k].kind == Item::Point && pointAt < 0 && expAt < 0)
            pointAt = static_cast<int>(k);
        if (items[k].kind == Item::Slash && slashAt < 0)
            slashAt = static_cast<int>(k);
    }
    const int mantEnd = expAt >= 0 ? expAt : static_cast<int>(items.size());
    auto isDigit = [&](int k) { return k >= 0 && k < static_cast<int>(items.size()) && items[static_cast<size_t>(k)].kind == Item::Digit; };
    // A fraction: digit places (or a fixed denominator) on both sides of a "/".
    bool fraction = false;
    int numFirst = -1, denLast = -1;
    if (slashAt > 0 && expAt < 0 && pointAt < 0 && isDigit(slashAt - 1)) {
        int k = slashAt + 1;
        while (k < static_cast<int>(items.size()) && (items[static_cast<size_t>(k)].kind == Item::Digit || items[static_cast<size_t>(k)].kind == Item::Fixed))
            ++k;
        if (k > slashAt + 1) {
            fraction = true;
            denLast = k - 1;
            // The numerator's places run back over commas between them, which show nothing.
            numFirst = slashAt - 1;
            auto commaAt = [&](int at) { return at >= 0 && items[static_cast<size_t>(at)].kind == Item::Comma; };
            while (isDigit(numFirst - 1) || (commaAt(numFirst - 1) && isDigit(numFirst - 2)))
                --numFirst;
        }
    }

    // Commas: between integer digit places they group (in a fraction, those of its whole part);
    // right after the last digit place (or the point) each divides by 1000; among a numerator's
    // places they show nothing; elsewhere they show as themselves.
    std::vector<int> commaRole(items.size(), 0); // 1 group, 2 scale, 3 literal, 4 nothing
    bool grouping = false;
    int scale = 0, percents = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        if (items[k].kind == Item::Percent)
            ++percents;
        if (items[k].kind != Item::Comma)
            continue;
        size_t next = k + 1;
        while (next < items.size() && items[next].kind == Item::Comma)
            ++next;
        bool digitBefore = false;
        for (size_t j = 0; j < k; ++j)
            digitBefore = digitBefore || items[j].kind == Item::Digit;
        const bool prevPlace = k > 0 && (items[k - 1].kind == Item::Digit || items[k - 1].kind == Item::Point || items[k - 1].kind == Item::Comma);
        const bool nextDigit = next < items.size() && items[next].kind == Item::Digit;
        const bool inInt = pointAt < 0 || static_cast<int>(k) < pointAt;
        const bool inNumerator = fraction && static_cast<int>(k) > numFirst && static_cast<int>(k) < slashAt;
        if (inNumerator) {
            commaRole[k] = 4;
        } else if (digitBefore && nextDigit && inInt && (!fraction || static_cast<int>(next) < numFirst) &&
                   static_cast<int>(k) < mantEnd) {
            commaRole[k] = 1;
            grouping = true;
        } else if (prevPlace && !nextDigit && digitBefore) {
            commaRole[k] = 2;
            ++scale;
        } else {
            commaRole[k] = 3;
        }
    }
    // "%" and a scaling comma move the decimal point of the number's digits.
    const int shift = 2 * percents - 3 * scale;
    const double unshifted = a;
    auto shifted = [&]() {
        // A whole number shows every digit up to 2^53, as a fraction's whole part does.
        Decimal x = unshifted == std::floor(unshifted) && unshifted <= 9007199254740992.0 ? wholeDecimal(unshifted)
                                                                                         : ToDecimal(unshifted, 15);
        if (!x.zero())
            x.point += shift;
        return x;
    };
    a *= std::pow(10.0, shift);

    // Digit places of the integer and fraction parts of the mantissa.
    std::vector<int> intPlaces, fracPlaces, expPlaces;
    for (int k = 0; k < static_cast<int>(items.size()); ++k) {
        if (items[static_cast<size_t>(k)].kind != Item::Digit)
            continue;
        if (fraction && k >= numFirst)
            continue;
        if (k > expAt && expAt >= 0)
            expPlaces.push_back(k);
        else if (pointAt >= 0 && k > pointAt)
            fracPlaces.push_back(k);
        else
            intPlaces.push_back(k);
    }

    std::vector<std::string> slot(items.size());
    Decimal d;
    double num = 0, den = 1;
    bool fractionBlank = false, wholeGapDropped = false;
    if (fraction) {
        double whole = 0, part = a;
        if (!intPlaces.empty()) {
            whole = std::floor(a);
            part = a - whole;
        }
        std::string denText;
        for (int k = slashAt + 1; k <= denLast; ++k)
            denText += items[static_cast<size_t>(k)].ch;
        if (items[static_cast<size_t>(slashAt + 1)].kind == Item::Fixed) {
            den = static_cast<double>(std::atoll(denText.c_str()));
            num = std::round(part * den);
        } else {
            long long maxDen = 1;
            for (size_t i = 0; i < std::min(denText.size(), kFractionPlaces); ++i)
                maxDen *= 10;
            std::tie(num, den) = bestFraction(part, maxDen - 1);
        }
        if (!intPlaces.empty() && num == den) {
            whole += 1;
            num = 0;
        }
        // A whole number leaves the fraction blank, unless its numerator has a "0" place: 7 through
        // "0 0/0" is "7 0/1".
        bool zeroPlace = false;
        for (int k = numFirst; k < slashAt; ++k)
            zeroPlace = zeroPlace || (isDigit(k) && items[static_cast<size_t>(k)].ch == '0');
        fractionBlank = !intPlaces.empty() && num == 0 && !zeroPlace;
        d = wholeDecimal(whole);
        if (negative && d.zero() && num == 0)
            negative = false;
        // The numerator's and denominator's places.
        std::vector<int> numPlaces;
        for (int k = numFirst; k < slashAt; ++k)
            if (isDigit(k))
                numPlaces.push_back(k);
        const int nNum = static_cast<int>(numPlaces.size());
        std::string numText = fractionBlank ? std::string() : wholeDigits(num);
        std::string denShown = fractionBlank ? std::string() : wholeDigits(den);
        // A blank fraction's numerator is as wide as its "?" places ("#?/?" leaves one blank), or
        // of "#" places alone as wide as they are.
        const bool anyQuestion = std::any_of(numPlaces.begin(), numPlaces.end(), [&](int k) { return items[static_cast<size_t>(k)].ch == '?'; });
        for (int i = 0; i < nNum; ++i) {
            const int k = numPlaces[static_cast<size_t>(i)];
            const int fromRight = nNum - 1 - i;
            const int have = static_cast<int>(numText.size());
            std::string v;
            if (fromRight < have)
                v = fromRight == nNum - 1 ? numText.substr(0, static_cast<size_t>(have - fromRight)) : std::string(1, numText[static_cast<size_t>(have - 1 - fromRight)]);
            else
                v = fractionBlank ? (items[static_cast<size_t>(k)].ch == '?' || !anyQuestion ? " " : "")
                    : items[static_cast<size_t>(k)].ch == '0' ? "0" : items[static_cast<size_t>(k)].ch == '?' ? " " : "";
            slot[static_cast<size_t>(k)] = v;
        }
        // The denominator's digits take its last places; of the places before them, "0" places
        // give zeros in front of the digits, "?" places blanks after them and "#" places nothing
        // (8 through "/00" is "/08", through "/??" "/8 ", through "/#0" "/8"). A blank fraction
        // leaves every place blank.
        const int nDen = denLast - slashAt;
        if (fractionBlank) {
            // As wide as its places other than "#", or of "#" places alone as wide as they are.
            bool onlyHash = true;
            for (int k = slashAt + 1; k <= denLast; ++k)
                onlyHash = onlyHash && !(isDigit(k) && items[static_cast<size_t>(k)].ch != '#');
            for (int k = slashAt + 1; k <= denLast; ++k)
                slot[static_cast<size_t>(k)] = onlyHash || !isDigit(k) || items[static_cast<size_t>(k)].ch != '#' ? " " : "";
        } else {
            std::string zeros, blanks;
            for (int i = 0; i < nDen - static_cast<int>(denShown.size()); ++i) {
                const char ph = items[static_cast<size_t>(slashAt + 1 + i)].ch;
                if (ph == '0')
                    zeros += '0';
                else if (ph == '?')
                    blanks += ' ';
            }
            slot[static_cast<size_t>(slashAt + 1)] = zeros + denShown + blanks;
        }
        slot[static_cast<size_t>(slashAt)] = fractionBlank ? " " : "/";
        // A whole part of "#" places only that shows nothing (a value below 1) leaves out the
        // blanks between it and the fraction: 0.5 through "# #/#" is "1/2". A numerator with "?"
        // places keeps them, as it keeps its own blanks, so that fractions stay aligned.
        auto placeIs = [&](int k, char ch) { return items[static_cast<size_t>(k)].ch == ch; };
        if (!fractionBlank && !intPlaces.empty() && whole == 0)
            wholeGapDropped = std::all_of(intPlaces.begin(), intPlaces.end(), [&](int k) { return placeIs(k, '#'); }) &&
                              std::none_of(numPlaces.begin(), numPlaces.end(), [&](int k) { return placeIs(k, '?'); });
    } else if (expAt >= 0) {
        d = shifted();
        // Integer places that may stay blank ("#", "?") make the exponent a multiple of their
        // count; "0" places alone are all filled.
        const int nInt = static_cast<int>(intPlaces.size());
        const bool engineering = nInt > 1 && std::any_of(intPlaces.begin(), intPlaces.end(), [&](int k) {
            return items[static_cast<size_t>(k)].ch != '0';
        });
        const int exponent = ScientificExponent(d, nInt, static_cast<int>(fracPlaces.size()), engineering);
        std::string e = std::to_string(std::abs(exponent));
        e = padLeft(e, expPlaces.size(), '0');
        for (size_t i = 0; i < expPlaces.size(); ++i)
            slot[static_cast<size_t>(expPlaces[i])] = i == 0 ? e : std::string();
        slot[static_cast<size_t>(expAt)] = items[static_cast<size_t>(expAt)].text + (exponent < 0 ? "-" : items[static_cast<size_t>(expAt)].ch == '+' ? "+" : "");
    } else {
        d = shifted();
        RoundDecimal(d, static_cast<int>(fracPlaces.size()));
    }
    if (!fraction && d.zero())
        negative = false; // a value that rounds to nothing shows no sign

    // The integer part, written into its places from the right.
    {
        const int n = static_cast<int>(intPlaces.size());
        std::string ints = IntegerDigits(d);
        // A fraction of nothing still shows its whole part, 0, and so does the mantissa of 0.
        if (ints.empty() && n > 0 && (fraction ? fractionBlank : expAt >= 0))
            ints = "0";
        int have = static_cast<int>(ints.size());
        std::vector<std::string> v(static_cast<size_t>(n));
        for (int p = n - 1, k = have - 1; p >= 0; --p) {
            const char ph = items[static_cast<size_t>(intPlaces[static_cast<size_t>(p)])].ch;
            if (k >= 0)
                v[static_cast<size_t>(p)] = std::string(1, ints[static_cast<size_t>(k--)]);
            else
                v[static_cast<size_t>(p)] = ph == '0' ? "0" : ph == '?' ? " " : "";
            if (p == 0 && k >= 0)
                v[0] = ints.substr(0, static_cast<size_t>(k + 1)) + v[0];
        }
        if (grouping && n > 0) {
            std::string all;
            for (const std::string& x : v)
                all += x;
            // Digits and the zeros of "0" places group; blanks of "?" places stay blanks.
            std::string out;
            int count = 0;
            for (size_t i = all.size(); i-- > 0;) {
                if (count > 0 && count % 3 == 0 && all[i] != ' ')
                    out.insert(out.begin(), ',');
                out.insert(out.begin(), all[i]);
                ++count;
            }
            slot[static_cast<size_t>(intPlaces[0])] = out;
        } else {
            for (int p = 0; p < n; ++p)
                slot[static_cast<size_t>(intPlaces[static_cast<size_t>(p)])] = v[static_cast<size_t>(p)];
        }
        // A code without integer places (".00", "$.00", ".0E+0") still shows the integer digits,
        // in front of its point (or of its exponent); only a zero integer part shows nothing.
        const int lead = pointAt >= 0 ? pointAt : expAt;
        if (!fraction && n == 0 && lead >= 0)
            slot[static_cast<size_t>(lead)] = ints + slot[static_cast<size_t>(lead)];
    }
    // The fraction part: trailing zeros of "#" places drop, of "?" places become blanks.
    {
        const int n = static_cast<int>(fracPlaces.size());
        std::vector<char> digits(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            digits[static_cast<size_t>(i)] = DigitAt(d, i);
        bool trailing = true;
        for (int i = n - 1; i >= 0; --i) {
            const char ph = items[static_cast<size_t>(fracPlaces[static_cast<size_t>(i)])].ch;
            std::string v(1, digits[static_cast<size_t>(i)]);
            if (trailing && digits[static_cast<size_t>(i)] == '0' && ph != '0')
                v = ph == '?' ? " " : "";
            else
                trailing = false;
            slot[static_cast<size_t>(fracPlaces[static_cast<size_t>(i)])] = v;
        }
    }

    if (negative)
        t.text += '-';
    for (size_t k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        switch (it.kind) {
        case Item::Literal:
            if (!(wholeGapDropped && static_cast<int>(k) > intPlaces.back() && static_cast<int>(k) < numFirst &&
                  it.text.find_first_not_of(' ') == std::string::npos))
                t.text += it.text;
            break;
        case Item::Digit:
        case Item::Exp:
        case Item::Slash:
            t.text += fraction || it.kind != Item::Slash ? slot[k] : "/";
            break;
        case Item::Fixed:
            t.text += fraction && static_cast<int>(k) > slashAt && static_cast<int>(k) <= denLast ? slot[k] : std::string(1, it.ch);
            break;
        case Item::Point:
            t.text += slot[k] + '.';
            break;
        case Item::Comma:
            if (commaRole[k] == 3)
                t.text += ',';
            break;
        case Item::Percent:
            t.text += '%';
            break;
        case Item::Fill:
            appendFill(t, it);
            break;
        default:
            break;
        }
    }
    return true;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string two(long v) { return padLeft(std::to_string(v), 2, '0'); }

// A date or time section; false when the value cannot be a date. `dates1904`: the value is a
// day of a workbook counting its days from 1904.
bool showDate(const Section& s, double v, NumberText& t, bool dates1904)
{
    if (!std::isfinite(v))
        return false;
    int sub = 0;
    bool calendar = false, elapsed = false;
    for (const Item& it : s.items) {
        if (it.kind == Item::SubSec)
            sub = std::max(sub, it.n);
        if (it.kind == Item::Date && (it.ch == 'y' || it.ch == 'd' || (it.ch == 'm' && !it.minute)))
            calendar = true;
        if (it.kind == Item::Date && it.elapsed)
            elapsed = true;
    }
    // No time or span of time is negative; a negative day is a date only in the count from 1904,
    // which names the days back to 1900 before its day 0.
    if (v < 0 && (!calendar || elapsed || Serial1900(v, dates1904) < 0))
        return false;
    const double unit = std::pow(10.0, sub);
    // The time rounded to the smallest unit shown (a second, or its shown fraction); the fields
    // above it are cut, not rounded.
    double days = std::floor(v);
    double ticks = std::round((v - days) * 86400.0 * unit);
    if (ticks >= 86400.0 * unit) {
        days += 1;
        ticks -= 86400.0 * unit;
    }
    if (calendar && Serial1900(days, dates1904) > kMaxSerialDate)
        return false;
    const double totalTicks = days * 86400.0 * unit + ticks;
    const long long secOfDay = static_cast<long long>(ticks / unit);
    const long long subTicks = static_cast<long long>(ticks) - secOfDay * static_cast<long long>(unit);
    std::optional<SheetDate> date;
    if (calendar) {
        date = DateFromSerial(days, dates1904);
        if (!date)
            return false;
    }
    const int hour = static_cast<int>(secOfDay / 3600), minute = static_cast<int>(secOfDay / 60 % 60),
              second = static_cast<int>(secOfDay % 60);
    // Elapsed fields count the whole time; the fields after them show their remainder.
    const double totalSecs = std::floor(totalTicks / unit + 1e-9);
    for (const Item& it : s.items) {
        switch (it.kind) {
        case Item::Percent:
            t.text += '%';
            break;
        case Item::SubSec: {
            const long long shown = subTicks / static_cast<long long>(std::pow(10.0, sub - it.n));
            t.text += '.' + padLeft(std::to_string(shown), static_cast<size_t>(it.n), '0');
            break;
        }
        case Item::AmPm: {
            const bool pm = hour >= 12;
            const bool lowerCase = std::islower(static_cast<unsigned char>(it.text[0]));
            std::string mark = it.text.size() == 3 ? (pm ? "P" : "A") : (pm ? "PM" : "AM");
            if (lowerCase)
                mark = ToLowerAscii(mark);
            t.text += mark;
            break;
        }
        case Item::Date: {
            const size_t w = it.n >= 2 ? 2 : 1;
            if (it.elapsed) {
                const double whole = it.ch == 'h' ? std::floor(totalSecs / 3600) : it.ch == 'm' ? std::floor(totalSecs / 60) : totalSecs;
                char buf[48];
                std::snprintf(buf, sizeof buf, "%.0f", whole);
                t.text += padLeft(buf, static_cast<size_t>(it.n), '0');
                break;
            }
            switch (it.ch) {
            case 'y':
                t.text += it.n <= 2 ? two(date->year % 100) : std::to_string(date->year);
                break;
            case 'm':
                if (it.minute) {
                    t.text += padLeft(std::to_string(minute), w, '0');
                } else if (it.n <= 2) {
                    t.text += padLeft(std::to_string(date->month), w, '0');
                } else {
                    const std::string name = kMonths[date->month - 1];
                    t.text += it.n == 3 ? name.substr(0, 3) : it.n == 5 ? name.substr(0, 1) : name;
                }
                break;
            case 'd':
                if (it.n <= 2) {
                    t.text += padLeft(std::to_string(date->day), w, '0');
                } else {
                    const std::string name = kDays[date->weekday - 1];
                    t.text += it.n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'h': {
                int h = hour;
                if (s.hasAmPm)
                    h = h % 12 == 0 ? 12 : h % 12;
                t.text += padLeft(std::to_string(h), w, '0');
                break;
            }
            case 's':
                t.text += padLeft(std::to_string(second), w, '0');
                break;
            default:
                break;
            }
            break;
        }
        default:
            appendPlainItem(it, t);
            break;
        }
    }
    return true;
}

// A section holding literals only, or "General" among literals.
void showPlain(const Section& s, double a, NumberText& t, bool negative)
{
    if (negative && s.hasGeneral)
        t.text += '-';
    for (const Item& it : s.items) {
        if (it.kind == Item::General)
            t.text += GeneralText(a);
        else
            appendPlainItem(it, t);
    }
}

NumberText generalOf(double v)
{
    NumberText t;
    t.number = true;
    t.general = true;
    t.value = v;
    t.text = GeneralText(v);
    return t;
}

} // namespace

std::string GeneralText(double v)
{
    if (!std::isfinite(v))
        return {};
    return kel::Format(v, "General Number", FormatLocale::EnglishUS());
}

NumberText FormatValue(double v, std::string_view code, StrayLetters letters, bool dates1904)
{
    if (!std::isfinite(v))
        return NumberText{{}, -1, true, false, v};
    const Code c = readCode(code, letters);
    if (!c.valid || c.sections.empty())
        return generalOf(v);
    const std::vector<Section>& s = c.sections;
    const bool conditions = std::any_of(s.begin(), s.end(), [](const Section& x) { return x.cond.op != Condition::None; });
    const Section* chosen = nullptr;
    bool showSign = true;
    if (!conditions) {
        if (s.size() == 1 || (v > 0) || (v == 0 && s.size() == 2)) {
            chosen = &s[0];
        } else if (v < 0) {
            chosen = &s[1];
            showSign = false;
        } else {
            chosen = &s[2];
        }
    } else {
        Condition c0 = s[0].cond;
        if (c0.op == Condition::None)
            c0 = {s.size() >= 3 ? Condition::Gt : Condition::Ge, 0};
        if (c0.test(v)) {
            chosen = &s[0];
            showSign = !c0.negativeOnly();
        } else if (s.size() >= 2) {
            Condition c1 = s[1].cond;
            if (c1.op == Condition::None && s.size() >= 3)
                c1 = {Condition::Lt, 0};
            if (c1.test(v)) {
                // Without a condition of its own the second section is the negative numbers', as
                // it is without conditions: it shows them without their sign.
                chosen = &s[1];
                showSign = s[1].cond.op != Condition::None && !c1.negativeOnly();
            } else if (s.size() >= 3) {
                chosen = &s[2];
            }
        }
        if (!chosen)
            return generalOf(v);
    }
    NumberText t;
    t.number = true;
    t.value = v;
    t.color = chosen->color;
    const bool negative = v < 0 && showSign;
    const double a = showSign ? v : std::fabs(v);
    if (chosen->hasDate) {
        if (!showDate(*chosen, a, t, dates1904)) {
            // A negative or too large date shows marks, as a cell too narrow for it would.
            t.text = hashes();
            t.fillAt = std::string::npos;
            t.fill = 0;
            t.noDate = true;
        }
    } else if (chosen->hasNumber) {
        showNumber(*chosen, std::fabs(v), negative, t);
    } else {
        const bool onlyGeneral = std::all_of(chosen->items.begin(), chosen->items.end(),
                                             [](const Item& it) { return it.kind == Item::General; });
        showPlain(*chosen, std::fabs(v), t, negative);
        t.general = onlyGeneral && chosen->hasGeneral;
    }
    return t;
}

NumberText FormatTextValue(std::string_view text, std::string_view code, StrayLetters letters)
{
    NumberText t;
    const Code c = readCode(code, letters);
    if (!c.valid || !c.text) {
        t.text = std::string(text);
        return t;
    }
    t.color = c.text->color;
    for (const Item& it : c.text->items) {
        if (it.kind == Item::Literal)
            t.text += it.text;
        else if (it.kind == Item::At)
            t.text += text;
        else if (it.kind == Item::Fill)
            appendFill(t, it);
        else if (it.kind == Item::Fixed)
            t.text += it.ch;
        else if (it.kind == Item::Slash)
            t.text += '/';
        else if (it.kind == Item::Comma)
            t.text += ',';
        else if (it.kind == Item::Point)
            t.text += '.';
        else if (it.kind == Item::Percent)
            t.text += '%';
    }
    return t;
}

std::string FormatNumber(double v, std::string_view code, int32_t* color, StrayLetters letters)
{
    NumberText t = FormatValue(v, code, letters);
    if (color)
        *color = t.color;
    return t.text;
}

std::string FormatText(std::string_view text, std::string_view code, int32_t* color, StrayLetters letters)
{
    NumberText t = FormatTextValue(text, code, letters);
    if (color)
        *color = t.color;
    return t.text;
}

bool ValidFormat(std::string_view code, StrayLetters letters) { return readCode(code, letters).valid; }

bool IsDateFormat(std::string_view code)
{
    const Code c = readCode(code);
    return c.valid && !c.sections.empty() && c.sections[0].hasDate;
}

bool IsElapsedFormat(std::string_view code)
{
    const Code c = readCode(code);
    return c.valid && !c.sections.empty() &&
           std::any_of(c.sections[0].items.begin(), c.sections[0].items.end(), [](const Item& it) { return it.kind == Item::Date && it.elapsed; });
}

bool IsTimeFormat(std::string_view code)
{
    const Code c = readCode(code);
    return c.valid && !c.sections.empty() && c.sections[0].hasDate &&
           std::none_of(c.sections[0].items.begin(), c.sections[0].items.end(), [](const Item& it) {
               return it.kind == Item::Date && (it.ch == 'y' || it.ch == 'd' || (it.ch == 'm' && !it.minute));
           });
}

bool IsPercentFormat(std::string_view code)
{
    const Code c = readCode(code);
    return c.valid && !c.sections.empty() &&
           std::any_of(c.sections[0].items.begin(), c.sections[0].items.end(), [](const Item& it) { return it.kind == Item::Percent; });
}

// ---------------------------------------------------------------------------------------------
// Fitting a column

namespace {

// `a` with `decimals` digits after the point, trailing zeros dropped; its significant digits.
std::string fixedText(double a, int decimals, int* significant)
{
    Decimal d = ToDecimal(a, 15);
    RoundDecimal(d, decimals);
    std::string ints = IntegerDigits(d);
    if (ints.empty())
        ints = "0";
    std::string frac;
    for (int i = 0; i < decimals; ++i)
        frac += DigitAt(d, i);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    *significant = static_cast<int>(d.digits.size());
    return frac.empty() ? ints : ints + "." + frac;
}

std::string scientificText(double a, int decimals, int* significant)
{
    Decimal d = ToDecimal(a, 15);
    int exponent = d.zero() ? 0 : d.point - 1;
    d.point = 1;
    RoundDecimal(d, decimals);
    if (d.point > 1) {
        ++exponent;
        d.point = 1;
    }
    std::string m(1, d.zero() ? '0' : d.digits[0]);
    std::string frac;
    for (int i = 0; i < decimals; ++i)
        frac += DigitAt(d, i);
    while (!frac.empty() && frac.back() == '0')
        frac.pop_back();
    if (!frac.empty())
        m += "." + frac;
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    *significant = static_cast<int>(d.digits.size());
    return m + e;
}

std::string hashFill(const FitsFn& fits)
{
    std::string h;
    while (h.size() < 255 && fits(h + "#"))
        h += '#';
    return h;
}

} // namespace

std::string FitGeneral(double v, const FitsFn& fits)
{
    const std::string full = GeneralText(v);
    if (full.empty() || fits(full))
        return full;
    const std::string sign = v < 0 ? "-" : "";
    const double a = std::fabs(v);
    std::string fixed, sci;
    int fixedSig = -1, sciSig = -1;
    if (a < 1e15) {
        int intDigits = 1;
        for (double p = 10; p <= a && intDigits < 16; p *= 10)
            ++intDigits;
        for (int dec = std::max(0, 15 - (a >= 1 ? intDigits : 0)); dec >= 0; --dec) {
            int sig = 0;
            const std::string s = sign + fixedText(a, dec, &sig);
            if (fits(s)) {
                fixed = s;
                fixedSig = sig;
                break;
            }
        }
    }
    for (int dec = 14; dec >= 0; --dec) {
        int sig = 0;
        const std::string s = sign + scientificText(a, dec, &sig);
        if (fits(s)) {
            sci = s;
            sciSig = sig;
            break;
        }
    }
    // Whole numbers keep their digits when they fit; a fraction takes whichever form keeps more
    // significant digits (the plain one when they tie).
    if (!fixed.empty() && (a >= 1 || fixedSig >= sciSig) && fixedSig > 0)
        return fixed;
    if (!sci.empty())
        return sci;
    if (!fixed.empty())
        return fixed;
    return hashFill(fits);
}

std::string GeneralFitting(double v, int maxChars)
{
    return FitGeneral(v, [maxChars](std::string_view s) { return static_cast<int>(s.size()) <= maxChars; });
}

std::string FitNumberText(const NumberText& t, const FitsFn& fits)
{
    if (!t.number || t.text.empty())
        return t.text;
    if (t.general)
        return FitGeneral(t.value, fits);
    if (!fits(t.text))
        return hashFill(fits);
    if (t.fillAt == std::string::npos || t.fillAt > t.text.size())
        return t.text;
    // The fill character repeats as often as the space allows.
    std::string out = t.text;
    std::string run;
    while (run.size() < 1000) {
        std::string next = t.text.substr(0, t.fillAt) + run + t.fill + t.text.substr(t.fillAt);
        if (!fits(next))
            break;
        run += t.fill;
        out = std::move(next);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Built-in formats and the user's dates

DateOrder LocaleDateOrder()
{
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(QLatin1Char('d')), m = f.indexOf(QLatin1Char('M')), y = f.indexOf(QLatin1Char('y'));
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return DateOrder::YearMonthDay;
    if (m >= 0 && d >= 0 && m < d)
        return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

std::string ShortDateCode()
{
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    std::string out;
    bool yearDone = false;
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        qsizetype n = 1;
        while (i + n < f.size() && f[i + n] == c)
            ++n;
        if (c == QLatin1Char('d') && n <= 2)
            out += std::string(static_cast<size_t>(n), 'd');
        else if (c == QLatin1Char('M'))
            out += std::string(static_cast<size_t>(std::min<qsizetype>(n, 4)), 'm');
        else if (c == QLatin1Char('y')) {
            if (!yearDone)
                out += "yyyy";
            yearDone = true;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(' '))
            out += std::string(static_cast<size_t>(n), static_cast<char>(c.toLatin1()));
        else if (c == QLatin1Char('\''))
            ; // quoted locale text is left out
        else if (c.isLetter())
            ; // weekday names and the like are no part of a short date here
        else
            out += "\\" + QString(c).toStdString();
        i += n;
    }
    // A locale format that gives no usable date falls back to the ISO order.
    if (out.find('d') == std::string::npos || out.find('m') == std::string::npos || !yearDone)
        return "yyyy-mm-dd";
    while (!out.empty() && (out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

namespace {

const std::map<int, std::string>& fixedBuiltIns()
{
    static const std::map<int, std::string> formats = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "$#,##0_);($#,##0)"},
        {6, "$#,##0_);[Red]($#,##0)"},
        {7, "$#,##0.00_);($#,##0.00)"},
        {8, "$#,##0.00_);[Red]($#,##0.00)"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/?\?"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {37, "#,##0_);(#,##0)"},
        {38, "#,##0_);[Red](#,##0)"},
        {39, "#,##0.00_);(#,##0.00)"},
        {40, "#,##0.00_);[Red](#,##0.00)"},
        {41, "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)"},
        {42, "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)"},
        {43, "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)"},
        {44, "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"??_);_(@_)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    return formats;
}

} // namespace

std::string BuiltInFormatCode(int id)
{
    if (id == 14)
        return ShortDateCode();
    if (id == 22)
        return ShortDateCode() + " h:mm";
    const auto& f = fixedBuiltIns();
    auto it = f.find(id);
    return it == f.end() ? std::string() : it->second;
}

std::optional<int> BuiltInFormatId(std::string_view code)
{
    if (code.empty())
        return 0;
    if (code == ShortDateCode())
        return 14;
    if (code == ShortDateCode() + " h:mm")
        return 22;
    for (const auto& [id, c] : fixedBuiltIns())
        if (c == code)
            return id;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Typed dates and times

namespace {

struct Reader {
    std::string_view s;
    size_t i = 0;
    bool end() const { return i >= s.size(); }
    char peek() const { return end() ? '\0' : s[i]; }
    // A run of 1..maxLen digits.
    std::optional<long> number(size_t maxLen, size_t* len = nullptr)
    {
        size_t n = 0;
        long v = 0;
        while (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])) && n < maxLen + 1) {
            v = v * 10 + (s[i + n] - '0');
            ++n;
        }
        if (n == 0 || n > maxLen)
            return std::nullopt;
        i += n;
        if (len)
            *len = n;
        return v;
    }
    void blanks()
    {
        while (!end() && s[i] == ' ')
            ++i;
    }
};

// "13:45", "13:45:10", "13:45:10.25", "1:45 PM": the fraction of a day and the code. With
// `spans`, from 24 hours on a span of time ("36:00", "27:15:00", "36:00:00.5"; up to seven digits
// of hours, as the CSV reader takes them) in days, shown in hours.
std::optional<std::pair<double, std::string>> readTime(Reader& r, bool spans = false)
{
    size_t hourDigits = 0;
    const auto h = r.number(spans ? 7 : 2, &hourDigits);
    if (!h || r.peek() != ':' || (hourDigits > 2 && r.s[r.i - hourDigits] == '0'))
        return std::nullopt;
    ++r.i;
    // Minutes and seconds take two digits: "3:2" (a payout) stays a text.
    size_t len = 0;
    const auto m = r.number(2, &len);
    if (!m || len != 2 || *m > 59)
        return std::nullopt;
    long sec = 0;
    bool seconds = false;
    std::string_view decimals; // of a second: "13:45:10.25"
    if (r.peek() == ':') {
        ++r.i;
        const auto sv = r.number(2, &len);
        if (!sv || len != 2 || *sv > 59)
            return std::nullopt;
        sec = *sv;
        seconds = true;
        if (r.peek() == '.') {
            const size_t from = r.i + 1;
            size_t end = from;
            while (end < r.s.size() && std::isdigit(static_cast<unsigned char>(r.s[end])))
                ++end;
            if (end == from)
                return std::nullopt;
            decimals = r.s.substr(from, end - from);
            r.i = end;
        }
    }
    long hour = *h;
    bool ampm = false, span = false;
    Reader look = r;
    look.blanks();
    const std::string_view rest = r.s.substr(look.i);
    if (rest.size() == 2 && (startsWithNoCase(rest, 0, "am") || startsWithNoCase(rest, 0, "pm"))) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        const bool pm = std::tolower(static_cast<unsigned char>(rest[0])) == 'p';
        hour = hour % 12 + (pm ? 12 : 0);
        ampm = true;
        r.i = r.s.size();
    } else if (hour > 23) {
        if (!spans)
            return std::nullopt;
        span = true;
    }
    const double day = DaysOfSeconds(hour * 3600 + *m * 60 + sec, decimals);
    std::string code = span ? (seconds ? "[h]:mm:ss" : "[h]:mm") : seconds ? "h:mm:ss" : "h:mm";
    if (!decimals.empty())
        code += "." + std::string(std::min<size_t>(decimals.size(), 3), '0');
    if (ampm)
        code += " AM/PM";
    return std::make_pair(day, code);
}

} // namespace

double DaysOfSeconds(long seconds, std::string_view decimals)
{
    if (decimals.empty())
        return static_cast<double>(seconds) / 86400.0;
    const std::string frac = "0." + std::string(decimals);
    long double f = 0;
    std::from_chars(frac.data(), frac.data() + frac.size(), f);
    return static_cast<double>((static_cast<long double>(seconds) + f) / 86400.0L);
}

int MonthOfName(std::string_view word)
{
    if (word.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const std::string_view m = kMonths[i];
        const bool length = word.size() == 3 || word.size() == m.size() || (i == 8 && word.size() == 4);
        if (length && word.size() <= m.size() && EqualsNoCase(word, m.substr(0, word.size())))
            return i + 1;
    }
    return 0;
}

namespace {

// A run of the separators `seps` (at least one); false, with nothing read, when there is none.
bool separators(Reader& r, std::string_view seps)
{
    const size_t from = r.i;
    while (!r.end() && seps.find(r.peek()) != std::string_view::npos)
        ++r.i;
    return r.i > from;
}

// A month's name at the reading position, an abbreviation's point after it read too; 0, with
// nothing read, for any other word.
int monthAt(Reader& r)
{
    size_t n = 0;
    while (r.i + n < r.s.size() && std::isalpha(static_cast<unsigned char>(r.s[r.i + n])))
        ++n;
    const int month = MonthOfName(r.s.substr(r.i, n));
    if (month == 0)
        return 0;
    r.i += n;
    if (r.peek() == '.' && n < 5)
        ++r.i;
    return month;
}

// A year of two or four digits that ends the date (a blank or nothing follows); nothing, with
// nothing read, for anything else.
std::optional<long> yearAt(Reader& r)
{
    Reader look = r;
    size_t len = 0;
    const auto y = look.number(4, &len);
    if (!y || (len != 2 && len != 4) || !(look.end() || look.peek() == ' '))
        return std::nullopt;
    r = look;
    return FullYear(*y, len);
}

// The current year. The calendar is read again only when the clock has left the year read last,
// so a text read as a date costs a look at the clock.
long currentYear()
{
    thread_local long year = 0;
    thread_local std::time_t starts = 0, ends = 0;
    const std::time_t now = std::time(nullptr);
    if (year == 0 || now < starts || now >= ends) {
        year = QDate::currentDate().year();
        starts = QDateTime(QDate(static_cast<int>(year), 1, 1), QTime(0, 0)).toSecsSinceEpoch();
        ends = QDateTime(QDate(static_cast<int>(year) + 1, 1, 1), QTime(0, 0)).toSecsSinceEpoch();
    }
    return year;
}

// The user's order of day and month and the current year, each found only when a date needs it
// (a text that is no date costs neither).
struct DateContext {
    std::optional<DateOrder> order;
    std::optional<long> year;
    DateOrder Order()
    {
        if (!order)
            order = LocaleDateOrder();
        return *order;
    }
    long Year()
    {
        if (!year)
            year = currentYear();
        return *year;
    }
};

// A date written with its month's name: "15-Mar-2024", "15 March 2024", "15-Mar" (of the current
// year), "Mar 15, 2024", "March 15 2024", "Mar-15" (the current year's), "Mar-2024" and "March
// 2024" (the first of that month). A number after the month alone is its day when it can be one,
// else its year ("Mar-99" is March 1999). Gives the day and the code the cell takes.
std::optional<std::pair<double, std::string>> readNamedDate(Reader& r, DateContext& ctx)
{
    static const std::string_view kDaySeps = "- /", kYearSeps = "- /,";
    std::optional<long> y;
    long m = 0, d = 1;
    bool day = true;
    if (std::isdigit(static_cast<unsigned char>(r.peek()))) {
        size_t len = 0;
        const auto dv = r.number(2, &len);
        if (!dv || !separators(r, kDaySeps) || (m = monthAt(r)) == 0)
            return std::nullopt;
        d = *dv;
        Reader look = r;
        if (separators(look, kYearSeps))
            if (const auto year = yearAt(look)) {
                y = *year;
                r = look;
            }
    } else {
        if ((m = monthAt(r)) == 0 || !separators(r, kDaySeps))
            return std::nullopt;
        size_t len = 0;
        const auto n = r.number(4, &len);
        if (!n)
            return std::nullopt;
        Reader look = r;
        const bool comma = look.peek() == ',';
        const bool yearNext = separators(look, kYearSeps) && len <= 2;
        std::optional<long> year;
        if (yearNext)
            year = yearAt(look);
        if (year) {
            d = *n;
            y = *year;
            r = look;
        } else if (comma) {
            return std::nullopt;
        } else if (len <= 2 && *n >= 1 && *n <= 31) {
            d = *n;
        } else if (len == 2 || len == 4) {
            y = FullYear(*n, len);
            day = false;
        } else {
            return std::nullopt;
        }
    }
    const std::optional<double> serial = ExactDay(y ? *y : ctx.Year(), m, d);
    if (!serial)
        return std::nullopt;
    return std::make_pair(*serial, std::string(day ? "d-mmm-yyyy" : "mmm-yyyy"));
}

} // namespace

long FullYear(long year, size_t digits)
{
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<double> ExactDay(long year, long month, long day)
{
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1900 || year > 9999)
        return std::nullopt;
    const std::optional<double> serial = SerialFromDate(year, month, day);
    if (!serial)
        return std::nullopt;
    // The day must exist (31 April does not).
    const std::optional<SheetDate> back = DateFromSerial(*serial);
    if (!back || back->month != month || back->day != day)
        return std::nullopt;
    return serial;
}

namespace {

// A date of numbers: three with one separator ("2024-03-15", "15/03/2024" in the user's order), or
// a day and a month in the user's order with "/" between them, of the current year ("3/4").
std::optional<TypedDate> readNumericDate(Reader& r, DateContext& ctx)
{
    size_t len1 = 0, len2 = 0, len3 = 0;
    const auto a = r.number(4, &len1);
    const char sep = r.peek();
    if (!a || (sep != '/' && sep != '-' && sep != '.'))
        return std::nullopt;
    ++r.i;
    const auto b2 = r.number(2, &len2);
    if (!b2)
        return std::nullopt;
    long y = 0, m = 0, d = 0;
    if (sep == '/' && len1 <= 2 && (r.end() || r.peek() == ' ')) {
        // The month comes first where the user's dates write it before the day, year-first
        // dates included.
        if (ctx.Order() != DateOrder::DayMonthYear)
            m = *a, d = *b2;
        else
            d = *a, m = *b2;
        const std::optional<double> serial = ExactDay(ctx.Year(), m, d);
        if (!serial)
            return std::nullopt;
        return TypedDate{*serial, ShortDateCode()};
    }
    if (r.peek() != sep)
        return std::nullopt;
    ++r.i;
    const auto c = r.number(4, &len3);
    if (!c)
        return std::nullopt;
    std::string code;
    if (len1 == 4) {
        // The year first, as ISO dates write it.
        y = *a, m = *b2, d = *c;
        if (len3 > 2)
            return std::nullopt;
        code = sep == '-' ? "yyyy-mm-dd" : std::string("yyyy") + sep + "mm" + sep + "dd";
    } else {
        if (len1 > 2 || (len3 != 2 && len3 != 4))
            return std::nullopt;
        if (ctx.Order() == DateOrder::MonthDayYear)
            m = *a, d = *b2;
        else
            d = *a, m = *b2; // a year-first locale reads a short first part as the day
        y = FullYear(*c, len3);
        code = ShortDateCode();
    }
    const std::optional<double> serial = ExactDay(y, m, d);
    if (!serial)
        return std::nullopt;
    return TypedDate{*serial, code};
}

} // namespace

std::optional<TypedDate> ReadTypedDate(std::string_view text, std::optional<DateOrder> order)
{
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    Reader r{text.substr(b, e - b)};
    if (r.s.empty())
        return std::nullopt;
    // A span of time with its sign ("-1:30", "+36:00:00.5"): hours, minutes and seconds as a time
    // alone takes them, shown in hours, below zero with its sign ("-1:30").
    if (r.s.size() > 1 && (r.s[0] == '-' || r.s[0] == '+') && std::isdigit(static_cast<unsigned char>(r.s[1]))) {
        Reader t{r.s, 1};
        const auto time = readTime(t, true);
        if (!time || !t.end() || time->second.find("AM/PM") != std::string::npos)
            return std::nullopt;
        const double days = r.s[0] == '-' && time->first != 0 ? -time->first : time->first;
        const std::string span = time->second.starts_with('[') ? time->second : "[h]" + time->second.substr(1);
        return TypedDate{days, span + ";-" + span, days, true};
    }
    // A date or a time starts with a digit or with a month's name: any other text is read no
    // further ("Total", "Hard 12").
    if (!std::isdigit(static_cast<unsigned char>(r.s[0]))) {
        Reader word = r;
        if (monthAt(word) == 0)
            return std::nullopt;
    }
    // A time alone.
    {
        Reader t = r;
        if (auto time = readTime(t, true); time && t.end())
            return TypedDate{time->first, time->second, time->first, time->first >= 1};
    }
    DateContext ctx{order, std::nullopt};
    std::optional<TypedDate> date;
    if (Reader n = r; auto named = readNamedDate(n, ctx)) {
        date = TypedDate{named->first, named->second};
        r = n;
    } else {
        date = readNumericDate(r, ctx);
    }
    if (!date)
        return std::nullopt;
    TypedDate out = *date;
    if (r.end())
        return out;
    if (r.peek() != ' ')
        return std::nullopt;
    r.blanks();
    const auto time = readTime(r);
    if (!time || !r.end())
        return std::nullopt;
    out.serial += time->first;
    out.time = time->first;
    out.code += " " + time->second;
    return out;
}

} // namespace kel::sheet
