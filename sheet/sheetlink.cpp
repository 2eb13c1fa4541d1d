#include "sheet/sheetlink.h"

namespace kel::sheet {

bool PasteStatsColumns(SheetTarget& target, int16_t& spreadRow, const std::string& text)
{
    if (!target.HasActiveSheet()) {
        spreadRow = 0;
        target.NewSheet();
    }
    if (!target.PasteText(1, spreadRow + 1, text))
        return false;
    if (spreadRow < INT16_MAX)
        ++spreadRow;
    return true;
}

bool PushStatsTable(SheetTarget& target, int& lastType, int tableType, const std::string& text)
{
    if (!target.HasActiveSheet()) {
        target.NewSheet();
        lastType = tableType;
    } else if (tableType != lastType) {
        target.ClearSheet();
        lastType = tableType;
    }
    return target.PasteText(1, 1, text);
}

} // namespace kel::sheet
