#pragma once
// Upper and Trim, the text helpers that the worksheet's own source files share (worksheet.cpp,
// typedentry.cpp, sheetnames.cpp and the files of the cell commands): each file that includes
// this gets its own copy. Not for the sheet library's other files, which use functions.h's Upper.
#include <cctype>
#include <string>
#include <string_view>

namespace kel::sheet {

namespace {

inline std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

inline std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

} // namespace kel::sheet
