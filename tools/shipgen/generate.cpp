#include <cstring>
#include <string>
#include <vector>

#include "base/recordfile.h"
#include "data/catalogue.h"
#include "records/strategyfile.h"
#include "tools/shipgen/shipgen.h"

namespace kel::shipgen {

namespace {

// ---- short sounds ---------------------------------------------------------------------------
// Synthesised with plain arithmetic only (no library sine), so every machine writes the same bytes.

constexpr int kRate = 22050;

double Sine(double turns)
{
    // sin(2 pi x) by a polynomial on a quarter wave; ample for a sound effect.
    double x = turns - static_cast<long long>(turns);
    if (x < 0)
        x += 1.0;
    double sign = 1.0;
    if (x >= 0.5) {
        x -= 0.5;
        sign = -1.0;
    }
    if (x > 0.25)
        x = 0.5 - x;
    const double a = 6.283185307179586 * x;
    const double a2 = a * a;
    return sign * a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72))));
}

std::string Wave(const std::vector<int16_t>& samples)
{
    std::string out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    put32(36 + dataBytes);
    out += "WAVEfmt ";
    put32(16);
    put16(1);              // PCM
    put16(1);              // mono
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(dataBytes);
    for (int16_t s : samples)
        put16(static_cast<uint16_t>(s));
    return out;
}

// A water drop: a short tone gliding upwards and dying away.
std::string Drip()
{
    const int n = kRate * 18 / 100;
    std::vector<int16_t> s(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += (700.0 + 1100.0 * t) / kRate;
        const double env = (1 - t) * (1 - t) * (i < 40 ? i / 40.0 : 1.0);
        s[i] = static_cast<int16_t>(9000.0 * env * Sine(phase));
    }
    return Wave(s);
}

// A page turning: a soft swell of noise.
std::string Swish()
{
    const int n = kRate * 3 / 10;
    std::vector<int16_t> s(n);
    uint32_t seed = 12345;
    double smooth = 0;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = static_cast<double>(seed >> 8) / (1u << 24) * 2.0 - 1.0;
        smooth = 0.8 * smooth + 0.2 * noise;
        const double t = static_cast<double>(i) / n;
        const double env = t < 0.3 ? t / 0.3 : (1 - t) / 0.7;
        s[i] = static_cast<int16_t>(7000.0 * env * smooth);
    }
    return Wave(s);
}

// A riffle: cards falling from two halves, a quick run of short clicks that speeds up a little
// and dies away, the last cards settling with a soft knock.
std::string Riffle()
{
    const int n = kRate * 7 / 10;
    std::vector<int16_t> s(n);
    uint32_t seed = 2718281u;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / (1u << 24) * 2.0 - 1.0;
    };
    // The clicks: one card (or a few) each, 9 ms apart at first and 6 ms at the end, each a burst
    // of bright noise of 3 ms that rings briefly.
    const int riffleEnd = kRate * 58 / 100;
    double at = kRate * 0.01;
    while (at < riffleEnd) {
        const int start = static_cast<int>(at);
        const double t = at / riffleEnd;
        const double loud = (t < 0.1 ? t / 0.1 : 1.0) * (0.75 + 0.25 * noise());
        const int len = kRate * 3 / 1000;
        double last = 0;
        for (int i = 0; i < len * 3 && start + i < n; ++i) {
            const double env = i < len ? 1.0 - static_cast<double>(i) / len * 0.6 : 0.4 * (1.0 - static_cast<double>(i - len) / (2 * len));
            const double x = noise();
            const double bright = x - 0.85 * last; // a simple high-pass: a crisp click, not a hiss
            last = x;
            s[start + i] = static_cast<int16_t>(s[start + i] + 6500.0 * loud * env * bright);
        }
        at += kRate * (0.009 - 0.003 * t) * (0.8 + 0.4 * (noise() * 0.5 + 0.5));
    }
    // The knock: a low, short tone as the two halves come together.
    const int knock = riffleEnd + kRate / 100;
    for (int i = 0; knock + i < n; ++i) {
        const double t = static_cast<double>(i) / (n - knock);
        const double env = (1 - t) * (1 - t) * (1 - t) * (i < 30 ? i / 30.0 : 1.0);
        s[knock + i] = static_cast<int16_t>(s[knock + i] + 5000.0 * env * Sine(150.0 * i / kRate) + 900.0 * env * noise());
    }
    return Wave(s);
}

// ---- the chart title picture ------------------------------------------------------------------
// A tile of brushed dark red, laid behind every chart title: streaks that repeat with the tile's
// height and a fine grain, dark enough for the white title text to stand out. Integer
// arithmetic only, so every machine writes the same bytes.
std::string TitlePicture()
{
    constexpr int kWidth = 64, kHeight = 32; // rows of 192 bytes: no padding
    std::string out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    const uint32_t pixelBytes = kWidth * kHeight * 3;
    out += "BM";
    put32(54 + pixelBytes);
    put32(0);
    put32(54);
    put32(40); // BITMAPINFOHEADER
    put32(kWidth);
    put32(kHeight);
    put16(1);
    put16(24);
    put32(0); // no compression
    put32(pixelBytes);
    put32(2835); // 72 dots per inch
    put32(2835);
    put32(0);
    put32(0);
    // The streaks: a triangle wave over the rows, one period per tile.
    auto streak = [](int y) {
        const int t = (y * 4) % (2 * kHeight);
        return t < kHeight ? t : 2 * kHeight - t; // 0..32
    };
    uint32_t seed = 20240611u;
    for (int y = 0; y < kHeight; ++y) { // bottom row first
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = static_cast<int>((seed >> 24) % 23);
            const int red = 140 + streak(y) + grain;            // 140..194
            const int green = red / 14, blue = red / 18;
            out.push_back(static_cast<char>(blue));
            out.push_back(static_cast<char>(green));
            out.push_back(static_cast<char>(red));
        }
    }
    return out;
}

template <typename Rec>
Status WriteRecordFile(const fs::path& file, const Rec& rec)
{
    return WriteFileAtomic(file, std::span<const uint8_t>(rec.raw().data(), rec.raw().size()));
}

} // namespace

bjcalc::HoleCardStrategy CalculateHoleCardStrategy()
{
    bjcalc::Calculator calc(ComboRules(ComboIndex(true, false, true, false)));
    return calc.HoleStrategy();
}

Status GenerateShippedData(const fs::path& folder)
{
    return GenerateShippedData(folder, CalculateBasicTables(), CalculateHoleCardStrategy());
}

Status GenerateShippedData(const fs::path& folder, const ComboTables& basic, const bjcalc::HoleCardStrategy& hole)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return Status::Error("Cannot create " + folder.string() + ": " + ec.message());

    for (const auto& entry : catalogue::PlayingStrategies()) {
        StrategyRecord rec;
        MultiParamRecord extra;
        if (Status st = BuildPlayingStrategy(entry.number, basic, hole, rec, extra); !st)
            return st;
        std::vector<uint8_t> bytes(rec.raw().begin(), rec.raw().end());
        if (rec.HasRecord2())
            bytes.insert(bytes.end(), extra.raw().begin(), extra.raw().end());
        const fs::path file = folder / ("RUZ" + std::to_string(entry.number) + ".dat");
        if (Status st = WriteFileAtomic(file, bytes); !st)
            return st;
    }

    for (const auto& entry : catalogue::BettingStrategies()) {
        BetStrategyRecord rec;
        if (Status st = BuildBettingStrategy(entry.number, rec); !st)
            return st;
        if (Status st = WriteRecordFile(folder / ("sambet" + std::to_string(entry.number) + ".zr"), rec); !st)
            return st;
    }

    {
        InferenceRecord rec;
        if (Status st = BuildInferenceStrategy(kInferenceStrategy, rec); !st)
            return st;
        if (Status st = WriteRecordFile(folder / InferenceFileName(kInferenceStrategy), rec); !st)
            return st;
    }

    for (const StandardShuffle& entry : StandardShuffles()) {
        ShuffleRecord rec;
        if (Status st = BuildStandardShuffle(entry.number, rec); !st)
            return st;
        if (Status st = WriteShuffleFile(folder / ShuffleFileName(entry.number), rec); !st)
            return st;
    }

    for (std::string_view name : {kSampleConfiguration, kVantorConfiguration}) {
        SimParamRecord param;
        SimSetupRecord setup;
        if (Status st = BuildConfiguration(name, param, setup); !st)
            return st;
        if (Status st = WriteRecordFile(folder / (std::string(name) + ".zra"), param); !st)
            return st;
        if (Status st = WriteRecordFile(folder / (std::string(name) + ".cfa"), setup); !st)
            return st;
    }

    if (Status st = WriteFileAtomic(folder / "DRIP2.wav", Drip()); !st)
        return st;
    if (Status st = WriteFileAtomic(folder / "fl4.wav", Swish()); !st)
        return st;
    if (Status st = WriteFileAtomic(folder / "shuf.wav", Riffle()); !st)
        return st;
    if (Status st = WriteFileAtomic(folder / "title5.bmp", TitlePicture()); !st)
        return st;
    return Status::Ok();
}

} // namespace kel::shipgen
