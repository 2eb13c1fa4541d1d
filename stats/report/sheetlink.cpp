#include "stats/report/sheetlink.h"

namespace kel {

std::string ClipText(const TableModel& t)
{
    std::string out;
    for (int r = 0; r < t.rows(); ++r) {
        if (r > 0)
            out += "\r\n";
        for (int c = 0; c < t.cols(); ++c) {
            if (c > 0)
                out += '\t';
            out += t.text(r, c);
        }
    }
    return out;
}

std::string ColumnsClipText(const TableModel& table, const std::vector<int>& columns)
{
    std::string text;
    for (int r = 0; r < table.rows(); ++r) {
        if (r > 0)
            text += "\r\n";
        bool first = true;
        for (int c : columns) {
            if (c < 0 || c >= table.cols())
                continue;
            if (!first)
                text += '\t';
            text += table.text(r, c);
            first = false;
        }
    }
    return text;
}

bool PasteIntoNextColumn(SheetTarget& sheet, const std::string& text, int16_t& spreadRow)
{
    if (!sheet.PasteAt(text, 1, spreadRow + 1)) {
        spreadRow = 0;
        if (!sheet.NewSheet())
            return false;
        (void)sheet.PasteAt(text, 1, 1);
    }
    ++spreadRow;
    return true;
}

bool CopyColumnsToSheet(SheetTarget& sheet, const TableModel& table, const std::vector<int>& columns, int16_t& spreadRow)
{
    return PasteIntoNextColumn(sheet, ColumnsClipText(table, columns), spreadRow);
}

void SheetLink::Push(int tableType, const TableModel& table)
{
    bool ok = true;
    if (on_) {
        if (tableType != lastType_) {
            ok = target_.ClearSheet() && ok;
            lastType_ = tableType;
        }
    } else {
        ok = target_.Attach();
        on_ = true;
    }
    const std::string text = ClipText(table);
    ok = target_.Paste(text, table.rows(), table.cols()) && ok;
    if (!ok) {
        (void)target_.Attach();
        (void)target_.Paste(text, table.rows(), table.cols());
    }
}

} // namespace kel
