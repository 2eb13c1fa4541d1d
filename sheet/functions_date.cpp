// The worksheet functions of dates and times. A date is a serial number of days (sheetdate.h),
// its fraction the time of day; a text that shows a date or a time ("2024-03-15", "15 Mar 2024",
// "13:45") is read as one where a serial is wanted.
#include "sheet/functions.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "sheet/numformat.h"
#include "sheet/sheetdate.h"

namespace kel::sheet {

namespace {

// A date, a time or both as a text shows them: the day (if any) and the time of day (if any), as
// parts of a serial.
struct DateTimeText {
    std::optional<double> day, time;
};
std::optional<DateTimeText> ReadDateTime(const std::string& text)
{
    // Whatever typed into a cell becomes a date or a time reads as the same here; a span of time
    // ("36:00") is a time of day below, its hours past a day left out.
    if (const std::optional<TypedDate> typed = ReadTypedDate(text); typed && !typed->span) {
        DateTimeText out;
        const double day = std::floor(typed->serial);
        if (typed->code.find('y') != std::string::npos)
            out.day = day;
        if (typed->code.find('h') != std::string::npos)
            out.time = typed->time;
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
    // The date before it, as typing it would give one.
    const std::optional<TypedDate> typed = ReadTypedDate(s.toStdString());
    if (!typed || typed->code.find('y') == std::string::npos)
        return std::nullopt;
    out.day = std::floor(typed->serial);
    return out;
}

// Argument i as a serial date and time of the workbook's own count: a number, a text read as a
// number or as a date and time, TRUE as 1; #NUM! for a day before 0 January 1900 or past
// 31 December 9999.
Value SerialArg(FunctionArgs& a, size_t i)
{
    const Value v = a.value(i);
    Value n = AsNumber(v);
    if (n.kind == Value::Error && v.kind == Value::Text) {
        // A date the text names is that day of the workbook's count; a time alone is on day 0.
        if (const std::optional<DateTimeText> dt = ReadDateTime(v.text))
            n = Value::Num((dt->day ? OwnSerial(*dt->day, a.dates1904()) : 0) + dt->time.value_or(0));
    }
    if (n.kind == Value::Number) {
        const double from1900 = Serial1900(n.number, a.dates1904());
        if (from1900 < 0 || from1900 >= kMaxSerialDate + 1)
            return Value::Err("#NUM!");
    }
    return n;
}

// A day counted from 1900 as a serial of the workbook's own count.
Value OwnDay(FunctionArgs& a, double serial) { return Value::Num(OwnSerial(serial, a.dates1904())); }

// The calendar day and time of argument i.
std::optional<Value> DateArg(FunctionArgs& a, size_t i, SheetDate& d)
{
    const Value s = SerialArg(a, i);
    if (s.kind == Value::Error)
        return s;
    const std::optional<SheetDate> got = DateFromSerial(s.number, a.dates1904());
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
    const std::optional<double> s = SerialFromDate(year, static_cast<long>(p[1]), static_cast<long>(p[2]), a.dates1904());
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
    return dt->day ? OwnDay(a, *dt->day) : Value::Err("#VALUE!");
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
Value Today(FunctionArgs& a) { return OwnDay(a, SerialToday()); }
Value Now(FunctionArgs& a)
{
    const QTime t = QTime::currentTime();
    return OwnDay(a, SerialToday() + t.msecsSinceStartOfDay() / 86400000.0);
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

// Arguments 0 to n-1 as whole days (their serials with the time of day cut off) into `days`;
// the first error met, else nothing.
std::optional<Value> WholeDays(FunctionArgs& a, size_t n, double* days)
{
    for (size_t i = 0; i < n; ++i) {
        const Value v = SerialArg(a, i);
        if (v.kind == Value::Error)
            return v;
        days[i] = std::floor(v.number);
    }
    return std::nullopt;
}

// The last day of a month, in the workbook's calendar (February 1900 has its 29th where days
// count from 1900).
int LastDayOf(long year, long month, bool dates1904)
{
    const std::optional<double> end = SerialFromDate(year, month + 1, 0, dates1904);
    const std::optional<SheetDate> d = end ? DateFromSerial(*end, dates1904) : std::nullopt;
    return d ? d->day : 31;
}

// The day `months` months from a date, the day of the month kept where that month has it, else
// the month's last day; `monthEnd`: the last day of that month.
Value MonthsOn(FunctionArgs& a, bool monthEnd)
{
    double start = 0;
    if (const std::optional<Value> e = WholeDays(a, 1, &start))
        return *e;
    const Value n = a.number(1);
    if (n.kind == Value::Error)
        return n;
    const double months = std::trunc(n.number);
    if (std::fabs(months) > 12.0 * 10000)
        return Value::Err("#NUM!");
    const std::optional<SheetDate> d = DateFromSerial(start, a.dates1904());
    if (!d)
        return Value::Err("#NUM!");
    const long total = d->year * 12L + (d->month - 1) + static_cast<long>(months);
    const long year = total / 12, month = total % 12 + 1;
    if (year < 1900 || year > 9999)
        return Value::Err("#NUM!");
    const int last = LastDayOf(year, month, a.dates1904());
    const std::optional<double> s = SerialFromDate(year, month, monthEnd ? last : std::min(d->day, last), a.dates1904());
    return s ? Value::Num(*s) : Value::Err("#NUM!");
}
Value EDate(FunctionArgs& a) { return MonthsOn(a, false); }
Value EoMonth(FunctionArgs& a) { return MonthsOn(a, true); }

// Saturday and Sunday: day 0 is a Saturday where days count from 1900, a Friday where they count
// from 1904 (whose days before day 0 are days too).
bool Weekend(double day, bool dates1904)
{
    double w = std::fmod(day + (dates1904 ? 6.0 : 0.0), 7.0);
    if (w < 0)
        w += 7.0;
    return w == 0 || w == 1;
}

// The holidays of argument i, whole days in order: the dates of a range or of a union's areas
// (empty cells left out), or a value; a text that shows no date is #VALUE!. Returns the error
// met, else an empty value.
Value Holidays(FunctionArgs& a, size_t i, std::vector<double>& out)
{
    if (a.omitted(i))
        return {};
    Value error;
    auto take = [&](const Value& v) {
        if (v.kind == Value::Empty)
            return true;
        const Value n = v.kind == Value::Logical ? Value::Err("#VALUE!") : AsNumber(v);
        if (n.kind == Value::Error) {
            error = n;
            return false;
        }
        if (const double from1900 = Serial1900(n.number, a.dates1904()); from1900 < 0 || from1900 >= kMaxSerialDate + 1) {
            error = Value::Err("#NUM!");
            return false;
        }
        out.push_back(std::floor(n.number));
        return true;
    };
    if (const std::span<const Range> areas = a.areas(i); !areas.empty()) {
        for (const Range& r : areas)
            if (error.kind != Value::Error)
                a.eachCell(r, [&](int, int, const Value& v) { return take(v); });
    } else {
        take(a.value(i));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return error;
}

// The working days (Monday to Friday, holidays left out) from start to end, both counted;
// negative when end comes before start.
Value NetworkDays(FunctionArgs& a)
{
    double day[2];
    if (const std::optional<Value> e = WholeDays(a, 2, day))
        return *e;
    std::vector<double> holidays;
    if (const Value e = Holidays(a, 2, holidays); e.kind == Value::Error)
        return e;
    const double from = std::min(day[0], day[1]), to = std::max(day[0], day[1]);
    // Whole weeks hold five working days each; the days left over are counted one by one.
    const double weeks = std::floor((to - from + 1) / 7);
    double count = weeks * 5;
    const bool d1904 = a.dates1904();
    for (double d = from + weeks * 7; d <= to; ++d)
        count += Weekend(d, d1904) ? 0 : 1;
    for (double h : holidays)
        count -= h >= from && h <= to && !Weekend(h, d1904) ? 1 : 0;
    return Value::Num(day[1] < day[0] ? -count : count);
}

// The day `n` working days after `day` (before it when negative; n is whole and not 0), weekends
// passed over and holidays not: whole weeks at once, since any seven days in a row hold five
// working days, and the last few days one by one. Days before day 0 count as working days, so a
// count that runs past day 0 ends below it.
double WorkingDaysOn(double day, double n, bool dates1904)
{
    const double step = n < 0 ? -1 : 1;
    const double weeks = std::floor((std::fabs(n) - 1) / 5);
    day += step * 7 * weeks;
    n -= step * 5 * weeks;
    while (n != 0) {
        day += step;
        if (!Weekend(day, dates1904))
            n -= step;
    }
    return day;
}

// The working day `days` working days after start (before it when negative), weekends and
// holidays passed over; start itself when days is 0.
Value WorkDay(FunctionArgs& a)
{
    double day = 0;
    if (const std::optional<Value> e = WholeDays(a, 1, &day))
        return *e;
    const Value n = a.number(1);
    if (n.kind == Value::Error)
        return n;
    std::vector<double> holidays;
    if (const Value e = Holidays(a, 2, holidays); e.kind == Value::Error)
        return e;
    double left = std::trunc(n.number);
    if (std::fabs(left) > kMaxSerialDate)
        return Value::Err("#NUM!");
    const double step = left < 0 ? -1 : 1;
    // Weekends first, then as many working days again as holidays fell on the working days
    // passed, until none did: each holiday is met once, whatever the count of days.
    const bool d1904 = a.dates1904();
    while (left != 0) {
        const double to = WorkingDaysOn(day, left, d1904);
        if (const double from1900 = Serial1900(to, d1904); from1900 < 0 || from1900 > kMaxSerialDate)
            return Value::Err("#NUM!");
        const double lo = step > 0 ? day + 1 : to, hi = step > 0 ? to : day - 1;
        const auto first = std::lower_bound(holidays.begin(), holidays.end(), lo);
        const auto last = std::upper_bound(first, holidays.end(), hi);
        left = step * static_cast<double>(std::count_if(first, last, [d1904](double h) { return !Weekend(h, d1904); }));
        day = to;
    }
    return Value::Num(day);
}

// The whole years ("Y"), months ("M") or days ("D") from start to end; the days without the
// months ("MD"), the months without the years ("YM"), the days without the years ("YD").
Value DateDif(FunctionArgs& a)
{
    double day[2];
    if (const std::optional<Value> e = WholeDays(a, 2, day))
        return *e;
    const double start = day[0], end = day[1];
    const Value unit = a.text(2);
    if (unit.kind == Value::Error)
        return unit;
    if (start > end)
        return Value::Err("#NUM!");
    const bool d1904 = a.dates1904();
    const std::optional<SheetDate> s = DateFromSerial(start, d1904), e = DateFromSerial(end, d1904);
    if (!s || !e)
        return Value::Err("#NUM!");
    const std::string u = Upper(unit.text);
    // Whole months: those between the months, less one when the end's day comes before the start's.
    const long months = (e->year - s->year) * 12L + (e->month - s->month) - (e->day < s->day ? 1 : 0);
    if (u == "D")
        return Value::Num(end - start);
    if (u == "M")
        return Value::Num(static_cast<double>(months));
    if (u == "Y")
        return Value::Num(static_cast<double>(months / 12));
    if (u == "YM")
        return Value::Num(static_cast<double>(months % 12));
    if (u == "MD") {
        if (e->day >= s->day)
            return Value::Num(e->day - s->day);
        // From the start's day in the month before the end's, carried over where that month is
        // shorter (so 31 January to 1 March gives a negative count, as spreadsheets give).
        const std::optional<double> from = SerialFromDate(e->year, e->month - 1, s->day, d1904);
        return from ? Value::Num(end - *from) : Value::Err("#NUM!");
    }
    if (u == "YD") {
        // From the start's month and day in the end's year, or in the year before when that
        // comes after the end.
        std::optional<double> from = SerialFromDate(e->year, s->month, s->day, d1904);
        if (from && *from > end)
            from = SerialFromDate(e->year - 1, s->month, s->day, d1904);
        return from ? Value::Num(end - *from) : Value::Err("#NUM!");
    }
    return Value::Err("#NUM!");
}

// The days from start to end, whole days of each.
Value Days(FunctionArgs& a)
{
    double day[2]; // the end, then the start
    if (const std::optional<Value> e = WholeDays(a, 2, day))
        return *e;
    return Value::Num(day[0] - day[1]);
}

} // namespace

std::span<const SheetFunction> DateFunctions()
{
    // clang-format off
    static const SheetFunction table[] = {
        {"DATE", 3, 3, Date, "year, month, day", "The serial number of the date (days from 1900); years 0 to 1899 count from 1900, and months and days beyond their ranges carry over.", "DATE(2024,3,15)", "45366"},
        {"DATEDIF", 3, 3, DateDif, "start_date, end_date, unit", "The time from start_date to end_date in whole years (unit \"Y\"), months (\"M\") or days (\"D\"); \"MD\" the days left over beyond whole months, \"YM\" the months beyond whole years, \"YD\" the days beyond whole years; #NUM! when end_date comes first.", "DATEDIF(\"2023-05-15\",\"2024-03-14\",\"M\")", "9"},
        {"DATEVALUE", 1, 1, DateValue, "date_text", "The serial number of the date a text shows, such as \"2024-03-15\", \"15 Mar 2024\" or \"Mar 15, 2024\"; #VALUE! when it shows none.", "DATEVALUE(\"2024-03-15\")", "45366"},
        {"DAY", 1, 1, Day, "serial_number", "The day of the month of a date, 1 to 31.", "DAY(DATE(2024,3,15))", "15"},
        {"DAYS", 2, 2, Days, "end_date, start_date", "The days from start_date to end_date (negative when end_date comes first); times of day are left out.", "DAYS(\"2024-03-15\",\"2024-03-01\")", "14"},
        {"EDATE", 2, 2, EDate, "start_date, months", "The date that many months after start_date (before it when negative), on the same day of the month or on the month's last day when it is shorter.", "TEXT(EDATE(\"2024-01-31\",1),\"yyyy-mm-dd\")", "2024-02-29"},
        {"EOMONTH", 2, 2, EoMonth, "start_date, months", "The last day of the month that many months after start_date (before it when negative).", "TEXT(EOMONTH(\"2024-03-15\",-1),\"yyyy-mm-dd\")", "2024-02-29"},
        {"HOUR", 1, 1, Hour, "serial_number", "The hour of a time, 0 to 23.", "HOUR(TIME(13,45,30))", "13"},
        {"MINUTE", 1, 1, Minute, "serial_number", "The minute of a time, 0 to 59.", "MINUTE(\"13:45\")", "45"},
        {"MONTH", 1, 1, Month, "serial_number", "The month of a date, 1 to 12.", "MONTH(DATE(2024,3,15))", "3"},
        {"NETWORKDAYS", 2, 3, NetworkDays, "start_date, end_date, holidays", "The working days (Monday to Friday) from start_date to end_date, both counted, less the dates of holidays (a range or a date) that fall on them; negative when end_date comes first.", "NETWORKDAYS(DATE(2024,3,1),DATE(2024,3,31),DATE(2024,3,29))", "20"},
        {"NOW", 0, 0, Now, "", "The serial number of the current date and time.", "NOW()>=TODAY()", "TRUE"},
        {"SECOND", 1, 1, Second, "serial_number", "The second of a time, 0 to 59.", "SECOND(TIME(13,45,30))", "30"},
        {"TIME", 3, 3, Time, "hour, minute, second", "The time as a fraction of a day; more than 24 hours wraps round.", "TIME(18,0,0)", "0.75"},
        {"TIMEVALUE", 1, 1, TimeValue, "time_text", "The time a text shows, such as \"13:45\" or \"1:45 PM\", as a fraction of a day; #VALUE! when it shows none.", "TIMEVALUE(\"6:00 PM\")", "0.75"},
        {"TODAY", 0, 0, Today, "", "The serial number of the current date.", "YEAR(TODAY())>=2024", "TRUE"},
        {"WEEKDAY", 1, 2, Weekday, "serial_number, type", "The day of the week of a date: type 1 or left out Sunday 1 to Saturday 7, 2 Monday 1 to Sunday 7, 3 Monday 0 to Sunday 6.", "WEEKDAY(DATE(2024,3,15))", "6"},
        {"WORKDAY", 2, 3, WorkDay, "start_date, days, holidays", "The working day (Monday to Friday, the dates of holidays left out) that many working days after start_date (before it when negative).", "TEXT(WORKDAY(\"2024-03-15\",1),\"yyyy-mm-dd\")", "2024-03-18"},
        {"YEAR", 1, 1, Year, "serial_number", "The year of a date.", "YEAR(DATE(2024,3,15))", "2024"},
    };
    // clang-format on
    return table;
}

} // namespace kel::sheet
