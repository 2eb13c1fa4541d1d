/*
 * Checks how LoadStrategyTables turns a stored strategy record, an optional second record, the
 * basic strategy and a load request into the tables and count figures of a LoadResult. Most tests
 * fill a strategy with values that reveal their origin, load it, and read single cells back to see
 * which source won. EngineRequest and ProgramRequest are loaded side by side where the two callers
 * should get different results. Some tests load into the same LoadResult several times on purpose,
 * because what a load overwrites or leaves alone is part of what they check. The later tests cover
 * index clamping, file naming and loading from a folder on disk.
 */
#include "inputs/play/playloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <tuple>

#include "base/recordfile.h"

using namespace kel;
using namespace kel::play;

namespace {

// A cell value that names its variant, table, row and column, clear of every special code.
int16_t Marker(int v, int j, int k, int l) { return static_cast<int16_t>(2000 + 1000 * v + 100 * j + 10 * k + l); }

// Fills variant v with its markers, or with `value` throughout when one is given.
void FillVariant(StrategyRecord& r, int v, std::optional<int16_t> value = std::nullopt)
{
    // With 8 variants, 7 tables, 11 rows and 10 columns the markers run from 2000 to 9709. They
    // therefore fit in int16_t and stay between the 1000-range codes and 9999, so the loader has
    // no reason to translate them.
    for (int j = 0; j < 7; ++j)
        for (int k = 0; k < 11; ++k)
            for (int t = 0; t < 10; ++t)
                r.setIndexTables(v, j, k, t, value ? *value : Marker(v, j, k, t));
}

StrategyRecord AllVariants()
{
    StrategyRecord r;
    for (int v = 0; v < 8; ++v)
        FillVariant(r, v);
    return r;
}

// A strategy whose every cell holds the same value in every variant.
StrategyRecord Flat(int16_t value)
{
    StrategyRecord r;
    for (int v = 0; v < 8; ++v)
        FillVariant(r, v, value);
    return r;
}

// Table, row and column add at most 600 + 100 + 9 = 709 to a marker, so the integer division drops
// them. Marker(1, 0, 3, 8) is 3038, and 1038 / 1000 gives variant 1. Only meaningful for cells
// that still hold a marker.
int VariantOf(int16_t cell) { return (cell - 2000) / 1000; }

} // namespace

// Every combination of deck class, deck split, the strategy's table-set flags and the game's
// rule flags picks the variant the rules call for, table by table.
TEST(PlayLoader, VariantSelectionMatrix)
{
    // 7 lies far below the lowest marker, so a cell wrongly taken from basic strategy cannot pass
    // as a variant.
    const StrategyRecord basic = Flat(7);
    int checked = 0;
    for (int deckClass : {1, 2, 3, 4, 6, 8})
        for (int split : {0, 1, 3})
            for (int flags = 0; flags < 16; ++flags)
                for (int rules = 0; rules < 8; ++rules)
                    for (int16_t record2 : {0, -1}) {
                        // Built anew for each combination, so no flag carries over from the one
                        // before.
                        StrategyRecord s = AllVariants();
                        // Each of the 16 flag values is read as four bits: which optional table
                        // sets the strategy claims to have. The bits of rules below say what the
                        // game asks for; a set is used only when both sides agree.
                        const bool hasDas = flags & 1, hasMd = flags & 2, hasH17 = flags & 4, hasNh = flags & 8;
                        s.setTableSetFlags(0, hasDas ? -1 : 0);
                        s.setTableSetFlags(1, hasMd ? -1 : 0);
                        s.setTableSetFlags(2, hasH17 ? -1 : 0);
                        s.setTableSetFlags(3, hasNh ? -1 : 0);
                        s.setDeckSplit(static_cast<int16_t>(split));
                        s.setHasRecord2(record2);
                        // Passed in both record2 cases, so it is the strategy's own HasRecord2
                        // field, not the pointer, that tells the two apart.
                        MultiParamRecord extra;
                        LoadRequest rq = EngineRequest();
                        rq.deckClass = deckClass;
                        rq.das = rules & 1;
                        rq.h17 = rules & 2;
                        rq.noHoleCard = rules & 4;
                        LoadResult out;
                        LoadStrategyTables(s, &extra, basic, rq, out);

                        // The stored split is one less than the largest deck count that still uses
                        // the few-deck tables: split 0 makes two decks "many", split 1 starts at
                        // three, split 3 at five.
                        const bool many = deckClass > split + 1;
                        // The multi-deck and h17 sets combine into a variant of their own, 3; with
                        // only one of them in force it is 1 or 2, and with neither 0.
                        const int base = (many && hasMd && hasH17 && rq.h17) ? 3
                                         : (many && hasMd)                   ? 1
                                         : (hasH17 && rq.h17)                ? 2
                                                                             : 0;
                        for (int j = 0; j < kTableKinds; ++j) {
                            int want = base;
                            // The das tables replace the base choice, but with record 2 present
                            // only for the split table. Six decks, split 1, all four flags set,
                            // das and h17 in the game: base is 3, the split table gets 5, and the
                            // others get 5 without record 2 but stay at 3 with it.
                            if (hasDas && rq.das && (record2 == 0 || j == kSplit))
                                want = (many && hasMd) ? 5 : 4;
                            // Tested last because it overrides whatever was picked before, for
                            // every table and whether or not record 2 is present.
                            if (hasNh && rq.noHoleCard)
                                want = 6;
                            for (int l = 0; l < 10; ++l)
                                for (int k = 0; k < kRows; ++k) {
                                    // ASSERT rather than EXPECT: it ends the test at the first
                                    // wrong cell, where a broken rule would otherwise print a
                                    // failure for thousands of them.
                                    ASSERT_EQ(out.tables.at(j, k, l), Marker(want, j, k, l))
                                        << "decks " << deckClass << " split " << split << " flags " << flags
                                        << " rules " << rules << " record2 " << record2 << " table " << j;
                                }
                            ++checked;
                        }
                    }
    // Six deck classes, three splits, 16 flag sets, 8 rule sets, two record2 values and six tables
    // make 27648. The literal 6 at the end also fails the test if kTableKinds changes.
    EXPECT_EQ(checked, 6 * 3 * 16 * 8 * 2 * 6);
}

TEST(PlayLoader, DeckBoundaryPicksMultiDeckTables)
{
    // The pairs sit on both sides of the boundary: with split 1, two decks still use variant 0 and
    // three use variant 1; with split 0 the change comes between one and two.
    struct Case { int decks, split, variant; };
    for (auto c : {Case{6, 1, 1}, Case{2, 1, 0}, Case{2, 0, 1}, Case{1, 0, 0}, Case{3, 1, 1}}) {
        StrategyRecord s = AllVariants();
        s.setTableSetFlags(1, -1);
        s.setDeckSplit(static_cast<int16_t>(c.split));
        LoadRequest rq = EngineRequest();
        rq.deckClass = c.decks;
        LoadResult out;
        LoadStrategyTables(s, nullptr, Flat(7), rq, out);
        EXPECT_EQ(VariantOf(out.tables.at(kHardStand, 3, 8)), c.variant) << c.decks << " decks, split " << c.split;
    }
}

TEST(PlayLoader, ModificationCellAtNoEntryKeepsTheValueBeneath)
{
    StrategyRecord s = AllVariants();
    s.setTableSetFlags(0, -1);
    s.setTableSetFlags(3, -1);
    // The tables are layered: base, then das, then no hole card. -32222 and -32223 both count as
    // "no entry" and let the layer beneath show through, while the neighbouring -32221 is an
    // ordinary value that must be stored.
    s.setIndexTables(kVariantDas, kHardDouble, 2, 4, -32222);
    s.setIndexTables(kVariantDas, kHardDouble, 3, 4, -32223);
    s.setIndexTables(kVariantDas, kHardDouble, 4, 4, -32221);
    s.setIndexTables(kVariantNoHole, kHardDouble, 5, 4, -32222);
    LoadRequest rq = ProgramRequest();
    rq.das = true;
    rq.noHoleCard = true;
    LoadResult out;
    LoadStrategyTables(s, nullptr, Flat(7), rq, out);
    // The das cell is empty here, but the no-hole layer on top still holds its marker, so that one
    // wins.
    EXPECT_EQ(out.tables.at(kHardDouble, 2, 4), Marker(6, kHardDouble, 2, 4));
    s.setIndexTables(kVariantNoHole, kHardDouble, 2, 4, -32222);
    s.setIndexTables(kVariantNoHole, kHardDouble, 3, 4, -32222);
    s.setIndexTables(kVariantNoHole, kHardDouble, 4, 4, -32222);
    LoadStrategyTables(s, nullptr, Flat(7), rq, out);
    // Both upper layers are now empty in rows 2 and 3, so the value falls through two levels to
    // variant 0. Row 4 stops at the das value -32221, and row 5, empty only in the no-hole layer,
    // stops at the das marker.
    EXPECT_EQ(out.tables.at(kHardDouble, 2, 4), Marker(0, kHardDouble, 2, 4));
    EXPECT_EQ(out.tables.at(kHardDouble, 3, 4), Marker(0, kHardDouble, 3, 4));
    EXPECT_EQ(out.tables.at(kHardDouble, 4, 4), -32221);
    EXPECT_EQ(out.tables.at(kHardDouble, 5, 4), Marker(4, kHardDouble, 5, 4));
}

TEST(PlayLoader, ExtraColumnsComeFromRecordTwo)
{
    StrategyRecord s = Flat(3);
    s.setHasRecord2(1);
    MultiParamRecord extra;
    // Record 2 counts its columns from 0, and the loader places them after the ten of the first
    // record: column 12 here becomes column 22 in the result.
    extra.setIndexTables2(0, kSoftStand, 2, 12, 44);
    LoadResult out;
    // A value planted beforehand, to show whether the load writes this cell. The second load below
    // plants it again, and there it must survive: whoever reuses a result has to go by
    // columnsLimit, since columns beyond it may hold values of an earlier load.
    out.tables.at(kSoftStand, 2, 22) = 555;
    LoadStrategyTables(s, &extra, Flat(7), EngineRequest(), out);
    EXPECT_EQ(out.columnsLimit, 22);
    EXPECT_EQ(out.tables.at(kSoftStand, 2, 22), 44);
    EXPECT_EQ(out.tables.at(kSoftStand, 2, 9), 3);
    EXPECT_EQ(StoredCell(s, &extra, 0, kSoftStand, 2, 22), 44);

    // Without record 2 the extra columns are left as they were.
    s.setHasRecord2(0);
    out.tables.at(kSoftStand, 2, 22) = 555;
    LoadStrategyTables(s, &extra, Flat(7), EngineRequest(), out);
    EXPECT_EQ(out.columnsLimit, 9);
    EXPECT_EQ(out.tables.at(kSoftStand, 2, 22), 555);
}

// The reductions keep exactly the published index plays; everything else is basic strategy.
TEST(PlayLoader, ReducedIndexSetsKeepThePublishedPlays)
{
    // Published plays as (table, hand, dealer up card 2..11 with 11 = ace).
    struct Play { int kind, hand, up; };
    // Turns a hand into its table row. Rows count downwards from the highest hand: 17 is row 0 for
    // standing and surrender, so 16 is row 1 and 12 is row 5; doubling starts at 11. Pairs start
    // with aces in row 0, then tens in row 1. The -1 matches no cell.
    auto row = [](const Play& p) {
        switch (p.kind) {
        case kHardStand: case kSurrender: return 17 - p.hand;
        case kHardDouble: return 11 - p.hand;
        case kSplit: return p.hand == 11 ? 0 : 11 - p.hand; // pair card value
        default: return -1;
        }
    };
    // Seventeen plays, not eighteen: the remaining one of the set is insurance, which is no table
    // cell and is checked separately through insuranceIndex.
    const std::vector<Play> i18 = {
        {kHardStand, 16, 9}, {kHardStand, 16, 10}, {kHardStand, 15, 10}, {kHardStand, 13, 2},
        {kHardStand, 13, 3}, {kHardStand, 12, 2},  {kHardStand, 12, 3},  {kHardStand, 12, 4},
        {kHardStand, 12, 5}, {kHardStand, 12, 6},  {kHardDouble, 11, 11}, {kHardDouble, 10, 10},
        {kHardDouble, 10, 11}, {kHardDouble, 9, 2}, {kHardDouble, 9, 7},  {kSplit, 10, 5},
        {kSplit, 10, 6}};
    const std::vector<Play> fab4 = {{kSurrender, 14, 10}, {kSurrender, 15, 9}, {kSurrender, 15, 10},
                                    {kSurrender, 15, 11}};

    StrategyRecord s = AllVariants();
    s.setInsuranceRule(0);
    s.setInsuranceDecks(6, 30);
    const StrategyRecord basic = Flat(-7);
    for (int mode : {0, 1, 2, 100, 101, 102}) {
        LoadRequest rq = ProgramRequest();
        rq.mode = mode;
        rq.deckClass = 6;
        LoadResult out;
        LoadStrategyTables(s, nullptr, basic, rq, out);
        std::set<std::tuple<int, int, int>> want;
        // The last two digits choose the reduction and the added 100 brings in the surrender
        // plays. 0 and 100 reduce nothing, 1 keeps all 17 plays, 2 drops the two splits and keeps
        // 15, 101 keeps 21 and 102 keeps 19.
        const int base = mode % 100;
        if (base != 0) {
            for (const Play& p : i18)
                if (p.kind != kSplit || base == 1)
                    want.insert({p.kind, row(p), p.up - 2});
            if (mode > 50)
                for (const Play& p : fab4)
                    want.insert({p.kind, row(p), p.up - 2});
        }
        for (int j = 0; j < kTableKinds; ++j)
            for (int k = 0; k < kRows; ++k)
                for (int l = 0; l < 10; ++l) {
                    // Markers start at 2000 and basic strategy is -7 throughout, so this
                    // comparison shows which of the two records the cell came from.
                    const bool strategyCell = out.tables.at(j, k, l) == Marker(0, j, k, l);
                    const bool expected = base == 0 || want.count({j, k, l});
                    EXPECT_EQ(strategyCell, expected) << "mode " << mode << " table " << j << " row " << k
                                                      << " column " << l;
                    if (!strategyCell) {
                        EXPECT_EQ(out.tables.at(j, k, l), -7);
                    }
                }
        // The insurance decision is not part of the reduction.
        EXPECT_EQ(out.insuranceIndex, 30) << "mode " << mode;
        // Guards the expectation itself: if row() sent two plays to the same cell, the set would
        // shrink and the loop above would check too little.
        if (base == 1) {
            EXPECT_EQ(want.size(), mode > 50 ? 21u : 17u);
        }
    }
}

// Mode 101 would normally replace both cells with -7, as neither belongs to a kept play. With
// record 2 present they keep the strategy's own values.
TEST(PlayLoader, ExtraColumnsSwitchTheReductionsOff)
{
    StrategyRecord s = AllVariants();
    s.setHasRecord2(1);
    MultiParamRecord extra;
    LoadRequest rq = EngineRequest();
    rq.mode = 101;
    LoadResult out;
    LoadStrategyTables(s, &extra, Flat(-7), rq, out);
    EXPECT_EQ(out.tables.at(kSoftStand, 0, 0), Marker(0, kSoftStand, 0, 0));
    EXPECT_EQ(out.tables.at(kSurrender, 0, 0), Marker(0, kSurrender, 0, 0));
}

namespace {

// Point values in tenths for card values 1 (ace) .. 10.
StrategyRecord RunningCountStrategy(std::array<int16_t, 11> tags)
{
    // All indexes start at 0, so a test sees only the codes it places itself. Divisor 2 selects
    // running-count mode; RunningCountCodes sets it to 1 to leave that mode.
    StrategyRecord s = Flat(0);
    s.setTrueCountDivisor(2);
    for (int i = 1; i <= 10; ++i)
        s.setPointValues(i, tags[i]);
    return s;
}

const std::array<int16_t, 11> kHiLo = {0, -10, 10, 10, 10, 10, 10, 0, 0, 0, -10};
// Differs from kHiLo only in the 7. That makes the count unbalanced: six ranks at +1 give 24
// points per deck, aces and ten-values take away 20, and 4 remain.
const std::array<int16_t, 11> kKO = {0, -10, 10, 10, 10, 10, 10, 10, 0, 0, -10};

} // namespace

// The pivot is the sum of all tags in the shoe: 4 per deck for KO gives 24 in six decks and 8 in
// two, and the balanced Hi-Lo gives 0. In Red Seven only half of the sevens count, so a deck has 2
// left over and six decks have 12.
TEST(PlayLoader, PivotCountsOfPublishedSystems)
{
    struct Case { const char* name; StrategyRecord s; int decks, pivot; };
    StrategyRecord redSeven = RunningCountStrategy(kHiLo);
    redSeven.setPointValues(7, 10);
    redSeven.setRedBlack(-1);
    for (int i = 1; i <= 10; ++i)
        redSeven.setBlackPointValues(i, kHiLo[i]);
    StrategyRecord oldRedSeven = RunningCountStrategy(kHiLo);
    oldRedSeven.setPointValues(7, 10000); // the oldest files' code for "+1 red, 0 black"
    std::vector<Case> cases = {
        {"Hi-Lo", RunningCountStrategy(kHiLo), 6, 0},
        {"KO 6 decks", RunningCountStrategy(kKO), 6, 24},
        {"KO 2 decks", RunningCountStrategy(kKO), 2, 8},
        {"Red Seven", redSeven, 6, 12},
        {"Red Seven, old code", oldRedSeven, 6, 12},
    };
    for (auto& c : cases)
        for (LoadRequest rq : {EngineRequest(), ProgramRequest()}) {
            rq.deckClass = c.decks;
            LoadResult out;
            LoadStrategyTables(c.s, nullptr, Flat(0), rq, out);
            EXPECT_EQ(out.pivotCount, c.pivot) << c.name;
        }
    LoadResult out;
    LoadStrategyTables(oldRedSeven, nullptr, Flat(0), EngineRequest(), out);
    // The old code 10000 is turned into a plain tag of 5 tenths, the average of a red seven at +1
    // and a black one at 0.
    EXPECT_EQ(out.tags[7], 5);
}

TEST(PlayLoader, LargePointValuesDoNotOverflowThePivot)
{
    StrategyRecord s = RunningCountStrategy({0, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000, 3000});
    LoadRequest rq = ProgramRequest();
    rq.deckClass = 8;
    LoadResult out;
    LoadStrategyTables(s, nullptr, Flat(0), rq, out);
    // Nine ranks count once and the ten-values four times, so one suit already adds up to 39000,
    // more than int16_t holds. The full pivot is 124800, so both the sum and the result need a
    // wider type.
    EXPECT_EQ(out.pivotCount, (9 * 3000 + 4 * 3000) * 4 * 8 / 10);
}

// A code's meaning depends on the table as well as on the insurance index: with insurance at 30,
// code 1016 becomes -3 for splits but -2 for hard standing. Codes 1010 and 1011 follow the pivot
// instead, giving 24 and 24 + 2.
TEST(PlayLoader, RunningCountCodes)
{
    struct Case { int16_t insurance; int16_t code; int kind; int16_t want; };
    // KO in six decks: pivot 24.
    const std::vector<Case> cases = {
        {30, 1015, kSplit, 3},      {30, 1016, kSplit, -3},     {30, 1016, kHardStand, -2},
        {25, 1015, kSplit, 2},      {25, 1016, kHardStand, -2}, {30, 1010, kHardDouble, 24},
        {30, 1011, kHardDouble, 26},
    };
    for (const Case& c : cases) {
        StrategyRecord s = RunningCountStrategy(kKO);
        s.setInsuranceDecks(6, c.insurance);
        s.setIndexTables(0, c.kind, 3, 4, c.code);
        for (LoadRequest rq : {EngineRequest(), ProgramRequest()}) {
            rq.deckClass = 6;
            LoadResult out;
            LoadStrategyTables(s, nullptr, Flat(0), rq, out);
            EXPECT_EQ(out.tables.at(c.kind, 3, 4), c.want) << "code " << c.code << " insurance " << c.insurance;
        }
    }
    // Outside running-count mode the codes stay and the pivot is 1.
    StrategyRecord s = RunningCountStrategy(kKO);
    s.setTrueCountDivisor(1);
    s.setIndexTables(0, kSplit, 3, 4, 1015);
    LoadResult out;
    LoadStrategyTables(s, nullptr, Flat(0), ProgramRequest(), out);
    EXPECT_EQ(out.tables.at(kSplit, 3, 4), 1015);
    EXPECT_EQ(out.pivotCount, 1);
}

TEST(PlayLoader, DeckCodesResolvedForTheEngineOnly)
{
    StrategyRecord s = RunningCountStrategy(kKO);
    s.setIndexTables(0, kSplit, 1, 1, 1040);
    s.setIndexTables(0, kSplit, 1, 2, 1041);
    s.setIndexTables(0, kSplit, 1, 3, 1045);
    // The array counts from 0, so entry 3 belongs to four decks, whereas setGroupIndexes below
    // takes the deck count 4 itself.
    s.setStartCounts(3, -12);      // code 1041 for four decks
    s.setGroupIndexes(4, 2, 7);    // group III for four decks
    LoadRequest engine = EngineRequest(), program = ProgramRequest();
    engine.deckClass = program.deckClass = 4;
    LoadResult e, p;
    LoadStrategyTables(s, nullptr, Flat(0), engine, e);
    LoadStrategyTables(s, nullptr, Flat(0), program, p);
    EXPECT_EQ(e.tables.at(kSplit, 1, 1), -2);
    EXPECT_EQ(e.tables.at(kSplit, 1, 2), -12);
    EXPECT_EQ(e.tables.at(kSplit, 1, 3), 7);
    // The program's load keeps the codes as stored; only the engine's load replaces them with
    // numbers for the deck count at hand.
    EXPECT_EQ(p.tables.at(kSplit, 1, 1), 1040);
    EXPECT_EQ(p.tables.at(kSplit, 1, 2), 1041);
    EXPECT_EQ(p.tables.at(kSplit, 1, 3), 1045);
}

TEST(PlayLoader, InsuranceAndCountFigures)
{
    StrategyRecord s = RunningCountStrategy(kKO);
    s.setInsuranceRule(-9999);
    s.setStartCount(-20);
    s.setStartCountStep(-4);
    s.setHalfPoints(-1);
    LoadRequest rq = EngineRequest();
    rq.deckClass = 6;
    LoadResult out;
    LoadStrategyTables(s, nullptr, Flat(0), rq, out);
    EXPECT_EQ(out.pivotCount, 48); // doubled: the engine counts this strategy in half points
    EXPECT_TRUE(out.insuranceByPivot);
    EXPECT_EQ(out.insuranceIndex, 5 * 48 + 20);
    // Start count, pivot and the step taken five times for six decks: -20 + 48 - 20 = 8. The pivot
    // used here is the doubled one.
    EXPECT_EQ(out.strategyCountBase, -20 + 48 - 4 * 5);

    LoadRequest prog = ProgramRequest();
    prog.deckClass = 6;
    // The same strategy and the same result object: only the request differs, and the pivot comes
    // back undoubled.
    LoadStrategyTables(s, nullptr, Flat(0), prog, out);
    EXPECT_EQ(out.pivotCount, 24);

    s.setInsuranceRule(9999);
    LoadStrategyTables(s, nullptr, Flat(0), rq, out);
    EXPECT_EQ(out.insuranceIndex, 9999);
    // The first load set this flag in the same object, so a loader that only ever switched it on
    // would fail here.
    EXPECT_FALSE(out.insuranceByPivot);
}

TEST(PlayLoader, ClampIndexCases)
{
    // An ordinary index outside the range becomes 32000 when above it (never act) and -32000 when
    // below it (always act). The bounds themselves are inside. For reversed indexes the two
    // results swap: 31505 stands for index 5, above the upper bound 4, and becomes -32000. Codes
    // such as 1015 and 9999 pass through, but -9999 is treated as a low index.
    struct Case { int upper, lower, code, want; };
    const std::vector<Case> cases = {
        {4, -2, 5, 32000},        {4, -2, -3, -32000},     {4, -2, 1015, 1015},
        {4, -2, 9999, 9999},      {4, -2, -9999, -32000},  {4, -2, 4, 4},
        {4, -2, -2, -2},          {4, -2, 32000, 32000},   {4, -2, -32000, -32000},
        {3, -99, 5, 32000},       {3, -99, 9999, 9999},    {3, -99, -4, -4},
        // reversed indexes ("act while below"), index + 31500 and index - 31500: kept inside the
        // range; above it the count is always below them, below it never
        {4, -2, 31503, 31503},    {4, -2, -31497, -31497}, {4, -2, 31504, 31504},  {4, -2, -31496, -31496},
        {4, -2, 31498, 31498},    {4, -2, -31502, -31502}, {4, -2, 31505, -32000}, {4, -2, -31495, -32000},
        {4, -2, 31497, 32000},    {4, -2, -31503, 32000},  {4, -2, 31599, -32000}, {4, -2, -31599, 32000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampIndex(c.code, c.upper, c.lower), c.want) << c.code << " in " << c.lower << ".." << c.upper;
}

TEST(PlayLoader, IndexRangeAppliedOnlyWhenSet)
{
    StrategyRecord s = Flat(150);
    s.setIndexTables(0, kSurrender, 0, 9, -31490); // reversed: surrender while below 10
    LoadRequest rq = EngineRequest();
    LoadResult out;
    LoadStrategyTables(s, nullptr, Flat(0), rq, out);
    EXPECT_EQ(out.tables.at(kHardStand, 0, 0), 150);
    EXPECT_EQ(out.tables.at(kSurrender, 0, 9), -31490);
    // Lowering the upper bound is enough to bring the range into force: 150, untouched by the load
    // above, now exceeds it and turns into "never".
    rq.indexUpper = 98;
    LoadStrategyTables(s, nullptr, Flat(0), rq, out);
    EXPECT_EQ(out.tables.at(kHardStand, 0, 0), 32000);
    rq.indexUpper = 5;
    LoadStrategyTables(s, nullptr, Flat(0), rq, out);
    // "Surrender while below 10" for a player whose indexes stop at 5: he always surrenders.
    EXPECT_EQ(out.tables.at(kSurrender, 0, 9), -32000);
}

// With an upper bound of 10 the index 50 becomes 32000 for the engine. The program's load instead
// resets the range to -99..99 and reports that in the result, so 50 stays.
TEST(PlayLoader, ExtraColumnsDropTheRangeForTheProgramOnly)
{
    StrategyRecord s = Flat(50);
    s.setHasRecord2(1);
    MultiParamRecord extra;
    LoadRequest engine = EngineRequest(), program = ProgramRequest();
    engine.indexUpper = program.indexUpper = 10;
    LoadResult e, p;
    LoadStrategyTables(s, &extra, Flat(0), engine, e);
    LoadStrategyTables(s, &extra, Flat(0), program, p);
    EXPECT_EQ(e.tables.at(kHardStand, 0, 0), 32000);
    EXPECT_EQ(p.tables.at(kHardStand, 0, 0), 50);
    EXPECT_EQ(p.indexUpper, 99);
    EXPECT_EQ(p.indexLower, -99);
}

TEST(PlayLoader, NameIsTrimmed)
{
    StrategyRecord s;
    s.setStrategyName("   Hi-Lo six decks  ");
    LoadResult out;
    LoadStrategyTables(s, nullptr, Flat(0), ProgramRequest(), out);
    EXPECT_EQ(out.name, "Hi-Lo six decks");
}

// Numbers 8 to 17 are stored as files 100 to 109, an offset of 92; the others keep their own
// number. The cases stand at both edges of that block.
TEST(PlayLoader, StrategyFileNames)
{
    struct Case { int n; const char* name; };
    for (auto c : {Case{7, "RUZ7.dat"}, Case{8, "RUZ100.dat"}, Case{17, "RUZ109.dat"}, Case{18, "RUZ18.dat"},
                   Case{30112, "RUZ30112.dat"}})
        EXPECT_EQ(StrategyFileName(c.n), c.name);
}

TEST(PlayLoader, FilesAreReadAndAMissingOneIsReportedNotCreated)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kelvane_playloader_test";
    // Clears what an interrupted earlier run may have left; a stale RUZ42.dat would spoil the
    // checks for a missing file.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Files hold what the program writes: index codes, the marked cell an index of its own.
    StrategyRecord basic = Flat(-7), s = Flat(5);
    s.setIndexTables(0, kSplit, 0, 0, 12);
    s.setHasRecord2(1);
    MultiParamRecord extra;
    extra.setIndexTables2(0, kSplit, 0, 0, 77);
    ASSERT_TRUE(WriteRecord(dir / "ruz5.dat", 1, basic)); // found in any letter case
    ASSERT_TRUE(WriteRecord(dir / "RUZ101.dat", 1, s));
    // Record 2 goes into the same file after record 1. Its column 0 must come back as column 10 of
    // the split table, next to the 12 from record 1.
    ASSERT_TRUE(WriteRecord(dir / "RUZ101.dat", 2, extra));

    LoadResult out;
    // Strategy 9 lives in RUZ101.dat, so this also runs the renumbering of file names. The basic
    // strategy is read from the same folder, out of file 5.
    Status st = LoadStrategyFromFolder(dir, 9, EngineRequest(), out);
    ASSERT_TRUE(st) << st.message();
    EXPECT_EQ(out.tables.at(kSplit, 0, 10), 77);
    EXPECT_EQ(out.tables.at(kSplit, 0, 0), 12);

    st = LoadStrategyFromFolder(dir, 42, EngineRequest(), out);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message().find("RUZ42.dat"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "RUZ42.dat"));
    // The strategy file is still there, but the load also needs basic strategy; the message must
    // name the file that is really missing.
    fs::remove(dir / "ruz5.dat");
    st = LoadStrategyFromFolder(dir, 9, EngineRequest(), out);
    EXPECT_NE(st.message().find("RUZ5.dat"), std::string::npos);
    fs::remove_all(dir);
}
