/*
 * Finds files whatever the ASCII case of their names, and checks or takes apart such names.
 * Comparisons fold A-Z byte by byte, so the process locale plays no part and other letters must
 * match exactly. A lookup tries the exact name before it scans the folder, and the existence test
 * builds on that lookup.
 */
#include "base/datafolder.h"

#include <limits>
#include <system_error>

namespace kel {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

std::optional<int32_t> NumberInName(std::string_view name, std::string_view prefix, std::string_view suffix)
{
    // Strictly longer, so at least one digit remains and prefix and suffix cannot overlap.
    if (name.size() <= prefix.size() + suffix.size() || !EqualsNoCase(name.substr(0, prefix.size()), prefix) ||
        !EndsWithNoCase(name, suffix))
        return std::nullopt;
    int64_t n = 0;
    for (char c : name.substr(prefix.size(), name.size() - prefix.size() - suffix.size())) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
        // Tested after each digit, so n cannot overflow however long the name: 2147483648 is
        // refused at its tenth digit.
        if (n > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    if (n < 1)
        return std::nullopt;
    return static_cast<int32_t>(n);
}

std::string ToLowerAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = lower(c);
    return r;
}

std::string ToUpperAscii(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = upper(c);
    return r;
}

fs::path ResolveInFolder(const fs::path& dir, std::string_view name)
{
    fs::path exact = dir / fs::path(std::string(name));
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    // A missing or unreadable folder sets ec, which ends the scan without throwing and leaves the
    // exact path as the result.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), name))
            return it->path();
    }
    return exact;
}

bool ExistsInFolder(const fs::path& dir, std::string_view name)
{
    std::error_code ec;
    return fs::exists(ResolveInFolder(dir, name), ec);
}

bool IsBareName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    if (name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        // In a signed char, UTF-8 bytes from 0x80 up are negative and would be refused as control
        // characters.
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20)
            return false;
    }
    return true;
}

} // namespace kel
