#pragma once
// Text fields of the data files are fixed-width Windows-1252. In memory the program uses UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

// Decodes Windows-1252 bytes to UTF-8. Code-0 bytes are kept as U+0000; the five undefined
// codes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number.
std::string Cp1252ToUtf8(std::string_view bytes);

// Encodes UTF-8 to Windows-1252; characters the code page lacks become '?'.
std::string Utf8ToCp1252(std::string_view utf8);
// The same for HTML or XML text: a character the code page lacks becomes its numeric character
// reference ("&#8239;"), which the reader shows as that character.
std::string Utf8ToCp1252Markup(std::string_view utf8);

// Encodes into exactly `width` bytes: cut when longer, padded with blanks when shorter.
void PutFixedText(uint8_t* dest, size_t width, std::string_view utf8);
// Decodes a field of `width` bytes up to its first code-0 byte, which ends the text (the rest
// is padding); trailing blanks are kept.
std::string GetFixedText(const uint8_t* src, size_t width);

// Whether `s` is well-formed UTF-8 (no overlong forms, surrogates or code points past Unicode).
bool IsUtf8(std::string_view s);

// Trims blanks and code-0 bytes (a never-written field reads as code-0 bytes).
std::string TrimField(std::string_view s);
std::string RTrimField(std::string_view s);
std::string Trim(std::string_view s);

// The text with & < > and " written as their character entities, for HTML and XML text and
// attribute values.
std::string EscapeMarkup(std::string_view text);

// Names in quotation marks, as a message lists them: "\"a\", \"b\" and \"c\"".
std::string QuotedNames(const std::vector<std::string>& names);

} // namespace kel
