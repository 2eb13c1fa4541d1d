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

// The whole file: the header template as it stands, the report and the footer template, both in
// the file's encoding (`TemplatesAreUtf8`); in Windows-1252 a character the code page lacks is
// written as its character reference (&#NNNN;). The footer is read in its own encoding (its
// byte-order mark, else the character set its meta element declares, else its letters) and loses
// its mark; a file that only its footer makes UTF-8 begins with a byte-order mark.
std::string HtmlFileBytes(const std::string& headTemplate, const std::string& reportUtf8, const std::string& footTemplate);
// Whether the file is UTF-8, as the header template says: it starts with UTF-8's byte-order mark
// (whatever it declares: browsers follow the mark), or its meta element declares the character
// set UTF-8 (<meta charset="utf-8">, or a Content-Type's "charset=utf-8"; the words "charset="
// in a comment or a text declare nothing), or, declaring none, it holds letters past ASCII that
// are well-formed UTF-8. A header of ASCII alone leaves it to the footer, read the same way.
// Otherwise Windows-1252, the shipped templates' own.
bool TemplatesAreUtf8(const std::string& headTemplate, const std::string& footTemplate);

// Why a report template is none ("" when it is one): a template is any text, of any markup, so
// only a code-0 byte or a control character other than tabs, line and page breaks and the old
// end-of-file mark 0x1A refuses it.
std::string HtmlTemplateProblem(const std::string& text);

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
