#include "vantor/viewer/compare.h"

#include <algorithm>

#include "archive/catalogue.h"
#include "base/boxnumber.h"
#include "base/datafolder.h"
#include "base/text1252.h"
#include "base/vbnum.h"
#include "vantor/viewer/opener.h"

namespace kel {

std::string VantorRunEntryText(const ArchiveLogRecord& log, const std::string& fileName, bool showFiles)
{
    std::string text = Trim(log.text(ArchiveLogRecord::kTitle, ArchiveLogRecord::kTitleWidth));
    text += " - ";
    text += Trim(ArchiveDateTimeText(log.Date()));
    text += RoundsPart(log.Rounds(), CurrentFormatLocale());
    if (showFiles)
        text += " [" + fileName + "]";
    text += NotePart(log);
    return text;
}

std::optional<int32_t> VantorRunArchiveNumber(const std::string& fileName)
{
    const std::string lower = ToLowerAscii(fileName);
    if (lower.size() < 7 || lower.find('l') == std::string::npos || !EndsWithNoCase(lower, ".szp"))
        return std::nullopt;
    const std::string middle = lower.substr(2, lower.size() - 6);
    if (middle.empty() || middle.size() > 9)
        return std::nullopt;
    int32_t n = 0;
    for (char c : middle) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n <= 0)
        return std::nullopt;
    return n;
}

std::vector<VantorRunEntry> VantorRunList(const fs::path& folder, VantorRunKinds kinds, bool showFiles)
{
    std::vector<fs::path> files = FolderFiles(folder);
    std::sort(files.begin(), files.end());
    std::vector<VantorRunEntry> list;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const std::optional<int32_t> n = VantorRunArchiveNumber(name);
        if (!n)
            continue;
        std::string problem;
        const ArchiveLogRecord log = CatalogueEntry(folder, *n, &problem);
        if (!problem.empty())
            continue; // a damaged entry tells no run: the archive page names it
        const char kind = log.Kind();
        if ((kind == 'N' && kinds.canned) || (kind == 'U' && kinds.user))
            list.push_back({VantorRunEntryText(log, name, showFiles), *n, kind});
    }
    std::stable_sort(list.begin(), list.end(), [](const VantorRunEntry& a, const VantorRunEntry& b) {
        return ToLowerAscii(a.text) < ToLowerAscii(b.text);
    });
    return list;
}

Status VantorCompareRun(VantorViewer& viewer, const fs::path& folder, int32_t n)
{
    VantorViewerOpening opening;
    if (Status s = OpenVantorArchiveRun(folder, n, opening); !s)
        return s;
    const std::string name = opening.archiveName;
    if (Status s = viewer.SwitchRun(std::move(opening.file), opening.run); !s)
        return Status::Error(name + ": " + s.message());
    return Status::Ok();
}

void SortVantorScores(std::vector<VantorScoreRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     // The scores are the grid's figures, in the user's locale.
                     [](const VantorScoreRow& a, const VantorScoreRow& b) { return BoxVal(a.score) > BoxVal(b.score); });
}

TableModel VantorScoreTable(const std::vector<VantorScoreRow>& rows)
{
    TableModel t(static_cast<int>(rows.size()) + 1, 2);
    t.setFixed(1, 0);
    t.setText(0, 0, "SCORE");
    t.setText(0, 1, "Sim File");
    for (size_t i = 0; i < rows.size(); ++i) {
        t.setText(static_cast<int>(i) + 1, 0, rows[i].score);
        t.setText(static_cast<int>(i) + 1, 1, rows[i].text);
    }
    return t;
}

VantorCompareAllResult VantorCompareAll(VantorViewer& viewer, const fs::path& folder,
                                        const std::vector<VantorRunEntry>& list, VantorRunKinds chosen,
                                        bool showFiles)
{
    VantorCompareAllResult out;
    if (!chosen.canned && !chosen.user) {
        out.messages.push_back(kVantorCompareNoKind);
        return out;
    }
    out.ran = true;
    std::vector<VantorRunEntry> entries = list;
    if (chosen.canned != chosen.user) {
        entries = VantorRunList(folder, chosen, showFiles);
        out.listRebuilt = true;
    }
    for (const VantorRunEntry& e : entries) {
        if (Status s = VantorCompareRun(viewer, folder, e.archive); !s) {
            out.messages.push_back(s.message());
            continue;
        }
        if (!viewer.tablesShown())
            continue;
        out.rows.push_back({viewer.calc().gb.text(2, 9), e.text});
    }
    SortVantorScores(out.rows);
    return out;
}

} // namespace kel
