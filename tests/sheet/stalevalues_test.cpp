// Computed values never outlive the change that makes them stale: after each kind of change to a
// workbook whose formulas were all computed, every formula shows what a workbook built afresh
// from the same entries and names shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/scratchfolder.h"
#include "sheet/formula.h"
#include "sheet/sheetfile.h"
#include "tests/sheet/packageparts.h"
#include "sheet/workbook.h"
#include "sheet/worksheet.h"
#include "tests/sheet/testbook.h"

namespace kel::sheet {
namespace {

using Book = TestBook;

void Fill(Worksheet& ws, const std::vector<std::pair<const char*, const char*>>& entries)
{
    for (const auto& [ref, entry] : entries) {
        const auto at = ParseRef(ref);
        ws.SetEntry(at->first, at->second, entry);
    }
}

// Sheet1's formulas use a workbook name (Total), its own name (Own), a workbook name not defined
// yet (Rate) and a sheet not there yet (Later); the others name Sheet1's cells and each other's,
// and Data names Sheet1's own name and one Calc does not have yet with their sheets.
void Build(Book& b)
{
    Worksheet& s1 = b.Add("Sheet1");
    Worksheet& data = b.Add("Data");
    Worksheet& calc = b.Add("Calc");
    Fill(s1, {{"A1", "10"}, {"A2", "20"}, {"A3", "30"}, {"B1", "=SUM(A1:A3)"}, {"B2", "=Data!A1*2"}, {"B3", "=SUM(Rate)"},
              {"B4", "=Later!A1"}, {"B5", "=Calc!B1+1"}, {"B6", "=Own*2"}, {"B7", "=A3"}, {"B8", "=COUNT(A:A)+SUM(Total)"}});
    Fill(data, {{"A1", "5"}, {"A2", "7"}, {"B1", "=Sheet1!B1+A1"}, {"B2", "=SUM(Total)"}, {"B3", "=Sheet1!Own*2"},
                {"B4", "=Calc!Own+1"}});
    Fill(calc, {{"A1", "3"}, {"B1", "=A1*Data!A2"}, {"B2", "=Own"}, {"B3", "=Sheet1!A2"}});
    ASSERT_TRUE(data.DefineName("Total", {1, 1, 2, 1}, true));
    ASSERT_TRUE(s1.DefineName("Own", {1, 1, 1, 1}));
}

// A workbook of the same sheets, entries and names, made afresh.
void Rebuild(const Book& from, Book& fresh)
{
    for (const Worksheet* s : from.book->Sheets()) {
        Worksheet& ws = fresh.Add(s->Name);
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            ws.SetEntry(r, c, s->Entry(r, c));
            return true;
        });
    }
    for (size_t i = 0; i < from.book->Sheets().size(); ++i)
        for (const auto& [key, n] : from.book->Sheets()[i]->Names()) {
            Worksheet& ws = *fresh.book->Sheets()[i];
            n.lost ? ws.DefineLostName(n.name, n.book, n.sheet) : ws.DefineName(n.name, n.range, n.book, n.sheet);
        }
}

// Computes every formula of the workbook.
void ComputeAll(const Book& b)
{
    for (const Worksheet* s : b.book->Sheets())
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            s->ValueAt(r, c);
            return true;
        });
}

TEST(StaleValues, EveryKindOfChangeShowsWhatAFreshWorkbookShows)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "stalevalues", ""};
    const struct {
        const char* what;
        std::function<void(Book&)> change;
        bool keepsValues = false; // every formula shows what it showed before
    } cases[] = {
        {"a cell set", [](Book& b) { b["Sheet1"].SetEntry(1, 1, "11"); }},
        {"a cell cleared", [](Book& b) { b["Data"].SetEntry(1, 1, ""); }},
        {"a cell set to the value it holds", [](Book& b) { b["Sheet1"].SetEntry(2, 1, "20"); }},
        {"a workbook name defined", [](Book& b) { b["Calc"].DefineName("Rate", {1, 1, 1, 1}, true); }},
        {"a sheet's own name defined", [](Book& b) { b["Calc"].DefineName("Own", {1, 1, 1, 1}); }},
        {"a workbook name defined over a sheet's own", [](Book& b) { b["Data"].DefineName("Own", {2, 1, 2, 1}, true); }},
        {"a workbook name re-pointed", [](Book& b) { b["Sheet1"].DefineName("Total", {1, 1, 3, 1}, true); }},
        {"a workbook name removed", [](Book& b) { b["Sheet1"].RemoveName("Total", true); }},
        {"a sheet's own name re-pointed", [](Book& b) { b["Sheet1"].DefineName("Own", {3, 1, 3, 1}); }},
        {"a sheet's own name removed", [](Book& b) { b["Sheet1"].RemoveName("Own", false); }},
        {"a sheet inserted", [](Book& b) {
             auto later = std::make_unique<Worksheet>();
             later->Name = "Later";
             later->SetEntry(1, 1, "9");
             b.book->Insert(*later, 1);
             b.sheets.push_back(std::move(later));
         }},
        {"a sheet renamed", [](Book& b) { b.book->Rename(b["Calc"], "Later"); }},
        {"a sheet whose names are named with it renamed", [](Book& b) { b.book->Rename(b["Sheet1"], "First"); }, true},
        {"a sheet moved", [](Book& b) {
             Worksheet& data = b["Data"];
             b.book->Release(data);
             b.book->Insert(data, 0);
         }, true},
        {"a sheet removed", [](Book& b) { b.book->Remove(b["Data"]); }},
        {"cells merged", [](Book& b) { b["Sheet1"].AddMerged({1, 1, 2, 1}); }},
        {"rows sorted", [](Book& b) { b["Sheet1"].SortLines({1, 1, 3, 1}, true, {{1, true}}); }},
        {"a row inserted", [](Book& b) { b["Sheet1"].InsertRows(2, 1); }},
        {"a row deleted", [](Book& b) { b["Sheet1"].DeleteRows(2, 1); }},
        {"a column inserted", [](Book& b) { b["Data"].InsertCols(1, 1); }},
        {"a column deleted", [](Book& b) { b["Data"].DeleteCols(1, 1); }},
        {"cells inserted", [](Book& b) { (void)b["Sheet1"].InsertCells({1, 1, 1, 1}, true); }},
        {"cells deleted", [](Book& b) { (void)b["Sheet1"].DeleteCells({2, 1, 2, 1}, true); }},
        {"cut and pasted", [](Book& b) {
             Worksheet& s1 = b["Sheet1"];
             Worksheet::Clip clip = s1.CopyCells({2, 1, 3, 1});
             clip.cut = true;
             s1.PasteCells(1, 3, clip);
         }},
        {"cut and pasted onto another sheet", [](Book& b) {
             Worksheet::Clip clip = b["Data"].CopyCells({1, 1, 2, 1});
             clip.cut = true;
             b["Calc"].PasteCells(5, 5, clip);
         }},
        {"copied and pasted", [](Book& b) { b["Sheet1"].PasteCells(1, 1, b["Calc"].CopyCells({1, 1, 1, 1})); }},
        {"a file read", [&dir](Book& b) {
             std::vector<const Worksheet*> all(b.book->Sheets().begin(), b.book->Sheets().end());
             const std::filesystem::path path = dir.path() / "book.xlsx";
             ASSERT_TRUE(SaveXlsxBook(all, path));
             std::vector<Worksheet> read;
             ASSERT_TRUE(LoadXlsxBook(read, path));
             b.book = std::make_unique<Workbook>();
             b.sheets.clear();
             for (Worksheet& ws : read) {
                 b.sheets.push_back(std::make_unique<Worksheet>(std::move(ws)));
                 b.book->Insert(*b.sheets.back());
             }
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Book b;
        Build(b);
        ComputeAll(b);
        std::map<std::tuple<const Worksheet*, int, int>, Value> before;
        for (const Worksheet* s : b.book->Sheets())
            s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
                before[{s, r, c}] = s->ValueAt(r, c);
                return true;
            });
        k.change(b);
        Book fresh;
        Rebuild(b, fresh);
        for (size_t i = 0; i < b.book->Sheets().size(); ++i) {
            const Worksheet& ws = *b.book->Sheets()[i];
            const Worksheet& expected = *fresh.book->Sheets()[i];
            ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
                if (!ws.HasFormula(r, c))
                    return true;
                const Value v = ws.ValueAt(r, c), e = expected.ValueAt(r, c);
                EXPECT_TRUE(v.kind == e.kind && v.number == e.number && v.text == e.text)
                    << ws.Name << "!" << RefText(r, c) << " " << ws.Entry(r, c) << " shows " << ws.Text(r, c) << ", afresh "
                    << expected.Text(r, c);
                if (k.keepsValues) {
                    const Value& was = before[{&ws, r, c}];
                    EXPECT_TRUE(v.kind == was.kind && v.number == was.number && v.text == was.text)
                        << ws.Name << "!" << RefText(r, c) << " " << ws.Entry(r, c) << " shows " << ws.Text(r, c);
                }
                return true;
            });
        }
    }
}

// ---------------------------------------------------------------------------------------------
// A workbook LibreOffice wrote (fixtures/make_stalebook.py): SUBTOTAL over a manually hidden row
// and over rows an autofilter hides, a multi-cell array formula, functions the worksheet lacks
// and references the sheet cannot hold.

bool SameFigure(const Value& a, const Value& b) { return a.kind == b.kind && a.number == b.number && a.text == b.text; }

std::string FigureText(const Value& v)
{
    return v.kind == Value::Number ? std::to_string(v.number) : v.kind == Value::Empty ? std::string("(empty)") : v.text;
}

// A workbook file read into sheets linked as the window links them.
struct ReadBook {
    std::vector<Worksheet> sheets;
    Workbook book;
    std::string notice;
    explicit ReadBook(const std::filesystem::path& file)
    {
        int type = 0;
        EXPECT_TRUE(LoadBookFile(sheets, file, type, &notice)) << file;
        for (Worksheet& ws : sheets)
            book.Insert(ws);
    }
    // The sheets named as LibreOffice names them.
    Worksheet& operator[](const std::string& name) { return *book.Find(name); }
};

std::filesystem::path StaleFixture(const char* name) { return std::filesystem::path(KELVANE_TEST_DIR) / "fixtures" / name; }

// The cells of the first sheet whose formulas the worksheet cannot compute, itself or through
// the value of one of them (SUM(2:2) adds the SWITCH of I2).
const char* const kNotComputedHere[] = {"I1", "I2", "I3", "I4", "I5", "J1", "J2", "J3", "J4"};

bool NotComputedHere(int r, int c)
{
    for (const char* ref : kNotComputedHere)
        if (ParseRef(ref) == std::make_pair(r, c))
            return true;
    return false;
}

// Opened, every formula shows the value LibreOffice computed and stored with it: SUBTOTAL leaves
// the filtered rows out for every code and the hidden row for 109, the array formula fills its
// three cells, and the formulas not computed here show what the file held. The notice names the
// functions and the formulas of references the sheet cannot hold; whole rows and columns compute.
TEST(StaleValues, AWorkbookLibreOfficeWroteShowsWhatItComputed)
{
    ReadBook b(StaleFixture("stalebook.xlsx"));
    ASSERT_EQ(b.sheets.size(), 4u);
    int formulas = 0;
    for (const Worksheet& ws : b.sheets)
        ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            if (!ws.HasFormula(r, c))
                return true;
            ++formulas;
            const std::optional<Value> lo = ws.HeldValue(r, c);
            EXPECT_TRUE(lo && SameFigure(ws.ValueAt(r, c), *lo)) << ws.Name << "!" << RefText(r, c) << " " << ws.Entry(r, c) << " shows "
                                                            << FigureText(ws.ValueAt(r, c));
            EXPECT_EQ(ws.ComputedHere(r, c), !NotComputedHere(r, c)) << RefText(r, c);
            return true;
        });
    EXPECT_EQ(formulas, 19);
    const Worksheet& s = b["Sheet1"];
    EXPECT_EQ(s.HiddenRows, (std::vector<int>{8, 13, 15}));
    EXPECT_EQ(s.FilteredRows, (std::vector<int>{13, 15}));
    EXPECT_EQ(s.ArrayBlock(3, 8), (Range{1, 8, 3, 8}));
    EXPECT_EQ(s.Entry(2, 8), "{=A1:A3*2}");
    EXPECT_NE(b.notice.find("does not compute the functions MAXIFS, SWITCH, AGGREGATE and IFS: the cells using them show the "
                            "values the file held until a cell they use changes, and then #NAME?"),
              std::string::npos)
        << b.notice;
    EXPECT_NE(b.notice.find("does not compute the formulas at Sheet1!J1, Sheet1!J2 and Sheet1!J3, which use references past row "
                            "16,384 or column IV, into other workbooks or over several sheets"),
              std::string::npos)
        << b.notice;
    EXPECT_EQ(b.notice.find("array formula"), std::string::npos) << b.notice;
    // Whole rows and columns typed anew in this workbook, which reaches past the sheet, compute.
    Worksheet& typed = b["Sheet1"];
    typed.SetEntry(6, 11, "=SUM(2:2)");
    typed.SetEntry(7, 11, "=SUM(A:A)+SUM(Jan!1:1)");
    EXPECT_EQ(typed.ValueAt(6, 11).number, 30006);
    EXPECT_EQ(typed.ValueAt(7, 11).number, 15);
}

// The same workbook after the edits LibreOffice recalculated in stalebook_edited.xlsx (A1 100,
// A3 5, E14 45): every formula the worksheet computes shows LibreOffice's figure; those it
// cannot compute show their error, never the value the file held, and are saved without a value,
// which LibreOffice computes on opening (its figures are there for them). With the cells put back
// they show the values held again. Saved and read again, nothing is written over the formulas
// but the figures computed here.
TEST(StaleValues, EditedItShowsWhatLibreOfficeRecalculatesOrSaysItCannot)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "stalebook", ""};
    ReadBook b(StaleFixture("stalebook.xlsx"));
    ReadBook lo(StaleFixture("stalebook_edited.xlsx"));
    Worksheet& s = b["Sheet1"];
    auto edit = [&](double a1, double a3, double e14) {
        s.SetNumber(1, 1, a1);
        s.SetNumber(3, 1, a3);
        s.SetNumber(14, 5, e14);
    };
    edit(100, 5, 45);
    auto compare = [&](const Worksheet& ws, const char* when) {
        ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            if (!ws.HasFormula(r, c))
                return true;
            const std::optional<Value> figure = lo["Sheet1"].HeldValue(r, c);
            if (!figure) {
                ADD_FAILURE() << RefText(r, c) << " has no figure of LibreOffice's";
                return true;
            }
            const Value v = ws.ValueAt(r, c);
            if (NotComputedHere(r, c)) {
                // Its error, or what the file held where nothing it names changed: never a figure
                // LibreOffice would not give.
                EXPECT_FALSE(ws.ComputedHere(r, c)) << RefText(r, c);
                EXPECT_TRUE(v.kind == Value::Error || SameFigure(v, *figure))
                    << when << " " << RefText(r, c) << " shows " << FigureText(v) << ", LibreOffice " << FigureText(*figure);
                EXPECT_NE(figure->kind, Value::Error) << RefText(r, c);
            } else {
                EXPECT_TRUE(SameFigure(v, *figure)) << when << " " << RefText(r, c) << " " << ws.Entry(r, c) << " shows " << FigureText(v)
                                              << ", LibreOffice " << FigureText(*figure);
            }
            return true;
        });
    };
    compare(s, "edited");
    EXPECT_EQ(s.ValueAt(1, 9).text, "#NAME?");  // MAXIFS over E14
    EXPECT_EQ(s.ValueAt(5, 9).text, "#NAME?");  // I1+1
    EXPECT_EQ(s.ValueAt(1, 10).text, "#REF!");  // SUM(A1:A100000)
    EXPECT_EQ(s.ValueAt(4, 10).text, "#NAME?"); // SUM(2:2), over the SWITCH of I2
    EXPECT_EQ(s.ValueAt(2, 10).number, 30000);  // ROW(A30000) names no cell
    EXPECT_EQ(s.ValueAt(3, 10).number, 90);     // the three sheets it adds did not change

    const std::filesystem::path saved = dir.path() / "edited.xlsx";
    std::vector<const Worksheet*> all;
    for (const Worksheet* ws : b.book.Sheets())
        all.push_back(ws);
    ASSERT_TRUE(SaveXlsxBook(all, saved));
    const std::string part = package::PartText(saved, "xl/worksheets/sheet1.xml");
    for (const char* written : {R"(<c r="I1"><f>_xlfn.MAXIFS(E12:E15,D12:D15,"win")</f></c>)", R"(<c r="I5"><f>I1+1</f></c>)",
                                R"(<c r="J1"><f>SUM(A1:A100000)</f></c>)", R"(<c r="J3"><f>SUM(Jan:'Mar 2026'!A1:A5)</f></c>)",
                                R"(<c r="J2"><f>ROW(A30000)</f></c>)", R"(<c r="H1"><f t="array" ref="H1:H3">A1:A3*2</f><v>200</v></c>)",
                                R"(<c r="H3"><v>10</v></c>)"})
        EXPECT_NE(part.find(written), std::string::npos) << written << "\n" << part;
    EXPECT_EQ(part.find("#NAME?"), std::string::npos);
    EXPECT_EQ(part.find("#REF!"), std::string::npos);
    EXPECT_EQ(package::PartText(saved, "kelvane/held1.xml").find("MAXIFS"), std::string::npos) << "no value it no longer shows";
    ReadBook back(saved);
    compare(back["Sheet1"], "read again");
    EXPECT_EQ(back["Sheet1"].FilteredRows, (std::vector<int>{13, 15}));
    EXPECT_NE(back.notice.find("MAXIFS, SWITCH, AGGREGATE and IFS"), std::string::npos) << back.notice;

    // Back as the file held them, the values held show again.
    edit(1, 4, 40);
    ReadBook first(StaleFixture("stalebook.xlsx"));
    for (const char* ref : kNotComputedHere) {
        const auto [r, c] = *ParseRef(ref);
        EXPECT_TRUE(SameFigure(s.ValueAt(r, c), first["Sheet1"].ValueAt(r, c))) << ref << " shows " << FigureText(s.ValueAt(r, c));
    }
}

// Hiding and showing rows recomputes the SUBTOTAL cells over them (Format > Row > Hide and
// Unhide, and a row height of 0); a filtered row shown is no longer left out by any code; saved,
// the autofilter and the rows it hides are kept.
TEST(StaleValues, HidingRowsRecomputesSubtotals)
{
    ScratchFolder dir{std::filesystem::temp_directory_path(), "stalehide", ""};
    ReadBook b(StaleFixture("stalebook.xlsx"));
    Worksheet& s = b["Sheet1"];
    auto at = [&](const char* ref) { return s.ValueAt(ParseRef(ref)->first, ParseRef(ref)->second).number; };
    EXPECT_EQ(at("B7"), 5);
    EXPECT_EQ(at("B8"), 7);
    s.SetRowsHidden(8, 8, false);
    EXPECT_EQ(at("B7"), 7);
    s.SetRowsHidden(7, 7, true);
    EXPECT_EQ(at("B7"), 6);
    EXPECT_EQ(at("B8"), 7);
    s.SetRowHeight(9, 9, 0);
    EXPECT_EQ(at("B7"), 2);
    s.SetRowHeight(7, 9, kStandardRowHeight);
    EXPECT_EQ(at("B7"), 7);
    EXPECT_EQ(at("G11"), 50);
    s.SetRowsHidden(13, 13, false); // the filtered "loss" 20 shown
    EXPECT_EQ(s.FilteredRows, (std::vector<int>{15}));
    EXPECT_EQ(at("G11"), 70);
    EXPECT_EQ(at("G12"), 70);
    // Hidden by hand within the filtered list: one of the filter's rows again, as the saved file
    // says and LibreOffice reads it.
    s.SetRowsHidden(13, 13, true);
    EXPECT_EQ(s.FilteredRows, (std::vector<int>{13, 15}));
    EXPECT_EQ(at("G11"), 50);
    EXPECT_EQ(at("G12"), 50);
    s.InsertRows(1, 2);
    EXPECT_EQ(s.FilteredRows, (std::vector<int>{15, 17}));
    ASSERT_TRUE(s.Filter);
    EXPECT_EQ(s.Filter->range, (Range{13, 4, 17, 5}));
    const std::filesystem::path saved = dir.path() / "hidden.xlsx";
    ASSERT_TRUE(SaveXlsxBook({&b["Sheet1"], &b["Jan"], &b["Feb"], &b["Mar 2026"]}, saved));
    const std::string part = package::PartText(saved, "xl/worksheets/sheet1.xml");
    EXPECT_NE(part.find(R"(<autoFilter ref="D13:E17"><filterColumn colId="0"><filters><filter val="win"/></filters></filterColumn></autoFilter>)"),
              std::string::npos)
        << part;
    ReadBook back(saved);
    EXPECT_EQ(back["Sheet1"].FilteredRows, (std::vector<int>{15, 17}));
    EXPECT_EQ(back["Sheet1"].ValueAt(13, 7).number, 50); // G13, as shown before the save: LibreOffice's reading
}

// A formula the worksheet cannot compute shows the value its file held while what it was given
// is what it was given when read: the ranges INDIRECT and OFFSET build, the value of a SUBTOTAL
// and the rows hidden in a range given to it count as well as the references written. Any change
// of them shows its error; a change of nothing it is given keeps the value; put back, the value
// shows again.
TEST(StaleValues, AValueHeldStandsOnlyWhileWhatTheFormulaIsGivenStays)
{
    struct Case {
        const char* formula;
        Value held;
        std::function<void(Worksheet&)> change;
    };
    const Case cases[] = {
        {"_xlfn.MAXIFS(INDIRECT(\"A1:A5\"),B1:B5,\"x\")", Value::Num(5), [](Worksheet& ws) { ws.SetNumber(5, 1, 50); }},
        {"_xlfn.MAXIFS(OFFSET(A1,0,0,5,1),B1:B5,\"x\")", Value::Num(5), [](Worksheet& ws) { ws.SetNumber(4, 1, 40); }},
        {"_xlfn.MAXIFS(INDIRECT(\"Other!A1:A2\"),B1:B2,\"x\")", Value::Num(2), [](Worksheet& ws) { ws.SetNumber(2, 1, 20); }},
        {"_xlfn.AGGREGATE(9,5,A1:A5)", Value::Num(15), [](Worksheet& ws) { ws.SetRowsHidden(3, 3, true); }},
        {"_xlfn.IFS(SUBTOTAL(109,A1:A5)>14,\"all\",TRUE,\"some\")", Value::Str("all"), [](Worksheet& ws) { ws.SetRowsHidden(2, 2, true); }},
        {"_xlfn.IFS(SUM(INDIRECT(C1))>14,\"all\",TRUE,\"some\")", Value::Str("all"), [](Worksheet& ws) { ws.SetEntry(1, 3, "A1:A2"); }},
        // Over several sheets: a cell of the last sheet, or of the first named last.
        {"SUM(Sheet1:Other!A1:A5)", Value::Num(30), [](Worksheet& ws) { ws.SetNumber(3, 1, 30); }},
        {"SUM(Other:Sheet1!A2:A4)", Value::Num(18), [](Worksheet& ws) { ws.SetNumber(4, 1, 40); }},
        {"SUM('Sheet1:Other'!$A$5)+1", Value::Num(11), [](Worksheet& ws) { ws.SetNumber(5, 1, 50); }},
    };
    for (const Case& c : cases) {
        Book b;
        Worksheet& ws = b.Add("Sheet1");
        Worksheet& other = b.Add("Other");
        for (int r = 1; r <= 5; ++r) {
            ws.SetNumber(r, 1, r);
            ws.SetText(r, 2, "x");
            other.SetNumber(r, 1, r);
        }
        ws.SetText(1, 3, "A1:A5");
        ws.SetFormula(1, 4, c.formula);
        ws.SetHeldValue(1, 4, c.held);
        Worksheet& changed = std::string(c.formula).find("Other!") != std::string::npos ? other : ws;
        auto shows = [&] { return ws.ValueAt(1, 4); };
        EXPECT_TRUE(SameFigure(shows(), c.held)) << c.formula << " as read shows " << FigureText(shows());
        ws.SetNumber(9, 9, 1); // nothing the formula is given
        EXPECT_TRUE(SameFigure(shows(), c.held)) << c.formula << " after an unrelated edit shows " << FigureText(shows());
        const Worksheet before = changed;
        c.change(changed);
        EXPECT_EQ(shows().kind, Value::Error) << c.formula << " shows " << FigureText(shows()) << " after its input changed";
        // Put back as it was.
        changed.SetRowsHidden(1, kMaxRows, false);
        for (int r = 1; r <= 5; ++r)
            for (int col = 1; col <= 3; ++col)
                changed.SetEntry(r, col, before.Entry(r, col));
        EXPECT_TRUE(SameFigure(shows(), c.held)) << c.formula << " put back shows " << FigureText(shows());
    }
}

// Everything the formula reads counts, not only what it names and what it gives the function the
// worksheet lacks: the cell INDIRECT names beside MAXIFS (LibreOffice: 205 once C1 is 200), the
// cell OFFSET moves to beside a sum over several sheets, a name standing for a constant.
TEST(StaleValues, AValueHeldGoesWithAnyChangeOfWhatTheFormulaReads)
{
    struct Case {
        const char* what;
        const char* formula;
        double held;
        std::function<void(Book&)> change, back;
    };
    const Case cases[] = {
        {"C1 from 100 to 200", "_xlfn.MAXIFS(A1:A5,B1:B5,\"x\")+SUM(INDIRECT(\"C1\"))", 105,
         [](Book& b) { b["Sheet1"].SetNumber(1, 3, 200); }, [](Book& b) { b["Sheet1"].SetNumber(1, 3, 100); }},
        {"A3, where OFFSET(A1,B1,0) lies", "SUM(Sheet1:Other!A1)+SUM(OFFSET(A1,B1,0))", 14,
         [](Book& b) { b["Sheet1"].SetNumber(3, 1, 30); }, [](Book& b) { b["Sheet1"].SetNumber(3, 1, 3); }},
        {"the name Rate removed", "_xlfn.MAXIFS(A1:A5,B1:B5,\"x\")*Rate", 10, [](Book& b) { b["Sheet1"].RemoveName("Rate"); },
         [](Book& b) { b["Sheet1"].DefineFormulaName("Rate", "2", true); }},
        {"the name Rate standing for another constant", "_xlfn.MAXIFS(A1:A5,B1:B5,\"x\")*Rate", 10,
         [](Book& b) { b["Sheet1"].DefineFormulaName("Rate", "3", true); },
         [](Book& b) { b["Sheet1"].DefineFormulaName("Rate", "2", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Book b;
        Worksheet& ws = b.Add("Sheet1");
        Worksheet& other = b.Add("Other");
        for (int r = 1; r <= 5; ++r) {
            ws.SetNumber(r, 1, r); // the OFFSET's A3 3, and the MAXIFS's 5
            ws.SetText(r, 2, "x");
        }
        ws.SetNumber(1, 2, 2); // B1: OFFSET moves down 2 (MAXIFS passes it over)
        ws.SetNumber(1, 3, 100);
        other.SetNumber(1, 1, 10);
        ws.DefineFormulaName("Rate", "2", true);
        ws.SetFormula(1, 5, c.formula);
        ws.SetHeldValue(1, 5, Value::Num(c.held));
        auto shows = [&] { return ws.ValueAt(1, 5); };
        EXPECT_TRUE(SameFigure(shows(), Value::Num(c.held))) << "as read: " << FigureText(shows());
        ws.SetNumber(2, 1, 2); // a cell it reads set to what it holds
        ws.SetNumber(9, 1, 9); // a cell it does not read
        EXPECT_TRUE(SameFigure(shows(), Value::Num(c.held))) << "after edits changing nothing it reads: " << FigureText(shows());
        c.change(b);
        EXPECT_EQ(shows().kind, Value::Error) << "shows " << FigureText(shows());
        b.book->Changed();
        EXPECT_EQ(shows().kind, Value::Error) << "recalculated, shows " << FigureText(shows());
        c.back(b);
        EXPECT_TRUE(SameFigure(shows(), Value::Num(c.held))) << "put back: " << FigureText(shows());
    }
}

// Once its value held is gone, such a formula shows its own error, whatever a function around the
// part the worksheet cannot compute would make of an error value: COUNT over a sum of sheets is
// not 0 after the span's last sheet is deleted (LibreOffice counts the cells of the sheets left), IFERROR does
// not turn a function the worksheet lacks into its fallback. A formula typed so, with no value held,
// shows that error from the start.
TEST(StaleValues, PastItsValueHeldAFormulaShowsItsOwnError)
{
    struct Case {
        const char* formula;
        Value held;
        const char* error;
    };
    const Case cases[] = {
        {"COUNT(Sheet1:Last!A1:A2)", Value::Num(6), "#REF!"},
        {"ISERROR(SUM(Sheet1:Last!A1))", Value::Bool(false), "#REF!"},
        {"IFERROR(_xlfn.MAXIFS(A1:A2,B1:B2,\"x\"),0)", Value::Num(2), "#NAME?"},
        {"COUNT(_xlfn.MAXIFS(A1:A2,B1:B2,\"x\"),Sheet1:Last!A1)", Value::Num(2), "#NAME?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        // A1 changed, or the last sheet of the span deleted.
        for (const bool deleteSheet : {false, true}) {
            if (deleteSheet && std::string(c.formula).find("Last!") == std::string::npos)
                continue;
            Book b;
            Worksheet& ws = b.Add("Sheet1");
            for (int r = 1; r <= 2; ++r) {
                ws.SetNumber(r, 1, r);
                ws.SetText(r, 2, "x");
                b.Add(r == 1 ? "Other" : "Last").SetNumber(1, 1, r);
            }
            ws.SetFormula(1, 4, c.formula);
            ws.SetHeldValue(1, 4, c.held);
            ASSERT_TRUE(SameFigure(ws.ValueAt(1, 4), c.held)) << FigureText(ws.ValueAt(1, 4));
            if (deleteSheet)
                b.book->Remove(b["Last"]); // the span ends at Other
            else
                ws.SetNumber(1, 1, 10);
            EXPECT_TRUE(SameFigure(ws.ValueAt(1, 4), Value::Err(c.error)))
                << (deleteSheet ? "Last deleted: " : "A1 changed: ") << FigureText(ws.ValueAt(1, 4));
        }
        Book typed;
        Worksheet& ws = typed.Add("Sheet1");
        typed.Add("Other");
        typed.Add("Last");
        ws.SetEntry(1, 4, std::string("=") + c.formula);
        EXPECT_TRUE(SameFigure(ws.ValueAt(1, 4), Value::Err(c.error))) << "typed: " << FigureText(ws.ValueAt(1, 4));
    }
}

// Generated formulas mixing a function the worksheet lacks with INDIRECT (of a text and of a text
// built from a cell), OFFSET, ranges over several sheets, names of constants, formulas and
// ranges, and cells of other sheets, each with a value held: the value goes with any change of a
// cell the formula reads, or of a name it uses, and shows again once it is put back; it stands
// through changes of every cell the formula neither reads nor names, computed again after the
// edit or all of it.
TEST(StaleValues, GeneratedFormulasHoldTheirValueOnlyWhileWhatTheyReadStays)
{
    using Cell = std::tuple<std::string, int, int>; // sheet, row, column
    struct Part {
        std::string text;
        std::set<Cell> read, named;
        std::set<std::string> names;
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Book b;
        Worksheet& s1 = b.Add("Sheet1");
        Worksheet& mid = b.Add("Mid");
        Worksheet& other = b.Add("Other");
        // A: numbers, B: "x" or "y", C: numbers, D: rows 1 to 8 (INDIRECT's), E: 0 to 4 (OFFSET's),
        // F: numbers on every sheet, G: numbers (the names').
        for (Worksheet* ws : {&s1, &mid, &other})
            for (int r = 1; r <= 12; ++r) {
                ws->SetNumber(r, 1, 10 * r + 1);
                ws->SetText(r, 2, r % 3 ? "x" : "y");
                ws->SetNumber(r, 3, 10 * r + 3);
                ws->SetNumber(r, 4, 1 + (r * 5) % 8);
                ws->SetNumber(r, 5, (r * 3) % 5);
                ws->SetNumber(r, 6, 10 * r + 6);
                ws->SetNumber(r, 7, 10 * r + 7);
            }
        s1.DefineFormulaName("Rate", "2", true);
        s1.DefineFormulaName("Pick", "Sheet1!$G$1*2", true);
        s1.DefineName("Box", {2, 7, 3, 7}, true);
        auto at = [](const std::string& sheet, int r, int c) { return Cell{sheet, r, c}; };
        auto number = [&](const Cell& c) { return static_cast<int>(b[std::get<0>(c)].ValueAt(std::get<1>(c), std::get<2>(c)).number); };
        std::vector<Part> parts;
        {
            const int a = pick(1, 8), e = a + pick(0, 4);
            const std::string from = std::to_string(a), to = std::to_string(e);
            Part p;
            if (pick(0, 1) == 0) {
                p.text = "_xlfn.MAXIFS(A" + from + ":A" + to + ",B" + from + ":B" + to + ",\"x\")";
                for (int r = a; r <= e; ++r)
                    p.read.insert({at("Sheet1", r, 1), at("Sheet1", r, 2)});
            } else {
                p.text = "_xlfn.IFS(C" + from + ">0,C" + to + ",TRUE,0)";
                p.read = {at("Sheet1", a, 3), at("Sheet1", e, 3)};
            }
            parts.push_back(p);
        }
        const int more = pick(1, 3);
        for (int k = 0; k < more; ++k) {
            Part p;
            const int r = pick(1, 8);
            const std::string n = std::to_string(r);
            switch (pick(0, 7)) {
            case 0:
                p.text = "SUM(INDIRECT(\"C" + n + "\"))";
                p.read = {at("Sheet1", r, 3)};
                break;
            case 1: {
                p.text = "SUM(INDIRECT(\"C\"&D" + n + "))";
                const Cell pointer = at("Sheet1", r, 4);
                p.read = {pointer, at("Sheet1", number(pointer), 3)};
                break;
            }
            case 2: {
                p.text = "SUM(OFFSET(A1,E" + n + ",0))";
                const Cell down = at("Sheet1", r, 5);
                p.read = {down, at("Sheet1", 1 + number(down), 1)};
                p.named = {at("Sheet1", 1, 1)};
                break;
            }
            case 3:
                p.text = "SUM(Sheet1:Other!F" + n + ")";
                p.read = {at("Sheet1", r, 6), at("Mid", r, 6), at("Other", r, 6)};
                break;
            case 4:
                p.text = "Rate";
                p.names = {"Rate"};
                break;
            case 5:
                p.text = "Pick";
                p.read = {at("Sheet1", 1, 7)};
                p.names = {"Pick"};
                break;
            case 6:
                p.text = "SUM(Box)";
                p.read = {at("Sheet1", 2, 7), at("Sheet1", 3, 7)};
                p.names = {"Box"};
                break;
            default:
                p.text = "Other!F" + n;
                p.read = {at("Other", r, 6)};
                break;
            }
            parts.push_back(p);
        }
        std::string formula;
        std::set<Cell> read, named;
        std::set<std::string> names;
        for (const Part& p : parts) {
            formula += (formula.empty() ? "" : "+") + p.text;
            read.insert(p.read.begin(), p.read.end());
            named.insert(p.named.begin(), p.named.end());
            names.insert(p.names.begin(), p.names.end());
        }
        SCOPED_TRACE("seed " + std::to_string(seed) + ": =" + formula);
        s1.SetFormula(1, 10, formula);
        s1.SetHeldValue(1, 10, Value::Num(4321));
        auto holds = [&] { return SameFigure(s1.ValueAt(1, 10), Value::Num(4321)); };
        ASSERT_TRUE(holds()) << "as read: " << FigureText(s1.ValueAt(1, 10));
        for (const auto& [sheet, r, c] : read) {
            Worksheet& ws = b[sheet];
            const std::string was = ws.Entry(r, c);
            ws.SetEntry(r, c, c == 2 ? "z" : "7777");
            EXPECT_FALSE(holds()) << sheet << "!" << RefText(r, c) << " changed, it shows " << FigureText(s1.ValueAt(1, 10));
            ws.SetEntry(r, c, was);
            EXPECT_TRUE(holds()) << sheet << "!" << RefText(r, c) << " put back, it shows " << FigureText(s1.ValueAt(1, 10));
        }
        for (const std::string& name : names) {
            const Worksheet::DefinedName kept = *s1.NameSeen(name);
            s1.RemoveName(name);
            EXPECT_FALSE(holds()) << name << " removed, it shows " << FigureText(s1.ValueAt(1, 10));
            if (kept.formula.empty())
                s1.DefineName(kept.name, kept.range, true);
            else
                s1.DefineFormulaName(kept.name, kept.formula, true);
            EXPECT_TRUE(holds()) << name << " put back, it shows " << FigureText(s1.ValueAt(1, 10));
        }
        for (const char* sheet : {"Sheet1", "Mid", "Other"})
            for (int r = 1; r <= 12; ++r)
                for (int c = 1; c <= 7; ++c) {
                    if (read.count({sheet, r, c}) || named.count({sheet, r, c}))
                        continue;
                    Worksheet& ws = b[sheet];
                    const std::string was = ws.Entry(r, c);
                    ws.SetEntry(r, c, "8888");
                    EXPECT_TRUE(holds()) << sheet << "!" << RefText(r, c) << ", which it does not read, changed: it shows "
                                         << FigureText(s1.ValueAt(1, 10));
                    if (r == 12 && c == 7) {
                        b.book->Changed(); // and once computed all again
                        EXPECT_TRUE(holds()) << "recalculated, it shows " << FigureText(s1.ValueAt(1, 10));
                    }
                    ws.SetEntry(r, c, was);
                }
    }
}

// Worked out at every place of a SUMPRODUCT, a function the worksheet lacks is given its ranges
// at each place: the print of what it was given reads each range once, so that its cost grows
// with the cells given, not with their square.
TEST(StaleValues, APrintReadsEachRangeGivenOnceHoweverOftenItWasGiven)
{
    constexpr int kRows = 2000;
    const char* const formulas[] = {
        "SUMPRODUCT(_xlfn.MAXIFS(A1:A2000,B1:B2000,\"x\")*C1:C2000)",
        "SUMPRODUCT(_xlfn.MAXIFS(INDIRECT(\"A1:A2000\"),B1:B2000,\"x\")*C1:C2000)",
        "SUMPRODUCT((C1:C2000>0)*_xlfn.MAXIFS(OFFSET(A1,0,0,2000,1),B:B,\"x\"))",
    };
    for (const char* formula : formulas) {
        Book b;
        Worksheet& ws = b.Add("Sheet1");
        for (int r = 1; r <= kRows; ++r) {
            ws.SetNumber(r, 1, r);
            ws.SetText(r, 2, "x");
            ws.SetNumber(r, 3, 1);
        }
        ws.SetFormula(1, 5, formula);
        ws.SetHeldValue(1, 5, Value::Num(4000000));
        const uint64_t before = ws.CellsPrinted();
        EXPECT_TRUE(SameFigure(ws.ValueAt(1, 5), Value::Num(4000000))) << formula << " shows " << FigureText(ws.ValueAt(1, 5));
        // The references written (three columns) and the ranges given (two), each read once.
        EXPECT_LE(ws.CellsPrinted() - before, static_cast<uint64_t>(5 * kRows)) << formula;
        ws.SetNumber(7, 1, -1);
        EXPECT_EQ(ws.ValueAt(1, 5).kind, Value::Error) << formula << " after a cell given changed";
    }
}

// ---------------------------------------------------------------------------------------------
// Generated sequences of edits and commands on that workbook: typing numbers, texts and formulas
// (SUBTOTAL, ranges built by INDIRECT and OFFSET, other sheets, names, functions the worksheet
// lacks, references it cannot hold, whole rows and columns), array formulas over blocks, paste and
// cut, fill, inserted and deleted rows and columns, rows hidden and shown, sorts, Replace All and
// names defined and removed. After each step every cell shows what a full recalculation of the
// workbook gives (all that was computed dropped and every formula computed again), and every
// formula the worksheet computes shows what a workbook built afresh from the same formulas, lines
// and names shows.

// A workbook of the same sheets, formulas (array formulas over their blocks), hidden and
// filtered rows and names, made afresh: it holds no value of a file.
void RebuildAll(const Workbook& from, Book& fresh)
{
    for (const Worksheet* s : from.Sheets()) {
        Worksheet& ws = fresh.Add(s->Name);
        s->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            if (const std::optional<Range> block = s->ArrayBlock(r, c)) {
                if (block->r1 == r && block->c1 == c)
                    ws.SetArrayFormula(r, c, s->Formula(r, c), block->r2 - r + 1, block->c2 - c + 1);
            } else {
                ws.SetEntry(r, c, s->Entry(r, c));
            }
            return true;
        });
        ws.HiddenRows = s->HiddenRows;
        ws.FilteredRows = s->FilteredRows;
        ws.Filter = s->Filter;
    }
    for (size_t i = 0; i < from.Sheets().size(); ++i)
        for (const auto& [key, n] : from.Sheets()[i]->Names()) {
            Worksheet& ws = *fresh.book->Sheets()[i];
            if (!n.formula.empty())
                ws.DefineFormulaName(n.name, n.formula, n.book);
            else if (n.lost)
                ws.DefineLostName(n.name, n.book, n.sheet);
            else
                ws.DefineName(n.name, n.range, n.book, n.sheet);
        }
}

// Whether inserting (count > 0) or deleting lines at `at` would cut an array formula's block.
bool CutsABlock(const Worksheet& ws, bool rows, int at, int count)
{
    bool cut = false;
    ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
        if (const std::optional<Range> b = ws.ArrayBlock(r, c)) {
            const int lo = rows ? b->r1 : b->c1, hi = rows ? b->r2 : b->c2;
            cut = cut || (count > 0 ? at > lo && at <= hi : at <= hi && at - count - 1 >= lo && !(at <= lo && at - count - 1 >= hi));
        }
        return !cut;
    });
    return cut;
}

TEST(StaleValues, GeneratedEditSequencesShowWhatAFullRecalculationGives)
{
    const char* const formulas[] = {
        "=SUM(A1:A5)", "=SUBTOTAL(109,A1:A9)", "=SUBTOTAL(9,E12:E15)", "=SUBTOTAL(3,D11:D15)", "=SUBTOTAL(101,B1:B9)",
        "=A1*2+B2", "=Jan!A1+1", "=SUM(Jan:'Mar 2026'!A1:A3)", "=IF(A2>3,B1,C1)", "=SUM(INDIRECT(\"A1:A4\"))",
        "=SUM(OFFSET(A1,1,0,3,1))", "=COUNT(A:A)", "=SUM(Total)*2", "=Rate+1", "=_xlfn.MAXIFS(A1:A9,B1:B9,\">0\")",
        "=ROW(A30000)", "=SUM(2:2)", "=A1&\"x\"", "=H1+H2", "=SUM(H1:H3)", "=I1+1", "=J1*2", "=SUMPRODUCT(A1:A3,B1:B3)",
    };
    const char* const arrays[] = {"A1:A3*2", "B1:C2+1", "SUM(A1:A4*B1:B4)", "A1:A2&\"!\""};
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        ReadBook b(StaleFixture("stalebook.xlsx"));
        Worksheet& s = b["Sheet1"];
        for (int step = 0; step < 40; ++step) {
            std::string what;
            const int r = pick(1, 16), c = pick(1, 10);
            switch (pick(0, 12)) {
            case 0:
            case 1:
                what = "typed " + std::to_string(pick(-5, 50)) + " into " + RefText(r, c);
                s.SetEntry(r, c, what.substr(6, what.find(' ', 6) - 6));
                break;
            case 2:
            case 3: {
                const char* f = formulas[pick(0, static_cast<int>(std::size(formulas)) - 1)];
                what = std::string("typed ") + f + " into " + RefText(r, c);
                s.SetEntry(r, c, f);
                break;
            }
            case 4: {
                const char* f = arrays[pick(0, static_cast<int>(std::size(arrays)) - 1)];
                const int rows = pick(1, 3), cols = pick(1, 2);
                what = std::string("array ") + f + " over " + RefText(r, c) + ":" + RefText(r + rows - 1, c + cols - 1);
                s.SetArrayFormula(r, c, f, rows, cols);
                break;
            }
            case 5: {
                const Range from{r, c, r + pick(0, 2), c + pick(0, 1)};
                Worksheet::Clip clip = s.CopyCells(from);
                clip.cut = pick(0, 2) == 0;
                const int tr = pick(1, 16), tc = pick(1, 10);
                what = std::string(clip.cut ? "cut " : "copied ") + RefText(from.r1, from.c1) + ":" + RefText(from.r2, from.c2) +
                       " to " + RefText(tr, tc);
                s.PasteCells(tr, tc, clip);
                break;
            }
            case 6: {
                // Fill down, as the window's command: each cell pasted from the first of its column.
                const Range sel{r, c, r + pick(1, 3), c};
                what = "filled down " + RefText(sel.r1, sel.c1) + ":" + RefText(sel.r2, sel.c2);
                for (int row = sel.r1 + 1; row <= sel.r2; ++row)
                    s.PasteCells(row, c, s.CopyCells({sel.r1, c, sel.r1, c}));
                break;
            }
            case 7: {
                const bool rows = pick(0, 1) == 0;
                const int at = rows ? r : c, count = pick(0, 1) == 0 ? 1 : -1;
                if (CutsABlock(s, rows, at, count))
                    continue;
                what = std::string(count > 0 ? "inserted " : "deleted ") + (rows ? "row " + std::to_string(at) : "column " + ColumnName(at));
                if (rows && count > 0)
                    s.InsertRows(at, 1);
                else if (rows)
                    (void)s.DeleteRows(at, 1);
                else if (count > 0)
                    s.InsertCols(at, 1);
                else
                    (void)s.DeleteCols(at, 1);
                break;
            }
            case 8: {
                const bool hide = pick(0, 1) == 0;
                const int last = r + pick(0, 2);
                what = std::string(hide ? "hid" : "showed") + " rows " + std::to_string(r) + " to " + std::to_string(last);
                s.SetRowsHidden(r, last, hide);
                break;
            }
            case 9: {
                const Range range{r, 1, r + pick(1, 4), 3};
                what = "sorted " + RefText(range.r1, range.c1) + ":" + RefText(range.r2, range.c2);
                (void)s.SortLines(range, true, {{pick(1, 3), pick(0, 1) == 1}});
                break;
            }
            case 10: {
                const char* pairs[][2] = {{"A1", "A2"}, {"2", "3"}, {"SUBTOTAL(9", "SUBTOTAL(109"}, {"Jan", "Feb"}};
                const auto& p = pairs[pick(0, 3)];
                what = std::string("replaced ") + p[0] + " by " + p[1];
                s.ReplaceAll(p[0], p[1]);
                break;
            }
            case 11: {
                what = "named Total " + RefText(r, c) + ":" + RefText(r + 2, c);
                s.DefineName("Total", {r, c, r + 2, c}, true);
                break;
            }
            default:
                if (pick(0, 1) == 0) {
                    what = "named Rate";
                    s.DefineFormulaName("Rate", "Sheet1!$A$1*2+Jan!$A$2", true);
                } else {
                    what = "removed Total and Rate";
                    s.RemoveName("Total");
                    s.RemoveName("Rate");
                }
                break;
            }
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + what);
            // What the cells show now, computed as far as the steps before left them computed.
            std::map<std::tuple<const Worksheet*, int, int>, Value> shown;
            for (const Worksheet* ws : b.book.Sheets())
                ws->ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                    shown[{ws, row, col}] = ws->ValueAt(row, col);
                    return true;
                });
            b.book.Changed();
            Book fresh;
            RebuildAll(b.book, fresh);
            bool same = true;
            for (size_t i = 0; i < b.book.Sheets().size() && same; ++i) {
                const Worksheet& ws = *b.book.Sheets()[i];
                const Worksheet& afresh = *fresh.book->Sheets()[i];
                ws.ForEachCell({1, 1, kMaxRows, kMaxCols}, [&](int row, int col) {
                    const Value v = ws.ValueAt(row, col), was = shown[{&ws, row, col}];
                    same = SameFigure(v, was);
                    EXPECT_TRUE(same) << ws.Name << "!" << RefText(row, col) << " " << ws.Entry(row, col) << " showed "
                                      << FigureText(was) << ", recalculated " << FigureText(v);
                    if (same && ws.HasFormula(row, col) && ws.ComputedHere(row, col)) {
                        same = SameFigure(v, afresh.ValueAt(row, col));
                        EXPECT_TRUE(same) << ws.Name << "!" << RefText(row, col) << " " << ws.Entry(row, col) << " shows "
                                          << FigureText(v) << ", afresh " << FigureText(afresh.ValueAt(row, col));
                    }
                    return same;
                });
            }
            if (!same)
                return;
        }
    }
}

} // namespace
} // namespace kel::sheet
