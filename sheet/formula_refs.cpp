// Reference tokens of formulas: reading cells, ranges, sheets' names, defined names and the
// references the sheet cannot hold, writing them back, and rewriting the references of a formula
// (a formula copied elsewhere, a sheet renamed or deleted).
#include "sheet/formula.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/datafolder.h"
#include "sheet/formula_internal.h"

namespace kel::sheet {

using namespace formula_detail;

namespace {

// A letter's place in the alphabet from 1, either case.
int LetterNumber(char c) { return (c >= 'a' ? c - 'a' : c - 'A') + 1; }

// A cell ("A1", "$A$1") at `i`, not followed by a letter, digit, "_" or "(": of the sheet, or with
// `wide` of the larger grid of other programs' files.
std::optional<RefToken> CellAt(std::string_view f, size_t i, bool wide = false)
{
    const size_t most = wide ? 3 : 2, digitsMost = wide ? 7 : 5;
    RefToken t;
    t.begin = i;
    if (i < f.size() && f[i] == '$') {
        t.absCol = true;
        ++i;
    }
    const size_t letters = i;
    while (i < f.size() && IsLetter(f[i]))
        ++i;
    if (i == letters || i - letters > most)
        return std::nullopt;
    int col = 0;
    for (size_t k = letters; k < i; ++k)
        col = col * 26 + LetterNumber(f[k]);
    if (i < f.size() && f[i] == '$') {
        t.absRow = true;
        ++i;
    }
    const size_t digits = i;
    int row = 0;
    for (; i < f.size() && IsDigit(f[i]); ++i)
        if (i - digits < digitsMost)
            row = row * 10 + (f[i] - '0');
    if (i == digits || i - digits > digitsMost)
        return std::nullopt;
    if (i < f.size() && (IsWordChar(f[i]) || f[i] == '('))
        return std::nullopt;
    if (row < 1 || row > (wide ? kWideRows : kMaxRows) || col < 1 || col > (wide ? kWideCols : kMaxCols))
        return std::nullopt;
    t.row = row;
    t.col = col;
    t.end = i;
    return t;
}

// A whole column ("B", "$B") or a whole row ("3", "$3") at `i`, as one side of "B:B" or "3:3"; with
// `wide`, of the larger grid.
std::optional<RefToken> LineAt(std::string_view f, size_t i, bool column, bool wide = false)
{
    RefToken t;
    t.begin = i;
    const bool abs = i < f.size() && f[i] == '$';
    if (abs)
        ++i;
    const size_t from = i;
    int n = 0;
    while (i < f.size() && (column ? IsLetter(f[i]) : IsDigit(f[i]))) {
        n = column ? n * 26 + LetterNumber(f[i]) : n * 10 + (f[i] - '0');
        ++i;
        if (i - from > (column ? (wide ? 3u : 2u) : (wide ? 7u : 5u)))
            return std::nullopt;
    }
    if (i == from || n < 1 || n > (column ? (wide ? kWideCols : kMaxCols) : (wide ? kWideRows : kMaxRows)))
        return std::nullopt;
    (column ? t.col : t.row) = n;
    (column ? t.absCol : t.absRow) = abs;
    t.end = i;
    return t;
}

} // namespace

// Reads a reference at `pos` ("A1", "$A$1"); the character before must not be a letter, digit or
// "_" (so function names and numbers are not taken for references).
std::optional<RefToken> RefAt(std::string_view f, size_t pos)
{
    if (pos > 0 && (IsWordChar(f[pos - 1]) || f[pos - 1] == '$'))
        return std::nullopt;
    return CellAt(f, pos);
}

Range AreaToken::range() const
{
    switch (kind) {
    case Cols:
        return Range{1, std::min(a.col, b.col), kMaxRows, std::max(a.col, b.col)};
    case Rows:
        return Range{std::min(a.row, b.row), 1, std::max(a.row, b.row), kMaxCols};
    default:
        return Range{std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
    }
}

namespace {

// Whether a reference may start at `pos`: the character before is no letter, digit, "_", "$",
// ".", "!", "#" or apostrophe.
bool ReferenceMayStart(std::string_view f, size_t pos)
{
    if (pos >= f.size())
        return false;
    if (pos == 0)
        return true;
    const char before = f[pos - 1];
    return !(IsWordChar(before) || before == '$' || before == '.' || before == '!' || before == '#' || before == '\'');
}

} // namespace

namespace formula_detail {

std::optional<std::pair<std::string, size_t>> SheetPrefixAt(std::string_view f, size_t i)
{
    if (i >= f.size())
        return std::nullopt;
    if (f[i] == '\'') {
        std::string name;
        size_t k = i + 1;
        for (;; ++k) {
            if (k >= f.size())
                return std::nullopt;
            if (f[k] == '\'') {
                if (k + 1 < f.size() && f[k + 1] == '\'') {
                    name += '\'';
                    ++k;
                    continue;
                }
                break;
            }
            name += f[k];
        }
        if (name.empty() || k + 1 >= f.size() || f[k + 1] != '!')
            return std::nullopt;
        return std::make_pair(std::move(name), k + 2);
    }
    if (!IsWordChar(f[i]))
        return std::nullopt;
    size_t k = i;
    while (k < f.size() && (IsWordChar(f[k]) || f[k] == '.'))
        ++k;
    if (k >= f.size() || f[k] != '!')
        return std::nullopt;
    return std::make_pair(std::string(f.substr(i, k - i)), k + 1);
}

} // namespace formula_detail

std::optional<SheetNameToken> SheetNameAt(std::string_view f, size_t pos)
{
    if (!ReferenceMayStart(f, pos))
        return std::nullopt;
    auto prefix = SheetPrefixAt(f, pos);
    if (!prefix || prefix->second >= f.size() || !IsNameStart(f[prefix->second]))
        return std::nullopt;
    const size_t from = prefix->second, end = NameEnd(f, from);
    size_t q = end;
    while (q < f.size() && f[q] == ' ')
        ++q;
    const std::string_view name = f.substr(from, end - from);
    const std::string upper = ToUpperAscii(name);
    if ((q < f.size() && f[q] == '(') || upper == "TRUE" || upper == "FALSE")
        return std::nullopt;
    return SheetNameToken{pos, end, std::move(prefix->first), std::string(name)};
}

namespace formula_detail {

std::optional<QualifiedName> QualifiedNameAt(const Worksheet& ws, std::string_view f, size_t pos)
{
    const std::optional<SheetNameToken> t = SheetNameAt(f, pos);
    if (!t)
        return std::nullopt;
    QualifiedName out;
    out.end = t->end;
    out.sheet = ws.SheetNamed(t->sheet);
    if (!out.sheet)
        return out;
    const std::string key = QString::fromStdString(t->name).toUpper().toStdString();
    const auto it = out.sheet->Names().find({false, key});
    if (it == out.sheet->Names().end())
        return out;
    const Worksheet::DefinedName& n = it->second;
    out.named = true;
    out.name = &n;
    if (!n.formula.empty())
        return out;
    const Worksheet* on = n.sheet.empty() ? out.sheet : out.sheet->SheetNamed(n.sheet);
    if (!on || n.lost)
        return out;
    Range r = n.range;
    r.sheet = on == &ws ? nullptr : on;
    out.range = r;
    return out;
}

} // namespace formula_detail

namespace {

// AreaAt on the sheet's grid, or with `wide` on the larger grid of other programs' files.
std::optional<AreaToken> AreaOnGridAt(std::string_view f, size_t pos, bool wide)
{
    if (!ReferenceMayStart(f, pos))
        return std::nullopt;
    AreaToken t;
    t.begin = pos;
    size_t i = pos;
    // The sheet's name, then "!".
    if (auto sheet = SheetPrefixAt(f, i)) {
        t.hasSheet = true;
        t.sheet = std::move(sheet->first);
        i = sheet->second;
    } else if (f[i] == '\'') {
        return std::nullopt;
    }
    auto after = [&](size_t e) { return e >= f.size() || !(IsWordChar(f[e]) || f[e] == '(' || f[e] == '.'); };
    if (std::optional<RefToken> a = CellAt(f, i, wide)) {
        t.a = t.b = *a;
        t.kind = AreaToken::Cell;
        t.end = a->end;
        if (a->end < f.size() && f[a->end] == ':')
            if (std::optional<RefToken> b = CellAt(f, a->end + 1, wide)) {
                t.b = *b;
                t.kind = AreaToken::Cells;
                t.end = b->end;
            }
        return t;
    }
    for (const bool column : {true, false}) {
        const std::optional<RefToken> a = LineAt(f, i, column, wide);
        if (!a || a->end >= f.size() || f[a->end] != ':')
            continue;
        const std::optional<RefToken> b = LineAt(f, a->end + 1, column, wide);
        if (!b || !after(b->end))
            continue;
        t.a = *a;
        t.b = *b;
        t.kind = column ? AreaToken::Cols : AreaToken::Rows;
        t.end = b->end;
        return t;
    }
    return std::nullopt;
}

} // namespace

std::optional<AreaToken> AreaAt(std::string_view f, size_t pos) { return AreaOnGridAt(f, pos, false); }

std::string SheetRefName(std::string_view name)
{
    // Written plain: a letter (of any script) or "_" first, then letters, digits, "_" and ".".
    const QString q = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    bool plain = !q.isEmpty() && (q[0].isLetter() || q[0] == u'_');
    for (const QChar c : q)
        plain = plain && (c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'.');
    // A name such as "A1" or "IV" would read as a reference.
    if (plain) {
        const std::string probe = std::string(name) + ":";
        plain = !CellAt(name, 0) && !LineAt(probe, 0, true);
        const std::string up = ToUpperAscii(name);
        plain = plain && up != "TRUE" && up != "FALSE";
    }
    if (plain)
        return std::string(name);
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

namespace {
std::string SideText(const RefToken& t, AreaToken::Kind kind)
{
    std::string out;
    if (kind != AreaToken::Rows)
        out += (t.absCol ? "$" : "") + ColumnName(t.col);
    if (kind != AreaToken::Cols)
        out += (t.absRow ? "$" : "") + std::to_string(t.row);
    return out;
}
} // namespace

std::string AreaText(const AreaToken& t)
{
    std::string out = t.hasSheet ? SheetRefName(t.sheet) + "!" : std::string();
    out += SideText(t.a, t.kind);
    if (t.kind != AreaToken::Cell)
        out += ":" + SideText(t.b, t.kind);
    return out;
}

size_t QuotedTextEnd(std::string_view f, size_t pos)
{
    for (size_t k = pos + 1; k < f.size(); ++k) {
        if (f[k] != '"')
            continue;
        if (k + 1 < f.size() && f[k + 1] == '"') {
            ++k; // "" stands for one quote
            continue;
        }
        return k + 1;
    }
    return std::string_view::npos;
}

namespace formula_detail {

size_t LostReferenceEnd(std::string_view f, size_t pos)
{
    if (!ReferenceMayStart(f, pos))
        return std::string_view::npos;
    size_t k = pos;
    if (f[pos] != '#') {
        // The sheet's name (in quotes, an apostrophe doubled inside, or a plain word) and "!".
        if (f[k] == '\'') {
            for (++k; k < f.size(); k += f[k] == '\'' ? 2 : 1)
                if (f[k] == '\'' && !(k + 1 < f.size() && f[k + 1] == '\''))
                    break;
            ++k; // past the closing quote
        } else {
            while (k < f.size() && (IsWordChar(f[k]) || f[k] == '.'))
                ++k;
        }
        if (k == pos || k >= f.size() || f[k] != '!')
            return std::string_view::npos;
        ++k;
    }
    constexpr std::string_view kLost = "#REF!";
    if (f.size() - k < kLost.size())
        return std::string_view::npos;
    for (size_t i = 0; i < kLost.size(); ++i) {
        const char c = f[k + i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != kLost[i])
            return std::string_view::npos;
    }
    k += kLost.size();
    // What is left of the reference: a cell or a range of cells, or whole columns or rows.
    if (const std::optional<RefToken> a = CellAt(f, k)) {
        k = a->end;
        if (k < f.size() && f[k] == ':')
            if (const std::optional<RefToken> b = CellAt(f, k + 1))
                k = b->end;
        return k;
    }
    for (const bool column : {true, false})
        if (const std::optional<RefToken> a = LineAt(f, k, column); a && a->end < f.size() && f[a->end] == ':')
            if (const std::optional<RefToken> b = LineAt(f, a->end + 1, column))
                return b->end;
    return k;
}

} // namespace formula_detail

namespace {

// A cell as the larger grids of other programs write one ("XFD1048576"): up to three letters and
// seven digits, not followed by a letter, digit, "_" or "(". Its end, row and column.
struct WideCell {
    size_t end;
    long row, col;
};
std::optional<WideCell> WideCellAt(std::string_view f, size_t i)
{
    if (i < f.size() && f[i] == '$')
        ++i;
    const size_t letters = i;
    long col = 0;
    while (i < f.size() && IsLetter(f[i]) && i - letters < 4)
        col = col * 26 + LetterNumber(f[i++]);
    if (i == letters || i - letters > 3)
        return std::nullopt;
    if (i < f.size() && f[i] == '$')
        ++i;
    const size_t digits = i;
    long row = 0;
    while (i < f.size() && IsDigit(f[i]) && i - digits < 8)
        row = row * 10 + (f[i++] - '0');
    if (i == digits || i - digits > 7 || (i < f.size() && (IsWordChar(f[i]) || f[i] == '(' || f[i] == '.')))
        return std::nullopt;
    if (row < 1 || row > kWideRows || col > kWideCols)
        return std::nullopt;
    return WideCell{i, row, col};
}

// Whole columns or rows of those grids ("A:XFD", "1:1048576") at `i`: where they end, which lines
// they are and whether they reach past the sheet's own.
struct WideLines {
    size_t end;
    bool column;
    long from, to;
    bool beyond;
};
std::optional<WideLines> WideLinesAt(std::string_view f, size_t i)
{
    for (const bool column : {true, false}) {
        size_t k = i;
        long sides[2] = {0, 0};
        bool good = true;
        for (int side = 0; side < 2 && good; ++side) {
            if (side == 1) {
                if (k >= f.size() || f[k] != ':') {
                    good = false;
                    break;
                }
                ++k;
            }
            if (k < f.size() && f[k] == '$')
                ++k;
            const size_t from = k;
            while (k < f.size() && (column ? IsLetter(f[k]) : IsDigit(f[k])) && k - from < 8) {
                sides[side] = column ? sides[side] * 26 + LetterNumber(f[k]) : sides[side] * 10 + (f[k] - '0');
                ++k;
            }
            good = k > from && k - from <= (column ? 3u : 7u) && sides[side] >= 1 && sides[side] <= (column ? kWideCols : kWideRows);
        }
        if (!good || (k < f.size() && (IsWordChar(f[k]) || f[k] == '(' || f[k] == '.')))
            continue;
        const long limit = column ? kMaxCols : kMaxRows;
        return WideLines{k, column, std::min(sides[0], sides[1]), std::max(sides[0], sides[1]), sides[0] > limit || sides[1] > limit};
    }
    return std::nullopt;
}

// What follows the sheet's name of a reference into another workbook: a reference or a name, up to
// the first character that can be part of neither.
size_t ReferenceTail(std::string_view f, size_t i)
{
    while (i < f.size() && (IsWordChar(f[i]) || f[i] == '$' || f[i] == '.' || f[i] == ':'))
        ++i;
    return i;
}

} // namespace

std::optional<ForeignReference> ForeignReferenceAt(std::string_view f, size_t pos)
{
    if (!ReferenceMayStart(f, pos))
        return std::nullopt;
    size_t i = pos;
    // Another workbook: its number (or name) in brackets before the sheet's name, inside the
    // quotes of a quoted one ("'[2]Tax rates'!B3"), or alone before a name ("[1]!Total").
    if (f[i] == '[' || (f[i] == '\'' && i + 1 < f.size() && f[i + 1] == '[')) {
        size_t k = i + 1;
        if (f[i] == '\'') {
            for (; k < f.size(); ++k)
                if (f[k] == '\'') {
                    if (k + 1 < f.size() && f[k + 1] == '\'') {
                        ++k;
                        continue;
                    }
                    break;
                }
            if (k + 1 >= f.size() || f[k + 1] != '!')
                return std::nullopt;
            k += 2;
        } else {
            while (k < f.size() && f[k] != ']' && f[k] != '!' && f[k] != '"' && f[k] != '\'')
                ++k;
            if (k >= f.size() || f[k] != ']')
                return std::nullopt;
            ++k;
            // The sheet's name, or two joined by ":" ("[1]Jan:Mar!A1").
            while (k < f.size() && (IsWordChar(f[k]) || f[k] == '.' || (f[k] == ':' && k + 1 < f.size() && IsWordChar(f[k + 1]))))
                ++k;
            if (k >= f.size() || f[k] != '!')
                return std::nullopt;
            ++k;
        }
        const size_t end = ReferenceTail(f, k);
        return end > k ? std::optional<ForeignReference>(ForeignReference{end, ForeignKind::OtherBook, {}, {}, std::nullopt}) : std::nullopt;
    }
    // Several sheets: two sheets' names joined by ":" before "!" ("Jan:'Mar 2026'!A1:A5",
    // "'Jan:Mar'!A1", "'Jan 2026':'Mar 2026'!A1"; no sheet's own name holds a ":").
    auto sheets = [&](std::string first, std::string last, size_t from) -> std::optional<ForeignReference> {
        const size_t end = ReferenceTail(f, from);
        if (end == from)
            return std::nullopt;
        ForeignReference r{end, ForeignKind::Sheets, std::move(first), std::move(last), std::nullopt, from};
        // The cells after "!", read on their own (a reference does not start right after "!").
        if (const std::optional<AreaToken> t = AreaAt(f.substr(from, end - from), 0); t && t->end == end - from && !t->hasSheet)
            r.cells = t->range();
        return r;
    };
    std::string sheet;
    if (const auto prefix = SheetPrefixAt(f, i)) {
        if (const size_t colon = prefix->first.find(':'); colon != std::string::npos)
            return sheets(prefix->first.substr(0, colon), prefix->first.substr(colon + 1), prefix->second);
        sheet = prefix->first;
        i = prefix->second;
    } else if (f[i] != '\'') {
        size_t k = i;
        while (k < f.size() && (IsWordChar(f[k]) || f[k] == '.'))
            ++k;
        if (k > i && k < f.size() && f[k] == ':')
            if (const auto second = SheetPrefixAt(f, k + 1))
                return sheets(std::string(f.substr(i, k - i)), second->first, second->second);
    } else {
        // The first sheet's name in quotes of its own, an apostrophe doubled inside.
        std::string first;
        size_t k = i + 1;
        for (; k < f.size(); ++k) {
            if (f[k] == '\'') {
                if (k + 1 < f.size() && f[k + 1] == '\'') {
                    first += '\'';
                    ++k;
                    continue;
                }
                break;
            }
            first += f[k];
        }
        if (!first.empty() && k + 1 < f.size() && f[k + 1] == ':')
            if (const auto second = SheetPrefixAt(f, k + 2); second && second->first.find(':') == std::string::npos)
                return sheets(std::move(first), second->first, second->second);
    }
    // Past the sheet's last row or column: a cell or a range with a corner there, or whole lines.
    auto beyond = [&](size_t end, long r1, long c1, long r2, long c2) {
        ForeignReference r{end, ForeignKind::Beyond, sheet, {}, std::nullopt};
        if (std::min(r1, r2) <= kMaxRows && std::min(c1, c2) <= kMaxCols)
            r.cells = Range{static_cast<int>(std::min(r1, r2)), static_cast<int>(std::min(c1, c2)),
                            static_cast<int>(std::min<long>(std::max(r1, r2), kMaxRows)),
                            static_cast<int>(std::min<long>(std::max(c1, c2), kMaxCols))};
        return r;
    };
    if (const std::optional<WideCell> a = WideCellAt(f, i)) {
        WideCell b = *a;
        if (a->end < f.size() && f[a->end] == ':')
            if (const std::optional<WideCell> other = WideCellAt(f, a->end + 1))
                b = *other;
        if (std::max(a->row, b.row) > kMaxRows || std::max(a->col, b.col) > kMaxCols)
            return beyond(b.end, a->row, a->col, b.row, b.col);
        return std::nullopt;
    }
    if (const auto lines = WideLinesAt(f, i); lines && lines->beyond)
        return lines->column ? beyond(lines->end, 1, lines->from, kMaxRows, lines->to)
                             : beyond(lines->end, lines->from, 1, lines->to, kMaxCols);
    return std::nullopt;
}

std::vector<std::string> ForeignReferences(std::string_view formula)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < formula.size();) {
        if (formula[i] == '"') {
            i = std::min(QuotedTextEnd(formula, i), formula.size());
            continue;
        }
        if (const std::optional<ForeignReference> r = ForeignReferenceAt(formula, i)) {
            std::string text(formula.substr(i, r->end - i));
            if (std::find(out.begin(), out.end(), text) == out.end())
                out.push_back(std::move(text));
            i = r->end;
            continue;
        }
        if (const std::optional<AreaToken> t = AreaAt(formula, i)) {
            i = t->end;
            continue;
        }
        ++i;
    }
    return out;
}

namespace {

// Copies a formula, giving each reference it meets to a writer: a foreign one (into another
// workbook, over several sheets, past the sheet's end) to `foreign`, one on the grid to `area`.
// Quoted texts and what is left of a reference that names nothing are copied as they are.
std::string RewriteReferences(const std::string& formula, const std::function<std::string(const ForeignReference&, size_t)>& foreign,
                              const std::function<std::string(const AreaToken&)>& area)
{
    std::string out;
    size_t i = 0;
    while (i < formula.size()) {
        if (formula[i] == '"') {
            const size_t end = std::min(QuotedTextEnd(formula, i), formula.size());
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        if (const size_t end = LostReferenceEnd(formula, i); end != std::string_view::npos) {
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        if (const std::optional<ForeignReference> r = ForeignReferenceAt(formula, i)) {
            out += foreign(*r, i);
            i = r->end;
            continue;
        }
        if (const std::optional<AreaToken> t = AreaAt(formula, i)) {
            out += area(*t);
            i = t->end;
            continue;
        }
        out += formula[i++];
    }
    return out;
}

} // namespace

std::string RewriteAreas(const std::string& formula, const std::function<std::string(const AreaToken&)>& write, bool beyond)
{
    // A reference into another workbook or over several sheets names no cell of this sheet; one
    // past the sheet's end is rewritten when `beyond` asks for it.
    auto foreign = [&](const ForeignReference& r, size_t at) {
        std::optional<AreaToken> t;
        if (beyond && r.kind == ForeignKind::Beyond)
            t = AreaOnGridAt(formula, at, true);
        if (t && t->end == r.end) {
            t->beyond = true;
            return write(*t);
        }
        return formula.substr(at, r.end - at);
    };
    return RewriteReferences(formula, foreign, write);
}

std::string RewriteSheetSpans(const std::string& formula, const std::function<std::string(const SheetSpanToken&)>& write)
{
    auto foreign = [&](const ForeignReference& r, size_t at) {
        if (r.kind == ForeignKind::Sheets)
            return write(SheetSpanToken{at, r.end, r.sheet, r.lastSheet, formula.substr(r.cellsAt, r.end - r.cellsAt)});
        return formula.substr(at, r.end - at);
    };
    auto area = [&](const AreaToken& t) { return formula.substr(t.begin, t.end - t.begin); };
    return RewriteReferences(formula, foreign, area);
}

std::string SheetSpanText(const SheetSpanToken& t) { return SheetRefName(t.first) + ":" + SheetRefName(t.last) + "!" + t.cells; }

std::string RewriteSheetNames(const std::string& formula, const std::function<std::string(const SheetNameToken&)>& write)
{
    std::string out;
    size_t i = 0;
    while (i < formula.size()) {
        if (formula[i] == '"') {
            const size_t end = std::min(QuotedTextEnd(formula, i), formula.size());
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        // A reference ("Calc!A1", "[1]Calc!Tax") is copied whole, so no part of it is taken for a name.
        if (const std::optional<ForeignReference> r = ForeignReferenceAt(formula, i)) {
            out.append(formula, i, r->end - i);
            i = r->end;
            continue;
        }
        if (const std::optional<AreaToken> t = AreaAt(formula, i)) {
            out.append(formula, i, t->end - i);
            i = t->end;
            continue;
        }
        if (const std::optional<SheetNameToken> t = SheetNameAt(formula, i)) {
            out += write(*t);
            i = t->end;
            continue;
        }
        out += formula[i++];
    }
    return out;
}

std::string NameFormulaFrom(const std::string& formula, int rows, int cols)
{
    if (rows == 0 && cols == 0)
        return formula;
    auto round = [](int v, int by, long lines) {
        const long w = (static_cast<long>(v) - 1 + by) % lines;
        return static_cast<int>((w < 0 ? w + lines : w) + 1);
    };
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        AreaToken m = t;
        for (RefToken* r : {&m.a, &m.b}) {
            if (t.kind != AreaToken::Rows && !r->absCol)
                r->col = round(r->col, cols, kWideCols);
            if (t.kind != AreaToken::Cols && !r->absRow)
                r->row = round(r->row, rows, kWideRows);
        }
        return AreaText(m);
    }, true);
}

std::string CopyFormula(const std::string& formula, int rows, int cols)
{
    if (rows == 0 && cols == 0)
        return formula;
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        AreaToken m = t;
        bool off = false;
        for (RefToken* r : {&m.a, &m.b}) {
            if (t.kind != AreaToken::Rows && !r->absCol) {
                r->col += cols;
                off = off || r->col < 1 || r->col > kMaxCols;
            }
            if (t.kind != AreaToken::Cols && !r->absRow) {
                r->row += rows;
                off = off || r->row < 1 || r->row > kMaxRows;
            }
        }
        return off ? std::string("#REF!") : AreaText(m);
    });
}
} // namespace kel::sheet
