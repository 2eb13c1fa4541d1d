// The worksheet's storage of cells: references, the cells with their entries, values and
// formats, merged ranges, the selection, and the bookkeeping of what was computed and changed.
// The commands that move, paste, sort and replace cells are in cellpaste.cpp, cellshift.cpp,
// cellsort.cpp and celledits.cpp, the lines in sheetlines.cpp, the defined names in
// sheetnames.cpp and the reading of typed entries in typedentry.cpp.
#include "sheet/worksheet.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cmath>

#include "sheet/formula.h"
#include "sheet/sheetdate.h"
#include "sheet/sheettext.h"
#include "sheet/typedentry.h"
#include "sheet/workbook.h"

namespace kel::sheet {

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
    readers_.p.reset();
    caches_.p.reset();
    builtLoop_ = false;
    someComputed_ = false;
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
        if (c.kind != Cell::None)
            x->lastValueRow = k.first;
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
    // An error's name is that error, after an apostrophe too.
    if (const std::string_view e = std::string_view(entry).substr(!entry.empty() && entry[0] == '\'' ? 1 : 0); IsErrorCode(e)) {
        SetError(row, col, std::string(e));
        return;
    }
    if (!entry.empty() && entry[0] == '\'') {
        SetText(row, col, entry.substr(1));
        return;
    }
    if (!entry.empty() && entry[0] == '=' && entry.size() > 1) {
        SetFormula(row, col, entry.substr(1));
        return;
    }
    if (entry.size() > 3 && entry.compare(0, 2, "{=") == 0 && entry.back() == '}') {
        SetArrayFormula(row, col, entry.substr(2, entry.size() - 3));
        return;
    }
    if (entry.empty()) {
        if (Cell* c = find(row, col)) {
            const bool formula = c->kind == Cell::Formula;
            c->kind = Cell::None;
            c->text.clear();
            c->file.reset();
            dropIfBlank(row, col);
            formula ? changed() : contentsChanged(row, col);
        }
        return;
    }
    // A typed day counts in the workbook's own count of days; one before the first the workbook
    // counts (1 January 1904 where it counts from 1904) is kept as the text typed, as one before
    // 1900 is.
    if (const std::optional<TypedNumber> n = ReadTypedNumber(entry, Dates1904)) {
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
    const bool formula = c.kind == Cell::Formula;
    c.kind = Cell::Number;
    c.file.reset();
    c.number = v;
    c.text.clear();
    formula ? changed() : contentsChanged(row, col);
}

void Worksheet::SetLogical(int row, int col, bool v)
{
    Cell& c = at(row, col);
    const bool formula = c.kind == Cell::Formula;
    c.kind = Cell::Logical;
    c.file.reset();
    c.number = v ? 1 : 0;
    c.text.clear();
    formula ? changed() : contentsChanged(row, col);
}

void Worksheet::SetText(int row, int col, const std::string& text)
{
    Cell& c = at(row, col);
    const bool formula = c.kind == Cell::Formula;
    c.kind = text.empty() ? Cell::None : Cell::Text;
    c.text = text;
    c.file.reset();
    dropIfBlank(row, col);
    formula ? changed() : contentsChanged(row, col);
}

void Worksheet::SetError(int row, int col, const std::string& code)
{
    Cell& c = at(row, col);
    const bool formula = c.kind == Cell::Formula;
    c.kind = Cell::Error;
    c.text = code;
    c.file.reset();
    formula ? changed() : contentsChanged(row, col);
}

void Worksheet::SetFormula(int row, int col, const std::string& formula)
{
    Cell& c = at(row, col);
    c.kind = Cell::Formula;
    c.text = formula;
    c.file.reset();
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

// `secs` seconds in hours, minutes and seconds ("9:05:30", "36:00:00.5"): to the second, else
// with one to three decimals of a second; the first spelling `fits` takes, or nothing.
template <class Fits> std::optional<std::string> SecondsText(double secs, Fits fits)
{
    for (int places = 0; places <= 3; ++places) {
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, secs, std::chars_format::fixed, places);
        const std::string_view figure(buf, static_cast<size_t>(r.ptr - buf));
        const size_t point = figure.find('.');
        long long whole = 0;
        std::from_chars(figure.data(), figure.data() + std::min(point, figure.size()), whole);
        char text[48];
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
        std::string t = text;
        if (point != std::string_view::npos) {
            std::string_view decimals = figure.substr(point + 1);
            while (decimals.ends_with('0'))
                decimals.remove_suffix(1);
            if (decimals.empty())
                continue; // as fewer places give it
            t += "." + std::string(decimals);
        }
        if (fits(t))
            return t;
    }
    return std::nullopt;
}

// A serial date and time as a user types it: the day in the user's short date order (the ISO
// form where that order does not read back), the time of day as "13:45:00", with the decimals of
// a second it holds ("13:45:00.25"). Nothing when typing the text would not give the serial back
// (a day before 1 January 1900, 29 February 1900, or a time finer than a thousandth of a second).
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
    const double secs = (serial - std::floor(serial)) * 86400;
    if (serial < 1) {
        if (readsBack(time))
            return std::string(time);
        return SecondsText(secs, readsBack);
    }
    const std::optional<double> day = SerialFromDate(d->year, d->month, d->day);
    if (!day)
        return std::nullopt;
    const bool hasTime = d->hour != 0 || d->minute != 0 || d->second != 0;
    for (const std::string& code : {ShortDateCode(), std::string("yyyy-mm-dd")}) {
        const std::string date = FormatNumber(*day, code);
        const std::string text = date + (hasTime ? std::string(" ") + time : std::string());
        if (readsBack(text))
            return text;
        if (*day == std::floor(serial))
            if (std::optional<std::string> t = SecondsText(secs, [&](const std::string& at) { return readsBack(date + " " + at); }))
                return date + " " + *t;
    }
    return std::nullopt;
}

// A span of time as a user types it, in hours, minutes and seconds with its sign and the
// decimals of a second it holds ("36:00:00", "-1:30:00", "36:00:00.5"); nothing when typing it
// would not give `days` back (a time finer than a thousandth of a second).
std::optional<std::string> TypedSpanText(double days)
{
    if (!(std::fabs(days) < 1e6))
        return std::nullopt;
    const std::string sign = days < 0 ? "-" : "";
    const std::optional<std::string> t = SecondsText(std::fabs(days) * 86400, [&](const std::string& at) {
        const std::optional<TypedDate> back = ReadTypedDate(sign + at);
        return back && std::fabs(back->serial - days) < 1e-9;
    });
    return t ? std::optional<std::string>(sign + *t) : std::nullopt;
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
        if (const std::string& code = Format(row, col).numberFormat; IsElapsedFormat(code)) {
            // A span of time in hours, as it is typed.
            if (const std::optional<std::string> t = TypedSpanText(c->number))
                return *t;
        } else if (IsDateFormat(code)) {
            // Under a day is a time of day alone where days count from 1900 (its day 0 is no
            // day); where they count from 1904 it is a time of 1 January 1904, unless the cell
            // shows only times.
            const bool day = c->number >= 1 || (Dates1904 && c->number >= 0 && !IsTimeFormat(code));
            if (const std::optional<std::string> t = TypedDateText(day ? Serial1900(c->number, Dates1904) : c->number))
                return *t;
        }
        return GeneralText(c->number);
    case Cell::Text:
        return TypedAsText(c->text, Dates1904) ? c->text : "'" + c->text;
    case Cell::Error:
        return c->text;
    case Cell::Formula:
        return c->file && c->file->rows > 0 ? "{=" + c->text + "}" : "=" + c->text;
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
        return FormatValue(v.number, Format(row, col).numberFormat, StrayLetters::Refused, Dates1904);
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

} // namespace kel::sheet
