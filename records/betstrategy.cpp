/*
 * Reads, upgrades, checks and writes betting strategy records, and turns hands and units into the
 * one-number bet codes their tables hold. A read goes through ReadWholeBetStrategy, which tests
 * the file and upgrades the older tables, then CheckBetStrategy, which applies the settings'
 * rules, the field table and the start-card rule in that order. The first problem found ends the
 * check and becomes the message. CheckBetStrategyFile adds the strategies a multi-betting record
 * names. The upgrade has to come before the checks, because they judge the 201-row tables and not
 * the older ones.
 */
#include "records/betstrategy.h"

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "records/betramps.h"
#include "records/fieldrows.h"
#include "records/strategyfile.h"

namespace kel {

int BetStrategyRecord::CountColumn(int count) const
{
    // A count equal to the offset falls in column 1, and counts beyond either end share the end
    // column. With an offset of 2, a count of 5 gives 5 - 2 + 1 = 4, while 1 and everything below
    // it give 0.
    return std::clamp(count - CountOffset() + 1, 0, kColumns - 1);
}

int16_t BetStrategyRecord::ShuffleCode() const
{
    // The setting is on when it holds -1, not 1; 0 tells the caller that no bet is set for after a
    // shuffle.
    if (ResetAfterShuffle() != -1)
        return 0;
    // The same coding as MakeBetCode, with the ranges tested in SettingsProblem instead: 3 hands
    // of 25 units give 2 * 1000 + 25 = 2025.
    return static_cast<int16_t>((ShuffleHands() - 1) * 1000 + ShuffleBet());
}

std::optional<int16_t> MakeBetCode(int hands, int units)
{
    // The product is formed after both factors are known to be in range, so it cannot overflow.
    // The limit is on the whole round: 7 hands of 28 units make 196 and pass, 7 hands of 29 make
    // 203 and give nothing.
    if (hands < 1 || hands > kMaxBetHands || units < 1 || units > kMaxBetUnits || hands * units > kMaxBetUnits)
        return std::nullopt;
    // Units stay below 1000, so they do not run into the hands, and the largest code, 6028, fits
    // 16 bits.
    return static_cast<int16_t>((hands - 1) * 1000 + units);
}

fs::path BetStrategyPath(const fs::path& folder, int n)
{
    return ResolveInFolder(folder, "sambet" + std::to_string(n) + ".zr");
}

namespace {

using R = BetStrategyRecord;

constexpr int kComponents = 6;        // multi-betting slots 0..5
constexpr int kLastStartCard = 9999;  // closes the list of start cards
constexpr int kLastSpinnerCard = 500; // the window's start-card spinner
constexpr int kLowestLevel = -50, kHighestLevel = 50;
constexpr int kHighestCode = 6028;    // seven hands of 28 units

std::string Outside(const std::string& what, long long v, long long lo, long long hi)
{
    return what + " is " + std::to_string(v) + "; it must lie between " + std::to_string(lo) + " and " +
           std::to_string(hi);
}

bool In(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

FileField Flag(std::string name, size_t offset)
{
    // The range is -1 to 0, so a flag stored as 1 is refused.
    return fieldrows::Named(fieldrows::Range(std::move(name), FieldType::I16, offset, -1, 0),
                            {fieldrows::kTicked, fieldrows::kUnticked});
}

std::string Slot(size_t k) { return "component " + std::to_string(k + 1); }

// A cell of rows 1..200 of a bet table, element i counted from row 1.
std::string TableCell(size_t i)
{
    // With 22 columns, element 45 is 45 / 22 + 1 = 3 units and column 45 % 22 + 1 = 2.
    return "after a bet of " + std::to_string(i / R::kColumns + 1) + " units, count column " +
           std::to_string(i % R::kColumns + 1);
}

const FileField& FieldAt(size_t offset)
{
    // The offset must be where a field starts, not an element inside it. The reference points into
    // the static table, so it outlives the call; without a match the first row is returned.
    for (const FileField& f : BetStrategyFields())
        if (f.offset == offset)
            return f;
    return BetStrategyFields().front();
}

std::string Refused(size_t offset, size_t i, long long v, const std::string& range)
{
    return FieldAt(offset).ElementName(i) + " is " + std::to_string(v) + "; it must be " + range;
}

// The value of an entry or exit rule: a hand number of the shoe or a count.
std::string PlayValue(const char* what, int mode, int value)
{
    // The mode decides what the value means and so which range holds. In modes 0 and 1 it is not
    // tested here, though the field table still keeps it within -40 to 100, the span of both
    // ranges.
    if (mode == 2 && !In(value, 1, 100))
        return Outside(std::string(what) + " hand number", value, 1, 100);
    if ((mode == 3 || mode == 4) && !In(value, -40, 40))
        return Outside(std::string(what) + " count", value, -40, 40);
    return {};
}

// A cell of a bet table: 0 (no entry) or a bet of 1..7 hands of at most 200 units in all.
bool BetCodeSound(int code) { return code == 0 || (code > 0 && MakeBetCode(BetCodeHands(code), BetCodeUnits(code)) == code); }

// The settings the simulation reads, named as the betting window's users know them (refusals say
// so, and users and tests know these words); the field table holds the same ranges.
std::string SettingsProblem(const BetStrategyRecord& rec)
{
    // Both modes are tested before the values, because PlayValue picks its range by the mode and
    // lets a value under an unknown mode pass.
    if (!In(rec.StartPlayMode(), 0, 4))
        return Outside("the Start Play setting", rec.StartPlayMode(), 0, 4);
    if (!In(rec.StopPlayMode(), 0, 4))
        return Outside("the Stop Play setting", rec.StopPlayMode(), 0, 4);
    if (std::string s = PlayValue("the Start Play", rec.StartPlayMode(), rec.StartPlayValue()); !s.empty())
        return s;
    if (std::string s = PlayValue("the Stop Play", rec.StopPlayMode(), rec.StopPlayValue()); !s.empty())
        return s;
    if (!In(rec.ResetAfterShuffle(), -1, 0))
        return Outside("the \"Reset after shuffle\" setting", rec.ResetAfterShuffle(), -1, 0);
    // With the reset off, the bet and its hands face just the field table's separate limits, so
    // leftovers whose product is too large do not refuse the record.
    if (rec.ResetAfterShuffle() == -1) {
        if (!In(rec.ShuffleHands(), 0, kMaxBetHands))
            return Outside("the hands after a shuffle", rec.ShuffleHands(), 0, kMaxBetHands);
        // No hands count as one hand in this test. The upper limit in the message follows the
        // hands: for 3 it is 200 / 3 = 66, since 67 would make 201 units.
        if (!MakeBetCode(std::max<int>(rec.ShuffleHands(), 1), rec.ShuffleBet()))
            return Outside("the units per hand after a shuffle", rec.ShuffleBet(), 1,
                           kMaxBetUnits / std::max<int>(rec.ShuffleHands(), 1));
    }
    for (int i = 0; i < 8; ++i)
        if (!In(rec.LastHandTable(i), R::kCountAsWon, R::kLastHandStatus))
            return Outside("entry " + std::to_string(i + 1) + " of the last-hand table", rec.LastHandTable(i),
                           R::kCountAsWon, R::kLastHandStatus);
    // The offset's range lies one above that of the levels at both ends: -49 to 51.
    if (!In(rec.CountOffset(), kLowestLevel + 1, kHighestLevel + 1))
        return Outside("the count offset", rec.CountOffset(), kLowestLevel + 1, kHighestLevel + 1);
    if (!In(rec.LevelBase(), kLowestLevel, kHighestLevel))
        return Outside("the lowest count level", rec.LevelBase(), kLowestLevel, kHighestLevel);
    if (!In(rec.EndLevel(), kLowestLevel, kHighestLevel))
        return Outside("the highest count level", rec.EndLevel(), kLowestLevel, kHighestLevel);
    if (!In(rec.MultiHandIncrement(), -5, 5))
        return Outside("the multi-hand bet increment", rec.MultiHandIncrement(), -5, 5);
    if (!In(rec.MultiDepth(), -1, 0))
        return Outside("the multi-betting setting", rec.MultiDepth(), -1, 0);
    // With multi-betting off the slots are skipped, so a single strategy may leave its first
    // component at 0.
    if (rec.MultiDepth() != 0) {
        if (!In(rec.ComponentSwitchKind(), 0, 1))
            return Outside("the switch of the components", rec.ComponentSwitchKind(), 0, 1);
        for (int k = 0; k < kComponents; ++k) {
            const std::string slot = "component " + std::to_string(k + 1);
            // The first slot must name a strategy; the other five may hold 0, which means an empty
            // slot.
            if (!In(rec.ComponentNo(k), k == 0 ? 1 : 0, INT16_MAX))
                return Outside("the strategy number of " + slot, rec.ComponentNo(k), k == 0 ? 1 : 0, INT16_MAX);
            // This admits 501 to 9998 as well; CheckBetStrategy narrows it afterwards.
            if (!In(rec.ComponentStartCard(k), 0, kLastStartCard))
                return Outside("the start card of " + slot, rec.ComponentStartCard(k), 0, kLastStartCard);
            // A 32-bit bankroll cannot exceed the upper limit given in the message, so the sign is
            // the whole test.
            if (rec.ComponentBankroll(k) < 0)
                return Outside("the start bankroll of " + slot, rec.ComponentBankroll(k), 0, INT32_MAX);
        }
    }
    // The row is the size of the last bet in units, so row 0 belongs to no bet and is left out.
    for (int row = 1; row < R::kRows; ++row)
        for (int c = 0; c < R::kColumns; ++c) {
            // The won cell is tested first, so when both cells at one place are bad the message
            // shows the won table's value.
            const bool won = !BetCodeSound(rec.WonTable(row, c));
            if (won || !BetCodeSound(rec.LostTable(row, c)))
                return std::string(won ? "the won" : "the lost") + " table holds " +
                       std::to_string(won ? rec.WonTable(row, c) : rec.LostTable(row, c)) + " after a bet of " +
                       std::to_string(row) + " units, which is no bet";
        }
    return {};
}

std::string FileName(int n) { return "sambet" + std::to_string(n) + ".zr"; }

// The file of strategy n holds one whole record, read into `rec` and upgraded.
Status ReadWholeBetStrategy(const fs::path& folder, int n, BetStrategyRecord& rec)
{
    // Emptied first, so a refusal before the read leaves zeros and not the strategy the caller had
    // in it.
    rec.clear();
    const fs::path file = BetStrategyPath(folder, n);
    const std::string name = file.filename().string();
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // A status query that fails outright yields a status that does not count as existing, so it is
    // reported as not found too.
    if (!fs::exists(status))
        return Status::Error("File not found: " + FileName(n));
    // Stops a folder of that name before its size is asked for.
    if (!fs::is_regular_file(status))
        return Status::Error(name + " is not a betting strategy file.");
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return Status::Error(name + " cannot be read: " + ec.message());
    // Zero is a multiple of the record length, so the next test would let an empty file through.
    if (size == 0)
        return Status::Error("The betting strategy file " + name + " is empty.");
    // A file of several whole records passes, and the first of them is the one read.
    if (size % BetStrategyRecord::kLength != 0)
        return Status::Error("The betting strategy file " + name + " is damaged: it holds " + std::to_string(size) +
                             " bytes, not a whole record of " + std::to_string(BetStrategyRecord::kLength) + " bytes.");
    if (Status s = ReadRecord(file, 1, rec); !s)
        return s;
    // Callers get the current layout in memory whatever the file holds; the file itself is not
    // rewritten.
    InitBetRamps(rec);
    rec.BlankNameControls();
    return Status::Ok();
}

} // namespace

const FieldTable& BetStrategyFields()
{
    // Built once, at the first call, and shared after that, so references to the table and its
    // fields stay valid. Its limits look at one value at a time; rules that depend on another
    // setting are in SettingsProblem.
    static const FieldTable table = [] {
        FieldTable t;
        t.push_back({.name = "the short name", .type = FieldType::Text, .offset = R::kShortName,
                     .width = R::kShortNameWidth});
        t.push_back({.name = "the strategy's name", .type = FieldType::Text, .offset = R::kStratName,
                     .width = R::kStratNameWidth});
        // Gap rows take their start from the end of the field before them, here the name's offset
        // plus its width, so a changed width moves the gap too.
        t.push_back(fieldrows::Reserved(R::kStratName + R::kStratNameWidth, 1, "reserved"));
        // Records of the older form hold 0 in the shuffle bet, its hands and the most hands of a round.
        t.push_back(fieldrows::Range("the units per hand after a shuffle", FieldType::I16, R::kShuffleBet, 0,
                                     kMaxBetUnits));
        t.push_back(fieldrows::Range("the hands after a shuffle", FieldType::I16, R::kShuffleHands, 0,
                                     kMaxBetHands));
        t.push_back(fieldrows::Range("the most hands of a round", FieldType::I16, R::kMaxHands, 0, kMaxBetHands));
        t.push_back(fieldrows::Range("the Start Play setting", FieldType::I16, R::kStartPlayMode, 0, 4));
        t.push_back(fieldrows::Range("the Start Play value", FieldType::I16, R::kStartPlayValue, -40, 100));
        t.push_back(fieldrows::Range("the Stop Play setting", FieldType::I16, R::kStopPlayMode, 0, 4));
        t.push_back(fieldrows::Range("the Stop Play value", FieldType::I16, R::kStopPlayValue, -40, 100));
        t.push_back(fieldrows::Reserved(R::kStopPlayValue + 2, 2, "reserved"));
        static const char* const kActivities[4] = {"Split", "Double", "Surrender", "Tie"};
        // The eight elements are four pairs: i / 2 picks the activity and i % 2 the side of the
        // pivot, so i = 5 is Surrender with the count at or above it.
        t.push_back(fieldrows::Range("the last-hand table", FieldType::I16, R::kLastHandTable, R::kCountAsWon,
                                     R::kLastHandStatus, 8, [](size_t i) {
                              return std::string(kActivities[i / 2]) + (i % 2 == 0 ? ", Count <Pivot" : ", Count =>Pivot");
                          }));
        // The eight 16-bit elements fill 16 bytes, and the next 8 bytes are four more of the same
        // size.
        t.push_back(fieldrows::Reserved(R::kLastHandTable + 16, 8, "last-hand table, elements 9 to 12"));
        t.push_back(fieldrows::Reserved(R::kLastHandTable + 24, R::kOldWonTable - (R::kLastHandTable + 24),
                                        "reserved"));
        // Read by the upgrade only, which the check runs first.
        t.push_back(fieldrows::Reserved(R::kOldWonTable, R::kOldLostTable - R::kOldWonTable,
                                        "the won table of the older layout"));
        t.push_back(fieldrows::Reserved(R::kOldLostTable, R::kLevelBase - R::kOldLostTable,
                                        "the lost table of the older layout"));
        t.push_back(fieldrows::Range("the lowest count level", FieldType::I16, R::kLevelBase, kLowestLevel,
                                     kHighestLevel));
        t.push_back(fieldrows::Range("the highest count level", FieldType::I16, R::kEndLevel, kLowestLevel,
                                     kHighestLevel));
        t.push_back(fieldrows::Reserved(R::kEndLevel + 2, 2, "reserved"));
        // Messages number the columns from 1, while CountColumn numbers them from 0.
        auto column = [](size_t c) { return "count column " + std::to_string(c + 1); };
        t.push_back(fieldrows::Range("the hands of the Basic ramp", FieldType::I16, R::kBasicHands, 0,
                                     kMaxBetHands, R::kColumns, column));
        t.push_back(fieldrows::Reserved(R::kBasicHands + 2 * R::kColumns, 2, "Basic ramp hands, element 23"));
        t.push_back(fieldrows::Range("the units of the Basic ramp", FieldType::I16, R::kBasicUnits, 0,
                                     kMaxBetUnits, R::kColumns, column));
        t.push_back(fieldrows::Reserved(R::kBasicUnits + 2 * R::kColumns, 2, "Basic ramp units, element 23"));
        t.push_back(Flag("the \"No increase after a loss\" setting", R::kNoIncreaseAfterLoss));
        t.push_back(Flag("the \"No decrease after a win\" setting", R::kNoDecreaseAfterWin));
        t.push_back(fieldrows::Reserved(R::kNoDecreaseAfterWin + 2, 2, "reserved"));
        t.push_back(Flag("the \"Same bet after a push\" setting", R::kSameBetAfterPush));
        t.push_back(Flag("the \"No large increases\" setting", R::kNoLargeIncreases));
        t.push_back(Flag("the \"No large decreases\" setting", R::kNoLargeDecreases));
        t.push_back(Flag("the \"Reset after shuffle\" setting", R::kResetAfterShuffle));
        t.push_back(fieldrows::Reserved(R::kResetAfterShuffle + 2, 2, "reserved"));
        t.push_back(Flag("the Basic/Advanced setting", R::kIsBasic));
        t.push_back(Flag("the \"Running Count\" setting", R::kRunningCount));
        t.push_back(Flag("the multi-betting setting", R::kMultiDepth));
        t.push_back(fieldrows::Range("the components' strategy number", FieldType::I16, R::kComponentNo, 0,
                                     INT16_MAX, kComponents, Slot));
        t.push_back(fieldrows::Reserved(R::kComponentNo + 2 * kComponents, 4, "components 7 and 8"));
        t.push_back(fieldrows::Range("the components' start card", FieldType::I16, R::kComponentStartCard, 0,
                                     kLastStartCard, kComponents, Slot));
        t.push_back(fieldrows::Reserved(R::kComponentStartCard + 2 * kComponents, 4, "start cards 7 and 8"));
        t.push_back(Flag("the \"Enter shoe multiple times\" setting", R::kEnterShoeMultipleTimes));
        t.push_back(fieldrows::Range("the count offset", FieldType::I16, R::kCountOffset, kLowestLevel + 1,
                                     kHighestLevel + 1));
        t.push_back(fieldrows::Range("the multi-hand bet increment", FieldType::I16, R::kMultiHandIncrement, -5,
                                     5));
        t.push_back(fieldrows::Range("the switch of the components", FieldType::I16, R::kComponentSwitchKind, 0,
                                     1));
        t.push_back({.name = "the components' start bankroll", .type = FieldType::I32, .offset = R::kComponentBankroll,
                     .count = kComponents, .lo = 0, .hi = INT32_MAX, .element = Slot});
        // Bankrolls take 4 bytes each, so the six in use fill 24 bytes and the two spare ones the
        // 8 after them.
        t.push_back(fieldrows::Reserved(R::kComponentBankroll + 4 * kComponents, 8, "start bankrolls 7 and 8"));
        t.push_back(Flag("the \"Force Shuffle on exit\" setting", R::kForceShuffleOnExit));
        t.push_back(fieldrows::Reserved(R::kForceShuffleOnExit + 2, R::kWonTable - (R::kForceShuffleOnExit + 2),
                                        "reserved"));
        // With 201 rows of 22 columns this gives 4,400 cells behind a row 0 of 44 bytes. Skipping
        // that row is what makes TableCell's element 0 the bet of one unit.
        const size_t cells = (R::kRows - 1) * R::kColumns, row = 2 * R::kColumns;
        t.push_back(fieldrows::Reserved(R::kWonTable, row, "the won table's row 0"));
        // The range alone would pass 1150, two hands of 150 units; SettingsProblem refuses it,
        // because 300 units are over the limit for a round.
        t.push_back(fieldrows::Range("the won table", FieldType::I16, R::kWonTable + row, 0, kHighestCode, cells,
                                     TableCell));
        t.push_back(fieldrows::Reserved(R::kLostTable, row, "the lost table's row 0"));
        t.push_back(fieldrows::Range("the lost table", FieldType::I16, R::kLostTable + row, 0, kHighestCode,
                                     cells, TableCell));
        t.push_back(Flag("the tables' layout flag", R::kTablesConverted));
        t.push_back(fieldrows::Reserved(R::kTablesConverted + 2, R::kLength - (R::kTablesConverted + 2),
                                        "reserved text"));
        return t;
    }();
    return table;
}

// An empty cell, 0, is accepted, so a true result does not mean that there is a bet.
bool BetCodeAccepted(int code) { return BetCodeSound(code); }

Status CheckBetStrategy(const BetStrategyRecord& original)
{
    // The copy takes the upgrade, so the caller's record keeps its layout and its flag.
    BetStrategyRecord rec = original;
    InitBetRamps(rec);
    auto no = [](const std::string& why) { return why.empty() ? Status::Ok() : Status::Error(why); };
    // Goes before the table so that a bad setting is reported in the betting window's words. The
    // table then covers what was skipped, such as the component slots while multi-betting is off.
    if (std::string why = SettingsProblem(rec); !why.empty())
        return no(why);
    if (std::string why = FieldTableProblem(BetStrategyFields(), rec.raw()); !why.empty())
        return no(why);
    // Runs with multi-betting off too. A card such as 600 is inside the table's range but is
    // neither a spinner value nor the closing 9999, so it is refused here.
    for (size_t k = 0; k < kComponents; ++k) {
        const int card = rec.ComponentStartCard(static_cast<int>(k));
        if (card > kLastSpinnerCard && card != kLastStartCard)
            return no(Refused(R::kComponentStartCard, k, card, "a card from 0 to 500, or 9999 after the last component"));
    }
    return Status::Ok();
}

Status ReadBetStrategy(const fs::path& folder, int n, BetStrategyRecord& rec)
{
    // The file tests give their own complete messages, so these pass on without the wording for
    // damaged contents.
    if (Status s = ReadWholeBetStrategy(folder, n, rec); !s)
        return s;
    if (Status s = CheckBetStrategy(rec); !s) {
        // Emptied so that a caller who overlooks the status does not work with refused values.
        rec.clear();
        return Status::Error("The betting strategy file " + FileName(n) + " is damaged: " + s.message() + ".");
    }
    return Status::Ok();
}

Status CheckBetStrategyFile(const fs::path& folder, int n)
{
    BetStrategyRecord rec;
    if (Status s = ReadBetStrategy(folder, n, rec); !s)
        return s;
    // Strategy numbers left in the slots are not followed while multi-betting is off.
    if (rec.MultiDepth() == 0)
        return Status::Ok();
    // The components the simulation reads: the first always, the others when their slot holds one.
    for (int k = 0; k < kComponents; ++k) {
        const int c = rec.ComponentNo(k);
        // The first slot cannot be 0 here, since the read above refuses that when multi-betting is
        // on.
        if (c == 0)
            continue;
        BetStrategyRecord part;
        // The check goes one level deep: ReadBetStrategy does not follow a component's own
        // components, so strategies that name each other cannot loop. It hands back a damaged
        // record emptied, which is why the name for the refusal needs a second read.
        if (Status s = ReadBetStrategy(folder, c, part); !s) {
            (void)ReadRecord(BetStrategyPath(folder, c), 1, part); // what is left of a damaged file
            return ComponentRefusal(k, "betting strategy", c, part.text(R::kStratName, R::kStratNameWidth), s);
        }
    }
    return Status::Ok();
}

Status WriteBetStrategy(const fs::path& folder, int n, const BetStrategyRecord& rec)
{
    // Numbers from kFirstBuiltIn on are answered with Ok and nothing is written, so Ok does not
    // prove that a file changed.
    if (n >= BetStrategyRecord::kFirstBuiltIn)
        return Status::Ok();
    // The record is stored as given; CheckBetStrategy is not run here.
    return WriteRecord(BetStrategyPath(folder, n), 1, rec);
}

} // namespace kel
