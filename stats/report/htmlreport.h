#pragma once
// The HTML report: the heading of the page and one piece of markup per section, built from the
// report's content. Every text that comes from a grid, a caption, a name or a description is
// escaped, so a strategy called "<&>" reads as such in the browser and can never open a tag.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "stats/report/reportsections.h"

namespace kel {

namespace fs = std::filesystem;

// "&", "<", ">" and the double quote as entities, control bytes but tabs and line breaks as
// blanks (ShownText); everything else unchanged.
std::string HtmlEscape(std::string_view text);

class HtmlReport {
public:
    // The clipboard post has no line breaks; the file has a lone CR after each piece.
    explicit HtmlReport(bool quickPost) : lb_(quickPost ? "" : "\r") {}

    // The two heading lines: the configuration's title (as stored, blank-padded) and the date
    // and time of the report.
    void Head(const std::string& configTitle, const std::string& dateAndTime);
    // The configuration table and the rules.
    void Configuration(const std::vector<ConfigRow>& rows, const std::vector<RuleItem>& rules);
    // A table section: its heading, its description and its table. With `withDescription` (the
    // report option "Include descriptions before tables") two line breaks follow the description.
    void Table(const TableSectionData& section, bool withDescription);

    // The markup so far (UTF-8).
    const std::string& text() const { return out_; }

private:
    void Block(const TableModel& t, int shownType, bool filter, bool summary);
    std::string lb_;
    std::string out_;
};

// The whole file: the header template, the report, the footer template, in Windows-1252 as the
// templates declare.
std::string HtmlFileBytes(const std::string& headTemplate, const std::string& reportUtf8, const std::string& footTemplate);

// Why a report template is none ("" when it is one): the header template (`head`) is text that
// opens the page's body, the footer template text that closes it (tags in any letter case). Text
// is Windows-1252 characters without control characters other than tabs, line and page breaks.
std::string HtmlTemplateProblem(const std::string& text, bool head);

// Reads the templates simhtml2.txt and simhtml3.txt of the data folder; a missing template, and
// one HtmlTemplateProblem refuses, is an error naming it.
Status ReadHtmlTemplates(const fs::path& dataFolder, std::string& head, std::string& foot);

// Writes the report file under a temporary name and renames it over `file`, so a failed write
// never leaves a half-written report behind.
Status WriteHtmlReport(const fs::path& file, const std::string& bytes);

// The clipboard post is refused above this many bytes.
inline constexpr size_t kQuickPostLimit = 50000;
// The file of the data folder that holds the last clipboard post.
inline constexpr const char* kQuickPostFile = "temp.htm";

} // namespace kel
