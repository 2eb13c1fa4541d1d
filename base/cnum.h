#pragma once
// Numbers as files, records and command lines hold them: a point for the decimal sign, no digit
// grouping, whatever locale the process runs under. The C library's own strtod and printf follow
// the process locale (a Qt program takes it from the environment, so under a decimal-comma locale
// they write "1,5" and stop reading "1.5" at the point); every number a file holds goes through
// these instead.
#include <locale.h>

#include <string>

namespace kel {

// Makes the "C" locale the calling thread's own while it lives: for code of a library that writes
// or reads its numbers with the C library's printf and strtod (the workbook writer).
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t before_;
};

// printf into a string, numbers written as in the "C" locale.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// strtod as in the "C" locale (a point is the decimal sign).
double CStrtod(const char* text, char** end = nullptr);

} // namespace kel
