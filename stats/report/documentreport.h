#pragma once
// The report as a word-processor document: the same sections as the HTML report, laid out as
// formatted paragraphs and real tables, and saved as an OpenDocument text file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "stats/report/reportsections.h"

class QTextDocument;

namespace kel {

namespace fs = std::filesystem;

class DocumentReport {
public:
    DocumentReport();
    ~DocumentReport();

    // The three title lines: the product line, the configuration's title and the date and time.
    void Title(const std::string& productLine, const std::string& configTitle, const std::string& dateAndTime);
    // "Configuration" with its table, "Rules" with one line per rule (bold blue when on), then
    // the heading "Player Options".
    void Configuration(const std::vector<ConfigRow>& rows, const std::vector<RuleItem>& rules);
    // A table section: its title, its description when `withDescription`, the table (the
    // Summary: two tables, the second under "Strategies").
    void Table(const TableSectionData& section, bool withDescription);

    // The pages of the document: portrait or landscape, on paper of the given portrait size in
    // twips (letter unless set). Every section takes it.
    void setPageLayout(bool landscape, int paperWidth = 12240, int paperHeight = 15840);
    bool landscape() const { return landscape_; }

    QTextDocument& document() { return *doc_; }

    // Writes the document as OpenDocument text (with its page layout) under a temporary name and
    // renames it.
    Status Save(const fs::path& file) const;

private:
    void Paragraph(const std::string& text, int points, bool centred, bool bold, bool blue, int headingLevel);
    // A table of `rows`; each of `spans` (in the table's own rows and columns) is one cell.
    void Grid(const std::vector<std::vector<std::string>>& rows, const std::vector<CellSpan>& spans = {});
    // A grid block of `t` as a table, its headings merged as the grid draws them.
    void Block(const TableModel& t, int shownType, bool filter);
    std::unique_ptr<QTextDocument> doc_;
    bool first_ = true;
    bool landscape_ = false;
    int paperWidth_ = 12240, paperHeight_ = 15840;
};

} // namespace kel
