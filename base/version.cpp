/*
 * Builds the version texts from the number macros the build supplies, and stops compilation when
 * the major number is not defined.
 */
#include "base/version.h"

#ifndef KELVANE_VERSION_MAJOR
#error "the build gives the program's version"
#endif

namespace kel {

std::string ProgramVersion()
{
    return std::to_string(KELVANE_VERSION_MAJOR) + "." + std::to_string(KELVANE_VERSION_MINOR) + "." +
           std::to_string(KELVANE_VERSION_PATCH);
}

std::string ShortVersion()
{
    return "V" + std::to_string(KELVANE_VERSION_MAJOR) + "." + std::to_string(KELVANE_VERSION_MINOR);
}

} // namespace kel
