/*
 * Walks the parts of a RIFF file after its 12-byte header, remembers what the format part says and
 * turns the first data part into a WaveSound. The format must therefore come before the data;
 * other parts are stepped over. Refusals go through Refuse, which returns nothing and fills in the
 * reason if the caller asked for one.
 */
#include "platform/wavefile.h"

#include <cstring>

namespace kel {

namespace {

// Little-endian whatever the machine: the bytes 44 AC 00 00 give 0xAC44, or 44100. Each byte is
// widened before its shift so that the top one cannot run into the sign bit of an int.
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

std::optional<WaveSound> Refuse(std::string* why, const char* text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::optional<WaveSound> ReadWave(const std::vector<uint8_t>& bytes, std::string* why)
{
    const size_t n = bytes.size();
    const uint8_t* b = bytes.data();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return Refuse(why, "not a wave file");
    bool haveFormat = false;
    uint16_t tag = 0, channels = 0, align = 0, bits = 0;
    uint32_t rate = 0;
    for (size_t at = 12; at + 8 <= n;) {
        const uint8_t* chunk = b + at;
        const size_t size = U32(chunk + 4);
        const size_t body = at + 8;
        // What the file really holds from here on; the part's own size field may claim more.
        const size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16)
                return Refuse(why, "format part too short");
            tag = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            align = U16(b + body + 12);
            bits = U16(b + body + 14);
            if (tag == kExtensible) {
                // The sample kind is the first two bytes of the sub-format identifier.
                if (size < 40 || avail < 40)
                    return Refuse(why, "format part too short");
                tag = U16(b + body + 24);
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return Refuse(why, "data before its format");
            if (channels == 0 || channels > 8 || rate == 0 || rate > 384000)
                return Refuse(why, "unplayable channel count or rate");
            WaveSound w;
            w.channels = channels;
            w.rate = int(rate);
            int width = 0;
            if (tag == kPcm && bits == 8) {
                w.sample = WaveSound::Sample::UInt8;
                width = 1;
            } else if (tag == kPcm && bits == 16) {
                w.sample = WaveSound::Sample::Int16;
                width = 2;
            } else if (tag == kPcm && (bits == 24 || bits == 32)) {
                w.sample = WaveSound::Sample::Int32;
                width = bits / 8;
            } else if (tag == kFloat && bits == 32) {
                w.sample = WaveSound::Sample::Float;
                width = 4;
            } else {
                return Refuse(why, "compressed or unusual samples");
            }
            // Past this check align is at least 1, since width and channels both are, so the
            // division below cannot be by zero.
            if (align != width * channels)
                return Refuse(why, "block size does not match the samples");
            // Rounds down to whole frames: 10 bytes of 16-bit stereo, with 4-byte frames, give 8.
            const size_t take = std::min(size, avail) / align * align;
            const uint8_t* src = b + body;
            if (width == 3) {
                // Widen each 24-bit sample to 32 bits by putting it in the high bytes.
                w.frames.resize(take / 3 * 4);
                // The bytes 56 34 12 become 00 56 34 12, which is 0x12345600: same loudness at 32
                // bits. take is a multiple of 3 here because align is.
                for (size_t i = 0, o = 0; i < take; i += 3, o += 4) {
                    w.frames[o] = 0;
                    w.frames[o + 1] = src[i];
                    w.frames[o + 2] = src[i + 1];
                    w.frames[o + 3] = src[i + 2];
                }
            } else {
                w.frames.assign(src, src + take);
            }
            return w;
        }
        // Parts are padded to an even length.
        const size_t next = body + size + (size & 1);
        // A huge size can wrap around where size_t has 32 bits; stopping here keeps the walk from
        // going backwards or looping for ever.
        if (next <= at)
            break;
        at = next;
    }
    return Refuse(why, haveFormat ? "no data part" : "no format part");
}

} // namespace kel
