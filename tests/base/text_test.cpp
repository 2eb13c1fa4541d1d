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

// For HTML: what the code page holds is its byte; anything else is its character reference, never
// "?" (a French digit group's narrow blank, the letters of a Polish, Czech or Russian date).
TEST(Text1252, MarkupWritesWhatTheCodePageLacksAsReferences)
{
    const std::pair<const char*, const char*> cases[] = {
        {"5\xE2\x80\xAF" "146\xE2\x80\xAF" "537", "5&#8239;146&#8239;537"},
        {"\xC5\x9Broda, 6 maja 2026", "&#347;roda, 6 maja 2026"},
        {"st\xC5\x99" "eda 6. kv\xC4\x9Btna 2026", "st&#345;eda 6. kv&#283;tna 2026"},
        {"\xD1\x81\xD1\x80\xD0\xB5\xD0\xB4\xD0\xB0", "&#1089;&#1088;&#1077;&#1076;&#1072;"},
        {"caf\xC3\xA9 \xE2\x82\xAC 1?", "caf\xE9 \x80 1?"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        {"a\xFF" "b", "a?b"}, // no UTF-8: as ever
    };
    for (const auto& [utf8, written] : cases)
        EXPECT_EQ(Utf8ToCp1252Markup(utf8), written) << utf8;
    // Every character of the first planes: its own byte, read back as itself, or its reference.
    for (char32_t cp = 1; cp < 0x3000; ++cp) {
        std::string utf8;
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            if (cp >= 0xD800 && cp < 0xE000)
                continue;
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        const std::string out = Utf8ToCp1252Markup(utf8);
        if (out.size() == 1)
            EXPECT_EQ(Cp1252ToUtf8(out), utf8) << static_cast<uint32_t>(cp);
        else
            EXPECT_EQ(out, "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";");
        EXPECT_EQ(Utf8ToCp1252(utf8), out.size() == 1 ? out : "?"); // the plain encoding keeps its "?"
    }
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
