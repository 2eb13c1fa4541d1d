#include "records/archivelog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

} // namespace
} // namespace kel
