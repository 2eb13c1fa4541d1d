#pragma once
// The small results sheet the tables of formula cases work on, and the check of a table of cases
// (tests of the formula language and of the worksheet functions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "sheet/worksheet.h"

namespace kel::sheet::cases {

// The sheet every case works on:
//        A     B      C      D              E
//   1    Day   Won    Hands  Flag           Check
//   2    Mon   12.5   100    TRUE           =1/0 (#DIV/0!)
//   3    Tue   -4     80     FALSE          5
//   4    Wed   off           =B2>0 (TRUE)   #N/A
//   5    Thu   20     120    ="" (a text)
//   6    Fri          90
//   7    Sat   "7"    60     1
// B7 holds the text "7"; B6, C4, D6 and E5:E7 are empty. G1:G4 is an ascending ramp 0, 10, 20,
// 30 and H1:H3 a descending one 30, 20, 10.
inline Worksheet ResultsSheet()
{
    Worksheet ws;
    const char* rows[][5] = {
        {"Day", "Won", "Hands", "Flag", "Check"}, {"Mon", "12.5", "100", "TRUE", "=1/0"},
        {"Tue", "-4", "80", "false", "5"},        {"Wed", "off", "", "=B2>0", "#N/A"},
        {"Thu", "20", "120", "=\"\"", ""},        {"Fri", "", "90", "", ""},
        {"Sat", "", "60", "1", ""},
    };
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            ws.SetEntry(r + 1, c + 1, rows[r][c]);
    ws.SetText(7, 2, "7");
    for (int i = 0; i < 4; ++i)
        ws.SetNumber(i + 1, 7, 10 * i);
    for (int i = 0; i < 3; ++i)
        ws.SetNumber(i + 1, 8, 30 - 10 * i);
    return ws;
}

// A formula and what it gives: a number, or the text, logical value ("TRUE", "FALSE") or error
// its cell shows; kEmpty for an empty value.
struct Case {
    const char* formula;
    Value::Kind kind;
    double number = 0;
    const char* shown = "";
};
inline Case Num(const char* f, double v) { return {f, Value::Number, v, ""}; }
inline Case Str(const char* f, const char* t) { return {f, Value::Text, 0, t}; }
inline Case Err(const char* f, const char* e) { return {f, Value::Error, 0, e}; }
inline Case Bool(const char* f, bool b) { return {f, Value::Logical, b ? 1.0 : 0.0, b ? "TRUE" : "FALSE"}; }
// A formula whose result is an empty cell's value shows 0.
inline Case Nothing(const char* f) { return {f, Value::Number, 0, "0"}; }

inline void Check(std::initializer_list<Case> cases)
{
    Worksheet ws = ResultsSheet();
    for (const Case& c : cases) {
        ws.SetEntry(20, 1, std::string("=") + c.formula);
        const Value v = ws.ValueAt(20, 1);
        EXPECT_EQ(v.kind, c.kind) << "=" << c.formula << " gives " << ws.Text(20, 1);
        if (v.kind != c.kind)
            continue;
        if (c.kind == Value::Number)
            EXPECT_NEAR(v.number, c.number, 1e-12 * std::max(1.0, std::fabs(c.number))) << "=" << c.formula;
        else
            EXPECT_EQ(ws.Text(20, 1), c.shown) << "=" << c.formula;
    }
}

} // namespace kel::sheet::cases
