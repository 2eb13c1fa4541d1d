#pragma once
// Random-access files of fixed-length records, numbered from 1. Reading never creates a file:
// a missing file is reported and the caller decides; a record past the end reads as zeros.
// Writing replaces a whole record or adds one right after the last: a record past that is refused,
// so no write leaves a stretch of records nobody wrote.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "base/status.h"

namespace kel {

namespace fs = std::filesystem;

Status ReadRecord(const fs::path& file, size_t recordLength, long n, std::span<uint8_t> out);
Status WriteRecord(const fs::path& file, size_t recordLength, long n, std::span<const uint8_t> data);
// Number of whole records in the file (0 for a missing file).
long RecordCount(const fs::path& file, size_t recordLength);

template <typename Rec>
Status ReadRecord(const fs::path& file, long n, Rec& rec)
{
    return ReadRecord(file, Rec::kLength, n, rec.raw());
}
template <typename Rec>
Status WriteRecord(const fs::path& file, long n, const Rec& rec)
{
    return WriteRecord(file, Rec::kLength, n, rec.raw());
}

// Whole-file reads and writes. A write goes to a temporary file beside the target that then
// replaces it, so a failure never leaves a half-written file.
Status ReadWholeFile(const fs::path& file, std::string& out);
Status WriteFileAtomic(const fs::path& file, std::span<const uint8_t> data);
Status WriteFileAtomic(const fs::path& file, const std::string& data);
// The same, for a file that must outlast a power cut as soon as the call returns: its bytes reach
// the disk before it replaces the old file, and the replacing before the return. Slower; only for
// the few files whose loss would lose the user's work.
Status WriteFileDurable(const fs::path& file, const std::string& data);

// A record file kept open for the life of its owner (the settings file stays open while the
// program runs). Closing happens in the destructor.
class OpenRecordFile {
public:
    OpenRecordFile() = default;
    ~OpenRecordFile();
    OpenRecordFile(const OpenRecordFile&) = delete;
    OpenRecordFile& operator=(const OpenRecordFile&) = delete;

    // Opens for reading and writing; creates the file only when `create` is true.
    Status open(const fs::path& file, size_t recordLength, bool create);
    // Opens an empty file of this session's own in the place of `standsFor`: an unnamed temporary
    // file that nothing else sees and that goes when it is closed. Reads and writes work as on
    // `standsFor` (whose name path() gives), and nothing of them reaches it.
    Status openScratch(const fs::path& standsFor, size_t recordLength);
    void close();
    bool isOpen() const { return fp_ != nullptr; }
    const fs::path& path() const { return path_; }

    Status read(long n, std::span<uint8_t> out);
    Status write(long n, std::span<const uint8_t> data);
    // Everything the file holds, as written so far.
    Status readAll(std::string& bytes);
    template <typename Rec>
    Status read(long n, Rec& rec) { return read(n, rec.raw()); }
    template <typename Rec>
    Status write(long n, const Rec& rec) { return write(n, rec.raw()); }

private:
    std::FILE* fp_ = nullptr;
    fs::path path_;
    size_t length_ = 0;
};

} // namespace kel
