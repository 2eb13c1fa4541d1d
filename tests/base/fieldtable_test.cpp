// The field table every record reader checks against: values past each end are refused naming the
// field, values at its extremes are taken, and a table that misses or doubles a byte shows a gap.
#include "base/fieldtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace kel {
namespace {

FieldTable SmallTable()
{
    return {
        {.name = "Decks", .type = FieldType::C1, .offset = 0, .lo = 1, .hi = 8},
        {.name = "Min Bet", .type = FieldType::I16, .offset = 1, .lo = 1, .hi = 32767},
        {.name = "Surrender", .type = FieldType::C1, .offset = 3, .codes = {0, 1, 3}},
        {.name = "Penetration", .type = FieldType::F32, .offset = 4, .lo = 0.01, .hi = 8},
        {.name = "Rounds", .type = FieldType::F64, .offset = 8, .lo = 0, .hi = 1e15, .whole = true},
        {.name = "Unit", .type = FieldType::I32, .offset = 16, .count = 3, .lo = 0, .hi = 1000,
         .element = [](size_t i) { return "Seat #" + std::to_string(i + 1); }},
        {.name = "Title", .type = FieldType::Text, .offset = 28, .width = 6},
        {.name = "Count", .type = FieldType::I16, .offset = 34, .lo = -38, .hi = 38, .also = {-999}},
    };
}

std::vector<uint8_t> SoundRecord(const FieldTable& t)
{
    std::vector<uint8_t> r(36, 0);
    for (const FileField& f : t)
        for (size_t i = 0; i < f.count; ++i)
            if (f.Checked())
                WriteFieldValue(r, f, i, ValuesAtExtremes(f).front());
    return r;
}

TEST(FieldTable, TheSmallTableCoversItsRecordExactly)
{
    EXPECT_TRUE(FieldTableGaps(SmallTable(), 36).empty());
    FieldTable missing = SmallTable();
    missing.erase(missing.begin() + 6); // the title
    EXPECT_EQ(FieldTableGaps(missing, 36), (std::vector<std::pair<size_t, size_t>>{{28, 34}}));
    FieldTable doubled = SmallTable();
    doubled[1].offset = 0; // overlaps Decks and leaves byte 2 uncovered
    EXPECT_EQ(FieldTableGaps(doubled, 36), (std::vector<std::pair<size_t, size_t>>{{0, 1}, {2, 3}}));
}

TEST(FieldTable, EveryFieldAlonePastEachEndIsRefusedByItsName)
{
    const FieldTable t = SmallTable();
    const std::vector<uint8_t> sound = SoundRecord(t);
    ASSERT_EQ(FieldTableProblem(t, sound), "");
    int refused = 0;
    for (const FileField& f : t)
        for (size_t i : std::set<size_t>{0, f.count - 1})
            for (double v : ValuesPastEnds(f)) {
                std::vector<uint8_t> r = sound;
                WriteFieldValue(r, f, i, v);
                const std::string why = FieldTableProblem(t, r);
                EXPECT_EQ(why.rfind(f.ElementName(i) + " is ", 0), 0u) << f.name << " = " << v << ": " << why;
                ++refused;
            }
    // Decks 0 and 9; Min Bet 0 (32768 cannot be stored); Surrender 2 and 4 (nothing below 0);
    // Penetration, Rounds: below, above and not a number; Unit -1 and 1001 for two seats; Count -39
    // and 39 (the mark -999 is taken).
    EXPECT_EQ(refused, 2 + 1 + 2 + 3 + 3 + 4 + 2);
}

TEST(FieldTable, EveryFieldAtItsExtremesIsTaken)
{
    const FieldTable t = SmallTable();
    const std::vector<uint8_t> sound = SoundRecord(t);
    for (const FileField& f : t)
        for (double v : ValuesAtExtremes(f)) {
            std::vector<uint8_t> r = sound;
            for (size_t i = 0; i < f.count; ++i)
                WriteFieldValue(r, f, i, v);
            EXPECT_EQ(FieldTableProblem(t, r), "") << f.name << " = " << v;
            EXPECT_EQ(ReadFieldValue(r, f, 0), f.type == FieldType::F32 ? double(float(v)) : v);
        }
}

TEST(FieldTable, RefusalsSayTheValueAndTheRange)
{
    const FieldTable t = SmallTable();
    std::vector<uint8_t> r = SoundRecord(t);
    WriteFieldValue(r, t[5], 2, 5000);
    EXPECT_EQ(FieldTableProblem(t, r), "Unit, Seat #3 is 5000; it must be a number from 0 to 1000");
    r = SoundRecord(t);
    WriteFieldValue(r, t[2], 0, 2);
    EXPECT_EQ(FieldTableProblem(t, r), "Surrender is 2; it must be one of 0, 1 or 3");
    r = SoundRecord(t);
    WriteFieldValue(r, t[4], 0, 2.5);
    EXPECT_EQ(FieldTableProblem(t, r), "Rounds is 2.5; it must be a whole number from 0 to 1e+15");
    r = SoundRecord(t);
    WriteFieldValue(r, t[7], 0, -998);
    EXPECT_EQ(FieldTableProblem(t, r), "Count is -998; it must be a number from -38 to 38 or -999");
    r = SoundRecord(t);
    WriteFieldValue(r, t[3], 0, std::nan(""));
    EXPECT_EQ(FieldTableProblem(t, r), "Penetration is not a number; it must be a number from 0.01 to 8");
    EXPECT_EQ(FieldTableProblem(t, std::vector<uint8_t>(20, 0)).rfind("it is cut short before Unit", 0), 0u);
}

TEST(FieldTable, ShownTextsLoseTheirControlBytesOnly)
{
    EXPECT_EQ(ShownText("Walk\x0B" "A\x0C\tB\r\nC\x7F\xC3\xA9"), "Walk A \tB\r\nC \xC3\xA9");
    EXPECT_EQ(ShownLine("Walk\x0B" "A\tB\r\nC"), "Walk A B  C");
}

// A one-line name is stored and compared on one rule: every control character (a pasted tab, a
// line break, a page break) is a blank, and the blanks at either end go. Letter case counts.
TEST(FieldTable, OneLineNamesAreStoredAndComparedAlike)
{
    for (int b = 0; b < 0x80; ++b) {
        const bool control = b < 0x20 || b == 0x7F;
        for (const std::string& at : {std::string("|Walk HiLo"), std::string("Walk|HiLo"), std::string("Walk HiLo|")}) {
            std::string name = at;
            name.replace(name.find('|'), 1, 1, static_cast<char>(b));
            std::string blank = at;
            blank.replace(blank.find('|'), 1, 1, ' ');
            const std::string stored = OneLineName(name);
            SCOPED_TRACE(b);
            EXPECT_EQ(std::count_if(stored.begin(), stored.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }), 0);
            EXPECT_FALSE(stored.starts_with(' ') || stored.ends_with(' '));
            EXPECT_EQ(SameStoredName(name, blank), control || b == ' ');
            EXPECT_TRUE(SameStoredName(name, stored));
        }
    }
    EXPECT_EQ(OneLineName("  \tWalk\r\nHiLo \x0C"), "Walk  HiLo");
    EXPECT_FALSE(SameStoredName("walk hilo", "Walk HiLo"));
    EXPECT_FALSE(SameStoredName("Walk HiLo", "Walk  HiLo"));
}

} // namespace
} // namespace kel
