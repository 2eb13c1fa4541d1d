#pragma once
// The strategy table window's index tables without widgets: how one of the six working tables is
// drawn into the grid (row labels, cell texts and colours, the special-actions legend, the marks of
// composition-dependent cells), and how cells are edited with the palette, the action menu and the
// edit box laid over a cell. Edits go straight into the working tables; nothing is read from or
// written to a file here.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/strategy.h"
#include "inputs/play/playloader.h"

namespace kel::play {

// The window's own numbering of its tables (`TabhnKind`).
enum TabhnKind : int {
    kTabHardHit = 0,
    kTabHardDouble = 1,
    kTabSoftDouble = 2,
    kTabSplit = 3,
    kTabSoftHit = 4,
    kTabSurrender = 5,
    kTabCounts = 6,
};
// The record's table kind of a TabhnKind 0..5.
int RecordKindOf(int tabhnKind);
// The tab of vtab2 that shows a TabhnKind, and back.
int TabOfKind(int tabhnKind);
int KindOfTab(int tab);

enum class CellColour { White, Green, Red, Cyan, Blue, Black, Grey };

struct GridCell {
    std::string text;
    CellColour back = CellColour::White;
    bool whiteText = false;
    int16_t raw = 0; // the per-cell copy of the working table's code
};

// The current action: the code offset (32000, -32000, -32222, or 0 / -31500 for value entry)
// and its colour.
struct CellAction {
    int16_t offset = 0;
    CellColour colour = CellColour::Cyan;
    bool valueEntry() const { return offset == 0 || offset == -kReversedBase; }
};

// The refusal of every cell edit in view mode.
inline constexpr const char* kViewOnly = "Cannot change the tables unless called from Define Strategy.";

// The edit box's text as the code value it commits: trimmed, empty or not a number 0, rounded
// half to even; limited to -300..300 except the special codes 1010, 1040 and 1041, which a value
// action (offset 0) keeps as typed. Under a reversed-index action every value is limited.
int CommittedValue(const std::string& text, int16_t offset);

// The "Insurance/Counts" page: the value texts of the grids G10 to G13 and the insurance rule.
std::string PointValueText(int tenths);    // G10: 10 "1", 15 "1.5", 5 ".5", -5 "-.5"
std::string InsuranceHandText(int tenths); // G13: rounded half to even, 15 and 25 "2"
std::string InsuranceDecksText(int tenths);// G12: as G13 with a blank before a number >= 0
std::string StartCountText(int count);     // G11: a blank before a number >= 0
// The option of the frame "Insurance Rule" the rule selects: 0 never, 1 red seven, 2 decks
// table, 3 hands table; -1 none.
int InsuranceOption(int16_t rule);
// Fills the starting counts by decks from the starting count and its step once (StartCountsSet).
void FillStartCounts(StrategyRecord& strategy);

struct IndexTableHooks {
    std::function<void(const std::string&)> message;
    // Opens the action menu at the cell; the items offered are the table's actions.
    std::function<void(const std::vector<std::string>& items)> popupMenu;
};

class IndexTableForm {
public:
    static constexpr int kGridRows = 11;
    static constexpr int kGridColumns = kColumns + 1;

    // `tables` are the working tables, `strategy` the strategy in memory (flags, composition-
    // dependent lists), `names` the special code names (entry c - 1001). `upper`/`lower` is the
    // index range the display holds codes within.
    IndexTableForm(WorkingTables& tables, const StrategyRecord& strategy, const std::array<std::string, 60>& names,
                   bool edit, bool doubleExposure, int16_t upper, int16_t lower, IndexTableHooks hooks);

    // Draws table `kind` into the grid and prepares the palette and the current action.
    void ShowIndexTable();
    void vtab2_Click(int tab);
    // Palette box i = 4, 5, 6 or 0.
    void BoxT_Click(int i);
    // A mouse button on grid cell (row, col); button 2 is the right button.
    void G1_MouseDown(int row, int col, int button);
    // Applies the current action to the remembered cell.
    void DoPop();
    // Commits the edit box if it is open.
    void CommitCellEdit();
    // An item of the action menu (name and identifier; identifiers of 1000 and more are codes).
    void BBar_Click(const std::string& name, int id);
    void ShowSpecialActions();
    void DoComp();

    // Row labels of grid rows 1..10 for the table shown; empty: a row without a hand.
    std::vector<std::string> RowLabels() const;
    // Action items of the table shown, in palette order 4, 5, 6, 0 (the last may be empty).
    std::array<std::string, 4> BoxCaptions() const { return boxCaption_; }
    std::string Title(const std::string& strategyName) const;

    int kind = kTabHardHit;
    int set = 0;        // TabhnSet: the rule variant edited (above 3: an overlay set)
    int compDepKind = 0;
    int columns = 10;   // DealerColumnLimit
    bool edit = false;
    bool doubleExposure = false;
    bool activationDone = false;
    std::array<std::array<GridCell, kGridColumns>, kGridRows> grid{};
    std::vector<std::string> legend;
    CellAction current;
    // The edit box: open over (boxRow, boxCol) while `boxOpen`.
    bool boxOpen = false;
    std::string boxText;
    int boxRow = 0, boxCol = 0;
    int mouseRow = 0, mouseCol = 0;

private:
    void message(const std::string& text);
    bool hitStandColours() const;
    CellColour colourOf(int16_t v) const;
    void write(int row, int col, int16_t code);

    WorkingTables& tables_;
    const StrategyRecord& strategy_;
    const std::array<std::string, 60>& names_;
    int16_t upper_, lower_;
    IndexTableHooks hooks_;
    std::array<std::string, 4> boxCaption_{};
};

} // namespace kel::play
