#pragma once
// Configurations for the set-up tests: records filled with a byte pattern (so every byte the
// pages do not bind must survive a load and a store), with each bound field set to a value
// the pages can show.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <string>
#include <vector>

#include "base/fieldtable.h"
#include "records/configfields.h"
#include "records/simparam.h"
#include "records/simsetup.h"
#include "records/usersettings.h"
#include "setup/setupform.h"

namespace kel::setup::test {

struct ConfigSpec {
    unsigned seed = 1;
    int simType = 0;
    int players = 3;
    int decks = 6;
    int shufflePoint = 234;
    int burn = 1;
    int roundsPerShoe = 0;
    uint8_t surrender = 1, hole = 0, peek = 1, aceJack = 7;
    int cdRows = 3;
};

inline void FillPattern(std::span<uint8_t> bytes, unsigned seed)
{
    std::mt19937 gen(seed);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(gen());
}

// Brings every field of `table` that the pattern put out of its range back into it, keeping the
// pattern's variety: a whole number is folded into its range, a code picked among the codes, a
// float out of range becomes the number nearest 0 its range holds. Texts and reserved bytes keep
// the pattern.
inline void FieldsInRange(const FieldTable& table, std::span<uint8_t> bytes)
{
    for (const FileField& f : table)
        for (size_t i = 0; f.Checked() && i < f.count; ++i) {
            const double v = ReadFieldValue(bytes, f, i);
            if (FieldAccepts(f, v))
                continue;
            const double folded = std::isfinite(v) ? std::fabs(std::trunc(v)) : 0.0;
            double in;
            if (!f.codes.empty())
                in = f.codes[static_cast<size_t>(std::fmod(folded, static_cast<double>(f.codes.size())))];
            else if (f.type == FieldType::F32 || f.type == FieldType::F64)
                in = std::clamp(0.0, f.lo, f.hi);
            else
                in = f.lo + std::fmod(folded, f.hi - f.lo + 1);
            WriteFieldValue(bytes, f, i, in);
        }
}

inline void MakeConfig(const ConfigSpec& c, SimParamRecord& P, SimSetupRecord& S)
{
    FillPattern(P.raw(), c.seed);
    FillPattern(S.raw(), c.seed + 1000);
    // A configuration the program could have written: its files are checked wherever they are read.
    FieldsInRange(SimParamFields(), P.raw());
    FieldsInRange(SimSetupFields(), S.raw());
    // No MultiSim set unless a test makes one: every slot varies nothing.
    for (size_t r = 0; r < 5; ++r)
        P.setByte(2868 + r, 0);
    std::mt19937 gen(c.seed + 7);
    auto flag = [&] { return static_cast<uint8_t>(gen() % 2); };
    auto box = [&] { return static_cast<int16_t>(gen() % 2 ? -1 : 0); };
    auto upTo = [&](int n) { return static_cast<int16_t>(gen() % (n + 1)); };

    // Configuration page.
    P.setByte(1147, static_cast<uint8_t>(c.decks));
    P.setI16(1148, static_cast<int16_t>(c.shufflePoint));
    P.setI16(1356, static_cast<int16_t>(c.burn));
    P.setI16(1401, static_cast<int16_t>(c.roundsPerShoe));
    S.setI16(1497, 0);
    S.setI16(1495, 12);
    S.setI16(1084, static_cast<int16_t>(c.players));
    P.setByte(1117, static_cast<uint8_t>(c.players));
    P.setI16(3715, static_cast<int16_t>(c.players - 1));
    P.setI16(3719, static_cast<int16_t>(c.players));
    for (size_t off : {1151, 1367, 1368, 3714, 1155, 3692, 1264, 1159, 3693, 1158, 1162, 1160})
        P.setByte(off, flag());
    P.setI16(3717, static_cast<int16_t>(c.simType));
    P.setI16(7735, box());
    S.setI16(1493, box());
    P.setCurrency(2850, 10000000.0 + 100.0 * (gen() % 1000));
    P.setI16(1348, 100);
    P.setI16(3694, box());
    S.setI16(1641, box());
    P.setI16(11211, box());
    P.setI16(5455, box());

    // Rules page.
    P.setI16(3532, upTo(5));
    P.setI16(3534, upTo(2));
    P.setI16(3536, 2);
    P.setI16(3530, 4);
    P.setI16(3721, upTo(2));
    P.setI16(7739, upTo(3));
    P.setByte(1161, c.surrender);
    P.setByte(1163, c.hole);
    P.setByte(1164, c.peek);
    for (size_t off : {7741, 7743, 7995})
        P.setI16(off, box());

    // Payoffs page; the ace-jack elements agree with the code.
    for (size_t k = 3; k <= 23; ++k)
        P.setI16(3538, k, box());
    P.setByte(1169, c.aceJack);
    P.setI16(3538, 0, c.aceJack == 7 ? -1 : 0);
    P.setI16(3538, 1, c.aceJack == 4 ? -1 : 0);
    P.setI16(3538, 2, c.aceJack == 6 ? -1 : 0);
    for (size_t k = 0; k <= 15; ++k)
        if (k != 14)
            P.setI16(3640, k, static_cast<int16_t>(static_cast<int>(gen() % 64001) - 32000));
    P.setI16(3640, 15, 15);
    for (size_t r = 0; r < 10; ++r)
        P.setI16(3620, r, static_cast<int16_t>(4 * c.decks * (r == 9 ? 4 : 1)));

    // Indexes page.
    P.setI16(4449, 20);
    P.setI16(5453, 8);
    P.setF32(4451, 1.5f);
    P.setI16(4501, box());
    for (size_t i = 1; i <= 6; ++i)
        P.setI16(4425, i, box());
    for (size_t i = 0; i < 4; ++i)
        P.setI16(4441, i, box());
    static const int16_t speeds[] = {0, 1, 2, 5};
    P.setI16(4439, speeds[gen() % 4]);
    for (size_t off : {4497, 4505, 4499, 4503, 4507, 4509, 5159, 5451})
        P.setI16(off, box());
    P.setText(4455, 40, "Generated Hi-Lo");
    P.setI16(5449, static_cast<int16_t>(c.cdRows));
    for (size_t r = 0; r < static_cast<size_t>(c.cdRows); ++r) {
        P.setI16(5161, r, static_cast<int16_t>(1 + gen() % 10));
        size_t cards = 2 + gen() % 4;
        for (size_t j = 0; j < 5; ++j)
            P.setI16(5197 + 36 * j, r, static_cast<int16_t>(j < cards ? 1 + gen() % 10 : 0));
        P.setI16(5413, r, static_cast<int16_t>(gen() % 8));
        P.setI16(7999, r, box());
    }

    // Complex page.
    P.setI16(6237, upTo(2));
    P.setI16(6239, upTo(4));
    P.setI16(6241, 50);
    P.setI32(6243, 40);
    P.setI32(6247, 1000);
    P.setI32(6251, 2000);
    P.setI32(6255, 300);
    for (size_t i = 0; i < 7; ++i) {
        P.setI16(6259, i, box());
        P.setI16(6279, i, static_cast<int16_t>(1 + gen() % 50));
        P.setI16(7975, i, box());
    }
    P.setI16(7955, box());
    P.setI16(7957, upTo(2));
    for (size_t i = 0; i < 5; ++i)
        P.setI16(7959, i, static_cast<int16_t>(10 + i));
    P.setI32(8035, 90);
    P.setI32(8039, 6);
    P.setI32(8043, 250);
    P.setI32(8047, 20);
    P.setI16(8051, box());
    P.setI16(8053, box());
    P.setI16(8971, box());
    P.setI16(8969, 30);
    P.setI16(10583, 40);
    P.setI16(10585, upTo(2));

    // The seat pages (getcfg writes the shown seat's names back trimmed).
    for (size_t s = 0; s < 7; ++s) {
        S.setText(210 + 30 * s, 30, s == 0 ? "Basic Hi-Lo" : "Basic KO " + std::to_string(s));
        S.setText(0 + 30 * s, 30, "");
        S.setText(1700 + 30 * s, 30, "");
        S.setText(1910 + 30 * s, 30, s == 3 ? "Inference A" : "");
        S.setText(784 + 30 * s, 30, s == 0 ? "Ramp 1-8" : "Ramp 1-" + std::to_string(8 + s));
        S.setCh(1372 + s, s % 2 ? 'Y' : 'N');
    }
    for (size_t off : {1088, 2134, 2148, 2162})
        for (size_t s = 0; s < 7; ++s)
            S.setI16(off, s, 0);
    for (size_t s = 0; s < 7; ++s) {
        S.setI16(1070, s, 1);
        S.setI16(1479, s, 0);
        S.setI16(1400, s, static_cast<int16_t>(s % 3));
        S.setI16(1555, s, static_cast<int16_t>(s % 3));
        S.setI16(546, s, static_cast<int16_t>((s + 1) % 3));
        S.setI16(1569, s, static_cast<int16_t>(26 + s));
        S.setI16(1583, s, static_cast<int16_t>(104 + s));
        for (size_t i = 0; i < 3; ++i)
            S.setI16(1597 + 14 * i, s, static_cast<int16_t>((s + i) % 4));
        S.setI16(1499, s, -1);
        for (size_t i = 1; i < 4; ++i)
            S.setI16(1499 + 14 * i, s, box());
        S.setI16(476, s, static_cast<int16_t>(s));
        P.setI16(1334, s, static_cast<int16_t>(5 + s));
        P.setI16(1371, s, static_cast<int16_t>(s));
        P.setI16(1385, s, static_cast<int16_t>(10 + s));
        P.setI16(7685, s, 0);
        P.setI16(7745, s, box());
        for (size_t card = 1; card <= 10; ++card)
            S.setI16(2190 + 2 * (s + 7 * card), 0);
    }
}

// The included strategies, as a data folder holds them: a run reads them from there. The betting
// strategies, and the playing strategies 0 (an empty slot's) and 5 (the basic strategy every
// strategy is loaded with).
inline void SeedIncludedStrategies(const std::filesystem::path& dir)
{
    const std::filesystem::path shipped = std::filesystem::path(KELVANE_SOURCE_DIR) / "data" / "shipped";
    std::vector<std::string> files = {"RUZ0.dat", "RUZ5.dat"};
    for (int n = 30000; n <= 30007; ++n)
        files.push_back("sambet" + std::to_string(n) + ".zr");
    for (const std::string& file : files)
        std::filesystem::copy_file(shipped / file, dir / file, std::filesystem::copy_options::overwrite_existing);
}

// A set-up form over records owned here, writing into a scratch data folder.
struct Env {
    SimParamRecord P;
    SimSetupRecord S;
    UserSettingsRecord U;
    std::filesystem::path dir;
    std::vector<std::string> messages;
    SetupForm form;

    explicit Env(const std::string& tag)
        : dir(std::filesystem::temp_directory_path() / ("kelvane-setup-" + tag + "-" + std::to_string(::getpid()))),
          form(SetupContext{&P, &S, &U, dir, "Kelvane", [this](const std::string& m) { messages.push_back(m); }})
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        U.setText(455, 50, "fixture");
    }
    ~Env() { std::filesystem::remove_all(dir); }

    std::filesystem::path file(const std::string& ext) const { return dir / ("fixture" + ext); }
};

} // namespace kel::setup::test
