#pragma once
// Worksheet files: the office workbook format (.xlsx: every sheet of a workbook with its values,
// formulas, number formats, fonts, colours, borders, alignment, frozen panes, hidden rows and
// columns, defined names, page breaks, print area and titles, gridlines, zero display, formulas shown,
// headings and drawing objects) and
// comma-separated text (.csv: the values of one sheet's cells, sheet/sheetcsv.h). Writing goes to a temporary
// file that replaces the target only when complete. A damaged file is refused with a message that
// names it; nothing of it is taken.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/status.h"
#include "sheet/sheetcsv.h"
#include "sheet/worksheet.h"

namespace kel::sheet {

// The file-type codes that a sheet's Tag keeps; 4 is the type the Save As dialog offers first.
enum FileType : int { kFileCsv = 1, kFileXlsx = 4 };

// The part of a workbook package that keeps the drawing objects of its sheet `sheet` (from 1):
// a part of the program's own, which other programs leave alone.
std::string ObjectsPartName(int sheet);
// The part of our own that keeps the view options of sheet `sheet` (from 1) that the workbook's
// own sheet part cannot carry from our writer: formulas shown and headings hidden.
std::string ViewPartName(int sheet);
// What saving `ws` in the format of `type` would not keep: empty when nothing is lost, else a
// message naming the objects left out.
std::string ObjectsNotKept(const Worksheet& ws, int type);

// What saving `sheets` over `file`, the workbook file they were read from, would leave out of it
// (notes, hyperlinks, conditional formatting ... that the worksheet does not keep, each named with
// its sheet): empty when nothing, else the question to put before saving over it, whose Yes saves
// over it, No saves the workbook under another name and Cancel saves nothing.
std::string PartsNotKept(const std::vector<const Worksheet*>& sheets, const std::string& file);
// The sheet was written to a file: the file it now stands for holds nothing it does not keep.
void ForgetPartsNotKept(Worksheet& ws);

// The type of a path by its extension (".csv" is CSV, anything else the workbook format).
FileType FileTypeOf(const std::filesystem::path& path);

// The largest part of a workbook package that reading takes (a sheet's cells, the workbook's
// texts). Writing holds the same limit: a workbook that would pass it is refused with a message
// and nothing is written, so that a workbook written always opens again. A cell's text is held to
// kMaxCellText likewise: a longer one refuses the save, naming the cell.
inline constexpr uint64_t kWorkbookPartLimit = uint64_t{256} << 20;

Status SaveXlsx(const Worksheet& ws, const std::filesystem::path& path);
// `notice`, when given, receives what reading changed to open the file (sheet names made valid
// and distinct, page breaks beyond what a sheet keeps, cells beyond the sheet's last row or column,
// which are not taken), one line each; empty when nothing.
// A workbook that counts its days from 1904 keeps that count (Worksheet::Dates1904) and is written
// with it.
// Sheets hidden in the file, hidden names, names whose references count from the cell that uses
// them and the links to other workbooks that names and formulas use are read and written back as
// they were; what else the file holds that the worksheet does not keep is listed in each sheet's
// NotKept and its FileParts (see PartsNotKept).
Status LoadXlsx(Worksheet& ws, const std::filesystem::path& path, std::string* notice = nullptr);
// A workbook of several sheets, in tab order; each sheet's Name is its tab. Sheet names must be
// distinct (ValidSheetName); reading gives at least one sheet, and names each validly and
// distinctly, so that a workbook read can be written again. A damaged part refuses the workbook.
// What a failed save says of the limit it met (a cell's text, a workbook part), to be shown beside
// the failure; empty when it met none.
std::string LimitMet(const Status& failed);
// (`partLimit` below kWorkbookPartLimit is for tests of the limit.)
Status SaveXlsxBook(const std::vector<const Worksheet*>& sheets, const std::filesystem::path& path,
                    uint64_t partLimit = kWorkbookPartLimit);
Status LoadXlsxBook(std::vector<Worksheet>& sheets, const std::filesystem::path& path, std::string* notice = nullptr);

// Column widths in the workbook format count widths of a digit (the widest of the ten) of the
// sheet's default font, its padding included. `measure` gives that width in pixels of the view at
// 100 % for a sheet's default font (an empty name and size 0: the program's own font), so that
// what another program fits in a column fits here too, and the other way round; without one (a
// program that draws no sheet) it is the 7 pixels of the format's standard font.
void SetDigitWidth(std::function<int(const Worksheet::Font&)> measure);

// Whether `name` may name a sheet of a workbook: 1 to 31 characters, none of []:*?/\ and not
// starting or ending with an apostrophe.
bool ValidSheetName(const std::string& name);

// Writes or reads in the format of `type`. A loaded sheet is unmodified.
Status SaveSheetFile(const Worksheet& ws, const std::filesystem::path& path, int type);
// Reads the file into `ws` (replacing what it held) and returns its type in `type`.
Status LoadSheetFile(Worksheet& ws, const std::filesystem::path& path, int& type, std::string* notice = nullptr);
// The same for a whole workbook. CSV holds one sheet: saving a workbook of several sheets as CSV
// is refused with a message (nothing is written).
Status SaveBookFile(const std::vector<const Worksheet*>& sheets, const std::filesystem::path& path, int type);
Status LoadBookFile(std::vector<Worksheet>& sheets, const std::filesystem::path& path, int& type,
                    std::string* notice = nullptr);

} // namespace kel::sheet
