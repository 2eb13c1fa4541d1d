#pragma once
// The printed simulation report (report kind 9): one section per document, either the
// configuration pages (the set-up's main numbers and every rule, ticked or not) or one statistics
// table as the statistics window shows it.
#include <array>
#include <string>
#include <vector>

#include "print/printlayer.h"
#include "stats/tablemodel.h"

namespace kel::setup {
class SetupModel;
}

namespace kel::rep {

// What the report reads of the statistics window and the set-up pages.
struct SimReportInput {
    std::string configName;          // SimSetup.ConfigName as stored
    int tableType = -1;              // StatsTableType: -1 the configuration pages
    int tableShown = -1;             // StatsTableShown
    int reportFontSize = 10;         // ReportFontSize
    std::array<bool, 9> pressed{};   // seat buttons ppb(0..8) pressed
    bool optdoc = false;             // "Include descriptions before tables"
    int orientation = -1;            // the report options' 0 portrait, 1 landscape; -1 the page set-up's
    std::string title;               // StatsTitles(StatsTableShown)
    std::string help;                // StatsTableHelp(StatsTableType)
    const TableModel* G1 = nullptr;  // the current table
    const TableModel* G2 = nullptr;  // summary grid
    const TableModel* G2b = nullptr; // seats' strategies
    const TableModel* G4 = nullptr;  // progress grid (totals in column 0 of rows 2..5)
    const setup::SetupModel* setup = nullptr; // the set-up pages
};

void PrintSimReport(ReportDocument& doc, const SimReportInput& in, const ReportContext& ctx);

// The seat label in front of the table title ("Seat #1: 3: ", "Table Totals: ", "" ...).
std::string SeatLabel(const std::array<bool, 9>& pressed, int tableType);
// The configuration and rules table strings of the configuration pages.
std::string ConfigurationTableText(const setup::SetupModel& m);
std::string RulesTableText(const setup::SetupModel& m);

// The statistics table section (called by PrintSimReport for a table).
void PrintSimStatistics(ReportDocument& doc, const SimReportInput& in, const std::string& seatLabel);
// The column format of a table of type `t` with `columns` columns. Widths the report has no
// format for get equal centred columns over the printable width, so no table is dropped.
std::string StatsColumnFormat(int t, int columns);
// Whether row `r` of a table of type `t` holds data in a shown column (a row without data is not
// printed).
bool RowHasData(const TableModel& g, int r, int t);
// The rows and columns of a table that are printed: those the table shows. A hidden row is never
// printed; of the others, those with data, or every one when the table reports every row (a list
// of named counters, whose zero counters show empty). Type 103 prints its columns 0, 1, 2, 4 and
// 6, the others every column that is not hidden.
bool RowPrinted(const TableModel& g, int r, int t);
std::vector<int> PrintedColumns(const TableModel& g, int t);
// A heading row: one of the table's fixed rows in the heading look (grey, or no colour of its
// own, in column 2), as the screen keeps it over the table. A totals row kept there is not.
bool HeadingRow(const TableModel& g, int r);
// The column format of the printed columns: the report's own for 7 to 14 columns (and types 1 and
// 103), else the columns as wide as the table draws them.
std::string PrintColumnFormat(int t, const TableModel& g, const std::vector<int>& columns);
// The cumulative note, appended to or printed after the description of cumulative tables.
extern const char* const kCumulativeNote;

} // namespace kel::rep
