#pragma once
// The index report: one `IndexReportRecord` per generated index (the two compared plays'
// expectations at the counts around it), kept in temp.rep while the index window lives and filed
// in the archive as sl<N>.REP when it closes; and the printed index report drawn from that file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/fieldtable.h"
#include "base/fixedrecord.h"
#include "base/recordfile.h"
#include "base/status.h"
#include "index/indexcodes.h"
#include "records/usersettings.h"

namespace kel::ind {

namespace fs = std::filesystem;

inline constexpr const char* kReportFileName = "temp.rep";
inline constexpr int kReportRows = 21;
inline constexpr int16_t kEmptyCount = -999;

class IndexReportRecord : public FixedRecord<404> {
public:
    static constexpr size_t kTitle = 0, kTitleWidth = 80;
    static constexpr size_t kPlay1Name = 80, kPlay2Name = 95, kPlayNameWidth = 15;
    static constexpr size_t kCounts = 110, kPlay1EV = 152, kPlay2EV = 236, kEVDiff = 320;

    // Texts as stored (blank-padded); the getters give them untrimmed.
    std::string Title() const { return text(kTitle, kTitleWidth); }
    void setTitle(std::string_view s) { setText(kTitle, kTitleWidth, s); }
    std::string Play1Name() const { return text(kPlay1Name, kPlayNameWidth); }
    void setPlay1Name(std::string_view s) { setText(kPlay1Name, kPlayNameWidth, s); }
    std::string Play2Name() const { return text(kPlay2Name, kPlayNameWidth); }
    void setPlay2Name(std::string_view s) { setText(kPlay2Name, kPlayNameWidth, s); }
    int16_t Counts(int i) const { return i16(kCounts, static_cast<size_t>(i)); }
    void setCounts(int i, int16_t v) { setI16(kCounts, static_cast<size_t>(i), v); }
    float Play1EV(int i) const { return f32(kPlay1EV, static_cast<size_t>(i)); }
    void setPlay1EV(int i, float v) { setF32(kPlay1EV, static_cast<size_t>(i), v); }
    float Play2EV(int i) const { return f32(kPlay2EV, static_cast<size_t>(i)); }
    void setPlay2EV(int i, float v) { setF32(kPlay2EV, static_cast<size_t>(i), v); }
    float EVDiff(int i) const { return f32(kEVDiff, static_cast<size_t>(i)); }
    void setEVDiff(int i, float v) { setF32(kEVDiff, static_cast<size_t>(i), v); }
};

// What one report line is made of.
struct ReportLineInput {
    TableKind kind = kHardHS;
    int code = 0;                 // the cell's index code
    CellLook look;                // how the cell was shown (its legend names the index)
    std::string caption;          // the window caption, "ZeZurir Results: ..."
    std::string hand;             // the player hand (grid row label, or the composition); empty
                                  // in the insurance table
    std::string dealer;           // the dealer card (grid header, or the up card); the number of
                                  // decks in the insurance table
    std::array<std::string, 4> legends; // BoxT(4), BoxT(5), BoxT(6), BoxT(0)
    bool fullReport = false;
    bool noCount = false;
    int32_t ircAdjust = 0;
    // The engine's per-row results: first play, second play, hands (row = count + 40).
    std::function<double(int row)> report1, report2, report3;
};

// Composes the line into `rec`. Float entries past the last filled count keep what `rec` held.
// Counts whose engine row lies outside 0..80 are left out, as are rows with 30,000 hands or fewer.
void ComposeReportLine(const ReportLineInput& in, IndexReportRecord& rec);

// temp.rep, open while the index window lives: created empty, one record appended per index.
class IndexReportFile {
public:
    Status create(const fs::path& dataFolder);
    Status append(const IndexReportRecord& rec);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    long records() const { return next_ - 1; }

private:
    OpenRecordFile file_;
    long next_ = 1;
};

// The most a play's expectation can be, per unit of the bet: twice what one hand can win or lose,
// split to eight hands, each doubled, with all ten custom bonuses paying their largest payout.
inline constexpr double kMostExpectation = 2.0 * (16.0 + 2147483647.0);

// The fields of a report line: its texts (shown with control characters replaced, never refused),
// the counts of its rows (-38 to 38, or -999 for an empty row) and each row's expectations.
const FieldTable& IndexReportFields();

// Why a report line is not one the generator writes ("" when it is): a count out of the span a
// line covers or out of order, a filled row after an empty one, an expectation of a filled row that
// is not a number or more than a play can win or lose, a difference that is not that of the row's
// expectations.
std::string ReportRecordProblem(const IndexReportRecord& rec);

// Every record of a report file, in order. A missing file is an error naming it, and so is one
// that ends within a record or holds a line ReportRecordProblem refuses.
Status ReadReportFile(const fs::path& file, std::vector<IndexReportRecord>& out);
// The same for the data folder's temp.rep (found in any letter case): the records the printed
// index report is drawn from.
Status ReadFolderReport(const fs::path& dataFolder, std::vector<IndexReportRecord>& out);

// Files temp.rep in the archive: claims the next archive number N (saving the settings), renames
// temp.rep to sl<N>.REP and writes catalogue record N of kind "X" titled with the configuration's
// name. A failed rename files nothing more and is reported.
Status FileIndexReport(const fs::path& dataFolder, UserSettingsRecord& settings, OpenRecordFile& settingsFile,
                       const std::string& configName, int32_t& archiveNumber);

// The printed index report (report kind 120): a page header and footer, a date line, then per
// record its title and, when it has filled counts, a table of the two plays' expectations.
struct PrintedBlock {
    enum Kind { Paragraph, Table } kind = Paragraph;
    std::string text;                // paragraph text
    int points = 10;
    bool bold = false;
    int align = 1;
    std::vector<std::string> format; // tables: the column format entries ("^600")
    std::vector<std::vector<std::string>> rows; // tables: the cells of each row, heading row first
};
struct PrintedReport {
    std::string documentName, header, footer;
    std::vector<PrintedBlock> blocks;
};
PrintedReport BuildPrintedIndexReport(const std::vector<IndexReportRecord>& records, const std::string& appTitle,
                                      const std::string& dateLine);

} // namespace kel::ind
