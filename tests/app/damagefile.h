#pragma once
// A data file made unusable three ways, for the tests that check a damaged file is refused where it
// is read: random bytes of its own length, emptied, cut to half.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/recordfile.h"

namespace kel::apptest {

// The last two are the field tests' (see damagedfiles.h): one field alone just past its range, and
// each field at the extremes of its range (not a damage: the file must be taken).
enum class Damage { Noise, Emptied, Halved, FieldPastEnd, FieldAtExtremes };
inline constexpr Damage kDamages[] = {Damage::Noise, Damage::Emptied, Damage::Halved};

inline const char* DamageName(Damage d)
{
    switch (d) {
    case Damage::Noise: return "random bytes";
    case Damage::Emptied: return "emptied";
    case Damage::Halved: return "halved";
    case Damage::FieldPastEnd: return "one field past its range";
    case Damage::FieldAtExtremes: return "fields at their extremes";
    }
    return "";
}

// Replaces `file` by its damaged form; `seed` picks the random bytes.
inline void DamageFile(const std::filesystem::path& file, Damage how, unsigned seed)
{
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes).ok()) << file;
    if (how == Damage::Emptied)
        bytes.clear();
    else if (how == Damage::Halved)
        bytes.resize(bytes.size() / 2);
    else
        for (char& c : bytes)
            c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
    ASSERT_TRUE(WriteFileAtomic(file, bytes).ok());
}

} // namespace kel::apptest
