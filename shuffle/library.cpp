/*
 * Lists, names, creates, renames, deletes, exports and imports the numbered shuffle files of a
 * folder, and decides whether one can be played. The functions keep no state of their own: the
 * folder and the last user number come in from the caller, and the new number goes back through a
 * reference. Reading goes through CheckShuffleFile, which joins the file read to ValidateShuffle,
 * so a damaged record is refused before it is copied, renamed or exported. New and imported
 * shuffles both take their number from NextUserShuffleNo just before the library file is written.
 */
#include "shuffle/library.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "inputs/shuffle/steps.h"
#include "shuffle/validate.h"

namespace kel {

namespace {

// The number of a file name "USH<n>.dat" (any case), when n is plain decimal.
std::optional<int32_t> FileNumber(const std::string& file)
{
    // Eight characters is the shortest possible name, as in "USH1.dat"; the check also keeps both
    // substr calls within the text.
    if (file.size() < 8 || !EqualsNoCase(file.substr(0, 3), "USH") || !EqualsNoCase(file.substr(file.size() - 4), ".dat"))
        return std::nullopt;
    const std::string digits = file.substr(3, file.size() - 7);
    // Nine digits at most keeps the number within int32_t, so stoi cannot throw. "0" passes but
    // "07" does not, so that one number has one spelling of its digits.
    if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits[0] == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    return std::stoi(digits);
}

std::string SystemText(const std::error_code& ec) { return ec.message(); }

} // namespace

Status CheckShuffleFile(const fs::path& file)
{
    ShuffleRecord rec;
    if (Status s = ReadShuffleFile(file, rec); !s)
        return s;
    // ValidateShuffle's message is wrapped with the file name here; a read failure is passed on as
    // ReadShuffleFile words it.
    if (Status s = ValidateShuffle(rec); !s)
        return Status::Error("The shuffle file " + file.filename().string() + " is damaged: " + s.message());
    return Status::Ok();
}

Status ReadSoundShuffle(const fs::path& folder, int32_t n, ShuffleRecord& rec)
{
    const fs::path file = ShufflePath(folder, n);
    if (Status s = CheckShuffleFile(file); !s)
        return s;
    // The check filled a record of its own, so the caller's record is touched only by this second
    // read, after the check has passed.
    return ReadShuffleFile(file, rec);
}

std::string ShuffleDamage(const fs::path& folder, int32_t n)
{
    const fs::path file = ShufflePath(folder, n);
    std::error_code ec;
    // A missing file gives the empty text, the same as a sound one. Callers that need the file
    // must still handle a failing read, as ShuffleName and ShuffleRunRefusal do.
    if (!fs::exists(file, ec))
        return {};
    const Status s = CheckShuffleFile(file);
    return s ? std::string() : s.message();
}

std::vector<ShuffleFileEntry> ListShuffles(const fs::path& folder)
{
    std::vector<ShuffleFileEntry> out;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and an error part way ends the list with
    // the entries found so far; neither is reported.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        const std::string file = it->path().filename().string();
        const std::optional<int32_t> n = FileNumber(file);
        if (!n)
            continue;
        ShuffleFileEntry e;
        e.number = *n;
        e.fileName = file;
        ShuffleRecord rec;
        // The second read runs only when the check passed. An entry that fails either stays in the
        // list, marked damaged and without a name, so the user can still see it.
        e.damaged = !CheckShuffleFile(it->path()) || !ReadShuffleFile(it->path(), rec);
        if (!e.damaged)
            e.name = ShownLine(rec.Name());
        out.push_back(std::move(e));
    }
    // The exact spelling "USH" first, so a duplicate in another case is the one left out.
    std::sort(out.begin(), out.end(), [](const ShuffleFileEntry& a, const ShuffleFileEntry& b) {
        // Capitals sort before small letters, so "USH7.dat" comes before "ush7.dat", and unique
        // below keeps the first of each number. Without the sort unique would miss duplicates that
        // are not adjacent.
        return a.number != b.number ? a.number < b.number : a.fileName < b.fileName;
    });
    out.erase(std::unique(out.begin(), out.end(),
                          [](const ShuffleFileEntry& a, const ShuffleFileEntry& b) { return a.number == b.number; }),
              out.end());
    return out;
}

std::string ShuffleNodeText(const ShuffleFileEntry& entry, bool showFiles)
{
    if (entry.damaged)
        return entry.fileName + kDamagedMark;
    std::string text = entry.name;
    if (showFiles)
        text += " [" + entry.fileName + "]";
    return text;
}

std::string ShuffleName(const fs::path& folder, int32_t n)
{
    const fs::path file = ShufflePath(folder, n);
    if (!ShuffleDamage(folder, n).empty())
        return file.filename().string() + kDamagedMark;
    ShuffleRecord rec;
    if (!ReadShuffleFile(file, rec))
        return {};
    return ShownLine(rec.Name());
}

Status NextUserShuffleNo(const fs::path& folder, int32_t& lastUserNo)
{
    // With lastUserNo 0 the search starts at 2000 and tries 2001 first; with 2005 it tries 2006,
    // even if 2003 is free. On refusal lastUserNo is unchanged.
    int32_t n = std::max(lastUserNo, kLastStandardShuffle);
    do {
        ++n;
        if (n > kHighestCurrentShuffle)
            return Status::Error("No user shuffle number up to " + std::to_string(kHighestCurrentShuffle) +
                                 " is free: delete user shuffles you no longer need.");
    } while (ExistsInFolder(folder, ShuffleFileName(n)));
    lastUserNo = n;
    return Status::Ok();
}

ShuffleRecord BlankShuffle(std::string_view name)
{
    ShuffleRecord rec;
    rec.setName(ShownLine(name));
    rec.setStepKind(1, static_cast<char>(ShuffleStepKind::Start));
    rec.setAmount(1, 6);
    rec.setAmount2(1, 70);
    rec.setPlusMinus(1, 13);
    return rec;
}

Status NewShuffle(const fs::path& folder, std::string_view name, std::optional<int32_t> base, ShuffleRecord& shuffle,
                  int32_t& lastUserNo)
{
    if (base) {
        if (Status s = ReadSoundShuffle(folder, *base, shuffle); !s)
            return s;
        shuffle.setName(ShownLine(name));
    } else {
        shuffle = BlankShuffle(name);
        // The blank is written to its own file before a number is looked for, so a failure here
        // leaves no new numbered file.
        if (Status s = WriteShuffleFile(ResolveInFolder(folder, kBlankShuffleFile), shuffle); !s)
            return s;
    }
    // A local copy is counted up, so lastUserNo moves only once the file is written; after a
    // failed write the same number can be tried again.
    int32_t n = lastUserNo;
    if (Status s = NextUserShuffleNo(folder, n); !s)
        return s;
    if (Status s = WriteShuffleFile(folder / ShuffleFileName(n), shuffle); !s)
        return s;
    lastUserNo = n;
    return Status::Ok();
}

Status MayDeleteShuffle(int32_t n)
{
    if (n == 0)
        return Status::Error("You cannot delete the standard shuffle.");
    return Status::Ok();
}

Status DeleteShuffle(const fs::path& folder, int32_t n)
{
    if (Status s = MayDeleteShuffle(n); !s)
        return s;
    std::error_code ec;
    // remove also returns false without an error code when there was nothing to delete, which is
    // why the two cases get different messages.
    if (!fs::remove(ShufflePath(folder, n), ec))
        return Status::Error(ec ? SystemText(ec) : "File not found: " + ShuffleFileName(n));
    return Status::Ok();
}

Status RenameShuffle(const fs::path& folder, int32_t n, std::string_view name)
{
    const fs::path file = ShufflePath(folder, n);
    ShuffleRecord rec;
    if (Status s = ReadSoundShuffle(folder, n, rec); !s)
        return s;
    // The whole record was read first, so writing it back changes the name and keeps the steps.
    rec.setName(ShownLine(name));
    return WriteShuffleFile(file, rec);
}

Status ExportShuffle(const fs::path& folder, int32_t n, const fs::path& dest)
{
    if (Status s = CheckShuffleFile(ShufflePath(folder, n)); !s)
        return s;
    std::string bytes;
    if (Status s = ReadWholeFile(ShufflePath(folder, n), bytes); !s)
        return s;
    return WriteFileAtomic(dest, bytes);
}

Status ImportShuffle(const fs::path& folder, const fs::path& source, int32_t& lastUserNo, int32_t& imported)
{
    imported = 0;
    const std::string file = source.filename().string();
    // A shuffle file of the library itself is not moved out of it (shuffle 0 would be lost, which
    // Delete keeps): it is copied with New.
    std::error_code same;
    // Both tests are needed: a USH file from another folder may be imported, and so may a file in
    // this folder under another name. equivalent compares the folders themselves, not the spelling
    // of their paths.
    if (FileNumber(file) && fs::equivalent(source.parent_path(), folder, same))
        return Status::Error(file + " is a shuffle of the library already: select it and click New to copy it.");
    std::string bytes;
    if (Status s = ReadWholeFile(source, bytes); !s)
        return s;
    // The exact length must be settled before the copy into rec, which has room for one record
    // only.
    if (bytes.size() != ShuffleRecord::kLength)
        return Status::Error(file + " is not a shuffle file: it holds " + std::to_string(bytes.size()) +
                             " bytes, a shuffle " + std::to_string(ShuffleRecord::kLength) + ".");
    ShuffleRecord rec;
    std::copy(bytes.begin(), bytes.end(), rec.raw().begin());
    if (Status s = ValidateShuffle(rec); !s)
        return Status::Error(file + " is not a valid shuffle. " + s.message());

    int32_t n = lastUserNo;
    if (Status s = NextUserShuffleNo(folder, n); !s)
        return s;
    // Unlike in NewShuffle, the number is used up before the write, so a failed copy leaves a gap
    // in the numbering.
    lastUserNo = n;
    const fs::path dest = folder / ShuffleFileName(n);
    std::error_code ec;
    if (Status s = WriteFileAtomic(dest, bytes); !s) {
        fs::remove(dest, ec);
        return s;
    }
    std::string back;
    if (Status s = ReadWholeFile(dest, back); !s || back != bytes) {
        fs::remove(dest, ec);
        return Status::Error("The copy of " + file + " in the library could not be verified; " + file + " was kept.");
    }
    imported = n;
    // From here the import stands: imported is already set, so an error with a nonzero imported
    // means the shuffle is in the library but the source could not be removed.
    if (!fs::remove(source, ec))
        return Status::Error("The shuffle was imported as number " + std::to_string(n) + ", but " + file +
                             " could not be removed: " + (ec ? SystemText(ec) : std::string("it is gone")));
    return Status::Ok();
}

std::string ShuffleRunRefusal(const fs::path& folder, int32_t n)
{
    // Damage is tested first because its message names the file; a missing shuffle passes this
    // test and is caught by the read below.
    if (const std::string damage = ShuffleDamage(folder, n); !damage.empty())
        return "The current shuffle cannot be played. " + damage +
               " Choose another shuffle in the shuffle library before starting a Real Shuffle run.";
    ShuffleRecord rec;
    if (Status s = ReadShuffleFile(ShufflePath(folder, n), rec); !s)
        return "The current shuffle (number " + std::to_string(n) + ") cannot be read (" + s.message() +
               "). Choose a shuffle in the shuffle library before starting a Real Shuffle run.";
    bool steps = false;
    // One step that is not empty is enough, and the loop stops at the first.
    for (int i = ShuffleRecord::kFirstStep; i <= ShuffleRecord::kLastStep && !steps; ++i)
        steps = !IsEmptyStep(rec.StepKind(i));
    if (steps)
        return {};
    const std::string name = Trim(ShownLine(rec.Name()));
    const std::string called = name.empty() ? "The shuffle number " + std::to_string(n) : "The shuffle \"" + name + "\"";
    return called + " has no steps. Add its steps in the Shuffle Video Editor, or choose another shuffle in the "
                    "shuffle library, before starting a Real Shuffle run.";
}

} // namespace kel
