#include "sheet/sheetfile.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/recordfile.h"
#include "base/text1252.h"
#include "sheet/numformat.h"
#include "sheet/typedentry.h"

namespace kel::sheet {

namespace fs = std::filesystem;
// ---------------------------------------------------------------------------------------------
// Comma-separated text
//
// A file's fields keep what they mean through an open and a save: a bare field is a number only
// when it is a plain figure (as the program writes numbers), TRUE or FALSE a logical value, and
// anything else the text it is, so labels ("3/2", "Mar 15"), dates, percentages, amounts and
// numbers with leading zeros come back as they were written. A cell that shows a date, a time or
// a percentage is written as it shows; other numbers in full.

namespace {

// A plain figure: an optional "-", digits (no leading zero before another digit), optional
// decimals and an optional exponent, of at most 15 significant digits, so that the number reads
// back as the same figure ("12", "-0.5", ".5", "1E+20"); nothing for anything else ("007", "+5",
// "1,000", "5.", " 12", "12345678901234567").
std::optional<double> PlainFigure(std::string_view t)
{
    size_t i = 0;
    if (i < t.size() && t[i] == '-')
        ++i;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
            ++i;
        return i - from;
    };
    const size_t intStart = i;
    const size_t ints = digits();
    if (ints > 1 && t[intStart] == '0')
        return std::nullopt;
    size_t fracs = 0, fracStart = i;
    if (i < t.size() && t[i] == '.') {
        ++i;
        fracStart = i;
        fracs = digits();
        if (fracs == 0)
            return std::nullopt;
    }
    if (ints + fracs == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    // The significant digits: leading zeros of the whole figure and trailing zeros of its
    // decimals do not count.
    std::string sig(t.substr(intStart, ints));
    sig += t.substr(fracStart, fracs);
    const size_t first = sig.find_first_not_of('0');
    const size_t last = fracs > 0 ? sig.find_last_not_of('0') : sig.size() - 1;
    if (first != std::string::npos && last - first + 1 > 15)
        return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool LogicalWord(std::string_view t)
{
    const QString q = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    return q.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || q.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::string CsvText(const Worksheet& ws)
{
    std::string out;
    // The area that holds values; formats alone are no part of a CSV file.
    // The used area is found once: each finding walks every cell.
    int rows = 0, cols = 0;
    const int usedRows = ws.UsedRows(), usedCols = ws.UsedCols();
    for (int r = 1; r <= usedRows; ++r)
        for (int c = 1; c <= usedCols; ++c)
            if (ws.ValueAt(r, c).kind != Value::Empty) {
                rows = std::max(rows, r);
                cols = std::max(cols, c);
            }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            if (c > 1)
                out += ',';
            const Value v = ws.ValueAt(r, c);
            std::string t;
            if (v.kind == Value::Number) {
                const std::string& code = ws.Format(r, c).numberFormat;
                if (IsDateFormat(code) || IsPercentFormat(code))
                    t = ws.Text(r, c);
                // A number no date shows (a negative one, one past the last day) shows marks: it
                // is written in full, as any other number.
                if (t.find_first_not_of('#') == std::string::npos)
                    t = Format(v.number, "General Number", FormatLocale::EnglishUS());
            } else {
                t = ws.Text(r, c);
            }
            // A text that a bare field would give as something else ("12", "TRUE") is quoted: a
            // quoted field reads as text.
            if (t.find_first_of(",\"\r\n") != std::string::npos ||
                (v.kind == Value::Text && !t.empty() && (PlainFigure(t) || LogicalWord(t)))) {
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
        out += "\r\n";
    }
    return out;
}

void ReadCsvText(Worksheet& ws, const std::string& text)
{
    int r = 1, c = 1;
    std::string field;
    bool quoted = false, wasQuoted = false;
    auto put = [&] {
        if (!field.empty()) {
            // A quoted field is text as it stands, and so is a bare one that is neither a plain
            // figure nor a logical value: nothing in a file becomes a formula or a date.
            if (const std::optional<double> v = wasQuoted ? std::nullopt : PlainFigure(field))
                ws.SetNumber(r, c, *v);
            else if (!wasQuoted && LogicalWord(field))
                ws.SetEntry(r, c, field);
            else
                ws.SetText(r, c, field);
        }
        field.clear();
        wasQuoted = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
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
        // A quotation mark opens a quoted field only where the field starts; within a bare field
        // it is part of it (5" tall).
        if (ch == '"' && field.empty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (ch == ',') {
            put();
            ++c;
        } else if (ch == '\n' || ch == '\r') {
            put();
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++r;
            c = 1;
        } else
            field += ch;
    }
    put();
}

Status SaveCsv(const Worksheet& ws, const fs::path& path)
{
    if (Status s = WriteFileAtomic(path, CsvText(ws)); !s)
        return Status::Error("Cannot write " + path.string() + ": " + s.message());
    return Status::Ok();
}

Status LoadCsv(Worksheet& ws, const fs::path& path)
{
    std::string text;
    if (Status s = ReadWholeFile(path, text); !s)
        return Status::Error("Cannot read " + path.string() + ": " + s.message());
    // A mark of UTF-8 at the start is no part of the first cell; a file that is no UTF-8 is read
    // in the Windows code page the program's other text files use.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    if (!IsUtf8(text))
        text = Cp1252ToUtf8(text);
    Worksheet out;
    ReadCsvText(out, text);
    out.TableName = ws.TableName;
    out.Tag = kFileCsv;
    out.Modified = false;
    ws = std::move(out);
    return Status::Ok();
}

} // namespace kel::sheet
