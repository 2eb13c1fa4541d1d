#pragma once
// Adding one chunk's statistics into the run's result items. The engine clears its tables at the
// start of every call, so the result items are the only running totals of a run. The program
// stores the count axes reversed (index 0 = the highest count) and the up-card column rotated
// (ace last); the per-seat totals and the hands lost are derived here, since the engine keeps
// neither.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/status.h"
#include "engine/izrg.h"
#include "records/results.h"
#include "records/simparam.h"
#include "records/simsetup.h"

namespace kel {

// One accumulation step per engine kind. The run driver calls Add once per chunk, right after the
// engine call; the step may switch the engine's `SDOn` off when its variance window closes.
class ChunkAccumulator {
public:
    virtual ~ChunkAccumulator() = default;
    // Before the first chunk: the kind's own checks and set-up. The driver zeroes the results
    // only once this succeeded, so a refusal here leaves the results on view as they were.
    virtual Status Begin(IZrG& engine, ResultSet& results) = 0;
    // Before the engine plays chunk `chunk` (1-based): the multi-seat kinds move the players.
    virtual Status BeforeChunk(IZrG&, int64_t) { return Status::Ok(); }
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

// One engine seat's passes of a chunk (true count, variance, penetration bands, running count,
// depth, hand type, bet size) into one result row; `mainSeat` takes the depth count sums, and
// `tableDepth` the depth items of the whole table, which one pass per chunk adds.
struct SeatPass {
    int seat = 0;
    int row = 0;
    bool mainSeat = true;
    bool mass = false;
    bool inWindow = false;
    bool tableDepth = true;
};
Status AddSeatChunk(IZrG& engine, const SeatPass& pass, double& squareSum, ResultSet& results);
// The seven totals of a row, from its cumulative true-count cells.
void AddSeatTotals(ResultSet& results, int row);

// The pieces both the single-table and the multi-seat steps add a chunk with. The rounds and hours
// of the chunk (an error for a count no engine call gives).
Status AddChunkRounds(IZrG& engine, int32_t handsPerHour, ResultSet& results);
// The engine's player `player`: streaks and hours, into row `row` (detailed statistics only).
void AddPlayerStreaks(IZrG& engine, int player, int row, ResultSet& results);
// Engine seat `seat`: drawdowns (detailed statistics only), bonuses and sessions, into row `row`.
void AddSeatDrawdowns(IZrG& engine, int seat, int row, ResultSet& results);
void AddSeatBonuses(IZrG& engine, int seat, int row, ResultSet& results);
void AddSeatSessions(IZrG& engine, int seat, int row, ResultSet& results);
// The variance window of a run: squared results are collected over chunks 1..`windowChunks`.
struct VarianceWindow {
    int64_t chunk;
    int64_t windowChunks;
    int32_t handsPerHour;
    int rows;                                // variance totals filed, one per row
    const std::array<double, 7>& squareSum;  // the window's squared results by row
    int64_t& sampledRounds;                  // rounds of the window so far
};
// The chunk's shuffles and miscellaneous counts; the window closes after its last chunk (the
// engine's `SDOn` goes off), and the variance totals are extrapolated from it past the window.
void AddChunkVariance(IZrG& engine, const VarianceWindow& window, ResultSet& results);

// Where each engine seat's statistics go at a multi-seat table: players take their hands' seats
// in player order; after m seat switches the players of the "Temp" set-up are the run's players
// moved m places, and each engine seat adds into the row of the run's player who sits there.
struct SeatMap {
    int players = 1;                     // P
    std::array<int, 7> hands{};          // hands of the run's players
    int seatsInUse = 0;
    std::array<int16_t, 7> multiHandSeat{};   // -1: a further hand, by seat position
    std::array<int16_t, 7> seatPlayer{};      // run's player by seat position
    std::array<int16_t, 7> seatPosition{0, 1, 2, 3, 4, 5, 6};  // engine seat -> seat position
    int playerOffset = 0;                // m mod P

    static SeatMap From(const SimParamRecord& param, const SimSetupRecord& setup);
    // The run's player of engine seat s, and of the engine's player p.
    int RowOfSeat(int s) const { return seatPlayer[static_cast<size_t>(seatPosition[static_cast<size_t>(s)])]; }
    int RowOfPlayer(int p) const { return players > 0 ? (p + playerOffset) % players : 0; }
    bool MainSeat(int s) const { return multiHandSeat[static_cast<size_t>(seatPosition[static_cast<size_t>(s)])] == 0; }
    // Moves every player one place on: the seat positions follow the players' hands.
    void Switch();
};

// Writes the run's set-up with every player moved `offset` places as Temp.zra and Temp.cfa.
Status WriteSwitchedSetUp(const std::filesystem::path& folder, const SimParamRecord& param,
                          const SimSetupRecord& setup, int offset);

// The multi-seat engines (Dravo3, and the multi-seat half of Dravo5): every seat in use adds into
// its player's row; squared results are collected over the first 20 chunks. With "Remove seat
// effect" the players move one place before every chunk but the first.
class MultiSeatAccumulator final : public ChunkAccumulator {
public:
    static constexpr int64_t kVarianceChunks = 20;

    MultiSeatAccumulator(const SimParamRecord& param, const SimSetupRecord& setup, std::filesystem::path folder);
    Status Begin(IZrG& engine, ResultSet& results) override;
    Status BeforeChunk(IZrG& engine, int64_t chunk) override;
    Status Add(IZrG& engine, int64_t chunk, ResultSet& results) override;

    const SeatMap& seats() const { return map_; }

private:
    SimParamRecord param_;
    SimSetupRecord setup_;
    std::filesystem::path folder_;
    bool mass_;
    int32_t handsPerHour_;
    bool switchSeats_;
    SeatMap map_;
    std::array<double, 7> squareSum_{};
    int64_t sampledRounds_ = 0;
};

// The shuffle-tracking engine (Dravo5): the multi-seat step, then the custom rules of every seat in
// use into its player's row: the bonuses' counts and amounts (Result141, Result142, rules 0..9)
// and the side bets by true count (Result143 won, Result144 paid, Result145 staked), cleared once
// at the start of the run.
class TrackingAccumulator final : public ChunkAccumulator {
public:
    TrackingAccumulator(const SimParamRecord& param, const SimSetupRecord& setup, std::filesystem::path folder);
    Status Begin(IZrG& engine, ResultSet& results) override;
    Status BeforeChunk(IZrG& engine, int64_t chunk) override;
    Status Add(IZrG& engine, int64_t chunk, ResultSet& results) override;

    const SeatMap& seats() const { return seats_.seats(); }

private:
    MultiSeatAccumulator seats_;
};

} // namespace kel
