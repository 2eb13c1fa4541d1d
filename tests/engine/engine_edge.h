#pragma once
// House-edge comparisons of two engine builds on the same game. The builds hold classes of the
// same names, so they cannot be linked into one program: a comparison opens the engine libraries
// the way the program does and plays each on its own configuration in one data folder. The
// standard error of each house edge comes from its own run (the sum of the squared round results,
// which every engine files with `SDOn`), so nothing assumes the game's variance; the two runs are
// independent (each engine seeds itself from the clock through `Init`, as the program's runs do),
// so the standard error of the difference is the root of the sum of the squares.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/izrg.h"

namespace kel::edge {

// One engine's run: rounds, results in tenths, units bet, the squared results in tenths² and
// the squared results of whole bets in tenths² x units².
struct EngineRun {
    double rounds = 0, result = 0, bets = 0, squares = 0, betSquares = 0;

    void Add(const IZrG& z)
    {
        for (int t = 0; t <= 80; ++t) {
            rounds += z.zxsttccntocc(t);
            result += z.zxsttccnttwl(t);
            bets += z.zxsttccnttubI(t);
            squares += z.zxsttccntsqn(t);
            betSquares += z.zxsttccntsqr(t);
        }
    }
    // House edge per unit bet, in percent.
    double Edge() const { return 100.0 * result / (10.0 * bets); }
    // Standard deviation of one round's result, in units.
    double Deviation() const
    {
        const double mean = result / (10.0 * rounds);
        return std::sqrt(squares / (100.0 * rounds) - mean * mean);
    }
    // Standard error of the house edge, in percent (flat bets of one unit).
    double Error() const { return 100.0 * Deviation() / std::sqrt(rounds); }
    // Standard error of the advantage per unit bet at bets of any size, in percent: the spread of
    // a round's whole result (result per unit x bet) over the units bet. The big bets of a ramp
    // carry most of the variance, so the per-unit deviation alone would understate it.
    double BetError() const
    {
        const double won = result / 10.0;  // units
        return 100.0 * std::sqrt(betSquares / 100.0 - won * won / rounds) / bets;
    }
};

// `calls` calls of a million rounds of the configuration `name` in `dir`, by the single-table
// loop or the multi-seat loop.
inline EngineRun Play(IZrG& z, const std::filesystem::path& dir, const std::string& name, bool multiSeat, int calls)
{
    EngineRun run;
    z.Path = dir.string() + "/";
    z.Init();
    if (!z.NewSim(name)) {
        ADD_FAILURE() << z.LastError();
        return run;
    }
    z.SDOn = -1;
    for (int call = 0; call < calls; ++call) {
        if (multiSeat)
            z.DoSimM();
        else
            z.DoSim();
        EXPECT_EQ(z.Rounds, 1000000);
        run.Add(z);
    }
    return run;
}

// A data folder of this test program alone.
inline std::filesystem::path ScratchFolder(const std::string& tag)
{
    return std::filesystem::temp_directory_path() / ("kelvane_edge_" + tag + "_" + std::to_string(::getpid()));
}

} // namespace kel::edge
