#pragma once
// ShowStats: builds everything the statistics window shows for its current table, from the
// results, the configuration and the view. The window renders the answer; nothing here keeps
// state between displays, so every display writes every cell it shows.
//
// Table builders plug in by table type through a StatsTableRegistry; a type without a builder
// shows the empty main grid.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "records/results.h"
#include "stats/statsinput.h"
#include "stats/tablemodel.h"

namespace kel {

// Everything a builder may read. `results` is already combined for the seat view.
struct StatsInput {
    const ResultSet& results;     // combined for the seat view (count and bet-size arrays)
    const ResultSet& perSeat;     // the run's results as they are
    const StatsConfig& config;
    const StatsView& view;
    StatsFormatContext fmt;
};

// What the window shows besides the table.
struct SortTool {
    bool visible = false;
    std::string caption;
};

struct StatsDisplay {
    TableModel main;               // G1: every table but the Summary
    bool mainVisible = true;
    std::optional<TableModel> summary; // G2: the Summary (type 0)
    // Progress grid G4: the share of the requested rounds done (row 7), and the run's totals.
    std::optional<int> progressFlood;
    std::string progressText;
    std::array<std::string, 4> totalsLines; // rows 2..5: rounds, hands, shoes, hours
    bool seatPanelVisible = true;
    std::array<bool, 4> pictures{};        // the pictures beside the grid
    int headerRow = 1;                     // the table's heading row (0 or 1)
    int sortBase = 1;                      // the last row a column sort leaves in place
    std::array<SortTool, 13> sortTools;    // per-column sort tools, columns 0..12
    std::optional<int> scrollRow;          // first visible scrolling row, when set
};

using TableBuilder = std::function<void(const StatsInput&, StatsDisplay&)>;
// Sorts the body rows of a table by column (mode 3 ascending, 4 descending), reading the cells
// in the locale the table was written in.
using GridSorter = std::function<void(TableModel&, int mode, int col, int headerRow, int sortBase,
                                      const FormatLocale& locale)>;

class StatsTableRegistry {
public:
    // The registry with the tables of the core renderer (the Summary among them) and the
    // statistics column sort.
    static StatsTableRegistry Core();

    void add(int type, TableBuilder builder) { builders_[type] = std::move(builder); }
    const TableBuilder* find(int type) const;
    void setSorter(GridSorter sorter) { sorter_ = std::move(sorter); }
    const GridSorter& sorter() const { return sorter_; }

private:
    std::map<int, TableBuilder> builders_;
    GridSorter sorter_;
};

// The look of headings and the fixed column: silver with black text, centred.
CellLook HeadingLook();

// A column width computed from the grid's width, as whole twips (halves to the even neighbour).
int WidthTwips(double twips);

// The texts of heading rows 0 and 1, one per column from column 0.
void WriteHeadingRows(TableModel& g, std::span<const char* const> row0, std::span<const char* const> row1);

// One display of the current table; nullopt while no statistics exist yet (the window keeps
// what it shows).
std::optional<StatsDisplay> ShowStats(const StatsTableRegistry& registry, const ResultSet& results,
                                      const StatsConfig& config, const StatsView& view);

} // namespace kel
