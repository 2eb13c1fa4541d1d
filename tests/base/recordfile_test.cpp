#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "base/datafolder.h"
#include "base/fixedrecord.h"
#include "base/recordfile.h"

using namespace kel;

namespace {
struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() / ("kel-base-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};
} // namespace

TEST(RecordFiles, ReadingAMissingFileNeverCreatesIt)
{
    TempDir d;
    FixedRecord<10> r;
    r.setI16(0, 7);
    Status s = ReadRecord(d.path / "none.dat", 1, r);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message().find("none.dat"), std::string::npos);
    EXPECT_FALSE(fs::exists(d.path / "none.dat"));
    EXPECT_EQ(r.i16(0), 0);
}

TEST(RecordFiles, WriteThenReadRecordsAndPastTheEnd)
{
    TempDir d;
    auto f = d.path / "x.dat";
    FixedRecord<10> a, b;
    a.setI32(2, 1234);
    ASSERT_TRUE(WriteRecord(f, 1, FixedRecord<10>{}).ok());
    ASSERT_TRUE(WriteRecord(f, 2, FixedRecord<10>{}).ok());
    ASSERT_TRUE(WriteRecord(f, 3, a).ok());
    EXPECT_EQ(fs::file_size(f), 30u);
    ASSERT_TRUE(ReadRecord(f, 3, b).ok());
    EXPECT_EQ(b.i32(2), 1234);
    b.setByte(0, 9);
    ASSERT_TRUE(ReadRecord(f, 7, b).ok()); // past the end reads as zeros
    EXPECT_EQ(b, FixedRecord<10>{});
    EXPECT_EQ(RecordCount(f, 10), 3);
    EXPECT_FALSE(ReadRecord(f, 0, b).ok());
}

// A write replaces a record the file holds or adds the one right after its last whole record (over
// the part of one a cut left); a record further on is refused with the file left as it was, so a
// damaged record number never fills the disk.
TEST(RecordFiles, ARecordIsAddedOnlyRightAfterTheLast)
{
    struct Case {
        long bytesBefore; // -1: no file
        long n;
        bool written;
        long bytesAfter; // -1: still no file
    };
    const Case cases[] = {
        {-1, 1, true, 10},         {-1, 2, false, -1},       {0, 1, true, 10},     {0, 2, false, 0},
        {20, 1, true, 20},         {20, 3, true, 30},        {20, 4, false, 20},   {20, 110453587, false, 20},
        {25, 3, true, 30},         {25, 4, false, 25},       {20, 0, false, 20},
    };
    FixedRecord<10> rec;
    rec.setText(0, 10, "entry");
    for (const Case& c : cases) {
        for (bool open : {false, true}) {
            SCOPED_TRACE(std::to_string(c.bytesBefore) + " bytes, record " + std::to_string(c.n) + (open ? ", kept open" : ""));
            TempDir d;
            const fs::path f = d.path / "ARC.LOG";
            if (c.bytesBefore >= 0)
                std::ofstream(f, std::ios::binary) << std::string(static_cast<size_t>(c.bytesBefore), 'x');
            Status s;
            if (open) {
                OpenRecordFile file;
                ASSERT_TRUE(file.open(f, 10, true).ok());
                s = file.write(c.n, rec);
            } else {
                s = WriteRecord(f, c.n, rec);
            }
            EXPECT_EQ(s.ok(), c.written) << s.message();
            if (open && c.bytesAfter < 0) // opening made the file
                EXPECT_EQ(fs::file_size(f), 0u);
            else if (c.bytesAfter < 0)
                EXPECT_FALSE(fs::exists(f));
            else
                EXPECT_EQ(static_cast<long>(fs::file_size(f)), c.bytesAfter);
            if (c.written) {
                FixedRecord<10> back;
                ASSERT_TRUE(ReadRecord(f, c.n, back).ok());
                EXPECT_EQ(back, rec);
            } else if (c.n > 0) {
                EXPECT_NE(s.message().find("Record " + std::to_string(c.n) + " of ARC.LOG cannot be written"), std::string::npos)
                    << s.message();
            }
        }
    }
}

TEST(RecordFiles, OpenFileKeepsReadingAndWriting)
{
    TempDir d;
    OpenRecordFile f;
    EXPECT_FALSE(f.open(d.path / "s.dat", 10, false).ok());
    EXPECT_FALSE(fs::exists(d.path / "s.dat"));
    ASSERT_TRUE(f.open(d.path / "s.dat", 10, true).ok());
    FixedRecord<10> r, back;
    r.setText(0, 10, "settings");
    ASSERT_TRUE(f.write(1, r).ok());
    ASSERT_TRUE(f.read(1, back).ok());
    EXPECT_EQ(back.textTrim(0, 10), "settings");
}

// While it lives, this process may write no file past `bytes`: a write beyond fails as on a
// full disk (the signal such a write raises is ignored, so the write returns an error).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

// Both whole-file writes (the durable one also syncs the file and its folder) replace the file
// whole and leave no temporary file, and fail into a folder that is not there.
TEST(RecordFiles, AtomicWriteReplacesWholeFile)
{
    const struct {
        const char* what;
        Status (*write)(const fs::path&, const std::string&);
    } writers[] = {{"atomic", &WriteFileAtomic}, {"durable", &WriteFileDurable}};
    for (const auto& w : writers) {
        SCOPED_TRACE(w.what);
        TempDir d;
        auto f = d.path / "w.txt";
        ASSERT_TRUE(w.write(f, std::string("first")).ok());
        ASSERT_TRUE(w.write(f, std::string("2")).ok());
        std::string s;
        ASSERT_TRUE(ReadWholeFile(f, s).ok());
        EXPECT_EQ(s, "2");
        EXPECT_FALSE(fs::exists(d.path / "w.txt.part"));
        EXPECT_FALSE(w.write(d.path / "no" / "dir.txt", std::string("x")).ok());
        EXPECT_FALSE(fs::exists(d.path / "no"));
        fs::create_directories(d.path / "folder");
        EXPECT_FALSE(ReadWholeFile(d.path / "folder", s).ok()); // a folder is no file, and no crash
        // A relative name writes into the current folder, which is synced as such.
        const fs::path here = fs::current_path();
        fs::current_path(d.path);
        EXPECT_TRUE(w.write("relative.txt", std::string("here")).ok());
        fs::current_path(here);
        ASSERT_TRUE(ReadWholeFile(d.path / "relative.txt", s).ok());
        EXPECT_EQ(s, "here");
    }
}

// A durable write that cannot be written whole (a full disk) leaves the file it would replace as
// it was, whole, and no temporary file.
TEST(RecordFiles, AFailedDurableWriteLeavesTheFileItWouldReplace)
{
    TempDir d;
    const fs::path f = d.path / "putback-set.kpt";
    const std::string before(300, 'k');
    ASSERT_TRUE(WriteFileDurable(f, before).ok());
    {
        FileSizeLimit full(200);
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(WriteFileDurable(f, std::string(400, 'n')).ok());
    }
    std::string now;
    ASSERT_TRUE(ReadWholeFile(f, now).ok());
    EXPECT_EQ(now, before);
    EXPECT_FALSE(fs::exists(d.path / "putback-set.kpt.part"));
}

TEST(RecordFiles, AFailedWriteLeavesNoNewFileAndNoPartialRecord)
{
    TempDir d;
    FixedRecord<212> rec;
    rec.setText(0, 50, "catalogue entry");
    auto part = [](fs::path p) { return p += ".part"; };

    // A new file that cannot be written whole is not created at all.
    const fs::path fresh = d.path / "ARC.LOG";
    {
        FileSizeLimit full(200);
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(WriteRecord(fresh, 1, FixedRecord<212>{}).ok()); // 212 bytes
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(part(fresh)));

    // An existing file keeps its length when a record past its end cannot be written.
    ASSERT_TRUE(WriteRecord(fresh, 1, FixedRecord<212>{}).ok());
    ASSERT_TRUE(WriteRecord(fresh, 2, rec).ok());
    {
        FileSizeLimit full(500);
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(WriteRecord(fresh, 3, rec).ok());
    }
    EXPECT_EQ(fs::file_size(fresh), 424u);
    FixedRecord<212> back;
    ASSERT_TRUE(ReadRecord(fresh, 2, back).ok());
    EXPECT_EQ(back, rec);
    ASSERT_TRUE(ReadRecord(fresh, 1, back).ok());
    EXPECT_EQ(back, FixedRecord<212>{});
    EXPECT_FALSE(WriteRecord(d.path / "bad.dat", 0, rec).ok());
    EXPECT_FALSE(fs::exists(d.path / "bad.dat"));
}

TEST(DataFolderNames, CaseInsensitiveLookup)
{
    TempDir d;
    std::ofstream(d.path / "NamesSim.DAT") << "x";
    EXPECT_EQ(ResolveInFolder(d.path, "namessim.dat").filename(), "NamesSim.DAT");
    EXPECT_TRUE(ExistsInFolder(d.path, "NAMESSIM.dat"));
    EXPECT_EQ(ResolveInFolder(d.path, "new.zra").filename(), "new.zra");
    EXPECT_FALSE(ExistsInFolder(d.path, "new.zra"));
}
