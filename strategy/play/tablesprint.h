#pragma once
// The strategy table window's tables as the printed strategy tables read them: the decision table
// of the tab on view (row labels, cell texts and back colours as the window draws them), its
// special-actions legend, and the four grids of the "Insurance/Counts" page. Selecting a tab
// draws that tab's table into the window's form, so the report prints the window's own working
// tables, edits included.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "strategy/play/strategyreport.h"
#include "stats/tablemodel.h"
#include "strategy/play/indextables.h"

namespace kel::play {

// The stored colour (0x00BBGGRR) of a cell colour of the window's grid.
uint32_t ColourValue(CellColour c);

// The grids G10 to G13 of the "Insurance/Counts" page: row 0 the heading (in every column; the
// window merges it), row 1 the column heads, then the values. G10 has a fourth row, "Black",
// when the strategy keeps red and black point values apart.
std::array<TableModel, 4> CountGrids(const StrategyRecord& s);

// The decision table the form shows, as a grid: row 0 the dealer's cards, column 0 the row
// labels, the cells with their texts, back and text colours.
TableModel DecisionGrid(const IndexTableForm& form);

class TableWindowView : public rep::StrategyTablesView {
public:
    // `form` is the window's form, `strategy` the strategy it shows, `name` the strategy's name.
    TableWindowView(IndexTableForm& form, const StrategyRecord& strategy, std::string name);

    std::string strategyName() const override { return name_; }
    int currentTab() const override { return TabOfKind(form_.kind); }
    void selectTab(int tab) override;
    const TableModel& G1() const override;
    std::vector<std::string> List1() const override { return form_.legend; }
    const TableModel& grid(int n) const override;

private:
    IndexTableForm& form_;
    std::string name_;
    std::array<TableModel, 4> grids_;
    mutable TableModel g1_;
};

} // namespace kel::play
