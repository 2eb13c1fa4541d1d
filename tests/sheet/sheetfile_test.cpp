// Worksheet files: a workbook saved and opened again holds the same values, formulas and formats;
// CSV round trips; failures are reported and leave no half-written file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/scratchfolder.h"
#include "platform/zip.h"
#include "sheet/sheetfile.h"
#include "tests/processlocale.h"
#include "tests/sheet/packageparts.h"

#include <zip.h>

namespace kel::sheet {
namespace {

namespace fs = std::filesystem;

struct SheetFileTest : ::testing::Test {
    ScratchFolder dir{fs::temp_directory_path(), "sheetfile", ""};
    fs::path At(const char* name) const { return dir.path() / name; }
};

Worksheet Sample()
{
    Worksheet ws;
    ws.PasteText(1, 1, "Seat\tRounds\tWon\tWin %\n1\t10000\t1234.5\t0.015\n2\t9000\t-250.25\t-0.002");
    ws.SetEntry(4, 3, "=SUM(C2:C3)");
    ws.SetEntry(4, 4, "=AVERAGE(D2:D3)*100");
    ws.SetEntry(5, 1, "Note, with \"quotes\"");
    ws.ChangeFormat({2, 3, 4, 3}, [](CellFormat& f) { f.numberFormat = kCurrencyFormat; });
    ws.ChangeFormat({2, 4, 3, 4}, [](CellFormat& f) { f.numberFormat = kPercentFormat; });
    ws.ChangeFormat({2, 2, 3, 2}, [](CellFormat& f) { f.numberFormat = kCommaFormat; });
    ws.ChangeFormat({1, 1, 1, 4}, [](CellFormat& f) {
        f.bold = true;
        f.hAlign = kAlignCenter;
    });
    ws.SetFormat(5, 1, CellFormat{.hAlign = kAlignAcross, .italic = true, .underline = true, .fontName = "Arial", .fontSize = 240});
    ws.SetFormat(6, 6, CellFormat{.hAlign = kAlignRight}); // a formatted empty cell
    ws.FrozenRows = 1;
    ws.FrozenCols = 1;
    return ws;
}

void ExpectSameCells(const Worksheet& a, const Worksheet& b, bool formats)
{
    ASSERT_EQ(a.UsedRows(), b.UsedRows());
    ASSERT_EQ(a.UsedCols(), b.UsedCols());
    for (int r = 1; r <= a.UsedRows(); ++r)
        for (int c = 1; c <= a.UsedCols(); ++c) {
            EXPECT_EQ(a.Entry(r, c), b.Entry(r, c)) << RefText(r, c);
            EXPECT_EQ(a.Text(r, c), b.Text(r, c)) << RefText(r, c);
            if (formats) {
                EXPECT_TRUE(a.Format(r, c) == b.Format(r, c)) << RefText(r, c);
            }
        }
}

TEST_F(SheetFileTest, WorkbookRoundTripKeepsValuesFormulasAndFormats)
{
    const Worksheet ws = Sample();
    ASSERT_TRUE(SaveXlsx(ws, At("stats.xlsx")));
    Worksheet back;
    int type = 0;
    const Status s = LoadSheetFile(back, At("stats.xlsx"), type);
    ASSERT_TRUE(s) << s.message();
    EXPECT_EQ(type, kFileXlsx);
    ExpectSameCells(ws, back, true);
    EXPECT_EQ(back.Formula(4, 3), "SUM(C2:C3)");
    EXPECT_EQ(back.Text(4, 3), "$984.25");
    EXPECT_EQ(back.Text(2, 4), "2%");
    EXPECT_EQ(back.Text(2, 2), "10,000.00");
    EXPECT_EQ(back.FrozenRows, 1);
    EXPECT_EQ(back.FrozenCols, 1);
    EXPECT_FALSE(back.Modified);
    EXPECT_FALSE(fs::exists(At("stats.xlsx.part")));
}

// A workbook is the same file whatever locale the program runs under: its figures, column widths,
// row heights and margins are written with a point (the C library's printf, which the workbook
// writer uses, writes a decimal comma under a German or a French locale), and a file written under
// one locale reads back the same under every other.
TEST_F(SheetFileTest, AWorkbookIsTheSameFileInEveryLocale)
{
    Worksheet ws = Sample();
    ws.SetNumber(7, 1, 0.1 + 0.2); // 17 significant digits
    ws.SetNumber(7, 2, -1.5e-7);
    ws.SetEntry(7, 3, "36:00");
    ws.SetEntry(7, 4, "#N/A");
    ws.SetColWidth(2, 2, 75);
    ws.SetColWidth(3, 3, 101);
    ws.SetRowHeight(3, 3, 27);
    ws.Page.left = 0.55;
    ws.Page.top = 1.2;
    ws.DefaultFont = {"Arial", 210, false, false};
    const char* const parts[] = {"xl/worksheets/sheet1.xml", "xl/styles.xml", "xl/workbook.xml"};
    std::vector<std::string> first;
    for (const char* writing : test::kNumberLocales) {
        SCOPED_TRACE(std::string("written under ") + writing);
        {
            const test::ProcessLocale under(writing);
            ASSERT_TRUE(SaveXlsx(ws, At("book.xlsx")));
        }
        std::vector<std::string> texts;
        for (const char* part : parts)
            texts.push_back(package::PartText(At("book.xlsx"), part));
        EXPECT_NE(texts[0].find("<v>1234.5</v>"), std::string::npos);
        if (first.empty())
            first = texts;
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i], first[i]) << parts[i];
        for (const char* reading : test::kNumberLocales) {
            SCOPED_TRACE(std::string("read under ") + reading);
            const test::ProcessLocale under(reading);
            Worksheet back;
            int type = 0;
            ASSERT_TRUE(LoadSheetFile(back, At("book.xlsx"), type));
            ExpectSameCells(ws, back, true);
            EXPECT_EQ(back.ValueAt(7, 1).number, 0.1 + 0.2);
            EXPECT_EQ(back.ValueAt(7, 2).number, -1.5e-7);
            EXPECT_EQ(back.ValueAt(7, 4).kind, Value::Error);
            EXPECT_EQ(back.ColWidth(2), 75);
            EXPECT_EQ(back.ColWidth(3), 101);
            EXPECT_EQ(back.RowHeight(3), 27);
            EXPECT_TRUE(back.Page == ws.Page);
            EXPECT_TRUE(back.DefaultFont == ws.DefaultFont);
        }
    }
}

TEST_F(SheetFileTest, CsvRoundTripKeepsEveryValue)
{
    Worksheet ws = Sample();
    ASSERT_TRUE(SaveSheetFile(ws, At("stats.csv"), kFileCsv));
    Worksheet back;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(back, At("stats.csv"), type));
    EXPECT_EQ(type, kFileCsv);
    // CSV keeps the values (a formula's result), not formulas or formats; a cell that shows a
    // percentage keeps its figure to the last digit.
    for (int r = 1; r <= ws.UsedRows(); ++r)
        for (int c = 1; c <= 4; ++c) {
            const Value a = ws.ValueAt(r, c), b = back.ValueAt(r, c);
            EXPECT_EQ(a.kind, b.kind) << RefText(r, c);
            EXPECT_EQ(a.number, b.number) << RefText(r, c);
            EXPECT_EQ(a.text, b.text) << RefText(r, c);
        }
    // Saved again, the text is the same.
    EXPECT_EQ(CsvText(back), CsvText(ws));
    // A text that looks like a formula stays a text, and so does one that starts with an
    // apostrophe, apostrophe and all (written back as it was read).
    Worksheet f;
    ReadCsvText(f, "\"=1+1\",=2+2,'s-Hertogenbosch,'12\n");
    const char* texts[] = {"=1+1", "=2+2", "'s-Hertogenbosch", "'12"};
    for (int c = 1; c <= static_cast<int>(std::size(texts)); ++c) {
        EXPECT_EQ(f.ValueAt(1, c).kind, Value::Text) << c;
        EXPECT_EQ(f.ValueAt(1, c).text, texts[c - 1]) << c;
    }
    Worksheet again;
    ReadCsvText(again, CsvText(f));
    EXPECT_EQ(CsvText(again), CsvText(f));
}

TEST_F(SheetFileTest, FailuresAreReported)
{
    const Worksheet ws = Sample();
    const fs::path missing = At("no-such-folder") / "x.xlsx";
    EXPECT_FALSE(SaveXlsx(ws, missing));
    EXPECT_FALSE(SaveCsv(ws, missing.parent_path() / "x.csv"));
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // A file that is no workbook, and a missing one, leave the sheet as it was.
    std::ofstream(At("bad.xlsx")) << "not a zip";
    Worksheet keep;
    keep.SetEntry(1, 1, "kept");
    int type = 0;
    EXPECT_FALSE(LoadSheetFile(keep, At("bad.xlsx"), type));
    EXPECT_FALSE(LoadSheetFile(keep, At("none.csv"), type));
    EXPECT_EQ(keep.Entry(1, 1), "kept");

    // A target that cannot be replaced (a folder in its place): reported, nothing left behind.
    fs::create_directories(At("taken.xlsx") / "inside");
    Worksheet other;
    other.SetEntry(1, 1, "new");
    EXPECT_FALSE(SaveXlsx(other, At("taken.xlsx")));
    EXPECT_FALSE(fs::exists(At("taken.xlsx.part")));
    EXPECT_TRUE(fs::is_directory(At("taken.xlsx") / "inside"));
}

} // namespace
} // namespace kel::sheet

namespace kel::sheet {
namespace {

TEST_F(SheetFileTest, WorkbookOfSeveralSheetsKeepsEverySheetAndItsPrintSettings)
{
    Worksheet a = Sample();
    a.Name = "Summary";
    a.DefineName("Won", {2, 3, 3, 3});
    a.SetEntry(7, 1, "=SUM(Won)");
    a.PrintArea = Range{1, 1, 5, 4};
    a.PrintTitleRows = std::pair{1, 1};
    a.PrintTitleCols = std::pair{1, 1};
    a.RowBreaks = {3};
    a.ColBreaks = {3};
    a.SetRowsHidden(4, 4, true);
    a.SetColsHidden(6, 7, true);
    a.ViewOptions.gridlines = false;
    a.ViewOptions.showZeros = false;
    a.ViewOptions.printGridlines = true;
    a.ViewOptions.printHeadings = true;
    a.ChangeFormat({2, 2, 3, 3}, [](CellFormat& f) {
        f.fillColor = 0xFFFF00;
        f.fontColor = 0xFF0000;
        f.borders = kBorderLeft | kBorderBottom;
        f.borderLine = kLineThick;
        f.borderColor = 0x0000FF;
    });
    Worksheet b;
    b.Name = "Seat 2's rows";
    b.SetEntry(1, 1, "second");
    b.SetEntry(2, 1, "=Summary!A1"); // a formula this worksheet does not evaluate stays as written
    ASSERT_TRUE(SaveXlsxBook({&a, &b}, At("book.xlsx")));

    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, At("book.xlsx")));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].Name, "Summary");
    EXPECT_EQ(back[1].Name, "Seat 2's rows");
    ExpectSameCells(a, back[0], true);
    EXPECT_EQ(back[1].Entry(1, 1), "second");
    EXPECT_EQ(back[1].Entry(2, 1), "=Summary!A1");
    EXPECT_EQ(back[0].NameRange("won"), std::optional<Range>(Range{2, 3, 3, 3}));
    EXPECT_DOUBLE_EQ(back[0].ValueAt(7, 1).number, 1234.5 - 250.25);
    EXPECT_EQ(back[0].PrintArea, a.PrintArea);
    EXPECT_EQ(back[0].PrintTitleRows, a.PrintTitleRows);
    EXPECT_EQ(back[0].PrintTitleCols, a.PrintTitleCols);
    EXPECT_EQ(back[0].RowBreaks, a.RowBreaks);
    EXPECT_EQ(back[0].ColBreaks, a.ColBreaks);
    EXPECT_EQ(back[0].HiddenRows, a.HiddenRows);
    EXPECT_EQ(back[0].HiddenCols, a.HiddenCols);
    EXPECT_EQ(back[0].ViewOptions, a.ViewOptions);
    EXPECT_FALSE(back[1].PrintArea);

    // The sheet names a workbook cannot hold are refused before anything is written.
    Worksheet dup;
    dup.Name = "summary";
    EXPECT_FALSE(SaveXlsxBook({&a, &dup}, At("dup.xlsx")));
    dup.Name = "a/b";
    EXPECT_FALSE(SaveXlsxBook({&dup}, At("slash.xlsx")));
    EXPECT_FALSE(fs::exists(At("dup.xlsx")));
    // CSV holds one sheet: a workbook of two is refused, one sheet is written.
    EXPECT_FALSE(SaveBookFile({&a, &b}, At("two.csv"), kFileCsv));
    EXPECT_FALSE(fs::exists(At("two.csv")));
    EXPECT_TRUE(SaveBookFile({&b}, At("one.csv"), kFileCsv));
}

TEST_F(SheetFileTest, FormulasShownAndHeadingsHiddenAreKeptPerSheet)
{
    // Each sheet keeps its own pair of options, the defaults included.
    const std::pair<bool, bool> cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    std::vector<Worksheet> sheets(std::size(cases));
    std::vector<const Worksheet*> book;
    for (size_t i = 0; i < sheets.size(); ++i) {
        sheets[i].Name = "S" + std::to_string(i + 1);
        sheets[i].SetEntry(1, 1, "=2+3");
        sheets[i].ViewOptions.showFormulas = cases[i].first;
        sheets[i].ViewOptions.headings = cases[i].second;
        sheets[i].ViewOptions.gridlines = i % 2 == 0;
        book.push_back(&sheets[i]);
    }
    ASSERT_TRUE(SaveXlsxBook(book, At("view.xlsx")));
    std::vector<Worksheet> back;
    ASSERT_TRUE(LoadXlsxBook(back, At("view.xlsx")));
    ASSERT_EQ(back.size(), sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].ViewOptions, sheets[i].ViewOptions);
        EXPECT_EQ(back[i].Entry(1, 1), "=2+3");
    }
}

// A workbook whose one text cell names shared text `index`.
void WriteSharedTextBook(const fs::path& path, const std::string& index)
{
    const std::string sheet =
        "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c><c r=\"B1\" t=\"s\"><v>" + index +
        "</v></c></row></sheetData></worksheet>";
    const std::string strings =
        "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>first</t></si><si><t>second</t></si></sst>";
    int err = 0;
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, text] : {std::pair{"xl/worksheets/sheet1.xml", &sheet}, std::pair{"xl/sharedStrings.xml", &strings}}) {
        zip_source_t* src = zip_source_buffer(z, text->data(), text->size(), 0);
        ASSERT_NE(src, nullptr);
        ASSERT_GE(zip_file_add(z, name, src, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST_F(SheetFileTest, DamagedSharedTextIndexRefusesTheFileByName)
{
    // A whole number naming a shared text reads; anything else refuses the file and leaves the
    // sheet as it was.
    WriteSharedTextBook(At("good.xlsx"), "1");
    Worksheet good;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(good, At("good.xlsx"), type));
    EXPECT_EQ(good.Text(1, 2), "second");
    EXPECT_EQ(good.Text(1, 1), "7");

    for (const char* index : {"abc", "1.5", "-1", "2", "", "99999999999999999999999", "18446744073709551616", " 1x"}) {
        SCOPED_TRACE(index);
        const fs::path path = At("damaged.xlsx");
        WriteSharedTextBook(path, index);
        Worksheet keep;
        keep.SetEntry(1, 1, "kept");
        const Status s = LoadSheetFile(keep, path, type);
        ASSERT_FALSE(s);
        EXPECT_NE(s.message().find(path.string()), std::string::npos) << s.message();
        EXPECT_EQ(keep.Entry(1, 1), "kept");
    }
}

using package::PartText;
using package::WritePackage;

// Every part of a package, each as read.
std::vector<std::pair<std::string, std::string>> PackageParts(const fs::path& book)
{
    std::vector<std::string> names;
    EXPECT_TRUE(ListZipMembers(book, names));
    std::vector<std::pair<std::string, std::string>> parts;
    for (const std::string& n : names)
        parts.emplace_back(n, PartText(book, n));
    return parts;
}

constexpr const char* kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A one-sheet package of the given sheet part and styles.
std::vector<std::pair<std::string, std::string>> OneSheetParts(const std::string& sheetBody, const std::string& styles)
{
    return {
        {"xl/workbook.xml", std::string("<?xml version=\"1.0\"?><workbook ") + kMain +
                                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
                                "<sheet name=\"Only\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", std::string("<?xml version=\"1.0\"?><worksheet ") + kMain + ">" + sheetBody + "</worksheet>"},
        {"xl/styles.xml", std::string("<?xml version=\"1.0\"?><styleSheet ") + kMain + ">" + styles + "</styleSheet>"},
    };
}

// A workbook of 100,000 running totals (down column A to its last row, then on down B, ...)
// saves, opens, and recalculates after an edit of its first cell.
TEST_F(SheetFileTest, LongChainOfRunningTotalsOpensAndRecalculates)
{
    constexpr int kCells = 100000;
    auto at = [](int i) { return std::pair{i % kMaxRows + 1, i / kMaxRows + 1}; };
    Worksheet ws;
    ws.SetNumber(1, 1, 1);
    for (int i = 1; i < kCells; ++i)
        ws.SetFormula(at(i).first, at(i).second, RefText(at(i - 1).first, at(i - 1).second) + "+1");
    ASSERT_TRUE(SaveXlsx(ws, At("totals.xlsx")));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, At("totals.xlsx")));
    const auto [lr, lc] = at(kCells - 1);
    EXPECT_DOUBLE_EQ(back.ValueAt(lr, lc).number, kCells);
    back.SetNumber(1, 1, -5);
    EXPECT_DOUBLE_EQ(back.ValueAt(lr, lc).number, kCells - 6);
}

TEST_F(SheetFileTest, DamagedIndexPartsRefuseTheWholeWorkbook)
{
    Worksheet a = Sample(), b, c;
    a.Name = "First";
    b.Name = "Second";
    b.SetEntry(1, 1, "second's text");
    c.Name = "Third";
    c.SetEntry(1, 1, "third's text");
    ASSERT_TRUE(SaveXlsxBook({&a, &b, &c}, At("whole.xlsx")));
    const auto parts = PackageParts(At("whole.xlsx"));
    {
        std::vector<Worksheet> back;
        ASSERT_TRUE(LoadXlsxBook(back, At("whole.xlsx")));
        ASSERT_EQ(back.size(), 3u);
    }
    // Each part cut short: the workbook index after its first sheet, the others halfway.
    for (const char* part : {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/styles.xml"}) {
        SCOPED_TRACE(part);
        auto cut = parts;
        bool found = false;
        for (auto& [name, text] : cut)
            if (name == part) {
                found = true;
                const size_t first = text.find("/>", text.find("<sheet "));
                text.resize(std::string(part) == "xl/workbook.xml" ? first + 2 : text.size() / 2);
            }
        ASSERT_TRUE(found);
        const fs::path path = At("cut.xlsx");
        WritePackage(path, cut);
        std::vector<Worksheet> kept(1);
        kept[0].SetEntry(1, 1, "kept");
        const Status s = LoadXlsxBook(kept, path);
        ASSERT_FALSE(s);
        EXPECT_NE(s.message().find(path.string()), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(part), std::string::npos) << s.message();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].Entry(1, 1), "kept");
        int type = 0;
        Worksheet one;
        EXPECT_FALSE(LoadSheetFile(one, path, type));
    }
}

TEST_F(SheetFileTest, SheetNamesAreMadeValidAndDistinctOnReading)
{
    const std::string long31(31, 'L'), lower31(31, 'l');
    const struct {
        std::vector<std::string> in, out;
    } cases[] = {
        {{"Data", "DATA"}, {"Data", "DATA (2)"}},
        {{"Data", "DATA", "data (2)"}, {"Data", "DATA (3)", "data (2)"}},
        {{"Sheet2", "a/b"}, {"Sheet2", "Sheet2 (2)"}},
        {{"x*y", "Sheet1"}, {"Sheet1 (2)", "Sheet1"}},
        {{"", "[Totals]", "'quoted'"}, {"Sheet1", "Sheet2", "Sheet3"}},
        {{long31, lower31}, {long31, std::string(27, 'l') + " (2)"}},
        {{"Ünïcödé", "üNÏCÖDÉ"}, {"Ünïcödé", "üNÏCÖDÉ (2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.size() > 1 ? c.in[0] + "|" + c.in[1] : c.in[0]);
        // Written under plain names, then named in the index as the case says.
        std::vector<Worksheet> sheets(c.in.size());
        std::vector<const Worksheet*> book;
        for (size_t i = 0; i < sheets.size(); ++i) {
            sheets[i].Name = "N" + std::to_string(i + 1);
            sheets[i].SetNumber(1, 1, static_cast<double>(i + 1));
            sheets[i].PrintArea = Range{1, 1, static_cast<int>(i) + 1, 1};
            book.push_back(&sheets[i]);
        }
        ASSERT_TRUE(SaveXlsxBook(book, At("plain.xlsx")));
        auto parts = PackageParts(At("plain.xlsx"));
        for (auto& [name, text] : parts)
            for (size_t i = 0; i < sheets.size(); ++i) {
                std::string escaped;
                for (char ch : c.in[i])
                    escaped += ch == '\'' ? std::string("&apos;") : std::string(1, ch);
                const std::string from = "N" + std::to_string(i + 1);
                // The index's sheet name, and the print area's sheet as a defined name gives it.
                for (const auto& [f, t] : {std::pair{"name=\"" + from + "\"", "name=\"" + escaped + "\""},
                                           std::pair{">" + from + "!", ">'" + escaped + "'!"}})
                    for (size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + t.size()))
                        text.replace(at, f.size(), t);
            }
        WritePackage(At("named.xlsx"), parts);
        std::vector<Worksheet> back;
        std::string notice = "stale";
        ASSERT_TRUE(LoadXlsxBook(back, At("named.xlsx"), &notice));
        ASSERT_EQ(back.size(), c.out.size());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].Name, c.out[i]);
            EXPECT_DOUBLE_EQ(back[i].ValueAt(1, 1).number, static_cast<double>(i + 1)) << "sheets keep their order";
            if (!c.in[i].empty() && ValidSheetName(c.in[i])) {
                EXPECT_EQ(back[i].PrintArea, sheets[i].PrintArea) << "defined names find the sheet the file named";
            }
            const bool changed = back[i].Name != c.in[i];
            EXPECT_EQ(notice.find("Sheet \"" + c.in[i] + "\" is named \"" + c.out[i] + "\"") != std::string::npos, changed)
                << notice;
        }
        // A workbook that opens can be saved, and reads back as it is.
        std::vector<const Worksheet*> again;
        for (const Worksheet& ws : back)
            again.push_back(&ws);
        ASSERT_TRUE(SaveXlsxBook(again, At("again.xlsx")));
        std::vector<Worksheet> twice;
        ASSERT_TRUE(LoadXlsxBook(twice, At("again.xlsx"), &notice));
        EXPECT_EQ(notice, "");
        for (size_t i = 0; i < twice.size(); ++i)
            EXPECT_EQ(twice[i].Name, c.out[i]);
    }
}

TEST_F(SheetFileTest, PageBreaksBeyondTheWritersLimitAreRefusedAndReported)
{
    // Adding: the break past the limit is refused with a message, and nothing is added.
    Worksheet ws;
    for (int r = 2; r <= static_cast<int>(kMaxPageBreaks) + 1; ++r) {
        ws.SetActiveCell(r, 1);
        ASSERT_TRUE(ws.AddPageBreak()) << r;
    }
    ASSERT_EQ(ws.RowBreaks.size(), kMaxPageBreaks);
    ws.SetActiveCell(5000, 3);
    const Status refused = ws.AddPageBreak();
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message().find("1,023 row page breaks"), std::string::npos) << refused.message();
    EXPECT_EQ(ws.RowBreaks.size(), kMaxPageBreaks);
    EXPECT_TRUE(ws.ColBreaks.empty());
    ws.SetActiveCell(500, 3); // a row break already there: the column break alone is added
    EXPECT_TRUE(ws.AddPageBreak());
    EXPECT_EQ(ws.ColBreaks, std::vector<int>{3});
    ASSERT_TRUE(SaveXlsx(ws, At("limit.xlsx")));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, At("limit.xlsx")));
    EXPECT_EQ(back.RowBreaks, ws.RowBreaks);

    // Writing more than the writer keeps is refused, not cut short.
    ws.RowBreaks.push_back(9000);
    EXPECT_FALSE(SaveXlsx(ws, At("over.xlsx")));
    EXPECT_FALSE(fs::exists(At("over.xlsx")));

    // Reading a file that holds more keeps the first ones and says which were left out.
    std::string brks;
    for (int i = 1; i <= 1500; ++i)
        brks += "<brk id=\"" + std::to_string(i * 10) + "\" max=\"255\" man=\"1\"/>";
    WritePackage(At("many.xlsx"), OneSheetParts("<sheetData/><rowBreaks count=\"1500\">" + brks + "</rowBreaks>", ""));
    std::string notice;
    int type = 0;
    ASSERT_TRUE(LoadSheetFile(back, At("many.xlsx"), type, &notice));
    ASSERT_EQ(back.RowBreaks.size(), kMaxPageBreaks);
    EXPECT_EQ(back.RowBreaks.back(), 10231);
    EXPECT_NE(notice.find("1,500 row page breaks"), std::string::npos) << notice;
    EXPECT_NE(notice.find("from row 10241 on"), std::string::npos) << notice;
    EXPECT_TRUE(SaveXlsx(back, At("many-again.xlsx")));
}

TEST_F(SheetFileTest, EveryExplicitFontSurvivesSaveAndReopen)
{
    // A workbook whose default font is Arial: A1 names Calibri (the writer's default), B1 Arial
    // bold (the default's name), C1 takes the default font.
    const std::string styles =
        "<fonts count=\"3\"><font><sz val=\"10\"/><name val=\"Arial\"/></font>"
        "<font><sz val=\"10\"/><name val=\"Calibri\"/></font><font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
        "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"0\" fontId=\"1\" applyFont=\"1\"/>"
        "<xf numFmtId=\"0\" fontId=\"2\" applyFont=\"1\"/></cellXfs>";
    WritePackage(At("arial.xlsx"),
                 OneSheetParts("<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c><c r=\"B1\" s=\"2\"><v>2</v></c>"
                               "<c r=\"C1\" s=\"0\"><v>3</v></c></row></sheetData>",
                               styles));
    Worksheet first;
    ASSERT_TRUE(LoadXlsx(first, At("arial.xlsx")));
    EXPECT_EQ(first.Format(1, 1).fontName, "Calibri");
    EXPECT_EQ(first.Format(1, 2).fontName, "");
    EXPECT_TRUE(first.Format(1, 2).bold);
    EXPECT_TRUE(first.Format(1, 3).plain());
    // Fonts set in the program, the writer's default name among them, and a bold cell that keeps
    // the sheet's default font.
    const std::vector<CellFormat> set = {
        {.fontName = "Calibri"}, {.bold = true}, {.fontName = "Calibri", .fontSize = 240}, {.italic = true, .fontName = "Arial"},
        {.fontName = "Courier New"},
    };
    for (size_t i = 0; i < set.size(); ++i)
        first.SetFormat(2, static_cast<int>(i) + 1, set[i]);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SaveXlsx(first, At("fonts.xlsx")));
        Worksheet back;
        ASSERT_TRUE(LoadXlsx(back, At("fonts.xlsx")));
        ExpectSameCells(first, back, true);
        first = back;
    }
}

// Merged cells as another program writes them: read into the sheet's list (an overlapping merge
// and a merge of one cell left out), kept through a save with the top left cells' contents, and
// moved with inserted rows.
TEST_F(SheetFileTest, MergedCellsAreReadKeptOnSaveAndMoveWithTheirCells)
{
    const char* styles = "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                         "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\"/><xf numFmtId=\"10\" fontId=\"0\" applyNumberFormat=\"1\"/></cellXfs>";
    WritePackage(At("merged.xlsx"),
                 OneSheetParts("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Title across</t></is></c></row>"
                               "<row r=\"3\"><c r=\"B3\" s=\"1\"><v>0.00527</v></c></row></sheetData>"
                               "<mergeCells count=\"4\"><mergeCell ref=\"A1:C1\"/><mergeCell ref=\"B3:C5\"/>"
                               "<mergeCell ref=\"C4:D4\"/><mergeCell ref=\"E1\"/></mergeCells>",
                               styles));
    Worksheet ws;
    ASSERT_TRUE(LoadXlsx(ws, At("merged.xlsx")));
    const std::vector<Range> expected = {{1, 1, 1, 3}, {3, 2, 5, 3}};
    EXPECT_EQ(ws.Merged, expected);
    ASSERT_NE(ws.MergedAt(5, 3), nullptr);
    EXPECT_EQ(*ws.MergedAt(5, 3), (Range{3, 2, 5, 3}));
    EXPECT_EQ(ws.MergedAt(2, 1), nullptr);
    ASSERT_TRUE(SaveXlsx(ws, At("merged2.xlsx")));
    Worksheet back;
    ASSERT_TRUE(LoadXlsx(back, At("merged2.xlsx")));
    EXPECT_EQ(back.Merged, expected);
    EXPECT_EQ(back.Text(1, 1), "Title across");
    EXPECT_EQ(back.ValueAt(3, 2).kind, Value::Number);
    EXPECT_EQ(back.Text(3, 2), "0.53%");
    EXPECT_EQ(back.ValueAt(1, 2).kind, Value::Empty);
    // Rows inserted above the second range move it; a deleted column narrows both.
    back.InsertRows(2, 2);
    back.DeleteCols(2, 1);
    EXPECT_EQ(back.Merged, (std::vector<Range>{{1, 1, 1, 2}, {5, 2, 7, 2}}));
    EXPECT_FALSE(back.AddMerged({1, 2, 2, 2})); // overlaps A1:B1
    EXPECT_FALSE(back.AddMerged({4, 4, 4, 4})); // one cell
    EXPECT_TRUE(back.AddMerged({4, 4, 6, 4}));
}
} // namespace
} // namespace kel::sheet
