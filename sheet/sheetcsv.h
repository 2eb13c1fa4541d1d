#pragma once
// CSV files: one sheet's values as text, one line a row, separated by commas, semicolons or tabs.
//
// Reading takes every figure other spreadsheet programs write: an optional sign, blanks around
// it, a leading or trailing decimal point, an exponent, thousands separators grouped by three
// ("1,234,567" in quotes); a figure with a decimal point or an exponent is the number it spells
// however many digits it has ("0.0049999999999999999999", "1.000000000000000056e-01"), a whole
// number up to 17 significant digits (a longer one, an account or card number, stays its text);
// ISO dates and date-times ("2024-03-15", "2024-03-15 13:45", "2024-03-15T13:45:10.25") and dates
// written year first with slashes ("2024/03/15", "2024/03/15 13:45:00") are dates; times with
// their seconds ("13:45:00", "12:30:00 PM") are times of day, and from 24 hours on ("36:00:00")
// spans of time; TRUE and FALSE are logical values. Anything else is the text it is: labels such
// as "3/2", "Mar 15", "1-2", "15%", numbers with leading zeros ("007") and error names ("#N/A")
// stay texts, and nothing in a file becomes a formula or an error. A field written ="..." is the
// text between its quotation marks. A field longer than a cell holds is cut to kMaxCellText
// characters, and reading says so.
//
// A file separated by semicolons is a decimal-comma file, as the programs of decimal-comma
// locales write one: its figures take the decimal comma and points between groups of thousands
// ("25,50", "1.250,00", "-0,5"), and a figure whose point cannot group digits the decimal point
// ("1.5", "0.25", "-1,234.57"); its dates may be written day first with points
// ("15.03.2024", "15.03.24 13:45"), its times of day without seconds ("13:45"), and the decimals
// of a second of its times after a comma ("13:45:10,5"). A semicolon file whose figures show a
// decimal point and none a decimal comma ("0.5" and "1.125", as earlier versions of this program
// wrote them) is read and written as a comma-separated file is (PointFiguresCsv).
//
// Writing loses no figure: a number is written in full (the shortest figure that reads back as
// it), a date as its date and time "yyyy-mm-dd hh:mm:ss" (the day it is, whatever the workbook
// counts its days from), a time shown alone, or under a day where days count from 1900, as that
// time "hh:mm:ss", a span of a day or more shown in hours ("[h]:mm") as hours, minutes and
// seconds, a logical value as TRUE or FALSE, and a text as it is, or, when this reader or another
// spreadsheet program would read it as something else (a figure, a date, a time, a logical value,
// an error or a formula: "12.5", "007", "1/2", "$3", "50%", "12:30", "TRUE", "#N/A", "=A1"), as
// the formula ="..." inside quotation marks ("=""12.5"""): other programs find the separator and
// read it as that text in a cell of its own, as this reader does. A decimal-comma file is written
// as it is read: figures with the decimal comma ("25,5"), a date shown day first with points
// as such a date ("15.03.2024"), a time shown without seconds, whose seconds are none, without
// them ("13:45", "15.03.2024 13:45"), and the decimals of a second after a comma ("13:45:10,5").
// A file is written with the separator and the character set it was read in, and so that it is
// read so again; a line ends at its last value.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

// What a field of a CSV file gives a cell (the field as it stands after its quotation marks are
// taken off).
struct CsvValue {
    Value value;        // a number (a date or a time included), a text or a logical value
    std::string format; // the number format of a date or a time; empty for any other value
};
// `decimalComma`: the field is one of a decimal-comma file.
CsvValue ReadCsvField(std::string_view field, bool decimalComma = false);

// Whether a file of `layout` is a decimal-comma file: one separated by semicolons, unless its
// figures have a decimal point (PointFiguresCsv).
inline bool DecimalCommaCsv(const Worksheet::CsvLayout& layout)
{
    return layout.separator == ';' && !layout.pointFigures;
}
// Whether the CSV text separated by `separator` (a semicolon) writes its figures with a decimal
// point: one of its fields is a figure that only a decimal point reads ("1.5", "0.125", "-2.25")
// and none is one that only a decimal comma reads ("25,50", "0,5", "1.250,00") or a whole number
// with points between its thousands ending in a zero ("1.250", "1.000", which a figure with a
// decimal point does not end in). A file whose figures may be read either way ("1.234", "100")
// is a decimal-comma file.
bool PointFiguresCsv(std::string_view text, char separator);

// The field that gives `v` back: a number's shortest full figure, a date's ISO form, ...;
// `dateShown` says that the cell shows its number as a date or a time, `elapsed` that it shows it
// as a span of time ("[h]:mm"), which is written in hours, minutes and seconds ("36:00:00") from
// a day on, and `timeShown` that it shows a time alone ("h:mm"), written as that time
// ("13:45:00") while it is under a day. `decimalComma`: the field of a decimal-comma file, whose
// cell has the number format `code`. Quotation marks that the separator or a line break need are
// not added.
std::string CsvFieldOf(const Value& v, bool dateShown, bool elapsed = false, bool timeShown = false, bool decimalComma = false,
                       std::string_view code = {});

// The separator a CSV text uses: of comma, semicolon and tab, read with each over the first lines,
// the one whose rows of two fields or more take most of its lines; of those that take as many,
// the one leaving the fewest fields with quotation marks out of place (a separator inside quoted
// fields parts lines only by throwing their marks out of place), then one whose rows all have as
// many fields, then a tab before a semicolon before a comma (figures may hold commas and texts
// semicolons); a comma when none parts any line.
char CsvSeparatorOf(std::string_view text);

// The CSV text of the sheet's values in its layout's separator, rows to the last row holding a
// value and each line to its last value.
std::string CsvText(const Worksheet& ws);

// Reads a CSV text (UTF-8, its separator found by CsvSeparatorOf and kept in ws.Csv) into `ws`
// from A1 on. Nothing past the sheet's last row or column is taken: `notice`, when given,
// receives what was left out (empty when nothing was).
void ReadCsvText(Worksheet& ws, const std::string& text, std::string* notice = nullptr);

// What reading says of a file that reaches past the sheet: the sheet's size and the first cell
// beyond it.
std::string BeyondSheetText(int row, int col);

// Saving writes the sheet's text in the character set it was read in (UTF-8 for a new sheet); a
// file in Windows-1252 whose cells now hold characters that code page has not is written in
// UTF-8 with a byte-order mark instead, and `notice` says so; `written`, when given, receives the
// character set the file was written in.
Status SaveCsv(const Worksheet& ws, const std::filesystem::path& path, std::string* notice = nullptr,
               Worksheet::CsvLayout::Charset* written = nullptr);
// Loading reads UTF-8 (with or without a byte-order mark), UTF-16 with its byte-order mark and
// otherwise Windows-1252; a file holding code-0 bytes is no text and is refused. The sheet is
// replaced only when the file was read.
Status LoadCsv(Worksheet& ws, const std::filesystem::path& path, std::string* notice = nullptr);

} // namespace kel::sheet
