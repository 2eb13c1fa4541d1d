#pragma once
// Packed little-endian fields of the data files. All readers and writers take a pointer to the
// first byte of the field; no alignment is assumed.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kel::le {

static_assert(std::endian::native == std::endian::little, "the field codecs assume a little-endian host");

template <typename T>
inline T get(const uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void put(uint8_t* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

inline int16_t I16(const uint8_t* p) { return get<int16_t>(p); }
inline int32_t I32(const uint8_t* p) { return get<int32_t>(p); }
inline float F32(const uint8_t* p) { return get<float>(p); }
inline double F64(const uint8_t* p) { return get<double>(p); }
inline void PutI16(uint8_t* p, int16_t v) { put(p, v); }
inline void PutI32(uint8_t* p, int32_t v) { put(p, v); }
inline void PutF32(uint8_t* p, float v) { put(p, v); }
inline void PutF64(uint8_t* p, double v) { put(p, v); }

// Currency: a 64-bit integer holding the amount times 10,000.
inline int64_t CurrencyRaw(const uint8_t* p) { return get<int64_t>(p); }
inline double Currency(const uint8_t* p) { return static_cast<double>(get<int64_t>(p)) / 10000.0; }
inline void PutCurrency(uint8_t* p, double v) { put<int64_t>(p, static_cast<int64_t>(std::nearbyint(v * 10000.0))); }

// Date: a double counting days since 30 December 1899, the fraction being the time of day.
inline double OleDate(const uint8_t* p) { return get<double>(p); }
inline void PutOleDate(uint8_t* p, double v) { put(p, v); }

} // namespace kel::le
