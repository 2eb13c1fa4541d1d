/*
 * Composes, stores, checks, archives and lays out the lines of the index report. A line is
 * composed from the engine's per-row results, appended to the temporary report file, and later
 * read back through a strict check before the printable block list is built from it. The check
 * mirrors the composer: filled rows first, counts rising, differences matching the expectations,
 * so a change to one needs the same change in the other. Filing renames the temporary file, so it
 * has to be closed by then.
 */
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

// Has to equal the length of the prefix that the run puts before each table's caption, since the
// table name is cut out by position.
constexpr size_t kCaptionPrefix = 17; // "ZeZurir Results: "
constexpr double kFewestHands = 30000;
// Bounds the counts when a line is composed and again when it is checked on reading.
constexpr int kSpanLimit = 38;

} // namespace

// Picks the span of counts around the index, names the two plays, and fills one row for each count
// with enough hands. The record may be one used before, so everything that must not carry over is
// set anew.
void ComposeReportLine(const ReportLineInput& in, IndexReportRecord& rec)
{
    // The counts around the index: one either side, ten with the full report; the two fixed codes
    // have no index and show only with the full report, around count 0.
    const bool fixed = in.code == kCodeAlways || in.code == kCodeNever;
    // Index 3 gives counts 2 to 4 here, and -7 to 13 with the full report.
    int lo = in.look.index - 1, hi = in.look.index + 1;
    if (in.fullReport) {
        const int centre = fixed ? 0 : in.look.index;
        lo = centre - 10;
        hi = centre + 10;
    }
    if (in.noCount)
        lo = hi = 0;
    // Index 35 with the full report asks for 25 to 45 and gets 25 to 38. An index far outside the
    // limit leaves the span empty, and the line then has a title but no rows.
    lo = std::max(lo, -kSpanLimit);
    hi = std::min(hi, kSpanLimit);

    // The tables named below list their legends with the second play first, so the names change
    // places to stand over the right results.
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

    // Marks all rows empty before filling, because readers take the first empty count as the end
    // of the rows.
    for (int i = 0; i < kReportRows; ++i)
        rec.setCounts(i, kEmptyCount);
    int n = 0;
    for (int c = lo; c <= hi && n < kReportRows; ++c) {
        // Widened to 64 bits so that a large offset cannot overflow the sum. With an offset of -4,
        // count 3 is read from row 39.
        const int64_t row = int64_t{c} + in.ircAdjust + 40;
        if (row < 0 || row > 80)
            continue;
        const int r = static_cast<int>(row);
        const double r1 = in.report1 ? in.report1(r) : 0, r2 = in.report2 ? in.report2(r) : 0;
        const double r3 = in.report3 ? in.report3(r) : 0;
        // Written as a negated comparison so that a hand total that is not a number is left out
        // too. It also guards the divisions below against zero, and a missing third function gives
        // no rows.
        if (!(r3 > kFewestHands))
            continue;
        rec.setCounts(n, static_cast<int16_t>(c));
        if (in.kind == kInsurance) {
            // Insurance keeps the plain quotients and doubles the second in the difference: 3,000
            // and 1,200 over 60,000 hands give 0.05, 0.02 and 0.05 - 0.04 = 0.01.
            rec.setPlay1EV(n, static_cast<float>(r1 / r3));
            rec.setPlay2EV(n, static_cast<float>(r2 / r3));
            rec.setEVDiff(n, static_cast<float>(r1 / r3 - 2 * r2 / r3));
        } else {
            // Here both quotients are doubled before storing: 3,000 over 60,000 hands gives 0.1,
            // and the difference is a plain subtraction.
            rec.setPlay1EV(n, static_cast<float>(2 * r1 / r3));
            rec.setPlay2EV(n, static_cast<float>(2 * r2 / r3));
            rec.setEVDiff(n, static_cast<float>(2 * r1 / r3 - 2 * r2 / r3));
        }
        // Advances for filled rows alone, so skipped counts leave no gap between them.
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

// The record number moves on after a successful write only, so a failed line leaves no hole and
// records() counts what was written.
Status IndexReportFile::append(const IndexReportRecord& rec)
{
    if (!file_.isOpen())
        return Status::Error("The index report is not open.");
    Status s = file_.write(next_, rec);
    if (s)
        ++next_;
    return s;
}

// Reads all or nothing: the list is emptied at the start and again at the first bad record, so a
// caller cannot print part of a damaged report.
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
            return Status::Error("The index report " + file.filename().string() + " is damaged: in its line " +
                                 std::to_string(i) + ", " + problem + ".");
        }
        out.push_back(rec);
    }
    return Status::Ok();
}

// Built once, on first use. The order matters: ReportRecordProblem takes the first four entries as
// texts and counts, and those after them as the per-row expectations.
const FieldTable& IndexReportFields()
{
    static const FieldTable table = [] {
        using R = IndexReportRecord;
        auto row = [](size_t i) { return "row " + std::to_string(i + 1); };
        const size_t rows = static_cast<size_t>(kReportRows);
        FieldTable t;
        t.push_back({.name = "the title", .type = FieldType::Text, .offset = R::kTitle, .width = R::kTitleWidth});
        t.push_back({.name = "the first play's name", .type = FieldType::Text, .offset = R::kPlay1Name,
                     .width = R::kPlayNameWidth});
        t.push_back({.name = "the second play's name", .type = FieldType::Text, .offset = R::kPlay2Name,
                     .width = R::kPlayNameWidth});
        // The empty mark lies outside the range and is therefore admitted separately.
        t.push_back({.name = "the count", .type = FieldType::I16, .offset = R::kCounts, .count = rows,
                     .lo = -kSpanLimit, .hi = kSpanLimit, .also = {kEmptyCount}, .element = row});
        for (auto [name, at] : {std::pair{"the first play's expectation", R::kPlay1EV},
                                std::pair{"the second play's expectation", R::kPlay2EV},
                                std::pair{"the difference of the expectations", R::kEVDiff}})
            t.push_back({.name = name, .type = FieldType::F32, .offset = at, .count = rows, .lo = -kMostExpectation,
                         .hi = kMostExpectation, .element = row});
        return t;
    }();
    return table;
}

// Finds the number of filled rows first, then cuts the expectation fields to that number, and
// lastly compares each difference with its two expectations.
std::string ReportRecordProblem(const IndexReportRecord& rec)
{
    // The filled rows come first, their counts rising; the rows after them are empty, and what
    // their expectations hold is no part of the line (the generator leaves there what its record
    // held before). So the expectations are checked for the filled rows only.
    const FieldTable& fields = IndexReportFields();
    FieldTable filled(fields.begin(), fields.begin() + 4);
    // One below the lowest count, so that a first row of -38 passes.
    int previous = -kSpanLimit - 1;
    size_t n = 0;
    for (; n < static_cast<size_t>(kReportRows) && rec.Counts(static_cast<int>(n)) != kEmptyCount; ++n) {
        const int c = rec.Counts(static_cast<int>(n));
        // A count outside the span is not reported as a wrong order; the count's own field entry
        // carries that range.
        if (c <= previous && c >= -kSpanLimit && c <= kSpanLimit)
            return "its count of row " + std::to_string(n + 1) + ", " + std::to_string(c) +
                   ", does not follow the row before, " + std::to_string(previous);
        previous = c;
    }
    for (size_t k = n; k < static_cast<size_t>(kReportRows); ++k)
        if (rec.Counts(static_cast<int>(k)) != kEmptyCount)
            return "its row " + std::to_string(k + 1) + " holds a count after an empty row";
    for (size_t f = 4; f < fields.size(); ++f) {
        filled.push_back(fields[f]);
        filled.back().count = n;
    }
    if (std::string problem = FieldTableProblem(filled, rec.raw()); !problem.empty())
        return problem;
    // The difference is the first play's expectation less the second's (twice the second's in the
    // insurance table), each stored to seven digits.
    for (size_t i = 0; i < n; ++i) {
        const double a = rec.Play1EV(static_cast<int>(i)), b = rec.Play2EV(static_cast<int>(i));
        const double d = rec.EVDiff(static_cast<int>(i));
        // The record does not say which table it came from, so either form of the difference is
        // accepted. The room grows with the values because each was rounded to single precision
        // separately: 0.5 and 0.4 allow 0.000014.
        const double room = 1e-5 * (std::fabs(a) + 2 * std::fabs(b)) + 1e-6;
        if (std::fabs(d - (a - b)) > room && std::fabs(d - (a - 2 * b)) > room)
            return "its difference of row " + std::to_string(i + 1) + ", " + FormatSingle(rec.EVDiff(static_cast<int>(i)), "0.000000") +
                   ", is not the difference of its expectations";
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
    // Gives up only when no number was claimed; with a number in hand the filing goes on.
    if (Status s = ClaimArchiveNumber(dataFolder, settings, settingsFile, n); !s && n == 0)
        return s;
    const fs::path from = ResolveInFolder(dataFolder, kReportFileName);
    const fs::path to = dataFolder / ("sl" + std::to_string(n) + ".REP");
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec)
        return Status::Error("The index report could not be filed as " + to.filename().string() + ": " + ec.message());
    // Set once the rename has succeeded. An error returned with a number other than 0 therefore
    // means that the report was filed but its catalogue record was not written.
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

// Builds the report as data, without a printer: an empty line, the date and another empty line,
// then one title per record with its table.
PrintedReport BuildPrintedIndexReport(const std::vector<IndexReportRecord>& records, const std::string& appTitle,
                                      const std::string& dateLine)
{
    PrintedReport r;
    r.documentName = "Simulator";
    // The bar separates the parts of the frame line; the printing code takes the document title
    // from the centre part.
    r.header = "|ZeZurir Report ";
    r.footer = "Orvantis Simulator " + appTitle + " " + ShortVersion() + "|";
    auto paragraph = [](std::string text, int points, bool bold, int align) {
        return PrintedBlock{PrintedBlock::Paragraph, std::move(text), points, bold, align, {}, {}};
    };
    r.blocks.push_back(paragraph("", 40, false, 1));
    r.blocks.push_back(paragraph(dateLine, 12, true, 2));
    r.blocks.push_back(paragraph("", 12, true, 2));
    for (const IndexReportRecord& rec : records) {
        r.blocks.push_back(paragraph(ShownLine(rec.Title()), 10, true, 1));
        // Filled rows come first, so an empty first row means there are none and the title stands
        // alone.
        if (rec.Counts(0) == kEmptyCount)
            continue;
        // Cell by cell: the play names come from the file and are printed as they are.
        PrintedBlock t{PrintedBlock::Table, "", 8, false, 1, {"^600", "^2000", "^2000", "^2000"}, {}};
        t.rows.push_back({"Index", ShownLine(TrimField(rec.Play1Name())), ShownLine(TrimField(rec.Play2Name())), "Diff"});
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
