#include "archive/archivesim.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "archive/catalogue.h"
#include "base/datafolder.h"
#include "base/text1252.h"
#include "base/oledate.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/betstrategy.h"
#include "records/simarchive.h"
#include "records/strategyfile.h"

namespace kel {

namespace {

ArchiveLogRecord CatalogueEntry(const ArchiveSimInput& in, const UserSettingsRecord& settings)
{
    ArchiveLogRecord log; // reserved bytes stay zero
    log.setDate(ToOleDate(NowLocal()));
    log.setTitle(in.setup.ConfigName());
    log.setSubtitle(in.setup.Title());
    log.setRounds(static_cast<float>(in.results.Result004));
    log.setKind(ArchiveLogRecord::kBasicRun);
    log.setNote("");
    log.setExtendedRange(0);
    if (settings.BatchOn() > 0) {
        // The batch file's name (its folders would fill the title), and the entry that ran; a
        // run of an entry's MultiSim set adds its run label.
        log.setTitle(BatchFileTitle(settings.BatchFile()));
        std::string entry = TrimField(in.setup.ConfigName());
        if (in.multiSimCount > 1)
            entry = TrimField(entry + " " + TrimField(in.setup.Title()));
        log.setSubtitle(entry);
        log.setKind(ArchiveLogRecord::kBatchRun);
    }
    if (in.multiSimCount > 1)
        log.setKind(ArchiveLogRecord::kMultiSimRun);
    return log;
}

} // namespace

Status ArchiveSim(const ArchiveSimInput& in, UserSettingsRecord& settings, OpenRecordFile& settingsFile, int32_t* number)
{
    const int32_t n = NextArchiveNumber(in.dataFolder, settings.ArchiveCount());
    settings.setArchiveCount(n);
    if (number)
        *number = n;
    if (Status s = SaveSettings(settingsFile, settings); !s)
        return s;

    // Every seat is archived, occupied or not; a missing strategy file gives an empty record.
    auto seats = std::make_unique<std::array<SimArchiveSeat, kSimArchiveSeats>>();
    for (size_t s = 0; s < kSimArchiveSeats; ++s) {
        SimArchiveSeat& seat = (*seats)[s];
        (void)ReadRecord(BetStrategyPath(in.dataFolder, in.setup.BetStrat(s)), 1, seat.bet);
        (void)ReadRecord(StrategyPath(in.dataFolder, in.setup.PlayStrat(s)), 1, seat.strategy);
    }
    const std::vector<uint8_t> image = BuildSimArchive(in.results, in.setup, in.param, *seats);

    const fs::path temp = ResolveInFolder(in.dataFolder, kSimArchiveMemberName);
    if (Status s = WriteFileAtomic(temp, image); !s)
        return s;
    return StoreArchive(in.dataFolder, n, kSimArchiveMemberName, image, CatalogueEntry(in, settings));
}

Status StoreArchive(const fs::path& folder, int32_t n, std::string_view member, std::span<const uint8_t> image,
                    const ArchiveLogRecord& entry)
{
    // The catalogue names an archive only once the archive is on disk and reads back whole; a
    // failure on the way leaves neither the archive nor its catalogue record.
    const fs::path archive = folder / ("sl" + std::to_string(n) + ".SZP");
    const ZipMember zm = ZipMember::FromBytes(std::string(member), image);
    if (Status s = WriteZip(archive, {&zm, 1}); !s)
        return Status::Error("Compression error: " + s.message());
    std::vector<uint8_t> back;
    Status verified = ReadZipMember(archive, member, back);
    if (verified && !std::equal(back.begin(), back.end(), image.begin(), image.end()))
        verified = Status::Error("the archive " + archive.filename().string() + " does not read back as written");
    if (!verified) {
        std::error_code ec;
        fs::remove(archive, ec);
        return Status::Error("Compression error: " + verified.message());
    }

    if (Status s = WriteArchiveLog(folder, n, entry); !s) {
        std::error_code ec;
        fs::remove(archive, ec);
        return s;
    }
    return Status::Ok();
}

} // namespace kel
