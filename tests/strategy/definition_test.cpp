// The definition pages without widgets: show and collect with their rounding, the cell checks,
// the option handlers and the table-set map, and the open-save round trip of every shipped
// strategy.
#include "strategy/play/definition.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../records/recordlayout_testutil.h"
#include "base/recordfile.h"
#include "records/strategyfile.h"
#include "strategy/play/library.h"

namespace kel::play {
namespace {

namespace fs = std::filesystem;

// A record with distinct bytes everywhere and sensible values in the fields the pages show.
StrategyRecord Sample()
{
    StrategyRecord rec;
    kel::testing::FillRandom(rec, 31u);
    for (int r = 0; r <= 10; ++r) {
        rec.setPointValues(r, static_cast<int16_t>(10 * (r % 3) - 10));
        rec.setBlackPointValues(r, static_cast<int16_t>(5 * r));
    }
    rec.setInsuranceRule(0);
    rec.setTrueCountDivisor(1);
    for (int d = 1; d <= 8; ++d)
        rec.setInsuranceDecks(d, static_cast<int16_t>(27 + d));
    for (int j = 0; j < 10; ++j)
        rec.setInsuranceHands(j, static_cast<int16_t>(-j * 3));
    rec.setStartCountsSet(1);
    for (int d = 0; d < 8; ++d)
        rec.setStartCounts(d, static_cast<int16_t>(-4 * d));
    rec.setStartCount(0);
    rec.setStartCountStep(-4);
    for (int i = 0; i < 5; ++i)
        rec.setTableSetFlags(i, 0);
    for (int j = 0; j <= 10; ++j)
        rec.setSideCountCards(j, 0);
    rec.setRedBlack(0);
    rec.setHalfPoints(0);
    rec.setMultiParameter(0);
    TableSetMapWork map{};
    BuildTableSetMap({}, map);
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            rec.setTableSetMap(v, k, map[v][k]);
    return rec;
}

DefinitionPages Shown(StrategyRecord& rec)
{
    DefinitionPages p;
    ShowDefinition(rec, p);
    return p;
}

// What one cell typed by the user becomes in the record, and what the cell shows afterwards.
TEST(DefinitionRounding, ShowAndCollectTable)
{
    enum Field { Point, InsuranceDecks, InsuranceHands, StartCounts, Group };
    struct Case {
        Field field;
        int16_t stored;
        const char* typed;
        int16_t expected;
        const char* cellAfter;
    };
    const Case cases[] = {
        // Point values in tenths, held within -67..67.
        {Point, 10, "0.5", 5, "0.5"},
        {Point, 10, "0.25", 2, "0.25"},   // 2.5 tenths: halves to even
        {Point, 10, "0.35", 4, "0.35"},   // 3.5 tenths
        {Point, 10, "-0.05", 0, "-0.05"}, // -0.5 tenths
        {Point, 10, "70", 670, "67"},
        {Point, 10, "-80", -670, "-67"},
        {Point, 10, "", 10, ""},          // empty: the stored value stays
        {Point, 10000, "1000", 10000, "1000"}, // the older half-point code survives while not retyped
        {Point, 10000, "1", 10, "1"},
        // Insurance indexes: whole numbers, stored in tenths; a cell still showing the stored value
        // keeps it.
        {InsuranceDecks, 53, "5", 53, "5"},
        {InsuranceDecks, 53, "2.5", 20, "2.5"},
        {InsuranceDecks, 53, "3.5", 40, "3.5"},
        {InsuranceDecks, 53, "5.3", 50, "5.3"},
        {InsuranceDecks, 53, "4000", 32767, "4000"}, // beyond the field: clamped (the cell check refuses it first)
        {InsuranceDecks, 53, "", 53, ""},
        {InsuranceHands, -20, "-2", -20, "-2"},
        {InsuranceHands, -25, "-2", -25, "-2"}, // shown as -2, halves to even
        {InsuranceHands, -20, "1.25", 10, "1.25"},
        {InsuranceHands, -20, "abc", -20, "abc"},
        // Starting counts and group indexes as shown, halves to even.
        {StartCounts, 0, "1.5", 2, "1.5"},
        {StartCounts, 0, "2.5", 2, "2.5"},
        {StartCounts, 0, "-0.5", 0, "-0.5"},
        {StartCounts, 7, "", 7, ""},
        {StartCounts, 0, "99999", 32767, "99999"},
        {Group, 4, "3.5", 4, "3.5"},
        {Group, 4, "x", 4, "x"},
        {Group, 4, "-40000", -32768, "-40000"},
    };
    for (const Case& c : cases) {
        StrategyRecord rec = Sample();
        switch (c.field) {
        case Point: rec.setPointValues(3, c.stored); break;
        case InsuranceDecks: rec.setInsuranceDecks(2, c.stored); break;
        case InsuranceHands: rec.setInsuranceHands(4, c.stored); break;
        case StartCounts: rec.setStartCounts(5, c.stored); break;
        case Group: rec.setGroupIndexes(6, 2, c.stored); break;
        }
        DefinitionPages p = Shown(rec);
        std::string* cell = nullptr;
        switch (c.field) {
        case Point: cell = &p.pointValues[2]; break;
        case InsuranceDecks: cell = &p.insuranceDecks[1]; break;
        case InsuranceHands: cell = &p.insuranceHands[4]; break;
        case StartCounts: cell = &p.startCounts[5]; break;
        case Group: cell = &p.groups[2][5]; break;
        }
        *cell = c.typed;
        const StrategyRecord before = rec;
        CollectDefinition(p, rec);
        int16_t got = 0;
        switch (c.field) {
        case Point: got = rec.PointValues(3); break;
        case InsuranceDecks: got = rec.InsuranceDecks(2); break;
        case InsuranceHands: got = rec.InsuranceHands(4); break;
        case StartCounts: got = rec.StartCounts(5); break;
        case Group: got = rec.GroupIndexes(6, 2); break;
        }
        EXPECT_EQ(got, c.expected) << c.typed << " over " << c.stored;
        EXPECT_EQ(*cell, c.cellAfter) << c.typed;
        // Nothing else of the record moved.
        StrategyRecord restored = rec;
        switch (c.field) {
        case Point: restored.setPointValues(3, before.PointValues(3)); break;
        case InsuranceDecks: restored.setInsuranceDecks(2, before.InsuranceDecks(2)); break;
        case InsuranceHands: restored.setInsuranceHands(4, before.InsuranceHands(4)); break;
        case StartCounts: restored.setStartCounts(5, before.StartCounts(5)); break;
        case Group: restored.setGroupIndexes(6, 2, before.GroupIndexes(6, 2)); break;
        }
        EXPECT_TRUE(restored == before) << c.typed;
    }
}

TEST(DefinitionRounding, ShownTexts)
{
    const std::pair<int16_t, const char*> tenths[] = {{5, "0.5"}, {-20, "-2"}, {0, "0"}, {-5, "-0.5"}, {53, "5.3"},
                                                     {670, "67"}, {10000, "1000"}, {-32768, "-3276.8"}};
    for (const auto& [v, text] : tenths)
        EXPECT_EQ(ShowTenths(v), text) << v;
    const std::pair<int16_t, const char*> insurance[] = {{25, "2"}, {35, "4"}, {-15, "-2"}, {28, "3"},
                                                        {0, "0"}, {-20, "-2"}, {32767, "3277"}};
    for (const auto& [v, text] : insurance)
        EXPECT_EQ(ShowInsurance(v), text) << v;
}

TEST(DefinitionChecks, CellChecksTable)
{
    struct Case {
        DefinitionGrid grid;
        bool halves;
        const char* typed;
        bool refused;
        const char* after;
    };
    const Case cases[] = {
        {DefinitionGrid::G10, false, "1.7", false, "1"},
        {DefinitionGrid::G10, false, "-2.7", false, "-2"},
        {DefinitionGrid::G10, true, "0.5", false, "0.5"},
        {DefinitionGrid::G10, true, "", false, ""},
        {DefinitionGrid::G10, true, "1x", true, "1x"},
        {DefinitionGrid::G11, false, "1.5", false, "1.5"},
        {DefinitionGrid::G11, false, "40000", true, "40000"},
        {DefinitionGrid::G11, false, "-", true, "-"},
        // Insurance indexes are whole numbers, halves to even.
        {DefinitionGrid::G12, false, "2.5", false, "2"},
        {DefinitionGrid::G12, false, "3.5", false, "4"},
        {DefinitionGrid::G12, false, "3.45", false, "3"},
        {DefinitionGrid::G12, false, "-1.5", false, "-2"},
        {DefinitionGrid::G12, false, "3276", false, "3276"},
        {DefinitionGrid::G12, false, "3277", true, "3277"}, // 32770 tenths do not fit the field
        {DefinitionGrid::G13, false, "one", true, "one"},
        {DefinitionGrid::G13, false, " 4 ", false, "4"},
        {DefinitionGrid::G13, false, "0.5", false, "0"},
    };
    for (const Case& c : cases) {
        const CellCheck r = CheckCell(c.grid, c.typed, c.halves);
        EXPECT_EQ(r.refused, c.refused) << c.typed;
        EXPECT_EQ(r.text, c.after) << c.typed;
        if (c.refused) {
            EXPECT_FALSE(r.message.empty());
        }
    }
    EXPECT_EQ(CheckCell(DefinitionGrid::G10, "abc", true).message, kNonNumeric);
}

TEST(DefinitionPagesShow, OlderStartingCountsAreFilledOnceAndSavedMarked)
{
    StrategyRecord rec = Sample();
    rec.setStartCountsSet(0);
    rec.setStartCount(-4);
    rec.setStartCountStep(-4);
    DefinitionPages p = Shown(rec);
    EXPECT_EQ(p.startCounts, (std::array<std::string, 8>{"-4", "-8", "-12", "-16", "-20", "-24", "-28", "-32"}));
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.StartCountsSet(), 1);
    EXPECT_EQ(rec.StartCounts(7), -32);

    // Two typed counts give the older pair.
    p.startCounts[0] = "-4";
    p.startCounts[1] = "-10";
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.StartCount(), -4);
    EXPECT_EQ(rec.StartCountStep(), -6);
}

TEST(DefinitionPagesShow, InsuranceRulesAndTheirTables)
{
    struct Case {
        int16_t rule;
        int option;
    };
    for (const Case c : {Case{9999, kNeverInsure}, {-9999, kRedSeven}, {9998, kHandsTable}, {0, kDecksTable},
                         {5, kDecksTable}, {-300, kDecksTable}}) {
        StrategyRecord rec = Sample();
        rec.setInsuranceRule(c.rule);
        DefinitionPages p = Shown(rec);
        EXPECT_EQ(p.insuranceRule, c.option) << c.rule;
        EXPECT_EQ(p.decksTableEnabled(), c.option == kDecksTable);
        EXPECT_EQ(p.handsTableEnabled(), c.option == kHandsTable);
        // Whatever the rule, the decks table keeps its tenths through a save; it shows them as a
        // whole number.
        EXPECT_EQ(p.insuranceDecks[0], "3") << c.rule;
        const StrategyRecord before = rec;
        CollectDefinition(p, rec);
        EXPECT_TRUE(rec == before) << c.rule;
    }
    StrategyRecord rec = Sample();
    rec.setInsuranceRule(9999);
    DefinitionPages p = Shown(rec);
    SelectInsuranceRule(p, kDecksTable);
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.InsuranceRule(), 0);
    SelectInsuranceRule(p, kRedSeven);
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.InsuranceRule(), -9999);
}

TEST(DefinitionPagesHandlers, PointValueOptions)
{
    StrategyRecord rec = Sample();
    rec.setHalfPoints(-1);
    DefinitionPages p = Shown(rec);
    EXPECT_TRUE(p.halves);
    EXPECT_EQ(p.pointRows(), 3);
    SetRedBlack(p, true, rec);
    EXPECT_EQ(p.pointRows(), 4);
    EXPECT_EQ(p.blackValues[0], "0.5"); // rank 1 of the black values, 5 tenths
    p.pointValues[0] = "0.5";
    p.pointValues[1] = "-1.5";
    p.blackValues[2] = "1.5";
    SetHalves(p, false);
    EXPECT_EQ(p.pointValues[0], "0");
    EXPECT_EQ(p.pointValues[1], "-1");
    EXPECT_EQ(p.blackValues[2], "1");
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.HalfPoints(), 0);
    EXPECT_EQ(rec.RedBlack(), -1);
    EXPECT_EQ(rec.PointValues(2), -10);
    EXPECT_EQ(rec.BlackPointValues(3), 10);

    // Unticking red/black leaves the black values as stored.
    SetRedBlack(p, false, rec);
    p.blackValues[3] = "9";
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.RedBlack(), 0);
    EXPECT_EQ(rec.BlackPointValues(4), 20);
}

TEST(DefinitionPagesHandlers, SideCountBoxesFollowTheRanks)
{
    StrategyRecord rec = Sample();
    DefinitionPages p = Shown(rec);
    p.sideCount[0] = true; // "Ace's"
    p.sideCount[9] = true; // "Ten's"
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.i16(13860), -1);
    EXPECT_EQ(rec.i16(13860, 9), -1);
    EXPECT_EQ(rec.i16(13860, 1), 0);
    EXPECT_EQ(rec.i16(13860, 10), 0);
    DefinitionPages again = Shown(rec);
    EXPECT_EQ(again.sideCount, p.sideCount);
}

// The table-set map of the affecting options, entry by entry.
TEST(DefinitionTableSets, MapOfTheAffectingOptions)
{
    auto expected = [](std::initializer_list<std::tuple<int, int, int>> set) {
        TableSetMapWork m{};
        for (int v = 0; v <= 6; ++v)
            for (int k = 0; k <= 6; ++k)
                m[v][k] = 4;
        for (int k = 0; k <= 5; ++k)
            m[0][k] = 2;
        for (auto [v, k, code] : set)
            m[v][k] = static_cast<int16_t>(code);
        m[7] = {9, 9, 9, 9, 9, 9, 9};
        return m;
    };
    auto rows = [](int v, int seventh) {
        std::vector<std::tuple<int, int, int>> r;
        for (int k = 0; k <= 5; ++k)
            r.emplace_back(v, k, 2);
        if (seventh)
            r.emplace_back(v, 6, seventh);
        return r;
    };
    struct Case {
        AffectingOptions options;
        std::vector<std::tuple<int, int, int>> set;
    };
    std::vector<Case> cases = {
        {{false, false, false, false}, {}},
        {{false, true, false, false}, rows(1, 3)},
        {{true, false, false, false}, {{4, 4, 2}}},
        {{false, false, true, false}, rows(2, 3)},
        {{false, false, false, true}, rows(6, 0)},
    };
    std::vector<std::tuple<int, int, int>> all = {{4, 4, 2}, {5, 4, 2}};
    for (int v : {1, 2, 3})
        for (auto e : rows(v, 3))
            all.push_back(e);
    for (auto e : rows(6, 0))
        all.push_back(e);
    cases.push_back({{true, true, true, true}, all});
    for (const Case& c : cases) {
        TableSetMapWork m{};
        m[7] = {9, 9, 9, 9, 9, 9, 9}; // variant 7 is never touched
        BuildTableSetMap(c.options, m);
        TableSetMapWork want = expected({});
        for (auto [v, k, code] : c.set)
            want[v][k] = static_cast<int16_t>(code);
        EXPECT_EQ(m, want) << c.options[0] << c.options[1] << c.options[2] << c.options[3];
    }
}

TEST(DefinitionTableSets, SingleAndAdvanced)
{
    StrategyRecord rec = Sample();
    for (int i = 0; i < 4; ++i)
        rec.setTableSetFlags(i, -1);
    rec.setTableSetMap(7, 3, 77);
    DefinitionPages p = Shown(rec);
    EXPECT_TRUE(p.advanced);
    EXPECT_TRUE(p.affectingEnabled);
    ChooseSingle(p);
    EXPECT_FALSE(p.affectingEnabled);
    CollectDefinition(p, rec);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rec.TableSetFlags(i), 0);
    for (int v = 0; v <= 6; ++v)
        for (int k = 0; k <= 6; ++k)
            EXPECT_EQ(rec.TableSetMap(v, k), v == 0 && k <= 5 ? 2 : 4) << v << k;
    EXPECT_EQ(rec.TableSetMap(7, 3), 77);

    ChooseAdvanced(p);
    EXPECT_TRUE(p.affectingEnabled);
    EXPECT_EQ(p.affecting, (AffectingOptions{}));
    SetAffecting(p, kOptMultiDeck, true);
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.TableSetFlags(kOptMultiDeck), -1);
    EXPECT_EQ(rec.TableSetMap(1, 0), 2);
    EXPECT_EQ(rec.TableSetMap(1, 6), 3);
    EXPECT_EQ(rec.TableSetMap(2, 0), 4);
}

// The marks of the Modify Tables window (0 opened there, 1 copied) survive a new map of the affecting
// options while their set still belongs to the strategy.
TEST(DefinitionTableSets, MarksOfModifyTablesAreKept)
{
    TableSetMapWork m{};
    BuildTableSetMap({false, true, false, false}, m);
    m[0][0] = 0; // hard hit/stand of the base set opened
    m[1][4] = 1; // the multiple-deck set copied
    m[1][5] = 1;
    TableSetMapWork again = m;
    RebuildTableSetMap({false, true, false, false}, again);
    EXPECT_EQ(again, m);

    // Multiple deck off: its set is gone; the base set keeps its mark. On again: a fresh set.
    RebuildTableSetMap({false, false, false, false}, again);
    EXPECT_EQ(again[0][0], 0);
    EXPECT_EQ(again[0][1], 2);
    EXPECT_EQ(again[1][4], 4);
    RebuildTableSetMap({false, true, false, false}, again);
    EXPECT_EQ(again[1][4], 2);
    EXPECT_EQ(again[1][6], 3); // the copy cell stays a copy cell

    // A map never built (all zero) has no marks to keep.
    TableSetMapWork zero{};
    RebuildTableSetMap({}, zero);
    TableSetMapWork built{};
    BuildTableSetMap({}, built);
    EXPECT_EQ(zero, built);

    // The option handlers and the map the Modify Tables window wrote into the record.
    StrategyRecord rec = Sample();
    rec.setTableSetMap(0, 2, 0);
    DefinitionPages p = Shown(rec);
    SetAffecting(p, kOptH17, true);
    EXPECT_EQ(p.work[0][2], 0);
    EXPECT_EQ(p.work[2][2], 2);
    ChooseSingle(p);
    EXPECT_EQ(p.work[0][2], 0);
    EXPECT_EQ(p.work[2][2], 4);
    rec.setTableSetMap(0, 3, 1);
    TakeTableSetMap(rec, p);
    CollectDefinition(p, rec);
    EXPECT_EQ(rec.TableSetMap(0, 2), 0);
    EXPECT_EQ(rec.TableSetMap(0, 3), 1);
}

// Open every shipped strategy as the configurator does (read, show, the table-set map of its
// options), change nothing, save it under a user number: the file is the shipped one byte for byte.
TEST(DefinitionRoundTrip, EveryShippedStrategySavesUnchanged)
{
    const fs::path shipped = fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    const fs::path out = fs::temp_directory_path() / "kelvane-roundtrip";
    fs::create_directories(out);
    int count = 0;
    for (const StrategyFileEntry& e : ListStrategyFiles(shipped, StrategyFileKind::Playing)) {
        StrategyRecord rec;
        MultiParamRecord extra;
        ASSERT_TRUE(ReadPlayingStrategy(shipped, e.number, rec, extra)) << e.fileName;
        DefinitionPages p;
        ShowDefinition(rec, p);
        RebuildTableSetMap(p.affecting, p.work);
        CollectDefinition(p, rec);
        ASSERT_TRUE(WriteStrategy(out, 500, rec, extra));
        std::string a, b;
        ASSERT_TRUE(ReadWholeFile(e.path, a));
        ASSERT_TRUE(ReadWholeFile(out / "RUZ500.dat", b));
        EXPECT_TRUE(a == b) << e.fileName;
        fs::remove(out / "RUZ500.dat");
        ++count;
    }
    EXPECT_EQ(count, 30);
    fs::remove_all(out);
}

} // namespace
} // namespace kel::play
