#include "stats/report/htmlreport.h"

#include <algorithm>
#include <cctype>

#include "base/datafolder.h"
#include "base/fieldtable.h"
#include "base/recordfile.h"
#include "base/text1252.h"

namespace kel {

namespace {

constexpr const char* kHeadingStart = "<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">";
constexpr const char* kHeadingEnd = "</FONT></H3>";
constexpr const char* kBoldTableStart = "<CENTER><B><FONT BOLD><TABLE BORDER=3  BGCOLOR=\"#C0C0C0\">";
constexpr const char* kTableStart = "<CENTER><B><TABLE BORDER=3  BGCOLOR=\"#C0C0C0\">";
constexpr const char* kTableEnd = "</TABLE></B></CENTER>";
constexpr const char* kConfigRowStart = "<TR ALIGN=LEFT><TD>";
constexpr const char* kValueCellStart = "</TD><TD ALIGN=RIGHT>";
constexpr const char* kFirstRowEnd = "</TD></TR>";
constexpr const char* kCellEnd = "</TD>";
constexpr const char* kConfigTableEnd = "</TR></TABLE></CENTER>";
constexpr const char* kCentredRowStart = "<TR ALIGN=CENTER>";
constexpr const char* kOpenRowStart = "<TR ALIGN=CENTER";
constexpr const char* kTagClose = ">";
constexpr const char* kGreen = " BGCOLOR=\"#00FF00\"";
constexpr const char* kOnCellStart = "<TD BGCOLOR=\"#00FF00\"><U>";
constexpr const char* kOnCellEnd = "</U></TD>";
constexpr const char* kPlainCellStart = "<TD>";
constexpr const char* kOpenCellStart = "<TD";
constexpr const char* kRowEnd = "</TR>";
constexpr const char* kRulesTableEnd = "</TR></TABLE>";

} // namespace

// A text pasted with control bytes (a vertical tab, a form feed) is written with them replaced.
std::string HtmlEscape(std::string_view text) { return EscapeMarkup(ShownText(text)); }

void HtmlReport::Head(const std::string& configTitle, const std::string& dateAndTime)
{
    out_ += "<H2 ALIGN=CENTER><FONT COLOR=\"#0000FF\">" + HtmlEscape(configTitle) + "</FONT></H2>" + lb_;
    out_ += kHeadingStart + HtmlEscape(dateAndTime) + kHeadingEnd + lb_;
}

void HtmlReport::Configuration(const std::vector<ConfigRow>& rows, const std::vector<RuleItem>& rules)
{
    out_ += std::string("<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Configuration</FONT></H3>") + kBoldTableStart + lb_;
    for (size_t i = 0; i < rows.size(); ++i)
        out_ += kConfigRowStart + HtmlEscape(rows[i].label) + kValueCellStart + HtmlEscape(rows[i].value) +
                (i == 0 ? kFirstRowEnd : kCellEnd) + lb_;
    out_ += kConfigTableEnd;
    out_ += std::string("<H3 ALIGN=CENTER><FONT COLOR=\"#0000FF\">Rules</FONT></H3>") + kBoldTableStart + lb_;
    std::string row = kCentredRowStart;
    int cells = 0;
    for (const RuleItem& item : rules) {
        row += item.on ? kOnCellStart + HtmlEscape(item.text) + kOnCellEnd
                       : kPlainCellStart + HtmlEscape(item.text) + kCellEnd;
        if (++cells == 3) {
            out_ += row + kRowEnd;
            row = kCentredRowStart;
            cells = 0;
        }
    }
    out_ += row + kRulesTableEnd;
}

void HtmlReport::Block(const TableModel& t, int shownType, bool filter, bool summary)
{
    const std::vector<GridRow> rows = GridBlock(t, shownType, filter);
    for (size_t r = 0; r < rows.size(); ++r) {
        const GridRow& row = rows[r];
        out_ += kOpenRowStart;
        if (summary ? r < 2 : row.plainRow)
            out_ += kGreen;
        out_ += kTagClose;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            if (summary) {
                out_ += kPlainCellStart + HtmlEscape(row.cells[c]) + kCellEnd + lb_;
                continue;
            }
            out_ += kOpenCellStart;
            if (c == 0 || (shownType == 12 && c == 5))
                out_ += kGreen;
            out_ += kTagClose + HtmlEscape(row.cells[c]) + kCellEnd + lb_;
        }
        out_ += kRowEnd;
    }
}

void HtmlReport::Table(const TableSectionData& s, bool withDescription)
{
    // The description is always written; only its two line breaks follow the option.
    out_ += kHeadingStart + HtmlEscape(s.title) + kHeadingEnd + lb_ + HtmlEscape(s.description) +
            (withDescription ? lb_ + lb_ : std::string());
    out_ += kTableStart + lb_;
    if (s.tableType != 0) {
        Block(s.main, s.shownType, true, false);
        out_ += kTableEnd;
        return;
    }
    Block(s.summary, s.shownType, false, true);
    out_ += kTableEnd;
    out_ += kHeadingStart + std::string("Strategies") + kHeadingEnd + lb_;
    out_ += kTableStart + lb_;
    Block(s.strategies, s.shownType, false, true);
    out_ += kTableEnd + std::string(kTableStart) + lb_;
    out_ += kHeadingStart + std::string("Totals") + kHeadingEnd + lb_;
    for (const std::string& line : s.totals)
        out_ += kCentredRowStart + std::string(kPlainCellStart) + HtmlEscape(line) + kCellEnd + lb_ + kRowEnd;
    out_ += kTableEnd;
}

namespace {

// The character set a template declares (<meta charset="..."> or the charset of a content-type
// declaration), in lower case; "" when it declares none.
std::string DeclaredCharset(const std::string& templateText)
{
    const std::string lower = ToLowerAscii(templateText);
    for (size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 7)) {
        size_t i = at + 7;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '\t'))
            ++i;
        if (i >= lower.size() || lower[i] != '=')
            continue;
        ++i;
        while (i < lower.size() && (lower[i] == ' ' || lower[i] == '"' || lower[i] == '\''))
            ++i;
        size_t end = i;
        while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' ||
                                      lower[end] == '_' || lower[end] == '.' || lower[end] == ':'))
            ++end;
        if (end > i)
            return lower.substr(i, end - i);
    }
    return {};
}

bool HasHighBytes(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether the header template says the file's encoding: by a byte-order mark, a declared
// character set, or letters past ASCII (well-formed UTF-8 or not).
bool HeaderDecides(const std::string& headTemplate)
{
    return headTemplate.starts_with(kUtf8Mark) || !DeclaredCharset(headTemplate).empty() || HasHighBytes(headTemplate);
}

} // namespace

bool TemplatesAreUtf8(const std::string& headTemplate, const std::string& footTemplate)
{
    // Browsers follow a byte-order mark over any declaration.
    if (headTemplate.starts_with(kUtf8Mark))
        return true;
    const std::string declared = DeclaredCharset(headTemplate);
    if (!declared.empty())
        return declared == "utf-8" || declared == "utf8";
    if (HasHighBytes(headTemplate))
        return IsUtf8(headTemplate);
    // A header of ASCII alone says nothing: a footer saved as UTF-8 (its mark, or its letters) makes
    // the file UTF-8, which HtmlFileBytes then marks at its start.
    return footTemplate.starts_with(kUtf8Mark) || (HasHighBytes(footTemplate) && IsUtf8(footTemplate));
}

std::string HtmlFileBytes(const std::string& headTemplate, const std::string& reportUtf8, const std::string& footTemplate)
{
    const bool utf8 = TemplatesAreUtf8(headTemplate, footTemplate);
    std::string out;
    // A file made UTF-8 by its footer is declared so by a mark at its start, the one place a
    // declaration may stand before the header's own text.
    if (utf8 && !HeaderDecides(headTemplate))
        out += kUtf8Mark;
    out += headTemplate;
    // A character Windows-1252 lacks (a French digit group's narrow blank, a Polish or Russian
    // letter of the date) is written as its character reference, never as "?".
    out += utf8 ? reportUtf8 : Utf8ToCp1252Markup(reportUtf8);
    // A footer's own mark would stand in the middle of the file: it goes, and a footer it marks as
    // UTF-8 is written in the file's encoding.
    if (footTemplate.starts_with(kUtf8Mark)) {
        const std::string_view text = std::string_view(footTemplate).substr(kUtf8Mark.size());
        out += utf8 ? std::string(text) : Utf8ToCp1252Markup(text);
    } else {
        out += footTemplate;
    }
    return out;
}

std::string HtmlTemplateProblem(const std::string& text)
{
    // Text of any encoding: what no text file holds is a code-0 byte or a control character other
    // than tabs, line and page breaks and the end-of-file mark (0x1A) of older editors.
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1A) || c == 0x7f)
            return "it is not text";
    }
    return {};
}

Status ReadHtmlTemplates(const fs::path& dataFolder, std::string& head, std::string& foot)
{
    for (auto [name, out] : {std::pair{"simhtml2.txt", &head}, std::pair{"simhtml3.txt", &foot}}) {
        const fs::path file = ResolveInFolder(dataFolder, name);
        if (!ExistsInFolder(dataFolder, name) || !ReadWholeFile(file, *out))
            return Status::Error(std::string("The report template ") + name + " is missing from the data folder.");
        if (std::string problem = HtmlTemplateProblem(*out); !problem.empty()) {
            head.clear();
            foot.clear();
            return Status::Error(std::string("The report template ") + name + " is damaged: " + problem +
                                 ". No report was written.");
        }
    }
    return Status::Ok();
}

Status WriteHtmlReport(const fs::path& file, const std::string& bytes)
{
    if (Status s = WriteFileAtomic(file, bytes); !s)
        return Status::Error("The report could not be written to " + file.string() + ": " + s.message());
    return Status::Ok();
}

} // namespace kel
