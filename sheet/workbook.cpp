#include "sheet/workbook.h"

#include <QString>

#include <algorithm>

#include "sheet/formula.h"

namespace kel::sheet {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

} // namespace

Workbook::~Workbook()
{
    for (Worksheet* ws : sheets_)
        ws->book_.p = nullptr;
}

void Workbook::Insert(Worksheet& ws, int at)
{
    if (ws.book_.p == this)
        return;
    if (ws.book_.p)
        ws.book_.p->Release(ws);
    const auto pos = at < 0 || at >= static_cast<int>(sheets_.size()) ? sheets_.end() : sheets_.begin() + at;
    sheets_.insert(pos, &ws);
    ws.book_.p = this;
    Changed();
}

void Workbook::Release(Worksheet& ws)
{
    const auto it = std::find(sheets_.begin(), sheets_.end(), &ws);
    if (it == sheets_.end())
        return;
    sheets_.erase(it);
    ws.book_.p = nullptr;
    Changed();
    ws.dropComputed();
}

void Workbook::Remove(Worksheet& ws)
{
    if (std::find(sheets_.begin(), sheets_.end(), &ws) == sheets_.end())
        return;
    // A reference over several sheets one of whose ends it is spans the sheets left between its
    // ends: the end moves to the next sheet inwards ("Jan:Mar!A1" is "Feb:Mar!A1" without Jan,
    // "Feb!A1" when Feb is all that is left); one over it alone names nothing.
    auto at = [&](const std::string& name) {
        return static_cast<size_t>(std::find(sheets_.begin(), sheets_.end(), Find(name)) - sheets_.begin());
    };
    const size_t gone = at(ws.Name);
    auto shrunk = [&](const std::string& f, const SheetSpanToken& t) {
        const size_t first = at(t.first), last = at(t.last);
        if (first >= sheets_.size() || last >= sheets_.size() || (first != gone && last != gone))
            return f.substr(t.begin, t.end - t.begin);
        if (first == last)
            return std::string("#REF!");
        SheetSpanToken n = t;
        if (first == gone)
            n.first = sheets_[first < last ? first + 1 : first - 1]->Name;
        else
            n.last = sheets_[first < last ? last - 1 : last + 1]->Name;
        return SameName(n.first, n.last) ? SheetRefName(n.first) + "!" + n.cells : SheetSpanText(n);
    };
    // References to its cells and names of its own named with it ("Calc!Tax") name nothing.
    auto unnamed = [&](const std::string& formula) {
        const std::string f = RewriteSheetSpans(formula, [&](const SheetSpanToken& t) { return shrunk(formula, t); });
        // A sheet of the same name in another workbook ("[1]Sheet1!A2") is not this one.
        const std::string cells = RewriteAreas(f, [&](const AreaToken& t) {
            return t.hasSheet && SameName(t.sheet, ws.Name) && !InOtherWorkbook(f, t.begin) ? std::string("#REF!")
                                                                                            : f.substr(t.begin, t.end - t.begin);
        }, true);
        return RewriteSheetNames(cells, [&](const SheetNameToken& t) {
            return SameName(t.sheet, ws.Name) && !InOtherWorkbook(cells, t.begin) ? std::string("#REF!")
                                                                                  : cells.substr(t.begin, t.end - t.begin);
        });
    };
    // The workbook names it kept go to the first sheet left; those of its cells name nothing.
    Worksheet* heir = nullptr;
    for (Worksheet* other : sheets_)
        if (other != &ws && !heir)
            heir = other;
    const bool bookNames = std::any_of(ws.names_.begin(), ws.names_.end(), [](const auto& n) { return n.second.book; });
    if (heir)
        for (auto& [key, n] : ws.names_)
            if (n.book) {
                Worksheet::DefinedName moved = n;
                if (!moved.formula.empty())
                    moved.formula = unnamed(moved.formula);
                else
                    moved.lost = true;
                heir->names_[key] = std::move(moved);
            }
    for (Worksheet* other : sheets_) {
        if (other == &ws)
            continue;
        bool any = other->rewriteFormulas(unnamed);
        any = other->rewriteNameFormulas(unnamed) || any;
        // A sheet's own name of the cells of the deleted sheet names nothing any more; the
        // deleted sheet's own names go with it.
        for (auto& [key, n] : other->names_)
            if (!n.sheet.empty() && SameName(n.sheet, ws.Name) && !n.lost) {
                n.lost = true;
                any = true;
            }
        if (any || bookNames)
            other->touched();
        other->Modified = true; // the workbook lost a sheet
    }
    if (heir)
        std::erase_if(ws.names_, [](const auto& n) { return n.second.book; });
    Release(ws);
}

void Workbook::Rename(Worksheet& ws, const std::string& name)
{
    const std::string old = ws.Name;
    auto renamed = [&](const std::string& formula) {
        // Either end of a reference over several sheets ("Jan:Mar!A1").
        const std::string f = RewriteSheetSpans(formula, [&](const SheetSpanToken& t) {
            if (!SameName(t.first, old) && !SameName(t.last, old))
                return formula.substr(t.begin, t.end - t.begin);
            SheetSpanToken n = t;
            for (std::string* end : {&n.first, &n.last})
                if (SameName(*end, old))
                    *end = name;
            return SheetSpanText(n);
        });
        const std::string cells = RewriteAreas(f, [&](const AreaToken& t) {
            if (!t.hasSheet || !SameName(t.sheet, old) || InOtherWorkbook(f, t.begin))
                return f.substr(t.begin, t.end - t.begin);
            AreaToken n = t;
            n.sheet = name;
            return AreaText(n);
        }, true);
        return RewriteSheetNames(cells, [&](const SheetNameToken& t) {
            return SameName(t.sheet, old) && !InOtherWorkbook(cells, t.begin) ? SheetRefName(name) + "!" + t.name
                                                                              : cells.substr(t.begin, t.end - t.begin);
        });
    };
    for (Worksheet* s : sheets_) {
        bool any = s->rewriteFormulas(renamed);
        any = s->rewriteNameFormulas(renamed) || any;
        for (auto& [key, n] : s->names_)
            if (!n.sheet.empty() && SameName(n.sheet, old)) {
                n.sheet = name;
                any = true;
            }
        if (any)
            s->touched();
    }
    ws.Name = name;
    ws.Modified = true;
    Changed();
}

Worksheet* Workbook::Find(std::string_view name) const
{
    for (Worksheet* ws : sheets_)
        if (SameName(ws->Name, name))
            return ws;
    return nullptr;
}

void Workbook::Changed() const
{
    for (const Worksheet* ws : sheets_)
        ws->forget();
}

} // namespace kel::sheet
