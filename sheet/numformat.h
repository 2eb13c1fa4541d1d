#pragma once
// Spreadsheet number formats: the codes a workbook cell carries ("#,##0.00", "0.0%", "yyyy-mm-dd",
// "[h]:mm", "0;[Red]-0;\"zero\";@" ...) turned into the text the cell shows.
//
// A code has up to four sections separated by ";": positive, negative, zero and text. With one
// section every number uses it (a negative one with a leading "-"); with two, the second is for
// negative numbers and shows them without their sign; with three, the third is for zero. A
// section may carry conditions ("[<0]", "[>=100]") that choose it instead, and a colour ("[Red]",
// "[Color12]"). Text values use the text section ("@" stands for the text), or show as they are.
//
// In a number section: "0" a digit always shown, "#" a digit shown only when significant, "?" a
// digit or a space, "." the decimal point, "," between digits groups thousands and after the last
// digit divides by 1000, "%" multiplies by 100, "E+00" / "E-00" scientific, "# ?/?" fractions.
// Dates and times (the value counts days from 1900, see sheet/sheetdate.h): y, m, d, h, s in runs,
// "AM/PM" and "A/P" for the 12-hour clock, "[h]", "[m]", "[s]" for elapsed time, ".0" after the
// seconds for their fraction; "m" is the minute right after an hour or right before a second.
// Literals: "text" in quotes, \x, and $ - + ( ) : / and blanks as themselves; "_x" is a blank the
// width of x, "*x" repeats x to fill the cell. "General" is the general form of the number.
//
// A code that cannot be shown (an unknown letter, an unclosed quote, more than four sections)
// shows the value in the general form, never the code's own text. Numbers are written with "."
// and ",", as the worksheet writes them everywhere.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kel::sheet {

// How a code takes a letter that is part of no code ("x" in "0x"): a cell's format with one
// cannot be shown; TEXT shows such a letter as itself.
enum class StrayLetters { Refused, Shown };

// The text of a value through a format code, with what the drawing of a cell needs to know.
struct NumberText {
    std::string text;        // the text, a fill ("*x") not repeated
    int32_t color = -1;      // 0xRRGGBB of the section's colour; -1 when it names none
    bool number = false;     // the value was a number
    bool general = false;    // the text is the number's general form, shortened to fit a column
    double value = 0;        // the number formatted (when `number`)
    size_t fillAt = std::string::npos; // where "*x" stands in `text`
    char fill = 0;           // the x of "*x"
    bool noDate = false; // a date section met a number no date names (below 0, past 31 December 9999): `text` is marks
};

// A number through `code` (empty or "General": the general form); `dates1904`: the number is a
// day of a workbook that counts its days from 1904.
NumberText FormatValue(double v, std::string_view code, StrayLetters letters = StrayLetters::Refused, bool dates1904 = false);
// A text value through the text section of `code`; the text itself when the code has none.
NumberText FormatTextValue(std::string_view text, std::string_view code, StrayLetters letters = StrayLetters::Refused);

// The text alone (a fill character left out), optionally with the section's colour.
std::string FormatNumber(double v, std::string_view code, int32_t* color = nullptr,
                         StrayLetters letters = StrayLetters::Refused);
std::string FormatText(std::string_view text, std::string_view code, int32_t* color = nullptr,
                       StrayLetters letters = StrayLetters::Refused);

// The most places of a fraction's denominator that count: five places find the best fraction with
// a denominator up to 99999, and more find no finer one.
constexpr size_t kFractionPlaces = 5;

// Whether the worksheet can show `code` (an empty code is the general format).
bool ValidFormat(std::string_view code, StrayLetters letters = StrayLetters::Refused);
// Whether the code shows numbers as dates or times (its first number section has date or time
// fields).
bool IsDateFormat(std::string_view code);
// Whether the code shows numbers as spans of time in elapsed hours, minutes or seconds ("[h]:mm").
bool IsElapsedFormat(std::string_view code);
// Whether the code shows numbers as times alone: its first number section has time fields and
// no day, month or year ("h:mm", "hh:mm:ss AM/PM", "[h]:mm").
bool IsTimeFormat(std::string_view code);
// Whether the code shows numbers as percentages (its first number section has a "%").
bool IsPercentFormat(std::string_view code);

// The general form of a number: the shortest text that reads back as it, up to 15 significant
// digits, in the exponent form ("1E+20", "1.5E-07") only for very large or very small magnitudes.
std::string GeneralText(double v);

// Whether a text fits the space it is drawn in.
using FitsFn = std::function<bool(std::string_view)>;
// The general form of `v` shortened until it fits: fewer decimals, or the exponent form when that
// keeps more significant digits; "#" marks as many as fit when nothing does.
std::string FitGeneral(double v, const FitsFn& fits);
std::string GeneralFitting(double v, int maxChars);
// The text a cell draws for `t`: a general number shortened to fit, a fill repeated to fill the
// space, and "#" marks filling it when a number's fixed format is too wide. Texts are left as
// they are (they run over into the next cells).
std::string FitNumberText(const NumberText& t, const FitsFn& fits);

// The codes of the workbook format's built-in number formats by their ids (0 General, 1 "0",
// 14 the short date, 22 the short date with the time, 49 "@" ...); empty when the id is none.
// Ids 14 and 22 follow the user's date order (ShortDateCode()).
std::string BuiltInFormatCode(int id);
// The built-in id whose code is `code` exactly; nothing for a custom code.
std::optional<int> BuiltInFormatId(std::string_view code);

// The order of day, month and year in the user's short dates (QLocale's short date format).
enum class DateOrder { DayMonthYear, MonthDayYear, YearMonthDay };
DateOrder LocaleDateOrder();
// The short date code of the user's locale, always with a four-digit year: "m/d/yyyy" (US),
// "dd/mm/yyyy" (UK), "dd.mm.yyyy" ...
std::string ShortDateCode();

// A typed date or time: "2024-03-15", a date in the user's order such as "15/03/2024" (with "/",
// "-" or "." between the parts, a two-digit year 00-29 meaning 20xx and 30-99 19xx), a day and
// a month in the user's order of the two with "/" ("3/4", of the current year; month first in
// year-first locales; "1-2" and "1.2" are no dates), a
// date with its month's name ("15-Mar-2024", "15 March 2024", "Mar 15, 2024", "15-Mar" and
// "Mar 15" of the current year, "Mar-2024" for its first day), "13:45", "13:45:10",
// "13:45:10.25", "1:45 PM" (minutes and seconds in two digits, so a ratio such as "3:2" stays a
// text), a span of time of 24 hours or more ("36:00", "27:15:00", "36:00:00.5": its days, shown
// in hours, "[h]:mm") or with a sign ("-1:30", "+0:45"), or a date followed by a time. Gives the
// serial and the format code the cell takes; nothing for any other text.
struct TypedDate {
    double serial = 0;
    std::string code;
    double time = 0; // the time of day alone, as exact as its own fraction (not serial - day)
    bool span = false; // a span of time: a count of days, the same in either count of a workbook
};
// `order` is the order of day and month, the user's (LocaleDateOrder) when none is given.
std::optional<TypedDate> ReadTypedDate(std::string_view text, std::optional<DateOrder> order = std::nullopt);

// The days that `seconds` whole seconds and the decimals of a second after them (`decimals`: "25"
// for a quarter) make, worked out finer than a double holds, so that every spelling of a time
// with decimals of a second gives one number, typed or read from a file.
double DaysOfSeconds(long seconds, std::string_view decimals);

// The month a word names (English, any letter case): its whole name, its first three letters or
// "Sept"; 0 for any other word.
int MonthOfName(std::string_view word);

// The serial of a day as a date names it: a calendar day that exists (29 February 1900 included,
// as the serials count it) from 1900 to 9999; nothing for any other.
std::optional<double> ExactDay(long year, long month, long day);
// A year as written with `digits` digits: two or fewer are 2000 to 2029 or 1930 to 1999.
long FullYear(long year, size_t digits);

} // namespace kel::sheet
