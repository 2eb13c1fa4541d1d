// CSV files: a generated table of every kind of cell and every number format written and read
// back gives every value and kind unchanged, and the file written again the same bytes; the
// separator and the character set a file uses are kept; what lies beyond the sheet is said and not
// kept; a sparse sheet writes only what its cells need.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/numformat.h"
#include "sheet/sheetcsv.h"
#include "sheet/sheetdate.h"
#include "sheet/sheetfile.h"

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct CsvFile : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "csvfile", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
    static std::string Bytes(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }
};

// The number formats a cell may carry: the Format dialog's and the workbook format's built-in ones.
std::vector<std::string> NumberFormats()
{
    std::vector<std::string> out{"", "0", "0.00", kCommaFormat, kCurrencyFormat, kPercentFormat, "0.00%", "0.00E+00", "yyyy-mm-dd",
                                 "d-mmm-yyyy h:mm:ss", "0.0000000%"};
    for (int id = 0; id < 50; ++id)
        if (const std::string code = BuiltInFormatCode(id); !code.empty())
            out.push_back(code);
    return out;
}

// Texts that look like figures, dates, logical values or formulas, or hold what a CSV file
// quotes.
const char* const kTexts[] = {
    "12", " 12", "-0", ".5", "5.", "+5", "1e5", "1E+20", "1,234", "1,234,567.5", "0.30000000000000004", "007", "00.5",
    "3/2", "6/5", "Mar 15", "1-2", "12.5%", "$5", "(5)", "2024-03-15", "2024-03-15 13:45", "2024-03-15T13:45:10",
    "13:45", "TRUE", "false", "#N/A", "=1+1", "=\"x\"", "=\"", "'12", "a,b", "a;b", "a\tb", "say \"hi\"", "\"quoted\"",
    "two\nlines", "two\r\nlines", "\r", " ", "  lead and trail  ", "caf\xC3\xA9 \xE2\x82\xAC \xE6\xBC\xA2", ("\xEF\xBB\xBF" "1"),
    "13:45:00", "36:00:00", "2026/12/17", "2026/12/17 13:45:00", "2026-12-17 18:00:00",
    // Figures and dates of a decimal-comma file, the 12-hour clock, figures of many digits.
    "25,50", "1.250,00", "-0,5", "1.500", "15.03.2024", "15.03.24 13:45", "12:30:00 PM", "0.0049999999999999999999",
    "1.000000000000000056e-01", "12345678901234567890",
    // Windows-1252 text that is UTF-8 too, and the marks of UTF-16 and UTF-8 in that code page.
    "\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2", "\xC3\xBF\xC3\xBEx", "\xC3\xBE\xC3\xBFx", "\xC3\xAF\xC2\xBB\xC2\xBFx",
};

// A table of `rows` by 8 cells: numbers of 17 digits, negatives, tiny and huge ones, in every
// number format; dates with and without times and times of day; percentages with more decimals
// than shown; texts; logical values; formulas giving each kind; and empty cells here and there.
Worksheet GeneratedTable(unsigned seed, int rows)
{
    std::mt19937_64 rng(seed);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    std::uniform_real_distribution<double> unit(0, 1);
    const std::vector<std::string> formats = NumberFormats();
    Worksheet ws;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= 8; ++c) {
            double v = 0;
            std::string code = formats[pick(formats.size())];
            switch (pick(14)) {
            case 0: v = (unit(rng) - 0.5) * std::pow(10.0, static_cast<double>(pick(40)) - 20); break; // 17 digits, any scale
            case 1: v = -unit(rng) * 1e6; break;
            case 2: v = unit(rng) * 1e-300; break;
            case 3: v = unit(rng) * 1e300; break;
            case 4: v = std::round(unit(rng) * 1e6) / 1e3; break;
            case 5:
                v = unit(rng) / 3;
                code = pick(2) ? "0%" : "0.00%"; // more decimals than shown
                break;
            case 6: { // a date, with or without its time (to the second or the minute)
                const double seconds = pick(2) ? std::floor(unit(rng) * 86400) : std::floor(unit(rng) * 1440) * 60;
                v = std::floor(unit(rng) * kMaxSerialDate) + (pick(2) ? seconds / 86400 : 0);
                const char* codes[] = {"d-mmm-yy h:mm", "dd.mm.yyyy", "dd.mm.yyyy hh:mm"};
                code = pick(2) ? ShortDateCode() : codes[pick(3)];
                break;
            }
            case 7: // a date-time to the last digit, or a time of day alone (to the minute or not)
                v = pick(2) ? 45000 + unit(rng) * 1000 : pick(2) ? unit(rng) : std::floor(unit(rng) * 1440) * 60 / 86400;
                code = pick(2) ? "h:mm" : "m/d/yyyy h:mm";
                break;
            case 8: ws.SetText(r, c, kTexts[pick(std::size(kTexts))]); continue;
            case 12: // a span of time in hours, to the last digit or in whole seconds
                v = pick(2) ? unit(rng) * 1000 : std::floor(unit(rng) * 86400 * 40) / 86400;
                code = pick(2) ? "[h]:mm" : "[h]:mm:ss";
                break;
            case 13: // -0 shown as a date, and as a number
                v = -0.0;
                code = pick(2) ? "yyyy-mm-dd" : "0.00";
                break;
            case 9: ws.SetLogical(r, c, pick(2) == 0); continue;
            case 10: {
                const char* formulas[] = {"=1/3", "=\"12\"", "=1=1", "=DATE(2024,3,15)+0.75", "=\"a,\"\"b\"\"\"", "=-1/7"};
                ws.SetEntry(r, c, formulas[pick(std::size(formulas))]);
                if (pick(2))
                    ws.ChangeFormat({r, c, r, c}, [&](CellFormat& f) { f.numberFormat = code; });
                continue;
            }
            default: continue; // empty
            }
            ws.SetNumber(r, c, v);
            ws.ChangeFormat({r, c, r, c}, [&](CellFormat& f) { f.numberFormat = code; });
        }
    return ws;
}

// A value's kind as a CSV file keeps it: a number shown as a date or a time is a date (-0 no date
// shows: a number, written with its sign).
enum class Kind { Empty, Number, Date, Text, Logical, Error };
Kind KindOf(const Worksheet& ws, int r, int c)
{
    const Value v = ws.ValueAt(r, c);
    switch (v.kind) {
    case Value::Number:
        return IsDateFormat(ws.Format(r, c).numberFormat) && !std::signbit(v.number) && v.number < kMaxSerialDate + 1 ? Kind::Date : Kind::Number;
    case Value::Text: return Kind::Text;
    case Value::Logical: return Kind::Logical;
    case Value::Error: return Kind::Error;
    default: return Kind::Empty;
    }
}

void ExpectSameValues(const Worksheet& a, const Worksheet& b)
{
    int cells = 0;
    for (int r = 1; r <= std::max(a.UsedRows(), b.UsedRows()); ++r)
        for (int c = 1; c <= std::max(a.UsedCols(), b.UsedCols()); ++c) {
            const Value x = a.ValueAt(r, c), y = b.ValueAt(r, c);
            if (x.kind == Value::Error)
                continue;
            SCOPED_TRACE(RefText(r, c) + " " + a.Text(r, c) + " (" + a.Format(r, c).numberFormat + ")");
            ASSERT_EQ(KindOf(a, r, c), KindOf(b, r, c));
            EXPECT_EQ(std::memcmp(&x.number, &y.number, sizeof x.number), 0) << x.number << " came back as " << y.number;
            EXPECT_EQ(x.text, y.text);
            cells += x.kind != Value::Empty;
        }
    EXPECT_GT(cells, 0);
}

// The generated table, written in each separator and character set and read back: every value of
// the same kind to its last digit (-0 too); written again, the same bytes.
TEST_F(CsvFile, GeneratedTableComesBackUnchanged)
{
    using L = Worksheet::CsvLayout;
    const struct {
        char separator;
        L::Charset charset;
    } layouts[] = {{',', L::Utf8}, {';', L::Utf8Bom}, {'\t', L::Utf16Le}, {',', L::Utf16Be}};
    unsigned seed = 115;
    for (const auto& l : layouts) {
        SCOPED_TRACE(std::string("separator ") + l.separator + ", charset " + std::to_string(l.charset));
        Worksheet ws = GeneratedTable(seed++, 90); // 720 cells
        ws.Csv.separator = l.separator;
        ws.Csv.charset = l.charset;
        ASSERT_TRUE(SaveCsv(ws, At("table.csv")));
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("table.csv")));
        EXPECT_EQ(back.Csv.separator, l.separator);
        EXPECT_EQ(back.Csv.charset, l.charset);
        ExpectSameValues(ws, back);
        const std::string first = Bytes(At("table.csv"));
        ASSERT_TRUE(SaveCsv(back, At("again.csv")));
        EXPECT_TRUE(Bytes(At("again.csv")) == first) << "written again, the file changed";
    }
}

// A file as other programs write it (figures in every spelling, ISO dates, quoted groups of
// thousands), read and written: the second writing gives the same bytes as the first.
TEST_F(CsvFile, AFileReadAndWrittenTwiceGivesTheSameBytes)
{
    const std::string files[] = {
        "0.3333333333333333,0.30000000000000004,1, 2, 3,+5,5.\r\n",
        "a,\"1,234,567\",2024-03-15,2024-03-15 13:45,\"x\"\n3/2,007,TRUE,=A1,\"=\"\"12\"\"\"\n,,,,,,\n1e5,.5,-.5\n",
        "name;value\r\nWalk A;\"1,5\"\r\nWalk B;2\r\n",
        "x\ty\r\n1\t\"a\tb\"\r\n",
    };
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        Write(At("in.csv"), f);
        Worksheet once;
        ASSERT_TRUE(LoadCsv(once, At("in.csv")));
        ASSERT_TRUE(SaveCsv(once, At("once.csv")));
        Worksheet twice;
        ASSERT_TRUE(LoadCsv(twice, At("once.csv")));
        ExpectSameValues(once, twice);
        ASSERT_TRUE(SaveCsv(twice, At("twice.csv")));
        EXPECT_EQ(Bytes(At("twice.csv")), Bytes(At("once.csv")));
    }
}

// The separator a file uses is found (comma, semicolon or tab), its fields read with it and
// written back with it.
TEST_F(CsvFile, SeparatorOfTheFileIsReadAndKept)
{
    const struct {
        const char* file;
        char separator;
        std::vector<std::string> row2; // the second row's cells as shown
        const char* saved;             // the file saved
    } cases[] = {
        // A semicolon file's figures take the decimal comma.
        {"\"name\";\"value\"\r\n\"Walk A\";\"1,5\"\r\n", ';', {"Walk A", "1.5"}, "name;value\r\nWalk A;\"1,5\"\r\n"},
        {"name;value\nWalk A;1,5\nWalk B;2\n", ';', {"Walk A", "1.5"}, "name;value\r\nWalk A;\"1,5\"\r\nWalk B;2\r\n"},
        {"1,5;2,5\r\n3,5;4,5\r\n", ';', {"3.5", "4.5"}, "\"1,5\";\"2,5\"\r\n\"3,5\";\"4,5\"\r\n"},
        {"a;b;\"c\"\r\n1;\"1,234\";3\r\n", ';', {"1", "1.234", "3"}, "a;b;c\r\n1;\"1,234\";3\r\n"},
        {"a\tb\r\n1\t2,5\r\n", '\t', {"1", "2,5"}, "a\tb\r\n1\t\"2,5\"\r\n"},
        {"a,b\r\nx;y,2\r\n", ',', {"x;y", "2"}, "a,b\r\n\"x;y\",2\r\n"},
        {"Report\r\n\r\na;b;c\r\n", ';', {}, "Report\r\n\r\na;b;c\r\n"},
        {"one\r\ntwo\r\n", ',', {"two"}, "one\r\ntwo\r\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        Write(At("sep.csv"), k.file);
        Worksheet ws;
        ASSERT_TRUE(LoadCsv(ws, At("sep.csv")));
        EXPECT_EQ(ws.Csv.separator, k.separator);
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(ws.Text(2, c), c <= static_cast<int>(k.row2.size()) ? k.row2[static_cast<size_t>(c - 1)] : "") << c;
        ASSERT_TRUE(SaveCsv(ws, At("saved.csv")));
        EXPECT_EQ(Bytes(At("saved.csv")), k.saved);
    }
}

// The character set of a file is kept: UTF-8 with and without its mark, Windows-1252 and UTF-16
// in either byte order are read right and written back as they were; a file holding code-0 bytes
// without a UTF-16 mark is refused by name.
TEST_F(CsvFile, CharacterSetOfTheFileIsKept)
{
    using L = Worksheet::CsvLayout;
    const std::string text = "name,value\r\ncaf\xC3\xA9 \xE2\x82\xAC,1.5\r\n"; // café €
    auto utf16 = [&](bool little) {
        std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const QChar ch : QString::fromUtf8(text.c_str())) {
            const char hi = static_cast<char>(ch.unicode() >> 8), lo = static_cast<char>(ch.unicode() & 0xFF);
            out += little ? lo : hi;
            out += little ? hi : lo;
        }
        return out;
    };
    const struct {
        const char* what;
        std::string bytes;
        L::Charset charset;
    } cases[] = {
        {"UTF-8", text, L::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text, L::Utf8Bom},
        {"Windows-1252", "name,value\r\ncaf\xE9 \x80,1.5\r\n", L::Windows1252},
        {"UTF-16 little-endian", utf16(true), L::Utf16Le},
        {"UTF-16 big-endian", utf16(false), L::Utf16Be},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Write(At("in.csv"), k.bytes);
        Worksheet ws;
        ASSERT_TRUE(LoadCsv(ws, At("in.csv")));
        EXPECT_EQ(ws.Csv.charset, k.charset);
        EXPECT_EQ(ws.Text(1, 1), "name");
        EXPECT_EQ(ws.Text(2, 1), "caf\xC3\xA9 \xE2\x82\xAC");
        EXPECT_EQ(ws.ValueAt(2, 2).number, 1.5);
        std::string notice = "x";
        ASSERT_TRUE(SaveCsv(ws, At("out.csv"), &notice));
        EXPECT_EQ(notice, "");
        EXPECT_EQ(Bytes(At("out.csv")), k.bytes);
    }
    // A character Windows-1252 has not: the file is written in UTF-8 with its mark, and said so.
    Write(At("in.csv"), "caf\xE9\r\n");
    Worksheet ws;
    ASSERT_TRUE(LoadCsv(ws, At("in.csv")));
    ws.SetText(2, 1, "\xE6\xBC\xA2");
    std::string notice;
    ASSERT_TRUE(SaveCsv(ws, At("out.csv"), &notice));
    EXPECT_EQ(Bytes(At("out.csv")), "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xE6\xBC\xA2\r\n");
    EXPECT_NE(notice.find("UTF-8 with a byte-order mark"), std::string::npos) << notice;
    // Code-0 bytes without a mark: no text; refused by name, and the sheet is left as it was.
    Write(At("nul.csv"), std::string("n\0a\0m\0e\0", 8));
    Worksheet keep;
    keep.SetText(1, 1, "kept");
    const Status s = LoadCsv(keep, At("nul.csv"));
    EXPECT_FALSE(s);
    EXPECT_NE(s.message().find("nul.csv"), std::string::npos) << s.message();
    EXPECT_EQ(keep.Text(1, 1), "kept");
}

// A file reaching past the sheet's last row or column: what lies beyond is not read (nothing is
// kept out of sight), and reading says so, naming the sheet's size and the first cell beyond.
TEST_F(CsvFile, WhatLiesBeyondTheSheetIsSaidAndNotKept)
{
    std::string tall;
    for (int r = 1; r <= 20000; ++r)
        tall += std::to_string(r) + ",x\r\n";
    std::string wide;
    for (int c = 1; c <= 257; ++c)
        wide += (c > 1 ? "," : "") + std::to_string(c);
    wide += "\r\n";
    std::string padded = "1,2";
    padded += std::string(300, ',') + "\r\n"; // empty fields beyond: nothing is lost
    const struct {
        const char* what;
        std::string file;
        int rows, cols;
        const char* notice;
    } cases[] = {
        {"20,000 lines", tall, kMaxRows, 2,
         "The sheet holds 16,384 rows and 256 columns; cell A16385 lies beyond them. What the file holds past row 16,384 or "
         "column IV was not read: it has 20,000 rows and 2 columns."},
        {"257 fields", wide, 1, kMaxCols,
         "The sheet holds 16,384 rows and 256 columns; cell IW1 lies beyond them. What the file holds past row 16,384 or "
         "column IV was not read: it has 1 row and 257 columns."},
        {"empty fields beyond", padded, 1, 2, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Write(At("big.csv"), k.file);
        Worksheet ws;
        std::string notice;
        ASSERT_TRUE(LoadCsv(ws, At("big.csv"), &notice));
        EXPECT_EQ(notice, k.notice);
        EXPECT_EQ(ws.UsedRows(), k.rows);
        EXPECT_EQ(ws.UsedCols(), k.cols);
        EXPECT_EQ(ws.Csv.beyondRow > 0, *k.notice != 0);
        int type = 0;
        std::vector<Worksheet> book;
        std::string bookNotice;
        ASSERT_TRUE(LoadBookFile(book, At("big.csv"), type, &bookNotice));
        EXPECT_EQ(bookNotice, k.notice);
    }
}

// A sheet holding IV1 and A16384 writes what those two cells need, and reads back the same; the
// character U+FEFF at the start of A1 is written quoted, so that it is not taken for the mark of
// UTF-8, and comes back as the text it was.
TEST_F(CsvFile, SparseCellsAndAMarkCharacterInA1)
{
    Worksheet ws;
    ws.SetNumber(1, kMaxCols, 1);
    ws.SetText(kMaxRows, 1, "last");
    ASSERT_TRUE(SaveCsv(ws, At("sparse.csv")));
    EXPECT_EQ(fs::file_size(At("sparse.csv")), 255u + 1 + 2 * (kMaxRows - 1) + 4 + 2);
    Worksheet back;
    ASSERT_TRUE(LoadCsv(back, At("sparse.csv")));
    EXPECT_EQ(back.ValueAt(1, kMaxCols).number, 1);
    EXPECT_EQ(back.Text(kMaxRows, 1), "last");
    EXPECT_EQ(back.UsedRows(), kMaxRows);

    for (const auto charset : {Worksheet::CsvLayout::Utf8, Worksheet::CsvLayout::Utf8Bom}) {
        SCOPED_TRACE(charset);
        Worksheet mark;
        mark.Csv.charset = charset;
        mark.SetText(1, 1, "\xEF\xBB\xBF" "1");
        mark.SetNumber(1, 2, 2);
        ASSERT_TRUE(SaveCsv(mark, At("mark.csv")));
        Worksheet read;
        ASSERT_TRUE(LoadCsv(read, At("mark.csv")));
        EXPECT_EQ(read.ValueAt(1, 1).kind, Value::Text);
        EXPECT_EQ(read.ValueAt(1, 1).text, "\xEF\xBB\xBF" "1");
        EXPECT_EQ(read.ValueAt(1, 2).number, 2);
    }
}

// Every CSV file the worksheet writes, in each separator and each character set, reopens with the
// same cells, with its separator, and in the character set it was written in (Windows-1252 text
// that would read back as other characters is written in UTF-8 with its mark, and said so).
TEST_F(CsvFile, EveryLayoutReopensWithTheSameCells)
{
    using L = Worksheet::CsvLayout;
    unsigned seed = 1220;
    for (const char separator : {',', ';', '\t'})
        for (const L::Charset charset : {L::Utf8, L::Utf8Bom, L::Windows1252, L::Utf16Le, L::Utf16Be}) {
            SCOPED_TRACE(std::string("separator ") + separator + ", charset " + std::to_string(charset));
            Worksheet ws = GeneratedTable(seed++, 40);
            if (charset == L::Windows1252)
                for (int r = 1; r <= 40; ++r)
                    for (int c = 1; c <= 8; ++c)
                        if (ws.ValueAt(r, c).kind == Value::Text && ws.Text(r, c).find("\xE6\xBC\xA2") != std::string::npos)
                            ws.SetText(r, c, "caf\xC3\xA9"); // a character the code page has
            ws.Csv.separator = separator;
            ws.Csv.charset = charset;
            L::Charset written = charset;
            std::string notice;
            ASSERT_TRUE(SaveCsv(ws, At("layout.csv"), &notice, &written));
            EXPECT_EQ(notice.empty(), written == charset) << notice;
            Worksheet back;
            ASSERT_TRUE(LoadCsv(back, At("layout.csv")));
            EXPECT_EQ(back.Csv.separator, separator);
            // (A Windows-1252 file of ASCII alone is UTF-8 as well, and read as such.)
            const std::string bytes = Bytes(At("layout.csv"));
            const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
            EXPECT_EQ(back.Csv.charset, written == L::Windows1252 && ascii ? L::Utf8 : written);
            ExpectSameValues(ws, back);
        }
}

// A semicolon or tab file none of whose first thousand lines has two fields: written, its first
// line ends in an empty field, so that it reopens with its separator and the same cells.
TEST_F(CsvFile, SeparatorIsFoundAgainWhenNoEarlyLineHasTwoFields)
{
    for (const char sep : {';', '\t'}) {
        SCOPED_TRACE(std::string("separator ") + sep);
        std::string file = std::string("a") + sep + "\r\n";
        for (int i = 0; i < 999; ++i)
            file += "\r\n";
        file += std::string("1") + sep + "2\r\n";
        Write(At("late.csv"), file);
        Worksheet ws;
        ASSERT_TRUE(LoadCsv(ws, At("late.csv")));
        ASSERT_EQ(ws.Csv.separator, sep);
        EXPECT_EQ(ws.ValueAt(1001, 2).number, 2);
        ASSERT_TRUE(SaveCsv(ws, At("late saved.csv")));
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("late saved.csv")));
        EXPECT_EQ(back.Csv.separator, sep);
        EXPECT_EQ(back.Text(1, 1), "a");
        EXPECT_EQ(back.ValueAt(1001, 1).number, 1);
        EXPECT_EQ(back.ValueAt(1001, 2).number, 2);
        // A sheet whose first row is empty likewise.
        ws.SetText(1, 1, "");
        ASSERT_TRUE(SaveCsv(ws, At("late saved.csv")));
        ASSERT_TRUE(LoadCsv(back, At("late saved.csv")));
        EXPECT_EQ(back.Csv.separator, sep);
        EXPECT_EQ(back.ValueAt(1001, 2).number, 2);
    }
}

// The separator is told from what lies outside quotation marks: a tab or a semicolon inside a
// quoted field separates nothing. Each file opens with its fields, and saved and opened again gives
// the same cells with the same separator.
TEST_F(CsvFile, SeparatorIsToldFromWhatLiesOutsideQuotes)
{
    const struct {
        const char* file;
        char separator;
        std::vector<std::vector<std::string>> cells; // row by row, as shown
    } cases[] = {
        // A1 empty, B1 a line break and a tab (the tab after the closing mark is part of B1).
        {",\"\n\"\t", ',', {{"", "\n\t"}}},
        {",\"\n\t\",\r\n", ',', {{"", "\n\t"}}},
        {"\"a\tb\",\"c\td\"\r\nx,y\r\n", ',', {{"a\tb", "c\td"}, {"x", "y"}}},
        {"\"a;b\"\t\"c;d\"\r\n", '\t', {{"a;b", "c;d"}}},
        {"\"1,5\";\"x\ty\"\r\n", ';', {{"1.5", "x\ty"}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        Write(At("quoted.csv"), k.file);
        Worksheet ws;
        ASSERT_TRUE(LoadCsv(ws, At("quoted.csv")));
        EXPECT_EQ(ws.Csv.separator, k.separator);
        auto expectCells = [&](const Worksheet& s) {
            for (size_t r = 0; r < k.cells.size(); ++r)
                for (size_t c = 0; c < k.cells[r].size(); ++c)
                    EXPECT_EQ(s.Text(static_cast<int>(r) + 1, static_cast<int>(c) + 1), k.cells[r][c]) << RefText(int(r) + 1, int(c) + 1);
            EXPECT_EQ(s.UsedCols(), static_cast<int>(k.cells[0].size()));
        };
        expectCells(ws);
        ASSERT_TRUE(SaveCsv(ws, At("quoted saved.csv")));
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("quoted saved.csv")));
        EXPECT_EQ(back.Csv.separator, k.separator) << Bytes(At("quoted saved.csv"));
        expectCells(back);
    }
}

// Files other programs wrote in which two separators both part lines, some with a stray quotation
// mark: the separator that parts every line is found, however the marks fall with the others, and
// the file saved keeps it and every field.
TEST_F(CsvFile, SeparatorPartingMostLinesWinsOverStrayQuotationMarks)
{
    const struct {
        const char* file;
        char separator;
        int row;
        std::vector<std::string> cells; // the cells of that row as shown
        const char* saved;
    } cases[] = {
        // A note beginning with a quoted word; read with commas, the decimal commas part three
        // lines and the mark falls within a field. Gnumeric reads semicolons too.
        {"Spieler;Notiz;Einsatz\r\nAnna;gut;1,5\r\nBo;\"Ass\" hoch;2,5\r\nCy;x;3,25\r\n", ';', 3, {"Bo", "Ass hoch", "2.5"},
         "Spieler;Notiz;Einsatz\r\nAnna;gut;\"1,5\"\r\nBo;Ass hoch;\"2,5\"\r\nCy;x;\"3,25\"\r\n"},
        // Inches within a note (as Gnumeric reads it), and notes beginning with a quoted word.
        {"Spieler;Notiz;Einsatz\r\nAnna;5\" tall;1,5\r\nBo;x;2,5\r\n", ';', 2, {"Anna", "5\" tall", "1.5"},
         "Spieler;Notiz;Einsatz\r\nAnna;\"5\"\" tall\";\"1,5\"\r\nBo;x;\"2,5\"\r\n"},
        {"a;b;c\r\n\"x\" y;1,5;2\r\n\"p\" q;3,5;4\r\n", ';', 2, {"x y", "1.5", "2"}, "a;b;c\r\nx y;\"1,5\";2\r\np q;\"3,5\";4\r\n"},
        // Read with commas, no mark falls out of place, but only two lines are parted.
        {"Spieler;Notiz;Einsatz\r\nAnna;gut;1,5\r\nBo;1,\"x\",2;2,5\r\n", ';', 3, {"Bo", "1,\"x\",2", "2.5"},
         "Spieler;Notiz;Einsatz\r\nAnna;gut;\"1,5\"\r\nBo;\"1,\"\"x\"\",2\";\"2,5\"\r\n"},
        // A plain semicolon or tab file of decimal commas.
        {"name;value\r\nA;1,5\r\nB;2,5\r\nC;3\r\n", ';', 2, {"A", "1.5"}, "name;value\r\nA;\"1,5\"\r\nB;\"2,5\"\r\nC;3\r\n"},
        {"a\tb\r\n1,5\t2\r\n3,5\t4\r\n", '\t', 2, {"1,5", "2"}, "a\tb\r\n\"1,5\"\t2\r\n\"3,5\"\t4\r\n"},
        {"a\tb\tc\r\n\"x, y\" z\t1\t2\r\n", '\t', 2, {"x, y z", "1", "2"}, "a\tb\tc\r\n\"x, y z\"\t1\t2\r\n"},
        // Comma files with semicolons in their texts, quoted or not, as Gnumeric reads them.
        {"name,note\r\nA,\"x;y\"\r\nB,\"p;q\"\r\n", ',', 2, {"A", "x;y"}, "name,note\r\nA,\"x;y\"\r\nB,\"p;q\"\r\n"},
        {"name,note\r\nA,x;y\r\nB,p;q\r\n", ',', 2, {"A", "x;y"}, "name,note\r\nA,\"x;y\"\r\nB,\"p;q\"\r\n"},
        {"x,y\r\n\"a;b\" c,2\r\n\"d;e\" f,3\r\n", ',', 2, {"a;b c", "2"}, "x,y\r\n\"a;b c\",2\r\n\"d;e f\",3\r\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        Write(At("two.csv"), k.file);
        Worksheet ws;
        ASSERT_TRUE(LoadCsv(ws, At("two.csv")));
        EXPECT_EQ(ws.Csv.separator, k.separator);
        for (int c = 1; c <= 4; ++c)
            EXPECT_EQ(ws.Text(k.row, c), c <= static_cast<int>(k.cells.size()) ? k.cells[static_cast<size_t>(c - 1)] : "") << c;
        ASSERT_TRUE(SaveCsv(ws, At("two saved.csv")));
        EXPECT_EQ(Bytes(At("two saved.csv")), k.saved);
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("two saved.csv")));
        EXPECT_EQ(back.Csv.separator, k.separator);
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(back.Text(r, c), ws.Text(r, c)) << RefText(r, c);
    }
}

// A comma sheet whose quoted cell, read with tabs, opens a quoted field that runs over the rows
// of one cell below it: those rows end in an empty field, so that the commas part more lines
// than the tabs, and the sheet reads back with its commas.
TEST_F(CsvFile, RowsOfOneCellEndInAFieldWhereAnotherSeparatorWouldPartMoreLines)
{
    Worksheet ws;
    ws.SetText(1, 1, "a");
    ws.SetText(1, 2, "\"\n\t");
    ws.SetText(2, 1, "x");
    ws.SetText(3, 1, "y");
    ASSERT_TRUE(SaveCsv(ws, At("astray.csv")));
    EXPECT_EQ(Bytes(At("astray.csv")), "a,\"\"\"\n\t\"\r\nx,\r\ny,\r\n");
    Worksheet back;
    ASSERT_TRUE(LoadCsv(back, At("astray.csv")));
    EXPECT_EQ(back.Csv.separator, ',');
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(back.Text(r, c), ws.Text(r, c)) << RefText(r, c);
}

// A sheet of one column whose first cell holds a line break, saved with a semicolon or a tab: the
// empty field that lets the separator be found again ends the first line, not the first line
// break inside the quoted cell.
TEST_F(CsvFile, TheFieldThatMarksTheSeparatorEndsTheFirstLineOutsideItsQuotes)
{
    for (const char sep : {';', '\t'}) {
        SCOPED_TRACE(std::string("separator ") + sep);
        Worksheet ws;
        ws.Csv.separator = sep;
        ws.SetText(1, 1, "first\r\nline");
        ws.SetText(2, 1, "second");
        ASSERT_TRUE(SaveCsv(ws, At("column.csv")));
        EXPECT_EQ(Bytes(At("column.csv")), std::string("\"first\r\nline\"") + sep + "\r\nsecond\r\n");
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("column.csv")));
        EXPECT_EQ(back.Csv.separator, sep);
        EXPECT_EQ(back.Text(1, 1), "first\r\nline");
        EXPECT_EQ(back.Text(2, 1), "second");
        EXPECT_EQ(back.UsedCols(), 1);
    }
}

// Generated sheets of texts made of separators, quotation marks, line breaks and the marks of
// figures, dates and formulas, among figures and logical values, in every separator and character
// set: what the worksheet writes always reads back with the separator it was written with and the
// same cells.
TEST_F(CsvFile, EveryGeneratedSheetReadsBackWithItsSeparatorAndItsCells)
{
    using L = Worksheet::CsvLayout;
    std::mt19937 rng(132);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    const char* const pieces[] = {",", ";", "\t", "\"", "\n", "\r\n", "\r", " ", "a", "7", "0", "=", "#", ":", "/", ".",
                                  "%", "$", "-", "(", ")", "e", "TRUE", "#N/A", "Mar"};
    const char seps[] = {',', ';', '\t'};
    const L::Charset charsets[] = {L::Utf8, L::Utf8Bom, L::Windows1252, L::Utf16Le, L::Utf16Be};
    int checked = 0;
    for (int n = 0; n < 1500; ++n) {
        Worksheet ws;
        ws.Csv.separator = seps[pick(3)];
        ws.Csv.charset = charsets[pick(std::size(charsets))];
        const int rows = 1 + static_cast<int>(pick(3)), cols = 1 + static_cast<int>(pick(3));
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                switch (pick(6)) {
                case 0:
                    break; // empty
                case 1:
                    ws.SetNumber(r, c, std::ldexp(static_cast<double>(static_cast<int>(rng() % 20001) - 10000), static_cast<int>(pick(40)) - 20));
                    break;
                case 2:
                    ws.SetLogical(r, c, pick(2) == 0);
                    break;
                default: {
                    std::string t;
                    for (size_t k = 1 + pick(5); k > 0; --k)
                        t += pieces[pick(std::size(pieces))];
                    ws.SetText(r, c, t);
                }
                }
        if (ws.Empty())
            continue; // an empty file has no separator to find
        std::string trace;
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                trace += (c > 1 ? " | " : r > 1 ? " // " : "") + ws.Text(r, c);
        SCOPED_TRACE(std::string("separator ") + ws.Csv.separator + ": " + trace);
        ASSERT_TRUE(SaveCsv(ws, At("generated.csv")));
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("generated.csv")));
        ASSERT_EQ(back.Csv.separator, ws.Csv.separator) << Bytes(At("generated.csv"));
        for (int r = 1; r <= rows + 1; ++r)
            for (int c = 1; c <= cols + 1; ++c) {
                const Value x = ws.ValueAt(r, c), y = back.ValueAt(r, c);
                ASSERT_EQ(y.kind, x.kind) << RefText(r, c) << " " << Bytes(At("generated.csv"));
                ASSERT_EQ(y.text, x.text) << RefText(r, c) << " " << Bytes(At("generated.csv"));
                ASSERT_EQ(std::memcmp(&y.number, &x.number, sizeof x.number), 0) << RefText(r, c);
                checked += x.kind != Value::Empty;
            }
    }
    EXPECT_GT(checked, 3000);
}

// A Windows-1252 file whose text would read back as other characters (accented text that forms
// UTF-8, "ÿþ" or "ï»¿" at its start): reopened, the same cells.
TEST_F(CsvFile, Windows1252TextThatReadsAsAnotherCharsetComesBackTheSame)
{
    using L = Worksheet::CsvLayout;
    const char* const texts[] = {"\xC3\xBF\xC3\xBE" "ab", "\xC3\xBE\xC3\xBF" "ab", "\xC3\xAF\xC2\xBB\xC2\xBF" "ab",
                                 "\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2", "caf\xC3\xA9"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        Worksheet ws;
        ws.Csv.charset = L::Windows1252;
        ws.SetText(1, 1, t);
        ws.SetNumber(1, 2, 5);
        L::Charset written = L::Utf8;
        std::string notice;
        ASSERT_TRUE(SaveCsv(ws, At("cp.csv"), &notice, &written));
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("cp.csv")));
        EXPECT_EQ(back.Text(1, 1), t);
        EXPECT_EQ(back.ValueAt(1, 2).number, 5);
        EXPECT_EQ(back.Csv.charset, written);
        // Kept in the code page where it reads back so; else in UTF-8 with its mark, and said so.
        const bool utf8Too = std::string(t) == "\xC3\xA2\xE2\x82\xAC\xE2\x84\xA2" || std::string(t) == "\xC3\xAF\xC2\xBB\xC2\xBF" "ab";
        EXPECT_EQ(written, utf8Too ? L::Utf8Bom : L::Windows1252);
        EXPECT_EQ(notice.empty(), !utf8Too) << notice;
    }
}

// A field longer than a cell holds is cut to kMaxCellText characters on opening, and the notice
// says so; the sheet then saves as a workbook.
// The rows of a CSV text as its fields (quotation marks taken off, doubled ones as one), split at
// commas: the file as another program's reading of it gave it back.
std::vector<std::vector<std::string>> CommaFields(const std::string& text)
{
    std::vector<std::vector<std::string>> rows(1);
    std::string f;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                f += text[++i];
            else if (ch == '"')
                quoted = false;
            else
                f += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',' || ch == '\n') {
            rows.back().push_back(f);
            f.clear();
            if (ch == '\n')
                rows.emplace_back();
        } else if (ch != '\r') {
            f += ch;
        }
    }
    if (!f.empty())
        rows.back().push_back(f);
    if (rows.back().empty())
        rows.pop_back();
    return rows;
}

// Texts that look like figures, dates, times, logical values, errors or formulas to this reader or
// to another spreadsheet are written as ="..." inside quotation marks. LibreOffice 7.4 and
// Gnumeric 1.12 (texts-written.lo.csv and texts-written.gnumeric.csv: each one's reading of the file
// saved again as shown, by fixtures/csv/make_textfields.sh) find the separator, keep each field in
// its own cell and read each such field as its text (0.50 stays 0.50, where the figure would show
// 0.5; 007 stays 007 where both show 7; =1+1 stays where both compute 2; 1/2, 12:30, 3/15/2024 and
// Mar 15 stay where they read dates and times; $3, (5) and 50% where they read 3, -5 and 0.5;
// #N/A, which Gnumeric reads bare as the error); this reader reads each back as the same text.
// Texts neither reads as anything else (Seat 07, 10-K, and 1,5, a decimal-comma locale's figure)
// are written as they are.
TEST_F(CsvFile, TextsThatLookLikeFiguresKeepTheirCellsElsewhereAndHere)
{
    const std::vector<std::vector<std::string>> cells = {
        {"Seat", "Net", "Code"},   {"0.50", "5", "12.5"},    {"1,234", "TRUE", "2024-03-15"},
        {"13:45:00", "-0", "1e5"}, {"12.50", "12.5", "+5"}, {"say \"hi\"", " 12", "plain text"},
        {"007", "=A1", "=1+1"},    {"1/2", "$3", "(5)"},     {"50%", "12:30", "3/15/2024"},
        {"#N/A", "Mar 15", "3:2"}, {"Seat 07", "1,5", "10-K"},
    };
    Worksheet ws;
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const int row = static_cast<int>(r) + 1, col = static_cast<int>(c) + 1;
            if (col == 2 && (row == 2 || row == 5))
                ws.SetNumber(row, col, std::stod(cells[r][c])); // figures among the texts
            else
                ws.SetText(row, col, cells[r][c]);
        }
    const fs::path fixtures = fs::path(KELVANE_TEST_DIR) / "fixtures" / "csv";
    const std::string written = CsvText(ws);
    EXPECT_EQ(written, Bytes(fixtures / "texts-written.csv")) << "the file the other programs read is no longer what is written";
    EXPECT_EQ(written.find(",=\""), std::string::npos);
    for (const char* other : {"texts-written.lo.csv", "texts-written.gnumeric.csv"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(CommaFields(Bytes(fixtures / other)), cells);
    }
    Worksheet back;
    ReadCsvText(back, written);
    for (size_t r = 0; r < cells.size(); ++r)
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const int row = static_cast<int>(r) + 1, col = static_cast<int>(c) + 1;
            SCOPED_TRACE(cells[r][c]);
            const Value was = ws.ValueAt(row, col), v = back.ValueAt(row, col);
            ASSERT_EQ(v.kind, was.kind);
            EXPECT_EQ(v.text, was.text);
            EXPECT_EQ(v.number, was.number);
        }
}

// A time shown alone is written as that time, whether it was typed (13:45) or read from another
// program's file (05:30:00); a day of a workbook counting its days from 1904 is written as the day
// it is (1 January 1904 is its day 0), a number past the last day a date names as the figure it
// is. Read back, each time is the same number, shown as a time.
TEST_F(CsvFile, TimesAreWrittenAsTimesAndDaysAsTheDaysTheyAre)
{
    Worksheet ws;
    ReadCsvText(ws, "05:30:00\r\n");
    ws.SetEntry(2, 1, "13:45");
    ws.SetEntry(3, 1, "=TIME(12,0,1)");
    ws.ChangeFormat({3, 1, 3, 1}, [](CellFormat& f) { f.numberFormat = "h:mm"; });
    ws.SetEntry(4, 1, "0:00");
    ws.SetEntry(5, 1, "1:05:30 PM");
    EXPECT_EQ(CsvText(ws), "05:30:00\r\n13:45:00\r\n12:00:01\r\n00:00:00\r\n13:05:30\r\n");
    Worksheet back;
    ReadCsvText(back, CsvText(ws));
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(back.ValueAt(r, 1).number, ws.ValueAt(r, 1).number);
        EXPECT_TRUE(IsTimeFormat(back.Format(r, 1).numberFormat));
    }

    Worksheet d1904;
    d1904.Dates1904 = true;
    const struct {
        double value;
        const char* format;
        const char* field;
    } days[] = {
        {0, "yyyy-mm-dd", "1904-01-01"},
        {0.5, "yyyy-mm-dd hh:mm", "1904-01-01 12:00:00"},
        {44911, "yyyy-mm-dd", "2026-12-17"},
        {-1430, "yyyy-mm-dd", "1900-01-31"},
        {kMaxSerialDate - 1462, "d-mmm-yyyy", "9999-12-31"},
        {kMaxSerialDate, "yyyy-mm-dd", "2958465"},
        {0.5, "h:mm", "12:00:00"},
        {1.5, "h:mm", "1904-01-02 12:00:00"},
        {1.5, "[h]:mm", "36:00:00"},
        {44911, "0.00", "44911"},
    };
    for (int i = 0; i < static_cast<int>(std::size(days)); ++i) {
        d1904.SetNumber(i + 1, 1, days[i].value);
        const char* code = days[i].format;
        d1904.ChangeFormat({i + 1, 1, i + 1, 1}, [code](CellFormat& f) { f.numberFormat = code; });
    }
    std::string expected;
    for (const auto& d : days)
        expected += std::string(d.field) + "\r\n";
    EXPECT_EQ(CsvText(d1904), expected);
}

// A decimal-comma file (separated by semicolons) holds the decimals of a second after a comma, as
// its figures' decimals: a German program's time of that form is read as the time it is, and the
// times, spans and dates with times that formulas compute (differences of times, a time plus ten
// minutes, which a double seldom holds to the second) are written so, where a point would leave
// them texts to a German program. Read back, every value is the one written, to its last bit. In
// a file of another separator such a field stays the text it is, and in a decimal-comma file a
// text of that form is written as a text.
TEST_F(CsvFile, DecimalCommaFileHoldsDecimalsOfASecondAfterAComma)
{
    Write(At("zeiten.csv"), "Datum;Beginn;Ende;Lauf\r\n"
                            "10.03.2024;13:45;14:10;13:45:10,5\r\n"
                            "11.03.2024;09:05;17:35;15.03.2024 09:05:30,25\r\n"
                            "14.03.2024;07:15;08:00;36:00:00,5\r\n"
                            "15.03.2024;11:11;12:34;2024-03-15 11:11:11,125\r\n");
    Worksheet ws;
    ASSERT_TRUE(LoadCsv(ws, At("zeiten.csv")));
    ASSERT_EQ(ws.Csv.separator, ';');
    const double read[] = {(13 * 3600 + 45 * 60 + 10.5) / 86400, 45366 + (9 * 3600 + 5 * 60 + 30.25) / 86400, 1.5 + 0.5 / 86400,
                           45366 + (11 * 3600 + 11 * 60 + 11.125) / 86400};
    for (int r = 2; r <= 5; ++r) {
        SCOPED_TRACE(ws.Entry(r, 4));
        ASSERT_EQ(ws.ValueAt(r, 4).kind, Value::Number);
        EXPECT_NEAR(ws.ValueAt(r, 4).number, read[r - 2], 1e-9);
        EXPECT_TRUE(IsDateFormat(ws.Format(r, 4).numberFormat)) << ws.Format(r, 4).numberFormat;
    }
    const struct {
        const char* formula;
        const char* format;
    } computed[] = {{"=C{}-B{}", "[h]:mm"}, {"=B{}+TIME(0,10,0)", "hh:mm"}, {"=A{}+B{}+C{}/7", "dd.mm.yyyy hh:mm:ss"}};
    for (int r = 2; r <= 5; ++r)
        for (int k = 0; k < 3; ++k) {
            std::string f = computed[k].formula;
            for (size_t at = f.find("{}"); at != std::string::npos; at = f.find("{}"))
                f.replace(at, 2, std::to_string(r));
            ws.SetEntry(r, 5 + k, f);
            const char* code = computed[k].format;
            ws.ChangeFormat({r, 5 + k, r, 5 + k}, [code](CellFormat& c) { c.numberFormat = code; });
        }
    ws.SetText(6, 1, "13:45:10,5");
    ASSERT_TRUE(SaveCsv(ws, At("zeiten.csv")));
    const std::string saved = Bytes(At("zeiten.csv"));
    // Seconds with their decimals after a comma, never after a point.
    EXPECT_FALSE(std::regex_search(saved, std::regex(R"(:\d\d\.\d)"))) << saved;
    EXPECT_TRUE(std::regex_search(saved, std::regex(R"(\d:\d\d:\d\d,\d)"))) << saved;
    EXPECT_NE(saved.find("=\"\"13:45:10,5\"\""), std::string::npos) << saved;
    Worksheet back;
    ASSERT_TRUE(LoadCsv(back, At("zeiten.csv")));
    ExpectSameValues(ws, back);
    EXPECT_EQ(ReadCsvField("13:45:10,5").value.kind, Value::Text);
}

// A semicolon file whose figures have a decimal point (as the program's earlier versions and
// programs of decimal-point locales write one) is read and written with the decimal point; one
// with a figure only a decimal comma reads, or with none either sign alone reads, with the comma.
TEST_F(CsvFile, ASemicolonFileReadsItsFiguresWithTheDecimalSignItsFiguresShow)
{
    const struct {
        const char* file;
        bool pointFigures;
        std::vector<double> figures; // the second column's cells
        const char* saved;           // the file saved
    } cases[] = {
        {"Runde;Wert\r\n1;1.125\r\n2;-2.375\r\n3;0.5\r\n4;123.456\r\n5;1.125E-07\r\n6;1250\r\n", true,
         {1.125, -2.375, 0.5, 123.456, 1.125e-07, 1250},
         "Runde;Wert\r\n1;1.125\r\n2;-2.375\r\n3;0.5\r\n4;123.456\r\n5;1.125E-07\r\n6;1250\r\n"},
        {"a;b\r\n1;\"1,234\"\r\n2;-1,234.57\r\n", true, {1234, -1234.57}, "a;b\r\n1;1234\r\n2;-1234.57\r\n"},
        {"a;b\r\n1;1.250\r\n2;25,50\r\n", false, {1250, 25.5}, "a;b\r\n1;1250\r\n2;\"25,5\"\r\n"},
        {"a;b\r\n1;1.250\r\n2;100\r\n", false, {1250, 100}, "a;b\r\n1;1250\r\n2;100\r\n"},
        {"a;b\r\n1;0.5\r\n2;0,25\r\n", false, {0.5, 0.25}, "a;b\r\n1;\"0,5\"\r\n2;\"0,25\"\r\n"},
        // A German file of whole amounts beside days written "15.03": its thousands stay thousands.
        {"a;b\r\n1;15.03\r\n2;1.250\r\n3;1.000\r\n", false, {15.03, 1250, 1000}, "a;b\r\n1;\"15,03\"\r\n2;1250\r\n3;1000\r\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.file);
        Write(At("semi.csv"), k.file);
        Worksheet ws;
        ASSERT_TRUE(LoadCsv(ws, At("semi.csv")));
        ASSERT_EQ(ws.Csv.separator, ';');
        EXPECT_EQ(ws.Csv.pointFigures, k.pointFigures);
        for (size_t i = 0; i < k.figures.size(); ++i) {
            const Value v = ws.ValueAt(static_cast<int>(i) + 2, 2);
            ASSERT_EQ(v.kind, Value::Number) << i;
            EXPECT_DOUBLE_EQ(v.number, k.figures[i]) << i;
        }
        ASSERT_TRUE(SaveCsv(ws, At("saved.csv")));
        EXPECT_EQ(Bytes(At("saved.csv")), k.saved);
        Worksheet back;
        ASSERT_TRUE(LoadCsv(back, At("saved.csv")));
        ExpectSameValues(ws, back);
    }
}

TEST_F(CsvFile, AFieldLongerThanACellIsCutAndSaid)
{
    Write(At("long.csv"), "a," + std::string(40000, 'x') + "\r\n" + std::string(32767, 'y') + ",b\r\n");
    Worksheet ws;
    std::string notice;
    ASSERT_TRUE(LoadCsv(ws, At("long.csv"), &notice));
    EXPECT_EQ(ws.Text(1, 2), std::string(32767, 'x'));
    EXPECT_EQ(ws.Text(2, 1), std::string(32767, 'y'));
    EXPECT_NE(notice.find("1 field was longer than 32,767 characters"), std::string::npos) << notice;
    EXPECT_NE(notice.find("B1"), std::string::npos) << notice;
    EXPECT_TRUE(SaveXlsx(ws, At("long.xlsx")));
    // A file with no such field says nothing.
    Write(At("short.csv"), "a," + std::string(32767, 'x') + "\r\n");
    ASSERT_TRUE(LoadCsv(ws, At("short.csv"), &notice));
    EXPECT_EQ(notice, "");
}

} // namespace
} // namespace kel::sheet
