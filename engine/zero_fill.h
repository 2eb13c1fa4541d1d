#pragma once
// Clearing a round's scratch state of a few hundred bytes once a round. `x = T{}` on such a
// struct compiles to `rep stos`, whose start-up costs more than the whole clear: ZeroFill stores
// the same zero bytes with an unrolled run of word stores (which the compiler merges into vector
// stores). Only for trivially copyable types whose value-initialised state is all zero bytes
// (integers, bools, floats and arrays of them).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kel {

template <class T>
inline void ZeroFill(T& x)
{
    static_assert(std::is_trivially_copyable_v<T>);
    auto* bytes = reinterpret_cast<unsigned char*>(&x);
    constexpr size_t words = sizeof(T) / 8;
    constexpr uint64_t zero = 0;
#pragma GCC unroll 64
    for (size_t i = 0; i < words; ++i)
        std::memcpy(bytes + 8 * i, &zero, 8);
#pragma GCC unroll 8
    for (size_t i = 8 * words; i < sizeof(T); ++i)
        bytes[i] = 0;
}

} // namespace kel
