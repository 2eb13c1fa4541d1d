/*
 * Finds the archive of a stored set, unpacks its results file into memory and tests it against the
 * layout it should have. ReadVantorArchive takes that layout from the caller, while the
 * entry-based functions derive it from the catalogue record and can tell a wrong flag from a
 * damaged file. Fitting the layout does not prove the games readable; CheckEveryVantorGame does
 * that by reading them.
 */
#include "vantor/archiveset.h"

#include <memory>
#include <string>
#include <vector>

#include "base/datafolder.h"
#include "platform/zip.h"
#include "records/archivelog.h"

namespace kel {

fs::path VantorArchivePath(const fs::path& folder, int32_t n)
{
    std::error_code ec;
    // With an error code the test answers false instead of throwing, so a folder of that name or a
    // path that cannot be examined leads on to the ul archive.
    if (const fs::path sl = ArchivePath(folder, n); fs::is_regular_file(sl, ec))
        return sl;
    if (const fs::path ul = ResolveInFolder(folder, "ul" + std::to_string(n) + ".SZP"); fs::is_regular_file(ul, ec))
        return ul;
    return {};
}

Status ReadVantorArchive(const fs::path& folder, int32_t n, VantorLayout layout, VantorResultsFile& out)
{
    const fs::path archive = VantorArchivePath(folder, n);
    if (archive.empty())
        return Status::Error("The archive sl" + std::to_string(n) + ".SZP was not found.");
    std::vector<uint8_t> image;
    if (Status s = ReadZipMember(archive, kVantorResultsFileName, image); !s)
        return s;
    // A results file damaged inside a sound archive is named by its archive.
    if (Status s = VantorResultsFile::FromImage(std::move(image), layout, out); !s)
        return Status::Error(archive.filename().string() + ": " + s.message());
    return Status::Ok();
}

VantorFlagBlame CatalogueFlagBlame(const std::string& name)
{
    // The name is captured by value, since the function may be called after the caller's string is
    // gone.
    return [name](const std::string& flagProblem) { return ArchiveLogDamageText("its entry for " + name + " " + flagProblem); };
}

Status VantorSetOfEntry(std::vector<uint8_t> image, const ArchiveLogRecord& log, const std::string& name,
                        VantorResultsFile& out, const VantorFlagBlame& blame)
{
    const VantorLayout layout = VantorLayoutOf(log);
    // Passed without a move, because the bytes are needed again if this layout does not fit.
    const Status s = VantorResultsFile::FromImage(image, layout, out);
    if (s)
        return s;
    // The normal and the extended count range differ only by the entry's flag: a file that fits
    // the other one is sound, and the flag is what is wrong.
    if (layout != VantorLayout::Old) {
        const VantorLayout other = layout == VantorLayout::Normal ? VantorLayout::Extended : VantorLayout::Normal;
        // Takes the trial reading, so `out` never receives a set read in the layout the entry does
        // not name.
        VantorResultsFile probe;
        if (VantorResultsFile::FromImage(std::move(image), other, probe)) {
            const std::string flagProblem =
                "has the extended-range flag " + std::to_string(log.ExtendedRange()) + ", which names the " +
                (layout == VantorLayout::Extended ? "extended" : "normal") + " count range, but " + name +
                " holds a Vantor run of the " + (other == VantorLayout::Extended ? "extended" : "normal") + " count range";
            return Status::Error((blame ? blame : CatalogueFlagBlame(name))(flagProblem));
        }
    }
    // Reports the failure in the entry's own layout, not that of the trial.
    return Status::Error(name + ": " + s.message());
}

Status ReadVantorArchiveOfEntry(const fs::path& folder, int32_t n, const ArchiveLogRecord& log, VantorResultsFile& out)
{
    const fs::path archive = VantorArchivePath(folder, n);
    if (archive.empty())
        return Status::Error("Compression error: the archive sl" + std::to_string(n) + ".SZP was not found.");
    std::vector<uint8_t> image;
    if (Status s = ReadZipMember(archive, kVantorResultsFileName, image); !s)
        return Status::Error("Compression error: " + s.message());
    // Passes the name of the file actually found, so messages say ul5.SZP when that one stood in
    // for sl5.SZP.
    return VantorSetOfEntry(std::move(image), log, archive.filename().string(), out);
}

Status CheckEveryVantorGame(const VantorResultsFile& file, const std::string& name)
{
    VantorHeaderFields header;
    if (Status s = file.ReadHeader(header); !s)
        return Status::Error(name + ": " + s.message());
    for (int deck = 0; deck < static_cast<int>(kVantorDeckCounts.size()); ++deck)
        for (int rule = 0; rule <= kVantorD10Choice; ++rule) {
            // A combination the header does not list is passed over, not refused.
            if (!VantorSetHolds(header, {deck, rule}))
                continue;
            // A new game for each reading, freed before the next, so one at a time is in memory
            // and nothing carries over.
            auto game = std::make_unique<VantorGame>();
            // The file is addressed by slot, not by rule choice, so the choice is converted first.
            if (Status s = file.ReadGame(deck, VantorSlotOfRuleChoice(rule), *game); !s)
                return Status::Error(name + ": " + s.message());
        }
    return Status::Ok();
}

Status CheckVantorSetImage(std::vector<uint8_t> image, const ArchiveLogRecord& log, const std::string& name,
                           const VantorFlagBlame& blame)
{
    VantorResultsFile set;
    // The layout is settled first, so a wrong flag is blamed on the entry before any game is read
    // and reported as damaged.
    if (Status s = VantorSetOfEntry(std::move(image), log, name, set, blame); !s)
        return s;
    return CheckEveryVantorGame(set, name);
}

} // namespace kel
