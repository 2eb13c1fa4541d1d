#pragma once
// The named engine configurations the benchmarks measure (and the published-figure tests check):
// built in code from "Simple Sample Configuration" and the shipped strategies, written with the
// strategy files they name into a scratch data folder.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/recordfile.h"
#include "base/status.h"
#include "records/betstrategy.h"
#include "records/shufflerecord.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel::benchcfg {

inline constexpr int kCompleteBasicStrategy = 5;  // basic strategy for every rule combination
inline constexpr int kBasicHighLow = 30;          // Hi-Lo with the Illustrious 18 and the Fab 4
inline constexpr int kFlatBet = 30006;
inline constexpr int kTrueCountPlusOne = 30007;  // the template of the 1-12 ramp
inline constexpr int kRamp1to12 = 12;

struct EngineConfig {
    int strategy = kCompleteBasicStrategy;
    int betting = kFlatBet;
    bool mass = false;        // detailed statistics
    bool surrender = false;
    bool insurance = false;
    int roundsPerShoe = 0;    // 0: deal to the cut card
    int shufflePoint = 78;    // cards behind the cut card: 75 % of six decks dealt
    bool keepLog = false;
    // The decks-remaining estimate of the true count: 0 full decks, 1 half, 2 quarter, 3 exact
    // (-1: as the sample configuration has it).
    int deckResolution = -1;
    // How the true count is rounded: 0 to the nearest, 1 toward zero, 2 down (-1: as stored).
    int tcRounding = -1;
    // Index generator: speed and accuracy (0 quickest, 1 standard, 2 greater accuracy, 3 the
    // quickest of all, 5 beat to death) and the first shoe depth sampled (-1: as stored).
    int indexSpeed = -1;
    int startCard = -1;
};

// The bet of the 1-12 ramp at a true count: 1 unit at +1 or less, then 2, 4, 6, 8, 10, and 12
// from +7 on.
inline int16_t Ramp1to12(int trueCount)
{
    static constexpr std::array<int16_t, 8> kUnits{1, 1, 2, 4, 6, 8, 10, 12};
    return kUnits[static_cast<size_t>(std::clamp(trueCount, 0, 7))];
}

inline std::filesystem::path ShippedFolder(const std::filesystem::path& sourceDir)
{
    return sourceDir / "data" / "shipped";
}

// Writes `<name>.zra`, `<name>.cfa` and the strategy files they name into `dir`.
inline Status WriteEngineConfig(const std::filesystem::path& sourceDir, const std::filesystem::path& dir,
                                const std::string& name, const EngineConfig& cfg)
{
    namespace fs = std::filesystem;
    const fs::path shipped = ShippedFolder(sourceDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    SimParamRecord sp;
    SimSetupRecord ss;
    if (Status st = ReadRecord(shipped / "Simple Sample Configuration.zra", 1, sp); !st)
        return st;
    if (Status st = ReadRecord(shipped / "Simple Sample Configuration.cfa", 1, ss); !st)
        return st;

    sp.setSurrender(cfg.surrender ? 1 : 0);
    sp.setInsurance(cfg.insurance ? 1 : 0);
    sp.setShufflePoint(static_cast<int16_t>(cfg.shufflePoint));
    sp.setRoundsPerShoe(static_cast<int16_t>(cfg.roundsPerShoe));
    sp.setMassData(cfg.mass ? -1 : 0);
    sp.setKeepLog(cfg.keepLog ? -1 : 0);
    if (cfg.indexSpeed >= 0)
        sp.setIndexSpeed(static_cast<int16_t>(cfg.indexSpeed));
    if (cfg.startCard >= 0)
        sp.setIndexStartCard(static_cast<int16_t>(cfg.startCard));
    for (size_t seat = 0; seat < SimSetupRecord::kSeats; ++seat) {
        ss.setPlayStrat(seat, static_cast<int16_t>(cfg.strategy));
        ss.setBetStrat(seat, static_cast<int16_t>(cfg.betting));
        if (cfg.tcRounding >= 0)
            ss.setTCRound(seat, static_cast<int16_t>(cfg.tcRounding));
        if (cfg.deckResolution >= 0) {
            ss.setTCRes1(seat, static_cast<int16_t>(cfg.deckResolution));
            ss.setTCRes2(seat, static_cast<int16_t>(cfg.deckResolution));
            ss.setTCRes3(seat, static_cast<int16_t>(cfg.deckResolution));
        }
    }

    // Every shipped playing strategy: a counting strategy names basic-strategy files of its own.
    for (const auto& entry : fs::directory_iterator(shipped, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("RUZ", 0) == 0 && entry.path().extension() == ".dat") {
            fs::copy_file(entry.path(), dir / file, fs::copy_options::overwrite_existing, ec);
            if (ec)
                return Status::Error("Cannot copy " + file + ": " + ec.message());
        }
    }
    if (ec)
        return Status::Error("Cannot read " + shipped.string() + ": " + ec.message());
    const std::string bet = "sambet" + std::to_string(cfg.betting) + ".zr";
    if (cfg.betting == kRamp1to12) {
        BetStrategyRecord rec;
        if (Status st = ReadRecord(shipped / ("sambet" + std::to_string(kTrueCountPlusOne) + ".zr"), 1, rec); !st)
            return st;
        rec.setStratName("1-12 Ramp");
        for (int row = 1; row < BetStrategyRecord::kRows; ++row)
            for (int col = 0; col < BetStrategyRecord::kColumns; ++col) {
                const int16_t units = Ramp1to12(rec.ColumnLevel(col));
                rec.setWonTable(row, col, units);
                rec.setLostTable(row, col, units);
            }
        if (Status st = WriteRecord(dir / bet, 1, rec); !st)
            return st;
    } else {
        fs::copy_file(shipped / bet, dir / bet, fs::copy_options::overwrite_existing, ec);
        if (ec)
            return Status::Error("Cannot copy " + bet + ": " + ec.message());
    }
    if (Status st = WriteRecord(dir / (name + ".zra"), 1, sp); !st)
        return st;
    return WriteRecord(dir / (name + ".cfa"), 1, ss);
}

// The configurations the benchmark names.
inline EngineConfig FlatBasic()
{
    return EngineConfig{};
}

// The index generator's game: Hi-Lo with the true count per deck remaining (exact decks, the
// count rounded down, so an index n means "from a true count of n up"), six decks dealt to 75 %,
// dealer stands on soft 17, double after split; surrender only where asked.
inline EngineConfig HiLoIndexes(int speed, bool surrender = false)
{
    EngineConfig c;
    c.strategy = kBasicHighLow;
    c.surrender = surrender;
    c.insurance = true;
    c.deckResolution = 3;
    c.tcRounding = 2;
    c.indexSpeed = speed;
    c.startCard = 0;
    return c;
}

inline EngineConfig HiLoRamp()
{
    EngineConfig c;
    c.strategy = kBasicHighLow;
    c.betting = kRamp1to12;
    c.mass = true;
    c.insurance = true;
    return c;
}

// One step of a hand-shuffle procedure.
struct ShuffleStep {
    char kind = 0;
    int from = 0, to = 0, byCards = 0, amount = 0, spread = 0, amount2 = 0, pairs = 0, pairsSpread = 0;
};

// Writes the steps into slots 2.. of an empty procedure (START: six decks).
inline void PutShuffleSteps(ShuffleRecord& r, const std::vector<ShuffleStep>& steps)
{
    r.clear();
    r.setStepKind(1, 'Z');
    r.setAmount(1, 6);
    int slot = 2;
    for (const ShuffleStep& s : steps) {
        r.setStepKind(slot, s.kind);
        r.setFromPile(slot, static_cast<int16_t>(s.from));
        r.setToPile(slot, static_cast<int16_t>(s.to));
        r.setByCards(slot, static_cast<int16_t>(s.byCards));
        r.setAmount(slot, static_cast<int16_t>(s.amount));
        r.setPlusMinus(slot, static_cast<int16_t>(s.spread));
        r.setAmount2(slot, static_cast<int16_t>(s.amount2));
        r.setGrabs(slot, static_cast<int16_t>(s.pairs));
        r.setGrabsPlusMinus(slot, static_cast<int16_t>(s.pairsSpread));
        ++slot;
    }
}

// A dealer's shuffle: the undealt cards plugged into the discards, riffled and restacked in four
// pairs of grabs, stripped, and riffled and restacked again. The result lies in pile 20.
inline std::vector<ShuffleStep> CasinoShuffle()
{
    return {
        {'P', 2, 1, 0, 50, 5},
        {'&', 1, 5, 0, 0, 0, 5, 4, 3},
        {'S', 5, 0, 0, 8, 2},
        {'&', 5, 20, 0, 0, 0, 5, 4, 3},
    };
}

} // namespace kel::benchcfg
