#include <gtest/gtest.h>

#include <algorithm>

#include "base/datafolder.h"
#include "base/fixedrecord.h"
#include "base/oledate.h"
#include "base/text1252.h"

using namespace kel;

TEST(Text1252, RoundTripsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Text1252, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\xBD"), "\xC2\xBD");     // one half, byte 189
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(Utf8ToCp1252("\xC2\xBD"), "\xBD");
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");     // not in the code page
}

TEST(FixedText, PadsCutsAndTrims)
{
    FixedRecord<12> r;
    r.setText(0, 6, "ab");
    EXPECT_EQ(r.text(0, 6), "ab    ");
    r.setText(6, 3, "abcdef");
    EXPECT_EQ(r.text(6, 3), "abc");
    EXPECT_EQ(r.byte(9), 0); // untouched
    // A never-written field holds code-0 bytes; they trim like blanks.
    EXPECT_EQ(r.textTrim(9, 3), "");
    EXPECT_EQ(TrimField(std::string("x\0 \0", 4)), "x");
}

// A code-0 byte ends a field when it is read: what follows is padding, whatever it holds.
TEST(FixedText, ACodeZeroByteEndsTheField)
{
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {std::string("Basic\0\0\0\0\0", 10), "Basic"},
        {std::string("\0\0\0\0\0\0\0\0\0\0", 10), ""},
        {std::string("Hi Lo\0  xy", 10), "Hi Lo"},         // stale bytes after the end
        {std::string("Half \xBD\0\xBD\xBD\xBD", 10), "Half \xC2\xBD"},
        {std::string("KO  \0     ", 10), "KO  "},          // blanks before it stay
        {std::string("Full width", 10), "Full width"},
        {std::string("Blank pad ", 10), "Blank pad "},
    };
    for (const Case& c : cases) {
        FixedRecord<12> r;
        std::copy(c.bytes.begin(), c.bytes.end(), r.raw().begin() + 1);
        EXPECT_EQ(r.text(1, 10), c.text) << c.text;
        EXPECT_EQ(r.text(1, 10).find('\0'), std::string::npos) << c.text;
        EXPECT_EQ(r.textTrim(1, 10), TrimField(c.text)) << c.text;
        // A field read and written back reads the same (blank-padded now).
        std::string once = r.text(1, 10);
        r.setText(1, 10, once);
        EXPECT_EQ(RTrimField(r.text(1, 10)), RTrimField(once)) << c.text;
        EXPECT_EQ(r.byte(11), 0) << c.text; // the write stays inside the field
    }
}

TEST(FixedRecordFields, LittleEndianAtOffsets)
{
    FixedRecord<32> r;
    r.setI16(1, int16_t(-2));
    r.setI32(3, 0x01020304);
    r.setF32(7, 1.5f);
    r.setF64(11, -2.25);
    r.setCurrency(19, 12.3456);
    EXPECT_EQ(r.byte(1), 0xFE);
    EXPECT_EQ(r.byte(2), 0xFF);
    EXPECT_EQ(r.byte(3), 0x04);
    EXPECT_EQ(r.byte(6), 0x01);
    EXPECT_EQ(r.i16(1), -2);
    EXPECT_EQ(r.f32(7), 1.5f);
    EXPECT_EQ(r.f64(11), -2.25);
    EXPECT_DOUBLE_EQ(r.currency(19), 12.3456);
    EXPECT_FALSE(r.setI16Checked(27, 40000));
    EXPECT_EQ(r.i16(27), 0);
    EXPECT_TRUE(r.setI16Checked(27, -32768));
    EXPECT_EQ(r.i16(27), -32768);
}

TEST(DataFolderNames, BareNames)
{
    for (const char* s : {"temp.zra", "My Config", "RUZ101.dat"})
        EXPECT_TRUE(IsBareName(s)) << s;
    for (const char* s : {"", ".", "..", "../x", "a/b", "a\\b", "c:x", "x..y", "a\nb"})
        EXPECT_FALSE(IsBareName(s)) << s;
}

TEST(OleDates, KnownDays)
{
    EXPECT_EQ(ToOleDate({1899, 12, 30}), 0.0);
    EXPECT_EQ(ToOleDate({1900, 1, 1}), 2.0);
    EXPECT_EQ(ToOleDate({2000, 1, 1}), 36526.0);
    EXPECT_DOUBLE_EQ(ToOleDate({2000, 1, 1, 12, 0, 0}), 36526.5);
    auto t = FromOleDate(36526.75);
    EXPECT_EQ(t.year, 2000);
    EXPECT_EQ(t.day, 1);
    EXPECT_EQ(t.hour, 18);
}
