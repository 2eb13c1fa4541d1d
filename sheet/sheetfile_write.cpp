// Writing workbook files: the cells, formats and names of each sheet through the writer, then the
// written parts put right where the writer cannot (exact numbers, logical and error results, the
// workbook part, line sizes, the autofilter), and the parts of our own.
#include "sheet/sheetfile.h"

#include <QString>

#include <xlsxwriter.h>

#include <algorithm>
#include <tuple>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/cnum.h"
#include "base/format.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "platform/zip.h"
#include "sheet/bookparts.h"
#include "sheet/formula.h"
#include "sheet/sheetfile_internal.h"
#include "sheet/functions.h"
#include "sheet/typedentry.h"
#include "sheet/workbook.h"

namespace kel::sheet {

namespace fs = std::filesystem;
using namespace bookparts;
using namespace sheetfile_detail;

namespace {

constexpr double kPointsPerTwentieth = 1.0 / 20.0;

// The ends of the messages of a save that met a limit.
constexpr const char* kCellLimitMet = " characters, the most a cell holds; nothing was written.";
constexpr const char* kPartLimitMet = " MB, the most a part of a workbook file may hold; nothing was written.";

// The longest text the writer takes, in characters (code points) as it counts them.
constexpr size_t kWriterTextLimit = 32767;

// The count of characters (code points) of a UTF-8 text, as the writer counts them.
size_t CodePoints(std::string_view s)
{
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Numbers: the writer gives 16 significant digits, which some numbers need one more than. The
// shortest text that reads back as exactly `v`, and whether the writer's own text does.
std::string ExactNumber(double v)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

bool WriterKeeps(double v)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16);
    double back = 0;
    std::from_chars(buf, r.ptr, back);
    return back == v || !std::isfinite(v);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing the workbook format

namespace {

uint8_t LxwLine(int line)
{
    switch (line) {
    case kLineMedium:
        return LXW_BORDER_MEDIUM;
    case kLineThick:
        return LXW_BORDER_THICK;
    case kLineDashed:
        return LXW_BORDER_DASHED;
    case kLineDouble:
        return LXW_BORDER_DOUBLE;
    default:
        return LXW_BORDER_THIN;
    }
}

// "$A$1:$C$9", or "$B$2" for one cell.
std::string AbsRange(const Range& r)
{
    auto abs = [](int row, int col) { return "$" + ColumnName(col) + "$" + std::to_string(row); };
    return r.r1 == r.r2 && r.c1 == r.c2 ? abs(r.r1, r.c1) : abs(r.r1, r.c1) + ":" + abs(r.r2, r.c2);
}

} // namespace

namespace {
// The page set-up and the first frozen lines of a sheet, and the sheet's own part of what the
// workbook format has no place for (the default font, the first frozen lines); defined below.
void WriteSheetSetup(lxw_worksheet* sheet, const Worksheet& ws);
std::string SetupXml(const Worksheet& ws);
// The values shown by the formulas written without one, for a part of our own (below).
std::string HeldXml(const Worksheet& ws);
// What the writer cannot put in a cell as it should be, mended in the written sheet part: a
// number that needs 17 significant digits, the result of a formula that is a logical value or an
// error (the writer gives those only as texts), an error value standing alone in a cell (which the
// writer has no call for), and a text that the writer's own length check
// would refuse once its escapes are counted (written as an inline text).
struct CellPatch {
    int row = 0, col = 0;
    bool inlineText = false;
    std::string type;  // the cell's type attribute afterwards; empty for none
    std::string value; // the text of its value, or the inline text, as it goes into the part
    bool noValue = false; // a formula written without a value
};

// A formula cell with the result it showed, which readers that do not compute show: a number, a
// text, or a logical value or an error, which the writer can only give as a text; those, and
// numbers the writer would cut, are listed in `patches`. An array formula (`array` its rows and
// columns, {0, 0} for an ordinary formula) is written as one, over the cells it fills. A formula
// whose value is not the worksheet's own (`computed` false: it calls a function the worksheet
// lacks, or uses the value of one) is written without a value, so that the program reading the
// file computes it.
lxw_error WriteFormula(lxw_worksheet* sheet, int r, int c, const std::string& formula, lxw_format* x, const Value& v,
                       std::pair<int, int> array, bool computed, std::vector<CellPatch>& patches)
{
    const auto row = static_cast<lxw_row_t>(r - 1);
    const auto col = static_cast<lxw_col_t>(c - 1);
    if (!computed)
        patches.push_back({r, c, false, "", "", true});
    if (array.first > 0) {
        // The writer takes the formula in braces; the cells it covers after the first it writes
        // as zeros, which the cells written after it replace with what they hold.
        const std::string f = "{=" + EscapeXString(formula) + "}";
        if (computed) {
            if (v.kind == Value::Number && !WriterKeeps(v.number))
                patches.push_back({r, c, false, "", ExactNumber(v.number)});
            else if (v.kind == Value::Text)
                patches.push_back({r, c, false, "str", EscapeMarkup(EscapeXString(v.text))});
            else if (v.kind == Value::Logical)
                patches.push_back({r, c, false, "b", v.number != 0 ? "1" : "0"});
            else if (v.kind == Value::Error)
                patches.push_back({r, c, false, "e", EscapeMarkup(v.text)});
        }
        return worksheet_write_array_formula_num(sheet, row, col, static_cast<lxw_row_t>(r + array.first - 2),
                                                 static_cast<lxw_col_t>(c + array.second - 2), f.c_str(), x,
                                                 v.kind == Value::Number ? v.number : 0);
    }
    // The writer drops one leading "=": a formula that itself starts with "=" keeps its own.
    const std::string f = "=" + EscapeXString(formula);
    if (!computed)
        return worksheet_write_formula_num(sheet, row, col, f.c_str(), x, 0);
    switch (v.kind) {
    case Value::Number:
    case Value::Empty:
        if (v.kind == Value::Number && !WriterKeeps(v.number))
            patches.push_back({r, c, false, "", ExactNumber(v.number)});
        return worksheet_write_formula_num(sheet, row, col, f.c_str(), x, v.kind == Value::Number ? v.number : 0);
    case Value::Logical:
        patches.push_back({r, c, false, "b", v.number != 0 ? "1" : "0"});
        break;
    case Value::Error:
        patches.push_back({r, c, false, "e", EscapeMarkup(v.text)});
        break;
    case Value::Text:
        break;
    }
    const std::string shown = v.kind == Value::Logical ? (v.number != 0 ? "TRUE" : "FALSE") : EscapeXString(v.text);
    return worksheet_write_formula_str(sheet, row, col, f.c_str(), x, shown.c_str());
}

// Applies `patches` (in the order the cells were written: by rows, then columns) to the written
// sheet part `sheet` (from 1) in one pass.
Status PatchCells(const fs::path& package, int sheet, const std::vector<CellPatch>& patches)
{
    if (patches.empty())
        return Status::Ok();
    const std::string inner = "xl/worksheets/sheet" + std::to_string(sheet) + ".xml";
    std::vector<uint8_t> bytes;
    // The package's own part: read whatever its size; the limit is checked once it is complete.
    if (const Status s = ReadPackagePart(package, inner, bytes, std::numeric_limits<uint64_t>::max()); !s)
        return s;
    const std::string xml(bytes.begin(), bytes.end());
    bytes = {};
    std::string out;
    out.reserve(xml.size() + xml.size() / 8);
    size_t from = 0;
    for (const CellPatch& p : patches) {
        const std::string ref = RefText(p.row, p.col);
        const size_t at = xml.find("<c r=\"" + ref + "\"", from);
        const size_t tagEnd = at == std::string::npos ? at : xml.find('>', at);
        if (tagEnd == std::string::npos)
            return Status::Error("cell " + ref + " was not written");
        const bool empty = xml[tagEnd - 1] == '/';
        const size_t close = empty ? tagEnd + 1 : xml.find("</c>", tagEnd);
        if (close == std::string::npos)
            return Status::Error("cell " + ref + " was not written");
        std::string tag = xml.substr(at, (empty ? tagEnd - 1 : tagEnd) - at);
        if (const size_t t = tag.find(" t=\""); t != std::string::npos)
            tag.erase(t, tag.find('"', t + 4) + 1 - t);
        if (!p.type.empty())
            tag += " t=\"" + p.type + "\"";
        std::string body = empty ? std::string() : xml.substr(tagEnd + 1, close - tagEnd - 1);
        if (p.noValue) {
            if (const size_t vOpen = body.rfind("<v>"), vClose = body.rfind("</v>");
                vOpen != std::string::npos && vClose != std::string::npos && vClose > vOpen)
                body.erase(vOpen, vClose + 4 - vOpen);
        } else if (p.inlineText) {
            body = "<is><t xml:space=\"preserve\">" + p.value + "</t></is>";
        } else {
            const size_t vOpen = body.rfind("<v>"), vClose = body.rfind("</v>");
            if (vOpen == std::string::npos || vClose == std::string::npos || vClose < vOpen)
                return Status::Error("the value of cell " + ref + " was not written");
            body.replace(vOpen + 3, vClose - vOpen - 3, p.value);
        }
        out.append(xml, from, at - from);
        out += tag + ">" + body + "</c>";
        from = empty ? close : close + 4;
    }
    out.append(xml, from, std::string::npos);
    return AddPackagePart(package, inner, {reinterpret_cast<const uint8_t*>(out.data()), out.size()}, true);
}

// A defined name's range as the workbook part writes it: "$A$1:$C$9", "$B$2" for one cell, and
// whole columns or rows as such ("$A:$A", "$3:$5"), as they were named.
std::string NameRange(const Range& r)
{
    if (r.r1 == 1 && r.r2 == kMaxRows && !(r.c1 == 1 && r.c2 == kMaxCols))
        return "$" + ColumnName(r.c1) + ":$" + ColumnName(r.c2);
    if (r.c1 == 1 && r.c2 == kMaxCols && !(r.r1 == 1 && r.r2 == kMaxRows))
        return "$" + std::to_string(r.r1) + ":$" + std::to_string(r.r2);
    return AbsRange(r);
}

// The written workbook part made whole: the links to other workbooks that the sheets were read
// with, sheets hidden so that only a macro shows them, and the defined names of the sheets: a
// workbook name without a sheet (written once), a sheet's own name with the place of its sheet in
// the workbook. A name of a range whose sheet is not written is left out; a name that names
// nothing any more is written "#REF!", as other programs read such a name, and one of a formula as
// its formula; a hidden name is written hidden. (The writer's own names would take no sheet name
// holding "!" and change no spelling, but the part is written here whole.)
Status WriteBookPart(const fs::path& package, const std::vector<const Worksheet*>& sheets)
{
    std::string names;
    std::set<QString> bookNames;
    auto written = [&](const std::string& name) {
        for (const Worksheet* ws : sheets)
            if (QString::fromStdString(ws->Name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return ws;
        return static_cast<const Worksheet*>(nullptr);
    };
    for (size_t si = 0; si < sheets.size(); ++si)
        for (const auto& [key, n] : sheets[si]->Names()) {
            std::string refers = n.formula;
            if (refers.empty() && n.lost) {
                refers = "#REF!";
            } else if (refers.empty()) {
                const Worksheet* on = written(n.sheet.empty() ? sheets[si]->Name : n.sheet);
                if (!on)
                    continue;
                refers = SheetRefName(on->Name) + "!" + NameRange(n.range);
            }
            if (n.book && !bookNames.insert(QString::fromStdString(key.second)).second)
                continue;
            names += "<definedName name=\"" + EscapeMarkup(n.name) + "\"" +
                     (n.book ? std::string() : " localSheetId=\"" + std::to_string(si) + "\"") + (n.hidden ? " hidden=\"1\"" : "") +
                     ">" + EscapeMarkup(refers) + "</definedName>";
        }
    const std::vector<Worksheet::BookParts::Link>* links = nullptr;
    for (const Worksheet* ws : sheets)
        if (!links && ws->FileParts && !ws->FileParts->links.empty())
            links = &ws->FileParts->links;
    const bool veryHidden = std::any_of(sheets.begin(), sheets.end(), [](const Worksheet* ws) { return ws->TabState == kSheetVeryHidden; });
    const bool dates1904 = !sheets.empty() && sheets.front()->Dates1904;
    if (names.empty() && !links && !veryHidden && !dates1904)
        return Status::Ok();
    const std::string inner = "xl/workbook.xml";
    std::vector<uint8_t> bytes;
    if (const Status s = ReadPackagePart(package, inner, bytes, std::numeric_limits<uint64_t>::max()); !s)
        return s;
    std::string xml(bytes.begin(), bytes.end());
    if (links)
        if (Status s = WriteLinks(package, *links, xml); !s)
            return s;
    // The writer hides a sheet one way only: the tab of one hidden more deeply says so.
    size_t at = 0;
    for (const Worksheet* ws : sheets) {
        at = xml.find("<sheet ", at);
        if (at == std::string::npos)
            return Status::Error("the workbook part lists fewer sheets than were written");
        const size_t end = xml.find('>', at);
        if (const size_t state = xml.find(" state=\"hidden\"", at); ws->TabState == kSheetVeryHidden && state < end)
            xml.replace(state, 15, " state=\"veryHidden\"");
        at = end;
    }
    // A workbook counting its days from 1904 says so in its properties.
    if (dates1904) {
        if (const size_t pr = xml.find("<workbookPr"); pr != std::string::npos)
            xml.insert(pr + 11, " date1904=\"1\"");
        else if (const size_t at = std::min(xml.find("<bookViews"), xml.find("<sheets>")); at != std::string::npos)
            xml.insert(at, "<workbookPr date1904=\"1\"/>");
        else
            return Status::Error("the workbook part has no list of sheets");
    }
    // Beside the names the writer gave (print areas and titles), or in a list of their own after
    // the sheets and the links.
    if (!names.empty()) {
        if (const size_t end = xml.find("</definedNames>"); end != std::string::npos)
            xml.insert(end, names);
        else if (const size_t linksEnd = xml.find("</externalReferences>"); linksEnd != std::string::npos)
            xml.insert(linksEnd + 21, "<definedNames>" + names + "</definedNames>");
        else if (const size_t sheetsEnd = xml.find("</sheets>"); sheetsEnd != std::string::npos)
            xml.insert(sheetsEnd + 9, "<definedNames>" + names + "</definedNames>");
        else
            return Status::Error("the workbook part has no list of sheets");
    }
    return AddPackagePart(package, inner, {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true);
}

// What of the written package `part` is larger than `limit`, said as a message; empty when every
// part fits.
std::string PartOverLimit(const fs::path& part, const std::vector<const Worksheet*>& sheets, uint64_t limit)
{
    std::vector<std::string> members;
    if (const Status s = ListZipMembers(part, members); !s)
        return s.message();
    for (const std::string& m : members) {
        std::vector<uint8_t> bytes;
        if (ReadPackagePart(part, m, bytes, limit))
            continue;
        std::string what = "its part " + m + " takes";
        for (size_t si = 0; si < sheets.size(); ++si)
            if (m == "xl/worksheets/sheet" + std::to_string(si + 1) + ".xml")
                what = "the cells of sheet \"" + sheets[si]->Name + "\" take";
        if (m == "xl/sharedStrings.xml")
            what = "the texts of the workbook take";
        return what + " more than " + Format(double(limit >> 20), "#,##0", FormatLocale::EnglishUS()) + kPartLimitMet;
    }
    return {};
}

// The sizes of the lines, the hidden lines and the sheet's protection (defined below); the
// default column width goes into the written sheet part afterwards, as the writer has no setting
// for it.
lxw_error WriteSheetLines(lxw_worksheet* sheet, const Worksheet& ws);
Status WriteDefaultColWidth(const fs::path& package, int sheet, const Worksheet& ws);
// The autofilter a sheet was read with, written back into the written sheet part, or as the
// table part it came from (defined below); `tableIds` holds the ids of the tables written so far.
Status WriteAutoFilter(const fs::path& package, int sheet, const Worksheet& ws, std::vector<long>& tableIds);
} // namespace

std::string LimitMet(const Status& failed)
{
    const std::string& m = failed.message();
    if (failed || !(m.ends_with(kCellLimitMet) || m.ends_with(kPartLimitMet)))
        return {};
    // "Cannot write <path>: <what>": neither a sheet's name nor a part's holds ": ".
    std::string what = m.substr(m.rfind(": ") + 2);
    what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    return what;
}

Status SaveXlsx(const Worksheet& ws, const fs::path& path) { return SaveXlsxBook({&ws}, path); }

Status SaveXlsxBook(const std::vector<const Worksheet*>& sheets, const fs::path& path, uint64_t partLimit)
{
    // The writer writes its numbers (values, widths, heights, margins) with the C library's
    // printf: the file takes a point for the decimal sign whatever locale the program runs under.
    const CLocaleScope pointNumbers;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (!ValidSheetName(sheets[i]->Name))
            return Status::Error("Cannot write " + path.string() + ": \"" + sheets[i]->Name + "\" is not a valid sheet name");
        for (size_t j = 0; j < i; ++j)
            if (QString::fromStdString(sheets[j]->Name).compare(QString::fromStdString(sheets[i]->Name), Qt::CaseInsensitive) == 0)
                return Status::Error("Cannot write " + path.string() + ": two sheets are named \"" + sheets[i]->Name + "\"");
    }
    if (sheets.empty())
        return Status::Error("Cannot write " + path.string() + ": the workbook has no sheet");
    for (const Worksheet* ws : sheets)
        if (ws->RowBreaks.size() > kMaxPageBreaks || ws->ColBreaks.size() > kMaxPageBreaks)
            return Status::Error("Cannot write " + path.string() + ": sheet \"" + ws->Name + "\" has more than " +
                                 Format(kMaxPageBreaks, "#,##0", FormatLocale::EnglishUS()) + " page breaks of one kind");
    const fs::path part = path.string() + ".part";
    std::error_code ec;
    fs::remove(part, ec);
    lxw_workbook_options options{};
    const std::string tmp = fs::temp_directory_path(ec).string();
    options.tmpdir = const_cast<char*>(tmp.c_str());
    lxw_workbook* wb = workbook_new_opt(part.string().c_str(), &options);
    if (!wb)
        return Status::Error("Cannot write " + path.string());
    std::vector<std::pair<CellFormat, lxw_format*>> formats;
    auto formatOf = [&](const CellFormat& f) -> lxw_format* {
        if (f.plain())
            return nullptr;
        for (auto& [k, v] : formats)
            if (k == f)
                return v;
        lxw_format* x = workbook_add_format(wb);
        // A built-in format is written by its id (the short dates by theirs, so that another
        // program shows them in its user's order); any other as a code of the workbook's own.
        if (const std::optional<int> id = BuiltInFormatId(f.numberFormat); id && *id > 0)
            format_set_num_format_index(x, static_cast<uint8_t>(*id));
        else if (!f.numberFormat.empty())
            format_set_num_format(x, f.numberFormat.c_str());
        if (f.bold)
            format_set_bold(x);
        if (f.italic)
            format_set_italic(x);
        if (f.underline)
            format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (!f.fontName.empty()) {
            // A font named by the cell is no theme font; the mark tells it from the workbook's
            // default when the names are the same (the writer's default is Calibri).
            format_set_font_name(x, f.fontName.c_str());
            format_set_font_scheme(x, "none");
        }
        if (f.fontSize > 0)
            format_set_font_size(x, f.fontSize * kPointsPerTwentieth);
        if (f.fontColor != kNoColor)
            format_set_font_color(x, static_cast<lxw_color_t>(f.fontColor));
        if (f.fillColor != kNoColor) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, static_cast<lxw_color_t>(f.fillColor));
        }
        const uint8_t line = LxwLine(f.borderLine);
        if (f.borders & kBorderLeft)
            format_set_left(x, line);
        if (f.borders & kBorderRight)
            format_set_right(x, line);
        if (f.borders & kBorderTop)
            format_set_top(x, line);
        if (f.borders & kBorderBottom)
            format_set_bottom(x, line);
        if (f.borders && f.borderColor != kNoColor)
            format_set_border_color(x, static_cast<lxw_color_t>(f.borderColor));
        switch (f.hAlign) {
        case kAlignLeft:
            format_set_align(x, LXW_ALIGN_LEFT);
            break;
        case kAlignCenter:
            format_set_align(x, LXW_ALIGN_CENTER);
            break;
        case kAlignRight:
            format_set_align(x, LXW_ALIGN_RIGHT);
            break;
        case kAlignAcross:
            format_set_align(x, LXW_ALIGN_CENTER_ACROSS);
            break;
        default:
            break;
        }
        formats.emplace_back(f, x);
        return x;
    };
    lxw_error err = LXW_NO_ERROR;
    auto keep = [&err](lxw_error e) {
        if (err == LXW_NO_ERROR)
            err = e;
    };
    std::vector<lxw_worksheet*> written;
    std::vector<std::vector<CellPatch>> patches(sheets.size());
    std::string tooLong; // the first cell whose text is longer than a cell holds
    std::vector<std::vector<lxw_row_t>> rowBreaks(sheets.size());
    std::vector<std::vector<lxw_col_t>> colBreaks(sheets.size());
    for (size_t si = 0; si < sheets.size() && err == LXW_NO_ERROR && tooLong.empty(); ++si) {
        const Worksheet& ws = *sheets[si];
        lxw_worksheet* sheet = workbook_add_worksheet(wb, ws.Name.c_str());
        if (!sheet) {
            err = LXW_ERROR_SHEETNAME_ALREADY_USED;
            break;
        }
        written.push_back(sheet);
        // Merged cells first: the merge blanks its cells in the top left cell's format, and the
        // cells written below then put back what each holds.
        for (const Range& m : ws.Merged)
            keep(worksheet_merge_range(sheet, static_cast<lxw_row_t>(m.r1 - 1), static_cast<lxw_col_t>(m.c1 - 1),
                                       static_cast<lxw_row_t>(m.r2 - 1), static_cast<lxw_col_t>(m.c2 - 1), "",
                                       formatOf(ws.Format(m.r1, m.c1))));
        // The cells that hold anything, by rows and then columns; the others write nothing.
        ws.ForEachCell(Range{1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
            const CellFormat& f = ws.Format(r, c);
            lxw_format* x = formatOf(f);
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto col = static_cast<lxw_col_t>(c - 1);
            const Value v = ws.ValueAt(r, c);
            if (const std::optional<Range> block = ws.ArrayBlock(r, c); block && (block->r1 != r || block->c1 != c)) {
                // A cell of an array formula's block after its first holds its place's value, as
                // the formula's own cell does (none where it is not computed here).
                keep(worksheet_write_number(sheet, row, col, v.kind == Value::Number ? v.number : 0, x));
                if (!ws.ComputedHere(r, c))
                    patches[si].push_back({r, c, false, "", "", true});
                else if (v.kind == Value::Number && !WriterKeeps(v.number))
                    patches[si].push_back({r, c, false, "", ExactNumber(v.number)});
                else if (v.kind == Value::Text)
                    patches[si].push_back({r, c, false, "str", EscapeMarkup(EscapeXString(v.text))});
                else if (v.kind == Value::Logical)
                    patches[si].push_back({r, c, false, "b", v.number != 0 ? "1" : "0"});
                else if (v.kind == Value::Error)
                    patches[si].push_back({r, c, false, "e", EscapeMarkup(v.text)});
            } else if (ws.HasFormula(r, c)) {
                keep(WriteFormula(sheet, r, c, ws.Formula(r, c), x, v, ws.ArraySize(r, c), ws.ComputedHere(r, c), patches[si]));
            } else if (v.kind == Value::Number) {
                keep(worksheet_write_number(sheet, row, col, v.number, x));
                if (!WriterKeeps(v.number))
                    patches[si].push_back({r, c, false, "", ExactNumber(v.number)});
            } else if (v.kind == Value::Logical) {
                keep(worksheet_write_boolean(sheet, row, col, v.number != 0, x));
            } else if (v.kind == Value::Error) {
                // An error value as a constant: the writer has no error cell, so a placeholder,
                // made an error afterwards.
                keep(worksheet_write_number(sheet, row, col, 0, x));
                patches[si].push_back({r, c, false, "e", EscapeMarkup(v.text)});
            } else if (v.kind == Value::Text) {
                const std::string& entry = v.text; // as it stands: a text cell is a text in the file
                if (OverCellLimit(entry)) {
                    tooLong = "cell " + RefText(r, c) + " of sheet \"" + ws.Name + "\"";
                    return false;
                }
                const std::string text = EscapeXString(entry);
                if (CodePoints(text) > kWriterTextLimit) {
                    // Its escapes make it longer than the writer takes: a placeholder now,
                    // the text itself afterwards.
                    keep(worksheet_write_number(sheet, row, col, 0, x));
                    patches[si].push_back({r, c, true, "inlineStr", EscapeMarkup(text)});
                } else {
                    keep(worksheet_write_string(sheet, row, col, text.c_str(), x));
                }
            } else if (x) {
                keep(worksheet_write_blank(sheet, row, col, x));
            }
            return err == LXW_NO_ERROR;
        });
        if (ws.FrozenRows > 0 || ws.FrozenCols > 0)
            worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(std::max(0, ws.FrozenRows)),
                                   static_cast<lxw_col_t>(std::max(0, ws.FrozenCols)));
        keep(WriteSheetLines(sheet, ws));
        // The break lists must live until the workbook is closed.
        for (int b : ws.RowBreaks)
            rowBreaks[si].push_back(static_cast<lxw_row_t>(b - 1));
        rowBreaks[si].push_back(0);
        for (int b : ws.ColBreaks)
            colBreaks[si].push_back(static_cast<lxw_col_t>(b - 1));
        colBreaks[si].push_back(0);
        if (!ws.RowBreaks.empty())
            keep(worksheet_set_h_pagebreaks(sheet, rowBreaks[si].data()));
        if (!ws.ColBreaks.empty())
            keep(worksheet_set_v_pagebreaks(sheet, colBreaks[si].data()));
        if (ws.PrintArea)
            keep(worksheet_print_area(sheet, static_cast<lxw_row_t>(ws.PrintArea->r1 - 1), static_cast<lxw_col_t>(ws.PrintArea->c1 - 1),
                                      static_cast<lxw_row_t>(ws.PrintArea->r2 - 1), static_cast<lxw_col_t>(ws.PrintArea->c2 - 1)));
        if (ws.PrintTitleRows)
            keep(worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(ws.PrintTitleRows->first - 1),
                                       static_cast<lxw_row_t>(ws.PrintTitleRows->second - 1)));
        if (ws.PrintTitleCols)
            keep(worksheet_repeat_columns(sheet, static_cast<lxw_col_t>(ws.PrintTitleCols->first - 1),
                                          static_cast<lxw_col_t>(ws.PrintTitleCols->second - 1)));
        const Worksheet::Options& o = ws.ViewOptions;
        // The writer only sets the lines an option names: both go off first.
        worksheet_gridlines(sheet, LXW_HIDE_ALL_GRIDLINES);
        worksheet_gridlines(sheet, static_cast<uint8_t>((o.gridlines ? LXW_SHOW_SCREEN_GRIDLINES : 0) |
                                                        (o.printGridlines ? LXW_SHOW_PRINT_GRIDLINES : 0)));
        if (!o.showZeros)
            worksheet_hide_zero(sheet);
        if (o.printHeadings)
            worksheet_print_row_col_headers(sheet);
        WriteSheetSetup(sheet, ws);
    }
    // Hidden sheets stay hidden; the first shown one is the active sheet (a workbook shows one at
    // least: with all hidden, the first is shown).
    if (err == LXW_NO_ERROR && written.size() == sheets.size()) {
        size_t shown = 0;
        while (shown < sheets.size() && sheets[shown]->TabState != kSheetShown)
            ++shown;
        for (size_t si = 0; si < sheets.size(); ++si)
            if (si != shown % sheets.size() && sheets[si]->TabState != kSheetShown)
                worksheet_hide(written[si]);
        worksheet_activate(written[shown % sheets.size()]);
        worksheet_set_first_sheet(written[shown % sheets.size()]);
    }
    const lxw_error closed = workbook_close(wb);
    if (!tooLong.empty()) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string() + ": " + tooLong + " holds a text longer than " +
                             Format(double(kMaxCellText), "#,##0", FormatLocale::EnglishUS()) +
                             kCellLimitMet);
    }
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string() + ": " +
                             lxw_strerror(err != LXW_NO_ERROR ? err : closed));
    }
    for (size_t si = 0; si < sheets.size(); ++si) {
        // In the order of the part: by rows, then columns.
        std::stable_sort(patches[si].begin(), patches[si].end(),
                         [](const CellPatch& a, const CellPatch& b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
        if (const Status s = PatchCells(part, static_cast<int>(si) + 1, patches[si]); !s) {
            fs::remove(part, ec);
            return Status::Error("Cannot write " + path.string() + ": " + s.message());
        }
    }
    if (const Status s = WriteBookPart(part, sheets); !s) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string() + ": " + s.message());
    }
    // The drawing objects of each sheet, and the view options the writer has no setting for, go
    // into parts of the package of their own.
    std::vector<long> tableIds;
    for (size_t si = 0; si < sheets.size(); ++si) {
        const Worksheet& ws = *sheets[si];
        if (const Status s = WriteDefaultColWidth(part, static_cast<int>(si) + 1, ws); !s) {
            fs::remove(part, ec);
            return Status::Error("Cannot write " + path.string() + ": " + s.message());
        }
        if (const Status s = WriteAutoFilter(part, static_cast<int>(si) + 1, ws, tableIds); !s) {
            fs::remove(part, ec);
            return Status::Error("Cannot write " + path.string() + ": " + s.message());
        }
        std::vector<std::pair<std::string, std::string>> own;
        if (!ws.Objects.Empty())
            own.emplace_back(ObjectsPartName(static_cast<int>(si) + 1), DrawingXml(ws.Objects));
        if (ws.ViewOptions.showFormulas || !ws.ViewOptions.headings)
            own.emplace_back(ViewPartName(static_cast<int>(si) + 1),
                             std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sheetView showFormulas=\"") +
                                 (ws.ViewOptions.showFormulas ? "1" : "0") + "\" showRowColHeaders=\"" +
                                 (ws.ViewOptions.headings ? "1" : "0") + "\"/>\n");
        if (const std::string setup = SetupXml(ws); !setup.empty())
            own.emplace_back(SetupPartName(static_cast<int>(si) + 1), setup);
        if (const std::string held = HeldXml(ws); !held.empty())
            own.emplace_back(HeldPartName(static_cast<int>(si) + 1), held);
        for (const auto& [name, xml] : own) {
            const Status s = AddPackagePart(part, name, {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()});
            if (!s) {
                fs::remove(part, ec);
                return Status::Error("Cannot write " + path.string() + ": " + s.message());
            }
        }
    }
    // Reading takes no part larger than the limit: a workbook that would pass it is not written.
    if (const std::string over = PartOverLimit(part, sheets, partLimit); !over.empty()) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string() + ": " + over);
    }
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string());
    }
    return Status::Ok();
}

namespace {

bool SameValue(const Value& a, const Value& b)
{
    return a.kind == b.kind && (a.number == b.number || (std::isnan(a.number) && std::isnan(b.number))) && a.text == b.text;
}

// A formula the worksheet does not compute is written without a value, for the program that
// opens the file to compute; the value it showed, which the file held when it was read, goes into
// a part of our own, so that it shows again when the file is opened here: one element a cell,
// with its formula, its kind ("n", "s", "b", "e") and its value.
std::string HeldXml(const Worksheet& ws)
{
    std::string xml;
    ws.ForEachCell(Range{1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
        // Only a value still shown: one whose inputs changed is no longer the formula's.
        const std::optional<Value> held = ws.HeldValue(r, c);
        if (!held || ws.ComputedHere(r, c) || !SameValue(ws.ValueAt(r, c), *held))
            return true;
        const char* kind = held->kind == Value::Number ? "n" : held->kind == Value::Logical ? "b" : held->kind == Value::Error ? "e" : "s";
        const std::string text = held->kind == Value::Number    ? ExactNumber(held->number)
                                 : held->kind == Value::Logical ? std::string(held->number != 0 ? "1" : "0")
                                                                : EscapeMarkup(EscapeXString(held->text));
        xml += "<c r=\"" + RefText(r, c) + "\" t=\"" + kind + "\" f=\"" + EscapeMarkup(EscapeXString(ws.Formula(r, c))) + "\">" +
               text + "</c>\n";
        return true;
    });
    return xml.empty() ? xml : "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<held>\n" + xml + "</held>\n";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Page set-up, default font and the first frozen lines

namespace {

void WriteSheetSetup(lxw_worksheet* sheet, const Worksheet& ws)
{
    const Worksheet::PageSetup& p = ws.Page;
    if (p.landscape)
        worksheet_set_landscape(sheet);
    if (p.paper > 0 && p.paper < 256)
        worksheet_set_paper(sheet, static_cast<uint8_t>(p.paper));
    if (!(p == Worksheet::PageSetup{}))
        worksheet_set_margins(sheet, p.left, p.right, p.top, p.bottom);
    // Frozen lines that do not start at the sheet's first: the pane below and right of them
    // starts after them.
    if ((ws.FrozenRows > 0 || ws.FrozenCols > 0) && (ws.FirstFrozenRow > 1 || ws.FirstFrozenCol > 1)) {
        const int rows = std::max(0, ws.FrozenRows), cols = std::max(0, ws.FrozenCols);
        worksheet_freeze_panes_opt(sheet, static_cast<lxw_row_t>(rows), static_cast<lxw_col_t>(cols),
                                   static_cast<lxw_row_t>(std::min(kMaxRows - 1, ws.FirstFrozenRow - 1 + rows)),
                                   static_cast<lxw_col_t>(std::min(kMaxCols - 1, ws.FirstFrozenCol - 1 + cols)), 0);
    }
}

std::string SetupXml(const Worksheet& ws)
{
    const Worksheet::Font& f = ws.DefaultFont;
    const bool frozenFrom = (ws.FrozenRows > 0 || ws.FrozenCols > 0) && (ws.FirstFrozenRow > 1 || ws.FirstFrozenCol > 1);
    if (f == Worksheet::Font{} && !frozenFrom)
        return {};
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sheetSetup";
    if (!(f == Worksheet::Font{}))
        xml += " fontName=\"" + EscapeMarkup(f.name) + "\" fontSize=\"" + std::to_string(f.size) + "\" fontBold=\"" +
               (f.bold ? "1" : "0") + "\" fontItalic=\"" + (f.italic ? "1" : "0") + "\"";
    if (frozenFrom)
        xml += " firstFrozenRow=\"" + std::to_string(ws.FirstFrozenRow) + "\" firstFrozenCol=\"" + std::to_string(ws.FirstFrozenCol) + "\"";
    return xml + "/>\n";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Line sizes, hidden lines and protection

namespace {

double ColWidthChars(int px, int digit) { return std::floor(px * 256.0 / digit) / 256; }

lxw_error WriteSheetLines(lxw_worksheet* sheet, const Worksheet& ws)
{
    if (ws.DefaultRowHeight != kStandardRowHeight)
        worksheet_set_default_row(sheet, ws.DefaultRowHeight * kPointsPerPixel, LXW_FALSE);
    // Every line with a size of its own or hidden, hidden ones with the size they keep.
    std::set<int> rows(ws.HiddenRows.begin(), ws.HiddenRows.end()), cols(ws.HiddenCols.begin(), ws.HiddenCols.end());
    for (const auto& line : ws.RowHeights)
        rows.insert(line.first);
    for (const auto& line : ws.ColWidths)
        cols.insert(line.first);
    lxw_error err = LXW_NO_ERROR;
    for (int r : rows) {
        lxw_row_col_options o{};
        o.hidden = ws.RowHidden(r) ? 1 : 0;
        const lxw_error e = worksheet_set_row_opt(sheet, static_cast<lxw_row_t>(r - 1), ws.RowHeight(r) * kPointsPerPixel, nullptr, &o);
        if (err == LXW_NO_ERROR)
            err = e;
    }
    for (int c : cols) {
        lxw_row_col_options o{};
        o.hidden = ws.ColHidden(c) ? 1 : 0;
        const auto at = static_cast<lxw_col_t>(c - 1);
        const lxw_error e = worksheet_set_column_pixels_opt(sheet, at, at, static_cast<uint32_t>(ws.ColWidth(c)), nullptr, &o);
        if (err == LXW_NO_ERROR)
            err = e;
    }
    if (ws.Protected) {
        lxw_protection none{};
        worksheet_protect(sheet, nullptr, &none);
    }
    return err;
}

std::string WrittenSheetPart(int sheet) { return "xl/worksheets/sheet" + std::to_string(sheet) + ".xml"; }

// A part of the package being written, whatever its size (the limit is checked once it is complete).
Status ReadWrittenPart(const fs::path& package, const std::string& inner, std::string& xml)
{
    std::vector<uint8_t> bytes;
    if (Status s = ReadPackagePart(package, inner, bytes, std::numeric_limits<uint64_t>::max()); !s)
        return s;
    xml.assign(bytes.begin(), bytes.end());
    return Status::Ok();
}

Status WriteDefaultColWidth(const fs::path& package, int sheet, const Worksheet& ws)
{
    // The writer counts column widths in digits of 7 pixels: in digits of another width, every
    // width it wrote is put right.
    const int digit = DigitWidth(ws);
    if (ws.DefaultColWidth == kStandardColWidth && (digit == 7 || (ws.ColWidths.empty() && ws.HiddenCols.empty())))
        return Status::Ok();
    const std::string inner = WrittenSheetPart(sheet);
    std::string xml;
    if (Status s = ReadWrittenPart(package, inner, xml); !s)
        return s;
    auto chars = [&](int px) { return CFormat("%.16g", ColWidthChars(px, digit)); };
    if (digit != 7)
        for (size_t at = xml.find("<col "); at != std::string::npos; at = xml.find("<col ", at + 1)) {
            const size_t end = xml.find('>', at), min = xml.find(" min=\"", at), width = xml.find(" width=\"", at);
            if (end == std::string::npos || min > end || width > end)
                return Status::Error("the sheet part has a column without its width");
            const size_t from = width + 8, to = xml.find('"', from);
            xml.replace(from, to - from, chars(ws.ColWidth(std::atoi(xml.c_str() + min + 6))));
        }
    if (ws.DefaultColWidth != kStandardColWidth) {
        const size_t at = xml.find("<sheetFormatPr ");
        if (at == std::string::npos)
            return Status::Error("the sheet part has no sheet format");
        xml.insert(at + std::string("<sheetFormatPr ").size(), "defaultColWidth=\"" + chars(ws.DefaultColWidth) + "\" ");
    }
    return AddPackagePart(package, inner, {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true);
}

// The extent of the first element `name` in `xml` from `from` on: its start and one past its end
// (a tag of its own or up to its closing tag); nothing when there is none, or it is not closed.
std::optional<std::pair<size_t, size_t>> ElementAt(const std::string& xml, const std::string& name, size_t from = 0)
{
    for (size_t at = xml.find("<" + name, from); at != std::string::npos; at = xml.find("<" + name, at + 1)) {
        const char next = at + 1 + name.size() < xml.size() ? xml[at + 1 + name.size()] : '\0';
        if (next != ' ' && next != '>' && next != '/')
            continue;
        const size_t tagEnd = xml.find('>', at);
        if (tagEnd == std::string::npos)
            return std::nullopt;
        if (xml[tagEnd - 1] == '/')
            return std::pair{at, tagEnd + 1};
        const std::string close = "</" + name + ">";
        const size_t c = xml.find(close, tagEnd);
        if (c == std::string::npos)
            return std::nullopt;
        return std::pair{at, c + close.size()};
    }
    return std::nullopt;
}

// The value of attribute `name` in the start tag `tag`; nothing when it has none.
std::optional<std::pair<size_t, size_t>> AttributeAt(const std::string& tag, const std::string& name)
{
    const size_t at = tag.find(" " + name + "=\"");
    if (at == std::string::npos)
        return std::nullopt;
    const size_t from = at + name.size() + 3, to = tag.find('"', from);
    if (to == std::string::npos)
        return std::nullopt;
    return std::pair{from, to};
}

// The columns of a table over `r`: one a column, named by its heading cell as the table's columns
// must be ("Column3" for an empty one, a number after a name taken already). A column whose name
// the table had keeps its element as it was; a new one takes an id after the table's others.
std::string TableColumnsXml(const std::string& was, const Worksheet& ws, const Range& r)
{
    struct Old {
        std::string name, element;
        bool used = false;
    };
    std::vector<Old> old;
    long nextId = 1;
    size_t from = 0;
    while (const auto e = ElementAt(was, "tableColumn", from)) {
        from = e->second;
        std::string element = was.substr(e->first, e->second - e->first);
        const std::string tag = element.substr(0, element.find('>'));
        std::string name;
        if (const auto n = AttributeAt(tag, "name"))
            name = Upper(tag.substr(n->first, n->second - n->first));
        if (const auto id = AttributeAt(tag, "id"))
            nextId = std::max(nextId, std::strtol(tag.c_str() + id->first, nullptr, 10) + 1);
        old.push_back({std::move(name), std::move(element)});
    }
    std::set<std::string> taken;
    std::string out;
    for (int c = r.c1; c <= r.c2; ++c) {
        const std::string heading = ws.Text(r.r1, c);
        std::string name = heading.empty() ? "Column" + std::to_string(c - r.c1 + 1) : heading;
        for (int k = 2; taken.count(Upper(name)); ++k)
            name = (heading.empty() ? "Column" + std::to_string(c - r.c1 + 1) : heading) + std::to_string(k);
        taken.insert(Upper(name));
        const std::string written = EscapeMarkup(EscapeXString(name));
        const auto same = std::find_if(old.begin(), old.end(), [&](const Old& o) { return !o.used && o.name == Upper(written); });
        if (same != old.end()) {
            same->used = true;
            out += same->element;
        } else {
            out += "<tableColumn id=\"" + std::to_string(nextId++) + "\" name=\"" + written + "\"/>";
        }
    }
    return "<tableColumns count=\"" + std::to_string(r.c2 - r.c1 + 1) + "\">" + out + "</tableColumns>";
}

// The table part a filter came from, over the range the filter covers now (and the table's totals
// rows under it), with the filter's element and the table's columns as they are now. Its id is
// kept unless a table written before has it.
std::optional<std::string> TableXml(const Worksheet& ws, const std::string& element, std::vector<long>& tableIds)
{
    std::string xml = ws.Filter->table;
    const Range& r = ws.Filter->range;
    const auto table = ElementAt(xml, "table");
    if (!table)
        return std::nullopt;
    const size_t tagEnd = xml.find('>', table->first);
    std::string tag = xml.substr(table->first, tagEnd - table->first);
    long totals = 0;
    if (const auto t = AttributeAt(tag, "totalsRowCount"))
        totals = std::clamp(std::strtol(tag.c_str() + t->first, nullptr, 10), 0L, 1L);
    const auto ref = AttributeAt(tag, "ref");
    if (!ref)
        return std::nullopt;
    tag.replace(ref->first, ref->second - ref->first,
                RefText(r.r1, r.c1) + ":" + RefText(std::min<int>(kMaxRows, r.r2 + static_cast<int>(totals)), r.c2));
    long id = 1;
    if (const auto i = AttributeAt(tag, "id"))
        id = std::strtol(tag.c_str() + i->first, nullptr, 10);
    if (id < 1 || std::find(tableIds.begin(), tableIds.end(), id) != tableIds.end())
        id = tableIds.empty() ? 1 : *std::max_element(tableIds.begin(), tableIds.end()) + 1;
    tableIds.push_back(id);
    if (const auto i = AttributeAt(tag, "id"))
        tag.replace(i->first, i->second - i->first, std::to_string(id));
    xml.replace(table->first, tagEnd - table->first, tag);
    const auto filter = ElementAt(xml, "autoFilter", table->first);
    if (!filter)
        return std::nullopt;
    xml.replace(filter->first, filter->second - filter->first, element);
    const auto columns = ElementAt(xml, "tableColumns", table->first);
    if (!columns)
        return std::nullopt;
    xml.replace(columns->first, columns->second - columns->first,
                TableColumnsXml(xml.substr(columns->first, columns->second - columns->first), ws, r));
    return xml;
}

Status WriteAutoFilter(const fs::path& package, int sheet, const Worksheet& ws, std::vector<long>& tableIds)
{
    if (!ws.Filter)
        return Status::Ok();
    const std::string inner = WrittenSheetPart(sheet);
    std::string xml;
    if (Status s = ReadWrittenPart(package, inner, xml); !s)
        return s;
    // Over the range it covers now.
    std::string element = ws.Filter->xml;
    const Range& r = ws.Filter->range;
    const std::string ref = RefText(r.r1, r.c1) + ":" + RefText(r.r2, r.c2);
    if (const size_t at = element.find(" ref=\""); at != std::string::npos)
        element.replace(at + 6, element.find('"', at + 6) - at - 6, ref);
    if (ws.Filter->table.empty()) {
        // After the cells and the sheet's protection, before everything else the part holds.
        size_t at = xml.find("</sheetData>");
        at = at != std::string::npos ? at + 12 : xml.find("<sheetData/>");
        if (at == std::string::npos)
            return Status::Error("the sheet part has no cells");
        if (xml.compare(at, 12, "<sheetData/>") == 0)
            at += 12;
        if (xml.compare(at, 16, "<sheetProtection") == 0)
            at = xml.find("/>", at) + 2;
        xml.insert(at, element);
    } else {
        // The table part, the sheet's relationship to it and its content type; the sheet lists
        // it after everything else it holds but its extensions.
        const std::optional<std::string> table = TableXml(ws, element, tableIds);
        if (!table)
            return Status::Error("the table of sheet \"" + ws.Name + "\" is damaged");
        const std::string n = std::to_string(tableIds.size());
        const std::string tablePart = "xl/tables/table" + n + ".xml", id = "rIdTable" + n;
        const std::string relsPart = "xl/worksheets/_rels/sheet" + std::to_string(sheet) + ".xml.rels";
        std::string rels, types;
        if (!ReadWrittenPart(package, relsPart, rels))
            rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"></Relationships>";
        const size_t relsEnd = rels.rfind("</Relationships>");
        if (relsEnd == std::string::npos)
            return Status::Error("the sheet's relationships have no end");
        rels.insert(relsEnd, "<Relationship Id=\"" + id +
                                 "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/table\" "
                                 "Target=\"../tables/table" + n + ".xml\"/>");
        if (Status s = ReadWrittenPart(package, "[Content_Types].xml", types); !s)
            return s;
        const size_t typesEnd = types.rfind("</Types>");
        if (typesEnd == std::string::npos)
            return Status::Error("the package's content types have no end");
        types.insert(typesEnd, "<Override PartName=\"/" + tablePart +
                                   "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml\"/>");
        size_t at = xml.find("<extLst");
        if (at == std::string::npos)
            at = xml.rfind("</worksheet>");
        const size_t open = xml.find("<worksheet");
        if (at == std::string::npos || open == std::string::npos)
            return Status::Error("the sheet part has no end");
        xml.insert(at, "<tableParts count=\"1\"><tablePart r:id=\"" + id + "\"/></tableParts>");
        if (xml.substr(open, xml.find('>', open) - open).find("xmlns:r=") == std::string::npos)
            xml.insert(open + 10, " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"");
        auto put = [&](const std::string& part, const std::string& text, bool replace) {
            return AddPackagePart(package, part, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, replace);
        };
        if (Status s = put(tablePart, *table, false); !s)
            return s;
        if (Status s = put(relsPart, rels, true); !s)
            return s;
        if (Status s = put("[Content_Types].xml", types, true); !s)
            return s;
    }
    // A sheet whose rows the filter's criteria hide says so, as other programs mark it.
    if (!ws.FilteredRows.empty() && ws.Filter->xml.find("<filterColumn") != std::string::npos) {
        if (const size_t pr = xml.find("<sheetPr"); pr != std::string::npos)
            xml.insert(pr + 8, " filterMode=\"1\"");
        else if (const size_t open = xml.find("<worksheet"); open != std::string::npos)
            xml.insert(xml.find('>', open) + 1, "<sheetPr filterMode=\"1\"/>");
    }
    return AddPackagePart(package, inner, {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()}, true);
}

} // namespace

} // namespace kel::sheet
