#pragma once
// Reading a typed entry: whether a text typed into a cell gives a number (an amount, a percentage,
// a fraction, a date or a time) and the format typing it gives the cell, or stays a text. Typing
// into a cell, pasted text, the formulas' operators and functions and the file readers read a
// text this way.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::sheet {

// Whether `text` reads as a number the way a typed entry is read: blanks around it allowed,
// thousands separators and a "$" allowed, a sign before or after the "$", parentheses for a
// negative amount ("(5)" is -5), a trailing "%" divides by 100, and a whole number with a
// fraction ("1 1/2").
std::optional<double> EntryNumber(std::string_view text);

// What typing `text` into a cell of a workbook reads as a number: one EntryNumber reads, or a date
// or a time as ReadTypedDate reads it (in the user's date order), the date as a day of the
// workbook's own count (`dates1904`: counted from 1 January 1904, sheetdate.h). A date before the
// workbook's day 0 reads as no number: typing keeps it as the text it is. Operators, VALUE, TEXT
// and the criteria of COUNTIF and its kin, and the texts they compare, read a text the same way.
// `code` is the number format the typed form gives the cell ("0%", "$#,##0.00", "# ?/?", a
// date's): empty for a plain number.
struct TypedNumber {
    double value = 0;
    std::string code;
    bool date = false; // a date or a time
};
std::optional<TypedNumber> ReadTypedNumber(std::string_view text, bool dates1904);

// Whether typing `text` into a cell (of a workbook counting its days from 1904 where `dates1904`)
// gives that same text: false when it reads as a formula, a number, a date or time, a logical
// value or an error value, when it is empty and when it starts with an apostrophe (typed, a
// leading apostrophe marks the rest as text and is not kept).
bool TypedAsText(std::string_view text, bool dates1904 = false);

// A formula as the user types it and as the workbook keeps it. Workbook files give a newer
// function with a prefix ("_xlfn.IFS(", "_xlfn._xlws.SORT(") and a reference into another
// workbook with the number of the file's link to it ("[1]Sheet1!A2"); the user sees and types
// the function's own name ("IFS(") and the other workbook's file name ("[other.xlsx]Sheet1!A2").
// `links` are the file names of the workbook's links, in their order (the first is [1]). Texts in
// quotation marks stay as they are; an entry that is no formula is given back unchanged.
std::string ShownEntry(const std::string& entry, const std::vector<std::string>& links);
// Back to the form the workbook keeps: a link's file name (letter case ignored) to its number, and
// each function that `kept` (the cell's entry in the form kept, before the edit) gave with a
// prefix given that prefix again; so an entry shown and entered unchanged is kept unchanged.
std::string KeptEntry(const std::string& typed, const std::vector<std::string>& links, const std::string& kept);
// The file name a link's relationships name as the other workbook ("other.xlsx" for a target
// "file:///home/me/other.xlsx" or "../other.xlsx"); empty when they name none.
std::string LinkedFileName(std::string_view rels);

} // namespace kel::sheet
