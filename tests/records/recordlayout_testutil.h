#pragma once
// Checks for the record codecs, in two forms that share the file encodings below.
//  - Layout: a test lists a record's file layout as a table of fields (name, offset, element
//    width, element count, kind, named setter and getter) and reserved stretches; CheckLayout
//    then proves that the table covers every byte of the record exactly once, and that a
//    distinct value written through each named setter lands at its own offset in the file
//    encoding of its kind, changes no other byte, and reads back through the named getter.
//  - One value per field: each ValueCase sets one field to a sentinel in an empty record, and
//    CheckFields proves the record then holds exactly the field's bytes at its offset (all other
//    bytes zero) and reads the sentinel back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <unistd.h>

namespace kel::testing {

// File encodings: little-endian numbers and blank-padded single-byte text.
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
inline std::vector<uint8_t> Text(const std::string& s, size_t width)
{
    std::vector<uint8_t> b(width, ' ');
    std::memcpy(b.data(), s.data(), std::min(s.size(), width));
    return b;
}

enum class Kind { I16, I32, F32, F64, CY, C1, YN, Text, ZText, Reserved };

inline size_t KindWidth(Kind k)
{
    switch (k) {
    case Kind::I16: return 2;
    case Kind::I32: case Kind::F32: return 4;
    case Kind::F64: case Kind::CY: return 8;
    case Kind::C1: case Kind::YN: return 1;
    default: return 0; // texts and reserved stretches give their width explicitly
    }
}

template <typename Rec>
struct FieldCase {
    const char* name;
    size_t offset;
    size_t elemWidth;
    size_t count;
    Kind kind;
    std::function<void(Rec&, size_t, long long)> write;
    std::function<long long(const Rec&, size_t)> read;
    size_t width() const { return elemWidth * count; }
};

// Converts a test value to and from the type of a named accessor.
template <typename T>
T FromInt(long long v)
{
    if constexpr (std::is_same_v<T, std::string>)
        return std::to_string(v);
    else if constexpr (std::is_same_v<T, bool>)
        return v != 0;
    else
        return static_cast<T>(v);
}
inline long long ToInt(const std::string& s) { return s.empty() ? -1 : std::stoll(s); }
template <typename T>
long long ToInt(T v) { return static_cast<long long>(v); }

// A value that fits the field and differs between neighbouring elements and fields.
inline long long DistinctValue(Kind k, size_t elemWidth, long long counter)
{
    switch (k) {
    case Kind::I16: return 1 + counter % 30000;
    case Kind::C1: return 1 + counter % 250;
    case Kind::YN: return counter % 2;
    case Kind::Text: case Kind::ZText: {
        long long mod = 1;
        for (size_t i = 0; i < std::min<size_t>(elemWidth, 9); ++i)
            mod *= 10;
        return counter % mod;
    }
    default: return 100000 + counter;
    }
}

// The bytes the file must hold for value v in one element.
inline std::vector<uint8_t> Encode(Kind k, size_t elemWidth, long long v)
{
    std::vector<uint8_t> out;
    switch (k) {
    case Kind::I16: out = LE(static_cast<int16_t>(v)); break;
    case Kind::I32: out = LE(static_cast<int32_t>(v)); break;
    case Kind::F32: out = LE(static_cast<float>(v)); break;
    case Kind::F64: out = LE(static_cast<double>(v)); break;
    case Kind::CY: out = LE(static_cast<int64_t>(v) * 10000); break;
    case Kind::C1: out = Byte(static_cast<uint8_t>(v)); break;
    case Kind::YN: out = Byte(v ? 'Y' : 'N'); break;
    case Kind::Text: out = Text(std::to_string(v), elemWidth); break;
    case Kind::ZText: // zero-padded: the digits never hold a blank
        out = Text(std::to_string(v), elemWidth);
        std::replace(out.begin(), out.end(), uint8_t(' '), uint8_t(0));
        break;
    case Kind::Reserved: break;
    }
    out.resize(elemWidth, 0);
    return out;
}

template <typename Rec>
void FillRandom(Rec& rec, unsigned seed)
{
    std::mt19937 gen(seed);
    for (auto& b : rec.raw())
        b = static_cast<uint8_t>(gen());
}

template <typename Rec>
void CheckLayout(const std::vector<FieldCase<Rec>>& table)
{
    // Coverage: sorted by offset, the entries tile the record without gaps or overlaps.
    std::vector<const FieldCase<Rec>*> sorted;
    for (const auto& f : table)
        sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->offset < b->offset; });
    size_t next = 0;
    for (const auto* f : sorted) {
        EXPECT_EQ(f->offset, next) << "gap or overlap before " << f->name << " at " << f->offset;
        next = f->offset + f->width();
    }
    EXPECT_EQ(next, Rec::kLength) << "the layout does not end at the record length";

    Rec background;
    FillRandom(background, 20240611u);
    long long counter = 7;
    for (const auto& f : table) {
        if (f.kind == Kind::Reserved)
            continue;
        for (size_t i = 0; i < f.count; ++i) {
            long long v = DistinctValue(f.kind, f.elemWidth, counter++);
            Rec rec = background;
            f.write(rec, i, v);
            size_t at = f.offset + i * f.elemWidth;
            std::vector<uint8_t> want = Encode(f.kind, f.elemWidth, v);
            auto bytes = rec.raw();
            ASSERT_TRUE(std::equal(want.begin(), want.end(), bytes.begin() + at))
                << f.name << "[" << i << "] not encoded at offset " << at;
            auto bg = background.raw();
            size_t end = at + f.elemWidth;
            auto firstChange = [&](size_t from, size_t to) {
                return static_cast<size_t>(std::mismatch(bytes.begin() + from, bytes.begin() + to, bg.begin() + from).first -
                                           bytes.begin());
            };
            ASSERT_EQ(firstChange(0, at), at) << f.name << "[" << i << "] changed a byte before its own";
            ASSERT_EQ(firstChange(end, Rec::kLength), Rec::kLength) << f.name << "[" << i << "] changed a byte after its own";
            EXPECT_EQ(f.read(rec, i), v) << f.name << "[" << i << "] does not read back";
        }
    }
}

// One field set to a sentinel in an empty record: the bytes it must leave at `offset`.
template <typename R>
struct ValueCase {
    const char* name;
    size_t offset;
    std::vector<uint8_t> bytes;
    std::function<void(R&)> set;
    std::function<bool(const R&)> readsBack;
};

template <typename R>
void CheckFields(const std::vector<ValueCase<R>>& cases)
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

// A fresh scratch folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("kel_records_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

} // namespace kel::testing

// Table entries. Each test file defines `using Rec = <record type>;` before its table.
#define KT_FIELD(K, Name, Off)                                                                   \
    kel::testing::FieldCase<Rec>{#Name, Off, kel::testing::KindWidth(kel::testing::Kind::K), 1, \
        kel::testing::Kind::K,                                                                   \
        [](Rec& r, size_t, long long v) { r.set##Name(kel::testing::FromInt<decltype(r.Name())>(v)); }, \
        [](const Rec& r, size_t) { return kel::testing::ToInt(r.Name()); }}
#define KT_ARRAY(K, Name, Off, Count)                                                            \
    kel::testing::FieldCase<Rec>{#Name, Off, kel::testing::KindWidth(kel::testing::Kind::K), Count, \
        kel::testing::Kind::K,                                                                   \
        [](Rec& r, size_t i, long long v) { r.set##Name(i, kel::testing::FromInt<decltype(r.Name(0))>(v)); }, \
        [](const Rec& r, size_t i) { return kel::testing::ToInt(r.Name(i)); }}
#define KT_TEXT(K, Name, Off, Width)                                                             \
    kel::testing::FieldCase<Rec>{#Name, Off, Width, 1, kel::testing::Kind::K,                    \
        [](Rec& r, size_t, long long v) { r.set##Name(std::to_string(v)); },                     \
        [](const Rec& r, size_t) { return kel::testing::ToInt(r.Name()); }}
#define KT_TEXTS(K, Name, Off, Width, Count)                                                     \
    kel::testing::FieldCase<Rec>{#Name, Off, Width, Count, kel::testing::Kind::K,                \
        [](Rec& r, size_t i, long long v) { r.set##Name(i, std::to_string(v)); },                \
        [](const Rec& r, size_t i) { return kel::testing::ToInt(r.Name(i)); }}
#define KT_RESERVED(Off, Width)                                                                  \
    kel::testing::FieldCase<Rec>{"reserved", Off, Width, 1, kel::testing::Kind::Reserved, {}, {}}
