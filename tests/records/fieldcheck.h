#pragma once
// Table-driven byte-exact checks of record fields: each case sets one field to a sentinel in an
// empty record, and the record must then hold exactly the field's bytes at its offset (all other
// bytes zero) and read the sentinel back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kel::test {

template <typename R>
struct FieldCase {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
    std::function<void(R&)> set;
    std::function<bool(const R&)> readsBack;
};

template <typename T>
std::vector<uint8_t> LE(T v)
{
    std::vector<uint8_t> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
inline std::vector<uint8_t> LE16(int16_t v) { return LE(v); }
inline std::vector<uint8_t> LE32(int32_t v) { return LE(v); }
inline std::vector<uint8_t> Byte(uint8_t v) { return {v}; }
// Blank-padded single-byte text.
inline std::vector<uint8_t> Text(const std::string& s, size_t width)
{
    std::vector<uint8_t> b(width, ' ');
    std::memcpy(b.data(), s.data(), std::min(s.size(), width));
    return b;
}

template <typename R>
void CheckFields(const std::vector<FieldCase<R>>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = std::make_unique<R>();
        c.set(*rec);
        auto raw = rec->raw();
        ASSERT_LE(c.offset + c.bytes.size(), raw.size());
        size_t wrong = 0, firstWrong = 0;
        for (size_t i = 0; i < raw.size(); ++i) {
            bool inField = i >= c.offset && i < c.offset + c.bytes.size();
            uint8_t want = inField ? c.bytes[i - c.offset] : 0;
            if (raw[i] != want && wrong++ == 0)
                firstWrong = i;
        }
        EXPECT_EQ(wrong, 0u) << "first wrong byte at " << firstWrong;
        EXPECT_TRUE(c.readsBack(*rec));
    }
}

} // namespace kel::test
