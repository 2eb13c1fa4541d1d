// Writes the fuzz targets' seed corpora from the shipped data files:
//   records/  the shipped record files as they are, plus a batch list and an archive catalogue;
//   results/  run archives (sl<N>.SZP) of the sample configuration in each temp.SZZ layout;
//   newsim/   the shipped configurations as packed file sets (fuzz_support.h) named "conf", alone
//             and with copies of the player's playing and betting strategies.
// Usage: kelvane-fuzz-seeds <shipped folder> <output folder>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "fuzz_support.h"
#include "platform/zip.h"
#include "records/archivelog.h"
#include "records/batchlist.h"
#include "records/betstrategy.h"
#include "records/configfiles.h"
#include "records/simarchive.h"
#include "records/strategyfile.h"

namespace {

using namespace kel;

// An unreadable file gives no bytes, so newSimSeeds then packs an entry with empty content.
std::vector<uint8_t> fileBytes(const fs::path& file)
{
    std::string s;
    if (!ReadWholeFile(file, s).ok())
        return {};
    return {s.begin(), s.end()};
}

// Prints a failure and passes the outcome on, so that writes can be chained with && and stop at
// the first that fails.
bool check(const Status& s)
{
    if (!s.ok())
        std::fprintf(stderr, "%s\n", s.message().c_str());
    return s.ok();
}

// The first entry is also the configuration that resultSeeds archives.
const char* const kConfigurations[] = {"Simple Sample Configuration", "QVd"};

bool recordSeeds(const fs::path& shipped, const fs::path& out)
{
    for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
        // The comparison is case-sensitive: a file ending in ".DAT" would not be copied.
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".dat" || ext == ".zr" || ext == ".cfa" || ext == ".zra"))
            fs::copy_file(e.path(), out / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    BatchList list;
    // Batch list entries are numbered from 1, the array from 0.
    for (int i = 0; i < 2; ++i)
        list.setEntry(i + 1, kConfigurations[i]);
    ArchiveLogRecord log;
    log.setTitle("Simple Sample Configuration");
    log.setDate(45000.5);
    log.setRounds(1e6f);
    log.setKind(ArchiveLogRecord::kBatchRun);
    // The same record is written as numbers 1 and 2, so the catalogue holds more than one.
    return check(WriteBatchList(out / "runs.btc", list)) && check(WriteArchiveLog(out, 1, log)) &&
           check(WriteArchiveLog(out, 2, log));
}

// Builds one archive image in the current layout and derives the two earlier ones from its bytes,
// then zips each as a run archive.
bool resultSeeds(const fs::path& shipped, const fs::path& out)
{
    SimParamRecord param;
    SimSetupRecord setup;
    if (!ReadConfigRecords(shipped, kConfigurations[0], param, setup).opened)
        return false;
    auto seats = std::make_unique<std::array<SimArchiveSeat, 7>>();
    // The results are dropped on purpose: a seat whose strategy cannot be read does not stop the
    // seeds. The loop's bound must not exceed the 7 seats of the array.
    for (size_t s = 0; s < kSimArchiveSeats; ++s) {
        (void)ReadStrategy(shipped, setup.PlayStrat(s), (*seats)[s].strategy);
        (void)ReadBetStrategy(shipped, setup.BetStrat(s), (*seats)[s].bet);
    }
    auto results = std::make_unique<ResultSet>();
    results->Result004 = 1e6;
    std::vector<uint8_t> image = BuildSimArchive(*results, setup, param, *seats);

    // The two earlier layouts: the previous one differs in its marker and strategy width, the
    // oldest has no marker and its records further forward.
    std::vector<uint8_t> previous = image;
    // Only the marker's low byte is replaced, which relies on both markers having the same
    // remaining bytes.
    previous[kSimArchiveMarkerOffset] = static_cast<uint8_t>(kSimArchiveMarkerPrevious & 0xff);
    const SimArchiveOffsets old = SimArchiveOffsetsOf(SimArchiveLayout::Oldest);
    // Keeps the image up to where the oldest layout puts its set-up record, then appends set-up
    // and parameters in that order.
    std::vector<uint8_t> oldest(image.begin(), image.begin() + static_cast<long>(old.setup));
    oldest.insert(oldest.end(), setup.raw().begin(), setup.raw().end());
    oldest.insert(oldest.end(), param.raw().begin(), param.raw().end());
    // Brings the image to the exact end of the last seat block. Whatever is added is zero, so the
    // seats' strategies are not carried over into this layout.
    oldest.resize(old.seats + kSimArchiveSeats * old.seatBlock(), 0);

    int n = 1;
    // The order fixes the names: sl1 is the current layout, sl2 the previous and sl3 the oldest.
    for (const std::vector<uint8_t>* run : {&image, &previous, &oldest}) {
        const ZipMember member = ZipMember::FromBytes(kSimArchiveMemberName, *run);
        if (!check(WriteZip(out / ("sl" + std::to_string(n++) + ".SZP"), {&member, 1})))
            return false;
    }
    return true;
}

// Each configuration gives two seeds from one growing buffer: first its two files alone, then the
// same bytes with the strategies appended. Two configurations thus give config1 to config4.
bool newSimSeeds(const fs::path& shipped, const fs::path& out)
{
    int n = 1;
    for (const char* name : kConfigurations) {
        const fs::path base = shipped / name;
        std::vector<uint8_t> packed;
        // The += works on a temporary copy and adds the ending to the name as it stands, so base
        // stays unchanged for the next line.
        fuzz::AppendPackedFile(packed, "conf.zra", fileBytes(fs::path(base) += ".zra"));
        fuzz::AppendPackedFile(packed, "conf.cfa", fileBytes(fs::path(base) += ".cfa"));
        fuzz::PutFile(out, "config" + std::to_string(n++), packed);

        SimParamRecord param;
        SimSetupRecord setup;
        if (!ReadConfigRecords(shipped, name, param, setup).opened)
            return false;
        // The player's seat counts from 1 and the set-up's seats from 0. Seat 3 gives index 2; 0
        // or a negative number is raised to 1 and gives index 0; 9 gives 8, which the checks below
        // turn into 0.
        const size_t seat = static_cast<size_t>(std::max<int16_t>(param.YourSeat(), 1)) - 1;
        const int16_t play = setup.PlayStrat(seat < 7 ? seat : 0);
        const int16_t bet = setup.BetStrat(seat < 7 ? seat : 0);
        // Packed under the strategy's own file name, so that laying the set over the shipped files
        // replaces that very file.
        fuzz::AppendPackedFile(packed, StrategyPath(shipped, play).filename().string(),
                               fileBytes(StrategyPath(shipped, play)));
        fuzz::AppendPackedFile(packed, BetStrategyPath(shipped, bet).filename().string(),
                               fileBytes(BetStrategyPath(shipped, bet)));
        fuzz::PutFile(out, "config" + std::to_string(n++), packed);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane-fuzz-seeds <shipped folder> <output folder>\n");
        return 2;
    }
    const fs::path shipped = argv[1], out = argv[2];
    for (const char* target : {"records", "results", "newsim"}) {
        // Clearing the folder first keeps seeds of an earlier run from staying in the corpus.
        fs::remove_all(out / target);
        fs::create_directories(out / target);
    }
    // The first stage that fails skips the later ones, whose folders then stay empty, and the exit
    // code is 1. Wrong usage gives 2.
    const bool ok = recordSeeds(shipped, out / "records") && resultSeeds(shipped, out / "results") &&
                    newSimSeeds(shipped, out / "newsim");
    return ok ? 0 : 1;
}
