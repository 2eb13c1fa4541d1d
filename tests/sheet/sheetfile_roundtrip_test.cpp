// Workbook files keep what the user typed: any text, formula or number saved and opened again
// gives the same entry and value; a workbook that is written always opens again, and a save that
// meets a limit says so and writes nothing. Sizes in a file are held within the sheet's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/sheetfile.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct SheetRoundTrip : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetround", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

std::string PartOf(const fs::path& book, const std::string& inner)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadPackagePart(book, inner, bytes, kWorkbookPartLimit)) << inner;
    return std::string(bytes.begin(), bytes.end());
}

void ExpectSameValue(const Value& a, const Value& b)
{
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.text, b.text);
    // Exactly the same number, sign of zero included.
    EXPECT_EQ(std::memcmp(&a.number, &b.number, sizeof a.number), 0) << a.number << " read back as " << b.number;
}

std::string Controls()
{
    std::string s;
    for (char c = 1; c < 0x20; ++c)
        s += c;
    return s;
}

struct Typed {
    const char* what;
    std::string entry;
};

TEST_F(SheetRoundTrip, EveryTypedEntryReadsBackAsTyped)
{
    using namespace std::string_literals;
    const std::vector<Typed> cases = {
        {"control character in a formula's text", "=\"a\x01" "b\""},
        {"every control character in a formula", "=\"" + Controls() + "\"&1"},
        {"every control character in a text", "x" + Controls()},
        {"NUL inside a formula", "=\"a\0b\"&1"s},
        {"formula that starts with NUL", "=\0+1"s},
        {"NUL in a text", "a\0b"s},
        {"carriage return in a formula", "=\"a\rb\"&\"\r\n\""},
        {"carriage returns in a text", "line\r\nnext\rlast"},
        {"tab and line feed", "a\tb\nc"},
        {"leading equals sign of a formula", "==1"},
        {"a text typed as an escape", "_x0001_"},
        {"escapes typed in a formula", "=\"_x0041_\"&\"_x005F_\"&\"\x01\""},
        {"near-escapes", "_x00_ _x00411_ _X0041_ _x004G_ __x0041__"},
        {"noncharacters", "\xEF\xBF\xBE-\xEF\xBF\xBF"},
        {"markup and spaces", "  <a & b> \"quoted\"  "},
        {"characters beyond 16 bits", "\xF0\x9F\x82\xA1 ace"},
        {"17 significant digits", "0.30000000000000004"},
        {"smallest number", "4.9406564584124654E-324"},
        {"largest number", "1.7976931348623157E+308"},
        {"many digits", "-123456789.12345679"},
        {"third", "0.33333333333333331"},
        {"a text whose escapes pass the writer's length", std::string(5000, '\x02') + "end"},
        {"a formula giving an error", "=1/0"},
        {"a formula giving a logical value", "=1=1"},
    };
    Worksheet ws;
    for (size_t i = 0; i < cases.size(); ++i)
        ws.SetEntry(static_cast<int>(i) + 1, 1, cases[i].entry);
    const Status saved = SaveXlsx(ws, At("typed.xlsx"));
    ASSERT_TRUE(saved) << saved.message();
    Worksheet back;
    const Status read = LoadXlsx(back, At("typed.xlsx"));
    ASSERT_TRUE(read) << read.message();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(back.Entry(r, 1), ws.Entry(r, 1));
        ExpectSameValue(ws.ValueAt(r, 1), back.ValueAt(r, 1));
    }
    // Readers that do not compute show the result a formula had, to the last digit.
    ws.SetEntry(1, 2, "=0.1+0.2");
    ASSERT_TRUE(SaveXlsx(ws, At("typed.xlsx")));
    EXPECT_NE(PartOf(At("typed.xlsx"), "xl/worksheets/sheet1.xml").find("<v>0.30000000000000004</v>"), std::string::npos);
}

// A part of the kind another program writes: escapes in texts and formulas, a pair of escaped
// surrogates, a lone one.
TEST_F(SheetRoundTrip, EscapesWrittenByOthersAreRead)
{
    Worksheet ws;
    ws.SetEntry(1, 1, "x");
    ASSERT_TRUE(SaveXlsx(ws, At("other.xlsx")));
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><t>a_x000D__x000a_b</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>_xD83C__xDCA1_ _xD800_</t></is></c>"
        "<c r=\"C1\" t=\"str\"><f>\"_x0007_\"&amp;\"_x005f_x0007_\"</f><v>_x0007_</v></c>"
        "</row></sheetData></worksheet>";
    ASSERT_TRUE(AddPackagePart(At("other.xlsx"), "xl/worksheets/sheet1.xml",
                               {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, At("other.xlsx")));
    EXPECT_EQ(back.Entry(1, 1), "a\r\nb");
    EXPECT_EQ(back.Entry(1, 2), "\xF0\x9F\x82\xA1 \xEF\xBF\xBD");
    EXPECT_EQ(back.Entry(1, 3), "=\"\x07\"&\"_x0007_\"");
    EXPECT_EQ(back.ValueAt(1, 3).text, "\x07_x0007_");
}

TEST_F(SheetRoundTrip, CellTextsAreHeldToTheLimitOnEverySide)
{
    const std::string longest(kMaxCellText, 'a');
    // Characters beyond 16 bits count twice, as spreadsheets count them.
    std::string wide;
    for (size_t i = 0; i < kMaxCellText / 2; ++i)
        wide += "\xF0\x9F\x82\xA1";
    EXPECT_FALSE(OverCellLimit(longest));
    EXPECT_FALSE(OverCellLimit(wide));
    EXPECT_TRUE(OverCellLimit(longest + "b"));
    EXPECT_TRUE(OverCellLimit(wide + "\xF0\x9F\x82\xA1"));

    // Joining texts past the limit is an error, as in a cell of its own.
    Worksheet ws;
    ws.SetText(1, 1, longest);
    ws.SetText(2, 1, wide);
    ws.SetEntry(1, 2, "=A1&\"b\"");
    ws.SetEntry(2, 2, "=CONCATENATE(A1,\"b\")");
    ws.SetEntry(3, 2, "=CONCATENATE(A1)&\"\"");
    ws.SetEntry(4, 2, "=A2&\"\xF0\x9F\x82\xA1\"");
    EXPECT_EQ(ws.ValueAt(1, 2).text, "#VALUE!");
    EXPECT_EQ(ws.ValueAt(2, 2).text, "#VALUE!");
    EXPECT_EQ(ws.ValueAt(3, 2).text, longest);
    EXPECT_EQ(ws.ValueAt(4, 2).text, "#VALUE!");

    // Texts at the limit save and read back.
    ASSERT_TRUE(SaveXlsx(ws, At("longest.xlsx")));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, At("longest.xlsx")));
    EXPECT_EQ(back.Entry(1, 1), longest);
    EXPECT_EQ(back.Entry(2, 1), wide);

    // A longer text (set by the program, say; typing and pasting cut it) refuses the save,
    // naming its cell; nothing is written.
    ws.SetText(3, 3, longest + "b");
    const Status s = SaveXlsx(ws, At("longer.xlsx"));
    ASSERT_FALSE(s);
    EXPECT_NE(s.message().find("cell C3 of sheet \"Sheet1\""), std::string::npos) << s.message();
    EXPECT_NE(s.message().find("32,767"), std::string::npos) << s.message();
    EXPECT_FALSE(fs::exists(At("longer.xlsx")));
    EXPECT_FALSE(fs::exists(At("longer.xlsx.part")));
    EXPECT_EQ(LimitMet(s), "Cell C3 of sheet \"Sheet1\" holds a text longer than 32,767 characters, the most a cell "
                           "holds; nothing was written.");
    EXPECT_EQ(LimitMet(SaveXlsx(Worksheet(), At("none") / "x.xlsx")), ""); // a failure of another kind

    // A longer text in a file is cut to the limit, and said so.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"inlineStr\"><is><t>" + std::string(40000, 'z') + "</t></is></c></row></sheetData></worksheet>";
    ASSERT_TRUE(AddPackagePart(At("longest.xlsx"), "xl/worksheets/sheet1.xml",
                               {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true));
    std::string notice;
    ASSERT_TRUE(LoadXlsx(back, At("longest.xlsx"), &notice));
    EXPECT_EQ(back.Entry(1, 1), std::string(kMaxCellText, 'z'));
    EXPECT_NE(notice.find("1 text was longer than 32,767 characters"), std::string::npos) << notice;
    ASSERT_TRUE(SaveXlsx(back, At("longest.xlsx")));
}

// The writer holds the reader's limit on a part: a save that would pass it writes nothing and
// says which part; a sheet well past the limit the reader once had saves and opens.
TEST_F(SheetRoundTrip, WorkbookPartsAreHeldToTheReadersLimit)
{
    constexpr uint64_t kSmallLimit = uint64_t{1} << 20;
    Worksheet numbers;
    for (int r = 1; r <= 2000; ++r)
        for (int c = 1; c <= 24; ++c)
            numbers.SetNumber(r, c, r * 1000.5 + c);
    Worksheet texts;
    texts.Name = "Texts";
    for (int r = 1; r <= 40; ++r)
        texts.SetText(r, 1, std::to_string(r) + std::string(30000, 't'));
    struct Case {
        const char* what;
        std::vector<const Worksheet*> book;
        const char* said;
    } cases[] = {
        {"cells", {&numbers}, "the cells of sheet \"Sheet1\" take more than 1 MB"},
        {"texts", {&texts}, "the texts of the workbook take more than 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status s = SaveXlsxBook(c.book, At("big.xlsx"), kSmallLimit);
        ASSERT_FALSE(s);
        EXPECT_NE(s.message().find(c.said), std::string::npos) << s.message();
        EXPECT_FALSE(LimitMet(s).empty());
        EXPECT_FALSE(fs::exists(At("big.xlsx")));
        EXPECT_FALSE(fs::exists(At("big.xlsx.part")));
    }

    // A sheet part of more than 16 MB, as 16,384 rows of 24 numbers make one, opens.
    Worksheet one;
    one.SetEntry(1, 1, "x");
    ASSERT_TRUE(SaveXlsx(one, At("big.xlsx")));
    std::string filler((size_t{16} << 20) + 4096, ' ');
    uint32_t seed = 1;
    for (char& ch : filler) {
        seed = seed * 1103515245u + 12345u;
        ch = static_cast<char>('a' + (seed >> 16) % 26);
    }
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><!--" + filler +
                            "--><sheetData><row r=\"16384\"><c r=\"X16384\"><v>0.30000000000000004</v></c></row></sheetData></worksheet>";
    ASSERT_TRUE(AddPackagePart(At("big.xlsx"), "xl/worksheets/sheet1.xml",
                               {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true));
    Worksheet back;
    const Status read = LoadXlsx(back, At("big.xlsx"));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(back.ValueAt(kMaxRows, 24).number, 0.1 + 0.2);
}

// Sizes as a damaged or hostile file gives them: held to the sheet's limits before they become
// whole numbers, huge meaning largest; no number or a negative one is no size.
TEST_F(SheetRoundTrip, HugeAndSenselessLineSizesAreHeld)
{
    struct Case {
        const char* what;
        std::string format, cols, rows;
        int defaultRow, defaultCol;
        std::map<int, int> heights, widths;
    } cases[] = {
        {"huge", "defaultColWidth=\"1e300\" defaultRowHeight=\"3e9\"",
         "<col min=\"1\" max=\"1\" width=\"1e10\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"INF\" customWidth=\"1\"/>",
         "<row r=\"1\" ht=\"1e300\" customHeight=\"1\"/><row r=\"2\" ht=\"3e9\" customHeight=\"1\"/>"
         "<row r=\"3\" ht=\"1000\" customHeight=\"1\"/>",
         kMaxRowHeight, kMaxColWidth, {}, {}},
        {"senseless", "defaultColWidth=\"-4\" defaultRowHeight=\"NaN\"",
         "<col min=\"1\" max=\"1\" width=\"-1e10\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"nan\" customWidth=\"1\"/>"
         "<col min=\"3\" max=\"3\" width=\"20\" customWidth=\"1\"/>",
         "<row r=\"1\" ht=\"-1e300\" customHeight=\"1\"/><row r=\"2\" ht=\"x\" customHeight=\"1\"/>"
         "<row r=\"3\" ht=\"30\" customHeight=\"1\"/>",
         kStandardRowHeight, kStandardColWidth, {{3, 40}}, {{3, 140}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Worksheet ws;
        ws.SetEntry(1, 1, "x");
        ASSERT_TRUE(SaveXlsx(ws, At("sizes.xlsx")));
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                "<sheetFormatPr " + c.format + "/><cols>" + c.cols + "</cols><sheetData>" + c.rows +
                                "</sheetData></worksheet>";
        ASSERT_TRUE(AddPackagePart(At("sizes.xlsx"), "xl/worksheets/sheet1.xml",
                                   {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true));
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, At("sizes.xlsx")));
        EXPECT_EQ(back.DefaultRowHeight, c.defaultRow);
        EXPECT_EQ(back.DefaultColWidth, c.defaultCol);
        EXPECT_EQ(back.RowHeights, c.heights);
        EXPECT_EQ(back.ColWidths, c.widths);
        EXPECT_TRUE(back.HiddenRows.empty());
        EXPECT_TRUE(back.HiddenCols.empty());
    }
}

// Column widths in characters count digits of the sheet's default font as they are measured
// where the sheet is drawn (7 pixels without a measure): read in them, written in them, and each
// width in pixels comes back the same.
TEST_F(SheetRoundTrip, ColumnWidthsCountTheDigitsOfTheSheetsFont)
{
    const struct {
        int digit;
        int readAs;          // pixels of a width of 10.5 characters
        const char* written; // the characters of 84 pixels
    } cases[] = {{7, 73, "12"}, {8, 84, "10.5"}, {9, 94, "9.33203125"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digit);
        // The sheet's own font decides: a sheet in another font measures 11-pixel digits.
        SetDigitWidth([&](const Worksheet::Font& f) { return f.name == "Wide" ? 11 : c.digit; });
        Worksheet ws;
        ws.SetEntry(1, 1, "x");
        ws.SetColWidth(2, 2, 84);
        ws.SetColWidth(3, 3, 140);
        ws.SetColsHidden(3, 3, true);
        ASSERT_TRUE(SaveXlsx(ws, At("widths.xlsx")));
        const std::string part = PartOf(At("widths.xlsx"), "xl/worksheets/sheet1.xml");
        EXPECT_NE(part.find(std::string("<col min=\"2\" max=\"2\" width=\"") + c.written + "\""), std::string::npos) << part;
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, At("widths.xlsx")));
        EXPECT_EQ(back.ColWidths, ws.ColWidths);
        EXPECT_EQ(back.HiddenCols, ws.HiddenCols);
        // A width another program wrote.
        std::string other = part;
        const size_t at = other.find("width=\"" + std::string(c.written) + "\"");
        ASSERT_NE(at, std::string::npos);
        other.replace(at, 8 + std::strlen(c.written), "width=\"10.5\"");
        ASSERT_TRUE(AddPackagePart(At("widths.xlsx"), "xl/worksheets/sheet1.xml",
                                   {reinterpret_cast<const uint8_t*>(other.data()), other.size()}, true));
        ASSERT_TRUE(LoadXlsx(back, At("widths.xlsx")));
        EXPECT_EQ(back.ColWidth(2), c.readAs);
        // In a font of its own: counted in that font's digits, and back the same.
        ws.DefaultFont = {"Wide", 220, false, false};
        ASSERT_TRUE(SaveXlsx(ws, At("wide.xlsx")));
        EXPECT_NE(PartOf(At("wide.xlsx"), "xl/worksheets/sheet1.xml").find("width=\"7.6328125\""), std::string::npos);
        ASSERT_TRUE(LoadXlsx(back, At("wide.xlsx")));
        EXPECT_EQ(back.ColWidths, ws.ColWidths);
    }
    SetDigitWidth(nullptr);
}

// The CSV text covers the cells that hold values, each once: formulas by their results, cells with
// only a format left out, each line ending at its last value.
TEST_F(SheetRoundTrip, CsvTextCoversTheCellsHoldingValues)
{
    Worksheet ws;
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            ws.SetEntry(r, c, "=" + std::to_string(r) + "*" + std::to_string(c));
    ws.SetEntry(2, 2, "a,b");
    ws.SetEntry(4, 1, "say \"hi\"");
    ws.SetEntry(4, 2, "=A1&\"x\"");
    ws.SetFormat(9, 9, CellFormat{.bold = true});
    EXPECT_EQ(CsvText(ws), "1,2,3\r\n2,\"a,b\",6\r\n3,6,9\r\n\"say \"\"hi\"\"\",1x\r\n");
}

// Bytes that are no UTF-8 (a CSV file in another code page) never make a workbook unreadable: a
// CSV file is read in the Windows code page when it is no UTF-8, and the writer replaces any such
// byte left by the replacement character.
TEST_F(SheetRoundTrip, TextsThatAreNoUtf8LeaveTheWorkbookReadable)
{
    {
        std::ofstream(At("latin.csv"), std::ios::binary) << "\xEF\xBB\xBF" "1,caf\xE9\r\n";
    }
    Worksheet csv;
    ASSERT_TRUE(LoadCsv(csv, At("latin.csv")));
    EXPECT_EQ(csv.ValueAt(1, 1).kind, Value::Number);
    EXPECT_EQ(csv.Entry(1, 2), "caf\xC3\xA9");

    Worksheet ws;
    ws.SetText(1, 1, "caf\xE9");
    ws.SetEntry(1, 2, "=\"\xFF\"");
    ASSERT_TRUE(SaveXlsx(ws, At("bytes.xlsx")));
    Worksheet back;
    const Status read = LoadXlsx(back, At("bytes.xlsx"));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(back.Entry(1, 1), "caf\xEF\xBF\xBD");
    EXPECT_EQ(back.Entry(1, 2), "=\"\xEF\xBF\xBD\"");
}

TEST(SheetNames, ControlCharactersAreNoPartOfASheetName)
{
    EXPECT_TRUE(ValidSheetName("Sheet 1"));
    EXPECT_FALSE(ValidSheetName("Sheet\x01"));
    EXPECT_FALSE(ValidSheetName(std::string("a\0b", 3)));
    EXPECT_FALSE(ValidSheetName("tab\there"));
}

} // namespace
} // namespace kel::sheet
