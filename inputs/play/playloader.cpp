/*
 * Reduces a stored strategy to the working tables for one set of rules. It copies a base variant,
 * lays the rule modifications over it, and does the same for the basic strategy, which later fills
 * the cells that a limited index set drops. The order of the steps matters: the pivot must be
 * known before the codes and the insurance index that depend on it, and codes are resolved before
 * the index range is applied, so that a resolved index is limited like a stored one. The folder
 * version reads both records first and then runs the same in-memory load.
 */
#include "inputs/play/playloader.h"

#include <algorithm>
#include <cmath>

#include "records/strategyfile.h"
#include "base/vbnum.h"

namespace kel::play {

namespace {

constexpr int kBasicStrategy = 5;

// Index of a card position in the decks-dependent "by deck" code 1040, for 1..8 decks.
constexpr std::array<int, 9> kByDeckIndex = {0, 2, 1, -1, -2, -3, -4, -5, -6};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundInt(double x) { return static_cast<int>(RoundHalfEven(x)); }

// Saturates instead of wrapping, so a large pivot cannot change sign when it is stored in a cell.
int16_t Narrow(long long v)
{
    if (v > INT16_MAX)
        return INT16_MAX;
    if (v < INT16_MIN)
        return INT16_MIN;
    return static_cast<int16_t>(v);
}

// What the record holds, not what the game allows: a variant is used only when its flag here and
// the matching request agree.
struct VariantFlags {
    bool das, multiDeck, h17, noHole, dasSplitOnly;
    int deckSplit;
};

VariantFlags FlagsOf(const StrategyRecord& r)
{
    // A second-record value of -1 confines the double-after-split set to the split table; other
    // nonzero values still mean that a second record exists.
    return {r.TableSetFlags(0) != 0, r.TableSetFlags(1) != 0, r.TableSetFlags(2) != 0,
            r.TableSetFlags(3) != 0, r.HasRecord2() == -1,   r.DeckSplit()};
}

// Picks the rule variant of each cell: the base choice, then the double-after-split and the
// no-hole-card modification sets over it (a modification cell at or below -32222 keeps the value
// beneath it).
void ChooseVariants(const StrategyRecord& rec, const MultiParamRecord* extra, const LoadRequest& req,
                    int lastColumn, WorkingTables& out)
{
    const VariantFlags f = FlagsOf(rec);
    // With a deck split of 1, three decks and more count as many.
    const bool many = req.deckClass > f.deckSplit + 1;
    int base = kVariantBase;
    if (many && req.h17 && f.multiDeck && f.h17)
        base = kVariantMultiDeckH17;
    else if (many && f.multiDeck)
        base = kVariantMultiDeck;
    else if (f.h17 && req.h17)
        base = kVariantH17;
    for (int j = 0; j < kTableKinds; ++j)
        for (int l = 0; l <= lastColumn; ++l)
            for (int k = 0; k < kRows; ++k)
                out.at(j, k, l) = StoredCell(rec, extra, base, j, k, l);

    // Goes through the kinds up to and including lastKind. Fixed plays such as -32000 lie above
    // the no-entry mark, so they do replace the base value.
    auto overlay = [&](int v, int lastKind) {
        for (int j = 0; j <= lastKind; ++j)
            for (int l = 0; l <= lastColumn; ++l)
                for (int k = 0; k < kRows; ++k) {
                    int16_t c = StoredCell(rec, extra, v, j, k, l);
                    if (c > kNoEntry)
                        out.at(j, k, l) = c;
                }
    };
    if (f.das && req.das)
        overlay(many && f.multiDeck ? kVariantDasMultiDeck : kVariantDas,
                f.dasSplitOnly ? kSplit : kSurrender);
    // Laid on last, so a no-hole entry wins over a double-after-split entry for the same cell.
    if (f.noHole && req.noHoleCard)
        overlay(kVariantNoHole, kSurrender);
}

// The cells that the Illustrious 18 and Sweet 16 reductions keep from the strategy (row, column).
struct KeptCell {
    // Column l follows the dealer columns, so 7 is a nine, 8 a ten and 9 an ace.
    int kind, k, l;
};
constexpr KeptCell kKeptSplits[] = {{kSplit, 1, 3}, {kSplit, 1, 4}};
constexpr KeptCell kKeptPlays[] = {
    {kHardStand, 1, 7},  {kHardStand, 1, 8},  {kHardStand, 2, 8},  {kHardStand, 4, 0},
    {kHardStand, 4, 1},  {kHardStand, 5, 0},  {kHardStand, 5, 1},  {kHardStand, 5, 2},
    {kHardStand, 5, 3},  {kHardStand, 5, 4},  {kHardDouble, 0, 9}, {kHardDouble, 1, 8},
    {kHardDouble, 1, 9}, {kHardDouble, 2, 0}, {kHardDouble, 2, 5},
};
constexpr KeptCell kKeptFab4[] = {
    {kSurrender, 2, 7}, {kSurrender, 2, 8}, {kSurrender, 2, 9}, {kSurrender, 3, 8}};

void ReduceToListedPlays(bool illustrious, bool fab4, const WorkingTables& basic, int lastColumn,
                         WorkingTables& t)
{
    // The copy is needed because the loop overwrites the whole table before the listed cells are
    // put back.
    WorkingTables kept = t;
    for (int j = 0; j < kTableKinds; ++j)
        for (int l = 0; l <= lastColumn; ++l)
            for (int k = 0; k < kRows; ++k)
                t.at(j, k, l) = basic.at(j, k, l);
    auto keep = [&](const KeptCell& c) { t.at(c.kind, c.k, c.l) = kept.at(c.kind, c.k, c.l); };
    for (const KeptCell& c : kKeptPlays)
        keep(c);
    if (illustrious)
        for (const KeptCell& c : kKeptSplits)
            keep(c);
    if (fab4)
        for (const KeptCell& c : kKeptFab4)
            keep(c);
}

// A stored point value in tenths: 10000 is the oldest files' code for a card that counts +1 when
// red and 0 when black, half a point.
int32_t StoredTag(int16_t v) { return v == 10000 ? 5 : v; }

} // namespace

double MeanRedBlackTag(int32_t red, int32_t black)
{
    // Divides as a double, so tags 5 and 0 give 2.5. With a black tag of 1000, red 10 gives (10 +
    // 10) / 2 = 10.
    return (static_cast<double>(red) + (black < 1000 ? black : red)) / 2;
}

double CountValueTenths(const StrategyRecord& strat, int r)
{
    const int32_t tag = StoredTag(strat.PointValues(r));
    return strat.RedBlack() != 0 ? MeanRedBlackTag(tag, strat.BlackPointValues(r)) : tag;
}

int16_t StoredCell(const StrategyRecord& rec, const MultiParamRecord* extra, int v, int j, int k, int t)
{
    // Out-of-range positions read as 0, which is a real index and not "no entry": an overlay would
    // write it over the base value. Callers therefore stop at column 9 when there is no second
    // record.
    if (v < 0 || v > 7 || j < 0 || j > 6 || k < 0 || k > 10 || t < 0 || t > 22)
        return 0;
    if (t <= 9)
        return rec.IndexTables(v, j, k, t);
    if (!extra)
        return 0;
    return extra->IndexTables2(v, j, k, t - 10);
}

LoadRequest EngineRequest()
{
    LoadRequest r;
    r.resolveDeckCodes = true;
    r.halfPointPivot = true;
    return r;
}

LoadRequest ProgramRequest()
{
    LoadRequest r;
    r.extraColumnsDropRange = true;
    return r;
}

bool IsReversedIndex(int code, int* index)
{
    // Both encodings give the plain index: 31505 and -31495 are both 5. The strict bounds keep
    // 32000 and -32000, the fixed plays, out.
    int x;
    if (code > 31000 && code < 32000)
        x = code - kReversedBase;
    else if (code < -31000 && code > -32000)
        x = code + kReversedBase;
    else
        return false;
    if (index)
        *index = x;
    return true;
}

int16_t ClampIndex(int code, int upper, int lower)
{
    int x;
    // Reversed codes must be caught first, or -31495 would fall below the lower limit and become
    // "always". With an upper limit of 10, 31512 holds index 12 and becomes -32000, while a plain
    // 12 becomes 32000.
    if (IsReversedIndex(code, &x)) {
        if (x > upper)
            return kAlways;
        if (x < lower)
            return kNever;
        return static_cast<int16_t>(code);
    }
    if (code > upper && code < 1000)
        return kNever;
    if (code < lower)
        return kAlways;
    return Narrow(code);
}

void LoadStrategyTables(const StrategyRecord& strat, const MultiParamRecord* extra,
                        const StrategyRecord& basic, const LoadRequest& req, LoadResult& out)
{
    // 1. Mode.
    int mode = req.mode;
    // Mode 101 gives the Fab 4 flag and mode 1.
    const bool fab4 = mode > 50;
    if (fab4)
        mode -= 100;
    bool illustrious = mode == 1;
    bool sweet = mode == 2;
    // Bounds the deck count before it serves as a subscript for the by-deck table and the start
    // counts.
    const int decks = std::clamp(req.deckClass, 1, 8);
    LoadRequest rq = req;
    rq.deckClass = decks;
    out.indexUpper = req.indexUpper;
    out.indexLower = req.indexLower;
    out.insuranceByPivot = false;

    // 2. Extra dealer columns.
    out.extraColumns = strat.HasRecord2() != 0 && extra != nullptr;
    out.columnsLimit = out.extraColumns ? 22 : 9;
    if (out.extraColumns) {
        // The basic tables are filled only to column 9, so a reduction here would put zeros into
        // columns 10 to 22.
        illustrious = sweet = false;
        if (req.extraColumnsDropRange) {
            out.indexUpper = 99;
            out.indexLower = -99;
        }
    }
    const int lastCol = out.columnsLimit;
    const MultiParamRecord* ex = out.extraColumns ? extra : nullptr;

    // 3. Point values and insurance.
    out.tags.fill(0);
    out.tags2.fill(0);
    for (int i = 1; i <= 10; ++i) {
        out.tags[i] = StoredTag(strat.PointValues(i));
        out.tags2[i] = strat.BlackPointValues(i);
    }
    out.countBasis = strat.TrueCountDivisor();
    const int insRule = strat.InsuranceRule();
    const int perDeck = strat.InsuranceDecks(decks);
    // The rule -9999 is only a marker here; step 8 replaces it once the pivot is known.
    out.insuranceIndex = (insRule == 9999 || insRule == -9999) ? insRule : perDeck;

    // 4., 5. Variant choice for the strategy and for the basic strategy (by its own flags).
    ChooseVariants(strat, ex, rq, lastCol, out.tables);
    WorkingTables basicTables;
    ChooseVariants(basic, nullptr, rq, 9, basicTables);

    // 6., 7. Running-count strategies: the pivot and the codes that depend on it.
    out.pivotCount = 1;
    out.strategyCountBase = 0;
    const bool halfPoints = strat.HalfPoints() != 0;
    if (out.countBasis == 2) {
        int32_t s = 0;
        for (int i = 1; i <= 9; ++i)
            s += out.tags[i];
        if (strat.RedBlack() != 0) {
            int32_t s2 = 0;
            for (int i = 1; i <= 9; ++i)
                s2 += out.tags2[i];
            s = RoundInt((s + s2) / 2.0);
        }
        // Ten-valued cards have four ranks, and each rank four suits. If ranks 1 to 9 sum to 50
        // and the ten is -10, one deck gives (50 - 40) * 4 = 40 tenths, and six decks a pivot of
        // 24.
        s = (s + 4 * out.tags[10]) * 4; // the tags of one deck, in tenths
        out.pivotCount = RoundInt(static_cast<double>(s) * decks / 10.0);
        if (req.halfPointPivot && halfPoints)
            out.pivotCount *= 2;
        out.strategyCountBase = strat.StartCount() + out.pivotCount +
                                strat.StartCountStep() * (decks - 1);
        // Insurance index from tenths to whole points: 30 gives 3 for code 1015 and -3 for 1016,
        // or -2 in the hard stand table.
        const int ins15 = RoundInt(perDeck / 10.0);
        const int ins16 = RoundInt(-perDeck / 10.0);
        const int ins16Hit = RoundInt(-perDeck / 10.0 + 1);
        for (int j = 0; j < kTableKinds; ++j)
            for (int l = 0; l <= lastCol; ++l)
                for (int k = 0; k < kRows; ++k) {
                    int16_t& c = out.tables.at(j, k, l);
                    switch (c) {
                    case 1015: c = Narrow(ins15); break;
                    case 1016: c = Narrow(j == kHardStand ? ins16Hit : ins16); break;
                    case 1010: c = Narrow(out.pivotCount); break;
                    // "Pivot+2": two points above the pivot.
                    case 1011: c = Narrow(out.pivotCount + 2); break;
                    case 1040:
                        if (req.resolveDeckCodes)
                            c = Narrow(kByDeckIndex[decks]);
                        break;
                    case 1041:
                        if (req.resolveDeckCodes)
                            c = strat.StartCounts(decks - 1);
                        break;
                    default: break;
                    }
                }
    }

    // 8. Insurance taken from the pivot.
    if (insRule == -9999) {
        // In tenths: half the pivot, plus two points above two decks. A pivot of 24 with six decks
        // gives 120 + 20 = 140, or 14 points.
        out.insuranceIndex = 5 * out.pivotCount + (decks > 2 ? 20 : 0);
        out.insuranceByPivot = true;
    }

    // 9. Group indexes for the deck class.
    if (req.resolveDeckCodes)
        for (int j = 0; j < kTableKinds; ++j)
            for (int l = 0; l <= 9; ++l)
                for (int k = 0; k < kRows; ++k) {
                    int16_t& c = out.tables.at(j, k, l);
                    // Applies to every count basis, unlike the codes above; 1043 selects group 0
                    // and 1047 group 4.
                    if (c >= 1043 && c <= 1047)
                        c = strat.GroupIndexes(decks, c - 1043);
                }

    // 10. Limited index sets over the basic strategy.
    if (illustrious || sweet)
        ReduceToListedPlays(illustrious, fab4, basicTables, lastCol, out.tables);

    // 11. Index range.
    if (out.indexUpper <= 98 || out.indexLower >= -98)
        for (int j = 0; j < kTableKinds; ++j)
            for (int l = 0; l <= lastCol; ++l)
                for (int k = 0; k < kRows; ++k) {
                    // Cells taken from the basic strategy are limited too. One limit inside 99 is
                    // enough to apply both; at 99 and -99 the tables stay untouched.
                    int16_t& c = out.tables.at(j, k, l);
                    c = ClampIndex(c, out.indexUpper, out.indexLower);
                }

    // 12. Name.
    out.name = strat.StrategyName();
}

std::string StrategyFileName(int n)
{
    return "RUZ" + StrategyFileNumber(static_cast<int16_t>(n)) + ".dat";
}

Status LoadStrategyFromFolder(const std::filesystem::path& folder, int n, const LoadRequest& req,
                              LoadResult& out, StrategyRecord* recOut, MultiParamRecord* extraOut)
{
    StrategyRecord rec, basic;
    MultiParamRecord extra, unused;
    // Both files are read into locals first, so a failed read leaves the caller's results as they
    // were.
    if (Status s = LoadStrategy(folder, static_cast<int16_t>(n), rec, extra); !s)
        return s;
    if (Status s = LoadStrategy(folder, kBasicStrategy, basic, unused); !s)
        return s;
    const bool hasExtra = rec.HasRecord2() != 0;
    LoadStrategyTables(rec, hasExtra ? &extra : nullptr, basic, req, out);
    if (recOut)
        *recOut = rec;
    // Left unchanged when the strategy has no second record.
    if (extraOut && hasExtra)
        *extraOut = extra;
    return Status::Ok();
}

} // namespace kel::play
