// The defined names of a worksheet and its workbook: which names are valid, defining and removing
// them, and which one a sheet's formulas see by a name.
#include "sheet/worksheet.h"

#include <QString>

#include <algorithm>

#include "sheet/formula.h"
#include "sheet/sheettext.h"
#include "sheet/workbook.h"

namespace kel::sheet {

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

bool RelativeFormula(const std::string& formula)
{
    bool relative = false;
    RewriteAreas(formula, [&](const AreaToken& t) {
        for (const RefToken* r : {&t.a, &t.b})
            relative = relative || (t.kind != AreaToken::Rows && !r->absCol) || (t.kind != AreaToken::Cols && !r->absRow);
        return std::string();
    }, true);
    return relative;
}

bool Worksheet::DefineName(const std::string& name, const Range& r, bool book, const std::string& onSheet)
{
    return defineName(name, r, book, onSheet, false);
}

bool Worksheet::DefineLostName(const std::string& name, bool book, const std::string& onSheet)
{
    return defineName(name, Range{}, book, onSheet, true);
}

bool Worksheet::DefineFormulaName(const std::string& name, const std::string& formula, bool book)
{
    return !formula.empty() && defineName(name, Range{}, book, {}, false, formula);
}

bool Worksheet::defineName(const std::string& name, const Range& r, bool book, const std::string& onSheet, bool lost,
                           const std::string& formula)
{
    // A name of a formula read from a file is kept whatever it holds but blanks and control
    // characters; any other must be one the formulas can use.
    const QString q = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    const bool kept = !formula.empty() && !q.isEmpty() && q.size() <= 255 &&
                      std::none_of(q.begin(), q.end(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
    if (!ValidRangeName(name) && !kept)
        return false;
    const std::string key = NameKey(name);
    // A workbook has one name of each spelling. A workbook name is one of the names every sheet
    // of the workbook sees: each has changed.
    bool hidden = false; // a name defined again stays hidden or shown
    if (book && book_.p)
        for (Worksheet* s : book_.p->Sheets())
            if (s != this) {
                if (const auto it = s->names_.find({true, key}); it != s->names_.end()) {
                    hidden = it->second.hidden;
                    s->names_.erase(it);
                }
                s->touched();
            }
    DefinedName& n = names_[{book, key}];
    n.hidden = n.hidden || hidden;
    n.name = name;
    n.book = book;
    n.sheet = book || SheetNamed(onSheet) == this ? std::string() : onSheet;
    n.range = Range{std::min(r.r1, r.r2), std::min(r.c1, r.c2), std::max(r.r1, r.r2), std::max(r.c1, r.c2)};
    n.lost = lost;
    n.formula = formula;
    n.relative = !formula.empty() && RelativeFormula(formula);
    changed();
    return true;
}

bool Worksheet::SetNameHidden(const std::string& name, bool book, bool hidden)
{
    std::vector<Worksheet*> sheets{this};
    if (book && book_.p)
        sheets = book_.p->Sheets();
    for (Worksheet* s : sheets)
        if (const auto it = s->names_.find({book, NameKey(name)}); it != s->names_.end()) {
            if (it->second.hidden != hidden) {
                it->second.hidden = hidden;
                s->Modified = true;
            }
            return true;
        }
    return false;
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
    if (!n || n->lost || !n->formula.empty())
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

} // namespace kel::sheet
