#include "sheet/worksheet.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cctype>
#include <cmath>
#include <sstream>
#include <tuple>

#include "base/format.h"
#include "sheet/formula.h"
#include "sheet/sheetdate.h"
#include "sheet/workbook.h"

namespace kel::sheet {

namespace {

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

std::string ColumnName(int col)
{
    std::string s;
    while (col > 0) {
        const int d = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + d));
        col = (col - 1) / 26;
    }
    return s;
}

std::string RefText(int row, int col) { return ColumnName(col) + std::to_string(row); }

std::optional<std::pair<int, int>> ParseRef(std::string_view text)
{
    const std::string t = Trim(text);
    const std::optional<RefToken> r = RefAt(t, 0);
    if (!r || r->end != t.size())
        return std::nullopt;
    return std::make_pair(r->row, r->col);
}

std::optional<Range> ParseRange(std::string_view text)
{
    const std::string t = Trim(text);
    const size_t colon = t.find(':');
    const auto a = ParseRef(colon == std::string::npos ? t : t.substr(0, colon));
    const auto b = colon == std::string::npos ? a : ParseRef(t.substr(colon + 1));
    if (!a || !b)
        return std::nullopt;
    return Range{std::min(a->first, b->first), std::min(a->second, b->second), std::max(a->first, b->first),
                 std::max(a->second, b->second)};
}

namespace {

// A typed number without its sign: digits, a point, an exponent. Commas group the whole part's
// digits by thousands: each stands after a digit with exactly three digits after it up to the
// next comma, the point, the exponent or the end ("1,234,567", "1234,567"); "1,23" and "1,2,3"
// are no numbers.
std::optional<double> plainNumber(std::string_view t)
{
    auto digit = [&](size_t i) { return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); };
    std::string digits;
    const size_t point = std::min(t.find_first_of(".eE"), t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ',') {
            if (i == 0 || i > point || !digit(i - 1) || !digit(i + 1) || !digit(i + 2) || !digit(i + 3) ||
                !(i + 4 == point || (i + 4 < t.size() && t[i + 4] == ',')))
                return std::nullopt;
            continue;
        }
        digits += t[i];
    }
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits[0])) || digits[0] == '.'))
        return std::nullopt;
    std::istringstream in(digits);
    in.imbue(std::locale::classic());
    double v = 0;
    in >> v;
    if (in.fail() || !in.eof() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A whole number and a fraction, "1 1/2" or "0 3/4" (the numerator may pass the denominator, as
// in "1 3/2"); the digits of the denominator are returned in `denDigits`.
std::optional<double> fractionNumber(std::string_view t, size_t& denDigits)
{
    const size_t blank = t.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    const std::string_view whole = t.substr(0, blank);
    std::string_view rest = t.substr(blank);
    while (!rest.empty() && rest[0] == ' ')
        rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos || !allDigits(whole) || !allDigits(rest.substr(0, slash)) ||
        !allDigits(rest.substr(slash + 1)))
        return std::nullopt;
    const std::optional<double> w = plainNumber(whole), n = plainNumber(rest.substr(0, slash)),
                                d = plainNumber(rest.substr(slash + 1));
    if (!w || !n || !d || *d == 0)
        return std::nullopt;
    denDigits = rest.size() - slash - 1;
    return *w + *n / *d;
}

// A typed number, amount, percentage or fraction with the format code typing it gives the cell.
std::optional<TypedNumber> typedNumber(std::string_view text)
{
    std::string t = Trim(text);
    // An amount in parentheses is negative: "(5)", "($1,250.00)".
    const bool parens = t.size() > 2 && t.front() == '(' && t.back() == ')';
    if (parens)
        t = Trim(std::string_view(t).substr(1, t.size() - 2));
    bool negative = parens, signedAlready = false, currency = false;
    // One sign, before or after the currency sign ("-$4", "$-4"); none inside parentheses.
    auto sign = [&] {
        if (t.empty() || (t[0] != '-' && t[0] != '+'))
            return true;
        if (parens || signedAlready)
            return false;
        negative = t[0] == '-';
        signedAlready = true;
        t.erase(0, 1);
        return true;
    };
    if (!sign())
        return std::nullopt;
    if (!t.empty() && t[0] == '$') {
        currency = true;
        t.erase(0, 1);
        if (!sign())
            return std::nullopt;
    }
    if (t.empty())
        return std::nullopt;
    TypedNumber out;
    const bool decimals = t.find('.') != std::string::npos;
    std::optional<double> v;
    if (t.back() == '%') {
        if (parens)
            return std::nullopt;
        t.pop_back();
        v = plainNumber(t);
        if (v)
            *v *= 0.01;
        out.code = decimals ? "0.00%" : "0%";
    } else if (size_t denDigits = 0; !currency && (v = fractionNumber(t, denDigits))) {
        // As many places as the denominator has digits, so the cell shows the fraction typed (in
        // its lowest terms); a fraction code finds denominators of up to five digits, so a longer
        // one leaves the general form, which shows the value's decimals.
        if (denDigits <= kFractionPlaces)
            out.code = "# " + std::string(denDigits, '?') + "/" + std::string(denDigits, '?');
    } else {
        v = plainNumber(t);
        if (currency)
            out.code = decimals ? "$#,##0.00" : "$#,##0";
    }
    if (!v)
        return std::nullopt;
    out.value = negative ? -*v : *v;
    return out;
}

} // namespace

std::optional<double> EntryNumber(std::string_view text)
{
    const std::optional<TypedNumber> n = typedNumber(text);
    return n ? std::optional<double>(n->value) : std::nullopt;
}

std::optional<TypedNumber> ReadTypedNumber(std::string_view text)
{
    if (std::optional<TypedNumber> n = typedNumber(text))
        return n;
    // Dates and times start with a digit or with a month's name ("Mar 15, 2024"); a text that
    // starts with anything but a letter or a digit is read no further.
    const std::string t = Trim(text);
    if (t.empty() || !std::isalnum(static_cast<unsigned char>(t[0])))
        return std::nullopt;
    if (const std::optional<TypedDate> d = ReadTypedDate(t))
        return TypedNumber{d->serial, d->code, true};
    return std::nullopt;
}

bool TypedAsText(std::string_view text)
{
    if (text.empty() || text[0] == '\'' || (text[0] == '=' && text.size() > 1))
        return false;
    if (ReadTypedNumber(text))
        return false;
    const std::string t = Upper(Trim(text));
    return t != "TRUE" && t != "FALSE";
}

// ---------------------------------------------------------------------------------------------
// Merged cells

const Range* Worksheet::MergedAt(int row, int col) const
{
    for (const Range& m : Merged)
        if (row >= m.r1 && row <= m.r2 && col >= m.c1 && col <= m.c2)
            return &m;
    return nullptr;
}

bool Worksheet::AddMerged(const Range& r)
{
    if (r.r1 < 1 || r.c1 < 1 || r.r2 > kMaxRows || r.c2 > kMaxCols || r.r1 > r.r2 || r.c1 > r.c2 ||
        (r.r1 == r.r2 && r.c1 == r.c2))
        return false;
    for (const Range& m : Merged)
        if (r.r1 <= m.r2 && m.r1 <= r.r2 && r.c1 <= m.c2 && m.c1 <= r.c2)
            return false;
    Merged.push_back(r);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Cells

Worksheet::Cell* Worksheet::find(int row, int col)
{
    auto it = cells_.find({row, col});
    return it == cells_.end() ? nullptr : &it->second;
}

const Worksheet::Cell* Worksheet::find(int row, int col) const
{
    auto it = cells_.find({row, col});
    return it == cells_.end() ? nullptr : &it->second;
}

Worksheet::Cell& Worksheet::at(int row, int col) { return cells_[{row, col}]; }

Worksheet::SerialNumber::SerialNumber()
{
    static std::atomic<uint64_t> next{1};
    v = next++;
}

uint64_t Worksheet::NewStamp()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}

Worksheet::~Worksheet()
{
    if (book_.p)
        book_.p->Release(*this);
}

void Worksheet::changed()
{
    dropComputed();
    ++edits_.v;
    Modified = true;
}

void Worksheet::touched()
{
    ++edits_.v;
    Modified = true;
}

void Worksheet::dropComputed() const
{
    if (book_.p) {
        book_.p->Changed();
        return;
    }
    forget();
}

void Worksheet::forget() const
{
    computed_ = NewStamp();
    graph_.p.reset();
    index_.p.reset();
}

const Worksheet::CellIndex& Worksheet::index() const
{
    if (index_.p)
        return *index_.p;
    auto x = std::make_shared<CellIndex>();
    x->entries.reserve(cells_.size());
    for (const auto& [k, c] : cells_) {
        CellIndex::Entry& e = x->entries.emplace_back();
        e.row = k.first;
        e.col = static_cast<int16_t>(k.second);
        e.isNumber = c.kind == Cell::Number;
        if (e.isNumber)
            e.number = c.number;
        else
            e.cell = &c;
    }
    const int last = x->entries.empty() ? 0 : std::max(0, x->entries.back().row);
    x->rowStart.resize(static_cast<size_t>(last) + 2);
    size_t i = 0;
    for (int row = 0; row <= last + 1; ++row) {
        while (i < x->entries.size() && x->entries[i].row < row)
            ++i;
        x->rowStart[static_cast<size_t>(row)] = static_cast<uint32_t>(i);
    }
    index_.p = x;
    return *x;
}

const Worksheet* Worksheet::SheetNamed(std::string_view name) const
{
    if (book_.p)
        return book_.p->Find(name);
    const QString n = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return n.compare(QString::fromStdString(Name), Qt::CaseInsensitive) == 0 ? this : nullptr;
}

std::vector<std::pair<int, int>> Worksheet::CircularCells() const
{
    for (const auto& [k, c] : cells_)
        if (c.kind == Cell::Formula)
            evaluate(k.first, k.second);
    std::vector<std::pair<int, int>> loops;
    for (const auto& [k, c] : cells_)
        if (c.kind == Cell::Formula && c.stamp == computed_ && c.loop)
            loops.push_back(k);
    return loops;
}

bool Worksheet::InLoop(int row, int col) const
{
    const Cell* c = find(row, col);
    return c && c->kind == Cell::Formula && c->stamp == computed_ && c->loop;
}

std::string CircularNotice(const Worksheet& ws, int row, int col)
{
    return "Circular reference: the formula in " + ws.Name + "!" + RefText(row, col) +
           " refers to its own cell, directly or through other cells. The cells of the loop show 0 until the loop is broken.";
}

long Worksheet::CellsIn(const Range& r) const
{
    long n = 0;
    ForEachCell(r, [&](int, int) {
        ++n;
        return true;
    });
    return n;
}

void Worksheet::dropIfBlank(int row, int col)
{
    auto it = cells_.find({row, col});
    if (it != cells_.end() && it->second.kind == Cell::None && it->second.format.plain())
        cells_.erase(it);
}

void Worksheet::SetEntry(int row, int col, const std::string& entry)
{
    if (!entry.empty() && entry[0] == '\'') {
        SetText(row, col, entry.substr(1));
        return;
    }
    if (!entry.empty() && entry[0] == '=' && entry.size() > 1) {
        SetFormula(row, col, entry.substr(1));
        return;
    }
    if (entry.empty()) {
        if (Cell* c = find(row, col)) {
            c->kind = Cell::None;
            c->text.clear();
            dropIfBlank(row, col);
            changed();
        }
        return;
    }
    if (const std::optional<TypedNumber> n = ReadTypedNumber(entry)) {
        SetNumber(row, col, n->value);
        // A cell that shows dates keeps its format for a typed date; a cell without a format
        // takes a typed percent's, amount's or fraction's ("0.5%" shows 0.50%, "$3" $3).
        const std::string& has = Format(row, col).numberFormat;
        if (!n->code.empty() && (n->date ? !IsDateFormat(has) : has.empty()))
            at(row, col).format.numberFormat = n->code;
        return;
    }
    if (const std::string t = Upper(Trim(entry)); t == "TRUE" || t == "FALSE") {
        SetLogical(row, col, t == "TRUE");
        return;
    }
    SetText(row, col, entry);
}

void Worksheet::SetNumber(int row, int col, double v)
{
    Cell& c = at(row, col);
    c.kind = Cell::Number;
    c.number = v;
    c.text.clear();
    changed();
}

void Worksheet::SetLogical(int row, int col, bool v)
{
    Cell& c = at(row, col);
    c.kind = Cell::Logical;
    c.number = v ? 1 : 0;
    c.text.clear();
    changed();
}

void Worksheet::SetText(int row, int col, const std::string& text)
{
    Cell& c = at(row, col);
    c.kind = text.empty() ? Cell::None : Cell::Text;
    c.text = text;
    dropIfBlank(row, col);
    changed();
}

void Worksheet::SetFormula(int row, int col, const std::string& formula)
{
    Cell& c = at(row, col);
    c.kind = Cell::Formula;
    c.text = formula;
    changed();
}

namespace {

// The shortest text that reads back as exactly `v`.
std::string ExactText(double v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A serial date and time as a user types it: the day in the user's short date order (the ISO
// form where that order does not read back), the time of day as "13:45:00". Nothing when typing
// the text would not give the serial back (a day before 1 January 1900, 29 February 1900, or a
// time finer than the second).
std::optional<std::string> TypedDateText(double serial)
{
    const std::optional<SheetDate> d = DateFromSerial(serial);
    if (!d)
        return std::nullopt;
    // Within a tenth of a millisecond: the time is whole seconds, up to the rounding of its
    // fraction of a day.
    auto readsBack = [&](const std::string& text) {
        const std::optional<TypedDate> t = ReadTypedDate(text);
        return t && std::fabs(t->serial - serial) < 1e-9;
    };
    char time[16];
    std::snprintf(time, sizeof time, "%d:%02d:%02d", d->hour, d->minute, d->second);
    if (serial < 1)
        return readsBack(time) ? std::optional<std::string>(time) : std::nullopt;
    const std::optional<double> day = SerialFromDate(d->year, d->month, d->day);
    if (!day)
        return std::nullopt;
    const bool hasTime = d->hour != 0 || d->minute != 0 || d->second != 0;
    for (const std::string& code : {ShortDateCode(), std::string("yyyy-mm-dd")}) {
        const std::string text = FormatNumber(*day, code) + (hasTime ? std::string(" ") + time : std::string());
        if (readsBack(text))
            return text;
    }
    return std::nullopt;
}

} // namespace

std::string Worksheet::exactEntry(int row, int col, bool* text) const
{
    const Cell* c = find(row, col);
    if (text)
        *text = c && c->kind == Cell::Text;
    if (c && c->kind == Cell::Text)
        return c->text;
    return c && c->kind == Cell::Number ? ExactText(c->number) : Entry(row, col);
}

void Worksheet::putEntry(int row, int col, const std::string& entry, bool text)
{
    if (text)
        SetText(row, col, entry);
    else
        SetEntry(row, col, entry);
}

std::string Worksheet::Entry(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c)
        return {};
    switch (c->kind) {
    case Cell::None:
        return {};
    case Cell::Number:
        if (IsDateFormat(Format(row, col).numberFormat))
            if (const std::optional<std::string> t = TypedDateText(c->number))
                return *t;
        return GeneralText(c->number);
    case Cell::Text:
        return TypedAsText(c->text) ? c->text : "'" + c->text;
    case Cell::Formula:
        return "=" + c->text;
    case Cell::Logical:
        return c->number != 0 ? "TRUE" : "FALSE";
    }
    return {};
}

std::string Worksheet::Formula(int row, int col) const
{
    const Cell* c = find(row, col);
    return c && c->kind == Cell::Formula ? c->text : std::string();
}

bool Worksheet::HasFormula(int row, int col) const
{
    const Cell* c = find(row, col);
    return c && c->kind == Cell::Formula;
}

Value Worksheet::ValueAt(int row, int col) const { return evaluate(row, col); }

std::string Worksheet::Text(int row, int col) const { return Shown(row, col).text; }

NumberText Worksheet::Shown(int row, int col) const
{
    const Value v = evaluate(row, col);
    NumberText t;
    switch (v.kind) {
    case Value::Empty:
        break;
    case Value::Text:
        return FormatTextValue(v.text, Format(row, col).numberFormat);
    case Value::Error:
        t.text = v.text;
        break;
    case Value::Logical:
        t.text = v.number != 0 ? "TRUE" : "FALSE";
        break;
    case Value::Number:
        return FormatValue(v.number, Format(row, col).numberFormat);
    }
    return t;
}

int Worksheet::TypeCode(int row, int col) const
{
    const Cell* c = find(row, col);
    if (!c || c->kind == Cell::None)
        return 0;
    const Value v = evaluate(row, col);
    const bool formula = c->kind == Cell::Formula;
    switch (v.kind) {
    case Value::Number:
        return formula ? 4 : 1;
    case Value::Error:
        return formula ? -4 : -1;
    case Value::Text:
        return formula ? 5 : 2;
    case Value::Logical:
        return formula ? 6 : 3;
    case Value::Empty:
        return formula ? 4 : 0;
    }
    return 0;
}

const CellFormat& Worksheet::Format(int row, int col) const
{
    static const CellFormat plain;
    const Cell* c = find(row, col);
    return c ? c->format : plain;
}

void Worksheet::SetFormat(int row, int col, const CellFormat& f)
{
    if (Format(row, col) == f)
        return;
    at(row, col).format = f;
    dropIfBlank(row, col);
    changed();
}

int Worksheet::UsedRows() const
{
    int n = 0;
    for (const auto& [k, c] : cells_)
        n = std::max(n, k.first);
    return n;
}

int Worksheet::UsedCols() const
{
    int n = 0;
    for (const auto& [k, c] : cells_)
        n = std::max(n, k.second);
    return n;
}

void Worksheet::SetSelection(const Range& r)
{
    sel_ = Range{std::clamp(std::min(r.r1, r.r2), 1, kMaxRows), std::clamp(std::min(r.c1, r.c2), 1, kMaxCols),
                 std::clamp(std::max(r.r1, r.r2), 1, kMaxRows), std::clamp(std::max(r.c1, r.c2), 1, kMaxCols)};
    if (activeRow_ < sel_.r1 || activeRow_ > sel_.r2 || activeCol_ < sel_.c1 || activeCol_ > sel_.c2) {
        activeRow_ = sel_.r1;
        activeCol_ = sel_.c1;
    }
}

void Worksheet::SetActiveCell(int row, int col)
{
    activeRow_ = std::clamp(row, 1, kMaxRows);
    activeCol_ = std::clamp(col, 1, kMaxCols);
    sel_ = Range{activeRow_, activeCol_, activeRow_, activeCol_};
}

// ---------------------------------------------------------------------------------------------
// Clipboard text

std::string CutToCellLimit(const std::string& text)
{
    size_t units = 0, i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        const size_t w = c >= 0xF0 ? 2 : 1;
        if (units + w > kMaxCellText)
            break;
        units += w;
        i = std::min(text.size(), i + len);
    }
    return text.substr(0, i);
}

std::string Worksheet::TextCut::Notice() const
{
    if (cells == 0)
        return {};
    const std::string where = cells == 1 ? "the text pasted into " + RefText(row, col) + " was"
                                         : "the texts pasted into " + std::to_string(cells) + " cells, the first " +
                                               RefText(row, col) + ", were";
    return "A cell holds at most 32,767 characters: " + where + " cut to that length.";
}

std::pair<int, int> TextBlockSize(const std::string& text)
{
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    if (!t.empty() && t.back() == '\n')
        t.pop_back();
    int rows = 0, cols = 0;
    for (size_t lineStart = 0;;) {
        const size_t nl = t.find('\n', lineStart);
        const size_t end = nl == std::string::npos ? t.size() : nl;
        ++rows;
        cols = std::max(cols, 1 + static_cast<int>(std::count(t.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                              t.begin() + static_cast<std::ptrdiff_t>(end), '\t')));
        if (nl == std::string::npos)
            break;
        lineStart = nl + 1;
    }
    return {rows, cols};
}

Status PasteFits(int row, int col, int rows, int cols)
{
    const bool down = row + rows - 1 > kMaxRows, across = col + cols - 1 > kMaxCols;
    if (!down && !across)
        return Status::Ok();
    auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    const std::string edge = down && across ? "the last row and column of the sheet"
                             : down         ? "the sheet's last row (" + std::to_string(kMaxRows) + ")"
                                            : "the sheet's last column (" + ColumnName(kMaxCols) + ")";
    return Status::Error("The cells cannot be pasted at " + RefText(row, col) + ": a block of " + count(rows, "row") + " by " +
                         count(cols, "column") + " would reach past " + edge +
                         ". Nothing was pasted; choose a cell further up or to the left.");
}

Range Worksheet::PasteText(int row, int col, const std::string& text, TextCut* cut, PieceAs as)
{
    std::string t = text;
    t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
    if (!t.empty() && t.back() == '\n')
        t.pop_back();
    Range filled{row, col, row, col};
    int r = row;
    size_t lineStart = 0;
    while (lineStart <= t.size() && r <= kMaxRows) {
        const size_t nl = t.find('\n', lineStart);
        const std::string line = t.substr(lineStart, nl == std::string::npos ? std::string::npos : nl - lineStart);
        int c = col;
        size_t cellStart = 0;
        while (cellStart <= line.size() && c <= kMaxCols) {
            const size_t tab = line.find('\t', cellStart);
            std::string piece = line.substr(cellStart, tab == std::string::npos ? std::string::npos : tab - cellStart);
            if (OverCellLimit(piece)) {
                piece = CutToCellLimit(piece);
                if (cut && cut->cells++ == 0) {
                    cut->row = r;
                    cut->col = c;
                }
            }
            if (as == PieceAs::FigureOrText && !piece.empty() && !EntryNumber(piece))
                SetText(r, c, piece);
            else
                SetEntry(r, c, piece);
            filled.r2 = std::max(filled.r2, r);
            filled.c2 = std::max(filled.c2, c);
            ++c;
            if (tab == std::string::npos)
                break;
            cellStart = tab + 1;
        }
        ++r;
        if (nl == std::string::npos)
            break;
        lineStart = nl + 1;
    }
    changed();
    return filled;
}

std::string Worksheet::CopyText(const Range& r) const
{
    std::string out;
    for (int row = r.r1; row <= r.r2; ++row) {
        for (int col = r.c1; col <= r.c2; ++col) {
            if (col > r.c1)
                out += '\t';
            out += Text(row, col);
        }
        out += "\r\n";
    }
    return out;
}

Worksheet::Clip Worksheet::CopyCells(const Range& r) const
{
    Clip clip;
    clip.rows = r.r2 - r.r1 + 1;
    clip.cols = r.c2 - r.c1 + 1;
    clip.row = r.r1;
    clip.col = r.c1;
    clip.from = Serial();
    clip.edits = Edits();
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col) {
            bool text = false;
            clip.entries.push_back(exactEntry(row, col, &text));
            clip.texts.push_back(text);
            clip.formats.push_back(Format(row, col));
            clip.values.push_back(ValueAt(row, col));
        }
    return clip;
}

namespace {
// A copied entry as pasted `rows` rows and `cols` columns away: a formula's relative references
// move as far.
std::string Pasted(const std::string& entry, int rows, int cols)
{
    if (entry.size() > 1 && entry[0] == '=')
        return "=" + CopyFormula(entry.substr(1), rows, cols);
    return entry;
}
} // namespace

void Worksheet::putPasted(int row, int col, const Clip& clip, size_t k, int rows, int cols)
{
    const bool text = k < clip.texts.size() && clip.texts[k];
    putEntry(row, col, text ? clip.entries[k] : Pasted(clip.entries[k], rows, cols), text);
}

Worksheet* Worksheet::cutSource(const Clip& clip) const
{
    if (!clip.cut)
        return nullptr;
    if (clip.from == Serial())
        return const_cast<Worksheet*>(this);
    if (book_.p)
        for (Worksheet* s : book_.p->Sheets())
            if (s->Serial() == clip.from)
                return s;
    return nullptr;
}

namespace {
bool Overlap(const Range& a, const Range& b) { return a.r1 <= b.r2 && b.r1 <= a.r2 && a.c1 <= b.c2 && b.c1 <= a.c2; }
bool Within(const Range& inner, const Range& outer)
{
    return inner.r1 >= outer.r1 && inner.r2 <= outer.r2 && inner.c1 >= outer.c1 && inner.c2 <= outer.c2;
}
} // namespace

Status Worksheet::CanPaste(int row, int col, const Clip& clip) const
{
    const Worksheet* source = cutSource(clip);
    if (source && source->Edits() != clip.edits)
        return Status::Error("The sheet of the cut cells has changed since they were cut, so nothing was moved: cut them again.");
    if (Status fits = PasteFits(row, col, clip.rows, clip.cols); !fits)
        return fits;
    if (!source)
        return Status::Ok();
    const Range from{clip.row, clip.col, clip.row + clip.rows - 1, clip.col + clip.cols - 1};
    const Range to{row, col, row + clip.rows - 1, col + clip.cols - 1};
    for (const Range& m : source->Merged)
        if (Overlap(m, from) && !Within(m, from))
            return Status::Error("Part of a merged cell cannot be moved: cut all of its cells, or none of them.");
    for (const Range& m : Merged)
        if (Overlap(m, to) && !Within(m, to) && !(source == this && Within(m, from)))
            return Status::Error("The cells cannot be pasted over part of a merged cell: nothing was moved.");
    return Status::Ok();
}

Range Worksheet::PasteCells(int row, int col, const Clip& clip)
{
    if (!CanPaste(row, col, clip))
        return Range{row, col, row, col};
    if (Worksheet* source = cutSource(clip))
        return MoveCellsFrom(*source, Range{clip.row, clip.col, clip.row + clip.rows - 1, clip.col + clip.cols - 1}, row, col);
    for (int i = 0; i < clip.rows; ++i)
        for (int j = 0; j < clip.cols; ++j) {
            const size_t k = static_cast<size_t>(i * clip.cols + j);
            putPasted(row + i, col + j, clip, k, row - clip.row, col - clip.col);
            SetFormat(row + i, col + j, clip.formats[k]);
        }
    return Range{row, col, row + clip.rows - 1, col + clip.cols - 1};
}

Range Worksheet::MoveCells(const Range& from, int row, int col) { return MoveCellsFrom(*this, from, row, col); }

Range Worksheet::MoveCellsFrom(Worksheet& source, const Range& from, int row, int col)
{
    const int dr = row - from.r1, dc = col - from.c1;
    const Range to{row, col, std::min(kMaxRows, from.r2 + dr), std::min(kMaxCols, from.c2 + dc)};
    auto inside = [&](const Range& r) { return Within(r, from); };
    auto isMoved = [&](const Worksheet* s, int r, int c) { return s == &source && inside(Range{r, c, r, c}); };
    // A reference of a formula that was on sheet `was` and is now on sheet `now`: a reference to
    // cells moved names their new place; one to cells the moved ones replace has nothing left to
    // name (#REF!); any other keeps naming what it named.
    auto follow = [&](const std::string& f, const Worksheet& was, const Worksheet& now) {
        return RewriteAreas(f, [&](const AreaToken& t) -> std::string {
            const std::string as = f.substr(t.begin, t.end - t.begin);
            const Worksheet* named = t.hasSheet ? was.SheetNamed(t.sheet) : &was;
            if (!named)
                return as;
            const bool cells = t.kind == AreaToken::Cell || t.kind == AreaToken::Cells;
            const bool moves = named == &source && cells && inside(t.range());
            if (!moves && named == this && cells && Within(t.range(), to))
                return "#REF!";
            const Worksheet* target = moves ? this : named;
            if (!moves && target == &now && (t.hasSheet || &was == &now))
                return as;
            AreaToken n = t;
            if (moves)
                for (RefToken* r : {&n.a, &n.b}) {
                    r->row += dr;
                    r->col += dc;
                    if (r->row > kMaxRows || r->col > kMaxCols)
                        return "#REF!";
                }
            n.hasSheet = target != &now || (t.hasSheet && !moves);
            n.sheet = target->Name;
            return AreaText(n);
        });
    };
    // The formulas everywhere else.
    std::vector<Worksheet*> sheets;
    if (book_.p)
        sheets = book_.p->Sheets();
    for (Worksheet* s : {&source, this})
        if (std::find(sheets.begin(), sheets.end(), s) == sheets.end())
            sheets.push_back(s);
    for (Worksheet* s : sheets) {
        bool any = false;
        for (auto& [k, c] : s->cells_)
            if (c.kind == Cell::Formula && !isMoved(s, k.first, k.second))
                if (std::string t = follow(c.text, *s, *s); t != c.text) {
                    c.text = std::move(t);
                    any = true;
                }
        if (any)
            s->touched();
    }
    // The cells themselves, their own formulas following them.
    std::vector<std::pair<Key, Cell>> moving;
    source.ForEachCell(from, [&](int r, int c) {
        moving.emplace_back(Key{r, c}, source.cells_.at({r, c}));
        return true;
    });
    for (const auto& [k, c] : moving)
        source.cells_.erase(k);
    std::vector<Key> covered;
    ForEachCell(to, [&](int r, int c) {
        covered.emplace_back(r, c);
        return true;
    });
    for (const Key& k : covered)
        cells_.erase(k);
    for (auto& [k, c] : moving) {
        const Key nk{k.first + dr, k.second + dc};
        if (nk.first > kMaxRows || nk.second > kMaxCols)
            continue;
        if (c.kind == Cell::Formula)
            c.text = follow(c.text, source, *this);
        cells_[nk] = std::move(c);
    }
    // Merged ranges of the moved cells go with them; those of the cells replaced go.
    std::vector<Range> mergedMoving;
    std::erase_if(source.Merged, [&](const Range& m) {
        if (!inside(m))
            return false;
        mergedMoving.push_back(m);
        return true;
    });
    std::erase_if(Merged, [&](const Range& m) { return Within(m, to); });
    for (const Range& m : mergedMoving)
        if (m.r2 + dr <= kMaxRows && m.c2 + dc <= kMaxCols)
            Merged.push_back(Range{m.r1 + dr, m.c1 + dc, m.r2 + dr, m.c2 + dc});
    // Defined names of the moved cells follow them, whichever sheet keeps them. Moved to this
    // sheet from another, a workbook name is kept here from now on, and a sheet's own name names
    // cells of this sheet.
    // A name of cells the moved ones replace is lost, as a reference to them is.
    for (Worksheet* s : sheets)
        for (auto& [key, n] : s->names_) {
            const Worksheet* on = n.sheet.empty() ? s : s->SheetNamed(n.sheet);
            if (!n.lost && on == this && Within(n.range, to) && !(on == &source && inside(n.range))) {
                n.lost = true;
                s->touched();
            }
        }
    for (Worksheet* s : sheets)
        for (auto it = s->names_.begin(); it != s->names_.end();) {
            DefinedName& n = it->second;
            Range& r = n.range;
            if (n.lost || (n.sheet.empty() ? s : s->SheetNamed(n.sheet)) != &source || !inside(r) || r.r2 + dr > kMaxRows ||
                r.c2 + dc > kMaxCols) {
                ++it;
                continue;
            }
            r = Range{r.r1 + dr, r.c1 + dc, r.r2 + dr, r.c2 + dc};
            s->touched();
            if (&source == this) {
                ++it;
            } else if (n.book) {
                names_[it->first] = std::move(n);
                it = s->names_.erase(it);
            } else {
                n.sheet = s == this ? std::string() : Name;
                ++it;
            }
        }
    source.changed();
    changed();
    return to;
}

Range Worksheet::PasteSpecial(int row, int col, const Clip& clip, PasteWhat what)
{
    if (!PasteFits(row, col, clip.rows, clip.cols))
        return Range{row, col, row, col};
    const Range done{row, col, row + clip.rows - 1, col + clip.cols - 1};
    for (int i = 0; i < clip.rows; ++i)
        for (int j = 0; j < clip.cols; ++j) {
            const size_t k = static_cast<size_t>(i * clip.cols + j);
            const int r = row + i, c = col + j;
            switch (what) {
            case kPasteAll:
                putPasted(r, c, clip, k, row - clip.row, col - clip.col);
                SetFormat(r, c, clip.formats[k]);
                break;
            case kPasteValues: {
                const Value& v = k < clip.values.size() ? clip.values[k] : Value{};
                if (v.kind == Value::Number)
                    SetNumber(r, c, v.number);
                else if (v.kind == Value::Logical)
                    SetLogical(r, c, v.number != 0);
                else if (v.kind == Value::Empty)
                    SetEntry(r, c, "");
                else
                    SetText(r, c, v.text);
                break;
            }
            case kPasteFormulas:
                putPasted(r, c, clip, k, row - clip.row, col - clip.col);
                break;
            case kPasteFormats:
                SetFormat(r, c, clip.formats[k]);
                break;
            }
        }
    changed();
    return done;
}

void Worksheet::PaintFormats(const Range& r, const Clip& clip)
{
    if (clip.rows <= 0 || clip.cols <= 0)
        return;
    for (int row = r.r1; row <= r.r2; ++row)
        for (int col = r.c1; col <= r.c2; ++col)
            SetFormat(row, col, clip.formats[static_cast<size_t>(((row - r.r1) % clip.rows) * clip.cols + (col - r.c1) % clip.cols)]);
}

void Worksheet::Clear(const Range& r, int kind)
{
    std::vector<Key> keys;
    for (const auto& [k, c] : cells_)
        if (k.first >= r.r1 && k.first <= r.r2 && k.second >= r.c1 && k.second <= r.c2)
            keys.push_back(k);
    for (const Key& k : keys) {
        Cell& c = cells_[k];
        if (kind == 1 || kind == 3) {
            c.kind = Cell::None;
            c.text.clear();
        }
        if (kind == 1 || kind == 2)
            c.format = CellFormat{};
        dropIfBlank(k.first, k.second);
    }
    changed();
}

void Worksheet::Sort(const Range& r, int key)
{
    struct Row {
        std::vector<std::string> entries;
        std::vector<bool> texts;
        std::vector<CellFormat> formats;
        Value keyValue;
    };
    std::vector<Row> rows;
    for (int row = r.r1; row <= r.r2; ++row) {
        Row x;
        for (int col = r.c1; col <= r.c2; ++col) {
            bool text = false;
            x.entries.push_back(exactEntry(row, col, &text));
            x.texts.push_back(text);
            x.formats.push_back(Format(row, col));
        }
        x.keyValue = ValueAt(row, r.c1);
        rows.push_back(std::move(x));
    }
    // Numbers, texts, logical values, errors, then empty cells.
    auto rank = [](const Value& v) {
        return v.kind == Value::Number ? 0 : v.kind == Value::Text ? 1 : v.kind == Value::Logical ? 2 : v.kind == Value::Error ? 3 : 4;
    };
    const bool descending = key < 0;
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const int ra = rank(a.keyValue), rb = rank(b.keyValue);
        if (ra == 4 || rb == 4)
            return ra < rb; // empty keys last in either order
        if (ra != rb)
            return descending ? ra > rb : ra < rb;
        if (ra == 0 || ra == 2)
            return descending ? a.keyValue.number > b.keyValue.number : a.keyValue.number < b.keyValue.number;
        const std::string ta = Upper(a.keyValue.text), tb = Upper(b.keyValue.text);
        return descending ? ta > tb : ta < tb;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        for (int col = r.c1; col <= r.c2; ++col) {
            const int row = r.r1 + static_cast<int>(i);
            putEntry(row, col, rows[i].entries[static_cast<size_t>(col - r.c1)], rows[i].texts[static_cast<size_t>(col - r.c1)]);
            SetFormat(row, col, rows[i].formats[static_cast<size_t>(col - r.c1)]);
        }
    changed();
}

// ---------------------------------------------------------------------------------------------
// Inserting and deleting rows and columns

std::string ShiftFormula(const std::string& formula, bool rows, int at, int count, int bandLo, int bandHi)
{
    const int limit = rows ? kMaxRows : kMaxCols;
    // Moves one coordinate; nothing when it lies in deleted cells.
    auto move = [&](int v) -> std::optional<int> {
        if (v < at)
            return v;
        if (count < 0 && v < at - count)
            return std::nullopt;
        return v + count;
    };
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        const std::string as = formula.substr(t.begin, t.end - t.begin);
        // Another sheet's cells do not move; whole columns do not move with rows, nor whole rows
        // with columns.
        if (t.hasSheet || t.kind == (rows ? AreaToken::Cols : AreaToken::Rows))
            return as;
        // The other coordinate of either corner: a whole line spans every one.
        const Range area = t.range();
        const int otherLo = rows ? area.c1 : area.r1, otherHi = rows ? area.c2 : area.r2;
        if (otherLo < bandLo || otherHi > bandHi)
            return as; // reaching out of the moved band, it keeps its place
        AreaToken n = t;
        if (t.kind == AreaToken::Cell) {
            const std::optional<int> m = move(rows ? t.a.row : t.a.col);
            if (!m || *m > limit)
                return "#REF!";
            (rows ? n.a.row : n.a.col) = *m;
            return AreaText(n);
        }
        // A range keeps the cells that are left of it.
        int& l = rows ? n.a.row : n.a.col;
        int& h = rows ? n.b.row : n.b.col;
        if (l > h)
            std::swap(l, h);
        std::optional<int> nl = move(l), nh = move(h);
        if (count < 0) {
            if (!nl && !nh)
                return "#REF!";
            if (!nl)
                nl = at; // the first cell after the deleted ones
            if (!nh)
                nh = at - 1;
        }
        if (*nl > limit)
            return "#REF!";
        if (*nh > limit)
            nh = limit;
        l = *nl;
        h = *nh;
        return AreaText(n);
    });
}

// Page breaks, hidden lines, line sizes, print titles and frozen panes follow whole rows or
// columns inserted or deleted (defined below).
void ShiftSheetLines(Worksheet& ws, bool rows, int at, int count);

void Worksheet::shift(bool rows, int at, int count, int bandLo, int bandHi)
{
    std::map<Key, Cell> moved;
    for (auto& [k, c] : cells_) {
        int v = rows ? k.first : k.second;
        const int other = rows ? k.second : k.first;
        if (v >= at && other >= bandLo && other <= bandHi) {
            if (count < 0 && v < at - count)
                continue; // deleted
            v += count;
            if (v > (rows ? kMaxRows : kMaxCols))
                continue; // pushed off the sheet
        }
        Key nk = rows ? Key{v, k.second} : Key{k.first, v};
        if (c.kind == Cell::Formula)
            c.text = ShiftFormula(c.text, rows, at, count, bandLo, bandHi);
        moved.emplace(nk, std::move(c));
    }
    cells_ = std::move(moved);
    // References that name this sheet by its name, here and on the other sheets of the workbook,
    // follow the cells too.
    std::vector<Worksheet*> sheets{this};
    if (book_.p)
        sheets = book_.p->Sheets();
    for (Worksheet* s : sheets)
        if (s->rewriteFormulas([&](const std::string& f) {
            return RewriteAreas(f, [&](const AreaToken& t) -> std::string {
                if (!t.hasSheet || s->SheetNamed(t.sheet) != this)
                    return f.substr(t.begin, t.end - t.begin);
                AreaToken local = t;
                local.hasSheet = false;
                const std::string m = ShiftFormula(AreaText(local), rows, at, count, bandLo, bandHi);
                return m == "#REF!" ? m : SheetRefName(t.sheet) + "!" + m;
            });
        }))
            s->touched();
    // Defined names and the print area follow the cells they name; one whose cells were all
    // deleted goes.
    auto follow = [&](const Range& r) -> std::optional<Range> {
        const std::string t = ShiftFormula(RefText(r.r1, r.c1) + ":" + RefText(r.r2, r.c2), rows, at, count, bandLo, bandHi);
        return ParseRange(t);
    };
    for (Worksheet* s : sheets)
        for (auto it = s->names_.begin(); it != s->names_.end();) {
            const std::string& on = it->second.sheet;
            if ((on.empty() ? s : s->SheetNamed(on)) != this || it->second.lost) {
                ++it;
            } else if (const std::optional<Range> r = follow(it->second.range)) {
                if (*r != it->second.range)
                    s->touched();
                it->second.range = *r;
                ++it;
            } else {
                s->touched();
                it = s->names_.erase(it);
            }
        }
    if (PrintArea)
        PrintArea = follow(*PrintArea);
    // Merged cells move with their cells; one that shrinks to a single cell is merged no more.
    std::vector<Range> merged;
    for (const Range& m : Merged)
        if (const std::optional<Range> r = follow(m); r && !(r->r1 == r->r2 && r->c1 == r->c2))
            merged.push_back(*r);
    Merged = std::move(merged);
    // A chart keeps charting, and a forms object keeps its link to, the cells it named. The
    // objects move with whole rows and columns; a shift of some cells only leaves them in place.
    for (std::optional<int> id = Objects.First(); id; id = Objects.Next(*id)) {
        DrawObject& o = *Objects.Find(*id);
        if (!o.range.empty())
            o.range = ShiftFormula(o.range, rows, at, count, bandLo, bandHi);
        if (!o.link.empty())
            o.link = ShiftFormula(o.link, rows, at, count, bandLo, bandHi);
    }
    if (bandLo <= 1 && bandHi >= (rows ? kMaxCols : kMaxRows))
        Objects.ShiftLines(rows, at, count);
    if (bandLo <= 1 && bandHi >= (rows ? kMaxCols : kMaxRows))
        ShiftSheetLines(*this, rows, at, count);
    changed();
}

Status Worksheet::InsertRows(int at, int count)
{
    if (count <= 0)
        return Status::Ok();
    if (Status s = keepsEntriesOnSheet(true, at, count, 1, kMaxCols); !s)
        return s;
    shift(true, at, count);
    return Status::Ok();
}
void Worksheet::DeleteRows(int at, int count)
{
    if (count > 0)
        shift(true, at, -count);
}
Status Worksheet::InsertCols(int at, int count)
{
    if (count <= 0)
        return Status::Ok();
    if (Status s = keepsEntriesOnSheet(false, at, count, 1, kMaxRows); !s)
        return s;
    shift(false, at, count);
    return Status::Ok();
}

// An insertion never pushes an entry off the sheet: it is refused while a cell that holds
// something lies within `count` lines of the sheet's end, in the band that moves.
Status Worksheet::keepsEntriesOnSheet(bool rows, int at, int count, int bandLo, int bandHi) const
{
    const int last = rows ? kMaxRows : kMaxCols;
    for (const auto& [k, c] : cells_) {
        const int v = rows ? k.first : k.second, other = rows ? k.second : k.first;
        if (c.kind != Cell::None && v >= at && v + count > last && other >= bandLo && other <= bandHi)
            return Status::Error("The cells cannot be inserted: " + RefText(k.first, k.second) +
                                 " holds an entry that would be pushed off the end of the sheet. Nothing was changed; "
                                 "clear or move the entries at the sheet's end first.");
    }
    return Status::Ok();
}
void Worksheet::DeleteCols(int at, int count)
{
    if (count > 0)
        shift(false, at, -count);
}

namespace {
// The refusal of a shift of the cells of band [bandLo, bandHi] (columns when `rows`) from line
// `at` on that would move part of a merged range: one reaching out of the band on a moved line.
Status ShiftSplitsNoMerge(const std::vector<Range>& merged, bool rows, int at, int bandLo, int bandHi, bool insert)
{
    for (const Range& m : merged) {
        const int lo = rows ? m.c1 : m.r1, hi = rows ? m.c2 : m.r2, last = rows ? m.r2 : m.c2;
        if (last >= at && lo <= bandHi && hi >= bandLo && (lo < bandLo || hi > bandHi))
            return Status::Error(std::string("The cells cannot be ") + (insert ? "inserted" : "deleted") + ": the merged cell " +
                                 RefText(m.r1, m.c1) + ":" + RefText(m.r2, m.c2) +
                                 " would be split, part of it moving and the rest staying. Nothing was changed; select "
                                 "cells that take in the whole merged cell, or whole rows or columns.");
    }
    return Status::Ok();
}
} // namespace

Status Worksheet::InsertCells(const Range& r, bool shiftDown)
{
    const int at = shiftDown ? r.r1 : r.c1, lo = shiftDown ? r.c1 : r.r1, hi = shiftDown ? r.c2 : r.r2;
    const int count = shiftDown ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1;
    if (Status s = ShiftSplitsNoMerge(Merged, shiftDown, at, lo, hi, true); !s)
        return s;
    if (Status s = keepsEntriesOnSheet(shiftDown, at, count, lo, hi); !s)
        return s;
    shift(shiftDown, at, count, lo, hi);
    return Status::Ok();
}

Status Worksheet::DeleteCells(const Range& r, bool shiftUp)
{
    const int at = shiftUp ? r.r1 : r.c1, lo = shiftUp ? r.c1 : r.r1, hi = shiftUp ? r.c2 : r.r2;
    if (Status s = ShiftSplitsNoMerge(Merged, shiftUp, at, lo, hi, false); !s)
        return s;
    shift(shiftUp, at, -(shiftUp ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1), lo, hi);
    return Status::Ok();
}

// ---------------------------------------------------------------------------------------------
// Defined names, page breaks, print area and titles, hidden rows and columns

namespace {
// A name in upper case, whatever its script, as names are looked up.
std::string NameKey(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toUpper().toStdString();
}
} // namespace

bool ValidRangeName(std::string_view name)
{
    // Letters and digits of any script, "_" and "." (a letter's accents written apart included),
    // at most 255 characters.
    const QString q = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (q.isEmpty() || !(q[0].isLetter() || q[0] == u'_') || q.size() > 255)
        return false;
    for (const QChar c : q)
        if (!(c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'.'))
            return false;
    // A name that reads as a cell reference, or a lone R or C, would be taken for one.
    const std::string up = Upper(name);
    return !ParseRef(up) && up != "R" && up != "C";
}

bool Worksheet::DefineName(const std::string& name, const Range& r, bool book, const std::string& onSheet)
{
    return defineName(name, r, book, onSheet, false);
}

bool Worksheet::DefineLostName(const std::string& name, bool book, const std::string& onSheet)
{
    return defineName(name, Range{}, book, onSheet, true);
}

bool Worksheet::defineName(const std::string& name, const Range& r, bool book, const std::string& onSheet, bool lost)
{
    if (!ValidRangeName(name))
        return false;
    const std::string key = NameKey(name);
    // A workbook has one name of each spelling. A workbook name is one of the names every sheet
    // of the workbook sees: each has changed.
    if (book && book_.p)
        for (Worksheet* s : book_.p->Sheets())
            if (s != this) {
                s->names_.erase({true, key});
                s->touched();
            }
    DefinedName& n = names_[{book, key}];
    n.name = name;
    n.book = book;
    n.sheet = book || SheetNamed(onSheet) == this ? std::string() : onSheet;
    n.range = Range{std::min(r.r1, r.r2), std::min(r.c1, r.c2), std::max(r.r1, r.r2), std::max(r.c1, r.c2)};
    n.lost = lost;
    changed();
    return true;
}

bool Worksheet::RemoveName(const std::string& name, std::optional<bool> book)
{
    const std::string key = NameKey(name);
    if (book.value_or(false) == false && names_.erase({false, key}) > 0) {
        changed();
        return true;
    }
    if (book.value_or(true) == false)
        return false;
    std::vector<Worksheet*> sheets{this};
    if (book_.p)
        sheets = book_.p->Sheets();
    for (Worksheet* s : sheets)
        if (s->names_.erase({true, key}) > 0) {
            for (Worksheet* seer : sheets)
                if (seer != s)
                    seer->touched();
            s->changed();
            return true;
        }
    return false;
}

std::pair<const Worksheet::DefinedName*, const Worksheet*> Worksheet::nameKept(std::string_view name) const
{
    const std::string key = NameKey(name);
    if (const auto it = names_.find({false, key}); it != names_.end())
        return {&it->second, this};
    std::vector<const Worksheet*> sheets{this};
    if (book_.p)
        sheets.assign(book_.p->Sheets().begin(), book_.p->Sheets().end());
    for (const Worksheet* s : sheets)
        if (const auto it = s->names_.find({true, key}); it != s->names_.end())
            return {&it->second, s};
    return {nullptr, nullptr};
}

const Worksheet::DefinedName* Worksheet::NameSeen(std::string_view name) const { return nameKept(name).first; }

std::optional<Range> Worksheet::NameRange(std::string_view name) const
{
    const auto [n, keeper] = nameKept(name);
    if (!n || n->lost)
        return std::nullopt;
    const Worksheet* on = n->sheet.empty() ? keeper : SheetNamed(n->sheet);
    if (!on)
        return std::nullopt;
    Range r = n->range;
    r.sheet = on == this ? nullptr : on;
    return r;
}

std::vector<Worksheet::DefinedName> Worksheet::NamesSeen() const
{
    std::map<std::string, DefinedName> seen;
    std::vector<const Worksheet*> sheets{this};
    if (book_.p)
        sheets.assign(book_.p->Sheets().begin(), book_.p->Sheets().end());
    for (const Worksheet* s : sheets)
        for (const auto& [k, n] : s->names_)
            if (n.book)
                seen.try_emplace(k.second, n);
    for (const auto& [k, n] : names_)
        if (!n.book)
            seen[k.second] = n;
    std::vector<DefinedName> out;
    for (auto& [k, n] : seen)
        out.push_back(std::move(n));
    return out;
}

Status Worksheet::AddPageBreak()
{
    auto isNew = [](const std::vector<int>& breaks, int at) {
        return at > 1 && std::find(breaks.begin(), breaks.end(), at) == breaks.end();
    };
    for (auto [breaks, at, what] : {std::tuple{&RowBreaks, activeRow_, "row"}, std::tuple{&ColBreaks, activeCol_, "column"}})
        if (isNew(*breaks, at) && breaks->size() >= kMaxPageBreaks)
            return Status::Error("A sheet holds at most " + kel::Format(double(kMaxPageBreaks), "#,##0", FormatLocale::EnglishUS()) +
                                 " " + what + " page breaks; no page break was added.");
    auto add = [&](std::vector<int>& breaks, int at) {
        if (isNew(breaks, at)) {
            breaks.push_back(at);
            std::sort(breaks.begin(), breaks.end());
        }
    };
    add(RowBreaks, activeRow_);
    add(ColBreaks, activeCol_);
    Modified = true;
    return Status::Ok();
}

void Worksheet::SetPrintAreaFromSelection()
{
    PrintArea = sel_;
    Modified = true;
}

void Worksheet::SetPrintTitlesFromSelection()
{
    if (sel_.r2 == kMaxRows && sel_.r1 == 1)
        PrintTitleCols = std::pair{sel_.c1, sel_.c2};
    else
        PrintTitleRows = std::pair{sel_.r1, sel_.r2};
    Modified = true;
}

bool Worksheet::RowHidden(int row) const
{
    return std::binary_search(HiddenRows.begin(), HiddenRows.end(), row);
}

bool Worksheet::ColHidden(int col) const
{
    return std::binary_search(HiddenCols.begin(), HiddenCols.end(), col);
}

namespace {
void SetHidden(std::vector<int>& list, int a, int b, bool hidden)
{
    std::vector<int> out;
    for (int v : list)
        if (v < a || v > b)
            out.push_back(v);
    if (hidden)
        for (int v = a; v <= b; ++v)
            out.push_back(v);
    std::sort(out.begin(), out.end());
    list = std::move(out);
}
} // namespace

void Worksheet::SetRowsHidden(int r1, int r2, bool hidden)
{
    SetHidden(HiddenRows, std::max(1, r1), std::min(kMaxRows, r2), hidden);
    Modified = true;
}

void Worksheet::SetColsHidden(int c1, int c2, bool hidden)
{
    SetHidden(HiddenCols, std::max(1, c1), std::min(kMaxCols, c2), hidden);
    Modified = true;
}

// ---------------------------------------------------------------------------------------------
// Find and replace

std::optional<std::pair<int, int>> Worksheet::Find(const std::string& what, int row, int col) const
{
    if (what.empty())
        return std::nullopt;
    const std::string needle = Upper(what);
    std::vector<Key> hits;
    for (const auto& [k, c] : cells_)
        if (c.kind != Cell::None && Upper(Text(k.first, k.second)).find(needle) != std::string::npos)
            hits.push_back(k);
    if (hits.empty())
        return std::nullopt;
    for (const Key& k : hits)
        if (k > Key{row, col})
            return k;
    return hits.front();
}

int Worksheet::ReplaceAll(const std::string& what, const std::string& with, int* tooLong)
{
    if (what.empty())
        return 0;
    int changedCells = 0;
    std::vector<Key> keys;
    for (const auto& [k, c] : cells_)
        if (c.kind != Cell::None)
            keys.push_back(k);
    for (const Key& k : keys) {
        // The cell's own text: a text as it stands (the apostrophe the entry bar shows before
        // some is only its mark), and what typing gives again for the other kinds (a formula with
        // its "=", a number or a date as typed, TRUE or FALSE).
        const bool text = cells_.at(k).kind == Cell::Text;
        const std::string e = text ? cells_.at(k).text : Entry(k.first, k.second);
        const std::string upper = Upper(e), needle = Upper(what);
        std::string out;
        size_t pos = 0;
        bool any = false;
        for (size_t hit = upper.find(needle); hit != std::string::npos; hit = upper.find(needle, pos)) {
            out += e.substr(pos, hit - pos) + with;
            pos = hit + what.size();
            any = true;
        }
        if (!any)
            continue;
        out += e.substr(pos);
        if (OverCellLimit(out)) {
            if (tooLong)
                ++*tooLong;
            continue;
        }
        // A text stays a text; the others are read again as typed.
        if (text)
            SetText(k.first, k.second, out);
        else
            SetEntry(k.first, k.second, out);
        ++changedCells;
    }
    return changedCells;
}

// ---------------------------------------------------------------------------------------------
// AutoSum

std::optional<std::string> Worksheet::AutoSum()
{
    const int r = activeRow_, c = activeCol_;
    const int above = r > 1 ? TypeCode(r - 1, c) : 0;
    const int left = c > 1 ? TypeCode(r, c - 1) : 0;
    auto numeric = [](int code) { return code == 1 || code == -1 || code == 4 || code == -4; };
    if (above == 0 && left == 0)
        return std::nullopt; // nothing to sum: the window lets the user type the range

    std::string formula;
    if (above != 0) {
        int t = r - 1;
        for (int k = r - 2; k >= 1 && numeric(TypeCode(k, c)); --k)
            t = k;
        const std::string bottom = RefText(r - 1, c), top = RefText(t, c);
        formula = "Sum(" + top + ":" + bottom + ")";
        SetFormula(r, c, formula);
        sel_ = Range{t, c, r - 1, c};
        activeRow_ = r - 1;
        activeCol_ = c;
    } else {
        int l = c - 1;
        for (int k = c - 2; k >= 1 && numeric(TypeCode(r, k)); --k)
            l = k;
        formula = "Sum(" + RefText(r, l) + ":" + RefText(r, c - 1) + ")";
        SetFormula(r, c, formula);
        sel_ = Range{r, l, r, c - 1};
        activeRow_ = r;
        activeCol_ = l;
    }
    return formula;
}

// ---------------------------------------------------------------------------------------------
// The lines of the sheet that follow inserted and deleted rows and columns

void ShiftSheetLines(Worksheet& ws, bool rows, int at, int count)
{
    const int limit = rows ? kMaxRows : kMaxCols;
    // A line's new number; nothing when it was deleted or pushed off the sheet.
    auto move = [&](int v) -> std::optional<int> {
        if (v < at)
            return v;
        if (count < 0 && v < at - count)
            return std::nullopt;
        if (v + count > limit)
            return std::nullopt;
        return v + count;
    };
    auto moveAll = [&](std::vector<int>& lines, bool keepFirst) {
        std::vector<int> out;
        for (int v : lines)
            if (const std::optional<int> m = move(v); m && (keepFirst || *m > 1))
                out.push_back(*m);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        lines = std::move(out);
    };
    moveAll(rows ? ws.RowBreaks : ws.ColBreaks, false);
    moveAll(rows ? ws.HiddenRows : ws.HiddenCols, true);
    // Sizes stay with their lines.
    std::map<int, int>& sizes = rows ? ws.RowHeights : ws.ColWidths;
    std::map<int, int> moved;
    for (const auto& [line, size] : sizes)
        if (const std::optional<int> m = move(line))
            moved[*m] = size;
    sizes = std::move(moved);
    // A block of lines (print titles, frozen panes) keeps the lines of it that are left; it goes
    // when all of them were deleted.
    auto moveBlock = [&](int first, int last) -> std::optional<std::pair<int, int>> {
        std::optional<int> lo, hi;
        for (int v = first; v <= last; ++v)
            if (const std::optional<int> m = move(v)) {
                if (!lo)
                    lo = m;
                hi = m;
            }
        if (!lo)
            return std::nullopt;
        return std::pair{*lo, *hi};
    };
    std::optional<std::pair<int, int>>& titles = rows ? ws.PrintTitleRows : ws.PrintTitleCols;
    if (titles)
        titles = moveBlock(titles->first, titles->second);
    int& first = rows ? ws.FirstFrozenRow : ws.FirstFrozenCol;
    int& frozen = rows ? ws.FrozenRows : ws.FrozenCols;
    if (frozen > 0) {
        if (const auto b = moveBlock(first, first + frozen - 1)) {
            first = b->first;
            frozen = b->second - b->first + 1;
        } else {
            // The frozen lines were deleted: the panes start where they were.
            first = std::clamp(at, 1, limit);
            frozen = 0;
        }
    } else if (first > 1) {
        first = move(first).value_or(std::clamp(at, 1, limit));
    }
}

// ---------------------------------------------------------------------------------------------
// Sorting by up to three keys

namespace {

// A formula's references to cells of `r` on `sorted` moved to where the sort put them: `to[i]`
// is the new place of line i of the range (rows when `byRows`, counted from 0). The formula is on
// sheet `was`; a reference names `sorted` when it names no sheet and `was` is `sorted`, or names
// `sorted` by its name. A range stays as it is unless it lies within one line of `r`.
std::string FollowSortedCells(const std::string& formula, const Worksheet& was, const Worksheet& sorted, const Range& r,
                              bool byRows, const std::vector<int>& to)
{
    auto inside = [&](const RefToken& t) { return t.row >= r.r1 && t.row <= r.r2 && t.col >= r.c1 && t.col <= r.c2; };
    auto line = [&](const RefToken& t) { return byRows ? t.row - r.r1 : t.col - r.c1; };
    auto place = [&](RefToken& t) {
        const int n = to[static_cast<size_t>(line(t))];
        (byRows ? t.row : t.col) = (byRows ? r.r1 : r.c1) + n;
    };
    return RewriteAreas(formula, [&](const AreaToken& t) -> std::string {
        const std::string as = formula.substr(t.begin, t.end - t.begin);
        const Worksheet* named = t.hasSheet ? was.SheetNamed(t.sheet) : &was;
        if (named != &sorted || (t.kind != AreaToken::Cell && t.kind != AreaToken::Cells))
            return as;
        AreaToken m = t;
        if (t.kind == AreaToken::Cell) {
            if (!inside(m.a))
                return as;
            place(m.a);
            m.b = m.a;
        } else {
            if (!inside(m.a) || !inside(m.b) || line(m.a) != line(m.b))
                return as;
            place(m.a);
            place(m.b);
        }
        // The sheet's name as it was written.
        const std::string prefix = t.hasSheet ? as.substr(0, as.rfind('!') + 1) : std::string();
        m.hasSheet = false;
        return prefix + AreaText(m);
    });
}

} // namespace

void Worksheet::SortLines(const Range& r, bool byRows, const std::vector<SortKey>& keys)
{
    const int lines = byRows ? r.r2 - r.r1 + 1 : r.c2 - r.c1 + 1;
    std::vector<SortKey> used;
    for (const SortKey& k : keys)
        if (k.line > 0 && (byRows ? k.line <= kMaxCols : k.line <= kMaxRows))
            used.push_back(k);
    if (lines < 2 || used.empty())
        return;
    // The key values of each line.
    std::vector<std::vector<Value>> keyValues(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i)
        for (const SortKey& k : used)
            keyValues[static_cast<size_t>(i)].push_back(byRows ? ValueAt(r.r1 + i, k.line) : ValueAt(k.line, r.c1 + i));
    // Numbers, texts, logical values, errors, then empty cells.
    auto rank = [](const Value& v) {
        return v.kind == Value::Number ? 0 : v.kind == Value::Text ? 1 : v.kind == Value::Logical ? 2 : v.kind == Value::Error ? 3 : 4;
    };
    // -1, 0 or 1 as key `k` orders a before b.
    auto compare = [&](const Value& a, const Value& b, bool descending) {
        const int ra = rank(a), rb = rank(b);
        if (ra == 4 || rb == 4)
            return ra == rb ? 0 : ra < rb ? -1 : 1; // empty keys last in either order
        int c = 0;
        if (ra != rb)
            c = ra < rb ? -1 : 1;
        else if (ra == 0 || ra == 2)
            c = a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
        else {
            const std::string ta = Upper(a.text), tb = Upper(b.text);
            c = ta < tb ? -1 : ta > tb ? 1 : 0;
        }
        return descending ? -c : c;
    };
    std::vector<int> order(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i)
        order[static_cast<size_t>(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < used.size(); ++k) {
            const int c = compare(keyValues[static_cast<size_t>(a)][k], keyValues[static_cast<size_t>(b)][k], used[k].descending);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    // to[i]: where line i goes.
    std::vector<int> to(static_cast<size_t>(lines));
    for (int n = 0; n < lines; ++n)
        to[static_cast<size_t>(order[static_cast<size_t>(n)])] = n;
    // The cells of the range move; every formula of the sheet follows the moved cells.
    std::map<Key, Cell> moved;
    for (auto& [k, c] : cells_) {
        Key nk = k;
        if (k.first >= r.r1 && k.first <= r.r2 && k.second >= r.c1 && k.second <= r.c2) {
            if (byRows)
                nk.first = r.r1 + to[static_cast<size_t>(k.first - r.r1)];
            else
                nk.second = r.c1 + to[static_cast<size_t>(k.second - r.c1)];
        }
        if (c.kind == Cell::Formula)
            c.text = FollowSortedCells(c.text, *this, *this, r, byRows, to);
        moved.emplace(nk, std::move(c));
    }
    cells_ = std::move(moved);
    // Formulas of the other sheets that name the sorted cells follow them the same way.
    if (book_.p)
        for (Worksheet* s : book_.p->Sheets())
            if (s != this) {
                for (auto& [k, c] : s->cells_)
                    if (c.kind == Cell::Formula)
                        if (std::string f = FollowSortedCells(c.text, *s, *this, r, byRows, to); f != c.text) {
                            c.text = std::move(f);
                            s->touched();
                        }
            }
    changed();
}

} // namespace kel::sheet
