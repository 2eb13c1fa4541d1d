// The index report through the print layer.
#include <gtest/gtest.h>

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

} // namespace
} // namespace kel::rep
