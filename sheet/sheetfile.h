#pragma once
// Worksheet files: the office workbook format (.xlsx: values, formulas, number formats, fonts,
// alignment and frozen panes of one sheet) and comma-separated text (.csv: the shown values of
// the cells). Writing goes to a temporary file that replaces the target only when complete.
#include <filesystem>
#include <string>

#include "base/status.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

// The file-type codes that a sheet's Tag keeps; 4 is the type the Save As dialog offers first.
enum FileType : int { kFileCsv = 1, kFileXlsx = 4 };

// The part of a workbook package that keeps the drawing objects of its sheet `sheet` (from 1):
// a part of the program's own, which other programs leave alone.
std::string ObjectsPartName(int sheet);
// What saving `ws` in the format of `type` would not keep: empty when nothing is lost, else a
// message naming the objects left out.
std::string ObjectsNotKept(const Worksheet& ws, int type);

// The type of a path by its extension (".csv" is CSV, anything else the workbook format).
FileType FileTypeOf(const std::filesystem::path& path);

Status SaveXlsx(const Worksheet& ws, const std::filesystem::path& path);
Status LoadXlsx(Worksheet& ws, const std::filesystem::path& path);
Status SaveCsv(const Worksheet& ws, const std::filesystem::path& path);
Status LoadCsv(Worksheet& ws, const std::filesystem::path& path);

// Writes or reads in the format of `type`. A loaded sheet is unmodified.
Status SaveSheetFile(const Worksheet& ws, const std::filesystem::path& path, int type);
// Reads the file into `ws` (replacing what it held) and returns its type in `type`.
Status LoadSheetFile(Worksheet& ws, const std::filesystem::path& path, int& type);

// CSV text of the used area and the reading of one.
std::string CsvText(const Worksheet& ws);
void ReadCsvText(Worksheet& ws, const std::string& text);

} // namespace kel::sheet
