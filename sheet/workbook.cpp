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
    for (Worksheet* other : sheets_) {
        if (other == &ws)
            continue;
        // References to its cells and names of its own named with it ("Calc!Tax") name nothing.
        bool any = other->rewriteFormulas([&](const std::string& f) {
            const std::string cells = RewriteAreas(f, [&](const AreaToken& t) {
                return t.hasSheet && SameName(t.sheet, ws.Name) ? std::string("#REF!") : f.substr(t.begin, t.end - t.begin);
            });
            return RewriteSheetNames(cells, [&](const SheetNameToken& t) {
                return SameName(t.sheet, ws.Name) ? std::string("#REF!") : cells.substr(t.begin, t.end - t.begin);
            });
        });
        // A sheet's own name of the cells of the deleted sheet goes with them; the workbook names
        // the deleted sheet kept go with it.
        any = std::erase_if(other->names_, [&](const auto& n) { return !n.second.sheet.empty() && SameName(n.second.sheet, ws.Name); }) > 0 ||
              any;
        any = any || std::any_of(ws.names_.begin(), ws.names_.end(), [](const auto& n) { return n.second.book; });
        if (any)
            other->touched();
        other->Modified = true; // the workbook lost a sheet
    }
    Release(ws);
}

void Workbook::Rename(Worksheet& ws, const std::string& name)
{
    const std::string old = ws.Name;
    for (Worksheet* s : sheets_) {
        bool any = s->rewriteFormulas([&](const std::string& f) {
            const std::string cells = RewriteAreas(f, [&](const AreaToken& t) {
                if (!t.hasSheet || !SameName(t.sheet, old))
                    return f.substr(t.begin, t.end - t.begin);
                AreaToken n = t;
                n.sheet = name;
                return AreaText(n);
            });
            return RewriteSheetNames(cells, [&](const SheetNameToken& t) {
                return SameName(t.sheet, old) ? SheetRefName(name) + "!" + t.name : cells.substr(t.begin, t.end - t.begin);
            });
        });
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
