/*
 * Names, reads, writes and validates the fixed-length strategy records kept in RUZ and USC .dat
 * files. Static field tables give offsets, types and ranges; the Check functions run a record
 * through them and add the rules a plain range cannot express. File checks work inwards: existence
 * and length, record 1, then record 2 when record 1's extra-columns flag asks for it.
 * CheckPlayingStrategy goes on to the component files of a multi-depth strategy. LoadStrategy
 * fills the caller's records only once the file check has passed, and StrategyLookup then picks
 * the record that holds a column.
 */
#include "records/strategyfile.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <span>

#include "base/datafolder.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/fieldrows.h"
#include "records/inference.h"

namespace kel {

// Numbers 8 to 17 are stored under 100 to 109, so 8 gives "100" and 17 gives "109", while 7 and 18
// keep their own number.
std::string StrategyFileNumber(int16_t n)
{
    return std::to_string(n >= 8 && n <= 17 ? n + 92 : n);
}

fs::path StrategyPath(const fs::path& folder, int16_t n)
{
    return ResolveInFolder(folder, "RUZ" + StrategyFileNumber(n) + ".dat");
}

// Takes record 1 only and tests no ranges; a caller that needs the extra columns or a validated
// strategy uses LoadStrategy.
Status ReadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy)
{
    strategy.clear();
    if (Status s = ReadRecord(ResolveInFolder(folder, "RUZ" + std::to_string(n) + ".dat"), 1, strategy); !s)
        return s;
    strategy.BlankNameControls();
    return Status::Ok();
}

// Writes the records as given, without running the Check functions. Record 2 follows only if
// record 1 went through and its extra-columns flag is set; otherwise multiParam is ignored.
Status WriteStrategy(const fs::path& folder, int16_t n, const StrategyRecord& strategy,
                     const MultiParamRecord& multiParam)
{
    const fs::path file = StrategyPath(folder, n);
    if (Status s = WriteRecord(file, 1, strategy); !s)
        return s;
    if (strategy.HasRecord2() != 0)
        return WriteRecord(file, 2, multiParam);
    return Status::Ok();
}

namespace {

// A file of whole records, at least `least` of them; the message names the file and what it holds.
Status CheckWholeRecords(const fs::path& file, size_t length, uintmax_t least, const std::string& what)
{
    // Only the file name goes into the messages, so the folder is not shown to the user.
    const std::string name = file.filename().string();
    std::error_code ec;
    // With an error code the call does not throw. A status that cannot be determined also fails
    // exists(), so it is reported as "File not found".
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status))
        return Status::Error("File not found: " + name);
    if (!fs::is_regular_file(status))
        return Status::Error(name + " is not a " + what + " file.");
    const uintmax_t size = fs::file_size(file, ec);
    if (ec)
        return Status::Error(name + " cannot be read: " + ec.message());
    // An empty file would fail the length test below too; it is caught here to get a plainer
    // message.
    if (size == 0)
        return Status::Error("The " + what + " file " + name + " is empty.");
    // Both tests are needed. With least = 2, a file of exactly one record passes the remainder
    // test and is stopped by the minimum, while one and a half records fail the remainder. Further
    // whole records beyond the minimum are accepted. `length` must not be zero.
    if (size % length != 0 || size < least * length)
        return Status::Error("The " + what + " file " + name + " is damaged: it holds " + std::to_string(size) +
                             " bytes, not " + (least > 1 ? "two whole records" : "a whole record") + " of " +
                             std::to_string(length) + " bytes.");
    return Status::Ok();
}

} // namespace

namespace {

// In the start-card list this value marks the end: the components from there on are not played
// when the switch mode is 0.
constexpr int kUnusedStartCard = 9999;
// The bankroll list's counterpart of kUnusedStartCard, read when the switch mode is 1. It needs 32
// bits, so the bankrolls are I32 fields.
constexpr int32_t kNoThreshold = 999999999;
constexpr int kDepthComponents = 6;
// A point value of 10000 is the older code of a card that counts +1 when red and 0 when black;
// the loader reads it as half a point.
constexpr int16_t kOlderHalfPoint = 10000;
constexpr int kPointLimit = 670; // the editor keeps point values within -67 and 67, in tenths
constexpr int kLastStartCard = 500; // the multi-strategy window's start-card spinner

const char* const kRuleSets[8] = {"base rules", "multiple deck", "dealer hits soft 17",
                                  "multiple deck and soft 17", "double after split",
                                  "double after split and multiple deck", "no hole card", "rule set 8"};
const char* const kTables[7] = {"pair splitting", "hard hit/stand", "soft double down", "hard double down",
                                "soft hit/stand", "surrender", "table 7"};
// The order differs from kTables: splitting comes first there and fifth here, so an index into one
// list must not be used with the other.
const char* const kMapKinds[7] = {"hard hit/stand", "soft hit/stand", "hard double down", "soft double down",
                                  "split", "surrender", "seventh entry"};
const char* const kUpCards[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "ace", "column 11", "", ""};
const char* const kCDKinds[4] = {"hard hit/stand", "hard double down", "surrender", "insurance"};

std::string RankName(size_t r) // r = 1 (ace) .. 10 (tens)
{
    return r == 1 ? std::string("card A") : "card " + std::to_string(r);
}

// `d` counts from zero: 0 gives "1 deck" and 7 gives "8 decks".
std::string Decks(size_t d) { return std::to_string(d + 1) + (d == 0 ? " deck" : " decks"); }

// A cell of the index tables, element (v, j, k, t) at v + 8 j + 56 k + 616 t; `firstColumn` is 0
// in record 1 and 10 in record 2.
std::string IndexCellName(size_t i, size_t firstColumn)
{
    // Undoes the layout one dimension at a time. For i = 2642 in record 1: v = 2, j = 330 % 7 = 1,
    // k = 47 % 11 = 3, t = 4, which reads "hard hit/stand of the dealer hits soft 17, row 4,
    // dealer 6". In record 2 the same cell has t = 14 and is called "column 15".
    const size_t v = i % 8, j = i / 8 % 7, k = i / 56 % 11, t = i / 616 + firstColumn;
    std::string column = t <= 9 ? std::string("dealer ") + kUpCards[t] : "column " + std::to_string(t + 1);
    return std::string(kTables[j]) + " of the " + kRuleSets[v] + ", row " + std::to_string(k + 1) + ", " + column;
}

std::string Numbered(const char* what, size_t i) { return what + std::to_string(i + 1); }

// A field's element out of range, worded as FieldTableProblem words it.
std::string OutOfRange(const FileField& f, size_t i, long long v, const std::string& range)
{
    return f.ElementName(i) + " is " + std::to_string(v) + "; it must be " + range;
}

// Finds a row by its byte offset, so rows can be added or moved without upsetting the callers. An
// offset without a row yields the first row, so pass one the table holds; the table must not be
// empty. The reference lives as long as the table.
const FileField& FieldAt(const FieldTable& t, size_t offset)
{
    for (const FileField& f : t)
        if (f.offset == offset)
            return f;
    return t.front();
}

// The codes of the index tables outside the ranges the table can say.
std::string IndexCodesProblem(const FieldTable& t, size_t offset, std::span<const uint8_t> rec)
{
    // A second pass over cells whose row gives only one span, -32222 to 32000. That span would let
    // 500 through, which is no valid code. The first bad cell ends the search, and an empty string
    // means none was found.
    const FileField& f = FieldAt(t, offset);
    for (size_t i = 0; i < f.count; ++i) {
        const auto c = static_cast<int16_t>(ReadFieldValue(rec, f, i));
        if (!IndexCodeAccepted(c))
            return OutOfRange(f, i, c,
                              "an index from -300 to 300, a reversed index, 9999, -9999, 32000, -32000, -32222 "
                              "(no change) or a special code from 1000 to 1199");
    }
    return {};
}

// Bridges the two conventions used here: the table checks return a text, empty when all is well,
// and the callers want a Status.
Status Damaged(const std::string& why)
{
    return why.empty() ? Status::Ok() : Status::Error(why);
}

Status Outside(const std::string& what, long long v, long long lo, long long hi)
{
    return Status::Error(what + " is " + std::to_string(v) + "; it must lie between " + std::to_string(lo) + " and " +
                         std::to_string(hi));
}

// Both -1 and 1 count as set, so code that reads a flag compares it with 0 and not with 1.
bool IsFlag(int v) { return v == 0 || v == -1 || v == 1; }

Status NotAFlag(const std::string& what, int v)
{
    return Status::Error(what + " is " + std::to_string(v) + "; it must be 0, -1 or 1");
}

// The settings the loader and the engines act on, named as the strategy windows' users know them
// (refusals say so, and users and tests know these words); the field table holds the same ranges.
Status SettingsProblem(const StrategyRecord& rec)
{
    static const char* const kSetFlags[4] = {"the double-after-split table-set flag", "the multiple-deck table-set flag",
                                             "the soft-17 table-set flag", "the no-hole-card table-set flag"};
    // These tests run before the field table in CheckStrategy, so for a setting both of them
    // cover, the wording here is the one the user sees.
    for (int i = 0; i < 4; ++i)
        if (!IsFlag(rec.TableSetFlags(i)))
            return NotAFlag(kSetFlags[i], rec.TableSetFlags(i));
    if (rec.TrueCountDivisor() < 0 || rec.TrueCountDivisor() > 3)
        return Outside("the true-count divisor", rec.TrueCountDivisor(), 0, 3);
    if (rec.DeckSplit() < 0 || rec.DeckSplit() > 1)
        return Outside("the deck split of the table sets", rec.DeckSplit(), 0, 1);
    if (!IsFlag(rec.RedBlack()))
        return NotAFlag("the red/black flag", rec.RedBlack());
    if (!IsFlag(rec.HalfPoints()))
        return NotAFlag("the half-point flag", rec.HalfPoints());
    if (!IsFlag(rec.MultiDepth()))
        return NotAFlag("the multi-depth flag", rec.MultiDepth());
    if (!IsFlag(rec.HasRecord2()))
        return NotAFlag("the extra-columns flag", rec.HasRecord2());
    // Each kind has room for 100 entries, stored at kind + 4 * entry. A count of 101 would take in
    // entry 100 (from zero), and kind 0 would then land on element 400, past the 400 of its block.
    for (int k = 0; k < 4; ++k)
        if (rec.CDCount(k) < 0 || rec.CDCount(k) > 100)
            return Outside("the number of composition-dependent entries of kind " + std::to_string(k + 1),
                           rec.CDCount(k), 0, 100);
    // The mode matters only to a strategy that has components, hence the test of the flag first.
    if (rec.MultiDepth() != 0 && (rec.DepthSwitchMode() < 0 || rec.DepthSwitchMode() > 2))
        return Outside("the switch of the multi-depth components", rec.DepthSwitchMode(), 0, 2);
    return Status::Ok();
}

} // namespace

// The accepted codes form separate islands, so the edges matter: 300 passes and 301 does not, 1199
// passes and 1200 does not, 31001 passes and 31000 does not. The single codes 10012, 10014 and
// 10017 are ones ClampIndexCode turns into 32000 or -32000.
bool IndexCodeAccepted(int16_t code)
{
    const int c = code;
    return (c >= -300 && c <= 300) || c == 32000 || c == -32000 || c == 9999 || c == -9999 || c == -32222 ||
           (c >= 1000 && c <= 1199) || c == 10012 || c == 10014 || c == 10017 || (c >= 31001 && c <= 31999) ||
           (c >= -31999 && c <= -31001);
}

const FieldTable& StrategyFields()
{
    using R = StrategyRecord;
    // Built once, on the first call, and shared from then on. The element-name functions run long
    // after the builder has returned, so they may use only static arrays or values captured by
    // copy.
    static const FieldTable table = [] {
        FieldTable t;
        t.push_back({.name = "the strategy's name", .type = FieldType::Text, .offset = R::kName, .width = R::kNameWidth});
        // 8 * 7 * 11 * 11 = 6776 cells, whose names run up to column 11. The span is only the
        // outer limit; IndexCodesProblem refuses the gaps inside it.
        t.push_back(fieldrows::Range("the index tables", FieldType::I16, R::kIndexTables, -32222, 32000,
                                     8 * 7 * 11 * 11, [](size_t i) { return IndexCellName(i, 0); }));
        t.push_back(fieldrows::Reserved(R::kPointValues, 2, "point values, element 0"));
        // Element 0 is reserved, so the row starts two bytes on and its element i belongs to rank
        // i + 1: element 0 is the ace and element 9 the tens.
        t.push_back(fieldrows::Range("the card point value (in tenths)", FieldType::I16, R::kPointValues + 2,
                                     -kPointLimit, kPointLimit, 10, [](size_t i) { return RankName(i + 1); }));
        // 9999 never, -9999 the red seven rule, 9998 the hands table; any other value means the
        // decks table (the windows write 0 and keep a stored one).
        t.push_back(fieldrows::AnyI16("the insurance rule", R::kInsuranceRule));
        t.push_back(fieldrows::Reserved(R::kInsuranceRule + 2, 2, "reserved"));
        // Each kind takes 16 bytes, eight two-byte entries. Seven are checked and the eighth, at
        // byte 14, is reserved.
        for (size_t k = 0; k < 7; ++k) {
            t.push_back(fieldrows::Range(std::string("the table-set map of the ") + kMapKinds[k] + " tables",
                                         FieldType::I16, R::kTableSetMap + 16 * k, 0, 4, 7,
                                         [](size_t v) { return std::string(kRuleSets[v]); }));
            t.push_back(fieldrows::Reserved(R::kTableSetMap + 16 * k + 14, 2, "the table-set map, rule set 8"));
        }
        static const char* const kFlags[4] = {"double after split", "multiple deck", "dealer hits soft 17",
                                              "no hole card"};
        t.push_back(fieldrows::Range("the table-set flag", FieldType::I16, R::kTableSetFlags, -1, 1, 4,
                                     [](size_t i) { return std::string(kFlags[i]); }));
        t.push_back(fieldrows::Reserved(R::kTableSetFlags + 8, 2, "table-set flag 5"));
        t.push_back(fieldrows::Range("the true-count divisor", FieldType::I16, R::kTrueCountDivisor, 0, 3));
        t.push_back(fieldrows::Range("the deck split of the table sets", FieldType::I16, R::kDeckSplit, 0, 1));
        t.push_back(fieldrows::Reserved(R::kDeckSplit + 2, 4, "reserved"));
        t.push_back(fieldrows::AnyI16("the starting count for one deck", R::kStartCount));
        t.push_back(fieldrows::AnyI16("the insurance index (in tenths)", R::kInsuranceDecks, 8, Decks));
        t.push_back(fieldrows::AnyI16("the starting count's step per deck", R::kStartCountStep));
        t.push_back(fieldrows::Reserved(R::kStartCountStep + 2, 2, "reserved"));
        // The ten entries run from "hand below 13" at 0 through "hand 13" at 1 and "hand 20" at 8
        // to "blackjack" at 9.
        t.push_back(fieldrows::AnyI16("the insurance index by hand (in tenths)", R::kInsuranceHands, 10, [](size_t h) {
            return h == 0 ? std::string("hand below 13") : h == 9 ? std::string("blackjack") : "hand " + std::to_string(h + 12);
        }));
        t.push_back(fieldrows::Reserved(R::kBlackPointValues, 2, "black point values, element 0"));
        t.push_back(fieldrows::Range("the black cards' point value (in tenths)", FieldType::I16,
                                     R::kBlackPointValues + 2, -kPointLimit, kPointLimit, 10,
                                     [](size_t i) { return RankName(i + 1); }));
        t.push_back(fieldrows::AnyI16("the starting count", R::kStartCounts, 8, Decks));
        t.push_back(fieldrows::Range("the starting counts' flag", FieldType::I16, R::kStartCountsSet, -1, 1));
        t.push_back(fieldrows::Range("the red/black flag", FieldType::I16, R::kRedBlack, -1, 1));
        t.push_back(fieldrows::Range("the half-point flag", FieldType::I16, R::kHalfPoints, -1, 1));
        // The span still includes the numbers 20000 to 30111, which CheckStrategy refuses
        // afterwards.
        t.push_back(fieldrows::Range("the multi-depth components' strategy number", FieldType::I16,
                                     R::kDepthStrategies, 0, 30114, kDepthComponents,
                                     [](size_t k) { return Numbered("component ", k); }));
        t.push_back(fieldrows::Reserved(R::kDepthStrategies + 12, 4, "multi-depth components 7 and 8"));
        // Here too the span is wider than the rule: CheckStrategy refuses the cards from 501 to
        // 9998.
        t.push_back(fieldrows::Range("the multi-depth components' start card", FieldType::I16,
                                     R::kDepthStartCards, 0, kUnusedStartCard, kDepthComponents,
                                     [](size_t k) { return Numbered("component ", k); }));
        t.push_back(fieldrows::Reserved(R::kDepthStartCards + 12, 4, "start cards 7 and 8"));
        t.push_back(fieldrows::Range("the multi-depth flag", FieldType::I16, R::kMultiDepth, -1, 1));
        t.push_back(fieldrows::Range("the multi-parameter flag", FieldType::I16, R::kMultiParameter, -1, 1));
        t.push_back(fieldrows::Range("the side-count flag", FieldType::I16, R::kSideCountCards, -1, 1, 10,
                                     [](size_t i) { return RankName(i + 1); }));
        t.push_back(fieldrows::Reserved(R::kSideCountCards + 20, 2, "side-count flag 11"));
        // Five groups of eight deck counts: element 17 is group 17 / 8 = 2 and deck 17 % 8 = 1, so
        // "group III, 2 decks".
        t.push_back(fieldrows::AnyI16("the group index", R::kGroupIndexes, 40, [](size_t i) {
            static const char* const kGroups[5] = {"I", "II", "III", "IV", "V"};
            return std::string("group ") + kGroups[i / 8] + ", " + Decks(i % 8);
        }));
        t.push_back(fieldrows::Range("the switch of the multi-depth components", FieldType::I16,
                                     R::kDepthSwitchMode, 0, 2));
        // Six four-byte values fill 24 bytes, which is why the reserved row for the last two
        // starts at +24 and is 8 long.
        t.push_back({.name = "the multi-depth components' start bankroll", .type = FieldType::I32,
                     .offset = R::kDepthBankrolls, .count = kDepthComponents, .lo = 0, .hi = kNoThreshold,
                     .element = [](size_t k) { return Numbered("component ", k); }});
        t.push_back(fieldrows::Reserved(R::kDepthBankrolls + 24, 8, "start bankrolls 7 and 8"));
        // Composition-dependent indexes, element (kind, entry) at kind + 4 entry, a player card's
        // (kind, entry, card) at kind + 4 entry + 400 card.
        auto entry = [](size_t i) {
            // Element 205 is kind 1, entry 51 from zero, so "hard double down, entry 52". The %
            // 100 lets the player-card row use the same function: its element 605 is the same
            // entry with card 605 / 400 + 1 = 2.
            return std::string(kCDKinds[i % 4]) + ", entry " + std::to_string(i / 4 % 100 + 1);
        };
        t.push_back({.name = "the dealer card of the composition-dependent indexes", .type = FieldType::C1,
                     .offset = R::kCDUpCard, .count = 400, .lo = 0, .hi = 10, .element = entry});
        // `entry` is a local of the builder while the table outlives it, so it is captured by
        // copy; a reference would dangle.
        t.push_back({.name = "a player card of the composition-dependent indexes", .type = FieldType::C1,
                     .offset = R::kCDCards, .count = 1200, .lo = 0, .hi = 10,
                     .element = [entry](size_t i) { return entry(i) + ", card " + std::to_string(i / 400 + 1); }});
        // The offset of 100 lets a single byte hold negative indexes: 0 to 199 stands for -100 to
        // 99.
        t.push_back({.name = "the index (plus 100) of the composition-dependent indexes", .type = FieldType::C1,
                     .offset = R::kCDIndex, .count = 400, .lo = 0, .hi = 199, .element = entry});
        t.push_back(fieldrows::Range("the number of composition-dependent indexes", FieldType::I16, R::kCDCount,
                                     0, 100, 4, [](size_t k) { return std::string(kCDKinds[k]); }));
        t.push_back(fieldrows::Reserved(R::kCDCount + 8, 2, "reserved"));
        t.push_back(fieldrows::Range("the extra-columns flag", FieldType::I16, R::kHasRecord2, -1, 1));
        t.push_back(fieldrows::Reserved(R::kEngineFlag, 2, "the engines' flag"));
        t.push_back(fieldrows::Reserved(R::kEngineFlag + 2, 2, "reserved"));
        // The last row takes whatever is left up to kLength, so its size follows the record's
        // length.
        t.push_back(fieldrows::Reserved(R::kEngineFlag + 4, R::kLength - (R::kEngineFlag + 4), "reserved text"));
        return t;
    }();
    return table;
}

const FieldTable& MultiParamFields()
{
    // 8 * 7 * 11 * 13 = 8008 two-byte cells take 16016 bytes, which is where the reserved text
    // begins. Passing 10 as first column makes the names run from "column 11" to "column 23".
    static const FieldTable table = {
        fieldrows::Range("the index tables", FieldType::I16, MultiParamRecord::kIndexTables2, -32222, 32000,
                         8 * 7 * 11 * 13, [](size_t i) { return IndexCellName(i, 10); }),
        fieldrows::Reserved(16016, MultiParamRecord::kLength - 16016, "reserved text"),
    };
    return table;
}

const FieldTable& InferenceFields()
{
    using R = InferenceRecord;
    static const FieldTable table = [] {
        static const char* const kColumns[7] = {"Pat Hand", "Three", "second Three", "Four", "second Four",
                                                "More", "second More"};
        static const char* const kCards[10] = {"ace", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        FieldTable t;
        // Ten up cards by seven columns: element 16 is up card 16 / 7 = 2 and column 16 % 7 = 2,
        // so "up card 3, second Three".
        t.push_back(fieldrows::AnyI16("the Method A value", R::kInferenceTableA, 70, [](size_t e) {
            return std::string("up card ") + kCards[e / 7] + ", " + kColumns[e % 7];
        }));
        t.push_back(fieldrows::Reserved(R::kInferenceTableA + 140, 20, "Method A, elements 71 to 80"));
        // Each up card has 40 bytes, twenty two-byte elements. The first ten are the drawn cards
        // and the other ten are reserved.
        for (size_t u = 0; u < 10; ++u) {
            t.push_back(fieldrows::AnyI16(std::string("the Method B value for up card ") + kCards[u],
                                          R::kInferenceTableB + 40 * u, 10,
                                          [](size_t d) { return std::string("drawn card ") + kCards[d]; }));
            t.push_back(fieldrows::Reserved(R::kInferenceTableB + 40 * u + 20, 20, "Method B, unused elements"));
        }
        t.push_back(fieldrows::Range("the inference method", FieldType::I16, R::kInferenceMethod, 0, 2));
        t.push_back({.name = "the strategy's name", .type = FieldType::Text, .offset = R::kInferenceName,
                     .width = R::kInferenceNameWidth});
        t.push_back(fieldrows::Reserved(R::kInferenceName + R::kInferenceNameWidth,
                                        R::kLength - (R::kInferenceName + R::kInferenceNameWidth),
                                        "reserved text"));
        return t;
    }();
    return table;
}

Status CheckStrategy(const StrategyRecord& original)
{
    // Works on a copy, so the caller's record keeps its stored values. The older code 10000 lies
    // far beyond the limit of 670 and the table would refuse it; 5 tenths, the half point it
    // stands for, passes.
    StrategyRecord rec = original;
    for (int r = 1; r <= 10; ++r)
        if (rec.PointValues(r) == kOlderHalfPoint)
            rec.setPointValues(r, 5);
    if (Status s = SettingsProblem(rec); !s)
        return s;
    // The plain ranges come first; the tests after this one only have to deal with values inside
    // them.
    const FieldTable& t = StrategyFields();
    if (std::string why = FieldTableProblem(t, rec.raw()); !why.empty())
        return Damaged(why);
    if (std::string why = IndexCodesProblem(t, StrategyRecord::kIndexTables, rec.raw()); !why.empty())
        return Damaged(why);
    // Multi-depth components are user or included strategies, never another multi-depth one, and
    // start from a card the window's spinner offers (9999 closes the list).
    const FileField& numbers = FieldAt(t, StrategyRecord::kDepthStrategies);
    const FileField& cards = FieldAt(t, StrategyRecord::kDepthStartCards);
    // All six components are tested whatever the multi-depth flag says, so a strategy without
    // components needs acceptable values here as well.
    for (size_t k = 0; k < kDepthComponents; ++k) {
        const int n = rec.DepthStrategies(static_cast<int>(k));
        if (n >= 20000 && n < 30112)
            return Damaged(OutOfRange(numbers, k, n, "an included or user strategy (0 to 19999, or 30112 to 30114)"));
        const int card = rec.DepthStartCards(static_cast<int>(k));
        if (card > kLastStartCard && card != kUnusedStartCard)
            return Damaged(OutOfRange(cards, k, card, "a card from 0 to 500, or 9999 after the last component"));
    }
    return Status::Ok();
}

// Takes the same two steps as CheckStrategy, the ranges and then the gaps between the index codes.
Status CheckMultiParam(const MultiParamRecord& rec)
{
    const FieldTable& t = MultiParamFields();
    if (std::string why = FieldTableProblem(t, rec.raw()); !why.empty())
        return Damaged(why);
    return Damaged(IndexCodesProblem(t, MultiParamRecord::kIndexTables2, rec.raw()));
}

Status CheckInference(const InferenceRecord& rec)
{
    return Damaged(FieldTableProblem(InferenceFields(), rec.raw()));
}

// Checks the whole file before anyone relies on it. Messages from the length check already name
// the file and go back as they are; those about a field are wrapped by `damaged`, which adds the
// name.
Status CheckStrategyFile(const fs::path& folder, int16_t n)
{
    const fs::path file = StrategyPath(folder, n);
    if (Status s = CheckWholeRecords(file, StrategyRecord::kLength, 1, "strategy"); !s)
        return s;
    StrategyRecord rec;
    if (Status s = ReadRecord(file, 1, rec); !s)
        return s;
    auto damaged = [&](const Status& s) {
        return Status::Error("The strategy file " + file.filename().string() + " is damaged: " + s.message() + ".");
    };
    // Every field is named before anything is read from the file, the extra-columns flag among them.
    if (Status s = CheckStrategy(rec); !s)
        return damaged(s);
    // Without the flag a second record is neither required nor looked at, even if the file holds
    // one.
    if (rec.HasRecord2() == 0)
        return Status::Ok();
    // The length is tested again because only now is it known that two records are needed.
    if (Status s = CheckWholeRecords(file, StrategyRecord::kLength, 2, "strategy"); !s)
        return s;
    MultiParamRecord extra;
    if (Status s = ReadRecord(file, 2, extra); !s)
        return s;
    if (Status s = CheckMultiParam(extra); !s)
        return damaged(Status::Error("in its second record, " + s.message()));
    return Status::Ok();
}

// The three numbers 30112 to 30114 sit among the multi-depth ones but count as ordinary
// strategies, so they may also serve as components, as CheckStrategy allows.
bool IsMultiDepthStrategyNumber(int n) { return n > 20000 && (n < 30112 || n > 30114); }

// The count ends at the first closing mark: start cards 0, 104, 9999 in mode 0 give 2, and a list
// without a mark gives 6. Mode 1 does the same with the bankrolls, and any other mode gives 5
// without reading either list.
int DepthComponentsPlayed(const StrategyRecord& md)
{
    int played = kDepthComponents;
    const int mode = md.DepthSwitchMode();
    if (mode == 0 || mode == 1) {
        for (int j = 0; j < kDepthComponents; ++j)
            if (mode == 0 ? md.DepthStartCards(j) == kUnusedStartCard : md.DepthBankrolls(j) == kNoThreshold) {
                played = j;
                break;
            }
    } else {
        played = 5;
    }
    // A list closed at its very first entry would give 0; at least one component is always played.
    return std::max(played, 1);
}

// For a multi-depth strategy, recognised here by its number and not by its flag, the component
// files must hold up too.
Status CheckPlayingStrategy(const fs::path& folder, int16_t n, bool firstComponentOnly)
{
    if (Status s = CheckStrategyFile(folder, n); !s)
        return s;
    if (!IsMultiDepthStrategyNumber(n))
        return Status::Ok();
    StrategyRecord md;
    if (Status s = ReadRecord(StrategyPath(folder, n), 1, md); !s)
        return s;
    // Components that will not be played are left out, so a missing file behind the closing mark
    // does not block the strategy.
    const int played = firstComponentOnly ? 1 : DepthComponentsPlayed(md);
    for (int k = 0; k < played; ++k) {
        const int16_t c = md.DepthStrategies(k);
        // CheckStrategyFile is enough here and no recursion is needed, since CheckStrategy has
        // already refused multi-depth numbers as components.
        if (Status s = CheckStrategyFile(folder, c); !s) {
            // The result is ignored on purpose: the record is wanted only for its name, and
            // ComponentRefusal falls back to the number when that is empty or garbled.
            StrategyRecord part;
            (void)ReadRecord(StrategyPath(folder, c), 1, part); // what is left of a damaged file
            return ComponentRefusal(k, "playing strategy", c, part.text(StrategyRecord::kName, StrategyRecord::kNameWidth), s);
        }
    }
    return Status::Ok();
}

namespace {

// Whether `utf8` (a decoded text field) reads as a name someone typed or pasted: no control
// character but the blanks a pasted text brings (tab, line breaks, vertical tab, form feed), nor
// any of the codes Windows-1252 leaves undefined (they decode to C1 controls, C2 80..C2 9F in
// UTF-8). A text field of a garbled file fails this.
bool IsTypedText(std::string_view utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c < 0x20 && (c < '\t' || c > '\r')) || c == 0x7F)
            return false;
        // C2 also leads ordinary characters such as the no-break space (C2 A0), so the byte after
        // it decides. Empty text passes this function, and the caller tests for that itself.
        if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0)
            return false;
    }
    return true;
}

} // namespace

Status ComponentRefusal(int k, const std::string& kind, int number, const std::string& storedName, const Status& why)
{
    const std::string name = TrimField(ShownLine(storedName));
    // The raw text is tested, not the version prepared for display, because preparing it could
    // hide the control characters that give a garbled name away. Without a usable name, k = 1 and
    // number 42 of kind "playing strategy" read "its component 2 (playing strategy 42) cannot be
    // used".
    const std::string which = !name.empty() && IsTypedText(storedName) ? "\"" + name + "\"" : kind + " " + std::to_string(number);
    return Status::Error("its component " + std::to_string(k + 1) + " (" + which + ") cannot be used: " + why.message());
}

// The number is used as it stands, without the shift of StrategyFileNumber: 8 gives USC8.dat.
std::string InferenceFileName(int16_t n)
{
    return "USC" + std::to_string(n) + ".dat";
}

Status CheckInferenceFile(const fs::path& folder, int16_t n)
{
    const fs::path file = ResolveInFolder(folder, InferenceFileName(n));
    const char* const what = "counting-by-inference strategy";
    // The length is checked before the read, so a missing, empty or cut-off file gets its own
    // message and not one about a field.
    if (Status s = CheckWholeRecords(file, InferenceRecord::kLength, 1, what); !s)
        return s;
    InferenceRecord rec;
    if (Status s = ReadRecord(file, 1, rec); !s)
        return s;
    // Every table value is a count adjustment the engine adds as it stands, whatever its size, so
    // the window keeps a value beyond what it lets the user type; the name is text, shown with any
    // control character replaced.
    if (Status s = CheckInference(rec); !s)
        return Status::Error("The " + std::string(what) + " file " + file.filename().string() + " is damaged: " +
                             s.message() + ".");
    return Status::Ok();
}

Status LoadStrategy(const fs::path& folder, int16_t n, StrategyRecord& strategy, MultiParamRecord& multiParam)
{
    // Both records are emptied before anything can fail, so a refused file does not leave the
    // caller with the previous strategy.
    strategy.clear();
    multiParam.clear();
    if (Status s = CheckStrategyFile(folder, n); !s)
        return s;
    const fs::path file = StrategyPath(folder, n);
    if (Status s = ReadRecord(file, 1, strategy); !s)
        return s;
    // Control characters in the name are blanked only after the check, which has seen the record
    // as stored.
    strategy.BlankNameControls();
    // If this second read fails, `strategy` is already filled, so the Status has to be tested
    // before either record is used. Without the flag multiParam stays cleared.
    if (strategy.HasRecord2() != 0)
        return ReadRecord(file, 2, multiParam);
    return Status::Ok();
}

// Columns 0 to 9 come from record 1 and those from 10 on from record 2, where they count from zero
// again: t = 12 is column 2 there. The tables span v 0 to 7, j 0 to 6, k 0 to 10 and t 0 to 22.
int16_t StrategyLookup(const StrategyRecord& strategy, const MultiParamRecord& multiParam, int v, int j, int k, int t)
{
    if (t <= 9)
        return strategy.IndexTables(v, j, k, t);
    return multiParam.IndexTables2(v, j, k, t - 10);
}

namespace {
// Codes of the special band that the editor shows as they stand, whatever the index range.
bool KeptAsShown(int c)
{
    // 1042 is not in the list, so ClampIndexCode turns it into 32000 like the rest of the band.
    return c == 1010 || c == 1040 || c == 1041 || (c >= 1043 && c <= 1047);
}
} // namespace

// Works in two steps: special codes are first replaced by the index or the 32000 or -32000 they
// amount to, then the result is held within the bounds. A replaced code is clamped as well: 1003
// becomes 13, and with an upper bound of 10 it ends as 10. `lower` must not exceed `upper`.
int16_t ClampIndexCode(int16_t code, int16_t upper, int16_t lower)
{
    int c = code;
    switch (c) {
    case 1003: c = 13; break;
    case 1006:
    case 1007: c = 15; break;
    case 1008: c = 2; break;
    case 1009:
    case 10012:
    case 10014: c = 32000; break;
    case 10017: c = -32000; break;
    default:
        if (c >= 1000 && c <= 1199 && !KeptAsShown(c))
            return 32000;
    }
    // The exceptions keep 32000 and the codes shown as they stand from being cut: 1010 stays 1010
    // even with an upper bound of 300.
    if (c > upper && c < 32000 && !KeptAsShown(c))
        c = upper;
    // The limit of -31000 spares the large negative codes, so -32000 and -32222 come through
    // unchanged.
    if (c < lower && c > -31000)
        c = lower;
    return static_cast<int16_t>(c);
}

} // namespace kel
