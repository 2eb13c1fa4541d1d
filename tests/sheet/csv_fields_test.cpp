// CSV fields: every figure and ISO date other programs write is read as the number it is, labels
// stay texts, and each value is written in a field that gives it back: numbers in full, dates and
// times as ISO dates with their time, texts that would read as something else as ="...".
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "sheet/numformat.h"
#include "sheet/sheetcsv.h"
#include "sheet/sheetdate.h"

namespace kel::sheet {
namespace {

// The same number to the last bit (so -0 is not 0).
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The spellings of figures other programs write, each read as the number it spells.
TEST(CsvFields, FiguresOtherProgramsWriteAreNumbers)
{
    const struct {
        const char* field;
        double value;
    } cases[] = {
        {"0.3333333333333333", 0.3333333333333333},
        {"0.30000000000000004", 0.30000000000000004},
        {"1", 1},
        {" 2", 2},
        {" 3 ", 3},
        {"+5", 5},
        {"5.", 5},
        {"-5.", -5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"+.5", 0.5},
        {"1e5", 1e5},
        {"1E+20", 1e20},
        {"1.5e-7", 1.5e-7},
        {"1.e5", 1e5},
        {"1E-05", 1e-5},
        {"-0", -0.0},
        {"0", 0},
        {"0.0", 0},
        {"0.5", 0.5},
        {"12345678901234567", 12345678901234567.0},
        {"12345678901234567000", 12345678901234567000.0},
        {"0.00012345678901234567", 0.00012345678901234567},
        {"1,234,567", 1234567},
        {"1,234", 1234},
        {"1,234.5", 1234.5},
        {"-1,234.5", -1234.5},
        {" -5 ", -5},
        {"1,000,000.25", 1000000.25},
        {"12,345,678,901,234,567", 12345678901234567.0},
        {"1,234e5", 123400000},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"2.2250738585072014e-308", 2.2250738585072014e-308},
        {"4.9E-324", 4.9e-324},
        // More digits than a double holds, as Gnumeric and NumPy write figures: the nearest number.
        {"0.0049999999999999999999", 0.005},
        {"3.3333333330000000001", 3.333333333},
        {"1.000000000000000056e-01", 0.1},
        {"0.1234567890123456789", 0.12345678901234568},
        {"123456789012345678901234.5", 1.2345678901234568e23},
        {"123456789012345678901e0", 1.2345678901234568e20},
        {"-2.50000000000000000000000001E3", -2500},
        {"12,345,678,901,234,567,890.5", 12345678901234567890.5},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        const CsvValue v = ReadCsvField(k.field);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(v.value.number, k.value)) << v.value.number;
        EXPECT_EQ(v.format, "");
    }
    // The line of an issue: every field a figure, so the sum counts them all.
    Worksheet ws;
    ReadCsvText(ws, "0.3333333333333333,0.30000000000000004,1, 2, 3,+5,5.\r\n");
    ws.SetEntry(2, 1, "=SUM(A1:G1)");
    EXPECT_EQ(ws.ValueAt(2, 1).number, 0.3333333333333333 + 0.30000000000000004 + 1 + 2 + 3 + 5 + 5);
}

// ISO dates and date-times are dates (to the second and below); 1899-12-30, the day other
// programs count from, gives a time of day alone.
TEST(CsvFields, IsoDatesAreDates)
{
    const double day = 45366; // 2024-03-15
    const struct {
        const char* field;
        double serial;
        const char* format;
    } cases[] = {
        {"2024-03-15", day, "yyyy-mm-dd"},
        {" 2024-03-15 ", day, "yyyy-mm-dd"},
        {"2024-03-15 13:45", day + (13 * 3600 + 45 * 60) / 86400.0, "yyyy-mm-dd hh:mm"},
        {"2024-03-15 13:45:10", day + (13 * 3600 + 45 * 60 + 10) / 86400.0, "yyyy-mm-dd hh:mm:ss"},
        {"2024-03-15T13:45:10", day + (13 * 3600 + 45 * 60 + 10) / 86400.0, "yyyy-mm-dd hh:mm:ss"},
        {"2024-03-15T18:00:00", day + 0.75, "yyyy-mm-dd hh:mm:ss"},
        {"2024-03-15T13:45:10.5", day + (13 * 3600 + 45 * 60 + 10.5) / 86400.0, "yyyy-mm-dd hh:mm:ss.0"},
        {"1900-01-01", 1, "yyyy-mm-dd"},
        {"1900-02-28", 59, "yyyy-mm-dd"},
        {"1900-03-01", 61, "yyyy-mm-dd"},
        {"9999-12-31", kMaxSerialDate, "yyyy-mm-dd"},
        {"1899-12-30", 0, "yyyy-mm-dd"},
        {"1899-12-30T12:00:01", (12 * 3600 + 1) / 86400.0, "h:mm:ss"},
        {"1899-12-30 06:00", 0.25, "h:mm"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        const CsvValue v = ReadCsvField(k.field);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_NEAR(v.value.number, k.serial, 1e-9);
        EXPECT_EQ(v.format, k.format);
        EXPECT_TRUE(IsDateFormat(v.format));
    }
}

// Labels, amounts, percentages and numbers with leading zeros stay the texts they are, and so
// does anything else that is no figure or ISO date; ="..." is the text inside it.
TEST(CsvFields, LabelsStayTexts)
{
    const struct {
        const char* field;
        const char* text;
    } cases[] = {
        {"3/2", "3/2"},
        {"6/5", "6/5"},
        {"Mar 15", "Mar 15"},
        {"1-2", "1-2"},
        {"007", "007"},
        {"00.5", "00.5"},
        {"-007", "-007"},
        {"0,123", "0,123"},
        {"12.5%", "12.5%"},
        {"$5", "$5"},
        {"(5)", "(5)"},
        {"5-", "5-"},
        {"1 1/2", "1 1/2"},
        {"1 000", "1 000"},
        {"1,23", "1,23"},
        {"12,34,567", "12,34,567"},
        {"1,0000", "1,0000"},
        {",5", ",5"},
        {"1,", "1,"},
        {"123456789012345678", "123456789012345678"},
        {"1e400", "1e400"},
        {"1e", "1e"},
        {".", "."},
        {"-", "-"},
        {"+-5", "+-5"},
        {"- 5", "- 5"},
        {"\t7\t", "\t7\t"},
        {"inf", "inf"},
        {"nan", "nan"},
        {"0x10", "0x10"},
        {"13:45", "13:45"},
        {"1:45 PM", "1:45 PM"},
        {"15/03/2024", "15/03/2024"},
        {"3/15/2024", "3/15/2024"},
        {"2024-3-5", "2024-3-5"},
        {"2024-02-30", "2024-02-30"},
        {"1899-12-31", "1899-12-31"},
        {"10000-01-01", "10000-01-01"},
        {"2024-03-15T24:00:00", "2024-03-15T24:00:00"},
        {"2024-03-15T13:45:1", "2024-03-15T13:45:1"},
        {"2024-03-15T13:45:10.", "2024-03-15T13:45:10."},
        {"2024-03-15T13:45:10Z", "2024-03-15T13:45:10Z"},
        {"=A1+1", "=A1+1"},
        {"'12", "'12"},
        {"#N/A", "#N/A"},
        {"=\"12\"", "12"},
        {"=\"say \"\"hi\"\"\"", "say \"hi\""},
        {"=\"a\"b\"", "=\"a\"b\""},
        {"=\"", "=\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        const CsvValue v = ReadCsvField(k.field);
        EXPECT_EQ(v.value.kind, Value::Text);
        EXPECT_EQ(v.value.text, k.text);
    }
    for (const char* word : {"TRUE", "true", "False"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(ReadCsvField(word).value.kind, Value::Logical);
    }
}

// Figures spelt every way point by point, generated: each is read as the number it spells, to
// the last digit; ISO dates and times likewise.
TEST(CsvFields, GeneratedSpellingsAreReadToTheLastDigit)
{
    std::mt19937_64 rng(115);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    for (int i = 0; i < 800; ++i) {
        // A number of up to 17 significant digits at any scale.
        const int digits = 1 + pick(17);
        std::string mant;
        for (int d = 0; d < digits; ++d)
            mant += static_cast<char>('0' + (d == 0 ? 1 + pick(9) : pick(10)));
        const int point = pick(digits + 1); // digits before the decimal point
        const int exp = pick(4) == 0 ? pick(60) - 30 : 0;
        std::string whole = mant.substr(0, static_cast<size_t>(point)), frac = mant.substr(static_cast<size_t>(point));
        const bool negative = pick(2) == 0;
        // The canonical spelling gives the number expected.
        const std::string canonical = (negative ? "-" : "") + (whole.empty() ? "0" : whole) + "." + (frac.empty() ? "0" : frac) + "e" + std::to_string(exp);
        double expected = 0;
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), expected);
        // A spelling other programs write: sign, groups of thousands, decimal point at either
        // end, exponent, blanks around.
        std::string w = whole;
        if (pick(3) == 0 && exp == 0 && !w.empty())
            for (int k = static_cast<int>(w.size()) - 3; k > 0; k -= 3)
                w.insert(static_cast<size_t>(k), ",");
        if (w.empty() && pick(2) == 0)
            w = "0";
        std::string field = negative ? "-" : (pick(3) == 0 ? "+" : "");
        field += w;
        if (!frac.empty() || pick(3) == 0)
            field += "." + frac;
        if (whole.empty() && frac.empty())
            field += "0";
        if (exp != 0 || pick(8) == 0)
            field += std::string(pick(2) ? "e" : "E") + (exp >= 0 && pick(2) ? "+" : "") + std::to_string(exp);
        field = std::string(static_cast<size_t>(pick(2)), ' ') + field + std::string(static_cast<size_t>(pick(2)), ' ');
        SCOPED_TRACE(field);
        const CsvValue v = ReadCsvField(field);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(v.value.number, expected)) << v.value.number << " for " << expected;
    }
    for (int i = 0; i < 300; ++i) {
        const double day = 1 + pick(static_cast<int>(kMaxSerialDate));
        const int secs = pick(86400);
        const std::optional<SheetDate> d = DateFromSerial(day);
        ASSERT_TRUE(d);
        char text[40];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", d->year, d->month, d->day, pick(2) ? 'T' : ' ', secs / 3600,
                      secs / 60 % 60, secs % 60);
        SCOPED_TRACE(text);
        const CsvValue v = ReadCsvField(text);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_EQ(v.value.number, day + secs / 86400.0);
        EXPECT_TRUE(IsDateFormat(v.format));
    }
}

// What each kind of cell is written as: the full figure, whatever the cell shows; a date or a time
// as an ISO date with its time; a text as it is unless it would read back, here or in another
// spreadsheet, as something else.
TEST(CsvFields, EachValueIsWrittenInFull)
{
    const struct {
        Value value;
        bool date;
        const char* field;
    } cases[] = {
        {Value::Num(0.125), false, "0.125"},                       // shown "13%"
        {Value::Num(-0.0046), false, "-0.0046"},                   // shown "0%"
        {Value::Num(0.1 + 0.2), false, "0.30000000000000004"},
        {Value::Num(1.0 / 3), false, "0.3333333333333333"},
        {Value::Num(1234567.5), false, "1234567.5"},
        {Value::Num(1e20), false, "1E+20"},
        {Value::Num(-1.5e-7), false, "-1.5E-07"},
        {Value::Num(-0.0), false, "-0"},
        {Value::Num(45366.75), true, "2024-03-15 18:00:00"},       // shown 3/15/2024
        {Value::Num(45366), true, "2024-03-15"},
        {Value::Num((12 * 3600 + 1) / 86400.0), true, "1899-12-30 12:00:01"}, // shown 12:00
        {Value::Num(0), true, "1899-12-30"},
        {Value::Num(60), true, "1900-02-29"},
        {Value::Num(-5), true, "-5"},                              // no date: shown as marks
        {Value::Num(kMaxSerialDate + 1), true, "2958466"},
        {Value::Bool(true), false, "TRUE"},
        {Value::Bool(false), false, "FALSE"},
        {Value::Err("#DIV/0!"), false, "#DIV/0!"},
        {Value::Str("label"), false, "label"},
        {Value::Str("3/2"), false, "=\"3/2\""},
        {Value::Str("007"), false, "=\"007\""},
        {Value::Str("#N/A"), false, "=\"#N/A\""},
        {Value::Str("1,5"), false, "1,5"}, // a decimal-comma locale's figure, as its file had it
        {Value::Str("Seat 7"), false, "Seat 7"},
        {Value::Str("12"), false, "=\"12\""},
        {Value::Str(" 12"), false, "=\" 12\""},
        {Value::Str("1,234"), false, "=\"1,234\""},
        {Value::Str("2024-03-15"), false, "=\"2024-03-15\""},
        {Value::Str("TRUE"), false, "=\"TRUE\""},
        {Value::Str("=\"x\""), false, "=\"=\"\"x\"\"\""},
        {Value::Str("=A1"), false, "=\"=A1\""},
        {Value::Str("say \"hi\""), false, "say \"hi\""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        EXPECT_EQ(CsvFieldOf(k.value, k.date), k.field);
        // Read back, the same value.
        const CsvValue back = ReadCsvField(k.field);
        if (k.value.kind == Value::Error)
            continue; // an error value comes back as its text, as other programs read it
        EXPECT_EQ(back.value.kind, k.value.kind);
        EXPECT_TRUE(SameBits(back.value.number, k.value.number));
        EXPECT_EQ(back.value.text, k.value.text);
    }
}

// Every date and time a cell may hold, to its last digit, is written as an ISO date that gives it
// back exactly: the generated serials are whole days, whole seconds and arbitrary fractions.
TEST(CsvFields, GeneratedDatesAndTimesComeBackExactly)
{
    std::mt19937_64 rng(1150);
    std::uniform_real_distribution<double> any(0, kMaxSerialDate + 1);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1500; ++i) {
        double v = 0;
        switch (i % 5) {
        case 0: v = std::floor(any(rng)); break;
        case 1: v = std::floor(any(rng)) + std::floor(unit(rng) * 86400) / 86400.0; break;
        case 2: v = any(rng); break;
        case 3: v = unit(rng); break;                                   // a time of day alone
        default: v = 45000 + unit(rng) * 2000; break;                   // around now
        }
        const std::string field = CsvFieldOf(Value::Num(v), true);
        SCOPED_TRACE(field);
        ASSERT_NE(field.find('-'), std::string::npos) << "not written as a date";
        const CsvValue back = ReadCsvField(field);
        ASSERT_EQ(back.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(back.value.number, v)) << back.value.number << " for " << v;
        EXPECT_TRUE(IsDateFormat(back.format));
    }
}

// Property, on generated times of day (whole seconds, fractions of a second and arbitrary ones)
// in a cell that shows a time alone: written as the time "hh:mm:ss", which reads back as the same
// number to the last bit, as a time; from a day on, as a date and time.
TEST(CsvFields, GeneratedTimesShownAloneAreWrittenAsTimes)
{
    std::mt19937_64 rng(1345);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1500; ++i) {
        const double v = i % 3 == 0 ? std::floor(unit(rng) * 86400) / 86400 : i % 3 == 1 ? std::floor(unit(rng) * 864000) / 864000 : unit(rng);
        const std::string field = CsvFieldOf(Value::Num(v), true, false, true);
        SCOPED_TRACE(field);
        ASSERT_EQ(field.find('-'), std::string::npos) << "not written as a time";
        ASSERT_EQ(field.size() >= 8 ? field[2] : ' ', ':');
        const CsvValue back = ReadCsvField(field);
        ASSERT_EQ(back.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(back.value.number, v)) << back.value.number << " for " << v;
        EXPECT_TRUE(IsTimeFormat(back.format)) << back.format;
    }
    EXPECT_EQ(CsvFieldOf(Value::Num((13 * 60 + 45) / 1440.0), true, false, true), "13:45:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(5.5 / 24), true, false, true), "05:30:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(0), true, false, true), "00:00:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(1.5), true, false, true), "1900-01-01 12:00:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(-0.25), true, false, true), "-0.25");
}

// Every double a cell may hold is written as a figure that reads back to the last bit, in at most
// 17 significant digits.
TEST(CsvFields, GeneratedNumbersComeBackToTheLastBit)
{
    std::mt19937_64 rng(11500);
    for (int i = 0; i < 3000; ++i) {
        double v = 0;
        do {
            const uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
        } while (!std::isfinite(v));
        const std::string field = CsvFieldOf(Value::Num(v), false);
        SCOPED_TRACE(field);
        const CsvValue back = ReadCsvField(field);
        ASSERT_EQ(back.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(back.value.number, v));
    }
}

} // namespace
// Dates written year first with slashes and times with their seconds, as Gnumeric writes them,
// are dates and times; from 24 hours on a time is a span of hours. Other spellings stay texts.
TEST(CsvFields, SlashedDatesAndTimesWithSecondsAreDatesAndTimes)
{
    const double day = 46373; // 2026-12-17
    const struct {
        const char* field;
        double serial;
        const char* format;
    } cases[] = {
        {"2026/12/17", day, "yyyy/mm/dd"},
        {" 2026/12/17 ", day, "yyyy/mm/dd"},
        {"2026/12/17 13:45:00", day + (13 * 3600 + 45 * 60) / 86400.0, "yyyy/mm/dd hh:mm:ss"},
        {"2026/12/17 13:45", day + (13 * 3600 + 45 * 60) / 86400.0, "yyyy/mm/dd hh:mm"},
        {"13:45:00", (13 * 3600 + 45 * 60) / 86400.0, "h:mm:ss"},
        {"9:05:30", (9 * 3600 + 5 * 60 + 30) / 86400.0, "h:mm:ss"},
        {"09:05:30.25", (9 * 3600 + 5 * 60 + 30.25) / 86400.0, "h:mm:ss.00"},
        {"0:00:00", 0, "h:mm:ss"},
        {"23:59:59", (86400 - 1) / 86400.0, "h:mm:ss"},
        {"24:00:00", 1, "[h]:mm:ss"},
        {"36:00:00", 1.5, "[h]:mm:ss"},
        {"100:00:00.5", (100 * 3600 + 0.5) / 86400.0, "[h]:mm:ss.0"},
        // The 12-hour clock, as LibreOffice writes a time.
        {"12:30:00 PM", (12 * 3600 + 30 * 60) / 86400.0, "h:mm:ss AM/PM"},
        {"12:30:00 AM", 30 * 60 / 86400.0, "h:mm:ss AM/PM"},
        {"01:05:09 pm", (13 * 3600 + 5 * 60 + 9) / 86400.0, "h:mm:ss AM/PM"},
        {"9:05:30.5AM", (9 * 3600 + 5 * 60 + 30.5) / 86400.0, "h:mm:ss.0 AM/PM"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        const CsvValue v = ReadCsvField(k.field);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_NEAR(v.value.number, k.serial, 1e-12);
        EXPECT_EQ(v.format, k.format);
    }
    for (const char* text : {"2026/13/17", "2026/12/32", "26/12/17", "2026/1/17", "13:60:00", "13:45:60", "13:45", "1:2:3",
                             "13:45:00x", "000:00:00", "12:00:00.", "2026/12/17x", "13:30:00 PM", "0:30:00 AM", "12:30:00 XM",
                             "12:30:00 P", "12:30 PM", "012:30:00 PM"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadCsvField(text).value.kind, Value::Text);
    }
}

// A span of time shown in hours ("[h]:mm") is written in hours, minutes and seconds from a day on
// ("36:00:00", which other programs read as the same 1.5), and reads back to the last bit; a
// shorter one as the time it is, one shown otherwise as a date and time; -0 shown as a date stays
// -0.
TEST(CsvFields, SpansOfADayOrMoreAreWrittenInHours)
{
    EXPECT_EQ(CsvFieldOf(Value::Num(1.5), true, true), "36:00:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(1), true, true), "24:00:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(1.5), true, false), "1900-01-01 12:00:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(0.25), true, true), "06:00:00");
    EXPECT_EQ(CsvFieldOf(Value::Num(-1.5), true, true), "-1.5");
    const CsvValue negZero = ReadCsvField(CsvFieldOf(Value::Num(-0.0), true));
    EXPECT_TRUE(SameBits(negZero.value.number, -0.0));
    std::mt19937_64 rng(1222);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1500; ++i) {
        const double v = i % 3 == 0 ? 1 + std::floor(unit(rng) * 86400 * 500) / 86400 : 1 + unit(rng) * (i % 3 == 1 ? 10 : 100000);
        const std::string field = CsvFieldOf(Value::Num(v), true, true);
        SCOPED_TRACE(field);
        ASSERT_EQ(field.find('-'), std::string::npos) << "not written in hours";
        const CsvValue back = ReadCsvField(field);
        ASSERT_EQ(back.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(back.value.number, v)) << back.value.number << " for " << v;
        EXPECT_TRUE(IsElapsedFormat(back.format));
    }
}

// A field with a decimal point or an exponent is the figure it spells, whatever its number of
// digits; a whole number of more than 17 digits stays a text. Generated spellings of 18 to 40
// significant digits read as the nearest number, as other programs read them; a sheet of them
// sums, counts and is saved as figures.
TEST(CsvFields, FiguresWithMoreDigitsThanADoubleHoldsAreNumbers)
{
    std::mt19937_64 rng(137);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
    for (int i = 0; i < 1000; ++i) {
        const int digits = 18 + pick(23);
        std::string mant;
        for (int d = 0; d < digits; ++d)
            mant += static_cast<char>('0' + (d == 0 || d == digits - 1 ? 1 + pick(9) : pick(10)));
        const int point = pick(digits + 1);
        const bool exponent = pick(3) == 0;
        std::string field = (pick(2) ? "-" : "") + (point ? mant.substr(0, static_cast<size_t>(point)) : std::string("0"));
        if (!exponent || point < digits)
            field += "." + mant.substr(static_cast<size_t>(point));
        if (exponent)
            field += "e" + std::to_string(pick(40) - 20);
        double expected = 0;
        std::from_chars(field.data(), field.data() + field.size(), expected);
        SCOPED_TRACE(field);
        const CsvValue v = ReadCsvField(field);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(v.value.number, expected)) << v.value.number << " for " << expected;
        // A whole number as long stays the text it is (an account or card number).
        EXPECT_EQ(ReadCsvField(mant).value.kind, Value::Text) << mant;
    }

    Worksheet ws;
    ReadCsvText(ws, "12.34\r\n0.0049999999999999999999\r\n3.3333333330000000001\r\n1.000000000000000056e-01\r\n1234567890123456789012\r\n");
    ws.SetEntry(1, 2, "=SUM(A1:A3)");
    ws.SetEntry(2, 2, "=COUNT(A1:A5)");
    ws.SetEntry(3, 2, "=ISNUMBER(A2)");
    EXPECT_DOUBLE_EQ(ws.ValueAt(1, 2).number, 15.678333333);
    EXPECT_EQ(ws.ValueAt(2, 2).number, 4);
    EXPECT_EQ(ws.Text(3, 2), "TRUE");
    EXPECT_EQ(ws.ValueAt(5, 1).kind, Value::Text);
    // Saved, the figures are figures and the long whole number the text it was.
    Worksheet values;
    ReadCsvText(values, "0.0049999999999999999999\r\n3.3333333330000000001\r\n1.000000000000000056e-01\r\n1234567890123456789012\r\n");
    EXPECT_EQ(CsvText(values), "0.005\r\n3.333333333\r\n0.1\r\n\"=\"\"1234567890123456789012\"\"\"\r\n");
}

// Fields of a decimal-comma file (one separated by semicolons): figures with the decimal comma
// and points between thousands, a point that cannot group digits as the decimal point; dates day
// first with points, times without seconds. In a file with another separator each reads as it did.
TEST(CsvFields, DecimalCommaFileFieldsAreFigures)
{
    const struct {
        const char* field;
        double value;
        const char* format;
    } numbers[] = {
        {"25,50", 25.5, ""},
        {"1.250,00", 1250, ""},
        {"-0,5", -0.5, ""},
        {"0,5", 0.5, ""},
        {",5", 0.5, ""},
        {"1.500", 1500, ""},
        {"1.234.567,125", 1234567.125, ""},
        {" 1.234 ", 1234, ""},
        {"1,5E-07", 1.5e-7, ""},
        {"1e5", 1e5, ""},
        {"12", 12, ""},
        {"0,0049999999999999999999", 0.005, ""},
        {"1.5", 1.5, ""},       // no group of three: the decimal point
        {"0.25", 0.25, ""},
        {"0.250", 0.25, ""},    // a group after a lone zero is none
        {"1.2345", 1.2345, ""},
        {"1234.5", 1234.5, ""},
        {"1.000000000000000056e-01", 0.1, ""},
        {"-1,234.57", -1234.57, ""}, // the point cannot group digits: a decimal point file's figure
        {"15.03.2024", 45366, "dd.mm.yyyy"},
        {"1.3.2024", 45352, "dd.mm.yyyy"},
        {"15.03.24", 45366, "dd.mm.yyyy"},
        {"15.03.2024 13:45", 45366 + (13 * 60 + 45) / 1440.0, "dd.mm.yyyy hh:mm"},
        {"15.03.24 13:45:10", 45366 + (13 * 3600 + 45 * 60 + 10) / 86400.0, "dd.mm.yyyy hh:mm:ss"},
        {"13:45", (13 * 60 + 45) / 1440.0, "h:mm"},
        {"09:05", (9 * 60 + 5) / 1440.0, "h:mm"},
        {"13:45:00", (13 * 60 + 45) / 1440.0, "h:mm:ss"},
        {"2024-03-15", 45366, "yyyy-mm-dd"},
    };
    for (const auto& k : numbers) {
        SCOPED_TRACE(k.field);
        const CsvValue v = ReadCsvField(k.field, true);
        ASSERT_EQ(v.value.kind, Value::Number);
        EXPECT_NEAR(v.value.number, k.value, 1e-12 * std::max(1.0, std::fabs(k.value)));
        EXPECT_EQ(v.format, k.format);
    }
    for (const char* text : {"1,234,567", "1,2.5", "1.25,5", "12.34.56", "007", "007,5", "0.250,5", "12,5%", "1.2.3", "31.02.2024",
                             "15.03.2024x", "15.03.2024 25:00", "25:00", "1:2", "13:45 PM", "1.234.567.890.123.456.789", "WAHR"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadCsvField(text, true).value.kind, Value::Text);
    }
    // Another separator's file reads them as it did: the comma groups thousands, and day-first
    // dates and times without seconds stay texts.
    const struct {
        const char* field;
        Value value;
    } others[] = {
        {"25,50", Value::Str("25,50")},        {"1.250,00", Value::Str("1.250,00")}, {"1,234", Value::Num(1234)},
        {"1.500", Value::Num(1.5)},            {"15.03.2024", Value::Str("15.03.2024")}, {"13:45", Value::Str("13:45")},
        {"15.03.24 13:45", Value::Str("15.03.24 13:45")},
    };
    for (const auto& k : others) {
        SCOPED_TRACE(k.field);
        const CsvValue v = ReadCsvField(k.field);
        EXPECT_EQ(v.value.kind, k.value.kind);
        EXPECT_EQ(v.value.number, k.value.number);
        EXPECT_EQ(v.value.text, k.value.text);
    }
}

// A decimal-comma file is written as it is read: figures with the decimal comma, a date shown day
// first with points as such a date, a time shown without seconds without them where it has none;
// texts it would read as something else as ="...". Every field reads back as the value written;
// generated numbers to the last bit.
TEST(CsvFields, DecimalCommaFileIsWrittenAsItIsRead)
{
    const double day = 45366, quarterTo2 = (13 * 60 + 45) / 1440.0, tenPast = (13 * 3600 + 45 * 60 + 10) / 86400.0;
    const struct {
        Value value;
        const char* format;
        const char* field;
    } cases[] = {
        {Value::Num(25.5), "", "25,5"},
        {Value::Num(1250), "#,##0.00", "1250"},
        {Value::Num(-0.5), "", "-0,5"},
        {Value::Num(-1.5e-7), "", "-1,5E-07"},
        {Value::Num(1e20), "", "1E+20"},
        {Value::Num(0.1 + 0.2), "", "0,30000000000000004"},
        {Value::Num(day), "dd.mm.yyyy", "15.03.2024"},
        {Value::Num(day + quarterTo2), "dd.mm.yyyy hh:mm", "15.03.2024 13:45"},
        {Value::Num(day + tenPast), "dd.mm.yyyy hh:mm", "15.03.2024 13:45:10"},
        {Value::Num(day + quarterTo2), "dd.mm.yyyy hh:mm:ss", "15.03.2024 13:45:00"},
        {Value::Num(day + quarterTo2), "dd.mm.yyyy", "15.03.2024 13:45:00"},
        {Value::Num(day), "yyyy-mm-dd", "2024-03-15"},
        {Value::Num(day + quarterTo2), "yyyy-mm-dd hh:mm", "2024-03-15 13:45"},
        {Value::Num(quarterTo2), "h:mm", "13:45"},
        {Value::Num(quarterTo2), "h:mm:ss", "13:45:00"},
        {Value::Num(tenPast), "h:mm", "13:45:10"},
        {Value::Num(1.5), "[h]:mm", "36:00:00"},
        {Value::Str("1,5"), "", "=\"1,5\""},
        {Value::Str("1.500"), "", "=\"1.500\""},
        {Value::Str("15.03.2024"), "", "=\"15.03.2024\""},
        {Value::Str("13:45"), "", "=\"13:45\""},
        {Value::Str("12,5%"), "", "12,5%"},
        {Value::Str("Anna"), "", "Anna"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.field);
        const bool number = k.value.kind == Value::Number;
        const bool date = number && IsDateFormat(k.format), elapsed = number && IsElapsedFormat(k.format);
        const bool time = number && IsTimeFormat(k.format);
        EXPECT_EQ(CsvFieldOf(k.value, date, elapsed, time, true, k.format), k.field);
        const CsvValue back = ReadCsvField(k.field, true);
        EXPECT_EQ(back.value.kind, k.value.kind);
        EXPECT_TRUE(SameBits(back.value.number, k.value.number)) << back.value.number;
        EXPECT_EQ(back.value.text, k.value.text);
    }
    std::mt19937_64 rng(1370);
    for (int i = 0; i < 3000; ++i) {
        double v = 0;
        do {
            const uint64_t bits = rng();
            std::memcpy(&v, &bits, sizeof v);
        } while (!std::isfinite(v));
        const std::string field = CsvFieldOf(Value::Num(v), false, false, false, true);
        SCOPED_TRACE(field);
        ASSERT_EQ(field.find('.'), std::string::npos);
        const CsvValue back = ReadCsvField(field, true);
        ASSERT_EQ(back.value.kind, Value::Number);
        EXPECT_TRUE(SameBits(back.value.number, v));
    }
}

} // namespace kel::sheet
