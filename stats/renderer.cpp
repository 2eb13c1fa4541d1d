#include "stats/renderer.h"

#include <memory>

#include "base/format.h"
#include "base/vbnum.h"
#include "stats/columnsort.h"
#include "stats/dealthands.h"
#include "stats/groupb.h"
#include "stats/groupc.h"
#include "stats/seatcombine.h"
#include "stats/notablehands.h"
#include "stats/streaktables.h"
#include "stats/summary.h"

namespace kel {

namespace {

constexpr int kSummaryType = 0;
constexpr int kSortTools = 13;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Count tables open at their middle, where the counts near zero are.
bool opensAtMiddle(const std::string& key)
{
    return startsWith(key, "Run") || startsWith(key, "Tru") || startsWith(key, "Sta") ||
           startsWith(key, "Var") || key == "Custom Side Bets";
}

// Row 1 is a heading row when its cell in column 2 has the heading colour or none of its own.
int headingRowOf(const TableModel& g)
{
    if (g.rows() < 2 || g.cols() < 3)
        return 0;
    const auto& back = g.cell(1, 2).look.back;
    return (!back || *back == colour::Silver || *back == 0) ? 1 : 0;
}

void summaryBuilder(const StatsInput& in, StatsDisplay& d)
{
    d.summary = BuildSummary(in.perSeat, in.config, in.view.seatView, in.fmt);
}

} // namespace

CellLook HeadingLook()
{
    CellLook look;
    look.back = colour::Silver;
    look.fore = colour::Black;
    look.align = CellAlign::CenterCenter;
    return look;
}

int WidthTwips(double twips) { return static_cast<int>(RoundHalfEven(twips)); }

void WriteHeadingRows(TableModel& g, std::span<const char* const> row0, std::span<const char* const> row1)
{
    for (int c = 0; c < g.cols() && g.rows() > 1; ++c) {
        if (static_cast<size_t>(c) < row0.size())
            g.setText(0, c, row0[c]);
        if (static_cast<size_t>(c) < row1.size())
            g.setText(1, c, row1[c]);
    }
}

StatsTableRegistry StatsTableRegistry::Core()
{
    StatsTableRegistry r;
    r.setSorter(SortStatsGrid);
    r.add(kSummaryType, summaryBuilder);
    AddGroupBTables(r);
    AddGroupCTables(r);
    AddDealtHandsTables(r);
    AddStreakTables(r);
    r.add(kSpecialHandsType, BuildSpecialHands);
    return r;
}

const TableBuilder* StatsTableRegistry::find(int type) const
{
    auto it = builders_.find(type);
    return it == builders_.end() ? nullptr : &it->second;
}

std::optional<StatsDisplay> ShowStats(const StatsTableRegistry& registry, const ResultSet& results,
                                      const StatsConfig& config, const StatsView& view)
{
    if (view.pending)
        return std::nullopt;
    const FormatLocale& loc = view.locale ? *view.locale : CurrentFormatLocale();
    const int type = view.tableType;

    StatsDisplay d;
    if (config.roundsRequested > 0) {
        double p = results.Result004 / config.roundsRequested * 100;
        d.progressFlood = CLngClamped(p);
        d.progressText = Format(p, "##0", loc) + "%";
    }

    // The main grid starts empty: headings band in silver, seven columns, centred (the window
    // centres columns 0 to 7 when it loads, and each redraw centres columns 3 to 6 again; a table
    // that aligns a column its own way says so).
    TableModel& g = d.main;
    g.setBandLook(3, 1, HeadingLook());
    g.resize(3, 7);
    g.setFixed(1, 1);
    for (int c = 1; c < 7; ++c)
        g.setColAlign(c, CellAlign::CenterCenter);
    g.setMergeMode(2);
    g.setMergeRow(0, true);

    d.mainVisible = type != kSummaryType;
    d.seatPanelVisible = !(type == 16 || type == 17 || view.printing);

    // The combined views add seats together in a copy; the run's results stay as they are.
    std::unique_ptr<ResultSet> combined;
    if (view.seatView != SeatView::PerSeat)
        combined = CombinedCopy(results, view.seatView, config);
    StatsInput in{combined ? *combined : results, results, config, view,
                  StatsFormatContext{view.windowWidthTwips, type, &loc}};
    if (const TableBuilder* build = registry.find(type))
        (*build)(in, d);

    // The run's totals are kept current whatever the table.
    d.totalsLines = TotalsLines(results, SummaryHands(results, config), loc);

    d.headerRow = headingRowOf(g);
    d.sortBase = (d.headerRow + 1 < g.rows() && g.text(d.headerRow + 1, 0) == "TOT")
                     ? d.headerRow + 1
                     : d.headerRow;

    if (view.sortMode > 0) {
        if (registry.sorter())
            registry.sorter()(g, view.sortMode, view.sortCol, d.headerRow, d.sortBase, loc);
    } else if (opensAtMiddle(view.chartKey)) {
        int rowHeight = g.rows() > 0 && g.rowHeight(0) > 0 ? g.rowHeight(0) : view.defaultRowHeightTwips;
        if (rowHeight > 0) {
            double v = RoundHalfEven(static_cast<double>(view.gridHeightPx) * view.twipsPerPixel / rowHeight);
            double t = RoundHalfEven((g.rows() - 3 - v) / 2 + 4);
            if (t > 0)
                d.scrollRow = static_cast<int>(t);
        }
    }

    // Sort tools carry the captions of the columns they sort. A table of 14 or more columns
    // offers the first six only.
    int offered = g.cols() < 14 ? std::min(g.cols(), kSortTools) : 6;
    for (int c = 0; c < offered; ++c) {
        SortTool& tool = d.sortTools[c];
        tool.visible = true;
        tool.caption = (g.rows() > 1 && !g.text(1, c).empty()) ? g.text(d.headerRow, c)
                       : g.rows() > 0                          ? g.text(0, c)
                                                               : std::string();
    }
    return d;
}

} // namespace kel
