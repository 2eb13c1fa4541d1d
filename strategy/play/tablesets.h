#pragma once
// The deck-class table sets of a playing strategy ("Modify Tables", frmmodify) without widgets:
// which of the seven table sets (rule variants) the strategy has, copying a whole set from the
// base set, opening one table of a set for editing in the strategy table window, and writing the
// strategy after every such click.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "base/status.h"
#include "records/strategy.h"
#include "inputs/play/playloader.h"

namespace kel::play {

// States of the cells of the set map.
enum SetCellState : int {
    kOpenedHere = 0,
    kCopied = 1,
    kBelongs = 2,
    kCopyable = 3,
    kNotInStrategy = 4,
};
inline constexpr int kSetColumns = 7;
inline constexpr int kSetRows = 7; // six tables and the copy row
inline constexpr int kCopyRow = 6;

// The table kind in the record of map row r (0..5), and the TabhnKind the table window takes.
int SetRowRecordKind(int row);
int SetRowTabhnKind(int row);

// The deck headings of columns 0..5 for the deck option (DeckSplit 0 or 1).
std::string DeckHeading(int column, int deckSplit);

inline constexpr const char* kSingleStrategyNotice =
    "You have specified a Single Strategy. Only one set of tables is to be used for all rules/decks. Therefore, "
    "you need only fill in one set of tables using the buttons at the left.";

// Copies set `from` into set `to` for all six kinds, rows 0..9 and columns 0..9 (and 10..22 of
// record 2 when `doubleExposure`).
void CopyTableSet(StrategyRecord& s, MultiParamRecord& extra, int from, int to, bool doubleExposure);
// Set `v` of the strategy into the working tables, and back.
void LoadTableSet(const StrategyRecord& s, const MultiParamRecord& extra, int v, bool doubleExposure,
                  WorkingTables& out);
void StoreTableSet(StrategyRecord& s, MultiParamRecord& extra, int v, bool doubleExposure,
                   const WorkingTables& tables);

struct TableSetHooks {
    // Shows the strategy table window in edit mode on the working tables, table kind `tabhnKind`
    // of set `set`; returns when it has closed.
    std::function<void(WorkingTables& tables, int tabhnKind, int set)> editTable;
    std::function<void(const std::string&)> message;
};

class TableSetForm {
public:
    // `strategy` and `extra` are the program's records of strategy `n`, saved into `folder`.
    TableSetForm(StrategyRecord& strategy, MultiParamRecord& extra, std::filesystem::path folder, int16_t n,
                 TableSetHooks hooks);

    // A click on cell (column, row) of the set map; cells in state 4 do nothing.
    void Grid_Click(int column, int row);
    void optDecks_Click(int option);
    void chkDE_Click(bool ticked);
    bool SingleStrategy() const;
    int State(int column, int row) const { return map[static_cast<size_t>(column)][static_cast<size_t>(row)]; }

    std::array<std::array<int, kSetRows>, kSetColumns> map{};
    int deckSplit = 0;
    bool doubleExposure = false;
    WorkingTables tables;

private:
    void save();

    StrategyRecord& s_;
    MultiParamRecord& extra_;
    std::filesystem::path folder_;
    int16_t n_;
    TableSetHooks hooks_;
};

} // namespace kel::play
