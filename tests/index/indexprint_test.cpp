// The index report through the print layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index/indexprint.h"
#include "tests/print/golden.h"

namespace kel::rep {
namespace {

const ReportContext kCtx{"Kelvane", "Monday, December 14, 2026, 5:30 PM"};

TEST(IndexReport, RecordsThroughTheLayer)
{
    ind::IndexReportRecord none, three;
    none.setTitle("Hard 16 vs X");
    for (int i = 0; i < ind::kReportRows; ++i) {
        none.setCounts(i, ind::kEmptyCount);
        three.setCounts(i, ind::kEmptyCount);
    }
    three.setTitle("Hard 12 vs 3");
    three.setPlay1Name("Stand");
    three.setPlay2Name("Hit");
    for (int i = 0; i < 3; ++i) {
        three.setCounts(i, static_cast<int16_t>(i + 1));
        three.setPlay1EV(i, 0.5f);
        three.setPlay2EV(i, -0.02f);
        three.setEVDiff(i, 0.52f);
    }
    ReportDocument doc;
    PrintReport(kIndexReport, doc, [&](ReportDocument& d) { PrintIndexReport(d, {none, three}, kCtx); });
    EXPECT_TRUE(kel::test::MatchesGolden(doc.DumpCalls(), "index_report.txt"));
    EXPECT_EQ(doc.endCount(), 1);
}

// Play names are read from the report file: a name holding the table string's separators stays
// one cell, so every row keeps its four cells and the figures stay in their columns.
TEST(IndexReport, PlayNamesWithSeparatorsStayInTheirCells)
{
    struct Case {
        const char* play1;
        const char* play2;
    };
    const Case cases[] = {{"Stand", "Hit"}, {"A;B", "C|D"}, {"x|y;z", ";"}, {"|", "||;;"}};
    for (const Case& c : cases) {
        ind::IndexReportRecord rec;
        rec.setTitle("Hard 12 vs 3");
        rec.setPlay1Name(c.play1);
        rec.setPlay2Name(c.play2);
        for (int i = 0; i < ind::kReportRows; ++i)
            rec.setCounts(i, i < 2 ? static_cast<int16_t>(i + 1) : ind::kEmptyCount);
        for (int i = 0; i < 2; ++i) {
            rec.setPlay1EV(i, 0.5f);
            rec.setPlay2EV(i, -0.25f);
            rec.setEVDiff(i, 0.75f);
        }
        ReportDocument doc;
        PrintReport(kIndexReport, doc, [&](ReportDocument& d) { PrintIndexReport(d, {rec}, kCtx); });
        // Each cell is one text of the page; the heading row holds the names whole.
        std::vector<std::string> texts;
        std::vector<int> xs;
        for (const Page& p : doc.pages())
            for (const DrawOp& o : p.ops)
                if (o.kind == DrawOp::Text) {
                    texts.push_back(o.text);
                    xs.push_back(o.r.x);
                }
        auto at = [&](const std::string& t) {
            const auto it = std::find(texts.begin(), texts.end(), t);
            return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
        };
        const int index = at("Index"), name1 = at(c.play1), name2 = at(c.play2), diff = at("Diff");
        ASSERT_GE(index, 0) << c.play1;
        ASSERT_EQ(name1, index + 1) << c.play1;
        ASSERT_EQ(name2, index + 2) << c.play2;
        ASSERT_EQ(diff, index + 3) << c.play1;
        // Both figure rows: four cells each, in the heading's columns.
        for (int row = 1; row <= 2; ++row) {
            const size_t first = static_cast<size_t>(index + 4 * row);
            ASSERT_LT(first + 3, texts.size());
            EXPECT_EQ(texts[first], std::to_string(row)) << c.play1;
            EXPECT_EQ(texts[first + 1], "0.500000") << c.play1;
            EXPECT_EQ(texts[first + 2], "-0.250000") << c.play1;
            EXPECT_EQ(texts[first + 3], "0.750000") << c.play1;
            EXPECT_GT(xs[first + 3], xs[first + 2]);
        }
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "0.750000"), 2) << c.play1;
        // The HTML copy of the document keeps the cells too.
        const std::string html = doc.Html();
        EXPECT_NE(html.find("<td>0.500000</td><td>-0.250000</td><td>0.750000</td>"), std::string::npos) << c.play1;
    }
}

// A table given cell by cell lays out exactly as the same table given as a string.
TEST(IndexReport, CellsLayOutAsTheTableString)
{
    const std::vector<std::string> format{"^600", "^2000", "^2000"};
    const std::vector<std::vector<std::string>> rows{{"Index", "Stand", "Hit"}, {"1", "0.5", "-0.2"}, {"2", "0.4", ""}};
    ReportDocument a, b;
    for (ReportDocument* d : {&a, &b})
        d->startDoc();
    a.table("^600|^2000|^2000;Index|Stand|Hit;1|0.5|-0.2;2|0.4|;");
    b.tableCells(format, rows);
    a.endDoc();
    b.endDoc();
    EXPECT_EQ(a.DumpPages(), b.DumpPages());
    EXPECT_EQ(a.DumpCalls(), b.DumpCalls());
    EXPECT_EQ(a.Html(), b.Html());
}

} // namespace
} // namespace kel::rep
