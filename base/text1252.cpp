/*
 * Converts text between UTF-8, as the program holds it, and single-byte Windows-1252, and offers
 * small helpers that trim, escape, check and list text. Decoding looks codes 0x80 to 0x9F up in
 * kHigh, and both encoders run through encode1252, which searches the same table backwards, so the
 * two directions agree. The fixed-width field functions are built on these conversions. No state
 * is kept between calls, and results are new strings, except that PutFixedText writes into the
 * caller's buffer.
 */
#include "base/text1252.h"

namespace kel {

namespace {
// Code points of 0x80..0x9F; 0 marks the undefined codes, which map to themselves.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Appends `cp` in one to four bytes, chosen by its size, without checking that it is a valid code
// point. 0x20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The code page's byte for `cp`, or false when it has none.
bool encodeOne(char32_t cp, char& out)
{
    // These codes have the same number in Unicode and in the code page. 0x80 to 0x9F must stay
    // out, since the code page puts other characters there.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        out = static_cast<char>(cp);
        return true;
    }
    // Entry i stands for byte 0x80 + i. The second test lets the undefined codes survive a round
    // trip: U+0081 gives byte 0x81, while U+0080 has no byte because 0x80 is taken by U+20AC.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp || (kHigh[i] == 0 && cp == char32_t(0x80 + i))) {
            out = static_cast<char>(0x80 + i);
            return true;
        }
    return false;
}

bool isPad(char c) { return c == ' ' || c == '\0'; }

// UTF-8 to Windows-1252; a character the code page lacks becomes '?', or its numeric character
// reference with `references`. Bytes that are no UTF-8 become '?' either way.
std::string encode1252(std::string_view s, bool references)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        // The high bits of the first byte give the length n of the sequence, and its low bits
        // start the code point. A byte that cannot begin a sequence costs one '?' and one step.
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c >> 5) == 0x6) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c >> 4) == 0xE) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c >> 3) == 0x1E) {
            cp = c & 0x07;
            n = 4;
        } else {
            out.push_back('?');
            ++i;
            continue;
        }
        // The text ends inside a sequence, so one '?' stands for all that is left.
        if (i + n > s.size()) {
            out.push_back('?');
            break;
        }
        bool bad = false;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                bad = true;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is given up, so reading resumes right after it: E2 41 42 becomes
        // "?AB".
        if (bad) {
            out.push_back('?');
            ++i;
            continue;
        }
        // References are written in decimal, so U+0100 becomes "&#256;".
        char b = '?';
        if (encodeOne(cp, b))
            out.push_back(b);
        else if (references)
            out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ';';
        else
            out.push_back('?');
        i += n;
    }
    return out;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    // The unsigned loop variable keeps bytes from 0x80 up from turning negative, which would break
    // the range test and the table index.
    for (unsigned char b : bytes) {
        if (b >= 0x80 && b < 0xA0)
            appendUtf8(out, kHigh[b - 0x80] ? kHigh[b - 0x80] : b);
        else
            appendUtf8(out, b);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view s) { return encode1252(s, false); }

std::string Utf8ToCp1252Markup(std::string_view s) { return encode1252(s, true); }

// The text is encoded before it is cut, so `width` counts code page bytes and a cut cannot split a
// character. No code-0 byte is added, and `dest` must have room for `width` bytes.
void PutFixedText(uint8_t* dest, size_t width, std::string_view utf8)
{
    std::string enc = Utf8ToCp1252(utf8);
    for (size_t i = 0; i < width; ++i)
        dest[i] = i < enc.size() ? static_cast<uint8_t>(enc[i]) : uint8_t(' ');
}

std::string GetFixedText(const uint8_t* src, size_t width)
{
    // A field written short holds a code-0 byte after its text (or nothing but code-0 bytes if
    // never written); what follows it is padding or stale bytes, never text.
    size_t len = 0;
    // The width is tested first, because a completely filled field has no code-0 byte and
    // src[width] must not be read.
    while (len < width && src[len] != 0)
        ++len;
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(src), len));
}

// Blanks and code-0 bytes may be mixed at the end; a field of nothing else gives an empty string.
std::string RTrimField(std::string_view s)
{
    size_t e = s.size();
    while (e > 0 && isPad(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

// Strips the front here and leaves the end to RTrimField. When all is padding, b equals the size,
// which substr accepts and answers with an empty view.
std::string TrimField(std::string_view s)
{
    size_t b = 0;
    while (b < s.size() && isPad(s[b]))
        ++b;
    return RTrimField(s.substr(b));
}

// Removes only the blank character, so unlike TrimField it leaves code-0 bytes in place.
std::string Trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ')
        ++b;
    while (e > b && s[e - 1] == ' ')
        --e;
    return std::string(s.substr(b, e - b));
}

// Works in one pass over the source, so the '&' of an entity just written is not escaped again.
// Text that is already escaped does change: "&lt;" becomes "&amp;lt;".
std::string EscapeMarkup(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += ch;
        }
    }
    return out;
}

bool IsUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Lead bytes 0xC0 and 0xC1 could only start overlong forms and are refused here, which is
        // why the later overlong test covers just the longer sequences.
        const size_t more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
        if (more == 0 || i + more >= s.size())
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes.
        char32_t cp = c & (0x3F >> more);
        for (size_t k = 1; k <= more; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are no UTF-8.
        if ((more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += more + 1;
    }
    return true;
}

// The separator goes before each name but the first, and " and " wins for the last, so two names
// get no comma. An empty list gives an empty string.
std::string QuotedNames(const std::vector<std::string>& names)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + ("\"" + names[i] + "\"");
    return out;
}

} // namespace kel
