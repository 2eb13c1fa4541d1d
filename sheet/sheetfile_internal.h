#pragma once
// What reading and writing workbook files share (sheetfile_read.cpp, sheetfile_write.cpp; defined
// in sheetfile_common.cpp). Only those files include this header.
#include <string>
#include <string_view>

#include "sheet/worksheet.h"

namespace kel::sheet::sheetfile_detail {

// Texts and formulas in a workbook's parts. A character that XML cannot carry (a control
// character other than tab and line feed), a carriage return (which reading turns into a line
// feed) and U+FFFE and U+FFFF are written _xHHHH_, their UTF-16 code in hex; a "_" that starts
// such a sequence in the text itself is written _x005F_. Every text reads back as it was.
std::string EscapeXString(std::string_view text);
std::string UnescapeXString(std::string_view s);

// The sheet's own part of what the workbook format has no place for (the default font, the first
// frozen lines).
std::string SetupPartName(int sheet);
// The part of our own that keeps the values shown by the formulas written without one.
std::string HeldPartName(int sheet);

// Column widths in the workbook format are in widths of a digit of the sheet's default font, in
// 256ths, with the cell's padding counted in; row heights in points.
inline constexpr double kPointsPerPixel = 0.75;
// The width of a digit of the sheet's default font in pixels: as measured where the sheet is
// drawn, else the 7 of the format's standard font.
int DigitWidth(const Worksheet& ws);

} // namespace kel::sheet::sheetfile_detail
