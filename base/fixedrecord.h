#pragma once
// A record of a random-access data file, held as its exact bytes. Record types derive from it
// and give their fields names through the typed accessors, so every byte the program does not
// know about (reserved stretches, fields of later versions) survives a read and a write unchanged.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/lefield.h"
#include "base/text1252.h"
#include "base/vbnum.h"

namespace kel {

template <size_t N>
class FixedRecord {
public:
    static constexpr size_t kLength = N;

    std::span<uint8_t> raw() { return bytes_; }
    std::span<const uint8_t> raw() const { return bytes_; }
    void clear() { bytes_.fill(0); }

    // Typed fields by byte offset; `i` indexes an array of such fields starting at `off`.
    int16_t i16(size_t off, size_t i = 0) const { return le::I16(at(off + 2 * i, 2)); }
    int32_t i32(size_t off, size_t i = 0) const { return le::I32(at(off + 4 * i, 4)); }
    float f32(size_t off, size_t i = 0) const { return le::F32(at(off + 4 * i, 4)); }
    double f64(size_t off, size_t i = 0) const { return le::F64(at(off + 8 * i, 8)); }
    double currency(size_t off, size_t i = 0) const { return le::Currency(at(off + 8 * i, 8)); }
    uint8_t byte(size_t off, size_t i = 0) const { return *at(off + i, 1); }

    void setI16(size_t off, int16_t v) { le::PutI16(at(off, 2), v); }
    void setI16(size_t off, size_t i, int16_t v) { le::PutI16(at(off + 2 * i, 2), v); }
    void setI32(size_t off, int32_t v) { le::PutI32(at(off, 4), v); }
    void setI32(size_t off, size_t i, int32_t v) { le::PutI32(at(off + 4 * i, 4), v); }
    void setF32(size_t off, float v) { le::PutF32(at(off, 4), v); }
    void setF32(size_t off, size_t i, float v) { le::PutF32(at(off + 4 * i, 4), v); }
    void setF64(size_t off, double v) { le::PutF64(at(off, 8), v); }
    void setF64(size_t off, size_t i, double v) { le::PutF64(at(off + 8 * i, 8), v); }
    void setCurrency(size_t off, double v) { le::PutCurrency(at(off, 8), v); }
    void setByte(size_t off, uint8_t v) { *at(off, 1) = v; }
    void setByte(size_t off, size_t i, uint8_t v) { *at(off + i, 1) = v; }

    // A 16-bit field set from a wider value: refused (false, field unchanged) when out of range.
    bool setI16Checked(size_t off, long long v)
    {
        if (!FitsInt16(v))
            return false;
        setI16(off, static_cast<int16_t>(v));
        return true;
    }

    // Fixed-width Windows-1252 text decoded to UTF-8, ended by a code-0 byte (trailing blanks
    // kept), or trimmed.
    std::string text(size_t off, size_t width) const { return GetFixedText(at(off, width), width); }
    std::string textTrim(size_t off, size_t width) const { return TrimField(text(off, width)); }
    void setText(size_t off, size_t width, std::string_view utf8) { PutFixedText(at(off, width), width, utf8); }

    // One-character field ("Y"/"N" flags, rule codes) as its byte value.
    char ch(size_t off) const { return static_cast<char>(*at(off, 1)); }
    void setCh(size_t off, char c) { *at(off, 1) = static_cast<uint8_t>(c); }

    bool operator==(const FixedRecord&) const = default;

protected:
    uint8_t* at(size_t off, [[maybe_unused]] size_t width)
    {
        assertInside(off, width);
        return bytes_.data() + off;
    }
    const uint8_t* at(size_t off, [[maybe_unused]] size_t width) const
    {
        assertInside(off, width);
        return bytes_.data() + off;
    }

private:
    static void assertInside([[maybe_unused]] size_t off, [[maybe_unused]] size_t width)
    {
#ifndef NDEBUG
        if (off + width > N)
            __builtin_trap();
#endif
    }
    std::array<uint8_t, N> bytes_{};
};

} // namespace kel
