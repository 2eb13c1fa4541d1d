/*
 * Reads and writes fixed-length records by number, and whole files, reporting failures as a Status
 * whose text names the file. Record access comes in two forms, one that opens and closes the file
 * on each call and one that keeps a stream open in an object; both end in readAt and writeAt,
 * which seek before they transfer, so calls may come in any order. Whole-file writes, and the
 * first record of a new file, go through writeReplacing, which builds a temporary file and renames
 * it over the target.
 */
#include "base/recordfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace kel {

namespace {
// Reads errno, so it has to be called before anything else can change the value the failed call
// left.
std::string describe(const fs::path& file, const char* what)
{
    return std::string(what) + " " + file.filename().string() + ": " + std::strerror(errno);
}

Status readAt(std::FILE* fp, const fs::path& file, size_t len, long n, std::span<uint8_t> out)
{
    if (n < 1)
        return Status::Error("Bad record number " + std::to_string(n) + " in " + file.filename().string());
    // Zeroing first is what makes a record past the end, or one cut short, read as zeros: the
    // bytes fread does not deliver stay 0. The same holds for the part of a buffer longer than the
    // record.
    std::fill(out.begin(), out.end(), 0);
    size_t want = std::min(out.size(), len);
    if (std::fseek(fp, static_cast<long>((n - 1) * len), SEEK_SET) != 0)
        return Status::Error(describe(file, "Cannot read"));
    size_t got = std::fread(out.data(), 1, want, fp);
    // A short count alone is no failure, since it also happens at the end of the file; ferror
    // tells the two apart.
    if (got < want && std::ferror(fp))
        return Status::Error(describe(file, "Cannot read"));
    return Status::Ok();
}

// A record is written over one the file holds, or added right after its last whole record (over
// a part of one a cut left): never further, so no write fills a file with records nobody wrote.
Status checkPlace(const fs::path& file, size_t len, long n, long size)
{
    if (n < 1)
        return Status::Error("Bad record number " + std::to_string(n) + " in " + file.filename().string());
    // With 100-byte records and a size of 250, whole is 2: record 3 may be written, over the 50
    // leftover bytes at offset 200, and record 4 is refused.
    const long whole = len == 0 ? 0 : size / static_cast<long>(len);
    if (n > whole + 1)
        return Status::Error("Record " + std::to_string(n) + " of " + file.filename().string() +
                             " cannot be written: the file holds " + std::to_string(whole) +
                             (whole == 1 ? " record" : " records") + ", and a record is added only at its end (record " +
                             std::to_string(whole + 1) + ").");
    return Status::Ok();
}

Status writeAt(std::FILE* fp, const fs::path& file, size_t len, long n, std::span<const uint8_t> data)
{
    // The size is measured on the open stream at each write, so records appended earlier through
    // the same stream count.
    if (std::fseek(fp, 0, SEEK_END) != 0)
        return Status::Error(describe(file, "Cannot write"));
    if (Status s = checkPlace(file, len, n, std::ftell(fp)); !s)
        return s;
    // A full record is written whatever the length of data: shorter data is padded with zeros,
    // longer data is cut at len.
    std::vector<uint8_t> rec(len, 0);
    std::copy_n(data.begin(), std::min(data.size(), len), rec.begin());
    const long offset = static_cast<long>((n - 1) * len);
    // Flushing here lets a failure of the buffered write show in this call's result instead of at
    // a later one or at the close.
    if (std::fseek(fp, offset, SEEK_SET) != 0 || std::fwrite(rec.data(), 1, len, fp) != len ||
        std::fflush(fp) != 0)
        return Status::Error(describe(file, "Cannot write"));
    return Status::Ok();
}
} // namespace

Status ReadRecord(const fs::path& file, size_t len, long n, std::span<uint8_t> out)
{
    std::FILE* fp = std::fopen(file.c_str(), "rb");
    if (!fp) {
        std::fill(out.begin(), out.end(), 0);
        if (errno == ENOENT)
            return Status::Error("File not found: " + file.filename().string());
        return Status::Error(describe(file, "Cannot open"));
    }
    Status s = readAt(fp, file, len, n, out);
    std::fclose(fp);
    return s;
}

Status WriteRecord(const fs::path& file, size_t len, long n, std::span<const uint8_t> data)
{
    if (n < 1)
        return Status::Error("Bad record number " + std::to_string(n) + " in " + file.filename().string());
    // This mode opens an existing file without emptying it and does not create a missing one, so a
    // new file takes the branch below.
    std::FILE* fp = std::fopen(file.c_str(), "r+b");
    if (!fp && errno == ENOENT) {
        // A missing file counts as size 0, so record 1 is the one record that can start it.
        if (Status s = checkPlace(file, len, n, 0); !s)
            return s;
        // A new file is written whole under a temporary name and then given its own, so a write
        // that fails (a full disk) leaves no empty or half-written file behind.
        std::vector<uint8_t> bytes(len, 0);
        std::copy_n(data.begin(), std::min(data.size(), len), bytes.begin());
        return WriteFileAtomic(file, bytes);
    }
    if (!fp)
        return Status::Error(describe(file, "Cannot write"));
    // The size is taken before writing so that a failed append can be undone; if it cannot be
    // read, no cutting back is tried.
    std::error_code sizeError;
    const auto before = fs::file_size(file, sizeError);
    Status s = writeAt(fp, file, len, n, data);
    // Closing can report a write error too, but an earlier error is kept because it names the
    // first cause.
    if (std::fclose(fp) != 0 && s.ok())
        s = Status::Error(describe(file, "Cannot write"));
    // A failed write past the end takes back what it appended: no partial record is left.
    if (!s.ok() && !sizeError) {
        std::error_code ec;
        const auto after = fs::file_size(file, ec);
        // If the file had 200 bytes and a failed append left 260, it is cut back to 200.
        if (!ec && after > before)
            fs::resize_file(file, before, ec);
    }
    return s;
}

long RecordCount(const fs::path& file, size_t len)
{
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || len == 0)
        return 0;
    // A partial record at the end is not counted: 250 bytes of 100-byte records give 2.
    return static_cast<long>(size / len);
}

Status ReadWholeFile(const fs::path& file, std::string& out)
{
    std::error_code ec;
    // A folder can exist under the name, so anything that is not a regular file is turned away
    // before the stream is opened.
    if (fs::exists(file, ec) && !fs::is_regular_file(file, ec)) {
        out.clear();
        return Status::Error("Not a file: " + file.filename().string());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // A file that is there but cannot be opened (no right to read it) says why.
        const int why = errno;
        out.clear();
        if (!fs::exists(file, ec))
            return Status::Error("File not found: " + file.filename().string());
        // The exists check may have changed errno, and describe reads it, so the value from the
        // failed open is put back.
        errno = why;
        return Status::Error(describe(file, "Cannot read"));
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad())
        return Status::Error("Cannot read " + file.filename().string());
    return Status::Ok();
}

namespace {

// Makes a rename or removal in `folder` last: a folder that cannot be synced where it lies (some
// file systems refuse it) is no failure.
Status syncFolder(const fs::path& folder)
{
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Status::Error("Cannot sync the folder " + dir.string() + ": " + std::strerror(errno));
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    // Kept because close may overwrite errno before the message is made.
    const int why = errno;
    ::close(fd);
    if (!synced)
        return Status::Error("Cannot sync the folder " + dir.string() + ": " + std::strerror(why));
    return Status::Ok();
}

// The file is written whole under a temporary name beside it, then given its own name. `durable`:
// its bytes are on the disk before the rename, and the rename before the return.
Status writeReplacing(const fs::path& file, std::span<const uint8_t> data, bool durable)
{
    // The temporary name lies in the same folder ("a.dat" gives "a.dat.part"), so the rename stays
    // within one file system and replaces the target in one step.
    fs::path tmp = file;
    tmp += ".part";
    {
        std::FILE* fp = std::fopen(tmp.c_str(), "wb");
        if (!fp)
            return Status::Error(describe(file, "Cannot write"));
        bool ok = std::fwrite(data.data(), 1, data.size(), fp) == data.size();
        // The order matters: fflush hands the stream's buffer to the system, and only then can
        // fsync push those bytes to the disk. The flush and the close stand before "&& ok" so that
        // they run even after an earlier failure, and the stream is closed on every path.
        ok = (std::fflush(fp) == 0) && ok;
        if (durable)
            ok = ok && ::fsync(::fileno(fp)) == 0;
        ok = (std::fclose(fp) == 0) && ok;
        if (!ok) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return Status::Error(describe(file, "Cannot write"));
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return Status::Error("Cannot write " + file.filename().string() + ": " + ec.message());
    }
    // By now the target already holds the new data, so an error from syncFolder means that the
    // rename may not outlast a power cut, not that the old file is still there.
    return durable ? syncFolder(file.parent_path()) : Status::Ok();
}

} // namespace

Status WriteFileAtomic(const fs::path& file, std::span<const uint8_t> data)
{
    return writeReplacing(file, data, false);
}

Status WriteFileDurable(const fs::path& file, const std::string& data)
{
    return writeReplacing(file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()), true);
}

Status WriteFileAtomic(const fs::path& file, const std::string& data)
{
    return WriteFileAtomic(file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

OpenRecordFile::~OpenRecordFile() { close(); }

Status OpenRecordFile::open(const fs::path& file, size_t recordLength, bool create)
{
    // Closing first lets one object be opened again for another file without leaking the earlier
    // stream. If the new open fails, the object stays closed.
    close();
    std::FILE* fp = std::fopen(file.c_str(), "r+b");
    if (!fp && errno == ENOENT) {
        if (!create)
            return Status::Error("File not found: " + file.filename().string());
        // This mode empties an existing file, so it is used only after the first open reported
        // that there is none.
        fp = std::fopen(file.c_str(), "w+b");
    }
    if (!fp)
        return Status::Error(describe(file, "Cannot open"));
    fp_ = fp;
    path_ = file;
    length_ = recordLength;
    return Status::Ok();
}

Status OpenRecordFile::openScratch(const fs::path& standsFor, size_t recordLength)
{
    close();
    std::FILE* fp = std::tmpfile();
    if (!fp)
        return Status::Error(describe(standsFor, "Cannot make a working copy of"));
    fp_ = fp;
    // The path is kept for path() and for error messages; reads and writes go through the stream
    // alone.
    path_ = standsFor;
    length_ = recordLength;
    return Status::Ok();
}

void OpenRecordFile::close()
{
    if (fp_)
        std::fclose(fp_);
    // The null pointer marks the object as closed, which makes a second close, or the destructor
    // after a close, do nothing.
    fp_ = nullptr;
}

Status OpenRecordFile::read(long n, std::span<uint8_t> out)
{
    if (!fp_)
        return Status::Error("File is not open");
    return readAt(fp_, path_, length_, n, out);
}

Status OpenRecordFile::readAll(std::string& bytes)
{
    if (!fp_)
        return Status::Error("File is not open");
    bytes.clear();
    // The flush brings records still in the buffer into the file before it is read from the start.
    // The stream is left at the end, which does not disturb later calls because they seek first.
    if (std::fflush(fp_) != 0 || std::fseek(fp_, 0, SEEK_SET) != 0)
        return Status::Error("Cannot read " + path_.string());
    char chunk[4096];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, fp_)) > 0;)
        bytes.append(chunk, got);
    // The loop stops on a zero count, which means either the end or an error, so the error flag is
    // checked afterwards.
    if (std::ferror(fp_))
        return Status::Error("Cannot read " + path_.string());
    return Status::Ok();
}

Status OpenRecordFile::write(long n, std::span<const uint8_t> data)
{
    if (!fp_)
        return Status::Error("File is not open");
    return writeAt(fp_, path_, length_, n, data);
}

} // namespace kel
