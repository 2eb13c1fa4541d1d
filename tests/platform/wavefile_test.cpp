/*
 * Builds wave files byte by byte in memory and checks what ReadWave makes of them. The Put helpers
 * append to a byte vector, Format and Chunk use them for a part's body and header, and Riff wraps
 * the finished parts in the outer header. The tests feed in differing sample kinds, extra or cut
 * parts, and headers that must be refused; the last one reads two shipped sounds from disk
 * instead.
 */
#include "platform/wavefile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kel {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, unsigned v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }
void PutTag(Bytes& b, const char* t) { b.insert(b.end(), t, t + 4); }

// statedSize lets a test write a length that disagrees with the body. The default ~0u stands for
// the body's real size, so ~0u itself cannot be stated.
Bytes Chunk(const char* tag, const Bytes& body, uint32_t statedSize = ~0u)
{
    Bytes b;
    PutTag(b, tag);
    Put32(b, statedSize == ~0u ? uint32_t(body.size()) : statedSize);
    b.insert(b.end(), body.begin(), body.end());
    // The padding byte is not part of the stated size: a 5-byte body states 5 but takes 8 + 6 = 14
    // bytes.
    if (body.size() & 1)
        b.push_back(0);
    return b;
}

Bytes Format(unsigned tag, unsigned channels, uint32_t rate, unsigned bits, unsigned subTag = 0)
{
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * channels * bits / 8);
    Put16(f, channels * bits / 8);
    Put16(f, bits);
    // The extensible form adds 22 bytes after the count: 2 for the valid bits, 4 for the speaker
    // mask and 16 for the identifier, whose first two bytes hold the real sample kind. The other
    // 14 are filler here, so ReadWave must not insist on their values.
    if (tag == 0xFFFE) {
        Put16(f, 22);
        Put16(f, bits);
        Put32(f, 0);
        Put16(f, subTag);
        f.insert(f.end(), 14, 0x11);
    }
    return f;
}

Bytes Riff(const std::vector<Bytes>& chunks)
{
    Bytes body;
    PutTag(body, "WAVE");
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

TEST(WaveFileTest, ReadsTheSampleKindsAnOutputTakes)
{
    // Twelve bytes divide evenly into frames of 2, 3 and 4 bytes, so no case loses a tail. A
    // 24-bit sample gains a zero low byte in front, 1 2 3 becoming 0 1 2 3, which makes 16 bytes
    // in all.
    const Bytes four = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* name;
        Bytes fmt;
        WaveSound::Sample sample;
        int channels, rate;
        Bytes frames;
    } cases[] = {
        {"16-bit mono", Format(1, 1, 22050, 16), WaveSound::Sample::Int16, 1, 22050, four},
        {"8-bit stereo", Format(1, 2, 8000, 8), WaveSound::Sample::UInt8, 2, 8000, four},
        {"32-bit float", Format(3, 1, 44100, 32), WaveSound::Sample::Float, 1, 44100, four},
        {"32-bit integer", Format(1, 1, 48000, 32), WaveSound::Sample::Int32, 1, 48000, four},
        {"extensible 16-bit", Format(0xFFFE, 2, 44100, 16, 1), WaveSound::Sample::Int16, 2, 44100, four},
        {"24-bit widened", Format(1, 1, 44100, 24), WaveSound::Sample::Int32, 1, 44100,
         {0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        const auto w = ReadWave(Riff({Chunk("fmt ", c.fmt), Chunk("data", four)}), &why);
        ASSERT_TRUE(w) << why;
        EXPECT_EQ(w->sample, c.sample);
        EXPECT_EQ(w->channels, c.channels);
        EXPECT_EQ(w->rate, c.rate);
        EXPECT_EQ(w->frames, c.frames);
    }
}

TEST(WaveFileTest, SkipsOtherPartsAndTheirPaddingAndKeepsWholeFramesOfACutFile)
{
    // An odd-sized list part before the samples; then samples whose stated size runs past the end.
    const Bytes list = {'I', 'N', 'F', 'O', 'x'};
    // A reader that ignored the list's padding byte would look for the data tag one byte early.
    Bytes file = Riff({Chunk("fmt ", Format(1, 2, 22050, 16)), Chunk("LIST", list), Chunk("data", {1, 2, 3, 4, 5, 6}, 4000)});
    const auto w = ReadWave(file);
    ASSERT_TRUE(w);
    // 6 bytes remain, and a frame is 4 bytes long.
    EXPECT_EQ(w->frames, (Bytes{1, 2, 3, 4}));
}

TEST(WaveFileTest, RefusesWhatItCannotPlay)
{
    const Bytes samples = {0, 0, 0, 0};
    Bytes badAlign = Format(1, 2, 22050, 16);
    // Bytes 12 and 13 hold the frame size, which for 16-bit stereo must be 2 * 16 / 8 = 4.
    badAlign[12] = 3;
    // In the last case the part's body starts at offset 20, and 20 + 0xFFFFFFF0 wraps to 4 in
    // 32-bit arithmetic, so an end computed that way would seem to lie inside the file.
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"not a riff file", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"no format", Riff({Chunk("data", samples)})},
        {"no data", Riff({Chunk("fmt ", Format(1, 1, 22050, 16))})},
        {"compressed", Riff({Chunk("fmt ", Format(2, 1, 22050, 4)), Chunk("data", samples)})},
        {"extensible compressed", Riff({Chunk("fmt ", Format(0xFFFE, 1, 22050, 16, 2)), Chunk("data", samples)})},
        {"no channels", Riff({Chunk("fmt ", Format(1, 0, 22050, 16)), Chunk("data", samples)})},
        {"no rate", Riff({Chunk("fmt ", Format(1, 1, 0, 16)), Chunk("data", samples)})},
        {"block size wrong", Riff({Chunk("fmt ", badAlign), Chunk("data", samples)})},
        {"short format", Riff({Chunk("fmt ", Bytes(10, 1)), Chunk("data", samples)})},
        {"part size past the end", Riff({Chunk("fmt ", Format(1, 1, 22050, 16), 0xFFFFFFF0u)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(ReadWave(c.file, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(WaveFileTest, ReadsTheShippedSounds)
{
    for (const char* name : {"DRIP2.wav", "fl4.wav"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(KELVANE_SOURCE_DIR "/data/shipped/") + name, std::ios::binary);
        // A file that cannot be opened gives no bytes, which ReadWave refuses, so a missing sound
        // fails at the assertion below.
        const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
        const auto w = ReadWave(bytes);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->sample, WaveSound::Sample::Int16);
        EXPECT_EQ(w->channels, 1);
        EXPECT_EQ(w->rate, 22050);
        EXPECT_GT(w->frames.size(), 1000u);
    }
}

} // namespace
} // namespace kel
