// The worksheet functions of dates and times. A date is a serial number of days (sheetdate.h),
// its fraction the time of day; a text that shows a date or a time ("2024-03-15", "15 Mar 2024",
// "13:45") is read as one where a serial is wanted.
#include "sheet/functions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <optional>
#include <string>

#include "sheet/numformat.h"
#include "sheet/sheetdate.h"

namespace kel::sheet {

namespace {

// The month a name or its first three letters stands for (English, any letter case), else 0.
int MonthOfName(const QString& name)
{
    static const char* const months[] = {"january", "february", "march",     "april",   "may",      "june",
                                         "july",    "august",   "september", "october", "november", "december"};
    const QString n = name.toLower();
    if (n.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const QString m = QString::fromLatin1(months[i]);
        if (n == m || n == m.left(3) || (n.size() > 3 && m.startsWith(n)))
            return i + 1;
    }
    return 0;
}

// The day a text shows: "2024-03-15", "2024/3/15", "15/03/2024" and "15/3" (in the user's order
// of day and month), "15-Mar-2024", "15 March 2024", "Mar 15, 2024"; a day without a year is in
// the current year. Nothing for any other text or a day that does not exist.
std::optional<double> ReadDay(const QString& s)
{
    using RE = QRegularExpression;
    static const RE iso(R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})$)");
    static const RE numeric(R"(^(\d{1,2})[-/.](\d{1,2})(?:[-/.](\d{4}|\d{2}))?$)");
    static const RE dayMonth(R"(^(\d{1,2})[-\s]+([A-Za-z]+)\.?(?:[-\s,]+(\d{4}|\d{2}))?$)");
    static const RE monthDay(R"(^([A-Za-z]+)\.?[-\s]+(\d{1,2})(?:(?:,\s*|[-\s]+)(\d{4}|\d{2}))?$)");
    const int thisYear = QDate::currentDate().year();
    auto year = [&](const QRegularExpressionMatch& m, int i) {
        const QString digits = m.captured(i);
        return digits.isEmpty() ? thisYear : FullYear(digits.toInt(), static_cast<size_t>(digits.size()));
    };
    if (const auto m = iso.match(s); m.hasMatch())
        return ExactDay(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = numeric.match(s); m.hasMatch()) {
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        return LocaleDateOrder() == DateOrder::MonthDayYear ? ExactDay(year(m, 3), a, b) : ExactDay(year(m, 3), b, a);
    }
    if (const auto m = dayMonth.match(s); m.hasMatch())
        return ExactDay(year(m, 3), MonthOfName(m.captured(2)), m.captured(1).toInt());
    if (const auto m = monthDay.match(s); m.hasMatch())
        return ExactDay(year(m, 3), MonthOfName(m.captured(1)), m.captured(2).toInt());
    return std::nullopt;
}

// A date, a time or both as a text shows them: the day (if any) and the time of day (if any), as
// parts of a serial.
struct DateTimeText {
    std::optional<double> day, time;
};
std::optional<DateTimeText> ReadDateTime(const std::string& text)
{
    // Whatever typed into a cell becomes a date or a time reads as the same here.
    if (const std::optional<TypedDate> typed = ReadTypedDate(text)) {
        DateTimeText out;
        const double day = std::floor(typed->serial);
        if (typed->code.find('y') != std::string::npos)
            out.day = day;
        if (typed->code.find('h') != std::string::npos)
            out.time = typed->serial - day;
        return out;
    }
    // A time at the end: "13:45", "13:45:30", "1:45 PM", "9:05:00.5 am".
    static const QRegularExpression timeAtEnd(
        R"((?:^|\s)(\d{1,2}):(\d{1,2})(?::(\d{1,2}(?:\.\d+)?))?\s*(am|pm|a|p)?$)",
        QRegularExpression::CaseInsensitiveOption);
    QString s = QString::fromStdString(text).trimmed();
    DateTimeText out;
    if (const auto m = timeAtEnd.match(s); m.hasMatch()) {
        double h = m.captured(1).toDouble();
        const double min = m.captured(2).toDouble(), sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toDouble();
        const QString half = m.captured(4).toLower();
        if (min >= 60 || sec >= 60 || (!half.isEmpty() && (h < 1 || h > 12)))
            return std::nullopt;
        if (!half.isEmpty())
            h = std::fmod(h, 12) + (half.startsWith(u'p') ? 12 : 0);
        out.time = std::fmod(h * 3600 + min * 60 + sec, 86400) / 86400;
        s = s.left(m.capturedStart()).trimmed();
        if (s.isEmpty())
            return out;
    }
    out.day = ReadDay(s);
    if (!out.day)
        return std::nullopt;
    return out;
}

// Argument i as a serial date and time: a number, a text read as a number or as a date and time,
// TRUE as 1; #NUM! for a negative serial or one past 31 December 9999.
Value SerialArg(FunctionArgs& a, size_t i)
{
    const Value v = a.value(i);
    Value n = AsNumber(v);
    if (n.kind == Value::Error && v.kind == Value::Text) {
        if (const std::optional<DateTimeText> dt = ReadDateTime(v.text))
            n = Value::Num(dt->day.value_or(0) + dt->time.value_or(0));
    }
    if (n.kind == Value::Number && (n.number < 0 || n.number >= kMaxSerialDate + 1))
        return Value::Err("#NUM!");
    return n;
}

// The calendar day and time of argument i.
std::optional<Value> DateArg(FunctionArgs& a, size_t i, SheetDate& d)
{
    const Value s = SerialArg(a, i);
    if (s.kind == Value::Error)
        return s;
    const std::optional<SheetDate> got = DateFromSerial(s.number);
    if (!got)
        return Value::Err("#NUM!");
    d = *got;
    return std::nullopt;
}
template <class F>
Value OfDate(FunctionArgs& a, F part)
{
    SheetDate d;
    if (std::optional<Value> e = DateArg(a, 0, d))
        return *e;
    return Value::Num(part(d));
}

// Years 0 to 1899 are counted from 1900; months and days outside their ranges carry over into
// the years and months around them.
Value Date(FunctionArgs& a)
{
    double p[3];
    for (size_t i = 0; i < 3; ++i) {
        const Value v = a.number(i);
        if (v.kind == Value::Error)
            return v;
        p[i] = std::trunc(v.number);
    }
    if (p[0] < 0 || p[0] >= 10000 || std::fabs(p[1]) > 1e6 || std::fabs(p[2]) > 1e8)
        return Value::Err("#NUM!");
    const long year = static_cast<long>(p[0] < 1900 ? p[0] + 1900 : p[0]);
    const std::optional<double> s = SerialFromDate(year, static_cast<long>(p[1]), static_cast<long>(p[2]));
    return s ? Value::Num(*s) : Value::Err("#NUM!");
}
// The fraction of a day; more than 24 hours wraps round; a negative total is #NUM!.
Value Time(FunctionArgs& a)
{
    double total = 0;
    for (size_t i = 0; i < 3; ++i) {
        const Value v = a.number(i);
        if (v.kind == Value::Error)
            return v;
        const double part = std::trunc(v.number);
        if (part > 32767)
            return Value::Err("#NUM!");
        total += part * (i == 0 ? 3600 : i == 1 ? 60 : 1);
    }
    if (total < 0)
        return Value::Err("#NUM!");
    return Value::Num(std::fmod(total, 86400) / 86400);
}
// A text argument read as a date and time; #VALUE! for anything else.
std::optional<DateTimeText> DateTimeArg(FunctionArgs& a, Value& error)
{
    const Value v = a.value(0);
    if (v.kind == Value::Error) {
        error = v;
        return std::nullopt;
    }
    std::optional<DateTimeText> dt;
    if (v.kind == Value::Text)
        dt = ReadDateTime(v.text);
    if (!dt)
        error = Value::Err("#VALUE!");
    return dt;
}
Value DateValue(FunctionArgs& a)
{
    Value error;
    const std::optional<DateTimeText> dt = DateTimeArg(a, error);
    if (!dt)
        return error;
    return dt->day ? Value::Num(*dt->day) : Value::Err("#VALUE!");
}
Value TimeValue(FunctionArgs& a)
{
    Value error;
    const std::optional<DateTimeText> dt = DateTimeArg(a, error);
    if (!dt)
        return error;
    return Value::Num(dt->time.value_or(0));
}

double SerialToday()
{
    const QDate d = QDate::currentDate();
    return SerialFromDate(d.year(), d.month(), d.day()).value_or(0);
}
Value Today(FunctionArgs&) { return Value::Num(SerialToday()); }
Value Now(FunctionArgs&)
{
    const QTime t = QTime::currentTime();
    return Value::Num(SerialToday() + t.msecsSinceStartOfDay() / 86400000.0);
}

Value Year(FunctionArgs& a) { return OfDate(a, [](const SheetDate& d) { return d.year; }); }
Value Month(FunctionArgs& a) { return OfDate(a, [](const SheetDate& d) { return d.month; }); }
Value Day(FunctionArgs& a) { return OfDate(a, [](const SheetDate& d) { return d.day; }); }
Value Hour(FunctionArgs& a) { return OfDate(a, [](const SheetDate& d) { return d.hour; }); }
Value Minute(FunctionArgs& a) { return OfDate(a, [](const SheetDate& d) { return d.minute; }); }
Value Second(FunctionArgs& a) { return OfDate(a, [](const SheetDate& d) { return d.second; }); }

// The day of the week, numbered by type: 1 (or left out) Sunday 1 to Saturday 7; 2 Monday 1 to
// Sunday 7; 3 Monday 0 to Sunday 6; 11 to 17 from Monday (11) ... Sunday (17) as 1.
Value Weekday(FunctionArgs& a)
{
    SheetDate d;
    if (std::optional<Value> e = DateArg(a, 0, d))
        return *e;
    const Value t = a.number(1, 1);
    if (t.kind == Value::Error)
        return t;
    const double type = std::trunc(t.number);
    const int fromMonday = (d.weekday + 5) % 7 + 1; // Monday 1 .. Sunday 7
    if (type == 1)
        return Value::Num(d.weekday);
    if (type == 2)
        return Value::Num(fromMonday);
    if (type == 3)
        return Value::Num(fromMonday - 1);
    if (type >= 11 && type <= 17)
        return Value::Num((fromMonday - static_cast<int>(type - 10) + 7) % 7 + 1);
    return Value::Err("#NUM!");
}

} // namespace

std::span<const SheetFunction> DateFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"DATE", 3, 3, Date, "year, month, day", "The serial number of the date (days from 1900); years 0 to 1899 count from 1900, and months and days beyond their ranges carry over.", "DATE(2024,3,15)", "45366"},
        {"DATEVALUE", 1, 1, DateValue, "date_text", "The serial number of the date a text shows, such as \"2024-03-15\", \"15 Mar 2024\" or \"Mar 15, 2024\"; #VALUE! when it shows none.", "DATEVALUE(\"2024-03-15\")", "45366"},
        {"DAY", 1, 1, Day, "serial_number", "The day of the month of a date, 1 to 31.", "DAY(DATE(2024,3,15))", "15"},
        {"HOUR", 1, 1, Hour, "serial_number", "The hour of a time, 0 to 23.", "HOUR(TIME(13,45,30))", "13"},
        {"MINUTE", 1, 1, Minute, "serial_number", "The minute of a time, 0 to 59.", "MINUTE(\"13:45\")", "45"},
        {"MONTH", 1, 1, Month, "serial_number", "The month of a date, 1 to 12.", "MONTH(DATE(2024,3,15))", "3"},
        {"NOW", 0, 0, Now, "", "The serial number of the current date and time.", "NOW()>=TODAY()", "TRUE"},
        {"SECOND", 1, 1, Second, "serial_number", "The second of a time, 0 to 59.", "SECOND(TIME(13,45,30))", "30"},
        {"TIME", 3, 3, Time, "hour, minute, second", "The time as a fraction of a day; more than 24 hours wraps round.", "TIME(18,0,0)", "0.75"},
        {"TIMEVALUE", 1, 1, TimeValue, "time_text", "The time a text shows, such as \"13:45\" or \"1:45 PM\", as a fraction of a day; #VALUE! when it shows none.", "TIMEVALUE(\"6:00 PM\")", "0.75"},
        {"TODAY", 0, 0, Today, "", "The serial number of the current date.", "YEAR(TODAY())>=2024", "TRUE"},
        {"WEEKDAY", 1, 2, Weekday, "serial_number, type", "The day of the week of a date: type 1 or left out Sunday 1 to Saturday 7, 2 Monday 1 to Sunday 7, 3 Monday 0 to Sunday 6.", "WEEKDAY(DATE(2024,3,15))", "6"},
        {"YEAR", 1, 1, Year, "serial_number", "The year of a date.", "YEAR(DATE(2024,3,15))", "2024"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet
