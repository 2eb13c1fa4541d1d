#pragma once
// The sheets of one workbook as its formulas see them: a formula may name a cell of another sheet
// ("Sheet3!A1", "'Session results'!B2:B9", "SUM(Sheet2!A:A)"). The workbook does not own its
// sheets (the spreadsheet window's pages, or whoever made them, do): it lists them in tab order,
// finds them by name, drops what they computed when any of them changes, and keeps the formulas
// in step when a sheet is renamed or deleted.
#include <string>
#include <string_view>
#include <vector>

#include "sheet/worksheet.h"

namespace kel::sheet {

class Workbook {
public:
    Workbook() = default;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    // Its sheets are left on their own.
    ~Workbook();

    // Puts `ws` into the workbook before sheet `at` (at the end when `at` is out of range); a
    // sheet of another workbook leaves that one.
    void Insert(Worksheet& ws, int at = -1);
    // Takes `ws` out without changing any formula (its window closing).
    void Release(Worksheet& ws);
    // Deletes `ws` from the workbook: the references to it in the formulas and defined names of
    // the other sheets (to its cells, and to its own names named with it, "Calc!Tax") become
    // #REF!, and the names of its cells name nothing (#REF!); its own names go with it, and the
    // workbook names it kept go to the first sheet left.
    void Remove(Worksheet& ws);
    // Renames `ws`: the formulas (references to its cells and its own names named with it) and
    // defined names (and their formulas) of every sheet that name it by its old name name it by
    // the new.
    void Rename(Worksheet& ws, const std::string& name);

    const std::vector<Worksheet*>& Sheets() const { return sheets_; }
    // The sheet named `name` (letter case ignored); null when none is.
    Worksheet* Find(std::string_view name) const;
    // Drops what every sheet computed.
    void Changed() const;

private:
    std::vector<Worksheet*> sheets_;
};

} // namespace kel::sheet
