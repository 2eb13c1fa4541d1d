#include "base/boxnumber.h"

#include "base/vbnum.h"

namespace kel {

namespace {
void replaceAll(std::string& s, std::string_view from, std::string_view to)
{
    if (from.empty())
        return;
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
} // namespace

std::string BoxToPoint(std::string_view typed, const FormatLocale& locale)
{
    std::string s(typed);
    const std::string& sign = locale.decimalPoint;
    if (sign.empty() || sign == "." || s.find(sign) == std::string::npos)
        return s;
    const size_t at = s.find(sign);
    std::string whole = s.substr(0, at);
    if (locale.groupSeparator != sign)
        replaceAll(whole, locale.groupSeparator, "");
    std::string fraction = s.substr(at + sign.size());
    return whole + "." + fraction;
}

double BoxVal(std::string_view typed, const FormatLocale& locale) { return Val(BoxToPoint(typed, locale)); }

bool IsBoxNumeric(std::string_view typed, const FormatLocale& locale)
{
    return IsNumeric(BoxToPoint(typed, locale));
}

std::string BoxText(std::string_view pointText, const FormatLocale& locale)
{
    std::string s(pointText);
    if (locale.decimalPoint != ".")
        if (const size_t at = s.find('.'); at != std::string::npos)
            s.replace(at, 1, locale.decimalPoint);
    return s;
}

} // namespace kel
