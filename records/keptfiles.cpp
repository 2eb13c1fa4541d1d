#include "records/keptfiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <cstring>
#include <system_error>

#include "base/datafolder.h"
#include "base/lefield.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "records/simsetup.h"

namespace kel {

namespace {

// The file: this header, the number of copies, then for each its name and its .zra and .cfa, each
// a length (-1: the file was missing) and as many bytes. Lengths are 32-bit little-endian.
constexpr std::string_view kHeader = "Kelvane kept configuration files 1\n";
constexpr int32_t kMissing = -1;

constexpr std::array<Keeper, 3> kInnermostFirst = {Keeper::Set, Keeper::Generation, Keeper::Batch};

void PutLength(std::string& out, int32_t n)
{
    std::array<uint8_t, 4> b{};
    le::PutI32(b.data(), n);
    out.append(reinterpret_cast<const char*>(b.data()), b.size());
}

void PutBytes(std::string& out, const std::optional<std::string>& bytes)
{
    PutLength(out, bytes ? static_cast<int32_t>(bytes->size()) : kMissing);
    if (bytes)
        out += *bytes;
}

// Reads the file's parts in turn; any part past its end makes the whole file unreadable.
class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool length(int32_t& n)
    {
        if (bytes_.size() - at_ < 4)
            return false;
        n = le::I32(reinterpret_cast<const uint8_t*>(bytes_.data() + at_));
        at_ += 4;
        return true;
    }
    bool text(std::optional<std::string>& out)
    {
        int32_t n = 0;
        if (!length(n) || n < kMissing || (n >= 0 && static_cast<size_t>(n) > bytes_.size() - at_))
            return false;
        if (n == kMissing) {
            out.reset();
            return true;
        }
        out = bytes_.substr(at_, static_cast<size_t>(n));
        at_ += static_cast<size_t>(n);
        return true;
    }
    bool skip(std::string_view expected)
    {
        if (bytes_.compare(at_, expected.size(), expected) != 0)
            return false;
        at_ += expected.size();
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const std::string& bytes_;
    size_t at_ = 0;
};

const char* KeeperWords(Keeper keeper)
{
    switch (keeper) {
    case Keeper::Set: return "a MultiSim set";
    case Keeper::Generation: return "an index generation";
    case Keeper::Batch: return "a batch";
    }
    return "";
}

std::string Capitalised(std::string words)
{
    if (!words.empty())
        words[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(words[0])));
    return words;
}

} // namespace

const char* KeptFileName(Keeper keeper)
{
    switch (keeper) {
    case Keeper::Set: return "putback-set.kpt";
    case Keeper::Generation: return "putback-generation.kpt";
    case Keeper::Batch: return "putback-batch.kpt";
    }
    return "";
}

Status KeepOnDisk(const fs::path& dataFolder, Keeper keeper, const std::vector<ConfigFilesCopy>& copies)
{
    const fs::path file = ResolveInFolder(dataFolder, KeptFileName(keeper));
    if (copies.empty()) {
        std::error_code ec;
        fs::remove(file, ec);
        if (ec)
            return Status::Error("Cannot remove " + file.filename().string() + ": " + ec.message());
        return Status::Ok();
    }
    std::string out(kHeader);
    PutLength(out, static_cast<int32_t>(copies.size()));
    for (const ConfigFilesCopy& copy : copies) {
        PutBytes(out, copy.name);
        PutBytes(out, copy.zra);
        PutBytes(out, copy.cfa);
    }
    // On the disk before the set, the batch or the generation writes into what it keeps.
    return WriteFileDurable(file, out);
}

Status ReadKeptOnDisk(const fs::path& dataFolder, Keeper keeper, std::vector<ConfigFilesCopy>& copies)
{
    copies.clear();
    const fs::path file = ResolveInFolder(dataFolder, KeptFileName(keeper));
    std::error_code ec;
    if (!fs::exists(file, ec))
        return Status::Ok();
    std::string bytes;
    if (Status s = ReadWholeFile(file, bytes); !s)
        return s;
    const Status damaged = Status::Error(file.filename().string() + " is not a file of kept configurations");
    Reader r(bytes);
    int32_t count = 0;
    if (!r.skip(kHeader) || !r.length(count) || count < 0)
        return damaged;
    std::vector<ConfigFilesCopy> read;
    for (int32_t i = 0; i < count; ++i) {
        ConfigFilesCopy copy;
        std::optional<std::string> name;
        if (!r.text(name) || !name || !r.text(copy.zra) || !r.text(copy.cfa))
            return damaged;
        // Put back only ever into the data folder, under a configuration's own name.
        copy.name = TrimField(*name);
        if (!IsBareName(copy.name))
            return damaged;
        read.push_back(std::move(copy));
    }
    if (!r.atEnd())
        return damaged;
    copies = std::move(read);
    return Status::Ok();
}

Status DropKeptCopies(const fs::path& dataFolder, std::string_view name)
{
    for (Keeper keeper : kInnermostFirst) {
        std::vector<ConfigFilesCopy> copies;
        // A file that cannot be read is the next start's to tell.
        if (!ReadKeptOnDisk(dataFolder, keeper, copies) || copies.empty())
            continue;
        const auto kept = std::remove_if(copies.begin(), copies.end(),
                                         [name](const ConfigFilesCopy& c) { return EqualsNoCase(c.name, TrimField(name)); });
        if (kept == copies.end())
            continue;
        copies.erase(kept, copies.end());
        if (Status s = KeepOnDisk(dataFolder, keeper, copies); !s)
            return s;
    }
    return Status::Ok();
}

Status CarryKeptCopies(const fs::path& dataFolder, std::string_view from, std::string_view to)
{
    for (Keeper keeper : kInnermostFirst) {
        std::vector<ConfigFilesCopy> copies;
        if (!ReadKeptOnDisk(dataFolder, keeper, copies) || copies.empty())
            continue;
        bool carried = false;
        for (ConfigFilesCopy& copy : copies) {
            if (!EqualsNoCase(copy.name, TrimField(from)))
                continue;
            copy.name = TrimField(to);
            // The seat file names its configuration, as a rename writes it.
            if (copy.cfa && copy.cfa->size() >= SimSetupRecord::kLength) {
                SimSetupRecord seats;
                std::copy_n(copy.cfa->data(), SimSetupRecord::kLength, seats.raw().begin());
                seats.setConfigName(copy.name);
                std::copy_n(seats.raw().begin(), SimSetupRecord::kLength, copy.cfa->begin());
            }
            carried = true;
        }
        if (carried)
            if (Status s = KeepOnDisk(dataFolder, keeper, copies); !s)
                return s;
    }
    return Status::Ok();
}

std::optional<ConfigFilesCopy> PutBackKeptCopy(const fs::path& dataFolder, std::string_view name, Status& why)
{
    why = Status::Ok();
    // The outermost keeper's copy is the earliest: the one the next start leaves in place.
    std::optional<ConfigFilesCopy> waiting;
    for (Keeper keeper : kInnermostFirst) {
        std::vector<ConfigFilesCopy> copies;
        if (!ReadKeptOnDisk(dataFolder, keeper, copies))
            continue;
        for (ConfigFilesCopy& copy : copies)
            if (EqualsNoCase(copy.name, TrimField(name)))
                waiting = std::move(copy);
    }
    if (!waiting)
        return std::nullopt;
    if (Status s = PutBackConfigFiles(dataFolder, *waiting); !s) {
        why = s;
        return waiting;
    }
    // Back: a copy still kept would only go back over what the user saves next.
    (void)DropKeptCopies(dataFolder, name);
    return std::nullopt;
}

std::string NotPutBackText(std::string_view name, const std::string& why, bool open)
{
    std::string said = "The configuration \"" + std::string(name) + "\" could not be put back as it was before its runs: " + why;
    if (said.back() != '.')
        said += '.';
    return said + (open ? " It is open as it was, and is written so when it is saved; should the program end before then, "
                          "it is put back when the program starts again."
                        : " It is put back when the program starts again, unless it is saved before then.");
}

std::string PutBackLeftOnDisk(const fs::path& dataFolder)
{
    std::string told;
    auto say = [&told](const std::string& sentence) { told += (told.empty() ? "" : "\n") + sentence; };
    for (Keeper keeper : kInnermostFirst) {
        std::vector<ConfigFilesCopy> copies;
        if (Status s = ReadKeptOnDisk(dataFolder, keeper, copies); !s) {
            // Nothing of it can be put back; kept, it would only be said again at every start.
            (void)KeepOnDisk(dataFolder, keeper, {});
            say(Capitalised(KeeperWords(keeper)) + " had not put back what it kept when the program ended, and what it "
                "kept cannot be read (" + s.message() + "); its configurations are as it left them.");
            continue;
        }
        if (copies.empty())
            continue;
        std::vector<std::string> back, failed;
        std::vector<ConfigFilesCopy> notBack;
        for (const ConfigFilesCopy& copy : copies) {
            if (Status s = PutBackConfigFiles(dataFolder, copy); !s) {
                failed.push_back("\"" + copy.name + "\" (" + s.message() + ")");
                notBack.push_back(copy);
            } else if (std::find(back.begin(), back.end(), copy.name) == back.end())
                back.push_back(copy.name);
        }
        // Ended midway, or ended with its files not written back: either way it had not put them
        // back when the program ended.
        std::string sentence = Capitalised(KeeperWords(keeper)) + " had not put back what it kept when the program ended";
        if (!back.empty())
            sentence += (back.size() == 1 ? ": the configuration " : ": the configurations ") + QuotedNames(back) +
                        (back.size() == 1 ? " is" : " are") + " back as " + (back.size() == 1 ? "it was" : "they were") +
                        " before it";
        if (!failed.empty()) {
            sentence += back.empty() ? ": " : "; ";
            for (size_t i = 0; i < failed.size(); ++i)
                sentence += (i == 0 ? "" : i + 1 == failed.size() ? " and " : ", ") + failed[i];
            sentence += " could not be put back";
        }
        say(sentence + ".");
        // What could not be put back stays kept: the next start tries again, unless the user
        // saves it first. What is back is no longer kept.
        (void)KeepOnDisk(dataFolder, keeper, notBack);
    }
    return told;
}

} // namespace kel
