#include "strategy/play/tablesets.h"

#include <algorithm>

#include "records/strategyfile.h"

namespace kel::play {

int SetRowRecordKind(int row)
{
    static constexpr int kMap[6] = {kHardStand, kSoftStand, kHardDouble, kSoftDouble, kSplit, kSurrender};
    return kMap[std::clamp(row, 0, 5)];
}

int SetRowTabhnKind(int row)
{
    static constexpr int kMap[6] = {0, 4, 1, 2, 3, 5};
    return kMap[std::clamp(row, 0, 5)];
}

std::string DeckHeading(int column, int deckSplit)
{
    if (column < 0 || column > 5)
        return {};
    const bool single = column % 2 == 0;
    if (deckSplit == 0)
        return single ? "Single" : "Mult.";
    return single ? "1-2" : "4-8";
}

namespace {
int LastColumn(bool doubleExposure) { return doubleExposure ? kColumns - 1 : 9; }
} // namespace

void CopyTableSet(StrategyRecord& s, MultiParamRecord& extra, int from, int to, bool doubleExposure)
{
    for (int j = 0; j < kTableKinds; ++j)
        for (int k = 0; k < kRows; ++k)
            for (int t = 0; t <= LastColumn(doubleExposure); ++t) {
                if (t <= 9)
                    s.setIndexTables(to, j, k, t, s.IndexTables(from, j, k, t));
                else
                    extra.setIndexTables2(to, j, k, t - 10, extra.IndexTables2(from, j, k, t - 10));
            }
}

void LoadTableSet(const StrategyRecord& s, const MultiParamRecord& extra, int v, bool doubleExposure,
                  WorkingTables& out)
{
    for (int j = 0; j < kTableKinds; ++j)
        for (int k = 0; k < kRows; ++k)
            for (int t = 0; t <= LastColumn(doubleExposure); ++t)
                out.at(j, k, t) = StoredCell(s, &extra, v, j, k, t);
}

void StoreTableSet(StrategyRecord& s, MultiParamRecord& extra, int v, bool doubleExposure, const WorkingTables& tables)
{
    for (int j = 0; j < kTableKinds; ++j)
        for (int k = 0; k < kRows; ++k)
            for (int t = 0; t <= LastColumn(doubleExposure); ++t) {
                if (t <= 9)
                    s.setIndexTables(v, j, k, t, tables.at(j, k, t));
                else
                    extra.setIndexTables2(v, j, k, t - 10, tables.at(j, k, t));
            }
}

TableSetForm::TableSetForm(StrategyRecord& strategy, MultiParamRecord& extra, std::filesystem::path folder, int16_t n,
                           TableSetHooks hooks)
    : s_(strategy), extra_(extra), folder_(std::move(folder)), n_(n), hooks_(std::move(hooks))
{
    deckSplit = s_.DeckSplit() != 0 ? 1 : 0;
    doubleExposure = s_.HasRecord2() != 0;
    for (int c = 0; c < kSetColumns; ++c)
        for (int r = 0; r < kSetRows; ++r)
            map[static_cast<size_t>(c)][static_cast<size_t>(r)] = s_.TableSetMap(c, r);
}

bool TableSetForm::SingleStrategy() const
{
    for (int c = 1; c < kSetColumns; ++c)
        for (int r = 0; r < kSetRows; ++r)
            if (State(c, r) != kNotInStrategy)
                return false;
    return true;
}

void TableSetForm::Grid_Click(int c, int r)
{
    if (c < 0 || c >= kSetColumns || r < 0 || r >= kSetRows)
        return;
    const int state = State(c, r);
    if (state < kOpenedHere || state > kCopyable)
        return;
    if (r == kCopyRow) {
        for (int k = 0; k < kCopyRow; ++k)
            map[static_cast<size_t>(c)][static_cast<size_t>(k)] = kCopied;
        CopyTableSet(s_, extra_, c == 3 ? 1 : 0, c, doubleExposure);
    } else {
        map[static_cast<size_t>(c)][static_cast<size_t>(r)] = kOpenedHere;
        LoadTableSet(s_, extra_, c, doubleExposure, tables);
        if (hooks_.editTable)
            hooks_.editTable(tables, SetRowTabhnKind(r), c);
        StoreTableSet(s_, extra_, c, doubleExposure, tables);
    }
    save();
}

void TableSetForm::optDecks_Click(int option)
{
    deckSplit = option == 0 ? 0 : 1;
    s_.setDeckSplit(static_cast<int16_t>(deckSplit));
}

void TableSetForm::chkDE_Click(bool ticked)
{
    doubleExposure = ticked;
    s_.setHasRecord2(ticked ? -1 : 0);
}

void TableSetForm::save()
{
    for (int c = 0; c < kSetColumns; ++c)
        for (int r = 0; r < kSetRows; ++r)
            s_.setTableSetMap(c, r, static_cast<int16_t>(map[static_cast<size_t>(c)][static_cast<size_t>(r)]));
    s_.setDeckSplit(static_cast<int16_t>(deckSplit));
    // A strategy that cannot be written is reported: the edit stays in memory.
    if (Status st = WriteStrategy(folder_, n_, s_, extra_); !st && hooks_.message)
        hooks_.message("Strategy " + std::to_string(n_) + " could not be saved: " + st.message());
}

} // namespace kel::play
