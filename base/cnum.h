#pragma once
// Numbers as files, records and command lines hold them: a point for the decimal sign, no digit
// grouping, whatever locale the process runs under. The C library's own strtod and printf follow
// the process locale (a Qt program takes it from the environment, so under a decimal-comma locale
// they write "1,5" and stop reading "1.5" at the point); every number a file holds goes through
// these instead.
#include <string>

namespace kel {

// printf into a string, numbers written as in the "C" locale.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod as in the "C" locale (a point is the decimal sign).
double CStrtod(const char* text, char** end = nullptr);

} // namespace kel
