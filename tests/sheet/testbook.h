#pragma once
// Sheets and the workbook that links them, made in a test (the workbook goes first, leaving the
// sheets on their own).
#include <memory>
#include <string>
#include <vector>

#include "sheet/workbook.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

struct TestBook {
    std::vector<std::unique_ptr<Worksheet>> sheets;
    std::unique_ptr<Workbook> book = std::make_unique<Workbook>();

    // A sheet of the name, put before sheet `at` (at the end when `at` is out of range).
    Worksheet& Add(const std::string& name, int at = -1)
    {
        sheets.push_back(std::make_unique<Worksheet>());
        Worksheet& ws = *sheets.back();
        ws.Name = name;
        book->Insert(ws, at);
        return ws;
    }
    Worksheet& operator[](const std::string& name) const { return *book->Find(name); }
    ~TestBook() { book.reset(); }
};

} // namespace kel::sheet
