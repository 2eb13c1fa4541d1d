#include "index/indexreport.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "base/datafolder.h"
#include "base/version.h"
#include "base/format.h"
#include "base/oledate.h"
#include "records/archivelog.h"

namespace kel::ind {

namespace {

constexpr size_t kCaptionPrefix = 17; // "ZeZurir Results: "
constexpr double kFewestHands = 30000;
constexpr int kSpanLimit = 38;

} // namespace

void ComposeReportLine(const ReportLineInput& in, IndexReportRecord& rec)
{
    // The counts around the index: one either side, ten with the full report; the two fixed codes
    // have no index and show only with the full report, around count 0.
    const bool fixed = in.code == kCodeAlways || in.code == kCodeNever;
    int lo = in.look.index - 1, hi = in.look.index + 1;
    if (in.fullReport) {
        const int centre = fixed ? 0 : in.look.index;
        lo = centre - 10;
        hi = centre + 10;
    }
    if (in.noCount)
        lo = hi = 0;
    lo = std::max(lo, -kSpanLimit);
    hi = std::min(hi, kSpanLimit);

    std::string names[2] = {in.legends[0], in.legends[1]};
    if (in.kind == kSoftHS || in.kind == kSurrender || in.kind == kHardHS)
        std::swap(names[0], names[1]);
    rec.setPlay1Name(names[0].substr(0, 15));
    rec.setPlay2Name(names[1].substr(0, 15));
    const std::string table = in.caption.size() > kCaptionPrefix ? in.caption.substr(kCaptionPrefix) : std::string();
    // The insurance table's cells are deck numbers, with no hand against a dealer card.
    const bool deckCell = in.kind == kInsurance && in.hand.empty();
    const std::string subject =
        deckCell ? in.dealer + (in.dealer == "1" ? " deck" : " decks") : in.hand + " vs. " + in.dealer;
    rec.setTitle((table + " - " + subject + ": " + in.look.legend).substr(0, 80));

    for (int i = 0; i < kReportRows; ++i)
        rec.setCounts(i, kEmptyCount);
    int n = 0;
    for (int c = lo; c <= hi && n < kReportRows; ++c) {
        const int64_t row = int64_t{c} + in.ircAdjust + 40;
        if (row < 0 || row > 80)
            continue;
        const int r = static_cast<int>(row);
        const double r1 = in.report1 ? in.report1(r) : 0, r2 = in.report2 ? in.report2(r) : 0;
        const double r3 = in.report3 ? in.report3(r) : 0;
        if (!(r3 > kFewestHands))
            continue;
        rec.setCounts(n, static_cast<int16_t>(c));
        if (in.kind == kInsurance) {
            rec.setPlay1EV(n, static_cast<float>(r1 / r3));
            rec.setPlay2EV(n, static_cast<float>(r2 / r3));
            rec.setEVDiff(n, static_cast<float>(r1 / r3 - 2 * r2 / r3));
        } else {
            rec.setPlay1EV(n, static_cast<float>(2 * r1 / r3));
            rec.setPlay2EV(n, static_cast<float>(2 * r2 / r3));
            rec.setEVDiff(n, static_cast<float>(2 * r1 / r3 - 2 * r2 / r3));
        }
        ++n;
    }
}

Status IndexReportFile::create(const fs::path& dataFolder)
{
    const fs::path file = ResolveInFolder(dataFolder, kReportFileName);
    std::error_code ec;
    fs::remove(file, ec); // a missing report is the normal case
    next_ = 1;
    return file_.open(file, IndexReportRecord::kLength, true);
}

Status IndexReportFile::append(const IndexReportRecord& rec)
{
    if (!file_.isOpen())
        return Status::Error("The index report is not open.");
    Status s = file_.write(next_, rec);
    if (s)
        ++next_;
    return s;
}

Status ReadReportFile(const fs::path& file, std::vector<IndexReportRecord>& out)
{
    out.clear();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return Status::Error("The index report " + file.filename().string() + " does not exist.");
    const auto size = fs::file_size(file, ec);
    if (ec)
        return Status::Error("The index report " + file.filename().string() + " cannot be read: " + ec.message());
    // The generator writes whole records: a part of one means the file was cut short.
    if (size % IndexReportRecord::kLength != 0)
        return Status::Error("The index report " + file.filename().string() + " is damaged: its " +
                             std::to_string(size) + " bytes are no whole number of " +
                             std::to_string(IndexReportRecord::kLength) + "-byte records.");
    const long n = RecordCount(file, IndexReportRecord::kLength);
    for (long i = 1; i <= n; ++i) {
        IndexReportRecord rec;
        if (Status s = ReadRecord(file, i, rec); !s) {
            out.clear();
            return s;
        }
        if (std::string problem = ReportRecordProblem(rec); !problem.empty()) {
            out.clear();
            return Status::Error("The index report " + file.filename().string() + " is damaged: its line " +
                                 std::to_string(i) + " " + problem + ".");
        }
        out.push_back(rec);
    }
    return Status::Ok();
}

std::string ReportRecordProblem(const IndexReportRecord& rec)
{
    // The texts: the line's title and the two plays' names, blank-padded text.
    for (size_t i = 0; i < IndexReportRecord::kCounts; ++i) {
        const uint8_t b = rec.byte(i);
        if (b < 0x20 || b == 0x7f)
            return "holds control characters in its texts";
    }
    // The filled counts come first, in rising order within the span a line covers, each with its
    // plays' expectations; the rest are empty.
    bool empty = false;
    int previous = -kSpanLimit - 1;
    for (int i = 0; i < kReportRows; ++i) {
        const int16_t c = rec.Counts(i);
        if (c == kEmptyCount) {
            empty = true;
            continue;
        }
        if (empty || c < -kSpanLimit || c > kSpanLimit || c <= previous)
            return "has a count that no line holds";
        previous = c;
        if (!std::isfinite(rec.Play1EV(i)) || !std::isfinite(rec.Play2EV(i)) || !std::isfinite(rec.EVDiff(i)))
            return "has an expectation that is not a number";
    }
    return {};
}

Status ReadFolderReport(const fs::path& dataFolder, std::vector<IndexReportRecord>& out)
{
    return ReadReportFile(ResolveInFolder(dataFolder, kReportFileName), out);
}

Status FileIndexReport(const fs::path& dataFolder, UserSettingsRecord& settings, OpenRecordFile& settingsFile,
                       const std::string& configName, int32_t& archiveNumber)
{
    archiveNumber = 0;
    int32_t n = 0;
    if (Status s = ClaimArchiveNumber(dataFolder, settings, settingsFile, n); !s && n == 0)
        return s;
    const fs::path from = ResolveInFolder(dataFolder, kReportFileName);
    const fs::path to = dataFolder / ("sl" + std::to_string(n) + ".REP");
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        return Status::Error("The index report could not be filed as " + to.filename().string() + ": " + ec.message());
    archiveNumber = n;
    ArchiveLogRecord rec;
    rec.setTitle(configName);
    rec.setSubtitle("");
    rec.setDate(ToOleDate(NowLocal()));
    rec.setRounds(0);
    rec.setKind(ArchiveLogRecord::kIndexRun);
    rec.setNote("");
    rec.setExtendedRange(0);
    return WriteArchiveLog(dataFolder, n, rec);
}

PrintedReport BuildPrintedIndexReport(const std::vector<IndexReportRecord>& records, const std::string& appTitle,
                                      const std::string& dateLine)
{
    PrintedReport r;
    r.documentName = "Simulator";
    r.header = "|ZeZurir Report ";
    r.footer = "Orvantis Simulator " + appTitle + " " + ShortVersion() + "|";
    auto paragraph = [](std::string text, int points, bool bold, int align) {
        return PrintedBlock{PrintedBlock::Paragraph, std::move(text), points, bold, align, {}, {}};
    };
    r.blocks.push_back(paragraph("", 40, false, 1));
    r.blocks.push_back(paragraph(dateLine, 12, true, 2));
    r.blocks.push_back(paragraph("", 12, true, 2));
    for (const IndexReportRecord& rec : records) {
        r.blocks.push_back(paragraph(rec.Title(), 10, true, 1));
        if (rec.Counts(0) == kEmptyCount)
            continue;
        // Cell by cell: the play names come from the file and are printed as they are.
        PrintedBlock t{PrintedBlock::Table, "", 8, false, 1, {"^600", "^2000", "^2000", "^2000"}, {}};
        t.rows.push_back({"Index", TrimField(rec.Play1Name()), TrimField(rec.Play2Name()), "Diff"});
        for (int i = 0; i < kReportRows; ++i) {
            if (rec.Counts(i) == kEmptyCount)
                continue;
            t.rows.push_back({std::to_string(rec.Counts(i)), FormatSingle(rec.Play1EV(i), "#0.000000"),
                              FormatSingle(rec.Play2EV(i), "#0.000000"), FormatSingle(rec.EVDiff(i), "#0.000000")});
        }
        r.blocks.push_back(std::move(t));
        r.blocks.push_back(paragraph("", 8, false, 1));
    }
    return r;
}

} // namespace kel::ind
