#include "base/datetext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/oledate.h"

namespace kel {

namespace {

// One piece of a pattern: a field letter repeated `count` times ("A"/"a" with count 2 for
// "AP"/"ap"), or literal text (field 0).
struct Token {
    char field = 0;
    size_t count = 0;
    std::string text;
};

std::vector<Token> Tokenize(std::string_view p)
{
    std::vector<Token> out;
    auto literal = [&out](std::string_view s) {
        if (out.empty() || out.back().field != 0)
            out.push_back({});
        out.back().text += s;
    };
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\'') {
            // 'text' stands as it is; '' is one quote, inside or outside.
            size_t j = i + 1;
            if (j < p.size() && p[j] == '\'') {
                literal("'");
                i = j + 1;
                continue;
            }
            std::string quoted;
            while (j < p.size()) {
                if (p[j] == '\'') {
                    if (j + 1 < p.size() && p[j + 1] == '\'') {
                        quoted += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                quoted += p[j++];
            }
            literal(quoted);
            i = j < p.size() ? j + 1 : j;
            continue;
        }
        if (c == 'A' || c == 'a') {
            const size_t n = i + 1 < p.size() && (p[i + 1] == 'P' || p[i + 1] == 'p') ? 2 : 1;
            out.push_back({c, n, {}});
            i += n;
            continue;
        }
        if (std::strchr("dMyhHmszt", c) != nullptr && c != '\0') {
            size_t j = i;
            while (j < p.size() && p[j] == c)
                ++j;
            out.push_back({c, j - i, {}});
            i = j;
            continue;
        }
        literal(p.substr(i, 1));
        ++i;
    }
    return out;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string UpperAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string LowerAscii(std::string s)
{
    for (char& c : s)
        c = LowerAscii(c);
    return s;
}

std::string Number(int v, bool twoDigits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, twoDigits ? "%02d" : "%d", v);
    return buf;
}

std::string Render(const std::vector<Token>& tokens, const CivilDateTime& t, const FormatLocale& loc)
{
    bool twelve = false;
    for (const Token& k : tokens)
        twelve = twelve || k.field == 'A' || k.field == 'a';
    std::string out;
    for (const Token& k : tokens) {
        const bool pad = k.count >= 2;
        switch (k.field) {
        case 0: out += k.text; break;
        case 'd': out += Number(t.day, pad); break;
        case 'M':
            if (k.count == 3)
                out += loc.shortMonths[static_cast<size_t>(t.month - 1)];
            else if (k.count >= 4)
                out += loc.longMonths[static_cast<size_t>(t.month - 1)];
            else
                out += Number(t.month, pad);
            break;
        case 'y': {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d", t.year);
            out += buf;
            break;
        }
        case 'h': out += Number(twelve ? (t.hour % 12 == 0 ? 12 : t.hour % 12) : t.hour, pad); break;
        case 'H': out += Number(t.hour, pad); break;
        case 'm': out += Number(t.minute, pad); break;
        case 's': out += Number(t.second, pad); break;
        case 'A': out += UpperAscii(t.hour < 12 ? loc.amText : loc.pmText); break;
        case 'a': out += LowerAscii(t.hour < 12 ? loc.amText : loc.pmText); break;
        default: break; // the time zone and fractions of a second are not written
        }
    }
    return out;
}

int DaysInMonth(int y, int m)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : kDays[m - 1];
}

// What a date text is read as: numbers, the AM/PM mark, month names, words the patterns hold
// (passed over) and any other word (which makes the text no date).
struct Item {
    enum Kind { Num, Mark, Month, Word, PatternWord } kind = Word;
    int value = 0;     // the number, the month (1-12) or 1 for the PM mark
    size_t digits = 0; // of a number
};

bool IsWordByte(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }

// Spaces and direction marks that stand between the parts of some locales' dates: separators.
size_t SeparatorLength(std::string_view s, size_t at)
{
    static const char* const kMarks[] = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89", "\xE2\x80\x8E", "\xE2\x80\x8F",
                                         "\xD8\x9C"};
    for (const char* m : kMarks)
        if (s.substr(at).starts_with(m))
            return std::strlen(m);
    return 0;
}

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view what)
{
    if (what.empty() || s.size() - at < what.size())
        return false;
    for (size_t i = 0; i < what.size(); ++i)
        if (LowerAscii(s[at + i]) != LowerAscii(what[i]))
            return false;
    return true;
}

struct Phrase {
    std::string text;
    Item item;
};

std::vector<Phrase> PhrasesOf(const FormatLocale& loc)
{
    std::vector<Phrase> phrases;
    for (const std::string& am : {loc.amText, std::string("AM")})
        phrases.push_back({am, {Item::Mark, 0, 0}});
    for (const std::string& pm : {loc.pmText, std::string("PM")})
        phrases.push_back({pm, {Item::Mark, 1, 0}});
    for (int m = 0; m < 12; ++m) {
        phrases.push_back({loc.shortMonths[static_cast<size_t>(m)], {Item::Month, m + 1, 0}});
        phrases.push_back({loc.longMonths[static_cast<size_t>(m)], {Item::Month, m + 1, 0}});
    }
    // The words a pattern holds as text ("'kl'." before a time, the year's letter after a date)
    // are passed over.
    for (const std::string* pattern : {&loc.shortDate, &loc.longTime})
        for (const Token& k : Tokenize(*pattern)) {
            if (k.field != 0)
                continue;
            for (size_t i = 0; i < k.text.size();) {
                if (!IsWordByte(static_cast<unsigned char>(k.text[i])) || SeparatorLength(k.text, i) != 0) {
                    ++i;
                    continue;
                }
                size_t j = i;
                while (j < k.text.size() && IsWordByte(static_cast<unsigned char>(k.text[j])) &&
                       SeparatorLength(k.text, j) == 0)
                    ++j;
                phrases.push_back({k.text.substr(i, j - i), {Item::PatternWord, 0, 0}});
                i = j;
            }
        }
    return phrases;
}

// The items of a date text; words of the patterns left out.
std::vector<Item> Items(std::string_view s, const FormatLocale& loc)
{
    const std::vector<Phrase> phrases = PhrasesOf(loc);
    std::vector<Item> items;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (const size_t sep = SeparatorLength(s, i); sep != 0) {
            i += sep;
            continue;
        }
        if (c >= '0' && c <= '9') {
            Item n{Item::Num, 0, 0};
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                if (n.digits < 9)
                    n.value = n.value * 10 + (s[i] - '0');
                ++n.digits;
                ++i;
            }
            items.push_back(n);
            continue;
        }
        if (!IsWordByte(c)) {
            ++i;
            continue;
        }
        // The longest phrase that ends where a word ends.
        const Phrase* best = nullptr;
        for (const Phrase& p : phrases) {
            if (!StartsWithNoCase(s, i, p.text) || (best && best->text.size() >= p.text.size()))
                continue;
            const size_t end = i + p.text.size();
            if (end < s.size() && IsWordByte(static_cast<unsigned char>(s[end])) && SeparatorLength(s, end) == 0 &&
                IsWordByte(static_cast<unsigned char>(s[end - 1])))
                continue;
            best = &p;
        }
        if (best) {
            if (best->item.kind != Item::PatternWord)
                items.push_back(best->item);
            i += best->text.size();
            continue;
        }
        while (i < s.size() && IsWordByte(static_cast<unsigned char>(s[i])) && SeparatorLength(s, i) == 0)
            ++i;
        items.push_back({Item::Word, 0, 0});
    }
    return items;
}

// The order of day, month and year in a short-date pattern; month/day/year when it lacks one.
std::string DateOrder(std::string_view shortDate)
{
    std::string order;
    for (const Token& k : Tokenize(shortDate))
        if ((k.field == 'd' || k.field == 'M' || k.field == 'y') && order.find(k.field) == std::string::npos)
            order += k.field;
    return order.size() == 3 ? order : "Mdy";
}

// The date of a text's items read with day, month and year in `order` ("dMy", "Mdy", "yMd"),
// then an optional time. Nothing when they do not make a date in that order.
std::optional<double> InOrder(const std::vector<Item>& items, std::string_view order)
{
    CivilDateTime t;
    size_t at = 0;
    for (const char field : order) {
        if (at >= items.size())
            return std::nullopt;
        const Item& it = items[at++];
        if (field == 'M' && it.kind == Item::Month) {
            t.month = it.value;
            continue;
        }
        if (it.kind != Item::Num)
            return std::nullopt;
        if (field == 'y') {
            if (it.digits == 2)
                t.year = it.value + (it.value < 30 ? 2000 : 1900);
            else if (it.digits == 4 && it.value >= 100) // the calendar's dates start in the year 100
                t.year = it.value;
            else
                return std::nullopt;
        } else if (it.digits > 2) {
            return std::nullopt;
        } else {
            (field == 'd' ? t.day : t.month) = it.value;
        }
    }
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month))
        return std::nullopt;

    std::vector<int> clock;
    int mark = -1; // 0 AM, 1 PM
    for (; at < items.size(); ++at) {
        const Item& it = items[at];
        if (it.kind == Item::Mark && mark < 0)
            mark = it.value;
        else if (it.kind == Item::Num && it.digits <= 2 && clock.size() < 3)
            clock.push_back(it.value);
        else
            return std::nullopt;
    }
    if (clock.empty() && mark < 0)
        return ToOleDate(t);
    if (clock.size() < 2)
        return std::nullopt;
    t.hour = clock[0];
    t.minute = clock[1];
    t.second = clock.size() > 2 ? clock[2] : 0;
    if (t.minute > 59 || t.second > 59)
        return std::nullopt;
    if (mark >= 0) {
        if (t.hour < 1 || t.hour > 12)
            return std::nullopt;
        t.hour = t.hour % 12 + (mark == 1 ? 12 : 0);
    } else if (t.hour > 23) {
        return std::nullopt;
    }
    return ToOleDate(t);
}

// What a date text shows of the order it was written in: its first number of four digits (a year,
// written in full), the marks between its first two numbers (blanks and words left out), whether
// a time follows the date and whether that time has an AM/PM mark.
struct Shape {
    bool yearFirst = false;
    std::string separator;
    bool time = false;
    bool mark = false;
};

Shape ShapeOf(std::string_view text, const std::vector<Item>& items)
{
    Shape shape;
    size_t numbers = 0;
    for (const Item& it : items) {
        if (it.kind == Item::Num && numbers++ == 0)
            shape.yearFirst = it.digits == 4;
        shape.mark = shape.mark || it.kind == Item::Mark;
    }
    shape.time = numbers > 3;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    while (i < text.size() && !digit(text[i]))
        ++i;
    while (i < text.size() && digit(text[i]))
        ++i;
    for (; i < text.size() && !digit(text[i]); ++i) {
        if (const size_t sep = SeparatorLength(text, i); sep != 0) {
            i += sep - 1;
            continue;
        }
        if (!IsWordByte(static_cast<unsigned char>(text[i])) && text[i] != ' ')
            shape.separator += text[i];
    }
    return shape;
}

// Whether the items read in `order` make a date the locale writes with these very items (the same
// numbers, AM/PM mark and month names in the same places, whatever stands between them or pads the
// numbers): a text in the user's own form.
bool AsTheLocaleWritesIt(const std::vector<Item>& items, std::string_view order, const FormatLocale& locale)
{
    const auto date = InOrder(items, order);
    if (!date)
        return false;
    const std::vector<Item> again = Items(GeneralDateText(*date, locale), locale);
    return std::equal(items.begin(), items.end(), again.begin(), again.end(),
                      [](const Item& a, const Item& b) { return a.kind == b.kind && a.value == b.value; });
}

// ParseWrittenDate with the month names of `locale`.
std::optional<double> ReadWrittenDate(std::string_view text, const FormatLocale& locale)
{
    const std::vector<Item> items = Items(text, locale);
    const Shape shape = ShapeOf(text, items);
    const std::string own = DateOrder(locale.shortDate);
    std::string shown;
    if (shape.yearFirst)
        shown = "yMd";
    else if (shape.time && AsTheLocaleWritesIt(items, own, locale))
        shown = own;
    else if (shape.separator == ".")
        shown = "dMy";
    else if (shape.time && shape.mark)
        shown = "Mdy";
    else if (shape.time && shape.separator == "/")
        shown = "dMy";
    if (!shown.empty())
        if (const auto date = InOrder(items, shown))
            return date;
    // Nothing shown, or no date in the order shown: the user's order, then month first, then day
    // first.
    for (const char* order : {own.c_str(), "Mdy", "dMy"})
        if (const auto date = InOrder(items, order))
            return date;
    return std::nullopt;
}

} // namespace

std::string GeneralDateText(double date, const FormatLocale& locale)
{
    const CivilDateTime t = FromOleDate(date);
    std::string text = Render(Tokenize(locale.shortDate), t, locale);
    if (t.hour != 0 || t.minute != 0 || t.second != 0)
        text += ' ' + Render(Tokenize(locale.longTime), t, locale);
    return text;
}

std::optional<double> ParseLocaleDate(std::string_view text, const FormatLocale& locale)
{
    return InOrder(Items(text, locale), DateOrder(locale.shortDate));
}

std::optional<double> ParseWrittenDate(std::string_view text, const FormatLocale& locale)
{
    if (const auto date = ReadWrittenDate(text, locale))
        return date;
    // A system set to no language writes its months by their English names ("5 Nov 2026"), which
    // a locale naming them otherwise ("Nov.", "nov.", "Sept") reads too.
    const FormatLocale english = FormatLocale::EnglishUS();
    if (locale.shortMonths == english.shortMonths && locale.longMonths == english.longMonths)
        return std::nullopt;
    FormatLocale named = locale;
    named.shortMonths = english.shortMonths;
    named.longMonths = english.longMonths;
    return ReadWrittenDate(text, named);
}

std::optional<double> ParseMonthDayYear(std::string_view text)
{
    static const FormatLocale kUS = FormatLocale::EnglishUS();
    return ParseLocaleDate(text, kUS);
}

std::optional<double> ParseDayMonthYear(std::string_view text)
{
    static const FormatLocale kDayFirst = [] {
        FormatLocale l = FormatLocale::EnglishUS();
        l.shortDate = "d/M/yyyy";
        l.longTime = "H:mm:ss";
        return l;
    }();
    return ParseLocaleDate(text, kDayFirst);
}

std::string WithoutTimeZone(std::string_view pattern)
{
    std::vector<Token> tokens = Tokenize(pattern);
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].field != 't')
            continue;
        // "(t)" and "[t]" go with their brackets.
        if (i > 0 && i + 1 < tokens.size() && tokens[i - 1].field == 0 && tokens[i + 1].field == 0) {
            std::string& before = tokens[i - 1].text;
            std::string& after = tokens[i + 1].text;
            if (!before.empty() && !after.empty() &&
                ((before.back() == '(' && after.front() == ')') || (before.back() == '[' && after.front() == ']'))) {
                before.pop_back();
                after.erase(0, 1);
            }
        }
        tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
    }
    // Joined again, with the blanks and commas that stood by the zone trimmed from both ends.
    std::string out;
    for (const Token& k : tokens) {
        if (k.field == 0) {
            // Letters (and quotes) in quotes, so that none is read as a field.
            const auto quoted = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\''; };
            for (size_t i = 0; i < k.text.size();) {
                if (!quoted(k.text[i])) {
                    out += k.text[i++];
                    continue;
                }
                out += '\'';
                for (; i < k.text.size() && quoted(k.text[i]); ++i)
                    out += k.text[i] == '\'' ? std::string("''") : std::string(1, k.text[i]);
                out += '\'';
            }
        } else if (k.field == 'A' || k.field == 'a') {
            out += k.count == 2 ? (k.field == 'A' ? "AP" : "ap") : std::string(1, k.field);
        } else {
            out += std::string(k.count, k.field);
        }
    }
    const auto trimmed = [](char c) { return c == ' ' || c == ','; };
    size_t b = 0, e = out.size();
    while (b < e && trimmed(out[b]))
        ++b;
    while (e > b && trimmed(out[e - 1]))
        --e;
    return out.substr(b, e - b);
}

} // namespace kel
