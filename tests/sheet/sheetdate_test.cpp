#include "sheet/sheetdate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "sheet/sheetcsv.h"
#include "sheet/typedentry.h"
#include "sheet/worksheet.h"

namespace kel::sheet {
namespace {

// Serials as spreadsheets give them for =DATE(y,m,d) and WEEKDAY.
struct DateCase {
    long y, m, d;
    double serial;
    int weekday;
};

TEST(SheetDate, SerialsOfCalendarDaysAndBack)
{
    const DateCase cases[] = {
        {1900, 1, 1, 1, 1},        {1900, 2, 28, 59, 3},      {1900, 2, 29, 60, 4},
        {1900, 3, 1, 61, 5},       {1970, 1, 1, 25569, 5},    {2000, 2, 29, 36585, 3},
        {2024, 3, 15, 45366, 6},   {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        ASSERT_EQ(SerialFromDate(c.y, c.m, c.d), c.serial);
        auto back = DateFromSerial(c.serial);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->year, c.y);
        EXPECT_EQ(back->month, c.m);
        EXPECT_EQ(back->day, c.d);
        EXPECT_EQ(back->weekday, c.weekday);
    }
}

TEST(SheetDate, OutOfRangeMonthsAndDaysCarryOver)
{
    EXPECT_EQ(SerialFromDate(2023, 14, 1), SerialFromDate(2024, 2, 1));
    EXPECT_EQ(SerialFromDate(2024, 0, 1), SerialFromDate(2023, 12, 1));
    EXPECT_EQ(SerialFromDate(2024, -11, 1), SerialFromDate(2023, 1, 1));
    EXPECT_EQ(SerialFromDate(2024, 3, 0), SerialFromDate(2024, 2, 29));
    EXPECT_EQ(SerialFromDate(2024, 1, 366), SerialFromDate(2024, 12, 31));
    EXPECT_EQ(SerialFromDate(1900, 1, 0), 0.0);
    EXPECT_EQ(SerialFromDate(1900, 3, 0), 60.0);
    EXPECT_EQ(SerialFromDate(1900, 2, 30), 61.0);
    EXPECT_FALSE(SerialFromDate(1900, 1, -1));
    EXPECT_FALSE(SerialFromDate(10000, 1, 1));
}

TEST(SheetDate, TimeOfDayAndLimits)
{
    auto t = DateFromSerial(45366.5734375); // 13:45:45
    ASSERT_TRUE(t);
    EXPECT_EQ(t->hour, 13);
    EXPECT_EQ(t->minute, 45);
    EXPECT_EQ(t->second, 45);
    auto zero = DateFromSerial(0.25);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->day, 0);
    EXPECT_EQ(zero->hour, 6);
    EXPECT_FALSE(DateFromSerial(-1));
    EXPECT_FALSE(DateFromSerial(2958466));
}

// A calendar day as the plain count of days from 1 January 1904, and its weekday (1 Sunday .. 7
// Saturday), from the standard library's calendar.
struct CivilDay {
    int y, m, d;
    long from1904() const
    {
        using namespace std::chrono;
        return (sys_days{year{y} / m / d} - sys_days{year{1904} / 1 / 1}).count();
    }
    int weekday() const
    {
        using namespace std::chrono;
        return static_cast<int>(std::chrono::weekday{sys_days{year{y} / m / d}}.c_encoding()) + 1;
    }
    std::string iso() const
    {
        char b[16];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
        return b;
    }
};

// Generated days from 31 December 1899 to 31 December 9999, every day of 1899 to 1904 among them.
std::vector<CivilDay> GeneratedDays(unsigned seed, int count)
{
    using namespace std::chrono;
    std::vector<CivilDay> out;
    const sys_days first{year{1899} / 12 / 31}, last{year{9999} / 12 / 31};
    for (sys_days d = first; d < sys_days{year{1904} / 3 / 1}; d += days{1}) {
        const year_month_day ymd{d};
        out.push_back({int(ymd.year()), static_cast<int>(unsigned(ymd.month())), static_cast<int>(unsigned(ymd.day()))});
    }
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<long> any(0, (last - first).count());
    for (int i = 0; i < count; ++i) {
        const year_month_day ymd{first + days{any(rng)}};
        out.push_back({int(ymd.year()), static_cast<int>(unsigned(ymd.month())), static_cast<int>(unsigned(ymd.day()))});
    }
    return out;
}

// Property, on generated days: the count from 1904 is a plain count of days from 1 January 1904,
// back and on (without the 29 February 1900 the count from 1900 keeps), with each day's true
// weekday; the count from 1900 and the count from 1904 name the same day through Serial1900 and
// OwnSerial, and the time of day goes with it.
TEST(SheetDate, TheCountFrom1904IsAPlainCountOfDays)
{
    for (const CivilDay& c : GeneratedDays(1904, 4000)) {
        SCOPED_TRACE(c.iso());
        const std::optional<double> own = SerialFromDate(c.y, c.m, c.d, true);
        ASSERT_TRUE(own);
        EXPECT_EQ(*own, static_cast<double>(c.from1904()));
        const std::optional<SheetDate> back = DateFromSerial(*own + 0.75, true);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::make_tuple(back->year, back->month, back->day, back->hour), std::make_tuple(c.y, c.m, c.d, 18));
        EXPECT_EQ(back->weekday, c.weekday());
        const std::optional<double> from1900 = SerialFromDate(c.y, c.m, c.d);
        ASSERT_TRUE(from1900);
        EXPECT_EQ(Serial1900(*own + 0.75, true), *from1900 + 0.75);
        EXPECT_EQ(OwnSerial(*from1900 + 0.75, true), *own + 0.75);
        EXPECT_EQ(Serial1900(*from1900, false), *from1900);
    }
    // The 29 February 1900 of the count from 1900 is 1 March there; month ends carry by it.
    EXPECT_EQ(OwnSerial(60, true), -1401.0);
    EXPECT_EQ(SerialFromDate(1900, 2, 29, true), -1401.0);
    EXPECT_EQ(SerialFromDate(1900, 3, 0, true), -1402.0);
    EXPECT_FALSE(SerialFromDate(1899, 12, 30, true));
    EXPECT_FALSE(DateFromSerial(-1462, true));
    EXPECT_FALSE(DateFromSerial(kMaxSerialDate - 1461, true));
    EXPECT_TRUE(DateFromSerial(kMaxSerialDate - 1462, true));
}

// A workbook counting its days from 1904: every path from a text or a serial to a day counts from
// its day 0, 1 January 1904. The figures are LibreOffice's on the same formulas in a workbook
// counting from 1904 (Gnumeric gives the same).
TEST(SheetDate, AWorkbookCountingFrom1904CountsEveryDayFromItsDayZero)
{
    Worksheet ws;
    ws.Dates1904 = true;
    // Date texts in cells, as a file or an apostrophe leaves them, with amounts beside them.
    for (int r = 1; r <= 8; ++r) {
        ws.SetText(r, 7, r <= 3 ? "2024-03-15" : r <= 5 ? "2024-03-16" : "note");
        ws.SetNumber(r, 8, r);
    }
    const struct {
        const char* formula;
        const char* shown;
    } cases[] = {
        {"=COUNTIF(G1:G8,\"2024-03-15\")", "3"},
        {"=COUNTIF(G1:G8,45366)", "0"},
        {"=COUNTIF(G1:G8,DATE(2024,3,15))", "3"}, // a text that reads as the number is that number
        {"=COUNTIFS(G1:G8,\"2024-03-15\",H1:H8,\">1\")", "2"},
        {"=SUMIF(G1:G8,\"2024-03-16\",H1:H8)", "9"},
        {"=TEXT(\"1903-12-31\",\"yyyy-mm-dd\")", "1903-12-31"},
        {"=TEXT(\"2024-03-15\",\"yyyy-mm-dd\")", "2024-03-15"},
        {"=DATE(1900,1,31)", "-1430"},
        {"=DATE(1900,2,28)", "-1402"},
        {"=DATE(1900,2,29)", "-1401"},
        {"=DATE(1900,3,1)", "-1401"},
        {"=DATE(1904,1,1)", "0"},
        {"=DATE(2024,3,15)", "43904"},
        {"=EOMONTH(DATE(1900,2,10),0)", "-1402"},
        {"=WEEKDAY(0)", "6"},
        {"=WEEKDAY(-1430)", "4"},
        {"=YEAR(-1430)", "1900"},
        {"=YEAR(-1461)", "1899"},
        {"=TEXT(-1430,\"yyyy-mm-dd\")", "1900-01-31"},
        {"=TEXT(0,\"yyyy-mm-dd hh:mm\")", "1904-01-01 00:00"},
        {"=DATEVALUE(\"1903-12-31\")", "-1"},
        {"=DATEVALUE(\"2024-03-15\")", "43904"},
    };
    int row = 1;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.formula);
        ws.SetEntry(row, 1, k.formula);
        EXPECT_EQ(ws.Text(row, 1), k.shown);
        ++row;
    }
}

// Property, on generated days, in a workbook counting from 1904: DATE gives the plain count from
// 1 January 1904; YEAR, MONTH, DAY, WEEKDAY and TEXT give the day back; a date typed, a date text
// read by an operator, DATEVALUE and a COUNTIF criterion give the same count from day 0 on, and a
// date before day 0 typed stays the text typed (DATEVALUE still names its day); CSV writes the
// day it is.
TEST(SheetDate, EveryPathFromATextOrASerialCountsFromTheWorkbooksDayZero)
{
    for (const CivilDay& c : GeneratedDays(19040, 300)) {
        if (c.y < 1900)
            continue; // DATE reads years before 1900 as counted from 1900
        const std::string iso = c.iso();
        SCOPED_TRACE(iso);
        Worksheet ws;
        ws.Dates1904 = true;
        const std::string date = "DATE(" + std::to_string(c.y) + "," + std::to_string(c.m) + "," + std::to_string(c.d) + ")";
        ws.SetEntry(1, 1, "=" + date);
        ASSERT_EQ(ws.ValueAt(1, 1).kind, Value::Number);
        EXPECT_EQ(ws.ValueAt(1, 1).number, static_cast<double>(c.from1904()));
        ws.SetEntry(1, 2, "=YEAR(A1)*10000+MONTH(A1)*100+DAY(A1)");
        EXPECT_EQ(ws.ValueAt(1, 2).number, c.y * 10000 + c.m * 100 + c.d);
        ws.SetEntry(1, 3, "=WEEKDAY(A1)");
        EXPECT_EQ(ws.ValueAt(1, 3).number, c.weekday());
        ws.SetEntry(1, 4, "=TEXT(A1,\"yyyy-mm-dd\")");
        EXPECT_EQ(ws.Text(1, 4), iso);
        ws.SetEntry(1, 5, "=DATEVALUE(\"" + iso + "\")");
        EXPECT_EQ(ws.ValueAt(1, 5).number, static_cast<double>(c.from1904()));
        ws.SetEntry(2, 1, iso);
        ws.SetText(3, 1, iso);
        ws.SetEntry(2, 2, "=COUNTIF(A1:A3,\"" + iso + "\")");
        ws.SetEntry(2, 3, "=\"" + iso + "\"+0");
        ws.SetEntry(2, 4, "=TEXT(\"" + iso + "\",\"yyyymmdd\")");
        if (c.from1904() >= 0) {
            EXPECT_EQ(ws.ValueAt(2, 1).kind, Value::Number);
            EXPECT_EQ(ws.ValueAt(2, 1).number, static_cast<double>(c.from1904()));
            EXPECT_EQ(ws.Text(2, 2), "3");
            EXPECT_EQ(ws.ValueAt(2, 3).number, static_cast<double>(c.from1904()));
            EXPECT_EQ(ws.Text(2, 4), iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2));
            // The entry of a day shown as a date names that day and its time (1 January 1904 too,
            // day 0), and reads back as them.
            ws.SetNumber(4, 1, c.from1904() + 0.5);
            ws.ChangeFormat({4, 1, 4, 1}, [](CellFormat& f) { f.numberFormat = "yyyy-mm-dd"; });
            const std::optional<TypedNumber> back = ReadTypedNumber(ws.Entry(4, 1), true);
            ASSERT_TRUE(back) << ws.Entry(4, 1);
            EXPECT_EQ(back->value, c.from1904() + 0.5) << ws.Entry(4, 1);
            EXPECT_NE(back->code.find('y'), std::string::npos) << ws.Entry(4, 1);
        } else {
            // Before day 0 typing keeps the text, and a formula reads it as that text.
            EXPECT_EQ(ws.ValueAt(2, 1).kind, Value::Text);
            EXPECT_EQ(ws.Text(2, 2), "2");
            EXPECT_EQ(ws.Text(2, 3), "#VALUE!");
            EXPECT_EQ(ws.Text(2, 4), iso);
        }
        // A time typed alone stays a time.
        ws.SetEntry(4, 2, "13:45");
        EXPECT_EQ(ws.Entry(4, 2), "13:45:00");
        // Saved as CSV, the day shown as a date is written as the day it is.
        ws.ChangeFormat({1, 1, 1, 1}, [](CellFormat& f) { f.numberFormat = "yyyy-mm-dd"; });
        const std::string csv = CsvText(ws);
        EXPECT_EQ(csv.substr(0, csv.find(',')), iso);
    }
}

} // namespace
} // namespace kel::sheet
