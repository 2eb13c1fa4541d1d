#pragma once
// The formula language of the worksheet: reading a cell reference inside a formula, the
// evaluator behind Worksheet::ValueAt (formula.cpp) and the table of the functions it knows,
// from which the help page of the functions is made.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "sheet/worksheet.h"

namespace kel::sheet {

// One reference inside a formula: where it starts and ends and what it names.
struct RefToken {
    size_t begin = 0, end = 0;
    bool absCol = false, absRow = false;
    int row = 0, col = 0;
};

// Reads a reference at `pos` ("A1", "$A$1"); the character before must not be a letter, digit or
// "_" (so function names and numbers are not taken for references).
std::optional<RefToken> RefAt(std::string_view f, size_t pos);

// The worksheet functions formulas can use, as the evaluator knows them: any other name gives
// #NAME?. Each has its arguments as shown to the user, one line saying what it gives, and an
// example with its result.
struct SheetFunction {
    const char* name;
    const char* arguments;
    const char* description;
    const char* example; // a formula without "=" needing no cells
    double result;
};
const std::vector<SheetFunction>& SheetFunctions();
bool IsSheetFunction(std::string_view upperName);

} // namespace kel::sheet
