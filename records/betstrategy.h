#pragma once
// A betting strategy, record 1 of sambet<n>.zr (23507 bytes).
//
// The bet tables are stored row-major: element (row, column) of a table with 22 columns lies at
// 2 * (row * 22 + column) from the table's start. Row L of `WonTable`/`LostTable` holds the bets
// after a round whose total bet was L units; column c stands for count level c + CountOffset - 1.
// Cells are `BetCode`s. Reserved stretches and unused elements keep what the file held.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/text1252.h"
#include "records/nametext.h"
#include "base/status.h"

namespace kel {

namespace fs = std::filesystem;

class BetStrategyRecord : public FixedRecord<23507> {
public:
    static constexpr int kColumns = 22;     // count columns 0..21
    static constexpr int kOldRows = 51;     // rows 0..50 of the older tables
    static constexpr int kRows = 201;       // rows 0..200
    static constexpr int kFirstBuiltIn = 30000; // numbers from here on ship with the program

    static constexpr size_t kShortName = 0, kShortNameWidth = 12;
    static constexpr size_t kStratName = 12, kStratNameWidth = 26;
    static constexpr size_t kShuffleBet = 39;
    static constexpr size_t kShuffleHands = 41;
    static constexpr size_t kMaxHands = 43;
    static constexpr size_t kStartPlayMode = 45;
    static constexpr size_t kStartPlayValue = 47;
    static constexpr size_t kStopPlayMode = 49;
    static constexpr size_t kStopPlayValue = 51;
    static constexpr size_t kLastHandTable = 55;
    static constexpr size_t kOldWonTable = 103;
    static constexpr size_t kOldLostTable = 2347;
    static constexpr size_t kLevelBase = 4591;
    static constexpr size_t kEndLevel = 4593;
    static constexpr size_t kBasicHands = 4597;
    static constexpr size_t kBasicUnits = 4643;
    static constexpr size_t kNoIncreaseAfterLoss = 4689;
    static constexpr size_t kNoDecreaseAfterWin = 4691;
    static constexpr size_t kSameBetAfterPush = 4695;
    static constexpr size_t kNoLargeIncreases = 4697;
    static constexpr size_t kNoLargeDecreases = 4699;
    static constexpr size_t kResetAfterShuffle = 4701;
    static constexpr size_t kIsBasic = 4705;
    static constexpr size_t kRunningCount = 4707;
    static constexpr size_t kMultiDepth = 4709;
    static constexpr size_t kComponentNo = 4711;
    static constexpr size_t kComponentStartCard = 4727;
    static constexpr size_t kEnterShoeMultipleTimes = 4743;
    static constexpr size_t kCountOffset = 4745;
    static constexpr size_t kMultiHandIncrement = 4747;
    static constexpr size_t kComponentSwitchKind = 4749;
    static constexpr size_t kComponentBankroll = 4751;
    static constexpr size_t kForceShuffleOnExit = 4783;
    static constexpr size_t kWonTable = 4817;
    static constexpr size_t kLostTable = 13661;
    static constexpr size_t kTablesConverted = 22505;

    // Values of `LastHandTable` cells.
    enum LastHandValue : int16_t { kCountAsWon = 0, kCountAsLost = 1, kLastBet = 2, kLastHandStatus = 3 };

    static constexpr size_t Cell(int row, int column) { return static_cast<size_t>(row * kColumns + column); }

    // Names as they are shown and written out: control characters (a pasted vertical tab or form
    // feed) stand as blanks, in a stored name and in one being stored.
    std::string ShortName() const { return TrimField(ShownLine(text(kShortName, kShortNameWidth))); }
    void setShortName(std::string_view s) { setText(kShortName, kShortNameWidth, ShownLine(s)); }
    std::string StratName() const { return TrimField(ShownLine(text(kStratName, kStratNameWidth))); }
    // The 26 characters as stored, padding included, with control characters as blanks.
    std::string StratNameField() const { return ShownLine(text(kStratName, kStratNameWidth)); }
    void setStratName(std::string_view s) { setText(kStratName, kStratNameWidth, ShownLine(s)); }
    void BlankNameControls()
    {
        BlankControls(raw().subspan(kShortName, kShortNameWidth));
        BlankControls(raw().subspan(kStratName, kStratNameWidth));
    }

    int16_t ShuffleBet() const { return i16(kShuffleBet); }
    void setShuffleBet(int16_t x) { setI16(kShuffleBet, x); }
    int16_t ShuffleHands() const { return i16(kShuffleHands); }
    void setShuffleHands(int16_t x) { setI16(kShuffleHands, x); }
    int16_t MaxHands() const { return i16(kMaxHands); }
    void setMaxHands(int16_t x) { setI16(kMaxHands, x); }
    int16_t StartPlayMode() const { return i16(kStartPlayMode); }
    void setStartPlayMode(int16_t x) { setI16(kStartPlayMode, x); }
    int16_t StartPlayValue() const { return i16(kStartPlayValue); }
    void setStartPlayValue(int16_t x) { setI16(kStartPlayValue, x); }
    int16_t StopPlayMode() const { return i16(kStopPlayMode); }
    void setStopPlayMode(int16_t x) { setI16(kStopPlayMode, x); }
    int16_t StopPlayValue() const { return i16(kStopPlayValue); }
    void setStopPlayValue(int16_t x) { setI16(kStopPlayValue, x); }

    // Element 2 r + s: r 0 split, 1 double, 2 surrender, 3 tie; s 0 below the pivot, 1 at or above.
    int16_t LastHandTable(int i) const { return i16(kLastHandTable, i); }
    void setLastHandTable(int i, int16_t x) { setI16(kLastHandTable, i, x); }

    // Tables of the older layout, rows 0..50.
    int16_t OldWonTable(int row, int column) const { return i16(kOldWonTable, Cell(row, column)); }
    void setOldWonTable(int row, int column, int16_t x) { setI16(kOldWonTable, Cell(row, column), x); }
    int16_t OldLostTable(int row, int column) const { return i16(kOldLostTable, Cell(row, column)); }
    void setOldLostTable(int row, int column, int16_t x) { setI16(kOldLostTable, Cell(row, column), x); }

    int16_t LevelBase() const { return i16(kLevelBase); }
    void setLevelBase(int16_t x) { setI16(kLevelBase, x); }
    int16_t EndLevel() const { return i16(kEndLevel); }
    void setEndLevel(int16_t x) { setI16(kEndLevel, x); }
    // Elements 0..22 by count column.
    int16_t BasicHands(int c) const { return i16(kBasicHands, c); }
    void setBasicHands(int c, int16_t x) { setI16(kBasicHands, c, x); }
    int16_t BasicUnits(int c) const { return i16(kBasicUnits, c); }
    void setBasicUnits(int c, int16_t x) { setI16(kBasicUnits, c, x); }

    int16_t NoIncreaseAfterLoss() const { return i16(kNoIncreaseAfterLoss); }
    void setNoIncreaseAfterLoss(int16_t x) { setI16(kNoIncreaseAfterLoss, x); }
    int16_t NoDecreaseAfterWin() const { return i16(kNoDecreaseAfterWin); }
    void setNoDecreaseAfterWin(int16_t x) { setI16(kNoDecreaseAfterWin, x); }
    int16_t SameBetAfterPush() const { return i16(kSameBetAfterPush); }
    void setSameBetAfterPush(int16_t x) { setI16(kSameBetAfterPush, x); }
    int16_t NoLargeIncreases() const { return i16(kNoLargeIncreases); }
    void setNoLargeIncreases(int16_t x) { setI16(kNoLargeIncreases, x); }
    int16_t NoLargeDecreases() const { return i16(kNoLargeDecreases); }
    void setNoLargeDecreases(int16_t x) { setI16(kNoLargeDecreases, x); }
    int16_t ResetAfterShuffle() const { return i16(kResetAfterShuffle); }
    void setResetAfterShuffle(int16_t x) { setI16(kResetAfterShuffle, x); }
    int16_t IsBasic() const { return i16(kIsBasic); }
    void setIsBasic(int16_t x) { setI16(kIsBasic, x); }
    int16_t RunningCount() const { return i16(kRunningCount); }
    void setRunningCount(int16_t x) { setI16(kRunningCount, x); }
    int16_t MultiDepth() const { return i16(kMultiDepth); }
    void setMultiDepth(int16_t x) { setI16(kMultiDepth, x); }
    // Multi-betting component slots 0..7 (0..5 used).
    int16_t ComponentNo(int k) const { return i16(kComponentNo, k); }
    void setComponentNo(int k, int16_t x) { setI16(kComponentNo, k, x); }
    int16_t ComponentStartCard(int k) const { return i16(kComponentStartCard, k); }
    void setComponentStartCard(int k, int16_t x) { setI16(kComponentStartCard, k, x); }
    int16_t EnterShoeMultipleTimes() const { return i16(kEnterShoeMultipleTimes); }
    void setEnterShoeMultipleTimes(int16_t x) { setI16(kEnterShoeMultipleTimes, x); }
    int16_t CountOffset() const { return i16(kCountOffset); }
    void setCountOffset(int16_t x) { setI16(kCountOffset, x); }
    int16_t MultiHandIncrement() const { return i16(kMultiHandIncrement); }
    void setMultiHandIncrement(int16_t x) { setI16(kMultiHandIncrement, x); }
    int16_t ComponentSwitchKind() const { return i16(kComponentSwitchKind); }
    void setComponentSwitchKind(int16_t x) { setI16(kComponentSwitchKind, x); }
    int32_t ComponentBankroll(int k) const { return i32(kComponentBankroll, k); }
    void setComponentBankroll(int k, int32_t x) { setI32(kComponentBankroll, k, x); }
    int16_t ForceShuffleOnExit() const { return i16(kForceShuffleOnExit); }
    void setForceShuffleOnExit(int16_t x) { setI16(kForceShuffleOnExit, x); }

    // Rows 0..200, columns 0..21.
    int16_t WonTable(int row, int column) const { return i16(kWonTable, Cell(row, column)); }
    void setWonTable(int row, int column, int16_t x) { setI16(kWonTable, Cell(row, column), x); }
    int16_t LostTable(int row, int column) const { return i16(kLostTable, Cell(row, column)); }
    void setLostTable(int row, int column, int16_t x) { setI16(kLostTable, Cell(row, column), x); }

    int16_t TablesConverted() const { return i16(kTablesConverted); }
    void setTablesConverted(int16_t x) { setI16(kTablesConverted, x); }

    // Count levels and table columns. A count outside the range bets like the nearest column.
    int CountColumn(int count) const;             // clamp(count - CountOffset + 1, 0, 21)
    int ColumnLevel(int column) const { return column + CountOffset() - 1; }
    int LowestLevel() const { return LevelBase() + CountOffset(); }
    int LowestColumn() const { return LevelBase() + 1; }
    int HighestColumn() const { return EndLevel() - CountOffset() + 1; }

    // The first round after a shuffle as a `BetCode`, or 0 when `ResetAfterShuffle` is off.
    int16_t ShuffleCode() const;
};

// `BetCode`: one round's bet, (hands - 1) * 1000 + units; 0 = no entry.
inline constexpr int kMaxBetUnits = 200;
inline constexpr int kMaxBetHands = 7;

// The code of `hands` hands of `units` units each, or nothing when hands is not 1..7, units not
// 1..200 or the total exceeds 200 units.
std::optional<int16_t> MakeBetCode(int hands, int units);
inline int BetCodeHands(int code) { return code / 1000 + 1; }
inline int BetCodeUnits(int code) { return code % 1000; }
inline int BetCodeTotal(int code) { return BetCodeHands(code) * BetCodeUnits(code); }

// The file of betting strategy n in `folder` (found in any letter case; new files "sambet<n>.zr").
fs::path BetStrategyPath(const fs::path& folder, int n);

// Reads strategy n and upgrades its tables in memory (`InitBetRamps`). A missing, empty or cut
// file, or one whose fields CheckBetStrategy refuses, is an error naming the file and leaves `rec`
// cleared.
Status ReadBetStrategy(const fs::path& folder, int n, BetStrategyRecord& rec);
// The fields of a betting-strategy record, each with the values the betting window, the
// multi-betting window and the shipped strategies write. The tables of the older layout are read
// only by the upgrade (the check looks at the upgraded tables); row 0 of the bet tables, the slots
// behind the six components and the reserved stretches are never read and not checked.
const FieldTable& BetStrategyFields();

// Whether a bet-table cell holds 0 (no entry) or a bet of 1..7 hands of at most 200 units in all.
bool BetCodeAccepted(int code);

// Whether every field of the (upgraded) record lies in BetStrategyFields, with what the table
// cannot say: a bet code in every cell of rows 1..200, the entry and exit values fitting their
// modes, the first bet after a shuffle within the bet limit, a multi-betting strategy's first
// component and the components' start cards. The settings the simulation reads are named as the
// betting window's users know them. Random bytes or a record of another kind fail; the message
// names the first field that is out of range. (A count range that reaches past the table's 22
// columns is shown and stored within them by the betting window; the simulation reads none of it
// but the count offset.)
Status CheckBetStrategy(const BetStrategyRecord& rec);

// Whether betting strategy n can be run: its file holds one whole record whose fields pass
// CheckBetStrategy, and so does the file of every component of a multi-betting strategy. The
// message names the file (a missing, empty, cut or damaged one) or the component (ComponentRefusal).
Status CheckBetStrategyFile(const fs::path& folder, int n);

// Writes the whole record as strategy n. The strategies shipped with the program (30000 and up)
// are never written: the call leaves their files alone and succeeds.
Status WriteBetStrategy(const fs::path& folder, int n, const BetStrategyRecord& rec);

} // namespace kel
