/*
 * Checks that cell texts can be read back as numbers and that a statistics table is sorted by
 * those numbers. Grid builds a small table with two heading rows, SortStatsGrid reorders it in
 * place, and Order lists the row labels from top to bottom for comparison. The sort tests also
 * cover the rows that must not move and what travels with a row that does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/columnsort.h"

using namespace kel;

TEST(ReadCellNumber, TextsOfTheFormatters)
{
    FormatLocale us = FormatLocale::EnglishUS();
    // Point and comma swap roles here, so "1.234" is 1234 in this locale and not a fraction.
    FormatLocale de;
    de.decimalPoint = ",";
    de.groupSeparator = ".";
    de.currencyPositive = "{} \u20ac";
    de.currencyNegative = "-{} \u20ac";
    FormatLocale bracketed = us;
    bracketed.currencyNegative = "(${})";
    struct Case {
        const char* text;
        // A reference, so the locales above must be declared before the cases and live as long as
        // they do.
        const FormatLocale& locale;
        std::optional<double> value;
    } cases[] = {
        {"1,234", us, 1234},           {"-1,234,567", us, -1234567},   {"12.5%", us, 12.5},
        {"-3.000%", us, -3},           {".5%", us, 0.5},                {"1.0000e7", us, 1e7},
        {"$1,000.00", us, 1000},       {"-$150.00", us, -150},          {"$-5.00", us, -5},
        {"-$01.5000", us, -1.5},       {"($5.00)", bracketed, -5},      {"1.234,50 \u20ac", de, 1234.5},
        {"-5,00 \u20ac", de, -5},      {"12,5%", de, 12.5},             {"1.234", de, 1234},
        {"", us, std::nullopt},        {"  ", us, std::nullopt},        {"High", us, std::nullopt},
        {"See A,A", us, std::nullopt}, {"$", us, std::nullopt},         {"Cards 1-52", us, std::nullopt},
    };
    for (const Case& c : cases) {
        // The optional tells "no number" from a real 0, while CellNumber turns both into 0. Digits
        // inside words do not count: "Cards 1-52" has no value.
        EXPECT_EQ(ReadCellNumber(c.text, c.locale), c.value) << c.text;
        EXPECT_EQ(CellNumber(c.text, c.locale), c.value.value_or(0)) << c.text;
    }
}

namespace {

// A table with heading rows 0 and 1 and body rows whose column 0 holds the given labels (a row
// is named by its label) and column 1 the given texts.
struct Body {
    const char* label;
    const char* value;
};

TableModel Grid(const std::vector<Body>& body)
{
    TableModel t(static_cast<int>(body.size()) + 2, 3);
    t.setText(0, 1, "Units");
    t.setText(1, 1, "Won/Lost");
    t.setText(1, 2, "Other");
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            t.setColours(r, c, colour::Silver, colour::Black);
    for (size_t i = 0; i < body.size(); ++i) {
        // Body entry i lands in row i + 2, below the two headings; the row numbers in the tests
        // below rest on this.
        const int r = static_cast<int>(i) + 2;
        t.setText(r, 0, body[i].label);
        t.setText(r, 1, body[i].value);
        // The colour in column 2 makes this an ordinary body row. The divider and title tests
        // change only this cell, so leaving it out would alter how the rows are grouped.
        t.setColours(r, 2, colour::Green, colour::Black);
    }
    return t;
}

std::string Order(const TableModel& t)
{
    std::string s;
    for (int r = 2; r < t.rows(); ++r)
        s += (s.empty() ? "" : " ") + t.text(r, 0);
    return s;
}

} // namespace

TEST(SortStatsGrid, SortCases)
{
    // Descending is not ascending reversed: with a=3, b=1, c=3.0, d=1 the ties keep their order
    // and give "a c b d", where a reversal would give "c a d b". "High" ranks with the empty
    // cells, since it holds no number.
    struct Case {
        const char* what;
        std::vector<Body> body;
        int mode;
        // With 1 the sort starts at row 2. With 2 that row is kept, so TOT stays on top although
        // its 7 belongs between 2 and 9.
        int sortBase;
        const char* order;
    } cases[] = {
        {"mixed signs and grouped thousands",
         {{"a", "10"}, {"b", "-1,250"}, {"c", "1,000"}, {"d", "-3"}, {"e", "0.5"}},
         kSortAscending, 1, "b d e a c"},
        {"the same, descending", {{"a", "10"}, {"b", "-1,250"}, {"c", "1,000"}, {"d", "-3"}, {"e", "0.5"}},
         kSortDescending, 1, "c a e d b"},
        {"currency by value", {{"a", "$25.00"}, {"b", "-$150.00"}, {"c", "$-5.00"}, {"d", "$2,500.00"}},
         kSortAscending, 1, "b c a d"},
        {"percentages by value", {{"a", "12.50%"}, {"b", "-3.000%"}, {"c", "100%"}, {"d", "9.9%"}},
         kSortDescending, 1, "c a d b"},
        {"empty cells last either way, in their order",
         {{"a", ""}, {"b", "5"}, {"c", "High"}, {"d", "-2"}, {"e", ""}},
         kSortAscending, 1, "d b a c e"},
        {"empty cells last descending too", {{"a", ""}, {"b", "5"}, {"c", "High"}, {"d", "-2"}, {"e", ""}},
         kSortDescending, 1, "b d a c e"},
        {"equal numbers keep their order", {{"a", "3"}, {"b", "1"}, {"c", "3.0"}, {"d", "1"}},
         kSortDescending, 1, "a c b d"},
        {"a totals row at the foot stays last", {{"a", "5"}, {"b", "40"}, {"c", "-1"}, {"Tot", "44"}},
         kSortDescending, 1, "b a c Tot"},
        {"a totals row below the headings stays first", {{"TOT", "7"}, {"a", "2"}, {"b", "9"}, {"c", "-4"}},
         kSortAscending, 2, "TOT c a b"},
    };
    for (const Case& c : cases) {
        // The sort changes the table itself, so each case builds its own.
        TableModel t = Grid(c.body);
        SortStatsGrid(t, c.mode, 1, 1, c.sortBase);
        EXPECT_EQ(Order(t), c.order) << c.what;
    }
}

TEST(SortStatsGrid, RowsMoveWholeAndTheSortedHeadingIsBold)
{
    TableModel t = Grid({{"a", "1"}, {"b", "-7"}, {"c", "3"}});
    // Row 3 is "b", whose -7 is the lowest value; ascending, its text, colour and height must all
    // turn up in row 2.
    t.setText(3, 2, "b's");
    t.setColours(3, 1, colour::Red, colour::Yellow);
    t.setRowHeight(3, 300);
    t.setBold(1, 2, true); // left from an earlier sort
    SortStatsGrid(t, kSortAscending, 1, 1, 1);
    EXPECT_EQ(Order(t), "b a c");
    EXPECT_EQ(t.text(2, 2), "b's");
    EXPECT_EQ(t.cell(2, 1).look.back, colour::Red);
    EXPECT_EQ(t.rowHeight(2), 300);
    // Bold must be left on heading cell (1, 1) alone, which also proves that the old mark at (1,
    // 2) was cleared.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(t.cell(r, c).look.bold, r == 1 && c == 1) << r << " " << c;
}

TEST(SortStatsGrid, DividersAndTitleRowsStayInPlace)
{
    // Row 7 of no colour of its own divides the table.
    TableModel t = Grid({{"a", "1"}, {"b", "4"}, {"c", "2"}, {"d", "3"}, {"e", "9"}, {"f", "0"},
                         {"g", "8"}, {"h", "5"}, {"i", "7"}});
    // Row 7 is "f". Its 0 would come last if the table were sorted as one, so finding it between
    // "a" and "g" shows that it splits the sort.
    t.cell(7, 2).look = CellLook{};
    SortStatsGrid(t, kSortDescending, 1, 1, 1);
    EXPECT_EQ(Order(t), "e b d c a f g i h") << "rows 2..6 and 8..10 apart, row 7 stays";

    // Grey title rows inside the table, as over the deck sections, keep their places and the
    // sections are sorted apart.
    TableModel s = Grid({{"Cards 1-52", "Cards 1-52"}, {"a", "1"}, {"b", "3"}, {"c", "2"},
                         {"Cards 53-End", "Cards 53-End"}, {"d", "-1"}, {"e", "6"}});
    // Rows 2 and 6 hold the "Cards" titles. Their texts have no numeric value, so as ordinary rows
    // they would sink to the foot with the empty cells.
    for (int r : {2, 6})
        s.setColours(r, 2, colour::Silver, colour::Black);
    SortStatsGrid(s, kSortDescending, 1, 1, 1);
    EXPECT_EQ(Order(s), "Cards 1-52 b c a Cards 53-End e d");
}
