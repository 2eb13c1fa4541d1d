#pragma once
// The program's version, given once by the build (the project version in the top CMakeLists.txt)
// and read from here by every window, report and record that shows or stores it.
#include <string>

namespace kel {

// Major "." minor "." revision, each in plain decimal: "3.1.121".
std::string ProgramVersion();
// "V" major "." minor, as the opening page and the report footers show it: "V3.1".
std::string ShortVersion();

} // namespace kel
