#pragma once
// Archiving a finished run: the results, the configuration it ran with and each seat's strategies
// go into temp.SZZ in the data folder, which is then zipped as the next free sl<N>.SZP and
// described by record N of ARC.LOG.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "base/recordfile.h"
#include "base/status.h"
#include "records/archivelog.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"

namespace kel {

namespace fs = std::filesystem;

struct ArchiveSimInput {
    fs::path dataFolder;
    const ResultSet& results;        // the run's statistics (rounds from Result004)
    const SimSetupRecord& setup;     // the configuration that ran
    const SimParamRecord& param;
    int multiSimCount = 1;           // runs of the current MultiSim set; above 1 marks the archive "M"
};

// Archives the run. The archive number is NextArchiveNumber after `settings.ArchiveCount` (the
// next number that neither a run archive nor an index report uses, following the catalogue) and is
// saved to the settings file before anything else is written. A later failure leaves neither the
// archive nor its record, so the next archive takes the number again.
// A seat whose strategy file is missing is archived with an empty record. Every failure is
// returned; a compression failure reads "Compression error: ...". `number` receives N once taken.
Status ArchiveSim(const ArchiveSimInput& in, UserSettingsRecord& settings, OpenRecordFile& settingsFile,
                  int32_t* number = nullptr);

// The last steps of every archive: `image` zipped as the single member `member` of sl<N>.SZP in
// `folder`, read back and compared, and only then `entry` written as record N of ARC.LOG. On any
// failure neither the archive nor the record is left; a zip failure reads "Compression error: ...".
Status StoreArchive(const fs::path& folder, int32_t n, std::string_view member, std::span<const uint8_t> image,
                    const ArchiveLogRecord& entry);

} // namespace kel
