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
};

TEST_F(ArchiveFolder, NextNumberSkipsRunArchivesAndIndexReports)
{
    touch("sl1.SZP");
    touch("sl2.szp");
    touch("SL3.REP");
    touch("sl5.SZP");
    touch("sl7.txt");
    struct Case {
        int32_t last, next;
    };
    for (Case c : {Case{0, 4}, Case{3, 4}, Case{4, 6}, Case{5, 6}, Case{6, 7}, Case{100, 101}})
        EXPECT_EQ(NextArchiveNumber(dir, c.last), c.next) << "after " << c.last;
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
