// The results-file, run-archive and zip readers over one input. An input that starts like a zip
// archive is opened as a run archive sl<N>.SZP: its members are listed and read (temp.SZZ also
// extracted), and a temp.SZZ it holds goes through the archive readers. Any other input is read
// as an archived run (temp.SZZ) and so as a results file.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/zip.h"
#include "records/results.h"
#include "records/simarchive.h"

namespace {

using namespace kel;

volatile long long gSink = 0;
void keep(long long v) { gSink = gSink + v; }

void readArchivedRun(std::span<const uint8_t> image)
{
    static const auto results = std::make_unique<ResultSet>(); // 570 KB: made once
    keep(static_cast<int>(DetectSimArchiveLayout(image)));
    SimSetupRecord setup;
    SimParamRecord param;
    keep(ReadSimArchiveConfig(image, setup, param).ok() + setup.Players());
    static const auto strategy = std::make_unique<StrategyRecord>();
    for (size_t seat = 0; seat <= kSimArchiveSeats; ++seat)
        keep(ReadSimArchiveStrategy(image, seat, *strategy).ok());
    // Reads the image as a results file (the oldest layout's part of it).
    keep(ReadSimArchiveResults(image, *results).ok());
    keep(results->Result004 > 0);
}

void readZip(const fs::path& dir, std::span<const uint8_t> input)
{
    const fs::path archive = dir / "sl1.SZP";
    fuzz::PutFile(dir, archive.filename(), input);
    std::vector<std::string> names;
    if (!ListZipMembers(archive, names).ok())
        return;
    for (const std::string& name : names) {
        std::vector<uint8_t> member;
        keep(ReadZipMember(archive, name, member).ok());
    }
    std::vector<uint8_t> run;
    if (ReadZipMember(archive, kSimArchiveMemberName, run).ok())
        readArchivedRun(run);
    keep(ExtractZipMember(archive, kSimArchiveMemberName, dir / "scratch.SZZ").ok());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    if (size >= 4 && data[0] == 'P' && data[1] == 'K')
        readZip(fuzz::FreshFolder(), input);
    else
        readArchivedRun(input);
    return 0;
}
