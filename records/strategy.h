#pragma once
// Records 1 and 2 of a playing-strategy file RUZ<n>.dat (17008 bytes each).
//
// Record 1 holds the strategy: its name, the stored index tables, the point count, insurance,
// starting counts, multi-depth components and the composition-dependent indexes. Record 2 exists
// only while `HasRecord2` is non-zero and holds columns 10..22 of every index table.
//
// Arrays are stored with their first index fastest. Index values are true-count indexes; 9999
// is "always", -9999 "never", 1000..1199 special codes. Point values and insurance indexes are
// tenths. Text getters return the text without its padding.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/text1252.h"
#include "records/nametext.h"

namespace kel {

class StrategyRecord : public FixedRecord<17008> {
public:
    static constexpr size_t kName = 0, kNameWidth = 30;
    static constexpr size_t kIndexTables = 30;
    static constexpr size_t kPointValues = 13582;
    static constexpr size_t kInsuranceRule = 13604;
    static constexpr size_t kTableSetMap = 13608;
    static constexpr size_t kTableSetFlags = 13720;
    static constexpr size_t kTrueCountDivisor = 13730;
    static constexpr size_t kDeckSplit = 13732;
    static constexpr size_t kStartCount = 13738;
    static constexpr size_t kInsuranceDecks = 13740;
    static constexpr size_t kStartCountStep = 13756;
    static constexpr size_t kInsuranceHands = 13760;
    static constexpr size_t kBlackPointValues = 13780;
    static constexpr size_t kStartCounts = 13802;
    static constexpr size_t kStartCountsSet = 13818;
    static constexpr size_t kRedBlack = 13820;
    static constexpr size_t kHalfPoints = 13822;
    static constexpr size_t kDepthStrategies = 13824;
    static constexpr size_t kDepthStartCards = 13840;
    static constexpr size_t kMultiDepth = 13856;
    static constexpr size_t kMultiParameter = 13858;
    static constexpr size_t kSideCountCards = 13860;
    static constexpr size_t kGroupIndexes = 13882;
    static constexpr size_t kDepthSwitchMode = 13962;
    static constexpr size_t kDepthBankrolls = 13964;
    static constexpr size_t kCDUpCard = 13996;
    static constexpr size_t kCDCards = 14396;
    static constexpr size_t kCDIndex = 15596;
    static constexpr size_t kCDCount = 15996;
    static constexpr size_t kHasRecord2 = 16006;
    static constexpr size_t kEngineFlag = 16008;

    // Values of `InsuranceRule`; any other value means "use `InsuranceDecks`".
    static constexpr int16_t kNeverInsure = 9999;
    static constexpr int16_t kRedSevenRule = -9999;
    static constexpr int16_t kUseInsuranceHands = 9998;

    // Position of element (v, j, k, t) within an index table of 16-bit values.
    static constexpr size_t IndexPosition(int v, int j, int k, int t)
    {
        return static_cast<size_t>(v + 8 * j + 56 * k + 616 * t);
    }

    // The name as it is shown and written out: control characters (a pasted vertical tab or form
    // feed) stand as blanks, in a stored name and in one being stored.
    std::string StrategyName() const { return TrimField(ShownLine(text(kName, kNameWidth))); }
    // The 30 characters as stored, padding included, with control characters as blanks.
    std::string StrategyNameField() const { return ShownLine(text(kName, kNameWidth)); }
    void setStrategyName(std::string_view s) { setText(kName, kNameWidth, ShownLine(s)); }
    // Whether this is the strategy a name box's `name` asks for: that name as this field would
    // store it (its first 30 characters, on one line) is the stored name (SameStoredName).
    bool NamedAs(std::string_view name) const
    {
        StrategyRecord asked;
        asked.setStrategyName(name);
        return SameStoredName(asked.StrategyName(), StrategyName());
    }
    // A name read with control characters (a file of an older version) keeps them as blanks in
    // memory, so the record is written out with them replaced; every other byte stays as read.
    void BlankNameControls() { BlankControls(raw().subspan(kName, kNameWidth)); }

    // v table set 0..7, j table 0..6, k row 0..10, t column 0..10.
    int16_t IndexTables(int v, int j, int k, int t) const { return i16(kIndexTables, IndexPosition(v, j, k, t)); }
    void setIndexTables(int v, int j, int k, int t, int16_t x) { setI16(kIndexTables, IndexPosition(v, j, k, t), x); }

    // r = 1 (ace) .. 10 (tens); element 0 unused.
    int16_t PointValues(int r) const { return i16(kPointValues, r); }
    void setPointValues(int r, int16_t x) { setI16(kPointValues, r, x); }
    int16_t InsuranceRule() const { return i16(kInsuranceRule); }
    void setInsuranceRule(int16_t x) { setI16(kInsuranceRule, x); }
    // v table set 0..7, k table kind 0..6 in the table-set map's order.
    int16_t TableSetMap(int v, int k) const { return i16(kTableSetMap, v + 8 * k); }
    void setTableSetMap(int v, int k, int16_t x) { setI16(kTableSetMap, v + 8 * k, x); }
    // [0] double after split, [1] multiple deck, [2] dealer hits soft 17, [3] no hole card.
    int16_t TableSetFlags(int i) const { return i16(kTableSetFlags, i); }
    void setTableSetFlags(int i, int16_t x) { setI16(kTableSetFlags, i, x); }
    int16_t TrueCountDivisor() const { return i16(kTrueCountDivisor); }
    void setTrueCountDivisor(int16_t x) { setI16(kTrueCountDivisor, x); }
    int16_t DeckSplit() const { return i16(kDeckSplit); }
    void setDeckSplit(int16_t x) { setI16(kDeckSplit, x); }
    int16_t StartCount() const { return i16(kStartCount); }
    void setStartCount(int16_t x) { setI16(kStartCount, x); }
    // d = 1..8 decks.
    int16_t InsuranceDecks(int d) const { return i16(kInsuranceDecks, d - 1); }
    void setInsuranceDecks(int d, int16_t x) { setI16(kInsuranceDecks, d - 1, x); }
    int16_t StartCountStep() const { return i16(kStartCountStep); }
    void setStartCountStep(int16_t x) { setI16(kStartCountStep, x); }
    // 0 below 13, 1..8 totals 13..20, 9 blackjack.
    int16_t InsuranceHands(int i) const { return i16(kInsuranceHands, i); }
    void setInsuranceHands(int i, int16_t x) { setI16(kInsuranceHands, i, x); }
    int16_t BlackPointValues(int r) const { return i16(kBlackPointValues, r); }
    void setBlackPointValues(int r, int16_t x) { setI16(kBlackPointValues, r, x); }
    // Element d - 1 for d = 1..8 decks.
    int16_t StartCounts(int i) const { return i16(kStartCounts, i); }
    void setStartCounts(int i, int16_t x) { setI16(kStartCounts, i, x); }
    int16_t StartCountsSet() const { return i16(kStartCountsSet); }
    void setStartCountsSet(int16_t x) { setI16(kStartCountsSet, x); }
    int16_t RedBlack() const { return i16(kRedBlack); }
    void setRedBlack(int16_t x) { setI16(kRedBlack, x); }
    int16_t HalfPoints() const { return i16(kHalfPoints); }
    void setHalfPoints(int16_t x) { setI16(kHalfPoints, x); }
    // Multi-depth components, entries 0..7 (0..5 used).
    int16_t DepthStrategies(int i) const { return i16(kDepthStrategies, i); }
    void setDepthStrategies(int i, int16_t x) { setI16(kDepthStrategies, i, x); }
    int16_t DepthStartCards(int i) const { return i16(kDepthStartCards, i); }
    void setDepthStartCards(int i, int16_t x) { setI16(kDepthStartCards, i, x); }
    int16_t MultiDepth() const { return i16(kMultiDepth); }
    void setMultiDepth(int16_t x) { setI16(kMultiDepth, x); }
    int16_t MultiParameter() const { return i16(kMultiParameter); }
    void setMultiParameter(int16_t x) { setI16(kMultiParameter, x); }
    // Element r - 1 for rank r = 1..10.
    int16_t SideCountCards(int i) const { return i16(kSideCountCards, i); }
    void setSideCountCards(int i, int16_t x) { setI16(kSideCountCards, i, x); }
    // d = 1..8 decks, g = 0..4 (groups I..V).
    int16_t GroupIndexes(int d, int g) const { return i16(kGroupIndexes, (d - 1) + 8 * g); }
    void setGroupIndexes(int d, int g, int16_t x) { setI16(kGroupIndexes, (d - 1) + 8 * g, x); }
    int16_t DepthSwitchMode() const { return i16(kDepthSwitchMode); }
    void setDepthSwitchMode(int16_t x) { setI16(kDepthSwitchMode, x); }
    int32_t DepthBankrolls(int i) const { return i32(kDepthBankrolls, i); }
    void setDepthBankrolls(int i, int32_t x) { setI32(kDepthBankrolls, i, x); }

    // Composition-dependent indexes: kind 0 hard hit/stand, 1 hard double, 2 surrender,
    // 3 insurance; entry e = 0..99; player card c = 0..2.
    uint8_t CDUpCard(int kind, int e) const { return byte(kCDUpCard, kind + 4 * e); }
    void setCDUpCard(int kind, int e, uint8_t x) { setByte(kCDUpCard, kind + 4 * e, x); }
    uint8_t CDCards(int kind, int e, int c) const { return byte(kCDCards, kind + 4 * e + 400 * c); }
    void setCDCards(int kind, int e, int c, uint8_t x) { setByte(kCDCards, kind + 4 * e + 400 * c, x); }
    // Index + 100 (100 = index 0).
    uint8_t CDIndex(int kind, int e) const { return byte(kCDIndex, kind + 4 * e); }
    void setCDIndex(int kind, int e, uint8_t x) { setByte(kCDIndex, kind + 4 * e, x); }
    int16_t CDCount(int kind) const { return i16(kCDCount, kind); }
    void setCDCount(int kind, int16_t x) { setI16(kCDCount, kind, x); }

    int16_t HasRecord2() const { return i16(kHasRecord2); }
    void setHasRecord2(int16_t x) { setI16(kHasRecord2, x); }
    // Never set by the program; the engines note it when they load the strategy.
    int16_t EngineFlag() const { return i16(kEngineFlag); }
    void setEngineFlag(int16_t x) { setI16(kEngineFlag, x); }
};

class MultiParamRecord : public FixedRecord<17008> {
public:
    static constexpr size_t kIndexTables2 = 0;

    // Column t = 10..22 of table (v, j, k), stored at t - 10.
    int16_t IndexTables2(int v, int j, int k, int t10) const
    {
        return i16(kIndexTables2, StrategyRecord::IndexPosition(v, j, k, t10));
    }
    void setIndexTables2(int v, int j, int k, int t10, int16_t x)
    {
        setI16(kIndexTables2, StrategyRecord::IndexPosition(v, j, k, t10), x);
    }
};

} // namespace kel
