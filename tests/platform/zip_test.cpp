/*
 * Writes small archives into a scratch folder and checks what the zip functions list, read,
 * extract and refuse. ZipTest gives each test its own folder and removes it afterwards; Bytes
 * turns literals and named strings into the views that ZipMember::FromBytes takes. Several failure
 * tests look at the disk as well as at the returned Status, because a failed call must leave no
 * archive, partial file or extracted output. For damage, PatchDirectoryEntry alters a good archive
 * in place, which is then read under a size limit.
 */
#include "platform/zip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "base/recordfile.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so different tests running side by side do not
        // clear each other's folder. Removing it first drops what an interrupted run left.
        dir = fs::temp_directory_path() / ("kel_zip_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// A view of the characters, which must outlive the archive writing: a string literal or a named
// string (a temporary std::string would be gone before WriteZip reads it).
std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

TEST_F(ZipTest, WriteListReadAndExtract)
{
    // A long run of one letter packs well, so the size check below shows that members are really
    // compressed and not just stored.
    const std::string big(300000, 'z');
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // WriteZip reads the file.
    std::ofstream(dir / "notes.txt") << "from a file";
    const ZipMember members[] = {ZipMember::FromBytes("temp.SZZ", Bytes(big)),
                                 ZipMember::FromFile("notes.txt", dir / "notes.txt")};
    ASSERT_TRUE(WriteZip(dir / "sl1.SZP", members).ok());
    EXPECT_FALSE(fs::exists(dir / "sl1.SZP.part"));
    EXPECT_LT(fs::file_size(dir / "sl1.SZP"), big.size());

    std::vector<std::string> names;
    ASSERT_TRUE(ListZipMembers(dir / "sl1.SZP", names).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"temp.SZZ", "notes.txt"}));

    std::vector<uint8_t> data;
    ASSERT_TRUE(ReadZipMember(dir / "sl1.SZP", "TEMP.szz", data).ok()); // letter case ignored
    EXPECT_EQ(std::string(data.begin(), data.end()), big);

    ASSERT_TRUE(ExtractZipMember(dir / "sl1.SZP", "notes.txt", dir / "out.txt").ok());
    std::string out;
    ASSERT_TRUE(ReadWholeFile(dir / "out.txt", out).ok());
    EXPECT_EQ(out, "from a file");
}

// By position every member is read, also one whose name differs from another's only in letter
// case (a lookup by name finds the first of them twice).
TEST_F(ZipTest, MembersAreReadByPosition)
{
    const ZipMember members[] = {ZipMember::FromBytes("a.txt", Bytes("lower")), ZipMember::FromBytes("A.TXT", Bytes("UPPER")),
                                 ZipMember::FromBytes("b.txt", Bytes(""))};
    ASSERT_TRUE(WriteZip(dir / "case.zip", members).ok());
    const char* const expected[] = {"lower", "UPPER", ""};
    std::vector<uint8_t> data;
    for (size_t i = 0; i < 3; ++i) {
        // data is reused, so reading the empty third member must clear the "UPPER" read before it.
        ASSERT_TRUE(ReadZipMemberAt(dir / "case.zip", i, data).ok()) << i;
        EXPECT_EQ(std::string(data.begin(), data.end()), expected[i]) << i;
    }
    const Status past = ReadZipMemberAt(dir / "case.zip", 3, data);
    EXPECT_FALSE(past.ok());
    EXPECT_NE(past.message().find("case.zip"), std::string::npos) << past.message();
    EXPECT_TRUE(data.empty());
    EXPECT_FALSE(ReadZipMemberAt(dir / "missing.zip", 0, data).ok());
}

TEST_F(ZipTest, RewritingReplacesTheWholeArchive)
{
    const ZipMember first[] = {ZipMember::FromBytes("a.txt", Bytes("1")), ZipMember::FromBytes("b.txt", Bytes("2"))};
    const ZipMember second[] = {ZipMember::FromBytes("c.txt", Bytes("3"))};
    ASSERT_TRUE(WriteZip(dir / "x.zip", first).ok());
    // Writing to an existing path replaces it: a.txt and b.txt must not survive beside c.txt.
    ASSERT_TRUE(WriteZip(dir / "x.zip", second).ok());
    std::vector<std::string> names;
    ASSERT_TRUE(ListZipMembers(dir / "x.zip", names).ok());
    EXPECT_EQ(names, std::vector<std::string>{"c.txt"});
}

TEST_F(ZipTest, MemberNamesMustBeBareNames)
{
    const ZipMember good[] = {ZipMember::FromBytes("temp.SZZ", Bytes("data"))};
    ASSERT_TRUE(WriteZip(dir / "ok.zip", good).ok());
    // Separators, a drive colon and .. could point outside the folder a member is unpacked into,
    // and an empty name gives no file at all. Writing, reading and extracting must each refuse
    // them.
    for (const char* bad : {"../evil.txt", "sub/temp.SZZ", "..", "C:evil", "a\\b", ""}) {
        SCOPED_TRACE(bad);
        const ZipMember m[] = {ZipMember::FromBytes(bad, Bytes("x"))};
        EXPECT_FALSE(WriteZip(dir / "bad.zip", m).ok());
        std::vector<uint8_t> data;
        EXPECT_FALSE(ReadZipMember(dir / "ok.zip", bad, data).ok());
        EXPECT_FALSE(ExtractZipMember(dir / "ok.zip", bad, dir / "out").ok());
    }
    EXPECT_FALSE(fs::exists(dir / "bad.zip"));
    EXPECT_FALSE(fs::exists(dir / "out"));
}

TEST_F(ZipTest, FailuresAreReportedAndLeaveNothingBehind)
{
    std::vector<std::string> names;
    EXPECT_FALSE(ListZipMembers(dir / "missing.zip", names).ok());
    std::ofstream(dir / "junk.zip") << "not a zip archive";
    EXPECT_FALSE(ListZipMembers(dir / "junk.zip", names).ok());

    const ZipMember m[] = {ZipMember::FromBytes("a.txt", Bytes("1"))};
    ASSERT_TRUE(WriteZip(dir / "x.zip", m).ok());
    std::vector<uint8_t> data;
    EXPECT_FALSE(ReadZipMember(dir / "x.zip", "b.txt", data).ok());
    EXPECT_FALSE(ExtractZipMember(dir / "x.zip", "b.txt", dir / "b.txt").ok());
    EXPECT_FALSE(fs::exists(dir / "b.txt"));

    // WriteZip is expected neither to create a missing parent folder nor to accept an empty member
    // list.
    EXPECT_FALSE(WriteZip(dir / "no-folder" / "y.zip", m).ok());
    EXPECT_FALSE(WriteZip(dir / "empty.zip", {}).ok());
    // A source that cannot be read must fail the whole write, with neither the archive nor its
    // .part file left.
    const ZipMember missingSource[] = {ZipMember::FromFile("a.txt", dir / "nope.txt")};
    EXPECT_FALSE(WriteZip(dir / "z.zip", missingSource).ok());
    EXPECT_FALSE(fs::exists(dir / "z.zip"));
    EXPECT_FALSE(fs::exists(dir / "z.zip.part"));
}

// Sets a 32-bit field of the first central-directory entry: 16 is the checksum, 20 the stored
// size, 24 the unpacked size. The local header before the data keeps the true sizes.
void PatchDirectoryEntry(const fs::path& archive, size_t field, uint32_t value)
{
    // A failed ASSERT returns from this helper only; the calling test carries on.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(archive, bytes).ok());
    // Local headers start with PK 3 4, so this signature passes over them to the directory.
    const size_t entry = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(entry, std::string::npos);
    // Zip fields are little-endian: 300001 is 0x000493E1 and is written as E1 93 04 00.
    for (int i = 0; i < 4; ++i)
        bytes[entry + field + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    ASSERT_TRUE(WriteFileAtomic(archive, bytes).ok());
}

TEST_F(ZipTest, DamagedDirectoryEntriesAreRefusedBeforeReading)
{
    const std::string run(300000, 'z'); // a run archive's member is a few hundred KB
    constexpr size_t kChecksum = 16, kStored = 20, kUnpacked = 24;
    struct Case {
        const char* name;
        size_t field;
        uint32_t value;
        uint64_t limit;
        // A piece of the expected message. It tells the checks apart, so a case refused for
        // another reason fails.
        const char* says;
    };
    // The member really unpacks to 300000 bytes. The second case writes that true size, so it is
    // the 100000 limit that must refuse it. Deflate yields at most about 1032 bytes for each
    // stored one, so 10000000 would need nearly 9,700 stored bytes, far more than a run of one
    // letter takes. 300001 and 299999 miss the true size by one on either side.
    const Case cases[] = {
        {"about 4 GB claimed", kUnpacked, 0xFFFFFF00u, kZipMemberLimit, "claims 4294967040 bytes, more than"},
        {"more than the caller allows", kUnpacked, 300000, 100000, "more than the 100000"},
        {"more than its stored bytes can unpack to", kUnpacked, 10000000, kZipMemberLimit, "stored bytes"},
        {"stored bytes beyond the archive", kStored, 5000000, kZipMemberLimit, "in an archive of"},
        {"one byte more than the data holds", kUnpacked, 300001, kZipMemberLimit, "does not match the size"},
        {"one byte less than the data holds", kUnpacked, 299999, kZipMemberLimit, "does not match the size"},
        {"a checksum the data does not have", kChecksum, 0x12345678u, kZipMemberLimit, "CRC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The archive is written afresh each round, so one case's damage does not carry into the
        // next.
        const fs::path archive = dir / "sl7.SZP";
        const ZipMember m[] = {ZipMember::FromBytes("temp.SZZ", Bytes(run))};
        ASSERT_TRUE(WriteZip(archive, m).ok());
        PatchDirectoryEntry(archive, c.field, c.value);

        // Starts with content, so the check for empty below shows that a failed read clears it.
        std::vector<uint8_t> data{1, 2, 3};
        const Status s = ReadZipMember(archive, "temp.SZZ", data, c.limit);
        EXPECT_FALSE(s.ok());
        EXPECT_NE(s.message().find("Cannot read the archive sl7.SZP: temp.SZZ is damaged"), std::string::npos) << s.message();
        EXPECT_NE(s.message().find(c.says), std::string::npos) << s.message();
        EXPECT_TRUE(data.empty());
        EXPECT_FALSE(ExtractZipMember(archive, "temp.SZZ", dir / "out.SZZ", c.limit).ok());
        EXPECT_FALSE(fs::exists(dir / "out.SZZ"));
    }

    // The same member, undamaged, reads at its own size as the limit.
    const ZipMember m[] = {ZipMember::FromBytes("temp.SZZ", Bytes(run))};
    ASSERT_TRUE(WriteZip(dir / "ok.SZP", m).ok());
    std::vector<uint8_t> data;
    // The limit is inclusive: 300000 bytes pass a limit of 300000.
    ASSERT_TRUE(ReadZipMember(dir / "ok.SZP", "temp.SZZ", data, run.size()).ok());
    EXPECT_EQ(data.size(), run.size());
}

} // namespace
} // namespace kel
