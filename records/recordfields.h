#pragma once
// Named accessors for the fields of a FixedRecord, one line per field in the record's header so
// the header reads like the file layout it encodes. Each macro defines a getter `Name()` and a
// setter `setName(v)`; array fields take an element index first. Text getters return the text
// without its padding (blanks and code-0 characters); the raw bytes stay reachable through the
// offset accessors of FixedRecord.
//
// Value types: I16 int16_t, I32 int32_t, F32 float, F64 double, CY double (stored as the value
// times 10,000), C1 uint8_t (a character used as a small number: its code), YN bool (a "Y"/"N"
// character; only "Y" reads as set), BYTE uint8_t, TEXT blank-padded Windows-1252 text, ZTEXT
// text padded with code-0 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/text1252.h"

namespace kel::detail {

// An element index checked against its array's length; a bad index is a programming error that
// must not reach a neighbouring field.
inline size_t FieldIndex(size_t i, size_t count)
{
    if (i >= count)
        __builtin_trap();
    return i;
}

// Writes text into a field padded with code-0 characters instead of blanks.
inline void PutZeroPaddedText(uint8_t* dest, size_t width, std::string_view utf8)
{
    std::string enc = Utf8ToCp1252(utf8);
    std::memset(dest, 0, width);
    std::memcpy(dest, enc.data(), enc.size() < width ? enc.size() : width);
}

} // namespace kel::detail

#define KEL_I16(Name, Off)                                                                       \
    int16_t Name() const { return i16(Off); }                                                    \
    void set##Name(int16_t v) { setI16(Off, v); }
#define KEL_I16S(Name, Off, Count)                                                               \
    static constexpr size_t Name##Count = Count;                                                 \
    int16_t Name(size_t i) const { return i16(Off, kel::detail::FieldIndex(i, Count)); }        \
    void set##Name(size_t i, int16_t v) { setI16(Off, kel::detail::FieldIndex(i, Count), v); }

#define KEL_I32(Name, Off)                                                                       \
    int32_t Name() const { return i32(Off); }                                                    \
    void set##Name(int32_t v) { setI32(Off, v); }
#define KEL_I32S(Name, Off, Count)                                                               \
    static constexpr size_t Name##Count = Count;                                                 \
    int32_t Name(size_t i) const { return i32(Off, kel::detail::FieldIndex(i, Count)); }        \
    void set##Name(size_t i, int32_t v) { setI32(Off, kel::detail::FieldIndex(i, Count), v); }

#define KEL_F32(Name, Off)                                                                       \
    float Name() const { return f32(Off); }                                                      \
    void set##Name(float v) { setF32(Off, v); }
#define KEL_F32S(Name, Off, Count)                                                               \
    static constexpr size_t Name##Count = Count;                                                 \
    float Name(size_t i) const { return f32(Off, kel::detail::FieldIndex(i, Count)); }          \
    void set##Name(size_t i, float v) { setF32(Off, kel::detail::FieldIndex(i, Count), v); }

#define KEL_F64(Name, Off)                                                                       \
    double Name() const { return f64(Off); }                                                     \
    void set##Name(double v) { setF64(Off, v); }

#define KEL_CY(Name, Off)                                                                        \
    double Name() const { return currency(Off); }                                                \
    void set##Name(double v) { setCurrency(Off, v); }

#define KEL_C1(Name, Off)                                                                        \
    uint8_t Name() const { return byte(Off); }                                                   \
    void set##Name(uint8_t v) { setByte(Off, v); }
#define KEL_C1S(Name, Off, Count)                                                                \
    static constexpr size_t Name##Count = Count;                                                 \
    uint8_t Name(size_t i) const { return byte(Off, kel::detail::FieldIndex(i, Count)); }       \
    void set##Name(size_t i, uint8_t v) { setByte(Off, kel::detail::FieldIndex(i, Count), v); }

// Byte arrays of marks (index selections): same access as C1 arrays.
#define KEL_BYTES(Name, Off, Count) KEL_C1S(Name, Off, Count)

#define KEL_YNS(Name, Off, Count)                                                                \
    static constexpr size_t Name##Count = Count;                                                 \
    bool Name(size_t i) const { return ch(Off + kel::detail::FieldIndex(i, Count)) == 'Y'; }    \
    void set##Name(size_t i, bool on) { setCh(Off + kel::detail::FieldIndex(i, Count), on ? 'Y' : 'N'); }

#define KEL_TEXT(Name, Off, Width)                                                               \
    static constexpr size_t Name##Width = Width;                                                 \
    std::string Name() const { return textTrim(Off, Width); }                                    \
    void set##Name(std::string_view v) { setText(Off, Width, v); }
#define KEL_TEXTS(Name, Off, Width, Count)                                                       \
    static constexpr size_t Name##Width = Width;                                                 \
    static constexpr size_t Name##Count = Count;                                                 \
    std::string Name(size_t i) const { return textTrim(Off + Width * kel::detail::FieldIndex(i, Count), Width); } \
    void set##Name(size_t i, std::string_view v) { setText(Off + Width * kel::detail::FieldIndex(i, Count), Width, v); }
#define KEL_ZTEXTS(Name, Off, Width, Count)                                                      \
    static constexpr size_t Name##Width = Width;                                                 \
    static constexpr size_t Name##Count = Count;                                                 \
    std::string Name(size_t i) const { return textTrim(Off + Width * kel::detail::FieldIndex(i, Count), Width); } \
    void set##Name(size_t i, std::string_view v)                                                 \
    {                                                                                            \
        kel::detail::PutZeroPaddedText(raw().data() + Off + Width * kel::detail::FieldIndex(i, Count), Width, v); \
    }
