/*
 * Reads and writes zip archives through libzip, reporting failures as a Status that names the
 * archive's file. The readers open the archive, find the member by name or position, and compare
 * its claimed sizes with the caller's limit and the archive's length before allocating the output.
 * WriteZip builds a new archive beside its target, while AddPackagePart changes an existing one.
 * Open archives are held in a ZipHandle, which drops unsaved changes when it goes out of scope, so
 * a writer has to call zip_close itself and then release the handle.
 */
#include "platform/zip.h"

#include <zip.h>

#include <algorithm>
#include <memory>

#include "base/datafolder.h"
#include "base/recordfile.h"

namespace kel {

namespace {

// Discarding closes an archive without writing anything. For a reader that is an ordinary close;
// for a writer it means that an early return abandons what was added so far.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string archiveError(const fs::path& archive, const std::string& what, const std::string& detail)
{
    return what + " " + archive.filename().string() + ": " + detail;
}

Status openForReading(const fs::path& archive, ZipHandle& out)
{
    int code = 0;
    zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!z) {
        // With no archive handle to ask, the message has to be made from the bare error code. Its
        // text belongs to err, so it is copied before err is released.
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        std::string detail = zip_error_strerror(&err);
        zip_error_fini(&err);
        return Status::Error(archiveError(archive, "Cannot open the archive", detail));
    }
    out.reset(z);
    return Status::Ok();
}

// Deflate expands at most 1032 to 1; a stored member is as long as its data.
constexpr uint64_t kDeflateMaxRatio = 1032;

// Checks a member's directory entry before anything is allocated for it: the claimed size must be
// within `maxBytes` and within what the archive's bytes can hold.
Status checkClaimedSize(const fs::path& archive, const std::string& member, const zip_stat_t& st, uint64_t maxBytes)
{
    const auto damaged = [&](const std::string& why) {
        return Status::Error(archiveError(archive, "Cannot read the archive", member + " is damaged: " + why));
    };
    // libzip fills in a field of the entry only when its bit is set in valid, so the three used
    // below must be there before they are compared.
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if ((st.valid & needed) != needed)
        return damaged("its size is not recorded");
    if (st.size > maxBytes)
        return damaged("it claims " + std::to_string(st.size) + " bytes, more than the " + std::to_string(maxBytes) +
                       " it may hold");
    std::error_code ec;
    // If the length of the file cannot be found, this one comparison is skipped and the others
    // still apply.
    const uintmax_t archiveBytes = fs::file_size(archive, ec);
    if (!ec && st.comp_size > archiveBytes)
        return damaged("it claims " + std::to_string(st.comp_size) + " stored bytes in an archive of " +
                       std::to_string(archiveBytes));
    // A stored member must have equal sizes. A deflated one of 100 stored bytes may claim up to
    // 103,200. Other methods have no ratio to test here, so for them maxBytes is the limit on the
    // claimed size. Testing comp_size against the archive's length first also keeps the product
    // small.
    const bool fits = st.comp_method == ZIP_CM_STORE     ? st.size == st.comp_size
                      : st.comp_method == ZIP_CM_DEFLATE ? st.size <= st.comp_size * kDeflateMaxRatio
                                                         : true;
    if (!fits)
        return damaged("it claims " + std::to_string(st.size) + " bytes from " + std::to_string(st.comp_size) +
                       " stored bytes");
    return Status::Ok();
}

} // namespace

Status WriteZip(const fs::path& archive, std::span<const ZipMember> members, std::string_view comment)
{
    if (members.empty())
        return Status::Error(archiveError(archive, "Cannot write the archive", "no files to store"));
    // Names are checked before the disk is touched, so a bad one leaves no part file and an older
    // archive stays as it was.
    for (const ZipMember& m : members)
        if (!IsBareName(m.name))
            return Status::Error(archiveError(archive, "Cannot write the archive", "bad member name \"" + m.name + "\""));

    // Build beside the target and move it into place only when complete.
    fs::path part = archive;
    // Appends to the whole name: data.zip is built as data.zip.part, in the same folder, so the
    // final step is a rename and not a copy.
    part += ".part";
    std::error_code ec;
    // ZIP_EXCL below refuses an existing file, so one left by an interrupted run has to go first.
    fs::remove(part, ec);

    int code = 0;
    zip_t* raw = zip_open(part.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!raw)
        return Status::Error(archiveError(archive, "Cannot write the archive", "error " + std::to_string(code)));
    ZipHandle z(raw);
    for (const ZipMember& m : members) {
        // A member with a source path is read from that file, otherwise from its bytes. The buffer
        // is not copied, and libzip reads the contents only in zip_close, so the members must stay
        // alive and unchanged until then.
        zip_source_t* src = m.source.empty() ? zip_source_buffer(z.get(), m.bytes.data(), m.bytes.size(), 0)
                                             : zip_source_file(z.get(), m.source.c_str(), 0, -1);
        if (!src || zip_file_add(z.get(), m.name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
            std::string detail = zip_strerror(z.get());
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            if (src)
                zip_source_free(src);
            return Status::Error(archiveError(archive, "Cannot write the archive", detail));
        }
    }
    // The zip format keeps the comment's length in 16 bits, so a longer comment is cut at 65,535
    // bytes.
    if (!comment.empty() && zip_set_archive_comment(z.get(), comment.data(), static_cast<zip_uint16_t>(std::min<size_t>(comment.size(), 0xFFFF))) < 0)
        return Status::Error(archiveError(archive, "Cannot write the archive", zip_strerror(z.get())));
    // The compressing and writing happen here, so an unreadable source file or a full disk may
    // show up only now. After a failure the handle is still open, and ZipHandle discards it on
    // return.
    if (zip_close(z.get()) != 0) {
        std::string detail = zip_strerror(z.get());
        fs::remove(part, ec);
        return Status::Error(archiveError(archive, "Cannot write the archive", detail));
    }
    // A successful zip_close has freed the archive; without the release ZipHandle would free it a
    // second time.
    z.release(); // closed
    fs::rename(part, archive, ec);
    if (ec) {
        fs::remove(part, ec);
        return Status::Error(archiveError(archive, "Cannot write the archive", ec.message()));
    }
    return Status::Ok();
}

Status ListZipMembers(const fs::path& archive, std::vector<std::string>& names)
{
    names.clear();
    ZipHandle z;
    if (Status s = openForReading(archive, z); !s)
        return s;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        // An entry whose name cannot be had still gets an empty text, so positions in names match
        // the indexes ReadZipMemberAt takes.
        names.emplace_back(name ? name : "");
    }
    return Status::Ok();
}

namespace {

// Splits the path at its slashes and puts each piece to IsBareName: word/document.xml is tested as
// word and document.xml. One piece that fails refuses the whole path.
bool IsPackagePath(std::string_view path)
{
    if (path.empty())
        return false;
    size_t start = 0;
    // The <= lets a path ending in a slash through once more, so that the empty piece after it is
    // tested too.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? path.size() - start : slash - start);
        if (!IsBareName(part))
            return false;
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return true;
}

Status readMember(const fs::path& archive, std::string_view name, std::vector<uint8_t>& out, uint64_t maxBytes);

} // namespace

// Takes a bare name only; a member inside folders is reached through ReadPackagePart, and both
// then share readMember. out is emptied first, so a failure does not leave an earlier result in
// it.
Status ReadZipMember(const fs::path& archive, std::string_view name, std::vector<uint8_t>& out, uint64_t maxBytes)
{
    out.clear();
    if (!IsBareName(name))
        return Status::Error(archiveError(archive, "Cannot read the archive", "bad member name \"" + std::string(name) + "\""));
    return readMember(archive, name, out, maxBytes);
}

Status ReadPackagePart(const fs::path& archive, std::string_view innerPath, std::vector<uint8_t>& out, uint64_t maxBytes)
{
    out.clear();
    if (!IsPackagePath(innerPath))
        return Status::Error(archiveError(archive, "Cannot read the archive", "bad member name \"" + std::string(innerPath) + "\""));
    return readMember(archive, innerPath, out, maxBytes);
}

namespace {

Status readIndex(const fs::path& archive, zip_t* z, zip_uint64_t index, const std::string& wanted,
                 std::vector<uint8_t>& out, uint64_t maxBytes);

Status readMember(const fs::path& archive, std::string_view name, std::vector<uint8_t>& out, uint64_t maxBytes)
{
    ZipHandle z;
    if (Status s = openForReading(archive, z); !s)
        return s;
    const std::string wanted(name);
    // Upper and lower case are treated alike, so Data.txt also finds data.txt.
    const zip_int64_t index = zip_name_locate(z.get(), wanted.c_str(), ZIP_FL_NOCASE);
    if (index < 0)
        return Status::Error(archiveError(archive, "Cannot read the archive", wanted + " is not in it"));
    return readIndex(archive, z.get(), static_cast<zip_uint64_t>(index), wanted, out, maxBytes);
}

// Reads one whole member, for callers that know its index. wanted serves only the error messages.
// On success out holds exactly the claimed number of bytes; when the data turns out damaged it is
// emptied again.
Status readIndex(const fs::path& archive, zip_t* zip, zip_uint64_t index, const std::string& wanted,
                 std::vector<uint8_t>& out, uint64_t maxBytes)
{
    zip_stat_t st;
    if (zip_stat_index(zip, index, 0, &st) != 0)
        return Status::Error(archiveError(archive, "Cannot read the archive", wanted + " is not in it"));
    if (Status s = checkClaimedSize(archive, wanted, st, maxBytes); !s)
        return s;
    zip_file_t* f = zip_fopen_index(zip, index, 0);
    if (!f)
        return Status::Error(archiveError(archive, "Cannot read the archive", zip_strerror(zip)));
    // The size is within maxBytes by now, so a false entry cannot make this allocate more than the
    // caller allows.
    out.resize(st.size);
    const zip_int64_t got = zip_fread(f, out.data(), st.size);
    // One read past the claimed end: it must find the end of the data, and reaching it makes the
    // library check the member's checksum.
    uint8_t extra = 0;
    const zip_int64_t beyond = got < 0 ? 0 : zip_fread(f, &extra, 1);
    // The error text belongs to the open member, so it is copied before zip_fclose. A claim of 100
    // bytes fails both when 90 arrive and when a 101st follows.
    const std::string detail = got < 0 || beyond < 0 ? zip_file_strerror(f)
                               : beyond != 0 || static_cast<zip_uint64_t>(got) != st.size
                                   ? "its data does not match the size its entry gives"
                                   : "";
    zip_fclose(f);
    if (!detail.empty()) {
        out.clear();
        return Status::Error(archiveError(archive, "Cannot read the archive", wanted + " is damaged: " + detail));
    }
    return Status::Ok();
}

} // namespace

// Reads at most the first count bytes of a member but reports its full size, so a caller can look
// at a header without unpacking the rest. The limit maxBytes applies to the full size, not to
// count. size stays 0 unless the call succeeds.
Status ReadZipMemberHead(const fs::path& archive, std::string_view name, size_t count, std::vector<uint8_t>& out,
                         uint64_t& size, uint64_t maxBytes)
{
    out.clear();
    size = 0;
    if (!IsBareName(name))
        return Status::Error(archiveError(archive, "Cannot read the archive", "bad member name \"" + std::string(name) + "\""));
    ZipHandle z;
    if (Status s = openForReading(archive, z); !s)
        return s;
    const std::string wanted(name);
    const zip_int64_t index = zip_name_locate(z.get(), wanted.c_str(), ZIP_FL_NOCASE);
    zip_stat_t st;
    if (index < 0 || zip_stat_index(z.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0)
        return Status::Error(archiveError(archive, "Cannot read the archive", wanted + " is not in it"));
    if (Status s = checkClaimedSize(archive, wanted, st, maxBytes); !s)
        return s;
    zip_file_t* f = zip_fopen_index(z.get(), static_cast<zip_uint64_t>(index), 0);
    if (!f)
        return Status::Error(archiveError(archive, "Cannot read the archive", zip_strerror(z.get())));
    // With count 512, a member of 200 bytes gives 200 and one of 5,000 gives 512. Reading part of
    // a member does not reach its end, so its checksum is not tested then.
    const uint64_t want = std::min<uint64_t>(count, st.size);
    out.resize(static_cast<size_t>(want));
    const zip_int64_t got = want == 0 ? 0 : zip_fread(f, out.data(), want);
    const std::string detail = got < 0                                   ? zip_file_strerror(f)
                               : static_cast<zip_uint64_t>(got) != want ? "its data ends before the size its entry gives"
                                                                         : "";
    zip_fclose(f);
    if (!detail.empty()) {
        out.clear();
        return Status::Error(archiveError(archive, "Cannot read the archive", wanted + " is damaged: " + detail));
    }
    size = st.size;
    return Status::Ok();
}

// Picks a member by position, counted from 0, and puts no condition on its name. Error messages
// count from 1, so index 0 is reported as member 1.
Status ReadZipMemberAt(const fs::path& archive, size_t index, std::vector<uint8_t>& out, uint64_t maxBytes)
{
    out.clear();
    ZipHandle z;
    if (Status s = openForReading(archive, z); !s)
        return s;
    const zip_int64_t n = zip_get_num_entries(z.get(), 0);
    if (n < 0 || index >= static_cast<uint64_t>(n))
        return Status::Error(archiveError(archive, "Cannot read the archive", "it has no member " + std::to_string(index + 1)));
    const char* name = zip_get_name(z.get(), index, ZIP_FL_ENC_GUESS);
    return readIndex(archive, z.get(), index, name ? std::string(name) : "member " + std::to_string(index + 1), out,
                     maxBytes);
}

// Adds one part to an archive that must already exist, since the open flags do not ask for
// creation. Without replace, a name already present makes the add fail; with it, the new bytes
// take the place of the old. The change reaches the file only through zip_close, so the earlier
// failures leave the archive as it was.
Status AddPackagePart(const fs::path& archive, std::string_view innerPath, std::span<const uint8_t> bytes,
                      bool replace)
{
    if (!IsPackagePath(innerPath))
        return Status::Error(archiveError(archive, "Cannot write the archive", "bad member name \"" + std::string(innerPath) + "\""));
    int code = 0;
    zip_t* raw = zip_open(archive.c_str(), 0, &code);
    if (!raw)
        return Status::Error(archiveError(archive, "Cannot write the archive", "error " + std::to_string(code)));
    ZipHandle z(raw);
    const std::string name(innerPath);
    // The bytes are borrowed, not copied, and have to stay valid until zip_close has read them.
    zip_source_t* src = zip_source_buffer(z.get(), bytes.data(), bytes.size(), 0);
    const zip_flags_t flags = ZIP_FL_ENC_UTF_8 | (replace ? ZIP_FL_OVERWRITE : 0);
    // A source that could not be made is turned into the same negative result as a failed add, so
    // one branch handles both.
    const zip_int64_t index = src ? zip_file_add(z.get(), name.c_str(), src, flags) : -1;
    if (index < 0) {
        std::string detail = zip_strerror(z.get());
        if (src)
            zip_source_free(src);
        return Status::Error(archiveError(archive, "Cannot write the archive", detail));
    }
    // The archive library deflates at its strongest level unless given one; zlib's own default
    // level is within a few per cent of it in size and several times faster on a large part. The
    // level is named with the deflate method itself: under the library's default method it is
    // ignored.
    zip_set_file_compression(z.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    if (zip_close(z.get()) != 0)
        return Status::Error(archiveError(archive, "Cannot write the archive", zip_strerror(z.get())));
    z.release(); // closed
    return Status::Ok();
}

// Holds the whole member in memory before writing, so target is not touched unless the member was
// read in full and passed its checks.
Status ExtractZipMember(const fs::path& archive, std::string_view name, const fs::path& target, uint64_t maxBytes)
{
    std::vector<uint8_t> data;
    if (Status s = ReadZipMember(archive, name, data, maxBytes); !s)
        return s;
    return WriteFileAtomic(target, data);
}

} // namespace kel
