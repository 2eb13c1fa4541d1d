#include "vantor/viewer/opener.h"

#include <cctype>
#include <memory>

#include "archive/archiveentry.h"
#include "base/vbnum.h"
#include "records/archivelog.h"
#include "vantor/archiveset.h"

namespace kel {


Status OpenVantorArchiveRun(const fs::path& folder, int32_t n, VantorViewerOpening& out)
{
    const fs::path archive = VantorArchivePath(folder, n);
    ArchiveLogRecord log;
    // An archive without an entry opens as the run its file holds.
    if (Status s = ReadArchiveEntry(folder, n, archive.empty() ? "sl" + std::to_string(n) + ".SZP"
                                                               : archive.filename().string(), log); !s)
        return s;
    const char kind = log.Kind();
    if (kind != 'N' && kind != 'U' && kind != 'C')
        return Status::Error("Archive " + std::to_string(n) + " holds no Vantor run.");
    // A file that does not fit the count range its entry names is blamed on the entry when it
    // fits the other one.
    VantorResultsFile file;
    if (Status s = ReadVantorArchiveOfEntry(folder, n, log, file); !s)
        return s;
    if (Status s = CheckEveryVantorGame(file, archive.filename().string()); !s)
        return s;
    out.file = std::move(file);
    out.run = {log.Title(), kind, log.ExtendedRange()};
    out.archiveName = VantorArchivePath(folder, n).filename().string();
    return Status::Ok();
}

Status OpenVantorLastRun(const fs::path& folder, const std::string& title, bool extended, VantorViewerOpening& out)
{
    const VantorLayout layout = extended ? VantorLayout::Extended : VantorLayout::Normal;
    VantorResultsFile file;
    if (Status s = VantorResultsFile::Load(folder / kVantorResultsFileName, layout, file); !s)
        return Status::Error(std::string(kVantorResultsFileName) + ": " + s.message());
    if (Status s = CheckEveryVantorGame(file, kVantorResultsFileName); !s)
        return s;
    out.file = std::move(file);
    out.run = {title, 'U', static_cast<int16_t>(extended ? -1 : 0)};
    out.archiveName.clear();
    return Status::Ok();
}

Status PlanVantorLaunch(std::string_view commandLine, const std::string& lastFile, VantorLaunch& out)
{
    const Status none = Status::Error("No archive file selected.");
    if (lastFile.empty() || std::tolower(static_cast<unsigned char>(lastFile[0])) != 's')
        return none;
    // The record number stands between "sl" and the extension.
    const size_t dot = lastFile.find('.');
    if (lastFile.size() < 3 || dot == std::string::npos || dot <= 2)
        return none;
    int32_t n = 0;
    for (size_t i = 2; i < dot; ++i) {
        const char c = lastFile[i];
        if (c < '0' || c > '9' || n > 99999999)
            return none;
        n = n * 10 + (c - '0');
    }
    if (n <= 0)
        return none;
    out = VantorLaunch{};
    out.archive = n;
    const size_t at = commandLine.find("/CL");
    if (at == std::string_view::npos || commandLine.size() < at + 9)
        return Status::Ok();
    const std::string_view game = commandLine.substr(at + 4, 5);
    for (char c : game)
        if (c < '0' || c > '9')
            return Status::Ok();
    const int decks = game[0] - '0';
    static constexpr int kDeckIndex[9] = {-1, 4, 3, -1, 2, -1, 1, -1, 0};
    if (kDeckIndex[decks] < 0)
        return Status::Ok();
    const int penetration = (game[1] - '0') * 100 + (game[2] - '0') * 10 + (game[3] - '0');
    if (penetration > 100)
        return Status::Ok();
    out.game = true;
    out.options[0] = static_cast<int16_t>(game[4] - '0');
    out.options[1] = static_cast<int16_t>(kDeckIndex[decks]);
    out.options[2] = static_cast<int16_t>(RoundHalfEven(decks * 52.0 * (100 - penetration) / 100.0));
    return Status::Ok();
}

} // namespace kel
