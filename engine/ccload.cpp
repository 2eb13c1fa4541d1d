// The engine's side of the playing-strategy loader: reads strategy `CurrentStrategy` and the
// basic strategy from the data folder and keeps the working tables for the set-up.
#include <filesystem>

#include "engine/zrg.h"
#include "records/strategyfile.h"
#include "inputs/play/playloader.h"

namespace kel {

bool ZrG::ccload()
{
    SetupTables& t = tables;
    play::LoadRequest rq = play::EngineRequest();
    rq.mode = t.LoaderMode;
    rq.deckClass = t.DeckClass;
    rq.das = t.TableDAS != 0;
    rq.h17 = t.TableH17 != 0;
    rq.noHoleCard = t.TableNoHoleCard != 0;
    rq.indexUpper = t.IndexUpper;
    rq.indexLower = t.IndexLower;

    LoadedStrategy& ls = t.loaded;
    const fs::path folder = Path.empty() ? fs::path(".") : fs::path(Path);
    // A fresh result: columns a strategy does not have read 0 instead of another strategy's cells.
    play::LoadResult out;
    if (Status s = play::LoadStrategyFromFolder(folder, t.CurrentStrategy, rq, out, &ls.strategy, &ls.extra); !s)
        return Fail(s.message());
    if (!out.extraColumns)
        ls.extra.clear();
    ls.index = out.tables;
    ls.StrategyTags = out.tags;
    ls.StrategyTags2 = out.tags2;
    ls.CountBasis = out.countBasis;
    ls.InsuranceIndex = out.insuranceIndex;
    ls.InsuranceByIRC = out.insuranceByPivot ? -1 : 0;
    ls.PivotCount = out.pivotCount;
    ls.StrategyCountBase = out.strategyCountBase;
    ls.ColumnsLimit = static_cast<int16_t>(out.columnsLimit);
    return true;
}

int32_t ZrG::XTables(int16_t cc, int16_t rr, int16_t k, int16_t l) const
{
    return play::StoredCell(tables.loaded.strategy, &tables.loaded.extra, cc, rr, k, l);
}

void ZrG::ClampIndex(int16_t code, int16_t& result) const
{
    result = play::ClampIndex(code, tables.IndexUpper, tables.IndexLower);
}

void ZrG::StrategyFileNumber(int32_t n, std::string& text) const
{
    text = kel::StrategyFileNumber(static_cast<int16_t>(n));
}

} // namespace kel
