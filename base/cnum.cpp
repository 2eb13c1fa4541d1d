/*
 * Both directions use one shared "C" locale object, created on first use: printing switches the
 * calling thread to it for the length of the call, reading hands it to strtod_l.
 */
#include "base/cnum.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace kel {

namespace {
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}
} // namespace

CLocaleScope::CLocaleScope() : before_(uselocale(cLocale())) {}
CLocaleScope::~CLocaleScope() { uselocale(before_); }

std::string CFormat(const char* format, ...)
{
    CLocaleScope c;
    char small[128];
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        // One byte more for the terminating null: 200 characters take 201, then are cut back to
        // 200.
        out.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<size_t>(n));
    }
    va_end(again);
    return out;
}

double CStrtod(const char* text, char** end) { return strtod_l(text, end, cLocale()); }

} // namespace kel
