/*
 * Exercises how a playing strategy is kept on disk as one or two records of 17008 bytes, found by
 * its number, and refused when damaged. The pure functions run through tables of cases; the file
 * tests write into a temporary directory and then compare sizes, bytes, loaded fields or messages.
 * Record 2 counts while the flag in record 1 is set, so that flag has to be right before a write
 * or a load. Damage tests spoil one setting at a time and expect the check and the load to give
 * the same message.
 */
#include "records/strategyfile.h"

#include <gtest/gtest.h>

#include "recordlayout_testutil.h"

#include <filesystem>
#include <memory>

#include "base/recordfile.h"
#include "records/inference.h"

namespace kel {
namespace {

// Numbers 8 to 17 become n + 92, so 12 gives 104. The neighbours 7 and 18 pin both ends of that
// band; outside it a number comes back as plain decimal text, zero and negatives included.
TEST(StrategyFileNumber, MapsEightToSeventeenOntoTheHundreds)
{
    const std::pair<int16_t, const char*> cases[] = {
        {7, "7"}, {8, "100"}, {12, "104"}, {17, "109"}, {18, "18"}, {0, "0"}, {30112, "30112"}, {-5, "-5"}, {20001, "20001"},
    };
    for (auto [n, want] : cases)
        EXPECT_EQ(StrategyFileNumber(n), want) << n;
}

// Some codes are translated first and clamped afterwards: 1003 becomes 13, which passes within 99
// but is cut to 5 when the upper limit is 5. Others ignore the limits altogether: 1010, 1040, 1041
// and 1047 come back unchanged, as do 32000, -32000 and -31000. The pairs 999/1000, 1199/1200 and
// -31000/-30999 mark where the special bands begin and end; just outside them a value is an
// ordinary index and is clamped.
TEST(ClampIndexCode, SpecialCodesAndLimits)
{
    // The upper limit stands before the lower one, matching the argument order of the call;
    // swapping them in a row would still compile.
    struct Case {
        int16_t code, upper, lower, want;
    };
    const Case cases[] = {
        {1003, 99, -99, 13},     {1010, 99, -99, 1010},     {1150, 99, -99, 32000},  {10017, 99, -99, -32000},
        {150, 99, -99, 99},      {-150, 99, -99, -99},      {-32000, 99, -99, -32000}, {32000, 99, -99, 32000},
        {1006, 99, -99, 15},     {1007, 99, -99, 15},       {1008, 99, -99, 2},      {1009, 99, -99, 32000},
        {10012, 99, -99, 32000}, {10014, 99, -99, 32000},   {1012, 99, -99, 32000},  {1017, 99, -99, 32000},
        {1199, 99, -99, 32000},  {1000, 99, -99, 32000},    {1200, 99, -99, 99},     {999, 99, -99, 99},
        {1040, 99, -99, 1040},   {1047, 99, -99, 1047},     {1042, 99, -99, 32000},  {4, 99, -99, 4},
        {1003, 5, -5, 5},        {1041, 5, -5, 1041},       {1008, 5, -5, 2},        {-7, 5, -5, -5},
        {-31000, 5, -5, -31000}, {-30999, 5, -5, -5},       {31999, 5, -5, 5},       {6, 5, -5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampIndexCode(c.code, c.upper, c.lower), c.want)
            << c.code << " within " << c.lower << ".." << c.upper;
}

// A record is about 17 KB, so both live on the heap. The test framework builds a new fixture for
// each test, which means both start fresh and nothing carries over between tests.
class StrategyFolder : public testing::TempDirTest {
protected:
    std::unique_ptr<StrategyRecord> strategy = std::make_unique<StrategyRecord>();
    std::unique_ptr<MultiParamRecord> multi = std::make_unique<MultiParamRecord>();
};

// Columns 0 to 9 are answered from the strategy and column 10 onwards from record 2 after
// subtracting 10, so lookup column 22 reads column 12 there. Columns 9 and 10 sit on either side
// of the seam.
TEST_F(StrategyFolder, LookupTakesColumnsTenOnFromRecordTwo)
{
    strategy->setIndexTables(7, 6, 10, 9, 41);
    multi->setIndexTables2(0, 0, 0, 0, 42);
    multi->setIndexTables2(3, 2, 1, 12, 43);
    EXPECT_EQ(StrategyLookup(*strategy, *multi, 7, 6, 10, 9), 41);
    // With 8 x 7 x 11 x 10 = 6160 cells, the highest index in each dimension must land on element
    // 6159, which ties the accessor to the stored layout.
    EXPECT_EQ(strategy->i16(StrategyRecord::kIndexTables, 6159), 41);
    EXPECT_EQ(StrategyLookup(*strategy, *multi, 0, 0, 0, 10), 42);
    EXPECT_EQ(multi->i16(0), 42);
    EXPECT_EQ(StrategyLookup(*strategy, *multi, 3, 2, 1, 22), 43);
}

// The second record is passed in but left out of the file, because the flag of a fresh strategy is
// clear.
TEST_F(StrategyFolder, WriteWithoutRecordTwoKeepsTheFileOneRecordLong)
{
    strategy->setStrategyName("One record");
    ASSERT_TRUE(WriteStrategy(dir, 120, *strategy, *multi).ok());
    EXPECT_EQ(std::filesystem::file_size(dir / "RUZ120.dat"), 17008u);
}

TEST_F(StrategyFolder, WriteWithRecordTwoAndReadBack)
{
    strategy->setStrategyName("Double exposure");
    // -1 is the stored form of a set flag. Without this line the write below would drop record 2
    // and the file would be 17008 bytes long instead of 34016.
    strategy->setHasRecord2(-1);
    multi->setIndexTables2(1, 1, 1, 1, -7);
    ASSERT_TRUE(WriteStrategy(dir, 9, *strategy, *multi).ok()); // strategy 9 lives in RUZ101.dat
    EXPECT_EQ(std::filesystem::file_size(dir / "RUZ101.dat"), 2u * 17008u);

    // Loading into new records proves that the values come from the file and not from the objects
    // that were written.
    StrategyRecord s;
    MultiParamRecord m;
    ASSERT_TRUE(LoadStrategy(dir, 9, s, m).ok());
    EXPECT_EQ(s.StrategyName(), "Double exposure");
    EXPECT_EQ(m.IndexTables2(1, 1, 1, 1), -7);
}

TEST_F(StrategyFolder, RecordTwoIsIgnoredWhileTheFlagIsClear)
{
    strategy->setHasRecord2(0);
    multi->setIndexTables2(0, 0, 0, 0, 5);
    // The two records are written one by one, since WriteStrategy would leave record 2 out while
    // the flag is clear. The file thus holds a 5 that the loader must not pick up.
    ASSERT_TRUE(WriteRecord(dir / "RUZ130.dat", 1, *strategy).ok());
    ASSERT_TRUE(WriteRecord(dir / "RUZ130.dat", 2, *multi).ok());

    MultiParamRecord m;
    // The 9 tells three outcomes apart: 9 would mean the record was left untouched, 5 that the
    // ignored record was read, and the expected 0 that it was cleared.
    m.setIndexTables2(0, 0, 0, 0, 9);
    StrategyRecord s;
    ASSERT_TRUE(LoadStrategy(dir, 130, s, m).ok());
    EXPECT_EQ(m.IndexTables2(0, 0, 0, 0), 0);

    // Writing without record 2 leaves the old record 2 in place.
    ASSERT_TRUE(WriteStrategy(dir, 130, *strategy, MultiParamRecord{}).ok());
    // Record 2 has to be read directly here, because the loader would return it cleared and hide
    // what is on disk.
    MultiParamRecord onDisk;
    ASSERT_TRUE(ReadRecord(dir / "RUZ130.dat", 2, onDisk).ok());
    EXPECT_EQ(onDisk.IndexTables2(0, 0, 0, 0), 5);
}

// Number 8 can mean two files. ReadStrategy takes it literally and opens file 8, while
// LoadStrategy maps it through the hundreds and opens file 100. Different names in the two files
// show which one was read.
TEST_F(StrategyFolder, ReadStrategyUsesThePlainNumber)
{
    StrategyRecord plain, mapped;
    plain.setStrategyName("plain");
    mapped.setStrategyName("mapped");
    ASSERT_TRUE(WriteRecord(dir / "ruz8.DAT", 1, plain).ok()); // letter case does not matter
    ASSERT_TRUE(WriteRecord(dir / "RUZ100.dat", 1, mapped).ok());
    ASSERT_TRUE(ReadStrategy(dir, 8, *strategy).ok());
    EXPECT_EQ(strategy->StrategyName(), "plain");
    StrategyRecord s;
    MultiParamRecord m;
    ASSERT_TRUE(LoadStrategy(dir, 8, s, m).ok());
    EXPECT_EQ(s.StrategyName(), "mapped");
}

// A failed read must also empty the caller's record, or the previous strategy would appear under
// the new number. It must not create the file either, since an empty one would later be reported
// as damaged rather than missing.
TEST_F(StrategyFolder, MissingFileIsReportedClearedAndNotCreated)
{
    strategy->setStrategyName("left over");
    EXPECT_FALSE(ReadStrategy(dir, 150, *strategy).ok());
    EXPECT_EQ(strategy->StrategyName(), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "RUZ150.dat"));
}

// A strategy file the loader would read as zeros (empty, cut short, record 2 missing although its
// flag is set) is refused with a message naming the file; so is a cut inference file.
TEST_F(StrategyFolder, DamagedFilesAreRefusedByName)
{
    StrategyRecord withTwo;
    withTwo.setHasRecord2(-1);
    withTwo.setStrategyName("Two records");
    // Both images are a single record of 17008 bytes. They differ in the name and the flag, and
    // the flag alone decides whether that length is enough: the first is accepted as it is, the
    // second needs another 17008 bytes behind it.
    const std::string one(strategy->raw().begin(), strategy->raw().end());
    const std::string two(withTwo.raw().begin(), withTwo.raw().end());
    struct Case {
        const char* what;
        // A std::string keeps its length apart from its content, so the many zero bytes of a
        // record survive, which they would not in a plain C string.
        std::string bytes;
        const char* refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"empty", "", "The strategy file RUZ140.dat is empty."},
        {"cut to 100 bytes", one.substr(0, 100), "RUZ140.dat is damaged: it holds 100 bytes"},
        {"one record and a bit", one + "xyz", "RUZ140.dat is damaged: it holds 17011 bytes"},
        {"one whole record", one, nullptr},
        {"flag for record 2 without it", two, "RUZ140.dat is damaged: it holds 17008 bytes, not two whole records"},
        {"both records", two + std::string(17008, '\0'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case replaces the same file, so the size in a message belongs to this case: one
        // record plus "xyz" gives 17011.
        ASSERT_TRUE(WriteFileAtomic(dir / "RUZ140.dat", c.bytes).ok());
        StrategyRecord s;
        MultiParamRecord m;
        const Status check = CheckStrategyFile(dir, 140);
        // The load runs even when the check has failed, because it must refuse by itself and with
        // the identical message.
        const Status load = LoadStrategy(dir, 140, s, m);
        if (!c.refusal) {
            EXPECT_TRUE(check.ok()) << check.message();
            EXPECT_TRUE(load.ok()) << load.message();
            continue;
        }
        EXPECT_FALSE(check.ok());
        EXPECT_NE(check.message().find(c.refusal), std::string::npos) << check.message();
        EXPECT_FALSE(load.ok());
        EXPECT_EQ(load.message(), check.message());
    }
    // A missing file has its own wording, distinct from the one for an empty file.
    EXPECT_EQ(CheckStrategyFile(dir, 141).message(), "File not found: RUZ141.dat");

    InferenceRecord inference;
    const std::string whole(inference.raw().begin(), inference.raw().end());
    // The first element spells out std::pair so that the list's type can be deduced; the others
    // may then use bare braces. The three cases are an empty file, one cut to 1001 bytes and a
    // whole record.
    for (const auto& [bytes, ok] : {std::pair{std::string(), false}, {whole.substr(0, 1001), false}, {whole, true}}) {
        ASSERT_TRUE(WriteFileAtomic(dir / "USC120.dat", bytes).ok());
        const Status s = CheckInferenceFile(dir, 120);
        EXPECT_EQ(s.ok(), ok) << bytes.size() << " bytes: " << s.message();
        if (!ok) {
            EXPECT_NE(s.message().find("USC120.dat"), std::string::npos) << s.message();
        }
    }
    EXPECT_EQ(CheckInferenceFile(dir, 121).message(), "File not found: USC121.dat");
}

// Random bytes of a whole record's length, or one setting the loader or the engines act on out of
// what the strategy windows store, is refused by the file's name and the setting; the included
// strategies pass as they ship.
TEST_F(StrategyFolder, GarbledSettingsAreRefusedByName)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*garble)(StrategyRecord&);
        const char* refusal;
    };
    // Messages count from one where the setters count from zero, so setCDCount(3, 101) is reported
    // as kind 4. Flags are accepted as 0, -1 or 1, whereas the divisor, the deck split, the entry
    // counts and the switch have ranges of their own, and the values here mostly lie just outside
    // them.
    const Case cases[] = {
        {"table-set flag", [](StrategyRecord& r) { r.setTableSetFlags(2, 2); },
         "the soft-17 table-set flag is 2; it must be 0, -1 or 1"},
        {"true-count divisor", [](StrategyRecord& r) { r.setTrueCountDivisor(4); },
         "the true-count divisor is 4; it must lie between 0 and 3"},
        {"deck split", [](StrategyRecord& r) { r.setDeckSplit(-1); },
         "the deck split of the table sets is -1; it must lie between 0 and 1"},
        {"red/black flag", [](StrategyRecord& r) { r.setRedBlack(300); }, "the red/black flag is 300"},
        {"half points", [](StrategyRecord& r) { r.setHalfPoints(-2); }, "the half-point flag is -2"},
        {"multi-depth flag", [](StrategyRecord& r) { r.setMultiDepth(9); }, "the multi-depth flag is 9"},
        {"extra columns", [](StrategyRecord& r) { r.setHasRecord2(-845); }, "the extra-columns flag is -845"},
        {"composition-dependent entries", [](StrategyRecord& r) { r.setCDCount(3, 101); },
         "the number of composition-dependent entries of kind 4 is 101; it must lie between 0 and 100"},
        {"multi-depth switch", [](StrategyRecord& r) { r.setMultiDepth(-1); r.setDepthSwitchMode(3); },
         "the switch of the multi-depth components is 3; it must lie between 0 and 2"},
        {"random bytes", [](StrategyRecord& r) { testing::FillRandom(r, 845u); }, "RUZ140.dat is damaged: the "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case keeps one case's fault from masking the next, as the check
        // reports a single setting.
        auto rec = std::make_unique<StrategyRecord>();
        c.garble(*rec);
        // Two whole records, so that only the settings can be at fault.
        std::string bytes(rec->raw().begin(), rec->raw().end());
        bytes += std::string(StrategyRecord::kLength, '\0');
        ASSERT_TRUE(WriteFileAtomic(dir / "RUZ140.dat", bytes).ok());
        const Status check = CheckStrategyFile(dir, 140);
        EXPECT_NE(check.message().find(c.refusal), std::string::npos) << check.message();
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // prefix; the search above accepts the setting's text anywhere in the message.
        EXPECT_EQ(check.message().rfind("The strategy file RUZ140.dat is damaged: ", 0), 0u) << check.message();
        EXPECT_EQ(LoadStrategy(dir, 140, *strategy, *multi).message(), check.message());
    }

    // The values of the tables are not limited: the engine adds any of them and the window keeps
    // what it did not let the user type. Only the structure is checked.
    InferenceRecord inference;
    // This sound record is the base that each case copies before changing it.
    inference.setInferenceName("Mine");
    struct InferenceCase {
        const char* what;
        void (*garble)(InferenceRecord&);
        const char* refusal; // nullptr: accepted
    };
    const InferenceCase inferenceCases[] = {
        {"cells past what the window takes, a hidden column among them",
         [](InferenceRecord& r) {
             // Both values are accepted, since table cells are not held to the range the window
             // allows; the next case goes to the two ends of a 16-bit field.
             r.setInferenceTableA(1, 2, 60);
             r.setInferenceTableB(10, 9, -51);
         },
         nullptr},
        {"cells at the ends of their field",
         [](InferenceRecord& r) {
             r.setInferenceTableA(10, 6, 32767);
             r.setInferenceTableB(1, 0, -32768);
         },
         nullptr},
        {"method at its edges", [](InferenceRecord& r) { r.setInferenceMethod(2); }, nullptr},
        {"a name never written",
         [](InferenceRecord& r) {
             // Zero bytes are written straight into the name field to imitate a record whose name
             // was never set.
             for (size_t i = 0; i < InferenceRecord::kInferenceNameWidth; ++i)
                 r.raw()[InferenceRecord::kInferenceName + i] = 0;
         },
         nullptr},
        // A name pasted into the name box keeps its tabs and line breaks.
        {"a pasted name", [](InferenceRecord& r) { r.setInferenceName("Hi-Lo\tseat 2\r\n"); }, nullptr},
        {"method above", [](InferenceRecord& r) { r.setInferenceMethod(3); }, "the inference method is 3"},
        {"method below", [](InferenceRecord& r) { r.setInferenceMethod(-1); }, "the inference method is -1"},
        // A name with control characters is taken; it is shown with them replaced.
        {"a name holding control characters",
         [](InferenceRecord& r) {
             // These bytes bypass the setter, which would replace control characters with blanks
             // and leave nothing for the check to see.
             r.raw()[InferenceRecord::kInferenceName + 2] = 0x1b;
             r.raw()[InferenceRecord::kInferenceName + 3] = 0x0b;
         },
         nullptr},
        {"random bytes", [](InferenceRecord& r) { testing::FillRandom(r, 845u); }, "USC120.dat is damaged: "},
    };
    for (const InferenceCase& c : inferenceCases) {
        SCOPED_TRACE(c.what);
        InferenceRecord rec = inference;
        c.garble(rec);
        ASSERT_TRUE(WriteRecord(dir / "USC120.dat", 1, rec).ok());
        const Status check = CheckInferenceFile(dir, 120);
        EXPECT_EQ(check.ok(), c.refusal == nullptr) << check.message();
        if (c.refusal) {
            EXPECT_NE(check.message().find(c.refusal), std::string::npos) << check.message();
        }
    }

    // Every included strategy, playing and counting-by-inference, passes as it ships.
    const std::filesystem::path shipped = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    int included = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        const bool playing = name.starts_with("RUZ"), byInference = name.starts_with("USC");
        if (!playing && !byInference)
            continue;
        // Conversion stops at the first character that is no digit, so "101.dat" yields 101. A
        // matching name without a number after its prefix would throw and fail the test.
        const int16_t n = static_cast<int16_t>(std::stoi(name.substr(3)));
        const Status check = playing ? CheckStrategyFile(shipped, n) : CheckInferenceFile(shipped, n);
        EXPECT_TRUE(check.ok()) << name << ": " << check.message();
        ++included;
    }
    // Guards against an empty pass: if the folder moved its files or the prefixes changed, the
    // loop would check nothing and still succeed.
    EXPECT_GT(included, 30);
}

// What the field table cannot say: an index cell holds one of the codes the tables use, a point
// value may hold the older half-point code, a multi-depth component is no multi-depth strategy and
// starts from a card the window offers; record 2 takes the same codes. Each refusal names the
// field as the user knows it.
TEST(StrategyChecks, CodesBetweenTheEndsOfTheirRangeAreRefusedByName)
{
    struct Case {
        const char* what;
        void (*set)(StrategyRecord&);
        const char* refusal; // nullptr: taken
    };
    // The four indices are play, rule set, row and dealer column, named from one or by card: (0,
    // 1, 3, 8) reads as hard hit/stand, base rules, row 4, dealer 10, because column 0 is the two
    // and column 9 the ace. Accepted values form separate bands rather than one range: 300 is the
    // last plain index, 301 and 20000 are refused, yet 31999 is taken. Component numbers behave
    // alike, with 19999 and 30114 taken but 20000 and 20001 refused.
    const Case cases[] = {
        {"an index", [](StrategyRecord& r) { r.setIndexTables(0, 1, 3, 8, -300); }, nullptr},
        {"fixed plays and no change",
         [](StrategyRecord& r) {
             r.setIndexTables(0, 1, 0, 0, 9999);
             r.setIndexTables(4, 0, 0, 0, -32222);
             r.setIndexTables(6, 5, 9, 9, -32000);
         },
         nullptr},
        {"special and reversed codes",
         [](StrategyRecord& r) {
             r.setIndexTables(0, 0, 0, 0, 1199);
             r.setIndexTables(0, 0, 1, 0, 10017);
             r.setIndexTables(0, 0, 2, 0, -31498);
             r.setIndexTables(0, 5, 2, 0, 31999);
         },
         nullptr},
        {"an index past 300", [](StrategyRecord& r) { r.setIndexTables(0, 1, 3, 8, 301); },
         "the index tables, hard hit/stand of the base rules, row 4, dealer 10 is 301; it must be an index from -300 "
         "to 300, a reversed index"},
        {"a code between the bands", [](StrategyRecord& r) { r.setIndexTables(6, 5, 9, 9, 20000); },
         "the index tables, surrender of the no hole card, row 10, dealer ace is 20000"},
        {"the older half-point code", [](StrategyRecord& r) { r.setPointValues(7, 10000); }, nullptr},
        {"the five at 30000 tenths", [](StrategyRecord& r) { r.setPointValues(5, 30000); },
         "the card point value (in tenths), card 5 is 30000; it must be a number from -670 to 670"},
        {"included and user components",
         [](StrategyRecord& r) {
             r.setDepthStrategies(0, 19999);
             r.setDepthStrategies(1, 30114);
             r.setDepthStartCards(1, 500);
             r.setDepthStartCards(2, 9999);
         },
         nullptr},
        {"a multi-depth strategy as a component", [](StrategyRecord& r) { r.setDepthStrategies(2, 20001); },
         "the multi-depth components' strategy number, component 3 is 20001; it must be an included or user "
         "strategy"},
        {"the number between the user and the multi-depth strategies", [](StrategyRecord& r) { r.setDepthStrategies(4, 20000); },
         "the multi-depth components' strategy number, component 5 is 20000; it must be an included or user "
         "strategy"},
        {"a start card past the spinner", [](StrategyRecord& r) { r.setDepthStartCards(5, 501); },
         "the multi-depth components' start card, component 6 is 501; it must be a card from 0 to 500, or 9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rec = std::make_unique<StrategyRecord>();
        c.set(*rec);
        // This check works on a record in memory, so its message starts with the field; the file
        // checks put the file's name in front.
        const Status s = CheckStrategy(*rec);
        EXPECT_EQ(s.ok(), c.refusal == nullptr) << s.message();
        if (c.refusal) {
            EXPECT_EQ(s.message().rfind(c.refusal, 0), 0u) << s.message();
        }
    }
    auto extra = std::make_unique<MultiParamRecord>();
    // The highest index in each dimension, holding a valid code, shows that the last cell is
    // accepted.
    extra->setIndexTables2(7, 6, 10, 12, 32000);
    EXPECT_TRUE(CheckMultiParam(*extra)) << CheckMultiParam(*extra).message();
    // Columns of record 2 continue the numbering of record 1: index 5 is named column 11 + 5 = 16,
    // and no dealer card is given.
    extra->setIndexTables2(2, 3, 4, 5, 5000);
    EXPECT_EQ(CheckMultiParam(*extra).message().rfind("the index tables, hard double down of the dealer hits soft 17, "
                                                      "row 5, column 16 is 5000",
                                                      0),
              0u)
        << CheckMultiParam(*extra).message();
}

// A file whose second record holds a code out of range is refused by name, the record named.
TEST_F(StrategyFolder, RecordTwoIsCheckedWhenTheFlagSaysItIsThere)
{
    strategy->setHasRecord2(-1);
    multi->setIndexTables2(0, 1, 0, 0, 400);
    ASSERT_TRUE(WriteStrategy(dir, 150, *strategy, *multi).ok());
    // The whole message is compared here, because it must say that the fault is in the second
    // record. Column 11 is index 0 of that record, and 400 exceeds the limit of 300.
    EXPECT_EQ(CheckStrategyFile(dir, 150).message(),
              "The strategy file RUZ150.dat is damaged: in its second record, the index tables, hard hit/stand of the "
              "base rules, row 1, column 11 is 400; it must be an index from -300 to 300, a reversed index, 9999, "
              "-9999, 32000, -32000, -32222 (no change) or a special code from 1000 to 1199.");
    // Clearing the flag and writing again leaves the old second record in the file, so the bad 400
    // is still on disk and passes only because it is not read.
    strategy->setHasRecord2(0);
    ASSERT_TRUE(WriteStrategy(dir, 150, *strategy, *multi).ok());
    EXPECT_TRUE(CheckStrategyFile(dir, 150)) << "record 2 is not read while the flag is clear";
}

// A name holding control characters, pasted into a name box, is shown and stored with them replaced.
TEST(StrategyNames, ControlCharactersAreShownAndStoredAsBlanks)
{
    StrategyRecord s;
    // The control character between the words becomes a blank, and the one at the end becomes a
    // trailing blank that the getter trims.
    s.setStrategyName("Hi\x0BLo\x0C");
    EXPECT_EQ(s.StrategyName(), "Hi Lo");
    EXPECT_EQ(s.raw()[2], ' ');
    s.raw()[0] = 0x0C; // as an older file may hold it
    EXPECT_EQ(s.StrategyName(), "i Lo");
    // Unlike the trimmed name, the field form keeps its full width of 30: five characters
    // including the leading blank, then 25 blanks of padding.
    EXPECT_EQ(s.StrategyNameField(), " i Lo" + std::string(25, ' '));
    InferenceRecord inf;
    // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    inf.setInferenceName("Face\x0B" "down");
    EXPECT_EQ(inf.InferenceName(), "Face down");
    EXPECT_EQ(inf.raw()[InferenceRecord::kInferenceName + 4], ' ');
}

} // namespace
} // namespace kel
