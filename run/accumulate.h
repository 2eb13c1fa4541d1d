#pragma once
// Adding one chunk's statistics into the run's result items. The engine clears its tables at the
// start of every call, so the result items are the only running totals of a run. The program
// stores the count axes reversed (index 0 = the highest count) and the up-card column rotated
// (ace last); the per-seat totals and the hands lost are derived here, since the engine keeps
// neither.
#include <array>
#include <cstdint>
#include <memory>

#include "base/status.h"
#include "engine/izrg.h"
#include "records/results.h"
#include "records/simparam.h"

namespace kel {

// One accumulation step per engine kind. The run driver calls Add once per chunk, right after the
// engine call; the step may switch the engine's `SDOn` off when its variance window closes.
class ChunkAccumulator {
public:
    virtual ~ChunkAccumulator() = default;
    // Before the first chunk: anything the kind clears or sets up beyond the window's clearing.
    virtual Status Begin(IZrG& engine, ResultSet& results) = 0;
    // Adds the chunk `chunk` (1-based). An error stops the run; what was added stays added.
    virtual Status Add(IZrG& engine, int64_t chunk, ResultSet& results) = 0;
};

// The single-table engine (Dravo1). Squared results are collected over the first 7000 chunks
// only; the per-seat variance total is scaled from that window to the whole run.
class StandardAccumulator final : public ChunkAccumulator {
public:
    static constexpr int64_t kVarianceChunks = 7000;

    explicit StandardAccumulator(const SimParamRecord& param);
    Status Begin(IZrG& engine, ResultSet& results) override;
    Status Add(IZrG& engine, int64_t chunk, ResultSet& results) override;

    // Rounds played in the chunks of the variance window (the sample of the per-hour deviation).
    int64_t sampledRounds() const { return sampledRounds_; }
    const std::array<double, 7>& seatSquareSum() const { return seatSquareSum_; }

private:
    bool mass_;
    int32_t handsPerHour_;
    std::array<double, 7> seatSquareSum_{};
    int64_t sampledRounds_ = 0;
};

} // namespace kel
