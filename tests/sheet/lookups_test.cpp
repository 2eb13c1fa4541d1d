// The searches of a line in order (MATCH with match type 1 or -1 or left out, VLOOKUP and HLOOKUP
// with approximate TRUE or left out, LOOKUP) on lines sorted and out of order give what another
// spreadsheet gives; that they give the last cell not above the value sought on any sorted line
// is in recalc_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sheet/functions.h"
#include "sheet/worksheet.h"

namespace kel::sheet::lookups {
namespace {

std::string Shown(const Value& v)
{
    if (v.kind == Value::Number && v.number == static_cast<int>(v.number))
        return std::to_string(static_cast<int>(v.number));
    return v.kind == Value::Number ? std::to_string(v.number) : v.kind == Value::Empty ? std::string("(empty)") : v.text;
}

// The place a search gives, 0 for #N/A (any other value shows as -1).
int PlaceOf(const Value& v)
{
    if (v.kind == Value::Error && v.text == "#N/A")
        return 0;
    return v.kind == Value::Number ? static_cast<int>(v.number) : -1;
}

// The entries of a line written "1,,b": an empty field is a cell left empty.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (const char c : line)
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    return out;
}

// Lines sorted and out of order, with equal values, empty cells and texts among numbers. A search
// compares the value sought with the cells of its own kind alone. The places (from 1, 0 for #N/A)
// are those LibreOffice 7.4 gives for the same cells down a column with the cells of the other
// kinds left empty: where LibreOffice and Gnumeric agree on a line as it stands, that is the place
// both give. `place` is that of MATCH with the match type, `ascending` that of MATCH with match
// type 1 or left out, of VLOOKUP with approximate TRUE or left out and of LOOKUP. (Gnumeric gives
// other places on most lines out of order, and on the descending line with equal values.)
// Then the searches of logs as their formulas stand, over lines of several kinds, with what both
// programs give, or (the last two) Gnumeric alone: LibreOffice gives #N/A there.
TEST(SortedSearches, LinesGiveWhatAnotherSpreadsheetGives)
{
    const struct {
        const char* line;
        const char* sought;
        int type, place, ascending;
    } cases[] = {
        // Sorted, as the worksheet's Sort leaves a line: equal values, empty cells, a heading.
        {"1,2,2,2,5,,7,9", "0", 1, 0, 0},
        {"1,2,2,2,5,,7,9", "2", 1, 4, 4},
        {"1,2,2,2,5,,7,9", "6", 1, 5, 5},
        {"1,2,2,2,5,,7,9", "10", 1, 8, 8},
        {"1,2,2,2,5,,7,9", "2.5", 1, 4, 4},
        {",,3,3,4,8,,8,8,12", "8", 1, 9, 9},
        {",,3,3,4,8,,8,8,12", "7.5", 1, 5, 5},
        {"9,7,,5,5,5,2,1", "5", -1, 6, 0},
        {"9,7,,5,5,5,2,1", "6", -1, 2, 0},
        {"9,7,,5,5,5,2,1", "0", -1, 8, 0},
        {"9,7,,5,5,5,2,1", "10", -1, 0, 8},
        {"1,3,5,a,b,bb,c", "4", 1, 2, 2},
        {"1,3,5,a,b,bb,c", "b", 1, 5, 5},
        {"1,3,5,a,b,bb,c", "B", 1, 5, 5},
        {"1,3,5,a,b,bb,c", "z", 1, 7, 7},
        {"1,3,5,a,b,bb,c", "0", 1, 0, 0},
        {"d,c,b,a,9,6,2", "b", -1, 3, 0},
        {"d,c,b,a,9,6,2", "5", -1, 6, 0},
        {"Seat,1,2,3,4,5", "3.5", 1, 4, 4},
        {"Seat,1,2,3,4,5", "Seat", 1, 1, 1},
        {"Seat,1,2,3,4,5", "Table", 1, 1, 1},
        // Out of order.
        {"5,1,3,x,2", "4", 1, 0, 0},
        {"5,1,3,x,2", "6", 1, 5, 5},
        {"3,4,1,2,1,6", "1", 1, 5, 5},
        {"3,4,1,2,1", "1", 1, 3, 3},
        {"9,,9,4,4,3,9", "9", 1, 3, 3},
        {"7,3,9", "6", 1, 0, 0},
        {"3,4,7,0,4,,9,5,9,4,2", "5.5", 1, 5, 5},
        {"0,6,1", "6", 1, 2, 2},
        {"0,6,1,6", "6", 1, 4, 4},
        {",0,8,1,8", "8", 1, 5, 5},
        {"6,1,9,6,,9,6,8", "9", 1, 8, 8},
        {"1,0,0", "0", 1, 3, 3},
        {"4,6", "4", -1, 1, 1},
        {"6,7,4,5", "7", -1, 2, 2},
        {"9,1,0,0,1,8,5,9,5,3", "0", -1, 4, 0},
        {"1,1,3,4,7,8,8,9", "4", -1, 0, 4},
        {",0,8,1,8", "5", -1, 0, 2},
        {"8,1,0,,5,,5,4,4,,4", "0.5", -1, 11, 0},
        {"3,,d,5", "5.5", 1, 4, 4},
        {"a,b,1", "z", 1, 2, 2},
        {"a,b,1,c", "z", 1, 4, 4},
        {"a,1,b", "z", 1, 3, 3},
        {"b,a,8,8", "z", 1, 2, 2},
        {",d,3,b,d", "c", 1, 4, 4},
        {"c,d,,9,a", "b", 1, 0, 0},
        {"0,1,B,1,3,8,8,8,9,9,9", "1", 1, 4, 4},
        {"1,4,a,4,5,B", "4", 1, 4, 4},
        {"a,bb,6,5,bb,5,,1", "6.5", 1, 8, 8},
        {"4,1,d", "b", -1, 3, 0},
        {"d,,d,8,B,8,bb,4,7,8,d", "6.5", -1, 6, 0},
        {"9,b,7,d,9,8", "2.5", -1, 6, 0},
        {"B,0,b,a,,bb,,B,c,a", "A", -1, 4, 0},
        {"c,d,3,b", "a", -1, 4, 0},
        {"b,a,d,3,,8,,c,b,6", "4.5", -1, 0, 4},
        {",4,3,a,,d,9,1,,3,1", "3", -1, 3, 0},
        {"3,,1,7,,3", "9.5", 1, 6, 6},
        {"b,,3,6,9,9,8", "9.5", 1, 7, 7},
        {"B,,9,9,0,9,,2", "9.5", 1, 8, 8},
        {"0,9,6,,1,B,0,,2,8,1,1,,0,4,4", "4.5", 1, 1, 1},
        {",bb,9,0,9,2,d,4,bb,,1,5,7,1", "bb", -1, 2, 2},
        {"9,5,B,4,8,4,c,bb,a,,8,d", "0.5", -1, 11, 0},
        {"6,c,3,b,1,7,7", "4.5", -1, 1, 0},
        {"2,a,,,c,c,4,8,,7,,7,2", "3", 1, 1, 1},
        {",1,4,d,3,6,,0,,2,a,9", "4.5", 1, 5, 5},
        {"2,1,9,3,6,B,a,a,6,1,,d,5,8,2,bb", "bb", 1, 8, 8},
        {"B,0,1,a,1,4,,3,5,,,4", "9.5", 1, 12, 12},
        {"4,b,0,7,,6,0,9,6,3", "4.5", 1, 3, 3},
        {"5,a,b,6,d,8,6,", "7", 1, 4, 4},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.line) + " seeking " + k.sought + ", type " + std::to_string(k.type));
        const std::vector<std::string> line = Fields(k.line);
        const std::string n = std::to_string(line.size()), last = ColumnName(static_cast<int>(line.size()));
        const std::string type = std::to_string(k.type);
        // Down A (B the places), and the same along row 20 (row 21 the places).
        Worksheet ws;
        bool figures = true;
        for (size_t i = 0; i < line.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            ws.SetEntry(at, 1, line[i]);
            ws.SetNumber(at, 2, at);
            ws.SetEntry(20, at, line[i]);
            ws.SetNumber(21, at, at);
            figures = figures && ws.ValueAt(at, 1).kind == Value::Number;
        }
        ws.SetEntry(1, 3, k.sought);
        const struct {
            std::string formula;
            int place;
        } searches[] = {
            {"MATCH(C1,A1:A" + n + "," + type + ")", k.place},
            {"MATCH(C1,A1:A" + n + ")", k.ascending},
            {"VLOOKUP(C1,A1:B" + n + ",2)", k.ascending},
            {"VLOOKUP(C1,A1:B" + n + ",2,TRUE)", k.ascending},
            {"LOOKUP(C1,A1:A" + n + ",B1:B" + n + ")", k.ascending},
            // Along a row the line is halved as down a column. (LibreOffice looks along a row
            // cell by cell, and gives other places there on some lines out of order.)
            {"MATCH(C1,A20:" + last + "20," + type + ")", k.place},
            {"HLOOKUP(C1,A20:" + last + "21,2)", k.ascending},
        };
        int row = 1;
        for (const auto& s : searches) {
            ws.SetFormula(row, 4, s.formula);
            EXPECT_EQ(PlaceOf(ws.ValueAt(row, 4)), s.place) << s.formula << " gives " << Shown(ws.ValueAt(row, 4));
            ++row;
        }
        // The figures of a line of figures worked out as an array are searched as the range is.
        if (figures) {
            ws.SetArrayFormula(row, 4, "MATCH(C1,A1:A" + n + "*1," + type + ")");
            EXPECT_EQ(PlaceOf(ws.ValueAt(row, 4)), k.place) << "{=MATCH(C1,A1:A" + n + "*1," + type + ")} gives " << Shown(ws.ValueAt(row, 4));
        }
    }
    const struct {
        std::vector<std::pair<const char*, const char*>> cells;
        const char* formula;
        const char* shows;
    } logs[] = {
        // A label, then figures: the text sought is found among the texts.
        {{{"B5", "Win"}, {"C5", "7.25"}, {"D5", "8"}}, "MATCH(\"win\",OFFSET(A3:D3,2,1),1)", "1"},
        {{{"A1", "Ace"}, {"B1", "Apple"}, {"C1", "1"}, {"D1", "2"}, {"E1", "3"}, {"F1", "5"}, {"G1", "8"}}, "MATCH(\"apple\",1:1)", "2"},
        // No number in a column of logical values and errors.
        {{{"F3", "TRUE"}, {"F4", "#DIV/0!"}, {"F5", "FALSE"}, {"F6", "TRUE"}, {"F7", "#N/A"}}, "LOOKUP(1,F1:F30)", "#N/A"},
        // The last text of a column of texts and figures.
        {{{"V1", "Log"}, {"V2", "5"}, {"V3", "3"}, {"V4", "n/a"}, {"V5", "8"}, {"V6", "2"}, {"V7", "skip"}, {"V8", "6"}, {"V9", "1"}},
         "LOOKUP(REPT(\"z\",255),V:V)", "skip"},
        // Sorted texts with zeros among them.
        {{{"I1", "ace"}, {"I2", "bet"}, {"I4", "call"}, {"I6", "deal"}, {"L1", "=IF(I1=\"\",0,I1)"}, {"L2", "=IF(I2=\"\",0,I2)"},
          {"L3", "=IF(I3=\"\",0,I3)"}, {"L4", "=IF(I4=\"\",0,I4)"}, {"L5", "=IF(I5=\"\",0,I5)"}, {"L6", "=IF(I6=\"\",0,I6)"}},
         "MATCH(\"bet\",L:L,1)", "2"},
    };
    for (const auto& k : logs) {
        Worksheet ws;
        for (const auto& [at, entry] : k.cells) {
            const auto [r, c] = *ParseRef(at);
            ws.SetEntry(r, c, entry);
        }
        ws.SetFormula(40, 26, k.formula);
        EXPECT_EQ(Shown(ws.ValueAt(40, 26)), k.shows) << k.formula;
    }
}

// An exact search for a text that spells an error ("#N/A") finds that text, and passes over the
// error itself, as another spreadsheet does.
TEST(ExactSearches, ATextSpellingAnErrorIsFound)
{
    Worksheet ws;
    ws.SetNumber(1, 1, 5);
    ws.SetError(2, 1, "#N/A");
    ws.SetText(3, 1, "#N/A");
    ws.SetFormula(4, 1, "\"#DIV/0!\"");
    for (int r = 1; r <= 4; ++r)
        ws.SetNumber(r, 2, r);
    const struct {
        const char* formula;
        const char* shows;
    } cases[] = {
        {"MATCH(\"#N/A\",A1:A4,0)", "3"},
        {"MATCH(\"#n/a\",A1:A4,0)", "3"},
        {"VLOOKUP(\"#N/A\",A1:B4,2,FALSE)", "3"},
        {"MATCH(\"#DIV/0!\",A1:A4,0)", "4"},
        {"MATCH(\"#N/?\",A1:A4,0)", "3"},
        {"MATCH(NA(),A1:A4,0)", "#N/A"},
        {"MATCH(\"#VALUE!\",A1:A4,0)", "#N/A"},
    };
    for (const auto& k : cases) {
        ws.SetFormula(1, 4, k.formula);
        EXPECT_EQ(Shown(ws.ValueAt(1, 4)), k.shows) << k.formula;
    }
}

} // namespace
} // namespace kel::sheet::lookups
