#include "archive/operations.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>

#include "archive/catalogue.h"
#include "archive_fixture.h"
#include "records/simarchive.h"

namespace kel {
namespace {

using archivetest::ArchiveFolderTest;
using archivetest::Bytes;
using archivetest::Entry;
using archivetest::ReadAll;

class OperationsTest : public ArchiveFolderTest {};

TEST_F(OperationsTest, ClaimingANumberSkipsTakenOnesAndSavesTheSettings)
{
    OpenRecordFile file;
    ASSERT_TRUE(file.open(dir / "namessim.dat", UserSettingsRecord::kLength, true).ok());
    UserSettingsRecord settings;
    settings.setArchiveCount(4);
    std::ofstream(dir / "sl5.SZP") << "x";
    std::ofstream(dir / "SL6.rep") << "x";
    int32_t n = 0;
    ASSERT_TRUE(ClaimArchiveNumber(dir, settings, file, n).ok());
    EXPECT_EQ(n, 7);
    UserSettingsRecord saved;
    ASSERT_TRUE(file.read(1, saved).ok());
    EXPECT_EQ(saved.ArchiveCount(), 7);

    // A counter far past the catalogue (the last 32-bit number) is not followed: the number goes on
    // after the archives past the catalogue's end and the few numbers no archive holds (1 to 4 here
    // count among them), and its record can be written.
    settings.setArchiveCount(std::numeric_limits<int32_t>::max());
    ASSERT_TRUE(ClaimArchiveNumber(dir, settings, file, n).ok());
    EXPECT_EQ(n, 6 + (kUnusedCataloguePlaces - 4) + 1);
    EXPECT_EQ(settings.ArchiveCount(), n);
    EXPECT_TRUE(WriteArchiveLog(dir, n, ArchiveLogRecord()).ok());
}

TEST_F(OperationsTest, DeletingArchiveFiles)
{
    struct Case {
        const char* key;
        bool onlyArchives, runsOnly, removed;
    };
    const Case cases[] = {
        {"sl1.SZP", true, false, true},  {"sl2.REP", true, false, true}, {"sl3.REP", true, true, false},
        {"notes.txt", true, false, false}, {"notes.txt", false, false, true}, {"sub/sl4.SZP", false, false, false},
    };
    fs::create_directories(dir / "sub");
    for (const Case& c : cases) {
        const fs::path file = dir / c.key;
        std::ofstream(file) << "x";
        EXPECT_EQ(DeleteArchiveFile(dir / "sub" / "..", c.key, c.onlyArchives, c.runsOnly), c.removed) << c.key;
        EXPECT_EQ(fs::exists(file), !c.removed) << c.key;
        fs::remove(file);
    }
    EXPECT_FALSE(DeleteArchiveFile(dir, "sl9.SZP", true)); // gone already: passed over
}

TEST_F(OperationsTest, DeleteAllTakesArchivesOrLogs)
{
    for (const char* f : {"sl1.SZP", "other.szp", "sl2.REP", "sl3.SZZ", "SL4.szz", "temp.SZZ"})
        std::ofstream(dir / f) << "x";
    EXPECT_EQ(DeleteAllArchives(dir, 0), 2);
    EXPECT_TRUE(fs::exists(dir / "temp.SZZ"));
    EXPECT_TRUE(fs::exists(dir / "sl1.SZP"));
    EXPECT_EQ(DeleteAllArchives(dir, -1), 2);
    EXPECT_FALSE(fs::exists(dir / "other.szp"));
    EXPECT_TRUE(fs::exists(dir / "sl2.REP"));
}

TEST_F(OperationsTest, NotesAreCutToTheirFields)
{
    Archive(3, {"Old title", ' ', {2024, 1, 1, 0, 0, 0}, 5, "Text", "Old note"});
    const std::string title70(70, 't');
    const std::string note80 = std::string(79, 'n') + "!";
    ASSERT_TRUE(EditArchiveNotes(dir, 3, title70, note80).ok());
    const ArchiveLogRecord r = CatalogueEntry(dir, 3);
    EXPECT_EQ(r.Title(), std::string(60, 't'));
    EXPECT_EQ(r.Note(), note80);
    EXPECT_EQ(r.Subtitle(), "Text"); // the rest of the record as it was
    EXPECT_EQ(r.Rounds(), 5);
}

TEST_F(OperationsTest, UnpackingAnArchivedRunTakesItsRunFileOnly)
{
    const std::vector<uint8_t> image = archivetest::RunImage("Archived config", 4'000'000, 100'000'000);
    const std::string x = "x";
    const ZipMember members[] = {ZipMember::FromBytes("temp.SZZ", image), ZipMember::FromBytes("notes.txt", Bytes(x))};
    ASSERT_TRUE(WriteZip(dir / "sl2.SZP", members).ok());

    ASSERT_TRUE(ExtractRunFile(dir, "sl2.SZP").ok());
    EXPECT_FALSE(fs::exists(dir / "notes.txt"));
    ArchivedConfig a;
    ASSERT_TRUE(ReadArchivedConfig(dir / "temp.SZZ", a).ok());
    EXPECT_EQ(a.marker, kSimArchiveMarker);
    EXPECT_EQ(a.roundsPlayed, 4'000'000);
    EXPECT_EQ(a.setup.ConfigName(), "Archived config");
    EXPECT_EQ(a.param.Rounds(), 100'000'000);

    const ZipMember other = ZipMember::FromBytes("other.bin", Bytes(x));
    ASSERT_TRUE(WriteZip(dir / "sl3.SZP", {&other, 1}).ok());
    const Status s = ExtractRunFile(dir, "sl3.SZP");
    EXPECT_EQ(s.message().rfind("Compression error: ", 0), 0u) << s.message();
    EXPECT_FALSE(ExtractRunFile(dir, "../sl2.SZP").ok());
}

TEST_F(OperationsTest, AReportThatCannotBeCopiedNamesItsPath)
{
    std::ofstream(dir / "temp.rep") << "old";
    const Status s = CopyReportFile(dir, 8);
    EXPECT_NE(s.message().find((dir / "sl8.REP").string()), std::string::npos) << s.message();
    std::ofstream(dir / "sl8.REP") << "report lines";
    ASSERT_TRUE(CopyReportFile(dir, 8).ok());
    EXPECT_EQ(ReadAll(dir / "temp.rep"), "report lines");
}

TEST_F(OperationsTest, UnzipAFileIntoItsOwnFolder)
{
    const fs::path sub = dir / "downloads";
    fs::create_directories(sub);
    std::ofstream(sub / "a.txt") << "old";
    const std::string a = "new", b = "zip";
    const ZipMember members[] = {ZipMember::FromBytes("a.txt", Bytes(a)), ZipMember::FromBytes("sl7.SZP", Bytes(b))};
    ASSERT_TRUE(WriteZip(sub / "pack.zip", members).ok());
    UnzipOutcome outcome;
    ASSERT_TRUE(UnzipIntoOwnFolder(sub / "pack.zip", {}, outcome).ok());
    EXPECT_EQ(outcome.written.size(), 2u);
    EXPECT_EQ(ReadAll(sub / "a.txt"), "new");
    EXPECT_EQ(ReadAll(sub / "sl7.SZP"), "zip");
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
}

// The folder's files and their contents, scratch folders included.
std::map<std::string, std::string> Listing(const fs::path& folder)
{
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? ReadAll(e.path()) : "<folder>";
    return out;
}

// What an unzip may replace: a member that `never` names (in any letter case) is never written, and
// the files the folder holds already (found in any letter case) are put to one question, by the
// archive's names: a no keeps them and unpacks the rest, a yes replaces them.
TEST_F(OperationsTest, UnzipReplacesTheFoldersFilesOnlyWithAYesAndNeverWhatItMustNot)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        const fs::path sub = dir / (yes ? "yes" : "no");
        fs::create_directories(sub);
        std::ofstream(sub / "a.txt") << "the user's a";
        std::ofstream(sub / "Settings.DAT") << "the user's settings";
        const std::string a = "zip a", b = "zip b", settings = "the sender's settings";
        const ZipMember members[] = {ZipMember::FromBytes("A.TXT", Bytes(a)), ZipMember::FromBytes("b.txt", Bytes(b)),
                                     ZipMember::FromBytes("SETTINGS.dat", Bytes(settings))};
        ASSERT_TRUE(WriteZip(sub / "pack.zip", members).ok());
        std::vector<std::vector<std::string>> asked;
        UnzipChoices choices;
        choices.never = {"settings.dat"};
        choices.replace = [&](const std::vector<std::string>& existing) {
            asked.push_back(existing);
            return yes;
        };
        UnzipOutcome outcome;
        ASSERT_TRUE(UnzipIntoOwnFolder(sub / "pack.zip", choices, outcome).ok());
        EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"A.TXT"}}));
        EXPECT_EQ(ReadAll(sub / "a.txt"), yes ? a : "the user's a");
        EXPECT_EQ(ReadAll(sub / "b.txt"), b);
        EXPECT_EQ(ReadAll(sub / "Settings.DAT"), "the user's settings");
        EXPECT_EQ(outcome.kept, yes ? std::vector<std::string>{} : std::vector<std::string>{"A.TXT"});
        EXPECT_EQ(outcome.never, std::vector<std::string>{"SETTINGS.dat"});
        EXPECT_EQ(outcome.written.size(), yes ? 2u : 1u);
        EXPECT_EQ(Listing(sub).size(), 4u); // the zip and its three names, no scratch folder left
    }
}

TEST_F(OperationsTest, AFailedUnzipChangesNothingInTheFolder)
{
    const fs::path sub = dir / "downloads";
    fs::create_directories(sub);
    std::ofstream(sub / "a.txt") << "old";
    // Its first member is sound, its second fails its CRC check.
    fs::copy_file(KELVANE_TEST_DIR "/fixtures/second-member-damaged.zip", sub / "pack.zip");
    const auto before = Listing(sub);
    UnzipOutcome outcome;
    Status s = UnzipIntoOwnFolder(sub / "pack.zip", {}, outcome);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.message().rfind(kCompressionErrorText, 0), 0u) << s.message();
    EXPECT_NE(s.message().find("nothing was unpacked"), std::string::npos) << s.message();
    EXPECT_EQ(Listing(sub), before);
    EXPECT_TRUE(outcome.written.empty());

    // Sound members, but a folder holds the second one's name: a folder is never replaced, and
    // the first member is not moved in either.
    const std::string a = "new", b = "zip";
    const ZipMember members[] = {ZipMember::FromBytes("a.txt", Bytes(a)), ZipMember::FromBytes("b.txt", Bytes(b))};
    ASSERT_TRUE(WriteZip(sub / "pack.zip", members).ok());
    fs::create_directories(sub / "b.txt" / "inside");
    const auto before2 = Listing(sub);
    s = UnzipIntoOwnFolder(sub / "pack.zip", {}, outcome);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("b.txt"), std::string::npos) << s.message();
    EXPECT_EQ(Listing(sub), before2);
    EXPECT_EQ(ReadAll(sub / "a.txt"), "old");
}

// Members are read by their position: two whose names differ only in letter case would land on
// one file of the folder (which finds files in any case), so such an archive is refused whole,
// however sound its members, and nothing is written.
TEST_F(OperationsTest, MembersWhoseNamesDifferOnlyInLetterCaseAreRefused)
{
    const fs::path sub = dir / "downloads";
    fs::create_directories(sub);
    std::ofstream(sub / "a.txt") << "old";
    const std::string a = "lower", b = "UPPER";
    const ZipMember members[] = {ZipMember::FromBytes("a.txt", Bytes(a)), ZipMember::FromBytes("A.TXT", Bytes(b))};
    ASSERT_TRUE(WriteZip(sub / "pack.zip", members).ok());
    const auto before = Listing(sub);
    UnzipOutcome outcome;
    const Status s = UnzipIntoOwnFolder(sub / "pack.zip", {}, outcome);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("\"a.txt\" and \"A.TXT\""), std::string::npos) << s.message();
    EXPECT_NE(s.message().find("nothing was unpacked"), std::string::npos) << s.message();
    EXPECT_EQ(Listing(sub), before);
    EXPECT_TRUE(outcome.written.empty());
}

// The first member replaces a file of the folder, then the second member's move fails: the
// replaced file comes back, and the folder's listing and every file's bytes are as before.
TEST_F(OperationsTest, AMoveThatFailsPutsBackWhatTheEarlierMovesReplaced)
{
    for (const bool secondExists : {false, true}) {
        SCOPED_TRACE(secondExists ? "the second member replaces a file too" : "the second member is new");
        const fs::path sub = dir / (secondExists ? "both" : "one");
        fs::create_directories(sub);
        std::ofstream(sub / "a.txt") << "the user's a";
        std::ofstream(sub / "keep.txt") << "not in the zip";
        if (secondExists)
            std::ofstream(sub / "b.txt") << "the user's b";
        const std::string a = "zip a", b = "zip b";
        const ZipMember members[] = {ZipMember::FromBytes("a.txt", Bytes(a)), ZipMember::FromBytes("b.txt", Bytes(b))};
        ASSERT_TRUE(WriteZip(sub / "pack.zip", members).ok());
        const auto before = Listing(sub);

        bool firstMovedIn = false;
        const RenameFileFn rename = [&](const fs::path& from, const fs::path& to, std::error_code& ec) {
            // The new b.txt cannot be written; every other move is real.
            if (to == sub / "b.txt" && from.parent_path().filename() == "new") {
                ec = std::make_error_code(std::errc::permission_denied);
                return;
            }
            fs::rename(from, to, ec);
            if (!ec && to == sub / "a.txt" && ReadAll(to) == a)
                firstMovedIn = true;
        };
        UnzipOutcome outcome;
        const Status s = UnzipIntoOwnFolder(sub / "pack.zip", {}, outcome, rename);
        EXPECT_TRUE(firstMovedIn); // the undo path was reached
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find("b.txt"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find("nothing was unpacked"), std::string::npos) << s.message();
        EXPECT_EQ(Listing(sub), before); // scratch folder gone, every file's bytes as they were
        EXPECT_TRUE(outcome.written.empty());
    }
}

} // namespace
} // namespace kel
