#pragma once
// A data file made unusable three ways, for the tests that check a damaged file is refused where it
// is read: random bytes of its own length, emptied, cut to half.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/recordfile.h"

namespace kel::apptest {

enum class Damage { Noise, Emptied, Halved };
inline constexpr Damage kDamages[] = {Damage::Noise, Damage::Emptied, Damage::Halved};

inline const char* DamageName(Damage d)
{
    return d == Damage::Noise ? "random bytes" : d == Damage::Emptied ? "emptied" : "halved";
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
