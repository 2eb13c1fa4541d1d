/*
 * Exercises the shuffle library on real files in a folder that the fixture provides, then the
 * validator and the field table on records in memory. Most library tests build a record with
 * Sample or BlankShuffle, store it as a numbered USH file, call one or two library functions by
 * number, and compare the files and messages left behind. The counter named last runs through the
 * calls that create files: it goes in as the last number handed out and comes back as the new one.
 * Comparisons cover whole records or raw bytes, so a change to a field that no step uses shows up
 * too.
 */
#include "shuffle/library.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>

#include "../records/recordlayout_testutil.h"
#include "base/recordfile.h"
#include "interpreter_fixture.h"
#include "shuffle/validate.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using Library = testing::TempDirTest;
using shuffletest::PutStep;

// Uses EXPECT_TRUE because gtest's ASSERT_ macros return without a value and so compile only in
// void functions. After a failed read the caller still gets a string, and its own comparison runs
// on that.
std::string Bytes(const fs::path& file)
{
    std::string s;
    EXPECT_TRUE(ReadWholeFile(file, s)) << file;
    return s;
}

// A user shuffle of two steps, with distinct bytes in every field its steps are not run with.
ShuffleRecord Sample(const std::string& name)
{
    // The fixed seed gives the same noise on each call. Tests rely on this when they compare a
    // stored file with a fresh Sample of another name.
    ShuffleRecord rec;
    testing::FillRandom(rec, 99u);
    // The noise also filled the step kinds, and a random letter there would be refused as an
    // unknown kind. Clearing the slots first leaves exactly the three steps put in below.
    for (int s = 1; s <= ShuffleRecord::kSlots; ++s)
        rec.setStepKind(s, 0);
    // The values after the kind are from-pile, to-pile, by-cards flag, amount, plus/minus and
    // second amount; for START the last three are 6 decks, 13 and 70.
    PutStep(rec, 1, {'Z', 0, 0, 0, 6, 13, 70});
    PutStep(rec, 2, {'G', 2, 3, 0, 50});
    PutStep(rec, 3, {'R', 3, 2});
    for (int d = 1; d <= ShuffleRecord::kDropSizes; ++d)
        rec.setRifflePercent(3, d, 0); // the riffle's standard drops
    rec.setName(name);
    return rec;
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it, so the test runs on
// without the file and fails at its later checks.
void Write(const fs::path& file, const ShuffleRecord& rec) { ASSERT_TRUE(WriteShuffleFile(file, rec)); }

// Seven writes must give three entries. The order is by number, not by text, which would put
// "2005" before "5".
TEST_F(Library, ListsNumberedFilesOnceEachByNumber)
{
    Write(dir / "USH2005.dat", Sample("  Riffle twice  "));
    Write(dir / "ush0.dat", Sample("House"));
    Write(dir / "USH5.dat", Sample("Five"));
    Write(dir / "ush5.dat", Sample("Five again")); // the same file where names ignore case
    // Read as a number, "05" is 5 as well, yet it must neither add a second entry 5 nor replace
    // USH5.dat as its file name.
    Write(dir / "USH05.dat", Sample("Leading zero"));
    Write(dir / "USHabc.dat", Sample("Letters"));
    Write(dir / "USH7.shf", Sample("Export"));
    std::vector<ShuffleFileEntry> list = ListShuffles(dir);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].number, 0);
    EXPECT_EQ(list[1].number, 5);
    EXPECT_EQ(list[1].fileName, "USH5.dat");
    EXPECT_EQ(list[2].number, 2005);
    // The blanks around the stored name are dropped for display.
    EXPECT_EQ(ShuffleNodeText(list[2], false), "Riffle twice");
    EXPECT_EQ(ShuffleNodeText(list[2], true), "Riffle twice [USH2005.dat]");
}

TEST_F(Library, UserNumbersStartAbove2000SkipExistingFilesAndAreNotReused)
{
    // A counter below the user range is lifted to it: 0 gives 2001, not 1.
    int32_t last = 0;
    ASSERT_TRUE(NextUserShuffleNo(dir, last));
    EXPECT_EQ(last, 2001);

    Write(dir / "ush2002.dat", Sample("a"));
    Write(dir / "USH2003.dat", Sample("b"));
    last = 2001; // 2001 was handed out and deleted since
    // The search starts after the counter, not at the first gap: 2001 has no file but is passed
    // over, 2002 and 2003 exist (one in lower case), so 2004 is next.
    ASSERT_TRUE(NextUserShuffleNo(dir, last));
    EXPECT_EQ(last, 2004);

    // No number above 32767 is handed out. The call fails and must leave the counter as it was.
    last = 32767;
    Status s = NextUserShuffleNo(dir, last);
    EXPECT_FALSE(s);
    EXPECT_EQ(last, 32767);
}

TEST_F(Library, NewBlankShuffleHasOneStartStepAndIsAlsoTheScratchFile)
{
    ShuffleRecord rec;
    int32_t last = 0;
    // With no source number the new shuffle is a blank one, stored under the next user number and
    // also as defush.dat.
    ASSERT_TRUE(NewShuffle(dir, "My shuffle", std::nullopt, rec, last));
    EXPECT_EQ(last, 2001);
    ShuffleRecord stored;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH2001.dat", stored));
    EXPECT_TRUE(stored == rec);
    EXPECT_EQ(stored.Name(), "My shuffle");
    EXPECT_EQ(stored.StepKind(1), 'Z');
    EXPECT_EQ(stored.Amount(1), 6);
    EXPECT_EQ(stored.Amount2(1), 70);
    EXPECT_EQ(stored.PlusMinus(1), 13);
    // Everything but START and the name is zero bytes.
    ShuffleRecord expected;
    // Starts from a default record, which is all zero bytes, so a stray byte anywhere in the
    // stored file breaks the comparison.
    expected.setName("My shuffle");
    PutStep(expected, 1, {'Z', 0, 0, 0, 6, 13, 70});
    EXPECT_TRUE(stored == expected);
    EXPECT_EQ(Bytes(dir / "defush.dat"), Bytes(dir / "USH2001.dat"));
}

TEST_F(Library, NewShuffleFromASelectedOneCopiesItUnderTheNewName)
{
    Write(dir / "USH12.dat", Sample("Standard"));
    ShuffleRecord rec;
    int32_t last = 2100;
    ASSERT_TRUE(NewShuffle(dir, "Mine", 12, rec, last));
    EXPECT_EQ(last, 2101);
    // The source's noise must come along too: only the name may differ from the record written as
    // USH12.dat.
    ShuffleRecord expected = Sample("Mine");
    ShuffleRecord stored;
    ASSERT_TRUE(ReadShuffleFile(dir / "USH2101.dat", stored));
    EXPECT_TRUE(stored == expected);
    // Copying a selected shuffle leaves the scratch file alone; only the blank case above writes
    // it.
    EXPECT_FALSE(fs::exists(dir / "defush.dat"));
}

TEST_F(Library, OnlyShuffleZeroIsNeverDeleted)
{
    struct Case {
        int32_t n;
        const char* message; // empty: deleted
    };
    const Case cases[] = {
        {0, "You cannot delete the standard shuffle."},
        {1, ""},
        {2000, ""},
        {2001, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Write(dir / ShuffleFileName(c.n), Sample("x"));
        Status s = DeleteShuffle(dir, c.n);
        EXPECT_EQ(s.message(), c.message);
        // Ties the result to the disk: the file is still there exactly when the deletion was
        // refused.
        EXPECT_EQ(fs::exists(dir / ShuffleFileName(c.n)), !s.ok());
    }
}

TEST_F(Library, RenameChangesOnlyTheName)
{
    // The file name is in lower case on purpose. Rename gets only the number, so it has to find
    // this file and write back to it, even where names are case-sensitive.
    Write(dir / "ush2010.dat", Sample("Old"));
    ASSERT_TRUE(RenameShuffle(dir, 2010, "New & better"));
    ShuffleRecord stored;
    ASSERT_TRUE(ReadShuffleFile(dir / "ush2010.dat", stored));
    EXPECT_TRUE(stored == Sample("New & better"));
}

TEST_F(Library, ExportIsByteForByteAndImportMovesItBack)
{
    Write(dir / "USH2001.dat", Sample("Out"));
    fs::create_directories(dir / "elsewhere");
    const fs::path shf = dir / "elsewhere" / "out.shf";
    // The temporary stream closes at the end of this statement, so the old file is complete and no
    // longer open when the export replaces it.
    std::ofstream(shf) << "an older export";
    ASSERT_TRUE(ExportShuffle(dir, 2001, shf));
    EXPECT_EQ(Bytes(shf), Bytes(dir / "USH2001.dat"));

    int32_t last = 2001, imported = 0;
    // An import takes the next user number, 2002 after 2001, and removes the source once the copy
    // is stored.
    ASSERT_TRUE(ImportShuffle(dir, shf, last, imported));
    EXPECT_EQ(imported, 2002);
    EXPECT_EQ(last, 2002);
    EXPECT_EQ(Bytes(dir / "USH2002.dat"), Bytes(dir / "USH2001.dat"));
    EXPECT_FALSE(fs::exists(shf));
}

TEST_F(Library, ImportRefusesWhatIsNotAValidShuffleAndKeepsTheFile)
{
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* says;
    };
    // Overwrites bytes in the file image at an offset. Two-byte fields are given low byte first,
    // so {150, 0} is 150 and {0xFE, 0xFF} is -2.
    auto at = [](std::string& b, size_t off, std::initializer_list<uint8_t> v) {
        std::copy(v.begin(), v.end(), b.begin() + off);
    };
    // Each field is an array with one two-byte entry per step, so step s lies at the array's start
    // + 2 * (s - 1): 1136 + 4 is the kind of step 5, 336 + 2 the to-pile of step 2. Step 4 is
    // empty in the sample, so the first case also shows that a bad kind behind a gap is found.
    // Writing 3 at 336 + 4 gives the riffle in step 3 the to-pile 3, which is already its
    // from-pile.
    const Case cases[] = {
        {"unknown step kind", [&](std::string& b) { at(b, 1136 + 4, {'Q'}); }, "Step 5 of the shuffle has an unknown kind \"Q\""},
        {"work letter outside the work slot", [&](std::string& b) { at(b, 1136 + 2, {'X'}); }, "unknown kind \"X\""},
        {"pile beyond the table", [&](std::string& b) { at(b, 336 + 2, {150, 0}); }, "names pile 150"},
        {"negative pile", [&](std::string& b) { at(b, 176 + 2, {0xFE, 0xFF}); }, "names pile -2"},
        {"riffle onto its own pile", [&](std::string& b) { at(b, 336 + 4, {3, 0}); }, "the same pile"},
        {"nine decks", [&](std::string& b) { at(b, 656, {9, 0}); },
         "The START step of the shuffle: its \"Number of Decks\" is 9; it must be a number from 1 to 8."},
        {"too short", [&](std::string& b) { b.resize(4000); }, "is not a shuffle file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShuffleRecord sample = Sample("In");
        std::string bytes(sample.raw().begin(), sample.raw().end());
        c.spoil(bytes);
        const fs::path shf = dir / "in.shf";
        ASSERT_TRUE(WriteFileAtomic(shf, bytes));
        int32_t last = 2001, imported = 0;
        Status s = ImportShuffle(dir, shf, last, imported);
        EXPECT_FALSE(s);
        EXPECT_NE(s.message().find(c.says), std::string::npos) << s.message();
        // A refused import has no side effects: the source keeps its bytes, the counter and the
        // result keep their values, and the library gains no file.
        EXPECT_EQ(Bytes(shf), bytes);
        EXPECT_EQ(last, 2001);
        EXPECT_EQ(imported, 0);
        EXPECT_TRUE(ListShuffles(dir).empty());
    }
}

// A riffle's "Cards Dropped" percentages are kept as typed: whole numbers past 100 or below 0, not
// adding to 100, are no damage. Such a shuffle is listed by its name, read, exported and imported.
TEST_F(Library, RiffleDropsOfAnyWholeNumberAreTakenEverywhere)
{
    // The sets cover a sum of 200, one huge share, a sum of 100 that hides a negative share, and
    // both ends of the 16-bit range.
    const std::array<int16_t, 4> drops[] = {{150, 40, 10, 0}, {30000, 0, 0, 0}, {-1, 0, 0, 101},
                                            {INT16_MIN, INT16_MAX, -5, 7}};
    for (const auto& d : drops) {
        SCOPED_TRACE(std::to_string(d[0]) + " " + std::to_string(d[1]) + " " + std::to_string(d[2]) + " " +
                     std::to_string(d[3]));
        // Clears USH2001.dat and the imported USH2002.dat of the previous round. Otherwise the
        // list would hold two entries and the import would be given 2003.
        for (const ShuffleFileEntry& e : ListShuffles(dir))
            fs::remove(dir / e.fileName);
        ShuffleRecord rec = Sample("Drops");
        for (int k = 1; k <= ShuffleRecord::kDropSizes; ++k)
            rec.setRifflePercent(3, k, d[size_t(k - 1)]);
        Write(dir / "USH2001.dat", rec);
        EXPECT_TRUE(CheckShuffleFile(dir / "USH2001.dat")) << CheckShuffleFile(dir / "USH2001.dat").message();
        EXPECT_EQ(ShuffleDamage(dir, 2001), "");
        EXPECT_EQ(ShuffleRunRefusal(dir, 2001), "");
        const std::vector<ShuffleFileEntry> list = ListShuffles(dir);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FALSE(list[0].damaged);
        EXPECT_EQ(ShuffleNodeText(list[0], false), "Drops");
        ShuffleRecord read;
        ASSERT_TRUE(ReadSoundShuffle(dir, 2001, read));
        EXPECT_TRUE(read == rec);

        const fs::path shf = dir / "out" / "drops.shf";
        fs::create_directories(shf.parent_path());
        ASSERT_TRUE(ExportShuffle(dir, 2001, shf));
        EXPECT_EQ(Bytes(shf), Bytes(dir / "USH2001.dat"));
        int32_t last = 2001, imported = 0;
        ASSERT_TRUE(ImportShuffle(dir, shf, last, imported));
        EXPECT_EQ(imported, 2002);
        EXPECT_EQ(Bytes(dir / "USH2002.dat"), Bytes(dir / "USH2001.dat"));
    }
}

TEST_F(Library, ImportThatCannotBeCopiedKeepsTheSource)
{
    const fs::path shf = dir / "in.shf";
    ShuffleRecord rec = Sample("In");
    // The source is a valid shuffle, so the import gets past validation and fails only at the
    // copy.
    ASSERT_TRUE(WriteFileAtomic(shf, std::string(rec.raw().begin(), rec.raw().end())));
    // The library folder is a file: no copy can be made there.
    const fs::path notAFolder = dir / "library";
    std::ofstream(notAFolder) << "x";
    int32_t last = 2001, imported = 0;
    EXPECT_FALSE(ImportShuffle(notAFolder, shf, last, imported));
    EXPECT_EQ(imported, 0);
    // The source may be removed only after the copy has succeeded; in the other order this failure
    // would lose the user's only file.
    EXPECT_TRUE(fs::exists(shf));
}

// A Real Shuffle run is refused for a shuffle it cannot play, named as the user knows it.
TEST_F(Library, RunRefusalNamesTheShuffle)
{
    ShuffleRecord steps = Sample("My Shuffle");
    // A blank shuffle holds just START, which does not count as a step to play.
    ShuffleRecord none = BlankShuffle("My Shuffle");
    ShuffleRecord onlySpare = BlankShuffle("Spare");
    PutStep(onlySpare, 78, {'X', 2, 3, 0, 50}); // the work slot is no step of the procedure
    ShuffleRecord nameless; // all zero bytes
    Write(dir / "USH2001.dat", steps);
    Write(dir / "USH2002.dat", none);
    Write(dir / "USH2003.dat", onlySpare);
    Write(dir / "USH2004.dat", nameless);
    const std::string advice =
        " has no steps. Add its steps in the Shuffle Video Editor, or choose another shuffle in the shuffle library, "
        "before starting a Real Shuffle run.";
    // The refusal uses the name where there is one and the number where the name is empty, as for
    // 2004. No file is written for 2005, so that case gives the read error instead.
    const std::pair<int, std::string> cases[] = {
        {2001, ""},
        {2002, "The shuffle \"My Shuffle\"" + advice},
        {2003, "The shuffle \"Spare\"" + advice},
        {2004, "The shuffle number 2004" + advice},
        {2005, "The current shuffle (number 2005) cannot be read (File not found: USH2005.dat). Choose a shuffle in "
               "the shuffle library before starting a Real Shuffle run."},
    };
    for (const auto& [n, refusal] : cases)
        EXPECT_EQ(ShuffleRunRefusal(dir, n), refusal) << n;
}

// A damaged shuffle (cut short as a copy can leave it, grown, or random bytes of the right
// length) is listed by its file name with a mark, refused by name to every operation that would
// show, copy, play or write it, and never written; it can still be deleted.
TEST_F(Library, DamagedShufflesAreNamedByTheirFileAndNeverWritten)
{
    const std::string sound = [] {
        ShuffleRecord rec = Sample("House");
        return std::string(rec.raw().begin(), rec.raw().end());
    }();
    // Random bytes of the right length pass the size check, so only a look at the contents can
    // reveal this damage.
    ShuffleRecord noise;
    testing::FillRandom(noise, 6338u);
    struct Case {
        const char* name;
        std::string bytes;
        std::string damage; // "" sound
    };
    const Case cases[] = {
        {"sound", sound, ""},
        {"cut", sound.substr(0, 2000),
         "The shuffle file USH2001.dat is damaged: it holds 2000 bytes, not the 4696 of one shuffle."},
        {"grown", sound + std::string(10, 'x'),
         "The shuffle file USH2001.dat is damaged: it holds 4706 bytes, not the 4696 of one shuffle."},
        {"random", std::string(noise.raw().begin(), noise.raw().end()), "The shuffle file USH2001.dat is damaged: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder, because the sound one leaves USH2002.dat and an export
        // behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
        ASSERT_TRUE(WriteFileAtomic(dir / "USH2001.dat", c.bytes));
        const bool damaged = !c.damage.empty();
        const std::string found = ShuffleDamage(dir, 2001);
        // Checks that the message starts with the expected text, since the detail for random bytes
        // is left open. An empty text is a prefix of anything, so the next check is what proves
        // that a sound file reports nothing.
        EXPECT_EQ(found.rfind(c.damage, 0), 0u) << found;
        EXPECT_EQ(found.empty(), !damaged);
        EXPECT_EQ(CheckShuffleFile(dir / "USH2001.dat").message(), found);

        // The list is checked before NewShuffle below, which adds a second file in the sound case.
        const std::vector<ShuffleFileEntry> list = ListShuffles(dir);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].damaged, damaged);
        EXPECT_EQ(ShuffleNodeText(list[0], false), damaged ? "USH2001.dat (damaged)" : "House");
        EXPECT_EQ(ShuffleName(dir, 2001), damaged ? "USH2001.dat (damaged)" : "House");

        // Nothing of it is copied, exported, renamed or played.
        ShuffleRecord copy;
        int32_t last = 2001;
        EXPECT_EQ(NewShuffle(dir, "Copy", 2001, copy, last).ok(), !damaged);
        EXPECT_EQ(fs::exists(dir / "USH2002.dat"), !damaged);
        EXPECT_EQ(ExportShuffle(dir, 2001, dir / "out.shf").ok(), !damaged);
        EXPECT_EQ(RenameShuffle(dir, 2001, "Renamed").ok(), !damaged);
        if (damaged) {
            EXPECT_EQ(Bytes(dir / "USH2001.dat"), c.bytes);
            EXPECT_EQ(ShuffleRunRefusal(dir, 2001),
                      "The current shuffle cannot be played. " + found +
                          " Choose another shuffle in the shuffle library before starting a Real Shuffle run.");
            // The record is filled beforehand to show that a refused read leaves the caller's name
            // in place.
            ShuffleRecord read = Sample("Kept");
            EXPECT_FALSE(ReadSoundShuffle(dir, 2001, read));
            EXPECT_EQ(read.Name(), "Kept");
        } else {
            EXPECT_EQ(ShuffleRunRefusal(dir, 2001), "");
        }
        EXPECT_TRUE(DeleteShuffle(dir, 2001));
    }
    // Only the damage query is silent about a missing file; ShuffleRunRefusal does refuse one, as
    // the case of 2005 above shows.
    EXPECT_EQ(ShuffleDamage(dir, 2001), ""); // a missing shuffle is no damaged one
}

TEST(ValidateShuffle, ProceduresTheEditorsWriteAreAccepted)
{
    ShuffleRecord rec = BlankShuffle("x");
    PutStep(rec, 2, {'G', 2, 3, 0, 50});
    // The final -1 sends the 10 cards to the hand rather than to a pile. The next step takes them
    // up by naming pile 0 as its source.
    PutStep(rec, 3, {'G', 1, 0, 1, 10, 0, 0, 0, 0, -1});
    PutStep(rec, 4, {'P', 0, 2, 1, 5}); // takes the hand
    PutStep(rec, 5, {'&', 2, 5, 0, 0, 0, 4, 3, 2});
    PutStep(rec, 6, {'L', 5, 8, 0, 0, 0, 4, -2, 2});
    // A negative grab count is valid here: its size is the number of pairs, and its sign means top
    // first.
    PutStep(rec, 7, {'S', 8, 0, 1, 13, 3, 13});
    PutStep(rec, 8, {'M', 8, 0, 0, 312});
    // The work letter is accepted in slot 78, though the import test above has it refused in slot
    // 3.
    PutStep(rec, 78, {'X', 2, 4});
    EXPECT_TRUE(ValidateShuffle(rec)) << ValidateShuffle(rec).message();
    EXPECT_TRUE(ValidateShuffle(ShuffleRecord())); // blank: nothing to run
}

// The table of a shuffle's fields is made for the record it describes; whatever the record holds,
// it lists every byte once, and the shipped shuffles and the steps the editors write lie in it.
TEST(ShuffleFields, ListEveryByteOnceAndTakeWhatTheProgramWrites)
{
    std::vector<std::pair<std::string, ShuffleRecord>> records = {{"blank", ShuffleRecord()},
                                                                  {"new", BlankShuffle("New")},
                                                                  {"sample", Sample("Sample")}};
    // Nothing about this record is valid, so it is held only to the coverage check below.
    ShuffleRecord noise;
    testing::FillRandom(noise, 845u);
    records.push_back({"random bytes", noise});
    ShuffleRecord editors = BlankShuffle("x");
    PutStep(editors, 2, {'G', 2, 3, 0, 50});
    PutStep(editors, 3, {'G', 1, 0, 1, 10, 0, 0, 0, 0, -1});
    PutStep(editors, 4, {'P', 0, 2, 1, 5});
    PutStep(editors, 5, {'&', 2, 5, 0, 0, 0, 4, 3, 2});
    PutStep(editors, 6, {'L', 5, 8, 0, 0, 0, 4, -2, 2});
    PutStep(editors, 7, {'S', 8, 0, 1, 13, 3, 13});
    PutStep(editors, 8, {'M', 8, 0, 0, 312});
    PutStep(editors, 78, {'X', 2, 4});
    records.push_back({"editors", editors});
    for (const auto& e : fs::directory_iterator(fs::path(KELVANE_SOURCE_DIR) / "data" / "shipped"))
        if (e.path().extension() == ".dat" && e.path().filename().string().rfind("USH", 0) == 0) {
            ShuffleRecord shipped;
            ASSERT_TRUE(ReadShuffleFile(e.path(), shipped)) << e.path();
            records.push_back({e.path().filename().string(), shipped});
        }
    // Five records were added by hand, so more than five proves that at least one shipped file was
    // found. Without this, a wrong path would quietly drop those checks.
    ASSERT_GT(records.size(), 5u);
    for (const auto& [what, rec] : records) {
        SCOPED_TRACE(what);
        const FieldTable table = ShuffleFields(rec);
        // No gaps may be left even for random bytes: a table built from a record must cover its
        // full length whatever step kinds the record holds.
        EXPECT_TRUE(FieldTableGaps(table, ShuffleRecord::kLength).empty());
        // The other records must also have values that fit the table's fields and pass the
        // validator, so the two sets of rules are held to agree on them.
        if (what != "random bytes") {
            EXPECT_EQ(FieldTableProblem(table, rec.raw()), "");
            EXPECT_TRUE(ValidateShuffle(rec)) << ValidateShuffle(rec).message();
        }
    }
}

} // namespace
} // namespace kel
