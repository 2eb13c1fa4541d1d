#pragma once
// The index generator's tables, cell by cell: which hands and dealer cards a table has, what the
// engine is told for each cell, which cells a table-set pass generates again, how a search's
// result becomes the index code that is shown and stored, and how a code is coloured and named
// in the grid. Plain values and functions; the run (indexrun.h) strings them together.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "records/simparam.h"

namespace kel::ind {

// Tables by the number the set-up's selection mask and the grid's colour rules use.
enum TableKind : int {
    kHardDD = 1,
    kSoftDD = 2,
    kSplit = 3,
    kSoftHS = 4,
    kSurrender = 5,
    kHardHS = 6,
    kInsurance = 7,
};

// Index codes with a fixed meaning.
inline constexpr int kCodeNever = -32000;        // no finite index: the play of the other legend
inline constexpr int kCodeAlways = 32000;
inline constexpr int kReversedOffset = 31500;    // a less-than index v is stored as v - 31500
inline constexpr int kEdgeIndex = 38;            // the engine's "no change inside its range"

// The engine search a table runs.
enum class Search { HitStand, HitStandSoft, Surrender, Double, SplitTable, SplitCD, Insurance };

// Legend panels: [0] BoxT(4), [1] BoxT(5), [2] BoxT(6), [3] BoxT(0). nullptr keeps the caption.
using LegendTexts = std::array<const char*, 4>;

struct TableSpec {
    TableKind kind;
    int tableCode;        // the strategy's index table (0 Split .. 5 Surrender)
    const char* title;    // caption title
    Search search;
    const char* tableSet; // engine `TableSet` before the cells; nullptr: not set, "*": by the DAS rule
    LegendTexts legends;
    bool showLegend0;     // BoxT(0) made visible
};
const TableSpec& Spec(TableKind kind);
// The composition-dependent run's captions and searches for a decision kind 1..7.
const TableSpec& CompDepSpec(TableKind kind);
// The six tables of a pass, in their order.
inline constexpr std::array<TableKind, 6> kPassTables{kHardHS, kSoftHS, kSurrender, kHardDD, kSoftDD, kSplit};

// One row of a table: grid row, hand label, engine player code, and for the surrender pairs the
// card of the pair (0 otherwise). `generated` is false for rows that are only shown.
struct RowSpec {
    int gridRow = 0;
    std::string label;
    int player = 0;
    int pairCard = 0;
    bool generated = true;
};
struct TableLayout {
    int gridRows = 0;               // rows of G1 including the header row
    std::vector<RowSpec> rows;      // in generation order
    int firstCol = 1, lastCol = 10; // data columns generated
};
TableLayout LayoutOf(TableKind kind, bool holeCard);

// Data columns of G1: 10 in the normal layout (dealer 2..9, ten, ace), 23 with hole-carding.
int DataColumns(bool holeCard);
// The engine's dealer code of grid column c (1-based).
int DealerCode(int col, bool holeCard);
// Header texts of G1 row 0, columns 0 .. DataColumns.
std::vector<std::string> DealerHeaders(bool holeCard);

// The set-up's choice of a cell: mask row = grid row - 1, column = grid column.
bool CellChosen(const SimParamRecord& param, TableKind kind, int gridRow, int col, bool holeCard);
// The row a code is stored under (soft hit/stand two rows below its grid row).
int StoreRow(TableKind kind, int gridRow);

// Flags of the current table-set pass.
struct PassFlags {
    bool h17 = false, das = false, nh = false;
};
// Whether a table runs at all in a pass, and whether one cell (engine codes read back) does.
bool TableInPass(TableKind kind, PassFlags flags);
bool CellInPass(TableKind kind, PassFlags flags, int player, int dealer);

// Whether a cell's index runs the other way (taken while the count is below it).
bool ReversedCell(TableKind kind, int player, int dealer);
// The composition-dependent run's rule: a split of eights against a nine or a ten-value card.
bool ReversedCompDepCell(TableKind kind, int dealer, int cd1);

// What the engine reported for one cell.
struct SearchResult {
    int32_t iIndex = 0;
    float adVan = 0;
};
// The index code of a cell: the engine's index less the running-count offset, the two edge
// values as "no finite index", a reversed cell's index encoded. `noCount`: a strategy without a
// count takes the sign of the advantage at count 0. `swapEdges`: the pair 8,8 against a ten,
// whose search looks the other way.
int IndexCode(TableKind kind, const SearchResult& r, bool noCount, int32_t ircAdjust, bool reversed,
              bool swapEdges = false);
// The value the insurance table by decks keeps: ten times the index, 9999 for the "never" code
// and -9999 for the "always" code (as the strategy loader reads them).
int16_t InsuranceStoreValue(int code);

// Cell colours (colour numbers red + 256 green + 65536 blue).
enum class CellColour { Default, White, Grey, Green, Red, Cyan, Blue };
uint32_t ColourNumber(CellColour colour);

// How one code is shown: the colour, the text (set only for a finite index), the legend line
// and the index the report's rows centre on.
struct CellLook {
    CellColour colour = CellColour::Default;
    bool setsText = false;
    std::string text;
    bool whiteText = false;
    std::string legend;
    int index = 0; // the decoded index; for the two fixed codes the code itself
};
// `legends`: the captions of BoxT(4), BoxT(5), BoxT(6), BoxT(0) as they stand.
CellLook LookOf(TableKind kind, int code, const std::array<std::string, 4>& legends);

// Every "Value" in a legend caption replaced by the number.
std::string LegendWithValue(const std::string& caption, int value);

// A card as the window writes it: "A" for 1, else the number.
std::string CardText(int card);
// A composition-dependent hand: the first card when non-zero, then ",card" for each further
// non-zero card (a hand without a first card starts with a comma).
std::string HandText(const std::array<int, 5>& cards);

} // namespace kel::ind
