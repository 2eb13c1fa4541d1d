/*
 * Saves one worksheet as a workbook package or as comma-separated text, and loads it back. Saving
 * follows the type code it is given, loading the path's extension. A workbook is written under a
 * temporary name beside the target, gets the drawing objects as an extra part once the library has
 * closed it, and is then renamed over the target. Loading reads the shared texts and styles before
 * the cells, since cells name both by index. Both loaders fill a fresh Worksheet and move it into
 * the caller's only at the end, so a load that returns an error leaves the caller's sheet as it
 * was.
 */
#include "sheet/sheetfile.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "base/format.h"
#include "base/recordfile.h"
#include "platform/zip.h"

namespace kel::sheet {

namespace fs = std::filesystem;

namespace {

// CellFormat keeps font sizes as whole twentieths of a point: 210 is written as 10.5 points.
// ReadStyles goes the other way, 10.5 * 20 + 0.5 = 210.5, cut to 210.
constexpr double kPointsPerTwentieth = 1.0 / 20.0;

// The workbook format's built-in number formats that the reader may meet.
const std::map<int, std::string>& BuiltInFormats()
{
    // Built once, on first use. ReadStyles works on a copy, so a format that the file defines
    // under the same id replaces the one here. An id found in neither leaves the cell's number
    // format at its default.
    static const std::map<int, std::string> formats = {
        {0, ""},          {1, "0"},          {2, "0.00"},      {3, "#,##0"},         {4, "#,##0.00"},
        {5, "$#,##0"},    {6, "$#,##0"},     {7, "$#,##0.00"}, {8, "$#,##0.00"},     {9, "0%"},
        {10, "0.00%"},    {11, "0.00E+00"},  {37, "#,##0"},    {38, "#,##0"},        {39, "#,##0.00"},
        {40, "#,##0.00"}, {48, "##0.0E+0"},  {49, "@"},
    };
    return formats;
}

// Copies the text out as UTF-8, so the result does not depend on the reader's attributes staying
// alive.
std::string S(const QStringView v) { return v.toString().toStdString(); }

} // namespace

// SaveXlsx and LoadXlsx both take the name from here; with a different name, the objects in files
// already saved would no longer be found.
std::string ObjectsPartName(int sheet) { return "kelvane/objects" + std::to_string(sheet) + ".xml"; }

// Only CSV loses the objects: SaveXlsx stores them in a part of their own, so any other type gives
// an empty message.
std::string ObjectsNotKept(const Worksheet& ws, int type)
{
    if (type != kFileCsv || ws.Objects.Empty())
        return {};
    return "A CSV file keeps only the cells' values; these drawing objects are not saved in it: " +
           ObjectNames(ws.Objects) + ".";
}

// The extension is compared in lower case, so ".CSV" counts as CSV; a path without an extension is
// a workbook. The lambda takes unsigned char because tolower is undefined for negative values.
FileType FileTypeOf(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".csv" ? kFileCsv : kFileXlsx;
}

// ---------------------------------------------------------------------------------------------
// Writing the workbook format

Status SaveXlsx(const Worksheet& ws, const fs::path& path)
{
    // "book.xlsx" is first written as "book.xlsx.part" in the same directory, so that the rename
    // at the end need not cross file systems. A file left there under that name is removed first.
    const fs::path part = path.string() + ".part";
    std::error_code ec;
    fs::remove(part, ec);
    lxw_workbook_options options{};
    // options.tmpdir only points into this string, so it needs a name and must not be a temporary.
    // The cast is there because the library's field is a plain char*.
    const std::string tmp = fs::temp_directory_path(ec).string();
    options.tmpdir = const_cast<char*>(tmp.c_str());
    lxw_workbook* wb = workbook_new_opt(part.string().c_str(), &options);
    if (!wb)
        return Status::Error("Cannot write " + path.string());
    lxw_worksheet* sheet = workbook_add_worksheet(wb, nullptr);
    // The formats made so far, searched in order, so that cells with equal formats share one
    // format in the file. The workbook owns the lxw_format objects and workbook_close frees them.
    std::vector<std::pair<CellFormat, lxw_format*>> formats;
    auto formatOf = [&](const CellFormat& f) -> lxw_format* {
        // With a null format the library writes the cell in the workbook's default style.
        if (f.plain())
            return nullptr;
        for (auto& [k, v] : formats)
            if (k == f)
                return v;
        lxw_format* x = workbook_add_format(wb);
        if (!f.numberFormat.empty())
            format_set_num_format(x, f.numberFormat.c_str());
        if (f.bold)
            format_set_bold(x);
        if (f.italic)
            format_set_italic(x);
        if (f.underline)
            format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (!f.fontName.empty())
            format_set_font_name(x, f.fontName.c_str());
        // A size of 0 means that the cell has none of its own, so the library's default stays.
        if (f.fontSize > 0)
            format_set_font_size(x, f.fontSize * kPointsPerTwentieth);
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
        // ReadStyles meets this one again as "centerContinuous".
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
    const int rows = ws.UsedRows(), cols = ws.UsedCols();
    // The first failed write ends both loops through their conditions instead of returning,
    // because the workbook must still be closed below.
    for (int r = 1; r <= rows && err == LXW_NO_ERROR; ++r)
        for (int c = 1; c <= cols && err == LXW_NO_ERROR; ++c) {
            const CellFormat& f = ws.Format(r, c);
            lxw_format* x = formatOf(f);
            // The worksheet counts rows and columns from 1, the library from 0: cell (1, 1) is
            // written at (0, 0).
            const auto row = static_cast<lxw_row_t>(r - 1);
            const auto col = static_cast<lxw_col_t>(c - 1);
            // Formulas are tested first, since ValueAt gives a formula's result and the branches
            // below would write that result as a plain constant.
            if (ws.HasFormula(r, c)) {
                const Value v = ws.ValueAt(r, c);
                // The result goes in beside the formula, so that a program which does not
                // recalculate still has a number to show. A result that is no number is stored as
                // 0.
                err = worksheet_write_formula_num(sheet, row, col, ws.Formula(r, c).c_str(), x,
                                                  v.kind == Value::Number ? v.number : 0);
                continue;
            }
            // An error value is stored as a string, like a text. An empty cell is written only
            // when it has a format, which would otherwise be lost; an empty plain cell takes no
            // room in the file.
            const Value v = ws.ValueAt(r, c);
            if (v.kind == Value::Number)
                err = worksheet_write_number(sheet, row, col, v.number, x);
            else if (v.kind == Value::Text || v.kind == Value::Error)
                err = worksheet_write_string(sheet, row, col, ws.Entry(r, c).c_str(), x);
            else if (x)
                err = worksheet_write_blank(sheet, row, col, x);
        }
    // The library wants the first cell that scrolls, counted from 0, which equals the number of
    // frozen rows and columns: two frozen rows give row 2, the third. A negative count is raised
    // to 0 because the cast to an unsigned type would make it huge.
    if (ws.FrozenRows > 0 || ws.FrozenCols > 0)
        worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(std::max(0, ws.FrozenRows)),
                               static_cast<lxw_col_t>(std::max(0, ws.FrozenCols)));
    // Closing is what writes the package and frees the workbook, so it happens after a failed
    // write too. The workbook, its sheet and its formats must not be used after this. When both a
    // write and the closing fail, the message tells of the write.
    const lxw_error closed = workbook_close(wb);
    if (err != LXW_NO_ERROR || closed != LXW_NO_ERROR) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string() + ": " +
                             lxw_strerror(err != LXW_NO_ERROR ? err : closed));
    }
    // The part can be added only now that the package is complete on disk, and it is added before
    // the rename so that the target is not replaced by a workbook lacking its objects.
    if (!ws.Objects.Empty()) {
        const std::string xml = DrawingXml(ws.Objects);
        const Status s = AddPackagePart(part, ObjectsPartName(1),
                                        {reinterpret_cast<const uint8_t*>(xml.data()), xml.size()});
        if (!s) {
            fs::remove(part, ec);
            return Status::Error("Cannot write " + path.string() + ": " + s.message());
        }
    }
    // Up to here the target has not been touched; each failure above removes the temporary file
    // and returns.
    fs::rename(part, path, ec);
    if (ec) {
        fs::remove(part, ec);
        return Status::Error("Cannot write " + path.string());
    }
    return Status::Ok();
}

// ---------------------------------------------------------------------------------------------
// Reading the workbook format

namespace {

// Filled by ReadStyles in the order of the file. Each xf takes a place even when it says nothing
// worth keeping, because the cells' "s" attributes count them.
struct Styles {
    std::vector<CellFormat> xfs; // by style index
};

// A part that is not required and cannot be read comes back empty with an Ok status, so callers
// look at the bytes and not at the status. A required one passes its error on.
Status ReadPart(const fs::path& path, const char* inner, QByteArray& out, bool required)
{
    std::vector<uint8_t> bytes;
    const Status s = ReadPackagePart(path, inner, bytes);
    if (!s) {
        out.clear();
        return required ? s : Status::Ok();
    }
    out = QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return Status::Ok();
}

// A text may be split into runs, each with its own t element, and they are joined: "Hel" and "lo"
// give "Hello". An entry without text is still pushed, since cells refer to the entries by
// position. Empty input gives an empty list.
std::vector<std::string> ReadSharedStrings(const QByteArray& xml)
{
    std::vector<std::string> out;
    QXmlStreamReader x(xml);
    std::string current;
    bool inSi = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si") {
            inSi = true;
            current.clear();
        } else if (x.isStartElement() && x.name() == u"t" && inSi) {
            current += x.readElementText().toStdString();
        } else if (x.isStartElement() && (x.name() == u"rPh")) {
            x.skipCurrentElement(); // phonetic hints are no part of the text
        } else if (x.isEndElement() && x.name() == u"si") {
            out.push_back(current);
            inSi = false;
        }
    }
    return out;
}

// One pass is enough because a styles part puts its number formats and fonts before the cellXfs
// that refer to them. `where` keeps out elements of the same names elsewhere in the part, such as
// the xf entries of cellStyleXfs and the font entries of dxfs.
Styles ReadStyles(const QByteArray& xml)
{
    struct Font {
        std::string name;
        int size = 0;
        bool bold = false, italic = false, underline = false;
    };
    std::map<int, std::string> numFmts = BuiltInFormats();
    std::vector<Font> fonts;
    Styles st;
    QXmlStreamReader x(xml);
    enum { None, InFonts, InCellXfs } where = None;
    Font* font = nullptr;
    CellFormat* xf = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement()) {
            if (x.name() == u"fonts" || x.name() == u"cellXfs")
                where = None;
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
        } else if (n == u"cellXfs") {
            where = InCellXfs;
        } else if (where == InFonts && n == u"font") {
            // Growing the vector can move the fonts, so the pointer is taken anew after each
            // addition.
            fonts.emplace_back();
            font = &fonts.back();
        } else if (where == InFonts && font) {
            // These elements switch a property on by being there: <b/> is bold, and only val "0"
            // or "false" turns it off. For underline any val but "none" counts as on, a missing
            // one included.
            const bool off = a.hasAttribute(QLatin1String("val")) && (a.value(QLatin1String("val")) == u"0" || a.value(QLatin1String("val")) == u"false");
            if (n == u"b")
                font->bold = !off;
            else if (n == u"i")
                font->italic = !off;
            else if (n == u"u")
                font->underline = a.value(QLatin1String("val")) != u"none";
            else if (n == u"sz")
                font->size = static_cast<int>(a.value(QLatin1String("val")).toDouble() * 20 + 0.5);
            else if (n == u"name")
                font->name = S(a.value(QLatin1String("val")));
        } else if (where == InCellXfs && n == u"xf") {
            // Added before anything is looked up, so that an unknown format or font id cannot
            // shift the later style indexes. The text format "@" is kept as no number format.
            st.xfs.emplace_back();
            xf = &st.xfs.back();
            const int fmtId = a.value(QLatin1String("numFmtId")).toInt();
            if (auto it = numFmts.find(fmtId); it != numFmts.end())
                xf->numberFormat = it->second == "@" ? "" : it->second;
            const int fontId = a.value(QLatin1String("fontId")).toInt();
            // The first font is the workbook's default: a cell font only keeps what differs.
            if (fontId > 0 && fontId < static_cast<int>(fonts.size())) {
                // Bold, italic and underline are copied as they stand, while name and size are
                // taken only where they differ from the first font. With a first font of 11
                // points, a cell font of 11 points leaves fontSize alone and one of 12 points sets
                // it to 240.
                const Font& f = fonts[static_cast<size_t>(fontId)];
                const Font& d = fonts.front();
                xf->bold = f.bold;
                xf->italic = f.italic;
                xf->underline = f.underline;
                if (f.name != d.name)
                    xf->fontName = f.name;
                if (f.size != d.size)
                    xf->fontSize = f.size;
            }
        } else if (where == InCellXfs && n == u"alignment" && xf) {
            // The alignment element stands inside its xf, so it belongs to the one added last.
            // Kinds without a counterpart here, such as "justify", become general alignment.
            const QStringView h = a.value(QLatin1String("horizontal"));
            xf->hAlign = h == u"left" ? kAlignLeft : h == u"center" ? kAlignCenter : h == u"right" ? kAlignRight
                       : h == u"centerContinuous" ? kAlignAcross : kAlignGeneral;
        }
    }
    return st;
}

} // namespace

Status LoadXlsx(Worksheet& ws, const fs::path& path)
{
    // Only the first sheet's part is required. A workbook without texts or styles may lack the
    // other two, which then read as empty lists.
    QByteArray sheetXml, stringsXml, stylesXml;
    if (Status s = ReadPart(path, "xl/worksheets/sheet1.xml", sheetXml, true); !s)
        return Status::Error("Cannot read " + path.string() + ": it is not a workbook");
    ReadPart(path, "xl/sharedStrings.xml", stringsXml, false);
    ReadPart(path, "xl/styles.xml", stylesXml, false);
    const std::vector<std::string> strings = ReadSharedStrings(stringsXml);
    const Styles styles = ReadStyles(stylesXml);

    Worksheet out;
    QXmlStreamReader x(sheetXml);
    int row = 0, col = 0, style = 0;
    std::string type, value, formula;
    bool inCell = false, hasFormula = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto a = x.attributes();
            const QStringView n = x.name();
            // "frozen" and "frozenSplit" both count. A pane that is merely split is passed over,
            // because its xSplit and ySplit are distances and not numbers of columns and rows. A
            // missing attribute reads as 0.
            if (n == u"pane" && a.value(QLatin1String("state")).startsWith(u"frozen")) {
                out.FrozenCols = static_cast<int>(a.value(QLatin1String("xSplit")).toDouble());
                out.FrozenRows = static_cast<int>(a.value(QLatin1String("ySplit")).toDouble());
            } else if (n == u"c") {
                // A reference such as "B3" gives the row first and the column second: 3 and 2.
                const auto ref = ParseRef(S(a.value(QLatin1String("r"))));
                if (!ref)
                    return Status::Error("Cannot read " + path.string() + ": a cell has no valid reference");
                row = ref->first;
                col = ref->second;
                type = S(a.value(QLatin1String("t")));
                style = a.value(QLatin1String("s")).toInt();
                // These variables serve every cell in turn; without the reset, a cell with no v
                // element would take over the value of the cell before it.
                value.clear();
                formula.clear();
                hasFormula = false;
                inCell = true;
            } else if (inCell && n == u"f") {
                // An f element can be empty, as in the cells that follow the first one of a shared
                // formula. Such a cell is then loaded with its stored value.
                formula = x.readElementText().toStdString();
                hasFormula = !formula.empty();
            } else if (inCell && n == u"v") {
                value = x.readElementText().toStdString();
            } else if (inCell && n == u"t") {
                // Added on rather than assigned, since an inline text may come in several runs.
                value += x.readElementText().toStdString(); // inline string
            }
        } else if (x.isEndElement() && x.name() == u"c" && inCell) {
            // A cell is stored only at its end tag, when formula, value and type are all known. A
            // formula wins over the stored result, which is dropped.
            inCell = false;
            if (hasFormula) {
                out.SetFormula(row, col, formula);
            } else if (type == "s") {
                // For type "s" the value is an index into the shared strings; an index past their
                // end gives an empty text.
                const size_t i = static_cast<size_t>(std::stoul(value.empty() ? "0" : value));
                out.SetText(row, col, i < strings.size() ? strings[i] : std::string());
            } else if (type == "str" || type == "inlineStr" || type == "e") {
                out.SetText(row, col, value);
            } else if (type == "b") {
                out.SetNumber(row, col, value == "1" ? 1 : 0);
            } else if (!value.empty()) {
                // Cells without a type, or of type "n", hold a number. One that EntryNumber cannot
                // read is left without a value.
                if (const std::optional<double> v = EntryNumber(value))
                    out.SetNumber(row, col, *v);
            }
            // Done whether or not the cell had a value, so that blank formatted cells come back.
            // Style 0 is the workbook's default and is not applied.
            if (style > 0 && style < static_cast<int>(styles.xfs.size()))
                out.SetFormat(row, col, styles.xfs[static_cast<size_t>(style)]);
        }
    }
    // The reader also reports its end after malformed XML, so an error shows only here, after the
    // loop; the cells gathered in `out` are then discarded.
    if (x.hasError())
        return Status::Error("Cannot read " + path.string() + ": " + x.errorString().toStdString());
    // Workbooks that have no such part, as those from other programs, simply load without objects.
    // A part that is there but cannot be understood refuses the whole load.
    QByteArray objectsXml;
    ReadPart(path, ObjectsPartName(1).c_str(), objectsXml, false);
    if (!objectsXml.isEmpty())
        if (const Status s = ReadDrawingXml(objectsXml.toStdString(), out.Objects); !s)
            return Status::Error("Cannot read " + path.string() + ": " + s.message());
    // The name does not come from the file, so it is carried over before `ws` is overwritten.
    // Modified is cleared after the filling, whatever the calls above did to it.
    out.TableName = ws.TableName;
    out.Tag = kFileXlsx;
    out.Modified = false;
    ws = std::move(out);
    return Status::Ok();
}

// ---------------------------------------------------------------------------------------------
// Comma-separated text

std::string CsvText(const Worksheet& ws)
{
    std::string out;
    // The area that holds values; formats alone are no part of a CSV file.
    int rows = 0, cols = 0;
    for (int r = 1; r <= ws.UsedRows(); ++r)
        for (int c = 1; c <= ws.UsedCols(); ++c)
            if (ws.ValueAt(r, c).kind != Value::Empty) {
                rows = std::max(rows, r);
                cols = std::max(cols, c);
            }
    // Each line gets the same number of fields, empty ones included, so that columns stay aligned.
    // With x in B2 alone the lines are "," and ",x".
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1)
                out += ',';
            // Numbers keep their full value; texts are quoted when they must be.
            const Value v = ws.ValueAt(r, c);
            // A number skips its cell's display format, and the fixed US locale gives it a decimal
            // point, so that a decimal comma cannot be taken for a separator. Anything else is
            // written as the cell shows it.
            std::string t = v.kind == Value::Number ? Format(v.number, "General Number", FormatLocale::EnglishUS()) : ws.Text(r, c);
            if (t.find_first_of(",\"\r\n") != std::string::npos) {
                // Quotes inside are doubled: a,"b" becomes "a,""b""".
                std::string q = "\"";
                for (char ch : t) {
                    if (ch == '"')
                        q += '"';
                    q += ch;
                }
                t = q + "\"";
            }
            out += t;
        }
        // The last line ends with a break too. On reading, that leaves one empty field at the end,
        // which stores nothing.
        out += "\r\n";
    }
    return out;
}

void ReadCsvText(Worksheet& ws, const std::string& text)
{
    // The cell that the field being read will go to. Cells are set only for fields with text, so
    // an empty field, even a quoted one, leaves its cell alone.
    int r = 1, c = 1;
    std::string field;
    bool quoted = false, wasQuoted = false;
    auto put = [&] {
        if (!field.empty()) {
            // A quoted field is text as it stands; a bare one is read like a typed entry, except
            // that nothing in a file becomes a formula.
            if (wasQuoted || field[0] == '=')
                ws.SetText(r, c, field);
            else
                ws.SetEntry(r, c, field);
        }
        field.clear();
        wasQuoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes, two in a row stand for one and a single one ends the quoted stretch.
            // Commas and line breaks in between are ordinary characters of the field.
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else
                    quoted = false;
            } else
                field += ch;
            continue;
        }
        // Quotes may open anywhere in a field, and the characters after the closing one still
        // belong to it: "a"b is read as the text ab.
        if (ch == '"') {
            quoted = true;
            wasQuoted = true;
        } else if (ch == ',') {
            put();
            ++c;
        } else if (ch == '\n' || ch == '\r') {
            // LF, CR and CR LF each end a row; the LF of a pair is skipped, or it would add an
            // empty row.
            put();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++r;
            c = 1;
        } else
            field += ch;
    }
    // Stores the last field when the text does not end with a line break.
    put();
}

Status SaveCsv(const Worksheet& ws, const fs::path& path)
{
    if (Status s = WriteFileAtomic(path, CsvText(ws)); !s)
        return Status::Error("Cannot write " + path.string() + ": " + s.message());
    return Status::Ok();
}

// Reads the whole file before parsing it, and replaces `ws` only afterwards, keeping its
// TableName.
Status LoadCsv(Worksheet& ws, const fs::path& path)
{
    std::string text;
    if (Status s = ReadWholeFile(path, text); !s)
        return Status::Error("Cannot read " + path.string() + ": " + s.message());
    Worksheet out;
    ReadCsvText(out, text);
    out.TableName = ws.TableName;
    out.Tag = kFileCsv;
    out.Modified = false;
    ws = std::move(out);
    return Status::Ok();
}

// Any type code other than kFileCsv writes a workbook.
Status SaveSheetFile(const Worksheet& ws, const fs::path& path, int type)
{
    return type == kFileCsv ? SaveCsv(ws, path) : SaveXlsx(ws, path);
}

// The type comes from the extension, not from the contents, and is set even when loading then
// fails.
Status LoadSheetFile(Worksheet& ws, const fs::path& path, int& type)
{
    type = FileTypeOf(path);
    Status s = type == kFileCsv ? LoadCsv(ws, path) : LoadXlsx(ws, path);
    return s;
}

} // namespace kel::sheet
