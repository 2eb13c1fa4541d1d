#pragma once
// Names stored in the strategy records: a name pasted with control characters (a vertical tab, a
// form feed) is shown and written out with them as blanks.
#include <cstdint>
#include <span>

namespace kel {

// Replaces the control characters of a stored text field by blanks, up to the code-0 byte that
// ends a text written short (what follows it is padding, never text). Every other byte stays.
inline void BlankControls(std::span<uint8_t> field)
{
    for (uint8_t& b : field) {
        if (b == 0)
            return;
        if (b < 0x20 || b == 0x7F)
            b = ' ';
    }
}

} // namespace kel
