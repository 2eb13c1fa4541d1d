/*
 * Checks a record in two passes: first the fields without a row count, the counts themselves among
 * them, then the counted fields element by element, so no count is used before its range is
 * checked.
 */
#include "records/fieldrows.h"

#include <algorithm>

#include "base/lefield.h"

namespace kel::fieldrows {

std::string CountedTableProblem(const FieldTable& table, const std::vector<CountedRows>& counted,
                                std::span<const uint8_t> record)
{
    auto countedRule = [&counted](const FileField& f) -> const CountedRows* {
        for (const CountedRows& c : counted)
            if (c.field == f.name)
                return &c;
        return nullptr;
    };
    FieldTable fixed;
    for (const FileField& f : table)
        if (!countedRule(f))
            fixed.push_back(f);
    if (std::string why = FieldTableProblem(fixed, record); !why.empty())
        return why;
    for (const FileField& f : table) {
        const CountedRows* rule = countedRule(f);
        if (!rule)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            // With 7 columns, element 23 is row 3, column 2, and its count lies 4 bytes past
            // rowsOffset; a count of 3 leaves it unchecked.
            const size_t column = i % rule->columns, row = i / rule->columns;
            const size_t at = rule->rowsOffset + 2 * column;
            if (at + 2 > record.size())
                break;
            if (static_cast<long>(row) >= le::I16(record.data() + at))
                continue;
            // A one-element copy lets FieldTableProblem test this element alone; it already
            // carries the element's full name, so the naming function is cleared.
            FileField one = f;
            one.name = f.ElementName(i);
            one.offset = f.ElementOffset(i);
            one.count = 1;
            one.element = {};
            if (std::string why = FieldTableProblem({one}, record); !why.empty())
                return why;
        }
    }
    return {};
}

} // namespace kel::fieldrows
