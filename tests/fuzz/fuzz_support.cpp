/*
 * Keeps one scratch folder per process, made on the first request and emptied on each one, and
 * turns sets of named files into a flat byte string and back. Failing to make the folder or write
 * a file aborts, so that a target never runs on missing files unnoticed.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/recordfile.h"

namespace kel::fuzz {

namespace {

fs::path& processFolder()
{
    static fs::path folder;
    return folder;
}

// Takes an error code because an exception leaving an exit handler would terminate the process.
void removeProcessFolder()
{
    std::error_code ec;
    fs::remove_all(processFolder(), ec);
}

} // namespace

fs::path FreshFolder()
{
    fs::path& folder = processFolder();
    std::error_code ec;
    if (folder.empty()) {
        // mkdtemp writes the final name over the X's, so it needs a writable string.
        std::string pattern = (fs::temp_directory_path(ec) / "kelvane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        // The static path was constructed before this registration, so the handler runs before the
        // path is destroyed.
        std::atexit(removeProcessFolder);
    }
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        fs::remove_all(e.path(), ec);
    return folder;
}

void PutFile(const fs::path& folder, const fs::path& name, std::span<const uint8_t> bytes)
{
    // A file that cannot be written would leave the target reading nothing: stop instead.
    if (!WriteFileAtomic(folder / name, bytes).ok())
        std::abort();
}

void ForEachPackedFile(std::span<const uint8_t> input,
                       const std::function<void(std::string_view name, std::span<const uint8_t> bytes)>& fn)
{
    size_t pos = 0;
    while (pos < input.size()) {
        const size_t nameLength = input[pos++];
        if (input.size() - pos < nameLength + 4)
            return;
        const std::string_view name(reinterpret_cast<const char*>(input.data() + pos), nameLength);
        pos += nameLength;
        // Lowest byte first: 2C 01 00 00 is 44 + 256 = 300.
        const size_t length = size_t{input[pos]} | size_t{input[pos + 1]} << 8 | size_t{input[pos + 2]} << 16 |
                              size_t{input[pos + 3]} << 24;
        pos += 4;
        // Compares with what is left instead of adding to pos, so a huge length cannot overflow
        // the sum.
        if (input.size() - pos < length)
            return;
        fn(name, input.subspan(pos, length));
        pos += length;
    }
}

// The name's length is stored in one byte, so a name may have at most 255 bytes.
void AppendPackedFile(std::vector<uint8_t>& out, std::string_view name, std::span<const uint8_t> bytes)
{
    out.push_back(static_cast<uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(bytes.size() >> (8 * i)));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

} // namespace kel::fuzz
