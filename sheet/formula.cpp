#include "sheet/formula.h"

#include "sheet/functions.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <numbers>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "base/datafolder.h"
#include "base/format.h"
#include "sheet/workbook.h"

namespace kel::sheet {

namespace {

const SheetFunction* FindFunction(std::string_view upperName);

} // namespace

namespace {

// Calls f(name) with the name, in upper case, of each function a formula calls (below).
template <class F> void ForEachCall(std::string_view formula, F f);

// ASCII letters and digits, whatever the user's locale: what references and function names are
// made of.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// A letter's place in the alphabet from 1, either case.
int LetterNumber(char c) { return (c >= 'a' ? c - 'a' : c - 'A') + 1; }

// A byte of a word (a name, a function or a reference): an ASCII letter, digit or "_", or any byte
// of a character beyond ASCII, which a formula holds only in names and quoted texts (a sheet's or
// a defined name may have letters of any script).
bool IsWordChar(char c)
{
    return static_cast<unsigned char>(c) >= 0x80 || IsLetter(c) || IsDigit(c) || c == '_';
}
// Whether a word that may be a name starts with the byte `c`: a letter, "_" or a character
// beyond ASCII.
bool IsNameStart(char c)
{
    return static_cast<unsigned char>(c) >= 0x80 || IsLetter(c) || c == '_';
}

// A cell ("A1", "$A$1") at `i`, not followed by a letter, digit, "_" or "(".
std::optional<RefToken> CellAt(std::string_view f, size_t i)
{
    RefToken t;
    t.begin = i;
    if (i < f.size() && f[i] == '$') {
        t.absCol = true;
        ++i;
    }
    const size_t letters = i;
    while (i < f.size() && IsLetter(f[i]))
        ++i;
    if (i == letters || i - letters > 2)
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
        if (i - digits < 5)
            row = row * 10 + (f[i] - '0');
    if (i == digits || i - digits > 5)
        return std::nullopt;
    if (i < f.size() && (IsWordChar(f[i]) || f[i] == '('))
        return std::nullopt;
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxCols)
        return std::nullopt;
    t.row = row;
    t.col = col;
    t.end = i;
    return t;
}

// A whole column ("B", "$B") or a whole row ("3", "$3") at `i`, as one side of "B:B" or "3:3".
std::optional<RefToken> LineAt(std::string_view f, size_t i, bool column)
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
        if (i - from > (column ? 2u : 5u))
            return std::nullopt;
    }
    if (i == from || n < 1 || n > (column ? kMaxCols : kMaxRows))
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

// A sheet's name and "!" at `i`: the name in quotes (an apostrophe doubled inside) or a plain
// word. Gives the name and where what follows "!" starts; nothing when there is none.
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

// The end of the name (of a function or a defined name) that starts at `p`.
size_t NameEnd(std::string_view f, size_t p)
{
    while (p < f.size() && (IsWordChar(f[p]) || f[p] == '.'))
        ++p;
    return p;
}

} // namespace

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

namespace {

// A defined name after a sheet's name (SheetNameAt) at `pos`: where it ends, the sheet it names
// (null when no sheet of the workbook of `ws` has that name), whether that sheet has a name of its
// own of that spelling, and the range it gives, as a formula of `ws` names it (nothing when there
// is no such name, or it names no cells any more: cells pasted over, its sheet deleted).
struct QualifiedName {
    size_t end = 0;
    const Worksheet* sheet = nullptr;
    bool named = false;
    std::optional<Range> range;
    const Worksheet::DefinedName* name = nullptr; // the name, when that sheet has it
};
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

} // namespace

std::optional<AreaToken> AreaAt(std::string_view f, size_t pos)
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
    if (std::optional<RefToken> a = CellAt(f, i)) {
        t.a = t.b = *a;
        t.kind = AreaToken::Cell;
        t.end = a->end;
        if (a->end < f.size() && f[a->end] == ':')
            if (std::optional<RefToken> b = CellAt(f, a->end + 1)) {
                t.b = *b;
                t.kind = AreaToken::Cells;
                t.end = b->end;
            }
        return t;
    }
    for (const bool column : {true, false}) {
        const std::optional<RefToken> a = LineAt(f, i, column);
        if (!a || a->end >= f.size() || f[a->end] != ':')
            continue;
        const std::optional<RefToken> b = LineAt(f, a->end + 1, column);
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

namespace {

// A reference that names nothing any more, as workbook files write one: "#REF!" in any letter
// case, after a sheet's name or not ("Data!#REF!"), and with what is left of the reference after
// it ("#REF!A1", "#REF!$A$1:$A$3", "#REF!$B:$B"), at `pos`. Where it ends; npos when there is none.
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

} // namespace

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
            while (k < f.size() && (IsWordChar(f[k]) || f[k] == '.'))
                ++k;
            if (k >= f.size() || f[k] != '!')
                return std::nullopt;
            ++k;
        }
        const size_t end = ReferenceTail(f, k);
        return end > k ? std::optional<ForeignReference>(ForeignReference{end, ForeignKind::OtherBook, {}, {}, std::nullopt}) : std::nullopt;
    }
    // Several sheets: two sheets' names joined by ":" before "!" ("Jan:'Mar 2026'!A1:A5",
    // "'Jan:Mar'!A1"; no sheet's own name holds a ":").
    auto sheets = [&](std::string first, std::string last, size_t from) -> std::optional<ForeignReference> {
        const size_t end = ReferenceTail(f, from);
        if (end == from)
            return std::nullopt;
        ForeignReference r{end, ForeignKind::Sheets, std::move(first), std::move(last), std::nullopt};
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

std::string RewriteAreas(const std::string& formula, const std::function<std::string(const AreaToken&)>& write)
{
    std::string out;
    size_t i = 0;
    while (i < formula.size()) {
        const char ch = formula[i];
        if (ch == '"') {
            const size_t end = std::min(QuotedTextEnd(formula, i), formula.size());
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        // What is left of a reference that names nothing is no reference; a reference into
        // another workbook, over several sheets or past the sheet's end names no cell of it.
        if (const size_t end = LostReferenceEnd(formula, i); end != std::string_view::npos) {
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        if (const std::optional<ForeignReference> r = ForeignReferenceAt(formula, i)) {
            out.append(formula, i, r->end - i);
            i = r->end;
            continue;
        }
        const std::optional<AreaToken> t = AreaAt(formula, i);
        if (!t) {
            out += ch;
            ++i;
            continue;
        }
        out += write(*t);
        i = t->end;
    }
    return out;
}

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

namespace {

// Calls f(sheet, range) for every reference a formula holds as written (a defined name for its
// range), whether or not its evaluation reaches it; a reference to no sheet, and one the sheet
// cannot hold (ForeignReferenceAt), is left out. Names standing for formulas name what their
// formulas name, through names of names to any depth; each is gone through once however often
// the names use it, so that names using names several times each cost no more than their
// formulas' length.
// (row, col): the cell of the formula, from which the references of a name count when they have
// no "$".
template <class F> void EachReference(const Worksheet& ws, std::string_view formula, F& f, int row, int col)
{
    std::set<const Worksheet::DefinedName*> through;
    std::vector<std::string> pending; // the formulas of names met and not gone through yet
    auto named = [&](const Worksheet::DefinedName* n) {
        if (!n || n->formula.empty() || !through.insert(n).second)
            return;
        pending.push_back(n->relative ? CopyFormula(n->formula, row - 1, col - 1) : n->formula);
    };
    // The cells of this workbook a reference the sheet cannot hold names: those within the sheet,
    // on each sheet of a range of sheets.
    auto foreignCells = [&](const ForeignReference& r) {
        if (!r.cells || r.kind == ForeignKind::OtherBook)
            return;
        if (r.kind == ForeignKind::Beyond) {
            if (const Worksheet* s = r.sheet.empty() ? &ws : ws.SheetNamed(r.sheet))
                f(*s, *r.cells);
            return;
        }
        const Worksheet* first = ws.SheetNamed(r.sheet);
        const Worksheet* last = ws.SheetNamed(r.lastSheet);
        if (!first || !last || !ws.Book())
            return;
        const std::vector<Worksheet*>& all = ws.Book()->Sheets();
        const auto a = std::find(all.begin(), all.end(), first), b = std::find(all.begin(), all.end(), last);
        for (auto it = std::min(a, b); it != all.end() && it <= std::max(a, b); ++it)
            f(**it, *r.cells);
    };
    auto scan = [&](std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            const char ch = text[i];
            if (ch == '"') {
                i = std::min(QuotedTextEnd(text, i), text.size());
                continue;
            }
            if (const size_t end = LostReferenceEnd(text, i); end != std::string_view::npos) {
                i = end;
                continue;
            }
            if (const std::optional<ForeignReference> r = ForeignReferenceAt(text, i)) {
                foreignCells(*r);
                i = r->end;
                continue;
            }
            if (const std::optional<AreaToken> t = AreaAt(text, i)) {
                if (const Worksheet* s = t->hasSheet ? ws.SheetNamed(t->sheet) : &ws)
                    f(*s, t->range());
                i = t->end;
                continue;
            }
            if (const std::optional<QualifiedName> q = QualifiedNameAt(ws, text, i)) {
                if (q->range)
                    f(q->range->sheet ? *q->range->sheet : ws, *q->range);
                named(q->name);
                i = q->end;
                continue;
            }
            if (IsNameStart(ch) && (i == 0 || !(IsWordChar(text[i - 1]) || text[i - 1] == '.'))) {
                size_t end = i;
                while (end < text.size() && (IsWordChar(text[end]) || text[end] == '.'))
                    ++end;
                size_t q = end;
                while (q < text.size() && text[q] == ' ')
                    ++q;
                if (q >= text.size() || text[q] != '(') {
                    if (const std::optional<Range> r = ws.NameRange(text.substr(i, end - i)))
                        f(r->sheet ? *r->sheet : ws, *r);
                    else
                        named(ws.NameSeen(text.substr(i, end - i)));
                } else if (const SheetFunction* fn = FindFunction(Upper(text.substr(i, end - i))); fn && ReadsNoCells(*fn)) {
                    // A reference that is the whole argument of ROWS and the like: its cells'
                    // values are not used.
                    size_t a = q + 1;
                    while (a < text.size() && text[a] == ' ')
                        ++a;
                    if (const std::optional<AreaToken> t = AreaAt(text, a)) {
                        size_t close = t->end;
                        while (close < text.size() && text[close] == ' ')
                            ++close;
                        if (close < text.size() && text[close] == ')') {
                            i = close + 1;
                            continue;
                        }
                    }
                }
                i = end;
                continue;
            }
            ++i;
        }
    };
    scan(formula);
    while (!pending.empty()) {
        const std::string next = std::move(pending.back());
        pending.pop_back();
        scan(next);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Formula evaluation: a recursive descent over the formula's text. The descent goes no deeper than
// kMaxFormulaDepth parentheses and function calls; signs are read in a loop. A cell that the
// formula names is never evaluated from inside it: the evaluator takes the values already
// computed and lists the formula cells still to compute, which Worksheet::evaluate then computes
// first from its own work list, so a chain of any length costs no depth of the machine's stack.
//
// What is not a formula at all (a parenthesis never closed, a stray character, nesting beyond the
// limit) makes the whole formula #NAME?; every other error is a value that flows through the
// operators and functions and may be caught by IFERROR.

// A formula cell of one of the sheets of a workbook.
struct CellKey {
    const Worksheet* ws;
    int row, col;
    bool operator<(const CellKey& o) const { return std::tie(ws, row, col) < std::tie(o.ws, o.row, o.col); }
    bool operator==(const CellKey&) const = default;
};

class Evaluator {
private:
    // While an argument is evaluated element by element: the place at hand (from the top-left)
    // and the size of the largest range met so far.
    struct Element {
        bool on = false;
        int row = 0, col = 0;
        int rows = 1, cols = 1;
        // Of the row of places at hand: the first row of places after it where a range met runs
        // out, and whether a range met read a row its sheet holds cells in.
        int runsOut = kMaxRows + 1;
        bool held = false;
        // Whether the place at hand lies past the end of a range read there.
        bool pastEnd = false;
    };
    Element element_;
    // The shape of one part of an argument worked out place by place, and whether the place at
    // hand lies past the end of a range it read.
    struct Shape {
        int rows = 1, cols = 1;
        bool past = false;
        void merge(const Shape& o)
        {
            rows = std::max(rows, o.rows);
            cols = std::max(cols, o.cols);
        }
    };
    // Starts the shape of a part anew; shapeNow gives it once read.
    void beginShape()
    {
        element_.rows = element_.cols = 1;
        element_.pastEnd = false;
    }
    Shape shapeNow() const { return element_.on ? Shape{element_.rows, element_.cols, element_.pastEnd} : Shape{}; }
    // Whether the place at hand lies past the end of a value of shape `s`.
    bool PastOf(const Shape& s) const
    {
        return (s.rows > 1 && element_.row >= s.rows) || (s.cols > 1 && element_.col >= s.cols);
    }

public:
    using Item = FunctionArgs::Item;
    // `f`: the formula of the cell (row, col) of `ws`. `path`: the formula cells whose evaluation
    // waits on this one (a reference to any of them is circular, and `loop` receives the first one
    // met); `missing` receives the formula cells named here that have no value yet.
    Evaluator(const Worksheet& ws, int row, int col, std::string_view f, const std::set<CellKey>& path,
              std::vector<CellKey>& missing, std::optional<CellKey>& loop)
        : ws_(ws), row_(row), col_(col), f_(f), path_(path), missing_(missing), loop_(loop)
    {
    }

    // The value of a cell that holds no formula.
    static Value Plain(const Worksheet::Cell& c)
    {
        switch (c.kind) {
        case Worksheet::Cell::Number:
            return Value::Num(c.number);
        case Worksheet::Cell::Logical:
            return Value::Bool(c.number != 0);
        case Worksheet::Cell::Text:
            if (!c.text.empty() && c.text[0] == '#' && IsErrorCode(c.text))
                return Value::Err(c.text);
            return Value::Str(c.text);
        default:
            return {};
        }
    }

    // The value of the formula cell (row, col) of `ws` (Worksheet::evaluate).
    static Value Compute(const Worksheet& ws, int row, int col);
    // Marks the formula cell (row, col) of `ws` as part of a circular reference.
    static void MarkLoop(const Worksheet& ws, int row, int col);

    // `array`: the formula is an array formula, worked out at the place (placeRow, placeCol) of
    // the ranges it names (the place of its cell in the block of cells it fills), its functions
    // that total taking arrays (TotalsArrays).
    Value Run(bool array = false, int placeRow = 0, int placeCol = 0)
    {
        const DayCount days(ws_.Dates1904);
        array_ = array;
        if (array) {
            element_ = Element{true};
            element_.row = placeRow;
            element_.col = placeCol;
        }
        Item it = expr();
        Value v = array ? placeValue(it) : single(it);
        element_ = Element{};
        skip();
        if (!err_.empty())
            return Value::Err(err_);
        if (pos_ != f_.size())
            return Value::Err("#NAME?");
        if (v.kind == Value::Number && !std::isfinite(v.number))
            return Value::Err("#NUM!");
        // A formula that gives an empty cell's value shows 0.
        if (v.kind == Value::Empty)
            return Value::Num(0);
        return v;
    }

    // A cell of `sheet` (null: the formula's own sheet).
    Value cell(const Worksheet* sheet, int row, int col)
    {
        const Worksheet& s = sheet ? *sheet : ws_;
        const Worksheet::Cell* c = s.find(row, col);
        if (!c)
            return {};
        Value scratch;
        const Value& v = held(s, row, col, *c, scratch);
        return &v == &scratch ? std::move(scratch) : v;
    }
    // The value of (row, col) of `s`, which holds `c`: its constant, or what its formula computed
    // (a cell of a circular reference shows 0); `scratch` holds it unless it is a computed one.
    // A formula cell not computed yet is empty and listed as missing.
    const Value& held(const Worksheet& s, int row, int col, const Worksheet::Cell& c, Value& scratch)
    {
        if (c.kind != Worksheet::Cell::Formula)
            return scratch = Plain(c);
        if (c.stamp == s.computed_) {
            if (c.loop)
                return scratch = Value::Num(0); // until the loop is broken
            fromFile_ = fromFile_ || c.fromFile;
            return c.value;
        }
        const CellKey key{&s, row, col};
        if (path_.count(key)) {
            if (!loop_)
                loop_ = key;
            return scratch = Value::Num(0);
        }
        missing_.push_back(key);
        return scratch = Value{};
    }
    // Calls f(row, col, value) for the cells of `r` that hold something, as FunctionArgs::eachCell.
    // `leaveOut`, when given, tells which cells other than numbers are passed over.
    template <class F> bool eachValue(const Range& r, F&& f, bool (*leaveOut)(const Worksheet::Cell&) = nullptr)
    {
        const Worksheet& s = sheet(r);
        Value scratch;
        return s.eachIndexed(r, [&](const Worksheet::CellIndex::Entry& e) {
            if (e.isNumber) {
                // The common case, made in place.
                scratch.kind = Value::Number;
                scratch.number = e.number;
                scratch.text.clear();
                return f(e.row, e.col, std::as_const(scratch));
            }
            if (leaveOut && leaveOut(*e.cell))
                return true;
            return f(e.row, e.col, held(s, e.row, e.col, *e.cell, scratch));
        });
    }
    // Whether the cell holds a formula that calls SUBTOTAL.
    static bool callsSubtotal(const Worksheet::Cell& c)
    {
        bool found = false;
        if (c.kind == Worksheet::Cell::Formula)
            ForEachCall(c.text, [&](const std::string& name) { found = found || name == "SUBTOTAL"; });
        return found;
    }
    // Appends the numbers of the cells of `r` to `out`, row by row, as the sums take a range's
    // numbers; returns the first error met unless `lenient`, else an empty value.
    Value rangeNumbers(const Range& r, std::vector<double>& out, bool lenient)
    {
        const Worksheet& s = sheet(r);
        Value scratch, error;
        // Gathered in runs: appended one by one, each number would wait on the vector's end
        // being stored for the one before.
        constexpr size_t kRun = 256;
        double run[kRun];
        size_t n = 0;
        auto take = [&](double x) {
            run[n++] = x;
            if (n == kRun) {
                out.insert(out.end(), run, run + n);
                n = 0;
            }
        };
        s.eachIndexed(r, [&](const Worksheet::CellIndex::Entry& e) {
            if (e.isNumber) {
                take(e.number);
                return true;
            }
            const Value& v = held(s, e.row, e.col, *e.cell, scratch);
            if (v.kind == Value::Number) {
                take(v.number);
            } else if (v.kind == Value::Error && !lenient) {
                error = v;
                return false;
            }
            return true;
        });
        out.insert(out.end(), run, run + n);
        return error;
    }
    bool blank(const Worksheet* sheet, int row, int col) const
    {
        const Worksheet::Cell* c = (sheet ? *sheet : ws_).find(row, col);
        return !c || c->kind == Worksheet::Cell::None;
    }
    const Worksheet& sheet(const Range& r) const { return r.sheet ? *r.sheet : ws_; }

    // One value of what was read: a reference of one cell gives that cell's value, a larger
    // range one of its cells (single(Range)), a union #VALUE!.
    Value single(const Item& it)
    {
        if (!it.areas.empty())
            return Value::Err("#VALUE!");
        return it.range ? single(*it.range) : it.v;
    }
    // A range where one value is wanted: inside an argument evaluated element by element, the
    // cell at the place at hand; elsewhere the cell it shares with the formula's own row or column.
    Value single(const Range& r)
    {
        if (r.r1 == r.r2 && r.c1 == r.c2)
            return cell(r.sheet, r.r1, r.c1);
        return element_.on ? elementOf(r) : implicitIntersection(r);
    }

    int row() const { return row_; }
    int col() const { return col_; }
    // The row or column of `r` at the place at hand (FunctionArgs::lineAt).
    Value lineAt(const Range& r, bool row)
    {
        if (!element_.on)
            return Value::Num(row ? r.r1 : r.c1);
        // ROW gives a column of row numbers and COLUMN a row of column numbers (ROW(A1:C3) is 1, 2
        // and 3 down one column): the range gives the argument its size along that line alone.
        const int n = row ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1;
        const int at = row ? element_.row : element_.col;
        if (n == 1)
            return Value::Num(row ? r.r1 : r.c1);
        (row ? element_.rows : element_.cols) = std::max(row ? element_.rows : element_.cols, n);
        if (at >= n) {
            element_.pastEnd = true;
            return Value::Err("#N/A");
        }
        // Each row of places has a row number of its own: no row stands for the ones after it,
        // as rows reading only empty cells do.
        if (row)
            element_.held = true;
        return Value::Num((row ? r.r1 : r.c1) + at);
    }
    // The cells a reference written as a text names (FunctionArgs::reference).
    std::optional<Range> reference(std::string_view text, bool a1) const
    {
        // Blanks around the text make it name nothing, as in other programs.
        if (text.empty())
            return std::nullopt;
        if (!a1)
            return r1c1Reference(text);
        if (const std::optional<AreaToken> t = AreaAt(text, 0); t && t->end == text.size())
            return resolve(*t);
        if (const std::optional<QualifiedName> q = QualifiedNameAt(ws_, text, 0); q && q->end == text.size())
            return q->range;
        if (NameEnd(text, 0) == text.size())
            return ws_.NameRange(text);
        return std::nullopt;
    }
private:
    // A reference in the R1C1 form: rows and columns as numbers ("R2C3") or as distances from
    // the formula's own cell in brackets ("R[-1]C[2]", "RC" for the cell itself), one cell or two
    // joined by ":"; a row alone is the whole row ("R2", "R[1]:R[3]"), a column alone the whole
    // column ("C4", "C1:C3"); after a sheet's name and "!" or not.
    std::optional<Range> r1c1Reference(std::string_view text) const
    {
        const Worksheet* on = &ws_;
        if (const auto prefix = SheetPrefixAt(text, 0)) {
            on = ws_.SheetNamed(prefix->first);
            if (!on)
                return std::nullopt;
            text.remove_prefix(prefix->second);
        }
        size_t i = 0;
        // "R" or "C" and its number (nothing when the letter is not there; a number past the sheet
        // is no reference).
        bool bad = false;
        auto part = [&](char letter, int here, int limit) -> std::optional<int> {
            if (i >= text.size() || (text[i] != letter && text[i] != letter + ('a' - 'A')))
                return std::nullopt;
            ++i;
            const bool relative = i < text.size() && text[i] == '[';
            if (relative)
                ++i;
            const size_t from = i;
            if (relative && i < text.size() && (text[i] == '-' || text[i] == '+'))
                ++i;
            while (i < text.size() && IsDigit(text[i]) && i - from < 8)
                ++i;
            long n = 0;
            if (i > from)
                std::from_chars(text.data() + from + (text[from] == '+' ? 1 : 0), text.data() + i, n);
            else if (relative)
                bad = true;
            if (relative) {
                if (i >= text.size() || text[i] != ']')
                    bad = true;
                ++i;
            }
            const long v = relative || i == from ? here + n : n;
            if (v < 1 || v > limit)
                bad = true;
            return static_cast<int>(v);
        };
        struct Side {
            std::optional<int> row, col;
        };
        auto side = [&]() {
            Side s;
            s.row = part('R', row_, kMaxRows);
            s.col = part('C', col_, kMaxCols);
            return s;
        };
        const Side a = side();
        Side b = a;
        if (i < text.size() && text[i] == ':') {
            ++i;
            b = side();
        }
        if (bad || i != text.size() || (!a.row && !a.col) || a.row.has_value() != b.row.has_value() ||
            a.col.has_value() != b.col.has_value())
            return std::nullopt;
        Range r{1, 1, kMaxRows, kMaxCols, on == &ws_ ? nullptr : on};
        if (a.row) {
            r.r1 = std::min(*a.row, *b.row);
            r.r2 = std::max(*a.row, *b.row);
        }
        if (a.col) {
            r.c1 = std::min(*a.col, *b.col);
            r.c2 = std::max(*a.col, *b.col);
        }
        return r;
    }

    // Implicit intersection: a range of one column gives its cell in the formula's own row, a
    // range of one row its cell in the formula's own column (on the range's own sheet, which may be
    // another); #VALUE! when there is no such cell, and for a range of several rows and columns.
    Value implicitIntersection(const Range& r)
    {
        if (r.c1 == r.c2 && row_ >= r.r1 && row_ <= r.r2)
            return cell(r.sheet, row_, r.c1);
        if (r.r1 == r.r2 && col_ >= r.c1 && col_ <= r.c2)
            return cell(r.sheet, r.r1, col_);
        return Value::Err("#VALUE!");
    }

    // The cell of range `r` at the place at hand of an argument evaluated element by element: a
    // range of one row (or column) gives the same cell for every row (column); a place beyond the
    // range is #N/A. Notes the range's size; and for a range of several rows not run out yet, the
    // row of places where it runs out and whether its row at hand is one its sheet holds cells in.
    Value elementOf(const Range& r)
    {
        const int h = r.r2 - r.r1 + 1, w = r.c2 - r.c1 + 1;
        element_.rows = std::max(element_.rows, h);
        element_.cols = std::max(element_.cols, w);
        if (h > 1 && element_.row < h) {
            element_.runsOut = std::min(element_.runsOut, h);
            // A cell holding only a format gives an empty value, as any row past the last that
            // holds a value does.
            element_.held = element_.held || r.r1 + element_.row <= sheet(r).index().lastValueRow;
        }
        const int i = h == 1 ? 0 : element_.row, j = w == 1 ? 0 : element_.col;
        if (i >= h || j >= w) {
            element_.pastEnd = true;
            return Value::Err("#N/A");
        }
        return cell(r.sheet, r.r1 + i, r.c1 + j);
    }
    // The value of the place at hand: a place past the end of a range read there is #N/A, whatever
    // the functions around it make of that range's #N/A (IFERROR, ISNUMBER), as it is for every
    // operator and function.
    Value placeValue(const Item& it)
    {
        Placed p = placed(it);
        return p.past ? Value::Err("#N/A") : std::move(p.v);
    }

    // An array worked out place by place as the cells of a sheet of its own, so that a function
    // taking a range takes it as it takes any range: INDEX(D1:D8*2,3), AND(A1:A8>0).
    Item arrayRange(const Item& it)
    {
        Worksheet& s = names_->arrays.emplace_back();
        for (int i = 0; i < it.arrayRows; ++i)
            for (int j = 0; j < it.arrayCols; ++j) {
                const Value& v = it.array[static_cast<size_t>(i) * static_cast<size_t>(it.arrayCols) + static_cast<size_t>(j)];
                if (v.kind == Value::Empty)
                    continue;
                Worksheet::Cell& c = s.at(i + 1, j + 1);
                c.number = v.number;
                c.kind = v.kind == Value::Number ? Worksheet::Cell::Number : v.kind == Value::Logical ? Worksheet::Cell::Logical : Worksheet::Cell::Text;
                if (v.kind == Value::Text || v.kind == Value::Error)
                    c.text = v.text;
            }
        Item out;
        out.range = Range{1, 1, it.arrayRows, it.arrayCols, &s};
        return out;
    }

    // An argument of a function that takes arrays (TakesArrays): a reference stays one; an
    // expression whose ranges give one value each is read again for every place of the largest of
    // them, each range giving its cell at that place ("(A1:A3<>\"\")*1" is three values), and
    // gives those values as an array. An expression without such a range is one value. A
    // reference chosen at a place by a range's value there ("IF(A1:A3>1,B1:B3,0)") gives its cell
    // at that place, as a value does. Each place may work out as many names as a whole formula.
    Item elementArgument()
    {
        const size_t start = pos_, missingBefore = missing_.size();
        const int namesBefore = names_->taken;
        const Element outer = element_;
        element_ = Element{true};
        Item first = expr();
        if ((IsReference(first) && element_.rows == 1 && element_.cols == 1) || !err_.empty()) {
            element_ = outer;
            return first;
        }
        ++ws_.places_;
        Value atFirst = placeValue(first); // may note the size of the reference chosen
        const Element found = element_;
        if (found.rows == 1 && found.cols == 1) {
            element_ = outer;
            return Item{std::move(atFirst)};
        }
        const size_t end = pos_;
        Item out{Value::Err("#VALUE!")};
        out.arrayRows = found.rows;
        out.arrayCols = found.cols;
        const size_t cols = static_cast<size_t>(found.cols);
        out.array.reserve(static_cast<size_t>(found.rows) * cols);
        out.array.push_back(std::move(atFirst));
        // A row of places where every range of several rows met reads a row past the cells its
        // sheet holds (the rest of a whole column) reads only empty cells, and so do the rows of
        // places after it, which then give what it gave until a range met runs out: one row of
        // places stands for each run of them.
        for (int i = 0; i < found.rows;) {
            if (i > 0) {
                element_.runsOut = kMaxRows + 1;
                element_.held = false;
            }
            for (int j = i == 0 ? 1 : 0; j < found.cols; ++j) {
                pos_ = start;
                element_.row = i;
                element_.col = j;
                names_->taken = namesBefore;
                element_.pastEnd = false;
                ++ws_.places_;
                Item at = expr();
                out.array.push_back(placeValue(at));
            }
            const int next = element_.held ? i + 1 : std::clamp(element_.runsOut, i + 1, found.rows);
            const size_t from = static_cast<size_t>(i) * cols;
            for (int k = i + 1; k < next; ++k)
                for (size_t j = 0; j < cols; ++j)
                    out.array.push_back(out.array[from + j]);
            i = next;
        }
        pos_ = end;
        element_ = outer;
        // Each place may have listed the same cells still to compute.
        std::sort(missing_.begin() + static_cast<std::ptrdiff_t>(missingBefore), missing_.end());
        missing_.erase(std::unique(missing_.begin() + static_cast<std::ptrdiff_t>(missingBefore), missing_.end()), missing_.end());
        return out;
    }

    // The end of the word (a function or a defined name) that starts at `p`.
    size_t wordEnd(size_t p) const
    {
        while (p < f_.size() && (IsWordChar(f_[p]) || f_[p] == '.'))
            ++p;
        return p;
    }
    static bool isLogicalWord(const std::string& upperWord) { return upperWord == "TRUE" || upperWord == "FALSE"; }
    void skip()
    {
        while (pos_ < f_.size() && f_[pos_] == ' ')
            ++pos_;
    }
    bool eat(char c)
    {
        skip();
        if (pos_ < f_.size() && f_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void fail(const char* e)
    {
        if (err_.empty())
            err_ = e;
    }

    // The comparison operator at the reading position, read; -1 when there is none.
    int compareOp()
    {
        skip();
        if (pos_ >= f_.size())
            return -1;
        const char c = f_[pos_];
        const char next = pos_ + 1 < f_.size() ? f_[pos_ + 1] : '\0';
        if (c == '=') {
            ++pos_;
            return kEq;
        }
        if (c == '<') {
            pos_ += next == '>' || next == '=' ? 2 : 1;
            return next == '>' ? kNe : next == '=' ? kLe : kLt;
        }
        if (c == '>') {
            pos_ += next == '=' ? 2 : 1;
            return next == '=' ? kGe : kGt;
        }
        return -1;
    }

    // The levels of the descent, from the comparisons down to one operand. Each gives what it read
    // as an Item: a reference (a range, a union, what INDEX, CHOOSE or IF gave) stays one until an
    // operator wants one value of it, so that a function can take it as a range.

    // One value of what was read (single), and whether it lies past its own end at the place at
    // hand (a range read there, or a value that says so).
    struct Placed {
        Value v;
        bool past = false;
    };
    Placed placed(const Item& it)
    {
        if (!element_.on)
            return {single(it), false};
        const bool before = element_.pastEnd;
        element_.pastEnd = false;
        Placed out{single(it), false};
        out.past = it.past || element_.pastEnd;
        element_.pastEnd = before || element_.pastEnd;
        return out;
    }
    // What an operator gives of `a` and `b` (`v` when neither lies past its end): a place past the
    // end of either operand is #N/A, before any error of the other; the result lies past its own
    // end where both do.
    static Placed Joined(const Placed& a, const Placed& b, Value v)
    {
        if (a.past || b.past)
            return {Value::Err("#N/A"), a.past && b.past};
        return {std::move(v), false};
    }
    static Item ItemOf(Placed p)
    {
        Item out{std::move(p.v)};
        out.past = p.past;
        return out;
    }

    Item expr()
    {
        Item first = concat();
        int op = compareOp();
        if (op < 0)
            return first;
        Placed a = placed(first);
        for (; op >= 0; op = compareOp()) {
            const Placed b = placed(concat());
            Value v = a.v;
            if (a.v.kind != Value::Error)
                v = b.v.kind == Value::Error ? b.v : Value::Bool(Holds(CompareValues(a.v, b.v), static_cast<CompareOp>(op)));
            a = Joined(a, b, std::move(v));
        }
        return ItemOf(std::move(a));
    }
    Item concat()
    {
        Item first = additive();
        if (!eat('&'))
            return first;
        Placed a = placed(first);
        do {
            Placed b = placed(additive());
            b.v = AsText(b.v);
            Value v = a.v;
            if (v.kind != Value::Error) {
                v = AsText(v);
                if (v.kind != Value::Error)
                    v = b.v.kind == Value::Error ? b.v : Value::Str(v.text + b.v.text);
                if (v.kind == Value::Text && OverCellLimit(v.text))
                    v = Value::Err("#VALUE!"); // longer than a cell holds
            }
            a = Joined(a, b, std::move(v));
        } while (eat('&'));
        return ItemOf(std::move(a));
    }
    // A level of the two operators `x` and `y`, from left to right, over the level below:
    // `op(isX, left, right)` of each pair of numbers.
    template <class Op>
    Item binaryLevel(Item (Evaluator::*below)(), char x, char y, Op op)
    {
        Item first = (this->*below)();
        bool isX = eat(x);
        if (!isX && !eat(y))
            return first;
        Placed a = placed(first);
        for (;;) {
            const Placed b = placed((this->*below)());
            a = Joined(a, b, Arithmetic(a.v, b.v, [&](double l, double r) { return op(isX, l, r); }));
            isX = eat(x);
            if (!isX && !eat(y))
                return ItemOf(std::move(a));
        }
    }
    Item additive()
    {
        return binaryLevel(&Evaluator::term, '+', '-', [](bool plus, double x, double y) { return Value::Num(plus ? x + y : x - y); });
    }
    Item term()
    {
        return binaryLevel(&Evaluator::power, '*', '/', [](bool times, double x, double y) {
            return times ? Value::Num(x * y) : y == 0 ? Value::Err("#DIV/0!") : Value::Num(x / y);
        });
    }
    Item power()
    {
        Item first = unary();
        if (!eat('^'))
            return first;
        Placed a = placed(first);
        do {
            const Placed b = placed(unary());
            a = Joined(a, b, Arithmetic(a.v, b.v, Power));
        } while (eat('^'));
        return ItemOf(std::move(a));
    }
    Item unary()
    {
        // Leading signs, applied from the innermost outwards; "+" leaves the value as it is.
        std::string signs;
        for (;;) {
            if (eat('-'))
                signs += '-';
            else if (eat('+'))
                signs += '+';
            else
                break;
        }
        Item it = operand();
        if (signs.empty())
            return it;
        Placed p = placed(it);
        Value& v = p.v;
        for (auto s = signs.rbegin(); s != signs.rend(); ++s)
            if (*s == '-') {
                v = AsNumber(v);
                if (v.kind == Value::Error)
                    break;
                v.number = -v.number;
            }
        return ItemOf(std::move(p));
    }
    Item operand()
    {
        Item it = intersection();
        if (!eat('%'))
            return it;
        Placed p = placed(it);
        p.v = AsNumber(p.v);
        if (p.v.kind == Value::Number)
            p.v.number /= 100;
        return ItemOf(std::move(p));
    }

    // The reference operators, done before all others: ":" joins two references into the range
    // that spans both ("A1:INDEX(A1:A8,3)"), and blanks between two references name the cells they
    // share ("A1:C3 B2:D2" is B2:C2), #NULL! when they share none.
    Item intersection()
    {
        Item a = span();
        // An error met along a chain ("A1:A8 D1:D8 A1:D8", whose first two share no cell) passes
        // on through the rest of it.
        for (bool chained = false; (IsReference(a) || (chained && a.v.kind == Value::Error)) && intersectionFollows(); chained = true)
            a = ReferenceOperator(a, span(), false);
        return a;
    }
    Item span()
    {
        Item a = primary();
        for (;;) {
            size_t p = pos_;
            while (p < f_.size() && f_[p] == ' ')
                ++p;
            if (p >= f_.size() || f_[p] != ':')
                return a;
            pos_ = p + 1;
            skip();
            if (pos_ >= f_.size() || f_[pos_] == ',' || f_[pos_] == ')') {
                fail("#REF!"); // "B2:" with nothing after
                return a;
            }
            a = ReferenceOperator(a, primary(), true);
        }
    }
    // Whether blanks and then what may start a reference follow; if so, read the blanks.
    bool intersectionFollows()
    {
        size_t p = pos_;
        while (p < f_.size() && f_[p] == ' ')
            ++p;
        if (p == pos_ || p >= f_.size())
            return false;
        const char c = f_[p];
        if (!(IsNameStart(c) || c == '$' || c == '\'' || c == '(' || AreaAt(f_, p)))
            return false;
        pos_ = p;
        return true;
    }
    static bool IsReference(const Item& it) { return it.range || !it.areas.empty(); }
    // A reference operator between `a` and `b`: ":" (`spanning`: the range spanning both) or a
    // blank (the cells both hold, #NULL! when none); an error of either side passes on, the left
    // one's first; anything but two ranges of one sheet is #VALUE!.
    static Item ReferenceOperator(const Item& a, const Item& b, bool spanning)
    {
        for (const Item* e : {&a, &b})
            if (!IsReference(*e) && e->v.kind == Value::Error)
                return Item{e->v};
        if (!a.range || !b.range || a.range->sheet != b.range->sheet)
            return Item{Value::Err("#VALUE!")};
        const Range& x = *a.range;
        const Range& y = *b.range;
        const Range r = spanning ? Range{std::min(x.r1, y.r1), std::min(x.c1, y.c1), std::max(x.r2, y.r2), std::max(x.c2, y.c2), x.sheet}
                                 : Range{std::max(x.r1, y.r1), std::max(x.c1, y.c1), std::min(x.r2, y.r2), std::min(x.c2, y.c2), x.sheet};
        if (r.r1 > r.r2 || r.c1 > r.c2)
            return Item{Value::Err("#NULL!")};
        Item out;
        out.range = r;
        return out;
    }

    // The first cell of `area` whose evaluation waits on this formula's; nothing when none.
    std::optional<CellKey> waitingIn(const Range& area) const
    {
        const Worksheet* s = &sheet(area);
        for (auto it = path_.lower_bound(CellKey{s, area.r1, area.c1}); it != path_.end() && it->ws == s && it->row <= area.r2; ++it)
            if (it->col >= area.c1 && it->col <= area.c2)
                return *it;
        return std::nullopt;
    }

public:
    // Whether the formula called a function the worksheet lacks, and whether it used a value the
    // worksheet did not compute (Worksheet::ComputedHere).
    bool lacking() const { return lacking_; }
    bool fromFile() const { return fromFile_; }

    // A print of the values the formula's references hold as written (EachReference), each cell
    // by its place within its reference, so that moving the cells with their formula keeps it: a
    // value held with the formula stands while the print is the one it was held with. A formula
    // cell not computed yet is listed as missing.
    // What the functions the worksheet lacks were given counts too: the values of their
    // arguments, and the cells and the hidden and filtered rows of the ranges given them.
    uint64_t inputsPrint()
    {
        uint64_t h = lackingArgs_;
        auto each = [&](const Worksheet& s, const Range& at) {
            Range r = at;
            r.sheet = &s == &ws_ ? nullptr : &s;
            const int shape[2] = {r.r2 - r.r1, r.c2 - r.c1};
            Mix(h, shape, sizeof shape);
            eachValue(r, [&](int row, int col, const Value& v) {
                const int place[2] = {row - r.r1, col - r.c1};
                Mix(h, place, sizeof place);
                ++ws_.printed_;
                mixValue(h, v);
                return true;
            });
        };
        EachReference(ws_, f_, each, row_, col_);
        for (const Range& area : lackingAreas_) {
            const Worksheet& s = sheet(area);
            each(s, area);
            for (const std::vector<int>* lines : {&s.HiddenRows, &s.FilteredRows}) {
                for (auto it = std::lower_bound(lines->begin(), lines->end(), area.r1); it != lines->end() && *it <= area.r2; ++it) {
                    const int place = *it - area.r1;
                    Mix(h, &place, sizeof place);
                }
                Mix(h, "|", 1);
            }
        }
        return h;
    }
    static void Mix(uint64_t& h, const void* p, size_t n)
    {
        for (size_t k = 0; k < n; ++k) {
            h ^= static_cast<const unsigned char*>(p)[k];
            h *= 1099511628211ULL;
        }
    }
    static void mixValue(uint64_t& h, const Value& v)
    {
        const int kind = static_cast<int>(v.kind);
        Mix(h, &kind, sizeof kind);
        Mix(h, &v.number, sizeof v.number);
        Mix(h, v.text.data(), v.text.size());
    }

private:
    // Entering a parenthesis or a function's arguments; false (with the parser's error, the rest
    // of the formula left unread) beyond the deepest nesting taken.
    bool enter()
    {
        if (++depth_ <= kMaxFormulaDepth)
            return true;
        fail("#NAME?");
        pos_ = f_.size();
        return false;
    }

    // What is inside parentheses: an expression, which stays a reference when it is one ("(B2)",
    // "((A1:A3))"); or references separated by commas, a union ("(A1,A2)", "((A1:A3),C1)"), each
    // itself a reference or a union, which gives their areas. A reference to no cell ("#REF!", a
    // sheet of no such name) in a union makes it #REF!; anything else but references in it is no
    // formula.
    Item parenthesis()
    {
        ++pos_;
        if (!enter())
            return {};
        Item first = expr();
        if (eat(',')) {
            std::vector<Range> areas;
            Value error;
            auto take = [&](const Item& it) {
                if (IsReference(it)) {
                    const std::span<const Range> more = FunctionArgs::AreasOf(it);
                    areas.insert(areas.end(), more.begin(), more.end());
                } else if (it.v.kind == Value::Error) {
                    if (error.kind != Value::Error)
                        error = it.v;
                } else {
                    fail("#NAME?");
                }
            };
            take(first);
            do
                take(expr());
            while (err_.empty() && eat(','));
            first = error.kind == Value::Error ? Item{error} : Item{Value::Err("#VALUE!"), {}, false, std::move(areas)};
        }
        --depth_;
        if (!eat(')'))
            fail("#NAME?");
        return first;
    }

    // The cells a reference names, on the sheet it names (the range's sheet is null for the
    // formula's own sheet); nothing when no sheet of the workbook has that name.
    std::optional<Range> resolve(const AreaToken& t) const
    {
        Range r = t.range();
        if (t.hasSheet) {
            const Worksheet* s = ws_.SheetNamed(t.sheet);
            if (!s)
                return std::nullopt;
            if (s != &ws_)
                r.sheet = s;
        }
        return r;
    }

    // What a name that stands for a formula gives, worked out on this formula's sheet: a
    // reference, a union's areas or a value. A name met again within its own formula, or past the
    // most names one formula may work out, gives #NAME?, as a formula that cannot be read does.
    Item nameFormula(const Worksheet::DefinedName& n)
    {
        constexpr int kMostNames = 10000;
        if (names_->open.count(&n) > 0 || ++names_->taken > kMostNames || depth_ >= kMaxFormulaDepth)
            return {Value::Err("#NAME?"), {}};
        names_->open.insert(&n);
        // A reference without "$" counts from the cell using the name, as if written in A1.
        const std::string text = "(" + (n.relative ? CopyFormula(n.formula, row_ - 1, col_ - 1) : n.formula) + ")";
        Evaluator inner(ws_, row_, col_, text, path_, missing_, loop_);
        inner.names_ = names_;
        inner.depth_ = depth_ + 1;
        // A name used in an argument worked out element by element is worked out so too.
        inner.element_ = element_;
        inner.array_ = array_;
        Item it = inner.primary();
        lacking_ = lacking_ || inner.lacking_;
        fromFile_ = fromFile_ || inner.fromFile_;
        if (inner.lacking_) {
            Mix(lackingArgs_, &inner.lackingArgs_, sizeof inner.lackingArgs_);
            for (const Range& area : inner.lackingAreas_)
                noteLackingArea(area);
        }
        inner.skip();
        element_.rows = std::max(element_.rows, inner.element_.rows);
        element_.cols = std::max(element_.cols, inner.element_.cols);
        element_.runsOut = std::min(element_.runsOut, inner.element_.runsOut);
        element_.held = element_.held || inner.element_.held;
        element_.pastEnd = element_.pastEnd || inner.element_.pastEnd;
        names_->open.erase(&n);
        if (!inner.err_.empty())
            return {Value::Err(inner.err_), {}};
        if (inner.pos_ != text.size())
            return {Value::Err("#NAME?"), {}};
        return it;
    }

    Item primary()
    {
        skip();
        if (pos_ >= f_.size()) {
            fail("#NAME?");
            return {};
        }
        const char c = f_[pos_];
        if (c == '(')
            return parenthesis();
        // An array constant ({1,2;3,4}) is not computed here: the cell shows what a workbook file
        // held with its formula, as for a function the worksheet lacks.
        if (c == '{') {
            lacking_ = true;
            fail("#NAME?");
            pos_ = f_.size();
            return {};
        }
        if (c == '"') {
            const size_t end = QuotedTextEnd(f_, pos_);
            if (end == std::string_view::npos) {
                fail("#NAME?");
                pos_ = f_.size();
                return {};
            }
            std::string text;
            for (size_t k = pos_ + 1; k + 1 < end; ++k) {
                text += f_[k];
                if (f_[k] == '"')
                    ++k; // the second quote of ""
            }
            pos_ = end;
            return {Value::Str(std::move(text)), {}};
        }
        // A reference that names nothing any more, as written in a workbook file or by a deletion.
        if (const size_t end = LostReferenceEnd(f_, pos_); end != std::string_view::npos) {
            pos_ = end;
            return {Value::Err("#REF!"), {}};
        }
        // A reference the sheet cannot hold is not computed here (a defined name of such a
        // spelling is the name).
        if (const std::optional<ForeignReference> r = ForeignReferenceAt(f_, pos_);
            r && !(NameEnd(f_, pos_) == r->end && ws_.NameSeen(f_.substr(pos_, r->end - pos_)))) {
            lacking_ = true;
            pos_ = r->end;
            return {Value::Err("#REF!"), {}};
        }
        if (const std::optional<AreaToken> t = AreaAt(f_, pos_)) {
            pos_ = t->end;
            const std::optional<Range> r = resolve(*t);
            if (!r)
                return {Value::Err("#REF!"), {}};
            return {{}, r};
        }
        // A name of another sheet's own ("Calc!Tax"): a sheet of no such name is #REF!, as a
        // reference to one is, and so is a name that names no cells any more; a name that sheet
        // does not have is #NAME?.
        if (const std::optional<QualifiedName> q = QualifiedNameAt(ws_, f_, pos_)) {
            pos_ = q->end;
            if (q->range)
                return {{}, q->range};
            if (q->name && !q->name->formula.empty())
                return nameFormula(*q->name);
            return {Value::Err(q->sheet && !q->named ? "#NAME?" : "#REF!"), {}};
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
            size_t end = pos_;
            while (end < f_.size() && (std::isdigit(static_cast<unsigned char>(f_[end])) || f_[end] == '.'))
                ++end;
            if (end < f_.size() && (f_[end] == 'e' || f_[end] == 'E')) {
                size_t e = end + 1;
                if (e < f_.size() && (f_[e] == '+' || f_[e] == '-'))
                    ++e;
                if (e < f_.size() && std::isdigit(static_cast<unsigned char>(f_[e]))) {
                    while (e < f_.size() && std::isdigit(static_cast<unsigned char>(f_[e])))
                        ++e;
                    end = e;
                }
            }
            // The token holds only digits, points and an exponent: read as such, not as a typed
            // entry, since formulas of long chains read their constants over and over.
            double v = 0;
            const auto [ptr, ec] = std::from_chars(f_.data() + pos_, f_.data() + end, v);
            const bool whole = ec == std::errc() && ptr == f_.data() + end && std::isfinite(v);
            pos_ = end;
            if (!whole) {
                fail("#VALUE!");
                return {};
            }
            return {Value::Num(v), {}};
        }
        if (c == '#') {
            // An error value written out, such as #N/A (what a deleted reference leaves is #REF!).
            for (const char* e : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}) {
                const size_t n = std::strlen(e);
                if (Upper(f_.substr(pos_, n)) == e) {
                    pos_ += n;
                    return {Value::Err(e), {}};
                }
            }
            fail("#NAME?");
            pos_ = f_.size();
            return {};
        }
        if (IsNameStart(c)) {
            const size_t nameAt = pos_;
            const size_t end = wordEnd(pos_);
            const std::string name = Upper(f_.substr(pos_, end - pos_));
            pos_ = end;
            if (!eat('(')) {
                pos_ = end; // the blanks after a name may be the intersection operator
                if (isLogicalWord(name))
                    return {Value::Bool(name == "TRUE"), {}};
                // A defined name stands for its range or its formula; one that names nothing any
                // more gives #REF!.
                if (const std::optional<Range> r = ws_.NameRange(name))
                    return {{}, *r};
                const Worksheet::DefinedName* seen = ws_.NameSeen(name);
                if (seen && !seen->formula.empty())
                    return nameFormula(*seen);
                return {Value::Err(seen ? "#REF!" : "#NAME?"), {}};
            }
            if (!enter())
                return {};
            const SheetFunction* fn = FindFunction(name);
            const bool elements = fn && (TakesArrays(*fn) || (array_ && TotalsArrays(*fn)));
            // In an array formula every argument a function takes as a range takes an expression
            // over ranges as the array of its values: INDEX(B1:B8,MATCH(1,(A1:A8=3)*(C1:C8="x"),0)),
            // AND(A1:A8>0), ROWS(D1:D8*2). The totals and MATCH take the array as it is; the others
            // take it as cells of a sheet of its own. Outside array formulas ROW and COLUMN of a
            // range there give every line's number: SUM(ROW(A1:A5)) is 15.
            const bool searched = fn && array_ && SearchesArrays(*fn);
            std::vector<Item> args;
            // Worked out place by place, each argument has a shape of its own (the ranges it reads
            // where one value is wanted), and so has the function's result (call).
            const Element outer = element_;
            std::vector<Shape> shapes;
            if (!eat(')')) {
                do {
                    skip();
                    if (pos_ < f_.size() && (f_[pos_] == ',' || f_[pos_] == ')')) {
                        args.push_back({{}, {}, true});
                        if (element_.on)
                            shapes.push_back({});
                        continue;
                    }
                    if (element_.on)
                        beginShape();
                    const bool ranged = fn && TakesRange(*fn, args.size());
                    const size_t argStart = pos_;
                    Item arg = elements || (searched && args.size() == 1) || (array_ && ranged) ? elementArgument() : expr();
                    auto blanksFrom = [&](size_t p) {
                        while (p < f_.size() && f_[p] == ' ')
                            ++p;
                        return p;
                    };
                    if (ranged && !array_ && lastCall_.fn && GivesLines(*lastCall_.fn) && lastCall_.begin == argStart &&
                        blanksFrom(lastCall_.end) == blanksFrom(pos_) && err_.empty()) {
                        pos_ = argStart;
                        if (element_.on)
                            beginShape();
                        arg = elementArgument();
                    }
                    if (!arg.array.empty() && !elements && !(searched && args.size() == 1))
                        arg = arrayRange(arg);
                    if (element_.on) {
                        shapes.push_back(shapeNow());
                        // Whether the argument's value lies past its own end.
                        shapes.back().past = !IsReference(arg) && arg.past;
                    }
                    // A reference holding a cell waiting on this one (its own cell among them)
                    // is a loop even where the function does not look at that cell, or stops
                    // at an error before it: a range INDIRECT or OFFSET builds is found so
                    // whatever the order the cells are computed in. A function that never reads
                    // the cells of its references (ROWS) makes none.
                    if (!fn || !ReadsNoCells(*fn))
                        for (const Range& area : FunctionArgs::AreasOf(arg))
                            if (!loop_)
                                loop_ = waitingIn(area);
                    args.push_back(std::move(arg));
                } while (eat(','));
                if (!eat(')'))
                    fail("#NAME?");
            }
            --depth_;
            Item result = call(fn, args, shapes, outer);
            lastCall_ = {fn, nameAt, pos_};
            return result;
        }
        fail("#NAME?");
        pos_ = f_.size();
        return {};
    }

    // A function's result: a value, or the reference it gave (FunctionArgs::giveRange). Worked out
    // place by place (`outer`: the place's state before the call), the result has a shape: that
    // of its arguments together; for IF and CHOOSE, that of the branch chosen when the test is
    // one value, and when the test is an array, the test's along each line it spans and the
    // largest branch's along a line it does not (a test down one column with a branch along a
    // row gives a whole table). A place past the end of a range read in an argument gives #N/A,
    // except to IFERROR and the IS functions, which take that #N/A; their result is #N/A past
    // its own shape.
    Item call(const SheetFunction* fn, const std::vector<Item>& args, const std::vector<Shape>& shapes, const Element& outer)
    {
        if (!fn) {
            lacking_ = true;
            for (const Item& arg : args) {
                for (const Range& area : FunctionArgs::AreasOf(arg))
                    noteLackingArea(area);
                if (!IsReference(arg)) {
                    mixValue(lackingArgs_, arg.v);
                    for (const Value& v : arg.array)
                        mixValue(lackingArgs_, v);
                }
            }
            return Item{Value::Err("#NAME?")};
        }
        const int n = static_cast<int>(args.size());
        if (n < fn->minArgs || (fn->maxArgs >= 0 && n > fn->maxArgs))
            return Item{Value::Err("#VALUE!")};
        const bool places = element_.on;
        if (places)
            beginShape();
        FunctionArgs a(*this, args);
        Value v = fn->eval(a);
        std::optional<Item> given = a.given();
        if (places) {
            const Shape read = shapeNow(); // the ranges the function read where one value is wanted
            Shape result;
            bool noValue = read.past; // a value the function took lies past its end
            if (GivesArgument(*fn)) {
                Shape test = shapes.empty() ? Shape{} : shapes[0];
                test.merge(read);
                const size_t chosen = given ? a.givenArgument() : SIZE_MAX;
                if (test.rows == 1 && test.cols == 1) {
                    // The branch chosen as it stands, past its end where it is.
                    result = chosen < shapes.size() ? shapes[chosen] : Shape{};
                } else {
                    Shape branches;
                    for (size_t i = 1; i < args.size(); ++i) {
                        branches.merge(shapes[i]);
                        if (args[i].range)
                            branches.merge(Shape{args[i].range->r2 - args[i].range->r1 + 1, args[i].range->c2 - args[i].range->c1 + 1});
                    }
                    result = Shape{test.rows > 1 ? test.rows : branches.rows, test.cols > 1 ? test.cols : branches.cols};
                    noValue = noValue || (chosen < shapes.size() && shapes[chosen].past) || PastOf(result);
                    // A range chosen at the place gives its cell there.
                    if (given && given->range) {
                        element_.pastEnd = false;
                        v = single(*given->range);
                        noValue = noValue || element_.pastEnd;
                    } else if (given) {
                        v = given->v;
                    }
                    given.reset();
                }
            } else {
                result = read;
                for (const Shape& s : shapes) {
                    result.merge(s);
                    noValue = noValue || s.past;
                }
                // IFERROR and the IS functions take an #N/A past a shorter range; their own
                // result is #N/A past its end.
                if (TakesErrors(*fn))
                    noValue = PastOf(result);
            }
            element_.rows = std::max(outer.rows, result.rows);
            element_.cols = std::max(outer.cols, result.cols);
            element_.pastEnd = outer.pastEnd;
            if (!given) {
                Item out{noValue ? Value::Err("#N/A") : std::move(v)};
                out.past = PastOf(result);
                if (out.v.kind == Value::Number && !std::isfinite(out.v.number))
                    out.v = Value::Err("#NUM!");
                return out;
            }
        }
        if (given)
            return std::move(*given);
        if (v.kind == Value::Number && !std::isfinite(v.number))
            return Item{Value::Err("#NUM!")};
        return Item{std::move(v)};
    }

    const Worksheet& ws_;
    const int row_, col_;
    std::string_view f_;
    const std::set<CellKey>& path_;
    std::vector<CellKey>& missing_;
    std::optional<CellKey>& loop_;
    size_t pos_ = 0;
    int depth_ = 0;
    std::string err_;
    // The names whose formulas are being worked out for this cell's formula, and how many it has
    // worked out: shared with the evaluators of those formulas.
    struct NameWork {
        std::set<const Worksheet::DefinedName*> open;
        int taken = 0;
        // Sheets of their own holding the arrays worked out for functions that take ranges
        // (arrayRange): ranges of them may be given on as references while the formula is worked out.
        std::deque<Worksheet> arrays;
    };
    // The function call read last: where it starts and ends.
    struct Call {
        const SheetFunction* fn = nullptr;
        size_t begin = 0, end = 0;
    } lastCall_;
    NameWork ownNames_;
    NameWork* names_ = &ownNames_;
    bool array_ = false;
    bool lacking_ = false, fromFile_ = false;
    // What the functions the worksheet lacks were given: the values, folded into a print, and
    // the ranges, whose cells and hidden rows inputsPrint reads (a range INDIRECT or OFFSET built
    // and a SUBTOTAL's value are inputs the formula's text does not show).
    uint64_t lackingArgs_ = 1469598103934665603ULL;
    std::vector<Range> lackingAreas_;
    // The ranges listed, each once however often it was given (a lacking function worked out at
    // every place of a SUMPRODUCT is given its range at each of them).
    std::set<std::tuple<const Worksheet*, int, int, int, int>> lackingSeen_;
    void noteLackingArea(const Range& area)
    {
        if (lackingSeen_.emplace(area.sheet, area.r1, area.c1, area.r2, area.c2).second)
            lackingAreas_.push_back(area);
    }
};

Value FunctionArgs::cell(int row, int col) { return ev_.cell(nullptr, row, col); }
Value FunctionArgs::cell(const Range& r, int row, int col) { return ev_.cell(r.sheet, row, col); }
bool FunctionArgs::blank(int row, int col) const { return ev_.blank(nullptr, row, col); }
bool FunctionArgs::blank(const Range& r, int row, int col) const { return ev_.blank(r.sheet, row, col); }

bool FunctionArgs::eachCell(const Range& r, const std::function<bool(int, int, const Value&)>& f)
{
    return ev_.eachValue(r, f);
}

Value FunctionArgs::value(size_t i) { return omitted(i) ? Value{} : ev_.single(items_[i]); }

int FunctionArgs::formulaRow() const { return ev_.row(); }
bool FunctionArgs::dates1904() const { return DayCount::From1904(); }
int FunctionArgs::formulaCol() const { return ev_.col(); }
Value FunctionArgs::lineAt(const Range& r, bool row) { return ev_.lineAt(r, row); }
std::optional<Range> FunctionArgs::reference(const std::string& text, bool a1) const { return ev_.reference(text, a1); }
bool FunctionArgs::rowHidden(const Range& r, int row) const { return ev_.sheet(r).RowHidden(row); }
bool FunctionArgs::rowFiltered(const Range& r, int row) const { return ev_.sheet(r).RowFiltered(row); }

Value FunctionArgs::giveRange(const Range& r)
{
    givenArgument_ = SIZE_MAX;
    given_ = Item{};
    given_->range = r;
    return {};
}

Value FunctionArgs::giveArgument(size_t i)
{
    givenArgument_ = i;
    given_ = items_[i];
    given_->omitted = false;
    return {};
}

Value FunctionArgs::numbers(std::vector<double>& out, bool lenient, size_t first, size_t last)
{
    for (size_t i = first; i < std::min(last, items_.size()); ++i) {
        const Item& it = items_[i];
        if (it.omitted) {
            out.push_back(0);
            continue;
        }
        if (const std::span<const Range> areas = AreasOf(it); !areas.empty()) {
            for (const Range& r : areas)
                if (Value error = ev_.rangeNumbers(r, out, lenient); error.kind == Value::Error)
                    return error;
            continue;
        }
        if (!it.array.empty()) {
            // An array an array formula worked out: its numbers, as a range gives them.
            for (const Value& v : it.array)
                if (v.kind == Value::Number)
                    out.push_back(v.number);
                else if (v.kind == Value::Error && !lenient)
                    return v;
            continue;
        }
        if (it.v.kind == Value::Empty)
            continue;
        const Value v = AsNumber(it.v);
        if (v.kind == Value::Number)
            out.push_back(v.number);
        else if (!lenient)
            return v;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Circular references. Whether a formula cell is part of a loop is decided from what the formulas
// name as written (every reference and range, a defined name for its range), never from the
// values met while computing nor from the order cells are computed in: a cell is in a loop when
// it reaches its own cell again through those references, even where a function would stop at
// an error before reading it. Before a formula cell is first computed after a change, the formula
// cells it reaches are sorted into strongly connected components (Tarjan's algorithm, without
// recursion); each cell is sorted once per change, so finding the loops costs the formula cells
// and their references once.
//
// A range names every formula cell inside it, and listing them one by one would make a running
// total's ranges cost the square of its rows. Instead the formula cells of each column are the
// leaves of a complete binary tree whose inner nodes each stand for the run of cells below them,
// and a range names, in each column it spans, the few nodes that cover its cells (two per level at
// most). The inner nodes only lead down, so every cycle through them is a cycle of formula cells;
// a cell is in a loop when its component holds anything besides itself, or when its formula names
// its own cell directly.

// The formula cells of one sheet as nodes: ids 0 .. cells - 1 for the cells, by columns and then
// rows, and after them the inner nodes of each column's tree.
struct LoopGraph {
    struct Column {
        int col = 0;
        int first = 0;  // the id of its first formula cell
        int count = 0;  // its formula cells
        int leaves = 1; // count rounded up to a power of two: leaf k (from 0) is tree node leaves + k
        int inner = 0;  // the id of inner node v (1 <= v < leaves) is inner + v
    };
    std::vector<Column> columns; // in order of columns
    std::vector<int> rows, cols; // the row and column of each formula cell, by id
    // Tarjan's state of each node: the order it was reached in (-1: not yet reached since the
    // last change), the lowest order reachable from it within the search, and whether it is on
    // the search's stack.
    std::vector<int> reached, low;
    std::vector<char> stacked;
    int cells() const { return static_cast<int>(rows.size()); }
};

class LoopFinder {
public:
    // Marks the loops among the formula cells that (row, col) of `ws` reaches, unless the cell
    // has been looked at since the last change; returns whether it looked.
    static bool Find(const Worksheet& ws, int row, int col)
    {
        LoopGraph& g = Graph(ws);
        const int id = CellId(g, row, col);
        if (id < 0 || g.reached[static_cast<size_t>(id)] >= 0)
            return false;
        static thread_local LoopFinder finder; // its lists kept from one search to the next
        finder.search({&ws, &g, id});
        return true;
    }

private:
    struct Node {
        const Worksheet* ws;
        LoopGraph* g;
        int id;
        bool operator==(const Node& o) const { return g == o.g && id == o.id; }
    };
    struct Frame {
        Node n;
        // The nodes it names: from edges_[begin] to the end of edges_ while it is the top frame;
        // `next` is the next one to follow.
        size_t begin, next;
        bool self; // its formula names its own cell
    };

    static LoopGraph& Graph(const Worksheet& ws)
    {
        if (ws.graph_.p)
            return *ws.graph_.p;
        auto g = std::make_shared<LoopGraph>();
        std::map<int, std::vector<int>> byColumn;
        for (const auto& [k, c] : ws.cells_)
            if (c.kind == Worksheet::Cell::Formula)
                byColumn[k.second].push_back(k.first);
        for (auto& [col, rows] : byColumn) {
            LoopGraph::Column c;
            c.col = col;
            c.first = g->cells();
            c.count = static_cast<int>(rows.size());
            while (c.leaves < c.count)
                c.leaves *= 2;
            g->rows.insert(g->rows.end(), rows.begin(), rows.end());
            g->cols.insert(g->cols.end(), rows.size(), col);
            g->columns.push_back(c);
        }
        int nodes = g->cells();
        for (LoopGraph::Column& c : g->columns) {
            c.inner = nodes - 1;
            nodes += c.leaves - 1;
        }
        g->reached.assign(static_cast<size_t>(nodes), -1);
        g->low.assign(static_cast<size_t>(nodes), 0);
        g->stacked.assign(static_cast<size_t>(nodes), 0);
        ws.graph_.p = g;
        return *g;
    }

    // The id of the formula cell (row, col); -1 when it holds no formula.
    static int CellId(const LoopGraph& g, int row, int col)
    {
        const auto c = std::lower_bound(g.columns.begin(), g.columns.end(), col,
                                        [](const LoopGraph::Column& x, int v) { return x.col < v; });
        if (c == g.columns.end() || c->col != col)
            return -1;
        const auto from = g.rows.begin() + c->first, to = from + c->count;
        const auto it = std::lower_bound(from, to, row);
        return it != to && *it == row ? static_cast<int>(it - g.rows.begin()) : -1;
    }

    // Tree node `t` of column `c` as a node id; -1 for a leaf past the column's cells.
    static int TreeNode(const LoopGraph::Column& c, int t)
    {
        if (t < c.leaves)
            return c.inner + t;
        return t - c.leaves < c.count ? c.first + t - c.leaves : -1;
    }

    // Lists the nodes `n` names; returns whether that includes its own cell.
    bool name(const Node& n)
    {
        LoopGraph& g = *n.g;
        if (n.id >= g.cells()) {
            // An inner node: its two children.
            const auto c = std::prev(std::upper_bound(g.columns.begin(), g.columns.end(), n.id,
                                                      [](int id, const LoopGraph::Column& x) { return id < x.inner + 1; }));
            const int v = n.id - c->inner;
            for (const int t : {2 * v, 2 * v + 1})
                if (const int id = TreeNode(*c, t); id >= 0)
                    edges_.push_back({n.ws, &g, id});
            return false;
        }
        bool self = false;
        const size_t i = static_cast<size_t>(n.id);
        const Worksheet::Cell* cell = n.ws->find(g.rows[i], g.cols[i]);
        if (!cell || cell->kind != Worksheet::Cell::Formula)
            return false;
        auto edgesTo = [&](const Worksheet& s, const Range& r) {
            LoopGraph& h = Graph(s);
            auto c = std::lower_bound(h.columns.begin(), h.columns.end(), r.c1,
                                      [](const LoopGraph::Column& x, int v) { return x.col < v; });
            for (; c != h.columns.end() && c->col <= r.c2; ++c) {
                const auto from = h.rows.begin() + c->first, to = from + c->count;
                int lo = static_cast<int>(std::lower_bound(from, to, r.r1) - from);
                int hi = static_cast<int>(std::upper_bound(from, to, r.r2) - from);
                // The nodes covering leaves [lo, hi), from the bottom of the tree up.
                auto add = [&](int t) {
                    const int id = TreeNode(*c, t);
                    self = self || (&h == &g && id == n.id);
                    edges_.push_back({&s, &h, id});
                };
                for (lo += c->leaves, hi += c->leaves; lo < hi; lo /= 2, hi /= 2) {
                    if (lo % 2)
                        add(lo++);
                    if (hi % 2)
                        add(--hi);
                }
            }
        };
        EachReference(*n.ws, cell->text, edgesTo, g.rows[i], g.cols[i]);
        return self;
    }

    void enter(const Node& n)
    {
        n.g->reached[static_cast<size_t>(n.id)] = n.g->low[static_cast<size_t>(n.id)] = count_++;
        n.g->stacked[static_cast<size_t>(n.id)] = 1;
        stack_.push_back(n);
        const size_t begin = edges_.size();
        const bool self = name(n);
        frames_.push_back({n, begin, begin, self});
    }

    void search(const Node& root)
    {
        count_ = 0; // only the order of nodes on the stack is compared, all of this search
        enter(root);
        while (!frames_.empty()) {
            Frame& f = frames_.back();
            LoopGraph& g = *f.n.g;
            const size_t id = static_cast<size_t>(f.n.id);
            if (f.next < edges_.size()) {
                const Node w = edges_[f.next++];
                const size_t wid = static_cast<size_t>(w.id);
                if (w.g->reached[wid] < 0)
                    enter(w); // f is not used after this
                else if (w.g->stacked[wid])
                    g.low[id] = std::min(g.low[id], w.g->reached[wid]);
                continue;
            }
            const Frame done = f;
            frames_.pop_back();
            edges_.resize(done.begin);
            if (g.low[id] == g.reached[id]) {
                // A component: the nodes on the stack down to this one.
                const auto from = std::find(stack_.rbegin(), stack_.rend(), done.n).base() - 1;
                const bool loop = stack_.end() - from > 1 || done.self;
                for (auto it = from; it != stack_.end(); ++it) {
                    it->g->stacked[static_cast<size_t>(it->id)] = 0;
                    if (loop && it->id < it->g->cells())
                        Evaluator::MarkLoop(*it->ws, it->g->rows[static_cast<size_t>(it->id)], it->g->cols[static_cast<size_t>(it->id)]);
                }
                stack_.erase(from, stack_.end());
            }
            if (!frames_.empty()) {
                const Node& p = frames_.back().n;
                p.g->low[static_cast<size_t>(p.id)] = std::min(p.g->low[static_cast<size_t>(p.id)], g.low[id]);
            }
        }
    }

    std::vector<Node> edges_, stack_;
    std::vector<Frame> frames_;
    int count_ = 0;
};

Value Evaluator::Compute(const Worksheet& ws, int row, int col)
{
    auto cellOf = [](const CellKey& c) -> const Worksheet::Cell& { return *c.ws->find(c.row, c.col); };
    auto done = [](const Worksheet::Cell& c, const Worksheet& s) { return c.stamp == s.computed_; };
    // Depth first over the formula cells still to compute: a cell whose formula names cells
    // without a value stays on the list under them and is computed again once they have one. The
    // cells entered and not yet computed are the path to the cell on top, each waiting on the
    // next. A cell's loops are found as it is entered, so a cell of a loop is never computed:
    // it shows 0.
    std::vector<CellKey> work{{&ws, row, col}}, order;
    std::set<CellKey> path;
    std::vector<CellKey> missing;
    std::optional<CellKey> loop;
    while (!work.empty()) {
        const CellKey cur = work.back();
        const Worksheet::Cell& cell = cellOf(cur);
        if (done(cell, *cur.ws)) {
            work.pop_back(); // listed twice and computed meanwhile
            continue;
        }
        if (path.insert(cur).second) {
            if (LoopFinder::Find(*cur.ws, cur.row, cur.col) && done(cell, *cur.ws)) {
                // found to be part of a loop
                path.erase(cur);
                work.pop_back();
                continue;
            }
            order.push_back(cur);
        }
        missing.clear();
        loop.reset();
        ++cur.ws->runs_;
        const Worksheet::Cell::FileFormula* file = cell.file.get();
        const bool array = file && file->rows > 0;
        Evaluator ev(*cur.ws, cur.row, cur.col, cell.text, path, missing, loop);
        // Each cell of an array formula's block is its place of the array.
        const std::optional<Range> block = array ? cur.ws->blockOf(cur.row, cur.col) : std::nullopt;
        Value v = ev.Run(array, block ? cur.row - block->r1 : 0, block ? cur.col - block->c1 : 0);
        // A formula the worksheet cannot compute shows what the file held while the cells it
        // names hold what they held then, and its error once they changed.
        if (ev.lacking() && file && file->held) {
            const uint64_t print = ev.inputsPrint();
            if (missing.empty()) {
                if (!file->inputs)
                    file->inputs = print;
                if (*file->inputs == print)
                    v = *file->held;
            }
        }
        const bool fromFile = ev.lacking() || ev.fromFile();
        if (loop) {
            // A loop the references as written do not show: a function reading beyond the range
            // it was given (SUMIF's range summed takes the shape of the range tested). The cells
            // from the one named back to this one wait on each other: they are its cells. Nothing
            // computed so far read any of them, since none had a value.
            auto from = std::find(order.begin(), order.end(), *loop);
            if (from == order.end())
                from = order.end() - 1; // (cannot be: the cell named back is on the path)
            for (auto it = from; it != order.end(); ++it) {
                MarkLoop(*it->ws, it->row, it->col);
                path.erase(*it);
            }
            order.erase(from, order.end());
            continue;
        }
        if (missing.empty()) {
            cell.value = std::move(v);
            cell.fromFile = fromFile;
            cell.lacking = ev.lacking();
            cell.loop = false;
            cell.stamp = cur.ws->computed_;
            path.erase(cur);
            order.pop_back();
            work.pop_back();
        } else {
            work.insert(work.end(), missing.rbegin(), missing.rend());
        }
    }
    const Worksheet::Cell& c = *ws.find(row, col);
    return c.loop ? Value::Num(0) : c.value;
}

void Evaluator::MarkLoop(const Worksheet& ws, int row, int col)
{
    const Worksheet::Cell& c = *ws.find(row, col);
    c.stamp = ws.computed_;
    c.loop = true;
    c.fromFile = false;
    c.lacking = false;
}

Value Worksheet::evaluate(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c)
        return {};
    if (c->kind != Cell::Formula)
        return Evaluator::Plain(*c);
    if (c->stamp == computed_)
        return c->loop ? Value::Num(0) : c->value;
    return Evaluator::Compute(*this, row, col);
}

const std::vector<SheetFunction>& SheetFunctions()
{
    // The families of functions, gathered into one list in order of names.
    static const std::vector<SheetFunction> table = [] {
        std::vector<SheetFunction> all;
        for (std::span<const SheetFunction> family : {MathFunctions(), TextFunctions(), LookupFunctions(), DateFunctions()})
            all.insert(all.end(), family.begin(), family.end());
        std::sort(all.begin(), all.end(),
                  [](const SheetFunction& a, const SheetFunction& b) { return std::strcmp(a.name, b.name) < 0; });
        return all;
    }();
    return table;
}

const std::vector<ExampleCell>& FunctionExampleCells()
{
    static const std::vector<ExampleCell> cells = {
        {"A1", "Day"}, {"B1", "Won"},  {"C1", "Hands"}, {"A2", "Mon"}, {"B2", "12.5"}, {"C2", "100"},
        {"A3", "Tue"}, {"B3", "-4"},   {"C3", "80"},    {"A4", "Wed"}, {"B4", "off"},  {"A5", "Thu"},
        {"B5", "20"},  {"C5", "120"},
    };
    return cells;
}

bool IsSheetFunction(std::string_view upperName) { return FindFunction(upperName) != nullptr; }

namespace {

// Calls f(name) with the name, in upper case, of each function a formula calls, in order.
template <class F> void ForEachCall(std::string_view formula, F f)
{
    for (size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {
            // A text, or a sheet's name in quotes.
            size_t k = i + 1;
            while (k < formula.size() && !(formula[k] == c && (k + 1 >= formula.size() || formula[k + 1] != c)))
                k += formula[k] == c ? 2 : 1;
            i = k + 1;
            continue;
        }
        if (!IsNameStart(c) || (i > 0 && (IsWordChar(formula[i - 1]) || formula[i - 1] == '.' || formula[i - 1] == '$'))) {
            ++i;
            continue;
        }
        const size_t end = NameEnd(formula, i);
        size_t q = end;
        while (q < formula.size() && formula[q] == ' ')
            ++q;
        if (q < formula.size() && formula[q] == '(')
            f(Upper(formula.substr(i, end - i)));
        i = end;
    }
}

} // namespace

std::vector<std::string> FunctionsLacking(std::string_view formula)
{
    std::vector<std::string> out;
    ForEachCall(formula, [&](std::string name) {
        if (IsSheetFunction(name))
            return;
        // Newer functions as workbook files write them: "_xlfn.CONCAT", "_xlfn._xlws.SORT".
        for (const std::string_view prefix : {"_XLFN.", "_XLWS."})
            if (name.compare(0, prefix.size(), prefix) == 0)
                name.erase(0, prefix.size());
        if (std::find(out.begin(), out.end(), name) == out.end())
            out.push_back(std::move(name));
    });
    return out;
}

bool HoldsArrayConstant(std::string_view formula)
{
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '{')
            return true;
        if (c == '"' || c == '\'') {
            // A text, or a sheet's name in quotes, may hold a brace of its own.
            size_t k = i + 1;
            while (k < formula.size() && !(formula[k] == c && (k + 1 >= formula.size() || formula[k + 1] != c)))
                k += formula[k] == c ? 2 : 1;
            i = k;
        }
    }
    return false;
}

bool FunctionArgs::eachCellButSubtotals(const Range& r, const std::function<bool(int, int, const Value&)>& f)
{
    return ev_.eachValue(r, f, Evaluator::callsSubtotal);
}

// ---------------------------------------------------------------------------------------------
// Formulas as workbook files give them: array formulas and the values the files held.

void Worksheet::SetArrayFormula(int row, int col, const std::string& formula, int rows, int cols)
{
    rows = std::clamp(rows, 1, kMaxRows - row + 1);
    cols = std::clamp(cols, 1, kMaxCols - col + 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            Cell& c = at(row + i, col + j);
            c.kind = Cell::Formula;
            c.text = formula;
            auto f = std::make_shared<Cell::FileFormula>();
            f->rows = rows;
            f->cols = cols;
            f->row = i;
            f->col = j;
            c.file = std::move(f);
        }
    changed();
}

std::optional<Range> Worksheet::blockOf(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula || !c->file || c->file->rows == 0)
        return std::nullopt;
    const Cell::FileFormula& f = *c->file;
    const Range block{row - f.row, col - f.col, row - f.row + f.rows - 1, col - f.col + f.cols - 1};
    auto holds = [&](const Cell* at, int i, int j) {
        return at && at->kind == Cell::Formula && at->file && at->file->rows == f.rows && at->file->cols == f.cols &&
               at->file->row == i && at->file->col == j && at->text == c->text;
    };
    const Cell* first = find(block.r1, block.c1);
    if (!holds(first, 0, 0))
        return Range{row, col, row, col};
    if (first->blockStamp != computed_) {
        bool whole = true;
        for (int i = 0; i < f.rows && whole; ++i)
            for (int j = 0; j < f.cols && whole; ++j)
                whole = holds(find(block.r1 + i, block.c1 + j), i, j);
        first->blockWhole = whole;
        first->blockStamp = computed_;
    }
    return first->blockWhole ? block : Range{row, col, row, col};
}

std::pair<int, int> Worksheet::ArraySize(int row, int col) const
{
    const std::optional<Range> b = blockOf(row, col);
    if (!b || b->r1 != row || b->c1 != col)
        return {0, 0};
    return {b->r2 - b->r1 + 1, b->c2 - b->c1 + 1};
}

std::optional<Range> Worksheet::ArrayBlock(int row, int col) const
{
    const std::optional<Range> b = blockOf(row, col);
    if (!b || (b->r1 == b->r2 && b->c1 == b->c2))
        return std::nullopt;
    return b;
}

void Worksheet::SetHeldValue(int row, int col, const Value& v)
{
    Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return;
    auto f = c->file ? std::make_shared<Cell::FileFormula>(*c->file) : std::make_shared<Cell::FileFormula>();
    f->held = v;
    f->inputs.reset();
    c->file = std::move(f);
    changed();
}

std::optional<Value> Worksheet::HeldValue(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula || !c->file)
        return std::nullopt;
    return c->file->held;
}

bool Worksheet::Uncomputable(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return false;
    evaluate(row, col);
    return c->lacking;
}

bool Worksheet::ComputedHere(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind != Cell::Formula)
        return true;
    evaluate(row, col);
    return !c->fromFile;
}

namespace {

const SheetFunction* FindFunction(std::string_view upperName)
{
    const std::vector<SheetFunction>& t = SheetFunctions();
    const auto it = std::lower_bound(t.begin(), t.end(), upperName,
                                     [](const SheetFunction& f, std::string_view n) { return f.name < n; });
    return it != t.end() && it->name == upperName ? &*it : nullptr;
}

} // namespace

} // namespace kel::sheet
