#pragma once
// The printed strategy tables (report kind 10): the six decision tables of the strategy-table
// window, each with its legend, then its count and insurance grids. The report reads the window
// through `StrategyTablesView`; `StrategyTables` is a view filled from a loaded strategy, for
// printing without the window and for tests.
#include <array>
#include <string>
#include <vector>

#include "print/printlayer.h"
#include "stats/tablemodel.h"

namespace kel {
class StrategyRecord;
namespace play {
struct LoadResult;
}
} // namespace kel

namespace kel::rep {

// What the report reads of the strategy-table window.
class StrategyTablesView {
public:
    virtual ~StrategyTablesView() = default;
    virtual std::string strategyName() const = 0;   // CurStratName
    virtual int currentTab() const = 0;              // vtab2, 0..6
    virtual void selectTab(int tab) = 0;             // redraws G1 and List1 for that tab
    virtual const TableModel& G1() const = 0;        // the current decision table
    virtual std::vector<std::string> List1() const = 0; // its legend lines
    virtual const TableModel& grid(int n) const = 0; // G10 .. G13
};

// Titles of tabs 0..5.
const char* StrategyTableTitle(int tab);
// What an empty cell of tab `tab` with back colour `back` prints ("" for none).
std::string EmptyCellDecision(int tab, uint32_t back);

void PrintStrategyReport(ReportDocument& doc, StrategyTablesView& view, const ReportContext& ctx);
void PrintStrategyTable(ReportDocument& doc, StrategyTablesView& view, int tab);

// The tables of a loaded strategy as the strategy-table window draws them in view mode: row
// labels, index texts on cyan, the two fixed plays as empty green and red cells, reversed split
// and surrender indexes on blue, rows without a hand grey; the legend of special conditions
// (named by `specialNames`, code 1001 first); the point-value, starting-count and insurance grids.
class StrategyTables : public StrategyTablesView {
public:
    StrategyTables(const StrategyRecord& rec, const play::LoadResult& loaded,
                   std::vector<std::string> specialNames = {});
    std::string strategyName() const override { return name_; }
    int currentTab() const override { return tab_; }
    void selectTab(int tab) override;
    const TableModel& G1() const override { return tables_[static_cast<size_t>(tab_ < 6 ? tab_ : 0)]; }
    std::vector<std::string> List1() const override { return legends_[static_cast<size_t>(tab_ < 6 ? tab_ : 0)]; }
    const TableModel& grid(int n) const override { return grids_[static_cast<size_t>(n - 10)]; }
    int selections() const { return selections_; }

private:
    std::string name_;
    int tab_ = 0;
    int selections_ = 0;
    std::array<TableModel, 6> tables_;
    std::array<std::vector<std::string>, 6> legends_;
    std::array<TableModel, 4> grids_;
};

} // namespace kel::rep
