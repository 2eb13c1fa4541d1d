#pragma once
// The program's one number formatter: turns a value and a pattern into the text of a cell,
// a label or a report line.
//
// Pattern rules:
//   0      a digit, always printed
//   #      a digit, printed only when significant (0 under an all-"#" pattern prints nothing)
//   ,      between integer digit places: group thousands
//   .      the decimal point (the first one; later points print as themselves)
//   %      multiplies the value by 100 and prints a percent sign
//   e- E-  scientific notation; the digit places after it form the exponent, signed only when
//          negative; e+ E+ always sign the exponent
//   \x     prints x; "text" prints text
//   ;      separates the sections for positive, negative and zero values (a negative value
//          formatted with its own section prints without a minus sign)
//   anything else ($, -, (, ), blanks, letters) prints as itself.
// Values are rounded to the digits shown, halves away from zero, on the value's decimal form
// (15 significant digits, 7 for a single-precision value). A negative value gets its minus
// sign in front of the whole text ("$0" of -5 gives "-$5"). A point followed by no printed
// decimal stays ("0.##" of 8 gives "8.").
//
// Named patterns (any case): "Currency" (the locale's currency form), "Fixed" ("0.00"),
// "Standard" ("#,##0.00"), "Percent" ("0.00%"), "Scientific" ("0.00E+00"), "General Number"
// (the shortest text that reads back as the value, up to 15 digits). An empty pattern is
// "General Number".
//
// A value that is not a finite number formats as the empty text.
#include <array>
#include <string>
#include <string_view>

namespace kel {

// The regional settings the formatter follows. Currency templates hold "{}" where the amount
// goes (the amount itself carries grouping and the currency's decimals, never a sign).
struct FormatLocale {
    std::string decimalPoint = ".";
    std::string groupSeparator = ",";
    std::string currencyPositive = "${}";
    std::string currencyNegative = "-${}";
    int currencyDigits = 2;
    // The general date form (base/datetext.h): the short date and the long time as patterns of
    // Qt's date and time formats, the texts of the AM/PM mark and the names of the months.
    std::string shortDate = "M/d/yyyy";
    std::string longTime = "h:mm:ss AP";
    std::string amText = "AM";
    std::string pmText = "PM";
    std::array<std::string, 12> shortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> longMonths = {"January", "February", "March",     "April",   "May",      "June",
                                              "July",    "August",   "September", "October", "November", "December"};

    static FormatLocale EnglishUS() { return {}; }
};

// The locale of the running program; start-up sets it from the system's regional settings.
// Until then (and in tests) it is EnglishUS().
const FormatLocale& CurrentFormatLocale();
void SetCurrentFormatLocale(const FormatLocale& locale);

std::string Format(double value, std::string_view pattern,
                   const FormatLocale& locale = CurrentFormatLocale());
// The same for a single-precision value, read with the 7 significant digits it holds.
std::string FormatSingle(float value, std::string_view pattern,
                         const FormatLocale& locale = CurrentFormatLocale());

// The plain text of a single-precision number as a number's text in a file or a cell: up to
// seven significant digits, a decimal point only when needed, the exponent form ("1.5E+07",
// "1E-05") only for very large or very small magnitudes, no grouping, "." as the point.
std::string SingleText(float v);

} // namespace kel
