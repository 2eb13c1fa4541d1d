#pragma once
// The headless rules of the calculators' command bar: which player tools a simulation offers, the
// win rate and standard deviation of one seat of the last simulation, and the calculator a chart
// tool needs to be current.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kel::calc {

// Seat s of the last simulation's results (money in tenths of a unit).
struct SeatResults {
    double rounds = 0;  // Result004: rounds dealt
    double sitOut = 0;  // Result009(s): rounds the seat did not play
    double won = 0;     // Result011(s): total won (negative: lost)
    double squares = 0; // Result088(s): sum of squared round results
    double count = 0;   // Result134(s): number of results in that sum
};

// The texts the player tools write into the win-rate and standard-deviation rows: per 100 hands
// the seat played (`handsPlayed`) or per 100 rounds dealt. `sd` is empty when the seat has no
// squared results (the row keeps its text). Nothing when no round was dealt.
struct SeatFigures {
    std::string winRate;
    std::optional<std::string> sd;
};
std::optional<SeatFigures> SeatFiguresText(const SeatResults& seat, bool handsPlayed);

// The player tools a simulation offers, element k - 1 for "Player k": the seats at the table
// (every seat of a multi-seat or real-shuffle run, seat 1 otherwise) except the further seats of
// a player who plays several.
std::array<bool, 7> PlayerTools(int16_t simType, int seatCount, const std::array<int16_t, 7>& seatsPerPlayer);

// The message that refuses chart tool `tool` while `currentTool` is the current calculator;
// nothing when the chart may run (or the tool is not a chart tool).
std::optional<std::string> ChartRefusal(const std::string& tool, const std::string& currentTool);

} // namespace kel::calc
