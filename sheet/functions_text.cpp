// The worksheet functions of texts.
#include "sheet/functions.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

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
    }
    return Value::Str(std::move(out));
}
// A count of characters: argument i, truncated; `fallback` when the call has no argument i.
std::optional<Value> CountArg(FunctionArgs& a, size_t i, double fallback, double& n)
{
    n = fallback;
    if (i >= a.size())
        return std::nullopt;
    const Value v = a.number(i);
    if (v.kind == Value::Error)
        return v;
    if (v.number < 0)
        return Value::Err("#VALUE!");
    n = std::trunc(v.number);
    return std::nullopt;
}
size_t Clip(double n) { return n >= 1e9 ? size_t{1000000000} : static_cast<size_t>(n); }
Value Left(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    double n = 0;
    if (std::optional<Value> e = CountArg(a, 1, 1, n))
        return *e;
    return Value::Str(Chars(t.text, 0, Clip(n)));
}
Value Right(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    double n = 0;
    if (std::optional<Value> e = CountArg(a, 1, 1, n))
        return *e;
    const size_t len = CharCount(t.text), take = std::min(len, Clip(n));
    return Value::Str(Chars(t.text, len - take, take));
}
Value Mid(FunctionArgs& a)
{
    const Value t = a.text(0);
    if (t.kind == Value::Error)
        return t;
    const Value s = a.number(1);
    if (s.kind == Value::Error)
        return s;
    const double start = std::trunc(s.number);
    if (start < 1)
        return Value::Err("#VALUE!");
    double n = 0;
    if (std::optional<Value> e = CountArg(a, 2, 0, n))
        return *e;
    return Value::Str(Chars(t.text, Clip(start - 1), Clip(n)));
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
// A text read as a typed number is read ("1,250", "$4", "15%"); a logical value is no number.
Value ValueOf(FunctionArgs& a)
{
    const Value v = a.value(0);
    if (v.kind == Value::Logical)
        return Value::Err("#VALUE!");
    return AsNumber(v);
}

} // namespace

std::span<const SheetFunction> TextFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"CONCATENATE", 1, kMany, Concatenate, "text1, text2, ...", "The texts joined into one; numbers join as they are shown in general form.", "CONCATENATE(A2,\" won \",B2)", "Mon won 12.5"},
        {"LEFT", 1, 2, Left, "text, count", "The first count characters of the text (1 when count is left out).", "LEFT(\"Blackjack\",5)", "Black"},
        {"LEN", 1, 1, Len, "text", "The number of characters of the text.", "LEN(\"double down\")", "11"},
        {"LOWER", 1, 1, LowerText, "text", "The text in small letters.", "LOWER(\"Hit\")", "hit"},
        {"MID", 3, 3, Mid, "text, start, count", "count characters of the text from character start (counted from 1).", "MID(\"double down\",8,4)", "down"},
        {"RIGHT", 1, 2, Right, "text, count", "The last count characters of the text (1 when count is left out).", "RIGHT(\"Blackjack\",4)", "jack"},
        {"TRIM", 1, 1, TrimText, "text", "The text without blanks at either end and with single blanks between words.", "TRIM(\"  split   aces \")", "split aces"},
        {"UPPER", 1, 1, UpperText, "text", "The text in capital letters.", "UPPER(\"stand\")", "STAND"},
        {"VALUE", 1, 1, ValueOf, "text", "The number a text shows, read as a typed entry (\"1,250\", \"$4\", \"15%\"); #VALUE! when it shows none.", "VALUE(\"1,250\")", "1250"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet
