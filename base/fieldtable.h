#pragma once
// The fields of a fixed-length record as one table: where each field lies, what it holds and the
// values the program writes and reads in it. A reader checks a record against its table before
// anything of it is listed, shown, run or copied, and refuses it naming the first field out of
// range; tests walk the same table to put each field, alone, past each end of its range and at
// each extreme. A table lists every byte of its record (reserved stretches included), so a field
// cannot be left out unnoticed: `FieldTableGaps` names any byte no row covers.
//
// Texts are never refused: a text with control bytes is shown and written out with them replaced
// (`ShownText`), so a row of kind Text only marks the bytes as a text of the record.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kel {

enum class FieldType : uint8_t {
    I16,      // 16-bit integer
    I32,      // 32-bit integer
    F32,      // 32-bit float
    F64,      // 64-bit float (dates too: days since 30 December 1899)
    CY,       // currency: 64-bit integer holding the amount times 10,000
    C1,       // one byte holding a small number (its code)
    Text,     // Windows-1252 text, `width` bytes an element; never refused
    Reserved, // bytes the program keeps but never reads; never refused
};

// The width of one element of a field of `type` (0 for texts and reserved stretches, which give
// their width in the row).
size_t FieldTypeWidth(FieldType type);

struct FileField {
    // The field as the user knows it ("Decks", "the unit size of Seat #1"); a refusal names it.
    std::string name = {};
    FieldType type = FieldType::I16;
    size_t offset = 0;  // of the first element, in bytes from the start of the record
    size_t count = 1;   // elements
    double lo = 0;      // the values each element may hold, inclusive (numbers)
    double hi = 0;
    // When not empty: the only values an element may hold (codes), instead of lo..hi.
    std::vector<double> codes = {};
    // Values taken besides lo..hi: marks such as -999 for an empty entry of a list of counts.
    std::vector<double> also = {};
    bool whole = false; // a float or currency that holds whole numbers only
    size_t width = 0;   // bytes of one text element or of a reserved stretch
    size_t stride = 0;  // bytes from one element to the next; 0 = the element's width
    // Names element i when the field has several ("Seat #3"); without it "element i+1".
    std::function<std::string(size_t)> element = {};
    // The choices as the window shows them, one for each of `codes` in order (or for lo, lo + 1,
    // ... hi when there are no codes): a list's entries ("\"11 only\""), a check box's "ticked" and
    // "unticked". A refusal names them instead of the codes the user never sees; codes that show
    // as one choice repeat its name.
    std::vector<std::string> choices = {};

    size_t ElementWidth() const;
    size_t Stride() const { return stride != 0 ? stride : ElementWidth(); }
    size_t ElementOffset(size_t i) const { return offset + i * Stride(); }
    bool Checked() const { return type != FieldType::Text && type != FieldType::Reserved; }
    // What a refusal calls element i: the name, with the element's own name when there are several.
    std::string ElementName(size_t i) const;
};

using FieldTable = std::vector<FileField>;

// Element i of `field` as a number (NaN for texts and reserved bytes). `record` must hold the field.
double ReadFieldValue(std::span<const uint8_t> record, const FileField& field, size_t i);
// Writes v into element i of `field` (rounded to the field's type); tests use it to make a field
// hold a given value.
void WriteFieldValue(std::span<uint8_t> record, const FileField& field, size_t i, double v);
// Whether v is a value `field` may hold.
bool FieldAccepts(const FileField& field, double v);

// Why the record is refused: "<field> is <value>; it must be a number from <lo> to <hi>" (or "...;
// it must be one of ...", or "...; it must be <choice>, ... or <choice>" for a field whose choices
// are named) for the first element out of range, "" when every field holds a value of its range. A
// record shorter than the table's last field is refused as cut short.
std::string FieldTableProblem(const FieldTable& table, std::span<const uint8_t> record);
// The refusal of element i of `field` holding `v`, in the words of FieldTableProblem.
std::string FieldRefusal(const FileField& field, size_t i, double v);

// The byte ranges [from, to) of a record of `length` bytes that no row covers, and those two rows
// cover at once; empty for a table that lists the record exactly.
std::vector<std::pair<size_t, size_t>> FieldTableGaps(const FieldTable& table, size_t length);

// The values just past each end of a field's range, for the tests that walk a table: for a range,
// the first value below lo and above hi that the field's type can hold (nothing past an end the
// type cannot leave, e.g. a 16-bit field whose range ends at 32767), and for floats a value that is
// not a number; for a set of codes, the nearest values outside it on each side and in each gap.
std::vector<double> ValuesPastEnds(const FileField& field);
// The values at each end of a field's range (for codes, the first and the last code), and the
// marks it also takes.
std::vector<double> ValuesAtExtremes(const FileField& field);

// A text as it is shown and written out: control bytes (below 0x20 other than tab, line feed and
// carriage return, and 0x7F) replaced by blanks. Works on UTF-8 and on single-byte text alike.
std::string ShownText(std::string_view text);
// The same for a text kept on one line (a list entry, a caption, a title): line breaks and tabs
// become blanks too.
std::string ShownLine(std::string_view text);
// A one-line name (of a strategy, a shuffle, a configuration) as every name box stores it and
// every lookup by name compares it: ShownLine, without the blanks at either end. A name pasted
// with a tab and the same name stored with a blank in its place are one name.
std::string OneLineName(std::string_view text);
bool SameStoredName(std::string_view a, std::string_view b);

} // namespace kel
