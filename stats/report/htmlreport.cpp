#include "stats/report/htmlreport.h"

#include <algorithm>
#include <iterator>
#include <optional>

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

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

struct TagAttribute {
    std::string name, value;
};

// The next attribute of a tag from `i` on, read as a browser reads one while looking for the
// page's character set: a quoted value may hold blanks and ">"; nothing at the tag's end (`i` then
// stands on its ">", or past the text when the tag never ends). `t` is in lower case.
std::optional<TagAttribute> NextAttribute(std::string_view t, size_t& i)
{
    while (i < t.size() && (IsHtmlSpace(t[i]) || t[i] == '/'))
        ++i;
    if (i >= t.size() || t[i] == '>')
        return std::nullopt;
    TagAttribute a;
    do
        a.name += t[i++];
    while (i < t.size() && t[i] != '=' && t[i] != '/' && t[i] != '>' && !IsHtmlSpace(t[i]));
    while (i < t.size() && IsHtmlSpace(t[i]))
        ++i;
    if (i >= t.size() || t[i] != '=')
        return a;
    ++i;
    while (i < t.size() && IsHtmlSpace(t[i]))
        ++i;
    if (i < t.size() && (t[i] == '"' || t[i] == '\'')) {
        const size_t end = t.find(t[i], i + 1);
        if (end == std::string_view::npos) {
            i = t.size(); // an open quotation never ends: nothing more of this text is markup
            return std::nullopt;
        }
        a.value = std::string(t.substr(i + 1, end - i - 1));
        i = end + 1;
        return a;
    }
    while (i < t.size() && t[i] != '>' && !IsHtmlSpace(t[i]))
        a.value += t[i++];
    return a;
}

// The character set in the content of a content-type declaration ("text/html; charset=utf-8"):
// "" when it names none.
std::string CharsetOfContent(std::string_view content)
{
    for (size_t at = content.find("charset"); at != std::string_view::npos; at = content.find("charset", at + 7)) {
        size_t i = at + 7;
        while (i < content.size() && IsHtmlSpace(content[i]))
            ++i;
        if (i >= content.size() || content[i] != '=')
            continue;
        ++i;
        while (i < content.size() && IsHtmlSpace(content[i]))
            ++i;
        if (i < content.size() && (content[i] == '"' || content[i] == '\'')) {
            const size_t end = content.find(content[i], i + 1);
            return end == std::string_view::npos ? std::string() : std::string(content.substr(i + 1, end - i - 1));
        }
        size_t end = i;
        while (end < content.size() && content[end] != ';' && !IsHtmlSpace(content[end]))
            ++end;
        return std::string(content.substr(i, end - i));
    }
    return {};
}

// The character set a template's meta element declares (<meta charset="..."> or
// <meta http-equiv="Content-Type" content="...; charset=...">), in lower case; "" when it declares
// none. The text is read as markup: "charset=" in a comment, in the page's text or in another
// tag's attribute declares nothing.
std::string DeclaredCharset(std::string_view templateText)
{
    const std::string t = ToLowerAscii(templateText);
    size_t i = 0;
    while (i < t.size()) {
        if (t.compare(i, 4, "<!--") == 0) {
            const size_t end = t.find("-->", i + 2);
            if (end == std::string::npos)
                break;
            i = end + 3;
        } else if (t.compare(i, 5, "<meta") == 0 && i + 5 < t.size() && (IsHtmlSpace(t[i + 5]) || t[i + 5] == '/')) {
            i += 5;
            std::optional<std::string> charset, content;
            bool contentType = false;
            while (std::optional<TagAttribute> a = NextAttribute(t, i)) {
                // An attribute given twice counts the first time.
                if (a->name == "charset" && !charset)
                    charset = Trim(a->value);
                else if (a->name == "content" && !content)
                    content = a->value;
                else if (a->name == "http-equiv")
                    contentType = contentType || Trim(a->value) == "content-type";
            }
            std::string label = charset ? *charset : contentType && content ? Trim(CharsetOfContent(*content)) : std::string();
            if (!label.empty())
                return label;
        } else if (t[i] == '<' && i + 2 < t.size() &&
                   (IsAsciiLetter(t[i + 1]) || (t[i + 1] == '/' && IsAsciiLetter(t[i + 2])))) {
            // Any other tag: its attributes are passed over whole, "charset=" in a value and all.
            i = t.find_first_of(" \t\n\r\f>", i);
            if (i == std::string::npos)
                break;
            while (NextAttribute(t, i)) {
            }
        } else if (t.compare(i, 2, "<!") == 0 || t.compare(i, 2, "</") == 0 || t.compare(i, 2, "<?") == 0) {
            i = t.find('>', i + 2);
            if (i == std::string::npos)
                break;
            ++i;
        } else {
            ++i;
        }
    }
    return {};
}

// Whether a declared character set is UTF-8. A page declaring UTF-16 in its (single-byte) text is
// read as UTF-8, as browsers read it.
bool IsUtf8Label(const std::string& label)
{
    static const char* const kUtf8[] = {"utf-8",  "utf8",     "unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8",
                                        "x-unicode20utf8", "utf-16", "utf-16le", "utf-16be"};
    return std::any_of(std::begin(kUtf8), std::end(kUtf8), [&](const char* l) { return label == l; });
}

bool HasHighBytes(std::string_view s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether the header template says the file's encoding: by a byte-order mark, a declared
// character set, or letters past ASCII (well-formed UTF-8 or not).
bool HeaderDecides(const std::string& headTemplate)
{
    return headTemplate.starts_with(kUtf8Mark) || !DeclaredCharset(headTemplate).empty() || HasHighBytes(headTemplate);
}

// Whether a footer's letters are UTF-8, as it says itself: by its byte-order mark, else by the
// character set it declares, else by its letters being well-formed UTF-8. A text that is not
// well-formed UTF-8 is Windows-1252 whatever it says: its bytes can be nothing else.
bool FooterIsUtf8(std::string_view footTemplate)
{
    const bool marked = footTemplate.starts_with(kUtf8Mark);
    const std::string_view text = marked ? footTemplate.substr(kUtf8Mark.size()) : footTemplate;
    if (!IsUtf8(text))
        return false;
    if (marked)
        return true;
    const std::string declared = DeclaredCharset(text);
    return declared.empty() ? HasHighBytes(text) : IsUtf8Label(declared);
}

} // namespace

bool TemplatesAreUtf8(const std::string& headTemplate, const std::string& footTemplate)
{
    // Browsers follow a byte-order mark over any declaration.
    if (headTemplate.starts_with(kUtf8Mark))
        return true;
    const std::string declared = DeclaredCharset(headTemplate);
    if (!declared.empty())
        return IsUtf8Label(declared);
    if (HasHighBytes(headTemplate))
        return IsUtf8(headTemplate);
    // A header of ASCII alone says nothing: a footer saved as UTF-8 (its mark, its declaration or
    // its letters) makes the file UTF-8, which HtmlFileBytes then marks at its start.
    return FooterIsUtf8(footTemplate);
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
    // The footer is read in its own encoding and written in the file's: its letters read as the
    // page says, and a mark of its own would stand in the middle of the file.
    const std::string_view foot = footTemplate.starts_with(kUtf8Mark)
                                      ? std::string_view(footTemplate).substr(kUtf8Mark.size())
                                      : std::string_view(footTemplate);
    const bool footUtf8 = FooterIsUtf8(footTemplate);
    if (footUtf8 == utf8 || !HasHighBytes(foot))
        out += foot;
    else
        out += utf8 ? Cp1252ToUtf8(foot) : Utf8ToCp1252Markup(foot);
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
