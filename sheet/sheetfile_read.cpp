// Reading workbook files: the workbook's sheets, names, texts and styles, each sheet's cells,
// formulas, lines, page set-up and autofilter, and the parts of our own; a damaged part refuses
// the workbook.
#include "sheet/sheetfile.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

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

#include "base/format.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "platform/zip.h"
#include "sheet/bookparts.h"
#include "sheet/formula.h"
#include "sheet/sheetfile_internal.h"
#include "sheet/typedentry.h"
#include "sheet/workbook.h"

namespace kel::sheet {

namespace fs = std::filesystem;
using namespace bookparts;
using namespace sheetfile_detail;

namespace {

// The workbook format's built-in number formats that the reader may meet.
std::string S(const QStringView v) { return v.toString().toStdString(); }

// The page margins and paper of an element of the sheet part, as ReadSheetXml meets it; the
// sheet's own setup part once the sheet part is read.
void ReadPageElement(QStringView name, const QXmlStreamAttributes& a, Worksheet::PageSetup& p);
void ReadSheetSetup(const QByteArray& setupXml, Worksheet& ws);
// The autofilter of a sheet part, kept with the rows it hides (read once the hidden rows are
// known; defined below).
void ReadAutoFilter(const QByteArray& sheetXml, Worksheet& ws);
// The autofilter of a table of the sheet part at `part` (a database range of another program),
// for a sheet without one of its own; the table part taken, empty when none.
std::string ReadTableFilter(const fs::path& path, const std::string& part, const QByteArray& sheetXml, Worksheet& ws);
// The line sizes, hidden lines and protection, gathered from the elements of the sheet part as
// ReadSheetXml meets them and kept once it is read whole.
struct SheetLines {
    std::vector<int> hiddenRows, hiddenCols;
    std::map<int, int> heights, widths;
    void element(QStringView name, const QXmlStreamAttributes& a, Worksheet& ws);
    void keep(Worksheet& ws);
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading the workbook format

namespace {

struct Styles {
    struct Font {
        std::string name, scheme;
        int size = 0;
        bool bold = false, italic = false, underline = false;
        int32_t color = kNoColor;
    };
    std::vector<Font> fonts;
    std::vector<CellFormat> xfs; // by style index, without their fonts
    std::vector<int> xfFont;     // the font of each style
    std::vector<unsigned> lost;  // FormatLost bits of each style
    // The format of style `style` for a sheet whose cells without a font of their own show font
    // `plainFont`: the cell's font keeps only what differs from that one. A font of the same name
    // that is not its theme font was named by the cell.
    CellFormat Format(size_t style, int plainFont) const
    {
        CellFormat xf = xfs[style];
        const int fontId = xfFont[style];
        if (fontId < 0 || fontId >= static_cast<int>(fonts.size()) || fontId == plainFont)
            return xf;
        const Font& f = fonts[static_cast<size_t>(fontId)];
        const Font& d = fonts[static_cast<size_t>(plainFont >= 0 && plainFont < static_cast<int>(fonts.size()) ? plainFont : 0)];
        xf.bold = f.bold;
        xf.italic = f.italic;
        xf.underline = f.underline;
        if (f.name != d.name || f.scheme != d.scheme)
            xf.fontName = f.name;
        if (f.size != d.size)
            xf.fontSize = f.size;
        xf.fontColor = f.color;
        return xf;
    }
};

Status ReadPart(const fs::path& path, const char* inner, QByteArray& out, bool required)
{
    std::vector<uint8_t> bytes;
    const Status s = ReadPackagePart(path, inner, bytes, kWorkbookPartLimit);
    if (!s) {
        out.clear();
        return required ? s : Status::Ok();
    }
    out = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return Status::Ok();
}

// A whole number in [lo, hi] read from an attribute; nothing when the text is not one (a damaged
// file may hold anything there).
std::optional<long long> WholeNumber(QStringView text, long long lo, long long hi)
{
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok || v < lo || v > hi)
        return std::nullopt;
    return v;
}

// A number attribute as an int clamped to [lo, hi]; 0 when the text is no finite number.
int ClampedInt(QStringView text, double scale, int lo, int hi)
{
    bool ok = false;
    const double v = text.toDouble(&ok) * scale;
    if (!ok || !std::isfinite(v))
        return 0;
    return static_cast<int>(std::lround(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi))));
}

// "FFRRGGBB" (or "RRGGBB") as 0xRRGGBB; kNoColor for anything else (theme and indexed colours).
int32_t ReadColor(const QXmlStreamAttributes& a)
{
    const QString rgb = a.value(QLatin1String("rgb")).toString();
    if (rgb.size() != 8 && rgb.size() != 6)
        return kNoColor;
    bool ok = false;
    const uint v = rgb.right(6).toUInt(&ok, 16);
    return ok ? static_cast<int32_t>(v) : kNoColor;
}

// The workbook's shared texts; `rich` tells of each whether parts of it carry a format of their
// own (a run with its own font), which a cell does not keep.
std::vector<std::string> ReadSharedStrings(const QByteArray& xml, std::vector<bool>& rich)
{
    std::vector<std::string> out;
    rich.clear();
    QXmlStreamReader x(xml);
    std::string current;
    bool inSi = false, runs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si") {
            inSi = true;
            runs = false;
            current.clear();
        } else if (x.isStartElement() && x.name() == u"rPr" && inSi) {
            runs = true;
        } else if (x.isStartElement() && x.name() == u"t" && inSi) {
            current += UnescapeXString(x.readElementText().toStdString());
        } else if (x.isStartElement() && (x.name() == u"rPh")) {
            x.skipCurrentElement(); // phonetic hints are no part of the text
        } else if (x.isEndElement() && x.name() == u"si") {
            out.push_back(current);
            rich.push_back(runs);
            inSi = false;
        }
    }
    return out;
}

int ReadLine(QStringView style)
{
    if (style == u"medium" || style == u"mediumDashed")
        return kLineMedium;
    if (style == u"thick")
        return kLineThick;
    if (style == u"dashed" || style == u"dotted" || style == u"hair")
        return kLineDashed;
    if (style == u"double")
        return kLineDouble;
    return kLineThin;
}

Styles ReadStyles(const QByteArray& xml)
{
    using Font = Styles::Font;
    struct Border {
        int sides = 0, line = kLineThin;
        int32_t color = kNoColor;
    };
    std::map<int, std::string> numFmts; // the workbook's own codes by id
    Styles st;
    std::vector<Font>& fonts = st.fonts;
    std::vector<int32_t> fills;
    std::vector<bool> patterned; // a fill other than plain colour
    std::vector<bool> struck;    // by font
    std::vector<Border> borders;
    QXmlStreamReader x(xml);
    enum { None, InFonts, InFills, InBorders, InCellXfs } where = None;
    int side = 0; // the border side being read
    CellFormat* xf = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            const QStringView n = x.name();
            if (n == u"fonts" || n == u"cellXfs" || n == u"fills" || n == u"borders")
                where = None;
            if (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")
                side = 0;
            continue;
        }
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        const QStringView n = x.name();
        if (n == u"numFmt") {
            numFmts[a.value(QLatin1String("numFmtId")).toInt()] = S(a.value(QLatin1String("formatCode")));
        } else if (n == u"fonts") {
            where = InFonts;
        } else if (n == u"fills") {
            where = InFills;
        } else if (n == u"borders") {
            where = InBorders;
        } else if (n == u"cellXfs") {
            where = InCellXfs;
        } else if (where == InFonts && n == u"font") {
            fonts.emplace_back();
            struck.push_back(false);
        } else if (where == InFonts && !fonts.empty()) {
            Font& font = fonts.back();
            const bool off = a.hasAttribute(QLatin1String("val")) && (a.value(QLatin1String("val")) == u"0" || a.value(QLatin1String("val")) == u"false");
            if (n == u"b")
                font.bold = !off;
            else if (n == u"i")
                font.italic = !off;
            else if (n == u"u")
                font.underline = a.value(QLatin1String("val")) != u"none";
            else if (n == u"sz")
                font.size = ClampedInt(a.value(QLatin1String("val")), 20, 0, 409 * 20);
            else if (n == u"name")
                font.name = S(a.value(QLatin1String("val")));
            else if (n == u"scheme")
                font.scheme = S(a.value(QLatin1String("val")));
            else if (n == u"color")
                font.color = ReadColor(a);
            else if (n == u"strike")
                struck.back() = !off;
        } else if (where == InFills && n == u"fill") {
            fills.push_back(kNoColor);
            patterned.push_back(false);
        } else if (where == InFills && n == u"patternFill" && !fills.empty()) {
            const QStringView type = a.value(QLatin1String("patternType"));
            patterned.back() = !type.isEmpty() && type != u"none" && type != u"solid";
        } else if (where == InFills && n == u"gradientFill" && !fills.empty()) {
            patterned.back() = true;
        } else if (where == InFills && n == u"fgColor" && !fills.empty()) {
            fills.back() = ReadColor(a);
        } else if (where == InBorders && n == u"border") {
            borders.emplace_back();
        } else if (where == InBorders && !borders.empty() &&
                   (n == u"left" || n == u"right" || n == u"top" || n == u"bottom")) {
            side = n == u"left" ? kBorderLeft : n == u"right" ? kBorderRight : n == u"top" ? kBorderTop : kBorderBottom;
            if (a.hasAttribute(QLatin1String("style")) && a.value(QLatin1String("style")) != u"none") {
                borders.back().sides |= side;
                borders.back().line = ReadLine(a.value(QLatin1String("style")));
            }
        } else if (where == InBorders && n == u"color" && side != 0 && !borders.empty()) {
            borders.back().color = ReadColor(a);
        } else if (where == InCellXfs && n == u"xf") {
            st.xfs.emplace_back();
            xf = &st.xfs.back();
            const int fmtId = a.value(QLatin1String("numFmtId")).toInt();
            // The workbook's own code for the id, else the built-in one; an id neither knows
            // shows the general format.
            auto it = numFmts.find(fmtId);
            const std::string code = it != numFmts.end() ? it->second : BuiltInFormatCode(fmtId);
            xf->numberFormat = QString::fromStdString(code).compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? "" : code;
            // The font is applied per sheet (Styles::Format), against the font its plain cells show.
            const int fontId = a.value(QLatin1String("fontId")).toInt();
            st.xfFont.push_back(fontId);
            st.lost.push_back(fontId >= 0 && fontId < static_cast<int>(struck.size()) && struck[static_cast<size_t>(fontId)] ? unsigned{kLostStrike} : 0u);
            const int fillId = a.value(QLatin1String("fillId")).toInt();
            if (fillId > 1 && fillId < static_cast<int>(fills.size())) { // 0 and 1 are the reserved fills
                xf->fillColor = fills[static_cast<size_t>(fillId)];
                if (patterned[static_cast<size_t>(fillId)])
                    st.lost.back() |= kLostPattern;
            }
            const int borderId = a.value(QLatin1String("borderId")).toInt();
            if (borderId > 0 && borderId < static_cast<int>(borders.size())) {
                const Border& b = borders[static_cast<size_t>(borderId)];
                xf->borders = b.sides;
                if (b.sides) {
                    xf->borderLine = b.line;
                    xf->borderColor = b.color;
                }
            }
        } else if (where == InCellXfs && n == u"alignment" && xf) {
            auto on = [&](const char* attr) {
                const QStringView v = a.value(QLatin1String(attr));
                return v == u"1" || v == u"true";
            };
            auto number = [&](const char* attr) { return a.value(QLatin1String(attr)).toDouble(); };
            const QStringView v = a.value(QLatin1String("vertical"));
            if (on("wrapText"))
                st.lost.back() |= kLostWrap;
            if (!v.isEmpty() && v != u"bottom")
                st.lost.back() |= kLostVertical;
            if (number("textRotation") != 0 || number("indent") != 0)
                st.lost.back() |= kLostTurned;
            const QStringView h = a.value(QLatin1String("horizontal"));
            xf->hAlign = h == u"left" ? kAlignLeft : h == u"center" ? kAlignCenter : h == u"right" ? kAlignRight
                       : h == u"centerContinuous" ? kAlignAcross : kAlignGeneral;
            if (h == u"justify" || h == u"fill" || h == u"distributed")
                st.lost.back() |= kLostHorizontal;
        }
    }
    return st;
}

// The view options a sheetView element names; those it leaves out stay as they are.
void ReadViewFlags(const QXmlStreamAttributes& a, Worksheet::Options& o)
{
    auto flag = [&](const char* attr, bool& into) {
        if (a.hasAttribute(QLatin1String(attr)))
            into = a.value(QLatin1String(attr)) != u"0" && a.value(QLatin1String(attr)) != u"false";
    };
    flag("showGridLines", o.gridlines);
    flag("showRowColHeaders", o.headings);
    flag("showFormulas", o.showFormulas);
    flag("showZeros", o.showZeros);
}

// Unions as some programs write them in a workbook's formulas and names, references joined by
// "~" ("SUM((A1:A3~C1:C3))", "Data!$A$1:$A$3~Data!$C$1:$C$3"), in the form formulas take here:
// the references in parentheses, separated by commas ("SUM((A1:A3,C1:C3))"). A union that is a
// function's whole argument, or the whole formula, is put in parentheses of its own.
std::string CommaUnions(const std::string& f)
{
    if (f.find('~') == std::string::npos)
        return f;
    struct Group {
        bool bare;        // parentheses of their own, not a function's
        size_t argStart;  // where the current argument starts in `out`
        bool joined;      // the current argument holds a "~"
    };
    std::vector<Group> groups{{false, 0, false}};
    std::string out;
    auto endArgument = [&] {
        Group& g = groups.back();
        if (g.joined && !g.bare) {
            out.insert(g.argStart, "(");
            out += ')';
        }
        g.joined = false;
    };
    for (size_t i = 0; i < f.size(); ++i) {
        const char c = f[i];
        if (c == '"' || c == '\'') {
            // A text, or a sheet's name in quotes: copied whole.
            size_t end = i + 1;
            while (end < f.size() && !(f[end] == c && (end + 1 >= f.size() || f[end + 1] != c)))
                end += f[end] == c ? 2 : 1;
            end = std::min(end + 1, f.size());
            out.append(f, i, end - i);
            i = end - 1;
        } else if (c == '(') {
            const bool call = !out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '_' || out.back() == '.');
            out += c;
            groups.push_back({!call, out.size(), false});
        } else if (c == ',' || c == ')') {
            endArgument();
            out += c;
            if (c == ',')
                groups.back().argStart = out.size();
            else if (groups.size() > 1)
                groups.pop_back();
        } else if (c == '~') {
            groups.back().joined = true;
            out += ',';
        } else {
            out += c;
        }
    }
    while (groups.size() > 1)
        groups.pop_back(); // parentheses never closed: the formula is damaged anyway
    endArgument();
    return out;
}

// A cell's number as the file writes it ("12.5", "-3E-2"), read at once; any other form as typing
// reads it.
std::optional<double> FileNumber(std::string_view text)
{
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && end == text.data() + text.size() && std::isfinite(v))
        return v;
    return EntryNumber(text);
}

// A cell's reference as a file writes it ("A1", "XFD1048576"), wherever it lies, within the
// sheet or beyond its last row or column; nothing when it is no reference.
std::optional<std::pair<long long, long long>> FileCellRef(std::string_view text)
{
    size_t i = 0;
    long long col = 0, row = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && i < 3)
        col = col * 26 + (std::toupper(static_cast<unsigned char>(text[i++])) - 'A' + 1);
    const size_t digits = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - digits < 7)
        row = row * 10 + (text[i++] - '0');
    if (digits == 0 || i == digits || i != text.size() || row < 1)
        return std::nullopt;
    return std::pair{row, col};
}

// The value a cell of the sheet part holds by its type attribute ("b", "e", "str", "inlineStr"
// or a number), as a formula's result; nothing for none.
std::optional<Value> FileValue(const std::string& type, const std::string& value)
{
    if (value.empty())
        return std::nullopt;
    if (type == "b")
        return Value::Bool(value == "1" || value == "true");
    if (type == "e")
        return value[0] == '#' ? Value::Err(value) : Value::Str(value);
    if (type == "str" || type == "inlineStr")
        return Value::Str(type == "str" ? UnescapeXString(value) : value);
    if (const std::optional<double> v = FileNumber(value))
        return Value::Num(*v);
    return std::nullopt;
}

// A formula cell as the sheet part gives it: an array formula over the cells `arrayRef` names
// from its own, or an ordinary formula; and the value it held, which it shows where the worksheet
// cannot compute it.
void SetFileFormula(Worksheet& out, int row, int col, const std::string& formula, const std::optional<Range>& arrayRef,
                    const std::optional<Value>& held)
{
    if (arrayRef.has_value()) {
        const Range ref = arrayRef.value_or(Range{row, col, row, col});
        const int rows = std::max(1, ref.r2 - row + 1), cols = std::max(1, ref.c2 - col + 1);
        out.SetArrayFormula(row, col, formula, rows, cols);
    } else {
        out.SetFormula(row, col, formula);
    }
    if (held)
        out.SetHeldValue(row, col, *held);
}

// Puts the values of the part HeldXml writes back into the formula cells that hold the same formula and were
// given no value by the sheet part; a damaged part gives what was read before the damage.
void ReadHeldXml(const QByteArray& xml, Worksheet& ws)
{
    for (QXmlStreamReader x(xml); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"c")
            continue;
        const auto a = x.attributes();
        const std::optional<std::pair<int, int>> at = ParseRef(S(a.value(QLatin1String("r"))));
        const std::string kind = S(a.value(QLatin1String("t"))), formula = UnescapeXString(S(a.value(QLatin1String("f"))));
        const std::string text = x.readElementText().toStdString();
        if (!at || !ws.HasFormula(at->first, at->second) || ws.Formula(at->first, at->second) != formula ||
            ws.HeldValue(at->first, at->second))
            continue;
        if (kind == "n") {
            if (const std::optional<double> v = FileNumber(text))
                ws.SetHeldValue(at->first, at->second, Value::Num(*v));
        } else if (kind == "b" || kind == "e" || kind == "s") {
            ws.SetHeldValue(at->first, at->second,
                            kind == "b" ? Value::Bool(text == "1") : kind == "e" ? Value::Err(text) : Value::Str(UnescapeXString(text)));
        }
    }
}

// What the notice on opening says of the formulas of a workbook the worksheet does not compute:
// the functions it lacks, the references the sheet cannot hold and the array constants.
std::string FormulasNotComputed(const std::vector<std::string>& lacking, const std::vector<std::string>& foreign,
                                const std::vector<std::string>& constants)
{
    std::string n;
    auto list = [](const std::vector<std::string>& items, size_t most) {
        std::string out;
        for (size_t i = 0; i < items.size() && i < most; ++i)
            out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
        if (items.size() > most)
            out += " and " + std::to_string(items.size() - most) + " more";
        return out;
    };
    // Said of several cells, or of one (one formula: "a cell it uses", "its formula").
    auto until = [](bool one) { return std::string(" the values the file held until a cell ") + (one ? "it uses" : "they use") + " changes, and then "; };
    auto saved = [](bool one) {
        return std::string("; Save writes ") + (one ? "its formula" : "their formulas") + " for the program that opens the file to compute.";
    };
    if (!lacking.empty())
        n = "This worksheet does not compute the function" + std::string(lacking.size() == 1 ? " " : "s ") + list(lacking, 12) +
            ": the cells using " + (lacking.size() == 1 ? "it" : "them") + " show" + until(false) + "#NAME?" + saved(false);
    if (!foreign.empty()) {
        const bool one = foreign.size() == 1;
        n += std::string(n.empty() ? "" : "\n") + "This worksheet does not compute the formula" + (one ? "" : "s") + " at " +
             list(foreign, 6) + ", which " + (one ? "uses" : "use") +
             " references past row 16,384 or column IV, into other workbooks or over several sheets: " + (one ? "it shows" : "they show") +
             until(one) + "#REF!" + saved(one);
    }
    if (!constants.empty()) {
        const bool one = constants.size() == 1;
        n += std::string(n.empty() ? "" : "\n") + "This worksheet does not compute array constants such as {1,2}, used at " +
             list(constants, 6) + ": " + (one ? "that cell shows" : "those cells show") + until(one) + "#NAME?" + saved(one);
    }
    return n;
}

// Gathers what FormulasNotComputed names of one sheet of a workbook whose sheets are linked.
void FormulaNotes(const Worksheet& ws, std::vector<std::string>& lacking, std::vector<std::string>& foreign,
                  std::vector<std::string>& constants)
{
    ws.ForEachCell(Range{1, 1, kMaxRows, kMaxCols}, [&](int r, int c) {
        if (!ws.HasFormula(r, c))
            return true;
        ws.ValueAt(r, c);
        if (ws.ArrayBlock(r, c) && ws.ArraySize(r, c).first == 0)
            return true; // a cell of an array formula's block after its first
        const std::string place = SheetRefName(ws.Name) + "!" + RefText(r, c);
        const std::string& formula = ws.Formula(r, c);
        if (HoldsArrayConstant(formula))
            constants.push_back(place);
        const std::vector<std::string> functions = FunctionsLacking(formula);
        for (const std::string& f : functions)
            if (std::find(lacking.begin(), lacking.end(), f) == lacking.end())
                lacking.push_back(f);
        if (functions.empty() && !HoldsArrayConstant(formula) && ws.Uncomputable(r, c))
            foreign.push_back(place);
        return true;
    });
}

// One sheet part read into `out`; `error` names what is damaged. Texts longer than a cell holds
// are cut to that length and counted in `cut`. What the part holds that the worksheet does not
// keep goes into `extras`: cells beyond the sheet's last row or column are not taken.
Status ReadSheetXml(const QByteArray& sheetXml, const std::vector<std::string>& strings, const std::vector<bool>& rich,
                    const Styles& styles, Worksheet& out, const fs::path& path, int& cut, SheetExtras& extras)
{
    auto setText = [&](int r, int c, const std::string& text) {
        if (!OverCellLimit(text)) {
            out.SetText(r, c, text);
        } else {
            out.SetText(r, c, CutToCellLimit(text));
            ++cut;
        }
    };
    auto damaged = [&](const std::string& what) { return Status::Error("Cannot read " + path.string() + ": " + what); };
    QXmlStreamReader x(sheetXml);
    int row = 0, col = 0, style = 0;
    std::string type, value, formula;
    bool inCell = false, hasFormula = false, inRowBreaks = false, inColBreaks = false;
    std::optional<Range> arrayRef; // the cells an array formula fills
    // The blocks of the array formulas read: the cells after a block's first give the values
    // their places held.
    std::vector<Range> blocks;
    // A formula shared down or across a range is written once, in its first cell; the other
    // cells name it by its number and hold it moved by their distance from that cell.
    struct Shared {
        std::string formula;
        int row, col;
    };
    std::map<long long, Shared> shared;
    // The line sizes and the page set-up come from the same part, read in the same pass.
    SheetLines lines;
    // The font the sheet's plain cells show: that of the style every column carries, when one
    // does (as some programs give each column the sheet's style), else the workbook's first font.
    // A cell's own font keeps what differs from it.
    int plainFont = 0;
    int styledFrom = 1, columnStyle = -1;
    bool cellsMet = false, beyond = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            const QStringView n = x.name();
            lines.element(n, a, out);
            ReadPageElement(n, a, out.Page);
            if (n == u"pane" && a.value(QLatin1String("state")).startsWith(u"frozen")) {
                out.FrozenCols = ClampedInt(a.value(QLatin1String("xSplit")), 1, 0, kMaxCols - 1);
                out.FrozenRows = ClampedInt(a.value(QLatin1String("ySplit")), 1, 0, kMaxRows - 1);
            } else if (n == u"sheetView") {
                ReadViewFlags(a, out.ViewOptions);
            } else if (n == u"mergeCell") {
                // A merge that overlaps one read before, or names one cell, is left out.
                if (const std::optional<Range> m = ParseRange(S(a.value(QLatin1String("ref")))))
                    out.AddMerged(*m);
            } else if (n == u"printOptions") {
                out.ViewOptions.printGridlines = a.value(QLatin1String("gridLines")) == u"1";
                out.ViewOptions.printHeadings = a.value(QLatin1String("headings")) == u"1";
            } else if (n == u"rowBreaks") {
                inRowBreaks = true;
            } else if (n == u"colBreaks") {
                inColBreaks = true;
            } else if (n == u"brk" && (inRowBreaks || inColBreaks)) {
                const int limit = inRowBreaks ? kMaxRows - 1 : kMaxCols - 1;
                if (const auto id = WholeNumber(a.value(QLatin1String("id")), 1, limit))
                    (inRowBreaks ? out.RowBreaks : out.ColBreaks).push_back(static_cast<int>(*id) + 1);
            } else if (n == u"c") {
                if (!cellsMet) {
                    cellsMet = true;
                    if (styledFrom > kMaxCols && columnStyle >= 0 && columnStyle < static_cast<int>(styles.xfFont.size()))
                        plainFont = styles.xfFont[static_cast<size_t>(columnStyle)];
                }
                const std::string r = S(a.value(QLatin1String("r")));
                const auto ref = ParseRef(r);
                const auto fileRef = ref ? std::nullopt : FileCellRef(r);
                if (!ref && !fileRef)
                    return damaged("a cell has no valid reference");
                // A cell beyond the sheet's last row or column is read, and not taken.
                beyond = !ref;
                row = ref ? ref->first : 0;
                col = ref ? ref->second : 0;
                if (beyond) {
                    row = static_cast<int>(fileRef->first);
                    col = static_cast<int>(fileRef->second);
                }
                type = S(a.value(QLatin1String("t")));
                style = a.value(QLatin1String("s")).toInt();
                value.clear();
                formula.clear();
                hasFormula = false;
                arrayRef.reset();
                inCell = true;
            } else if (inCell && n == u"f") {
                const bool isShared = a.value(QLatin1String("t")) == u"shared";
                if (a.value(QLatin1String("t")) == u"array")
                    arrayRef = ParseRange(S(a.value(QLatin1String("ref")))).value_or(Range{row, col, row, col});
                const std::optional<long long> si = WholeNumber(a.value(QLatin1String("si")), 0, 1LL << 30);
                formula = CommaUnions(UnescapeXString(x.readElementText().toStdString()));
                if (isShared && si) {
                    if (!formula.empty())
                        shared[*si] = Shared{formula, row, col};
                    else if (const auto m = shared.find(*si); m != shared.end())
                        formula = CopyFormula(m->second.formula, row - m->second.row, col - m->second.col);
                }
                hasFormula = !formula.empty();
            } else if (inCell && n == u"v") {
                value = x.readElementText().toStdString();
            } else if (inCell && n == u"t") {
                value += UnescapeXString(x.readElementText().toStdString()); // inline string
            } else {
                if (n == u"col" && !cellsMet) {
                    // Whether one style covers every column, from the first on.
                    const long long lo = WholeNumber(a.value(QLatin1String("min")), 1, 16384).value_or(0);
                    const long long hi = WholeNumber(a.value(QLatin1String("max")), 1, 16384).value_or(0);
                    const int st = a.hasAttribute(QLatin1String("style")) ? a.value(QLatin1String("style")).toInt() : -1;
                    if (lo == styledFrom && hi >= lo && st >= 0 && (columnStyle < 0 || st == columnStyle)) {
                        columnStyle = st;
                        styledFrom = static_cast<int>(hi) + 1;
                    } else {
                        styledFrom = 0;
                    }
                }
                extras.element(n, a, x);
            }
        } else if (x.isEndElement() && (x.name() == u"rowBreaks" || x.name() == u"colBreaks")) {
            inRowBreaks = inColBreaks = false;
        } else if (x.isEndElement() && x.name() == u"c" && inCell) {
            inCell = false;
            if (beyond) {
                if (hasFormula || !value.empty())
                    extras.beyond(row, col);
                continue;
            }
            const auto inBlock = std::find_if(blocks.begin(), blocks.end(), [&](const Range& b) {
                return row >= b.r1 && row <= b.r2 && col >= b.c1 && col <= b.c2;
            });
            // The value a formula held: of a shared text, that text (Gnumeric writes a formula's
            // text so), else as the cell's type says.
            // The index of a shared text: a whole number that names one of them.
            const auto sharedText = [&]() -> std::optional<size_t> {
                const std::optional<long long> i = WholeNumber(QString::fromStdString(value), 0, static_cast<long long>(strings.size()) - 1);
                return i ? std::optional<size_t>(static_cast<size_t>(*i)) : std::nullopt;
            };
            const auto heldValue = [&]() -> std::optional<Value> {
                if (type != "s")
                    return FileValue(type, value);
                const std::optional<size_t> i = sharedText();
                return i ? std::optional<Value>(Value::Str(strings[*i])) : std::nullopt;
            };
            if (hasFormula) {
                SetFileFormula(out, row, col, formula, arrayRef, heldValue());
                if (const std::optional<Range> b = out.ArrayBlock(row, col))
                    blocks.push_back(*b);
            } else if (inBlock != blocks.end() && out.HasFormula(row, col)) {
                if (const std::optional<Value> v = heldValue())
                    out.SetHeldValue(row, col, *v);
            } else if (type == "s") {
                const std::optional<size_t> i = sharedText();
                if (!i)
                    return damaged("cell " + RefText(row, col) + " names a shared text that does not exist");
                setText(row, col, strings[*i]);
                extras.richText = extras.richText || (*i < rich.size() && rich[*i]);
            } else if (type == "str") {
                setText(row, col, UnescapeXString(value));
            } else if (type == "e" && IsErrorCode(value)) {
                out.SetError(row, col, value);
            } else if (type == "inlineStr" || type == "e") {
                setText(row, col, value);
            } else if (type == "b") {
                out.SetLogical(row, col, value == "1" || value == "true");
            } else if (!value.empty()) {
                if (const std::optional<double> v = FileNumber(value))
                    out.SetNumber(row, col, *v);
            }
            if (style > 0 && style < static_cast<int>(styles.xfs.size())) {
                out.SetFormat(row, col, styles.Format(static_cast<size_t>(style), plainFont));
                extras.lostFormats |= styles.lost[static_cast<size_t>(style)];
            }
        }
    }
    if (x.hasError())
        return damaged(x.errorString().toStdString());
    lines.keep(out);
    ReadAutoFilter(sheetXml, out);
    for (std::vector<int>* breaks : {&out.RowBreaks, &out.ColBreaks}) {
        std::sort(breaks->begin(), breaks->end());
        breaks->erase(std::unique(breaks->begin(), breaks->end()), breaks->end());
    }
    return Status::Ok();
}

// "Sheet1!$A$1:$C$9", "'My sheet'!$1:$2" or "Sheet1!$A:$B": the sheet name and the reference.
std::pair<std::string, std::string> SplitSheetRef(const std::string& text)
{
    const size_t bang = text.rfind('!');
    if (bang == std::string::npos)
        return {std::string(), text};
    std::string sheet = text.substr(0, bang);
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string un;
        for (size_t i = 1; i + 1 < sheet.size(); ++i) {
            un += sheet[i];
            if (sheet[i] == '\'' && i + 2 < sheet.size() && sheet[i + 1] == '\'')
                ++i;
        }
        sheet = un;
    }
    return {sheet, text.substr(bang + 1)};
}

// "$1:$2" (rows), "$A:$B" (columns) or nothing.
std::optional<std::pair<int, int>> WholeLines(std::string ref, bool rows)
{
    ref.erase(std::remove(ref.begin(), ref.end(), '$'), ref.end());
    const size_t colon = ref.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    auto one = [&](const std::string& t) -> std::optional<int> {
        if (t.empty())
            return std::nullopt;
        if (rows) {
            const auto v = WholeNumber(QString::fromStdString(t), 1, kMaxRows);
            return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
        }
        const auto r = ParseRef(t + "1");
        return r ? std::optional<int>(r->second) : std::nullopt;
    };
    const auto a = one(ref.substr(0, colon)), b = one(ref.substr(colon + 1));
    if (!a || !b)
        return std::nullopt;
    return std::pair{std::min(*a, *b), std::max(*a, *b)};
}

// The cells a defined name or a print area of a file names after its sheet: a range ("$A$1:$C$9")
// or whole columns or rows ("$A:$B", "$1:$2"), as other programs write a name of whole lines;
// nothing for anything else.
std::optional<Range> FileRange(const std::string& ref)
{
    if (const std::optional<Range> r = ParseRange(ref))
        return r;
    const std::optional<AreaToken> a = AreaAt(ref, 0);
    if (!a || a->hasSheet || a->end != ref.size() || (a->kind != AreaToken::Cols && a->kind != AreaToken::Rows))
        return std::nullopt;
    return a->range();
}

// What a name that names nothing any more holds: "#REF!" alone or after a sheet's name
// ("Sheet1!#REF!", "'My sheet'!#REF!"), in any letter case. Gives that sheet's name (empty for
// none); nothing for any other text.
std::optional<std::string> LostNameSheet(const std::string& text)
{
    constexpr std::string_view kRef = "#REF!";
    if (text.size() < kRef.size() ||
        QString::fromStdString(text.substr(text.size() - kRef.size())).compare(QLatin1String("#REF!"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const std::string before = text.substr(0, text.size() - kRef.size());
    if (before.empty())
        return std::string();
    if (before.back() != '!')
        return std::nullopt;
    const std::string sheet = before.substr(0, before.size() - 1);
    const bool quoted = sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'';
    if (!quoted && (sheet.empty() || sheet.find_first_of(" ()+-*/&,;=<>^\"%~:'!") != std::string::npos))
        return std::nullopt;
    return SplitSheetRef(before + "A1").first;
}

// The first XML error of `xml`, or nothing when it is well-formed.
std::string XmlError(const QByteArray& xml)
{
    QXmlStreamReader x(xml);
    while (!x.atEnd())
        x.readNext();
    return x.hasError() ? x.errorString().toStdString() : std::string();
}

struct SheetEntry {
    std::string name, part;
};

// Every sheet's name made valid and distinct (letter case ignored, as the writer compares them):
// the valid names first come keep theirs; an invalid one becomes "Sheet" and its position, and a
// name already taken gets " (2)", " (3)", ... shortened to fit. Each change is noted.
std::vector<std::string> DistinctSheetNames(const std::vector<SheetEntry>& entries, std::vector<std::string>& notes)
{
    std::set<QString> taken;
    std::map<QString, int> next;
    auto key = [](const std::string& n) { return QString::fromStdString(n).toCaseFolded(); };
    std::vector<std::string> names(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (ValidSheetName(entries[i].name) && taken.insert(key(entries[i].name)).second)
            names[i] = entries[i].name;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!names[i].empty())
            continue;
        const std::string base = ValidSheetName(entries[i].name) ? entries[i].name : "Sheet" + std::to_string(i + 1);
        std::string name = base;
        // Numbering goes on from the last number this name was given, so many sheets of one name
        // cost no more than they are.
        int& k = next.try_emplace(key(base), 2).first->second;
        for (; !taken.insert(key(name)).second; ++k) {
            const std::string suffix = " (" + std::to_string(k) + ")";
            // Cut whole characters only, so the name stays valid text.
            QString head = QString::fromStdString(base);
            while (!head.isEmpty() && head.toStdString().size() + suffix.size() > 31)
                head.chop(1);
            name = head.toStdString() + suffix;
        }
        names[i] = name;
        notes.push_back("Sheet \"" + entries[i].name + "\" is named \"" + name + "\": " +
                        (ValidSheetName(entries[i].name) ? "another sheet has that name." : "that name is not valid for a sheet."));
    }
    return names;
}

} // namespace

Status LoadXlsx(Worksheet& ws, const fs::path& path, std::string* notice)
{
    std::vector<Worksheet> book;
    if (Status s = LoadXlsxBook(book, path, notice); !s)
        return s;
    Worksheet out = std::move(book.front());
    out.TableName = ws.TableName;
    ws = std::move(out);
    return Status::Ok();
}

Status LoadXlsxBook(std::vector<Worksheet>& sheets, const fs::path& path, std::string* notice)
{
    const Status notBook = Status::Error("Cannot read " + path.string() + ": it is not a workbook");
    QByteArray bookXml, relsXml, stringsXml, stylesXml;
    // The parts that index and serve every sheet: one that is there but damaged refuses the whole
    // workbook, since what could be read of it would open some sheets, texts or formats and drop
    // the rest without a word.
    std::vector<std::string> members;
    ListZipMembers(path, members);
    for (const auto& part : {std::pair{"xl/workbook.xml", &bookXml}, std::pair{"xl/_rels/workbook.xml.rels", &relsXml},
                             std::pair{"xl/sharedStrings.xml", &stringsXml}, std::pair{"xl/styles.xml", &stylesXml}}) {
        const char* const inner = part.first;
        QByteArray* const xml = part.second;
        const bool present = std::any_of(members.begin(), members.end(), [&](const std::string& m) {
            return QString::fromStdString(m).compare(QLatin1String(inner), Qt::CaseInsensitive) == 0;
        });
        if (!present)
            continue;
        if (const Status s = ReadPart(path, inner, *xml, true); !s)
            return s;
        if (const std::string e = XmlError(*xml); !e.empty())
            return Status::Error("Cannot read " + path.string() + ": its part " + inner + " is damaged (" + e + ")");
    }
    std::vector<bool> rich;
    const std::vector<std::string> strings = ReadSharedStrings(stringsXml, rich);
    const Styles styles = ReadStyles(stylesXml);

    // The sheets in tab order and the parts that hold them.
    std::map<QString, QString> targets;
    for (QXmlStreamReader x(relsXml); !x.atEnd();) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"Relationship")
            targets[x.attributes().value(QLatin1String("Id")).toString()] = x.attributes().value(QLatin1String("Target")).toString();
    }
    using Entry = SheetEntry;
    struct Defined {
        std::string name, text;
        int local = -1;
        bool hidden = false;
    };
    std::vector<Entry> entries;
    std::vector<int> states; // each sheet's SheetTabState
    std::vector<Defined> defined;
    bool date1904 = false;
    for (QXmlStreamReader x(bookXml); !x.atEnd();) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        auto on = [&](const char* attr) {
            const QStringView v = a.value(QLatin1String(attr));
            return v == u"1" || v == u"true";
        };
        if (x.name() == u"sheet") {
            QString target = targets[a.value(QLatin1String("r:id")).toString()];
            if (target.startsWith('/'))
                target = target.mid(1);
            else if (!target.isEmpty())
                target = "xl/" + target;
            entries.push_back({S(a.value(QLatin1String("name"))), target.toStdString()});
            const QStringView state = a.value(QLatin1String("state"));
            states.push_back(state == u"hidden" ? kSheetHidden : state == u"veryHidden" ? kSheetVeryHidden : kSheetShown);
        } else if (x.name() == u"workbookPr") {
            date1904 = on("date1904");
        } else if (x.name() == u"definedName") {
            Defined d;
            d.name = S(a.value(QLatin1String("name")));
            if (a.hasAttribute(QLatin1String("localSheetId")))
                d.local = static_cast<int>(WholeNumber(a.value(QLatin1String("localSheetId")), 0, 4096).value_or(-2));
            d.hidden = on("hidden");
            d.text = x.readElementText().toStdString();
            defined.push_back(std::move(d));
        }
    }
    // What the workbook holds beyond its sheets, shared by them: the links to other workbooks
    // (kept) and what saving leaves out.
    auto bookParts = std::make_shared<Worksheet::BookParts>();
    ReadBookParts(path, bookXml, ReadRelations(path, "xl/workbook.xml"), *bookParts);
    bookParts->file = path.string();
    if (entries.empty())
        entries.push_back({"Sheet1", "xl/worksheets/sheet1.xml"}); // a workbook without its index part

    std::vector<std::string> notes, lacking, foreign, constants;
    const std::vector<std::string> names = DistinctSheetNames(entries, notes);
    std::vector<Worksheet> out;
    for (const Entry& e : entries) {
        QByteArray sheetXml;
        if (e.part.empty() || !ReadPart(path, e.part.c_str(), sheetXml, true))
            return out.empty() ? notBook : Status::Error("Cannot read " + path.string() + ": sheet \"" + e.name + "\" is missing");
        Worksheet ws;
        ws.Name = names[out.size()];
        // The sheet's default font first: its column widths are counted in its digits.
        QByteArray setupXml;
        ReadPart(path, SetupPartName(static_cast<int>(out.size()) + 1).c_str(), setupXml, false);
        ReadSheetSetup(setupXml, ws);
        int cut = 0;
        SheetExtras extras;
        if (Status s = ReadSheetXml(sheetXml, strings, rich, styles, ws, path, cut, extras); !s)
            return s;
        if (!ws.Filter)
            extras.tableTaken = ReadTableFilter(path, e.part, sheetXml, ws);
        extras.keep(path, e.part, ws);
        if (const std::string beyond = extras.beyondNotice(ws.Name); !beyond.empty())
            notes.push_back(beyond);
        ws.TabState = states.empty() ? kSheetShown : states[out.size()];
        ws.FileParts = bookParts;
        // A workbook counting its days from 1904 keeps its count.
        ws.Dates1904 = date1904;
        QByteArray heldXml;
        ReadPart(path, HeldPartName(static_cast<int>(out.size()) + 1).c_str(), heldXml, false);
        ReadHeldXml(heldXml, ws);
        if (cut > 0)
            notes.push_back("Sheet \"" + ws.Name + "\": " + Format(double(cut), "#,##0", FormatLocale::EnglishUS()) +
                            (cut == 1 ? " text was" : " texts were") + " longer than " +
                            Format(double(kMaxCellText), "#,##0", FormatLocale::EnglishUS()) +
                            " characters, the most a cell holds, and " + (cut == 1 ? "was" : "were") + " cut to that length.");
        // The writer keeps no more breaks than this; those beyond are left out now, and said so,
        // rather than lost on the next save.
        for (auto [breaks, what] : {std::pair{&ws.RowBreaks, "row"}, std::pair{&ws.ColBreaks, "column"}})
            if (breaks->size() > kMaxPageBreaks) {
                notes.push_back("Sheet \"" + ws.Name + "\" holds " + Format(double(breaks->size()), "#,##0", FormatLocale::EnglishUS()) +
                                " " + what + " page breaks; a sheet keeps at most " +
                                Format(kMaxPageBreaks, "#,##0", FormatLocale::EnglishUS()) + ", so the breaks from " + what + " " +
                                (breaks == &ws.RowBreaks ? std::to_string((*breaks)[kMaxPageBreaks]) : ColumnName((*breaks)[kMaxPageBreaks])) +
                                " on were left out.");
                breaks->resize(kMaxPageBreaks);
            }
        // Our own part of the view options overrides what the sheet part says of them; the
        // options are only a view of the cells, so a damaged part leaves them as they were read.
        QByteArray viewXml;
        ReadPart(path, ViewPartName(static_cast<int>(out.size()) + 1).c_str(), viewXml, false);
        for (QXmlStreamReader v(viewXml); !v.atEnd();)
            if (v.readNext() == QXmlStreamReader::StartElement && v.name() == u"sheetView")
                ReadViewFlags(v.attributes(), ws.ViewOptions);
        QByteArray objectsXml;
        const std::string objectsPart = ObjectsPartName(static_cast<int>(out.size()) + 1);
        ReadPart(path, objectsPart.c_str(), objectsXml, false);
        if (!objectsXml.isEmpty())
            if (const Status s = ReadDrawingXml(objectsXml.toStdString(), ws.Objects); !s)
                return Status::Error("Cannot read " + path.string() + ": its part " + objectsPart + ": " + s.message());
        ReadSheetSetup(setupXml, ws); // the first frozen lines, now the panes are read
        out.push_back(std::move(ws));
    }
    // Defined names: the print area and titles of a sheet, and every other name, each the
    // workbook's (no sheet given) or a sheet's own (the sheet's place given): a name of a range of
    // one of the sheets, a name that names nothing ("#REF!", "Sheet1!#REF!", in any letter case),
    // and any other (a union, a constant, a formula) as the formula it stands for. They name a
    // sheet as the file does, before any name was changed.
    auto sheetAt = [&](const std::string& name) {
        for (size_t i = 0; i < out.size(); ++i)
            if (QString::fromStdString(entries[i].name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    };
    for (const Defined& d : defined) {
        const auto [sheetName, ref] = SplitSheetRef(d.text);
        const int on = sheetAt(sheetName);
        if (d.name != "_xlnm.Print_Area" && d.name != "_xlnm.Print_Titles") {
            if (d.local < -1 || d.local >= static_cast<int>(out.size()))
                continue; // a name of a sheet the workbook does not have
            const std::string text = CommaUnions(d.text);
            const std::optional<AreaToken> t = AreaAt(text, 0);
            // A reference without "$" counts from the cell using the name: such a name is kept as
            // the formula it is.
            const int rangeOn = t && t->hasSheet && t->end == text.size() && !RelativeFormula(text) ? sheetAt(t->sheet) : -1;
            const bool book = d.local < 0;
            bool kept = false;
            if (rangeOn >= 0) {
                Worksheet& keeper = out[static_cast<size_t>(book ? rangeOn : d.local)];
                kept = keeper.DefineName(d.name, t->range(), book, book ? std::string() : out[static_cast<size_t>(rangeOn)].Name);
            } else if (const std::optional<std::string> lostOn = LostNameSheet(text)) {
                // A lost name is kept by its own sheet, the sheet it named, or the first.
                kept = out[static_cast<size_t>(!book ? d.local : std::max(sheetAt(*lostOn), 0))].DefineLostName(d.name, book);
            }
            // Any other, and a name the formulas here cannot use, is kept as the formula it is.
            if (!kept)
                kept = out[static_cast<size_t>(std::max(d.local, 0))].DefineFormulaName(d.name, text, book);
            if (kept && d.hidden) {
                // The sheet that kept it, as defined above.
                const int keeper = !book ? d.local : rangeOn >= 0 ? rangeOn : 0;
                for (Worksheet& ws : out)
                    if (&ws == &out[static_cast<size_t>(keeper)] || book)
                        if (ws.SetNameHidden(d.name, book, true))
                            break;
            }
            continue;
        }
        const int at = d.local >= 0 ? d.local : on;
        if (at < 0 || at >= static_cast<int>(out.size()))
            continue;
        Worksheet& ws = out[static_cast<size_t>(at)];
        if (d.name == "_xlnm.Print_Area") {
            if (const auto r = FileRange(ref))
                ws.PrintArea = *r;
        } else if (d.name == "_xlnm.Print_Titles") {
            // Columns, rows, or both separated by a comma.
            std::string rest = d.text;
            for (size_t start = 0; start <= rest.size();) {
                const size_t comma = rest.find(',', start);
                const std::string piece = SplitSheetRef(rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start)).second;
                if (const auto rows = WholeLines(piece, true))
                    ws.PrintTitleRows = rows;
                else if (const auto cols = WholeLines(piece, false))
                    ws.PrintTitleCols = cols;
                if (comma == std::string::npos)
                    break;
                start = comma + 1;
            }
        }
    }
    {
        // Every formula computed once over the workbook as read, its sheets linked: a value held
        // with a formula not computed here stands for the cells it names as they are now.
        Workbook book;
        for (Worksheet& ws : out)
            book.Insert(ws);
        for (const Worksheet& ws : out)
            FormulaNotes(ws, lacking, foreign, constants);
        book.Changed(); // nothing computed over the linked sheets outlives their link
    }
    for (Worksheet& ws : out) {
        ws.Tag = kFileXlsx;
        ws.Modified = false;
    }
    if (const std::string n = FormulasNotComputed(lacking, foreign, constants); !n.empty())
        notes.push_back(n);
    sheets = std::move(out);
    if (notice) {
        notice->clear();
        for (const std::string& n : notes)
            *notice += (notice->empty() ? "" : "\n") + n;
    }
    return Status::Ok();
}

// ---------------------------------------------------------------------------------------------
// Page set-up, default font and the first frozen lines

namespace {

// A margin in inches as the file gives it; `fallback` when it is missing or out of reason.
double Margin(QStringView text, double fallback)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) && v >= 0 && v <= 20 ? v : fallback;
}

void ReadPageElement(QStringView name, const QXmlStreamAttributes& a, Worksheet::PageSetup& p)
{
    if (name == u"pageMargins") {
        p.left = Margin(a.value(QLatin1String("left")), p.left);
        p.right = Margin(a.value(QLatin1String("right")), p.right);
        p.top = Margin(a.value(QLatin1String("top")), p.top);
        p.bottom = Margin(a.value(QLatin1String("bottom")), p.bottom);
    } else if (name == u"pageSetup") {
        p.landscape = a.value(QLatin1String("orientation")) == u"landscape";
        p.paper = static_cast<int>(WholeNumber(a.value(QLatin1String("paperSize")), 0, 255).value_or(0));
    }
}

void ReadSheetSetup(const QByteArray& setupXml, Worksheet& ws)
{
    for (QXmlStreamReader x(setupXml); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"sheetSetup")
            continue;
        const auto a = x.attributes();
        if (a.hasAttribute(QLatin1String("fontName"))) {
            ws.DefaultFont.name = S(a.value(QLatin1String("fontName")));
            ws.DefaultFont.size = static_cast<int>(WholeNumber(a.value(QLatin1String("fontSize")), 0, 409 * 20).value_or(0));
            ws.DefaultFont.bold = a.value(QLatin1String("fontBold")) == u"1";
            ws.DefaultFont.italic = a.value(QLatin1String("fontItalic")) == u"1";
        }
        if (ws.FrozenRows > 0 || ws.FrozenCols > 0) {
            ws.FirstFrozenRow = static_cast<int>(WholeNumber(a.value(QLatin1String("firstFrozenRow")), 1, kMaxRows).value_or(1));
            ws.FirstFrozenCol = static_cast<int>(WholeNumber(a.value(QLatin1String("firstFrozenCol")), 1, kMaxCols).value_or(1));
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Line sizes, hidden lines and protection

namespace {

double ColWidthPixels(double chars, int digit)
{
    return std::floor((std::floor(256 * chars) + std::floor(128.0 / digit)) * digit / 256);
}

// A size read from a file as a whole number of pixels in [lo, hi]: clamped before it is made an
// int, so a huge size is the largest.
int ClampedPixels(double px, int lo, int hi)
{
    return static_cast<int>(std::lround(std::clamp(px, static_cast<double>(lo), static_cast<double>(hi))));
}

void ReadAutoFilter(const QByteArray& sheetXml, Worksheet& ws)
{
    ws.Filter.reset();
    ws.FilteredRows.clear();
    // The element as it stands, its prefix (if the part gives one) taken off its tags.
    const std::string xml = sheetXml.toStdString();
    size_t at = 0;
    std::string prefix;
    for (at = xml.find("autoFilter"); at != std::string::npos; at = xml.find("autoFilter", at + 1)) {
        size_t open = at;
        while (open > 0 && xml[open - 1] != '<' && xml[open - 1] != '/' && xml[open - 1] != ' ')
            --open;
        const char next = at + 10 < xml.size() ? xml[at + 10] : '\0';
        if (open > 0 && xml[open - 1] == '<' && (next == ' ' || next == '>' || next == '/')) {
            prefix = xml.substr(open, at - open);
            at = open - 1;
            break;
        }
    }
    if (at == std::string::npos)
        return;
    const size_t tagEnd = xml.find('>', at);
    if (tagEnd == std::string::npos)
        return;
    size_t end = tagEnd + 1;
    if (xml[tagEnd - 1] != '/') {
        const std::string close = "</" + prefix + "autoFilter>";
        const size_t c = xml.find(close, tagEnd);
        if (c == std::string::npos)
            return;
        end = c + close.size();
    }
    std::string element = xml.substr(at, end - at);
    if (!prefix.empty())
        for (const std::string& from : {"<" + prefix, "</" + prefix})
            for (size_t k = element.find(from); k != std::string::npos; k = element.find(from, k + 1))
                element.replace(k, from.size(), from.substr(0, from.size() - prefix.size()));
    const size_t ref = element.find(" ref=\"");
    const size_t refEnd = ref == std::string::npos ? ref : element.find('"', ref + 6);
    const std::optional<Range> range = refEnd == std::string::npos ? std::nullopt : ParseRange(element.substr(ref + 6, refEnd - ref - 6));
    if (!range)
        return;
    ws.Filter = Worksheet::AutoFilter{*range, element, {}};
    // The hidden rows under its heading row are the ones it hides: a file marks them hidden as it
    // marks a row hidden by hand, and other programs read them so, with criteria or without.
    for (int row : ws.HiddenRows)
        if (row > range->r1 && row <= range->r2)
            ws.FilteredRows.push_back(row);
}

std::string ReadTableFilter(const fs::path& path, const std::string& part, const QByteArray& sheetXml, Worksheet& ws)
{
    // The sheet's tables in the order its part lists them; the first with an autofilter gives it.
    const std::map<std::string, Relation> relations = ReadRelations(path, part);
    // A sheet relating to no table lists none: its part is not read again for them.
    if (std::none_of(relations.begin(), relations.end(), [](const auto& r) { return r.second.kind == "table"; }))
        return {};
    for (QXmlStreamReader x(sheetXml); !x.atEnd();) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"tablePart")
            continue;
        const auto it = relations.find(S(x.attributes().value(QLatin1String("http://schemas.openxmlformats.org/officeDocument/2006/relationships"),
                                                               QLatin1String("id"))));
        if (it == relations.end() || it->second.kind != "table" || it->second.external)
            continue;
        QByteArray tableXml;
        ReadPart(path, it->second.target.c_str(), tableXml, false);
        // A table part written with a prefix on its elements is left alone: written back, its
        // autofilter would stand in no namespace of its own.
        if (!tableXml.contains("<table ") || !tableXml.contains("<autoFilter"))
            continue;
        ReadAutoFilter(tableXml, ws);
        if (!ws.Filter)
            continue;
        ws.Filter->table = tableXml.toStdString();
        return it->second.target;
    }
    return {};
}

void SheetLines::element(QStringView n, const QXmlStreamAttributes& a, Worksheet& ws)
{
    // The defaults come first in the part; a line at the default keeps no size of its own (see
    // keep). Hidden lines are gathered and kept in one go, however many there are.
    // A size that is no number, or negative, is none; an endless one is the largest.
    auto number = [](QStringView text, double& v) {
        bool ok = false;
        v = text.toDouble(&ok);
        return ok && !std::isnan(v) && v >= 0;
    };
    double v = 0;
    if (n == u"sheetFormatPr") {
        if (number(a.value(QLatin1String("defaultRowHeight")), v) && v > 0)
            ws.DefaultRowHeight = ClampedPixels(v / kPointsPerPixel, 1, kMaxRowHeight);
        if (number(a.value(QLatin1String("defaultColWidth")), v) && v > 0)
            ws.DefaultColWidth = ClampedPixels(ColWidthPixels(v, DigitWidth(ws)), 1, kMaxColWidth);
    } else if (n == u"row") {
        const auto r = WholeNumber(a.value(QLatin1String("r")), 1, kMaxRows);
        if (!r)
            return;
        const int row = static_cast<int>(*r);
        const bool custom = a.value(QLatin1String("customHeight")) == u"1" || a.value(QLatin1String("customHeight")) == u"true";
        // A height of 0 is a hidden row.
        const bool zero = number(a.value(QLatin1String("ht")), v) && v * 4 < kPointsPerPixel;
        if (custom && !zero && number(a.value(QLatin1String("ht")), v))
            heights[row] = ClampedPixels(v / kPointsPerPixel, 1, kMaxRowHeight);
        if (a.value(QLatin1String("hidden")) == u"1" || a.value(QLatin1String("hidden")) == u"true" || zero)
            hiddenRows.push_back(row);
    } else if (n == u"sheetProtection") {
        const QStringView on = a.value(QLatin1String("sheet"));
        ws.Protected = on == u"1" || on == u"true";
    } else if (n == u"col") {
        const auto lo = WholeNumber(a.value(QLatin1String("min")), 1, kMaxCols);
        const auto hi = WholeNumber(a.value(QLatin1String("max")), 1, 16384);
        if (!lo || !hi)
            return;
        const bool zero = number(a.value(QLatin1String("width")), v) && ColWidthPixels(v, DigitWidth(ws)) <= 0;
        const bool sized = !zero && number(a.value(QLatin1String("width")), v);
        const bool hidden = a.value(QLatin1String("hidden")) == u"1" || a.value(QLatin1String("hidden")) == u"true" || zero;
        for (int c = static_cast<int>(*lo); c <= std::min<long long>(*hi, kMaxCols); ++c) {
            if (sized)
                widths[c] = ClampedPixels(ColWidthPixels(v, DigitWidth(ws)), 1, kMaxColWidth);
            if (hidden)
                hiddenCols.push_back(c);
        }
    }
}

void SheetLines::keep(Worksheet& ws)
{
    std::erase_if(heights, [&](const auto& line) { return line.second == ws.DefaultRowHeight; });
    std::erase_if(widths, [&](const auto& line) { return line.second == ws.DefaultColWidth; });
    ws.RowHeights = std::move(heights);
    ws.ColWidths = std::move(widths);
    for (std::vector<int>* lines : {&hiddenRows, &hiddenCols}) {
        std::sort(lines->begin(), lines->end());
        lines->erase(std::unique(lines->begin(), lines->end()), lines->end());
    }
    ws.HiddenRows = std::move(hiddenRows);
    ws.HiddenCols = std::move(hiddenCols);
}

} // namespace

} // namespace kel::sheet
