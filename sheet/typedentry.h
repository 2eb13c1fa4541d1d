#pragma once
// Reading a typed entry: whether a text typed into a cell gives a number (an amount, a percentage,
// a fraction, a date or a time) and the format typing it gives the cell, or stays a text. Typing
// into a cell, pasted text, the formulas' operators and functions and the file readers read a
// text this way.
#include <optional>
#include <string>
#include <string_view>

namespace kel::sheet {

// Whether `text` reads as a number the way a typed entry is read: blanks around it allowed,
// thousands separators and a "$" allowed, a sign before or after the "$", parentheses for a
// negative amount ("(5)" is -5), a trailing "%" divides by 100, and a whole number with a
// fraction ("1 1/2").
std::optional<double> EntryNumber(std::string_view text);

// What typing `text` into a cell reads as a number: one EntryNumber reads, or a date or a time
// as ReadTypedDate reads it (in the user's date order). Operators, VALUE and the criteria of
// COUNTIF and its kin read a text the same way. `code` is the number format the typed form
// gives the cell ("0%", "$#,##0.00", "# ?/?", a date's): empty for a plain number.
struct TypedNumber {
    double value = 0;
    std::string code;
    bool date = false; // a date or a time
};
std::optional<TypedNumber> ReadTypedNumber(std::string_view text);

// Whether typing `text` into a cell gives that same text: false when it reads as a formula, a
// number, a date or time or a logical value, when it is empty and when it starts with an
// apostrophe (typed, a leading apostrophe marks the rest as text and is not kept).
bool TypedAsText(std::string_view text);

} // namespace kel::sheet
