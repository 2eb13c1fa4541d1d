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
    ASSERT_TRUE(WriteRecord(f, 3, a).ok());
    EXPECT_EQ(fs::file_size(f), 30u); // records 1 and 2 filled with zeros
    ASSERT_TRUE(ReadRecord(f, 3, b).ok());
    EXPECT_EQ(b.i32(2), 1234);
    b.setByte(0, 9);
    ASSERT_TRUE(ReadRecord(f, 7, b).ok()); // past the end reads as zeros
    EXPECT_EQ(b, FixedRecord<10>{});
    EXPECT_EQ(RecordCount(f, 10), 3);
    EXPECT_FALSE(ReadRecord(f, 0, b).ok());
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

TEST(RecordFiles, AtomicWriteReplacesWholeFile)
{
    TempDir d;
    auto f = d.path / "w.txt";
    ASSERT_TRUE(WriteFileAtomic(f, std::string("first")).ok());
    ASSERT_TRUE(WriteFileAtomic(f, std::string("2")).ok());
    std::string s;
    ASSERT_TRUE(ReadWholeFile(f, s).ok());
    EXPECT_EQ(s, "2");
    EXPECT_FALSE(fs::exists(d.path / "w.txt.part"));
    EXPECT_FALSE(WriteFileAtomic(d.path / "no" / "dir.txt", std::string("x")).ok());
    fs::create_directories(d.path / "folder");
    EXPECT_FALSE(ReadWholeFile(d.path / "folder", s).ok()); // a folder is no file, and no crash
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

TEST(RecordFiles, AFailedWriteLeavesNoNewFileAndNoPartialRecord)
{
    TempDir d;
    FixedRecord<212> rec;
    rec.setText(0, 50, "catalogue entry");
    auto part = [](fs::path p) { return p += ".part"; };

    // A new file that cannot be written whole is not created at all.
    const fs::path fresh = d.path / "ARC.LOG";
    {
        FileSizeLimit full(300);
        ASSERT_TRUE(full.ok());
        EXPECT_FALSE(WriteRecord(fresh, 2, rec).ok()); // 424 bytes
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(part(fresh)));

    // An existing file keeps its length when a record past its end cannot be written.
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
