// Workbook files: what reading and writing share (the escapes of texts in a workbook's parts, the
// names of our own parts, sheet names, the width of a digit) and the choice of format by type.
#include "sheet/sheetfile.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/text1252.h"
#include "sheet/bookparts.h"
#include "sheet/sheetfile_internal.h"

namespace kel::sheet {

namespace fs = std::filesystem;
using namespace bookparts;
using namespace sheetfile_detail;

namespace {

// The cast is needed because isxdigit is undefined for negative values, which bytes of UTF-8 text
// are where char is signed.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// Whether the seven characters from `i` on are an escape such as _x000D_. The length is tested
// first, so none of the indexes runs past the end. The x must be small; the digits may be of
// either case.
bool EscapeAt(std::string_view s, size_t i)
{
    return i + 7 <= s.size() && s[i] == '_' && s[i + 1] == 'x' && IsHexDigit(s[i + 2]) && IsHexDigit(s[i + 3]) &&
           IsHexDigit(s[i + 4]) && IsHexDigit(s[i + 5]) && s[i + 6] == '_';
}

} // namespace

namespace sheetfile_detail {

// Escapes what XML text cannot carry, and what already looks like an escape, so that
// UnescapeXString gives the same text back. Tab and line feed stay as they are; a carriage return
// becomes _x000D_, since an XML reader would turn a bare one into a line feed.
std::string EscapeXString(std::string_view text)
{
    // Bytes that are no UTF-8 (none that the program makes) cannot go into a part at all: each
    // becomes U+FFFD rather than leave a workbook that cannot be read.
    std::string valid;
    // `valid` is declared outside this block because `text` views its characters until the end of
    // the method.
    if (!IsUtf8(text)) {
        valid = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
        text = valid;
    }
    const std::string_view s = text;
    std::string out;
    out.reserve(s.size());
    // Seven characters of escape and the closing zero.
    char code[8];
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 && c != '\t' && c != '\n') {
            std::snprintf(code, sizeof code, "_x%04X_", c);
            out += code;
        } else if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(s[i + 2]) == 0xBE || static_cast<unsigned char>(s[i + 2]) == 0xBF)) {
            // U+FFFE and U+FFFF, which XML does not allow, are the bytes EF BF BE and EF BF BF.
            // The loop steps over the first byte, the line below over the other two.
            out += static_cast<unsigned char>(s[i + 2]) == 0xBE ? "_xFFFE_" : "_xFFFF_";
            i += 2;
        } else if (c == '_' && EscapeAt(s, i)) {
            // Only the underscore is escaped: a literal _x0041_ is written as _x005F_x0041_.
            // Reading turns the first seven characters into an underscore and goes on after them,
            // so x0041_ stays as it is.
            out += "_x005F_";
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace sheetfile_detail

namespace {

// Appends one character in one to four bytes: U+20AC becomes E2 82 AC. Surrogates must not be
// passed in, as they have no UTF-8 form; UnescapeXString replaces lone ones beforehand.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

namespace sheetfile_detail {

std::string UnescapeXString(std::string_view s)
{
    if (s.find("_x") == std::string_view::npos)
        return std::string(s);
    // The four hex digits of the escape at `i`. Call it only where EscapeAt holds, since stoul
    // throws on text that is no number.
    auto unit = [&](size_t i) { return static_cast<char32_t>(std::stoul(std::string(s.substr(i + 2, 4)), nullptr, 16)); };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (!EscapeAt(s, i)) {
            out += s[i++];
            continue;
        }
        char32_t cp = unit(i);
        // Stepping past the first escape now lets the test below look at the one that follows.
        i += 7;
        // A pair of surrogates is one character; a lone one is no character at all.
        if (cp >= 0xD800 && cp <= 0xDBFF && EscapeAt(s, i) && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
            // _xD83D_ and _xDE00_ give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (unit(i) - 0xDC00);
            i += 7;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Writing and reading must use the same names, or parts in files already saved would not be found.
// The sheet number keeps the parts of several sheets apart.
std::string SetupPartName(int sheet) { return "kelvane/setup" + std::to_string(sheet) + ".xml"; }
std::string HeldPartName(int sheet) { return "kelvane/held" + std::to_string(sheet) + ".xml"; }

} // namespace sheetfile_detail

std::string ObjectsPartName(int sheet) { return "kelvane/objects" + std::to_string(sheet) + ".xml"; }
std::string ViewPartName(int sheet) { return "kelvane/view" + std::to_string(sheet) + ".xml"; }

std::string PartsNotKept(const std::vector<const Worksheet*>& sheets, const std::string& file)
{
    return NotKeptMessage(sheets, file);
}

// Clears both places where the list is kept, the sheet's own and that of its FileParts, which may
// be null.
void ForgetPartsNotKept(Worksheet& ws)
{
    ws.NotKept.clear();
    if (ws.FileParts)
        ws.FileParts->notKept.clear();
}

// Only CSV drops the objects, so any other type gives an empty message.
std::string ObjectsNotKept(const Worksheet& ws, int type)
{
    if (type != kFileCsv || ws.Objects.Empty())
        return {};
    return "A CSV file keeps only the cells' values; these drawing objects are not saved in it: " +
           ObjectNames(ws.Objects) + ".";
}

// The extension is compared in lower case, so ".CSV" is CSV too; no extension means a workbook.
FileType FileTypeOf(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".csv" ? kFileCsv : kFileXlsx;
}
bool ValidSheetName(const std::string& name)
{
    // The test for an empty name comes first, because front and back need at least one character.
    if (name.empty() || name.size() > 31 || name.front() == '\'' || name.back() == '\'')
        return false;
    // A control character could not be written into the workbook's index part at all.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return false;
    return name.find_first_of("[]:*?/\\") == std::string::npos;
}

Status SaveSheetFile(const Worksheet& ws, const fs::path& path, int type)
{
    return type == kFileCsv ? SaveCsv(ws, path) : SaveXlsx(ws, path);
}

Status LoadSheetFile(Worksheet& ws, const fs::path& path, int& type, std::string* notice)
{
    // The type is set and an old notice cleared before anything can fail, so neither is left over
    // from an earlier load.
    type = FileTypeOf(path);
    if (notice)
        notice->clear();
    Status s = type == kFileCsv ? LoadCsv(ws, path, notice) : LoadXlsx(ws, path, notice);
    return s;
}

Status SaveBookFile(const std::vector<const Worksheet*>& sheets, const fs::path& path, int type)
{
    if (type == kFileCsv) {
        // This refuses an empty list too, so front() below always has a sheet.
        if (sheets.size() != 1)
            return Status::Error("Cannot write " + path.string() +
                                 ": a CSV file holds one sheet; save a workbook of several sheets as .xlsx");
        return SaveCsv(*sheets.front(), path);
    }
    return SaveXlsxBook(sheets, path);
}

Status LoadBookFile(std::vector<Worksheet>& sheets, const fs::path& path, int& type, std::string* notice)
{
    type = FileTypeOf(path);
    if (notice)
        notice->clear();
    if (type == kFileCsv) {
        // Loaded into a sheet of its own first, so that a failed read leaves `sheets` as it was.
        Worksheet ws;
        if (Status s = LoadCsv(ws, path, notice); !s)
            return s;
        sheets.clear();
        sheets.push_back(std::move(ws));
        return Status::Ok();
    }
    return LoadXlsxBook(sheets, path, notice);
}

namespace {

// The one measure of the whole program, empty until SetDigitWidth is called. Being local to the
// function, it is constructed on first use, whatever the order in which static objects are set up.
std::function<int(const Worksheet::Font&)>& DigitMeasure()
{
    static std::function<int(const Worksheet::Font&)> measure;
    return measure;
}

} // namespace

namespace sheetfile_detail {

int DigitWidth(const Worksheet& ws)
{
    const std::function<int(const Worksheet::Font&)>& measure = DigitMeasure();
    // A measure that answers 0 or less counts as 1 pixel, and one above 60 as 60.
    return std::clamp(measure ? measure(ws.DefaultFont) : 7, 1, 60);
}

} // namespace sheetfile_detail

// Replaces the measure for every sheet; an empty function brings the 7 pixels back.
void SetDigitWidth(std::function<int(const Worksheet::Font&)> measure) { DigitMeasure() = std::move(measure); }

} // namespace kel::sheet
