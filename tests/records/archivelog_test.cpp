#include "records/archivelog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "recordlayout_testutil.h"

namespace kel {
namespace {

using testing::LE;
using testing::LE16;
using testing::Text;
using R = ArchiveLogRecord;

TEST(ArchiveLogRecord, EveryFieldAtItsOffset)
{
    std::vector<testing::ValueCase<R>> cases = {
        {"Title", 0, Text("Six decks H17", 60), [](R& r) { r.setTitle("Six decks H17"); },
         [](const R& r) { return r.Title() == "Six decks H17"; }},
        {"Subtitle", 60, Text("Spread 1-12", 40), [](R& r) { r.setSubtitle("Spread 1-12"); },
         [](const R& r) { return r.Subtitle() == "Spread 1-12"; }},
        {"Date", 100, LE(45000.75), [](R& r) { r.setDate(45000.75); }, [](const R& r) { return r.Date() == 45000.75; }},
        {"Rounds", 108, LE(2.5e7f), [](R& r) { r.setRounds(2.5e7f); }, [](const R& r) { return r.Rounds() == 2.5e7f; }},
        {"Kind", 112, {'M'}, [](R& r) { r.setKind(R::kMultiSimRun); }, [](const R& r) { return r.Kind() == 'M'; }},
        {"Note", 113, Text("checked", 80), [](R& r) { r.setNote("checked"); }, [](const R& r) { return r.Note() == "checked"; }},
        {"ExtendedRange", 193, LE16(-1), [](R& r) { r.setExtendedRange(-1); },
         [](const R& r) { return r.ExtendedRange() == -1; }},
    };
    testing::CheckFields(cases);
}

class ArchiveFolder : public testing::TempDirTest {
protected:
    void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
    // A catalogue of `records` records, "run 1", "run 2", ...
    void catalogue(long records)
    {
        std::filesystem::remove(dir / "ARC.LOG");
        for (long k = 1; k <= records; ++k) {
            R rec;
            rec.setTitle("run " + std::to_string(k));
            ASSERT_TRUE(WriteArchiveLog(dir, k, rec).ok());
        }
    }
    long records() const { return RecordCount(dir / "ARC.LOG", R::kLength); }
};

// The next number steps over run archives and index reports, from the number last given out, but
// never from further than the catalogue can reach: its end, the archives after it and a few
// numbers no archive holds. A counter that ran far ahead (a damaged settings file) names no archive
// beyond that.
TEST_F(ArchiveFolder, NextNumberSkipsRunArchivesAndIndexReports)
{
    touch("sl1.SZP");
    touch("sl2.szp");
    touch("SL3.REP");
    touch("sl5.SZP");
    touch("sl7.txt");
    struct Case {
        int32_t last;
        long catalogue;
        int32_t next;
    };
    constexpr int32_t reach = static_cast<int32_t>(kUnusedCataloguePlaces);
    for (Case c : {Case{0, 0, 4}, Case{3, 3, 4}, Case{4, 4, 6}, Case{5, 5, 6}, Case{6, 6, 7}, Case{100, 100, 101},
                   Case{2, 6, 4}, Case{-5, 6, 4}, Case{100, 6, 101},
                   // Past the reach: 6 + 100 after a catalogue of 6; 5 + 99 without one (4 is unused).
                   Case{500, 6, 6 + reach + 1}, Case{110453587, 0, 5 + (reach - 1) + 1}}) {
        catalogue(c.catalogue);
        EXPECT_EQ(NextArchiveNumber(dir, c.last), c.next) << "after " << c.last << " with " << c.catalogue << " records";
    }
}

// A record past the catalogue's end is written when the numbers in between belong to archives
// without a record, or are few; their places get blank records. A number further on is refused
// and the catalogue is left as it was.
TEST_F(ArchiveFolder, RecordsPastTheEndOnlyForArchivesInBetween)
{
    for (int k = 3; k <= 250; ++k)
        touch("sl" + std::to_string(k) + (k % 2 ? ".SZP" : ".REP"));
    struct Case {
        long before, n;
        bool written;
    };
    const Case cases[] = {
        {2, 3, true},   {2, 251, true},        {2, 251 + kUnusedCataloguePlaces, true},
        {2, 252 + kUnusedCataloguePlaces, false}, {0, 110453587, false}, {2, 110453587, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.n) + " after " + std::to_string(c.before));
        catalogue(c.before);
        R rec;
        rec.setTitle("new");
        const Status s = WriteArchiveLog(dir, c.n, rec);
        EXPECT_EQ(s.ok(), c.written) << s.message();
        EXPECT_EQ(records(), c.written ? c.n : c.before);
        R back;
        if (c.written) {
            ASSERT_TRUE(ReadArchiveLog(dir, c.n, back).ok());
            EXPECT_EQ(back.Title(), "new");
            ASSERT_TRUE(ReadArchiveLog(dir, c.n - 1, back).ok());
            EXPECT_EQ(back.Title(), c.n - 1 <= c.before ? "run " + std::to_string(c.n - 1) : "");
        } else {
            EXPECT_NE(s.message().find("ARC.LOG"), std::string::npos) << s.message();
        }
    }
}

TEST_F(ArchiveFolder, RecordNIsWrittenAtItsPlace)
{
    R rec;
    rec.setTitle("third");
    ASSERT_TRUE(WriteArchiveLog(dir, 3, rec).ok());
    EXPECT_EQ(std::filesystem::file_size(dir / "ARC.LOG"), 3u * 212u);
    R back;
    ASSERT_TRUE(ReadArchiveLog(dir, 3, back).ok());
    EXPECT_EQ(back.Title(), "third");
    ASSERT_TRUE(ReadArchiveLog(dir, 1, back).ok());
    EXPECT_EQ(back.Title(), "");
}

// A written entry against what no writer leaves: each row changes one field of a sound entry. The
// texts are never damage, whatever bytes they hold: they are shown with those bytes replaced.
TEST(ArchiveLogEntry, WhatTheWritersLeaveIsSoundAndNothingElse)
{
    R sound;
    sound.setTitle("Six decks");
    sound.setSubtitle("");
    sound.setNote("");
    sound.setDate(46000.5);
    sound.setRounds(2e9f);
    sound.setKind(R::kBatchRun);
    const struct {
        const char* what;
        std::function<void(R&)> change;
        const char* problem; // "" for a sound entry
    } cases[] = {
        {"as written", [](R&) {}, ""},
        {"every kind", [](R& r) { r.setKind('C'); }, ""},
        {"the oldest Vantor runs' kind", [](R& r) { r.setKind('\0'); }, ""},
        {"a note with a line break and a tab", [](R& r) { r.setNote("first\r\nsecond\tthird"); }, ""},
        {"a title pasted with a vertical tab and a form feed", [](R& r) { r.setTitle("Six\x0B" "decks\x0C"); }, ""},
        {"texts never filled", [](R& r) { r.setNote(std::string(80, '\0')); }, ""},
        {"the date of an empty entry", [](R& r) { r.setDate(0); }, ""},
        {"the last second of 2099", [](R& r) { r.setDate(73051.0 - 1.0 / 86400); }, ""},
        {"the most rounds a run is asked for", [](R& r) { r.setRounds(3e11f); }, ""},
        {"a Vantor run of the extended count range", [](R& r) { r.setExtendedRange(-1); }, ""},
        // What an import takes from a history file: any date of the calendar, any 32-bit count,
        // any 16-bit flag.
        {"31 December 9999", [](R& r) { r.setDate(2958465.0); }, ""},
        {"the last second of the calendar", [](R& r) { r.setDate(kArchiveLogLastDate); }, ""},
        {"the first day of the calendar", [](R& r) { r.setDate(-657434.0); }, ""},
        {"the first second of the calendar", [](R& r) { r.setDate(kArchiveLogFirstDate); }, ""},
        {"minus five million rounds", [](R& r) { r.setRounds(-5e6f); }, ""},
        {"the least 32-bit count", [](R& r) { r.setRounds(-2147483648.0f); }, ""},
        {"an extended-range flag of 1", [](R& r) { r.setExtendedRange(1); }, ""},
        {"an extended-range flag of -32768", [](R& r) { r.setExtendedRange(-32768); }, ""},
        {"a letter of no kind", [](R& r) { r.setKind('Q'); }, "has the archive kind \"Q\", which no archive has"},
        {"a control character for a kind", [](R& r) { r.setKind('\x05'); }, "has the archive kind of code 5"},
        {"a byte past the letters", [](R& r) { r.setKind('\xA4'); }, "has the archive kind of code 164"},
        {"the day after the calendar", [](R& r) { r.setDate(2958466.0); }, "holds no date"},
        {"the day before the calendar", [](R& r) { r.setDate(-657435.0); }, "holds no date"},
        {"no date at all", [](R& r) { r.setDate(std::nan("")); }, "holds no date"},
        {"a part of a round", [](R& r) { r.setRounds(12.5f); }, "the number of rounds is 12.5"},
        {"3e38 rounds", [](R& r) { r.setRounds(3e38f); }, "the number of rounds is 3e+38"},
        {"below any 32-bit count", [](R& r) { r.setRounds(-3e9f); }, "the number of rounds is -3000000000"},
        {"no number", [](R& r) { r.setRounds(std::numeric_limits<float>::infinity()); }, "the number of rounds is infinite"},
    };
    for (const auto& c : cases) {
        R rec = sound;
        c.change(rec);
        const std::string problem = ArchiveLogEntryProblem(rec, true, "sl5.SZP");
        if (*c.problem == 0)
            EXPECT_EQ(problem, "") << c.what;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(problem.empty(), FieldTableProblem(ArchiveLogFields(), rec.raw()).empty()) << c.what;
    }
    // A record not held, or held as zero bytes only, was never written: no damage.
    EXPECT_EQ(ArchiveLogEntryProblem(sound, false, "sl5.SZP"), "");
    EXPECT_EQ(ArchiveLogEntryProblem(R{}, true, "sl5.SZP"), "");
    // An index report's entry is an index report's.
    EXPECT_EQ(ArchiveLogEntryProblem(sound, true, "sl5.REP"),
              "its entry for sl5.REP is the entry of a batch run, not of an index report");
    R report = sound;
    report.setKind(R::kIndexRun);
    EXPECT_EQ(ArchiveLogEntryProblem(report, true, "sl5.REP"), "");
}

TEST(ArchiveLogEntry, TheTableCoversTheRecordAndTextsAreShownWithoutControlBytes)
{
    EXPECT_TRUE(FieldTableGaps(ArchiveLogFields(), R::kLength).empty());
    R rec;
    rec.setTitle("Walk\x0B" "title\x0C");
    rec.setNote("first\r\nsecond\x0B");
    EXPECT_EQ(rec.Title(), "Walk title");
    EXPECT_EQ(rec.Note(), "first\r\nsecond");
}

// A command reads its run's entry: one the catalogue does not hold (past its end, cut short, a
// blank place before a written record, no catalogue at all) is the empty entry; one holding a
// field out of range is refused by the catalogue's and the archive's names.
TEST_F(ArchiveFolder, ACommandReadsAnEntryNeverWrittenAsTheEmptyEntry)
{
    R back;
    ASSERT_TRUE(ReadArchiveLogEntry(dir, 2, "sl2.SZP", back).ok()); // no catalogue
    EXPECT_EQ(back, EmptyArchiveLogEntry());
    EXPECT_EQ(back.Kind(), R::kBasicRun);
    EXPECT_EQ(back.Title(), "");
    EXPECT_EQ(back.Date(), 0);

    R rec;
    rec.setTitle("second");
    rec.setDate(46000.5);
    rec.setKind(R::kBasicRun);
    ASSERT_TRUE(WriteArchiveLog(dir, 2, rec).ok());
    ASSERT_TRUE(ReadArchiveLogEntry(dir, 2, "sl2.SZP", back).ok());
    EXPECT_EQ(back.Title(), "second");
    // Record 1 is the blank place before record 2; record 3 lies past the end.
    for (long n : {1L, 3L}) {
        ASSERT_TRUE(ReadArchiveLogEntry(dir, n, "sl" + std::to_string(n) + ".SZP", back).ok()) << n;
        EXPECT_EQ(back, EmptyArchiveLogEntry()) << n;
    }
    ASSERT_TRUE(ReadArchiveLogEntry(dir, 3, "sl3.REP", back).ok());
    EXPECT_EQ(back.Kind(), R::kIndexRun);
    // A catalogue cut inside record 2 keeps the fields that survived whole; the others are the
    // empty entry's (here the one a caller gives: the kind its archive file tells).
    rec.setSubtitle("a description");
    rec.setRounds(2.5e6f);
    rec.setKind(R::kBatchRun);
    rec.setNote("a note");
    ASSERT_TRUE(WriteArchiveLog(dir, 2, rec).ok());
    R empty = EmptyArchiveLogEntry();
    empty.setKind('U');
    const struct {
        size_t held;
        const char* title;
        double date;
        float rounds;
        char kind;
        const char* note;
    } cuts[] = {
        {211, "second", 46000.5, 2.5e6f, R::kBatchRun, "a note"}, // only a reserved byte lost
        {193, "second", 46000.5, 2.5e6f, R::kBatchRun, "a note"}, // the flag lost
        {150, "second", 46000.5, 2.5e6f, R::kBatchRun, ""},       // inside the note
        {110, "second", 46000.5, 0, 'U', ""},                     // inside the rounds
        {104, "second", 0, 0, 'U', ""},                           // inside the date
        {30, "", 0, 0, 'U', ""},                                  // inside the title
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.held);
        std::filesystem::resize_file(dir / "ARC.LOG", 212 + c.held);
        ASSERT_TRUE(ReadArchiveLogEntry(dir, 2, "sl2.SZP", back, &empty).ok());
        EXPECT_EQ(back.Title(), c.title);
        EXPECT_EQ(back.Date(), c.date);
        EXPECT_EQ(back.Rounds(), c.rounds);
        EXPECT_EQ(back.Kind(), c.kind);
        EXPECT_EQ(back.Note(), c.note);
        ASSERT_TRUE(WriteArchiveLog(dir, 2, rec).ok());
    }
    // Zero bytes only where the cut fell: nothing was written there.
    std::filesystem::resize_file(dir / "ARC.LOG", 212);
    std::filesystem::resize_file(dir / "ARC.LOG", 212 + 100);
    ASSERT_TRUE(ReadArchiveLogEntry(dir, 2, "sl2.SZP", back).ok());
    EXPECT_EQ(back, EmptyArchiveLogEntry());

    rec.setRounds(-3e9f);
    ASSERT_TRUE(WriteArchiveLog(dir, 2, rec).ok());
    const Status s = ReadArchiveLogEntry(dir, 2, "sl2.SZP", back);
    EXPECT_EQ(s.message(), "The archive catalogue ARC.LOG is damaged: its entry for sl2.SZP: the number of rounds is "
                           "-3000000000; it must be a whole number from -2147483648 to 300000000000.");
    EXPECT_EQ(back.Title(), "");
}

} // namespace
} // namespace kel
