// The worksheet functions of texts.
#include "sheet/functions.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <cmath>
#include <optional>
#include <string>

#include "base/format.h"
#include "sheet/numformat.h"
#include "sheet/sheetdate.h"
#include "sheet/typedentry.h"

namespace kel::sheet {

namespace {

// Text functions

Value Concatenate(FunctionArgs& a)
{
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        const Value t = a.text(i);
        if (t.kind == Value::Error)
            return t;
        out += t.text;
        if (out.size() > 4 * kMaxCellText)
            return Value::Err("#VALUE!");
    }
    return TextResult(std::move(out));
}
// The text of argument 0 and the characters of it a call names: a start (when `withStart`, from
// argument 1, counted from 1; #VALUE! below 1), then a count from the next argument (truncated;
// #VALUE! when negative; `fallback` when the call has no such argument).
struct TextPlace {
    std::string text;
    double start = 1;
    double count = 0;
};
std::optional<Value> ReadTextPlace(FunctionArgs& a, bool withStart, double fallback, TextPlace& p)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    p.text = t.text;
    size_t i = 1;
    if (withStart) {
        const Value s = a.number(i++);
        if (s.kind == Value::Error)
            return s;
        p.start = std::trunc(s.number);
        if (p.start < 1)
            return Value::Err("#VALUE!");
    }
    p.count = fallback;
    if (i >= a.size())
        return std::nullopt;
    const Value n = a.number(i);
    if (n.kind == Value::Error)
        return n;
    if (n.number < 0)
        return Value::Err("#VALUE!");
    p.count = std::trunc(n.number);
    return std::nullopt;
}
size_t Clip(double n) { return n >= 1e9 ? size_t{1000000000} : static_cast<size_t>(n); }
Value Left(FunctionArgs& a)
{
    TextPlace p;
    if (std::optional<Value> e = ReadTextPlace(a, false, 1, p))
        return *e;
    return Value::Str(Chars(p.text, 0, Clip(p.count)));
}
Value Right(FunctionArgs& a)
{
    TextPlace p;
    if (std::optional<Value> e = ReadTextPlace(a, false, 1, p))
        return *e;
    const size_t len = CharCount(p.text), take = std::min(len, Clip(p.count));
    return Value::Str(Chars(p.text, len - take, take));
}
Value Mid(FunctionArgs& a)
{
    TextPlace p;
    if (std::optional<Value> e = ReadTextPlace(a, true, 0, p))
        return *e;
    return Value::Str(Chars(p.text, Clip(p.start - 1), Clip(p.count)));
}
Value Len(FunctionArgs& a)
{
    const Value t = a.text(0);
    return t.kind == Value::Error ? t : Value::Num(static_cast<double>(CharCount(t.text)));
}
// Blanks at either end dropped, and each run of blanks inside down to one.
Value TrimText(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    std::string out;
    bool gap = false;
    for (char ch : t.text) {
        if (ch == ' ') {
            gap = !out.empty();
            continue;
        }
        if (gap)
            out += ' ';
        gap = false;
        out += ch;
    }
    return Value::Str(std::move(out));
}
Value UpperText(FunctionArgs& a)
{
    const Value t = a.text(0);
    return t.kind == Value::Error ? t : Value::Str(QString::fromStdString(t.text).toUpper().toStdString());
}
Value LowerText(FunctionArgs& a)
{
    const Value t = a.text(0);
    return t.kind == Value::Error ? t : Value::Str(QString::fromStdString(t.text).toLower().toStdString());
}
// A text read as a typed number is read ("1,250", "$4", "15%"), and so is one with its minus sign
// after it ("5-" is -5); a logical value is no number.
Value ValueOf(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Logical)
        return Value::Err("#VALUE!");
    if (v.kind == Value::Text) {
        const QString t = QString::fromStdString(v.text).trimmed();
        if (t.size() > 1 && t.back() == u'-') {
            // The rest a number without a sign of its own, and no date or time.
            const QString rest = t.chopped(1).trimmed();
            const std::optional<TypedNumber> n = ReadTypedNumber(rest.toStdString(), a.dates1904());
            if (n && !n->date && n->value >= 0 && !rest.startsWith(u'-') && !rest.startsWith(u'+') && !rest.startsWith(u'('))
                return Value::Num(-n->value);
        }
    }
    return AsNumber(v);
}

// The code points of a UTF-8 text, each case-folded when `fold`, and back.
std::vector<char32_t> CodePoints(const std::string& s, bool fold)
{
    const QList<uint> u = QString::fromStdString(s).toUcs4();
    std::vector<char32_t> out(u.begin(), u.end());
    if (fold)
        for (char32_t& c : out)
            c = QChar::toCaseFolded(c);
    return out;
}

// A SEARCH pattern: characters, "?" (any one), "*" (any run); "~" takes the next as it is.
struct PatternItem {
    enum Kind { Literal, One, Run } kind;
    char32_t c = 0;
};
std::vector<PatternItem> ReadPattern(const std::vector<char32_t>& p)
{
    std::vector<PatternItem> out;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == U'~' && i + 1 < p.size())
            out.push_back({PatternItem::Literal, p[++i]});
        else if (p[i] == U'*')
            out.push_back({PatternItem::Run, 0});
        else if (p[i] == U'?')
            out.push_back({PatternItem::One, 0});
        else
            out.push_back({PatternItem::Literal, p[i]});
    }
    return out;
}
// Whether the pattern matches the text from `from` on, whatever follows the match: 1 when it
// does; 0 when it does not and no later place could either, since what follows its first run
// ("*") is found nowhere after it; -1 when it does not and a later place still might.
int MatchesAt(const std::vector<PatternItem>& p, const std::vector<char32_t>& t, size_t from)
{
    // Greedy matching with one step back to the last run; the end of the pattern is a run.
    size_t pi = 0, ti = from, star = SIZE_MAX, starText = 0;
    for (;;) {
        if (pi == p.size())
            return 1;
        if (p[pi].kind == PatternItem::Run) {
            star = ++pi;
            starText = ti;
            continue;
        }
        if (ti < t.size() && (p[pi].kind == PatternItem::One || p[pi].c == t[ti])) {
            ++pi;
            ++ti;
            continue;
        }
        if (star == SIZE_MAX)
            return -1;
        if (starText >= t.size())
            return 0;
        pi = star;
        ti = ++starText;
    }
}

// FIND (letter case counts, no wildcards) and SEARCH (any letter case, with wildcards): the place
// of the first match from character `start` on, counted from 1; #VALUE! when there is none.
Value FindText(FunctionArgs& a, bool search)
{
    const Value what = a.text(0);
    if (what.kind == Value::Error)
        return what;
    const Value within = a.text(1);
    if (within.kind == Value::Error)
        return within;
    const Value s = a.number(2, 1);
    if (s.kind == Value::Error)
        return s;
    const double start = std::trunc(s.number);
    const std::vector<char32_t> t = CodePoints(within.text, search);
    if (start < 1 || start > static_cast<double>(t.size()) + 1)
        return Value::Err("#VALUE!");
    const size_t from = static_cast<size_t>(start) - 1;
    if (search) {
        const std::vector<PatternItem> p = ReadPattern(CodePoints(what.text, true));
        for (size_t i = from; i <= t.size(); ++i) {
            const int m = MatchesAt(p, t, i);
            if (m > 0)
                return Value::Num(static_cast<double>(i + 1));
            if (m == 0)
                break;
        }
        return Value::Err("#VALUE!");
    }
    const std::vector<char32_t> w = CodePoints(what.text, false);
    const auto it = std::search(t.begin() + static_cast<std::ptrdiff_t>(from), t.end(), w.begin(), w.end());
    if (it == t.end() && !w.empty())
        return Value::Err("#VALUE!");
    return Value::Num(static_cast<double>(it - t.begin() + 1));
}
Value Find(FunctionArgs& a) { return FindText(a, false); }
Value Search(FunctionArgs& a) { return FindText(a, true); }

// Each `old` of the text (letter case counts) replaced by `new`, or only the instance-th.
Value Substitute(FunctionArgs& a)
{
    Value t[3];
    for (size_t i = 0; i < 3; ++i) {
        t[i] = a.text(i);
        if (t[i].kind == Value::Error)
            return t[i];
    }
    const Value n = a.number(3, 0);
    if (n.kind == Value::Error)
        return n;
    const double instance = std::trunc(n.number); // 0: each time
    if (instance < 1 && !a.omitted(3))
        return Value::Err("#VALUE!");
    const std::string &text = t[0].text, &from = t[1].text, &to = t[2].text;
    if (from.empty())
        return t[0];
    std::string out;
    size_t at = 0;
    double seen = 0;
    for (size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
        ++seen;
        out.append(text, at, hit - at);
        out += instance == 0 || seen == instance ? to : from;
        if (out.size() > 4 * kMaxCellText)
            return Value::Err("#VALUE!");
    }
    out.append(text, at, std::string::npos);
    return TextResult(std::move(out));
}
// count characters of the text from character start (from 1) replaced by the new text.
Value Replace(FunctionArgs& a)
{
    TextPlace p;
    if (std::optional<Value> e = ReadTextPlace(a, true, 0, p))
        return *e;
    const Value with = a.text(3);
    if (with.kind == Value::Error)
        return with;
    const size_t first = Clip(p.start - 1), len = CharCount(p.text);
    std::string out = Chars(p.text, 0, first) + with.text;
    if (first < len && Clip(p.count) < len - first)
        out += Chars(p.text, first + Clip(p.count), len);
    return TextResult(std::move(out));
}
Value Rept(FunctionArgs& a)
{
    TextPlace p;
    if (std::optional<Value> e = ReadTextPlace(a, false, 0, p))
        return *e;
    if (p.text.empty() || p.count == 0)
        return Value::Str({});
    if (static_cast<double>(CharCount(p.text)) * p.count > static_cast<double>(kMaxCellText))
        return Value::Err("#VALUE!");
    std::string out;
    for (double i = 0; i < p.count; ++i)
        out += p.text;
    return Value::Str(std::move(out));
}
// The first letter of each word (a letter after anything but a letter) a capital, the others small.
Value Proper(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    QList<uint> u = QString::fromStdString(t.text).toUcs4();
    bool afterLetter = false;
    for (uint& c : u) {
        const bool letter = QChar::isLetter(c);
        if (letter)
            c = afterLetter ? QChar::toLower(c) : QChar::toUpper(c);
        afterLetter = letter;
    }
    return Value::Str(QString::fromUcs4(reinterpret_cast<const char32_t*>(u.constData()), u.size()).toStdString());
}
// Whether two texts are the same, letter case included.
Value Exact(FunctionArgs& a)
{
    const Value x = a.text(0);
    if (x.kind == Value::Error)
        return x;
    const Value y = a.text(1);
    return y.kind == Value::Error ? y : Value::Bool(x.text == y.text);
}

// The characters of codes 128 to 159 of the code page the character codes follow (the others
// are the first 256 of Unicode).
constexpr char32_t kCodePage128[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// The character of a code from 1 to 255.
Value Char(FunctionArgs& a)
{
    const Value n = a.number(0);
    if (n.kind == Value::Error)
        return n;
    const double code = std::trunc(n.number);
    if (code < 1 || code > 255)
        return Value::Err("#VALUE!");
    const int c = static_cast<int>(code);
    const char32_t point = c >= 128 && c < 160 ? kCodePage128[c - 128] : static_cast<char32_t>(c);
    return Value::Str(QString::fromUcs4(&point, 1).toStdString());
}
// The code of the first character of a text (63, "?", for a character the code page lacks).
Value Code(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    const std::vector<char32_t> u = CodePoints(t.text, false);
    if (u.empty())
        return Value::Err("#VALUE!");
    const char32_t c = u.front();
    if (c < 128 || (c >= 160 && c < 256))
        return Value::Num(c);
    for (int i = 0; i < 32; ++i)
        if (kCodePage128[i] == c)
            return Value::Num(128 + i);
    return Value::Num(63);
}
// The number rounded to `decimals` places (2 when left out; tens, hundreds... when negative) as a
// text with thousands grouped by commas unless no_commas is TRUE.
Value Fixed(FunctionArgs& a)
{
    const Value x = a.number(0);
    if (x.kind == Value::Error)
        return x;
    const Value d = a.number(1, 2);
    if (d.kind == Value::Error)
        return d;
    const double decimals = std::trunc(d.number);
    if (decimals > 127)
        return Value::Err("#VALUE!");
    bool group = true;
    if (!a.omitted(2)) {
        const Value g = a.logical(2);
        if (g.kind == Value::Error)
            return g;
        group = g.number == 0;
    }
    const double rounded = RoundDigits(x.number, decimals, 0);
    std::string pattern = group ? "#,##0" : "0";
    if (decimals > 0)
        pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    return TextResult(Format(rounded, pattern, FormatLocale::EnglishUS()));
}

// The value as a cell with that number format shows it: a number, or a text that reads as a
// number, a date or a time, through the format's number sections; another text through its text
// section; a logical value as TRUE or FALSE. A letter that is part of no code shows as itself
// (TEXT(0.5,"x") is "x"); a format that cannot be shown even so is #VALUE!.
Value TextOf(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Error)
        return v;
    const Value code = a.text(1);
    if (code.kind == Value::Error)
        return code;
    // An empty format shows nothing.
    if (code.text.empty())
        return Value::Str({});
    constexpr StrayLetters shown = StrayLetters::Shown;
    if (!ValidFormat(code.text, shown))
        return Value::Err("#VALUE!");
    if (v.kind == Value::Logical)
        return Value::Str(LogicalText(v.number != 0));
    double x = v.kind == Value::Number ? v.number : 0;
    if (v.kind == Value::Text) {
        // A text that is no number here (a date before the workbook's day 0 included) is shown
        // as the text it is.
        const std::optional<TypedNumber> n = ReadTypedNumber(v.text, a.dates1904());
        if (!n)
            return TextResult(FormatText(v.text, code.text, nullptr, shown));
        x = n->value;
    }
    // A number no date names (negative, or past the last day a date can name) has no text as a
    // date (a cell shows marks for it).
    NumberText t = FormatValue(x, code.text, shown, a.dates1904());
    if (t.noDate)
        return Value::Err("#VALUE!");
    return TextResult(std::move(t.text));
}

} // namespace

std::span<const SheetFunction> TextFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"CHAR", 1, 1, Char, "number", "The character of a code from 1 to 255.", "CHAR(65)", "A"},
        {"CODE", 1, 1, Code, "text", "The code of the first character of the text (as CHAR numbers them).", "CODE(\"Ace\")", "65"},
        {"CONCATENATE", 1, kMany, Concatenate, "text1, text2, ...", "The texts joined into one; numbers join as they are shown in general form.", "CONCATENATE(A2,\" won \",B2)", "Mon won 12.5"},
        {"EXACT", 2, 2, Exact, "text1, text2", "TRUE when the two texts are the same, letter case included.", "EXACT(\"Hit\",\"hit\")", "FALSE"},
        {"FIND", 2, 3, Find, "find_text, within_text, start", "The place of find_text in within_text, counted from 1, looking from character start on (1 when left out); letter case counts; #VALUE! when it is not there.", "FIND(\"jack\",\"Blackjack\")", "6"},
        {"FIXED", 1, 3, Fixed, "number, decimals, no_commas", "The number rounded to that many decimal places (2 when left out) as a text, with thousands grouped unless no_commas is TRUE.", "FIXED(1234.567,1)", "1,234.6"},
        {"LEFT", 1, 2, Left, "text, count", "The first count characters of the text (1 when count is left out).", "LEFT(\"Blackjack\",5)", "Black"},
        {"LEN", 1, 1, Len, "text", "The number of characters of the text.", "LEN(\"double down\")", "11"},
        {"LOWER", 1, 1, LowerText, "text", "The text in small letters.", "LOWER(\"Hit\")", "hit"},
        {"MID", 3, 3, Mid, "text, start, count", "count characters of the text from character start (counted from 1).", "MID(\"double down\",8,4)", "down"},
        {"PROPER", 1, 1, Proper, "text", "The text with the first letter of each word a capital and the others small.", "PROPER(\"split ACES\")", "Split Aces"},
        {"REPLACE", 4, 4, Replace, "old_text, start, count, new_text", "old_text with count characters from character start replaced by new_text.", "REPLACE(\"soft 17\",1,4,\"hard\")", "hard 17"},
        {"REPT", 2, 2, Rept, "text, count", "The text repeated count times.", "REPT(\"-\",5)", "-----"},
        {"RIGHT", 1, 2, Right, "text, count", "The last count characters of the text (1 when count is left out).", "RIGHT(\"Blackjack\",4)", "jack"},
        {"SEARCH", 2, 3, Search, "find_text, within_text, start", "As FIND, without regard to letter case, and find_text may hold * (any characters) and ? (any one); ~ takes the next character as it is.", "SEARCH(\"J?ck\",\"Blackjack\")", "6"},
        {"SUBSTITUTE", 3, 4, Substitute, "text, old_text, new_text, instance", "The text with old_text replaced by new_text (letter case counts): each time, or only the instance-th time.", "SUBSTITUTE(\"hit, hit, stand\",\"hit\",\"double\",2)", "hit, double, stand"},
        {"TEXT", 2, 2, TextOf, "value, format_text", "The value as a text through a number format, as a cell with that format shows it: \"0.00\", \"#,##0\", \"0%\", \"yyyy-mm-dd\", \"h:mm AM/PM\" ...; an empty format gives an empty text; #VALUE! for a format that cannot be shown.", "TEXT(B2/C2,\"0.0%\")", "12.5%"},
        {"TRIM", 1, 1, TrimText, "text", "The text without blanks at either end and with single blanks between words.", "TRIM(\"  split   aces \")", "split aces"},
        {"UPPER", 1, 1, UpperText, "text", "The text in capital letters.", "UPPER(\"stand\")", "STAND"},
        {"VALUE", 1, 1, ValueOf, "text", "The number a text shows, read as a typed entry (\"1,250\", \"$4\", \"(5)\", \"5-\", \"15%\", \"1 1/2\", a date such as \"2024-03-15\" or a time such as \"13:45\"); #VALUE! when it shows none.", "VALUE(\"1,250\")", "1250"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet
