#pragma once
// Short ways of writing the rows of a record's field table (base/fieldtable.h): a number field
// with its range, a field of codes, a switch, a text and a reserved stretch.
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/fieldtable.h"

namespace kel::fieldrows {

using ElementName = std::function<std::string(size_t)>;

inline FileField Range(std::string name, FieldType type, size_t offset, double lo, double hi, size_t count = 1,
                       ElementName element = {}, size_t stride = 0)
{
    FileField f;
    f.name = std::move(name);
    f.type = type;
    f.offset = offset;
    f.count = count;
    f.lo = lo;
    f.hi = hi;
    f.stride = stride;
    f.element = std::move(element);
    return f;
}

inline FileField Codes(std::string name, FieldType type, size_t offset, std::vector<double> codes, size_t count = 1,
                       ElementName element = {}, size_t stride = 0)
{
    FileField f = Range(std::move(name), type, offset, 0, 0, count, std::move(element), stride);
    f.codes = std::move(codes);
    return f;
}

// A 16-bit whole number that may hold any value of its type.
inline FileField AnyI16(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    return Range(std::move(name), FieldType::I16, offset, INT16_MIN, INT16_MAX, count, std::move(element));
}

inline FileField AnyI32(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    return Range(std::move(name), FieldType::I32, offset, INT32_MIN, INT32_MAX, count, std::move(element));
}

// A one-byte code that may hold any value.
inline FileField AnyC1(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    return Range(std::move(name), FieldType::C1, offset, 0, 255, count, std::move(element));
}

// A float that may hold any number (not infinity, not "not a number").
inline FileField AnyF32(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    const double most = std::numeric_limits<float>::max();
    return Range(std::move(name), FieldType::F32, offset, -most, most, count, std::move(element));
}

// What a check box shows.
inline constexpr const char* kTicked = "ticked";
inline constexpr const char* kUnticked = "unticked";

// `field` with its choices named as the window shows them (one name for each code, or for each
// value of its range).
inline FileField Named(FileField field, std::vector<std::string> choices)
{
    field.choices = std::move(choices);
    return field;
}

// A list's entries or an option group's options, in their order: a field holding the index of the
// one chosen (0 for the first), refused by the entries' own words.
inline FileField List(std::string name, FieldType type, size_t offset, const std::vector<std::string>& entries,
                      size_t count = 1, ElementName element = {})
{
    std::vector<double> codes;
    std::vector<std::string> shown;
    for (const std::string& e : entries) {
        codes.push_back(static_cast<double>(codes.size()));
        shown.push_back("\"" + e + "\"");
    }
    return Named(Codes(std::move(name), type, offset, std::move(codes), count, std::move(element)), std::move(shown));
}

// A check box kept as a 16-bit number: -1 ticked, 0 not; 1 is read as ticked too.
inline FileField Switch(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    return Named(Codes(std::move(name), FieldType::I16, offset, {-1, 0, 1}, count, std::move(element)),
                 {kTicked, kUnticked, kTicked});
}

// A check box kept as one byte: code 1 ticked, code 0 not.
inline FileField Flag(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    return Named(Codes(std::move(name), FieldType::C1, offset, {0, 1}, count, std::move(element)), {kUnticked, kTicked});
}

// A check box kept as a "Y"/"N" character: "Y" ticked; "N", a blank, or the code-0 character of a
// field never written, unticked.
inline FileField YesNo(std::string name, size_t offset, size_t count = 1, ElementName element = {})
{
    return Named(Codes(std::move(name), FieldType::C1, offset, {0, ' ', 'N', 'Y'}, count, std::move(element)),
                 {kUnticked, kUnticked, kUnticked, kTicked});
}

inline FileField Text(std::string name, size_t offset, size_t width, size_t count = 1, ElementName element = {})
{
    FileField f;
    f.name = std::move(name);
    f.type = FieldType::Text;
    f.offset = offset;
    f.count = count;
    f.width = width;
    f.element = std::move(element);
    return f;
}

inline FileField Reserved(size_t offset, size_t width, std::string name = "reserved", size_t count = 1,
                          size_t stride = 0)
{
    FileField f;
    f.name = std::move(name);
    f.type = FieldType::Reserved;
    f.offset = offset;
    f.width = width;
    f.count = count;
    f.stride = stride;
    return f;
}

// "Seat #3" for element 2 of a per-seat array.
inline std::string SeatName(size_t s) { return "Seat #" + std::to_string(s + 1); }

} // namespace kel::fieldrows

namespace kel::fieldrows {

// A table's field whose elements are read only up to a row count held elsewhere in the record
// (a count table of up to 24 rows, per seat): element row * columns + column is in use while its
// row is below the count of its column (16-bit counts, one per column, at `rowsOffset`). The
// rows past a count hold what an earlier, longer table left there and are never read, so only the
// rows in use are checked.
struct CountedRows {
    std::string field; // the FileField's name
    size_t rowsOffset = 0;
    size_t columns = 1;
};

// Why `record` is refused: the first field of `table` out of its range, counted fields only in
// the rows in use ("" when all is sound). The row counts must be fields of `table` themselves, so
// that they are in range before they are used.
std::string CountedTableProblem(const FieldTable& table, const std::vector<CountedRows>& counted,
                                std::span<const uint8_t> record);

} // namespace kel::fieldrows
